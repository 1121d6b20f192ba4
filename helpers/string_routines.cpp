#include "helpers/string_routines.h"

#include <string>

#include "helpers/text_search.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "rtl/utf8.h"

namespace zf {

namespace {

constexpr size_t npos = std::string_view::npos;

// The first code point of s as text, or a space when s is empty.
std::string_view FirstCharOr(std::string_view s) {
    return s.empty() ? std::string_view(" ") : s.substr(0, Utf8Decode(s, 0).Size);
}

bool IsWordSeparator(char32_t c) {
    return c == ' ' || c == '-' || c == '_' || c == '.' || c == ':' || c == '/' || c == '\\';
}

} // namespace

std::string WideReplaceAll(std::string_view text, std::string_view find, std::string_view replacement) {
    std::string result;
    size_t start = 0;
    size_t size = 0;
    for (size_t found; (found = TextFind(find, text, start, &size)) != npos; start = found + size) {
        result.append(text, start, found - start);
        result.append(replacement);
    }
    result.append(text.substr(start));
    return result;
}

int Tokenize(std::string_view text, std::string_view separator, TStrings* list) {
    if (text.empty()) return 0;
    std::string rest = WideReplaceAll(text, "\n\r", separator);
    rest = WideReplaceAll(rest, "\r\n", separator);
    if (separator.find_first_of("\r\n") == npos) {
        rest = WideReplaceAll(rest, "\n", separator);
        rest = WideReplaceAll(rest, "\r", separator);
    }
    size_t found = TextFind(separator, rest);
    if (found == npos) {
        list->Add(rest);
        return 1;
    }
    const bool endsWithSeparator = EndsStr(separator, rest);
    int count = 0;
    size_t start = 0;
    size_t size = 0;
    for (found = TextFind(separator, rest, 0, &size); found != npos;
         found = TextFind(separator, rest, start, &size)) {
        list->Add(rest.substr(start, found - start));
        ++count;
        start = found + size;
    }
    if (start < rest.size() || endsWithSeparator) {
        list->Add(rest.substr(start));
        ++count;
    }
    return count;
}

int SplitToStrings(std::string_view text, std::string_view separator, TStrings* list) {
    return Tokenize(text, separator, list);
}

std::string StringRepeat(std::string_view text, int count) {
    return count < 1 ? std::string() : DupeString(text, count);
}

std::string AnsiStringRepeat(std::string_view text, int count) {
    return StringRepeat(text, count);
}

std::string AddLeadingChars(std::string_view text, std::string_view padChar, int length, bool atEnd) {
    const int64_t missing = static_cast<int64_t>(length) - static_cast<int64_t>(Utf8Length(text));
    if (missing <= 0) return std::string(text);
    const std::string padding = DupeString(FirstCharOr(padChar), missing);
    return atEnd ? std::string(text) + padding : padding + std::string(text);
}

std::string RemoveLeadingChars(std::string_view text, std::string_view ch) {
    const std::string_view c = FirstCharOr(ch);
    while (text.starts_with(c))
        text.remove_prefix(c.size());
    return std::string(text);
}

std::string ExtractWord(std::string_view text, int n, std::string_view separator) {
    if (n == 0) return {};
    std::string prepared = WideReplaceAll(text, "\n\r", " ");
    prepared = WideReplaceAll(prepared, "\r\n", " ");
    TStringList items;
    Tokenize(prepared, separator, &items);
    const int64_t wanted = n < 0 ? -static_cast<int64_t>(n) : n;
    if (items.Count() < wanted) return {};
    return items.Strings(n > 0 ? n - 1 : items.Count() + n);
}

std::string InitCaps(std::string_view text) {
    std::string result;
    bool inWord = false;
    const std::string lower = AnsiLowerCase(text);
    for (char32_t c : Utf8CodePoints(lower)) {
        if (inWord && IsWordSeparator(c)) {
            inWord = false;
        } else if (!inWord) {
            c = UnicodeUpper(c);
            inWord = true;
        }
        Utf8Append(result, c);
    }
    return result;
}

int IndexInStrings(std::string_view text, const TStrings* list, bool partial, bool caseSensitive) {
    if (!list) return -1;
    const std::string wanted = caseSensitive ? std::string(text) : UpperCase(text);
    for (int i = 0; i < list->Count(); ++i) {
        std::string item = list->Strings(i);
        if (!caseSensitive) item = UpperCase(item);
        if (partial && item.size() > wanted.size()) item.resize(wanted.size());
        if (item == wanted) return i;
    }
    return -1;
}

std::string ParseVars(std::string_view text, const TStrings* names, const TStrings* values) {
    std::string result(text);
    if (!names || !values) return result;
    // Names are looked up in the original text, so a name brought in by an earlier value stays.
    const std::string original(text);
    for (int i = 0; i < names->Count(); ++i) {
        const std::string name = names->Strings(i);
        if (TextFind(name, original) == npos) continue;
        result = WideReplaceAll(result, name, i < values->Count() ? values->Strings(i) : std::string());
    }
    return result;
}

std::string FormatToProperCSV(std::string_view value, char delimiter, char quoteChar) {
    TStringList items;
    items.SetDelimiter(delimiter);
    items.SetQuoteChar(quoteChar);
    items.SetStrictDelimiter(false);
    items.SetDelimitedText(std::string(1, quoteChar) + std::string(value) + std::string(1, quoteChar));
    const std::string quote(1, quoteChar);
    const std::string delim(1, delimiter);
    std::string result;
    for (int i = 0; i < items.Count(); ++i) {
        std::string item = StringReplace(items.Strings(i), quote, quote + quote, TReplaceFlags{rfReplaceAll});
        item = StringReplace(item, delim, quote + delim + quote, TReplaceFlags{rfReplaceAll});
        if (i > 0) result += delim;
        result += quote + item + quote;
    }
    return result;
}

} // namespace zf
