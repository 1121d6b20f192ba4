#include "platform/lcl/cursors.h"

namespace zf::lcl {

const char* CursorName(TCursor cursor) {
    switch (cursor) {
    case crNone:
        return "none";
    case crArrow:
        return "default";
    case crCross:
        return "crosshair";
    case crIBeam:
        return "text";
    case crSizeAll:
        return "move";
    case crSizeNESW:
        return "nesw-resize";
    case crSizeNS:
        return "ns-resize";
    case crSizeNWSE:
        return "nwse-resize";
    case crSizeWE:
        return "ew-resize";
    case crUpArrow:
        return "default";
    case crHourGlass:
        return "wait";
    case crDrag:
        return "alias";
    case crNoDrop:
        return "no-drop";
    case crHSplit:
        return "col-resize";
    case crVSplit:
        return "row-resize";
    case crMultiDrag:
        return "copy";
    case crSQLWait:
        return "progress";
    case crNo:
        return "not-allowed";
    case crAppStart:
        return "progress";
    case crHelp:
        return "help";
    case crHandPoint:
        return "pointer";
    default:
        return nullptr;
    }
}

} // namespace zf::lcl
