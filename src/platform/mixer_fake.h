// The stand-in for the Windows mixers on systems without them: an inspectable
// fake multimedia mixer and Core Audio, set up and watched by tests. Every
// call of mixer_winmm.h and mixer_coreaudio.h works on the state below.
#pragma once
#if !defined(_WIN32)

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/mixer_coreaudio.h"
#include "platform/mixer_winmm.h"

namespace dm::platform::test {

using DMString = std::basic_string<DMChar>;

struct FakeControl {
    uint32_t type = winmm::kControlMute;
    uint32_t id = 0;
    uint32_t minimum = 0;
    uint32_t maximum = 0;
    uint32_t steps = 0;
    DMString name;
    uint32_t values[winmm::kMaxChannels] = {};
};

struct FakeLine {
    uint32_t id = 0;
    uint32_t componentType = 0;
    uint32_t channels = 2;
    uint32_t result = 0;  // of reading the line
    DMString name;
    std::vector<FakeControl> controls;
    std::vector<FakeLine> sources;  // of a destination line
};

struct FakeMixerDevice {
    DMString productName;
    uint32_t capsResult = 0;
    uint32_t openResult = 0;
    std::vector<FakeLine> destinations;
};

struct FakeWinmm {
    // Set up by tests.
    bool failClassRegistration = false;
    uint32_t windowError = 0;  // non-zero: window creation fails with it
    std::vector<FakeMixerDevice> devices;
    uint32_t getResult = 0;  // of every values read
    uint32_t setResult = 0;  // of every values write
    // Watched by tests.
    int classRegistrations = 0;
    int windowsMade = 0;
    int windowsLive = 0;
    int windowsPosted = 0;  // ended from another thread than their own
    int opens = 0;
    int closes = 0;
    int openMixers = 0;
    uint32_t openedId = 0;
    std::vector<winmm::Details> writes;  // every values write, in order
};

struct FakeEndpoint {
    int flow = coreaudio::kRender;
    DMString name;
    bool nameIsText = true;
    int32_t activateResult = 0;
    int32_t registerResult = 0;
    int32_t stepInfoResult = 0;
    uint32_t step = 0, stepCount = 0;
    int32_t rangeResult = 0;
    float minimum = -40.0f, maximum = 0.0f, increment = 1.0f;
    float level = -20.0f;
    int32_t levelResult = 0;     // of GetMasterVolumeLevel
    int32_t setLevelResult = 0;  // of SetMasterVolumeLevel
    bool muted = false;
    int32_t muteResult = 0;      // of GetMute
    int32_t setMuteResult = 0;   // of SetMute
    // Watched.
    int activations = 0;
    int liveVolumes = 0;        // activated and not yet released
    int registrations = 0;      // registered callbacks now
    std::vector<float> levelsSet;
    std::vector<bool> mutesSet;
    std::vector<coreaudio::Guid> contexts;  // of every set, in order
};

struct FakeCoreAudio {
    int32_t comResult = 0;
    int comDelayMs = 0;  // COM initialisation takes this long (a slow first use)
    int32_t listResult = 0;  // of the enumerator and its collection
    std::vector<FakeEndpoint> endpoints;
    int comInitialisations = 0;
    int liveLists = 0;
    int liveCallbacks = 0;
};

// Empties both fakes: no mixer devices, no endpoints, everything succeeds.
void resetFakeMixers();
// As resetFakeMixers, and the window class is unregistered too: the fakes as
// a fresh load of the library finds them.
void unloadFakeMixers();
// Runs edit on the fakes' state under their lock (no fake call may run inside).
void editFakeWinmm(const std::function<void(FakeWinmm&)>& edit);
void editFakeCoreAudio(const std::function<void(FakeCoreAudio&)>& edit);
FakeWinmm fakeWinmm();
FakeCoreAudio fakeCoreAudio();
// Sends the line- or control-change message to every live window.
void fireMixerWindow(bool line);
// Sends a change notification of endpoint index to every callback registered
// on it, on the calling thread; false when none is registered.
bool fireEndpointNotification(size_t index, const coreaudio::Guid& context, bool muted);
// Hands a null notification to the callbacks of endpoint index.
bool fireNullNotification(size_t index);

}  // namespace dm::platform::test
#endif
