#include "helpers/ui/scene_helpers.h"


#include <cmath>
#include <set>

#include "controls/font_box.h"
#include "controls/unit_services.h"
#include "helpers/ui/window_helpers.h"
#include "platform/lcl/forms.h"
#include "platform/lcl/screen.h"
#include "platform/lcl/shortcut_text.h"
#include "rtl/format.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "vector/core/color.h"
#include "rtl/utf8.h"
#include "vector/core/bitmap.h"
#include "vector/core/color_text.h"
#include "vector/core/geometry.h"
#include "vector/core/positions.h"
#include "vector/core/scene_interface.h"
#include "vector/scene/markup_text.h"
#include "vector/scene/object.h"
#include "vector/scene/scene_host.h"

namespace zf {

namespace {

float RoundHalfEven(float v) { return std::nearbyint(v); }

} // namespace

bool vxIsSameRect(const TvxRect& A, const TvxRect& B) { return A == B; }
bool vxRectsAreEqual(const TvxRect& A, const TvxRect& B) { return A == B; }
bool vxPointsAreEqual(const TvxPoint& A, const TvxPoint& B) { return A == B; }

bool vxPositionsAreEqual(const TvxPosition* A, const TvxPosition* B) {
    return A && B && vxPointsAreEqual(A->Point(), B->Point());
}

TvxRect vxRectToSingleRect(const TvxRect& R) { return R; }

void vxShiftRect(TvxRect& R, int Direction, float Delta) {
    if (Direction == 0 || Direction == 2) {
        R.Left += Delta;
        R.Right += Delta;
    }
    if (Direction == 1 || Direction == 2) {
        R.Top += Delta;
        R.Bottom += Delta;
    }
}

bool ptInRect(const TvxPoint& P, const TvxRect& R) {
    return R.Left <= P.X && P.X <= R.Right && R.Top <= P.Y && P.Y <= R.Bottom;
}

TvxRect vxMakeRect(const TvxRect& R, int Mode) {
    TvxRect result = R;
    switch (Mode) {
    case 0:
        result.Left = RoundHalfEven(R.Left);
        result.Top = RoundHalfEven(R.Top);
        result.Right = result.Left + RoundHalfEven(R.Right - R.Left);
        result.Bottom = result.Top + RoundHalfEven(R.Bottom - R.Top);
        break;
    case 1:
        result = {std::floor(R.Left), std::floor(R.Top), std::ceil(R.Right), std::ceil(R.Bottom)};
        break;
    case 2:
        result = {std::ceil(R.Left), std::ceil(R.Top), std::floor(R.Right), std::floor(R.Bottom)};
        if (result.Right < result.Left) result.Right = result.Left;
        if (result.Bottom < result.Top) result.Bottom = result.Top;
        break;
    default: break;
    }
    return result;
}

TvxRect vxRoundedRect(const TvxRect& R, int Mode) { return vxMakeRect(R, Mode); }

TvxRect vxRotatedRectBounds(const TvxRect& R, float Angle) {
    TvxRect bounds;
    ::zf::vxRotatedRectBounds(R, bounds, Angle);
    return bounds;
}

TvxRect vxRotateRectAround(const TvxRect& R, const TvxPoint& Center, float Angle) {
    TvxRect bounds;
    vxRotatedRectBoundsOverPoint(R, Center, bounds, Angle);
    return bounds;
}

namespace cvDXfunctions {

TvxRect vxInflatedRect(const TvxRect& R, float DX, float DY) {
    return {R.Left - DX, R.Top - DY, R.Right + DX, R.Bottom + DY};
}

TvxRect vxShiftedRect(const TvxRect& R, float DX, float DY) {
    return {R.Left + DX, R.Top + DY, R.Right + DX, R.Bottom + DY};
}

TvxRect vxOffsetedRect(const TvxRect& R, float DX, float DY) { return cvDXfunctions::vxShiftedRect(R, DX, DY); }
TvxPoint vxShiftedPoint(const TvxPoint& P, float DX, float DY) { return {P.X + DX, P.Y + DY}; }
TvxPoint vxOffsetedPoint(const TvxPoint& P, float DX, float DY) { return cvDXfunctions::vxShiftedPoint(P, DX, DY); }

TvxRect vxScaledRect(const TvxRect& R, float Factor) {
    float cx = (R.Left + R.Right) / 2, cy = (R.Top + R.Bottom) / 2;
    float hw = (R.Right - R.Left) * Factor / 2, hh = (R.Bottom - R.Top) * Factor / 2;
    return {cx - hw, cy - hh, cx + hw, cy + hh};
}

void vxScaleRect(TvxRect& R, double Factor) {
    R = {float(R.Left * Factor), float(R.Top * Factor), float(R.Right * Factor), float(R.Bottom * Factor)};
}

TvxRect vxCenteredRect(const TvxRect& R, const TvxRect& Bounds, bool Round) {
    float hw = (Bounds.Right - Bounds.Left) / 2, hh = (Bounds.Bottom - Bounds.Top) / 2;
    float w = R.Right - R.Left, h = R.Bottom - R.Top;
    if (!Round) return {hw - w / 2, hh - h / 2, hw + w / 2, hh + h / 2};
    TvxRect result;
    result.Left = RoundHalfEven(hw - w / 2);
    result.Top = RoundHalfEven(hh - h / 2);
    result.Right = RoundHalfEven(w + result.Left);
    result.Bottom = RoundHalfEven(h + result.Top);
    return result;
}

TvxRect vxFitRectInRect(const TvxRect& R, const TvxRect& Bounds) {
    float w = R.Right - R.Left, h = R.Bottom - R.Top;
    if (w == 0) w = 0.000001f;
    if (h == 0) h = 0.000001f;
    float bw = Bounds.Right - Bounds.Left, bh = Bounds.Bottom - Bounds.Top;
    float sx = bw / w, sy = bh / h;
    float fw = sx < sy ? bw : w * sy;
    float fh = sx < sy ? h * sx : bh;
    float cx = (Bounds.Left + Bounds.Right) / 2, cy = (Bounds.Top + Bounds.Bottom) / 2;
    TvxRect fitted{cx - fw / 2, cy - fh / 2, cx + fw / 2, cy + fh / 2};
    TvxRect result;
    vxIntersectRect(result, fitted, Bounds);
    return result;
}

} // namespace cvDXfunctions

std::string SingleToStr(float Value, int Decimals) {
    return Format("%0." + std::to_string(Decimals) + "f", {double(Value)});
}

std::string SingleToStrW(float Value, int Decimals) { return SingleToStr(Value, Decimals); }

std::string vxRectToStr(const TvxRect& R, int Decimals) {
    return "(" + SingleToStr(R.Left, Decimals) + ", " + SingleToStr(R.Top, Decimals) + ", " +
           SingleToStr(R.Right, Decimals) + ", " + SingleToStr(R.Bottom, Decimals) + ")";
}

namespace {

std::string CutText(const std::string& text, int mode, size_t n, bool& cut) {
    size_t length = Utf8Length(text);
    cut = length >= n && (mode == 0 || mode == 1);
    if (!cut) return text;
    if (mode == 0) return "..." + Utf8Copy(text, length - n + 1, n);
    return Utf8Copy(text, 1, n) + "...";
}

} // namespace

void FitTextToSize(TvxFont* Font, const std::string& Text, int Mode, std::string& Result, float MaxWidth) {
    Result = Text;
    float width = vxTextWidth(Text, Font, vxNormal);
    if (width <= MaxWidth || Text.empty()) return;
    int n = static_cast<int>(MaxWidth / (width / Utf8Length(Text)));
    if (n < 0) n = 0;
    bool cut = false;
    Result = CutText(Text, Mode, static_cast<size_t>(n), cut);
    if (!cut) return;
    while (Utf8Length(Result) >= 4 && vxTextWidth(Result, Font, vxNormal) > MaxWidth && n > 0) {
        --n;
        Result = CutText(Result, Mode, static_cast<size_t>(n), cut);
        if (!cut) break;
    }
}

std::string vxStripTags(const std::string& Text) {
    std::string result;
    int depth = 0;
    for (char c : Text) {
        if (c == '<') {
            ++depth;
        } else if (c == '>' && depth > 0) {
            --depth;
        } else if (depth == 0) {
            result += c;
        }
    }
    return result;
}

TvxFontStyle vxFontStyle(bool Bold, bool Italic, bool Underline, bool Strikeout) {
    if (Bold && Italic) return vxFontBoldItalic;
    if (Bold) return vxFontBold;
    if (Italic) return vxFontItalic;
    if (Underline) return vxFontUnderline;
    if (Strikeout) return vxFontStrikeout;
    return vxFontRegular;
}

std::string vxShortCutToText(uint16_t ShortCut) {
    uint16_t key = ShortCut & 0x0FFF;
    if (key == 187 || key == 189 || key == 188) {
        std::string text = ShortCutToText(static_cast<uint16_t>((ShortCut & 0xF000) | 'V'));
        if (!text.empty()) text.pop_back();
        return text + (key == 187 ? "+" : key == 189 ? "-" : ",");
    }
    std::string text = ShortCutToText(ShortCut);
    size_t meta = Utf8Pos("META+", UpperCase(text));
    if (meta > 0) text.replace(meta - 1, 5, "Win+");
    return text;
}

std::string vxColorStr(uint8_t R, uint8_t G, uint8_t B, uint8_t A) {
    return Format("#%.2X%.2X%.2X%.2X", {int(A), int(R), int(G), int(B)});
}

uint32_t vxColorStrToVCL(const std::string& Text) { return vxColorToVCL(vxStrToColor(Text)); }

namespace {

// A letter each character set needs; 0 for sets every font serves.
char32_t CharsetSample(int charset) {
    switch (charset) {
    case 128: return 0x3042;
    case 129: case 130: return 0xAC00;
    case 134: case 136: return 0x4E2D;
    case 161: return 0x03A9;
    case 162: return 0x011F;
    case 163: return 0x01A1;
    case 177: return 0x05D0;
    case 178: return 0x0627;
    case 186: return 0x0116;
    case 204: return 0x0416;
    case 222: return 0x0E01;
    case 238: return 0x0141;
    default: return 0;
    }
}

void AddNumbered(TStrings* list, const std::string& text, int number) {
    // The number rides in the object slot, as the lists' users expect; it is never dereferenced.
    list->AddObject(text, reinterpret_cast<TObject*>(static_cast<intptr_t>(number)));
}

} // namespace

void EnumFontsForCharset(int Charset, TStrings* List) {
    const std::vector<std::string> names = InstalledFontFamilies(CharsetSample(Charset));
    if (auto* sorted = dynamic_cast<TStringList*>(List)) {
        sorted->SetSorted(true);
        sorted->SetDuplicates(dupIgnore);
    }
    List->Clear();
    for (const std::string& name : names) List->Add(name);
}

void EnumFontSizes(TStrings* List) {
    List->Clear();
    for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        AddNumbered(List, std::to_string(size), size);
}

void EnumFontCharSets(TStrings* List) {
    struct TCharsetName {
        int Number;
        const char* Name;
    };
    static const TCharsetName charsets[] = {
        {0, "ANSI_CHARSET"},         {1, "DEFAULT_CHARSET"},    {2, "SYMBOL_CHARSET"},
        {77, "MAC_CHARSET"},         {128, "SHIFTJIS_CHARSET"}, {129, "HANGEUL_CHARSET"},
        {130, "JOHAB_CHARSET"},      {134, "GB2312_CHARSET"},   {136, "CHINESEBIG5_CHARSET"},
        {161, "GREEK_CHARSET"},      {162, "TURKISH_CHARSET"},  {163, "VIETNAMESE_CHARSET"},
        {177, "HEBREW_CHARSET"},     {178, "ARABIC_CHARSET"},   {186, "BALTIC_CHARSET"},
        {204, "RUSSIAN_CHARSET"},    {222, "THAI_CHARSET"},     {238, "EASTEUROPE_CHARSET"},
        {255, "OEM_CHARSET"},        {4, "FCS_ISO_10646_1"},    {5, "FCS_ISO_8859_1"},
        {6, "FCS_ISO_8859_2"},       {7, "FCS_ISO_8859_3"},     {8, "FCS_ISO_8859_4"},
        {9, "FCS_ISO_8859_5"},       {10, "FCS_ISO_8859_6"},    {11, "FCS_ISO_8859_7"},
        {12, "FCS_ISO_8859_8"},      {13, "FCS_ISO_8859_9"},    {14, "FCS_ISO_8859_10"},
        {15, "FCS_ISO_8859_15"},
    };
    List->Clear();
    for (const TCharsetName& c : charsets) AddNumbered(List, c.Name, c.Number);
}

TvxObject* vxActiveObject() {
    for (TCustomForm* form : ScreenForms()) {
        if (!form->Active()) continue;
        for (int i = 0; i < form->ComponentCount(); ++i) {
            if (auto* scene = dynamic_cast<TvxCustomScene*>(form->Components(i)))
                if (TvxObject* focused = scene->GetFocused()) return focused;
            if (FocusedLayerObjectOf())
                if (TvxObject* focused = FocusedLayerObjectOf()(form->Components(i))) return focused;
        }
    }
    return nullptr;
}

void AnimateVXObject(TvxVisualObject* Obj, uint8_t Direction, float Duration) {
    if (!Obj) return;
    float x = Obj->Position()->X(), y = Obj->Position()->Y();
    float w = Obj->Width(), h = Obj->Height();
    auto nudge = [Obj](const char* name, float from, float by) {
        Obj->AnimateFloatWait(name, from + by, 0.05f, vxAnimationIn, vxInterpolationLinear);
        Obj->AnimateFloatWait(name, from, 0.05f, vxAnimationIn, vxInterpolationLinear);
    };
    switch (Direction) {
    case 2: Obj->AnimateFloat("Position.X", x - w, Duration, vxAnimationIn, vxInterpolationLinear); break;
    case 3: Obj->AnimateFloat("Position.X", x + w, Duration, vxAnimationIn, vxInterpolationLinear); break;
    case 4: nudge("Position.X", x, -10); break;
    case 5: nudge("Position.X", x, 10); break;
    case 6: Obj->AnimateFloat("Position.Y", y - h, Duration, vxAnimationIn, vxInterpolationLinear); break;
    case 7: Obj->AnimateFloat("Position.Y", y + h, Duration, vxAnimationIn, vxInterpolationLinear); break;
    case 8: nudge("Position.Y", y, -10); break;
    case 9: nudge("Position.Y", y, 10); break;
    default: break;
    }
}

namespace {

template <class Apply> void ForVisualChildren(TvxObject* parent, TvxObject* except1, TvxObject* except2, Apply apply) {
    if (!parent) return;
    for (int i = 0; i < parent->ChildrenCount(); ++i)
        if (auto* child = dynamic_cast<TvxVisualObject*>(parent->Children(i)))
            apply(child, child == except1 || child == except2);
}

} // namespace

void HideAllChildren(TvxObject* Parent, TvxObject* Except1, TvxObject* Except2) {
    ForVisualChildren(Parent, Except1, Except2, [](TvxVisualObject* c, bool except) { c->SetVisible(except); });
}

void ShowAllChildren(TvxObject* Parent, TvxObject* Except1, TvxObject* Except2) {
    ForVisualChildren(Parent, Except1, Except2, [](TvxVisualObject* c, bool except) { c->SetVisible(!except); });
}

void DisableAllChildren(TvxObject* Parent, TvxObject* Except1, TvxObject* Except2) {
    ForVisualChildren(Parent, Except1, Except2, [](TvxVisualObject* c, bool except) { c->SetEnabled(except); });
}

void EnableAllChildren(TvxObject* Parent, TvxObject* Except1, TvxObject* Except2) {
    ForVisualChildren(Parent, Except1, Except2, [](TvxVisualObject* c, bool except) { c->SetEnabled(!except); });
}

TvxPoint vxControlToScreen(TvxVisualObject* Control, const TvxPoint& P) {
    if (!Control || !Control->Scene()) return {};
    TvxPoint screen = Control->Scene()->LocalToScreen(Control->LocalToAbsolute(P));
    return {std::trunc(screen.X), std::trunc(screen.Y)};
}

uint32_t GetPixelValue(TvxBitmap* Bitmap, const TvxPoint& P) {
    if (!Bitmap) return 0;
    const float fx = std::trunc(P.X), fy = std::trunc(P.Y);
    // Outside (or no number) before the position becomes whole pixels, which it may not fit.
    if (!(fx >= 0 && fy >= 0 && fx < float(Bitmap->Width()) && fy < float(Bitmap->Height()))) return 0;
    const int x = int(fx), y = int(fy);
    return Bitmap->Scanline(y)[x];
}

} // namespace zf
