// Writes the seed corpus of the ZT packet fuzz targets: one valid packet per
// element layout of every reply table, the requests the plug-in sends, and
// the packets with layouts of their own (metadata, protocol version, kind 2,
// headset call-status lists).
//   zt_seed_corpus <directory>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "zt/wire/packet.h"
#include "support/zt_test_util.h"

namespace {

// A failure clears ok for good but doesn't stop the run: the remaining seeds are still tried, and
// main turns the flag into the exit code.
struct Writer {
    std::string dir;
    int count = 0;
    bool ok = true;

    // A packet the serializer refuses leaves no file and isn't counted.
    void write(const std::string& name, const ZTPacket& p) {
        std::vector<std::uint8_t> bytes;
        if (!serializePacket(p, bytes)) {
            std::fprintf(stderr, "refused: %s\n", name.c_str());
            ok = false;
            return;
        }
        writeBytes(name, bytes);
    }
    void writeBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const std::string path = dir + "/" + name;
        // Binary mode keeps bytes such as 0x0A from being translated on platforms that do so. The
        // directory must already exist, as fopen doesn't create it.
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            ok = false;
        }
        if (f) std::fclose(f);
        ++count;
    }
};

// The identifier is always the first element; callers append the rest in wire order. Packets
// without an identifier are built by hand in main.
ZTPacket packet(int kind, int type, std::uint16_t id, const ZTBytes& route = {0x21, 0x30, 0, 0}) {
    ZTPacket p(std::make_shared<ZTType1Address>(route));
    p.setKind(kind);
    p.setType(type);
    p.addElement(ZTElement<std::uint16_t>::create(id));
    return p;
}

// The first row of each distinct layout of a table.
void layouts(Writer& w, const char* name, MessageTable table, int kind, int type) {
    std::set<std::uint16_t> seen;
    std::set<std::vector<int>> layoutsSeen;
    for (const auto& row : table) {
        // Only the first row of an identifier counts, even if a later one has another layout. Rows
        // A{1}, A{2}, B{1}, C{2} write A and C: the second A is a repeated identifier, B a
        // repeated layout.
        if (!seen.insert(row.identifier).second) continue;
        // Layouts are compared by value, so both the number and the order of the kinds matter. A
        // row with no kinds is a layout too and gives a packet with the identifier alone.
        std::vector<int> kinds(row.kinds, row.kinds + row.count);
        if (!layoutsSeen.insert(kinds).second) continue;
        ZTPacket p = packet(kind, type, row.identifier);
        for (int k : kinds) p.addElement(zttest::sampleElement(k));
        // Four hex digits and the null. The identifier in the file name keeps seeds of one table
        // apart, and the prefix keeps tables apart.
        char id[8];
        std::snprintf(id, sizeof id, "%04X", row.identifier);
        w.write(std::string(name) + "_" + id, p);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // A usage error returns 2, a seed that failed returns 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <directory>\n", argv[0]);
        return 2;
    }
    Writer w{argv[1]};
    layouts(w, "setting_success", settingSuccessSchemas, ZT_KIND_TYPE1_ADDRESS, ZT_MSG_SETTING_SUCCESS);
    layouts(w, "setting_exception", exceptionSchemas, ZT_KIND_TYPE1_ADDRESS, ZT_MSG_SETTING_EXCEPTION);
    layouts(w, "command_success", commandSuccessSchemas, ZT_KIND_TYPE1_ADDRESS, ZT_MSG_COMMAND_SUCCESS);
    // Shares its table with the setting exceptions; the message type and the file prefix make
    // these separate seeds.
    layouts(w, "command_exception", exceptionSchemas, ZT_KIND_TYPE1_ADDRESS, ZT_MSG_COMMAND_EXCEPTION);
    layouts(w, "event", eventSchemas, ZT_KIND_TYPE1_ADDRESS, ZT_MSG_EVENT);
    layouts(w, "file_transfer", fileTransferSchemas, ZT_KIND_FILE_TRANSFER, ZT_MSG_RAW_ENGINE);

    w.write("get_setting", packet(ZT_KIND_TYPE1_ADDRESS, ZT_MSG_GET_SETTING, 0x0F16, {0, 0, 0, 0}));
    w.write("perform_command", packet(ZT_KIND_TYPE1_ADDRESS, ZT_MSG_PERFORM_COMMAND, 0x0301));
    // Built without packet(), because this message carries no identifier.
    ZTPacket close(std::make_shared<ZTType1Address>(ZTBytes{0x21, 0, 0, 0}));
    close.setType(ZT_MSG_CLOSE_SESSION);
    w.write("close_session", close);

    ZTPacket version;
    version.setType(ZT_MSG_PROTOCOL_VERSION);
    version.addElement(ZTElement<std::uint8_t>::create(1));
    version.addElement(ZTElement<std::uint8_t>::create(2));
    w.write("protocol_version", version);

    ZTPacket meta(std::make_shared<ZTType1Address>(ZTBytes{0x21, 0, 0, 0}));
    meta.setType(ZT_MSG_METADATA);
    // Three lists of 16-bit values and one of bytes, with no leading identifier. The order of the
    // addElement calls is the order in the packet.
    meta.addElement(ZTElement<std::vector<std::uint16_t>>::create({0x0001, 0x0F1A, 0x0301}));
    meta.addElement(ZTElement<std::vector<std::uint16_t>>::create({0x0F16, 0x0A04, 0x0E22}));
    meta.addElement(ZTElement<std::vector<std::uint16_t>>::create({0x0A0F, 0x0E22}));
    meta.addElement(ZTElement<std::vector<std::uint8_t>>::create({1, 2}));
    w.write("metadata", meta);

    for (int type : {ZT_MSG_SETTING_SUCCESS, ZT_MSG_EVENT}) {
        ZTPacket list = packet(ZT_KIND_TYPE1_ADDRESS, type, kZTHeadsetCallStatus);
        // The count must equal the number of entries the loop below appends, here two. Each entry
        // is two bytes and two strings, and the second has an empty number so that a zero-length
        // string is covered.
        list.addElement(ZTElement<std::uint16_t>::create(2));
        for (const char* number : {"5551234", ""}) {
            list.addElement(ZTElement<std::uint8_t>::create(1));
            list.addElement(ZTElement<std::uint8_t>::create(2));
            list.addElement(ZTElement<std::string>::create(number));
            list.addElement(ZTElement<std::string>::create("Name"));
        }
        w.write(type == ZT_MSG_EVENT ? "event_call_status_list" : "setting_call_status_list", list);
    }

    // A kind-2 packet is never built, only received: one address byte, then the type.
    w.writeBytes("kind2_setting_success", {0x20, 0x05, 0x00, 0x03, 0x0F, 0x16, 0x05});

    std::printf("%d seeds written to %s\n", w.count, w.dir.c_str());
    return w.ok ? 0 : 1;
}
