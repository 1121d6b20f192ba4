/*
 * Checks how mask text is split into a tree of text, macro and code parts, and how that tree is
 * turned back into text. Tests parse into a TMacroBuilderGroup and compare two views of it: Parts,
 * which spells out the tree with its nesting, and GetText, which gives the rebuilt mask. The
 * rebuilt mask can differ from the input, because some texts are normalised on the way. A group
 * that is parsed a second time is cleared first.
 */
#include <gtest/gtest.h>

#include "macros/macro_builder.h"

#include "framework/xom_streamer.h"
#include "macros/tests/macro_fixture.h"
#include "rtl/string_list.h"

namespace zf {
namespace {

using MacroBuilder = TMacroTest;

// The parts of a list as "M:name" for macro parts (with "{parameters}"), "T:text" for text parts and
// "C:code" for code parts; a block's parts follow in brackets.
std::string Parts(TMacroBuilderItems* items) {
    std::string out;
    for (int i = 0; i < items->Count(); ++i) {
        TMacroBuilderItem* item = items->Items(i);
        // The separator adds to blanks inside the text itself, so a text part of one blank before
        // a macro reads "T:  M:", with two blanks.
        if (i) out += " ";
        switch (item->Kind()) {
        case mbkText: out += "T:" + item->Macro(); break;
        case mbkCode: out += "C:" + VarToStr(item->Value()); break;
        case mbkMacro: out += "M:" + item->Macro(); break;
        }
        if (!item->ParametersText().empty()) out += "{" + item->ParametersText() + "}";
        // Recursion gives each nesting level its own brackets, so a part that lands one level too
        // high or too low changes the string.
        if (item->SubItems()->Count() > 0) out += "[" + Parts(item->SubItems()) + "]";
    }
    return out;
}

TEST_F(MacroBuilder, ParsesAndBuildsBack) {
    struct Case {
        const char* text;
        const char* parts;
        const char* built;  // nullptr: the text itself
    } cases[] = {
        {"", "", nullptr},
        {"%FileName.%FileExtension", "M:%FileName T:. M:%FileExtension", nullptr},
        {"%FileName%", "M:%FileName", "%FileName"},
        {"%FileName.", "M:%FileName T:.", nullptr},
        {"%%FileName", "T:%FileName", "%FileName"},
        {"%ImageNumber{offset=1;length=3}", "M:%ImageNumber{offset=1;length=3}", nullptr},
        {"%ImageNumber{offset=1", "M:%ImageNumber T:{offset=1", nullptr},
        {"%Kx_y", "T:Kx_y", "Kx_y"},
        {"%FileNamexyz", "M:%FileName T:xyz", nullptr},
        {"Photo #1", "T:Photo  T:1", "Photo 1"},
        {"100% sure", "T:100 T: sure", "100 sure"},
        {"100%", "T:100 T:%", nullptr},
        {"my.photo", "T:my T:.photo", nullptr},
        {"..\\Archive\\%FileName", "T:..\\Archive\\ M:%FileName", nullptr},
        {"#system:yyyy-%mm", "M:#system:yyyy T:- M:%mm", nullptr},
        {"%FileName_%ImageNumber{offset=1;length=3;increment=1;reset=never}.%FileExtension",
         "M:%FileName T:_ M:%ImageNumber{offset=1;length=3;increment=1;reset=never} T:. M:%FileExtension", nullptr},
        {"%IfThen%code result := 1 > 0; %/code%FileName%/IfThen", "M:%IfThen[M:%FileName]", nullptr},
        {"%ExifExists%FileName%/ExifExists", "M:%ExifExists[M:%FileName]", nullptr},
        {"%IfThen-%FileName%/IfThen", "M:%IfThen[T:- M:%FileName]", "%IfThen%coderesult := True;%/code-%FileName%/IfThen"},
        {"a%code x := 1; %/code", "T:a C: x := 1; ", nullptr},
        {"%xmp:dc:title %exiftool:Model", "M:%xmp:dc:title T:  M:%exiftool:Model", nullptr},
    };
    // Rows with their own built text show what a rebuild changes. An unknown name loses its
    // percent sign ("%Kx_y" gives "Kx_y"), "%%" shrinks to one, and a percent sign left over right
    // after a macro disappears. An %IfThen without code comes back with "result := True;" as its
    // condition. A brace that is not closed is plain text, so "%ImageNumber{offset=1" still yields
    // the macro, without parameters.
    for (const Case& c : cases) {
        auto group = MakeOwned<TMacroBuilderGroup>();
        group->Parse(c.text);
        EXPECT_EQ(Parts(group->Macros()), c.parts) << c.text;
        EXPECT_EQ(group->GetText(), c.built ? c.built : c.text) << c.text;
    }
}

// The script between %code and %/code of an %IfThen becomes the block's Value, not a part under
// it; SubItems holds just what follows. %ExifExists is conditional as well but does not count as a
// block.
TEST_F(MacroBuilder, PartsOfABlock) {
    auto group = MakeOwned<TMacroBuilderGroup>();
    group->Parse("%IfThen%code result := 1 > 0; %/code%FileName%/IfThen");
    ASSERT_EQ(group->Macros()->Count(), 1);
    TMacroBuilderItem* block = group->Macros()->Items(0);
    EXPECT_TRUE(block->IsIfThen());
    EXPECT_TRUE(block->IsBlock());
    EXPECT_TRUE(block->IsConditional());
    EXPECT_EQ(VarToStr(block->Value()), " result := 1 > 0; ");
    EXPECT_EQ(block->SubItems()->ParentItem(), block);

    group->Clear();
    group->Parse("%ExifExists%FileName%/ExifExists");
    TMacroBuilderItem* exif = group->Macros()->Items(0);
    EXPECT_TRUE(exif->IsConditional());
    EXPECT_FALSE(exif->IsBlock());
    // No condition was written, so the default one is filled in.
    EXPECT_EQ(VarToStr(exif->Value()), "result := True;");
}

// A group goes through the component stream whole: parameters, blocks and their parts, in either form.
TEST_F(MacroBuilder, GroupsRoundTripThroughTheComponentStream) {
    const std::string text = "%FileName_%ImageNumber{offset=1;length=3;continuous}"
                             "%ExifExists%ImageWidth{unit=px}x%IfThen%code result := 1 > 0; %/code"
                             "%ImageHeight%/IfThen%/ExifExists.%FileExtension";
    Owned<TMacroBuilderGroup> group = MakeOwned<TMacroBuilderGroup>();
    group->Parse(text);
    const std::string parts = Parts(group->Macros());
    // Makes sure a nested parameter is in the expected string, since the comparison after reading
    // would otherwise prove nothing about it.
    ASSERT_NE(parts.find("{unit=px}"), std::string::npos) << parts;

    const std::string streamed = Owned<TXOMObjectStreamer>(TXOMObjectStreamer::CreateFor(group.get()))->AsString();
    EXPECT_NE(streamed.find("Parameters.Strings = ("), std::string::npos) << streamed;
    EXPECT_NE(streamed.find("SubItems = <"), std::string::npos) << streamed;
    Owned<TMacroBuilderGroup> read = MakeOwned<TMacroBuilderGroup>();
    Owned<TXOMObjectStreamer>(TXOMObjectStreamer::CreateFor(read.get()))->FromString(streamed);
    EXPECT_EQ(Parts(read->Macros()), parts);
    EXPECT_EQ(read->GetText(), group->GetText());
    // Index 3 is the %ExifExists block, after %FileName, "_" and %ImageNumber.
    TMacroBuilderItem* block = read->Macros()->Items(3);
    ASSERT_GT(block->SubItems()->Count(), 0);
    EXPECT_EQ(block->SubItems()->ParentItem(), block);
    EXPECT_EQ(block->SubItems()->Items(0)->GetParameter("unit", ""), "px");

    // Copies take the lists too, as copies.
    Owned<TMacroBuilderGroup> copy = MakeOwned<TMacroBuilderGroup>();
    copy->Assign(read.get());
    // Emptying the source first exposes sharing: a parameter or part list held in common would now
    // be missing from the copy.
    read->Macros()->Items(2)->Parameters()->Clear();
    read->Clear();
    EXPECT_EQ(Parts(copy->Macros()), parts);
    EXPECT_EQ(copy->Macros()->Items(3)->SubItems()->ParentItem(), copy->Macros()->Items(3));
}

TEST_F(MacroBuilder, EditingParts) {
    auto group = MakeOwned<TMacroBuilderGroup>();
    group->Parse("IMG_%ImageNumber{offset=1;continuous}.%FileExtension");
    TMacroBuilderItem* number = group->Macros()->Items(1);
    // Parameter names are matched without regard to case, and the second argument is returned when
    // the name is absent.
    EXPECT_EQ(number->GetParameter("OFFSET", "9"), "1");
    EXPECT_EQ(number->GetParameter("length", "3"), "3");
    EXPECT_EQ(number->Parameters()->Count(), 2);
    // Replaces the whole list: "continuous" is gone from the rebuilt text.
    number->SetParametersText("offset=5;length=4");
    EXPECT_EQ(group->GetText(), "IMG_%ImageNumber{offset=5;length=4}.%FileExtension");
    number->SetPreText("<b>");
    number->SetPostText("</b>");
    EXPECT_EQ(group->GetText(), "IMG_<b>%ImageNumber{offset=5;length=4}</b>.%FileExtension");
    // A disabled part drops out of the text together with its pre and post text, but stays in the
    // list and still answers for its names.
    number->SetEnabled(false);
    EXPECT_EQ(group->GetText(), "IMG_.%FileExtension");

    EXPECT_EQ(number->DisplayName(), "ImageNumber");
    EXPECT_EQ(number->MacroPrefix(), "%");
    EXPECT_EQ(group->Macros()->Items(0)->DisplayName(), "IMG_");
    EXPECT_EQ(group->Macros()->Items(0)->MacroPrefix(), "");
    group->Clear();
    group->Parse("#system:yyyy%code x%/code");
    EXPECT_EQ(group->Macros()->Items(0)->DisplayName(), "system:yyyy");
    EXPECT_EQ(group->Macros()->Items(0)->MacroPrefix(), "#system:");
    EXPECT_EQ(group->Macros()->Items(1)->DisplayName(), "script code");
}

TEST_F(MacroBuilder, TextThatReadsLikeABlockStaysText) {
    auto group = MakeOwned<TMacroBuilderGroup>();
    group->Parse("%%code");
    EXPECT_EQ(Parts(group->Macros()), "T:%code");
    EXPECT_EQ(group->GetText(), "%code");
}

TEST_F(MacroBuilder, CustomMacrosAreKnown) {
    auto group = MakeOwned<TMacroBuilderGroup>();
    group->Parse("%Kiwi!");
    EXPECT_EQ(Parts(group->Macros()), "T:Kiwi!");
    // Registering the name is what turns it into a macro; the group must be parsed again to pick
    // that up.
    CustomValues->AddMacro("%Kiwi", nullptr);
    group->Clear();
    group->Parse("%Kiwi!");
    EXPECT_EQ(Parts(group->Macros()), "M:%Kiwi T:!");
}

} // namespace
} // namespace zf

namespace zf {
namespace {

TEST_F(MacroBuilder, LongHostileTextsBuildBack) {
    // Long runs that are no macro, many unclosed blocks, and many parts: each builds back to itself.
    const std::string run = "%" + std::string(100000, 'a');
    std::string blocks;
    for (int i = 0; i < 10000; ++i) blocks += "%ExifExists{x}";
    std::string parts;
    for (int i = 0; i < 10000; ++i) parts += "%FileName.";
    struct Case {
        std::string text;
        std::string built;
    } cases[] = {{run, run.substr(1)}, {parts, parts}, {"%xmp:" + std::string(100000, 'b'), ""}};
    for (const Case& c : cases) {
        auto group = MakeOwned<TMacroBuilderGroup>();
        // An empty built text means the text itself here. The long run of letters is no known
        // name, so it loses its percent sign as "%Kx_y" does.
        group->Parse(c.text);
        EXPECT_EQ(group->GetText(), c.built.empty() ? c.text : c.built);
    }
    auto group = MakeOwned<TMacroBuilderGroup>();
    group->Parse(blocks);
    // All ten thousand parts are at the top level: a block without its closing macro does not take
    // in the ones after it, so the tree stays flat.
    EXPECT_EQ(group->Macros()->Count(), 10000);
}

} // namespace
} // namespace zf
