// Headset tones and mute behaviour, the DSP tuning command and the base
// commands without reply data (restore defaults, clear the device list, the
// single remote lock).
#include <algorithm>

#include "frame/log.h"
#include "zt/device_settings.h"
#include "zt/packet.h"
#include "zt/settings/accessor_frame.h"

using namespace zt::settings;

namespace {

constexpr Setting kDspTuning{.id = 0x0301, .kind = Kind::Bytes, .baseOnly = true};

}  // namespace

int ZTDeviceSettings::setDspTuningCommand(const uint8_t* payload, uint32_t length, uint8_t* reply,
                                          uint32_t* replyLength, uint32_t timeoutMs) {
    DM_TRACE("ZTDeviceSettings::setDspTuningCommand");
    return runBody(kDspTuning, [&]() -> int {
        // The argument refusal is 1 here, also for a payload one request cannot carry.
        if (!payload || length == 0 || !fitsOneRequest(2 + std::size_t{length})) return DM_RESULT_FAIL;
        ZTPacket packet(nullptr);
        packet.setType(ZT_MSG_PERFORM_COMMAND);
        packet.addElement(ZTElement<uint16_t>::create(kDspTuning.id));
        packet.addElement(ZTElement<std::vector<uint8_t>>::create(std::vector<uint8_t>(payload, payload + length)));
        if (int status = TuningRequest(packet, timeoutMs)) return status;
        const auto bytes = readBytes(packet, 1);
        if (!bytes) return DM_RESULT_FAIL;
        if (!reply || !replyLength || bytes->size() > *replyLength) return DM_RESULT_BUFFER_TOO_SMALL;
        std::copy(bytes->begin(), bytes->end(), reply);
        *replyLength = static_cast<uint32_t>(bytes->size());
        return DM_RESULT_SUCCESS;
    });
}
