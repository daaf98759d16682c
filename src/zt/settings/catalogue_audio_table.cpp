// The base's per-line audio bandwidth table and the orientation of the
// headset's volume control.
#include "frame/log.h"
#include "zt/session/device_settings.h"
#include "zt/settings/accessor_frame.h"

using namespace zt::settings;

namespace {

constexpr uint16_t kBandwidthTable = 0x0F04;
constexpr Setting kBandwidthRow{.id = kBandwidthTable, .kind = Kind::Bytes, .baseOnly = true,
                                .request = {Field{Kind::U8}, Field{Kind::U8}}};
// 1 is false on the wire, 2 true; the reply's byte is taken whatever its kind.
constexpr Setting kOrientation{.id = 0x0F2E,
                               .kind = Kind::Byte,
                               .writeKind = Kind::Bool,
                               .read = mapping({{0, 1}}, Outside::Use, 2),
                               .write = refusing(mapping({{1, 0}}, Outside::Use, 1), 0, DM_RESULT_ILLEGAL_ARGUMENT),
                               .preset = Preset::AfterExchange,
                               .baseOnly = true};

bool isLineIndex(int index) { return index >= 0 && index <= 2; }

}  // namespace

// Answers the bandwidth itself: 0 for every failure.
int ZTDeviceSettings::getAudioBandwidth(int index) {
    DM_TRACE("ZTDeviceSettings::getAudioBandwidth");
    return xcptnet([&]() -> int {
        ZTPacket packet;
        if (exchangeGet(*this, kBandwidthRow, nullptr, packet) != 0 || !isLineIndex(index)) return 0;
        const auto table = readBytes(packet, 1);
        const auto at = static_cast<size_t>(index);
        // A table without the line's entry reads as 0, like every failure.
        return table && at < table->size() ? (*table)[at] : 0;
    });
}

int ZTDeviceSettings::setAudioBandwidth(int index, int bandwidth) {
    DM_TRACE("ZTDeviceSettings::setAudioBandwidth");
    return setFields(*this, kBandwidthRow, nullptr, {isLineIndex(index) ? index : 0, bandwidth});
}

int ZTDeviceSettings::getVolumeControlOrientation(int* orientation) {
    DM_TRACE("ZTDeviceSettings::getVolumeControlOrientation");
    return get(*this, kOrientation, orientation);
}

int ZTDeviceSettings::setVolumeControlOrientation(int orientation) {
    DM_TRACE("ZTDeviceSettings::setVolumeControlOrientation");
    return set(*this, kOrientation, orientation);
}
