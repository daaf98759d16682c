// An incoming call as a host's call list holds it, for the display listener:
// call id C0..CF, value 0x0102, caller "Alice" of the group "Team".
#pragma once

#include <cstdint>

#include "dm_types.h"
#include "listener_interfaces.h"

namespace sim {

struct IncomingCall : IDisplayCallEntry {
    void callEntrySlot0() override {}
    const uint8_t* callEntrySlot1(uint8_t* id) override {
        for (int i = 0; i < 16; ++i) id[i] = uint8_t(0xC0 + i);
        return id;
    }
    void callEntrySlot2() override {}
    uint32_t callEntrySlot3() override { return 0x0102; }
    void callEntrySlot4() override {}
    uint8_t callEntrySlot5() override { return 1; }
    void callEntrySlot6() override {}
    uint8_t callEntrySlot7() override { return 2; }
    void callEntrySlot8() override {}
    const DMChar* callEntrySlot9() override { return DM_TEXT("Alice"); }
    void callEntrySlot10() override {}
    const DMChar* callEntrySlot11() override { return DM_TEXT("Team"); }
};

}  // namespace sim
