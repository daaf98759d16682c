// Call control (answer, end, redial, make call) and the call, line and audio
// state of a base or of a device behind it.
#include <algorithm>

#include "frame/log.h"
#include "frame/text.h"
#include "zt/session/device_settings.h"
#include "zt/settings/accessor_frame.h"

using namespace zt::settings;

namespace {

// Sends call commands and reads call, line and audio state by pairing a constexpr row with a
// shared helper that fits its payload: command for rows without a value, setText for the number to
// call, and get, set, getFields or getList for the rest. The line queries go through offersLine
// instead, which fetches the device's list of lines on each call and searches it for the row's
// line code. X methods accept a target, and passing nullptr addresses the base.
constexpr Setting kCallAnswer{.id = 0x0E04, .kind = Kind::None};
constexpr Setting kCallEnd{.id = 0x0E06, .kind = Kind::None};
constexpr Setting kRedial{.id = 0x0E0E, .kind = Kind::None};
constexpr Setting kMakeCall{.id = 0x0E0C, .kind = Kind::Text};
constexpr Setting kCallStatus{.id = 0x0E02, .baseOnly = true};
constexpr Setting kAudioTransmitGain{.id = 0x0E08, .kind = Kind::U16};
// The four u8 reply fields match, in order and type, the four output pointers of getAudioStatus.
// Adding or removing a field means changing that signature and its call too.
constexpr Setting kAudioStatus{
    .id = 0x0E1E, .baseOnly = true, .reply = {Field{Kind::U8}, Field{Kind::U8}, Field{Kind::U8}, Field{Kind::U8}}};
constexpr Setting kLedStatus{.id = 0x0E20, .kind = Kind::U16s, .baseOnly = true};

// The line interfaces a device offers, one code per line.
constexpr uint16_t kLines = 0x0F00;
// The three line rows send the same id and differ only in line, whose enum value is the byte
// searched for in the reply.
constexpr Setting kVoipLine{.id = kLines, .kind = Kind::Bytes, .line = Line::Voip};
constexpr Setting kPstnLine{.id = kLines, .kind = Kind::Bytes, .line = Line::Pstn};
constexpr Setting kMobileLine{.id = kLines, .kind = Kind::Bytes, .line = Line::Mobile};

// Longest host text scanned for its terminator; the string element's count has 16 bits.
constexpr size_t kMaxNumberUnits = 0xFFFF;

// Whether the device's list of lines holds the row's line.
int offersLine(ZTDeviceSettings& zt, const Setting& row, bool* out, const ZTTarget& target) {
    return runBody(row, [&]() -> int {
        // Checked before the exchange, so a null output costs no traffic to the device.
        if (!out) return DM_RESULT_ILLEGAL_ARGUMENT;
        ZTPacket packet;
        // A non-zero status is passed on as it is and out stays untouched, so a false result comes
        // from a list that was really received.
        if (int status = exchangeGet(zt, row, target, packet)) return status;
        // The list is read at index 1 of the reply. An unreadable list is a failure, whereas one
        // that was read but lacks the code, even an empty one, gives false with success.
        const auto lines = readBytes(packet, 1);
        if (!lines) return DM_RESULT_FAIL;
        *out = std::find(lines->begin(), lines->end(), static_cast<uint8_t>(row.line)) != lines->end();
        return DM_RESULT_SUCCESS;
    });
}

}  // namespace

int ZTDeviceSettings::callAnswerX(ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::callAnswerX");
    return command(*this, kCallAnswer, target);
}
int ZTDeviceSettings::callEndX(ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::callEndX");
    return command(*this, kCallEnd, target);
}
int ZTDeviceSettings::RedialX(ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::RedialX");
    return command(*this, kRedial, target);
}

// Measures the text itself before building a string from it, and ignores the second argument.
int ZTDeviceSettings::MakeCallX(const DMChar* number, uint32_t /*reserved*/, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::MakeCallX");
    if (!number) return DM_RESULT_ILLEGAL_ARGUMENT;
    // The scan stops after index 65535 at the latest. With 65535 characters and a terminator,
    // length ends at 65535 and is accepted; if that last unit is not zero, length becomes 65536
    // and the call is refused below.
    size_t length = 0;
    while (length <= kMaxNumberUnits && number[length] != 0) ++length;
    if (length > kMaxNumberUnits) return DM_RESULT_ILLEGAL_ARGUMENT;
    // Characters of 128 and above are dropped; setText refuses what one packet cannot carry.
    return setText(*this, kMakeCall, wideToAscii(DMString(number, length)), target);
}

int ZTDeviceSettings::getCallStatus(uint8_t* status) {
    DM_TRACE("ZTDeviceSettings::getCallStatus");
    return get(*this, kCallStatus, status);
}

int ZTDeviceSettings::isVOIPSupportedX(bool* supported, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::isVOIPSupportedX");
    return offersLine(*this, kVoipLine, supported, target);
}
int ZTDeviceSettings::isPSTNSupportedX(bool* supported, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::isPSTNSupportedX");
    return offersLine(*this, kPstnLine, supported, target);
}
int ZTDeviceSettings::isMobileSupportedX(bool* supported, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::isMobileSupportedX");
    return offersLine(*this, kMobileLine, supported, target);
}
// Root-only operations of their own, through Response.
int ZTDeviceSettings::isVOIPSupported(bool* supported) {
    DM_TRACE("ZTDeviceSettings::isVOIPSupported");
    // Calls offersLine directly rather than the X method, so the trace shows this method's own
    // name and only once.
    return offersLine(*this, kVoipLine, supported, nullptr);
}
int ZTDeviceSettings::isPSTNSupported(bool* supported) {
    DM_TRACE("ZTDeviceSettings::isPSTNSupported");
    return offersLine(*this, kPstnLine, supported, nullptr);
}
int ZTDeviceSettings::isMobileSupported(bool* supported) {
    DM_TRACE("ZTDeviceSettings::isMobileSupported");
    return offersLine(*this, kMobileLine, supported, nullptr);
}

int ZTDeviceSettings::setAudioTransmitGainX(uint16_t gain, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setAudioTransmitGainX");
    return set(*this, kAudioTransmitGain, gain, target);
}

int ZTDeviceSettings::getAudioStatus(uint8_t* first, uint8_t* second, uint8_t* third, uint8_t* fourth) {
    DM_TRACE("ZTDeviceSettings::getAudioStatus");
    // The null target means the base and the empty braces mean no request fields; the outputs
    // follow in reply order.
    return getFields(*this, kAudioStatus, nullptr, {}, first, second, third, fourth);
}

int ZTDeviceSettings::getLedStatus(std::vector<uint16_t>& leds) {
    DM_TRACE("ZTDeviceSettings::getLedStatus");
    return getList(*this, kLedStatus, leds);
}

// Short forms for the base itself.
int ZTDeviceSettings::callAnswer() { return callAnswerX(nullptr); }
int ZTDeviceSettings::callEnd() { return callEndX(nullptr); }
int ZTDeviceSettings::setAudioTransmitGain(uint16_t gain) { return setAudioTransmitGainX(gain, nullptr); }
