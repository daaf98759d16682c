// What identifies a base or a device behind it (USB product id, Morel GUID)
// and the device's diagnostic and bookkeeping storage: tombstone, test
// interface, indirect event simulation, the three usage dates and the
// user-defined storage; and setData, which hands its call to the host-command
// object. Nothing read here is cached.
#include <array>
#include <span>

#include "frame/log.h"
#include "frame/xcptnet.h"
#include "hostcommand_interfaces.h"
#include "zt/session/device_settings.h"
#include "zt/settings/accessor_frame.h"
#include "zt/settings/identity_lists.h"

using namespace zt::settings;

namespace {

constexpr Setting kUSBPID{.id = 0x0A02, .kind = Kind::U16};
constexpr Setting kMorelGUID{.id = 0x0A1E, .kind = Kind::Bytes};
constexpr Setting kSetMorelGUID{.id = 0x0A1E, .kind = Kind::Bytes, .baseOnly = true};
constexpr IdentityTexts kMorelTexts{
    "ZTDeviceSettings::getMorelGUIDX::<lambda_3aecf394b025d24243368e2e1b4f08f0>::operator ()", "Morel Serial Number"};
constexpr Setting kTombstone{.id = 0x0A38, .kind = Kind::Bytes, .baseOnly = true};
constexpr Setting kClearTombstone{.id = 0x0A3A, .kind = Kind::None, .baseOnly = true};
constexpr Setting kTestInterface{.id = 0x1000, .kind = Kind::Bool, .baseOnly = true};
constexpr Setting kIndirectEventSimulation{.id = 0x1004, .kind = Kind::None, .baseOnly = true};
// A date is two 16-bit values and a 32-bit one, in the device's own meaning.
constexpr Fields kDate{Field{Kind::U16}, Field{Kind::U16}, Field{Kind::U32}};
constexpr Setting kFirstDateUsed{.id = 0x0A07, .baseOnly = true, .request = kDate, .reply = kDate};
constexpr Setting kLastDateUsed{.id = 0x0A09, .baseOnly = true, .request = kDate, .reply = kDate};
constexpr Setting kLastDateConnected{.id = 0x0A0B, .baseOnly = true, .request = kDate, .reply = kDate};
constexpr Setting kUserDefinedStorage{.id = 0x0A0F, .kind = Kind::Bytes, .baseOnly = true};

constexpr uint16_t kMaxSimulatedEntries = 100;
constexpr size_t kSimulationBytes = 310;

// The record as the device takes it: low bytes of the three values, the two
// bytes, the first count and all 100 entries of the first list as 16-bit
// values low byte first, the second count the same way, the low byte of each
// of the 100 entries of the second list and of the final value.
std::array<uint8_t, kSimulationBytes> encodeIndirectEvent(const IndirectEventSimulationRecord& r) {
    std::array<uint8_t, kSimulationBytes> out{};
    size_t at = 0;
    const auto byte = [&](uint32_t v) { out[at++] = static_cast<uint8_t>(v & 0xFF); };
    const auto littleEndian = [&](uint16_t v) {
        byte(v);
        byte(v >> 8);
    };
    for (uint32_t v : r.values) byte(v);
    for (uint8_t v : r.bytes) byte(v);
    littleEndian(r.firstCount);
    for (uint16_t v : r.firstList) littleEndian(v);
    littleEndian(r.secondCount);
    for (uint16_t v : r.secondList) byte(v);
    byte(r.finalValue);
    return out;
}

template <class T>
int getDate(ZTDeviceSettings& zt, const Setting& row, T* first, T* second, uint32_t* third) {
    return getFields(zt, row, nullptr, {}, first, second, third);
}

}  // namespace

int ZTDeviceSettings::getUSBPIDX(uint16_t* productId, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getUSBPIDX");
    return get(*this, kUSBPID, productId, target);
}

int ZTDeviceSettings::getMorelGUIDX(uint8_t* buffer, uint32_t* length, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getMorelGUIDX");
    return getIdentityBytes(*this, kMorelGUID, kMorelTexts, buffer, length, target);
}

// No bytes with a length is refused; a list one request cannot carry too.
int ZTDeviceSettings::setMorelGUID(const uint8_t* bytes, uint32_t length) {
    DM_TRACE("ZTDeviceSettings::setMorelGUID");
    if (!bytes && length > 0) return DM_RESULT_ILLEGAL_ARGUMENT;
    return setList(*this, kSetMorelGUID, std::span<const uint8_t>(bytes, bytes ? length : 0));
}

int ZTDeviceSettings::getTombstone(std::vector<uint8_t>& tombstone) {
    DM_TRACE("ZTDeviceSettings::getTombstone");
    return getList(*this, kTombstone, tombstone);
}
int ZTDeviceSettings::clearTombstone() {
    DM_TRACE("ZTDeviceSettings::clearTombstone");
    return command(*this, kClearTombstone);
}
int ZTDeviceSettings::setTestInterface(bool enabled) {
    DM_TRACE("ZTDeviceSettings::setTestInterface");
    return set(*this, kTestInterface, enabled);
}

int ZTDeviceSettings::setIndirectEventSimulation(uint16_t value, const IndirectEventSimulationRecord* record) {
    DM_TRACE("ZTDeviceSettings::setIndirectEventSimulation");
    return runBody(kIndirectEventSimulation, [&]() -> int {
        if (!record) return DM_RESULT_ILLEGAL_ARGUMENT;
        if (record->firstCount > kMaxSimulatedEntries || record->secondCount > kMaxSimulatedEntries)
            return DM_RESULT_ILLEGAL_ARGUMENT;
        const auto encoded = encodeIndirectEvent(*record);
        ZTPacket packet;
        packet.setType(ZT_MSG_PERFORM_COMMAND);
        packet.addElement(ZTElement<uint16_t>::create(kIndirectEventSimulation.id));
        packet.addElement(ZTElement<uint16_t>::create(value));
        packet.addElement(ZTElement<std::vector<uint8_t>>::create(std::vector<uint8_t>(encoded.begin(), encoded.end())));
        return Request(packet);
    });
}

int ZTDeviceSettings::getFirstDateUsed(uint16_t* first, uint16_t* second, uint32_t* third) {
    DM_TRACE("ZTDeviceSettings::getFirstDateUsed");
    return getDate(*this, kFirstDateUsed, first, second, third);
}
int ZTDeviceSettings::setFirstDateUsed(uint16_t first, uint16_t second, uint32_t third) {
    DM_TRACE("ZTDeviceSettings::setFirstDateUsed");
    return setFields(*this, kFirstDateUsed, nullptr, {first, second, third});
}
int ZTDeviceSettings::getLastDateUsed(uint16_t* first, uint16_t* second, uint32_t* third) {
    DM_TRACE("ZTDeviceSettings::getLastDateUsed");
    return getDate(*this, kLastDateUsed, first, second, third);
}
int ZTDeviceSettings::setLastDateUsed(uint16_t first, uint16_t second, uint32_t third) {
    DM_TRACE("ZTDeviceSettings::setLastDateUsed");
    return setFields(*this, kLastDateUsed, nullptr, {first, second, third});
}
int ZTDeviceSettings::getLastDateConnected(uint16_t* first, uint16_t* second, uint32_t* third) {
    DM_TRACE("ZTDeviceSettings::getLastDateConnected");
    return getDate(*this, kLastDateConnected, first, second, third);
}
int ZTDeviceSettings::setLastDateConnected(uint16_t first, uint16_t second, uint32_t third) {
    DM_TRACE("ZTDeviceSettings::setLastDateConnected");
    return setFields(*this, kLastDateConnected, nullptr, {first, second, third});
}

int ZTDeviceSettings::getUserDefinedStorage(uint8_t* buffer, uint32_t* length) {
    DM_TRACE("ZTDeviceSettings::getUserDefinedStorage");
    return getList(*this, kUserDefinedStorage, buffer, length, DM_RESULT_BUFFER_TOO_SMALL);
}
int ZTDeviceSettings::setUserDefinedStorage(const uint8_t* bytes, uint32_t length) {
    DM_TRACE("ZTDeviceSettings::setUserDefinedStorage");
    if (!bytes || length == 0) return DM_RESULT_ILLEGAL_ARGUMENT;
    return setList(*this, kUserDefinedStorage, std::span<const uint8_t>(bytes, length));
}

// The host-command object's own multiplexer answers. Asked through the host's
// plain slots, so that a refusal is 1 and no exception reaches the host.
int ZTDeviceSettings::setData(int type, const void* bytes, int length) {
    return DM_xcptnet([&]() -> int {
        IHostCommand* command = nullptr;
        if (!hostDevice || hostDevice->getHostCommand(&command) != 0 || !command) return DM_RESULT_FAIL;
        IHostCommandQuery* query = command->getInterfaceQuery();
        IDeviceSettings* settings = nullptr;
        if (!query || !query->queryDeviceSettings(&settings) || !settings) return DM_RESULT_FAIL;
        return settings->setData(type, bytes, length);
    });
}

// Short forms for the base itself.
int ZTDeviceSettings::getUSBPID(uint16_t* productId) { return getUSBPIDX(productId, nullptr); }
int ZTDeviceSettings::getMorelGUID(uint8_t* buffer, uint32_t* length) { return getMorelGUIDX(buffer, length, nullptr); }
