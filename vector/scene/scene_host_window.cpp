// The platform window of a scene: a custom control of platform/lcl (a GTK drawing area) made inside the
// scene's parent. It hands its paint, mouse, key and drag events to the scene and does for the scene what
// only a window can (invalidation, the pointer, capture, cursor, hint, focus, the layered form).

#include <cairo.h>
#include <gtk/gtk.h>

#include <cmath>
#include <vector>

#include "platform/lcl/application.h"
#include "platform/lcl/dragdrop.h"
#include "platform/lcl/forms.h"
#include "platform/lcl/window_alpha.h"
#include "vector/scene/kit_popups.h"
#include "vector/scene/scene_gesture.h"
#include "vector/scene/scene_host.h"

namespace zf {

namespace {

class TvxSceneControl : public TCustomControl, public IvxSceneWindow {
public:
    TvxSceneControl(TComponent* AOwner, TvxCustomScene* AScene) : TCustomControl(AOwner), FScene(AScene) {}

    // --- IvxSceneWindow ---
    bool WindowExists() override { return TWinControl::HandleAllocated(); }
    void InvalidateArea(int Left, int Top, int Right, int Bottom) override {
        TCustomControl::InvalidateRect({Left, Top, Right, Bottom});
    }
    TvxPoint SceneToScreen(const TvxPoint& P) override {
        const lcl::TPoint p = ClientToScreen({static_cast<int>(P.X), static_cast<int>(P.Y)});
        return {static_cast<float>(p.X), static_cast<float>(p.Y)};
    }
    TvxPoint ScreenToScene(const TvxPoint& P) override {
        const lcl::TPoint p = ScreenToClient({static_cast<int>(P.X), static_cast<int>(P.Y)});
        return {static_cast<float>(p.X), static_cast<float>(p.Y)};
    }
    TvxPoint PointerPos() override {
        const lcl::TPoint p = GetCursorPos();
        return {static_cast<float>(p.X), static_cast<float>(p.Y)};
    }
    void CaptureMouse(bool Value) override { SetMouseCapture(Value); }
    void SetWindowCursor(TCursor Value) override { SetCursor(Value); }
    void SetWindowHint(const std::string& Value) override { SetHint(Value); }
    void FocusWindow() override { SetFocus(); }
    void SceneBoundsChanged() override {
        FFollowing = true;
        SetAlign(FScene->Align());
        if (FScene->Align() != alClient)
            SetBounds(FScene->Left(), FScene->Top(), FScene->Width(), FScene->Height());
        FFollowing = false;
    }
    // Per-pixel alpha on the form's window: an RGBA visual, and no background of GTK's own under the scene.
    void SetLayered(bool Value) override {
        TCustomForm* form = vxParentForm(this);
        if (Value && form && form->HandleAllocated()) SetWindowPerPixelAlpha(form);
    }
    void PresentLayered() override { Invalidate(); }

    // --- events of the window, handed to the scene ---
    void Paint(cairo_t* cr, const lcl::TRect& Rect) override {
        std::vector<TvxRect> rects;
        cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
        if (list->status == CAIRO_STATUS_SUCCESS) {
            for (int i = 0; i < list->num_rectangles; ++i) {
                const cairo_rectangle_t& r = list->rectangles[i];
                rects.push_back({static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.x + r.width),
                                 static_cast<float>(r.y + r.height)});
            }
        } else {
            rects.push_back({static_cast<float>(Rect.Left), static_cast<float>(Rect.Top),
                             static_cast<float>(Rect.Right), static_cast<float>(Rect.Bottom)});
        }
        cairo_rectangle_list_destroy(list);
        FScene->WMPaint(reinterpret_cast<TvxHandle>(cr), rects);
    }
    void MouseDown(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) override {
        FScene->MouseDown(Button, Shift, X, Y);
    }
    void MouseMove(lcl::TShiftState Shift, int X, int Y) override { FScene->MouseMove(Shift, X, Y); }
    void MouseUp(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) override {
        FScene->MouseUp(Button, Shift, X, Y);
    }
    bool DoMouseWheel(lcl::TShiftState Shift, int WheelDelta, lcl::TPoint MousePos) override {
        return FScene->DoMouseWheel(Shift, WheelDelta, MousePos);
    }
    void MouseLeave() override {
        TCustomControl::MouseLeave();
        FScene->CMMouseLeave();
    }
    void KeyDown(uint16_t& Key, lcl::TShiftState Shift) override { FScene->KeyDown(Key, Shift); }
    void KeyUp(uint16_t& Key, lcl::TShiftState Shift) override { FScene->KeyUp(Key, Shift); }
    void UTF8KeyPress(std::string& UTF8Key) override { FScene->UTF8KeyPress(UTF8Key); }
    // Files from other programs go first to a file drop target bound to this window (its events), and to the
    // scene's objects when it refuses them.
    void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) override {
        FDropByEvents = false;
        if (OnDragOver && dynamic_cast<TExternalDragData*>(Source)) {
            TCustomControl::DragOver(Source, X, Y, State, Accept);
            FDropByEvents = Accept && State != dsDragLeave;
            if (FDropByEvents) return;
        }
        FScene->SceneDragOver(Source, X, Y, State, Accept);
    }
    void DragDrop(TObject* Source, int X, int Y) override {
        if (FDropByEvents) {
            FDropByEvents = false;
            TCustomControl::DragDrop(Source, X, Y);
            return;
        }
        FScene->SceneDragDrop(Source, X, Y);
    }
    // The pointer rests over the window: the object under it gives the hint (or shows its balloon instead).
    bool WantsHints() const override { return FScene->ShowHint(); }
    bool HintShow(lcl::TPoint CursorPos, std::string& HintStr, lcl::TRect& CursorRect) override {
        TvxRect area{};
        HintStr = FScene->CMHintShow({static_cast<float>(CursorPos.X), static_cast<float>(CursorPos.Y)}, area);
        CursorRect = {static_cast<int>(area.Left), static_cast<int>(area.Top), static_cast<int>(area.Right),
                      static_cast<int>(area.Bottom)};
        return !HintStr.empty();
    }
    // The application is idle: the scene's controls update their actions.
    void InitiateAction() override { FScene->InitiateAction(); }

protected:
    void CreateHandle() override {
        TCustomControl::CreateHandle();
        FScene->SetWindow(this);
        ConnectTouch();
    }
    void DestroyWnd() override {
        if (FDrag) g_object_unref(FDrag);
        if (FZoom) g_object_unref(FZoom);
        if (FRotate) g_object_unref(FRotate);
        FDrag = FZoom = FRotate = nullptr;
        if (FScene->Window() == this) FScene->SetWindow(nullptr);
        TCustomControl::DestroyWnd();
    }
    // A size the parent gives (alClient) becomes the scene's.
    void Resize() override {
        TCustomControl::Resize();
        if (!FFollowing) FScene->SetBounds(Left(), Top(), Width(), Height());
    }
    void VisibleChanged() override {
        TCustomControl::VisibleChanged();
        FScene->CMShowingChanged();
    }

private:
    // Touches become touch records and, through the gesture feed, gesture records: the touch sequences
    // give the gesture's begin and end and the taps; a one-finger drag gives pans (a free drag: GTK's pan
    // gesture keeps to one axis); two-finger zooms and turns their records. Swipes are recognised from short
    // pans by the scene itself.
    void ConnectTouch() {
        GtkWidget* w = Handle();
        gtk_widget_add_events(w, GDK_TOUCH_MASK);
        g_signal_connect(w, "touch-event", G_CALLBACK(OnTouch), this);
        FFeed.WantGestures = [this](const lcl::TPoint& P) { return vxSceneWantsGestures(*FScene, ClientToScreen(P)); };
        FDrag = gtk_gesture_drag_new(w);
        gtk_gesture_single_set_touch_only(GTK_GESTURE_SINGLE(FDrag), TRUE);
        g_signal_connect(FDrag, "drag-begin", G_CALLBACK(OnDragBegin), this);
        g_signal_connect(FDrag, "drag-update", G_CALLBACK(OnDragUpdate), this);
        FZoom = gtk_gesture_zoom_new(w);
        g_signal_connect(FZoom, "begin", G_CALLBACK(OnZoomBegin), this);
        g_signal_connect(FZoom, "scale-changed", G_CALLBACK(OnZoomChanged), this);
        g_signal_connect(FZoom, "end", G_CALLBACK(OnTwoFingerEnd), this);
        FRotate = gtk_gesture_rotate_new(w);
        g_signal_connect(FRotate, "angle-changed", G_CALLBACK(OnAngleChanged), this);
        g_signal_connect(FRotate, "end", G_CALLBACK(OnTwoFingerEnd), this);
    }
    void SendGesture(const TvxGestureInfo& Info) {
        TvxGestureInfo info = Info;
        TvxSceneMessage message{WM_GESTURE, 0, reinterpret_cast<intptr_t>(&info)};
        try {
            FScene->WMGesture(message);
        } catch (...) {
            if (Application) Application->HandleException(this);
        }
    }
    static lcl::TPoint CentreOf(GtkGesture* Gesture) {
        double x = 0, y = 0;
        gtk_gesture_get_bounding_box_center(Gesture, &x, &y);
        return {static_cast<int>(x), static_cast<int>(y)};
    }
    // The distance between the two fingers of a gesture, in pixels.
    static uint64_t FingerDistance(GtkGesture* Gesture) {
        GList* points = gtk_gesture_get_sequences(Gesture);
        double p[2][2] = {};
        int n = 0;
        for (GList* l = points; l && n < 2; l = l->next, ++n)
            gtk_gesture_get_point(Gesture, static_cast<GdkEventSequence*>(l->data), &p[n][0], &p[n][1]);
        g_list_free(points);
        return static_cast<uint64_t>(std::lround(std::hypot(p[1][0] - p[0][0], p[1][1] - p[0][1])));
    }
    static gboolean OnTouch(GtkWidget*, GdkEvent* event, gpointer data) {
        auto* self = static_cast<TvxSceneControl*>(data);
        const auto id = reinterpret_cast<uint64_t>(event->touch.sequence);
        const lcl::TPoint at{static_cast<int>(event->touch.x), static_cast<int>(event->touch.y)};
        const uint64_t now = event->touch.time;
        uint32_t flags = TOUCHEVENTF_MOVE;
        if (event->type == GDK_TOUCH_BEGIN) flags = TOUCHEVENTF_DOWN;
        if (event->type == GDK_TOUCH_END || event->type == GDK_TOUCH_CANCEL) flags = TOUCHEVENTF_UP;
        try {
            if (flags == TOUCHEVENTF_DOWN) self->FFeed.TouchDown(id, at, now);
            else if (flags == TOUCHEVENTF_UP) self->FFeed.TouchUp(id, at, now);
            else self->FFeed.TouchMove(id, at, now);
            if (!self->FScene->EnableTouchInterface()) return FALSE;
            TvxTouchInput input = vxTouchRecord(event->touch.x_root, event->touch.y_root, flags);
            TvxSceneMessage message{WM_TOUCH, 1, reinterpret_cast<intptr_t>(&input)};
            self->FScene->WMTouch(message);
        } catch (...) {
            if (Application) Application->HandleException(self);
        }
        return FALSE; // the gestures see the touches too
    }
    static void OnDragBegin(GtkGestureDrag*, gdouble x, gdouble y, gpointer data) {
        auto* self = static_cast<TvxSceneControl*>(data);
        self->FDragStart = {static_cast<int>(x), static_cast<int>(y)};
        self->FFeed.PanBegin(self->FDragStart);
    }
    static void OnDragUpdate(GtkGestureDrag*, gdouble dx, gdouble dy, gpointer data) {
        auto* self = static_cast<TvxSceneControl*>(data);
        self->FFeed.PanUpdate({self->FDragStart.X + static_cast<int>(dx), self->FDragStart.Y + static_cast<int>(dy)});
    }
    static void OnZoomBegin(GtkGesture* gesture, GdkEventSequence*, gpointer data) {
        auto* self = static_cast<TvxSceneControl*>(data);
        self->FFeed.TwoFingerBegin(CentreOf(gesture), FingerDistance(gesture));
    }
    static void OnZoomChanged(GtkGestureZoom* gesture, gdouble, gpointer data) {
        auto* self = static_cast<TvxSceneControl*>(data);
        self->FFeed.Zoom(CentreOf(GTK_GESTURE(gesture)), FingerDistance(GTK_GESTURE(gesture)));
    }
    static void OnAngleChanged(GtkGestureRotate* gesture, gdouble, gdouble delta, gpointer data) {
        auto* self = static_cast<TvxSceneControl*>(data);
        self->FFeed.Rotate(CentreOf(GTK_GESTURE(gesture)), delta);
    }
    static void OnTwoFingerEnd(GtkGesture*, GdkEventSequence*, gpointer data) {
        static_cast<TvxSceneControl*>(data)->FFeed.TwoFingerEnd();
    }

    TvxGestureFeed FFeed{[this](const TvxGestureInfo& Info) { SendGesture(Info); }};
    lcl::TPoint FDragStart;
    GtkGesture* FDrag = nullptr;
    GtkGesture* FZoom = nullptr;
    GtkGesture* FRotate = nullptr;
    TvxCustomScene* FScene;
    bool FFollowing = false; // the window is taking the scene's bounds
    bool FDropByEvents = false; // the drag over the window was last accepted by its drop events
};

} // namespace

bool TvxCustomScene::ParentIsForm() const {
    return dynamic_cast<TCustomForm*>(FParent) != nullptr;
}

void TvxCustomScene::SetParent(TWinControl* AParent) {
    if (AParent == FParent) return;
    if (FParent) FParent->RemoveFreeNotification(this);
    if (FWindowControl) {
        TComponent* control = FWindowControl;
        FWindowControl = nullptr;
        control->Free();
    }
    FParent = AParent;
    if (!FParent) return;
    FParent->FreeNotification(this);
    auto* control = Create<TvxSceneControl>(this, this);
    FWindowControl = control;
    control->SceneBoundsChanged();
    control->SetTabStop(FTabStop);
    control->SetParent(AParent);
    control->HandleNeeded();
    // Files and texts from other programs and windows drop onto the scene's objects.
    control->SetDropTarget(true);
}

TWinControl* TvxCustomScene::WindowControl() const {
    return dynamic_cast<TWinControl*>(FWindowControl);
}

void TvxCustomScene::SetTabStop(bool Value) {
    FTabStop = Value;
    if (auto* control = dynamic_cast<TWinControl*>(FWindowControl)) control->SetTabStop(Value);
}

void TvxCustomScene::SetAlign(TAlign Value) {
    FAlign = Value;
    if (FWindow) FWindow->SceneBoundsChanged();
}

// What the parent drew below the scene is already in the window's surface when the draw handler runs: it is
// copied into the canvas under the pending rectangles.
void TvxCustomScene::PaintParentBackground(TvxHandle) {
    if (!FPaintDC || !FCanvas || !FCanvas->BufferBits()) return;
    auto* window = reinterpret_cast<cairo_t*>(FPaintDC);
    double ox = 0, oy = 0;
    cairo_user_to_device(window, &ox, &oy);
    cairo_surface_t* target = cairo_get_target(window);
    cairo_surface_flush(target);
    cairo_surface_t* buffer = cairo_image_surface_create_for_data(
        static_cast<unsigned char*>(FCanvas->BufferBits()), CAIRO_FORMAT_ARGB32, FCanvas->Width(), FCanvas->Height(),
        FCanvas->Width() * 4);
    cairo_t* cr = cairo_create(buffer);
    for (const TvxRect& r : FUpdateRects) cairo_rectangle(cr, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    cairo_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, target, -ox, -oy);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(buffer);
}

} // namespace zf
