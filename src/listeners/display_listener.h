// The listener of a device with a display: call control in a reduced form
// (mute written at once), the host's display data through the encoder, the
// last text the display sent, and dial-pad keys shared by every display
// listener of the device.
#pragma once

#include <atomic>
#include <memory>

#include <boost/thread/mutex.hpp>

#include "events_interfaces.h"
#include "frame/device_decorator.h"
#include "frame/dllwrap.h"
#include "host_device.h"
#include "listener_interfaces.h"
#include "listeners/display_encoder.h"
#include "listeners/listener_events.h"
#include "listeners/listener_host.h"
#include "listeners/listener_query.h"

class BaseDisplayDeviceListener2 : public IDeviceListenerDisposable,
                                   public IDeviceListener,
                                   public IDisplayDeviceListener,
                                   public IDeviceEventsCallback,
                                   public IDeviceEventsExtCallback,
                                   public IBaseEventsCallback,
                                   public IHIDPipeEventsCallback,
                                   public IMobilePresenceEventsCallback,
                                   public IDialedKeyReceiver {
public:
    // Throws DevMgrExc (code 1) when the host cannot give the device
    // attributes, the host command or the device events.
    explicit BaseDisplayDeviceListener2(IDevice* device);
    // Built without its subscriptions and its dialed-key registration;
    // attach() makes them (the wrapper calls it once the object is whole) and
    // detach() cancels them. Both act once.
    BaseDisplayDeviceListener2(IDevice* device, dm::AttachLater);
    virtual ~BaseDisplayDeviceListener2();
    void attach();
    void detach();
    BaseDisplayDeviceListener2(const BaseDisplayDeviceListener2&) = delete;
    BaseDisplayDeviceListener2& operator=(const BaseDisplayDeviceListener2&) = delete;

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

    // IDisplayDeviceListener
    int SetLocale(int locale) override;
    int SetPresence(int first, int second) override;
    int SetDefaultSoftphone(int softphone) override;
    int SetDateTime(const DisplayDateTime* dateTime) override;
    int SetDateTimeFormat(int locale) override;
    int SetSoftphoneName(int id, const DMChar* name) override;
    int SetMultiCallState(int count, IDisplayCallEntry** entries) override;
    int displayListenerSlot7() override;
    const DMChar* displayListenerSlot8() override;

    // IDeviceEventsCallback
    void onTalkButtonPressed(const ButtonEventRecord*) override {}
    void onButtonPressed(const ButtonEventRecord* record) override;
    void onMuteStateChanged(const ButtonEventRecord* record) override;
    void onAudioStateChanged(const ButtonEventRecord* record) override;
    void onFlashButtonPressed(const ButtonEventRecord*) override {}
    void onSmartButtonPressed(const ButtonEventRecord*) override {}

    // IDeviceEventsExtCallback
    void onBatteryLevelChanged(const int*) override {}
    void onHeadsetStateChanged(const DeviceEventRecord* record) override;

    // IBaseEventsCallback
    void onBaseEventReceived(const BaseEventRecord* record) override;

    // IHIDPipeEventsCallback
    void onHIDPipeEvent(const HIDPipeEventRecord* record) override;

    // IMobilePresenceEventsCallback
    void onPresenceChanged(const MobilePresenceRecord* record) override;

    // IDialedKeyReceiver
    void onDialedKey(const int* key) override;

    const DMString& devicePath() const { return events_.devicePath(); }

    // The calls in progress: Release's end waits for the last one.
    dm::Lifeline& lifeline() { return *lifeline_; }
    std::shared_ptr<dm::Lifeline> sharedLifeline() const { return lifeline_; }
    // No thread of its own: its end runs wherever the last call leaves.
    bool endsOnOwnThread() { return false; }

private:
    template <class Call>
    int encode(const char* function, Call call);
    void RegisterForDisplayEvents();
    void UnregisterForDisplayEvents();
    template <class I, class Call>
    int forwardExt(int castFails, Call call);

    // First: its end waits for the calls in progress.
    std::shared_ptr<dm::Lifeline> lifeline_ = std::make_shared<dm::Lifeline>();
    DeviceDecorator decorator_;
    // The host command and events object given (none without the attributes),
    // and the host command the encoder writes through.
    dm::listeners::ListenerHost host_;
    dm::listeners::ListenerHost encoderOutput_;
    std::unique_ptr<HidPipeDataEncode> encoder_;
    bool attached_ = false;
    // The display's last text and value (input-report thread) and the text
    // the talk button confirmed (read by the host).
    boost::mutex displayMutex_;
    int receivedValue_ = 0;
    DMString receivedText_;
    DMString confirmedText_;
    boost::mutex listenerMutex_;  // serialises inCall
    dm::listeners::ListenerEvents events_;
    DeviceListenerQuery query_;
};
