// The listeners' side towards the host: the records they fire, and the list of
// the host's IDeviceListenerCallback subscribers with the device path that
// every record carries. Shared by the call-control and the display listener.
#pragma once

#include "events/device_events.h"
#include "frame/live_objects.h"
#include "frame/observable.h"
#include "frame/text.h"
#include "events_interfaces.h"
#include "listener_interfaces.h"

DM_OBSERVABLE_NAMES(struct, IDeviceListenerCallback);

namespace dm::listeners {

// The record's category; it also chooses the callback slot.
enum class Category : int {
    Button = 1,       // slot 0
    State = 2,        // slot 1
    BaseEvent = 3,    // slot 2
    SecondGroup = 4,  // slot 3
    Presence = 6,     // slot 4
};

// The code in its category's field, every other code 0 and the presence code
// -1 outside category 6; the path cut to 255 units and terminated, the units
// after the terminator zero.
ListenerEventRecord makeListenerRecord(Category category, int code, const DMString& devicePath);
// Category 3, event code 14, the key in the dialed-key field.
ListenerEventRecord makeDialedKeyRecord(int key, const DMString& devicePath);

// The host's subscribers of one listener and the path its records carry.
class ListenerEvents {
public:
    // Set by the owner's constructor, before anything can fire; fixed after.
    void setDevicePath(DMString devicePath) { devicePath_ = std::move(devicePath); }
    const DMString& devicePath() const { return devicePath_; }

    // The IDeviceListener slots 19 and 20.
    int subscribe(IDeviceListenerCallback* callback) { return registerCallback(subscribers_, callback); }
    int cancel(IDeviceListenerCallback* callback) { return unregisterCallback(subscribers_, callback); }

    // Builds the record on this thread's stack and fires it on its category's
    // slot; a subscriber's exception ends that fire and goes no further.
    void fire(Category category, int code);
    void fireDialedKey(int key);
    void fireRecord(const ListenerEventRecord& record);

private:
    DMString devicePath_;  // handlers read it unlocked
    ::detail::ObservableBase<IDeviceListenerCallback> subscribers_;
};

// The four device-event lists both listeners subscribe to; the caller adds
// any further list of its own.
template <class Listener>
void subscribeToDeviceEvents(IDeviceEvents* events, Listener* self) {
    events->regCbDeviceEvents(self);
    if (auto* ext = dm::interfaceOf<IDeviceEventsExt, BaseDeviceEvents2>(events)) ext->regCbDeviceEventsExt(self);
    if (auto* base = dm::interfaceOf<IBaseEvents, BaseDeviceEvents2>(events)) base->regCbBaseEvents(self);
    if (auto* presence = dm::interfaceOf<IMobilePresenceEvents, BaseDeviceEvents2>(events)) presence->regCbMobilePresenceEvents(self);
}

template <class Listener>
void unsubscribeFromDeviceEvents(IDeviceEvents* events, Listener* self) {
    events->unregCbDeviceEvents(self);
    if (auto* ext = dm::interfaceOf<IDeviceEventsExt, BaseDeviceEvents2>(events)) ext->unregCbDeviceEventsExt(self);
    if (auto* base = dm::interfaceOf<IBaseEvents, BaseDeviceEvents2>(events)) base->unregCbBaseEvents(self);
    if (auto* presence = dm::interfaceOf<IMobilePresenceEvents, BaseDeviceEvents2>(events)) presence->unregCbMobilePresenceEvents(self);
}

}  // namespace dm::listeners
