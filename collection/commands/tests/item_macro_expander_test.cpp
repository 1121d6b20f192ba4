// The picture item's texts expanded through the installed expander: the user's texts with the custom script
// objects offered to the script host first, the EXIF summary's templates (values read from the file stay
// literal), and texts left alone without an expander.
#include "collection/commands/item_macro_expander.h"

#include <gtest/gtest.h>

#include "framework/script_objects/custom_scripting.h"
#include "macros/tests/macro_fixture.h"
#include "metadata/tif.h"
#include "model/item_macros.h"
#include "rtl/exceptions.h"
#include "rtl/string_list.h"

namespace zf {
namespace {

class ItemMacroExpander : public TMacroTest {
protected:
    void SetUp() override {
        TMacroTest::SetUp();
        InstallItemMacroExpander();
        CustomScriptHandler = [this](TCustomScriptObjects* objects, TCustomScriptMethods*) {
            ++Offers;
            if (Raise) throw Exception("script failed");
            objects->AddCustomObject("Offered", nullptr);
        };
    }
    void TearDown() override {
        CustomScriptHandler = nullptr;
        UninstallItemMacroExpander();
        TMacroTest::TearDown();
    }
    int Offers = 0;
    bool Raise = false;
};

TEST_F(ItemMacroExpander, UserTextsAreExpandedAfterTheScriptObjectsAreOffered) {
    auto item = Item(CameraPicture("IMG_0042.JPG"));
    std::string result;
    item->ParseMacros("%FileName.%FileExtension", nullptr, result);
    EXPECT_EQ(result, "IMG_0042.JPG");
    EXPECT_EQ(Offers, 1);
    // A text without macros never reaches the parser or the script host.
    item->ParseMacros("plain text", nullptr, result);
    EXPECT_EQ(result, "plain text");
    EXPECT_EQ(Offers, 1);
    // A script host that fails: its message stands in for the expansion, as the parser's own errors do.
    Raise = true;
    item->ParseMacros("%FileName", nullptr, result);
    EXPECT_EQ(result, "script failed");
    // Without an expander the text stays as written.
    UninstallItemMacroExpander();
    item->ParseMacros("%FileName", nullptr, result);
    EXPECT_EQ(result, "%FileName");
}

TEST_F(ItemMacroExpander, SummaryTemplatesExpandAndFileValuesStayLiteral) {
    // The camera model the file carries is text that looks like a macro.
    auto item = Item(CameraPicture("IMG_0042.JPG", "'-Model=%FileName %code x %/code'"));
    auto tif = MakeOwned<TTif>();
    tif->SetFileName(item->FileName());
    tif->Load(false, false);
    auto lines = MakeOwned<TStringList>();
    auto values = MakeOwned<TStringList>();
    auto names = MakeOwned<TStringList>();
    names->Add("Model");
    names->Add("[Shot]%FileName.%FileExtension");
    ASSERT_TRUE(item->EnumExifTif(tif.get(), lines.get(), false, names.get(), nullptr, values.get()));
    EXPECT_EQ(values->Values("Shot"), "IMG_0042.JPG");
    bool literal = false;
    for (int i = 0; i < values->Count(); ++i) literal |= values->ValueFromIndex(i) == "%FileName %code x %/code";
    EXPECT_TRUE(literal) << values->Text();
    EXPECT_EQ(Offers, 0) << "the summary offers no script objects";
}

} // namespace
} // namespace zf
