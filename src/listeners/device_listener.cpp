/*
 * Carries host requests to a device and keeps the subscriptions that bring the device's events
 * back. A forwarded operation enters the lifeline, looks up the interface it needs on host_ and
 * calls it, or returns a fixed code when there is none. Mute takes a detour: setMute() hands the
 * value to mute_, which calls back into currentMute() and writeMuteNow(), possibly later on the
 * timer's thread. Construction collects the host objects and the path; attach() then subscribes,
 * and detach() has to run before the members are destroyed.
 */
#include "listeners/device_listener.h"

#include <algorithm>

#include "frame/log.h"
#include "frame/timing.h"
#include "frame/live_objects.h"
#include "frame/xcptnet.h"
#include "hostcommand/host_command.h"
#include "host_hid.h"
#include "hostcommand_interfaces.h"
#include "settings_interfaces.h"
#include "zt/wire/vendor_usages.h"

namespace {
constexpr int kPathCapacity = 1024;

// The host's text up to its first zero, never past the buffer.
DMString readDevicePath(IDevice* device) {
    // Zeroed, so a host that writes nothing yields an empty path.
    DMChar buffer[kPathCapacity] = {};
    device->getDevicePath(buffer, kPathCapacity);
    // Without a zero in the buffer, find() returns its end and the path is all 1024 units, so the
    // host need not terminate the text.
    return DMString(buffer, std::find(buffer, buffer + kPathCapacity, DMChar{0}));
}
}  // namespace

// The delegated constructor has finished when attach() runs, so if attach() throws, the language
// runs the destructor, whose detach() cancels what was subscribed.
BaseDeviceListener2::BaseDeviceListener2(IDevice* device) : BaseDeviceListener2(device, dm::attachLater) {
    attach();
}

BaseDeviceListener2::BaseDeviceListener2(IDevice* device, dm::AttachLater)
    : device_(device),
      mute_(*this, dm::listeners::makeTimer("Timer_BaseDeviceListener2_DelayedMuteTimer"), dm::timing().muteWindow) {
    query_.setOwner(static_cast<IDeviceListener*>(this));
    DM_TRACE("BaseDeviceListener2::BaseDeviceListener2");
    if (!device_) return;
    // Null beforehand, so a getter that writes nothing leaves a null for hold() to receive.
    IDeviceEvents* deviceEvents = nullptr;
    IHostCommand* hostCommand = nullptr;
    device_->getDeviceEvents(&deviceEvents);
    device_->getHostCommand(&hostCommand);
    host_.hold(hostCommand, deviceEvents);
    device_->getDeviceAttributes(&attributes_);
    // Set before attach(), so the path is in place before a subscribed event can arrive.
    events_.setDevicePath(readDevicePath(device_));
}

BaseDeviceListener2::~BaseDeviceListener2() {
    DM_TRACE("BaseDeviceListener2::~BaseDeviceListener2");
    // Handlers use the members, so the subscriptions go first. The members then end in reverse
    // order, mute_ before the host_ its timer would write through.
    detach();
}

void BaseDeviceListener2::attach() {
    if (attached_) return;
    // Set before subscribing, so a throw partway still lets detach() undo the part that was made.
    attached_ = true;
    RegisterForDeviceEvents();
}

void BaseDeviceListener2::detach() {
    if (!attached_) return;
    // Cleared first, so the destructor's call after an explicit detach() does nothing.
    attached_ = false;
    // Each cancellation waits for a handler call under way on another thread.
    UnregisterForDeviceEvents();
}

void BaseDeviceListener2::RegisterForDeviceEvents() {
    DM_TRACE("BaseDeviceListener2::RegisterForDeviceEvents");
    // The empty hook adds no subscription to those subscribe() makes itself.
    host_.subscribe(this, [](IDeviceEvents*) {});
}

void BaseDeviceListener2::UnregisterForDeviceEvents() {
    DM_TRACE("BaseDeviceListener2::UnregisterForDeviceEvents");
    host_.unsubscribe(this, [](IDeviceEvents*) {});
}

void BaseDeviceListener2::Release() {
    DM_TRACE("BaseDeviceListener2::Release");
    xcptnet([this] { deletingDestructor(1); });
}

// Bit 0 decides about the memory: 1 or 3 destroys and frees the object, 0 or 2 runs the destructor
// alone and leaves the storage to the caller. The returned pointer is only an address, as the
// object is gone either way.
void* BaseDeviceListener2::deletingDestructor(unsigned flags) {
    if (flags & 1) {
        delete this;
    } else {
        this->~BaseDeviceListener2();
    }
    return this;
}

// ---- IDeviceListener ----

template <class I, class Call>
int BaseDeviceListener2::forward(const char* name, int castFails, Call call) {
    // Held until the call returns, as the listener's end waits for it. The local hides the method
    // of the same name in this scope.
    const auto inCall = lifeline_->enter();
    DM_TRACE(name);
    return DM_xcptnet([&] {
        const auto target = host_.command<I>(name);
        return target ? call(*target) : castFails;
    });
}

IDeviceListenerQuery* BaseDeviceListener2::getInterfaceQuery() { return &query_; }

int BaseDeviceListener2::ring(bool on) {
    return forward<IHostCommand>("BaseDeviceListener2::ring", DM_RESULT_FAIL, [&](IHostCommand& c) { return c.setRing(on); });
}

int BaseDeviceListener2::getAudioState(int* state) {
    return forward<IHostCommand>("BaseDeviceListener2::getAudioState", DM_RESULT_FAIL,
                                 [&](IHostCommand& c) { return c.getAudioState(state); });
}

int BaseDeviceListener2::setAudioState(int state) {
    return forward<IHostCommand>("BaseDeviceListener2::setAudioState", DM_RESULT_FAIL,
                                 [&](IHostCommand& c) { return c.setAudioState(state); });
}

int BaseDeviceListener2::getMute(bool* muted) {
    return forward<IHostCommand>("BaseDeviceListener2::getMute", DM_RESULT_FAIL,
                                 [&](IHostCommand& c) { return c.getMute(muted); });
}

// Untraced; 0 whether or not the device was written.
int BaseDeviceListener2::setMute(bool mute) {
    const auto inCall = lifeline_->enter();
    return DM_xcptnet([&] {
        // Asked before the window, so a request without a host command never reaches the timer.
        if (!host_.hasCommand()) return DM_RESULT_FAIL;
        mute_.request(mute);
        return DM_RESULT_SUCCESS;
    });
}

bool BaseDeviceListener2::currentMute() {
    // Stays false when the command is missing or getMute() writes nothing, so to the window an
    // unreadable device looks unmuted.
    bool muted = false;
    if (const auto command = host_.command<IHostCommand>("BaseDeviceListener2::currentMute")) command->getMute(&muted);
    return muted;
}

void BaseDeviceListener2::writeMuteNow(bool muted) {
    if (!attributes_) return;
    // Looked up at the time of the write, since the timer may call this well after the request
    // returned.
    if (const auto ext = host_.command<IHostCommandExt>("BaseDeviceListener2::writeMuteNow")) ext->setDeviceMute(muted);
}

int BaseDeviceListener2::getQuickraise(bool* enabled) {
    return forward<IDeviceSettings>("BaseDeviceListener2::getQuickraise", DM_RESULT_FAIL,
                                    [&](IDeviceSettings& s) { return s.getQuickraiseEnabled(enabled); });
}

int BaseDeviceListener2::setQuickraise(bool enabled) {
    return forward<IDeviceSettings>("BaseDeviceListener2::setQuickraise", DM_RESULT_FAIL,
                                    [&](IDeviceSettings& s) { return s.setQuickraiseEnabled(enabled); });
}

// A fixed answer that touches no member, so the lifeline is not entered.
int BaseDeviceListener2::getAudioMixerState(int) {
    DM_TRACE("BaseDeviceListener2::getAudioMixerState");
    return DM_RESULT_NOT_SUPPORTED;
}

int BaseDeviceListener2::setAudioMixerState(int) {
    DM_TRACE("BaseDeviceListener2::setAudioMixerState");
    return DM_RESULT_NOT_SUPPORTED;
}

// The usage is asked before the settings interface: 5 on a device without it.
int BaseDeviceListener2::getDefaultLine(int* line) {
    const auto inCall = lifeline_->enter();
    DM_TRACE("BaseDeviceListener2::getDefaultLine");
    return DM_xcptnet([&] {
        if (!attributes_ || !attributes_->hasValueUsage(dm::kVendorPage, dm::kUsagePhoneLine, HID_REPORT_FEATURE)) {
            // The casts give the lambda's returns one type, int, which its deduced return type
            // requires.
            return static_cast<int>(DM_RESULT_NOT_SUPPORTED);
        }
        const auto settings = host_.command<IDeviceSettings>("BaseDeviceListener2::getDefaultLine");
        return settings ? settings->getPhoneLine(line) : static_cast<int>(DM_RESULT_FAIL);
    });
}

// No usage check here, unlike getDefaultLine(): a device without the usage still gets the write if
// it has the settings interface.
int BaseDeviceListener2::setDefaultLine(int line) {
    return forward<IDeviceSettings>("BaseDeviceListener2::setDefaultLine", DM_RESULT_FAIL,
                                    [&](IDeviceSettings& s) { return s.setPhoneLine(line); });
}

// The one forwarded operation here that answers a missing interface with not supported instead of
// failure.
int BaseDeviceListener2::inCall(bool active) {
    return forward<IVOIPCall>("BaseDeviceListener2::inCall", DM_RESULT_NOT_SUPPORTED,
                              [&](IVOIPCall& c) { return c.setVOIPCallActive(active); });
}

int BaseDeviceListener2::setActiveLink(int line, bool active) {
    return forward<IHostCommandExt>("BaseDeviceListener2::setActiveLink", DM_RESULT_FAIL,
                                    [&](IHostCommandExt& c) { return c.setActiveLink(line, active); });
}

int BaseDeviceListener2::isLineActive(int line, bool* active) {
    return forward<IHostCommandExt>("BaseDeviceListener2::isLineActive", DM_RESULT_FAIL,
                                    [&](IHostCommandExt& c) { return c.isLineActive(line, active); });
}

int BaseDeviceListener2::hold(int line, bool on) {
    return forward<IHostCommandExt>("BaseDeviceListener2::hold", DM_RESULT_FAIL,
                                    [&](IHostCommandExt& c) { return c.hold(line, on); });
}

int BaseDeviceListener2::getHoldState(int line, bool* held) {
    return forward<IHostCommandExt>("BaseDeviceListener2::getHoldState", DM_RESULT_FAIL,
                                    [&](IHostCommandExt& c) { return c.getHoldState(line, held); });
}

int BaseDeviceListener2::getAudioLinkState(int* state) {
    return forward<IHostCommandExt>("BaseDeviceListener2::getAudioLinkState", DM_RESULT_FAIL,
                                    [&](IHostCommandExt& c) { return c.getAudioLinkState(state); });
}

int BaseDeviceListener2::getAudioLocation(int* location) {
    return forward<IHostCommandExt>("BaseDeviceListener2::getAudioLocation", DM_RESULT_FAIL,
                                    [&](IHostCommandExt& c) { return c.getAudioLocation(location); });
}

// Looks at no host object, so a callback can be added before attach().
int BaseDeviceListener2::regCbDeviceListener(IDeviceListenerCallback* callback) {
    const auto inCall = lifeline_->enter();
    return events_.subscribe(callback);
}

int BaseDeviceListener2::unregCbDeviceListener(IDeviceListenerCallback* callback) {
    const auto inCall = lifeline_->enter();
    return events_.cancel(callback);
}

int BaseDeviceListener2::setInterfaceMixing(int line, int otherLine, bool enable) {
    return forward<IHostCommandExt>("BaseDeviceListener2::setInterfaceMixing", DM_RESULT_FAIL,
                                    [&](IHostCommandExt& c) { return c.setInterfaceMixing(line, otherLine, enable); });
}
