/*
 * Renders a text as a filled, stroked and optionally shadowed outline into the layer's bitmap, and
 * turns changes of its settings into renders and reports. Changed notes which action took place;
 * UpdateLayer then renders, calls OnFontChange, rebuilds the mask and clears the action. The
 * brushes, the font and the shadow settings reach the same path through callbacks bound in the
 * constructor. BeginUpdate holds UpdateLayer back, so a group of changes is rendered by it only
 * when EndUpdate closes the group. A font change goes through FontChanged first, which measures
 * the text again while AutoSize is on.
 */
#include "layers/text_layer.h"

#include <algorithm>
#include <cmath>

#include "framework/translation.h"
#include "layers/layer_lists.h"
#include "vector/core/canvas.h"
#include "vector/core/color_text.h"
#include "vector/core/geometry.h"
#include "vector/scene/markup_text.h"

namespace zf {

// A declared default must agree with the value a new layer starts with: a layer text leaves out
// what equals the default, and a plain reader then keeps the constructor's value. StrokeThickness,
// for one, is 1 both here and in the class.
ZF_PUBLISHED(TvxTextLayer) {
    using T = TvxTextLayer;
    c.Property("Fill", &T::Fill, &T::SetFill);
    c.Property("FillOpacity", &T::FillOpacity, &T::SetFillOpacity).Default(1.0f);
    c.Property("Font", &T::Font, &T::SetFont);
    c.Property("FontStyle", &T::FontStyle, &T::SetFontStyle).Default(TvxMacFontStyle{});
    c.Property("ShowShadow", &T::ShowShadow, &T::SetShowShadow).Default(false);
    c.Property("ShadowSettings", &T::ShadowSettings, &T::SetShadowSettings);
    c.Property("Stroke", &T::Stroke, &T::SetStroke);
    c.Property("StrokeThickness", &T::StrokeThickness, &T::SetStrokeThickness).Default(1.0f);
    c.Property("StrokeCap", &T::StrokeCap, &T::SetStrokeCap).Default(vxCapFlat);
    c.Property("StrokeJoin", &T::StrokeJoin, &T::SetStrokeJoin).Default(vxJoinMiter);
    c.Property("StrokeDash", &T::StrokeDash, &T::SetStrokeDash).Default(vxDashSolid);
    c.Property("StrokeOpacity", &T::StrokeOpacity, &T::SetStrokeOpacity).Default(1.0f);
    c.Property("Text", &T::Text, &T::SetText).Kind(tkWString);
    c.Property("TextAlign", &T::TextAlign, &T::SetTextAlign).Default(vxTextAlignCenter);
    c.Property("TextVAlign", &T::TextVAlign, &T::SetTextVAlign).Default(vxTextAlignCenter);
    c.Property("WordWrap", &T::WordWrap, &T::SetWordWrap).Default(false);
    c.Property("PaintMode", &T::PaintMode, &T::SetPaintMode).Default(vxPaintModeStretch);
    c.Property("OnFontChange", &T::OnFontChange, &T::SetOnFontChange);
}

TvxTextLayer::TvxTextLayer(TComponent* AOwner)
    : TvxLayer(AOwner), FFill(Create<TvxBrush>(vxBrushSolid, 0xFFFFFFFF)), FFont(Create<TvxFont>()),
      FTextPath(Create<TvxPathData>()), FShadowSettings(Create<TvxShadowSettings>()),
      FStroke(Create<TvxBrush>(vxBrushNone, 0xFF000000)) {
    // Set before OnChanged is bound, so the half-built layer gets no FontChanged call.
    FFont->SetSize(100);
    FText = TranslateText("Text") + std::to_string(Index() + 1);
    FFill->SetOnChanged([this](TObject*) { Changed(vxLayerFill); });
    FStroke->SetOnChanged([this](TObject*) { Changed(vxLayerStroke); });
    FShadowSettings->SetOnChange([this](TObject*) { Changed(FShadowSettings->Action()); });
    FFont->SetOnChanged([this](TObject*) { FontChanged(); });
    // The font size and the first text both go into the measure, so it comes after them.
    const TvxPoint size = MeasuredSize();
    BeginUpdate();
    TvxLayer::SetWidth(size.X);
    TvxLayer::SetHeight(size.Y);
    // The count is lowered by hand: EndUpdate would run UpdateLayer, which renders and reports a
    // layer still under construction.
    --FUpdateCount;
}

TvxTextLayer::~TvxTextLayer() {
    FreeAndNil(FFill);
    FreeAndNil(FFont);
    FreeAndNil(FTextPath);
    FreeAndNil(FShadowSettings);
    FreeAndNil(FStroke);
}

TvxPoint TvxTextLayer::MeasuredSize() {
    return {vxTextWidth(FText, FFont, vxNormal), vxTextHeight(FText, FFont, vxNormal)};
}

void TvxTextLayer::Changed(TvxLayerAction AAction) {
    FAction = AAction;
    UpdateLayer();
}

void TvxTextLayer::FontChanged() {
    // Opens AutoSizeChanged for the length of this call. The flag is lowered on an exception too,
    // or later calls from elsewhere would resize the layer.
    FFontChanging = true;
    try {
        FAction = vxLayerFont;
        // AutoSizeChanged ends in UpdateLayer itself when the size changes, so calling both would
        // render twice.
        if (FAutoSize)
            AutoSizeChanged();
        else
            UpdateLayer();
    } catch (...) {
        FFontChanging = false;
        throw;
    }
    FFontChanging = false;
}

void TvxTextLayer::AutoSizeChanged() {
    // Only a font change measures the text again; a call from anywhere else leaves the bounds as
    // they are.
    if (!FFontChanging) return;
    const TvxPoint size = MeasuredSize();
    if (size.X == Width() && size.Y == Height()) return;
    BeginUpdate();
    // The base setters are named outright, because the overrides here would each add an
    // UpdateLayer. Both sides change under one raised count, and the single UpdateLayer below
    // renders the final size.
    TvxLayer::SetWidth(size.X);
    TvxLayer::SetHeight(size.Y);
    --FUpdateCount;
    UpdateLayer();
}

void TvxTextLayer::UpdateLayer() {
    // FAction is kept while updates are held, so the call that finally gets through reports the
    // last action noted.
    if (IsUpdating()) return;
    if (CanRender()) Refresh();
    if (FOnFontChange) FOnFontChange(this);
    RebuildMask();
    // Cleared after the handler, which can still ask for the action. The undo history refuses
    // vxLayerNone, so a leftover action must not name a later report.
    FAction = vxLayerNone;
}

void TvxTextLayer::EndUpdate() {
    // The base goes first to lower the count; with updates nested, UpdateLayer still returns until
    // the outermost one ends.
    TvxLayer::EndUpdate();
    UpdateLayer();
}

void TvxTextLayer::SetWidth(float value) {
    TvxLayer::SetWidth(value);
    UpdateLayer();
}
void TvxTextLayer::SetHeight(float value) {
    TvxLayer::SetHeight(value);
    UpdateLayer();
}
void TvxTextLayer::SetRotateAngle(float value) {
    TvxLayer::SetRotateAngle(value);
    UpdateLayer();
}
void TvxTextLayer::SetScale(float value) {
    // The new bounds render the text already, unless they are the old ones.
    const int64_t renders = RenderCount();
    TvxLayer::SetScale(value);
    if (FAutoSize && RenderCount() == renders) Refresh();
}
void TvxTextLayer::SetBoundsRect(const TvxRect& R) {
    TvxLayer::SetBoundsRect(R);
}

void TvxTextLayer::SetText(const std::string& value) {
    // The new value is stored before Changed, which may render from it at once, and an equal value
    // reports nothing. The bounds are not measured again here: a longer text is fitted into the
    // same rectangle.
    if (FText != value) FText = value, Changed(vxLayerText);
}
void TvxTextLayer::SetFontStyle(TvxMacFontStyle value) {
    if (FFontStyle != value) FFontStyle = value, Changed(vxLayerFontStyle);
}
void TvxTextLayer::SetWordWrap(bool value) {
    // Reported as a font change, so within one merge window the history can join it with a font
    // edit of the same layer.
    if (FWordWrap != value) FWordWrap = value, Changed(vxLayerFont);
}
void TvxTextLayer::SetFillOpacity(float value) {
    if (FFillOpacity != value) FFillOpacity = value, Changed(vxLayerFillOpacity);
}
void TvxTextLayer::SetStrokeOpacity(float value) {
    if (FStrokeOpacity != value) FStrokeOpacity = value, Changed(vxLayerStrokeOpacity);
}
void TvxTextLayer::SetStrokeThickness(float value) {
    if (FStrokeThickness != value) FStrokeThickness = value, Changed(vxLayerStrokeThickness);
}
void TvxTextLayer::SetStrokeCap(TvxStrokeCap value) {
    // Cap, dash and join share one action with the stroke brush, so quick changes among them can
    // become a single undo step.
    if (FStrokeCap != value) FStrokeCap = value, Changed(vxLayerStroke);
}
void TvxTextLayer::SetStrokeDash(TvxStrokeDash value) {
    if (FStrokeDash != value) FStrokeDash = value, Changed(vxLayerStroke);
}
void TvxTextLayer::SetStrokeJoin(TvxStrokeJoin value) {
    if (FStrokeJoin != value) FStrokeJoin = value, Changed(vxLayerStroke);
}
void TvxTextLayer::SetShowShadow(bool value) {
    if (FShowShadow != value) FShowShadow = value, UpdateLayer();
}
void TvxTextLayer::SetPaintMode(TvxLayerPaintMode value) {
    if (FPaintMode != value) FPaintMode = value, UpdateLayer();
}
void TvxTextLayer::SetTextAlign(TvxTextAlign value) {
    if (FTextAlign == value) return;
    FTextAlign = value;
    FAction = vxLayerTextAlign;
    DoChange();
}
void TvxTextLayer::SetTextVAlign(TvxTextAlign value) {
    if (FTextVAlign == value) return;
    FTextVAlign = value;
    DoChange();
}

TvxPoint TvxTextLayer::ShadowPos() const {
    if (!FShowShadow || FShadowSettings->Opacity() <= 0) return {};
    const double a = FShadowSettings->Angle() * M_PI / 180;
    // The angle is in degrees and the sine is negated because y grows downwards: angle 45 and
    // distance 10 give about (7.07, -7.07), up and to the right.
    return {float(std::cos(a) * FShadowSettings->Distance()), float(-std::sin(a) * FShadowSettings->Distance())};
}

void TvxTextLayer::FromString(const std::string& AText) {
    const bool autoSize = FAutoSize;
    // Reading the font would otherwise measure the text and overwrite the size that the same text
    // carries.
    FAutoSize = false;
    try {
        TvxLayer::FromString(AText);
    } catch (...) {
        FAutoSize = autoSize;
        throw;
    }
    // The text leaves AutoSize out while it is on: a layer copied with it off keeps it off.
    FAutoSize = AText.find("\n  AutoSize = False") == std::string::npos && autoSize;
}

void TvxTextLayer::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TvxTextLayer*>(Source);
    if (!s) {
        // The base text of a layer (an undo step) carries the base values: they are taken, the text stays.
        if (auto* layer = dynamic_cast<TvxLayer*>(Source)) {
            BeginUpdate();
            BaseAssign(layer);
            EndUpdate();
        }
        return;
    }
    // The Assign calls below fire the change callbacks, but UpdateLayer returns until EndUpdate,
    // so it renders no half-copied look. The path and text rectangle are not copied, since
    // rendering makes them anew.
    BeginUpdate();
    TvxLayer::Assign(s);
    FFill->Assign(s->FFill);
    FFillOpacity = s->FFillOpacity;
    FFont->Assign(s->FFont);
    FFontStyle = s->FFontStyle;
    FShowShadow = s->FShowShadow;
    FShadowSettings->Assign(s->FShadowSettings);
    FStroke->Assign(s->FStroke);
    FStrokeThickness = s->FStrokeThickness;
    FStrokeCap = s->FStrokeCap;
    FStrokeJoin = s->FStrokeJoin;
    FStrokeDash = s->FStrokeDash;
    FStrokeOpacity = s->FStrokeOpacity;
    FText = s->FText;
    FTextAlign = s->FTextAlign;
    FTextVAlign = s->FTextVAlign;
    FWordWrap = s->FWordWrap;
    FPaintMode = s->FPaintMode;
    EndUpdate();
}

void TvxTextLayer::RenderContent() {
    TvxBitmap* picture = Bitmap();
    if (!picture) return;
    float s = Scale();
    TvxRect R = OwnRect();
    // This scale sizes the shadow margin, the blur and the stroke thickness below.
    if (Layers() && CanRender() && FAutoSize) s = DrawScale();
    FTextRect = vxOffsetRectRect(R, -R.Left, -R.Top);
    // Outside stretch mode the text keeps its measured size instead of filling the layer. In a
    // list the font size follows the picture: a PictureSize of 1200 gives 50.
    if (FPaintMode != vxPaintModeStretch) {
        auto font = MakeOwned<TvxFont>();
        font->Assign(FFont);
        if (Layers() && Layers()->PictureSize() > 0) font->SetSize(Layers()->PictureSize() / 24.0f);
        const TvxPoint size = vxTextSize(FText, font.get(), vxNormal, vxRectWidth(FTextRect));
        FTextRect = {0, 0, size.X, size.Y};
    }
    const bool descends = FText.find_first_of("gjpq") != std::string::npos;
    const float d = descends ? Height() / 5 : 0;
    // Without a descender the text gives up a strip at the bottom for the underline. At height 120
    // and no margin the text ends at 110, lw is 5 and the underline lies from 115 to 120.
    if (FFontStyle.Contains(mfsUnderline) && d == 0) FTextRect.Bottom -= Height() / 12;
    // Room on each side for the shadow, kept even while it is hidden: size 6 and distance 4 at
    // scale 1.5 give 15.
    const float e = (FShadowSettings->Size() + FShadowSettings->Distance()) * s;
    const TvxRect M{e, e, e, e};
    // Cleared before the early returns, so a hidden layer or an empty text leaves no old lettering
    // behind.
    picture->Clear(0);
    if (!Visible() || FText.empty()) return;

    // The drawing is made apart and copied at the end. A 100 by 40 layer with a margin of 15 needs
    // 130 by 70.
    auto work = MakeOwned<TvxBitmap>(int(std::nearbyint(vxRectWidth(R) + 2 * std::fabs(e))),
                                     int(std::nearbyint(vxRectHeight(R) + 2 * std::fabs(e))));
    if (work->IsEmpty()) return;
    TvxCanvas* canvas = work->Canvas();
    canvas->Font()->Assign(FFont);
    // A fixed size serves here, whatever Font says, because the path is fitted into the text
    // rectangle when drawn.
    canvas->Font()->SetSize(99);
    const bool bold = FFontStyle.Contains(mfsBold), italic = FFontStyle.Contains(mfsItalic);
    canvas->Font()->SetStyle(bold && italic ? vxFontBoldItalic
                             : bold         ? vxFontBold
                             : italic       ? vxFontItalic
                                            : vxFontRegular);
    FTextPath->Clear();
    canvas->TextToPath(FTextPath, {0, 0, 99999, 999}, FText, FWordWrap, FTextAlign, FTextVAlign);
    const TvxRect textAt = vxOffsetRectRect(FTextRect, M.Left, M.Top);
    if (!canvas->BeginScene()) return;
    if (FShowShadow) {
        canvas->Fill()->SetStyle(vxBrushSolid);
        canvas->Fill()->SetSolidColor(vxStrToColor(FShadowSettings->Color()));
        const TvxPoint sp = ShadowPos();
        canvas->FillPath(FTextPath, vxOffsetRectRect(FTextRect, sp.X + M.Left, sp.Y + M.Top),
                         FShadowSettings->Opacity());
        // The blur works on the finished pixels of the shadow alone, so the scene is closed for it
        // and opened again before the lettering, which stays sharp.
        canvas->EndScene();
        work->Blur(int(std::nearbyint(s * FShadowSettings->Size())));
        canvas->BeginScene();
    }
    canvas->Fill()->Assign(FFill);
    canvas->Stroke()->Assign(FStroke);
    canvas->SetStrokeCap(FStrokeCap);
    canvas->SetStrokeDash(FStrokeDash);
    canvas->SetStrokeJoin(FStrokeJoin);
    canvas->SetStrokeThickness(s * FStrokeThickness);
    const float lw = work->Height() / 24.0f;
    if (FFontStyle.Contains(mfsOutline)) {
        // An outline is drawn with the fill brush as its stroke, at a thickness taken from the
        // bitmap's height, and the inside stays empty.
        canvas->Stroke()->Assign(FFill);
        canvas->SetStrokeThickness(lw);
    } else {
        canvas->FillPath(FTextPath, textAt, FFillOpacity);
    }
    if (canvas->Stroke()->Style() != vxBrushNone) canvas->DrawPath(FTextPath, textAt, FStrokeOpacity);
    TvxRect U{FTextRect.Left, FTextRect.Bottom + lw, FTextRect.Right, FTextRect.Bottom + 2 * lw};
    vxOffsetRect(U, M.Left, M.Top);
    if (FFontStyle.Contains(mfsStrikeout))
        canvas->DrawRect(vxOffsetRectRect(U, 0, -((FTextRect.Bottom - FTextRect.Top) / 2 + 2 * lw)), 0, 0,
                         TvxCorners{}, 1, vxCornerRound);
    if (FFontStyle.Contains(mfsUnderline))
        canvas->FillRect(vxOffsetRectRect(U, 0, -d), 0, 0, TvxCorners{}, 1, vxCornerRound);
    canvas->EndScene();

    // Grown by the same margin the text was shifted by, so the lettering lands on the layer's own
    // rectangle.
    SetBitmapRect({std::nearbyint(R.Left) - M.Left, std::nearbyint(R.Top) - M.Top, std::nearbyint(R.Right) + M.Right,
                   std::nearbyint(R.Bottom) + M.Bottom});
    FTextRect = textAt;
    picture->Assign(work.get());
}

} // namespace zf
