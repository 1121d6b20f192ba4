#pragma once
// Touch and gesture input of a scene window. TvxGestureDecoder turns gesture records (begin, end, zoom,
// pan, rotate, two-finger tap, press and tap) into the scene's gesture calls and recognises swipes from
// short pans; the scene (scene_gesture.cpp) hands those calls to the object under the gesture's begin point
// as gesture kinds 0..10. DispatchTouchInputs turns raw touch records into touch-down, touch-move and
// touch-up calls. The records carry what a platform's gesture and touch messages carry: the platform layer
// fills them and hands them to the scene as messages (TvxSceneMessage, LParam pointing at the records), and
// a test makes them up.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/lcl/lcl_types.h"
#include "vector/core/types.h"

namespace zf {

class TvxVisualObject;

// The messages of the scene's window procedure that carry touch and gestures. WM_GESTURENOTIFY: LParam
// points at a TvxGestureNotifyInfo; WM_GESTURE: at a TvxGestureInfo; WM_TOUCH: WParam records of
// TvxTouchInput, LParam pointing at the first.
inline constexpr uint32_t WM_GESTURE = 0x0119;
inline constexpr uint32_t WM_GESTURENOTIFY = 0x011A;
inline constexpr uint32_t WM_TOUCH = 0x0240;

// Gesture identifiers and flags of the gesture records.
inline constexpr uint32_t GID_BEGIN = 1;
inline constexpr uint32_t GID_END = 2;
inline constexpr uint32_t GID_ZOOM = 3;
inline constexpr uint32_t GID_PAN = 4;
inline constexpr uint32_t GID_ROTATE = 5;
inline constexpr uint32_t GID_TWOFINGERTAP = 6;
inline constexpr uint32_t GID_PRESSANDTAP = 7;
inline constexpr uint32_t GF_BEGIN = 1;
inline constexpr uint32_t GF_INERTIA = 2;
inline constexpr uint32_t GF_END = 4;

// Touch record flags.
inline constexpr uint32_t TOUCHEVENTF_MOVE = 1;
inline constexpr uint32_t TOUCHEVENTF_DOWN = 2;
inline constexpr uint32_t TOUCHEVENTF_UP = 4;

// The kinds a scene object's gesture hook receives.
enum TvxGestureKind {
    vxGestureBegin,        // 0
    vxGestureEnd,          // 1
    vxGesturePan,          // 2: Second = the movement since the previous pan
    vxGestureSwipeLeft,    // 3: Second = the swipe's end point, local
    vxGestureSwipeRight,   // 4
    vxGestureSwipeUp,      // 5
    vxGestureSwipeDown,    // 6
    vxGestureZoom,         // 7: Value = factor since the previous zoom; Second = midpoint, client
    vxGestureRotate,       // 8: Value = radians since the previous rotate; Second = current point, client
    vxGestureTwoFingerTap, // 9: Second = (distance, distance)
    vxGesturePressAndTap   // 10: Second = (distance, distance)
};

// One gesture message.
struct TvxGestureInfo {
    uint32_t Flags = 0;
    uint32_t ID = 0;
    lcl::TPoint Location;   // client coordinates of the target
    uint64_t Arguments = 0; // zoom: distance between the fingers; rotate: encoded angle; taps: distance
};

// A touch is starting: should the window recognise gestures for it? The scene answers in WantGestures
// (the platform switches its gesture recognition on or off for that touch).
struct TvxGestureNotifyInfo {
    lcl::TPoint Location; // screen pixels
    bool WantGestures = false;
};

// One touch point of a touch message.
struct TvxTouchInput {
    int32_t X = 0; // hundredths of a physical screen pixel
    int32_t Y = 0;
    uint32_t Flags = 0;
};

// The scene's gesture operations, as the decoder calls them (client coordinates of the target).
class IvxGestureHandler {
public:
    virtual ~IvxGestureHandler() = default;
    virtual void GestureBegin(int X, int Y) = 0;
    virtual void GestureEnd() = 0;
    virtual void GesturePan(int X, int Y, int DX, int DY) = 0;
    virtual void GestureSwipeLeft(int X1, int Y1, int X2, int Y2) = 0;
    virtual void GestureSwipeRight(int X1, int Y1, int X2, int Y2) = 0;
    virtual void GestureSwipeUp(int X1, int Y1, int X2, int Y2) = 0;
    virtual void GestureSwipeDown(int X1, int Y1, int X2, int Y2) = 0;
    virtual void GestureZoom(int X, int Y, float Factor, float CenterX, float CenterY) = 0;
    virtual void GestureRotate(int X, int Y, float Angle, float PX, float PY) = 0;
    virtual void GestureTwoFingerTap(int X, int Y, int Distance) = 0;
    virtual void GesturePressAndTap(int X, int Y, int Distance) = 0;
};

// The state of the gesture under way and of the last one, and the decoding of each message.
class TvxGestureDecoder {
public:
    // Decodes one message received at Now (milliseconds of a steady tick count) into calls on Handler.
    // False for an identifier that is not decoded (the caller passes such a message on).
    bool Decode(const TvxGestureInfo& Info, uint64_t Now, IvxGestureHandler& Handler);

    // The radians of an encoded rotation argument.
    static double RotateAngleFromArgument(uint64_t Argument);

    uint32_t LastGestureCode = 0;
    lcl::TPoint GestureBeginPoint;
    lcl::TPoint GestureEndPoint;
    uint64_t GestureBeginTime = 0;
    uint64_t GestureEndTime = 0;
    // The previous point of a pan or zoom, the start point of a rotation, the point of a tap.
    lcl::TPoint GesturePoint;
    // The previous distance of a zoom or the previous encoded angle of a rotation; 0 when there is none.
    uint64_t GestureArgument = 0;

private:
    void DecodeEnd(const TvxGestureInfo& Info, uint64_t Now, IvxGestureHandler& Handler);
};

// Hands a gesture to a scene object (Point in its local coordinates): the object's Gesture unless replaced.
// Empty: gestures reach no object.
using TvxGestureDelivery = std::function<void(TvxVisualObject* Obj, int Kind, const TvxPoint& Point,
                                              float Value, const TvxPoint& Second)>;
TvxGestureDelivery& VxGestureDelivery();

// The records a window's touch and two-finger gestures make: a touch point at root (screen) coordinates in
// hundredths of a pixel; a zoom's distance between the fingers; a rotation's angle (radians) encoded as the
// decoder reads it back.
TvxTouchInput vxTouchRecord(double XRoot, double YRoot, uint32_t Flags);
uint64_t vxRotateArgument(double Radians);

// Makes a window's gesture records from what it sees of the fingers: the touch sequences themselves (for
// the whole gesture's begin and end and for the two taps) and the platform's recognisers of one-finger
// drags (pans) and two-finger zooms and turns. All points are client pixels; Now is milliseconds.
//  - The first finger down asks WantGestures (false: no record at all until the last finger is up), then
//    begins the gesture (GID_BEGIN); the last finger up ends it (GID_END).
//  - A drag gives pan records once it has moved more than TapSlop (the first, at the drag's start, with
//    GF_BEGIN); none while two fingers zoom or turn.
//  - Two fingers zoom or turn, whichever they do first (ZoomSlop pixels, TurnSlop radians), as one gesture
//    keeps one kind: the records share the previous argument.
//  - Two fingers down together and lifted soon without moving: a two-finger tap at their midpoint; a finger
//    that taps while another rests (down for a while, not moving): press and tap at the resting finger.
//    The argument of both is the distance between the fingers.
class TvxGestureFeed {
public:
    using TSink = std::function<void(const TvxGestureInfo& Info)>;
    explicit TvxGestureFeed(TSink Sink) : FSink(std::move(Sink)) {}
    std::function<bool(const lcl::TPoint& P)> WantGestures;

    void TouchDown(uint64_t Id, const lcl::TPoint& P, uint64_t Now);
    void TouchMove(uint64_t Id, const lcl::TPoint& P, uint64_t Now);
    void TouchUp(uint64_t Id, const lcl::TPoint& P, uint64_t Now);

    void PanBegin(const lcl::TPoint& P);
    void PanUpdate(const lcl::TPoint& P);
    // Distance between the fingers; a turn in radians since the two-finger gesture began.
    void TwoFingerBegin(const lcl::TPoint& Centre, uint64_t Distance);
    void Zoom(const lcl::TPoint& Centre, uint64_t Distance);
    void Rotate(const lcl::TPoint& Centre, double Radians);
    void TwoFingerEnd();

    // A finger moving farther than this is no tap; a tap lasts at most TapTime; a resting finger has been
    // down at least RestTime; two fingers of a two-finger tap come down within PairTime.
    static constexpr int TapSlop = 10;
    static constexpr uint64_t TapTime = 400, RestTime = 300, PairTime = 150;
    static constexpr int ZoomSlop = 5;
    static constexpr double TurnSlop = 0.05;

private:
    struct TTouch {
        uint64_t Id;
        lcl::TPoint Down, Last;
        uint64_t DownTime;
        bool Moved;
    };
    void Send(uint32_t Flags, uint32_t ID, const lcl::TPoint& P, uint64_t Arguments = 0);
    static uint64_t Distance(const lcl::TPoint& A, const lcl::TPoint& B);
    TSink FSink;
    std::vector<TTouch> FTouches;
    bool FActive = false;  // a gesture began (and was wanted)
    bool FTwoFinger = false;
    bool FPanPending = false;
    lcl::TPoint FPanStart;
    uint32_t FTwoFingerMode = 0; // GID_ZOOM or GID_ROTATE once decided
    lcl::TPoint FBeginCentre;
    uint64_t FBeginDistance = 0;
    bool FUsed = false;    // this gesture already was a pan, zoom, turn or tap
    int FMaxTouches = 0;
};

// Whether the scene wants gestures for a touch starting at a screen point (its WMGestureNotify): true over
// an object that takes gestures and over no object at all.
class TvxCustomScene;
bool vxSceneWantsGestures(TvxCustomScene& Scene, const lcl::TPoint& Screen);

// The touch hooks of a scene.
class IvxTouchHandler {
public:
    virtual ~IvxTouchHandler() = default;
    virtual void TouchDown(const lcl::TPoint& P) = 0;
    virtual void TouchMove(const lcl::TPoint& P) = 0;
    virtual void TouchUp(const lcl::TPoint& P) = 0;
};

// Calls the touch hooks for each record in order: the point in whole physical pixels (hundredths divided,
// truncated toward zero) is given to ToClient, which maps it to client coordinates; down wins over up,
// up over move; a record with none of the three flags is skipped.
void DispatchTouchInputs(std::span<const TvxTouchInput> Inputs,
                         const std::function<lcl::TPoint(const lcl::TPoint&)>& ToClient,
                         IvxTouchHandler& Handler);

} // namespace zf
