// The host's device manager for tests: records callback registrations and
// extension requests, and answers the latter with `ext`.
#pragma once

#include <mutex>
#include <utility>
#include <vector>

#include "host_device.h"

namespace sim {

struct TestDeviceManager : IDeviceManager {
    int managerSlot0() override { return 0; }
    int managerSlot1() override { return 0; }
    int managerSlot2() override { return 0; }
    int managerSlot3() override { return 0; }
    int managerSlot4() override { return 0; }
    int managerSlot5() override { return 0; }
    int managerSlot6() override { return 0; }
    int managerSlot7() override { return 0; }
    int managerSlot8() override { return 0; }
    int managerSlot9() override { return 0; }
    int managerSlot10() override { return 0; }
    int registerCallback(IDeviceManagerCallback* callback) override {
        registered.push_back(callback);
        return 0;
    }
    int managerSlot12() override { return 0; }
    int managerSlot13() override { return 0; }
    int managerSlot14() override { return 0; }
    int managerSlot15() override { return 0; }
    IDeviceBaseExt* getDeviceExt(IDevice* device, int flag) override {
        std::lock_guard<std::mutex> lock(mutex);
        extCalls.push_back({device, flag});
        return ext;
    }

    // What getDeviceExt answers (a sim::TestDeviceExt, say); null: no extension.
    IDeviceBaseExt* ext = nullptr;
    std::vector<IDeviceManagerCallback*> registered;
    std::vector<std::pair<IDevice*, int>> extCalls;  // read once the plug-in's threads are quiet
    std::mutex mutex;
};

}  // namespace sim
