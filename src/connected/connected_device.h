// A device behind a base (headset, mobile phone, dongle), reached through the
// base's ZT link with its own route address. The host asks an address to
// create it; the creation negotiates the protocol version with the device
// and waits for its metadata. Every setting goes through the embedded facade.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include <boost/thread/condition_variable.hpp>
#include <boost/thread/recursive_mutex.hpp>

#include "zt/session/connected_address.h"
#include "connected/connected_device_settings.h"
#include "connected_interfaces.h"
#include "events/event_lists.h"
#include "frame/lifetime.h"
#include "frame/live_objects.h"
#include "frame/text.h"
#include "zt/session/metadata.h"

class BaseHostCommand2;

class ZTConnectedDevice final : public IConnectedDeviceInternal {
public:
    using Callbacks = ::detail::ObservableBase<IConnectedDeviceCallback, IConnectedDeviceCallback*>;

    // The maker's USB vendor id (slot 2).
    static constexpr int32_t kVendorId = 0x047F;
    // Rounds of the host's remove-child call in one removal: a host that keeps
    // answering 0 must not hold the thread for ever.
    static constexpr int kMaxChildRemovals = 256;

    // The new device, owned by the caller, or null. Refused (null) on the
    // input-report thread: its metadata could only arrive on that thread.
    static ZTConnectedDevice* createConnectedDevice(ZTConnectedDeviceAddress* address);
    // The device whose metadata a creation awaits at the address, or null.
    static ZTConnectedDevice* findConnectedDevice(const std::shared_ptr<ZTAddress>& address, IDevice* hostDevice);

    // IConnectedDeviceInternal
    void Release() override;                                                                // 0
    int32_t getProductID() override;                                                        // 1
    int32_t getVendorID() override;                                                         // 2
    int getProductName(DMChar* buffer, unsigned capacity) override;                         // 3
    int getSerialNumber(uint8_t* buffer, int32_t size) override;                            // 4
    int getFirmwareVersion(int32_t type, DMChar* buffer, unsigned capacity) override;       // 5
    int getDeviceText(DMChar* buffer, uint32_t size) override;                              // 6
    int getModelID(uint16_t* modelId) override;                                             // 7
    int getDeviceSettings(IConnectedDeviceSettings** out) override;                         // 8
    int regCbConnectedDevice(IConnectedDeviceCallback* callback) override;                  // 9
    int unregCbConnectedDevice(IConnectedDeviceCallback* callback) override;                // 10
    bool IsConnected() override;                                                            // 11
    bool isMobilePhone() override;                                                          // 12
    bool isHeadset() override;                                                              // 13
    IConnectedDeviceAddress* getAddress() override;                                         // 14
    Callbacks* getConnectedDeviceCallbacks() override;                                      // 15
    bool onHostDeviceRemoved(IDevice* hostDevice, bool* stillInUse) override;               // 16
    bool isTechnologyActive(uint8_t technology) override;                                   // 17
    void* deletingDestructor(unsigned flags) override;                                      // 18

    // Called by the registry on the thread that delivers the metadata.
    void setZTMetaData(const DeviceMetadata& metadata);
    void setZTProtocolVersion(int version);
    void setConnected(bool connected);
    int populateConnectionTechnologies();
    // The state the device reported for a technology below it (0 when not listed).
    int connectionTechnologyState(int technology, int* state);

    ZTConnectedDeviceAddress* addressObject() const { return address_.get(); }
    int protocolVersion();
    // Whether setZTMetaData has run (untraced: asked while a negotiation waits).
    bool hasMetadata();
    ZTConnectedDeviceSettings& settings() { return settings_; }

private:
    explicit ZTConnectedDevice(const ZTConnectedDeviceAddress& address);
    ~ZTConnectedDevice();
    ZTConnectedDevice(const ZTConnectedDevice&) = delete;
    ZTConnectedDevice& operator=(const ZTConnectedDevice&) = delete;

    using Usage = ZTConnectedDeviceSettings::ZTConnectedDeviceSettingsUsage;

    // A use of the base's host command, or empty; logs the address's lines
    // when missing. Held while the base is reached, so the base's end waits for it.
    ZTConnectedDeviceAddress::HostCommandUse baseHostCommand(const Usage& usage) const;
    // Waits for the metadata under the device lock; true once it has come.
    bool waitUntilConnected();
    // Destroys the device, never on its facade's worker thread (which its
    // destruction joins): from there a library thread of its own does it.
    void destroy(bool onWorker);
    int readProductId(const Usage& usage);
    int readProductName(const Usage& usage, DMString& name);
    bool decideHeadset(const Usage& usage, int& decision);
    int ensureTechnologies(const Usage& usage);

    dm::LiveObject live_{this};  // first: the host hands the device back, known as ours for its whole life
    std::shared_ptr<ZTConnectedDeviceAddress> address_;
    Callbacks callbacks_;
    boost::recursive_mutex lock_;  // the device lock: version, flag, metadata hand-over, caches
    boost::condition_variable_any connectedCondition_;
    int version_ = 0;
    bool connected_ = false;
    int32_t productId_ = 0;  // 0: not read yet
    int headset_ = 2;        // 2 undecided, 1 yes, 0 no
    DMString firmwareVersion_;
    std::optional<std::array<uint8_t, 16>> serialNumber_;
    ZTConnectedDeviceSettings settings_;
    DMString productName_;
    std::map<uint8_t, int32_t> technologies_;
    std::atomic<bool> removing_{false};
    dm::LibraryObjectCount counted_;
};
