// The mixers on the real Windows audio APIs. Under Wine (the Windows build's
// test run) the prefix has an ALSA null device; what Wine leaves out (Core
// Audio's step information, its change notifications, a multimedia-mixer
// device with both a speaker and a wave-in line) is checked as Wine does it,
// and as Windows does it on a real machine.
#if defined(_WIN32)
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <thread>

#include "mixer/audio_mixer.h"
#include "mixer/vista_audio_mixer.h"
#include "mixer/xp_audio_mixer.h"
#include "platform/mixer_coreaudio.h"
#include "platform/mixer_winmm.h"
#include "platform/platform.h"
#include "sim/host/recording_log.h"

namespace mixer_windows_test {

namespace {
namespace coreaudio = dm::platform::coreaudio;
namespace winmm = dm::platform::winmm;

bool underWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

// The first active endpoint of a flow, straight from the platform layer.
std::unique_ptr<coreaudio::Endpoint> firstEndpoint(int flow) {
    std::unique_ptr<coreaudio::EndpointList> list;
    if (coreaudio::listEndpoints(flow, list) < 0 || !list || list->size() == 0) return nullptr;
    std::unique_ptr<coreaudio::Endpoint> endpoint;
    if (list->activate(0, endpoint) < 0) return nullptr;
    return endpoint;
}

struct WindowsCoreAudio : ::testing::Test {
    void SetUp() override {
        uint32_t major = 0, minor = 0;
        ASSERT_TRUE(dm::platform::windowsVersion(major, minor));
        if (major < 6) GTEST_SKIP() << "no Core Audio before Windows 6";
        IAudioMixer* made = nullptr;
        ASSERT_EQ(getAudioMixer(&made), 0);
        mixer = dynamic_cast<VistaAudioMixer*>(made);
        ASSERT_NE(mixer, nullptr);
        render = firstEndpoint(coreaudio::kRender);
        capture = firstEndpoint(coreaudio::kCapture);
        if (!render || !capture) GTEST_SKIP() << "no audio endpoints (no ALSA device for Wine?)";
        ASSERT_TRUE(mixer->attach(DM_TEXT("")));
    }
    void TearDown() override {
        if (mixer) mixer->Release();
    }
    sim::RecordingLog log;
    VistaAudioMixer* mixer = nullptr;
    std::unique_ptr<coreaudio::Endpoint> render, capture;
};

// Windows keeps an endpoint's level and mute in the device, where every
// endpoint-volume object sees them; Wine keeps them in each object, so the
// test's own object sees the mixer's change only on Windows.
TEST_F(WindowsCoreAudio, AbsoluteLevelReachesTheRenderEndpoint) {
    float before = 0.0f;
    ASSERT_GE(render->masterLevel(before), 0);
    EXPECT_TRUE(mixer->setVolumeLevel(-2560.0f));
    EXPECT_EQ(log.countMatching(5, "Master Volume set: -10", "VistaAudioMixer::setVolumeLevel"), 1u);
    float level = 0.0f;
    ASSERT_GE(render->masterLevel(level), 0);
    if (underWine()) {
        EXPECT_FLOAT_EQ(level, before) << "Wine now shares an endpoint's level";
    } else {
        EXPECT_FLOAT_EQ(level, -10.0f);
        render->setMasterLevel(before, coreaudio::Guid{});
    }
}

TEST_F(WindowsCoreAudio, MicrophoneMuteIsSetAndRead) {
    mixer->setMicrophoneMute(true);
    EXPECT_TRUE(mixer->getMicrophoneMute());
    bool muted = false;
    ASSERT_GE(capture->mute(muted), 0);
    EXPECT_EQ(muted, !underWine());
    mixer->setMicrophoneMute(false);
    EXPECT_FALSE(mixer->getMicrophoneMute());
}

// Wine answers no step information, so the range stays unknown and the volume
// keys move nothing; Windows answers it and the level moves by whole steps.
TEST_F(WindowsCoreAudio, VolumeStepsFollowWhatTheEndpointAnswers) {
    uint32_t step = 0, count = 0;
    const bool stepInfo = render->volumeStepInfo(step, count) >= 0;
    EXPECT_EQ(mixer->volumeRangeKnown(), stepInfo);
    if (underWine()) {
        EXPECT_FALSE(stepInfo) << "Wine now answers the step information";
    }
    float before = 0.0f, after = 0.0f;
    ASSERT_GE(render->masterLevel(before), 0);
    mixer->decrementVolume();
    ASSERT_GE(render->masterLevel(after), 0);
    if (stepInfo) {
        EXPECT_LT(after, before + 0.01f);
        mixer->incrementVolume();
    } else {
        EXPECT_FLOAT_EQ(after, before);
        EXPECT_EQ(log.countMatching(5, "Unable to decrease volume: volume range unknown", "VistaAudioMixer::decrementVolume"),
                  1u);
    }
    render->setMasterLevel(before, coreaudio::Guid{});
}

// Windows notifies the mixer of its own mute, and a detach undoes it; Wine
// never calls the change callback, so the mute stays after a detach there.
TEST_F(WindowsCoreAudio, OwnMuteIsUndoneOnDetachOnlyWhenNotified) {
    mixer->setMicrophoneMute(true);
    bool notified = false;
    for (int i = 0; i < 50 && !notified; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        notified = mixer->getKelmModifiedMuteState();
    }
    if (underWine()) {
        EXPECT_FALSE(notified) << "Wine now calls the change callback";
    }
    mixer->detach();
    // The undoing is the detach's own setMicrophoneMute.
    EXPECT_EQ(log.countMatching(6, "entry", "VistaAudioMixer::setMicrophoneMute"), notified ? 2u : 1u) << log.dump();
    if (!underWine()) {
        bool muted = false;
        ASSERT_GE(capture->mute(muted), 0);
        EXPECT_EQ(muted, !notified);
    }
    capture->setMute(false, coreaudio::Guid{});
}

TEST_F(WindowsCoreAudio, NoEndpointOfThatNameFailsTheAttach) {
    EXPECT_FALSE(mixer->attach(DM_TEXT("No Such Headset 4711")));
    EXPECT_EQ(log.countMatching(5, "Could not find a matching audio end point", "VistaAudioMixer::attach"), 1u)
        << log.dump();
    EXPECT_TRUE(mixer->attach(DM_TEXT("")));
}

// The multimedia-mixer mixer's window and class on the real Win32 calls.
struct WindowsMultimediaMixer : ::testing::Test {
    void SetUp() override { dm::platform::test::fakeVersion(5, 1); }
    void TearDown() override { dm::platform::test::clearVersion(); }
    sim::RecordingLog log;
};

TEST_F(WindowsMultimediaMixer, EveryMixerMakesItsWindowAndEndsItFromAnyThread) {
    for (int i = 0; i < 3; ++i) {
        IAudioMixer* mixer = nullptr;
        ASSERT_EQ(getAudioMixer(&mixer), 0) << i << log.dump();
        ASSERT_NE(dynamic_cast<XPAudioMixer*>(mixer), nullptr);
        if (i == 1) {
            std::thread([mixer] { mixer->Release(); }).join();  // posts, never waits for this thread
        } else {
            mixer->Release();
        }
    }
    EXPECT_NE(winmm::windowClass(), 0);
}

// Wine's mixer devices have one destination line each ("Out: default" the
// speakers, "In: default" the wave-in line), so the mixer finds no device with
// both and its attach fails where the missing line is looked for.
TEST_F(WindowsMultimediaMixer, WinesDevicesEachLackALineTheMixerNeeds) {
    if (!underWine()) GTEST_SKIP() << "checks Wine's mixer devices";
    if (winmm::deviceCount() < 2) GTEST_SKIP() << "no ALSA device for Wine";
    IAudioMixer* mixer = nullptr;
    ASSERT_EQ(getAudioMixer(&mixer), 0);
    EXPECT_FALSE(mixer->attach(DM_TEXT("out: DEFAULT")));
    EXPECT_FALSE(mixer->attach(DM_TEXT("In:")));
    EXPECT_EQ(log.countMatching(5, "Unable to retrieve line info: 1024", "XPAudioMixer::attach"), 2u) << log.dump();
    EXPECT_EQ(log.countMatching(5, "Channel count: 2", "XPAudioMixer::setup_Microphone"), 1u);
    EXPECT_FALSE(mixer->attach(DM_TEXT("No Such Headset 4711")));
    EXPECT_EQ(log.countMatching(5, "Unable to find matching mixer: 0", "XPAudioMixer::attach"), 1u);
    mixer->Release();
}

// The control values of a two-channel line, one item a channel (a details
// size of the channel count times the item would be refused or overrun).
TEST_F(WindowsMultimediaMixer, ValuesOfEveryChannelRoundTrip) {
    const uint32_t count = winmm::deviceCount();
    bool checked = false;
    for (uint32_t id = 0; id < count && !checked; ++id) {
        const uint16_t atom = winmm::windowClass();
        struct : winmm::WindowSink {
            void lineChange() override {}
            void controlChange() override {}
        } sink;
        const winmm::WindowHandle window = winmm::createWindow(atom, &sink);
        ASSERT_NE(window, 0u);
        winmm::MixerHandle handle = 0;
        ASSERT_EQ(winmm::open(id, window, handle), 0u);
        for (uint32_t type : {winmm::kComponentDstSpeakers, winmm::kComponentDstWaveIn}) {
            winmm::Line line;
            if (winmm::destinationLine(handle, type, line) != 0 || line.channels < 2) continue;
            for (uint32_t controlType : {winmm::kControlVolume, winmm::kControlMute}) {
                winmm::Control control;
                if (winmm::lineControl(handle, line.id, controlType, control) != 0) continue;
                winmm::Details details;
                details.controlId = control.id;
                details.channels = line.channels;
                ASSERT_EQ(winmm::getValues(handle, details), 0u);
                winmm::Details saved = details;
                const uint32_t value = controlType == winmm::kControlMute ? 1 : control.maximum / 2;
                for (uint32_t c = 0; c < line.channels; ++c) details.values[c] = value;
                ASSERT_EQ(winmm::setValues(handle, details), 0u);
                winmm::Details read = details;
                for (auto& v : read.values) v = 0;
                ASSERT_EQ(winmm::getValues(handle, read), 0u);
                // Wine answers every control as uniform: one value, in the first item.
                const uint32_t answered = underWine() ? 1 : line.channels;
                for (uint32_t c = 0; c < answered; ++c) EXPECT_EQ(read.values[c], value) << c;
                winmm::setValues(handle, saved);
                checked = true;
            }
        }
        winmm::Details tooMany;
        tooMany.channels = winmm::kMaxChannels;
        EXPECT_EQ(winmm::getValues(handle, tooMany), winmm::kInvalidParameter);
        winmm::close(handle);
        winmm::destroyWindow(window);
    }
    if (!checked) GTEST_SKIP() << "no mixer line of two channels";
}

TEST_F(WindowsMultimediaMixer, NothingOpenReadsNothing) {
    winmm::Details details;
    details.channels = 2;
    EXPECT_EQ(winmm::getValues(0, details), winmm::kInvalidHandle);
}
}  // namespace

}  // namespace mixer_windows_test
#endif
