/*
 * Holds a text object that picks one of four ways to paint: plain, separator line, markup or
 * stretched path. Paint saves the canvas, clips to the object and hands over to the painter for
 * the paint type; the separator is looked for only outside the markup and stretched types. Changes
 * to the text or the font refresh the effects, refit the size when AutoSize is on and ask for a
 * repaint. Fitting the size also realigns the parent. Markup painting creates hotspot children for
 * its links, and their mouse-up handlers lead to OnHotspotClick.
 */
#include "vector/scene/text_object.h"

#include <cmath>

#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/color_text.h"
#include "vector/core/font.h"
#include "vector/core/geometry.h"
#include "vector/core/path_data.h"
#include "vector/core/positions.h"
#include "vector/scene/hotspots.h"
#include "vector/scene/path_object.h"

namespace zf {

ZF_PUBLISHED(TvxText) {
    using T = TvxText;
    // The defaults repeat the member initialisers in the header, so a change to one needs the same
    // change to the other.
    c.Property("AllowSeparator", &T::AllowSeparator, &T::SetAllowSeparator).Default(true);
    c.Property("AutoSize", &T::AutoSize, &T::SetAutoSize).Default(false);
    c.Property("Font", &T::Font, &T::SetFont);
    c.Property("HorzTextAlign", &T::HorzTextAlign, &T::SetHorzTextAlign).Default(vxTextAlignCenter);
    c.Property("PaintType", &T::PaintType, &T::SetPaintType).Default(vxNormal);
    c.Property("ShowShadow", &T::ShowShadow, &T::SetShowShadow).Default(false);
    c.Property("Text", &T::Text, &T::SetText).Kind(tkWString);
    c.Property("TextPadding", &T::TextPadding, &T::SetTextPadding);
    c.Property("VertTextAlign", &T::VertTextAlign, &T::SetVertTextAlign).Default(vxTextAlignCenter);
    c.Property("WordWrap", &T::WordWrap, &T::SetWordWrap).Default(true);
    c.Property("OnHotspotClick", &T::OnHotspotClick, &T::SetOnHotspotClick);
}

TvxText::TvxText(TComponent* AOwner) : TvxShape(AOwner) {
    FFill->SetSolidColor(0xFF000000);
    FStroke->SetStyle(vxBrushNone);
    FFont = Create<TvxFont>();
    // The handlers capture this; the font and the padding are owned and freed in the destructor,
    // so their handlers do not outlive the object.
    FFont->SetOnChanged([this](TObject*) { FontChanged(); });
    FTextPadding = Create<TvxBounds>(TvxRect{});
    FTextPadding->SetOnChange([this](TObject*) { PaddingChanged(); });
}

TvxText::~TvxText() {
    FreeAndNil(FFont);
    FreeAndNil(FTextPadding);
}

Variant TvxText::GetData() { return Variant(FText); }
void TvxText::SetData(const Variant& Value) { SetText(Value.AsString()); }

bool TvxText::IsSeparator() const { return FAllowSeparator && FText == "-"; }

// The text also drives Enabled and CanFocused: a separator turns both off, and a change to another
// text turns both on.
void TvxText::SetText(const std::string& Value) {
    if (FText == Value) return;
    FText = Value;
    UpdateEffects();
    if (FAutoSize) AdjustSize();
    SetEnabled(!IsSeparator());
    SetCanFocused(!IsSeparator());
    Repaint();
}

void TvxText::SetFont(TvxFont* Value) {
    FFont->Assign(Value);
    if (FAutoSize) AdjustSize();
}

void TvxText::FontChanged() {
    UpdateEffects();
    if (FAutoSize) AdjustSize();
    Repaint();
}

void TvxText::SetTextPadding(TvxBounds* Value) { FTextPadding->Assign(Value); }

// AdjustSize runs for both values, but it measures and realigns the parent only while AutoSize is
// on, so switching off leaves the present size.
void TvxText::SetAutoSize(bool Value) {
    if (FAutoSize == Value) return;
    FAutoSize = Value;
    AdjustSize();
}

void TvxText::SetPaintType(TvxTextPaintType Value) {
    if (FPaintType == Value) return;
    ResetHotspots("");
    UpdateEffects();
    FPaintType = Value;
    // The field is written directly, so no size is fitted here: a stretched text follows the
    // object's size, not the other way round.
    if (Value == vxStretched) FAutoSize = false;
    Repaint();
}

void TvxText::Realign() {
    TvxShape::Realign();
    if (FAutoSize) AdjustSize();
}

void TvxText::AdjustSize() {
    if (!IsAlignEnabled()) return;
    // Setting the size can call Realign, which comes back to AdjustSize; with aligning off, the
    // check above ends that second call.
    DisableAlign();
    try {
        if (FAutoSize && Canvas() && !FText.empty()) {
            // Wrapped text keeps the object's width and is measured for height; unwrapped text is
            // measured in a 1000 by 1000 box for width.
            TvxRect r = FWordWrap ? TvxRect{0, 0, Width(), 1000} : TvxRect{0, 0, 1000, 1000};
            vxMeasureText(r, r, FText, FFont, FWordWrap, FHorzTextAlign, FVertTextAlign);
            // Only one side changes. Unwrapped, a measured right edge of 80 with a font size of 12
            // gives a width of 86.
            if (FWordWrap) SetHeight(vxRectHeight(r));
            else SetWidth(r.Right + FFont->Size() / 2);
        }
    } catch (...) {
        EnableAlign();
        throw;
    }
    // Aligning is on again before the parent realigns, so the parent can place this object by its
    // new size.
    EnableAlign();
    if (FAutoSize && Canvas())
        if (TvxVisualObject* parent = Parent() ? Parent()->Visual() : nullptr) parent->Realign();
}

void TvxText::Paint() {
    TvxCanvas* canvas = Canvas();
    if (!canvas) return;
    // The font style and fill colour are kept by hand and put back after RestoreCanvas, on the
    // normal path and on an exception alike.
    const TvxFontStyle style = canvas->Font()->Style();
    const TvxColor color = canvas->Fill()->SolidColor();
    const int state = canvas->SaveCanvas();
    auto restore = [&] {
        canvas->RestoreCanvas(state);
        canvas->Font()->SetStyle(style);
        canvas->Fill()->SetSolidColor(color);
    };
    try {
        canvas->IntersectClipRect(LocalRect());
        canvas->Font()->Assign(FFont);
        switch (FPaintType) {
            case vxHTML:
                // Markup is laid out only when the object is not animating and can be seen, since
                // each such painting rebuilds the hotspots.
                if (!FAnimating && AbsoluteOpacity() > 0) PaintHTML();
                break;
            case vxStretched: PaintStretched(); break;
            default:
                if (IsSeparator()) PaintSeparator();
                else PaintPlain();
                break;
        }
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

void TvxText::PaintPlain() {
    TvxCanvas* canvas = Canvas();
    const TvxRect local = LocalRect();
    if (FShowShadow) {
        canvas->Fill()->SetColor(FShadowColor);
        TvxRect shadow{local.Left - FTextPadding->Left(), local.Top - FTextPadding->Top(),
                       local.Right + FTextPadding->Right(), local.Bottom + FTextPadding->Bottom()};
        // The shadow box moves up by 1.5: with no padding, a local box from 0 to 20 becomes -1.5
        // to 18.5.
        shadow.Top -= 1.5f;
        shadow.Bottom -= 1.5f;
        canvas->FillText(shadow, local, FText, FWordWrap, AbsoluteOpacity(), FHorzTextAlign, FVertTextAlign);
        // The shadow colour has replaced the text colour, so the fill is set back before the text
        // goes on top.
        canvas->Fill()->SetSolidColor(FFill->SolidColor());
    }
    canvas->FillText(local, local, FText, FWordWrap, AbsoluteOpacity(), FHorzTextAlign, FVertTextAlign);
}

void TvxText::PaintSeparator() {
    TvxCanvas* canvas = Canvas();
    const TvxRect r = LocalRect();
    canvas->SetStrokeThickness(1);
    canvas->Stroke()->Assign(canvas->Fill());
    // The half puts a line one unit thick on whole pixel rows: a height of 21 gives y = 10.5,
    // covering 10 to 11.
    const float y = std::trunc(Height() / 2) + 0.5f;
    canvas->DrawLine({r.Left - 0.5f, y}, {r.Right + 0.5f, y}, AbsoluteOpacity() / 2);
}

void TvxText::PaintHTML() {
    ResetHotspots("");
    TvxCanvas* canvas = Canvas();
    std::vector<TvxHotspot*> links;
    TvxRect r = LocalRect(), box;
    PaintHTMLText(canvas, FText, r, box, Scale()->X(), AbsoluteOpacity(), false, &links,
                  FTrustedMarkup ? vxMarkupTrusted : vxMarkupUntrusted);
    for (TvxHotspot* h : links) {
        h->SetID(std::to_string(ObjectHandle(this)));
        // The handler may capture h because it is stored in h itself.
        h->SetOnMouseUp([this, h](TObject*, TMouseButton button, TShiftState, float, float) {
            DoHotspotClick(h, button);
        });
        AddObject(h);
    }
}

void TvxText::PaintStretched() {
    TvxCanvas* canvas = Canvas();
    auto path = MakeOwned<TvxPath>();
    TvxRect r = LocalRect();
    // Shrinks the box by a third of the font size on each side: size 12 turns 100 by 40 into 4, 4,
    // 96, 36.
    vxInflateRect(r, -FFont->Size() / 3, -FFont->Size() / 3);
    if (!canvas->TextToPath(path->Data(), r, FText, FWordWrap, FHorzTextAlign, FVertTextAlign)) return;
    if (FShowShadow) {
        canvas->Fill()->SetColor(FShadowColor);
        canvas->FillPath(path->Data(), {r.Left, r.Top - 1, r.Right, r.Bottom - 1.5f}, Opacity());
        canvas->Fill()->SetSolidColor(FFill->SolidColor());
    }
    canvas->FillPath(path->Data(), r, Opacity());
}

void TvxText::DoHotspotClick(TvxHotspot* AHotspot, TMouseButton AButton) {
    // Stored before the event fires, so the handler can already read LastHotspotButton.
    FLastButton = AButton;
    if (FOnHotspotClick) FOnHotspotClick(AHotspot);
}

// Counts open angle brackets and keeps characters at depth zero: "a<b>c</b>" gives "ac". A lone
// ">" outside a tag is kept, while a "<" that is never closed drops the rest, so "2<3" gives "2".
std::string TvxText::StrippedText() const {
    std::string out;
    int depth = 0;
    for (char c : FText) {
        if (c == '<') ++depth;
        else if (c == '>' && depth > 0) --depth;
        else if (depth == 0) out += c;
    }
    return out;
}

} // namespace zf
