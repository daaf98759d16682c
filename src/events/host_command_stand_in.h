// Stand-in for the host-command object until it lands: only what the events
// object calls on it, under the same names. To be dropped then.
#pragma once

#include <cstdint>

class ZTPacket;

struct IHostCommand {
    virtual int hostCommandStandInSlot0() = 0;
};

class BaseHostCommand2 : public IHostCommand {
public:
    virtual ~BaseHostCommand2() = default;
    int hostCommandStandInSlot0() override { return 0; }
    // IDeviceSettings::setData: data type 10 hands a received ZT packet on.
    virtual int setData(int type, const void* bytes, int length) = 0;
    // ZTDeviceSettings::isRootAddress of the embedded settings object.
    virtual bool isRootAddress(const ZTPacket& packet) = 0;
};
