// What a made or broken vendor usage (page 0xFFA2) of an ordinary input report
// turns into: a button record, a base event or one of the object's handlers,
// with the phrase it logs.
#pragma once

#include <cstdint>

namespace dm::events {

enum class UsageAction : uint8_t {
    Base,            // base event `arg`
    Button,          // onButtonPressed {arg, 0, false}
    TalkButton,      // onTalkButtonPressed, then onButtonPressed
    FlashButton,     // onButtonPressed, then onFlashButtonPressed
    VolumeUp,        // PC volume unless volume sync, then button `arg`
    VolumeDown,
    TraceOnly,       // entry and exit of `trace`, nothing fired
    Nothing,
    MobilePresence,
    BTConnection,
    VolumeLevel,
    InterfaceLink,   // line `arg`
    HeadsetQD,
    Battery,
    Conference,
    Range,           // DeviceEventRecord kind `arg`
    Mute,
    DialPad,
    DtmfAck,
    RFLinkRead,      // reads the audio link state
    AudioLink,       // RFLinkChanged(arg != 0)
    Dock,
    Microphone,      // MOCMicrophoneChange(arg != 0)
};

struct UsageRow {
    uint16_t usage;
    const char* phrase;  // null: nothing logged
    UsageAction action;
    int arg = 0;
    const char* trace = nullptr;
};

// The row of a made usage; every usage has one (unlisted ones press button 0).
const UsageRow& madeRow(uint16_t usage);
// The row of a broken usage, or null when breaking it does nothing.
const UsageRow* brokenRow(uint16_t usage);

}  // namespace dm::events
