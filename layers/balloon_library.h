#pragma once
// What the main window offers for balloons and path layers: the shape libraries of the resource folder
// ("Callouts", "Basic Shapes", "Drawings": lines of name=path text), the text margins of the callouts, the
// six balloon presets of the preset buttons and the column count of its pickers.

#include <string>

#include "helpers/app_folders.h"
#include "vector/core/types.h"

namespace zf {

class TStrings;
class TvxBalloonPresets;

inline constexpr const char* kShapeLibraryExt = ".cvshapes";
inline constexpr const char* kDefaultShapeLibrary = "Basic Shapes";
inline constexpr const char* kCalloutLibrary = "Callouts";
inline constexpr const char* kDrawingLibrary = "Drawings";
// The callouts' rows; kBuiltInBalloonIndex is the built-in balloon's place in "Callouts".
inline constexpr int kCalloutCount = 78;
inline constexpr int kBuiltInBalloonIndex = 6;

// The text padding (left, top, right, bottom as fractions of the balloon's width and height) that keeps a
// balloon's text inside the body of callout Index, off its tail; (0, 0, 0, 0) outside 0..77.
TvxRect ShapeTextPadding(int Index);

// The library file for Name: Folder + Name with its extension made ".cvshapes"; when Name is empty or
// that file does not exist, Folder + "Basic Shapes.cvshapes".
std::string ShapeLibraryFile(const std::string& Name, const std::string& Folder = DefaultResourceDir());
// Replaces Lines by the shape lines of that file (Names: the shape's name, ValueFromIndex: its path text)
// and answers true; when no file exists Lines stays as it was and the answer is false.
bool LoadShapeLibrary(const std::string& Name, TStrings* Lines,
                      const std::string& Folder = DefaultResourceDir());

// Adds the six presets of the balloon panel's preset buttons to Presets, in button order, and returns the
// first one's position. The list does not own them: whoever keeps the list frees them.
int CreateBalloonPresets(TvxBalloonPresets* Presets);

// Columns of a picker for n items: 1 below 4, then 2, 3, ... up to 10 from 100 items; at most Limit when
// Limit > 0.
int ColumnsFor(int n, int Limit);

} // namespace zf
