// TTif's readings of built files: the reader chosen by extension and first bytes, the failure policy, the
// cache and the sidecar, the JPEG segment rules, the TIFF chain, IPTC and XMP quirks, and the maker notes.

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "framework/cache.h"
#include "framework/stream_classes.h"
#include "metadata/iptc_resources.h"
#include "metadata/tag_filters.h"
#include "metadata/tests/tiff_builder.h"
#include "metadata/tif.h"
#include "metadata/tif_ifd.h"
#include "framework/wide_file.h"
#include "metadata/tif_unit.h"
#include "rtl/int_text.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

using namespace metatest;

class TifReading : public TifFileTest {
protected:
    static std::string Text(TTifTag* tag) { return tag ? VarToStr(tag->Value()) : "<none>"; }

    // An Intel TIFF: IFD0 with Artist, an EXIF directory with ISO.
    Bytes SimpleTiff(const std::string& artist, bool big = false) {
        TiffBuilder b(big);
        // The pointer names its target by directory index, so the EXIF directory must be the
        // second one added. The last argument puts a directory into the main chain or leaves it to
        // be reached through a pointer.
        b.Dir({b.Ascii(315, artist), b.Pointer(34665, 1)}, true);
        b.Dir({b.Short(34855, 200)}, false);
        return b.Build();
    }
};

TEST_F(TifReading, ContentDecidesAfterTheExtensionAndShortFilesReadNothing) {
    // The name says TIFF, but the content is a JPEG of 30 by 20, and it is read as one.
    auto jpegNamedTif = Load(Write("photo.tif", JpegWith({}, 30, 20)));
    EXPECT_EQ(jpegNamedTif->ImgDimensions(), "30x20");

    // A TIFF header takes eight bytes and this file has seven. Even a strict load then reports
    // nothing, and the container holds just the version tag that loading adds. The length is given
    // because the text contains zero bytes.
    auto tiny = Load(Write("tiny.tif", BytesOf(std::string("II*\0\x08\0\0", 7))));
    EXPECT_EQ(tiny->IFDs()->Count(), 0);
    ASSERT_EQ(tiny->ExifIFD()->Tags()->Count(), 1);
    TTifTag* version = tiny->ExifIFD()->FindTag(36864);
    EXPECT_EQ(version->DataFormat(), tdfUndefined);
    EXPECT_EQ(Text(version), "0221");

    auto threeFr = Load(Write("back.3fr", SimpleTiff("x")));
    EXPECT_EQ(threeFr->DataSizeLimit(), 2048);
    EXPECT_EQ(Text(threeFr->FindTag(315)), "x");
}

TEST_F(TifReading, ReaderFailuresFollowIgnoreErrorsAndTheVersionTagIsAlwaysThere) {
    // The word after the byte order mark is 43 where a TIFF has 42. With twelve bytes the file is
    // long enough to get as far as that check.
    const std::string bad = Write("bad.tif", BytesOf(std::string("II\x2B\0\x08\0\0\0\0\0\0\0", 12)));
    auto tif = MakeOwned<TTif>();
    tif->SetFileName(bad);
    // Caught by hand instead of with EXPECT_THROW because the message is compared as well.
    try {
        tif->Load(false, false);
        ADD_FAILURE() << "no failure";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Invalid TIF file.");
    }
    // The failed load still leaves a usable container with the version tag in it.
    EXPECT_NE(tif->ExifIFD()->FindTag(36864), nullptr);
    auto quiet = Load(bad, true);
    EXPECT_NE(quiet->ExifIFD()->FindTag(36864), nullptr);

    // Header words of the RAW kinds pass the check.
    for (uint16_t word : {0x4F52, 0x0055, 0x5352}) {
        TiffBuilder b(false, word);
        b.Dir({b.Ascii(271, "Maker")}, true);
        EXPECT_EQ(Text(Load(Write("raw.orf", b.Build()))->FindTag(271)), "Maker") << word;
    }

    // A missing file leaves what the container held.
    auto kept = Load(Write("a.tif", SimpleTiff("kept")));
    // Even a strict load takes a missing file without an exception, and the tags of the earlier
    // file stay.
    kept->SetFileName(FDir.File("gone.tif"));
    kept->Load(false, false);
    EXPECT_EQ(Text(kept->FindTag(315)), "kept");

    auto notJpeg = MakeOwned<TTif>();
    // Starts with the JPEG end marker FFD9 instead of the start marker FFD8. ReadJpeg is called
    // directly, since choosing a reader by content would not bring these bytes to it.
    auto stream = StreamOf({0xFF, 0xD9, 0, 0});
    try {
        notJpeg->ReadJpeg(stream.get(), false);
        ADD_FAILURE() << "no failure";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Invalid JPG file.");
    }
}

TEST_F(TifReading, ASecondLoadComesFromTheCacheUntilTheFileAges) {
    const std::string path = Write("cached.tif", SimpleTiff("first"));
    // Each call makes a new container that may both take from the cache and store into it, so what
    // passes from one load to the next comes through the cache.
    auto load = [&](bool quick = false) {
        auto tif = MakeOwned<TTif>();
        tif->SetFileName(path);
        tif->SetUseCache(TTifCacheModes{tcLoad, tcSave});
        tif->Load(false, quick);
        return tif;
    };
    // Has to come before the full loads, while the cache is still empty, or the count of 0 would
    // prove nothing.
    auto quick = load(true);
    EXPECT_EQ(TifCache()->Count(), 0) << "a quick reading is not stored";
    auto first = load();
    EXPECT_EQ(TifCache()->Count(), 1);
    EXPECT_NE(TifCache()->FindItem(first->_CacheID()), nullptr);

    // Same age, other content: the cache answers.
    const auto stamp = std::filesystem::last_write_time(path);
    Write("cached.tif", SimpleTiff("other"));
    std::filesystem::last_write_time(path, stamp);
    auto second = load();
    EXPECT_EQ(Text(second->FindTag(315)), "first");
    EXPECT_EQ(Text(second->FindTag(34855)), "200");
    // Directories that come from the cache must belong to the container that asked for them, not
    // to the one that was stored.
    EXPECT_EQ(second->IFDs()->Items(0)->OwnerTif(), second.get());

    // A new age reads the file again.
    std::filesystem::last_write_time(path, stamp + std::chrono::seconds(10));
    EXPECT_EQ(Text(load()->FindTag(315)), "other");

    // The path has been read at two ages by now, yet removing it through the first container has
    // to leave the cache empty.
    first->RemoveFromCache();
    EXPECT_EQ(TifCache()->Count(), 0);
}

TEST_F(TifReading, CacheKeysTellOptionsAndFiltersApart) {
    const std::string path = Write("k.jpg", JpegWith({}, 10, 10));
    auto tif = MakeOwned<TTif>();
    tif->SetFileName(path);
    // Pins the size limit so that the end of the key can be written out in full.
    tif->SetDataSizeLimit(0);
    const std::string age = IntToStr(WideFileAge(path));
    EXPECT_EQ(tif->_CacheID(), path + age + "0NNY");
    auto filter = MakeOwned<TTifTags>();
    filter->Add()->SetTagNumber(700);
    // A filter turns the first flag from N to Y and adds its tag number at the end. A filtered
    // reading can thus not be handed to a caller who wants all the tags.
    tif->SetReadSpecificTags(filter.get());
    EXPECT_EQ(tif->_CacheID(), path + age + "0YNY700");
}

// A shared filter is one list per sequence of numbers, holding them in order, and a read through it keeps the
// values of the listed tags alone, as a list of the caller's own does.
TEST_F(TifReading, SharedTagFiltersAreOnePerSequenceAndReadAsOwnOnes) {
    TTifTags* artistFirst = SharedTagFilter({315, 34855});
    // Pointers are compared, not contents: the same sequence gives the same list object, and the
    // other order gives another one.
    EXPECT_EQ(SharedTagFilter({315, 34855}), artistFirst);
    TTifTags* isoFirst = SharedTagFilter({34855, 315});
    EXPECT_NE(isoFirst, artistFirst);
    ASSERT_EQ(isoFirst->Count(), 2);
    EXPECT_EQ(isoFirst->Items(0)->TagNumber(), 34855);
    EXPECT_EQ(isoFirst->Items(1)->TagNumber(), 315);

    const std::string path = Write("filtered.tif", SimpleTiff("artist"));
    // The value bytes each tag was given: Artist and ISO.
    const auto read = [&](TTifTags* filter) {
        auto tif = MakeOwned<TTif>();
        tif->SetFileName(path);
        tif->SetReadSpecificTags(filter);
        tif->Load(true, false);
        // The filter is passed as a plain pointer and belongs to someone else, so it is taken off
        // again once the load is done.
        tif->SetReadSpecificTags(nullptr);
        std::vector<int64_t> sizes;
        for (int number : {315, 34855}) {
            TTifTag* tag = tif->FindTag(number);
            // -1 stands for a tag that is not there, which differs from 0, a tag that is listed in
            // its directory but was given no value bytes.
            sizes.push_back(tag ? tag->Data()->Size() : -1);
        }
        return sizes;
    };
    auto own = MakeOwned<TTifTags>();
    // 34665 points to the EXIF directory. It is listed next to the wanted tag so that this
    // directory is still followed, and ISO shows up with size 0 instead of -1.
    for (int number : {315, 34665}) own->Add()->SetTagNumber(number);
    // "artist" with its closing zero takes 7 bytes and a SHORT takes 2.
    const std::vector<int64_t> artistOnly{7, 0}, isoOnly{0, 2};
    EXPECT_EQ(read(own.get()), artistOnly);
    EXPECT_EQ(read(SharedTagFilter({315, 34665})), artistOnly);
    EXPECT_EQ(read(SharedTagFilter({34855, 34665})), isoOnly);
}

TEST_F(TifReading, ASidecarIsTakenOnlyByFilesThatCannotBeWritten) {
    const std::string xmp = "<x:xmpmeta><rdf:Description dc:title=\"side\"/></x:xmpmeta>\n";
    // The sidecars are written before the pictures are loaded, since they are looked up during the
    // load. Both pictures have one with the same text, so the different results come from the kind
    // of picture.
    Write("raw.XMP", BytesOf(xmp));
    Write("pic.XMP", BytesOf(xmp));
    auto raw = Load(Write("raw.cr2", SimpleTiff("r")));
    EXPECT_NE(raw->XMPData()->Text().find("side"), std::string::npos);
    auto jpeg = Load(Write("pic.jpg", JpegWith({}, 8, 8)));
    EXPECT_EQ(jpeg->XMPData()->Count(), 0);
    // Either spelling of the extension is found.
    Write("lower.xmp", BytesOf("<x:xmpmeta><rdf:Description dc:title=\"lower\"/></x:xmpmeta>\n"));
    auto lower = Load(Write("lower.nef", SimpleTiff("l")));
    EXPECT_NE(lower->XMPData()->Text().find("lower"), std::string::npos);
}

TEST_F(TifReading, JpegSegmentsFeedTheirPartsOfTheContainer) {
    TiffBuilder b(false);
    // UserComment is put into the main directory on purpose, to see it moved. Its 13 bytes are the
    // eight-byte character code and "hello".
    b.Dir({b.Ascii(271, "Make"), b.Undefined(37510, BytesOf(std::string("ASCII\0\0\0hello", 13))),
           b.Short(274, 6), b.Pointer(34665, 1)},
          true);
    b.Dir({b.Short(34855, 100)}, false);
    // A signature of 28 characters and a zero byte come before the 26 characters of the packet,
    // which makes 55. Exif and XMP share the marker FFE1, so the signature is what tells them
    // apart.
    const Bytes xmp = BytesOf(std::string("http://ns.adobe.com/xap/1.0/\0<x:xmpmeta>seg</x:xmpmeta>", 55));
    auto tif = Load(Write("a.jpg", JpegWith({{0xFFE1, ExifSegment(b.Build())},
                                             {0xFFFE, BytesOf("first comment")},
                                             {0xFFFE, BytesOf("second")},
                                             {0xFFE1, xmp}},
                                            3000, 2000)));
    EXPECT_EQ(tif->ImgDimensions(), "2000x3000");
    EXPECT_EQ(tif->IFDs()->Items(0)->FindTag(37510), nullptr) << "UserComment moves to the EXIF directory";
    EXPECT_NE(Text(tif->ExifIFD()->FindTag(37510)).find("hello"), std::string::npos);
    // Of two comment segments the first one counts.
    EXPECT_EQ(tif->JPGCommentString(), "first comment");
    EXPECT_NE(tif->XMPData()->Text().find("seg"), std::string::npos);

    // Without any UserComment none is made up; an Orientation that is no number leaves the size.
    TiffBuilder c(true);
    // Orientation is stored as text here, so no turn can be derived from it, and the sides stay
    // 3000x2000. Tag 700 brings an XMP packet that competes with the one in the segment.
    c.Dir({c.Ascii(274, "x"), c.Ascii(700, "<x:xmpmeta>tag</x:xmpmeta>")}, true);
    auto plain = Load(Write("b.jpg", JpegWith({{0xFFE1, ExifSegment(c.Build())}, {0xFFE1, xmp}}, 3000, 2000)));
    EXPECT_EQ(plain->ImgDimensions(), "3000x2000");
    EXPECT_EQ(plain->ExifIFD()->FindTag(37510), nullptr);
    EXPECT_NE(plain->XMPData()->Text().find("tag"), std::string::npos) << "the XMP tag wins over the segment";
    EXPECT_EQ(plain->XMPData()->Text().find("seg"), std::string::npos);

    auto bare = Load(Write("c.jpg", JpegWith({}, 640, 480)));
    // A JPEG with no segments of its own still gives its frame size but no EXIF data.
    EXPECT_FALSE(bare->HasExif());
    EXPECT_EQ(bare->ExifIFD()->FindTag(37510), nullptr);
    EXPECT_EQ(bare->ImgDimensions(), "640x480");
}

TEST_F(TifReading, TheMainChainEndsAtLoopsAndOffsetsPastTheEndAndAStrictLoadSaysSo) {
    TiffBuilder loop(false);
    loop.Dir({loop.Short(256, 1)}, true);
    const int second = loop.Dir({loop.Short(256, 2)}, true);
    // The second directory names itself as the next one. Two directories are expected, so it is
    // read once and the chain stops on its return.
    loop.Link(second, second);
    const std::string looped = Write("loop.tif", loop.Build());
    EXPECT_EQ(Load(looped, true)->IFDs()->Count(), 2);
    EXPECT_THROW(Load(looped), Exception) << "a strict load tells of the broken chain";

    TiffBuilder past(true);
    const int only = past.Dir({past.Short(256, 1)}, true);
    // The next offset is far beyond the end of this small file. The directory already read is kept
    // when errors are ignored.
    past.RawNext(only, 100000);
    const std::string beyond = Write("past.tif", past.Build());
    EXPECT_EQ(Load(beyond, true)->IFDs()->Count(), 1);
    EXPECT_THROW(Load(beyond), Exception);
}

TEST_F(TifReading, QuickLoadReadsOnlyTheMainChainAndTheExifDirectory) {
    TiffBuilder b(false);
    // The directory points to EXIF data and GPS data and holds XMP as well, so the quick load has
    // something to leave out. The same file is then loaded in full to show that those parts can be
    // read.
    b.Dir({b.Ascii(271, "Canon"), b.Pointer(34665, 1), b.Pointer(34853, 2),
           b.Ascii(700, "<x:xmpmeta/>")},
          true);
    b.Dir({b.Short(34855, 100), b.Undefined(37500, Bytes(12, 0))}, false);
    b.Dir({b.Ascii(1, "N"), b.Rationals(2, {{35, 1}, {39, 1}, {31, 1}})}, false);
    const std::string path = Write("q.cr2", b.Build());
    auto quick = Load(path, false, true);
    EXPECT_EQ(quick->IFDs()->Count(), 1);
    EXPECT_EQ(Text(quick->ExifIFD()->FindTag(34855)), "100");
    EXPECT_EQ(quick->GPSIFD()->Tags()->Count(), 0);
    EXPECT_EQ(quick->XMPData()->Count(), 0);
    auto full = Load(path);
    EXPECT_TRUE(full->HasGPS());
    EXPECT_EQ(full->XMPData()->Count(), 1);
}

TEST_F(TifReading, BigEndianQuirksOfIptcAndXmpTags) {
    // IPTC declared as LONG in a Motorola TIFF: the held block is turned round per element on reading.
    ByteWriter record(true);
    // Each record is a 1C marker, two numbers, a 16-bit length and the text: 5 + 7 = 12 bytes, so
    // two of them make 24 bytes or six LONGs.
    record.U8(0x1C).U8(2).U8(80).U16(7).Text("Annabel").U8(0x1C).U8(2).U8(90).U16(7).Text("Palermo");
    Bytes iptc = record.Get();
    // The tag is declared in LONGs, so the count below is right only if the length divides evenly
    // by four.
    ASSERT_EQ(iptc.size() % 4, 0u);
    TiffBuilder b(true);
    const std::string packet = "<?xpacket begin?><x:xmpmeta>dng</x:xmpmeta>";
    // The whole packet is stored back to front, last byte first, and must come out in reading
    // order. The second file below holds it the right way round and must not be turned.
    Bytes reversed(packet.rbegin(), packet.rend());
    b.Dir({{33723, 4, static_cast<uint32_t>(iptc.size() / 4), iptc}, b.Undefined(700, reversed)}, true);
    auto dng = Load(Write("r.dng", b.Build()));
    // If the per-LONG turning stayed in, the first bytes 1C 02 50 00 would read 00 50 02 1C, and
    // the block would not begin with a record marker.
    EXPECT_EQ(Text(dng->IPTCIFD()->FindTag(80)), "Annabel");
    EXPECT_EQ(Text(dng->IPTCIFD()->FindTag(90)), "Palermo");
    // The packet is held as a list of lines, whose text ends each line with a newline.
    EXPECT_EQ(dng->XMPData()->Text(), packet + "\n");

    TiffBuilder c(true);
    c.Dir({c.Undefined(700, BytesOf(packet))}, true);
    EXPECT_EQ(Load(Write("s.dng", c.Build()))->XMPData()->Text(), packet + "\n");
}

TEST_F(TifReading, MakerNotesAreFoundByMakerAndSignature) {
    // The maker's name goes into the main directory and the note into the EXIF directory, because
    // the two together decide how the note is read.
    auto withNote = [&](const std::string& name, const std::string& make, const Bytes& note, bool big = false) {
        TiffBuilder b(big);
        b.Dir({b.Ascii(271, make), b.Pointer(34665, 1)}, true);
        b.Dir({b.Undefined(37500, note)}, false);
        return Load(Write(name, b.Build()));
    };
    // A directory of one SHORT tag (number 7, value 42) in either byte order, as a maker writes it.
    auto directory = [](bool big) {
        ByteWriter w(big);
        // A SHORT fills the first two bytes of the four-byte value field. In big-endian order 42
        // must therefore be shifted up 16 bits to give 00 2A 00 00; little-endian order gives 2A
        // 00 00 00 without a shift.
        w.U16(1).Entry(7, 3, 1, big ? 42u << 16 : 42u).U32(0);
        return w.Get();
    };
    auto with = [](std::string head, const Bytes& tail) {
        Bytes b(head.begin(), head.end());
        b.insert(b.end(), tail.begin(), tail.end());
        return b;
    };

    // The note is big-endian inside a little-endian file, so a Casio note has to be read in its
    // own order. In the file's order the entry count of 1 would appear as 256.
    auto casio = withNote("c.tif", "CASIO COMPUTER", directory(true));
    EXPECT_EQ(casio->MakerNotes()->IFDType(), "1");
    EXPECT_EQ(Text(casio->MakerNotes()->FindTag(7)), "42");

    // With this signature the note's type is set, but the directory behind it is left unread.
    auto minolta = withNote("m.tif", "Minolta", with("MLY", directory(false)));
    EXPECT_EQ(minolta->MakerNotes()->IFDType(), "1");
    EXPECT_EQ(minolta->MakerNotes()->Tags()->Count(), 0);

    // The signature is nine characters and three zero bytes. The same note is used under two
    // extensions: .arw gives its tag, .sr2 gives none.
    const Bytes sony = with(std::string("SONY DSC \0\0\0", 12), directory(false));
    auto arw = withNote("s.arw", "SONY", sony);
    EXPECT_EQ(arw->MakerNotes()->IFDType(), "DSC");
    EXPECT_EQ(Text(arw->MakerNotes()->FindTag(7)), "42");
    EXPECT_EQ(withNote("s.sr2", "SONY", sony)->MakerNotes()->Tags()->Count(), 0);

    auto olympus = withNote("o.orf", "OLYMPUS", with(std::string("OLYMP\0\1\0", 8), directory(false)));
    EXPECT_EQ(Text(olympus->MakerNotes()->FindTag(7)), "42");

    // A Nikon note of the third kind holds a whole TIFF structure of its own.
    TiffBuilder inner(true);
    inner.Dir({inner.Short(2, 400)}, true);
    auto nikon = withNote("n.nef", " NIKON CORPORATION ", with(std::string("Nikon\0\2\0\0\0", 10), inner.Build()));
    EXPECT_EQ(nikon->MakerNotes()->IFDType(), "3");
    EXPECT_EQ(nikon->MakerNotes()->IFDByteOrder(), tboMotorola);
    EXPECT_EQ(Text(nikon->MakerNotes()->FindTag(2)), "400");
    EXPECT_EQ(nikon->MakerNotes()->Name(), "MakerNotes");
}

TEST_F(TifReading, PhotoshopResourcesReachTheDirectories) {
    auto resource = [](uint16_t code, const Bytes& data) {
        ByteWriter w(true);
        // The 16-bit zero is an empty name with its padding. The size leaves out the pad byte
        // added below: the XMP text has 25 bytes, is recorded as 25 and takes up 26. Without the
        // pad the next resource would not be found in its place.
        w.Text("8BIM").U16(code).U16(0).U32(static_cast<uint32_t>(data.size()));
        Bytes b = w.Get();
        b.insert(b.end(), data.begin(), data.end());
        if (data.size() % 2) b.push_back(0);
        return b;
    };
    ByteWriter iptc(true);
    iptc.U8(0x1C).U8(2).U8(5).U16(5).Text("Title");
    // Resource 1028 carries the IPTC record, 1060 the XMP packet and 1039 the colour profile.
    Bytes blocks = resource(1028, iptc.Get());
    const Bytes xmp = resource(1060, BytesOf("<x:xmpmeta>ps</x:xmpmeta>"));
    blocks.insert(blocks.end(), xmp.begin(), xmp.end());
    Bytes profile(200, 7);
    const Bytes icc = resource(1039, profile);
    blocks.insert(blocks.end(), icc.begin(), icc.end());
    Bytes photoshop = BytesOf(std::string("Photoshop 3.0\0", 14));
    photoshop.insert(photoshop.end(), blocks.begin(), blocks.end());
    auto jpeg = Load(Write("p.jpg", JpegWith({{0xFFED, photoshop}}, 20, 10)));
    EXPECT_EQ(Text(jpeg->IPTCIFD()->FindTag(5)), "Title");
    EXPECT_NE(jpeg->XMPData()->Text().find("ps"), std::string::npos);
    // The JPEG has no Exif segment, so this one main directory has to be made during the load to
    // take the profile.
    ASSERT_EQ(jpeg->IFDs()->Count(), 1);
    TTifTag* tag = jpeg->IFDs()->Items(0)->FindTag(34675);
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->DataFormat(), tdfUnknown);
    // The 200 filler bytes are no real profile; what is tested is that the block arrives as tag
    // 34675 at its full length.
    EXPECT_EQ(tag->Components(), 200);
    EXPECT_TRUE(jpeg->HasEmbeddedColorProfile());
}

} // namespace
} // namespace zf
