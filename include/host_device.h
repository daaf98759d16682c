// The host's device, device-manager and extension objects, called by slot.
// Unnamed slots keep their place with placeholder names.
#pragma once

#include "dm_types.h"

// Declares the host's device, device manager and extension objects as pure-virtual interfaces, so
// a call depends on a method's position in the table and not on its name. Control starts at an
// IDevice, which hands out its attribute, command and event objects and leads to its
// IDeviceManager. The manager takes a callback for arrival, removal and power changes, and returns
// an extension object that has to be cast before its connected-device methods can be reached.
// Inserting, removing or reordering a method shifts the slots after it and sends calls to the
// wrong function.
struct IDeviceAttributes;
struct IHostCommand;
struct IDeviceEvents;
struct IDeviceManagerCallback;
struct IConnectedDeviceAddress;
struct IConnectedDevice;
struct DeviceNotifyRecord;

// The interfaces here have no virtual destructor. One would take up table slots and move the
// methods, and deleting through such a pointer is undefined behaviour.
struct IDevice {
    virtual int deviceSlot0() = 0;                                   // 0
    virtual int getProductId() = 0;                                  // 1
    virtual int deviceSlot2() = 0;                                   // 2
    virtual int getVersionNumber() = 0;                              // 3
    virtual int getDevicePath(DMChar* buffer, int capacity) = 0;     // 4
    virtual int deviceSlot5() = 0;                                   // 5
    virtual int getDeviceName(DMChar* buffer, int capacity) = 0;     // 6
    virtual int deviceSlot7() = 0;                                   // 7
    virtual int deviceSlot8() = 0;                                   // 8
    virtual int deviceSlot9() = 0;                                   // 9
    virtual bool beginRequest() = 0;                                 // 10
    virtual void endRequest() = 0;                                   // 11
    virtual int deviceSlot12() = 0;                                  // 12
    virtual int getDeviceAttributes(IDeviceAttributes** out) = 0;    // 13
    virtual int getHostCommand(IHostCommand** out) = 0;              // 14
    virtual int getDeviceEvents(IDeviceEvents** out) = 0;            // 15
    virtual int deviceSlot16() = 0;                                  // 16
    virtual int deviceSlot17() = 0;                                  // 17
    virtual int deviceSlot18() = 0;                                  // 18
    virtual int deviceSlot19() = 0;                                  // 19
    virtual int deviceSlot20() = 0;                                  // 20
    virtual int deviceSlot21() = 0;                                  // 21
    // The inline struct keyword declares IDeviceManager on the spot, since the type is defined
    // further down and is not among the forward declarations above.
    virtual struct IDeviceManager* getDeviceManager() = 0;           // 22
};

// Only ever dynamic-cast to IDeviceExtInternal or IDeviceExt.
struct IDeviceBaseExt {
    // This virtual makes the type polymorphic, which dynamic_cast requires of its source; without
    // it the casts would not compile.
    virtual int deviceBaseExtSlot0() = 0;                            // 0
};

struct IDeviceManager {
    virtual int managerSlot0() = 0;                                  // 0
    virtual int managerSlot1() = 0;                                  // 1
    virtual int managerSlot2() = 0;                                  // 2
    virtual int managerSlot3() = 0;                                  // 3
    virtual int managerSlot4() = 0;                                  // 4
    virtual int managerSlot5() = 0;                                  // 5
    virtual int managerSlot6() = 0;                                  // 6
    virtual int managerSlot7() = 0;                                  // 7
    virtual int managerSlot8() = 0;                                  // 8
    virtual int managerSlot9() = 0;                                  // 9
    virtual int managerSlot10() = 0;                                 // 10
    virtual int registerCallback(IDeviceManagerCallback* callback) = 0;  // 11
    virtual int managerSlot12() = 0;                                 // 12
    virtual int managerSlot13() = 0;                                 // 13
    virtual int managerSlot14() = 0;                                 // 14
    virtual int managerSlot15() = 0;                                 // 15
    // The real type behind the base pointer shows only at run time. A pointer dynamic_cast to an
    // interface the object lacks gives null, so test the cast result before calling through it.
    virtual IDeviceBaseExt* getDeviceExt(IDevice* device, int flag) = 0;  // 16
};

// Implemented by the plug-in's controller; the host calls it.
struct IDeviceManagerCallback {
    virtual void onDeviceAdded(IDevice* device, const DMChar* path) = 0;  // 0
    // Gets a path and no IDevice, so the receiver has to find its entry by comparing with the path
    // given to onDeviceAdded.
    virtual void onDeviceRemoved(const DMChar* path) = 0;                 // 1
    virtual void onSystemSuspending() = 0;                                // 2
    virtual void onSystemResuming() = 0;                                  // 3
};

struct IDeviceExtInternal {
    virtual int extInternalSlot0() = 0;                              // 0
    virtual int extInternalSlot1() = 0;                              // 1
    virtual int extInternalSlot2() = 0;                              // 2
    virtual int extInternalSlot3() = 0;                              // 3
    virtual int extInternalSlot4() = 0;                              // 4
    virtual int extInternalSlot5() = 0;                              // 5
    virtual int extInternalSlot6() = 0;                              // 6
    // IDeviceExt declares the same method at slot 2, not 7. Using one interface's pointer as the
    // other without a real cast would run another method: a slot 2 call on this table reaches
    // extInternalSlot2.
    virtual int findConnectedDevice(IConnectedDeviceAddress* address, IConnectedDevice** out) = 0;         // 7
    virtual int addConnectedDevice(IConnectedDeviceAddress* address, int flag) = 0;                        // 8
    virtual int removeChildConnectedDevice(IConnectedDeviceAddress* address, IConnectedDevice** out) = 0;  // 9
    virtual int removeConnectedDevice(IConnectedDeviceAddress* address, int flag) = 0;                     // 10
    virtual int notifyDeviceEvent(DeviceNotifyRecord* record) = 0;                                         // 11
};

struct IConnectedDeviceList {
    virtual void release() = 0;                                      // 0
    // No slot here rewinds the walk, so a second pass needs a new list from getConnectedDevices.
    virtual IConnectedDevice* next() = 0;                            // 1
    virtual int count() = 0;                                         // 2
};

struct IDeviceExt {
    virtual int deviceExtSlot0() = 0;                                                         // 0
    virtual int getConnectedDevices(IConnectedDeviceList** out) = 0;                          // 1
    virtual int findConnectedDevice(IConnectedDeviceAddress* address, IConnectedDevice** out) = 0;  // 2
};
