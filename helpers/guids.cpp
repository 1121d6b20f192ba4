#include "helpers/guids.h"

#include <cstdio>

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
    const char* format = compact ? "%.8x%.4x%.4x%.2x%.2x%.2x%.2x%.2x%.2x%.2x%.2x"
                                 : "{%.8x-%.4x-%.4x-%.2x%.2x-%.2x%.2x%.2x%.2x%.2x%.2x}";
    char text[40];
    std::snprintf(text, sizeof text, format, static_cast<unsigned>(g.D1), static_cast<unsigned>(g.D2),
                  static_cast<unsigned>(g.D3), g.D4[0], g.D4[1], g.D4[2], g.D4[3], g.D4[4], g.D4[5], g.D4[6],
                  g.D4[7]);
    return text;
}

std::string NewGUID(bool compact) {
    return CreateGUIDString(compact);
}

} // namespace zf
