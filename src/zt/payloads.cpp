/*
 * Turns a payload, an ordered list of typed elements, into bytes on a queue and back. Element
 * order is wire order, so the constructors build the elements in the order they are read. Writing
 * either adds the whole payload or leaves the queue at its old length, while reading reports
 * success whatever the elements find. SchemaPayload learns its layout as it reads: the leading
 * identifier selects the elements that follow.
 */
#include "zt/payloads.h"

#include <climits>

int TolvanePayload::serialize(ZTByteQueue& queue) const {
    const std::size_t start = queue.size();
    for (const auto& e : elements_) {
        if (e && e->serialize(queue) != 0) {
            queue.resize(start);  // all or nothing
            return 1;
        }
    }
    return 0;
}

int TolvanePayload::deserialize(ZTByteQueue& queue) {
    deserializeFrom(queue, 0);
    return 0;
}

void TolvanePayload::deserializeFrom(ZTByteQueue& queue, std::size_t first) {
    // Starting at `first` lets a caller that has already taken the leading elements off the queue
    // read just the rest.
    for (std::size_t i = first; i < elements_.size(); ++i)
        if (elements_[i]) elements_[i]->deserialize(queue);
}

int TolvanePayload::size() const {
    // Summed in a wider type, so that many large elements clamp to INT_MAX instead of overflowing
    // int.
    long long total = 0;
    for (const auto& e : elements_)
        if (e) total += e->size();
    return total > INT_MAX ? INT_MAX : static_cast<int>(total);
}

ZTElementPtr TolvanePayload::getElement(std::size_t index) const {
    return index < elements_.size() ? elements_[index] : nullptr;
}

void TolvanePayload::addElement(ZTElementPtr element) { elements_.push_back(std::move(element)); }

DeviceProtocolPayload::DeviceProtocolPayload()
    : TolvanePayload({makeElement(ZT_ELEMENT_UINT8), makeElement(ZT_ELEMENT_UINT8)}) {}

MetadataPayload::MetadataPayload()
    : TolvanePayload({makeElement(ZT_ELEMENT_UINT16S), makeElement(ZT_ELEMENT_UINT16S),
                      makeElement(ZT_ELEMENT_UINT16S), makeElement(ZT_ELEMENT_BYTES)}) {}

FromHostPayload::FromHostPayload() : TolvanePayload({makeElement(ZT_ELEMENT_UINT16)}) {}

int FromHostPayload::deserialize(ZTByteQueue& queue) {
    elements_[0]->deserialize(queue);
    return 0;
}

SchemaPayload::SchemaPayload(MessageTable table, bool callStatusList)
    : TolvanePayload({makeElement(ZT_ELEMENT_UINT16)}), table_(table), callStatusList_(callStatusList) {}

int SchemaPayload::deserialize(ZTByteQueue& queue) {
    // Drops what an earlier read appended, so a reused payload starts again from its identifier
    // alone.
    elements_.resize(1);
    elements_[0]->deserialize(queue);
    const auto identifier = getElementValue<std::uint16_t>(elements_[0]);
    if (callStatusList_ && identifier == kZTHeadsetCallStatus) {
        auto count = makeElement(ZT_ELEMENT_UINT16);
        count->deserialize(queue);
        elements_.push_back(count);
        // The count is the device's word; a record takes at least six bytes, so
        // records stop where the bytes do.
        const unsigned records = getElementValue<std::uint16_t>(count);
        // A count of 5 with 12 bytes left yields at most two records.
        for (unsigned r = 0; r < records && queue.size() >= kZTCallStatusRecordMinBytes; ++r) {
            for (int kind : {ZT_ELEMENT_UINT8, ZT_ELEMENT_UINT8, ZT_ELEMENT_STRING, ZT_ELEMENT_STRING}) {
                auto e = makeElement(kind);
                e->deserialize(queue);
                elements_.push_back(std::move(e));
            }
        }
        return 0;
    }
    // The identifier is already off the queue, hence the read from index 1; starting at 0 would
    // overwrite it with the next field.
    for (auto& e : findPayloadSchema(identifier, table_)) elements_.push_back(std::move(e));
    deserializeFrom(queue, 1);
    return 0;
}
