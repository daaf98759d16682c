/*
 * Answers what the device can do and what state it is in by checking which vendor usages it
 * declares, then reading or writing them through the HID layer. The predicates return plain bools
 * and treat missing attributes or failed reads as false in their own tests, while the state
 * operations return a status and hand results back through pointers. Those operations check the
 * pointer, then the attributes, then the declared usage, so the status tells which step stopped
 * them. isSupported maps feature numbers onto the predicates and on a few ZT settings. No answers
 * are cached in the class.
 */
#include "hostcommand/device_queries.h"

#include <algorithm>

#include "frame/log.h"
#include "frame/xcptnet.h"

namespace dm {

namespace {
// Held as plain ints because the lambdas below declare no return type: every return in one lambda
// must have the same type, and these are mixed with int statuses from the HID calls.
constexpr int kFail = DM_RESULT_FAIL;
constexpr int kIllegal = DM_RESULT_ILLEGAL_ARGUMENT;
constexpr int kNotSupported = DM_RESULT_NOT_SUPPORTED;

// Values written for booleans: 1 true, 2 false.
int boolValue(bool on) { return on ? 1 : 2; }

// The lambdas that carry the bodies of the state operations, named once.
namespace lambda {
constexpr const char* getHeadsetsInConference =
    "BaseHostCommand2::getHeadsetsInConference::<lambda_74750c7f0fb80b6f229070da8b7439a6>::operator ()";
constexpr const char* getHeadsetType =
    "BaseHostCommand2::getHeadsetType::<lambda_e013a8ec3b5f63987b25222a12d4ff27>::operator ()";
constexpr const char* getAudioLinkState =
    "BaseHostCommand2::getAudioLinkState::<lambda_aa1b1a9ef723ca58cda702dd45b09e27>::operator ()";
constexpr const char* isHeadsetDocked =
    "BaseHostCommand2::isHeadsetDocked::<lambda_7be24ada82da33c82d5810fb7ebf6a46>::operator ()";
constexpr const char* getAudioLocation =
    "BaseHostCommand2::getAudioLocation::<lambda_0e157a7c5eef9fef6f416408f42d46d6>::operator ()";
constexpr const char* getAudioStreaming =
    "BaseHostCommand2::getAudioStreaming::<lambda_e4f623abe15e0d0628d6dd64b3be7a67>::operator ()";
constexpr const char* setInterfaceMixing =
    "BaseHostCommand2::setInterfaceMixing::<lambda_3a4c3f17fb35d73a86cbc955136fa280>::operator ()";
constexpr const char* isVolumeSyncNeeded =
    "BaseHostCommand2::isVolumeSyncNeeded::<lambda_d19e32c471b765f06a218765efdab278>::operator ()";
constexpr const char* getHeadsetPlugged =
    "BaseHostCommand2::getHeadsetPlugged::<lambda_4860aaf8780a1f99cc760e2a8df8ff22>::operator ()";
constexpr const char* getBTConnection =
    "BaseHostCommand2::getBTConnection::<lambda_f396d0c49e0093400da1a7f12e3b2e15>::operator ()";
}  // namespace lambda

// Per line: link usage, companion usage (0: none), hold usage.
struct LineUsages {
    uint16_t link;
    // Read only by isLineActive, where it can veto a link value that says active. Zero skips that
    // read.
    uint16_t companion;
    uint16_t hold;
};
// Lines are numbered 0 to 2. Any other number gives null, which callers must test before using a
// usage; they report it as not supported.
const LineUsages* lineUsages(int line) {
    static const LineUsages lines[3] = {
        {kUsagePSTNLink, kUsagePSTNLinkCompanion, kUsagePSTNHold},
        {kUsageVOIPLink, 0, kUsageVOIPHold},
        {kUsageMobileLink, kUsageMobileLinkCompanion, kUsageMobileHold},
    };
    return line >= 0 && line <= 2 ? &lines[line] : nullptr;
}
// Link writes of lines 0 and 2 also go to a second usage.
uint16_t secondLinkUsage(int line) { return line == 0 ? kUsagePSTNLink2 : line == 2 ? kUsageMobileLink2 : 0; }

// The order of the two lines does not matter: (2, 0) is sorted to a = 0, b = 2 and gives the same
// usage as (0, 2). A line paired with itself, or a number outside 0 to 2, gives 0, which the
// caller takes as no such mixing.
uint16_t mixingUsage(int line, int otherLine) {
    int a = std::min(line, otherLine), b = std::max(line, otherLine);
    if (a == 0 && b == 1) return kUsagePSTNVOIPMixing;
    if (a == 1 && b == 2) return kUsageVOIPMobileMixing;
    if (a == 0 && b == 2) return kUsagePSTNMobileMixing;
    return 0;
}
}  // namespace

// An empty group matches nothing, so with the default group the answer is false for every id.
bool isProductIdInGroup(int productId, std::span<const int> group) {
    return std::find(group.begin(), group.end(), productId) != group.end();
}

// A failed read counts as off.
bool DeviceQueries::featureButtonOn(uint16_t usage) {
    // The declaration is checked before the read, so an undeclared button is answered without a
    // report exchange.
    if (!hid_.hasButton(usage, HID_REPORT_FEATURE)) return false;
    uint8_t on = 0;
    return hid_.getFeatureUsage(kVendorPage, usage, &on) == 0 && on != 0;
}

bool DeviceQueries::settingSupported(uint16_t setting) {
    return zt_.isSettingSupported && zt_.isSettingSupported(setting);
}

// ---- Classification ----

bool DeviceQueries::isZTSupported() { return hid_.hasValue(kUsageZTData, HID_REPORT_OUTPUT); }

// Needs the VOIP link as an output and the audio link as a feature, plus at least one of two input
// buttons: the RF link or the audio link. A device that declares only the first two does not
// qualify.
bool DeviceQueries::isWireless() {
    DM_TRACE("BaseHostCommand2::isWireless");
    if (!hid_.attributesOrLog("BaseHostCommand2::isWireless")) return false;
    bool link = hid_.hasValue(kUsageVOIPLink, HID_REPORT_OUTPUT);
    bool audio = hid_.hasValue(kUsageAudioLink, HID_REPORT_FEATURE);
    bool rfLink = hid_.hasButton(kUsageRFLink, HID_REPORT_INPUT);
    bool audioLinkInput = hid_.hasButton(kUsageAudioLink, HID_REPORT_INPUT);
    return link && audio && (rfLink || audioLinkInput);
}

// Defined as the opposite of isWireless for an existing device, so a device whose attributes are
// missing, or which lacks just one of the wireless usages, is answered as corded.
bool DeviceQueries::isCorded() {
    DM_TRACE("BaseHostCommand2::isCorded");
    return device_ != nullptr && !isWireless();
}

bool DeviceQueries::isDongle() {
    DM_TRACE("BaseHostCommand2::isDongle");
    return false;
}

bool DeviceQueries::isPeripheralDevice() {
    DM_TRACE("BaseHostCommand2::isPeripheralDevice");
    return isSecondaryDevice();
}

bool DeviceQueries::isSecondaryDevice() {
    DM_TRACE("BaseHostCommand2::isSecondaryDevice");
    if (!hid_.attributesOrLog("BaseHostCommand2::isSecondaryDevice")) return false;
    return featureButtonOn(kUsageSecondaryDevice);
}

// Counts the lines whose link value can be written. Two of the three are enough: VOIP and mobile
// without PSTN gives n = 2 and true, VOIP alone gives 1 and false.
bool DeviceQueries::isMultipleInterfaceSupported() {
    DM_TRACE("BaseHostCommand2::isMultipleInterfaceSupported");
    if (!hid_.attributesOrLog("BaseHostCommand2::isMultipleInterfaceSupported")) return false;
    int n = 0;
    for (uint16_t u : {kUsageVOIPLink, kUsagePSTNLink, kUsageMobileLink})
        n += hid_.hasValue(u, HID_REPORT_OUTPUT) ? 1 : 0;
    return n >= 2;
}

bool DeviceQueries::isInterfaceSupported(int feature) {
    DM_TRACE("BaseHostCommand2::isInterfaceSupported");
    if (!hid_.attributesOrLog("BaseHostCommand2::isInterfaceSupported")) return false;
    bool line0 = hid_.hasValue(kUsagePSTNLink, HID_REPORT_OUTPUT);
    bool line2 = hid_.hasValue(kUsageMobileLink, HID_REPORT_OUTPUT);
    bool line1 = hid_.hasValue(kUsageVOIPLink, HID_REPORT_OUTPUT);
    switch (feature) {
        case 24: return line0;
        case 25: return line2;
        case 26: return line1;
        default: return false;
    }
}

bool DeviceQueries::isBTDFUSupported() {
    DM_TRACE("BaseHostCommand2::isBTDFUSupported");
    hid_.attributesOrLog("BaseHostCommand2::isBTDFUSupported");
    return false;
}

// All three usages are required, and the direction counts: talk and mute must be inputs from the
// device, ring an output to it.
bool DeviceQueries::hasCallControlUsages() {
    if (!hid_.attributesOrLog("BaseHostCommand2::hasCallControlUsages")) return false;
    return hid_.hasButton(kUsageTalk, HID_REPORT_INPUT) && hid_.hasButton(kUsageMuteButton, HID_REPORT_INPUT) &&
           hid_.hasButton(kUsageRing, HID_REPORT_OUTPUT);
}

// The caller must have checked the attributes, since they are dereferenced here without a test.
// noBuffer is set only when the report offers no buffer, which lets a caller tell that failure
// from a failed read or, with everyStep, a failed selection or decoding. The ReportPtr holds the
// created report until return.
int DeviceQueries::rawInputValue(uint16_t usage, int* value, bool* noBuffer, bool everyStep) {
    *noBuffer = false;
    ReportPtr report(hid_.attributes()->createReport(HID_REPORT_INPUT));
    if (!report) return kIllegal;
    const int selected = report->selectValue(kVendorPage, usage);
    if (selected && everyStep) return selected;
    uint8_t* buffer = nullptr;
    uint32_t length = 0;
    if (report->getReportBuffer(&buffer, &length) != 0 || !buffer) {
        *noBuffer = true;
        return kFail;
    }
    if (int s = report->readRaw(buffer, length)) return s;
    const int decoded = report->getReportValue(kVendorPage, usage, buffer, length, value);
    return everyStep ? decoded : 0;
}

bool DeviceQueries::isHeadsetWithNoCallControl() {
    DM_TRACE("BaseHostCommand2::isHeadsetWithNoCallControl");
    if (!hid_.attributesOrLog("BaseHostCommand2::isHeadsetWithNoCallControl")) return false;
    // A device with the full set of call controls is ruled out before its type is read.
    if (hasCallControlUsages()) return false;
    if (!hid_.hasValue(kUsageDeviceType, HID_REPORT_INPUT)) return false;
    int value = 0;
    bool noBuffer = false;
    // Selection and decoding failures are not reported in this mode. The value starts at 0, so if
    // decoding writes nothing the comparison with 3 gives false.
    if (rawInputValue(kUsageDeviceType, &value, &noBuffer, false) == 0) return value == 3;
    // Only a missing buffer leads to the stored type. A report that could not be created or a
    // failed raw read ends in false instead.
    if (!noBuffer) return false;
    // No report buffer: the device type the host set decides.
    int type = 0;
    return identity_.getDeviceType(&type) == 0 && type == 3;
}

// Every step of the raw read must succeed here, unlike in isHeadsetWithNoCallControl, and there is
// no fallback. Only the value 1 counts as local.
bool DeviceQueries::isOCMuteLocal() {
    DM_TRACE("BaseHostCommand2::isOCMuteLocal");
    if (!hid_.attributesOrLog("BaseHostCommand2::isOCMuteLocal")) return false;
    if (!hid_.attributes()->hasUsageOfType(kUsageOCMuteLocal, HID_REPORT_INPUT)) return false;
    int value = 0;
    bool noBuffer = false;
    return rawInputValue(kUsageOCMuteLocal, &value, &noBuffer) == 0 && value == 1;
}

// Reads the audio link feature, where 2 means enabled. setAudioEnabled writes a different usage
// with a different coding, so the two numbers must not be compared.
bool DeviceQueries::getAudioEnabled() {
    DM_TRACE("BaseHostCommand2::getAudioEnabled");
    if (!hid_.hasValue(kUsageAudioLink, HID_REPORT_FEATURE)) return false;
    int value = 0;
    return hid_.getFeatureValue(kVendorPage, kUsageAudioLink, &value) == 0 && value == 2;
}

int DeviceQueries::setAudioEnabled(bool on) {
    DM_TRACE("BaseHostCommand2::setAudioEnabled");
    if (!hid_.attributesOrLog("BaseHostCommand2::setAudioEnabled")) return kFail;
    // Goes out on the VOIP link: 1 to enable, 2 to disable.
    return writeValueIfDeclared(kUsageVOIPLink, boolValue(on));
}

// When the device declares the bit field, that field decides alone, and a failed read gives false
// without asking the ZT side. The setting is consulted only if the field is not declared. A value
// of 10 (binary 1010) has bits 1 and 3 set, so isSupported answers true for features 2 and 12 and
// false for 1 and 3.
bool DeviceQueries::supportedBit(int bit, uint16_t setting) {
    if (!hid_.attributes()) return false;
    if (!hid_.hasValue(kUsageSupportedFeatures, HID_REPORT_FEATURE)) return settingSupported(setting);
    int value = 0;
    if (hid_.getFeatureValue(kVendorPage, kUsageSupportedFeatures, &value) != 0) return false;
    return (static_cast<unsigned>(value) >> bit) & 1u;
}

bool DeviceQueries::isSupported(int feature) {
    DM_TRACE("BaseHostCommand2::isSupported");
    return xcptnet([&]() -> bool {
        bool attributes = hid_.attributes() != nullptr;
        switch (feature) {
            case 1: return supportedBit(0, 0x0F0A);
            case 2: return supportedBit(1, 0x0F0C);
            case 3: return supportedBit(2, 0x0F0E);
            case 12: return supportedBit(3, 0x0F10);
            case 4: return true;
            case 5:
            // The ZT setting stands in here only when there are no attributes at all. Feature 7
            // below is the reverse: it needs attributes first and then accepts either the battery
            // usage or the setting.
            case 21: return attributes ? hid_.hasValue(kUsageFeature5, HID_REPORT_FEATURE) : settingSupported(0x0206);
            case 6: return !isWireless();
            case 7:
                return attributes &&
                       (hid_.hasValue(kUsageBatteryLevel, HID_REPORT_FEATURE) || settingSupported(0x0A1A));
            case 8: return hid_.hasValue(kUsageHeadsetsInConference, HID_REPORT_FEATURE);
            case 9: return isDongle();
            case 10:
            case 18: return hid_.hasButton(kUsageDisplayCE, HID_REPORT_FEATURE);
            case 13: return isMultipleInterfaceSupported();
            case 14:
            case 15: return isBTDFUSupported();
            case 16: return isPeripheralDevice();
            case 17: return isOCMuteLocal();
            case 19: {
                const DeviceCaps* caps = attributes ? hid_.attributes()->getCaps() : nullptr;
                // True when the top-level collection itself is on the vendor page, not merely when
                // some vendor usage is declared.
                return caps && caps->usagePage == kVendorPage;
            }
            case 20: return isHeadsetWithNoCallControl();
            case 22: return featureButtonOn(kUsageFeature22);
            case 23: return hid_.hasButton(kUsageVOIPAudioToPSTNMix, HID_REPORT_FEATURE);
            case 24:
            case 25:
            case 26: return isInterfaceSupported(feature);
            default: return false;
        }
    });
}

// ---- Mute and audio state ----

int DeviceQueries::getDeviceMuteState(int* state) {
    DM_TRACE("BaseHostCommand2::getDeviceMuteState");
    return DM_xcptnet([&] {
        if (!state) return kIllegal;
        *state = 0;
        if (!hid_.attributes()) return kFail;
        // The mute usage may be declared as a button or as a value, and the button is preferred. A
        // button reading of 1 becomes state 2 and anything else 0, while a value is handed over
        // unchanged, so state 3 can come only from the value form.
        if (hid_.hasButton(kUsageHeadsetMute, HID_REPORT_FEATURE)) {
            uint8_t on = 0;
            int status = hid_.getFeatureUsage(kVendorPage, kUsageHeadsetMute, &on);
            if (status == 0) *state = on == 1 ? 2 : 0;
            return status;
        }
        if (hid_.hasValue(kUsageHeadsetMute, HID_REPORT_FEATURE))
            return hid_.getFeatureValue(kVendorPage, kUsageHeadsetMute, state);
        return kNotSupported;
    });
}

int DeviceQueries::getMute(bool* muted) {
    DM_TRACE("BaseHostCommand2::getMute");
    return DM_xcptnet([&] {
        if (!muted) return kIllegal;
        *muted = false;
        int state = 0;
        // States 2 and 3 both count as muted. On failure the status is passed on and the result
        // stays false.
        if (int s = getDeviceMuteState(&state)) return s;
        *muted = state == 2 || state == 3;
        return 0;
    });
}

// A device that is not wireless is reported as 1 without reading the link. For a wireless one 1 is
// enabled and 2 is not, and a failed read of the audio link also comes out as 2 with status 0.
int DeviceQueries::getAudioState(int* state) {
    DM_TRACE("BaseHostCommand2::getAudioState");
    return DM_xcptnet([&] {
        if (!state) return kIllegal;
        *state = 0;
        *state = isWireless() ? (getAudioEnabled() ? 1 : 2) : 1;
        return 0;
    });
}

int DeviceQueries::setAudioState(int state) {
    DM_TRACE("BaseHostCommand2::setAudioState");
    return DM_xcptnet([&] {
        // Only a wireless device can be switched. States other than 1 and 2 are refused, so
        // nothing is written for them.
        if (!isWireless()) return kNotSupported;
        if (state == 1) return setAudioEnabled(true);
        if (state == 2) return setAudioEnabled(false);
        return kNotSupported;
    });
}

// ---- Device state ----

int DeviceQueries::writeValueIfDeclared(uint16_t usage, int value) {
    if (!hid_.hasValue(usage, HID_REPORT_OUTPUT)) return kNotSupported;
    return hid_.setOutputValue(kVendorPage, usage, value);
}

// Shared body of the yes/no getters. The early returns leave *out as the caller had it, so the
// result may be used only when the status is 0.
int DeviceQueries::readFlag(const char* function, const char* lambdaName, uint16_t usage, bool* out, bool invert) {
    DM_TRACE(function);
    return DM_xcptnet([&] {
        if (!out) return kIllegal;
        if (!hid_.attributesOrLog(lambdaName)) return kFail;
        if (!hid_.hasButton(usage, HID_REPORT_FEATURE)) return kNotSupported;
        int status = hid_.getFeatureFlag(kVendorPage, usage, out);
        // Inverting only after success keeps a failed read from being turned into an answer.
        if (status == 0 && invert) *out = !*out;
        return status;
    });
}

int DeviceQueries::getHeadsetsInConference(int* count) {
    DM_TRACE("BaseHostCommand2::getHeadsetsInConference");
    return DM_xcptnet([&] {
        if (!count) return kIllegal;
        *count = 0;
        if (!hid_.attributesOrLog(lambda::getHeadsetsInConference)) return kFail;
        if (!hid_.hasValue(kUsageHeadsetsInConference, HID_REPORT_FEATURE)) return kNotSupported;
        int status = hid_.getFeatureValue(kVendorPage, kUsageHeadsetsInConference, count);
        // The unsigned cast catches negative readings too: -1 becomes a huge number and is reset
        // to 0 just as 5 is. The status of the read is returned unchanged.
        if (static_cast<unsigned>(*count) > 4u) *count = 0;
        return status;
    });
}

int DeviceQueries::setDeviceMute(bool mute) {
    return DM_xcptnet([&] {
        if (!hid_.attributes()) return kFail;
        // Mute is coded the other way round from boolValue: 2 mutes and 1 unmutes, in line with
        // state 2 meaning muted in getMute.
        return writeValueIfDeclared(kUsageHeadsetMute, mute ? 2 : 1);
    });
}

int DeviceQueries::getHeadsetType(int* type) {
    DM_TRACE("BaseHostCommand2::getHeadsetType");
    return DM_xcptnet([&] {
        if (!type) return kIllegal;
        *type = 0;
        if (!hid_.attributesOrLog(lambda::getHeadsetType)) return kFail;
        // The device's own usage comes first. The ZT side is asked only when that usage is not
        // declared, not when reading it fails.
        if (hid_.hasValue(kUsageHeadsetType, HID_REPORT_FEATURE))
            return hid_.getFeatureValue(kVendorPage, kUsageHeadsetType, type);
        return zt_.getHeadsetType ? zt_.getHeadsetType(type) : kNotSupported;
    });
}

int DeviceQueries::setActiveLink(int line, bool active) {
    DM_TRACE("BaseHostCommand2::setActiveLink");
    return DM_xcptnet([&] {
        if (!hid_.attributes()) return kFail;
        const LineUsages* usages = lineUsages(line);
        if (!usages) return kNotSupported;
        int status = kNotSupported;
        for (uint16_t u : {usages->link, secondLinkUsage(line)})
            if (u && hid_.hasValue(u, HID_REPORT_OUTPUT)) status = hid_.setOutputValue(kVendorPage, u, boolValue(active));
        return status;
    });
}

int DeviceQueries::isLineActive(int line, bool* active) {
    DM_TRACE("BaseHostCommand2::isLineActive");
    return DM_xcptnet([&] {
        if (!active) return kIllegal;
        if (!hid_.attributes()) return kFail;
        const LineUsages* usages = lineUsages(line);
        if (!usages) return kNotSupported;
        // A link declared as a button gives the answer directly, and the companion is not looked
        // at.
        if (hid_.hasButton(usages->link, HID_REPORT_FEATURE))
            return hid_.getFeatureFlag(kVendorPage, usages->link, active);
        if (!hid_.hasValue(usages->link, HID_REPORT_FEATURE)) return kNotSupported;
        int value = 0;
        if (int s = hid_.getFeatureValue(kVendorPage, usages->link, &value)) return s;
        // Starts at 1 so that a line without a companion, or a device that does not declare it, is
        // decided by the link value alone.
        uint8_t companion = 1;
        if (usages->companion && hid_.hasButton(usages->companion, HID_REPORT_FEATURE))
            if (int s = hid_.getFeatureUsage(kVendorPage, usages->companion, &companion)) return s;
        if (value == 1) *active = false;
        else if (value == 2) *active = companion != 0;
        return 0;
    });
}

int DeviceQueries::isLineConnected(int line, bool* connected) {
    DM_TRACE("BaseHostCommand2::isLineConnected");
    return DM_xcptnet([&] {
        if (!connected) return kIllegal;
        if (line == 0 || line == 1) return kNotSupported;
        if (line != 2) return kIllegal;
        if (!hid_.attributes()) return kFail;
        if (!hid_.hasButton(kUsageBTConnection, HID_REPORT_FEATURE)) return kIllegal;
        return hid_.getFeatureFlag(kVendorPage, kUsageBTConnection, connected);
    });
}

int DeviceQueries::hold(int line, bool on) {
    DM_TRACE("BaseHostCommand2::hold");
    return DM_xcptnet([&] {
        if (!hid_.attributes()) return kFail;
        const LineUsages* usages = lineUsages(line);
        if (!usages) return kNotSupported;
        // Writes 1 to hold and 2 to release.
        return writeValueIfDeclared(usages->hold, boolValue(on));
    });
}

int DeviceQueries::getHoldState(int line, bool* held) {
    DM_TRACE("BaseHostCommand2::getHoldState");
    return DM_xcptnet([&] {
        if (!held) return kIllegal;
        *held = false;
        if (!hid_.attributes()) return kFail;
        const LineUsages* usages = lineUsages(line);
        if (!usages) return kNotSupported;
        // Takes the button form first, then the value form. In the value form 1 means held, the
        // same coding hold writes, whereas a link value in isLineActive uses 2 for active.
        if (hid_.hasButton(usages->hold, HID_REPORT_FEATURE))
            return hid_.getFeatureFlag(kVendorPage, usages->hold, held);
        if (!hid_.hasValue(usages->hold, HID_REPORT_FEATURE)) return kNotSupported;
        int value = 0;
        if (int s = hid_.getFeatureValue(kVendorPage, usages->hold, &value)) return s;
        *held = value == 1;
        return 0;
    });
}

int DeviceQueries::getAudioLinkState(int* state) {
    DM_TRACE("BaseHostCommand2::getAudioLinkState");
    return DM_xcptnet([&] {
        if (!state) return kIllegal;
        *state = 0;
        if (!hid_.attributesOrLog(lambda::getAudioLinkState)) return kFail;
        if (!hid_.hasValue(kUsageAudioLink, HID_REPORT_FEATURE)) return kNotSupported;
        int value = 0;
        if (int s = hid_.getFeatureValue(kVendorPage, kUsageAudioLink, &value)) return s;
        // Only 0 to 5 are accepted. The cast makes a negative reading fail as well, and *state is
        // then still the 0 set at the start.
        if (static_cast<unsigned>(value) > 5u) return kFail;
        *state = value;
        return 0;
    });
}

int DeviceQueries::isHeadsetDocked(bool* docked) {
    // The last argument inverts the flag: the usage reads as on when the headset is out of its
    // dock.
    return readFlag("BaseHostCommand2::isHeadsetDocked", lambda::isHeadsetDocked, kUsageHeadsetDocked, docked, true);
}

int DeviceQueries::getAudioLocation(int* location) {
    DM_TRACE("BaseHostCommand2::getAudioLocation");
    return DM_xcptnet([&] {
        if (!location) return kIllegal;
        *location = 0;
        if (!hid_.attributesOrLog(lambda::getAudioLocation)) return kFail;
        if (!hid_.hasButton(kUsageAudioLocation, HID_REPORT_FEATURE)) return kNotSupported;
        uint8_t on = 0;
        int status = hid_.getFeatureUsage(kVendorPage, kUsageAudioLocation, &on);
        // Any nonzero reading becomes 1. Since 0 is also what a failure leaves behind, the status
        // has to be checked to tell the two apart.
        if (status == 0) *location = on ? 1 : 0;
        return status;
    });
}

int DeviceQueries::getAudioStreaming(bool* streaming) {
    return readFlag("BaseHostCommand2::getAudioStreaming", lambda::getAudioStreaming, kUsageAudioStreaming, streaming);
}

int DeviceQueries::setInterfaceMixing(int line, int otherLine, bool enable) {
    DM_TRACE("BaseHostCommand2::setInterfaceMixing");
    return DM_xcptnet([&] {
        if (!hid_.attributesOrLog(lambda::setInterfaceMixing)) return kFail;
        // The pair is resolved before anything is sent, so an invalid combination never reaches
        // the device.
        uint16_t usage = mixingUsage(line, otherLine);
        if (!usage) return kNotSupported;
        return writeValueIfDeclared(usage, boolValue(enable));
    });
}

int DeviceQueries::isVolumeSyncNeeded(bool* needed) {
    return readFlag("BaseHostCommand2::isVolumeSyncNeeded", lambda::isVolumeSyncNeeded, kUsageVolumeSyncNeeded, needed);
}

int DeviceQueries::getHeadsetPlugged(bool* plugged) {
    return readFlag("BaseHostCommand2::getHeadsetPlugged", lambda::getHeadsetPlugged, kUsageHeadsetPlugged, plugged);
}

int DeviceQueries::getBTConnection(bool* connected) {
    return readFlag("BaseHostCommand2::getBTConnection", lambda::getBTConnection, kUsageBTConnection, connected);
}

}  // namespace dm
