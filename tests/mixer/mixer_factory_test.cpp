// The factory's choice by Windows version and its failures, on the stand-in.
#if !defined(_WIN32)
#include <gtest/gtest.h>

#include "support/case_names.h"
#include "mixer/audio_mixer.h"
#include "mixer/vista_audio_mixer.h"
#include "mixer/xp_audio_mixer.h"
#include "support/mixer_fakes.h"
#include "sim/host/recording_log.h"

namespace mixer_factory_test {

namespace {
using namespace mixer_test;

// The coreAudio flag carries the whole expectation: true means the Core Audio mixer, its extended
// interface and one COM initialisation; false means the multimedia mixer and one live window.
struct VersionCase {
    const char* name;
    int major, minor;
    bool coreAudio;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the name of a failing
// case instead of the raw bytes of the struct.
void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.name; }

// The boundary lies between 5.2 and 6.0. The 10.0 row shows that a larger major number with minor
// 0 still counts as new.
const VersionCase kVersions[] = {
    {"Windows2000", 5, 0, false}, {"WindowsXP", 5, 1, false}, {"Server2003", 5, 2, false},
    {"Vista", 6, 0, true},        {"Windows7", 6, 1, true},   {"Windows10", 10, 0, true},
};

struct MixerFactoryChoice : FakeMixers, ::testing::WithParamInterface<VersionCase> {};

TEST_P(MixerFactoryChoice, OldWindowsGetsTheMultimediaMixerFromSixCoreAudio) {
    dm::platform::test::fakeVersion(GetParam().major, GetParam().minor);
    IAudioMixer* mixer = nullptr;
    ASSERT_EQ(getAudioMixer(&mixer), 0);
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(dynamic_cast<VistaAudioMixer*>(mixer) != nullptr, GetParam().coreAudio);
    EXPECT_EQ(dynamic_cast<XPAudioMixer*>(mixer) != nullptr, !GetParam().coreAudio);
    // The extended interface comes with the Core Audio mixer and not with the multimedia one, so
    // this cast gives null below version 6.
    EXPECT_EQ(dynamic_cast<IAudioMixerExt*>(mixer) != nullptr, GetParam().coreAudio);
    EXPECT_EQ(fake::fakeCoreAudio().comInitialisations, GetParam().coreAudio ? 1 : 0);
    EXPECT_EQ(fake::fakeWinmm().windowsLive, GetParam().coreAudio ? 0 : 1);
    mixer->Release();
    EXPECT_EQ(fake::fakeWinmm().windowsLive, 0);
}
INSTANTIATE_TEST_SUITE_P(MixerFactoryVersions, MixerFactoryChoice, ::testing::ValuesIn(kVersions), dmtest::byName);

using MixerFactory = FakeMixers;

TEST_F(MixerFactory, StandInAnswersACurrentWindows) {
    IAudioMixer* mixer = nullptr;
    ASSERT_EQ(getAudioMixer(&mixer), 0);
    EXPECT_NE(dynamic_cast<VistaAudioMixer*>(mixer), nullptr);
    mixer->Release();
}

TEST_F(MixerFactory, NoOutPointerOrNoVersionGivesMinusOne) {
    EXPECT_EQ(getAudioMixer(nullptr), -1);
    // A major version of -1 stands for a version that can't be read; the factory must then give up
    // before it initialises COM.
    dm::platform::test::fakeVersion(-1, 0);
    // A non-null junk value shows that the factory itself writes null on failure; starting from
    // null would prove nothing.
    IAudioMixer* mixer = reinterpret_cast<IAudioMixer*>(0x1234);
    EXPECT_EQ(getAudioMixer(&mixer), -1);
    EXPECT_EQ(mixer, nullptr);
    EXPECT_EQ(fake::fakeCoreAudio().comInitialisations, 0);
}

// arrange breaks one construction step in the fakes, and text is the reason expected in the
// factory's log.
struct ConstructionFailure {
    const char* name;
    int major;
    std::function<void()> arrange;
    const char* text;
};
void PrintTo(const ConstructionFailure& c, std::ostream* os) { *os << c.name; }

struct MixerFactoryFailedConstruction : FakeMixers, ::testing::WithParamInterface<ConstructionFailure> {};

TEST_P(MixerFactoryFailedConstruction, LeavesNullAndLogsTheReason) {
    sim::RecordingLog log;
    // Minor 1 serves both majors: 5.1 takes the multimedia path and 6.1 the Core Audio path. The
    // failure is arranged before the factory call because the mixer is constructed inside it.
    dm::platform::test::fakeVersion(GetParam().major, 1);
    GetParam().arrange();
    IAudioMixer* mixer = reinterpret_cast<IAudioMixer*>(0x1234);
    EXPECT_EQ(getAudioMixer(&mixer), -1);
    EXPECT_EQ(mixer, nullptr);
    EXPECT_EQ(log.countMatching(5, GetParam().text, "getAudioMixer"), 1u) << log.dump();
    EXPECT_EQ(fake::fakeWinmm().windowsLive, 0);
}

// Error codes are expected in lowercase hexadecimal without a prefix: 0x5AF appears as 5af, and
// the negative result 0x80010106 as 80010106.
const ConstructionFailure kConstructionFailures[] = {
    {"WindowClass", 5, [] { fake::editFakeWinmm([](auto& w) { w.failClassRegistration = true; }); },
     "Unable to register background window class"},
    {"Window", 5, [] { fake::editFakeWinmm([](auto& w) { w.windowError = 0x5AF; }); },
     "Unable to create background window: 5af"},
    {"ComOnASingleThreadedThread", 6,
     [] { fake::editFakeCoreAudio([](auto& c) { c.comResult = static_cast<int32_t>(0x80010106); }); },
     "Unable to initialise COM: 80010106"},
};
INSTANTIATE_TEST_SUITE_P(MixerFactoryFailures, MixerFactoryFailedConstruction, ::testing::ValuesIn(kConstructionFailures), dmtest::byName);

// COM already initialised on the thread (S_FALSE) is no failure.
TEST_F(MixerFactory, ComAlreadyInitialisedMakesTheMixer) {
    fake::editFakeCoreAudio([](auto& c) { c.comResult = 1; });
    IAudioMixer* mixer = nullptr;
    ASSERT_EQ(getAudioMixer(&mixer), 0);
    mixer->Release();
}

// The window class outlives each mixer, so every later mixer gets its window.
TEST_F(MixerFactory, EveryLaterMultimediaMixerStillMakesItsWindow) {
    dm::platform::test::fakeVersion(5, 1);
    for (int i = 0; i < 3; ++i) {
        IAudioMixer* mixer = nullptr;
        ASSERT_EQ(getAudioMixer(&mixer), 0) << i;
        mixer->Release();
    }
    // A copy of the fake's counters after the loop: three windows made, none left, and one class
    // registration shared by all three mixers.
    const auto w = fake::fakeWinmm();
    EXPECT_EQ(w.windowsMade, 3);
    EXPECT_EQ(w.windowsLive, 0);
    EXPECT_EQ(w.classRegistrations, 1);
}

TEST(MixerFactoryNames, ContainedIgnoringCase) {
    using dm::mixer::containsIgnoringCase;
    EXPECT_TRUE(containsIgnoringCase(wide("Speakers (Test HEADSET Base)"), wide("test headset base")));
    EXPECT_TRUE(containsIgnoringCase(wide("Anything"), wide("")));
    EXPECT_TRUE(containsIgnoringCase(wide(""), wide("")));
    EXPECT_FALSE(containsIgnoringCase(wide("Headset"), wide("Headset Base")));
    // Blanks count like other characters: one space does not match two.
    EXPECT_FALSE(containsIgnoringCase(wide("Test Headset"), wide("Test  Headset")));
    const DMString latin{0x00C9, 'c', 'o', 'u', 't', 'e', 'u', 'r'};  // Écouteur
    const DMString lower{0x00E9, 'c', 'o', 'u', 't', 'e', 'u', 'r'};
    // Case folding has to reach beyond ASCII: 0x00C9 and 0x00E9 are the two cases of one letter.
    EXPECT_TRUE(containsIgnoringCase(latin, lower));
}
}  // namespace

}  // namespace mixer_factory_test
#endif
