// How the demo shows the wire: whole reports with their length, and the ZT
// packet they carry decoded by the test host's own codec, each element named.
#include <cstdio>
#include <map>
#include <optional>

#include "demo.h"

namespace demo {
namespace {
using sim::zt::Bytes;
using sim::zt::Reader;
using Way = sim::HostCommandRoad::Crossing::Way;

// Turns crossed reports into readable lines and holds the comparisons the steps use. showWire
// prints each report whole and feeds those with the ZT report id to a reassembler for their
// direction; a completed packet goes through describePacket to elements. There the packet type,
// and for some types the identifier at the front of the payload, selects a layout, and fields
// reads the values in that order. Decoding affects only what is printed: the steps get back
// nothing but the directions.
constexpr size_t kBytesPerLine = 32;

// Each kind stands for one Reader call in readField. A kind added here without a case there would
// print as "missing".
enum class Kind { U8, U16, U16s, Bytes };
struct Field {
    // Only the pointer is kept, so names must outlive the layout, as string literals do.
    const char* name;
    Kind kind;
};
using Layout = std::vector<Field>;

// The packet type is the index: 5 gives "perform command". The 13 in the bounds test is the number
// of names and has to change with the table.
const char* typeName(uint8_t type) {
    static const char* const names[] = {"raw engine message", "host protocol version", "get setting",
                                        "setting success",    "setting exception",     "perform command",
                                        "command success",    "command exception",     "protocol version",
                                        "metadata",           "event",                 "close session",
                                        "protocol rejection"};
    return type < 13 ? names[type] : "no meaning";
}

// The values after the identifier, for the identifiers the demo uses.
const Layout* settingLayout(uint16_t id) {
    // Static, so the pointers returned into it stay valid after the call. The layouts leave out
    // the identifier, which identified puts in front.
    static const std::map<uint16_t, Layout> layouts = {
        {0x0C04, {{"technologies", Kind::Bytes}, {"states", Kind::Bytes}}},
        {0x0F16, {{"ring", Kind::U8}}},
        {0x0F02, {{"ring per line", Kind::Bytes}}},
    };
    auto it = layouts.find(id);
    return it == layouts.end() ? nullptr : &it->second;
}

const Layout* commandLayout(uint16_t id) {
    // Kept apart from the settings because one identifier can differ in shape: 0x0F02 is a single
    // byte array as a setting, but a line and a ring as a command.
    static const std::map<uint16_t, Layout> layouts = {
        {0x0F16, {{"ring", Kind::U8}}},
        {0x0F02, {{"line", Kind::U8}, {"ring", Kind::U8}}},
    };
    auto it = layouts.find(id);
    return it == layouts.end() ? nullptr : &it->second;
}

std::string hex16(uint16_t v) {
    // "0x0F16" takes six characters and the terminator, so eight bytes are enough.
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%04X", v);
    return buf;
}

// "name kind value"; nothing when the payload ends or does not fit the kind.
std::optional<std::string> readField(Reader& reader, const Field& field) {
    // The reader moves on with each value, so fields must be read in layout order. A ring of 2
    // comes out as "ring u8 2".
    std::string out = field.name;
    switch (field.kind) {
        case Kind::U8: {
            auto v = reader.u8();
            if (!v) return std::nullopt;
            return out + " u8 " + std::to_string(*v);
        }
        case Kind::U16: {
            auto v = reader.u16();
            if (!v) return std::nullopt;
            return out + " u16 " + hex16(*v);
        }
        case Kind::U16s: {
            auto v = reader.u16s();
            if (!v) return std::nullopt;
            // The count comes first, then the values: "commands u16[2] 0x0F02 0x0F16".
            out += " u16[" + std::to_string(v->size()) + "]";
            for (uint16_t w : *v) out += " " + hex16(w);
            return out;
        }
        case Kind::Bytes: {
            auto v = reader.bytes();
            if (!v) return std::nullopt;
            out += " bytes[" + std::to_string(v->size()) + "]";
            // An empty array prints as "bytes[0]" with no trailing space.
            if (!v->empty()) out += " " + hex(*v);
            return out;
        }
    }
    return std::nullopt;
}

std::string fields(const Bytes& payload, const Layout& layout) {
    Reader reader(payload);
    std::string out;
    for (const Field& field : layout) {
        auto text = readField(reader, field);
        if (!text) {
            // Stops at the first value that cannot be read, since the position of the later ones
            // is then unknown. A line and ring layout over the single byte 01 gives "line u8 1,
            // ring missing".
            out += (out.empty() ? "" : ", ") + std::string(field.name) + " missing";
            return out;
        }
        out += (out.empty() ? "" : ", ") + *text;
    }
    // Shows bytes the layout does not cover: 01 02 read as one u8 named "lowest" gives "lowest u8
    // 1, then 02".
    if (size_t rest = reader.remaining()) out += ", then " + hex(Bytes(payload.end() - rest, payload.end()));
    return out;
}

// The identifier, then the values its table gives (raw bytes for one it lacks).
std::string identified(const Bytes& payload, const char* idName, const Layout* (*table)(uint16_t)) {
    Layout layout{{idName, Kind::U16}};
    // Looks ahead with a temporary reader, to choose the layout; fields starts again at the front
    // and reads the identifier as its first value. So 0F 16 02 in a setting success gives "setting
    // u16 0x0F16, ring u8 2".
    auto id = Reader(payload).u16();
    // No readable identifier, no table and an unlisted identifier all leave values null, so the
    // layout holds the identifier alone.
    if (const Layout* values = id && table ? table(*id) : nullptr)
        layout.insert(layout.end(), values->begin(), values->end());
    return fields(payload, layout);
}

std::string elements(const sim::zt::Decoded& p) {
    switch (p.type) {
        case sim::zt::HostVersion:
            return fields(p.payload, {{"lowest", Kind::U8}, {"highest", Kind::U8}, {"reserved", Kind::U8}});
        case sim::zt::DeviceVersion:
            return fields(p.payload, {{"lowest", Kind::U8}, {"highest", Kind::U8}});
        case sim::zt::Metadata:
            return fields(p.payload, {{"commands", Kind::U16s}, {"settings", Kind::U16s}, {"events", Kind::U16s},
                                      {"extra", Kind::Bytes}});
        case sim::zt::GetSetting:
            return fields(p.payload, {{"setting", Kind::U16}});
        case sim::zt::SettingSuccess:
            return identified(p.payload, "setting", settingLayout);
        case sim::zt::PerformCommand:
            return identified(p.payload, "command", commandLayout);
        case sim::zt::CommandSuccess:
            return fields(p.payload, {{"command", Kind::U16}});
        case sim::zt::SettingException:
        case sim::zt::CommandException:
        case sim::zt::Event:
            // Without a table only the identifier is named, and whatever follows it is shown as
            // raw bytes.
            return identified(p.payload, "identifier", nullptr);
        default:
            // An empty result makes describePacket leave out the colon after the header.
            return p.payload.empty() ? "" : "payload " + hex(p.payload);
    }
}
}  // namespace

bool expect(const char* what, long long got, long long want) {
    // Silent on a match. A mismatch is printed and returned rather than ending the run, so the
    // other checks in the same list still report.
    if (got == want) return true;
    std::printf("      UNEXPECTED %s: got %lld, expected %lld\n", what, got, want);
    return false;
}

bool expectText(const char* what, const std::string& got, const std::string& want) {
    if (got == want) return true;
    std::printf("      UNEXPECTED %s: got \"%s\", expected \"%s\"\n", what, got.c_str(), want.c_str());
    return false;
}

bool expectBytes(const char* what, const std::vector<uint8_t>& got, const std::vector<uint8_t>& want) {
    if (got == want) return true;
    std::printf("      UNEXPECTED %s:\n        got      %s\n        expected %s\n", what, hex(got).c_str(),
                hex(want).c_str());
    return false;
}

std::string hex(const std::vector<uint8_t>& bytes) {
    std::string out;
    // Room for a space, two digits and the terminator. The first byte has no space, so 10 07
    // prints as "10 07".
    char buf[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(buf, sizeof buf, "%s%02X", i ? " " : "", bytes[i]);
        out += buf;
    }
    return out;
}

std::string describePacket(const Bytes& packet) {
    auto p = sim::zt::decode(packet);
    if (!p) return "not a ZT packet: " + hex(packet);
    char head[96];
    // The route is printed as seven hex digits, high half of each byte first, leaving out the low
    // half of the fourth byte: 10 00 00 00 becomes 1000000.
    std::snprintf(head, sizeof head, "kind %u, length %u, route %X%X%X%X%X%X%X, type %u %s", p->kind, p->length,
                  p->route[0] >> 4, p->route[0] & 15, p->route[1] >> 4, p->route[1] & 15, p->route[2] >> 4,
                  p->route[2] & 15, p->route[3] >> 4, p->type, typeName(p->type));
    std::string body = elements(*p);
    return body.empty() ? head : std::string(head) + ": " + body;
}

void showReport(Way way, const char* what, const Bytes& report) {
    std::printf("      %s  %s, %zu bytes\n", way == Way::Out ? "host -> device" : "device -> host", what,
                report.size());
    for (size_t i = 0; i < report.size(); i += kBytesPerLine) {
        // The minimum keeps the last line within the report: 70 bytes print as 32, 32 and 6. An
        // empty report prints its heading only.
        Bytes line(report.begin() + i, report.begin() + std::min(report.size(), i + kBytesPerLine));
        std::printf("          %s\n", hex(line).c_str());
    }
}

std::string showWire(sim::HostCommandRoad& road) {
    // Without this wait, a reply still being handled could miss this call and turn up in the next
    // one, and the order the steps compare would be wrong.
    road.base.waitIdle();
    const uint8_t outId = road.base.outputReportId();
    const uint8_t inId = road.base.inputReportId();
    // One joiner per direction, so that fragments going out and coming in do not disturb each
    // other. Both are local: a packet is decoded only if all its fragments crossed since the last
    // call.
    sim::zt::Reassembler out, in;
    std::string ways;
    for (const auto& crossing : road.crossings()) {
        const bool sent = crossing.way == Way::Out;
        ways += ways.empty() ? "" : " ";
        ways += sent ? "out" : "in";
        const Bytes& report = crossing.report;
        // The expected id depends on the direction. The emptiness test comes first because
        // report[0] needs a byte. Reports with another id are still printed and counted in ways,
        // just not decoded.
        const bool zt = !report.empty() && report[0] == (sent ? outId : inId);
        showReport(crossing.way, sent ? "output report" : "input report", report);
        if (!zt) continue;
        sim::zt::Reassembler& joiner = sent ? out : in;
        const auto status = joiner.add(report);
        // Prints 0 for a fragment byte the report is too short to hold. The line is left open here
        // and ended by whichever status branch follows.
        std::printf("          report id %02X, fragment %u of %u", report[0], report.size() > 1 ? report[1] : 0,
                    report.size() > 2 ? report[2] : 0);
        if (status == sim::zt::Reassembler::Status::Error)
            std::printf(", out of order\n");
        else if (status == sim::zt::Reassembler::Status::Incomplete)
            std::printf("\n");
        else
            std::printf(": ZT packet %s\n", describePacket(joiner.packet()).c_str());
    }
    // Makes the next call start with new crossings only.
    road.clearCrossings();
    return ways;
}

}  // namespace demo
