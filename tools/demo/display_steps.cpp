// The demo's display steps: a base with a display gets an incoming call with
// the caller's name and the host's language as display data on the HID pipe, shows a text that the headset's talk button
// confirms, and the host reads the confirmed text back from its listener.
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "demo.h"
#include "sim/device/display_peer.h"
#include "sim/rigs/incoming_call.h"

namespace demo {
namespace {
using Way = sim::HostCommandRoad::Crossing::Way;
// Takes a simulated base with a display through an incoming call, a language change and a text
// confirmed by the talk button. Display data going out is collected from the HID pipe and decoded
// by the peer; display text coming in is sent through the base and read back from the display
// interface. The steps share the road and peer in Context and one callback object, so openDisplay
// comes first and releaseDisplay last. The text step compares all that the callback has heard
// since it was created, so an event from an earlier step would change its result.
const DMChar kDisplayListenerName[] = DM_TEXT("BaseDisplayDeviceListener2");

// The host's listener callback of the display device: counts what it hears.
class CountingListener : public IDeviceListenerCallback {
public:
    // Each slot reads its own field of the record, and all of them end in add, so the kinds share
    // one text in order of arrival.
    void deviceListenerCallbackSlot0(const ListenerEventRecord* r) override { add("button", r->button); }
    void deviceListenerCallbackSlot1(const ListenerEventRecord* r) override { add("state", r->stateCode); }
    void deviceListenerCallbackSlot2(const ListenerEventRecord* r) override { add("base event", r->eventCode); }
    void deviceListenerCallbackSlot3(const ListenerEventRecord* r) override { add("second group", r->secondGroupCode); }
    void deviceListenerCallbackSlot4(const ListenerEventRecord* r) override { add("presence", r->presenceCode); }
    // Swapping under the lock hands the text over and empties heard_ in one step, so no event is
    // returned twice or lost in between.
    std::string take() {
        std::lock_guard<std::mutex> lock(mutex_);
        std::string all;
        all.swap(heard_);
        return all;
    }

private:
    // Entries are separated by one space: "state 2" after "button 1" gives "button 1 state 2".
    // Printing is done before the lock is taken, so the lock covers the string alone.
    void add(const char* kind, int code) {
        std::printf("      listener event: %s %d\n", kind, code);
        std::lock_guard<std::mutex> lock(mutex_);
        heard_ += (heard_.empty() ? "" : " ") + std::string(kind) + " " + std::to_string(code);
    }
    // Guards heard_ between the listener's callbacks, which write it, and the step, which takes
    // it.
    std::mutex mutex_;
    std::string heard_;
};

// One static object, so the address registered in openDisplay is the one unregistered in
// releaseDisplay, and it outlives the road that calls it.
CountingListener& host() {
    static CountingListener listener;
    return listener;
}

// Queries the interface anew on each call. Null means no road, no listener or a failed query. The
// cast from void* checks nothing, so it relies on the query storing exactly an
// IDisplayDeviceListener pointer.
IDisplayDeviceListener* displayOf(Context& c) {
    if (!c.display || !c.display->listener) return nullptr;
    void* out = nullptr;
    if (!c.display->listener->getInterfaceQuery()->queryDisplayDeviceListener(&out)) return nullptr;
    return static_cast<IDisplayDeviceListener*>(out);
}

// The host's text up to its terminator, ASCII shown as is.
std::string narrow(const DMChar* text) {
    std::string s;
    // A null text gives an empty string, and a unit of 0x80 or more becomes a question mark.
    for (; text && *text; ++text) s += *text < 0x80 ? char(*text) : '?';
    return s;
}

bool openDisplay(Context& c) {
    c.display = std::make_unique<sim::ListenerRoad>();
    // When this fails, c.display stays set but displayPeer is not created, which is why the steps
    // that read display data test both.
    if (!c.display->open(c.plugin.getHostCommand, c.plugin.getDeviceEvents, c.plugin.getDeviceListener,
                         kDisplayListenerName))
        return expect("host command, device events and display listener", 0, 1);
    // Needs the HID pipe of the opened road's device, so it cannot be built before open succeeds.
    c.displayPeer = std::make_unique<sim::DisplayPeer>(*c.display->road.device->hid);
    return all({expect("display interface found", displayOf(c) != nullptr, 1),
                expect("regCbDeviceListener", c.display->listener->regCbDeviceListener(&host()), 0)});
}

// Shows the display data written since the last call: each report, then the
// messages they carry, decoded by the simulated display.
std::vector<sim::DisplayMessage> takeDisplayData(Context& c) {
    for (const auto& frame : c.displayPeer->frames()) showReport(Way::Out, "HID-pipe output report (display data)", frame);
    // auto makes a copy, so the messages remain usable after clear() empties the peer for the next
    // step.
    auto messages = c.displayPeer->messages();
    c.displayPeer->clear();
    for (const auto& m : messages) std::printf("      display message %d: %s\n", m.type, hex(m.body).c_str());
    return messages;
}

bool hostShowsIncomingCall(Context& c) {
    IDisplayDeviceListener* display = displayOf(c);
    if (!display || !c.displayPeer) return expect("display listener", 0, 1);
    sim::IncomingCall call;
    IDisplayCallEntry* calls[] = {&call};
    const int status = display->SetMultiCallState(1, calls);
    std::printf("      SetMultiCallState(1 call) -> %d\n", status);
    const auto messages = takeDisplayData(c);
    sim::Bytes id;
    // Sixteen bytes, C0 to CF, which the check expects to find in all three messages.
    for (int i = 0; i < 16; ++i) id.push_back(uint8_t(0xC0 + i));
    // Takes its first operand by value, so id and head stay unchanged and can be joined again.
    auto join = [](sim::Bytes a, const sim::Bytes& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // 1 + 16 + 5 = 22 bytes: 01, C0 to CF, 02 01 00 00 02. The expected call list puts one more 01
    // in front, 23 bytes in all.
    const sim::Bytes callRecord = join(join({1}, id), {0x02, 0x01, 0, 0, 2});
    // These 20 bytes precede the text in both the name and the group message; "Alice" adds 10
    // bytes for a body of 30, "Team" adds 8 for 28.
    const sim::Bytes head = join(id, {0x02, 0x01, 0, 0});
    // The && keeps messages[0] to messages[2] from being indexed unless exactly three arrived.
    // With two, the count mismatch is printed and the contents are skipped.
    return all({expect("status", status, 0), expect("display messages", static_cast<long long>(messages.size()), 3) &&
                                                 all({expect("call list type", messages[0].type, 9),
                                                      expectBytes("call list", messages[0].body, join({1}, callRecord)),
                                                      expect("caller name type", messages[1].type, 10),
                                                      expectBytes("caller name", messages[1].body,
                                                                  join(head, {'A', 0, 'l', 0, 'i', 0, 'c', 0, 'e', 0})),
                                                      expect("caller group type", messages[2].type, 11),
                                                      expectBytes("caller group", messages[2].body,
                                                                  join(head, {'T', 0, 'e', 0, 'a', 0, 'm', 0}))})});
}

bool hostSetsLanguage(Context& c) {
    IDisplayDeviceListener* display = displayOf(c);
    if (!display || !c.displayPeer) return expect("display listener", 0, 1);
    const int status = display->SetLocale(0x0407);
    std::printf("      SetLocale(0x0407) -> %d\n", status);
    const auto messages = takeDisplayData(c);
    // The locale is expected low byte first, so 0x0407 becomes 07 04. The && again protects
    // messages[0] when nothing was sent.
    return all({expect("status", status, 0), expect("display messages", static_cast<long long>(messages.size()), 1) &&
                                                 all({expect("message type", messages[0].type, 6),
                                                      expectBytes("message body", messages[0].body, {0x07, 0x04})})});
}

bool baseShowsTextAndTalkConfirms(Context& c) {
    IDisplayDeviceListener* display = displayOf(c);
    if (!display) return expect("display listener", 0, 1);
    // A text from the display (message type 0x0F): value 2, then "Hi" in UTF-16LE.
    const sim::Bytes body{0x02, 'H', 0, 'i', 0};
    for (const auto& report : sim::displayFrames(sim::kPipeReportId, 0x0F, body)) {
        showReport(Way::In, "HID-pipe input report (display text)", report);
        c.display->road.base.sendInput(report);
    }
    // Lets the input be handled before the text is read. Otherwise an empty text could just mean
    // that the reports had not been processed yet, and the check before the button would prove
    // nothing.
    c.display->waitIdle();
    const std::string before = narrow(display->displayListenerSlot8());
    std::printf("      confirmed text before the talk button: \"%s\"\n", before.c_str());
    c.display->pressTalk();
    c.display->waitIdle();
    // Same getter as before the button: the expected change from empty to "Hi" shows that the
    // press, not the arrival of the text, confirms it.
    const std::string after = narrow(display->displayListenerSlot8());
    std::printf("      confirmed text after it: \"%s\"\n", after.c_str());
    // The value 2 is the first byte of body. take() returns everything heard, so an extra event
    // fails the check as surely as a missing one.
    return all({expect("last display value", display->displayListenerSlot7(), 2), expectText("before", before, ""),
                expectText("listener events", host().take(), "base event 15"),
                expectText("confirmed text", after, "Hi")});
}

bool releaseDisplay(Context& c) {
    // The peer was built on the road's device, so it goes before the road.
    c.displayPeer.reset();
    if (c.display) {
        // Unregisters while the listener still exists, before close(). The listener can be null
        // here if opening failed part way.
        if (c.display->listener) c.display->listener->unregCbDeviceListener(&host());
        c.display->close();
    }
    c.display.reset();
    return true;
}
}  // namespace

std::vector<Step> displaySteps() {
    return {
        {"device 5 (a base with a display): GetDeviceListener \"BaseDisplayDeviceListener2\" gives the display "
         "interface; regCbDeviceListener: 0",
         openDisplay},
        {"the host shows an incoming call from Alice (group Team): display messages 9 (call list), 10 (name), "
         "11 (group)",
         hostShowsIncomingCall},
        {"the host sets the display's language to German: display message 6 carrying 07 04", hostSetsLanguage},
        {"the base shows \"Hi\" (value 2); the talk button confirms it: base event 15 (text confirmed), text \"Hi\"",
         baseShowsTextAndTalkConfirms},
        {"release device 5's display listener, device events and host command", releaseDisplay},
    };
}

}  // namespace demo
