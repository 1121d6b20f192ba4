#pragma once
// The main window's arithmetic and small bookkeeping, apart from the window so that each rule is tested alone:
// output sizes, the window size for a work area, the caption, the blend-mode items, layer angles, the
// column count of pickers and the recent-files list with its menu captions and settings.

#include <string>
#include <vector>

#include "vector/core/blend_modes.h"

namespace zf {

struct TPixelSize {
    int Width = 0;
    int Height = 0;
    bool operator==(const TPixelSize&) const = default;
};

// The picture W x H with its longest side made L; the other side truncated. Used alike for the save
// buttons' captions and for the rendered output, so what a button says is what the file gets.
TPixelSize ScaledToLongest(int W, int H, int L);
// The save buttons' size: (0, 0) when the picture is not larger than L, else ScaledToLongest.
TPixelSize FitLongestSide(int W, int H, int L);
// The window size for a work area W x H: the shorter side 80 % of the work area's, at most 800, the other
// side in the work area's proportion.
TPixelSize WindowSizeForWorkArea(int W, int H);
// "Zuffalo" or "Zuffalo (pic.jpg)".
std::string MainCaption(const std::string& ProductName, const std::string& FileName);

// Whether Name is a file (not a folder) that exists now.
bool IsExistingFile(const std::string& Name);

// The blend chooser's items: "Normal", "-", "Darken", ... "Subtract" (separators as "-").
const std::vector<std::string>& BlendItems();
// Item index to blend mode (vxBlendNormal for separators and unknown items) and back (0 for modes the list
// does not offer). "Exclusion" is vxBlendExclusion; a layer stored with vxBlendDivide, as older pictures
// were for that item, still shows "Exclusion".
TvxBlendMode BlendModeForItem(int Index);
int BlendItemForMode(TvxBlendMode Mode);

// A layer's angle after a quarter turn left or right; the angle stays within -180..180.
float LayerAngleLeft(float Angle);
float LayerAngleRight(float Angle);
// Any angle brought into -180..180 for the rotate track bar.
float TrackAngle(float Angle);

// The recent files: newest first, at most ten, compared case-sensitively.
class TRecentFiles {
public:
    static constexpr int MaxCount = 10;
    // Moves Name to the top (adding it when new); the eleventh falls out.
    void Add(const std::string& Name);
    const std::vector<std::string>& Items() const { return FItems; }
    int Count() const { return int(FItems.size()); }
    // The menu caption of item Index: "&1. " and the path with every "&" doubled.
    std::string Caption(int Index) const;
    // From the settings under Key: values "0" to "10", each non-empty one other than Current added in that
    // order (so the highest number ends on top).
    void Load(const std::string& Key, const std::string& Current);
    // Into the settings under Key: "0" to "10" deleted, then the newest written as "n" down to the oldest
    // as "1".
    void Store(const std::string& Key) const;

private:
    std::vector<std::string> FItems;
};

} // namespace zf
