// A host's subscriber of every callback kind of the events object (and of a
// connected device's list): the one recorder of what the plug-in fires.
// Records live only during the call, so each is copied there, with the slot
// (named by its own function, so that no name can go to another slot), its
// place in the order of every recorder's calls and the thread it came on.
//
//   sim::RecordingEventCallback rec;
//   rec.subscribe(*events);               // every register slot of the object
//   base.setInputUsage(0xB7, true);
//   ASSERT_TRUE(rec.waitFor(2));
//   EXPECT_EQ(rec.slots(), (std::vector<std::string>{"onTalkButtonPressed", "onButtonPressed"}));
//   EXPECT_EQ(rec.last().as<ButtonEventRecord>().code, 1);
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "connected_interfaces.h"
#include "events_interfaces.h"
#include "frame/timing.h"
#include "support/wait.h"

namespace sim {

struct FiredEvent {
    std::string slot;          // the slot's name
    int index = 0;             // the slot's index in its interface
    std::vector<uint8_t> bytes;  // the record (none for a slot without one); a DFU record: its kind, then its data bytes
    std::thread::id thread;
    uint64_t order = 0;        // across every recorder of the process

    // The record as its type; bytes it did not carry read as zero.
    template <class R>
    R as() const {
        R r;
        std::memset(&r, 0, sizeof r);
        std::memcpy(&r, bytes.data(), std::min(sizeof r, bytes.size()));
        return r;
    }
};

class RecordingEventCallback : public IDeviceEventsCallback,
                               public IDeviceEventsExtCallback,
                               public IBaseEventsCallback,
                               public IMobilePresenceEventsCallback,
                               public IMOCEventsCallback,
                               public IAudioSenseEventsCallback,
                               public IHIDPipeEventsCallback,
                               public IAudioIntelligenceEventsCallback,
                               public ILinkQualityEventsCallback,
                               public IDFUEventsCallback,
                               public IMOCEventsExtCallback,
                               public IConnectedDeviceCallback {
public:
    // Every register slot of the events object, through its interfaces as a host reaches them.
    void subscribe(IDeviceEvents& events);
    void unsubscribe(IDeviceEvents& events);

    std::vector<FiredEvent> all() const;
    std::vector<std::string> slots() const;
    // The latest call (an empty one before any).
    FiredEvent last() const;
    size_t size() const;
    // True once at least `count` calls are in; false after the limit.
    bool waitFor(size_t count, std::chrono::milliseconds limit = kWaitLimit) const;
    void clear();

    // A slot's name: that callback throws once its call is recorded, as a
    // failing host callback would. Set before the calls it is meant for.
    const char* throwFrom = nullptr;

    void onTalkButtonPressed(const ButtonEventRecord* r) override { add(__func__, 0, r); }
    void onButtonPressed(const ButtonEventRecord* r) override { add(__func__, 1, r); }
    void onMuteStateChanged(const ButtonEventRecord* r) override { add(__func__, 2, r); }
    void onAudioStateChanged(const ButtonEventRecord* r) override { add(__func__, 3, r); }
    void onFlashButtonPressed(const ButtonEventRecord* r) override { add(__func__, 4, r); }
    void onSmartButtonPressed(const ButtonEventRecord* r) override { add(__func__, 5, r); }
    void onBatteryLevelChanged(const int* level) override { add(__func__, 0, level); }
    void onHeadsetStateChanged(const DeviceEventRecord* r) override { add(__func__, 1, r); }
    void onBaseEventReceived(const BaseEventRecord* r) override { add(__func__, 0, r); }
    void onPresenceChanged(const MobilePresenceRecord* r) override { add(__func__, 0, r); }
    void mocEventsCallbackSlot0() override { add<char>(__func__, 0, nullptr); }
    void mocEventsCallbackSlot1() override { add<char>(__func__, 1, nullptr); }
    void mocEventsCallbackSlot2(const MOCEventRecord* r) override { add(__func__, 2, r); }
    void onHIDPipeEvent(const HIDPipeEventRecord* r) override { add(__func__, 0, r); }
    void onAALAcousticIncidentReportRecieved(const AALAcousticIncidentRecord* r) override { add(__func__, 0, r); }
    void onAALTWAReportRecieved(const AALTWARecord* r) override { add(__func__, 1, r); }
    void audioIntelligenceCallbackSlot2(const TalkweaveReportRecord* r) override { add(__func__, 2, r); }
    void linkQualityEventsCallbackSlot0(const LinkQualityRecord* r) override { add(__func__, 0, r); }
    void dfuEventsCallbackSlot0(const DFUEventRecord* r) override;
    void mocEventsExtCallbackSlot0(const DisplayEvent* e) override { add(__func__, 0, e); }
    void connectedDeviceCallbackSlot0() override { add<char>(__func__, 0, nullptr); }
    void connectedDeviceCallbackSlot1() override { add<char>(__func__, 1, nullptr); }
    void connectedDeviceCallbackSlot2(const DeviceEventRecord* r) override { add(__func__, 2, r); }
    void connectedDeviceCallbackSlot3(const BaseEventRecord* r) override { add(__func__, 3, r); }
    void connectedDeviceCallbackSlot4() override { add<char>(__func__, 4, nullptr); }
    void connectedDeviceCallbackSlot5(const DeviceNotifyRecord* r) override { add(__func__, 5, r); }

private:
    using Span = std::span<const uint8_t>;
    template <class R>
    void add(const char* slot, int index, const R* r) {
        record(slot, index, r ? Span(reinterpret_cast<const uint8_t*>(r), sizeof(R)) : Span());
    }
    // A record's bytes; a DFU record's come in two ranges (its kind, its data).
    void record(const char* slot, int index, Span first, Span more = {});

    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
    std::vector<FiredEvent> fired_;
};

}  // namespace sim
