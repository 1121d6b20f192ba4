// The value modifiers of a macro: a chain NAME=ARG,ARG;NAME=... in the braces after its token.

#include <algorithm>

#include "helpers/html_coding.h"
#include "helpers/iso_dates.h"
#include "helpers/number_texts.h"
#include "helpers/string_routines.h"
#include "helpers/text_search.h"
#include "metadata/exif_dates.h"
#include "rtl/date_format.h"
#include "rtl/float_text.h"
#include "rtl/format.h"
#include "rtl/int_text.h"
#include "rtl/string_utils.h"
#include "rtl/utf8.h"
#include "xmp/params/macro_values.h"
#include "xmp/params/text_finder.h"

namespace zf {

namespace {

// Returns one part more than there are separators, so the result is never empty: "a,,b" gives "a",
// "" and "b", and an empty text gives one empty part. Callers may therefore read the first part
// without a size test.
std::vector<std::string> SplitAt(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t found; (found = text.find(separator, start)) != std::string::npos; start = found + 1)
        parts.push_back(text.substr(start, found - start));
    parts.push_back(text.substr(start));
    return parts;
}

// Looks at every argument, so an option may stand at any position after the name, and its case
// does not matter.
bool HasOption(const std::vector<std::string>& args, std::string_view option) {
    return std::any_of(args.begin(), args.end(), [&](const std::string& a) { return AnsiSameText(a, option); });
}

// Argument index as a whole number; false when missing or not one.
bool NumberArg(const std::vector<std::string>& args, size_t index, int64_t& value) {
    // The index test comes first, so a missing argument is reported as false and is not read.
    if (index >= args.size() || !IsValidNumberString(args[index], false)) return false;
    return TryStrToInt64(Trim(args[index]), value);
}

// Only the first letter counts, so "y", "Y" and "yes" all agree. The cast matters because toupper
// is undefined for negative char values.
bool IsYes(const std::vector<std::string>& args) {
    return !args.empty() && !args[0].empty() && std::toupper(static_cast<unsigned char>(args[0][0])) == 'Y';
}

// Characters of a text as code points, so positions and lengths count characters.
struct TChars {
    explicit TChars(const std::string& text) : Text(text), Length(static_cast<int64_t>(Utf8Length(text))) {}
    // count characters from 0-based start, clamped to the text.
    std::string Copy(int64_t start, int64_t count) const {
        // A negative start moves to 0 without shortening count: Copy(-1, 3) of "abcdef" gives
        // "abc".
        if (start < 0) start = 0;
        if (start >= Length || count <= 0) return std::string();
        // Comparing with what is left of the text, and not with start + count, keeps a huge count
        // from overflowing.
        count = std::min(count, Length - start);
        return Utf8Copy(Text, static_cast<size_t>(start) + 1, static_cast<size_t>(count));
    }
    // A reference, so the string given to the constructor must outlive this object.
    const std::string& Text;
    int64_t Length;
};

// Cuts each line into pieces of width characters, joined by CR LF; existing line breaks and empty
// lines stay. With width 4, "abcdef" becomes "abcd" and "ef" on two lines.
std::string Wrap(const std::string& text, int64_t width) {
    if (width < 1) width = 1;
    std::string result;
    bool first = true;
    auto append = [&](const std::string& piece) {
        if (!first) result += "\r\n";
        first = false;
        result += piece;
    };
    std::string normal = StringReplace(text, "\r\n", "\n", TReplaceFlags{rfReplaceAll});
    for (const std::string& line : SplitAt(normal, '\n')) {
        std::u32string rest = Utf8ToUtf32(line);
        if (rest.empty()) {
            append(std::string());
            continue;
        }
        size_t pos = 0;
        // pos never passes the end, so the unsigned difference cannot wrap. A line that is an
        // exact multiple of width leaves no rest, and so no extra empty line.
        while (rest.size() - pos >= static_cast<size_t>(width)) {
            append(Utf32ToUtf8(rest.substr(pos, static_cast<size_t>(width))));
            pos += static_cast<size_t>(width);
        }
        if (pos < rest.size()) append(Utf32ToUtf8(rest.substr(pos)));
    }
    return result;
}

// Picks the n-th piece, counted from 1, or from the end when fromEnd is set; the sign of n is
// ignored. In "a b c" piece 1 from the end is "c". Two separators side by side enclose an empty
// word that counts too. A number beyond the words gives an empty text.
std::string Word(const std::string& text, int64_t n, bool fromEnd, const std::string& separator) {
    // CR LF pairs go first, as one blank; replaced one character at a time they would leave two
    // blanks and an empty word between them.
    std::string spaced = StringReplace(text, "\r\n", " ", TReplaceFlags{rfReplaceAll});
    for (char& c : spaced)
        if (c == '\r' || c == '\n') c = ' ';
    std::vector<std::string> words;
    size_t start = 0, size = 0;
    for (size_t found; (found = TextFind(separator, spaced, start, &size)) != std::string::npos; start = found + size)
        words.push_back(spaced.substr(start, found - start));
    words.push_back(spaced.substr(start));
    if (n < 0) n = -n;
    if (n == 0 || static_cast<size_t>(n) > words.size()) return std::string();
    return fromEnd ? words[words.size() - static_cast<size_t>(n)] : words[static_cast<size_t>(n) - 1];
}

// Tries the ISO form, then the Exif form, then the plain date form, and takes the first that
// works. The zone is read but not used.
bool ReadDate(const std::string& text, TDateTime& value) {
    double zone = 0;
    try {
        value = ISODateStringToDateTime(text, zone);
        // A zero date counts as not read, so the other readers get their turn.
        if (value != 0) return true;
    } catch (const Exception&) {
    }
    if (TryReadExifDate(text, value)) return true;
    return TryStrToDate(text, value);
}

// The ISO form comes first and reports failure by an exception; then TryStrToFloat gets the same
// text.
bool ReadNumber(const std::string& text, double& value) {
    try {
        value = ISOFloatStringToFloat(text);
        return true;
    } catch (const Exception&) {
    }
    return TryStrToFloat(text, value);
}

} // namespace

// Runs the chain from left to right, each modifier working on the result of the one before, so
// order matters: "LEFT=3;REVERSE=Y" turns "abcdef" into "cba". A given method replaces the
// built-in modifiers for every piece.
std::string TMacroValue::ApplyModifiers(const Variant& value, const std::string& text,
                                        const TMacroModifierMethod& method) {
    std::string result = text;
    for (const std::string& piece : SplitAt(FParameters, ';')) {
        size_t eq = piece.find('=');
        std::string name;
        std::vector<std::string> args;
        // Only the first "=" divides name from arguments, so later ones stay in the arguments. A
        // piece without "=" keeps an empty name, which the built-in modifiers leave without
        // effect.
        if (eq != std::string::npos) {
            name = Trim(AnsiUpperCase(piece.substr(0, eq)));
            args = SplitAt(piece.substr(eq + 1), ',');
        }
        result = method ? method(this, value, result, name, args) : ApplyModifier(this, value, result, name, args);
        // Checked after every step, so a chain whose modifiers each enlarge the text stops at the
        // first result over the limit.
        if (result.size() > MaxMacroTextSize) throw EMacroError("The modified value is too large");
    }
    return result;
}

// Finds the modifier by its upper-case name. Each branch also tests for the arguments it needs, so
// a call with missing ones falls through and returns the text unchanged.
std::string TMacroValue::ApplyModifier(TMacroValue*, const Variant&, const std::string& text, const std::string& name,
                                       const std::vector<std::string>& args) {
    const TChars chars(text);
    const int64_t l = chars.Length;
    int64_t n = 0, m = 0;
    const bool hasN = NumberArg(args, 0, n);
    const bool hasM = NumberArg(args, 1, m);
    const bool ellipsis = HasOption(args, "ELLIPSIS");

    // The dots come on top of the n characters: LEFT=3,ELLIPSIS makes "abcdef" into "abc...".
    if (name == "LEFT" && hasN) return chars.Copy(0, n) + (ellipsis && n < l ? "..." : "");
    // Clamping n to 0..l keeps the start inside the text: RIGHT=2 of "abcde" starts at 3 and gives
    // "de", while RIGHT=9 starts at 0 and gives the whole text.
    if (name == "RIGHT" && hasN)
        return (ellipsis && n < l ? "..." : "") + chars.Copy(l - std::min(std::max<int64_t>(n, 0), l), n);
    // Positions count from 1 here and from 0 in Copy, hence p - 1: MID=2,3 of "abcdef" is Copy(1,
    // 3), "bcd".
    if ((name == "MID" || name == "DELETE") && hasN && hasM) {
        // Positions and lengths beyond the text act as its bounds; clamped, their sums cannot overflow.
        const int64_t p = std::clamp<int64_t>(n, -l - 2, l + 2), c = std::clamp<int64_t>(m, -l - 2, l + 2);
        if (name == "MID")
            return (ellipsis && p > 1 && c < l ? "..." : "") + chars.Copy(p - 1, c) +
                   (ellipsis && p + c < l ? "..." : "");
        if (p < 1 || p > l || c <= 0) return text;
        // Copy cuts the count l down to what is left. DELETE=2,3 of "abcdef" joins "a" and "ef".
        return chars.Copy(0, p - 1) + chars.Copy(p - 1 + c, l);
    }
    if (name == "PADD" && hasN && args.size() >= 2) {
        // A width over the limit leaves the text unpadded instead of building a huge string.
        if (n > MaxModifierWidth) return text;
        return AddLeadingChars(text, args[1], static_cast<int>(n), HasOption(args, "right"));
    }
    if (name == "PATHDELIMITER" && !args.empty()) {
        // Y adds a backslash where none ends the text, N takes one away, and other arguments
        // change nothing.
        if (IsYes(args)) return EndsStr("\\", text) ? text : text + "\\";
        if (!args[0].empty() && std::toupper(static_cast<unsigned char>(args[0][0])) == 'N' && EndsStr("\\", text))
            return text.substr(0, text.size() - 1);
        return text;
    }
    if (name == "UPPERCASE" && !args.empty()) return IsYes(args) ? AnsiUpperCase(text) : text;
    if (name == "LOWERCASE" && !args.empty()) return IsYes(args) ? AnsiLowerCase(text) : text;
    if (name == "INITCAPS" && !args.empty()) return IsYes(args) ? InitCaps(text) : text;
    if (name == "REVERSE" && !args.empty()) {
        if (!IsYes(args)) return text;
        // Reversed by code points, since reversing the bytes would break multi-byte UTF-8
        // characters.
        std::u32string r = Utf8ToUtf32(text);
        std::reverse(r.begin(), r.end());
        return Utf32ToUtf8(r);
    }
    if (name == "TRIM" && !args.empty()) return IsYes(args) ? Trim(text) : text;
    // The steps run in this fixed order whatever the order of the options, and DECODE runs them in
    // the opposite order, so the same options on both sides match up.
    if (name == "ENCODE" && !args.empty()) {
        std::string r = text;
        if (HasOption(args, "QUOTES") || HasOption(args, "Q")) r = StringReplace(r, "'", "''", TReplaceFlags{rfReplaceAll});
        if (HasOption(args, "ESCAPE") || HasOption(args, "E")) r = Escape(r);
        if (HasOption(args, "HTML") || HasOption(args, "H")) r = HTMLEncode(r);
        if (HasOption(args, "URL") || HasOption(args, "U")) r = URLEncode(r);
        if (HasOption(args, "UTF8")) r = Latin1ToUtf8(r);
        return r;
    }
    if (name == "DECODE" && !args.empty()) {
        std::string r = text;
        if (HasOption(args, "UTF8")) {
            std::u32string cps = Utf8ToUtf32(r);
            std::string bytes;
            // Undoes UTF-8 that was encoded twice: code points C3 and A9 become the two bytes of
            // "é". The bytes replace the text only if each code point fits in a byte and the
            // result is valid UTF-8.
            bool asBytes = std::all_of(cps.begin(), cps.end(), [](char32_t c) { return c < 256; });
            if (asBytes) {
                for (char32_t c : cps) bytes += static_cast<char>(c);
                if (IsValidUtf8(bytes)) r = bytes;
            }
        }
        if (HasOption(args, "URL") || HasOption(args, "U")) r = URLDecode(r);
        if (HasOption(args, "HTML") || HasOption(args, "H")) r = HTMLDecode(r);
        if (HasOption(args, "ESCAPE") || HasOption(args, "E")) r = UnEscape(r);
        if (HasOption(args, "QUOTES") || HasOption(args, "Q")) r = StringReplace(r, "''", "'", TReplaceFlags{rfReplaceAll});
        return r;
    }
    if (name == "REPLACE" && args.size() >= 2 && !args[0].empty()) {
        const bool caseSensitive = HasOption(args, "CaseSensitive");
        const bool firstOnly = HasOption(args, "FirstOnly");
        if (caseSensitive) {
            TReplaceFlags flags;
            if (!firstOnly) flags.Include(rfReplaceAll);
            return StringReplace(text, args[0], args[1], flags);
        }
        if (!firstOnly) return TTextFinder(args[0]).ReplaceAll(text, args[1]);
        // The length of the match comes from the search, not from args[0], because text that
        // matches without regard to case can differ in byte length.
        size_t size = 0;
        size_t at = TextFind(args[0], text, 0, &size);
        return at == std::string::npos ? text : text.substr(0, at) + args[1] + text.substr(at + size);
    }
    if (name == "EMPTY") {
        // A text of blanks alone counts as empty and is replaced too.
        if (!Trim(text).empty()) return text;
        std::string joined;
        for (size_t i = 0; i < args.size(); ++i) joined += (i ? "\r\n" : "") + args[i];
        while (joined.size() >= 2 && (joined.back() == '\r' || joined.back() == '\n')) joined.pop_back();
        // Decoding comes last, so an argument can hold a comma as %2C or a semicolon as %3B
        // without being split, and encoded line breaks at the end survive the trimming above.
        return URLDecode(joined);
    }
    if (name == "WRAP" && hasN) return Wrap(text, n);
    // The dots are added to the width: TRUNC=4 makes "abcdef" into "abcd...", and with left into
    // "...cdef".
    if (name == "TRUNC" && hasN) {
        int64_t width = std::max<int64_t>(n, 1);
        if (l <= width) return text;
        return HasOption(args, "left") ? "..." + chars.Copy(l - width, width) : chars.Copy(0, width) + "...";
    }
    // The separator is the third argument, so splitting at "-" from the left is written WORD=2,,-
    // with the second one left empty.
    if (name == "WORD" && hasN && n != 0) {
        std::string separator = args.size() >= 3 ? args[2] : " ";
        return Word(text, n, HasOption(args, "right"), separator);
    }
    if (name == "DATEFORMAT" && !args.empty()) {
        TDateTime date;
        // A text that no date reader accepts passes through unchanged, as it does when formatting
        // raises an exception.
        if (!ReadDate(text, date)) return text;
        try {
            return FormatDateTime(args[0], date);
        } catch (const Exception&) {
            return text;
        }
    }
    if (name == "FORMAT" && !args.empty()) {
        double number;
        if (!ReadNumber(text, number)) return text;
        // The leading percent sign may be left out: ".2f" is used as "%.2f".
        std::string pattern = StartsStr("%", args[0]) ? args[0] : "%" + args[0];
        try {
            return Format(pattern, {number});
        } catch (const Exception&) {
            return text;
        }
    }
    return text;
}

} // namespace zf
