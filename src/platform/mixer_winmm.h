// The Windows multimedia mixer and the hidden window its notifications go to.
// Windows builds call winmm and user32; elsewhere the stand-in of
// mixer_fake.h answers. Results are the MMRESULT values (0 success).
#pragma once

#include <cstdint>
#include <string>

#include "dm_types.h"

namespace dm::platform::winmm {

using DMString = std::basic_string<DMChar>;
using WindowHandle = uintptr_t;  // 0: none
using MixerHandle = uintptr_t;   // 0: none

constexpr uint32_t kComponentDstSpeakers = 4;
constexpr uint32_t kComponentDstWaveIn = 7;
constexpr uint32_t kComponentSrcMicrophone = 0x1003;
constexpr uint32_t kControlMute = 0x20010002;
constexpr uint32_t kControlVolume = 0x50030001;
constexpr uint32_t kMaxChannels = 32;  // entries of a values array
constexpr uint32_t kInvalidHandle = 5;      // MMSYSERR_INVALHANDLE: no mixer open
constexpr uint32_t kInvalidParameter = 11;  // MMSYSERR_INVALPARAM: no channels, or too many

// What the hidden window passes on: line and control changes of an open mixer.
struct WindowSink {
    virtual void lineChange() = 0;
    virtual void controlChange() = 0;

protected:
    ~WindowSink() = default;
};

// The process's window class, registered on the first call and kept while the
// library is loaded, so every later window can use it. 0 when registration fails.
uint16_t windowClass();
// A hidden popup window of that class whose messages reach the sink; 0 on
// failure, with the reason in lastError().
WindowHandle createWindow(uint16_t atom, WindowSink* sink);
uint32_t lastError();
// Ends the window without waiting for another thread: destroyed at once on
// the thread that made it, else cut off from its sink and asked to close.
void destroyWindow(WindowHandle window);

uint32_t deviceCount();
// The product name of mixer device id.
uint32_t productName(uint32_t id, DMString& name);
// Opens the device with the window as its notification target.
uint32_t open(uint32_t id, WindowHandle window, MixerHandle& handle);
void close(MixerHandle handle);

struct Line {
    uint32_t id = 0;
    uint32_t destination = 0;
    uint32_t channels = 0;
    uint32_t connections = 0;
    uint32_t componentType = 0;
    DMString name;
};
uint32_t destinationLine(MixerHandle handle, uint32_t componentType, Line& line);
uint32_t sourceLine(MixerHandle handle, uint32_t destination, uint32_t source, Line& line);

struct Control {
    uint32_t id = 0;
    uint32_t minimum = 0;
    uint32_t maximum = 0;
    uint32_t steps = 0;
    DMString name;
};
// The line's first control of the type.
uint32_t lineControl(MixerHandle handle, uint32_t lineId, uint32_t type, Control& control);

// The values of one control, one unsigned item a channel (at most 31 are used).
struct Details {
    uint32_t controlId = 0;
    uint32_t channels = 0;
    uint32_t values[kMaxChannels] = {};
};
uint32_t getValues(MixerHandle handle, Details& details);
uint32_t setValues(MixerHandle handle, const Details& details);

}  // namespace dm::platform::winmm
