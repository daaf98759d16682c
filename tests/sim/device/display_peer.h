// The display end of a simulated base: reads back the display messages the
// plug-in writes as raw HID-pipe reports, and makes the display input reports
// a base sends (a first report and continuations, with gaps on demand). Its
// own codec, written from the frame layout, not the plug-in's.
//
//   sim::DisplayPeer display(*road.device->hid);
//   listener->SetLocale(0x0409);
//   display.messages();  // {{6, {0x09, 0x04}}}
//   road.base.sendReports(sim::displayFrames(kPipeReportId, 9, body, 64));
#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "sim/host/test_device.h"

namespace sim {

struct DisplayMessage {
    uint8_t type = 0;
    Bytes body;
    bool operator==(const DisplayMessage&) const = default;
};
void PrintTo(const DisplayMessage& message, std::ostream* os);

struct DisplayFrameOptions {
    size_t reportLength = 64;
    // Sequence numbers of the continuations in order; empty: 2, 3, 4, ...
    std::vector<uint8_t> sequence;
    // The first report's total and this-report lengths; negative: the true ones.
    int total = -1;
    int inThisReport = -1;
};

// A display message cut into reports as a writer does.
std::vector<Bytes> displayFrames(uint8_t reportId, uint8_t type, const Bytes& body,
                                 const DisplayFrameOptions& options = {});

// Joins written reports back into messages; a report that fits no message
// (a continuation without a first report, a broken sequence) is kept as type 0
// with the report as its body.
std::vector<DisplayMessage> decodeDisplayFrames(const std::vector<Bytes>& frames);

class DisplayPeer {
public:
    // Takes the raw-output hook of hid (and passes each report on to the one it found).
    explicit DisplayPeer(TestHid& hid);
    ~DisplayPeer();

    std::vector<Bytes> frames() const;
    std::vector<DisplayMessage> messages() const { return decodeDisplayFrames(frames()); }
    void clear();

private:
    TestHid& hid_;
    std::function<void(const Bytes&)> previous_;
    mutable std::mutex mutex_;
    std::vector<Bytes> frames_;
};

}  // namespace sim
