// The host extensions of the shapes module (shaped_ext_module.cpp): what they
// are made with and how a test reaches them. Neutral on both sides: it
// declares none of the interfaces, whose declarations differ between the
// module and the plug-in.
#pragma once

struct IConnectedDeviceAddress;
struct IConnectedDevice;
struct IConnectedDeviceList;
struct DeviceNotifyRecord;

#if defined(_WIN32) && defined(DM_SHAPED_EXT_MODULE)
#define DM_SHAPED_EXT_API __declspec(dllexport)
#elif defined(_WIN32)
#define DM_SHAPED_EXT_API __declspec(dllimport)
#else
#define DM_SHAPED_EXT_API __attribute__((visibility("default")))
#endif

// What each slot of a shaped extension calls: the host behind it.
struct ShapedExtSink {
    void* host;
    int (*find)(void* host, IConnectedDeviceAddress* address, IConnectedDevice** out);
    int (*add)(void* host, IConnectedDeviceAddress* address, int flag);
    int (*removeChild)(void* host, IConnectedDeviceAddress* address, IConnectedDevice** out);
    int (*remove)(void* host, IConnectedDeviceAddress* address, int flag);
    int (*notify)(void* host, DeviceNotifyRecord* record);
    int (*list)(void* host, IConnectedDeviceList** out);
};

// The module's shapes of the extension.
enum ShapedExtKind {
    // IDeviceExtInternal derives from IDeviceBaseExt; the object adds IDeviceExt.
    kShapedExtDerived = 1,
    // The same among more bases: one before them, IDeviceExt a virtual base,
    // and a private one.
    kShapedExtSurrounded = 2,
};

// One table of a shaped extension: where its pointer lies in the object and
// how many slots it has, with the interfaces (up to 2) whose table it is.
struct ShapedExtTable {
    int offset;  // from the start of the complete object
    int slots;
    const char* names[2];
};

extern "C" {
// A new extension of the kind, each slot going to the sink (kept by the
// caller for the object's life): its IDeviceBaseExt, as a host's device
// manager hands it out. Null for an unknown kind.
DM_SHAPED_EXT_API void* dmShapedExtMake(int kind, const ShapedExtSink* sink);
DM_SHAPED_EXT_API void dmShapedExtFree(int kind, void* baseExt);
// The complete object of an extension, and its tables (the count written,
// at most `capacity`): what a test needs to give the object type data of
// another layout.
DM_SHAPED_EXT_API void* dmShapedExtObject(int kind, void* baseExt);
DM_SHAPED_EXT_API int dmShapedExtTables(int kind, void* baseExt, ShapedExtTable* out, int capacity);
}
