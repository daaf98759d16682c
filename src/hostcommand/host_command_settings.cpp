// The host-command object's own IDeviceSettingsExt settings: acoustic
// reporting, thresholds and periods, the language and the mute-alert mode;
// and the dialed-key cache. Each goes to the vendor usage when the device
// declares it, else to the ZT object the forwarded slots reach.
#include <cctype>

#include "frame/log.h"
#include "frame/xcptnet.h"
#include "hostcommand/host_command.h"

using namespace dm::vendor;

namespace {

// The models that refuse the mute-alert modes 2 to 4.
constexpr uint16_t kMuteAlertRefusedFirst = 0xAF00;
// Both ends belong to the range: 0xAF00 and 0xAFFF are refused, 0xB000 is not.
constexpr uint16_t kMuteAlertRefusedLast = 0xAFFF;

// Acoustic-report kinds with a vendor usage: 1 TWA reporting, 2 acoustic incidents.
uint16_t acousticsUsage(int kind) { return kind == 1 ? kUsageAALTWAReporting : kUsageAcousticIncidentReporting; }

// A host-set text read as a hexadecimal number: leading blanks, an optional
// 0x, then at most 8 digits (0 when there are none).
uint32_t hexNumber(const DMChar* text, size_t capacity) {
    // Every step tests i against capacity, so the text need not end in a zero. " 0x409" skips the
    // blank and the prefix, then takes 4, 0 and 9 to give 0x409, which is 1033. The first
    // character that is no hexadecimal digit ends the number, a terminating zero included.
    size_t i = 0;
    while (i < capacity && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i + 1 < capacity && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) i += 2;
    uint32_t value = 0;
    // Eight digits of four bits fill the 32-bit value exactly, so no shift drops a digit. A ninth
    // is ignored: "123456789" gives 0x12345678.
    for (int digits = 0; i < capacity && digits < 8; ++i, ++digits) {
        const DMChar c = text[i];
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else break;
        value = value << 4 | static_cast<uint32_t>(d);
    }
    return value;
}

}  // namespace

// The key goes to identity_ and no device or ZT call is made, so there is no status to pass on and
// the result is 0.
int BaseHostCommand2::cacheDialedKey(int key) {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::cacheDialedKey");
    identity_.cacheDialedKey(key);
    dm::whenLogging([&] {
        std::ostringstream line;
        line << "Key: " << key;
        logStreamTrace(line, "BaseHostCommand2::cacheDialedKey");
    });
    return 0;
}

// The attributes are tested before the arguments, so without them even a bad kind or a null
// pointer gives DM_RESULT_FAIL. Kind 0 is in range but unsupported, which callers can tell from
// the failure for kinds outside 0 to 3.
int BaseHostCommand2::getAcousticsReporting(int kind, bool* on) {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::getAcousticsReporting");
    return DM_xcptnet([&] {
        if (!hid_.attributes()) return int(DM_RESULT_FAIL);
        if (kind < 0 || kind > 3) return int(DM_RESULT_FAIL);
        if (kind == 0) return int(DM_RESULT_NOT_SUPPORTED);
        if (!on) return int(DM_RESULT_ILLEGAL_ARGUMENT);
        IZTCommands& zt = forwardTarget();
        // Kind 3 has to leave here, because acousticsUsage maps everything except 1 to the
        // incident usage.
        if (kind == 3) return zt.getTalkweaveReportingEnable(on);
        // The get looks for a feature button and the set for an output value. A device may declare
        // one and not the other, and then reads and writes take different routes.
        if (hid_.hasButton(acousticsUsage(kind), HID_REPORT_FEATURE))
            return hid_.getFeatureFlag(kVendorPage, acousticsUsage(kind), on);
        return kind == 1 ? zt.getAALTWAReportingEnable(on) : zt.getAALAcousticIncidentReportingEnable(on);
    });
}

int BaseHostCommand2::setAcousticsReporting(int kind, bool on) {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::setAcousticsReporting");
    return DM_xcptnet([&] {
        if (!hid_.attributes()) return int(DM_RESULT_FAIL);
        if (kind < 0 || kind > 3) return int(DM_RESULT_FAIL);
        if (kind == 0) return int(DM_RESULT_NOT_SUPPORTED);
        IZTCommands& zt = forwardTarget();
        if (kind == 3) return zt.setTalkweaveReportingEnable(on);
        // The output value is 1 for on and 2 for off, not 0, although the get delivers a plain
        // flag.
        if (hid_.hasValue(acousticsUsage(kind), HID_REPORT_OUTPUT))
            return hid_.setOutputValue(kVendorPage, acousticsUsage(kind), on ? 1 : 2);
        return kind == 1 ? zt.setAALTWAReportingEnable(on) : zt.setAALAcousticIncidentReportingEnable(on);
    });
}

// The caller must supply room for two entries, the level in thresholds[0] and the second threshold
// in thresholds[1].
int BaseHostCommand2::getAALReportingThreshold(uint16_t* thresholds) {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::getAALReportingThreshold");
    return DM_xcptnet([&] {
        if (!hid_.attributes()) return int(DM_RESULT_FAIL);
        if (!thresholds) return int(DM_RESULT_ILLEGAL_ARGUMENT);
        if (hid_.hasValue(kUsageAALThreshold, HID_REPORT_FEATURE)) {
            int first = 0;
            int status = hid_.getFeatureValue(kVendorPage, kUsageAALThreshold, &first);
            if (status == 0) thresholds[0] = static_cast<uint16_t>(first);
            // A device without the second usage leaves thresholds[1] as the caller had it.
            if (hid_.hasValue(kUsageAALThreshold2, HID_REPORT_FEATURE)) {
                int second = 0;
                status = hid_.getFeatureValue(kVendorPage, kUsageAALThreshold2, &second);
                if (status == 0) thresholds[1] = static_cast<uint16_t>(second);
            }
            return status;  // of the last read made
        }
        // Both ZT values land in locals first, so a failed read changes neither entry. The level
        // is signed on this side and the cast keeps its bits: -1 is handed out as 0xFFFF.
        int16_t level = 0;
        uint16_t second = 0;
        int status = forwardTarget().getAALAcousticIncidentReportingThresholds(&level, &second);
        if (status == 0) {
            thresholds[0] = static_cast<uint16_t>(level);
            thresholds[1] = second;
        }
        return status;
    });
}

// The write has no vendor-usage route: both values go to the ZT object, and the HID attributes are
// not consulted.
int BaseHostCommand2::setAALReportingThreshold(AALThresholdRecord thresholds) {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::setAALReportingThreshold");
    return DM_xcptnet(
        [&] { return forwardTarget().setAALAcousticIncidentReportingThresholds(thresholds.level, thresholds.second); });
}

int BaseHostCommand2::getTWAReportingPeriod(int* period) {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::getTWAReportingPeriod");
    return DM_xcptnet([&] {
        if (!hid_.attributes()) return int(DM_RESULT_FAIL);
        if (!period) return int(DM_RESULT_ILLEGAL_ARGUMENT);
        // Either route reads into a local of the type its call expects and copies it on success,
        // so *period keeps the caller's value when the read fails.
        if (hid_.hasValue(kUsageTWAReportingPeriod, HID_REPORT_FEATURE)) {
            int value = 0;
            int status = hid_.getFeatureValue(kVendorPage, kUsageTWAReportingPeriod, &value);
            if (status == 0) *period = value;
            return status;
        }
        uint32_t value = 0;
        int status = forwardTarget().getAALTWAReportingTimePeriod(&value);
        if (status == 0) *period = static_cast<int>(value);
        return status;
    });
}

// The period goes to the ZT object whether or not the device declares the usage that
// getTWAReportingPeriod reads.
int BaseHostCommand2::setTWAReportingPeriod(int period) {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::setTWAReportingPeriod");
    return DM_xcptnet([&] { return forwardTarget().setAALTWAReportingTimePeriod(static_cast<uint32_t>(period)); });
}

// No vendor usage is involved, so unlike getTWAReportingPeriod this works without HID attributes
// and needs just a valid pointer.
int BaseHostCommand2::getTalkweavePeriod(uint16_t* period) {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::getTalkweavePeriod");
    return DM_xcptnet([&] {
        if (!period) return int(DM_RESULT_ILLEGAL_ARGUMENT);
        return forwardTarget().getTalkweaveReportingTimePeriod(period);
    });
}

int BaseHostCommand2::setTalkweavePeriod(uint16_t period) {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::setTalkweavePeriod");
    return DM_xcptnet([&] { return forwardTarget().setTalkweaveReportingTimePeriod(period); });
}

int BaseHostCommand2::setLanguage(uint16_t language) {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::setLanguage");
    return DM_xcptnet([&] { return forwardTarget().setLanguage(language); });
}

// Missing attributes give DM_RESULT_NOT_SUPPORTED here, where the acoustic getters give
// DM_RESULT_FAIL.
int BaseHostCommand2::getLanguage(uint16_t* language) {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::getLanguage");
    return DM_xcptnet([&] {
        if (!hid_.attributes()) return int(DM_RESULT_NOT_SUPPORTED);
        if (!language) return int(DM_RESULT_ILLEGAL_ARGUMENT);
        if (!hid_.hasValue(kUsageVoicePromptLanguage, HID_REPORT_INPUT)) return forwardTarget().getLanguage(language);
        // The device's language is the voice-prompt language text the host set.
        constexpr unsigned kCapacity = 32;
        // The array starts zeroed, so whatever part is left unfilled ends the number when
        // hexNumber parses it.
        DMChar text[kCapacity] = {};
        unsigned count = kCapacity;
        if (int status = identity_.getVoicePromptLanguage(text, &count)) return status;
        const uint32_t number = hexNumber(text, kCapacity);
        // A parsed 0xFFFF leaves *language untouched and still returns 0, so a caller that must
        // notice this has to preset the variable. Other numbers keep their low 16 bits: "10409"
        // gives 0x0409. A text without digits gives 0.
        if (number != 0xFFFF) *language = static_cast<uint16_t>(number);
        return 0;
    });
}

// One mode number becomes the pair that setMuteAlert takes: 0 is (0, 0), 1 is (1, 0), 2 is (2, 1),
// 3 is (2, 2) and 4 is (2, 0). getMuteAlertMode undoes this mapping, so a change to one needs the
// same change in the other.
int BaseHostCommand2::setMuteAlertMode(int mode) {
    const auto inCall = enterCall();
    return DM_xcptnet([&] {
        IZTCommands& zt = forwardTarget();
        switch (mode) {
            case 0: return zt.setMuteAlert(0, 0);
            case 1: return zt.setMuteAlert(1, 0);
            case 2:
            case 3:
            case 4: {
                uint16_t productId = 0;
                zt.getUSBPID(&productId);  // a failed read counts as id 0
                // Id 0 lies outside the refused range, so a device whose id cannot be read still
                // gets the call.
                if (productId >= kMuteAlertRefusedFirst && productId <= kMuteAlertRefusedLast)
                    return int(DM_RESULT_NOT_SUPPORTED);
                return zt.setMuteAlert(2, mode == 2 ? 1 : mode == 3 ? 2 : 0);
            }
            // A mode outside 0 to 4 is sent on as both arguments, 7 as (7, 7). getMuteAlertMode
            // has no mode for such a pair and would answer DM_RESULT_FAIL.
            default: return zt.setMuteAlert(mode, mode);
        }
    });
}

int BaseHostCommand2::getMuteAlertMode(int* mode) {
    const auto inCall = enterCall();
    return DM_xcptnet([&] {
        if (!mode) return int(DM_RESULT_ILLEGAL_ARGUMENT);
        int alert = 0, kind = 0;
        // A failed read returns before *mode is written.
        if (int status = forwardTarget().getMuteAlert(&alert, &kind)) return status;
        // For these two alerts the kind does not matter, so (1, 2) still reads as mode 1.
        if (alert == 0 || alert == 1) {
            *mode = alert;
            return 0;
        }
        // The kind picks among the three modes that share alert 2: kind 1 is mode 2, kind 2 is
        // mode 3 and kind 0 is mode 4.
        if (alert == 2 && kind >= 0 && kind <= 2) {
            *mode = kind == 1 ? 2 : kind == 2 ? 3 : 4;
            return 0;
        }
        return int(DM_RESULT_FAIL);  // a pair without a mode is no reading
    });
}
