// Route addresses of ZT nodes: a base is the root, each hop below it one port nibble.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "zt/wire/element.h"

using ZTBytes = std::vector<std::uint8_t>;

class ZTAddress : public zt_serializable {
public:
    virtual void assignBytes(const ZTBytes& bytes) = 0;
    virtual ZTBytes getBytes() const = 0;
    virtual std::shared_ptr<ZTAddress> clone() const = 0;
    virtual bool equals(const ZTAddress& other) const = 0;
    // This address is the pattern, the argument the candidate.
    virtual bool matches(const ZTAddress& other) const = 0;
    // Adler-32 of the address bytes.
    virtual std::uint32_t addressHash() const;
    virtual ~ZTAddress() = default;

    // The bytes without a copy.
    const ZTBytes& bytes() const { return bytes_; }

protected:
    ZTAddress() = default;
    explicit ZTAddress(ZTBytes bytes) : bytes_(std::move(bytes)) {}
    ZTAddress(const ZTAddress&) = default;
    ZTAddress& operator=(const ZTAddress&) = default;

    ZTBytes bytes_;
};

using ZTAddressPtr = std::shared_ptr<ZTAddress>;

// Four bytes: seven route nibbles, high nibble first, a zero nibble ending the
// route; the eighth nibble carries the message type inside a packet.
class ZTType1Address final : public ZTAddress {
public:
    static constexpr int kBytes = 4;

    // The base itself: four zero bytes.
    ZTType1Address();
    explicit ZTType1Address(const ZTBytes& bytes);

    int serialize(ZTByteQueue& queue) const override;
    int deserialize(ZTByteQueue& queue) override;
    int size() const override { return kBytes; }
    // Keeps exactly four bytes: a shorter input is padded with zeros, a longer one cut.
    void assignBytes(const ZTBytes& bytes) override;
    ZTBytes getBytes() const override { return bytes_; }
    std::shared_ptr<ZTAddress> clone() const override;
    bool equals(const ZTAddress& other) const override;
    bool matches(const ZTAddress& other) const override;
};

// The address of received kind-2 packets: no bytes.
class ZTType2Address final : public ZTAddress {
public:
    int serialize(ZTByteQueue& queue) const override;
    int deserialize(ZTByteQueue& queue) override;
    int size() const override { return 0; }
    void assignBytes(const ZTBytes& bytes) override;
    ZTBytes getBytes() const override { return {}; }
    std::shared_ptr<ZTAddress> clone() const override;
    bool equals(const ZTAddress& other) const override;
    bool matches(const ZTAddress& other) const override;
};

// Adler-32 (RFC 1950) of a byte range.
std::uint32_t adler32(const std::uint8_t* data, std::size_t length);

// Moves a route one nibble to the left when its first nibble is zero.
void shiftRouteLeft(ZTBytes& route);
// A clone whose bytes went through shiftRouteLeft; null for null.
ZTAddressPtr shiftAddressLeft(const ZTAddressPtr& address);
// The route of the node behind `port` (masked to a nibble) of the node with `route`.
// False for an empty, full (seven hops) or malformed route and for port nibble 0.
bool appendPortNibble(const ZTBytes& route, int port, ZTBytes& out);
// Routes for which no connected-device address is made.
bool isIgnoredRoute(const ZTBytes& route);

// Key helpers for maps of addresses: hash and equality of the pointed-to
// addresses (null equals only null).
struct ZTAddressHash {
    std::size_t operator()(const ZTAddressPtr& a) const { return a ? a->addressHash() : 0; }
};
struct ZTAddressEqual {
    bool operator()(const ZTAddressPtr& a, const ZTAddressPtr& b) const {
        return a && b ? a->equals(*b) : a == b;
    }
};
