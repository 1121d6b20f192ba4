// TIFF directories read from and written to memory: byte orders both ways, round trips that keep every
// byte, the settled tag set, thumbnails and sub-directories, and damaged input that must end cleanly.

#include <gtest/gtest.h>

#include "framework/stream_classes.h"
#include "metadata/tests/metadata_fixtures.h"
#include "metadata/tif.h"
#include "metadata/tif_ifd.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

using metatest::ByteWriter;
using metatest::Bytes;
using metatest::BytesOf;
using metatest::StreamOf;

// A big-endian TIFF whose first directory sits at 8 and is laid out as the writer lays it out: entries
// sorted, value blocks behind the table in entry order, each at an even position.
Bytes BigEndianTiff(uint32_t userCommentType) {
    ByteWriter w(true);
    w.Text("MM").U16(42).U32(8);
    // The value blocks start at 62: 8 bytes of header, 2 for the count, 4 entries of 12 and 4 for
    // the next link. Make takes 6 bytes and XResolution 8, which gives 68 and 76. Adding an entry
    // moves all three offsets by 12.
    w.U16(4);
    w.Entry(0x010F, 2, 6, 62);                        // Make "Canon" at 62
    w.Entry(0x011A, 5, 1, 68);                        // XResolution 72/1 at 68
    // Two shorts fill exactly the four bytes of the value field, so they stand in the entry itself
    // and have no block behind the table.
    w.EntryBytes(0x0212, 3, 2, {0, 2, 0, 1});         // YCbCrSubSampling 2,1
    w.Entry(0x9286, userCommentType, 10, 76);         // UserComment at 76
    w.U32(0);
    w.Text(std::string("Canon\0", 6));
    w.U32(72).U32(1);
    w.Text(std::string("ASCII\0\0\0hi", 10));
    return w.Get();
}

// Writes the eight-byte header itself and lets the directory write from there. The 8 in the header
// and the 8 in start are the same position and must change together.
Bytes SaveTiff(TTifIFD* ifd, TTifByteOrder order) {
    auto out = MakeOwned<TMemoryStream>();
    ByteWriter header(order == tboMotorola);
    header.Text(order == tboMotorola ? "MM" : "II").U16(42).U32(8);
    out->WriteBuffer(header.Get().data(), 8);
    int64_t start = 8, link = 0;
    ifd->SaveToStream(nullptr, out.get(), start, link, order, nullptr, 0, false);
    return BytesOf(out.get());
}

// Skips the header without reading it, so the order is the one the caller names, whatever "MM" or
// "II" the bytes begin with. The next link is handed back only if asked for, and without a filter
// no selection of values is requested.
Owned<TTifIFD> ParseTiff(const Bytes& bytes, TTifByteOrder order, uint32_t* next = nullptr,
                         TTifTags* filter = nullptr) {
    auto stream = StreamOf(bytes);
    stream->SetPosition(8);
    auto ifd = MakeOwned<TTifIFD>();
    const uint32_t link = ifd->ParseFromStream("", stream.get(), order, true, 0, false, nullptr, false, -1, false, filter);
    if (next) *next = link;
    return ifd;
}

TEST(TifDirectory, BigEndianValuesReadInOrderAndSaveByteIdenticalTwice) {
    const Bytes input = BigEndianTiff(7);
    auto ifd = ParseTiff(input, tboMotorola);
    ASSERT_EQ(ifd->Tags()->Count(), 4);
    EXPECT_EQ(VarToStr(ifd->FindTag(0x0212)->Value()), "2,1");
    EXPECT_EQ(VarToStr(ifd->FindTag(0x010F)->Value()), "Canon");
    EXPECT_DOUBLE_EQ(ifd->FindTag(0x011A)->Value().AsDouble(), 72.0);
    EXPECT_EQ(ifd->FindTag(0x9286)->DataFormat(), tdfUndefined);

    // The UserComment keeps its kind (UNDEFINED), so the saved bytes are the read ones.
    Bytes expected = input;
    const Bytes first = SaveTiff(ifd.get(), tboMotorola);
    EXPECT_EQ(first, expected);
    auto again = ParseTiff(first, tboMotorola);
    EXPECT_EQ(SaveTiff(again.get(), tboMotorola), expected);
    // Saving the same object again must give the same bytes, so a save may not leave changes in
    // the directory that alter the next one.
    EXPECT_EQ(SaveTiff(again.get(), tboMotorola), expected);
}

TEST(TifDirectory, SavedLittleEndianReadsTheSameValues) {
    auto ifd = ParseTiff(BigEndianTiff(7), tboMotorola);
    // The values were read as big-endian and are turned for this file; copying their bytes as they
    // stood would make the 72 unreadable below.
    const Bytes intel = SaveTiff(ifd.get(), tboIntel);
    auto back = ParseTiff(intel, tboIntel);
    EXPECT_EQ(VarToStr(back->FindTag(0x0212)->Value()), "2,1");
    EXPECT_EQ(VarToStr(back->FindTag(0x010F)->Value()), "Canon");
    EXPECT_DOUBLE_EQ(back->FindTag(0x011A)->Value().AsDouble(), 72.0);
}

TEST(TifDirectory, PeersReadWhatWeWrite) {
    auto ifd = ParseTiff(BigEndianTiff(7), tboMotorola);
    testkit::TempDir dir;
    for (TTifByteOrder order : {tboMotorola, tboIntel}) {
        const Bytes bytes = SaveTiff(ifd.get(), order);
        const std::string file = dir.File(order == tboMotorola ? "mm.tif" : "ii.tif");
        testkit::WriteFileBytes(file, std::string(bytes.begin(), bytes.end()));
        // With three -s options exiftool prints bare values, one to a line in the order asked for,
        // which is why the expected text has no names. Both byte orders must give the same four
        // lines.
        const std::string out =
            testkit::MustRunTool("exiftool -s -s -s -Make -XResolution -YCbCrSubSampling -UserComment " + file);
        EXPECT_EQ(out, "Canon\n72\nYCbCr4:2:2 (2 1)\nhi\n") << (order == tboMotorola ? "MM" : "II");
    }
}

TEST(TifDirectory, EntryCountsAreTriedInTheOtherByteOrder) {
    // 0x0300 little-endian is 768 and means 3 big-endian entries.
    ByteWriter w(true);
    w.Text("MM").U16(42).U32(8).U16(3);
    // Each value is one more than the entry's index, so tag 0x0102 holds 3. Reading it back shows
    // that the entries, and not just their count, are taken in the other order.
    for (int i = 0; i < 3; ++i) w.EntryBytes(0x0100 + i, 3, 1, {0, static_cast<uint8_t>(i + 1)});
    w.U32(0);
    auto ifd = ParseTiff(w.Get(), tboIntel);
    ASSERT_EQ(ifd->Tags()->Count(), 3);
    EXPECT_EQ(VarToStr(ifd->FindTag(0x0102)->Value()), "3");

    ByteWriter big(false);
    // 0x7070 is the same number in both orders, 28784, so trying the other one does not help. No
    // entries follow, and the result must be an empty directory.
    big.Text("II").U16(42).U32(8).U16(0x7070);
    auto none = ParseTiff(big.Get(), tboIntel);
    EXPECT_EQ(none->Tags()->Count(), 0);
}

TEST(TifDirectory, ShortAsciiLivesInTheEntryAndLongerBehindIt) {
    ByteWriter w(false);
    w.Text("II").U16(42).U32(8).U16(2);
    // Four bytes with the closing zero still fit into the value field. The next text needs five,
    // so its entry holds an offset instead: 8 + 2 + 2 * 12 + 4 is 38.
    w.EntryBytes(0x010F, 2, 4, BytesOf(std::string("abc\0", 4)));
    w.Entry(0x0110, 2, 5, 38);
    w.U32(0).Text(std::string("wxyz\0", 5));
    auto ifd = ParseTiff(w.Get(), tboIntel);
    EXPECT_EQ(VarToStr(ifd->FindTag(0x010F)->Value()), "abc");
    // An offset of -1 marks a value that was read from the entry itself.
    EXPECT_EQ(ifd->FindTag(0x010F)->ValueOffset(), -1);
    EXPECT_EQ(VarToStr(ifd->FindTag(0x0110)->Value()), "wxyz");
    EXPECT_EQ(ifd->FindTag(0x0110)->ValueOffset(), 38);
}

TEST(TifDirectory, FilteredReadingKeepsEntriesButOnlyChosenValues) {
    auto filter = MakeOwned<TTifTags>();
    // Only the number matters for the choice; this tag needs neither format nor data.
    filter->Add()->SetTagNumber(0x010F);
    auto ifd = ParseTiff(BigEndianTiff(7), tboMotorola, nullptr, filter.get());
    ASSERT_EQ(ifd->Tags()->Count(), 4);
    EXPECT_EQ(ifd->FindTag(0x010F)->Data()->Size(), 6);
    EXPECT_EQ(ifd->FindTag(0x011A)->Data()->Size(), 0);
    EXPECT_EQ(ifd->FindTag(0x0212)->Data()->Size(), 0);
    // Saving must not claim value bytes it does not have: the unread entries are left out.
    auto back = ParseTiff(SaveTiff(ifd.get(), tboMotorola), tboMotorola);
    EXPECT_EQ(back->Tags()->Count(), 1);
    EXPECT_EQ(VarToStr(back->FindTag(0x010F)->Value()), "Canon");
}

TEST(TifDirectory, HugeCountsAreDroppedWithoutAllocating) {
    ByteWriter w(false);
    w.Text("II").U16(42).U32(8).U16(3);
    w.Entry(0x0111, 4, 40000000, 50);  // strip offsets beyond any input
    w.Entry(37724, 7, 40000000, 50);   // Photoshop layers are kept (value left in the file)
    w.Entry(0x0110, 5, 0xFFFFFFFF, 8); // rationals: 32 GiB claimed
    w.U32(0);
    auto ifd = ParseTiff(w.Get(), tboIntel);
    // An entry with an impossible size is removed altogether, while the Photoshop one stays and
    // has just no data. The rational's size, 0xFFFFFFFF times 8, does not fit in 32 bits and would
    // wrap to a smaller number there.
    EXPECT_EQ(ifd->FindTag(0x0111), nullptr);
    ASSERT_NE(ifd->FindTag(37724), nullptr);
    EXPECT_EQ(ifd->FindTag(37724)->Data()->Size(), 0);
    EXPECT_EQ(ifd->FindTag(0x0110), nullptr);
}

TEST(TifDirectory, ThumbnailsAreKeptOnlyWhenTheyLookLikePictures) {
    for (const Bytes& head : {Bytes{0xFF, 0xD8}, Bytes{'I', 'I'}, Bytes{'M', 'M'}, Bytes{'G', 'I'}}) {
        ByteWriter w(false);
        w.Text("II").U16(42).U32(8).U16(2);
        // 513 holds the thumbnail's position and 514 its length. With two entries the table ends
        // at 38, where the 16 bytes written next begin.
        w.Entry(513, 4, 1, 38).Entry(514, 4, 1, 16).U32(0);
        w.U8(head[0]).U8(head[1]).Text(std::string(14, 'x'));
        auto ifd = ParseTiff(w.Get(), tboIntel);
        // JPEG data and both TIFF byte-order marks are accepted; "GI" is not, although its
        // position and length are just as valid.
        EXPECT_EQ(ifd->ThumbDataStream()->Size(), head[0] == 'G' ? 0 : 16) << head[0];
    }
}

TEST(TifDirectory, ThumbnailsOfTwelveBytesOrMoreFollowTheData) {
    // The two sizes stand on either side of the limit, so a shifted comparison fails one of them.
    for (int size : {11, 12}) {
        auto ifd = MakeOwned<TTifIFD>();
        TTifTag* make = ifd->Tags()->Add();
        make->SetTagNumber(0x010F);
        make->SetDataFormat(tdfAsciiString);
        make->SetValue(Variant("Maker"));
        Bytes thumb(size, 0xAB);
        // Without the JPEG mark the reader would turn the thumbnail away, and the 12-byte case
        // would fail for the wrong reason.
        thumb[0] = 0xFF;
        thumb[1] = 0xD8;
        ifd->ThumbDataStream()->WriteBuffer(thumb.data(), size);
        const Bytes saved = SaveTiff(ifd.get(), tboIntel);
        auto back = ParseTiff(saved, tboIntel);
        ASSERT_NE(back->FindTag(513), nullptr);
        ASSERT_NE(back->FindTag(514), nullptr);
        if (size < 12) {
            EXPECT_EQ(back->ThumbDataStream()->Size(), 0);
            // Header, count, three entries, next link and "Maker" with its zero make 56 bytes.
            // Tags 513 and 514 are still written, but no thumbnail bytes follow.
            EXPECT_EQ(saved.size(), 8u + 2 + 3 * 12 + 4 + 6);
        } else {
            EXPECT_EQ(back->ThumbDataStream()->Size(), size);
            EXPECT_EQ(back->FindTag(514)->Value().AsInt64(), size);
        }
    }
}

TEST(TifDirectory, SubDirectoriesAreListedOnePerElement) {
    testkit::TempDir dir;
    auto tif = MakeOwned<TTif>();
    tif->SetFileName(dir.File("subs.tif"));
    auto ifd = MakeOwned<TTifIFD>();
    for (int i = 0; i < 3; ++i) {
        // Each child gets its own width, 100 to 102, so a lost, doubled or swapped directory shows
        // up at the end.
        TTifIFD* sub = ifd->SubIFDs()->Add();
        TTifTag* tag = sub->Tags()->Add();
        tag->SetTagNumber(0x0100);
        tag->SetDataFormat(tdfUnsignedLong);
        tag->SetValue(Variant(100 + i));
    }
    auto out = MakeOwned<TMemoryStream>();
    ByteWriter header(false);
    header.Text("II").U16(42).U32(8);
    out->WriteBuffer(header.Get().data(), 8);
    int64_t start = 8, link = 0;
    // This save passes a TTif, which SaveTiff does not, so header and start are set up here by
    // hand.
    ifd->SaveToStream(tif.get(), out.get(), start, link, tboIntel, nullptr, 0, false);
    const Bytes saved = BytesOf(out.get());
    // Saving adds tag 330 to the directory in memory as well, with one element for each child.
    EXPECT_EQ(ifd->FindTag(330)->Components(), 3);
    auto back = ParseTiff(saved, tboIntel);
    ASSERT_EQ(back->SubIFDs()->Count(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(back->SubIFDs()->Items(i)->FindTag(0x0100)->Value().AsInt64(), 100 + i);
}

TEST(TifDirectory, LoopingSubDirectoriesEndQuickly) {
    // A sub-directory list that points at its own directory, whose next link points back again.
    ByteWriter w(false);
    w.Text("II").U16(42).U32(8).U16(1);
    // Type 13 is a directory offset, and 8 is the position of this very directory, so following it
    // without a limit would never end.
    w.Entry(330, 13, 1, 8);
    w.U32(8);
    auto ifd = ParseTiff(w.Get(), tboIntel);
    int total = 0;
    // A lambda cannot name itself through auto while it is being defined; std::function lets it
    // call itself.
    std::function<void(TTifIFD*)> count = [&](TTifIFD* d) {
        for (int i = 0; i < d->SubIFDs()->Count(); ++i) {
            ++total;
            count(d->SubIFDs()->Items(i));
        }
    };
    count(ifd.get());
    // The limit is a ceiling and not the expected number: what matters is that reading stops
    // early.
    EXPECT_LE(total, 16);
}

TEST(TifDirectory, TruncatedInputLeavesLessButNeverFails) {
    const Bytes full = BigEndianTiff(7);
    // Covers each length from nothing up to the whole input, so the cut falls once inside every
    // field.
    for (size_t cut = 0; cut <= full.size(); ++cut) {
        Bytes part(full.begin(), full.begin() + static_cast<long>(cut));
        // The parse begins at position 8, so shorter pieces are filled up with zeros to reach it.
        if (part.size() < 8) part.resize(8, 0);
        auto ifd = ParseTiff(part, tboMotorola);
        EXPECT_LE(ifd->Tags()->Count(), 4);
        (void)SaveTiff(ifd.get(), tboMotorola);
    }
}

TEST(TifDirectory, SettledSetAndKindFlags) {
    auto ifd = MakeOwned<TTifIFD>();
    // 0 stands for a tag whose number was never set. The two that remain come back sorted, 0x0131
    // (305) before 59933.
    for (int number : {59932, 59933, 0x0131, 0}) {
        TTifTag* tag = ifd->Tags()->Add();
        tag->SetTagNumber(number);
        tag->SetDataFormat(tdfAsciiString);
        tag->SetValue(Variant("x"));
    }
    // Padding (59932) and unset tags go; the maker note's offset shift (59933) stays.
    auto back = ParseTiff(SaveTiff(ifd.get(), tboIntel), tboIntel);
    ASSERT_EQ(back->Tags()->Count(), 2);
    EXPECT_EQ(back->Tags()->Items(0)->TagNumber(), 0x0131);
    EXPECT_EQ(back->Tags()->Items(1)->TagNumber(), 59933);

    // Without a name the directory allows all six kinds, the low six bits. A known name narrows
    // this to one bit, and is accepted in lower case.
    EXPECT_EQ(ifd->KindFlags(), 63);
    ifd->SetName("gps");
    EXPECT_EQ(ifd->KindFlags(), 16);
    TTifTag* tag = ifd->Tags()->Add();
    // A number means nothing without its directory: the tag asks its owner for the kind, so 2 is a
    // latitude under "gps" and another tag once the same directory is called "Exif". The name must
    // therefore follow a later change.
    tag->SetOwnerIFD(ifd.get());
    tag->SetTagNumber(2);
    EXPECT_EQ(tag->TagName(), "GPSLatitude");
    ifd->SetName("Exif");
    EXPECT_EQ(tag->TagName(), "InteroperabilityVersion");
}

} // namespace
} // namespace zf

namespace zf {
namespace {

TEST(TifDirectory, ComponentTextKeepsTagsThumbnailAndBytes) {
    auto ifd = ParseTiff(BigEndianTiff(7), tboMotorola);
    const uint8_t thumb[] = {0xFF, 0xD8, 1, 2, 3};
    ifd->ThumbDataStream()->WriteBuffer(thumb, 5);
    const std::string text = ifd->AsString();
    auto copy = MakeOwned<TTifIFD>();
    copy->FromString(text);
    ASSERT_EQ(copy->Tags()->Count(), 4);
    EXPECT_EQ(VarToStr(copy->FindTag(0x0212)->Value()), "2,1");
    EXPECT_EQ(VarToStr(copy->FindTag(0x010F)->Value()), "Canon");
    // The saved files cannot show this: five bytes are under the twelve a thumbnail needs to be
    // written, so its size is checked here on the copy.
    EXPECT_EQ(copy->ThumbDataStream()->Size(), 5);
    // Comparing complete saves covers what the checks above do not name, such as formats, counts
    // and the order of the tags.
    EXPECT_EQ(SaveTiff(copy.get(), tboMotorola), SaveTiff(ifd.get(), tboMotorola));
}

} // namespace
} // namespace zf
