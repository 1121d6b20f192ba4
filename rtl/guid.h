#pragma once
// TGUID with its text form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zf {

struct TGUID {
    uint32_t D1 = 0;
    uint16_t D2 = 0;
    uint16_t D3 = 0;
    std::array<uint8_t, 8> D4{};

    bool operator==(const TGUID&) const = default;
    bool IsEmpty() const { return *this == TGUID{}; }
};

inline constexpr TGUID GUID_NULL{};

// A new random (version 4) GUID from the system's random source.
TGUID CreateGUID();
// Upper-case hexadecimal in braces.
std::string GUIDToString(const TGUID& guid);
// Accepts the braced form only, hexadecimal in either case; raises EConvertError
// ("\"x\" is not a valid GUID value").
TGUID StringToGUID(std::string_view text);
bool TryStringToGUID(std::string_view text, TGUID& guid);
inline bool IsEqualGUID(const TGUID& a, const TGUID& b) { return a == b; }

} // namespace zf
