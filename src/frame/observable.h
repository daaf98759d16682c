// Observer lists: subscribers of one callback interface, fired on a snapshot
// so that a subscriber may subscribe, cancel (itself too) or fire from its call.
#pragma once

#include <algorithm>
#include <atomic>
#include <memory>
#include <utility>
#include <vector>

#include <boost/thread/lock_guard.hpp>
#include <boost/thread/recursive_mutex.hpp>

#include "dm_types.h"
#include "frame/log.h"
#include "frame/xcptnet.h"

namespace detail {

// Trace names of one list kind; give each callback interface its names with
// DM_OBSERVABLE_NAMES below.
template <class Interface>
struct observable_names;

// Shared by every copy of one record (the list's and those in fire snapshots).
struct subscription_flags {
    std::atomic<bool> cancelled{false};
    std::atomic<int> in_call{0};  // fires inside or about to enter this subscriber; fires nest
};

// True when the calling thread is inside a call of the subscriber with these flags.
bool is_calling(const subscription_flags* flags);

// Blocks until no fire is inside the subscriber with these flags.
void wait_for_calls(subscription_flags& flags);
// Wakes the waits of wait_for_calls; called when a record's counter drops to 0.
void calls_done();

// Marks this thread as calling a subscriber for the guard's lifetime.
class call_frame {
public:
    explicit call_frame(const subscription_flags* flags);
    ~call_frame();
    call_frame(const call_frame&) = delete;
    call_frame& operator=(const call_frame&) = delete;

private:
    friend bool is_calling(const subscription_flags* flags);
    const subscription_flags* flags_;
    call_frame* outer_;
};

// Counts a fire that passes one record, from before it tests the cancelled flag
// until the call has returned.
class in_call_guard {
public:
    explicit in_call_guard(subscription_flags& flags) : flags_(flags) { flags_.in_call.fetch_add(1); }
    ~in_call_guard() {
        if (flags_.in_call.fetch_sub(1) == 1) calls_done();
    }
    in_call_guard(const in_call_guard&) = delete;
    in_call_guard& operator=(const in_call_guard&) = delete;

private:
    subscription_flags& flags_;
};

template <class Ptr>
class subscription {
public:
    subscription() = default;
    explicit subscription(Ptr callback) : callback(callback), flags(std::make_shared<subscription_flags>()) {}
    subscription(const subscription&) = default;
    subscription& operator=(const subscription&) = default;
    subscription(subscription&& other) noexcept
        : callback(std::exchange(other.callback, nullptr)), flags(std::move(other.flags)) {}
    subscription& operator=(subscription&& other) noexcept {
        callback = std::exchange(other.callback, nullptr);
        flags = std::move(other.flags);
        return *this;
    }

    bool cancelled() const { return flags && flags->cancelled.load(); }

    Ptr callback = nullptr;  // borrowed
    std::shared_ptr<subscription_flags> flags;
};

template <class It, class Ptr>
It find_subscription(It first, It last, Ptr callback) {
    return std::find_if(first, last, [&](const auto& s) { return s.callback == callback; });
}

namespace test {
// Test-only: when set, runs on a firing thread between raising a record's call
// counter and testing its cancelled flag.
inline std::atomic<void (*)()> between_count_and_check{nullptr};
// Test-only: cancels now waiting for a running call to end.
int cancels_waiting();
}  // namespace test

// The calling loop of a fire. The counter is raised before the cancelled test,
// so a cancel that has seen it at zero knows no call of this record can start.
template <class It, class Call>
void invoke_subscriptions(It first, It last, Call&& call) {
    for (; first != last; ++first) {
        subscription_flags& flags = *first->flags;
        in_call_guard counted(flags);
        if (auto hook = test::between_count_and_check.load(std::memory_order_relaxed)) hook();
        if (flags.cancelled.load() || !first->callback) continue;
        call_frame frame(&flags);
        call(first->callback);
    }
}

template <class It>
It remove_cancelled(It first, It last) {
    return std::remove_if(first, last, [](const auto& s) { return s.cancelled(); });
}

template <class Interface, class Ptr = Interface*>
class ObservableBase {
    using Names = observable_names<Interface>;
    using Lock = boost::lock_guard<boost::recursive_mutex>;

public:
    ObservableBase() = default;
    ObservableBase(const ObservableBase&) = delete;
    ObservableBase& operator=(const ObservableBase&) = delete;

    // 0 null, 2 already subscribed, 4 added or revived.
    int subscribe(Ptr callback) {
        DM_TRACE(Names::subscribe);
        if (!callback) return 0;
        Lock lock(mutex_);
        auto it = find_subscription(list_.begin(), list_.end(), callback);
        if (it == list_.end()) {
            list_.emplace_back(callback);
            return 4;
        }
        if (!it->cancelled()) return 2;
        // Fresh flags: snapshots taken before the revival keep skipping it.
        *it = subscription<Ptr>(callback);
        return 4;
    }

    // 0 null, 1 not subscribed or already cancelled, 4 cancelled now. Once it
    // returns, no fire on another thread is still inside the callback, unless
    // the caller is inside that callback itself.
    int cancel_subscription(Ptr callback) {
        DM_TRACE(Names::cancel_subscription);
        if (!callback) return 0;
        std::shared_ptr<subscription_flags> flags;
        int result;
        {
            Lock lock(mutex_);
            auto it = find_subscription(list_.begin(), list_.end(), callback);
            if (it == list_.end()) return 1;
            flags = it->flags;
            result = flags->cancelled.exchange(true) ? 1 : 4;
        }
        // Waited outside the list lock: the running call may use this list.
        if (!is_calling(flags.get())) wait_for_calls(*flags);
        return result;
    }

    // Calls (callback->*op)(args...) on every live subscriber, in order; a
    // subscriber's exception ends the fire and propagates.
    template <class Op, class... Args>
    void fire(Op op, Args... args) {
        DM_TRACE(Names::fire);
        std::vector<subscription<Ptr>> snapshot;
        {
            Lock lock(mutex_);
            snapshot = list_;
        }
        invoke_subscriptions(snapshot.begin(), snapshot.end(), [&](Ptr callback) { (callback->*op)(args...); });
        cleanup();
    }

    template <class Op, class... Args>
    void stable_fire(Op op, Args... args) {
        DM_TRACE(Names::stable_fire);
        fire(op, std::move(args)...);
    }

    // The firing sites' wrapper: a subscriber's exception never reaches them.
    template <class Op, class... Args>
    void nothrow_fire(Op op, Args... args) noexcept {
        try {
            stable_fire(op, std::move(args)...);
        } catch (...) {
        }
    }

    void cleanup() {
        DM_TRACE(Names::cleanup);
        Lock lock(mutex_);
        list_.erase(remove_cancelled(list_.begin(), list_.end()), list_.end());
    }

private:
    std::vector<subscription<Ptr>> list_;
    boost::recursive_mutex mutex_;
};

}  // namespace detail

#define DM_OBSERVABLE_NAME(key, Interface, op) \
    "detail::ObservableBase<" #key " " #Interface "," #key " " #Interface " *>::" #op

// Gives one callback interface its list's trace names, at global scope, e.g.
// DM_OBSERVABLE_NAMES(struct, IDeviceEventsCallback); or (class, IDialedKeyReceiver).
#define DM_OBSERVABLE_NAMES(key, Interface)                                                          \
    template <>                                                                                      \
    struct detail::observable_names<Interface> {                                                     \
        static constexpr const char* subscribe = DM_OBSERVABLE_NAME(key, Interface, subscribe);      \
        static constexpr const char* cancel_subscription =                                           \
            DM_OBSERVABLE_NAME(key, Interface, cancel_subscription);                                 \
        static constexpr const char* fire = DM_OBSERVABLE_NAME(key, Interface, fire);                \
        static constexpr const char* stable_fire = DM_OBSERVABLE_NAME(key, Interface, stable_fire);  \
        static constexpr const char* cleanup = DM_OBSERVABLE_NAME(key, Interface, cleanup);          \
    }

namespace dm {

// The status that a register or unregister operation answers for a list result.
int translateSubscribeResult(int listResult);

// Register and unregister operations of the list owners: a null callback is
// refused before the list is called; an exception from the list answers 1.
template <class List, class Ptr>
int registerCallback(List& list, Ptr callback) {
    if (!callback) return DM_RESULT_ILLEGAL_ARGUMENT;
    return DM_xcptnet([&] { return translateSubscribeResult(list.subscribe(callback)); });
}

template <class List, class Ptr>
int unregisterCallback(List& list, Ptr callback) {
    if (!callback) return DM_RESULT_ILLEGAL_ARGUMENT;
    return DM_xcptnet([&] { return translateSubscribeResult(list.cancel_subscription(callback)); });
}

}  // namespace dm
