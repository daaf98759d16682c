// A simulated headset base set up the way a host sets up a device for call
// control: GetHostCommand, GetDeviceEvents and GetDeviceListener for one
// device. The headset presses its call and mute buttons through the base's
// input reports (on the base's input-report thread), and follows the mute
// state the host writes to it.
//
//   sim::ListenerRoad road;
//   road.open(&GetHostCommand, &GetDeviceEvents, &GetDeviceListener);
//   road.listener->regCbDeviceListener(&callback);
//   road.pressMute();
#pragma once

#include <vector>

#include "listener_interfaces.h"
#include "sim/rigs/host_command_road.h"

namespace sim {

using GetDeviceListenerFn = IDeviceListenerDisposable*(DM_CDECL*)(IDevice*, const DMChar*);

inline constexpr uint8_t kMuteStateReportId = 0x22;  // feature on/off usage 0xB5: the headset's mute
inline constexpr uint8_t kMuteWriteReportId = 0x23;  // output value usage 0xB5: 2 mute, 1 unmute

struct ListenerRoad {
    // The base of eventInputUsages() with the headset's mute state and mute write.
    static ZtDeviceOptions headsetOptions();

    ListenerRoad();
    ~ListenerRoad();  // closes
    ListenerRoad(const ListenerRoad&) = delete;
    ListenerRoad& operator=(const ListenerRoad&) = delete;

    // False (and nothing left open) when an object or interface is missing.
    bool open(GetHostCommandFn getHostCommand, GetDeviceEventsFn getDeviceEvents,
              GetDeviceListenerFn getDeviceListener, const DMChar* listenerName = nullptr);
    // Releases the listener, then closes the road.
    void close();

    // The headset. Each press is sent at once; waitIdle() waits for its handling.
    void pressTalk();             // the call button: made, then broken
    // Toggles the headset's mute and reports the change, once what was sent
    // before has been handled.
    void pressMute();
    void setAudioLink(bool on);   // the audio link to the headset (a call's audio)
    void setVoipTalk(bool on);    // the base's VOIP talk state
    bool headsetMuted() const;
    bool waitIdle() { return road.base.waitIdle(); }

    // The output reports the plug-in sent to the headset's mute write, in order.
    std::vector<Bytes> muteWrites() const;

    HostCommandRoad road;
    IDeviceListenerDisposable* listenerObject = nullptr;
    IDeviceListener* listener = nullptr;

private:
    void setHeadsetMuted(bool muted);
    bool muteChanged_ = false;  // the state of usage 0x9C; pressed from one thread
};

}  // namespace sim
