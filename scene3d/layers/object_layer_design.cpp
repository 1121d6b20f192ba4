// The designer of a vector-scene layer made in design state: the mouse's design paths (select, move with
// snapping and ALT re-parenting, turn and size with the grips), the snap lines, inserting objects, the design
// menu and its actions, and the overlay drawn over the 2D scene.
#include <algorithm>
#include <cmath>

#include "platform/lcl/controls.h"
#include "platform/lcl/dialogs.h"
#include "platform/lcl/menus.h"
#include "rtl/file_stream.h"
#include "rtl/numbers.h"
#include "rtl/string_stream.h"
#include "rtl/typinfo.h"
#include "scene3d/core/scene.h"
#include "scene3d/layers/object_layer.h"
#include "scene3d/layers/tab_order_editor.h"
#include "vector/core/canvas.h"
#include "vector/core/geometry.h"
#include "vector/core/matrix.h"
#include "vector/core/vx_numbers.h"
#include "rtl/string_list.h"
#include "vector/scene/background.h"
#include "vector/scene/control.h"
#include "vector/scene/designer.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/object_streaming.h"
#include "vector/scene/style_resources.h"

namespace zf {

namespace {

// The component text of the last "Copy to clipboard" of any layer.
std::string DesignClipboard;

constexpr uint16_t kDeleteKey = 0x2E;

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

// The controls inside a style copy, the copy itself excluded.
void ControlsInside(TvxObject* AObject, std::vector<TvxControl*>& AList) {
    for (int i = 0; i < AObject->ChildrenCount(); ++i) {
        TvxObject* child = AObject->Children(i);
        if (auto* control = dynamic_cast<TvxControl*>(child)) AList.push_back(control);
        ControlsInside(child, AList);
    }
}

// "ButtonStyle" for a TvxButton.
std::string DefaultResourceName(TObject* AObject) {
    const std::string name = AObject->ClassName();
    return (name.size() > 3 ? name.substr(3) : std::string()) + "Style";
}

// A style copy belongs to the container's tree and owner from now on (the control that made it may go).
void MoveIntoContainer(TvxObject* AContainerRoot, TvxObject* ACopy) {
    if (TComponent* owner = ACopy->Owner()) owner->RemoveComponent(ACopy);
    if (TComponent* owner = AContainerRoot->Owner()) owner->InsertComponent(ACopy);
    AContainerRoot->AddObject(ACopy);
}

// Copies the control's style into the container under the default name of its class, unless one is there,
// and does the same for the controls inside that copy.
void CopyDefaultStyle(TvxObject* AContainerRoot, TvxControl* AControl) {
    const std::string name = DefaultResourceName(AControl);
    if (AContainerRoot->FindResource(name)) return;
    TvxObject* copy = AControl->GetStyleObject();
    if (!copy) return;
    copy->SetResourceName(name);
    MoveIntoContainer(AContainerRoot, copy);
    std::vector<TvxControl*> inner;
    ControlsInside(copy, inner);
    for (TvxControl* control : inner) CopyDefaultStyle(AContainerRoot, control);
}

TvxVisualObject* VisualParentOf(TvxVisualObject* AObject) {
    return AObject && AObject->Parent() ? AObject->Parent()->Visual() : nullptr;
}

} // namespace

TvxDesignView TdxCustomObjectLayer::DesignView() {
    TvxDesignView v;
    v.Selected = FSelected;
    v.PlaceTarget = FDesignPlaceTarget;
    v.DesignTime = FDesignTime;
    v.Moving = FMovingSelection;
    v.SnapToLines = FDesignSnapToLines;
    v.GripDragged = &FGripPressed;
    v.GripHot = &FGripHover;
    v.Guides = &FSnapLines;
    v.MousePos = &FSnappedMousePos;
    v.UpdateRects = &FUpdateRects;
    v.AddUpdateRect = [this](const TvxRect& R) { AddUpdateRect(R); };
    return v;
}

void TdxCustomObjectLayer::SetSelected(TvxVisualObject* Value) {
    // The frame and the grips reach beyond the object (the rotation grip 13 pixels), in any turn of it.
    const auto frame = [this](TvxVisualObject* AObject) {
        if (!AObject) return;
        TvxRect r = AObject->AbsoluteRect();
        vxInflateRect(r, 14, 14);
        AddUpdateRect(r);
    };
    frame(FSelected);
    FSelected = Value;
    frame(FSelected);
}

// --- snapping -----------------------------------------------------------------------------------------

void TdxCustomObjectLayer::UpdateSnapLines(bool Apply) {
    vxFindSnapGuides(DesignView(), Apply);
}

TvxPoint TdxCustomObjectLayer::SnapResizePoint(const TvxPoint& P) {
    return vxSnapPointToGuides(DesignView(), P);
}

void TdxCustomObjectLayer::InvalidateSnapLines() {
    vxInvalidateSnapGuides(DesignView());
}

// --- the mouse ----------------------------------------------------------------------------------------

void TdxCustomObjectLayer::DesignMouseDown(TMouseButton Button, TShiftState Shift) {
    if (FRoots.empty()) {
        auto* root = Create<TvxLayout>(Owner());
        if (VxDesigner()) root->SetName(UniqueName(Owner(), "Root"));
        AddObject(root);
        RealignRoot();
    }
    if (Button == mbRight) {
        FDesignPopupPoint = FSnappedMousePos;
        OpenDesignPopup();
    }
    if (FSelected) {
        const int grip = vxGripAt(FSelected, FSelected->AbsoluteToLocal(FMousePos));
        if (grip >= 0) {
            Report(FSelected);
            if (OnSelectionChanged) OnSelectionChanged(this);
            FGripPressed[size_t(grip)] = true;
            FMovingSelection = false;
            return;
        }
    }
    TvxVisualObject* o = ObjectAtPoint(FMousePos.X, FMousePos.Y);
    if (o && o == FSelected && Shift.Contains(ssDouble)) o->DesignClick();
    if (!o) return;
    if (Shift.Contains(ssCtrl) && o != FSelected) {
        const auto found = std::find(FSelectionList.begin(), FSelectionList.end(), o);
        if (found != FSelectionList.end())
            *found = FSelected;
        else
            FSelectionList.push_back(o);
        Report(FSelected);
        return;
    }
    FSelectionList.clear();
    SetSelected(o);
    o->DesignSelect();
    Report(o);
    if (OnSelectionChanged) OnSelectionChanged(this);
    o->Repaint();
    FMovingSelection = true;
}

void TdxCustomObjectLayer::DesignMouseMove(TShiftState Shift) {
    if (FSelected) {
        // Grips whose hover state changes are painted again, a little larger than they are.
        const TvxPoint local = FSelected->AbsoluteToLocal(FMousePos);
        const int hit = vxGripAt(FSelected, local);
        for (int i = 0; i < vxGripCount; ++i) {
            if (FGripHover[size_t(i)] == (i == hit)) continue;
            FGripHover[size_t(i)] = i == hit;
            const TvxRect g = vxGripRect(TvxGrip(i), FSelected->Width(), FSelected->Height());
            const TvxPoint a = FSelected->LocalToAbsolute({g.Left, g.Top});
            const TvxPoint b = FSelected->LocalToAbsolute({g.Right, g.Bottom});
            TvxRect r{std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
            vxInflateRect(r, 2, 2);
            AddUpdateRect(r);
        }
    }
    if (Shift.Contains(ssLeft) && FSelected && FMovingSelection) {
        TvxVisualObject* sel = FSelected;
        TvxPoint d{FMousePos.X - FDownPos.X, FMousePos.Y - FDownPos.Y};
        if (TvxVisualObject* parent = VisualParentOf(sel))
            d = parent->AbsoluteToLocalVector(d);
        else
            d = sel->AbsoluteToLocalVector(d);
        sel->Position()->SetX(SnapToGrid(sel->Position()->X() + d.X));
        sel->Position()->SetY(SnapToGrid(sel->Position()->Y() + d.Y));
        UpdateSnapLines(true);
        // The selection must not find itself under the pointer.
        const bool locked = sel->Locked();
        sel->SetLocked(true);
        TvxVisualObject* target = ObjectAtPoint(FMousePos.X, FMousePos.Y);
        sel->SetLocked(locked);
        FDesignPlaceTarget = target && target != sel && target != VisualParentOf(sel) ? target : nullptr;
        if (target && Shift.Contains(ssAlt) && FDesignPlaceTarget) {
            // Into the target without moving on the screen.
            const TvxPoint p = sel->LocalToAbsolute({0, 0});
            sel->SetParent(target);
            const TvxPoint q = target->AbsoluteToLocal(p);
            sel->Position()->SetPoint(q);
        }
    }
    if (Shift.Contains(ssLeft) && FSelected && FGripPressed[vxGripRotate]) {
        TvxVisualObject* sel = FSelected;
        const TvxPoint a = sel->AbsoluteToLocal(FSnappedMousePos), b = sel->AbsoluteToLocal(FDownPos);
        const float w = sel->Width(), h = sel->Height();
        const TvxVector q = vxVector(b.X - w / 2, b.Y - h / 2, 1), r = vxVector(a.X - w / 2, a.Y - h / 2, 1);
        const float cosine = std::clamp(vxVectorAngleCosine(q, r), -1.0f, 1.0f);
        const float angle = vxRadToDeg(std::acos(cosine));
        sel->SetRotateAngle(vxVectorCrossProductZ(r, q) < 0 ? sel->RotateAngle() + angle : sel->RotateAngle() - angle);
    }
    if (Shift.Contains(ssLeft) && FSelected) {
        TvxVisualObject* sel = FSelected;
        for (int i = vxGripTopLeft; i < vxGripCount; ++i) {
            if (!FGripPressed[size_t(i)]) continue;
            const TvxPoint p = SnapResizePoint(sel->AbsoluteToLocal(FSnappedMousePos));
            TvxRect r = sel->BoundsRect();
            switch (TvxGrip(i)) {
            case vxGripTopLeft: r.Left = p.X, r.Top = p.Y; break;
            case vxGripTopRight: r.Right = p.X, r.Top = p.Y; break;
            case vxGripBottomLeft: r.Left = p.X, r.Bottom = p.Y; break;
            case vxGripBottomRight: r.Right = p.X, r.Bottom = p.Y; break;
            case vxGripTopMiddle: r.Top = p.Y; break;
            case vxGripBottomMiddle: r.Bottom = p.Y; break;
            case vxGripLeftMiddle: r.Left = p.X; break;
            case vxGripRightMiddle: r.Right = p.X; break;
            case vxGripRotate: break;
            }
            sel->SetBoundsRect(r);
        }
    }
    FDownPos = FSnappedMousePos;
}

void TdxCustomObjectLayer::DesignMouseUp() {
    const bool corner = FGripPressed[vxGripTopLeft] || FGripPressed[vxGripTopRight] ||
                        FGripPressed[vxGripBottomLeft] || FGripPressed[vxGripBottomRight];
    if (FSelected && (FMovingSelection || corner)) {
        if (TvxVisualObject* parent = VisualParentOf(FSelected)) parent->Realign();
        Modified(Owner());
        if (!FSelected->Parent()) RealignRoot();
    }
    FMovingSelection = false;
    FGripPressed.fill(false);
}

// --- inserting ----------------------------------------------------------------------------------------

void TdxCustomObjectLayer::InsertObject(const std::string& ClassName) {
    TClass cls = GetClass(ClassName);
    if (!cls || !cls->InheritsFrom(TvxObject::StaticClass())) return;
    if (!FSelected && !FRoots.empty()) return;
    auto* made = As<TvxObject>(CreateInstance(cls, Owner()));
    if (VxDesigner()) made->SetName(UniqueName(Owner(), made->ClassName()));
    TvxVisualObject* visual = made->Visual();
    if (FSelected) {
        TvxVisualObject* old = FSelected;
        old->AddObject(made);
        Report(made);
        if (OnSelectionChanged) OnSelectionChanged(this);
        Modified(Owner());
        if (!visual) return;
        const std::string name = made->ClassName();
        if (PPropInfo prop = GetPropInfo(made, "Text");
            prop && (prop->Kind == tkAString || prop->Kind == tkLString || prop->Kind == tkUString ||
                     prop->Kind == tkWString))
            SetStrProp(made, prop, name.size() > 3 ? name.substr(3) : std::string());
        // Placed where the menu was opened, unless it is an item of a list.
        if (FDesignPopupPoint.X > 0 && name.find("Item") == std::string::npos) {
            const TvxPoint p{std::trunc(FDesignPopupPoint.X), std::trunc(FDesignPopupPoint.Y)};
            if (p.X >= 0 && p.Y >= 0 && p.X < float(BufferWidth()) && p.Y < float(BufferHeight()))
                visual->Position()->SetPoint(old->AbsoluteToLocal(p));
        }
        FDesignPopupPoint = {-1, -1};
        SetSelected(visual);
        visual->DesignSelect();
        visual->DesignInsert();
        return;
    }
    AddObject(made);
    Report(made);
    if (OnSelectionChanged) OnSelectionChanged(this);
    Modified(Owner());
    if (!visual) return;
    FDesignPopupPoint = {-1, -1};
    SetSelected(visual);
    visual->DesignSelect();
}

// --- the menu -----------------------------------------------------------------------------------------

void TdxCustomObjectLayer::DeleteSelection() {
    TvxVisualObject* gone = FSelected;
    if (!gone || gone == Root()) return;
    TvxVisualObject* next = VisualParentOf(gone);
    if (!next) next = Root() ? Root()->Visual() : nullptr;
    SetSelected(next);
    if (next) next->DesignSelect();
    gone->Free();
}

void TdxCustomObjectLayer::ToggleSelectionDesignHide() {
    if (!FSelected || FSelected == Root()) return;
    FSelected->SetDesignHide(!FSelected->DesignHide());
    if (FSelected->DesignHide())
        if (TvxVisualObject* parent = VisualParentOf(FSelected)) SetSelected(parent);
    AddUpdateRect({0, 0, float(BufferWidth()), float(BufferHeight())});
}

void TdxCustomObjectLayer::CopySelection() {
    if (!FSelected) return;
    auto text = MakeOwned<TStringStream>();
    FSelected->SaveToStream(text.get());
    DesignClipboard = text->DataString();
}

void TdxCustomObjectLayer::PlaceDesignObject(TvxObject* AObject) {
    TvxObject* parent = FSelected ? static_cast<TvxObject*>(FSelected) : Root();
    if (parent)
        AObject->SetParent(parent);
    else
        AddObject(AObject);
}

bool TdxCustomObjectLayer::PasteClipboard() {
    if (DesignClipboard.empty()) return false;
    auto stream = MakeOwned<TStringStream>(DesignClipboard);
    TvxObject* made = CreateObjectFromStream(Owner(), stream.get());
    if (!made) return false;
    PlaceDesignObject(made);
    if (VxDesigner()) made->SetName(UniqueName(Owner(), made->ClassName()));
    return true;
}

bool TdxCustomObjectLayer::LoadObjectFromFile(const std::string& FileName) {
    TvxObject* made = nullptr;
    try {
        auto file = MakeOwned<TFileStream>(FileName, fmOpenRead);
        made = CreateObjectFromStream(Owner(), file.get());
    } catch (const std::exception&) {
        return false;
    }
    if (!made) return false;
    PlaceDesignObject(made);
    Modified(Owner());
    return true;
}

TvxResources* TdxCustomObjectLayer::DesignStyleContainer() {
    if (!FStyle) {
        auto* container = Create<TvxResources>(Owner());
        if (VxDesigner()) container->SetName(UniqueName(Owner(), "Resources"));
        // A container starts with an empty background as the root of its styles.
        Owned<TvxBackground> background(Create<TvxBackground>(nullptr));
        auto text = MakeOwned<TStringStream>();
        background->SaveToStream(text.get());
        auto lines = MakeOwned<TStringList>();
        lines->SetText(text->DataString());
        container->SetResource(lines.get());
        SetStyle(container);
    }
    return FStyle;
}

std::string TdxCustomObjectLayer::EditSelectionStyle(bool ACustom) {
    auto* control = dynamic_cast<TvxControl*>(FSelected);
    if (!control) return {};
    TvxResources* container = DesignStyleContainer();
    TvxObject* root = container ? container->Root() : nullptr;
    if (!root) return {};
    std::string name;
    if (!ACustom) {
        name = DefaultResourceName(control);
        CopyDefaultStyle(root, control);
    } else {
        if (control->Resource().empty()) control->SetResource(UniqueName(Owner(), control->Name() + "Style"));
        name = control->Resource();
        if (!root->FindResource(name))
            if (TvxObject* copy = control->GetStyleObject()) {
                copy->SetResourceName(name);
                MoveIntoContainer(root, copy);
                std::vector<TvxControl*> inner;
                ControlsInside(copy, inner);
                for (TvxControl* c : inner) {
                    const std::string own = UniqueName(Owner(), c->Name() + "Style");
                    c->SetResourceName(own);
                    c->SetResource(own);
                }
            }
    }
    container->FillStrings();
    if (TvxDesigner* designer = VxDesigner()) designer->EditStyle(container, name);
    return name;
}

void TdxCustomObjectLayer::SetSnapMode(int Tag, bool Checked) {
    switch (Tag) {
    case 1: FDesignSnapGridShow = Checked; break;
    case 2: FDesignSnapToGrid = Checked, FDesignSnapToLines = !Checked; break;
    case 3: FDesignSnapToLines = Checked, FDesignSnapToGrid = !Checked; break;
    case 4: FDesignSnapToGrid = FDesignSnapToLines = false; break;
    default: return;
    }
    FUpdateRects.clear();
    AddUpdateRect({0, 0, float(BufferWidth()), float(BufferHeight())});
}

void TdxCustomObjectLayer::BuildDesignPopup() {
    if (FDesignPopup) FreeAndNil(FDesignPopup);
    FDesignPopup = Create<TPopupMenu>(this);
    TMenuItem* items = FDesignPopup->Items();
    const auto item = NewMenuItem;
    // Without any registered 2D class the menu stays empty.
    if (VXObjectClasses().empty()) return;
    if (FSelected && !FSelected->ItemClass().empty()) {
        std::string list = FSelected->ItemClass();
        size_t start = 0;
        while (start <= list.size()) {
            size_t end = list.find(';', start);
            if (end == std::string::npos) end = list.size();
            std::string name = list.substr(start, end - start);
            start = end + 1;
            if (name.empty()) continue;
            if (name.rfind("Tvx", 0) == 0) name = name.substr(3);
            TMenuItem* add = item(items, "Add " + name, nullptr);
            add->SetHint("Tvx" + name);
            add->OnClick = [this, add](TObject*) { InsertObject(add->Hint()); };
        }
    }
    TMenuItem* add = item(items, "Add object", nullptr);
    std::vector<std::pair<std::string, std::vector<std::string>>> categories;
    for (const auto& [category, cls] : VXObjectClasses()) {
        auto found = std::find_if(categories.begin(), categories.end(), [&](const auto& c) { return c.first == category; });
        if (found == categories.end()) found = categories.insert(categories.end(), {category, {}});
        std::string caption = cls->ClassName;
        if (caption.rfind("Tvx", 0) == 0) caption = caption.substr(3);
        found->second.push_back(caption);
    }
    for (auto& [category, captions] : categories) {
        TMenuItem* sub = item(add, category, nullptr);
        std::sort(captions.begin(), captions.end());
        for (const std::string& caption : captions)
            item(sub, caption, [this, caption](TObject*) { InsertObject("Tvx" + caption); });
    }
    item(items, "Delete object", [this](TObject*) { DeleteSelection(); });
    item(items, "Load From File...", [this](TObject*) {
        auto dialog = MakeOwned<TOpenDialog>(this);
        dialog->SetFilter("Vecturo 2D Files|*.vx2d");
        if (dialog->Execute()) LoadObjectFromFile(dialog->FileName());
    });
    if (FSelected) {
        TMenuItem* hide = item(items, "Hide in Design-time", nullptr);
        hide->SetChecked(FSelected->DesignHide());
        hide->OnClick = [this](TObject*) { ToggleSelectionDesignHide(); };
    }
    if (dynamic_cast<TvxControl*>(FSelected)) {
        item(items, "Edit Default Style...", [this](TObject*) { EditSelectionStyle(false); });
        item(items, "Edit Custom Style...", [this](TObject*) { EditSelectionStyle(true); });
    }
    if (FSelected && FSelected->CanFocused())
        item(items, "Tab Order...", [this](TObject*) { dxShowTabOrderEditor(FSelected); });
    TMenuItem* order = item(items, "Order", nullptr);
    for (const char* caption : {"Bring to front", "Send to back"})
        item(order, caption, [this](TObject* Sender) {
            if (!FSelected) return;
            if (static_cast<TMenuItem*>(Sender)->Caption() == "Bring to front")
                FSelected->BringToFront();
            else
                FSelected->SendToBack();
        });
    TMenuItem* edit = item(items, "Edit", nullptr);
    item(edit, "Copy to clipboard", [this](TObject*) { CopySelection(); });
    item(edit, "Paste from clipboard", [this](TObject*) { PasteClipboard(); });
    TMenuItem* grid = item(items, "Grid", nullptr);
    const struct {
        const char* Caption;
        int Tag;
        bool Checked;
    } modes[] = {{"Show snap grid", 1, FDesignSnapGridShow},
                 {"Snap to grid", 2, FDesignSnapToGrid},
                 {"Snap to lines", 3, FDesignSnapToLines},
                 {"Snap disabled", 4, !FDesignSnapToLines}};
    for (const auto& mode : modes) {
        TMenuItem* entry = item(grid, mode.Caption, nullptr);
        entry->SetTag(mode.Tag);
        entry->SetChecked(mode.Checked);
        entry->OnClick = [this, entry](TObject*) {
            // The menu does not tick an entry by itself: the click turns it.
            entry->SetChecked(entry->Tag() == 1 ? !entry->Checked() : true);
            SetSnapMode(int(entry->Tag()), entry->Checked());
        };
    }
}

void TdxCustomObjectLayer::OpenDesignPopup() {
    BuildDesignPopup();
    const lcl::TPoint at = GetCursorPos();
    FDesignPopup->Popup(at.X, at.Y);
}

// --- the overlay --------------------------------------------------------------------------------------

void TdxCustomObjectLayer::PaintDesignOverlay() {
    TvxCanvas* c = FSceneCanvas;
    if (FDesignSnapGridShow && FDesignSnapGridSize != 0) {
        // The grid itself is not drawn; the settings it would take are.
        c->SetMatrix(IdentityMatrix);
        c->SetStrokeDash(vxDashSolid);
        c->SetStrokeThickness(1);
    }
    c->SetMatrix(IdentityMatrix);
    vxPaintDesignSelection(c, DesignView());
}

} // namespace zf
