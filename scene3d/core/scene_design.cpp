// The 3D scene's editor in design mode: a press selects or grabs a handle, a move turns or pans the view or
// moves, scales and turns the selection, and the context menu inserts, orders, hides, deletes, copies,
// pastes and loads objects.
#include <cmath>

#include "framework/component_text.h"
#include "framework/filer.h"
#include "helpers/ui/message_dialogs.h"
#include "platform/lcl/clipboard.h"
#include "platform/lcl/dialogs.h"
#include "platform/lcl/menus.h"
#include "platform/lcl/screen.h"
#include "rtl/file_stream.h"
#include "rtl/memory_stream.h"
#include "rtl/string_stream.h"
#include "rtl/typinfo.h"
#include "scene3d/core/camera.h"
#include "scene3d/core/scene.h"
#include "scene3d/core/scene_classes.h"
#include "vector/scene/design_host.h"

namespace zf {

namespace {

// With W at 1 the vector is a point, so a matrix also applies its translation. Plane hits pass
// through here before AbsoluteToLocalVector for that reason.
TdxVector AsPoint(TdxVector V) {
    V.W = 1;
    return V;
}

// A published text property "Text" gets the class name without its first three letters.
void NameText(TdxObject* AObject) {
    if (!dynamic_cast<TdxVisualObject*>(AObject)) return;
    if (PPropInfo prop = GetPropInfo(AObject, "Text")) {
        const std::string name = AObject->ClassName();
        SetStrProp(AObject, prop, name.size() > 3 ? name.substr(3) : std::string());
    }
}

} // namespace

// Builds an object from its text form: the text becomes a binary stream, the header names the
// class, and the new instance loads itself from the same binary. GetClass finds the classes that
// RegisterSceneClasses has registered. The result has AOwner but no parent, so the caller has to
// place it. An unknown class, one outside TdxObject or a std exception gives nullptr.
TdxObject* dxCreateObjectFromStream(TComponent* AOwner, TStream* AStream) {
    TdxObject* made = nullptr;
    try {
        auto binary = MakeOwned<TMemoryStream>();
        ComponentTextToBinary(AStream, binary.get());
        binary->SetPosition(0);
        TComponentHeader header;
        {
            // A first pass reads the signature and header just to learn the class; the stream is
            // rewound below so that the object loads from the whole of it.
            TReader reader(binary.get());
            reader.ReadSignature();
            header = reader.ReadComponentHeader();
        }
        TClass cls = GetClass(header.ClassName);
        if (!cls || !cls->InheritsFrom(TdxObject::StaticClass())) return nullptr;
        made = As<TdxObject>(CreateInstance(cls, AOwner));
        binary->SetPosition(0);
        made->LoadCloneFromBinStream(binary.get());
        return made;
    } catch (const std::exception&) {
        // made is set once the instance exists, so a failure while loading frees the half-loaded
        // object and an earlier one has nothing to free.
        if (made) made->Free();
        return nullptr;
    }
}

// --- pointer ------------------------------------------------------------------------------------------

void TdxScene::AbsoluteRay(float X, float Y, uint8_t AProjection, TdxVector& RayPos, TdxVector& RayDir) {
    // The ray stays in absolute space, where both ends of a drag can be cut with one plane; Locate
    // gives it in an object's own space. FCanvas must exist, which the mouse methods check before
    // calling the design ones.
    FCanvas->Pick(X, Y, AProjection, RayPos, RayDir);
}

// The old object is repainted before SetSelected replaces it, and the new one hears DesignSelect
// afterwards. Selecting the current object again does nothing; nullptr clears the selection.
void TdxScene::Select(TdxVisualObject* Value) {
    if (FSelected == Value) return;
    if (FSelected) FSelected->Repaint();
    SetSelected(Value);
    if (Value) {
        Value->DesignSelect();
        Value->Repaint();
    }
    RepaintScene();
}

// The press is tried in turn on the handles of the selection, an interactive selected object, the
// context menu and the selection. A grabbed handle returns at once, so it wins over an object at
// the same place. Without a root the press just creates one. MouseDown must have set FPrevPoint
// and FRawPoint before.
void TdxScene::DesignMouseDown(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) {
    TdxVisualObject* root = Root();
    if (!root) {
        auto* made = Create<TdxVisualObject>(Owner());
        AddObject(made);
        return;
    }
    TdxVisualObject* sel = FSelected;
    if (sel && sel != root) {
        // The handles are spheres of twice the handle size around their centres, in the object's space.
        TdxPoint local;
        TdxVector pos, dir;
        Locate(sel, FPrevPoint.X, FPrevPoint.Y, local, pos, dir);
        const float w = sel->Width(), h = sel->Height(), d = sel->Depth();
        const float hs = dxDesignHandleSize, off = dxDesignHandleOffset, r = 2 * hs;
        const bool camera = sel->Projection() != dxProjectionScreen;
        struct THandle {
            int Kind;
            bool Shown;
            TdxVector Centre;
        };
        // Centres count from the object's middle: with w 4, h 2 and d 2, handle A sits at (2, -1,
        // 1) and B at (-2, 1, 1). Where spheres overlap, the earlier row wins. The signs must
        // agree with the resizing and the rest directions in DesignMouseMove.
        const THandle handles[] = {
            {dxHandleScaleA, sel->ScaleHandles(), {w / 2, -h / 2, d / 2, 1}},
            {dxHandleScaleB, sel->ScaleHandles(), {-w / 2, h / 2, d / 2, 1}},
            {dxHandleRotateX, sel->RotateHandles() && camera, {0, 0, d / 2 + off, 1}},
            {dxHandleRotateY, sel->RotateHandles() && camera, {w / 2 + off, 0, 0, 1}},
            {dxHandleRotateZ, sel->RotateHandles(), {0, -h / 2 - off, 0, 1}},
        };
        if (hs > 0)
            for (const THandle& handle : handles)
                if (handle.Shown && dxRayCastSphereTest(pos, dxVectorNormalize(dir), handle.Centre, r)) {
                    // DesignMouseMove tests FMoveTracking before FTrackedHandle, so the flag must
                    // be off for the handle to take effect.
                    FTrackedHandle = handle.Kind;
                    FMoveTracking = false;
                    SetMouseCapture(true);
                    RepaintScene();
                    return;
                }
    }
    TdxVisualObject* hit = ObjectByPoint(FRawPoint.X, FRawPoint.Y);
    if (hit && hit == sel && Shift.Contains(lcl::ssDouble)) hit->DesignClick();
    // An interactive object that is already selected gets the press itself, whichever the button.
    // Shift bypasses this, so that the object can still be moved or its context menu opened.
    if (hit && hit == sel && sel->DesignInteractive() && !Shift.Contains(lcl::ssShift)) {
        TdxPoint local;
        TdxVector pos, dir;
        Locate(sel, float(X), float(Y), local, pos, dir);
        sel->MouseDown(ObjectButtonOf(Button), ObjectShiftOf(Shift), float(X), float(Y), pos, dir);
        return;
    }
    if (Button == lcl::mbRight) OpenDesignPopup();
    if (hit && Shift.Contains(lcl::ssCtrl) && hit != sel) {
        const auto it = std::find(FMultiSelection.begin(), FMultiSelection.end(), hit);
        if (it != FMultiSelection.end())
            *it = sel;
        else
            FMultiSelection.push_back(hit);
    } else if (hit) {
        FMultiSelection.clear();
        // The press that selects an object does not start a move; that takes another press on the
        // object once it is selected. The root is not moved at all.
        if (hit != sel)
            Select(hit);
        else if (hit != root) {
            FMoveTracking = true;
            SetMouseCapture(true);
        }
    } else {
        // ObjectByPoint does not fall back to the root while designing, so a press on empty space
        // arrives here.
        Select(root);
    }
}

// The pointer's point arrives snapped in FMousePoint; the raw X and Y are not needed here.
void TdxScene::DesignMouseMove(lcl::TShiftState Shift, int /*X*/, int /*Y*/) {
    // Alt turns the view, Shift pans it while nothing or the root is selected, and otherwise the
    // selection is dragged, all with the left button. Apart from turning an object, the drags use
    // the difference between FPrevPoint and FMousePoint, so each path must bring FPrevPoint up to
    // date at its end.
    const bool left = Shift.Contains(lcl::ssLeft);
    if (Shift.Contains(lcl::ssAlt) && left) {
        // The view turns a third of a degree per pixel.
        if (FDesignPivot) FDesignPivot->RotateAngle()->SetZ(FDesignPivot->RotateAngle()->Z() + 0.3f * (FMousePoint.X - FPrevPoint.X));
        if (FDesignTilt) FDesignTilt->RotateAngle()->SetX(FDesignTilt->RotateAngle()->X() + 0.3f * (FMousePoint.Y - FPrevPoint.Y));
        FPrevPoint = FMousePoint;
        return;
    }
    TdxVisualObject* root = Root();
    TdxVisualObject* sel = FSelected;
    TdxVector p0, d0, p1, d1;
    if (Shift.Contains(lcl::ssShift) && left && (!sel || sel == root)) {
        // The scene follows the pointer in the plane through the pivot.
        if (FDesignPivot) {
            // Rows 0 to 2 of the matrix serve as the pivot's axes and row 3 as its position. The
            // plane is square to the pivot's Z axis, or to its Y axis with Ctrl.
            const TdxMatrix m = FDesignPivot->GetAbsoluteMatrix();
            const TdxVector normal = Shift.Contains(lcl::ssCtrl) ? m.M[1] : m.M[2];
            AbsoluteRay(FPrevPoint.X, FPrevPoint.Y, dxProjectionCamera, p0, d0);
            AbsoluteRay(FMousePoint.X, FMousePoint.Y, dxProjectionCamera, p1, d1);
            TdxVector h0, h1;
            if (dxRayCastPlaneIntersect(p0, d0, AsPoint(m.M[3]), normal, h0) &&
                dxRayCastPlaneIntersect(p1, d1, AsPoint(m.M[3]), normal, h1)) {
                const TdxPoint at = FDesignPivot->Position()->Point();
                // The shift is the old hit minus the new: a pointer going from X 2 to X 5 on the
                // plane moves the pivot by -3.
                FDesignPivot->Position()->SetPoint({at.X + h0.X - h1.X, at.Y + h0.Y - h1.Y, at.Z + h0.Z - h1.Z});
            }
        }
    } else if (sel && sel != root && left) {
        const TdxMatrix m = sel->GetAbsoluteMatrix();
        const TdxVector at = AsPoint(m.M[3]);
        auto* parent = dynamic_cast<TdxVisualObject*>(sel->Parent());
        AbsoluteRay(FPrevPoint.X, FPrevPoint.Y, sel->Projection(), p0, d0);
        AbsoluteRay(FMousePoint.X, FMousePoint.Y, sel->Projection(), p1, d1);
        TdxVector h0, h1;
        if (FMoveTracking) {
            // The normals are absolute axes, so even a turned object moves in the scene's XY
            // plane, or with Ctrl in its XZ plane.
            const TdxVector normal = Shift.Contains(lcl::ssCtrl) ? TdxVector{0, 1, 0, 0} : TdxVector{0, 0, 1, 0};
            if (dxRayCastPlaneIntersect(p0, d0, at, normal, h0) && dxRayCastPlaneIntersect(p1, d1, at, normal, h1)) {
                // Position counts in the parent's space; unconverted, a child of a parent turned
                // by 90 degrees would move sideways to the pointer.
                if (parent) {
                    h0 = parent->AbsoluteToLocalVector(AsPoint(h0));
                    h1 = parent->AbsoluteToLocalVector(AsPoint(h1));
                }
                TdxPoint pos = sel->Position()->Point();
                pos = {pos.X + h1.X - h0.X, pos.Y + h1.Y - h0.Y, pos.Z + h1.Z - h0.Z};
                // A screen-projected object moves in whole pixels.
                if (sel->Projection() == dxProjectionScreen) pos = {std::round(pos.X), std::round(pos.Y), std::round(pos.Z)};
                sel->Position()->SetPoint(pos);
            }
        } else if (FTrackedHandle == dxHandleScaleA || FTrackedHandle == dxHandleScaleB) {
            // Handle A is dragged in the plane square to the object's Y axis and changes width and
            // depth, B square to Z for width and height.
            const TdxVector normal = FTrackedHandle == dxHandleScaleA ? m.M[1] : m.M[2];
            if (dxRayCastPlaneIntersect(p0, d0, at, normal, h0) && dxRayCastPlaneIntersect(p1, d1, at, normal, h1)) {
                h0 = sel->AbsoluteToLocalVector(AsPoint(h0));
                h1 = sel->AbsoluteToLocalVector(AsPoint(h1));
                const float dx = h1.X - h0.X, dy = h1.Y - h0.Y, dz = h1.Z - h0.Z;
                if (FTrackedHandle == dxHandleScaleA) {
                    sel->SetWidth(sel->Width() + dx);
                    sel->SetDepth(sel->Depth() + dz);
                } else {
                    // B lies on the negative X side, so pulling it outwards makes dx negative: -3
                    // widens the object by 3.
                    sel->SetWidth(sel->Width() - dx);
                    sel->SetHeight(sel->Height() + dy);
                }
                sel->Repaint();
            }
        } else if (FTrackedHandle >= dxHandleRotateX) {
            // This branch relies on the rotation kinds being numbered from dxHandleRotateX
            // upwards, with -1, no handle, below them.
            const int axis = FTrackedHandle == dxHandleRotateX ? 0 : FTrackedHandle == dxHandleRotateY ? 1 : 2;
            // The direction from the centre to the handle in the object's own space, matching the
            // table in DesignMouseDown.
            const TdxVector rest = axis == 0 ? TdxVector{0, 0, 1, 0} : axis == 1 ? TdxVector{1, 0, 0, 0} : TdxVector{0, -1, 0, 0};
            // Just the current ray counts. The hit is measured in the object's already turned
            // space, so the angle is what still separates handle and pointer, and it can be added
            // to the present rotation.
            if (dxRayCastPlaneIntersect(p1, d1, at, m.M[axis], h1)) {
                TdxVector hit = sel->AbsoluteToLocalVector(AsPoint(h1));
                hit.W = 0;
                const float angle = dxRadToDeg(dxArcCos(dxVectorAngleCosine(rest, hit)));
                // The arc cosine gives 0 to 180 degrees but no direction, which comes from the
                // sign of the cross product. For Z, a hit at (1, 0, 0) against rest (0, -1, 0)
                // gives c.Z = 1, so 90 degrees are subtracted.
                const TdxVector c = dxVectorCrossProduct(rest, hit);
                TdxPosition* r = sel->RotateAngle();
                if (axis == 0) r->SetX(r->X() + (c.X < 0 ? angle : -angle));
                if (axis == 1) r->SetY(r->Y() + (c.Y > 0 ? angle : -angle));
                if (axis == 2) r->SetZ(r->Z() + (c.Z < 0 ? angle : -angle));
                sel->Repaint();
            }
        }
    }
    // Done even when a ray missed its plane, so the next step does not jump by the whole missed
    // stretch.
    FPrevPoint = FMousePoint;
    if (sel && sel->DesignInteractive()) {
        TdxPoint local;
        TdxVector pos, dir;
        Locate(sel, FMousePoint.X, FMousePoint.Y, local, pos, dir);
        sel->MouseMove(ObjectShiftOf(Shift), FRawPoint.X, FRawPoint.Y, 0, 0, pos, dir);
    }
}

// Ends a move or handle drag and lets the parent lay out its children again. Handle kinds count
// from 0 and -1 means none; both tracking fields are reset on each release, so a later move cannot
// continue an old drag.
void TdxScene::DesignMouseUp(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) {
    (void)X;
    (void)Y;
    if (FSelected && (FMoveTracking || FTrackedHandle >= 0)) {
        if (auto* parent = dynamic_cast<TdxVisualObject*>(FSelected->Parent())) parent->Realign();
        if (!FAfterFrame) SetMouseCapture(false);
    }
    FMoveTracking = false;
    FTrackedHandle = -1;
    if (FSelected && FSelected->DesignInteractive()) {
        TdxPoint local;
        TdxVector pos, dir;
        Locate(FSelected, FRawPoint.X, FRawPoint.Y, local, pos, dir);
        FSelected->MouseUp(ObjectButtonOf(Button), ObjectShiftOf(Shift), FRawPoint.X, FRawPoint.Y, pos, dir);
    }
}

// --- inserting, copying, pasting, loading ---------------------------------------------------------------

void TdxScene::InsertObject(const std::string& ClassName) {
    // An unregistered name or a class outside TdxObject is ignored, and so is a call without a
    // selection once the scene holds an object. The new object becomes a child of the selection,
    // or the first object of an empty scene.
    TClass cls = GetClass(ClassName);
    if (!cls || !cls->InheritsFrom(TdxObject::StaticClass())) return;
    if (!FSelected && Count() > 0) return;
    auto* made = As<TdxObject>(CreateInstance(cls, Owner()));
    auto* visual = dynamic_cast<TdxVisualObject*>(made);
    const bool placed = FPopupPoint.X > 0;
    if (FSelected) {
        FSelected->AddObject(made);
        NameText(made);
        if (visual && placed && visual->Projection() == dxProjectionScreen) {
            const TdxPoint local = FSelected->AbsoluteToLocal({FPopupPoint.X, FPopupPoint.Y, 0});
            // Position is the object's middle, so half the size is added to put its corner on the
            // click: a width of 80 at local X 30 gives 70.
            visual->Position()->SetX(visual->Width() / 2 + local.X);
            visual->Position()->SetY(visual->Height() / 2 + local.Y);
        }
    } else {
        AddObject(made);
        if (visual && placed) {
            visual->Position()->SetX(FPopupPoint.X);
            visual->Position()->SetY(FPopupPoint.Y);
        }
    }
    // The click is used up; (-1, -1) tells the next insertion that there is no point to place its
    // object at.
    FPopupPoint = {-1, -1};
    if (visual) Select(visual);
}

void TdxScene::PlaceNewObject(TdxObject* AObject, bool AllowRoot) {
    // The parent is the selection, else the root if AllowRoot permits it, else the scene itself.
    TdxVisualObject* parent = FSelected ? FSelected : AllowRoot ? Root() : nullptr;
    if (parent)
        parent->AddObject(AObject);
    else
        AddObject(AObject);
}

// Writes the selection in the text form that dxCreateObjectFromStream reads back. Without a
// selection the clipboard keeps its content.
bool TdxScene::CopyToClipboard() {
    if (!FSelected) return false;
    auto text = MakeOwned<TStringStream>();
    FSelected->SaveToStream(text.get());
    Clipboard()->SetAsText(text->DataString());
    return true;
}

bool TdxScene::PasteFromClipboard() {
    const std::string text = Clipboard()->AsText();
    if (text.empty() || !FSelected) return false;
    auto stream = MakeOwned<TStringStream>(text);
    try {
        // Text that cannot be read comes back as nullptr; the catch below covers errors while
        // placing, naming or selecting.
        TdxObject* made = dxCreateObjectFromStream(Owner(), stream.get());
        if (!made) {
            ShowMessageDlg(Variant(std::string("No object in clipboard")));
            return false;
        }
        PlaceNewObject(made, false);
        NameText(made);
        if (auto* visual = dynamic_cast<TdxVisualObject*>(made)) Select(visual);
        return true;
    } catch (const Exception&) {
        ShowMessageDlg(Variant(std::string("Error paste object from clipboard")));
        return false;
    }
}

// Reads the same text form as a paste, but can also place the object without a selection. It
// neither selects the object nor changes its text, and shows no message on failure.
bool TdxScene::LoadObjectFromFile(const std::string& FileName) {
    TdxObject* made = nullptr;
    try {
        auto file = MakeOwned<TFileStream>(FileName, fmOpenRead);
        made = dxCreateObjectFromStream(Owner(), file.get());
    } catch (const std::exception&) {
        return false;
    }
    if (!made) return false;
    PlaceNewObject(made, true);
    return true;
}

// --- the context menu ---------------------------------------------------------------------------------

void TdxScene::OpenDesignPopup() {
    // The menu is built once and kept for later openings. Its handlers therefore read FSelected
    // when clicked instead of holding the object that was selected at building time.
    if (!FDesignPopup && SceneClassRegistry) {
        FDesignPopup = Create<TPopupMenu>(this);
        TMenuItem* items = FDesignPopup->Items();
        const auto item = NewMenuItem;
        vxAddObjectMenu(item(items, "Add object", nullptr), *SceneClassRegistry, "Tdx", false,
                        [this](const std::string& AClassName) { InsertObject(AClassName); });
        if (FSelected) {
            TMenuItem* hide = item(items, "Hide in Design-time", nullptr);
            hide->SetChecked(FSelected->DesignHide());
            hide->OnClick = [this, hide](TObject*) {
                hide->SetChecked(!hide->Checked());
                if (!FSelected || FSelected == Root()) return;
                FSelected->SetDesignHide(!FSelected->DesignHide());
                if (FSelected->DesignHide())
                    if (auto* parent = dynamic_cast<TdxVisualObject*>(FSelected->Parent())) Select(parent);
                RepaintScene();
            };
        }
        TMenuItem* order = item(items, "Order", nullptr);
        for (const char* caption : {"Bring to front", "Send to back"})
            item(order, caption, [this](TObject* Sender) {
                if (!FSelected) return;
                // One handler serves both entries and tells them apart by caption, so a new
                // caption must be changed here as well.
                if (static_cast<TMenuItem*>(Sender)->Caption() == "Bring to front")
                    FSelected->BringToFront();
                else
                    FSelected->SendToBack();
            });
        item(items, "Delete object", [this](TObject*) {
            TdxVisualObject* gone = FSelected;
            if (!gone || gone == Root()) return;
            auto* parent = dynamic_cast<TdxVisualObject*>(gone->Parent());
            // Select still touches the old object to repaint it, so the selection has to move
            // before the object is freed.
            Select(parent ? parent : Root());
            gone->Free();
        });
        TMenuItem* edit = item(items, "Edit", nullptr);
        item(edit, "Copy to clipboard", [this](TObject*) { CopyToClipboard(); });
        item(edit, "Paste from clipboard", [this](TObject*) { PasteFromClipboard(); });
        item(items, "Load From File...", [this](TObject*) {
            auto dialog = MakeOwned<TOpenDialog>(this);
            dialog->SetFilter("Vecturo 3D Files|*.vx3d");
            if (dialog->Execute()) LoadObjectFromFile(dialog->FileName());
        });
        TMenuItem* grid = item(items, "Show grid", nullptr);
        grid->SetChecked(FDesignSnapGridShow);
        grid->OnClick = [this, grid](TObject*) {
            grid->SetChecked(!grid->Checked());
            if (FDesignGrid) FDesignGrid->SetOpacity(grid->Checked() ? 1 : 0);
        };
        TMenuItem* hint = item(items, "Show hint", nullptr);
        hint->SetChecked(FDesignShowHint);
        hint->OnClick = [this, hint](TObject*) {
            hint->SetChecked(!hint->Checked());
            SetDesignShowHint(hint->Checked());
        };
    }
    if (!FDesignPopup) return;
    const lcl::TPoint at = GetCursorPos();
    const lcl::TPoint client = ScreenToClient(at);
    // InsertObject needs the click in the control's coordinates, while Popup takes the screen's.
    // It is stored before Popup so that a picked entry finds it.
    FPopupPoint = {float(client.X), float(client.Y)};
    FDesignPopup->Popup(at.X, at.Y);
}

} // namespace zf
