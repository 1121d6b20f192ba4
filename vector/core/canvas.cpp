/*
 * Reduces arcs, polygons and partly drawn rectangles to a temporary path handed to the virtual
 * FillPath or DrawPath, and text sizes to MeasureText, so a back end supplies only those
 * primitives. Construction just builds the brushes and the font; the buffer is sized in
 * AfterConstruction and released in BeforeDestruction, because both steps call virtual methods
 * that need the derived object whole. The copy functions treat FBufferBits as FHeight rows of
 * FWidth pixels without gaps, and copy no pixels unless FBuffered is set and the buffer exists.
 */
#include "vector/core/canvas.h"

#include <cmath>
#include <cstring>

#include "rtl/numbers.h"
#include "rtl/utf8.h"
#include "vector/core/bitmap.h"
#include "vector/core/brush.h"
#include "vector/core/font.h"

namespace zf {

TvxCanvasClass DefaultCanvasClass = nullptr;
TClass DefaultFilterClass = nullptr;

void vxChooseDefaultClasses(TvxCanvasClass canvasClass, TClass filterClass) {
    DefaultFilterClass = filterClass;
    if (!DefaultCanvasClass) DefaultCanvasClass = canvasClass;
}

ZF_IMPLEMENT_CLASS(TvxCanvas)

// --- life -----------------------------------------------------------------------------------------

TvxCanvas::TvxCanvas(int AWidth, int AHeight) : FWidth(AWidth), FHeight(AHeight), FResizeAfterConstruction(true) {
    MakeState();
}

// ABitmap must not be null, as its size is read at once. FResizeAfterConstruction stays false, so
// ResizeBuffer is not called for this kind of canvas.
TvxCanvas::TvxCanvas(TvxBitmap* ABitmap) : FWidth(ABitmap->Width()), FHeight(ABitmap->Height()) { MakeState(); }

void TvxCanvas::MakeState() {
    FStroke = Create<TvxBrush>(vxBrushSolid, 0xFF000000u);
    FFill = Create<TvxBrush>(vxBrushSolid, 0xFFFFFFFFu);
    FFont = Create<TvxFont>();
    // The handler holds a bare this, so the font must not outlive the canvas; BeforeDestruction
    // frees it.
    FFont->SetOnChanged([this](TObject*) { FontChanged(); });
}

// ResizeBuffer is the back end's: it can only run once the back end is complete.
void TvxCanvas::AfterConstruction() {
    inherited::AfterConstruction();
    if (FResizeAfterConstruction) ResizeBuffer(FWidth, FHeight);
}

void TvxCanvas::BeforeDestruction() {
    for (TvxCanvasSaveState& slot : FSaveStates) {
        if (slot.Index == -1) continue;
        FreeAndNil(slot.Stroke);
        FreeAndNil(slot.Fill);
        FreeAndNil(slot.Font);
    }
    FSaveStates.clear();
    FreeAndNil(FFont);
    FreeAndNil(FStroke);
    FreeAndNil(FFill);
    FreeBuffer();
    inherited::BeforeDestruction();
}

// Everything was freed by BeforeDestruction, which Free runs.
TvxCanvas::~TvxCanvas() = default;

// Static, so it is hidden rather than overridden: CanvasClassOf stores &T::GetBitmapScanline,
// which is this one unless T or a class between declares its own.
void* TvxCanvas::GetBitmapScanline(TvxBitmap* ABitmap, int Row) {
    (void)ABitmap;
    (void)Row;
    return nullptr;
}

// --- stroke dash ----------------------------------------------------------------------------------

void TvxCanvas::SetStrokeDash(TvxStrokeDash value) {
    // Setting the current style again must not undo a pattern or offset changed since through
    // their own setters.
    if (value == FStrokeDash) return;
    FStrokeDash = value;
    switch (value) {
    // Returns before the reset below, so a custom style keeps the offset as well as the pattern.
    case vxDashCustom: return;
    case vxDashDash: FStrokeDashArray = {3, 1}; break;
    case vxDashDot: FStrokeDashArray = {1, 1}; break;
    case vxDashDashDot: FStrokeDashArray = {3, 1, 1, 1}; break;
    case vxDashDashDotDot: FStrokeDashArray = {3, 1, 1, 1, 1, 1}; break;
    default: FStrokeDashArray.clear(); break;
    }
    FStrokeDashOffset = 0;
}

// --- copies of the buffer -------------------------------------------------------------------------

void TvxCanvas::AssignTo(TPersistent* Dest) {
    auto* bitmap = dynamic_cast<TvxBitmap*>(Dest);
    if (!bitmap) {
        inherited::AssignTo(Dest);
        return;
    }
    bitmap->SetSize(FWidth, FHeight);
    // The bitmap has already been resized here, so without a buffer it still ends up with the
    // canvas's size.
    if (!FBuffered || !FBufferBits || !bitmap->Bits()) return;
    const auto* source = static_cast<const TvxColor*>(FBufferBits);
    // Each target row's address comes from the bitmap, so its rows need not be laid out like the
    // buffer's. The size_t cast keeps the row offset from overflowing int.
    for (int row = 0; row < FHeight; ++row)
        std::memcpy(bitmap->Scanline(row), source + static_cast<size_t>(row) * FWidth, FWidth * sizeof(TvxColor));
}

void TvxCanvas::SaveToBitmap(TvxBitmap* ABitmap) {
    if (ABitmap) AssignTo(ABitmap);
}

void TvxCanvas::SaveRectToBitmap(const TvxRect& ARect, TvxBitmap* ABitmap) {
    if (!ABitmap) return;
    // The size is the rounded-up extent and the start is the truncated corner: Left 10.25 and
    // Right 20.5 give ceil(10.25) = 11 columns, read from column 10 to column 20.
    const int w = static_cast<int>(std::ceil(ARect.Right - ARect.Left));
    const int h = static_cast<int>(std::ceil(ARect.Bottom - ARect.Top));
    ABitmap->SetSize(w, h);
    if (!FBuffered || !FBufferBits || !ABitmap->Bits()) return;
    const auto* source = static_cast<const TvxColor*>(FBufferBits);
    const int64_t top = Trunc(ARect.Top), left = Trunc(ARect.Left);
    for (int i = 0; i < h; ++i)
        std::memcpy(ABitmap->Scanline(i), source + (top + i) * FWidth + left, w * sizeof(TvxColor));
}

void TvxCanvas::SaveToStream(TStream* AStream) {
    if (!FBuffered) return;
    Owned<TvxBitmap> bitmap(Create<TvxBitmap>(FWidth, FHeight));
    // Copies all rows as one block, so it relies on the bitmap's rows lying in the buffer's order
    // without padding.
    SaveToBits(bitmap->Bits());
    bitmap->SaveBmpToStream(AStream);
}

// The caller provides the room, and its size is not checked: a 100 x 50 canvas writes 5000 pixels,
// or 20000 bytes.
void TvxCanvas::SaveToBits(void* ABits) {
    if (!FBuffered || !FBufferBits || !ABits) return;
    std::memcpy(ABits, FBufferBits, static_cast<size_t>(FWidth) * FHeight * sizeof(TvxColor));
}

// --- paths built here -----------------------------------------------------------------------------

void TvxCanvas::FillArc(const TvxPoint& Center, const TvxPoint& Radius, float StartAngle, float SweepAngle,
                        float AOpacity) {
    auto path = MakeOwned<TvxPathData>();
    path->AddArc(Center, Radius, StartAngle, SweepAngle);
    FillPath(path.get(), path->GetBounds(), AOpacity);
}

void TvxCanvas::DrawArc(const TvxPoint& Center, const TvxPoint& Radius, float StartAngle, float SweepAngle,
                        float AOpacity) {
    auto path = MakeOwned<TvxPathData>();
    path->AddArc(Center, Radius, StartAngle, SweepAngle);
    DrawPath(path.get(), path->GetBounds(), AOpacity);
}

void TvxCanvas::DrawPolygonPath(const TvxPolygon& Points, float AOpacity, bool fill) {
    auto path = MakeOwned<TvxPathData>();
    bool startFigure = true;
    for (size_t i = 0; i < Points.size(); ++i) {
        const TvxPoint& p = Points[i];
        // The marker is recognised by value, so a real vertex equal to ClosePolygon would end the
        // figure.
        const bool marker = p == ClosePolygon;
        // Filling {A, B, C, A} gives a move to A, lines to B and C, then a close in place of the
        // repeated A. A list ending in the marker is closed just once, as both conditions meet in
        // the same step.
        if (marker || (fill && i + 1 == Points.size())) {
            path->ClosePath();
            // The next point begins a new figure, so one list can hold several.
            startFigure = true;
        } else if (startFigure) {
            path->MoveTo(p);
            startFigure = false;
        } else {
            path->LineTo(p);
        }
    }
    if (fill)
        FillPath(path.get(), path->GetBounds(), AOpacity);
    else
        DrawPath(path.get(), path->GetBounds(), AOpacity);
}

void TvxCanvas::FillPolygon(const TvxPolygon& Points, float AOpacity) { DrawPolygonPath(Points, AOpacity, true); }

void TvxCanvas::DrawPolygon(const TvxPolygon& Points, float AOpacity) { DrawPolygonPath(Points, AOpacity, false); }

void TvxCanvas::DrawRectSides(const TvxRect& ARect, float XRadius, float YRadius, TvxCorners ACorners,
                              float AOpacity, TvxSides ASides, TvxCornerType ACornerType) {
    const float l = ARect.Left, t = ARect.Top, rt = ARect.Right, b = ARect.Bottom;
    float x = XRadius;
    float y = YRadius;
    // Radii that would overlap shrink to half the side, each axis on its own: width 30 with
    // XRadius 20 gives x = 15, and the straight part of the top has no length.
    if ((rt - l) - 2 * x < 0) x = (rt - l) / 2;
    if ((b - t) - 2 * y < 0) y = (b - t) / 2;
    const float hx = x / 2, hy = y / 2;

    auto path = MakeOwned<TvxPathData>();
    // A line when the side is drawn, a move when it is not.
    auto goTo = [&](TvxSide side, TvxPoint p) {
        if (ASides.Contains(side))
            path->LineTo(p);
        else
            path->MoveTo(p);
    };
    // The corner shapes of a rounded rectangle, as AddRectangle makes them.
    auto shape = [&](TvxPoint round1, TvxPoint round2, TvxPoint inner1, TvxPoint inner2, TvxPoint line1,
                     TvxPoint line2, TvxPoint end) {
        // Each call passes the points for every corner type and only those of ACornerType are
        // used. All four cases finish at end, so the next side starts from the same point
        // whichever shape is chosen.
        switch (ACornerType) {
        case vxCornerRound: path->CurveTo(round1, round2, end); break;
        case vxCornerBevel: path->LineTo(end); break;
        case vxCornerInnerRound: path->CurveTo(inner1, inner2, end); break;
        case vxCornerInnerLine:
            path->LineTo(line1);
            path->LineTo(line2);
            path->LineTo(end);
            break;
        }
    };

    // The outline runs clockwise from the upper end of the left side, and each piece starts where
    // the one before it stopped.
    path->MoveTo({l, t + y});
    if (ACorners.Contains(vxCornerTopLeft))
        shape({l, t + hy}, {l + hx, t}, {l + hx, t + y}, {l + x, t + hy}, {l + hx, t + y}, {l + x, t + hy},
              {l + x, t});
    else {
        // A square corner is shared by two sides: the left one runs up to the corner and the top
        // one away from it, each under its own flag. With only vxSideLeft chosen, the line stops
        // exactly at {l, t}.
        goTo(vxSideLeft, {l, t});
        goTo(vxSideTop, {l + x, t});
    }
    goTo(vxSideTop, {rt - x, t});
    if (ACorners.Contains(vxCornerTopRight))
        shape({rt - hx, t}, {rt, t + hy}, {rt - x, t + hy}, {rt - hx, t + y}, {rt - x, t + hy}, {rt - hx, t + y},
              {rt, t + y});
    else {
        goTo(vxSideTop, {rt, t});
        goTo(vxSideRight, {rt, t + y});
    }
    goTo(vxSideRight, {rt, b - y});
    if (ACorners.Contains(vxCornerBottomRight))
        shape({rt, b - hy}, {rt - hx, b}, {rt - hx, b - y}, {rt - x, b - hy}, {rt - hx, b - y}, {rt - x, b - hy},
              {rt - x, b});
    else {
        goTo(vxSideRight, {rt, b});
        goTo(vxSideBottom, {rt - x, b});
    }
    goTo(vxSideBottom, {l + x, b});
    if (ACorners.Contains(vxCornerBottomLeft))
        shape({l + hx, b}, {l, b - hy}, {l + x, b - hy}, {l + hx, b - y}, {l + x, b - hy}, {l + hx, b - y},
              {l, b - y});
    else {
        goTo(vxSideBottom, {l, b});
        goTo(vxSideLeft, {l, b - y});
    }
    // A line rather than ClosePath, which would return to the latest MoveTo, and that is not the
    // start once a side was skipped.
    if (ASides.Contains(vxSideLeft)) path->LineTo({l, t + y});
    DrawPath(path.get(), ARect, AOpacity);
}

// --- text measuring -------------------------------------------------------------------------------

float TvxCanvas::TextWidth(const std::string& AText) {
    std::string line = AText;
    if (AText.find('\n') != std::string::npos) {
        // Lines end at CR LF, LF or CR; the first of the longest (by characters) is measured.
        std::vector<std::string> lines(1);
        for (size_t i = 0; i < AText.size(); ++i) {
            const char ch = AText[i];
            if (ch == '\r' || ch == '\n') {
                // Takes the LF together with its CR, so "ab\r\ncd" gives two lines and not an
                // empty third between them.
                if (ch == '\r' && i + 1 < AText.size() && AText[i + 1] == '\n') ++i;
                lines.emplace_back();
            } else {
                lines.back() += ch;
            }
        }
        size_t longest = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            const size_t length = Utf8Length(lines[i]);
            // The first line is taken even when empty; otherwise a text of line breaks alone would
            // be measured with its breaks still in it. The strict comparison makes
            // "ab\nabcd\nwxyz" measure "abcd".
            if (i == 0 || length > longest) {
                line = lines[i];
                longest = length;
            }
        }
    }
    TvxRect r{0, 0, 10000, 20};
    // r is both the box to overwrite and, by reference, the clip rectangle, so a back end cannot
    // count on AClipRect once it has written ARect. The added "x" is part of the result, also for
    // an empty text.
    MeasureText(r, r, line + "x", false, vxTextAlignNear, vxTextAlignCenter);
    return r.Right - r.Left;
}

float TvxCanvas::TextHeight(const std::string& AText) {
    TvxRect r{0, 0, 10000, 10000};
    // The text goes in whole, line breaks included, and without the "x" that TextWidth adds. Only
    // the difference of the edges is used, so where the alignment places the box does not matter.
    MeasureText(r, r, AText, false, vxTextAlignNear, vxTextAlignCenter);
    return r.Bottom - r.Top;
}

} // namespace zf
