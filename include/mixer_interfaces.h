// The PC audio mixers, owned and called by the device-events object.
#pragma once

#include <cstdint>

#include "disposable.h"
#include "dm_types.h"

struct IAudioMixer : IDisposable {
    virtual bool attach(const DMChar* deviceName) = 0;       // 1, not null
    virtual void detach() = 0;                               // 2, may run more than once
    virtual void setMicrophoneMute(bool mute) = 0;           // 3
    virtual bool getMicrophoneMute() = 0;                    // 4
    virtual void decrementVolume() = 0;                      // 5
    virtual void incrementVolume() = 0;                      // 6
    virtual void* deletingDestructor(unsigned flags) = 0;    // 7
};

// Core Audio mixer only; callers cast and skip the call when the cast fails.
struct IAudioMixerExt {
    virtual bool getKelmModifiedMuteState() = 0;             // 0
    virtual bool setVolumeLevel(float level) = 0;            // 1, 1/256 dB
};

// Called by the endpoint-volume callback: source 1 own change, 2 other.
struct IEndpointMuteState {
    virtual void SaveEndpointMuteState(int32_t source, int32_t muted) = 0;  // 0
};
