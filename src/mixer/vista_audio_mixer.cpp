/*
 * Controls the volume and mute of one render and one capture endpoint, each found by the device's
 * name within its friendly name. attach takes hold of both; the mute and volume calls look up a
 * missing endpoint themselves, so they can also work after a detach. One callback is registered
 * with both endpoints and hands each notification to the mixer as a source and a muted flag,
 * packed into one atomic. Set calls pass kEventContext, by which the callback tells the mixer's
 * own changes from others. The last pair decides whether detach unmutes the microphone.
 */
#include "mixer/vista_audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

#include "mixer/audio_mixer.h"

namespace coreaudio = dm::platform::coreaudio;
using dm::mixer::fail;
using dm::mixer::logLine5;

// onNotify compares contexts with this value byte for byte, so a set call made with another
// context would count as somebody else's change.
const coreaudio::Guid VistaAudioMixer::kEventContext = {
    0x6B1F3C2A, 0x9D4E, 0x4F7A, {0x8C, 0x21, 0x5E, 0x93, 0x0A, 0xB7, 0x46, 0xD2}};

namespace {
// The result is logged as hex without a prefix: -2147467259 comes out as 80004005.
void logHex(const char* function, const char* text, int32_t hr) {
    logLine5(function, [&](std::ostream& line) { line << text << std::hex << static_cast<uint32_t>(hr); });
}

// A level the whole-dB arithmetic can take without leaving the integers.
bool usableLevel(float level) { return std::isfinite(level) && std::fabs(level) < 1.0e6f; }
}  // namespace

// ---- the callback ----

CAudioEndpointVolumeCallback::CAudioEndpointVolumeCallback(IEndpointMuteState* owner)
    : owner_(owner), com_(coreaudio::makeCallback(*this)) {}

CAudioEndpointVolumeCallback::~CAudioEndpointVolumeCallback() = default;

// An answer of true has taken a reference that the caller must give back with release, as
// attach_endpoint and detach do; Other is refused without one.
bool CAudioEndpointVolumeCallback::queryInterface(coreaudio::Interface which) {
    constexpr const char* kName = "CAudioEndpointVolumeCallback::QueryInterface";
    DM_TRACE(kName);
    if (which == coreaudio::Interface::Other) return false;
    dm::logLine(5, which == coreaudio::Interface::Unknown ? "IID_IUnknown" : "__uuidof(IAudioEndpointVolumeCallback)",
                kName);
    addRef();
    return true;
}

uint32_t CAudioEndpointVolumeCallback::addRef() {
    constexpr const char* kName = "CAudioEndpointVolumeCallback::AddRef";
    DM_TRACE(kName);
    const uint32_t count = references_.fetch_add(1) + 1;
    logLine5(kName, [&](std::ostream& line) { line << "ref = " << count; });
    return count;
}

// The callback lives inside its mixer: a count of 0 destroys nothing.
uint32_t CAudioEndpointVolumeCallback::release() {
    constexpr const char* kName = "CAudioEndpointVolumeCallback::Release";
    DM_TRACE(kName);
    const uint32_t count = references_.fetch_sub(1) - 1;
    logLine5(kName, [&](std::ostream& line) { line << "ref = " << count; });
    return count;
}

// Runs on Core Audio's thread. Exceptions stop here instead of passing into the COM caller, which
// gets kOk even then; only a null notification is answered with an error.
int32_t CAudioEndpointVolumeCallback::onNotify(const coreaudio::VolumeNotification* notification) {
    constexpr const char* kName = "CAudioEndpointVolumeCallback::OnNotify";
    DM_TRACE(kName);
    if (!notification) return coreaudio::kInvalidArgument;
    try {
        // Read once, so that the null test and the call below use the same pointer even if end()
        // clears it in between.
        IEndpointMuteState* owner = owner_.load();
        logLine5(kName, [&](std::ostream& line) {
            line << "state_ = " << static_cast<const void*>(owner) << ", data = " << static_cast<const void*>(notification)
                 << "this = " << static_cast<const void*>(this);
        });
        if (owner) {
            // Source 1 stands for a change made with the mixer's own context, 2 for any other.
            const bool own = std::memcmp(&notification->eventContext, &VistaAudioMixer::kEventContext,
                                         sizeof(coreaudio::Guid)) == 0;
            owner->SaveEndpointMuteState(own ? 1 : 2, notification->muted);
        }
    } catch (...) {
        dm::logLine(5, "exception caught!", kName);
    }
    return coreaudio::kOk;
}

// ---- the mixer ----

VistaAudioMixer::VistaAudioMixer() : callback_(static_cast<IEndpointMuteState*>(this)) {
    DM_TRACE("VistaAudioMixer::VistaAudioMixer");
    // Negative results are failures; any other result, not just 0, lets the construction go on.
    if (const int32_t hr = coreaudio::initialiseCom(); hr < 0)
        fail("Unable to initialise COM: ", std::hex, static_cast<uint32_t>(hr));
}

// The endpoints have to be released here by hand: callback_ is declared after them, so it would be
// destroyed first, while still registered. It is cut off from the mixer before that, as
// notifications may still arrive during the unregistering.
VistaAudioMixer::~VistaAudioMixer() {
    DM_TRACE("VistaAudioMixer::~VistaAudioMixer");
    callback_.end();
    releaseEndpoints("VistaAudioMixer::~VistaAudioMixer");
}

void VistaAudioMixer::Release() {
    constexpr const char* kName = "VistaAudioMixer::Release";
    DM_TRACE(kName);
    logLine5(kName, [&](std::ostream& line) { line << "this = " << static_cast<const void*>(static_cast<IAudioMixer*>(this)); });
    // The destructor only lets the endpoints go. Undoing the mixer's own microphone mute is left
    // to detach, which therefore comes first.
    detach();
    deletingDestructor(1);
}

// Bit 0 of flags asks for the memory to be freed too; without it the object is only destroyed and
// its storage stays with the caller.
void* VistaAudioMixer::deletingDestructor(unsigned flags) {
    if (flags & 1) {
        delete this;
    } else {
        this->~VistaAudioMixer();
    }
    return this;
}

bool VistaAudioMixer::attach(const DMChar* deviceName) {
    constexpr const char* kName = "VistaAudioMixer::attach";
    DM_TRACE(kName);
    // A null name keeps the one from the last attach, so the same device is looked up again.
    if (deviceName && deviceName_ != deviceName) deviceName_ = deviceName;
    try {
        // Both endpoints held before are let go, their callbacks with them.
        releaseEndpoints(kName);
        render_ = attach_endpoint(coreaudio::kRender);
        readVolumeRange(kName);
        capture_ = attach_endpoint(coreaudio::kCapture);
        return true;
    } catch (const AudioMixerException& e) {
        logLine5(kName, [&](std::ostream& line) { line << e.what(); });
        // The render endpoint may already be held when the capture one fails; detach releases it,
        // so a failed attach leaves neither.
        detach();
        return false;
    }
}

// Sets the whole-dB step that moveVolume uses, and the bounds it stops at. The device's own step
// count and increment do not enter into it, yet a failed step query ends the reading early and
// leaves the earlier values in place.
void VistaAudioMixer::readVolumeRange(const char* function) {
    if (!render_) return;
    uint32_t step = 0, count = 0;
    int32_t hr = render_->volumeStepInfo(step, count);
    logLine5(function, [&](std::ostream& line) { line << "step: " << step << ", count: " << count; });
    if (hr < 0) return;
    float minimum = 0.0f, maximum = 0.0f, increment = 0.0f;
    hr = render_->volumeRange(minimum, maximum, increment);
    logLine5(function, [&](std::ostream& line) {
        line << " Volume min: " << minimum << ", Volume max: " << maximum << ", Volume increment: " << increment;
    });
    if (hr < 0 || !usableLevel(minimum) || !usableLevel(maximum)) return;
    // A 24th of the range, rounded up to whole dB: -65.25 to 0 gives 2.72, so 3. The floor of 1
    // also keeps moveVolume from dividing by zero.
    float s = std::fabs((maximum - minimum) / 24.0f);
    volumeStep_ = s < 1.0f ? 1.0f : std::ceil(s);
    volumeMinimum_ = minimum;
    volumeMaximum_ = maximum;
    volumeIncrement_ = increment;
    rangeKnown_ = true;
}

// Returns the first endpoint of this flow that matches the name, activates and accepts the
// callback; one that fails at any of these is passed over for the next. Throws AudioMixerException
// when none is left, so it never returns null.
std::unique_ptr<coreaudio::Endpoint> VistaAudioMixer::attach_endpoint(int flow) {
    constexpr const char* kName = "VistaAudioMixer::attach_endpoint";
    DM_TRACE(kName);
    std::unique_ptr<coreaudio::EndpointList> list;
    int32_t hr = coreaudio::listEndpoints(flow, list);
    // A failed listing counts as empty, which skips the loop and leads to the throw at the end.
    const uint32_t count = hr >= 0 && list ? list->size() : 0;
    for (uint32_t i = 0; i < count; ++i) {
        DMString name;
        if (!list->friendlyName(i, name) || !dm::mixer::containsIgnoringCase(name, deviceName_)) continue;
        std::unique_ptr<Endpoint> endpoint;
        hr = list->activate(i, endpoint);
        if (hr < 0 || !endpoint) continue;
        // The reference taken for the registration is given back before hr is tested, so the count
        // also balances when the endpoint is passed over.
        callback_.queryInterface(coreaudio::Interface::VolumeCallback);
        hr = endpoint->registerNotify(callback_.com());
        callback_.release();
        if (hr < 0) continue;
        logLine5(kName, [&](std::ostream& line) { line << "this = " << static_cast<const void*>(static_cast<IAudioMixer*>(this)); });
        dm::logLine(5, "volume->RegisterControlChangeNotify", kName);
        return endpoint;
    }
    // hr still holds the last listing, activation or registration result. If a matching endpoint
    // failed to activate and no later one matched, the COM failure is reported, not a missing
    // endpoint.
    if (hr >= 0) fail("Could not find a matching audio end point");
    fail("COM call failed with HR = ", hr);
}

// Unregisters while the endpoint still exists, then frees it. An empty pointer is skipped, so
// releasing twice does no harm.
void VistaAudioMixer::releaseEndpoint(std::unique_ptr<Endpoint>& endpoint, const char* line, const char* function) {
    if (!endpoint) return;
    dm::logLine(5, line, function);
    endpoint->unregisterNotify(callback_.com());
    endpoint.reset();
}

void VistaAudioMixer::releaseEndpoints(const char* function) {
    releaseEndpoint(capture_, "mute_->UnregisterControlChangeNotify", function);
    releaseEndpoint(render_, "volume_->UnregisterControlChangeNotify", function);
}

void VistaAudioMixer::detach() {
    constexpr const char* kName = "VistaAudioMixer::detach";
    DM_TRACE(kName);
    callback_.queryInterface(coreaudio::Interface::VolumeCallback);
    // Must run before the endpoints are released, since the unmute goes through capture_. If none
    // is held, setMicrophoneMute may attach one, which the release below then lets go.
    if (getKelmModifiedMuteState()) {
        setMicrophoneMute(false);
        // Undone: a second detach (Release after its owner's) finds nothing to undo.
        savedPair_.store(0);
    }
    releaseEndpoints(kName);
    callback_.release();
}

// Turns attach_endpoint's exception into false, so the calls built on this do not throw it to the
// host. Before the first attach deviceName_ is empty and fits every name, so the first usable
// endpoint of the flow is taken.
bool VistaAudioMixer::haveEndpoint(std::unique_ptr<Endpoint>& endpoint, int flow, const char* function) {
    if (endpoint) return true;
    try {
        endpoint = attach_endpoint(flow);
    } catch (const AudioMixerException& e) {
        logLine5(function, [&](std::ostream& line) { line << e.what(); });
        return false;
    }
    // An endpoint found here brings its step and range, as one found by attach does.
    if (flow == coreaudio::kRender) readVolumeRange(function);
    return true;
}

void VistaAudioMixer::setMicrophoneMute(bool mute) {
    constexpr const char* kName = "VistaAudioMixer::setMicrophoneMute";
    DM_TRACE(kName);
    if (!haveEndpoint(capture_, coreaudio::kCapture, kName)) return;
    if (const int32_t hr = capture_->setMute(mute, kEventContext); hr < 0)
        logHex(kName, "Unable to set microphone mute: ", hr);
}

// A false answer can mean unmuted, no endpoint or a failed read; only the log tells them apart.
bool VistaAudioMixer::getMicrophoneMute() {
    constexpr const char* kName = "VistaAudioMixer::getMicrophoneMute";
    DM_TRACE(kName);
    if (!haveEndpoint(capture_, coreaudio::kCapture, kName)) return false;
    bool muted = false;
    if (const int32_t hr = capture_->mute(muted); hr < 0) {
        logHex(kName, "Unable to get microphone mute: ", hr);
        return false;
    }
    return muted;
}

void VistaAudioMixer::decrementVolume() {
    DM_TRACE("VistaAudioMixer::decrementVolume");
    moveVolume(false);
}

void VistaAudioMixer::incrementVolume() {
    DM_TRACE("VistaAudioMixer::incrementVolume");
    moveVolume(true);
}

void VistaAudioMixer::moveVolume(bool up) {
    const char* kName = up ? "VistaAudioMixer::incrementVolume" : "VistaAudioMixer::decrementVolume";
    const char* kUnable = up ? "Unable to increase volume: " : "Unable to decrease volume: ";
    if (!haveEndpoint(render_, coreaudio::kRender, kName)) return;
    // Without a range read there is no step to move by and no bound to stop at.
    if (!rangeKnown_) {
        logLine5(kName, [&](std::ostream& line) { line << kUnable << "volume range unknown"; });
        return;
    }
    const int32_t hr = render_->masterLevel(currentVolume_);
    if (hr < 0 || !usableLevel(currentVolume_)) {
        logHex(kName, kUnable, hr);
        return;
    }
    logLine5(kName, [&](std::ostream& line) { line << "Current Volume: " << currentVolume_; });
    // Snap to a multiple of the whole step, toward zero, then step once unless
    // the snap already moved the level the right way.
    const int64_t s = static_cast<int64_t>(volumeStep_);
    // With a step of 3 and a level of -10.4, up gives g = -10, snapped to -9; r is -10, already
    // below g, so -9 is set. Down gives g = -11, also snapped to -9; that lies above r, so one
    // step is taken and -12 is set.
    int64_t g = static_cast<int64_t>(up ? std::ceil(currentVolume_) : std::floor(currentVolume_));
    if (g % s != 0) g = (g / s) * s;
    const int64_t r = static_cast<int64_t>(std::lround(currentVolume_));
    float level = static_cast<float>(g);
    if (up) {
        if (r >= g) level += volumeStep_;
        level = std::min(volumeMaximum_, level);
    } else {
        if (g >= r) level -= volumeStep_;
        level = std::max(volumeMinimum_, level);
    }
    const int32_t set = render_->setMasterLevel(level, kEventContext);
    logLine5(kName, [&](std::ostream& line) { line << "Master Volume set: " << level; });
    if (set < 0) return;
    // The exact comparison works because std::max hands back volumeMinimum_ itself once the bound
    // is reached. Arriving at the bottom mutes the speaker, and a step up that ends above it
    // unmutes.
    if (!up && level == volumeMinimum_) {
        render_->setMute(true, kEventContext);
        logLine5(kName, [&](std::ostream& line) { line << "Mute Speaker: " << level; });
    } else if (up && level > volumeMinimum_) {
        render_->setMute(false, kEventContext);
        logLine5(kName, [&](std::ostream& line) { line << "UnMute Speaker: " << level; });
    }
}

bool VistaAudioMixer::setVolumeLevel(float level) {
    constexpr const char* kName = "VistaAudioMixer::setVolumeLevel";
    DM_TRACE(kName);
    if (!haveEndpoint(render_, coreaudio::kRender, kName)) return false;
    // Through 64 bits: the device's unsigned levels reach past the 32-bit range.
    if (!std::isfinite(level) || std::fabs(level) >= 9.0e18f) return false;
    const int64_t whole = static_cast<int64_t>(level);
    // The low 16 bits are taken as a signed number in 1/256 dB, and the shift drops the fraction
    // downwards. A level of 63488 is 0xF800, read as -2048, which gives -8 dB; 384 gives 1 dB.
    const int16_t low = static_cast<int16_t>(static_cast<uint16_t>(whole & 0xFFFF));
    const int db = low >> 8;
    const int32_t hr = render_->setMasterLevel(static_cast<float>(db), kEventContext);
    logLine5(kName, [&](std::ostream& line) { line << "Master Volume set: " << db; });
    if (hr >= 0) return true;
    logHex(kName, "Unable to set volume level: ", hr);
    return false;
}

// True only if the last notification came from the mixer's own change and reported muted. Someone
// else's later change makes it false, and so does the initial pair of 0.
bool VistaAudioMixer::getKelmModifiedMuteState() {
    DM_TRACE("VistaAudioMixer::getKelmModifiedMuteState");
    const uint64_t pair = savedPair_.load();
    const auto source = static_cast<int32_t>(static_cast<uint32_t>(pair));
    const auto muted = static_cast<int32_t>(static_cast<uint32_t>(pair >> 32));
    return muted == 1 && source == 1;
}

void VistaAudioMixer::SaveEndpointMuteState(int32_t source, int32_t muted) {
    DM_TRACE("VistaAudioMixer::SaveEndpointMuteState");
    // One store keeps a reader from pairing the source of one notification with the flag of
    // another. Going through uint32_t stops a negative source from spreading its sign into the
    // upper half; source 1 and muted 1 give 0x0000000100000001.
    savedPair_.store(uint64_t{static_cast<uint32_t>(source)} | uint64_t{static_cast<uint32_t>(muted)} << 32);
}
