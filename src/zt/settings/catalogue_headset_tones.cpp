// Headset tones and mute behaviour, the DSP tuning command and the base
// commands without reply data (restore defaults, clear the device list, the
// single remote lock).
#include <algorithm>

#include "frame/log.h"
#include "zt/session/device_settings.h"
#include "zt/wire/packet.h"
#include "zt/settings/accessor_frame.h"
#include "zt/settings/accessor_shapes.h"

using namespace zt::settings;

namespace {

// Most accessors here hand one row of this table to get, set, setFields or command and return the
// status. Two bodies are written out inside runBody: getMuteAlertX, which checks and stores its
// two values one after the other, and setDspTuningCommand, which builds its own packet and fills a
// caller's reply buffer. The X methods take a target and the short forms at the end call them with
// a null one. The accessors with neither form have no target parameter at all.
constexpr Setting kHeadsetConnected{.id = 0x0E09, .kind = Kind::Bool, .baseOnly = true};
constexpr Setting kHTopSelector = rangeRow(0x0401, 1, true);
// Only 1 and 2 are tones; anything else is a failed read.
constexpr Setting kVolumeTone{.id = 0x0403, .read = oneOf({1, 2})};
constexpr Setting kMuteToneType = rangeRow(0x0405, 2, true);
// Written under one identifier, read under another.
constexpr Setting kAutoMuteCall{.id = 0x021A, .writeId = 0x0218, .kind = Kind::Bool};
// Only the request is laid out, for setFields. The reply is taken apart by hand in getMuteAlertX,
// so a change to these fields needs a matching change there.
constexpr Setting kMuteAlert{.id = 0x040A, .request = {Field{Kind::U8}, Field{Kind::U8}}};
constexpr Setting kMuteTone = rangeRow(0x040B, 2);
constexpr Setting kVoiceSilenceDetection = rangeRow(0x0815, 2, true);
// setDspTuningCommand takes the identifier from this row but builds the packet by hand, so the
// kind does not choose the encoding there.
constexpr Setting kDspTuning{.id = 0x0301, .kind = Kind::Bytes, .baseOnly = true};
// Kind::None goes with command, which is given no value. Neither this row nor the next sets
// baseOnly, and both are sent with the caller's target.
constexpr Setting kRestoreDefaults{.id = 0x0F13, .kind = Kind::None};
constexpr Setting kClearDeviceList{.id = 0x1241, .kind = Kind::None};
constexpr Setting kSingleRemoteLock{.id = 0x0A4C, .kind = Kind::Bool};

// Each mute-alert value is checked as it is read: a bad second value leaves
// the first one written.
constexpr int64_t kMuteAlertMax = 2;

}  // namespace

int ZTDeviceSettings::getHeadsetConnectedState(bool* connected) {
    DM_TRACE("ZTDeviceSettings::getHeadsetConnectedState");
    return get(*this, kHeadsetConnected, connected);
}
int ZTDeviceSettings::getHTopSelector(int* selector) {
    DM_TRACE("ZTDeviceSettings::getHTopSelector");
    return get(*this, kHTopSelector, selector);
}
int ZTDeviceSettings::setHTopSelector(int selector) {
    DM_TRACE("ZTDeviceSettings::setHTopSelector");
    return set(*this, kHTopSelector, selector);
}
int ZTDeviceSettings::getVolumeToneX(int* tone, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getVolumeToneX");
    return get(*this, kVolumeTone, tone, target);
}
int ZTDeviceSettings::setVolumeToneX(int tone, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setVolumeToneX");
    return set(*this, kVolumeTone, tone, target);
}
int ZTDeviceSettings::getMuteToneType(int* type) {
    DM_TRACE("ZTDeviceSettings::getMuteToneType");
    return get(*this, kMuteToneType, type);
}
int ZTDeviceSettings::setMuteToneType(int type) {
    DM_TRACE("ZTDeviceSettings::setMuteToneType");
    return set(*this, kMuteToneType, type);
}
// Goes out as 0x0218, the row's writeId, while getAutoMuteCallX asks for 0x021A. Both numbers are
// needed when following this setting in a trace of the traffic.
int ZTDeviceSettings::setAutoMuteCallX(bool enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setAutoMuteCallX");
    return set(*this, kAutoMuteCall, enabled, target);
}
int ZTDeviceSettings::getAutoMuteCallX(bool* enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getAutoMuteCallX");
    return get(*this, kAutoMuteCall, enabled, target);
}
// The two values travel as U8 fields in the order given, which is the order in which getMuteAlertX
// reads them back.
int ZTDeviceSettings::setMuteAlertX(int first, int second, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setMuteAlertX");
    return setFields(*this, kMuteAlert, target, {first, second});
}
int ZTDeviceSettings::getMuteAlertX(int* first, int* second, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getMuteAlertX");
    return runBody(kMuteAlert, [&]() -> int {
        // Both pointers are tested before the exchange, so a missing one costs no request and
        // leaves the other variable untouched.
        if (!first || !second) return DM_RESULT_ILLEGAL_ARGUMENT;
        ZTPacket packet;
        if (int status = exchangeGet(*this, kMuteAlert, target, packet)) return status;
        const auto one = readValue(packet, 1, Kind::U8);
        // An unreadable value and one above 2 end the same way, before anything is written. There
        // is no lower test because a U8 cannot be negative.
        if (!one || *one > kMuteAlertMax) return DM_RESULT_FAIL;
        *first = static_cast<int>(*one);
        const auto two = readValue(packet, 2, Kind::U8);
        // With a reply of 1 and 3, *first is already 1 when the 3 is refused: the caller gets
        // DM_RESULT_FAIL and *second keeps its old value. Callers should use the pair only on
        // success.
        if (!two || *two > kMuteAlertMax) return DM_RESULT_FAIL;
        *second = static_cast<int>(*two);
        return DM_RESULT_SUCCESS;
    });
}
int ZTDeviceSettings::getMuteToneX(int* tone, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getMuteToneX");
    return get(*this, kMuteTone, tone, target);
}
int ZTDeviceSettings::setMuteToneX(int tone, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setMuteToneX");
    return set(*this, kMuteTone, tone, target);
}
int ZTDeviceSettings::getVoiceSilenceDetectionMode(int* mode) {
    DM_TRACE("ZTDeviceSettings::getVoiceSilenceDetectionMode");
    return get(*this, kVoiceSilenceDetection, mode);
}

// Sends the payload as a command and copies the byte list of the answer into reply. On entry
// *replyLength is the room in reply, on success it is the number of bytes written.
int ZTDeviceSettings::setDspTuningCommand(const uint8_t* payload, uint32_t length, uint8_t* reply,
                                          uint32_t* replyLength, uint32_t timeoutMs) {
    DM_TRACE("ZTDeviceSettings::setDspTuningCommand");
    // The size test below adds in std::size_t rather than uint32_t. In 32 bits a length of
    // 0xFFFFFFFF plus 2 would wrap to 1 and seem to fit; with a 64-bit size_t it stays large and
    // is refused.
    return runBody(kDspTuning, [&]() -> int {
        // The argument refusal is 1 here, also for a payload one request cannot carry.
        if (!payload || length == 0 || !fitsOneRequest(2 + std::size_t{length})) return DM_RESULT_FAIL;
        ZTPacket packet(nullptr);
        packet.setType(ZT_MSG_PERFORM_COMMAND);
        // The identifier has to go in before the payload, since elements are told apart by
        // position.
        packet.addElement(ZTElement<uint16_t>::create(kDspTuning.id));
        packet.addElement(ZTElement<std::vector<uint8_t>>::create(std::vector<uint8_t>(payload, payload + length)));
        // One packet serves both ways: it holds the request going in, and the answer is read from
        // it afterwards. A non-zero status is returned as it is.
        if (int status = TuningRequest(packet, timeoutMs)) return status;
        const auto bytes = readBytes(packet, 1);
        if (!bytes) return DM_RESULT_FAIL;
        // The reply buffer is looked at only after the command has gone out, so this status does
        // not mean that nothing happened, and a retry sends the command again. An answer of 20
        // bytes with *replyLength at 16 is dropped whole, and the 16 stays: the needed size is not
        // reported. A null reply or replyLength gives the same status.
        if (!reply || !replyLength || bytes->size() > *replyLength) return DM_RESULT_BUFFER_TOO_SMALL;
        // An empty list copies nothing and still succeeds, with *replyLength set to 0.
        std::copy(bytes->begin(), bytes->end(), reply);
        *replyLength = static_cast<uint32_t>(bytes->size());
        return DM_RESULT_SUCCESS;
    });
}

int ZTDeviceSettings::restoreDefaultSettingsX(ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::restoreDefaultSettingsX");
    return command(*this, kRestoreDefaults, target);
}
int ZTDeviceSettings::clearDeviceListX(ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::clearDeviceListX");
    return command(*this, kClearDeviceList, target);
}
int ZTDeviceSettings::setSingleRemoteLockX(const bool& lock, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setSingleRemoteLockX");
    // Inside the net like every other accessor: a throw on the way gives 1, not the host a crash.
    return set(*this, kSingleRemoteLock, lock, target);
}

// Short forms for the base itself.
int ZTDeviceSettings::getVolumeTone(int* tone) { return getVolumeToneX(tone, nullptr); }
int ZTDeviceSettings::setVolumeTone(int tone) { return setVolumeToneX(tone, nullptr); }
int ZTDeviceSettings::setAutoMuteCall(bool enabled) { return setAutoMuteCallX(enabled, nullptr); }
int ZTDeviceSettings::getAutoMuteCall(bool* enabled) { return getAutoMuteCallX(enabled, nullptr); }
int ZTDeviceSettings::setMuteAlert(int first, int second) { return setMuteAlertX(first, second, nullptr); }
int ZTDeviceSettings::getMuteAlert(int* first, int* second) { return getMuteAlertX(first, second, nullptr); }
int ZTDeviceSettings::getMuteTone(int* tone) { return getMuteToneX(tone, nullptr); }
int ZTDeviceSettings::setMuteTone(int tone) { return setMuteToneX(tone, nullptr); }
int ZTDeviceSettings::restoreDefaultSettings() { return restoreDefaultSettingsX(nullptr); }
int ZTDeviceSettings::clearDeviceList() { return clearDeviceListX(nullptr); }
int ZTDeviceSettings::setSingleRemoteLock(const bool& lock) { return setSingleRemoteLockX(lock, nullptr); }
