// The ZT packet: header with kind and length, route address with the message
// type in its last nibble, and a payload of elements.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "zt/wire/address.h"
#include "zt/wire/element.h"
#include "zt/wire/payloads.h"

enum ZTMessageType : int {
    ZT_MSG_RAW_ENGINE = 0,
    ZT_MSG_HOST_PROTOCOL_VERSION = 1,
    ZT_MSG_GET_SETTING = 2,
    ZT_MSG_SETTING_SUCCESS = 3,
    ZT_MSG_SETTING_EXCEPTION = 4,
    ZT_MSG_PERFORM_COMMAND = 5,
    ZT_MSG_COMMAND_SUCCESS = 6,
    ZT_MSG_COMMAND_EXCEPTION = 7,
    ZT_MSG_PROTOCOL_VERSION = 8,
    ZT_MSG_METADATA = 9,
    ZT_MSG_EVENT = 10,
    ZT_MSG_CLOSE_SESSION = 11,
    ZT_MSG_PROTOCOL_REJECTION = 12,
};

enum ZTPacketKind : int {
    ZT_KIND_TYPE1_ADDRESS = 1,
    ZT_KIND_TYPE2_ADDRESS = 2,  // only ever received
    ZT_KIND_FILE_TRANSFER = 3,
};

// Address plus payload bytes: the header's length field has 12 bits.
inline constexpr int kZTMaxPacketLength = 4095;

class ZTPacket final : public zt_serializable {
public:
    // Kind 1, type 0, the base's address, no payload.
    ZTPacket();
    // As above, the address taking a copy of the destination's bytes (null: the base).
    explicit ZTPacket(const ZTAddressPtr& destination);
    // Copies share the address and the payload.
    ZTPacket(const ZTPacket&) = default;
    ZTPacket& operator=(const ZTPacket&) = default;
    ZTPacket(ZTPacket&&) = default;
    ZTPacket& operator=(ZTPacket&&) = default;
    ~ZTPacket() = default;

    // Refuses (1, nothing appended) a packet beyond the format: address and
    // payload over 4095 bytes, a kind other than 1 or 3, or no type-1 address.
    int serialize(ZTByteQueue& queue) const override;
    // Replaces this packet by the one at the front of the queue; 1 when the
    // bytes hold none (the packet is then unchanged). Bytes after the payload stay.
    int deserialize(ZTByteQueue& queue) override;
    // Address size plus payload size minus one (not the wire length, which is 2 + L).
    int size() const override;
    // The payload's element at the index; null outside the list or without payload.
    virtual ZTElementPtr getElement(std::size_t index) const;

    std::size_t elementCount() const { return payload_ ? payload_->elementCount() : 0; }
    // Elements, from the first on, that a received packet's bytes really held
    // (all of a built packet). A reader treats any element past them as missing.
    std::size_t carriedCount() const { return payload_ ? payload_->carriedCount() : 0; }
    // The element at the index when the packet carried it, else null.
    ZTElementPtr carriedElement(std::size_t index) const {
        return index < carriedCount() ? getElement(index) : nullptr;
    }
    // The value of a carried element (T's default for an element of another
    // type, as getElementValue); nothing when the packet did not carry it.
    template <typename T>
    std::optional<T> carriedValue(std::size_t index) const {
        if (index >= carriedCount()) return std::nullopt;
        return getElementValue<T>(getElement(index));
    }
    void addElement(ZTElementPtr element);

    void setType(int type) { type_ = static_cast<std::uint8_t>(type); }
    int getType() const { return type_; }
    void setKind(int kind) { kind_.setValue(static_cast<std::uint8_t>(kind)); }
    int getKind() const { return kind_.value(); }
    const ZTAddressPtr& getAddress() const { return address_; }
    const std::shared_ptr<TolvanePayload>& getPayload() const { return payload_; }
    // Element 0 read as the 16-bit identifier of settings, commands, events and file operations.
    std::uint16_t identifier() const { return getElementValue<std::uint16_t>(getElement(0)); }
    // Of a received packet: the payload bytes after those its layout read,
    // within the length its header gives.
    const std::vector<std::uint8_t>& unreadBytes() const { return unread_; }

    // The trace-line text of the message type.
    std::string describe() const;

private:
    ZTElement<std::uint8_t> kind_{ZT_KIND_TYPE1_ADDRESS};
    std::uint8_t type_ = ZT_MSG_RAW_ENGINE;
    ZTAddressPtr address_;
    std::shared_ptr<TolvanePayload> payload_;
    std::vector<std::uint8_t> unread_;
};

using ZTPacketPtr = std::shared_ptr<ZTPacket>;

// The packet's wire bytes; false (and `out` empty) when serialize refuses it.
bool serializePacket(const ZTPacket& packet, std::vector<std::uint8_t>& out);
// The packet at the start of the bytes, or null when they hold none.
ZTPacketPtr parsePacket(std::span<const std::uint8_t> bytes);

namespace dm::test {
// Tests only: the next packet parse throws inside its steps, as an allocation failure would.
void failNextPacketParse();
}  // namespace dm::test
