#pragma once
// The value types of the windowing layer: mouse buttons, shift state, integer points and rectangles, the
// small enumerations of forms and controls.
//
// Mouse buttons, shift state, points and rectangles live in zf::lcl because the scene object model
// (vector/scene/object.h, vector/core/geometry.h) declares types of the same names for its own objects;
// the members of both TShiftStateItem enumerations share their order, so
// zf::TShiftState::FromBits(s.ToBits()) converts one into the other.

#include <cstdint>

#include "rtl/enum_info.h"
#include "rtl/set.h"

// Cairo's context, declared here so that Paint can take it without this header including cairo.h.
typedef struct _cairo cairo_t;

namespace zf {

// A cursor identifier (crDefault = 0; the others are in cursors.h).
using TCursor = int16_t;

// The modal results of dialogs.
using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;
inline constexpr TModalResult mrAll = 8;
inline constexpr TModalResult mrNoToAll = 9;
inline constexpr TModalResult mrYesToAll = 10;
inline constexpr TModalResult mrClose = 11;

// The standard buttons of message dialogs, and the modal result each one gives.
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp,
                  mbClose };
ZF_ENUM_NAMES(TMsgDlgBtn, "mbYes", "mbNo", "mbOK", "mbCancel", "mbAbort", "mbRetry", "mbIgnore", "mbAll",
              "mbNoToAll", "mbYesToAll", "mbHelp", "mbClose")
using TMsgDlgButtons = Set<TMsgDlgBtn>;
// mrNone for mbHelp and for values out of range.
TModalResult ModalResultOfButton(TMsgDlgBtn Button);

class TObject;
// The object of a handle (ObjectHandle) while it lives; nullptr for 0 and for a freed object. Messages and
// menu callbacks carry handles so that they never reach an object freed before they run.
TObject* LiveObjectOfHandle(int64_t Handle);

// How a control fills its parent: alClient takes the parent's whole client area.
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
ZF_ENUM_NAMES(TAlign, "alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom")

// What Close does with a form once OnClose has had its say.
enum TCloseAction { caNone, caHide, caFree, caMinimize };
ZF_ENUM_NAMES(TCloseAction, "caNone", "caHide", "caFree", "caMinimize")

enum TWindowState { wsNormal, wsMinimized, wsMaximized, wsFullScreen };
ZF_ENUM_NAMES(TWindowState, "wsNormal", "wsMinimized", "wsMaximized", "wsFullScreen")

// Where a form appears when first shown.
enum TPosition {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter
};
ZF_ENUM_NAMES(TPosition, "poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter",
              "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter")

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
ZF_ENUM_NAMES(TFormBorderStyle, "bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow",
              "bsSizeToolWin")

// The phase of a drag over a control.
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };
ZF_ENUM_NAMES(TDragState, "dsDragEnter", "dsDragLeave", "dsDragMove")

namespace lcl {

enum TMouseButton { mbLeft, mbRight, mbMiddle, mbExtra1, mbExtra2 };
ZF_ENUM_NAMES(TMouseButton, "mbLeft", "mbRight", "mbMiddle", "mbExtra1", "mbExtra2")

// ssDouble marks the press of a double click. The first seven match vector/scene's TShiftStateItem.
enum TShiftStateItem {
    ssShift,
    ssAlt,
    ssCtrl,
    ssLeft,
    ssRight,
    ssMiddle,
    ssDouble,
    ssMeta,
    ssSuper,
    ssExtra1,
    ssExtra2
};
ZF_ENUM_NAMES(TShiftStateItem, "ssShift", "ssAlt", "ssCtrl", "ssLeft", "ssRight", "ssMiddle", "ssDouble",
              "ssMeta", "ssSuper", "ssExtra1", "ssExtra2")
using TShiftState = Set<TShiftStateItem>;

// Integer pixels.
struct TPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// Integer pixels; Right and Bottom are one past the last pixel.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

} // namespace lcl
} // namespace zf
