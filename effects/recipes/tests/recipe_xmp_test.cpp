// Recipes in a picture's XMP packet: written into a JPEG and read back by exiftool, xmllint and our own
// reader, and the reader's edge cases on hand-made packets.
#include <gtest/gtest.h>

#include "effects/recipes/recipe.h"
#include "effects/recipes/tests/recipe_fixture.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "transfer/framework/tests/settings_scope.h"
#include "xmp/packet/tests/xmp_packet_fixture.h"

namespace zf {
namespace {

// Settings of the test's own (packets consult them when written), the picture unit and the catalogue.
class RecipeXMP : public ::testing::Test {
protected:
    // A packet whose "cles" node holds the given simple properties and one step "Crop" with "Left" 5.
    static Owned<TXMP> Packet(const std::string& properties) {
        // The caller's properties go in front of the step, inside the same description. The step's
        // prefix is "cles" plus its name, with a namespace of its own built from RecipeNamespace,
        // and RecipeEnabled carries the step's enabled state.
        return xmptest::Parsed(
            "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
            "<rdf:Description rdf:about=\"\" xmlns:cles=\"" +
            std::string(RecipeNamespace) + "\">" + properties +
            "<cles:Crop><rdf:Description rdf:about=\"\" xmlns:clesCrop=\"" + RecipeNamespace +
            "sType/clesCrop#\"><clesCrop:RecipeEnabled>1</clesCrop:RecipeEnabled>"
            "<clesCrop:Left>5</clesCrop:Left></rdf:Description></cles:Crop>"
            "</rdf:Description></rdf:RDF></x:xmpmeta>");
    }

    // Members are built in this order and destroyed in reverse, so the settings are in place
    // before the other two and outlast them.
    transfertest::SettingsScope FSettings;
    testkit::TempDir FDir;
    xmptest::TagUnitScope FTags;
};

TEST_F(RecipeXMP, WrittenIntoAJpegAndReadBack) {
    const std::string file = FDir.File("a.jpg");
    // The fixed seed gives the same picture on each run.
    testkit::MustRunTool("convert -size 32x24 plasma:fractal -seed 3 '" + file + "' 2>&1");
    auto recipe = recipetest::SampleRecipe();
    recipe->SetEnabled(false);
    recipe->SetRecipeName("Evening");

    // The recipe goes into the packet first and the packet into the picture after that; SaveToXMP
    // by itself does not touch the file.
    auto xmp = MakeOwned<TXMP>();
    recipe->SaveToXMP(xmp.get());
    recipe->SaveToXMP(xmp.get()); // a second write replaces the first node
    ASSERT_EQ(xmp->SaveToImage(file, false), TXMPWriteOutcome::Written);

    const std::string packet = FDir.File("packet.xmp");
    testkit::MustRunTool("exiftool -b -XMP '" + file + "' > '" + packet + "'");
    // With --noout xmllint prints no document and only reports whether the packet parses, so a
    // broken one fails here, before the text searches.
    testkit::MustRunTool("xmllint --noout '" + packet + "' 2>&1");
    const std::string text = testkit::ReadFileBytes(packet);
    EXPECT_NE(text.find(std::string("xmlns:cles=\"") + RecipeNamespace + "\""), std::string::npos) << text;
    // The recipe's own simple values are written as attributes, while its steps are elements.
    // ReaderEdgeCases feeds the element form of the same values, so the reader has to take both.
    EXPECT_NE(text.find("cles:IsEnabled=\"0\""), std::string::npos) << text;
    EXPECT_NE(text.find("cles:RecipeName=\"Evening\""), std::string::npos) << text;
    EXPECT_NE(text.find(std::string("xmlns:clesLuminance=\"") + RecipeNamespace + "sType/clesLuminance#\""),
              std::string::npos)
        << text;
    // One node per write, not two.
    EXPECT_EQ(text.find("cles:RecipeName="), text.rfind("cles:RecipeName="));
    // Given three times, -s makes exiftool print the bare value, so the output is the name and a
    // line end and nothing else.
    std::string fields = testkit::MustRunTool("exiftool -s -s -s -XMP-cles:RecipeName '" + file + "' 2>&1");
    EXPECT_EQ(fields, "Evening\n");

    // A new packet object is filled from the picture, so nothing can come from the one that was
    // written.
    auto read = MakeOwned<TXMP>();
    ASSERT_TRUE(read->LoadFromImage(file, false));
    auto back = MakeOwned<TRecipe>();
    back->LoadFromXMP(read.get());
    EXPECT_FALSE(back->Enabled());
    EXPECT_EQ(back->RecipeName(), "Evening");
    EXPECT_EQ(recipetest::Describe(back.get()), recipetest::Describe(recipe.get()));
}

// Step and field names become element names and prefixes: names that are no XML names are coded, so the
// packet parses (xmllint, exiftool, our reader) and every name reads back; XML names stay as they were.
TEST_F(RecipeXMP, StepNamesThatAreNoXMLNamesReadBack) {
    const std::string file = FDir.File("a.jpg");
    testkit::MustRunTool("convert -size 32x24 plasma:fractal -seed 3 '" + file + "' 2>&1");
    auto recipe = recipetest::SampleRecipe();
    // A name may not begin with a digit or hold a blank, so "3D Glow" needs both coded: 3 is
    // U+0033 and becomes _x0033_, the blank is U+0020 and becomes _x0020_, and the letters stay.
    recipetest::AddStep(recipe.get(), "3D Glow", "Glow & more")->SetProp("x y", Variant(int32_t(7)));
    // Holds markup characters, a colon, which would otherwise split off a prefix, and a letter of
    // two bytes in UTF-8.
    recipetest::AddStep(recipe.get(), "a<b>:c\xc3\xa9", "Odd")->SetProp("1st", Variant(std::string("v")));
    // This step has the same name as the recipe's own RecipeName property and must still come back
    // as a step.
    recipetest::AddStep(recipe.get(), "RecipeName", "Named")->SetProp("Size", Variant(int32_t(3)));
    // Already looks like a coded "A" (U+0041). Were it written as it stands, the reader would
    // decode it to "A", so the name has to be coded itself to come back unchanged.
    TRecipeItem* coded = recipetest::AddStep(recipe.get(), "_x0041_", "Coded");
    // Nested values have to keep their names too: "Point list" holds a blank, and its child has no
    // value but a property of its own.
    TcvElement* bag = coded->AddProp("Point list", Variant(int32_t(0)));
    bag->AddProp("P", Variant())->SetProp("X", Variant(int32_t(3)));

    auto xmp = MakeOwned<TXMP>();
    recipe->SaveToXMP(xmp.get());
    ASSERT_EQ(xmp->SaveToImage(file, false), TXMPWriteOutcome::Written);
    const std::string packet = FDir.File("packet.xmp");
    testkit::MustRunTool("exiftool -b -XMP '" + file + "' > '" + packet + "'");
    testkit::MustRunTool("xmllint --noout '" + packet + "' 2>&1");
    const std::string text = testkit::ReadFileBytes(packet);
    // A name that is valid XML must not be coded.
    EXPECT_NE(text.find("<cles:Luminance>"), std::string::npos) << text;
    EXPECT_NE(text.find("<cles:_x0033_D_x0020_Glow>"), std::string::npos) << text;
    // The coded step name is also part of the prefix, after "cles", and the field name after the
    // colon is coded by the same rule.
    EXPECT_NE(text.find("cles_x0033_D_x0020_Glow:x_x0020_y"), std::string::npos) << text;

    auto read = MakeOwned<TXMP>();
    ASSERT_TRUE(read->LoadFromImage(file, false));
    auto back = MakeOwned<TRecipe>();
    back->LoadFromXMP(read.get());
    EXPECT_EQ(recipetest::Describe(back.get()), recipetest::Describe(recipe.get()));
}

TEST_F(RecipeXMP, ReaderEdgeCases) {
    struct Case {
        const char* properties;
        bool enabled;
        const char* name;
    };
    // Covers what is missing or odd: without IsEnabled the recipe is enabled, and a value other
    // than 1, here 2, means disabled. Without RecipeName the name is "Recipe", but an empty one
    // gives "Default Recipe".
    const Case cases[] = {
        {"<cles:IsEnabled>0</cles:IsEnabled><cles:RecipeName>Mine</cles:RecipeName>", false, "Mine"},
        {"<cles:IsEnabled>1</cles:IsEnabled>", true, "Recipe"},
        {"<cles:RecipeName></cles:RecipeName>", true, "Default Recipe"},
        {"<cles:IsEnabled>2</cles:IsEnabled><cles:RecipeName>X</cles:RecipeName>", false, "X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.properties);
        auto recipe = MakeOwned<TRecipe>();
        // Starting disabled and with a step "Old" shows that loading sets the state even when the
        // packet does not give it, and that it replaces the steps.
        recipe->SetEnabled(false);
        recipe->Add()->SetAttr("Name", Variant(std::string("Old")));
        recipe->LoadFromXMP(Packet(c.properties).get());
        EXPECT_EQ(recipe->Enabled(), c.enabled);
        EXPECT_EQ(recipe->RecipeName(), c.name);
        ASSERT_EQ(recipe->Count(), 1);
        EXPECT_EQ(VarToStr(recipe->Items(0)->GetAttr("Name")), "Crop");
        EXPECT_EQ(VarToStr(recipe->Items(0)->GetProp("Left")), "5");
        EXPECT_TRUE(recipe->Items(0)->Enabled());
    }
    // Without the node the recipe is empty and enabled.
    auto recipe = MakeOwned<TRecipe>();
    recipe->SetEnabled(false);
    recipe->Add();
    auto plain = MakeOwned<TXMP>();
    recipe->LoadFromXMP(plain.get());
    // Loading from a packet without a recipe is no error: it resets the recipe, where a missing
    // file in LoadFromFile leaves it alone.
    EXPECT_TRUE(recipe->IsEmpty());
    EXPECT_TRUE(recipe->Enabled());
    EXPECT_FALSE(TRecipe::RemoveFromXMP(plain.get()));
    // The node is there even with no properties of its own, so the first removal has something to
    // take and returns true.
    auto packet = Packet("");
    EXPECT_TRUE(TRecipe::RemoveFromXMP(packet.get()));
    EXPECT_FALSE(packet->HasRecipe());
}

TEST_F(RecipeXMP, EmptyRecipeAndDataNamedParameters) {
    auto xmp = MakeOwned<TXMP>();
    auto empty = MakeOwned<TRecipe>();
    empty->SaveToXMP(xmp.get());
    TMacroParam* node = xmp->XMPDesign()->FindID("cles", false);
    ASSERT_NE(node, nullptr);
    // An empty recipe still writes its node, with just these two entries in this order.
    ASSERT_EQ(node->SubParams()->Count(), 2);
    EXPECT_EQ(node->SubParams()->Items(0)->ParamCommand(), "cles:IsEnabled");
    EXPECT_EQ(node->SubParams()->Items(1)->ParamCommand(), "cles:RecipeName");

    // A plain parameter whose name ends in "Data" is taken for a bag when read back.
    auto recipe = MakeOwned<TRecipe>();
    TRecipeItem* step = recipe->Add();
    step->SetAttr("Name", Variant(std::string("Title")));
    step->SetProp("MetaData", Variant(std::string("x")));
    step->SetProp("Size", Variant(int32_t(12)));
    // The packet still holds the empty recipe's node, which this write replaces.
    recipe->SaveToXMP(xmp.get());
    auto back = MakeOwned<TRecipe>();
    back->LoadFromXMP(xmp.get());
    ASSERT_EQ(back->Count(), 1);
    EXPECT_EQ(back->Items(0)->FindProp("MetaData"), nullptr);
    EXPECT_EQ(VarToStr(back->Items(0)->GetProp("Size")), "12");
}

TEST_F(RecipeXMP, ABagTooDeepIsRefusedAndTheRecipeKept) {
    auto xmp = MakeOwned<TXMP>();
    recipetest::SampleRecipe()->SaveToXMP(xmp.get());
    TMacroParam* bag = nullptr;
    TMacroParams* steps = xmp->XMPDesign()->FindID("cles", false)->SubParams();
    // Steps and simple entries share one list, so only entries with custom parameters are
    // searched, and the loop stops at the first bag found.
    for (int i = 0; i < steps->Count() && !bag; ++i)
        if (steps->Items(i)->HasCustomParams())
            bag = steps->Items(i)->CustomParams()->FindCommand("clesToneCurve:ChannelRGBData", false);
    ASSERT_NE(bag, nullptr);
    std::string deep;
    // Every tag opened is closed again, so the text is well formed and 10,000 levels of depth are
    // all there is to refuse.
    for (int i = 0; i < 10000; ++i)
        deep += "<a>";
    for (int i = 0; i < 10000; ++i)
        deep += "</a>";
    bag->ArrayContent()->Items(0)->SetContent(Variant(deep));

    auto recipe = MakeOwned<TRecipe>();
    recipetest::AddStep(recipe.get(), "Kept");
    recipe->SetRecipeName("Mine");
    // The error comes from deep inside one step, after others may have been read. The old step and
    // the old name must both survive, so the reader may not change the recipe before the whole
    // packet has been read.
    EXPECT_THROW(recipe->LoadFromXMP(xmp.get()), EXMLReadError);
    ASSERT_EQ(recipe->Count(), 1);
    EXPECT_EQ(VarToStr(recipe->Items(0)->GetAttr("Name")), "Kept");
    EXPECT_EQ(recipe->RecipeName(), "Mine");
}

} // namespace
} // namespace zf
