/*
 * Cuts a display message into raw reports, joins such reports back into messages, and records what
 * is written to a device. The two codec functions keep no state between calls. DisplayPeer hooks
 * the device's raw output, stores a copy of each report under its mutex and hands the report to
 * the hook it found.
 */
#include "sim/device/display_peer.h"

#include <ostream>

namespace sim {

void PrintTo(const DisplayMessage& message, std::ostream* os) {
    *os << "type " << int(message.type) << ", " << message.body.size() << " body bytes";
}

std::vector<Bytes> displayFrames(uint8_t reportId, uint8_t type, const Bytes& body,
                                 const DisplayFrameOptions& options) {
    const size_t L = options.reportLength;
    // The first header takes 9 bytes, a continuation's 4, so reportLength must be at least 9. With
    // 64, a 100-byte body is split into 55 and 45.
    const size_t firstRoom = L - 9, nextRoom = L - 4;
    size_t here = std::min(body.size(), firstRoom);
    int total = options.total >= 0 ? options.total : int(body.size());
    // The overrides change the header fields alone; the bytes copied still follow the real body.
    int inThis = options.inThisReport >= 0 ? options.inThisReport : int(here);
    Bytes first{reportId, 0xFF, 1, type, 1, uint8_t(total), uint8_t(total >> 8), uint8_t(inThis),
                uint8_t(inThis >> 8)};
    first.insert(first.end(), body.begin(), body.begin() + long(here));
    first.resize(L, 0);
    std::vector<Bytes> reports{first};
    size_t at = here;
    uint8_t sequence = 2;
    for (size_t n = 0; at < body.size(); ++n) {
        size_t take = std::min(body.size() - at, nextRoom);
        // The counter advances even while the list is in use: with {2, 5} the third continuation
        // gets 4.
        uint8_t s = n < options.sequence.size() ? options.sequence[n] : sequence;
        Bytes next{reportId, 0xFF, s, 0x10};
        next.insert(next.end(), body.begin() + long(at), body.begin() + long(at + take));
        next.resize(L, 0);
        reports.push_back(next);
        at += take;
        ++sequence;
    }
    return reports;
}

std::vector<DisplayMessage> decodeDisplayFrames(const std::vector<Bytes>& frames) {
    std::vector<DisplayMessage> messages;
    DisplayMessage current;
    size_t total = 0;
    uint8_t expected = 0;
    bool open = false;
    auto stray = [&](const Bytes& report) { messages.push_back({0, report}); };
    for (const Bytes& report : frames) {
        const size_t L = report.size();
        if (L >= 9 && report[1] == 0xFF && report[2] == 1 && report[3] != 0x10 && report[4] == 1) {
            // A new first report cuts off the open message, whose bytes so far are kept as type 0.
            if (open) stray(current.body);
            current = {report[3], {}};
            total = size_t(report[5] | report[6] << 8);
            size_t here = size_t(report[7] | report[8] << 8);
            // Keeps the copy inside the report and the body within total, so the subtraction for a
            // continuation cannot wrap.
            if (here > L - 9 || here > total) {
                stray(report);
                open = false;
                continue;
            }
            current.body.assign(report.begin() + 9, report.begin() + 9 + long(here));
            expected = 2;
        } else if (open && L >= 4 && report[1] == 0xFF && report[3] == 0x10 && report[2] == expected) {
            // Leaves the padding out: with 55 of 100 bytes held, 45 of the 60 are taken.
            size_t take = std::min(total - current.body.size(), L - 4);
            current.body.insert(current.body.end(), report.begin() + 4, report.begin() + 4 + long(take));
            ++expected;
        } else {
            stray(report);
            open = false;
            continue;
        }
        // A body that fits the first report, an empty one included, completes here.
        open = current.body.size() < total;
        if (!open) messages.push_back(current);
    }
    if (open) stray(current.body);
    return messages;
}

DisplayPeer::DisplayPeer(TestHid& hid) : hid_(hid), previous_(hid.onRawOutput) {
    hid_.onRawOutput = [this](const Bytes& report) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            frames_.push_back(report);
        }
        // Called after the lock is released, so the earlier hook may read frames itself.
        if (previous_) previous_(report);
    };
}

DisplayPeer::~DisplayPeer() { hid_.onRawOutput = previous_; }

std::vector<Bytes> DisplayPeer::frames() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return frames_;
}

void DisplayPeer::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    frames_.clear();
}

}  // namespace sim
