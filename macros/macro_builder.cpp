/*
 * Splits a mask into a tree of editable parts and writes the tree back as text. A group owns the
 * top list; each part is plain text, a macro, or a block whose body is parsed into the part's own
 * sub-list. Parsing takes the longest known name after "%" or "#", so its result depends on the
 * macro tables being filled beforehand. Writing walks the same tree, each part adding its value,
 * sub-parts, closing tag and parameters.
 */
#include "macros/macro_builder.h"

#include <algorithm>
#include <unordered_map>

#include "framework/translation.h"
#include "helpers/string_routines.h"
#include "macros/picture_macro_parser.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "xmp/params/text_finder.h"

namespace zf {

ZF_PUBLISHED(TMacroBuilderItem) {
    using T = TMacroBuilderItem;
    c.Property("Macro", &T::Macro, &T::SetMacro).Kind(tkWString);
    c.Property("Value", &T::Value, &T::SetValue);
    c.Property("Parameters", &T::Parameters, &T::SetParameters);
    c.Property("SubItems", &T::SubItems, &T::SetSubItems);
    c.Property("Enabled", &T::Enabled, &T::SetEnabled);
    c.Property("IsMacro", &T::IsMacro, &T::SetIsMacro);
    c.Property("PreText", &T::PreText, &T::SetPreText).Kind(tkWString);
    c.Property("PostText", &T::PostText, &T::SetPostText).Kind(tkWString);
}
ZF_IMPLEMENT_CLASS(TMacroBuilderItems)
ZF_PUBLISHED(TMacroBuilderGroup) {
    c.Property("Macros", &TMacroBuilderGroup::Macros, &TMacroBuilderGroup::SetMacros);
}

namespace {

// These are written with a closing tag even when they have no sub-parts.
const char* const ConditionalMacros[] = {"%ExifExists",    "%MetaExists",    "%IPTCExists",    "%GPSExists",
                                         "%XmpExists",     "%IfThen",        "%NotMetaExists", "%NotExifExists",
                                         "%NotIPTCExists", "%NotGPSExists",  "%NotXmpExists"};

// What follows these prefixes is free text, so a token that starts with one is accepted at its
// full length and never shortened.
const char* const DynamicPrefixes[] = {"%user:", "%ask:", "%resource:", "%xmp:", "%prog:", "%exiftag:", "%exiftool:"};

// The tag that closes the block opened by token: "%IfThen" gives "%/IfThen".
std::string ClosingTag(const std::string& token) {
    return token.empty() ? std::string() : token.substr(0, 1) + "/" + token.substr(1);
}

// A name can run on past its real end, since characters such as "-" or "_" do not stop it; Parse
// then shortens the token until it is known.
bool IsTerminator(char c) {
    return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == '"' || c == '#' || c == '%' || c == '\'' ||
           c == '.' || c == '{';
}

// The longest name of the four macro tables: no longer token can be one of theirs.
size_t LongestTableName() {
    size_t longest = 0;
    for (TMacroValues* table : {ImageValues, DateValues, OptionsValues, CustomValues})
        if (table)
            for (int i = 0; i < table->Count(); ++i) longest = std::max(longest, table->Items(i)->MacroName().size());
    return std::max<size_t>(longest, 7);  // "%IfThen"
}

bool HasDynamicPrefix(const std::string& token) {
    for (const char* prefix : DynamicPrefixes)
        if (StartsText(prefix, token)) return true;
    return false;
}

} // namespace

// --- one part -------------------------------------------------------------------------------------------

TMacroBuilderItem::TMacroBuilderItem(TCollection* collection) : TXOMObject(collection) {}

void TMacroBuilderItem::AfterConstruction() {
    TXOMObject::AfterConstruction();
    FParameters = Create<TStringList>();
    FParameters->SetDelimiter(';');
    // The sub-list is told its parent here, so it must exist before anything is parsed into the
    // part.
    FSubItems = Create<TMacroBuilderItems>();
    FSubItems->SetParentItem(this);
}

void TMacroBuilderItem::BeforeDestruction() {
    FreeAndNil(FSubItems);
    FreeAndNil(FParameters);
    TXOMObject::BeforeDestruction();
}

// "%IfThen" counts as a plain macro here; callers that need to tell it apart use IsIfThen.
TMacroBuilderItemKind TMacroBuilderItem::Kind() const {
    if (!FIsMacro) return mbkText;
    return SameText(FMacro, "%code") ? mbkCode : mbkMacro;
}

// A text part is only text, whatever it reads like ("%%code" leaves the text "%code").
bool TMacroBuilderItem::IsBlock() const { return FIsMacro && (SameText(FMacro, "%code") || SameText(FMacro, "%IfThen")); }

bool TMacroBuilderItem::IsIfThen() const { return FIsMacro && SameText(FMacro, "%IfThen"); }

bool TMacroBuilderItem::IsConditional() const {
    if (!FIsMacro) return false;
    for (const char* name : ConditionalMacros)
        if (SameText(FMacro, name)) return true;
    return false;
}

// A disabled part vanishes with its sub-parts and its surrounding text. An enabled "%IfThen" with
// the value "result := True;" and a sub-part "A" gives "%IfThen%coderesult :=
// True;%/codeA%/IfThen".
std::string TMacroBuilderItem::GetText() const {
    if (!FEnabled) return {};
    std::string text = FMacro;
    if (IsIfThen()) text += "%code" + VarToStr(FValue) + "%/code";
    else if (Kind() == mbkCode) text += VarToStr(FValue);
    if (FSubItems->Count() > 0) text += FSubItems->GetText();
    if (IsBlock() || IsConditional()) text += ClosingTag(FMacro);
    const std::string parameters = ParametersText();
    if (!parameters.empty()) text += "{" + parameters + "}";
    return FPreText + text + FPostText;
}

// Joined by hand, so the entries go out exactly as stored, without the quoting a string list's
// delimited text would add.
std::string TMacroBuilderItem::ParametersText() const {
    std::string text;
    for (int i = 0; i < FParameters->Count(); ++i) {
        if (i) text += ';';
        text += FParameters->Strings(i);
    }
    return text;
}

void TMacroBuilderItem::SetParametersText(const std::string& text) {
    FParameters->Clear();
    Tokenize(text, ";", FParameters);
}

// The first entry with the name wins, whatever its letter case. Only the first "=" splits, so
// "f=a=b" yields "a=b"; "f=" yields an empty text, not the default, and an entry without "=" is
// passed over.
std::string TMacroBuilderItem::GetParameter(const std::string& name, const std::string& defaultValue) const {
    for (int i = 0; i < FParameters->Count(); ++i) {
        const std::string& line = FParameters->Strings(i);
        const size_t eq = line.find('=');
        if (eq != std::string::npos && SameText(line.substr(0, eq), name)) return line.substr(eq + 1);
    }
    return defaultValue;
}

std::string TMacroBuilderItem::DisplayName() const {
    switch (Kind()) {
    case mbkCode: return TranslateText("script code");
    case mbkText: return FMacro;
    default: break;
    }
    if (FMacro.size() > 1 && FMacro[0] == '%') return FMacro.substr(1);
    // The prefix has eight characters, so something must follow it; only the "#" is dropped and
    // "system:" stays.
    if (FMacro.size() > 8 && StartsText("#system:", FMacro)) return FMacro.substr(1);
    return FMacro;
}

std::string TMacroBuilderItem::MacroPrefix() const {
    if (!FIsMacro) return {};
    return StartsText("#system:", FMacro) ? "#system:" : "%";
}

// --- the list of parts ----------------------------------------------------------------------------------

TMacroBuilderItems::TMacroBuilderItems(TPersistent* owner, const std::string& name)
    : TXOMClass(TMacroBuilderItem::StaticClass(), owner, name) {}

// The macro flag is a guess from the token alone; Parse clears it again for text that merely reads
// like a macro.
TMacroBuilderItem* TMacroBuilderItems::AddItem(const std::string& token, const Variant& value) {
    auto* item = static_cast<TMacroBuilderItem*>(Add());
    item->SetMacro(token);
    item->SetValue(value);
    item->SetIsMacro(IsKnownMacro(token));
    return item;
}

// "%IfThen" and "%code" are recognised by themselves, even when no table exists.
bool TMacroBuilderItems::IsKnownMacro(const std::string& token) {
    for (TMacroValues* table : {ImageValues, DateValues, OptionsValues, CustomValues})
        if (table && table->FindMacro(token)) return true;
    for (const char* prefix : DynamicPrefixes)
        if (StartsText(prefix, token)) return true;
    return SameText(token, "%IfThen") || SameText(token, "%code");
}

std::string TMacroBuilderItems::GetText() const {
    std::string text;
    for (int i = 0; i < Count(); ++i) text += Items(i)->GetText();
    return text;
}

// Appends the parts of text to this list. owner is the block part whose body is being parsed, or
// none at the top level. pos is the next character to read and token what has been gathered so
// far; in a macro, pos must stay just behind the token's end, so whatever is cut from the token is
// also taken off pos.
void TMacroBuilderItems::Parse(const std::string& text, TMacroBuilderItem* owner) {
    std::string s = text;
    if (owner) {
        size_t start = 0;
        while (start < s.size() && static_cast<unsigned char>(s[start]) <= 32) ++start;
        // A body that opens with a code block, blanks aside, gives that code to the owner as its
        // condition. Otherwise the condition is a script that is always true, and the body keeps
        // its leading blanks.
        if (StartsText("%code", s.substr(start))) {
            s = s.substr(start);
        } else {
            owner->SetValue(Variant(std::string("result := True;")));
            owner = nullptr;
        }
    }
    const size_t n = s.size();
    const size_t longest = LongestTableName();
    // Holds positions in s, so it is valid for this one call only; a nested body gets its own.
    std::unordered_map<std::string, size_t> closings;
    auto addText = [this](const std::string& token) { AddItem(token, Variant())->SetIsMacro(false); };
    std::string token;
    bool inMacro = false;
    size_t pos = 0;
    while (pos < n) {
        const char c = s[pos];
        if (!inMacro) {
            // A dot starts a new text part, so "photo.jpg" becomes "photo" and ".jpg". The dots of
            // ".\" and "..\" stay with the text around them.
            const bool relativePath = s.compare(pos, 2, ".\\") == 0 || s.compare(pos, 3, "..\\") == 0;
            if (!relativePath && (c == '#' || c == '%' || c == '.')) {
                if (!token.empty()) addText(token);
                token.assign(1, c);
                inMacro = c != '.';
            } else {
                token += c;
            }
            ++pos;
            continue;
        }
        const bool last = pos == n - 1;
        const bool terminator = IsTerminator(c);
        if (!terminator && !last) {
            token += c;
            ++pos;
            continue;
        }
        // A lone "%" or "#" is not looked at: the terminator joins it.
        if (token.size() == 1 && !last) {
            token += c;
            ++pos;
            continue;
        }
        // The last character joins the token even if it is a terminator, since no later round
        // would handle it; the shortening below hands it back when it is not part of the name.
        if (last) {
            token += c;
            pos = n;
        }
        const size_t start = pos - token.size();
        // Shortening goes no further back than the longest name, so a long run costs no more than a short one.
        if (token.size() > longest && !HasDynamicPrefix(token)) {
            pos -= token.size() - longest;
            token.resize(longest);
        }
        // Finds the longest known name by dropping characters from the end. If "%Year" is known,
        // "%Year-" loses its "-", and pos steps back from 6 to 5 so that the "-" is read again as
        // text.
        while (!token.empty() && !IsKnownMacro(token)) {
            token.pop_back();
            --pos;
        }
        if (token.empty()) {
            // No prefix is a macro: the "%" or "#" goes, the next character starts a text.
            inMacro = false;
            // For "%%code" start is 0: the second "%" becomes the text and reading resumes at 2,
            // which leaves the text "%code".
            pos = start + 1;
            if (pos < n) token.assign(1, s[pos++]);
            continue;
        }
        const std::string closing = ClosingTag(token);
        // Where each closing tag was last found (npos: nowhere after the search start): a later search that
        // starts before that place finds the same, so every tag is looked for across the text only once.
        size_t closingSize = closing.size();
        size_t close = std::string::npos;
        // Lower case, so that "%Code" and "%code" share one entry.
        const std::string key = LowerCase(closing);
        auto known = closings.find(key);
        if (known != closings.end() && (known->second == std::string::npos || known->second >= pos)) {
            close = known->second;
        } else {
            close = TTextFinder(closing).Find(s, pos, &closingSize);
            closings[key] = close;
        }
        // Whether a macro is a block depends only on a closing tag following somewhere, not on its
        // name. The first such tag ends the block; nested ones of the same name are not counted.
        if (close == std::string::npos) {
            TMacroBuilderItem* item = AddItem(token, Variant());
            // Parameters must follow the name directly, as in "%Name{a=1;b=2}", which gives two
            // entries. Without a "}" the brace is read as ordinary text.
            if (pos < n && s[pos] == '{') {
                const size_t brace = s.find('}', pos + 1);
                if (brace != std::string::npos) {
                    item->SetParametersText(s.substr(pos + 1, brace - pos - 1));
                    pos = brace + 1;
                }
            }
        } else {
            const std::string body = s.substr(pos, close - pos);
            // The owner's leading code block fills the owner itself instead of adding a part;
            // owner is cleared below, so later blocks become parts of their own.
            TMacroBuilderItem* item = owner ? owner : AddItem(token, Variant());
            // Script is kept as raw text, macros included; any other body is parsed into the
            // part's sub-list.
            if (SameText(token, "%code")) item->SetValue(Variant(body));
            else item->SubItems()->Parse(body, item);
            item->SetIsMacro(true);
            pos = close + closingSize;
            owner = nullptr;
        }
        token.clear();
        inMacro = false;
        if (pos >= n) break;
        const char next = s[pos];
        if (pos == n - 1) {
            if (next != '#' && next != '%') addText(std::string(1, next));
            pos = n;
            break;
        }
        // The character after a part is taken here without the dot check, and "#" or "%" opens the
        // next macro at once.
        token.assign(1, next);
        inMacro = next == '#' || next == '%';
        ++pos;
    }
    // Writes out the pending text, or a "%" or "#" that ended the input before a name began.
    if (!token.empty()) addText(token);
}

// Copies the entries, so the part keeps the list it created and will free; none, or its own list,
// changes nothing.
void TMacroBuilderItem::SetParameters(TStringList* value) {
    if (value && value != FParameters) FParameters->Assign(value);
}

void TMacroBuilderItem::SetSubItems(TMacroBuilderItems* value) {
    if (value && value != FSubItems) FSubItems->Assign(value);
}

// --- the group ------------------------------------------------------------------------------------------

TMacroBuilderGroup::TMacroBuilderGroup(TCollection* collection) : TXOMObject(collection) {}

void TMacroBuilderGroup::AfterConstruction() {
    TXOMObject::AfterConstruction();
    FMacros = Create<TMacroBuilderItems>();
}

void TMacroBuilderGroup::BeforeDestruction() {
    FreeAndNil(FMacros);
    TXOMObject::BeforeDestruction();
}

void TMacroBuilderGroup::SetMacros(TMacroBuilderItems* value) {
    if (value && value != FMacros) FMacros->Assign(value);
}

// Adds to the parts already there; call Clear first to replace them.
void TMacroBuilderGroup::Parse(const std::string& text) { FMacros->Parse(text, nullptr); }

std::string TMacroBuilderGroup::GetText() const { return FMacros->GetText(); }

void TMacroBuilderGroup::Clear() { FMacros->Clear(); }

} // namespace zf
