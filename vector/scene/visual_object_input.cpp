// Input of visual objects: mouse, keys, focus, tab order, drag and drop, the text caret and hotspots. The
// scene host finds the objects and calls these; they keep the interaction state, start the trigger
// animations and effects named after it, and end by firing the matching event.
#include "vector/scene/visual_object_input.h"

#include <algorithm>

#include "platform/lcl/menus.h"
#include "rtl/numbers.h"
#include "rtl/string_utils.h"
#include "vector/core/bitmap.h"
#include "vector/core/brush.h"
#include "vector/core/geometry.h"
#include "vector/core/scene_interface.h"
#include "vector/scene/animations.h"
#include "vector/scene/hotspots.h"
#include "vector/scene/kit_popups.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/object.h"

namespace zf {

// The table is built once, on the first call, and returned by reference, so a host can replace
// entries at run time. Only PopupMenu gets a default here, which is why ContextMenu tests a hook
// before calling it.
TvxInputHooks& VxInputHooks() {
    static TvxInputHooks hooks = [] {
        TvxInputHooks h;
        h.PopupMenu = [](TComponent* Menu, TvxVisualObject* Sender, int X, int Y, bool) {
            // A component that is not a TPopupMenu is ignored. The popup component is set before
            // the menu opens, so the menu's handlers can tell which object it was opened for.
            if (auto* menu = dynamic_cast<TPopupMenu*>(Menu)) {
                menu->SetPopupComponent(Sender);
                menu->Popup(X, Y);
            }
        };
        return h;
    }();
    return hooks;
}

namespace {

// The key that opens context menus.
constexpr uint16_t VK_APPS = 93;

// Starts the trigger animations, then applies the trigger effects, with the object as the instance.
void Trigger(TvxVisualObject* obj, const std::string& name) {
    obj->StartTriggerAnimation(obj, name);
    obj->ApplyTriggerEffect(obj, name);
}

// The index is the final position, counted after the entry is taken out: moving A to 2 in [A, B,
// C] leaves [B, C] and inserts at the end, giving [B, C, A]. It must lie between 0 and size - 1.
// An object not in the list changes nothing.
void MoveInList(std::vector<TvxVisualObject*>& list, TvxVisualObject* obj, int index) {
    auto it = std::ranges::find(list, obj);
    if (it == list.end()) return;
    list.erase(it);
    list.insert(list.begin() + index, obj);
}

// Looks the brush up by published name, so the caret code needs no shape class at compile time.
// Gives null when the property is missing, is not of class kind or holds no TvxBrush.
TvxBrush* BrushProp(TObject* obj, const char* name) {
    PPropInfo prop = GetPropInfo(obj, name);
    return prop && prop->Kind == tkClass ? dynamic_cast<TvxBrush*>(GetObjectProp(obj, prop)) : nullptr;
}

} // namespace

// --- pointer ------------------------------------------------------------------------------------------

void TvxVisualObject::Click() {
    if (FOnClick) FOnClick(this);
}

void TvxVisualObject::DblClick() {
    if (FOnDblClick) FOnDblClick(this);
}

void TvxVisualObject::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    // A press closes open popups and callouts before anything else, unless it lands inside one of
    // them. A kit class that is not registered is null and counts as not inside. With a scene, the
    // scene can veto the closing.
    if (FClosePopupsOnClick && (!FScene || FScene->GetAllowClosePopupsClick())) {
        const TvxKitClasses& kit = VxKitClasses();
        bool inPopup = kit.Popup && HasOpenPopups() && HasParentOfClass(kit.Popup);
        bool inCallout = kit.CalloutRectangle && OpenCallouts() && !OpenCallouts()->empty() &&
                         HasParentOfClass(kit.CalloutRectangle);
        if (!inPopup && !inCallout) {
            CloseOpenPopups();
            CloseOpenCallouts();
        }
    }
    // Drops what an earlier gesture may have left behind: the drag flag, the capture and the drag
    // highlight.
    FAutoDragging = false;
    ReleaseCapture();
    if (FIsDragOver) {
        FIsDragOver = false;
        Repaint();
    }
    bool design = SceneDesignTime();
    bool dbl = Shift.Contains(ssDouble);
    if (design && dbl) FScene->SetDesignDblClicked(this);
    // Focus moves before OnMouseDown fires, so the handler already sees the new focus. At design
    // time a press does not move the focus.
    if (!design && FCanFocused && !FIsFocused && FScene && FScene->GetFocused() != this) SetFocus();
    if (FOnMouseDown) FOnMouseDown(this, Button, Shift, X, Y);
    // A right press ends here: it takes no capture and does not set FIsMouseDown, so its release
    // cannot turn into a click.
    if (Button == mbRight) {
        ContextMenu(LocalToScreen({X, Y}), true);
        return;
    }
    if (FAutoCapture) Capture();
    // A double click arrives as press, release, press with ssDouble, release. The first release
    // calls Click, the second press calls DblClick, and FDoubleClicked keeps the second release
    // from clicking again.
    if (dbl) {
        DblClick();
        FDoubleClicked = true;
    } else if (Button == mbLeft) {
        FIsMouseDown = true;
    }
}

void TvxVisualObject::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
    if (FOnMouseMove) FOnMouseMove(this, Shift, X, Y, Dx, Dy);
}

void TvxVisualObject::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
    // Capture is given up before OnMouseUp, so a handler can capture anew without losing it here.
    if (Captured()) ReleaseCapture();
    if (FOnMouseUp) FOnMouseUp(this, Button, Shift, X, Y);
    // A click needs a left press on this object and a release inside its local rectangle; dragging
    // out before releasing cancels it. Both flags are reset first because nothing may touch the
    // object after Click.
    if (FIsMouseDown && !FDoubleClicked && vxPtInRect({X, Y}, LocalRect())) {
        FIsMouseDown = false;
        FDoubleClicked = false;
        // The click may free the object (a token's delete button frees the token, and the button with it).
        Click();
        return;
    }
    FIsMouseDown = false;
    FDoubleClicked = false;
}

void TvxVisualObject::MouseWheel(TShiftState Shift, int WheelDelta, bool& Handled) {
    // Without a handler, Handled keeps the caller's value.
    if (!FOnMouseWheel) return;
    TvxPoint pos = FScene ? SceneMouseCursorPos() : TvxPoint{0, 0};
    FOnMouseWheel(this, Shift, WheelDelta, pos, Handled);
}

void TvxVisualObject::MouseEnter() {
    // The flag changes first, then the trigger runs and the handler comes last, so user code sees
    // the finished state. MouseLeave keeps the same order.
    FIsMouseOver = true;
    Trigger(this, "IsMouseOver");
    if (FOnMouseEnter) FOnMouseEnter(this);
}

void TvxVisualObject::MouseLeave() {
    if (Captured()) ReleaseCapture();
    FIsDragOver = false;
    FIsMouseOver = false;
    Trigger(this, "IsMouseOver");
    if (FOnMouseLeave) FOnMouseLeave(this);
}

void TvxVisualObject::Capture() {
    if (FScene) FScene->SetCaptured(this);
}

void TvxVisualObject::ReleaseCapture() {
    // The scene holds one captured object. Testing Captured() first keeps this object from taking
    // the capture away from another, and also proves that FScene is set.
    if (Captured()) FScene->SetCaptured(nullptr);
}

bool TvxVisualObject::Captured() {
    return FScene && FScene->GetCaptured() == this;
}

// Not a plain getter: it recomputes FIsMouseOver from the cursor position and stores it, without
// running the trigger or the enter and leave events.
bool TvxVisualObject::IsMouseOver() {
    FIsMouseOver = vxPtInRect(MouseCursorPos(), BoundsRect());
    return FIsMouseOver;
}

// Widens the bounds by Inflate on each side and leaves FIsMouseOver alone. With bounds from 0 to
// 10 and Inflate 2, an x of -1.5 still counts.
bool TvxVisualObject::IsMouseOverObject(float Inflate) {
    return vxPtInRect(MouseCursorPos(), vxInflatedRect(BoundsRect(), Inflate, Inflate));
}

TvxVisualObject* TvxVisualObject::ContextMenuTarget() {
    return nullptr;
}

void TvxVisualObject::ContextMenu(const TvxPoint& ScreenPoint, bool AFlag) {
    if (!FHitTest) return;
    const TvxInputHooks& hooks = VxInputHooks();
    // FPopupMenu takes precedence over FPopup. If a menu is set but its hook is empty, nothing
    // opens; FPopup is not tried instead. AFlag is true from a right press and false from the menu
    // key, and the default hook ignores it.
    if (FPopupMenu) {
        if (hooks.PopupMenu)
            hooks.PopupMenu(FPopupMenu, this, static_cast<int>(Round(ScreenPoint.X)),
                            static_cast<int>(Round(ScreenPoint.Y)), AFlag);
    } else if (FPopup) {
        if (hooks.PopupModal) hooks.PopupModal(FPopup);
    }
}

void TvxVisualObject::BeforeShowHint() {}

// Finds the nearest enclosing popup; the object itself is not considered. Null when no popup class
// is registered.
TvxVisualObject* TvxVisualObject::ParentPopup() {
    TClass popup = VxKitClasses().Popup;
    if (!popup) return nullptr;
    for (TvxObject* p = FParent; p; p = p->Parent())
        if (p->IsVisual() && p->InheritsFrom(popup)) return p->Visual();
    return nullptr;
}

// --- keyboard -------------------------------------------------------------------------------------------

void TvxVisualObject::KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) {
    FKeyDown = true;
    // The menu key does not reach OnKeyDown; it is turned into a context menu request instead.
    if (Key != VK_APPS) {
        if (FOnKeyDown) FOnKeyDown(this, Key, KeyChar, Shift);
        return;
    }
    TvxVisualObject* target = ContextMenuTarget();
    // The comparison with this stops an object that names itself as target from calling itself
    // without end.
    if (target && target != this) {
        target->KeyDown(Key, KeyChar, Shift);
        return;
    }
    // The menu opens at the cursor when the object is hovered, otherwise at its centre: (50, 20)
    // for an object of 100 by 40.
    TvxPoint p = FHovered ? MouseCursorPos() : TvxPoint{FWidth / 2, FHeight / 2};
    ContextMenu(LocalToScreen(p), false);
}

void TvxVisualObject::KeyUp(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) {
    FKeyDown = false;
    if (FOnKeyUp) FOnKeyUp(this, Key, KeyChar, Shift);
}

void TvxVisualObject::DialogKey(uint16_t&, TShiftState) {}

// Walks the tree depth first. A hidden or disabled child cuts off its whole subtree, and a Key of
// 0 means the key was used up, which ends the walk at every level.
void TvxVisualObject::DialogKeyChildren(uint16_t& Key, TShiftState Shift) {
    for (int i = 0; i < ChildrenCount(); ++i) {
        TvxObject* child = Children(i);
        if (!child->IsVisual() || !child->Visual()->Visible() || !child->Visual()->Enabled()) continue;
        child->Visual()->DialogKeyChildren(Key, Shift);
        if (Key == 0) return;
    }
}

// --- focus ----------------------------------------------------------------------------------------------

void TvxVisualObject::SetFocus() {
    if (!FCanFocused) return;
    if (FOnCanFocused) {
        bool can = true;
        FOnCanFocused(this, can);
        if (!can) return;
    }
    if (FScene) FScene->SetFocused(this);
}

void TvxVisualObject::EnterFocus() {
    if (!FCanFocused) return;
    // Offers the newly focused object to its ancestors from the inside out, until one answers
    // true. The base EnterChildren answers false, so the offer passes through plain objects.
    for (TvxObject* p = FParent; p; p = p->Parent())
        if (p->IsVisual() && p->Visual()->EnterChildren(this)) break;
    FIsFocused = true;
    // The update rectangle grows by the focus effect's room.
    FRecalcUpdateRect = true;
    Repaint();
    if (FOnEnterFocus) FOnEnterFocus(this);
    if (!FDisableFocusEffect && !GlobalDisableFocusEffect) Trigger(this, "IsFocused");
}

void TvxVisualObject::KillFocus() {
    // An object being destroyed skips all of this, so no repaint, event or animation starts on it.
    if (IsDestroying() || !FCanFocused) return;
    // Repainted while still focused, so the focus effect's room is cleared too.
    FRecalcUpdateRect = true;
    Repaint();
    FIsFocused = false;
    if (FOnKillFocus) FOnKillFocus(this);
    if (!FDisableFocusEffect && !GlobalDisableFocusEffect) Trigger(this, "IsFocused");
}

bool TvxVisualObject::EnterChildren(TvxVisualObject*) {
    return false;
}

// --- tab order ------------------------------------------------------------------------------------------

int TvxVisualObject::TabOrder() const {
    if (!FParent || !FParent->IsVisual()) return -1;
    const auto& list = FParent->Visual()->FTabList;
    auto it = std::ranges::find(list, this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TvxVisualObject::SetTabOrder(int Value) {
    // While loading, siblings may not all exist yet, so the value is only stored;
    // ApplyStoredTabOrders uses it later.
    if (IsLoading()) {
        FTabOrder = static_cast<int16_t>(Value);
        return;
    }
    if (!FParent || !FParent->IsVisual()) return;
    auto& list = FParent->Visual()->FTabList;
    // The clamp needs this test, since an empty list would give it an upper bound of -1. With
    // three entries, a Value of 9 becomes 2.
    if (list.empty()) return;
    MoveInList(list, this, std::clamp(Value, 0, static_cast<int>(list.size()) - 1));
}

// Appends to List without clearing it, each entry directly followed by its own descendants: A
// holding A1, then B, gives A, A1, B.
void TvxVisualObject::GetTabOrderList(std::vector<TvxVisualObject*>& List, bool Recursive) {
    // A copy: an entry's own list is read while this one is walked.
    for (TvxVisualObject* entry : std::vector<TvxVisualObject*>(FTabList)) {
        List.push_back(entry);
        if (Recursive) entry->GetTabOrderList(List, true);
    }
}

void TvxVisualObject::ApplyStoredTabOrders() {
    if (!FScene || FTabList.empty()) return;
    const int count = static_cast<int>(FTabList.size());
    // One slot per entry; a later entry with the same stored order takes the slot.
    std::vector<TvxVisualObject*> slots(static_cast<size_t>(count), nullptr);
    for (TvxVisualObject* entry : FTabList)
        if (entry->FTabOrder >= 0 && entry->FTabOrder < count)
            slots[static_cast<size_t>(entry->FTabOrder)] = entry;
    // Going upwards lets each move settle one more position. For [A, B, C] with stored orders 2,
    // 0, 1 the list becomes [B, A, C], then [B, C, A], and the last move changes nothing. Entries
    // with an order outside the range are not moved themselves.
    for (int i = 0; i < count; ++i)
        if (TvxVisualObject* entry = slots[static_cast<size_t>(i)]) MoveInList(FTabList, entry, i);
}

// --- drag and drop --------------------------------------------------------------------------------------

void TvxVisualObject::BeginAutoDrag() {
    FAutoDragging = true;
    // The screenshot is owned here and freed on return; the scene gets only a borrowed pointer.
    Owned<TvxBitmap> image(MakeScreenshot());
    if (FScene) FScene->BeginDragWithBitmap(this, image.get());
}

void TvxVisualObject::DragEnter(const TvxDragObject& Data, const TvxPoint& Point) {
    SetCurrentDropTarget(this);
    FIsDragOver = true;
    Repaint();
    Trigger(this, "IsDragOver");
    if (FOnDragEnter) FOnDragEnter(this, Data, Point);
}

void TvxVisualObject::DragOver(const TvxDragObject& Data, const TvxPoint& Point, bool& Accept) {
    if (FOnDragOver) FOnDragOver(this, Data, Point, Accept);
}

void TvxVisualObject::DragDrop(const TvxDragObject& Data, const TvxPoint& Point) {
    FIsDragOver = false;
    Repaint();
    ReleaseCapture();
    Trigger(this, "IsDragOver");
    if (FOnDragDrop) FOnDragDrop(this, Data, Point);
    // Cleared after the handler, so OnDragDrop still sees the flag as it was.
    FAutoDragging = false;
}

void TvxVisualObject::DragLeave() {
    SetCurrentDropTarget(nullptr);
    FIsDragOver = false;
    Repaint();
    Trigger(this, "IsDragOver");
    if (FOnDragLeave) FOnDragLeave(this);
}

void TvxVisualObject::DragEnd() {
    FAutoDragging = false;
    if (FIsDragOver) {
        FIsDragOver = false;
        Repaint();
    }
    // Forgetting the press here means a release that arrives after the drag does not count as a
    // click.
    if (FDragMode == vxDragAutomatic || FIsMouseDown) {
        ReleaseCapture();
        FIsMouseDown = false;
        FDoubleClicked = false;
    }
    if (FOnDragEnd) FOnDragEnd(this);
}

// Point is absolute. Children are searched from last to first and before the object itself, so the
// deepest accepting object wins. At design time hidden objects take part too.
TvxVisualObject* TvxVisualObject::FindDropTarget(const TvxPoint& Point, const TvxDragObject& Data) {
    bool design = SceneDesignTime();
    if (!FVisible && !design) return nullptr;
    TClass control = VxKitClasses().Control;
    // A disabled control rules out its whole subtree, not just itself.
    if (!design && control && InheritsFrom(control) && !AbsoluteEnabled()) return nullptr;
    if (!(design && FDesignHide))
        for (int i = ChildrenCount() - 1; i >= 0; --i) {
            TvxObject* child = Children(i);
            if (!child->IsVisual()) continue;
            TvxVisualObject* v = child->Visual();
            if (!v->Visible() && !design) continue;
            if (!v->UpdateRectContains(Point.X, Point.Y)) continue;
            if (FClipChildren && !AbsolutePointInObject(Point.X, Point.Y)) continue;
            if (TvxVisualObject* target = v->FindDropTarget(Point, Data)) return target;
        }
    TvxPoint local = AbsoluteToLocal(Point);
    bool accept = false;
    // DragOver serves as the question, so OnDragOver handlers run during the search, also on
    // objects that are not chosen in the end. Accept starts as false, so an object without a
    // handler or an override refuses.
    DragOver(Data, local, accept);
    return accept && PointInObject(local.X, local.Y) ? this : nullptr;
}

// --- caret ----------------------------------------------------------------------------------------------

TvxVisualObject* TvxVisualObject::Caret() {
    if (FCaret) return FCaret;
    // The caret is the kit's rectangle shape, registered by the shapes for streaming; a plain visual object
    // stands in while no shape class is registered.
    TClass rectangle = GetClass("TvxRectangle");
    TObject* made = rectangle ? CreateInstance(rectangle, nullptr) : Create<TvxVisualObject>();
    auto* caret = dynamic_cast<TvxVisualObject*>(made);
    if (!caret) {
        made->Free();
        caret = Create<TvxVisualObject>();
    }
    caret->SetWidth(3);
    caret->SetHeight(20);
    // Both brushes are optional: a caret without these properties simply keeps its own look.
    if (TvxBrush* fill = BrushProp(caret, "Fill")) fill->SetColor("#FF0000FF");
    if (TvxBrush* stroke = BrushProp(caret, "Stroke")) stroke->SetStyle(vxBrushNone);
    caret->SetHitTest(false);
    caret->SetLocked(true);
    caret->SetStored(false);
    caret->SetVisible(false);
    caret->SetParent(this);
    FCaret = caret;
    // If the caret is freed from elsewhere, this clears the pointer, and the next Caret() call
    // builds a new one.
    caret->AddFreeNotify(this, [this](TvxObject*) { FCaret = nullptr; });

    TClass floatAnimation = VxAnimationClasses().FloatAnimation;
    // Blinking is decided once, when the caret is created; changing the scene's setting later does
    // not affect an existing caret.
    if (FScene && FScene->GetAnimatedCaret() && floatAnimation) {
        auto* blink = As<TvxAnimation>(CreateInstance(floatAnimation, nullptr));
        // ShowCaretProc finds the animation by this binding name, so the two must stay the same.
        blink->SetBindingName("caret");
        SetStrProp(blink, "PropertyName", "Opacity");
        SetFloatProp(blink, "StartValue", 1);
        SetFloatProp(blink, "StopValue", 0);
        blink->SetDuration(0.1);
        blink->SetLoop(true);
        blink->SetAutoReverse(true);
        blink->SetParent(caret);
    }
    return FCaret;
}

void TvxVisualObject::ShowCaretProc() {
    TvxVisualObject* caret = Caret();
    caret->SetVisible(true);
    for (int i = 0; i < caret->ChildrenCount(); ++i) {
        auto* ani = dynamic_cast<TvxAnimation*>(caret->Children(i));
        // The Running test keeps repeated calls from restarting a blink in progress.
        if (ani && SameText(ani->BindingName(), "caret") && !ani->Running()) ani->Start();
    }
}

void TvxVisualObject::HideCaret() {
    // Uses the field rather than Caret(), so hiding does not create a caret.
    if (FCaret) FCaret->SetVisible(false);
}

void TvxVisualObject::SetCaretPos(const TvxPoint& P) {
    // Rounded to whole units, so (10.6, 4.2) becomes (11, 4). Creates the caret if there is none
    // yet.
    Caret()->Position()->SetPoint({static_cast<float>(Round(P.X)), static_cast<float>(Round(P.Y))});
}

void TvxVisualObject::SetCaretSize(const TvxPoint& Size) {
    TvxVisualObject* caret = Caret();
    caret->SetWidth(Size.X);
    caret->SetHeight(Size.Y);
}

void TvxVisualObject::SetCaretColor(TvxColor Color) {
    if (TvxBrush* fill = BrushProp(Caret(), "Fill")) fill->SetSolidColor(Color);
}

// --- hotspots -------------------------------------------------------------------------------------------

void TvxVisualObject::ResetHotspots(const std::string& Key) {
    for (int i = ChildrenCount() - 1; i >= 0; --i) {
        // Freeing one hotspot may take other children with it. If the count drops from 5 to 3
        // after index 4, index 3 is skipped and the walk goes on at 2.
        if (i >= ChildrenCount()) continue;
        auto* hotspot = dynamic_cast<TvxHotspot*>(Children(i));
        if (!hotspot || (!Key.empty() && hotspot->ID() != Key)) continue;
        try {
            hotspot->Free();
        } catch (...) {
            // A hotspot that fails to go must not keep the others.
        }
    }
}

} // namespace zf
