// The device of the ZT fuzz targets: a simulated device whose answer to a
// request (set by the input) is handed to setZTData while the request's last
// fragment is written, so a zero-time exchange finds it after its first look,
// and nothing waits. A fresh device-settings object serves each input, on a
// device inited with the given metadata; the packets of its path and what
// the input did to the metadata go back at the end, so inputs do not build
// on each other and the leak check finds nothing the input did not free.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "frame/timing.h"
#include "sim/device/sim_base.h"
#include "zt/session/controller.h"
#include "zt/session/device_settings.h"
#include "zt/session/metadata.h"
#include "zt/session/process_state.h"

namespace fuzzin {

class ZtDevice {
public:
    explicit ZtDevice(DeviceMetadata inited) : metadata_(std::move(inited)) {
        dm::Timing t;
        t.exchangeStep = dm::Millis{0};
        t.exchangeLimit = dm::Millis{0};
        t.negotiationStep = dm::Millis{0};
        t.supportQueryTries = 0;
        t.fileTransferLimit = dm::Millis{0};
        dm::test::setTiming(t);
        device_ = sim::makeZtDevice();
        device_->hid->onOutput = [this](HidReportType, const sim::Bytes& report) {
            if (!settings_ || answer.empty() || report.size() < 3 || report[1] != report[2]) return;
            std::vector<uint8_t> bytes;
            bytes.swap(answer);
            settings_->setZTData(10, bytes.data(), static_cast<int>(bytes.size()));
        };
        path_ = ZTDeviceSettings(device_.get()).getDevicePath();
        dm::zt::controller()->onDeviceInit(path_);
        auto& s = dm::zt::state();
        std::lock_guard<std::mutex> lock(s.metadataMutex);
        s.deviceMetadataByPath[path_] = metadata_;
    }

    ZTDeviceSettings& begin() {
        settings_ = std::make_unique<ZTDeviceSettings>(device_.get());
        return *settings_;
    }

    void end() {
        settings_.reset();
        answer.clear();
        answer.shrink_to_fit();
        auto& s = dm::zt::state();
        {
            std::lock_guard<std::mutex> received(s.receivedPacketsMutex);
            s.rootPacketsByPath.erase(path_);
            s.rootStoresByPath.erase(path_);
        }
        {
            // Copied back only when the input changed it.
            std::lock_guard<std::mutex> lock(s.metadataMutex);
            DeviceMetadata& m = s.deviceMetadataByPath[path_];
            if (m != metadata_) m = metadata_;
        }
        s.matchedResponsePacket = ZTPacket();
        dm::zt::controller()->onDeviceInit(path_);
        device_->hid->clearEvents();
    }

    // What the device says to the next request.
    std::vector<uint8_t> answer;

private:
    std::shared_ptr<sim::TestDevice> device_;
    std::unique_ptr<ZTDeviceSettings> settings_;
    DeviceMetadata metadata_;
    DMString path_;
};

}  // namespace fuzzin
