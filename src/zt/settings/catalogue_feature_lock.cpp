// The feature lock (the device's list of locked features and the mask of the
// ones it lets lock) and Talkweave reporting, of a base or a device behind it.
#include <span>

#include "frame/log.h"
#include "zt/session/device_settings.h"
#include "zt/settings/accessor_frame.h"

using namespace zt::settings;

namespace {

// Reads and writes Talkweave reporting settings and the feature lock through constexpr rows and
// shared helpers: get and set for single values, getList and setList for lists of u16. The X
// methods trace and pass on the target, while the short forms only supply a null one for the base.
// List getters fill a buffer owned by the caller, and the list setter first turns its pointer and
// signed count into a span.
constexpr Setting kTalkweaveReportingEnable{.id = 0x0F0D, .kind = Kind::Bool};
constexpr Setting kTalkweaveReportingTimePeriod{.id = 0x0F0F, .kind = Kind::U16};
// The mask and the list of locked features share a wire kind but have separate ids, so mixing up
// the rows would still look like a valid list. This file only reads the mask.
constexpr Setting kFeatureLockMask{.id = 0x0F14, .kind = Kind::U16s};
constexpr Setting kFeatureLock{.id = 0x0F12, .kind = Kind::U16s};

}  // namespace

int ZTDeviceSettings::getTalkweaveReportingEnableX(bool* enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getTalkweaveReportingEnableX");
    return get(*this, kTalkweaveReportingEnable, enabled, target);
}
int ZTDeviceSettings::setTalkweaveReportingEnableX(bool enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setTalkweaveReportingEnableX");
    return set(*this, kTalkweaveReportingEnable, enabled, target);
}
int ZTDeviceSettings::getTalkweaveReportingTimePeriodX(uint16_t* period, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getTalkweaveReportingTimePeriodX");
    return get(*this, kTalkweaveReportingTimePeriod, period, target);
}
int ZTDeviceSettings::setTalkweaveReportingTimePeriodX(uint16_t period, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setTalkweaveReportingTimePeriodX");
    // The row has no value rule, so the period is handed on as given, within the 16 bits of its
    // type.
    return set(*this, kTalkweaveReportingTimePeriod, period, target);
}
int ZTDeviceSettings::getFeatureLockMaskX(uint16_t* buffer, uint32_t* count, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getFeatureLockMaskX");
    // The status argument tells getList what to return when the caller's buffer cannot hold the
    // reply.
    return getList(*this, kFeatureLockMask, buffer, count, DM_RESULT_BUFFER_TOO_SMALL, target);
}
int ZTDeviceSettings::getFeatureLockX(uint16_t* buffer, uint32_t* count, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getFeatureLockX");
    return getList(*this, kFeatureLock, buffer, count, DM_RESULT_BUFFER_TOO_SMALL, target);
}
// No list or a count of 0 or less sends an empty list; one longer than a
// request can carry is refused with 3.
int ZTDeviceSettings::setFeatureLockX(const uint16_t* list, int32_t count, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setFeatureLockX");
    // A default span is empty, and it stays so for a null list or a count of 0 or less.
    std::span<const uint16_t> values;
    // The sign is tested before the cast, since -1 as a size_t would become a huge length. With a
    // list and a count of 3 the span covers exactly three values; it copies nothing, so the
    // caller's array must stay valid during the call.
    if (list && count > 0) values = {list, static_cast<size_t>(count)};
    return setList(*this, kFeatureLock, values, target);
}

// Short forms for the base itself.
int ZTDeviceSettings::getTalkweaveReportingEnable(bool* enabled) { return getTalkweaveReportingEnableX(enabled, nullptr); }
int ZTDeviceSettings::setTalkweaveReportingEnable(bool enabled) { return setTalkweaveReportingEnableX(enabled, nullptr); }
int ZTDeviceSettings::getTalkweaveReportingTimePeriod(uint16_t* period) {
    return getTalkweaveReportingTimePeriodX(period, nullptr);
}
int ZTDeviceSettings::setTalkweaveReportingTimePeriod(uint16_t period) {
    return setTalkweaveReportingTimePeriodX(period, nullptr);
}
int ZTDeviceSettings::getFeatureLockMask(uint16_t* buffer, uint32_t* count) {
    return getFeatureLockMaskX(buffer, count, nullptr);
}
// Passing nullptr or a count of 0 here sends the base an empty list; it is not a way to skip the
// write.
int ZTDeviceSettings::setFeatureLock(const uint16_t* list, int32_t count) { return setFeatureLockX(list, count, nullptr); }
int ZTDeviceSettings::getFeatureLock(uint16_t* buffer, uint32_t* count) { return getFeatureLockX(buffer, count, nullptr); }
