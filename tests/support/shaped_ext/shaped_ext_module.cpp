// A host's own declarations of the device extension, in a shape a host may
// read the slot tables in: its IDeviceExtInternal derives from IDeviceBaseExt
// (slot 0 is the latter's, the named slots start at 7). Built into a module
// of its own, so that its type data is its own, as a host's is, and never
// meets the plug-in's declarations of the same names; on Windows the module
// has its own copy of the C++ runtime, too.
#define DM_SHAPED_EXT_MODULE
#include "shaped_ext/sink.h"

// Builds host objects in two base-class arrangements and hands them across a C interface as
// untyped pointers. `dmShapedExtMake` picks the arrangement from `kind`, wraps it in `Forwarding`,
// whose named slots call the sink's function pointers, and returns the object's IDeviceBaseExt
// pointer. The other three functions take that pointer back with the same `kind` and cast it to
// the full object to delete it, give its start or list its tables. Nothing checks the object
// against `kind`, so the caller must keep the two paired.
struct IDeviceBaseExt {
    virtual int deviceBaseExtSlot0() = 0;  // 0
};

// Declaration order fixes the slot numbers, so the placeholders must stay to keep
// findConnectedDevice at 7. The inherited slot, six placeholders and five named methods share one
// table: 1 + 6 + 5 = 12, the count both tables() methods report.
struct IDeviceExtInternal : IDeviceBaseExt {
    virtual int extInternalSlot1() = 0;  // 1
    virtual int extInternalSlot2() = 0;
    virtual int extInternalSlot3() = 0;
    virtual int extInternalSlot4() = 0;
    virtual int extInternalSlot5() = 0;
    virtual int extInternalSlot6() = 0;
    virtual int findConnectedDevice(IConnectedDeviceAddress* address, IConnectedDevice** out) = 0;         // 7
    virtual int addConnectedDevice(IConnectedDeviceAddress* address, int flag) = 0;                        // 8
    virtual int removeChildConnectedDevice(IConnectedDeviceAddress* address, IConnectedDevice** out) = 0;  // 9
    virtual int removeConnectedDevice(IConnectedDeviceAddress* address, int flag) = 0;                     // 10
    virtual int notifyDeviceEvent(DeviceNotifyRecord* record) = 0;                                         // 11
};

struct IDeviceExt {
    virtual int deviceExtSlot0() = 0;                                                               // 0
    virtual int getConnectedDevices(IConnectedDeviceList** out) = 0;                                // 1
    virtual int findConnectedDevice(IConnectedDeviceAddress* address, IConnectedDevice** out) = 0;  // 2
};

namespace {
// Other parts of the host's object.
struct HostObject {
    virtual int hostObjectSlot() = 0;
    int id = 7;
};
struct Counted {
    virtual int uses() = 0;
    int count = 0;
};

// How far the subobject `part` lies from the complete object `whole`.
int distance(const void* whole, const void* part) {
    return static_cast<int>(static_cast<const char*>(part) - static_cast<const char*>(whole));
}

struct Derived : IDeviceExtInternal, IDeviceExt {
    int tables(ShapedExtTable* out) const {
        out[0] = {
            distance(this, static_cast<const IDeviceExtInternal*>(this)), 12, {"IDeviceExtInternal", "IDeviceBaseExt"}};
        out[1] = {distance(this, static_cast<const IDeviceExt*>(this)), 3, {"IDeviceExt", nullptr}};
        return 2;
    }
};
// The bases before IDeviceExtInternal move it away from the object's start. In the Itanium layout
// with 8-byte pointers, HostObject lies at 0, Counted at 16 and IDeviceExtInternal at 32.
struct Surrounded : HostObject, virtual IDeviceExt, private Counted, IDeviceExtInternal {
    int hostObjectSlot() override { return id; }
    int uses() override { return count; }
    int tables(ShapedExtTable* out) const {
        out[0] = {distance(this, static_cast<const HostObject*>(this)), 1, {"HostObject", nullptr}};
        // Counted is a private base, so this conversion compiles inside the class but not in
        // outside code.
        out[1] = {distance(this, static_cast<const Counted*>(this)), 1, {"Counted", nullptr}};
        out[2] = {
            distance(this, static_cast<const IDeviceExtInternal*>(this)), 12, {"IDeviceExtInternal", "IDeviceBaseExt"}};
        // A virtual base's offset depends on the complete object, so it is measured on the live
        // one: Forwarding puts the sink's seven pointers before it, giving 32 + 8 + 56 = 96 in the
        // layout above.
        out[3] = {distance(this, static_cast<const IDeviceExt*>(this)), 3, {"IDeviceExt", nullptr}};
        return 4;
    }
};

// Every slot of the extension goes to the sink.
template <class Shape>
class Forwarding final : public Shape {
public:
    // The sink is copied, but `host` is not owned and must stay valid while slots are called. The
    // function pointers are called without a null check.
    explicit Forwarding(const ShapedExtSink& sink) : sink_(sink) {}

    int deviceBaseExtSlot0() override { return 0; }
    int extInternalSlot1() override { return 0; }
    int extInternalSlot2() override { return 0; }
    int extInternalSlot3() override { return 0; }
    int extInternalSlot4() override { return 0; }
    int extInternalSlot5() override { return 0; }
    int extInternalSlot6() override { return 0; }
    // Overrides two slots at once, 7 of IDeviceExtInternal and 2 of IDeviceExt, because their
    // signatures match.
    int findConnectedDevice(IConnectedDeviceAddress* address, IConnectedDevice** out) override {
        return sink_.find(sink_.host, address, out);
    }
    int addConnectedDevice(IConnectedDeviceAddress* address, int flag) override {
        return sink_.add(sink_.host, address, flag);
    }
    int removeChildConnectedDevice(IConnectedDeviceAddress* address, IConnectedDevice** out) override {
        return sink_.removeChild(sink_.host, address, out);
    }
    int removeConnectedDevice(IConnectedDeviceAddress* address, int flag) override {
        return sink_.remove(sink_.host, address, flag);
    }
    int notifyDeviceEvent(DeviceNotifyRecord* record) override { return sink_.notify(sink_.host, record); }
    int deviceExtSlot0() override { return 0; }
    int getConnectedDevices(IConnectedDeviceList** out) override { return sink_.list(sink_.host, out); }

private:
    ShapedExtSink sink_;
};

template <class Shape>
Forwarding<Shape>* objectOf(void* baseExt) {
    // Retraces the conversions of make() backwards; a void* carries no type, so starting from
    // another base's pointer would give a wrong address.
    return static_cast<Forwarding<Shape>*>(static_cast<IDeviceExtInternal*>(static_cast<IDeviceBaseExt*>(baseExt)));
}

template <class Shape>
IDeviceBaseExt* make(const ShapedExtSink& sink) {
    return static_cast<IDeviceExtInternal*>(new Forwarding<Shape>(sink));
}
template <class Shape>
void destroy(void* baseExt) {
    // The interfaces have no virtual destructor, so the delete must go through the exact type that
    // make() created.
    delete objectOf<Shape>(baseExt);
}
}  // namespace

extern "C" void* dmShapedExtMake(int kind, const ShapedExtSink* sink) {
    if (!sink) return nullptr;
    switch (kind) {
        case kShapedExtDerived: return make<Derived>(*sink);
        case kShapedExtSurrounded: return make<Surrounded>(*sink);
        default: return nullptr;
    }
}

extern "C" void dmShapedExtFree(int kind, void* baseExt) {
    if (!baseExt) return;
    // An unknown kind matches neither line and frees nothing.
    if (kind == kShapedExtDerived) destroy<Derived>(baseExt);
    if (kind == kShapedExtSurrounded) destroy<Surrounded>(baseExt);
}

extern "C" void* dmShapedExtObject(int kind, void* baseExt) {
    if (!baseExt) return nullptr;
    if (kind == kShapedExtDerived) return objectOf<Derived>(baseExt);
    if (kind == kShapedExtSurrounded) return objectOf<Surrounded>(baseExt);
    return nullptr;
}

extern "C" int dmShapedExtTables(int kind, void* baseExt, ShapedExtTable* out, int capacity) {
    ShapedExtTable tables[4];
    int n = 0;
    if (baseExt && kind == kShapedExtDerived) n = objectOf<Derived>(baseExt)->tables(tables);
    if (baseExt && kind == kShapedExtSurrounded) n = objectOf<Surrounded>(baseExt)->tables(tables);
    // All or nothing: a Surrounded object with capacity 3 yields 0 and leaves `out` untouched, as
    // its four tables do not fit.
    if (n > capacity) return 0;
    for (int i = 0; i < n; ++i) out[i] = tables[i];
    return n;
}
