/*
 * Keeps files in memory and answers file-transfer packets about them. attach installs a handler on
 * a node; it passes such requests to answer, which reads the operation, works on the open handle
 * and builds the reply. A handle carries its own copy of the bytes, and a written file reaches the
 * store when its handle is closed. One mutex guards the files, handles and settings, since tests
 * and the request handler may use them from different threads.
 */
#include "sim/device/file_store.h"

#include <algorithm>

namespace sim {

namespace {
enum : uint16_t { kOpenRead = 0, kOpenWrite = 1, kClose = 2, kRead = 5, kWrite = 6, kQuery = 7, kReset = 8,
                  kWriteNoAck = 9, kCloseCrc = 10 };
enum : uint16_t { kBadHandle = 1, kNoFile = 2, kPastEnd = 3, kBadBlock = 4, kCut = 5 };
constexpr uint8_t kQuibType = 0;
}  // namespace

// Bitwise CRC-32 with the reflected polynomial. The mask 0 - (crc & 1) is all ones when the low
// bit is set and zero otherwise, which applies the polynomial without a branch. Empty input gives
// 0, and the text 123456789 gives 0xCBF43926.
uint32_t FileStore::crc32(const uint8_t* data, size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void FileStore::attach(Node& node) {
    {
        // The route is set before the handler can run, because replies are built from it. The lock
        // ends before setHandler, which takes the base's own mutex, so the two are not held
        // together here.
        std::lock_guard<std::mutex> lock(mutex_);
        route_ = node.route();
    }
    node.setHandler([this](const Request& request) -> std::optional<std::vector<zt::Packet>> {
        // nullopt leaves the request to the node's tables, whereas an empty vector from answer
        // means that no reply is sent.
        if (request.packet.kind != zt::KindFileTransfer) return std::nullopt;
        return answer(request);
    });
}

std::optional<FileStore::Bytes> FileStore::file(const std::string& name) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = files_.find(name);
    if (it == files_.end()) return std::nullopt;
    return it->second;
}
std::optional<FileStore::Bytes> FileStore::quibFile() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return quib_;
}
void FileStore::put(const std::string& name, Bytes content) {
    std::lock_guard<std::mutex> lock(mutex_);
    files_[name] = std::move(content);
}
size_t FileStore::openHandles() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return open_.size();
}
void FileStore::setReadBlock(size_t bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    // At least one byte, since a block of zero would leave a read at the same offset for good.
    readBlock_ = std::max<size_t>(bytes, 1);
}
void FileStore::cutAt(size_t bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    cutAt_ = bytes;
}
size_t FileStore::transfers() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return transfers_;
}

zt::Packet FileStore::reply(const Request& request, uint16_t code, std::vector<zt::Element> elements) const {
    zt::Packet p;
    p.kind = zt::KindFileTransfer;
    // The request's type is kept in the reply, and the code goes in front of the operands.
    p.type = request.packet.type;
    p.route = route_;
    elements.insert(elements.begin(), zt::u16(code));
    p.elements = std::move(elements);
    return p;
}

// The fields of each error row of the reply table, the code last.
zt::Packet FileStore::error(const Request& request, uint16_t operation, uint16_t code) const {
    // A failed read, operation 5, gives 0x4005 where success gives 0x8005.
    const uint16_t replyCode = static_cast<uint16_t>(0x4000 | operation);
    switch (operation) {
        case kRead: return reply(request, replyCode, {zt::u32(0), zt::u16(code)});
        case kWrite:
        case kWriteNoAck: return reply(request, replyCode, {zt::u32(0), zt::u32(0), zt::u16(code)});
        case kOpenRead:
        case kOpenWrite:
        case kClose: return reply(request, replyCode, {zt::u16(code)});
        default: return reply(request, replyCode, {});
    }
}

// Takes no lock and returns a pointer into the store, so the caller must hold the mutex for as
// long as it uses the result. No name selects the Quib file.
const FileStore::Bytes* FileStore::stored(const std::optional<std::string>& name) const {
    if (!name) return quib_ ? &*quib_ : nullptr;
    auto it = files_.find(*name);
    return it == files_.end() ? nullptr : &it->second;
}

// Holds the mutex from start to end, so it must not call the public methods, which lock it again.
// The packet is counted before it is parsed, so a malformed one counts too.
std::vector<zt::Packet> FileStore::answer(const Request& request) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++transfers_;
    zt::Reader in(request.packet.payload);
    const auto op = in.u16();
    if (!op) return {};
    const bool quib = request.packet.type == kQuibType;
    // Reads the handle from the payload and so moves the reader on; call it once per request.
    auto handleOf = [&]() -> Open* {
        auto h = in.u32();
        if (!h) return nullptr;
        auto it = open_.find(*h);
        return it == open_.end() ? nullptr : &it->second;
    };
    switch (*op) {
        case kOpenRead:
        case kOpenWrite: {
            Open file;
            if (!quib) {
                auto name = in.string();
                if (!name) return {error(request, *op, kBadBlock)};
                file.name = *name;
            }
            // Both operands must be present, though their values are not used.
            if (!in.u32() || !in.u32()) return {error(request, *op, kBadBlock)};
            file.writing = *op == kOpenWrite;
            if (!file.writing) {
                const Bytes* content = stored(file.name);
                if (!content) return {error(request, *op, kNoFile)};
                // A copy, so a reader keeps the content it opened even if the file is replaced or
                // the store is reset meanwhile by put or a close.
                file.data = *content;
            }
            const uint32_t handle = nextHandle_++;
            open_[handle] = std::move(file);
            return {reply(request, static_cast<uint16_t>(0x8000 | *op), {zt::u32(handle)})};
        }
        case kClose:
        case kCloseCrc: {
            auto h = in.u32();
            auto it = h ? open_.find(*h) : open_.end();
            if (it == open_.end()) return {error(request, *op, kBadHandle)};
            // The handle is gone before the CRC is checked, so a mismatch closes it as well and
            // the written bytes are lost with the local copy.
            Open file = std::move(it->second);
            open_.erase(it);
            if (*op == kCloseCrc) {
                auto crc = in.u32();
                if (!crc || *crc != crc32(file.data)) return {error(request, *op, kBadBlock)};
            }
            if (file.writing) {
                if (file.name)
                    files_[*file.name] = std::move(file.data);
                else
                    quib_ = std::move(file.data);
            }
            return {reply(request, static_cast<uint16_t>(0x8000 | *op), {zt::u32(*h)})};
        }
        case kRead: {
            Open* file = handleOf();
            if (!file || file->writing) return {error(request, kRead, kBadHandle)};
            // An empty file ends up here on its first read. With blocks of 1024, a file of 2500
            // bytes gives 1024, 1024 and 452 at offsets 0, 1024 and 2048, then this error.
            if (file->readOffset >= file->data.size()) return {error(request, kRead, kPastEnd)};
            const size_t n = std::min(readBlock_, file->data.size() - file->readOffset);
            const auto offset = static_cast<uint32_t>(file->readOffset);
            file->readOffset += n;
            return {reply(request, 0x8005, {zt::u32(offset), zt::u32(static_cast<uint32_t>(n))})};
        }
        case kWrite:
        case kWriteNoAck: {
            auto h = in.u32();
            auto it = h ? open_.find(*h) : open_.end();
            if (it == open_.end() || !it->second.writing) return {error(request, *op, kBadHandle)};
            Open& file = it->second;
            auto offset = in.u32();
            auto count = in.u32();
            // The offset rule shuts out gaps, overlaps and repeated blocks. The count must match
            // the rest of the payload, which is why the loop below can read each byte without a
            // check.
            if (!offset || !count || *offset != file.data.size() || in.remaining() != *count)
                return {error(request, *op, kBadBlock)};
            // Reaching the limit exactly is still accepted: with a limit of 100, blocks of 60 and
            // 40 pass and one more byte is cut. The erase ends the life of file and it, so neither
            // may be used after it.
            if (file.data.size() + *count > cutAt_) {
                open_.erase(it);
                return {error(request, *op, kCut)};
            }
            for (uint32_t i = 0; i < *count; ++i) file.data.push_back(*in.u8());
            if (*op == kWriteNoAck) return {};
            return {reply(request, 0x8006, {zt::u32(*h), zt::u32(static_cast<uint32_t>(file.data.size()))})};
        }
        case kQuery: {
            // Works on a handle open for writing too, and then describes the bytes written so far.
            Open* file = handleOf();
            if (!file) return {error(request, kQuery, kBadHandle)};
            return {reply(request, 0x8007,
                          {zt::u32(static_cast<uint32_t>(file->data.size())), zt::u32(crc32(file->data))})};
        }
        case kReset:
            // The handle counter, block size, cut limit and transfer count stay as they were.
            files_.clear();
            quib_.reset();
            open_.clear();
            return {reply(request, 0x8008, {})};
        default: return {error(request, *op, kBadBlock)};
    }
}

}  // namespace sim
