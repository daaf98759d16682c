// The multimedia mixer and its hidden window on Win32.
#if defined(_WIN32)
#include <windows.h>
#include <mmsystem.h>

#include <cstring>
#include <mutex>

#include "platform/mixer_winmm.h"

// Opens Windows mixer devices, finds their lines and controls, reads and writes control values,
// and runs the hidden window that receives change messages. A caller obtains the class atom, makes
// a window with its sink, opens a device on that window, then looks up a line, a control of that
// line and the control's values, each step using ids from the one before. Change messages travel
// back through the window procedure to the sink. Results are winmm's own codes, and lookups fill
// their output only on success. The sizes asserted here hold only with 4-byte pointers, so a
// 64-bit build stops at this line.
static_assert(sizeof(MIXERCONTROLDETAILS) == 24 && sizeof(MIXERLINEW) == 280 && sizeof(MIXERCONTROLW) == 228 &&
              sizeof(MIXERCAPSW) == 80);
// The header spells these numbers out itself and they go to winmm unconverted, so a mismatch has
// to stop the build.
static_assert(dm::platform::winmm::kComponentDstSpeakers == MIXERLINE_COMPONENTTYPE_DST_SPEAKERS &&
              dm::platform::winmm::kComponentDstWaveIn == MIXERLINE_COMPONENTTYPE_DST_WAVEIN &&
              dm::platform::winmm::kComponentSrcMicrophone == MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE &&
              dm::platform::winmm::kControlMute == MIXERCONTROL_CONTROLTYPE_MUTE &&
              dm::platform::winmm::kControlVolume == MIXERCONTROL_CONTROLTYPE_VOLUME &&
              dm::platform::winmm::kInvalidHandle == MMSYSERR_INVALHANDLE &&
              dm::platform::winmm::kInvalidParameter == MMSYSERR_INVALPARAM);

namespace dm::platform::winmm {
namespace {
constexpr wchar_t kClassName[] = L"Tamber XP Audio Mixer Window Class";
constexpr wchar_t kWindowName[] = L"Tamber XP Audio Mixer Window";

// Runs on the thread that made the window, when that thread dispatches messages, so the sink is
// called there too. The sink pointer is zero while the window is being created and after
// destroyWindow; messages then get only the default handling.
LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (auto* sink = reinterpret_cast<WindowSink*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
        if (message == MM_MIXM_LINE_CHANGE) sink->lineChange();
        if (message == MM_MIXM_CONTROL_CHANGE) sink->controlChange();
    }
    // The default handling of WM_CLOSE destroys the window, which the cross-thread path of
    // destroyWindow relies on.
    return DefWindowProcW(window, message, wParam, lParam);
}

std::mutex classMutex;
ATOM classAtom = 0;
// Kept per thread, so a failure on one thread can't replace another's reason. Success doesn't
// clear it: read it only after createWindow returned 0, on the same thread.
thread_local DWORD lastErrorValue = 0;

HMIXEROBJ object(MixerHandle handle) { return reinterpret_cast<HMIXEROBJ>(handle); }

// Stops at the capacity, so a name that fills its whole array without a terminator is still read
// within bounds.
DMString text(const wchar_t* chars, size_t capacity) {
    size_t n = 0;
    while (n < capacity && chars[n]) ++n;
    return DMString(chars, n);
}

Line lineOf(const MIXERLINEW& l) {
    return Line{l.dwLineID, l.dwDestination, l.cChannels, l.cConnections, l.dwComponentType,
                text(l.szName, MIXER_LONG_NAME_CHARS)};
}

// The caller fills in the fields that select the line, and how tells winmm which of them to use.
uint32_t lineInfo(MixerHandle handle, MIXERLINEW& line, DWORD how, Line& out) {
    if (!handle) return MMSYSERR_INVALHANDLE;
    line.cbStruct = sizeof line;
    MMRESULT result = mixerGetLineInfoW(object(handle), &line, how | MIXER_OBJECTF_HMIXER);
    if (result == MMSYSERR_NOERROR) out = lineOf(line);
    return result;
}

// Details size is one item; the channel count is a field of its own.
MIXERCONTROLDETAILS record(const Details& details) {
    MIXERCONTROLDETAILS d{};
    d.cbStruct = sizeof d;
    d.dwControlID = details.controlId;
    d.cChannels = details.channels;
    d.cMultipleItems = 0;
    d.cbDetails = sizeof(MIXERCONTROLDETAILS_UNSIGNED);
    // Points into the caller's Details, which must outlive the winmm call. getValues receives its
    // results through this pointer; setValues only has it read. With 2 channels, winmm uses
    // values[0] and values[1], 4 bytes each.
    d.paDetails = const_cast<uint32_t*>(details.values);
    return d;
}
static_assert(sizeof(MIXERCONTROLDETAILS_UNSIGNED) == sizeof(uint32_t));

// No call strides past the values array.
uint32_t checked(MixerHandle handle, const Details& details) {
    if (!handle) return MMSYSERR_INVALHANDLE;
    // A count of 31 passes and 32 is refused, although the array has 32 entries.
    if (details.channels == 0 || details.channels >= kMaxChannels) return MMSYSERR_INVALPARAM;
    return MMSYSERR_NOERROR;
}
}  // namespace

uint16_t windowClass() {
    // Without the lock, two first calls could both register, and the later one would fail because
    // the class name is taken. A failed registration leaves the atom 0, so the next call tries
    // again.
    std::lock_guard<std::mutex> lock(classMutex);
    if (classAtom == 0) {
        WNDCLASSEXW c{};
        c.cbSize = sizeof c;
        c.lpfnWndProc = windowProcedure;
        c.hInstance = GetModuleHandleW(nullptr);
        c.lpszClassName = kClassName;
        classAtom = RegisterClassExW(&c);
    }
    return classAtom;
}

WindowHandle createWindow(uint16_t atom, WindowSink* sink) {
    // The atom takes the place of the class name pointer: low word the atom, the rest zero.
    HWND window = CreateWindowExW(0, reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(atom)), kWindowName,
                                  WS_POPUP | WS_DISABLED, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    if (!window) {
        lastErrorValue = GetLastError();
        return 0;
    }
    ShowWindow(window, SW_HIDE);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(sink));
    return reinterpret_cast<WindowHandle>(window);
}

uint32_t lastError() { return lastErrorValue; }

void destroyWindow(WindowHandle handle) {
    HWND window = reinterpret_cast<HWND>(handle);
    if (!window || !IsWindow(window)) return;
    // Cleared before the window ends, so messages handled from here on, including those of its
    // destruction, find no sink.
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    // DestroyWindow works only on the thread that made the window; other threads have to post a
    // request.
    if (GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId()) {
        DestroyWindow(window);
    } else {
        // The window's own thread destroys it when it next dispatches (or ends).
        PostMessageW(window, WM_CLOSE, 0, 0);
    }
}

uint32_t deviceCount() { return mixerGetNumDevs(); }

uint32_t productName(uint32_t id, DMString& name) {
    MIXERCAPSW caps{};
    MMRESULT result = mixerGetDevCapsW(id, &caps, sizeof caps);
    if (result == MMSYSERR_NOERROR) name = text(caps.szPname, MAXPNAMELEN);
    return result;
}

uint32_t open(uint32_t id, WindowHandle window, MixerHandle& handle) {
    HMIXER mixer = nullptr;
    // The id is a device index here, hence the MIXER flag; later calls pass the opened handle with
    // HMIXER. The window must already exist.
    MMRESULT result = mixerOpen(&mixer, id, static_cast<DWORD_PTR>(window), 0, CALLBACK_WINDOW | MIXER_OBJECTF_MIXER);
    if (result == MMSYSERR_NOERROR) handle = reinterpret_cast<MixerHandle>(mixer);
    return result;
}

void close(MixerHandle handle) {
    if (handle) mixerClose(reinterpret_cast<HMIXER>(handle));
}

uint32_t destinationLine(MixerHandle handle, uint32_t componentType, Line& line) {
    MIXERLINEW l{};
    l.dwComponentType = componentType;
    return lineInfo(handle, l, MIXER_GETLINEINFOF_COMPONENTTYPE, line);
}

uint32_t sourceLine(MixerHandle handle, uint32_t destination, uint32_t source, Line& line) {
    MIXERLINEW l{};
    l.dwDestination = destination;
    l.dwSource = source;
    return lineInfo(handle, l, MIXER_GETLINEINFOF_SOURCE, line);
}

uint32_t lineControl(MixerHandle handle, uint32_t lineId, uint32_t type, Control& control) {
    if (!handle) return MMSYSERR_INVALHANDLE;
    MIXERCONTROLW c{};
    c.cbStruct = sizeof c;
    MIXERLINECONTROLSW controls{};
    controls.cbStruct = sizeof controls;
    controls.dwLineID = lineId;
    controls.dwControlType = type;
    // Room for one control, written straight into c, to match the one-by-type query.
    controls.cControls = 1;
    controls.cbmxctrl = sizeof c;
    controls.pamxctrl = &c;
    MMRESULT result =
        mixerGetLineControlsW(object(handle), &controls, MIXER_GETLINECONTROLSF_ONEBYTYPE | MIXER_OBJECTF_HMIXER);
    if (result == MMSYSERR_NOERROR)
        control = Control{c.dwControlID, c.Bounds.dwMinimum, c.Bounds.dwMaximum, c.Metrics.cSteps,
                          text(c.szName, MIXER_LONG_NAME_CHARS)};
    return result;
}

uint32_t getValues(MixerHandle handle, Details& details) {
    if (const uint32_t refused = checked(handle, details)) return refused;
    MIXERCONTROLDETAILS d = record(details);
    return mixerGetControlDetailsW(object(handle), &d, MIXER_GETCONTROLDETAILSF_VALUE | MIXER_OBJECTF_HMIXER);
}

uint32_t setValues(MixerHandle handle, const Details& details) {
    if (const uint32_t refused = checked(handle, details)) return refused;
    MIXERCONTROLDETAILS d = record(details);
    return mixerSetControlDetails(object(handle), &d, MIXER_SETCONTROLDETAILSF_VALUE | MIXER_OBJECTF_HMIXER);
}

}  // namespace dm::platform::winmm
#endif
