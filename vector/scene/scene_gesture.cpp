// Gesture decoding, and the scene's touch and gesture handling: the messages of its window procedure, and
// the gesture operations that hand each gesture to the object under its begin point.
#include "vector/scene/scene_gesture.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "vector/scene/kit_timers.h"
#include "vector/scene/object.h"
#include "vector/scene/scene_host.h"

namespace zf {

namespace {

// A gesture shorter than this that ends a pan may be a swipe.
constexpr uint64_t SwipeMaxDuration = 1000;

// The degrees of the pan's direction, -90 .. 90 (90 and 270 for a vertical pan).
float PanAngle(float dx, float dy) {
    // Vertical movement is answered before the division, where dx of 0 gives no usable slope.
    // Downward gives 90 and upward 270, so both pass the steep-angle test in DecodeEnd.
    if (dx == 0) return dy >= 0 ? 90.0f : 270.0f;
    // The quotient loses the sign of dx: (100, 10) and (-100, -10) both give about 5.7. The angle
    // tells how steep the movement is, and DecodeEnd compares the end points to find its side.
    return static_cast<float>(std::atan(dy / dx) * 180.0 / std::numbers::pi);
}

uint64_t Low32(uint64_t value) {
    return value & 0xFFFFFFFFu;
}

} // namespace

// --- decoder -------------------------------------------------------------------------------------------

double TvxGestureDecoder::RotateAngleFromArgument(uint64_t Argument) {
    // The argument spans two full turns either way: 0 is -2 pi, 65535 is 2 pi, and 32768 lies
    // about 0.0001 above zero. vxRotateArgument holds the inverse formula with the same pi, so the
    // two have to change together.
    constexpr double pi = 3.14159265;
    return static_cast<double>(Argument) / 65535.0 * 4.0 * pi - 2.0 * pi;
}

// Zoom, pan and rotate records are measured against the one before: GesturePoint and
// GestureArgument carry that state, so records must arrive in order and go through the same
// decoder. The receiver gets steps and has to accumulate them itself.
bool TvxGestureDecoder::Decode(const TvxGestureInfo& Info, uint64_t Now, IvxGestureHandler& Handler) {
    const lcl::TPoint& at = Info.Location;
    bool begin = Info.Flags == GF_BEGIN;
    switch (Info.ID) {
    case GID_BEGIN:
        GesturePoint = at;
        GestureBeginPoint = at;
        GestureBeginTime = Now;
        Handler.GestureBegin(at.X, at.Y);
        return true;
    case GID_END:
        DecodeEnd(Info, Now, Handler);
        return true;
    case GID_ZOOM:
        LastGestureCode = GID_ZOOM;
        // Without a previous distance (first zoom, or a rotation begun since) there is no factor yet: the
        // message starts the zoom instead of dividing by zero.
        if (!begin && GestureArgument != 0) {
            // With 200 before and 250 now the factor is 1.25; an integer division would give 1.
            float factor = static_cast<float>(static_cast<double>(Info.Arguments) /
                                              static_cast<double>(GestureArgument));
            float cx = (static_cast<float>(GesturePoint.X) + static_cast<float>(at.X)) / 2;
            float cy = (static_cast<float>(GesturePoint.Y) + static_cast<float>(at.Y)) / 2;
            Handler.GestureZoom(GesturePoint.X, GesturePoint.Y, factor, cx, cy);
        }
        GesturePoint = at;
        GestureArgument = Info.Arguments;
        return true;
    case GID_PAN:
        LastGestureCode = GID_PAN;
        // The begin record just sets the reference point. Records at x 100 (begin), 115 and 118
        // give pans of 15 and 3, since GesturePoint follows every pan record.
        if (!begin)
            Handler.GesturePan(GesturePoint.X, GesturePoint.Y, at.X - GesturePoint.X, at.Y - GesturePoint.Y);
        GesturePoint = at;
        return true;
    case GID_ROTATE:
        LastGestureCode = GID_ROTATE;
        // GesturePoint stays at the start of the rotation while later records arrive, unlike in a
        // pan. GestureArgument is shared with zoom, so clearing it keeps an old distance from
        // being read as an angle.
        if (begin) {
            GesturePoint = at;
            GestureArgument = 0;
        } else {
            // Two decoded angles are subtracted: 33289 before and 33811 now give about 0.1
            // radians.
            double angle =
                RotateAngleFromArgument(Low32(Info.Arguments)) - RotateAngleFromArgument(GestureArgument);
            Handler.GestureRotate(GesturePoint.X, GesturePoint.Y, static_cast<float>(angle),
                                  static_cast<float>(at.X), static_cast<float>(at.Y));
            GestureArgument = Low32(Info.Arguments);
        }
        return true;
    case GID_TWOFINGERTAP:
    case GID_PRESSANDTAP: {
        LastGestureCode = Info.ID;
        GesturePoint = at;
        int distance = static_cast<int>(static_cast<uint32_t>(Low32(Info.Arguments)));
        if (Info.ID == GID_TWOFINGERTAP)
            Handler.GestureTwoFingerTap(at.X, at.Y, distance);
        else
            Handler.GesturePressAndTap(at.X, at.Y, distance);
        return true;
    }
    default:
        return false;
    }
}

void TvxGestureDecoder::DecodeEnd(const TvxGestureInfo& Info, uint64_t Now, IvxGestureHandler& Handler) {
    GestureEndPoint = Info.Location;
    GestureEndTime = Now;
    const lcl::TPoint& b = GestureBeginPoint;
    const lcl::TPoint& e = GestureEndPoint;
    // The limit is exclusive: 999 ms between begin and end passes, 1000 does not. The swipe is
    // told before GestureEnd because the scene forgets its gesture object there, and a later swipe
    // would reach nobody.
    if (GestureEndTime - GestureBeginTime < SwipeMaxDuration && LastGestureCode == GID_PAN) {
        float angle = PanAngle(static_cast<float>(e.X - b.X), static_cast<float>(e.Y - b.Y));
        // Under 15 degrees is a sideways swipe, over 85 a vertical one, and the range between
        // gives none: (100, 20) is about 11.3 degrees and swipes right, (100, 50) is about 26.6
        // and ends without a swipe.
        if (std::fabs(angle) < 15) {
            if (e.X < b.X)
                Handler.GestureSwipeLeft(b.X, b.Y, e.X, e.Y);
            else
                Handler.GestureSwipeRight(b.X, b.Y, e.X, e.Y);
        } else if (std::fabs(angle) > 85) {
            if (e.Y < b.Y)
                Handler.GestureSwipeUp(b.X, b.Y, e.X, e.Y);
            else
                Handler.GestureSwipeDown(b.X, b.Y, e.X, e.Y);
        }
    }
    Handler.GestureEnd();
}

// --- touch ---------------------------------------------------------------------------------------------

void DispatchTouchInputs(std::span<const TvxTouchInput> Inputs,
                         const std::function<lcl::TPoint(const lcl::TPoint&)>& ToClient,
                         IvxTouchHandler& Handler) {
    for (const TvxTouchInput& input : Inputs) {
        lcl::TPoint p{input.X / 100, input.Y / 100}; // C++ division truncates toward zero
        if (ToClient) p = ToClient(p);
        if (input.Flags & TOUCHEVENTF_DOWN)
            Handler.TouchDown(p);
        else if (input.Flags & TOUCHEVENTF_UP)
            Handler.TouchUp(p);
        else if (input.Flags & TOUCHEVENTF_MOVE)
            Handler.TouchMove(p);
    }
}

// --- the gesture feed -----------------------------------------------------------------------------------

void TvxGestureFeed::Send(uint32_t Flags, uint32_t ID, const lcl::TPoint& P, uint64_t Arguments) {
    // TouchDown sets FActive and the last TouchUp clears it. Recogniser calls outside that span,
    // or after WantGestures said no, end here, so the other methods send without checking.
    if (!FActive || !FSink) return;
    TvxGestureInfo info;
    info.Flags = Flags;
    info.ID = ID;
    info.Location = P;
    info.Arguments = Arguments;
    FSink(info);
}

uint64_t TvxGestureFeed::Distance(const lcl::TPoint& A, const lcl::TPoint& B) {
    return static_cast<uint64_t>(std::lround(std::hypot(double(B.X - A.X), double(B.Y - A.Y))));
}

void TvxGestureFeed::TouchDown(uint64_t Id, const lcl::TPoint& P, uint64_t Now) {
    // The first finger decides for those that join it. FActive has to be set before Send, which
    // would otherwise drop the begin record. A feed without WantGestures accepts every touch.
    if (FTouches.empty()) {
        FActive = !WantGestures || WantGestures(P);
        FTwoFinger = FUsed = false;
        FMaxTouches = 0;
        Send(GF_BEGIN, GID_BEGIN, P);
    }
    FTouches.push_back({Id, P, P, Now, false});
    // The peak is kept, not the present number, so a third finger that came and went still rules
    // out a two-finger tap.
    FMaxTouches = std::max(FMaxTouches, static_cast<int>(FTouches.size()));
}

void TvxGestureFeed::TouchMove(uint64_t Id, const lcl::TPoint& P, uint64_t) {
    for (TTouch& t : FTouches)
        if (t.Id == Id) {
            t.Last = P;
            // Moved stays set: a finger that strays 11 pixels along one axis and comes back is no
            // tap. Exactly 10 pixels still counts as resting.
            if (std::abs(P.X - t.Down.X) > TapSlop || std::abs(P.Y - t.Down.Y) > TapSlop) t.Moved = true;
        }
}

void TvxGestureFeed::TouchUp(uint64_t Id, const lcl::TPoint& P, uint64_t Now) {
    auto it = std::find_if(FTouches.begin(), FTouches.end(), [&](const TTouch& t) { return t.Id == Id; });
    if (it == FTouches.end()) return;
    // The lifting point counts as movement too, so a finger that jumps away in its last event is
    // not taken for a tap. The copy follows, to include the updated Moved, and precedes erase,
    // which invalidates the iterator.
    TouchMove(Id, P, Now);
    const TTouch up = *it;
    FTouches.erase(it);
    const bool tap = !up.Moved && Now - up.DownTime <= TapTime;
    // The lifted finger is already out of the list, so a size of 1 means one other finger is still
    // down. FUsed allows one tap in a gesture, and none after a pan, zoom or turn.
    if (tap && !FUsed && FTouches.size() == 1) {
        const TTouch& other = FTouches.front();
        // Resting finger down at 1000, the other down at 1300 and up by 1700: press and tap.
        // RestTime is added rather than the times subtracted, as the unsigned difference would
        // wrap when the lifted finger came down first.
        if (!other.Moved && up.DownTime >= other.DownTime + RestTime) {
            // A tap beside a resting finger.
            FUsed = true;
            Send(0, GID_PRESSANDTAP, other.Down, Distance(other.Down, up.Down));
        } else if (!other.Moved && Now - other.DownTime <= TapTime &&
                   (up.DownTime > other.DownTime ? up.DownTime - other.DownTime : other.DownTime - up.DownTime) <=
                       PairTime &&
                   FMaxTouches == 2) {
            // Two fingers together: the tap is told when the first lifts, at their midpoint.
            FUsed = true;
            // Fingers down at 1000 and 1100 with the first lift at 1350 arrive here: 350 is within
            // TapTime and 100 within PairTime. A gap of 200 gives no tap at all, too long for a
            // pair and too short for a rest.
            Send(0, GID_TWOFINGERTAP, {(other.Down.X + up.Down.X) / 2, (other.Down.Y + up.Down.Y) / 2},
                 Distance(other.Down, up.Down));
        }
    }
    if (FTouches.empty()) {
        // The end record goes out while FActive is still set; Send would drop it afterwards.
        Send(GF_END, GID_END, P);
        FActive = false;
    }
}

void TvxGestureFeed::PanBegin(const lcl::TPoint& P) {
    // A pan starts once the finger has moved: a drag recogniser begins at the press already.
    FPanStart = P;
    FPanPending = true;
}

void TvxGestureFeed::PanUpdate(const lcl::TPoint& P) {
    if (FTwoFinger) return;
    if (FPanPending) {
        // From a start at x 100, an update at 108 is swallowed. One at 115 sends the begin record
        // at 100 and then a record at 115, so the decoder's first pan covers all 15 pixels and the
        // slop is not lost.
        if (std::abs(P.X - FPanStart.X) <= TapSlop && std::abs(P.Y - FPanStart.Y) <= TapSlop) return;
        FPanPending = false;
        FUsed = true;
        Send(GF_BEGIN, GID_PAN, FPanStart);
    }
    Send(0, GID_PAN, P);
}

void TvxGestureFeed::TwoFingerBegin(const lcl::TPoint& Centre, uint64_t Distance) {
    FTwoFinger = true;
    FPanPending = false;
    // Zero means undecided; the centre and distance kept here are the reference for whichever of
    // Zoom and Rotate passes its threshold first.
    FTwoFingerMode = 0;
    FBeginCentre = Centre;
    FBeginDistance = Distance;
}

void TvxGestureFeed::Zoom(const lcl::TPoint& Centre, uint64_t Distance) {
    // A zero distance is dropped, because the decoder reads a stored zero as no previous distance
    // and would leave out the next factor.
    if (!FTwoFinger || Distance == 0) return;
    // From a begin distance of 100, 103 sends nothing; 106 settles on a zoom whose begin record
    // carries 100, so the next record gives a factor of 1.06. The signed casts matter when the
    // fingers close in, where an unsigned difference would wrap.
    if (FTwoFingerMode == 0 && std::llabs(static_cast<long long>(Distance) - static_cast<long long>(FBeginDistance)) >=
                                   ZoomSlop) {
        FTwoFingerMode = GID_ZOOM;
        FUsed = true;
        Send(GF_BEGIN, GID_ZOOM, FBeginCentre, FBeginDistance);
    }
    if (FTwoFingerMode == GID_ZOOM) Send(0, GID_ZOOM, Centre, Distance);
}

void TvxGestureFeed::Rotate(const lcl::TPoint& Centre, double Radians) {
    if (!FTwoFinger) return;
    // Turns of 0.04 send nothing; 0.05 either way starts the rotation. From then on Zoom stays
    // silent until the next TwoFingerBegin resets the mode.
    if (FTwoFingerMode == 0 && std::abs(Radians) >= TurnSlop) {
        FTwoFingerMode = GID_ROTATE;
        FUsed = true;
        Send(GF_BEGIN, GID_ROTATE, FBeginCentre, vxRotateArgument(0));
    }
    if (FTwoFingerMode == GID_ROTATE) Send(0, GID_ROTATE, Centre, vxRotateArgument(Radians));
}

void TvxGestureFeed::TwoFingerEnd() {
    FTwoFinger = false;
}

// --- the scene ------------------------------------------------------------------------------------------

TvxGestureDelivery& VxGestureDelivery() {
    // Built on the first call and returned by reference, so assigning to the result replaces the
    // delivery for every scene.
    static TvxGestureDelivery delivery = [](TvxVisualObject* Obj, int Kind, const TvxPoint& Point, float Value,
                                            const TvxPoint& Second) { Obj->Gesture(Kind, Point, Value, Second); };
    return delivery;
}

TvxTouchInput vxTouchRecord(double XRoot, double YRoot, uint32_t Flags) {
    return {static_cast<int32_t>(std::lround(XRoot * 100)), static_cast<int32_t>(std::lround(YRoot * 100)), Flags};
}

uint64_t vxRotateArgument(double Radians) {
    constexpr double pi = 3.14159265;
    // Zero radians gives 32767.5, rounded to 32768, and 0.1 gives 33289. The clamp holds turns
    // beyond two full circles at the end values.
    const double encoded = (Radians + 2.0 * pi) / (4.0 * pi) * 65535.0;
    return static_cast<uint64_t>(std::lround(std::clamp(encoded, 0.0, 65535.0)));
}

namespace {

// The decoder's calls, made on the scene's gesture operations with the target control.
struct TSceneGestureCalls : IvxGestureHandler {
    TvxCustomScene& Scene;
    TControl* Target;
    TSceneGestureCalls(TvxCustomScene& AScene, TControl* ATarget) : Scene(AScene), Target(ATarget) {}
    void GestureBegin(int X, int Y) override { Scene.GestureBegin(Target, X, Y); }
    void GestureEnd() override { Scene.GestureEnd(Target); }
    void GesturePan(int X, int Y, int DX, int DY) override { Scene.GesturePan(Target, X, Y, DX, DY); }
    void GestureSwipeLeft(int X1, int Y1, int X2, int Y2) override {
        Scene.GestureSwipeLeft(Target, X1, Y1, X2, Y2);
    }
    void GestureSwipeRight(int X1, int Y1, int X2, int Y2) override {
        Scene.GestureSwipeRight(Target, X1, Y1, X2, Y2);
    }
    void GestureSwipeUp(int X1, int Y1, int X2, int Y2) override {
        Scene.GestureSwipeUp(Target, X1, Y1, X2, Y2);
    }
    void GestureSwipeDown(int X1, int Y1, int X2, int Y2) override {
        Scene.GestureSwipeDown(Target, X1, Y1, X2, Y2);
    }
    void GestureZoom(int X, int Y, float Factor, float CenterX, float CenterY) override {
        Scene.GestureZoom(Target, X, Y, Factor, CenterX, CenterY);
    }
    void GestureRotate(int X, int Y, float Angle, float PX, float PY) override {
        Scene.GestureRotate(Target, X, Y, Angle, PX, PY);
    }
    void GestureTwoFingerTap(int X, int Y, int Distance) override {
        Scene.GestureTwoFingerTap(Target, X, Y, Distance);
    }
    void GesturePressAndTap(int X, int Y, int Distance) override {
        Scene.GesturePressAndTap(Target, X, Y, Distance);
    }
};

struct TSceneTouchCalls : IvxTouchHandler {
    TvxCustomScene& Scene;
    explicit TSceneTouchCalls(TvxCustomScene& AScene) : Scene(AScene) {}
    void TouchDown(const lcl::TPoint& P) override { Scene.TouchDown(P); }
    void TouchMove(const lcl::TPoint& P) override { Scene.TouchMove(P); }
    void TouchUp(const lcl::TPoint& P) override { Scene.TouchUp(P); }
};

} // namespace

void TvxCustomScene::WMGestureNotify(TvxSceneMessage& Message) {
    auto* info = reinterpret_cast<TvxGestureNotifyInfo*>(Message.LParam);
    if (!info) return;
    if (FEnableGesturesInterface) {
        // The point is snapped as in GestureBegin, so both choose their object by the same rule.
        const TvxPoint p =
            ScreenToLocal({static_cast<float>(info->Location.X), static_cast<float>(info->Location.Y)});
        TvxVisualObject* obj = ObjectByPoint(SnapToGrid(p.X), SnapToGrid(p.Y));
        // Result stays untouched when no object is hit; vxSceneWantsGestures uses that to tell
        // this case from a refusal.
        if (!obj) return;
        info->WantGestures = obj->EnableGestures();
    } else {
        info->WantGestures = false;
    }
    Message.Result = 1; // the configuration was applied
}

bool vxSceneWantsGestures(TvxCustomScene& Scene, const lcl::TPoint& Screen) {
    TvxGestureNotifyInfo info;
    info.Location = Screen;
    TvxSceneMessage message{WM_GESTURENOTIFY, 0, reinterpret_cast<intptr_t>(&info)};
    Scene.WMGestureNotify(message);
    // No object under the finger leaves the gestures as they are (on).
    return message.Result == 0 || info.WantGestures;
}

void TvxCustomScene::WMGesture(TvxSceneMessage& Message) {
    const auto* info = reinterpret_cast<const TvxGestureInfo*>(Message.LParam);
    Message.Result = 0;
    if (!FEnableGesturesInterface || !info) return;
    // The target is null when the window control is no TControl; the scene's own gesture
    // operations do not read it.
    TSceneGestureCalls calls(*this, dynamic_cast<TControl*>(FWindowControl));
    FGestureDecoder.Decode(*info, TimerClockNow(), calls);
}

void TvxCustomScene::WMTouch(TvxSceneMessage& Message) {
    if (!FEnableTouchInterface || !Message.LParam) return;
    // The records are viewed in place, so the sender has to keep them alive until this call
    // returns.
    std::span<const TvxTouchInput> inputs(reinterpret_cast<const TvxTouchInput*>(Message.LParam),
                                          static_cast<size_t>(Message.WParam));
    TSceneTouchCalls calls(*this);
    DispatchTouchInputs(
        inputs,
        [this](const lcl::TPoint& p) {
            const TvxPoint c = ScreenToLocal({static_cast<float>(p.X), static_cast<float>(p.Y)});
            return lcl::TPoint{static_cast<int>(c.X), static_cast<int>(c.Y)};
        },
        calls);
}

namespace {

TvxPoint SnappedPoint(TvxCustomScene& scene, int X, int Y) {
    return {scene.SnapToGrid(static_cast<float>(X)), scene.SnapToGrid(static_cast<float>(Y))};
}

// Obj (when there is one) gets the gesture at the local point of the snapped scene point (X, Y).
void Send(TvxCustomScene& scene, TvxVisualObject* obj, int kind, int X, int Y, float value,
          const TvxPoint& second) {
    if (!obj) return;
    if (auto& deliver = VxGestureDelivery())
        deliver(obj, kind, obj->AbsoluteToLocal(SnappedPoint(scene, X, Y)), value, second);
}

// A swipe's second point is its end point, local to the object as well.
void SendSwipe(TvxCustomScene& scene, TvxVisualObject* obj, int kind, int X1, int Y1, int X2, int Y2) {
    // obj is tested here as well because the end point is converted before Send can make its own
    // test.
    if (obj) Send(scene, obj, kind, X1, Y1, 0, obj->AbsoluteToLocal(SnappedPoint(scene, X2, Y2)));
}

TvxPoint Pt(float x, float y) {
    return {x, y};
}

} // namespace

void TvxCustomScene::GestureBegin(TControl*, int X, int Y) {
    const TvxPoint p = SnappedPoint(*this, X, Y);
    TvxVisualObject* obj = ObjectByPoint(p.X, p.Y);
    if (!obj) return; // over an empty spot the gesture object keeps its value
    // This object stays the receiver until GestureEnd, even when the fingers leave it;
    // Notification clears the pointer if the object is removed.
    FGestureObject = obj;
    Send(*this, obj, vxGestureBegin, X, Y, 0, {0, 0});
}

void TvxCustomScene::GestureEnd(TControl*) {
    TvxVisualObject* obj = FGestureObject;
    // Cleared before the object is called, so its handler already finds the scene without a
    // gesture object.
    FGestureObject = nullptr;
    Send(*this, obj, vxGestureEnd, 0, 1, 0, {0, 0});
}

void TvxCustomScene::GesturePan(TControl*, int X, int Y, int DX, int DY) {
    // The movement is passed unconverted: it is a difference, not a position for AbsoluteToLocal.
    Send(*this, FGestureObject, vxGesturePan, X, Y, 0, Pt(static_cast<float>(DX), static_cast<float>(DY)));
}

void TvxCustomScene::GestureSwipeLeft(TControl*, int X1, int Y1, int X2, int Y2) {
    SendSwipe(*this, FGestureObject, vxGestureSwipeLeft, X1, Y1, X2, Y2);
}

void TvxCustomScene::GestureSwipeRight(TControl*, int X1, int Y1, int X2, int Y2) {
    SendSwipe(*this, FGestureObject, vxGestureSwipeRight, X1, Y1, X2, Y2);
}

void TvxCustomScene::GestureSwipeUp(TControl*, int X1, int Y1, int X2, int Y2) {
    SendSwipe(*this, FGestureObject, vxGestureSwipeUp, X1, Y1, X2, Y2);
}

void TvxCustomScene::GestureSwipeDown(TControl*, int X1, int Y1, int X2, int Y2) {
    SendSwipe(*this, FGestureObject, vxGestureSwipeDown, X1, Y1, X2, Y2);
}

void TvxCustomScene::GestureZoom(TControl*, int X, int Y, float Factor, float CenterX, float CenterY) {
    Send(*this, FGestureObject, vxGestureZoom, X, Y, Factor, Pt(CenterX, CenterY));
}

void TvxCustomScene::GestureRotate(TControl*, int X, int Y, float Angle, float PX, float PY) {
    Send(*this, FGestureObject, vxGestureRotate, X, Y, Angle, Pt(PX, PY));
}

void TvxCustomScene::GestureTwoFingerTap(TControl*, int X, int Y, int Distance) {
    const float d = static_cast<float>(Distance);
    Send(*this, FGestureObject, vxGestureTwoFingerTap, X, Y, 0, Pt(d, d));
}

void TvxCustomScene::GesturePressAndTap(TControl*, int X, int Y, int Distance) {
    const float d = static_cast<float>(Distance);
    Send(*this, FGestureObject, vxGesturePressAndTap, X, Y, 0, Pt(d, d));
}

// Hooks for descendants.
void TvxCustomScene::TouchDown(const lcl::TPoint&) {}
void TvxCustomScene::TouchMove(const lcl::TPoint&) {}
void TvxCustomScene::TouchUp(const lcl::TPoint&) {}

} // namespace zf
