// Every slot of the device-settings object's nine tables, called by index
// against a simulated base that lists every setting and command the plug-in
// knows and answers each one: a slot that answers "not supported" (5) must be
// one whose operation answers 5 by its own rule, not one whose code is missing.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <type_traits>

#include "support/slot_check.h"
#include "zt/session/device_settings.h"
#include "zt/wire/message_definitions.h"
#include "support/zt_session_fixture.h"

namespace zt_catalogue_slots_test {

using namespace zttest;

namespace {

// What a slot is handed: zeroed buffers behind pointers, default objects
// behind references and by value, the base for every target.
template <class T>
struct Arg {
    // The braces value-initialise the argument, so numbers arrive as 0, flags as false and class
    // types in their default state. A by-value setter such as setMuteTone(int tone) is therefore
    // called with 0. A parameter type used by value in a row must be default constructible, unless
    // it has its own specialisation as ZTPacket does.
    T value{};
    // Hands out a copy, which matches a by-value parameter; whatever the slot does to it stays out
    // of the holder.
    T get() { return value; }
};
// Partial specialisation for pointer parameters, both outputs such as int* mode and inputs such as
// const uint8_t* bytes. A slot is never given a null pointer from here, so one that rejects null
// still gets past that check and on to the rest of its work. Two pointer parameters of one call
// have two separate buffers, so the outputs of getBatteryInfo4 do not overwrite one another.
template <class T>
struct Arg<T*> {
    // The size is a limit on what a slot may write through one pointer: 8192 bytes, whatever T is.
    // The count that goes with a buffer is a separate argument and is also zero: getProductName
    // gets capacity 0, and a uint32_t* count parameter points at a 0. The alignment of 16 lets the
    // bytes stand in for integers and plain records as well as characters. A row whose slot writes
    // more than this needs a larger buffer.
    alignas(16) std::array<unsigned char, 8192> bytes{};
    // The cast takes two steps because static_cast cannot go straight from unsigned char* to an
    // unrelated pointer type, while it can go through void*. It also covers T being const, as in
    // const void* bytes, since adding const is allowed.
    T* get() { return static_cast<T*>(static_cast<void*>(bytes.data())); }
};
// Partial specialisation for lvalue references, used both for outputs such as
// std::vector<uint8_t>& and for inputs such as const uint16_t& partition. Containers arrive empty
// and numbers arrive as 0.
template <class T>
struct Arg<T&> {
    // T keeps its const when the parameter is a const reference: for const uint32_t& count, T is
    // const uint32_t. Removing it here stores a plain uint32_t, and get() adds the const back
    // through its return type.
    std::remove_const_t<T> value{};
    // The reference points into the holder, so it is good for as long as the argument tuple lives,
    // which is until SlotCaller::call returns.
    T& get() { return value; }
};
// A packet is a get-setting request of a setting the base answers.
template <>
struct Arg<ZTPacket> {
    // A default-made packet would name no setting, so this holder builds a real request instead.
    // The handler in EveryCatalogueSlotReachesBuiltCode replies to get-setting packets that carry
    // an identifier, and 0x0F28 is the identifier here. If that handler is narrowed, this setting
    // must stay among those it answers.
    ZTPacket value = getSetting(0x0F28);
    // Returns a copy, for IZTRequest::Request, which takes its packet by value.
    ZTPacket get() { return value; }
};
// The full specialisation is needed besides the one for ZTPacket: without it ZTPacket& would match
// the general T& case and be given a default-made packet. The rows that use it are
// FileTransferResponse, FileTransferNoResponse, TuningRequest and IZTResponse::Response.
template <>
struct Arg<ZTPacket&> {
    // The packet is built anew with the holder, so a slot that changes it through the reference
    // cannot alter what a later slot receives.
    ZTPacket value = getSetting(0x0F28);
    // Hands out the stored packet itself, since the parameter is a non-const reference and could
    // not bind to a temporary.
    ZTPacket& get() { return value; }
};

using Caller = std::optional<int> (*)(ZTDeviceSettings&, long);

// Declared but not defined, so a row whose signature is not a function type fails to compile
// rather than picking up some default. The specialisation that follows is the one that does the
// work.
template <class I, class Signature>
struct SlotCaller;
// Splits a function type into its return type R and parameter types A, so int(int line, bool*
// active) gives R = int and A = int, bool*. Parameter names in a row are ignored by the language
// and serve the reader. Rows with the same interface and the same types share one instantiation:
// the IZTSettings rows written int(bool enabled) have the same call function, which is why the
// slot number has to be passed in at run time.
template <class I, class R, class... A>
struct SlotCaller<I, R(A...)> {
    // The slot's status when it returns one.
    static std::optional<int> call(ZTDeviceSettings& zt, long slot) {
        // The conversion to the interface pointer is what selects the table. An object with
        // several base interfaces holds them at different addresses, and the implicit conversion
        // moves the pointer to the right one; a reinterpret_cast would leave it where it was, and
        // slot 3 of IZTMetadata could then be looked up in another interface's table.
        I* table = &zt;
        // Here the method is picked by its number, with the row's signature as the type. The row's
        // name takes no part in the call. A wrong number would thus call another method with these
        // arguments, and the guard against that is the comparison of slot with actual in
        // EveryRowIsItsSlot.
        const auto pmf = slots::atIndex<R (I::*)(A...)>(slot);
        // One holder per parameter, made afresh for this call, so nothing a slot writes to its
        // outputs is seen by the next slot. The tuple goes on the heap because the pointer holders
        // are large: getBatteryInfo6 has six pointers, so its tuple takes at least 6 x 8192 =
        // 49152 bytes. The unique_ptr frees it when the call returns or throws.
        auto args = std::make_unique<std::tuple<Arg<A>...>>();
        // std::apply opens the tuple into the pack a, in the order of the parameters, and the
        // lambda takes the holders by reference so that get() can return pointers and references
        // into them. The order in which the get() calls are evaluated is not fixed, which does no
        // harm because a holder touches nothing but its own value.
        return std::apply(
            [&](auto&... a) -> std::optional<int> {
                // Exactly int counts as a status. The bool slots such as isCommandSupported and
                // isConstant, the void slots, the void* of deletingDestructor and the string of
                // getFirmwareVersion go to the other branch. This has to be if constexpr: with a
                // plain if both branches would have to compile, and neither a void expression nor
                // a string can be returned as std::optional<int>.
                if constexpr (std::is_same_v<R, int>) {
                    // A status of 0 comes back as an optional that holds 0, which is distinct from
                    // the empty optional of the other branch. The parentheses around table->*pmf
                    // are required, since a call binds more tightly than ->*.
                    return (table->*pmf)(a.get()...);
                } else {
                    (table->*pmf)(a.get()...);
                    // The result is dropped and the caller is told there is no status to judge.
                    // For such a slot the test shows that it can be called and returns, and
                    // nothing about its value.
                    return std::nullopt;
                }
            },
            *args);
    }
};

// One row of the catalogue, with the types of the method erased: after SLOT_CALL has checked and
// used the signature, what is left is a name, two numbers and a plain function pointer, so slots
// of different signatures fit in one array. The strings are literals made by the macro and live as
// long as the program.
struct SlotCall {
    // Made from the type name in the row, so it is spelled as the code spells it and can be
    // matched in kFixedFive and in the row counts.
    const char* interfaceName;
    // The number typed by hand in the row, counted from 0 within its interface. This is the one
    // the call uses.
    long slot;
    // Unique within one interface but not across them: getMuteTone is slot 58 of IZTSettings and
    // also slot 22 of IDeviceSettings. Use key() where a single slot is meant.
    const char* name;
    // Taken from the member the row names, so it follows the declaration while slot stays as
    // typed. If a method were added ahead of InitDevice, the actual index of InitDevice would
    // become 2 while its row still said 1, and the rows after it in that interface would be off by
    // one in the same way.
    long actual;  // the declaration's index, checked against the slot
    // Points at the SlotCaller instantiation for the row's interface and signature; it must be
    // given this row's own slot, because the function may be shared with other rows.
    Caller call;
    // Gives a form such as "IDeviceSettings::getDECTMode", which is how kFixedFive spells its
    // entries. kCalledLast is different: it holds bare names, so that its single "Release" covers
    // the Release of four interfaces.
    std::string key() const { return std::string(interfaceName) + "::" + name; }
};

// The signature must be the declaration's, or the row does not compile.
#define SLOT_CALL(I, N, NAME, ...)                                                                         \
    SlotCall{#I, N, #NAME, ::slots::indexOf(::slots::typed<I, __VA_ARGS__>(&I::NAME)),                     \
             &SlotCaller<I, __VA_ARGS__>::call}

// The catalogue runs interface by interface in slot order, and that order is also the order of the
// calls within each pass of the second test. A row such as SLOT_CALL(IZTSettings, 67,
// getAudioBandwidth, int(int index)) calls slot 67 with index 0. The array takes its length from
// the rows, 385 in all. Adding or removing a row means changing the count of its interface in
// EveryRowIsItsSlot, and a new slot that answers 5 by design also needs an entry in kFixedFive.
const SlotCall kSlots[] = {
    SLOT_CALL(IZTSettings, 0, Release, void()),
    SLOT_CALL(IZTSettings, 1, InitDevice, int()),
    SLOT_CALL(IZTSettings, 2, ExitDevice, int()),
    SLOT_CALL(IZTSettings, 3, ZTEnable, void(bool enable)),
    SLOT_CALL(IZTSettings, 4, deletingDestructor, void*(unsigned flags)),
    SLOT_CALL(IZTSettings, 5, FileTransferResponse, int(ZTPacket& packet)),
    SLOT_CALL(IZTSettings, 6, FileTransferNoResponse, int(ZTPacket& packet)),
    SLOT_CALL(IZTSettings, 7, TuningRequest, int(ZTPacket& packet, unsigned timeoutMs)),
    SLOT_CALL(IZTSettings, 8, setZTData, int(int direction, const uint8_t* bytes, int length)),
    SLOT_CALL(IZTSettings, 9, sendPacket, int(int direction, std::deque<uint8_t>& bytes)),
    SLOT_CALL(IZTSettings, 10, getConnectivityPromptMode, int(int* mode)),
    SLOT_CALL(IZTSettings, 11, setConnectivityPromptMode, int(int mode)),
    SLOT_CALL(IZTSettings, 12, getCallAnnouncementPromptMode, int(bool* enabled)),
    SLOT_CALL(IZTSettings, 13, setCallAnnouncementPromptMode, int(bool enabled)),
    SLOT_CALL(IZTSettings, 14, getVolumeChangePromptMode, int(int* mode)),
    SLOT_CALL(IZTSettings, 15, setVolumeChangePromptMode, int(int mode)),
    SLOT_CALL(IZTSettings, 16, getPowerChangePromptMode, int(int* mode)),
    SLOT_CALL(IZTSettings, 17, setPowerChangePromptMode, int(int mode)),
    SLOT_CALL(IZTSettings, 18, getCallOnHoldPromptMode, int(bool* enabled)),
    SLOT_CALL(IZTSettings, 19, setCallOnHoldPromptMode, int(bool enabled)),
    SLOT_CALL(IZTSettings, 20, getIndependentVolumeControlEnabled, int(bool* enabled)),
    SLOT_CALL(IZTSettings, 21, setIndependentVolumeControlEnabled, int(bool enabled)),
    SLOT_CALL(IZTSettings, 22, getBatteryInfoPrompt, int(bool* enabled)),
    SLOT_CALL(IZTSettings, 23, setBatteryInfoPrompt, int(bool enabled)),
    SLOT_CALL(IZTSettings, 24, getBTConnectionIndicationPrompt, int(int* mode)),
    SLOT_CALL(IZTSettings, 25, setBTConnectionIndicationPrompt, int(int mode)),
    SLOT_CALL(IZTSettings, 26, getSmartButtonBehavior, int(int* behavior)),
    SLOT_CALL(IZTSettings, 27, setSmartButtonBehavior, int(int behavior)),
    SLOT_CALL(IZTSettings, 28, getDaisyChainAudio, int(int* mode)),
    SLOT_CALL(IZTSettings, 29, setDaisyChainAudio, int(int mode)),
    SLOT_CALL(IZTSettings, 30, getMuteToneBehavior, int(int* behavior)),
    SLOT_CALL(IZTSettings, 31, setMuteToneBehavior, int(int behavior)),
    SLOT_CALL(IZTSettings, 32, getMuteToneNewOnOff, int(bool* enabled)),
    SLOT_CALL(IZTSettings, 33, setMuteToneNewOnOff, int(bool enabled)),
    SLOT_CALL(IZTSettings, 34, getSpkphMuteReminderMode, int(int* mode)),
    SLOT_CALL(IZTSettings, 35, setSpkphMuteReminderMode, int(int mode)),
    SLOT_CALL(IZTSettings, 36, getSpeakerTracking, int(bool* enabled)),
    SLOT_CALL(IZTSettings, 37, setSpeakerTracking, int(bool enabled)),
    SLOT_CALL(IZTSettings, 38, getSpeakerTrackingMode, int(int* mode)),
    SLOT_CALL(IZTSettings, 39, setSpeakerTrackingMode, int(int mode)),
    SLOT_CALL(IZTSettings, 40, getBTPermission, int(bool* enabled)),
    SLOT_CALL(IZTSettings, 41, setBTPermission, int(bool enabled)),
    SLOT_CALL(IZTSettings, 42, getBTPermissionMode, int(bool* mode)),
    SLOT_CALL(IZTSettings, 43, setBTPermissionMode, int(bool mode)),
    SLOT_CALL(IZTSettings, 44, getBTSecureConnection, int(bool* enabled)),
    SLOT_CALL(IZTSettings, 45, setBTSecureConnection, int(bool enabled)),
    SLOT_CALL(IZTSettings, 46, getClearTrustedDeviceList, int(bool* flag)),
    SLOT_CALL(IZTSettings, 47, setClearTrustedDeviceList, int(bool flag)),
    SLOT_CALL(IZTSettings, 48, getEqualizer, int(int* equalizer)),
    SLOT_CALL(IZTSettings, 49, setEqualizer, int(int equalizer)),
    SLOT_CALL(IZTSettings, 50, getTxAudioLevelMeter, int(bool* enabled)),
    SLOT_CALL(IZTSettings, 51, setTxAudioLevelMeter, int(bool enabled)),
    SLOT_CALL(IZTSettings, 52, getStandbyDisconnectBluetooth, int(bool* enabled)),
    SLOT_CALL(IZTSettings, 53, setStandbyDisconnectBluetooth, int(bool enabled)),
    SLOT_CALL(IZTSettings, 54, getAutoReconnectDaisyChain, int(bool* enabled)),
    SLOT_CALL(IZTSettings, 55, setAutoReconnectDaisyChain, int(bool enabled)),
    SLOT_CALL(IZTSettings, 56, getAllCallAnnouncement, int(bool* enabled)),
    SLOT_CALL(IZTSettings, 57, setAllCallAnnouncement, int(bool enabled)),
    SLOT_CALL(IZTSettings, 58, getMuteTone, int(int* tone)),
    SLOT_CALL(IZTSettings, 59, setMuteTone, int(int tone)),
    SLOT_CALL(IZTSettings, 60, getActiveCallAudioOnDoff, int(int* value)),
    SLOT_CALL(IZTSettings, 61, setActiveCallAudioOnDoff, int(int value)),
    SLOT_CALL(IZTSettings, 62, getSidetoneVolume, int(int* level)),
    SLOT_CALL(IZTSettings, 63, setSidetoneVolume, int(int level)),
    SLOT_CALL(IZTSettings, 64, getNotificationTonesMode, int(bool* enabled)),
    SLOT_CALL(IZTSettings, 65, setNotificationTonesMode, int(bool enabled)),
    SLOT_CALL(IZTSettings, 66, getConnectionTechnologies,
              int(std::vector<uint8_t>& technologies, std::vector<uint8_t>& states, ZTTarget target)),
    SLOT_CALL(IZTSettings, 67, getAudioBandwidth, int(int index)),
    SLOT_CALL(IZTSettings, 68, setAudioBandwidth, int(int index, int bandwidth)),
    SLOT_CALL(IZTSettings, 69, getFirmwareVersion, std::basic_string<DMChar>(int kind)),
    SLOT_CALL(IZTSettings, 70, OpenQuibFileForWrite,
              int(const char* name, uint32_t first, uint32_t second, uint32_t* handle)),
    SLOT_CALL(IZTSettings, 71, OpenQuibFileForRead,
              int(const char* name, uint32_t first, uint32_t second, uint32_t* handle)),
    SLOT_CALL(IZTSettings, 72, CloseQuibFile, int(uint32_t handle)),
    SLOT_CALL(IZTSettings, 73, WriteNextQuibBlock,
              int(uint32_t handle, uint32_t second, const uint8_t* bytes, uint32_t count)),
    SLOT_CALL(IZTSettings, 74, setVibrateOnRing, int(bool enabled)),
    SLOT_CALL(IZTSettings, 75, getVibrateOnRing, int(bool* enabled)),
    SLOT_CALL(IZTSettings, 76, setVibrateOnCharge, int(bool enabled)),
    SLOT_CALL(IZTSettings, 77, getVibrateOnCharge, int(bool* enabled)),
    SLOT_CALL(IZTSettings, 78, setANCTimeout, int(int minutes)),
    SLOT_CALL(IZTSettings, 79, getANCTimeout, int(int* minutes)),
    SLOT_CALL(IZTSettings, 80, getRingtoneModeVoip, int(bool* enabled)),
    SLOT_CALL(IZTSettings, 81, setRingtoneModeVoip, int(bool enabled)),
    SLOT_CALL(IZTSettings, 82, getRingtoneModeMobile, int(bool* enabled)),
    SLOT_CALL(IZTSettings, 83, setRingtoneModeMobile, int(bool enabled)),
    SLOT_CALL(IZTSettings, 84, setHeadsetProductIdX, int(uint16_t productId, ZTTarget target)),
    SLOT_CALL(IZTSettings, 85, getHeadsetProductIdX, int(uint32_t* productId, ZTTarget target)),
    SLOT_CALL(IZTSettings, 86, setHeadsetMorelSerialNumberX,
              int(const uint8_t* bytes, const uint32_t& count, ZTTarget target)),
    SLOT_CALL(IZTSettings, 87, getHeadsetMorelSerialNumberX, int(uint8_t* buffer, uint32_t* count, ZTTarget target)),
    SLOT_CALL(IZTSettings, 88, setHeadsetInkmarkSerialNumberX,
              int(const uint8_t* bytes, const uint32_t& count, ZTTarget target)),
    SLOT_CALL(IZTSettings, 89, getHeadsetInkmarkSerialNumberX, int(uint8_t* buffer, uint32_t* count, ZTTarget target)),
    SLOT_CALL(IZTSettings, 90, setHeadsetInkmarkBuildCodeX,
              int(const uint8_t* bytes, const uint32_t& count, ZTTarget target)),
    SLOT_CALL(IZTSettings, 91, getHeadsetInkmarkBuildCodeX, int(uint8_t* buffer, uint32_t* count, ZTTarget target)),
    SLOT_CALL(IZTSettings, 92, setSetIDX,
              int(uint16_t first, uint16_t second, uint16_t third, uint16_t fourth, ZTTarget target)),
    SLOT_CALL(IZTSettings, 93, getSetIDX,
              int(uint16_t* first, uint16_t* second, uint16_t* third, uint16_t* fourth, ZTTarget target)),
    SLOT_CALL(IZTSettings, 94, setSetIDWriteModeX, int(bool mode, ZTTarget target)),
    SLOT_CALL(IZTSettings, 95, getSetIDWriteModeX, int(bool* mode, ZTTarget target)),
    SLOT_CALL(IZTSettings, 96, setBootloaderVersionX, int(uint16_t first, uint16_t second, ZTTarget target)),
    SLOT_CALL(IZTSettings, 97, getBootloaderVersionX, int(uint16_t* first, uint16_t* second, ZTTarget target)),
    SLOT_CALL(IZTSettings, 98, getLanguageVersionX, int(uint16_t* first, uint16_t* second, ZTTarget target)),
    SLOT_CALL(IZTSettings, 99, getComponentVersionX,
              int(uint8_t* component, uint16_t* first, uint16_t* second, ZTTarget target)),
    SLOT_CALL(IZTSettings, 100, setFixedPartLinkQualityEnableX, int(bool enabled, ZTTarget target)),
    SLOT_CALL(IZTSettings, 101, getFixedPartLinkQualityEnableX, int(bool* enabled, ZTTarget target)),
    SLOT_CALL(IZTSettings, 102, setPortablePartLinkQualityEnableX, int(bool enabled, ZTTarget target)),
    SLOT_CALL(IZTSettings, 103, getPortablePartLinkQualityEnableX, int(bool* enabled, ZTTarget target)),
    SLOT_CALL(IZTSettings, 104, setFixedPartLinkQualityPeriodX, int(uint16_t period, ZTTarget target)),
    SLOT_CALL(IZTSettings, 105, getFixedPartLinkQualityPeriodX, int(uint16_t* period, ZTTarget target)),
    SLOT_CALL(IZTSettings, 106, setPortablePartLinkQualityPeriodX, int(uint16_t period, ZTTarget target)),
    SLOT_CALL(IZTSettings, 107, getPortablePartLinkQualityPeriodX, int(uint16_t* period, ZTTarget target)),
    SLOT_CALL(IZTSettings, 108, setVibrateOnRingX, int(bool enabled, ZTTarget target)),
    SLOT_CALL(IZTSettings, 109, getVibrateOnRingX, int(bool* enabled, ZTTarget target)),
    SLOT_CALL(IZTSettings, 110, setVibrateOnChargeX, int(bool enabled, ZTTarget target)),
    SLOT_CALL(IZTSettings, 111, getVibrateOnChargeX, int(bool* enabled, ZTTarget target)),
    SLOT_CALL(IZTSettings, 112, setANCTimeoutX, int(int minutes, ZTTarget target)),
    SLOT_CALL(IZTSettings, 113, getANCTimeoutX, int(int* minutes, ZTTarget target)),
    SLOT_CALL(IZTSettings, 114, getAnswerIgnoreVoiceCommandX, int(bool* enabled, ZTTarget target)),
    SLOT_CALL(IZTSettings, 115, setAnswerIgnoreVoiceCommandX, int(bool enabled, ZTTarget target)),
    SLOT_CALL(IZTSettings, 116, getCallOnHoldX, int(bool* enabled, ZTTarget target)),
    SLOT_CALL(IZTSettings, 117, setCallOnHoldX, int(bool enabled, ZTTarget target)),
    SLOT_CALL(IZTSettings, 118, getAudioPersistenceModeX, int(bool* enabled, ZTTarget target)),
    SLOT_CALL(IZTSettings, 119, setAudioPersistenceModeX, int(bool enabled, ZTTarget target)),
    SLOT_CALL(IZTSettings, 120, getRingtoneModeVoipX, int(bool* enabled, ZTTarget target)),
    SLOT_CALL(IZTSettings, 121, setRingtoneModeVoipX, int(bool enabled, ZTTarget target)),
    SLOT_CALL(IZTSettings, 122, getRingtoneModeMobileX, int(bool* enabled, ZTTarget target)),
    SLOT_CALL(IZTSettings, 123, setRingtoneModeMobileX, int(bool enabled, ZTTarget target)),
    SLOT_CALL(IZTMetadata, 0, Release, void()),
    SLOT_CALL(IZTMetadata, 1, isCommandSupported, bool(uint16_t id)),
    SLOT_CALL(IZTMetadata, 2, isSettingSupported, bool(uint16_t id)),
    SLOT_CALL(IZTMetadata, 3, isEventSupported, bool(uint16_t id)),
    SLOT_CALL(IZTMetadata, 4, isSettingRegistered, bool(uint16_t id)),
    SLOT_CALL(IZTMetadata, 5, isCommandRegistered, bool(uint16_t id)),
    SLOT_CALL(IZTMetadata, 6, isEventRegistered, bool(uint16_t id)),
    SLOT_CALL(IZTRequest, 0, Release, void()),
    SLOT_CALL(IZTRequest, 1, Request, int(ZTPacket packet)),
    SLOT_CALL(IZTRequest, 2, responseIsReceived, void()),
    SLOT_CALL(IZTResponse, 0, Release, void()),
    SLOT_CALL(IZTResponse, 1, Response, int(ZTPacket& packet)),
    SLOT_CALL(IDeviceSettings, 0, getVOIPRing, int(int* value)),
    SLOT_CALL(IDeviceSettings, 1, setVOIPRing, int(int value)),
    SLOT_CALL(IDeviceSettings, 2, getVOIPBandwidth, int(int* value)),
    SLOT_CALL(IDeviceSettings, 3, setVOIPBandwidth, int(int value)),
    SLOT_CALL(IDeviceSettings, 4, getVOIPRingVolume, int(int* value)),
    SLOT_CALL(IDeviceSettings, 5, setVOIPRingVolume, int(int value)),
    SLOT_CALL(IDeviceSettings, 6, getVOIPToneControl, int(int* value)),
    SLOT_CALL(IDeviceSettings, 7, setVOIPToneControl, int(int value)),
    SLOT_CALL(IDeviceSettings, 8, getPSTNRing, int(int* value)),
    SLOT_CALL(IDeviceSettings, 9, setPSTNRing, int(int value)),
    SLOT_CALL(IDeviceSettings, 10, getPSTNBandwidth, int(int* value)),
    SLOT_CALL(IDeviceSettings, 11, setPSTNBandwidth, int(int value)),
    SLOT_CALL(IDeviceSettings, 12, getPSTNRingVolume, int(int* value)),
    SLOT_CALL(IDeviceSettings, 13, setPSTNRingVolume, int(int value)),
    SLOT_CALL(IDeviceSettings, 14, getPSTNToneControl, int(int* value)),
    SLOT_CALL(IDeviceSettings, 15, setPSTNToneControl, int(int value)),
    SLOT_CALL(IDeviceSettings, 16, getMobileRing, int(int* value)),
    SLOT_CALL(IDeviceSettings, 17, setMobileRing, int(int value)),
    SLOT_CALL(IDeviceSettings, 18, getMobileBandwidth, int(int* value)),
    SLOT_CALL(IDeviceSettings, 19, setMobileBandwidth, int(int value)),
    SLOT_CALL(IDeviceSettings, 20, getMobileRingVolume, int(int* value)),
    SLOT_CALL(IDeviceSettings, 21, setMobileRingVolume, int(int value)),
    SLOT_CALL(IDeviceSettings, 22, getMuteTone, int(int* value)),
    SLOT_CALL(IDeviceSettings, 23, setMuteTone, int(int value)),
    SLOT_CALL(IDeviceSettings, 24, getToneVolume, int(int* value)),
    SLOT_CALL(IDeviceSettings, 25, setToneVolume, int(int value)),
    SLOT_CALL(IDeviceSettings, 26, getMuteToneVolume, int(int* value)),
    SLOT_CALL(IDeviceSettings, 27, setMuteToneVolume, int(int value)),
    SLOT_CALL(IDeviceSettings, 28, getActiveCallRing, int(int* value)),
    SLOT_CALL(IDeviceSettings, 29, setActiveCallRing, int(int value)),
    SLOT_CALL(IDeviceSettings, 30, getAntiStartleEnabled, int(bool* enabled)),
    SLOT_CALL(IDeviceSettings, 31, setAntiStartleEnabled, int(bool enabled)),
    SLOT_CALL(IDeviceSettings, 32, getAudioLimit, int(int* limit)),
    SLOT_CALL(IDeviceSettings, 33, setAudioLimit, int(int limit)),
    SLOT_CALL(IDeviceSettings, 34, getG616Enabled, int(bool* enabled)),
    SLOT_CALL(IDeviceSettings, 35, setG616Enabled, int(bool enabled)),
    SLOT_CALL(IDeviceSettings, 36, getOTAEnabled, int(bool* enabled)),
    SLOT_CALL(IDeviceSettings, 37, setOTAEnabled, int(bool enabled)),
    SLOT_CALL(IDeviceSettings, 38, getQuickraiseEnabled, int(bool* enabled)),
    SLOT_CALL(IDeviceSettings, 39, setQuickraiseEnabled, int(bool enabled)),
    SLOT_CALL(IDeviceSettings, 40, getPowerMode, int(int* mode)),
    SLOT_CALL(IDeviceSettings, 41, setPowerMode, int(int mode)),
    SLOT_CALL(IDeviceSettings, 42, getData, int(int type)),
    SLOT_CALL(IDeviceSettings, 43, setData, int(int type, const void* bytes, int length)),
    SLOT_CALL(IDeviceSettings, 44, isPasswordProtected, int(bool* isProtected)),
    SLOT_CALL(IDeviceSettings, 45, getDECTMode, int(bool* mode)),
    SLOT_CALL(IDeviceSettings, 46, getTWAPeriod, int(int* period)),
    SLOT_CALL(IDeviceSettings, 47, setTWAPeriod, int(int period)),
    SLOT_CALL(IDeviceSettings, 48, getPhoneLine, int(int* line)),
    SLOT_CALL(IDeviceSettings, 49, setPhoneLine, int(int line)),
    SLOT_CALL(IDeviceSettings, 50, getBTInterfaceEnabled, int(bool* enabled)),
    SLOT_CALL(IDeviceSettings, 51, setBTInterfaceEnabled, int(bool enabled)),
    SLOT_CALL(IDeviceSettings, 52, getBTAutoConnectEnabled, int(bool* enabled)),
    SLOT_CALL(IDeviceSettings, 53, setBTAutoConnectEnabled, int(bool enabled)),
    SLOT_CALL(IDeviceSettings, 54, restoreDefaultSettings, int()),
    SLOT_CALL(IDeviceSettings, 55, getACLPollingEnabled, int(bool* enabled)),
    SLOT_CALL(IDeviceSettings, 56, setACLPollingEnabled, int(bool enabled)),
    SLOT_CALL(IDeviceSettings, 57, getBTVoiceCommandEnabled, int(bool* enabled)),
    SLOT_CALL(IDeviceSettings, 58, setBTVoiceCommandEnabled, int(bool enabled)),
    SLOT_CALL(IDeviceSettings, 59, clearDeviceList, int()),
    SLOT_CALL(IDeviceSettings, 60, getVolumeControlOrientation, int(int* orientation)),
    SLOT_CALL(IDeviceSettings, 61, setVolumeControlOrientation, int(int orientation)),
    SLOT_CALL(IDeviceSettings, 62, getA2DPEnabled, int(bool* enabled)),
    SLOT_CALL(IDeviceSettings, 63, setA2DPEnabled, int(bool enabled)),
    SLOT_CALL(IAdvanceSettings, 0, getDialTone, int(bool* enabled)),
    SLOT_CALL(IAdvanceSettings, 1, setDialTone, int(bool enabled)),
    SLOT_CALL(IAdvanceSettings, 2, getAudioSensing, int(bool* enabled)),
    SLOT_CALL(IAdvanceSettings, 3, setAudioSensing, int(bool enabled)),
    SLOT_CALL(IAdvanceSettings, 4, reservedAdvanceSetting4, int(int unused)),
    SLOT_CALL(IAdvanceSettings, 5, getAnswerOnDon, int(bool* enabled)),
    SLOT_CALL(IAdvanceSettings, 6, setAnswerOnDon, int(bool enabled)),
    SLOT_CALL(IAdvanceSettings, 7, getAutoTransfer, int(int* value)),
    SLOT_CALL(IAdvanceSettings, 8, setAutoTransfer, int(int value)),
    SLOT_CALL(IAdvanceSettings, 9, reservedAdvanceSetting9, int(int unused)),
    SLOT_CALL(IAdvanceSettings, 10, reservedAdvanceSetting10, int(int unused)),
    SLOT_CALL(IAdvanceSettings, 11, reservedAdvanceSetting11, int(int unused)),
    SLOT_CALL(IAdvanceSettings, 12, setAutoReject, int(int unused)),
    SLOT_CALL(IAdvanceSettings, 13, getLockHookswitch, int(int* value)),
    SLOT_CALL(IAdvanceSettings, 14, setLockHookswitch, int(int value)),
    SLOT_CALL(IAdvanceSettings, 15, getAutoPause, int(int* value)),
    SLOT_CALL(IAdvanceSettings, 16, setAutoPause, int(int value)),
    SLOT_CALL(IAdvanceSettings, 17, getVoicePrompt, int(int* value)),
    SLOT_CALL(IAdvanceSettings, 18, setVoicePrompt, int(int value)),
    SLOT_CALL(IHostCommandExt, 0, getBatteryLevel, int(int* level)),
    SLOT_CALL(IHostCommandExt, 1, getHeadsetsInConference, int(int* count)),
    SLOT_CALL(IHostCommandExt, 2, setDeviceMute, int(bool mute)),
    SLOT_CALL(IHostCommandExt, 3, getHeadsetType, int(int* type)),
    SLOT_CALL(IHostCommandExt, 4, sendVersionRequest, int()),
    SLOT_CALL(IHostCommandExt, 5, setActiveLink, int(int line, bool active)),
    SLOT_CALL(IHostCommandExt, 6, isLineActive, int(int line, bool* active)),
    SLOT_CALL(IHostCommandExt, 7, isLineConnected, int(int line, bool* connected)),
    SLOT_CALL(IHostCommandExt, 8, hold, int(int line, bool on)),
    SLOT_CALL(IHostCommandExt, 9, getHoldState, int(int line, bool* held)),
    SLOT_CALL(IHostCommandExt, 10, getAudioLinkState, int(int* state)),
    SLOT_CALL(IHostCommandExt, 11, isHeadsetDocked, int(bool* docked)),
    SLOT_CALL(IHostCommandExt, 12, getProductName, int(DMChar* buffer, unsigned capacity)),
    SLOT_CALL(IHostCommandExt, 13, getAudioLocation, int(int* location)),
    SLOT_CALL(IHostCommandExt, 14, getBatteryInfo6,
              int(int* bar, int* minutes, int* chargeState, int* level, int* levelAgain, int* levelCount)),
    SLOT_CALL(IHostCommandExt, 15, getBatteryInfo4, int(int* bar, int* minutes, int* chargeState, int* level)),
    SLOT_CALL(IHostCommandExt, 16, getBatteryInfo3, int(int* bar, int* minutes, int* chargeState)),
    SLOT_CALL(IHostCommandExt, 17, sendSerialNumberReq, int(int unused)),
    SLOT_CALL(IHostCommandExt, 18, getSerialNumber, int(int kind, char* buffer, unsigned size)),
    SLOT_CALL(IHostCommandExt, 19, isConstant, bool(uint16_t usage)),
    SLOT_CALL(IHostCommandExt, 20, getProximity, int()),
    SLOT_CALL(IHostCommandExt, 21, enableProximity, int(int value)),
    SLOT_CALL(IHostCommandExt, 22, getHeadsetState, int(bool* state)),
    SLOT_CALL(IHostCommandExt, 23, reservedHostCommandExt23, int(int unused)),
    SLOT_CALL(IHostCommandExt, 24, getAudioStreaming, int(bool* streaming)),
    SLOT_CALL(IHostCommandExt, 25, setInterfaceMixing, int(int line, int otherLine, bool enable)),
    SLOT_CALL(IDeviceCookie, 0, Add, int(int unused1, int unused2, int unused3)),
    SLOT_CALL(IDeviceCookie, 1, Remove, int(int unused)),
    SLOT_CALL(IDeviceCookie, 2, reservedCookieOperation, int()),
    SLOT_CALL(IZTCommands, 0, getPartitionInfo,
              int(uint16_t* partition, uint16_t* second, uint16_t* third, uint16_t* fourth)),
    SLOT_CALL(IZTCommands, 1, removePartition, int(const uint16_t& partition)),
    SLOT_CALL(IZTCommands, 2, setTargetPartition, int(const uint16_t& partition)),
    SLOT_CALL(IZTCommands, 3, setDevicePowerState, int(const uint8_t& state)),
    SLOT_CALL(IZTCommands, 4, getDevicePowerState, int(const uint8_t& selector, uint16_t* state)),
    SLOT_CALL(IZTCommands, 5, getOTADFUReady, int(bool* ready)),
    SLOT_CALL(IZTCommands, 6, getTargetPartition, int(uint16_t* partition)),
    SLOT_CALL(IZTCommands, 7, mountPartition,
              int(const uint16_t& first, const uint16_t& second, const uint16_t& third)),
    SLOT_CALL(IZTCommands, 8, setLanguage, int(uint16_t language)),
    SLOT_CALL(IZTCommands, 9, getLanguage, int(uint16_t* language)),
    SLOT_CALL(IZTCommands, 10, getAnswerIgnoreVoiceCommand, int(bool* enabled)),
    SLOT_CALL(IZTCommands, 11, setAnswerIgnoreVoiceCommand, int(bool enabled)),
    SLOT_CALL(IZTCommands, 12, getCallOnHold, int(bool* enabled)),
    SLOT_CALL(IZTCommands, 13, setCallOnHold, int(bool enabled)),
    SLOT_CALL(IZTCommands, 14, getAudioPersistenceMode, int(bool* enabled)),
    SLOT_CALL(IZTCommands, 15, setAudioPersistenceMode, int(bool enabled)),
    SLOT_CALL(IZTCommands, 16, getCallerNameAnnouncement, int(bool* enabled)),
    SLOT_CALL(IZTCommands, 17, setCallerNameAnnouncement, int(bool enabled)),
    SLOT_CALL(IZTCommands, 18, getMuteOffVoicePrompt, int(bool* enabled)),
    SLOT_CALL(IZTCommands, 19, setMuteOffVoicePrompt, int(bool enabled)),
    SLOT_CALL(IZTCommands, 20, getMutePromptInterval, int(uint16_t* interval)),
    SLOT_CALL(IZTCommands, 21, setMutePromptInterval, int(uint16_t interval)),
    SLOT_CALL(IZTCommands, 22, getCallButtonLock, int(bool* locked)),
    SLOT_CALL(IZTCommands, 23, setCallButtonLock, int(bool locked)),
    SLOT_CALL(IZTCommands, 24, getSupportedLanguages, int(uint16_t* languages, uint32_t* count)),
    SLOT_CALL(IZTCommands, 25, getCallStatus, int(uint8_t* status)),
    SLOT_CALL(IZTCommands, 26, setSignalStrengthEvents, int(SignalStrengthConfiguration configuration)),
    SLOT_CALL(IZTCommands, 27, getCurrentSignalStrengthEvents,
              int(uint8_t selector, uint8_t* first, uint8_t* second, int* state)),
    SLOT_CALL(IZTCommands, 28, setPairingMode, int(bool enabled)),
    SLOT_CALL(IZTCommands, 29, getPairingMode, int(bool* enabled)),
    SLOT_CALL(IZTCommands, 30, clearTombstone, int()),
    SLOT_CALL(IZTCommands, 31, callAnswer, int()),
    SLOT_CALL(IZTCommands, 32, callEnd, int()),
    SLOT_CALL(IZTCommands, 33, setTestInterface, int(bool enabled)),
    SLOT_CALL(IZTCommands, 34, setIndirectEventSimulation,
              int(uint16_t value, const IndirectEventSimulationRecord* record)),
    SLOT_CALL(IZTCommands, 35, getUSBPID, int(uint16_t* productId)),
    SLOT_CALL(IZTCommands, 36, getMorelGUID, int(uint8_t* buffer, uint32_t* length)),
    SLOT_CALL(IZTCommands, 37, setMorelGUID, int(const uint8_t* bytes, uint32_t length)),
    SLOT_CALL(IZTCommands, 38, getHeadsetMorelSerialNumber, int(uint8_t* buffer, uint32_t* count)),
    SLOT_CALL(IZTCommands, 39, setHeadsetMorelSerialNumber, int(const uint8_t* bytes, uint32_t count)),
    SLOT_CALL(IZTCommands, 40, getDeviceText, int(DMChar* buffer, uint32_t size)),
    SLOT_CALL(IZTCommands, 41, getTombstone, int(std::vector<uint8_t>& tombstone)),
    SLOT_CALL(
        IZTCommands, 42, getConnectionStatus,
        int(uint8_t* firstList, uint32_t* firstCount, uint8_t* secondList, uint32_t* secondCount, uint8_t* status)),
    SLOT_CALL(IZTCommands, 43, getSignalStrengthConfiguration,
              int(uint8_t selector, SignalStrengthConfiguration* configuration)),
    SLOT_CALL(IZTCommands, 44, getAudioStatus, int(uint8_t* first, uint8_t* second, uint8_t* third, uint8_t* fourth)),
    SLOT_CALL(IZTCommands, 45, getLedStatus, int(std::vector<uint16_t>& leds)),
    SLOT_CALL(IZTCommands, 46, getSCOTone, int(bool* enabled)),
    SLOT_CALL(IZTCommands, 47, setSCOTone, int(bool enabled)),
    SLOT_CALL(IZTCommands, 48, setFindHeadsetLEDAlert, int(bool enabled)),
    SLOT_CALL(IZTCommands, 49, getFindHeadsetLEDAlert, int(bool* enabled)),
    SLOT_CALL(IZTCommands, 50, setAudioTransmitGain, int(uint16_t gain)),
    SLOT_CALL(IZTCommands, 51, setSpeakerVolume, int(bool flag, uint16_t volume)),
    SLOT_CALL(IZTCommands, 52, isVOIPSupported, int(bool* supported)),
    SLOT_CALL(IZTCommands, 53, isPSTNSupported, int(bool* supported)),
    SLOT_CALL(IZTCommands, 54, isMobileSupported, int(bool* supported)),
    SLOT_CALL(IZTCommands, 55, getWearingSensorEnabled, int(bool* enabled)),
    SLOT_CALL(IZTCommands, 56, setWearingSensorEnabled, int(bool enabled)),
    SLOT_CALL(IZTCommands, 57, setVRCallRejectAnswer, int(bool enabled)),
    SLOT_CALL(IZTCommands, 58, getVRCallRejectAnswer, int(bool* enabled)),
    SLOT_CALL(IZTCommands, 59, getFirstDateUsed, int(uint16_t* first, uint16_t* second, uint32_t* third)),
    SLOT_CALL(IZTCommands, 60, setFirstDateUsed, int(uint16_t first, uint16_t second, uint32_t third)),
    SLOT_CALL(IZTCommands, 61, getLastDateUsed, int(uint16_t* first, uint16_t* second, uint32_t* third)),
    SLOT_CALL(IZTCommands, 62, setLastDateUsed, int(uint16_t first, uint16_t second, uint32_t third)),
    SLOT_CALL(IZTCommands, 63, getLastDateConnected, int(uint16_t* first, uint16_t* second, uint32_t* third)),
    SLOT_CALL(IZTCommands, 64, setLastDateConnected, int(uint16_t first, uint16_t second, uint32_t third)),
    SLOT_CALL(IZTCommands, 65, getUserDefinedStorage, int(uint8_t* buffer, uint32_t* length)),
    SLOT_CALL(IZTCommands, 66, setUserDefinedStorage, int(const uint8_t* bytes, uint32_t length)),
    SLOT_CALL(IZTCommands, 67, getAALAcousticIncidentReportingEnable, int(bool* enabled)),
    SLOT_CALL(IZTCommands, 68, setAALAcousticIncidentReportingEnable, int(bool enabled)),
    SLOT_CALL(IZTCommands, 69, getAALAcousticIncidentReportingThresholds, int(int16_t* level, uint16_t* second)),
    SLOT_CALL(IZTCommands, 70, setAALAcousticIncidentReportingThresholds, int(int16_t level, uint16_t second)),
    SLOT_CALL(IZTCommands, 71, getAALTWAReportingEnable, int(bool* enabled)),
    SLOT_CALL(IZTCommands, 72, setAALTWAReportingEnable, int(bool enabled)),
    SLOT_CALL(IZTCommands, 73, getAALTWAReportingTimePeriod, int(uint32_t* period)),
    SLOT_CALL(IZTCommands, 74, setAALTWAReportingTimePeriod, int(uint32_t period)),
    SLOT_CALL(IZTCommands, 75, getTalkweaveReportingEnable, int(bool* enabled)),
    SLOT_CALL(IZTCommands, 76, setTalkweaveReportingEnable, int(bool enabled)),
    SLOT_CALL(IZTCommands, 77, getTalkweaveReportingTimePeriod, int(uint16_t* period)),
    SLOT_CALL(IZTCommands, 78, setTalkweaveReportingTimePeriod, int(uint16_t period)),
    SLOT_CALL(IZTCommands, 79, getFeatureLockMask, int(uint16_t* buffer, uint32_t* count)),
    SLOT_CALL(IZTCommands, 80, setFeatureLock, int(const uint16_t* list, int32_t count)),
    SLOT_CALL(IZTCommands, 81, getFeatureLock, int(uint16_t* buffer, uint32_t* count)),
    SLOT_CALL(IZTCommands, 82, getInkmarkSerialNumber, int(uint8_t* buffer, uint32_t* length)),
    SLOT_CALL(IZTCommands, 83, setInkmarkSerialNumber, int(const uint8_t* bytes, uint32_t length)),
    SLOT_CALL(IZTCommands, 84, getInkmarkBuildCode, int(uint8_t* buffer, uint32_t* length)),
    SLOT_CALL(IZTCommands, 85, setInkmarkBuildCode, int(const uint8_t* bytes, uint32_t length)),
    SLOT_CALL(IZTCommands, 86, getHeadsetConnectedState, int(bool* connected)),
    SLOT_CALL(IZTCommands, 87, getHTopSelector, int(int* selector)),
    SLOT_CALL(IZTCommands, 88, setHTopSelector, int(int selector)),
    SLOT_CALL(IZTCommands, 89, setAutoMuteCall, int(bool enabled)),
    SLOT_CALL(IZTCommands, 90, getAutoMuteCall, int(bool* enabled)),
    SLOT_CALL(IZTCommands, 91, setMuteAlert, int(int first, int second)),
    SLOT_CALL(IZTCommands, 92, getMuteAlert, int(int* first, int* second)),
    SLOT_CALL(IZTCommands, 93, getVoiceSilenceDetectionMode, int(int* mode)),
    SLOT_CALL(IZTCommands, 94, setDspTuningCommand,
              int(const uint8_t* payload, uint32_t length, uint8_t* reply, uint32_t* replyLength, uint32_t timeoutMs)),
    SLOT_CALL(IZTCommands, 95, setVolumeTone, int(int tone)),
    SLOT_CALL(IZTCommands, 96, getVolumeTone, int(int* tone)),
    SLOT_CALL(IZTCommands, 97, getMuteToneType, int(int* type)),
    SLOT_CALL(IZTCommands, 98, setMuteToneType, int(int type)),
    SLOT_CALL(IZTCommands, 99, OpenFileForRead,
              int(const char* name, uint32_t first, uint32_t second, uint32_t* handle)),
    SLOT_CALL(IZTCommands, 100, OpenFileForWrite,
              int(const char* name, uint32_t first, uint32_t second, uint32_t* handle)),
    SLOT_CALL(IZTCommands, 101, CloseFile, int(uint32_t handle)),
    SLOT_CALL(IZTCommands, 102, CloseFileWithCRC, int(uint32_t handle, uint32_t crc)),
    SLOT_CALL(IZTCommands, 103, reservedFileOperation1, int(uint32_t unused)),
    SLOT_CALL(IZTCommands, 104, reservedFileOperation2, int(uint32_t unused1, uint32_t unused2)),
    SLOT_CALL(IZTCommands, 105, ReadNextBlock, int(uint32_t handle)),
    SLOT_CALL(IZTCommands, 106, WriteNextBlock,
              int(uint32_t handle, uint32_t second, const uint8_t* bytes, uint32_t count)),
    SLOT_CALL(IZTCommands, 107, queryFileValueX, int(uint32_t handle, uint32_t* value)),
    SLOT_CALL(IZTCommands, 108, ResetFileSystem, int()),
    SLOT_CALL(IZTCommands, 109, WriteNextBlockNoAck,
              int(uint32_t handle, uint32_t second, const uint8_t* bytes, uint32_t count)),
    SLOT_CALL(IZTCommands, 110, reservedFileOperation3, int(uint32_t unused)),
    SLOT_CALL(IZTCommands, 111, getStackVersion, int(uint8_t* first, uint16_t* second, uint16_t* third)),
    SLOT_CALL(IZTCommands, 112, setSingleRemoteLock, int(const bool& lock)),
    SLOT_CALL(IZTCommands, 113, setHeadsetProductId, int(uint16_t productId)),
    SLOT_CALL(IZTCommands, 114, getHeadsetProductId, int(uint32_t* productId)),
    SLOT_CALL(IZTCommands, 115, setHeadsetMorelSerialNumber2, int(const uint8_t* bytes, const uint32_t& count)),
    SLOT_CALL(IZTCommands, 116, getHeadsetMorelSerialNumber2, int(uint8_t* buffer, uint32_t* count)),
    SLOT_CALL(IZTCommands, 117, setHeadsetInkmarkSerialNumber, int(const uint8_t* bytes, const uint32_t& count)),
    SLOT_CALL(IZTCommands, 118, getHeadsetInkmarkSerialNumber, int(uint8_t* buffer, uint32_t* count)),
    SLOT_CALL(IZTCommands, 119, setHeadsetInkmarkBuildCode, int(const uint8_t* bytes, const uint32_t& count)),
    SLOT_CALL(IZTCommands, 120, getHeadsetInkmarkBuildCode, int(uint8_t* buffer, uint32_t* count)),
    SLOT_CALL(IZTCommands, 121, setSetID, int(uint16_t first, uint16_t second, uint16_t third, uint16_t fourth)),
    SLOT_CALL(IZTCommands, 122, getSetID, int(uint16_t* first, uint16_t* second, uint16_t* third, uint16_t* fourth)),
    SLOT_CALL(IZTCommands, 123, setSetIDWriteMode, int(bool mode)),
    SLOT_CALL(IZTCommands, 124, getSetIDWriteMode, int(bool* mode)),
    SLOT_CALL(IZTCommands, 125, setBootloaderVersion, int(uint16_t first, uint16_t second)),
    SLOT_CALL(IZTCommands, 126, getBootloaderVersion, int(uint16_t* first, uint16_t* second)),
    SLOT_CALL(IZTCommands, 127, getBootloaderVersion2, int(uint16_t* first, uint16_t* second)),
    SLOT_CALL(IZTCommands, 128, getComponentVersion, int(uint8_t* component, uint16_t* first, uint16_t* second)),
    SLOT_CALL(IZTCommands, 129, setFixedPartLinkQualityEnable, int(bool enabled)),
    SLOT_CALL(IZTCommands, 130, getFixedPartLinkQualityEnable, int(bool* enabled)),
    SLOT_CALL(IZTCommands, 131, setPortablePartLinkQualityEnable, int(bool enabled)),
    SLOT_CALL(IZTCommands, 132, getPortablePartLinkQualityEnable, int(bool* enabled)),
    SLOT_CALL(IZTCommands, 133, setFixedPartLinkQualityPeriod, int(uint16_t period)),
    SLOT_CALL(IZTCommands, 134, getFixedPartLinkQualityPeriod, int(uint16_t* period)),
    SLOT_CALL(IZTCommands, 135, setPortablePartLinkQualityPeriod, int(uint16_t period)),
    SLOT_CALL(IZTCommands, 136, getPortablePartLinkQualityPeriod, int(uint16_t* period)),
};

// Slots whose operation answers 5 by its own rule.
const std::set<std::string> kFixedFive = {
    // Fixed answers of the tables.
    "IDeviceSettings::getData",
    "IDeviceSettings::getDECTMode",
    "IAdvanceSettings::reservedAdvanceSetting4",
    "IAdvanceSettings::reservedAdvanceSetting9",
    "IAdvanceSettings::reservedAdvanceSetting10",
    "IAdvanceSettings::reservedAdvanceSetting11",
    "IAdvanceSettings::setAutoReject",
    "IHostCommandExt::getHeadsetsInConference",
    "IHostCommandExt::setDeviceMute",
    "IHostCommandExt::getHeadsetType",
    "IHostCommandExt::sendVersionRequest",
    "IHostCommandExt::setActiveLink",
    "IHostCommandExt::isLineActive",
    "IHostCommandExt::isLineConnected",
    "IHostCommandExt::hold",
    "IHostCommandExt::getHoldState",
    "IHostCommandExt::getAudioLinkState",
    "IHostCommandExt::isHeadsetDocked",
    "IHostCommandExt::getAudioLocation",
    "IHostCommandExt::sendSerialNumberReq",
    "IHostCommandExt::getSerialNumber",
    "IHostCommandExt::getProximity",
    "IHostCommandExt::enableProximity",
    "IHostCommandExt::reservedHostCommandExt23",
    "IHostCommandExt::getAudioStreaming",
    "IHostCommandExt::setInterfaceMixing",
    "IDeviceCookie::Add",
    "IDeviceCookie::Remove",
    "IDeviceCookie::reservedCookieOperation",
    "IZTCommands::reservedFileOperation1",
    "IZTCommands::reservedFileOperation2",
    "IZTCommands::reservedFileOperation3",
    // The bandwidth of a line that the zero bytes report absent, or of 0, is 5.
    "IDeviceSettings::getVOIPBandwidth",
    "IDeviceSettings::setVOIPBandwidth",
    "IDeviceSettings::getPSTNBandwidth",
    "IDeviceSettings::setPSTNBandwidth",
    "IDeviceSettings::getMobileBandwidth",
    "IDeviceSettings::setMobileBandwidth",
    // 0x0415 and 0x0416 are in no built-in table, so the base's lists never keep them.
    "IZTSettings::getPowerChangePromptMode",
    "IZTSettings::setPowerChangePromptMode",
    "IZTSettings::getCallOnHoldPromptMode",
    "IZTSettings::setCallOnHoldPromptMode",
};

// Called after all the others: they end the session or the object's use.
const std::set<std::string> kCalledLast = {"Release", "deletingDestructor", "ExitDevice", "ZTEnable"};

// Checks the catalogue itself without a session, so that the second test can rely on the numbers
// it calls by. There are two checks: a row's number must be that of the method it names, and an
// interface must have the expected number of rows, which catches a row that was left out.
TEST(CatalogueSlotsRows, EveryRowIsItsSlot) {
    // Keyed by std::string so that rows are grouped by the text of the name and not by the address
    // of the literal. It cannot be const, because operator[] is used both to count and to read.
    std::map<std::string, long> count;
    for (const auto& s : kSlots) {
        // EXPECT rather than ASSERT lets the loop go on, so one run names the misnumbered rows
        // together. That matters after a change to an interface, when a whole tail of rows tends
        // to be off at once.
        EXPECT_EQ(s.actual, s.slot) << s.key();
        // A name seen for the first time starts at 0, so no setup is needed.
        ++count[s.interfaceName];
    }
    // The expected number is the highest slot plus one, since slots count from 0: the last
    // IZTSettings row is 123, hence 124. An interface with no rows at all would read as 0 here and
    // fail.
    EXPECT_EQ(count["IZTSettings"], 124);
    EXPECT_EQ(count["IZTMetadata"], 7);
    EXPECT_EQ(count["IZTRequest"], 3);
    EXPECT_EQ(count["IZTResponse"], 2);
    // Slots 0 to 63. These numbers are written out rather than derived from kSlots, since a count
    // taken from the rows would agree with them even when one was missing.
    EXPECT_EQ(count["IDeviceSettings"], 64);
    EXPECT_EQ(count["IAdvanceSettings"], 19);
    EXPECT_EQ(count["IHostCommandExt"], 26);
    EXPECT_EQ(count["IDeviceCookie"], 3);
    // Slots 0 to 136. The nine counts add up to 385, the number of rows that the second test has
    // to call.
    EXPECT_EQ(count["IZTCommands"], 137);
}

using CatalogueSlots = SessionTest;

// Sets up a base that claims and answers as much as possible, starts the session, calls the slots
// in two passes and collects those that answer 5 without being listed in kFixedFive. With the base
// supporting what it can, a 5 points to the slot and not to the device. Statuses other than 5 are
// accepted, failures included, because the question is whether a slot has code behind it and not
// whether its operation succeeds with zeroed arguments.
TEST_F(CatalogueSlots, EveryCatalogueSlotReachesBuiltCode) {
    // One rig serves the whole test, so the slots run on the same object and what one setter
    // changes is still there for the slots after it. Just the arguments are new for each call.
    ZtRig rig;
    // Starts from a default record and fills in the setting and command lists. Events are not
    // added here; the slots that ask about events return bool, so their answers are not judged.
    sim::Metadata md;
    // The list is taken from the plug-in's own definition table, so a setting added there is
    // announced by the base with no change to this test. Without the announcement, a slot could
    // answer 5 merely because the device does not offer its setting.
    for (const auto& row : settingDefinitions) md.settings.push_back(row.identifier);
    // The same for commands, which the object looks up apart from settings.
    for (const auto& row : commandDefinitions) md.commands.push_back(row.identifier);
    // The lists and the handler are both in place before initWithMetadata runs, so whatever is
    // asked during start-up already meets them. Moving either below that line would start the
    // session against a base that is not yet set up.
    rig.base.root().setMetadata(md);
    // Every get-setting and command succeeds, with zero bytes after the identifier.
    rig.base.root().setHandler([](const sim::Request& r) -> std::optional<std::vector<szt::Packet>> {
        // A request need not carry an identifier, so the result is tested before it is used in the
        // reply. Without one the handler gives no reply of its own.
        const auto id = r.id();
        if (!id) return std::nullopt;
        // Left unset on purpose of the branches below: the two request types handled assign it,
        // and the remaining case returns before it is read. A further request type must assign it
        // too.
        uint8_t type;
        // The success type has to suit the request: a get-setting is answered with SettingSuccess
        // and a command with CommandSuccess. Other packet types get an empty optional, so the
        // handler builds no reply for them.
        if (r.packet.type == szt::GetSetting)
            type = szt::SettingSuccess;
        else if (r.packet.type == szt::PerformCommand)
            type = szt::CommandSuccess;
        else
            return std::nullopt;
        // The identifier comes first, repeating the one in the request, so the reply names the
        // setting or command it belongs to.
        std::vector<szt::Element> elements{szt::u16(*id)};
        // The handler does not know the layout of each reply, so it appends 48 zero elements,
        // enough to give many fields a value: a flag reads as false, a number or a length as 0.
        // These zeros matter to the result, since the bandwidth entries in kFixedFive are there
        // because of them. Filling with another value could change which slots answer 5.
        for (int i = 0; i < 48; ++i) elements.push_back(szt::u8(0));
        // One packet per answered request, made of 49 elements: the identifier and the 48 zeros.
        return std::vector<szt::Packet>{szt::Packet{szt::KindType1, type, szt::kRoot, elements}};
    });
    // Must come after the base is set up and before the first slot is called, because the slots
    // below are judged by the lists the object knows at that point.
    rig.initWithMetadata();

    // Collects the keys instead of failing at the first one, so a single run shows the full set of
    // slots that still need work.
    std::vector<std::string> unbuilt;
    // Counts calls rather than judged statuses, so that it can be compared with the size of the
    // catalogue at the end.
    size_t called = 0;
    // Calls one slot and sorts the outcome. No status, or a status other than 5, ends it there.
    // For a 5 the key decides: IDeviceSettings::getDECTMode is in kFixedFive and is let through,
    // while a 5 from IDeviceSettings::getPowerMode, which is not listed, is recorded. The
    // exemption permits a 5 and does not demand one, so a listed slot that answers something else
    // is accepted as well.
    auto run = [&](const SlotCall& s) {
        // Passes the typed slot number, the one EveryRowIsItsSlot compares with the declaration.
        const auto status = s.call(*rig.settings, s.slot);
        // Comes before the early returns, so slots without a status are counted too.
        ++called;
        // Must precede the next line, which reads the value: reading an empty optional is
        // undefined behaviour.
        if (!status) return;
        if (*status != DM_RESULT_NOT_SUPPORTED) return;
        // Looks up the full key and not the bare name, so an exemption for one interface does not
        // cover a method of the same name in another.
        if (!kFixedFive.count(s.key())) unbuilt.push_back(s.key());
    };
    // First pass: 378 of the 385 rows, in catalogue order, while the session is still running.
    for (const auto& s : kSlots)
        if (!kCalledLast.count(s.name)) run(s);
    // Second pass: the other 7 rows, again in catalogue order, so Release of IZTSettings comes
    // first, then ExitDevice, ZTEnable and deletingDestructor, and then the Release of
    // IZTMetadata, IZTRequest and IZTResponse. The test is the exact opposite of the one in the
    // first pass, so a row is called once and in one pass. If these ran among the rest, later
    // slots would be working on a session that had already ended.
    for (const auto& s : kSlots)
        if (kCalledLast.count(s.name)) run(s);
    // Holds as long as the two filters stay opposites. It fails if one is changed so that a row is
    // skipped or called twice, which would otherwise go unnoticed, since a slot that is not called
    // adds nothing to unbuilt.
    EXPECT_EQ(called, std::size(kSlots));
    std::string list;
    // Prints a key as an indented, quoted string with a comma, the same form as the entries of
    // kFixedFive. A key belongs in that set only once its operation is known to answer 5 by a rule
    // of its own; adding it for any other reason hides a slot with no code.
    for (const auto& k : unbuilt) list += "\n    \"" + k + "\",";
    // The verdict is one check over the whole run, and the list is printed only when it fails.
    EXPECT_TRUE(unbuilt.empty()) << "slots answering 5 without a rule of their own:" << list;
}

}  // namespace

}  // namespace zt_catalogue_slots_test
