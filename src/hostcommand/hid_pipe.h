// HID-pipe frames on the vendor usage 0xFFA2:0x30 (passwords, serial numbers,
// raw data), the display-pipe switches and the exclusive sign-on usage. Every
// frame is one raw output report of the device's output report length.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "hostcommand/hid_usage.h"

namespace dm {

// Serial-number kind -> ZT setting id that a request over the pipe names.
const std::map<int, uint16_t>& serialNumberRequestIds();

// Frame commands in byte 1.
namespace pipe {
constexpr uint8_t kPasswordWrite = 0x10;
constexpr uint8_t kPasswordRead = 0x11;
constexpr uint8_t kSerialNumberWrite1 = 0x51;
constexpr uint8_t kSerialNumberWrite2 = 0x53;
constexpr uint8_t kSerialNumberRequest = 0xDE;
}  // namespace pipe

class HidPipe {
public:
    // Writes the base's Morel GUID over ZT when the pipe cannot take a serial number.
    using GuidWriter = std::function<int(const uint8_t* bytes, int length)>;

    HidPipe(HidUsage& hid, GuidWriter setMorelGUID) : hid_(hid), setMorelGUID_(std::move(setMorelGUID)) {}

    // Callers pass a length that is not negative and bytes valid for it;
    // setSerialNumber and readRawData answer a negative length themselves.
    int getPassword();
    int setPassword(const uint8_t* bytes, int length);
    int requestSerialNumber(int kind);  // an unknown kind throws std::out_of_range
    int setSerialNumber(int kind, const uint8_t* bytes, int length);
    int writeRawData(const uint8_t* bytes, int length);
    int writeRawHidPipeData(const uint8_t* bytes, int length);
    int readRawData(const uint8_t* bytes, int length);

    int initSignOnExclusive(bool signOn);
    void enableDisplayPipe();

    // The display-device command slots, each inside the exception net.
    int setHIDPipeMode(int mode);
    int setDisplayUsageC9(bool on);
    int getDisplayUsageC9(bool* on);
    int setDisplayUsageCE(bool on);
    int getDisplayUsageCE(bool* on);

private:
    int setDisplayUsage(uint16_t usage, bool on);

    HidUsage& hid_;
    GuidWriter setMorelGUID_;
};

}  // namespace dm
