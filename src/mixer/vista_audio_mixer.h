// The PC audio mixer on Core Audio, for Windows 6 and later: the render and
// capture endpoints whose friendly names hold the device's name, moved and
// muted with an event context of the plug-in's own, and a callback that notes
// whether the last change notification was the plug-in's own mute.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "frame/text.h"
#include "mixer_interfaces.h"
#include "platform/mixer_coreaudio.h"

class CAudioEndpointVolumeCallback final : public dm::platform::coreaudio::CallbackSink {
public:
    explicit CAudioEndpointVolumeCallback(IEndpointMuteState* owner);
    ~CAudioEndpointVolumeCallback();
    CAudioEndpointVolumeCallback(const CAudioEndpointVolumeCallback&) = delete;
    CAudioEndpointVolumeCallback& operator=(const CAudioEndpointVolumeCallback&) = delete;

    bool queryInterface(dm::platform::coreaudio::Interface which) override;
    uint32_t addRef() override;
    uint32_t release() override;
    int32_t onNotify(const dm::platform::coreaudio::VolumeNotification* notification) override;

    dm::platform::coreaudio::Callback& com() { return *com_; }
    // No notification reaches the owner after this.
    void end() { owner_.store(nullptr); }

private:
    std::atomic<uint32_t> references_{1};
    std::atomic<IEndpointMuteState*> owner_;
    std::unique_ptr<dm::platform::coreaudio::Callback> com_;
};

class VistaAudioMixer final : public IAudioMixer, public IAudioMixerExt, public IEndpointMuteState {
public:
    // The context passed with every change the mixer makes.
    static const dm::platform::coreaudio::Guid kEventContext;

    // Throws AudioMixerException when COM cannot be initialised multithreaded.
    VistaAudioMixer();
    ~VistaAudioMixer();
    VistaAudioMixer(const VistaAudioMixer&) = delete;
    VistaAudioMixer& operator=(const VistaAudioMixer&) = delete;

    // IAudioMixer
    void Release() override;                            // 0
    bool attach(const DMChar* deviceName) override;     // 1
    void detach() override;                             // 2
    void setMicrophoneMute(bool mute) override;         // 3
    bool getMicrophoneMute() override;                  // 4
    void decrementVolume() override;                    // 5
    void incrementVolume() override;                    // 6
    void* deletingDestructor(unsigned flags) override;  // 7
    // IAudioMixerExt
    bool getKelmModifiedMuteState() override;           // 0
    bool setVolumeLevel(float level) override;          // 1
    // IEndpointMuteState
    void SaveEndpointMuteState(int32_t source, int32_t muted) override;  // 0

    float volumeStep() const { return volumeStep_; }
    bool volumeRangeKnown() const { return rangeKnown_; }

private:
    using Endpoint = dm::platform::coreaudio::Endpoint;
    std::unique_ptr<Endpoint> attach_endpoint(int flow);
    // The endpoint's step information and range; the step stays when either fails.
    void readVolumeRange(const char* function);
    // Without the endpoint, one is looked for; false (logged) when none is found.
    bool haveEndpoint(std::unique_ptr<Endpoint>& endpoint, int flow, const char* function);
    void releaseEndpoint(std::unique_ptr<Endpoint>& endpoint, const char* line, const char* function);
    void releaseEndpoints(const char* function);
    void moveVolume(bool up);

    DMString deviceName_;
    std::unique_ptr<Endpoint> render_;
    std::unique_ptr<Endpoint> capture_;
    CAudioEndpointVolumeCallback callback_;
    // Source (low half) and muted flag (high half) of the last notification,
    // written on Core Audio's thread and read on the owner's.
    std::atomic<uint64_t> savedPair_{0};
    float volumeMaximum_ = 0.0f;
    float volumeMinimum_ = 0.0f;
    float volumeIncrement_ = 0.0f;
    float currentVolume_ = 0.0f;
    float volumeStep_ = 1.0f;
    bool rangeKnown_ = false;
};
