/*
 * Converts packets to and from their wire bytes. A packet starts with two bytes holding a four-bit
 * kind and a twelve-bit length, followed by the address, the message type in a low nibble, and the
 * payload. Writing appends these in order and takes them back if the payload fails. Reading
 * consumes them in the same order, lets makePayload choose the payload class, and stores the parts
 * in the packet only after the payload's parse has run. serializePacket and parsePacket wrap both
 * directions for plain byte ranges.
 */
#include "zt/wire/packet.h"

#include <atomic>
#include <algorithm>
#include <climits>
#include <stdexcept>

#include "frame/log.h"

namespace {

// Works once per setting: ZTPacket::deserialize clears it in the same atomic exchange that reads
// it, so just one parse fails even if several threads are parsing.
std::atomic<bool> failNextParse{false};

std::shared_ptr<TolvanePayload> makePayload(int kind, int type) {
    // Tested before the type, so a file transfer gets its payload class whatever its type nibble
    // says. A type without a case gets the plain base payload, so the result is never null.
    if (kind == ZT_KIND_FILE_TRANSFER) return std::make_shared<FileTransferPayload>();
    switch (type) {
        case ZT_MSG_GET_SETTING: return std::make_shared<SettingFromHostPayload>();
        case ZT_MSG_SETTING_SUCCESS: return std::make_shared<SettingSuccessPayload>();
        case ZT_MSG_SETTING_EXCEPTION:
        case ZT_MSG_COMMAND_EXCEPTION: return std::make_shared<ExceptionPayload>();
        case ZT_MSG_PERFORM_COMMAND: return std::make_shared<CommandFromHostPayload>();
        case ZT_MSG_COMMAND_SUCCESS: return std::make_shared<CommandSuccessPayload>();
        case ZT_MSG_PROTOCOL_VERSION: return std::make_shared<DeviceProtocolPayload>();
        case ZT_MSG_METADATA: return std::make_shared<MetadataPayload>();
        case ZT_MSG_EVENT: return std::make_shared<EventPayload>();
        default: return std::make_shared<TolvanePayload>();
    }
}

}  // namespace

namespace dm::test {
void failNextPacketParse() { failNextParse.store(true); }
}  // namespace dm::test

ZTPacket::ZTPacket() : address_(std::make_shared<ZTType1Address>()) {}

ZTPacket::ZTPacket(const ZTAddressPtr& destination) : ZTPacket() {
    // Only the bytes are taken over, so the packet keeps its own type-1 address and later changes
    // to destination do not reach it.
    if (destination) address_->assignBytes(destination->getBytes());
}

int ZTPacket::serialize(ZTByteQueue& queue) const {
    const int kind = kind_.value();
    if ((kind != ZT_KIND_TYPE1_ADDRESS && kind != ZT_KIND_FILE_TRANSFER) || !address_ ||
        dynamic_cast<const ZTType1Address*>(address_.get()) == nullptr)
        return DM_RESULT_FAIL;
    // The length counts address and payload but not the two leading bytes. A payload of 296 bytes
    // gives 300 = 0x12C: 1 goes into the low nibble of the first byte, 0x2C into the second.
    const long long length = static_cast<long long>(address_->size()) + (payload_ ? payload_->size() : 0);
    if (length > kZTMaxPacketLength) return DM_RESULT_FAIL;
    const std::size_t start = queue.size();
    queue.push_back(static_cast<std::uint8_t>(kind << 4 | ((length >> 8) & 0x0F)));
    queue.push_back(static_cast<std::uint8_t>(length & 0xFF));
    address_->serialize(queue);
    // The last address nibble carries the message type.
    queue.back() = static_cast<std::uint8_t>((queue.back() & 0xF0) | (type_ & 0x0F));
    if (payload_ && payload_->serialize(queue) != 0) {
        // Cuts back to the size noted at the start, so bytes the queue held before this packet
        // survive a failure.
        queue.resize(start);
        return DM_RESULT_FAIL;
    }
    return DM_RESULT_SUCCESS;
}

int ZTPacket::deserialize(ZTByteQueue& queue) {
    try {
        if (failNextParse.exchange(false)) throw std::runtime_error("injected parse failure");
        if (queue.size() < 3) return DM_RESULT_FAIL;
        const int kind = queue.front() >> 4;
        // The received length does not bound the parse; it only says which
        // elements the payload really carried.
        const std::size_t length = static_cast<std::size_t>((queue[0] & 0x0F) << 8 | queue[1]);
        // Consumed from here on even if a later step fails, so the queue cannot be parsed again
        // from the packet's start.
        queue.erase(queue.begin(), queue.begin() + 2);
        ZTAddressPtr address;
        if (kind == ZT_KIND_TYPE1_ADDRESS || kind == ZT_KIND_FILE_TRANSFER) {
            address = std::make_shared<ZTType1Address>();
            // A short address would put the type nibble in the wrong byte.
            if (address->deserialize(queue) != 0) return DM_RESULT_FAIL;
        } else if (kind == ZT_KIND_TYPE2_ADDRESS) {
            address = std::make_shared<ZTType2Address>();
            address->deserialize(queue);
        } else {
            return DM_RESULT_FAIL;
        }
        if (queue.empty()) return DM_RESULT_FAIL;
        // Both address forms leave the type byte in front: a type-1 route leaves its fourth byte
        // unread, and a type-2 address has removed the one byte before it.
        const int type = queue.front() & 0x0F;
        queue.pop_front();
        const std::size_t payloadStart = queue.size();
        auto payload = makePayload(kind, type);
        // A failure is not returned at once: type, address and whatever the payload holds are
        // still stored, and the result is passed on at the end.
        const int result = payload->deserialize(queue);
        // Address and type bytes: four for a type-1 route, an address byte and a type byte else.
        const std::size_t head = kind == ZT_KIND_TYPE2_ADDRESS ? 2 : 4;
        // A length smaller than the head counts as no payload; a plain unsigned subtraction would
        // wrap to a huge number.
        const std::size_t declared = length > head ? length - head : 0;
        payload->limitCarried(declared);
        // The payload bytes its layout did not read, within the packet's own
        // length (report fill after it is no part of the packet).
        const std::size_t read = payloadStart - queue.size();
        // With a length of 14 and a head of 4, 10 payload bytes are declared; if the layout read
        // 6, up to 4 are kept, fewer if the queue ends sooner. They are copied and also stay in
        // the queue.
        const std::size_t unread = declared > read ? std::min(declared - read, queue.size()) : 0;
        unread_.assign(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(unread));
        if (kind == ZT_KIND_FILE_TRANSFER) kind_.setValue(ZT_KIND_FILE_TRANSFER);
        type_ = static_cast<std::uint8_t>(type);
        address_ = std::move(address);
        payload_ = std::move(payload);
        return result;
    } catch (const std::exception&) {
        logError("Deserialization failed", "ZTPacket::deserialize", "<>");
        return DM_RESULT_FAIL;
    }
}

int ZTPacket::size() const {
    const long long n = (address_ ? address_->size() : 0) + static_cast<long long>(payload_ ? payload_->size() : 0) - 1;
    return n > INT_MAX ? INT_MAX : static_cast<int>(n);
}

ZTElementPtr ZTPacket::getElement(std::size_t index) const {
    return payload_ ? payload_->getElement(index) : nullptr;
}

void ZTPacket::addElement(ZTElementPtr element) {
    // The plain payload is made only when there is none; an existing payload keeps its class and
    // receives the element.
    if (!payload_) payload_ = std::make_shared<TolvanePayload>();
    payload_->addElement(std::move(element));
}

std::string ZTPacket::describe() const {
    const auto withId = [this](const char* text) { return text + std::to_string(identifier()); };
    switch (type_) {
        case ZT_MSG_RAW_ENGINE: return "D->H: Raw Engine Message";
        case ZT_MSG_HOST_PROTOCOL_VERSION: return "H->D: Host protocol version";
        case ZT_MSG_GET_SETTING: return withId("H->D: Get setting. ID = ");
        case ZT_MSG_SETTING_SUCCESS: return withId("D->H: Setting success. ID = ");
        case ZT_MSG_SETTING_EXCEPTION: return withId("D->H: Setting exception. ID = ");
        case ZT_MSG_PERFORM_COMMAND: return withId("H_>D: Perform command. ID = ");
        case ZT_MSG_COMMAND_SUCCESS: return withId("D->H: Command success. ID = ");
        case ZT_MSG_COMMAND_EXCEPTION: return withId("D->H: Command exception. ID = ");
        case ZT_MSG_PROTOCOL_VERSION: return "D->H: Protocol version";
        case ZT_MSG_METADATA: return "D->H: Metadata ";
        case ZT_MSG_EVENT: return "D->H: Event";
        case ZT_MSG_CLOSE_SESSION: return "Close session";
        case ZT_MSG_PROTOCOL_REJECTION: return "D->H: Protocol rejection";
        default: return "Unknown packet";
    }
}

bool serializePacket(const ZTPacket& packet, std::vector<std::uint8_t>& out) {
    // Emptied first, so a failed call leaves no bytes of an earlier packet in out.
    out.clear();
    ZTByteQueue queue;
    if (packet.serialize(queue) != 0) return false;
    out.assign(queue.begin(), queue.end());
    return true;
}

ZTPacketPtr parsePacket(std::span<const std::uint8_t> bytes) {
    ZTByteQueue queue(bytes.begin(), bytes.end());
    auto packet = std::make_shared<ZTPacket>();
    // Bytes left in the local queue after the parse do not count as a failure. A packet whose
    // payload failed is dropped as a whole, although its fields were filled.
    return packet->deserialize(queue) == 0 ? packet : nullptr;
}
