// MOC call control: a softphone drives the headset's call state through
// vendor usages. Momentary buttons are pressed and released, hook and mute
// are output values, the MOC state flags are on/off usages of a feature report.
#include "frame/log.h"
#include "frame/xcptnet.h"
#include "hostcommand/host_command.h"

using namespace dm::vendor;

namespace {

// Plain int copies of the result codes, so that each return in a lambda below deduces the same
// type as the int status of the hid_ calls.
constexpr int kFail = DM_RESULT_FAIL;
constexpr int kNotSupported = DM_RESULT_NOT_SUPPORTED;

constexpr const char* kSetHeadsetMuteBody =
    "BaseHostCommand2::SetHeadsetMute::<lambda_4d5d322a26facc2b25fe9999c8fe0ce1>::operator ()";
constexpr const char* kFlashBody = "BaseHostCommand2::Flash::<lambda_34d08509de15d7d7f5d1af891f36cb8e>::operator ()";

// The device's code for a command of slot 18.
int mocCommandCode(int code) {
    // Three codes are translated and the rest pass unchanged and unchecked: 0 becomes 10, 10
    // becomes 12, 25 becomes 17, while 12 stays 12. Apply it once only, since a second pass would
    // turn 0 into 10 and then into 12.
    switch (code) {
        case 0: return 10;
        case 10: return 12;
        case 25: return 17;
        default: return code;
    }
}

}  // namespace

// Shared by Hook and ForceHook, which supply the exception net. On is written as 1 and off as 2,
// never 0. Without attributes the answer is kFail; with them but without the output value it is
// kNotSupported.
int BaseHostCommand2::mocHook(bool on) {
    const auto inCall = enterCall();
    if (!hid_.attributes()) return kFail;
    if (!hid_.hasValue(kUsageHook, HID_REPORT_OUTPUT)) return kNotSupported;
    return hid_.setOutputValue(kVendorPage, kUsageHook, on ? 1 : 2);
}

// The caller picks the status for a device without the button through missing. The returned status
// is that of the whole press and release, but only a failed press is logged, and only when
// failLine is given; body is used for nothing else, so both may be null together.
int BaseHostCommand2::mocButton(uint16_t usage, int missing, const char* failLine, const char* body) {
    const auto inCall = enterCall();
    if (!hid_.attributes()) return kFail;
    if (!hid_.hasButton(usage, HID_REPORT_OUTPUT)) return missing;
    bool pressFailed = false;
    const int status = hid_.pressOutputUsage(kVendorPage, usage, &pressFailed);
    if (pressFailed && failLine) dm::logLine(5, failLine, body);
    return status;
}

// The read's status is dropped: on starts at 0, so a read that fails without writing it gives
// false, and the caller cannot tell that from a flag that is off.
bool BaseHostCommand2::mocFlag(uint16_t usage) {
    const auto inCall = enterCall();
    uint8_t on = 0;
    hid_.getFeatureUsage(kVendorPage, usage, &on);
    return on != 0;
}

// Like mocFlag, but the device is asked only when its feature report has the usage; otherwise the
// answer is false without a read.
bool BaseHostCommand2::mocGuardedFlag(uint16_t usage) {
    const auto inCall = enterCall();
    uint8_t on = 0;
    if (hid_.hasButton(usage, HID_REPORT_FEATURE)) hid_.getFeatureUsage(kVendorPage, usage, &on);
    return on != 0;
}

int BaseHostCommand2::Hook(bool on) {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::Hook");
    return DM_xcptnet([&] { return mocHook(on); });
}

// Does the same as Hook; only the trace name differs.
int BaseHostCommand2::ForceHook(bool on) {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::ForceHook");
    return DM_xcptnet([&] { return mocHook(on); });
}

int BaseHostCommand2::Flash() {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::Flash");
    return DM_xcptnet([&] { return mocButton(kUsageFlash, kFail, "MOC Flash OUTPUT failed.", kFlashBody); });
}

int BaseHostCommand2::Reject() {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::Reject");
    return DM_xcptnet([&] { return mocButton(kUsageReject, kFail, nullptr, nullptr); });
}

// Presses a button on the headset itself, while Redial goes through the forward target to the
// mobile phone. A missing button gives kNotSupported here, where Flash and Reject give kFail.
int BaseHostCommand2::CallRedial() {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::CallRedial");
    return DM_xcptnet([&] { return mocButton(kUsageCallRedial, kNotSupported, nullptr, nullptr); });
}

int BaseHostCommand2::SetHeadsetMute(bool mute) {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::SetHeadsetMute");
    return DM_xcptnet([&] {
        if (!hid_.attributesOrLog(kSetHeadsetMuteBody)) return kFail;
        if (!hid_.hasValue(kUsageHeadsetMute, HID_REPORT_OUTPUT)) {
            dm::logLine(5, "Mute Output usage not found!", kSetHeadsetMuteBody);
            return kNotSupported;
        }
        // The reverse of the hook's values: muted is 2 and unmuted is 1, whereas mocHook sends 1
        // for on.
        return hid_.setOutputValue(kVendorPage, kUsageHeadsetMute, mute ? 2 : 1);
    });
}

int BaseHostCommand2::mocCommandSlot18(int code) {
    const auto inCall = enterCall();
    return DM_xcptnet([&] {
        return DM_xcptnet([&] {
            if (!hid_.attributes()) return kFail;
            const int mapped = mocCommandCode(code);
            if (!hid_.hasValue(kUsageMOCCommand, HID_REPORT_OUTPUT)) return kNotSupported;
            // The device gets the translated code, so a caller's 25 goes out as 17.
            return hid_.setOutputValue(kVendorPage, kUsageMOCCommand, mapped);
        });
    });
}

// The state getters return a bool rather than a result code, so they use xcptnet where the setters
// use DM_xcptnet.
bool BaseHostCommand2::getMOCHook() {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::getMOCHook");
    return xcptnet([&] { return mocFlag(kUsageMOCHook); });
}

// Writes the state flag in the feature report, not the hook output value that Hook sends. There is
// no check for the usage beforehand, so the caller gets whatever status setFeatureUsage returns.
int BaseHostCommand2::setMOCHook(bool on) {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::setMOCHook");
    return DM_xcptnet([&] { return hid_.setFeatureUsage(kVendorPage, kUsageMOCHook, on); });
}

// Reads the device's own flag, which a call to setMOCMute does not change.
bool BaseHostCommand2::getMOCMute() {
    const auto inCall = enterCall();
    return xcptnet([&] { return mocFlag(kUsageMOCMute); });
}

// Sends nothing: callers rely only on the status.
int BaseHostCommand2::setMOCMute(bool /*on*/) {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::setMOCMute");
    return 0;
}

bool BaseHostCommand2::getMOCRing() {
    const auto inCall = enterCall();
    return xcptnet([&] { return mocFlag(kUsageMOCRing); });
}

int BaseHostCommand2::setMOCRing(bool on) {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::setMOCRing");
    return DM_xcptnet([&] { return hid_.setFeatureUsage(kVendorPage, kUsageMOCRing, on); });
}

bool BaseHostCommand2::getMOCSpeaker() {
    const auto inCall = enterCall();
    return xcptnet([&] { return mocFlag(kUsageMOCSpeaker); });
}

int BaseHostCommand2::setMOCSpeaker(bool on) {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::setMOCSpeaker");
    return DM_xcptnet([&] { return hid_.setFeatureUsage(kVendorPage, kUsageMOCSpeaker, on); });
}

bool BaseHostCommand2::getMOCOnLine() {
    const auto inCall = enterCall();
    return xcptnet([&] { return mocFlag(kUsageMOCOnLine); });
}

int BaseHostCommand2::setMOCOnLine(bool on) {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::setMOCOnLine");
    return DM_xcptnet([&] { return hid_.setFeatureUsage(kVendorPage, kUsageMOCOnLine, on); });
}

bool BaseHostCommand2::mocCommandExtSlot0() {
    const auto inCall = enterCall();
    return xcptnet([&] { return mocGuardedFlag(kUsageMOCCommandExt0); });
}

bool BaseHostCommand2::getMOCHold() {
    const auto inCall = enterCall();
    return xcptnet([&] { return mocGuardedFlag(kUsageMOCHold); });
}

// Unlike the other flag setters, this one looks for the usage first and answers kNotSupported
// itself, matching the guarded read in getMOCHold.
int BaseHostCommand2::setMOCHold(bool on) {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::setMOCHold");
    return DM_xcptnet([&] {
        if (!hid_.hasButton(kUsageMOCHold, HID_REPORT_FEATURE)) return kNotSupported;  // also without attributes
        return hid_.setFeatureUsage(kVendorPage, kUsageMOCHold, on);
    });
}
