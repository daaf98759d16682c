// Helpers of the ZT session tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "frame/timing.h"
#include "sim/host/recording_log.h"
#include "sim/rigs/zt_rig.h"
#include "zt/session/controller.h"
#include "zt/session/process_state.h"

namespace zttest {

using namespace std::chrono_literals;
namespace szt = sim::zt;
using sim::ZtRig;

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
    t->metadata = std::make_shared<const DeviceMetadata>(std::move(metadata));
    return t;
}

// The recorder is the fixture's, so it outlives the rigs of a test body and
// their input-report threads.
class RealTimingTest : public ::testing::Test {
protected:
    sim::RecordingLog log;
};

class SessionTest : public RealTimingTest {
protected:
    void SetUp() override { dm::test::setTiming(shortTiming()); }
    void TearDown() override { dm::test::resetTiming(); }
};

}  // namespace zttest
