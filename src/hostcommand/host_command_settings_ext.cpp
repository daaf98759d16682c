// The single settings of the host-command object beside the facade rows: the
// four settings packed into feature/output usage 0xAA, link quality, SCO tone,
// OLI, answer/ignore by voice, DECT mode, orientation, restore defaults,
// battery, mobile call state and the model id. Each goes to its vendor usage
// when the device declares it, else to the ZT object the forwarded slots reach.
#include <sstream>

#include "frame/log.h"
#include "frame/xcptnet.h"
#include "hostcommand/host_command.h"

using namespace dm::vendor;

namespace {

// Typed as int so that the lambdas below can return them beside int statuses; a lambda's returns
// must all deduce the same type.
constexpr int kFail = DM_RESULT_FAIL;
constexpr int kIllegal = DM_RESULT_ILLEGAL_ARGUMENT;
constexpr int kNotSupported = DM_RESULT_NOT_SUPPORTED;

// Bit 7, set in each byte that packedWrite sends. The four fields take bits 0 to 6, so the marker
// does not overlap them.
constexpr int kPackedWriteMarker = 0x80;

// Adjacent string literals join at compile time, giving one constant per name. These name the
// lambda bodies in log lines, while DM_TRACE gets the plain method name.
#define DM_BODY(name, hash) "BaseHostCommand2::" name "::<lambda_" hash ">::operator ()"
constexpr const char* kAnswerIgnoreGet = DM_BODY("getAnswerIgnoreVoiceCommand", "cde356c9ac75e20880ac56111575c5aa");
constexpr const char* kAnswerIgnoreSet = DM_BODY("setAnswerIgnoreVoiceCommand", "74ebf04db22cfd651c709a63d5a76be9");
constexpr const char* kSCOToneGet = DM_BODY("getSCOTone", "df0b49b1d01acb5c2d766e81fc58cf78");
constexpr const char* kSCOToneSet = DM_BODY("setSCOTone", "e090292352f7ba31f6bda4643ccf3453");
constexpr const char* kOLISet = DM_BODY("setOLIFeature", "d1121ba00dc0732f9dd9cc2d290b322d");
constexpr const char* kOLIGet = DM_BODY("getOLIFeature", "b9fc9e3f868c8356db5cb78c1f112c5c");
constexpr const char* kDECTModeGet = DM_BODY("getDECTMode", "bf771c3a9ea6ab7cc1ae9261e5099a67");
constexpr const char* kTWAPeriodGet = DM_BODY("getTWAPeriod", "4876433b5b3489466623b339ca43fa1b");
constexpr const char* kBatteryLevelGet = DM_BODY("getBatteryLevel", "b136aba3c53ae7d239694da9c6ebf120");
constexpr const char* kMobileCallStateGet = DM_BODY("getMobileCallState", "9abdd40dae710e50ac9f4782562204e3");
constexpr const char* kModelIDGet = DM_BODY("getModelID", "28c6c96d7799ba6c90d4f8bcaf9eb4a6");
constexpr const char* kRestoreDefaults = DM_BODY("restoreDefaultSettings", "22602e9dbe4870e5699eb9a2134d3e0b");
#undef DM_BODY

// Headset types whose volume-control orientation the usage reports.
bool orientationReported(int type) {
    // The gaps are deliberate entries of the rule: 12, 18 and 19 answer false. For a type that is
    // not listed, getVolumeControlOrientation reports not supported without reading the flag.
    switch (type) {
        case 8: case 9: case 10: case 11: case 13: case 14: case 15: case 16: case 17:
        case 20: case 21: case 136: case 137: case 138: case 139:
            return true;
        default:
            return false;
    }
}

// The part selector of the link-quality settings: 1 fixed part, 2 portable part.
bool knownPart(int part) { return part == 1 || part == 2; }

}  // namespace

// ---- The packed byte 0xAA ----

int BaseHostCommand2::packedRead(int gate, bool* useZt, int* field, int shift, int mask) {
    // There are three outcomes, to be tested in this order: a nonzero status, then *useZt, then
    // *field. *field is written only when the status is 0 and *useZt is false. For the byte 0x2D,
    // shift 0 mask 1 gives 1, shift 1 mask 1 gives 0, shift 2 mask 3 gives 3, and shift 4 mask 7
    // gives 2.
    const auto inCall = enterCall();
    *useZt = false;
    // gate is the feature number for isSupported: 1 anti-startle, 2 G616, 3 audio limit, 12 TWA
    // period. It is tested before the usage, so an unsupported feature does not reach the ZT
    // object either.
    if (!isSupported(gate)) return kNotSupported;
    if (!hid_.attributes()) return kNotSupported;
    if (!hid_.hasValue(kUsagePackedSettings, HID_REPORT_FEATURE)) {
        *useZt = true;  // the caller takes the ZT path
        return 0;
    }
    int word = 0;
    if (int status = hid_.getFeatureValue(kVendorPage, kUsagePackedSettings, &word)) return status;
    *field = (word >> shift) & mask;
    return 0;
}

// Changes one field of the shared byte by reading it, replacing the field and sending the whole
// byte back. The 0 returned with *useZt set means that nothing was written yet, so callers must
// look at *useZt before the status.
int BaseHostCommand2::packedWrite(int shift, int mask, int value, bool* useZt) {
    const auto inCall = enterCall();
    *useZt = false;
    // Both reports are needed, the feature one to read the current byte and the output one to send
    // the new one. With either missing, the other fields could not be preserved, so the ZT path is
    // taken.
    if (!hid_.hasValue(kUsagePackedSettings, HID_REPORT_FEATURE) ||
        !hid_.hasValue(kUsagePackedSettings, HID_REPORT_OUTPUT)) {
        *useZt = true;
        return 0;
    }
    // Held across the read and the write, so that two writers of different
    // fields of the byte do not undo each other.
    std::lock_guard<std::mutex> lock(packedMutex_);
    int word = 0;
    // A failed read ends the write here; going on with word at 0 would clear the other three
    // settings.
    if (int status = hid_.getFeatureValue(kVendorPage, kUsagePackedSettings, &word)) return status;
    // Setting the TWA period to 3 on 0x2D: clearing bits 4 to 6 gives 0x0D, then 0x30 and the
    // marker 0x80 make 0xBD. Masking the value keeps it from spilling into a neighbouring field.
    const int cleared = word & ~(mask << shift);
    const int byte = cleared | (value & mask) << shift | kPackedWriteMarker;
    return hid_.setOutputValue(kVendorPage, kUsagePackedSettings, byte);
}

// Anti-startle is bit 0 of the packed byte. *enabled is written after the status and route are
// settled, so a failed packed read leaves it alone.
int BaseHostCommand2::getAntiStartleEnabled(bool* enabled) {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::getAntiStartleEnabled");
    return DM_xcptnet([&] {
        if (!enabled) return kIllegal;
        bool zt = false;
        int field = 0;
        if (int status = packedRead(1, &zt, &field, 0, 1)) return status;
        if (zt) return forwardTarget().getAntiStartleEnabled(enabled);
        *enabled = field != 0;
        return 0;
    });
}

int BaseHostCommand2::setAntiStartleEnabled(bool enabled) {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::setAntiStartleEnabled");
    return DM_xcptnet([&] {
        // packedWrite tests neither the feature nor the attributes, unlike packedRead, so each
        // setter does its own checks first.
        if (!isSupported(1) || !hid_.attributes()) return kNotSupported;
        bool zt = false;
        int status = packedWrite(0, 1, enabled ? 1 : 0, &zt);
        // zt decides first, because status is 0 as well when packedWrite wrote nothing.
        return zt ? forwardTarget().setAntiStartleEnabled(enabled) : status;
    });
}

// The same steps as for anti-startle, with feature 2 and bit 1.
int BaseHostCommand2::getG616Enabled(bool* enabled) {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::getG616Enabled");
    return DM_xcptnet([&] {
        if (!enabled) return kIllegal;
        bool zt = false;
        int field = 0;
        if (int status = packedRead(2, &zt, &field, 1, 1)) return status;
        if (zt) return forwardTarget().getG616Enabled(enabled);
        *enabled = field != 0;
        return 0;
    });
}

int BaseHostCommand2::setG616Enabled(bool enabled) {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::setG616Enabled");
    return DM_xcptnet([&] {
        if (!isSupported(2) || !hid_.attributes()) return kNotSupported;
        bool zt = false;
        int status = packedWrite(1, 1, enabled ? 1 : 0, &zt);
        return zt ? forwardTarget().setG616Enabled(enabled) : status;
    });
}

// The limit is the two-bit field at bits 2 and 3, so the packed byte yields 0 to 3. *limit is
// zeroed up front, and a failed packed read leaves that 0 in place.
int BaseHostCommand2::getAudioLimit(int* limit) {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::getAudioLimit");
    return DM_xcptnet([&] {
        if (!limit) return kIllegal;
        *limit = 0;
        bool zt = false;
        int field = 0;
        if (int status = packedRead(3, &zt, &field, 2, 3)) return status;
        if (zt) return forwardTarget().getAudioLimit(limit);
        *limit = field;
        return 0;
    });
}

int BaseHostCommand2::setAudioLimit(int limit) {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::setAudioLimit");
    return DM_xcptnet([&] {
        if (!isSupported(3) || !hid_.attributes()) return kNotSupported;
        bool zt = false;
        // The packed field keeps the low two bits of limit, while the ZT object receives the
        // number as given.
        int status = packedWrite(2, 3, limit, &zt);
        return zt ? forwardTarget().setAudioLimit(limit) : status;
    });
}

// The period sits in bits 4 to 6. *period is preset to 4, the highest value accepted from the
// device, and keeps it when the packed read fails or its value is rejected.
int BaseHostCommand2::getTWAPeriod(int* period) {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::getTWAPeriod");
    return DM_xcptnet([&] {
        if (!period) return kIllegal;
        *period = 4;
        bool zt = false;
        int field = 0;
        if (int status = packedRead(12, &zt, &field, 4, 7)) return status;
        if (zt) return forwardTarget().getTWAPeriod(period);
        // Three bits can hold up to 7, so 5, 6 and 7 have to be turned away. The byte 0x60 gives
        // field 6, which is logged and answered with a failure.
        if (field > 4) {
            dm::whenLogging([&] {
                std::ostringstream line;
                line << "Unsupported value: " << field << " for TWA period received from device";
                dm::logBuilt(5, line.str(), kTWAPeriodGet);
            });
            return kFail;
        }
        *period = field;
        return 0;
    });
}

int BaseHostCommand2::setTWAPeriod(int period) {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::setTWAPeriod");
    return DM_xcptnet([&] {
        // Period 0 is refused before any device access, although getTWAPeriod passes on a 0 that
        // the device reports.
        if (period == 0) return kNotSupported;
        if (!hid_.attributes()) return kNotSupported;
        bool zt = false;
        int status = packedWrite(4, 7, period, &zt);
        return zt ? forwardTarget().setTWAPeriod(period) : status;
    });
}

// ---- Flags with a vendor usage or a ZT accessor ----

int BaseHostCommand2::flagGet(const char* body, uint16_t usage, bool* out, const std::function<int()>& zt) {
    // Shared by the flag getters. The ZT callback runs only when the usage is not declared; a
    // failed HID read is returned and not retried there. body is the name given to
    // attributesOrLog. There is no DM_xcptnet here, since each caller already runs inside one.
    const auto inCall = enterCall();
    if (!out) return kIllegal;
    if (!hid_.attributesOrLog(body)) return kFail;
    if (hid_.hasButton(usage, HID_REPORT_FEATURE)) return hid_.getFeatureFlag(kVendorPage, usage, out);
    return zt();
}

int BaseHostCommand2::flagSet(const char* body, uint16_t usage, bool on, const std::function<int()>& zt) {
    // The write looks for an output value where flagGet looks for a feature button, so one flag
    // can take different routes for reading and writing. On is sent as 1 and off as 2.
    const auto inCall = enterCall();
    if (!hid_.attributesOrLog(body)) return kFail;
    if (hid_.hasValue(usage, HID_REPORT_OUTPUT)) return hid_.setOutputValue(kVendorPage, usage, on ? 1 : 2);
    return zt();
}

// The lambda captures by reference, which holds because flagGet calls it before returning and does
// not keep it. The same goes for the other flag methods.
int BaseHostCommand2::getAnswerIgnoreVoiceCommand(bool* enabled) {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::getAnswerIgnoreVoiceCommand");
    return DM_xcptnet([&] {
        return flagGet(kAnswerIgnoreGet, kUsageAnswerIgnoreVoiceCommand, enabled,
                       [&] { return forwardTarget().getAnswerIgnoreVoiceCommandX(enabled, ZTTarget{}); });
    });
}

int BaseHostCommand2::setAnswerIgnoreVoiceCommand(bool enabled) {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::setAnswerIgnoreVoiceCommand");
    return DM_xcptnet([&] {
        return flagSet(kAnswerIgnoreSet, kUsageAnswerIgnoreVoiceCommand, enabled,
                       [&] { return forwardTarget().setAnswerIgnoreVoiceCommandX(enabled, ZTTarget{}); });
    });
}

int BaseHostCommand2::getSCOTone(bool* enabled) {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::getSCOTone");
    return DM_xcptnet([&] {
        return flagGet(kSCOToneGet, kUsageSCOTone, enabled, [&] { return forwardTarget().getSCOTone(enabled); });
    });
}

int BaseHostCommand2::setSCOTone(bool enabled) {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::setSCOTone");
    return DM_xcptnet([&] {
        return flagSet(kSCOToneSet, kUsageSCOTone, enabled, [&] { return forwardTarget().setSCOTone(enabled); });
    });
}

// The two routes encode off differently: flagSet sends 2 to the usage, while the ZT accessor takes
// 0.
int BaseHostCommand2::setOLIFeature(bool enabled) {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::setOLIFeature");
    return DM_xcptnet([&] {
        return flagSet(kOLISet, kUsageOLIEnable, enabled,
                       [&] { return forwardTarget().setOLIEnableX(enabled ? 1 : 0, ZTTarget{}); });
    });
}

int BaseHostCommand2::getOLIFeature(bool* enabled) {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::getOLIFeature");
    return DM_xcptnet([&] {
        // Cleared before flagGet runs, so that missing attributes leave false and not an old
        // value. The pointer needs its own test here, because flagGet's null check comes later.
        if (enabled) *enabled = false;
        return flagGet(kOLIGet, kUsageOLIEnable, enabled,
                       [&] { return forwardTarget().getOLIEnableX(enabled, ZTTarget{}); });
    });
}

// Follows getOLIFeature: *mode is false unless a read delivers something else, and a null pointer
// is reported by flagGet.
int BaseHostCommand2::getDECTMode(bool* mode) {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::getDECTMode");
    return DM_xcptnet([&] {
        if (mode) *mode = false;
        return flagGet(kDECTModeGet, kUsageDECTMode, mode, [&] { return forwardTarget().getDECTMode(mode); });
    });
}

// ---- Link quality ----

int BaseHostCommand2::getLinkQualityEnable(int part, bool* enabled) {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::getLinkQualityEnable");
    return DM_xcptnet([&] {
        if (!hid_.attributes()) return kFail;
        // The part is checked even for the vendor usage, which does not tell the parts apart: with
        // the usage declared, parts 1 and 2 read the same flag. Only the ZT accessors are
        // separate.
        if (!knownPart(part)) return kNotSupported;
        if (!enabled) return kIllegal;
        if (hid_.hasButton(kUsageLinkQualityEnable, HID_REPORT_FEATURE))
            return hid_.getFeatureFlag(kVendorPage, kUsageLinkQualityEnable, enabled);
        return part == 1 ? forwardTarget().getFixedPartLinkQualityEnableX(enabled, ZTTarget{})
                         : forwardTarget().getPortablePartLinkQualityEnableX(enabled, ZTTarget{});
    });
}

int BaseHostCommand2::setLinkQualityEnable(int part, bool enabled) {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::setLinkQualityEnable");
    return DM_xcptnet([&] {
        if (!hid_.attributes()) return kFail;
        if (!knownPart(part)) return kNotSupported;
        // As in the get, one usage serves both parts, so a write for part 1 also sets what part 2
        // reads through it. The values are 1 for on and 2 for off.
        if (hid_.hasValue(kUsageLinkQualityEnable, HID_REPORT_OUTPUT))
            return hid_.setOutputValue(kVendorPage, kUsageLinkQualityEnable, enabled ? 1 : 2);
        return part == 1 ? forwardTarget().setFixedPartLinkQualityEnableX(enabled, ZTTarget{})
                         : forwardTarget().setPortablePartLinkQualityEnableX(enabled, ZTTarget{});
    });
}

// Here the part is checked after the vendor usage, not before it as in getLinkQualityEnable. A
// device that declares the usage answers for any part, 5 included; on the ZT path 5 is not
// supported.
int BaseHostCommand2::getLinkQualityPeriod(int part, uint16_t* period) {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::getLinkQualityPeriod");
    return DM_xcptnet([&] {
        if (!hid_.attributes()) return kFail;
        if (!period) return kIllegal;
        if (hid_.hasValue(kUsageLinkQualityPeriod, HID_REPORT_FEATURE)) {
            int value = 0;
            if (int status = hid_.getFeatureValue(kVendorPage, kUsageLinkQualityPeriod, &value)) return status;
            *period = static_cast<uint16_t>(value);
            return 0;
        }
        if (!knownPart(part)) return kNotSupported;
        return part == 1 ? forwardTarget().getFixedPartLinkQualityPeriodX(period, ZTTarget{})
                         : forwardTarget().getPortablePartLinkQualityPeriodX(period, ZTTarget{});
    });
}

// Goes to the ZT object without looking at the HID attributes or a usage, so a known part is the
// one condition tested here.
int BaseHostCommand2::setLinkQualityPeriod(int part, uint16_t period) {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::setLinkQualityPeriod");
    return DM_xcptnet([&] {
        if (!knownPart(part)) return kNotSupported;
        return part == 1 ? forwardTarget().setFixedPartLinkQualityPeriodX(period, ZTTarget{})
                         : forwardTarget().setPortablePartLinkQualityPeriodX(period, ZTTarget{});
    });
}

// ---- Orientation, defaults, battery, call state, model id ----

int BaseHostCommand2::getVolumeControlOrientation(int* orientation) {
    // The result is 4 when the device's flag is set and 3 when it is clear; 0 is the preset that
    // stays when the vendor route stops early.
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::getVolumeControlOrientation");
    return DM_xcptnet([&] {
        if (!orientation) return kIllegal;
        *orientation = 0;
        if (!hid_.attributes()) return kNotSupported;
        if (!hid_.hasButton(kUsageVolumeControlOrientation, HID_REPORT_FEATURE))
            return forwardTarget().getVolumeControlOrientation(orientation);
        int type = 0;
        // The headset type matters on the vendor route alone; the ZT route has already returned.
        // The type is tested before the flag, because the flag is taken as meaningful for the
        // listed types only.
        if (int status = getHeadsetType(&type)) return status;
        if (!orientationReported(type)) return kNotSupported;
        bool on = false;
        if (int status = hid_.getFeatureFlag(kVendorPage, kUsageVolumeControlOrientation, &on)) return status;
        *orientation = on ? 4 : 3;
        return 0;
    });
}

int BaseHostCommand2::setVolumeControlOrientation(int orientation) {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::setVolumeControlOrientation");
    return DM_xcptnet([&] {
        if (!hid_.attributes()) return kNotSupported;
        // The ZT object gets the orientation unchecked. The vendor route accepts just the two
        // values that the get produces, sending 4 as 1 and 3 as 2, and refuses the rest.
        if (!hid_.hasValue(kUsageVolumeControlOrientation, HID_REPORT_OUTPUT))
            return forwardTarget().setVolumeControlOrientation(orientation);
        if (orientation == 4) return hid_.setOutputValue(kVendorPage, kUsageVolumeControlOrientation, 1);
        if (orientation == 3) return hid_.setOutputValue(kVendorPage, kUsageVolumeControlOrientation, 2);
        return kNotSupported;
    });
}

int BaseHostCommand2::restoreDefaultSettings() {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::restoreDefaultSettings");
    return DM_xcptnet([&] {
        // Without attributes the call stops here and the ZT object is not asked. Once the button
        // is declared, its status is final, so a failed press is not followed by a ZT restore.
        if (!hid_.attributesOrLog(kRestoreDefaults)) return kFail;
        // Pressed and left set, as the devices expect.
        if (hid_.hasButton(kUsageRestoreDefaultSettings, HID_REPORT_OUTPUT))
            return hid_.setOutputUsage(kVendorPage, kUsageRestoreDefaultSettings, 1);
        return forwardTarget().restoreDefaultSettings();
    });
}

// *level is zeroed before the device is touched, so 0 is what a caller finds after a failed vendor
// read; the status tells that apart from a real level 0.
int BaseHostCommand2::getBatteryLevel(int* level) {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::getBatteryLevel");
    return DM_xcptnet([&] {
        if (!level) return kIllegal;
        *level = 0;
        if (!hid_.attributesOrLog(kBatteryLevelGet)) return kFail;
        if (!hid_.hasValue(kUsageBatteryLevel, HID_REPORT_FEATURE)) return forwardTarget().getBatteryLevel(level);
        int value = 0;
        // Levels 0 to 4 pass through and anything else becomes 5. The unsigned comparison covers
        // negative values too: both 9 and -1 give 5. A level from the ZT object is not adjusted
        // this way.
        if (int status = hid_.getFeatureValue(kVendorPage, kUsageBatteryLevel, &value)) return status;
        *level = static_cast<unsigned>(value) <= 4 ? value : 5;
        return 0;
    });
}

// This setting has no ZT route: a device without the usage gets not supported. The device's number
// is handed on unchanged, and 0 stays in *state when the read fails.
int BaseHostCommand2::getMobileCallState(int* state) {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::getMobileCallState");
    return DM_xcptnet([&] {
        if (!state) return kIllegal;
        *state = 0;
        if (!hid_.attributesOrLog(kMobileCallStateGet)) return kFail;
        if (!hid_.hasValue(kUsageMobileCallState, HID_REPORT_FEATURE)) return kNotSupported;
        int value = 0;
        if (int status = hid_.getFeatureValue(kVendorPage, kUsageMobileCallState, &value)) return status;
        *state = value;
        return 0;
    });
}

// Kind 2 asks for the headset's product id straight away and so works without HID attributes. Any
// other kind tries the model-id usage and falls back to that same product id when the device does
// not declare it.
int BaseHostCommand2::getModelID(int kind, int* modelId) {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::getModelID");
    return DM_xcptnet([&] {
        if (!modelId) return kIllegal;
        *modelId = 0;
        // Reads into a local of the accessor's unsigned type and copies it on success, so after a
        // failure *modelId is still the 0 set above.
        auto headsetProductId = [&] {
            uint32_t id = 0;
            int status = forwardTarget().getHeadsetProductIdX(&id, ZTTarget{});
            if (status == 0) *modelId = static_cast<int>(id);
            return status;
        };
        if (kind == 2) return headsetProductId();
        if (!hid_.attributesOrLog(kModelIDGet)) return kNotSupported;
        if (!hid_.hasValue(kUsageModelID, HID_REPORT_FEATURE)) return headsetProductId();
        int value = 0;
        // A failed read of the declared usage is returned as it is; the product id is not tried in
        // its place.
        if (int status = hid_.getFeatureValue(kVendorPage, kUsageModelID, &value)) return status;
        *modelId = value;
        return 0;
    });
}
