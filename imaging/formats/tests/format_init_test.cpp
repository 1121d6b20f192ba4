/*
 * Checks the start-up wiring of the picture formats: which extension leads to which bitmap class
 * and in what order, that embedded colour profiles reach the installed handler, and that a picture
 * too big for memory is refused. The registry and the profile handler outlive a single test. The
 * suite therefore sets up the registry once, the base formats before the plug-ins, and the handler
 * is cleared after each test. The profile test splices a marker into a JPEG by hand, while its
 * TIFF gets a real profile from ImageMagick.
 */
#include "imaging/formats/format_init.h"

#include <gtest/gtest.h>

#include "format_fixtures.h"
#include "imaging/bitmap_formats.h"
#include "imaging/formats/jpeg_bitmap.h"
#include "imaging/formats/png_bitmap.h"
#include "imaging/formats/tiff_bitmap.h"
#include "helpers/number_ranges.h"
#include "helpers/system_info.h"
#include "rtl/exceptions.h"
#include "rtl/string_stream.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

using namespace testkit;

class FormatInit : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The registry may already exist when this suite starts in a shared process; the guard
        // keeps it from being set up twice.
        if (!vxBitmapFormats) InitBitmapFormats();
        InitImageFormats();
    }
    // The profile test's handler captures that test's locals by reference, so it must not stay
    // installed for later loads. Clearing it here also covers a test that ends early on a failure.
    void TearDown() override { SetEmbeddedProfileHandler(nullptr); }
};

TEST_F(FormatInit, RegistersThePlugInsInTheRegistrysOrder) {
    const char* const expected[][2] = {
        {".CVAPIXELS", "TvxBitmap32"}, {".JPG", "TvxJPGBitmap"},  {".JPEG", "TvxJPGBitmap"},
        {".JPE", "TvxJPGBitmap"},      {".THM", "TvxJPGBitmap"},  {".TIF", "TvxTIFBitmap"},
        {".TIFF", "TvxTIFBitmap"},     {".FAX", "TvxTIFBitmap"},  {".PPM", "TvxPPMBitmap"},
        {".ARW", "TvxRAWBitmap"}, {".CR2", "TvxRAWBitmap"}, {".CRW", "TvxRAWBitmap"},
        {".DCR", "TvxRAWBitmap"}, {".DNG", "TvxRAWBitmap"}, {".ERF", "TvxRAWBitmap"},
        {".FFF", "TvxRAWBitmap"}, {".3FR", "TvxRAWBitmap"}, {".IIQ", "TvxRAWBitmap"},
        {".KDC", "TvxRAWBitmap"}, {".MRW", "TvxRAWBitmap"}, {".NEF", "TvxRAWBitmap"},
        {".NRW", "TvxRAWBitmap"}, {".ORF", "TvxRAWBitmap"}, {".ORD", "TvxRAWBitmap"},
        {".PEF", "TvxRAWBitmap"}, {".RAF", "TvxRAWBitmap"}, {".RAW", "TvxRAWBitmap"},
        {".RW2", "TvxRAWBitmap"}, {".RWL", "TvxRAWBitmap"}, {".SR2", "TvxRAWBitmap"},
        {".SRF", "TvxRAWBitmap"}, {".SRW", "TvxRAWBitmap"}, {".X3F", "TvxRAWBitmap"},
        {".MOS", "TvxRAWBitmap"},
        {".PSD", "TvxPSDBitmap"},      {".PDD", "TvxPSDBitmap"},  {".PSB", "TvxPSDBitmap"},
        {".PCD", "TvxPCDBitmap"},      {".PSP", "TvxPSPBitmap"},  {".PSPIMAGE", "TvxPSPBitmap"},
        {".SGI", "TvxGEXBitmap"},      {".RGBA", "TvxGEXBitmap"}, {".RGB", "TvxGEXBitmap"},
        {".BW", "TvxGEXBitmap"},       {".CEL", "TvxGEXBitmap"},  {".PIC", "TvxGEXBitmap"},
        {".CUT", "TvxGEXBitmap"},      {".RLA", "TvxGEXBitmap"},  {".RPF", "TvxGEXBitmap"},
        {".WIN", "TvxGEXBitmap"},      {".VDA", "TvxGEXBitmap"},  {".ICB", "TvxGEXBitmap"},
        {".HDR", "TvxHDRBitmap"},      {".AVI", "TvxAVIBitmap"},  {".MOV", "TvxMOVBitmap"},
        {".MP4", "TvxMOVBitmap"},      {".BMP", "TvxBMPBitmap"},  {".RLE", "TvxBMPBitmap"},
        {".DIB", "TvxBMPBitmap"},      {".PNG", "TvxPNGBitmap"},  {".GIF", "TvxGIFBitmap"},
    };
    // Fatal, because the loop indexes expected by the registry's count.
    ASSERT_EQ(vxBitmapFormats->Count(), int(std::size(expected)));
    for (int i = 0; i < vxBitmapFormats->Count(); ++i) {
        TvxBitmapFormat* format = vxBitmapFormats->Items(i);
        EXPECT_EQ(format->Extension(), expected[i][0]);
        EXPECT_EQ(format->BitmapClass()->ClassName, expected[i][1]);
        EXPECT_EQ(format->GraphicClass()->ClassName, std::string(expected[i][1]) + (i == 0 ? "Gr" : "Gr"));
    }
    // The entry is registered as ".TIF", so the lookup has to ignore case. NewVxBitmap below picks
    // the class from the name's extension; the test makes no such file.
    EXPECT_EQ(vxBitmapFormats->FindExtension(".tif")->Title(), "TIF - Tagged Image File");
    Owned<TvxBitmap32> bitmap(NewVxBitmap("holiday.jpeg"));
    EXPECT_TRUE(Is<TvxJPGBitmap>(bitmap.get()));
    // Registering again updates the entries in place.
    InitImageFormats();
    EXPECT_EQ(vxBitmapFormats->Count(), int(std::size(expected)));
}

TEST_F(FormatInit, EmbeddedProfilesAreHandedOver) {
    TempDir dir;
    std::string received;
    TvxBitmap32* receiver = nullptr;
    SetEmbeddedProfileHandler([&](TvxBitmap32* bitmap, const std::string& profile) {
        receiver = bitmap;
        received = profile;
        EXPECT_EQ(bitmap->Width(), 16); // the pixels are in place first
    });

    // JPEG: an APP2 "ICC_PROFILE" marker (sequence 1 of 1) put after the start of the file.
    MustRun(Convert + " -size 16x8 gradient:red-blue -depth 8 ppm:- | cjpeg > '" + dir.File("plain.jpg") + "'");
    std::string jpeg = ReadFileBytes(dir.File("plain.jpg"));
    std::string profile = "pretend profile bytes";
    // The NUL inside the literal makes the explicit length necessary: 11 characters, the NUL and
    // the two sequence bytes make 14.
    std::string payload = std::string("ICC_PROFILE\0\x01\x01", 14) + profile;
    // A JPEG segment length counts its own two bytes: 14 + 21 + 2 = 37, written high byte first as
    // 00 25. Offset 2 is right after the FF D8 start marker, and FF E2 is APP2.
    size_t length = payload.size() + 2;
    jpeg.insert(2, std::string("\xFF\xE2", 2) + char(length >> 8) + char(length & 0xFF) + payload);
    TStringStream jpegStream(jpeg);
    Owned<TvxJPGBitmap> jpg = MakeOwned<TvxJPGBitmap>();
    jpg->LoadFromStream(&jpegStream);
    EXPECT_EQ(receiver, jpg.get());
    EXPECT_EQ(received, profile);

    // TIFF: tag 34675 as ImageMagick embeds it.
    const std::string icc = "/usr/share/color/icc/ghostscript/srgb.icc";
    MustRun(Convert + " -size 16x8 gradient:red-blue -profile '" + icc + "' '" + dir.File("icc.tif") + "'");
    // Emptied so that nothing left from the JPEG can stand in for the TIFF's profile.
    received.clear();
    Owned<TvxTIFBitmap> tif = MakeOwned<TvxTIFBitmap>();
    tif->LoadFromFile(dir.File("icc.tif"));
    EXPECT_EQ(receiver, tif.get());
    EXPECT_EQ(received, ReadFileBytes(icc));

    // Without a handler the profile is dropped quietly.
    SetEmbeddedProfileHandler(nullptr);
    TStringStream again(jpeg);
    jpg->LoadFromStream(&again);
    EXPECT_EQ(jpg->Width(), 16);
}

// A small picture may pass on a reading a moment old; one the machine cannot hold is refused all the same,
// right after, with the sizes in the message.
TEST_F(FormatInit, MemoryTooShortForAPictureIsReportedAfterSmallOnesPassed) {
    // The small requests come first so that a recent memory reading can be in place; the large one
    // below must not pass on the strength of it.
    for (int i = 0; i < 3; ++i) EXPECT_NO_THROW(CheckAvailableMemory(4096));
    const int64_t beyond = InstalledMemory(false) * 2;
    try {
        CheckAvailableMemory(beyond);
        ADD_FAILURE() << "no error";
    } catch (const EOutOfMemory& e) {
        // rfind with position 0 tests only the start of the text; the available figure that
        // follows changes from run to run and is not compared.
        EXPECT_EQ(e.Message().rfind("Insufficient memory (available: ", 0), 0u) << e.Message();
        EXPECT_NE(e.Message().find("; required: " + GetSizeString(beyond, 0, true) + "). Try to free some memory."),
                  std::string::npos)
            << e.Message();
    }
    // Half of what is there passes only on a fresh look, and the look finds it there.
    EXPECT_NO_THROW(CheckAvailableMemory(AvailableMemory() / 2));
}

} // namespace
} // namespace zf
