/*
 * Translates cursor identifiers to CSS cursor names and keeps a separate table of pictures
 * registered at run time. The two do not consult each other, so the caller decides which comes
 * first. Access to the table goes through gCursorImagesLock, and FindCursorImage copies the entry
 * out, so a caller holds nothing that a later replacement or removal could invalidate.
 */
#include "platform/lcl/cursors.h"

#include <map>
#include <mutex>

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
    // CSS has no upward arrow, so the normal one is shown.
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

namespace {

std::mutex gCursorImagesLock;
std::map<TCursor, TCursorImage>& CursorImages() {
    static std::map<TCursor, TCursorImage> images;
    return images;
}
// Shared by all identifiers and changed only under the lock. It does not go back on removal, so a
// picture registered again under the same identifier still gets a new number.
unsigned gCursorGeneration = 0;

} // namespace

void SetCursorImage(TCursor cursor, const std::string& png, int hotX, int hotY) {
    std::lock_guard<std::mutex> guard(gCursorImagesLock);
    CursorImages()[cursor] = TCursorImage{png, hotX, hotY, ++gCursorGeneration};
}

void RemoveCursorImage(TCursor cursor) {
    std::lock_guard<std::mutex> guard(gCursorImagesLock);
    CursorImages().erase(cursor);
}

bool CursorImageRegistered(TCursor cursor) {
    std::lock_guard<std::mutex> guard(gCursorImagesLock);
    return CursorImages().count(cursor) != 0;
}

// Leaves image untouched when it returns false.
bool FindCursorImage(TCursor cursor, TCursorImage& image) {
    std::lock_guard<std::mutex> guard(gCursorImagesLock);
    auto it = CursorImages().find(cursor);
    if (it == CursorImages().end()) return false;
    image = it->second;
    return true;
}

} // namespace zf::lcl
