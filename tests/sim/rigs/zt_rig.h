// A ZT device-settings object on a simulated base station. The base's input
// reports are joined on its pump thread (with the test host's reassembler, so
// the plug-in's own is not needed) and handed to setZTData, the way the events
// object does on the host's input-report thread.
#pragma once

#include <memory>

#include "sim/device/sim_base.h"
#include "zt/session/device_settings.h"

namespace sim {

namespace szt = sim::zt;

// One simulated device with its base and its device-settings object.
struct ZtRig {
    explicit ZtRig(const sim::ZtDeviceOptions& options = {}) : device(sim::makeZtDevice(options)), base(*device) {
        settings = std::make_unique<ZTDeviceSettings>(device.get());
        base.connect([this](const uint8_t* report, uint32_t length) { deliver(report, length); });
    }
    ~ZtRig() {
        base.pump().clear();
        base.connect({});
        base.waitIdle();
        settings.reset();
    }

    // Runs on the pump thread only.
    void deliver(const uint8_t* report, uint32_t length) {
        if (length == 0 || report[0] != base.inputReportId()) return;
        if (reassembler.add(report, length) != szt::Reassembler::Status::Complete) return;
        const auto& packet = reassembler.packet();
        settings->setZTData(10, packet.data(), static_cast<int>(packet.size()));
    }

    // Hands packet bytes to the receive entry on the calling thread.
    int receive(const szt::Bytes& bytes) { return settings->setZTData(10, bytes.data(), static_cast<int>(bytes.size())); }
    int receive(const szt::Packet& packet) { return receive(szt::encode(packet)); }

    // Marks the device inited with the root's metadata, as a finished negotiation leaves it.
    void initWithMetadata() { receive(base.root().metadataPacket()); }

    const DMString& path() const { return settings->getDevicePath(); }

    std::shared_ptr<sim::TestDevice> device;
    sim::SimBase base;
    szt::Reassembler reassembler;
    std::unique_ptr<ZTDeviceSettings> settings;
};

}  // namespace sim
