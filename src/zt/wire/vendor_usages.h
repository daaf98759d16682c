// The vendor HID usages the plug-in reads and writes, each named once, in the
// order of the usage numbers. They all lie on one page. The devices give some
// numbers a second meaning in another report type (an input report's button
// whose number is an output or feature setting): such a number has a name for
// each meaning, side by side. Each comment names the reports the usage is used
// in ("feature, output": read from a feature report, written in an output
// report) and its kind where it is fixed (on/off, value).
// The ZT packets travel in the report of kUsageZTData, so the session is the
// lowest room that reads these.
#pragma once

#include <cstdint>

namespace dm {
// Inline, so that code outside dm takes the names with one using-directive.
inline namespace vendor {

constexpr uint16_t kVendorPage = 0xFFA2;

constexpr uint16_t kUsageMOCMute = 0x09;                     // feature on/off; MOC report
constexpr uint16_t kUsageSecondaryDevice = 0x13;             // feature on/off
constexpr uint16_t kUsageMOCHook = 0x17;                     // feature on/off; MOC report
constexpr uint16_t kUsageMOCRing = 0x18;                     // feature on/off; MOC report
constexpr uint16_t kUsageMOCSpeaker = 0x1E;                  // feature on/off; MOC report
constexpr uint16_t kUsageMOCHold = 0x20;                     // feature on/off; MOC report
constexpr uint16_t kUsageInterfaceHoldState = 0x21;          // input
constexpr uint16_t kUsageVOIPHold = 0x22;                    // line 1: output value, feature
constexpr uint16_t kUsagePSTNHold = 0x24;                    // line 0: output value, feature
constexpr uint16_t kUsageMobileHold = 0x26;                  // line 2: output value, feature
constexpr uint16_t kUsageMOCOnLine = 0x2A;                   // feature on/off; MOC report
constexpr uint16_t kUsageHidPipe = 0x30;                     // the byte pipe, whole output and input reports
constexpr uint16_t kUsageHidPipeMode = 0x31;                 // output value
constexpr uint16_t kUsageMobileCallState = 0x32;             // feature value; input: its change
constexpr uint16_t kUsageBTConnection = 0x34;                // feature on/off (line 2 connected); input
constexpr uint16_t kUsageFeature22 = 0x36;                   // feature on/off: isSupported feature 22
constexpr uint16_t kUsageUSBTypeC = 0x37;                    // feature on/off
constexpr uint16_t kUsageVOIPSoftMute = 0x38;                // feature, output
constexpr uint16_t kUsageTeamsSKU = 0x3A;                    // feature on/off
constexpr uint16_t kUsageVolumeLevel = 0x3B;                 // feature value; input: its change
constexpr uint16_t kUsageHostDeviceProductId = 0x3C;         // feature value
constexpr uint16_t kUsageHostDeviceDFUMode = 0x3C;           // output on/off
constexpr uint16_t kUsageHostDeviceVersion = 0x3D;           // feature value
constexpr uint16_t kUsageMOCCommandExt0 = 0x3F;              // feature on/off
constexpr uint16_t kUsageA2DPEnabled = 0x41;                 // feature, output
constexpr uint16_t kUsageMobileLink2 = 0x46;                 // output value, written with kUsageMobileLink
constexpr uint16_t kUsagePSTNLink2 = 0x47;                   // output value, written with kUsagePSTNLink
constexpr uint16_t kUsageVoicePromptLanguage = 0x49;         // input value
constexpr uint16_t kUsageMobileLinkCompanion = 0x4C;         // feature on/off
constexpr uint16_t kUsagePSTNLinkCompanion = 0x4D;           // feature on/off
constexpr uint16_t kUsageAdvanceMuteTone = 0x4E;             // feature, output
constexpr uint16_t kUsageMuteReminderInterval = 0x4F;        // feature, output
constexpr uint16_t kUsageMobileLink = 0x50;                  // line 2: output value, feature; input
constexpr uint16_t kUsageVOIPAudioToPSTNMix = 0x51;          // feature, output; input
constexpr uint16_t kUsagePSTNLink = 0x52;                    // line 0: output value, feature; input
constexpr uint16_t kUsageMultiBandExpander = 0x53;           // feature, output
constexpr uint16_t kUsageVOIPLink = 0x54;                    // line 1: output value, feature; input
constexpr uint16_t kUsageVOIPRxToPSTNMix = 0x55;             // feature, output
constexpr uint16_t kUsageVolumeControlOrientation = 0x56;    // feature, output; input
constexpr uint16_t kUsageAnswerIgnoreVoiceCommand = 0x57;    // feature, output
constexpr uint16_t kUsagePSTNBandwidth = 0x58;               // feature, output
constexpr uint16_t kUsageVOIPBandwidth = 0x59;               // feature, output
constexpr uint16_t kUsageMobileBandwidth = 0x5A;             // feature, output
constexpr uint16_t kUsageDECTDensity = 0x5E;                 // feature, output; input
constexpr uint16_t kUsageOLIEnable = 0x5F;                   // feature, output
constexpr uint16_t kUsagePSTNTalk = 0x60;                    // input
constexpr uint16_t kUsageVOIPTalk = 0x61;                    // input
constexpr uint16_t kUsageSubscribe = 0x62;                   // input
constexpr uint16_t kUsagePSTNTalkHeld = 0x63;                // input
constexpr uint16_t kUsageVOIPTalkHeld = 0x64;                // input
constexpr uint16_t kUsageSubscribeHeld = 0x65;               // input
constexpr uint16_t kUsagePSTNTalkAndSubscribeHeld = 0x66;    // input
constexpr uint16_t kUsagePSTNTalkAndVOIPTalkHeld = 0x67;     // input
constexpr uint16_t kUsageSCOTone = 0x68;                     // feature, output
constexpr uint16_t kUsageVolumeTone = 0x69;                  // feature, output
constexpr uint16_t kUsageMobileTalk = 0x6A;                  // input
constexpr uint16_t kUsageMobileTalkAndSubscribeHeld = 0x6B;  // input
constexpr uint16_t kUsageVOIPTalkAndSubscribeHeld = 0x6C;    // input
constexpr uint16_t kUsageAudioStreaming = 0x6D;              // feature on/off; input
constexpr uint16_t kUsageDeskphoneHeadset = 0x6F;            // input
constexpr uint16_t kUsagePSTNTalkAndMobileTalkHeld = 0x70;   // input
constexpr uint16_t kUsageVoicePromptVersion = 0x71;          // input value
constexpr uint16_t kUsageVOIPTalkAndMobileTalkHeld = 0x72;   // input
constexpr uint16_t kUsageMobileTalkHeld = 0x73;              // input
constexpr uint16_t kUsageFeature5 = 0x76;                    // feature value: isSupported features 5 and 21
constexpr uint16_t kUsageDFULock = 0x77;                     // output value
constexpr uint16_t kUsageHeadsetPlugged = 0x78;              // feature on/off; input (quick disconnect)
constexpr uint16_t kUsagePSTNVOIPMixing = 0x79;              // output value: lines 0 and 1
constexpr uint16_t kUsageVOIPMobileMixing = 0x7A;            // output value: lines 1 and 2
constexpr uint16_t kUsagePSTNMobileMixing = 0x7B;            // output value: lines 0 and 2
constexpr uint16_t kUsageModelID = 0x7D;                     // feature value
constexpr uint16_t kUsageRestoreDefaultSettings = 0x7F;      // output on/off
constexpr uint16_t kUsageBatteryLevel = 0x80;                // feature value; input
constexpr uint16_t kUsageHeadsetsInConference = 0x81;        // feature value; input
constexpr uint16_t kUsageHeadsetRange = 0x82;                // input
constexpr uint16_t kUsageBaseVersion = 0x84;                 // input value, the firmware-version report
constexpr uint16_t kUsageRemoteVersion = 0x85;               // input value
constexpr uint16_t kUsagePICVersion = 0x86;                  // input value
constexpr uint16_t kUsageNoiseBlock = 0x87;                  // feature, output
constexpr uint16_t kUsageDFU = 0x88;                         // input: the DFU report
constexpr uint16_t kUsageMOCStateChanged = 0x8A;             // input
constexpr uint16_t kUsageMOCHookChanged = 0x8B;              // input
constexpr uint16_t kUsageMOCReport = 0x8C;                   // input: the MOC report, its reflection
constexpr uint16_t kUsageTuningFileVersion = 0x8D;           // input value
constexpr uint16_t kUsageSignOnExclusive = 0x8F;             // output value
constexpr uint16_t kUsageToneVolume = 0x91;                  // feature, output
constexpr uint16_t kUsageBTFWVersion = 0x91;                 // input value, the firmware-version report
constexpr uint16_t kUsagePSTNRingVolume = 0x92;              // feature, output
constexpr uint16_t kUsageVOIPRingVolume = 0x93;              // feature, output
constexpr uint16_t kUsageMuteToneVolume = 0x94;              // feature, output
constexpr uint16_t kUsageCorruptDevice = 0x98;               // output on/off
constexpr uint16_t kUsageMobileRingVolume = 0x99;            // feature, output
constexpr uint16_t kUsageDialPadValue = 0x9B;                // input value
constexpr uint16_t kUsageMOCCommand = 0x9C;                  // output value
constexpr uint16_t kUsageMuteChanged = 0x9C;                 // input
constexpr uint16_t kUsageDialPad = 0x9D;                     // input
constexpr uint16_t kUsageRing = 0x9E;                        // output on/off
constexpr uint16_t kUsageDialPadOC = 0x9E;                   // input
constexpr uint16_t kUsageActiveCallRing = 0x9F;              // feature, output
constexpr uint16_t kUsageRedialButton = 0x9F;                // input
constexpr uint16_t kUsageRFLink = 0xA0;                      // input
constexpr uint16_t kUsageSupportedFeatures = 0xA1;           // feature value: bits of isSupported 1, 2, 3, 12
constexpr uint16_t kUsageQuickraiseEnabled = 0xA2;           // feature, output
constexpr uint16_t kUsageOTAEnabled = 0xA4;                  // feature, output
constexpr uint16_t kUsageOTASubscription = 0xA4;             // input
constexpr uint16_t kUsageAudioLink = 0xA5;                   // feature value; input
constexpr uint16_t kUsagePowerMode = 0xA6;                   // feature, output; input (RF power mode)
constexpr uint16_t kUsagePSTNToneControl = 0xA7;             // feature, output
constexpr uint16_t kUsageVOIPToneControl = 0xA8;             // feature, output
constexpr uint16_t kUsagePackedSettings = 0xAA;              // feature, output: four settings in a byte
constexpr uint16_t kUsageVolumeUp = 0xB1;                    // input
constexpr uint16_t kUsageVolumeDown = 0xB2;                  // input
constexpr uint16_t kUsageFlashButton = 0xB3;                 // input
constexpr uint16_t kUsageDeviceType = 0xB4;                  // input value
constexpr uint16_t kUsageHeadsetMute = 0xB5;                 // output value, feature
constexpr uint16_t kUsageMuteButton = 0xB5;                  // input
constexpr uint16_t kUsageMuteHeld = 0xB6;                    // input
constexpr uint16_t kUsageTalk = 0xB7;                        // input
constexpr uint16_t kUsageAVRCPPlay = 0xB9;                   // input
constexpr uint16_t kUsageAVRCPPause = 0xBA;                  // input
constexpr uint16_t kUsageAVRCPFastForward = 0xBB;            // input
constexpr uint16_t kUsageAVRCPRewind = 0xBC;                 // input
constexpr uint16_t kUsageAVRCPNext = 0xBD;                   // input
constexpr uint16_t kUsageZTData = 0xBE;                      // the ZT packets' report, output and input
constexpr uint16_t kUsageAVRCPStop = 0xBF;                   // input
constexpr uint16_t kUsageBootloaderVersion = 0xC0;           // feature value
constexpr uint16_t kUsageHeadsetType = 0xC1;                 // feature value; input
constexpr uint16_t kUsagePhoneLine = 0xC3;                   // feature, output; input (default outgoing line)
constexpr uint16_t kUsageAALTWAReporting = 0xC5;             // feature on/off, output value
constexpr uint16_t kUsageAudioLocation = 0xC7;               // feature on/off; input
constexpr uint16_t kUsageACLPollingEnabled = 0xC8;           // feature, output
constexpr uint16_t kUsageDisplayC9 = 0xC9;                   // feature on/off
constexpr uint16_t kUsageBTInterfaceEnabled = 0xCB;          // feature, output
constexpr uint16_t kUsageBTAutoConnectEnabled = 0xCC;        // feature, output
constexpr uint16_t kUsageBTVoiceCommandEnabled = 0xCD;       // feature, output
constexpr uint16_t kUsageDisplayCE = 0xCE;                   // feature on/off: display pipe; a device that mutes the PC
constexpr uint16_t kUsageHeadsetDocked = 0xD0;               // feature on/off (on: not docked); input
constexpr uint16_t kUsagePSTNIncomingCall = 0xD1;            // input
constexpr uint16_t kUsageHook = 0xD2;                        // output value
constexpr uint16_t kUsageFlash = 0xD3;                       // output on/off
constexpr uint16_t kUsageAALThreshold = 0xD4;                // feature value
constexpr uint16_t kUsageAALThreshold2 = 0xD5;               // feature value
constexpr uint16_t kUsageRFLinkType = 0xD5;                  // input
constexpr uint16_t kUsageDECTMode = 0xD6;                    // feature
constexpr uint16_t kUsageTWAReportingPeriod = 0xD7;          // feature value
constexpr uint16_t kUsageLinkQualityPeriod = 0xD8;           // feature value
constexpr uint16_t kUsageCallRedial = 0xDB;                  // output on/off
constexpr uint16_t kUsageOCMuteLocal = 0xDB;                 // input value
constexpr uint16_t kUsageVOIPCallActive = 0xDC;              // output on/off
constexpr uint16_t kUsageReject = 0xDD;                      // output on/off; input
constexpr uint16_t kUsageAVRCPPrevious = 0xDE;               // input
constexpr uint16_t kUsageBaseRingerVolume = 0xDF;            // feature, output
constexpr uint16_t kUsageAudioSensing = 0xE0;                // feature, output
constexpr uint16_t kUsageDialTone = 0xE2;                    // feature, output
constexpr uint16_t kUsagePSTNRing = 0xE3;                    // feature, output
constexpr uint16_t kUsageVOIPRing = 0xE4;                    // feature, output
constexpr uint16_t kUsageMobileRing = 0xE5;                  // feature, output
constexpr uint16_t kUsageMuteTone = 0xE6;                    // feature, output
constexpr uint16_t kUsageVOIPRouting = 0xE9;                 // input
constexpr uint16_t kUsageMobileRouting = 0xEA;               // input
constexpr uint16_t kUsagePSTNRouting = 0xEB;                 // input
constexpr uint16_t kUsageAcousticIncidentReporting = 0xEC;   // feature on/off, output value
constexpr uint16_t kUsageLinkQualityEnable = 0xED;           // feature on/off, output value
constexpr uint16_t kUsageVolumeSyncNeeded = 0xEF;            // feature on/off
constexpr uint16_t kUsageDeviceFirmwareVersion = 0xF2;       // output on/off: asks for the firmware-version report
constexpr uint16_t kUsageWindowsSpeaker = 0xF8;              // input
constexpr uint16_t kUsageWindowsMicrophone = 0xF9;           // input

}  // namespace vendor
}  // namespace dm
