// Property access by namespace and name: finding, setting arrays and alternatives, removing, resetting.

#include <gtest/gtest.h>

#include "xmp/packet/tests/xmp_packet_fixture.h"
#include "xmp/schema/meta_mappings.h"
#include "xmp/schema/xmp_settings.h"

using namespace zf;
using namespace zf::xmptest;

// Exercises the calls that read, set and remove a property by namespace and name, along with the
// switches that steer them. Setting a value finds the property or creates it in the design tree,
// bringing its schema group when that is missing, and reading goes through the same tree. Most
// checks depend on order, because one packet is changed step by step and its array mode is
// switched in between. The mapping test also swaps a global model and has to put it back.
TEST(XMPProperties, FreshPacket) {
    Catalogue();
    auto x = MakeOwned<TXMP>();
    EXPECT_FALSE(x->HasXMP());
    EXPECT_EQ(x->XMLDocument().Root(), nullptr);
    EXPECT_TRUE(x->UpdateMetadataDate && x->StorePreservedFileName && x->ReadUnknownSchemas);
    EXPECT_FALSE(x->Mapped() || x->AutoCheckIPTC || x->KeepHistory || x->Changed || x->AdditiveArrayMode ||
                 x->CleanRead || x->_MapFromIPTCOnlyWhenNoTechnical);
    x->SetMapped(true);
    x->ReadUnknownSchemas = false;
    // Switching the mapped state off also turns the reading of unknown schemas on again, undoing
    // the line before.
    x->SetMapped(false);
    EXPECT_TRUE(x->ReadUnknownSchemas);
}

TEST(XMPProperties, MappingCacheIsFilledOnce) {
    Catalogue();
    auto mappings = MakeOwned<TImageMetaMappingModel>();
    TImageMetaMappingModel* saved = MetaMappingModel;
    MetaMappingModel = mappings.get();
    // The first packet fills the empty model; the second must find it filled and add nothing,
    // which the equal counts show.
    auto a = MakeOwned<TXMP>();
    int count = mappings->Mappings()->Count();
    auto b = MakeOwned<TXMP>();
    // Restored before the first check, because a failing ASSERT leaves the test at once and would
    // otherwise let the global point to a destroyed model.
    MetaMappingModel = saved;
    EXPECT_GT(count, 10);
    EXPECT_EQ(mappings->Mappings()->Count(), count);
    TImageMetaMapping* title = mappings->Mappings()->FindByImageField("5");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->MetaField(), "dc:title");
}

TEST(XMPProperties, ArraysByMode) {
    Catalogue();
    auto x = MakeOwned<TXMP>();
    // The pointer is kept and used after the later calls, which shows that they change the
    // contents of this node and do not replace it.
    TMacroParam* subject = x->QuickSetProperty(DcUri, "dc:subject", "a");
    // The commas split the text into three elements, and the earlier "a" is gone.
    x->QuickSetProperty(DcUri, "dc:subject", "sea,sky,sun");
    EXPECT_EQ(ArrayText(subject), "sea|sky|sun") << "replaced";
    x->AdditiveArrayMode = true;
    x->QuickSetProperty(DcUri, "dc:subject", "moon");
    EXPECT_EQ(ArrayText(subject), "sea|sky|sun|moon") << "added";

    x->AdditiveArrayMode = false;
    TMacroParam* title = x->QuickSetProperty(DcUri, "dc:title", "One");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(ArrayText(title), "One");
    TMacroParam* eins = title->AddArrayElement("Eins");
    // Qualifiers the new element may have received are dropped first, so that "de" is its one
    // language.
    eins->Qualifiers()->Clear();
    eins->AddQualifier("Language", "xml:lang", "de", ptConstant, MDT::dtString, etDefault);
    // Puts "Eins" in front, so the order is Eins, One. The next call therefore overwrites the
    // German element, which shows that position counts there and not language.
    title->ArrayContent()->Move(1, 0);
    x->QuickSetProperty(DcUri, "dc:title", "First");
    EXPECT_EQ(ArrayText(title), "First|One") << "without additive mode the first element changes";
    x->AdditiveArrayMode = true;
    x->BuildDocument(); // gives "One" its x-default qualifier
    x->QuickSetProperty(DcUri, "dc:title", "Default");
    EXPECT_EQ(ArrayText(title), "First|Default") << "with it the x-default element changes";

    // Reading an array gives its first element, not the joined list.
    EXPECT_EQ(VarToStr(x->QuickGetProperty(DcUri, "dc:subject")), "sea");
    x->QuickSetProperty(DcUri, "dc:subject", "");
    x->AdditiveArrayMode = false;
    TMacroParam* empty = x->QuickSetProperty(DcUri, "dc:subject", Variant(3));
    EXPECT_EQ(ArrayText(empty), "3");
    // An array without elements reads as Null, not as empty text.
    empty->ArrayContent()->Clear();
    EXPECT_TRUE(VarIsNull(x->QuickGetProperty(DcUri, "dc:subject")));
}

TEST(XMPProperties, SchemasAndRemovals) {
    Catalogue();
    auto x = MakeOwned<TXMP>();
    // A catalogue property of a schema not yet in the tree brings its schema node.
    TMacroParam* rating = x->QuickSetProperty(XapUri, "xap:Rating", 4);
    ASSERT_NE(rating, nullptr);
    TMacroParam* schema = x->XMPDesign()->FindID("xap");
    ASSERT_NE(schema, nullptr);
    EXPECT_EQ(VarToStr(schema->Content()), XapUri);
    EXPECT_EQ(schema->ParamType(), ptGroup);
    // A blank namespace finds the catalogue's property by command; an unknown one writes nothing.
    EXPECT_NE(x->QuickSetProperty(" ", "dc:format", "image/png"), nullptr);
    EXPECT_EQ(VarToStr(x->QuickGetProperty(DcUri, "dc:format")), "image/png");
    // With a blank namespace the command must be known to the catalogue, since there is nothing
    // from which a custom schema could be made.
    EXPECT_EQ(x->QuickSetProperty("", "dc:nothing", "x"), nullptr);
    EXPECT_EQ(x->QuickSetProperty("urn:my", "plain", "x"), nullptr) << "a name without prefix";
    // An unknown namespace becomes a custom schema.
    ASSERT_NE(x->QuickSetProperty("urn:my", "my:Thing", "x"), nullptr);
    EXPECT_EQ(x->XMPDesign()->FindContent("urn:my")->ParamName(), "Custom Schema");
    EXPECT_FALSE(x->HasTechnical());
    x->QuickSetProperty("http://ns.adobe.com/tiff/1.0/", "tiff:Make", "Cam");
    EXPECT_TRUE(x->HasTechnical());
    // The result tells whether there was something to remove, so the repeated call gives false.
    EXPECT_TRUE(x->QuickRemoveProperty(XapUri, "xap:Rating"));
    EXPECT_FALSE(x->QuickRemoveProperty(XapUri, "xap:Rating"));
    EXPECT_TRUE(VarIsNull(x->QuickGetProperty(XapUri, "xap:Rating")));
    x->Reset();
    EXPECT_TRUE(VarIsNull(x->QuickGetProperty("urn:my", "my:Thing")));
    EXPECT_TRUE(x->HasXMP()) << "a reset keeps the nodes";
}
