#include "helpers/guids.h"

#include <cstdint>

#include "rtl/exceptions.h"
#include "rtl/guid.h"

namespace zf {

std::string CreateGUIDString(bool compact) {
    TGUID g;
    try {
        g = CreateGUID();
    } catch (const Exception&) {
        return {}; // no random source: callers get an empty text, never an exception
    }
    // Lower-case hexadecimal, written by hand: items are added by the thousand, each with a GUID or two.
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(38);
    auto put = [&](uint64_t value, int count) {
        for (int shift = (count - 1) * 4; shift >= 0; shift -= 4) text += digits[(value >> shift) & 0xF];
    };
    if (!compact) text += '{';
    put(g.D1, 8);
    if (!compact) text += '-';
    put(g.D2, 4);
    if (!compact) text += '-';
    put(g.D3, 4);
    if (!compact) text += '-';
    for (int i = 0; i < 8; ++i) {
        if (i == 2 && !compact) text += '-';
        put(g.D4[i], 2);
    }
    if (!compact) text += '}';
    return text;
}

std::string NewGUID(bool compact) {
    return CreateGUIDString(compact);
}

} // namespace zf
