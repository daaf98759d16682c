// Product name texts, and the operations of the state and cookie interfaces
// that answer with a fixed status without any exchange.
#include "frame/log.h"
#include "zt/session/device_settings.h"
#include "zt/settings/accessor_frame.h"

using namespace zt::settings;

namespace {

constexpr Setting kProductName{.id = 0x0A00, .kind = Kind::Text};
constexpr Setting kProductName2{.id = 0x0A18, .kind = Kind::Text};

// Writes the fixed value where the host gave room for it.
template <class T>
int answer(T* out, T value, int status = DM_RESULT_NOT_SUPPORTED) {
    if (out) *out = value;
    return status;
}

}  // namespace

// No trace lines of their own.
int ZTDeviceSettings::getProductNameX(DMChar* buffer, unsigned capacity, ZTTarget target) {
    return getText(*this, kProductName, buffer, capacity, target);
}
int ZTDeviceSettings::getProductName2X(DMChar* buffer, unsigned capacity, ZTTarget target) {
    return getText(*this, kProductName2, buffer, capacity, target);
}
int ZTDeviceSettings::getProductName(DMChar* buffer, unsigned capacity) {
    return getProductNameX(buffer, capacity, nullptr);
}

// IHostCommandExt: fixed answers.
int ZTDeviceSettings::getHeadsetsInConference(int* count) { return answer(count, 0); }
int ZTDeviceSettings::setDeviceMute(bool /*mute*/) { return DM_RESULT_NOT_SUPPORTED; }
int ZTDeviceSettings::getHeadsetType(int* type) { return answer(type, 0); }
int ZTDeviceSettings::sendVersionRequest() { return DM_RESULT_NOT_SUPPORTED; }
int ZTDeviceSettings::setActiveLink(int /*line*/, bool /*active*/) { return DM_RESULT_NOT_SUPPORTED; }
int ZTDeviceSettings::isLineActive(int /*line*/, bool* active) { return answer(active, false); }
int ZTDeviceSettings::isLineConnected(int /*line*/, bool* /*connected*/) { return DM_RESULT_NOT_SUPPORTED; }
int ZTDeviceSettings::hold(int /*line*/, bool /*on*/) { return DM_RESULT_NOT_SUPPORTED; }
int ZTDeviceSettings::getHoldState(int /*line*/, bool* held) { return answer(held, false); }
int ZTDeviceSettings::getAudioLinkState(int* state) { return answer(state, 3); }
int ZTDeviceSettings::isHeadsetDocked(bool* /*docked*/) { return DM_RESULT_NOT_SUPPORTED; }
int ZTDeviceSettings::getAudioLocation(int* location) { return answer(location, 1); }
int ZTDeviceSettings::sendSerialNumberReq(int /*unused*/) { return DM_RESULT_NOT_SUPPORTED; }
int ZTDeviceSettings::getSerialNumber(int /*kind*/, char* /*buffer*/, unsigned /*size*/) {
    return DM_RESULT_NOT_SUPPORTED;
}
bool ZTDeviceSettings::isConstant(uint16_t /*usage*/) { return false; }
int ZTDeviceSettings::getProximity() { return DM_RESULT_NOT_SUPPORTED; }
int ZTDeviceSettings::enableProximity(int /*value*/) { return DM_RESULT_NOT_SUPPORTED; }
int ZTDeviceSettings::reservedHostCommandExt23(int /*unused*/) { return DM_RESULT_NOT_SUPPORTED; }
int ZTDeviceSettings::getAudioStreaming(bool* /*streaming*/) { return DM_RESULT_NOT_SUPPORTED; }
int ZTDeviceSettings::setInterfaceMixing(int /*line*/, int /*otherLine*/, bool /*enable*/) {
    return DM_RESULT_NOT_SUPPORTED;
}

// Reserved slots of the other tables.
int ZTDeviceSettings::getData(int /*type*/) { return DM_RESULT_NOT_SUPPORTED; }
int ZTDeviceSettings::reservedAdvanceSetting4(int /*unused*/) { return DM_RESULT_NOT_SUPPORTED; }
int ZTDeviceSettings::reservedAdvanceSetting9(int /*unused*/) { return DM_RESULT_NOT_SUPPORTED; }
int ZTDeviceSettings::reservedAdvanceSetting10(int /*unused*/) { return DM_RESULT_NOT_SUPPORTED; }
int ZTDeviceSettings::reservedAdvanceSetting11(int /*unused*/) { return DM_RESULT_NOT_SUPPORTED; }
int ZTDeviceSettings::reservedFileOperation1(uint32_t /*unused*/) { return DM_RESULT_NOT_SUPPORTED; }
int ZTDeviceSettings::reservedFileOperation2(uint32_t /*unused1*/, uint32_t /*unused2*/) {
    return DM_RESULT_NOT_SUPPORTED;
}
int ZTDeviceSettings::reservedFileOperation3(uint32_t /*unused*/) { return DM_RESULT_NOT_SUPPORTED; }
