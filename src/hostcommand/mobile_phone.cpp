/*
 * Compares an address with the stored phone's, copying the latter under the lock and comparing and
 * logging after its release.
 */
#include "hostcommand/mobile_phone.h"

#include <sstream>

#include "frame/log.h"

namespace dm {

bool MobilePhoneTarget::isMobileZTAddress(const ZTAddressPtr& address) const {
    ZTAddressPtr stored;
    {
        std::lock_guard<std::mutex> lock(atdMutex_);
        if (target_) stored = target_->address;
    }
    if (!stored) return false;
    // A null address counts as a mismatch and is still logged, as 0.
    const bool match = address && stored->equals(*address);
    dm::whenLogging([&] {
        std::ostringstream line;
        line << "isMobileZTAddress: m_mobilePhoneAddress val Match " << (match ? 1 : 0);
        logStreamInfo(line, "BaseHostCommand2::isMobileZTAddress", "<>");
    });
    return match;
}

}  // namespace dm
