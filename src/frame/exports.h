// The library's exported entry points.
#pragma once

#include "dm_types.h"
#include "host_device.h"

struct IDeviceEventsDisposable;
struct IDeviceListenerDisposable;
struct IHostCommandDisposable;

#if defined(_WIN32)
#define DM_EXPORT
#else
#define DM_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {
DM_EXPORT int DM_CDECL SetLogger(LogCallback callback);
DM_EXPORT int DM_CDECL CanUnload();
// A new host-command object for the device; null when its creation fails.
DM_EXPORT IHostCommandDisposable* DM_CDECL GetHostCommand(IDevice* device);
// Null when the device has no host command of this plug-in (or creation fails).
DM_EXPORT IDeviceEventsDisposable* DM_CDECL GetDeviceEvents(IDevice* device);
// A new call-control listener for the device (name: a zero-terminated text or
// null); null when its creation fails.
DM_EXPORT IDeviceListenerDisposable* DM_CDECL GetDeviceListener(IDevice* device, const DMChar* name);
}
