// What kind of device the host-command object drives and in what state it is,
// answered from the device's vendor usages, with a few ZT metadata fallbacks.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "host_device.h"
#include "hostcommand/hid_usage.h"
#include "hostcommand/identity.h"

namespace dm {

// Product ids of the maker's devices behind which no connected devices are
// looked for. This is the one place that lists them; it is empty until the
// ids are known.
inline constexpr std::array<int, 0> kProductIdGroup{};
bool isProductIdInGroup(int productId, std::span<const int> group = kProductIdGroup);

// The ZT side of the device, for questions the vendor usages cannot answer.
struct ZtFallbacks {
    std::function<bool(uint16_t setting)> isSettingSupported;  // unset: false
    std::function<int(int* type)> getHeadsetType;               // unset: 5
};

class DeviceQueries {
public:
    DeviceQueries(HidUsage& hid, HostIdentity& identity, IDevice* device, ZtFallbacks zt)
        : hid_(hid), identity_(identity), device_(device), zt_(std::move(zt)) {}

    // Classification predicates.
    bool isZTSupported();
    bool isWireless();
    bool isCorded();
    bool isDongle();
    bool isPeripheralDevice();
    bool isSecondaryDevice();
    bool isMultipleInterfaceSupported();
    bool isInterfaceSupported(int feature);
    bool isBTDFUSupported();
    bool hasCallControlUsages();
    bool isHeadsetWithNoCallControl();
    bool isOCMuteLocal();
    bool getAudioEnabled();
    int setAudioEnabled(bool on);
    bool isSupported(int feature);  // traced, false on any exception

    // Mute and audio state of the host command (traced, inside the net).
    int getDeviceMuteState(int* state);
    int getMute(bool* muted);
    int getAudioState(int* state);
    int setAudioState(int state);

    // Device-state operations, each inside the exception net.
    int getHeadsetsInConference(int* count);
    int setDeviceMute(bool mute);
    int getHeadsetType(int* type);
    int setActiveLink(int line, bool active);
    int isLineActive(int line, bool* active);
    int isLineConnected(int line, bool* connected);
    int hold(int line, bool on);
    int getHoldState(int line, bool* held);
    int getAudioLinkState(int* state);
    int isHeadsetDocked(bool* docked);
    int getAudioLocation(int* location);
    int getAudioStreaming(bool* streaming);
    int setInterfaceMixing(int line, int otherLine, bool enable);
    int isVolumeSyncNeeded(bool* needed);
    int getHeadsetPlugged(bool* plugged);
    int getBTConnection(bool* connected);

private:
    bool settingSupported(uint16_t setting);
    bool featureButtonOn(uint16_t usage);
    bool supportedBit(int bit, uint16_t setting);
    int readFlag(const char* function, const char* lambda, uint16_t usage, bool* out, bool invert = false);
    int writeValueIfDeclared(uint16_t usage, int value);
    // Reads one value from a raw input report; noBuffer tells whether the
    // host had no report buffer to read into. Without everyStep only the
    // buffer and the raw read can fail it: the value's selection and its
    // decoding are made, their statuses not looked at.
    int rawInputValue(uint16_t usage, int* value, bool* noBuffer, bool everyStep = true);

    HidUsage& hid_;
    HostIdentity& identity_;
    IDevice* device_;
    ZtFallbacks zt_;
};

}  // namespace dm
