/*
 * Fetches one byte list from a device, copies it to the caller and logs the outcome.
 * getIdentityBytes sends the row's request through exchangeGet, takes the list out of the reply,
 * then hands the status and the bytes to logIdentityRead, which builds its text inside
 * dm::whenLogging. The status that is logged is also the one returned.
 */
#include "zt/settings/identity_lists.h"

#include <algorithm>
#include <sstream>

#include "frame/text.h"
#include "zt/session/device_settings.h"
#include "zt/wire/packet.h"

namespace zt::settings {

int getIdentityBytes(ZTDeviceSettings& zt, const Setting& row, const IdentityTexts& texts, uint8_t* buffer,
                     uint32_t* count, const ZTTarget& target) {
    return runBody(row, [&]() -> int {
        if (!buffer || !count) return DM_RESULT_BUFFER_TOO_SMALL;
        ZTPacket packet;
        int status = exchangeGet(zt, row, target, packet);
        std::optional<std::vector<uint8_t>> list;
        if (status == DM_RESULT_SUCCESS) {
            list = readBytes(packet, row.replyFirst);
            if (!list) status = DM_RESULT_FAIL;
        }
        if (list) {
            // Checked before the copy, so buffer and *count keep their values when the list is too
            // long: 20 bytes against a *count of 16 leave here, 16 against 16 are copied.
            if (list->size() > *count) return DM_RESULT_BUFFER_TOO_SMALL;
            std::copy(list->begin(), list->end(), buffer);
            *count = static_cast<uint32_t>(list->size());
        }
        logIdentityRead(zt, texts, status, list ? std::span<const uint8_t>(*list) : std::span<const uint8_t>());
        return status;
    });
}

void logIdentityRead(ZTDeviceSettings& zt, const IdentityTexts& texts, int status, std::span<const uint8_t> bytes) {
    dm::whenLogging([&] {
        IDevice* device = zt.getHostDevice();
        const uint32_t productId = device ? static_cast<uint32_t>(device->getProductId()) : 0;
        std::ostringstream line;
        if (status == DM_RESULT_SUCCESS) {
            // Without a zero byte the search stops at bytes.end() and the whole list is printed.
            const auto end = std::find(bytes.begin(), bytes.end(), uint8_t{0});
            line << "Successfully read " << texts.name << " for device with PID: " << std::hex << productId << ". "
                 << texts.name << " [" << std::string(bytes.begin(), end) << "]";
            logStreamInfo(line, texts.function, "<>");
        } else {
            line << "Failed to read " << (texts.failureName ? texts.failureName : texts.name)
                 << " for device with PID: " << std::hex << productId << ". Error code: " << dmResultToString(status);
            logStreamError(line, texts.function);
        }
    });
}

}  // namespace zt::settings
