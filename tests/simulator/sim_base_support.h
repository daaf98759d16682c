// Helpers of the tests of the test host's simulated base station: hand-built
// output fragments and a collector of the input reports it sends.
#pragma once

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

#include "sim/device/input_pump.h"
#include "sim/device/sim_base.h"
#include "sim/device/sim_zt.h"

namespace simtest {
namespace zt = sim::zt;
using namespace std::chrono_literals;
using dm::Clock;
using dm::Millis;

inline zt::Bytes hex(const std::string& text) {
    std::istringstream in(text);
    zt::Bytes out;
    unsigned v;
    while (in >> std::hex >> v) out.push_back(static_cast<uint8_t>(v));
    return out;
}

inline zt::Packet packet(uint8_t type, std::vector<zt::Element> elements, zt::Route route = zt::kRoot,
                  uint8_t kind = zt::KindType1) {
    zt::Packet p;
    p.kind = kind;
    p.type = type;
    p.route = route;
    p.elements = std::move(elements);
    return p;
}

inline zt::Bytes encoded(const std::vector<zt::Element>& elements) {
    zt::Bytes out;
    for (const auto& e : elements) e.appendTo(out);
    return out;
}

// Writes a packet the way the plug-in's transport does: full-length output reports.
inline void writeRequest(sim::TestDevice& device, const zt::Bytes& bytes) {
    IReport* report = device.attributes->createReport(HID_REPORT_OUTPUT);
    uint8_t id = 0;
    ASSERT_EQ(report->findReportId(0xFFA2, 0xBE, &id), 0);
    for (auto& f : zt::fragment(bytes, id, device.hid->caps.outputReportLength))
        ASSERT_EQ(report->writeReport(f.data(), static_cast<uint32_t>(f.size())), 0);
    report->release();
}

inline void writeRequest(sim::TestDevice& device, const zt::Packet& p) { writeRequest(device, zt::encode(p)); }

inline void writeReports(sim::TestDevice& device, const std::vector<zt::Bytes>& reports) {
    IReport* report = device.attributes->createReport(HID_REPORT_OUTPUT);
    for (const auto& r : reports) report->writeReport(r.data(), static_cast<uint32_t>(r.size()));
    report->release();
}

// The host's side of the input reports: joins them with the sim's own reassembler.
class Collector {
public:
    struct Received {
        zt::Bytes bytes;  // joined chunks, fill included
        std::thread::id thread;
        Clock::time_point at;
        std::optional<zt::Decoded> decoded() const { return zt::decode(bytes); }
    };

    sim::InputPump::Sink sink() {
        return [this](const uint8_t* r, uint32_t n) { add(r, n); };
    }

    bool waitPackets(size_t n, Millis timeout = 5000ms) {
        std::unique_lock<std::mutex> lock(mutex_);
        return cv_.wait_for(lock, timeout, [&] { return packets_.size() >= n; });
    }
    std::vector<Received> packets() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return packets_;
    }
    std::vector<zt::Bytes> reports() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return reports_;
    }
    size_t errors() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return errors_;
    }

private:
    void add(const uint8_t* r, uint32_t n) {
        std::lock_guard<std::mutex> lock(mutex_);
        reports_.emplace_back(r, r + n);
        auto status = joiner_.add(r, n);
        if (status == zt::Reassembler::Status::Error) ++errors_;
        if (status == zt::Reassembler::Status::Complete) {
            packets_.push_back({joiner_.packet(), std::this_thread::get_id(), Clock::now()});
            cv_.notify_all();
        }
    }

    mutable std::mutex mutex_;
    std::condition_variable cv_;
    zt::Reassembler joiner_;
    std::vector<zt::Bytes> reports_;
    std::vector<Received> packets_;
    size_t errors_ = 0;
};

// The packet bytes a reply starts with (the rest is fill).
inline zt::Bytes head(const zt::Bytes& bytes, size_t n) { return zt::Bytes(bytes.begin(), bytes.begin() + std::min(n, bytes.size())); }

// The collector outlives the base, whose pump may still be delivering to it.
struct Attached {
    Collector in;
    std::shared_ptr<sim::TestDevice> device = sim::makeZtDevice();
    sim::SimBase base{*device};
    Attached() { base.connect(in.sink()); }
};

}  // namespace simtest
