// Ring, ring volume, bandwidth and tone control of the PSTN, VOIP and mobile
// lines. Each line has its own identifier per setting; older bases keep every
// line's value in one shared list, addressed by the line byte.
#include "frame/log.h"
#include "zt/session/device_settings.h"
#include "zt/settings/accessor_frame.h"

using namespace zt::settings;

namespace {

// Ring, ring volume and bandwidth rows each carry their own identifier, their line and a legacyId
// that the three lines share. Ring and ring volume go straight to getWithLegacy and setWithLegacy.
// Bandwidth first asks whether the line exists; its reads then choose the identifier in
// getBandwidth, and its writes end in setWithLegacy. Tone control has no legacy identifier and
// uses plain get and set. The X methods take a target, and the short forms at the end pass a null
// one.
constexpr uint16_t kLegacyRing = 0x0F02;
constexpr uint16_t kLegacyBandwidth = 0x0F04;
constexpr uint16_t kLegacyRingVolume = 0x0F06;
// Not a legacy identifier like the three above: the tone control rows use it as their own id, and
// both lines share it.
constexpr uint16_t kToneControl = 0x0F1A;

// The line matters once the legacy identifier is used: 0x0F16 stands for the VOIP ring alone,
// while 0x0F02 is the same in all three ring rows and only the line tells them apart.
constexpr Setting kVoipRing{.id = 0x0F16, .line = Line::Voip, .read = upTo(3), .legacyId = kLegacyRing};
constexpr Setting kPstnRing{.id = 0x0F17, .line = Line::Pstn, .read = upTo(3), .legacyId = kLegacyRing};
constexpr Setting kMobileRing{.id = 0x0F15, .line = Line::Mobile, .read = upTo(3), .legacyId = kLegacyRing};

constexpr Setting kVoipRingVolume{.id = 0x0F1F, .line = Line::Voip, .read = upTo(2), .legacyId = kLegacyRingVolume};
constexpr Setting kPstnRingVolume{.id = 0x0F21, .line = Line::Pstn, .read = upTo(2), .legacyId = kLegacyRingVolume};
constexpr Setting kMobileRingVolume{
    .id = 0x0F1D, .line = Line::Mobile, .read = upTo(2), .legacyId = kLegacyRingVolume};

// Bandwidth 0 is reported as not supported.
constexpr Setting kVoipBandwidth{.id = 0x0F19, .line = Line::Voip, .read = upTo(2), .legacyId = kLegacyBandwidth};
constexpr Setting kPstnBandwidth{.id = 0x0F1B, .line = Line::Pstn, .read = upTo(2), .legacyId = kLegacyBandwidth};
constexpr Setting kMobileBandwidth{
    .id = 0x0F18, .line = Line::Mobile, .read = upTo(2), .legacyId = kLegacyBandwidth};

// Both tone control rows have the same id, so the kind is LineByte from the start and the line
// picks the value. With a plain U8 kind the two rows would be indistinguishable.
constexpr Setting kVoipToneControl{
    .id = kToneControl, .kind = Kind::LineByte, .line = Line::Voip, .read = upTo(6), .baseOnly = true};
constexpr Setting kPstnToneControl{
    .id = kToneControl, .kind = Kind::LineByte, .line = Line::Pstn, .read = upTo(6), .baseOnly = true};

using LineQuery = int (ZTDeviceSettings::*)(bool*, ZTTarget);

// Whether the line is known to be absent: only a query that succeeded says so.
bool lineAbsent(ZTDeviceSettings& zt, LineQuery query, const ZTTarget& target, int& queryResult) {
    // Starting at false looks like an absent line, so the status test in the return is what keeps
    // a failed query from counting as one. The status also goes out through queryResult, because
    // false alone covers both a present line and an unknown one.
    bool present = false;
    queryResult = (zt.*query)(&present, target);
    return queryResult == DM_RESULT_SUCCESS && !present;
}

// A bandwidth of 0, an unlisted setting and a failed exchange all end as 5
// with 0 written; only a failed read or a value above the rule is 1.
int getBandwidth(ZTDeviceSettings& zt, const Setting& row, LineQuery query, int* out, const ZTTarget& target) {
    return runBody(row, [&]() -> int {
        // Tested first, since the body writes through out near its end without asking again.
        if (!out) return DM_RESULT_ILLEGAL_ARGUMENT;
        int queryResult = 0;
        // An absent line returns here with *out untouched, unlike the later
        // DM_RESULT_NOT_SUPPORTED, which comes with 0 written. A failed query does not stop the
        // read: queryResult is not looked at, and the steps below decide.
        if (lineAbsent(zt, query, target, queryResult)) return DM_RESULT_NOT_SUPPORTED;
        // This value and the result below are the answer when neither identifier is listed: the
        // block is skipped, 0 is written and DM_RESULT_NOT_SUPPORTED returned.
        int64_t value = 0;
        int result = DM_RESULT_NOT_SUPPORTED;
        // The line's own identifier wins, and the legacy one is tried only when it is not listed.
        // For VOIP, 0x0F19 is read as a single U8; a base listing only 0x0F04 is asked for that,
        // and the value is read as LineByte with Line::Voip. The flag is kept because the request
        // and the decoding must agree on the choice.
        const bool current = zt.isSettingSupportedAt(target, row.id);
        if (current || zt.isSettingSupportedAt(target, row.legacyId)) {
            ZTPacket packet(target ? target->address : nullptr);
            packet.setType(ZT_MSG_GET_SETTING);
            packet.addElement(ZTElement<uint16_t>::create(current ? row.id : row.legacyId));
            result = zt.ResponseX(packet, target);
            // A failed exchange does not return here. It leaves value at 0, so it ends as
            // DM_RESULT_NOT_SUPPORTED below and its own status does not reach the caller.
            if (result == DM_RESULT_SUCCESS) {
                const auto read = readValue(packet, 1, current ? Kind::U8 : Kind::LineByte, row.line);
                // The exchange worked but the value could not be read, which is a failure and not
                // a missing setting; *out is not written.
                if (!read) return DM_RESULT_FAIL;
                value = *read;
            }
        }
        int status = DM_RESULT_SUCCESS;
        // A reply of 3 breaks the upTo(2) rule and returns here, so the caller's variable keeps
        // its old value.
        if (!row.read.apply(value, true, status)) return status;
        *out = static_cast<int>(value);
        // A reply of 2 gives *out 2 and DM_RESULT_SUCCESS. A 0 gives DM_RESULT_NOT_SUPPORTED
        // however it came about, even after a successful exchange.
        return *out == 0 ? DM_RESULT_NOT_SUPPORTED : result;
    });
}

using BandwidthGetter = int (ZTDeviceSettings::*)(int*, ZTTarget);

// Writes only when the line is not known to be absent. When the line query succeeds and finds the
// line, the getter is not called and the value goes straight to setWithLegacy; when the query
// fails, one extra read comes first.
int setBandwidth(ZTDeviceSettings& zt, const Setting& row, LineQuery query, BandwidthGetter getter, int value,
                 const ZTTarget& target) {
    int queryResult = 0;
    if (lineAbsent(zt, query, target, queryResult)) return DM_RESULT_NOT_SUPPORTED;
    if (queryResult != DM_RESULT_SUCCESS) {
        // The line is unknown: the getter decides whether the setting is there.
        int scratch = 0;
        // Only DM_RESULT_NOT_SUPPORTED stops the write; any other outcome, a failed read included,
        // goes on. The getter gives that status for a bandwidth of 0 and for a failed exchange
        // too, so with an unknown line these also end the call. The value read is thrown away.
        if ((zt.*getter)(&scratch, target) == DM_RESULT_NOT_SUPPORTED) return DM_RESULT_NOT_SUPPORTED;
    }
    return setWithLegacy(zt, row, value, target);
}

}  // namespace

// The ring and ring volume methods make no line query of their own, unlike bandwidth, so an absent
// line is not singled out here.
int ZTDeviceSettings::getVOIPRingX(int* value, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getVOIPRingX");
    return getWithLegacy(*this, kVoipRing, value, target);
}
int ZTDeviceSettings::setVOIPRingX(int value, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setVOIPRingX");
    return setWithLegacy(*this, kVoipRing, value, target);
}
int ZTDeviceSettings::getPSTNRingX(int* value, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getPSTNRingX");
    return getWithLegacy(*this, kPstnRing, value, target);
}
int ZTDeviceSettings::setPSTNRingX(int value, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setPSTNRingX");
    return setWithLegacy(*this, kPstnRing, value, target);
}
int ZTDeviceSettings::getMobileRingX(int* value, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getMobileRingX");
    return getWithLegacy(*this, kMobileRing, value, target);
}
int ZTDeviceSettings::setMobileRingX(int value, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setMobileRingX");
    return setWithLegacy(*this, kMobileRing, value, target);
}

// Takes the same path as the ring; the row brings its own identifiers and a read limit of 2
// instead of 3.
int ZTDeviceSettings::getVOIPRingVolumeX(int* value, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getVOIPRingVolumeX");
    return getWithLegacy(*this, kVoipRingVolume, value, target);
}
int ZTDeviceSettings::setVOIPRingVolumeX(int value, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setVOIPRingVolumeX");
    return setWithLegacy(*this, kVoipRingVolume, value, target);
}
int ZTDeviceSettings::getPSTNRingVolumeX(int* value, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getPSTNRingVolumeX");
    return getWithLegacy(*this, kPstnRingVolume, value, target);
}
int ZTDeviceSettings::setPSTNRingVolumeX(int value, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setPSTNRingVolumeX");
    return setWithLegacy(*this, kPstnRingVolume, value, target);
}
int ZTDeviceSettings::getMobileRingVolumeX(int* value, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getMobileRingVolumeX");
    return getWithLegacy(*this, kMobileRingVolume, value, target);
}
int ZTDeviceSettings::setMobileRingVolumeX(int value, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setMobileRingVolumeX");
    return setWithLegacy(*this, kMobileRingVolume, value, target);
}

// The row and the query must name the same line. All three queries have the same type, so the
// compiler accepts a mixed pair, and the wrong line would then decide whether this one is there.
int ZTDeviceSettings::getVOIPBandwidthX(int* value, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getVOIPBandwidthX");
    return getBandwidth(*this, kVoipBandwidth, &ZTDeviceSettings::isVOIPSupportedX, value, target);
}
// Here three things have to agree on the line: the row, the query and the getter that stands in
// when the query fails.
int ZTDeviceSettings::setVOIPBandwidthX(int value, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setVOIPBandwidthX");
    return setBandwidth(*this, kVoipBandwidth, &ZTDeviceSettings::isVOIPSupportedX,
                        &ZTDeviceSettings::getVOIPBandwidthX, value, target);
}
int ZTDeviceSettings::getPSTNBandwidthX(int* value, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getPSTNBandwidthX");
    return getBandwidth(*this, kPstnBandwidth, &ZTDeviceSettings::isPSTNSupportedX, value, target);
}
int ZTDeviceSettings::setPSTNBandwidthX(int value, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setPSTNBandwidthX");
    return setBandwidth(*this, kPstnBandwidth, &ZTDeviceSettings::isPSTNSupportedX,
                        &ZTDeviceSettings::getPSTNBandwidthX, value, target);
}
int ZTDeviceSettings::getMobileBandwidthX(int* value, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getMobileBandwidthX");
    return getBandwidth(*this, kMobileBandwidth, &ZTDeviceSettings::isMobileSupportedX, value, target);
}
int ZTDeviceSettings::setMobileBandwidthX(int value, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setMobileBandwidthX");
    return setBandwidth(*this, kMobileBandwidth, &ZTDeviceSettings::isMobileSupportedX,
                        &ZTDeviceSettings::getMobileBandwidthX, value, target);
}

// There is no target parameter, in keeping with baseOnly in the row, and no line query is made.
int ZTDeviceSettings::getVOIPToneControl(int* value) {
    DM_TRACE("ZTDeviceSettings::getVOIPToneControl");
    return get(*this, kVoipToneControl, value);
}
int ZTDeviceSettings::setVOIPToneControl(int value) {
    DM_TRACE("ZTDeviceSettings::setVOIPToneControl");
    return set(*this, kVoipToneControl, value);
}
// Asks for the same 0x0F1A as the VOIP getter; only the line in the row makes it the PSTN value.
int ZTDeviceSettings::getPSTNToneControl(int* value) {
    DM_TRACE("ZTDeviceSettings::getPSTNToneControl");
    return get(*this, kPstnToneControl, value);
}
int ZTDeviceSettings::setPSTNToneControl(int value) {
    DM_TRACE("ZTDeviceSettings::setPSTNToneControl");
    return set(*this, kPstnToneControl, value);
}

// Short forms for the base itself.
int ZTDeviceSettings::getVOIPRing(int* value) { return getVOIPRingX(value, nullptr); }
int ZTDeviceSettings::setVOIPRing(int value) { return setVOIPRingX(value, nullptr); }
int ZTDeviceSettings::getPSTNRing(int* value) { return getPSTNRingX(value, nullptr); }
int ZTDeviceSettings::setPSTNRing(int value) { return setPSTNRingX(value, nullptr); }
int ZTDeviceSettings::getMobileRing(int* value) { return getMobileRingX(value, nullptr); }
int ZTDeviceSettings::setMobileRing(int value) { return setMobileRingX(value, nullptr); }
int ZTDeviceSettings::getVOIPRingVolume(int* value) { return getVOIPRingVolumeX(value, nullptr); }
int ZTDeviceSettings::setVOIPRingVolume(int value) { return setVOIPRingVolumeX(value, nullptr); }
int ZTDeviceSettings::getPSTNRingVolume(int* value) { return getPSTNRingVolumeX(value, nullptr); }
int ZTDeviceSettings::setPSTNRingVolume(int value) { return setPSTNRingVolumeX(value, nullptr); }
int ZTDeviceSettings::getMobileRingVolume(int* value) { return getMobileRingVolumeX(value, nullptr); }
int ZTDeviceSettings::setMobileRingVolume(int value) { return setMobileRingVolumeX(value, nullptr); }
// Going through the X method keeps the line query in the short form too, made with the same null
// target.
int ZTDeviceSettings::getVOIPBandwidth(int* value) { return getVOIPBandwidthX(value, nullptr); }
int ZTDeviceSettings::setVOIPBandwidth(int value) { return setVOIPBandwidthX(value, nullptr); }
int ZTDeviceSettings::getPSTNBandwidth(int* value) { return getPSTNBandwidthX(value, nullptr); }
int ZTDeviceSettings::setPSTNBandwidth(int value) { return setPSTNBandwidthX(value, nullptr); }
int ZTDeviceSettings::getMobileBandwidth(int* value) { return getMobileBandwidthX(value, nullptr); }
int ZTDeviceSettings::setMobileBandwidth(int value) { return setMobileBandwidthX(value, nullptr); }
