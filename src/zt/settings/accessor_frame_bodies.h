// Template bodies of the accessor frame (included by accessor_frame.h).
#pragma once

#include "frame/log.h"
#include "frame/xcptnet.h"

namespace zt::settings {

namespace detail {
// One value read through the row: the exchange's non-zero result, a failed
// read or a value outside the rule gives no value and its status.
struct Read {
    int status = DM_RESULT_FAIL;
    std::optional<int64_t> value;
};
Read readSetting(ZTDeviceSettings& zt, const Setting& row, const ZTTarget& target);
// The exchange and the values of the row's reply fields (divided by their
// scale), all or none.
int readFields(ZTDeviceSettings& zt, const Setting& row, const ZTTarget& target,
               std::initializer_list<int64_t> request, std::span<int64_t> values);
}  // namespace detail

template <class Body>
int runBody(const Setting& row, Body body) {
    return DM_xcptnet([&]() -> int {
        if (!row.bodyTrace) return body();
        TraceScope scope(row.bodyTrace);
        return body();
    });
}

template <class T>
int get(ZTDeviceSettings& zt, const Setting& row, T* out, const ZTTarget& target) {
    return runBody(row, [&]() -> int {
        if (!out) return DM_RESULT_ILLEGAL_ARGUMENT;
        if (row.preset == Preset::BeforeRequest) *out = static_cast<T>(row.presetValue);
        const detail::Read read = detail::readSetting(zt, row, target);
        if (row.preset == Preset::AfterExchange) *out = static_cast<T>(row.presetValue);
        if (read.value) *out = static_cast<T>(*read.value);
        return read.status;
    });
}

template <class... T>
int getFields(ZTDeviceSettings& zt, const Setting& row, const ZTTarget& target,
              std::initializer_list<int64_t> request, T*... out) {
    return runBody(row, [&]() -> int {
        if ((!out || ...)) return DM_RESULT_ILLEGAL_ARGUMENT;
        std::array<int64_t, sizeof...(T)> values{};
        if (int status = detail::readFields(zt, row, target, request, values)) return status;
        std::size_t i = 0;
        ((*out = static_cast<T>(values[i++])), ...);
        return DM_RESULT_SUCCESS;
    });
}

}  // namespace zt::settings
