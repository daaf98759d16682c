// A stand-in for the base's device-settings object behind a connected
// device's settings facade: every accessor the facade's slots may run records
// its name, its arguments (pointers as passed, with the value they point to;
// values as received) and the target's address, and answers a set status.
// The facade reaches it through a real host command on a test device.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "connected/connected_device_settings_table.h"
#include "frame/exports.h"
#include "hostcommand_interfaces.h"
#include "sim/host/recording_log.h"
#include "sim/host/test_device.h"
#include "support/wait.h"
#include "support/slot_check.h"
#include "zt/wire/address.h"

namespace connectedtest {

// Equality compares the pointer as well as the value, so a test can tell whether the facade passed
// the caller's own pointer on or one to a copy.
struct Arg {
    const void* pointer = nullptr;
    long long value = 0;  // a value, or what the pointer points to when it is a number
    bool operator==(const Arg&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Arg& a) {
    return out << "{" << a.pointer << ", " << a.value << "}";
}

// The record's bytes but the alignment byte 9, as hex.
inline std::string recordBytes(const SignalStrengthConfiguration& c) {
    unsigned char raw[sizeof c];
    std::memcpy(raw, &c, sizeof c);
    std::string out;
    // Room for two hex digits, the space and the terminator.
    char b[4];
    for (size_t i = 0; i < sizeof c; ++i) {
        // An alignment byte has no defined content, so two equal records could differ in it and a
        // comparison of the strings would fail by chance.
        if (i == 9) continue;
        std::snprintf(b, sizeof b, "%02X ", raw[i]);
        out += b;
    }
    out.pop_back();
    return out;
}

// Sorts an argument by its type at compile time. A pointer to a number keeps the address and the
// number found there, or 0 when null; of an array that is the first element only. Other pointers
// keep just the address. An enum is not arithmetic, so it falls into the last branch and shows up
// as -1.
template <class T>
Arg toArg(const T& v) {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_pointer_v<U>) {
        using P = std::remove_cv_t<std::remove_pointer_t<U>>;
        // A bool output may hold any byte before the call: its byte is read, not the bool.
        if constexpr (std::is_same_v<P, bool>)
            return {v, v ? static_cast<long long>(*reinterpret_cast<const unsigned char*>(v)) : 0};
        else if constexpr (std::is_arithmetic_v<P>)
            return {v, v ? static_cast<long long>(*v) : 0};
        else return {v, 0};
    } else if constexpr (std::is_arithmetic_v<U>) {
        // A plain value has a null pointer, so it compares by number alone; a floating-point value
        // loses its fraction here.
        return {nullptr, static_cast<long long>(v)};
    } else {
        return {&v, -1};  // a record: the tests look at its own copy
    }
}

// record fills this by position, so a new or moved field has to be matched in the initialiser
// there.
struct Call {
    std::string name;
    std::vector<Arg> args;
    ZTBytes address;  // the target's; empty for an empty target
    DeviceMetadata metadata;  // the target's
    SignalStrengthConfiguration record{};
    std::vector<uint16_t> list;  // what setFeatureLockX was given
};

// Every accessor funnels into record, which notes the call and gives back the set status; the few
// written out by hand add outputs or a list to that. Only calls is guarded by the mutex. The
// settings beside it are plain members, to be set before a worker job can read them.
class FakeBaseSettings {
public:
    // The answer of each accessor but getFeatureLockMaskX, which has maskResult instead.
    int result = 0;
    int muteAlert[2] = {0, 0};          // what getMuteAlertX writes
    std::vector<uint16_t> mask;         // what getFeatureLockMaskX lists
    // When not 0 it is returned before the buffer or the count is touched.
    int maskResult = 0;
    std::vector<Call> calls;  // read it while no worker job may run, else through callsNow
    // Not 0: every accessor throws, the plug-in's exception with this code
    // for a positive one, a standard exception for -1.
    int throwCode = 0;
    // Runs inside every accessor before it records (a worker job's stall).
    std::function<void(const char* name)> during;

    // The order matters to the tests: first the hook, then a wanted exception, and only then the
    // entry in calls. A call that throws therefore leaves no trace in the list, and one stalled in
    // the hook is not visible yet.
    template <class... A>
    int record(const char* name, A&&... a) {
        // Runs before the lock is taken, so a hook may block for long or use callsNow without
        // holding up other threads.
        if (during) during(name);
        if (throwCode > 0) throw DevMgrExc("stand-in", throwCode);
        if (throwCode < 0) throw std::runtime_error("stand-in");
        Call call{name, {}, {}, {}, {}, {}};
        (add(call, a), ...);
        // Held only for the push; the arguments have been read by then, on the calling thread.
        std::lock_guard<std::mutex> lock(mutex_);
        calls.push_back(std::move(call));
        return result;
    }
    // Hands out a copy, since a reference would be read outside the lock while a worker job may
    // still append.
    std::vector<Call> callsNow() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return calls;
    }
    // Returns true as soon as n or more calls are recorded and false when the wait runs out. It
    // counts from the start of the list, so earlier calls are included.
    bool waitCalls(size_t n) {
        return sim::eventually([&] { return callsNow().size() >= n; });
    }

    // Records before it writes, so the noted values are what the caller had in the two outputs
    // beforehand. With a status other than 0 the outputs stay as they were.
    int getMuteAlertX(int* alert, int* kind, ZTTarget target) {
        int status = record("getMuteAlertX", alert, kind, target);
        if (status == 0) {
            *alert = muteAlert[0];
            *kind = muteAlert[1];
        }
        return status;
    }
    // On entry count is the room in the buffer, on success the number of entries written. With
    // three entries in mask and a count of 2 it answers 2 and changes neither. The call is
    // recorded in each case, with the count as it came in.
    int getFeatureLockMaskX(uint16_t* buffer, uint32_t* count, ZTTarget target) {
        record("getFeatureLockMaskX", buffer, count, target);
        if (maskResult != 0) return maskResult;
        if (mask.size() > *count) return 2;
        std::copy(mask.begin(), mask.end(), buffer);
        *count = static_cast<uint32_t>(mask.size());
        return 0;
    }
    int setFeatureLockX(const uint16_t* list, uint32_t count, ZTTarget target) {
        // The list pointer is not among the arguments, so count is args[0]. The elements are
        // copied into the call afterwards, because the caller's array may be gone when a test
        // looks.
        int status = record("setFeatureLockX", count, target);
        std::lock_guard<std::mutex> lock(mutex_);
        calls.back().list.assign(list, list + count);
        return status;
    }
    // Records only: buffer and count keep their content even when the answer is 0.
    int getFeatureLockX(uint16_t* buffer, uint32_t* count, ZTTarget target) {
        return record("getFeatureLockX", buffer, count, target);
    }

// Makes an accessor that takes arguments of whatever types the facade passes and records its own
// name through the stringizing operator. The arguments go on as lvalues, so toArg sees the objects
// themselves and nothing is moved from.
#define STAND_IN(name) \
    template <class... A> \
    int name(A&&... a) { return record(#name, a...); }
#define X(name) STAND_IN(name)
// Takes the macro to apply as its parameter and stays defined after this header, while X and
// STAND_IN are undefined, so a test can walk the same names with a macro of its own. The four
// accessors written out above are absent from it. A name added here needs no other code to be
// recorded.
#define STAND_IN_ACCESSORS(X) \
    X(CloseFileWithCRCX) X(CloseFileX) X(CloseQuibFileX) X(OpenFileForWriteX) X(OpenQuibFileForReadX) \
    X(OpenQuibFileForWriteX) X(ResetFileSystemX) X(WriteNextBlockNoAckX) X(WriteNextBlockX) \
    X(WriteNextQuibBlockX) X(clearDeviceListX) X(getA2DPEnabledX) X(getAALAcousticIncidentReportingEnableX) \
    X(getAALAcousticIncidentReportingThresholdsX) X(getAALTWAReportingEnableX) \
    X(getAALTWAReportingTimePeriodX) X(getANCTimeoutX) X(getActiveCallAudioOnDoffX) X(getActiveCallRingX) \
    X(getAllCallAnnouncementX) X(getAnswerIgnoreVoiceCommandX) X(getAnswerOnDonX) X(getAudioLimitX) \
    X(getAudioPersistenceModeX) X(getAutoMuteCallX) X(getAutoPauseX) X(getAutoReconnectDaisyChainX) \
    X(getAutoTransferX) X(getBTConnectionIndicationPromptX) X(getBTPermissionModeX) X(getBTPermissionX) \
    X(getBTSecureConnectionX) X(getBatteryInfoPromptX) X(getBatteryInfoX) X(getBatteryLevelX) \
    X(getBootloaderVersionX) X(getCallAnnouncementPromptModeX) X(getCallOnHoldPromptModeX) X(getCallOnHoldX) \
    X(getCallerNameAnnouncementX) X(getClearTrustedDeviceListX) X(getComponentVersionX) \
    X(getConnectivityPromptModeX) X(getCurrentSignalStrengthEventsX) X(getDaisyChainAudioX) \
    X(getDevicePowerStateX) X(getDialToneX) X(getEqualizerX) X(getExtendedRangeModeEnabledX) \
    X(getFixedPartLinkQualityEnableX) X(getFixedPartLinkQualityPeriodX) X(getG616EnabledX) \
    X(getHeadsetCallStatusX) X(getHeadsetInkmarkBuildCodeX) X(getHeadsetInkmarkSerialNumberX) \
    X(getHeadsetMorelSerialNumberX) X(getHeadsetProductIdX) X(getHeadsetStateX) \
    X(getIndependentVolumeControlEnabledX) X(getInkmarkBuildCodeX) X(getInkmarkSerialNumberX) \
    X(getLanguageVersionX) X(getLanguageX) X(getLockHookswitchX) X(getMobileBandwidthX) \
    X(getMobileRingVolumeX) X(getMobileRingX) X(getMuteOffVoicePromptX) X(getMutePromptIntervalX) \
    X(getMuteToneBehaviorX) X(getMuteToneNewOnOffX) X(getMuteToneX) X(getNotificationTonesModeX) \
    X(getOLIEnableX) X(getOTADFUReadyX) X(getPSTNBandwidthX) X(getPSTNRingVolumeX) X(getPSTNRingX) \
    X(getPartitionInfoX) X(getPortablePartLinkQualityEnableX) X(getPortablePartLinkQualityPeriodX) \
    X(getPowerChangePromptModeX) X(getQuickraiseEnabledX) X(getReconnectDistanceX) X(getRingtoneModeMobileX) \
    X(getRingtoneModeVoipX) X(getSCOToneX) X(getSetIDWriteModeX) X(getSetIDX) X(getSidetoneVolumeX) \
    X(getSmartButtonBehaviorX) X(getSpeakerTrackingModeX) X(getSpeakerTrackingX) X(getSpkphMuteReminderModeX) \
    X(getStackVersionX) X(getStandbyDisconnectBluetoothX) X(getSupportedLanguagesX) X(getTWAPeriodX) \
    X(getTalkweaveReportingEnableX) X(getTalkweaveReportingTimePeriodX) X(getTxAudioLevelMeterX) \
    X(getVOIPBandwidthX) X(getVOIPRingVolumeX) X(getVOIPRingX) X(getVibrateOnChargeX) X(getVibrateOnRingX) \
    X(getVoicePromptX) X(getVolumeChangePromptModeX) X(getVolumeToneX) X(getWearingSensorEnabledX) \
    X(mountPartitionX) X(queryFileValueX) X(removePartitionX) X(restoreDefaultSettingsX) X(setA2DPEnabledX) \
    X(setAALAcousticIncidentReportingEnableX) X(setAALAcousticIncidentReportingThresholdsX) \
    X(setAALTWAReportingEnableX) X(setAALTWAReportingTimePeriodX) X(setANCTimeoutX) \
    X(setActiveCallAudioOnDoffX) X(setActiveCallRingX) X(setAllCallAnnouncementX) \
    X(setAnswerIgnoreVoiceCommandX) X(setAnswerOnDonX) X(setAudioLimitX) X(setAudioPersistenceModeX) \
    X(setAutoMuteCallX) X(setAutoPauseX) X(setAutoReconnectDaisyChainX) X(setAutoTransferX) \
    X(setBTConnectionIndicationPromptX) X(setBTPermissionModeX) X(setBTPermissionX) X(setBTSecureConnectionX) \
    X(setBatteryInfoPromptX) X(setBootloaderVersionX) X(setCallAnnouncementPromptModeX) \
    X(setCallOnHoldPromptModeX) X(setCallOnHoldX) X(setCallerNameAnnouncementX) X(setClearTrustedDeviceListX) \
    X(setConnectivityPromptModeX) X(setDaisyChainAudioX) X(setDevicePowerStateX) X(setDialToneX) \
    X(setEqualizerX) X(setExtendedRangeModeEnabledX) X(setFixedPartLinkQualityEnableX) \
    X(setFixedPartLinkQualityPeriodX) X(setG616EnabledX) X(setHeadsetInkmarkBuildCodeX) \
    X(setHeadsetInkmarkSerialNumberX) X(setHeadsetMorelSerialNumberX) X(setHeadsetProductIdX) \
    X(setIndependentVolumeControlEnabledX) X(setLanguageX) X(setLockHookswitchX) X(setMobileBandwidthX) \
    X(setMobileRingVolumeX) X(setMobileRingX) X(setMuteAlertX) X(setMuteOffVoicePromptX) \
    X(setMutePromptIntervalX) X(setMuteToneBehaviorX) X(setMuteToneNewOnOffX) X(setMuteToneX) \
    X(setNotificationTonesModeX) X(setOLIEnableX) X(setPSTNBandwidthX) X(setPSTNRingVolumeX) X(setPSTNRingX) \
    X(setPortablePartLinkQualityEnableX) X(setPortablePartLinkQualityPeriodX) X(setPowerChangePromptModeX) \
    X(setQuickraiseEnabledX) X(setReconnectDistanceX) X(setRingtoneModeMobileX) X(setRingtoneModeVoipX) \
    X(setSCOToneX) X(setSetIDWriteModeX) X(setSetIDX) X(setSidetoneVolumeX) X(setSignalStrengthEventsX) \
    X(setSingleRemoteLockX) X(setSmartButtonBehaviorX) X(setSpeakerTrackingModeX) X(setSpeakerTrackingX) \
    X(setSpkphMuteReminderModeX) X(setStandbyDisconnectBluetoothX) X(setTWAPeriodX) \
    X(setTalkweaveReportingEnableX) X(setTalkweaveReportingTimePeriodX) X(setTargetPartitionX) \
    X(setTxAudioLevelMeterX) X(setVOIPBandwidthX) X(setVOIPRingVolumeX) X(setVOIPRingX) X(setVibrateOnChargeX) \
    X(setVibrateOnRingX) X(setVoicePromptX) X(setVolumeChangePromptModeX) X(setVolumeToneX) \
    X(setWearingSensorEnabledX)
    STAND_IN_ACCESSORS(X)
#undef X
#undef STAND_IN

private:
    // Sorts one argument into the call. The target goes to its own fields and leaves no entry in
    // args, so the positions in args count the other arguments only.
    template <class T>
    static void add(Call& call, const T& v) {
        using U = std::remove_cvref_t<T>;
        if constexpr (std::is_same_v<U, ZTTarget>) {
            // Copied while the call runs, as the address objects may be changed or gone by the
            // time a test reads them. A null target, metadata or address leaves its field empty.
            if (v && v->metadata) call.metadata = *v->metadata;
            if (v && v->address) call.address = v->address->getBytes();
        } else if constexpr (std::is_same_v<U, SignalStrengthConfiguration>) {
            call.record = v;
            // Holds the record's place, so that the arguments behind it keep their positions; the
            // content is compared through the copy.
            call.args.push_back({nullptr, -1});
        } else {
            call.args.push_back(toArg(v));
        }
    }

    // Mutable because callsNow is const and still has to lock.
    mutable std::mutex mutex_;
};

// Where the facade under test finds the stand-in.
inline FakeBaseSettings*& currentFakeBaseSettings() {
    // A static in an inline function is one object for the whole program, so each test source that
    // includes this header sees the same pointer.
    static FakeBaseSettings* standIn = nullptr;
    return standIn;
}
// The resolver handed to the facade. It ignores the host command and gives null while no fixture
// is alive.
inline FakeBaseSettings* resolveFakeBaseSettings(BaseHostCommand2&) { return currentFakeBaseSettings(); }

using Facade = ConnectedSettingsTable<FakeBaseSettings>;

inline ZTAddressPtr route(ZTBytes bytes) { return std::make_shared<ZTType1Address>(bytes); }

// A facade on a test device whose host command is the plug-in's own, and the
// stand-in behind it. The device's route is 21 00 00 00.
struct FacadeFixture : ::testing::Test {
    FacadeFixture() {
        command = GetHostCommand(&device);
        // The factory returns the disposable interface; the cast crosses to the other interface of
        // the same object.
        device.hostCommand = dynamic_cast<IHostCommand*>(command);
        currentFakeBaseSettings() = &standIn;
        address = std::make_shared<ZTConnectedDeviceAddress>(nullptr, &device, route({0x21, 0, 0, 0}), nullptr, 0);
        facade = std::make_unique<Facade>(address, &resolveFakeBaseSettings);
        host = facade.get();
    }
    // The reverse order: the facade goes while its host command still lives, and the device drops
    // its pointer before the command is released.
    ~FacadeFixture() override {
        facade.reset();
        currentFakeBaseSettings() = nullptr;
        device.hostCommand = nullptr;
        if (command) command->Release();
    }
    // The removal's step: the addresses forget their host devices.
    void remove() {
        facade->markRemoved([&] { address->forgetHostDevices(); });
    }

    sim::RecordingLog log;  // outlives the host command's worker thread
    sim::TestDevice device;
    IHostCommandDisposable* command = nullptr;
    FakeBaseSettings standIn;
    // Shared with the facade, so remove can make the very address that the facade holds forget its
    // devices.
    std::shared_ptr<ZTConnectedDeviceAddress> address;
    std::unique_ptr<Facade> facade;
    // The same facade through the interface a host sees; it owns nothing and is invalid once
    // facade is reset.
    IConnectedDeviceSettings* host = nullptr;
};

// The bytes the fixture gives its device, for comparison with Call::address; the constructor
// spells them out itself, so change both together.
inline const ZTBytes kRoute{0x21, 0, 0, 0};

}  // namespace connectedtest
