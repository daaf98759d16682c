// The process-wide objects through which every device's ZT exchanges meet.
// Built at load, before any export runs; destroyed at unload. No thread starts
// and no device is touched.
//
// Lock order (outermost first):
//   deviceOperationMutex (a whole exchange, waits included)
//     -> waitingDevicesMutex (briefly) -> responseMutex -> receivedPacketsMutex
//   receive side: responseMutex -> receivedPacketsMutex or metadataMutex
//   metadata path: the controller's lock is taken and released before
//     metadataMutex; for a connected device connectedDeviceRegistryMutex is
//     held around metadataMutex, and the device's own lock inside that (a
//     negotiation's wait under responseMutex asks the registry the same way)
//   connected-device creation: deviceOperationMutex -> connectedDeviceRegistryMutex
//     (briefly, never across the negotiation) or the device's lock
//   ztControllerInstanceMutex and the controller's own mutex: innermost, alone
//   a ResponseSignal's own mutex: innermost, taken by its waits and notifications only
//   sendMutex (per device-settings object): only around a fragment loop
// A request is sent with none of the receive side's locks held; the requester
// takes responseMutex only to wait.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include <boost/thread/condition_variable.hpp>
#include <boost/thread/recursive_mutex.hpp>

#include "frame/text.h"
#include "frame/timing.h"
#include "host_device.h"
#include "zt/session/connected_hooks.h"
#include "zt/session/fair_mutex.h"
#include "zt/session/metadata.h"
#include "zt/wire/packet.h"

class ZTController;

namespace dm::zt {

// Held across a whole exchange of any device; first come, first served.
using OperationMutex = FairRecursiveMutex;
// Held by a requester while it sends and, once, while it waits on its path's
// ResponseSignal.
using ResponseMutex = boost::recursive_mutex;

// The condition a device path's requesters wait on, with responseMutex held
// once (the wait releases that level and takes it back). Where the standard
// condition waits on the monotonic clock it is used: its notification takes
// no lock that the woken thread then needs, so a reply wakes its requester
// once. Elsewhere Boost's, whose waits are monotonic on every target.
class ResponseSignal {
public:
    // Wakes every waiter of the path.
    void notify_all();
    // Until a notification or the time is up; true when one came.
    bool waitUntil(std::unique_lock<ResponseMutex>& lock, Clock::time_point until);

private:
#ifdef _GLIBCXX_USE_PTHREAD_COND_CLOCKWAIT
    std::mutex mutex_;
    std::condition_variable condition_;
    uint64_t notifications_ = 0;  // mutex_
#else
    boost::condition_variable_any condition_;
#endif
};

// Device paths are read and keyed with this capacity (characters, terminator included).
constexpr int kDevicePathCapacity = 256;

struct ProcessState {
    std::map<DMString, DeviceMetadata> deviceMetadataByPath;  // metadataMutex
    // One per device path, made on first use and kept until unload, so a
    // packet wakes only the thread that waits for its own device. Waited on
    // with responseMutex; the map itself is guarded by responseMutex too.
    std::map<DMString, ResponseSignal> responseReceivedByPath;
    std::mutex metadataMutex;
    OperationMutex deviceOperationMutex;
    std::map<DMString, ZTPacket> rootPacketsByPath;  // the last root packet of each path; receivedPacketsMutex
    // Raised by every root store, so an exchange accepts only a root packet
    // that came after its request; receivedPacketsMutex.
    std::map<DMString, uint64_t> rootStoresByPath;
    std::mutex receivedPacketsMutex;
    ResponseMutex responseMutex;
    std::recursive_mutex waitingDevicesMutex;
    std::vector<IDevice*> waitingDevices;  // borrowed; waitingDevicesMutex
    // Its own small lock: the controller may be made on the input-report thread,
    // which must not wait for deviceOperationMutex.
    std::mutex ztControllerInstanceMutex;
    std::shared_ptr<ZTController> ztControllerInstance;
    ZTPacket matchedResponsePacket;  // only under deviceOperationMutex
    const std::map<int, uint16_t> serialNumberRequestIds{{0, 0x0A15}, {1, 0x0A17}, {2, 0x0A19}};
    std::recursive_mutex connectedDeviceRegistryMutex;
    std::mutex connectedHooksMutex;
    ConnectedDeviceHooks connectedHooks;  // connectedHooksMutex
};

ProcessState& state();

namespace test {
// Tests only (process_state_testseam.cpp, which the shipped library does not
// hold): forgets every device path, the controller and the connected-device
// hooks, as a fresh process has them, so that a case meets none of an earlier
// case's devices. Called with no device of the plug-in alive.
void forgetDevices();
}  // namespace test

// The condition of a device path's packets; the reference stays valid until unload.
ResponseSignal& responseReceivedFor(const DMString& path);

// Waits on a path's condition, the caller holding responseMutex once, until
// the predicate holds or the time is up; true when it holds.
// A limit of 0 only looks: a timed wait that has already expired still gives
// the processor away.
template <class Pred>
bool waitForResponse(ResponseSignal& received, std::unique_lock<ResponseMutex>& lock, Millis limit, Pred pred) {
    if (limit.count() <= 0) return pred();
    const auto until = Clock::now() + limit;
    while (!pred()) {
        if (!received.waitUntil(lock, until)) return pred();
    }
    return true;
}
// The same for any notification; true when one came.
inline bool waitForResponse(ResponseSignal& received, std::unique_lock<ResponseMutex>& lock, Millis limit) {
    if (limit.count() <= 0) return false;
    return received.waitUntil(lock, Clock::now() + limit);
}

}  // namespace dm::zt
