// The call-control listener: the host's call-control operations on one
// device, forwarded to the device's host-command object (mute writes paced by
// the delayed-mute window), and the device's events turned into listener
// records for the host's IDeviceListenerCallback subscribers.
#pragma once

#include "events_interfaces.h"
#include "frame/dllwrap.h"
#include "host_device.h"
#include "listener_interfaces.h"
#include "listeners/delayed_mute.h"
#include "listeners/listener_events.h"
#include "listeners/listener_host.h"
#include "listeners/listener_query.h"

class BaseDeviceListener2 : public IDeviceListenerDisposable,
                            public IDeviceListener,
                            public IDeviceEventsCallback,
                            public IDeviceEventsExtCallback,
                            public IBaseEventsCallback,
                            public IMobilePresenceEventsCallback,
                            public IAudioIntelligenceEventsCallback,
                            public ILarkspurListener,
                            private dm::listeners::MuteDevice {
public:
    // Missing host objects stay null: no subscriptions without the events
    // object, no mute writes without the attributes, 1 from the forwarded
    // operations without the host command.
    explicit BaseDeviceListener2(IDevice* device);
    // Built without its subscriptions; attach() makes them (the wrapper calls it
    // once the object is whole) and detach() cancels them. Both act once.
    BaseDeviceListener2(IDevice* device, dm::AttachLater);
    virtual ~BaseDeviceListener2();
    void attach();
    void detach();
    BaseDeviceListener2(const BaseDeviceListener2&) = delete;
    BaseDeviceListener2& operator=(const BaseDeviceListener2&) = delete;

    // IDeviceListenerDisposable
    void Release() override;                            // 0
    void* deletingDestructor(unsigned flags) override;  // 1

    // IDeviceListener
    IDeviceListenerQuery* getInterfaceQuery() override;
    int ring(bool on) override;
    int getAudioState(int* state) override;
    int setAudioState(int state) override;
    int getMute(bool* muted) override;
    int setMute(bool mute) override;
    int getQuickraise(bool* enabled) override;
    int setQuickraise(bool enabled) override;
    int getAudioMixerState(int unused) override;
    int setAudioMixerState(int unused) override;
    int getDefaultLine(int* line) override;
    int setDefaultLine(int line) override;
    int inCall(bool active) override;
    int setActiveLink(int line, bool active) override;
    int isLineActive(int line, bool* active) override;
    int hold(int line, bool on) override;
    int getHoldState(int line, bool* held) override;
    int getAudioLinkState(int* state) override;
    int getAudioLocation(int* location) override;
    int regCbDeviceListener(IDeviceListenerCallback* callback) override;
    int unregCbDeviceListener(IDeviceListenerCallback* callback) override;
    int setInterfaceMixing(int line, int otherLine, bool enable) override;

    // IDeviceEventsCallback
    void onTalkButtonPressed(const ButtonEventRecord* record) override;
    void onButtonPressed(const ButtonEventRecord* record) override;
    void onMuteStateChanged(const ButtonEventRecord* record) override;
    void onAudioStateChanged(const ButtonEventRecord* record) override;
    void onFlashButtonPressed(const ButtonEventRecord* record) override;
    void onSmartButtonPressed(const ButtonEventRecord* record) override;

    // IDeviceEventsExtCallback
    void onBatteryLevelChanged(const int* level) override;
    void onHeadsetStateChanged(const DeviceEventRecord* record) override;

    // IBaseEventsCallback
    void onBaseEventReceived(const BaseEventRecord* record) override;

    // IMobilePresenceEventsCallback
    void onPresenceChanged(const MobilePresenceRecord* record) override;

    // IAudioIntelligenceEventsCallback: not subscribed by the listener itself.
    void onAALAcousticIncidentReportRecieved(const AALAcousticIncidentRecord* record) override;
    void onAALTWAReportRecieved(const AALTWARecord* record) override;
    void audioIntelligenceCallbackSlot2(const TalkweaveReportRecord*) override {}

    // ILarkspurListener, called by the host on its own thread.
    void larkspurListenerSlot0(bool on) override;
    void larkspurListenerSlot1(bool on) override;

    const DMString& devicePath() const { return events_.devicePath(); }
    // The calls in progress: Release's end waits for the last one.
    dm::Lifeline& lifeline() { return *lifeline_; }
    std::shared_ptr<dm::Lifeline> sharedLifeline() const { return lifeline_; }
    // The mute timer's thread, which the end joins.
    bool endsOnOwnThread() { return mute_.expiringHere(); }
    // For tests: whether a mute value waits for the timer, and which.
    bool mutePending(bool* value) { return mute_.pending(value); }

private:
    // MuteDevice
    bool currentMute() override;
    void writeMuteNow(bool muted) override;

    void RegisterForDeviceEvents();
    void UnregisterForDeviceEvents();
    // Traced, in the net: the host command cast to I, or castFails without a call.
    template <class I, class Call>
    int forward(const char* name, int castFails, Call call);

    // First: its end waits for the calls in progress.
    std::shared_ptr<dm::Lifeline> lifeline_ = std::make_shared<dm::Lifeline>();
    IDevice* device_;                         // borrowed
    dm::listeners::ListenerHost host_;        // the host command and events object given
    IDeviceAttributes* attributes_ = nullptr; // borrowed
    bool attached_ = false;
    dm::listeners::ListenerEvents events_;
    DeviceListenerQuery query_;
    dm::listeners::DelayedMute mute_;  // last: its timer is joined before the rest goes
};
