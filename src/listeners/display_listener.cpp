/*
 * Runs a display device for the host: call operations are forwarded or given fixed answers,
 * display data goes through encoder_, and device events are translated into codes for the
 * subscribers of events_. A text from the display waits in receivedText_ until a talk press moves
 * it to confirmedText_, both guarded by displayMutex_. Dialed keys take a longer way, through the
 * table shared by the listeners of one path and back into onDialedKey(). The path and host objects
 * are set at construction, before attach() subscribes, and detach() comes before the members end.
 */
#include "listeners/display_listener.h"

#include <algorithm>

#include <boost/thread/lock_guard.hpp>

#include "events/record_builders.h"
#include "frame/live_objects.h"
#include "frame/xcptnet.h"
#include "hostcommand/host_command.h"
#include "host_hid.h"
#include "hostcommand_interfaces.h"
#include "listeners/dialed_keys.h"
#include "settings_interfaces.h"
#include "zt/wire/vendor_usages.h"

using dm::listeners::Category;

namespace {
constexpr int kTalkButton = 7;
constexpr int kConfirmedText = 15;      // base-event code of a confirmed display text
constexpr uint8_t kDisplayText = 0x0F;  // display message type of a text from the display
// The text starts after the 9-byte first header and one value byte, which onHIDPipeEvent() stores
// separately.
constexpr std::size_t kDisplayTextOffset = 10;

// Releases the report on scope exit, even if the lookup in it throws. It must be given a non-null
// report, as the destructor does not check.
struct ReportRelease {
    IReport* report;
    ~ReportRelease() { report->release(); }
};

// States 2 and 3 share the code 3. An unknown state such as 7 gives -1, which onPresenceChanged()
// still fires.
int presenceCode(int state) {
    switch (state) {
        case 0: return 0;
        case 1: return 1;
        case 2:
        case 3: return 3;
    }
    return -1;
}
}  // namespace

BaseDisplayDeviceListener2::BaseDisplayDeviceListener2(IDevice* device)
    : BaseDisplayDeviceListener2(device, dm::attachLater) {
    // If this throws, the destructor runs, as the delegated constructor has already completed.
    attach();
}

BaseDisplayDeviceListener2::BaseDisplayDeviceListener2(IDevice* device, dm::AttachLater) : decorator_(device) {
    query_.setOwner(static_cast<IDeviceListener*>(this));
    decorator_.getDeviceAttributes();
    // Both stay 0 when attributes, report or caps are missing.
    uint8_t reportId = 0;
    int reportLength = 0;
    // A host may answer success with null attributes: no report id, no length,
    // and the encoder refuses to send.
    if (IDeviceAttributes* attributes = decorator_.getDeviceAttributes()) {
        if (IReport* report = attributes->createReport(HID_REPORT_INPUT)) {
            ReportRelease release{report};
            report->findReportId(dm::kVendorPage, dm::kUsageHidPipe, &reportId);
        }
        if (const DeviceCaps* caps = attributes->getCaps()) reportLength = caps->outputReportLength;
    }
    IHostCommand* given = decorator_.getHostCommand();
    // Kept apart from host_: the encoder's command is stored even without attributes, and has no
    // events object.
    encoderOutput_.hold(given, nullptr);
    // Only a raw pointer survives this line, because the temporary hold ends here. The encoder may
    // therefore be used only through encode(), which takes the interface again for the length of
    // the call.
    auto* output = encoderOutput_.command<IDeviceSettings>("BaseDisplayDeviceListener2::BaseDisplayDeviceListener2").get();
    encoder_ = std::make_unique<HidPipeDataEncode>(reportLength, output, reportId);
    // Without attributes host_ is given nothing, so the operations that use its stored command
    // take their fallback answers.
    if (decorator_.getDeviceAttributes()) host_.hold(given, decorator_.getDeviceEvents());
    // Set before attach(), which uses the path as the key for dialed keys.
    events_.setDevicePath(dm::events::getDevicePathString(device));
}

// Handlers use the members, so the subscriptions must be gone before the first member is
// destroyed.
BaseDisplayDeviceListener2::~BaseDisplayDeviceListener2() { detach(); }

void BaseDisplayDeviceListener2::attach() {
    if (attached_) return;
    // Set before subscribing, because the detach() in the catch block below returns at once when
    // it is false.
    attached_ = true;
    RegisterForDisplayEvents();
    try {
        // Comes after the event subscriptions, so a failure here leaves those to be undone.
        dm::listeners::registerDialedKeyReceiver(events_.devicePath(), this);
    } catch (...) {
        // A listener that is not built must not stay subscribed.
        detach();
        throw;
    }
}

void BaseDisplayDeviceListener2::detach() {
    if (!attached_) return;
    attached_ = false;
    // With the device's events cancelled first, this listener starts no new key dispatch. Another
    // listener on the same path can still deliver keys to it until the next line.
    UnregisterForDisplayEvents();
    dm::listeners::unregisterDialedKeyReceiver(events_.devicePath(), this);
}

void BaseDisplayDeviceListener2::RegisterForDisplayEvents() {
    host_.subscribe(this, [this](IDeviceEvents* events) {
        // The display's texts need this extra interface; an events object without it is simply not
        // asked, and no text arrives.
        if (auto* pipe = dm::interfaceOf<IHIDPipeEvents, BaseDeviceEvents2>(events)) pipe->regCbHIDPipeEvents(this);
    });
}

void BaseDisplayDeviceListener2::UnregisterForDisplayEvents() {
    host_.unsubscribe(this, [this](IDeviceEvents* events) {
        if (auto* pipe = dm::interfaceOf<IHIDPipeEvents, BaseDeviceEvents2>(events)) pipe->unregCbHIDPipeEvents(this);
    });
}

void BaseDisplayDeviceListener2::Release() {
    xcptnet([this] { deletingDestructor(1); });
}

// An odd flags value destroys and frees the object, an even one runs the destructor only and
// leaves the storage to the caller. The returned pointer must not be used to reach the object.
void* BaseDisplayDeviceListener2::deletingDestructor(unsigned flags) {
    if (flags & 1) {
        delete this;
    } else {
        this->~BaseDisplayDeviceListener2();
    }
    return this;
}

// ---- IDeviceListener ----

IDeviceListenerQuery* BaseDisplayDeviceListener2::getInterfaceQuery() { return &query_; }

// Slots 1-4 go straight to the stored host command: 1 when the host gave none.
int BaseDisplayDeviceListener2::ring(bool on) {
    const auto inCall = lifeline_->enter();
    return DM_xcptnet([&] {
        const auto command = host_.command<IHostCommand>("BaseDisplayDeviceListener2::ring");
        return command ? command->setRing(on) : int(DM_RESULT_FAIL);
    });
}
int BaseDisplayDeviceListener2::getAudioState(int* state) {
    const auto inCall = lifeline_->enter();
    return DM_xcptnet([&] {
        const auto command = host_.command<IHostCommand>("BaseDisplayDeviceListener2::getAudioState");
        return command ? command->getAudioState(state) : int(DM_RESULT_FAIL);
    });
}
int BaseDisplayDeviceListener2::setAudioState(int state) {
    const auto inCall = lifeline_->enter();
    return DM_xcptnet([&] {
        const auto command = host_.command<IHostCommand>("BaseDisplayDeviceListener2::setAudioState");
        return command ? command->setAudioState(state) : int(DM_RESULT_FAIL);
    });
}
int BaseDisplayDeviceListener2::getMute(bool* muted) {
    const auto inCall = lifeline_->enter();
    return DM_xcptnet([&] {
        const auto command = host_.command<IHostCommand>("BaseDisplayDeviceListener2::getMute");
        return command ? command->getMute(muted) : int(DM_RESULT_FAIL);
    });
}

// Written at once: no window here.
int BaseDisplayDeviceListener2::setMute(bool mute) {
    const auto inCall = lifeline_->enter();
    return DM_xcptnet([&] {
        // Missing attributes answer 1, before the host command is looked at; a command without the
        // extended interface answers not supported.
        if (!decorator_.getDeviceAttributes()) return int(DM_RESULT_FAIL);
        const auto ext = host_.command<IHostCommandExt>("BaseDisplayDeviceListener2::setMute");
        return ext ? ext->setDeviceMute(mute) : int(DM_RESULT_NOT_SUPPORTED);
    });
}

// These settings have fixed answers and touch no member, so they need neither the lifeline nor the
// net.
int BaseDisplayDeviceListener2::getQuickraise(bool*) { return DM_RESULT_NOT_SUPPORTED; }
int BaseDisplayDeviceListener2::setQuickraise(bool) { return DM_RESULT_NOT_SUPPORTED; }
int BaseDisplayDeviceListener2::getAudioMixerState(int) { return DM_RESULT_NOT_SUPPORTED; }
int BaseDisplayDeviceListener2::setAudioMixerState(int) { return DM_RESULT_NOT_SUPPORTED; }

int BaseDisplayDeviceListener2::getDefaultLine(int* line) {
    // The line is set to 1 even though the status says not supported; a null pointer is allowed.
    if (line) *line = 1;
    return DM_RESULT_NOT_SUPPORTED;
}
int BaseDisplayDeviceListener2::setDefaultLine(int) { return DM_RESULT_NOT_SUPPORTED; }

int BaseDisplayDeviceListener2::inCall(bool active) {
    const auto inCall = lifeline_->enter();
    return DM_xcptnet([&] {
        if (const auto call = host_.command<IVOIPCall>("BaseDisplayDeviceListener2::inCall")) {
            // Lets one thread at a time change the call state. The lock is taken only once the
            // interface is there.
            boost::lock_guard<boost::mutex> lock(listenerMutex_);
            call->setVOIPCallActive(active);
        }
        // Success even without the call interface or when the device refuses, since the status is
        // dropped. BaseDeviceListener2 answers not supported without the interface.
        return int(DM_RESULT_SUCCESS);
    });
}

// The host is asked for its host command anew on every call.
template <class I, class Call>
int BaseDisplayDeviceListener2::forwardExt(int castFails, Call call) {
    const auto inCall = lifeline_->enter();
    return DM_xcptnet([&] {
        // The other operations use the command stored at construction; here a host that has since
        // replaced its command object is reached through the new one.
        const auto ext = host_.reach<I>(decorator_.getHostCommand(), "BaseDisplayDeviceListener2::forwardExt");
        return ext ? call(*ext) : castFails;
    });
}

// Without the interface, the two operations that change something answer not supported, and the
// two that read, isLineActive() and getHoldState(), answer failure.
int BaseDisplayDeviceListener2::setActiveLink(int line, bool active) {
    return forwardExt<IHostCommandExt>(DM_RESULT_NOT_SUPPORTED,
                                       [&](IHostCommandExt& c) { return c.setActiveLink(line, active); });
}
int BaseDisplayDeviceListener2::isLineActive(int line, bool* active) {
    return forwardExt<IHostCommandExt>(DM_RESULT_FAIL, [&](IHostCommandExt& c) { return c.isLineActive(line, active); });
}
int BaseDisplayDeviceListener2::hold(int line, bool on) {
    return forwardExt<IHostCommandExt>(DM_RESULT_NOT_SUPPORTED, [&](IHostCommandExt& c) { return c.hold(line, on); });
}
int BaseDisplayDeviceListener2::getHoldState(int line, bool* held) {
    return forwardExt<IHostCommandExt>(DM_RESULT_FAIL, [&](IHostCommandExt& c) { return c.getHoldState(line, held); });
}

int BaseDisplayDeviceListener2::getAudioLinkState(int* state) {
    // The output is cleared although the call is not supported, so a caller that ignores the
    // status reads 0.
    if (state) *state = 0;
    return DM_RESULT_NOT_SUPPORTED;
}
int BaseDisplayDeviceListener2::getAudioLocation(int* location) {
    if (location) *location = 0;
    return DM_RESULT_NOT_SUPPORTED;
}

int BaseDisplayDeviceListener2::regCbDeviceListener(IDeviceListenerCallback* callback) {
    const auto inCall = lifeline_->enter();
    return events_.subscribe(callback);
}
int BaseDisplayDeviceListener2::unregCbDeviceListener(IDeviceListenerCallback* callback) {
    const auto inCall = lifeline_->enter();
    return events_.cancel(callback);
}
int BaseDisplayDeviceListener2::setInterfaceMixing(int, int, bool) { return DM_RESULT_NOT_SUPPORTED; }

// ---- IDisplayDeviceListener ----

// The encoder writes through the host command it was given: held for the
// call, and 1 without a write once the host has released it.
template <class Call>
int BaseDisplayDeviceListener2::encode(const char* function, Call call) {
    const auto inCall = lifeline_->enter();
    return DM_xcptnet([&] {
        // Not passed to the call: it is held so that the raw pointer inside the encoder stays
        // valid meanwhile.
        const auto output = encoderOutput_.command<IDeviceSettings>(function);
        // Refuses only when a command was given but its interface cannot be had now. With no
        // command at all the encoder has a null output and refuses by itself, after its own
        // argument checks.
        if (encoderOutput_.hasCommand() && !output) return int(DM_RESULT_FAIL);
        return call();
    });
}

int BaseDisplayDeviceListener2::SetLocale(int locale) {
    return encode("BaseDisplayDeviceListener2::SetLocale", [&] { return encoder_->SetLocale(locale); });
}
int BaseDisplayDeviceListener2::SetPresence(int first, int second) {
    return encode("BaseDisplayDeviceListener2::SetPresence", [&] { return encoder_->SetPresence(first, second); });
}
int BaseDisplayDeviceListener2::SetDefaultSoftphone(int softphone) {
    return encode("BaseDisplayDeviceListener2::SetDefaultSoftphone", [&] { return encoder_->SetDefaultSoftphone(softphone); });
}
int BaseDisplayDeviceListener2::SetDateTime(const DisplayDateTime* dateTime) {
    return encode("BaseDisplayDeviceListener2::SetDateTime", [&] { return encoder_->SetDateTime(dateTime); });
}
int BaseDisplayDeviceListener2::SetDateTimeFormat(int locale) {
    return encode("BaseDisplayDeviceListener2::SetDateTimeFormat", [&] { return encoder_->SetDateTimeFormat(locale); });
}
int BaseDisplayDeviceListener2::SetSoftphoneName(int id, const DMChar* name) {
    return encode("BaseDisplayDeviceListener2::SetSoftphoneName", [&] {
        // Read no further than one unit past what a body can carry: longer is refused.
        DMString text;
        // Up to 32768 units are copied, one more than fits. That makes a body of 65537 bytes,
        // which the encoder refuses, so an overlong name fails and is not cut short. A null name
        // gives an empty text.
        for (std::size_t i = 0; name && i <= dm::listeners::kDisplayTextUnits && name[i]; ++i) text.push_back(name[i]);
        return encoder_->SetSoftphoneName(id, text);
    });
}
int BaseDisplayDeviceListener2::SetMultiCallState(int count, IDisplayCallEntry** entries) {
    return encode("BaseDisplayDeviceListener2::SetMultiCallState", [&] { return encoder_->SetMultiCallState(count, entries); });
}

int BaseDisplayDeviceListener2::displayListenerSlot7() {
    const auto inCall = lifeline_->enter();
    boost::lock_guard<boost::mutex> lock(displayMutex_);
    // The value byte of the latest display text, updated even when the text itself was rejected.
    return receivedValue_;
}

const DMChar* BaseDisplayDeviceListener2::displayListenerSlot8() {
    const auto inCall = lifeline_->enter();
    // The host reads the text after the lock is gone while a talk press may
    // replace it: hand out a copy that stays valid until this thread asks again.
    thread_local DMString copy;
    boost::lock_guard<boost::mutex> lock(displayMutex_);
    copy = confirmedText_;
    return copy.c_str();
}

// ---- handlers ----

void BaseDisplayDeviceListener2::onButtonPressed(const ButtonEventRecord* record) {
    const auto inCall = lifeline_->enter();
    if (!record) return;
    // Carries the outcome out of the locked block, so that events fire without displayMutex_. A
    // subscriber may then call displayListenerSlot8() from its callback without blocking on
    // itself.
    bool confirmed = false;
    if (record->code == kTalkButton) {
        boost::lock_guard<boost::mutex> lock(displayMutex_);
        // A talk press with a text waiting is consumed as its confirmation: subscribers get base
        // event 15 and no button event. Without one it goes out as button 7.
        if (!receivedText_.empty()) {
            confirmedText_ = receivedText_;
            // Emptied, so the next press counts as an ordinary button again.
            receivedText_.clear();
            confirmed = true;
        }
    }
    if (confirmed) {
        events_.fire(Category::BaseEvent, kConfirmedText);
    } else {
        events_.fire(Category::Button, record->code);
    }
}

void BaseDisplayDeviceListener2::onMuteStateChanged(const ButtonEventRecord* record) {
    const auto inCall = lifeline_->enter();
    // The flag set gives state 5, clear gives 6.
    if (record) events_.fire(Category::State, record->flag ? 5 : 6);
}

void BaseDisplayDeviceListener2::onAudioStateChanged(const ButtonEventRecord* record) {
    const auto inCall = lifeline_->enter();
    if (!record) return;
    const int value = record->value;
    // Only 1 and 2 pass unchanged; any other value, such as 3, is reported as 0.
    events_.fire(Category::State, value == 1 || value == 2 ? value : 0);
}

void BaseDisplayDeviceListener2::onHeadsetStateChanged(const DeviceEventRecord* record) {
    const auto inCall = lifeline_->enter();
    if (!record) return;
    // Kind 12 becomes state 15 and kind 22 becomes state 33; other kinds are dropped.
    if (record->kind == 12) events_.fire(Category::State, 15);
    if (record->kind == 22) events_.fire(Category::State, 33);
}

void BaseDisplayDeviceListener2::onBaseEventReceived(const BaseEventRecord* record) {
    const auto inCall = lifeline_->enter();
    if (!record) return;
    // Codes not listed here are ignored without an event.
    switch (record->code) {
        case 11: events_.fire(Category::SecondGroup, 1); break;
        case 12: events_.fire(Category::SecondGroup, 2); break;
        case 30: events_.fire(Category::SecondGroup, 12); break;
        case 17: events_.fire(Category::Presence, 4); break;
        case 18: events_.fire(Category::Presence, 5); break;
        case 26:
            // Code 26 carries no key: the dispatch fetches it from the host command and gives it
            // to the receivers of this path. This listener is one of them, so onDialedKey() can
            // run inside this call and enter the lifeline a second time.
            if (const auto internal = host_.command<IHostCommandInternal>("BaseDisplayDeviceListener2::onBaseEventReceived"))
                dm::listeners::dispatchDialedKey(internal.get(), events_.devicePath());
            break;
        default: break;
    }
}

void BaseDisplayDeviceListener2::onPresenceChanged(const MobilePresenceRecord* record) {
    const auto inCall = lifeline_->enter();
    if (record) events_.fire(Category::Presence, presenceCode(record->state));
}

void BaseDisplayDeviceListener2::onDialedKey(const int* key) {
    const auto inCall = lifeline_->enter();
    // Runs under the lock of the path's entry, so a subscriber must not set off another dispatch
    // for the same path from here.
    if (key) events_.fireDialedKey(*key);
}

// A text from the display: taken from the first report only, never past the
// bytes the record holds.
void BaseDisplayDeviceListener2::onHIDPipeEvent(const HIDPipeEventRecord* record) {
    const auto inCall = lifeline_->enter();
    // Continuation reports are not joined on, so a long text is cut to what the first report
    // holds.
    if (!record || record->kind != 1) return;
    // A length beyond the buffer is not clamped but counts as 0, which makes the next line reject
    // the record.
    const std::size_t held = record->length <= sizeof record->data ? record->length : 0;
    if (held < kDisplayTextOffset || record->data[3] != kDisplayText) return;
    // Body length, low byte first, at the same place where the encoder's first report has it.
    const unsigned total = unsigned(record->data[5]) | unsigned(record->data[6]) << 8;
    boost::lock_guard<boost::mutex> lock(displayMutex_);
    // Stored before the length check, so it changes even if the text is then refused; a text
    // already waiting stays in that case.
    receivedValue_ = record->data[9];
    // Zero has to go here, as total - 1 would wrap around below.
    if (total < 1 || total > 0x7FFF) return;
    // The value byte is not text, hence the minus one. A total of 11 means 5 units; a total of 101
    // claims 50, but a 64-byte record has room for 27, so 27 are read. A total of 1 gives an empty
    // text.
    const std::size_t units = std::min<std::size_t>((total - 1) / 2, (held - kDisplayTextOffset) / 2);
    DMString text;
    for (std::size_t i = 0; i < units; ++i) {
        const uint8_t* p = record->data + kDisplayTextOffset + 2 * i;
        // Units arrive low byte first: 41 00 becomes 0x0041.
        text.push_back(static_cast<DMChar>(p[0] | p[1] << 8));
    }
    // Replaces a text not yet confirmed. An empty one clears it, so the next talk press is a plain
    // button.
    receivedText_ = std::move(text);
}
