// A stand-in for the embedded ZT object's IDeviceSettings table: every slot
// records its name and argument, getters write a set value, and all answer
// one set status.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "settings_interfaces.h"

// Stands where the code under test expects an IDeviceSettings, so that a test can see which slot a
// call reached and with what argument. A test sets the fields, makes its calls and then compares
// the list of calls. The slots do not affect one another: a value passed to a setter is recorded
// but never comes back from the matching getter. No lock guards the lists, so calls and checks
// must not overlap on different threads.
struct FakeDeviceSettings final : IDeviceSettings {
    // One call as recorded. A call fills either the value or the pointer, and the other keeps its
    // default, so {"setVOIPRing", 3} describes a setter call in full.
    struct Call {
        std::string slot;
        long long value = 0;            // setters: the value passed
        const void* pointer = nullptr;  // getters: the host's pointer
        // Compares all three members, so a test can match a whole list of calls at once. Pointers
        // are equal only when they are the same address; what they point to is not looked at.
        bool operator==(const Call&) const = default;
    };

    // The status answered by every slot, unless dataResults has an entry for a setData call. It
    // does not hold the getters back: they write their value even when this is set to a failure.
    int result = 0;
    // Shared by all int getters, so the value alone does not tell which getter ran; the slot name
    // in calls does.
    int intValue = 42;
    // The same for all bool getters.
    bool flagValue = true;
    // In order of arrival over all slots. It is never emptied here, so a test that checks in
    // stages has to clear it itself.
    std::vector<Call> calls;
    // setData: the bytes of every call, and per call the status to answer (else result).
    std::vector<std::vector<uint8_t>> dataWrites;
    // Matched to dataWrites by position. With {5, 0} the first setData answers 5, the second 0 and
    // the third falls back to result. Clearing dataWrites starts the positions again from the
    // first.
    std::vector<int> dataResults;

    // The pattern of the getters with an output pointer: a null pointer is not written to, but the
    // call is still recorded, with null as its pointer, and still answers result. The slot name is
    // typed by hand, so a new getter copied from this line needs it changed along with the
    // method's name, or its calls would be recorded under the old one.
    int getVOIPRing(int* value) override { if (value) *value = intValue; return pointerCall("getVOIPRing", value); }
    // The pattern of the setters: the argument is widened to the record's one value type and goes
    // no further. Negative numbers keep their value.
    int setVOIPRing(int value) override { return call("setVOIPRing", static_cast<long long>(value)); }
    int getVOIPBandwidth(int* value) override { if (value) *value = intValue; return pointerCall("getVOIPBandwidth", value); }
    int setVOIPBandwidth(int value) override { return call("setVOIPBandwidth", static_cast<long long>(value)); }
    int getVOIPRingVolume(int* value) override { if (value) *value = intValue; return pointerCall("getVOIPRingVolume", value); }
    int setVOIPRingVolume(int value) override { return call("setVOIPRingVolume", static_cast<long long>(value)); }
    int getVOIPToneControl(int* value) override { if (value) *value = intValue; return pointerCall("getVOIPToneControl", value); }
    int setVOIPToneControl(int value) override { return call("setVOIPToneControl", static_cast<long long>(value)); }
    int getPSTNRing(int* value) override { if (value) *value = intValue; return pointerCall("getPSTNRing", value); }
    int setPSTNRing(int value) override { return call("setPSTNRing", static_cast<long long>(value)); }
    int getPSTNBandwidth(int* value) override { if (value) *value = intValue; return pointerCall("getPSTNBandwidth", value); }
    int setPSTNBandwidth(int value) override { return call("setPSTNBandwidth", static_cast<long long>(value)); }
    int getPSTNRingVolume(int* value) override { if (value) *value = intValue; return pointerCall("getPSTNRingVolume", value); }
    int setPSTNRingVolume(int value) override { return call("setPSTNRingVolume", static_cast<long long>(value)); }
    int getPSTNToneControl(int* value) override { if (value) *value = intValue; return pointerCall("getPSTNToneControl", value); }
    int setPSTNToneControl(int value) override { return call("setPSTNToneControl", static_cast<long long>(value)); }
    int getMobileRing(int* value) override { if (value) *value = intValue; return pointerCall("getMobileRing", value); }
    int setMobileRing(int value) override { return call("setMobileRing", static_cast<long long>(value)); }
    int getMobileBandwidth(int* value) override { if (value) *value = intValue; return pointerCall("getMobileBandwidth", value); }
    int setMobileBandwidth(int value) override { return call("setMobileBandwidth", static_cast<long long>(value)); }
    int getMobileRingVolume(int* value) override { if (value) *value = intValue; return pointerCall("getMobileRingVolume", value); }
    int setMobileRingVolume(int value) override { return call("setMobileRingVolume", static_cast<long long>(value)); }
    int getMuteTone(int* value) override { if (value) *value = intValue; return pointerCall("getMuteTone", value); }
    int setMuteTone(int value) override { return call("setMuteTone", static_cast<long long>(value)); }
    int getToneVolume(int* value) override { if (value) *value = intValue; return pointerCall("getToneVolume", value); }
    int setToneVolume(int value) override { return call("setToneVolume", static_cast<long long>(value)); }
    int getMuteToneVolume(int* value) override { if (value) *value = intValue; return pointerCall("getMuteToneVolume", value); }
    int setMuteToneVolume(int value) override { return call("setMuteToneVolume", static_cast<long long>(value)); }
    int getActiveCallRing(int* value) override { if (value) *value = intValue; return pointerCall("getActiveCallRing", value); }
    int setActiveCallRing(int value) override { return call("setActiveCallRing", static_cast<long long>(value)); }
    int getAntiStartleEnabled(bool* enabled) override { if (enabled) *enabled = flagValue; return pointerCall("getAntiStartleEnabled", enabled); }
    // A bool is recorded as a number, 1 for true and 0 for false, so the expected call has to be
    // written that way.
    int setAntiStartleEnabled(bool enabled) override { return call("setAntiStartleEnabled", static_cast<long long>(enabled)); }
    int getAudioLimit(int* limit) override { if (limit) *limit = intValue; return pointerCall("getAudioLimit", limit); }
    int setAudioLimit(int limit) override { return call("setAudioLimit", static_cast<long long>(limit)); }
    int getG616Enabled(bool* enabled) override { if (enabled) *enabled = flagValue; return pointerCall("getG616Enabled", enabled); }
    int setG616Enabled(bool enabled) override { return call("setG616Enabled", static_cast<long long>(enabled)); }
    int getOTAEnabled(bool* enabled) override { if (enabled) *enabled = flagValue; return pointerCall("getOTAEnabled", enabled); }
    int setOTAEnabled(bool enabled) override { return call("setOTAEnabled", static_cast<long long>(enabled)); }
    int getQuickraiseEnabled(bool* enabled) override { if (enabled) *enabled = flagValue; return pointerCall("getQuickraiseEnabled", enabled); }
    int setQuickraiseEnabled(bool enabled) override { return call("setQuickraiseEnabled", static_cast<long long>(enabled)); }
    int getPowerMode(int* mode) override { if (mode) *mode = intValue; return pointerCall("getPowerMode", mode); }
    int setPowerMode(int mode) override { return call("setPowerMode", static_cast<long long>(mode)); }
    // Unlike the other getters this one has no output pointer, so it is recorded as a setter is,
    // with the type as its value.
    int getData(int type) override { return call("getData", static_cast<long long>(type)); }
    // The call goes into two lists: its type into calls and its bytes into dataWrites. The length
    // is not recorded by itself; it shows only as the size of the copied bytes.
    int setData(int type, const void* bytes, int length) override {
        const auto* b = static_cast<const uint8_t*>(bytes);
        // The bytes are copied, so the caller may reuse its buffer after the call. A null pointer
        // or a length of zero or less stores an empty entry instead of none, because dataWrites
        // and dataResults are matched by position and a skipped entry would shift every later
        // status.
        if (b && length > 0) dataWrites.emplace_back(b, b + length);
        else dataWrites.emplace_back();
        int status = call("setData", type);
        // This call's entry is already in the list, so its position is the size less one: 0 for
        // the first call.
        size_t n = dataWrites.size() - 1;
        // Calls past the end of dataResults answer the common status.
        return n < dataResults.size() ? dataResults[n] : status;
    }
    // This slot and the next are getters without a setter.
    int isPasswordProtected(bool* isProtected) override { if (isProtected) *isProtected = flagValue; return pointerCall("isPasswordProtected", isProtected); }
    int getDECTMode(bool* mode) override { if (mode) *mode = flagValue; return pointerCall("getDECTMode", mode); }
    int getTWAPeriod(int* period) override { if (period) *period = intValue; return pointerCall("getTWAPeriod", period); }
    int setTWAPeriod(int period) override { return call("setTWAPeriod", static_cast<long long>(period)); }
    int getPhoneLine(int* line) override { if (line) *line = intValue; return pointerCall("getPhoneLine", line); }
    int setPhoneLine(int line) override { return call("setPhoneLine", static_cast<long long>(line)); }
    int getBTInterfaceEnabled(bool* enabled) override { if (enabled) *enabled = flagValue; return pointerCall("getBTInterfaceEnabled", enabled); }
    int setBTInterfaceEnabled(bool enabled) override { return call("setBTInterfaceEnabled", static_cast<long long>(enabled)); }
    int getBTAutoConnectEnabled(bool* enabled) override { if (enabled) *enabled = flagValue; return pointerCall("getBTAutoConnectEnabled", enabled); }
    int setBTAutoConnectEnabled(bool enabled) override { return call("setBTAutoConnectEnabled", static_cast<long long>(enabled)); }
    // Takes no argument, so a fixed 0 is recorded as its value; the same holds for
    // clearDeviceList.
    int restoreDefaultSettings() override { return call("restoreDefaultSettings", 0); }
    int getACLPollingEnabled(bool* enabled) override { if (enabled) *enabled = flagValue; return pointerCall("getACLPollingEnabled", enabled); }
    int setACLPollingEnabled(bool enabled) override { return call("setACLPollingEnabled", static_cast<long long>(enabled)); }
    int getBTVoiceCommandEnabled(bool* enabled) override { if (enabled) *enabled = flagValue; return pointerCall("getBTVoiceCommandEnabled", enabled); }
    int setBTVoiceCommandEnabled(bool enabled) override { return call("setBTVoiceCommandEnabled", static_cast<long long>(enabled)); }
    int clearDeviceList() override { return call("clearDeviceList", 0); }
    int getVolumeControlOrientation(int* orientation) override { if (orientation) *orientation = intValue; return pointerCall("getVolumeControlOrientation", orientation); }
    int setVolumeControlOrientation(int orientation) override { return call("setVolumeControlOrientation", static_cast<long long>(orientation)); }
    int getA2DPEnabled(bool* enabled) override { if (enabled) *enabled = flagValue; return pointerCall("getA2DPEnabled", enabled); }
    int setA2DPEnabled(bool enabled) override { return call("setA2DPEnabled", static_cast<long long>(enabled)); }

private:
    // Records first and then answers, so a call that is told to fail is still in the list.
    int call(const char* slot, long long value) {
        calls.push_back({slot, value, nullptr});
        return result;
    }
    // Keeps the address only and never reads through it. The caller's variable may be gone when
    // the list is checked, so a test should compare the pointer and not follow it.
    int pointerCall(const char* slot, const void* pointer) {
        calls.push_back({slot, 0, pointer});
        return result;
    }
};
