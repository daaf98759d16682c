// A small file system for a simulated node: it answers the file-transfer
// packets (kind 3) as a base keeps its files, so whole files can be written
// through the plug-in and checked byte for byte.
//
//   sim::FileStore store;
//   store.attach(base.root());      // the node's other requests stay with its tables
//   ... OpenFileForWrite, WriteNextBlock..., CloseFileWithCRC ...
//   EXPECT_EQ(store.file("fw.bin"), bytes);
//
// The device's meanings, which the plug-in passes through unchanged:
//   open (0, 1)      first, second: not looked at. Reply 0x8000/0x8001 [handle].
//                    Opening a missing file for reading: 0x4000 [u16 2].
//   close (2)        a written file replaces the stored one. 0x8002 [handle].
//   close, CRC (10)  as close when the CRC-32 of the written bytes matches,
//                    else the file is dropped: 0x400A (its code alone).
//   read (5)         the next block of up to readBlock() bytes: 0x8005 [offset, count];
//                    past the end 0x4005 [offset, 0, u16 3]. The bytes do not travel.
//   write (6, 9)     second is the block's offset and must be the bytes written
//                    so far. 0x8006 [handle, size]; 9 answers only its error
//                    0x4009 [handle, offset, u16 code].
//   query (7)        0x8007 [size, CRC-32] of the open file.
//   reset (8)        every file and handle gone. 0x8008.
// Errors carry a u16 code: 1 unknown handle, 2 no such file, 3 past the end,
// 4 wrong offset or count, 5 the base cut the transfer (see cutAt).
// Quib files (message type 0) have no name: one such file per store.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sim/device/sim_base.h"

namespace sim {

class FileStore {
public:
    using Bytes = zt::Bytes;

    // Answers the node's file-transfer requests from now on; one node per store.
    // The store must outlive the node's use.
    void attach(Node& node);

    // Files as stored (closed); nothing when there is none.
    std::optional<Bytes> file(const std::string& name) const;
    std::optional<Bytes> quibFile() const;
    void put(const std::string& name, Bytes content);
    size_t openHandles() const;
    // Blocks of a read.
    void setReadBlock(size_t bytes);
    // The base ends any written file that would grow beyond this many bytes:
    // that write gets error 5, the handle is closed and nothing is stored.
    void cutAt(size_t bytes);
    // Packets taken, successful or not.
    size_t transfers() const;

    static uint32_t crc32(const uint8_t* data, size_t size);
    static uint32_t crc32(const Bytes& data) { return crc32(data.data(), data.size()); }

private:
    struct Open {
        std::optional<std::string> name;  // none: the Quib file
        bool writing = false;
        Bytes data;
        size_t readOffset = 0;
    };
    std::vector<zt::Packet> answer(const Request& request);
    zt::Packet reply(const Request& request, uint16_t code, std::vector<zt::Element> elements) const;
    zt::Packet error(const Request& request, uint16_t operation, uint16_t code) const;
    const Bytes* stored(const std::optional<std::string>& name) const;

    mutable std::mutex mutex_;
    zt::Route route_{};
    std::map<std::string, Bytes> files_;
    std::optional<Bytes> quib_;
    std::map<uint32_t, Open> open_;
    uint32_t nextHandle_ = 0x100;
    size_t readBlock_ = 1024;
    size_t cutAt_ = SIZE_MAX;
    size_t transfers_ = 0;
};

}  // namespace sim
