/*
 * Holds a connected device's route, its parent's route and the host devices it is reached through,
 * and compares, copies and frees such addresses for the host. Routes are cloned on the way in and
 * on copying, so each address works on routes of its own. The host-device pointers are borrowed
 * and atomic, as a removal may clear them during use. Addresses handed out belong to the caller,
 * who ends them with Release or deletingDestructor.
 */
#include "zt/session/connected_address.h"

#include "frame/live_objects.h"
#include "frame/log.h"
#include "frame/xcptnet.h"

namespace {
ZTAddressPtr cloneOf(const ZTAddressPtr& a) { return a ? a->clone() : nullptr; }

// The other's ZT address when it is one of ours, else null.
const ZTAddress* ztOf(IConnectedDeviceAddress* other) {
    auto* o = dm::ownObject<ZTConnectedDeviceAddress>(other);
    return o ? o->ztAddress().get() : nullptr;
}
}  // namespace

ZTConnectedDeviceAddress::ZTConnectedDeviceAddress(BaseHostCommand2* creator, IDevice* hostDevice,
                                                   const ZTAddressPtr& own, const ZTAddressPtr& parent, uint8_t port)
    : ZTConnectedDeviceAddress(Made{creator != nullptr}, hostDevice, own, parent, port) {}

ZTConnectedDeviceAddress::ZTConnectedDeviceAddress(Made made, IDevice* hostDevice, const ZTAddressPtr& own,
                                                   const ZTAddressPtr& parent, uint8_t port)
    : own_(cloneOf(own)), hostDevice_(hostDevice), hasCreator_(made.byCreator), port_(port), parent_(cloneOf(parent)) {
    DM_TRACE("ZTConnectedDeviceAddress::ZTConnectedDeviceAddress");
}

ZTConnectedDeviceAddress::ZTConnectedDeviceAddress(const ZTAddressPtr& own) : own_(cloneOf(own)) {}

// live_ is not in the list, so its default initialiser registers the copy under its own pointer.
ZTConnectedDeviceAddress::ZTConnectedDeviceAddress(const ZTConnectedDeviceAddress& other)
    : own_(cloneOf(other.own_)),
      alternate_(other.alternate_.load()),
      hostDevice_(other.hostDevice_.load()),
      hasCreator_(other.hasCreator_),
      flag_(other.flag_),
      port_(other.port_),
      parent_(cloneOf(other.parent_)) {
    DM_TRACE("ZTConnectedDeviceAddress::ZTConnectedDeviceAddress");
}

void ZTConnectedDeviceAddress::Release() {
    xcptnet([this] { deletingDestructor(1); });
}

bool ZTConnectedDeviceAddress::isEqual(IConnectedDeviceAddress* other) {
    return xcptnet([&] {
        DM_TRACE("ZTConnectedDeviceAddress::isEqual");
        const ZTAddress* o = ztOf(other);
        // An address without a route equals nothing, not even itself.
        return own_ && o && own_->equals(*o);
    });
}

bool ZTConnectedDeviceAddress::contains(IConnectedDeviceAddress* other) {
    return xcptnet([&] {
        DM_TRACE("ZTConnectedDeviceAddress::contains");
        const ZTAddress* o = ztOf(other);
        return own_ && o && own_->matches(*o);
    });
}

IConnectedDeviceAddress* ZTConnectedDeviceAddress::clone() {
    return xcptnet([&]() -> IConnectedDeviceAddress* {
        DM_TRACE("ZTConnectedDeviceAddress::clone");
        return new ZTConnectedDeviceAddress(*this);
    });
}

uint8_t ZTConnectedDeviceAddress::getAddressFlag1() { return flag_; }
IDevice* ZTConnectedDeviceAddress::getHostDevice() {
    // Loaded once: a second load could return null after a removal cleared it between the test and
    // the return.
    IDevice* alternate = alternate_.load();
    return alternate ? alternate : hostDevice_.load();
}
IDevice* ZTConnectedDeviceAddress::getAlternateDevice() { return alternate_.load(); }
void ZTConnectedDeviceAddress::setAlternateDevice(IDevice* device) { alternate_.store(device); }

uint8_t ZTConnectedDeviceAddress::getPort() { return port_; }

IConnectedDeviceAddress* ZTConnectedDeviceAddress::getUpStreamParentAddress() {
    return xcptnet([&]() -> IConnectedDeviceAddress* {
        DM_TRACE("ZTConnectedDeviceAddress::getUpStreamParentAddress");
        if (!parent_) return nullptr;
        // The parent's address has port 0 and no parent of its own, so asking it for its parent
        // yields null. The alternate device is not passed on.
        return new ZTConnectedDeviceAddress(Made{hasCreator_}, hostDevice_, parent_, nullptr, 0);
    });
}

void* ZTConnectedDeviceAddress::deletingDestructor(unsigned flags) {
    // Bit 0 set destroys and frees; clear, it destroys in place and leaves the memory to the
    // caller.
    if (flags & 1) {
        delete this;
    } else {
        this->~ZTConnectedDeviceAddress();
    }
    return this;
}
