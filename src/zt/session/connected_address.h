// The address of a device behind a base, as the host is handed it: the
// device's ZT route, the base's host device, whether a plug-in object made it,
// its upstream parent's route and the port below that parent. A ZT-level value
// that the events object and the host command hand out; the two members that
// reach the rooms above (createConnectedDevice, the host-command lookup) are
// defined in connected/address_links.cpp.
//
// The base's host command is never kept: the host may release it while a
// device behind the base is in use, so each operation looks it up through
// the host device and holds a use of it (frame/lifeline.h) for as long as it
// reaches it.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "connected_interfaces.h"
#include "frame/lifeline.h"
#include "frame/live_objects.h"
#include "zt/wire/address.h"

class BaseHostCommand2;

class ZTConnectedDeviceAddress final : public IConnectedDeviceExternalAddress {
public:
    // The base's host command for as long as it is reached; empty when there
    // is none, or once its end is asked for.
    using HostCommandUse = dm::Held<BaseHostCommand2>::Use;

    // Clones `own` and, when given, `parent`; the caller's addresses stay its own.
    ZTConnectedDeviceAddress(BaseHostCommand2* creator, IDevice* hostDevice, const ZTAddressPtr& own,
                             const ZTAddressPtr& parent, uint8_t port);
    // Registry key: a clone of the address and nothing else.
    explicit ZTConnectedDeviceAddress(const ZTAddressPtr& own);
    ZTConnectedDeviceAddress(const ZTConnectedDeviceAddress& other);
    ZTConnectedDeviceAddress& operator=(const ZTConnectedDeviceAddress&) = delete;
    ~ZTConnectedDeviceAddress() = default;

    void Release() override;                                            // 0
    bool isEqual(IConnectedDeviceAddress* other) override;              // 1
    bool contains(IConnectedDeviceAddress* other) override;             // 2
    IConnectedDeviceAddress* clone() override;                          // 3
    uint8_t getAddressFlag1() override;                                 // 4
    IDevice* getHostDevice() override;                                  // 5
    IDevice* getAlternateDevice() override;                             // 6
    void setAlternateDevice(IDevice* device) override;                  // 7
    IConnectedDevice* createConnectedDevice() override;                 // 8
    uint8_t getPort() override;                                         // 9
    IConnectedDeviceAddress* getUpStreamParentAddress() override;       // 10
    void* deletingDestructor(unsigned flags) override;                  // 11

    const ZTAddressPtr& ztAddress() const { return own_; }
    const ZTAddressPtr& parentAddress() const { return parent_; }
    void setAddressFlag1(uint8_t flag) { flag_ = flag; }

    // The plug-in's object behind the host device (never the alternate one),
    // or empty after logging why: none, not ours, or released.
    HostCommandUse getHostCommand() const;
    static HostCommandUse hostCommandOf(IDevice* hostDevice);
    // The host device as given at construction, without the alternate one.
    IDevice* ownHostDevice() const { return hostDevice_.load(); }
    // A removed device's address: every later operation sees no host device.
    void forgetHostDevices() {
        hostDevice_.store(nullptr);
        alternate_.store(nullptr);
    }

private:
    struct Made {
        bool byCreator;
    };
    ZTConnectedDeviceAddress(Made made, IDevice* hostDevice, const ZTAddressPtr& own, const ZTAddressPtr& parent,
                             uint8_t port);

    dm::LiveObject live_{this};  // first: known as ours for the whole life
    ZTAddressPtr own_;
    // Cleared by a removal on one thread while the device's operations read
    // them on others.
    std::atomic<IDevice*> alternate_{nullptr};
    std::atomic<IDevice*> hostDevice_{nullptr};
    // Whether a plug-in object made the address: tested for presence only,
    // so no pointer of it is kept to outlive it.
    bool hasCreator_ = false;
    uint8_t flag_ = 0;
    uint8_t port_ = 0;
    ZTAddressPtr parent_;
};
