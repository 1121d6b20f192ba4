/*
 * Turns mouse, key and menu input in design mode into edits of a scene's object tree, for hosts
 * that answer the virtual questions of TvxDesignHost. A press arms either a grip or a move, the
 * mouse moves then drag what the press armed, and the release realigns and clears the drag state,
 * so the three handlers must run in that order. Menu commands work on the same FSelected, and new
 * objects come from a class name, the clipboard text or a file. A registered designer supplies
 * unique names and hears of selections and changes; without one the edits go on, with no such
 * names and no reports. Screen updates are queued as rectangles on the scene, in several places
 * before the state that tells their position is cleared.
 */
#include "vector/scene/design_host.h"

#include <algorithm>
#include <cmath>

#include "platform/lcl/controls.h"
#include "platform/lcl/dialogs.h"
#include "platform/lcl/menus.h"
#include "rtl/file_stream.h"
#include "rtl/numbers.h"
#include "rtl/string_list.h"
#include "rtl/string_stream.h"
#include "rtl/typinfo.h"
#include "vector/core/geometry.h"
#include "vector/core/matrix.h"
#include "vector/core/scene_interface.h"
#include "vector/core/vx_numbers.h"
#include "vector/scene/background.h"
#include "vector/scene/control.h"
#include "vector/scene/designer.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/object_streaming.h"
#include "vector/scene/style_resources.h"

namespace zf {

namespace {

constexpr uint16_t kDeleteKey = 0x2E;

// The frame and the grips reach beyond the object (the rotation grip 13 pixels), in any turn of it.
constexpr float kFrameReach = 14;

// The answer is empty without a designer, so the callers test VxDesigner() first; otherwise they
// would overwrite a name with nothing.
std::string UniqueName(TComponent* AOwner, const std::string& ABase) {
    TvxDesigner* designer = VxDesigner();
    return designer ? designer->UniqueName(AOwner, ABase) : std::string();
}

void Report(TObject* AObject) {
    if (TvxDesigner* designer = VxDesigner()) designer->SelectDesignObject(AObject);
}

void Modified(TComponent* AOwner) {
    if (TvxDesigner* designer = VxDesigner()) designer->Modified(AOwner);
}

// Null for a root, which has no parent, and for a parent without a visual side; callers must test
// the result.
TvxVisualObject* VisualParentOf(TvxObject* AObject) {
    return AObject && AObject->Parent() ? AObject->Parent()->Visual() : nullptr;
}

// "Button" for "TvxButton".
std::string WithoutPrefix(const std::string& AName) {
    // The first three characters go whatever they are, and a name of three or fewer gives an empty
    // string.
    return AName.size() > 3 ? AName.substr(3) : std::string();
}

// "ButtonStyle" for a TvxButton without a Resource of its own.
std::string DefaultStyleName(TvxControl* AControl) {
    return AControl->Resource().empty() ? WithoutPrefix(AControl->ClassName()) + "Style"
                                        : AControl->Resource();
}

// A style copy belongs to the container's tree and owner from now on (the control that made it may go).
void MoveIntoContainer(TvxObject* AContainerRoot, TvxObject* ACopy) {
    // Cleared before AddObject, so that the container's root gets a child with no alignment to
    // apply.
    if (TvxVisualObject* v = ACopy->Visual()) v->SetAlign(vaNone);
    // The former owner lets go before the new one takes over. If the container's root has no
    // owner, the copy ends up with none and hangs in the tree by its parent alone.
    if (TComponent* owner = ACopy->Owner()) owner->RemoveComponent(ACopy);
    if (TComponent* owner = AContainerRoot->Owner()) owner->InsertComponent(ACopy);
    AContainerRoot->AddObject(ACopy);
}

// The styled controls inside a style copy, the copy itself left out.
std::vector<TvxControl*> ControlsInside(TvxObject* ACopy) {
    // The collected list may hold the copy itself and objects that are no styled controls; both
    // are filtered out below, and the order of the list is kept.
    std::vector<TvxObject*> all;
    ACopy->AddControlsToList(all);
    std::vector<TvxControl*> out;
    for (TvxObject* o : all)
        if (o != ACopy)
            if (auto* control = dynamic_cast<TvxControl*>(o)) out.push_back(control);
    return out;
}

// Null is accepted, so the result of a property look-up by name can be passed in directly.
bool HasStringProp(PPropInfo AProp) {
    return AProp && (AProp->Kind == tkAString || AProp->Kind == tkLString || AProp->Kind == tkUString ||
                     AProp->Kind == tkWString);
}

// New names for a pasted object and its descendants; the insides of a locked visual object (style contents)
// keep theirs.
void RenamePasted(TComponent* AOwner, TvxObject* AObject) {
    // A stream brings the names of the copied objects, which may still be in use under the same
    // owner. A locked object gets a new name too; the test below spares just its children.
    AObject->SetName(UniqueName(AOwner, AObject->ClassName()));
    if (TvxVisualObject* v = AObject->Visual(); v && v->Locked()) return;
    for (int i = 0; i < AObject->ChildrenCount(); ++i)
        RenamePasted(AOwner, AObject->Children(i));
}

} // namespace

std::string& DesignClipboard() {
    static std::string text;
    return text;
}

// Works in passes: submenus first, then captions without duplicates, then the entries. From
// {Common, TvxButton}, {Common, TvxLabel}, {Shapes, TvxButton} with prefix "Tvx" come the submenus
// Common, with Button and Label, and Shapes, which stays empty because Button was already filed
// under Common.
void vxAddObjectMenu(TMenuItem* AParent, const std::vector<std::pair<std::string, TClass>>& AClasses,
                     const std::string& APrefix, bool ASorted,
                     std::function<void(const std::string& AClassName)> AInsert) {
    std::vector<std::pair<std::string, TMenuItem*>> categories;
    for (const auto& entry : AClasses)
        if (std::none_of(categories.begin(), categories.end(),
                         [&](const auto& c) { return c.first == entry.first; }))
            categories.emplace_back(entry.first, NewMenuItem(AParent, entry.first));
    // Each name under the category of its first entry.
    std::vector<std::pair<std::string, std::string>> names;
    for (const auto& [category, cls] : AClasses) {
        std::string caption = cls->ClassName;
        if (caption.rfind(APrefix, 0) == 0) caption = caption.substr(APrefix.size());
        if (std::none_of(names.begin(), names.end(), [&](const auto& n) { return n.first == caption; }))
            names.emplace_back(caption, category);
    }
    // One sort over all categories is enough: entries are appended in this order, so each submenu
    // comes out sorted by itself.
    if (ASorted)
        std::stable_sort(names.begin(), names.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [caption, category] : names) {
        // The search cannot fail, since the first pass made a submenu for every category in
        // AClasses; the iterator is therefore used without a test.
        auto sub = std::find_if(categories.begin(), categories.end(),
                                [&](const auto& c) { return c.first == category; });
        TMenuItem* entry = NewMenuItem(sub->second, caption);
        entry->SetTag(255);
        // AInsert and the name are captured by value, because the click comes when this function
        // and its locals are gone.
        entry->OnClick = [AInsert, name = APrefix + caption](TObject*) { AInsert(name); };
    }
}

// --- state ----------------------------------------------------------------------------------------------

float TvxDesignHost::SnapToGrid(float Value) const {
    // A grid size of 0 counts as no grid and keeps the division below valid. With size 10, 27
    // becomes 20 and -27 becomes -20.
    if (FDesignSnapToGrid && FDesignSnapGridSize != 0)
        return FDesignSnapGridSize * static_cast<float>(Trunc(Value / FDesignSnapGridSize));
    return Value;
}

// The selection and the flags are copied as of this call, while the grips, guides, mouse point and
// update rectangles are pointers into the host. Build a view for each use: a kept one would have
// stale flags, and it must not outlive the host.
TvxDesignView TvxDesignHost::DesignView() {
    TvxDesignView v;
    v.Selected = FSelected.Get();
    v.PlaceTarget = FDesignPlaceTarget;
    v.DesignTime = FDesignTime;
    v.Moving = FDesignMoving;
    v.SnapToLines = FDesignSnapToLines;
    v.GripDragged = &FGripDragged;
    v.GripHot = &FGripHot;
    v.Guides = &FDesignSnapGuides;
    v.MousePos = &DesignSnappedPos();
    v.UpdateRects = &DesignUpdateRects();
    v.AddUpdateRect = [this](const TvxRect& R) { DesignScene()->AddUpdateRect(R); };
    return v;
}

TComponent* TvxDesignHost::DesignOwner() {
    return DesignScene()->GetOwnerComponent();
}

// The same repaint runs for the old and the new selection, and either may be null. The area is
// widened by kFrameReach because frame and grips lie outside AbsoluteRect: an object at (10, 10,
// 50, 30) queues (-4, -4, 64, 44). The designer is not told here; callers use Report for that.
void TvxDesignHost::DesignSetSelected(TvxVisualObject* Value) {
    const auto frame = [this](TvxVisualObject* AObject) {
        if (!AObject) return;
        AObject->RecalcUpdateRect();
        TvxRect r = AObject->AbsoluteRect();
        vxInflateRect(r, kFrameReach, kFrameReach);
        DesignScene()->AddUpdateRect(r);
        AObject->Repaint();
    };
    frame(FSelected.Get());
    FSelected = Value;
    frame(FSelected.Get());
}

void TvxDesignHost::DesignForget(TComponent* AComponent) {
    // Compares as TObject, the base that the differently typed members share. A null member never
    // matches.
    const auto is = [AComponent](TObject* o) { return o && o == static_cast<TObject*>(AComponent); };
    if (is(FSelected.Get())) FSelected = nullptr;
    if (is(FDesignPlaceTarget)) FDesignPlaceTarget = nullptr;
    // Just the pointer is dropped, as the menu is already being freed; BuildDesignPopup would
    // otherwise free it a second time.
    if (is(FDesignPopupMenu)) FDesignPopupMenu = nullptr;
    std::erase_if(FDesignSnapGuides, is);
    std::erase_if(FDesignMultiSelection, is);
}

void TvxDesignHost::RepaintPlaceTarget() {
    if (!FDesignPlaceTarget) return;
    // The label stands 19 pixels above the target.
    TvxRect r = FDesignPlaceTarget->AbsoluteRect();
    // Covers the label as well as the target, even when the target is narrower. A target at (100,
    // 50, 140, 90) gives top 30 and right 261, and after the inflation (99, 29, 262, 91).
    r.Top -= 20;
    r.Right = std::max(r.Right, r.Left + 161);
    vxInflateRect(r, 1, 1);
    DesignScene()->AddUpdateRect(r);
    FDesignPlaceTarget->Repaint();
}

// --- the mouse ------------------------------------------------------------------------------------------

void TvxDesignHost::DesignMouseDown(TMouseButton Button, TShiftState Shift) {
    TComponent* owner = DesignOwner();
    // The first root is added and realigned before DesignPress looks for the object under the
    // pointer, so this same press can already hit it.
    if (!DesignHasRoots()) {
        auto* root = As<TvxObject>(CreateInstance(DesignRootClass(), owner));
        if (VxDesigner()) root->SetName(UniqueName(owner, "Root"));
        DesignScene()->AddObject(root);
        DesignRealignRoot();
    }
    // Runs for any button. A right press can arm a move too, but DesignMouseMove drags only while
    // the left button is down.
    DesignPress(Shift);
    // The menu shows what it offers for the object the press selected (it does not block the press here).
    if (Button == mbRight) OpenDesignPopup();
}

void TvxDesignHost::DesignPress(TShiftState Shift) {
    const TvxPoint raw = DesignRawPos();
    if (FSelected.Get() && !vxIsSelectionPoint(FSelected.Get())) {
        // Grips come before objects, because they reach beyond the selection and may lie over a
        // neighbour. The point is converted to the selection's own coordinates, so the test holds
        // for a turned object; a negative answer means no grip was hit.
        const int grip = vxGripAt(FSelected.Get(), FSelected.Get()->AbsoluteToLocal(raw));
        if (grip >= 0) {
            FGripDragged[size_t(grip)] = true;
            // DesignMouseMove asks for a move before it looks at the grips, so a flag left set
            // here would drag the object instead of the grip.
            FDesignMoving = false;
            Report(FSelected.Get());
            DesignSelectionChanged();
            return;
        }
    }
    TvxVisualObject* o = DesignObjectAt(raw);
    // The first press of a double click selects the object, so the second finds it selected. The
    // normal selection steps below still follow.
    if (o && o == FSelected.Get() && Shift.Contains(ssDouble)) o->DesignClick();
    // A press that hits no object leaves the selection and the multi-selection as they are.
    if (!o) return;
    // Ctrl on another object returns before the steps that change FSelected or arm a move. Ctrl on
    // the selection itself goes on as a plain press, which empties the multi-selection.
    if (Shift.Contains(ssCtrl) && o != FSelected.Get()) {
        const auto found = std::find(FDesignMultiSelection.begin(), FDesignMultiSelection.end(), o);
        if (found != FDesignMultiSelection.end())
            *found = FSelected.Get();
        else
            FDesignMultiSelection.push_back(o);
        Report(FSelected.Get());
        return;
    }
    FDesignMultiSelection.clear();
    DesignSetSelected(o);
    o->DesignSelect();
    Report(o);
    DesignSelectionChanged();
    // Armed until DesignMouseUp clears it; moves with the left button down shift the object
    // meanwhile.
    FDesignMoving = true;
}

void TvxDesignHost::DesignMouseMove(TShiftState Shift) {
    const TvxPoint raw = DesignRawPos();
    // This and the next are references into the host, so a shift of the snapped point by the
    // guides is seen here, and the assignment at the end sets the host's drag start.
    TvxPoint& snapped = DesignSnappedPos();
    TvxPoint& last = DesignDragStart();
    if (TvxVisualObject* sel = FSelected.Get()) {
        // Grips whose hover state changes are painted again, a little larger than they are.
        const int hit = vxGripAt(sel, sel->AbsoluteToLocal(raw));
        // When no grip is hit, hit is negative and equals no index, so a grip that was hot cools
        // down in this loop.
        for (int i = 0; i < vxGripCount; ++i) {
            if (FGripHot[size_t(i)] == (i == hit)) continue;
            FGripHot[size_t(i)] = i == hit;
            const TvxRect g = vxGripRect(TvxGrip(i), sel->Width(), sel->Height());
            // All four corners are converted, since under a rotation two opposite ones would not
            // give the full bounds on the screen.
            const TvxPoint corners[4] = {
                sel->LocalToAbsolute({g.Left, g.Top}), sel->LocalToAbsolute({g.Right, g.Top}),
                sel->LocalToAbsolute({g.Left, g.Bottom}), sel->LocalToAbsolute({g.Right, g.Bottom})};
            TvxRect r;
            vxPointsBounds(corners, r);
            vxInflateRect(r, 2, 2);
            DesignScene()->AddUpdateRect(r);
        }
    }
    // Hover feedback above works with no button pressed; from here on it is a drag.
    if (!Shift.Contains(ssLeft) || !FSelected.Get()) return;
    TvxVisualObject* sel = FSelected.Get();
    if (FDesignMoving) {
        // Measured from the previous snapped point, so what the grid cuts off is not lost. With
        // grid 10, the object and the drag start at 0, a move to 7 leaves both at 0; a move to 12
        // then gives 12 and puts the object at 10.
        TvxPoint d{raw.X - last.X, raw.Y - last.Y};
        // Position counts in the parent's coordinates, so the distance is converted there, as a
        // vector: a point conversion would also bring in the parent's offset. A root has no parent
        // and uses its own coordinates.
        if (TvxVisualObject* parent = VisualParentOf(sel))
            d = parent->AbsoluteToLocalVector(d);
        else
            d = sel->AbsoluteToLocalVector(d);
        sel->Position()->SetX(SnapToGrid(sel->Position()->X() + d.X));
        sel->Position()->SetY(SnapToGrid(sel->Position()->Y() + d.Y));
        vxFindSnapGuides(DesignView(), true);
        // The selection must not find itself under the pointer.
        const bool locked = sel->Locked();
        sel->SetLocked(true);
        TvxVisualObject* target = DesignObjectAt(raw);
        // Puts back the former state and not simply false, as the object may have been locked
        // before the drag.
        sel->SetLocked(locked);
        // Queues the old target while the pointer still names it; otherwise its label would stay
        // on the screen. The new target is queued after the change.
        RepaintPlaceTarget();
        // The present parent is no target, since the selection is already inside it.
        if (target && target != sel && target != VisualParentOf(sel)) {
            FDesignPlaceTarget = target;
            RepaintPlaceTarget();
            if (Shift.Contains(ssAlt)) {
                // Into the target without moving on the screen.
                const TvxPoint p = sel->LocalToAbsolute({0, 0});
                // The screen point was taken before this call, because a new parent changes where
                // the local origin lies.
                sel->SetParent(target);
                sel->Position()->SetPoint(target->AbsoluteToLocal(p));
            }
        } else {
            FDesignPlaceTarget = nullptr;
        }
    } else if (FGripDragged[vxGripRotate]) {
        // Both points are seen from the object's centre, and the angle between them is the turn.
        // In a 100 by 100 object, going from (50, 0) to (100, 50) gives q = (0, -50) and r = (50,
        // 0): a cosine of 0 means 90 degrees, and the cross product of -2500 means they are added.
        const TvxPoint a = sel->AbsoluteToLocal(snapped), b = sel->AbsoluteToLocal(last);
        const float w = sel->Width(), h = sel->Height();
        const TvxVector q = vxVector(b.X - w / 2, b.Y - h / 2, 1), r = vxVector(a.X - w / 2, a.Y - h / 2, 1);
        float angle = 0;
        // A point exactly on the centre has no direction, so the angle stays 0. The clamp catches
        // rounding that takes the cosine just past 1, where acos would give NaN.
        if ((q.X != 0 || q.Y != 0) && (r.X != 0 || r.Y != 0))
            angle = vxRadToDeg(std::acos(std::clamp(vxVectorAngleCosine(q, r), -1.0f, 1.0f)));
        sel->SetRotateAngle(vxVectorCrossProductZ(r, q) < 0 ? sel->RotateAngle() + angle
                                                            : sel->RotateAngle() - angle);
    } else {
        for (int i = vxGripTopLeft; i < vxGripCount; ++i) {
            if (!FGripDragged[size_t(i)]) continue;
            // The point is in the selection's own coordinates and replaces the edges its grip
            // holds: two for a corner, one for a middle grip. The other edges keep their values.
            const TvxPoint p = vxSnapPointToGuides(DesignView(), sel->AbsoluteToLocal(snapped));
            TvxRect r = sel->BoundsRect();
            switch (TvxGrip(i)) {
            case vxGripTopLeft:
                r.Left = p.X, r.Top = p.Y;
                break;
            case vxGripTopRight:
                r.Right = p.X, r.Top = p.Y;
                break;
            case vxGripBottomLeft:
                r.Left = p.X, r.Bottom = p.Y;
                break;
            case vxGripBottomRight:
                r.Right = p.X, r.Bottom = p.Y;
                break;
            case vxGripTopMiddle:
                r.Top = p.Y;
                break;
            case vxGripBottomMiddle:
                r.Bottom = p.Y;
                break;
            case vxGripLeftMiddle:
                r.Left = p.X;
                break;
            case vxGripRightMiddle:
                r.Right = p.X;
                break;
            case vxGripRotate:
                break;
            }
            sel->SetBoundsRect(r);
        }
    }
    // Reached by drags alone, as moves without the left button return earlier. The next step is
    // measured from this point.
    last = snapped;
}

void TvxDesignHost::DesignMouseUp() {
    // The areas of the target and of the guides are queued while the state still tells where they
    // are; clearing first would leave them on the screen.
    RepaintPlaceTarget();
    FDesignPlaceTarget = nullptr;
    vxInvalidateSnapGuides(DesignView());
    FDesignSnapGuides.clear();
    const bool corner = FGripDragged[vxGripTopLeft] || FGripDragged[vxGripTopRight] ||
                        FGripDragged[vxGripBottomLeft] || FGripDragged[vxGripBottomRight];
    if (FSelected.Get() && (FDesignMoving || corner)) {
        if (TvxVisualObject* parent = VisualParentOf(FSelected.Get())) parent->Realign();
        Modified(DesignOwner());
        // A root has no parent that could realign it, so the host does it.
        if (!FSelected.Get()->Parent()) DesignRealignRoot();
    }
    FDesignMoving = false;
    FGripDragged.fill(false);
}

void TvxDesignHost::DesignKeyUp(uint16_t Key) {
    if (Key != kDeleteKey || !FSelected.Get()) return;
    // Kept aside because deselecting empties FSelected. Deselecting comes before Free, as it still
    // needs the object's rectangle to queue the frame.
    TvxVisualObject* gone = FSelected.Get();
    DesignSetSelected(nullptr);
    gone->Free();
}

// --- inserting ------------------------------------------------------------------------------------------

void TvxDesignHost::InsertObject(const std::string& AClassName) {
    TClass cls = GetClass(AClassName);
    // A registered class that is no TvxObject is turned down as well, since it could not go into
    // the tree.
    if (!cls || !cls->InheritsFrom(TvxObject::StaticClass())) return;
    TComponent* owner = DesignOwner();
    if (!FSelected.Get())
        if (TvxObject* root = DesignFirstRoot(); root && root->Visual()) FSelected = root->Visual();
    // There is a root, but the first one has no visual side to serve as parent. The object is then
    // dropped and does not become a second root.
    if (!FSelected.Get() && DesignHasRoots()) return;
    TvxVisualObject* parent = FSelected.Get();
    TvxObject* made = nullptr;
    if (parent) {
        bool ok = true;
        // The parent makes the object and can refuse through ok. It may also have attached the
        // object already, hence the Parent test, which keeps it from being added twice.
        made = parent->ItemClassCreate(AClassName, owner, ok);
        if (!ok || !made) return;
        if (made->Parent() != parent) parent->AddObject(made);
    } else {
        made = As<TvxObject>(CreateInstance(cls, owner));
        DesignScene()->AddObject(made);
    }
    if (TvxDesigner* designer = VxDesigner()) {
        // Named before the designer hears of the object, so that it gets to know it under its
        // final name.
        made->SetName(UniqueName(owner, made->ClassName()));
        designer->AddObject(made);
    }
    Report(made);
    DesignSelectionChanged();
    Modified(owner);
    if (TvxVisualObject* visual = made->Visual()) {
        const std::string name = made->ClassName();
        if (parent) {
            // Gives a new object something to show: a TvxButton gets the text "Button". Classes
            // without a string property Text are passed over.
            if (PPropInfo prop = GetPropInfo(made, "Text"); HasStringProp(prop))
                SetStrProp(made, prop, WithoutPrefix(name));
        }
        // Placed where the menu was opened, unless it is an item of a list.
        TvxPoint at;
        // A class name containing "Item", such as TvxListBoxItem, is left where its list puts it.
        // For others the point must lie in the client area and is converted to the parent's
        // coordinates.
        if (name.find("Item") == std::string::npos && DesignMenuPoint(at) &&
            vxPtInRect(at, DesignClientRect()))
            visual->Position()->SetPoint(parent ? parent->AbsoluteToLocal(at) : at);
        FDesignPopupPoint = {-1, -1};
        DesignSetSelected(visual);
        visual->DesignSelect();
        if (parent) visual->DesignInsert();
    }
    if (parent) parent->Realign();
}

// --- the menu -------------------------------------------------------------------------------------------

void TvxDesignHost::DeleteSelection() {
    TvxVisualObject* gone = FSelected.Get();
    if (!gone || gone == DesignFirstRoot()) return;
    // Looked up before Free, while the parent link still exists. If the direct parent is not
    // visual, the first root's visual takes the selection.
    TvxVisualObject* next = VisualParentOf(gone);
    if (!next && DesignFirstRoot()) next = DesignFirstRoot()->Visual();
    DesignSetSelected(next);
    if (next) next->DesignSelect();
    gone->Free();
}

void TvxDesignHost::ToggleSelectionDesignHide() {
    if (!FSelected.Get() || FSelected.Get() == DesignFirstRoot()) return;
    FSelected.Get()->SetDesignHide(!FSelected.Get()->DesignHide());
    // A hidden object hands the selection to its parent; with no visual parent it stays selected.
    if (FSelected.Get()->DesignHide())
        if (TvxVisualObject* parent = VisualParentOf(FSelected.Get())) FSelected = parent;
    // The whole area is queued, old and new frame included, which is why FSelected could be set
    // above without DesignSetSelected.
    DesignScene()->AddUpdateRect(DesignClientRect());
}

void TvxDesignHost::CopySelection() {
    // With nothing selected the clipboard keeps its former text.
    if (!FSelected.Get()) return;
    auto text = MakeOwned<TStringStream>();
    FSelected.Get()->SaveToStream(text.get());
    DesignClipboard() = text->DataString();
}

void TvxDesignHost::PlaceDesignObject(TvxObject* AObject) {
    TvxObject* parent = FSelected.Get() ? static_cast<TvxObject*>(FSelected.Get()) : DesignFirstRoot();
    if (parent)
        AObject->SetParent(parent);
    else
        DesignScene()->AddObject(AObject);
}

bool TvxDesignHost::PasteClipboard() {
    if (DesignClipboard().empty()) return false;
    TComponent* owner = DesignOwner();
    TvxObject* made = nullptr;
    try {
        auto stream = MakeOwned<TStringStream>(DesignClipboard());
        // Broken text makes the reader throw; the catch turns that into false, and the tree is
        // still untouched at this point.
        made = CreateObjectFromStream(owner, stream.get());
    } catch (const Exception&) {
        return false;
    }
    if (!made) return false;
    // Goes under the selection from before the paste. The designer selects the new object last,
    // when its names are final.
    PlaceDesignObject(made);
    if (TvxDesigner* designer = VxDesigner()) {
        RenamePasted(owner, made);
        designer->SelectDesignObject(made);
    }
    return true;
}

bool TvxDesignHost::LoadObjectFromFile(const std::string& FileName) {
    TComponent* owner = DesignOwner();
    TvxObject* made = nullptr;
    try {
        // Opened inside the try, so a missing file and unreadable contents both end as false.
        auto file = MakeOwned<TFileStream>(FileName, fmOpenRead);
        made = CreateObjectFromStream(owner, file.get());
    } catch (const std::exception&) {
        return false;
    }
    if (!made) return false;
    PlaceDesignObject(made);
    // Just the loaded object gets a new name; its descendants keep those from the file.
    if (VxDesigner()) made->SetName(UniqueName(owner, made->ClassName()));
    Modified(owner);
    return true;
}

TvxResources* TvxDesignHost::DesignStyleContainer() {
    IvxScene* scene = DesignScene();
    TvxResources* container = scene->GetStyle();
    if (!container) {
        container = Create<TvxResources>(DesignOwner());
        if (VxDesigner()) container->SetName(UniqueName(DesignOwner(), container->ClassName()));
    }
    if (!container->Root()) {
        // A container starts with an empty background as the root of its styles.
        Owned<TvxBackground> background(Create<TvxBackground>(nullptr));
        if (VxDesigner()) background->SetName(UniqueName(DesignOwner(), background->ClassName()));
        auto text = MakeOwned<TStringStream>();
        background->SaveToStream(text.get());
        auto lines = MakeOwned<TStringList>();
        lines->SetText(text->DataString());
        container->SetResource(lines.get());
    }
    // Comes last, so a new container reaches the scene with its root resource already set. One
    // that the scene has already is not set again.
    if (scene->GetStyle() != container) scene->SetStyle(container);
    return container;
}

std::string TvxDesignHost::EditSelectionStyle(bool ACustom) {
    auto* control = dynamic_cast<TvxControl*>(FSelected.Get());
    if (!control) return {};
    TComponent* owner = DesignOwner();
    TvxResources* container = DesignStyleContainer();
    TvxObject* root = container ? container->Root() : nullptr;
    if (!root) return {};
    std::string name;
    if (ACustom) {
        // The custom way gives the control a style of its own: with a designer, a control named Ok
        // and without a Resource gets "OkStyle", made unique.
        if (control->Resource().empty() && VxDesigner())
            control->SetResource(UniqueName(owner, control->Name() + "Style"));
        name = control->Resource();
        // A style already in the container is reused, so editing it again neither copies it nor
        // loses earlier changes.
        if (name.empty() || !root->FindResource(name)) {
            TvxObject* copy = control->GetStyleObject();
            if (!copy) return {};
            // The name step 2 gave the control, or without a designer its own name.
            const std::string own = name.empty() ? control->Name() + "Style" : name;
            MoveIntoContainer(root, copy);
            copy->SetResourceName(own);
            control->SetResource(own);
            name = own;
            for (TvxControl* inner : ControlsInside(copy)) {
                // An inner control whose style is in the container keeps it; the others get
                // copies, so that they can be edited apart from the rest.
                if (!inner->Resource().empty() && root->FindResource(inner->Resource())) continue;
                TvxObject* innerCopy = inner->GetStyleObject();
                if (!innerCopy) continue;
                MoveIntoContainer(root, innerCopy);
                if (VxDesigner()) {
                    // For a control named Ok and an inner resource name "thumb" the base is
                    // "Okthumb". The copy and the inner control get the same name, which ties them
                    // together.
                    const std::string innerName = UniqueName(owner, control->Name() + inner->ResourceName());
                    innerCopy->SetResourceName(innerName);
                    inner->SetResource(innerName);
                }
            }
        }
    } else {
        // The default way changes no control's Resource. Copies are filed under the names from
        // DefaultStyleName, "ButtonStyle" for a plain TvxButton, and names already present are
        // left alone.
        name = DefaultStyleName(control);
        if (!root->FindResource(name)) {
            TvxObject* copy = control->GetStyleObject();
            if (!copy) return {};
            MoveIntoContainer(root, copy);
            copy->SetResourceName(name);
            for (TvxControl* inner : ControlsInside(copy)) {
                const std::string innerName = DefaultStyleName(inner);
                // Tested before GetStyleObject, which would make a copy with no place to go. Of
                // two inner controls with the same style name, the second finds the copy filed by
                // the first.
                if (root->FindResource(innerName)) continue;
                if (TvxObject* innerCopy = inner->GetStyleObject()) {
                    MoveIntoContainer(root, innerCopy);
                    innerCopy->SetResourceName(innerName);
                }
            }
        }
    }
    // Must follow the last added copy and come before the designer gets the container. Without a
    // designer no editor opens, yet the name is still returned.
    container->FillStrings();
    if (TvxDesigner* designer = VxDesigner()) designer->EditStyle(container, name);
    return name;
}

void TvxDesignHost::SetSnapMode(int Tag) {
    switch (Tag) {
    case 1:
        FDesignSnapGridShow = !FDesignSnapGridShow;
        break;
    case 2:
        // Grid and line snapping exclude each other, so each case switches the other off. Showing
        // the grid is independent of both.
        FDesignSnapToGrid = true, FDesignSnapToLines = false;
        break;
    case 3:
        FDesignSnapToLines = true, FDesignSnapToGrid = false;
        break;
    case 4:
        FDesignSnapToGrid = FDesignSnapToLines = false;
        break;
    default:
        return;
    }
    // Pending rectangles can go, because the whole client area queued next covers them.
    DesignUpdateRects().clear();
    DesignScene()->AddUpdateRect(DesignClientRect());
}

void TvxDesignHost::BuildDesignPopup() {
    TComponent* host = DesignScene()->GetComponent();
    // The old menu is freed here and not when it closes, so it outlives its own clicks.
    if (FDesignPopupMenu) FreeAndNil(FDesignPopupMenu);
    FDesignPopupMenu = Create<TPopupMenu>(host);
    FDesignPopupMenu->SetPopupComponent(host);
    TMenuItem* items = FDesignPopupMenu->Items();
    const auto item = NewMenuItem;
    // Without any registered class the menu stays empty.
    if (VXObjectClasses().empty()) return;
    if (FSelected.Get()) {
        const std::string list = FSelected.Get()->ItemClass();
        // Splits the list at semicolons. "TvxA;TvxB" gives 0 to 4 and 5 to 9, then start is 10 and
        // the loop ends. An empty list takes one round with an empty name, which is skipped; start
        // moves on before that test, so the loop cannot hang.
        for (size_t start = 0; start <= list.size();) {
            size_t end = list.find(';', start);
            if (end == std::string::npos) end = list.size();
            const std::string full = list.substr(start, end - start);
            start = end + 1;
            if (full.empty()) continue;
            const std::string shown = full.rfind("Tvx", 0) == 0 ? full.substr(3) : full;
            // The full name is captured by value, as the click comes long after this round of the
            // loop.
            TMenuItem* add = item(items, "Add " + shown, [this, full](TObject*) { InsertObject(full); });
            add->SetHint(full);
        }
    }
    vxAddObjectMenu(item(items, "Add object", nullptr), VXObjectClasses(), "Tvx", true,
                    [this](const std::string& AClassName) { InsertObject(AClassName); });
    item(items, "Delete object", [this](TObject*) { DeleteSelection(); });
    item(items, "Load From File...", [this, host](TObject*) {
        auto dialog = MakeOwned<TOpenDialog>(host);
        dialog->SetFilter("Vecturo Files|*.vecturo;*.vx");
        if (dialog->Execute()) LoadObjectFromFile(dialog->FileName());
    });
    if (FSelected.Get()) {
        TMenuItem* hide =
            item(items, "Hide in Design-time", [this](TObject*) { ToggleSelectionDesignHide(); });
        hide->SetChecked(FSelected.Get()->DesignHide());
    }
    if (auto* control = dynamic_cast<TvxControl*>(FSelected.Get()))
        // The look-up makes a copy of the style: it only tells whether there is one.
        if (TvxObject* style = control->GetStyleObject()) {
            style->Free();
            item(items, "Edit Default Style...", [this](TObject*) { EditSelectionStyle(false); });
            item(items, "Edit Custom Style...", [this](TObject*) { EditSelectionStyle(true); });
        }
    if (FSelected.Get() && FSelected.Get()->CanFocused())
        item(items, "Tab Order...", [this](TObject*) {
            // Tested again at the click: FSelected is a watched link, and its object may have gone
            // since the menu was built.
            if (FSelected.Get()) DesignEditTabOrder(FSelected.Get());
        });
    TMenuItem* order = item(items, "Order", nullptr);
    item(order, "Bring to front", [this](TObject*) {
        if (FSelected.Get()) FSelected.Get()->BringToFront();
    });
    item(order, "Send to back", [this](TObject*) {
        if (FSelected.Get()) FSelected.Get()->SendToBack();
    });
    TMenuItem* edit = item(items, "Edit", nullptr);
    item(edit, "Copy to clipboard", [this](TObject*) { CopySelection(); });
    item(edit, "Paste from clipboard", [this](TObject*) { PasteClipboard(); });
    TMenuItem* grid = item(items, "Grid", nullptr);
    // The tags must match the cases of SetSnapMode. The check marks are those of the moment of
    // building, which is enough because the menu is rebuilt at each opening.
    const struct {
        const char* Caption;
        int Tag;
        bool Checked;
    } modes[] = {{"Show snap grid", 1, FDesignSnapGridShow},
                 {"Snap to grid", 2, FDesignSnapToGrid},
                 {"Snap to lines", 3, FDesignSnapToLines},
                 {"Snap disabled", 4, !FDesignSnapToGrid && !FDesignSnapToLines}};
    for (const auto& mode : modes) {
        TMenuItem* entry = item(grid, mode.Caption, [this, tag = mode.Tag](TObject*) { SetSnapMode(tag); });
        entry->SetTag(mode.Tag);
        entry->SetChecked(mode.Checked);
    }
}

void TvxDesignHost::OpenDesignPopup() {
    if (!FDesignPopupEnabled) return;
    BuildDesignPopup();
    const lcl::TPoint at = GetCursorPos();
    // The host learns the point after the menu is built but before it is shown, so it is known by
    // the time a click calls InsertObject.
    DesignMenuOpening({float(at.X), float(at.Y)});
    FDesignPopupMenu->Popup(at.X, at.Y);
}

} // namespace zf
