// Hostile and damaged files: forged structures load in a child under a 64 MB limit with the work of the
// load (directories, entries and value bytes) bounded by a small multiple of the file's size, counted by the
// load's budget; a strict load of a damaged file raises while the forgiving one keeps what it read.

#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "metadata/tests/tiff_builder.h"
#include "metadata/tif.h"
#include "metadata/tif_ifd.h"
#include "rtl/string_list.h"
#include "testkit/allocation_limit.h"

namespace zf {
namespace {

using namespace metatest;

// Main directories that all name the same sub-directories, which name each other again: every main
// directory would parse the whole fan of them anew.
Bytes SharedSubDirectories(uint32_t mains, uint32_t fan) {
    ByteWriter w(false);
    const uint32_t array = 8, firstSub = array + 4 * fan, dirSize = 2 + 2 * 12 + 4;
    const uint32_t firstMain = firstSub + fan * dirSize;
    w.Text("II").U16(42).U32(firstMain);
    for (uint32_t i = 0; i < fan; ++i) w.U32(firstSub + i * dirSize);
    for (uint32_t i = 0; i < fan; ++i) w.U16(2).Entry(256, 3, 1, i).Entry(330, 4, fan, array).U32(0);
    for (uint32_t m = 0; m < mains; ++m)
        w.U16(2).Entry(256, 3, 1, m).Entry(330, 4, fan, array).U32(m + 1 < mains ? firstMain + (m + 1) * dirSize : 0);
    return w.Get();
}

// Many entries in many directories that all point at the same large value block.
Bytes SharedValueBlock(uint32_t directories, uint32_t entries, uint32_t blockSize) {
    ByteWriter w(false);
    const uint32_t dirSize = 2 + entries * 12 + 4, block = 8 + directories * dirSize;
    w.Text("II").U16(42).U32(8);
    for (uint32_t d = 0; d < directories; ++d) {
        w.U16(entries);
        for (uint32_t e = 0; e < entries; ++e) w.Entry(0xC000 + e, 7, blockSize, block);
        w.U32(d + 1 < directories ? 8 + (d + 1) * dirSize : 0);
    }
    for (uint32_t i = 0; i < blockSize; ++i) w.U8(i & 0xFF);
    return w.Get();
}

// A Nikon maker note holding a TIFF structure whose EXIF directory holds a Nikon maker note again, levels
// deep: each level would read the rest of the file once more.
Bytes NestedNikonNotes(int levels) {
    TiffBuilder innermost(true);
    innermost.Dir({innermost.Ascii(271, "NIKON"), innermost.Short(2, 400)}, true);
    Bytes tiff = innermost.Build();
    for (int level = 1; level < levels; ++level) {
        Bytes note = BytesOf(std::string("Nikon\0\2\0\0\0", 10));
        note.insert(note.end(), tiff.begin(), tiff.end());
        TiffBuilder b(true);
        b.Dir({b.Ascii(271, "NIKON"), b.Pointer(34665, 1)}, true);
        b.Dir({b.Undefined(37500, note)}, false);
        tiff = b.Build();
    }
    return tiff;
}

// Signed rationals whose reduction divides the lowest number by -1.
Bytes LowestOverMinusOne() {
    ByteWriter values(false);
    for (int i = 0; i < 3; ++i) values.U32(static_cast<uint32_t>(INT32_MIN)).U32(static_cast<uint32_t>(-1));
    TiffBuilder b(false);
    b.Dir({b.Ascii(271, "Maker"), {37380, 10, 3, values.Get()}, b.Pointer(34665, 1)}, true);
    b.Dir({{37380, 10, 3, values.Get()}, {0x9999, 10, 3, values.Get()}}, false);
    return b.Build();
}

// Tags and value bytes a container holds, over every directory and sub-directory.
void CountHeld(TTifIFD* ifd, int64_t& tags, int64_t& bytes) {
    tags += ifd->Tags()->Count();
    bytes += ifd->ThumbDataStream()->Size();
    for (int i = 0; i < ifd->Tags()->Count(); ++i) bytes += ifd->Tags()->Items(i)->Data()->Size();
    for (int i = 0; i < ifd->SubIFDs()->Count(); ++i) CountHeld(ifd->SubIFDs()->Items(i), tags, bytes);
}

// Every value of the container as text, as a reader of it would ask.
void EveryValueAsText(TTif* tif) {
    std::function<void(TTifIFD*)> visit = [&](TTifIFD* ifd) {
        for (int i = 0; i < ifd->Tags()->Count(); ++i) {
            VarToStr(ifd->Tags()->Items(i)->Value());
            ifd->Tags()->Items(i)->TagValue();
        }
        for (int i = 0; i < ifd->SubIFDs()->Count(); ++i) visit(ifd->SubIFDs()->Items(i));
    };
    for (int i = 0; i < tif->IFDs()->Count(); ++i) visit(tif->IFDs()->Items(i));
    for (TTifIFD* ifd : {tif->ExifIFD(), tif->ExifInterIFD(), tif->MakerNotes(), tif->GPS(), tif->IPTC()}) visit(ifd);
    TStringList lines;
    tif->DumpExif(&lines, AllIFDKindFlags, true);
}

using HostileFiles = TifFileTest;

TEST_F(HostileFiles, EachLoadsInABoundedChildAndItsWorkStaysWithinAFewTimesItsSize) {
    struct Case {
        std::string Name;
        Bytes File;
        bool Damaged;
    };
    const Case cases[] = {
        {"shared-subdirectories.tif", SharedSubDirectories(200, 8), true},
        {"shared-value-block.tif", SharedValueBlock(40, 100, 60000), true},
        {"nested-nikon-notes.nef", NestedNikonNotes(800), false},
        {"lowest-over-minus-one.tif", LowestOverMinusOne(), false},
    };
    for (const Case& c : cases) {
        const std::string path = Write(c.Name, c.File);
        const int64_t size = static_cast<int64_t>(c.File.size());
        const std::string failure = testkit::RunWithAllocationLimit(
            [&] {
                auto tif = Load(path, true);
                EveryValueAsText(tif.get());
                const TTifReadBudget& work = *tif->ReadBudget();
                int64_t tags = 0, bytes = 0;
                for (int i = 0; i < tif->IFDs()->Count(); ++i) CountHeld(tif->IFDs()->Items(i), tags, bytes);
                for (TTifIFD* ifd : {tif->ExifIFD(), tif->ExifInterIFD(), tif->MakerNotes(), tif->GPS()})
                    CountHeld(ifd, tags, bytes);
                // Every directory takes at least 6 bytes and every entry 12: a few readings of each at most.
                const bool bounded = work.Directories <= 64 + size / 8 && work.Entries <= 1024 + size / 2 &&
                                     work.Bytes <= (1 << 20) + 4 * size && tags <= work.Entries + 8 &&
                                     bytes <= work.Bytes + 4 * tags;
                if (!bounded)
                    std::fprintf(stderr, "%s: %lld bytes, %lld directories, %lld entries, %lld value bytes held\n",
                                 c.Name.c_str(), static_cast<long long>(size),
                                 static_cast<long long>(work.Directories), static_cast<long long>(work.Entries),
                                 static_cast<long long>(bytes));
                return bounded && tif->IFDs()->Count() > 0;
            },
            int64_t(64) << 20);
        EXPECT_EQ(failure, "") << c.Name;
        if (c.Damaged) {
            EXPECT_THROW(Load(path, false), Exception) << c.Name;
        } else {
            EXPECT_NO_THROW(Load(path, false)) << c.Name;
        }
    }

    // The nesting ends one level inside the outer note: the outer note's tags are read, no deeper ones.
    auto nikon = Load(Write("nested.nef", NestedNikonNotes(5)), false);
    EXPECT_EQ(nikon->MakerNotes()->IFDType(), "3");
    EXPECT_NE(nikon->MakerNotes()->FindTag(34665), nullptr);
    EXPECT_LE(nikon->ReadBudget()->Directories, 8);
    // The reduction of the lowest number over -1 leaves the fraction as it is.
    auto lowest = Load(Write("lowest.tif", LowestOverMinusOne()), false);
    EXPECT_EQ(VarToStr(lowest->ExifIFD()->FindTag(37380)->Value()),
              "-2147483648/-1,-2147483648/-1,-2147483648/-1");
}

TEST_F(HostileFiles, AStrictLoadOfADamagedFileRaisesAndTheForgivingOneKeepsWhatItRead) {
    TiffBuilder exif(false);
    exif.Dir({exif.Ascii(315, "Ann Artist"), exif.Ascii(271, "Maker"), exif.Pointer(34665, 1)}, true);
    exif.Dir({exif.Short(34855, 200), exif.Ascii(36867, "2020:01:02 03:04:05")}, false);
    const Bytes tiff = exif.Build();
    const Bytes jpeg = JpegWith({{0xFFFE, BytesOf("kept comment")}, {0xFFE1, ExifSegment(tiff)}}, 64, 48);

    // Cut inside the EXIF segment: the comment before it was read.
    const size_t exifAt = 2 + 4 + 12;
    const Bytes cutJpeg(jpeg.begin(), jpeg.begin() + exifAt + 40);
    // A main chain whose link points past the end, and one whose link points back at its first directory.
    TiffBuilder past(false);
    const int only = past.Dir({past.Ascii(315, "Ann Artist")}, true);
    past.RawNext(only, 1000000);
    TiffBuilder loop(false);
    const int first = loop.Dir({loop.Ascii(315, "Ann Artist")}, true);
    const int second = loop.Dir({loop.Short(256, 2)}, true);
    loop.Link(second, first);
    // A directory that claims more entries than the file holds.
    Bytes cutTable = past.Build();
    cutTable[8] = 9;
    // An EXIF pointer past the end.
    TiffBuilder lost(false);
    lost.Dir({lost.Ascii(315, "Ann Artist"), {34665, 4, 1, {0x00, 0x00, 0x01, 0x00}}}, true);
    // Sub-directories that point back at a directory read already: the EXIF one at the main one, the
    // interoperability one at the EXIF one, and the GPS one at the EXIF one.
    TiffBuilder exifLoop(false);
    exifLoop.Dir({exifLoop.Ascii(315, "Ann Artist"), exifLoop.Pointer(34665, 0)}, true);
    TiffBuilder interLoop(false);
    interLoop.Dir({interLoop.Ascii(315, "Ann Artist"), interLoop.Pointer(34665, 1)}, true);
    interLoop.Dir({interLoop.Short(34855, 200), interLoop.Pointer(40965, 1)}, false);
    TiffBuilder gpsLoop(false);
    gpsLoop.Dir({gpsLoop.Ascii(315, "Ann Artist"), gpsLoop.Pointer(34665, 1), gpsLoop.Pointer(34853, 1)}, true);
    gpsLoop.Dir({gpsLoop.Short(34855, 200)}, false);

    struct Case {
        std::string Name;
        Bytes File;
        std::function<bool(TTif*)> Kept;
    };
    auto artist = [](TTif* tif) {
        TTifTag* tag = tif->FindTag(315, 1);
        return tag && VarToStr(tag->Value()) == "Ann Artist";
    };
    const Case cases[] = {
        {"cut-in-exif.jpg", cutJpeg, [](TTif* tif) { return tif->JPGCommentString() == "kept comment"; }},
        {"chain-past-end.tif", past.Build(), artist},
        {"chain-loop.tif", loop.Build(), artist},
        {"cut-table.tif", cutTable, artist},
        {"exif-past-end.tif", lost.Build(), artist},
        {"exif-loop.tif", exifLoop.Build(), artist},
        {"interop-loop.tif", interLoop.Build(), artist},
        {"gps-loop.tif", gpsLoop.Build(), artist},
    };
    for (const Case& c : cases) {
        const std::string path = Write(c.Name, c.File);
        EXPECT_THROW(Load(path, false), Exception) << c.Name;
        auto forgiving = Load(path, true);
        EXPECT_TRUE(c.Kept(forgiving.get())) << c.Name;
    }

    // The whole files load strictly with every value.
    auto whole = Load(Write("whole.jpg", jpeg), false);
    EXPECT_EQ(VarToStr(whole->ExifIFD()->FindTag(34855)->Value()), "200");
    auto wholeTiff = Load(Write("whole.tif", tiff), false);
    EXPECT_EQ(VarToStr(wholeTiff->ExifIFD()->FindTag(36867)->Value()), "2020:01:02 03:04:05");
}

} // namespace
} // namespace zf
