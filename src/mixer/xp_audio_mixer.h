// The PC audio mixer on the Windows multimedia mixer, for Windows before 6:
// the volume control of the speaker line and a mute control of the wave-in
// line (or of its microphone source), through a hidden notification window.
#pragma once

#include <cstdint>

#include "frame/text.h"
#include "mixer_interfaces.h"
#include "platform/mixer_winmm.h"

class XPAudioMixer final : public IAudioMixer, private dm::platform::winmm::WindowSink {
public:
    static constexpr uint32_t kMaxSteps = 25;

    // Throws AudioMixerException when the window class or the window cannot be made.
    XPAudioMixer();
    ~XPAudioMixer();
    XPAudioMixer(const XPAudioMixer&) = delete;
    XPAudioMixer& operator=(const XPAudioMixer&) = delete;

    void Release() override;                            // 0
    bool attach(const DMChar* deviceName) override;     // 1
    void detach() override;                             // 2
    void setMicrophoneMute(bool mute) override;         // 3
    bool getMicrophoneMute() override;                  // 4
    void decrementVolume() override;                    // 5
    void incrementVolume() override;                    // 6
    void* deletingDestructor(unsigned flags) override;  // 7

    uint32_t volumeStep() const { return step_; }
    uint32_t volumeSteps() const { return steps_; }

private:
    void create_WindowClass();
    void create_Window();
    void get_MixerID(const DMString& name);
    void open_Mixer();
    void setup_Microphone();
    void setup_Speaker();
    // The destination line of the type, with its channel count logged and checked.
    dm::platform::winmm::Line destination(uint32_t componentType, const char* function);
    int64_t get_ControlID(uint32_t lineId);
    void handle_LineChange();
    void handle_ControlChange();
    void lineChange() override { handle_LineChange(); }
    void controlChange() override { handle_ControlChange(); }
    // Moves every channel by one step, writing the record after each channel.
    template <class Move>
    void moveVolume(const char* function, Move move);

    dm::platform::winmm::WindowHandle window_ = 0;
    uint16_t classAtom_ = 0;
    uint32_t mixerId_ = 0;
    dm::platform::winmm::MixerHandle mixer_ = 0;
    uint32_t volumeMaximum_ = 0;
    uint32_t volumeMinimum_ = 0;
    uint32_t steps_ = 0;
    uint32_t step_ = 1;
    dm::platform::winmm::Details volume_;
    dm::platform::winmm::Details mute_;
};
