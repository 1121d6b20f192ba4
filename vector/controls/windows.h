#pragma once
// Window frames inside a scene: TvxWindow is a captioned panel whose style gives a caption, a close button
// and a size grip; TvxHudWindow is the dark translucent window whose fill, border and caption are set by
// properties; TvxLayerWindow is a HUD window under its own name. TvxBitmapStateButton is a button drawn from
// three bitmaps of its own (normal, hot, pressed).

#include "vector/controls/buttons.h"
#include "vector/core/bitmap.h"

namespace zf {

class TvxWindow : public TvxTextControl {
    ZF_CLASS(TvxWindow, TvxTextControl)
public:
    explicit TvxWindow(TComponent* AOwner = nullptr);
    void ApplyStyle() override;
    bool ShowCloseButton() const { return FShowCloseButton; }
    void SetShowCloseButton(bool Value);
    bool ShowSizeGrip() const { return FShowSizeGrip; }
    void SetShowSizeGrip(bool Value);
    // When set, the close button calls it instead of closing the form.
    const TNotifyEvent& OnCloseClick() const { return FOnCloseClick; }
    void SetOnCloseClick(TNotifyEvent Value) { FOnCloseClick = std::move(Value); }

protected:
    void Reapply() { SetResource(std::string(Resource())); }

    bool FShowCloseButton = true;
    bool FShowSizeGrip = true;
    TNotifyEvent FOnCloseClick;
};

enum TvxCloseAlign { vxButtonAlignLeft, vxButtonAlignRight };
ZF_ENUM_NAMES(TvxCloseAlign, "vxButtonAlignLeft", "vxButtonAlignRight")

class TvxHudWindow : public TvxWindow {
    ZF_CLASS(TvxHudWindow, TvxWindow)
public:
    explicit TvxHudWindow(TComponent* AOwner = nullptr);
    ~TvxHudWindow() override;
    void ApplyStyle() override;

    TvxBrush* Fill() const { return FFill; }
    void SetFill(TvxBrush* Value) { FFill->Assign(Value); }
    TvxBrush* Stroke() const { return FStroke; }
    void SetStroke(TvxBrush* Value) { FStroke->Assign(Value); }
    float StrokeThickness() const { return FStrokeThickness; }
    void SetStrokeThickness(float Value) { Restyle(FStrokeThickness, Value); }
    TvxStrokeCap StrokeCap() const { return FStrokeCap; }
    void SetStrokeCap(TvxStrokeCap Value) { Restyle(FStrokeCap, Value); }
    TvxStrokeDash StrokeDash() const { return FStrokeDash; }
    void SetStrokeDash(TvxStrokeDash Value) { Restyle(FStrokeDash, Value); }
    TvxStrokeJoin StrokeJoin() const { return FStrokeJoin; }
    void SetStrokeJoin(TvxStrokeJoin Value) { Restyle(FStrokeJoin, Value); }
    TvxCloseAlign ButtonAlign() const { return FButtonAlign; }
    void SetButtonAlign(TvxCloseAlign Value) { Restyle(FButtonAlign, Value); }
    bool ShowCaption() const { return FShowCaption; }
    void SetShowCaption(bool Value) { Restyle(FShowCaption, Value); }
    bool DisableShadowOnOSX() const { return FDisableShadowOnOSX; }
    void SetDisableShadowOnOSX(bool Value);

private:
    template <class V> void Restyle(V& Field, V Value) {
        if (Field == Value) return;
        Field = Value;
        if (!IsLoading()) ApplyStyle();
    }
    TvxBrush* FFill = nullptr;   // owned
    TvxBrush* FStroke = nullptr; // owned
    float FStrokeThickness = 1;
    TvxStrokeCap FStrokeCap = vxCapFlat;
    TvxStrokeDash FStrokeDash = vxDashSolid;
    TvxStrokeJoin FStrokeJoin = vxJoinMiter;
    TvxCloseAlign FButtonAlign = vxButtonAlignLeft;
    bool FShowCaption = true;
    bool FDisableShadowOnOSX = true;
};

class TvxLayerWindow : public TvxHudWindow {
    ZF_CLASS(TvxLayerWindow, TvxHudWindow)
public:
    using TvxHudWindow::TvxHudWindow;
};

class TvxBitmapStateButton : public TvxCustomButton {
    ZF_CLASS(TvxBitmapStateButton, TvxCustomButton)
public:
    explicit TvxBitmapStateButton(TComponent* AOwner = nullptr);
    ~TvxBitmapStateButton() override;
    void StartTriggerAnimation(TvxObject* AInstance, const std::string& ATrigger) override;
    void MouseEnter() override;
    void MouseLeave() override;
    // The bitmap of the present state, centred, shrunk to fit when larger; the style does not paint.
    void Paint() override;
    void PaintChildren() override {}
    // The bitmap Paint draws now and where.
    TvxBitmap* StateBitmap();
    TvxRect StateRect();

    TvxBitmap* Bitmap() const { return FBitmap; }
    void SetBitmap(TvxBitmap* Value) { FBitmap->Assign(Value); }
    TvxBitmap* BitmapHot() const { return FBitmapHot; }
    void SetBitmapHot(TvxBitmap* Value) { FBitmapHot->Assign(Value); }
    TvxBitmap* BitmapDown() const { return FBitmapDown; }
    void SetBitmapDown(TvxBitmap* Value) { FBitmapDown->Assign(Value); }

private:
    TvxBitmap* FBitmap = nullptr;     // owned
    TvxBitmap* FBitmapHot = nullptr;  // owned
    TvxBitmap* FBitmapDown = nullptr; // owned
};

} // namespace zf
