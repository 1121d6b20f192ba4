/*
 * Keeps a table of named macros with their value providers and expands them in texts. An expansion
 * collects the names that occur in a text, looked up through a name index built on the first
 * search, then asks their providers for values, runs the modifiers and replaces the occurrences;
 * macros inside parameter texts are expanded the same way. The current parameters are stored in
 * the shared table entry, so two expansions of one table must not overlap, and the caller takes
 * the lock for that. A separate block parser replaces tagged blocks without using the table.
 */
#include "xmp/params/macro_values.h"

#include <algorithm>
#include <set>

#include "framework/element_tree.h"
#include "framework/hashed_string_list.h"
#include "framework/named_lock.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "rtl/utf8.h"
#include "xmp/params/macro_param.h"
#include "xmp/params/text_finder.h"
#include "xmp/params/word_parser.h"

namespace zf {

ZF_PUBLISHED(TMacroValue) {
    using T = TMacroValue;
    c.Property("MacroName", &T::MacroName, &T::SetMacroName).Kind(tkWString);
    c.Property("LogicalName", &T::LogicalName, &T::SetLogicalName).Kind(tkWString);
    c.Property("Parameters", &T::Parameters, &T::SetParameters).Kind(tkWString);
    c.Property("_SortValue", &T::_SortValue, &T::Set_SortValue);
}
ZF_IMPLEMENT_CLASS(TMacroValues)
ZF_IMPLEMENT_CLASS(TMacroHandler)
ZF_IMPLEMENT_CLASS(TMacroParser)

bool UseParserLock = true;

TxomCriticalSection* ParserCritical() {
    static TxomCriticalSection lock("uMacroParser.ParserCritical");
    return &lock;
}

void TMacroValue::SetMacroName(const std::string& value) {
    FMacroName = value;
    // Counts code points, not bytes. It overwrites a sort value set earlier, so a caller with its
    // own value sets it after the name.
    F_SortValue = static_cast<int32_t>(Utf8Length(value));
}

// --- the table -----------------------------------------------------------------------------------

TMacroValues::TMacroValues(TPersistent* owner, const std::string& name)
    : TXOMClass(TMacroValue::StaticClass(), owner, name) {}

void TMacroValues::BeforeDestruction() {
    EndIndex();
    TXOMClass::BeforeDestruction();
}

TMacroValue* TMacroValues::AddMacro(const std::string& name, TMacroValueMethod handler, const std::string& caption,
                                    int32_t sortValue) {
    TMacroValue* m = FindMacro(name);
    if (!m) {
        m = static_cast<TMacroValue*>(Add());
        m->SetMacroName(name);
        // FindMacro above does not rebuild an index that exists, so an entry left out here would
        // not be found later and the next AddMacro of the name would add a duplicate.
        if (FIndex) FIndex->AddObject(name, m);
    }
    m->SetMacroHandler(std::move(handler));
    m->SetLogicalName(caption.empty() ? name : caption);
    // Comes after SetMacroName, which would overwrite it. With -1 a macro registered again keeps
    // the sort value it already had.
    if (sortValue != -1) m->Set_SortValue(sortValue);
    return m;
}

TMacroValue* TMacroValues::FindMacro(const std::string& name) {
    if (!FIndex) BeginIndex();
    if (FIndex) {
        int i = FIndex->IndexOf(name);
        return i >= 0 ? static_cast<TMacroValue*>(FIndex->Objects(i)) : nullptr;
    }
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->MacroName().size() == name.size() && AnsiSameText(Items(i)->MacroName(), name)) return Items(i);
    return nullptr;
}

bool TMacroValues::DeleteMacro(const std::string& name) {
    bool found = false;
    while (TMacroValue* m = FindMacro(name)) {
        found = true;
        if (FIndex) {
            // The index entry goes before the object: the index holds bare pointers, and the next
            // FindMacro would return the freed one.
            int i = FIndex->IndexOf(name);
            if (i >= 0) FIndex->Delete(i);
        }
        m->Free();
    }
    return found;
}

// The index takes the names as they are now. SetMacroName does not update it, so a renamed entry
// is found under its new name only after a rebuild.
void TMacroValues::BeginIndex() {
    EndIndex();
    TXOMListLock lock(this);
    FIndex = Create<TBaseHashedStringList>(1024, static_cast<uint8_t>(hfTextIndex | hfNameIndex), true);
    FIndex->SetHashed(true);
    for (int i = 0; i < Count(); ++i) FIndex->AddObject(Items(i)->MacroName(), Items(i));
}

void TMacroValues::EndIndex() {
    TXOMListLock lock(this);
    FreeAndNil(FIndex);
}

bool TMacroValues::MustParse(const std::string& text) {
    // Every name begins with "%" or "#": a text without either holds none.
    if (Count() == 0 || text.find_first_of("%#") == std::string::npos) return false;
    // A plain substring test without token rules, so it may say yes where the expansion then
    // replaces nothing.
    std::string lower = AnsiLowerCase(text);
    for (int i = 0; i < Count(); ++i)
        if (ContainsStr(lower, AnsiLowerCase(Items(i)->MacroName()))) return true;
    return false;
}

namespace {

// One distinct occurrence. Key joins token and parameters for sorting and for dropping repeats,
// Full is the spelling in the text: "%Date" with "yyyy" has the key "%Dateyyyy" and the full form
// "%Date{yyyy}".
struct TMacroEntry {
    std::string Token;
    std::string Params;
    TMacroValue* Macro;
    std::string Key() const { return Token + Params; }
    std::string Full() const { return Params.empty() ? Token : Token + "{" + Params + "}"; }
};

bool EndsToken(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == '%' || c == '#'; }

} // namespace

void TMacroValues::ParseText(const Variant& value, const std::string& text, const std::string& prefix,
                             const TMacroParseHook& onBeforeParse, const TMacroParseHook& onAfterValue,
                             std::string& result, const TMacroParseHook& onInsert) {
    ParseTextAt(0, value, text, prefix, onBeforeParse, onAfterValue, result, onInsert);
}

void TMacroValues::ParseTextAt(int depth, const Variant& value, const std::string& text, const std::string& prefix,
                               const TMacroParseHook& onBeforeParse, const TMacroParseHook& onAfterValue,
                               std::string& result, const TMacroParseHook& onInsert) {
    result = text;
    if (VarIsNull(value)) return;
    // The hook may change this scan copy and so which macros are found, while the replacements go
    // into result, which keeps the original text.
    std::string work = text;
    if (onBeforeParse) onBeforeParse(this, "", work);

    // No token longer than the longest name can match (case mapping keeps code-point counts).
    size_t longest = 0;
    for (int i = 0; i < Count(); ++i) longest = std::max(longest, Utf8Length(Items(i)->MacroName()));

    std::vector<TMacroEntry> entries;
    std::string token;
    size_t tokenLength = 0;
    // The first "}" after the last brace looked at; once none is found, none is looked for again.
    size_t closeFound = std::string::npos;
    bool closeSearched = false;
    std::set<std::string> keys;
    for (size_t i = 0; i < work.size(); ++i) {
        const char c = work[i];
        if (token.empty()) {
            if (c == '%' || c == '#') token.assign(1, c), tokenLength = 1;
            continue;
        }
        if (tokenLength >= 2 && EndsToken(c)) {
            token.clear();
            tokenLength = 0;
            // The character that ends a token may open the next: "%a%b" gives both "%a" and "%b".
            if (c == '%' || c == '#') token.assign(1, c), tokenLength = 1;
            continue;
        }
        token += c;
        // UTF-8 continuation bytes do not count, so the length compares with longest in code
        // points.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++tokenLength;
        if (tokenLength < 2 || tokenLength > longest) continue;
        // Looked up after each added character, so "%FileNameExt" yields entries for both
        // "%FileName" and "%FileNameExt" if both are registered; the removal pass below decides
        // which really occurs.
        TMacroValue* m = FindMacro(token);
        if (!m || (!prefix.empty() && !StartsText(prefix, token))) continue;
        std::string params;
        if (i + 1 < work.size() && work[i + 1] == '{') {
            // The remembered brace is reused while it lies at or past the parameter start. Many
            // "{" without a closing "}" thus cost one search to the end, not one each.
            if (!closeSearched || (closeFound != std::string::npos && closeFound < i + 2)) {
                closeFound = work.find('}', i + 2);
                closeSearched = true;
            }
            if (closeFound != std::string::npos) {
                params = work.substr(i + 2, closeFound - i - 2);
                i = closeFound;
            }
        }
        // A repeat needs no second entry, since ReplaceAll handles its occurrences together. Past
        // the limit no further entries are taken.
        if (entries.size() < MaxMacroOccurrences && keys.insert(token + params).second)
            entries.push_back({token, params, m});
    }

    // Sorted ascending, a name comes before the longer ones it begins; the reverse walk below
    // therefore meets the longer first, and kept holds that order for the replacements too.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TMacroEntry& a, const TMacroEntry& b) { return AnsiCompareText(a.Key(), b.Key()) < 0; });
    // A shorter name inside a longer one (%FileName in %FileNameExt) finds nothing once the longer is gone.
    std::vector<TMacroEntry> kept;
    for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
        bool found = false;
        work = TTextFinder(e->Full()).ReplaceAll(work, "", &found);
        if (found) kept.push_back(*e);
    }

    for (TMacroEntry& e : kept) {
        TMacroValue* m = e.Macro;
        if (!m->MacroHandler()) continue;
        m->SetParameters(e.Params);
        // Depths 0 to 15 still open nested texts; at 16 the parameters are used as written, which
        // ends the recursion.
        if (!e.Params.empty() && depth < MaxMacroNesting && MustParse(e.Params)) {
            std::string expanded;
            // A parameter text is an argument of its macro, not inserted text: no stand-ins there.
            ParseTextAt(depth + 1, value, e.Params, prefix, onBeforeParse, onAfterValue, expanded, nullptr);
            // Set after the nested call, which may have expanded this same macro and left other
            // parameters in the shared entry.
            m->SetParameters(expanded);
        }
        std::string v;
        m->MacroHandler()(m, value, m->MacroName(), m->Parameters(), v);
        if (onAfterValue) onAfterValue(this, m->MacroName(), v);
        std::string replaced = m->MacroName();
        if (!m->Parameters().empty()) {
            // The result still holds the unexpanded parameters, so the search text is built from
            // e.Params, not from Parameters.
            replaced += "{" + e.Params + "}";
            v = m->ApplyModifiers(value, v);
        }
        if (onInsert) onInsert(this, m->MacroName(), v);
        result = TTextFinder(replaced).ReplaceAll(result, v);
    }

    if (ContainsText(result, HTMLCommentStr)) {
        auto parser = MakeOwned<TWordParser>();
        parser->Separators()->Clear();
        parser->AddIgnore(HTMLCommentStr, HTMLEndCommentStr);
        parser->Parse(result);
        result = parser->Words()->Text();
    }
}

void TMacroHandler::Initialize(TMacroValues* values) {
    if (!values) return;
    // The name index points at the entries that go now.
    values->EndIndex();
    values->Clear();
}

// --- the parser ----------------------------------------------------------------------------------

TMacroParser::TMacroParser() : FStack(Create<TcvElement>()) {}

TMacroParser::~TMacroParser() { FreeAndNil(FStack); }

// A temporary entry carries the chain, so no table entry's parameters are touched.
Variant TMacroParser::ApplyModifiers(const Variant& value, const std::string& text, const std::string& modifiers) {
    auto macro = MakeOwned<TMacroValue>();
    macro->SetParameters(modifiers);
    return macro->ApplyModifiers(value, text);
}

void TMacroParser::DoBeforeParse(const std::string& name, std::string& text) {
    if (FOnBeforeParse) FOnBeforeParse(this, name, text);
}

void TMacroParser::DoAfterValue(const std::string& name, std::string& text) {
    if (FOnAfterValue) FOnAfterValue(this, name, text);
}

void TMacroParser::ParseBlocks(const std::string& text, const std::string& openTag, const std::string& closeTag,
                               const TMacroParseHook& handler, std::string& result) {
    // A caller gets the unexpanded text when there is no block, and also when the size check below
    // throws, since built is moved in only at the end.
    result = text;
    const TTextFinder open(openTag), close(closeTag);
    size_t openSize = 0, closeSize = 0;
    size_t at = open.Find(text, 0, &openSize);
    if (at == std::string::npos) return;
    // A replacement is never searched again, so the rest of the search runs on the original text.
    std::string built;
    size_t copied = 0;
    for (; at != std::string::npos; at = open.Find(text, copied, &openSize)) {
        const size_t nameStart = at + openSize;
        const size_t end = close.Find(text, nameStart, &closeSize);
        // A missing close tag or an empty name ends the whole run, not just this block. With "["
        // and "]" as tags, "a[x]b[]c[y]" gets x replaced and keeps "b[]c[y]" as it is.
        if (end == std::string::npos || end == nameStart) break;
        const std::string name = text.substr(nameStart, end - nameStart);
        std::string replacement;
        DoBeforeParse(openTag, replacement);
        if (handler) {
            try {
                handler(this, name, replacement);
            } catch (const Exception& e) {
                // The block shows what went wrong in place of its value.
                replacement = e.Message();
            }
        }
        DoAfterValue(openTag, replacement);
        built.append(text, copied, at - copied);
        built += replacement;
        // Outside the try, so it ends the expansion instead of becoming the text of a block.
        if (built.size() > MaxMacroTextSize) throw EMacroError("The expanded text is too large");
        copied = end + closeSize;
    }
    built.append(text, copied, std::string::npos);
    result = std::move(built);
}

// --- text functions ------------------------------------------------------------------------------

bool MustParseString(const std::string& text) {
    return text.find('%') != std::string::npos || ContainsText(text, "#system:");
}

bool ExtractMacrosFromText(const std::string& text, TStrings* strings) {
    bool seen = false;
    std::string token;
    size_t length = 0;
    auto flush = [&] {
        if (length >= 2) {
            if (strings) strings->Add(token);
            seen = true;
        }
        token.clear();
        length = 0;
    };
    for (char c : text) {
        if (token.empty()) {
            if (c == '%' || c == '#') token.assign(1, c), length = 1;
            continue;
        }
        if (length >= 2 && EndsToken(c)) {
            flush();
            continue;
        }
        token += c;
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++length;
    }
    // A token that runs to the end of the text has no character to end it.
    flush();
    return seen;
}

// Separate numbers run together: "12x34" gives "1234".
std::string ExtractNumbers(const std::string& text) {
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9') digits += c;
    return digits;
}

std::string WidthFromDim(const std::string& text) {
    size_t x = text.find_first_of("xX");
    return x == std::string::npos ? std::string() : text.substr(0, x);
}

std::string HeightFromDim(const std::string& text) {
    size_t x = text.find_first_of("xX");
    // Only the first "x" splits: "1x2x3" gives "2x3".
    return x == std::string::npos ? std::string() : text.substr(x + 1);
}

} // namespace zf
