// Casts of host objects by name in this toolchain's own type data: the base
// found once, public, at its offset, whatever shape the host gave its
// interfaces; no cast for a base that is absent, there twice or not public;
// and malformed type data (cycles, counts and depths no class has) ends the
// walk with no cast, reading nothing outside the data.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "host_device.h"
#include "support/case_names.h"
#include "support/cast_layouts.h"
#include "support/itanium_image.h"
#include "platform/host_cast.h"
#include "platform/itanium_type_data.h"

namespace {
using itanium_image::Arena;
using itanium_image::kWord;
namespace itanium = dm::platform::itanium;

using Cast = cast_layouts::Cast<uintptr_t>;
using Layout = cast_layouts::Layout<Arena, uintptr_t>;

// struct HostDeviceExt : IDeviceBaseExt { int data; }
std::vector<Cast> single(Arena& m) {
    uintptr_t base = m.classInfo("14IDeviceBaseExt");
    uintptr_t object = m.words({m.vtable(0, m.singleInfo("13HostDeviceExt", base)), 7});
    return {{object, "IDeviceBaseExt", object},
            {object, "HostDeviceExt", object},
            {object, "IDeviceExt", 0},
            {object, "IDeviceBase", 0}};
}

// The host's IDeviceExtInternal derives from IDeviceBaseExt:
// struct HostDeviceExt : IDeviceExtInternal, IDeviceExt { int data; }, the
// second table two words in.
std::vector<Cast> derived(Arena& m) {
    uintptr_t internal = m.singleInfo("18IDeviceExtInternal", m.classInfo("14IDeviceBaseExt"));
    uintptr_t self = m.multipleInfo("13HostDeviceExt", {{internal, 0}, {m.classInfo("10IDeviceExt"), 2 * kWord}});
    uintptr_t object = m.alloc(4);
    m.put(object, m.vtable(0, self));
    m.put(object + 2 * kWord, m.vtable(-2 * static_cast<intptr_t>(kWord), self));
    return {{object, "IDeviceExtInternal", object},
            {object, "IDeviceExt", object + 2 * kWord},
            {object + 2 * kWord, "IDeviceBaseExt", object},  // from a table at a non-zero offset
            {object + 2 * kWord, "IDeviceExtInternal", object},
            {object, "IConnectedDeviceList", 0}};
}

// struct HostDeviceExt : IDeviceExtInternal, virtual IDeviceExt: the virtual
// base three words in, its distance in the first table's slot -3.
std::vector<Cast> virtualBase(Arena& m) {
    uintptr_t ext = m.classInfo("10IDeviceExt");
    uintptr_t self = m.multipleInfo(
        "13HostDeviceExt", {{m.classInfo("18IDeviceExtInternal"), 0}, {ext, Arena::virtualBaseSlot(0), true, true}});
    uintptr_t object = m.alloc(4);
    m.put(object, m.vtable(0, self, {static_cast<intptr_t>(3 * kWord)}));
    m.put(object + 3 * kWord, m.vtable(-3 * static_cast<intptr_t>(kWord), self));
    return {{object, "IDeviceExt", object + 3 * kWord},
            {object + 3 * kWord, "IDeviceExt", object + 3 * kWord},
            {object + 3 * kWord, "IDeviceExtInternal", object}};
}

// One virtual base met along two paths is one subobject; reached publicly
// along one path and privately along the other, it is public.
// struct Left : virtual IDeviceExt; struct Right : virtual IDeviceExt;
// struct HostDeviceExt : Left, private Right.
std::vector<Cast> sharedVirtualBase(Arena& m) {
    uintptr_t ext = m.classInfo("10IDeviceExt");
    uintptr_t left = m.multipleInfo("4Left", {{ext, Arena::virtualBaseSlot(0), true, true}});
    uintptr_t right = m.multipleInfo("5Right", {{ext, Arena::virtualBaseSlot(0), true, true}});
    uintptr_t self = m.multipleInfo("13HostDeviceExt", {{left, 0}, {right, static_cast<intptr_t>(kWord), false}});
    uintptr_t object = m.alloc(3);
    m.put(object, m.vtable(0, self, {static_cast<intptr_t>(2 * kWord)}));
    m.put(object + kWord, m.vtable(-static_cast<intptr_t>(kWord), self, {static_cast<intptr_t>(kWord)}));
    m.put(object + 2 * kWord, m.vtable(-2 * static_cast<intptr_t>(kWord), self));
    return {{object, "IDeviceExt", object + 2 * kWord}, {object, "Right", 0}, {object, "Left", object}};
}

// Two non-virtual paths to IDeviceBaseExt: ambiguous, no cast; the unique
// bases still cast.
std::vector<Cast> ambiguous(Arena& m) {
    uintptr_t base = m.classInfo("14IDeviceBaseExt");
    uintptr_t internal = m.singleInfo("18IDeviceExtInternal", base);
    uintptr_t ext = m.singleInfo("10IDeviceExt", base);
    uintptr_t self = m.multipleInfo("13HostDeviceExt", {{internal, 0}, {ext, static_cast<intptr_t>(kWord)}});
    uintptr_t object = m.alloc(2);
    m.put(object, m.vtable(0, self));
    m.put(object + kWord, m.vtable(-static_cast<intptr_t>(kWord), self));
    return {
        {object, "IDeviceBaseExt", 0}, {object + kWord, "IDeviceBaseExt", 0}, {object, "IDeviceExt", object + kWord}};
}

// A base that is private or protected (no public flag), or public inside a
// base that is not: no cast. struct Middle : IDeviceExtInternal;
// struct HostDeviceExt : IDeviceBaseExt, private IDeviceExt, protected Middle.
std::vector<Cast> notPublic(Arena& m) {
    uintptr_t middle = m.singleInfo("6Middle", m.classInfo("18IDeviceExtInternal"));
    uintptr_t self =
        m.multipleInfo("13HostDeviceExt", {{m.classInfo("14IDeviceBaseExt"), 0},
                                           {m.classInfo("10IDeviceExt"), static_cast<intptr_t>(kWord), false},
                                           {middle, 2 * static_cast<intptr_t>(kWord), false}});
    uintptr_t object = m.alloc(3);
    m.put(object, m.vtable(0, self));
    m.put(object + kWord, m.vtable(-static_cast<intptr_t>(kWord), self));
    m.put(object + 2 * kWord, m.vtable(-2 * static_cast<intptr_t>(kWord), self));
    return {{object, "IDeviceExt", 0},
            {object, "IDeviceExtInternal", 0},
            {object, "Middle", 0},
            {object + kWord, "IDeviceBaseExt", object}};
}

// A name that is longer than the one looked for, with the same beginning.
std::vector<Cast> longerName(Arena& m) {
    uintptr_t object = m.words({m.vtable(0, m.singleInfo("13HostDeviceExt", m.classInfo("10IDeviceExtX")))});
    return {{object, "IDeviceExt", 0}};
}

const Layout layouts[] = {
    {"SingleInheritance", single}, {"DerivedInterfaces", derived},
    {"VirtualBase", virtualBase},  {"SharedVirtualBase", sharedVirtualBase},
    {"AmbiguousBase", ambiguous},  {"NotPublic", notPublic},
    {"LongerName", longerName},
};

class ItaniumTypeDataThisToolchainsLayout : public ::testing::TestWithParam<Layout> {};
}  // namespace

// The reader over the block, and the platform's cast over the process's
// memory, which must agree.
TEST_P(ItaniumTypeDataThisToolchainsLayout, FindsTheBaseOrNone) {
    Arena arena;
    const std::vector<Cast> casts = GetParam().build(arena);
    for (size_t i = 0; i < casts.size(); ++i) {
        const Cast& c = casts[i];
        const std::string mangled = std::to_string(c.name.size()) + c.name;
        EXPECT_EQ(itanium::findBase(arena, c.from, mangled), c.expected) << "case " << i << ": to " << c.name;
        EXPECT_EQ(
            reinterpret_cast<uintptr_t>(dm::platform::castHostObject(reinterpret_cast<void*>(c.from), c.name.c_str())),
            c.expected)
            << "case " << i << ": the process's memory and the block disagree, to " << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(ItaniumTypeDataHostCast, ItaniumTypeDataThisToolchainsLayout, ::testing::ValuesIn(layouts), dmtest::byName);

namespace {
struct Malformed {
    const char* what;
    std::function<uintptr_t(Arena&)> object;  // an object cast to IDeviceExt
};

uintptr_t objectOf(Arena& m, uintptr_t typeInfo) { return m.words({m.vtable(0, typeInfo)}); }
uintptr_t ext(Arena& m) { return m.classInfo("10IDeviceExt"); }

// A chain of `n` single bases ending in IDeviceExt.
uintptr_t chain(Arena& m, int n) {
    uintptr_t at = ext(m);
    for (int i = 0; i < n; ++i) at = m.singleInfo("5Level", at);
    return at;
}

const Malformed malformed[] = {
    {"a null vtable", [](Arena& m) { return m.words({0}); }},
    {"a vtable outside memory", [](Arena& m) { return m.words({m.outside()}); }},
    {"a null type_info", [](Arena& m) { return m.words({m.vtable(0, 0)}); }},
    {"a type_info outside memory", [](Arena& m) { return objectOf(m, m.outside()); }},
    {"a name outside memory",
     [](Arena& m) {
         return objectOf(m, m.words({m.classKind(), m.outside()}));
     }},
    {"a type_info of no class kind",
     [](Arena& m) { return objectOf(m, m.infoOfKind("N10__cxxabiv119__pointer_type_infoE", "10IDeviceExt")); }},
    {"a type_info whose kind names no class",
     [](Arena& m) {
         return objectOf(m, m.words({m.words({0, 0}) + kWord, m.text("1A")}));
     }},
    {"a single base outside memory", [](Arena& m) { return objectOf(m, m.singleInfo("1A", m.outside())); }},
    {"a single base of its own (a cycle)",
     [](Arena& m) {
         uintptr_t self = m.singleInfo("1A", 0);
         m.put(self + 2 * kWord, self);
         return objectOf(m, self);
     }},
    {"two classes each the other's base (a cycle)",
     [](Arena& m) {
         uintptr_t a = m.multipleInfo("1A", {{0, 0}, {ext(m), 0}});
         uintptr_t b = m.singleInfo("1B", a);
         m.put(a + 2 * kWord + 8, b);
         return objectOf(m, a);
     }},
    {"an absurd base count",
     [](Arena& m) {
         return objectOf(m, m.multipleInfo("1A", {{ext(m), 0}}, 0x7FFFFFFF));
     }},
    {"a chain deeper than any class", [](Arena& m) { return objectOf(m, chain(m, 100)); }},
    {"two bases on each of 13 levels (8192 paths)",
     [](Arena& m) {
         uintptr_t at = ext(m);
         for (int i = 0; i < 13; ++i) at = m.multipleInfo("5Level", {{at, 0}, {at, 0}});
         return objectOf(m, at);
     }},
    {"a virtual base whose distance lies outside memory",
     [](Arena& m) {
         return objectOf(m, m.multipleInfo("1A", {{ext(m), -static_cast<intptr_t>(m.outside()), true, true}}));
     }},
};
}  // namespace

// No cast, an end, and nothing read outside the data: the block answers no
// read outside, and a walk that met the data's end answers none.
TEST(ItaniumTypeData, MalformedTypeDataGivesNoCast) {
    for (const auto& c : malformed) {
        Arena arena;
        const uintptr_t object = c.object(arena);
        EXPECT_EQ(itanium::findBase(arena, object, "10IDeviceExt"), 0u) << c.what;
        EXPECT_LT(arena.bytesRead(), 4u * 4096 * 64) << c.what;
    }
}

// A count beyond any class's is not believed: the array is not read, though
// the bases there are sound and the one looked for is among them.
TEST(ItaniumTypeData, AnAbsurdBaseCountReadsNoBase) {
    Arena arena;
    const uintptr_t info = arena.multipleInfo("1A", {{arena.classInfo("1B"), 0}, {ext(arena), 0}}, 0x7FFFFFFF);
    const uintptr_t object = objectOf(arena, info);
    arena.watch(Arena::basesOf(info), 4 * kWord);
    EXPECT_EQ(itanium::findBase(arena, object, "10IDeviceExt"), 0u);
    EXPECT_FALSE(arena.watchedRead());
    // Believed at its true size, the same data casts.
    const uint32_t two = 2;
    std::memcpy(reinterpret_cast<void*>(Arena::basesOf(info) - 4), &two, 4);
    EXPECT_EQ(itanium::findBase(arena, object, "10IDeviceExt"), object);
    EXPECT_TRUE(arena.watchedRead());
}

// Sound chains as deep and as wide as real hierarchies get are read whole.
TEST(ItaniumTypeData, DeepAndWideHierarchiesAreRead) {
    Arena arena;
    const uintptr_t deep = objectOf(arena, chain(arena, 40));
    EXPECT_EQ(itanium::findBase(arena, deep, "10IDeviceExt"), deep);
    std::vector<Arena::Base> bases;
    for (int i = 0; i < 60; ++i) bases.push_back({arena.classInfo("5Other"), 0});
    bases.push_back({ext(arena), 0});
    const uintptr_t wide = objectOf(arena, arena.multipleInfo("1A", bases));
    EXPECT_EQ(itanium::findBase(arena, wide, "10IDeviceExt"), wide);
}

TEST(ItaniumTypeData, NamesAreThoseOfThisToolchain) {
    EXPECT_EQ(itanium::mangledName("IDeviceBaseExt"), "14IDeviceBaseExt");
    EXPECT_EQ(itanium::mangledName("IDeviceExt"), "10IDeviceExt");
    EXPECT_EQ(itanium::mangledName("IDeviceExtInternal"), "18IDeviceExtInternal");
    // The compiler names the plug-in's interfaces so.
    EXPECT_STREQ(typeid(IDeviceBaseExt).name(), "14IDeviceBaseExt");
    EXPECT_STREQ(typeid(IDeviceExtInternal).name(), "18IDeviceExtInternal");
}

// ---- Real objects of this toolchain: the answer is dynamic_cast's ----

namespace host_cast_shapes {
struct A {
    virtual int a() { return 1; }
};
struct B {
    virtual int b() { return 2; }
    int data = 0;
};
struct C {
    virtual int c() { return 3; }
};
struct Multiple : A, B, C {};
struct VirtualA : virtual A {
    int x = 0;
};
struct VirtualA2 : virtual A {
    int y = 0;
};
struct Diamond : VirtualA, VirtualA2, B {};
struct LeftA : A {
    int l = 0;
};
struct RightA : A {
    int r = 0;
};
struct Twice : LeftA, RightA, B {};
struct Hidden : B, private C {};
struct Mixed : VirtualA, private VirtualA2, B {};
struct Chain : Multiple {};
}  // namespace host_cast_shapes

namespace {
namespace shapes = host_cast_shapes;

// The process's memory as the platform reads it.
class Process final : public itanium::Memory {
public:
    bool read(uintptr_t address, void* out, size_t size) const override {
        std::memcpy(out, reinterpret_cast<const void*>(address), size);
        return true;
    }
};

template <class To, class Whole>
uintptr_t castFromB(Whole& whole) {
    shapes::B* from = &whole;
    const Process memory;
    return itanium::findBase(memory, reinterpret_cast<uintptr_t>(from), typeid(To).name());
}

template <class To, class Whole>
void expectCastFromB(Whole& whole, To* expected) {
    const uintptr_t read = castFromB<To>(whole);
    EXPECT_EQ(read, reinterpret_cast<uintptr_t>(expected)) << typeid(Whole).name() << " to " << typeid(To).name();
    shapes::B* from = &whole;
    EXPECT_EQ(reinterpret_cast<To*>(read), dynamic_cast<To*>(from)) << typeid(Whole).name();
}
}  // namespace

TEST(ItaniumTypeData, RealObjectsCastAsDynamicCastDoes) {
    shapes::Multiple multiple;
    expectCastFromB<shapes::A>(multiple, &multiple);
    expectCastFromB<shapes::C>(multiple, &multiple);
    expectCastFromB<shapes::Multiple>(multiple, &multiple);
    shapes::Chain chain;
    expectCastFromB<shapes::C>(chain, &chain);
    shapes::Diamond diamond;  // A once, behind both
    expectCastFromB<shapes::A>(diamond, &diamond);
    expectCastFromB<shapes::VirtualA2>(diamond, &diamond);
    shapes::Twice twice;  // A twice
    expectCastFromB<shapes::A>(twice, static_cast<shapes::A*>(nullptr));
    expectCastFromB<shapes::RightA>(twice, &twice);
    shapes::Hidden hidden;  // C private
    expectCastFromB<shapes::C>(hidden, static_cast<shapes::C*>(nullptr));
    shapes::Mixed mixed;
    expectCastFromB<shapes::VirtualA2>(mixed, static_cast<shapes::VirtualA2*>(nullptr));
}

// A virtual base reached along a public and a private path is a public base
// (the path that gives most access counts), and is cast to; this runtime's
// dynamic_cast answers null for it.
TEST(ItaniumTypeData, AVirtualBasePublicAlongOnePathIsPublic) {
    shapes::Mixed mixed;
    shapes::A* a = static_cast<shapes::VirtualA*>(&mixed);
    EXPECT_EQ(castFromB<shapes::A>(mixed), reinterpret_cast<uintptr_t>(a));
}

#if defined(_WIN32)
#include "support/msvc_image.h"

// On Windows every address is checked before it is read: an object of this
// toolchain whose type data leads into memory that is not there, or into a
// guard page, gives no cast and no fault.
TEST(ItaniumTypeData, UnreadableTypeDataGivesNoCastOnWindows) {
    msvc_image::Image pages;  // a readable page, a reserved one, a guard page
    Arena m;
    const uintptr_t missing = pages.unreadable(), guard = pages.guardPage();
    uintptr_t objects[] = {
        missing,                 // the object
        m.words({missing + 8}),  // its vtable
        m.words({guard + 8}),
        m.words({m.vtable(0, missing)}),                               // its type_info
        m.words({m.vtable(0, m.words({m.classKind(), missing}))}),         // the type_info's name
        m.words({m.vtable(0, m.words({missing + 8, m.text("1A")}))}),  // the type_info's kind
        m.words({m.vtable(0, m.singleInfo("1A", guard))}),             // a base
        0,                                                             // the base found (below)
    };
    // A virtual base whose distance puts it in memory that is not there.
    const uintptr_t object = m.alloc(1);
    m.put(object,
          m.vtable(0, m.multipleInfo("1A", {{m.classInfo("10IDeviceExt"), Arena::virtualBaseSlot(0), true, true}}),
                   {static_cast<intptr_t>(missing - object)}));
    objects[std::size(objects) - 1] = object;
    for (size_t i = 0; i < std::size(objects); ++i)
        EXPECT_EQ(dm::platform::castHostObject(reinterpret_cast<void*>(objects[i]), "IDeviceExt"), nullptr)
            << "case " << i;
}
#endif

namespace itanium_type_data_test {

}  // namespace itanium_type_data_test
