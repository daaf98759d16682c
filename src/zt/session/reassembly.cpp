/*
 * Chooses the branch for an input report by comparing report ids in a fixed order, and gathers the
 * payloads of numbered fragments in one bounded buffer until a fragment's number equals its count.
 */
#include "zt/session/reassembly.h"

namespace dm::events {

InputRoute routeOf(const InputReportIds& ids, uint8_t reportId) {
    if (ids.firmwareVersion && reportId == ids.firmwareVersionId) return InputRoute::FirmwareVersion;
    if (ids.dfu && reportId == ids.dfuId) return InputRoute::Dfu;
    if (ids.moc && reportId == ids.mocId) return InputRoute::Moc;
    if (ids.ztData && reportId == ids.ztDataId) return InputRoute::ZTData;
    if (ids.hidPipe && reportId == ids.hidPipeId) return InputRoute::HidPipe;
    return InputRoute::VendorUsages;
}

namespace {
constexpr std::size_t kMaxFragments = 255;  // number and count are single bytes
}

std::size_t ZTReassembly::capFor(std::size_t inputReportLength) {
    // A 64-byte report leaves 61 payload bytes, so its cap is 255 * 61 = 15555. A length of 3 or
    // less gives a cap of 0 instead of a wrapped subtraction.
    return inputReportLength > kMinZTFragment ? kMaxFragments * (inputReportLength - kMinZTFragment) : 0;
}

ZTReassembly::ZTReassembly(std::size_t inputReportLength) : cap_(capFor(inputReportLength)) {}

ZTReassembly::Step ZTReassembly::add(const uint8_t* report, std::size_t length) {
    if (!report || length < kMinZTFragment) return Step::Short;
    const uint8_t number = report[1];
    const uint8_t count = report[2];
    if (number == 1) {
        buffer_.clear();
        waitingForFirst_ = false;
    } else if (waitingForFirst_) {
        return Step::Dropped;
    }
    const std::size_t payload = length - kMinZTFragment;
    // The subtraction cannot wrap, because this same test keeps the buffer from ever growing past
    // the cap.
    if (payload > cap_ - buffer_.size()) {
        buffer_.clear();
        waitingForFirst_ = true;
        return Step::Dropped;
    }
    buffer_.insert(buffer_.end(), report + kMinZTFragment, report + length);
    return number == count ? Step::Complete : Step::Incomplete;
}

}  // namespace dm::events
