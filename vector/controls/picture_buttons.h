#pragma once
// Buttons that show a picture beside their text: TvxBitmapButton (a bitmap in its style's "image" part),
// TvxPathButton (path data in its "path" part), TvxToolButton (a bitmap button that takes the full button
// look only while hovered) and TvxToolPathButton. Each places its picture with one of five layouts.

#include "vector/controls/buttons.h"
#include "vector/core/bitmap.h"
#include "vector/core/bounds.h"
#include "vector/core/path_data.h"

namespace zf {

enum TvxButtonLayout { vxGlyphLeft, vxGlyphRight, vxGlyphTop, vxGlyphBottom, vxGlyphCenter };
ZF_ENUM_NAMES(TvxButtonLayout, "vxGlyphLeft", "vxGlyphRight", "vxGlyphTop", "vxGlyphBottom", "vxGlyphCenter")

class TvxImage;
// Aligns a style's picture part to the layout's side with the picture's size, Spacing toward the caption (all
// round for the centre).
void PlaceImagePart(TvxImage* image, TvxButtonLayout layout, float size, float spacing);
// The picture that a TCustomAction has in its action list's kit image list, with the list's image width in
// Size; nullptr when the action has no such picture.
TvxBitmap* ActionListImage(TObject* Action, float& Size);

class TvxBitmapButton : public TvxCustomButton {
    ZF_CLASS(TvxBitmapButton, TvxCustomButton)
public:
    explicit TvxBitmapButton(TComponent* AOwner = nullptr);
    ~TvxBitmapButton() override;
    // The inherited copying; then a button without a picture takes its action's image from the action list's
    // kit image list, at the list's image width.
    void ActionChange(TObject* Sender, bool CheckDefaults) override;
    void ApplyStyle() override;

    TvxBitmap* Bitmap() const { return FBitmap; }
    void SetBitmap(TvxBitmap* Value);
    TvxButtonLayout BitmapLayout() const { return FBitmapLayout; }
    void SetBitmapLayout(TvxButtonLayout Value);
    float BitmapSpacing() const { return FBitmapSpacing; }
    void SetBitmapSpacing(float Value);
    float BitmapSize() const { return FBitmapSize; }
    void SetBitmapSize(float Value);
    float BitmapPadding() const { return FBitmapPadding; }
    void SetBitmapPadding(float Value);

protected:
    void UpdateImage();
    void Restyle(float& Field, float Value);

    TvxBitmap* FBitmap = nullptr; // owned
    TvxButtonLayout FBitmapLayout = vxGlyphLeft;
    float FBitmapSpacing = 0;
    float FBitmapSize = 32;
    float FBitmapPadding = 2;
};

class TvxToolButton : public TvxBitmapButton {
    ZF_CLASS(TvxToolButton, TvxBitmapButton)
public:
    explicit TvxToolButton(TComponent* AOwner = nullptr);
    ~TvxToolButton() override;
    void ApplyStyle() override;
    void MouseEnter() override;
    void MouseLeave() override;
    virtual void TextPaddingChanged() { ApplyStyle(); }

    const std::string& ShadowColor() const { return FToolShadowColor; }
    void SetShadowColor(const std::string& Value);
    bool ToolShowShadow() const { return FToolShowShadow; }
    void SetToolShowShadow(bool Value);
    TvxBounds* TextPadding() const { return FTextPadding; }
    void SetTextPadding(TvxBounds* Value) { FTextPadding->Assign(Value); }
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value) { FTransparent = Value; }

private:
    std::string FToolShadowColor = "#FF202020";
    bool FToolShowShadow = false;
    TvxBounds* FTextPadding = nullptr; // owned
    bool FTransparent = false;
};

class TvxPathButton : public TvxCustomButton {
    ZF_CLASS(TvxPathButton, TvxCustomButton)
public:
    explicit TvxPathButton(TComponent* AOwner = nullptr);
    ~TvxPathButton() override;
    void ApplyStyle() override;
    virtual void PathChanged();
    void FontFillChanged() override;

    TvxPathData* Path() const { return FPath; }
    void SetPath(TvxPathData* Value) { FPath->Assign(Value); }
    TvxBrush* PathFill() const { return FPathFill; }
    void SetPathFill(TvxBrush* Value) { FPathFill->Assign(Value); }
    TvxBrush* PathStroke() const { return FPathStroke; }
    void SetPathStroke(TvxBrush* Value) { FPathStroke->Assign(Value); }
    TvxButtonLayout PathLayout() const { return FPathLayout; }
    void SetPathLayout(TvxButtonLayout Value);
    float PathOpacity() const { return FPathOpacity; }
    void SetPathOpacity(float Value) { Restyle(FPathOpacity, Value); }
    float PathSize() const { return FPathSize; }
    void SetPathSize(float Value) { Restyle(FPathSize, Value); }
    float PathSpacing() const { return FPathSpacing; }
    void SetPathSpacing(float Value) { Restyle(FPathSpacing, Value); }
    float PathPadding() const { return FPathPadding; }
    void SetPathPadding(float Value) { Restyle(FPathPadding, Value); }
    float PathSqueeze() const { return FPathSqueeze; }
    void SetPathSqueeze(float Value) { Restyle(FPathSqueeze, Value); }
    float PathStrokeThickness() const { return FPathStrokeThickness; }
    void SetPathStrokeThickness(float Value) { Restyle(FPathStrokeThickness, Value); }
    TvxStrokeCap PathStrokeCap() const { return FPathStrokeCap; }
    void SetPathStrokeCap(TvxStrokeCap Value);
    TvxStrokeDash PathStrokeDash() const { return FPathStrokeDash; }
    void SetPathStrokeDash(TvxStrokeDash Value);
    TvxStrokeJoin PathStrokeJoin() const { return FPathStrokeJoin; }
    void SetPathStrokeJoin(TvxStrokeJoin Value);

protected:
    template <class V> void Restyle(V& Field, V Value) {
        if (Field == Value) return;
        Field = Value;
        if (!IsLoading()) ApplyStyle();
    }

    TvxPathData* FPath = nullptr;     // owned
    TvxBrush* FPathFill = nullptr;    // owned
    TvxBrush* FPathStroke = nullptr;  // owned
    TvxButtonLayout FPathLayout = vxGlyphLeft;
    float FPathOpacity = 1;
    float FPathSize = 32;
    float FPathSpacing = 0;
    float FPathPadding = 2;
    float FPathSqueeze = 0;
    float FPathStrokeThickness = 1;
    TvxStrokeCap FPathStrokeCap = vxCapFlat;
    TvxStrokeDash FPathStrokeDash = vxDashSolid;
    TvxStrokeJoin FPathStrokeJoin = vxJoinMiter;
};

class TvxToolPathButton : public TvxPathButton {
    ZF_CLASS(TvxToolPathButton, TvxPathButton)
public:
    explicit TvxToolPathButton(TComponent* AOwner = nullptr);
};

} // namespace zf
