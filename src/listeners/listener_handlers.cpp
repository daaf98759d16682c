// The listener's handlers of the device's events: each event that has a
// listener code is fired to the host's subscribers as one record.
#include <optional>
#include <sstream>

#include "frame/log.h"
#include "listeners/device_listener.h"

using dm::listeners::Category;

namespace {
// The same number means different things in different categories: base event 6 gives code 1 in
// BaseEvent, base event 11 gives code 1 in SecondGroup. The two values therefore have to travel
// together.
struct Code {
    Category category;
    int code;
};

// DeviceEventRecord kind -> state code; kind 13 goes by param1.
std::optional<int> headsetState(int kind, int param1) {
    // The result is empty for a kind without a state code, such as 8, and the handler then fires
    // nothing. An empty result is used because 0 is itself a state code, the one
    // onAudioStateChanged sends for other values.
    switch (kind) {
        case 1: return 8;
        case 2: return 9;
        case 3: return 10;
        case 4: return 11;
        case 5: return 12;
        case 6: return 13;
        case 7: return 14;
        case 9: return 18;
        case 10: return 22;
        case 11: return 7;
        case 12: return 15;
        case 13:
            // The codes don't follow the order of param1: 3 gives 21 and 4 gives 20, so this can't
            // be replaced by adding an offset. A value outside 0 to 4 yields no event.
            switch (param1) {
                case 0: return 19;
                case 1: return 16;
                case 2: return 17;
                case 3: return 21;
                case 4: return 20;
            }
            return std::nullopt;
        case 14: return 29;
        case 15: return 30;
        case 20: return 31;
        case 21: return 32;
        case 22: return 33;
    }
    return std::nullopt;
}

// BaseEventRecord code -> category and listener code.
std::optional<Code> baseEvent(int code) {
    constexpr Category kEvent = Category::BaseEvent, kSecond = Category::SecondGroup, kPresence = Category::Presence;
    // Cases are grouped by target category, not by number, so look through all three groups before
    // adding a code. Codes not listed, such as 28, give an empty result and reach no subscriber.
    switch (code) {
        case 5: return Code{kEvent, 2};
        case 6: return Code{kEvent, 1};
        case 7: return Code{kEvent, 10};
        case 8: return Code{kEvent, 5};
        case 9: return Code{kEvent, 4};
        case 10: return Code{kEvent, 11};
        case 20: return Code{kEvent, 8};
        case 21: return Code{kEvent, 12};
        case 22: return Code{kEvent, 13};
        case 23: return Code{kEvent, 7};
        case 24: return Code{kEvent, 3};
        case 25: return Code{kEvent, 6};
        // Listener code 14 is also the code of a dialed-key record, but a record fired from this
        // table leaves the dialed-key field at 0.
        case 26: return Code{kEvent, 14};
        case 11: return Code{kSecond, 1};
        case 12: return Code{kSecond, 2};
        case 13: return Code{kSecond, 3};
        case 14: return Code{kSecond, 4};
        case 15: return Code{kSecond, 8};
        case 16: return Code{kSecond, 9};
        case 19: return Code{kSecond, 10};
        case 27: return Code{kSecond, 11};
        case 30: return Code{kSecond, 12};
        case 35: return Code{kSecond, 18};
        case 36: return Code{kSecond, 19};
        case 43: return Code{kSecond, 20};
        case 44: return Code{kSecond, 21};
        case 45: return Code{kSecond, 22};
        case 46: return Code{kSecond, 23};
        case 47: return Code{kSecond, 24};
        case 49: return Code{kSecond, 25};
        case 50: return Code{kSecond, 26};
        // These three use presence codes 4, 5 and 6, which presenceCode never returns, so a
        // subscriber can tell them from a mobile call state.
        case 17: return Code{kPresence, 4};
        case 18: return Code{kPresence, 5};
        case 31: return Code{kPresence, 6};
    }
    return std::nullopt;
}

// MobileCallState -> presence code.
int presenceCode(int state) {
    // States 2 and 3 both become 3, so the host can't tell them apart. Unlike the two tables
    // above, this one gives a value for every input: an unknown state becomes -1 and is still
    // fired.
    switch (state) {
        case 0: return 0;
        case 1: return 1;
        case 2: return 3;
        case 3: return 3;
        case 4: return 7;
    }
    return -1;
}
}  // namespace

void BaseDeviceListener2::onTalkButtonPressed(const ButtonEventRecord*) {
    DM_TRACE("BaseDeviceListener2::onTalkButtonPressed");
}

void BaseDeviceListener2::onButtonPressed(const ButtonEventRecord* record) {
    // The guard needs a name: it lives until the handler returns, so the call counts as in
    // progress while subscribers run. An unnamed temporary would end on this line.
    const auto inCall = lifeline_->enter();
    DM_TRACE("BaseDeviceListener2::onButtonPressed");
    // The button code goes to the host unmapped, unlike the codes of the other events.
    if (record) events_.fire(Category::Button, record->code);
}

void BaseDeviceListener2::onMuteStateChanged(const ButtonEventRecord* record) {
    const auto inCall = lifeline_->enter();
    DM_TRACE("BaseDeviceListener2::onMuteStateChanged");
    // Codes 5 and 6 are the same pair that larkspurListenerSlot0 fires, so subscribers see one
    // form for both sources.
    if (record) events_.fire(Category::State, record->flag ? 5 : 6);
}

void BaseDeviceListener2::onAudioStateChanged(const ButtonEventRecord* record) {
    const auto inCall = lifeline_->enter();
    DM_TRACE("BaseDeviceListener2::onAudioStateChanged");
    if (!record) return;
    const int value = record->value;
    // Only 1 and 2 pass through; any other value, for example 3, is reported as 0 rather than
    // dropped.
    events_.fire(Category::State, value == 1 || value == 2 ? value : 0);
}

void BaseDeviceListener2::onFlashButtonPressed(const ButtonEventRecord*) {
    DM_TRACE("BaseDeviceListener2::onFlashButtonPressed");
}

void BaseDeviceListener2::onSmartButtonPressed(const ButtonEventRecord*) {
    DM_TRACE("BaseDeviceListener2::onSmartButtonPressed");
}

void BaseDeviceListener2::onBatteryLevelChanged(const int*) { DM_TRACE("BaseDeviceListener2::onBatteryLevelChanged"); }

void BaseDeviceListener2::onHeadsetStateChanged(const DeviceEventRecord* record) {
    const auto inCall = lifeline_->enter();
    DM_TRACE("BaseDeviceListener2::onHeadsetStateChanged");
    if (!record) return;
    // The state is tested for presence, not for being nonzero, and param1 matters only when the
    // kind is 13.
    if (auto state = headsetState(record->kind, record->param1)) events_.fire(Category::State, *state);
}

void BaseDeviceListener2::onBaseEventReceived(const BaseEventRecord* record) {
    const auto inCall = lifeline_->enter();
    DM_TRACE("BaseDeviceListener2::onBaseEventReceived");
    if (!record) return;
    // The table chooses the category too, so one incoming event type can arrive at the host on
    // slot 2, 3 or 4.
    if (auto code = baseEvent(record->code)) events_.fire(code->category, code->code);
}

void BaseDeviceListener2::onPresenceChanged(const MobilePresenceRecord* record) {
    const auto inCall = lifeline_->enter();
    DM_TRACE("BaseDeviceListener2::onPresenceChanged");
    if (record) events_.fire(Category::Presence, presenceCode(record->state));
}

void BaseDeviceListener2::onAALAcousticIncidentReportRecieved(const AALAcousticIncidentRecord* record) {
    constexpr const char* kName = "BaseDeviceListener2::onAALAcousticIncidentReportRecieved";
    if (!record) return;
    // The report goes to the log only; no subscriber is told. The text is built inside the
    // callable, so formatting happens only if whenLogging runs it, and within xcptnet.
    dm::whenLogging([&] { xcptnet([&] {
        std::ostringstream line;
        line << "AAL acoustic incident report: active limiters: " << record->activeLimiters
             << "incident duration: " << record->incidentDuration
             << ", pre limiter SPL estimate: " << record->preLimiterSplEstimate
             << ", gain Reduction: " << record->gainReduction;
        logStreamInfo(line, kName, "<>");
    }); });
}

void BaseDeviceListener2::onAALTWAReportRecieved(const AALTWARecord* record) {
    constexpr const char* kName = "BaseDeviceListener2::onAALTWAReportRecieved";
    if (!record) return;
    dm::whenLogging([&] { xcptnet([&] {
        std::ostringstream line;
        line << "AAL TWA report: pre Limiter Long Term SPL Estimate: " << record->preLimiterLongTermSplEstimate
             << ", estimateOfTheLongTermAverageSPL: " << record->longTermAverageSplEstimate;
        logStreamInfo(line, kName, "<>");
    }); });
}

void BaseDeviceListener2::larkspurListenerSlot0(bool on) {
    const auto inCall = lifeline_->enter();
    events_.fire(Category::State, on ? 5 : 6);
}

void BaseDeviceListener2::larkspurListenerSlot1(bool on) {
    const auto inCall = lifeline_->enter();
    // The same codes result from headset kinds 14 and 15, so on and off look alike to the host
    // whichever path reported them.
    events_.fire(Category::State, on ? 29 : 30);
}
