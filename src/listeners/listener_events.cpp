/*
 * Turns a category and a code into a fixed-layout record and delivers it to the host's
 * subscribers. Building starts from a blank record holding the device path, then puts the code in
 * the one field its category owns. Firing looks at the finished record's category alone to choose
 * the callback slot, so record and slot cannot disagree. The path must be set before the first
 * fire.
 */
#include "listeners/listener_events.h"

#include <algorithm>
#include <cstring>

namespace dm::listeners {

namespace {
constexpr size_t kPathUnits = sizeof(ListenerEventRecord::devicePath) / sizeof(DMChar);

ListenerEventRecord emptyRecord(Category category, const DMString& devicePath) {
    ListenerEventRecord r;
    // Zeroing first supplies both the path's terminator and the 0 in unused code fields; the
    // presence code then needs its own -1, because 0 is a real presence code.
    std::memset(&r, 0, sizeof r);
    r.category = static_cast<int>(category);
    r.presenceCode = -1;
    // One unit stays free for the terminator: with room for 256 units, a 300-unit path is copied
    // as 255.
    const size_t n = std::min(devicePath.size(), kPathUnits - 1);
    std::copy_n(devicePath.data(), n, r.devicePath);
    return r;
}

using Slot = void (IDeviceListenerCallback::*)(const ListenerEventRecord*);

Slot slotOf(int category) {
    switch (category) {
        case 1: return &IDeviceListenerCallback::deviceListenerCallbackSlot0;
        case 2: return &IDeviceListenerCallback::deviceListenerCallbackSlot1;
        case 3: return &IDeviceListenerCallback::deviceListenerCallbackSlot2;
        case 4: return &IDeviceListenerCallback::deviceListenerCallbackSlot3;
        case 6: return &IDeviceListenerCallback::deviceListenerCallbackSlot4;
    }
    // Category 5 or an unknown number has no slot, and fireRecord then drops the record.
    return nullptr;
}
}  // namespace

ListenerEventRecord makeListenerRecord(Category category, int code, const DMString& devicePath) {
    ListenerEventRecord r = emptyRecord(category, devicePath);
    switch (category) {
        case Category::Button: r.button = code; break;
        case Category::State: r.stateCode = code; break;
        case Category::BaseEvent: r.eventCode = code; break;
        case Category::SecondGroup: r.secondGroupCode = code; break;
        case Category::Presence: r.presenceCode = code; break;
    }
    return r;
}

ListenerEventRecord makeDialedKeyRecord(int key, const DMString& devicePath) {
    ListenerEventRecord r = makeListenerRecord(Category::BaseEvent, 14, devicePath);
    r.dialedKey = key;
    return r;
}

void ListenerEvents::fire(Category category, int code) { fireRecord(makeListenerRecord(category, code, devicePath_)); }

void ListenerEvents::fireDialedKey(int key) { fireRecord(makeDialedKeyRecord(key, devicePath_)); }

void ListenerEvents::fireRecord(const ListenerEventRecord& record) {
    if (Slot slot = slotOf(record.category)) subscribers_.nothrow_fire(slot, &record);
}

}  // namespace dm::listeners
