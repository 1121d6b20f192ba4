// JPEG marker segments: reading up to the image data, finding by kind, the writing order, the size limit,
// the frame size, and a file made by cjpeg, wrjpgcom and exiftool written back in order for djpeg and exiftool.

#include <gtest/gtest.h>

#include "framework/stream_classes.h"
#include "metadata/iptc_resources.h"
#include "metadata/jpg_markers.h"
#include "metadata/tests/metadata_fixtures.h"
#include "metadata/tif_ifd.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

using metatest::ByteWriter;
using metatest::Bytes;
using metatest::BytesOf;
using metatest::StreamOf;

// Checks that a JPEG's marker segments are read up to the image data, found by kind and written
// back in a fixed order. Small inputs are built by hand with Segment, whose length field counts
// its own two bytes but not the marker code; the fixture's input comes from outside tools. Parsing
// leaves the stream at the compressed image data, which Write copies behind the saved segments.
// Saving also reorders the list itself, so an index taken before SaveToStream may name another
// marker afterwards.
ByteWriter& Segment(ByteWriter& w, uint32_t code, const std::string& data) {
    return w.U16(code).U16(static_cast<uint32_t>(data.size() + 2)).Text(data);
}

std::vector<int> Codes(const TJpgMarkers& markers) {
    std::vector<int> codes;
    for (int i = 0; i < markers.Count(); ++i) codes.push_back(markers.Items(i)->AppCode());
    return codes;
}

TEST(JpgMarkers, ReadsUpToTheImageDataAndFindsKinds) {
    ByteWriter w(true);
    // The explicit lengths here keep the zero bytes inside the signatures; a plain literal would
    // end at the first one.
    Segment(w, 0xFFE1, std::string("http://ns.adobe.com/xap/1.0/\0<x/>", 33));
    // Four 0xFF fill bytes before the next marker, which the reader must skip without counting a
    // segment.
    w.U16(0xFFFF).U16(0xFFFF);
    Segment(w, 0xFFE0, std::string("JFXX\0x", 6));
    Segment(w, 0xFFE1, std::string("Exif\0Z", 6));
    Segment(w, 0xFFE0, std::string("JFIF\0\1\1", 7));
    // The frame header holds precision 8, then height 0x000C = 12, then width 0x0010 = 16, while
    // the text form puts the width first.
    Segment(w, 0xFFC0, std::string("\x08\x00\x0C\x00\x10\x03", 6));
    Segment(w, 0xFFDA, "scan");
    w.U8(0x12).U8(0x34).U16(0xFFD9);
    auto stream = StreamOf(w.Get());
    TJpgMarkers markers;
    EXPECT_EQ(markers.ParseFromStream(stream.get()), 6);
    // Four bytes remain, the two of scan data and the end-of-image marker, so the caller can copy
    // the image from here.
    EXPECT_EQ(stream->Position(), static_cast<int64_t>(w.Size() - 4));
    // Two segments share code 0xFFE1 and two share 0xFFE0, so only the signature at the start of
    // their data tells the kinds apart.
    EXPECT_EQ(markers.FindMarker(jaExifApp), markers.Items(2));
    EXPECT_EQ(markers.FindMarker(jaXmpApp), markers.Items(0));
    EXPECT_EQ(markers.FindMarker(jaJfifApp), markers.Items(3));
    EXPECT_EQ(markers.FindMarker(jaJfxxApp), markers.Items(1));
    EXPECT_EQ(markers.FindMarker(jaPictureApp), nullptr);
    EXPECT_EQ(markers.FindMarker(jaCommentApp), nullptr);
    EXPECT_EQ(markers.ReadDimensions(), "16x12");
    EXPECT_EQ(markers.XDim(), 16);
    EXPECT_EQ(markers.YDim(), 12);

    auto out = MakeOwned<TMemoryStream>();
    markers.SaveToStream(out.get());
    // The list itself is now in writing order: JFIF moved from index 3 to 0, and EXIF comes before
    // XMP although it was read after it.
    EXPECT_EQ(Codes(markers), (std::vector<int>{0xFFE0, 0xFFE0, 0xFFE1, 0xFFE1, 0xFFC0, 0xFFDA}));
    EXPECT_EQ(markers.Items(0)->MarkerAppOrder(), 5);
    EXPECT_EQ(markers.Items(1)->MarkerAppOrder(), 6);
    EXPECT_EQ(markers.Items(2), markers.FindMarker(jaExifApp));
    TJpgMarkers again;
    auto back = StreamOf(BytesOf(out.get()));
    EXPECT_EQ(again.ParseFromStream(back.get()), 6);

    markers.DeleteMarker(jaJfxxApp);
    EXPECT_EQ(markers.Count(), 5);
    markers.DeleteMarker(jaCommentApp);
    EXPECT_EQ(markers.Count(), 5);
}

TEST(JpgMarkers, DamagedSegmentsEndTheList) {
    const struct {
        Bytes Input;
        int Read;
    } cases[] = {
        {{0xFF, 0xE1, 0x00, 0x10, 'a'}, 0},         // longer than the stream
        {{0xFF, 0xE1, 0x00, 0x01}, 0},              // a length that cannot hold itself
        {{0xFF, 0xE1, 0x00, 0x02, 0xFF, 0xD9}, 1},  // empty data, then end of image
        {{0x00, 0xFF, 0xE1}, 0},
        {{0xFF}, 0},
        {{}, 0},
    };
    // The inputs without a note cover a first byte other than 0xFF, a lone 0xFF and an empty
    // stream. Each reads as no segments rather than as an error.
    for (const auto& c : cases) {
        TJpgMarkers markers;
        auto stream = StreamOf(c.Input);
        EXPECT_EQ(markers.ParseFromStream(stream.get()), c.Read) << c.Input.size();
    }
    TJpgMarkers progressive;
    ByteWriter w(true);
    Segment(w, 0xFFC2, std::string("\x08\x00\x0C\x00\x10\x03", 6));
    auto stream = StreamOf(w.Get());
    progressive.ParseFromStream(stream.get());
    EXPECT_EQ(progressive.ReadDimensions(), "16x12") << "a progressive frame header holds the size too";
    EXPECT_EQ(progressive.XDim(), 16);
    TJpgMarkers table;
    ByteWriter t(true);
    // The same six bytes under 0xFFC4, a code that lies between those of the two frame headers
    // above. A check for the code range alone would wrongly report 16x12.
    Segment(t, 0xFFC4, std::string("\x08\x00\x0C\x00\x10\x03", 6));
    auto tableStream = StreamOf(t.Get());
    table.ParseFromStream(tableStream.get());
    EXPECT_EQ(table.ReadDimensions(), "") << "a Huffman table is no frame";
}

TEST(JpgMarkers, SegmentsUpToTheLengthFieldAreWrittenLargerOnesRefused) {
    // 65533 data bytes fill a segment (length 65535, as an extended XMP packet's first chunk does); one more
    // byte cannot be written, and the write stops instead of dropping the segment.
    for (int size : {65529, 65530, 65533}) {
        TJpgMarkers markers;
        TJpgMarker* marker = markers.Add();
        marker->SetAppCode(0xFFE1);
        const std::string data(size, 'x');
        marker->Data()->WriteBuffer(data.data(), size);
        auto out = MakeOwned<TMemoryStream>();
        markers.SaveToStream(out.get());
        // The four extra bytes are the marker code and the length field. The largest case stores
        // 65533 + 2 = 65535, the most 16 bits can hold.
        ASSERT_EQ(out->Size(), size + 4) << size;
        const Bytes bytes = BytesOf(out.get());
        EXPECT_EQ((bytes[2] << 8) | bytes[3], size + 2);
    }
    TJpgMarkers tooLarge;
    TJpgMarker* marker = tooLarge.Add();
    marker->SetAppCode(0xFFE1);
    const std::string data(65534, 'x');
    marker->Data()->WriteBuffer(data.data(), 65534);
    auto out = MakeOwned<TMemoryStream>();
    EXPECT_THROW(tooLarge.SaveToStream(out.get()), Exception);
    // The signature includes its closing zero, 14 bytes in all, which is why readers of this
    // segment start at position 14. Kinds without a signature answer an empty text.
    EXPECT_EQ(JpgAppSignature(jaIptcApp), std::string("Photoshop 3.0\0", 14));
    EXPECT_EQ(JpgAppSignature(jaAdobeApp), "");
    EXPECT_EQ(JpgAppSignature(42), "");
}

// A JPEG made by the peers: cjpeg, a comment by wrjpgcom, EXIF, XMP, IPTC keywords and a colour profile by
// exiftool.
class PeerJpeg : public ::testing::Test {
protected:
    // wrjpgcom writes its result to standard output, so the commented picture goes to a second
    // file, which exiftool then edits in place.
    void SetUp() override {
        const std::string ppm = FDir.File("in.ppm");
        testkit::MustRunTool("convert -size 16x12 xc:red " + ppm);
        testkit::MustRunTool("cjpeg " + ppm + " > " + FDir.File("a.jpg"));
        testkit::MustRunTool("wrjpgcom -comment hello " + FDir.File("a.jpg") + " > " + File());
        testkit::MustRunTool("exiftool -q -overwrite_original -Make=Canon -XMP-dc:Title=T -Keywords=sun "
                             "-Keywords=sea '-ICC_Profile<=/usr/share/color/icc/colord/sRGB.icc' " +
                             File());
    }
    std::string File() const { return FDir.File("peer.jpg"); }
    // The image stream must still stand where ParseFromStream left it, because everything from
    // there to its end is copied as image data. The start-of-image bytes are written here since
    // SaveToStream writes segments only. The markers come back reordered.
    std::string Write(const std::string& name, TJpgMarkers& markers, TStream* image) {
        auto out = MakeOwned<TMemoryStream>();
        const uint8_t soi[2] = {0xFF, 0xD8};
        out->WriteBuffer(soi, 2);
        markers.SaveToStream(out.get());
        out->CopyFrom(image, image->Size() - image->Position());
        const Bytes bytes = BytesOf(out.get());
        testkit::WriteFileBytes(FDir.File(name), std::string(bytes.begin(), bytes.end()));
        return FDir.File(name);
    }

    testkit::TempDir FDir;
};

TEST_F(PeerJpeg, SegmentsAreListedAndWrittenInOrder) {
    const std::string bytes = testkit::ReadFileBytes(File());
    auto stream = StreamOf(Bytes(bytes.begin(), bytes.end()));
    stream->SetPosition(2);
    TJpgMarkers markers;
    EXPECT_GT(markers.ParseFromStream(stream.get()), 10);
    EXPECT_EQ(markers.Items(markers.Count() - 1)->AppCode(), 0xFFDA);
    for (TJpgAppKind kind : {jaJfifApp, jaExifApp, jaXmpApp, jaIccApp, jaIptcApp, jaCommentApp})
        EXPECT_NE(markers.FindMarker(kind), nullptr) << kind;
    EXPECT_EQ(markers.ReadDimensions(), "16x12");

    const std::string written = Write("out.jpg", markers, stream.get());
    // Taken after Write, because saving is what puts the list in order. Only the first six codes
    // are compared; the tables and frame segments behind them are left open.
    std::vector<int> head = Codes(markers);
    head.resize(6);
    EXPECT_EQ(head, (std::vector<int>{0xFFE0, 0xFFFE, 0xFFE1, 0xFFE1, 0xFFED, 0xFFE2}));
    EXPECT_EQ(markers.Items(2), markers.FindMarker(jaExifApp));
    EXPECT_EQ(testkit::MustRunTool("exiftool -s -s -s -Make -Title -Comment -Keywords -ProfileDescription " + written),
              "Canon\nT\nhello\nsun, sea\nsRGB\n");
    // Compares only the byte count of the decoded pictures: the written file must decode to the
    // same size, but pixel values are not checked.
    EXPECT_EQ(testkit::MustRunTool("djpeg -pnm " + written + " | wc -c"),
              testkit::MustRunTool("djpeg -pnm " + File() + " | wc -c"));
}

TEST_F(PeerJpeg, KeywordsBecomeOneTagAndTwoDatasetsAgain) {
    const std::string bytes = testkit::ReadFileBytes(File());
    auto stream = StreamOf(Bytes(bytes.begin(), bytes.end()));
    stream->SetPosition(2);
    TJpgMarkers markers;
    markers.ParseFromStream(stream.get());
    TJpgMarker* app13 = markers.FindMarker(jaIptcApp);
    ASSERT_NE(app13, nullptr);
    // Steps over the 14-byte Photoshop signature; the resource blocks begin right behind it.
    app13->Data()->SetPosition(14);
    TIPTCResources resources;
    resources.ParseFromStream(app13->Data(), tboMotorola);
    TIPTCResource* iptc = resources.FindResource(1028);
    ASSERT_NE(iptc, nullptr);
    auto ifd = MakeOwned<TTifIFD>();
    ifd->SetName("IPTC");
    iptc->ParseToIFD(ifd.get(), tboMotorola);
    ASSERT_NE(ifd->FindTag(25), nullptr);
    EXPECT_EQ(VarToStr(ifd->FindTag(25)->Value()), "sun,sea");
    EXPECT_EQ(ifd->FindTag(25)->TagName(), "Keywords");

    ifd->FindTag(25)->SetValue(Variant("sun,sea,\"blue sky\""));
    // Replaces the old record rather than adding to it: three keyword datasets are expected below,
    // not five. The resource belongs to the resources list, so saving that list writes the new
    // record.
    iptc->ParseFromIFD(ifd.get(), tboMotorola);
    // Clearing removes the signature along with the blocks, so it has to be written again before
    // the blocks are saved behind it. Without it the segment would no longer be recognised as
    // Photoshop data.
    app13->Data()->Clear();
    app13->Data()->WriteBuffer("Photoshop 3.0\0", 14);
    resources.SaveToStream(app13->Data(), tboMotorola);
    const std::string written = Write("keywords.jpg", markers, stream.get());
    EXPECT_EQ(testkit::MustRunTool("exiftool -s -s -s -Keywords -CodedCharacterSet " + written),
              "sun, sea, blue sky\nUTF8\n");
    // exiftool joins keywords with commas, so its output cannot show whether they were stored
    // apart. exiv2 lists each dataset by itself, and the loop counts those entries.
    const std::string listing = testkit::MustRunTool("exiv2 -pi " + written);
    size_t datasets = 0;
    for (size_t at = listing.find("Iptc.Application2.Keywords"); at != std::string::npos;
         at = listing.find("Iptc.Application2.Keywords", at + 1))
        ++datasets;
    EXPECT_EQ(datasets, 3u) << listing;
    EXPECT_NE(listing.find("blue sky"), std::string::npos) << listing;
}

} // namespace
} // namespace zf
