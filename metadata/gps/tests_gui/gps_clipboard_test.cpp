// Positions over the real clipboard: copies pasted back small and full (with the additional element), the
// text that goes beside them, plain texts of two or three coordinates, and junk under the private format.

#include <gtest/gtest.h>

#include "framework/element_tree.h"
#include "metadata/gps/gps_read_write.h"
#include "platform/lcl/clipboard.h"
#include "platform/lcl/tests_gui/lcl_gui_fixture.h"

namespace zf::testing_lcl {
namespace {

// Each test works on the system clipboard and replaces what it holds, so a test must put its own
// content there before it pastes.
class GpsClipboard : public LclGui {
protected:
    // The start values are marks: none of them equals an expected pasted value, so a field that
    // still holds 1, 2, 7 or "keep" shows that the paste did not write it.
    struct TPasted {
        double Lat = 1, Lon = 2, Alt = 7;
        std::string Location = "keep", City = "keep", State = "keep", Code = "keep", Country = "keep";
        bool Result = false;
    };
    // Passes the marked fields by reference and returns them with the result, so a failed paste
    // can be checked for what it changed as well.
    TPasted Paste(TcvElement* additional) {
        TPasted p;
        p.Result = FGps->PasteFromClipboardFull(p.Lat, p.Lon, p.Alt, p.Location, p.City, p.State, p.Code, p.Country,
                                                additional);
        return p;
    }
    Owned<TGPSReadWrite> FGps = MakeOwned<TGPSReadWrite>();
};

TEST_F(GpsClipboard, CopiesComeBackSmallAndFull) {
    auto additional = MakeOwned<TcvElement>();
    additional->SetName("untouched");
    FGps->CopyToClipboard(52.5, -13.25, 0);
    EXPECT_EQ(Clipboard()->AsText(), "52.500000, -13.250000");
    EXPECT_TRUE(FGps->CanPaste());
    TPasted small = Paste(additional.get());
    EXPECT_TRUE(small.Result);
    EXPECT_EQ(small.Lat, 52.5);
    EXPECT_EQ(small.Lon, -13.25);
    // The small copy carries its altitude, so the mark 7 gives way to 0, while the address fields
    // and the additional element stay as they were.
    EXPECT_EQ(small.Alt, 0);
    EXPECT_EQ(small.City, "keep");
    EXPECT_EQ(additional->Name(), "untouched");

    auto extra = MakeOwned<TcvElement>();
    extra->SetName("photo");
    extra->SetProp("FileName", Variant(std::string("IMG_1.JPG")));
    extra->SetAttr("id", Variant(7));
    FGps->CopyToClipboardFull(-33.9, 151.2, 58.25, "Pier 1", "Sydney", "NSW", "AU", "Australia", extra.get());
    EXPECT_EQ(Clipboard()->AsText(), "-33.900000, 151.200000, 58.25");
    TPasted full = Paste(additional.get());
    EXPECT_TRUE(full.Result);
    EXPECT_EQ(full.Lat, -33.9);
    EXPECT_EQ(full.Alt, 58.25);
    EXPECT_EQ(full.Location, "Pier 1");
    EXPECT_EQ(full.City, "Sydney");
    EXPECT_EQ(full.State, "NSW");
    EXPECT_EQ(full.Code, "AU");
    EXPECT_EQ(full.Country, "Australia");
    EXPECT_EQ(additional->Name(), "photo");
    EXPECT_EQ(VarToStr(additional->GetProp("FileName")), "IMG_1.JPG");
    EXPECT_EQ(additional->GetAttr("id").AsDouble(), 7);

    // The short paste reads the full copy as well and takes only the three numbers from it.
    double lat = 0, lon = 0, alt = 0;
    EXPECT_TRUE(FGps->PasteFromClipboard(lat, lon, alt));
    EXPECT_EQ(lon, 151.2);
}

TEST_F(GpsClipboard, PlainTextsOfTwoOrThreeCoordinates) {
    struct Case {
        const char* text;
        bool result;
        double lat, lon, alt;
    };
    // Two coordinates leave the altitude mark 7 in place. A wrong count of parts changes nothing,
    // while a part that cannot be read turns into 90 by itself: in the last case the latitude 52.5
    // is kept and only the longitude becomes 90.
    const Case cases[] = {
        {"52.5, 13.25", true, 52.5, 13.25, 7},
        {"52.5,13.25,120", true, 52.5, 13.25, 120},
        {"+52.5,+13.25", true, 52.5, 13.25, 7},
        {"52\u00B0 30',13\u00B0 15'", true, 52.5, 13.25, 7},
        {"52\u00B0 30.5',-13\u00B0 15'", true, 52 + 30.5 / 60, -12.75, 7},
        {"-33\u00B0 30'\t151.25", true, -32.5, 151.25, 7},
        {"52.5", false, 1, 2, 7},
        {"1,2,3,4", false, 1, 2, 7},
        {"abc,13.25", false, 90, 90, 7},
        {"52.5x,13", false, 90, 90, 7},
        {"52.5,13\u00B0 x'", false, 52.5, 90, 7},
    };
    auto additional = MakeOwned<TcvElement>();
    for (const Case& c : cases) {
        Clipboard()->SetAsText(c.text);
        // CanPaste must give the same answer as the paste that follows, for refused texts too.
        EXPECT_EQ(FGps->CanPaste(), c.result) << c.text;
        TPasted p = Paste(additional.get());
        EXPECT_EQ(p.Result, c.result) << c.text;
        EXPECT_DOUBLE_EQ(p.Lat, c.lat) << c.text;
        EXPECT_DOUBLE_EQ(p.Lon, c.lon) << c.text;
        EXPECT_DOUBLE_EQ(p.Alt, c.alt) << c.text;
        EXPECT_EQ(p.City, "keep") << c.text;
    }
}

TEST_F(GpsClipboard, JunkUnderThePrivateFormatIsRefused) {
    // The last entry needs its explicit length to keep the closing zero bytes: 4 for the
    // signature, 1 for the name length, 5 for "TEdit" and 3 zeros make 13.
    const std::string junks[] = {std::string(1024 * 1024, 'x'), "TPF0\x12TXOMObjectStreamer\0junk",
                                 std::string("TPF0\x05TEdit\0\0\0", 13)};
    auto additional = MakeOwned<TcvElement>();
    for (const std::string& junk : junks) {
        Clipboard()->SetFormat("GPS/GeoClip", junk);
        TPasted p = Paste(additional.get());
        EXPECT_FALSE(p.Result) << junk.size();
        // Refused junk leaves the marks, unlike a plain text with an unreadable part, which writes
        // 90.
        EXPECT_EQ(p.Lat, 1);
        EXPECT_EQ(p.Location, "keep");
    }
}

} // namespace
} // namespace zf::testing_lcl
