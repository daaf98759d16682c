// Bootloader, language and component versions.
#include "frame/log.h"
#include "zt/session/device_settings.h"
#include "zt/wire/packet.h"
#include "zt/settings/accessor_frame.h"
#include "zt/settings/version_text.h"

using namespace zt::settings;

namespace {

constexpr Field kU8{Kind::U8};
// Signed and unsigned 16-bit fields have the same width and differ in how the top bit is read: the
// bits 0x9C40 are 40000 as U16 and -25536 as I16.
constexpr Field kI16{Kind::I16};
constexpr Field kU16{Kind::U16};

// Sent as two i16, read as two u16: the same bytes.
constexpr Setting kBootloader{.id = 0x0A23, .request = {kI16, kI16}, .reply = {kU16, kU16}};
// The reply is a byte list and not a set of numeric fields, so its getter parses the version out
// of it instead of using getFields.
constexpr Setting kLanguageVersion{.id = 0x1202, .kind = Kind::Bytes};
// The request carries the component number; the reply repeats it.
constexpr Setting kComponent{.id = 0x0A27, .request = {kU8}, .reply = {kU8, kU16, kU16}};

}  // namespace

int ZTDeviceSettings::setBootloaderVersionX(uint16_t first, uint16_t second, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setBootloaderVersionX");
    return setFields(*this, kBootloader, target, {first, second});
}
// The empty braces mean the read supplies no request values; the two request fields in the row
// serve the setter. The outputs are listed in the order of the reply fields.
int ZTDeviceSettings::getBootloaderVersionX(uint16_t* first, uint16_t* second, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getBootloaderVersionX");
    return getFields(*this, kBootloader, target, {}, first, second);
}

// A list too short for the two texts is a failed read.
int ZTDeviceSettings::getLanguageVersionX(uint16_t* first, uint16_t* second, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getLanguageVersionX");
    // A return inside the lambda ends only the lambda; the method's result is what runBody
    // returns.
    return runBody(kLanguageVersion, [&]() -> int {
        // Tested before the exchange, so a call with a null output sends no request.
        if (!first || !second) return DM_RESULT_ILLEGAL_ARGUMENT;
        ZTPacket packet;
        if (int status = exchangeGet(*this, kLanguageVersion, target, packet)) return status;
        const auto list = readBytes(packet, kLanguageVersion.replyFirst);
        if (!list) return DM_RESULT_FAIL;
        const auto version = languageVersion(*list);
        // Both outputs are assigned after this last test, so a failed exchange, an absent list or
        // an unparsable one leaves the caller's two values as they were.
        if (!version) return DM_RESULT_FAIL;
        *first = version->first;
        *second = version->second;
        return DM_RESULT_SUCCESS;
    });
}

// The component pointer works in both directions: its value selects the component in the request,
// and the first reply field is stored through it. The caller must set it before the call.
int ZTDeviceSettings::getComponentVersionX(uint8_t* component, uint16_t* first, uint16_t* second, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getComponentVersionX");
    // This test has to come first because the pointer is dereferenced to build the request, before
    // getFields gets control.
    if (!component) return DM_RESULT_ILLEGAL_ARGUMENT;
    return getFields(*this, kComponent, target, {*component}, component, first, second);
}

int ZTDeviceSettings::setBootloaderVersion(uint16_t first, uint16_t second) {
    return setBootloaderVersionX(first, second, nullptr);
}
int ZTDeviceSettings::getBootloaderVersion(uint16_t* first, uint16_t* second) {
    return getBootloaderVersionX(first, second, nullptr);
}
// The same short form as getBootloaderVersion.
int ZTDeviceSettings::getBootloaderVersion2(uint16_t* first, uint16_t* second) {
    return getBootloaderVersion(first, second);
}
int ZTDeviceSettings::getComponentVersion(uint8_t* component, uint16_t* first, uint16_t* second) {
    return getComponentVersionX(component, first, second, nullptr);
}
