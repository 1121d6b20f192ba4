/*
 * Holds the font values and reports their changes. Each setter raises the change event only when
 * UpdateValue returns true, while Assign and AssignLclFont write the fields directly, so that
 * copying several values raises it once. Both directions of the style conversion search the same
 * table.
 */
#include "vector/core/font.h"

#include <cstdlib>

#include "rtl/numbers.h"
#include "vector/core/notify_persistent.h"

namespace zf {

ZF_PUBLISHED(TvxFont) {
    c.Property("ClearType", &TvxFont::ClearType, &TvxFont::SetClearType).Default(true);
    // The family is stored only when it differs from "Tahoma", the initial value of the field.
    // Keep the two equal.
    c.Property("Family", &TvxFont::Family, &TvxFont::SetFamily)
        .Stored(std::function<bool(const TObject*)>(
            [](const TObject* o) { return static_cast<const TvxFont*>(o)->Family() != "Tahoma"; }));
    c.Property("Size", &TvxFont::Size, &TvxFont::SetSize).Default(11.0f);
    c.Property("Style", &TvxFont::Style, &TvxFont::SetStyle).Default(vxFontRegular);
}

void TvxFont::Changed() {
    if (FOnChanged) FOnChanged(this);
}

void TvxFont::SetClearType(bool value) {
    if (UpdateValue(FClearType, value)) Changed();
}

void TvxFont::SetFamily(const std::string& value) {
    if (UpdateValue(FFamily, value)) Changed();
}

void TvxFont::SetSize(float value) {
    if (UpdateValue(FSize, value)) Changed();
}

void TvxFont::SetStyle(TvxFontStyle value) {
    if (UpdateValue(FStyle, value)) Changed();
}

void TvxFont::Assign(TPersistent* source) {
    if (auto* font = dynamic_cast<TvxFont*>(source)) {
        // FOnChanged is not copied: the listener stays with its own object. The event comes even
        // when all values were equal.
        FFamily = font->FFamily;
        FSize = font->FSize;
        FStyle = font->FStyle;
        FClearType = font->FClearType;
        Changed();
        return;
    }
    TPersistent::Assign(source);
}

void TvxFont::AssignLclFont(const std::string& name, int height, uint8_t styleBits) {
    FFamily = name;
    // The sign is dropped, so -11 and 11 both give size 11, and LclFontHeight returns -11 for
    // either.
    FSize = static_cast<float>(std::abs(height));
    vxFontStyleFromLcl(styleBits, FStyle); // a combination without a style keeps the current one
    Changed();
}

int TvxFont::LclFontHeight() const {
    return -static_cast<int>(Round(FSize));
}

uint8_t TvxFont::LclFontStyle() const {
    return vxFontStyleToLcl(FStyle);
}

namespace {

struct TLclStyle {
    uint8_t Bits;
    TvxFontStyle Style;
};

// No bit set or style occurs twice, so the two searches are inverse to each other. Bold with
// underline is 1 | 4 = 5, which matches no row.
constexpr TLclStyle LclStyles[] = {
    {0, vxFontRegular},
    {vxLclFontBold, vxFontBold},
    {vxLclFontItalic, vxFontItalic},
    {vxLclFontBold | vxLclFontItalic, vxFontBoldItalic},
    {vxLclFontUnderline, vxFontUnderline},
    {vxLclFontStrikeOut, vxFontStrikeout},
};

} // namespace

bool vxFontStyleFromLcl(uint8_t styleBits, TvxFontStyle& style) {
    for (const TLclStyle& s : LclStyles)
        if (s.Bits == styleBits) {
            style = s.Style;
            return true;
        }
    return false;
}

uint8_t vxFontStyleToLcl(TvxFontStyle style) {
    for (const TLclStyle& s : LclStyles)
        if (s.Style == style) return s.Bits;
    // Reached only for a value outside the table; 0 is also what vxFontRegular gives.
    return 0;
}

} // namespace zf
