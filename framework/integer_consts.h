#pragma once
// Identifiers for integer property values (colour names and the like): an integer type registers its
// mapping under its type name, and the component stream writes a value that has an identifier as that
// identifier (tag 7) and reads the identifier back.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zf {

using TIdentToInt = std::function<bool(const std::string& ident, int64_t& value)>;
using TIntToIdent = std::function<bool(int64_t value, std::string& ident)>;

struct TIdentMapEntry {
    int64_t Value;
    std::string Name;
};

// Look-ups in a table: identifiers compare ignoring case; the first entry of a value wins.
bool IdentToInt(const std::string& ident, int64_t& value, const std::vector<TIdentMapEntry>& map);
bool IntToIdent(int64_t value, std::string& ident, const std::vector<TIdentMapEntry>& map);

// Registers the mapping of the integer type named typeName (a property's TypeName, compared ignoring case).
// A later registration of the same name takes precedence.
void RegisterIntegerConsts(const std::string& typeName, TIdentToInt identToInt, TIntToIdent intToIdent);
void UnregisterIntegerConsts(const std::string& typeName);
// Empty functions when the type has no mapping.
TIntToIdent FindIntToIdent(std::string_view typeName);
TIdentToInt FindIdentToInt(std::string_view typeName);
// Tries every registered mapping, the latest first.
bool GlobalIdentToInt(const std::string& ident, int64_t& value);

} // namespace zf
