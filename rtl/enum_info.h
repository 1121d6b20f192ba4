#pragma once
// Name tables of enumerations, for streaming, the property engine and scripts.
//
//   enum TAlignment { taLeftJustify, taRightJustify, taCenter };
//   ZF_ENUM_NAMES(TAlignment, "taLeftJustify", "taRightJustify", "taCenter")
//
// The macro must stand in the enumeration's namespace (zf), so that EnumInfo<E>() finds it.

#include <string>
#include <string_view>
#include <vector>

namespace zf {

struct TEnumTypeInfo {
    std::string TypeName;
    std::vector<std::string> Names; // Names[i] is the name of value MinValue + i
    int MinValue = 0;

    int MaxValue() const { return MinValue + static_cast<int>(Names.size()) - 1; }
};

// The name of a value; a value outside the range gives an empty text.
std::string GetEnumName(const TEnumTypeInfo& info, int value);
// The value of a name, compared ignoring case; -1 when no value has that name.
int GetEnumValue(const TEnumTypeInfo& info, std::string_view name);

// Boolean's table: "False", "True".
const TEnumTypeInfo& BooleanTypeInfo();

template <class E>
const TEnumTypeInfo& EnumInfo() {
    return EnumTypeInfo(E{});
}
template <class E>
std::string GetEnumName(E value) {
    return GetEnumName(EnumInfo<E>(), static_cast<int>(value));
}

#define ZF_ENUM_NAMES(E, ...)                                                   \
    inline const ::zf::TEnumTypeInfo& EnumTypeInfo(E) {                        \
        static const ::zf::TEnumTypeInfo info{#E, {__VA_ARGS__}, 0};           \
        return info;                                                            \
    }

} // namespace zf
