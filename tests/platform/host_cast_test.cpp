// Casts of host objects laid out by the other compiler: the base found from
// its type data, and malformed data that gives no cast instead of a fault.
// On Windows each case runs through the platform's cast over real memory as
// well as through the reader over the image.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/case_names.h"
#include "frame/live_objects.h"
#include "hostcommand/host_command.h"
// Ahead of the image helpers: on Windows they bring <windows.h>, whose
// ReportEvent macro would rename the test host's ReportEvent.
#include "sim/host/test_manager.h"
#include "sim/host/vendor_usages.h"
#include "host_device.h"
#include "support/cast_layouts.h"
#include "support/msvc_image.h"
#include "platform/host_cast.h"
#include "platform/msvc_type_data.h"

namespace host_cast_test {

namespace {
using msvc_image::Image;
namespace msvc = dm::platform::msvc;

// The answer of the reader over the image, and on Windows that of the
// platform's cast over the process's memory, which must agree.
uint32_t castIn(const Image& image, uint32_t from, const std::string& name) {
    const uint32_t read = msvc::hasLocator(image, from) ? msvc::findBase(image, from, name) : 0;
#if defined(_WIN32)
    void* real = dm::platform::castHostObject(reinterpret_cast<void*>(from), name.c_str());
    EXPECT_EQ(reinterpret_cast<uintptr_t>(real), read) << "the process's memory and the image disagree";
#endif
    return read;
}

using Cast = cast_layouts::Cast<uint32_t>;
using Layout = cast_layouts::Layout<Image, uint32_t>;

// struct HostDeviceExt : IDeviceBaseExt { int data; }  (single inheritance)
std::vector<Cast> single(Image& m) {
    uint32_t self = m.typeDescriptor(".?AUHostDeviceExt@@");
    uint32_t base = m.typeDescriptor(".?AUIDeviceBaseExt@@");
    uint32_t chd = m.hierarchy({m.baseDescriptor(self, 1, 0), m.baseDescriptor(base, 0, 0)});
    uint32_t object = m.words({m.vtable(m.locator(0, self, chd)), 7});
    return {{object, "IDeviceBaseExt", object},
            {object, "HostDeviceExt", object},
            {object, "IDeviceExt", 0},
            {object, "IDeviceBase", 0},      // a prefix of a name is not the name
            {object, "IDeviceBaseExtX", 0}};
}

// class HostDeviceExt : public IDeviceBaseExt, public IDeviceExtInternal, public IDeviceExt
// with a data member after each table: subobjects at 0, 8 and 16, each with its
// own vtable and locator.
std::vector<Cast> multiple(Image& m) {
    uint32_t self = m.typeDescriptor(".?AVHostDeviceExt@@");
    uint32_t baseExt = m.typeDescriptor(".?AUIDeviceBaseExt@@");
    uint32_t internal = m.typeDescriptor(".?AUIDeviceExtInternal@@");
    uint32_t ext = m.typeDescriptor(".?AVIDeviceExt@@");  // declared as a class by the host
    uint32_t chd = m.hierarchy({m.baseDescriptor(self, 3, 0), m.baseDescriptor(baseExt, 0, 0),
                                m.baseDescriptor(internal, 0, 8), m.baseDescriptor(ext, 0, 16)},
                               1);
    uint32_t object = m.alloc(24);
    m.put(object, m.vtable(m.locator(0, self, chd)));
    m.put(object + 8, m.vtable(m.locator(8, self, chd), 12));
    m.put(object + 16, m.vtable(m.locator(16, self, chd), 3));
    return {{object, "IDeviceExt", object + 16},
            {object, "IDeviceExtInternal", object + 8},
            {object + 8, "IDeviceExt", object + 16},   // from a subobject at a non-zero offset
            {object + 8, "IDeviceBaseExt", object},
            {object + 16, "IDeviceExtInternal", object + 8},
            {object + 16, "HostDeviceExt", object},
            {object, "IConnectedDeviceList", 0}};
}

// The host's IDeviceExtInternal derives from IDeviceBaseExt:
// class HostDeviceExt : public IDeviceExtInternal, public IDeviceExt, the
// second table at 8. The descriptors come depth first.
std::vector<Cast> derived(Image& m) {
    uint32_t self = m.typeDescriptor(".?AVHostDeviceExt@@");
    uint32_t internal = m.typeDescriptor(".?AUIDeviceExtInternal@@");
    uint32_t baseExt = m.typeDescriptor(".?AUIDeviceBaseExt@@");
    uint32_t ext = m.typeDescriptor(".?AUIDeviceExt@@");
    uint32_t chd = m.hierarchy({m.baseDescriptor(self, 3, 0), m.baseDescriptor(internal, 1, 0),
                                m.baseDescriptor(baseExt, 0, 0), m.baseDescriptor(ext, 0, 8)},
                               1);
    uint32_t object = m.alloc(16);
    m.put(object, m.vtable(m.locator(0, self, chd), 12));
    m.put(object + 8, m.vtable(m.locator(8, self, chd), 3));
    return {{object, "IDeviceExtInternal", object},
            {object, "IDeviceExt", object + 8},
            {object + 8, "IDeviceBaseExt", object},
            {object + 8, "IDeviceExtInternal", object}};
}

// The same among more bases: class HostDeviceExt : public HostObject, public
// virtual IDeviceExt, private Counted, public IDeviceExtInternal. HostObject
// at 0, Counted at 8, IDeviceExtInternal (and its IDeviceBaseExt) at 16, the
// vbptr at 20, IDeviceExt at 24; the vbtable holds -20 and 4.
std::vector<Cast> surrounded(Image& m) {
    uint32_t self = m.typeDescriptor(".?AVHostDeviceExt@@");
    uint32_t host = m.typeDescriptor(".?AUHostObject@@");
    uint32_t ext = m.typeDescriptor(".?AUIDeviceExt@@");
    uint32_t counted = m.typeDescriptor(".?AUCounted@@");
    uint32_t internal = m.typeDescriptor(".?AUIDeviceExtInternal@@");
    uint32_t baseExt = m.typeDescriptor(".?AUIDeviceBaseExt@@");
    uint32_t chd = m.hierarchy({m.baseDescriptor(self, 5, 0), m.baseDescriptor(host, 0, 0),
                                m.baseDescriptor(ext, 0, 0, 20, 4, 0x40), m.baseDescriptor(counted, 0, 8, -1, 0, 0x04),
                                m.baseDescriptor(internal, 1, 16), m.baseDescriptor(baseExt, 0, 16)},
                               3);
    uint32_t object = m.alloc(28);
    m.put(object, m.vtable(m.locator(0, self, chd)));
    m.put(object + 8, m.vtable(m.locator(8, self, chd)));
    m.put(object + 16, m.vtable(m.locator(16, self, chd), 12));
    m.put(object + 20, m.words({static_cast<uint32_t>(-20), 4}));
    m.put(object + 24, m.vtable(m.locator(24, self, chd), 3));
    return {{object + 16, "IDeviceExtInternal", object + 16},
            {object + 16, "IDeviceExt", object + 24},
            {object + 24, "IDeviceExtInternal", object + 16},
            {object + 24, "IDeviceBaseExt", object + 16},
            {object + 8, "IDeviceExt", object + 24}};
}

// class HostDeviceExt : public IDeviceExtInternal, public virtual IDeviceExt:
// the table of IDeviceExtInternal at 0, the vbptr at 4, IDeviceExt at 12; the
// vbtable holds the offsets from the vbptr: to the object (-4), to IDeviceExt (8).
std::vector<Cast> virtualBase(Image& m) {
    uint32_t self = m.typeDescriptor(".?AVHostDeviceExt@@");
    uint32_t internal = m.typeDescriptor(".?AUIDeviceExtInternal@@");
    uint32_t ext = m.typeDescriptor(".?AUIDeviceExt@@");
    uint32_t chd = m.hierarchy(
        {m.baseDescriptor(self, 2, 0), m.baseDescriptor(internal, 0, 0), m.baseDescriptor(ext, 0, 0, 4, 4, 0x40)}, 2);
    uint32_t vbtable = m.words({static_cast<uint32_t>(-4), 8});
    uint32_t object = m.alloc(16);
    m.put(object, m.vtable(m.locator(0, self, chd)));
    m.put(object + 4, vbtable);
    m.put(object + 12, m.vtable(m.locator(12, self, chd)));
    return {{object, "IDeviceExt", object + 12},
            {object + 12, "IDeviceExt", object + 12},
            {object + 12, "IDeviceExtInternal", object}};
}

// The same base twice (two paths to IDeviceBaseExt): ambiguous, no cast; the
// unique bases still cast.
std::vector<Cast> ambiguous(Image& m) {
    uint32_t self = m.typeDescriptor(".?AVHostDeviceExt@@");
    uint32_t internal = m.typeDescriptor(".?AUIDeviceExtInternal@@");
    uint32_t ext = m.typeDescriptor(".?AUIDeviceExt@@");
    uint32_t base = m.typeDescriptor(".?AUIDeviceBaseExt@@");
    uint32_t chd = m.hierarchy({m.baseDescriptor(self, 4, 0), m.baseDescriptor(internal, 1, 0),
                                m.baseDescriptor(base, 0, 0), m.baseDescriptor(ext, 1, 4), m.baseDescriptor(base, 0, 4)},
                               1);
    uint32_t object = m.alloc(8);
    m.put(object, m.vtable(m.locator(0, self, chd)));
    m.put(object + 4, m.vtable(m.locator(4, self, chd)));
    return {{object, "IDeviceBaseExt", 0}, {object, "IDeviceExt", object + 4}};
}

// One fault in otherwise sound data per case: every one gives no cast.
std::vector<Cast> malformed(Image& m) {
    std::vector<Cast> casts;
    uint32_t self = m.typeDescriptor(".?AUHostDeviceExt@@");
    uint32_t target = m.typeDescriptor(".?AUIDeviceExt@@");
    auto sound = [&] { return m.hierarchy({m.baseDescriptor(self, 1, 0), m.baseDescriptor(target, 0, 0)}); };
    auto objectWith = [&](uint32_t vtable) { return m.words({vtable}); };
    auto add = [&](uint32_t object) { casts.push_back({object, "IDeviceExt", 0}); };

    add(0);                                                       // null object
    add(m.unreadable());                                          // object in no memory
    add(m.guardPage());                                           // object in a guard page
    add(objectWith(0));                                           // null vtable
    add(objectWith(2));                                           // vtable below the first word
    add(objectWith(m.unreadable() + 8));                          // vtable in no memory
    add(objectWith(m.words({m.unreadable()}) + 4));               // locator in no memory
    add(objectWith(m.vtable(m.locator(0, self, sound(), 1))));    // locator signature not 0
    add(objectWith(m.vtable(m.locator(0, m.unreadable(), sound()))));  // type descriptor in no memory
    add(objectWith(m.vtable(m.locator(0, m.typeDescriptor("IDeviceExt"), sound()))));  // not a decorated name
    add(objectWith(m.vtable(m.locator(0, self, m.unreadable()))));     // hierarchy in no memory
    add(objectWith(m.vtable(m.locator(0, self, m.words({1, 0, 2, m.words({0, 0})})))));  // hierarchy signature
    add(objectWith(m.vtable(m.locator(0, self, m.words({0, 0, 0, m.words({0})})))));     // no bases
    add(objectWith(m.vtable(m.locator(0, self, m.words({0, 0, 0x7FFFFFFF, m.words({0})})))));  // absurd count
    add(objectWith(m.vtable(m.locator(0, self, m.words({0, 0, 2, m.unreadable() - 4})))));  // array runs out
    add(objectWith(m.vtable(m.locator(0, self, m.hierarchy({m.baseDescriptor(self, 1, 0), m.unreadable()})))));
    add(objectWith(m.vtable(m.locator(0, self, m.hierarchy({m.baseDescriptor(self, 1, 0), m.unreadable() - 8})))));
    // The base lies outside memory; a virtual base whose vbtable is not there.
    add(objectWith(m.vtable(m.locator(0, self, m.hierarchy({m.baseDescriptor(self, 1, 0),
                                                              m.baseDescriptor(target, 0, 0x7FFF0000)})))));
    uint32_t noVbtable = m.alloc(8);
    m.put(noVbtable, m.vtable(m.locator(0, self, m.hierarchy({m.baseDescriptor(self, 1, 0),
                                                               m.baseDescriptor(target, 0, 0, 4, 4)}))));
    m.put(noVbtable + 4, m.unreadable());
    add(noVbtable);
    // The complete object's offset runs the address out of memory.
    add(objectWith(m.vtable(m.locator(0x7FFF0000, self, sound()))));
    return casts;
}

// A type name ending exactly where readable memory ends: it is found, and a
// longer name looked for is not read past the end.
std::vector<Cast> nameAtTheEdge(Image& m) {
    uint32_t self = m.typeDescriptor(".?AUHostDeviceExt@@");
    uint32_t edge = m.typeDescriptorAtEnd(".?AUIDeviceExt@@");
    uint32_t chd = m.hierarchy({m.baseDescriptor(self, 1, 0), m.baseDescriptor(edge, 0, 0)});
    uint32_t object = m.words({m.vtable(m.locator(0, self, chd))});
    return {{object, "IDeviceExt", object}, {object, "IDeviceExtInternal", 0}, {object, "IDeviceEx", 0}};
}

const Layout layouts[] = {
    {"SingleInheritance", single},
    {"MultipleInheritance", multiple},
    {"DerivedInterfaces", derived},
    {"SurroundedInterfaces", surrounded},
    {"VirtualBase", virtualBase},
    {"AmbiguousBase", ambiguous},
    {"Malformed", malformed},
    {"NameAtTheEndOfMemory", nameAtTheEdge},
};

class HostCastOtherCompilerLayout : public ::testing::TestWithParam<Layout> {};
}  // namespace

TEST_P(HostCastOtherCompilerLayout, FindsTheBaseOrNone) {
    Image image;
    const std::vector<Cast> casts = GetParam().build(image);
    ASSERT_FALSE(casts.empty());
    for (size_t i = 0; i < casts.size(); ++i) {
        const Cast& c = casts[i];
        EXPECT_EQ(castIn(image, c.from, c.name), c.expected)
            << "case " << i << ": from 0x" << std::hex << c.from << " to " << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(HostCast, HostCastOtherCompilerLayout, ::testing::ValuesIn(layouts), dmtest::byName);

// This toolchain's type_info in the slot before a vtable never passes for a
// locator (on Windows the reader of this toolchain's data then answers; the
// Itanium layouts' cases check that the two agree there).
TEST(HostCastKinds, ItaniumTypeInfoIsNoLocator) {
    Image m;
    uint32_t self = m.typeDescriptor(".?AUHostDeviceExt@@");
    uint32_t msvcObject = m.words({m.vtable(m.locator(0, self, m.hierarchy({m.baseDescriptor(self, 0, 0)})))});
    // type_info {vptr, name}; its class's type_info names the runtime's class.
    uint32_t metaName = m.alloc(40);
    const char meta[] = "N10__cxxabiv120__si_class_type_infoE";
    for (size_t i = 0; i < sizeof meta; i += 4) {
        uint32_t w = 0;
        for (size_t k = 0; k < 4 && i + k < sizeof meta; ++k) w |= uint32_t(uint8_t(meta[i + k])) << (8 * k);
        m.put(metaName + static_cast<uint32_t>(i), w);
    }
    uint32_t metaInfo = m.words({0x00406000, metaName});
    uint32_t typeInfoVtable = m.words({metaInfo, 0x00407000}) + 4;
    uint32_t name = m.words({0x4F443031});  // "10DO" and so on: any readable text
    uint32_t typeInfo = m.words({typeInfoVtable, name});
    uint32_t itaniumObject = m.words({m.words({0, typeInfo, 0x00405000}) + 8});

    EXPECT_TRUE(msvc::hasLocator(m, msvcObject));
    EXPECT_FALSE(msvc::hasLocator(m, itaniumObject));
}

namespace {
struct OwnBase {
    virtual int a() = 0;
};
struct OwnHostExt : IDeviceBaseExt, OwnBase, IDeviceExt {
    int a() override { return 1; }
    int deviceBaseExtSlot0() override { return 0; }
    int deviceExtSlot0() override { return 0; }
    int getConnectedDevices(IConnectedDeviceList**) override { return 1; }
    int findConnectedDevice(IConnectedDeviceAddress*, IConnectedDevice**) override { return 1; }
};
}  // namespace

// Objects of this toolchain are cast by name, on every target.
TEST(HostCastKinds, ThisToolchainsObjectsAreCastByName) {
    OwnHostExt object;
    IDeviceBaseExt* base = &object;
    EXPECT_EQ(dm::platform::hostCast<IDeviceExt>(base), static_cast<IDeviceExt*>(&object));
    EXPECT_EQ(dm::platform::hostCast<IDeviceExtInternal>(base), nullptr);
    EXPECT_EQ(dm::platform::hostCast<IDeviceExt>(static_cast<IDeviceBaseExt*>(nullptr)), nullptr);
}

#if defined(_WIN32)
namespace {
void* removeSelf = nullptr;
int removeFlag = 0;
// Slot 10 of the host's IDeviceExtInternal, called as that compiler calls a
// member: `this` in ECX, the arguments on the stack.
int __attribute__((thiscall)) hostRemoveConnectedDevice(void* self, IConnectedDeviceAddress*, int flag) {
    removeSelf = self;
    removeFlag = flag;
    return 42;
}
}  // namespace

// The host command reaches the host's extension, an object of the other
// compiler with IDeviceExtInternal at a non-zero offset, and calls its slot on
// the right table.
TEST(HostCastRoad, HostCommandCallsTheOtherCompilersExtensionAtItsBase) {
    Image m;
    uint32_t self = m.typeDescriptor(".?AVDeviceExtImpl@@");
    uint32_t baseExt = m.typeDescriptor(".?AUIDeviceBaseExt@@");
    uint32_t internal = m.typeDescriptor(".?AUIDeviceExtInternal@@");
    uint32_t chd = m.hierarchy(
        {m.baseDescriptor(self, 2, 0), m.baseDescriptor(baseExt, 0, 0), m.baseDescriptor(internal, 0, 8)}, 1);
    uint32_t object = m.alloc(16);
    m.put(object, m.vtable(m.locator(0, self, chd)));
    uint32_t internalTable = m.vtable(m.locator(8, self, chd), 12);
    m.put(internalTable + 4 * 10, reinterpret_cast<uint32_t>(&hostRemoveConnectedDevice));
    m.put(object + 8, internalTable);

    sim::VendorDevice device({});
    sim::TestDeviceManager manager;
    manager.ext = reinterpret_cast<IDeviceBaseExt*>(object);
    device.device.manager = &manager;
    auto* command = new BaseHostCommand2(&device.device);
    EXPECT_EQ(command->unregisterConnectedDevices(), 42);
    EXPECT_EQ(reinterpret_cast<uint32_t>(removeSelf), object + 8);
    EXPECT_EQ(removeFlag, 1);
    command->Release();
}
#endif

}  // namespace host_cast_test
