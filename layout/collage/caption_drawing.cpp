/*
 * Draws a caption over a picture: the text is split into lines, wrapped and measured, rendered on
 * bitmaps of its own and then blended onto the target. One drawing object serves a single call and
 * holds a bitmap for the text with its shadow and another for the box behind it. The order of
 * steps matters. The font is set on the target's canvas before anything is measured, the gaps are
 * worked out before the layout, and the box takes its size from the text bitmap.
 */
#include "layout/collage/caption_drawing.h"

#include <algorithm>
#include <cmath>

#include "helpers/colors.h"
#include "layout/bitmap/layout_bitmap.h"
#include "helpers/ui/font.h"
#include "imaging/adjust/convolution.h"
#include "imaging/adjust/transform.h"
#include "imaging/bitmap32.h"
#include "imaging/geometry/geometry_transforms.h"
#include "layout/collage/image_caption.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "rtl/utf8.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/color.h"
#include "vector/core/font.h"
#include "vector/core/geometry.h"
#include "vector/core/path_data.h"

namespace zf {

// A quote switches the quoted state and stays in the word, so the line a "b c" d gives a, "b c"
// and d. Runs of spaces give no empty words, and a quote that is not closed makes the rest of the
// line one word.
std::vector<std::string> SplitCaptionWords(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    for (char ch : line) {
        if (ch == '"') quoted = !quoted;
        if (ch == ' ' && !quoted) {
            if (!word.empty()) words.push_back(std::move(word));
            // A moved-from string has an unspecified value, so it is cleared before it collects
            // the next word.
            word.clear();
        } else {
            word += ch;
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

namespace {

// Joins with single spaces whatever the spacing was; a start at or past the end gives an empty
// string.
std::string JoinWords(const std::vector<std::string>& words, size_t from) {
    std::string text;
    for (size_t k = from; k < words.size(); ++k) {
        if (k > from) text += ' ';
        text += words[k];
    }
    return text;
}

void InsertOrAdd(TStringList* lines, int index, const std::string& text) {
    if (index < lines->Count())
        lines->Insert(index, text);
    else
        lines->Add(text);
}

} // namespace

void WrapCaptionLines(TStringList* lines, double availableWidth, double minWidth,
                      const std::function<double(const std::string&)>& measure) {
    if (availableWidth < minWidth) return;
    // Break lines that are too wide; the head never takes the last word, so each step leaves a tail.
    for (int i = 0; i < lines->Count(); ++i) {
        // The loop reads the count afresh, so a tail inserted at i + 1 is measured and broken in
        // its turn.
        if (measure(lines->Strings(i)) <= availableWidth) continue;
        const std::vector<std::string> words = SplitCaptionWords(lines->Strings(i));
        // A line of spaces alone has no words; it stays as it is, and words[0] below is not
        // touched.
        if (words.empty()) continue;
        std::string head = words[0];
        size_t taken = 1;
        // With 10 units a character and 55 available, "aa bb cc" measures 80: the head grows to
        // "aa bb" (50), the loop stops before the last word and "cc" becomes the tail.
        while (taken + 1 < words.size() && measure(head + " " + words[taken]) < availableWidth) {
            head += " " + words[taken];
            ++taken;
        }
        const std::string tail = JoinWords(words, taken);
        lines->SetStrings(i, head);
        // A single word leaves an empty tail, so no line is added and a word that is too wide
        // cannot keep the loop going.
        if (!tail.empty()) InsertOrAdd(lines, i + 1, tail);
    }
    // Without lines the average below would divide by zero.
    if (lines->Count() == 0) return;
    // Even the lines out in characters, moving words forward.
    const int average = int(Utf8Length(lines->Text())) / lines->Count();
    // The count is fixed here: a line added after the last one takes the overflow but is not
    // evened out itself.
    const int present = lines->Count();
    for (int i = 0; i < present; ++i) {
        const std::string line = lines->Strings(i);
        const std::vector<std::string> words = SplitCaptionWords(line);
        int count = 0;
        for (size_t k = 0; k < words.size(); ++k) {
            const bool last = k + 1 == words.size();
            // Each word but the last counts the space after it. With an average of 8, "one two
            // three four" reaches 4 and then 8, so the line is cut to "one two" and "three four "
            // goes in front of the next line.
            count += int(Utf8Length(words[k])) + (last ? 0 : 1);
            if (count < average) continue;
            // When only the last word reaches the average there is nothing to move.
            if (last) break;
            lines->SetStrings(i, TrimRight(Utf8Copy(line, 1, size_t(count))));
            if (i == lines->Count() - 1) lines->Add("");
            std::string moved;
            for (size_t m = k + 1; m < words.size(); ++m)
                moved += words[m] + " ";
            // The next turn sees the lengthened line, so words can travel further down the block.
            lines->SetStrings(i + 1, moved + lines->Strings(i + 1));
            break;
        }
    }
}

namespace {

// One drawing of one caption; the temporary bitmaps go with it.
class TCaptionDrawing {
public:
    TCaptionDrawing(TImageCaption* caption, TvxBitmap32* target, const TvxRect& area)
        : C(caption), Target(target), TR(area), W(target->Width()), H(target->Height()) {}

    void Run(const TCaptionParseEvent& parseEvent);

private:
    // These three helpers always pass the full target size, so layout and drawing convert the
    // caption's lengths on the same basis.
    double YLen(double v) const { return C->YLength(v, true, W, H); }
    double XLen(double v) const { return C->XLength(v, true, W, H); }
    double Rel(double v) const { return C->WidthRelative(v, W, H); }
    // Measures with the font now on the target's canvas, so Run sets its name and size first.
    double TextWidth(const std::string& text) {
        TvxPoint extent;
        Target->TextExtent(text, extent);
        return extent.X;
    }
    TvxColor TextColor();
    TvxRect Layout(TStringList* lines);
    void DrawBox();
    void DrawLine(const std::string& text, double& y, double blockWidth);
    TvxRect Position(const TvxRect& L) const;

    TImageCaption* C;
    TvxBitmap32* Target;
    TvxRect TR;
    int W, H;
    // Border plus spacing for the vertical, horizontal and width-relative gaps; Run sets them
    // before Layout, DrawBox and DrawLine read them.
    double gY = 0, gX = 0, gW = 0;
    Owned<TvxBitmap32> TextBmp = MakeOwned<TvxBitmap32>();
    // Left untouched when there is no box; Run tests for an empty bitmap to tell.
    Owned<TvxBitmap32> BoxBmp = MakeOwned<TvxBitmap32>();
};

// Ties the lock to a scope, so the early returns in Run and an exception unlock the target too.
struct TTargetLock {
    explicit TTargetLock(TvxBitmap32* bitmap) : Bitmap(bitmap) { Bitmap->Lock(); }
    ~TTargetLock() { Bitmap->Unlock(); }
    TvxBitmap32* Bitmap;
};

// The automatic colour comes from a scheme built on the target's average colour, so Run asks for
// it before the caption is drawn there.
TvxColor TCaptionDrawing::TextColor() {
    TColor color = C->CaptionsFont()->Color();
    if (color == clAutomaticCaption) {
        TColorScheme scheme;
        ColorThroughHSV(TColor(vxColorToVCL(FindAvgBitmapColor(Target))), scheme);
        color = scheme[1];
    }
    return vxColorFromVCL(uint32_t(ColorFromSysColor(color)));
}

// Returns the block in target coordinates, with one more vertical gap than there are lines. Two
// lines of height 20 with gY 5 and no shadow give lh 25 and a block 2 * 25 + 5 = 55 high.
TvxRect TCaptionDrawing::Layout(TStringList* lines) {
    const int n = lines->Count();
    double maxW = 0;
    for (int i = 0; i < n; ++i)
        maxW = std::max(maxW, TextWidth(lines->Strings(i)));
    double gY2 = gY;
    if (C->FontShadow()) gY2 += Rel(C->FontShadowY()) / 2;
    TvxPoint xg;
    // A capital and a descender together give one height for all lines, whatever letters they
    // hold.
    Target->TextExtent("Xg", xg);
    const double lh = xg.Y + gY2;
    const double th = TR.Bottom - TR.Top, tw = TR.Right - TR.Left;
    const double oy = YLen(C->CaptionOffsetY()), ox = XLen(C->CaptionOffsetX());
    double top, bottom, left, right;
    switch (C->CaptionsPosition()) {
    case olLowerLeft:
    case olLowerRight:
    case olLowerCentered:
        // Lower positions are measured up from the bottom edge: in an area 300 high with an offset
        // of 10, a block of 55 runs from 235 to 290.
        bottom = th - oy;
        top = bottom - n * lh - gY2;
        break;
    case olCentered:
        top = oy + (th - n * lh) / 2 - gY2;
        bottom = n * lh + top + gY2;
        break;
    default:
        top = oy;
        bottom = n * lh + top + gY2;
        break;
    }
    switch (C->CaptionsPosition()) {
    case olUpperLeft:
    case olLowerLeft:
        left = ox;
        right = gX + maxW + left;
        break;
    case olUpperRight:
    case olLowerRight:
        right = tw - ox;
        left = right - maxW - gX;
        break;
    default:
        left = ox + (tw - maxW) / 2 - gX;
        right = gX + maxW + left;
        break;
    }
    TvxRect L{float(left + TR.Left), float(top + TR.Top), float(right + TR.Left), float(bottom + TR.Top)};
    // Room for the shadow is added at the right and bottom only, so the left and top edges chosen
    // above stay put.
    if (C->FontShadow()) {
        if (C->FontShadowX() > 0) L.Right += float(XLen(C->FontShadowX()));
        if (C->FontShadowY() > 0) L.Bottom += float(YLen(C->FontShadowY()));
        const double br = std::clamp(Rel(C->FontShadowBlur()), 0.0, 255.0);
        L.Right += float(br);
        L.Bottom += float(br);
    }
    return L;
}

void TCaptionDrawing::DrawBox() {
    const double w = TextBmp->Width(), h = TextBmp->Height();
    // The corner radius is a sixth of the shorter side, held between gW and 10 * gW: 300 by 60
    // gives 10, which a gW of 12 raises to 12.
    double r = std::min(w, h) / 6;
    if (r < gW) r = gW;
    if (r > 10 * gW) r = 10 * gW;
    const double b = C->CaptionsBorder() == caption::bsNone ? 0 : C->CaptionsBorderWidth();
    const double bw = Rel(b);
    // The border adds its width on both sides: a text 200 wide with bw 3 gives a box of 206.
    BoxBmp->SetSize(int(std::ceil(w + 2 * bw)), int(std::ceil(h + 2 * bw)));
    BoxBmp->Clear(0);
    TvxCanvas* canvas = BoxBmp->Canvas();
    if (C->CaptionsColor() == clNone) {
        canvas->Fill()->SetStyle(vxBrushNone);
    } else {
        canvas->Fill()->SetStyle(vxBrushSolid);
        canvas->Fill()->SetSolidColor(vxColorFromVCL(uint32_t(ColorFromSysColor(C->CaptionsColor()))));
    }
    canvas->Stroke()->SetSolidColor(vxColorFromVCL(uint32_t(ColorFromSysColor(C->CaptionsBorderColor()))));
    canvas->SetStrokeThickness(float(bw));
    if (canvas->Fill()->Style() == vxBrushNone) return;
    const TvxRect all = BoxBmp->BoundsRect();
    if (!canvas->BeginScene()) return;
    switch (C->CaptionsBorder()) {
    case caption::bsRounded:
        canvas->FillRect(all, float(r), float(r), AllCorners, 1, vxCornerRound);
        break;
    case caption::bsEllipse:
        canvas->FillEllipse(all, 1);
        break;
    default:
        canvas->FillRect(all, 0, 0, AllCorners, 1, vxCornerRound);
        break;
    }
    canvas->EndScene();
}

// Draws one line at y and moves y down by the line's height; the caller adds the gap.
void TCaptionDrawing::DrawLine(const std::string& text, double& y, double blockWidth) {
    TvxPoint extent;
    TextBmp->TextExtent(text, extent);
    const double cx = extent.X, cy = extent.Y;
    double x = 0;
    switch (C->TextAlignment()) {
    case taLeftJustify:
        x = 0;
        break;
    case taRightJustify:
        x = blockWidth - cx - gX;
        break;
    default:
        x = blockWidth / 2 - cx / 2;
        break;
    }
    // A line too wide for the block starts at its left edge, not outside it.
    if (x < 0) x = 0;
    if (C->FontShadow()) {
        const double sx = Rel(C->FontShadowX()), sy = Rel(C->FontShadowY());
        const double br = std::clamp(Rel(C->FontShadowBlur()), 0.0, 255.0);
        // The shadow bitmap is padded so that the blur has room to spread, and the padding is
        // taken off again when it is placed. With br 3 and sx 2, ex is 8: text at x 10 is drawn at
        // 18, the bitmap goes to 2 - 8 = -6, and the shadow lands at 12.
        const double ex = 2 * br + sx, ey = 2 * br + sy;
        auto shadow = MakeOwned<TvxBitmap32>();
        shadow->SetSize(int(std::ceil(2 * ex + TextBmp->Width())),
                        int(std::ceil(2 * ey + TextBmp->Height())));
        shadow->Clear(0);
        shadow->AssignSettings(TextBmp.get());
        shadow->Canvas()->Font()->Assign(TextBmp->Canvas()->Font());
        const TvxColor shadowColor = vxColorFromVCL(uint32_t(ColorFromSysColor(C->FontShadowColor())));
        shadow->Canvas()->Fill()->SetSolidColor(shadowColor);
        shadow->Canvas()->Stroke()->SetSolidColor(shadowColor);
        shadow->TextOut(text, float(x + ex), float(y + ey));
        if (br > 0) {
            auto blur = MakeOwned<TvxGaussianBlurTransform>();
            blur->SetRadius(br);
            blur->SetFixedRadius(true);
            blur->Apply(shadow.get());
        }
        shadow->SetBlendMode(vxBlendNone);
        shadow->PutBitmapOffset(TextBmp.get(), false, float(sx - ex), float(sy - ey), 1);
    }
    // Drawn after its shadow, so the text lies on top.
    TextBmp->TextOut(text, float(x), float(y));
    y += cy;
}

// A turned block keeps the corner or edge its position names. A block of 100 by 20 at 0, 0 turned
// by 90 degrees is 20 by 100; for olLowerRight it becomes 80, -80, 100, 20, with the lower right
// corner unmoved.
TvxRect TCaptionDrawing::Position(const TvxRect& L) const {
    if (C->Rotation() == 0) return L;
    TvxPolygon polygon(4);
    TvxRect R;
    vxRotateRectOverCenter(L, polygon, R, float(C->Rotation()));
    const float wR = R.Right - R.Left, hR = R.Bottom - R.Top;
    const float cx = (L.Left + L.Right) / 2;
    switch (C->CaptionsPosition()) {
    case olUpperLeft:
        return {L.Left, L.Top, L.Left + wR, L.Top + hR};
    case olLowerLeft:
        return {L.Left, L.Bottom - hR, L.Left + wR, L.Bottom};
    case olUpperRight:
        return {L.Right - wR, L.Top, L.Right, L.Top + hR};
    case olLowerRight:
        return {L.Right - wR, L.Bottom - hR, L.Right, L.Bottom};
    case olUpperCentered:
        return {cx - wR / 2, L.Top, cx + wR / 2, L.Top + hR};
    case olLowerCentered:
        return {cx - wR / 2, L.Bottom - hR, cx + wR / 2, L.Bottom};
    default:
        return R;
    }
}

void TCaptionDrawing::Run(const TCaptionParseEvent& parseEvent) {
    TTargetLock lock(Target);
    std::string text = C->CaptionText()->Text();
    if (parseEvent) parseEvent(C, text);
    auto lines = MakeOwned<TStringList>();
    lines->SetText(text);
    // Tested after the event has had the text, so the result of parsing decides whether there is
    // anything to draw.
    if (Trim(text).empty()) return;

    TvxFont* font = Target->Canvas()->Font();
    const TFontSpec spec = C->CaptionsFont()->Spec();
    font->AssignLclFont(spec.Name, spec.Height, uint8_t(spec.Style.ToBits()));
    const TvxColor textColor = TextColor();
    const double size = C->FontSize(font->Size(), W, H);
    font->SetSize(float(size));
    C->ScaleFromFont(C->CaptionsFont(), size);
    if (size < 1) return;

    const double b = C->CaptionsBorder() == caption::bsNone ? 0 : C->CaptionsBorderWidth();
    gY = YLen(b) + YLen(C->CaptionSpacing());
    gX = XLen(b) + XLen(C->CaptionSpacing());
    gW = Rel(b) + Rel(C->CaptionSpacing());

    if (C->WordWrap()) {
        // An area 400 wide with gW 10 and an offset of 20 leaves 400 - 20 - 20 = 360 for a line.
        const double available = (TR.Right - TR.Left) - 2 * gW - XLen(C->CaptionOffsetX());
        WrapCaptionLines(lines.get(), available, TextWidth("X"),
                         [this](const std::string& line) { return TextWidth(line); });
    }
    const TvxRect L = Layout(lines.get());
    const double lw = L.Right - L.Left, lh = L.Bottom - L.Top;
    if (lw <= 0 || lh <= 0) return;

    TextBmp->SetSize(int(std::ceil(lw)), int(std::ceil(lh)));
    TextBmp->Clear(0);
    TextBmp->Canvas()->Font()->Assign(font);
    if (C->WithBackground() && C->CaptionsBorder() != caption::bsNone) DrawBox();

    TvxCanvas* pen = TextBmp->Canvas();
    // Transparent text has no fill, so only its outline shows, if that is switched on.
    pen->Fill()->SetStyle(C->TransparentFont() ? vxBrushNone : vxBrushSolid);
    pen->Fill()->SetSolidColor(textColor);
    pen->Stroke()->SetSolidColor(vxColorFromVCL(uint32_t(ColorFromSysColor(C->OutlineColor()))));
    pen->SetStrokeThickness(float(Rel(C->OutlineWidth())));
    pen->Stroke()->SetStyle(C->Outlined() ? vxBrushSolid : vxBrushNone);

    // The first gap lies above the first line; each line then adds its height and another gap, the
    // same sum Layout uses.
    double y = gY;
    for (int i = 0; i < lines->Count(); ++i) {
        DrawLine(lines->Strings(i), y, lw);
        y += gY;
    }

    if (C->Rotation() != 0) {
        auto rotate = MakeOwned<TvxRotateTransform>();
        rotate->SetAngle(float(C->Rotation()));
        rotate->SetBackgroundColor(0);
        rotate->Apply(TextBmp.get());
        // The box turns by the same angle as the text, so the two stay aligned.
        if (!BoxBmp->Empty()) rotate->Apply(BoxBmp.get());
    }
    const TvxRect P = Position(L);

    // Unblended pieces go over the picture as they are drawn ("normal" at full opacity).
    BoxBmp->SetBlendMode(vxBlendNormal);
    BoxBmp->SetBlendOpacity(1);
    TextBmp->SetBlendMode(vxBlendNormal);
    TextBmp->SetBlendOpacity(1);
    if (C->Watermarked()) {
        BoxBmp->SetBlendMode(C->BlendMode());
        BoxBmp->SetBlendOpacity(C->Opacity() / 255.0f);
    }
    if (C->WatermarkedFont()) {
        TextBmp->SetBlendMode(C->BlendModeFont());
        TextBmp->SetBlendOpacity(C->OpacityFont() / 255.0f);
    }
    if (!BoxBmp->Empty()) {
        // Centres the box on the text: 206 over 200 starts 3 further left. The box goes down first
        // so that the text covers it.
        const float bx = P.Left - (BoxBmp->Width() - TextBmp->Width()) * 0.5f;
        const float by = P.Top - (BoxBmp->Height() - TextBmp->Height()) * 0.5f;
        BoxBmp->PutBitmapOffset(Target, false, bx, by, 1);
    }
    TextBmp->PutBitmapOffset(Target, false, P.Left, P.Top, 1);
}

} // namespace

void TImageCaption::Draw(TvxBitmap32* Target, const TCaptionParseEvent& parseEvent) {
    if (!Enabled() || !Target || Target->Empty()) return;
    TCaptionDrawing(this, Target, Target->BoundsRect()).Run(parseEvent);
}

} // namespace zf
