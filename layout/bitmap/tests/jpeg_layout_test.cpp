/*
 * Checks the reading and writing of JPEG files by the layout bitmap, the registry that picks a
 * bitmap class by file extension, and the graphic wrapper that loads through that registry.
 * Command line tools make the input files and serve as the outside reference: djpeg for decoded
 * pixels, identify for the header of a written file. The fixture fills the registry before each
 * test and empties it afterwards, so a test may replace an entry without affecting the next. All
 * files live in the fixture's temporary folder.
 */
#include <gtest/gtest.h>

#include "layout/bitmap/jpeg_layout_bitmap.h"
#include "layout/bitmap/layout_formats.h"
#include "rtl/file_stream.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

// The registry is global state, so SetUp and TearDown must stay a pair: the tests below count its
// entries and one of them overwrites the .jpg entry.
struct JpegLayoutFixture : ::testing::Test {
    testkit::TempDir dir;
    void SetUp() override { InitLayoutBitmapFormats(); }
    void TearDown() override { DoneLayoutBitmapFormats(); }

    std::string Path(const std::string& name) const { return dir.File(name); }

    // djpeg's decode of a file (fast integer DCT, as the layout bitmap decodes) as RGB bytes, grey as R = G = B.
    std::vector<uint8_t> Djpeg(const std::string& jpeg, int& w, int& h) {
        const std::string pnm = Path("djpeg.pnm");
        testkit::MustRunTool("djpeg -dct fast -pnm -outfile " + pnm + " " + jpeg);
        const std::string data = testkit::ReadFileBytes(pnm);
        int maxval = 0, consumed = 0;
        char kind = 0;
        // The header is a kind, a width, a height and a maximum. The %n stores how many characters
        // were read and does not count as a conversion, hence 4 and not 5.
        EXPECT_EQ(std::sscanf(data.c_str(), "P%c %d %d %d%n", &kind, &w, &h, &maxval, &consumed), 4);
        // Exactly one whitespace byte separates the header from the samples, so the first sample
        // is one past the consumed text.
        const size_t at = size_t(consumed) + 1;
        // Kind 5 is grey with one byte a pixel, which is then repeated three times; otherwise a
        // pixel has three bytes.
        const int channels = kind == '5' ? 1 : 3;
        std::vector<uint8_t> rgb;
        for (int i = 0; i < w * h; ++i)
            for (int c = 0; c < 3; ++c) rgb.push_back(uint8_t(data[at + size_t(i * channels + (channels == 3 ? c : 0))]));
        return rgb;
    }

    // Compares sizes first, then keeps the largest channel difference of the whole picture and
    // allows one step. A failed size check returns from this helper alone, so a caller's loop goes
    // on with its next file; the trace names the file in the message.
    void ExpectLikeDjpeg(const std::string& jpeg) {
        SCOPED_TRACE(jpeg);
        int w = 0, h = 0;
        const std::vector<uint8_t> ref = Djpeg(jpeg, w, h);
        auto b = MakeOwned<TcvJPGBitmap>();
        b->LoadFromFile(jpeg);
        // Both sizes must hold before the loop, which indexes the reference and the bitmap with
        // the same w x h.
        ASSERT_EQ(b->Width(), w);
        ASSERT_EQ(b->Height(), h);
        int worst = 0;
        for (int i = 0; i < w * h; ++i) {
            const TColor32 p = b->Bits()[i];
            EXPECT_EQ(AlphaComponent(p), 255);
            worst = std::max({worst, std::abs(RedComponent(p) - ref[size_t(i * 3)]),
                              std::abs(GreenComponent(p) - ref[size_t(i * 3 + 1)]),
                              std::abs(BlueComponent(p) - ref[size_t(i * 3 + 2)])});
        }
        EXPECT_LE(worst, 1);
    }
};

TEST_F(JpegLayoutFixture, DecodesGreyCmykAndProgressiveFilesAsDjpegDoes) {
    const std::string src = Path("src.ppm");
    // Rotating enlarges the canvas and gives it an offset; +repage drops that offset so that the
    // crop counts from the corner. The result has colour running in both directions.
    testkit::MustRunTool("convert -size 72x40 gradient:orange-navy -rotate 30 +repage -crop 72x40+0+0 " + src);
    testkit::MustRunTool("cjpeg -grayscale -quality 90 -outfile " + Path("grey.jpg") + " " + src);
    testkit::MustRunTool("cjpeg -progressive -quality 85 -outfile " + Path("progressive.jpg") + " " + src);
    testkit::MustRunTool("convert " + src + " -quality 92 " + Path("magick.jpg"));
    // Flat primaries in whole blocks, where the layout bitmap's CMYK rule and djpeg's agree.
    testkit::MustRunTool("convert -size 16x16 xc:red xc:lime xc:blue xc:white xc:black +append -colorspace CMYK "
                         "-quality 95 " + Path("cmyk.jpg"));
    for (const char* name : {"grey.jpg", "progressive.jpg", "magick.jpg", "cmyk.jpg"}) ExpectLikeDjpeg(Path(name));
}

TEST_F(JpegLayoutFixture, ScaleShiftHalvesTheDecodeButNotTheHeaderSize) {
    const std::string big = Path("big.jpg");
    testkit::MustRunTool("convert -size 4000x3000 xc:gray40 -interlace JPEG -quality 50 " + big);
    auto b = MakeOwned<TcvJPGBitmap>();
    // The shift is set before the load because it acts on the decode: 4000 shr 1 = 2000 and 3000
    // shr 1 = 1500.
    b->SetScaleShift(1);
    b->LoadFromFile(big);
    EXPECT_EQ(b->Width(), 2000);
    EXPECT_EQ(b->Height(), 1500);
    auto file = MakeOwned<TFileStream>(big, fmOpenRead);
    int w = -1, h = -1;
    // Reads the size from the header, so the shift still set on the bitmap does not halve it.
    b->GetJPEGSize(file.get(), w, h);
    EXPECT_EQ(w, 4000);
    EXPECT_EQ(h, 3000);
    auto junk = MakeOwned<TFileStream>(Path("junk"), fmCreate);
    junk->WriteDWord(0x12345678);
    // Writing left the position behind the four bytes; without the rewind the call would fail for
    // want of data, not because of what the bytes are.
    junk->SetPosition(0);
    EXPECT_THROW(b->GetJPEGSize(junk.get(), w, h), Exception);
    // The width held 4000 from the good file, so a failing call must clear it rather than leave
    // the old size standing.
    EXPECT_EQ(w, 0);
}

TEST_F(JpegLayoutFixture, WritesAProgressiveFileThatOtherToolsRead) {
    auto b = MakeOwned<TcvJPGBitmap>();
    b->SetSize(40, 24);
    b->Clear(0xFF3060C0);
    // The hidden colour is white, so a writer that merely dropped the alpha would give a white
    // corner instead of a black one.
    b->FillRectS(0, 0, 16, 8, 0x00FFFFFF); // transparent: written black
    b->SetProgressive(true);
    EXPECT_EQ(b->Quality(), 80);
    const std::string out = Path("out.jpg");
    b->SaveToFile(out);
    // An interlace of JPEG means a progressive file, and the last figure is the quality, here the
    // default of 80.
    EXPECT_EQ(testkit::MustRunTool("identify -format '%w %h %[interlace] %Q' " + out), "40 24 JPEG 80");
    int w = 0, h = 0;
    const std::vector<uint8_t> rgb = Djpeg(out, w, h);
    ASSERT_EQ(w, 40);
    EXPECT_LE(rgb[0] + rgb[1] + rgb[2], 6);
    // Byte offset of pixel (35, 20) in rows of 40 pixels: (20 x 40 + 35) x 3 = 2505. It lies well
    // away from the black corner, whose edge the compression may smear.
    const size_t far = size_t((20 * 40 + 35) * 3);
    EXPECT_NEAR(rgb[far], 0x30, 3);
    EXPECT_NEAR(rgb[far + 2], 0xC0, 3);
    // Read back through the registry's class for the extension.
    Owned<TcvBitmap32> again(NewCvBitmap(out));
    again->LoadFromFile(out);
    EXPECT_NEAR(BlueComponent(again->Pixel(35, 20)), 0xC0, 3);
}

TEST_F(JpegLayoutFixture, BrokenFilesFailAndLeaveTheBitmap) {
    const std::string good = Path("good.jpg");
    testkit::MustRunTool("convert -size 30x20 xc:green -quality 90 " + good);
    const std::string bytes = testkit::ReadFileBytes(good);
    // The cut file still begins as a JPEG, so it gets past a look at the signature and fails
    // further on.
    testkit::WriteFileBytes(Path("cut.jpg"), bytes.substr(0, 200));
    testkit::WriteFileBytes(Path("png.jpg"), std::string("\x89PNG\r\n\x1a\n", 8) + std::string(50, 'x'));
    auto b = MakeOwned<TcvJPGBitmap>();
    b->SetSize(3, 3);
    EXPECT_THROW(b->LoadFromFile(Path("png.jpg")), Exception);
    // A refused file must leave the 3 x 3 bitmap as it was.
    EXPECT_EQ(b->Width(), 3);
    EXPECT_ANY_THROW(b->LoadFromFile(Path("cut.jpg")));
}

TEST_F(JpegLayoutFixture, TheRegistryFindsExtensionsIgnoringCase) {
    ASSERT_NE(cvBitmapFormats, nullptr);
    EXPECT_EQ(cvBitmapFormats->Count(), 4);
    TcvBitmapFormat* jpg = cvBitmapFormats->FindExtension(".jpg");
    ASSERT_NE(jpg, nullptr);
    EXPECT_EQ(jpg->Extension(), ".JPG");
    EXPECT_EQ(CvFormatForFileName("/a/b.JPG"), jpg);
    EXPECT_EQ(cvBitmapFormats->FindExtension(".Thm")->Description(), "THM - Thumb File (JPEG)");
    // Registering a known extension updates the entry in place: the count stays at 4 and the
    // pointer fetched earlier shows the new description and class.
    RegisterCvBitmapFormat("again", ".jpg", TcvBitmap32::StaticClass(), TcvBitmap32Gr::StaticClass());
    EXPECT_EQ(cvBitmapFormats->Count(), 4);
    EXPECT_EQ(jpg->Description(), "again");
    EXPECT_EQ(jpg->BitmapClass(), TcvBitmap32::StaticClass());
    try {
        NewCvBitmapGraphic("x.pñg");
        FAIL();
    } catch (const Exception& e) {
        // The message carries the upper-cased extension. Only ASCII letters are raised, so the ñ
        // stays small.
        EXPECT_EQ(e.Message(), "No handler for image format .PñG");
    }
}

TEST_F(JpegLayoutFixture, TheGraphicWrapperLoadsThroughItsClassAndKeepsItsBitmap) {
    const std::string a = Path("a.jpg"), b = Path("b.jpeg");
    testkit::MustRunTool("convert -size 8x6 xc:red " + a);
    testkit::MustRunTool("convert -size 5x9 xc:blue " + b);
    Owned<TcvBitmap32Gr> gr(NewCvBitmapGraphic(a));
    EXPECT_EQ(gr->BitmapClass(), TcvJPGBitmap::StaticClass());
    gr->LoadFromFileW(a);
    TcvBitmap32* first = gr->Bitmap();
    gr->LoadFromFileW(b);
    // Loading a second file refills the same bitmap object, so a pointer a caller took from the
    // wrapper stays good.
    EXPECT_EQ(gr->Bitmap(), first);
    EXPECT_EQ(gr->Width(), 5);
    EXPECT_EQ(gr->Height(), 9);
    // Assigning the wrapper to itself, or its own bitmap to it, must not clear the source before
    // it is copied; the width of 5 survives both.
    gr->Assign(gr.get());
    gr->Assign(gr->Bitmap());
    EXPECT_EQ(gr->Width(), 5);
    EXPECT_THROW(gr->SetWidth(3), Exception);
    // A copy through another wrapper, then clearing from an empty one.
    auto other = MakeOwned<TcvBitmap32Gr>();
    other->Assign(gr.get());
    EXPECT_EQ(other->Bitmap()->Pixel(4, 8), gr->Bitmap()->Pixel(4, 8));
    auto empty = MakeOwned<TcvBitmap32Gr>();
    // An empty source takes the bitmap away altogether instead of leaving one of size zero.
    other->Assign(empty.get());
    EXPECT_TRUE(other->GetEmpty());
    EXPECT_FALSE(other->HasBitmap());
    // Only JPEG is registered: the clipboard copy has no BMP handler, and nothing changes.
    try {
        gr->CopyToClipboard();
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "No handler for image format .BMP");
    }
    EXPECT_EQ(gr->Width(), 5);
    // A layout bitmap takes a wrapper's bitmap and gives itself to one.
    auto plain = MakeOwned<TcvBitmap32>();
    plain->Assign(gr.get());
    EXPECT_EQ(plain->Width(), 5);
    auto target = MakeOwned<TcvBitmap32Gr>();
    // The opposite direction to the Assign above: here the bitmap fills a wrapper that had none.
    plain->AssignToGraphic(target.get());
    EXPECT_EQ(target->Height(), 9);
}

} // namespace
} // namespace zf
