// Storage partitions and the language identifier.
#include "frame/log.h"
#include "zt/session/device_settings.h"
#include "zt/settings/accessor_frame.h"

using namespace zt::settings;

namespace {

// One shared two-byte field description; the request and reply lists below repeat it once per
// value, and their length and order have to match the values passed to setFields and getFields.
constexpr Field kU16{Kind::U16};
// The information request and the remove command share the identifier.
constexpr Setting kPartition{.id = 0x0E1C, .kind = Kind::U16, .request = {kU16}, .reply = {kU16, kU16, kU16, kU16}};
// Only the setter uses the field list; the getter reads a single value by the row's kind.
constexpr Setting kTargetPartition{.id = 0x0E24, .kind = Kind::U16, .request = {kU16}};
// No kind is given because no single-value accessor uses this row: mounting only sends its three
// fields.
constexpr Setting kMount{.id = 0x0E26, .request = {kU16, kU16, kU16}};
constexpr Setting kLanguage{.id = 0x0E1A, .kind = Kind::U16};

}  // namespace

// The partition argument works both ways: its value on entry is the one field of the request, and
// the first of the four reply values is stored through the same pointer. A caller looping over
// partitions must set it again before each call.
int ZTDeviceSettings::getPartitionInfoX(uint16_t* partition, uint16_t* second, uint16_t* third, uint16_t* fourth,
                                        ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getPartitionInfoX");
    // Must come before the exchange, since *partition is read while the request arguments are
    // built. The other three pointers are not checked here.
    if (!partition) return DM_RESULT_ILLEGAL_ARGUMENT;
    return getFields(*this, kPartition, target, {*partition}, partition, second, third, fourth);
}
// Uses the same row as the information request, so only the choice of setFields over getFields
// makes this a removal and not a query.
int ZTDeviceSettings::removePartitionX(const uint16_t& partition, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::removePartitionX");
    return setFields(*this, kPartition, target, {partition});
}
int ZTDeviceSettings::setTargetPartitionX(const uint16_t& partition, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setTargetPartitionX");
    return setFields(*this, kTargetPartition, target, {partition});
}
int ZTDeviceSettings::getTargetPartitionX(uint16_t* partition, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getTargetPartitionX");
    return get(*this, kTargetPartition, partition, target);
}
// The three values go out in parameter order, and as they share one type, the compiler cannot
// notice a swapped pair.
int ZTDeviceSettings::mountPartitionX(const uint16_t& first, const uint16_t& second, const uint16_t& third,
                                      ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::mountPartitionX");
    return setFields(*this, kMount, target, {first, second, third});
}
int ZTDeviceSettings::setLanguageX(uint16_t language, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setLanguageX");
    return set(*this, kLanguage, language, target);
}
int ZTDeviceSettings::getLanguageX(uint16_t* language, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getLanguageX");
    return get(*this, kLanguage, language, target);
}

// These short forms pass nullptr as target, which stands for the base itself.
int ZTDeviceSettings::getPartitionInfo(uint16_t* partition, uint16_t* second, uint16_t* third, uint16_t* fourth) {
    return getPartitionInfoX(partition, second, third, fourth, nullptr);
}
int ZTDeviceSettings::removePartition(const uint16_t& partition) { return removePartitionX(partition, nullptr); }
int ZTDeviceSettings::setTargetPartition(const uint16_t& partition) { return setTargetPartitionX(partition, nullptr); }
int ZTDeviceSettings::getTargetPartition(uint16_t* partition) { return getTargetPartitionX(partition, nullptr); }
int ZTDeviceSettings::mountPartition(const uint16_t& first, const uint16_t& second, const uint16_t& third) {
    return mountPartitionX(first, second, third, nullptr);
}
int ZTDeviceSettings::setLanguage(uint16_t language) { return setLanguageX(language, nullptr); }
int ZTDeviceSettings::getLanguage(uint16_t* language) { return getLanguageX(language, nullptr); }
