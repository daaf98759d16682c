// Battery level and information, headset call status and headset state.
#include "frame/log.h"
#include "zt/session/device_settings.h"
#include "zt/wire/packet.h"
#include "zt/settings/accessor_frame.h"
#include "zt/wire/battery_bars.h"

using namespace zt::settings;
using dm::zt::batteryBars;

namespace {

// 0x0A1A: level (u8), level count (u8), charging (bool), a u16 passed on, a bool not read.
constexpr Setting kBatteryLevel{.id = 0x0A1A, .reply = {Field{Kind::U8}, Field{Kind::U8}}};
// The seven-argument getBatteryInfoX has no DM_TRACE, so getFields opens this scope inside the
// net. The fields stand in wire order, since the reply is read element by element from 1 on.
constexpr Setting kBatteryInfo{
    .id = 0x0A1A,
    .reply = {Field{Kind::U8}, Field{Kind::U8}, Field{Kind::Bool}, Field{Kind::U16}},
    .bodyTrace = "ZTDeviceSettings::getBatteryInfoX::<lambda_779c7b79a112e794daddd34de0e1ada7>::operator ()"};
constexpr Setting kHeadsetCallStatus{.id = 0x0E22};
// True is 6, anything else 7; every failure leaves 0.
constexpr Setting kHeadsetState{.id = 0x0202, .kind = Kind::Bool, .read = mapping({{1, 6}}, Outside::Use, 7),
                                .preset = Preset::BeforeRequest, .presetValue = 0};

}  // namespace

int ZTDeviceSettings::getBatteryLevelX(int* bars, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getBatteryLevelX");
    // Checked before the write below; from there on a failure leaves the caller 0 bars, not a
    // stale number.
    if (!bars) return DM_RESULT_ILLEGAL_ARGUMENT;
    *bars = 0;
    int level = 0, count = 0;
    if (int status = getFields(*this, kBatteryLevel, target, {}, &level, &count)) return status;
    const auto computed = batteryBars(level, count);
    if (!computed) return DM_RESULT_FAIL;
    *bars = *computed;
    return DM_RESULT_SUCCESS;
}

// Traced in its body; every output or none.
int ZTDeviceSettings::getBatteryInfoX(int* bar, int* value, int* chargeState, int* level, int* levelAgain,
                                      int* levelCount, ZTTarget target) {
    // getFields sees only the addresses of locals, so null host pointers have to be caught here,
    // before anything is sent.
    if (!bar || !value || !chargeState || !level || !levelAgain || !levelCount) return DM_RESULT_ILLEGAL_ARGUMENT;
    int lv = 0, count = 0, charging = 0, passed = 0;
    if (int status = getFields(*this, kBatteryInfo, target, {}, &lv, &count, &charging, &passed)) return status;
    const auto bars = batteryBars(lv, count);
    // Last exit before the outputs are written, which keeps them all or none. Below, bar is one
    // more than the computed count (2 becomes 3), cut to 16 bits, and the charging flag becomes 4
    // when set, 2 when clear.
    if (!bars) return DM_RESULT_FAIL;
    *value = passed;
    *chargeState = charging ? 4 : 2;
    *bar = static_cast<uint16_t>(*bars + 1);
    *level = lv;
    *levelAgain = lv;
    *levelCount = count;
    return DM_RESULT_SUCCESS;
}
int ZTDeviceSettings::getBatteryInfoX(int* bar, int* value, int* chargeState, int* level, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getBatteryInfoX");
    int levelAgain = 0, levelCount = 0;
    // The number of arguments picks the overload: seven reach the one that does the exchange. Its
    // null check covers the four host pointers; the two extra outputs land in locals and are
    // dropped.
    return getBatteryInfoX(bar, value, chargeState, level, &levelAgain, &levelCount, target);
}
int ZTDeviceSettings::getBatteryInfoX(int* bar, int* value, int* chargeState, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getBatteryInfoX");
    int level = 0;
    // Five arguments lead to the overload above, so this form passes through both and nests two
    // scopes of the same name.
    return getBatteryInfoX(bar, value, chargeState, &level, target);
}

// The reply is taken and dropped.
int ZTDeviceSettings::getHeadsetCallStatusX(ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getHeadsetCallStatusX");
    // exchangeGet runs no net of its own, so runBody supplies it; without a .bodyTrace on the row
    // it adds no second scope.
    return runBody(kHeadsetCallStatus, [&] {
        ZTPacket reply;
        return exchangeGet(*this, kHeadsetCallStatus, target, reply);
    });
}
int ZTDeviceSettings::getHeadsetStateX(int* state, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getHeadsetStateX");
    return get(*this, kHeadsetState, state, target);
}

// The argument named level receives the bar count, not the raw level.
int ZTDeviceSettings::getBatteryLevel(int* level) { return getBatteryLevelX(level, nullptr); }
int ZTDeviceSettings::getBatteryInfo6(int* bar, int* minutes, int* chargeState, int* level, int* levelAgain,
                                      int* levelCount) {
    return getBatteryInfoX(bar, minutes, chargeState, level, levelAgain, levelCount, nullptr);
}
int ZTDeviceSettings::getBatteryInfo4(int* bar, int* minutes, int* chargeState, int* level) {
    return getBatteryInfoX(bar, minutes, chargeState, level, nullptr);
}
int ZTDeviceSettings::getBatteryInfo3(int* bar, int* minutes, int* chargeState) {
    return getBatteryInfoX(bar, minutes, chargeState, nullptr);
}
// The host's slot is a one-byte bool: the int state stays local.
int ZTDeviceSettings::getHeadsetState(bool* state) {
    // The X getter is handed a local, so it cannot notice a null host pointer.
    if (!state) return DM_RESULT_ILLEGAL_ARGUMENT;
    int value = 0;
    const int status = getHeadsetStateX(&value, nullptr);
    // A reply of true arrives here as 6 and gives true; false arrives as 7 and gives false.
    if (status == 0) *state = (value == 6);  // a failed read leaves the host's bool
    return status;
}
