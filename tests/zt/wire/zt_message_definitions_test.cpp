/*
 * Pins the eight message tables row by row, together with the lookups over them. The first tests
 * check row shape, repeated identifiers and the layouts that lookups choose; a parameterized test
 * then sends each deciding row through the packet codec and back. The rest keeps a second copy of
 * the tables as text, parses it and compares it with the compiled rows. A lookup takes the first
 * row with an identifier, so row order is part of what is tested. Changing a table therefore means
 * changing its row count and its text here too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "zt/wire/message_definitions.h"
#include "zt/wire/packet.h"
#include "support/zt_test_util.h"

namespace zt_message_definitions_test {

using namespace zttest;

namespace {

// Plain int constants, so the expected layouts below can be written as vectors of int and compared
// directly with kindsOf().
constexpr int kBool = ZT_ELEMENT_BOOL, kU8 = ZT_ELEMENT_UINT8, kI16 = ZT_ELEMENT_INT16, kU16 = ZT_ELEMENT_UINT16,
              kU32 = ZT_ELEMENT_UINT32, kBytes = ZT_ELEMENT_BYTES, kU16s = ZT_ELEMENT_UINT16S,
              kString = ZT_ELEMENT_STRING;

struct NamedTable {
    // Goes into the failure messages, since the same identifier occurs in several tables.
    const char* name;
    MessageTable table;
};

// RowsAreWellFormed walks this list, so a table has to be entered here to have its rows checked.
const NamedTable kTables[] = {
    {"commandSuccessSchemas", commandSuccessSchemas}, {"exceptionSchemas", exceptionSchemas},
    {"eventSchemas", eventSchemas},                   {"settingSuccessSchemas", settingSuccessSchemas},
    {"fileTransferSchemas", fileTransferSchemas},     {"settingDefinitions", settingDefinitions},
    {"eventDefinitions", eventDefinitions},           {"commandDefinitions", commandDefinitions},
};

// The layout that a lookup would use. A missing identifier gives {-1}, which is no kind code,
// while a row with nothing after its identifier gives an empty vector; the tests need to tell
// these two apart.
std::vector<int> kindsOf(std::uint16_t id, MessageTable table) {
    const MessageDefinition* row = findMessageDefinition(id, table);
    if (!row) return {-1};
    // Copies just the first count slots; the slots after them are zero filling and not part of the
    // layout.
    return std::vector<int>(row->kinds, row->kinds + row->count);
}

// Membership only: order and repeats are lost here. identifiers() further down keeps both.
std::set<std::uint16_t> idSet(MessageTable t) {
    std::set<std::uint16_t> s;
    for (const auto& r : t) s.insert(r.identifier);
    return s;
}

// The identifiers that have more than one row, whether or not the layouts of those rows differ.
std::set<std::uint16_t> duplicates(MessageTable t) {
    std::map<std::uint16_t, int> n;
    for (const auto& r : t) ++n[r.identifier];
    std::set<std::uint16_t> d;
    for (auto [id, c] : n)
        if (c > 1) d.insert(id);
    return d;
}

}  // namespace

// Rows are counted, not identifiers, so repeats add to the numbers. The event schemas have 103
// rows against 102 event definitions because 0x0A0F has two schema rows, and the 173 command
// definitions are the 169 command schemas plus four identifiers without one.
TEST(MessageDefinitionsTables, RowCounts) {
    EXPECT_EQ(commandSuccessSchemas.size(), 169u);
    EXPECT_EQ(exceptionSchemas.size(), 17u);
    EXPECT_EQ(eventSchemas.size(), 103u);
    EXPECT_EQ(settingSuccessSchemas.size(), 173u);
    EXPECT_EQ(fileTransferSchemas.size(), 19u);
    EXPECT_EQ(settingDefinitions.size(), 173u);
    EXPECT_EQ(eventDefinitions.size(), 102u);
    EXPECT_EQ(commandDefinitions.size(), 173u);
}

TEST(MessageDefinitionsTables, RowsAreWellFormed) {
    for (const auto& [name, table] : kTables) {
        for (const auto& row : table) {
            EXPECT_LE(row.count, MessageDefinition::kMaxKinds) << name << " " << row.identifier;
            EXPECT_EQ(row.unused, 0);
            // Runs over the full capacity, not just count: slots in use must hold a code the
            // element factory knows, 1 to 11, and the rest must be zero, so a kind written beyond
            // count is noticed.
            for (int k = 0; k < MessageDefinition::kMaxKinds; ++k) {
                if (k < row.count)
                    EXPECT_TRUE(row.kinds[k] >= 1 && row.kinds[k] <= 11) << name << " " << row.identifier;
                else
                    EXPECT_EQ(row.kinds[k], 0) << name << " " << row.identifier;
            }
        }
    }
}

// A repeated identifier hides its later row from lookups, so the known repeats are listed exactly
// and a new one fails here.
TEST(MessageDefinitionsTables, DuplicateIdentifiers) {
    using S = std::set<std::uint16_t>;
    EXPECT_EQ(duplicates(commandSuccessSchemas), (S{0x040B, 0x0F16}));
    EXPECT_EQ(duplicates(exceptionSchemas), S{});
    EXPECT_EQ(duplicates(eventSchemas), S{0x0A0F});
    EXPECT_EQ(duplicates(settingSuccessSchemas), (S{0x040B, 0x0F16, 0x0F18}));
    EXPECT_EQ(duplicates(fileTransferSchemas), S{});
    EXPECT_EQ(duplicates(settingDefinitions), (S{0x040B, 0x0F16, 0x0F18}));
    EXPECT_EQ(duplicates(eventDefinitions), S{});
    EXPECT_EQ(duplicates(commandDefinitions), (S{0x040B, 0x0F16}));
}

TEST(MessageDefinitionsTables, FirstRowOfADuplicateDecides) {
    using V = std::vector<int>;
    // This identifier has a uint8 row followed by a string row. With the two rows swapped, the
    // lookup would give a string layout for the same reply.
    EXPECT_EQ(kindsOf(0x0F16, settingSuccessSchemas), V{kU8});
    EXPECT_EQ(kindsOf(0x0F18, settingSuccessSchemas), V{kU8});
    EXPECT_EQ(kindsOf(0x040B, settingSuccessSchemas), V{kU8});
    // The empty row comes first, so the lookup reads such an event as an identifier alone,
    // although a row with a byte list follows.
    EXPECT_EQ(kindsOf(0x0A0F, eventSchemas), V{});
    EXPECT_EQ(kindsOf(0x0F16, commandSuccessSchemas), V{});
    EXPECT_EQ(kindsOf(0x040B, commandSuccessSchemas), V{});
    // The later rows are there, unused.
    auto later = [](std::uint16_t id, MessageTable t) {
        // Collects the rows by walking the table, because the lookup cannot reach anything past
        // the first one.
        std::vector<std::vector<int>> all;
        for (const auto& r : t)
            if (r.identifier == id) all.emplace_back(r.kinds, r.kinds + r.count);
        return all;
    };
    EXPECT_EQ(later(0x0F16, settingSuccessSchemas), (std::vector<V>{{kU8}, {kString}}));
    EXPECT_EQ(later(0x0F18, settingSuccessSchemas), (std::vector<V>{{kU8}, {kBool}}));
    EXPECT_EQ(later(0x0A0F, eventSchemas), (std::vector<V>{{}, {kBytes}}));
}

// Each request table must name the same identifiers as its schema table; only the commands have
// extra ones. Sets are compared, so this says nothing about order or repeats.
TEST(MessageDefinitionsTables, RequestTablesHoldTheSchemaIdentifiers) {
    EXPECT_EQ(idSet(settingDefinitions), idSet(settingSuccessSchemas));
    EXPECT_EQ(idSet(eventDefinitions), idSet(eventSchemas));
    auto commands = idSet(commandSuccessSchemas);
    for (std::uint16_t extra : {0x0E24, 0x0E26, 0x0814, 0x0A4C}) {
        // Checked before the insert, which would hide it: once one of these four gets a schema
        // row, this fails and the list of extras has to shrink.
        EXPECT_EQ(commands.count(extra), 0u);
        commands.insert(extra);
    }
    EXPECT_EQ(idSet(commandDefinitions), commands);
}

// What the settings catalogue reads of setting-success replies: the first row's kinds.
struct CatalogueLayoutCase {
    // Compared in order and in full, so a reply with an additional trailing element counts as
    // another layout.
    std::vector<int> kinds;
    std::vector<std::uint16_t> ids;
};

TEST(MessageDefinitionsTables, SettingSuccessLayoutsTheCatalogueReads) {
    // The first group expects an empty layout, meaning the row exists and holds only the
    // identifier. It would fail for an absent row, which kindsOf() reports as {-1}.
    const CatalogueLayoutCase cases[] = {
        {{}, {0x0F1A, 0x0F1C, 0x0F20, 0x0F22, 0x0F24, 0x0F26, 0x0F28, 0x0F2A, 0x0F2C}},
        {{kBool}, {0x0202, 0x0206, 0x020A, 0x020E, 0x0212, 0x0214, 0x021A, 0x0407, 0x0408, 0x040D, 0x040E, 0x0411,
                   0x0413, 0x0417, 0x0419, 0x041B, 0x041D, 0x041E, 0x041F, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425,
                   0x0428, 0x042A, 0x0808, 0x080B, 0x0818, 0x0A0A, 0x0A0E, 0x0A21, 0x0A26, 0x0A30, 0x0A34, 0x0E09,
                   0x0F01, 0x0F07, 0x0F0A, 0x0F0C, 0x0F0D, 0x0F1E, 0x0F3B, 0x0F3C, 0x0F54, 0x0F55}},
        {{kU8}, {0x021B, 0x0401, 0x0402, 0x0403, 0x0405, 0x0406, 0x0409, 0x040B, 0x040C, 0x040F, 0x0410, 0x0412,
                 0x0418, 0x041A, 0x041C, 0x0420, 0x0804, 0x080A, 0x0815, 0x0A51, 0x0F08, 0x0F0E, 0x0F10, 0x0F15,
                 0x0F16, 0x0F17, 0x0F18, 0x0F19, 0x0F1B, 0x0F1D, 0x0F1F, 0x0F21, 0x0F2E, 0x0F3A, 0x0F45}},
        {{kU16}, {0x0A02, 0x0A11, 0x0A13, 0x0A22, 0x0E1A, 0x0E24, 0x0F0F, 0x0F52, 0x0F53}},
        {{kU32}, {0x0F09}},
        {{kString}, {0x0A00, 0x0A18, 0x0A36}},
        // 0x0F06 is a byte list as well.
        {{kBytes}, {0x0A01, 0x0A03, 0x0A0F, 0x0A15, 0x0A17, 0x0A19, 0x0A1E, 0x0A38, 0x0F00, 0x0F02, 0x0F04, 0x0F06,
                    0x1202}},
        {{kU16s}, {0x0E1B, 0x0E20, 0x0F12, 0x0F14}},
        {{kI16, kU16}, {0x0F03}},
        {{kU16, kU16}, {0x0A04, 0x0A23}},
        {{kU8, kString}, {0x0E02}},
        {{kU8, kU16}, {0x0814}},
        {{kU8, kU8}, {0x040A}},
        {{kU16, kU16, kU32}, {0x0A07, 0x0A09, 0x0A0B}},
        {{kU8, kU16, kU16}, {0x0A1F, 0x0A27}},
        {{kU8, kU8, kU8}, {0x0800}},
        {{kBytes, kBytes, kU8}, {0x0C00}},
        {{kBytes, kBytes}, {0x0C04}},
        {{kU16, kU16, kU16, kU16}, {0x0A1D, 0x0E1C}},
        {{kU8, kU8, kU8, kU8}, {0x0E1E}},
        {{kU16, kU8, kU8, kString, kString}, {0x0E22}},
        {{kU8, kU8, kBool, kU16, kBool}, {0x0A1A}},
        {{kU8, kBool, kBool, kBool, kBool, kBool, kBool, kU8, kU8, kI16}, {0x0806}},
    };
    for (const auto& c : cases)
        for (std::uint16_t id : c.ids) EXPECT_EQ(kindsOf(id, settingSuccessSchemas), c.kinds) << std::hex << id;
    // These two lie between registered numbers such as 0x0413 and 0x0417, yet have neither a
    // setting nor a command row.
    for (std::uint16_t absent : {0x0415, 0x0416}) {
        EXPECT_EQ(findMessageDefinition(absent, settingSuccessSchemas), nullptr);
        EXPECT_FALSE(isSettingRegistered(absent));
        EXPECT_FALSE(isCommandRegistered(absent));
    }
}

// The ten-element layout belongs to 0x0800 as an event but to 0x0806 as a setting, and the
// three-element layout the other way round. An identifier alone therefore does not fix a layout;
// the lookup needs the table for the message type. Making the tables agree would misread both.
TEST(MessageDefinitionsTables, EventAndSettingRowsOf0800And0806AreCrossed) {
    const std::vector<int> ten{kU8, kBool, kBool, kBool, kBool, kBool, kBool, kU8, kU8, kI16};
    const std::vector<int> three{kU8, kU8, kU8};
    EXPECT_EQ(kindsOf(0x0800, eventSchemas), ten);
    EXPECT_EQ(kindsOf(0x0806, settingSuccessSchemas), ten);
    EXPECT_EQ(kindsOf(0x0806, eventSchemas), three);
    EXPECT_EQ(kindsOf(0x0800, settingSuccessSchemas), three);
}

TEST(MessageDefinitionsTables, CommandSuccessLayouts) {
    using V = std::vector<int>;
    EXPECT_EQ(kindsOf(0x0F1A, commandSuccessSchemas), (V{kU8, kU8}));
    EXPECT_EQ(kindsOf(0x0001, commandSuccessSchemas), V{});
    EXPECT_EQ(kindsOf(0x0301, commandSuccessSchemas), V{kBytes});
    // A registered command need not have a success schema: the lookup finds no row here, while the
    // request table below does hold the identifier.
    EXPECT_EQ(kindsOf(0x0E24, commandSuccessSchemas), V{-1});
    EXPECT_TRUE(isCommandRegistered(0x0E24));
}

TEST(MessageDefinitionsTables, RegisteredQueriesAndSchemaLookup) {
    EXPECT_TRUE(isSettingRegistered(0x0F16));
    EXPECT_TRUE(isEventRegistered(0x0E22));
    EXPECT_FALSE(isEventRegistered(0x1234));
    EXPECT_FALSE(isSettingRegistered(0x0001));
    // An unknown identifier gives an empty list, the same as a row without elements. Use
    // findMessageDefinition where the difference matters.
    EXPECT_TRUE(findPayloadSchema(0x1234, eventSchemas).empty());
    auto elems = findPayloadSchema(0x0A1A, settingSuccessSchemas);
    // The layout is uint8, uint8, bool, uint16, bool. The size is asserted because the next lines
    // index into the list.
    ASSERT_EQ(elems.size(), 5u);
    EXPECT_EQ(render(elems[2]), "bool:0");
    EXPECT_EQ(render(elems[3]), "u16:0000");
    // Fresh elements on every call.
    EXPECT_NE(findPayloadSchema(0x0A1A, settingSuccessSchemas)[0], elems[0]);
}

// Every first row of every schema table decides how a reply built with its
// layout reads back: same kinds, same values, nothing left over.
struct SchemaUse {
    // Becomes the test name, which lets the exception table appear twice, once for each message
    // type that uses it.
    const char* name;
    MessageTable table;
    // Kind and type together decide which table the codec consults on reading, so they have to fit
    // the table named beside them.
    int kind;
    int type;
};

void PrintTo(const SchemaUse& s, std::ostream* os) { *os << s.name; }
class MessageDefinitionsEverySchemaRow : public ::testing::TestWithParam<SchemaUse> {};

// Builds a packet from each row, writes it and reads it back. The reader gets only bytes, so it
// has to find the same layout through the identifier; a wrong table or row shows up as a different
// rendering or as bytes left over.
TEST_P(MessageDefinitionsEverySchemaRow, RoundTripsThroughThePacketCodec) {
    const auto& use = GetParam();
    std::set<std::uint16_t> seen;
    for (const auto& row : use.table) {
        // A repeated identifier would be written with its second layout but read with the first,
        // so only first rows can make the trip.
        if (!seen.insert(row.identifier).second) continue;  // later rows never apply
        // Exempt in these two types alone; its rows in the other tables still go through the
        // codec.
        if (row.identifier == kZTHeadsetCallStatus && (use.type == ZT_MSG_SETTING_SUCCESS || use.type == ZT_MSG_EVENT))
            continue;  // read as a list of its own
        ZTPacket p(std::make_shared<ZTType1Address>(hex("21 30 00 00")));
        p.setKind(use.kind);
        p.setType(use.type);
        // The identifier has to be the first element, since the row that describes everything
        // after it is chosen by it.
        p.addElement(ZTElement<std::uint16_t>::create(row.identifier));
        for (int k = 0; k < row.count; ++k) p.addElement(sampleElement(row.kinds[k]));
        std::vector<std::uint8_t> wire;
        ASSERT_TRUE(serializePacket(p, wire));
        ZTByteQueue q(wire.begin(), wire.end());
        ZTPacket back;
        ASSERT_EQ(back.deserialize(q), 0);
        // Leftover bytes mean that the reader used a shorter layout than the writer, which
        // matching leading values alone would not show.
        EXPECT_TRUE(q.empty()) << std::hex << row.identifier;
        EXPECT_EQ(render(back), render(p)) << std::hex << row.identifier;
    }
}

// The exception table is used under types 4 and 7, and the file transfer table is the only one
// read under kind 3.
INSTANTIATE_TEST_SUITE_P(MessageDefinitionsTables, MessageDefinitionsEverySchemaRow,
                         ::testing::Values(SchemaUse{"setting_success", settingSuccessSchemas, 1, 3},
                                           SchemaUse{"setting_exception", exceptionSchemas, 1, 4},
                                           SchemaUse{"command_success", commandSuccessSchemas, 1, 6},
                                           SchemaUse{"command_exception", exceptionSchemas, 1, 7},
                                           SchemaUse{"event", eventSchemas, 1, 10},
                                           SchemaUse{"file_transfer", fileTransferSchemas, 3, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Every row, as the tables are published ----

namespace {

// One element list of a schema table and the identifiers that have it, in table order.
struct Group {
    // Type names as parseLayout() knows them, joined by a comma and one space, or the words
    // "identifier only" for a row without elements.
    const char* layout;
    // Keeps table order within this layout. An identifier that occurs twice in the table occurs
    // twice in the text as well, in one group or in two.
    const char* ids;
};

// commandSuccessSchemas
const Group k_commandSuccessSchemas[] = {
    {"identifier only",
     "0x0001, 0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057, 0x0060, 0x0061, 0x0100, "
     "0x0101, 0x0102, 0x0103, 0x0104, 0x0105, 0x1000, 0x1002, 0x1004, 0x1007, 0x100A, 0x100C, 0x1018, "
     "0x0204, 0x0208, 0x020C, 0x0210, 0x0216, 0x0400, 0x0401, 0x0403, 0x0404, 0x0405, 0x0407, 0x0408, "
     "0x0800, 0x0804, 0x0808, 0x0A08, 0x0A0C, 0x0A12, 0x0A16, 0x0A1E, 0x0A24, 0x0A20, 0x0A2E, 0x0A32, "
     "0x0A3A, 0x0E04, 0x0E06, 0x0E08, 0x0E0C, 0x0E0E, 0x0E1A, 0x0E1C, 0x0F02, 0x0F15, 0x0F3C, 0x0F17, "
     "0x0F16, 0x0F3B, 0x0F04, 0x0F18, 0x0F1B, 0x0F19, 0x0F06, 0x0F1D, 0x0F21, 0x0F1F, 0x0F08, 0x0F2E, "
     "0x0F0A, 0x0F0C, 0x0F3A, 0x0F0E, 0x0F10, 0x0F30, 0x0F32, 0x0F34, 0x0F42, 0x0F44, 0x0F12, 0x0F16, "
     "0x1100, 0x1102, 0x1104, 0xFF00, 0xFF0A, 0x0E0A, 0x0A07, 0x0A09, 0x0A0B, 0x0A0F, 0x0F01, 0x0F03, "
     "0x0F07, 0x0F09, 0x0F0D, 0x0F0F, 0x0A01, 0x0A03, 0x0E09, 0x0218, 0x021B, 0x040A, 0x040B, 0x040C, "
     "0x0409, 0x0F13, 0x0A13, 0x0A15, 0x0A17, 0x0A19, 0x0410, 0x0F50, 0x0F51, 0x0F52, 0x0F53, 0x0F54, "
     "0x0F55, 0x040D, 0x040E, 0x040F, 0x0E03, 0x0E05, 0x0411, 0x0A1D, 0x0A21, 0x0A23, 0x0418, 0x0417, "
     "0x0419, 0x041B, 0x0412, 0x041A, 0x041C, 0x040B, 0x0423, 0x0420, 0x041D, 0x080A, 0x080B, 0x041E, "
     "0x0421, 0x041F, 0x0F45, 0x0422, 0x1241, 0x0A51, 0x0424, 0x0425, 0x0413, 0x042A, 0x0428"},
    {"bool",
     "0x100E, 0x0F1C, 0x0F1E, 0x0F20, 0x0F22, 0x0F24, 0x0F26, 0x0F2C"},
    {"bytes",
     "0x1010, 0x0301, 0x0803"},
    {"uint8",
     "0x0F28, 0x0F2A"},
    {"uint8, uint8",
     "0x0F1A"},
};
// exceptionSchemas
const Group k_exceptionSchemas[] = {
    {"identifier only",
     "0x0100, 0x0A1E, 0x0A20, 0x0F12, 0x0010, 0x0012, 0x001A, 0x001C, 0x0A38"},
    {"bytes",
     "0xFF91, 0xFF92"},
    {"uint16",
     "0x0014, 0x0018"},
    {"int64",
     "0x0808"},
    {"int64, int64",
     "0x0806"},
    {"uint16s",
     "0xFF90"},
    {"uint8",
     "0x0016"},
};
// eventSchemas
const Group k_eventSchemas[] = {
    {"bool",
     "0x0050, 0x1000, 0x1007, 0x100A, 0x100F, 0x0200, 0x0204, 0x0208, 0x020C, 0x0210, 0x0216, 0x0407, "
     "0x0408, 0x0A08, 0x0A0C, 0x0A24, 0x0A2E, 0x0A32, 0x0F0A, 0x0F0C, 0x0F34, 0x0F3C, 0x0F3B, 0x0E09, "
     "0x0218, 0x0F54, 0x0F55, 0x0E03, 0x0E05, 0x0411"},
    {"uint8",
     "0x0051, 0x0400, 0x0401, 0x0403, 0x0404, 0x0405, 0x0802, 0x0804, 0x0815, 0x0816, 0x0A28, 0x0C00, "
     "0x0C02, 0x0F08, 0x0F2E, 0x0F0E, 0x0F10, 0x0F3A, 0x021B, 0x040B, 0x040C, 0x0409, 0x0410"},
    {"bytes",
     "0x0057, 0x100D, 0x0301, 0x0803, 0x0A1E, 0x0A0F"},
    {"int16",
     "0x0052, 0x1008, 0x100B, 0x0E1A"},
    {"uint16",
     "0x0A20, 0x1100, 0x0F52, 0x0F53"},
    {"uint8, uint8",
     "0x0F02, 0x0F04, 0x0F06, 0x040A"},
    {"string",
     "0x0055, 0x0A12, 0x0A16"},
    {"identifier only",
     "0x0A3A, 0x0A0F"},
    {"uint16, bytes",
     "0x1102, 0xFF1A"},
    {"uint16, uint16, uint32",
     "0x0A07, 0x0A09"},
    {"uint16s",
     "0x0056, 0x0F12"},
    {"uint8, uint16, int16, uint16, bytes",
     "0x0F50, 0x0F51"},
    {"bool, bool",
     "0x0060"},
    {"bool, uint8",
     "0x0808"},
    {"int16, int16, int16, int16, int16",
     "0x0F30"},
    {"int16, uint16, uint16, uint32, int16, int16",
     "0x0F05"},
    {"int16, uint16s",
     "0x0F32"},
    {"int32",
     "0x0053"},
    {"int64",
     "0x0054"},
    {"int64, bytes",
     "0x0004"},
    {"string, string",
     "0x0061"},
    {"uint16, uint16, uint16",
     "0xFF0A"},
    {"uint16, uint16, uint16, uint16, int16, int16, int16, int16, int16, int16, int16, int16, int16, int16, int16, int16, int16, int16, int16",
     "0x0F11"},
    {"uint16, uint16, uint8, bytes",
     "0x1104"},
    {"uint16, uint8, uint8, string, string",
     "0x0E22"},
    {"uint32, uint32, int16, int16, int16",
     "0x0F0B"},
    {"uint8, bool, bool, bool, bool, bool, bool, uint8, uint8, int16",
     "0x0800"},
    {"uint8, string",
     "0x0E00"},
    {"uint8, uint8, bool, uint16, bool",
     "0x0A1C"},
    {"uint8, uint8, uint8",
     "0x0806"},
    {"uint8, uint8, uint8, uint8",
     "0x0E1E"},
};
// settingSuccessSchemas
const Group k_settingSuccessSchemas[] = {
    {"bool",
     "0x0050, 0x0202, 0x0206, 0x020A, 0x020E, 0x0212, 0x0214, 0x0408, 0x0407, 0x0808, 0x0A0A, 0x0A0E, "
     "0x0A30, 0x0A26, 0x0A34, 0x0F3C, 0x0F3B, 0x0F1E, 0x0F0A, 0x0F0C, 0x0F18, 0x0F01, 0x0F07, 0x0F0D, "
     "0x0E09, 0x021A, 0x0818, 0x0F54, 0x0F55, 0x040D, 0x040E, 0x0E03, 0x0E05, 0x0411, 0x0A21, 0x0417, "
     "0x0419, 0x041B, 0x0423, 0x041D, 0x080B, 0x041E, 0x0421, 0x041F, 0x0422, 0x0424, 0x0425, 0x0413, "
     "0x042A, 0x0428"},
    {"uint8",
     "0x0051, 0x0401, 0x0403, 0x0402, 0x0405, 0x0406, 0x0804, 0x0815, 0x0F15, 0x0F17, 0x0F16, 0x0F18, "
     "0x0F1B, 0x0F19, 0x0F1F, 0x0F21, 0x0F1D, 0x0F08, 0x0F2E, 0x0F3A, 0x0F0E, 0x0F10, 0x021B, 0x040B, "
     "0x040C, 0x0409, 0x0410, 0x040F, 0x0418, 0x0412, 0x041A, 0x041C, 0x040B, 0x0420, 0x080A, 0x0F45, "
     "0x0A51"},
    {"bytes",
     "0x0057, 0x1009, 0x0A1E, 0x0A38, 0x0F00, 0x0F02, 0x0F04, 0x0F06, 0x0A0F, 0x0A01, 0x0A03, 0x0A15, "
     "0x0A17, 0x0A19, 0x1202"},
    {"identifier only",
     "0x0100, 0x0F1A, 0x0F1C, 0x0F20, 0x0F22, 0x0F24, 0x0F26, 0x0F28, 0x0F2A, 0x0F2C, 0x0F50, 0x0F51"},
    {"uint16s",
     "0x0056, 0x1001, 0x1003, 0x1005, 0x0E1B, 0x0F40, 0x0F42, 0x0F12, 0x1106, 0x0E20, 0x0F14"},
    {"uint16",
     "0x0A02, 0x0A22, 0x0E1A, 0x0A11, 0x1100, 0x0F0F, 0x0E24, 0x0A13, 0x0F52, 0x0F53"},
    {"string",
     "0x0055, 0x0A00, 0x0A18, 0x0A10, 0x0A14, 0x0A36, 0x0F16"},
    {"uint16, bytes",
     "0x1006, 0x1102, 0xFF10"},
    {"uint16, uint16, uint32",
     "0x0A07, 0x0A09, 0x0A0B"},
    {"uint16, uint16",
     "0x0A04, 0x0A23"},
    {"uint16, uint16, uint16, uint16",
     "0x0E1C, 0x0A1D"},
    {"uint8, uint16, uint16",
     "0x0A1F, 0x0A27"},
    {"bool, bool",
     "0x0060"},
    {"bytes, bytes",
     "0x0C04"},
    {"bytes, bytes, uint8",
     "0x0C00"},
    {"int16",
     "0x0052"},
    {"int16, uint16",
     "0x0F03"},
    {"int32",
     "0x0053"},
    {"int64",
     "0x0054"},
    {"string, string",
     "0x0061"},
    {"uint16, uint16, uint16",
     "0xFF0A"},
    {"uint16, uint16, uint8, bytes",
     "0x1104"},
    {"uint16, uint8, uint8, string, string",
     "0x0E22"},
    {"uint32",
     "0x0F09"},
    {"uint8, bool, bool, bool, bool, bool, bool, uint8, uint8, int16",
     "0x0806"},
    {"uint8, string",
     "0x0E02"},
    {"uint8, uint16",
     "0x0814"},
    {"uint8, uint8",
     "0x040A"},
    {"uint8, uint8, bool, uint16, bool",
     "0x0A1A"},
    {"uint8, uint8, uint8",
     "0x0800"},
    {"uint8, uint8, uint8, uint8",
     "0x0E1E"},
};
// fileTransferSchemas
const Group k_fileTransferSchemas[] = {
    {"uint32",
     "0x8000, 0x8001, 0x8002, 0x8003, 0x8004, 0x800A, 0x800B, 0x800C"},
    {"uint16",
     "0x4000, 0x4001, 0x4002, 0x4003, 0x4004"},
    {"uint32, uint32",
     "0x8005, 0x8006, 0x8007"},
    {"uint32, uint32, uint16",
     "0x4006, 0x4009"},
    {"uint32, uint16",
     "0x4005"},
};
// Request tables are compared as plain lists, so the text follows the table's own order and keeps
// repeats: 0x0F16, 0x0F18 and 0x040B each stand here twice.
const char* const k_settingDefinitions =
    "0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057, 0x0060, 0x0061, 0x0100, 0x1001, "
    "0x1003, 0x1005, 0x1006, 0x1009, 0x0202, 0x0206, 0x020A, 0x020E, 0x0212, 0x0214, 0x0401, 0x0403, "
    "0x0405, 0x0402, 0x0406, 0x0408, 0x0407, 0x0800, 0x0804, 0x0806, 0x0808, 0x0815, 0x0A00, 0x0A18, "
    "0x0A02, 0x0A04, 0x0A0A, 0x0A0E, 0x0A10, 0x0A14, 0x0A1A, 0x0A1E, 0x0A22, 0x0A30, 0x0A26, 0x0A34, "
    "0x0A36, 0x0A38, 0x0E02, 0x0E1A, 0x0E1B, 0x0E1C, 0x0E1E, 0x0E22, 0x0F00, 0x0F02, 0x0F15, 0x0F3C, "
    "0x0F17, 0x0F16, 0x0F3B, 0x0F04, 0x0F18, 0x0F1B, 0x0F19, 0x0F06, 0x0F1D, 0x0F21, 0x0F1F, 0x0F08, "
    "0x0F1A, 0x0F1C, 0x0F1E, 0x0F20, 0x0F22, 0x0F24, 0x0F26, 0x0F28, 0x0F2A, 0x0F2C, 0x0F2E, 0x0F0A, "
    "0x0F0C, 0x0F3A, 0x0F0E, 0x0F10, 0x0F40, 0x0F42, 0x0F12, 0x0F16, 0x0F18, 0x1100, 0x1102, 0x1104, "
    "0x1106, 0xFF0A, 0xFF10, 0x0C00, 0x0E20, 0x0A07, 0x0A09, 0x0A0B, 0x0A0F, 0x0F01, 0x0F03, 0x0F07, "
    "0x0F09, 0x0F0D, 0x0F0F, 0x0F14, 0x0A01, 0x0A03, 0x0E09, 0x021A, 0x021B, 0x040A, 0x040B, 0x040C, "
    "0x0409, 0x0A11, 0x0C04, 0x0E24, 0x0814, 0x0818, 0x0A1F, 0x0A13, 0x0A15, 0x0A17, 0x0A19, 0x0410, "
    "0x0F50, 0x0F51, 0x0F52, 0x0F53, 0x0F54, 0x0F55, 0x040D, 0x040E, 0x040F, 0x0E03, 0x0E05, 0x0411, "
    "0x0A1D, 0x0A21, 0x0A23, 0x1202, 0x0A27, 0x0418, 0x0417, 0x0419, 0x041B, 0x0412, 0x041A, 0x041C, "
    "0x040B, 0x0423, 0x0420, 0x041D, 0x080A, 0x080B, 0x041E, 0x0421, 0x041F, 0x0F45, 0x0422, 0x0A51, "
    "0x0424, 0x0425, 0x0413, 0x042A, 0x0428";
// No identifier repeats here: 0x0A0F stands once, although its schema table has two rows for it.
const char* const k_eventDefinitions =
    "0x0004, 0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057, 0x0060, 0x0061, 0x1000, "
    "0x1007, 0x1008, 0x100A, 0x100B, 0x100D, 0x100F, 0x0200, 0x0204, 0x0208, 0x020C, 0x0210, 0x0216, "
    "0x0400, 0x0401, 0x0403, 0x0404, 0x0405, 0x0407, 0x0408, 0x0800, 0x0301, 0x0802, 0x0803, 0x0804, "
    "0x0806, 0x0808, 0x0815, 0x0816, 0x0A08, 0x0A0C, 0x0A12, 0x0A16, 0x0A1C, 0x0A1E, 0x0A24, 0x0A20, "
    "0x0A2E, 0x0A28, 0x0A32, 0x0A3A, 0x0C00, 0x0C02, 0x0E00, 0x0E1A, 0x0E1E, 0x0E22, 0x0F02, 0x0F04, "
    "0x0F06, 0x0F08, 0x0F2E, 0x0F0A, 0x0F0C, 0x0F0E, 0x0F10, 0x0F30, 0x0F32, 0x0F34, 0x0F12, 0x1100, "
    "0x1102, 0x1104, 0xFF0A, 0xFF1A, 0x0A0F, 0x0A07, 0x0A09, 0x0F05, 0x0F0B, 0x0F11, 0x0F3C, 0x0F3B, "
    "0x0E09, 0x0F3A, 0x0218, 0x021B, 0x040A, 0x040B, 0x040C, 0x0409, 0x0410, 0x0F50, 0x0F51, 0x0F52, "
    "0x0F53, 0x0F54, 0x0F55, 0x0E03, 0x0E05, 0x0411";
// Holds the four identifiers that have no success schema, 0x0E24, 0x0E26, 0x0814 and 0x0A4C, next
// to one another in the middle of the list.
const char* const k_commandDefinitions =
    "0x0001, 0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057, 0x0060, 0x0061, 0x0100, "
    "0x0101, 0x0102, 0x0103, 0x0104, 0x0105, 0x1000, 0x1002, 0x1004, 0x1007, 0x100A, 0x100C, 0x100E, "
    "0x1010, 0x1018, 0x0204, 0x0208, 0x020C, 0x0210, 0x0216, 0x0400, 0x0401, 0x0403, 0x0404, 0x0405, "
    "0x0407, 0x0408, 0x0800, 0x0301, 0x0803, 0x0804, 0x0808, 0x0A08, 0x0A0C, 0x0A12, 0x0A16, 0x0A1E, "
    "0x0A24, 0x0A20, 0x0A2E, 0x0A32, 0x0A3A, 0x0E04, 0x0E06, 0x0E08, 0x0E0C, 0x0E0E, 0x0E1A, 0x0E1C, "
    "0x0F02, 0x0F15, 0x0F3C, 0x0F17, 0x0F16, 0x0F3B, 0x0F04, 0x0F18, 0x0F1B, 0x0F19, 0x0F06, 0x0F1D, "
    "0x0F21, 0x0F1F, 0x0F08, 0x0F1A, 0x0F1C, 0x0F1E, 0x0F20, 0x0F22, 0x0F24, 0x0F26, 0x0F28, 0x0F2A, "
    "0x0F2C, 0x0F2E, 0x0F0A, 0x0F0C, 0x0F3A, 0x0F0E, 0x0F10, 0x0F30, 0x0F32, 0x0F34, 0x0F42, 0x0F44, "
    "0x0F12, 0x0F16, 0x1100, 0x1102, 0x1104, 0xFF00, 0xFF0A, 0x0E0A, 0x0A07, 0x0A09, 0x0A0B, 0x0A0F, "
    "0x0F01, 0x0F03, 0x0F07, 0x0F09, 0x0F0D, 0x0F0F, 0x0A01, 0x0A03, 0x0E09, 0x0218, 0x021B, 0x040A, "
    "0x040B, 0x040C, 0x0409, 0x0F13, 0x0E24, 0x0E26, 0x0814, 0x0A4C, 0x0A13, 0x0A15, 0x0A17, 0x0A19, "
    "0x0410, 0x0F50, 0x0F51, 0x0F52, 0x0F53, 0x0F54, 0x0F55, 0x040D, 0x040E, 0x040F, 0x0E03, 0x0E05, "
    "0x0411, 0x0A1D, 0x0A21, 0x0A23, 0x0418, 0x0417, 0x0419, 0x041B, 0x0412, 0x041A, 0x041C, 0x040B, "
    "0x0423, 0x0420, 0x041D, 0x080A, 0x080B, 0x041E, 0x0421, 0x041F, 0x0F45, 0x0422, 0x1241, 0x0A51, "
    "0x0424, 0x0425, 0x0413, 0x042A, 0x0428";

// Finds every 0x and reads the digits after it, so commas, spaces and the joints between string
// pieces do not matter. "0x0A07, 0x0A09" gives 0x0A07 and 0x0A09. Order and repeats are kept,
// which the comparisons rely on.
std::vector<std::uint16_t> parseIds(const std::string& text) {
    std::vector<std::uint16_t> ids;
    for (size_t at = text.find("0x"); at != std::string::npos; at = text.find("0x", at + 2))
        ids.push_back(static_cast<std::uint16_t>(std::stoul(text.substr(at + 2, 4), nullptr, 16)));
    return ids;
}

// Turns a layout text into kind codes. For "uint8, string" the first comma is at 5, so the name is
// uint8, code 2; the search goes on from 7, finds no comma, and string adds code 11, giving {2,
// 11}.
std::vector<int> parseLayout(const std::string& text) {
    // These numbers must agree with the element kind codes; they are written out here, so the text
    // side does not take them from the tables under test.
    static const std::map<std::string, int> kinds{
        {"bool", 1}, {"uint8", 2}, {"int16", 3},  {"uint16", 4},   {"int32", 5},  {"uint32", 6},
        {"int64", 7}, {"uint64", 8}, {"bytes", 9}, {"uint16s", 10}, {"string", 11}};
    std::vector<int> layout;
    // Gives the empty layout, the same key that built() makes from a row whose count is 0.
    if (text == "identifier only") return layout;
    size_t from = 0;
    // The bound includes the end of the text, so an empty text or a trailing comma still yields
    // one empty name, which is reported below instead of being passed over.
    while (from <= text.size()) {
        size_t comma = text.find(", ", from);
        const std::string name = text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        const auto kind = kinds.find(name);
        // EXPECT and not ASSERT, because ASSERT can only be used in functions that return void.
        EXPECT_NE(kind, kinds.end()) << name;
        // An unknown name still takes a place as -1, which keeps the layout's length and cannot
        // equal a real kind.
        layout.push_back(kind == kinds.end() ? -1 : kind->second);
        if (comma == std::string::npos) break;
        from = comma + 2;
    }
    return layout;
}

using Layouts = std::map<std::vector<int>, std::vector<std::uint16_t>>;

// Brings the text into the form that built() gives for the table, so that the two maps compare
// directly: layout as key, identifiers in order as value.
Layouts published(std::span<const Group> groups) {
    Layouts out;
    for (const auto& g : groups) {
        auto& ids = out[parseLayout(g.layout)];
        // The key is new when its list is empty. A layout given in two groups would have its first
        // identifiers overwritten by the assignment below, so it is reported.
        EXPECT_TRUE(ids.empty()) << "layout listed twice: " << g.layout;
        ids = parseIds(g.ids);
    }
    return out;
}

// Groups the rows by layout and keeps table order inside each group. The order between rows of
// different layouts is lost: swapping the uint8 and string rows of 0x0F16 changes nothing here,
// which is why FirstRowOfADuplicateDecides checks that separately.
Layouts built(MessageTable table) {
    Layouts out;
    for (const auto& row : table) out[std::vector<int>(row.kinds, row.kinds + row.count)].push_back(row.identifier);
    return out;
}

// Spells out both maps for a failure message, because gtest cuts its own printing of long
// containers short.
std::string describe(const Layouts& layouts) {
    std::ostringstream os;
    for (const auto& [layout, ids] : layouts) {
        os << "{";
        for (int k : layout) os << k << " ";
        os << "}:";
        for (auto id : ids) os << " " << std::hex << id;
        os << "\n";
    }
    return os.str();
}

struct PublishedSchemas {
    const char* name;
    MessageTable table;
    // Only refers to a group array. The arrays have static storage and so outlive the parameters,
    // which gtest keeps until the tests run.
    std::span<const Group> groups;
};
// Prints just the name; otherwise a failing case would be shown as raw bytes of the struct.
void PrintTo(const PublishedSchemas& p, std::ostream* os) { *os << p.name; }

class MessageDefinitionsPublishedSchemaTable : public ::testing::TestWithParam<PublishedSchemas> {};

// Each element list with its identifiers in table order: a row with a kind
// changed, dropped or added, a row missing or moved to another list fails.
TEST_P(MessageDefinitionsPublishedSchemaTable, EveryRowHasItsPublishedLayout) {
    const auto& p = GetParam();
    const Layouts expected = published(p.groups);
    size_t rows = 0;
    for (const auto& [layout, ids] : expected) rows += ids.size();
    // Adds up to the table's own row count, repeats included, and gives a short message when a row
    // was added or removed, ahead of the long listing below.
    EXPECT_EQ(rows, p.table.size());
    const Layouts actual = built(p.table);
    EXPECT_EQ(actual, expected) << "built:\n" << describe(actual) << "published:\n" << describe(expected);
}

// Covers the five tables that have layouts to compare; the three request tables are compared by
// identifier order in a test further down.
INSTANTIATE_TEST_SUITE_P(
    MessageDefinitionsTables, MessageDefinitionsPublishedSchemaTable,
    ::testing::Values(PublishedSchemas{"commandSuccessSchemas", commandSuccessSchemas, k_commandSuccessSchemas},
                      PublishedSchemas{"exceptionSchemas", exceptionSchemas, k_exceptionSchemas},
                      PublishedSchemas{"eventSchemas", eventSchemas, k_eventSchemas},
                      PublishedSchemas{"settingSuccessSchemas", settingSuccessSchemas, k_settingSuccessSchemas},
                      PublishedSchemas{"fileTransferSchemas", fileTransferSchemas, k_fileTransferSchemas}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike idSet(), keeps table order and repeats, so that a moved or doubled row makes a
// difference.
std::vector<std::uint16_t> identifiers(MessageTable table) {
    std::vector<std::uint16_t> ids;
    for (const auto& row : table) ids.push_back(row.identifier);
    return ids;
}

TEST(MessageDefinitionsTables, RequestTablesHoldThePublishedIdentifiersInOrder) {
    // Vectors are compared position by position: two neighbouring rows exchanged fail here, though
    // the set comparison in RequestTablesHoldTheSchemaIdentifiers would accept them.
    EXPECT_EQ(identifiers(settingDefinitions), parseIds(k_settingDefinitions));
    EXPECT_EQ(identifiers(eventDefinitions), parseIds(k_eventDefinitions));
    EXPECT_EQ(identifiers(commandDefinitions), parseIds(k_commandDefinitions));
}

// What a received payload turns into: the schema lookup of each published
// identifier gives fresh elements of its kinds (identifiers listed twice are
// the first-row cases above).
TEST(MessageDefinitionsTables, SchemaLookupGivesThePublishedKinds) {
    for (const auto& [name, table, groups] :
         {PublishedSchemas{"eventSchemas", eventSchemas, k_eventSchemas},
          PublishedSchemas{"settingSuccessSchemas", settingSuccessSchemas, k_settingSuccessSchemas},
          PublishedSchemas{"commandSuccessSchemas", commandSuccessSchemas, k_commandSuccessSchemas}}) {
        // Gathers every layout published for an identifier, so that repeats can be recognized by
        // the length of its list.
        std::map<std::uint16_t, std::vector<std::vector<int>>> layoutsOf;
        for (const auto& g : groups)
            for (auto id : parseIds(g.ids)) layoutsOf[id].push_back(parseLayout(g.layout));
        for (const auto& [id, layouts] : layoutsOf) {
            // With two entries the groups do not say which row comes first. Setting 0x0F16 has
            // both uint8 and string and is skipped, as is 0x040B, listed twice under the same
            // layout.
            if (layouts.size() != 1) continue;
            std::vector<std::string> got, want;
            for (const auto& e : findPayloadSchema(id, table)) got.push_back(render(e));
            // The expected side makes one new element per kind, so the texts agree only if the
            // lookup also returns elements at their initial values. For setting 0x0A1A that is
            // five texts, from the kinds 2, 2, 1, 4 and 1.
            for (int kind : layouts[0]) want.push_back(render(makeElement(kind)));
            EXPECT_EQ(got, want) << name << " " << std::hex << id;
        }
    }
}

}  // namespace

}  // namespace zt_message_definitions_test
