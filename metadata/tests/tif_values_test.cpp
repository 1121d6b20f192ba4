// What a filled TTif answers and how it is edited: file kinds and presence, thumbnails, removals, the colour
// profile, copying into another container, camera values, the dump, values by name and photo dates.

#include <gtest/gtest.h>

#include "framework/stream_classes.h"
#include "metadata/tests/tiff_builder.h"
#include "metadata/tif.h"
#include "metadata/tif_ifd.h"
#include "metadata/tif_unit.h"
#include "rtl/date_time.h"
#include "rtl/string_list.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

using metatest::Bytes;

// Adds one tag to the directory with owner, number and format in place before the value is given.
// The returned pointer lets a test change the value later, as the orientation and date tests do.
TTifTag* Put(TTifIFD* ifd, int number, TTifTagDataFormat format, const Variant& value) {
    TTifTag* tag = ifd->Tags()->Add();
    tag->SetOwnerIFD(ifd);
    tag->SetTagNumber(number);
    tag->SetDataFormat(format);
    tag->SetValue(value);
    return tag;
}

// Fills a tag with raw bytes instead of a converted value. The count is in elements of the format,
// not in bytes: 20 bytes of unsigned shorts are 10 components, and 32 bytes of rationals are 4.
// Empty input writes nothing but still sets the count.
TTifTag* PutBytes(TTifIFD* ifd, int number, TTifTagDataFormat format, const Bytes& bytes, int64_t count) {
    TTifTag* tag = ifd->Tags()->Add();
    tag->SetOwnerIFD(ifd);
    tag->SetTagNumber(number);
    tag->SetDataFormat(format);
    if (!bytes.empty()) tag->Data()->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    // Writing leaves the position at the end, so the stream is rewound for whoever reads the tag
    // next.
    tag->Data()->SetPosition(0);
    tag->SetComponents(count);
    return tag;
}

// Packs each pair as two little-endian 32-bit numbers, numerator first: {28, 10} becomes 1C 00 00
// 00 0A 00 00 00. Four pairs make the 32 bytes of a lens specification.
Bytes Rationals(std::initializer_list<std::pair<uint32_t, uint32_t>> values) {
    Bytes b;
    for (auto [n, d] : values)
        for (uint32_t v : {n, d})
            for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return b;
}

// Builds a container in memory with one directory holding Make (271) and, if given, Model (272).
// The file name only sets the kind and maker-dependent paths start from the Make, so no file needs
// to exist. An empty make is still stored as a tag; an empty model is left out.
Owned<TTif> Camera(const std::string& fileName, const std::string& make, const std::string& model = "") {
    auto tif = MakeOwned<TTif>();
    tif->SetFileName(fileName);
    TTifIFD* ifd0 = tif->IFDs()->Add();
    ifd0->SetOwnerTif(tif.get());
    Put(ifd0, 271, tdfAsciiString, Variant(make));
    if (!model.empty()) Put(ifd0, 272, tdfAsciiString, Variant(model));
    return tif;
}

// Replaces the content with the given number of bytes, all 1. They are no valid picture or
// profile; the tests that use them look at sizes.
void Fill(TDataMemoryStream* stream, int64_t size) {
    Bytes b(static_cast<size_t>(size), 1);
    stream->Clear();
    stream->WriteBuffer(b.data(), size);
}

// A file can be of several kinds at once: a .THM counts as JPEG, CRW and raw, and a .dng counts as
// raw but not as TIFF. Letter case does not matter, and a dot in a folder name does not make an
// extension, as d.jpg/file shows.
TEST(TifKinds, ExtensionsDecideTheKinds) {
    const struct {
        const char* Name;
        bool Jpeg, Tif, Dng, Crw, Raw, Psp;
    } rows[] = {
        {"IMG_0001.THM", true, false, false, true, true, false}, {"photo.TIFF", false, true, false, false, false, false},
        {"scan.dng", false, false, true, false, true, false},   {"noext", false, false, false, false, false, false},
        {"a.JPE", true, false, false, false, false, false},     {"x.pspimage", false, false, false, false, false, true},
        {"d.jpg/file", false, false, false, false, false, false},
    };
    // One container serves all rows, so the answers must follow the current file name and not an
    // earlier one.
    auto tif = MakeOwned<TTif>();
    for (const auto& r : rows) {
        tif->SetFileName(r.Name);
        EXPECT_EQ(tif->IsJpeg(), r.Jpeg) << r.Name;
        EXPECT_EQ(tif->IsTif(), r.Tif) << r.Name;
        EXPECT_EQ(tif->IsDng(), r.Dng) << r.Name;
        EXPECT_EQ(tif->IsCrw(), r.Crw) << r.Name;
        EXPECT_EQ(tif->IsRaw(), r.Raw) << r.Name;
        EXPECT_EQ(tif->IsPsp(), r.Psp) << r.Name;
    }
}

TEST(TifPresence, GpsNeedsAPositionAndThumbnailsAreChosenInOrder) {
    auto tif = MakeOwned<TTif>();
    EXPECT_FALSE(tif->HasMetaData());
    // An altitude (tag 6) alone is no position; the latitude (tag 2) added below makes HasGPS
    // true.
    Put(tif->GPSIFD(), 6, tdfUnsignedRational, Variant(40));
    EXPECT_FALSE(tif->HasGPS());
    Put(tif->GPSIFD(), 2, tdfUnsignedRational, Variant(35));
    EXPECT_TRUE(tif->HasGPS());

    // Three directories each get a thumbnail. ThumbStream takes the first, 10000 bytes, and
    // LargestThumbStream the 160000 in the middle, so neither simply takes the last one.
    for (int size : {10000, 160000, 20000}) Fill(tif->IFDs()->Add()->ThumbDataStream(), size);
    EXPECT_EQ(tif->ThumbStream()->Size(), 10000);
    EXPECT_EQ(tif->LargestThumbStream()->Size(), 160000);
    // A thumbnail in the Exif directory goes before those of the other directories, even with only
    // 5 bytes.
    Fill(tif->ExifIFD()->ThumbDataStream(), 5);
    EXPECT_EQ(tif->ThumbStream()->Size(), 5);
    // The result is false although the thumbnails are gone afterwards, so callers cannot read it
    // as a sign that there was nothing to remove.
    EXPECT_FALSE(tif->RemoveThumbnail());
    EXPECT_EQ(tif->ThumbStream(), nullptr);
}

TEST(TifEditing, RemovalsTakeWhatTheyNameAndNoMore) {
    auto jpeg = Camera("a.jpg", "Canon");
    Put(jpeg->IFDs()->Items(0), 274, tdfUnsignedShort, Variant(1));
    Put(jpeg->ExifIFD(), 34855, tdfUnsignedShort, Variant(100));
    EXPECT_TRUE(jpeg->RemoveExif());
    EXPECT_FALSE(jpeg->HasExif());
    EXPECT_EQ(jpeg->ExifIFD()->Tags()->Count(), 0);
    // The result tells whether something was removed, so a second call on the emptied container
    // answers false.
    EXPECT_FALSE(jpeg->RemoveExif());

    auto tiff = Camera("a.tif", "Canon");
    // In a TIFF the first directory also describes the picture, so RemoveExif must leave tags such
    // as ImageWidth (256) there. The Make, the thumbnail and the second directory go.
    Put(tiff->IFDs()->Items(0), 256, tdfUnsignedShort, Variant(64));
    Fill(tiff->IFDs()->Items(0)->ThumbDataStream(), 100);
    TTifIFD* second = tiff->IFDs()->Add();
    Put(second, 271, tdfAsciiString, Variant(std::string("Other")));
    EXPECT_TRUE(tiff->RemoveExif());
    ASSERT_EQ(tiff->IFDs()->Count(), 1);
    EXPECT_NE(tiff->FindTag(256), nullptr);
    EXPECT_EQ(tiff->FindTag(271), nullptr);
    EXPECT_EQ(tiff->IFDs()->Items(0)->ThumbDataStream()->Size(), 0);

    auto sized = MakeOwned<TTif>();
    // The limit itself is still allowed: with 2048 the tags of 2049 and 5000 bytes are removed,
    // from the Exif and the GPS directory alike, and the one of exactly 2048 stays. The total
    // falls from 9097 to 2048.
    PutBytes(sized->ExifIFD(), 1, tdfUndefined, Bytes(2049, 0), 2049);
    PutBytes(sized->ExifIFD(), 2, tdfUndefined, Bytes(2048, 0), 2048);
    PutBytes(sized->GPSIFD(), 3, tdfUndefined, Bytes(5000, 0), 5000);
    EXPECT_EQ(sized->TotalTagDataSize(), 2049 + 2048 + 5000);
    sized->RemoveOversizedTags(2048);
    EXPECT_EQ(sized->TotalTagDataSize(), 2048);

    auto nikon = Camera("n.nef", "NIKON CORPORATION");
    // The EXIF value 1 says sRGB, but the maker note's MODE2 wins and gives AdobeRGB. RemoveICM
    // takes out both the parsed maker notes and their raw block (37500), after which the EXIF
    // value decides again.
    Put(nikon->ExifIFD(), 40961, tdfUnsignedShort, Variant(1));
    Put(nikon->ExifIFD(), 37500, tdfUndefined, Variant(std::string("note")));
    Put(nikon->MakerNotes(), 141, tdfAsciiString, Variant(std::string("MODE2")));
    EXPECT_EQ(nikon->ColorSpace(), "AdobeRGB");
    EXPECT_TRUE(nikon->RemoveICM());
    EXPECT_EQ(nikon->MakerNotes()->Tags()->Count(), 0);
    EXPECT_EQ(nikon->ExifIFD()->FindTag(37500), nullptr);
    EXPECT_EQ(nikon->ColorSpace(), "sRGB");
}

TEST(TifEditing, EmbeddedProfilesNeedMoreThanTwelveBytes) {
    auto tif = MakeOwned<TTif>();
    auto stream = MakeOwned<TDataMemoryStream>();
    // Eleven bytes are refused without creating any metadata. Twelve are stored as tag 34675 but
    // do not yet count as a profile; 300 do, and come back at full length.
    Fill(stream.get(), 11);
    tif->UpdateEmbeddedColorProfile(stream.get());
    EXPECT_FALSE(tif->HasExif());
    Fill(stream.get(), 12);
    tif->UpdateEmbeddedColorProfile(stream.get());
    ASSERT_NE(tif->FindTag(34675), nullptr);
    EXPECT_EQ(tif->FindTag(34675)->Components(), 12);
    EXPECT_FALSE(tif->HasEmbeddedColorProfile());
    Fill(stream.get(), 300);
    tif->UpdateEmbeddedColorProfile(stream.get());
    EXPECT_TRUE(tif->HasEmbeddedColorProfile());
    auto out = MakeOwned<TDataMemoryStream>();
    tif->ExtractEmbeddedColorProfile(out.get());
    EXPECT_EQ(out->Size(), 300);
    // The stored bytes are all 1, so there is no description to take a name from and the answer is
    // empty.
    EXPECT_EQ(tif->EmbeddedColorProfileName(), "") << "not a profile";
}

TEST(TifEditing, CopiesCarryTheCommentAndSurviveAModelFile) {
    testkit::TempDir dir;
    auto source = Camera("a.jpg", "Canon", "EOS");
    source->SetJPGCommentString("hello comment");
    Put(source->ExifIFD(), 34855, tdfUnsignedShort, Variant(800));
    Fill(source->ExifIFD()->ThumbDataStream(), 40);
    const std::string model = dir.File("tif.model");
    // The model file is the container's own saved form, not a picture. Comment, tags and the
    // directory's name must all come back from it.
    source->SaveToFile(model);
    auto loaded = MakeOwned<TTif>();
    loaded->LoadFromFile(model);
    EXPECT_EQ(loaded->JPGCommentString(), "hello comment");
    EXPECT_EQ(loaded->CameraModel(), "EOS");
    EXPECT_EQ(loaded->ISOValue(), "800");
    EXPECT_EQ(loaded->ExifIFD()->Name(), "Exif");

    auto copy = MakeOwned<TTif>();
    copy->SetJPGCommentString("old");
    // Assign makes the target equal to the source, so an empty comment in the source also clears
    // the one the target had.
    source->SetJPGCommentString("");
    copy->Assign(source.get());
    EXPECT_FALSE(copy->HasJPGComment());

    auto target = Camera("b.tif", "Nikon", "D1");
    // Tag 513 is the offset of a JPEG thumbnail, so the target's first directory already has a
    // thumbnail entry. The source keeps its 40 bytes in the Exif directory, and SyncToTif brings
    // them into this one.
    Put(target->IFDs()->Items(0), 513, tdfUnsignedLong, Variant(0));
    source->SyncToTif(target.get());
    EXPECT_EQ(target->CameraMake(), "Canon");
    EXPECT_EQ(target->CameraModel(), "EOS");
    EXPECT_EQ(target->ISOValue(), "800");
    EXPECT_EQ(target->IFDs()->Items(0)->ThumbDataStream()->Size(), 40);
}

// The four rationals are shortest and longest focal length, then the widest aperture at each.
// Equal ends are written once, so 50 to 50 becomes 50mm, and an aperture of 0 leaves out the F
// part. 105/10 keeps its decimal as 10.5.
TEST(TifCamera, LensTextsFromTheLensSpecification) {
    const struct {
        std::initializer_list<std::pair<uint32_t, uint32_t>> Spec;
        const char* Text;
    } rows[] = {
        {{{24, 1}, {70, 1}, {28, 10}, {28, 10}}, "24-70mm  F2.8"},
        {{{18, 1}, {55, 1}, {35, 10}, {56, 10}}, "18-55mm  F3.5-5.6"},
        {{{50, 1}, {50, 1}, {0, 1}, {0, 1}}, "50mm"},
        {{{105, 10}, {105, 10}, {4, 1}, {4, 1}}, "10.5mm  F4"},
    };
    for (const auto& r : rows) {
        auto tif = Camera("a.jpg", "Sony");
        PutBytes(tif->ExifIFD(), 42034, tdfUnsignedRational, Rationals(r.Spec), 4);
        EXPECT_EQ(tif->LensInformation(), r.Text);
        EXPECT_EQ(tif->TagValueByName("LensInfo"), r.Text);
    }
    // Without a lens specification the text comes from the LensModel tag (42036) instead.
    auto model = Camera("a.jpg", "Sony");
    Put(model->ExifIFD(), 42036, tdfAsciiString, Variant(std::string("FE 50mm")));
    EXPECT_EQ(model->LensInformation(), "FE 50mm");
}

TEST(TifCamera, MakersKeepTheirValuesApart) {
    auto canon = Camera("c.cr2", "Canon", "Canon EOS 5D");
    std::string settings;
    for (int i = 0; i < 21; ++i) settings += (i ? "," : "") + std::string(i == 20 ? "1" : i == 11 ? "9" : "0");
    TTifTag* record = canon->MakerNotes()->Tags()->Add();
    // This is the Canon settings record: 21 words of which only word 11 (value 9) and word 20
    // (value 1) are set. There is no exposure program tag in the Exif directory, so the 6 below
    // can only come from this record.
    record->SetTagNumber(1);
    record->SetDataFormat(tdfUnsignedShort);
    Bytes shorts;
    for (int i = 0; i < 21; ++i) {
        const int v = i == 20 ? 1 : i == 11 ? 9 : 0;
        // Each word is stored low byte first with a zero high byte, 42 bytes in all, which matches
        // the 21 components set below.
        shorts.push_back(static_cast<uint8_t>(v));
        shorts.push_back(0);
    }
    record->Data()->WriteBuffer(shorts.data(), static_cast<int64_t>(shorts.size()));
    record->SetComponents(21);
    EXPECT_EQ(canon->ExposureProgram(), "6");

    // With ten words, words 11 and 20 lie behind the end of the record. The answer must then be 0
    // and not whatever follows the data.
    auto shortRecord = Camera("c.cr2", "Canon");
    PutBytes(shortRecord->MakerNotes(), 1, tdfUnsignedShort, Bytes(20, 0), 10);
    EXPECT_EQ(shortRecord->ExposureProgram(), "0");

    auto nikon = Camera("n.nef", "NIKON");
    // Nikon's ISO is the second of two words: bytes 90 01 read little-endian give 0x0190, which is
    // 400.
    PutBytes(nikon->MakerNotes(), 2, tdfUnsignedShort, {0, 0, 0x90, 1}, 2);
    EXPECT_EQ(nikon->ISOValue(), "400");

    // White balance of a Canon 350D sits at byte 58 of the colour data.
    auto eos = Camera("e.cr2", "Canon", "Canon EOS 350D DIGITAL");
    // Sixty bytes are 30 words, so the value is the last one: 10 15 read low byte first is 0x1510,
    // or 5392.
    Bytes color(60, 0);
    color[58] = 0x10;
    color[59] = 0x15;
    PutBytes(eos->MakerNotes(), 16385, tdfUnsignedShort, color, 30);
    EXPECT_EQ(eos->WhiteBalanceTemp(), 0x1510);
    // Colour data too short to reach byte 58 gives the default of 5504, the same answer as a
    // camera without such data.
    auto shortColor = Camera("e.cr2", "Canon", "Canon EOS 350D DIGITAL");
    PutBytes(shortColor->MakerNotes(), 16385, tdfUnsignedShort, Bytes(8, 0), 4);
    EXPECT_EQ(shortColor->WhiteBalanceTemp(), 5504);
    EXPECT_EQ(Camera("n.nef", "NIKON")->WhiteBalanceTemp(), 5504);
}

TEST(TifCamera, DimensionsFollowTheOrientation) {
    auto tiff = Camera("a.tif", "X");
    Put(tiff->IFDs()->Items(0), 256, tdfUnsignedLong, Variant(3000));
    Put(tiff->IFDs()->Items(0), 257, tdfUnsignedLong, Variant(2000));
    // Orientation 8 turns the picture by a quarter, so width and height change places; 3 is a half
    // turn and keeps them.
    TTifTag* orientation = Put(tiff->IFDs()->Items(0), 274, tdfUnsignedShort, Variant(8));
    EXPECT_EQ(tiff->Dimensions(), "2000x3000");
    orientation->SetValue(Variant(3));
    EXPECT_EQ(tiff->Dimensions(), "3000x2000");
    EXPECT_EQ(tiff->ImgDimensions(), "3000x2000");

    // Extended-sequential and progressive frames carry the size as the baseline one does; a table marker
    // (DHT) in the frame codes' range does not.
    InitTifUnit();
    // The destructor ends the unit however the test leaves its body, also when a tool call throws,
    // so the next test can start it afresh.
    struct TTifUnitEnd {
        ~TTifUnitEnd() { DoneTifUnit(); }
    } tifUnitEnd;
    testkit::TempDir dir;
    for (uint16_t frame : {0xFFC1, 0xFFC2, 0xFFC3}) {
        const Bytes bytes = metatest::JpegWith({}, 40, 30, frame);
        testkit::WriteFileBytes(dir.File("p.jpg"), std::string(bytes.begin(), bytes.end()));
        auto jpeg = MakeOwned<TTif>();
        jpeg->SetFileName(dir.File("p.jpg"));
        // Asked before Load, so the size must be read from the file itself; after Load the same
        // size is expected from ImgDimensions.
        EXPECT_EQ(jpeg->JpegDynamicDimensions(), "40x30") << frame;
        jpeg->Load(false, false);
        EXPECT_EQ(jpeg->ImgDimensions(), "40x30") << frame;
    }
    const Bytes table = metatest::JpegWith({}, 40, 30, 0xFFC4);
    testkit::WriteFileBytes(dir.File("t.jpg"), std::string(table.begin(), table.end()));
    auto noFrame = MakeOwned<TTif>();
    noFrame->SetFileName(dir.File("t.jpg"));
    // Without a frame header both numbers stay -1, and the text shows them as they are.
    EXPECT_EQ(noFrame->JpegDynamicDimensions(), "-1x-1");
    // A progressive file an encoder wrote.
    testkit::MustRunTool("convert -size 72x36 xc:red -interlace JPEG '" + dir.File("real.jpg") + "'");
    auto real = MakeOwned<TTif>();
    real->SetFileName(dir.File("real.jpg"));
    real->Load(false, false);
    EXPECT_EQ(real->ImgDimensions(), "72x36");
    EXPECT_EQ(real->JpegDynamicDimensions(), "72x36");

    auto stored = Camera("a.jpg", "X");
    // A stored size text is returned unchanged: orientation 6 would swap the sides of the TIFF
    // case above, but 10x20 stays 10x20.
    stored->SetImgDimensions("10x20");
    Put(stored->IFDs()->Items(0), 274, tdfUnsignedShort, Variant(6));
    EXPECT_EQ(stored->Dimensions(), "10x20");
}

TEST(TifDump, LinesBySectionWithTheByteOrderFirst) {
    auto tif = Camera("a.jpg", "Canon", "EOS");
    // A derived byte order means the tags came from the catalog and not from a file, and the
    // dump's first line says so.
    tif->SetByteOrder(tboDerived);
    Put(tif->ExifIFD(), 34855, tdfUnsignedShort, Variant(100));
    TStringList lines;
    tif->DumpExif(&lines, AllIFDKindFlags, false);
    ASSERT_GT(lines.Count(), 3);
    EXPECT_EQ(lines.Strings(0), "Info=THIS EXIF IS DERIVED FROM THE CATALOG");
    // Each line has the form name=value, so Values finds a line by its name whatever its place in
    // the dump.
    EXPECT_EQ(lines.Values("eXtensible Metadata (XMP) Exists?"), "No");
    EXPECT_EQ(lines.Values("ISO"), "100");
    EXPECT_EQ(lines.Values("Camera Maker"), "Canon");
    // Asked again after the dump, to show that dumping leaves the tags as they were.
    EXPECT_EQ(tif->ISOValue(), "100");
}

TEST(TifDates, PhotoDatesSkipUnusableTagsAndAddSubSeconds) {
    auto tif = Camera("a.jpg", "X");
    // The original date (36867) is all zeros and is passed over, so PhotoDate uses the digitized
    // one (36868) with its sub-seconds (37522). The two-digit year 13 becomes 2013 there, while
    // PhotoDateDigitized returns the year as stored.
    TTifTag* original = Put(tif->ExifIFD(), 36867, tdfAsciiString, Variant(std::string("0000:00:00 00:00:00")));
    Put(tif->ExifIFD(), 36868, tdfAsciiString, Variant(std::string("13:05:01 12:00:00")));
    Put(tif->ExifIFD(), 37522, tdfAsciiString, Variant(std::string("25")));
    std::string text;
    tif->PhotoDate(text);
    EXPECT_EQ(text, "2013:05:01 12:00:00:25");
    tif->PhotoDateDigitized(text);
    EXPECT_EQ(text, "13:05:01 12:00:00:25");

    // Once the original date is usable it is preferred. The 25 is not added, because it belongs to
    // the digitized date.
    original->SetValue(Variant(std::string("2014:02:03 04:05:06")));
    tif->PhotoDate(text);
    EXPECT_EQ(text, "2014:02:03 04:05:06");
    int y, m, d, h, n, s, ms;
    DecodeDateTime(tif->PhotoExifDate(), y, m, d, h, n, s, ms);
    EXPECT_EQ(y, 2014);
    EXPECT_EQ(d, 3);
    EXPECT_EQ(s, 6);

    auto none = Camera("b.jpg", "X");
    // When the only date is all zeros, the text is emptied, replacing what an earlier call left in
    // it, and the numeric date is 0.
    Put(none->IFDs()->Items(0), 306, tdfAsciiString, Variant(std::string("0000:00:00 00:00:00")));
    none->PhotoDate(text);
    EXPECT_EQ(text, "");
    EXPECT_EQ(none->PhotoExifDate(), 0);

    // The empty make adds nothing to the line, and the date goes in without its time, which leaves
    // the date and the ISO value joined by the given separator.
    auto shortText = Camera("c.jpg", "");
    Put(shortText->ExifIFD(), 34855, tdfUnsignedShort, Variant(100));
    Put(shortText->IFDs()->Items(0), 306, tdfAsciiString, Variant(std::string("2015:01:02 03:04:05")));
    shortText->ShortExifString(" ", false, text);
    EXPECT_EQ(text, "2015:01:02 ISO100");
}

} // namespace
} // namespace zf
