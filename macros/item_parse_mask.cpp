/*
 * Turns a mask into the text for one picture. Closed "%code" blocks are cut out first and expanded
 * by a recursive call, the rest goes through the macro parser with short markers in their place,
 * and the blocks are put back afterwards. The letter case comes last, over the joined text.
 * Numbering and case come from one settings object, copied per call and shared with the parser as
 * a value on its stack.
 */
#include "macros/item_parse_mask.h"

#include "effects/rename_settings.h"
#include "framework/element_tree.h"
#include "helpers/string_routines.h"
#include "macros/picture_macro_parser.h"
#include "model/image_item.h"
#include "platform/lcl/application.h"
#include "rtl/exceptions.h"
#include "rtl/string_utils.h"

namespace zf {

namespace {

// Stands for an expanded "%code" block while the text around it is expanded.
constexpr char BlockOpen = '\x03';
constexpr char BlockClose = '\x04';

std::string Digits(int64_t value, int length) {
    return AddLeadingChars(std::to_string(value), "0", length, false);
}

int DigitCount(int64_t value) { return static_cast<int>(std::to_string(value).size()); }

// Script strings are quoted with "'": a value goes in with its quotes doubled.
void DoubleQuotes(TObject*, const std::string&, std::string& text) { text = StringReplace(text, "'", "''", {rfReplaceAll}); }

int CaseRule(TCaseSetting setting) {
    switch (setting) {
    case csUpperCase: return 1;
    case csLowerCase: return 2;
    case csInitCap: return 3;
    default: return 0;
    }
}

} // namespace

// The width is the fixed number length when that is above zero, else one that fits the case. A
// sample index of zero or more wins over the picture, and the offset is not added to it.
std::string MaskCounter(TImageItem* Item, const TRenameSettings& RenameSets) {
    const int n = RenameSets.NumberLength();
    const int64_t offset = RenameSets.NumberOffset();
    if (RenameSets.SampleIndex() >= 0)
        return Digits(RenameSets.SampleIndex(), n > 0 ? n : RenameSets.SampleLength());
    // The width follows the collection's size so that names sort evenly: in a collection of 120,
    // index 4 with offset 1 gives 5 at width 3, "005".
    if (Item && Item->Collection()) {
        const int64_t counter = Item->Index() + offset;
        return Digits(counter, n > 0 ? n : DigitCount(Item->Collection()->Count()));
    }
    // Without a picture, or with a negative index, counting starts at the offset itself.
    const int64_t counter = (Item ? std::max(Item->Index(), 0) : 0) + offset;
    return Digits(counter, n > 0 ? n : DigitCount(counter));
}

void ParseMask(TImageItem* Item, const std::string& Mask, TObject* Options, std::string& Result,
               const TMacroParseHook& OnValue, const TMacroParseHook& Hook, TObject* CustomScriptObjects,
               TStrings* Cache, TRenameSettings* RenameSets, TcvElement* ExtraValues) {
    Result = Mask;
    // Once the application is terminating, the mask comes back unexpanded.
    if ((Application && Application->Terminated()) || !MustParseString(Result)) return;
    try {
        // A private copy, so there are settings even when the caller gave none. It is declared
        // before the parser, which holds a pointer to it, and so outlives it.
        auto sets = MakeOwned<TRenameSettings>();
        if (RenameSets) sets->Assign(RenameSets);

        // Code blocks first, their values quoted for the script; the expanded blocks are kept aside so the
        // expansion of the rest never reads values inserted into them as macros.
        std::vector<std::string> blocks;
        std::string text = Result;
        // A text that already holds the marker character is not split, as its own marker could be
        // taken for a block's; its code blocks then go straight to the parser.
        if (text.find(BlockOpen) == std::string::npos) {
            std::string rest;
            const std::string lower = LowerCase(text);
            size_t at = 0;
            for (;;) {
                const size_t open = lower.find("%code", at);
                if (open == std::string::npos) break;
                const size_t close = lower.find("%/code", open + 5);
                if (close == std::string::npos) break;
                std::string body;
                // Inside a block the quote doubling replaces the caller's OnValue, while the hook
                // and the cache of answers are passed on.
                ParseMask(Item, text.substr(open + 5, close - open - 5), Options, body, DoubleQuotes, Hook,
                          CustomScriptObjects, Cache, sets.get(), ExtraValues);
                // In "a%codex%/codeb" the block opens at 1 and closes at 7: the body is "x", the
                // rest becomes "a", marker 0 and "b", and reading goes on at 13.
                rest += text.substr(at, open - at) + BlockOpen + std::to_string(blocks.size()) + BlockClose;
                blocks.push_back("%code" + body + "%/code");
                at = close + 6;
            }
            text = rest + text.substr(at);
        }

        auto parser = MakeOwned<TcvMacroParser>();
        TcvElement* params = parser->Stack();
        params->AddProp("Options", Variant())->SetData(Options);
        params->AddProp("RenameSets", Variant())->SetData(sets.get());
        params->AddProp("Cache", Variant())->SetData(Cache);
        params->AddProp("CustomScriptObjects", Variant())->SetData(CustomScriptObjects);
        if (ExtraValues)
            for (int i = 0; i < ExtraValues->Count(); ++i) {
                TcvElement* value = ExtraValues->Elements()->Items(i);
                params->AddProp(value->Name(), value->Value());
            }
        parser->SetOnAfterValue(OnValue);
        parser->SetOnBeforeParse(Hook);
        text = parser->ExpandMask(Item, text, Options, Cache, MaskCounter(Item, *sets), 0);

        if (!blocks.empty()) {
            std::string joined;
            for (size_t i = 0; i < text.size(); ++i) {
                // An opening marker with no closing one after it is copied as plain text; a number
                // beyond the stored blocks adds nothing.
                const size_t close = text[i] == BlockOpen ? text.find(BlockClose, i) : std::string::npos;
                if (close == std::string::npos) {
                    joined += text[i];
                    continue;
                }
                const size_t index = std::stoul(text.substr(i + 1, close - i - 1));
                joined += index < blocks.size() ? blocks[index] : std::string();
                i = close;
            }
            text = joined;
        }
        while (EndsStr("\r\n", text)) text.resize(text.size() - 2);
        switch (CaseRule(sets->CaseSetting())) {
        case 1: text = AnsiUpperCase(text); break;
        case 2: text = AnsiLowerCase(text); break;
        case 3: text = InitCaps(text); break;
        default: break;
        }
        Result = text;
    } catch (const Exception& e) {
        Result = e.Message();
    } catch (const std::exception& e) {
        Result = e.what();
    }
}

} // namespace zf
