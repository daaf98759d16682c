// Table-driven tests of catalogue accessors against the simulated base: a case
// names the call, what the base answers (or the fault it makes), and expects
// a status, the request bytes the base took and the output the call left.
//
//   const CatalogueCase kCases[] = {
//       {"PSTNRingX/Value", xget(&ZTDeviceSettings::getPSTNRingX), setting(0x0F17, {szt::u8(2)}),
//        0, {"10 06 00 00 00 02 0F 17"}, "2"},
//   };
//   class Lines : public CatalogueTest, public ::testing::WithParamInterface<CatalogueCase> {};
//   TEST_P(Lines, StatusWireAndOutput) { run(GetParam()); }
//   INSTANTIATE_TEST_SUITE_P(Catalogue, Lines, ::testing::ValuesIn(kCases), caseName);
#pragma once

#include <cctype>
#include <functional>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "support/slot_check.h"
#include "support/zt_session_fixture.h"
#include "support/zt_test_util.h"
#include "support/sim_requests.h"

namespace cattest {

using namespace zttest;

struct Outcome {
    int status;
    std::string output;  // empty for a call without outputs
};
using Call = std::function<Outcome(ZTDeviceSettings&)>;
using Arrange = std::function<void(sim::Node&)>;

struct CatalogueCase {
    const char* name;
    Call call;
    Arrange base;
    int status;
    std::vector<std::string> wire;  // get-setting and command requests, in order
    std::string output;
};
inline void PrintTo(const CatalogueCase& c, std::ostream* os) { *os << c.name; }
inline std::string caseName(const ::testing::TestParamInfo<CatalogueCase>& info) {
    std::string name;
    for (const char* p = info.param.name; *p; ++p) name += (std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_');
    return name;
}

// --- outputs ----------------------------------------------------------------

template <class T>
std::string show(const T& v) {
    if constexpr (std::is_same_v<T, bool>) return v ? "true" : "false";
    else if constexpr (std::is_integral_v<T>) return std::to_string(static_cast<long long>(v));
    else return v;
}
template <class T, class... R>
std::string show(const T& v, const R&... rest) {
    return show(v) + "," + show(rest...);
}

// Sentinel an output starts with, so "untouched" shows.
template <class T>
constexpr T untouched() {
    if constexpr (std::is_same_v<T, bool>) return true;
    else return static_cast<T>(77);
}

// --- calls --------------------------------------------------------------------

using ZT = ZTDeviceSettings;

// A call through the ZT command interface that gives only its status.
inline Call zc(std::function<int(IZTCommands&)> f) {
    return [=](ZT& zt) { return Outcome{f(zt), ""}; };
}

// X getter with an empty target.
template <class T>
Call xget(int (ZT::*f)(T*, ZTTarget), T start = untouched<T>()) {
    return [=](ZT& zt) {
        T v = start;
        int s = (zt.*f)(&v, nullptr);
        return Outcome{s, show(v)};
    };
}
// Getter without a target (root-only or a short form).
template <class T>
Call get(int (ZT::*f)(T*), T start = untouched<T>()) {
    return [=](ZT& zt) {
        T v = start;
        int s = (zt.*f)(&v);
        return Outcome{s, show(v)};
    };
}
// Getter through slot n of interface I.
template <class I, class T>
Call slotGet(long n, T start = untouched<T>()) {
    return [=](ZT& zt) {
        I* table = &zt;
        T v = start;
        int s = (table->*slots::atIndex<int (I::*)(T*)>(n))(&v);
        return Outcome{s, show(v)};
    };
}
template <class V>
Call xset(int (ZT::*f)(V, ZTTarget), V value) {
    return [=](ZT& zt) { return Outcome{(zt.*f)(value, nullptr), ""}; };
}
template <class V>
Call set(int (ZT::*f)(V), V value) {
    return [=](ZT& zt) { return Outcome{(zt.*f)(value), ""}; };
}
template <class I, class V>
Call slotSet(long n, V value) {
    return [=](ZT& zt) {
        I* table = &zt;
        return Outcome{(table->*slots::atIndex<int (I::*)(V)>(n))(value), ""};
    };
}

// --- what the base answers ------------------------------------------------------

inline Arrange nothing() {
    return [](sim::Node&) {};
}
inline Arrange setting(uint16_t id, std::vector<sim::zt::Element> value) {
    return [=](sim::Node& n) { n.setSetting(id, value); };
}
inline Arrange failSetting(uint16_t id) {
    return [=](sim::Node& n) { n.failSetting(id); };
}
inline Arrange commandOk(uint16_t id) {
    return [=](sim::Node& n) { n.setCommand(id); };
}
inline Arrange failCommand(uint16_t id) {
    return [=](sim::Node& n) { n.failCommand(id); };
}
// Listed and never answered.
inline Arrange silent(Arrange listed) {
    return [=](sim::Node& n) {
        listed(n);
        n.injectFault(sim::Fault::NoAnswer);
    };
}
inline Arrange all(std::vector<Arrange> steps) {
    return [=](sim::Node& n) {
        for (const auto& s : steps) s(n);
    };
}

// --- the fixture ----------------------------------------------------------------

class CatalogueTest : public SessionTest {
protected:
    std::vector<std::string> requests() const { return zttest::settingRequests(rig.base); }
    void run(const CatalogueCase& c) {
        c.base(rig.base.root());
        rig.initWithMetadata();
        const Outcome got = c.call(*rig.settings);
        EXPECT_EQ(got.status, c.status);
        EXPECT_EQ(requests(), c.wire);
        EXPECT_EQ(got.output, c.output);
    }

    sim::RecordingLog log;  // outlives the rig's input thread
    ZtRig rig;
};

}  // namespace cattest
