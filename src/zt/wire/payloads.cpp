/*
 * Writes a payload's elements to a byte queue and fills them from one, counting the leading
 * elements whose bytes were really there. Reads go through readElement in ascending index order,
 * because that count advances from the front one element at a time. A schema payload reads its
 * identifier first and builds the rest of its list from it before reading on.
 */
#include "zt/wire/payloads.h"

#include <climits>

// Null elements are skipped. When one element fails, the bytes of those before it come out again,
// while what the queue held on entry stays.
int TolvanePayload::serialize(ZTByteQueue& queue) const {
    const std::size_t start = queue.size();
    for (const auto& e : elements_) {
        if (e && e->serialize(queue) != 0) {
            queue.resize(start);  // all or nothing
            return DM_RESULT_FAIL;
        }
    }
    return DM_RESULT_SUCCESS;
}

int TolvanePayload::deserialize(ZTByteQueue& queue) {
    carried_ = 0;
    deserializeFrom(queue, 0);
    return DM_RESULT_SUCCESS;
}

void TolvanePayload::deserializeFrom(ZTByteQueue& queue, std::size_t first) {
    for (std::size_t i = first; i < elements_.size(); ++i) readElement(i, queue);
}

void TolvanePayload::readElement(std::size_t index, ZTByteQueue& queue) {
    const bool whole = elements_[index] && elements_[index]->deserialize(queue) == 0;
    // A null or failed element stops the count for the rest of the read: if element 1 fails,
    // carried_ stays 1, and a whole element 2 no longer matches it.
    if (whole && carried_ == index) carried_ = index + 1;
}

int TolvanePayload::size() const {
    long long total = 0;
    for (const auto& e : elements_)
        if (e) total += e->size();
    return total > INT_MAX ? INT_MAX : static_cast<int>(total);
}

ZTElementPtr TolvanePayload::getElement(std::size_t index) const {
    return index < elements_.size() ? elements_[index] : nullptr;
}

// Follows a read, since it can only lower the count. With carried elements of 2, 1 and 4 bytes and
// a payload of 5, the total runs 2, 3, 7, so two stay carried; an element ending exactly at the
// limit counts.
void TolvanePayload::limitCarried(std::size_t payloadBytes) {
    std::size_t used = 0;
    for (std::size_t i = 0; i < carried_; ++i) {
        used += static_cast<std::size_t>(elements_[i]->size());
        if (used > payloadBytes) {
            carried_ = i;
            return;
        }
    }
}

void TolvanePayload::addElement(ZTElementPtr element) {
    if (carried_ == elements_.size()) ++carried_;
    elements_.push_back(std::move(element));
}

DeviceProtocolPayload::DeviceProtocolPayload()
    : TolvanePayload({makeElement(ZT_ELEMENT_UINT8), makeElement(ZT_ELEMENT_UINT8)}) {}

MetadataPayload::MetadataPayload()
    : TolvanePayload({makeElement(ZT_ELEMENT_UINT16S), makeElement(ZT_ELEMENT_UINT16S),
                      makeElement(ZT_ELEMENT_UINT16S), makeElement(ZT_ELEMENT_BYTES)}) {}

FromHostPayload::FromHostPayload() : TolvanePayload({makeElement(ZT_ELEMENT_UINT16)}) {}

int FromHostPayload::deserialize(ZTByteQueue& queue) {
    carried_ = 0;
    readElement(0, queue);
    return DM_RESULT_SUCCESS;
}

SchemaPayload::SchemaPayload(MessageTable table, bool callStatusList)
    : TolvanePayload({makeElement(ZT_ELEMENT_UINT16)}), table_(table), callStatusList_(callStatusList) {}

int SchemaPayload::deserialize(ZTByteQueue& queue) {
    // Drops what an earlier read added, so the new identifier's layout starts right after element
    // 0.
    elements_.resize(1);
    carried_ = 0;
    readElement(0, queue);
    const auto identifier = getElementValue<std::uint16_t>(elements_[0]);
    if (callStatusList_ && identifier == kZTHeadsetCallStatus) {
        // Pushed straight onto the list: addElement would count it as carried before its bytes are
        // read.
        elements_.push_back(makeElement(ZT_ELEMENT_UINT16));
        readElement(1, queue);
        // The count is the device's word; a record takes at least six bytes, so
        // records stop where the bytes do.
        const unsigned records = getElementValue<std::uint16_t>(elements_[1]);
        for (unsigned r = 0; r < records && queue.size() >= kZTCallStatusRecordMinBytes; ++r) {
            for (int kind : {ZT_ELEMENT_UINT8, ZT_ELEMENT_UINT8, ZT_ELEMENT_STRING, ZT_ELEMENT_STRING}) {
                elements_.push_back(makeElement(kind));
                readElement(elements_.size() - 1, queue);
            }
        }
        return DM_RESULT_SUCCESS;
    }
    for (auto& e : findPayloadSchema(identifier, table_)) elements_.push_back(std::move(e));
    deserializeFrom(queue, 1);
    return DM_RESULT_SUCCESS;
}
