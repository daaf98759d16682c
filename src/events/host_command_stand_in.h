// Stand-in for the host-command object until it lands: only what the events
// object calls on it, under the same names. To be dropped then.
#pragma once

#include <cstdint>

#include "hostcommand_interfaces.h"

class ZTPacket;

class BaseHostCommand2 : public IHostCommand {
public:
    virtual ~BaseHostCommand2() = default;
    IHostCommandQuery* getInterfaceQuery() override { return nullptr; }
    int setRing(bool) override { return DM_RESULT_NOT_SUPPORTED; }
    int getAudioState(int*) override { return DM_RESULT_NOT_SUPPORTED; }
    int setAudioState(int) override { return DM_RESULT_NOT_SUPPORTED; }
    int getMute(bool*) override { return DM_RESULT_NOT_SUPPORTED; }
    int registerCommand(int) override { return DM_RESULT_NOT_SUPPORTED; }
    int getVersion(int, DMChar*, int) override { return DM_RESULT_NOT_SUPPORTED; }
    bool isSupported(int) override { return false; }
    // IDeviceSettings::setData: data type 10 hands a received ZT packet on.
    virtual int setData(int type, const void* bytes, int length) = 0;
    // ZTDeviceSettings::isRootAddress of the embedded settings object.
    virtual bool isRootAddress(const ZTPacket& packet) = 0;
};
