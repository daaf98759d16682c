// Headset identity: product id, Morel and Inkmark serial numbers, Inkmark
// build code, set id and its write mode.
#include <span>

#include "frame/log.h"
#include "zt/session/device_settings.h"
#include "zt/settings/accessor_frame.h"
#include "zt/settings/identity_lists.h"

using namespace zt::settings;

namespace {

// Each accessor here pairs a row of the table below with a shared helper: the row holds the
// identifier and the value kinds, the helper carries out the read or write. The product id and the
// write mode go through get and set, the three byte lists through setHeadsetBytes and
// getIdentityBytes, the set id through setFields and getFields. The X methods carry the trace line
// and take a target. The short forms at the end add nothing but a null target, so a change to an X
// method reaches them too.
constexpr Field kI16{Kind::I16};
constexpr Field kU16{Kind::U16};

constexpr Setting kProductId{.id = 0x0A13, .kind = Kind::U16};
// Each byte list has two rows under one identifier: this kind for reading, where the caller's
// target counts, and a Write row with baseOnly set. An identifier that changes must change in
// both.
constexpr Setting kMorelSerial{.id = 0x0A15, .kind = Kind::Bytes};
constexpr Setting kInkmarkSerial{.id = 0x0A17, .kind = Kind::Bytes};
constexpr Setting kInkmarkBuildCode{.id = 0x0A19, .kind = Kind::Bytes};
// The byte lists are written to the base whatever the target.
constexpr Setting kMorelSerialWrite{.id = 0x0A15, .kind = Kind::Bytes, .baseOnly = true};
constexpr Setting kInkmarkSerialWrite{.id = 0x0A17, .kind = Kind::Bytes, .baseOnly = true};
constexpr Setting kInkmarkBuildCodeWrite{.id = 0x0A19, .kind = Kind::Bytes, .baseOnly = true};
// Sent as four i16, read as four u16: the same bytes.
constexpr Setting kSetId{.id = 0x0A1D, .request = {kI16, kI16, kI16, kI16}, .reply = {kU16, kU16, kU16, kU16}};
constexpr Setting kSetIdWriteMode{.id = 0x0A21, .kind = Kind::Bool};

// The first text names a function, the second is a label, and getIdentityBytes receives both. They
// are fixed strings, so renaming a getter in this file does not change them.
constexpr IdentityTexts kMorelTexts{
    "ZTDeviceSettings::getHeadsetMorelSerialNumberX::<lambda_ad68201053dd4ae198dd9c7d61c7d4ab>::operator ()",
    "Headset Morel Serial Number"};
constexpr IdentityTexts kInkmarkSerialTexts{
    "ZTDeviceSettings::getHeadsetInkmarkSerialNumberX::<lambda_ebe665d47493b372f9261e8d1206bd18>::operator ()",
    "Headset Inkmark Serial Number"};
constexpr IdentityTexts kInkmarkBuildCodeTexts{
    "ZTDeviceSettings::getHeadsetInkmarkBuildCodeX::<lambda_6a96bddcc7eccf6fd1bff3a9c8ddd463>::operator ()",
    "Headset Inkmark Build Code"};

// A null pointer with bytes to read is refused; an empty list may go out
// where the caller allows it. setList refuses what one request cannot carry.
int setHeadsetBytes(ZTDeviceSettings& zt, const Setting& row, const uint8_t* bytes, uint32_t count,
                    bool emptyAllowed) {
    // A null pointer with count 4 is refused. A null pointer with count 0 passes the first half
    // and then depends on emptyAllowed: the Morel serial lets it through as an empty list, the two
    // Inkmark setters get DM_RESULT_ILLEGAL_ARGUMENT.
    if ((!bytes && count != 0) || (count == 0 && !emptyAllowed)) return DM_RESULT_ILLEGAL_ARGUMENT;
    // With a count of 0 the pointer is dropped for a default span, so an empty list looks the same
    // to setList whether the caller passed null or not.
    return setList(zt, row, count ? std::span<const uint8_t>(bytes, count) : std::span<const uint8_t>());
}

}  // namespace

int ZTDeviceSettings::setHeadsetProductIdX(uint16_t productId, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setHeadsetProductIdX");
    return set(*this, kProductId, productId, target);
}
// The row is U16 while the result goes to a uint32_t, so the caller's variable must be 32 bits
// wide although the setter takes only 16.
int ZTDeviceSettings::getHeadsetProductIdX(uint32_t* productId, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getHeadsetProductIdX");
    return get(*this, kProductId, productId, target);
}
// The target is unnamed because nothing uses it: setHeadsetBytes has no target parameter, so a
// target given here changes nothing and raises no error. The last argument lets an empty list
// through.
int ZTDeviceSettings::setHeadsetMorelSerialNumberX(const uint8_t* bytes, const uint32_t& count, ZTTarget) {
    DM_TRACE("ZTDeviceSettings::setHeadsetMorelSerialNumberX");
    return setHeadsetBytes(*this, kMorelSerialWrite, bytes, count, true);
}
// The target does count here, unlike in the setter. A serial written with a target goes to the
// base, while a read with that same target passes it on to getIdentityBytes.
int ZTDeviceSettings::getHeadsetMorelSerialNumberX(uint8_t* buffer, uint32_t* count, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getHeadsetMorelSerialNumberX");
    return getIdentityBytes(*this, kMorelSerial, kMorelTexts, buffer, count, target);
}
// Passing false makes a count of 0 end in DM_RESULT_ILLEGAL_ARGUMENT before setList is reached, so
// this call cannot send an empty serial number.
int ZTDeviceSettings::setHeadsetInkmarkSerialNumberX(const uint8_t* bytes, const uint32_t& count, ZTTarget) {
    DM_TRACE("ZTDeviceSettings::setHeadsetInkmarkSerialNumberX");
    return setHeadsetBytes(*this, kInkmarkSerialWrite, bytes, count, false);
}
int ZTDeviceSettings::getHeadsetInkmarkSerialNumberX(uint8_t* buffer, uint32_t* count, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getHeadsetInkmarkSerialNumberX");
    return getIdentityBytes(*this, kInkmarkSerial, kInkmarkSerialTexts, buffer, count, target);
}
int ZTDeviceSettings::setHeadsetInkmarkBuildCodeX(const uint8_t* bytes, const uint32_t& count, ZTTarget) {
    DM_TRACE("ZTDeviceSettings::setHeadsetInkmarkBuildCodeX");
    return setHeadsetBytes(*this, kInkmarkBuildCodeWrite, bytes, count, false);
}
int ZTDeviceSettings::getHeadsetInkmarkBuildCodeX(uint8_t* buffer, uint32_t* count, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getHeadsetInkmarkBuildCodeX");
    return getIdentityBytes(*this, kInkmarkBuildCode, kInkmarkBuildCodeTexts, buffer, count, target);
}
// The values are unsigned here but go out in signed 16-bit fields. 50000 (0xC350) travels as
// -15536, which has the same two bytes, and the U16 reply fields turn them back into 50000.
int ZTDeviceSettings::setSetIDX(uint16_t first, uint16_t second, uint16_t third, uint16_t fourth, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setSetIDX");
    return setFields(*this, kSetId, target, {first, second, third, fourth});
}
int ZTDeviceSettings::getSetIDX(uint16_t* first, uint16_t* second, uint16_t* third, uint16_t* fourth,
                                ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getSetIDX");
    // The pointers match the reply fields by position, so their order has to stay that of the
    // values in setSetIDX.
    return getFields(*this, kSetId, target, {}, first, second, third, fourth);
}
int ZTDeviceSettings::setSetIDWriteModeX(bool mode, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setSetIDWriteModeX");
    return set(*this, kSetIdWriteMode, mode, target);
}
int ZTDeviceSettings::getSetIDWriteModeX(bool* mode, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getSetIDWriteModeX");
    return get(*this, kSetIdWriteMode, mode, target);
}

// Short forms, through the X operations' own slots.
int ZTDeviceSettings::setHeadsetProductId(uint16_t productId) { return setHeadsetProductIdX(productId, nullptr); }
int ZTDeviceSettings::getHeadsetProductId(uint32_t* productId) { return getHeadsetProductIdX(productId, nullptr); }
int ZTDeviceSettings::getHeadsetMorelSerialNumber(uint8_t* buffer, uint32_t* count) {
    return getHeadsetMorelSerialNumberX(buffer, count, nullptr);
}
int ZTDeviceSettings::setHeadsetMorelSerialNumber(const uint8_t* bytes, uint32_t count) {
    return setHeadsetMorelSerialNumberX(bytes, count, nullptr);
}
// Differs from setHeadsetMorelSerialNumber only in taking the count by reference; both end in the
// same X method with a null target.
int ZTDeviceSettings::setHeadsetMorelSerialNumber2(const uint8_t* bytes, const uint32_t& count) {
    return setHeadsetMorelSerialNumberX(bytes, count, nullptr);
}
// Reaches the X getter by way of the other short form, so a change to that one shows here as well.
int ZTDeviceSettings::getHeadsetMorelSerialNumber2(uint8_t* buffer, uint32_t* count) {
    return getHeadsetMorelSerialNumber(buffer, count);
}
int ZTDeviceSettings::setHeadsetInkmarkSerialNumber(const uint8_t* bytes, const uint32_t& count) {
    return setHeadsetInkmarkSerialNumberX(bytes, count, nullptr);
}
int ZTDeviceSettings::getHeadsetInkmarkSerialNumber(uint8_t* buffer, uint32_t* count) {
    return getHeadsetInkmarkSerialNumberX(buffer, count, nullptr);
}
int ZTDeviceSettings::setHeadsetInkmarkBuildCode(const uint8_t* bytes, const uint32_t& count) {
    return setHeadsetInkmarkBuildCodeX(bytes, count, nullptr);
}
int ZTDeviceSettings::getHeadsetInkmarkBuildCode(uint8_t* buffer, uint32_t* count) {
    return getHeadsetInkmarkBuildCodeX(buffer, count, nullptr);
}
int ZTDeviceSettings::setSetID(uint16_t first, uint16_t second, uint16_t third, uint16_t fourth) {
    return setSetIDX(first, second, third, fourth, nullptr);
}
int ZTDeviceSettings::getSetID(uint16_t* first, uint16_t* second, uint16_t* third, uint16_t* fourth) {
    return getSetIDX(first, second, third, fourth, nullptr);
}
int ZTDeviceSettings::setSetIDWriteMode(bool mode) { return setSetIDWriteModeX(mode, nullptr); }
int ZTDeviceSettings::getSetIDWriteMode(bool* mode) { return getSetIDWriteModeX(mode, nullptr); }
