/*
 * Styles window frames and draws one button from bitmaps. The windows keep their settings in
 * fields, and ApplyStyle looks up named parts of the style, such as "close" and "back", and pushes
 * the settings into those it finds. A HUD window runs the plain window's step first and then
 * refines the result. Its brush changes call ApplyStyle directly, while the close button, size
 * grip and shadow switches go through Reapply. The bitmap button picks its picture by pressed and
 * hover state and repaints when that state changes.
 */
#include "vector/controls/windows.h"

#include "rtl/string_utils.h"
#include "vector/controls/window_parts.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/font.h"
#include "vector/core/geometry.h"
#include "vector/scene/shapes.h"

namespace zf {

ZF_PUBLISHED(TvxWindow) {
    using C = TvxWindow;
    c.Property("ShowCloseButton", &C::ShowCloseButton, &C::SetShowCloseButton).Default(true);
    c.Property("ShowSizeGrip", &C::ShowSizeGrip, &C::SetShowSizeGrip).Default(true);
    c.Property("OnCloseClick", &C::OnCloseClick, &C::SetOnCloseClick);
    c.Property("AutoTranslate", &C::AutoTranslate, &C::SetAutoTranslate).Default(true);
    c.Property("Font", &C::Font, &C::SetFont);
    c.Property("FontFill", &C::FontFill, &C::SetFontFill);
    c.Property("TextAlign", &C::TextAlign, &C::SetTextAlign).Default(vxTextAlignNear);
    c.Property("Text", &C::Text, &C::SetText).Kind(tkWString);
}
ZF_PUBLISHED(TvxHudWindow) {
    using C = TvxHudWindow;
    c.Property("Fill", &C::Fill, &C::SetFill);
    c.Property("Stroke", &C::Stroke, &C::SetStroke);
    c.Property("StrokeThickness", &C::StrokeThickness, &C::SetStrokeThickness).Default(1.0f);
    c.Property("StrokeCap", &C::StrokeCap, &C::SetStrokeCap).Default(vxCapFlat);
    c.Property("StrokeDash", &C::StrokeDash, &C::SetStrokeDash).Default(vxDashSolid);
    c.Property("StrokeJoin", &C::StrokeJoin, &C::SetStrokeJoin).Default(vxJoinMiter);
    c.Property("ButtonAlign", &C::ButtonAlign, &C::SetButtonAlign).Default(vxButtonAlignLeft);
    c.Property("ShowCaption", &C::ShowCaption, &C::SetShowCaption).Default(true);
    c.Property("DisableShadowOnOSX", &C::DisableShadowOnOSX, &C::SetDisableShadowOnOSX).Default(true);
}
ZF_IMPLEMENT_CLASS(TvxLayerWindow)
ZF_PUBLISHED(TvxBitmapStateButton) {
    using C = TvxBitmapStateButton;
    c.Property("Bitmap", &C::Bitmap, &C::SetBitmap);
    c.Property("BitmapHot", &C::BitmapHot, &C::SetBitmapHot);
    c.Property("BitmapDown", &C::BitmapDown, &C::SetBitmapDown);
}

// --- TvxWindow --------------------------------------------------------------------------------------------

TvxWindow::TvxWindow(TComponent* AOwner) : TvxTextControl(AOwner) {
    FAutoTranslate = true;
    FTextAlign = vxTextAlignNear;
    FHitTest = false;
    SetWidth(200);
    SetHeight(200);
}

void TvxWindow::ApplyStyle() {
    TvxTextControl::ApplyStyle();
    // A style may lack a part or give it another type; the cast then yields null and the part is
    // skipped.
    if (auto* close = dynamic_cast<TvxVisualObject*>(FindResource("close"))) {
        close->SetVisible(FShowCloseButton);
        if (auto* button = dynamic_cast<TvxCloseButton*>(close); button && FOnCloseClick) {
            // With a handler set, the button must stop closing the form by itself, so that the
            // handler decides what a click does. The handler is copied at this moment, so one set
            // later reaches the button at the next ApplyStyle.
            button->SetCloseForm(false);
            button->SetOnCloseClick(FOnCloseClick);
        }
    }
    if (auto* grip = dynamic_cast<TvxVisualObject*>(FindResource("sizegrip"))) grip->SetVisible(FShowSizeGrip);
}

void TvxWindow::SetShowCloseButton(bool Value) {
    if (FShowCloseButton == Value) return;
    FShowCloseButton = Value;
    Reapply();
}

void TvxWindow::SetShowSizeGrip(bool Value) {
    if (FShowSizeGrip == Value) return;
    FShowSizeGrip = Value;
    Reapply();
}

// --- TvxHudWindow -----------------------------------------------------------------------------------------

TvxHudWindow::TvxHudWindow(TComponent* AOwner) : TvxWindow(AOwner) {
    // Shared by both brushes, so editing a brush in place restyles the window just as the setters
    // do. It stays quiet during loading, when ApplyStyle would otherwise run for each brush
    // change.
    auto restyle = [this](TObject*) {
        if (!IsLoading()) ApplyStyle();
    };
    FFill = Create<TvxBrush>(vxBrushSolid, 0xEA2F2F2F);
    FFill->SetOnChanged(restyle);
    FStroke = Create<TvxBrush>(vxBrushSolid, 0x5B000000);
    FStroke->SetOnChanged(restyle);
    FFont->SetStyle(vxFontBold);
}

TvxHudWindow::~TvxHudWindow() {
    // The brushes' change handlers capture this window, so the brushes must not outlive it.
    FreeAndNil(FFill);
    FreeAndNil(FStroke);
}

void TvxHudWindow::SetDisableShadowOnOSX(bool Value) {
    if (FDisableShadowOnOSX == Value) return;
    FDisableShadowOnOSX = Value;
    Reapply();
}

void TvxHudWindow::ApplyStyle() {
    TvxWindow::ApplyStyle();
    const float t = FStrokeThickness;
    if (auto* close = dynamic_cast<TvxCloseButton*>(FindResource("close"))) {
        close->SetAlign(FButtonAlign == vxButtonAlignRight ? vaRight : vaLeft);
        // The inherited step has set the visibility from ShowCloseButton. Testing it first means
        // ShowCaption can hide the button but cannot bring back one that ShowCloseButton has
        // hidden.
        if (close->Visible()) {
            close->SetVisible(FShowCaption);
            close->SetDesignHide(!FShowCaption);
        }
    }
    if (auto* back = dynamic_cast<TvxShape*>(FindResource("back"))) back->Fill()->Assign(FFill);
    if (auto* stroke = dynamic_cast<TvxShape*>(FindResource("stroke"))) {
        stroke->Stroke()->Assign(FStroke);
        stroke->SetStrokeThickness(t);
        stroke->SetStrokeCap(FStrokeCap);
        stroke->SetStrokeDash(FStrokeDash);
        stroke->SetStrokeJoin(FStrokeJoin);
        stroke->Margins()->SetRect({t, t, t, t});
    }
    if (auto* caption = dynamic_cast<TvxVisualObject*>(FindResource("caption"))) {
        // The caption grows with the border: at thickness 3 it is 23 high with 3 of padding on
        // top, which leaves 20 for its content.
        caption->SetHeight(t + 20);
        caption->Padding()->SetRect({t, t, t, 0});
        caption->SetVisible(FShowCaption);
        caption->SetDesignHide(!FShowCaption);
    }
    if (auto* text = dynamic_cast<TvxVisualObject*>(FindResource("text"))) {
        text->SetVisible(FShowCaption);
        text->SetDesignHide(!FShowCaption);
    }
}

// --- TvxBitmapStateButton ---------------------------------------------------------------------------------

TvxBitmapStateButton::TvxBitmapStateButton(TComponent* AOwner) : TvxCustomButton(AOwner) {
    FBitmap = Create<TvxBitmap>(1, 1);
    FBitmap->SetOnChange([this](TObject*) { Repaint(); });
    FBitmapHot = Create<TvxBitmap>(1, 1);
    FBitmapDown = Create<TvxBitmap>(1, 1);
    SetWidth(64);
    SetHeight(64);
}

TvxBitmapStateButton::~TvxBitmapStateButton() {
    FreeAndNil(FBitmap);
    FreeAndNil(FBitmapHot);
    FreeAndNil(FBitmapDown);
}

void TvxBitmapStateButton::StartTriggerAnimation(TvxObject* AInstance, const std::string& ATrigger) {
    TvxCustomButton::StartTriggerAnimation(AInstance, ATrigger);
    // The style does not paint this button, so a pressed-state trigger has to ask for the redraw
    // here.
    if (ContainsText(ATrigger, "IsPressed")) Repaint();
}

void TvxBitmapStateButton::MouseEnter() {
    TvxCustomButton::MouseEnter();
    Repaint();
}

void TvxBitmapStateButton::MouseLeave() {
    TvxCustomButton::MouseLeave();
    Repaint();
}

TvxBitmap* TvxBitmapStateButton::StateBitmap() {
    // Pressed is tested before hover, since both can hold while the button is held down.
    if (IsPressed()) return FBitmapDown;
    if (IsMouseOver()) return FBitmapHot;
    return FBitmap;
}

TvxRect TvxBitmapStateButton::StateRect() {
    TvxBitmap* b = StateBitmap();
    TvxRect r{0, 0, static_cast<float>(b->Width()), static_cast<float>(b->Height())};
    // The fit works on a copy because r must keep the bitmap's full size for centring. A result
    // above 1 means the bitmap is larger than the button, and the shrunken rectangle is used. On a
    // 64 by 64 button, a 32 by 32 bitmap keeps its size and lands at 16 to 48 on both axes.
    TvxRect fitted = r;
    if (vxFitRect(fitted, LocalRect()) > 1) return fitted;
    vxRectCenter(r, LocalRect());
    return r;
}

void TvxBitmapStateButton::Paint() {
    TvxCanvas* canvas = Canvas();
    if (!canvas) return;
    TvxBitmap* b = StateBitmap();
    canvas->DrawBitmap(b, {0, 0, static_cast<float>(b->Width()), static_cast<float>(b->Height())}, StateRect(),
                       AbsoluteOpacity(), false, 0);
}

} // namespace zf
