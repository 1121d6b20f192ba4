/*
 * Declares scene objects that take over the mouse, hit-test and paint hooks of TvxVisualObject and
 * report back through two notification slots, OnChange and OnTrack. TvxSelection keeps the state
 * of a drag in fields, because one gesture is spread over several separate event calls, and its
 * per-corner arrays share the numbering of GripRect. Setters that alter its look go through Change
 * and ask for a repaint when the value differs. Setters that alter its behaviour, such as those
 * for the ratio or the parent bounds, store the value and leave the frame as it stands.
 */
#pragma once
// Interactive frames: TvxSelection is moved by dragging it and resized by its four corner grips (keeping a
// ratio, inside its parent, never below a minimum size), nudged with the arrow keys, all along its own
// rotated axes; TvxSelectionPoint is one round grip dragged to a new place in its parent; TvxDesignFrame an
// inert stand-in with the same events.

#include "vector/core/canvas.h"
#include "vector/scene/object.h"

namespace zf {

class TvxBrush;

class TvxSelection : public TvxVisualObject {
    ZF_CLASS(TvxSelection, TvxVisualObject)
public:
    explicit TvxSelection(TComponent* AOwner = nullptr);
    ~TvxSelection() override;

    void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseLeave() override;
    // Inside the rectangle or any grip square.
    bool PointInObject(float X, float Y) override;
    void Paint() override;
    void DialogKeyChildren(uint16_t& Key, TShiftState Shift) override;
    // Grown by the grips, so they repaint.
    TvxRect AbsoluteRect() override;
    virtual void DoChange();
    virtual void DoTrack();
    virtual bool IsMouseOverSizing();
    // The grip square around a corner: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left.
    TvxRect GripRect(int Corner);

    bool AllowKeyMove() const { return FAllowKeyMove; }
    void SetAllowKeyMove(bool Value);
    float FixedRatio() const { return FFixedRatio; }
    // Stores the ratio and nothing more: the frame keeps its present size, no repaint is asked for
    // and UseFixedRatio is not switched on. Setting 2 here while UseFixedRatio is false leaves
    // that flag false.
    void SetFixedRatio(float Value) { FFixedRatio = Value; }
    bool ParentBounds() const { return FParentBounds; }
    // A frame that already lies partly outside its parent is not pulled back by this call, which
    // only stores the flag.
    void SetParentBounds(bool Value) { FParentBounds = Value; }
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool Value) { Change(FHideSelection, Value); }
    // A new minimum does not enlarge a frame that is already smaller, since the setter only stores
    // the number. Passing 0 or -5 stores 1, so no value below 1 gets in through the setter.
    int MinSize() const { return FMinSize; }
    // Values <= 0 become 1.
    void SetMinSize(int Value) { FMinSize = Value <= 0 ? 1 : Value; }
    bool Proportional() const { return FProportional; }
    void SetProportional(bool Value) { FProportional = Value; }
    float GripSize() const { return FGripSize; }
    // Kept within 1..20.
    void SetGripSize(float Value);
    TvxBrush* Stroke() const { return FStroke; }
    void SetStroke(TvxBrush* Value);
    TvxBrush* Fill() const { return FFill; }
    void SetFill(TvxBrush* Value);
    TvxStrokeCap StrokeCap() const { return FStrokeCap; }
    void SetStrokeCap(TvxStrokeCap Value) { Change(FStrokeCap, Value); }
    TvxStrokeDash StrokeDash() const { return FStrokeDash; }
    void SetStrokeDash(TvxStrokeDash Value) { Change(FStrokeDash, Value); }
    TvxStrokeJoin StrokeJoin() const { return FStrokeJoin; }
    void SetStrokeJoin(TvxStrokeJoin Value) { Change(FStrokeJoin, Value); }
    float StrokeThickness() const { return FStrokeThickness; }
    void SetStrokeThickness(float Value) { Change(FStrokeThickness, Value); }
    bool UseFixedRatio() const { return FUseFixedRatio; }
    void SetUseFixedRatio(bool Value) { FUseFixedRatio = Value; }
    float xRadius() const { return FxRadius; }
    void SetxRadius(float Value) { Change(FxRadius, Value); }
    float yRadius() const { return FyRadius; }
    void SetyRadius(float Value) { Change(FyRadius, Value); }

    const TNotifyEvent& OnChange() const { return FOnChange; }
    // Takes the handler by value and moves it in, replacing the previous one: there is a single
    // slot, not a list of listeners.
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
    const TNotifyEvent& OnTrack() const { return FOnTrack; }
    void SetOnTrack(TNotifyEvent Value) { FOnTrack = std::move(Value); }

protected:
    // The comparison comes first, so setting the current value costs nothing: SetxRadius(0) on a
    // new frame returns at once. The field is stored before Repaint, so a paint that follows sees
    // the new value. Type V needs both == and assignment. Only a repaint is asked for here,
    // whereas TvxShape::ChangeLook can also mark effects as out of date.
    template <class V> void Change(V& field, const V& value) {
        if (field == value) return;
        field = value;
        Repaint();
    }
    int GripAt(float X, float Y);

    bool FAllowKeyMove = false;
    bool FInteractive = true;
    float FFixedRatio = 1;
    bool FParentBounds = true;
    TNotifyEvent FOnChange;
    bool FHideSelection = false;
    int FMinSize = 15;
    TNotifyEvent FOnTrack;
    bool FProportional = false;
    // The starting value lies inside the range that SetGripSize keeps. A descendant that writes
    // the field directly bypasses that range.
    float FGripSize = 3;
    // A raw pointer, null until a brush is put into it. Nothing frees it automatically, so the
    // class needs its destructor; the same holds for FFill.
    TvxBrush* FStroke = nullptr; // owned
    TvxStrokeCap FStrokeCap = vxCapFlat;
    // The outline starts dashed, while TvxShape starts with vxDashSolid.
    TvxStrokeDash FStrokeDash = vxDashDash;
    TvxStrokeJoin FStrokeJoin = vxJoinMiter;
    float FStrokeThickness = 1;
    // Separate from FFixedRatio, so a ratio can be prepared first and switched on later without
    // being lost when the flag goes off again.
    bool FUseFixedRatio = false;
    float FxRadius = 0;
    float FyRadius = 0;
    float FRatio = 1;
    TvxColor FGripHotColor = 0xFFFF0000;
    TvxColor FGripColor = 0xFFFFFFFF;
    bool FMoving = false;
    // Valid indexes are 0..3 here and in FHot; entry 2 belongs to the bottom-right corner.
    // Renumbering the corners in GripRect means changing every use of both arrays as well.
    bool FSizing[4] = {false, false, false, false}; // by corner, as GripRect
    bool FHot[4] = {false, false, false, false};
    TvxPoint FDownPos, FDownSize, FDownPosition, FMovePos, FStep;
    TvxBrush* FFill = nullptr; // owned
};

// The position marks the middle of the grip, not its top-left corner, so the grip reaches into
// negative local coordinates: with a GripSize of 3, the point (-2, 0) belongs to it. That is why
// the hit test and the update rectangle are both overridden instead of relying on the usual
// rectangle from 0 to Width and Height.
class TvxSelectionPoint : public TvxVisualObject {
    ZF_CLASS(TvxSelectionPoint, TvxVisualObject)
public:
    explicit TvxSelectionPoint(TComponent* AOwner = nullptr);

    // Within GripSize of the origin: the grip is centred on Position.
    bool PointInObject(float X, float Y) override;
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseEnter() override;
    void MouseLeave() override;
    TvxRect UpdateRect() override;
    // The size always follows the grip.
    void SetWidth(float Value) override;
    void SetHeight(float Value) override;

    float GripSize() const { return FGripSize; }
    void SetGripSize(float Value);
    bool ParentBounds() const { return FParentBounds; }
    void SetParentBounds(bool Value) { FParentBounds = Value; }
    TvxColor ColorHot() const { return FColorHot; }
    void SetColorHot(TvxColor Value);
    TvxColor ColorIdle() const { return FColorIdle; }
    void SetColorIdle(TvxColor Value);
    TvxColor ColorStroke() const { return FColorStroke; }
    void SetColorStroke(TvxColor Value);
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
    const TNotifyEvent& OnTrack() const { return FOnTrack; }
    void SetOnTrack(TNotifyEvent Value) { FOnTrack = std::move(Value); }

private:
    TvxColor FColorHot = 0xFFFF0000;
    TvxColor FColorIdle = 0xFFFFFFFF;
    TvxColor FColorStroke = 0xFF1072C5;
    TNotifyEvent FOnChange;
    TNotifyEvent FOnTrack;
    bool FParentBounds = true;
    float FGripSize = 3;
    bool FPressing = false;
};

// Inherits the constructors and replaces Paint with an empty body, so it adds no drawing of its
// own. The two handlers are stored and can be read back, but no method of this class calls them.
class TvxDesignFrame : public TvxVisualObject {
    ZF_CLASS(TvxDesignFrame, TvxVisualObject)
public:
    using TvxVisualObject::TvxVisualObject;
    void Paint() override {}
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
    const TNotifyEvent& OnTrack() const { return FOnTrack; }
    void SetOnTrack(TNotifyEvent Value) { FOnTrack = std::move(Value); }

private:
    TNotifyEvent FOnChange;
    TNotifyEvent FOnTrack;
};

} // namespace zf
