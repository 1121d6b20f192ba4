#pragma once
// Cursor identifiers (a control's Cursor) and the names of the themed cursors they show.

#include <string>

#include "platform/lcl/lcl_types.h"

namespace zf::lcl {

// Kept in zf::lcl: vector/scene/hotspots.h declares its own crHandPoint (-21) in zf.
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crNone = -1;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crSize = -22; // same shape as crSizeAll
inline constexpr TCursor crSizeNESW = -6;
inline constexpr TCursor crSizeNS = -7;
inline constexpr TCursor crSizeNWSE = -8;
inline constexpr TCursor crSizeWE = -9;
inline constexpr TCursor crUpArrow = -10;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crDrag = -12;
inline constexpr TCursor crNoDrop = -13;
inline constexpr TCursor crHSplit = -14;
inline constexpr TCursor crVSplit = -15;
inline constexpr TCursor crMultiDrag = -16;
inline constexpr TCursor crSQLWait = -17;
inline constexpr TCursor crNo = -18;
inline constexpr TCursor crAppStart = -19;
inline constexpr TCursor crHelp = -20;
inline constexpr TCursor crHandPoint = -21;
inline constexpr TCursor crSizeAll = -22;

// The CSS cursor name GDK shows for a cursor ("default", "pointer", "nwse-resize" ...); nullptr for
// crDefault, which means the parent's cursor, and for unknown identifiers. crNone gives "none" (hidden).
const char* CursorName(TCursor cursor);

// The screen's list of the program's own cursors: a PNG picture with its hot spot (pixels from the top left),
// shown wherever a control's Cursor is that identifier. Registering replaces an earlier picture; a picture
// that cannot be read shows the default cursor.
void SetCursorImage(TCursor cursor, const std::string& png, int hotX, int hotY);
// Hands the identifier back; controls that still show it fall back to the default cursor.
void RemoveCursorImage(TCursor cursor);
bool CursorImageRegistered(TCursor cursor);
struct TCursorImage {
    std::string Png;
    int HotX = 0;
    int HotY = 0;
    // Counts replacements, so that a cache of made cursors can tell an old picture from a new one.
    unsigned Generation = 0;
};
// The registered picture; false when none.
bool FindCursorImage(TCursor cursor, TCursorImage& image);

} // namespace zf::lcl
