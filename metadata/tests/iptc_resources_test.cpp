// Photoshop image resources and IPTC datasets: block layout with names and padding, the record built from
// an IPTC directory (UTF-8 mark, repeatable datasets split, trailing zeros, padding) and read back.

#include <gtest/gtest.h>

#include <algorithm>

#include "framework/stream_classes.h"
#include "metadata/iptc_resources.h"
#include "metadata/tests/metadata_fixtures.h"
#include "metadata/tif_ifd.h"

namespace zf {
namespace {

using metatest::Bytes;
using metatest::BytesOf;
using metatest::StreamOf;

// Pins down the byte layout of Photoshop resource blocks and of the IPTC record they carry. Block
// tests save a TIPTCResources list and parse it back, comparing exact bytes and where the stream
// ends up. Record tests fill a TTifIFD with tags, turn it into dataset bytes with ParseFromIFD and
// read them back with ParseToIFD. The set behind IPTCMultiTags is shared state, so a test that
// changes it has to restore it.
TEST(IptcResources, BlocksKeepNamesAndPadding) {
    const struct {
        std::string Name;
        std::string Data;
        Bytes Expected;
        std::string NameRead;
    } cases[] = {
        {"", "abcd", {'8', 'B', 'I', 'M', 4, 4, 1, 0, 0, 0, 0, 4, 'a', 'b', 'c', 'd'}, std::string(1, '\0')},
        {"ab", "abcd", {'8', 'B', 'I', 'M', 4, 4, 2, 'a', 'b', 0, 0, 0, 0, 4, 'a', 'b', 'c', 'd'}, "ab"},
        {"x", "abcde", {'8', 'B', 'I', 'M', 4, 4, 1, 'x', 0, 0, 0, 6, 'a', 'b', 'c', 'd', 'e', 0}, "x"},
    };
    // An empty name is stored as one zero character, so it reads back as a one-byte string. Length
    // byte and name together take an even count: "ab" needs 1 + 2 bytes and gets a zero, "x" needs
    // 1 + 1 and gets none. Data is evened too, and the stored size counts that zero, 6 for
    // "abcde", so it comes back as data.
    for (const auto& c : cases) {
        TIPTCResources resources;
        TIPTCResource* resource = resources.Add();
        resource->SetCode(1028);
        resource->SetResourceName(c.Name);
        resource->Data()->WriteBuffer(c.Data.data(), static_cast<int64_t>(c.Data.size()));
        auto out = MakeOwned<TMemoryStream>();
        resources.SaveToStream(out.get(), tboMotorola);
        EXPECT_EQ(BytesOf(out.get()), c.Expected) << c.Name;
        auto again = MakeOwned<TMemoryStream>();
        resources.SaveToStream(again.get(), tboMotorola);
        EXPECT_EQ(BytesOf(again.get()), c.Expected) << "writing twice";

        // Bytes that do not begin another block end the list, and the stream has to stop right in
        // front of them.
        Bytes input = c.Expected;
        input.insert(input.end(), {'n', 'o', 'p', 'e'});
        auto stream = StreamOf(input);
        TIPTCResources back;
        EXPECT_EQ(back.ParseFromStream(stream.get(), tboMotorola), 0);
        ASSERT_EQ(back.Count(), 1);
        EXPECT_EQ(back.Items(0)->ResourceName(), c.NameRead);
        EXPECT_EQ(back.Items(0)->Data()->Size(), static_cast<int64_t>(c.Data.size() + c.Data.size() % 2));
        EXPECT_EQ(stream->Position(), static_cast<int64_t>(c.Expected.size()));
        EXPECT_EQ(back.FindResource(1028), back.Items(0));
        EXPECT_EQ(back.FindResource(1036), nullptr);
    }
}

TEST(IptcResources, BlocksClaimingMoreThanRemainsEndTheList) {
    // The size field claims 0x7FFFFFFF bytes while one is left. The block is dropped whole and the
    // stream returns to where the block began.
    const Bytes input = {'8', 'B', 'I', 'M', 4, 4, 0, 0, 0x7F, 0xFF, 0xFF, 0xFF, 'a'};
    auto stream = StreamOf(input);
    TIPTCResources resources;
    resources.ParseFromStream(stream.get(), tboMotorola);
    EXPECT_EQ(resources.Count(), 0);
    EXPECT_EQ(stream->Position(), 0);
}

TTifTag* AddText(TTifIFD* ifd, int number, const std::string& value) {
    TTifTag* tag = ifd->Tags()->Add();
    tag->SetOwnerIFD(ifd);
    tag->SetTagNumber(number);
    tag->SetDataFormat(tdfAsciiString);
    tag->SetValue(Variant(value));
    return tag;
}

TEST(IptcResources, RecordFromTheDirectoryAndBack) {
    auto ifd = MakeOwned<TTifIFD>();
    ifd->SetName("IPTC");
    // The tags are added as 120, 25, 90, but the record lists its datasets by rising number.
    AddText(ifd.get(), 120, "Caption");
    AddText(ifd.get(), 25, "sun,sea,\"blue sky\"");
    TTifTag* city = AddText(ifd.get(), 90, "K");
    // Puts an extra zero byte behind the stored text; the dataset must still have length 1.
    city->Data()->Seek(0, soEnd);
    city->Data()->WriteBuffer("\0", 1);
    // A numeric tag among the text tags: the expected record has no dataset 2:10.
    TTifTag* number = ifd->Tags()->Add();
    number->SetTagNumber(10);
    number->SetDataFormat(tdfUnsignedShort);
    number->SetValue(Variant(1));

    auto resource = MakeOwned<TIPTCResource>();
    resource->ParseFromIFD(ifd.get(), tboMotorola);
    const Bytes record = BytesOf(resource->Data());
    // Each record starts with its version dataset (x:00, version 4), which readers expect.
    const Bytes expected = {
        0x1C, 1, 0, 0, 2, 0, 4,
        0x1C, 1, 90, 0, 3, 0x1B, '%', 'G',
        0x1C, 2, 0, 0, 2, 0, 4,
        0x1C, 2, 25, 0, 3, 's', 'u', 'n',
        0x1C, 2, 25, 0, 3, 's', 'e', 'a',
        0x1C, 2, 25, 0, 8, 'b', 'l', 'u', 'e', ' ', 's', 'k', 'y',
        0x1C, 2, 90, 0, 1, 'K',
        0x1C, 2, 120, 0, 7, 'C', 'a', 'p', 't', 'i', 'o', 'n',
        0, 0, 0};
    // The datasets take 69 bytes, and three zeros bring the record to 72, a multiple of four.
    EXPECT_EQ(record, expected);
    // The directory itself is not changed by building the record.
    EXPECT_EQ(VarToStr(ifd->FindTag(25)->Value()), "sun,sea,\"blue sky\"");

    auto back = MakeOwned<TTifIFD>();
    back->SetName("IPTC");
    // The version datasets and the UTF-8 mark yield no tags, and the three 2:25 datasets join into
    // one, so three tags remain. The text with a space gets its quotes back.
    resource->ParseToIFD(back.get(), tboMotorola);
    EXPECT_TRUE(resource->IsUTF8());
    ASSERT_EQ(back->Tags()->Count(), 3);
    EXPECT_EQ(VarToStr(back->FindTag(25)->Value()), "sun,sea,\"blue sky\"");
    EXPECT_EQ(VarToStr(back->FindTag(90)->Value()), "K");
    EXPECT_EQ(back->FindTag(120)->TagDescription(), "Image Caption");
}

// The multi-value set is the program's to change: a dataset taken out of it is written as one text.
TEST(IptcResources, TheMultiValueSetDecidesWhichDatasetsSplit) {
    auto ifd = MakeOwned<TTifIFD>();
    ifd->SetName("IPTC");
    AddText(ifd.get(), 25, "sun,sea");
    const Set<uint8_t> saved = IPTCMultiTags();
    IPTCMultiTags().Exclude(25);
    auto resource = MakeOwned<TIPTCResource>();
    resource->ParseFromIFD(ifd.get(), tboMotorola);
    // Has to be asked while 25 is still excluded: the answer follows the set at the time of the
    // call, and the same tag answers true again once the set is restored.
    const bool single = ifd->FindTag(25)->IsIPTCMultiTag();
    IPTCMultiTags() = saved;
    EXPECT_FALSE(single);
    EXPECT_TRUE(ifd->FindTag(25)->IsIPTCMultiTag());
    const Bytes record = BytesOf(resource->Data());
    const Bytes keywords = {0x1C, 2, 25, 0, 7, 's', 'u', 'n', ',', 's', 'e', 'a'};
    EXPECT_NE(std::search(record.begin(), record.end(), keywords.begin(), keywords.end()), record.end());
}

TEST(IptcResources, PaddingAndDamagedLengths) {
    for (const auto& [caption, padding] : std::vector<std::pair<std::string, int>>{{"12345678901234", 3},
                                                                                   {"123456789012345", 2}}) {
        auto ifd = MakeOwned<TTifIFD>();
        AddText(ifd.get(), 120, caption);
        auto resource = MakeOwned<TIPTCResource>();
        resource->ParseFromIFD(ifd.get(), tboMotorola);
        // Two record versions of 7 bytes, 8 bytes of mark, 5 of header, then the caption.
        EXPECT_EQ(resource->Data()->Size(), static_cast<int64_t>(27 + caption.size() + padding)) << caption;
    }
    // A length running past the data is cut to what remains; a record without 1C 02 gives nothing.
    auto resource = MakeOwned<TIPTCResource>();
    // The length says 65535 but four bytes follow it. All four become the value, so the closing 1C
    // 02 counts as text and starts no dataset of its own.
    const Bytes data = {0x1C, 2, 120, 0xFF, 0xFF, 'a', 'b', 0x1C, 2};
    resource->Data()->WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
    auto ifd = MakeOwned<TTifIFD>();
    resource->ParseToIFD(ifd.get(), tboMotorola);
    ASSERT_EQ(ifd->Tags()->Count(), 1);
    EXPECT_EQ(ifd->FindTag(120)->Components(), 4);
    EXPECT_FALSE(resource->IsUTF8());
}

} // namespace
} // namespace zf
