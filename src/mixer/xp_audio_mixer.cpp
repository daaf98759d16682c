/*
 * Controls microphone mute and speaker volume through the Windows multimedia mixer calls. The
 * constructor makes a background window, and attach then finds the mixer by name, opens it with
 * that window and looks up the two controls, in this order, as each step uses what the one before
 * stored. The setup steps fill mute_ and volume_ with control id and channel count, and later
 * calls reuse these to read the device's values, change them and write them back. Failures during
 * attach travel as AudioMixerException; later ones are only logged.
 */
#include "mixer/xp_audio_mixer.h"

#include <algorithm>
#include <sstream>

#include "mixer/audio_mixer.h"

namespace winmm = dm::platform::winmm;
using dm::mixer::fail;
using dm::mixer::logLine5;

namespace {
// Lies outside the unsigned 32-bit control ids, so no real id can be mistaken for it; this is why
// get_ControlID returns 64 bits.
constexpr int64_t kNoControl = -1;

void logResult(const char* function, const char* call, uint32_t result) {
    logLine5(function, [&](std::ostream& line) { line << call << result; });
}
}  // namespace

// When this throws the destructor does not run, but then no window exists either, so nothing is
// left behind.
XPAudioMixer::XPAudioMixer() {
    DM_TRACE("XPAudioMixer::XPAudioMixer");
    create_WindowClass();
    if (classAtom_ == 0) fail("Unable to register background window class");
    create_Window();
    if (window_ == 0) fail("Unable to create background window: ", std::hex, winmm::lastError());
}

XPAudioMixer::~XPAudioMixer() {
    DM_TRACE("XPAudioMixer::~XPAudioMixer");
    // The mixer was opened with window_ as its callback window, so it is closed before the window
    // goes.
    detach();
    // The class stays registered for the mixers made after this one.
    winmm::destroyWindow(window_);
}

void XPAudioMixer::create_WindowClass() {
    DM_TRACE("XPAudioMixer::create_WindowClass");
    classAtom_ = winmm::windowClass();
}

void XPAudioMixer::create_Window() {
    DM_TRACE("XPAudioMixer::create_Window");
    window_ = winmm::createWindow(classAtom_, this);
}

// Neither handler keeps any state: the mute and volume calls read the device's current values each
// time, so changes made elsewhere are still picked up.
void XPAudioMixer::handle_LineChange() { DM_TRACE("XPAudioMixer::handle_LineChange"); }
void XPAudioMixer::handle_ControlChange() { DM_TRACE("XPAudioMixer::handle_ControlChange"); }

void XPAudioMixer::Release() {
    DM_TRACE("XPAudioMixer::Release");
    deletingDestructor(1);
}

// Without bit 0 in flags the object is destroyed in place and its memory is left to the caller.
void* XPAudioMixer::deletingDestructor(unsigned flags) {
    if (flags & 1) {
        delete this;
    } else {
        this->~XPAudioMixer();
    }
    return this;
}

// A null name becomes an empty one, which fits every product name, so the first mixer is taken.
// False means that no mixer is left open.
bool XPAudioMixer::attach(const DMChar* deviceName) {
    constexpr const char* kName = "XPAudioMixer::attach";
    DM_TRACE(kName);
    const DMString name = deviceName ? DMString(deviceName) : DMString();
    logLine5(kName, [&](std::ostream& line) { line << "Device name: " << wideToAscii(name); });
    // A mixer open from an earlier attach is closed first, not left open behind the new one.
    detach();
    try {
        get_MixerID(name);
        open_Mixer();
        setup_Microphone();
        setup_Speaker();
        return true;
    } catch (const AudioMixerException& e) {
        logLine5(kName, [&](std::ostream& line) { line << e.what(); });
        detach();
        return false;
    }
}

// A name that cannot be read ends the search, even if later mixers might match. The number in the
// message tells the cases apart: 0 when no name matched, otherwise the error of the failed read.
void XPAudioMixer::get_MixerID(const DMString& name) {
    DM_TRACE("XPAudioMixer::get_MixerID");
    const uint32_t count = winmm::deviceCount();
    uint32_t result = 0;
    for (uint32_t id = 0; id < count; ++id) {
        DMString product;
        result = winmm::productName(id, product);
        if (result != 0) break;
        if (dm::mixer::containsIgnoringCase(product, name)) {
            mixerId_ = id;
            return;
        }
    }
    fail("Unable to find matching mixer: ", result);
}

void XPAudioMixer::open_Mixer() {
    DM_TRACE("XPAudioMixer::open_Mixer");
    winmm::MixerHandle handle = 0;
    if (const uint32_t result = winmm::open(mixerId_, window_, handle)) fail("Unable to open mixer: ", result);
    // Stored only after a successful open, so detach never closes a handle that was not opened.
    mixer_ = handle;
}

// Prefers a mute control on the recording destination itself and otherwise tries the first
// microphone among its source lines. If that one has no mute control either, the attach fails.
void XPAudioMixer::setup_Microphone() {
    constexpr const char* kName = "XPAudioMixer::setup_Microphone";
    DM_TRACE(kName);
    const winmm::Line line = destination(winmm::kComponentDstWaveIn, kName);
    int64_t control = get_ControlID(line.id);
    if (control == kNoControl) {
        logLine5(kName, [&](std::ostream& l) { l << "Connection count: " << line.connections; });
        for (uint32_t source = 0; source < line.connections; ++source) {
            winmm::Line sourceLine;
            // An unreadable source line is passed over, as the microphone may be a later one.
            if (winmm::sourceLine(mixer_, line.destination, source, sourceLine) != 0) continue;
            logLine5(kName, [&](std::ostream& l) { l << "Mixer name: " << wideToAscii(sourceLine.name); });
            logLine5(kName, [&](std::ostream& l) { l << "Mixer type: " << sourceLine.componentType; });
            if (sourceLine.componentType == winmm::kComponentSrcMicrophone) {
                control = get_ControlID(sourceLine.id);
                break;
            }
        }
        if (control == kNoControl) fail("Unable to find a mute control");
    }
    mute_ = winmm::Details{};
    mute_.controlId = static_cast<uint32_t>(control);
    mute_.channels = line.channels;
}

// Throws if the line cannot be read or has too many channels. The fill in setMicrophoneMute and
// the loop in moveVolume rely on this limit and do not check the count again.
winmm::Line XPAudioMixer::destination(uint32_t componentType, const char* function) {
    winmm::Line line;
    if (const uint32_t result = winmm::destinationLine(mixer_, componentType, line))
        fail("Unable to retrieve line info: ", result);
    logLine5(function, [&](std::ostream& l) { l << "Channel count: " << line.channels; });
    // The values arrays hold 32 entries.
    if (line.channels >= winmm::kMaxChannels) fail("Too many channels: ", line.channels);
    return line;
}

int64_t XPAudioMixer::get_ControlID(uint32_t lineId) {
    constexpr const char* kName = "XPAudioMixer::get_ControlID";
    DM_TRACE(kName);
    winmm::Control control;
    if (const uint32_t result = winmm::lineControl(mixer_, lineId, winmm::kControlMute, control)) {
        logResult(kName, "mixerGetLineControls returns: ", result);
        return kNoControl;
    }
    return control.id;
}

void XPAudioMixer::setup_Speaker() {
    constexpr const char* kName = "XPAudioMixer::setup_Speaker";
    DM_TRACE(kName);
    const winmm::Line line = destination(winmm::kComponentDstSpeakers, kName);
    winmm::Control control;
    if (const uint32_t result = winmm::lineControl(mixer_, line.id, winmm::kControlVolume, control))
        fail("Unable to retrieve line control details: ", result);
    logLine5(kName, [&](std::ostream& l) { l << "Control name: " << wideToAscii(control.name); });
    volumeMaximum_ = control.maximum;
    volumeMinimum_ = control.minimum;
    // The cap sets a least step size: a control reporting more steps than kMaxSteps moves as if it
    // had just that many.
    steps_ = std::min(control.steps, kMaxSteps);
    // A control without steps moves by the smallest amount.
    step_ = steps_ ? (volumeMaximum_ - volumeMinimum_) / steps_ : 1;
    // The division rounds down, so a range of 0 to 10 in 16 steps would give 0 and the volume
    // would never move. A range of 0 to 65535 in 16 steps gives 4095.
    if (step_ == 0) step_ = 1;
    volume_ = winmm::Details{};
    volume_.controlId = control.id;
    volume_.channels = line.channels;
}

// Can be called repeatedly, as the handle is cleared after closing; attach, its failure path and
// the destructor all count on that.
void XPAudioMixer::detach() {
    DM_TRACE("XPAudioMixer::detach");
    if (mixer_) winmm::close(mixer_);
    mixer_ = 0;
}

void XPAudioMixer::setMicrophoneMute(bool mute) {
    constexpr const char* kName = "XPAudioMixer::setMicrophoneMute";
    DM_TRACE(kName);
    if (const uint32_t result = winmm::getValues(mixer_, mute_)) {
        logResult(kName, "mixerGetControlDetails returns: ", result);
        return;
    }
    // Every channel gets the same value, so a line muted on only some channels ends up uniform. If
    // the read above fails, nothing is written.
    std::fill_n(mute_.values, mute_.channels, mute ? 1u : 0u);
    if (const uint32_t result = winmm::setValues(mixer_, mute_))
        logResult(kName, "mixerSetControlDetails returns: ", result);
}

bool XPAudioMixer::getMicrophoneMute() {
    constexpr const char* kName = "XPAudioMixer::getMicrophoneMute";
    DM_TRACE(kName);
    if (const uint32_t result = winmm::getValues(mixer_, mute_)) {
        logResult(kName, "mixerGetControlDetails returns: ", result);
        return false;
    }
    // The first channel speaks for the whole line.
    return mute_.values[0] != 0;
}

// Moves each channel from its own value, so differences between channels last until one meets a
// bound. The whole array is written after each change: with two channels, the first write carries
// the new first value and the old second one. A failed write is logged and the loop goes on.
template <class Move>
void XPAudioMixer::moveVolume(const char* function, Move move) {
    if (const uint32_t result = winmm::getValues(mixer_, volume_)) {
        logResult(function, "mixerGetControlDetails returns: ", result);
        return;
    }
    for (uint32_t channel = 0; channel < volume_.channels; ++channel) {
        volume_.values[channel] = move(volume_.values[channel]);
        if (const uint32_t result = winmm::setValues(mixer_, volume_))
            logResult(function, "mixerSetControlDetails returns: ", result);
    }
}

// The bounds are compared in 64 bits, so a step larger than a bound cannot wrap.
void XPAudioMixer::decrementVolume() {
    constexpr const char* kName = "XPAudioMixer::decrementVolume";
    DM_TRACE(kName);
    // With a minimum of 0 and a step of 4095, 5000 goes to 905, while 3000 is less than a step
    // above the minimum and goes straight to 0.
    moveVolume(kName, [this](uint32_t value) {
        return uint64_t{value} >= uint64_t{volumeMinimum_} + step_ ? value - step_ : volumeMinimum_;
    });
}

void XPAudioMixer::incrementVolume() {
    constexpr const char* kName = "XPAudioMixer::incrementVolume";
    DM_TRACE(kName);
    // With a maximum of 65535 and a step of 4095, 63000 would reach 67095 and is held at 65535.
    moveVolume(kName, [this](uint32_t value) {
        return uint64_t{value} + step_ > volumeMaximum_ ? volumeMaximum_ : value + step_;
    });
}
