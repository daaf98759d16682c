// A host-command object on a test-host device, with a recording stand-in
// behind its ZT paths, as the host-command object's tests build it. The log
// recorder comes first, so that it outlives the object's worker thread.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "frame/dllwrap.h"
#include "hostcommand/host_command.h"
#include "recording_device_settings.h"
#include "sim/host/recording_log.h"
#include "sim/host/test_manager.h"
#include "sim/host/vendor_usages.h"

struct HostCommandRig {
    HostCommandRig() = default;
    HostCommandRig(const HostCommandRig&) = delete;
    HostCommandRig& operator=(const HostCommandRig&) = delete;
    ~HostCommandRig() { release(); }

    // A fresh device with these usages (and its attributes, or none), a fresh
    // object and stand-in; the log starts empty.
    void make(std::vector<sim::UsageDecl> usages, bool attributes = true) {
        release();
        device = std::make_unique<sim::VendorDevice>(std::move(usages));
        device->device.failAttributes = !attributes;
        device->device.manager = &manager;
        recorder = std::make_unique<RecordingDeviceSettings>(&device->device);
        command = new DLLwrap<BaseHostCommand2>(&device->device);
        command->setForwardTarget(recorder.get());
        log.clear();
    }
    void release() {
        if (command) command->Release();
        command = nullptr;
    }

    void deviceValue(uint16_t usage, int value) { device->hid->setDeviceValue(0xFFA2, usage, value); }
    size_t featureReads() const { return sim::eventsOf(*device->hid, sim::ReportEvent::ReadFeature).size(); }
    // The values written to an output value usage, in order.
    std::vector<int> written(uint16_t usage) const {
        std::vector<int> out;
        for (const auto& e : sim::eventsOf(*device->hid, sim::ReportEvent::SetValue))
            if (e.type == HID_REPORT_OUTPUT && e.usage == usage) out.push_back(e.value);
        return out;
    }
    // The sent output reports cut to their first n bytes.
    std::vector<sim::Bytes> sent(size_t n) const {
        std::vector<sim::Bytes> out;
        for (auto b : sim::sentReports(*device->hid)) {
            b.resize(n);
            out.push_back(b);
        }
        return out;
    }

    sim::RecordingLog log;
    sim::TestDeviceManager manager;
    std::unique_ptr<sim::VendorDevice> device;
    std::unique_ptr<RecordingDeviceSettings> recorder;
    BaseHostCommand2* command = nullptr;
};

// The settings tests' rig: value writes of every report type, the first one
// of a usage, and the calls that reached the stand-in.
struct SettingsRig : HostCommandRig {
    std::vector<sim::ReportEvent> valueWrites() const {
        return sim::eventsOf(*device->hid, sim::ReportEvent::SetValue);
    }
    // The first value written to the usage, or -1000 when none was.
    int firstWritten(uint16_t usage) const {
        for (const auto& e : valueWrites())
            if (e.usage == usage) return e.value;
        return -1000;
    }
    std::vector<RecordedCall>& calls() { return recorder->calls; }
    static RecordedCall zt(const char* op, std::vector<RecordedArg> args) { return {op, std::move(args)}; }
};
