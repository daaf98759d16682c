// Expected records of the events object, built field by field, and the check
// of what a recorder got against them.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "event_records.h"
#include "sim/host/recording_event_callback.h"

namespace events_expect {

using Bytes = std::vector<uint8_t>;

// Copies the object representation, padding included, so a comparison of two results also compares
// padding. The builders below therefore start from zeroed().
template <class R>
Bytes bytesOf(const R& r) {
    return Bytes(reinterpret_cast<const uint8_t*>(&r), reinterpret_cast<const uint8_t*>(&r) + sizeof r);
}
// Uses memset because it clears padding bytes as well as fields. R must be trivially copyable for
// this and for the byte copy in bytesOf.
template <class R>
R zeroed() {
    R r;
    std::memset(&r, 0, sizeof r);
    return r;
}

inline DeviceEventRecord deviceRecord(int kind, int value = 0, const std::string& text = "", int level = 0) {
    auto r = zeroed<DeviceEventRecord>();
    r.kind = kind;
    r.value = value;
    // Widens one char to one DMChar and checks no bound, so text has to be shorter than r.text;
    // the zeroed rest then ends it.
    for (size_t i = 0; i < text.size(); ++i) r.text[i] = static_cast<DMChar>(text[i]);
    r.levelParam = level;
    return r;
}
inline Bytes headsetState(int kind, int value = 0, const std::string& text = "", int level = 0) {
    return bytesOf(deviceRecord(kind, value, text, level));
}
inline Bytes button(int code, int value = 0, bool flag = false) {
    auto r = zeroed<ButtonEventRecord>();
    r.code = code;
    r.value = value;
    r.flag = flag;
    return bytesOf(r);
}
inline Bytes base(int code) {
    auto r = zeroed<BaseEventRecord>();
    r.code = code;
    return bytesOf(r);
}
inline Bytes moc(uint8_t state, int mask) {
    auto r = zeroed<MOCEventRecord>();
    r.state = state;
    r.mask = mask;
    return bytesOf(r);
}
inline Bytes presence(int state, const std::string& name) {
    auto r = zeroed<MobilePresenceRecord>();
    r.state = state;
    // Copies no terminator: the zeroed array supplies it as long as name is shorter than r.name.
    std::memcpy(r.name, name.data(), name.size());
    return bytesOf(r);
}

// One callback with its record.
struct Fire {
    std::string slot;
    Bytes record;
};

// The recorder's calls are these, in this order, with these records.
inline void expectFired(const sim::RecordingEventCallback& rec, const std::vector<Fire>& expected) {
    auto fired = rec.all();
    // Leaves this helper on a mismatch, which keeps the indexing below inside both vectors. The
    // calling test itself goes on.
    ASSERT_EQ(fired.size(), expected.size());
    for (size_t i = 0; i < fired.size(); ++i) {
        EXPECT_EQ(fired[i].slot, expected[i].slot) << i;
        EXPECT_EQ(fired[i].bytes, expected[i].record) << i << " " << fired[i].slot;
        // The order stamps must rise strictly, so two equal stamps fail too.
        if (i) {
            EXPECT_LT(fired[i - 1].order, fired[i].order);
        }
    }
}

}  // namespace events_expect
