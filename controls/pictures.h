#pragma once
// The control set's own pictures and cursors, drawn here as vector shapes and kept as PNG resources of the
// program: icons and track bar pieces under the type "PNG", cursors under "CUR" with their hot spots.

#include <string>
#include <vector>

namespace zf {

struct TvxPicturePoint {
    int X = 0;
    int Y = 0;
};

// One picture the set registers: its name, whether it is a cursor, and its size.
struct TvxPictureInfo {
    std::string Name;
    bool Cursor = false;
    int Width = 0;
    int Height = 0;
};

// Every picture in registration order (images, cursors, then the remaining images).
const std::vector<TvxPictureInfo>& ControlSetPictures();
// Draws one picture as PNG bytes; empty for an unknown name.
std::string DrawControlSetPicture(const std::string& Name, bool Cursor);
// Registers every picture as a program resource (once).
void RegisterControlSetPictures();
// The PNG bytes and hot spot of a registered cursor picture; false when there is none.
bool FindCursorPicture(const std::string& Name, std::string& Png, TvxPicturePoint& HotSpot);

} // namespace zf
