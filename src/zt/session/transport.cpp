// Fragmented sending through the ZT output report, and receipt of whole
// packets: parsing, metadata, filing under the source address, waking waiters.
#include <algorithm>
#include <sstream>

#include "frame/log.h"
#include "frame/xcptnet.h"
#include "zt/session/device_settings.h"
#include "zt/session/input_thread.h"
#include "zt/session/process_state.h"

namespace {
constexpr const char* kDataFunction = "ZTDeviceSettings::setZTData::<lambda_1e428986ec21e4178ae5c95bdf064391>::operator ()";
constexpr int kFragmentHeader = 3;   // report id, fragment number, fragment count
constexpr size_t kMaxFragments = 255;
constexpr size_t kMaxPacketLength = 65535;

void dataInfo(const char* message) { dm::logLine(4, message, kDataFunction); }
void dataInfo(const std::string& message) { dm::logBuilt(4, message, kDataFunction); }
}  // namespace

bool ZTDeviceSettings::serialize(const ZTPacket& packet, std::deque<uint8_t>& queue) {
    return packet.serialize(queue) == 0;
}

int ZTDeviceSettings::sendPacket(int direction, std::deque<uint8_t>& queue) {
    return DM_xcptnet([&]() -> int {
        std::vector<uint8_t> bytes(queue.begin(), queue.end());
        // Checked before the cast to int below; setZTData takes a signed length.
        if (bytes.size() > kMaxPacketLength) return DM_RESULT_FAIL;
        return setZTData(direction, bytes.data(), static_cast<int>(bytes.size()));
    });
}

// Sending cuts the bytes into output reports; receiving parses them, then either updates the
// metadata or files the packet, and wakes the waiters. A received packet that is dropped still
// returns success, so the result does not tell whether anything was stored.
int ZTDeviceSettings::setZTData(int direction, const uint8_t* bytes, int length) {
    DM_TRACE("ZTDeviceSettings::setZTData");
    return DM_xcptnet([&]() -> int {
        if (direction != dm::zt::kDirectionSend && direction != dm::zt::kDirectionReceive) return DM_RESULT_SUCCESS;
        // A null pointer is accepted with length 0 only, which sends one empty fragment.
        if (length < 0 || (!bytes && length > 0)) return DM_RESULT_ILLEGAL_ARGUMENT;
        auto parse = [&](ZTPacket& packet) {
            // Parsing works on a queue copied from the bytes, so the caller's buffer stays as it
            // is for the send.
            std::deque<uint8_t> queue(bytes, bytes + length);
            return packet.deserialize(queue) == 0;
        };

        if (direction == dm::zt::kDirectionSend) {
            // Parsed only to describe it.
            dm::whenLogging([&] {
                ZTPacket packet;
                parse(packet);
                dataInfo("ZTPacket sending. " + packet.describe());
            });
            return writeFragmentedReport(bytes, static_cast<size_t>(length));
        }

        // Whatever the host calls back into from here runs on the input-report thread.
        dm::zt::InputReportThreadScope inputThread;
        ZTPacket packet;
        const bool parsed = parse(packet);
        dm::whenLogging([&] { dataInfo("ZTPacket received. " + packet.describe()); });
        int type = packet.getType();
        // Types 14 and 15 have no meaning: such a packet is dropped.
        if (!parsed || type == 14 || type == 15) return DM_RESULT_SUCCESS;
        auto& s = dm::zt::state();
        // A file-transfer packet carries a file-transfer payload whatever its type.
        if (type == ZT_MSG_METADATA && packet.getKind() != ZT_KIND_FILE_TRANSFER) {
            {
                // Held only while the metadata changes and released before the notify, so a woken
                // waiter can take the mutex at once.
                std::lock_guard<dm::zt::ResponseMutex> response(s.responseMutex);
                populateMetadata(packet);
            }
            responseIsReceived();
            return DM_RESULT_SUCCESS;
        }
        if (type == ZT_MSG_EVENT) dataInfo("Event received");
        dataInfo("ZT Data received in setZTData.");
        // An event is filed even when nobody waits; any other packet is kept only while a request
        // is waiting for one.
        if (type != ZT_MSG_EVENT && !isDeviceWaiting()) return DM_RESULT_SUCCESS;
        fileReceived(std::move(packet));
        responseIsReceived();
        dataInfo("ZT Data Notified mutex.");
        return DM_RESULT_SUCCESS;
    });
}

void ZTDeviceSettings::fileReceived(ZTPacket packet) {
    auto& s = dm::zt::state();
    // The response mutex comes first, then the packet mutex. waitForStore nests them the same way
    // when its condition reads the count, so reversing them here could deadlock. Storing under the
    // response mutex also keeps a store from slipping in between a waiter's check and its sleep.
    std::lock_guard<dm::zt::ResponseMutex> response(s.responseMutex);
    std::lock_guard<std::mutex> received(s.receivedPacketsMutex);
    if (isRootAddress(packet)) {
        // Only the newest root packet of a path is kept. The count beside it still rises with each
        // store, so a waiter notices a packet that replaced another.
        s.rootPacketsByPath[devicePath] = std::move(packet);
        ++s.rootStoresByPath[devicePath];
        return;
    }
    // Packets are filed under the shifted address, while storedPacketCount looks up the address
    // exactly as it is given.
    std::shared_ptr<ZTAddress> key = shiftAddressLeft(packet.getAddress());
    // Replies nobody claims (late, duplicate, events) must not pile up, nor the
    // routes a device makes up.
    if (packetsByAddress.size() >= kMaxAddresses && !packetsByAddress.count(key)) {
        // The address whose latest store lies furthest back gives way, with all its packets. A
        // packet for an address already in the map evicts nobody.
        auto oldest = std::min_element(packetsByAddress.begin(), packetsByAddress.end(),
                                       [](const auto& a, const auto& b) { return a.second.lastStore < b.second.lastStore; });
        packetsByAddress.erase(oldest);
    }
    FiledPackets& filed = packetsByAddress[key];
    filed.packets.push_back(std::move(packet));
    if (filed.packets.size() > kMaxPacketsPerAddress) filed.packets.erase(filed.packets.begin());
    // One counter serves all connected addresses: it stamps the age used for eviction and is also
    // the count that waiters compare.
    filed.lastStore = ++connectedStores;
}

int ZTDeviceSettings::writeFragmentedReport(const uint8_t* bytes, size_t length) {
    // One packet's fragments at a time; the report buffer is kept for the next.
    std::lock_guard<std::mutex> sending(sendMutex);
    if (!ztReportPresent || !hostDevice) return DM_RESULT_FAIL;
    IDeviceAttributes* attributes = nullptr;
    if (hostDevice->getDeviceAttributes(&attributes) != 0 || !attributes) return DM_RESULT_FAIL;
    const DeviceCaps* caps = attributes->getCaps();
    if (!caps || !ztOutputReport) return DM_RESULT_FAIL;
    const size_t reportLength = caps->outputReportLength;
    // At least one packet byte per fragment, and number and count fit a byte.
    if (reportLength <= kFragmentHeader || length > kMaxPacketLength) return DM_RESULT_FAIL;
    const size_t chunk = reportLength - kFragmentHeader;
    // Rounds up: with a 64-byte report a chunk is 61 bytes, so 61 bytes take one fragment and 62
    // take (62 - 1) / 61 + 1 = 2. An empty packet still sends one fragment, numbered 1 of 1. The
    // limit of 255 fragments then allows 15555 bytes.
    const size_t fragments = length == 0 ? 1 : (length - 1) / chunk + 1;
    if (fragments > kMaxFragments) return DM_RESULT_FAIL;

    std::vector<uint8_t>& buffer = fragmentBuffer;
    buffer.resize(reportLength);
    for (size_t i = 0; i < fragments; ++i) {
        // The buffer is reused, so without this the tail of a short last fragment would carry
        // bytes of the one before.
        std::fill(buffer.begin(), buffer.end(), 0);
        buffer[0] = ztReportId;
        buffer[1] = static_cast<uint8_t>(i + 1);
        buffer[2] = static_cast<uint8_t>(fragments);
        size_t offset = i * chunk;
        // The inner min keeps the subtraction from going below zero. For 100 bytes in chunks of 61
        // the counts are 61 and 39.
        size_t count = std::min(chunk, length - std::min(length, offset));
        if (count) std::copy(bytes + offset, bytes + offset + count, buffer.begin() + kFragmentHeader);
        int result = ztOutputReport->writeReport(buffer.data(), static_cast<uint32_t>(reportLength));
        // The first failed write ends the send; fragments already written are not taken back.
        if (result != 0) return result;
    }
    return DM_RESULT_SUCCESS;
}

void ZTDeviceSettings::responseIsReceived() {
    dm::logLine(6, "Notify all that response is received.", "ZTDeviceSettings::responseIsReceived");
    responseReceived->notify_all();
}

bool ZTDeviceSettings::isRootAddress(const ZTPacket& packet) const {
    auto address = packet.getAddress();
    return address && rootAddress->equals(*address);
}

size_t ZTDeviceSettings::storedPacketCount(const ZTAddressPtr& address) const {
    std::lock_guard<std::mutex> received(dm::zt::state().receivedPacketsMutex);
    auto it = packetsByAddress.find(address);
    return it == packetsByAddress.end() ? 0 : it->second.packets.size();
}

// The caller must hold receivedPacketsMutex. That mutex is not recursive, so code already holding
// it calls this and not lockedStoreCount.
uint64_t ZTDeviceSettings::storeCount(bool root) const {
    if (!root) return connectedStores;
    auto& counts = dm::zt::state().rootStoresByPath;
    auto it = counts.find(devicePath);
    return it == counts.end() ? 0 : it->second;
}

uint64_t ZTDeviceSettings::lockedStoreCount(bool root) const {
    std::lock_guard<std::mutex> received(dm::zt::state().receivedPacketsMutex);
    return storeCount(root);
}

bool ZTDeviceSettings::waitForStore(std::unique_lock<dm::zt::ResponseMutex>& lock, bool root, uint64_t seen,
                                    dm::Millis limit) {
    // The caller has to read the count it passes as seen before its request goes out, or a quick
    // reply would already be included and the wait would run to its limit. For connected devices a
    // store under any address changes the count, so the caller must still look for its own packet.
    return dm::zt::waitForResponse(*responseReceived, lock, limit, [&] { return lockedStoreCount(root) != seen; });
}
