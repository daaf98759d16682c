// The 214 slots of a connected device's settings facade. Each row runs one
// accessor of the base's device-settings object with the slot's arguments and
// a target naming this device. S is the class that carries the accessors:
// ZTDeviceSettings in the plug-in, a stand-in in the tests. Each slot holds a
// use of the base's host command while it reaches the accessors, so a host
// that releases the base meanwhile has it end after the slot.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "connected/connected_device_settings_core.h"
#include "frame/log.h"
#include "frame/xcptnet.h"

// Runs the accessor; one that S does not declare (a misspelt name) fails the
// build. Used as a lambda's body.
#define DM_CONNECTED_CALL(s, accessor, ...) return s.accessor(__VA_ARGS__);

namespace dm::connected {

// How a slot enters the forwarding frame.
enum class Frame {
    Plain,    // a removed device (no host device) answers 1 at once
    Variant,  // goes straight to the host command, which logs why it is missing
};

// The two values of the mute-alert accessor that stand for the host's one.
struct MuteAlertPair {
    int first;
    int second;
};
MuteAlertPair muteAlertPair(int mode);
// The host's value of a pair; false for a pair no host value stands for.
bool muteAlertMode(int first, int second, int32_t* mode);

// The older feature-lock identifier of a newer one, 0 when it has none.
uint16_t olderFeatureLockId(uint16_t id);

// The fixed record slot 47 hands the signal-strength accessor.
SignalStrengthConfiguration signalStrengthRecord(bool enabled);

// Entries of a feature-lock list read from the device.
inline constexpr uint32_t kFeatureLockEntries = 128;

}  // namespace dm::connected

template <class S>
class ConnectedSettingsTable : public IConnectedDeviceSettings, public ConnectedSettingsCore {
public:
    // The accessors behind the base's host command; null answers 1.
    using Resolve = S* (*)(BaseHostCommand2& hostCommand);

    ConnectedSettingsTable(std::shared_ptr<ZTConnectedDeviceAddress> address, Resolve resolve)
        : ConnectedSettingsCore(std::move(address)), resolve_(resolve) {}
    // The worker's jobs run this object's code: they end before it goes.
    ~ConnectedSettingsTable() { joinWorker(); }
    ConnectedSettingsTable(const ConnectedSettingsTable&) = delete;
    ConnectedSettingsTable& operator=(const ConnectedSettingsTable&) = delete;

    void Release() override { releaseUse(); }
    bool connectedSettingsSlot1(int) override { return false; }
    int reservedConnectedSettings42(int) override { return DM_RESULT_NOT_SUPPORTED; }
    int reservedConnectedSettings43(int) override { return DM_RESULT_NOT_SUPPORTED; }
    // The facade is a member of its device and ends with it: the host's call
    // of the destructor slot destroys nothing.
    void* deletingDestructor(unsigned) override { return this; }

    int getData(int type) override;
    int setData(int type, uint16_t* ids, int length) override;

    int getCurrentSignalStrengthEvents() override {
        return forward(dm::connected::Frame::Variant, [&](auto& s, ZTTarget t) -> int {
            // The values read are the device's business; only the status matters.
            uint8_t first = 0, second = 0;
            int state = 2;
            DM_CONNECTED_CALL(s, getCurrentSignalStrengthEventsX, uint8_t{0}, &first, &second, &state, t)
        });
    }
    int setSignalStrengthEvents(uint8_t enabled) override {
        return forward(dm::connected::Frame::Variant, [&](auto& s, ZTTarget t) -> int {
            DM_CONNECTED_CALL(s, setSignalStrengthEventsX, dm::connected::signalStrengthRecord(enabled != 0), t)
        });
    }

    int setMuteAlert(int mode) override {
        const auto pair = dm::connected::muteAlertPair(mode);
        return forward(dm::connected::Frame::Plain, [&](auto& s, ZTTarget t) -> int {
            DM_CONNECTED_CALL(s, setMuteAlertX, pair.first, pair.second, t)
        });
    }
    int getMuteAlert(int32_t* mode) override {
        if (!mode) return DM_RESULT_ILLEGAL_ARGUMENT;
        return forward(dm::connected::Frame::Plain, [&](auto& s, ZTTarget t) -> int {
            int first = 0, second = 0;
            const int status = [&](auto& a) -> int { DM_CONNECTED_CALL(a, getMuteAlertX, &first, &second, t) }(s);
            if (status != 0) return status;
            return dm::connected::muteAlertMode(first, second, mode) ? 0 : 1;
        });
    }

    int getAcousticsReporting(int type, bool* enabled) override {
        DM_TRACE("ZTConnectedDeviceSettings::getAcousticsReporting");
        switch (static_cast<unsigned>(type)) {
        case 0: return DM_RESULT_NOT_SUPPORTED;
        case 1: return plain([&](auto& s, ZTTarget t) -> int { DM_CONNECTED_CALL(s, getAALTWAReportingEnableX, enabled, t) });
        case 2: return plain([&](auto& s, ZTTarget t) -> int { DM_CONNECTED_CALL(s, getAALAcousticIncidentReportingEnableX, enabled, t) });
        case 3: return plain([&](auto& s, ZTTarget t) -> int { DM_CONNECTED_CALL(s, getTalkweaveReportingEnableX, enabled, t) });
        default: return DM_RESULT_FAIL;
        }
    }
    int setAcousticsReporting(int type, bool enabled) override {
        DM_TRACE("ZTConnectedDeviceSettings::setAcousticsReporting");
        switch (static_cast<unsigned>(type)) {
        case 0: return DM_RESULT_NOT_SUPPORTED;
        case 1: return plain([&](auto& s, ZTTarget t) -> int { DM_CONNECTED_CALL(s, setAALTWAReportingEnableX, enabled, t) });
        case 2: return plain([&](auto& s, ZTTarget t) -> int { DM_CONNECTED_CALL(s, setAALAcousticIncidentReportingEnableX, enabled, t) });
        case 3: return plain([&](auto& s, ZTTarget t) -> int { DM_CONNECTED_CALL(s, setTalkweaveReportingEnableX, enabled, t) });
        default: return DM_RESULT_FAIL;
        }
    }

    int getAALReportingThreshold(AALThresholdRecord* thresholds) override {
        if (!thresholds) return DM_RESULT_ILLEGAL_ARGUMENT;
        return plain([&](auto& s, ZTTarget t) -> int {
            DM_CONNECTED_CALL(s, getAALAcousticIncidentReportingThresholdsX, &thresholds->level, &thresholds->second, t)
        });
    }
    int setAALReportingThreshold(AALThresholdRecord thresholds) override {
        return plain([&](auto& s, ZTTarget t) -> int {
            DM_CONNECTED_CALL(s, setAALAcousticIncidentReportingThresholdsX, thresholds.level, thresholds.second, t)
        });
    }

    // Kind 2 is the portable part, the only end a connected device answers for.
    int getLinkQualityEnable(int kind, bool* enabled) override {
        if (kind != 2) return DM_RESULT_NOT_SUPPORTED;
        return plain([&](auto& s, ZTTarget t) -> int { DM_CONNECTED_CALL(s, getPortablePartLinkQualityEnableX, enabled, t) });
    }
    int setLinkQualityEnable(int kind, bool enabled) override {
        if (kind != 2) return DM_RESULT_NOT_SUPPORTED;
        return plain([&](auto& s, ZTTarget t) -> int { DM_CONNECTED_CALL(s, setPortablePartLinkQualityEnableX, enabled, t) });
    }
    int getLinkQualityPeriod(int kind, uint16_t* period) override {
        if (kind != 2) return DM_RESULT_NOT_SUPPORTED;
        return plain([&](auto& s, ZTTarget t) -> int { DM_CONNECTED_CALL(s, getPortablePartLinkQualityPeriodX, period, t) });
    }
    int setLinkQualityPeriod(int kind, uint16_t period) override {
        if (kind != 2) return DM_RESULT_NOT_SUPPORTED;
        return plain([&](auto& s, ZTTarget t) -> int { DM_CONNECTED_CALL(s, setPortablePartLinkQualityPeriodX, period, t) });
    }

    // One row per slot that forwards its arguments unchanged.
#define DM_CONNECTED_ROW(slot, name, frame, accessor, params, ...)                                   \
    int name params override {                                                                      \
        return forward(dm::connected::Frame::frame, [&](auto& s, ZTTarget t) -> int {               \
            DM_CONNECTED_CALL(s, accessor, __VA_ARGS__ __VA_OPT__(, ) t)                            \
        });                                                                                         \
    }
#include "connected/connected_device_settings_rows.inc"
#undef DM_CONNECTED_ROW

protected:
    // The forwarding frame: the in-use guard, the host device, the base's host
    // command and its accessors, then the body with a fresh target.
    template <class Body>
    int forward(dm::connected::Frame frame, Body&& body) {
        return DM_xcptnet([&]() -> int {
            Usage guard(*this);
            if (frame == dm::connected::Frame::Plain && !guard.hostDevice()) return DM_RESULT_FAIL;
            const Reach reach = reachAccessors(guard);
            if (!reach.accessors) return DM_RESULT_FAIL;
            return body(*reach.accessors, makeTarget());
        });
    }
    template <class Body>
    int plain(Body&& body) {
        return forward(dm::connected::Frame::Plain, std::forward<Body>(body));
    }

private:
    using Usage = ZTConnectedDeviceSettingsUsage;

    // The accessors behind a use of the base's host command.
    struct Reach {
        ZTConnectedDeviceAddress::HostCommandUse hostCommand;
        S* accessors = nullptr;
    };
    Reach reachAccessors(const Usage& guard) {
        Reach reach{ZTConnectedDeviceAddress::hostCommandOf(guard.ownHostDevice())};
        if (reach.hostCommand) reach.accessors = resolve_(*reach.hostCommand);
        return reach;
    }
    // The worker's job of getData.
    void readFeatureLock();

    Resolve resolve_;
};

template <class S>
int ConnectedSettingsTable<S>::getData(int type) {
    if (type != 2) return DM_RESULT_NOT_SUPPORTED;
    DM_TRACE("ZTConnectedDeviceSettings::getData");
    return DM_xcptnet([&]() -> int {
        Usage guard(*this);
        {
            std::lock_guard<std::mutex> lock(workerTargetMutex_);
            // Made once: later reads keep the metadata of the first.
            if (!workerTarget_) workerTarget_ = makeTarget();
        }
        post([this] { readFeatureLock(); });
        // The reply reaches the host as a feature-lock event.
        return 0;
    });
}

template <class S>
void ConnectedSettingsTable<S>::readFeatureLock() {
    DM_xcptnet([&]() -> int {
        Usage guard(*this, true);
        if (!guard.hostDevice()) return 0;
        std::array<uint16_t, dm::connected::kFeatureLockEntries> buffer{};
        uint32_t count = dm::connected::kFeatureLockEntries;
        const Reach reach = reachAccessors(guard);
        if (!reach.accessors) return 0;
        ZTTarget target;
        {
            std::lock_guard<std::mutex> lock(workerTargetMutex_);
            target = workerTarget_;
        }
        DM_CONNECTED_CALL((*reach.accessors), getFeatureLockX, buffer.data(), &count, target)
    });
}

template <class S>
int ConnectedSettingsTable<S>::setData(int type, uint16_t* ids, int length) {
    if (type != 2) return DM_RESULT_NOT_SUPPORTED;
    return DM_xcptnet([&]() -> int {
        Usage guard(*this);
        if (!guard.hostDevice()) return DM_RESULT_FAIL;
        if (length < 0 || (length >= 2 && !ids)) return DM_RESULT_ILLEGAL_ARGUMENT;
        const Reach reach = reachAccessors(guard);
        if (!reach.accessors) return DM_RESULT_FAIL;
        S& s = *reach.accessors;

        std::array<uint16_t, dm::connected::kFeatureLockEntries> mask{};
        uint32_t count = dm::connected::kFeatureLockEntries;
        const int status = [&](auto& a) -> int { DM_CONNECTED_CALL(a, getFeatureLockMaskX, mask.data(), &count, makeTarget()) }(s);
        if (status != 0) return DM_RESULT_FAIL;
        count = std::min(count, dm::connected::kFeatureLockEntries);
        const auto inMask = [&](uint16_t id) { return std::find(mask.begin(), mask.begin() + count, id) != mask.begin() + count; };

        const size_t n = static_cast<size_t>(length) / 2;
        std::vector<uint16_t> list;
        list.reserve(std::max<size_t>(1, std::min<size_t>(n, dm::connected::kFeatureLockEntries)));
        for (size_t i = 0; i < n; ++i)
            if (inMask(ids[i])) list.push_back(ids[i]);
        if (list.size() < n) {
            // A device that does not know a newer id gets its older one,
            // written back into the caller's list.
            const ZTTarget older = makeTarget();
            for (size_t i = 0; i < n; ++i) {
                const uint16_t replacement = dm::connected::olderFeatureLockId(ids[i]);
                if (replacement == 0 || older->isSettingSupported(ids[i])) continue;
                ids[i] = replacement;
                if (inMask(replacement)) list.push_back(replacement);
            }
        }
        DM_CONNECTED_CALL(s, setFeatureLockX, list.data(), static_cast<uint32_t>(list.size()), makeTarget())
    });
}
