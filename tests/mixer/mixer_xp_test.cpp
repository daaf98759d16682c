// The multimedia-mixer mixer on the stand-in: device search, the two controls,
// the volume steps and every failure the mixer logs.
#if !defined(_WIN32)
#include <gtest/gtest.h>

#include <thread>

#include "support/case_names.h"
#include "mixer/xp_audio_mixer.h"
#include "support/mixer_fakes.h"
#include "sim/host/recording_log.h"

namespace mixer_xp_test {

namespace {
using namespace mixer_test;

// Drives the mixer against a faked winmm state that tests edit before or after attach and then
// inspect through its recorded writes, open and close counts, and log lines. The usual order is to
// list devices, attach by name, optionally change control values or inject a result code, call the
// mixer, and read the fake back. Attach picks a device, opens it and sets up the microphone's mute
// and the speaker's volume control, which the mute and volume calls then read and write.
// Parameterized tables cover attach failures, step sizes and bounds; the rest checks write order,
// failing calls, detaching and window lifetime.
struct XPMixer : FakeMixers {
    void SetUp() override {
        FakeMixers::SetUp();
        // Created only once the base fixture is set up, and left unattached, so a test can look at
        // the state before attach.
        mixer = new XPAudioMixer();
    }
    void TearDown() override {
        // Release destroys the object, so a test that releases it itself must null the pointer or
        // it would be released twice here.
        if (mixer) mixer->Release();
        FakeMixers::TearDown();
    }
    // Replaces the whole list, so it discards any earlier edit to a device.
    void devices(std::vector<fake::FakeMixerDevice> list) {
        fake::editFakeWinmm([&](auto& w) { w.devices = std::move(list); });
    }
    // Destination 1 is the speaker line and its control 0 the volume. Called after attach, this
    // also shows that a volume step starts from the control's present value and not from one
    // remembered at attach.
    void setVolumes(std::vector<uint32_t> values) {
        fake::editFakeWinmm([&](auto& w) {
            auto& c = w.devices[0].destinations[1].controls[0];
            std::copy(values.begin(), values.end(), c.values);
        });
    }
    // Copies the control into a local first, so the result is a snapshot that later writes do not
    // change. The default of 2 matches the channel count of a device built without one.
    std::vector<uint32_t> volumes(uint32_t channels = 2) {
        auto c = fake::fakeWinmm().devices[0].destinations[1].controls[0];
        return std::vector<uint32_t>(c.values, c.values + channels);
    }
    // The wide string is a temporary that lives until the call returns, so the pointer is valid
    // only during attach.
    bool attach(const char* name) { return mixer->attach(wide(name).c_str()); }

    sim::RecordingLog log;
    XPAudioMixer* mixer = nullptr;
};

TEST_F(XPMixer, AttachOpensTheFirstDeviceWhoseNameHoldsTheHeadsetsIgnoringCase) {
    // Device 1 has the name in capitals with text around it, and device 2 matches exactly. Opening
    // id 1 shows that list order decides, not the closeness of the match.
    devices({mixerDevice("Realtek HD Audio"), mixerDevice("USB TEST HEADSET BASE Audio"), mixerDevice("Test Headset Base")});
    ASSERT_TRUE(attach("Test Headset Base"));
    const auto w = fake::fakeWinmm();
    EXPECT_EQ(w.openedId, 1u);
    EXPECT_EQ(w.openMixers, 1);
    // The logged name is the one asked for, not the product name of the device that matched.
    EXPECT_EQ(log.countMatching(5, "Device name: Test Headset Base", "XPAudioMixer::attach"), 1u);
    EXPECT_EQ(log.countMatching(5, "Channel count: 2", "XPAudioMixer::setup_Microphone"), 1u);
    EXPECT_EQ(log.countMatching(5, "Channel count: 2", "XPAudioMixer::setup_Speaker"), 1u);
    EXPECT_EQ(log.countMatching(5, "Control name: Master Volume", "XPAudioMixer::setup_Speaker"), 1u);
    // The microphone is set up before the speaker, so when both are faulty the microphone's error
    // is the one to expect.
    EXPECT_TRUE(log.containsInOrder({{6, "entry", "XPAudioMixer::get_MixerID", "<>"},
                                     {6, "entry", "XPAudioMixer::open_Mixer", "<>"},
                                     {6, "entry", "XPAudioMixer::setup_Microphone", "<>"},
                                     {6, "entry", "XPAudioMixer::setup_Speaker", "<>"}}));
}

TEST_F(XPMixer, EmptyNameTakesTheFirstDevice) {
    // The second device carries the name used elsewhere, so id 0 shows that the search stopped at
    // the head of the list.
    devices({mixerDevice("Realtek HD Audio"), mixerDevice("Test Headset Base")});
    ASSERT_TRUE(attach(""));
    EXPECT_EQ(fake::fakeWinmm().openedId, 0u);
}

struct AttachFailure {
    const char* name;
    // Runs on the fake after the one sound device is listed, so devices[0] exists when the edit
    // starts.
    std::function<void(fake::FakeWinmm&)> arrange;
    const char* text;
};
// GoogleTest finds this overload by argument type and prints the row's name instead of the raw
// bytes of the struct.
void PrintTo(const AttachFailure& c, std::ostream* os) { *os << c.name; }

// Adds GetParam to a fixture that is not parameterized itself, keeping all the helpers of XPMixer.
struct XPAttachFailure : XPMixer, ::testing::WithParamInterface<AttachFailure> {};

TEST_P(XPAttachFailure, LogsDetachesAndAnswersFalse) {
    devices({mixerDevice("Test Headset Base")});
    fake::editFakeWinmm(GetParam().arrange);
    EXPECT_FALSE(attach("Test Headset Base"));
    EXPECT_EQ(log.countMatching(5, GetParam().text, "XPAudioMixer::attach"), 1u) << log.dump();
    // Rows that fail after the open, such as NoWaveInLine, reach 0 only because attach closes the
    // mixer again on its way out.
    EXPECT_EQ(fake::fakeWinmm().openMixers, 0);  // detached
}

// Each row breaks one thing. The number in the text is the result that stopped attach: 0 when no
// read failed but nothing matched, the injected 4, 6 or 7 passed through, 1024 for an absent line
// and 1025 for an absent volume control. In the channel rows it is the refused count.
const AttachFailure kAttachFailures[] = {
    {"NoMatchingDevice", [](auto& w) { w.devices[0].productName = wide("Realtek"); }, "Unable to find matching mixer: 0"},
    {"NoDeviceAtAll", [](auto& w) { w.devices.clear(); }, "Unable to find matching mixer: 0"},
    // A failed capabilities read ends the search with its result.
    {"CapabilitiesUnreadable", [](auto& w) { w.devices[0].capsResult = 6; }, "Unable to find matching mixer: 6"},
    {"UnreadableDeviceEndsTheSearch",
     [](auto& w) {
         // Inserting at the front moves the matching device to index 1, so devices[0] below is the
         // new one. The search must give up there with 6 instead of going on to the match.
         w.devices.insert(w.devices.begin(), mixerDevice("Other"));
         w.devices[0].capsResult = 6;
     },
     "Unable to find matching mixer: 6"},
    {"OpenFails", [](auto& w) { w.devices[0].openResult = 4; }, "Unable to open mixer: 4"},
    {"NoWaveInLine", [](auto& w) { w.devices[0].destinations[0].componentType = 5; },
     "Unable to retrieve line info: 1024"},
    {"WaveInUnreadable", [](auto& w) { w.devices[0].destinations[0].result = 7; }, "Unable to retrieve line info: 7"},
    {"NoSpeakerLine", [](auto& w) { w.devices[0].destinations.pop_back(); }, "Unable to retrieve line info: 1024"},
    {"MicrophoneOf32Channels", [](auto& w) { w.devices[0].destinations[0].channels = 32; }, "Too many channels: 32"},
    {"SpeakerOf32Channels", [](auto& w) { w.devices[0].destinations[1].channels = 32; }, "Too many channels: 32"},
    {"NoVolumeControl", [](auto& w) { w.devices[0].destinations[1].controls.clear(); },
     "Unable to retrieve line control details: 1025"},
    {"NoMuteControl", [](auto& w) { w.devices[0].destinations[0].controls.clear(); }, "Unable to find a mute control"},
};
INSTANTIATE_TEST_SUITE_P(XPFailures, XPAttachFailure, ::testing::ValuesIn(kAttachFailures), dmtest::byName);

TEST_F(XPMixer, ThirtyOneChannelsAttachAndEveryChannelMoves) {
    // 31 is the highest count accepted; the failure table shows 32 refused on either line.
    devices({mixerDevice("Test Headset Base", 31)});
    ASSERT_TRUE(attach("Test Headset Base"));
    mixer->setMicrophoneMute(true);
    const auto w = fake::fakeWinmm();
    ASSERT_EQ(w.writes.size(), 1u);
    EXPECT_EQ(w.writes[0].channels, 31u);
    for (uint32_t c = 0; c < 31; ++c) EXPECT_EQ(w.writes[0].values[c], 1u) << c;
    // The slot just past the last channel stays 0, so the write does not run beyond the line's
    // count.
    EXPECT_EQ(w.writes[0].values[31], 0u);
}

// The wave-in line has no mute of its own: the microphone source's control is
// used, with the destination line's channel count.
TEST_F(XPMixer, MuteOfTheMicrophoneSourceLine) {
    auto d = mixerDevice("Test Headset Base", 2);
    // With no control on the destination line the first lookup fails with 1025, which sends the
    // search on to the source lines.
    d.destinations[0].controls.clear();
    // The sources have 1 channel and the destination 2, so the count in the write below tells
    // which line it came from.
    d.destinations[0].sources = {line(5, 0x1008, 1, "Line In"), line(6, winmm::kComponentSrcMicrophone, 1, "Microphone")};
    d.destinations[0].sources[1].controls.push_back(control(winmm::kControlMute, 66));
    devices({d});
    ASSERT_TRUE(attach("Test Headset Base"));
    // Exactly one failed lookup, the destination's. Line In has no controls either, so asking it
    // for one would have logged a second 1025; its type rules it out first.
    EXPECT_EQ(log.countMatching(5, "mixerGetLineControls returns: 1025", "XPAudioMixer::get_ControlID"), 1u);
    EXPECT_EQ(log.countMatching(5, "Connection count: 2", "XPAudioMixer::setup_Microphone"), 1u);
    EXPECT_TRUE(log.containsInOrder({{5, "Mixer name: Line In", "XPAudioMixer::setup_Microphone", "<>"},
                                     {5, "Mixer type: 4104", "XPAudioMixer::setup_Microphone", "<>"},
                                     {5, "Mixer name: Microphone", "XPAudioMixer::setup_Microphone", "<>"},
                                     {5, "Mixer type: 4099", "XPAudioMixer::setup_Microphone", "<>"}}))
        << log.dump();
    mixer->setMicrophoneMute(true);
    const auto w = fake::fakeWinmm();
    ASSERT_EQ(w.writes.size(), 1u);
    EXPECT_EQ(w.writes[0].controlId, 66u);
    EXPECT_EQ(w.writes[0].channels, 2u);
    EXPECT_TRUE(mixer->getMicrophoneMute());
}

// A microphone line without a mute ends the search; unreadable sources are passed over.
TEST_F(XPMixer, MicrophoneLineWithoutMuteEndsTheSearch) {
    auto d = mixerDevice("Test Headset Base", 2);
    d.destinations[0].controls.clear();
    d.destinations[0].sources = {line(5, 0x1008, 1, "Broken"), line(6, winmm::kComponentSrcMicrophone, 1, "Microphone"),
                                 line(7, winmm::kComponentSrcMicrophone, 1, "Second")};
    // Reading this line fails, so its name is never logged, yet the search moves on to the next
    // source.
    d.destinations[0].sources[0].result = 3;
    // The third source does have a mute. Had the search gone past the second, attach would have
    // succeeded.
    d.destinations[0].sources[2].controls.push_back(control(winmm::kControlMute, 77));
    devices({d});
    EXPECT_FALSE(attach("Test Headset Base"));
    EXPECT_EQ(log.countMatching(5, "Unable to find a mute control", "XPAudioMixer::attach"), 1u);
    EXPECT_EQ(log.count("Mixer name: Broken"), 0u);
    EXPECT_EQ(log.count("Mixer name: Second"), 0u);
}

// The minimum, maximum and steps are what the control reports; usedSteps and step are what the
// mixer must derive from them.
struct StepCase {
    const char* name;
    uint32_t minimum, maximum, steps;
    uint32_t usedSteps, step;
};
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }
struct XPSteps : XPMixer, ::testing::WithParamInterface<StepCase> {};

TEST_P(XPSteps, AtMost25EqualStepsOverTheRange) {
    auto d = mixerDevice("Test Headset Base");
    auto& c = d.destinations[1].controls[0];
    // The reference points into the local d, so these edits must come before devices copies it
    // into the fake.
    c.minimum = GetParam().minimum, c.maximum = GetParam().maximum, c.steps = GetParam().steps;
    devices({d});
    ASSERT_TRUE(attach("Test Headset Base"));
    EXPECT_EQ(mixer->volumeSteps(), GetParam().usedSteps);
    EXPECT_EQ(mixer->volumeStep(), GetParam().step);
}
// The step count is capped at 25 and the range divided by it in whole numbers: 65535 / 25 gives
// 2621. For 20 / 25 the quotient is 0 and is raised to 1, since a step of 0 would never move the
// volume. A count of 0 stays 0 and also gives a step of 1, with no division by it.
const StepCase kSteps[] = {
    {"Hundred50Steps", 0, 100, 50, 25, 4},
    {"Twenty50StepsGiveOne", 0, 20, 50, 25, 1},
    {"Ten5Steps", 0, 10, 5, 5, 2},
    {"Full16Bit192Steps", 0, 65535, 192, 25, 2621},
    {"ZeroStepsMoveByOne", 0, 100, 0, 0, 1},
};
INSTANTIATE_TEST_SUITE_P(XPSteps, XPSteps, ::testing::ValuesIn(kSteps), dmtest::byName);

struct MoveCase {
    const char* name;
    bool up;
    uint32_t before, after;
};
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }
struct XPVolume : XPMixer, ::testing::WithParamInterface<MoveCase> {};

TEST_P(XPVolume, OneStepWithinTheBounds) {
    devices({mixerDevice("Test Headset Base")});  // 0..100, step 4
    ASSERT_TRUE(attach("Test Headset Base"));
    setVolumes({GetParam().before, GetParam().before});
    GetParam().up ? mixer->incrementVolume() : mixer->decrementVolume();
    EXPECT_EQ(volumes(), (std::vector<uint32_t>{GetParam().after, GetParam().after}));
}
// With a step of 4, 3 down would pass below 0 and 97 up would reach 101, so both stop at the
// bound. 4 down and 96 up land exactly on it, the edge where a wrong comparison would show.
const MoveCase kMoves[] = {
    {"FiftyDown", false, 50, 46}, {"FiftyUp", true, 50, 54},     {"ThreeDownToMinimum", false, 3, 0},
    {"NinetySevenUpToMaximum", true, 97, 100}, {"MinimumDownWritesMinimum", false, 0, 0},
    {"MaximumUpWritesMaximum", true, 100, 100}, {"FourDownToZero", false, 4, 0}, {"NinetySixUpToHundred", true, 96, 100},
};
INSTANTIATE_TEST_SUITE_P(XPMoves, XPVolume, ::testing::ValuesIn(kMoves), dmtest::byName);

// The record is written after each channel's change.
TEST_F(XPMixer, EachChannelIsWrittenAsItChanges) {
    devices({mixerDevice("Test Headset Base")});
    ASSERT_TRUE(attach("Test Headset Base"));
    // Unequal values show that each channel moves from its own level and is not set to a common
    // one.
    setVolumes({50, 20});
    mixer->decrementVolume();
    const auto w = fake::fakeWinmm();
    ASSERT_EQ(w.writes.size(), 2u);
    EXPECT_EQ(w.writes[0].controlId, kVolumeControl);
    EXPECT_EQ(w.writes[0].values[0], 46u);
    // The first write already holds the new 46 but still the old 20; channel 1 changes only in the
    // second write.
    EXPECT_EQ(w.writes[0].values[1], 20u);
    EXPECT_EQ(w.writes[1].values[1], 16u);
}

// A control whose range is a single value: the step of 1 is above its maximum
// of 0, and the value stays there.
TEST_F(XPMixer, StepAboveTheMaximumDoesNotWrapPastIt) {
    auto d = mixerDevice("Test Headset Base");
    auto& c = d.destinations[1].controls[0];
    c.minimum = 0, c.maximum = 0, c.steps = 0;
    devices({d});
    ASSERT_TRUE(attach("Test Headset Base"));
    // A bound check computed as maximum minus step would wrap here: 0 - 1 is 0xFFFFFFFF in
    // uint32_t, and the value would rise to 1.
    mixer->incrementVolume();
    EXPECT_EQ(volumes(), (std::vector<uint32_t>{0, 0}));
    mixer->decrementVolume();
    EXPECT_EQ(volumes(), (std::vector<uint32_t>{0, 0}));
}

TEST_F(XPMixer, HighMinimumIsKeptOnTheWayDown) {
    auto d = mixerDevice("Test Headset Base");
    auto& c = d.destinations[1].controls[0];
    // The range is 255, and 255 / 5 gives the 51, or 0x33.
    c.minimum = 0xFFFFFF00u, c.maximum = 0xFFFFFFFFu, c.steps = 5;  // step 51
    devices({d});
    ASSERT_TRUE(attach("Test Headset Base"));
    setVolumes({0xFFFFFF10u, 0xFFFFFFF0u});
    // Channel 0 is only 0x10 above the minimum, less than a step, so it stops there. Channel 1 has
    // room and goes from 0xFFFFFFF0 to 0xFFFFFFBD.
    mixer->decrementVolume();
    EXPECT_EQ(volumes(), (std::vector<uint32_t>{0xFFFFFF00u, 0xFFFFFFBDu}));
    mixer->incrementVolume();
    // The first step up brought channel 1 back to 0xFFFFFFF0. Adding 0x33 again would wrap to
    // 0x23, so it must be held at the maximum, while channel 0 reaches 0xFFFFFF00 + 0x66.
    mixer->incrementVolume();
    EXPECT_EQ(volumes(), (std::vector<uint32_t>{0xFFFFFF66u, 0xFFFFFFFFu}));
}

TEST_F(XPMixer, MuteWritesEveryChannelAndReadsTheFirst) {
    devices({mixerDevice("Test Headset Base")});
    ASSERT_TRUE(attach("Test Headset Base"));
    EXPECT_FALSE(mixer->getMicrophoneMute());
    mixer->setMicrophoneMute(true);
    EXPECT_TRUE(mixer->getMicrophoneMute());
    mixer->setMicrophoneMute(false);
    EXPECT_FALSE(mixer->getMicrophoneMute());
    const auto w = fake::fakeWinmm();
    // One write per mute call carries both channels, unlike the volume, which is written once per
    // channel. The three reads add no writes.
    ASSERT_EQ(w.writes.size(), 2u);
    EXPECT_EQ(w.writes[0].controlId, kMuteControl);
    EXPECT_EQ(w.writes[0].values[0], 1u);
    EXPECT_EQ(w.writes[0].values[1], 1u);
    EXPECT_EQ(w.writes[1].values[1], 0u);
}

TEST_F(XPMixer, ReadFailureWritesNothing) {
    devices({mixerDevice("Test Headset Base")});
    ASSERT_TRUE(attach("Test Headset Base"));
    // Set after attach, so only the later control reads fail.
    fake::editFakeWinmm([](auto& w) { w.getResult = 11; });
    mixer->setMicrophoneMute(true);
    // A failed read is answered as not muted, so callers cannot tell the two apart except through
    // the log.
    EXPECT_FALSE(mixer->getMicrophoneMute());
    mixer->incrementVolume();
    mixer->decrementVolume();
    EXPECT_TRUE(fake::fakeWinmm().writes.empty());
    EXPECT_EQ(log.countMatching(5, "mixerGetControlDetails returns: 11", "XPAudioMixer::setMicrophoneMute"), 1u);
    EXPECT_EQ(log.countMatching(5, "mixerGetControlDetails returns: 11", "XPAudioMixer::getMicrophoneMute"), 1u);
    EXPECT_EQ(log.countMatching(5, "mixerGetControlDetails returns: 11", "XPAudioMixer::incrementVolume"), 1u);
    EXPECT_EQ(log.countMatching(5, "mixerGetControlDetails returns: 11", "XPAudioMixer::decrementVolume"), 1u);
}

TEST_F(XPMixer, WriteFailureIsLoggedAndTheChannelsGoOn) {
    devices({mixerDevice("Test Headset Base")});
    ASSERT_TRUE(attach("Test Headset Base"));
    fake::editFakeWinmm([](auto& w) { w.setResult = 7; });
    mixer->incrementVolume();
    mixer->setMicrophoneMute(true);
    // Two writes come from the volume, one per channel, and one from the mute. The fake records a
    // write even when it answers with an error.
    EXPECT_EQ(fake::fakeWinmm().writes.size(), 3u);
    EXPECT_EQ(log.countMatching(5, "mixerSetControlDetails returns: 7", "XPAudioMixer::incrementVolume"), 2u);
    EXPECT_EQ(log.countMatching(5, "mixerSetControlDetails returns: 7", "XPAudioMixer::setMicrophoneMute"), 1u);
}

TEST_F(XPMixer, BeforeAttachNothingUsableIsRead) {
    devices({mixerDevice("Test Headset Base")});
    EXPECT_FALSE(mixer->getMicrophoneMute());
    // With no mixer open the read is refused with 5, and the answer falls back to false.
    EXPECT_EQ(log.countMatching(5, "mixerGetControlDetails returns: 5", "XPAudioMixer::getMicrophoneMute"), 1u);
    mixer->decrementVolume();
    EXPECT_TRUE(fake::fakeWinmm().writes.empty());
}

TEST_F(XPMixer, DetachClosesOnceAndAgainIsHarmless) {
    devices({mixerDevice("Test Headset Base")});
    ASSERT_TRUE(attach("Test Headset Base"));
    mixer->detach();
    mixer->detach();
    const auto w = fake::fakeWinmm();
    // The second detach must find nothing left to close; closing the same handle twice would count
    // 2.
    EXPECT_EQ(w.closes, 1);
    EXPECT_EQ(w.openMixers, 0);
    EXPECT_FALSE(mixer->getMicrophoneMute());
}

TEST_F(XPMixer, AttachingAgainClosesTheFormerMixer) {
    devices({mixerDevice("Realtek HD Audio"), mixerDevice("Test Headset Base")});
    ASSERT_TRUE(attach("Test Headset Base"));
    // The lower-case name picks device 0, so the opened id changes from 1 to 0 and shows that the
    // second attach took effect.
    ASSERT_TRUE(attach("realtek"));
    const auto w = fake::fakeWinmm();
    EXPECT_EQ(w.opens, 2);
    // Two opens but one mixer left open: the first was closed on the way to the second.
    EXPECT_EQ(w.openMixers, 1);
    EXPECT_EQ(w.openedId, 0u);
}

TEST_F(XPMixer, ReleaseClosesTheMixerAndEndsTheWindow) {
    devices({mixerDevice("Test Headset Base")});
    ASSERT_TRUE(attach("Test Headset Base"));
    mixer->Release();
    mixer = nullptr;
    const auto w = fake::fakeWinmm();
    EXPECT_EQ(w.openMixers, 0);
    EXPECT_EQ(w.windowsLive, 0);
    EXPECT_EQ(w.windowsPosted, 0);  // ended on its own thread
    // Release leads to the destructor, which detaches, so an attached mixer needs no detach call
    // before it.
    EXPECT_TRUE(log.containsInOrder({{6, "entry", "XPAudioMixer::Release", "<>"},
                                     {6, "entry", "XPAudioMixer::~XPAudioMixer", "<>"},
                                     {6, "entry", "XPAudioMixer::detach", "<>"}}));
}

// Released by another thread than the one that made its window, the mixer
// does not wait for that thread.
TEST_F(XPMixer, ReleaseFromAnotherThreadAsksTheWindowToClose) {
    // There is no attach here, so the window exists from construction on. The join makes sure the
    // release has finished before the fake is read.
    std::thread([this] { mixer->Release(); }).join();
    mixer = nullptr;
    const auto w = fake::fakeWinmm();
    EXPECT_EQ(w.windowsLive, 0);
    EXPECT_EQ(w.windowsPosted, 1);
}

TEST_F(XPMixer, WindowMessagesOnlyTrace) {
    devices({mixerDevice("Test Headset Base")});
    ASSERT_TRUE(attach("Test Headset Base"));
    fake::fireMixerWindow(true);
    fake::fireMixerWindow(false);
    // The two messages fired above give one trace of each kind, and neither leads to a control
    // write.
    EXPECT_EQ(log.countMatching(6, "entry", "XPAudioMixer::handle_LineChange"), 1u);
    EXPECT_EQ(log.countMatching(6, "entry", "XPAudioMixer::handle_ControlChange"), 1u);
    EXPECT_TRUE(fake::fakeWinmm().writes.empty());
}
}  // namespace

}  // namespace mixer_xp_test
#endif
