// The events object's PC audio mixer: the PC's microphone mute and speaker
// volume follow the headset while the host command is in exclusive use.
#include <cstring>

#include "events/device_events.h"
#include "frame/xcptnet.h"
#include "hostcommand/host_command.h"
#include "mixer/audio_mixer.h"

namespace {
constexpr int kDeviceNameCapacity = 256;
}

template <class Use>
void BaseDeviceEvents2::withMixer(Use use) {
    const auto inCall = lifeline_->enter();
    std::lock_guard<std::mutex> lock(mixerMutex_);
    InitAudioMixer();
    if (mixer_) use(*mixer_);
}

// Runs under mixerMutex_: two threads' first uses make one mixer between them.
void BaseDeviceEvents2::InitAudioMixer() {
    const auto hostCommand = this->hostCommand();
    constexpr const char* kName = "BaseDeviceEvents2::InitAudioMixer";
    DM_TRACE(kName);
    if (!hostCommand || !hostCommand->isExclusive() || mixer_) return;
    DMChar name[kDeviceNameCapacity] = {};
    if (device_) device_->getDeviceName(name, kDeviceNameCapacity);
    name[kDeviceNameCapacity - 1] = 0;
    IAudioMixer* made = nullptr;
    if (getAudioMixer(&made) != 0 || !made) return;  // the factory logged why; tried again next time
    if (!made->attach(name)) {
        dm::logLine(4, "Mixer Attach failed", kName);
        made->Release();
        return;
    }
    mixer_ = made;
}

void BaseDeviceEvents2::endAudioMixer() {
    std::lock_guard<std::mutex> lock(mixerMutex_);
    if (!mixer_) return;
    IAudioMixer* mixer = mixer_;
    mixer_ = nullptr;
    xcptnet([mixer] {
        mixer->detach();
        mixer->Release();
    });
}

void BaseDeviceEvents2::AudioMixerIncreaseVolume() {
    xcptnet([this] {
        DM_TRACE("BaseDeviceEvents2::AudioMixerIncreaseVolume");
        withMixer([](IAudioMixer& mixer) { mixer.incrementVolume(); });
    });
}

void BaseDeviceEvents2::AudioMixerDecreaseVolume() {
    xcptnet([this] {
        DM_TRACE("BaseDeviceEvents2::AudioMixerDecreaseVolume");
        withMixer([](IAudioMixer& mixer) { mixer.decrementVolume(); });
    });
}

void BaseDeviceEvents2::AudioMixerMicrophoneMute(bool mute) {
    xcptnet([this, mute] {
        DM_TRACE("BaseDeviceEvents2::AudioMixerMicrophoneMute");
        withMixer([mute](IAudioMixer& mixer) {
            if (mixer.getMicrophoneMute() != mute) mixer.setMicrophoneMute(mute);
        });
    });
}

void BaseDeviceEvents2::setVolumeLevel(float level) {
    xcptnet([this, level] {
        DM_TRACE("BaseDeviceEvents2::setVolumeLevel");
        withMixer([level](IAudioMixer& mixer) {
            // Only the Core Audio mixer sets absolute levels.
            if (auto* ext = dynamic_cast<IAudioMixerExt*>(&mixer)) ext->setVolumeLevel(level);
        });
    });
}
