/*
 * Picks the mixer class by the Windows major version and turns an exception from its constructor
 * into a logged -1 with null stored. It also holds the case-blind substring search that both
 * mixers use to match device names. A null out is refused before anything is read or written.
 */
#include "mixer/audio_mixer.h"

#include <algorithm>
#include <memory>

#include "mixer/vista_audio_mixer.h"
#include "mixer/xp_audio_mixer.h"
#include "platform/platform.h"

namespace {
constexpr const char* kGetAudioMixer = "getAudioMixer";

// Capitals move up by 0x20, so 0xC9 folds to 0xE9; 0xD7, the multiplication sign, sits among the
// letters and stays as it is.
DMChar folded(DMChar c) {
    // ASCII and Latin-1 letters; the names the mixers compare are product names.
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<DMChar>(c + 0x20);
    return c;
}

void logFailure(const char* text) {
    dm::mixer::logLine5(kGetAudioMixer, [&](std::ostream& line) { line << text; });
}
}  // namespace

namespace dm::mixer {
bool containsIgnoringCase(const DMString& text, const DMString& part) {
    if (part.empty()) return true;
    auto same = [](DMChar a, DMChar b) { return folded(a) == folded(b); };
    return std::search(text.begin(), text.end(), part.begin(), part.end(), same) != text.end();
}
}  // namespace dm::mixer

int getAudioMixer(IAudioMixer** out) {
    DM_TRACE(kGetAudioMixer);
    if (!out) return -1;
    uint32_t major = 0, minor = 0;
    if (!dm::platform::windowsVersion(major, minor)) {
        *out = nullptr;
        return -1;
    }
    // The constructors throw before the object exists, so nothing is left to free.
    try {
        if (major >= 6) {
            *out = new VistaAudioMixer();
        } else {
            *out = new XPAudioMixer();
        }
        return 0;
    } catch (const std::exception& e) {
        *out = nullptr;
        logFailure(e.what());
    } catch (...) {
        *out = nullptr;
        logFailure("... exception");
    }
    return -1;
}
