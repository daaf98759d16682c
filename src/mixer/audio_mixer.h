// The PC audio mixers: the factory that picks one for the running Windows
// version, and what both mixers share.
#pragma once

#include <exception>
#include <sstream>
#include <string>

#include "frame/log.h"
#include "frame/text.h"
#include "mixer_interfaces.h"

class AudioMixerException : public std::exception {
public:
    explicit AudioMixerException(std::string message) : message_(std::move(message)) {}
    explicit AudioMixerException(const std::ostringstream& message) : message_(message.str()) {}
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// Stores a new mixer through out: the Core Audio one from Windows 6 on, the
// multimedia-mixer one before. 0, or -1 with null stored when the version
// cannot be read or the mixer cannot be made (the reason is logged).
int getAudioMixer(IAudioMixer** out);

namespace dm::mixer {
// Whether part stands in text, ignoring case (an empty part stands in any).
bool containsIgnoringCase(const DMString& text, const DMString& part);

// Throws AudioMixerException with the parts streamed one after another.
template <class... Parts>
[[noreturn]] void fail(const Parts&... parts) {
    std::ostringstream text;
    (text << ... << parts);
    throw AudioMixerException(text);
}

// A level-5 line built by write(stream), under the function's name; built
// only while a logger listens.
template <class Write>
void logLine5(const char* function, Write&& write) {
    dm::whenLogging([&] {
        std::ostringstream line;
        write(line);
        logStreamTrace(line, function);
    });
}
}  // namespace dm::mixer
