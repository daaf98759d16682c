/*
 * Reads and writes device settings from a table of rows, one row for each setting, with two shared
 * bodies doing the work. get and set open the trace and run getBody or setBody in the exception
 * net. A body first looks for the row's vendor usage on the HID device and converts the value by
 * the row's VendorForm; if the usage is not declared, it calls the row's ZT method, and without a
 * table or method it answers withoutUsage. Getters look for a feature usage and setters for an
 * output value, so one setting may take different routes for reading and writing.
 */
#include "hostcommand/settings_facade.h"

#include "frame/log.h"
#include "frame/xcptnet.h"

#include <type_traits>

namespace dm {

namespace facade {
// Getters and the setters of the rings, the mute tone and the flags run their
// body in the exception net and name its lines after the body; the other
// setters' lines carry the method's name.
//
// The trace texts are written out, not taken from __func__: they are the names
// the host's own compiler gives these functions, lambdas included
// ("...::<lambda_" 32 hex digits ">::operator ()"), and the host's log shows
// them as they are. Each lambda's digits are its own, fixed for good: a name
// that g++ would print, or a tidied one, is a different line in the host's log.

const IntSetting VOIPRing{kUsageVOIPRing, VendorForm::Enumeration, 0,
    "BaseHostCommand2::getVOIPRing",
    "BaseHostCommand2::getVOIPRing::<lambda_8ad57ef83fec51307d25c887410671ea>::operator ()",
    "BaseHostCommand2::setVOIPRing",
    "BaseHostCommand2::setVOIPRing::<lambda_e14fb794ce200c5adc0c163d505a282b>::operator ()",
    &IDeviceSettings::getVOIPRing, &IDeviceSettings::setVOIPRing};

// The null set lambda makes setBody log under the method's name. The closing true is ztZeroAsOne:
// a 0 from the host goes to the ZT method as 1, while a declared vendor output still gets the 0.
const IntSetting VOIPBandwidth{kUsageVOIPBandwidth, VendorForm::Plain, 1,
    "BaseHostCommand2::getVOIPBandwidth",
    "BaseHostCommand2::getVOIPBandwidth::<lambda_171e28fa01ac4c767ec676d6d14611d9>::operator ()",
    "BaseHostCommand2::setVOIPBandwidth",
    nullptr,
    &IDeviceSettings::getVOIPBandwidth, &IDeviceSettings::setVOIPBandwidth, true};

// The device counts from 1 and the host from 0, so a feature value of 5 is given to the host as 4,
// and a host value of 4 is written as 5.
const IntSetting VOIPRingVolume{kUsageVOIPRingVolume, VendorForm::Enumeration, 0,
    "BaseHostCommand2::getVOIPRingVolume",
    "BaseHostCommand2::getVOIPRingVolume::<lambda_d7e99db52fd05d0402a3d5d0f5ed9e05>::operator ()",
    "BaseHostCommand2::setVOIPRingVolume",
    nullptr,
    &IDeviceSettings::getVOIPRingVolume, &IDeviceSettings::setVOIPRingVolume};

// The vendor path carries no value for this form: with the usage declared, a get leaves the preset
// 3 in the host's variable and answers kVendorNotCarried, and a set answers the same without
// writing. Only the ZT methods can move a real value.
const IntSetting VOIPToneControl{kUsageVOIPToneControl, VendorForm::ToneControl, 3,
    "BaseHostCommand2::getVOIPToneControl",
    "BaseHostCommand2::getVOIPToneControl::<lambda_0008ead13bd93773c9d947fc4103db95>::operator ()",
    "BaseHostCommand2::setVOIPToneControl",
    nullptr,
    &IDeviceSettings::getVOIPToneControl, &IDeviceSettings::setVOIPToneControl};

// Has a set lambda, so when the HID attributes are missing the setter's log line names the lambda
// and not the method.
const IntSetting PSTNRing{kUsagePSTNRing, VendorForm::Enumeration, 0,
    "BaseHostCommand2::getPSTNRing",
    "BaseHostCommand2::getPSTNRing::<lambda_da450ae1fa635d3433c6d38de6999e9e>::operator ()",
    "BaseHostCommand2::setPSTNRing",
    "BaseHostCommand2::setPSTNRing::<lambda_ebee79e1bb37a1cf55ddcc47080dcd42>::operator ()",
    &IDeviceSettings::getPSTNRing, &IDeviceSettings::setPSTNRing};

// A plain number crosses unchanged in both directions on the vendor path. If the read fails, the
// host is left with the preset 1.
const IntSetting PSTNBandwidth{kUsagePSTNBandwidth, VendorForm::Plain, 1,
    "BaseHostCommand2::getPSTNBandwidth",
    "BaseHostCommand2::getPSTNBandwidth::<lambda_dc8b16ce716f8562d36d188614d49c45>::operator ()",
    "BaseHostCommand2::setPSTNBandwidth",
    nullptr,
    &IDeviceSettings::getPSTNBandwidth, &IDeviceSettings::setPSTNBandwidth, true};

const IntSetting PSTNRingVolume{kUsagePSTNRingVolume, VendorForm::Enumeration, 0,
    "BaseHostCommand2::getPSTNRingVolume",
    "BaseHostCommand2::getPSTNRingVolume::<lambda_3716ddb7325534cbb34a64e37b336e8a>::operator ()",
    "BaseHostCommand2::setPSTNRingVolume",
    nullptr,
    &IDeviceSettings::getPSTNRingVolume, &IDeviceSettings::setPSTNRingVolume};

// As with the other tone control, 3 is what the host sees whenever the vendor feature is declared,
// whatever the device holds.
const IntSetting PSTNToneControl{kUsagePSTNToneControl, VendorForm::ToneControl, 3,
    "BaseHostCommand2::getPSTNToneControl",
    "BaseHostCommand2::getPSTNToneControl::<lambda_3dbb28d2c4e95a0b8d6413b151165be4>::operator ()",
    "BaseHostCommand2::setPSTNToneControl",
    nullptr,
    &IDeviceSettings::getPSTNToneControl, &IDeviceSettings::setPSTNToneControl};

const IntSetting MobileRing{kUsageMobileRing, VendorForm::Enumeration, 0,
    "BaseHostCommand2::getMobileRing",
    "BaseHostCommand2::getMobileRing::<lambda_9d13100c0f315006548835f167e2bc12>::operator ()",
    "BaseHostCommand2::setMobileRing",
    "BaseHostCommand2::setMobileRing::<lambda_fbe9e4ccef973513178c83f81f4cb217>::operator ()",
    &IDeviceSettings::getMobileRing, &IDeviceSettings::setMobileRing};

const IntSetting MobileBandwidth{kUsageMobileBandwidth, VendorForm::Plain, 1,
    "BaseHostCommand2::getMobileBandwidth",
    "BaseHostCommand2::getMobileBandwidth::<lambda_f1ecf277a51d2bd8628d714b7e35907d>::operator ()",
    "BaseHostCommand2::setMobileBandwidth",
    nullptr,
    &IDeviceSettings::getMobileBandwidth, &IDeviceSettings::setMobileBandwidth, true};

const IntSetting MobileRingVolume{kUsageMobileRingVolume, VendorForm::Enumeration, 0,
    "BaseHostCommand2::getMobileRingVolume",
    "BaseHostCommand2::getMobileRingVolume::<lambda_85c07eb0e930b60cd5effe23f8f4d39e>::operator ()",
    "BaseHostCommand2::setMobileRingVolume",
    nullptr,
    &IDeviceSettings::getMobileRingVolume, &IDeviceSettings::setMobileRingVolume};

// Its trace names equal those of AdvanceMuteTone below; only the lambda digits tell the two apart
// in the log, so they must not be swapped.
const IntSetting MuteTone{kUsageMuteTone, VendorForm::Enumeration, 0,
    "BaseHostCommand2::getMuteTone",
    "BaseHostCommand2::getMuteTone::<lambda_cfecf74c90dfc2115af02a472fce30ab>::operator ()",
    "BaseHostCommand2::setMuteTone",
    "BaseHostCommand2::setMuteTone::<lambda_5167c75daeceadbcadc534a32618c88e>::operator ()",
    &IDeviceSettings::getMuteTone, &IDeviceSettings::setMuteTone};

const IntSetting ToneVolume{kUsageToneVolume, VendorForm::Enumeration, 0,
    "BaseHostCommand2::getToneVolume",
    "BaseHostCommand2::getToneVolume::<lambda_63ba92d4073db811c19dd51d535bd47a>::operator ()",
    "BaseHostCommand2::setToneVolume",
    nullptr,
    &IDeviceSettings::getToneVolume, &IDeviceSettings::setToneVolume};

const IntSetting MuteToneVolume{kUsageMuteToneVolume, VendorForm::Enumeration, 0,
    "BaseHostCommand2::getMuteToneVolume",
    "BaseHostCommand2::getMuteToneVolume::<lambda_06cc69f21abc4c376bb7174e9a6aaf7a>::operator ()",
    "BaseHostCommand2::setMuteToneVolume",
    nullptr,
    &IDeviceSettings::getMuteToneVolume, &IDeviceSettings::setMuteToneVolume};

const IntSetting ActiveCallRing{kUsageActiveCallRing, VendorForm::Enumeration, 0,
    "BaseHostCommand2::getActiveCallRing",
    "BaseHostCommand2::getActiveCallRing::<lambda_7e52e7c10692933b7459040e04dec7e4>::operator ()",
    "BaseHostCommand2::setActiveCallRing",
    nullptr,
    &IDeviceSettings::getActiveCallRing, &IDeviceSettings::setActiveCallRing};

// The host's 0 is written to the device as 1, and a device value of 1 comes back as 0, the same
// number as the preset; only the status shows whether the device answered.
const IntSetting PowerMode{kUsagePowerMode, VendorForm::Enumeration, 0,
    "BaseHostCommand2::getPowerMode",
    "BaseHostCommand2::getPowerMode::<lambda_e17f1653fa9b66eb94ea62b975e8711d>::operator ()",
    "BaseHostCommand2::setPowerMode",
    nullptr,
    &IDeviceSettings::getPowerMode, &IDeviceSettings::setPowerMode};

// An enumeration like the others but with preset 3, so a host that ignores a failed status sees 3
// here and not 0.
const IntSetting PhoneLine{kUsagePhoneLine, VendorForm::Enumeration, 3,
    "BaseHostCommand2::getPhoneLine",
    "BaseHostCommand2::getPhoneLine::<lambda_3a23a9ae1439eec6514eb62f69641e90>::operator ()",
    "BaseHostCommand2::setPhoneLine",
    nullptr,
    &IDeviceSettings::getPhoneLine, &IDeviceSettings::setPhoneLine};

// Read as a button, straight into the host's bool, but written as an output value: 1 for on and 2
// for off. The device must therefore declare a feature button for the getter and an output value
// for the setter.
const FlagSetting OTAEnabled{kUsageOTAEnabled, VendorForm::FlagButton, false,
    "BaseHostCommand2::getOTAEnabled",
    "BaseHostCommand2::getOTAEnabled::<lambda_4c82c7411d4a6b7b08f0c66c1be7e90f>::operator ()",
    "BaseHostCommand2::setOTAEnabled",
    "BaseHostCommand2::setOTAEnabled::<lambda_415b6ab5a7a5ae89e53627aab5228eb8>::operator ()",
    &IDeviceSettings::getOTAEnabled, &IDeviceSettings::setOTAEnabled};

// Read as a number of which anything but 0 is true, so a feature value of 2 gives true here, where
// FlagOne would give false.
const FlagSetting QuickraiseEnabled{kUsageQuickraiseEnabled, VendorForm::FlagNonZero, false,
    "BaseHostCommand2::getQuickraiseEnabled",
    "BaseHostCommand2::getQuickraiseEnabled::<lambda_012a81df5128a4c8014baf56fa036200>::operator ()",
    "BaseHostCommand2::setQuickraiseEnabled",
    "BaseHostCommand2::setQuickraiseEnabled::<lambda_acbc5aad81447a52659516721e053678>::operator ()",
    &IDeviceSettings::getQuickraiseEnabled, &IDeviceSettings::setQuickraiseEnabled};

// Only a feature value of exactly 1 is true; 0 and 2 both read as false.
const FlagSetting BTInterfaceEnabled{kUsageBTInterfaceEnabled, VendorForm::FlagOne, false,
    "BaseHostCommand2::getBTInterfaceEnabled",
    "BaseHostCommand2::getBTInterfaceEnabled::<lambda_bed531fdd8cdc5a0362f6ac2354c4f57>::operator ()",
    "BaseHostCommand2::setBTInterfaceEnabled",
    "BaseHostCommand2::setBTInterfaceEnabled::<lambda_29770d293e157188e5a1bce0cbeabeeb>::operator ()",
    &IDeviceSettings::getBTInterfaceEnabled, &IDeviceSettings::setBTInterfaceEnabled};

const FlagSetting BTAutoConnectEnabled{kUsageBTAutoConnectEnabled, VendorForm::FlagButton, false,
    "BaseHostCommand2::getBTAutoConnectEnabled",
    "BaseHostCommand2::getBTAutoConnectEnabled::<lambda_16e8578dcc1aeef879373ce2878f3010>::operator ()",
    "BaseHostCommand2::setBTAutoConnectEnabled",
    "BaseHostCommand2::setBTAutoConnectEnabled::<lambda_0a8fb588e493238523952b7c765af746>::operator ()",
    &IDeviceSettings::getBTAutoConnectEnabled, &IDeviceSettings::setBTAutoConnectEnabled};

// The preset false is stored before the device is asked, so a failed call leaves the flag off and
// not at the caller's earlier value.
const FlagSetting ACLPollingEnabled{kUsageACLPollingEnabled, VendorForm::FlagButton, false,
    "BaseHostCommand2::getACLPollingEnabled",
    "BaseHostCommand2::getACLPollingEnabled::<lambda_e2d2b8cae134b07633ad35dd105b9ff7>::operator ()",
    "BaseHostCommand2::setACLPollingEnabled",
    "BaseHostCommand2::setACLPollingEnabled::<lambda_d23534871562e0369c380ec64cd4c67d>::operator ()",
    &IDeviceSettings::getACLPollingEnabled, &IDeviceSettings::setACLPollingEnabled};

const FlagSetting BTVoiceCommandEnabled{kUsageBTVoiceCommandEnabled, VendorForm::FlagButton, false,
    "BaseHostCommand2::getBTVoiceCommandEnabled",
    "BaseHostCommand2::getBTVoiceCommandEnabled::<lambda_8f06e5b95af30f0b155b291c47f87108>::operator ()",
    "BaseHostCommand2::setBTVoiceCommandEnabled",
    "BaseHostCommand2::setBTVoiceCommandEnabled::<lambda_1b208270e18784e52dd4e130c88c6a95>::operator ()",
    &IDeviceSettings::getBTVoiceCommandEnabled, &IDeviceSettings::setBTVoiceCommandEnabled};

const FlagSetting A2DPEnabled{kUsageA2DPEnabled, VendorForm::FlagButton, false,
    "BaseHostCommand2::getA2DPEnabled",
    "BaseHostCommand2::getA2DPEnabled::<lambda_7898d39f8e9c3fc4d6490a78e8f47c81>::operator ()",
    "BaseHostCommand2::setA2DPEnabled",
    "BaseHostCommand2::setA2DPEnabled::<lambda_a65c853fc18ff88e90eb081aa89ac942>::operator ()",
    &IDeviceSettings::getA2DPEnabled, &IDeviceSettings::setA2DPEnabled};

// The row's type selects the table: its ZT methods belong to IAdvanceSettings, so ztTable is asked
// for that interface and not for IDeviceSettings.
const AdvanceFlagSetting DialTone{kUsageDialTone, VendorForm::FlagOne, false,
    "BaseHostCommand2::getDialTone",
    "BaseHostCommand2::getDialTone::<lambda_d3a8fb4d3a351d7ffefbf6ba13b64776>::operator ()",
    "BaseHostCommand2::setDialTone",
    "BaseHostCommand2::setDialTone::<lambda_1b33f598cf5c88242aa291a7de29faf6>::operator ()",
    &IAdvanceSettings::getDialTone, &IAdvanceSettings::setDialTone};

const AdvanceFlagSetting AudioSensing{kUsageAudioSensing, VendorForm::FlagNonZero, false,
    "BaseHostCommand2::getAudioSensing",
    "BaseHostCommand2::getAudioSensing::<lambda_6b940831b799049a1e0fb08551080473>::operator ()",
    "BaseHostCommand2::setAudioSensing",
    "BaseHostCommand2::setAudioSensing::<lambda_bbf54faedf636f6f7ba95174a46e9587>::operator ()",
    &IAdvanceSettings::getAudioSensing, &IAdvanceSettings::setAudioSensing};

// Without ZT methods the vendor usage is the only route. If it is not declared, the getter still
// sets false and then answers withoutUsage.
const AdvanceFlagSetting NoiseBlock{kUsageNoiseBlock, VendorForm::FlagButton, false,
    "BaseHostCommand2::getNoiseBlock",
    "BaseHostCommand2::getNoiseBlock::<lambda_c5af84fe534e5bf97db8f4086fdbcb6a>::operator ()",
    "BaseHostCommand2::setNoiseBlock",
    "BaseHostCommand2::setNoiseBlock::<lambda_284cf2426dd34d48e640c5ef4a892ee8>::operator ()",
    nullptr, nullptr};

// IAdvanceSettingsExt. No preset: the host's variable changes only by a read.
#define DM_ADVANCE_EXT(name, hash) "BaseHostCommand2::" name "::<lambda_" hash ">::operator ()"

// The vendor scale runs backwards: device 1, 2 and 3 are host 2, 1 and 0. The ZT fallback uses the
// same IDeviceSettings methods as MuteTone, and there the number passes unreversed.
const IntSetting AdvanceMuteTone{kUsageAdvanceMuteTone, VendorForm::ToneReversed, std::nullopt,
    "BaseHostCommand2::getMuteTone", DM_ADVANCE_EXT("getMuteTone", "fdaa5e75b5dace07d1df8cb93b0b2cf4"),
    "BaseHostCommand2::setMuteTone", DM_ADVANCE_EXT("setMuteTone", "d350ecfb6cbc1e51f010e07243e0a712"),
    &IDeviceSettings::getMuteTone, &IDeviceSettings::setMuteTone};

// Unlike its neighbours this row has a preset. A read of the button gives 1 for on or 2 for off,
// so a 0 left after a vendor read means that the read failed.
const CommandIntSetting VolumeTone{kUsageVolumeTone, VendorForm::ToneFlag, 0,
    "BaseHostCommand2::getVolumeTone", DM_ADVANCE_EXT("getVolumeTone", "554dc06cb27d1e0d70beaf6f32ad8ee0"),
    "BaseHostCommand2::setVolumeTone", DM_ADVANCE_EXT("setVolumeTone", "0a710e8035241b1fc195a0e679ecbc44"),
    &IZTCommands::getVolumeTone, &IZTCommands::setVolumeTone};

// A 16-bit setting in which the device's 31 stands for the host's 0. A host value of 31 is also
// written as 31, so the device cannot tell it from 0.
const WordSetting MuteReminderInterval{kUsageMuteReminderInterval, VendorForm::Interval31, std::nullopt,
    "BaseHostCommand2::getMuteReminderInterval",
    DM_ADVANCE_EXT("getMuteReminderInterval", "2f5bee846378e372bacb8f8d17fc2bc5"),
    "BaseHostCommand2::setMuteReminderInterval",
    DM_ADVANCE_EXT("setMuteReminderInterval", "ff092e56fcc60784aa34210c52f4975e"),
    nullptr, nullptr};

// With no preset, a failed read leaves the host's variable exactly as the caller passed it, so the
// status must be checked before the value is used.
const IntSetting MultiBandExpander{kUsageMultiBandExpander, VendorForm::Plain, std::nullopt,
    "BaseHostCommand2::getMultiBandExpander",
    DM_ADVANCE_EXT("getMultiBandExpander", "15004aa261c5da66771bf4ba5e3ef693"),
    "BaseHostCommand2::setMultiBandExpander",
    DM_ADVANCE_EXT("setMultiBandExpander", "14f41078f212bafbf578ff4a1df7ee0b"),
    nullptr, nullptr};

const IntSetting DECTDensity{kUsageDECTDensity, VendorForm::Plain, std::nullopt,
    "BaseHostCommand2::getDECTDensity", DM_ADVANCE_EXT("getDECTDensity", "a0d5d8cbaabbfcdbd6d4e7e1eba01873"),
    "BaseHostCommand2::setDECTDensity", DM_ADVANCE_EXT("setDECTDensity", "4a12975c7d026167e9273399b34d380f"),
    nullptr, nullptr};

// PlainKept differs from Plain only on a failed read: the number is stored in the host's variable
// even then, together with the failing status.
const IntSetting BaseRingerVolume{kUsageBaseRingerVolume, VendorForm::PlainKept, std::nullopt,
    "BaseHostCommand2::getBaseRingerVolume",
    DM_ADVANCE_EXT("getBaseRingerVolume", "04c0d894daa59efc5f4bb2cdc942e1ed"),
    "BaseHostCommand2::setBaseRingerVolume",
    DM_ADVANCE_EXT("setBaseRingerVolume", "4e08cb6aa3f852fb82db02bb7e894860"),
    nullptr, nullptr};

// The audio-mix and soft-mute switches answer 1 without their usage.
const FlagSetting VOIPRxToPSTNMix{kUsageVOIPRxToPSTNMix, VendorForm::FlagButton, std::nullopt,
    "BaseHostCommand2::getVOIPRxToPSTNMix",
    DM_ADVANCE_EXT("getVOIPRxToPSTNMix", "c2d8ffd70f312d25b949c05091c27b7f"),
    "BaseHostCommand2::setVOIPRxToPSTNMix",
    DM_ADVANCE_EXT("setVOIPRxToPSTNMix", "fc0270a1cabc9e7179bfccdf02934545"),
    nullptr, nullptr, false, DM_RESULT_FAIL};

// The false only fills the place of ztZeroAsOne, so that the entry after it can set withoutUsage.
// With both ZT methods null, that answer is given by getter and setter alike.
const FlagSetting VOIPSoftMute{kUsageVOIPSoftMute, VendorForm::FlagButton, std::nullopt,
    "BaseHostCommand2::getVOIPSoftMute", DM_ADVANCE_EXT("getVOIPSoftMute", "14f128d292b19ab360e6157b07f70c57"),
    "BaseHostCommand2::setVOIPSoftMute", DM_ADVANCE_EXT("setVOIPSoftMute", "12deb32a550df7acd148003f706d5887"),
    nullptr, nullptr, false, DM_RESULT_FAIL};

const FlagSetting VOIPAudioToPSTNMix{kUsageVOIPAudioToPSTNMix, VendorForm::FlagButton, std::nullopt,
    "BaseHostCommand2::getVOIPAudioToPSTNMix",
    DM_ADVANCE_EXT("getVOIPAudioToPSTNMix", "bea7725b7b03a19933e329d687635be6"),
    "BaseHostCommand2::setVOIPAudioToPSTNMix",
    DM_ADVANCE_EXT("setVOIPAudioToPSTNMix", "4fb7f86ec55e8a05e49242f168554a6b"),
    nullptr, nullptr, false, DM_RESULT_FAIL};

#undef DM_ADVANCE_EXT

}  // namespace facade

// The step is taken in 64 bits because the device's number is not checked: the lowest int minus 1
// would overflow in int, while here it wraps to the highest.
int hostEnumeration(int deviceValue) { return static_cast<int>(static_cast<int64_t>(deviceValue) - 1); }
// The inverse of hostEnumeration, wrapping the same way at the other end, so the two undo each
// other for every int.
int deviceEnumeration(int hostValue) { return static_cast<int>(static_cast<int64_t>(hostValue) + 1); }

namespace {

// Decides how a getter looks for and reads the feature. The setter does not ask it, since it
// writes all forms as output values.
bool usesButton(VendorForm form) { return form == VendorForm::FlagButton || form == VendorForm::ToneFlag; }

// The host's value from a feature value read of status 0; none leaves the
// host's variable as it is.
std::optional<int> fromDevice(VendorForm form, int value) {
    // PlainKept, ToneControl and the button forms are finished in getBody and do not come this
    // far, so the default serves Plain.
    switch (form) {
        case VendorForm::Enumeration:
            return hostEnumeration(value);
        case VendorForm::FlagNonZero:
            return value != 0;
        case VendorForm::FlagOne:
            return value == 1;
        case VendorForm::ToneReversed:
            // 1 becomes 2, 2 stays 1 and 3 becomes 0, with 2 mapped to 1; a number outside 1 to 3
            // gives no value, and getBody then answers success with the host's variable untouched.
            if (value >= 1 && value <= 3) return 3 - value;
            return std::nullopt;
        case VendorForm::Interval31: {
            // Only the low 16 bits count: 0x1001F gives 31 and so 0, and 0x1003C gives 60.
            const int low = value & 0xFFFF;
            return low == 31 ? 0 : low;
        }
        default:
            return value;
    }
}

int toDevice(VendorForm form, int value) {
    switch (form) {
        case VendorForm::Enumeration:
            return deviceEnumeration(value);
        case VendorForm::Plain:
        case VendorForm::PlainKept:
        case VendorForm::ToneFlag:
            return value;
        case VendorForm::ToneReversed:
            // Host 0, 1 and 2 are written as 3, 2 and 1. A number outside that range is not
            // refused but written as 0.
            return value >= 0 && value <= 2 ? 3 - value : 0;
        case VendorForm::Interval31:
            return value == 0 ? 31 : value;
        default:  // flags
            // Off is 2 and not 0 on the wire. ToneControl never gets here, because setBody returns
            // before it converts.
            return value ? 1 : 2;
    }
}

}  // namespace

template <class T, class Z>
int SettingsFacade::getBody(const FacadeSetting<T, Z>& row, T* out) {
    if (!out) return DM_RESULT_ILLEGAL_ARGUMENT;
    // Stored before the first step that can fail, so the early returns below leave a defined value
    // when the row has a preset.
    if (row.preset) *out = *row.preset;
    if (!hid_.attributesOrLog(row.getLambda)) return DM_RESULT_FAIL;
    const bool declared = usesButton(row.form) ? hid_.hasButton(row.usage, HID_REPORT_FEATURE)
                                               : hid_.hasValue(row.usage, HID_REPORT_FEATURE);
    if (!declared) {
        // The null pointer is only a type tag that picks the ztTable overload for Z; it is never
        // followed.
        Z* zt = ztTable(static_cast<const Z*>(nullptr));
        return zt && row.ztGet ? (zt->*row.ztGet)(out) : row.withoutUsage;
    }
    // Must be decided at compile time: getFeatureFlag takes a bool pointer, and out is an int or
    // uint16_t pointer for other rows.
    if constexpr (std::is_same_v<T, bool>) {
        if (usesButton(row.form)) return hid_.getFeatureFlag(kVendorPage, row.usage, out);
    }
    if (row.form == VendorForm::ToneFlag) {
        bool on = false;
        if (int status = hid_.getFeatureFlag(kVendorPage, row.usage, &on)) return status;
        *out = static_cast<T>(on ? 1 : 2);
        return DM_RESULT_SUCCESS;
    }
    // Starts at 0, so a failed read that stores nothing hands 0 to a PlainKept row.
    int value = 0;
    const int status = hid_.getFeatureValue(kVendorPage, row.usage, &value);
    if (row.form == VendorForm::PlainKept) {
        *out = static_cast<T>(value);
        return status;
    }
    if (status) return status;
    // Tested after the read, so a read that fails reports its own status and only a successful one
    // answers kVendorNotCarried.
    if (row.form == VendorForm::ToneControl) return kVendorNotCarried;
    if (const auto host = fromDevice(row.form, value)) *out = static_cast<T>(*host);
    return DM_RESULT_SUCCESS;
}

template <class T, class Z>
int SettingsFacade::setBody(const FacadeSetting<T, Z>& row, T value, int vendorValue) {
    if (!hid_.attributesOrLog(row.setLambda ? row.setLambda : row.setName)) return DM_RESULT_FAIL;
    if (hid_.hasValue(row.usage, HID_REPORT_OUTPUT)) {
        if (row.form == VendorForm::ToneControl) return kVendorNotCarried;
        return hid_.setOutputValue(kVendorPage, row.usage, toDevice(row.form, vendorValue));
    }
    // Reached only when no vendor output is declared, which is why the replacement touches the ZT
    // call alone.
    if (row.ztZeroAsOne && value == T{}) value = static_cast<T>(1);
    Z* zt = ztTable(static_cast<const Z*>(nullptr));
    return zt && row.ztSet ? (zt->*row.ztSet)(value) : row.withoutUsage;
}

// type_identity_t keeps out from taking part in deduction, so the row alone fixes T and a
// mismatched pointer is refused by the compiler. The null test happens inside getBody, after the
// trace has been opened.
template <class T, class Z>
int SettingsFacade::get(const FacadeSetting<T, Z>& row, std::type_identity_t<T>* out) {
    DM_TRACE(row.getName);
    return DM_xcptnet([&] { return getBody(row, out); });
}

template <class T, class Z>
int SettingsFacade::set(const FacadeSetting<T, Z>& row, std::type_identity_t<T> value) {
    DM_TRACE(row.setName);
    // The vendor path writes a flag's 1 or 0 through the same encoding as a number.
    return DM_xcptnet([&] { return setBody(row, value, static_cast<int>(value)); });
}

// The template bodies exist only in this source file, so each row type needs its get and set
// instantiated here; a new combination of value type and interface without such a pair would fail
// at link time.
template int SettingsFacade::get(const IntSetting&, int*);
template int SettingsFacade::set(const IntSetting&, int);
template int SettingsFacade::get(const FlagSetting&, bool*);
template int SettingsFacade::set(const FlagSetting&, bool);
template int SettingsFacade::get(const AdvanceFlagSetting&, bool*);
template int SettingsFacade::set(const AdvanceFlagSetting&, bool);
template int SettingsFacade::get(const CommandIntSetting&, int*);
template int SettingsFacade::set(const CommandIntSetting&, int);
template int SettingsFacade::get(const WordSetting&, uint16_t*);
template int SettingsFacade::set(const WordSetting&, uint16_t);

}  // namespace dm
