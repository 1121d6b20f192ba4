// Mask expansion for one picture: the rename rule's counter (sample, position in a list, alone), its letter
// case, trailing line breaks, and "%code" blocks whose values go in quoted for the script and are never
// expanded a second time.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "effects/rename_settings.h"
#include "framework/element_tree.h"
#include "macros/item_parse_mask.h"
#include "macros/tests/macro_fixture.h"
#include "model/image_item.h"
#include "model/image_items.h"
#include "model/item_macros.h"
#include "model/model_base.h"
#include "model/model_unit.h"
#include "model/options.h"
#include "rtl/variant.h"
#include "xmp/params/macro_values.h"

namespace zf {
namespace {

class ItemParseMask : public TMacroTest {
protected:
    std::string Parse(TImageItem* item, const std::string& mask, TRenameSettings* sets = nullptr,
                      const TMacroParseHook& onValue = nullptr) {
        std::string result;
        ParseMask(item, mask, nullptr, result, onValue, nullptr, nullptr, nullptr, sets);
        return result;
    }
};

TEST_F(ItemParseMask, TheCounterFollowsTheRuleTheListAndTheSample) {
    TCVAClass list(TImageItem::StaticClass(), nullptr);
    for (int i = 0; i < 120; ++i)
        static_cast<TImageItem*>(list.Add())->SetFileName("/p/IMG_" + std::to_string(i) + ".JPG");
    auto* seventh = static_cast<TImageItem*>(list.Items(7));
    auto sets = MakeOwned<TRenameSettings>();
    sets->SetNumberOffset(1);
    struct Case {
        int Length, SampleIndex, SampleLength;
        const char* Counter;
    };
    for (const Case& c : {Case{0, -1, 0, "008"}, Case{5, -1, 0, "00008"}, Case{0, 3, 4, "0003"}, Case{2, 3, 4, "03"}}) {
        sets->SetNumberLength(c.Length);
        sets->SetSampleIndex(c.SampleIndex);
        sets->SetSampleLength(c.SampleLength);
        EXPECT_EQ(MaskCounter(seventh, *sets), c.Counter) << c.Length << " " << c.SampleIndex;
    }
    sets->SetNumberLength(0);
    sets->SetSampleIndex(-1);
    auto alone = Item("/p/x.jpg");
    EXPECT_EQ(MaskCounter(alone.get(), *sets), "1");
    sets->SetNumberLength(3);
    EXPECT_EQ(MaskCounter(alone.get(), *sets), "001");
}

TEST_F(ItemParseMask, CaseLineBreaksAndPlainText) {
    auto item = Item("/photos/2012/my holiday photo.jpg");
    auto sets = MakeOwned<TRenameSettings>();
    sets->SetCaseSetting(csInitCap);
    EXPECT_EQ(Parse(item.get(), "%FileName\r\n\r\n", sets.get()), "My Holiday Photo");
    sets->SetCaseSetting(csUpperCase);
    EXPECT_EQ(Parse(item.get(), "%FileFolderName-%FileName", sets.get()), "2012-MY HOLIDAY PHOTO");
    // Without "%" or "#system:" nothing is expanded, case included.
    EXPECT_EQ(Parse(item.get(), "as it is\r\n", sets.get()), "as it is\r\n");
}

// The caller's extra values (the rename preview's "PreviewParsing") stand beside the parser's own values, in
// code blocks too.
TEST_F(ItemParseMask, ExtraValuesJoinTheParsersValues) {
    auto item = Item(FFiles.File("shot.jpg"));
    auto extra = MakeOwned<TcvElement>();
    extra->AddProp("PreviewParsing", Variant(true));
    std::vector<std::string> seen;
    const TMacroParseHook hook = [&](TObject* sender, const std::string&, std::string&) {
        auto* parser = dynamic_cast<TMacroParser*>(sender);
        ASSERT_NE(parser, nullptr);
        seen.push_back(VarToStr(parser->Stack()->GetProp("PreviewParsing")));
    };
    std::string result;
    ParseMask(item.get(), "%FileName %code x := '%FileName'; %/code", nullptr, result, nullptr, hook, nullptr,
              nullptr, nullptr, extra.get());
    EXPECT_EQ(result, "shot %code x := 'shot'; %/code");
    ASSERT_EQ(seen.size(), 2u) << "the block and the rest";
    for (const std::string& value : seen)
        EXPECT_EQ(value, "True");
    seen.clear();
    ParseMask(item.get(), "%FileName", nullptr, result, nullptr, hook);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], "");
}

TEST_F(ItemParseMask, CodeBlockValuesAreQuotedForTheScriptAndStayData) {
    auto item = Item(FFiles.File("it's %FileExtension.jpg"));
    const std::string result = Parse(item.get(), "%FileName|%code Input := '%FileName'; %/code|%FileExtension");
    EXPECT_EQ(result, "it's %FileExtension|%code Input := 'it''s %FileExtension'; %/code|jpg");

    // The caller's filter sees each value of the text outside the blocks.
    std::vector<std::string> seen;
    Parse(item.get(), "%FileExtension", nullptr,
          [&](TObject*, const std::string&, std::string& text) { seen.push_back(text); });
    EXPECT_EQ(seen, std::vector<std::string>{"jpg"});
}

TEST_F(ItemParseMask, AListsItemTextExpandsOnlyItsMacroFields) {
    TImageItems list;
    auto* item = static_cast<TImageItem*>(list.Add());
    item->SetFileName("/p/harbour.JPG");
    // Without the program's expansion the macro fields stay as written.
    SetItemMacroExpander(nullptr);
    EXPECT_EQ(list.ItemText(item, {"%FileName", "FileName"}), "%FileName");
    SetItemMacroExpander([](TImageItem* picture, const std::string& mask, bool) {
        std::string result;
        ParseMask(picture, mask, PublicOptions, result);
        return result;
    });
    EXPECT_EQ(list.ItemText(item, {"%FileName", "FileName", "-%FileExtension", "%FileExtension"}), "harbourJPG");
    EXPECT_EQ(list.ItemText(item, {}), "");
    // The base list has no text for its items.
    TCVAClass plain(TImageItem::StaticClass(), nullptr);
    EXPECT_EQ(plain.ItemText(item, {"%FileName"}), "");
    SetItemMacroExpander(nullptr);
}

TEST_F(ItemParseMask, AnExportedCopyIsNamedByTheRenameMaskAndKeptUnique) {
    SetItemMacroExpander([](TImageItem* picture, const std::string& mask, bool) {
        std::string result;
        ParseMask(picture, mask, PublicOptions, result);
        return result;
    });
    auto item = MakeOwned<TImageItem>();
    item->SetFileName(CameraPicture("camera.jpg"));
    const std::string out = FFiles.File("out");
    auto store = [&](const std::string& mask, bool unique) {
        std::string dimensions;
        const std::string written =
            item->StoreSmallImage(out, dimensions, nullptr, nullptr, false, 0, 0, 0, false, false, nullptr, false,
                                  nullptr, nullptr, false, false, 0, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  mask, unique);
        EXPECT_TRUE(std::filesystem::exists(written)) << written;
        return std::filesystem::path(written).filename().string();
    };
    EXPECT_EQ(store("%exif:Model-%FileName.jpg", false), "Canon EOS 5D-camera.jpg");
    // A second copy of the same name replaces the first, unless names are kept unique.
    EXPECT_EQ(store("%exif:Model-%FileName.jpg", false), "Canon EOS 5D-camera.jpg");
    const std::string second = store("%exif:Model-%FileName.jpg", true);
    EXPECT_NE(second, "Canon EOS 5D-camera.jpg");
    EXPECT_EQ(second.rfind("Canon EOS 5D-camera", 0), 0u) << second;
    // The plain mask, a mask that names a folder, and one that expands to nothing.
    EXPECT_EQ(store("%Filename.%FileExtension", false), "camera.jpg");
    EXPECT_EQ(store("../../elsewhere/%FileName-small.jpg", false), "camera-small.jpg");
    EXPECT_EQ(store("%xmp:dc:nothing", false), "camera.jpg");
    SetItemMacroExpander(nullptr);
}

} // namespace
} // namespace zf
