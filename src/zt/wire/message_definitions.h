// Built-in tables of ZT identifiers: the element layouts of received payloads
// and the identifiers of the settings, commands and events the plug-in knows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "zt/wire/element.h"

// One table row, 84 bytes, little-endian on every target the plug-in runs on.
struct MessageDefinition {
    static constexpr int kMaxKinds = 20;
    std::uint16_t identifier;
    std::uint8_t count;   // element kinds in use, 0 to 20
    std::uint8_t unused;  // always 0
    std::int32_t kinds[kMaxKinds];  // ZTElementKind codes after the identifier; 0 past the count
};
static_assert(sizeof(MessageDefinition) == 84);
static_assert(offsetof(MessageDefinition, count) == 2);
static_assert(offsetof(MessageDefinition, kinds) == 4);

using MessageTable = std::span<const MessageDefinition>;

// Reply schemas.
extern const std::array<MessageDefinition, 169> commandSuccessSchemas;  // message type 6
extern const std::array<MessageDefinition, 17> exceptionSchemas;        // types 4 and 7
extern const std::array<MessageDefinition, 103> eventSchemas;           // type 10
extern const std::array<MessageDefinition, 173> settingSuccessSchemas;  // type 3
extern const std::array<MessageDefinition, 19> fileTransferSchemas;     // kind 3
// Request tables: only their identifiers are consulted.
extern const std::array<MessageDefinition, 173> settingDefinitions;
extern const std::array<MessageDefinition, 102> eventDefinitions;
extern const std::array<MessageDefinition, 173> commandDefinitions;

// The first row with the identifier, or null.
const MessageDefinition* findMessageDefinition(std::uint16_t identifier, MessageTable table);
// New default elements of the first matching row's kinds, in order; empty when the table lacks the identifier.
std::vector<ZTElementPtr> findPayloadSchema(std::uint16_t identifier, MessageTable table);

bool isSettingRegistered(std::uint16_t identifier);
bool isCommandRegistered(std::uint16_t identifier);
bool isEventRegistered(std::uint16_t identifier);
