// Another implementation of the host's host-command interface: no other
// table, no interface query; each call it answers gives a value of its own.
#pragma once

#include "hostcommand/host_command.h"

namespace dmtest {

struct ForeignHostCommand : IHostCommand {
    IHostCommandQuery* getInterfaceQuery() override { return nullptr; }
    int setRing(bool) override { return 11; }
    int getAudioState(int*) override { return 12; }
    int setAudioState(int) override { return 13; }
    int getMute(bool*) override { return 14; }
    int registerCommand(int) override { return 0; }
    int getVersion(int, DMChar*, int) override { return 0; }
    bool isSupported(int) override { return false; }
};

}  // namespace dmtest
