// The observer lists of the events object, one per callback interface.
#pragma once

#include "connected_interfaces.h"
#include "events_interfaces.h"
#include "frame/observable.h"

DM_OBSERVABLE_NAMES(struct, IDeviceEventsCallback);
DM_OBSERVABLE_NAMES(struct, IDeviceEventsExtCallback);
DM_OBSERVABLE_NAMES(struct, IBaseEventsCallback);
DM_OBSERVABLE_NAMES(struct, IMobilePresenceEventsCallback);
DM_OBSERVABLE_NAMES(struct, IMOCEventsCallback);
DM_OBSERVABLE_NAMES(struct, IAudioSenseEventsCallback);
DM_OBSERVABLE_NAMES(struct, IHIDPipeEventsCallback);
DM_OBSERVABLE_NAMES(struct, IAudioIntelligenceEventsCallback);
DM_OBSERVABLE_NAMES(struct, ILinkQualityEventsCallback);
DM_OBSERVABLE_NAMES(struct, IDFUEventsCallback);
// A connected device's own list, fired by the events object.
DM_OBSERVABLE_NAMES(struct, IConnectedDeviceCallback);

namespace dm::events {
template <class Callback>
using EventList = ::detail::ObservableBase<Callback>;
}  // namespace dm::events
