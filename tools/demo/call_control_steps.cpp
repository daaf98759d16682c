// The demo's call-control steps: a headset behind a base answers a call, is
// muted from the host and from the headset, and ends the call; the host's
// listener callback prints each event it gets, and each mute write to the
// headset is shown as the output report that crossed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "demo.h"

namespace demo {
namespace {
using Way = sim::HostCommandRoad::Crossing::Way;

// The host's listener callback: keeps each record's category and code.
class PrintingListener : public IDeviceListenerCallback {
public:
    // The slot is the callback that was called, while category and code come from the record, so
    // the two can be compared in the printout.
    struct Event {
        int slot, category, code;
    };
    // Each slot takes its code from a different field of the record: button, stateCode, eventCode,
    // secondGroupCode or presenceCode. A new slot has to pick the field that belongs to it.
    void deviceListenerCallbackSlot0(const ListenerEventRecord* r) override { add(0, r->category, r->button); }
    void deviceListenerCallbackSlot1(const ListenerEventRecord* r) override { add(1, r->category, r->stateCode); }
    void deviceListenerCallbackSlot2(const ListenerEventRecord* r) override { add(2, r->category, r->eventCode); }
    void deviceListenerCallbackSlot3(const ListenerEventRecord* r) override {
        add(3, r->category, r->secondGroupCode);
    }
    void deviceListenerCallbackSlot4(const ListenerEventRecord* r) override { add(4, r->category, r->presenceCode); }

    // The events since the last call, printed; "category.code" each, blank-separated.
    std::string take() {
        std::vector<Event> events;
        {
            // The lock covers just the swap, so a callback is not held up by the printing below.
            // An event that arrives after the swap stays queued for the next call.
            std::lock_guard<std::mutex> lock(mutex_);
            events.swap(events_);
        }
        std::string codes;
        for (const Event& e : events) {
            std::printf("      listener event on slot %d: category %d (%s), code %d\n", e.slot, e.category,
                        categoryName(e.category), e.code);
            // The slot is printed but left out of the string: category 1 with code 7, then
            // category 2 with code 1, gives "1.7 2.1". With no events the result is empty.
            codes += (codes.empty() ? "" : " ") + std::to_string(e.category) + "." + std::to_string(e.code);
        }
        return codes;
    }

private:
    static const char* categoryName(int category) {
        switch (category) {
            case 1: return "button";
            case 2: return "state";
            case 3: return "base event";
            case 4: return "second group";
            case 6: return "presence";
        }
        return "?";
    }
    void add(int slot, int category, int code) {
        std::lock_guard<std::mutex> lock(mutex_);
        events_.push_back({slot, category, code});
    }
    std::mutex mutex_;
    std::vector<Event> events_;
};

PrintingListener& host() {
    // One static object, so registering and unregistering pass the same pointer, and it outlives
    // every Context. Events that a step does not take stay queued and show up in the next
    // headsetDoes.
    static PrintingListener listener;
    return listener;
}

// The host's own device-events callback: the button records the events object
// fires, before the listener turns them into listener events.
class PrintingDeviceEvents : public IDeviceEventsCallback {
public:
    void onTalkButtonPressed(const ButtonEventRecord* r) override { show("talk button", r); }
    void onButtonPressed(const ButtonEventRecord* r) override { show("button", r); }
    void onMuteStateChanged(const ButtonEventRecord* r) override { show("mute state", r); }
    void onAudioStateChanged(const ButtonEventRecord* r) override { show("audio state", r); }
    void onFlashButtonPressed(const ButtonEventRecord* r) override { show("flash button", r); }
    void onSmartButtonPressed(const ButtonEventRecord* r) override { show("smart button", r); }

private:
    static void show(const char* what, const ButtonEventRecord* r) {
        if (r) std::printf("      device event: %s, code %d, value %d, flag %d\n", what, r->code, r->value, r->flag);
    }
};

PrintingDeviceEvents& deviceEvents() {
    static PrintingDeviceEvents events;
    return events;
}

// Null when there is no call control or when the road's events object does not offer
// IDeviceEvents, so callers check the result before use.
IDeviceEvents* eventsOf(Context& c) {
    return c.callControl ? dynamic_cast<IDeviceEvents*>(c.callControl->road.events) : nullptr;
}

// The headset's mute writes since the last call, shown as they crossed.
size_t shownWrites = 0;
std::vector<sim::Bytes> newWrites(Context& c) {
    const auto all = c.callControl->muteWrites();
    // muteWrites() returns the whole history, and shownWrites says how much of it was already
    // shown: with 1 shown and 2 recorded, just the second is copied. The min keeps the start from
    // passing the end if the list is shorter than the count.
    std::vector<sim::Bytes> fresh(all.begin() + static_cast<std::ptrdiff_t>(std::min(shownWrites, all.size())), all.end());
    shownWrites = all.size();
    for (const auto& report : fresh) showReport(Way::Out, "output report (usage 0xB5)", report);
    return fresh;
}

// Builds the complete expected report: the ID, the value, then zeros up to the device's output
// report length. at() throws if that length is below 2.
sim::Bytes muteReport(Context& c, uint8_t value) {
    sim::Bytes r(c.callControl->road.device->hid->caps.outputReportLength, 0);
    r.at(0) = sim::kMuteWriteReportId;
    r.at(1) = value;
    return r;
}

bool openHeadset(Context& c) {
    c.callControl = std::make_unique<sim::ListenerRoad>();
    // The count belongs to one road's history. Left at its old value, it would make newWrites skip
    // the first writes of the new road.
    shownWrites = 0;
    const bool open =
        c.callControl->open(c.plugin.getHostCommand, c.plugin.getDeviceEvents, c.plugin.getDeviceListener);
    if (!open) return expect("host command, device events and listener", 0, 1);
    std::printf("      the headset's buttons reach setInputReport on the base's input-report thread\n");
    IDeviceEvents* events = eventsOf(c);
    // Both registrations are attempted even if the first fails. A missing events object counts as
    // status 1, which fails the check without a call through null.
    return all({expect("regCbDeviceListener", c.callControl->listener->regCbDeviceListener(&host()), 0),
                expect("regCbDeviceEvents", events ? events->regCbDeviceEvents(&deviceEvents()) : 1, 0)});
}

// Runs the headset's actions, waits until they are handled, prints what the host heard.
template <class Actions>
bool headsetDoes(Context& c, Actions actions, const std::string& want) {
    if (!c.callControl || !c.callControl->listener) return expect("listener", 0, 1);
    actions(*c.callControl);
    // Taking the events before the road is idle could miss some still on their way, which would
    // then turn up in the next step's text.
    c.callControl->waitIdle();
    return expectText("listener events", host().take(), want);
}

// wire is the value expected in the report's second byte: 2 for mute, as the steps below use it.
bool hostMutes(Context& c, bool mute, uint8_t wire) {
    if (!c.callControl || !c.callControl->listener) return expect("listener", 0, 1);
    const int status = c.callControl->listener->setMute(mute);
    std::printf("      setMute(%s) -> %d\n", mute ? "true" : "false", status);
    // There is no wait here, so the step passes only if the write has crossed by the time setMute
    // returns.
    const auto writes = newWrites(c);
    return all({expect("status", status, 0), expect("output reports", static_cast<long long>(writes.size()), 1) &&
                                                 expectBytes("output report", writes[0], muteReport(c, wire))});
}

// Depends on the earlier steps: the last mute write must be less than 1000 ms old when this runs.
// A slow step put in between would let the write go out at once, and "held at first" would fail.
bool hostUnmutesInsideTheWindow(Context& c) {
    if (!c.callControl || !c.callControl->listener) return expect("listener", 0, 1);
    const int status = c.callControl->listener->setMute(false);
    std::printf("      setMute(false) -> %d; within 1000 ms of the last write it waits for the timer\n", status);
    const bool held = newWrites(c).empty();
    std::vector<sim::Bytes> writes;
    // Polling stops at the first non-empty result, so a write found here is not overwritten by a
    // later, empty poll.
    for (int i = 0; i < 300 && writes.empty(); ++i) {  // at most 3 s
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        writes = newWrites(c);
    }
    // The && keeps writes[0] from being read when the loop ran out with nothing written.
    return all({expect("status", status, 0), expect("held at first", held, 1),
                expect("written by the timer", static_cast<long long>(writes.size()), 1) &&
                    expectBytes("output report", writes[0], muteReport(c, 1))});
}

// Copes with a partly opened headset by checking each object first. Both callbacks are
// unregistered while the road is still open, and the road is closed before it is destroyed.
bool releaseHeadset(Context& c) {
    if (c.callControl) {
        if (c.callControl->listener) c.callControl->listener->unregCbDeviceListener(&host());
        if (IDeviceEvents* events = eventsOf(c)) events->unregCbDeviceEvents(&deviceEvents());
        c.callControl->close();
    }
    c.callControl.reset();
    return true;
}
}  // namespace

// The order matters: the first step creates the road the others use, and pressMute is the same
// call in both headset mute steps, giving 6 and then 5 because of the state left by the step
// before.
std::vector<Step> callControlSteps() {
    return {
        {"device 4 (a headset behind a base): GetHostCommand, GetDeviceEvents, GetDeviceListener, then "
         "regCbDeviceListener and regCbDeviceEvents: 0",
         openHeadset},
        {"the headset answers a call: button 7, audio on (state 1), VOIP talk (base event 2)",
         [](Context& c) {
             return headsetDoes(c, [](sim::ListenerRoad& r) {
                 r.pressTalk();
                 r.setAudioLink(true);
                 r.setVoipTalk(true);
             }, "1.7 2.1 3.2");
         }},
        {"the host mutes through the listener: output value 2", [](Context& c) { return hostMutes(c, true, 2); }},
        {"the headset unmutes itself: state 6 (unmuted)",
         [](Context& c) { return headsetDoes(c, [](sim::ListenerRoad& r) { r.pressMute(); }, "2.6"); }},
        {"the headset mutes itself: state 5 (muted)",
         [](Context& c) { return headsetDoes(c, [](sim::ListenerRoad& r) { r.pressMute(); }, "2.5"); }},
        {"the host unmutes inside the mute window: held, then output value 1 when the window ends",
         hostUnmutesInsideTheWindow},
        {"the headset ends the call: button 7, audio off (state 2)",
         [](Context& c) {
             // Three actions but two expected events: ending the VOIP talk adds nothing to the
             // text, whereas starting it gave 3.2.
             return headsetDoes(c, [](sim::ListenerRoad& r) {
                 r.pressTalk();
                 r.setAudioLink(false);
                 r.setVoipTalk(false);
             }, "1.7 2.2");
         }},
        {"release device 4's listener, device events and host command", releaseHeadset},
    };
}

}  // namespace demo
