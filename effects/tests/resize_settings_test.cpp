// The resize settings: their captions, unit conversions and display values, the output size of a picture,
// and the filling from a picture's graphic and EXIF (files written by ImageMagick and exiftool).
#include "effects/resize_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "imaging/bitmap_graphic.h"
#include "metadata/tif_unit.h"
#include "model/image_item.h"
#include "model/tests/model_fixture.h"
#include "testkit/run_tool.h"

namespace zf {
namespace {

class ResizeSettingsTest : public TMetadataModelTest {
protected:
    Owned<TResizeSettings> Settings = MakeOwned<TResizeSettings>(nullptr);
    Owned<TImageItem> Item = MakeOwned<TImageItem>();

    // A picture known only by its stored size.
    TImageItem* SizedOnly(const char* size) {
        Item->SetImageSize(size);
        return Item.get();
    }
    // Creates a plain gray picture of the given size, for example 400x300. ImageMagick picks the
    // file format from the extension in the name.
    std::string Picture(const std::string& name, const std::string& size) {
        const std::string file = FDir.File(name);
        testkit::MustRunTool("convert -size " + size + " xc:gray '" + file + "'");
        return file;
    }
};

TEST_F(ResizeSettingsTest, CaptionsSayWhatTheSettingDoes) {
    EXPECT_EQ(Settings->Caption(), "640 at the longest side");
    // The settings pile up from here on, so each caption also shows what takes precedence:
    // stretching hides the megapixel unit, keeping the ratio turns the stretch into a frame, and a
    // disabled setting overrides them all.
    Settings->SetPixelUnit(puMegaPixel);
    EXPECT_EQ(Settings->Caption(), "2.00 mega pixels");
    Settings->SetProportional(false);
    EXPECT_EQ(Settings->Caption(), "stretched to 640x480");
    Settings->SetMaintainRatio(true);
    EXPECT_EQ(Settings->Caption(), "keep within a frame of 640x480");
    Settings->SetEnabled(false);
    EXPECT_EQ(Settings->Caption(), "no sizing");
}

TEST_F(ResizeSettingsTest, UnitsConvertThroughTheResolution) {
    // The figures rest on the initial resolution of 300 per inch: 2 inches are 600 pixels, or 5.08
    // cm. A percentage given as the source counts as a number of pixels, so 600 becomes 600 / 300
    // = 2 inches.
    const struct {
        TSizeUnit From, To;
        double Value, Result;
    } cases[] = {
        {suInch, suCm, 2, 5.08},      {suInch, suPixel, 2, 600},       {suCm, suInch, 5.08, 2},
        {suCm, suPixel, 2.54, 300},   {suPixel, suInch, 150, 0.5},     {suPixel, suCm, 300, 2.54},
        {suPixel, suPixel, 7, 7},     {suPercentage, suPixel, 50, 50}, {suPercentage, suInch, 600, 2},
        {suInch, suPercentage, 1, 62.5}, // 300 pixels of the 480 measured
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Settings->Convert(c.From, c.To, c.Value), c.Result, 1e-9) << c.From << "->" << c.To;
    // Percentages are of the measured width for the width, of the measured height otherwise.
    EXPECT_NEAR(Settings->Convert(suPixel, suPercentage, 640), 100, 1e-9);
    // Convert is not told which side is meant, so the value itself decides: 640 is the width and
    // gives 100, while 240 is measured against the height, 240 / 480 = 50 percent.
    EXPECT_NEAR(Settings->Convert(suPixel, suPercentage, 240), 50, 1e-9);

    Settings->SetWidthDisplayUnit(suInch);
    // 640 / 300 is 2.1333, and the display value is rounded to three decimals. The height below is
    // 480 / 300 * 2.54 = 4.064.
    EXPECT_DOUBLE_EQ(Settings->WidthDisplayValue(), 2.133);
    Settings->SetHeightDisplayUnit(suCm);
    EXPECT_DOUBLE_EQ(Settings->HeightDisplayValue(), 4.064);
    EXPECT_DOUBLE_EQ(Settings->ResolutionDisplayValue(), 300);
    Settings->SetResolutionDisplayUnit(suCm);
    // The resolution is per unit of length, so going to centimetres divides by 2.54. Unlike the
    // width, it is not rounded to three decimals.
    EXPECT_NEAR(Settings->ResolutionDisplayValue(), 300 / 2.54, 1e-9);
}

TEST_F(ResizeSettingsTest, OutputSizesFollowTheMethodAndThePicturesShape) {
    // The frame is the initial 640x480. With rsWidth a 3000x4000 picture gets 640 * 4 / 3 = 853
    // rows, and MaintainRatio pulls that back into the frame as 360x480. With rsHeight a 1000x200
    // picture would be 2400 wide, so the frame limits it to 640x128. An empty size text is treated
    // as a square.
    const struct {
        const char* Picture;
        bool Proportional, MaintainRatio;
        TResizeSide Side;
        int Width, Height;
    } cases[] = {
        {"4000x3000", true, false, rsAuto, 640, 480}, {"3000x4000", true, false, rsAuto, 360, 480},
        {"4000x3000", true, false, rsWidth, 640, 480}, {"3000x4000", true, false, rsWidth, 640, 853},
        {"3000x4000", true, true, rsWidth, 360, 480},  {"4000x3000", true, false, rsHeight, 640, 480},
        {"1000x200", true, true, rsHeight, 640, 128},  {"3000x4000", false, true, rsAuto, 360, 480},
        {"3000x4000", false, false, rsAuto, 640, 480}, {"", true, false, rsAuto, 480, 480},
    };
    for (const auto& c : cases) {
        Settings->SetProportional(c.Proportional);
        Settings->SetMaintainRatio(c.MaintainRatio);
        Settings->SetProportionalSetting(c.Side);
        int width = 0, height = 0;
        // The return value is the larger of the two sides, and MaxSizeFor must agree with it.
        const int larger = Settings->SizesFor(SizedOnly(c.Picture), width, height);
        EXPECT_EQ(width, c.Width) << c.Picture << " side " << c.Side;
        EXPECT_EQ(height, c.Height) << c.Picture << " side " << c.Side;
        EXPECT_EQ(larger, std::max(c.Width, c.Height));
        EXPECT_EQ(Settings->MaxSizeFor(Item.get()), larger);
    }
}

TEST_F(ResizeSettingsTest, OwnSizeAndMegapixelsLoadThePictureAndLetItGo) {
    Item->SetFileName(Picture("wide.png", "400x300"));
    int width = 0, height = 0;
    Settings->SetKeepOriginalSize(true);
    EXPECT_EQ(Settings->SizesFor(Item.get(), width, height), 400);
    EXPECT_EQ(height, 300);
    // SizesFor had to decode the file to learn its size; the graphic must be empty again so that
    // measuring many pictures does not pile up pixels.
    EXPECT_TRUE(Item->Graphic()->GetEmpty());

    // 0.12 megapixels at 0.02 each: F = 6, the long side 400 / sqrt 6.
    Settings->SetKeepOriginalSize(false);
    Settings->SetPixelUnit(puMegaPixel);
    Settings->SetMega(0.02f);
    Settings->SizesFor(Item.get(), width, height);
    EXPECT_EQ(width, 163);
    // 300 / sqrt 6 is 122.47, which becomes 122. The result has 163 * 122 = 19886 pixels, just
    // within the 20000 asked for.
    EXPECT_EQ(height, 122);
    EXPECT_TRUE(Item->Graphic()->GetEmpty());

    // A picture that cannot be read is 1 by 1.
    Item->SetFileName(FDir.File("missing.png"));
    EXPECT_EQ(Settings->SizesFor(Item.get(), width, height), 1);
    EXPECT_EQ(width, 1);
    // The megapixel way and the original-size way must both fall back to 1 by 1, overwriting the
    // sizes left in the variables.
    Settings->SetKeepOriginalSize(true);
    EXPECT_EQ(Settings->SizesFor(Item.get(), width, height), 1);
    EXPECT_EQ(height, 1);
}

TEST_F(ResizeSettingsTest, APictureWithoutResolutionTakesTheOneItsExifStates) {
    const std::string file = Picture("shot.jpg", "40x30");
    testkit::MustRunTool("exiftool -q -overwrite_original -XResolution=150 -YResolution=150 -ResolutionUnit=cm '" +
                         file + "'");
    // Checks the premise first: if exiftool had stored another value or unit, the conversion below
    // would prove nothing.
    EXPECT_EQ(testkit::MustRunTool("exiftool -s3 -XResolution -ResolutionUnit '" + file + "'"), "150\ncm\n");
    Item->SetFileName(file);
    Settings->InitializeFromImage(Item.get());
    // 150 pixels per centimetre are 381 per inch, and show as 150 in centimetres.
    EXPECT_NEAR(Settings->Resolution(), 381, 1e-9);
    EXPECT_EQ(Settings->ResolutionDisplayUnit(), suCm);
    EXPECT_NEAR(Settings->ResolutionDisplayValue(), 150, 1e-9);
    // The size text is known although the picture was never decoded.
    EXPECT_EQ(Item->ImageSize(), "40x30");
    // Nothing decoded: the sizes stay.
    EXPECT_EQ(Settings->Width(), 640);
    EXPECT_EQ(Settings->MeasuredWidth(), 640);

    // Without the resolution tags nothing changes but the unit default; a decoded picture gives its size.
    const std::string plain = Picture("plain.png", "50x80");
    Item->SetFileName(plain);
    std::string error;
    Item->_Load(false, false, false, -1, false, error);
    // 96 dots per inch does not count as a resolution of the graphic's own: the 381 from the
    // earlier picture stays.
    Item->Graphic()->SetXDotsPerInch(96);
    Settings->InitializeFromImage(Item.get());
    EXPECT_NEAR(Settings->Resolution(), 381, 1e-9);
    EXPECT_EQ(Settings->MeasuredWidth(), 50);
    EXPECT_EQ(Settings->MeasuredHeight(), 80);
    // With proportional sizing the longest side, 80, goes into both fields. Once that is switched
    // off, width and height take the picture's own 50 and 80.
    EXPECT_EQ(Settings->Width(), 80);
    EXPECT_EQ(Settings->Height(), 80);
    Settings->SetProportional(false);
    Settings->InitializeFromImage(Item.get());
    EXPECT_EQ(Settings->Width(), 50);
    EXPECT_EQ(Settings->Height(), 80);

    // Without a picture the settings stay as they are.
    Settings->InitializeFromImage(nullptr);
    EXPECT_EQ(Settings->Width(), 50);
}

TEST_F(ResizeSettingsTest, AGraphicWithItsOwnResolutionOutranksTheExif) {
    const std::string file = Picture("print.jpg", "60x40");
    testkit::MustRunTool("exiftool -q -overwrite_original -XResolution=150 -ResolutionUnit=cm '" + file + "'");
    Item->SetFileName(file);
    std::string error;
    Item->_Load(false, false, false, -1, false, error);
    ASSERT_FALSE(Item->Graphic()->GetEmpty()) << error;
    Item->Graphic()->SetXDotsPerInch(300);
    // Both values differ from the expected ones, so the checks show that the graphic sets the
    // resolution and also turns the display unit back to inches. The EXIF alone would have given
    // 381 and centimetres.
    Settings->SetResolution(72);
    Settings->SetResolutionDisplayUnit(suCm);
    Settings->InitializeFromImage(Item.get());
    EXPECT_DOUBLE_EQ(Settings->Resolution(), 300);
    EXPECT_EQ(Settings->ResolutionDisplayUnit(), suInch);
    EXPECT_EQ(Settings->Width(), 60);
}

} // namespace
} // namespace zf
