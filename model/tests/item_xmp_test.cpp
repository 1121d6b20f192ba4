// The picture item's XMP: mapped properties into and out of packets, single values, and the packets it
// writes as exiv2 and exiftool read them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "model/image_item.h"
#include "model/tests/model_fixture.h"
#include "rtl/string_list.h"
#include "rtl/variant.h"
#include "testkit/run_tool.h"
#include "xmp/packet/xmp.h"

namespace zf {
namespace {

// The base fixture has already started the picture formats, the model unit and the metadata unit
// when a test body runs, so items can be created and mapped at once.
class ItemXmpTest : public TMetadataModelTest {
protected:
    // A packet from its text.
    static Owned<TXMP> Packet(const std::string& properties) {
        auto lines = MakeOwned<TStringList>();
        // The argument is spliced into the rdf:Description start tag, so it must be written as
        // attributes, and the "/>" added after it closes the element. Only the xap and photoshop
        // prefixes are declared for it; an attribute with another prefix must bring its own xmlns
        // declaration.
        lines->SetText(
            "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
            "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description rdf:about=\"\" "
            "xmlns:xap=\"http://ns.adobe.com/xap/1.0/\" "
            "xmlns:photoshop=\"http://ns.adobe.com/photoshop/1.0/\" " +
            properties + "/></rdf:RDF></x:xmpmeta>");
        auto xmp = MakeOwned<TXMP>();
        xmp->LoadFromStrings(lines.get());
        return xmp;
    }
};

TEST_F(ItemXmpTest, RatingLabelAndMappedValuesComeIn) {
    auto item = MakeOwned<TImageItem>();
    // Starting from 3 lets the check tell a rating left alone from one reset to 0.
    item->_Rating(3);
    item->MapFromXMP(Packet("xap:Rating=\"abc\" xap:Label=\"Red\" photoshop:Credit=\"Ann\"").get(), false,
                     true);
    EXPECT_EQ(item->__Rating(), 3) << "a rating that is no number is passed over";
    EXPECT_EQ(item->__Label(), "Red");
    EXPECT_EQ(item->UDF(1), "Ann");

    // This packet carries neither rating nor label. Unlike the unreadable "abc", which left 3
    // standing, a missing property clears what the item held: 3 becomes 0 and "Red" becomes empty.
    item->MapFromXMP(Packet("photoshop:Headline=\"Beach\"").get(), false, true);
    EXPECT_EQ(item->__Rating(), 0) << "no rating is rating 0";
    EXPECT_EQ(item->__Label(), "");
    EXPECT_EQ(item->GetImageName(), "Beach");

    // Both properties tied to one XMP field receive it; a filled one stays with onlyIfEmpty.
    item->MapFromXMPValue("", "photoshop:headline", "Dunes", true);
    EXPECT_EQ(item->GetImageName(), "Beach");
    // The field name is in lower case here, while the packet above spelled it Headline; both reach
    // the image name.
    item->MapFromXMPValue("http://ns.adobe.com/photoshop/1.0/", "photoshop:headline", "Dunes", false);
    EXPECT_EQ(item->GetImageName(), "Dunes");
}

TEST_F(ItemXmpTest, SkipEmptyWritesOnlyFilledProperties) {
    const std::string picture = FDir.File("p.jpg");
    testkit::MustRunTool("convert -size 32x24 xc:gray " + Quoted(picture));
    auto item = MakeOwned<TImageItem>();
    item->SetFileName(picture);
    item->SetImageName("Beach");
    // Both passes map the same item, in which only the image name is filled, and each pass saves
    // to its own sidecar, so the second never meets the first one's file.
    for (bool skipEmpty : {true, false}) {
        const std::string sidecar = FDir.File(skipEmpty ? "skip.xmp" : "all.xmp");
        auto xmp = MakeOwned<TXMP>();
        item->MapToXMP(xmp.get(), skipEmpty);
        // One comparison serves both passes: with skipEmpty the empty property must be absent from
        // the packet (null == true), without it the property must be there.
        EXPECT_EQ(xmp->FindDesignProperty("http://purl.org/dc/elements/1.1/", "dc:rights") == nullptr,
                  skipEmpty);
        EXPECT_EQ(xmp->FindDesignProperty("http://ns.adobe.com/photoshop/1.0/", "photoshop:credit") ==
                      nullptr,
                  skipEmpty);
        ASSERT_EQ(xmp->Save(sidecar, picture, false), TXMPWriteOutcome::Written);
        const std::string listed = testkit::MustRunTool("exiv2 -px " + Quoted(sidecar) + " 2>&1");
        EXPECT_NE(listed.find("Beach"), std::string::npos) << listed;
        // This holds in the second pass too: the empty property is in the packet in memory, but
        // exiv2 lists none from the saved file.
        EXPECT_EQ(listed.find("Xmp.dc.rights"), std::string::npos) << listed;
        EXPECT_EQ(listed.find("Xmp.dc.creator"), std::string::npos) << listed;
    }
}

TEST_F(ItemXmpTest, WriteXMPSavesIntoThePictureAndSaysSo) {
    const std::string picture = FDir.File("p.jpg");
    testkit::MustRunTool("convert -size 32x24 xc:gray " + Quoted(picture));
    // The title is seeded but never set through the item, so finding "Sea" again after WriteXMP
    // shows that the write keeps properties it doesn't map.
    testkit::MustRunTool("exiftool -q -overwrite_original -XMP-dc:Title=Sea -XMP-photoshop:Headline=Old " +
                         Quoted(picture));
    auto item = MakeOwned<TImageItem>();
    item->SetFileName(picture);
    EXPECT_TRUE(item->HasXMP());
    std::string value;
    item->XMPValue("PHOTOSHOP:HEADLINE", value);
    EXPECT_EQ(value, "Old");
    item->SetImageName("Beach");
    item->SetUDF(0, "(c) Ann");
    EXPECT_TRUE(item->WriteXMP());
    // With -s given three times exiftool prints bare values, one to a line, in the order the tags
    // are asked for. UDF 0 comes out as dc:Rights.
    EXPECT_EQ(testkit::MustRunTool("exiftool -s -s -s -XMP-photoshop:Headline -XMP-dc:Rights -XMP-dc:Title " +
                                   Quoted(picture)),
              "Beach\n(c) Ann\nSea\n");
    item->XMPValue("photoshop:Headline", value);
    EXPECT_EQ(value, "Beach");
    // The string still holds "Beach" from the read before, so the empty result shows that an
    // unknown property clears it.
    item->XMPValue("photoshop:Nothing", value);
    EXPECT_EQ(value, "");

    auto lines = MakeOwned<TStringList>();
    EXPECT_TRUE(item->_LoadRawXMP(lines.get()));
    EXPECT_NE(lines->Text().find("Beach"), std::string::npos);

    const std::string bare = FDir.File("bare.jpg");
    testkit::MustRunTool("convert -size 32x24 xc:gray " + Quoted(bare));
    auto other = MakeOwned<TImageItem>();
    other->SetFileName(bare);
    EXPECT_FALSE(other->HasXMP());
    EXPECT_FALSE(other->_HasXMP());
}

} // namespace
} // namespace zf
