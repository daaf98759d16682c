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

std::vector<zt::Bytes> HostCommandRoad::delivered() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return delivered_;
}

void HostCommandRoad::clearDelivered() {
    std::lock_guard<std::mutex> lock(mutex_);
    delivered_.clear();
}

void HostCommandRoad::deliver(const uint8_t* report, uint32_t length) {
    if (length == 0 || report[0] != base.inputReportId()) return;
    if (reassembler_.add(report, length) != zt::Reassembler::Status::Complete) return;
    const auto& packet = reassembler_.packet();
    if (auto decoded = zt::decode(packet)) {
        std::lock_guard<std::mutex> lock(mutex_);
        delivered_.emplace_back(packet.begin(), packet.begin() + 2 + decoded->length);
    }
    if (IDeviceSettings* settings = sink_.load()) settings->setData(10, packet.data(), static_cast<int>(packet.size()));
}

}  // namespace sim
