// The events object's PC audio mixer end to end: the simulated base reports
// the headset's mute and volume keys, the host calls the four mixer slots, and
// the stand-in mixers show what reached the PC.
#if !defined(_WIN32)
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "events_expect.h"
#include "frame/exports.h"
#include "hostcommand/host_command.h"
#include "mixer/vista_audio_mixer.h"
#include "support/mixer_fakes.h"
#include "sim/host/recording_event_callback.h"
#include "sim/rigs/host_command_road.h"
#include "sim/host/recording_log.h"
#include "sim/host/vendor_usages.h"

namespace mixer_hooks_test {

namespace {
using namespace mixer_test;
using namespace events_expect;

// Positions in the list standardEndpoints() builds: the headset's speakers are entry 1 and its
// microphone entry 3, while 0 and 2 are the Realtek pair. Reordering that list means changing
// these too.
constexpr size_t kRender = 1, kCapture = 3;
// The base announces a mute change through input usage kMuteInput, but the state itself sits in
// feature value kMuteValue, where headsetMute() writes 2 for muted and 1 for unmuted.
constexpr uint16_t kMuteInput = 0x9C, kMuteValue = 0xB5;

// Usage 0xCE is declared only when selfMuting is set, because its mere presence changes how the
// hooks treat a mute.
sim::ZtDeviceOptions options(bool selfMuting = false) {
    sim::ZtDeviceOptions o;
    o.extraUsages = sim::eventInputUsages();
    for (uint16_t f : {0x3B, 0xB5}) o.extraUsages.push_back(sim::featureValue(f, 0x21));
    o.extraUsages.push_back(sim::featureButton(0xEF, 0x20));  // volume synchronisation needed
    if (selfMuting) o.extraUsages.push_back(sim::featureButton(0xCE, 0x20));
    return o;
}

// Assigns the whole list, so any recorded mutes, levels and registrations start afresh. The retry
// test relies on this to bring the devices back halfway through.
void standardEndpoints() {
    fake::editFakeCoreAudio([](auto& c) {
        c.endpoints = {endpoint(coreaudio::kRender, "Speakers (Realtek HD Audio)"),
                       endpoint(coreaudio::kRender, "Speakers (Test Headset Base)"),
                       endpoint(coreaudio::kCapture, "Microphone (Realtek HD Audio)"),
                       endpoint(coreaudio::kCapture, "Microphone (Test Headset Base)")};
        for (auto& e : c.endpoints) e.step = 1, e.stepCount = 41;
    });
}

// Returns the endpoint by value, so a result held in a variable does not follow later calls; ask
// again after each step.
fake::FakeEndpoint at(size_t index) { return fake::fakeCoreAudio().endpoints[index]; }

// Stimuli go in through road.events, as host calls, or road.base, as headset reports. Results come
// out in rec, for events sent to the host, and in the fakes, for writes to the PC.
class MixerHooks : public FakeMixers {
protected:
    explicit MixerHooks(bool selfMuting = false) : road(options(selfMuting)) {}
    // The endpoints are in place before the road opens, and a failed open ends SetUp before
    // road.events is dereferenced for the subscription.
    void SetUp() override {
        FakeMixers::SetUp();
        standardEndpoints();
        ASSERT_TRUE(road.open(&GetHostCommand, &GetDeviceEvents));
        rec.subscribe(*dynamic_cast<IDeviceEvents*>(road.events));
    }
    // Waiting for idle first lets reports still under way reach rec before it is unsubscribed. The
    // unsubscribe needs a live events object, so it comes before close().
    void TearDown() override {
        road.base.waitIdle();
        if (road.events) rec.unsubscribe(*dynamic_cast<IDeviceEvents*>(road.events));
        road.close();
        FakeMixers::TearDown();
    }
    // Registering command 8 begins exclusive use and 0 ends it. Tests that expect a PC mixer to be
    // made call this first.
    void exclusive(bool on = true) { dynamic_cast<IHostCommand*>(road.command)->registerCommand(on ? 8 : 0); }
    // The headset's mute changes and is reported.
    void headsetMute(bool muted) {
        // The value is written before the report goes out, so a handler that reads it on the
        // report finds the new state.
        road.device->hid->setDeviceValue(0xFFA2, kMuteValue, muted ? 2 : 1);
        // The input flips on each call whatever `muted` is: two calls send true and then false, so
        // each one is a change.
        muteInput = !muteInput;
        ASSERT_TRUE(road.base.setInputUsage(kMuteInput, muteInput));
        ASSERT_TRUE(road.base.waitIdle());
    }
    // Down and up are each waited for, so two presses of one key stay separate and the PC side has
    // been handled when this returns.
    void press(uint16_t usage) {
        ASSERT_TRUE(road.base.setInputUsage(usage, true));
        ASSERT_TRUE(road.base.waitIdle());
        ASSERT_TRUE(road.base.setInputUsage(usage, false));
        ASSERT_TRUE(road.base.waitIdle());
    }
    size_t muteEvents() {
        size_t n = 0;
        for (const auto& f : rec.all()) n += f.slot == "onMuteStateChanged";
        return n;
    }

    bool muteInput = false;
    sim::RecordingLog log;
    sim::HostCommandRoad road;
    // Declared after road and therefore destroyed before it; TearDown() unsubscribes it while both
    // still exist.
    sim::RecordingEventCallback rec;
};

TEST_F(MixerHooks, OutsideExclusiveUseThePCIsLeftAlone) {
    headsetMute(true);
    road.events->AudioMixerMicrophoneMute(true);
    road.events->AudioMixerIncreaseVolume();
    road.events->setVolumeLevel(-2560.0f);
    // The host still hears of the headset's mute; only the PC side depends on exclusive use.
    EXPECT_EQ(muteEvents(), 1u);
    const auto c = fake::fakeCoreAudio();
    EXPECT_EQ(c.comInitialisations, 0);  // no mixer made
    EXPECT_TRUE(c.endpoints[kCapture].mutesSet.empty());
    EXPECT_TRUE(c.endpoints[kRender].levelsSet.empty());
}

TEST_F(MixerHooks, InExclusiveUseTheHeadsetsMuteAndUnmuteReachThePCMicrophone) {
    exclusive();
    headsetMute(true);
    headsetMute(false);
    EXPECT_EQ(muteEvents(), 2u);
    const auto e = at(kCapture);
    EXPECT_EQ(e.mutesSet, (std::vector<bool>{true, false}));
    EXPECT_EQ(at(2).activations, 0);  // the other device's microphone untouched
    EXPECT_EQ(fake::fakeCoreAudio().comInitialisations, 1);  // one mixer, kept
    // The headset's report passes through the same slot the host calls, so its entry line appears
    // once for each of the two changes.
    EXPECT_EQ(log.countMatching(6, "entry", "BaseDeviceEvents2::AudioMixerMicrophoneMute"), 2u);
}

// The endpoint's present state decides: muting a muted microphone writes nothing, while the unmute
// that follows differs from the state and is written.
TEST_F(MixerHooks, AlreadyMutedMicrophoneGetsNoSetter) {
    exclusive();
    fake::editFakeCoreAudio([](auto& c) { c.endpoints[kCapture].muted = true; });
    road.events->AudioMixerMicrophoneMute(true);
    EXPECT_TRUE(at(kCapture).mutesSet.empty());
    road.events->AudioMixerMicrophoneMute(false);
    EXPECT_EQ(at(kCapture).mutesSet, (std::vector<bool>{false}));
}

class MixerHooksSelfMuting : public MixerHooks {
protected:
    MixerHooksSelfMuting() : MixerHooks(true) {}
};

// A device with the feature usage 0xCE mutes the PC itself: only unmutes are mirrored.
TEST_F(MixerHooksSelfMuting, OnlyTheUnmuteIsMirrored) {
    exclusive();
    // Stands for the mute the device has already made on the PC. Without it the later unmute would
    // match the endpoint's state and no setter would be recorded.
    fake::editFakeCoreAudio([](auto& c) { c.endpoints[kCapture].muted = true; });
    headsetMute(true);
    // The mute is dropped before a mixer is even created; the first one is made for the unmute.
    EXPECT_EQ(fake::fakeCoreAudio().comInitialisations, 0);
    headsetMute(false);
    EXPECT_EQ(at(kCapture).mutesSet, (std::vector<bool>{false}));
    EXPECT_EQ(muteEvents(), 2u);
}

// Each press moves the level by 2 dB: from -20, the 0xB1 key gives -18, then two presses of 0xB2
// give -20 and -22.
TEST_F(MixerHooks, VolumeKeysStepThePCSpeaker) {
    exclusive();
    fake::editFakeCoreAudio([](auto& c) { c.endpoints[kRender].level = -20.0f; });
    press(0xB1);
    press(0xB2);
    press(0xB2);
    EXPECT_EQ(at(kRender).levelsSet, (std::vector<float>{-18.0f, -20.0f, -22.0f}));
}

TEST_F(MixerHooks, DeviceThatSynchronisesVolumeLeavesThePCSpeaker) {
    exclusive();
    // With 0xEF reading 1 the same two keys that step the speaker in the previous test write no
    // level.
    road.device->hid->setDeviceValue(0xFFA2, 0xEF, 1);
    press(0xB1);
    press(0xB2);
    EXPECT_TRUE(at(kRender).levelsSet.empty());
}

// The expected levels fit a signed 16-bit count of 1/256 dB with the fraction dropped: 1 becomes 0
// dB, and 62976 - 65536 = -2560, which over 256 gives -10 dB.
TEST_F(MixerHooks, VolumeLevelReachesTheSpeakerAsWholeDecibels) {
    exclusive();
    ASSERT_TRUE(road.base.setInputUsage(0x3B, true));  // the base reports level 1
    ASSERT_TRUE(road.base.waitIdle());
    road.events->setVolumeLevel(62976.0f);
    EXPECT_EQ(at(kRender).levelsSet, (std::vector<float>{0.0f, -10.0f}));
}

TEST_F(MixerHooks, MultimediaMixerIgnoresAbsoluteLevels) {
    // Version 5.1 selects the winmm mixer instead of Core Audio. It is set before the first hook
    // call because the mixer is made then and kept.
    dm::platform::test::fakeVersion(5, 1);
    fake::editFakeWinmm([](auto& w) { w.devices = {mixerDevice("Test Headset Base USB")}; });
    exclusive();
    road.events->setVolumeLevel(-2560.0f);
    EXPECT_TRUE(fake::fakeWinmm().writes.empty());
    headsetMute(true);
    road.events->AudioMixerIncreaseVolume();
    const auto w = fake::fakeWinmm();
    ASSERT_EQ(w.writes.size(), 3u);  // the mute, then one write a channel
    EXPECT_EQ(w.writes[0].controlId, kMuteControl);
    EXPECT_EQ(w.writes[2].controlId, kVolumeControl);
    EXPECT_EQ(w.writes[2].values[1], 4u);
    EXPECT_EQ(fake::fakeCoreAudio().comInitialisations, 0);
}

// Without a matching PC device the hooks stay silent, log, and try again at
// each use; the device's own events go on.
TEST_F(MixerHooks, FailedAttachIsLoggedReleasedAndRetried) {
    fake::editFakeCoreAudio([](auto& c) { c.endpoints.clear(); });
    exclusive();
    road.events->AudioMixerMicrophoneMute(true);
    road.events->AudioMixerDecreaseVolume();
    headsetMute(true);
    // The three failures are the host's mute, the host's volume step and the headset's own report;
    // each made, tried and dropped a mixer of its own.
    EXPECT_EQ(log.countMatching(4, "Mixer Attach failed", "BaseDeviceEvents2::InitAudioMixer"), 3u) << log.dump();
    EXPECT_EQ(fake::fakeCoreAudio().comInitialisations, 3);
    EXPECT_EQ(fake::fakeCoreAudio().liveCallbacks, 0);  // each failed mixer released
    EXPECT_EQ(muteEvents(), 1u);
    standardEndpoints();
    // The next ordinary call attaches once a matching device is back; neither the road nor
    // exclusive use has to be renewed.
    road.events->AudioMixerMicrophoneMute(true);
    EXPECT_EQ(at(kCapture).mutesSet, (std::vector<bool>{true}));
}

// Here no mixer comes into being, so the line is getAudioMixer's own and the attach step is not
// reached. Two calls give two attempts, since a failure is not remembered.
TEST_F(MixerHooks, FactoryFailureIsRetriedWithoutAnAttachLine) {
    fake::editFakeCoreAudio([](auto& c) { c.comResult = static_cast<int32_t>(0x80010106); });
    exclusive();
    road.events->AudioMixerIncreaseVolume();
    road.events->AudioMixerIncreaseVolume();
    EXPECT_EQ(fake::fakeCoreAudio().comInitialisations, 2);
    EXPECT_EQ(log.count("Mixer Attach failed"), 0u);
    EXPECT_EQ(log.countMatching(5, "Unable to initialise COM: 80010106", "getAudioMixer"), 2u);
}

// Exclusive use is needed to make the mixer, not to go on using it: the unmute after
// exclusive(false) still reaches the microphone.
TEST_F(MixerHooks, MixerStaysWhenExclusiveUseEnds) {
    exclusive();
    road.events->AudioMixerMicrophoneMute(true);
    exclusive(false);
    road.events->AudioMixerMicrophoneMute(false);
    EXPECT_EQ(at(kCapture).mutesSet, (std::vector<bool>{true, false}));
}

// The events object's end detaches its mixer, which undoes its own notified mute.
TEST_F(MixerHooks, ReleaseDetachesAndReleasesTheMixer) {
    exclusive();
    headsetMute(true);
    // The notification carries the mixer's own event context, which marks the mute as its own.
    // Detaching then writes the unmute seen as the second entry below.
    ASSERT_TRUE(fake::fireEndpointNotification(kCapture, VistaAudioMixer::kEventContext, true));
    rec.unsubscribe(*dynamic_cast<IDeviceEvents*>(road.events));
    road.close();
    const auto c = fake::fakeCoreAudio();
    EXPECT_EQ(c.endpoints[kCapture].mutesSet, (std::vector<bool>{true, false}));
    for (const auto& e : c.endpoints) {
        EXPECT_EQ(e.registrations, 0);
        EXPECT_EQ(e.liveVolumes, 0);
    }
    EXPECT_EQ(c.liveCallbacks, 0);
}

// First uses racing on several threads make one mixer between them.
TEST_F(MixerHooks, RacingFirstUsesMakeOneMixer) {
    exclusive();
    fake::editFakeCoreAudio([](auto& c) { c.comDelayMs = 20; });  // the others arrive while the first is made
    // The threads spin on this flag so that they reach their first hook call at nearly the same
    // moment instead of in order of creation.
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] {
            while (!go.load()) std::this_thread::yield();
            (i % 2) ? road.events->AudioMixerMicrophoneMute(true) : road.events->AudioMixerIncreaseVolume();
        });
    go = true;
    for (auto& t : threads) t.join();
    EXPECT_EQ(fake::fakeCoreAudio().comInitialisations, 1);
    EXPECT_EQ(at(kRender).registrations, 1);
}

// Host calls, input reports and Core Audio's notifications at once (run under
// ThreadSanitizer by the CI stage).
TEST_F(MixerHooks, HostCallsInputReportsAndNotificationsTogether) {
    exclusive();
    std::atomic<bool> stop{false};
    std::thread notifier([&] {
        bool muted = false;
        while (!stop.load()) {
            // Alternates an unmute from a foreign context with a mute from the mixer's own, so
            // both kinds arrive while the other threads work.
            fake::fireEndpointNotification(kCapture, muted ? VistaAudioMixer::kEventContext : coreaudio::Guid{}, muted);
            muted = !muted;
            std::this_thread::yield();
        }
    });
    std::thread host([&] {
        for (int i = 0; i < 200; ++i) {
            road.events->AudioMixerMicrophoneMute(i % 2 == 0);
            road.events->AudioMixerIncreaseVolume();
            road.events->AudioMixerDecreaseVolume();
            road.events->setVolumeLevel(-2560.0f);
        }
    });
    // There is no wait inside the loop, so reports overlap with the host's calls. Value and input
    // alternate together (i = 0 sends 2 and true, i = 1 sends 1 and false), which makes 20 changes
    // and 20 mute events.
    for (int i = 0; i < 20; ++i) {
        road.device->hid->setDeviceValue(0xFFA2, kMuteValue, i % 2 ? 1 : 2);
        ASSERT_TRUE(road.base.setInputUsage(kMuteInput, i % 2 == 0));
        ASSERT_TRUE(road.base.setInputUsage(0xB1, i % 2 == 0));
    }
    host.join();
    // The base is drained before the notifier stops, so notifications keep coming until the last
    // report has been handled.
    ASSERT_TRUE(road.base.waitIdle());
    stop = true;
    notifier.join();
    EXPECT_EQ(fake::fakeCoreAudio().comInitialisations, 1);
    EXPECT_EQ(muteEvents(), 20u);
}
}  // namespace

}  // namespace mixer_hooks_test
#endif
