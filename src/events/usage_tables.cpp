/*
 * Maps a vendor usage to what is to be done about it: a phrase to trace, an action and a number
 * for that action. One table serves usages that are made (switched on or pressed), the other those
 * that are broken (switched off or released), and both are searched by bisection. The lookups
 * differ on a miss: a made usage falls back to a default row, a broken one gives null. The tables
 * are constant and their order is checked at compile time, so lookups need no set-up and no lock.
 */
#include "events/usage_tables.h"

#include <algorithm>
#include <iterator>

#include "zt/wire/vendor_usages.h"

namespace dm::events {

namespace {
using A = UsageAction;
// Function names carried by the TraceOnly rows as their last field. The state and hook names serve
// both tables, the speaker name only the made one.
constexpr const char* kMOCStateChange = "BaseDeviceEvents2::MOCStateChange";
constexpr const char* kMOCHookChange = "BaseDeviceEvents2::MOCHookChange";
constexpr const char* kMOCWindowsSpeakerChange = "BaseDeviceEvents2::MOCWindowsSpeakerChange";

// Sorted by usage. The phrases are the device family's own, blanks included.
constexpr UsageRow kMade[] = {
    {kUsageInterfaceHoldState, " Interface Hold State", A::Base, 19},
    {kUsageMobileCallState, "Mobile Call Status change", A::MobilePresence},
    {kUsageBTConnection, "BT Connection change", A::BTConnection},
    {kUsageVolumeLevel, " Headset Volume Level changed", A::VolumeLevel},
    {kUsageMobileLink, nullptr, A::InterfaceLink, 2},
    {kUsageVOIPAudioToPSTNMix, " VOIP Audio to PSTN Mix enabled ", A::Base, 49},
    {kUsagePSTNLink, nullptr, A::InterfaceLink, 0},
    {kUsageVOIPLink, nullptr, A::InterfaceLink, 1},
    {kUsageVolumeControlOrientation, "Volume Orientation changed", A::Base, 40},
    {kUsageDECTDensity, " DECT Density changed", A::Base, 39},
    {kUsagePSTNTalk, " PSTN Talk", A::Base, 6},
    {kUsageVOIPTalk, " VOIP Talk", A::Base, 5},
    {kUsageSubscribe, " Subscribe", A::Base, 24},
    {kUsagePSTNTalkHeld, "PSTN Talk Held", A::Base, 9},
    {kUsageVOIPTalkHeld, "VOIP Talk Held", A::Base, 8},
    {kUsageSubscribeHeld, " Subscribe Held", A::Base, 25},
    {kUsagePSTNTalkAndSubscribeHeld, " Pstn Talk And Subscribe Held", A::Base, 23},
    {kUsagePSTNTalkAndVOIPTalkHeld, " Pstn Talk And Voip Talk Held", A::Base, 20},
    {kUsageMobileTalk, "Mobile Talk", A::Base, 7},
    {kUsageMobileTalkAndSubscribeHeld, " Mobile Talk And Subscribe Held", A::Base, 29},
    {kUsageVOIPTalkAndSubscribeHeld, " VOIP Talk And Subscribe Held", A::Base, 28},
    {kUsageAudioStreaming, "BT Audio streaming change", A::Base, 47},
    {kUsageDeskphoneHeadset, " Deskphone Headset", A::Base, 31},
    {kUsagePSTNTalkAndMobileTalkHeld, " Pstn Talk And Mobile Talk Held", A::Base, 21},
    {kUsageVOIPTalkAndMobileTalkHeld, " Voip Talk And Mobile Talk Held", A::Base, 22},
    {kUsageMobileTalkHeld, "Mobile Talk Held", A::Base, 10},
    {kUsageHeadsetPlugged, nullptr, A::HeadsetQD},
    {kUsageBatteryLevel, " Battery Level", A::Battery},
    {kUsageHeadsetsInConference, " Headsets In Conference", A::Conference},
    {kUsageHeadsetRange, " Headset Range", A::Range, 1},
    {kUsageMOCStateChanged, " MOC state changed", A::TraceOnly, 0, kMOCStateChange},
    {kUsageMOCHookChanged, " MOC hook changed", A::TraceOnly, 0, kMOCHookChange},
    {kUsageMOCReport, " MOC reflection", A::Nothing},
    {kUsageMuteChanged, " Mute changed", A::Mute},
    {kUsageDialPad, " DialPad - make", A::DialPad},
    {kUsageDialPadOC, " DialPadOC - make", A::DtmfAck},
    {kUsageRedialButton, " Redial", A::Button, 34},
    {kUsageRFLink, " RFLink", A::RFLinkRead},
    {kUsageOTASubscription, " OTA Subscription", A::Base, 37},
    {kUsageAudioLink, " Audio Link changed", A::AudioLink, 1},
    {kUsagePowerMode, " RF Power Mode", A::Base, 3},
    {kUsageVolumeUp, " Volume up", A::VolumeUp, 1},
    {kUsageVolumeDown, " Volume down", A::VolumeDown, 2},
    {kUsageFlashButton, " Flash", A::FlashButton, 3},
    {kUsageMuteButton, " Mute", A::Button, 5},
    {kUsageMuteHeld, " Mute held", A::Button, 6},
    {kUsageTalk, " Talk", A::TalkButton, 7},
    {kUsageAVRCPPlay, " AVRCP Play", A::Button, 9},
    {kUsageAVRCPPause, "AVRCP Pause", A::Button, 10},
    {kUsageAVRCPFastForward, " AVRCP Fast forward", A::Button, 13},
    {kUsageAVRCPRewind, " AVRCP Rewind", A::Button, 14},
    {kUsageAVRCPNext, " AVRCP Next", A::Button, 11},
    {kUsageAVRCPStop, " AVRCP Stop", A::Button, 15},
    {kUsageHeadsetType, " Headset Type changed", A::Base, 34},
    {kUsagePhoneLine, " Default Outgoing line", A::Base, 38},
    {kUsageAudioLocation, "BT Audio location change", A::Base, 27},
    {kUsageHeadsetDocked, " Headset Dock State", A::Dock},
    {kUsagePSTNIncomingCall, " Pstn Incoming Call", A::Base, 17},
    {kUsageRFLinkType, " RF Link Type", A::Base, 4},
    {kUsageReject, " Reject", A::Button, 33},
    {kUsageAVRCPPrevious, " AVRCP Previous", A::Button, 12},
    {kUsageVOIPRouting, " Voip routing changed", A::Base, 13},
    {kUsageMobileRouting, " Mobile routing changed", A::Base, 15},
    {kUsagePSTNRouting, " Pstn routing changed ", A::Base, 11},
    {kUsageWindowsSpeaker, " Windows Speaker", A::TraceOnly, 0, kMOCWindowsSpeakerChange},
    {kUsageWindowsMicrophone, " Windows Microphone", A::Microphone, 1},
};

// Every usage here also has a row in kMade with the same action, so a change to one table usually
// needs a look at the other. The number often tells the two directions apart: a Pstn incoming call
// is 17 when made and 18 when broken, and the audio link is 1 and 0. Others, such as the hold
// state with 19, use one number for both. The button and talk usages have no row here, so their
// release finds nothing.
constexpr UsageRow kBroken[] = {
    {kUsageInterfaceHoldState, " Interface Hold State", A::Base, 19},
    {kUsageMobileCallState, "Mobile Call Status change", A::MobilePresence},
    {kUsageBTConnection, "BT Connection change", A::BTConnection},
    {kUsageVolumeLevel, " Headset Volume Level changed", A::VolumeLevel},
    {kUsageMobileLink, nullptr, A::InterfaceLink, 2},
    {kUsageVOIPAudioToPSTNMix, " VOIP Audio to PSTN Mix disabled ", A::Base, 50},
    {kUsagePSTNLink, nullptr, A::InterfaceLink, 0},
    {kUsageVOIPLink, nullptr, A::InterfaceLink, 1},
    {kUsageVolumeControlOrientation, "Volume Orientation changed", A::Base, 40},
    {kUsageDECTDensity, " DECT Density changed", A::Base, 39},
    {kUsageAudioStreaming, "BT Audio streaming change", A::Base, 47},
    {kUsageHeadsetPlugged, nullptr, A::HeadsetQD},
    {kUsageBatteryLevel, " Battery Level", A::Battery},
    {kUsageHeadsetsInConference, " Headsets In Conference", A::Conference},
    {kUsageHeadsetRange, " Headset Range", A::Range, 2},
    {kUsageMOCStateChanged, " MOC State Changed", A::TraceOnly, 0, kMOCStateChange},
    {kUsageMOCHookChanged, " MOC Hook Changed", A::TraceOnly, 0, kMOCHookChange},
    {kUsageMuteChanged, " Mute changed", A::Mute},
    {kUsageDialPad, " DialPad - break", A::DialPad},
    {kUsageDialPadOC, " DialPadOC - break", A::DtmfAck},
    {kUsageRFLink, " RF Link", A::RFLinkRead},
    {kUsageOTASubscription, " OTA Subscription", A::Base, 37},
    {kUsageAudioLink, " Audio Link changed", A::AudioLink, 0},
    {kUsagePowerMode, " RF Power Mode", A::Base, 3},
    {kUsageHeadsetType, " Headset Type changed", A::Base, 34},
    {kUsagePhoneLine, " Default Outgoing line", A::Base, 38},
    {kUsageAudioLocation, "BT Audio location change", A::Base, 27},
    {kUsageHeadsetDocked, " Headset Dock State", A::Dock},
    {kUsagePSTNIncomingCall, " Pstn Incoming Call", A::Base, 18},
    {kUsageRFLinkType, " RF Link Type", A::Base, 4},
    {kUsageVOIPRouting, " Voip routing changed", A::Base, 14},
    {kUsageMobileRouting, " Mobile routing changed", A::Base, 16},
    {kUsagePSTNRouting, " Pstn routing changed", A::Base, 12},
    {kUsageWindowsMicrophone, " Windows Microphone", A::Microphone, 0},
};

// Stands in for a made usage without a row: a Button action with number 0 and no phrase. A made
// usage that should do nothing therefore needs a row of its own, as kUsageMOCReport has with
// A::Nothing; deleting that row would turn it into a button. The phrase is null here, as in the
// link and headset-plugged rows, so code that traces a row must allow for null.
constexpr UsageRow kUnlisted{0, nullptr, A::Button, 0};

// Demands strictly rising usages, so a duplicate fails as well as a wrong order. With a duplicate,
// the search would only ever reach the first of the two rows.
template <size_t N>
constexpr bool sorted(const UsageRow (&rows)[N]) {
    // Starts at 1 because each row is compared with the one before it; a table of one row passes.
    for (size_t i = 1; i < N; ++i)
        if (rows[i - 1].usage >= rows[i].usage) return false;
    return true;
}
// Stops the build when a row is added out of place in either table. Without it, bisection could
// silently miss rows that are present. The order is that of the usage values, not of the
// constants' names, so look up the value before inserting a row.
static_assert(sorted(kMade) && sorted(kBroken));

// Returns a pointer into the table itself, which has static storage, so the result stays valid for
// the whole run.
template <size_t N>
const UsageRow* find(const UsageRow (&rows)[N], uint16_t usage) {
    // Finds the first row whose usage is not below the one sought, which need not be an exact
    // match.
    auto it = std::lower_bound(std::begin(rows), std::end(rows), usage,
                               [](const UsageRow& r, uint16_t u) { return r.usage < u; });
    // The end test must come first, since a usage above the last row yields the end, which must
    // not be read. The comparison then rejects a near miss: for a usage that falls between two
    // rows, the search stops at the higher one.
    return it != std::end(rows) && it->usage == usage ? it : nullptr;
}
}  // namespace

// Always yields a row, so callers need no null check on it, though they do on its phrase.
const UsageRow& madeRow(uint16_t usage) {
    const UsageRow* row = find(kMade, usage);
    return row ? *row : kUnlisted;
}

// Null means the break has no row, and the caller must test for it. There is no fallback to
// kUnlisted here, so the release of an unknown usage is not reported as a button.
const UsageRow* brokenRow(uint16_t usage) { return find(kBroken, usage); }

}  // namespace dm::events
