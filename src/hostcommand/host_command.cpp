/*
 * Implements the host-facing command object by joining HID access, pipe frames, ZT settings,
 * identity texts and state queries. Host calls enter through enterCall, most run their body inside
 * an exception net, and the work goes to the member that owns it. The constructor attaches the
 * device attributes and fills the output report cache; registerCommand then signs on or off and
 * fills or clears that cache again. Data jobs run on the worker queue and take the lifeline first,
 * so they are dropped once the object can no longer be entered. Release stops the worker and
 * deletes the object.
 */
#include "hostcommand/host_command.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <string>

#include "frame/log.h"
#include "frame/xcptnet.h"
#include "connected_interfaces.h"
#include "zt_settings_interfaces.h"

using namespace dm::vendor;

namespace {
constexpr int kDevicePathCapacity = 256;

// The returned functions refer to zt, so it must outlive whatever holds them; here both are
// members of the same object.
dm::ZtFallbacks ztFallbacks(ZTDeviceSettings& zt) {
    dm::ZtFallbacks f;
    f.isSettingSupported = [&zt](uint16_t setting) { return zt.isSettingSupported(setting); };
    // The ZT object's own headset type is an empty answer.
    f.getHeadsetType = [](int* type) {
        *type = 0;
        return int(DM_RESULT_NOT_SUPPORTED);
    };
    return f;
}

// Copies a text with its terminator when it fits; 2 otherwise, buffer untouched.
int copyText(const DMString& text, DMChar* buffer, int capacity) {
    // The terminator needs its own place: a text of 4 characters needs a capacity of 5. Capacity
    // is tested for less than 1 first, since the cast would turn a negative one into a huge size.
    if (capacity < 1 || text.size() >= static_cast<size_t>(capacity)) return DM_RESULT_BUFFER_TOO_SMALL;
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = 0;
    return 0;
}

std::atomic<bool> identityFault{false};
// Where a test makes an identity slot's body throw, as a failed lock would.
void identityFaultPoint() {
    // The exchange clears the flag as it reads it, so one request makes exactly one slot throw.
    if (identityFault.exchange(false)) throw std::runtime_error("injected identity failure");
}
}  // namespace

namespace dm::test {
void throwInNextIdentitySlot() { identityFault.store(true); }
}  // namespace dm::test

BaseHostCommand2::BaseHostCommand2(IDevice* device)
    : hostDevice_(device),
      ztSettings_(device),
      identity_(hid_),
      pipe_(hid_,
            [this](const uint8_t* bytes, int length) { return setMorelGUID(bytes, static_cast<uint32_t>(length)); }),
      queries_(hid_, identity_, device, ztFallbacks(ztSettings_)),
      data_(pipe_, [this] {
          // The port's functions capture this and are called later, so they reach members through
          // the finished object rather than at construction time.
          dm::ZtDataPort port;
          port.setZTData = [this](int direction, const uint8_t* bytes, int length) {
              return ztSettings_.setZTData(direction, bytes, length);
          };
          // A job holds the object as a host call does, so a Release while it
          // runs ends the object only once it is over (on another thread, as
          // the end joins this one); one that starts after Release is dropped.
          port.post = [this](std::function<void()> job) {
              // The lifeline is captured as its own copy and not reached through this, because the
              // object may already be gone when the job gets its turn.
              worker_.queue().Enqueue([line = lifeline_, job = std::move(job)] {
                  if (const auto use = line->tryEnter()) job();
              });
          };
          port.getFeatureLock = [this](uint16_t* list, unsigned* count) {
              return ztCommands().getFeatureLock(list, count);
          };
          port.getFeatureLockMask = [this](uint16_t* list, unsigned* count) {
              return ztCommands().getFeatureLockMask(list, count);
          };
          port.setFeatureLock = [this](const uint16_t* list, unsigned count) {
              return ztCommands().setFeatureLock(list, static_cast<int32_t>(count));
          };
          return port;
      }()) {
    DM_TRACE("BaseHostCommand2::BaseHostCommand2");
    query_.setOwner(this);
    ztSettings_.setLifeline(lifeline_.get());
    // Without a device the object stays usable but has no attributes, so the HID calls answer with
    // their own failure codes.
    if (!hostDevice_) return;
    IDeviceAttributes* attributes = nullptr;
    hostDevice_->getDeviceAttributes(&attributes);  // the status says nothing the pointer does not
    // Must come before initOutputReportBuffers, which fills nothing while the attributes are
    // missing. A null pointer is attached as it is.
    hid_.attach(attributes);
    DMChar path[kDevicePathCapacity] = {};
    // A failed call leaves devicePath_ as it was; on success the conversion is bounded by the
    // buffer's capacity.
    if (hostDevice_->getDevicePath(path, kDevicePathCapacity) == 0) devicePath_ = boundedWide(path, kDevicePathCapacity);
    if (IDeviceManager* manager = hostDevice_->getDeviceManager()) manager->getDeviceExt(hostDevice_, 0);
    hid_.initOutputReportBuffers();
}

BaseHostCommand2::~BaseHostCommand2() = default;

// ---- Life cycle ----

void BaseHostCommand2::Release() {
    DM_TRACE("BaseHostCommand2::Release");
    // The stop sits inside the exception net so that a throw from it does not skip the delete
    // below.
    xcptnet([&] { worker_.stop(); });
    delete this;
}

void* BaseHostCommand2::deletingDestructor(unsigned flags) {
    // The address is taken first, because this must not be used after either branch; it is
    // returned as a plain value. Bit 0 decides: flags 1 destroys and frees, flags 0 only destroys
    // and leaves the storage to the caller.
    void* self = this;
    if (flags & 1)
        delete this;
    else
        this->~BaseHostCommand2();
    return self;
}

int BaseHostCommand2::setZTData(int direction, const uint8_t* bytes, int length) {
    // The guard has to be a named local. As an unnamed temporary it would end at the semicolon and
    // the body would run without it. It is declared before the net, so it covers the whole body.
    const auto inCall = enterCall();
    return DM_xcptnet([&] { return ztSettings_.setZTData(direction, bytes, length); });
}

bool BaseHostCommand2::isZTSupported() {
    const auto inCall = enterCall();
    return xcptnet([&] { return queries_.isZTSupported(); });
}

int BaseHostCommand2::InitDevice() {
    const auto inCall = enterCall();
    return DM_xcptnet([&] {
        // Without the ZT report there is nothing to initialise.
        if (!queries_.isZTSupported()) return int(DM_RESULT_NOT_SUPPORTED);
        // The result of this step is not looked at; the caller gets the status of
        // populateConnectionTechnologies.
        ztSettings_.InitDevice();
        return ztSettings_.populateConnectionTechnologies();
    });
}

void BaseHostCommand2::enableDisplayPipe() {
    const auto inCall = enterCall();
    xcptnet([&] { pipe_.enableDisplayPipe(); });
}

int BaseHostCommand2::getDeviceMuteState(int* state) {
    const auto inCall = enterCall();
    return queries_.getDeviceMuteState(state);
}

// ---- HID usage accessors ----

int BaseHostCommand2::setOutputUsage(uint16_t page, uint16_t usage, uint8_t on) {
    const auto inCall = enterCall();
    return DM_xcptnet([&] { return hid_.setOutputUsage(page, usage, on); });
}
int BaseHostCommand2::setOutputUsages(uint16_t page, std::vector<uint16_t> usages, uint8_t on) {
    const auto inCall = enterCall();
    // The list was received by value, so it can be moved on without a second copy.
    return DM_xcptnet([&] { return hid_.setOutputUsages(page, std::move(usages), on); });
}
int BaseHostCommand2::setOutputValue(uint16_t page, uint16_t usage, int value) {
    const auto inCall = enterCall();
    return DM_xcptnet([&] { return hid_.setOutputValue(page, usage, value); });
}
int BaseHostCommand2::getFeatureUsage(uint16_t page, uint16_t usage, uint8_t* on) {
    const auto inCall = enterCall();
    return DM_xcptnet([&] { return hid_.getFeatureUsage(page, usage, on); });
}
int BaseHostCommand2::setFeatureUsage(uint16_t page, uint16_t usage, uint8_t on) {
    const auto inCall = enterCall();
    return DM_xcptnet([&] { return hid_.setFeatureUsage(page, usage, on); });
}
int BaseHostCommand2::getFeatureValue(uint16_t page, uint16_t usage, int* value) {
    const auto inCall = enterCall();
    return DM_xcptnet([&] { return hid_.getFeatureValue(page, usage, value); });
}
int BaseHostCommand2::getInputUsage(uint16_t page, uint16_t usage, uint8_t* on) {
    const auto inCall = enterCall();
    return DM_xcptnet([&] { return hid_.getInputUsage(page, usage, on); });
}
int BaseHostCommand2::getInputValue(uint16_t page, uint16_t usage, int* value) {
    const auto inCall = enterCall();
    return DM_xcptnet([&] { return hid_.getInputValue(page, usage, value); });
}
int BaseHostCommand2::setFeatureValue(uint16_t page, uint16_t usage, int value) {
    const auto inCall = enterCall();
    return DM_xcptnet([&] { return hid_.setFeatureValue(page, usage, value); });
}

// ---- IHostCommand ----

int BaseHostCommand2::setRing(bool on) {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::setRing");
    // Goes through the cached output report, so the ring state is sent together with the other
    // states last written to that report.
    return DM_xcptnet([&] { return hid_.setOutputUsage(kVendorPage, kUsageRing, on ? 1 : 0); });
}

int BaseHostCommand2::getAudioState(int* state) {
    const auto inCall = enterCall();
    return queries_.getAudioState(state);
}
int BaseHostCommand2::setAudioState(int state) {
    const auto inCall = enterCall();
    return queries_.setAudioState(state);
}
int BaseHostCommand2::getMute(bool* muted) {
    const auto inCall = enterCall();
    // No net is added here: the query's status is returned directly, as in the other calls that
    // only forward to queries_.
    return queries_.getMute(muted);
}
bool BaseHostCommand2::isSupported(int feature) {
    const auto inCall = enterCall();
    return queries_.isSupported(feature);
}

int BaseHostCommand2::registerCommand(int command) {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::registerCommand");
    return DM_xcptnet([&] {
        // Recorded before the switch, so it is kept even when the command is unknown or the
        // sign-on below fails.
        identity_.setRegisteredCommand(command);
        switch (command) {
            case 1:
            case 5:
            case 13: {
                // Runs first because an earlier sign-off may have emptied the cache, and the
                // firmware request at the end needs a cached report to be sent.
                hid_.initOutputReportBuffers();
                // A failed sign-on ends the command, and the device is not initialised.
                if (int s = pipe_.initSignOnExclusive(true)) return s;
                // The results of this and the next two steps are dropped: a device without ZT,
                // display pipe or firmware usage still registers with 0.
                InitDevice();
                enableDisplayPipe();
                getDeviceFirmwareVersion();
                return 0;
            }
            case 16: {
                // Here the sign-on status is kept and returned last, so the initialisation runs
                // even when the device has no sign-on usage. The cache is not filled and the
                // display pipe is not enabled.
                int status = pipe_.initSignOnExclusive(true);
                InitDevice();
                getDeviceFirmwareVersion();
                return status;
            }
            case 2:
                // The ZT side is shut down before the sign-off; from there command 2 does the same
                // as 64.
                ztSettings_.ExitDevice();
                [[fallthrough]];
            case 64: {
                int status = pipe_.initSignOnExclusive(false);
                // The cache is dropped only after a successful sign-off. From then on, on/off
                // output writes send nothing and answer 0 until the cache is filled again.
                if (status == 0) hid_.cleanupOutputReportUsages();
                return status;
            }
            // Signs off like 64 but keeps the cached reports, so output writes go on working.
            case 32: return pipe_.initSignOnExclusive(false);
            default: return int(DM_RESULT_FAIL);
        }
    });
}

int BaseHostCommand2::getDeviceFirmwareVersion() {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::getDeviceFirmwareVersion");
    if (!hid_.hasButton(kUsageDeviceFirmwareVersion, HID_REPORT_OUTPUT)) return DM_RESULT_NOT_SUPPORTED;
    bool pressFailed = false;
    // This only presses and releases the request usage; no version text is returned from here. A
    // press that could not be sent becomes DM_RESULT_NOT_SUPPORTED, while a failed release passes
    // on its own status.
    int status = hid_.pressOutputUsage(kVendorPage, kUsageDeviceFirmwareVersion, &pressFailed);
    return pressFailed ? int(DM_RESULT_NOT_SUPPORTED) : status;
}

int BaseHostCommand2::hostNumber(int value, DMChar* buffer, int capacity) {
    const auto inCall = enterCall();
    if (capacity < 1) return DM_RESULT_FAIL;
    // Every failure becomes DM_RESULT_FAIL, including a buffer too small for the digits, where
    // copyText would answer DM_RESULT_BUFFER_TOO_SMALL.
    return intToHexWide(value, buffer, capacity) == 0 ? 0 : int(DM_RESULT_FAIL);
}

int BaseHostCommand2::getVersion(int kind, DMChar* buffer, int capacity) {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::getVersion");
    return DM_xcptnet([&] { return versionText(kind, buffer, capacity); });
}

int BaseHostCommand2::versionText(int kind, DMChar* buffer, int capacity) {
    // getVersion has already entered, so enterCall must allow nested entry on the same thread;
    // registerCommand relies on the same when it calls InitDevice.
    const auto inCall = enterCall();
    using dm::IdentityText;
    // Kinds outside 1 to 9 end here, which is why the default branch of the switch stands for kind
    // 9 alone.
    if (kind < 1 || kind > 9) return DM_RESULT_NOT_SUPPORTED;
    if (!buffer) return DM_RESULT_BUFFER_TOO_SMALL;
    auto copy = [&](const DMString& text) { return copyText(text, buffer, capacity); };
    auto number = [&](int value) { return hostNumber(value, buffer, capacity); };
    // Without a device the number is 0, so the caller still gets a text and not an error.
    auto hostVersion = [&] { return number(hostDevice_ ? hostDevice_->getVersionNumber() : 0); };
    // Every text is a copy taken under the identity lock; no lock is held past it.
    switch (kind) {
        case 1: return hostVersion();
        case 2:
            if (queries_.isCorded()) return hostVersion();
            // Needed before the hasValue test, which is also false without attributes: the caller
            // gets an empty text and status 0 instead of a detour through the ZT object.
            if (!hid_.attributes()) return copy({});
            if (hid_.hasValue(kUsageBaseVersion, HID_REPORT_INPUT)) return copy(identity_.text(IdentityText::Base));
            {
                // The base's ZT firmware version; without one the host number stands in.
                const DMString firmware = static_cast<IZTSettings&>(forwardTarget()).getFirmwareVersion(kind);
                // An empty firmware text is taken as no answer, so kind 2 does not return an empty
                // text on this path.
                if (firmware.empty()) return hostVersion();
                return copy(firmware);
            }
        case 3:
            if (!hid_.attributes()) return copy({});
            // Tested before the remote version usage, so a device with this feature gets the host
            // number even if it declares the usage too.
            if (queries_.isSupported(20)) return hostVersion();
            if (hid_.hasValue(kUsageRemoteVersion, HID_REPORT_INPUT)) return copy(identity_.text(IdentityText::Remote));
            // No USB-connected device is looked for yet: the text of every other case.
            return copy(asciiToWide("0"));
        case 4: return copy(identity_.text(IdentityText::BTFW));
        case 5: {
            // Read from the device while empty, without the identity lock
            // held across the exchanges; kept unless the host changed the
            // tuning files meanwhile.
            const uint64_t clears = identity_.tuningFileClears();
            DMString tuning = identity_.text(IdentityText::TuningFile);
            if (tuning.empty()) {
                // A failed read returns its status at once, so nothing is stored and the next call
                // tries again.
                if (int status = getTuningFileVersion(tuning)) return status;
                identity_.storeTuningFileVersion(tuning, clears);
            }
            // The local copy is returned whether or not it was stored, so this caller gets the
            // text just read.
            return copy(tuning);
        }
        case 6: return copy(identity_.text(IdentityText::PIC));
        case 7: return copy(identity_.text(IdentityText::VoicePromptVersion));
        case 8: {
            if (!hid_.attributes()) return copy({});
            // The device's own feature value comes first; a failed read is returned and does not
            // fall back to the ZT command below.
            if (hid_.hasValue(kUsageBootloaderVersion, HID_REPORT_FEATURE)) {
                int value = 0;
                if (int s = hid_.getFeatureValue(kVendorPage, kUsageBootloaderVersion, &value)) return s;
                return number(value);
            }
            // The ZT command gives two numbers, and only the first goes into the text.
            uint16_t first = 0, second = 0;
            if (int s = static_cast<IZTCommands&>(forwardTarget()).getBootloaderVersion(&first, &second)) return s;
            return number(first);
        }
        default: {
            uint16_t a = 0, b = 0, c = 0, d = 0;
            // A failed set id read gives an empty text with status 0, not an error.
            if (getSetID(&a, &b, &c, &d) != 0) return copy({});
            std::string text = std::to_string(a) + "." + std::to_string(b) + "." + std::to_string(c) + "." +
                               std::to_string(d);
            return copy(asciiToWide(text));
        }
    }
}

// ---- IVOIPCall, IHostCommandInternal, IHostCommandInternal2 ----

int BaseHostCommand2::setVOIPCallActive(bool active) {
    const auto inCall = enterCall();
    return identity_.setVOIPCallActive(active);
}

bool BaseHostCommand2::isExclusive() {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::isExclusive");
    return identity_.isExclusive();
}

bool BaseHostCommand2::checkCallActive() {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::checkCallActive");
    return identity_.checkCallActive();
}

bool BaseHostCommand2::getMuteState() {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::getMuteState");
    return xcptnet([&] {
        bool muted = false;
        // The status is ignored; when the query writes nothing, the initial false is returned, so
        // an unreadable mute state counts as not muted.
        queries_.getMute(&muted);
        return muted;
    });
}

void BaseHostCommand2::setMuteState(int state) {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::setMuteState");
    // Any non-zero state mutes. The status of the write is lost, since the method returns nothing.
    xcptnet([&] { queries_.setDeviceMute(state != 0); });
}

int BaseHostCommand2::getBaseVersion(DMChar* b, unsigned* c) {
    const auto inCall = enterCall();
    // The buffer and the count pointer go straight to identity_, which decides about sizes and
    // null pointers; the other text getters of this group work the same way.
    return DM_xcptnet([&] { return identity_.getBaseVersion(b, c); });
}
void BaseHostCommand2::setBaseVersion(const DMChar* t) {
    const auto inCall = enterCall();
    xcptnet([&] { identity_.setBaseVersion(t); });
}
int BaseHostCommand2::getRemoteVersion(DMChar* b, unsigned* c) {
    const auto inCall = enterCall();
    return DM_xcptnet([&] { return identity_.getRemoteVersion(b, c); });
}
void BaseHostCommand2::setRemoteVersion(const DMChar* t) {
    const auto inCall = enterCall();
    xcptnet([&] { identity_.setRemoteVersion(t); });
}
int BaseHostCommand2::getPICVersion(DMChar* b, unsigned* c) {
    const auto inCall = enterCall();
    return DM_xcptnet([&] { return identity_.getPICVersion(b, c); });
}
void BaseHostCommand2::setPICVersion(const DMChar* t) {
    const auto inCall = enterCall();
    xcptnet([&] { identity_.setPICVersion(t); });
}
int BaseHostCommand2::getBTFWVersion(DMChar* b, unsigned* c) {
    const auto inCall = enterCall();
    return DM_xcptnet([&] { return identity_.getBTFWVersion(b, c); });
}
void BaseHostCommand2::setBTFWVersion(const DMChar* t) {
    const auto inCall = enterCall();
    xcptnet([&] { identity_.setBTFWVersion(t); });
}
void BaseHostCommand2::setTuningFileVersion(const DMChar* t) {
    const auto inCall = enterCall();
    xcptnet([&] { identity_.setTuningFileVersion(t); });
}
void BaseHostCommand2::setHeadsetID(int id) {
    const auto inCall = enterCall();
    xcptnet([&] {
        // Placed inside the net and before the change, so an injected throw is handled like a real
        // one and the identity keeps its old value.
        identityFaultPoint();
        identity_.setHeadsetID(id);
    });
}
int BaseHostCommand2::getFeatureSupported() {
    const auto inCall = enterCall();
    return xcptnet([&] {
        // Here the net has to supply the return value when the body throws, as the method returns
        // the value itself and no status.
        identityFaultPoint();
        return identity_.getFeatureSupported();
    });
}
void BaseHostCommand2::setFeatureSupported(int value) {
    const auto inCall = enterCall();
    xcptnet([&] {
        identityFaultPoint();
        identity_.setFeatureSupported(value);
    });
}
void BaseHostCommand2::setCallerId(const DMChar* t) {
    const auto inCall = enterCall();
    xcptnet([&] { identity_.setCallerId(t); });
}
void BaseHostCommand2::setProductId(int id) {
    const auto inCall = enterCall();
    xcptnet([&] {
        identityFaultPoint();
        identity_.setProductId(id);
    });
}
void BaseHostCommand2::setVersionNumber(int number) {
    const auto inCall = enterCall();
    xcptnet([&] {
        identityFaultPoint();
        identity_.setVersionNumber(number);
    });
}
int BaseHostCommand2::retrieveDialedKey(int* key) {
    const auto inCall = enterCall();
    return DM_xcptnet([&] {
        // Comes before the identity call, so a throw leaves the stored key and *key untouched.
        identityFaultPoint();
        return identity_.retrieveDialedKey(key);
    });
}

int BaseHostCommand2::getVoicePromptLanguage(DMChar* b, unsigned* c) {
    const auto inCall = enterCall();
    return DM_xcptnet([&] { return identity_.getVoicePromptLanguage(b, c); });
}
void BaseHostCommand2::setVoicePromptLanguage(const DMChar* t) {
    const auto inCall = enterCall();
    xcptnet([&] { identity_.setVoicePromptLanguage(t); });
}
int BaseHostCommand2::getVoicePromptVersion(DMChar* b, unsigned* c) {
    const auto inCall = enterCall();
    return DM_xcptnet([&] { return identity_.getVoicePromptVersion(b, c); });
}
void BaseHostCommand2::setVoicePromptVersion(const DMChar* t) {
    const auto inCall = enterCall();
    xcptnet([&] { identity_.setVoicePromptVersion(t); });
}
int BaseHostCommand2::getDeviceType(int* type) {
    const auto inCall = enterCall();
    return DM_xcptnet([&] {
        identityFaultPoint();
        return identity_.getDeviceType(type);
    });
}
void BaseHostCommand2::setDeviceType(int type) {
    const auto inCall = enterCall();
    xcptnet([&] {
        identityFaultPoint();
        identity_.setDeviceType(type);
    });
}

// ---- IZTCommandInternal, IPeripheralDevice, IDisplayDeviceCommand ----

IZTSettings* BaseHostCommand2::getZTDeviceSettings() {
    const auto inCall = enterCall();
    // The pointer is to a member and carries no reference of its own, so it is valid only as long
    // as this object. The guard covers just this call, not later use of the pointer.
    return &ztSettings_;
}

bool BaseHostCommand2::isPeripheralDevice() {
    const auto inCall = enterCall();
    return xcptnet([&] { return queries_.isPeripheralDevice(); });
}

int BaseHostCommand2::setHIDPipeMode(int mode) {
    const auto inCall = enterCall();
    // No net is added, because HidPipe already runs the mode and display switches inside
    // DM_xcptnet.
    return pipe_.setHIDPipeMode(mode);
}
int BaseHostCommand2::setDisplayUsageC9(bool on) {
    const auto inCall = enterCall();
    return pipe_.setDisplayUsageC9(on);
}
int BaseHostCommand2::getDisplayUsageC9(bool* on) {
    const auto inCall = enterCall();
    return pipe_.getDisplayUsageC9(on);
}
int BaseHostCommand2::setDisplayUsageCE(bool on) {
    const auto inCall = enterCall();
    return pipe_.setDisplayUsageCE(on);
}
int BaseHostCommand2::getDisplayUsageCE(bool* on) {
    const auto inCall = enterCall();
    return pipe_.getDisplayUsageCE(on);
}

// ---- IDeviceSettings ----

int BaseHostCommand2::getData(int type) {
    const auto inCall = enterCall();
    // getData and setData go to data_, which reaches the ZT settings, the feature locks and the
    // worker queue through the port built in the constructor.
    return data_.getData(type);
}
int BaseHostCommand2::setData(int type, const void* bytes, int length) {
    const auto inCall = enterCall();
    return data_.setData(type, bytes, length);
}

// ---- IHostCommandExt ----

int BaseHostCommand2::getHeadsetsInConference(int* count) {
    const auto inCall = enterCall();
    return queries_.getHeadsetsInConference(count);
}
int BaseHostCommand2::setDeviceMute(bool mute) {
    const auto inCall = enterCall();
    return queries_.setDeviceMute(mute);
}
int BaseHostCommand2::getHeadsetType(int* type) {
    const auto inCall = enterCall();
    return queries_.getHeadsetType(type);
}

int BaseHostCommand2::sendVersionRequest() {
    const auto inCall = enterCall();
    DM_TRACE("BaseHostCommand2::sendVersionRequest");
    return DM_xcptnet([&] {
        DM_TRACE("BaseHostCommand2::sendDevVerReq");
        // Nothing is exchanged with the device; the answer is fixed.
        return int(DM_RESULT_NOT_SUPPORTED);
    });
}

int BaseHostCommand2::setActiveLink(int line, bool active) {
    const auto inCall = enterCall();
    return queries_.setActiveLink(line, active);
}
int BaseHostCommand2::isLineActive(int line, bool* active) {
    const auto inCall = enterCall();
    return queries_.isLineActive(line, active);
}
int BaseHostCommand2::isLineConnected(int line, bool* connected) {
    const auto inCall = enterCall();
    return queries_.isLineConnected(line, connected);
}
int BaseHostCommand2::hold(int line, bool on) {
    const auto inCall = enterCall();
    // The line calls pass their arguments unchecked, so the answer for an unknown line is up to
    // queries_.
    return queries_.hold(line, on);
}
int BaseHostCommand2::getHoldState(int line, bool* held) {
    const auto inCall = enterCall();
    return queries_.getHoldState(line, held);
}
int BaseHostCommand2::getAudioLinkState(int* state) {
    const auto inCall = enterCall();
    return queries_.getAudioLinkState(state);
}
int BaseHostCommand2::isHeadsetDocked(bool* docked) {
    const auto inCall = enterCall();
    return queries_.isHeadsetDocked(docked);
}
int BaseHostCommand2::getAudioLocation(int* location) {
    const auto inCall = enterCall();
    return queries_.getAudioLocation(location);
}
int BaseHostCommand2::getAudioStreaming(bool* streaming) {
    const auto inCall = enterCall();
    return queries_.getAudioStreaming(streaming);
}
int BaseHostCommand2::setInterfaceMixing(int line, int otherLine, bool enable) {
    const auto inCall = enterCall();
    return queries_.setInterfaceMixing(line, otherLine, enable);
}

// A USB-connected headset's name first, then the base's second and first
// product-name settings.
int BaseHostCommand2::getProductName(DMChar* buffer, unsigned capacity) {
    const auto inCall = enterCall();
    return DM_xcptnet([&] {
        // Checked once for all three sources, before any of them is given the buffer.
        if (!buffer) return int(DM_RESULT_BUFFER_TOO_SMALL);
        IConnectedDevice* device = nullptr;
        // A found device decides the result: its status is returned even when it is a failure, and
        // the base's names are not tried. Success without a device pointer counts as not found.
        if (findUsbConnectedDevice(&device) == 0 && device) return device->getProductName(buffer, capacity);
        ZTDeviceSettings& zt = forwardTarget();
        // Only status 0 ends the search here; any failure moves on to the last source, whose
        // status is then the result.
        if (zt.getProductName2X(buffer, capacity, nullptr) == 0) return int(DM_RESULT_SUCCESS);
        // The cast selects getProductName as IHostCommandExt declares it.
        return static_cast<IHostCommandExt&>(zt).getProductName(buffer, capacity);
    });
}

// ---- IATDCommand ----

const DMChar* BaseHostCommand2::getATDText() {
    const auto inCall = enterCall();
    // Static, so the pointer stays valid after the return. It replaces a null text, and callers
    // therefore never get a null pointer.
    static const DMChar empty[1] = {0};
    const DMChar* text = xcptnet([&] { return identity_.atdText(); });
    return text ? text : empty;
}
