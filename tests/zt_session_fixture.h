// A ZT device-settings object on a simulated base station. The base's input
// reports are joined on its pump thread (with the test host's reassembler, so
// the plug-in's own is not needed here) and handed to setZTData, the way the
// events object does on the host's input-report thread.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "frame/timing.h"
#include "sim/log_recorder.h"
#include "sim/sim_base.h"
#include "zt/controller.h"
#include "zt/device_settings.h"
#include "zt/process_state.h"

namespace zttest {

using namespace std::chrono_literals;
namespace szt = sim::zt;

// Short waits, so that timeouts take a fraction of a second; ratios as the real ones.
inline dm::Timing shortTiming() {
    dm::Timing t;
    t.exchangeStep = 100ms;
    t.exchangeLimit = 400ms;
    t.negotiationStep = 100ms;
    t.supportQueryStep = 5ms;
    t.fileTransferLimit = 300ms;
    return t;
}

// One simulated device with its base and its device-settings object.
struct Rig {
    explicit Rig(const sim::ZtDeviceOptions& options = {}) : device(sim::makeZtDevice(options)), base(*device) {
        settings = std::make_unique<ZTDeviceSettings>(device.get());
        base.connect([this](const uint8_t* report, uint32_t length) { deliver(report, length); });
    }
    ~Rig() {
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
    void initWithMetadata() {
        receive(base.root().metadataPacket());
        ASSERT_TRUE(dm::zt::controller()->isDeviceInited(path()));
    }

    const DMString& path() const { return settings->getDevicePath(); }

    std::shared_ptr<sim::TestDevice> device;
    sim::SimBase base;
    szt::Reassembler reassembler;
    std::unique_ptr<ZTDeviceSettings> settings;
};

// A get-setting request for the base or for a connected device.
inline ZTPacket getSetting(uint16_t id, const ZTAddressPtr& to = nullptr) {
    ZTPacket p(to);
    p.setType(2);
    p.addElement(ZTElement<uint16_t>::create(id));
    return p;
}

inline ZTPacket command(uint16_t id, const ZTAddressPtr& to = nullptr) {
    ZTPacket p(to);
    p.setType(5);
    p.addElement(ZTElement<uint16_t>::create(id));
    return p;
}

inline ZTAddressPtr address(std::vector<uint8_t> bytes) { return std::make_shared<ZTType1Address>(bytes); }

inline ZTTarget target(const ZTAddressPtr& address, DeviceMetadata metadata = {}) {
    auto t = std::make_shared<ZTConnectedDeviceData>();
    t->address = address;
    t->metadata = std::move(metadata);
    return t;
}

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override { dm::test::setTiming(shortTiming()); }
    void TearDown() override { dm::test::resetTiming(); }
};

}  // namespace zttest
