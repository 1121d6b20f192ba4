// Input dispatch of the scene host: the window's mouse, wheel and key events become calls on the scene
// objects. The object under the mouse is found at MousePos (snapped to the design grid when that is on),
// the captured object takes every move and release, the hovered object is followed (its MouseLeave before
// the next one's MouseEnter), keys go to the focused object after the scene's own key events and the dialog
// keys of the tree, Tab and Shift+Tab move the focus, and typed characters become key events carrying the
// character.

#include "vector/scene/scene_input.h"

#include <algorithm>

#include "platform/lcl/cursors.h"
#include "platform/lcl/keys.h"
#include "rtl/numbers.h"
#include "rtl/utf8.h"
#include "vector/scene/scene_host.h"

namespace zf {

namespace {

// The scene objects know the first seven shift items, in the same order.
TShiftState ObjectShift(lcl::TShiftState Shift) {
    return TShiftState::FromBits(Shift.ToBits() & 0x7F);
}

// Scene objects know the left, right and middle buttons only; the extra buttons reach them not at all.
bool ObjectButton(lcl::TMouseButton Button, TMouseButton& Out) {
    switch (Button) {
    case lcl::mbLeft:
        Out = mbLeft;
        return true;
    case lcl::mbRight:
        Out = mbRight;
        return true;
    case lcl::mbMiddle:
        Out = mbMiddle;
        return true;
    default:
        return false;
    }
}

// Whether the object of a live-object handle is still there.
bool IsLive(int64_t handle, TObject* obj) {
    try {
        return ObjectFromHandle(handle) == obj;
    } catch (const EInvalidCast&) {
        return false;
    }
}

bool IsSizeGrip(TvxVisualObject* AObject) {
    return dynamic_cast<IvxSizeGrip*>(AObject) != nullptr;
}

bool IsDialogKey(uint16_t Key) {
    switch (Key) {
    case VK_ESCAPE:
    case VK_RETURN:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_ADD:
    case VK_SUBTRACT:
        return true;
    default:
        return false;
    }
}

// Whether Tab navigation may give the focus to the entry.
bool CanTabTo(TvxVisualObject* v) {
    static const TClass shape = GetClass("TvxShape");
    return v->CheckParentVisible() && v->CanFocused() && v->AbsoluteEnabled() &&
           !(shape && v->InheritsFrom(shape));
}

// The code points of a UTF-8 text; an invalid sequence stands for U+FFFD.
std::u32string CodePoints(const std::string& Text) {
    std::u32string out;
    for (char32_t c : Utf8CodePoints(Text))
        out.push_back(c);
    return out;
}

// The control characters that stand for Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+Z reach objects as the letters.
char32_t ClipboardLetter(char32_t ch) {
    switch (ch) {
    case 3:
        return U'c';
    case 22:
        return U'v';
    case 24:
        return U'x';
    case 26:
        return U'z';
    default:
        return ch;
    }
}

} // namespace

// --- mouse ---------------------------------------------------------------------------------------------

void TvxCustomScene::MouseDown(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) {
    if (FOnMouseDown) FOnMouseDown(this, Button, Shift, X, Y);
    if (!FDesignTime && !FOnFlush && !ComponentState().Contains(csDesigning)) SetFocus();
    FRawMousePos = {static_cast<float>(X), static_cast<float>(Y)};
    FMousePos = {SnapToGrid(FRawMousePos.X), SnapToGrid(FRawMousePos.Y)};
    FDragStartPos = FMousePos;
    FDesignSnapGuides.clear();
    if (FDesignTime) {
        TMouseButton button;
        if (ObjectButton(Button, button)) DesignMouseDown(button, ObjectShift(Shift));
        return;
    }
    TvxVisualObject* obj = ObjectByPoint(FMousePos.X, FMousePos.Y);
    if (!obj) {
        BeginDrag();
        return;
    }
    if (IsSizeGrip(obj)) {
        BeginResize();
        return;
    }
    TMouseButton button;
    if (!ObjectButton(Button, button)) return;
    const TvxPoint p = obj->AbsoluteToLocal(FMousePos);
    obj->MouseDown(button, ObjectShift(Shift), p.X, p.Y);
    if (obj->DragMode() == vxDragAutomatic) obj->BeginAutoDrag();
}

void TvxCustomScene::MouseMove(lcl::TShiftState Shift, int X, int Y) {
    if (FOnMouseMove) FOnMouseMove(this, Shift, X, Y);
    TCursor cursor = FDefaultCursor;
    const float x = static_cast<float>(X), y = static_cast<float>(Y);
    auto* owner = dynamic_cast<TControl*>(Owner());
    if (FIsDragging && FAllowDrag) {
        if (owner)
            owner->SetBounds(static_cast<int>(Round(x - FDragStartPos.X + static_cast<float>(owner->Left()))),
                             static_cast<int>(Round(y - FDragStartPos.Y + static_cast<float>(owner->Top()))),
                             owner->Width(), owner->Height());
        return;
    }
    if (FIsResizing) {
        FDragStartWidth = static_cast<int>(Round(static_cast<float>(FDragStartWidth) + x - FRawMousePos.X));
        FDragStartHeight = static_cast<int>(Round(static_cast<float>(FDragStartHeight) + y - FRawMousePos.Y));
        if (owner) owner->SetBounds(owner->Left(), owner->Top(), FDragStartWidth, FDragStartHeight);
        if (FWindow) FWindow->SetWindowCursor(lcl::crSizeNWSE);
        FRawMousePos = {x, y};
        return;
    }
    FMousePos = {SnapToGrid(x), SnapToGrid(y)};
    FRawMousePos = {x, y};
    if (FDesignTime) {
        // The window cursor stays as it is while designing.
        DesignMouseMove(ObjectShift(Shift));
        return;
    }
    const TShiftState shift = ObjectShift(Shift);
    if (TvxVisualObject* captured = FCaptured) {
        const TvxPoint p = captured->AbsoluteToLocal(FMousePos);
        captured->MouseMove(shift, p.X, p.Y, 0, 0);
        return;
    }
    if (TvxVisualObject* obj = ObjectByPoint(FMousePos.X, FMousePos.Y)) {
        if (obj->ShowHint() && obj->HintAsCallout() && FHintCallout) {
            FHintCallout->SetParent(obj);
            FHintCallout->Position()->SetPoint(FMousePos);
            FHintCallout->BringToFront();
            if (FWindow) FWindow->SetWindowHint("");
        } else if (FWindow) {
            FWindow->SetWindowHint(obj->ShowHint() ? obj->GetHint() : std::string());
        }
        cursor = IsSizeGrip(obj) ? lcl::crSizeNWSE : obj->Cursor();
        if (obj != FHovered) {
            if (TvxVisualObject* old = FHovered) {
                old->SetHovered(false);
                old->MouseLeave();
                old->RemoveFreeNotify(this);
            }
            FHovered = obj;
            obj->SetHovered(true);
            obj->MouseEnter();
            // Entering may have freed it (the scene's notification then cleared Hovered).
            if (FHovered == obj) obj->AddFreeNotify(this);
        }
        if (FHovered == obj) {
            const TvxPoint p = obj->AbsoluteToLocal(FMousePos);
            obj->MouseMove(shift, p.X, p.Y, 0, 0);
        }
    } else if (TvxVisualObject* old = FHovered) {
        old->SetHovered(false);
        old->MouseLeave();
        old->RemoveFreeNotify(this);
        FHovered = nullptr;
    }
    if (FWindow) FWindow->SetWindowCursor(cursor);
    FDragStartPos = FMousePos;
}

void TvxCustomScene::MouseUp(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) {
    if (FOnMouseUp) FOnMouseUp(this, Button, Shift, X, Y);
    DesignMouseUp();
    FIsDragging = false;
    FIsResizing = false;
    if (FDesignTime) return;
    if (Button == lcl::mbExtra1 || Button == lcl::mbExtra2) ExtraMouseButtonClick(Button, Shift, X, Y);
    TMouseButton button;
    if (!ObjectButton(Button, button)) return;
    TvxVisualObject* target = FCaptured ? FCaptured : ObjectByPoint(FMousePos.X, FMousePos.Y);
    if (!target) return;
    const TvxPoint p = target->AbsoluteToLocal(FMousePos);
    target->MouseUp(button, ObjectShift(Shift), p.X, p.Y);
}

void TvxCustomScene::ExtraMouseButtonClick(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) {
    if (!FOnExtraMouseButtonClick) return;
    const float x = static_cast<float>(X), y = static_cast<float>(Y);
    TObject* target = FCaptured;
    if (!target) target = ObjectByPoint(x, y);
    if (!target) target = this;
    FOnExtraMouseButtonClick(target, Button, Shift, x, y);
}

bool TvxCustomScene::DoMouseWheel(lcl::TShiftState Shift, int WheelDelta, lcl::TPoint MousePos) {
    bool handled = false;
    if (FOnMouseWheel) FOnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
    if (FDesignTime) return handled;
    const TShiftState shift = ObjectShift(Shift);
    if (FCaptured) {
        FCaptured->MouseWheel(shift, WheelDelta, handled);
        return handled;
    }
    for (TvxVisualObject* obj = ObjectByPoint(FMousePos.X, FMousePos.Y); obj;) {
        obj->MouseWheel(shift, WheelDelta, handled);
        if (handled) break;
        TvxObject* parent = obj->Parent();
        obj = parent ? parent->Visual() : nullptr;
    }
    return handled;
}

TvxVisualObject* TvxCustomScene::ObjectAtMousePos() {
    if (!FWindow) return nullptr;
    const TvxPoint p = FWindow->ScreenToScene(FWindow->PointerPos());
    return ObjectByPoint(p.X, p.Y);
}

void TvxCustomScene::EmbeddedMouseDown(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) {
    MouseDown(Button, Shift, X, Y);
}

void TvxCustomScene::EmbeddedMouseMove(lcl::TShiftState Shift, int X, int Y) {
    MouseMove(Shift, X, Y);
}

void TvxCustomScene::EmbeddedMouseUp(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) {
    MouseUp(Button, Shift, X, Y);
}

bool TvxCustomScene::EmbeddedMouseWheel(lcl::TShiftState Shift, int WheelDelta, lcl::TPoint MousePos) {
    return DoMouseWheel(Shift, WheelDelta, MousePos);
}

// --- keys ----------------------------------------------------------------------------------------------

namespace {

// The focus guard: while the focused object handles a key, its destroy notification is the scene's, so
// that an object freed inside its own handler leaves Focused empty; afterwards the object (when it still
// lives) gets its own notification back.
class TFocusGuard {
public:
    TFocusGuard(TvxVisualObject* AObject, TNotifyEvent& Saved, TNotifyEvent Replacement)
        : FObject(AObject), FHandle(ObjectHandle(AObject)), FSaved(Saved) {
        FSaved = AObject->OnDestroyNotify();
        AObject->SetOnDestroyNotify(std::move(Replacement));
    }
    ~TFocusGuard() {
        if (Alive()) FObject->SetOnDestroyNotify(FSaved);
        FSaved = nullptr;
    }
    TFocusGuard(const TFocusGuard&) = delete;
    TFocusGuard& operator=(const TFocusGuard&) = delete;

private:
    bool Alive() const { return IsLive(FHandle, FObject); }
    TvxVisualObject* FObject;
    int64_t FHandle;
    TNotifyEvent& FSaved;
};

} // namespace

void TvxCustomScene::FocusedDestroyed(TObject* Sender) {
    if (FSavedFocusDestroyHook) FSavedFocusDestroyHook(Sender);
    // Without KillFocus: the object is going.
    if (Sender == FFocused) {
        FFocused->RemoveFreeNotify(this);
        FFocused = nullptr;
    }
}

void TvxCustomScene::KeyDown(uint16_t& Key, lcl::TShiftState Shift) {
    FLastKey = Key;
    if (!FFocused) FLastKeyChar = static_cast<uint8_t>(Key & 0xFF);
    if (FOnKeyDown) FOnKeyDown(this, Key, Shift);
    if (!FDesignTime && DoSceneKeyDown(Key, Shift)) return;
    FLastKeyShift = Shift;
    const TShiftState shift = ObjectShift(Shift);
    // Without a root there is no tree to offer a dialog key to.
    if (IsDialogKey(Key) && Root() && Root()->Visual()) {
        Root()->Visual()->DialogKeyChildren(Key, shift);
        if (Key == 0) return;
    }
    if (Key == VK_TAB && Root() && (Shift == lcl::TShiftState{} || Shift == lcl::TShiftState{lcl::ssShift})) {
        Key = 0;
        MoveFocus(!Shift.Contains(lcl::ssShift));
        return;
    }
    if (FFocused) {
        char32_t keyChar = 0;
        TFocusGuard guard(FFocused, FSavedFocusDestroyHook, [this](TObject* s) { FocusedDestroyed(s); });
        FFocused->KeyDown(Key, keyChar, shift);
    }
}

void TvxCustomScene::KeyUp(uint16_t& Key, lcl::TShiftState Shift) {
    // Only the release of the last pressed key counts.
    if (Key != FLastKey) return;
    FLastKeyChar = 0;
    FLastKey = 0;
    if (FOnKeyUp) FOnKeyUp(this, Key, Shift);
    FLastKeyShift = {};
    if (!FDesignTime && DoSceneKeyUp(Key, Shift)) return;
    if (FDesignTime) DesignKeyUp(Key);
    if (FFocused) {
        char32_t keyChar = 0;
        TFocusGuard guard(FFocused, FSavedFocusDestroyHook, [this](TObject* s) { FocusedDestroyed(s); });
        FFocused->KeyUp(Key, keyChar, ObjectShift(Shift));
    }
}

void TvxCustomScene::UTF8KeyPress(std::string& UTF8Key) {
    // An input method may commit several characters at once: each is typed in turn.
    const std::u32string chars = CodePoints(UTF8Key);
    if (chars.empty()) return;
    bool first = true;
    for (char32_t ch : chars) {
        // The character a key-down with nothing focused already stood for is dropped once.
        if (first && FLastKeyChar != 0 && ch == FLastKeyChar) {
            FLastKeyChar = 0;
            first = false;
            continue;
        }
        first = false;
        FLastKeyChar = 0;
        char32_t keyChar = ClipboardLetter(ch);
        uint16_t key = 0;
        DispatchKeyDown(key, keyChar, FLastKeyShift);
        key = 0;
        keyChar = ClipboardLetter(ch);
        DispatchKeyUp(key, keyChar, FLastKeyShift);
    }
    UTF8Key.clear();
}

void TvxCustomScene::DispatchKeyDown(uint16_t& Key, char32_t& KeyChar, lcl::TShiftState Shift) {
    if (!FDesignTime) {
        uint16_t code = Key != 0 ? Key : static_cast<uint16_t>(KeyChar);
        if (DoSceneKeyDown(code, Shift)) return;
    }
    if (FFocused) {
        TFocusGuard guard(FFocused, FSavedFocusDestroyHook, [this](TObject* s) { FocusedDestroyed(s); });
        FFocused->KeyDown(Key, KeyChar, ObjectShift(Shift));
    }
}

void TvxCustomScene::DispatchKeyUp(uint16_t& Key, char32_t& KeyChar, lcl::TShiftState Shift) {
    if (!FDesignTime) {
        uint16_t code = Key != 0 ? Key : static_cast<uint16_t>(KeyChar);
        if (DoSceneKeyUp(code, Shift)) return;
    }
    if (FFocused) {
        TFocusGuard guard(FFocused, FSavedFocusDestroyHook, [this](TObject* s) { FocusedDestroyed(s); });
        FFocused->KeyUp(Key, KeyChar, ObjectShift(Shift));
    }
}

bool TvxCustomScene::DoSceneKeyDown(uint16_t& Key, lcl::TShiftState Shift) {
    bool handled = false;
    if (FOnSceneKeyDown) FOnSceneKeyDown(this, Key, Shift, handled);
    return handled;
}

bool TvxCustomScene::DoSceneKeyUp(uint16_t& Key, lcl::TShiftState Shift) {
    bool handled = false;
    if (FOnSceneKeyUp) FOnSceneKeyUp(this, Key, Shift, handled);
    return handled;
}

// --- Tab navigation ------------------------------------------------------------------------------------

void TvxCustomScene::MoveFocus(bool Forward) {
    TvxVisualObject* root = Root() ? Root()->Visual() : nullptr;
    if (!root) return;
    std::vector<TvxVisualObject*> list;
    root->GetTabOrderList(list, true);
    const int count = static_cast<int>(list.size());
    auto it = std::find(list.begin(), list.end(), FFocused);
    const int index = FFocused && it != list.end() ? static_cast<int>(it - list.begin()) : -1;
    // The first entry of the range that may take the focus gets it; the search stops there.
    auto tryRange = [&](int from, int to, int step) {
        for (int i = from; step > 0 ? i <= to : i >= to; i += step) {
            TvxVisualObject* v = list[static_cast<size_t>(i)];
            if (CanTabTo(v)) {
                v->SetFocus();
                return true;
            }
        }
        return false;
    };
    if (Forward) {
        const int s = index + 1;
        bool done = count > 2 && s < count && tryRange(s, count - 1, 1);
        if (!done && s > 0) tryRange(0, s - 1, 1);
    } else {
        const int f = FFocused ? index : count;
        bool done = f > 0 && tryRange(f - 1, 0, -1);
        if (!done && count > 2) tryRange(count - 1, std::max(f, 0), -1);
    }
}

} // namespace zf
