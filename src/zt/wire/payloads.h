// Payloads of ZT packets: the element list in wire order, and the classes
// that give a received payload its element layout.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "zt/wire/element.h"
#include "zt/wire/message_definitions.h"

class TolvanePayload : public zt_serializable {
public:
    TolvanePayload() = default;
    virtual ~TolvanePayload() = default;

    int serialize(ZTByteQueue& queue) const override;
    // Each element in order; the elements' own results are not looked at, so a
    // short payload leaves the rest at their initial values (see carriedCount). Always 0.
    int deserialize(ZTByteQueue& queue) override;
    int size() const override;
    // The element at the index, or null outside the list.
    virtual ZTElementPtr getElement(std::size_t index) const;

    void addElement(ZTElementPtr element);
    std::size_t elementCount() const { return elements_.size(); }
    // Elements, from the first on, that the received bytes really held; the
    // ones after them only have their initial values. Every element of a
    // payload that was built rather than received.
    std::size_t carriedCount() const { return carried_; }
    // Counts as carried only the elements that end within the payload's
    // length as the packet header gives it: what follows is report fill or
    // another packet's bytes.
    void limitCarried(std::size_t payloadBytes);
    const std::vector<ZTElementPtr>& elements() const { return elements_; }

protected:
    explicit TolvanePayload(std::vector<ZTElementPtr> elements)
        : elements_(std::move(elements)), carried_(elements_.size()) {}
    // Deserialises the elements from `first` on, in order.
    void deserializeFrom(ZTByteQueue& queue, std::size_t first);
    // Deserialises one element; it counts as carried when it and every element
    // before it were whole.
    void readElement(std::size_t index, ZTByteQueue& queue);

    std::vector<ZTElementPtr> elements_;
    std::size_t carried_ = 0;
};

class DeviceProtocolPayload final : public TolvanePayload {
public:
    DeviceProtocolPayload();
};

class MetadataPayload final : public TolvanePayload {
public:
    // Commands, settings and events (16-bit identifier lists), then the device's bytes.
    MetadataPayload();
};

// A request as received: the identifier only.
class FromHostPayload : public TolvanePayload {
public:
    int deserialize(ZTByteQueue& queue) override;

protected:
    FromHostPayload();
};

class SettingFromHostPayload final : public FromHostPayload {};
class CommandFromHostPayload final : public FromHostPayload {};

// A payload whose elements after the identifier come from a schema table.
class SchemaPayload : public TolvanePayload {
public:
    int deserialize(ZTByteQueue& queue) override;

protected:
    SchemaPayload(MessageTable table, bool callStatusList);

private:
    MessageTable table_;
    bool callStatusList_;  // reads the headset call-status list of 0x0E22 itself
};

class SettingSuccessPayload final : public SchemaPayload {
public:
    SettingSuccessPayload() : SchemaPayload(settingSuccessSchemas, true) {}
};

class CommandSuccessPayload final : public SchemaPayload {
public:
    CommandSuccessPayload() : SchemaPayload(commandSuccessSchemas, false) {}
};

class ExceptionPayload final : public SchemaPayload {
public:
    ExceptionPayload() : SchemaPayload(exceptionSchemas, false) {}
};

class EventPayload final : public SchemaPayload {
public:
    EventPayload() : SchemaPayload(eventSchemas, true) {}
};

class FileTransferPayload final : public SchemaPayload {
public:
    FileTransferPayload() : SchemaPayload(fileTransferSchemas, false) {}
};

// Identifier of the headset call-status list.
inline constexpr std::uint16_t kZTHeadsetCallStatus = 0x0E22;
// Smallest record of that list: two bytes and two empty strings.
inline constexpr std::size_t kZTCallStatusRecordMinBytes = 6;
