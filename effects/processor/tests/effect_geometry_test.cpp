// Geometry: turns, flips and canvas sizes against ImageMagick, ratio rectangles, resizes, the crop after a
// free turn, and lossless JPEG turns against jpegtran.
#include <gtest/gtest.h>

#include "effects/processor/tests/processor_fixture.h"
#include "effects/resize_settings.h"
#include "platform/gdiplus/picture_size_limit.h"
#include "testkit/temp_dir.h"
#include "testkit/write_contract.h"

namespace zf {
namespace {

// One processor serves a whole test, so its undo list grows from step to step and the expected
// levels depend on the order of the calls.
class GeometryTest : public TProcessorTest {
protected:
    Owned<TEffectProcessor> Processor = MakeOwned<TEffectProcessor>(nullptr, true);
};

TEST_F(GeometryTest, TurnsAndFlipsMatchImageMagick) {
    struct Case {
        const char* name;
        std::function<void(TEffectProcessor*, TImageItem*)> run;
        const char* operations;
    };
    // Angles count clockwise as in ImageMagick, so -90 equals its 270 and -270 its 90. The first
    // flag of EffectFlip matches -flip, which swaps top and bottom, and the second matches -flop,
    // which swaps left and right.
    const Case cases[] = {
        {"90", [](auto* p, auto* i) { p->EffectRotate(i, false, 90, 0, false); }, "-rotate 90"},
        {"-90", [](auto* p, auto* i) { p->EffectRotate(i, false, -90, 0, false); }, "-rotate 270"},
        {"180", [](auto* p, auto* i) { p->EffectRotate(i, false, 180, 0, false); }, "-rotate 180"},
        {"-270", [](auto* p, auto* i) { p->EffectRotate(i, false, -270, 0, false); }, "-rotate 90"},
        {"flip h", [](auto* p, auto* i) { p->EffectFlip(i, true, false); }, "-flip"},
        {"flip v", [](auto* p, auto* i) { p->EffectFlip(i, false, true); }, "-flop"},
        {"flip both", [](auto* p, auto* i) { p->EffectFlip(i, true, true); }, "-flip -flop"},
        {"negative", [](auto* p, auto* i) { p->EffectNegative(i); }, "-negate"},
    };
    for (const Case& c : cases) {
        // Each case starts from a new picture, so a wrong turn in one cannot be hidden or doubled
        // by the next.
        auto item = Picture("t.png", Corners());
        c.run(Processor.get(), item.get());
        EXPECT_EQ(Difference(Rgb(item.get()), Expected(item->FileName(), c.operations)), "") << c.name;
    }
    // The level is the index of the newest step, counted from 0: eight cases on one processor end
    // at 7, and an empty list is at -1.
    EXPECT_EQ(Processor->UndoLevel(), int(std::size(cases)) - 1); // one step each

    // Nothing to turn: no step, but the event.
    int events = 0;
    Processor->SetOnAfterEffect([&](TObject*) { ++events; });
    auto item = Picture("t.png", Corners());
    const int level = Processor->UndoLevel();
    // A full turn is treated like no turn at all. Whoever waits for the event still gets it,
    // though there is nothing to undo.
    Processor->EffectRotate(item.get(), false, 360, 0, false);
    Processor->EffectRotate(item.get(), false, 0, 0, false);
    EXPECT_EQ(Processor->UndoLevel(), level);
    EXPECT_EQ(events, 2);
}

TEST_F(GeometryTest, RatioRectangles) {
    struct Case {
        int w, h;
        bool orient;
        double p, q;
        TRect expected;
    };
    // The rectangle is centred and as large as the ratio allows. For 4000 x 3000 at 3:2 the height
    // is about 2667, which leaves 333 to share, and the same margin is taken from top and bottom:
    // 166 and 3000 - 166 = 2834. With the orient flag the ratio follows the picture, so an upright
    // 3000 x 4000 is cut at 2:3 and loses width; without it, 3:2 is taken as given and the height
    // shrinks to 2000.
    const Case cases[] = {
        {4000, 3000, false, 3, 2, {0, 166, 4000, 2834}}, // 166.5 goes to the even 166
        {4000, 3000, false, 2, 3, {1000, 0, 3000, 3000}},
        {3000, 4000, false, 3, 2, {0, 1000, 3000, 3000}},
        {3000, 4000, true, 3, 2, {166, 0, 2834, 4000}},
        {4000, 3000, false, 1, 1, {500, 0, 3500, 3000}},
        {300, 500, true, 1, 1, {0, 100, 300, 400}},
        {4000, 3000, false, 4, 3, {0, 0, 4000, 3000}},
    };
    // Only the size of the bitmap matters for the calculation, so one is resized for all cases and
    // never drawn on.
    auto graphic = MakeOwned<TvxBitmap32Gr>();
    for (const Case& c : cases) {
        graphic->SetSize(c.w, c.h);
        const TRect r = TEffectProcessor::RatioRect(graphic.get(), c.orient, c.p, c.q);
        EXPECT_EQ(r, c.expected) << c.w << "x" << c.h << " " << c.p << ":" << c.q << " -> " << r.Left << ","
                                 << r.Top << "," << r.Right << "," << r.Bottom;
    }
}

TEST_F(GeometryTest, CanvasSizesPlaceThePicture) {
    auto item = Picture("c.png", "-size 400x300 xc:'#336699'");
    // Anchor 8 puts the picture in the top left corner. The rectangle returned tells where the
    // picture lies on the new canvas.
    TRect r = Processor->EffectCanvasSize(item.get(), 1000, 800, 0xFFFFFF, 8, false, false, false);
    EXPECT_EQ(r, (TRect{0, 0, 400, 300}));
    EXPECT_EQ(Difference(Rgb(item.get()),
                         Expected(item->FileName(), "-background white -gravity NorthWest -extent 1000x800")),
              "");
    // Without the undo the second canvas would start from the 1000 x 800 result and not from the
    // 400 x 300 picture.
    Processor->EffectUndo(item.get());
    r = Processor->EffectCanvasSize(item.get(), 1000, 800, 0x0000FF, 0, false, false, false);
    // Anchor 0 centres the picture: (1000 - 400) / 2 is 300 and (800 - 300) / 2 is 250.
    EXPECT_EQ(r, (TRect{300, 250, 700, 550}));
    // The platform colour is BGR: 0x0000FF is red.
    EXPECT_EQ(Difference(Rgb(item.get()),
                         Expected(item->FileName(), "-background red -gravity center -extent 1000x800")),
              "");

    // Smaller than the picture: resized to fit first.
    auto big = Picture("b.png", "-size 400x300 xc:gray");
    r = Processor->EffectCanvasSize(big.get(), 200, 200, 0, 0, false, false, false);
    // Scaled to the width of 200 the picture is 150 high, which leaves 25 above and 25 below.
    EXPECT_EQ(r, (TRect{0, 25, 200, 175}));
    EXPECT_EQ(big->Graphic()->Width(), 200);

    auto wide = MakeOwned<TImageItem>();
    wide->Graphic()->NewImage(4000, 3000);
    r = Processor->EffectCanvasSize(wide.get(), 1000, 800, 0, 0, true, false, false);
    // With the proportional flag the picture may be larger than the canvas. Here it is 1250 x 938,
    // so it overhangs by 125 on the left and right and by 69 at the top and bottom. The negative
    // corner is therefore intended, and the result still has exactly the canvas size.
    EXPECT_EQ(r, (TRect{-125, -69, 1125, 869}));
    EXPECT_EQ(wide->Graphic()->Width(), 1000);
    EXPECT_EQ(wide->Graphic()->Height(), 800);
}

// A canvas a million times the picture (a stored factor) is refused with the reason; the picture stays.
TEST_F(GeometryTest, CanvasBeyondThePictureLimitLeavesThePicture) {
    auto item = Picture("c.png", "-size 40x30 xc:'#336699'");
    const std::string before = Rgb(item.get());
    // The first factor asks for a width of 40 million. With 1e12 the width would be 4e13, which no
    // int can hold, so the limit has to apply to the size before it is narrowed.
    EXPECT_THROW(Processor->EffectCanvasSizeRelative(item.get(), 0, 1e6, 1e6, 0, false, false, false),
                 EPictureTooLarge);
    EXPECT_THROW(Processor->EffectCanvasSizeRelative(item.get(), 0, 1e12, 1, 0, false, false, false),
                 EPictureTooLarge);
    // This width still fits an int, but times 3 it makes 6e9 pixels, more than 32 bits can count.
    EXPECT_THROW(Processor->EffectCanvasSize(item.get(), 2000000000, 3, 0, 0, false, false, false), EPictureTooLarge);
    // These checks follow all three refusals, so none of them may leave a half-changed picture
    // behind.
    EXPECT_EQ(item->Graphic()->Width(), 40);
    EXPECT_EQ(item->Graphic()->Height(), 30);
    EXPECT_EQ(Rgb(item.get()), before);
}

TEST_F(GeometryTest, ResizeResolvesAndStoresItsSizes) {
    auto item = MakeOwned<TImageItem>();
    item->Graphic()->NewImage(640, 480);
    auto settings = MakeOwned<TResizeSettings>(nullptr);
    // Sizes of -1 are worked out from the picture and written back into the settings, which is why
    // they are read again after the call. Both become 480 for this picture, and keeping the ratio
    // then turns 640 x 480 into 480 x 360.
    settings->SetWidth(-1);
    settings->SetHeight(-1);
    settings->SetMaintainRatio(true);
    settings->SetEnlargeSmallImages(false);
    int events = 0;
    Processor->SetOnAfterEffect([&](TObject*) { ++events; });
    Processor->EffectResize(item.get(), settings.get());
    EXPECT_EQ(settings->Width(), 480);
    EXPECT_EQ(settings->Height(), 480);
    EXPECT_EQ(item->Graphic()->Width(), 480);
    EXPECT_EQ(item->Graphic()->Height(), 360);
    EXPECT_EQ(events, 1);

    // Already small enough: the step is recorded, the picture and the events stay.
    settings->SetWidth(1000);
    // 480 x 360 already fits into 1000 x 1000 and enlarging is off. The level still goes from 0 to
    // 1, because the step counts even when no pixel changes.
    settings->SetHeight(1000);
    Processor->EffectResize(item.get(), settings.get());
    EXPECT_EQ(Processor->UndoLevel(), 1);
    EXPECT_EQ(item->Graphic()->Width(), 480);
    EXPECT_EQ(events, 1);

    // Settings that are switched off leave no trace at all, unlike the step before: the level
    // stays at 1.
    settings->SetEnabled(false);
    Processor->EffectResize(item.get(), settings.get());
    EXPECT_EQ(Processor->UndoLevel(), 1);
}

TEST_F(GeometryTest, FreeTurnWithCropKeepsTheLargestUprightRectangle) {
    auto item = MakeOwned<TImageItem>();
    item->Graphic()->NewImage(1000, 750);
    // The background is white and the blank picture's colour is zero, so any uncovered corner
    // would stand out in the last check.
    Processor->EffectRotate(item.get(), false, 10, 0xFFFFFF, true);
    // Two steps: the turn, then the crop; a quarter of 3063.25 x 2506.15 on 4000 x 3000.
    EXPECT_EQ(Processor->UndoLevel(), 1);
    // The hint names the newest step, so the crop came second, after the turn.
    EXPECT_EQ(Processor->UndoHint(), EffectCaptions[efCrop]);
    // The expected size is about 766 x 627. The tolerance leaves room for rounding in both the
    // turn and the crop.
    EXPECT_NEAR(item->Graphic()->Width(), 3063.25 / 4, 2.5);
    EXPECT_NEAR(item->Graphic()->Height(), 2506.15 / 4, 2.5);
    // No background colour shows in the corners.
    TvxBitmap32* b = item->Graphic()->Bitmap();
    // The four points lie one pixel in from the corners, the places where background left by the
    // turn would show first.
    for (auto [x, y] : {std::pair{1, 1}, {b->Width() - 2, 1}, {1, b->Height() - 2}, {b->Width() - 2, b->Height() - 2}})
        EXPECT_EQ(b->Pixels(x, y) & 0xFFFFFF, 0u) << x << "," << y;
}

class LosslessTest : public GeometryTest {
protected:
    // Sampling 2x2 makes the JPEG blocks 16 x 16 pixels. 64 x 48 is therefore made of whole blocks
    // and can be turned without loss, while 61 x 45 has partial ones at its edges. The size passed
    // in decides which path a test takes.
    std::string Jpeg(const std::string& name, const char* size) {
        const std::string file = FDir.File(name);
        testkit::MustRunTool(std::string("convert -size ") + size +
                             " plasma:fractal -seed 4 -quality 90 -sampling-factor 2x2 " + Quoted(file));
        return file;
    }
};

TEST_F(LosslessTest, RightAnglesTurnTheFileAsJpegtranDoes) {
    const std::string file = Jpeg("aligned.jpg", "64x48");
    // The reference has to be made first, because the processor turns the file in place. With
    // -perfect jpegtran fails rather than leave edge blocks unturned, and -copy all keeps the
    // metadata, without which the files could not match byte for byte.
    testkit::MustRunTool("jpegtran -copy all -rotate 90 -perfect -outfile " + Quoted(FDir.File("peer.jpg")) + " " +
                         Quoted(file));
    auto item = MakeOwned<TImageItem>();
    // The picture is named but not loaded. Pixels already in memory would send the turn down the
    // pixel path and leave the file alone.
    item->SetFileName(file);
    int saves = 0, events = 0;
    Processor->SetOnAfterSave([&](TObject*) { ++saves; });
    Processor->SetOnAfterEffect([&](TObject*) { ++events; });
    Processor->EffectRotate(item.get(), true, 90, 0, false);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(events, 1);
    // The turn was made in the file itself: it leaves no undo step, so the level stays at -1, and
    // no pixels are loaded for it.
    EXPECT_EQ(Processor->UndoLevel(), -1);
    EXPECT_TRUE(item->Graphic()->IsEmpty());
    EXPECT_EQ(testkit::ReadFileBytes(file), testkit::ReadFileBytes(FDir.File("peer.jpg")));
    // Decoded, the same pixels as jpegtran's turn; three more turns give the file back.
    EXPECT_EQ(testkit::MustRunTool("djpeg -ppm " + Quoted(file) + " | md5sum"),
              testkit::MustRunTool("djpeg -ppm " + Quoted(FDir.File("peer.jpg")) + " | md5sum"));
    for (int i = 0; i < 3; ++i) Processor->EffectRotate(item.get(), true, -270, 0, false);
    EXPECT_EQ(testkit::MustRunTool("djpeg -ppm " + Quoted(file) + " | md5sum"),
              testkit::MustRunTool("djpeg -ppm " + Quoted(FDir.File("aligned.jpg")) + " | md5sum"));
}

TEST_F(LosslessTest, TheExifThumbnailFollowsTheTurn) {
    const std::string file = Jpeg("thumbed.jpg", "64x48");
    testkit::MustRunTool("convert -size 160x120 xc:white " + Quoted(FDir.File("thumb.jpg")));
    // The <= makes exiftool read the tag's value from a file; the quotes keep the shell from
    // taking the < as a redirection.
    testkit::MustRunTool("exiftool -q -overwrite_original '-ThumbnailImage<=" + FDir.File("thumb.jpg") + "' " +
                         Quoted(file));
    auto item = MakeOwned<TImageItem>();
    item->SetFileName(file);
    Processor->EffectRotate(item.get(), true, 90, 0, false);
    EXPECT_EQ(testkit::MustRunTool("identify -format '%wx%h' " + Quoted(file)), "48x64");
    const std::string thumb = FDir.File("turned-thumb.jpg");
    testkit::MustRunTool("exiftool -b -ThumbnailImage " + Quoted(file) + " > " + Quoted(thumb));
    // The thumbnail is turned along with the picture, from 160 x 120 to 120 x 160. Left as it was,
    // it would show the picture the wrong way round.
    EXPECT_EQ(testkit::MustRunTool("identify -format '%wx%h' " + Quoted(thumb)), "120x160");
}

TEST_F(LosslessTest, AnOrientedPictureWithAThumbnailShowsTheTurn) {
    // Stored 64 x 48, shown turned by its orientation (6); the thumbnail is stored as the picture is.
    for (bool thumbed : {true, false}) {
        // Each pass has a file of its own, so the one without a thumbnail cannot inherit anything
        // from the first.
        const std::string file = Jpeg(thumbed ? "thumbed.jpg" : "bare.jpg", "64x48");
        // The # makes exiftool take 6 as the raw number and not as a description to look up.
        std::string tags = "-Orientation#=6";
        if (thumbed) {
            testkit::MustRunTool("convert -size 160x120 xc:white " + Quoted(FDir.File("thumb.jpg")));
            tags += " '-ThumbnailImage<=" + FDir.File("thumb.jpg") + "'";
        }
        testkit::MustRunTool("exiftool -q -overwrite_original " + tags + " " + Quoted(file));
        testkit::MustRunTool("jpegtran -copy all -rotate 90 -perfect -outfile " + Quoted(FDir.File("peer.jpg")) +
                             " " + Quoted(file));
        auto item = MakeOwned<TImageItem>();
        item->SetFileName(file);
        Processor->EffectRotate(item.get(), true, 90, 0, false);
        // The stored pixels turned as jpegtran turns them, and the orientation still applies: shown, the
        // picture is a quarter further round.
        EXPECT_EQ(testkit::MustRunTool("djpeg -ppm " + Quoted(file) + " | md5sum"),
                  testkit::MustRunTool("djpeg -ppm " + Quoted(FDir.File("peer.jpg")) + " | md5sum"));
        // The tag must neither be reset nor adjusted, with or without a thumbnail; otherwise
        // viewers would add a different turn to the stored one. The expected text includes the
        // line break that exiftool prints.
        EXPECT_EQ(testkit::MustRunTool("exiftool -n -s3 -Orientation " + Quoted(file)), "6\n") << thumbed;
        if (thumbed) {
            const std::string thumb = FDir.File("turned-thumb.jpg");
            testkit::MustRunTool("exiftool -b -ThumbnailImage " + Quoted(file) + " > " + Quoted(thumb));
            EXPECT_EQ(testkit::MustRunTool("identify -format '%wx%h' " + Quoted(thumb)), "120x160");
        }
    }
}

TEST_F(LosslessTest, TheLosslessTurnKeepsTheWriteContract) {
    testkit::TWriterUnderTest writer;
    writer.Name = "TEffectProcessor::EffectRotate, lossless";
    writer.TargetName = "picture.jpg";
    // 256 x 128 is made of whole blocks, so the lossless path is the one tested. The read-back
    // asks for 128 x 256, the turned size, and for the artist, which has to survive the turn.
    writer.MakeOld = [](const std::string& path) {
        testkit::MustRunTool("convert -size 256x128 plasma:fractal -seed 4 -quality 90 -sampling-factor 2x2 " +
                             Quoted(path) + " && exiftool -q -overwrite_original -Artist=Ann " + Quoted(path));
    };
    TEffectProcessor* processor = Processor.get();
    writer.Write = [processor](const std::string& target) {
        // Not loading the picture is what makes the call work on the file.
        auto item = MakeOwned<TImageItem>();
        item->SetFileName(target);
        processor->EffectRotate(item.get(), true, 90, 0, false);
        return true; // a turn that fails raises
    };
    writer.ReadBack = [](const std::string& file) { return JpegReadBack(file, "128x256", "Ann"); };
    testkit::ExpectWriteContract(writer);
}

TEST_F(LosslessTest, QuickTurnsTurnTheFile) {
    const std::string aligned = Jpeg("quick.jpg", "64x48");
    // No metadata is copied here, since only the decoded pixels are compared. A turn by -90
    // corresponds to jpegtran's 270.
    testkit::MustRunTool("jpegtran -rotate 270 -perfect -outfile " + Quoted(FDir.File("peer.jpg")) + " " +
                         Quoted(aligned));
    auto item = MakeOwned<TImageItem>();
    item->SetFileName(aligned);
    EXPECT_TRUE(Processor->EffectQuickRotate(item.get(), true, -90));
    EXPECT_EQ(testkit::MustRunTool("djpeg -ppm " + Quoted(aligned) + " | md5sum"),
              testkit::MustRunTool("djpeg -ppm " + Quoted(FDir.File("peer.jpg")) + " | md5sum"));
    // A picture whose edge blocks a lossless turn would drop is turned through its pixels and saved.
    const std::string ragged = Jpeg("ragged.jpg", "61x45");
    auto other = MakeOwned<TImageItem>();
    other->SetFileName(ragged);
    // False does not mean failure here: the file on disk is turned all the same, as the next check
    // shows. True is returned for the lossless turn above.
    EXPECT_FALSE(Processor->EffectQuickRotate(other.get(), true, 90));
    EXPECT_EQ(testkit::MustRunTool("identify -format '%wx%h' " + Quoted(ragged)), "45x61");
    // The pixels were needed only for the turn, so the item does not keep them.
    EXPECT_TRUE(other->Graphic()->IsEmpty());
}

TEST_F(LosslessTest, PartialBlocksAndLoadedPixelsTakeThePixelPath) {
    const std::string file = Jpeg("ragged.jpg", "61x45");
    const std::string original = testkit::ReadFileBytes(file);
    auto item = MakeOwned<TImageItem>();
    item->SetFileName(file);
    Processor->EffectRotate(item.get(), true, 90, 0, false);
    // The file stays; the pixels were turned in memory (and dropped again, since they were not loaded).
    EXPECT_EQ(testkit::ReadFileBytes(file), original);
    // Unlike the lossless turn, the pixel path records a step, although the file was not written
    // and the pixels are gone again.
    EXPECT_EQ(Processor->UndoLevel(), 0);
    EXPECT_FALSE(testkit::TempDir().Path().empty());

    // Loading reads the untouched 61 x 45 file, so the turn below starts afresh and gives 45 x 61.
    // As the pixels were loaded beforehand, they stay in the item after the turn.
    item->Load(false, false, false);
    Processor->EffectRotate(item.get(), true, 90, 0, false);
    EXPECT_EQ(testkit::ReadFileBytes(file), original);
    EXPECT_EQ(item->Graphic()->Width(), 45);
    EXPECT_EQ(item->Graphic()->Height(), 61);
}

} // namespace
} // namespace zf
