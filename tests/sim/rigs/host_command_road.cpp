/*
 * Sits between the plug-in and a simulated base and journals reports in both directions. Output
 * reports pass through a hook wrapped around the base's own; input reports arrive through the
 * base's callback and go on to the events object. open builds the host's objects and publishes the
 * input pointer last; close withdraws it first. Both directions append to one journal under
 * mutex_, so its order is the order of entry.
 */
#include "sim/rigs/host_command_road.h"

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
    // The existing hook is kept in toBase_ before it is replaced, as the new one must still
    // forward each report to the base.
    toBase_ = std::move(device->hid->onOutput);
    device->hid->onOutput = [this](HidReportType type, const Bytes& report) {
        enter(Crossing::Way::Out, report.data(), report.size());
        toBase_(type, report);
    };
}

HostCommandRoad::~HostCommandRoad() {
    close();
    base.pump().clear();
    base.connect({});
    base.waitIdle();
    // The device is shared and may outlive this object, so the hook that captures this must not
    // stay on it.
    device->hid->onOutput = std::move(toBase_);
}

bool HostCommandRoad::open(GetHostCommandFn getHostCommand, GetDeviceEventsFn getDeviceEvents) {
    command = getHostCommand(device.get());
    settings = settingsOf(command);
    // The host's device object hands the host command to the events object.
    device->hostCommand = dynamic_cast<IHostCommand*>(command);
    // The events object is requested after device->hostCommand is set, so it can find the command
    // there.
    events = settings ? getDeviceEvents(device.get()) : nullptr;
    auto* input = dynamic_cast<IDeviceEvents*>(events);
    if (!input) {
        close();
        return false;
    }
    input_.store(input);
    return true;
}

void HostCommandRoad::close() {
    input_.store(nullptr);
    // A delivery may already have loaded the pointer, so clearing it is not enough: the wait must
    // come before the release.
    base.waitIdle();  // no delivery runs any more
    if (events) events->Release();
    if (command) command->Release();
    events = nullptr;
    command = nullptr;
    settings = nullptr;
    device->hostCommand = nullptr;
}

std::vector<HostCommandRoad::Crossing> HostCommandRoad::crossings() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Returns a copy, so a caller can go through it while reports keep crossing.
    return crossings_;
}

void HostCommandRoad::clearCrossings() {
    std::lock_guard<std::mutex> lock(mutex_);
    crossings_.clear();
}

void HostCommandRoad::enter(Crossing::Way way, const uint8_t* report, size_t length) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The bytes are copied because the buffer belongs to the caller.
    crossings_.push_back({way, zt::Bytes(report, report + length)});
}

// Entered before the plug-in sees it: the plug-in's answer to the report wakes
// the host thread, which may read the journal at once.
void HostCommandRoad::deliver(const uint8_t* report, uint32_t length) {
    enter(Crossing::Way::In, report, length);
    // The pointer is loaded once, so stopInput can't null it between the test and the call.
    // Without an events object the report is still journalled.
    if (IDeviceEvents* input = input_.load()) input->setInputReport(report, length);
}

}  // namespace sim
