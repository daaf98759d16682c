#include "events/usage_tables.h"

#include <algorithm>
#include <iterator>

namespace dm::events {

namespace {
using A = UsageAction;
constexpr const char* kMOCStateChange = "BaseDeviceEvents2::MOCStateChange";
constexpr const char* kMOCHookChange = "BaseDeviceEvents2::MOCHookChange";
constexpr const char* kMOCWindowsSpeakerChange = "BaseDeviceEvents2::MOCWindowsSpeakerChange";

// Sorted by usage. The phrases are the device family's own, blanks included.
constexpr UsageRow kMade[] = {
    {0x21, " Interface Hold State", A::Base, 19},
    {0x32, "Mobile Call Status change", A::MobilePresence},
    {0x34, "BT Connection change", A::BTConnection},
    {0x3B, " Headset Volume Level changed", A::VolumeLevel},
    {0x50, nullptr, A::InterfaceLink, 2},
    {0x51, " VOIP Audio to PSTN Mix enabled ", A::Base, 49},
    {0x52, nullptr, A::InterfaceLink, 0},
    {0x54, nullptr, A::InterfaceLink, 1},
    {0x56, "Volume Orientation changed", A::Base, 40},
    {0x5E, " DECT Density changed", A::Base, 39},
    {0x60, " PSTN Talk", A::Base, 6},
    {0x61, " VOIP Talk", A::Base, 5},
    {0x62, " Subscribe", A::Base, 24},
    {0x63, "PSTN Talk Held", A::Base, 9},
    {0x64, "VOIP Talk Held", A::Base, 8},
    {0x65, " Subscribe Held", A::Base, 25},
    {0x66, " Pstn Talk And Subscribe Held", A::Base, 23},
    {0x67, " Pstn Talk And Voip Talk Held", A::Base, 20},
    {0x6A, "Mobile Talk", A::Base, 7},
    {0x6B, " Mobile Talk And Subscribe Held", A::Base, 29},
    {0x6C, " VOIP Talk And Subscribe Held", A::Base, 28},
    {0x6D, "BT Audio streaming change", A::Base, 47},
    {0x6F, " Deskphone Headset", A::Base, 31},
    {0x70, " Pstn Talk And Mobile Talk Held", A::Base, 21},
    {0x72, " Voip Talk And Mobile Talk Held", A::Base, 22},
    {0x73, "Mobile Talk Held", A::Base, 10},
    {0x78, nullptr, A::HeadsetQD},
    {0x80, " Battery Level", A::Battery},
    {0x81, " Headsets In Conference", A::Conference},
    {0x82, " Headset Range", A::Range, 1},
    {0x8A, " MOC state changed", A::TraceOnly, 0, kMOCStateChange},
    {0x8B, " MOC hook changed", A::TraceOnly, 0, kMOCHookChange},
    {0x8C, " MOC reflection", A::Nothing},
    {0x9C, " Mute changed", A::Mute},
    {0x9D, " DialPad - make", A::DialPad},
    {0x9E, " DialPadOC - make", A::DtmfAck},
    {0x9F, " Redial", A::Button, 34},
    {0xA0, " RFLink", A::RFLinkRead},
    {0xA4, " OTA Subscription", A::Base, 37},
    {0xA5, " Audio Link changed", A::AudioLink, 1},
    {0xA6, " RF Power Mode", A::Base, 3},
    {0xB1, " Volume up", A::VolumeUp, 1},
    {0xB2, " Volume down", A::VolumeDown, 2},
    {0xB3, " Flash", A::FlashButton, 3},
    {0xB5, " Mute", A::Button, 5},
    {0xB6, " Mute held", A::Button, 6},
    {0xB7, " Talk", A::TalkButton, 7},
    {0xB9, " AVRCP Play", A::Button, 9},
    {0xBA, "AVRCP Pause", A::Button, 10},
    {0xBB, " AVRCP Fast forward", A::Button, 13},
    {0xBC, " AVRCP Rewind", A::Button, 14},
    {0xBD, " AVRCP Next", A::Button, 11},
    {0xBF, " AVRCP Stop", A::Button, 15},
    {0xC1, " Headset Type changed", A::Base, 34},
    {0xC3, " Default Outgoing line", A::Base, 38},
    {0xC7, "BT Audio location change", A::Base, 27},
    {0xD0, " Headset Dock State", A::Dock},
    {0xD1, " Pstn Incoming Call", A::Base, 17},
    {0xD5, " RF Link Type", A::Base, 4},
    {0xDD, " Reject", A::Button, 33},
    {0xDE, " AVRCP Previous", A::Button, 12},
    {0xE9, " Voip routing changed", A::Base, 13},
    {0xEA, " Mobile routing changed", A::Base, 15},
    {0xEB, " Pstn routing changed ", A::Base, 11},
    {0xF8, " Windows Speaker", A::TraceOnly, 0, kMOCWindowsSpeakerChange},
    {0xF9, " Windows Microphone", A::Microphone, 1},
};

constexpr UsageRow kBroken[] = {
    {0x21, " Interface Hold State", A::Base, 19},
    {0x32, "Mobile Call Status change", A::MobilePresence},
    {0x34, "BT Connection change", A::BTConnection},
    {0x3B, " Headset Volume Level changed", A::VolumeLevel},
    {0x50, nullptr, A::InterfaceLink, 2},
    {0x51, " VOIP Audio to PSTN Mix disabled ", A::Base, 50},
    {0x52, nullptr, A::InterfaceLink, 0},
    {0x54, nullptr, A::InterfaceLink, 1},
    {0x56, "Volume Orientation changed", A::Base, 40},
    {0x5E, " DECT Density changed", A::Base, 39},
    {0x6D, "BT Audio streaming change", A::Base, 47},
    {0x78, nullptr, A::HeadsetQD},
    {0x80, " Battery Level", A::Battery},
    {0x81, " Headsets In Conference", A::Conference},
    {0x82, " Headset Range", A::Range, 2},
    {0x8A, " MOC State Changed", A::TraceOnly, 0, kMOCStateChange},
    {0x8B, " MOC Hook Changed", A::TraceOnly, 0, kMOCHookChange},
    {0x9C, " Mute changed", A::Mute},
    {0x9D, " DialPad - break", A::DialPad},
    {0x9E, " DialPadOC - break", A::DtmfAck},
    {0xA0, " RF Link", A::RFLinkRead},
    {0xA4, " OTA Subscription", A::Base, 37},
    {0xA5, " Audio Link changed", A::AudioLink, 0},
    {0xA6, " RF Power Mode", A::Base, 3},
    {0xC1, " Headset Type changed", A::Base, 34},
    {0xC3, " Default Outgoing line", A::Base, 38},
    {0xC7, "BT Audio location change", A::Base, 27},
    {0xD0, " Headset Dock State", A::Dock},
    {0xD1, " Pstn Incoming Call", A::Base, 18},
    {0xD5, " RF Link Type", A::Base, 4},
    {0xE9, " Voip routing changed", A::Base, 14},
    {0xEA, " Mobile routing changed", A::Base, 16},
    {0xEB, " Pstn routing changed", A::Base, 12},
    {0xF9, " Windows Microphone", A::Microphone, 0},
};

constexpr UsageRow kUnlisted{0, nullptr, A::Button, 0};

template <size_t N>
constexpr bool sorted(const UsageRow (&rows)[N]) {
    for (size_t i = 1; i < N; ++i)
        if (rows[i - 1].usage >= rows[i].usage) return false;
    return true;
}
static_assert(sorted(kMade) && sorted(kBroken));

template <size_t N>
const UsageRow* find(const UsageRow (&rows)[N], uint16_t usage) {
    auto it = std::lower_bound(std::begin(rows), std::end(rows), usage,
                               [](const UsageRow& r, uint16_t u) { return r.usage < u; });
    return it != std::end(rows) && it->usage == usage ? it : nullptr;
}
}  // namespace

const UsageRow& madeRow(uint16_t usage) {
    const UsageRow* row = find(kMade, usage);
    return row ? *row : kUnlisted;
}

const UsageRow* brokenRow(uint16_t usage) { return find(kBroken, usage); }

}  // namespace dm::events
