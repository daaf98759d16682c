// Ordinary input reports: the vendor usages made and broken since the last
// report of the same id, each turned into an event through the usage tables.
#include <sstream>
#include <vector>

#include "events/device_events.h"
#include "events/record_builders.h"
#include "events/usage_tables.h"
#include "frame/text.h"
#include "frame/xcptnet.h"
#include "hostcommand/host_command.h"
#include "zt/wire/vendor_usages.h"

using namespace dm::events;
using namespace dm::vendor;

namespace {
// Phrases of the usage tables are logged under this name, although applyUsageRow is what writes
// them.
constexpr const char* kSetInputReport = "BaseDeviceEvents2::setInputReport";

// Value-initialised, so a field not set below is zero. A plain press sends the code alone, a mute
// change puts its state in `flag` and an audio link change in `value`.
ButtonEventRecord buttonRecord(int code, int value = 0, bool flag = false) {
    ButtonEventRecord r{};
    r.code = code;
    r.value = value;
    r.flag = flag;
    return r;
}

// A dial-pad value as the host command caches it.
int dialedKeyOf(int value) {
    // Three values are translated and the rest pass through, so the 255 of a failed read stays
    // 255. GetDialPadKey drops a 0 before it gets here, which means a cached 0 stands for a
    // reported 10.
    switch (value) {
        case 10: return 0;
        case 12: return 10;
        case 17: return 25;
        default: return value;
    }
}
}  // namespace

// Finds what changed by comparing the usages now on with those of the last report of the same id,
// then runs the table rows for the differences. Returns 0 once the report is handled, even if
// nothing changed. On DM_RESULT_FAIL nothing has been fired and the stored list is as it was, so
// the next good report is compared with the last good one.
int BaseDeviceEvents2::handleVendorUsages(const uint8_t* report, uint32_t length) {
    // Missing attributes and a failed creation both end as an empty handle, so one test covers
    // them.
    ReportHandle du(attributes_ ? attributes_->createReport(HID_REPORT_INPUT) : nullptr);
    if (!du) {
        dm::logLine(2, "Failed to create du pointer.", kSetInputReport);
        return DM_RESULT_FAIL;
    }
    const uint32_t n = du->getMaxUsageListLength(kVendorPage);
    if (n == 0) return DM_RESULT_FAIL;
    // Zero marks the end of a list. Slots that getUsages leaves alone already read as the end,
    // which is why `count` is not looked at after the call.
    std::vector<uint16_t> current(n, 0);
    uint32_t count = n;
    if (du->getUsages(kVendorPage, current.data(), &count, report, length) != 0) return DM_RESULT_FAIL;

    // Lists are kept per report id, the first byte: a usage missing from a report with another id
    // has not been broken.
    std::vector<uint16_t>& previous = previousUsageLists_[report[0]];
    // The first report of an id, or one with a longer list, compares against nothing.
    if (previous.size() < n) previous.assign(n, 0);
    // With n = 3, going from {5, 9, 0} to {9, 7, 0} gives made {7, 0, 0} and broken {5, 0, 0}.
    std::vector<uint16_t> made(n, 0), broken(n, 0);
    du->usageListDifference(previous.data(), current.data(), made.data(), broken.data(), n);
    // Made usages go before broken ones, so a report that swaps two buttons announces the press
    // before the release. The bound on i is needed as well as the zero test, because a full list
    // of n entries has no closing zero.
    for (uint32_t i = 0; i < n && made[i] != 0; ++i) applyUsageRow(madeRow(made[i]), report, length);
    for (uint32_t i = 0; i < n && broken[i] != 0; ++i)
        if (const UsageRow* row = brokenRow(broken[i])) applyUsageRow(*row, report, length);
    // Stored after the rows have run. `current` is not used again, so it can be moved.
    previous = std::move(current);
    return 0;
}

// Logs the phrase, then acts. What row.arg means depends on the action: a button or base event
// code, a line, a record kind or a truth value. The report is passed along for the dial pad, whose
// key has to be read out of it.
void BaseDeviceEvents2::applyUsageRow(const UsageRow& row, const uint8_t* report, uint32_t length) {
    if (row.phrase) tracePhrase(kSetInputReport, row.phrase);
    switch (row.action) {
        case UsageAction::Base: fireBase(row.arg); break;
        case UsageAction::Button: fireButton(row.arg); break;
        // The braces are required: without them the later case labels would jump past the
        // initialisation of r, which C++ rejects.
        case UsageAction::TalkButton: {
            const ButtonEventRecord r = buttonRecord(row.arg);
            deviceEvents_.nothrow_fire(&IDeviceEventsCallback::onTalkButtonPressed, &r);
            deviceEvents_.nothrow_fire(&IDeviceEventsCallback::onButtonPressed, &r);
            break;
        }
        case UsageAction::FlashButton: {
            const ButtonEventRecord r = buttonRecord(row.arg);
            deviceEvents_.nothrow_fire(&IDeviceEventsCallback::onButtonPressed, &r);
            deviceEvents_.nothrow_fire(&IDeviceEventsCallback::onFlashButtonPressed, &r);
            break;
        }
        // The button event goes out whether or not the mixer was moved. Without a host command
        // HasVolumeSync says false, so the mixer is moved then too.
        case UsageAction::VolumeUp:
            if (!HasVolumeSync()) AudioMixerIncreaseVolume();
            fireButton(row.arg);
            break;
        case UsageAction::VolumeDown:
            if (!HasVolumeSync()) AudioMixerDecreaseVolume();
            fireButton(row.arg);
            break;
        // row.trace is read in this case alone, so rows with another action can leave it null.
        case UsageAction::TraceOnly: {
            DM_TRACE(row.trace);
            break;
        }
        case UsageAction::Nothing: break;
        case UsageAction::MobilePresence: MobilePresenceChanged(); break;
        case UsageAction::BTConnection: BTConnectionChanged(); break;
        case UsageAction::VolumeLevel: VolumeLevelChanged(); break;
        case UsageAction::InterfaceLink: InterfaceLinkChanged(row.arg); break;
        case UsageAction::HeadsetQD: HeadsetQDStateChanged(); break;
        case UsageAction::Battery:
            // Its read may be a ZT exchange, whose reply only this thread can deliver.
            // A job the end finds queued fires nothing: the host has released the object.
            worker_.send([this] {
                // The test belongs inside the job: the end may begin between queuing it and
                // running it.
                if (!lifeline_->ending()) xcptnet([this] { BatteryPowerChanged(); });
            });
            break;
        case UsageAction::Conference: ConferenceHeadsetChanged(); break;
        case UsageAction::Range: HeadsetRangeChanged(row.arg); break;
        case UsageAction::Mute: MuteChanged(); break;
        case UsageAction::DialPad: GetDialPadKey(report, length); break;
        case UsageAction::DtmfAck: MOCDTMFAck(); break;
        // Asks the host command for the state, while AudioLink below already has it in the row.
        case UsageAction::RFLinkRead: RFLinkChanged(); break;
        case UsageAction::AudioLink: RFLinkChanged(row.arg != 0); break;
        case UsageAction::Dock: HeadsetDockChanged(); break;
        case UsageAction::Microphone: MOCMicrophoneChange(row.arg != 0); break;
    }
}

void BaseDeviceEvents2::fireButton(int code) {
    const ButtonEventRecord r = buttonRecord(code);
    deviceEvents_.nothrow_fire(&IDeviceEventsCallback::onButtonPressed, &r);
}

void BaseDeviceEvents2::fireBase(int code) {
    const BaseEventRecord r = makeBaseEventRecord(code);
    baseEvents_.nothrow_fire(&IBaseEventsCallback::onBaseEventReceived, &r);
}

void BaseDeviceEvents2::fireHeadsetState(const DeviceEventRecord& record) {
    deviceEventsExt_.nothrow_fire(&IDeviceEventsExtCallback::onHeadsetStateChanged, &record);
}

// Takes the key from the report, translates it and leaves it in the host command; base event 26
// says that a key is there but does not carry it. Caching has to come first, or a listener that
// reacts to 26 would find the previous key. A reported 12 is cached as 10. Without an exclusive
// host command nothing is read or fired.
void BaseDeviceEvents2::GetDialPadKey(const uint8_t* report, uint32_t length) {
    const auto hostCommand = this->hostCommand();
    DM_TRACE("BaseDeviceEvents2::GetDialPadKey");
    if (!hostCommand || !hostCommand->isExclusive()) return;
    int value = 255;  // a failed read leaves it: 255 is cached and announced
    if (ReportHandle du{createInputReport(device_)})
        du->getReportValue(kVendorPage, kUsageDialPadValue, report, length, &value);
    if (value == 0) return;
    static_cast<IHostCommandInternal2&>(*hostCommand).cacheDialedKey(dialedKeyOf(value));
    fireBase(26);
}

// Reads the state and leaves the announcing to the overload. The result of getMute is not tested:
// if it writes nothing, the change is passed on as unmuted.
void BaseDeviceEvents2::MuteChanged() {
    const auto hostCommand = this->hostCommand();
    DM_TRACE("BaseDeviceEvents2::MuteChanged");
    if (!hostCommand) return;
    bool muted = false;
    hostCommand->getMute(&muted);
    MuteChanged(muted);
}

// Listeners are told first and in every case. The PC microphone follows only for an exclusive host
// command, so the early returns below affect the mirroring and not the event.
void BaseDeviceEvents2::MuteChanged(bool muted) {
    const auto hostCommand = this->hostCommand();
    DM_TRACE("BaseDeviceEvents2::MuteChanged");
    const ButtonEventRecord r = buttonRecord(5, 0, muted);
    deviceEvents_.nothrow_fire(&IDeviceEventsCallback::onMuteStateChanged, &r);
    if (!hostCommand || !hostCommand->isExclusive()) return;
    // A device that mutes the PC itself gets only the unmute mirrored.
    const bool selfMuting =
        attributes_ && attributes_->hasButtonUsage(kVendorPage, kUsageDisplayCE, HID_REPORT_FEATURE);
    // With selfMuting, a mute stops here and an unmute goes on to the mixer. Without attributes
    // the device counts as not muting the PC, and both are mirrored.
    if (selfMuting && muted) return;
    static_cast<IDeviceEventsDisposable*>(this)->AudioMixerMicrophoneMute(muted);
}

void BaseDeviceEvents2::HeadsetQDStateChanged() {
    const auto hostCommand = this->hostCommand();
    constexpr const char* kName = "BaseDeviceEvents2::HeadsetQDStateChanged";
    DM_TRACE(kName);
    if (!hostCommand) return;
    bool plugged = false;
    // A failed read ends without an event, so the false that `plugged` starts with is not
    // announced as a disconnect.
    if (hostCommand->getHeadsetPlugged(&plugged) != 0) {
        dm::logLine(2, "Unable to get headset state", kName);
        return;
    }
    tracePhrase(kName, plugged ? " Headset Connect" : " Headset Disconnect");
    fireBase(plugged ? 35 : 36);
}

void BaseDeviceEvents2::BTConnectionChanged() {
    const auto hostCommand = this->hostCommand();
    constexpr const char* kName = "BaseDeviceEvents2::BTConnectionChanged";
    DM_TRACE(kName);
    bool connected = false;
    // Unlike the headset handler above, a missing host command is logged as a failed read too. The
    // null test must stay on the left, since the right side dereferences the pointer.
    if (!hostCommand || hostCommand->getBTConnection(&connected) != 0) {
        dm::logLine(2, "Unable to get BT Connection state", kName);
        return;
    }
    tracePhrase(kName, connected ? " BT Connect" : " BT Disconnect");
    fireBase(connected ? 41 : 42);
}

void BaseDeviceEvents2::InterfaceLinkChanged(int line) {
    const auto hostCommand = this->hostCommand();
    constexpr const char* kName = "BaseDeviceEvents2::InterfaceLinkChanged";
    DM_TRACE(kName);
    if (!hostCommand) return;
    struct Line {
        const char* phrase;
        int active, inactive;
    };
    static constexpr Line kLines[] = {{" PSTN Link State", 11, 12}, {" Voip Link State", 13, 14}, {" MOBILE Link State", 15, 16}};
    // Has to match the three rows of kLines, which is indexed without a further check.
    if (line < 0 || line > 2) return;
    bool active = false;
    static_cast<IHostCommandExt&>(*hostCommand).isLineActive(line, &active);
    tracePhrase(kName, kLines[line].phrase);
    fireBase(active ? kLines[line].active : kLines[line].inactive);
}

// State 2 alone counts as on. It reaches listeners as value 1 through the overload below; any
// other state, including the initial 0, goes out as value 2.
void BaseDeviceEvents2::RFLinkChanged() {
    const auto hostCommand = this->hostCommand();
    DM_TRACE("BaseDeviceEvents2::RFLinkChanged");
    if (!hostCommand) return;
    int state = 0;
    static_cast<IHostCommandExt&>(*hostCommand).getAudioLinkState(&state);
    RFLinkChanged(state == 2);
}

void BaseDeviceEvents2::RFLinkChanged(bool on) {
    DM_TRACE("BaseDeviceEvents2::RFLinkChanged");
    // Off is sent as 2, not 0.
    const ButtonEventRecord r = buttonRecord(8, on ? 1 : 2);
    deviceEvents_.nothrow_fire(&IDeviceEventsCallback::onAudioStateChanged, &r);
}

bool BaseDeviceEvents2::HasVolumeSync() {
    const auto hostCommand = this->hostCommand();
    DM_TRACE("BaseDeviceEvents2::HasVolumeSync");
    bool needed = false;
    if (hostCommand) hostCommand->isVolumeSyncNeeded(&needed);
    return needed;
}

// Runs on the worker when a Battery row asks for it. Listeners get a pointer to the bare level,
// not to a record.
void BaseDeviceEvents2::BatteryPowerChanged() {
    const auto hostCommand = this->hostCommand();
    DM_TRACE("BaseDeviceEvents2::BatteryPowerChanged");
    if (!hostCommand) return;
    int level = 0;  // what is fired when the read fails
    static_cast<IHostCommandExt&>(*hostCommand).getBatteryLevel(&level);
    deviceEventsExt_.nothrow_fire(&IDeviceEventsExtCallback::onBatteryLevelChanged, &level);
}

// The record carries the headset count and the device path, where the dock and range records have
// an empty string.
void BaseDeviceEvents2::ConferenceHeadsetChanged() {
    const auto hostCommand = this->hostCommand();
    DM_TRACE("BaseDeviceEvents2::ConferenceHeadsetChanged");
    if (!hostCommand) return;
    int count = 0;
    static_cast<IHostCommandExt&>(*hostCommand).getHeadsetsInConference(&count);
    fireHeadsetState(makeDeviceEventRecord(5, count, getDevicePathString(device_)));
}

// The mixer is set after a successful read, but the record goes out either way, with level 0 if a
// failed read left it untouched.
void BaseDeviceEvents2::VolumeLevelChanged() {
    const auto hostCommand = this->hostCommand();
    constexpr const char* kName = "BaseDeviceEvents2::VolumeLevelChanged";
    DM_TRACE(kName);
    if (!hostCommand) return;
    int level = 0;
    if (hostCommand->getVolumeLevel(&level) == 0) {
        tracePhrase(kName, "IVC: Volume Level set to the Windows Mixer");
        static_cast<IDeviceEventsDisposable*>(this)->setVolumeLevel(static_cast<float>(static_cast<unsigned>(level)));
    }
    fireHeadsetState(makeVolumeEventRecord(level));
}

// Kind 3 means docked and 4 undocked. The read's result is not tested, so 4 is also what goes out
// when it writes nothing.
void BaseDeviceEvents2::HeadsetDockChanged() {
    const auto hostCommand = this->hostCommand();
    DM_TRACE("BaseDeviceEvents2::HeadsetDockChanged");
    if (!hostCommand) return;
    bool docked = false;
    static_cast<IHostCommandExt&>(*hostCommand).isHeadsetDocked(&docked);
    fireHeadsetState(makeDeviceEventRecord(docked ? 3 : 4, 0, DMString()));
}

// The kind comes straight from the table row, so this works without a host command.
void BaseDeviceEvents2::HeadsetRangeChanged(int kind) {
    DM_TRACE("BaseDeviceEvents2::HeadsetRangeChanged");
    fireHeadsetState(makeDeviceEventRecord(kind, 0, DMString()));
}

void BaseDeviceEvents2::MobilePresenceChanged() {
    const auto hostCommand = this->hostCommand();
    constexpr const char* kName = "BaseDeviceEvents2::MobilePresenceChanged";
    DM_TRACE(kName);
    if (!hostCommand) return;
    int state = 0;
    static_cast<IHostCommandInternal2&>(*hostCommand).getMobileCallState(&state);
    const MobilePresenceRecord r = makeMobilePresenceRecord(state, std::string());
    // The text is put together inside the callback, so no stream is built unless whenLogging runs
    // it.
    dm::whenLogging([&] {
        std::ostringstream line;
        line << kName << " notifying listeners that presence changed; state: " << mobileCallStateToString(state);
        logStreamTrace(line, kName);
    });
    mobilePresenceEvents_.nothrow_fire(&IMobilePresenceEventsCallback::onPresenceChanged, &r);
}
