// The settings catalogue is not built yet: each of its slots answers "not supported".
#include "zt/device_settings.h"

std::basic_string<DMChar> ZTDeviceSettings::getFirmwareVersion(int /*kind*/) { return {}; }
int ZTDeviceSettings::OpenQuibFileForWrite(const char* /*name*/, uint32_t /*first*/, uint32_t /*second*/, uint32_t* /*handle*/) { return 5; }
int ZTDeviceSettings::OpenQuibFileForRead(const char* /*name*/, uint32_t /*first*/, uint32_t /*second*/, uint32_t* /*handle*/) { return 5; }
int ZTDeviceSettings::CloseQuibFile(uint32_t /*handle*/) { return 5; }
int ZTDeviceSettings::WriteNextQuibBlock(uint32_t /*handle*/, uint32_t /*second*/, const uint8_t* /*bytes*/, uint32_t /*count*/) { return 5; }
int ZTDeviceSettings::setHeadsetProductIdX(uint16_t /*productId*/, ZTTarget /*target*/) { return 5; }
int ZTDeviceSettings::getHeadsetProductIdX(uint32_t* /*productId*/, ZTTarget /*target*/) { return 5; }
int ZTDeviceSettings::setHeadsetMorelSerialNumberX(const uint8_t* /*bytes*/, const uint32_t& /*count*/, ZTTarget /*target*/) { return 5; }
int ZTDeviceSettings::getHeadsetMorelSerialNumberX(uint8_t* /*buffer*/, uint32_t* /*count*/, ZTTarget /*target*/) { return 5; }
int ZTDeviceSettings::setHeadsetInkmarkSerialNumberX(const uint8_t* /*bytes*/, const uint32_t& /*count*/, ZTTarget /*target*/) { return 5; }
int ZTDeviceSettings::getHeadsetInkmarkSerialNumberX(uint8_t* /*buffer*/, uint32_t* /*count*/, ZTTarget /*target*/) { return 5; }
int ZTDeviceSettings::setHeadsetInkmarkBuildCodeX(const uint8_t* /*bytes*/, const uint32_t& /*count*/, ZTTarget /*target*/) { return 5; }
int ZTDeviceSettings::getHeadsetInkmarkBuildCodeX(uint8_t* /*buffer*/, uint32_t* /*count*/, ZTTarget /*target*/) { return 5; }
int ZTDeviceSettings::setSetIDX(uint16_t /*first*/, uint16_t /*second*/, uint16_t /*third*/, uint16_t /*fourth*/, ZTTarget /*target*/) { return 5; }
int ZTDeviceSettings::getSetIDX(uint16_t* /*first*/, uint16_t* /*second*/, uint16_t* /*third*/, uint16_t* /*fourth*/, ZTTarget /*target*/) { return 5; }
int ZTDeviceSettings::setSetIDWriteModeX(bool /*mode*/, ZTTarget /*target*/) { return 5; }
int ZTDeviceSettings::getSetIDWriteModeX(bool* /*mode*/, ZTTarget /*target*/) { return 5; }
int ZTDeviceSettings::setBootloaderVersionX(uint16_t /*first*/, uint16_t /*second*/, ZTTarget /*target*/) { return 5; }
int ZTDeviceSettings::getBootloaderVersionX(uint16_t* /*first*/, uint16_t* /*second*/, ZTTarget /*target*/) { return 5; }
int ZTDeviceSettings::getLanguageVersionX(uint16_t* /*first*/, uint16_t* /*second*/, ZTTarget /*target*/) { return 5; }
int ZTDeviceSettings::getComponentVersionX(uint8_t* /*component*/, uint16_t* /*first*/, uint16_t* /*second*/, ZTTarget /*target*/) { return 5; }
int ZTDeviceSettings::getHeadsetMorelSerialNumber(uint8_t* /*buffer*/, uint32_t* /*count*/) { return 5; }
int ZTDeviceSettings::setHeadsetMorelSerialNumber(const uint8_t* /*bytes*/, uint32_t /*count*/) { return 5; }
int ZTDeviceSettings::getDeviceText(DMChar* /*buffer*/, uint32_t /*size*/) { return 5; }
int ZTDeviceSettings::getInkmarkSerialNumber(uint8_t* /*buffer*/, uint32_t* /*length*/) { return 5; }
int ZTDeviceSettings::setInkmarkSerialNumber(const uint8_t* /*bytes*/, uint32_t /*length*/) { return 5; }
int ZTDeviceSettings::getInkmarkBuildCode(uint8_t* /*buffer*/, uint32_t* /*length*/) { return 5; }
int ZTDeviceSettings::setInkmarkBuildCode(const uint8_t* /*bytes*/, uint32_t /*length*/) { return 5; }
int ZTDeviceSettings::OpenFileForRead(const char* /*name*/, uint32_t /*first*/, uint32_t /*second*/, uint32_t* /*handle*/) { return 5; }
int ZTDeviceSettings::OpenFileForWrite(const char* /*name*/, uint32_t /*first*/, uint32_t /*second*/, uint32_t* /*handle*/) { return 5; }
int ZTDeviceSettings::CloseFile(uint32_t /*handle*/) { return 5; }
int ZTDeviceSettings::CloseFileWithCRC(uint32_t /*handle*/, uint32_t /*crc*/) { return 5; }
int ZTDeviceSettings::ReadNextBlock(uint32_t /*handle*/) { return 5; }
int ZTDeviceSettings::WriteNextBlock(uint32_t /*handle*/, uint32_t /*second*/, const uint8_t* /*bytes*/, uint32_t /*count*/) { return 5; }
int ZTDeviceSettings::queryFileValueX(uint32_t /*handle*/, uint32_t* /*value*/) { return 5; }
int ZTDeviceSettings::ResetFileSystem() { return 5; }
int ZTDeviceSettings::WriteNextBlockNoAck(uint32_t /*handle*/, uint32_t /*second*/, const uint8_t* /*bytes*/, uint32_t /*count*/) { return 5; }
int ZTDeviceSettings::getStackVersion(uint8_t* /*first*/, uint16_t* /*second*/, uint16_t* /*third*/) { return 5; }
int ZTDeviceSettings::setHeadsetProductId(uint16_t /*productId*/) { return 5; }
int ZTDeviceSettings::getHeadsetProductId(uint32_t* /*productId*/) { return 5; }
int ZTDeviceSettings::setHeadsetMorelSerialNumber2(const uint8_t* /*bytes*/, const uint32_t& /*count*/) { return 5; }
int ZTDeviceSettings::getHeadsetMorelSerialNumber2(uint8_t* /*buffer*/, uint32_t* /*count*/) { return 5; }
int ZTDeviceSettings::setHeadsetInkmarkSerialNumber(const uint8_t* /*bytes*/, const uint32_t& /*count*/) { return 5; }
int ZTDeviceSettings::getHeadsetInkmarkSerialNumber(uint8_t* /*buffer*/, uint32_t* /*count*/) { return 5; }
int ZTDeviceSettings::setHeadsetInkmarkBuildCode(const uint8_t* /*bytes*/, const uint32_t& /*count*/) { return 5; }
int ZTDeviceSettings::getHeadsetInkmarkBuildCode(uint8_t* /*buffer*/, uint32_t* /*count*/) { return 5; }
int ZTDeviceSettings::setSetID(uint16_t /*first*/, uint16_t /*second*/, uint16_t /*third*/, uint16_t /*fourth*/) { return 5; }
int ZTDeviceSettings::getSetID(uint16_t* /*first*/, uint16_t* /*second*/, uint16_t* /*third*/, uint16_t* /*fourth*/) { return 5; }
int ZTDeviceSettings::setSetIDWriteMode(bool /*mode*/) { return 5; }
int ZTDeviceSettings::getSetIDWriteMode(bool* /*mode*/) { return 5; }
int ZTDeviceSettings::setBootloaderVersion(uint16_t /*first*/, uint16_t /*second*/) { return 5; }
int ZTDeviceSettings::getBootloaderVersion(uint16_t* /*first*/, uint16_t* /*second*/) { return 5; }
int ZTDeviceSettings::getBootloaderVersion2(uint16_t* /*first*/, uint16_t* /*second*/) { return 5; }
int ZTDeviceSettings::getComponentVersion(uint8_t* /*component*/, uint16_t* /*first*/, uint16_t* /*second*/) { return 5; }
