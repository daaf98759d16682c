/*
 * Routes numbered get and set requests to the pipe, to the feature-lock calls or to the ZT port,
 * and turns an unknown number into a failure status. Both entry points do their work inside the
 * exception net. Reading the feature lock is asynchronous: it is posted to the worker and its ids
 * never come back through the return value. Writing it is synchronous and first filters the
 * caller's ids against the device's mask.
 */
#include "hostcommand/data_exchange.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "frame/log.h"
#include "frame/xcptnet.h"

namespace dm {

int DataExchange::getData(int type) {
    DM_TRACE("BaseHostCommand2::getData");
    return DM_xcptnet([&] {
        switch (type) {
            case 1: return pipe_.getPassword();
            case 2: return getFeatureLock();
            default: return int(DM_RESULT_FAIL);
        }
    });
}

int DataExchange::setData(int type, const void* data, int length) {
    DM_TRACE("BaseHostCommand2::setData");
    return DM_xcptnet([&] {
        // The serial-number and raw-read paths answer a negative length themselves.
        bool refusesNegative = type != 4 && type != 7 && type != 8;
        // Null data passes as long as no bytes are claimed, so an empty list can be sent as null
        // with length 0. Types 4, 7 and 8 let a negative length through to the pipe.
        if ((!data && length > 0) || (length < 0 && refusesNegative)) return int(DM_RESULT_ILLEGAL_ARGUMENT);
        const auto* bytes = static_cast<const uint8_t*>(data);
        switch (type) {
            case 1: return pipe_.setPassword(bytes, length);
            case 2: return setFeatureLock(data, static_cast<unsigned>(length));
            case 3: return pipe_.writeRawData(bytes, length);
            case 4: return pipe_.readRawData(bytes, length);
            case 7: return pipe_.setSerialNumber(2, bytes, length);
            case 8: return pipe_.setSerialNumber(1, bytes, length);
            case 9: return pipe_.writeRawHidPipeData(bytes, length);
            case 10: return zt_.setZTData ? zt_.setZTData(10, bytes, length) : int(DM_RESULT_FAIL);
            default: return int(DM_RESULT_FAIL);
        }
    });
}

int DataExchange::getFeatureLock() {
    DM_TRACE("BaseHostCommand2::getFeatureLock");
    if (!zt_.post) return DM_RESULT_FAIL;
    // The job gets its own copy of the callback, so it does not touch this object when it runs
    // later.
    auto read = zt_.getFeatureLock;
    zt_.post([read] {
        // Nothing may leave a worker job; the list itself is dropped here.
        xcptnet([&] {
            uint16_t list[kFeatureLockCapacity] = {};
            unsigned count = kFeatureLockCapacity;
            if (read) read(list, &count);
        });
    });
    return 0;
}

int DataExchange::setFeatureLock(const void* ids, unsigned lengthInBytes) {
    DM_TRACE("BaseHostCommand2::setFeatureLock");
    if (!zt_.getFeatureLockMask || !zt_.setFeatureLock) return DM_RESULT_FAIL;
    uint16_t mask[kFeatureLockCapacity] = {};
    unsigned count = kFeatureLockCapacity;
    if (zt_.getFeatureLockMask(mask, &count) != 0) return DM_RESULT_FAIL;
    const uint16_t* maskBegin = mask;
    const uint16_t* maskEnd = maskBegin + std::min(count, kFeatureLockCapacity);
    std::vector<uint16_t> kept;
    const auto* bytes = static_cast<const uint8_t*>(ids);
    // A trailing odd byte is ignored: length 5 yields ids at offsets 0 and 2. Duplicates are kept.
    for (unsigned i = 0; i + 1 < lengthInBytes; i += 2) {
        uint16_t id;
        std::memcpy(&id, bytes + i, sizeof id);  // the host's list need not be aligned
        if (std::find(maskBegin, maskEnd, id) != maskEnd) kept.push_back(id);
    }
    if (kept.size() > kMaxZtU16Values) return DM_RESULT_ILLEGAL_ARGUMENT;
    return zt_.setFeatureLock(kept.data(), static_cast<unsigned>(kept.size()));
}

}  // namespace dm
