/*
 * Finds enumeration names by value and values by name in a TEnumTypeInfo table, and holds the
 * table for Boolean.
 */
#include "rtl/enum_info.h"

#include <strings.h>

namespace zf {

std::string GetEnumName(const TEnumTypeInfo& info, int value) {
    if (value < info.MinValue || value > info.MaxValue()) return {};
    return info.Names[static_cast<size_t>(value - info.MinValue)];
}

int GetEnumValue(const TEnumTypeInfo& info, std::string_view name) {
    // Identifiers are ASCII, so a byte-wise case-insensitive compare is exact.
    for (size_t i = 0; i < info.Names.size(); ++i) {
        const std::string& n = info.Names[i];
        // The sizes must match first: strncasecmp stops after n.size() characters and would
        // otherwise accept a longer name that merely begins with n.
        if (n.size() == name.size() && strncasecmp(n.data(), name.data(), n.size()) == 0)
            return info.MinValue + static_cast<int>(i);
    }
    return -1;
}

const TEnumTypeInfo& BooleanTypeInfo() {
    static const TEnumTypeInfo info{"Boolean", {"False", "True"}, 0};
    return info;
}

} // namespace zf
