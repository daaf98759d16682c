// What the host tells the host-command object about its device: version and
// language texts, device type, identifiers, the caller identity of the current
// call, and the exclusive-use and VOIP call state.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "frame/text.h"
#include "hostcommand/hid_usage.h"

namespace dm {

enum class IdentityText { Base, Remote, PIC, BTFW, VoicePromptVersion, VoicePromptLanguage, TuningFile };

// Longest host text kept, terminator included; longer texts are cut.
constexpr size_t kHostTextCapacity = 256;

class HostIdentity {
public:
    explicit HostIdentity(HidUsage& hid) : hid_(hid) {}

    bool isExclusive() const { return (registeredCommand_.load() & 8) != 0; }
    bool checkCallActive() const { return voipCallActive_.load(); }
    void setRegisteredCommand(int command) { registeredCommand_.store(command); }

    int getBaseVersion(DMChar* buffer, unsigned* count);
    void setBaseVersion(const DMChar* text);
    int getRemoteVersion(DMChar* buffer, unsigned* count);
    void setRemoteVersion(const DMChar* text);
    int getPICVersion(DMChar* buffer, unsigned* count);
    void setPICVersion(const DMChar* text);
    int getBTFWVersion(DMChar* buffer, unsigned* count);
    void setBTFWVersion(const DMChar* text);
    void setTuningFileVersion(const DMChar* text);
    int getVoicePromptLanguage(DMChar* buffer, unsigned* count);
    void setVoicePromptLanguage(const DMChar* text);
    int getVoicePromptVersion(DMChar* buffer, unsigned* count);
    void setVoicePromptVersion(const DMChar* text);

    void setHeadsetID(int id);
    int getFeatureSupported();
    void setFeatureSupported(int value);
    int getDeviceType(int* type);
    void setDeviceType(int type);
    void setProductId(int id);
    void setVersionNumber(int number);

    void setCallerId(const DMChar* text);
    // A copy of the caller identity that stays valid until the next call.
    const DMChar* atdText();

    void cacheDialedKey(int key) { dialedKey_.store(key); }
    int retrieveDialedKey(int* key);

    int setVOIPCallActive(bool active);

    // A copy of one text, taken under the lock (the version getter's texts).
    DMString text(IdentityText which);
    // The tuning-file version doubles as the cache of the device's answer:
    // the device is read without the lock, the lock only guards test and store.
    // A version read while the host changed the tuning files (a clear since
    // tuningFileClears gave clearsBefore) is not stored.
    void storeTuningFileVersion(const DMString& version, uint64_t clearsBefore);
    uint64_t tuningFileClears();
    void clearTuningFileVersion();

private:
    int getText(IdentityText which, const char* function, DMChar* buffer, unsigned* count);
    void setText(IdentityText which, const char* function, const DMChar* text);
    DMString& member(IdentityText which);

    HidUsage& hid_;
    std::mutex mutex_;  // the identity lock: texts, device type, headset id, feature value
    DMString base_, remote_ = asciiToWide("0"), pic_, btfw_ = asciiToWide("0");
    DMString voicePromptVersion_, voicePromptLanguage_, tuningFile_;
    int deviceType_ = 0;
    int headsetId_ = 0;
    int featureSupported_ = 0;
    uint64_t tuningFileClears_ = 0;

    std::atomic<int> productId_{0};
    std::atomic<int> versionNumber_{0};
    std::atomic<int> registeredCommand_{0};
    std::atomic<bool> voipCallActive_{false};
    std::atomic<int> dialedKey_{255};

    // Guards the caller identity and the copy handed out, which only atdText
    // writes; the input-report thread sets the identity while the host reads.
    std::mutex callerMutex_;
    DMString callerId_;
    DMString atdCopy_;
};

}  // namespace dm
