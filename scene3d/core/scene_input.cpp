// Input of the 3D scene: which object is under the mouse (a ray through the canvas), which object gets the
// event (capture, hover, focus) with which coordinates, the wheel bubbling up the tree, keys and Tab, and
// files dropped from other programs.
#include <algorithm>
#include <cmath>

#include "platform/lcl/dragdrop.h"
#include "platform/lcl/forms.h"
#include "rtl/utf8.h"
#include "scene3d/core/camera.h"
#include "scene3d/core/scene.h"
#include "vector/core/scene_interface.h"
#include "vector/scene/object.h"

namespace zf {

// The first seven shift items of the platform match the objects' ones.
TShiftState TdxScene::ObjectShiftOf(lcl::TShiftState Shift) {
    // Items from the eighth on are dropped, ssMeta among them, so KeyDown has to handle Meta
    // combinations before this conversion.
    return TShiftState::FromBits(Shift.ToBits() & 0x7F);
}

TMouseButton TdxScene::ObjectButtonOf(lcl::TMouseButton Button) {
    switch (Button) {
    case lcl::mbRight: return mbRight;
    case lcl::mbMiddle: return mbMiddle;
    default: return mbLeft;
    }
}

// Searches FRoots from last to first and, within each entry, screen objects before camera ones.
// The editor's own tagged objects are skipped. Designing changes two filters: invisible objects
// can be hit, locked ones cannot. The root is the last resort, but not while designing or when
// FAllowDrag leaves the background for dragging the form.
TdxVisualObject* TdxScene::ObjectByPoint(float X, float Y) {
    TdxVisualObject* root = Root();
    for (size_t i = FRoots.size(); i-- > 0;) {
        auto* visual = dynamic_cast<TdxVisualObject*>(FRoots[i]);
        if (!visual) break;
        if (visual->Tag() == dxDesignObjectTag) continue;
        if (!visual->Visible() && !FDesigning) continue;
        if (visual->Locked() && FDesigning) continue;
        float distance = 65535;
        if (TdxVisualObject* o = visual->ObjectByPoint(dxProjectionScreen, distance, X, Y)) return o;
        // Set back so that nothing the screen search may have left in it limits the camera search.
        distance = 65535;
        TdxVisualObject* o = visual->ObjectByPoint(dxProjectionCamera, distance, X, Y);
        // A camera hit on the root does not end the search, so the root cannot cover entries that
        // stand before it in FRoots.
        if (o && o != root) return o;
    }
    if (root && root->IsHitTestable() && root->HitTest() && !FDesigning && !FAllowDrag) return root;
    return nullptr;
}

// Gives the pointer in O's own space twice, as a flat point and as a ray picked with O's
// projection. RayDir is not brought to length 1 here; DesignMouseDown does that itself.
void TdxScene::Locate(TdxVisualObject* O, float X, float Y, TdxPoint& Local, TdxVector& RayPos, TdxVector& RayDir) {
    Local = O->AbsoluteToLocal({X, Y, 0});
    FCanvas->Pick(X, Y, O->Projection(), RayPos, RayDir);
    RayPos = O->AbsoluteToLocalVector(RayPos);
    RayDir = O->AbsoluteToLocalVector(RayDir);
}

void TdxScene::MouseDown(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (!FCanvas) return;
    if (!FDesigning && !FAfterFrame && HandleAllocated()) SetFocus();
    FRawPoint = {float(X), float(Y)};
    // Both points start equal, so the first move measures its distance from the press. FRawPoint
    // must be set by now, as BeginDrag copies it.
    FMousePoint = FPrevPoint = {SnapToGrid(float(X)), SnapToGrid(float(Y))};
    if (FDesigning) {
        DesignMouseDown(Button, Shift, X, Y);
        return;
    }
    if (TdxVisualObject* o = ObjectByPoint(float(X), float(Y))) {
        TdxPoint local;
        TdxVector pos, dir;
        Locate(o, float(X), float(Y), local, pos, dir);
        o->MouseDown(ObjectButtonOf(Button), ObjectShiftOf(Shift), local.X, local.Y, pos, dir);
    } else if (FAllowDrag && Button == lcl::mbLeft) {
        BeginDrag();
    }
}

// From here MouseMove shifts the form until MouseUp clears FWindowDrag and releases the capture.
// Without a parent form nothing starts and the result is false.
bool TdxScene::BeginDrag() {
    if (!GetParentForm(this)) return false;
    // The press point, whoever asks for the drag (the scene itself or a layer's title bar).
    FPressPoint = FRawPoint;
    FWindowDrag = true;
    SetMouseCapture(true);
    return true;
}

bool TdxScene::BeginResize() {
    TCustomForm* form = GetParentForm(this);
    if (!form) return false;
    FWindowResize = true;
    // The wanted size is counted apart from the form's. If the form stops at a minimum of 350
    // while the count goes down to 300, the count still follows the pointer on its way back.
    FResizeWidth = form->Width();
    FResizeHeight = form->Height();
    SetMouseCapture(true);
    return true;
}

// The old object hears MouseLeave before the new one hears MouseEnter; nullptr just ends the
// hover. The free notification moves along with FHovered, so the scene is told when the hovered
// object is freed.
void TdxScene::Hover(TdxVisualObject* O) {
    if (O == FHovered) return;
    if (FHovered) {
        FHovered->RemoveFreeNotification(this);
        FHovered->SetHoverMark(false);
        FHovered->MouseLeave();
    }
    FHovered = O;
    if (O) {
        O->FreeNotification(this);
        O->SetHoverMark(true);
        O->MouseEnter();
    }
}

// The move goes to the first taker: a form drag, a form resize, the editor, the captured object,
// then the object under the pointer. During a capture the hover stays as it is, since Hover is not
// reached.
void TdxScene::MouseMove(lcl::TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    if (!FCanvas) return;
    if (FWindowDrag) {
        // The form follows the pointer, keeping the press point under it.
        if (TCustomForm* form = GetParentForm(this)) {
            // With a press at 50 and the pointer now at client X 57, Left grows by 7. That puts
            // the pointer back at 50 in the form, so offsets do not add up from move to move.
            const lcl::TPoint c = form->ScreenToClient(GetCursorPos());
            form->SetBounds(form->Left() + int(std::trunc(float(c.X) - FPressPoint.X)),
                            form->Top() + int(std::trunc(float(c.Y) - FPressPoint.Y)), form->Width(), form->Height());
        }
        return;
    }
    if (FWindowResize) {
        // The form grows by what the pointer moved since the last move. Both points are the scene's, which
        // stays in place while the form's size changes: a scene away from the form's corner does not jump.
        if (TCustomForm* form = GetParentForm(this)) {
            FResizeWidth += int(std::trunc(float(X) - FRawPoint.X));
            FResizeHeight += int(std::trunc(float(Y) - FRawPoint.Y));
            form->SetBounds(form->Left(), form->Top(), FResizeWidth, FResizeHeight);
        }
        FRawPoint = {float(X), float(Y)};
        return;
    }
    // FPrevPoint still holds the former point here, which DesignMouseMove needs for its
    // difference.
    FMousePoint = {SnapToGrid(float(X)), SnapToGrid(float(Y))};
    FRawPoint = {float(X), float(Y)};
    if (FDesigning) {
        DesignMouseMove(Shift, X, Y);
        return;
    }
    TdxPoint local;
    TdxVector pos, dir;
    if (FCaptured) {
        Locate(FCaptured, float(X), float(Y), local, pos, dir);
        FCaptured->MouseMove(ObjectShiftOf(Shift), local.X, local.Y, 0, 0, pos, dir);
        return;
    }
    TdxVisualObject* o = ObjectByPoint(float(X), float(Y));
    Hover(o);
    if (o) {
        Locate(o, float(X), float(Y), local, pos, dir);
        o->MouseMove(ObjectShiftOf(Shift), local.X, local.Y, 0, 0, pos, dir);
    }
    FPrevPoint = FMousePoint;
}

// A release that ends a form drag or resize goes no further. Otherwise, outside the editor, a
// captured object gets it even when the pointer is elsewhere.
void TdxScene::MouseUp(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) {
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (!FCanvas) return;
    if (FWindowDrag || FWindowResize) {
        FWindowDrag = FWindowResize = false;
        SetMouseCapture(false);
        return;
    }
    if (FDesigning) {
        DesignMouseUp(Button, Shift, X, Y);
        return;
    }
    TdxVisualObject* o = FCaptured ? FCaptured : ObjectByPoint(float(X), float(Y));
    if (!o) return;
    TdxPoint local;
    TdxVector pos, dir;
    Locate(o, float(X), float(Y), local, pos, dir);
    o->MouseUp(ObjectButtonOf(Button), ObjectShiftOf(Shift), local.X, local.Y, pos, dir);
}

// Outside the editor a captured object alone gets the turn. Without one, it starts at the object
// under the last FMousePoint and climbs the parents until handled is set; if the base class has
// already set it, the climb does not start.
bool TdxScene::DoMouseWheel(lcl::TShiftState Shift, int WheelDelta, lcl::TPoint MousePos) {
    bool handled = TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos);
    if (!FCanvas) return handled;
    // A WheelDelta of 240 moves the camera by 2, one of -120 by -1.
    if (FDesigning) {
        // One unit toward the pivot per notch forward.
        if (FDesignCamera) FDesignCamera->Position()->SetY(FDesignCamera->Position()->Y() + float(WheelDelta) / 120);
        return handled;
    }
    if (FCaptured) {
        FCaptured->MouseWheel(ObjectShiftOf(Shift), WheelDelta, handled);
        return handled;
    }
    // Unhandled, the turn goes up the tree.
    for (TdxVisualObject* o = ObjectByPoint(FMousePoint.X, FMousePoint.Y); o && !handled;
         o = dynamic_cast<TdxVisualObject*>(o->Parent()))
        o->MouseWheel(ObjectShiftOf(Shift), WheelDelta, handled);
    return handled;
}

void TdxScene::MouseLeave() {
    TCustomControl::MouseLeave();
    Hover(nullptr);
}

// The result tells whether there is text to show. A custom hint brings its own area and replaces
// the object's Hint even when it is empty. Otherwise the area is a box around the pointer: (100,
// 50) gives 90 to 110 across and 40 to 60 down.
bool TdxScene::HintShow(lcl::TPoint CursorPos, std::string& HintStr, lcl::TRect& CursorRect) {
    HintStr.clear();
    if (!FCanvas) return false;
    TdxVisualObject* o = ObjectByPoint(float(CursorPos.X), float(CursorPos.Y));
    if (!o || !o->ShowHint()) return false;
    std::string custom;
    TvxRect area{};
    if (o->ShowCustomHint({float(CursorPos.X), float(CursorPos.Y)}, custom, area)) {
        HintStr = custom;
        CursorRect = {int(area.Left), int(area.Top), int(area.Right), int(area.Bottom)};
        return !HintStr.empty();
    }
    HintStr = o->Hint();
    CursorRect = {CursorPos.X - 10, CursorPos.Y - 10, CursorPos.X + 10, CursorPos.Y + 10};
    return !HintStr.empty();
}

// --- keys ---------------------------------------------------------------------------------------------

void TdxScene::KeyDown(uint16_t& Key, lcl::TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    // Kept for UTF8KeyPress, which is given no shift state.
    FLastKeyShift = ObjectShiftOf(Shift);
    char32_t none = 0;
    // Meta with one of these letters reaches the objects as Ctrl with the small letter: V is 86 -
    // 65 + 97 = 118, which is v. Press and release are sent together with key code 0, so the
    // character alone identifies the command.
    if (Shift.Contains(lcl::ssMeta) && (Key == 'C' || Key == 'V' || Key == 'X' || Key == 'Z')) {
        char32_t c = char32_t(Key - 'A' + 'a');
        uint16_t zero = 0;
        ProcessKeyDown(zero, c, TShiftState{ssCtrl});
        ProcessKeyUp(zero, c, TShiftState{ssCtrl});
        return;
    }
    ProcessKeyDown(Key, none, ObjectShiftOf(Shift));
}

void TdxScene::KeyUp(uint16_t& Key, lcl::TShiftState Shift) {
    TCustomControl::KeyUp(Key, Shift);
    FLastKeyShift = {};
    char32_t none = 0;
    ProcessKeyUp(Key, none, ObjectShiftOf(Shift));
}

void TdxScene::UTF8KeyPress(std::string& UTF8Key) {
    TCustomControl::UTF8KeyPress(UTF8Key);
    const std::u32string text = Utf8ToUtf32(UTF8Key);
    if (text.empty()) return;
    char32_t c = text[0];
    // Ctrl+C, V, X and Z come as control characters.
    if (c == 3) c = 'c';
    if (c == 22) c = 'v';
    if (c == 24) c = 'x';
    if (c == 26) c = 'z';
    // Code 0 keeps characters apart from keys: a typed full stop is also 46, but it travels in
    // KeyChar and so does not trigger the deletion in ProcessKeyUp.
    uint16_t key = 0;
    ProcessKeyDown(key, c, FLastKeyShift);
    ProcessKeyUp(key, c, FLastKeyShift);
    // Clearing the text marks the character as used; the four control characters are left in
    // place.
    if (text[0] != 3 && text[0] != 22 && text[0] != 24 && text[0] != 26) UTF8Key.clear();
}

void TdxScene::ProcessKeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) {
    if (Key == 9 && Root()) {
        TabNavigate(Shift.Contains(ssShift));
        // Zero tells the caller that the key is used up. While there is a root, the focused object
        // does not see Tab.
        Key = 0;
        return;
    }
    if (FFocused) FFocused->KeyDown(Key, KeyChar, Shift);
}

void TdxScene::ProcessKeyUp(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) {
    // In the editor, releasing Delete removes the selected object. The selection is cleared first,
    // while the object still exists.
    if (FDesigning && Key == 46 && FSelected) {
        TdxVisualObject* gone = FSelected;
        SetSelected(nullptr);
        gone->Free();
    }
    if (FFocused) FFocused->KeyUp(Key, KeyChar, Shift);
}

// Moves the focus along the root's list of visible objects, which may hold both 3D objects and 2D
// ones of hosted scenes, and goes on from the other end if needed. With five entries and the focus
// on 3, forward tries 4 and then 0 to 3.
void TdxScene::TabNavigate(bool Backward) {
    TdxVisualObject* root = Root();
    if (!root) return;
    std::vector<TObject*> list;
    root->AddVisibleToList(list);
    const int n = static_cast<int>(list.size());
    // Inside a layer that hosts a 2D scene, the place is that of the layer's focused 2D object.
    TObject* focused = FFocused;
    if (auto* host = dynamic_cast<IvxScene*>(FFocused)) focused = host->GetFocused();
    const auto it = focused ? std::find(list.begin(), list.end(), focused) : list.end();
    // -1 stands for no focus or one outside the list; the search then begins at an end of the
    // list.
    const int current = it != list.end() ? static_cast<int>(it - list.begin()) : -1;
    // Tries to focus entry i and tells whether it did. The entry that has the focus is refused, so
    // a round without another taker changes nothing.
    const auto take = [&](int i) {
        TObject* entry = list[static_cast<size_t>(i)];
        if (entry == focused) return false;
        if (auto* o = dynamic_cast<TdxVisualObject*>(entry)) {
            if (!o->Visible() || !o->CanFocused()) return false;
            o->SetFocus();
            return true;
        }
        auto* o2 = dynamic_cast<TvxVisualObject*>(entry);
        if (!o2 || !o2->CheckParentVisible() || !o2->CanFocused() || !o2->Scene()) return false;
        // The layer hosting it takes the 3D focus, the object the 2D focus.
        if (auto* host = dynamic_cast<TdxVisualObject*>(o2->Scene()->GetComponent())) host->SetFocus();
        o2->SetFocus();
        return true;
    };
    const auto search = [&](int from, int to, int step) {
        // Both limits are included. An empty range, such as n to n - 1 after the last entry, finds
        // nothing and needs no check of its own.
        for (int i = from; step > 0 ? i <= to : i >= to; i += step)
            if (take(i)) return true;
        return false;
    };
    if (!Backward) {
        if (current < 0) {
            if (n > 2) search(0, n - 1, 1);
            return;
        }
        if (n > 2 && search(current + 1, n - 1, 1)) return;
        search(0, current, 1);
    } else {
        if (current < 0) {
            if (n > 2) search(n - 1, 0, -1);
            return;
        }
        if (search(current - 1, 0, -1)) return;
        if (n > 2) search(n - 1, current, -1);
    }
}

// --- drops --------------------------------------------------------------------------------------------

TdxDragObject TdxScene::MakeDragObject(TObject* Source) const {
    TdxDragObject data;
    // Data from another program has no Source; Data holds the first file name, or the text when
    // there are no files.
    if (auto* external = dynamic_cast<TExternalDragData*>(Source)) {
        // File names arrive whole, however long.
        data.Files = external->Files;
        if (!data.Files.empty())
            data.Data = Variant(data.Files.front());
        else if (!external->Text.empty())
            data.Data = Variant(external->Text);
        return data;
    }
    data.Source = Source;
    // A drag begun by the scene stands for one of its objects, which becomes the source;
    // FDraggedVector wins if both are set.
    if (Source == this && FDragged) data.Source = FDragged;
    if (Source == this && FDraggedVector) data.Source = FDraggedVector;
    return data;
}

// Searches the root's tree alone, screen objects before camera ones, and unlike ObjectByPoint
// accepts the root itself as a camera hit.
TdxVisualObject* TdxScene::FindDropTarget(float X, float Y) {
    TdxVisualObject* root = Root();
    if (!root) return nullptr;
    float distance = 65535;
    if (TdxVisualObject* o = root->ObjectByPoint(dxProjectionScreen, distance, X, Y)) return o;
    distance = 65535;
    return root->ObjectByPoint(dxProjectionCamera, distance, X, Y);
}

void TdxScene::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
    (void)State;
    Accept = false;
    if (!Root() || !FCanvas) return;
    const TdxDragObject data = MakeDragObject(Source);
    TdxVisualObject* target = FindDropTarget(float(X), float(Y));
    if (target && target == data.Source) return;
    // A change of target is announced once, DragLeave to the old one and then DragEnter to the
    // new, before the DragOver below. The free notification moves with FDragTarget, so the scene
    // learns when the target is freed during the drag.
    if (target != FDragTarget) {
        if (FDragTarget) {
            FDragTarget->RemoveFreeNotification(this);
            FDragTarget->DragLeave();
        }
        FDragTarget = target;
        if (target) {
            target->FreeNotification(this);
            target->DragEnter(data, target->AbsoluteToLocal({float(X), float(Y), 0}));
        }
    }
    if (FDragTarget) {
        // The target decides (its OnDragOver accepts).
        Accept = false;
        FDragTarget->DragOver(data, FDragTarget->AbsoluteToLocal({float(X), float(Y), 0}), Accept);
    }
}

void TdxScene::DragDrop(TObject* Source, int X, int Y) {
    TCustomControl::DragDrop(Source, X, Y);
    // The target of the last DragOver gets the drop; the search here serves a drop that arrives
    // without one.
    if (!FDragTarget) FDragTarget = FindDropTarget(float(X), float(Y));
    if (!FDragTarget) return;
    const TdxDragObject data = MakeDragObject(Source);
    TdxVisualObject* target = FDragTarget;
    target->DragDrop(data, target->AbsoluteToLocal({float(X), float(Y), 0}));
}

} // namespace zf
