/*
 * Feeds a simulated device's input reports to an events object and keeps a list of the packets
 * they carry. open gets the host command, its settings and the events object, then publishes the
 * input pointer that deliver loads for each report. close withdraws that pointer before it
 * releases anything. The packet list is guarded by mutex_, as it is filled during delivery and
 * read by callers.
 */
#include "sim/host_command_road.h"

namespace sim {

IDeviceSettings* settingsOf(IHostCommandDisposable* command) {
    auto* hostCommand = dynamic_cast<IHostCommand*>(command);
    IHostCommandQuery* query = hostCommand ? hostCommand->getInterfaceQuery() : nullptr;
    IDeviceSettings* settings = nullptr;
    if (query) query->queryDeviceSettings(&settings);
    return settings;
}

HostCommandRoad::HostCommandRoad(const ZtDeviceOptions& options) : device(makeZtDevice(options)), base(*device) {
    base.connect([this](const uint8_t* report, uint32_t length) { deliver(report, length); });
}

// The callback captures this, so queued input is cleared, the callback replaced and a running one
// waited for before the members go.
HostCommandRoad::~HostCommandRoad() {
    close();
    base.pump().clear();
    base.connect({});
    base.waitIdle();
}

bool HostCommandRoad::open(GetHostCommandFn getHostCommand, GetDeviceEventsFn getDeviceEvents) {
    command = getHostCommand(device.get());
    settings = settingsOf(command);
    // The host's device object hands the host command to the events object.
    device->hostCommand = dynamic_cast<IHostCommand*>(command);
    events = settings ? getDeviceEvents(device.get()) : nullptr;
    // The cast of a null events pointer is null, so this one check also covers a missing command
    // or settings table.
    auto* input = dynamic_cast<IDeviceEvents*>(events);
    if (!input) {
        close();
        return false;
    }
    input_.store(input);
    return true;
}

void HostCommandRoad::close() {
    // The order matters: withdrawing the pointer stops new calls, the wait lets a running call
    // finish, and only then can the events object be released.
    input_.store(nullptr);
    base.waitIdle();  // no delivery runs any more
    if (events) events->Release();
    if (command) command->Release();
    events = nullptr;
    command = nullptr;
    settings = nullptr;
    device->hostCommand = nullptr;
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
    // The events object gets the raw report before any filtering, even an empty one or one with
    // another report id.
    if (IDeviceEvents* input = input_.load()) input->setInputReport(report, length);
    if (length == 0 || report[0] != base.inputReportId()) return;
    // A packet split over three reports adds one entry, after the third; the earlier two return
    // here.
    if (reassembler_.add(report, length) != zt::Reassembler::Status::Complete) return;
    const auto& packet = reassembler_.packet();
    if (auto decoded = zt::decode(packet)) {
        std::lock_guard<std::mutex> lock(mutex_);
        delivered_.push_back(zt::packetBytes(packet, *decoded));
    }
}

}  // namespace sim
