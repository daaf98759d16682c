/*
 * Handles routes as strings of nibbles: reading, writing, comparing and hashing them, matching
 * them against a pattern and deriving the route of a node one hop further down. ZTType1Address
 * holds its vector at four bytes through construction, assignment and reading, while
 * ZTType2Address has no bytes and is compared by class alone. The free route functions work on
 * plain byte vectors, and appendPortNibble first lets shiftRouteLeft drop a leading zero nibble.
 */
#include "zt/wire/address.h"

#include <algorithm>
#include <array>

// Reducing at each step keeps both sums below 65521, so each fits its 16-bit half of the result.
// Four zero bytes leave a = 1 and b = 4, giving 0x00040001; an empty range gives 1.
std::uint32_t adler32(const std::uint8_t* data, std::size_t length) {
    constexpr std::uint32_t mod = 65521;
    std::uint32_t a = 1, b = 0;
    for (std::size_t i = 0; i < length; ++i) {
        a = (a + data[i]) % mod;
        b = (b + a) % mod;
    }
    return (b << 16) | a;
}

std::uint32_t ZTAddress::addressHash() const { return adler32(bytes_.data(), bytes_.size()); }

ZTType1Address::ZTType1Address() : ZTAddress(ZTBytes(kBytes, 0)) {}

ZTType1Address::ZTType1Address(const ZTBytes& bytes) : ZTAddress(ZTBytes(kBytes, 0)) { assignBytes(bytes); }

int ZTType1Address::serialize(ZTByteQueue& queue) const {
    queue.insert(queue.end(), bytes_.begin(), bytes_.end());
    return DM_RESULT_SUCCESS;
}

int ZTType1Address::deserialize(ZTByteQueue& queue) {
    // Four bytes are required although three are consumed, because the fourth is read in place for
    // the seventh nibble.
    if (queue.size() < kBytes) return DM_RESULT_FAIL;
    // The fourth byte stays in the queue: its low nibble is the packet's message type.
    bytes_.assign(queue.begin(), queue.begin() + 3);
    bytes_.push_back(queue[3] & 0xF0);
    queue.erase(queue.begin(), queue.begin() + 3);
    return DM_RESULT_SUCCESS;
}

void ZTType1Address::assignBytes(const ZTBytes& bytes) {
    const std::size_t n = std::min<std::size_t>(bytes.size(), kBytes);
    std::fill(bytes_.begin(), bytes_.end(), 0);
    std::copy_n(bytes.begin(), n, bytes_.begin());
}

std::shared_ptr<ZTAddress> ZTType1Address::clone() const { return std::make_shared<ZTType1Address>(*this); }

bool ZTType1Address::equals(const ZTAddress& other) const {
    return dynamic_cast<const ZTType1Address*>(&other) != nullptr && other.bytes() == bytes_;
}

// The first zero nibble of the pattern ends the comparison, so a pattern matches its own route and
// the routes below it. 23 00 00 00 matches 23 10 00 00 but not 24 00 00 00, and a pattern longer
// than the candidate fails.
bool ZTType1Address::matches(const ZTAddress& other) const {
    if (dynamic_cast<const ZTType1Address*>(&other) == nullptr) return false;
    const ZTBytes& cand = other.bytes();
    if (cand.size() != bytes_.size()) return false;
    if (std::all_of(bytes_.begin(), bytes_.end(), [](std::uint8_t b) { return b == 0; })) return true;
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        const int ph = bytes_[i] >> 4, pl = bytes_[i] & 0x0F;
        if (ph == 0) return true;
        if (ph != cand[i] >> 4) return false;
        if (pl == 0) return true;
        if (pl != (cand[i] & 0x0F)) return false;
    }
    return true;
}

int ZTType2Address::serialize(ZTByteQueue&) const { return DM_RESULT_SUCCESS; }

int ZTType2Address::deserialize(ZTByteQueue& queue) {
    // An empty queue is still a success here; ZTPacket::deserialize tests for the missing type
    // byte afterwards.
    if (!queue.empty()) queue.pop_front();
    return DM_RESULT_SUCCESS;
}

void ZTType2Address::assignBytes(const ZTBytes&) {}

std::shared_ptr<ZTAddress> ZTType2Address::clone() const { return std::make_shared<ZTType2Address>(); }

bool ZTType2Address::equals(const ZTAddress& other) const {
    return dynamic_cast<const ZTType2Address*>(&other) != nullptr;
}

bool ZTType2Address::matches(const ZTAddress& other) const {
    return dynamic_cast<const ZTType2Address*>(&other) != nullptr;
}

void shiftRouteLeft(ZTBytes& route) {
    // One call moves one nibble: 02 31 40 00 becomes 23 14 00 00. The bytes are written front to
    // back because each takes its low nibble from the next byte's old value.
    if (route.size() < 4 || (route[0] >> 4) != 0) return;
    // The low nibble of the fourth byte is not route, so nothing moves into byte 3.
    route[0] = static_cast<std::uint8_t>(route[0] << 4 | route[1] >> 4);
    route[1] = static_cast<std::uint8_t>(route[1] << 4 | route[2] >> 4);
    route[2] = static_cast<std::uint8_t>(route[2] << 4 | route[3] >> 4);
    route[3] = 0;
}

ZTAddressPtr shiftAddressLeft(const ZTAddressPtr& address) {
    if (!address) return nullptr;
    ZTAddressPtr shifted = address->clone();
    ZTBytes bytes = shifted->getBytes();
    shiftRouteLeft(bytes);
    shifted->assignBytes(bytes);
    return shifted;
}

// out must not be the same vector as route, since it is cleared before route is copied. After a
// false return it may be empty or hold only the first bytes, so use it only on true.
bool appendPortNibble(const ZTBytes& route, int port, ZTBytes& out) {
    if (route.empty()) return false;
    out.clear();
    const auto nibble = static_cast<std::uint8_t>(port & 0x0F);
    // Port 0 would name the parent itself.
    if (nibble == 0) return false;
    ZTBytes copy = route;
    shiftRouteLeft(copy);
    // Full bytes are copied until the first zero nibble, which takes the port: 23 00 00 00 with
    // port 1 gives 23 10 00 00, and 23 10 00 00 with port 4 gives 23 14 00 00.
    for (std::size_t i = 0; i < copy.size(); ++i) {
        const std::uint8_t b = copy[i];
        const bool high = (b >> 4) != 0, low = (b & 0x0F) != 0;
        if (high && low) {
            out.push_back(b);
            continue;
        }
        if (!high && low) return false;  // a hop after the end of the route
        if (!high) {
            out.push_back(static_cast<std::uint8_t>(nibble << 4));
        } else {
            // The eighth nibble is the message type's place, not a hop.
            if (i == ZTType1Address::kBytes - 1) return false;
            out.push_back(static_cast<std::uint8_t>(b | nibble));
        }
        out.resize(copy.size(), 0);
        return true;
    }
    return false;
}

bool isIgnoredRoute(const ZTBytes& route) {
    static const std::array<ZTBytes, 4> ignored = {
        ZTBytes{0x21, 0x00, 0x00, 0x00}, ZTBytes{0x24, 0x00, 0x00, 0x00}, ZTBytes{0x23, 0x10, 0x00, 0x00},
        ZTBytes{0x22, 0x10, 0x00, 0x00}};
    return std::find(ignored.begin(), ignored.end(), route) != ignored.end();
}
