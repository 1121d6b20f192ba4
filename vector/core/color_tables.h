#pragma once
// The kit's byte tables for colour arithmetic and its CSS colour-name table. InitColorTables fills the byte
// tables and creates the (empty) name lists; it runs once from VxKitInit and may be called again harmlessly.

#include <array>
#include <cstdint>

namespace zf {

class TMyHashedStringList;

using TvxByteTable = std::array<std::array<uint8_t, 256>, 256>;
using TvxGammaTable = std::array<uint8_t, 256>;

void InitColorTables();

namespace color_tables_detail {
extern TvxByteTable gMulTable;
extern TvxByteTable gDivTable;
extern TvxGammaTable gGammaTable;
} // namespace color_tables_detail

// [a][b] = round(a*b/255).
inline const TvxByteTable& vxMulTable() {
    return color_tables_detail::gMulTable;
}
// [a][b] = round(b*255/a), halves to even, low 8 bits kept; row 0 all zero.
inline const TvxByteTable& vxDivTable() {
    return color_tables_detail::gDivTable;
}
// [i] = round((i/255)^0.7 * 255).
inline const TvxGammaTable& vxGammaTable() {
    return color_tables_detail::gGammaTable;
}

inline uint8_t vxMul(uint8_t a, uint8_t b) {
    return color_tables_detail::gMulTable[a][b];
}
inline uint8_t vxDiv(uint8_t a, uint8_t b) {
    return color_tables_detail::gDivTable[a][b];
}

// The 147 CSS colour keywords in alphabetical order: name with an upper-case first letter ("Aliceblue") and
// colour text "#FFRRGGBB".
struct TvxColorTableRow {
    const char* Name;
    const char* Color;
};
inline constexpr int vxColorTableCount = 147;
extern const std::array<TvxColorTableRow, vxColorTableCount> vxColorTable;

// The names and the colour texts of vxColorTable, row for row, in two hashed lists that ignore case. Both
// are nullptr before InitColorTables and empty until vxInitColorNames.
TMyHashedStringList* vxColorNames();
TMyHashedStringList* vxColorValues();
// Fills the two lists on first use; later calls do nothing. Runs InitColorTables when the kit has not
// started.
void vxInitColorNames();

} // namespace zf
