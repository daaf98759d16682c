// getData / setData of the settings interface: one entry multiplexed by a data
// type onto the HID-pipe frames, the feature-lock list and the ZT receive path.
#pragma once

#include <cstdint>
#include <functional>

#include "hostcommand/hid_pipe.h"

namespace dm {

// Longest list a ZT command can carry as 16-bit values behind a type-1 address.
constexpr size_t kMaxZtU16Values = 2043;
// Feature-lock lists are read into buffers of this many ids.
constexpr unsigned kFeatureLockCapacity = 128;

// The ZT side that the data types reach.
struct ZtDataPort {
    std::function<int(uint16_t* list, unsigned* count)> getFeatureLock;
    std::function<int(uint16_t* list, unsigned* count)> getFeatureLockMask;
    std::function<int(const uint16_t* list, unsigned count)> setFeatureLock;
    // A received packet's bytes (direction 10).
    std::function<int(int direction, const uint8_t* bytes, int length)> setZTData;
    // Runs a job on the object's worker thread.
    std::function<void(std::function<void()>)> post;
};

class DataExchange {
public:
    DataExchange(HidPipe& pipe, ZtDataPort zt) : pipe_(pipe), zt_(std::move(zt)) {}

    // Traced, inside the exception net.
    int getData(int type);
    int setData(int type, const void* bytes, int length);

    // Posts the feature-lock read and returns at once; the reply travels the
    // ZT receive path.
    int getFeatureLock();
    // Keeps the ids the device's mask lists, in the caller's order.
    int setFeatureLock(const void* ids, unsigned lengthInBytes);

private:
    HidPipe& pipe_;
    ZtDataPort zt_;
};

}  // namespace dm
