#include "rtl/guid.h"

#include <cstdio>
#include <cerrno>
#include <sys/random.h>

#include "rtl/exceptions.h"

namespace zf {

TGUID CreateGUID() {
    // One read of the kernel's random source per GUID: identities are made by the hundred thousand when
    // a model loads.
    std::array<uint8_t, 16> bytes;
    size_t got = 0;
    while (got < bytes.size()) {
        ssize_t n = getrandom(bytes.data() + got, bytes.size() - got, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw EOSError("The system's random source failed");
        }
        got += static_cast<size_t>(n);
    }
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    TGUID g;
    g.D1 = (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3];
    g.D2 = static_cast<uint16_t>((bytes[4] << 8) | bytes[5]);
    g.D3 = static_cast<uint16_t>((bytes[6] << 8) | bytes[7]);
    for (size_t i = 0; i < 8; ++i) g.D4[i] = bytes[8 + i];
    return g;
}

std::string GUIDToString(const TGUID& g) {
    char text[40];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.D1, g.D2, g.D3,
                  g.D4[0], g.D4[1], g.D4[2], g.D4[3], g.D4[4], g.D4[5], g.D4[6], g.D4[7]);
    return text;
}

bool TryStringToGUID(std::string_view text, TGUID& guid) {
    // {8-4-4-4-12}
    if (text.size() != 38 || text.front() != '{' || text.back() != '}') return false;
    auto hex = [&](size_t pos, size_t count, uint64_t& out) {
        out = 0;
        for (size_t i = pos; i < pos + count; ++i) {
            char ch = text[i];
            int v = ch >= '0' && ch <= '9' ? ch - '0'
                    : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                    : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                             : -1;
            if (v < 0) return false;
            out = out * 16 + static_cast<uint64_t>(v);
        }
        return true;
    };
    if (text[9] != '-' || text[14] != '-' || text[19] != '-' || text[24] != '-') return false;
    uint64_t d1, d2, d3, d4a, d4b;
    if (!hex(1, 8, d1) || !hex(10, 4, d2) || !hex(15, 4, d3) || !hex(20, 4, d4a) || !hex(25, 12, d4b)) return false;
    guid.D1 = static_cast<uint32_t>(d1);
    guid.D2 = static_cast<uint16_t>(d2);
    guid.D3 = static_cast<uint16_t>(d3);
    guid.D4[0] = static_cast<uint8_t>(d4a >> 8);
    guid.D4[1] = static_cast<uint8_t>(d4a);
    for (int i = 0; i < 6; ++i) guid.D4[2 + i] = static_cast<uint8_t>(d4b >> (8 * (5 - i)));
    return true;
}

TGUID StringToGUID(std::string_view text) {
    TGUID g;
    if (!TryStringToGUID(text, g)) throw EConvertError("\"" + std::string(text) + "\" is not a valid GUID value");
    return g;
}

} // namespace zf
