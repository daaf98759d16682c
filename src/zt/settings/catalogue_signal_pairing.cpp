// The radio side of a base and its headsets: signal-strength events and
// readings, the pairing mode, the connection status with its two byte lists,
// the find-headset LED alert and the speaker volume that shares its identifier.
#include <algorithm>
#include <array>

#include "frame/log.h"
#include "zt/session/device_settings.h"
#include "zt/settings/accessor_frame.h"

using namespace zt::settings;

namespace {

// The configuration record's fields in order: a byte, six flags, two bytes and
// a 16-bit value (the device sends it signed; its bits are kept).
constexpr Fields kSignalConfigurationOut{Field{Kind::U8},   Field{Kind::Bool}, Field{Kind::Bool}, Field{Kind::Bool},
                                         Field{Kind::Bool}, Field{Kind::Bool}, Field{Kind::Bool}, Field{Kind::U8},
                                         Field{Kind::U8},   Field{Kind::U16}};
constexpr Fields kSignalConfigurationIn{Field{Kind::U8},   Field{Kind::Bool}, Field{Kind::Bool}, Field{Kind::Bool},
                                        Field{Kind::Bool}, Field{Kind::Bool}, Field{Kind::Bool}, Field{Kind::U8},
                                        Field{Kind::U8},   Field{Kind::I16}};
constexpr Setting kSignalStrengthEvents{.id = 0x0800, .request = kSignalConfigurationOut};
constexpr Setting kCurrentSignalStrength{.id = 0x0800,
                                         .request = {Field{Kind::U8}},
                                         .reply = {Field{Kind::U8}, Field{Kind::U8}, Field{Kind::U8}}};
constexpr Setting kSignalConfiguration{
    .id = 0x0806, .baseOnly = true, .request = {Field{Kind::U8}}, .reply = kSignalConfigurationIn};
constexpr Setting kPairingMode{.id = 0x0A26, .writeId = 0x0A24, .kind = Kind::Bool, .baseOnly = true};
constexpr Setting kConnectionStatus{.id = 0x0C00, .baseOnly = true};
// One identifier, two commands: the alert takes a flag, the volume a flag and a value.
constexpr Setting kFindHeadsetLEDAlert{.id = 0x0808, .kind = Kind::Bool, .baseOnly = true};
constexpr Setting kSpeakerVolume{
    .id = 0x0808, .baseOnly = true, .request = {Field{Kind::Bool}, Field{Kind::U16}}};

// The reading's state: 0 and 1 as they are, every other byte 2.
int signalState(int64_t byte) { return byte == 0 || byte == 1 ? static_cast<int>(byte) : 2; }

}  // namespace

int ZTDeviceSettings::setSignalStrengthEventsX(SignalStrengthConfiguration c, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::setSignalStrengthEventsX");
    return setFields(*this, kSignalStrengthEvents, target,
                     {c.leadingValue, c.flags[0], c.flags[1], c.flags[2], c.flags[3], c.flags[4], c.flags[5],
                      c.values[0], c.values[1], c.finalValue});
}

int ZTDeviceSettings::getCurrentSignalStrengthEventsX(uint8_t selector, uint8_t* first, uint8_t* second, int* state,
                                                      ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getCurrentSignalStrengthEventsX");
    if (!first || !second || !state) return DM_RESULT_ILLEGAL_ARGUMENT;
    int64_t a = 0, b = 0, c = 0;
    if (int status = getFields(*this, kCurrentSignalStrength, target, {selector}, &a, &b, &c)) return status;
    *first = static_cast<uint8_t>(a);
    *second = static_cast<uint8_t>(b);
    *state = signalState(c);
    return DM_RESULT_SUCCESS;
}

int ZTDeviceSettings::getSignalStrengthConfiguration(uint8_t selector, SignalStrengthConfiguration* configuration) {
    DM_TRACE("ZTDeviceSettings::getSignalStrengthConfiguration");
    return runBody(kSignalConfiguration, [&]() -> int {
        if (!configuration) return DM_RESULT_ILLEGAL_ARGUMENT;
        std::array<int64_t, 10> v{};
        if (int status = detail::readFields(*this, kSignalConfiguration, nullptr, {selector}, v)) return status;
        SignalStrengthConfiguration c = *configuration;  // keeps the host's padding byte
        c.leadingValue = static_cast<uint8_t>(v[0]);
        for (int i = 0; i < 6; ++i) c.flags[i] = v[1 + i] != 0;
        c.values[0] = static_cast<uint8_t>(v[7]);
        c.values[1] = static_cast<uint8_t>(v[8]);
        c.finalValue = static_cast<uint16_t>(v[9]);
        *configuration = c;
        return DM_RESULT_SUCCESS;
    });
}

int ZTDeviceSettings::setPairingMode(bool enabled) {
    DM_TRACE("ZTDeviceSettings::setPairingMode");
    return set(*this, kPairingMode, enabled);
}
int ZTDeviceSettings::getPairingMode(bool* enabled) {
    DM_TRACE("ZTDeviceSettings::getPairingMode");
    return get(*this, kPairingMode, enabled);
}

// Status byte and both counts are written whenever the device answered; a
// list that does not fit its buffer (a missing buffer counts as none) is 1,
// with neither buffer written.
int ZTDeviceSettings::getConnectionStatus(uint8_t* firstList, uint32_t* firstCount, uint8_t* secondList,
                                          uint32_t* secondCount, uint8_t* status) {
    DM_TRACE("ZTDeviceSettings::getConnectionStatus");
    return runBody(kConnectionStatus, [&]() -> int {
        if (!firstCount || !secondCount || !status) return DM_RESULT_ILLEGAL_ARGUMENT;
        ZTPacket packet;
        if (int result = exchangeGet(*this, kConnectionStatus, nullptr, packet)) return result;
        const auto first = readBytes(packet, 1);
        const auto second = readBytes(packet, 2);
        const auto byte = readValue(packet, 3, Kind::U8);
        if (!first || !second || !byte) return DM_RESULT_FAIL;
        const auto fits = [](const std::vector<uint8_t>& list, const uint8_t* buffer, uint32_t count) {
            return list.size() <= count && (buffer || list.empty());
        };
        const bool bothFit = fits(*first, firstList, *firstCount) && fits(*second, secondList, *secondCount);
        *status = static_cast<uint8_t>(*byte);
        *firstCount = static_cast<uint32_t>(first->size());
        *secondCount = static_cast<uint32_t>(second->size());
        if (!bothFit) return DM_RESULT_FAIL;
        std::copy(first->begin(), first->end(), firstList);
        std::copy(second->begin(), second->end(), secondList);
        return DM_RESULT_SUCCESS;
    });
}

int ZTDeviceSettings::setFindHeadsetLEDAlert(bool enabled) {
    DM_TRACE("ZTDeviceSettings::setFindHeadsetLEDAlert");
    return set(*this, kFindHeadsetLEDAlert, enabled);
}
int ZTDeviceSettings::getFindHeadsetLEDAlert(bool* enabled) {
    DM_TRACE("ZTDeviceSettings::getFindHeadsetLEDAlert");
    return get(*this, kFindHeadsetLEDAlert, enabled);
}
int ZTDeviceSettings::setSpeakerVolume(bool flag, uint16_t volume) {
    DM_TRACE("ZTDeviceSettings::setSpeakerVolume");
    return setFields(*this, kSpeakerVolume, nullptr, {flag, volume});
}

// Short forms for the base itself.
int ZTDeviceSettings::setSignalStrengthEvents(SignalStrengthConfiguration configuration) {
    return setSignalStrengthEventsX(configuration, nullptr);
}
int ZTDeviceSettings::getCurrentSignalStrengthEvents(uint8_t selector, uint8_t* first, uint8_t* second, int* state) {
    return getCurrentSignalStrengthEventsX(selector, first, second, state, nullptr);
}
