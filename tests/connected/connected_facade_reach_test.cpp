// Which of the facade's accessors the base's device-settings object really
// runs. A row whose accessor is not declared, or is declared but cannot take
// the slot's arguments, would answer 5 for want of code without a word, so
// there must be none of either.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "connected/connected_device_settings.h"
#include "zt/session/device_settings.h"

namespace connected_facade_reach_test {

namespace {

// Default values of a slot's parameter types, to call a checking lambda with.
template <class PMF>
struct DefaultArgs;
template <class R, class C, class... P>
struct DefaultArgs<R (C::*)(P...)> {
    using type = std::tuple<std::remove_cvref_t<P>...>;
};

struct Reach {
    std::vector<std::string> unbuilt;     // not declared
    std::vector<std::string> mismatched;  // declared, but not for these arguments

    void note(const char* accessor, bool declared, bool callable) {
        if (callable) return;
        // The base's own form of this one (no target) is an interface slot of
        // the same name: its name alone says nothing of the form with a target.
        if (std::string(accessor) == "queryFileValueX") declared = false;
        (declared ? mismatched : unbuilt).push_back(accessor);
    }
};

template <class S>
Reach reachOf() {
    Reach reach;
    // The rows, as the facade has them.
#define DM_CONNECTED_ROW(slot, name, frame, accessor, params, ...)                                            \
    reach.note(#accessor, requires { &S::accessor; },                                                          \
               std::apply([] params { return requires(S& s, ZTTarget t) { s.accessor(__VA_ARGS__ __VA_OPT__(, ) t); }; }, \
                          typename DefaultArgs<decltype(&IConnectedDeviceSettings::name)>::type{}));
#include "connected/connected_device_settings_rows.inc"
#undef DM_CONNECTED_ROW
    // The accessors of the slots with bodies of their own, with the arguments those bodies pass.
#define SPECIAL(accessor, ...) \
    reach.note(#accessor, requires { &S::accessor; }, requires(S& s, ZTTarget t) { s.accessor(__VA_ARGS__ t); })
    int i = 0;
    bool flag = false;
    uint8_t byte = 0;
    uint16_t word = 0;
    int16_t level = 0;
    uint32_t count = 0;
    (void)i, (void)flag, (void)byte, (void)word, (void)level, (void)count;
    SPECIAL(getFeatureLockX, &word, &count, );
    SPECIAL(getFeatureLockMaskX, &word, &count, );
    SPECIAL(setFeatureLockX, &word, count, );
    SPECIAL(getCurrentSignalStrengthEventsX, byte, &byte, &byte, &i, );
    SPECIAL(setSignalStrengthEventsX, SignalStrengthConfiguration{}, );
    SPECIAL(setMuteAlertX, i, i, );
    SPECIAL(getMuteAlertX, &i, &i, );
    SPECIAL(getAALTWAReportingEnableX, &flag, );
    SPECIAL(setAALTWAReportingEnableX, flag, );
    SPECIAL(getAALAcousticIncidentReportingEnableX, &flag, );
    SPECIAL(setAALAcousticIncidentReportingEnableX, flag, );
    SPECIAL(getTalkweaveReportingEnableX, &flag, );
    SPECIAL(setTalkweaveReportingEnableX, flag, );
    SPECIAL(getAALAcousticIncidentReportingThresholdsX, &level, &word, );
    SPECIAL(setAALAcousticIncidentReportingThresholdsX, level, word, );
    SPECIAL(getPortablePartLinkQualityEnableX, &flag, );
    SPECIAL(setPortablePartLinkQualityEnableX, flag, );
    SPECIAL(getPortablePartLinkQualityPeriodX, &word, );
    SPECIAL(setPortablePartLinkQualityPeriodX, word, );
#undef SPECIAL
    return reach;
}

TEST(ConnectedFacadeReach, EveryDeclaredAccessorTakesTheSlotsArguments) {
    const Reach reach = reachOf<ZTDeviceSettings>();
    for (const auto& name : reach.mismatched) ADD_FAILURE() << name << " is declared but cannot take its slot's arguments";
    for (const auto& name : reach.unbuilt) ADD_FAILURE() << name << " is not declared: its slot would answer 5";
}

}  // namespace

}  // namespace connected_facade_reach_test
