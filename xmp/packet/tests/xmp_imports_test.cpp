// Imports of other packets, keywords and removals.

#include <gtest/gtest.h>

#include "xmp/packet/tests/xmp_packet_fixture.h"

using namespace zf;
using namespace zf::xmptest;

// Checks how a packet takes values from another packet, from packet text and from keyword lists,
// and how groups of properties leave it again. Each test installs the schema catalogue before it
// makes its first packet, then applies several calls to that one packet, so a later expectation
// depends on what the earlier calls left behind. Results are read back as property text, as joined
// array elements or as the absence of a node in the design tree.
TEST(XMPImports, SkipEmptyAndClearStates) {
    Catalogue();
    auto x = MakeOwned<TXMP>();
    x->QuickSetProperty(DcUri, "dc:format", "image/png");
    x->QuickSetProperty(DcUri, "dc:source", "camera");
    auto other = MakeOwned<TXMP>();
    other->QuickSetProperty(DcUri, "dc:format", "");
    TMacroParam* source = other->QuickSetProperty(DcUri, "dc:source", "");
    other->QuickSetProperty(XapUri, "xap:Rating", 4);
    x->ImportFromXMP(other.get(), true, false);
    EXPECT_EQ(VarToStr(x->QuickGetProperty(DcUri, "dc:format")), "image/png") << "empty: passed over";
    EXPECT_EQ(VarToStr(x->QuickGetProperty(XapUri, "xap:Rating")), "4");
    EXPECT_EQ(VarToStr(x->QuickGetProperty(DcUri, "dc:source")), "camera");
    // The value is still empty as in the first import. With this state and a true third argument
    // the import takes dc:source away, while the equally empty dc:format is passed over again.
    source->SetEditState(esClear);
    EXPECT_FALSE(x->ImportFromXMP(other.get(), true, true));
    EXPECT_EQ(x->FindDesignProperty(DcUri, "dc:source"), nullptr) << "a clear state removes the property";
    EXPECT_EQ(VarToStr(x->QuickGetProperty(DcUri, "dc:format")), "image/png");

    auto lines = Lines(Packet("<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
                              "dc:source=\"mine\"/>"));
    // The result is false although dc:source arrives, so false does not mean that nothing was
    // imported.
    EXPECT_FALSE(x->ImportFromStrings(lines.get(), true, false));
    EXPECT_EQ(VarToStr(x->QuickGetProperty(DcUri, "dc:source")), "mine");
}

TEST(XMPImports, Keywords) {
    Catalogue();
    auto x = MakeOwned<TXMP>();
    auto words = Lines("sea\nsky\nsea");
    TMacroParam* subject = x->AddKeywords(words.get(), false);
    // The second "sea" is dropped and the first keeps its place.
    EXPECT_EQ(ArrayText(subject), "sea|sky");
    auto more = Lines("sky\nsun");
    x->AddKeywords(more.get(), false);
    EXPECT_EQ(ArrayText(subject), "sea|sky|sun");
    // With true the list replaces the old keywords, so "sea" goes; with false above, the new word
    // was appended.
    x->AddKeywords(more.get(), true);
    EXPECT_EQ(ArrayText(subject), "sky|sun");
    auto list = MakeOwned<TStringList>();
    EXPECT_TRUE(x->EnumKeywords(list.get()));
    EXPECT_EQ(list->CommaText(), "sky,sun");
    EXPECT_FALSE(x->EnumKeywords(nullptr));
}

TEST(XMPImports, Removals) {
    Catalogue();
    auto x = MakeOwned<TXMP>();
    x->QuickSetProperty(ExifUri, "exif:ExposureTime", "1/250");
    x->QuickSetProperty("http://ns.adobe.com/tiff/1.0/", "tiff:Make", "Cam");
    x->QuickSetProperty(XapUri, "xap:Rating", "-1");
    x->QuickSetProperty(DcUri, "dc:format", "image/png");
    x->XMPDesign()->FindID("exif")->SetEditState(esReplace);
    // The edit state on the exif group protects it here, but not in the later call with (true,
    // false).
    x->RemoveTechnical(false, true);
    EXPECT_NE(x->XMPDesign()->FindID("exif"), nullptr) << "edited: kept";
    EXPECT_EQ(x->XMPDesign()->FindID("tiff"), nullptr);
    EXPECT_NE(x->FindDesignProperty(XapUri, "xap:Rating"), nullptr) << "only with all";
    x->RemoveTechnical(true, false);
    EXPECT_EQ(x->XMPDesign()->FindID("exif"), nullptr);
    EXPECT_EQ(x->FindDesignProperty(XapUri, "xap:Rating"), nullptr) << "a rating below 1 goes";
    EXPECT_EQ(x->FindDesignProperty(DcUri, "dc:format"), nullptr);
    x->QuickSetProperty(XapUri, "xap:Rating", "3");
    x->RemoveTechnical(true, false);
    EXPECT_NE(x->FindDesignProperty(XapUri, "xap:Rating"), nullptr);

    x->QuickSetProperty(ExifUri, "exif:ExposureTime", "1/250");
    // The name starts with the id of the exif group but must not match it.
    x->RemoveParam("exifnothing");
    EXPECT_NE(x->XMPDesign()->FindID("exif"), nullptr);
    // One line names a whole group by its wildcard, the other a single property.
    auto names = Lines("exif:*\nxap:Rating");
    x->RemoveParamCommands(names.get());
    EXPECT_EQ(x->XMPDesign()->FindID("exif"), nullptr);
    EXPECT_EQ(x->FindDesignProperty(XapUri, "xap:Rating"), nullptr);
    EXPECT_FALSE(x->HasRecipe());
    EXPECT_FALSE(x->RemoveRecipe());
}
