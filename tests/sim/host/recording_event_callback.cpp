/*
 * Registers one recorder with an events object and turns the callbacks that follow into a list
 * that tests can query or wait on. The subscribe method asks for each optional interface and skips
 * those that do not come back, and unsubscribe walks the same interfaces again. Callbacks end in
 * record, which appends under mutex_ and wakes waitFor. The readers take the same mutex and return
 * copies, so a result stays valid while more calls arrive.
 */
#include "sim/host/recording_event_callback.h"

#include <atomic>
#include <cstring>
#include <stdexcept>

namespace sim {

namespace {
// Shared by the recorders of the process, so their events can be merged by order. It starts at 1,
// which leaves 0 for the empty event that last() returns before any call.
std::atomic<uint64_t> nextOrder{1};

// The interface type is deduced from the member pointer, so one helper serves each query method.
// The result stays null when there is no query object or the method leaves out unset, so callers
// test it before they register.
template <class Interface>
Interface* query(IDeviceEvents& events, bool (IDeviceEventsQuery::*slot)(Interface**)) {
    Interface* out = nullptr;
    IDeviceEventsQuery* q = events.getInterfaceQuery();
    if (q) (q->*slot)(&out);
    return out;
}
}  // namespace

void RecordingEventCallback::subscribe(IDeviceEvents& events) {
    events.regCbDeviceEvents(this);
    if (auto* i = query(events, &IDeviceEventsQuery::queryDeviceEventsExt)) i->regCbDeviceEventsExt(this);
    if (auto* i = query(events, &IDeviceEventsQuery::queryBaseEvents)) i->regCbBaseEvents(this);
    if (auto* i = query(events, &IDeviceEventsQuery::queryMobilePresenceEvents)) i->regCbMobilePresenceEvents(this);
    if (auto* i = query(events, &IDeviceEventsQuery::queryMOCEvents)) i->regCbMOCEvents(this);
    if (auto* i = query(events, &IDeviceEventsQuery::queryHIDPipeEvents)) i->regCbHIDPipeEvents(this);
    if (auto* i = query(events, &IDeviceEventsQuery::queryAudioSenseEvents)) i->regCbAudioSenseEvents(this);
    if (auto* i = query(events, &IDeviceEventsQuery::queryAudioIntelligenceEvents))
        i->regCbAudioIntelligenceEvents(this);
    if (auto* i = query(events, &IDeviceEventsQuery::queryLinkQualityEvents)) i->regCbLinkQualityEvents(this);
    // This interface is reached by a cross-cast on the object itself, not by a query method; the
    // cast gives null when the object does not implement it.
    if (auto* i = dynamic_cast<IDFUEvents*>(&events)) i->regCbDFUEvents(this);
}

void RecordingEventCallback::unsubscribe(IDeviceEvents& events) {
    events.unregCbDeviceEvents(this);
    if (auto* i = query(events, &IDeviceEventsQuery::queryDeviceEventsExt)) i->unregCbDeviceEventsExt(this);
    if (auto* i = query(events, &IDeviceEventsQuery::queryBaseEvents)) i->unregCbBaseEvents(this);
    if (auto* i = query(events, &IDeviceEventsQuery::queryMobilePresenceEvents)) i->unregCbMobilePresenceEvents(this);
    if (auto* i = query(events, &IDeviceEventsQuery::queryMOCEvents)) i->unregCbMOCEvents(this);
    if (auto* i = query(events, &IDeviceEventsQuery::queryHIDPipeEvents)) i->unregCbHIDPipeEvents(this);
    if (auto* i = query(events, &IDeviceEventsQuery::queryAudioSenseEvents)) i->unregCbAudioSenseEvents(this);
    if (auto* i = query(events, &IDeviceEventsQuery::queryAudioIntelligenceEvents))
        i->unregCbAudioIntelligenceEvents(this);
    if (auto* i = query(events, &IDeviceEventsQuery::queryLinkQualityEvents)) i->unregCbLinkQualityEvents(this);
    if (auto* i = dynamic_cast<IDFUEvents*>(&events)) i->unregCbDFUEvents(this);
}

void RecordingEventCallback::dfuEventsCallbackSlot0(const DFUEventRecord* r) {
    if (!r) return record(__func__, 0, {});
    // The data counts only when first is set and last lies beyond it; otherwise the kind is
    // recorded alone. With last four bytes past first, those four follow the kind's bytes.
    const bool data = r->first && r->last > r->first;
    record(__func__, 0, Span(reinterpret_cast<const uint8_t*>(&r->kind), sizeof r->kind),
           data ? Span(r->first, static_cast<size_t>(r->last - r->first)) : Span());
}

void RecordingEventCallback::record(const char* slot, int index, Span first, Span more) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Built in place: GCC 12 for i686 takes the move of a temporary's
        // short name for a read past the temporary (-Warray-bounds, wrongly).
        FiredEvent& e = fired_.emplace_back();
        e.slot = slot;
        e.index = index;
        e.bytes.reserve(first.size() + more.size());
        e.bytes.insert(e.bytes.end(), first.begin(), first.end());
        e.bytes.insert(e.bytes.end(), more.begin(), more.end());
        e.thread = std::this_thread::get_id();
        // Taken under the lock, so that one recorder's list is in the order's order.
        e.order = nextOrder.fetch_add(1);
        arrived_.notify_all();
    }
    // Thrown after the event is stored and the lock is released, so the failing call still counts
    // for waitFor and the recorder stays usable.
    if (throwFrom && std::strcmp(throwFrom, slot) == 0) throw std::runtime_error("subscriber failed");
}

std::vector<FiredEvent> RecordingEventCallback::all() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return fired_;
}

std::vector<std::string> RecordingEventCallback::slots() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    out.reserve(fired_.size());
    for (const auto& e : fired_) out.push_back(e.slot);
    return out;
}

FiredEvent RecordingEventCallback::last() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (fired_.empty()) return {};
    return fired_.back();
}

size_t RecordingEventCallback::size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return fired_.size();
}

bool RecordingEventCallback::waitFor(size_t count, std::chrono::milliseconds limit) const {
    std::unique_lock<std::mutex> lock(mutex_);
    // The condition is tested before the first wait, so a count already reached returns at once.
    // It looks at the current size, so events dropped by clear() do not count.
    return arrived_.wait_for(lock, limit, [&] { return fired_.size() >= count; });
}

void RecordingEventCallback::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    fired_.clear();
}

}  // namespace sim
