// Base identity and versions: the Inkmark serial number and build code, the
// firmware and stack versions, and the device text.
#include <algorithm>
#include <string>

#include "frame/log.h"
#include "frame/xcptnet.h"
#include "zt/session/device_settings.h"
#include "zt/settings/accessor_frame.h"
#include "zt/settings/identity_lists.h"

using namespace zt::settings;

namespace {

constexpr Setting kInkmarkSerial{.id = 0x0A01, .kind = Kind::Bytes};
constexpr Setting kInkmarkBuildCode{.id = 0x0A03, .kind = Kind::Bytes};
// Written to the base whatever device the host means.
constexpr Setting kInkmarkSerialWrite{.id = 0x0A01, .kind = Kind::Bytes, .baseOnly = true};
constexpr Setting kInkmarkBuildCodeWrite{.id = 0x0A03, .kind = Kind::Bytes, .baseOnly = true};
// 0x0A04 carries two u16; the version is the second.
constexpr Setting kFirmwareVersion{.id = 0x0A04, .kind = Kind::U16, .replyFirst = 2};
constexpr Setting kStackVersion{.id = 0x0A1F, .reply = {Field{Kind::U8}, Field{Kind::U16}, Field{Kind::U16}}};
constexpr Setting kDeviceText{.id = 0x0A36, .kind = Kind::Text};

// The base's serial-number failure line names no Inkmark.
constexpr IdentityTexts kSerialTexts{
    "ZTDeviceSettings::getInkmarkSerialNumberX::<lambda_bb31fb03d3663956bf26f0bec58457e3>::operator ()",
    "Inkmark Serial Number", "Serial Number"};
constexpr IdentityTexts kBuildCodeTexts{
    "ZTDeviceSettings::getInkmarkBuildCodeX::<lambda_c16443aa44cb9efd53e15b211657f9fe>::operator ()",
    "Inkmark Build Code"};

// Null or empty data is refused; setList refuses what one request cannot carry.
int setIdentityBytes(ZTDeviceSettings& zt, const Setting& row, const uint8_t* bytes, uint32_t length) {
    if (!bytes || length == 0) return DM_RESULT_ILLEGAL_ARGUMENT;
    return setList(zt, row, std::span<const uint8_t>(bytes, length));
}

}  // namespace

int ZTDeviceSettings::getInkmarkSerialNumberX(uint8_t* buffer, uint32_t* length, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getInkmarkSerialNumberX");
    return getIdentityBytes(*this, kInkmarkSerial, kSerialTexts, buffer, length, target);
}
int ZTDeviceSettings::getInkmarkBuildCodeX(uint8_t* buffer, uint32_t* length, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getInkmarkBuildCodeX");
    return getIdentityBytes(*this, kInkmarkBuildCode, kBuildCodeTexts, buffer, length, target);
}
int ZTDeviceSettings::setInkmarkSerialNumber(const uint8_t* bytes, uint32_t length) {
    DM_TRACE("ZTDeviceSettings::setInkmarkSerialNumber");
    return setIdentityBytes(*this, kInkmarkSerialWrite, bytes, length);
}
int ZTDeviceSettings::setInkmarkBuildCode(const uint8_t* bytes, uint32_t length) {
    DM_TRACE("ZTDeviceSettings::setInkmarkBuildCode");
    return setIdentityBytes(*this, kInkmarkBuildCodeWrite, bytes, length);
}

// Decimal, empty on any failure.
DMString ZTDeviceSettings::getFirmwareVersionX(ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getFirmwareVersionX");
    return xcptnet([&]() -> DMString {
        ZTPacket packet;
        if (exchangeGet(*this, kFirmwareVersion, target, packet) != DM_RESULT_SUCCESS) return {};
        const auto value = readValue(packet, kFirmwareVersion.replyFirst, kFirmwareVersion.kind);
        if (!value) return {};
        return asciiToWide(std::to_string(*value));
    });
}

int ZTDeviceSettings::getStackVersionX(uint8_t* first, uint16_t* second, uint16_t* third, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getStackVersionX");
    return getFields(*this, kStackVersion, target, {}, first, second, third);
}

// Not traced. The whole text with its terminator must fit; the copy ends at
// the first zero character.
int ZTDeviceSettings::getDeviceTextX(DMChar* buffer, uint32_t size, ZTTarget target) {
    return getText(*this, kDeviceText, buffer, size, target, TextEnd::FirstZero);
}

DMString ZTDeviceSettings::getFirmwareVersion(int /*kind*/) { return getFirmwareVersionX(nullptr); }
int ZTDeviceSettings::getInkmarkSerialNumber(uint8_t* buffer, uint32_t* length) {
    return getInkmarkSerialNumberX(buffer, length, nullptr);
}
int ZTDeviceSettings::getInkmarkBuildCode(uint8_t* buffer, uint32_t* length) {
    return getInkmarkBuildCodeX(buffer, length, nullptr);
}
int ZTDeviceSettings::getStackVersion(uint8_t* first, uint16_t* second, uint16_t* third) {
    return getStackVersionX(first, second, third, nullptr);
}
int ZTDeviceSettings::getDeviceText(DMChar* buffer, uint32_t size) { return getDeviceTextX(buffer, size, nullptr); }
