// Set-ups of the stand-in mixers for the mixer tests (not on Windows, where
// the real ones answer).
#pragma once
#if !defined(_WIN32)

#include <gtest/gtest.h>

#include <string>

#include "frame/text.h"
#include "platform/mixer_fake.h"
#include "platform/platform.h"

namespace mixer_test {

namespace fake = dm::platform::test;
namespace winmm = dm::platform::winmm;
namespace coreaudio = dm::platform::coreaudio;

inline DMString wide(const char* text) { return asciiToWide(text); }

inline fake::FakeControl control(uint32_t type, uint32_t id, uint32_t minimum = 0, uint32_t maximum = 1,
                                 uint32_t steps = 0, const char* name = "Control") {
    fake::FakeControl c;
    c.type = type;
    c.id = id;
    c.minimum = minimum;
    c.maximum = maximum;
    c.steps = steps;
    c.name = wide(name);
    return c;
}

inline fake::FakeLine line(uint32_t id, uint32_t componentType, uint32_t channels, const char* name = "Line") {
    fake::FakeLine l;
    l.id = id;
    l.componentType = componentType;
    l.channels = channels;
    l.name = wide(name);
    return l;
}

// Control ids of mixerDevice().
constexpr uint32_t kMuteControl = 11;
constexpr uint32_t kVolumeControl = 21;

// A mixer device with a wave-in line that has a mute control and a speaker
// line with a volume control over 0..100 in 50 steps (25 steps of 4).
inline fake::FakeMixerDevice mixerDevice(const char* name, uint32_t channels = 2) {
    fake::FakeMixerDevice d;
    d.productName = wide(name);
    auto waveIn = line(1, winmm::kComponentDstWaveIn, channels, "Recording Control");
    waveIn.controls.push_back(control(winmm::kControlMute, kMuteControl));
    auto speakers = line(2, winmm::kComponentDstSpeakers, channels, "Volume Control");
    speakers.controls.push_back(control(winmm::kControlVolume, kVolumeControl, 0, 100, 50, "Master Volume"));
    d.destinations = {waveIn, speakers};
    return d;
}

inline fake::FakeEndpoint endpoint(int flow, const char* name) {
    fake::FakeEndpoint e;
    e.flow = flow;
    e.name = wide(name);
    return e;
}

// Both fakes empty before and after each test, the system's version answered.
struct FakeMixers : ::testing::Test {
    void SetUp() override { fake::resetFakeMixers(); }
    void TearDown() override {
        dm::platform::test::clearVersion();
        fake::resetFakeMixers();
    }
};

}  // namespace mixer_test
#endif
