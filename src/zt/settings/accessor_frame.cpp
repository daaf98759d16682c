#include "zt/settings/accessor_frame.h"

#include <vector>

#include "dm_types.h"
#include "frame/xcptnet.h"
#include "zt/device_settings.h"
#include "zt/packet.h"

namespace zt::settings {

namespace {

// A request for the target (none: the base's root address) with its identifier.
ZTPacket makeRequest(const ZTTarget& target, int type, uint16_t id) {
    ZTPacket packet(target ? target->address : nullptr);
    packet.setType(type);
    packet.addElement(ZTElement<uint16_t>::create(id));
    return packet;
}

ZTPacket makeCommand(const ZTTarget& target, uint16_t id, Wire wire, Line line, int value) {
    ZTPacket packet = makeRequest(target, ZT_MSG_PERFORM_COMMAND, id);
    appendValue(packet, wire, line, value);
    return packet;
}

// The output is written only for a value the row accepts.
int deliver(std::optional<uint32_t> value, const ValueRule& rule, int* out) {
    if (!value || *value > rule.max) return DM_RESULT_FAIL;
    *out = static_cast<int>(*value);
    return DM_RESULT_SUCCESS;
}

// Get request, exchange, read: an exchange's non-zero result is returned unchanged.
template <class Exchange>
int readWith(const Setting& row, int* out, const ZTTarget& target, Exchange exchange) {
    return DM_xcptnet([&]() -> int {
        if (!out) return DM_RESULT_ILLEGAL_ARGUMENT;
        ZTPacket packet = makeRequest(target, ZT_MSG_GET_SETTING, row.id);
        if (int result = exchange(packet)) return result;
        return deliver(readValue(packet, row.wire, row.line), row.rule, out);
    });
}

}  // namespace

std::optional<uint32_t> readValue(const ZTPacket& reply, Wire wire, Line line) {
    const ZTElementPtr element = reply.carriedElement(1);
    if (!element) return std::nullopt;
    switch (wire) {
        case Wire::U8:
            return getElementValue<uint8_t>(element);
        case Wire::LineByte: {
            const auto list = getElementValue<std::vector<uint8_t>>(element);
            const auto index = static_cast<size_t>(line);
            if (list.size() <= index) return std::nullopt;
            return list[index];
        }
    }
    return std::nullopt;
}

void appendValue(ZTPacket& request, Wire wire, Line line, int value) {
    if (wire == Wire::LineByte) request.addElement(ZTElement<uint8_t>::create(static_cast<uint8_t>(line)));
    request.addElement(ZTElement<uint8_t>::create(static_cast<uint8_t>(value & 0xFF)));
}

int getWithLegacy(ZTDeviceSettings& zt, const Setting& row, int* out, const ZTTarget& target) {
    return DM_xcptnet([&]() -> int {
        if (!out) return DM_RESULT_ILLEGAL_ARGUMENT;
        uint16_t id = row.id;
        Wire wire = row.wire;
        if (!zt.isSettingSupportedAt(target, id)) {
            if (!row.legacyId || !zt.isSettingSupportedAt(target, row.legacyId)) return DM_RESULT_NOT_SUPPORTED;
            id = row.legacyId;
            wire = Wire::LineByte;
        }
        ZTPacket packet = makeRequest(target, ZT_MSG_GET_SETTING, id);
        // Every failure of the exchange reads as a failed read.
        if (zt.ResponseX(packet, target) != 0) return DM_RESULT_FAIL;
        return deliver(readValue(packet, wire, row.line), row.rule, out);
    });
}

int setWithLegacy(ZTDeviceSettings& zt, const Setting& row, int value, const ZTTarget& target) {
    // The body owns its copy of the target.
    return DM_xcptnet([&zt, &row, value, target]() -> int {
        if (zt.isCommandSupportedAt(target, row.id))
            return zt.RequestX(makeCommand(target, row.id, row.wire, row.line, value), target);
        if (row.legacyId && zt.isCommandSupportedAt(target, row.legacyId))
            return zt.RequestX(makeCommand(target, row.legacyId, Wire::LineByte, row.line, value), target);
        return DM_RESULT_NOT_SUPPORTED;
    });
}

int getX(ZTDeviceSettings& zt, const Setting& row, int* out, const ZTTarget& target) {
    return readWith(row, out, target, [&](ZTPacket& packet) { return zt.ResponseX(packet, target); });
}

int setX(ZTDeviceSettings& zt, const Setting& row, int value, const ZTTarget& target) {
    return DM_xcptnet([&zt, &row, value, target] {
        return zt.RequestX(makeCommand(target, row.id, row.wire, row.line, value), target);
    });
}

int getRoot(ZTDeviceSettings& zt, const Setting& row, int* out) {
    return readWith(row, out, nullptr, [&](ZTPacket& packet) { return zt.Response(packet); });
}

int setRoot(ZTDeviceSettings& zt, const Setting& row, int value) {
    return DM_xcptnet([&] { return zt.Request(makeCommand(nullptr, row.id, row.wire, row.line, value)); });
}

}  // namespace zt::settings
