#include "sim/host/recording_event_callback.h"

#include <atomic>

namespace sim {

namespace {
std::atomic<uint64_t> nextOrder{1};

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
    std::vector<uint8_t> bytes;
    if (r) {
        const auto* kind = reinterpret_cast<const uint8_t*>(&r->kind);
        bytes.assign(kind, kind + sizeof r->kind);
        if (r->first && r->last > r->first) bytes.insert(bytes.end(), r->first, r->last);
    }
    push("dfuEventsCallbackSlot0", 0, std::move(bytes));
}

void RecordingEventCallback::push(const char* slot, int index, std::vector<uint8_t> bytes) {
    FiredEvent e;
    e.slot = slot;
    e.index = index;
    e.bytes = std::move(bytes);
    e.thread = std::this_thread::get_id();
    e.order = nextOrder.fetch_add(1);
    std::lock_guard<std::mutex> lock(mutex_);
    fired_.push_back(std::move(e));
    arrived_.notify_all();
}

std::vector<FiredEvent> RecordingEventCallback::all() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return fired_;
}

std::vector<std::string> RecordingEventCallback::slots() const {
    std::vector<std::string> out;
    for (const auto& e : all()) out.push_back(e.slot);
    return out;
}

size_t RecordingEventCallback::size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return fired_.size();
}

bool RecordingEventCallback::waitFor(size_t count, std::chrono::milliseconds limit) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return arrived_.wait_for(lock, limit, [&] { return fired_.size() >= count; });
}

void RecordingEventCallback::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    fired_.clear();
}

}  // namespace sim
