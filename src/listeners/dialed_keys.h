// The process-wide table of dialed-key receivers: per device path, the display
// listeners that hand dial-pad keys to the host. An entry, once made, lives
// until unload, so its address stays valid without the table's lock.
#pragma once

#include "frame/observable.h"
#include "frame/text.h"
#include "listener_interfaces.h"

struct IHostCommandInternal;

DM_OBSERVABLE_NAMES(class, IDialedKeyReceiver);

namespace dm::listeners {

// 0 on a first subscription (the listener-record translation of the list's result).
int registerDialedKeyReceiver(DMString path, IDialedKeyReceiver* receiver);
// 1 without an entry for the path; the entry itself stays.
int unregisterDialedKeyReceiver(DMString path, IDialedKeyReceiver* receiver);
// Takes the key the device reported (resetting the cache to 255) and hands
// it to every receiver of the path, under the entry's lock.
void dispatchDialedKey(IHostCommandInternal* host, DMString path);

}  // namespace dm::listeners
