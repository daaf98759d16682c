/*
 * Reads and writes device settings as described by table rows, which give the identifier, the kind
 * of value on the wire, its place in the reply and the rules for converting it. A read goes
 * through exchangeGet, then elementsAt finds the reply's elements, scalarOf or listAt gives them a
 * type, and for single values ValueRule::apply converts the number. A plain write runs the other
 * way: apply, makeRequest, appendValue, sendCommand. Outside the two legacy functions, base-only
 * rows use Request and Response, while other rows use RequestX and ResponseX with the target.
 */
#include "zt/settings/accessor_frame.h"

#include <algorithm>

#include "zt/session/device_settings.h"
#include "zt/wire/packet.h"

namespace zt::settings {

// Converts between wire and host values. The map, the maximum and the fallback are all in host
// units: reading divides before they are consulted, writing multiplies after. With scale 10 and
// maximum 20, a wire value of 150 reads as 15, and writing 15 sends 150. An empty return does not
// by itself mean failure, so callers must look at result as well.
std::optional<int64_t> ValueRule::apply(int64_t value, bool reading, int& result) const {
    result = DM_RESULT_SUCCESS;
    // Compared before the low byte is cut out, so the refused value must match in full.
    if (!reading && refuses && value == refused) {
        result = refusedStatus;
        return std::nullopt;
    }
    // 0x105 becomes 5 and -1 becomes 255, so nothing negative reaches the checks below.
    if (lowByte) value &= 0xFF;
    if (reading && scale != 1) value /= scale;  // toward zero
    int64_t out = value;
    // Without a map only the upper bound is tested and the value passes unchanged. With a map the
    // maximum plays no part, and the first matching entry wins.
    bool inside = mapped == 0 ? value <= max : false;
    for (uint8_t i = 0; i < mapped && !inside; ++i)
        if (map[i].from == value) {
            out = map[i].to;
            inside = true;
        }
    if (!inside) {
        switch (outside) {
            case Outside::Fail:
                result = status;
                return std::nullopt;
            // Reading gives no value but leaves result at success; writing goes on with the value
            // as it came.
            case Outside::Keep:
                if (reading) return std::nullopt;
                break;
            case Outside::Use:
                // When writing, the fallback is still multiplied by the scale below.
                out = fallback;
                break;
        }
    }
    if (!reading && scale != 1) out *= scale;
    return out;
}

namespace {

// A request for the target (none: the base's root address) with its identifier.
ZTPacket makeRequest(const Setting& row, const ZTTarget& target, int type, uint16_t id) {
    ZTPacket packet(!row.baseOnly && target ? target->address : nullptr);
    packet.setType(type);
    // The identifier is the request's first element, so any values must be appended after this.
    packet.addElement(ZTElement<uint16_t>::create(id));
    return packet;
}

int sendCommand(ZTDeviceSettings& zt, const Setting& row, const ZTPacket& packet, const ZTTarget& target) {
    return row.baseOnly ? zt.Request(packet) : zt.RequestX(packet, target);
}

// LineByte gets the whole list, since scalarOf later picks the line's entry from it. Kind::None
// gives null, which elementsAt treats as a missing element.
ZTElementPtr makeElementOf(Kind kind) {
    switch (kind) {
        case Kind::Bool: return std::make_shared<ZTElement<bool>>();
        case Kind::U8:
        case Kind::Byte: return std::make_shared<ZTElement<uint8_t>>();
        case Kind::I8: return std::make_shared<ZTElement<int8_t>>();
        case Kind::U16: return std::make_shared<ZTElement<uint16_t>>();
        case Kind::I16: return std::make_shared<ZTElement<int16_t>>();
        case Kind::U32: return std::make_shared<ZTElement<uint32_t>>();
        case Kind::LineByte:
        case Kind::Bytes: return std::make_shared<ZTElement<std::vector<uint8_t>>>();
        case Kind::U16s: return std::make_shared<ZTElement<std::vector<uint16_t>>>();
        case Kind::Text: return std::make_shared<ZTElement<std::string>>();
        case Kind::None: break;
    }
    return nullptr;
}


// The reply's elements first .. first + kinds - 1: those of its layout as the
// payload carried them, those after its layout read by their kind from the
// bytes that followed it. Nothing when one of them is missing.
std::optional<std::vector<ZTElementPtr>> elementsAt(const ZTPacket& reply, std::size_t first,
                                                    std::span<const Kind> kinds) {
    const std::size_t layout = reply.elementCount();
    // Bytes of unknown elements would lie in between.
    if (first > layout) return std::nullopt;
    std::vector<ZTElementPtr> out;
    // Each element takes its bytes off the front of this copy, so elements past the layout have to
    // be read in order and in a single pass. The reply itself is not changed and can be read
    // again.
    ZTByteQueue rest(reply.unreadBytes().begin(), reply.unreadBytes().end());
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const std::size_t index = first + i;
        ZTElementPtr element;
        if (index < layout) {
            element = reply.carriedElement(index);
        } else {
            element = makeElementOf(kinds[i]);
            if (element && element->deserialize(rest) != 0) element = nullptr;
        }
        if (!element) return std::nullopt;
        out.push_back(std::move(element));
    }
    return out;
}

std::optional<int64_t> scalarOf(const ZTElementPtr& element, Kind kind, Line line) {
    switch (kind) {
        case Kind::Bool: return getElementValue<bool>(element) ? 1 : 0;
        case Kind::U8: return getElementValue<uint8_t>(element);
        case Kind::I8: return getElementValue<int8_t>(element);
        case Kind::U16: return getElementValue<uint16_t>(element);
        case Kind::I16: return getElementValue<int16_t>(element);
        case Kind::U32: return getElementValue<uint32_t>(element);
        case Kind::Byte:
            // An element from the reply's layout may be a bool, while one read past the layout is
            // made as a uint8_t, so both are accepted.
            if (dynamic_cast<const ZTElement<bool>*>(element.get())) return getElementValue<bool>(element) ? 1 : 0;
            return getElementValue<uint8_t>(element);
        case Kind::LineByte: {
            const auto list = getElementValue<std::vector<uint8_t>>(element);
            const auto at = static_cast<std::size_t>(line);
            // A list too short for this line counts as an unreadable reply and not as zero.
            if (list.size() <= at) return std::nullopt;
            return list[at];
        }
        default: return std::nullopt;
    }
}

// T and kind must name the same element type. The kind matters only past the reply's layout, where
// it decides how the remaining bytes are read.
template <class T>
std::optional<T> listAt(const ZTPacket& reply, std::size_t index, Kind kind) {
    const Kind kinds[] = {kind};
    auto elements = elementsAt(reply, index, kinds);
    if (!elements) return std::nullopt;
    return getElementValue<T>(elements->front());
}

template <class T>
int getListInto(ZTDeviceSettings& zt, const Setting& row, std::vector<T>& out, const ZTTarget& target) {
    return runBody(row, [&]() -> int {
        ZTPacket packet;
        if (int status = exchangeGet(zt, row, target, packet)) return status;
        auto list = listAt<std::vector<T>>(packet, row.replyFirst, row.kind);
        if (!list) return DM_RESULT_FAIL;
        // Assigned only after a complete read, so a failure leaves the caller's list as it was.
        out = std::move(*list);
        return DM_RESULT_SUCCESS;
    });
}

template <class T>
int getListInto(ZTDeviceSettings& zt, const Setting& row, T* buffer, uint32_t* count, int tooSmall,
                const ZTTarget& target) {
    return runBody(row, [&]() -> int {
        // Answered before any request is sent, with the same status as a buffer that is too small.
        if (!buffer || !count) return tooSmall;
        ZTPacket packet;
        if (int status = exchangeGet(zt, row, target, packet)) return status;
        auto list = listAt<std::vector<T>>(packet, row.replyFirst, row.kind);
        if (!list) return DM_RESULT_FAIL;
        // On entry count holds the capacity in items, on success the number of items copied. When
        // the list does not fit, neither the buffer nor the count is changed, so the needed size
        // is not reported.
        if (list->size() > *count) return tooSmall;
        std::copy(list->begin(), list->end(), buffer);
        *count = static_cast<uint32_t>(list->size());
        return DM_RESULT_SUCCESS;
    });
}

// The size is checked before anything of the host's list is read.
template <class T, class Items>
int setListOf(ZTDeviceSettings& zt, const Setting& row, const Items& items, std::size_t unit, const ZTTarget& target) {
    return runBody(row, [&]() -> int {
        // The first test bounds the size, so the multiplication in the second cannot overflow. The
        // 2 is for the identifier: ten 16-bit items need 2 + 10 * 2 = 22 bytes.
        if (items.size() > kMaxRequestPayloadBytes || !fitsOneRequest(2 + items.size() * unit))
            return DM_RESULT_ILLEGAL_ARGUMENT;
        ZTPacket packet = makeRequest(row, target, ZT_MSG_PERFORM_COMMAND, row.commandId());
        packet.addElement(ZTElement<T>::create(T(items.begin(), items.end())));
        return sendCommand(zt, row, packet, target);
    });
}

}  // namespace

std::optional<int64_t> readValue(const ZTPacket& reply, std::size_t index, Kind kind, Line line) {
    const Kind kinds[] = {kind};
    auto elements = elementsAt(reply, index, kinds);
    if (!elements) return std::nullopt;
    return scalarOf(elements->front(), kind, line);
}

std::optional<std::vector<int64_t>> readValues(const ZTPacket& reply, std::size_t first,
                                               std::span<const Field> fields) {
    std::vector<Kind> kinds;
    for (const auto& f : fields) kinds.push_back(f.kind);
    // All kinds are handed over at once because elements past the layout can only be found by
    // reading those before them.
    auto elements = elementsAt(reply, first, kinds);
    if (!elements) return std::nullopt;
    std::vector<int64_t> values;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Fields carry no line of their own, so a LineByte field would take the Voip entry.
        auto v = scalarOf((*elements)[i], fields[i].kind, Line::Voip);
        // One unreadable field discards them all; callers never see a partial list.
        if (!v) return std::nullopt;
        values.push_back(*v);
    }
    return values;
}

std::optional<std::vector<uint8_t>> readBytes(const ZTPacket& reply, std::size_t index) {
    return listAt<std::vector<uint8_t>>(reply, index, Kind::Bytes);
}
std::optional<std::vector<uint16_t>> readU16s(const ZTPacket& reply, std::size_t index) {
    return listAt<std::vector<uint16_t>>(reply, index, Kind::U16s);
}
std::optional<std::string> readText(const ZTPacket& reply, std::size_t index) {
    return listAt<std::string>(reply, index, Kind::Text);
}

void appendValue(ZTPacket& request, Kind kind, Line line, int64_t value) {
    switch (kind) {
        case Kind::Bool: request.addElement(ZTElement<bool>::create(value != 0)); break;
        // Writing sends two elements, the line and then the value byte from the case below.
        // Reading the same kind expects a list with one entry per line.
        case Kind::LineByte: request.addElement(ZTElement<uint8_t>::create(static_cast<uint8_t>(line))); [[fallthrough]];
        case Kind::U8:
        // Only the low byte is sent: 300 goes out as 44. Range checks belong to the caller.
        case Kind::Byte: request.addElement(ZTElement<uint8_t>::create(static_cast<uint8_t>(value & 0xFF))); break;
        // Going through uint8_t keeps the bit pattern, so 255 is sent as -1.
        case Kind::I8: request.addElement(ZTElement<int8_t>::create(static_cast<int8_t>(static_cast<uint8_t>(value)))); break;
        case Kind::U16: request.addElement(ZTElement<uint16_t>::create(static_cast<uint16_t>(value))); break;
        case Kind::I16:
            request.addElement(ZTElement<int16_t>::create(static_cast<int16_t>(static_cast<uint16_t>(value))));
            break;
        case Kind::U32: request.addElement(ZTElement<uint32_t>::create(static_cast<uint32_t>(value))); break;
        default: break;  // lists and texts have bodies of their own
    }
}

// The packet serves both ways: it is built here as the request and holds the reply once the
// exchange succeeds. Callers must check the status before they read from it.
int exchangeGet(ZTDeviceSettings& zt, const Setting& row, const ZTTarget& target, ZTPacket& packet,
                std::initializer_list<int64_t> request) {
    packet = makeRequest(row, target, ZT_MSG_GET_SETTING, row.id);
    std::size_t i = 0;
    for (int64_t v : request) {
        // Values beyond the described fields reuse the last one: with two fields, four values use
        // fields 0, 1, 1, 1. A row used with values therefore needs at least one request field.
        const Field& f = row.request[std::min(i++, row.request.size() - 1)];
        appendValue(packet, f.kind, row.line, v * f.scale);
    }
    return row.baseOnly ? zt.Response(packet) : zt.ResponseX(packet, target);
}

namespace detail {

// There are three outcomes: a failure status, success with a value, and success without one when
// the row's rule keeps what the caller already has.
Read readSetting(ZTDeviceSettings& zt, const Setting& row, const ZTTarget& target) {
    ZTPacket packet;
    if (int status = exchangeGet(zt, row, target, packet)) return {status, std::nullopt};
    const auto wire = readValue(packet, row.replyFirst, row.kind, row.line);
    if (!wire) return {DM_RESULT_FAIL, std::nullopt};
    Read read;
    read.value = row.read.apply(*wire, true, read.status);
    return read;
}

int readFields(ZTDeviceSettings& zt, const Setting& row, const ZTTarget& target,
               std::initializer_list<int64_t> request, std::span<int64_t> values) {
    ZTPacket packet;
    if (int status = exchangeGet(zt, row, target, packet, request)) return status;
    // The size of values decides how many fields are read, so it must not exceed the row's reply
    // fields.
    const auto read = readValues(packet, row.replyFirst, std::span<const Field>(row.reply.data(), values.size()));
    if (!read) return DM_RESULT_FAIL;
    // Reached only when every field was read, so a failure leaves the caller's values untouched.
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = (*read)[i] / row.reply[i].scale;
    return DM_RESULT_SUCCESS;
}

}  // namespace detail

int set(ZTDeviceSettings& zt, const Setting& row, int64_t value, const ZTTarget& target) {
    return runBody(row, [&]() -> int {
        int status = DM_RESULT_SUCCESS;
        const auto wire = row.write.apply(value, false, status);
        // When writing, apply returns nothing only for a refused value or one the rule fails, so
        // status is then the one the row sets for that case, and nothing has been sent.
        if (!wire) return status;
        ZTPacket packet = makeRequest(row, target, ZT_MSG_PERFORM_COMMAND, row.commandId());
        appendValue(packet, row.commandKind(), row.line, *wire);
        return sendCommand(zt, row, packet, target);
    });
}

int command(ZTDeviceSettings& zt, const Setting& row, const ZTTarget& target) {
    return runBody(row, [&]() -> int {
        return sendCommand(zt, row, makeRequest(row, target, ZT_MSG_PERFORM_COMMAND, row.commandId()), target);
    });
}

// The values are scaled by their fields but do not pass through the row's write rule, so refusals,
// maps and limits do not apply here.
int setFields(ZTDeviceSettings& zt, const Setting& row, const ZTTarget& target,
              std::initializer_list<int64_t> values) {
    return runBody(row, [&]() -> int {
        ZTPacket packet = makeRequest(row, target, ZT_MSG_PERFORM_COMMAND, row.commandId());
        std::size_t i = 0;
        for (int64_t v : values) {
            const Field& f = row.request[std::min(i++, row.request.size() - 1)];
            appendValue(packet, f.kind, row.line, v * f.scale);
        }
        return sendCommand(zt, row, packet, target);
    });
}

int getList(ZTDeviceSettings& zt, const Setting& row, std::vector<uint8_t>& out, const ZTTarget& target) {
    return getListInto(zt, row, out, target);
}
int getList(ZTDeviceSettings& zt, const Setting& row, std::vector<uint16_t>& out, const ZTTarget& target) {
    return getListInto(zt, row, out, target);
}
int getList(ZTDeviceSettings& zt, const Setting& row, uint8_t* buffer, uint32_t* count, int tooSmall,
            const ZTTarget& target) {
    return getListInto(zt, row, buffer, count, tooSmall, target);
}
int getList(ZTDeviceSettings& zt, const Setting& row, uint16_t* buffer, uint32_t* count, int tooSmall,
            const ZTTarget& target) {
    return getListInto(zt, row, buffer, count, tooSmall, target);
}

int getText(ZTDeviceSettings& zt, const Setting& row, DMChar* buffer, unsigned capacity, const ZTTarget& target,
            TextEnd end) {
    return runBody(row, [&]() -> int {
        if (!buffer) return DM_RESULT_BUFFER_TOO_SMALL;
        ZTPacket packet;
        if (int status = exchangeGet(zt, row, target, packet)) return status;
        const auto text = readText(packet, row.replyFirst);
        if (!text) return DM_RESULT_FAIL;
        // The capacity includes the terminator: 8 characters need 9, and a capacity of 0 always
        // fails. The full text is measured even if copying stops at an earlier zero, so "ab"
        // followed by two zero bytes needs 5.
        if (text->size() >= capacity) return DM_RESULT_BUFFER_TOO_SMALL;
        std::size_t i = 0;
        // With TextEnd::Whole, zeros inside the text are copied too. Characters are widened as
        // signed bytes, so 0xE9 becomes -23 before the cast to DMChar.
        for (; i < text->size() && (end == TextEnd::Whole || (*text)[i] != '\0'); ++i)
            buffer[i] = static_cast<DMChar>(static_cast<int16_t>(static_cast<signed char>((*text)[i])));
        buffer[i] = 0;
        return DM_RESULT_SUCCESS;
    });
}

int setList(ZTDeviceSettings& zt, const Setting& row, std::span<const uint8_t> items, const ZTTarget& target) {
    return setListOf<std::vector<uint8_t>>(zt, row, items, 1, target);
}
int setList(ZTDeviceSettings& zt, const Setting& row, std::span<const uint16_t> items, const ZTTarget& target) {
    return setListOf<std::vector<uint16_t>>(zt, row, items, 2, target);
}
int setText(ZTDeviceSettings& zt, const Setting& row, const std::string& text, const ZTTarget& target) {
    // Each character counts as two bytes against the request limit, so a text of ten needs room
    // for 22 with the identifier.
    return setListOf<std::string>(zt, row, text, 2, target);
}

// Asks for the row's own identifier if the target supports it, otherwise for the legacy one; a
// legacy identifier of 0 means there is none. When neither is supported, nothing is sent.
int getWithLegacy(ZTDeviceSettings& zt, const Setting& row, int* out, const ZTTarget& target) {
    return runBody(row, [&]() -> int {
        if (!out) return DM_RESULT_ILLEGAL_ARGUMENT;
        uint16_t id = row.id;
        Kind kind = row.kind;
        if (!zt.isSettingSupportedAt(target, id)) {
            if (!row.legacyId || !zt.isSettingSupportedAt(target, row.legacyId)) return DM_RESULT_NOT_SUPPORTED;
            id = row.legacyId;
            // The legacy reply is a list with one byte per line, from which row.line picks the
            // entry.
            kind = Kind::LineByte;
        }
        ZTPacket packet = makeRequest(row, target, ZT_MSG_GET_SETTING, id);
        // Every failure of the exchange reads as a failed read.
        if (zt.ResponseX(packet, target) != 0) return DM_RESULT_FAIL;
        // The index is fixed for both identifiers; the row's replyFirst is not used here.
        const auto wire = readValue(packet, 1, kind, row.line);
        if (!wire) return DM_RESULT_FAIL;
        int status = DM_RESULT_SUCCESS;
        const auto value = row.read.apply(*wire, true, status);
        // The rule's own status is not passed on. A rule that keeps the old value also ends as a
        // failure here, unlike in readSetting.
        if (!value) return DM_RESULT_FAIL;
        *out = static_cast<int>(*value);
        return DM_RESULT_SUCCESS;
    });
}

int setWithLegacy(ZTDeviceSettings& zt, const Setting& row, int value, const ZTTarget& target) {
    return runBody(row, [&]() -> int {
        uint16_t id = row.commandId();
        Kind kind = row.commandKind();
        if (!zt.isCommandSupportedAt(target, id)) {
            if (!row.legacyId || !zt.isCommandSupportedAt(target, row.legacyId)) return DM_RESULT_NOT_SUPPORTED;
            id = row.legacyId;
            // The legacy command carries the line and then the value, as appendValue writes this
            // kind.
            kind = Kind::LineByte;
        }
        ZTPacket packet = makeRequest(row, target, ZT_MSG_PERFORM_COMMAND, id);
        // The value skips the row's write rule; it is only narrowed to the width of the kind.
        appendValue(packet, kind, row.line, value);
        return zt.RequestX(packet, target);
    });
}

}  // namespace zt::settings
