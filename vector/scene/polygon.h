#pragma once
// TvxPolyAngle: a filled, stroked polygon the user edits in a scene. Each corner is a grip (a selection
// point beside the polygon, in the same parent) that drags the corner; with AllowMove the body drags the
// whole polygon; PointCount generates a regular polygon of 3 to 20 corners. The corners are the items of
// TvxPolygonPoints, which keep their coordinates in their grips.

#include "rtl/collection.h"
#include "vector/core/canvas.h"
#include "vector/core/path_data.h"
#include "vector/scene/object.h"

namespace zf {

class TvxBrush;
class TvxPolygonPoints;
class TvxSelectionPoint;

class TvxPolygonPoint : public TCollectionItem {
    ZF_CLASS(TvxPolygonPoint, TCollectionItem)
public:
    explicit TvxPolygonPoint(TCollection* ACollection = nullptr);
    ~TvxPolygonPoint() override;

    // The grip's position in the grips' parent; a changed value moves the grip and fires OnChange.
    float X() const;
    void SetX(float Value);
    float Y() const;
    void SetY(float Value);
    // nullptr once something else freed it.
    TvxSelectionPoint* Grip() const { return FGrip; }

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
    const TNotifyEvent& OnTrack() const { return FOnTrack; }
    void SetOnTrack(TNotifyEvent Value) { FOnTrack = std::move(Value); }

private:
    void DoChange();

    TNotifyEvent FOnTrack;
    TNotifyEvent FOnChange;
    TvxSelectionPoint* FGrip = nullptr; // owned
};

class TvxPolygonPoints : public TOwnedCollection {
    ZF_CLASS(TvxPolygonPoints, TOwnedCollection)
public:
    explicit TvxPolygonPoints(TPersistent* AOwner = nullptr);

    // Appends a point at (x, y) whose grip takes the list's colours, size, parent and visibility.
    TvxPolygonPoint* AddPoint(float x, float y);
    // nullptr out of range.
    TvxPolygonPoint* Points(int Index) const;
    // From (0, 0, 0, 0) widened to every point, so it always holds the origin.
    TvxRect BoundsRect() const;
    void Assign(TPersistent* Source) override;
    // Every grip takes the parent, the colours and the visibility, and comes to the front.
    void RefreshGrips();

    TvxColor ColorHot() const { return FColorHot; }
    void SetColorHot(TvxColor Value);
    TvxColor ColorIdle() const { return FColorIdle; }
    void SetColorIdle(TvxColor Value);
    TvxColor ColorStroke() const { return FColorStroke; }
    void SetColorStroke(TvxColor Value);
    float GripSize() const { return FGripSize; }
    void SetGripSize(float Value);
    TvxObject* GripsParent() const { return FGripsParent; }
    void SetGripsParent(TvxObject* Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    // Fired by every change of the list and of a point.
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

protected:
    void Update(TCollectionItem* Item) override;
    void Notify(TCollectionItem* Item, TCollectionNotification Action) override;

private:
    friend class TvxPolyAngle;
    friend class TvxPolygonPoint;
    template <class V> void ChangeValue(V& field, const V& value) {
        if (field == value) return;
        field = value;
        Changed();
    }

    TvxColor FColorHot = 0xFFFF0000;
    TvxColor FColorIdle = 0xFFFFFFFF;
    TvxColor FColorStroke = 0xFF1072C5;
    float FGripSize = 3;
    TvxObject* FGripsParent = nullptr;
    TNotifyEvent FOnChange;
    bool FVisible = true;
};

class TvxPolyAngle : public TvxVisualObject {
    ZF_CLASS(TvxPolyAngle, TvxVisualObject)
public:
    explicit TvxPolyAngle(TComponent* AOwner = nullptr);
    ~TvxPolyAngle() override;

    // The grips live in the same parent.
    void SetParent(TvxObject* Value) override;
    // The corners' bounds while there are corners.
    TvxRect ParentedRect() override;
    // Grown by half a grip while the grips show.
    TvxRect UpdateRect() override;
    // The first four corners become the rectangle's.
    void SetBoundsRect(const TvxRect& R) override;
    void SetEnabled(bool Value) override;
    void SetVisible(bool Value) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void Paint() override;
    virtual void DoChange();

    // The first four corners (added when missing) become the rectangle's corners, clockwise from top-left.
    void SetRect(const TvxRect& R);

    bool AllowMove() const { return FAllowMove; }
    // The body takes the mouse only when it may be moved.
    void SetAllowMove(bool Value);
    bool AllowResize() const { return FAllowResize; }
    void SetAllowResize(bool Value);
    TvxBrush* Fill() const { return FFill; }
    void SetFill(TvxBrush* Value);
    TvxBrush* Stroke() const { return FStroke; }
    void SetStroke(TvxBrush* Value);
    int PointCount() const { return FPointCount; }
    // A regular polygon of Value corners (kept within 3..20) inside the object's width.
    void SetPointCount(int Value);
    TvxPolygonPoints* Points() const { return FPoints; }
    void SetPoints(TvxPolygonPoints* Value);
    TvxPathData* Outline() const { return FPath; }
    TvxStrokeCap StrokeCap() const { return FStrokeCap; }
    void SetStrokeCap(TvxStrokeCap Value) { ChangeLook(FStrokeCap, Value); }
    TvxStrokeDash StrokeDash() const { return FStrokeDash; }
    void SetStrokeDash(TvxStrokeDash Value) { ChangeLook(FStrokeDash, Value); }
    TvxStrokeJoin StrokeJoin() const { return FStrokeJoin; }
    void SetStrokeJoin(TvxStrokeJoin Value) { ChangeLook(FStrokeJoin, Value); }
    float StrokeThickness() const { return FStrokeThickness; }
    void SetStrokeThickness(float Value) { ChangeLook(FStrokeThickness, Value); }
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

private:
    template <class V> void ChangeLook(V& field, const V& value) {
        if (field == value) return;
        field = value;
        Repaint();
    }
    void GeneratePoints(int Count);
    void RebuildOutline();
    void PointsChanged();
    void StrokeChanged();
    void ShowGrips(bool Value);
    bool GripsShow() const { return Visible() && FAllowResize; }
    TvxPoint AbsoluteMouse(float X, float Y) { return LocalToAbsolute({X, Y}); }

    bool FAllowMove = false;
    bool FAllowResize = true;
    TvxPoint FDownPosition;
    TvxPoint FDownMouse;
    TvxBrush* FFill = nullptr; // owned
    TvxPathData* FPath = nullptr; // owned
    int FPointCount = 0;
    TvxPolygonPoints* FPoints = nullptr; // owned
    TNotifyEvent FOnChange;
    TvxBrush* FStroke = nullptr; // owned
    TvxStrokeCap FStrokeCap = vxCapRound;
    TvxStrokeDash FStrokeDash = vxDashSolid;
    TvxStrokeJoin FStrokeJoin = vxJoinMiter;
    float FStrokeThickness = 1;
};

} // namespace zf
