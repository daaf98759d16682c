// Input-report routing by report id, and the reassembly of ZT packets from the
// fragments a device sends in its ZT input report.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dm::events {

// The six input reports found at construction, in the order they are looked up.
struct InputReportIds {
    bool firmwareVersion = false;
    bool dfu = false;
    bool hidPipeFirst = false;  // looked up, never read
    bool moc = false;
    bool ztData = false;
    bool hidPipe = false;
    uint8_t firmwareVersionId = 0;
    uint8_t dfuId = 0;
    uint8_t hidPipeFirstId = 0;
    uint8_t mocId = 0;
    uint8_t ztDataId = 0;
    uint8_t hidPipeId = 0;
};

enum class InputRoute { FirmwareVersion, Dfu, Moc, ZTData, HidPipe, VendorUsages };

// First match wins, in the order of the enumeration; a report that was not
// found never matches. A device without report ids (every id 0) thus sends
// everything to the firmware-version branch when it has that report.
InputRoute routeOf(const InputReportIds& ids, uint8_t reportId);

// Smallest report each branch reads from; a shorter one is ignored.
inline constexpr std::size_t kMinDfuReport = 2;        // byte 1
inline constexpr std::size_t kMinMocReport = 3;        // bytes 1-2
inline constexpr std::size_t kMinZTFragment = 3;       // bytes 1-2
inline constexpr std::size_t kMinPipeCommand = 2;      // byte 1
inline constexpr std::size_t kMinPipeMessageType = 4;  // byte 3
inline constexpr std::size_t kMinPipeResponseId = 4;   // bytes 2-3

// Collects fragment payloads (bytes 3 to the end of each report, fill bytes
// included) until a fragment's number equals its count. Numbers are not
// checked beyond that: a fragment 1 empties the buffer, any other appends.
// The buffer is capped at what 255 fragments of the device's input report can
// carry; a device that keeps sending past it loses the buffer and every
// fragment up to the next fragment 1.
class ZTReassembly {
public:
    enum class Step {
        Short,       // shorter than a fragment header: ignored, nothing changed
        Incomplete,  // appended, more to come
        Dropped,     // over the cap, or after it until the next fragment 1
        Complete,    // appended and complete: bytes() is the packet
    };

    // inputReportLength: the device's input report length in bytes.
    explicit ZTReassembly(std::size_t inputReportLength);

    Step add(const uint8_t* report, std::size_t length);

    const std::vector<uint8_t>& bytes() const { return buffer_; }
    void clear() { buffer_.clear(); }
    std::size_t cap() const { return cap_; }

    static std::size_t capFor(std::size_t inputReportLength);

private:
    std::vector<uint8_t> buffer_;
    std::size_t cap_;
    bool waitingForFirst_ = false;
};

}  // namespace dm::events
