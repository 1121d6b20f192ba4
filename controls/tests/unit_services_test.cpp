// The set's shared services: zoom steps, colour labels, caret triangles, gradient looks and brushes, button
// captions, and the start that registers pictures, cursors and shared objects.
#include <gtest/gtest.h>

#include "controls/pictures.h"
#include "controls/unit_services.h"
#include "platform/lcl/cursors.h"
#include "rtl/resource_stream.h"
#include "rtl/string_stream.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "vector/core/bitmap.h"
#include "vector/core/bitmap_resource.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/gradient.h"
#include "vector/core/path_data.h"
#include "vector/core/positions.h"
#include "vector/scene/tests/paint_test_shapes.h"

namespace zf {
namespace {

using testkit::MustRunTool;
using testkit::RunTool;
using testkit::TempDir;
using testkit::WriteFileBytes;

// Checks the shared services in two ways: plain functions are called directly with tables of
// inputs, while tests that need registered resources, shared brushes or bitmaps use this fixture.
// Its suite setup runs once, starting the paint kit first and the control set after it. Drawing is
// judged by reading single pixels back, and the stored pictures by writing them to files for
// outside tools. The shared objects are read and not changed, so the tests do not depend on each
// other's order.
class ControlSetStart : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        testing::StartPaintKit();
        ControlSetInit();
    }
};

TEST(ZoomSteps, NextAndPreviousStepsStopAtTheEnds) {
    struct Case {
        int value, next, prev;
    };
    // A value on a step moves to its neighbour, 100 to 150 or 90; one between steps goes to the
    // nearest on that side, 99 to 100 or 90. At the ends, 1 and 10000, the value stays. Anything
    // outside that range, such as 0, -5 or 10001, comes back unchanged in both directions.
    const Case cases[] = {
        {100, 150, 90}, {99, 100, 90},  {101, 150, 100}, {5, 8, 4},           {6, 8, 5},      {9999, 10000, 3200},
        {10000, 10000, 3200}, {0, 0, 0}, {1, 2, 1},      {10001, 10001, 10001}, {-5, -5, -5}, {2, 3, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetNextZoomScale(c.value), c.next) << c.value;
        EXPECT_EQ(GetPrevZoomScale(c.value), c.prev) << c.value;
    }
}

TEST(ColorLabels, NamesAndOutOfRangeValues) {
    // The text starts filled, so an empty result proves that the function cleared it and did not
    // merely leave it alone.
    std::string text = "was";
    vxColorLabelToStr(clcNone, text);
    EXPECT_EQ(text, "");
    vxColorLabelToStr(clcRed, text);
    EXPECT_EQ(text, "Red");
    vxColorLabelToStr(clcGray, text);
    EXPECT_EQ(text, "Gray");
    // A number without a label also clears the text, unlike ButtonCaption below, which leaves the
    // caller's string as it was.
    vxColorLabelToStr(static_cast<TvxColorLabelColor>(8), text);
    EXPECT_EQ(text, "");
}

TEST(DialogButtons, CaptionsAndResults) {
    EXPECT_EQ(ButtonCaption(mbNoToAll), "No to All");
    EXPECT_EQ(ButtonCaption(mbClose), "Close");
    std::string caption = "kept";
    // 12 matches no button, and the caption passed in stays untouched.
    ButtonCaption(static_cast<TMsgDlgBtn>(12), caption);
    EXPECT_EQ(caption, "kept");
    EXPECT_EQ(ModalResultOfButton(mbYes), mrYes);
    // Help ends no dialog, so its result is mrNone, the value that leaves a modal form open.
    EXPECT_EQ(ModalResultOfButton(mbHelp), mrNone);
    EXPECT_EQ(ModalResultOfButton(mbClose), mrClose);
    EXPECT_EQ(ModalResultOfButton(mbYesToAll), mrYesToAll);
}

TEST_F(ControlSetStart, CaretTrianglesPointTheirWay) {
    // A 20 x 20 caret: the pointed end is empty near its corners, the wide end full.
    struct Case {
        uint8_t direction;
        int fullX, fullY, emptyX, emptyY;
    };
    // For the caret pointing up, (10, 18) lies in the wide base and (2, 2) beside the tip. The
    // other rows are the same picture turned.
    const Case cases[] = {{dirUp, 10, 18, 2, 2},
                          {dirDown, 10, 1, 2, 18},
                          {dirRight, 1, 10, 18, 2},
                          {dirLeft, 18, 10, 2, 2}};
    for (const Case& c : cases) {
        Owned<TvxBitmap> bitmap(Create<TvxBitmap>(20, 20));
        // The canvas draws into the bitmap, so the bitmap is declared first and is destroyed after
        // it.
        Owned<TvxCanvas> canvas(DefaultCanvasClass->CreateFromBitmap(bitmap.get()));
        canvas->Fill()->SetStyle(vxBrushSolid);
        // The triangle takes the canvas's current fill; red makes it easy to tell from the
        // untouched 0.
        canvas->Fill()->SetSolidColor(0xFFFF0000);
        canvas->BeginScene();
        DrawCaretOnCanvas(canvas.get(), {0, 0, 20, 20}, c.direction, 1);
        canvas->EndScene();
        // Pixels are read after EndScene, when the drawing is finished.
        EXPECT_EQ(bitmap->Pixels(c.fullX, c.fullY), 0xFFFF0000u) << int(c.direction);
        EXPECT_EQ(bitmap->Pixels(c.emptyX, c.emptyY), 0u) << int(c.direction);
    }
    // Unknown directions and a missing canvas draw nothing.
    Owned<TvxBitmap> bitmap(Create<TvxBitmap>(20, 20));
    Owned<TvxCanvas> canvas(DefaultCanvasClass->CreateFromBitmap(bitmap.get()));
    canvas->Fill()->SetSolidColor(0xFFFF0000);
    canvas->BeginScene();
    DrawCaretOnCanvas(canvas.get(), {0, 0, 20, 20}, 4, 1);
    DrawCaretOnCanvas(nullptr, {0, 0, 20, 20}, dirUp, 1);
    canvas->EndScene();
    // The centre would be covered by a caret in any of the four directions, so 0 here shows that
    // neither call drew.
    EXPECT_EQ(bitmap->Pixels(10, 10), 0u);
}

TEST(GradientLooks, StopsAndAVerticalLine) {
    TvxBrush brush(vxBrushSolid, 0xFF000000);
    // The brush is a local variable, not made with Create, and AfterConstruction is called by hand
    // before the brush is used.
    brush.AfterConstruction();
    ApplyGradientLook(&brush, vxGradientSilver);
    EXPECT_EQ(brush.Style(), vxBrushGradient);
    TvxGradient* g = brush.Gradient();
    ASSERT_EQ(g->Points()->Count(), 6);
    EXPECT_FLOAT_EQ(g->Points()->Points(2)->Offset(), 0.4565f);
    EXPECT_EQ(g->Points()->Points(5)->Color(), "#FFCBCFD4");
    // The line runs down the middle: x is 0.5, and y ends at 1, the bottom edge.
    EXPECT_FLOAT_EQ(g->StartPosition()->X(), 0.5f);
    EXPECT_FLOAT_EQ(g->StopPosition()->Y(), 1.0f);
    ApplyGradientLook(&brush, 5);
    EXPECT_EQ(brush.Style(), vxBrushGradient);
    // An unknown look still makes the brush a gradient but leaves it without stops. The gradient
    // object is the same one, so g remains usable.
    EXPECT_EQ(g->Points()->Count(), 0);
    // A missing brush is accepted and nothing happens.
    ApplyGradientLook(nullptr, vxGradientBlack);
}

TEST_F(ControlSetStart, SharedBrushesPathsAndBitmaps) {
    // The shared brushes exist only after ControlSetInit; the assertion stops the test before a
    // null pointer is followed.
    ASSERT_NE(gBlueGradient, nullptr);
    TvxGradient* blue = gBlueGradient->Gradient();
    ASSERT_EQ(blue->Points()->Count(), 4);
    EXPECT_EQ(blue->Points()->Points(0)->Color(), "#FF10C0F7");
    EXPECT_FLOAT_EQ(blue->StartPosition()->X(), 0.634f);
    EXPECT_FLOAT_EQ(blue->StopPosition()->Y(), 0.0f);
    ASSERT_NE(gOrangeGradient, nullptr);
    EXPECT_EQ(gOrangeGradient->Gradient()->Points()->Count(), 2);
    // The star has five points around (297.5, 421.1).
    const TvxRect star = gRatingPath->GetBounds();
    // The star reaches 5.5 to either side of its centre: 297.5 - 5.5 = 292 and 297.5 + 5.5 = 303.
    EXPECT_NEAR(star.Left, 292, 0.01);
    EXPECT_NEAR(star.Right, 303, 0.01);
    EXPECT_FALSE(gBookmarkPath->IsEmpty());
    // Every icon is read from its picture, except the one no picture is drawn for.
    EXPECT_EQ(bmpGear->Width(), 32);
    EXPECT_EQ(bmpLedAmber->Width(), 14);
    // An icon without a picture is an empty bitmap, not a null pointer, so callers can ask it for
    // IsEmpty.
    EXPECT_TRUE(bmpSkyvessa->IsEmpty());
    EXPECT_EQ(BlendModeNames().size(), 29u);
    EXPECT_EQ(BlendModeNames()[28], "Burn Shadows");
    EXPECT_EQ(vxLayeredImageFormat, "TvxLayeredImage");
    EXPECT_EQ(AllCatalogItemTypes, 32767u);
}

// A bitmap class of a caller's own, as a caller of the resource loader may ask for.
class TMarkedBitmap : public TvxBitmap {
    ZF_CLASS(TMarkedBitmap, TvxBitmap)
public:
    using TvxBitmap::TvxBitmap;
};
// Belongs with ZF_CLASS in the class body; together they supply the StaticClass() that the loader
// is given below.
ZF_IMPLEMENT_CLASS(TMarkedBitmap)

TEST_F(ControlSetStart, ResourceBitmapsComeInTheAskedClassAndStayEmptyWithoutAPicture) {
    // The loader returns a new bitmap that the caller has to free, hence Owned. Without a class
    // argument it is a plain TvxBitmap.
    Owned<TvxBitmap> plain(vxBitmapFromResource("gear"));
    EXPECT_EQ(plain->ClassType(), TvxBitmap::StaticClass());
    EXPECT_EQ(plain->Width(), 32);
    Owned<TvxBitmap> marked(vxBitmapFromResource("gear", TMarkedBitmap::StaticClass()));
    EXPECT_EQ(marked->ClassType(), TMarkedBitmap::StaticClass());
    EXPECT_EQ(marked->Height(), plain->Height());
    // An unknown name yields neither null nor an exception, but an empty bitmap that is still of
    // the asked class.
    Owned<TvxBitmap> missing(vxBitmapFromResource("no-such-picture", TMarkedBitmap::StaticClass()));
    EXPECT_EQ(missing->ClassType(), TMarkedBitmap::StaticClass());
    EXPECT_TRUE(missing->IsEmpty());
}

TEST_F(ControlSetStart, EveryPictureIsAValidPngOfItsSize) {
    // Written out and checked by two outside tools at once: pngcheck for the format, identify for the size.
    TempDir dir;
    // Both strings grow in the same loop, so the expected lines stand in the order in which
    // identify is given the files.
    std::string files, expected;
    int cursors = 0;
    for (const TvxPictureInfo& info : ControlSetPictures()) {
        const char* type = info.Cursor ? "CUR" : "PNG";
        ASSERT_TRUE(ResourceExists(info.Name, type)) << info.Name;
        TResourceStream stream(info.Name, type);
        std::string bytes(static_cast<size_t>(stream.Size()), '\0');
        stream.ReadBuffer(bytes.data(), stream.Size());
        // The extra ".cur" keeps a cursor and a picture of the same name from overwriting each
        // other, while both files end in ".png".
        const std::string file = dir.File(info.Name + (info.Cursor ? ".cur.png" : ".png"));
        WriteFileBytes(file, bytes);
        files += " '" + file + "'";
        expected += info.Name + " " + std::to_string(info.Width) + "x" + std::to_string(info.Height) + "\n";
        cursors += info.Cursor;
    }
    // Starts at -1 so that a status that was not filled in cannot pass for success.
    int status = -1;
    const std::string out = RunTool("pngcheck -q" + files, &status);
    EXPECT_EQ(status, 0) << out;
    // The doubled backslash leaves \n for identify itself, which then ends each file's entry with
    // a line break.
    std::string sizes = MustRunTool("identify -format '%t %wx%h\\n'" + files);
    // identify names a file by its base name without the last extension.
    std::string cleaned;
    // Takes the output line by line; at moves just past the line break found, and the loop ends
    // when no further one follows.
    for (size_t at = 0, end; (end = sizes.find('\n', at)) != std::string::npos; at = end + 1) {
        std::string line = sizes.substr(at, end - at);
        // Erases the four characters ".cur" and keeps the space: "ns.cur 32x32" becomes "ns
        // 32x32", as in the expected text. The space in the search ties the match to the end of
        // the name.
        if (const size_t cur = line.find(".cur "); cur != std::string::npos) line.erase(cur, 4);
        cleaned += line + "\n";
    }
    EXPECT_EQ(cleaned, expected);
    // An exact count, so adding or dropping a cursor means changing this number; the total below
    // is just a lower limit and includes the cursors.
    EXPECT_EQ(cursors, 46);
    EXPECT_GE(ControlSetPictures().size(), 103u);
}

TEST_F(ControlSetStart, CursorsAreRegisteredWithHotSpotsInsideThePicture) {
    for (const TvxCursorEntry& entry : CursorTable()) {
        EXPECT_TRUE(lcl::CursorImageRegistered(entry.Number)) << entry.Resource;
        lcl::TCursorImage image;
        ASSERT_TRUE(lcl::FindCursorImage(entry.Number, image)) << entry.Resource;
        EXPECT_GE(image.HotX, 0);
        // Hot spots count from 0, so 31 is the last column inside a picture 32 wide.
        EXPECT_LT(image.HotX, 32);
        EXPECT_GE(image.HotY, 0);
        EXPECT_LT(image.HotY, 32);
        // A PNG begins with one byte that is not a letter, followed by "PNG", so the comparison
        // starts at index 1.
        EXPECT_EQ(image.Png.substr(1, 3), "PNG") << entry.Resource;
    }
    // Constants without a picture.
    EXPECT_FALSE(lcl::CursorImageRegistered(crFlag));
    EXPECT_FALSE(lcl::CursorImageRegistered(crLayerBrush));
    // The pointer's hot spot is its tip: the pixel there is drawn, the far corner is not.
    lcl::TCursorImage arrow;
    ASSERT_TRUE(lcl::FindCursorImage(crBlueArrow, arrow));
    EXPECT_EQ(arrow.HotX, 1);
    EXPECT_EQ(arrow.HotY, 1);
}

TEST_F(ControlSetStart, DrawnPicturesHaveTheirShapes) {
    // Spot checks that the drawings are what their names say.
    auto read = [](const std::string& name, bool cursor) {
        // Draws the picture anew as PNG bytes and decodes them through a stream, so these checks
        // go past the registered resources. The caller owns the bitmap.
        const std::string png = DrawControlSetPicture(name, cursor);
        TStringStream stream(png);
        return Owned<TvxBitmap>(TvxBitmap::CreateFromStream(&stream));
    };
    Owned<TvxBitmap> online = read("online", false);
    Owned<TvxBitmap> offline = read("offline", false);
    // Green in the middle of "online", grey in "offline", nothing in the corners.
    const TvxColor on = online->Pixels(16, 18), off = offline->Pixels(16, 18);
    // Colours are laid out as alpha, red, green, blue from the top: shifting by 8 gives green and
    // by 16 red. The green picture needs more green than red; in the grey one both are equal.
    EXPECT_GT((on >> 8) & 255, (on >> 16) & 255);
    EXPECT_EQ((off >> 8) & 255, (off >> 16) & 255);
    EXPECT_EQ(online->Pixels(0, 0), 0u);
    // The "ns" cursor is tall, the "we" cursor wide.
    Owned<TvxBitmap> ns = read("ns", true);
    Owned<TvxBitmap> we = read("we", true);
    // The top byte is the alpha. (16, 4) lies near the top in the middle and (4, 16) near the left
    // edge, so a tall shape covers the first alone and a wide one the second alone.
    EXPECT_NE(ns->Pixels(16, 4) >> 24, 0u);
    EXPECT_EQ(ns->Pixels(4, 16) >> 24, 0u);
    EXPECT_NE(we->Pixels(4, 16) >> 24, 0u);
    EXPECT_EQ(we->Pixels(16, 4) >> 24, 0u);
    // An unknown name gives an empty string, which callers have to check before decoding.
    EXPECT_EQ(DrawControlSetPicture("no such picture", false), "");
}

} // namespace
} // namespace zf
