/*
 * Exercises the subscriber list on one thread, from inside a running call and across threads. A
 * fire calls subscribers in list order; a cancel only marks the record, a new subscribe revives a
 * marked record in place, and the cleanup at the end of a fire drops what is still marked.
 * Subscribers write their names into a shared Calls, which take() empties, so a check sees just
 * the calls since the previous one. Most thread tests hold a thread at a chosen point with a latch
 * or blocker, so that the order under test is reached by design and not by luck.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "frame/observable.h"
#include "support/blocker.h"
#include "sim/host/recording_log.h"
#include "support/wait.h"
#include "support/case_names.h"

struct ITestCallback {
    virtual void onValue(int value) = 0;
};
// The keyword given here, struct or class, becomes part of the function names in the trace, as in
// the constants below.
DM_OBSERVABLE_NAMES(struct, ITestCallback);

class IKeyReceiver {
public:
    virtual void onKey(int key) = 0;
};
DM_OBSERVABLE_NAMES(class, IKeyReceiver);

namespace frame_observable_test {

using sim::LogLine;
using sim::RecordingLog;

namespace {
using List = detail::ObservableBase<ITestCallback, ITestCallback*>;

// Compared as plain text, so the spacing counts: none after the comma, one before the asterisk.
constexpr const char* kFire = "detail::ObservableBase<struct ITestCallback,struct ITestCallback *>::fire";
constexpr const char* kStableFire = "detail::ObservableBase<struct ITestCallback,struct ITestCallback *>::stable_fire";
constexpr const char* kCleanup = "detail::ObservableBase<struct ITestCallback,struct ITestCallback *>::cleanup";
constexpr const char* kCancel =
    "detail::ObservableBase<struct ITestCallback,struct ITestCallback *>::cancel_subscription";

// Calls are recorded by name, in order, from any thread.
struct Calls {
    std::mutex mutex;
    std::vector<std::string> names;
    void add(const std::string& name) {
        std::lock_guard<std::mutex> lock(mutex);
        names.push_back(name);
    }
    std::vector<std::string> take() {
        std::lock_guard<std::mutex> lock(mutex);
        // Reading and emptying happen under one lock, so a name added by another thread lands
        // either in this result or in the next.
        return std::exchange(names, {});
    }
};

struct Subscriber final : ITestCallback {
    Subscriber(Calls& calls, std::string name) : calls(calls), name(std::move(name)) {}
    void onValue(int value) override {
        // Recorded before the body runs, so a call that throws or blocks still shows up.
        calls.add(name);
        if (body) body(value);
    }
    Calls& calls;
    std::string name;
    std::function<void(int)> body;
};

// Member order matters: the subscribers hold a reference to calls, and the list, declared last, is
// destroyed first, while the subscribers it points to still exist.
struct Fixture : ::testing::Test {
    // Uses the form that keeps a subscriber's exception to itself; tests that want the exception
    // call list.fire directly.
    void fire() { list.nothrow_fire(&ITestCallback::onValue, 7); }
    Calls calls;
    Subscriber a{calls, "A"}, b{calls, "B"}, c{calls, "C"};
    List list;
};
using Names = std::vector<std::string>;
}  // namespace

using ObservableBase = Fixture;

// The list answers 4 when something changed, 2 for a subscriber already active, 1 for a cancel
// that finds no active one, and 0 for null.
TEST_F(ObservableBase, SubscribeAndCancelResults) {
    EXPECT_EQ(list.subscribe(nullptr), 0);
    EXPECT_EQ(list.subscribe(&a), 4);
    EXPECT_EQ(list.subscribe(&a), 2);
    EXPECT_EQ(list.cancel_subscription(nullptr), 0);
    EXPECT_EQ(list.cancel_subscription(&b), 1);
    EXPECT_EQ(list.cancel_subscription(&a), 4);
    EXPECT_EQ(list.cancel_subscription(&a), 1);  // still listed, already cancelled
    EXPECT_EQ(list.subscribe(&a), 4);            // revived
}

// The same situations seen through the status codes: the list's 4 becomes 0, 2 becomes 1, 1
// becomes 4 and 0 becomes 3.
TEST_F(ObservableBase, RegisterOperationsAnswerTheMappedStatus) {
    EXPECT_EQ(dm::registerCallback(list, &a), 0);
    EXPECT_EQ(dm::registerCallback(list, &a), 1);
    EXPECT_EQ(dm::registerCallback(list, static_cast<ITestCallback*>(nullptr)), 3);
    EXPECT_EQ(dm::unregisterCallback(list, &b), 4);
    EXPECT_EQ(dm::unregisterCallback(list, &a), 0);
    EXPECT_EQ(dm::unregisterCallback(list, static_cast<ITestCallback*>(nullptr)), 3);
}

struct MappingCase {
    int listResult;
    int status;
};
// Names the test. The list result can be -1, and gtest accepts only letters, digits and
// underscores in such a name, so it does not go through std::to_string as the status does.
std::string caseName(const MappingCase& c) {
    return "List" + dmtest::number(c.listResult) + "_Status" + std::to_string(c.status);
}
void PrintTo(const MappingCase& c, std::ostream* os) { *os << caseName(c); }
class ObservableSubscribeResultMapping : public ::testing::TestWithParam<MappingCase> {};
TEST_P(ObservableSubscribeResultMapping, TranslatesListResult) {
    EXPECT_EQ(dm::translateSubscribeResult(GetParam().listResult), GetParam().status);
}
// Results 0, 1 and 4 have statuses of their own; the others tried here, 2, 3 and -1, all end as 1.
INSTANTIATE_TEST_SUITE_P(ObservableAllResults, ObservableSubscribeResultMapping,
                         ::testing::Values(MappingCase{0, 3}, MappingCase{1, 4}, MappingCase{4, 0}, MappingCase{2, 1},
                                           MappingCase{3, 1}, MappingCase{-1, 1}),
                         dmtest::byCaseName);

TEST(ObservableSubscribeStatus, NullIsRefusedBeforeTheListAndAThrowingListAnswersFail) {
    // Counts its calls before throwing, which shows whether the list was reached at all, and
    // throws a different type from each operation.
    struct FakeThrowingList {
        int calls = 0;
        int subscribe(ITestCallback*) {
            ++calls;
            throw std::bad_alloc();
        }
        int cancel_subscription(ITestCallback*) {
            ++calls;
            throw std::runtime_error("broken");
        }
    } list;
    Calls calls;
    Subscriber a(calls, "A");
    EXPECT_EQ(dm::registerCallback(list, static_cast<ITestCallback*>(nullptr)), 3);
    EXPECT_EQ(dm::unregisterCallback(list, static_cast<ITestCallback*>(nullptr)), 3);
    EXPECT_EQ(list.calls, 0);
    // Both exception types turn into status 1 and do not escape to the caller.
    EXPECT_EQ(dm::registerCallback(list, &a), 1);
    EXPECT_EQ(dm::unregisterCallback(list, &a), 1);
}

TEST_F(ObservableBase, FireSkipsCancelledAndCleanupDropsThem) {
    for (auto* s : {&a, &b, &c}) list.subscribe(s);
    // B's record stays in the list, marked; the next fire passes over it and then removes it.
    list.cancel_subscription(&b);
    fire();
    EXPECT_EQ(calls.take(), (Names{"A", "C"}));
    // B's record went with the cleanup, so subscribing again appends it.
    EXPECT_EQ(list.subscribe(&b), 4);
    fire();
    EXPECT_EQ(calls.take(), (Names{"A", "C", "B"}));
}

// No fire runs between the cancel and the new subscribe, so A's record is still at the front and
// is reused. After a cleanup A would come behind B.
TEST_F(ObservableBase, RevivedBeforeAFireKeepsItsPlace) {
    list.subscribe(&a);
    list.subscribe(&b);
    list.cancel_subscription(&a);
    EXPECT_EQ(list.subscribe(&a), 4);
    fire();
    EXPECT_EQ(calls.take(), (Names{"A", "B"}));
}

TEST_F(ObservableBase, ChangesMadeInsideAFire) {
    // The list does not give -1 as an answer in these tests, so it would show that B's body never
    // ran.
    int selfCancel = -1;
    a.body = [&](int) {
        list.subscribe(&c);      // not called by this fire
        list.cancel_subscription(&b);  // not reached yet: skipped
    };
    b.body = [&](int) { selfCancel = list.cancel_subscription(&b); };
    list.subscribe(&a);
    list.subscribe(&b);
    fire();
    EXPECT_EQ(calls.take(), (Names{"A"}));

    a.body = nullptr;
    // The first fire dropped B's cancelled record, so B now stands behind C. In the second fire B
    // cancels itself, which leaves A and C for the third.
    list.subscribe(&b);
    fire();
    EXPECT_EQ(calls.take(), (Names{"A", "C", "B"}));
    EXPECT_EQ(selfCancel, 4);  // cancelled itself from its own call without waiting for it
    fire();
    EXPECT_EQ(calls.take(), (Names{"A", "C"}));
}

TEST_F(ObservableBase, ThrowingSubscriberEndsOnlyThatFire) {
    RecordingLog log;
    bool throwing = true;
    b.body = [&](int) {
        if (throwing) throw std::runtime_error("subscriber");
    };
    for (auto* s : {&a, &b, &c}) list.subscribe(s);
    fire();  // returns normally
    // C comes after the throwing B and is not reached.
    EXPECT_EQ(calls.take(), (Names{"A", "B"}));
    // Checked before list.fire below, which throws as well and would raise both counts.
    EXPECT_EQ(log.countMatching(5, "exit on exception", kFire), 1u);
    EXPECT_EQ(log.countMatching(5, "exit on exception", kStableFire), 1u);
    EXPECT_THROW(list.fire(&ITestCallback::onValue, 1), std::runtime_error);
    calls.take();
    throwing = false;
    // B was not removed for throwing: all three are called again.
    fire();
    EXPECT_EQ(calls.take(), (Names{"A", "B", "C"}));
}

TEST_F(ObservableBase, TracesUnderTheInterfacesOwnNames) {
    RecordingLog log;
    fire();  // an empty list still runs the whole fire
    // The nesting shows the path of a fire: stable_fire encloses fire, and fire runs the cleanup
    // before it leaves.
    EXPECT_EQ(log.lines(), (std::vector<LogLine>{{6, "entry", kStableFire, "<>"},
                                                 {6, "entry", kFire, "<>"},
                                                 {6, "entry", kCleanup, "<>"},
                                                 {5, "exit ", kCleanup, "<>"},
                                                 {5, "exit ", kFire, "<>"},
                                                 {5, "exit ", kStableFire, "<>"}}));
    log.clear();
    detail::ObservableBase<IKeyReceiver, IKeyReceiver*> keys;
    // A refused null is still traced, with both an entry and an exit line.
    keys.subscribe(nullptr);
    keys.cancel_subscription(nullptr);
    EXPECT_EQ(log.lines(),
              (std::vector<LogLine>{
                  {6, "entry", "detail::ObservableBase<class IKeyReceiver,class IKeyReceiver *>::subscribe", "<>"},
                  {5, "exit ", "detail::ObservableBase<class IKeyReceiver,class IKeyReceiver *>::subscribe", "<>"},
                  {6, "entry", "detail::ObservableBase<class IKeyReceiver,class IKeyReceiver *>::cancel_subscription",
                   "<>"},
                  {5, "exit ", "detail::ObservableBase<class IKeyReceiver,class IKeyReceiver *>::cancel_subscription",
                   "<>"}}));
}

// Owners cancel in their destructors and then free the subscriber, so a
// cancel must not return while another thread is still inside its call.
TEST_F(ObservableBase, CancelWaitsForACallInProgressOnAnotherThread) {
    RecordingLog log;
    sim::Blocker call;
    std::atomic<bool> callReturned{false};
    a.body = [blocked = call.call([&] { callReturned = true; })](int) { blocked(); };
    list.subscribe(&a);
    std::thread firing([&] { fire(); });
    ASSERT_TRUE(call.waitEntered());
    // Starts as the failing value, so the test passes only if the cancelling thread has really
    // stored its finding.
    bool returnedBeforeCall = true;
    std::thread cancelling([&] {
        EXPECT_EQ(list.cancel_subscription(&a), 4);
        returnedBeforeCall = !callReturned;
    });
    // The call is let go only after the cancel has logged its entry; otherwise the call could be
    // over before the cancel began, and nothing would be tested.
    ASSERT_TRUE(log.waitFor(6, "entry", kCancel));
    call.letGo();
    cancelling.join();
    firing.join();
    // Read after the join, which is why a plain bool is enough.
    EXPECT_FALSE(returnedBeforeCall);
}

// Two threads inside the same subscriber; one call cancels it. That call must
// not wait for itself, whichever thread entered last.
TEST_F(ObservableBase, SelfCancelWhileAnotherThreadIsInTheSameSubscriber) {
    // Neither call gets past this latch until both threads are inside A.
    sim::Latch bothInside(2);
    std::atomic<bool> claimed{false};
    std::atomic<int> result{-1};
    sim::Latch cancelled(1);
    a.body = [&](int) {
        EXPECT_TRUE(bothInside.arrive_and_wait());
        // exchange returns false to just one of the two calls, and that one does the cancelling.
        if (!claimed.exchange(true)) {
            result = list.cancel_subscription(&a);
            cancelled.count_down();
        } else {
            EXPECT_TRUE(cancelled.wait());  // still inside while the other call cancels
        }
    };
    list.subscribe(&a);
    std::thread one([&] { fire(); }), two([&] { fire(); });
    one.join();
    two.join();
    EXPECT_EQ(result, 4);
    // A third fire must find A cancelled, so the names stay at the two from the threads.
    fire();
    EXPECT_EQ(calls.take(), (Names{"A", "A"}));
}

TEST_F(ObservableBase, SelfCancelInsideANestedFire) {
    int depth = 0, result = -1;
    a.body = [&](int) {
        // The first call fires again from within itself; the second, at depth 2, cancels. Both
        // calls belong to this thread, so the cancel has to leave both out of its wait: waiting
        // for the outer one would never end.
        if (++depth == 1)
            fire();
        else
            result = list.cancel_subscription(&a);
    };
    list.subscribe(&a);
    fire();
    EXPECT_EQ(result, 4);
    EXPECT_EQ(calls.take(), (Names{"A", "A"}));
}

// Subscribers that are cancelled while other threads fire are never called
// once their cancel has returned.
TEST(ObservableBaseStress, NoCallAfterCancelReturned) {
    struct Guarded final : ITestCallback {
        std::atomic<bool> gone{false};
        std::atomic<int>* violations = nullptr;
        void onValue(int) override {
            // gone is set only after the cancel has returned, so a call that sees it came too
            // late.
            if (gone) ++*violations;
        }
    };
    constexpr int kSubscribers = 200;
    std::atomic<int> violations{0};
    std::vector<Guarded> subscribers(kSubscribers);
    // Declared after the subscribers, so it is destroyed before them.
    List list;
    for (auto& s : subscribers) {
        s.violations = &violations;
        list.subscribe(&s);
    }
    std::atomic<bool> done{false};
    std::vector<std::thread> firing;
    for (int i = 0; i < 3; ++i)
        firing.emplace_back([&] {
            while (!done) list.fire(&ITestCallback::onValue, 0);
        });
    for (auto& s : subscribers) {
        // The firing threads run through the whole loop, so cancels keep meeting fires in
        // progress.
        EXPECT_EQ(list.cancel_subscription(&s), 4);
        s.gone = true;
    }
    done = true;
    for (auto& t : firing) t.join();
    EXPECT_EQ(violations, 0);
}

// A fire parked after it has counted itself into a subscriber, but before it
// has tested the cancelled flag: a cancel on another thread must wait for it,
// and the parked fire must then skip the subscriber.
TEST_F(ObservableBase, CancelWaitsForAFireBetweenItsCountAndItsCheck) {
    // Static because the hook below captures nothing and can still reach static locals.
    static sim::Latch* parked;
    static sim::Latch* resume;
    sim::Latch parkedHere(1), resumeHere(1);
    parked = &parkedHere;
    resume = &resumeHere;
    detail::test::between_count_and_check = [] {
        detail::test::between_count_and_check = nullptr;  // the first record only
        parked->count_down();
        EXPECT_TRUE(resume->wait());
    };
    list.subscribe(&a);
    std::thread firing([&] { fire(); });
    ASSERT_TRUE(parkedHere.wait());
    std::atomic<bool> cancelReturned{false};
    std::atomic<bool> calledAfterCancel{false};
    // Set while the fire is parked before its check, so the body is in place should the subscriber
    // be called after all.
    a.body = [&](int) { calledAfterCancel = cancelReturned.load(); };
    std::thread cancelling([&] {
        EXPECT_EQ(list.cancel_subscription(&a), 4);
        cancelReturned = true;
    });
    // Either the cancel waits for the parked fire, or (wrongly) it returns.
    EXPECT_TRUE(sim::eventually([&] { return detail::test::cancels_waiting() > 0 || cancelReturned; }));
    EXPECT_FALSE(cancelReturned);
    resumeHere.count_down();
    firing.join();
    cancelling.join();
    EXPECT_FALSE(calledAfterCancel);
    // Even a call that came before the cancel returned would have left a name here.
    EXPECT_TRUE(calls.take().empty());
    // Cleared again in case no fire reached the hook; left set, it would use latches that are gone
    // once this test ends.
    detail::test::between_count_and_check = nullptr;
}

}  // namespace frame_observable_test
