/*
 * Keeps the texts and numbers the host supplies about its device and hands texts back as copies.
 * The public text getters and setters pass an IdentityText and a trace name to getText and
 * setText, which reach the field through member and share mutex_. The caller identity has a lock
 * of its own, while the identifiers, the dialed key and the call flag are atomics. Code that fills
 * the tuning-file version from the device takes tuningFileClears first and passes that count to
 * storeTuningFileVersion, so a clear in between wins. setVOIPCallActive is the one method here
 * that writes to the device.
 */
#include "hostcommand/identity.h"

#include <algorithm>

#include "frame/log.h"
#include "frame/xcptnet.h"

namespace dm {

namespace {
// The host's text, bounded, replaces the stored one; a null text leaves it.
void storeHostText(std::mutex& mutex, DMString& stored, const DMChar* text) {
    if (!text) return;
    // Cut and copied before the lock is taken, so the locked part is only a swap; the old text is
    // freed after the unlock, because copy outlives lock.
    DMString copy = boundedWide(text, kHostTextCapacity);
    std::lock_guard<std::mutex> lock(mutex);
    stored.swap(copy);
}
}  // namespace

// Returns a reference to the field itself, so its contents may be read or written only under
// mutex_. TuningFile breaks out to the last return, which also gives a result for a value outside
// the enum.
DMString& HostIdentity::member(IdentityText which) {
    switch (which) {
        case IdentityText::Base: return base_;
        case IdentityText::Remote: return remote_;
        case IdentityText::PIC: return pic_;
        case IdentityText::BTFW: return btfw_;
        case IdentityText::VoicePromptVersion: return voicePromptVersion_;
        case IdentityText::VoicePromptLanguage: return voicePromptLanguage_;
        case IdentityText::TuningFile: break;
    }
    return tuningFile_;
}

// A too small buffer answers 3 and leaves the count: the host set these texts
// itself and knows their length.
int HostIdentity::getText(IdentityText which, const char* function, DMChar* buffer, unsigned* count) {
    DM_TRACE(function);
    std::lock_guard<std::mutex> lock(mutex_);
    const DMString& t = member(which);
    // The size must stay below the count, since the terminator needs a place too: a text of 4
    // characters needs a count of at least 5, and the count then becomes 5.
    if (!buffer || !count || t.size() >= *count) return DM_RESULT_ILLEGAL_ARGUMENT;
    std::copy(t.begin(), t.end(), buffer);
    buffer[t.size()] = 0;
    *count = static_cast<unsigned>(t.size() + 1);
    return 0;
}

void HostIdentity::setText(IdentityText which, const char* function, const DMChar* text) {
    DM_TRACE(function);
    storeHostText(mutex_, member(which), text);
}

DMString HostIdentity::text(IdentityText which) {
    std::lock_guard<std::mutex> lock(mutex_);
    return member(which);
}

void HostIdentity::storeTuningFileVersion(const DMString& version, uint64_t clearsBefore) {
    std::lock_guard<std::mutex> lock(mutex_);
    // With a count of 2 taken before the device read, a clear during the read makes it 3, the test
    // fails and the outdated answer is dropped.
    if (tuningFileClears_ == clearsBefore) tuningFile_ = version;
}

uint64_t HostIdentity::tuningFileClears() {
    std::lock_guard<std::mutex> lock(mutex_);
    return tuningFileClears_;
}

void HostIdentity::clearTuningFileVersion() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Text and count change under one lock, so no storeTuningFileVersion can run between them.
    tuningFile_.clear();
    ++tuningFileClears_;
}

int HostIdentity::getBaseVersion(DMChar* b, unsigned* c) {
    return getText(IdentityText::Base, "BaseHostCommand2::getBaseVersion", b, c);
}
void HostIdentity::setBaseVersion(const DMChar* t) { setText(IdentityText::Base, "BaseHostCommand2::setBaseVersion", t); }
int HostIdentity::getRemoteVersion(DMChar* b, unsigned* c) {
    return getText(IdentityText::Remote, "BaseHostCommand2::getRemoteVersion", b, c);
}
void HostIdentity::setRemoteVersion(const DMChar* t) {
    setText(IdentityText::Remote, "BaseHostCommand2::setRemoteVersion", t);
}
int HostIdentity::getPICVersion(DMChar* b, unsigned* c) {
    return getText(IdentityText::PIC, "BaseHostCommand2::getPICVersion", b, c);
}
void HostIdentity::setPICVersion(const DMChar* t) { setText(IdentityText::PIC, "BaseHostCommand2::setPICVersion", t); }
int HostIdentity::getBTFWVersion(DMChar* b, unsigned* c) {
    return getText(IdentityText::BTFW, "BaseHostCommand2::getBTFWVersion", b, c);
}
void HostIdentity::setBTFWVersion(const DMChar* t) { setText(IdentityText::BTFW, "BaseHostCommand2::setBTFWVersion", t); }
void HostIdentity::setTuningFileVersion(const DMChar* t) {
    setText(IdentityText::TuningFile, "BaseHostCommand2::setTuningFileVersion", t);
}
int HostIdentity::getVoicePromptLanguage(DMChar* b, unsigned* c) {
    return getText(IdentityText::VoicePromptLanguage, "BaseHostCommand2::getVoicePromptLanguage", b, c);
}
void HostIdentity::setVoicePromptLanguage(const DMChar* t) {
    setText(IdentityText::VoicePromptLanguage, "BaseHostCommand2::setVoicePromptLanguage", t);
}
int HostIdentity::getVoicePromptVersion(DMChar* b, unsigned* c) {
    return getText(IdentityText::VoicePromptVersion, "BaseHostCommand2::getVoicePromptVersion", b, c);
}
void HostIdentity::setVoicePromptVersion(const DMChar* t) {
    setText(IdentityText::VoicePromptVersion, "BaseHostCommand2::setVoicePromptVersion", t);
}

void HostIdentity::setHeadsetID(int id) {
    DM_TRACE("BaseHostCommand2::setHeadsetID");
    std::lock_guard<std::mutex> lock(mutex_);
    headsetId_ = id;
}

int HostIdentity::getFeatureSupported() {
    DM_TRACE("BaseHostCommand2::getFeatureSupported");
    std::lock_guard<std::mutex> lock(mutex_);
    return featureSupported_;
}

void HostIdentity::setFeatureSupported(int value) {
    DM_TRACE("BaseHostCommand2::setFeatureSupported");
    std::lock_guard<std::mutex> lock(mutex_);
    featureSupported_ = value;
}

int HostIdentity::getDeviceType(int* type) {
    DM_TRACE("BaseHostCommand2::getDeviceType");
    if (!type) return DM_RESULT_ILLEGAL_ARGUMENT;
    std::lock_guard<std::mutex> lock(mutex_);
    *type = deviceType_;
    return 0;
}

void HostIdentity::setDeviceType(int type) {
    DM_TRACE("BaseHostCommand2::setDeviceType");
    std::lock_guard<std::mutex> lock(mutex_);
    deviceType_ = type;
}

void HostIdentity::setProductId(int id) {
    DM_TRACE("BaseHostCommand2::setProductId");
    // An atomic of its own, so mutex_ is not needed here.
    productId_.store(id);
}

void HostIdentity::setVersionNumber(int number) {
    DM_TRACE("BaseHostCommand2::setVersionNumber");
    versionNumber_.store(number);
}

void HostIdentity::setCallerId(const DMChar* text) {
    DM_TRACE("BaseHostCommand2::setCallerId");
    storeHostText(callerMutex_, callerId_, text);
}

// The pointer leads into atdCopy_, not callerId_, so a setCallerId on another thread cannot change
// the text while the host reads it.
const DMChar* HostIdentity::atdText() {
    std::lock_guard<std::mutex> lock(callerMutex_);
    atdCopy_ = callerId_;
    return atdCopy_.c_str();
}

// The exchange takes the key and puts 255 back in one step, so a key is handed out once: after
// cacheDialedKey(7) the first call gives 7 and the next gives 255.
int HostIdentity::retrieveDialedKey(int* key) {
    DM_TRACE("BaseHostCommand2::retrieveDialedKey");
    if (!key) return DM_RESULT_ILLEGAL_ARGUMENT;
    *key = dialedKey_.exchange(255);
    return 0;
}

int HostIdentity::setVOIPCallActive(bool active) {
    DM_TRACE("BaseHostCommand2::setVOIPCallActive");
    return DM_xcptnet([&] {
        if (!hid_.attributesOrLog(
                "BaseHostCommand2::setVOIPCallActive::<lambda_8ed9bc2ede4e91be09016c6ec4a303a6>::operator ()"))
            return int(DM_RESULT_FAIL);
        if (!hid_.hasButton(kUsageVOIPCallActive, HID_REPORT_OUTPUT)) return int(DM_RESULT_NOT_SUPPORTED);
        int status = hid_.setOutputUsage(kVendorPage, kUsageVOIPCallActive, active ? 1 : 0);
        // Changes only after a write of status 0, so a failed write leaves checkCallActive at the
        // last state that was accepted.
        if (status == 0) voipCallActive_.store(active);
        return status;
    });
}

}  // namespace dm
