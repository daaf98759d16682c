// The settings facade of the host-command object: a setting goes through its
// vendor usage when the device declares it in the report of the direction
// (getter: feature report, setter: output report), else to the same slot of
// the embedded ZT device-settings object, which addresses the base itself.
// Each setting is one row; the host-command object's slots call get and set
// with their row.
#pragma once

#include <cstdint>
#include <optional>
#include <type_traits>

#include "hostcommand/hid_usage.h"
#include "settings_interfaces.h"
#include "zt_settings_interfaces.h"

namespace dm {

// How the vendor usage carries a value (the ZT path takes the host's value as it is).
enum class VendorForm : uint8_t {
    Enumeration,  // the host gets the value - 1, the device the host's value + 1
    Plain,        // unchanged both ways
    ToneControl,  // not carried: a getter answers 9 after its read, a setter 9 at once
    FlagButton,   // read as an on/off usage; written 1 on, 2 off
    FlagNonZero,  // read on when the value is not 0; written 1 on, 2 off
    FlagOne,      // read 1 on, 0 off, anything else off with status 0; written 1 on, 2 off
    ToneReversed,  // host 0, 1, 2 carried as 3, 2, 1; any other device value leaves the
                   // host's variable, any other host value is written as 0
    ToneFlag,      // read as an on/off usage: 1 on, 2 off; written unchanged
    Interval31,    // 16 bits; the device's 31 is the host's 0, both ways
    PlainKept,     // unchanged both ways; a read stores its word (from 0) even when it fails
};

// The status of a vendor path that has no value for the host.
constexpr int kVendorNotCarried = 9;

// Z is the embedded object's interface whose slots the ZT path calls.
template <class T, class Z = IDeviceSettings>
struct FacadeSetting {
    uint16_t usage;  // on page 0xFFA2
    VendorForm form;
    std::optional<T> preset;  // written to the host's variable before anything is read
    const char* getName;
    const char* getLambda;  // names the getter body's lines
    const char* setName;
    const char* setLambda;  // null: the setter's lines carry the method's name
    int (Z::*ztGet)(T*);  // null: no ZT path, a device without the usage answers 5
    int (Z::*ztSet)(T);
    bool ztZeroAsOne = false;  // the ZT path sends 1 for a host 0
    int withoutUsage = DM_RESULT_NOT_SUPPORTED;  // the status without the usage and without a ZT path
};

using IntSetting = FacadeSetting<int>;
using FlagSetting = FacadeSetting<bool>;
using AdvanceFlagSetting = FacadeSetting<bool, IAdvanceSettings>;
using CommandIntSetting = FacadeSetting<int, IZTCommands>;
using WordSetting = FacadeSetting<uint16_t>;

// The own rows of IDeviceSettings.
namespace facade {
extern const IntSetting VOIPRing, VOIPBandwidth, VOIPRingVolume, VOIPToneControl;
extern const IntSetting PSTNRing, PSTNBandwidth, PSTNRingVolume, PSTNToneControl;
extern const IntSetting MobileRing, MobileBandwidth, MobileRingVolume;
extern const IntSetting MuteTone, ToneVolume, MuteToneVolume, ActiveCallRing, PowerMode, PhoneLine;
extern const FlagSetting OTAEnabled, QuickraiseEnabled, BTInterfaceEnabled, BTAutoConnectEnabled;
extern const FlagSetting ACLPollingEnabled, BTVoiceCommandEnabled, A2DPEnabled;
// IAdvanceSettings slots 0-3, and the noise block of IAdvanceSettingsExt (vendor usage only).
extern const AdvanceFlagSetting DialTone, AudioSensing, NoiseBlock;
// IAdvanceSettingsExt: mute and volume tone (over ZT without the usage), and
// the settings that only a vendor usage carries.
extern const IntSetting AdvanceMuteTone;
extern const CommandIntSetting VolumeTone;
extern const WordSetting MuteReminderInterval;
extern const IntSetting MultiBandExpander, DECTDensity, BaseRingerVolume;
extern const FlagSetting VOIPRxToPSTNMix, VOIPSoftMute, VOIPAudioToPSTNMix;
}  // namespace facade

// Value encodings of the vendor path, computed in 64 bits and wrapped to 32.
int hostEnumeration(int deviceValue);
int deviceEnumeration(int hostValue);

class SettingsFacade {
public:
    // All outlive the facade; zt, advance and commands are the embedded
    // object's own tables. Without advance or commands, the ZT paths of their
    // rows answer 5.
    SettingsFacade(HidUsage& hid, IDeviceSettings& zt, IAdvanceSettings* advance = nullptr,
                   IZTCommands* commands = nullptr)
        : hid_(hid), zt_(&zt), advance_(advance), commands_(commands) {}
    // Points the ZT paths at other tables (a test's stand-in).
    void retarget(IDeviceSettings& zt, IAdvanceSettings* advance, IZTCommands* commands = nullptr) {
        zt_ = &zt;
        advance_ = advance;
        commands_ = commands;
    }

    // Traced under the row's names, inside the exception net. A null host
    // pointer gives 3 with nothing read.
    // Instantiated for the row types above.
    template <class T, class Z>
    int get(const FacadeSetting<T, Z>& row, std::type_identity_t<T>* out);
    template <class T, class Z>
    int set(const FacadeSetting<T, Z>& row, std::type_identity_t<T> value);

private:
    template <class T, class Z>
    int getBody(const FacadeSetting<T, Z>& row, T* out);
    template <class T, class Z>
    int setBody(const FacadeSetting<T, Z>& row, T value, int vendorValue);
    IDeviceSettings* ztTable(const IDeviceSettings*) { return zt_; }
    IAdvanceSettings* ztTable(const IAdvanceSettings*) { return advance_; }
    IZTCommands* ztTable(const IZTCommands*) { return commands_; }

    HidUsage& hid_;
    IDeviceSettings* zt_;
    IAdvanceSettings* advance_;
    IZTCommands* commands_;
};

}  // namespace dm
