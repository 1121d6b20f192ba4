/*
 * Gathers the main window's rules as small functions, most of them plain arithmetic on their
 * arguments. The blend functions share one table, so an index, its text and its mode stay in step.
 * The recent-files list does its ordering in Add; Load replays stored names through Add, which is
 * why Store gives the newest name the highest number.
 */
#include "composer/window_rules.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "helpers/settings_access.h"
#include "rtl/variant.h"

namespace zf {

// 3000 x 2000 with L = 1000 gives a height of 2000 * 1000 / 3000, cut to 666. Equal sides take the
// second return; a zero or negative argument gives (0, 0).
TPixelSize ScaledToLongest(int W, int H, int L) {
    if (W <= 0 || H <= 0 || L <= 0) return {};
    // 64-bit products: a 60 000 pixel side times a long side must not wrap.
    if (W > H) return {L, int(int64_t(H) * L / W)};
    return {int(int64_t(W) * L / H), L};
}

TPixelSize FitLongestSide(int W, int H, int L) {
    if (std::max(W, H) <= L) return {};
    return ScaledToLongest(W, H, L);
}

// The cap applies before the other side is derived, so the proportion survives it: 1920 x 1080
// gives 864, capped to 800, then 800 * 1920 / 1080 = 1422.
TPixelSize WindowSizeForWorkArea(int W, int H) {
    if (W <= 0 || H <= 0) return {};
    if (H < W) {
        const int c = std::min(int(std::lround(0.8 * H)), 800);
        return {int(std::lround(double(c) * W / H)), c};
    }
    const int c = std::min(int(std::lround(0.8 * W)), 800);
    return {c, int(std::lround(double(c) * H / W))};
}

std::string MainCaption(const std::string& ProductName, const std::string& FileName) {
    if (FileName.empty()) return ProductName;
    const size_t slash = FileName.find_last_of('/');
    return ProductName + " (" + (slash == std::string::npos ? FileName : FileName.substr(slash + 1)) + ")";
}

bool IsExistingFile(const std::string& Name) {
    std::error_code ec;
    return !Name.empty() && std::filesystem::is_regular_file(Name, ec);
}

namespace {

struct TBlendItem {
    const char* Text;
    TvxBlendMode Mode;
};

const TBlendItem kBlendItems[] = {
    {"Normal", vxBlendNormal},          {"-", vxBlendNormal},         {"Darken", vxBlendDarken},
    {"Mulitply", vxBlendMultiply},      {"Color Burn", vxBlendColorBurn}, {"Linear Burn", vxBlendLinearBurn},
    {"-", vxBlendNormal},               {"Lighten", vxBlendLighten},  {"Screen", vxBlendScreen},
    {"Color Dodge", vxBlendColorDodge}, {"Linear Dodge", vxBlendLinearDodge}, {"-", vxBlendNormal},
    {"Overlay", vxBlendOverlay},        {"Soft Light", vxBlendSoftLight}, {"Hard Light", vxBlendHardLight},
    {"-", vxBlendNormal},               {"Difference", vxBlendDifference}, {"Exclusion", vxBlendExclusion},
    {"Addition", vxBlendAddition},      {"Subtract", vxBlendSubtract},
};
constexpr int kBlendItemCount = int(sizeof(kBlendItems) / sizeof(kBlendItems[0]));

} // namespace

const std::vector<std::string>& BlendItems() {
    static const std::vector<std::string> items = [] {
        std::vector<std::string> v;
        for (const TBlendItem& item : kBlendItems) v.emplace_back(item.Text);
        return v;
    }();
    return items;
}

TvxBlendMode BlendModeForItem(int Index) {
    if (Index < 0 || Index >= kBlendItemCount) return vxBlendNormal;
    return kBlendItems[Index].Mode;
}

// vxBlendDivide has no row of its own and maps to Exclusion at index 17; BlendModeForItem(17) then
// gives vxBlendExclusion, not the stored mode.
int BlendItemForMode(TvxBlendMode Mode) {
    if (Mode == vxBlendDivide) Mode = vxBlendExclusion;
    for (int i = 0; i < kBlendItemCount; ++i)
        if (kBlendItems[i].Text[0] != '-' && kBlendItems[i].Mode == Mode) return i;
    return 0;
}

// Near the limit the turn goes the other way round by 270: -120 becomes 150, while -90 becomes
// exactly -180.
float LayerAngleLeft(float Angle) {
    return Angle >= -90 ? Angle - 90 : Angle + 270;
}

float LayerAngleRight(float Angle) {
    return Angle > 90 ? Angle - 270 : Angle + 90;
}

// fmod keeps the sign and leaves less than one full turn, so a single correction is enough: 630
// becomes 270, then -90.
float TrackAngle(float Angle) {
    Angle = std::fmod(Angle, 360.0f);
    if (Angle < -180) Angle += 360;
    if (Angle > 180) Angle -= 360;
    return Angle;
}

void TRecentFiles::Add(const std::string& Name) {
    if (Name.empty()) return;
    FItems.erase(std::remove(FItems.begin(), FItems.end(), Name), FItems.end());
    FItems.insert(FItems.begin(), Name);
    if (int(FItems.size()) > MaxCount) FItems.resize(MaxCount);
}

// at() throws for an index outside the list. Item 0 with the path "/a/R&D.png" becomes "&1.
// /a/R&&D.png".
std::string TRecentFiles::Caption(int Index) const {
    std::string path;
    for (char c : FItems.at(size_t(Index))) {
        path += c;
        if (c == '&') path += '&';
    }
    return (std::to_string(Index + 1).insert(0, 1, '&') += ". ") += path;
}

void TRecentFiles::Load(const std::string& Key, const std::string& Current) {
    // "0" to "10": ten files are written as "10" down to "1", so the newest is "10".
    for (int i = 0; i <= MaxCount; ++i) {
        const std::string name = ReadFromRegistry(Key, std::to_string(i), "").AsString();
        if (!name.empty() && name != Current) Add(name);
    }
}

void TRecentFiles::Store(const std::string& Key) const {
    // All eleven names go first, so a shorter list leaves no stale higher numbers for Load to
    // read. Three files are then written as "3", "2" and "1".
    for (int i = 0; i <= MaxCount; ++i) DeleteFromRegistry(Key, std::to_string(i));
    const int n = Count();
    for (int i = 0; i < n; ++i) WriteToRegistry(Key, std::to_string(n - i), FItems[size_t(i)]);
}

} // namespace zf
