// Acoustic exposure reporting: acoustic incidents with their thresholds, and
// the time-weighted average with its period.
#include "frame/log.h"
#include "zt/session/device_settings.h"
#include "zt/settings/accessor_frame.h"

using namespace zt::settings;

namespace {

// One row serves getter and setter: .writeId stays 0, so commandId() falls back to 0x0F01, and the
// default rules let both bool values through.
constexpr Setting kIncidentReporting{.id = 0x0F01, .kind = Kind::Bool};
// The level travels in 1/256 units; the second value as it is.
constexpr Setting kIncidentThresholds{.id = 0x0F03,
                                      .request = {Field{Kind::I16, 256}, Field{Kind::U16}},
                                      .reply = {Field{Kind::I16, 256}, Field{Kind::U16}}};
constexpr Setting kTWAReporting{.id = 0x0F07, .kind = Kind::Bool};
// The default rules have no map and a maximum of INT64_MAX, and values travel as int64_t in
// between, so the full range up to 4294967295 passes both ways.
constexpr Setting kTWAReportingPeriod{.id = 0x0F09, .kind = Kind::U32};

}  // namespace

// A null pointer is refused inside get() before any request. The row has no preset, so after a
// failed exchange or read the caller's bool keeps its old value.
int ZTDeviceSettings::getAALAcousticIncidentReportingEnableX(bool* enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getAALAcousticIncidentReportingEnableX");
    return get(*this, kIncidentReporting, enabled, target);
}
int ZTDeviceSettings::setAALAcousticIncidentReportingEnableX(bool enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setAALAcousticIncidentReportingEnableX");
    return set(*this, kIncidentReporting, enabled, target);
}
// The outputs must stand in the order of the row's .reply fields. The wire level is divided by 256
// toward zero, so 21888 gives 85 and the half is lost, and -384 gives -1. If either pointer is
// null nothing is sent.
int ZTDeviceSettings::getAALAcousticIncidentReportingThresholdsX(int16_t* level, uint16_t* second, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getAALAcousticIncidentReportingThresholdsX");
    return getFields(*this, kIncidentThresholds, target, {}, level, second);
}
// Values follow the order of .request. The level is multiplied by 256 and cut to 16 bits, so 85
// goes out as 21760. Levels from -128 to 127 survive this: 127 * 256 = 32512 still fits.
int ZTDeviceSettings::setAALAcousticIncidentReportingThresholdsX(int16_t level, uint16_t second, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setAALAcousticIncidentReportingThresholdsX");
    return setFields(*this, kIncidentThresholds, target, {level, second});
}
int ZTDeviceSettings::getAALTWAReportingEnableX(bool* enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getAALTWAReportingEnableX");
    return get(*this, kTWAReporting, enabled, target);
}
int ZTDeviceSettings::setAALTWAReportingEnableX(bool enabled, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setAALTWAReportingEnableX");
    return set(*this, kTWAReporting, enabled, target);
}
int ZTDeviceSettings::getAALTWAReportingTimePeriodX(uint32_t* period, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getAALTWAReportingTimePeriodX");
    return get(*this, kTWAReportingPeriod, period, target);
}
int ZTDeviceSettings::setAALTWAReportingTimePeriodX(uint32_t period, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setAALTWAReportingTimePeriodX");
    return set(*this, kTWAReportingPeriod, period, target);
}

// Short forms for the base itself.
int ZTDeviceSettings::getAALAcousticIncidentReportingEnable(bool* enabled) {
    // The null target stands for the base. The X method opens the trace scope, so the short forms
    // add none.
    return getAALAcousticIncidentReportingEnableX(enabled, nullptr);
}
int ZTDeviceSettings::setAALAcousticIncidentReportingEnable(bool enabled) {
    return setAALAcousticIncidentReportingEnableX(enabled, nullptr);
}
int ZTDeviceSettings::getAALAcousticIncidentReportingThresholds(int16_t* level, uint16_t* second) {
    return getAALAcousticIncidentReportingThresholdsX(level, second, nullptr);
}
int ZTDeviceSettings::setAALAcousticIncidentReportingThresholds(int16_t level, uint16_t second) {
    return setAALAcousticIncidentReportingThresholdsX(level, second, nullptr);
}
int ZTDeviceSettings::getAALTWAReportingEnable(bool* enabled) { return getAALTWAReportingEnableX(enabled, nullptr); }
int ZTDeviceSettings::setAALTWAReportingEnable(bool enabled) { return setAALTWAReportingEnableX(enabled, nullptr); }
int ZTDeviceSettings::getAALTWAReportingTimePeriod(uint32_t* period) {
    return getAALTWAReportingTimePeriodX(period, nullptr);
}
int ZTDeviceSettings::setAALTWAReportingTimePeriod(uint32_t period) {
    return setAALTWAReportingTimePeriodX(period, nullptr);
}
