#pragma once
// TvxMacBrushLayer: an overlay on which the user paints a soft round brush over a picture. Every dab is kept
// as a point relative to the picture's size (TcvMacPath), so strokes can be undone, redone and replayed onto a
// bitmap of any size; the layer paints a mask of the picture's size and shows it with a brush cursor.
// TvxMacPaintBrush shows the picture tinted with the brush colour wherever the mask is painted.

#include <string>
#include <vector>

#include "framework/xom_class.h"
#include "framework/xom_object.h"
#include "vector/scene/object.h"

namespace zf {

class TcvElement;
class TvxBitmap;
class TvxPathData;

enum TvxMacBrushMode { vxBrushModeNormal, vxBrushModeInvert, vxBrushModePaint };
ZF_ENUM_NAMES(TvxMacBrushMode, "vxBrushModeNormal", "vxBrushModeInvert", "vxBrushModePaint")

// One recorded dab; its rectangle is relative to the target bitmap's size.
class TcvMacPathPoint : public TXOMObject {
    ZF_CLASS(TcvMacPathPoint, TXOMObject)
public:
    explicit TcvMacPathPoint(TCollection* collection = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;

    float X() const { return FX; }
    void SetX(float Value) { FX = Value; }
    float Y() const { return FY; }
    void SetY(float Value) { FY = Value; }
    float Width() const { return FWidth; }
    void SetWidth(float Value) { FWidth = Value; }
    float Height() const { return FHeight; }
    void SetHeight(float Value) { FHeight = Value; }
    float Softness() const { return FSoftness; }
    void SetSoftness(float Value) { FSoftness = Value; }
    float Opacity() const { return FOpacity; }
    void SetOpacity(float Value) { FOpacity = Value; }
    const std::string& BrushColor() const { return FBrushColor; }
    void SetBrushColor(const std::string& Value) { FBrushColor = Value; }
    float Angle() const { return FAngle; }
    void SetAngle(float Value) { FAngle = Value; }
    TvxMacBrushMode BrushMode() const { return FBrushMode; }
    void SetBrushMode(TvxMacBrushMode Value) { FBrushMode = Value; }
    TcvElement* Settings() const { return FSettings; }
    TvxRect Rect() const { return {FX, FY, FX + FWidth, FY + FHeight}; }
    void SetRect(const TvxRect& Value);

private:
    float FX = 0, FY = 0, FWidth = 0, FHeight = 0;
    float FSoftness = 0.75f;
    float FOpacity = 1;
    std::string FBrushColor = "#FFFFFFFF";
    float FAngle = 0;
    TvxMacBrushMode FBrushMode = vxBrushModeNormal;
    TcvElement* FSettings = nullptr; // owned
};

class TcvMacPath : public TXOMClass {
    ZF_CLASS(TcvMacPath, TXOMClass)
public:
    explicit TcvMacPath(TPersistent* owner = nullptr, const std::string& name = "");
    TcvMacPathPoint* Items(int index) const override;
    void SetItems(int index, TOMObject* value) override;
    // A point for the dab R in a bitmap of Bounds' size, divided by the size plus one; a zero rectangle when
    // that product is 0.
    virtual TcvMacPathPoint* AddRect(const TvxRect& Bounds, const TvxRect& R);
    // Every dab keeps its centre and grows by Factor.
    void Scale(float Factor);
};

class TvxMacBrushLayer : public TvxVisualObject {
    ZF_CLASS(TvxMacBrushLayer, TvxVisualObject)
public:
    explicit TvxMacBrushLayer(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;

    // --- the brush ---
    float Radius() const { return FRadius; }
    virtual void SetRadius(float Value);
    float Softness() const { return FSoftness; }
    virtual void SetSoftness(float Value);
    // The brush's opacity: the layer's own look keeps its visual opacity.
    float BrushOpacity() const { return FBrushOpacity; }
    void SetOpacity(float Value) override;
    const std::string& BrushColor() const { return FBrushColor; }
    virtual void SetBrushColor(const std::string& Value);
    float Angle() const { return FAngle; }
    void SetAngle(float Value);
    bool PaintSoftSpot() const { return FPaintSoftSpot; }
    void SetPaintSoftSpot(bool Value) { FPaintSoftSpot = Value; }
    bool PaintMask() const { return FPaintMask; }
    void SetPaintMask(bool Value);
    const std::string& SoftSpotColor() const { return FSoftSpotColor; }
    void SetSoftSpotColor(const std::string& Value) { FSoftSpotColor = Value; }
    TvxMacBrushMode BrushMode() const { return FBrushMode; }
    void SetBrushMode(TvxMacBrushMode Value) { FBrushMode = Value; }
    bool DisableInterpolation() const { return FDisableInterpolation; }
    void SetDisableInterpolation(bool Value) { FDisableInterpolation = Value; }
    void SetHitTest(bool Value) override;

    // --- what is painted ---
    TvxBitmap* Bitmap() const { return FBitmap; }
    // A different, non-null bitmap resets the layer.
    void SetBitmap(TvxBitmap* Value);
    TvxBitmap* MaskBitmap() const { return FMaskBitmap; }
    TvxBitmap* Buffer() const { return FBuffer; }
    TvxBitmap* BrushBitmap() const { return FBrushBitmap; }
    TvxPathData* BrushShape() const { return FBrushShape; }
    TcvMacPath* Path() const { return FPath; }
    const TvxRect& TargetRect() const { return FTargetRect; }
    const TvxPoint& MousePos() const { return FMousePos; }
    const TvxRect& StampRect() const { return FStampRect; }
    const TvxRect& InnerStampRect() const { return FInnerStampRect; }
    bool Painting() const { return FPainting; }

    // --- operations ---
    void UpdateBrush();
    void UpdateMousePos();
    void InvalidateFull();
    void BitmapBounds(const TvxRect& R);
    // Layer width over picture width; 1 without a picture.
    float BitmapScale() const;
    void ApplyPath();
    void ResetBitmap();
    bool CanUndo() const { return FLastStrokeStart != nullptr; }
    bool CanRedo() const { return !FRedo.empty(); }
    // The mode of a dab for the held keys: Alt inverts, Alt and Shift paint.
    TvxMacBrushMode ModeForKeys(TShiftState Shift) const;

    virtual void PaintLayer(TvxCanvas* ACanvas);
    virtual void InitBrush(const TvxRect& R);
    virtual void ResetBuffer(TvxBitmap* B);
    virtual void ComposeBuffer(TvxBitmap* T, const TvxRect& R);
    virtual void BuildBrushShape();
    virtual void FillBrushShape();
    // Paints one dab at a point in layer coordinates and records it.
    virtual void BrushAt(const TvxPoint& P, TvxMacBrushMode Mode);
    // Replays the points onto B (the mask when null), rebuilding the stamp per point as needed.
    virtual void RenderPath(TcvMacPath* APath, TvxBitmap* B = nullptr);
    virtual void RenderPoint(TcvMacPathPoint* Pt, TvxBitmap* B = nullptr);
    virtual void PrepareStamp(TcvMacPathPoint* Pt, TvxBitmap* Stamp, const TvxRect& R);
    virtual void BrushBitmapChanged() {}
    virtual void DoBeforeUndo();
    virtual void DoBeforeRedo();
    virtual void DoAfterUndo();
    virtual void DoAfterRedo();
    virtual void DoUndoChanged();
    virtual void PointAdded(TcvMacPathPoint* Point);
    virtual void Reset();
    // Replays the strokes at B's size and writes the shown result into B.
    virtual void ApplyToBitmap(TvxBitmap* B);
    virtual void ApplyPathToBitmap(TvxBitmap* B);
    virtual void Undo();
    virtual void Redo();

    void DoResized() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void AfterPaint() override;

    const TNotifyEvent& OnBeforeUndo() const { return FOnBeforeUndo; }
    void SetOnBeforeUndo(TNotifyEvent Value) { FOnBeforeUndo = std::move(Value); }
    const TNotifyEvent& OnBeforeRedo() const { return FOnBeforeRedo; }
    void SetOnBeforeRedo(TNotifyEvent Value) { FOnBeforeRedo = std::move(Value); }
    const TNotifyEvent& OnAfterUndo() const { return FOnAfterUndo; }
    void SetOnAfterUndo(TNotifyEvent Value) { FOnAfterUndo = std::move(Value); }
    const TNotifyEvent& OnAfterRedo() const { return FOnAfterRedo; }
    void SetOnAfterRedo(TNotifyEvent Value) { FOnAfterRedo = std::move(Value); }
    const TNotifyEvent& OnUndoChanged() const { return FOnUndoChanged; }
    void SetOnUndoChanged(TNotifyEvent Value) { FOnUndoChanged = std::move(Value); }

protected:
    // Builds the stamp from these values (radius in the units of the bitmap it will be drawn on).
    void BuildStamp(const std::string& AColor, float AAngle, float AOpacity, float ASoftness, float ARadius);
    void InvalidateCursor();
    TvxRect CursorRect() const;
    void FreeRedo();

    float FRadius = 20;
    float FSoftness = 0.5f;
    float FBrushOpacity = 1;
    std::string FBrushColor = "#FFFFFFFF";
    float FAngle = 0;
    bool FPaintSoftSpot = true;
    bool FPaintMask = false;
    std::string FSoftSpotColor = "#FFFFFFFF";
    TvxMacBrushMode FBrushMode = vxBrushModeNormal;
    bool FDisableInterpolation = false;
    TNotifyEvent FOnBeforeUndo, FOnBeforeRedo, FOnAfterUndo, FOnAfterRedo, FOnUndoChanged;

    TvxBitmap* FBitmap = nullptr;      // not owned
    TvxBitmap* FMaskBitmap = nullptr;  // owned
    TvxBitmap* FBuffer = nullptr;      // owned
    TvxBitmap* FBrushBitmap = nullptr; // owned
    TvxBitmap* FStampCopy = nullptr;   // owned: the copy RenderPoint draws
    TvxPathData* FBrushShape = nullptr; // owned
    TcvMacPath* FPath = nullptr;        // owned
    TvxRect FTargetRect{};
    TvxPoint FMousePos{-40, -40};
    TvxRect FStampRect{};
    std::string FStampColor; // the colour FillBrushShape paints while a stamp is built
    TvxRect FInnerStampRect{};
    bool FPainting = false;
    bool FFullRepaint = true;
    TvxRect FPendingDirty{}; // mask pixels painted since the last PaintLayer
    std::vector<TcvMacPathPoint*> FUndo;  // the first point of each stroke, in Path
    std::vector<TcvMacPathPoint*> FRedo;  // owned: undone points in path order
    TcvMacPathPoint* FLastStrokeStart = nullptr;
};

class TvxMacPaintBrush : public TvxMacBrushLayer {
    ZF_CLASS(TvxMacPaintBrush, TvxMacBrushLayer)
public:
    explicit TvxMacPaintBrush(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void InitBrush(const TvxRect& R) override;
    void ResetBuffer(TvxBitmap* B) override;
    void ComposeBuffer(TvxBitmap* T, const TvxRect& R) override;

    TvxBitmap* SourceBuffer() const { return FSource; }

private:
    TvxBitmap* FSource = nullptr; // owned: the picture at the mask's size
};

} // namespace zf
