/*
 * Opens a control as a popup, either in a borderless window of its own with its own scene (mode 0)
 * or over a click-catching layer inside the current scene (mode 1). Popup() remembers the parent
 * and scale, moves the control into the new host, places it and registers it in the shared lists;
 * ClosePopup() undoes this in turn. ApplyPlacement() serves both modes and is repeated while a
 * popup follows its target. PopupModal() wraps opening and closing around a message loop. The item
 * class opens such a popup on hover, and the message class centres one horizontally and disables
 * the scene behind it.
 */
#include "vector/controls/popups.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/filer.h"
#include "platform/lcl/application.h"
#include "platform/lcl/monitors.h"
#include "rtl/exceptions.h"
#include "rtl/main_queue.h"
#include "vector/controls/buttons.h"
#include "vector/controls/published.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/geometry.h"
#include "vector/core/positions.h"
#include "vector/core/scene_interface.h"
#include "vector/scene/animations.h"
#include "vector/scene/effects.h"
#include "vector/scene/kit_timers.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/style_resources.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxPopupForm)
ZF_PUBLISHED(TvxPopup) {
    using C = TvxPopup;
    c.Property("IsOpen", &C::IsOpen, &C::SetIsOpen).Default(false);
    c.Property("HorizontalOffset", &C::HorizontalOffset, &C::SetHorizontalOffset).Default(0.0f);
    c.Property("VerticalOffset", &C::VerticalOffset, &C::SetVerticalOffset).Default(0.0f);
    c.Property("Placement", &C::Placement, &C::SetPlacement).Default(vxPlacementBottom);
    c.Property("PlacementTarget", [](const C& o) -> TComponent* { return o.PlacementTarget(); },
               [](C& o, TComponent* v) { o.SetPlacementTarget(As<TvxVisualObject>(v)); });
    c.Property("PlacementRectangle", &C::PlacementRectangle, &C::SetPlacementRectangle);
    c.Property("StaysOpen", &C::StaysOpen, &C::SetStaysOpen).Default(false);
    c.Property("CloseAllPopupsOnDeactivate", &C::CloseAllPopupsOnDeactivate, &C::SetCloseAllPopupsOnDeactivate)
        .Default(true);
    c.Property("Style", [](const C& o) -> TComponent* { return o.Style(); },
               [](C& o, TComponent* v) { o.SetStyle(As<TvxResources>(v)); });
    c.Property("DragWithParent", &C::DragWithParent, &C::SetDragWithParent).Default(false);
    c.Property("OnPopup", &C::OnPopup, &C::SetOnPopup);
    c.Property("OnPopupFormCreated", &C::OnPopupFormCreated, &C::SetOnPopupFormCreated);
    c.Property("OnClosePopup", &C::OnClosePopup, &C::SetOnClosePopup);
    // The constructor clears the field directly, so false is the value of a popup that was never
    // opened; opening and closing switch it.
    c.Property("Visible", &C::Visible, &C::SetVisible).Default(false);
}
ZF_PUBLISHED(TvxPopupItem) {
    using C = TvxPopupItem;
    c.Property("Placement", &C::Placement, &C::SetPlacement).Default(vxPlacementBottom);
    c.Property("HorizontalOffset", &C::HorizontalOffset, &C::SetHorizontalOffset).Default(0.0f);
    c.Property("VerticalOffset", &C::VerticalOffset, &C::SetVerticalOffset).Default(0.0f);
}
ZF_PUBLISHED(TvxMessagePopup) {
    using C = TvxMessagePopup;
    // These two defaults are the opposite of the plain popup's, and the constructor of this class
    // sets the fields to match.
    c.Property("StaysOpen", &C::StaysOpen, &C::SetStaysOpen).Default(true);
    c.Property("DragWithParent", &C::DragWithParent, &C::SetDragWithParent).Default(true);
    c.Property("DisableScene", &C::DisableScene, &C::SetDisableScene).Default(true);
}

namespace {

// The popups that do not stay open (entries stay when one later stays open).
std::vector<TvxPopup*>& NotStayingPopups() {
    // Built on first use and shared by every popup; the entries are plain pointers, so a popup has
    // to leave the list before it is destroyed.
    static std::vector<TvxPopup*> list;
    return list;
}

// Keeps each popup in a list at most once, however often it is opened or its StaysOpen is set to
// false.
void AddOnce(std::vector<TvxPopup*>& list, TvxPopup* p) {
    if (std::find(list.begin(), list.end(), p) == list.end()) list.push_back(p);
}

// Removes every entry equal to the pointer; a pointer that isn't in the list changes nothing.
template <class V, class T> void RemoveFrom(V& list, T* p) { list.erase(std::remove(list.begin(), list.end(), p), list.end()); }

// Cuts toward zero on both axes, so 12.7 becomes 12 and -3.7 becomes -3.
TvxPoint Trunc(const TvxPoint& p) { return {std::trunc(p.X), std::trunc(p.Y)}; }

} // namespace

// Gives the popup's top left corner in the target's coordinates. W and H are the popup's size, TW
// and TH the target's, and a set rectangle R takes the place of the target's box. For top and left
// placement the offset of that axis is subtracted, so a positive value moves the popup away from
// the target on those sides too.
TvxPoint vxPlacementPoint(TvxPlacement Placement, bool RectSet, const TvxRect& R, float W, float H, float TW,
                          float TH, float HO, float VO) {
    if (!RectSet) {
        switch (Placement) {
        case vxPlacementTop: return {HO, -H - VO};
        case vxPlacementLeft: return {-W - HO, VO};
        case vxPlacementRight: return {TW + HO, VO};
        case vxPlacementCenter: return {(TW - W) / 2 + HO, (TH - H) / 2 + VO};
        // Puts the two middles in line: a popup 60 wide under a target 100 wide and 20 high, with
        // offsets 0 and 2, gets X = 0 - 30 + 50 = 20 and Y = 22.
        case vxPlacementBottomCenter: return {HO - W / 2 + TW / 2, TH + VO};
        case vxPlacementTopCenter: return {HO - W / 2 + TW / 2, -H - VO};
        case vxPlacementLeftCenter: return {-W - HO, VO - H / 2 + TH / 2};
        case vxPlacementRightCenter: return {TW + HO, VO - H / 2 + TH / 2};
        case vxPlacementBottomRight: return {TW - W + HO, TH + VO};
        default: return {HO, TH + VO};
        }
    }
    switch (Placement) {
    case vxPlacementTop: return {R.Left + HO, R.Top - H - VO};
    case vxPlacementLeft: return {R.Left - W - HO, R.Top + VO};
    case vxPlacementRight: return {R.Right + HO, R.Top + VO};
    case vxPlacementCenter:
        return {R.Left + (R.Right - R.Left - W) / 2 + HO, R.Top + (R.Bottom - R.Top - H) / 2 + VO};
    case vxPlacementBottomCenter: return {(R.Left + R.Right) / 2 - W / 2 + HO, R.Bottom + VO};
    case vxPlacementTopCenter: return {(R.Left + R.Right) / 2 - W / 2 + HO, R.Top - H - VO};
    case vxPlacementLeftCenter: return {R.Left - W - HO, R.Top + VO};
    case vxPlacementRightCenter: return {R.Right + HO, R.Top + VO};
    case vxPlacementBottomRight: return {R.Right - W + HO, R.Bottom + VO};
    default: return {R.Left + HO, R.Bottom + VO};
    }
}

// --- TvxPopupForm -----------------------------------------------------------------------------------------

TvxPopupForm::TvxPopupForm(TComponent* AOwner) : TCustomForm(AOwner) {
    // A scene placed right on this window never starts a window drag.
    SetTag(65535);
    SetBorderStyle(bsNone);
    SetStayOnTop(true);
    SetPosition(poDesigned);
}

TvxPopupForm::~TvxPopupForm() {
    // Reached with Popup still set when the window goes away by itself, for instance with its
    // owner. Closing tells ClosePopup() not to hide or release a form that is already being
    // destroyed, while the control is still taken out of it.
    if (TvxPopup* p = Popup) {
        Popup = nullptr;
        Closing = true;
        p->ClosePopup();
    }
}

void TvxPopupForm::DoClose(TCloseAction& Action) {
    TCustomForm::DoClose(Action);
    // The form frees itself after closing, so Closing must be set before ClosePopup() runs, or the
    // form would be released a second time.
    Action = caFree;
    if (Popup) {
        Closing = true;
        Popup->ClosePopup();
    }
}

// --- TvxPopup ---------------------------------------------------------------------------------------------

TvxPopup::TvxPopup(TComponent* AOwner) : TvxControl(AOwner) {
    FPlacementRectangle = Create<TvxBounds>(TvxRect{});
    SetCanFocused(true);
    FVisible = false;
}

TvxPopup::~TvxPopup() { FreeAndNil(FPlacementRectangle); }

// Takes the popup out of the shared lists and closes it before the base teardown, so nobody finds
// a half-destroyed popup there and the control is out of its host when the host goes.
void TvxPopup::BeforeDestruction() {
    LeaveLists();
    ClosePopup();
    FreeAndNil(FFollowTimer);
    if (FClickCatcher) {
        // A popup still sitting in the catcher has to be taken out first, since freeing the
        // catcher would free its children, this popup among them.
        if (Parent() == FClickCatcher) FClickCatcher->RemoveObject(this);
        FClickCatcher->RemoveFreeNotify(this);
        FreeAndNil(FClickCatcher);
    }
    TvxControl::BeforeDestruction();
}

void TvxPopup::LeaveLists() {
    if (auto* open = OpenPopups()) RemoveFrom(*open, static_cast<TvxVisualObject*>(this));
    RemoveFrom(NotStayingPopups(), this);
}

// Clears each remembered pointer when its object is freed, which is why the code that stores one
// also asks for a free notification.
void TvxPopup::Notification(TComponent* AComponent, TOperation Operation) {
    TvxControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FPlacementTarget) FPlacementTarget = nullptr;
    if (AComponent == FSavedParent) FSavedParent = nullptr;
    if (AComponent == FSavedFocused) FSavedFocused = nullptr;
    // The scene is owned by the form and dies with it, so both pointers go together.
    if (AComponent == FPopupForm) {
        FPopupForm = nullptr;
        FPopupScene = nullptr;
    }
}

// Moves the free notification from the old target to the new one, so that Notification() can clear
// the pointer when the target is freed.
void TvxPopup::SetPlacementTarget(TvxVisualObject* Value) {
    if (FPlacementTarget == Value) return;
    if (FPlacementTarget) FPlacementTarget->RemoveFreeNotification(this);
    FPlacementTarget = Value;
    if (Value) Value->FreeNotification(this);
}

void TvxPopup::SetStaysOpen(bool Value) {
    FStaysOpen = Value;
    // Auto-closing holds only while the popup is open: setting StaysOpen to true on an open popup
    // also stops it from closing when its window loses the focus.
    FIsAutoClosing = FIsOpen && !Value;
    if (!Value) AddOnce(NotStayingPopups(), this);
}

void TvxPopup::WindowDeactivated() {
    // The decision is queued rather than made here, because during the deactivation it isn't
    // settled yet which window becomes active. The queue gets a handle instead of a pointer, as
    // the popup may be freed before the call runs.
    if (!FIsAutoClosing || !FPopupForm) return;
    // The focus may have gone to another popup's window (a popup opened from this one): that one keeps it.
    const int64_t self = ObjectHandle(this);
    ForceQueue(
        [self] {
            TvxPopup* popup = nullptr;
            try {
                popup = static_cast<TvxPopup*>(ObjectFromHandle(self));
            } catch (const EInvalidCast&) {
                return;
            }
            // Everything is tested again, since the popup may have closed, become one that stays
            // open, or got the focus back in the meantime.
            if (!popup || !popup->FIsAutoClosing || !popup->FPopupForm || popup->FPopupForm->Active()) return;
            if (auto* open = OpenPopups())
                for (TvxVisualObject* entry : *open)
                    if (auto* other = dynamic_cast<TvxPopup*>(entry); other && other->FPopupForm && other->FPopupForm->Active())
                        return;
            if (popup->FPopupForm->CloseAllPopupsOnDeactivate)
                CloseOpenPopups();
            else
                popup->ClosePopup();
        },
        this);
}

void TvxPopup::SetStyle(TvxResources* Value) {
    if (FStyle) FStyle->RemoveFreeNotification(this);
    FStyle = Value;
    if (Value) Value->FreeNotification(this);
}

// The value goes to the form as well, because the loop in PopupModal() copies the form's result
// back on each pass and would otherwise overwrite it.
void TvxPopup::SetModalResult(int Value) {
    FModalResult = Value;
    if (FPopupForm) FPopupForm->SetModalResult(Value);
}

// At design time the popup never opens and the flag is held at false. An unchanged value returns
// early, which matters because Popup() on an open popup closes it.
void TvxPopup::SetIsOpen(bool Value) {
    if (SceneDesignTime() || IsDesigning()) {
        FIsOpen = false;
        return;
    }
    if (Value == FIsOpen) return;
    if (Value) Popup();
    else ClosePopup();
}

// Sizes the window in pixels from the control's size and its own scale, which Popup() has set to
// the absolute scale: 100 wide at scale 2 gives 200. The position stays, and in mode 1 there is no
// form to size.
void TvxPopup::SizeWindow() {
    if (!FPopupForm) return;
    FPopupForm->SetBounds(FPopupForm->Left(), FPopupForm->Top(), static_cast<int>(RoundEven(Scale()->X() * Width())),
                          static_cast<int>(RoundEven(Scale()->Y() * Height())));
}

void TvxPopup::SetWidth(float Value) {
    TvxControl::SetWidth(Value);
    if (FIsOpen) SizeWindow();
}

void TvxPopup::SetHeight(float Value) {
    TvxControl::SetHeight(Value);
    if (FIsOpen) SizeWindow();
}

// Works as a toggle: a call while the popup is shown closes it. OnPopup fires before any test, so
// its handler can still change size, placement or content. The scale and the parent are saved
// before anything moves, for ClosePopup() to put back.
void TvxPopup::Popup() {
    if (FOnPopup) FOnPopup(this);
    if (FClosing) {
        FIsOpen = false;
        return;
    }
    if (FPopupForm || FCatcherShown) {
        ClosePopup();
        return;
    }
    // Without an application there is no window to open: the popup shows inside its scene.
    if (FPopupMode == 0 && !Application) FPopupMode = 1;
    FSavedScale = Scale()->Point();
    FSavedParent = Parent();
    if (FSavedParent) FSavedParent->FreeNotification(this);
    if (FPopupMode == 0) {
        // Must be read while the control still has its old parents. In the new scene their scaling
        // no longer applies, so the popup carries the whole product itself until it closes.
        const TvxPoint absScale = AbsoluteScale();
        FPopupForm = Create<TvxPopupForm>(Application);
        FPopupForm->FreeNotification(this);
        if (FOnPopupFormCreated) FOnPopupFormCreated(this);
        if (auto* form = dynamic_cast<TCustomForm*>(Owner())) FPopupForm->ParentForm = form;
        if (FScene)
            if (auto* form = dynamic_cast<TCustomForm*>(FScene->GetComponent() ? FScene->GetComponent()->Owner() : nullptr))
                FPopupForm->ParentForm = form;
        const lcl::TPoint cursor = GetCursorPos();
        // The form needs its size and a first place before ApplyPlacement(): the size is used to
        // keep it on the monitor, and a form not yet shown is assigned to a monitor by its left
        // and top, here normally the cursor's.
        FPopupForm->SetBounds(FPopupForm->ParentForm ? cursor.X : FPopupForm->Left(), cursor.Y,
                              static_cast<int>(RoundEven(absScale.X * Width())),
                              static_cast<int>(RoundEven(absScale.Y * Height())));
        Scale()->SetPoint(absScale);
        // Runs before the control moves to the new scene, while Parent() is still the original one
        // and can serve as target when none is set.
        ApplyPlacement();
        FPopupForm->Popup = this;
        FPopupForm->Closing = false;
        FPopupForm->CloseAllPopupsOnDeactivate = FCloseAllPopupsOnDeactivate;
        FPopupForm->OnDeactivate = [this](TObject*) { WindowDeactivated(); };
        // The popup's own style wins, then that of the scene it comes from. FScene has to be read
        // before SetNewScene() below switches it.
        TvxResources* style = FStyle ? FStyle : (FScene ? FScene->GetStyle() : nullptr);
        // Owned by the form, so it is freed with it; ClosePopup() therefore takes the control out
        // before it lets the form go.
        FPopupScene = Create<TvxScene>(FPopupForm);
        FPopupScene->SetTransparency(true);
        FPopupScene->SetParent(FPopupForm);
        FPopupScene->SetAlign(alClient);
        FPopupScene->SetStyle(style);
        FPopupScene->SetBounds(0, 0, static_cast<int>(RoundEven(Width())), static_cast<int>(RoundEven(Height())));
        SetVisible(true);
        FPopupScene->AddObject(this);
        SetNewScene(FPopupScene);
        FPopupScene->SetActiveControl(this);
        FStylePending = true;
        ApplyResource();
        FPopupForm->Show();
        FPopupForm->BringToFront();
        SetFocus();
    } else {
        TvxObject* root = nullptr;
        // The catcher goes into the target's scene if there is one, else into the popup's own, so
        // the popup appears where its target is.
        if (FPlacementTarget && FPlacementTarget->Scene()) root = FPlacementTarget->Scene()->GetRoot();
        else if (FScene) root = FScene->GetRoot();
        // Kept for the popup's life: the catcher's own press may be what closes the popup.
        if (!FClickCatcher) {
            // Not owned: while open, the catcher is the popup's parent, and a root freed with the popup open
            // frees the catcher, which frees the popup; an owning popup would free the catcher again.
            FClickCatcher = Create<TvxVisualObject>(nullptr);
            FClickCatcher->AddFreeNotify(this, [this](TvxObject*) { FClickCatcher = nullptr; });
            FClickCatcher->SetStored(false);
            FClickCatcher->SetOnClick([this](TObject*) {
                if (!FStaysOpen) SetIsOpen(false);
            });
        }
        // The catcher object outlives a single opening, so its pointer can't tell whether the
        // popup is shown; this flag does, as FPopupScene does in mode 0.
        FCatcherShown = true;
        // A popup that stays open lets presses pass through the catcher to the controls below;
        // otherwise the catcher takes them and closes the popup.
        FClickCatcher->SetHitTest(!FStaysOpen);
        if (root) root->AddObject(FClickCatcher);
        FClickCatcher->SetAlign(vaContents);
        if (root && root->IsVisual())
            FClickCatcher->SetBounds(0, 0, root->Visual()->Width(), root->Visual()->Height());
        // Taken before the popup grabs the focus; ClosePopup() gives it back to this object unless
        // it has been freed by then.
        FSavedFocused = FScene ? FScene->GetFocused() : nullptr;
        if (FSavedFocused) FSavedFocused->FreeNotification(this);
        FClickCatcher->AddObject(this);
        // In this mode the point is converted to the parent's coordinates, so the popup must
        // already be inside the catcher.
        ApplyPlacement();
        SetVisible(true);
        FStylePending = true;
        ApplyResource();
        BringToFront();
        SetCanFocused(true);
        SetFocus();
    }
    if (auto* open = OpenPopups(); open && std::find(open->begin(), open->end(), this) == open->end())
        open->push_back(this);
    if (!FStaysOpen) AddOnce(NotStayingPopups(), this);
    // Set only after placement, because mouse placements do nothing once the popup is open, and
    // before the triggers, which react to the new value.
    FIsOpen = true;
    FIsAutoClosing = !FStaysOpen;
    StartTriggerAnimation(this, "IsOpen");
    ApplyTriggerEffect(this, "IsOpen");
    // Only a popup in its own window has to be moved after its target. Each tick works out the
    // placement again, and ClosePopup() frees the timer.
    if (FPopupMode == 0 && FDragWithParent && FStaysOpen) {
        FFollowTimer = Create<TvxTimer>(nullptr);
        FFollowTimer->SetInterval(10);
        FFollowTimer->SetOnTimer([this](TObject*) { ApplyPlacement(); });
        FFollowTimer->SetEnabled(true);
    }
}

// The monitor the popup window is on: by its window once shown, else by its place.
static bool PopupMonitor(TvxPopupForm* Form, TMonitor& Monitor) {
    if (Form->Showing() && MonitorFromWindow(Form, Monitor)) return true;
    return MonitorFromPoint({Form->Left(), Form->Top()}, Monitor);
}

// Finds a target, computes a point from it and hands that to the local function for the current
// mode. It is safe to repeat while open; a mouse placement then keeps the place it got at opening.
void TvxPopup::ApplyPlacement() {
    TvxVisualObject* target = FPlacementTarget;
    // Without an explicit target the parent serves as one. The catcher doesn't count, as it covers
    // the whole root; in mode 1 the parent from before the opening is used instead.
    if (!target && Parent() && Parent()->IsVisual() && Parent() != FClickCatcher) target = Parent()->Visual();
    if (!target && FPopupMode == 1 && FSavedParent && FSavedParent->IsVisual()) target = FSavedParent->Visual();
    const float w = Width(), h = Height();
    const TvxRect r = FPlacementRectangle->Rect();
    const bool rectSet = !FPlacementRectangle->Empty();
    // Mode 0 takes the point as screen pixels and moves the form, keeping its size. Mode 1 takes
    // it as a scene point and converts it to the parent's coordinates.
    auto place = [this](const TvxPoint& scenePoint) {
        if (FPopupMode == 0) {
            if (FPopupForm)
                FPopupForm->SetBounds(static_cast<int>(scenePoint.X), static_cast<int>(scenePoint.Y),
                                      FPopupForm->Width(), FPopupForm->Height());
            return;
        }
        TvxPoint p = scenePoint;
        if (Parent() && Parent()->IsVisual()) p = Parent()->Visual()->AbsoluteToLocal(p);
        Position()->SetPoint(p);
    };
    if (FPlacement == vxPlacementAbsolute) {
        // Only the rectangle's corner counts here: offsets, target and monitor edges play no part.
        place({RoundEven(r.Left), RoundEven(r.Top)});
        return;
    }
    if (FPlacement == vxPlacementMouse || FPlacement == vxPlacementMouseCenter) {
        // Otherwise each tick of the follow timer or pass of the modal loop would drag the popup
        // along with the mouse.
        if (FIsOpen) return;
        TvxPoint p;
        if (FPopupMode == 0) {
            const lcl::TPoint c = GetCursorPos();
            p = {static_cast<float>(c.X), static_cast<float>(c.Y)};
        } else {
            IvxScene* scene = target && target->Scene() ? target->Scene() : FScene;
            p = scene ? scene->GetMousePos() : TvxPoint{0, 0};
        }
        if (FPlacement == vxPlacementMouseCenter) p.X -= RoundEven(w / 2);
        TMonitor monitor;
        if (FPopupMode == 0 && target && FPopupForm && PopupMonitor(FPopupForm, monitor)) {
            const lcl::TRect& b = monitor.BoundsRect;
            if (p.X + FPopupForm->Width() > b.Right) p.X = static_cast<float>(b.Right - FPopupForm->Width());
            if (p.Y + FPopupForm->Height() > b.Bottom) p.Y = static_cast<float>(b.Bottom - FPopupForm->Height());
        }
        place(p);
        return;
    }
    TvxPoint p;
    if (target) {
        p = vxPlacementPoint(FPlacement, rectSet, r, w, h, target->Width(), target->Height(), FHorizontalOffset,
                             FVerticalOffset);
        // Goes from target to scene coordinates and, for a window, on to the screen, cutting to
        // whole numbers after each step.
        p = Trunc(target->LocalToAbsolute(p));
        if (FPopupMode == 0) {
            IvxScene* scene = target->Scene() ? target->Scene() : FScene;
            if (scene) p = Trunc(scene->LocalToScreen(p));
        }
    } else {
        // Lining up with the target's middle or right edge needs a target, so those placements
        // fall back to the plain side. The rectangle is used even when empty: at 0,0 with offsets
        // 30 and 40, bottom placement gives 30,40.
        TvxPlacement pl = FPlacement;
        if (pl == vxPlacementBottomCenter || pl == vxPlacementBottomRight) pl = vxPlacementBottom;
        if (pl == vxPlacementTopCenter) pl = vxPlacementTop;
        if (pl == vxPlacementLeftCenter) pl = vxPlacementLeft;
        if (pl == vxPlacementRightCenter) pl = vxPlacementRight;
        p = Trunc(vxPlacementPoint(pl, true, r, w, h, 0, 0, FHorizontalOffset, FVerticalOffset));
    }
    if (FPopupMode == 0) {
        if (!FPopupForm) return;
        const int fw = FPopupForm->Width(), fh = FPopupForm->Height();
        TMonitor monitor;
        const bool onMonitor = PopupMonitor(FPopupForm, monitor);
        // Without a monitor (no display) the work rectangle is the empty screen.
        const lcl::TRect work = onMonitor ? monitor.BoundsRect : lcl::TRect{};
        // Kept before centring and edge correction, so that the shift stored below tells how far
        // the popup ended up from its computed place.
        const TvxPoint wanted = p;
        // Replaces the computed point altogether: a window 300 wide on a monitor from 0 to 1920
        // gets X = 0 + (1920 - 300) / 2 = 810.
        if (FCenterOnWorkArea) {
            p.X = std::trunc(work.Left + (work.Right - work.Left - fw) / 2.0f);
            p.Y = std::trunc(work.Top + (work.Bottom - work.Top - fh) / 2.0f);
        }
        if (onMonitor) {
            // Pushes the window back from the right and bottom edges: at 1700 and 300 wide it
            // would end at 2000 on a monitor ending at 1920, so it moves to 1620 and the shift
            // becomes 80.
            if (p.X + fw > work.Right) p.X = static_cast<float>(work.Right - fw);
            if (p.Y + fh > work.Bottom) p.Y = static_cast<float>(work.Bottom - fh);
        }
        place(p);
        FPlacementShift = {wanted.X - p.X, wanted.Y - p.Y};
        return;
    }
    place(p);
}

// Does nothing when the popup isn't shown or is already closing, so the form, the catcher and the
// destructors may all call it. It brings the control back to its old parent, scale and scene.
void TvxPopup::ClosePopup() {
    if (FClosing) return;
    if (FPopupMode == 0 && !FPopupScene) return;
    if (FPopupMode == 1 && !FCatcherShown) return;
    // While a modal run waits, a close only sets a result. The loop then ends and PopupModal()
    // calls again, this time with a result that isn't 0, so the real closing happens there.
    if (FModalLoop && FModalResult == 0) {
        SetModalResult(2);
        return;
    }
    FreeAndNil(FFollowTimer);
    FClosing = true;
    // During destruction the control is still detached, but no trigger is started and OnClosePopup
    // doesn't fire.
    const bool destroying = IsDestroying() || ComponentState().Contains(csDestroying);
    try {
        FIsOpen = false;
        FIsAutoClosing = false;
        if (!destroying) {
            StartTriggerAnimation(this, "IsOpen");
            ApplyTriggerEffect(this, "IsOpen");
        }
        SetVisible(false);
        if (FPopupMode == 0) {
            TvxScene* scene = FPopupScene;
            TvxPopupForm* form = FPopupForm;
            scene->RemoveObject(this);
            SetNewScene(nullptr);
            // The handler holds this popup, and hiding the window can itself cause a deactivation,
            // so it is removed first.
            if (form) form->OnDeactivate = nullptr;
            // A form that is closing by itself is left to finish. Otherwise its link to the popup
            // is cut, so its destructor won't call back, and Release() defers the freeing, since
            // this may run inside one of the form's own events.
            if (form && !form->Closing) {
                form->Hide();
                form->Popup = nullptr;
                form->RemoveFreeNotification(this);
                form->Release();
            }
            FPopupForm = nullptr;
            FPopupScene = nullptr;
            Scale()->SetPoint(FSavedScale);
            if (FSavedParent) FSavedParent->AddObject(this);
        } else {
            SetNewScene(nullptr);
            if (FSavedParent) FSavedParent->AddObject(this);
            if (FSavedFocused && FSavedFocused->IsVisual()) FSavedFocused->Visual()->SetFocus();
            if (FSavedFocused) FSavedFocused->RemoveFreeNotification(this);
            FSavedFocused = nullptr;
            if (FClickCatcher && FClickCatcher->Parent()) FClickCatcher->Parent()->RemoveObject(FClickCatcher);
            FCatcherShown = false;
        }
    } catch (...) {
        // Without the reset a failed close would block every later Popup() and ClosePopup().
        FClosing = false;
        throw;
    }
    FClosing = false;
    if (FSavedParent) FSavedParent->RemoveFreeNotification(this);
    FSavedParent = nullptr;
    if (!destroying && FOnClosePopup) FOnClosePopup(this);
    LeaveLists();
}

// Opens the popup and handles messages until a result other than 0 is set, then closes and returns
// it. Called while the popup is open, it ends the running loop or closes the popup, and returns 0.
int TvxPopup::PopupModal() {
    if (FOnPopup) FOnPopup(this);
    if (FClosing) {
        FIsOpen = false;
        return 0;
    }
    if (FIsOpen) {
        if (FModalLoop) {
            SetModalResult(2);
            FModalLoop = false;
        } else {
            ClosePopup();
        }
        return 0;
    }
    Popup();
    // A derived popup may decline to open (a menu without entries): there is nothing to wait for.
    if (!FIsOpen) return 0;
    // Clears the result of an earlier run on both popup and form; it has to come after Popup(),
    // which creates the form.
    SetModalResult(0);
    FModalLoop = true;
    while (FModalResult == 0 && FModalLoop) {
        if (FPopupForm) FPopupForm->BringToFront();
        if (!Application) {
            SetModalResult(2);
            break;
        }
        Application->HandleMessage();
        if (Application->Terminated()) SetModalResult(2);
        // The form may have gone while the message was handled. If it is there, it follows its
        // target, and its result is taken over, so a result set on the form itself ends the loop.
        if (FPopupForm) {
            ApplyPlacement();
            FModalResult = FPopupForm->ModalResult();
        }
    }
    const int result = FModalResult;
    ClosePopup();
    // A finished modal run leaves no loop behind: a later plain close must close.
    FModalLoop = false;
    return result;
}

// Children see the key first. If one of them sets it to 0, the popup stays open; if the popup uses
// key 27 to close, it sets it to 0 in turn so nobody else acts on it.
void TvxPopup::DialogKeyChildren(uint16_t& Key, TShiftState Shift) {
    TvxControl::DialogKeyChildren(Key, Shift);
    if (Key == 27 && FIsOpen && !FStaysOpen) {
        SetIsOpen(false);
        Key = 0;
    }
}

// Draws a dashed outline at design time only. The half-unit inset keeps the line of thickness 1
// inside the control: a width of 100 is drawn from 0.5 to 99.5.
void TvxPopup::Paint() {
    TvxControl::Paint();
    if (!SceneDesignTime()) return;
    TvxCanvas* canvas = Canvas();
    if (!canvas) return;
    TvxRect r = LocalRect();
    r = {r.Left + 0.5f, r.Top + 0.5f, r.Right - 0.5f, r.Bottom - 0.5f};
    canvas->SetStrokeThickness(1);
    canvas->SetStrokeDash(vxDashDash);
    canvas->Stroke()->SetStyle(vxBrushSolid);
    canvas->Stroke()->SetSolidColor(0xA0909090);
    canvas->DrawRect(r, 0, 0, AllCorners, AbsoluteOpacity(), vxCornerRound);
    // The dash is a canvas setting, so it is put back to solid for whatever is drawn next.
    canvas->SetStrokeDash(vxDashSolid);
}

// --- TvxPopupItem -----------------------------------------------------------------------------------------

TvxPopupItem::TvxPopupItem(TComponent* AOwner) : TvxControl(AOwner) {
    // The inner popup is owned by the item and hangs on it as its target. It isn't stored as a
    // child of its own: GetChildren() reports its content and PopupSize keeps its size.
    FPopup = Create<TvxPopup>(this);
    FPopup->SetPlacementTarget(this);
    FPopup->SetStaysOpen(false);
    FPopup->SetStored(false);
    TvxControl::AddObject(FPopup);
    FPopup->SetLocked(true);
    FPopup->SetDesignHide(true);
    FPopup->SetOnClosePopup([this](TObject*) { PopupClosed(); });
}

// Objects added to the item land in the popup, so its content is built as if it were the item's.
// The popup itself, the style object, animations and effects stay on the item, as does everything
// added before the popup exists.
void TvxPopupItem::AddObject(TvxObject* AObject) {
    if (!FPopup || AObject == FPopup || AObject == FStyleObject || dynamic_cast<TvxAnimation*>(AObject) ||
        dynamic_cast<TvxEffect*>(AObject))
        TvxControl::AddObject(AObject);
    else
        FPopup->AddObject(AObject);
}

// Reports the popup's stored children as the item's own, the counterpart of AddObject(), which
// sends them back into the popup when they are added again.
void TvxPopupItem::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    TvxControl::GetChildren(Proc, Root);
    for (int i = 0; i < FPopup->ChildrenCount(); ++i)
        if (TvxObject* child = FPopup->Children(i); child->Stored()) Proc(child);
}

void TvxPopupItem::DefineProperties(TFiler* Filer) {
    TvxControl::DefineProperties(Filer);
    Filer->DefineProperty(
        "PopupSize",
        [this](TReader* reader) {
            // Only the differences count: a rectangle 0,0,200,120 makes the popup 200 by 120, and
            // its position is kept.
            const TvxRect r = vxStringToRect(reader->ReadString());
            FPopup->SetBounds(FPopup->Position()->X(), FPopup->Position()->Y(), r.Right - r.Left, r.Bottom - r.Top);
        },
        [this](TWriter* writer) { writer->WriteString(vxRectToString({0, 0, FPopup->Width(), FPopup->Height()}, 3)); },
        true);
}

// The popup can vanish under the pointer, so the buttons in it and in the item are told that the
// mouse has left; none keeps its hovered state for the next opening.
void TvxPopupItem::PopupClosed() {
    std::vector<TvxObject*> list;
    FPopup->AddControlsToList(list);
    AddControlsToList(list);
    for (TvxObject* o : list)
        if (auto* b = dynamic_cast<TvxCustomButton*>(o)) b->MouseLeave();
}

// Copies the item's placement values to the popup, which doesn't read them from the item itself. A
// preview shown at design time has no window, so mode 1 is set just for the placement and the real
// mode restored.
void TvxPopupItem::UpdatePopupPlacement() {
    FPopup->SetPlacement(FPlacement);
    FPopup->SetHorizontalOffset(FHorizontalOffset);
    FPopup->SetVerticalOffset(FVerticalOffset);
    if (SceneDesignTime() && !FPopup->DesignHide()) {
        const int mode = FPopup->PopupMode();
        FPopup->SetPopupMode(1);
        FPopup->ApplyPlacement();
        FPopup->SetPopupMode(mode);
    }
}

void TvxPopupItem::Realign() {
    TvxControl::Realign();
    // A realign can come before the constructor has created the popup.
    if (FPopup) UpdatePopupPlacement();
}

void TvxPopupItem::SetPlacement(TvxPlacement Value) {
    if (FPlacement == Value) return;
    FPlacement = Value;
    UpdatePopupPlacement();
}

void TvxPopupItem::SetHorizontalOffset(float Value) {
    if (FHorizontalOffset == Value) return;
    FHorizontalOffset = Value;
    UpdatePopupPlacement();
}

void TvxPopupItem::SetVerticalOffset(float Value) {
    if (FVerticalOffset == Value) return;
    FVerticalOffset = Value;
    UpdatePopupPlacement();
}

void TvxPopupItem::MouseEnter() {
    TvxControl::MouseEnter();
    if (!FPopup->IsOpen()) {
        UpdatePopupPlacement();
        FPopup->SetIsOpen(true);
    }
}

// Moving from the item onto its popup also counts as leaving the item, so the popup closes only
// when the pointer is over neither its window nor, in mode 1, the popup or the item.
void TvxPopupItem::MouseLeave() {
    TvxControl::MouseLeave();
    if (!FPopup->IsOpen()) return;
    if (FPopup->PopupForm()) {
        const lcl::TPoint c = FPopup->PopupForm()->ScreenToClient(GetCursorPos());
        // The far edges are outside: in a window 200 wide, X = 199 keeps the popup open and 200
        // closes it.
        if (c.X >= 0 && c.Y >= 0 && c.X < FPopup->PopupForm()->Width() && c.Y < FPopup->PopupForm()->Height()) return;
    } else if (FPopup->IsMouseOverObject(0) || IsMouseOverObject(0)) {
        return;
    }
    FPopup->SetIsOpen(false);
}

// --- TvxMessagePopup --------------------------------------------------------------------------------------

TvxMessagePopup::TvxMessagePopup(TComponent* AOwner) : TvxPopup(AOwner) {
    FStaysOpen = true;
    FDragWithParent = true;
}

// Works out the horizontal offset anew on each call, so a value set from outside doesn't last when
// there is a target or owner form. A popup 300 wide on a target 400 wide gets (400 - 300) / 2 =
// 50.
void TvxMessagePopup::ApplyPlacement() {
    if (FPlacementTarget) {
        FHorizontalOffset = (FPlacementTarget->Width() - Width()) / 2;
    } else if (auto* form = dynamic_cast<TCustomForm*>(Owner())) {
        const lcl::TPoint o = form->ClientToScreen({0, 0});
        // Without a target the rectangle is given in screen coordinates. It has no height, so its
        // top and bottom edges both lie at the top of the form's client area.
        FPlacementRectangle->SetRect({static_cast<float>(o.X), static_cast<float>(o.Y),
                                      static_cast<float>(o.X) + Width(), static_cast<float>(o.Y)});
        FHorizontalOffset = (static_cast<float>(form->Width()) - Width()) / 2;
    }
    TvxPopup::ApplyPlacement();
}

// Disables the root of the scene for the length of the modal run, so the controls behind the
// message don't react, and afterwards restores the state it had, which may have been disabled
// already.
int TvxMessagePopup::PopupModal() {
    TvxVisualObject* root = FDisableScene && FScene && FScene->GetRoot() ? FScene->GetRoot()->Visual() : nullptr;
    IvxScene* scene = FScene;
    const bool enabled = root ? root->Enabled() : true;
    if (root) root->SetEnabled(false);
    const int result = TvxPopup::PopupModal();
    // The message loop may have changed the scene or its root, so the saved pointers are used only
    // if the popup is back in the same scene with the same root.
    if (root && scene && FScene == scene && scene->GetRoot() == root) root->SetEnabled(enabled);
    return result;
}

} // namespace zf
