/*
 * Cuts a text into words with a small state machine that reads it once from left to right. Each
 * character passes the same stages in order: dropped characters, ignore blocks, search blocks and
 * finally separators, and what gets through builds up the current word. The lists that drive these
 * stages are filled beforehand and stay as they are between calls, while the word list is emptied
 * at each start. ParseTags is the same pass with a setup for angle brackets.
 */
#include "xmp/params/word_parser.h"

#include <set>
#include <vector>

#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "rtl/utf8.h"

namespace zf {

ZF_PUBLISHED(TWordBlock) {
    using T = TWordBlock;
    c.Property("StartChar", &T::StartChar, &T::SetStartChar).Kind(tkWString);
    c.Property("EndChar", &T::EndChar, &T::SetEndChar).Kind(tkWString);
}
ZF_IMPLEMENT_CLASS(TWordBlocks)
ZF_IMPLEMENT_CLASS(TWordParser)

TWordBlocks::TWordBlocks(TPersistent* owner, const std::string& name)
    : TXOMClass(TWordBlock::StaticClass(), owner, name) {}

TWordBlock* TWordBlocks::FindByStartChar(const std::string& ch) const {
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->StartChar() == ch) return Items(i);
    return nullptr;
}

TWordParser::TWordParser()
    : FSeparators(Create<TStringList>()), FWords(Create<TStringList>()),
      FSearchblocks(Create<TWordBlocks>(nullptr, "Searchblocks")), FIgnores(Create<TWordBlocks>(nullptr, "Ignores")),
      FIgnoreChars(Create<TStringList>()) {
    for (const char* s : {" ", ",", ".", "'", "\"", "(", ")", ";", ":", "?", "!", "\t", "\r", "\n"}) FSeparators->Add(s);
    // Added on its own because a zero character in the list above would be read as an empty
    // string.
    FSeparators->Add(std::string(1, '\0'));
}

// The parser owns its five lists, so pointers obtained from its getters end with it; a result list
// passed to Parse stays with the caller.
TWordParser::~TWordParser() {
    FreeAndNil(FSeparators);
    FreeAndNil(FWords);
    FreeAndNil(FSearchblocks);
    FreeAndNil(FIgnores);
    FreeAndNil(FIgnoreChars);
}

TWordBlock* TWordParser::AddIgnore(const std::string& startChar, const std::string& endChar) {
    // The cast holds because the collection was constructed with TWordBlock as its item class.
    auto* block = static_cast<TWordBlock*>(FIgnores->Add());
    block->SetStartChar(startChar);
    block->SetEndChar(endChar);
    return block;
}

TWordBlock* TWordParser::AddSearchBlock(const std::string& startChar, const std::string& endChar) {
    auto* block = static_cast<TWordBlock*>(FSearchblocks->Add());
    block->SetStartChar(startChar);
    block->SetEndChar(endChar);
    return block;
}

void TWordParser::AddIgnoreChar(const std::string& ch) { FIgnoreChars->Add(ch); }

namespace {

// The one-character entries of a list, in both cases as the list's look-up ignores case.
std::set<char32_t> CharSet(const TStringList* list) {
    std::set<char32_t> chars;
    for (int i = 0; i < list->Count(); ++i) {
        std::u32string s = Utf8ToUtf32(list->Strings(i));
        // Empty and longer entries are skipped, so a separator of two characters has no effect.
        if (s.size() != 1) continue;
        chars.insert(s[0]);
        chars.insert(UnicodeUpper(s[0]));
        chars.insert(UnicodeLower(s[0]));
    }
    return chars;
}

struct TMarkers {
    std::u32string Start;
    std::u32string End;
};

bool MarkerAt(const std::u32string& text, size_t pos, const std::u32string& marker) {
    // An empty marker never matches. If it did, Parse would move on by zero characters and never
    // finish.
    if (marker.empty() || pos + marker.size() > text.size()) return false;
    for (size_t i = 0; i < marker.size(); ++i)
        if (UnicodeLower(text[pos + i]) != UnicodeLower(marker[i])) return false;
    return true;
}

} // namespace

void TWordParser::Parse(const std::string& text, TStrings* result) {
    if (!text.empty() || FText.empty()) FText = text;
    TStrings* words = result ? result : FWords;
    words->Clear();

    const std::u32string t = Utf8ToUtf32(FText);
    const std::set<char32_t> separators = CharSet(FSeparators);
    const std::set<char32_t> dropped = CharSet(FIgnoreChars);
    // Filled completely before the loop, as ignore and entered point into this vector and would
    // dangle if it grew.
    std::vector<TMarkers> ignores;
    for (int i = 0; i < FIgnores->Count(); ++i)
        ignores.push_back({Utf8ToUtf32(FIgnores->Items(i)->StartChar()), Utf8ToUtf32(FIgnores->Items(i)->EndChar())});
    const bool hasSearch = FSearchblocks->Count() > 0;

    enum { idle, inside, left } ignoreState = idle;
    enum { searchIdle, searchInside, closing } searchState = searchIdle;
    enum { between, inword, ended } wordState = between;
    int ignoreDepth = 0, searchDepth = 0;
    const TMarkers* ignore = nullptr;
    TWordBlock* search = nullptr;
    std::u32string searchStart, searchEnd, word;

    size_t i = 0;
    while (i < t.size()) {
        const char32_t c = t[i];
        // Comes before all other checks, so a dropped character vanishes even inside a word or
        // block, and a marker that begins with one is never recognised.
        if (dropped.count(c)) {
            ++i;
            continue;
        }
        if (ignoreState == inside) {
            bool moved = false;
            if (MarkerAt(t, i, ignore->Start)) {
                ++ignoreDepth;
                i += ignore->Start.size();
                moved = true;
            }
            // Tested at the position behind a start marker just read, so an inner block that is
            // empty opens and closes in the same turn.
            if (MarkerAt(t, i, ignore->End)) {
                --ignoreDepth;
                i += ignore->End.size();
                moved = true;
            }
            // The depth is 0 inside the outermost block, so its own end marker takes it to -1.
            // With one nested block it goes 0, 1, 0, -1.
            if (ignoreDepth == -1) ignoreState = left;
            if (!moved) ++i;
            continue;
        }
        const TMarkers* entered = nullptr;
        for (const TMarkers& block : ignores)
            if (MarkerAt(t, i, block.Start)) {
                entered = &block;
                break;
            }
        if (entered) {
            // The word state is left alone, so a word goes on behind the block: "ab", a block and
            // "cd" make "abcd".
            ignore = entered;
            ignoreDepth = 0;
            ignoreState = inside;
            i += entered->Start.size();
            continue;
        }
        ignoreState = idle;

        if (searchState == searchInside) {
            // The end is tested first, so a block with two equal delimiters closes at the second
            // one and does not nest.
            if (std::u32string(1, c) == searchEnd) --searchDepth;
            else if (std::u32string(1, c) == searchStart) ++searchDepth;
            // This state lasts for one character, the closing delimiter, which still has to reach
            // the word below; the next character looks for a new block.
            if (searchDepth == -1) searchState = closing;
        } else {
            // The look-up gets a single character, so a block with a longer start marker is never
            // entered.
            search = FSearchblocks->FindByStartChar(Utf32ToUtf8(std::u32string(1, c)));
            if (search) {
                searchStart = Utf8ToUtf32(search->StartChar());
                searchEnd = Utf8ToUtf32(search->EndChar());
                searchDepth = 0;
                searchState = searchInside;
            } else {
                searchState = searchIdle;
            }
        }
        if (hasSearch && searchState != searchInside && searchState != closing) {
            ++i;
            continue;
        }

        const bool isSeparator = separators.count(c) > 0;
        if (wordState != inword) {
            if (!isSeparator) {
                word.assign(1, c);
                wordState = inword;
            }
        } else if (isSeparator || searchState == closing) {
            // The closing delimiter belongs to the word, a separator does not: "<b>" is added with
            // its ">" even if ">" is a separator too.
            if (searchState == closing) word += c;
            words->Add(Utf32ToUtf8(word));
            word.clear();
            wordState = ended;
        } else {
            word += c;
        }
        ++i;
    }
    // A word that runs to the end of the text has nothing behind it to finish it, so it is added
    // here.
    if (wordState == inword) words->Add(Utf32ToUtf8(word));
}

void TWordParser::ParseTags(const std::string& text, TStrings* result) {
    // These settings remain after the call and apply to later Parse calls as well. The separators
    // must go because a space would split "<a b>" in two; the zero character, no longer a
    // separator, is dropped instead. Repeated calls add the same search block again, which changes
    // nothing since the first match is used.
    FSeparators->Clear();
    AddIgnoreChar(std::string(1, '\0'));
    AddSearchBlock("<", ">");
    Parse(text, result);
}

} // namespace zf
