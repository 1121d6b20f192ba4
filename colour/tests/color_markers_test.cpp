// The colour markers: the topmost marker under a point wins.
#include <gtest/gtest.h>

#include "colour/color_markers.h"

namespace zf {
namespace {

TEST(ColorMarkers, LaterMarkerWinsWhereTheyOverlap) {
    auto markers = MakeOwned<TvxColorMarkers>();
    // With no marker added, neither the origin nor a point far outside may report a hit.
    EXPECT_FALSE(markers->PointOverMarker({0, 0}));
    EXPECT_FALSE(markers->PointOverMarker({-5, 1e6f}));

    TvxColorMarker* first = markers->AddColor(0xFFFF0000);
    first->SetRect({0, 0, 20, 20});
    TvxColorMarker* second = markers->AddColor(0x8000FF00);
    second->SetRect({10, 10, 30, 30});
    EXPECT_EQ(markers->MarkerAtPoint({15, 15}), second);
    EXPECT_EQ(markers->MarkerAtPoint({5, 5}), first);
    EXPECT_EQ(markers->MarkerAtPoint({25, 25}), second);
    EXPECT_EQ(markers->MarkerAtPoint({35, 5}), nullptr);
    // (20, 20) is the far corner of first's rectangle but lies well inside second's 10 to 30, so
    // the check holds whether or not edges count.
    EXPECT_TRUE(markers->PointOverMarker({20, 20}));
    EXPECT_EQ(second->ColorString(), "#8000FF00");
    // ColorString keeps the alpha as eight digits, while HTMLString drops it: 0xFFFF0000 becomes
    // "#FF0000".
    EXPECT_EQ(first->HTMLString(), "#FF0000");
}

TEST(ColorMarkers, NewMarkerIsOpaqueWhite) {
    auto markers = MakeOwned<TvxColorMarkers>();
    TvxColorMarker* marker = markers->Add();
    EXPECT_EQ(marker->ColorString(), "#FFFFFFFF");
    EXPECT_EQ(marker->ColorRec(), 0xFFFFFFFFu);
    EXPECT_EQ(marker->Tag(), 0);
}

} // namespace
} // namespace zf
