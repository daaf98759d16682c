// What devices say they support, the support queries before each request, and
// the base's connection technologies.
#include "zt/session/metadata.h"

#include <atomic>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "frame/log.h"
#include "frame/xcptnet.h"
#include "zt/session/connected_hooks.h"
#include "zt/session/controller.h"
#include "zt/session/device_settings.h"
#include "zt/session/process_state.h"

namespace {
constexpr uint16_t kConnectionTechnologiesSetting = 0x0C04;

// Sorts a device's list by the caller's lookup: registered identifiers go into the set, where
// repeats merge, and the others are left out. With ids 5, 5, 9 and only 5 registered, the set
// gains 5 and 9 gets the warning, or no word at all when the warning is null.
template <class Registered>
void takeListed(const std::vector<uint16_t>& ids, std::set<uint16_t>& into, Registered registered,
                const char* warning) {
    for (uint16_t id : ids) {
        if (registered(id)) {
            into.insert(id);
        } else if (warning) {
            dm::whenLogging([&] {
                std::ostringstream line;
                line << warning << id;
                logStreamWarning(line);
            });
        }
    }
}
}  // namespace

// Elements 0 to 3 must be commands, settings, events and bytes, in that order. All four have to be
// readable before anything is stored, so a failure leaves the earlier metadata in place.
int ZTDeviceSettings::populateMetadata(const ZTPacket& packet) {
    DM_TRACE("ZTDeviceSettings::populateMetadata");
    auto commands = packet.carriedValue<std::vector<uint16_t>>(0);
    auto settings = packet.carriedValue<std::vector<uint16_t>>(1);
    auto events = packet.carriedValue<std::vector<uint16_t>>(2);
    auto bytes = packet.carriedValue<std::vector<uint8_t>>(3);
    // Lists cut short would pass for what the device supports: the packet is dropped.
    if (!commands || !settings || !events || !bytes) return DM_RESULT_FAIL;
    // Filled as a local first, so the registry lookups and the warnings run without metadataMutex
    // held.
    DeviceMetadata metadata;
    takeListed(*events, metadata.events, [&](uint16_t id) { return isEventRegistered(id); },
               "Device supports unregistered event ");
    takeListed(*settings, metadata.settings, [&](uint16_t id) { return isSettingRegistered(id); },
               "Device supports unregistered setting ");
    takeListed(*commands, metadata.commands, [&](uint16_t id) { return isCommandRegistered(id); }, nullptr);
    metadata.bytes.insert(bytes->begin(), bytes->end());

    auto& s = dm::zt::state();
    // A root address means the base itself, whose entry is replaced whole, not merged: an
    // identifier missing from a later packet is no longer supported.
    if (isRootAddress(packet)) {
        // The controller's lock is taken and released before metadataMutex.
        dm::zt::controller()->onDeviceInit(devicePath);
        std::lock_guard<std::mutex> lock(s.metadataMutex);
        s.deviceMetadataByPath[devicePath] = metadata;
        return DM_RESULT_SUCCESS;
    }
    // No device found: the metadata is dropped.
    auto hooks = dm::zt::connectedDeviceHooks();
    // The address is shifted before it is passed on with the metadata. An unset hook still gives
    // success.
    if (hooks.deliverMetadata) hooks.deliverMetadata(shiftAddressLeft(packet.getAddress()), hostDevice, metadata);
    return DM_RESULT_SUCCESS;
}

namespace {
std::atomic<bool> throwInNextQuery{false};
}  // namespace

namespace dm::test {
void throwInNextSupportQuery() { throwInNextQuery.store(true); }
}  // namespace dm::test

// Whether the base's metadata lists the identifier in one of its sets; these
// are host-facing slots, so nothing may leave them but false.
bool ZTDeviceSettings::listedInMetadata(std::set<uint16_t> DeviceMetadata::*list, uint16_t id) {
    return xcptnet([&] {
        // The exchange clears the flag as it reads it, so one request makes exactly one query
        // throw.
        if (throwInNextQuery.exchange(false)) throw std::runtime_error("injected support query failure");
        auto& s = dm::zt::state();
        std::lock_guard<std::mutex> lock(s.metadataMutex);
        return (s.deviceMetadataByPath[devicePath].*list).count(id) != 0;
    });
}

bool ZTDeviceSettings::isCommandSupported(uint16_t id) { return listedInMetadata(&DeviceMetadata::commands, id); }

// Metadata may still be on its way when a setting is first asked for, so this query, unlike the
// other two, can block: at most supportQueryTries sleeps of supportQueryStep each.
bool ZTDeviceSettings::isSettingSupported(uint16_t id) {
    xcptnet([] {
        auto& s = dm::zt::state();
        const auto& t = dm::timing();
        for (int tries = 0; tries < t.supportQueryTries; ++tries) {
            {
                // Held for the look only: sleeping with it would keep populateMetadata from
                // storing what is awaited.
                std::lock_guard<std::mutex> lock(s.metadataMutex);
                if (!s.deviceMetadataByPath.empty()) break;
            }
            std::this_thread::sleep_for(t.supportQueryStep);
        }
    });
    return listedInMetadata(&DeviceMetadata::settings, id);
}

bool ZTDeviceSettings::isEventSupported(uint16_t id) { return listedInMetadata(&DeviceMetadata::events, id); }

// A null target means this object itself; otherwise the target answers for its own device.
bool ZTDeviceSettings::isSettingSupportedAt(const ZTTarget& target, uint16_t id) {
    return target ? target->isSettingSupported(id) : isSettingSupported(id);
}

bool ZTDeviceSettings::isCommandSupportedAt(const ZTTarget& target, uint16_t id) {
    return target ? target->isCommandSupported(id) : isCommandSupported(id);
}

// Both outputs are written only on success; after a failure the caller's vectors are as they were.
int ZTDeviceSettings::getConnectionTechnologies(std::vector<uint8_t>& technologies, std::vector<uint8_t>& states,
                                                ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::getConnectionTechnologies");
    return DM_xcptnet([&]() -> int {
        if (!isSettingSupportedAt(target, kConnectionTechnologiesSetting)) return DM_RESULT_NOT_SUPPORTED;
        ZTPacket packet(target ? target->address : nullptr);
        packet.setType(ZT_MSG_GET_SETTING);
        packet.addElement(ZTElement<uint16_t>::create(kConnectionTechnologiesSetting));
        int result = ResponseX(packet, target);
        if (result != 0) return result;
        auto codes = packet.carriedValue<std::vector<uint8_t>>(1);
        auto values = packet.carriedValue<std::vector<uint8_t>>(2);
        // The lists are parallel, the state at index i belonging to the technology at index i, and
        // populateConnectionTechnologies indexes one by the other's size. Three codes with two
        // states are therefore refused.
        if (!codes || !values || codes->size() != values->size()) return DM_RESULT_FAIL;
        technologies = std::move(*codes);
        states = std::move(*values);
        return DM_RESULT_SUCCESS;
    });
}

// Codes 1, 2 with states 0, 1 set entry 1 to 0 and entry 2 to 1. Entries the reply doesn't name
// keep their state, and the last of a repeated code wins.
int ZTDeviceSettings::populateConnectionTechnologies() {
    DM_TRACE("ZTDeviceSettings::populateConnectionTechnologies");
    return DM_xcptnet([&]() -> int {
        std::vector<uint8_t> technologies, states;
        int result = getConnectionTechnologies(technologies, states, nullptr);
        if (result != 0) return result;
        // Taken after the exchange, so connectionTechnologyState never waits for a device's reply.
        std::lock_guard<std::mutex> lock(connectionTechnologiesMutex);
        for (size_t i = 0; i < technologies.size(); ++i) connectionTechnologies[technologies[i]] = states[i];
        return DM_RESULT_SUCCESS;
    });
}

// Answers from the stored map without asking the device. An unknown technology sets the state to 0
// too, so only the result tells it from a stored 0.
int ZTDeviceSettings::connectionTechnologyState(int technology, int* state) {
    if (!state) return DM_RESULT_ILLEGAL_ARGUMENT;
    std::lock_guard<std::mutex> lock(connectionTechnologiesMutex);
    auto it = connectionTechnologies.find(technology);
    *state = it == connectionTechnologies.end() ? 0 : it->second;
    return it == connectionTechnologies.end() ? DM_RESULT_FAIL : DM_RESULT_SUCCESS;
}

// The leading :: reaches the global registry function; without it the name would mean this member
// again. The same goes for the two below.
bool ZTDeviceSettings::isSettingRegistered(uint16_t id) {
    return xcptnet([id] { return ::isSettingRegistered(id); });
}
bool ZTDeviceSettings::isCommandRegistered(uint16_t id) {
    return xcptnet([id] { return ::isCommandRegistered(id); });
}
bool ZTDeviceSettings::isEventRegistered(uint16_t id) {
    return xcptnet([id] { return ::isEventRegistered(id); });
}
