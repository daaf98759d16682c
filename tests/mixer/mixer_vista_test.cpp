// The Core Audio mixer on the stand-in: endpoint search, the whole-dB volume
// steps, the absolute level, the microphone mute and the change callback.
#if !defined(_WIN32)
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

#include "support/case_names.h"
#include "mixer/vista_audio_mixer.h"
#include "support/mixer_fakes.h"
#include "sim/host/recording_log.h"

namespace {
using namespace mixer_test;

// Endpoint indices of the standard set-up.
constexpr size_t kOtherRender = 0, kRender = 1, kOtherCapture = 2, kCapture = 3;

// Stands for a change made by another program; all that matters is that it differs from the
// mixer's own kEventContext.
const coreaudio::Guid kForeignContext = {0x12345678, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};

bool sameGuid(const coreaudio::Guid& a, const coreaudio::Guid& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Each test starts with a constructed but unattached mixer and four fake endpoints, two for each
// flow. The log is a member, so it already records while SetUp constructs the mixer and still
// exists when TearDown releases it.
struct VistaMixer : FakeMixers {
    void SetUp() override {
        FakeMixers::SetUp();
        fake::editFakeCoreAudio([](auto& c) {
            // The order must match the index constants above, since edit and at address endpoints
            // by position. The mixed case of HEADSET makes the default lowercase name depend on a
            // case-insensitive match.
            c.endpoints = {endpoint(coreaudio::kRender, "Speakers (Realtek HD Audio)"),
                           endpoint(coreaudio::kRender, "Speakers (Test HEADSET Base)"),
                           endpoint(coreaudio::kCapture, "Microphone (Realtek HD Audio)"),
                           endpoint(coreaudio::kCapture, "Microphone (Test Headset Base)")};
            for (auto& e : c.endpoints) e.step = 1, e.stepCount = 41;  // -40..0 dB in steps of 2
        });
        mixer = new VistaAudioMixer();
    }
    void TearDown() override {
        // A test that releases the mixer itself sets the pointer to null, which prevents a second
        // Release here. The mixer goes before the base fixture's TearDown, so that its detach
        // still works on this test's fakes.
        if (mixer) mixer->Release();
        FakeMixers::TearDown();
    }
    static void edit(size_t index, const std::function<void(fake::FakeEndpoint&)>& change) {
        fake::editFakeCoreAudio([&](auto& c) { change(c.endpoints[index]); });
    }
    // Returns a copy, so a stored result is a snapshot: call it again after the mixer has acted to
    // see the new state.
    static fake::FakeEndpoint at(size_t index) { return fake::fakeCoreAudio().endpoints[index]; }
    // The converted name lives only until the call returns. A later attach(nullptr) can therefore
    // reuse it only if the mixer has kept its own copy.
    bool attach(const char* name = "test headset base") { return mixer->attach(wide(name).c_str()); }

    sim::RecordingLog log;
    VistaAudioMixer* mixer = nullptr;
};

TEST_F(VistaMixer, AttachBindsTheRenderAndCaptureEndpointsNamedAfterTheDevice) {
    ASSERT_TRUE(attach());
    EXPECT_EQ(at(kRender).registrations, 1);
    EXPECT_EQ(at(kCapture).registrations, 1);
    // The name is compared before an endpoint is activated, so the endpoints that don't match are
    // never opened.
    EXPECT_EQ(at(kOtherRender).activations + at(kOtherCapture).activations, 0);
    EXPECT_EQ(fake::fakeCoreAudio().liveLists, 0);  // enumerators and collections let go
    EXPECT_EQ(log.countMatching(5, "step: 1, count: 41", "VistaAudioMixer::attach"), 1u) << log.dump();
    // The increment logged here is the endpoint's own value. It is not the mixer's step, which is
    // worked out from the range and checked below as 2.
    EXPECT_EQ(log.countMatching(5, " Volume min: -40, Volume max: 0, Volume increment: 1", "VistaAudioMixer::attach"), 1u);
    EXPECT_EQ(log.countMatching(5, "volume->RegisterControlChangeNotify", "VistaAudioMixer::attach_endpoint"), 2u);
    EXPECT_EQ(log.countMatching(5, "__uuidof(IAudioEndpointVolumeCallback)", "CAudioEndpointVolumeCallback::QueryInterface"),
              2u);
    // A reference taken on the callback during the attach is given back again: the count rises to
    // 2 and returns to 1.
    EXPECT_TRUE(log.containsInOrder({{5, "ref = 2", "CAudioEndpointVolumeCallback::AddRef", "<>"},
                                     {5, "ref = 1", "CAudioEndpointVolumeCallback::Release", "<>"}}));
    EXPECT_FLOAT_EQ(mixer->volumeStep(), 2.0f);
}

TEST_F(VistaMixer, EmptyNameBindsTheFirstEndpoints) {
    // An empty text is contained in every name, so the first endpoint of each flow matches.
    ASSERT_TRUE(attach(""));
    EXPECT_EQ(at(kOtherRender).registrations, 1);
    EXPECT_EQ(at(kOtherCapture).registrations, 1);
    EXPECT_EQ(at(kRender).activations, 0);
}

struct StepCase {
    const char* name;
    float minimum, maximum, step;
};
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }
struct VistaSteps : VistaMixer, ::testing::WithParamInterface<StepCase> {};

// The step is the range divided by 24, brought to whole decibels and never below 1. A range of
// 65.25 gives 2.72 and so 3; 96 gives exactly 4; 10 gives 0.42 and so 1. An empty range also gives
// 1, which keeps the step usable as a divisor.
TEST_P(VistaSteps, AboutATwentyFourthOfTheRangeInWholeDecibels) {
    // The range has to be in place before the attach, because the mixer reads it there and derives
    // its step from it.
    edit(kRender, [](auto& e) { e.minimum = GetParam().minimum, e.maximum = GetParam().maximum; });
    ASSERT_TRUE(attach());
    EXPECT_FLOAT_EQ(mixer->volumeStep(), GetParam().step);
}
const StepCase kSteps[] = {
    {"Minus65Point25Gives3", -65.25f, 0.0f, 3.0f},
    {"Minus96Gives4", -96.0f, 0.0f, 4.0f},
    {"Minus10Gives1", -10.0f, 0.0f, 1.0f},
    {"Minus48GivesExactly2", -48.0f, 0.0f, 2.0f},
    {"EmptyRangeGives1", 0.0f, 0.0f, 1.0f},
};
INSTANTIATE_TEST_SUITE_P(VistaSteps, VistaSteps, ::testing::ValuesIn(kSteps), dmtest::byName);

struct LevelCase {
    const char* name;
    float current, down, up;
};
void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }
struct VistaVolume : VistaMixer, ::testing::WithParamInterface<LevelCase> {};

// Minimum -40 dB, maximum 0 dB, step 2 dB.
TEST_P(VistaVolume, StepsSnapToTheStepAndStayInTheRange) {
    ASSERT_TRUE(attach());
    edit(kRender, [](auto& e) { e.level = GetParam().current; });
    mixer->decrementVolume();
    // The first call has moved the level, so it is put back to let both directions start from the
    // same value.
    edit(kRender, [](auto& e) { e.level = GetParam().current; });
    mixer->incrementVolume();
    const auto e = at(kRender);
    ASSERT_EQ(e.levelsSet.size(), 2u);
    EXPECT_FLOAT_EQ(e.levelsSet[0], GetParam().down);
    EXPECT_FLOAT_EQ(e.levelsSet[1], GetParam().up);
    // Each change must carry the mixer's own context, because the change callback uses it to tell
    // the plug-in's changes from those of other programs.
    for (const auto& context : e.contexts) EXPECT_TRUE(sameGuid(context, VistaAudioMixer::kEventContext));
    EXPECT_EQ(e.mutesSet, (std::vector<bool>{false}));  // above the bottom: no mute, the step up unmutes
}
const LevelCase kLevels[] = {
    {"Minus13Point4", -13.4f, -14.0f, -12.0f}, {"Minus14", -14.0f, -16.0f, -12.0f},
    {"Minus13", -13.0f, -14.0f, -12.0f},       {"Minus13Point5RoundsAwayFromZero", -13.5f, -16.0f, -12.0f},
    {"Minus12Point6", -12.6f, -14.0f, -12.0f}, {"Minus1", -1.0f, -2.0f, 0.0f},
    {"Zero", 0.0f, -2.0f, 0.0f},                {"Minus37OneStepAboveTheBottom", -37.0f, -38.0f, -36.0f},
};
INSTANTIATE_TEST_SUITE_P(VistaLevels, VistaVolume, ::testing::ValuesIn(kLevels), dmtest::byName);

TEST_F(VistaMixer, TheBottomStepMutesTheSpeakerAndTheNextUpUnmutesIt) {
    ASSERT_TRUE(attach());
    // From -39 the next multiple below is the minimum of -40. From -40 the step would lead to -42
    // and is held at -40. Both count as reaching the bottom and mute the speaker.
    for (float start : {-39.0f, -40.0f}) {
        // The histories are cleared for each start value, so the exact lists below describe one
        // round.
        edit(kRender, [&](auto& e) { e.level = start, e.mutesSet.clear(), e.levelsSet.clear(); });
        mixer->decrementVolume();
        auto e = at(kRender);
        EXPECT_EQ(e.levelsSet, (std::vector<float>{-40.0f})) << start;
        EXPECT_EQ(e.mutesSet, (std::vector<bool>{true})) << start;
        EXPECT_TRUE(e.muted);
        // The level alone is reset here. The mute history stays, which is why the list after the
        // step up reads true, then false.
        edit(kRender, [&](auto& e) { e.level = start; });
        mixer->incrementVolume();
        e = at(kRender);
        EXPECT_EQ(e.levelsSet.back(), -38.0f) << start;
        EXPECT_EQ(e.mutesSet, (std::vector<bool>{true, false})) << start;
        EXPECT_FALSE(e.muted);
    }
    // The log is not cleared between the rounds, so messages common to both are counted twice,
    // while a current volume of -39 occurs in the first round alone.
    EXPECT_EQ(log.countMatching(5, "Mute Speaker: -40", "VistaAudioMixer::decrementVolume"), 2u) << log.dump();
    EXPECT_EQ(log.countMatching(5, "UnMute Speaker: -38", "VistaAudioMixer::incrementVolume"), 2u);
    EXPECT_EQ(log.countMatching(5, "Current Volume: -39", "VistaAudioMixer::decrementVolume"), 1u);
    EXPECT_EQ(log.countMatching(5, "Master Volume set: -40", "VistaAudioMixer::decrementVolume"), 2u);
}

TEST_F(VistaMixer, FailedLevelReadOrWriteChangesNothingElse) {
    ASSERT_TRUE(attach());
    // With the level unreadable there is no starting point for a step, so neither direction may
    // write one.
    edit(kRender, [](auto& e) { e.levelResult = static_cast<int32_t>(0x88890004); });
    mixer->decrementVolume();
    mixer->incrementVolume();
    EXPECT_TRUE(at(kRender).levelsSet.empty());
    EXPECT_EQ(log.countMatching(5, "Unable to decrease volume: 88890004", "VistaAudioMixer::decrementVolume"), 1u);
    EXPECT_EQ(log.countMatching(5, "Unable to increase volume: 88890004", "VistaAudioMixer::incrementVolume"), 1u);
    // Now the read works and the write fails. The start of -39 is chosen because a successful step
    // would reach the bottom and mute; an empty mute list shows that the mute depends on the level
    // having been set.
    edit(kRender, [](auto& e) { e.levelResult = 0, e.level = -39.0f, e.setLevelResult = static_cast<int32_t>(0x80004005); });
    mixer->decrementVolume();
    EXPECT_TRUE(at(kRender).mutesSet.empty());  // no mute after a failed set
}

// Without step information the range is not read: no move, no division.
TEST_F(VistaMixer, UnknownRangeSkipsTheMove) {
    edit(kRender, [](auto& e) { e.stepInfoResult = static_cast<int32_t>(0x80004001); });
    // Missing step information does not fail the attach: the endpoints are bound, and the volume
    // keys alone are without effect.
    ASSERT_TRUE(attach());
    EXPECT_FALSE(mixer->volumeRangeKnown());
    // The step keeps a value of 1 even though no range was read; what stops the moves is the
    // unknown range, not a step of zero.
    EXPECT_FLOAT_EQ(mixer->volumeStep(), 1.0f);
    mixer->decrementVolume();
    mixer->incrementVolume();
    EXPECT_TRUE(at(kRender).levelsSet.empty());
    EXPECT_EQ(log.countMatching(5, "Unable to decrease volume: volume range unknown", "VistaAudioMixer::decrementVolume"),
              1u);
    EXPECT_EQ(log.countMatching(5, "Unable to increase volume: volume range unknown", "VistaAudioMixer::incrementVolume"),
              1u);
    EXPECT_EQ(log.count(" Volume min: 0, Volume max: 0, Volume increment: 0"), 0u);  // the range was not asked
}

TEST_F(VistaMixer, UnreadableRangeIsUnknownToo) {
    // Here the step information is answered and the range read itself fails. The attach still
    // succeeds and the range counts as unknown, as in the test before.
    edit(kRender, [](auto& e) { e.rangeResult = static_cast<int32_t>(0x80004005); });
    ASSERT_TRUE(attach());
    EXPECT_FALSE(mixer->volumeRangeKnown());
    mixer->incrementVolume();
    EXPECT_TRUE(at(kRender).levelsSet.empty());
}

// Used before any attach, the mixer finds its endpoint and reads its range then.
TEST_F(VistaMixer, LazyEndpointBringsItsRange) {
    edit(kOtherRender, [](auto& e) { e.minimum = -96.0f, e.level = -50.0f; });
    mixer->decrementVolume();  // no name yet: the first render endpoint
    const auto e = at(kOtherRender);
    // The late search binds the endpoint completely, change callback included, just as an attach
    // does.
    EXPECT_EQ(e.registrations, 1);
    EXPECT_EQ(e.levelsSet, (std::vector<float>{-52.0f}));  // step 4: -50 snaps to -48, then one step
    EXPECT_FLOAT_EQ(mixer->volumeStep(), 4.0f);
}

struct AbsoluteCase {
    const char* name;
    float level;
    float set;
};
void PrintTo(const AbsoluteCase& c, std::ostream* os) { *os << c.name; }
struct VistaAbsolute : VistaMixer, ::testing::WithParamInterface<AbsoluteCase> {};

// The value is cut to an integer, and bits 8 to 15 are read as a signed byte. -2560 is 0xF600 in
// its low 16 bits, and 0xF6 is -10; -2561 is 0xF5FF and gives -11. 62976 is 0xF600 as well, so the
// signed and unsigned forms agree. 255.9 must be cut to 255, which gives 0; rounding to 256 would
// give 1.
TEST_P(VistaAbsolute, TheLevelsHighByteAsSignedDecibels) {
    ASSERT_TRUE(attach());
    EXPECT_TRUE(mixer->setVolumeLevel(GetParam().level));
    EXPECT_EQ(at(kRender).levelsSet, (std::vector<float>{GetParam().set}));
}
// The last value is 2 to the power 32 minus 2560, or 0xFFFFF600, which a float holds exactly. The
// row for 256 shows that the result is not held to the endpoint's range: 1 dB is passed on
// although the maximum is 0.
const AbsoluteCase kAbsolute[] = {
    {"Minus2560", -2560.0f, -10.0f},
    {"Minus2561", -2561.0f, -11.0f},
    {"Plus256", 256.0f, 1.0f},
    {"Unsigned62976", 62976.0f, -10.0f},
    {"Zero", 0.0f, 0.0f},
    {"Fraction255Point9", 255.9f, 0.0f},
    // A device's unsigned value past the 32-bit signed range.
    {"Unsigned4294964736", 4294964736.0f, -10.0f},
};
INSTANTIATE_TEST_SUITE_P(VistaLevels, VistaAbsolute, ::testing::ValuesIn(kAbsolute), dmtest::byName);

TEST_F(VistaMixer, AbsoluteLevelFailures) {
    ASSERT_TRUE(attach());
    // In C++ the conversion of a float to an integer that can't hold it is undefined, so NaN,
    // infinity and huge values have to be refused before it. Nothing reaches the endpoint.
    EXPECT_FALSE(mixer->setVolumeLevel(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(mixer->setVolumeLevel(std::numeric_limits<float>::infinity()));
    EXPECT_FALSE(mixer->setVolumeLevel(1.0e30f));
    EXPECT_TRUE(at(kRender).levelsSet.empty());
    edit(kRender, [](auto& e) { e.setLevelResult = static_cast<int32_t>(0x80070057); });
    EXPECT_FALSE(mixer->setVolumeLevel(-2560.0f));
    // The level is logged before the result is known, so this message alone does not prove that
    // the endpoint took it; the failure follows as a second line.
    EXPECT_TRUE(log.containsInOrder({{5, "Master Volume set: -10", "VistaAudioMixer::setVolumeLevel", "<>"},
                                     {5, "Unable to set volume level: 80070057", "VistaAudioMixer::setVolumeLevel", "<>"}}))
        << log.dump();
}

TEST_F(VistaMixer, MicrophoneMuteSetAndReadWithTheOwnContext) {
    ASSERT_TRUE(attach());
    EXPECT_FALSE(mixer->getMicrophoneMute());
    mixer->setMicrophoneMute(true);
    EXPECT_TRUE(mixer->getMicrophoneMute());
    const auto e = at(kCapture);
    EXPECT_EQ(e.mutesSet, (std::vector<bool>{true}));
    ASSERT_EQ(e.contexts.size(), 1u);
    EXPECT_TRUE(sameGuid(e.contexts[0], VistaAudioMixer::kEventContext));
    // The microphone's mute goes to the capture endpoint and must leave the speaker untouched.
    EXPECT_TRUE(at(kRender).mutesSet.empty());
}

TEST_F(VistaMixer, MicrophoneMuteFailuresAreLogged) {
    ASSERT_TRUE(attach());
    edit(kCapture, [](auto& e) {
        // The endpoint is really muted, so the false answer below can come only from the failed
        // read and not from the endpoint's state.
        e.muted = true;
        e.muteResult = static_cast<int32_t>(0x88890004);
        e.setMuteResult = static_cast<int32_t>(0x80004005);
    });
    mixer->setMicrophoneMute(false);
    EXPECT_FALSE(mixer->getMicrophoneMute());
    EXPECT_EQ(log.countMatching(5, "Unable to set microphone mute: 80004005", "VistaAudioMixer::setMicrophoneMute"), 1u);
    EXPECT_EQ(log.countMatching(5, "Unable to get microphone mute: 88890004", "VistaAudioMixer::getMicrophoneMute"), 1u);
}

// arrange receives the whole fake, so a case can break the enumeration as well as a single
// endpoint. text is the message expected from attach.
struct SearchFailure {
    const char* name;
    std::function<void(fake::FakeCoreAudio&)> arrange;
    const char* text;
};
void PrintTo(const SearchFailure& c, std::ostream* os) { *os << c.name; }
struct VistaSearchFailure : VistaMixer, ::testing::WithParamInterface<SearchFailure> {};

TEST_P(VistaSearchFailure, AttachLogsDetachesAndAnswersFalse) {
    fake::editFakeCoreAudio(GetParam().arrange);
    EXPECT_FALSE(attach());
    EXPECT_EQ(log.countMatching(5, GetParam().text, "VistaAudioMixer::attach"), 1u) << log.dump();
    // All four endpoints are checked, because a failure on one flow must also let go of whatever
    // was already bound for the other.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(at(i).registrations, 0) << i;
        EXPECT_EQ(at(i).liveVolumes, 0) << i;
    }
    EXPECT_EQ(fake::fakeCoreAudio().liveLists, 0);
}
// Two kinds of outcome are told apart: no endpoint matched, or one matched and a COM call failed.
// The failure code is logged as a signed decimal, so 0x80070005 appears as -2147024891. The
// capture case changes the flow and keeps the name, which shows that a matching name in the wrong
// flow is not enough.
const SearchFailure kSearchFailures[] = {
    {"NoMatchingRender", [](auto& c) { c.endpoints[kRender].name = wide("Speakers (Other)"); },
     "Could not find a matching audio end point"},
    {"NoMatchingCapture", [](auto& c) { c.endpoints[kCapture].flow = coreaudio::kRender; },
     "Could not find a matching audio end point"},
    {"NameNotAText", [](auto& c) { c.endpoints[kRender].nameIsText = false; }, "Could not find a matching audio end point"},
    {"EnumeratorFails", [](auto& c) { c.listResult = static_cast<int32_t>(0x80040154); },
     "COM call failed with HR = -2147221164"},
    {"ActivationFails", [](auto& c) { c.endpoints[kRender].activateResult = static_cast<int32_t>(0x80070005); },
     "COM call failed with HR = -2147024891"},
    {"RegistrationFails", [](auto& c) { c.endpoints[kCapture].registerResult = static_cast<int32_t>(0x80004005); },
     "COM call failed with HR = -2147467259"},
};
INSTANTIATE_TEST_SUITE_P(VistaFailures, VistaSearchFailure, ::testing::ValuesIn(kSearchFailures), dmtest::byName);

// A matching endpoint that cannot be activated or registered is passed over
// for the next one that matches, and nothing of it is kept.
TEST_F(VistaMixer, FailedEndpointGivesWayToTheNextMatch) {
    fake::editFakeCoreAudio([](auto& c) {
        // The second match is appended at index 4, behind the failing one, so the search has to go
        // on past index 1 to reach it.
        c.endpoints.push_back(endpoint(coreaudio::kRender, "Headphones (Test Headset Base)"));
        c.endpoints[kRender].registerResult = static_cast<int32_t>(0x80004005);
    });
    ASSERT_TRUE(attach());
    // The failing endpoint was activated once, and its volume object must be released again after
    // the registration is refused.
    EXPECT_EQ(at(kRender).activations, 1);
    EXPECT_EQ(at(kRender).liveVolumes, 0);
    EXPECT_EQ(at(4).registrations, 1);
}

TEST_F(VistaMixer, AttachingAgainLetsTheFormerEndpointsGo) {
    ASSERT_TRUE(attach());
    ASSERT_TRUE(attach("realtek"));
    EXPECT_EQ(at(kRender).registrations, 0);
    EXPECT_EQ(at(kRender).liveVolumes, 0);
    EXPECT_EQ(at(kCapture).liveVolumes, 0);
    EXPECT_EQ(at(kOtherRender).registrations, 1);
    EXPECT_EQ(at(kOtherCapture).registrations, 1);
    ASSERT_TRUE(mixer->attach(nullptr));  // no name: the stored one
    // Still one registration and one volume object: binding the same endpoint again must replace
    // the former binding and not add to it.
    EXPECT_EQ(at(kOtherRender).registrations, 1);
    EXPECT_EQ(at(kOtherRender).liveVolumes, 1);
}

TEST_F(VistaMixer, ReleaseUnregistersAndReleasesEverything) {
    ASSERT_TRUE(attach());
    mixer->Release();
    mixer = nullptr;
    const auto c = fake::fakeCoreAudio();
    for (const auto& e : c.endpoints) {
        EXPECT_EQ(e.registrations, 0);
        EXPECT_EQ(e.liveVolumes, 0);
    }
    EXPECT_EQ(c.liveCallbacks, 0);
    // The log fixes the order in detach: the microphone's notification is unregistered first, then
    // the speaker's.
    EXPECT_TRUE(log.containsInOrder({{5, "mute_->UnregisterControlChangeNotify", "VistaAudioMixer::detach", "<>"},
                                     {5, "volume_->UnregisterControlChangeNotify", "VistaAudioMixer::detach", "<>"}}))
        << log.dump();
}

// The plug-in's own mute, once notified, is undone when the mixer lets go.
TEST_F(VistaMixer, OwnMuteNotifiedIsUndoneOnDetach) {
    ASSERT_TRUE(attach());
    mixer->setMicrophoneMute(true);
    // Setting the mute does not mark it as the plug-in's own. That happens when the endpoint's
    // notification comes back with the mixer's context.
    EXPECT_FALSE(mixer->getKelmModifiedMuteState());  // not notified yet
    ASSERT_TRUE(fake::fireEndpointNotification(kCapture, VistaAudioMixer::kEventContext, true));
    EXPECT_TRUE(mixer->getKelmModifiedMuteState());
    mixer->detach();
    EXPECT_EQ(at(kCapture).mutesSet, (std::vector<bool>{true, false}));
    EXPECT_FALSE(at(kCapture).muted);
    mixer->detach();  // again: the mute is undone already, nothing is looked for
    EXPECT_EQ(at(kCapture).mutesSet, (std::vector<bool>{true, false}));
    // A count of 2 would mean that the second detach had searched for the microphone again in
    // order to unmute it.
    EXPECT_EQ(at(kCapture).activations, 1);
    EXPECT_EQ(at(kCapture).registrations, 0);
}

TEST_F(VistaMixer, AnotherProgramsMuteIsLeftAlone) {
    ASSERT_TRUE(attach());
    // The mute is written straight into the fake, past the mixer, so the mute list stays empty
    // unless the mixer itself acts.
    edit(kCapture, [](auto& e) { e.muted = true; });
    ASSERT_TRUE(fake::fireEndpointNotification(kCapture, kForeignContext, true));
    EXPECT_FALSE(mixer->getKelmModifiedMuteState());
    mixer->detach();
    EXPECT_TRUE(at(kCapture).mutesSet.empty());
    EXPECT_TRUE(at(kCapture).muted);
}

// The latest notification with the own context decides: the unmute clears the state that the mute
// before it had set.
TEST_F(VistaMixer, OwnUnmuteNotifiedIsNoMuteState) {
    ASSERT_TRUE(attach());
    ASSERT_TRUE(fake::fireEndpointNotification(kCapture, VistaAudioMixer::kEventContext, true));
    ASSERT_TRUE(fake::fireEndpointNotification(kCapture, VistaAudioMixer::kEventContext, false));
    EXPECT_FALSE(mixer->getKelmModifiedMuteState());
}

// The speaker's mute at the bottom step is the plug-in's own too, so a detach
// right after its notification unmutes the microphone (as the mixer is made).
TEST_F(VistaMixer, SpeakerMutedAtTheBottomThenDetachUnmutesTheMicrophone) {
    ASSERT_TRUE(attach());
    edit(kRender, [](auto& e) { e.level = -39.0f; });
    mixer->decrementVolume();
    ASSERT_TRUE(fake::fireEndpointNotification(kRender, VistaAudioMixer::kEventContext, true));
    // Both endpoints report into this one state, so a notification from the speaker sets it just
    // as one from the microphone would.
    EXPECT_TRUE(mixer->getKelmModifiedMuteState());
    mixer->detach();
    EXPECT_EQ(at(kCapture).mutesSet, (std::vector<bool>{false}));
}

// Takes the mixer's place as receiver of the callback. The first number is the source, 1 for the
// mixer's own context and 2 for a foreign one; the second is the muted flag.
struct RecordingOwner : IEndpointMuteState {
    void SaveEndpointMuteState(int32_t s, int32_t m) override { saved.push_back({s, m}); }
    std::vector<std::pair<int32_t, int32_t>> saved;
};

TEST_F(VistaMixer, CallbackSavesTheSourceAndMutedFlag) {
    RecordingOwner owner;
    CAudioEndpointVolumeCallback callback(&owner);
    coreaudio::VolumeNotification n{};
    n.eventContext = VistaAudioMixer::kEventContext;
    n.muted = 1;
    EXPECT_EQ(callback.onNotify(&n), coreaudio::kOk);
    n.eventContext = kForeignContext;
    n.muted = 0;
    EXPECT_EQ(callback.onNotify(&n), coreaudio::kOk);
    EXPECT_EQ(callback.onNotify(nullptr), coreaudio::kInvalidArgument);
    EXPECT_EQ(owner.saved, (std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {2, 0}}));
    std::ostringstream line;  // no separator before "this = "
    // The expected text holds object addresses and has to be built at run time. The cast to the
    // interface matters because a base class pointer may differ from the address of the whole
    // object.
    line << "state_ = " << static_cast<const void*>(static_cast<IEndpointMuteState*>(&owner))
         << ", data = " << static_cast<const void*>(&n) << "this = " << static_cast<const void*>(&callback);
    // The two valid notifications use the same object and so give the same line twice; the null
    // one has a different data address.
    EXPECT_EQ(log.countMatching(5, line.str(), "CAudioEndpointVolumeCallback::OnNotify"), 2u) << log.dump();
    // After end() the callback still answers kOk but no longer passes anything to its owner, so a
    // late notification can't reach an owner that has gone.
    callback.end();
    EXPECT_EQ(callback.onNotify(&n), coreaudio::kOk);
    EXPECT_EQ(owner.saved.size(), 2u);
}

TEST_F(VistaMixer, NullNotificationSavesNothing) {
    ASSERT_TRUE(attach());
    // The state is set to true first, so a null notification that overwrote it would show.
    ASSERT_TRUE(fake::fireEndpointNotification(kCapture, VistaAudioMixer::kEventContext, true));
    ASSERT_TRUE(fake::fireNullNotification(kCapture));
    EXPECT_TRUE(mixer->getKelmModifiedMuteState());
}

TEST_F(VistaMixer, CallbackAnswersItsTwoInterfacesWithAReference) {
    RecordingOwner owner;
    CAudioEndpointVolumeCallback callback(&owner);
    EXPECT_TRUE(callback.queryInterface(coreaudio::Interface::Unknown));
    EXPECT_TRUE(callback.queryInterface(coreaudio::Interface::VolumeCallback));
    EXPECT_FALSE(callback.queryInterface(coreaudio::Interface::Other));
    // The count starts at 1, and the two answered queries bring it to 3; the refused one adds
    // nothing. The releases then return 2 and 1, and the count never reaches zero while the object
    // is on the stack.
    EXPECT_EQ(callback.release(), 2u);
    EXPECT_EQ(callback.release(), 1u);
    EXPECT_EQ(callback.addRef(), 2u);
    EXPECT_TRUE(log.containsInOrder({{5, "IID_IUnknown", "CAudioEndpointVolumeCallback::QueryInterface", "<>"},
                                     {5, "ref = 2", "CAudioEndpointVolumeCallback::AddRef", "<>"},
                                     {5, "__uuidof(IAudioEndpointVolumeCallback)", "CAudioEndpointVolumeCallback::QueryInterface", "<>"},
                                     {5, "ref = 3", "CAudioEndpointVolumeCallback::AddRef", "<>"}}))
        << log.dump();
}
}  // namespace
#endif

#if !defined(_WIN32)
#include "support/slot_check.h"

namespace mixer_vista_test {

namespace {
using namespace mixer_test;

// The events object reaches the mixer by slot, as a table of another compiler would.
TEST_F(VistaMixer, TablesAnswerByIndex) {
    // Slots count the virtual functions of each interface from 0 in order of declaration, with
    // Release first here. Reordering them, or putting a new one in front, would send callers that
    // use the table by index to the wrong function.
    IAudioMixer* table = mixer;
    EXPECT_TRUE((table->*slots::atIndex<bool (IAudioMixer::*)(const DMChar*)>(1))(wide("test headset base").c_str()));
    (table->*slots::atIndex<void (IAudioMixer::*)(bool)>(3))(true);
    EXPECT_TRUE((table->*slots::atIndex<bool (IAudioMixer::*)()>(4))());
    IAudioMixerExt* ext = mixer;
    EXPECT_TRUE((ext->*slots::atIndex<bool (IAudioMixerExt::*)(float)>(1))(-2560.0f));
    EXPECT_EQ(at(kRender).levelsSet, (std::vector<float>{-10.0f}));
    // Each interface is reached through its own base pointer because each has its own table.
    // Source 1 with the flag set is what an own mute reports, and slot 0 of the extended interface
    // then has to read it back as true.
    IEndpointMuteState* state = mixer;
    (state->*slots::atIndex<void (IEndpointMuteState::*)(int32_t, int32_t)>(0))(1, 1);
    EXPECT_TRUE((ext->*slots::atIndex<bool (IAudioMixerExt::*)()>(0))());
    (table->*slots::atIndex<void (IAudioMixer::*)()>(0))();  // Release
    mixer = nullptr;
    EXPECT_EQ(at(kCapture).mutesSet, (std::vector<bool>{true, false}));  // the own mute undone on the way out
}
}  // namespace

}  // namespace mixer_vista_test
#endif
