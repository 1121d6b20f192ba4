#pragma once
// TvxObject, the base of every object of a vector scene: an ordered tree of owned children, the binding of
// the tree to the scene that hosts it (IvxScene), named resources, data bindings, free notification of the
// objects that refer to it, component streaming and cloning, and the hooks of animations and effects.
// TvxVisualObject, every scene object that occupies space: geometry, alignment of children, painting,
// input and focus.
//
// One class, several files: object.cpp (the tree), object_streaming.cpp (streams, cloning),
// visual_object.cpp (geometry, rectangles, hit testing), alignment.cpp (layout of children),
// visual_object_paint.cpp and effects.cpp (painting, effects), visual_object_input.cpp (input, focus, drag
// and drop, tab order, caret) and animations.cpp (the animation operations of TvxObject).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "rtl/component.h"
#include "rtl/object_link.h"
#include "rtl/set.h"
#include "rtl/variant.h"
#include "vector/core/bounds.h"
#include "vector/core/easing.h"
#include "vector/core/positions.h"
#include "vector/core/types.h"

namespace zf {

class IvxScene;
class TStream;
class TvxAnimation;
class TvxBitmap;
class TvxCanvas;
class TvxEffect;
class TvxHotspot;
class TvxVisualObject;

// --- enumerations -------------------------------------------------------------------------------------

// How a parent places a child (values 0 to 23, streamed by name).
enum TvxAlign {
    vaNone, vaTopLeft, vaTopRight, vaBottomLeft, vaBottomRight, vaTop, vaLeft, vaRight, vaBottom, vaMostTop,
    vaMostBottom, vaMostLeft, vaMostRight, vaClient, vaContents, vaCenter, vaVertCenter, vaHorzCenter,
    vaHorizontal, vaVertical, vaScale, vaFit, vaFitLeft, vaFitRight
};
ZF_ENUM_NAMES(TvxAlign, "vaNone", "vaTopLeft", "vaTopRight", "vaBottomLeft", "vaBottomRight", "vaTop", "vaLeft",
              "vaRight", "vaBottom", "vaMostTop", "vaMostBottom", "vaMostLeft", "vaMostRight", "vaClient",
              "vaContents", "vaCenter", "vaVertCenter", "vaHorzCenter", "vaHorizontal", "vaVertical", "vaScale",
              "vaFit", "vaFitLeft", "vaFitRight")

enum TvxAnchor { vxAnchorLeft, vxAnchorTop, vxAnchorRight, vxAnchorBottom };
ZF_ENUM_NAMES(TvxAnchor, "vxAnchorLeft", "vxAnchorTop", "vxAnchorRight", "vxAnchorBottom")
using TvxAnchors = Set<TvxAnchor>;
inline constexpr TvxAnchors DefaultAnchors{vxAnchorLeft, vxAnchorTop};

enum TvxDragMode { vxDragManual, vxDragAutomatic };
ZF_ENUM_NAMES(TvxDragMode, "vxDragManual", "vxDragAutomatic")

// The platform's mouse buttons and shift state (ssDouble marks a double click).
enum TMouseButton { mbLeft, mbRight, mbMiddle };
ZF_ENUM_NAMES(TMouseButton, "mbLeft", "mbRight", "mbMiddle")
enum TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
ZF_ENUM_NAMES(TShiftStateItem, "ssShift", "ssAlt", "ssCtrl", "ssLeft", "ssRight", "ssMiddle", "ssDouble")
using TShiftState = Set<TShiftStateItem>;

// A cursor identifier of the platform (crDefault = 0).
using TCursor = int16_t;

// What a drag carries: the dragged object, or files, or a value.
struct TvxDragObject {
    TObject* Source = nullptr;
    std::vector<std::string> Files;
    Variant Data;
};

// --- events -------------------------------------------------------------------------------------------

using TvxMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, float X, float Y)>;
using TvxMouseMoveEvent =
    std::function<void(TObject* Sender, TShiftState Shift, float X, float Y, float Dx, float Dy)>;
// MousePos in scene coordinates.
using TvxMouseWheelEvent =
    std::function<void(TObject* Sender, TShiftState Shift, int WheelDelta, const TvxPoint& MousePos, bool& Handled)>;
// Key: the 16-bit virtual key; KeyChar: the character typed, as a code point.
using TvxKeyEvent = std::function<void(TObject* Sender, uint16_t& Key, char32_t& KeyChar, TShiftState Shift)>;
using TvxCanFocusedEvent = std::function<void(TObject* Sender, bool& ACanFocused)>;
using TvxDragEnterEvent = std::function<void(TObject* Sender, const TvxDragObject& Data, const TvxPoint& Point)>;
using TvxDragOverEvent =
    std::function<void(TObject* Sender, const TvxDragObject& Data, const TvxPoint& Point, bool& Accept)>;
using TvxDragDropEvent = TvxDragEnterEvent;
// Called with the object, the canvas and the object's LocalRect; the canvas matrix is the object's.
using TOnPaintEvent = std::function<void(TObject* Sender, TvxCanvas* Canvas, const TvxRect& ARect)>;

// =====================================================================================================
// TvxObject
// =====================================================================================================

class TvxObject : public TComponent {
    ZF_CLASS(TvxObject, TComponent)
public:
    explicit TvxObject(TComponent* AOwner = nullptr);
    ~TvxObject() override;
    void AfterConstruction() override;
    // The destruction steps that reach overridden operations (notifications, leaving the parent).
    void BeforeDestruction() override;

    // --- tree (object.cpp) ---
    // Appends a child; a child that already has a parent (this one included) is detached first.
    virtual void AddObject(TvxObject* AObject);
    // Detaches a child without freeing it.
    virtual void RemoveObject(TvxObject* AObject);
    TvxObject* Parent() const { return FParent; }
    virtual void SetParent(TvxObject* Value);
    int ChildrenCount() const { return static_cast<int>(FChildren.size()); }
    // nullptr when the index is not below the count.
    TvxObject* Children(int Index) const;
    // The position in the parent's list, cached; -1 without a parent.
    int Index() const;
    virtual void SetIndex(int NewIndex);
    virtual void Exchange(TvxObject* Obj1, TvxObject* Obj2);
    void BringToFront();
    void SendToBack();
    // Compare < 0: the first object comes first.
    void SortChildren(const std::function<int(TvxObject*, TvxObject*)>& Compare);
    virtual void DeleteChildren();
    virtual void DeleteChildrenOfClass(TClass AClass);
    virtual TvxObject* TopObject();
    virtual bool IsChildOf(TvxObject* AObject, bool Recursive);
    // The object itself, then its descendants depth first.
    void AddObjectsToList(std::vector<TvxObject*>& List);
    // The same, only styled controls.
    void AddControlsToList(std::vector<TvxObject*>& List);
    // The union of the visible visual children's rectangles in local coordinates.
    TvxRect ChildrenBounds();
    // The published scene host among the components of the root's Owner; nullptr without a scene.
    TComponent* VxScene();

    // --- scene (object.cpp) ---
    IvxScene* Scene() const { return FScene; }
    // Gives the object and its subtree the scene.
    virtual void SetNewScene(IvxScene* AScene);
    // Called after every change of parent; empty here.
    virtual void ChangeParent(TvxObject* OldParent);

    // --- resources and binding (object.cpp) ---
    const std::string& ResourceName() const { return FResourceName; }
    void SetResourceName(const std::string& Value) { FResourceName = Value; }
    // Depth first, not descending into styled controls; nullptr for an empty name.
    virtual TvxObject* FindResource(const std::string& AName);
    virtual void UpdateResource();
    const std::string& BindingName() const { return FBindingName; }
    void SetBindingName(const std::string& Value) { FBindingName = Value; }
    TvxObject* FindBinding(const std::string& AName);
    // Data of the object FindBinding finds; Null when none. Writing swallows the target's errors.
    virtual Variant GetBinding(const std::string& AName);
    virtual void SetBinding(const std::string& AName, const Variant& Value);
    // The component Name here; controls give their text, value or check state.
    virtual Variant GetData();
    virtual void SetData(const Variant& Value);

    // --- items ---
    // The class name of the items the object creates; empty here.
    virtual std::string ItemClass();
    // Sets AFlag and makes an instance of the registered class; nullptr for an empty or unknown name.
    virtual TvxObject* ItemClassCreate(const std::string& AClassName, TComponent* AOwner, bool& AFlag);

    // --- streaming and copying (object_streaming.cpp) ---
    void SaveToBinStream(TStream* S);
    // Unknown or unreadable properties are skipped.
    void LoadFromBinStream(TStream* S);
    // The text form of the component stream.
    void SaveToStream(TStream* S);
    void LoadFromStream(TStream* S);
    // As LoadFromBinStream, clearing the names of the components read.
    void LoadCloneFromBinStream(TStream* S);
    // A deep copy with an empty name, in no parent.
    TvxObject* Clone(TComponent* AOwner);
    // Replaces the children by those of an object read from the text stream S.
    void CloneChildFromStream(TStream* S);
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
    TComponent* GetParentComponent() const override;
    bool HasParent() const override { return true; }
    virtual void SetParentComponent(TComponent* Value);

    // --- lifetime (object.cpp) ---
    // Frees the object after Delay seconds from the main-thread queue (so a handler may free its object).
    void Release(float Delay = 0.1f);
    // Client is told of the destruction: by Notify when given, else by IvxFreeNotify::FreeNotify when it
    // implements it, else by the component notification of removal.
    void AddFreeNotify(TObject* Client, std::function<void(TvxObject* Sender)> Notify = nullptr);
    void RemoveFreeNotify(TObject* Client);

    // --- animation hooks ---
    // Animation: the TvxAnimation child concerned.
    virtual void DoAnimationStart(TvxObject* Animation);   // empty (object.cpp)
    virtual void DoAnimationFinish(TvxObject* Animation);  // fires OnAnimationFinish (object.cpp)
    virtual void DoAnimationDestroy(TvxObject* Animation); // clears its OnFinish (animations.cpp)

    // --- animations among the children (animations.cpp) ---
    virtual void StartAnimation(const std::string& AName);
    virtual void StopAnimation(const std::string& AName);
    virtual void StartTriggerAnimation(TvxObject* AInstance, const std::string& ATrigger);
    virtual void StartTriggerAnimationWait(TvxObject* AInstance, const std::string& ATrigger);
    virtual void StopTriggerAnimation(TvxObject* AInstance);
    virtual void ApplyTriggerEffect(TvxObject* AInstance, const std::string& ATrigger);
    void KillAnimation(const std::string& APropertyName);
    void AnimateFloat(const std::string& APropertyName, float NewValue, float Duration = 0.2f,
                      TvxAnimationType AType = vxAnimationIn,
                      TvxInterpolationType AInterpolation = vxInterpolationLinear);
    void AnimateFloatDelay(const std::string& APropertyName, float NewValue, float Duration = 0.2f,
                           float Delay = 0.0f, TvxAnimationType AType = vxAnimationIn,
                           TvxInterpolationType AInterpolation = vxInterpolationLinear);
    void AnimateFloatWait(const std::string& APropertyName, float NewValue, float Duration = 0.2f,
                          TvxAnimationType AType = vxAnimationIn,
                          TvxInterpolationType AInterpolation = vxInterpolationLinear);
    void AnimateColor(const std::string& APropertyName, const std::string& NewColor, float Duration = 0.2f,
                      TvxAnimationType AType = vxAnimationIn,
                      TvxInterpolationType AInterpolation = vxInterpolationLinear);
    // Runs the colour animation to its end while the main loop goes on (windows keep painting); returns early
    // when the application terminates or the object or the animation is freed.
    void AnimateColorWait(const std::string& APropertyName, const std::string& NewColor, float Duration = 0.2f,
                          TvxAnimationType AType = vxAnimationIn,
                          TvxInterpolationType AInterpolation = vxInterpolationLinear);
    void AnimateRect(const std::string& APropertyName, const TvxRect& NewRect, float Duration = 0.2f,
                     TvxAnimationType AType = vxAnimationIn,
                     TvxInterpolationType AInterpolation = vxInterpolationLinear);

    // --- plain values ---
    bool Stored() const { return FStored; }
    // Applies the value to the whole subtree.
    void SetStored(bool Value);
    bool IsVisual() const { return FIsVisual; }
    TvxVisualObject* Visual() const { return FVisual; }
    bool TagBool() const { return FTagBool; }
    void SetTagBool(bool Value) { FTagBool = Value; }
    // Not owned: whoever gave it may free it, after which it reads nil.
    TObject* TagObject() const { return FTagObject.Get(); }
    void SetTagObject(TObject* Value) { FTagObject = Value; }
    float TagFloat() const { return FTagFloat; }
    void SetTagFloat(float Value) { FTagFloat = Value; }
    const TvxPoint& TagPoint() const { return FTagPoint; }
    void SetTagPoint(const TvxPoint& Value) { FTagPoint = Value; }
    const std::string& TagString() const { return FTagString; }
    void SetTagString(const std::string& Value) { FTagString = Value; }

    const TNotifyEvent& OnAnimationFinish() const { return FOnAnimationFinish; }
    void SetOnAnimationFinish(TNotifyEvent Value) { FOnAnimationFinish = std::move(Value); }
    const TNotifyEvent& OnDestroyNotify() const { return FOnDestroyNotify; }
    void SetOnDestroyNotify(TNotifyEvent Value) { FOnDestroyNotify = std::move(Value); }

protected:
    // Stores the scene reference; the old scene is told that the object leaves it.
    void StoreScene(IvxScene* AScene);
    // Resets the index caches of the children from First on.
    void ResetChildIndexes(int First = 0);
    bool IsLoading() const { return ComponentState().Contains(csLoading); }
    bool IsDestroying() const { return ComponentState().Contains(csDestroying); }
    bool IsDesigning() const { return ComponentState().Contains(csDesigning); }

    struct TFreeNotifyClient {
        TObject* Client;
        std::function<void(TvxObject*)> Notify;
    };

    IvxScene* FScene = nullptr;
    TNotifyEvent FOnAnimationFinish;
    TNotifyEvent FOnDestroyNotify;
    bool FStored = true;
    std::string FResourceName;
    std::vector<TFreeNotifyClient> FFreeNotifies;
    bool FTagBool = false;
    TObjectLink<TObject> FTagObject;
    float FTagFloat = 0;
    TvxPoint FTagPoint;
    std::string FTagString;
    std::string FBindingName;
    mutable int32_t FIndex = -1;
    bool FIsVisual = false;
    TvxVisualObject* FVisual = nullptr;
    std::vector<TvxObject*> FChildren; // owned
    TvxObject* FParent = nullptr;
};

// =====================================================================================================
// TvxVisualObject
// =====================================================================================================

class TvxVisualObject : public TvxObject {
    ZF_CLASS(TvxVisualObject, TvxObject)
    friend class TvxObject; // the tree keeps the visual state of parent and child in step
public:
    explicit TvxVisualObject(TComponent* AOwner = nullptr);
    ~TvxVisualObject() override;
    void Loaded() override;
    void AddObject(TvxObject* AObject) override;
    void RemoveObject(TvxObject* AObject) override;
    void DeleteChildren() override;
    void DoAnimationStart(TvxObject* Animation) override;  // animations.cpp
    void DoAnimationFinish(TvxObject* Animation) override; // animations.cpp

    // =================================================================================================
    // Geometry (visual_object.cpp)
    // =================================================================================================

    TvxPosition* Position() const { return FPosition; }
    virtual void SetPosition(TvxPosition* Value); // copies the point
    TvxPosition* Scale() const { return FScale; }
    void SetScale(TvxPosition* Value);
    TvxPosition* Skew() const { return FSkew; }
    void SetSkew(TvxPosition* Value);
    TvxPosition* RotateCenter() const { return FRotateCenter; }
    void SetRotateCenter(TvxPosition* Value);
    float RotateAngle() const { return FRotateAngle; }
    // Normalised to 0 .. 360.
    virtual void SetRotateAngle(float Value);
    float Width() const { return FWidth; }
    virtual void SetWidth(float Value);
    float Height() const { return FHeight; }
    virtual void SetHeight(float Value);
    virtual void SetBounds(float X, float Y, float AWidth, float AHeight);
    // Stores the size and the last size, nothing else.
    void SetSizeWithoutChange(float AWidth, float AHeight);
    // Keeps the object out of LocalMatrix's rotation.
    bool IgnoreRotation() const { return FIgnoreRotation; }
    void SetIgnoreRotation(bool Value) { FIgnoreRotation = Value; }

    // --- matrices and conversions ---
    // Recomputes LocalMatrix from Position, Scale, Skew, RotateAngle and RotateCenter (their change handler).
    virtual void MatrixChanged(TObject* Sender);
    const TvxMatrix& LocalMatrix() const { return FLocalMatrix; }
    // Object to scene: LocalMatrix x parent's ChildrenMatrix x parent's AbsoluteMatrix; cached.
    virtual TvxMatrix AbsoluteMatrix();
    // Between the children and the object; identity here.
    virtual TvxMatrix ChildrenMatrix();
    TvxMatrix InvertAbsoluteMatrix();
    // Marks the cached absolute matrix of the subtree stale.
    virtual void RecalcAbsolute();
    virtual TvxPoint LocalToAbsolute(const TvxPoint& P);
    virtual TvxPoint AbsoluteToLocal(const TvxPoint& P);
    virtual TvxPoint LocalToAbsoluteVector(const TvxPoint& V);
    virtual TvxPoint AbsoluteToLocalVector(const TvxPoint& V);
    // Corner by corner (no bounding box).
    virtual TvxRect LocalRectToAbsolute(const TvxRect& R);
    virtual TvxRect AbsoluteRectToLocal(const TvxRect& R);
    // Without a scene ScreenToLocal treats P as a scene point and LocalToScreen returns P.
    virtual TvxPoint ScreenToLocal(const TvxPoint& P);
    virtual TvxPoint LocalToScreen(const TvxPoint& P);
    virtual TvxRect ScreenRectToLocal(const TvxRect& R);
    virtual TvxRect LocalRectToScreen(const TvxRect& R);
    // Scale times the Scale of every visual ancestor (rotation ignored).
    virtual TvxPoint AbsoluteScale();
    float AbsoluteWidth();
    float AbsoluteHeight();
    // The scene mouse position in local coordinates; (-1, -1) without a scene.
    virtual TvxPoint MouseCursorPos();
    virtual TvxPoint SceneMouseCursorPos();
    // The scene point of the local origin.
    virtual TvxPoint AbsolutePosition();

    // --- rectangles ---
    virtual TvxRect LocalRect();
    virtual TvxRect BoundsRect();
    // Resizes a possibly rotated object by its frame, R in local coordinates.
    virtual void SetBoundsRect(const TvxRect& R);
    virtual TvxRect ClipRect();
    TvxRect PaddedRect();
    virtual TvxRect ParentedRect();
    // Bounding box in scene coordinates of LocalRect's four corners.
    virtual TvxRect AbsoluteRect();
    // The scene area a repaint of the object covers; cached.
    virtual TvxRect UpdateRect();
    virtual void RecalcUpdateRect();

    // --- hit testing ---
    // Local point in BoundsRect.
    virtual bool PointInObject(float X, float Y);
    virtual bool AbsolutePointInObject(float X, float Y);
    virtual bool UpdateRectContains(float X, float Y);
    // The topmost hittable object at a scene point; nullptr for none.
    virtual TvxVisualObject* ObjectByPoint(float X, float Y);
    virtual bool HasParentOfClass(TClass AClass);
    virtual bool CheckParentVisible();

    // --- state ---
    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool Value);
    bool IsVisible() const { return FVisible; }
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool Value);
    // Enabled with every visual ancestor; cached.
    virtual bool AbsoluteEnabled();
    bool HitTest() const { return FHitTest; }
    virtual void SetHitTest(bool Value);
    bool Locked() const { return FLocked; }
    void SetLocked(bool Value) { FLocked = Value; }
    // Sets Locked on the object and every visual descendant.
    void Lock();
    TCursor Cursor() const { return FCursor; }
    virtual void SetCursor(TCursor Value);
    virtual std::string GetHint();
    virtual void SetHint(const std::string& Value);
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value) { FShowHint = Value; }
    bool HintAsCallout() const { return FHintAsCallout; }
    void SetHintAsCallout(bool Value) { FHintAsCallout = Value; }
    bool EnableGestures() const { return FEnableGestures; }
    void SetEnableGestures(bool Value) { FEnableGestures = Value; }
    // A gesture of the scene window reached the object (Kind: TvxGestureKind; APoint local). Nothing here.
    virtual void Gesture(int Kind, const TvxPoint& APoint, float AValue, const TvxPoint& ASecond) {
        (void)Kind, (void)APoint, (void)AValue, (void)ASecond;
    }
    // A platform popup menu component.
    TComponent* PopupMenu() const { return FPopupMenu; }
    virtual void SetPopupMenu(TComponent* Value);
    // A TvxPopup.
    TvxVisualObject* Popup() const { return FPopup; }
    void SetPopup(TvxVisualObject* Value);
    bool DesignHide() const { return FDesignHide; }
    bool IsUpdating() const { return FUpdating > 0; }

    // --- hooks and events of geometry ---
    virtual void DoResized();           // fires OnResized
    virtual void DoVisibilityChanged(); // fires OnVisibilityChanged
    // Told to every visual descendant after Visible changed; empty here.
    virtual void ParentVisibleChanged(bool Value);
    // Empty hooks of the designer and of the styled controls.
    virtual void DesignSelect();
    virtual void DesignClick();
    virtual void DesignInsert();
    virtual void ApplyResource();

    // =================================================================================================
    // Alignment of children (alignment.cpp)
    // =================================================================================================

    TvxAlign Align() const { return FAlign; }
    virtual void SetAlign(TvxAlign Value);
    TvxAnchors Anchors() const { return FAnchors; }
    void SetAnchors(TvxAnchors Value) { FAnchors = Value; }
    TvxBounds* Margins() const { return FMargins; }
    void SetMargins(TvxBounds* Value);
    TvxBounds* Padding() const { return FPadding; }
    void SetPadding(TvxBounds* Value);
    bool NeedAlign() const { return FNeedAlign; }
    void SetNeedAlign(bool Value) { FNeedAlign = Value; }
    bool DisableDefaultAlign() const { return FDisableDefaultAlign; }
    void SetDisableDefaultAlign(bool Value) { FDisableDefaultAlign = Value; }
    virtual void Realign();
    virtual void DoRealign(); // fires OnRealign
    virtual void BeginUpdate();
    virtual void EndUpdate();
    virtual void DisableAlign();
    virtual void EnableAlign();
    bool IsAlignEnabled() const { return FDisableAlign == 0; }
    // The change handler of Margins.
    virtual void ChildrenAlignChanged(TObject* Sender);
    // The change handler of Padding.
    virtual void PaddingChanged(TObject* Sender);

    // =================================================================================================
    // Painting (visual_object_paint.cpp) and effects (effects.cpp)
    // =================================================================================================

    // The temporary canvas, else the scene's canvas, else nullptr.
    TvxCanvas* Canvas();
    float Opacity() const { return FOpacity; }
    virtual void SetOpacity(float Value);
    virtual float AbsoluteOpacity();
    virtual void RecalcOpacity();
    bool ClipChildren() const { return FClipChildren; }
    void SetClipChildren(bool Value);
    bool ClipParent() const { return FClipParent; }
    void SetClipParent(bool Value) { FClipParent = Value; }
    bool CanClipped() const { return FCanClipped; }
    virtual void SetCanClipped(bool Value);
    bool DisablePaint() const { return FDisablePaint; }
    void SetDisablePaint(bool Value);
    void SetDesignHide(bool Value);
    // DesignHide on the whole visual subtree.
    void SetDesignHideAll(bool Value);
    const TvxRect& InvalidatedRect() const { return FInvalidatedRect; }
    virtual void Repaint();
    virtual void Invalidate();
    // R in local coordinates.
    virtual void InvalidateRect(const TvxRect& R);
    virtual bool CanPaintChild(TvxVisualObject* Child);
    // A child whose painting will cover Area (scene pixels, whole and opaque) whatever lies under it: the
    // children painted before it leave that area out. False when none does.
    virtual bool OpaqueChildArea(TvxVisualObject*& Child, TvxRect& Area);
    // What the painting of this object's subtree will cover with opaque whole pixels whatever lay under it (a
    // child area above, found down the painted path, within the clips on the way), in scene pixels: the host
    // need not clear it first. False when nothing is known to be covered.
    bool OpaqueCover(TvxRect& Area);
    // The child whose painting covers Area (as above): the one OpaqueChildArea names, else the last painted
    // child with a cover of its own; Area within this object's clip of its children.
    bool CoveringChild(TvxVisualObject*& Child, TvxRect& Area, bool& ByDescendants);
    // For the object's own painting, which comes before its children's: saves ACanvas and takes what they
    // will cover out of its clip. The saved state's index, or -1 when nothing is covered (nothing saved).
    int SaveCanvasWithoutCover(TvxCanvas* ACanvas);
    virtual void BeforePaint();
    virtual void Paint();
    virtual void AfterPaint();
    virtual void PostPaint();
    virtual void PaintChildren();
    virtual void PaintDragOverHighlight();
    // Paints the object and its subtree into ACanvas at ARect (parent coordinates of AParent).
    void PaintTo(TvxCanvas* ACanvas, const TvxRect& ARect, TvxObject* AParent = nullptr, float AOpacity = 1);
    // A new bitmap of the object's size with the object painted into it; the caller owns it.
    TvxBitmap* MakeScreenshot();
    // Gives the subtree a temporary canvas (nullptr: none).
    void SetTempCanvas(TvxCanvas* Value);
    TvxCanvas* TempCanvas() const { return FTempCanvas; }

    // --- effects ---
    bool HasEffects() const { return FHasEffects; }
    // LocalRect united with the rectangles of the enabled effects.
    virtual TvxRect GetEffectsRect();
    void ApplyEffect();
    // Marks the effect caches of the object and its visual ancestors stale.
    void UpdateEffects();
    // HasEffects := some effect enabled (none while an AnimateFloat-style animation runs).
    void RecheckEffects();
    bool EffectsDisablePaint();
    bool EffectsPaintOver();
    // The effect, when AObject is one; nullptr otherwise.
    static TvxEffect* AsEffect(TvxObject* AObject);
    static bool IsEnabledEffect(TvxObject* AObject);
    static TvxHotspot* AsHotspot(TvxObject* AObject);
    const std::vector<TvxEffect*>& Effects() const { return FEffects; }
    const std::vector<TvxHotspot*>& Hotspots() const { return FHotspots; }

    // =================================================================================================
    // Input and focus (visual_object_input.cpp)
    // =================================================================================================

    virtual void Click();
    virtual void DblClick();
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y);
    virtual void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y);
    virtual void MouseWheel(TShiftState Shift, int WheelDelta, bool& Handled);
    virtual void MouseEnter();
    virtual void MouseLeave();
    virtual void KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift);
    // A key went down on the object and has not come up yet.
    bool KeyIsDown() const { return FKeyDown; }
    virtual void KeyUp(uint16_t& Key, char32_t& KeyChar, TShiftState Shift);
    virtual void DialogKey(uint16_t& Key, TShiftState Shift);
    virtual void DialogKeyChildren(uint16_t& Key, TShiftState Shift);
    virtual TvxVisualObject* ContextMenuTarget();
    virtual void ContextMenu(const TvxPoint& ScreenPoint, bool AFlag);
    virtual void BeforeShowHint();
    virtual void BeginAutoDrag();
    virtual void Capture();
    virtual void ReleaseCapture();
    bool Captured();
    // Recomputed on every read from the mouse position.
    bool IsMouseOver();
    bool IsMouseOverObject(float Inflate);
    bool IsMouseDown() const { return FIsMouseDown; }
    bool IsDragOver() const { return FIsDragOver; }
    bool IsFocused() const { return FIsFocused; }
    bool Hovered() const { return FHovered; }
    void SetHovered(bool Value) { FHovered = Value; }
    bool AutoCapture() const { return FAutoCapture; }
    void SetAutoCapture(bool Value) { FAutoCapture = Value; }
    bool ClosePopupsOnClick() const { return FClosePopupsOnClick; }
    void SetClosePopupsOnClick(bool Value) { FClosePopupsOnClick = Value; }
    TvxDragMode DragMode() const { return FDragMode; }
    void SetDragMode(TvxDragMode Value) { FDragMode = Value; }
    bool DragDisableHighlight() const { return FDragDisableHighlight; }
    void SetDragDisableHighlight(bool Value) { FDragDisableHighlight = Value; }
    // The nearest ancestor that is a popup.
    TvxVisualObject* ParentPopup();

    // --- focus ---
    bool CanFocused() const { return FCanFocused; }
    void SetCanFocused(bool Value) { FCanFocused = Value; }
    bool DisableFocusEffect() const { return FDisableFocusEffect; }
    void SetDisableFocusEffect(bool Value) { FDisableFocusEffect = Value; }
    virtual void SetFocus();
    virtual void EnterFocus();
    virtual void KillFocus();
    virtual bool EnterChildren(TvxVisualObject* AObject);

    // --- tab order ---
    int TabOrder() const;
    void SetTabOrder(int Value);
    void GetTabOrderList(std::vector<TvxVisualObject*>& List, bool Recursive);
    // After loading: moves the tab-list entries to their stored tab orders.
    void ApplyStoredTabOrders();

    // --- drag and drop (Data and Point as the events receive them) ---
    virtual void DragEnter(const TvxDragObject& Data, const TvxPoint& Point);
    virtual void DragOver(const TvxDragObject& Data, const TvxPoint& Point, bool& Accept);
    virtual void DragDrop(const TvxDragObject& Data, const TvxPoint& Point);
    virtual void DragLeave();
    virtual void DragEnd();
    // Point in scene coordinates.
    TvxVisualObject* FindDropTarget(const TvxPoint& Point, const TvxDragObject& Data);

    // --- caret ---
    TvxVisualObject* Caret();
    void ShowCaretProc();
    void HideCaret();
    void SetCaretPos(const TvxPoint& P);
    void SetCaretSize(const TvxPoint& Size);
    void SetCaretColor(TvxColor Color);

    // --- hotspots ---
    // Frees the hotspot children with that identifier (all for an empty Key).
    virtual void ResetHotspots(const std::string& Key);

    // =================================================================================================
    // Events
    // =================================================================================================

    const TvxMouseEvent& OnMouseDown() const { return FOnMouseDown; }
    void SetOnMouseDown(TvxMouseEvent Value) { FOnMouseDown = std::move(Value); }
    const TvxMouseEvent& OnMouseUp() const { return FOnMouseUp; }
    void SetOnMouseUp(TvxMouseEvent Value) { FOnMouseUp = std::move(Value); }
    const TvxMouseMoveEvent& OnMouseMove() const { return FOnMouseMove; }
    void SetOnMouseMove(TvxMouseMoveEvent Value) { FOnMouseMove = std::move(Value); }
    const TvxMouseWheelEvent& OnMouseWheel() const { return FOnMouseWheel; }
    void SetOnMouseWheel(TvxMouseWheelEvent Value) { FOnMouseWheel = std::move(Value); }
    const TNotifyEvent& OnClick() const { return FOnClick; }
    void SetOnClick(TNotifyEvent Value) { FOnClick = std::move(Value); }
    const TNotifyEvent& OnDblClick() const { return FOnDblClick; }
    void SetOnDblClick(TNotifyEvent Value) { FOnDblClick = std::move(Value); }
    const TNotifyEvent& OnMouseEnter() const { return FOnMouseEnter; }
    void SetOnMouseEnter(TNotifyEvent Value) { FOnMouseEnter = std::move(Value); }
    const TNotifyEvent& OnMouseLeave() const { return FOnMouseLeave; }
    void SetOnMouseLeave(TNotifyEvent Value) { FOnMouseLeave = std::move(Value); }
    const TvxKeyEvent& OnKeyDown() const { return FOnKeyDown; }
    void SetOnKeyDown(TvxKeyEvent Value) { FOnKeyDown = std::move(Value); }
    const TvxKeyEvent& OnKeyUp() const { return FOnKeyUp; }
    void SetOnKeyUp(TvxKeyEvent Value) { FOnKeyUp = std::move(Value); }
    const TvxCanFocusedEvent& OnCanFocused() const { return FOnCanFocused; }
    void SetOnCanFocused(TvxCanFocusedEvent Value) { FOnCanFocused = std::move(Value); }
    const TNotifyEvent& OnEnterFocus() const { return FOnEnterFocus; }
    void SetOnEnterFocus(TNotifyEvent Value) { FOnEnterFocus = std::move(Value); }
    const TNotifyEvent& OnKillFocus() const { return FOnKillFocus; }
    void SetOnKillFocus(TNotifyEvent Value) { FOnKillFocus = std::move(Value); }
    const TvxDragEnterEvent& OnDragEnter() const { return FOnDragEnter; }
    void SetOnDragEnter(TvxDragEnterEvent Value) { FOnDragEnter = std::move(Value); }
    const TvxDragOverEvent& OnDragOver() const { return FOnDragOver; }
    void SetOnDragOver(TvxDragOverEvent Value) { FOnDragOver = std::move(Value); }
    const TvxDragDropEvent& OnDragDrop() const { return FOnDragDrop; }
    void SetOnDragDrop(TvxDragDropEvent Value) { FOnDragDrop = std::move(Value); }
    const TNotifyEvent& OnDragLeave() const { return FOnDragLeave; }
    void SetOnDragLeave(TNotifyEvent Value) { FOnDragLeave = std::move(Value); }
    const TNotifyEvent& OnDragEnd() const { return FOnDragEnd; }
    void SetOnDragEnd(TNotifyEvent Value) { FOnDragEnd = std::move(Value); }
    const TNotifyEvent& OnRealign() const { return FOnRealign; }
    void SetOnRealign(TNotifyEvent Value) { FOnRealign = std::move(Value); }
    const TNotifyEvent& OnResized() const { return FOnResized; }
    void SetOnResized(TNotifyEvent Value) { FOnResized = std::move(Value); }
    const TNotifyEvent& OnVisibilityChanged() const { return FOnVisibilityChanged; }
    void SetOnVisibilityChanged(TNotifyEvent Value) { FOnVisibilityChanged = std::move(Value); }
    const TOnPaintEvent& OnPaint() const { return FOnPaint; }
    void SetOnPaint(TOnPaintEvent Value) { FOnPaint = std::move(Value); }
    const TOnPaintEvent& OnBeforePaint() const { return FOnBeforePaint; }
    void SetOnBeforePaint(TOnPaintEvent Value) { FOnBeforePaint = std::move(Value); }
    const TOnPaintEvent& OnAfterPaint() const { return FOnAfterPaint; }
    void SetOnAfterPaint(TOnPaintEvent Value) { FOnAfterPaint = std::move(Value); }
    const TNotifyEvent& OnApplyResource() const { return FOnApplyResource; }
    void SetOnApplyResource(TNotifyEvent Value) { FOnApplyResource = std::move(Value); }

protected:
    // A removed PopupMenu or Popup component is cleared.
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // Adds delta to the update and disable-align counters of the object and its visual subtree.
    void AddCounters(int UpdateDelta, int DisableAlignDelta);
    // Applies the anchors of a child after this object's size changed (alignment.cpp).
    void ApplyAnchors(TvxVisualObject* Child);
    // Places one child in the remaining area R (alignment.cpp).
    void AlignChild(TvxVisualObject* Child, TvxAlign Kind, TvxRect& R);
    // Recomputes NeedAlign from the visual children.
    void RecalcNeedAlign();
    // Whether the scene suppresses updates.
    bool SceneUpdatesDisabled();
    bool SceneDesignTime();
    // The repaint conditions of MatrixChanged.
    bool CanRepaintOnChange();
    bool Hittable();
    // Sets the painting-elsewhere flag on the visual subtree.
    void SetPaintingElsewhere(bool Value);
    void InvalidateAbsoluteEnabled();
    // After a size change: the parent realigns an aligned child, the object its children.
    void RealignAfterResize();

    TvxAnchors FAnchors = DefaultAnchors;
    bool FEnableGestures = false;
    bool FHintAsCallout = false;
    TvxMouseEvent FOnMouseUp;
    TvxMouseEvent FOnMouseDown;
    TvxMouseMoveEvent FOnMouseMove;
    TvxMouseWheelEvent FOnMouseWheel;
    TNotifyEvent FOnClick;
    TNotifyEvent FOnDblClick;
    bool FHovered = false;
    bool FHitTest = true;
    bool FClipChildren = false;
    bool FAutoCapture = false;
    TvxBounds* FMargins = nullptr; // owned
    TvxAlign FAlign = vaNone;
    bool FDisableDefaultAlign = false;
    TNotifyEvent FOnRealign;
    TNotifyEvent FOnResized;
    TNotifyEvent FOnVisibilityChanged;
    TvxBounds* FPadding = nullptr; // owned
    TvxCanvas* FTempCanvas = nullptr;
    TvxPosition* FPosition = nullptr;     // owned
    TvxPosition* FScale = nullptr;        // owned
    TvxPosition* FSkew = nullptr;         // owned
    TvxPosition* FRotateCenter = nullptr; // owned
    bool FCanFocused = false;
    bool FIsFocused = false;
    TvxCanFocusedEvent FOnCanFocused;
    TNotifyEvent FOnEnterFocus;
    TNotifyEvent FOnKillFocus;
    bool FDisableFocusEffect = false;
    bool FClipParent = false;
    TNotifyEvent FOnMouseLeave;
    TNotifyEvent FOnMouseEnter;
    bool FDesignHide = false;
    TOnPaintEvent FOnPaint;
    TOnPaintEvent FOnAfterPaint;
    TOnPaintEvent FOnBeforePaint;
    bool FCanClipped = true;
    TCursor FCursor = 0;
    TvxDragMode FDragMode = vxDragManual;
    bool FDragDisableHighlight = false;
    TvxDragEnterEvent FOnDragEnter;
    TvxDragDropEvent FOnDragDrop;
    TNotifyEvent FOnDragLeave;
    TvxDragOverEvent FOnDragOver;
    TNotifyEvent FOnDragEnd;
    bool FIsDragOver = false;
    TvxKeyEvent FOnKeyDown;
    TvxKeyEvent FOnKeyUp;
    std::string FHint;
    bool FShowHint = false;
    TComponent* FPopupMenu = nullptr;
    TvxVisualObject* FPopup = nullptr;
    bool FRecalcEnabled = true;
    bool FEnabled = true;
    bool FAbsoluteEnabled = true;
    int16_t FTabOrder = -1;
    std::vector<TvxVisualObject*> FTabList;
    bool FNeedAlign = false;
    TNotifyEvent FOnApplyResource;
    bool FClosePopupsOnClick = true;
    bool FInPaintTo = false; // the screenshot flag
    int32_t FDisableAlign = 0;
    TvxRect FInvalidatedRect;
    float FHeight = 50;
    float FLastHeight = 50;
    float FWidth = 50;
    float FLastWidth = 50;
    bool FSizeKept = false;
    bool FVisible = true;
    TvxMatrix FLocalMatrix;
    TvxMatrix FAbsoluteMatrix;
    bool FRecalcAbsolute = true;
    float FRotateAngle = 0;
    bool FUpdateEffects = true;
    TvxBitmap* FEffectBitmap = nullptr; // owned
    bool FLocked = false;
    float FOpacity = 1;
    float FAbsoluteOpacity = 1;
    bool FRecalcOpacity = true;
    bool FPaintingElsewhere = false;
    TvxRect FUpdateRect;
    std::vector<TvxEffect*> FEffects;
    TvxRect FLastRect;
    TvxRect FLoadedRect;
    bool FRecalcUpdateRect = true;
    TvxVisualObject* FCaret = nullptr;
    bool FIsMouseDown = false;
    bool FPressed = false;
    bool FKeyDown = false;
    bool FDoubleClicked = false;
    int32_t FUpdating = 0;
    bool FIgnoreRotation = false;
    bool FAnimating = false;
    bool FDisablePaint = false;
    bool FHasEffects = false;
    bool FIsMouseOver = false;
    bool FAutoDragging = false;
    std::vector<TvxHotspot*> FHotspots;
};

// Kit-wide input state: no "IsFocused" triggers anywhere while set.
extern bool GlobalDisableFocusEffect;
// The object that last received DragEnter; nullptr after DragLeave.
TvxVisualObject* CurrentDropTarget();
void SetCurrentDropTarget(TvxVisualObject* Value);

} // namespace zf
