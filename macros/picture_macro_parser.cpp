#include "macros/picture_macro_parser.h"

#include <unistd.h>

#include <cstdlib>

#include "framework/element_tree.h"
#include "framework/named_lock.h"
#include "framework/notifier_public.h"
#include "framework/progress.h"
#include "framework/translation.h"
#include "framework/wide_file.h"
#include "helpers/bit_routines.h"
#include "helpers/number_texts.h"
#include "helpers/settings_access.h"
#include "helpers/string_routines.h"
#include "helpers/ui/message_dialogs.h"
#include "macros/date_macros.h"
#include "macros/exiftool_lookup.h"
#include "macros/image_macros.h"
#include "macros/item_xmp_params.h"
#include "macros/rename_stack.h"
#include "metadata/tif.h"
#include "metadata/tif_tags.h"
#include "model/image_details.h"
#include "model/image_item.h"
#include "model/model_unit.h"
#include "model/options.h"
#include "rtl/format.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "xmp/packet/xmp.h"
#include "xmp/params/macro_param.h"
#include "xmp/params/text_finder.h"
#include "xmp/params/word_parser.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TcvMacroParser)

TMacroValues* ImageValues = nullptr;
// Each table is filled by the handler of the same family. All of these are null before
// InitMacroUnit and again after DoneMacroUnit.
TMacroValues* OptionsValues = nullptr;
TMacroValues* DateValues = nullptr;
TMacroValues* CustomValues = nullptr;
TImageItemMacroHandler* ImageMacroHandler = nullptr;
TOptionsMacroHandler* OptionsMacroHandler = nullptr;
TDateTimeMacroHandler* DateMacroHandler = nullptr;
TMacroHandler* CustomMacroHandler = nullptr;
T_RenameStack* _RenameStack = nullptr;
// Written in place of a value that a lookup found empty. It is read from the settings once, in
// InitMacroUnit.
std::string EmptyDataValueText;

namespace {

constexpr char SealOpen = '\x01';
constexpr char SealClose = '\x02';

// The colon counts as a name character, so "dc:title" is read as one name. Bytes outside ASCII end
// a name unless extra lists them.
bool IsNameChar(char c, const std::string& extra) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ':' ||
           (c != 0 && extra.find(c) != std::string::npos);
}

// Folds only A to Z, independent of the locale, so the bytes of multi-byte characters compare
// exactly.
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The first occurrence of prefix (ASCII, any case) in text.
size_t FindAscii(const std::string& text, const std::string& prefix, size_t from = 0) {
    // An empty prefix is reported as not found; otherwise it would match at every position.
    if (prefix.empty() || text.size() < prefix.size()) return std::string::npos;
    for (size_t i = from; i + prefix.size() <= text.size(); ++i) {
        size_t k = 0;
        while (k < prefix.size() && AsciiLower(text[i + k]) == AsciiLower(prefix[k])) ++k;
        if (k == prefix.size()) return i;
    }
    return std::string::npos;
}

// A cheap test before the costly part of each family. The search for '%' comes first because most
// of the work can be skipped when the text holds none; the prefixes passed in all start with it.
bool HasPrefix(const std::string& text, const std::string& prefix) {
    return text.find('%') != std::string::npos && FindAscii(text, prefix) != std::string::npos;
}

std::string ReplaceText(const std::string& text, const std::string& from, const std::string& to) {
    return TTextFinder(from).ReplaceAll(text, to);
}

// The first executable file of that name in the folders of PATH, or "".
std::string FindInPath(const std::string& program) {
    const char* path = getenv("PATH");
    if (!path) return {};
    std::string folders = path;
    size_t start = 0;
    // The condition is <= so that the last folder is taken too. For "/usr/bin:/bin" (13
    // characters) start runs 0, 9, 14, and 14 ends the loop.
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const std::string folder = folders.substr(start, end - start);
        start = end + 1;
        // An empty entry, as in "/bin::/usr/bin", conventionally means the current folder; it is
        // skipped, so a program is not picked up from wherever the process happens to run.
        if (folder.empty()) continue;
        const std::string candidate = folder + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

// Carries the bare address as an integer, since that is how the macro tables and modifiers receive
// their context. Nothing is owned or counted here, so the object must outlive the parse; a null
// object becomes 0.
Variant ObjectContext(TObject* object) { return Variant(static_cast<int64_t>(reinterpret_cast<intptr_t>(object))); }

} // namespace

// --- sealing ---------------------------------------------------------------------------------------

std::string TcvMacroParser::Seal(const std::string& value) {
    if (value.empty()) return value;
    FSealed.push_back(value);
    return std::string(1, SealOpen) + std::to_string(FSealed.size() - 1) + SealClose;
}

std::string TcvMacroParser::Unseal(const std::string& text, size_t first) const {
    if (text.find(SealOpen) == std::string::npos) return text;
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == SealOpen) {
            size_t j = i + 1;
            size_t index = 0;
            bool digits = false;
            // At most 11 digits are read, which keeps index far from overflowing a 64-bit size_t.
            while (j < text.size() && text[j] >= '0' && text[j] <= '9' && j - i < 12) {
                index = index * 10 + static_cast<size_t>(text[j] - '0');
                digits = true;
                ++j;
            }
            if (digits && j < text.size() && text[j] == SealClose && index >= first && index < FSealed.size()) {
                out += FSealed[index];
                i = j;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// The hook for the macro tables, which replace their macros themselves instead of going through
// FinishPrefixed. Values of block macros stay open, so their text remains visible to the steps
// that follow. The hook holds this, so it must not outlive the parser.
TMacroParseHook TcvMacroParser::SealHook() {
    return [this](TObject*, const std::string& name, std::string& value) {
        if (!TImageItemMacroHandler::IsBlockMacro(name)) value = Seal(value);
    };
}

// --- the parts every family shares ---------------------------------------------------------------------

void TcvMacroParser::FindPrefixedMacro(const std::string& prefix, const std::string& text, std::string& parameters,
                                       const std::string& extraChars, std::string& name) {
    // Both results are cleared first, so an empty name tells the caller that no usable macro was
    // found. The callers end their loop on it.
    name.clear();
    parameters.clear();
    const size_t at = FindAscii(text, prefix);
    if (at == std::string::npos) return;
    // For "%xmp:dc:title{length=3}.jpg" the name becomes "dc:title" and the parameters "length=3".
    // The braces must follow the name directly, and without a closing brace the parameters stay
    // empty.
    size_t i = at + prefix.size();
    while (i < text.size() && IsNameChar(text[i], extraChars)) ++i;
    name = text.substr(at + prefix.size(), i - at - prefix.size());
    if (i < text.size() && text[i] == '{') {
        const size_t close = text.find('}', i + 1);
        if (close != std::string::npos) parameters = text.substr(i + 1, close - i - 1);
    }
}

std::string TcvMacroParser::FormatMacroValue(const Variant& context, const std::string& value,
                                             const std::string& parameters) {
    return VarToStr(ApplyModifiers(context, value, parameters));
}

// The last step of each prefixed family: it shapes the value, reports it to the after-value event
// and replaces the macro in text. The event gets the plain value and may change it, so sealing has
// to come after it. The replacement covers equal macros with equal parameters in one go, so a name
// used twice in the same form is looked up once.
void TcvMacroParser::FinishPrefixed(const std::string& prefix, const std::string& name, const std::string& parameters,
                                    const Variant& context, std::string value, const std::string& lineBreak,
                                    bool asHTML, bool applyModifiers, bool seal, std::string& text) {
    if (applyModifiers) {
        if (!parameters.empty()) value = FormatMacroValue(context, value, parameters);
        if (!lineBreak.empty()) {
            // The two-character breaks go first; replacing "\n" before them would tear the pairs
            // apart and leave stray "\r" characters behind.
            value = ReplaceText(value, "\r\n", lineBreak);
            value = ReplaceText(value, "\n\r", lineBreak);
            value = ReplaceText(value, "\n", lineBreak);
        }
    }
    // Escaping follows the modifiers, so that a length or offset counts the characters of the
    // value and not those of an entity such as "&quot;".
    if (asHTML) value = TextToHTML(value);
    DoAfterValue(prefix + name, value);
    // The macro is rebuilt exactly as FindPrefixedMacro took it apart, braces included, so that
    // the modifiers disappear together with the name.
    std::string macro = prefix + name;
    if (!parameters.empty()) macro += "{" + parameters + "}";
    text = ReplaceText(text, macro, seal ? Seal(value) : value);
}

// Blank lines are dropped, the remaining line breaks become "<br>", and quotes and angle brackets
// outside tags become entities. Thus "a\r\n\r\nb" gives "a<br>b", and "x > y" gives "x &gt; y".
std::string TcvMacroParser::TextToHTML(const std::string& text) {
    if (text.empty()) return {};
    auto lines = MakeOwned<TStringList>();
    lines->SetText(text);
    // Runs from the end, because deleting a line shifts the ones behind it, which have already
    // been checked.
    for (int i = lines->Count() - 1; i >= 0; --i)
        if (Trim(lines->Strings(i)).empty()) lines->Delete(i);
    std::string joined;
    for (int i = 0; i < lines->Count(); ++i) joined += lines->Strings(i) + "\r\n";
    // The join adds a break after each line; the last one would otherwise end the result with a
    // "<br>".
    if (EndsStr("\r\n", joined)) joined.resize(joined.size() - 2);
    joined = ReplaceText(joined, "\r\n", "<br>");
    joined = ReplaceText(joined, "\n\r", "<br>");
    // Single break characters still left would be mere white space in HTML, so they become spaces.
    for (char& c : joined)
        if (c == '\n' || c == '\r') c = ' ';
    auto escape = [](const std::string& part) {
        std::string out;
        for (char c : part) {
            switch (c) {
            case '"': out += "&quot;"; break;
            case '\'': out += "&rsquo;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
            }
        }
        return out;
    };
    // Tags, as the word parser finds them (nested brackets inside one tag), pass unchanged; the text around
    // them is escaped. A "<" never closed is text: the parser hands it back as an open word.
    auto tags = MakeOwned<TStringList>();
    TWordParser parser;
    parser.ParseTags(joined, tags.get());
    std::string out;
    size_t from = 0;
    for (int i = 0; i < tags->Count(); ++i) {
        const std::string& tag = tags->Strings(i);
        if (!EndsStr(">", tag)) continue;
        // The search goes on behind the previous tag, so equal tags such as two "<br>" match one
        // after the other and the text between them is escaped exactly once.
        const size_t at = joined.find(tag, from);
        if (at == std::string::npos) continue;
        out += escape(joined.substr(from, at - from)) + tag;
        from = at + tag.size();
    }
    out += escape(joined.substr(from));
    return out;
}

bool TcvMacroParser::InputQuery(const std::string& title, const std::string& prompt, std::string& value) {
    bool accepted = false;
    std::string answer = value;
    // The dialog must run on the main thread while parsing may happen on another. The lambda
    // refers to local variables, so this call has to wait until the dialog has closed.
    RunOnMainThread([&] { accepted = InputQueryDlg(title, prompt, "", answer); });
    // A cancelled dialog leaves the caller's value untouched, whatever was typed.
    if (accepted) value = answer;
    return accepted;
}

// --- the asking families ------------------------------------------------------------------------------

std::string TcvMacroParser::ParseAskValues(const std::string& text, const std::string& caption,
                                           const std::string& lineBreak, bool asHTML) {
    std::string result = text;
    if (!HasPrefix(result, "%ask:")) return Done(result);
    // Answers are sealed while the family runs, so that it never asks for what an answer holds; they are
    // opened again at the end for the later steps.
    const size_t first = FSealed.size();
    // Each round deals with one name and parameter combination. The limit guarantees an end even
    // if a replacement should leave its macro in the text.
    for (size_t round = 0; round < MaxMacroOccurrences; ++round) {
        std::string parameters, name;
        FindPrefixedMacro("%ask:", result, parameters, "", name);
        if (name.empty()) break;
        std::string value;
        // The result is not checked: after a cancelled question value is still empty, and the
        // macro is replaced on that basis instead of being asked again.
        InputQuery(Format(TranslateText("Input value for %s"), {name}), caption.empty() ? name : caption, value);
        // Quotes are doubled before the modifiers run: "O'Neil" goes on as "O''Neil".
        value = ReplaceText(value, "'", "''");
        FinishPrefixed("%ask:", name, parameters, Variant(std::string()), value, lineBreak, asHTML, true, true, result);
    }
    // Open only the answers of this step.
    const std::string out = Unseal(result, first);
    FSealed.resize(first);
    return Done(out);
}

// Answers are kept in values as "name:value" lines, so a caller passing the same list for several
// pictures has each name asked only once. Without a list the question comes up whenever the name
// is not yet replaced. In contrast to the ask family, the answers stay sealed when this step ends.
std::string TcvMacroParser::ParseUserValues(const std::string& text, TStrings* values, const std::string& lineBreak,
                                            bool asHTML) {
    std::string result = text;
    if (!HasPrefix(result, "%user:")) return Done(result);
    for (size_t round = 0; round < MaxMacroOccurrences; ++round) {
        std::string parameters, name;
        FindPrefixedMacro("%user:", result, parameters, "", name);
        if (name.empty()) break;
        std::string value;
        bool found = false;
        if (values) {
            const std::string key = name + ":";
            for (int i = 0; i < values->Count() && !found; ++i) {
                const std::string& entry = values->Strings(i);
                // Names compare without case, and the colon belongs to the key, so "City" does not
                // match an entry "CityCode:12". The first matching entry wins.
                if (entry.size() >= key.size() && SameText(entry.substr(0, key.size()), key)) {
                    value = entry.substr(entry.find(':') + 1);
                    found = true;
                }
            }
        }
        if (!found) {
            InputQuery(Format(TranslateText("Input value for %s"), {name}), name, value);
            // The replacement text is stored too, so an empty or cancelled answer also counts as
            // given and is not asked for again.
            if (value.empty()) value = EmptyDataValueText;
            if (values) values->Add(name + ":" + value);
        }
        FinishPrefixed("%user:", name, parameters, Variant(std::string()), value, lineBreak, asHTML, true, true, result);
    }
    return Done(result);
}

// --- the file families ----------------------------------------------------------------------------------

std::string TcvMacroParser::ParseExifTagValues(const std::string& text, const std::string& fileName,
                                               const std::string& lineBreak, bool asHTML) {
    std::string result = text;
    if (fileName.empty() || !HasPrefix(result, "%exiftag:")) return Done(result);
    auto item = MakeOwned<TImageItem>();
    item->SetFileName(fileName);
    auto tif = MakeOwned<TTif>();
    tif->SetFileName(item->ExifFileName());
    bool loaded = false;
    const Variant context = ObjectContext(item.get());
    for (size_t round = 0; round < MaxMacroOccurrences; ++round) {
        std::string parameters, name;
        FindPrefixedMacro("%exiftag:", result, parameters, "", name);
        if (name.empty()) break;
        // Eight hex digits are the most that fit 32 bits. A malformed number is replaced by
        // nothing, without modifiers and without the empty-data text; it still has to be replaced,
        // or the next round would find the same macro again.
        if (!IsValidNumberString(name, true) || name.size() > 8) {
            FinishPrefixed("%exiftag:", name, parameters, context, "", lineBreak, asHTML, false, true, result);
            continue;
        }
        if (!loaded) {
            // Set before the attempt, so an unreadable file is tried once and not again for each
            // further tag.
            loaded = true;
            try {
                if (WideFileExists(tif->FileName())) tif->Load(true, false);
            } catch (const Exception&) {
                // An unreadable file has no tags.
            }
        }
        std::string value;
        if (TTifTag* tag = tif->FindTag(HexToInt(name), 63)) {
            const Variant v = tag->Value();
            if (!VarIsNull(v)) value = VarToStr(v);
        }
        if (value.empty()) value = EmptyDataValueText;
        FinishPrefixed("%exiftag:", name, parameters, context, value, lineBreak, asHTML, true, true, result);
    }
    return Done(result);
}

std::string TcvMacroParser::ParseExifMakerNoteValues(const std::string& text, const std::string& fileName,
                                                     const std::string& lineBreak, bool asHTML) {
    std::string result = text;
    if (fileName.empty() || !HasPrefix(result, "%exifmakernote:")) return Done(result);
    auto item = MakeOwned<TImageItem>();
    item->SetFileName(fileName);
    Owned<TTif> tif;
    const Variant context = ObjectContext(item.get());
    for (size_t round = 0; round < MaxMacroOccurrences; ++round) {
        std::string parameters, name;
        FindPrefixedMacro("%exifmakernote:", result, parameters, "", name);
        if (name.empty()) break;
        // The object itself marks the attempt: it is created for the first name and kept, so a
        // failed load is not repeated. Names are then looked up in a tif without loaded data and
        // end up as the empty-data text.
        if (!tif) {
            tif = MakeOwned<TTif>();
            tif->SetFileName(item->ExifFileName());
            try {
                if (item->MediumLoaded() && WideFileExists(tif->FileName())) tif->Load(true, false);
            } catch (const Exception&) {
            }
        }
        std::string value = tif->TagValueByName(name, 32);
        if (value.empty()) value = EmptyDataValueText;
        FinishPrefixed("%exifmakernote:", name, parameters, context, value, lineBreak, asHTML, true, true, result);
    }
    return Done(result);
}

// Works in two passes, because starting an external program for each name would be slow. The first
// collects the names, then the tool runs once for all of them, and the second pass fills in the
// values. Without a tool path or a file name the macros stay in the text.
std::string TcvMacroParser::ParseExifToolValues(const std::string& text, const std::string& fileName,
                                                const std::string& lineBreak, bool asHTML) {
    static const std::string prefix = "%exiftool:";
    // Stands in for the prefix while the names are collected; no macro text holds it.
    static const std::string placeholder = "\x03" "3F0C1E2D4B5A69788796A5B4C3D2E1F0" "\x03";
    std::string result = text;
    if (ExifToolPath.empty() || fileName.empty() || !HasPrefix(result, prefix)) return Done(result);
    auto item = MakeOwned<TImageItem>();
    item->SetFileName(fileName);
    auto tags = MakeOwned<TStringList>();
    for (size_t round = 0; round < MaxMacroOccurrences; ++round) {
        std::string parameters, name;
        FindPrefixedMacro(prefix, result, parameters, "-:", name);
        if (name.empty()) break;
        tags->Add(name);
        // Hiding the prefix just handled lets the next round find the following macro. The
        // position exists for certain, as FindPrefixedMacro has just found a name behind it.
        const size_t at = FindAscii(result, prefix);
        result.replace(at, prefix.size(), placeholder);
    }
    // Brings the prefix back in its lower-case spelling, so "%ExifTool:" in a mask now has the
    // same form that FinishPrefixed rebuilds for its replacement.
    result = ReplaceText(result, placeholder, prefix);
    if (tags->Count() == 0) return Done(result);
    auto values = MakeOwned<TStringList>();
    RunExifTool(item->ExifFileName(), values.get(), tags.get());
    const Variant context = ObjectContext(item.get());
    for (size_t round = 0; round < MaxMacroOccurrences; ++round) {
        std::string parameters, name;
        FindPrefixedMacro(prefix, result, parameters, "-:", name);
        if (name.empty()) break;
        // Only the part behind the last colon is compared with the output lines: for "EXIF:Model"
        // the key is "Model", which matches "Model=X1" and yields "X1". The value runs from the
        // first '=' to the end of the line, so it may contain further '=' characters.
        const size_t colon = name.rfind(':');
        const std::string key = colon == std::string::npos ? name : name.substr(colon + 1);
        std::string value;
        for (int i = 0; i < values->Count(); ++i) {
            const std::string& line = values->Strings(i);
            const size_t eq = line.find('=');
            if (eq != std::string::npos && SameText(line.substr(0, eq), key)) {
                value = line.substr(eq + 1);
                break;
            }
        }
        if (value.empty()) value = EmptyDataValueText;
        FinishPrefixed(prefix, name, parameters, context, value, lineBreak, asHTML, true, true, result);
    }
    return Done(result);
}

std::string TcvMacroParser::ParseXMPValues(const std::string& text, TImageItem* item, TObject* options,
                                           const std::string& lineBreak, bool asHTML) {
    std::string result = text;
    if (result.find('%') != std::string::npos) {
        // The short picture names are aliases of XMP fields. They are rewritten before the item is
        // checked, so the text comes back with the "%xmp:" names even when there is no picture to
        // read.
        result = ReplaceText(result, "%ImageName", "%xmp:photoshop:Headline");
        result = ReplaceText(result, "%ImageDescription", "%xmp:dc:description");
        result = ReplaceText(result, "%ImageCopyright", "%xmp:dc:rights");
        result = ReplaceText(result, "%ImageArtist", "%xmp:dc:creator");
    }
    if (!item || !HasPrefix(result, "%xmp:")) return Done(result);
    (void)options;
    auto packet = MakeOwned<TXMP>();
    TXMP& xmp = *packet;
    // The packet is loaded once for all names in the text. If that fails or the medium is absent,
    // the names are still replaced, from a packet without the picture's data.
    try {
        if (item->MediumLoaded()) xmp.Load(item->XMPFileName(), item->ExifFileName(), item->CanUpdateExif());
    } catch (const Exception&) {
        // An unreadable packet holds nothing.
    }
    const Variant context = ObjectContext(item);
    for (size_t round = 0; round < MaxMacroOccurrences; ++round) {
        std::string parameters, name;
        FindPrefixedMacro("%xmp:", result, parameters, "", name);
        if (name.empty()) break;
        TMacroParam* p = nullptr;
        if (TMacroParamModel* design = xmp.XMPDesign()) {
            const size_t colon = name.find(':');
            // For "dc:title" the lookup starts with the prefix "dc" and the full name; if that
            // finds nothing, the full name alone is tried. Names without a colon go to the plain
            // lookup directly.
            p = colon != std::string::npos ? design->FindIdCommand(name.substr(0, colon), name, true)
                                           : design->FindCommand(name, true);
            if (!p && colon != std::string::npos) p = design->FindCommand(name, true);
        }
        std::string value = p ? p->StrContent() : std::string();
        if (value.empty()) value = EmptyDataValueText;
        FinishPrefixed("%xmp:", name, parameters, context, value, lineBreak, asHTML, true, true, result);
    }
    return Done(result);
}

// Lets other parts of the program supply a value: the request carries the picture as its data, and
// whoever answers puts the text into the "Result" property. An unanswered request is replaced by
// empty text, not by the empty-data text.
std::string TcvMacroParser::ParseRequestValues(const std::string& text, TImageItem* item,
                                               const std::string& lineBreak, bool asHTML) {
    std::string result = text;
    if (!item || !HasPrefix(result, "%request:")) return Done(result);
    const Variant context = ObjectContext(item);
    for (size_t round = 0; round < MaxMacroOccurrences; ++round) {
        std::string parameters, name;
        FindPrefixedMacro("%request:", result, parameters, "", name);
        if (name.empty()) break;
        std::string value;
        auto request = MakeOwned<TcvElement>();
        request->SetData(static_cast<TObject*>(item));
        if (PublicBroadcastRequest(this, "%request:" + name, request.get())) {
            const Variant answer = request->GetProp("Result");
            if (!VarIsNull(answer)) value = VarToStr(answer);
        }
        FinishPrefixed("%request:", name, parameters, context, value, lineBreak, asHTML, true, true, result);
    }
    return Done(result);
}

// --- the tables -----------------------------------------------------------------------------------------

std::string TcvMacroParser::ParseImageValues(TImageItem* item, TObject* options, const std::string& text,
                                             const std::string& imageNumber) {
    if (!MustParseString(text) || !ImageValues) return text;
    if (!options) options = PublicOptions;
    // Holds the parser lock, if it is in use, for the whole method. Releasing it in the destructor
    // covers exceptions thrown by a table or an event as well.
    struct ParserLock {
        TxomCriticalSection* Lock;
        explicit ParserLock(bool use) : Lock(use ? ParserCritical() : nullptr) {
            if (Lock) Lock->Acquire();
        }
        ~ParserLock() {
            if (Lock) Lock->Release();
        }
    } parserLock(UseParserLock);
    // Rewritten before the image table runs; the resulting "%xmp:" macros are left for
    // ParseXMPValues, which is why ExpandMask calls that after this method.
    std::string result = ReplaceText(text, "%ImageName", "%xmp:photoshop:Headline");
    result = ReplaceText(result, "%ImageDescription", "%xmp:dc:description");
    const TMacroParseHook seal = SealHook();
    // The caller's events hear the parser as their sender, not the table.
    TMacroParseHook before, after;
    // The hooks stay empty when no event is assigned. They refer to this, so they are valid only
    // during this call.
    if (OnBeforeParse()) before = [this](TObject*, const std::string& name, std::string& text) { DoBeforeParse(name, text); };
    if (OnAfterValue()) after = [this](TObject*, const std::string& name, std::string& text) { DoAfterValue(name, text); };
    {
        // SequenceText and Options are set on the one handler shared by all parsers. The list lock
        // therefore has to span both assignments and the ParseText call that reads them, or
        // another thread could change the number in between.
        TXOMListLock lock(ImageValues);
        if (!ImageMacroHandler->Initialised() || ImageValues->Count() == 0) ImageMacroHandler->Initialize(ImageValues);
        ImageMacroHandler->SequenceText = imageNumber;
        ImageMacroHandler->Options = options;
        std::string out;
        ImageValues->ParseText(ObjectContext(item), result, "", before, after, out, seal);
        result = std::move(out);
    }
    std::string out;
    if (MustParseString(result)) {
        OptionsValues->ParseText(ObjectContext(options), result, "", before, after, out, seal);
        result = out;
    }
    // The import and update dates take their prefixed names before the photo date's "%" meets them.
    if (item && DateValues->MustParse(result)) {
        DateValues->ParseText(Variant(static_cast<double>(item->ImportDate())), result, "%importdate:", before, after,
                              out, seal);
        result = out;
    }
    if (item && DateValues->MustParse(result)) {
        DateValues->ParseText(Variant(static_cast<double>(item->LastUpdate())), result, "%lastupdate:", before, after,
                              out, seal);
        result = out;
    }
    // The photo date uses the bare "%" as its prefix, so it has to run after the longer date
    // prefixes above.
    if (item && DateValues->MustParse(result)) {
        DateValues->ParseText(Variant(static_cast<double>(ImageMacroHandler->PhotoDate(item))), result, "%",
                              before, after, out, seal);
        result = out;
    }
    // The "#" names stand for the current time, so unlike the dates above they need no picture.
    if (MustParseString(result)) {
        DateValues->ParseText(Variant(static_cast<double>(Now())), result, "#", before, after, out,
                              seal);
        result = out;
    }
    // The custom table comes last and therefore sees only what the built-in tables have left.
    if (MustParseString(result) && CustomValues) {
        CustomValues->ParseText(Variant(0), result, "", before, after, out, seal);
        result = out;
    }
    return Done(result);
}

// The entry point for a complete mask. Sealing state belongs to the object, and the list is
// cleared at the start, so one parser must not expand two masks at once, nor be called again from
// one of its own events. An empty item is allowed: the steps that need a picture are then skipped.
std::string TcvMacroParser::ExpandMask(TImageItem* item, const std::string& mask, TObject* options, TStrings* cache,
                                       const std::string& imageNumber, int caseRule) {
    std::string result = mask;
    if (!MustParseString(result)) return result;
    FSealing = true;
    FSealed.clear();
    try {
        // Stand-in characters already in the mask are sealed themselves, so none can be forged.
        if (result.find(SealOpen) != std::string::npos) {
            std::string escaped;
            for (char c : result) escaped += c == SealOpen ? Seal(std::string(1, c)) : std::string(1, c);
            result = escaped;
        }
        // Asked answers go first and are opened again, so a macro typed as an answer is expanded
        // by the steps below. Cached user answers come next and stay sealed to the end.
        result = ParseAskValues(result, item ? item->FileNameOnly() : std::string(), "", false);
        result = ParseUserValues(result, cache, "", false);
        // These three families read the picture file, so they are passed over while its medium is
        // not available.
        if (item && MustParseString(result) && item->MediumLoaded()) {
            result = ParseExifTagValues(result, item->FileName(), "", false);
            result = ParseExifMakerNoteValues(result, item->FileName(), "", false);
            result = ParseExifToolValues(result, item->FileName(), "", false);
        }
        result = ParseImageValues(item, options, result, imageNumber);
        // Checked again here because the image step may have just written "%xmp:" names into the
        // text.
        if (result.find('%') != std::string::npos && FindAscii(result, "%xmp:") != std::string::npos)
            result = ParseXMPValues(result, item, options, "", false);
        result = ParseRequestValues(result, item, "", false);
        // Opened only after the last family has run; any earlier, and a '%' inside a title or file
        // name would be taken for a macro.
        result = Unseal(result);
        // Removing a block ends the text with a line break of this system's kind; none belongs to a name.
        for (;;) {
            if (EndsStr("\r\n", result)) result.resize(result.size() - 2);
            else if (EndsStr("\n", result)) result.pop_back();
            else break;
        }
        // Applied to the finished text, so it changes the fixed parts of the mask as well as the
        // values. Values other than 1, 2 and 3 leave the text as it is.
        switch (caseRule) {
        case 1: result = AnsiUpperCase(result); break;
        case 2: result = AnsiLowerCase(result); break;
        case 3: result = InitCaps(result); break;
        default: break;
        }
    } catch (const Exception& e) {
        // A failure does not reach the caller as an exception: the message becomes the result, and
        // the sealing state below is still reset.
        result = e.Message();
    }
    FSealing = false;
    FSealed.clear();
    return result;
}

// --- the unit -----------------------------------------------------------------------------------------------

void InitMacroUnit() {
    EmptyDataValueText = VarToStr(ReadFromRegistry("Defaults", "EmptyDataValue", Variant(std::string())));
    _RenameStack = Create<T_RenameStack>();
    ImageValues = Create<TMacroValues>();
    ImageMacroHandler = Create<TImageItemMacroHandler>();
    ImageMacroHandler->Initialize(ImageValues);
    OptionsValues = Create<TMacroValues>();
    OptionsMacroHandler = Create<TOptionsMacroHandler>();
    OptionsMacroHandler->Initialize(OptionsValues);
    DateValues = Create<TMacroValues>();
    DateMacroHandler = Create<TDateTimeMacroHandler>();
    DateMacroHandler->Initialize(DateValues);
    CustomValues = Create<TMacroValues>();
    CustomMacroHandler = Create<TMacroHandler>();
    CustomMacroHandler->Initialize(CustomValues);
    ExifToolPath = VarToStr(ReadFromRegistry("Defaults", "ExifToolFileName", Variant(std::string())));
    // Image details fill packets for pictures with their macros expanded.
    InstallXMPTemplateExpander();
    // A path from the settings wins; the search through PATH is only the fallback. If both yield
    // nothing the path stays empty, and ParseExifToolValues leaves its macros alone.
    if (ExifToolPath.empty()) ExifToolPath = FindInPath("exiftool");
    ExifToolTimeoutSeconds = ReadFromRegistry("Defaults", "ExifToolTimeout", Variant(10.0)).AsDouble();
    // Written as a negated comparison so that NaN is replaced by the default as well as zero and
    // negative numbers.
    if (!(ExifToolTimeoutSeconds > 0)) ExifToolTimeoutSeconds = 10.0;
    ClearExifToolCache();
}

void DoneMacroUnit() {
    // The expander goes first, so that no template is expanded through tables that are about to be
    // freed. FreeAndNil then leaves null pointers, which the reset functions below test for.
    SetXMPTemplateExpander(nullptr);
    ClearExifToolCache();
    FreeAndNil(ImageValues);
    FreeAndNil(ImageMacroHandler);
    FreeAndNil(OptionsValues);
    FreeAndNil(OptionsMacroHandler);
    FreeAndNil(DateValues);
    FreeAndNil(DateMacroHandler);
    FreeAndNil(CustomValues);
    FreeAndNil(CustomMacroHandler);
    FreeAndNil(_RenameStack);
    EmptyDataValueText.clear();
    ExifToolPath.clear();
}

// To be called when the XMP data of a picture has changed, so that the image handler does not go
// on using what it holds under this key. Before InitMacroUnit and after DoneMacroUnit it does
// nothing.
void ResetImageHandlerXMPForUID(const std::string& key) {
    if (ImageMacroHandler) ImageMacroHandler->ResetXMPForUID(key);
}

void ResetImageHandlerTifForUID(const std::string& key) {
    if (ImageMacroHandler) ImageMacroHandler->ResetTifForUID(key);
}

// Uses the file name as the key for both kinds of data, so it reaches what the handler holds under
// that exact name.
void ResetImageHandlerForFile(const std::string& fileName) {
    ResetImageHandlerXMPForUID(fileName);
    ResetImageHandlerTifForUID(fileName);
}

} // namespace zf
