// The word parser: separators, dropped characters, ignore blocks and search blocks.

#include <gtest/gtest.h>

#include "rtl/string_list.h"
#include "xmp/params/word_parser.h"

using namespace zf;

namespace {

// A plain vector lets one comparison check both the number and the order of the words.
std::vector<std::string> Items(const TStrings* list) {
    std::vector<std::string> out;
    for (int i = 0; i < list->Count(); ++i) out.push_back(list->Strings(i));
    return out;
}

using Words = std::vector<std::string>;

} // namespace

TEST(WordParser, DefaultSeparators) {
    struct Case {
        std::string text;
        Words expected;
    };
    // Together the rows use every default separator. A run of them gives no empty words, and the
    // zero character is appended separately because a string literal would end at it.
    const Case cases[] = {
        {"one, two  three.", {"one", "two", "three"}},
        {"", {}},
        {"  (a);b:c?d!e\t\"f\"\r\ng'h", {"a", "b", "c", "d", "e", "f", "g", "h"}},
        {"ünïcode wörds", {"ünïcode", "wörds"}},
        {std::string("a") + '\0' + "b", {"a", "b"}},
    };
    for (const Case& c : cases) {
        auto parser = MakeOwned<TWordParser>();
        parser->Parse(c.text);
        EXPECT_EQ(Items(parser->Words()), c.expected) << c.text;
    }
}

TEST(WordParser, DeleteBlocksWithoutSeparators) {
    struct Case {
        std::string text;
        Words expected;
    };
    // In the nested row the inner end marker only closes the inner block, so "d" vanishes too and
    // "a" joins "e". A block that is never closed swallows the rest of the text.
    const Case cases[] = {
        {"ab<_delete>xy</_delete>cd", {"abcd"}},
        {"ab<_DELETE>xy</_Delete>cd", {"abcd"}},            // markers ignore case
        {"ab<_delete></_delete>cd", {"abcd"}},              // an empty block
        {"a<_delete>b<_delete>c</_delete>d</_delete>e", {"ae"}}, // nested
        {"ab<_delete>never closed", {"ab"}},
        {"<_delete>all</_delete>", {}},
        {"one two", {"one two"}},
    };
    for (const Case& c : cases) {
        auto parser = MakeOwned<TWordParser>();
        // Without separators the whole remaining text is one word, which shows that a removed
        // block does not split the word around it.
        parser->Separators()->Clear();
        parser->AddIgnore("<_delete>", "</_delete>");
        parser->Parse(c.text);
        EXPECT_EQ(Items(parser->Words()), c.expected) << c.text;
    }
}

TEST(WordParser, Tags) {
    struct Case {
        std::string text;
        Words expected;
    };
    // Text outside the brackets is dropped, while a tag still open at the end of the text is kept
    // as it stands.
    const Case cases[] = {
        {"x<b>y</b>z", {"<b>", "</b>"}},
        {"a<i<b>>c", {"<i<b>>"}}, // nested brackets stay in one tag
        {"no tags>", {}},
        {"<unclosed", {"<unclosed"}},
        {"<a b>", {"<a", "b>"}}, // a separator given by the caller would split a tag; ParseTags has none
    };
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        auto parser = MakeOwned<TWordParser>();
        TStringList result;
        // The special setup is tied to the position of the last row, so a row inserted before it
        // has to move this index too.
        if (k == 4) {
            parser->Separators()->Add(" ");
            parser->AddSearchBlock("<", ">");
            parser->Parse(c.text, &result);
        } else {
            parser->ParseTags(c.text, &result);
        }
        EXPECT_EQ(Items(&result), c.expected) << c.text;
        // Words stays empty when the caller passes a list of its own.
        EXPECT_EQ(parser->Words()->Count(), 0);
    }
}

TEST(WordParser, EmptyTextParsesTheCurrentTextAgainAndDroppedCharsVanish) {
    auto parser = MakeOwned<TWordParser>();
    parser->AddIgnoreChar("-");
    parser->Parse("co-op works");
    EXPECT_EQ(Items(parser->Words()), (Words{"coop", "works"}));
    parser->Separators()->Clear();
    // The text kept from the first call is parsed again with the settings as they are now: no
    // separators, but "-" still dropped.
    parser->Parse("");
    EXPECT_EQ(Items(parser->Words()), (Words{"coop works"}));
}

TEST(WordParser, EmptyMarkersNeverHang) {
    auto parser = MakeOwned<TWordParser>();
    parser->AddIgnore("", "");
    // The first block has no start and never opens; this one opens at "[" and, with no end marker,
    // runs to the end of the text.
    parser->AddIgnore("[", "");
    parser->Parse("ab [cd");
    EXPECT_EQ(Items(parser->Words()), (Words{"ab"}));
}
