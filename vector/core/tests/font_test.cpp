/*
 * Checks the font value object: its defaults, its text streaming, its change reports and its
 * conversion to and from the component library's height and style bits. Streaming goes through the
 * helpers of the value stream fixture, which write the font as the Value property of a host object
 * and read it back. TChangeCount is hooked to the font's change event, so a test can tell a real
 * change from a repeated assignment. The tests create their own fonts and share no state.
 */
#include <gtest/gtest.h>

#include "rtl/exceptions.h"
#include "value_stream_fixture.h"
#include "vector/core/bounds.h"
#include "vector/core/font.h"

namespace zf {

TEST(VxFont, NewFontStreamsNothing) {
    auto font = MakeOwned<TvxFont>();
    EXPECT_EQ(font->Family(), "Tahoma");
    EXPECT_EQ(font->Size(), 11);
    EXPECT_EQ(font->Style(), vxFontRegular);
    EXPECT_TRUE(font->ClearType());
    // Values equal to their defaults are left out, so just the empty host object remains.
    EXPECT_EQ(ValueText(font.get()), "object Host: TvxValueHost\r\nend\r\n");
}

TEST(VxFont, StreamsChangedValuesAndReadsThemBack) {
    auto font = MakeOwned<TvxFont>();
    font->SetFamily("DejaVu Sans");
    font->SetSize(12.5f);
    font->SetStyle(vxFontBoldItalic);
    font->SetClearType(false);
    // The whole text is compared, which also pins the order of the properties, the exponent layout
    // of the size and the CRLF line ends.
    EXPECT_EQ(ValueText(font.get()), "object Host: TvxValueHost\r\n"
                                     "  Value.ClearType = False\r\n"
                                     "  Value.Family = 'DejaVu Sans'\r\n"
                                     "  Value.Size =  1.2500000000000000E+0001\r\n"
                                     "  Value.Style = vxFontBoldItalic\r\n"
                                     "end\r\n");

    auto copy = MakeOwned<TvxFont>();
    CopyThroughText(font.get(), copy.get());
    EXPECT_EQ(copy->Family(), "DejaVu Sans");
    // 12.5 has an exact float representation, so an exact comparison after the round trip is
    // valid.
    EXPECT_EQ(copy->Size(), 12.5f);
    EXPECT_EQ(copy->Style(), vxFontBoldItalic);
    EXPECT_FALSE(copy->ClearType());

    // Only what differs from the defaults is written.
    auto sized = MakeOwned<TvxFont>();
    // One changed value must not drag the untouched ones into the text.
    sized->SetSize(9);
    EXPECT_EQ(ValueText(sized.get()), "object Host: TvxValueHost\r\n"
                                      "  Value.Size =  9.0000000000000000E+0000\r\n"
                                      "end\r\n");
}

TEST(VxFont, ReportsOnlyRealChanges) {
    auto font = MakeOwned<TvxFont>();
    TChangeCount changes;
    font->SetOnChanged(changes.Handler());
    // These four calls set the values a new font already has, so the handler must stay silent.
    font->SetFamily("Tahoma");
    font->SetSize(11);
    font->SetStyle(vxFontRegular);
    font->SetClearType(true);
    EXPECT_EQ(changes.Count, 0);
    font->SetFamily("Arial");
    // The repeated name is no change. The total is four: one each for family, size, style and
    // ClearType.
    font->SetFamily("Arial");
    font->SetSize(14);
    font->SetStyle(vxFontUnderline);
    font->SetClearType(false);
    EXPECT_EQ(changes.Count, 4);
}

TEST(VxFont, AssignCopiesAllAndReportsOnce) {
    auto source = MakeOwned<TvxFont>();
    source->SetFamily("Liberation Serif");
    source->SetSize(20);
    source->SetStyle(vxFontStrikeout);
    source->SetClearType(false);
    auto font = MakeOwned<TvxFont>();
    TChangeCount changes;
    font->SetOnChanged(changes.Handler());
    font->Assign(source.get());
    // Four values differ, but a listener must see a single report for the whole assignment.
    EXPECT_EQ(changes.Count, 1);
    EXPECT_EQ(font->Family(), "Liberation Serif");
    EXPECT_EQ(font->Size(), 20);
    EXPECT_EQ(font->Style(), vxFontStrikeout);
    EXPECT_FALSE(font->ClearType());

    // Bounds are not a font, so the assignment is refused with an exception instead of being
    // ignored.
    auto bounds = MakeOwned<TvxBounds>();
    EXPECT_THROW(font->Assign(bounds.get()), EConvertError);
}

TEST(VxFont, ComponentLibraryFontConversion) {
    struct Case {
        int Height;
        uint8_t Style;
        float Size;
        TvxFontStyle Expected;
    } cases[] = {
        {-13, 0, 13, vxFontRegular},
        {13, vxLclFontBold, 13, vxFontBold},
        {-8, vxLclFontItalic, 8, vxFontItalic},
        {-9, vxLclFontBold | vxLclFontItalic, 9, vxFontBoldItalic},
        {-10, vxLclFontUnderline, 10, vxFontUnderline},
        {-11, vxLclFontStrikeOut, 11, vxFontStrikeout},
        // No style of its own: the font keeps what it had.
        {-12, vxLclFontBold | vxLclFontUnderline, 12, vxFontStrikeout},
        {-12, vxLclFontItalic | vxLclFontStrikeOut, 12, vxFontStrikeout},
    };
    for (const Case& c : cases) {
        auto font = MakeOwned<TvxFont>();
        // The style starts as strikeout so that the last two rows can tell "kept" apart from
        // "reset to regular".
        font->SetStyle(vxFontStrikeout);
        font->SetClearType(false);
        TChangeCount changes;
        font->SetOnChanged(changes.Handler());
        font->AssignLclFont("Arial", c.Height, c.Style);
        EXPECT_EQ(font->Family(), "Arial");
        // The sign of the height is dropped: both -13 and 13 give size 13.
        EXPECT_EQ(font->Size(), c.Size) << c.Height;
        EXPECT_EQ(font->Style(), c.Expected) << int(c.Style);
        EXPECT_FALSE(font->ClearType()); // not part of the other font
        // Family, size and possibly style change together, yet they are reported once.
        EXPECT_EQ(changes.Count, 1);
    }

    // Heights are rounded to the nearest pixel, halves to even.
    struct HeightCase {
        float Size;
        int Height;
    } heights[] = {{10.5f, -10}, {11.5f, -12}, {11, -11}, {10.4f, -10}, {10.6f, -11}};
    // The library height is the rounded size negated: 10.5 rounds to 10 and gives -10, while 11.5
    // rounds to 12 and gives -12.
    for (const HeightCase& h : heights) {
        auto font = MakeOwned<TvxFont>();
        font->SetSize(h.Size);
        EXPECT_EQ(font->LclFontHeight(), h.Height) << h.Size;
    }
    // Relies on the style values being consecutive. Each one has to survive the trip to library
    // bits and back, so both conversions must change together.
    for (int s = vxFontRegular; s <= vxFontStrikeout; ++s) {
        TvxFontStyle back = vxFontRegular;
        ASSERT_TRUE(vxFontStyleFromLcl(vxFontStyleToLcl(TvxFontStyle(s)), back));
        EXPECT_EQ(back, s);
    }
}

} // namespace zf
