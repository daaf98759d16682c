// The stand-in mixers: what the multimedia mixer and Core Audio answer, from
// state that tests set up and read.
#if !defined(_WIN32)
#include "platform/mixer_fake.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

namespace dm::platform {
namespace {
constexpr uint32_t kNoError = 0;
constexpr uint32_t kBadDeviceId = 2;     // MMSYSERR_BADDEVICEID
constexpr uint32_t kInvalidLine = 1024;  // MIXERR_INVALLINE
constexpr uint32_t kInvalidControl = 1025;  // MIXERR_INVALCONTROL
constexpr int32_t kFail = static_cast<int32_t>(0x80004005);  // E_FAIL

// The owner is the creating thread, which destroyWindow compares with its caller.
struct Window {
    winmm::WindowSink* sink;
    std::thread::id owner;
};

struct State {
    std::mutex mutex;
    test::FakeWinmm winmm;
    test::FakeCoreAudio core;
    // 0 means that the class is not registered. A reset keeps the atom; unloadFakeMixers clears
    // it.
    uint16_t atom = 0;
    // Starts at 1 because 0 reports failure, and is not set back by a reset, so a handle left from
    // an earlier test matches no new window.
    uintptr_t nextWindow = 1;
    std::map<uintptr_t, Window> windows;
    std::map<size_t, std::vector<coreaudio::CallbackSink*>> registered;  // endpoint index -> callbacks
};

// Built on first use, so it is ready even for a call made during static initialisation.
State& state() {
    static State s;
    return s;
}
// Held across a delivery to the sinks, so that an unregistration waits for a
// notification on its way, as Core Audio's does.
std::mutex deliveryMutex;

// Per thread, like the system's own last error; a later success does not clear it.
thread_local uint32_t lastErrorValue = 0;

// The mutex is not recursive: f must not call anything that comes back through here. The plain
// auto return copies the result while the lock is still held.
template <class F>
auto locked(F f) {
    std::lock_guard<std::mutex> lock(state().mutex);
    return f(state());
}

// Handles are the device index plus one: with two devices, 1 and 2 lead to entries 0 and 1, while
// 0 and 3 give null. The pointer holds just as long as the state lock.
test::FakeMixerDevice* deviceOf(State& s, winmm::MixerHandle handle) {
    if (handle == 0 || handle > s.winmm.devices.size()) return nullptr;
    return &s.winmm.devices[handle - 1];
}

// Searches depth first, a line's own controls before those of its sources; with duplicate ids the
// first one met wins.
test::FakeControl* controlOf(State& s, winmm::MixerHandle handle, uint32_t id) {
    test::FakeMixerDevice* device = deviceOf(s, handle);
    if (!device) return nullptr;
    std::function<test::FakeControl*(std::vector<test::FakeLine>&)> search = [&](std::vector<test::FakeLine>& lines) {
        for (auto& line : lines) {
            for (auto& c : line.controls)
                if (c.id == id) return &c;
            if (auto* c = search(line.sources)) return c;
        }
        // The cast keeps the lambda's deduced return type the same in all its returns; a bare
        // nullptr would not compile.
        return static_cast<test::FakeControl*>(nullptr);
    };
    return search(device->destinations);
}

// A source line carries the index of the destination it feeds, not an index of its own.
winmm::Line lineOf(const test::FakeLine& l, uint32_t destination) {
    return winmm::Line{l.id, destination, l.channels, static_cast<uint32_t>(l.sources.size()), l.componentType, l.name};
}

// Bounds the channel count before getValues and setValues copy that many values. It needs no
// state, so it runs ahead of the lock.
uint32_t checked(winmm::MixerHandle handle, const winmm::Details& details) {
    if (!handle) return winmm::kInvalidHandle;
    if (details.channels == 0 || details.channels >= winmm::kMaxChannels) return winmm::kInvalidParameter;
    return kNoError;
}
}  // namespace

// ---- the multimedia mixer ----

namespace winmm {
uint16_t windowClass() {
    return locked([](State& s) -> uint16_t {
        // A class already registered keeps answering with its atom, even when
        // failClassRegistration is set later, and is not counted again.
        if (s.atom == 0 && !s.winmm.failClassRegistration) {
            s.atom = 0xC123;
            ++s.winmm.classRegistrations;
        }
        return s.atom;
    });
}

// Both failures return 0 and leave their reason for lastError on the same thread; nothing is
// counted for them.
WindowHandle createWindow(uint16_t atom, WindowSink* sink) {
    return locked([&](State& s) -> WindowHandle {
        if (atom == 0 || atom != s.atom) {
            lastErrorValue = 0x57F;  // ERROR_CANNOT_FIND_WND_CLASS
            return 0;
        }
        if (s.winmm.windowError) {
            lastErrorValue = s.winmm.windowError;
            return 0;
        }
        const WindowHandle handle = s.nextWindow++;
        s.windows[handle] = Window{sink, std::this_thread::get_id()};
        ++s.winmm.windowsMade;
        ++s.winmm.windowsLive;
        return handle;
    });
}

uint32_t lastError() { return lastErrorValue; }

void destroyWindow(WindowHandle window) {
    locked([&](State& s) {
        auto it = s.windows.find(window);
        // An unknown handle, 0 or one already destroyed is ignored.
        if (it == s.windows.end()) return;
        // Windows lets just the creating thread destroy a window, so requests from other threads
        // are counted apart.
        if (it->second.owner != std::this_thread::get_id()) ++s.winmm.windowsPosted;
        s.windows.erase(it);
        --s.winmm.windowsLive;
    });
}

uint32_t deviceCount() { return locked([](State& s) { return static_cast<uint32_t>(s.winmm.devices.size()); }); }

uint32_t productName(uint32_t id, DMString& name) {
    return locked([&](State& s) -> uint32_t {
        if (id >= s.winmm.devices.size()) return kBadDeviceId;
        const auto& device = s.winmm.devices[id];
        // The name is written on success alone; otherwise the caller's text stays.
        if (device.capsResult == kNoError) name = device.productName;
        return device.capsResult;
    });
}

uint32_t open(uint32_t id, WindowHandle window, MixerHandle& handle) {
    return locked([&](State& s) -> uint32_t {
        if (id >= s.winmm.devices.size()) return kBadDeviceId;
        // A live window is required, so createWindow has to come before open.
        if (!s.windows.count(window)) return winmm::kInvalidHandle;
        const uint32_t result = s.winmm.devices[id].openResult;
        if (result != kNoError) return result;
        // One more than the id, so that device 0 does not get the null handle.
        handle = id + 1;
        ++s.winmm.opens;
        ++s.winmm.openMixers;
        s.winmm.openedId = id;
        return kNoError;
    });
}

void close(MixerHandle handle) {
    locked([&](State& s) {
        if (!deviceOf(s, handle)) return;
        ++s.winmm.closes;
        --s.winmm.openMixers;
    });
}

// The first destination of the type decides, even if its set result is a failure; later ones of
// that type are not tried. Its index goes into the line, and sourceLine takes it back as
// destination.
uint32_t destinationLine(MixerHandle handle, uint32_t componentType, Line& line) {
    return locked([&](State& s) -> uint32_t {
        test::FakeMixerDevice* device = deviceOf(s, handle);
        if (!device) return winmm::kInvalidHandle;
        for (uint32_t d = 0; d < device->destinations.size(); ++d) {
            const auto& l = device->destinations[d];
            if (l.componentType != componentType) continue;
            if (l.result == kNoError) line = lineOf(l, d);
            return l.result;
        }
        return kInvalidLine;
    });
}

uint32_t sourceLine(MixerHandle handle, uint32_t destination, uint32_t source, Line& line) {
    return locked([&](State& s) -> uint32_t {
        test::FakeMixerDevice* device = deviceOf(s, handle);
        if (!device) return winmm::kInvalidHandle;
        if (destination >= device->destinations.size()) return kInvalidLine;
        const auto& sources = device->destinations[destination].sources;
        if (source >= sources.size()) return kInvalidLine;
        if (sources[source].result == kNoError) line = lineOf(sources[source], destination);
        return sources[source].result;
    });
}

// Finds the line by id at any depth, then its first control of the type. A missing line and a
// missing control give different errors.
uint32_t lineControl(MixerHandle handle, uint32_t lineId, uint32_t type, Control& control) {
    return locked([&](State& s) -> uint32_t {
        test::FakeMixerDevice* device = deviceOf(s, handle);
        if (!device) return winmm::kInvalidHandle;
        std::function<const test::FakeLine*(const std::vector<test::FakeLine>&)> find =
            [&](const std::vector<test::FakeLine>& lines) -> const test::FakeLine* {
            for (const auto& l : lines) {
                if (l.id == lineId) return &l;
                if (const auto* inner = find(l.sources)) return inner;
            }
            return nullptr;
        };
        const test::FakeLine* line = find(device->destinations);
        if (!line) return kInvalidLine;
        for (const auto& c : line->controls)
            if (c.type == type) {
                control = Control{c.id, c.minimum, c.maximum, c.steps, c.name};
                return kNoError;
            }
        return kInvalidControl;
    });
}

uint32_t getValues(MixerHandle handle, Details& details) {
    if (const uint32_t refused = checked(handle, details)) return refused;
    return locked([&](State& s) -> uint32_t {
        // A result set by the test comes before the control lookup, so it shows even for an
        // unknown control.
        if (s.winmm.getResult != kNoError) return s.winmm.getResult;
        test::FakeControl* control = controlOf(s, handle, details.controlId);
        if (!control) return kInvalidControl;
        // Entries beyond the channel count keep what the caller had in them.
        std::copy_n(control->values, details.channels, details.values);
        return kNoError;
    });
}

uint32_t setValues(MixerHandle handle, const Details& details) {
    if (const uint32_t refused = checked(handle, details)) return refused;
    return locked([&](State& s) -> uint32_t {
        // Recorded before the outcome is known, so tests also see writes that fail below; those
        // refused by checked are not recorded.
        s.winmm.writes.push_back(details);
        if (s.winmm.setResult != kNoError) return s.winmm.setResult;
        test::FakeControl* control = controlOf(s, handle, details.controlId);
        if (!control) return kInvalidControl;
        std::copy_n(details.values, details.channels, control->values);
        return kNoError;
    });
}
}  // namespace winmm

// ---- Core Audio ----

namespace coreaudio {
namespace {
// Counts itself while it lives, so that a test can tell whether callbacks were given back.
class FakeCallback final : public Callback {
public:
    explicit FakeCallback(CallbackSink& sink) : sink_(sink) {
        locked([](State& s) { ++s.core.liveCallbacks; });
    }
    ~FakeCallback() override {
        locked([](State& s) { --s.core.liveCallbacks; });
    }
    void* object() override { return &sink_; }

private:
    CallbackSink& sink_;
};

// Undoes object(), which hands out the CallbackSink pointer as void*; both sides must name the
// same type.
CallbackSink* sinkOf(Callback& callback) { return static_cast<CallbackSink*>(callback.object()); }

// Keeps the endpoint's index and looks it up under the lock on each call. The endpoint at that
// index must still exist when this object is destroyed, because the destructor lowers its count.
class FakeEndpointVolume final : public Endpoint {
public:
    explicit FakeEndpointVolume(size_t index) : index_(index) {}
    ~FakeEndpointVolume() override {
        locked([&](State& s) { --s.core.endpoints[index_].liveVolumes; });
    }
    int32_t volumeStepInfo(uint32_t& step, uint32_t& count) override {
        return with([&](test::FakeEndpoint& e) {
            if (e.stepInfoResult >= 0) step = e.step, count = e.stepCount;
            return e.stepInfoResult;
        });
    }
    int32_t volumeRange(float& minimum, float& maximum, float& increment) override {
        return with([&](test::FakeEndpoint& e) {
            if (e.rangeResult >= 0) minimum = e.minimum, maximum = e.maximum, increment = e.increment;
            return e.rangeResult;
        });
    }
    int32_t masterLevel(float& level) override {
        return with([&](test::FakeEndpoint& e) {
            if (e.levelResult >= 0) level = e.level;
            return e.levelResult;
        });
    }
    int32_t setMasterLevel(float level, const Guid& context) override {
        return with([&](test::FakeEndpoint& e) {
            // The attempt is recorded even when it fails; the level changes on success alone. No
            // notification follows, since tests send those themselves.
            e.levelsSet.push_back(level);
            e.contexts.push_back(context);
            if (e.setLevelResult >= 0) e.level = level;
            return e.setLevelResult;
        });
    }
    int32_t mute(bool& muted) override {
        return with([&](test::FakeEndpoint& e) {
            if (e.muteResult >= 0) muted = e.muted;
            return e.muteResult;
        });
    }
    int32_t setMute(bool muted, const Guid& context) override {
        return with([&](test::FakeEndpoint& e) {
            e.mutesSet.push_back(muted);
            // Shared with setMasterLevel, in call order: a level set with context A and then a
            // mute with B leave A, B here, but one entry each in levelsSet and mutesSet.
            e.contexts.push_back(context);
            if (e.setMuteResult >= 0) e.muted = muted;
            return e.setMuteResult;
        });
    }
    int32_t registerNotify(Callback& callback) override {
        return locked([&](State& s) {
            auto& e = s.core.endpoints[index_];
            if (e.registerResult < 0) return e.registerResult;
            // Registering twice adds two entries, and unregisterNotify removes one per call.
            s.registered[index_].push_back(sinkOf(callback));
            ++e.registrations;
            return kOk;
        });
    }
    int32_t unregisterNotify(Callback& callback) override {
        // Taken before the state mutex, the same order as in deliver. Once this returns, no
        // delivery is still using the sink, so it may be destroyed. Calling it from inside
        // onNotify would wait on itself.
        std::lock_guard<std::mutex> delivery(deliveryMutex);
        return locked([&](State& s) {
            auto& list = s.registered[index_];
            auto it = std::find(list.begin(), list.end(), sinkOf(callback));
            if (it == list.end()) return kFail;
            list.erase(it);
            --s.core.endpoints[index_].registrations;
            return kOk;
        });
    }

private:
    template <class F>
    int32_t with(F f) {
        return locked([&](State& s) { return f(s.core.endpoints[index_]); });
    }
    size_t index_;
};

class FakeEndpointList final : public EndpointList {
public:
    // Fixes the matching endpoints at creation. With flows render, capture, render, a render list
    // holds 0 and 2, so its item 1 is endpoint 2.
    explicit FakeEndpointList(int flow) {
        locked([&](State& s) {
            ++s.core.liveLists;
            for (size_t i = 0; i < s.core.endpoints.size(); ++i)
                if (s.core.endpoints[i].flow == flow) indices_.push_back(i);
        });
    }
    ~FakeEndpointList() override {
        locked([](State& s) { --s.core.liveLists; });
    }
    uint32_t size() const override { return static_cast<uint32_t>(indices_.size()); }
    bool friendlyName(uint32_t index, DMString& name) override {
        if (index >= indices_.size()) return false;
        return locked([&](State& s) {
            const auto& e = s.core.endpoints[indices_[index]];
            if (!e.nameIsText) return false;
            name = e.name;
            return true;
        });
    }
    int32_t activate(uint32_t index, std::unique_ptr<Endpoint>& endpoint) override {
        if (index >= indices_.size()) return kInvalidArgument;
        const size_t i = indices_[index];
        const int32_t hr = locked([&](State& s) {
            auto& e = s.core.endpoints[i];
            if (e.activateResult < 0) return e.activateResult;
            ++e.activations;
            ++e.liveVolumes;
            return kOk;
        });
        // Made outside the lock: the assignment may destroy an earlier endpoint, whose destructor
        // takes the same mutex.
        if (hr >= 0) endpoint = std::make_unique<FakeEndpointVolume>(i);
        return hr;
    }

private:
    std::vector<size_t> indices_;
};

bool deliver(size_t index, const VolumeNotification* notification) {
    std::lock_guard<std::mutex> delivery(deliveryMutex);
    // Copies the sinks, so the state mutex is free while they run and they may read or set the
    // endpoint.
    const auto sinks = locked([&](State& s) { return s.registered[index]; });
    for (CallbackSink* sink : sinks) sink->onNotify(notification);
    return !sinks.empty();
}
}  // namespace

std::unique_ptr<Callback> makeCallback(CallbackSink& sink) { return std::make_unique<FakeCallback>(sink); }

int32_t initialiseCom() {
    const int delay = locked([](State& s) { return s.core.comDelayMs; });
    if (delay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    return locked([](State& s) {
        ++s.core.comInitialisations;
        return s.core.comResult;
    });
}

int32_t listEndpoints(int flow, std::unique_ptr<EndpointList>& list) {
    const int32_t hr = locked([](State& s) { return s.core.listResult; });
    // The caller's list is left as it was on failure.
    if (hr < 0) return hr;
    list = std::make_unique<FakeEndpointList>(flow);
    return kOk;
}
}  // namespace coreaudio

// ---- test controls ----

namespace test {
void resetFakeMixers() {
    locked([](State& s) {
        s.winmm = FakeWinmm{};
        s.core = FakeCoreAudio{};
        s.windows.clear();
        s.registered.clear();
        // The class stays registered, as it does in a loaded library.
        if (s.atom) s.winmm.classRegistrations = 1;
    });
}
// The next windowClass call registers afresh, as in a newly loaded library.
void unloadFakeMixers() {
    resetFakeMixers();
    locked([](State& s) {
        s.atom = 0;
        s.winmm.classRegistrations = 0;
    });
}
void editFakeWinmm(const std::function<void(FakeWinmm&)>& edit) {
    locked([&](State& s) { edit(s.winmm); });
}
void editFakeCoreAudio(const std::function<void(FakeCoreAudio&)>& edit) {
    locked([&](State& s) { edit(s.core); });
}
// A snapshot: calls made afterwards do not show in it.
FakeWinmm fakeWinmm() {
    return locked([](State& s) { return s.winmm; });
}
FakeCoreAudio fakeCoreAudio() {
    return locked([](State& s) { return s.core; });
}
// Gathers the sinks under the lock and calls them after it, on the caller's thread, because their
// handlers may query the mixer. The sinks must stay alive until this returns.
void fireMixerWindow(bool line) {
    std::vector<winmm::WindowSink*> sinks;
    locked([&](State& s) {
        for (auto& [handle, window] : s.windows)
            if (window.sink) sinks.push_back(window.sink);
    });
    for (auto* sink : sinks) line ? sink->lineChange() : sink->controlChange();
}
// True when at least one callback was registered for the endpoint. The volume fields stay zero.
bool fireEndpointNotification(size_t index, const coreaudio::Guid& context, bool muted) {
    coreaudio::VolumeNotification n{};
    n.eventContext = context;
    n.muted = muted ? 1 : 0;
    n.channels = 1;
    return coreaudio::deliver(index, &n);
}
// Lets a test see how a sink takes a notification without data.
bool fireNullNotification(size_t index) { return coreaudio::deliver(index, nullptr); }
}  // namespace test

}  // namespace dm::platform
#endif
