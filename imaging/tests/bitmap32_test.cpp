/*
 * Checks a 32-bit bitmap from outside: its raw pixel stream, files, resolution and locking,
 * checkerboard fill and text drawing. The helpers build streams byte by byte, so the format is
 * pinned independently of the code that writes it. Bitmap32 gives the pixels differing values, and
 * PixelsOf copies them for comparison before and after a load. The tests of bad input share one
 * rule: a rejected stream must leave the bitmap's old contents in place. The text tests need the
 * drawing kit started, which their fixture does once.
 */
#include "imaging/bitmap32.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include <gtest/gtest.h>

#include "rtl/memory_stream.h"
#include "rtl/string_stream.h"
#include "testkit/temp_dir.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/canvas_gdiplus.h"
#include "vector/core/font.h"
#include "vector/core/kit_start.h"
#include "vector/core/pixel_block.h"

namespace zf {
namespace {

std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values)
        s += char(v);
    return s;
}

std::string Word(uint32_t v) {
    // Lowest byte first, whatever the machine's byte order: 0xFF102030 becomes 30 20 10 FF.
    return Bytes({int(v & 0xFF), int(v >> 8 & 0xFF), int(v >> 16 & 0xFF), int(v >> 24)});
}

// A raw pixel stream header for W x H with the given reserved word.
std::string Header(uint32_t w, uint32_t h, uint32_t reserved = 0) {
    std::string s = Word(CvaPixelsMagic) + Word(w) + Word(h);
    // Magic, width and height take 12 bytes and the six reserved words 24, so a header is 36 bytes
    // long.
    for (int k = 0; k < 6; ++k)
        s += Word(reserved);
    return s;
}

Owned<TvxBitmap32> Bitmap32(int w, int h, TvxColor first = 0xFF112233) {
    auto bitmap = MakeOwned<TvxBitmap32>();
    bitmap->SetSize(w, h);
    // The value rises by one from pixel to pixel, so a swapped, shifted or lost one shows up: in a
    // 3 x 2 bitmap pixel (1, 1) is first + 4.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bitmap->SetPixels(x, y, first + TvxColor(y * w + x));
    return bitmap;
}

std::vector<TvxColor> PixelsOf(TvxBitmap* bitmap) {
    // A copy rather than a view, so it still holds the old pixels after a load overwrites or frees
    // the buffer.
    return {bitmap->Bits(), bitmap->Bits() + int64_t(bitmap->Width()) * bitmap->Height()};
}

// A stream that cannot tell its size, as a pipe.
class TUnsizedStream : public TStream {
public:
    explicit TUnsizedStream(std::string data) : FData(std::move(data)) {}
    int64_t Read(void* buffer, int64_t count) override {
        // Capped at what is left, so a read past the end comes back short and then returns 0.
        const int64_t n = std::min<int64_t>(count, int64_t(FData.size()) - FPos);
        std::memcpy(buffer, FData.data() + FPos, size_t(n));
        FPos += n;
        return n;
    }
    int64_t Size() override { return -1; }
    int64_t Position() override { return FPos; }

private:
    std::string FData;
    int64_t FPos = 0;
};

TEST(Bitmap32PixelStream, WritesHeaderAndPixelWordsInMemoryOrder) {
    auto bitmap = MakeOwned<TvxBitmap32>();
    bitmap->SetSize(2, 1);
    bitmap->SetPixels(0, 0, 0xFF0000FF); // opaque blue
    bitmap->SetPixels(1, 0, 0x80402010); // A80 R40 G20 B10
    // The words are stored low byte first, so 0x80402010 appears as 10 20 40 80, that is blue,
    // green, red, alpha. The 24 zeros are the reserved words.
    const std::string expected = Bytes({0x6B, 0x50, 0xB7, 0x03, 2, 0, 0, 0, 1, 0, 0, 0}) +
                                 std::string(24, '\0') +
                                 Bytes({0xFF, 0x00, 0x00, 0xFF, 0x10, 0x20, 0x40, 0x80});
    EXPECT_EQ(bitmap->SavePixelsToString(), expected);

    auto copy = MakeOwned<TvxBitmap32>();
    copy->LoadPixelsFromString(expected);
    EXPECT_EQ(copy->Width(), 2);
    EXPECT_EQ(copy->Height(), 1);
    EXPECT_EQ(PixelsOf(copy.get()), (std::vector<TvxColor>{0xFF0000FF, 0x80402010}));
}

TEST(Bitmap32PixelStream, EmptyBitmapIsTheBareHeader) {
    auto empty = MakeOwned<TvxBitmap32>();
    const std::string data = empty->SavePixelsToString();
    EXPECT_EQ(data, Header(0, 0));

    auto bitmap = Bitmap32(3, 2);
    bitmap->LoadPixelsFromString(data);
    EXPECT_TRUE(bitmap->Empty());
    EXPECT_EQ(bitmap->Width(), 0);
}

TEST(Bitmap32PixelStream, SameSizeReusesTheBufferOtherSizeResizes) {
    auto source = Bitmap32(3, 2, 0xFF000000);
    const std::string data = source->SavePixelsToString();

    auto same = Bitmap32(3, 2, 0x80000000);
    // The address shows whether the buffer was kept: a load of the same size has to write into it
    // instead of allocating another one.
    TvxColor* before = same->Bits();
    same->LoadPixelsFromString(data);
    EXPECT_EQ(same->Bits(), before);
    EXPECT_EQ(PixelsOf(same.get()), PixelsOf(source.get()));

    auto other = Bitmap32(5, 5);
    other->LoadPixelsFromString(data);
    EXPECT_EQ(other->Width(), 3);
    EXPECT_EQ(other->Height(), 2);
    EXPECT_EQ(PixelsOf(other.get()), PixelsOf(source.get()));
}

TEST(Bitmap32PixelStream, ReservedWordsAreIgnored) {
    auto bitmap = MakeOwned<TvxBitmap32>();
    bitmap->LoadPixelsFromString(Header(1, 1, 0xDEADBEEF) + Word(0xFF102030));
    EXPECT_EQ(bitmap->Pixels(0, 0), 0xFF102030u);
}

TEST(Bitmap32PixelStream, ChangeIsReportedAfterLoading) {
    auto bitmap = Bitmap32(1, 1);
    int changes = 0;
    bitmap->SetOnChange([&](TObject*) { ++changes; });
    bitmap->LoadPixelsFromString(Header(1, 1) + Word(0xFF000000));
    EXPECT_GE(changes, 1);
}

// Every rejected stream leaves the bitmap exactly as it was: size, buffer and pixels.
TEST(Bitmap32PixelStream, RejectedStreamsLeaveTheBitmapUnchanged) {
    struct Case {
        const char* name;
        std::string data;
        const char* message; // exact, or a part of it when partial
        bool partial;
    };
    // The bad magic differs by one in its lowest byte. The cut streams hold 20 of 36 header bytes,
    // then 4 and 7 of 8 pixel bytes. The huge size needs almost 2^64 bytes, more than a signed
    // 64-bit count can hold, and must still be reported as truncated. uint32_t(-1) reads as -1 in
    // a signed width.
    const Case cases[] = {
        {"bad magic", Word(0x03B7506C) + Header(1, 1).substr(4) + Word(0),
         "Not a valid Corvanta pixel stream format found", false},
        {"too short for a magic", "kP", "Not a valid Corvanta pixel stream format found", false},
        {"empty", "", "Not a valid Corvanta pixel stream format found", false},
        {"header cut", Header(2, 1).substr(0, 20), "truncated", true},
        {"pixels cut", Header(2, 1) + Word(0xFF0000FF), "truncated", true},
        {"one byte short", Header(2, 1) + Word(0xFF0000FF) + Word(0x80402010).substr(0, 3), "truncated",
         true},
        {"huge size", Header(0x7FFFFFFF, 0x7FFFFFFF) + Word(1) + Word(2), "truncated", true},
        {"negative size", Header(uint32_t(-1), 4) + Word(1), "invalid size", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bitmap = Bitmap32(3, 3);
        const std::vector<TvxColor> pixels = PixelsOf(bitmap.get());
        TvxColor* bits = bitmap->Bits();
        try {
            bitmap->LoadPixelsFromString(c.data);
            // ADD_FAILURE does not leave the function as FAIL would, so the state checks below and
            // the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const EReadError& e) {
            if (c.partial)
                EXPECT_NE(e.Message().find(c.message), std::string::npos) << e.Message();
            else
                EXPECT_EQ(e.Message(), c.message);
        }
        EXPECT_EQ(bitmap->Width(), 3);
        EXPECT_EQ(bitmap->Height(), 3);
        EXPECT_EQ(bitmap->Bits(), bits);
        EXPECT_EQ(PixelsOf(bitmap.get()), pixels);
    }
}

TEST(Bitmap32PixelStream, TruncationNamesTheBytesPresent) {
    auto bitmap = MakeOwned<TvxBitmap32>();
    try {
        bitmap->LoadPixelsFromString(Header(2, 1) + Word(0xFF0000FF));
        FAIL();
    } catch (const EReadError& e) {
        // Two pixels of 4 bytes are announced and one is there; the 36 header bytes are not
        // counted.
        EXPECT_EQ(e.Message(), "Corvanta pixel stream is truncated: 4 of 8 pixel bytes present");
    }
}

// A stream that cannot tell its size is read in pieces: a forged size costs only what the stream holds.
TEST(Bitmap32PixelStream, UnsizedStreamsAreCheckedWhileReading) {
    auto bitmap = Bitmap32(2, 2);
    const std::vector<TvxColor> pixels = PixelsOf(bitmap.get());
    TUnsizedStream huge(Header(0x7FFFFFFF, 0x7FFFFFFF) + Word(1));
    EXPECT_THROW(bitmap->LoadPixelsFromStream(&huge), EReadError);
    // Three pixels need 12 bytes and 8 are present. Without a size to compare in advance, the
    // shortage shows only during reading, yet the bitmap must stay as it was.
    TUnsizedStream cut(Header(3, 1) + Word(1) + Word(2));
    EXPECT_THROW(bitmap->LoadPixelsFromStream(&cut), EReadError);
    EXPECT_EQ(PixelsOf(bitmap.get()), pixels);

    // The same bitmap then loads a good stream, showing that the failures left it usable.
    TUnsizedStream whole(Header(2, 1) + Word(0xFF0000FF) + Word(0x80402010));
    bitmap->LoadPixelsFromStream(&whole);
    EXPECT_EQ(PixelsOf(bitmap.get()), (std::vector<TvxColor>{0xFF0000FF, 0x80402010}));
}

TEST(Bitmap32PixelStream, StreamIsGrownBeforeThePixelsAtItsPosition) {
    auto stream = MakeOwned<TMemoryStream>();
    stream->WriteDWord(0xAAAAAAAA); // data before the picture stays
    auto bitmap = Bitmap32(2, 2);
    bitmap->SavePixelsToStream(stream.get());
    // 4 bytes already there, a 36-byte header and 2 * 2 pixels of 4 bytes.
    EXPECT_EQ(stream->Size(), 4 + 36 + 16);
    EXPECT_EQ(stream->Position(), 4 + 36 + 16);
    // Skips the 4 bytes written first: loading starts at the stream's position, not at its
    // beginning.
    stream->SetPosition(4);
    auto copy = MakeOwned<TvxBitmap32>();
    copy->LoadPixelsFromStream(stream.get());
    EXPECT_EQ(PixelsOf(copy.get()), PixelsOf(bitmap.get()));
}

TEST(Bitmap32Files, FileAndBase64RoundTrips) {
    testkit::TempDir dir;
    auto bitmap = Bitmap32(4, 3);
    bitmap->SaveToFile(dir.File("a.cvapixels"));
    EXPECT_EQ(testkit::ReadFileBytes(dir.File("a.cvapixels")), bitmap->SavePixelsToString());

    auto fromFile = MakeOwned<TvxBitmap32>();
    fromFile->LoadFromFile(dir.File("a.cvapixels"));
    EXPECT_EQ(PixelsOf(fromFile.get()), PixelsOf(bitmap.get()));

    bitmap->SavePixelsToFile(dir.File("b.cvapixels"));
    auto fromPixels = MakeOwned<TvxBitmap32>();
    fromPixels->LoadPixelsFromFile(dir.File("b.cvapixels"));
    EXPECT_EQ(PixelsOf(fromPixels.get()), PixelsOf(bitmap.get()));

    const std::string text = bitmap->SaveAsBase64();
    auto fromText = MakeOwned<TvxBitmap32>();
    fromText->LoadFromBase64(text);
    EXPECT_EQ(fromText->Width(), 4);
    EXPECT_EQ(PixelsOf(fromText.get()), PixelsOf(bitmap.get()));
}

// A large picture read from a file goes into the kept block of the last large bitmap freed, unclean: every
// pixel must come from the file, and a file cut short must leave nothing of it or of the old picture.
TEST(Bitmap32Files, LargePicturesReadIntoAKeptBlockShowOnlyTheFilesPixels) {
    testkit::TempDir dir;
    const int w = 2048, h = 2048 + 16; // above the large-block size, within a quarter of it
    // The values run from 0x01000000 to 0x01407FFF, so none equals the marker 0xFFABCDEF and a
    // leftover pixel cannot pass for a stored one.
    auto stored = Bitmap32(w, h, 0x01000000);
    stored->SavePixelsToFile(dir.File("large.cvapixels"));
    const std::string bytes = testkit::ReadFileBytes(dir.File("large.cvapixels"));
    // Written in pieces, the file is still the header and every pixel in order, and no byte more.
    const std::string expected =
        Header(w, h) + std::string(reinterpret_cast<const char*>(stored->Bits()), size_t(w) * h * 4);
    // Compared with == inside EXPECT_TRUE, because EXPECT_EQ would try to print both strings of
    // about 17 MB on a mismatch.
    EXPECT_TRUE(bytes == expected);
    testkit::WriteFileBytes(dir.File("cut.cvapixels"), bytes.substr(0, bytes.size() - 1));
    const auto leaveMarkedBlock = [&] {
        // The old spare is dropped first, then a bitmap filled with the marker is freed at the end
        // of the lambda, so the kept block is known to hold foreign pixels.
        vxDropSparePixelBlock();
        auto old = MakeOwned<TvxBitmap32>();
        old->SetSize(w, h);
        old->Clear(0xFFABCDEFu);
    };
    for (const bool fromStart : {true, false}) {
        SCOPED_TRACE(fromStart ? "empty bitmap" : "bitmap of another size");
        auto bitmap = fromStart ? MakeOwned<TvxBitmap32>() : Bitmap32(3, 2);
        const std::vector<TvxColor> before = PixelsOf(bitmap.get());
        leaveMarkedBlock();
        // Without a kept block the checks below would prove nothing about reusing one.
        ASSERT_GT(vxSparePixelBlockCapacity(), 0u);
        EXPECT_THROW(bitmap->LoadPixelsFromFile(dir.File("cut.cvapixels")), EReadError);
        EXPECT_EQ(PixelsOf(bitmap.get()), before);
        // The failed load may have used up or released the block, so a fresh marked one is set up
        // for the good file.
        leaveMarkedBlock();
        bitmap->LoadPixelsFromFile(dir.File("large.cvapixels"));
        // Capacity 0 means the load took the block over instead of allocating a new one.
        EXPECT_EQ(vxSparePixelBlockCapacity(), 0u) << "the kept block was not used";
        ASSERT_EQ(bitmap->Width(), w);
        ASSERT_EQ(bitmap->Height(), h);
        EXPECT_TRUE(PixelsOf(bitmap.get()) == PixelsOf(stored.get()));
    }
    vxDropSparePixelBlock();
}

TEST(Bitmap32Files, MissingFileRaisesAndLoadsNothing) {
    testkit::TempDir dir;
    auto bitmap = Bitmap32(2, 2);
    EXPECT_THROW(bitmap->LoadFromFile(dir.File("missing.cvapixels")), EFOpenError);
    EXPECT_EQ(bitmap->Width(), 2);
    EXPECT_THROW(bitmap->SaveToFile(dir.File("no/such/folder.cvapixels")), EFCreateError);
}

TEST(Bitmap32State, ResolutionUpdateCountAndAssign) {
    auto bitmap = MakeOwned<TvxBitmap32>();
    EXPECT_EQ(bitmap->XDotsPerInch(), 96.0f);
    EXPECT_EQ(bitmap->YDotsPerInch(), 96.0f);
    EXPECT_TRUE(bitmap->Empty());
    EXPECT_EQ(bitmap->Size(), (TvxPoint{0, 0}));

    // An EndUpdate without a BeginUpdate must not count below zero: if it did, the two begins and
    // one end that follow would give 0, and Updating would be false too early.
    bitmap->EndUpdate();
    EXPECT_FALSE(bitmap->Updating());
    bitmap->BeginUpdate();
    bitmap->BeginUpdate();
    bitmap->EndUpdate();
    EXPECT_TRUE(bitmap->Updating());
    bitmap->EndUpdate();
    EXPECT_FALSE(bitmap->Updating());

    auto source = Bitmap32(3, 2);
    source->SetXDotsPerInch(300);
    source->SetYDotsPerInch(150);
    bitmap->Assign(source.get());
    EXPECT_EQ(bitmap->XDotsPerInch(), 300.0f);
    EXPECT_EQ(bitmap->YDotsPerInch(), 150.0f);
    EXPECT_EQ(bitmap->Size(), (TvxPoint{3, 2}));

    // A plain TvxBitmap is assigned here: the size changes, but the resolution set before stays at
    // 300.
    auto kit = MakeOwned<TvxBitmap>(1, 1);
    bitmap->Assign(kit.get());
    EXPECT_EQ(bitmap->XDotsPerInch(), 300.0f);
    EXPECT_EQ(bitmap->Width(), 1);

    auto other = MakeOwned<TvxBitmap32>();
    // AssignSettings carries the resolution over but neither size nor pixels.
    other->AssignSettings(source.get());
    EXPECT_EQ(other->YDotsPerInch(), 150.0f);
    EXPECT_TRUE(other->Empty());
}

TEST(Bitmap32State, LockIsReentrantAndExcludesOtherThreads) {
    auto bitmap = MakeOwned<TvxBitmap32>();
    bitmap->Unlock(); // before any Lock: nothing
    bitmap->Lock();
    bitmap->Lock();
    std::atomic<bool> entered{false};
    std::thread other([&] {
        bitmap->Lock();
        entered = true;
        bitmap->Unlock();
    });
    // The pause gives the other thread time to reach Lock. A slow start can hide a broken lock but
    // cannot make the test fail wrongly.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(entered.load());
    bitmap->Unlock();
    EXPECT_FALSE(entered.load());
    // Lock was taken twice, so only this second Unlock frees the bitmap. It must come before join,
    // or both threads would wait for each other.
    bitmap->Unlock();
    other.join();
    EXPECT_TRUE(entered.load());
}

TEST(Bitmap32Checkerboard, CellsAlternateAndCoverTheRemainder) {
    const TvxColor c1 = 0xFFFFFFFF, c2 = 0xFF808080;
    auto bitmap = MakeOwned<TvxBitmap32>();
    bitmap->SetSize(10, 10);
    bitmap->FillCheckerBoardRect(TvxRect{0, 0, 10, 10}, 4, c1, c2);
    struct Probe {
        int x, y;
        TvxColor color;
    };
    // Round(10 / 4) = Round(2.5) = 2: rows and columns 0..2, the last ones clipped at 10.
    const Probe probes[] = {{0, 0, c1}, {3, 3, c1}, {4, 0, c2}, {0, 4, c2}, {4, 4, c1},
                            {8, 0, c1}, {9, 9, c1}, {8, 4, c2}, {5, 9, c2}};
    for (const Probe& p : probes)
        EXPECT_EQ(bitmap->Pixels(p.x, p.y), p.color) << p.x << "," << p.y;

    // Round(6 / 4) = Round(1.5) = 2: a rectangle at an offset fills only its cells.
    auto offset = MakeOwned<TvxBitmap32>();
    // Cells begin at the rectangle's corner, 2, and cover 2..5, 6..9 and 10..13, three per axis.
    // So the fill passes the rectangle's edge at 8 and ends before 14.
    offset->SetSize(20, 20);
    offset->FillCheckerBoardRect(TvxRect{2, 2, 8, 8}, 4, c1, c2);
    EXPECT_EQ(offset->Pixels(1, 1), 0u);
    EXPECT_EQ(offset->Pixels(2, 2), c1);
    EXPECT_EQ(offset->Pixels(6, 2), c2);
    EXPECT_EQ(offset->Pixels(13, 13), c1); // third row and column, (10..14)
    EXPECT_EQ(offset->Pixels(14, 14), 0u);

    // A cell size of 0 has to be accepted and leave the pixels as they are.
    offset->FillCheckerBoard(0, c1, c2); // no cells at all
    EXPECT_EQ(offset->Pixels(14, 14), 0u);
}

// Text drawn as an outline through the bitmap's own canvas, with its font, fill and stroke.
class Bitmap32Text : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        VxKitInit();
        VxKitInitGdiPlus();
    }
    // The box of the pixels that are not fully transparent, and how many have the colour.
    static TvxRect Painted(TvxBitmap32* b, TvxColor color, int& count) {
        // The box starts inside out, so the first painted pixel sets all four sides; if nothing is
        // painted it stays inverted.
        TvxRect box{1e9f, 1e9f, -1e9f, -1e9f};
        count = 0;
        for (int y = 0; y < b->Height(); ++y)
            for (int x = 0; x < b->Width(); ++x) {
                const TvxColor c = b->Pixels(x, y);
                if (!(c >> 24)) continue;
                count += c == color;
                box = {std::min(box.Left, float(x)), std::min(box.Top, float(y)), std::max(box.Right, float(x + 1)),
                       std::max(box.Bottom, float(y + 1))};
            }
        return box;
    }
};

TEST_F(Bitmap32Text, ExtentGrowsWithTheTextAndTheFont) {
    auto bitmap = MakeOwned<TvxBitmap32>();
    bitmap->SetSize(10, 10);
    bitmap->Canvas()->Font()->SetSize(12);
    TvxPoint shortText, longText, empty;
    bitmap->TextExtent("Hello", shortText);
    bitmap->TextExtent("Hello, world", longText);
    bitmap->TextExtent("", empty);
    EXPECT_GT(shortText.X, shortText.Y);
    // The second text has 12 characters against 5; 1.8 rather than 2.4 leaves room for narrow ones
    // such as the comma and the space.
    EXPECT_GT(longText.X, shortText.X * 1.8f);
    EXPECT_FLOAT_EQ(longText.Y, shortText.Y);
    EXPECT_EQ(empty.X, 0);
    bitmap->Canvas()->Font()->SetSize(24);
    TvxPoint larger;
    bitmap->TextExtent("Hello", larger);
    EXPECT_NEAR(larger.X, shortText.X * 2, shortText.X * 0.2f);
}

TEST_F(Bitmap32Text, TextOutFillsItsExtentKeepingTheAspect) {
    auto bitmap = MakeOwned<TvxBitmap32>();
    bitmap->SetSize(200, 60);
    bitmap->Clear(0);
    TvxCanvas* canvas = bitmap->Canvas();
    canvas->Font()->SetSize(20);
    canvas->Fill()->SetStyle(vxBrushSolid);
    canvas->Fill()->SetSolidColor(0xFFFF0000);
    // No stroke, so that the painted pixels come from the fill alone.
    canvas->Stroke()->SetStyle(vxBrushNone);
    TvxPoint extent;
    bitmap->TextExtent("Hello", extent);
    bitmap->TextOut("Hello", 30, 10);
    // The caller's font size has to be the same after TextOut.
    EXPECT_FLOAT_EQ(canvas->Font()->Size(), 20);

    int red = 0;
    const TvxRect box = Painted(bitmap.get(), 0xFFFF0000, red);
    // Only fully covered pixels have the exact colour; the softened edge pixels count for the box
    // but not here.
    EXPECT_GT(red, 100);
    // Inside the extent at (30, 10) (a pixel of antialiasing allowed), and the outline's wider side fills it.
    EXPECT_GE(box.Left, 29);
    EXPECT_GE(box.Top, 9);
    EXPECT_LE(box.Right, 30 + extent.X + 1);
    EXPECT_LE(box.Bottom, 10 + extent.Y + 1);
    EXPECT_GE(box.Right - box.Left, extent.X - 2);
    // The glyphs keep their shape: capitals taller than a third of their row's width.
    EXPECT_GT((box.Bottom - box.Top) * 5, box.Right - box.Left);
}

TEST_F(Bitmap32Text, AStrokeThatPaintsOutlinesTheText) {
    const struct {
        TvxBrushStyle Stroke;
        bool Outlined;
    } cases[] = {{vxBrushNone, false}, {vxBrushSolid, true}};
    for (const auto& c : cases) {
        auto bitmap = MakeOwned<TvxBitmap32>();
        bitmap->SetSize(120, 40);
        bitmap->Clear(0);
        TvxCanvas* canvas = bitmap->Canvas();
        canvas->Font()->SetSize(16);
        canvas->Fill()->SetStyle(vxBrushSolid);
        canvas->Fill()->SetSolidColor(0xFFFF0000);
        canvas->Stroke()->SetStyle(c.Stroke);
        canvas->Stroke()->SetSolidColor(0xFF0000FF);
        canvas->SetStrokeThickness(2);
        bitmap->TextOut("Ho", 5, 5);
        int blue = 0;
        Painted(bitmap.get(), 0xFF0000FF, blue);
        // The two runs differ only in the stroke style, so blue can come from nothing but the
        // outline. The threshold of 20 asks for more than a few stray pixels.
        EXPECT_EQ(blue > 20, c.Outlined) << blue;
    }
}

TEST(Bitmap32Classes, CreateBitmap32MakesTheClassAndRejectsOthers) {
    Owned<TvxBitmap32> bitmap(CreateBitmap32(TvxBitmap32::StaticClass()));
    EXPECT_EQ(bitmap->XDotsPerInch(), 96.0f); // AfterConstruction ran
    // TvxBitmap is the base and not a TvxBitmap32, so it has to be refused rather than returned
    // under the wrong type.
    EXPECT_THROW(CreateBitmap32(TvxBitmap::StaticClass()), EInvalidCast);
}

} // namespace
} // namespace zf
