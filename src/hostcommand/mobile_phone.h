// The connected mobile phone that call control addresses, and whether its last
// reported call status was a call. One lock guards both and is held only for
// the copy, never across an exchange.
#pragma once

#include <memory>
#include <mutex>

#include "zt/wire/address.h"
#include "zt/session/connected_device_data.h"
#include "zt_target.h"

namespace dm {

class MobilePhoneTarget {
public:
    void set(ZTTarget target) {
        std::lock_guard<std::mutex> lock(atdMutex_);
        target_ = std::move(target);
    }
    ZTTarget get() const {
        std::lock_guard<std::mutex> lock(atdMutex_);
        return target_;
    }
    // Empties the target when the stored phone lies at or below the address.
    void clearWithin(const ZTAddressPtr& address) {
        std::lock_guard<std::mutex> lock(atdMutex_);
        if (target_ && target_->address && address && address->matches(*target_->address)) target_.reset();
    }
    // True when the stored phone has an address equal to this one; logs the
    // comparison. False, silently, without a phone.
    bool isMobileZTAddress(const ZTAddressPtr& address) const;

    void setCallStatusFlag(bool flag) {
        std::lock_guard<std::mutex> lock(atdMutex_);
        callStatusFlag_ = flag;
    }
    bool getCallStatusFlag() const {
        std::lock_guard<std::mutex> lock(atdMutex_);
        return callStatusFlag_;
    }

private:
    mutable std::mutex atdMutex_;
    ZTTarget target_;
    bool callStatusFlag_ = false;
};

}  // namespace dm
