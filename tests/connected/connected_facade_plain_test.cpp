// The connected device's settings facade as a table: every slot called by its
// index, the way the host calls it, against a stand-in of the base's
// device-settings object. The expected accessors are the facade's table as
// the device family defines it.
#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <utility>

#include "support/case_names.h"
#include "fake_base_settings.h"

namespace connected_facade_plain_test {

using namespace connectedtest;

namespace {

// Scratch memory the pointer arguments point into, filled with a pattern so
// that what they point to is known.
struct Scratch {
    // Byte i holds i * 7 + 3 modulo 256. As 7 is odd, the 256 bytes are all different, and so are
    // the blocks the arguments point to: they begin with 3, 115, 227, 83 and so on.
    Scratch() {
        for (size_t i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<unsigned char>(i * 7 + 3);
    }
    // Sixteen blocks of 16 bytes, one per argument position. The alignment lets a block stand in
    // for types that need up to 16-byte alignment, and a call may have at most 16 arguments.
    alignas(16) unsigned char bytes[16 * 16];
};

// Argument i of a call: pointers into the scratch, numbers that differ by
// position and seed, bools that alternate.
template <class P>
std::remove_cvref_t<P> makeValue(size_t i, int seed, Scratch& scratch) {
    using U = std::remove_cvref_t<P>;
    if constexpr (std::is_pointer_v<U>) {
        // Argument 2, for example, points at byte 32. The address depends on the position alone,
        // so two pointers swapped on the way to the accessor differ in value. What they point to
        // stays valid as long as the caller's Scratch.
        return reinterpret_cast<U>(scratch.bytes + 16 * i);
    } else if constexpr (std::is_same_v<U, bool>) {
        // Handled before the integral case because bool is an integral type too, and the numbers
        // there are never 0, which would make each bool true. With seed 0 argument 0 is true and
        // argument 1 false; seed 1 turns both round, so a constant passed instead of the argument
        // is noticed.
        return ((i + static_cast<size_t>(seed)) % 2) == 0;
    } else if constexpr (std::is_integral_v<U>) {
        // Argument 3 with seed 2 gives 40 + 20 + 3 = 63. Neighbouring arguments differ by 1 and
        // seeds by 10, so swapped or stale numbers show. The values are small enough to fit a
        // one-byte type without loss.
        return static_cast<U>(40 + 10 * seed + static_cast<int>(i));
    } else {
        // Other types get their default value, the same for each position and seed, so a swap
        // between two of them would not be seen.
        return U{};
    }
}

struct SlotOutcome {
    int result;
    std::vector<Arg> given;
};

// Makes the arguments, records them and calls the slot. The index sequence numbers the parameters,
// which gives makeValue its position. For a slot without parameters the pack is empty and seed and
// scratch go unused, hence the attributes.
template <class R, class... P, size_t... I>
SlotOutcome callWith(IConnectedDeviceSettings* host, long index, [[maybe_unused]] int seed, [[maybe_unused]] Scratch& scratch,
                 std::index_sequence<I...>) {
    // The values are kept in a tuple so that the recorded and the passed arguments are the same
    // objects. They are also lvalues, which a reference parameter can bind to.
    std::tuple<std::remove_cvref_t<P>...> values{makeValue<P>(I, seed, scratch)...};
    // Recorded before the call, so a slot that changes an argument through a reference cannot
    // change what is expected.
    SlotOutcome out{0, {toArg(std::get<I>(values))...}};
    // The member pointer is built from the index and the signature alone. The name of the member
    // plays no part, so what runs is whatever stands at that place in the table.
    auto slot = slots::atIndex<R (IConnectedDeviceSettings::*)(P...)>(index);
    // The cast lets slots with different return types share one outcome; a slot returning void
    // would not compile here.
    out.result = static_cast<int>((host->*slot)(std::get<I>(values)...));
    return out;
}

// Calls whatever stands at the index with the member's signature.
template <class R, class... P>
SlotOutcome callAt(IConnectedDeviceSettings* host, long index, int seed, Scratch& scratch, R (IConnectedDeviceSettings::*)(P...)) {
    // The member pointer parameter is there for deduction: it supplies R and P, and is never
    // called. Members passed this way must not be overloaded, or the deduction would be ambiguous.
    return callWith<R, P...>(host, index, seed, scratch, std::index_sequence_for<P...>{});
}

// One row of the table: the slot's index, the facade member expected there, the accessor it must
// run on the base's settings object, and the call itself with its signature hidden behind
// std::function. Rows of different signatures can thus share one array.
struct PlainCase {
    long slot;
    const char* name;
    const char* accessor;
    std::function<SlotOutcome(IConnectedDeviceSettings*, int, Scratch&)> call;
};

// gtest finds this by argument-dependent lookup and prints the slot and its name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const PlainCase& c, std::ostream* out) { *out << c.slot << " " << c.name; }

// N picks the function that is called, while NAME supplies only the signature and the row's label.
// A member that has moved in the interface therefore shows up as the wrong accessor. The lambda
// captures nothing: N and NAME are pasted into it, so a row stays valid on its own.
#define PLAIN(N, NAME, ACCESSOR)                                                                          \
    PlainCase {                                                                                          \
        N, #NAME, ACCESSOR, [](IConnectedDeviceSettings* h, int seed, Scratch& s) {                        \
            return callAt(h, N, seed, s, &IConnectedDeviceSettings::NAME);                                \
        }                                                                                                \
    }

// Every slot that runs its accessor with its own arguments unchanged.
const PlainCase kPlain[] = {
    PLAIN(2, getWearingSensorEnabled, "getWearingSensorEnabledX"),
    PLAIN(3, setWearingSensorEnabled, "setWearingSensorEnabledX"),
    PLAIN(4, getAnswerOnDon, "getAnswerOnDonX"),
    PLAIN(5, setAnswerOnDon, "setAnswerOnDonX"),
    PLAIN(6, getAutoPause, "getAutoPauseX"),
    PLAIN(7, setAutoPause, "setAutoPauseX"),
    PLAIN(8, getLockHookswitch, "getLockHookswitchX"),
    PLAIN(9, setLockHookswitch, "setLockHookswitchX"),
    PLAIN(10, getMuteOffVoicePrompt, "getMuteOffVoicePromptX"),
    PLAIN(11, setMuteOffVoicePrompt, "setMuteOffVoicePromptX"),
    PLAIN(12, getMutePromptInterval, "getMutePromptIntervalX"),
    PLAIN(13, setMutePromptInterval, "setMutePromptIntervalX"),
    PLAIN(14, getCallerNameAnnouncement, "getCallerNameAnnouncementX"),
    PLAIN(15, setCallerNameAnnouncement, "setCallerNameAnnouncementX"),
    PLAIN(16, getA2DPEnabled, "getA2DPEnabledX"),
    PLAIN(17, setA2DPEnabled, "setA2DPEnabledX"),
    PLAIN(18, getPSTNBandwidth, "getPSTNBandwidthX"),
    PLAIN(19, setPSTNBandwidth, "setPSTNBandwidthX"),
    PLAIN(20, getMobileBandwidth, "getMobileBandwidthX"),
    PLAIN(21, setMobileBandwidth, "setMobileBandwidthX"),
    PLAIN(22, getVOIPBandwidth, "getVOIPBandwidthX"),
    PLAIN(23, setVOIPBandwidth, "setVOIPBandwidthX"),
    PLAIN(24, getVOIPRing, "getVOIPRingX"),
    PLAIN(25, setVOIPRing, "setVOIPRingX"),
    PLAIN(26, getVOIPRingVolume, "getVOIPRingVolumeX"),
    PLAIN(27, setVOIPRingVolume, "setVOIPRingVolumeX"),
    PLAIN(28, getMobileRing, "getMobileRingX"),
    PLAIN(29, setMobileRing, "setMobileRingX"),
    PLAIN(30, getMobileRingVolume, "getMobileRingVolumeX"),
    PLAIN(31, setMobileRingVolume, "setMobileRingVolumeX"),
    PLAIN(32, getPSTNRing, "getPSTNRingX"),
    PLAIN(33, setPSTNRing, "setPSTNRingX"),
    PLAIN(34, getPSTNRingVolume, "getPSTNRingVolumeX"),
    PLAIN(35, setPSTNRingVolume, "setPSTNRingVolumeX"),
    PLAIN(36, getActiveCallRing, "getActiveCallRingX"),
    PLAIN(37, setActiveCallRing, "setActiveCallRingX"),
    PLAIN(38, getDialTone, "getDialToneX"),
    PLAIN(39, setDialTone, "setDialToneX"),
    PLAIN(44, getInkmarkSerialNumber, "getInkmarkSerialNumberX"),
    PLAIN(45, getInkmarkBuildCode, "getInkmarkBuildCodeX"),
    PLAIN(48, getLanguage, "getLanguageX"),
    PLAIN(49, setLanguage, "setLanguageX"),
    PLAIN(50, getSupportedLanguages, "getSupportedLanguagesX"),
    PLAIN(51, setAutoMuteCall, "setAutoMuteCallX"),
    PLAIN(52, getAutoMuteCall, "getAutoMuteCallX"),
    PLAIN(55, setOLIEnable, "setOLIEnableX"),
    PLAIN(56, getOLIEnable, "getOLIEnableX"),
    PLAIN(57, getAudioLimit, "getAudioLimitX"),
    PLAIN(58, setAudioLimit, "setAudioLimitX"),
    PLAIN(59, getTWAPeriod, "getTWAPeriodX"),
    PLAIN(60, setTWAPeriod, "setTWAPeriodX"),
    PLAIN(61, getG616Enabled, "getG616EnabledX"),
    PLAIN(62, setG616Enabled, "setG616EnabledX"),
    PLAIN(63, getExtendedRangeModeEnabled, "getExtendedRangeModeEnabledX"),
    PLAIN(64, setExtendedRangeModeEnabled, "setExtendedRangeModeEnabledX"),
    PLAIN(65, restoreDefaultSettings, "restoreDefaultSettingsX"),
    PLAIN(66, getHeadsetState, "getHeadsetStateX"),
    PLAIN(67, clearDeviceList, "clearDeviceListX"),
    PLAIN(68, getBatteryInfo3, "getBatteryInfoX"),
    PLAIN(69, getBatteryInfo4, "getBatteryInfoX"),
    PLAIN(70, getBatteryInfo6, "getBatteryInfoX"),
    PLAIN(71, getBatteryLevel, "getBatteryLevelX"),
    PLAIN(72, getHeadsetCallStatus, "getHeadsetCallStatusX"),
    PLAIN(77, getTWAReportingPeriod, "getAALTWAReportingTimePeriodX"),
    PLAIN(78, setTWAReportingPeriod, "setAALTWAReportingTimePeriodX"),
    PLAIN(79, getTalkweavePeriod, "getTalkweaveReportingTimePeriodX"),
    PLAIN(80, setTalkweavePeriod, "setTalkweaveReportingTimePeriodX"),
    PLAIN(81, getVoicePrompt, "getVoicePromptX"),
    PLAIN(82, setVoicePrompt, "setVoicePromptX"),
    PLAIN(83, getSCOTone, "getSCOToneX"),
    PLAIN(84, setSCOTone, "setSCOToneX"),
    PLAIN(85, getAutoTransfer, "getAutoTransferX"),
    PLAIN(86, setAutoTransfer, "setAutoTransferX"),
    PLAIN(87, getMuteTone, "getMuteToneX"),
    PLAIN(88, setMuteTone, "setMuteToneX"),
    PLAIN(89, getActiveCallAudioOnDoff, "getActiveCallAudioOnDoffX"),
    PLAIN(90, setActiveCallAudioOnDoff, "setActiveCallAudioOnDoffX"),
    PLAIN(91, getVolumeTone, "getVolumeToneX"),
    PLAIN(92, setVolumeTone, "setVolumeToneX"),
    PLAIN(93, getSidetoneVolume, "getSidetoneVolumeX"),
    PLAIN(94, setSidetoneVolume, "setSidetoneVolumeX"),
    PLAIN(95, getPartitionInfo, "getPartitionInfoX"),
    PLAIN(96, removePartition, "removePartitionX"),
    PLAIN(97, setTargetPartition, "setTargetPartitionX"),
    PLAIN(98, mountPartition, "mountPartitionX"),
    PLAIN(99, ResetFileSystem, "ResetFileSystemX"),
    PLAIN(100, OpenFileForWrite, "OpenFileForWriteX"),
    PLAIN(101, OpenQuibFileForWrite, "OpenQuibFileForWriteX"),
    PLAIN(102, OpenQuibFileForRead, "OpenQuibFileForReadX"),
    PLAIN(103, WriteNextBlock, "WriteNextBlockX"),
    PLAIN(104, WriteNextQuibBlock, "WriteNextQuibBlockX"),
    PLAIN(105, WriteNextBlockNoAck, "WriteNextBlockNoAckX"),
    PLAIN(106, queryFileValue, "queryFileValueX"),
    PLAIN(107, CloseFile, "CloseFileX"),
    PLAIN(108, CloseFileWithCRC, "CloseFileWithCRCX"),
    PLAIN(109, CloseQuibFile, "CloseQuibFileX"),
    PLAIN(110, getDevicePowerState, "getDevicePowerStateX"),
    PLAIN(111, setDevicePowerState, "setDevicePowerStateX"),
    PLAIN(112, getStackVersion, "getStackVersionX"),
    PLAIN(113, setSingleRemoteLock, "setSingleRemoteLockX"),
    PLAIN(114, getOTADFUReady, "getOTADFUReadyX"),
    PLAIN(119, setVibrateOnRing, "setVibrateOnRingX"),
    PLAIN(120, getVibrateOnRing, "getVibrateOnRingX"),
    PLAIN(121, setVibrateOnCharge, "setVibrateOnChargeX"),
    PLAIN(122, getVibrateOnCharge, "getVibrateOnChargeX"),
    PLAIN(123, setANCTimeout, "setANCTimeoutX"),
    PLAIN(124, getANCTimeout, "getANCTimeoutX"),
    PLAIN(125, getAnswerIgnoreVoiceCommand, "getAnswerIgnoreVoiceCommandX"),
    PLAIN(126, setAnswerIgnoreVoiceCommand, "setAnswerIgnoreVoiceCommandX"),
    PLAIN(127, getCallOnHold, "getCallOnHoldX"),
    PLAIN(128, setCallOnHold, "setCallOnHoldX"),
    PLAIN(129, getAudioPersistenceMode, "getAudioPersistenceModeX"),
    PLAIN(130, setAudioPersistenceMode, "setAudioPersistenceModeX"),
    PLAIN(131, getNotificationTonesMode, "getNotificationTonesModeX"),
    PLAIN(132, setNotificationTonesMode, "setNotificationTonesModeX"),
    PLAIN(133, getQuickraiseEnabled, "getQuickraiseEnabledX"),
    PLAIN(134, setQuickraiseEnabled, "setQuickraiseEnabledX"),
    PLAIN(135, setSetID, "setSetIDX"),
    PLAIN(136, getSetID, "getSetIDX"),
    PLAIN(137, setSetIDWriteMode, "setSetIDWriteModeX"),
    PLAIN(138, getSetIDWriteMode, "getSetIDWriteModeX"),
    PLAIN(139, getConnectivityPromptMode, "getConnectivityPromptModeX"),
    PLAIN(140, setConnectivityPromptMode, "setConnectivityPromptModeX"),
    PLAIN(141, getCallAnnouncementPromptMode, "getCallAnnouncementPromptModeX"),
    PLAIN(142, setCallAnnouncementPromptMode, "setCallAnnouncementPromptModeX"),
    PLAIN(143, getVolumeChangePromptMode, "getVolumeChangePromptModeX"),
    PLAIN(144, setVolumeChangePromptMode, "setVolumeChangePromptModeX"),
    PLAIN(145, getPowerChangePromptMode, "getPowerChangePromptModeX"),
    PLAIN(146, setPowerChangePromptMode, "setPowerChangePromptModeX"),
    PLAIN(147, getCallOnHoldPromptMode, "getCallOnHoldPromptModeX"),
    PLAIN(148, setCallOnHoldPromptMode, "setCallOnHoldPromptModeX"),
    PLAIN(149, getIndependentVolumeControlEnabled, "getIndependentVolumeControlEnabledX"),
    PLAIN(150, setIndependentVolumeControlEnabled, "setIndependentVolumeControlEnabledX"),
    PLAIN(151, getBatteryInfoPrompt, "getBatteryInfoPromptX"),
    PLAIN(152, setBatteryInfoPrompt, "setBatteryInfoPromptX"),
    PLAIN(153, getBTConnectionIndicationPrompt, "getBTConnectionIndicationPromptX"),
    PLAIN(154, setBTConnectionIndicationPrompt, "setBTConnectionIndicationPromptX"),
    PLAIN(155, getSmartButtonBehavior, "getSmartButtonBehaviorX"),
    PLAIN(156, setSmartButtonBehavior, "setSmartButtonBehaviorX"),
    PLAIN(157, getDaisyChainAudio, "getDaisyChainAudioX"),
    PLAIN(158, setDaisyChainAudio, "setDaisyChainAudioX"),
    PLAIN(159, getMuteToneBehavior, "getMuteToneBehaviorX"),
    PLAIN(160, setMuteToneBehavior, "setMuteToneBehaviorX"),
    PLAIN(161, getMuteToneNewOnOff, "getMuteToneNewOnOffX"),
    PLAIN(162, setMuteToneNewOnOff, "setMuteToneNewOnOffX"),
    PLAIN(163, getSpkphMuteReminderMode, "getSpkphMuteReminderModeX"),
    PLAIN(164, setSpkphMuteReminderMode, "setSpkphMuteReminderModeX"),
    PLAIN(165, getSpeakerTracking, "getSpeakerTrackingX"),
    PLAIN(166, setSpeakerTracking, "setSpeakerTrackingX"),
    PLAIN(167, getSpeakerTrackingMode, "getSpeakerTrackingModeX"),
    PLAIN(168, setSpeakerTrackingMode, "setSpeakerTrackingModeX"),
    PLAIN(169, getBTPermission, "getBTPermissionX"),
    PLAIN(170, setBTPermission, "setBTPermissionX"),
    PLAIN(171, getBTPermissionMode, "getBTPermissionModeX"),
    PLAIN(172, setBTPermissionMode, "setBTPermissionModeX"),
    PLAIN(173, getBTSecureConnection, "getBTSecureConnectionX"),
    PLAIN(174, setBTSecureConnection, "setBTSecureConnectionX"),
    PLAIN(175, getClearTrustedDeviceList, "getClearTrustedDeviceListX"),
    PLAIN(176, setClearTrustedDeviceList, "setClearTrustedDeviceListX"),
    PLAIN(177, getEqualizer, "getEqualizerX"),
    PLAIN(178, setEqualizer, "setEqualizerX"),
    PLAIN(179, getTxAudioLevelMeter, "getTxAudioLevelMeterX"),
    PLAIN(180, setTxAudioLevelMeter, "setTxAudioLevelMeterX"),
    PLAIN(181, getReconnectDistance, "getReconnectDistanceX"),
    PLAIN(182, setReconnectDistance, "setReconnectDistanceX"),
    PLAIN(183, getRingtoneModeVoip, "getRingtoneModeVoipX"),
    PLAIN(184, setRingtoneModeVoip, "setRingtoneModeVoipX"),
    PLAIN(185, getRingtoneModeMobile, "getRingtoneModeMobileX"),
    PLAIN(186, setRingtoneModeMobile, "setRingtoneModeMobileX"),
    PLAIN(187, getStandbyDisconnectBluetooth, "getStandbyDisconnectBluetoothX"),
    PLAIN(188, setStandbyDisconnectBluetooth, "setStandbyDisconnectBluetoothX"),
    PLAIN(189, getAutoReconnectDaisyChain, "getAutoReconnectDaisyChainX"),
    PLAIN(190, setAutoReconnectDaisyChain, "setAutoReconnectDaisyChainX"),
    PLAIN(191, getAllCallAnnouncement, "getAllCallAnnouncementX"),
    PLAIN(192, setAllCallAnnouncement, "setAllCallAnnouncementX"),
    PLAIN(194, setHeadsetProductId, "setHeadsetProductIdX"),
    PLAIN(195, getHeadsetProductId, "getHeadsetProductIdX"),
    PLAIN(196, setHeadsetMorelSerialNumber, "setHeadsetMorelSerialNumberX"),
    PLAIN(197, getHeadsetMorelSerialNumber, "getHeadsetMorelSerialNumberX"),
    PLAIN(198, setHeadsetInkmarkSerialNumber, "setHeadsetInkmarkSerialNumberX"),
    PLAIN(199, getHeadsetInkmarkSerialNumber, "getHeadsetInkmarkSerialNumberX"),
    PLAIN(200, setHeadsetInkmarkBuildCode, "setHeadsetInkmarkBuildCodeX"),
    PLAIN(201, getHeadsetInkmarkBuildCode, "getHeadsetInkmarkBuildCodeX"),
    PLAIN(202, setFixedPartLinkQualityEnable, "setFixedPartLinkQualityEnableX"),
    PLAIN(203, getFixedPartLinkQualityEnable, "getFixedPartLinkQualityEnableX"),
    PLAIN(204, setPortablePartLinkQualityEnable, "setPortablePartLinkQualityEnableX"),
    PLAIN(205, getPortablePartLinkQualityEnable, "getPortablePartLinkQualityEnableX"),
    PLAIN(206, setFixedPartLinkQualityPeriod, "setFixedPartLinkQualityPeriodX"),
    PLAIN(207, getFixedPartLinkQualityPeriod, "getFixedPartLinkQualityPeriodX"),
    PLAIN(208, setPortablePartLinkQualityPeriod, "setPortablePartLinkQualityPeriodX"),
    PLAIN(209, getPortablePartLinkQualityPeriod, "getPortablePartLinkQualityPeriodX"),
    PLAIN(210, setBootloaderVersion, "setBootloaderVersionX"),
    PLAIN(211, getBootloaderVersion, "getBootloaderVersionX"),
    PLAIN(212, getLanguageVersion, "getLanguageVersionX"),
    PLAIN(213, getComponentVersion, "getComponentVersionX"),
};

struct ConnectedFacadePlain : FacadeFixture, ::testing::WithParamInterface<PlainCase> {};

// Each status of the accessor comes back unchanged; the arguments arrive as
// given, in order, and the target names the connected device.
TEST_P(ConnectedFacadePlain, RunTheirAccessorWithTheirArgumentsForThisDevice) {
    const PlainCase& c = GetParam();
    // Indexed by seed, so its length and the loop's bound must stay equal. Besides success it has
    // two failure codes, so a slot that answers 0 whatever happens, or turns failures into one
    // code, fails in a later round.
    const int statuses[] = {0, 2, 5};
    for (int seed = 0; seed < 3; ++seed) {
        // Emptied for each round, so the size check below means one accessor call for this seed
        // and calls[0] is from this round.
        standIn.calls.clear();
        standIn.result = statuses[seed];
        // Built anew in each round, so bytes written through a pointer argument in one round do
        // not reach the next. It has to live until the arguments have been compared.
        Scratch scratch;
        SlotOutcome out = c.call(host, seed, scratch);
        EXPECT_EQ(out.result, statuses[seed]);
        ASSERT_EQ(standIn.calls.size(), 1u);
        EXPECT_EQ(standIn.calls[0].name, c.accessor);
        // Compares number, order and value. Battery slots 68, 69 and 70 share one accessor name,
        // so it is the arguments that tell their calls apart.
        EXPECT_EQ(standIn.calls[0].args, out.given);
        // The route is not among the slot's arguments: the facade adds it, and without this check
        // a call aimed at the base itself would pass.
        EXPECT_EQ(standIn.calls[0].address, kRoute);
    }
    // The calls leave no use behind. A count still held would keep the device alive after its
    // removal.
    EXPECT_FALSE(facade->isInUse());
}

// A removed device answers 1 from every slot, without reaching the base.
TEST_P(ConnectedFacadePlain, RemovedDeviceAnswersOneWithoutAnyAccessor) {
    const PlainCase& c = GetParam();
    // Only the connection is ended here; the facade itself can still be called through host, as by
    // a host that kept its pointer.
    remove();
    // After the removal, so that lines the removal may log are not taken for the slot's.
    log.clear();
    Scratch scratch;
    EXPECT_EQ(c.call(host, 0, scratch).result, 1);
    EXPECT_TRUE(standIn.calls.empty());
    // Only the wearing-sensor getter goes on to the host command, which says why.
    const bool variant = c.slot == 2;
    // Compared with variant instead of expected to be true, so one check covers both sides: slot 2
    // has to log the two lines in this order, and for the other slots the pair must be absent.
    EXPECT_EQ(log.containsInOrder({{2, " Invalid Device", "ZTConnectedDeviceAddress::getHostCommand", "<>"},
                                   {2, " Invalid BaseHostCommand2", "ZTConnectedDeviceAddress::getHostCommand", "<>"}}),
              variant)
        << log.dump();
}

TEST_P(ConnectedFacadePlain, MissingHostCommandAnswersOne) {
    const PlainCase& c = GetParam();
    // Here the device stays connected and just its host command is gone. The facade has to look
    // the command up at the time of the call for this to have an effect.
    device.hostCommand = nullptr;
    log.clear();
    Scratch scratch;
    EXPECT_EQ(c.call(host, 0, scratch).result, 1);
    EXPECT_TRUE(standIn.calls.empty());
    // Unlike after a removal, this line is expected from all the slots of the table, the
    // wearing-sensor getter included: with the device still connected, each goes as far as asking
    // its address for the host command.
    EXPECT_TRUE(log.containsInOrder({{2, " Invalid BaseHostCommand2", "ZTConnectedDeviceAddress::getHostCommand", "<>"}}));
}

// Names such as slot2_getWearingSensorEnabled keep to the letters, digits and underscores gtest
// allows, and the number keeps them apart. A slot added to the facade is tested only once it has a
// row in kPlain.
INSTANTIATE_TEST_SUITE_P(ConnectedFacadePlainTable, ConnectedFacadePlain, ::testing::ValuesIn(kPlain),
                         [](const auto& info) { return "slot" + std::to_string(info.param.slot) + "_" + info.param.name; });

}  // namespace

}  // namespace connected_facade_plain_test
