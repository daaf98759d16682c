#include "sim/host_command_road.h"

namespace sim {

HostCommandRoad::HostCommandRoad(const ZtDeviceOptions& options) : device(makeZtDevice(options)), base(*device) {
    base.connect([this](const uint8_t* report, uint32_t length) { deliver(report, length); });
}

HostCommandRoad::~HostCommandRoad() {
    sink_.store(nullptr);
    base.pump().clear();
    base.connect({});
    base.waitIdle();
}

void HostCommandRoad::detach() {
    sink_.store(nullptr);
    base.waitIdle();
}

void HostCommandRoad::deliver(const uint8_t* report, uint32_t length) {
    if (length == 0 || report[0] != base.inputReportId()) return;
    if (reassembler_.add(report, length) != zt::Reassembler::Status::Complete) return;
    const auto& packet = reassembler_.packet();
    if (IDeviceSettings* settings = sink_.load()) settings->setData(10, packet.data(), static_cast<int>(packet.size()));
}

}  // namespace sim
