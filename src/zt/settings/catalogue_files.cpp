// The device file system: file-transfer packets (kind 3) that open, read,
// write and close files on a base or a connected device. The caller owns the
// transfer (names, handles, block sizes, order, CRC); each operation sends one
// packet and, except the write without acknowledgement, waits for the
// device's file-transfer reply. Any exception ends an operation with 1.
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "frame/log.h"
#include "frame/xcptnet.h"
#include "zt/session/device_settings.h"
#include "zt/wire/packet.h"

namespace {

// Message types of the two file modes.
constexpr int kNamedMode = 1;
constexpr int kQuibMode = 0;

enum Operation : uint16_t {
    kOpenForRead = 0,
    kOpenForWrite = 1,
    kClose = 2,
    kReadNextBlock = 5,
    kWriteNextBlock = 6,
    kQueryValue = 7,
    kResetFileSystem = 8,
    kWriteNextBlockNoAck = 9,
    kCloseWithCrc = 10,
};

// What one packet with a type-1 address carries: 4095 bytes less the
// address and the operation code, then for a name its count and the two u32
// values after it (two bytes a character), for a block its three u32 operands.
constexpr std::size_t kMaxNameChars = (4095 - 4 - 2 - 2 - 4 - 4) / 2;
constexpr uint32_t kMaxBlockBytes = 4095 - 4 - 2 - 3 * 4;
static_assert(kMaxNameChars == 2039 && kMaxBlockBytes == 4077);

ZTPacket fileRequest(const ZTTarget& target, int mode, Operation operation) {
    ZTPacket packet(target ? target->address : nullptr);
    packet.setKind(ZT_KIND_FILE_TRANSFER);
    packet.setType(mode);
    packet.addElement(ZTElement<uint16_t>::create(operation));
    return packet;
}

void addU32(ZTPacket& packet, uint32_t value) { packet.addElement(ZTElement<uint32_t>::create(value)); }

// A block's bytes, each on the wire as a u8 element would put it (one byte,
// no count), held as one element rather than one object per byte.
class BlockBytes final : public zt_serializable {
public:
    BlockBytes(const uint8_t* bytes, uint32_t count) : bytes_(bytes, bytes + count) {}
    int serialize(ZTByteQueue& queue) const override {
        queue.insert(queue.end(), bytes_.begin(), bytes_.end());
        return DM_RESULT_SUCCESS;
    }
    // Only ever sent.
    int deserialize(ZTByteQueue&) override { return DM_RESULT_FAIL; }
    int size() const override { return static_cast<int>(bytes_.size()); }

private:
    std::vector<uint8_t> bytes_;
};

// The exchange; on 0 the u32 at the reply's index goes to out. A reply that
// did not carry it is a failed read, out untouched.
int fileExchange(ZTDeviceSettings& zt, ZTPacket& packet, const ZTTarget& target, uint32_t* out = nullptr,
                 std::size_t index = 1) {
    const int status = zt.FileTransferResponseX(packet, target);
    if (status != DM_RESULT_SUCCESS || !out) return status;
    const auto value = packet.carriedValue<uint32_t>(index);
    if (!value) return DM_RESULT_FAIL;
    *out = *value;
    return DM_RESULT_SUCCESS;
}

int open(ZTDeviceSettings& zt, int mode, Operation operation, const char* name, uint32_t first, uint32_t second,
         uint32_t* handle, const ZTTarget& target) {
    return DM_xcptnetFail([&]() -> int {
        if (!handle) return DM_RESULT_ILLEGAL_ARGUMENT;
        ZTPacket packet = fileRequest(target, mode, operation);
        // Quib files are opened without a name.
        if (mode == kNamedMode) {
            if (!name) return DM_RESULT_ILLEGAL_ARGUMENT;
            std::size_t length = 0;
            while (length <= kMaxNameChars && name[length]) ++length;
            if (length > kMaxNameChars) return DM_RESULT_ILLEGAL_ARGUMENT;
            packet.addElement(ZTElement<std::string>::create(std::string(name, length)));
        }
        addU32(packet, first);
        addU32(packet, second);
        return fileExchange(zt, packet, target, handle);
    });
}

// The operation code and u32 operands alone.
int simple(ZTDeviceSettings& zt, int mode, Operation operation, std::initializer_list<uint32_t> operands,
           const ZTTarget& target) {
    return DM_xcptnetFail([&]() -> int {
        ZTPacket packet = fileRequest(target, mode, operation);
        for (uint32_t v : operands) addU32(packet, v);
        return fileExchange(zt, packet, target);
    });
}

// A block: handle, second value, count, then the bytes as u8 elements.
int writeBlock(ZTDeviceSettings& zt, int mode, Operation operation, uint32_t handle, uint32_t second,
               const uint8_t* bytes, uint32_t count, const ZTTarget& target) {
    return DM_xcptnetFail([&]() -> int {
        if (count > kMaxBlockBytes || (!bytes && count)) return DM_RESULT_ILLEGAL_ARGUMENT;
        ZTPacket packet = fileRequest(target, mode, operation);
        addU32(packet, handle);
        addU32(packet, second);
        addU32(packet, count);
        if (count) packet.addElement(std::make_shared<BlockBytes>(bytes, count));
        if (operation == kWriteNextBlockNoAck) return zt.FileTransferNoResponseX(packet, target);
        return fileExchange(zt, packet, target);
    });
}

}  // namespace

int ZTDeviceSettings::OpenFileForReadX(const char* name, uint32_t first, uint32_t second, uint32_t* handle,
                                       ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::OpenFileForReadX");
    return open(*this, kNamedMode, kOpenForRead, name, first, second, handle, target);
}
int ZTDeviceSettings::OpenFileForWriteX(const char* name, uint32_t first, uint32_t second, uint32_t* handle,
                                        ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::OpenFileForWriteX");
    return open(*this, kNamedMode, kOpenForWrite, name, first, second, handle, target);
}
int ZTDeviceSettings::CloseFileX(uint32_t handle, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::CloseFileX");
    return simple(*this, kNamedMode, kClose, {handle}, target);
}
int ZTDeviceSettings::CloseFileWithCRCX(uint32_t handle, uint32_t crc, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::CloseFileWithCRCX");
    return simple(*this, kNamedMode, kCloseWithCrc, {handle, crc}, target);
}
// The block the device answers with does not reach the caller.
int ZTDeviceSettings::ReadNextBlockX(uint32_t handle, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::ReadNextBlockX");
    return simple(*this, kNamedMode, kReadNextBlock, {handle}, target);
}
int ZTDeviceSettings::WriteNextBlockX(uint32_t handle, uint32_t second, const uint8_t* bytes, uint32_t count,
                                      ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::WriteNextBlockX");
    return writeBlock(*this, kNamedMode, kWriteNextBlock, handle, second, bytes, count, target);
}
// The send's status; no exchange lock, no wait.
int ZTDeviceSettings::WriteNextBlockNoAckX(uint32_t handle, uint32_t second, const uint8_t* bytes, uint32_t count,
                                           ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::WriteNextBlockNoAckX");
    return writeBlock(*this, kNamedMode, kWriteNextBlockNoAck, handle, second, bytes, count, target);
}
// Not traced. The value is the second u32 of the reply.
int ZTDeviceSettings::queryFileValueX(uint32_t handle, uint32_t* value, ZTTarget target) {
    return DM_xcptnetFail([&]() -> int {
        if (!value) return DM_RESULT_ILLEGAL_ARGUMENT;
        ZTPacket packet = fileRequest(target, kNamedMode, kQueryValue);
        addU32(packet, handle);
        return fileExchange(*this, packet, target, value, 2);
    });
}
int ZTDeviceSettings::ResetFileSystemX(ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::ResetFileSystemX");
    return simple(*this, kNamedMode, kResetFileSystem, {}, target);
}
int ZTDeviceSettings::OpenQuibFileForWriteX(const char* name, uint32_t first, uint32_t second, uint32_t* handle,
                                            ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::OpenQuibFileForWriteX");
    return open(*this, kQuibMode, kOpenForWrite, name, first, second, handle, target);
}
int ZTDeviceSettings::OpenQuibFileForReadX(const char* name, uint32_t first, uint32_t second, uint32_t* handle,
                                           ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::OpenQuibFileForReadX");
    return open(*this, kQuibMode, kOpenForRead, name, first, second, handle, target);
}
int ZTDeviceSettings::CloseQuibFileX(uint32_t handle, ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::CloseQuibFileX");
    return simple(*this, kQuibMode, kClose, {handle}, target);
}
int ZTDeviceSettings::WriteNextQuibBlockX(uint32_t handle, uint32_t second, const uint8_t* bytes, uint32_t count,
                                          ZTTarget target) {
    DM_TRACE("ZTDeviceSettings::WriteNextQuibBlockX");
    return writeBlock(*this, kQuibMode, kWriteNextBlock, handle, second, bytes, count, target);
}

// Short forms for the base.
int ZTDeviceSettings::OpenFileForRead(const char* name, uint32_t first, uint32_t second, uint32_t* handle) {
    return OpenFileForReadX(name, first, second, handle, nullptr);
}
int ZTDeviceSettings::OpenFileForWrite(const char* name, uint32_t first, uint32_t second, uint32_t* handle) {
    return OpenFileForWriteX(name, first, second, handle, nullptr);
}
int ZTDeviceSettings::CloseFile(uint32_t handle) { return CloseFileX(handle, nullptr); }
int ZTDeviceSettings::CloseFileWithCRC(uint32_t handle, uint32_t crc) { return CloseFileWithCRCX(handle, crc, nullptr); }
int ZTDeviceSettings::ReadNextBlock(uint32_t handle) { return ReadNextBlockX(handle, nullptr); }
int ZTDeviceSettings::WriteNextBlock(uint32_t handle, uint32_t second, const uint8_t* bytes, uint32_t count) {
    return WriteNextBlockX(handle, second, bytes, count, nullptr);
}
int ZTDeviceSettings::WriteNextBlockNoAck(uint32_t handle, uint32_t second, const uint8_t* bytes, uint32_t count) {
    return WriteNextBlockNoAckX(handle, second, bytes, count, nullptr);
}
int ZTDeviceSettings::queryFileValueX(uint32_t handle, uint32_t* value) { return queryFileValueX(handle, value, nullptr); }
int ZTDeviceSettings::ResetFileSystem() { return ResetFileSystemX(nullptr); }
// The name is not sent in the Quib mode.
int ZTDeviceSettings::OpenQuibFileForWrite(const char* name, uint32_t first, uint32_t second, uint32_t* handle) {
    return OpenQuibFileForWriteX(name, first, second, handle, nullptr);
}
int ZTDeviceSettings::OpenQuibFileForRead(const char* name, uint32_t first, uint32_t second, uint32_t* handle) {
    return OpenQuibFileForReadX(name, first, second, handle, nullptr);
}
int ZTDeviceSettings::CloseQuibFile(uint32_t handle) { return CloseQuibFileX(handle, nullptr); }
int ZTDeviceSettings::WriteNextQuibBlock(uint32_t handle, uint32_t second, const uint8_t* bytes, uint32_t count) {
    return WriteNextQuibBlockX(handle, second, bytes, count, nullptr);
}
