// Drag and drop of the scene host: drops of files and text from other programs, drags of controls and of
// scene objects between scenes (the target is the topmost object under the pointer that accepts), and the
// moving and sizing of the owner window from a scene object.

#include "vector/scene/scene_dragdrop.h"

#include <algorithm>

#include "platform/lcl/dragdrop.h"
#include "vector/core/bitmap.h"
#include "vector/scene/scene_host.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxCustomDragControl)
ZF_IMPLEMENT_CLASS(TvxCustomDragObject)

namespace {

// Shared by all scenes, which is how the scene under the pointer learns which object another scene
// is dragging. It has no owner component; ReleaseDragControl frees it.
TvxCustomDragControl* gDragControl = nullptr;

// Popup windows mark their scene's parent with this tag: such a scene never moves its window.
constexpr int64_t PopupParentTag = 65535;

// The bitmap scaled so that its longer side is Length, by area sampling of the premultiplied pixels.
void ScaleLongest(TvxBitmap* bitmap, int length) {
    const int w = bitmap->Width(), h = bitmap->Height();
    const int longest = std::max(w, h);
    // Images are only ever reduced. A length below 1 turns scaling off.
    if (longest <= length || length < 1) return;
    // The 64-bit product cannot overflow as an int product could, and max keeps a thin side at one
    // pixel or more. With length 256, a 1000 x 300 image becomes 256 x 76 (300 * 256 / 1000 =
    // 76.8, cut to 76).
    const int nw = std::max(1, static_cast<int>(static_cast<int64_t>(w) * length / longest));
    const int nh = std::max(1, static_cast<int>(static_cast<int64_t>(h) * length / longest));
    // The result is built in a separate buffer because the source pixels are read from the same
    // bitmap that is resized afterwards.
    std::vector<TvxColor> out(static_cast<size_t>(nw) * static_cast<size_t>(nh));
    for (int y = 0; y < nh; ++y) {
        const int y0 = static_cast<int>(static_cast<int64_t>(y) * h / nh);
        // Each output row averages the source rows from y0 up to but not including y1. For 300
        // rows reduced to 76, row 0 takes rows 0 to 2 (300 / 76 = 3.9, cut to 3). The max
        // guarantees at least one row, so n below is never zero.
        const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<int64_t>(y + 1) * h / nh));
        for (int x = 0; x < nw; ++x) {
            const int x0 = static_cast<int>(static_cast<int64_t>(x) * w / nw);
            const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<int64_t>(x + 1) * w / nw));
            uint64_t sum[4] = {};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const TvxColor p = bitmap->Pixels(sx, sy);
                    for (int k = 0; k < 4; ++k)
                        sum[k] += (p >> (8 * k)) & 0xFF;
                }
            const uint64_t n = static_cast<uint64_t>(x1 - x0) * static_cast<uint64_t>(y1 - y0);
            TvxColor q = 0;
            // Adding n / 2 rounds to the nearest value instead of down: a channel sum of 14 over 4
            // pixels gives (14 + 2) / 4 = 4. The four channels are averaged alike, which works
            // because premultiplied colour is already weighted by alpha.
            for (int k = 0; k < 4; ++k)
                q |= static_cast<TvxColor>((sum[k] + n / 2) / n) << (8 * k);
            out[static_cast<size_t>(y) * static_cast<size_t>(nw) + static_cast<size_t>(x)] = q;
        }
    }
    bitmap->SetSize(nw, nh);
    for (int y = 0; y < nh; ++y)
        for (int x = 0; x < nw; ++x)
            bitmap->SetPixels(x, y,
                              out[static_cast<size_t>(y) * static_cast<size_t>(nw) + static_cast<size_t>(x)]);
    bitmap->BitmapChanged();
}

TvxPoint PointOf(int X, int Y) {
    return {static_cast<float>(X), static_cast<float>(Y)};
}

// The nearest visual object from AObject upwards.
TvxVisualObject* NearestVisual(TvxObject* AObject) {
    for (TvxObject* o = AObject; o; o = o->Parent())
        if (TvxVisualObject* v = o->Visual()) return v;
    return nullptr;
}

} // namespace

// --- the drag window -----------------------------------------------------------------------------------

TvxCustomDragControl* VxDragControl() {
    return gDragControl;
}

TvxCustomDragControl::TvxCustomDragControl(TComponent* AOwner) : TCustomControl(AOwner) {}

void TvxCustomDragControl::AfterConstruction() {
    TCustomControl::AfterConstruction();
    // The bitmap exists only from here until BeforeDestruction, so SetDragBitmap must not be
    // called outside that span.
    FDragBitmap = Create<TvxBitmap>(0, 0);
}

void TvxCustomDragControl::BeforeDestruction() {
    // Removes the free notification first; otherwise the dragged object could later call back into
    // a window that no longer exists.
    SetDragObject(nullptr);
    // Clears the shared pointer when the window is destroyed by some route other than
    // ReleaseDragControl.
    if (gDragControl == this) gDragControl = nullptr;
    FDragBitmap->Free();
    FDragBitmap = nullptr;
    TCustomControl::BeforeDestruction();
}

void TvxCustomDragControl::SetDragBitmap(TvxBitmap* Value) {
    // The old image is dropped first, so null leaves the window with no image. Value must not be
    // the window's own bitmap, which is already empty by the time it would be copied.
    FDragBitmap->SetSize(0, 0);
    if (!Value) return;
    FDragBitmap->Assign(Value);
    ScaleLongest(FDragBitmap, FDragImageSize);
}

void TvxCustomDragControl::SetDragObject(TvxObject* Value) {
    if (Value == FDragObject) return;
    // The notification moves with the pointer: it is taken off the old object before the new one
    // is registered, so only the current object can reset FDragObject.
    if (FDragObject) FDragObject->RemoveFreeNotify(this);
    FDragObject = Value;
    // An object freed while it is dragged is forgotten.
    if (FDragObject) FDragObject->AddFreeNotify(this, [this](TvxObject*) { FDragObject = nullptr; });
}

void TvxCustomDragControl::DoStartDrag(TDragObject*& DragObject) {
    auto* dragObject = Create<TvxCustomDragObject>(this);
    dragObject->SetDragBitmap(FDragBitmap);
    DragObject = dragObject;
}

// --- the drag object --------------------------------------------------------------------------------

TvxCustomDragObject::TvxCustomDragObject(TControl* AControl) : TDragObject(AControl) {
    FBitmap = Create<TvxBitmap>(0, 0);
}

TvxCustomDragObject::~TvxCustomDragObject() { FreeAndNil(FBitmap); }

void TvxCustomDragObject::SetDragBitmap(TvxBitmap* ABitmap) {
    FBitmap->SetSize(0, 0);
    if (!ABitmap || ABitmap->IsEmpty()) return;
    SetDragImage(ABitmap->Bits(), ABitmap->Width(), ABitmap->Height(), 1, 1);
}

// --- reading drops ------------------------------------------------------------------------------------

TvxDragObject VxDragDataFromExternal(const TExternalDragData& AData) {
    TvxDragObject data;
    data.Files = AData.Files; // whole names: nothing is cut
    // Files win over text: a drop of a.txt and b.txt puts a.txt in Data, and any text that came
    // along is not passed on.
    if (!data.Files.empty())
        data.Data = data.Files.front();
    else
        data.Data = AData.Text;
    return data;
}

// --- drops from other programs ---------------------------------------------------------------------------

bool TvxCustomScene::ExternalDragEnter(const TvxDragObject& Data, const TvxPoint& ScreenPoint) {
    // Entering needs no handling of its own beyond the check for a visual root: ExternalDragOver
    // notices the new target and sends it DragEnter.
    if (!Root() || !Root()->Visual()) return false;
    return ExternalDragOver(Data, ScreenPoint);
}

bool TvxCustomScene::ExternalDragOver(const TvxDragObject& Data, const TvxPoint& ScreenPoint) {
    // Object handlers run inside this block. An exception from one of them ends here and counts as
    // a refused drop instead of reaching the system's drag code.
    try {
        TvxVisualObject* root = Root() ? Root()->Visual() : nullptr;
        if (!root) return false;
        const TvxPoint p = ScreenToLocal(ScreenPoint);
        FDragData = Data;
        TvxVisualObject* target = root->FindDropTarget(p, FDragData);
        TvxVisualObject* current = CurrentDropTarget();
        // Enter and leave are sent only when the target changes, the old target leaving before the
        // new one is entered. The new target is recorded before its DragEnter, so it is still sent
        // DragLeave later if that call throws.
        if (target != current) {
            if (current) current->DragLeave();
            SetCurrentDropTarget(target);
            if (target) target->DragEnter(FDragData, target->AbsoluteToLocal(p));
        }
        return target != nullptr;
    } catch (...) {
        return false;
    }
}

void TvxCustomScene::ExternalDragLeave() {
    try {
        if (TvxVisualObject* current = CurrentDropTarget()) current->DragLeave();
    } catch (...) {
    }
    // Runs even after a failed DragLeave, so no target or data from this drag carries over into
    // the next one.
    SetCurrentDropTarget(nullptr);
    FDragData = {};
}

void TvxCustomScene::ExternalDrop(const TvxDragObject& Data, const TvxPoint& ScreenPoint) {
    try {
        // The drop goes to the target marked by the last drag-over, without a new search. If none
        // accepted, nothing is dropped, but the state is still cleared.
        if (TvxVisualObject* current = CurrentDropTarget()) {
            FDragData = Data;
            current->DragDrop(FDragData, current->AbsoluteToLocal(ScreenToLocal(ScreenPoint)));
        }
    } catch (...) {
    }
    SetCurrentDropTarget(nullptr);
    FDragData = {};
}

// --- platform drags over the scene
// ---------------------------------------------------------------------------

void TvxCustomScene::SceneDragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
    Accept = false;
    // Files and text from elsewhere take the path of the system's drop target.
    if (auto* external = dynamic_cast<TExternalDragData*>(Source)) {
        // The external handlers take screen points, as they also serve the system's drop target,
        // so the local point is converted here and converted back there.
        const TvxPoint screen = LocalToScreen(PointOf(X, Y));
        if (State == dsDragLeave)
            ExternalDragLeave();
        else
            Accept = ExternalDragOver(VxDragDataFromExternal(*external), screen);
        return;
    }
    // Only FMousePos is snapped to the grid; the search for a target uses the exact point in
    // FLastDragPoint.
    FMousePos = {SnapToGrid(static_cast<float>(X)), SnapToGrid(static_cast<float>(Y))};
    FLastDragPoint = PointOf(X, Y);
    TvxVisualObject* root = Root() ? Root()->Visual() : nullptr;
    if (!root) return;
    if (State == dsDragLeave) {
        if (TvxVisualObject* current = CurrentDropTarget()) current->DragLeave();
        SetCurrentDropTarget(nullptr);
        return;
    }
    TvxObject* dragged = gDragControl ? gDragControl->DragObject() : nullptr;
    FDragData = {};
    // For a scene object the source is the object itself, not the control that runs the platform
    // drag. In an ordinary control drag there is no dragged object, and the platform's source is
    // passed on.
    FDragData.Source = dragged ? static_cast<TObject*>(dragged) : Source;
    TvxVisualObject* target = root->FindDropTarget(FLastDragPoint, FDragData);
    TvxVisualObject* current = CurrentDropTarget();
    if (dragged && dragged == target) {
        // An object dragged over itself.
        if (current) current->DragLeave();
        SetCurrentDropTarget(nullptr);
        return;
    }
    // DragOver goes to the target marked by an earlier call, before any switch below. Over a newly
    // entered target with none marked before, Accept therefore stays false until the next call.
    if (current) {
        try {
            current->DragOver(FDragData, current->AbsoluteToLocal(FLastDragPoint), Accept);
        } catch (...) {
        }
    }
    if (target != current) {
        if (current) current->DragLeave();
        SetCurrentDropTarget(target);
        if (target) target->DragEnter(FDragData, target->AbsoluteToLocal(FLastDragPoint));
    }
    // With no target left under the pointer, an Accept given by the previous target no longer
    // counts.
    if (!CurrentDropTarget()) Accept = false;
}

void TvxCustomScene::SceneDragDrop(TObject* Source, int X, int Y) {
    if (auto* external = dynamic_cast<TExternalDragData*>(Source)) {
        ExternalDrop(VxDragDataFromExternal(*external), LocalToScreen(PointOf(X, Y)));
        return;
    }
    TvxVisualObject* current = CurrentDropTarget();
    if (!current) return;
    TvxObject* dragged = gDragControl ? gDragControl->DragObject() : nullptr;
    FDragData = {};
    FDragData.Source = dragged ? static_cast<TObject*>(dragged) : Source;
    // The mark is cleared before the handler runs, so the scene holds no stale target if DragDrop
    // throws or starts another drag; the local pointer still carries the call through.
    SetCurrentDropTarget(nullptr);
    current->DragDrop(FDragData, current->AbsoluteToLocal(PointOf(X, Y)));
}

// --- dragging a scene object
// ---------------------------------------------------------------------------------

void TvxCustomScene::BeginDragWithBitmap(TvxObject* AObject, TvxBitmap* ABitmap) {
    SetCurrentDropTarget(nullptr);
    if (!gDragControl) gDragControl = Create<TvxCustomDragControl>(nullptr);
    // Scene, object and image are set anew for each drag because the window is reused, possibly by
    // another scene. ReleaseDragControl compares this owner to decide whether the window may be
    // freed.
    gDragControl->SetSceneOwner(this);
    gDragControl->SetDragObject(AObject);
    gDragControl->SetDragBitmap(ABitmap);
    // The platform drag runs from the scene's window, which holds the pointer; it starts once the pointer
    // has moved the system's drag distance with the button held, and never without a window.
    auto* window = dynamic_cast<TControl*>(FWindowControl);
    if (!window || !HandleAllocated()) return;
    // Replaces the handler of any earlier drag. The end of the drag returns to DragControlEndDrag,
    // which clears the mark and releases the dragged object.
    window->OnEndDrag = [this](TObject* Sender, TObject* Target, int X, int Y) {
        DragControlEndDrag(Sender, Target, X, Y);
    };
    const int threshold = DragThreshold();
    // The false means the drag does not start at once but waits for the distance. A threshold of 0
    // is passed as -1, while 5 stays 5.
    window->BeginDrag(false, threshold < 1 ? -1 : threshold);
}

void TvxCustomScene::DragControlEndDrag(TObject*, TObject*, int, int) {
    if (TvxVisualObject* marked = CurrentDropTarget()) marked->DragLeave();
    SetCurrentDropTarget(nullptr);
    if (!gDragControl) return;
    // The dragged object may not be visual itself, so DragEnd goes to its nearest visual ancestor,
    // or to nobody if there is none.
    if (TvxVisualObject* v = NearestVisual(gDragControl->DragObject())) v->DragEnd();
    // Checked again because DragEnd may run code that releases the drag window.
    if (gDragControl) gDragControl->SetDragObject(nullptr);
}

void TvxCustomScene::ReleaseDragControl() {
    // Another scene may have taken the window over for its own drag since, and then it must
    // survive this scene.
    if (gDragControl && gDragControl->SceneOwner() == this) FreeAndNil(gDragControl);
    FDragData = {};
}

// --- moving and sizing the owner window
// ----------------------------------------------------------------------

namespace {

// The pointer in the owner's client pixels; the scene's own point without a window or an owner control.
TvxPoint PointerInOwner(IvxSceneWindow* window, TControl* owner, const TvxPoint& fallback) {
    // The owner's client pixels are used because the owner is what moves or changes size, while
    // the fallback keeps the point the scene already had.
    if (!window || !owner || !window->WindowExists()) return fallback;
    const TvxPoint screen = window->PointerPos();
    const lcl::TPoint p = owner->ScreenToClient({static_cast<int>(screen.X), static_cast<int>(screen.Y)});
    return PointOf(p.X, p.Y);
}

} // namespace

void TvxCustomScene::BeginDrag() {
    if (FParent && FParent->Tag() == PopupParentTag) return;
    FIsDragging = true;
    FDragStartPos = PointerInOwner(FWindow, dynamic_cast<TControl*>(Owner()), FDragStartPos);
}

void TvxCustomScene::BeginResize() {
    auto* owner = dynamic_cast<TControl*>(Owner());
    FIsResizing = true;
    FDragStartPos = PointerInOwner(FWindow, owner, FDragStartPos);
    // The starting size is recorded together with the starting point. Without an owner control
    // there is no size to take, and the earlier values stay.
    if (owner) {
        FDragStartWidth = owner->Width();
        FDragStartHeight = owner->Height();
    }
}

} // namespace zf
