// StrUtils: string searching, slicing, padding, words and number texts. Like the Free Pascal unit these
// count bytes, not characters (only ReverseString keeps characters whole).
#include <bitset>

#include "platform/script/runtime_library_kit.h"
#include "platform/script/script_text.h"
#include "rtl/exceptions.h"
#include "rtl/int_text.h"
#include "rtl/string_utils.h"

namespace zf {

using namespace rtlib;

namespace {

using TCharSet = std::bitset<256>;

// A set of characters as a script writes it (['a', ' ', #9]).
TCharSet CharSet(VM& vm, int i) {
    // Any argument that is not an array gives the empty set, so the callers below then treat no
    // character as a delimiter. An element given as text counts by its first byte only, and a
    // number counts when it is 0 to 255; others are passed over. For example ['ab', 9] holds 'a'
    // and the tab.
    TCharSet set;
    const Variant& v = vm.ArgValue(i);
    if (!VarIsArray(v)) return set;
    for (int k = VarArrayLowBound(v, 1); k <= VarArrayHighBound(v, 1); ++k) {
        Variant e = v.GetElement({k});
        if (e.VType() == varString || e.VType() == varUString || e.VType() == varOleStr) {
            std::string s = VarToStr(e);
            if (!s.empty()) set.set(static_cast<unsigned char>(s[0]));
        } else {
            int64_t c = e.AsInt64();
            if (c >= 0 && c < 256) set.set(static_cast<size_t>(c));
        }
    }
    return set;
}

// The cast matters: char may be signed, and a byte from 128 up would turn into a huge index, on
// which bitset::test throws.
bool In(const TCharSet& set, char c) {
    return set.test(static_cast<unsigned char>(c));
}

// The 1-based byte position of the n-th word, 0 when there is none.
int64_t WordPosition(int64_t n, const std::string& s, const TCharSet& delims) {
    // Each turn skips delimiters, counts the word that starts there, then returns its place or
    // skips over it. For n = 2 in 'ab, cd' with comma and blank as delimiters, the first turn
    // counts 'ab' and stops at p = 2, the second skips to p = 4 and returns 5. With n = 0 the loop
    // never starts, and a negative n runs through the text; both give 0. Trailing delimiters start
    // no word.
    int64_t count = 0;
    size_t p = 0;
    while (p < s.size() && count != n) {
        while (p < s.size() && In(delims, s[p])) ++p;
        if (p < s.size()) ++count;
        if (count != n) {
            while (p < s.size() && !In(delims, s[p])) ++p;
        } else {
            return static_cast<int64_t>(p) + 1;
        }
    }
    return 0;
}

// Takes a position from WordPosition, found with the same text and delimiters; its 0 for "no such
// word" becomes the empty text. The word runs to the next delimiter or the end of the text.
std::string ExtractWordAt(int64_t pos, const std::string& s, const TCharSet& delims) {
    if (pos == 0) return {};
    size_t j = static_cast<size_t>(pos - 1);
    while (j < s.size() && !In(delims, s[j])) ++j;
    return s.substr(static_cast<size_t>(pos - 1), j - static_cast<size_t>(pos - 1));
}

// Shared by the Index and Match routines. The result counts from 0 whatever the array's low bound
// is: in an array that starts at 1, a hit on element 2 gives 1. The first of equal elements wins,
// and -1 stands both for no match and for an argument that is not an array.
int32_t IndexIn(VM& vm, bool ignoreCase) {
    std::string text = Str(vm, 0);
    const Variant& values = vm.ArgValue(1);
    if (!VarIsArray(values)) return -1;
    int low = VarArrayLowBound(values, 1);
    for (int k = low; k <= VarArrayHighBound(values, 1); ++k) {
        std::string v = VarToStr(values.GetElement({k}));
        if (ignoreCase ? AnsiSameText(text, v) : text == v) return k - low;
    }
    return -1;
}

// A count of zero or less gives an empty text, so the padding routines can pass width minus length
// without checking whether the text is already long enough.
std::string StringOf(char c, int64_t n) {
    return n > 0 ? std::string(static_cast<size_t>(n), c) : std::string();
}

bool IsRomanDigit(char c) {
    // The view leaves out the literal's closing zero byte, so a zero byte in the text is not taken
    // for a digit.
    return std::string_view("IVXLCDM").find(c) != std::string_view::npos;
}

// M falls to the default branch, and so would any other character; call this only after
// IsRomanDigit has said yes.
int RomanValue(char c) {
    switch (c) {
    case 'I': return 1;
    case 'V': return 5;
    case 'X': return 10;
    case 'L': return 50;
    case 'C': return 100;
    case 'D': return 500;
    default: return 1000;
    }
}

// Relaxed reading of a roman numeral: a smaller digit before a larger one is subtracted.
bool TryRomanToInt(std::string s, int32_t& n) {
    // Blanks around the numeral and lower case are accepted. On every false return n is left as
    // the caller set it.
    s = UpperCase(Trim(s));
    if (s.empty()) return false;
    bool negative = s[0] == '-';
    if (negative) s.erase(0, 1);
    // A minus sign alone is no number.
    if (s.empty()) return false;
    int64_t total = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (!IsRomanDigit(s[i])) return false;
        int v = RomanValue(s[i]);
        // The next character is checked to be a digit before its value is asked for; if it is not
        // one, the next turn rejects the text. 'XIV' adds 10, subtracts 1 because V follows I, and
        // adds 5, which makes 14. The order of digits is not checked otherwise, so 'IC' reads as
        // 99.
        if (i + 1 < s.size() && IsRomanDigit(s[i + 1]) && RomanValue(s[i + 1]) > v) total -= v;
        else total += v;
    }
    n = static_cast<int32_t>(negative ? -total : total);
    return true;
}

// The runtime's Soundex: the first character as it is (upper-cased), then the codes of the letters; H, W
// and Y neither count nor separate equal codes, vowels do.
std::string Soundex(const std::string& text, int length) {
    static const char codes[] = "0123012i02245501262301i2i2"; // A..Z
    // Anything that is not an ASCII letter scores '0' like a vowel: it adds no code, but it
    // separates two equal codes.
    auto score = [](char c) {
        char u = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
        return u >= 'A' && u <= 'Z' ? codes[u - 'A'] : '0';
    };
    std::string r;
    if (!text.empty()) {
        r += static_cast<char>(text[0] >= 'a' && text[0] <= 'z' ? text[0] - 32 : text[0]);
        // No code equals 0, so the second character is compared with nothing; the first
        // character's own code is not taken into account.
        char previous = 0;
        for (size_t i = 1; i < text.size() && static_cast<int>(r.size()) < length; ++i) {
            char code = score(text[i]);
            // 'Robert' with length 4 keeps R, then takes 1 for b, 6 for r and 3 for t, giving
            // R163. A code of 'i' leaves previous alone, so equal codes on both sides of it still
            // count once, while '0' replaces previous and lets the same code count again.
            if (code != '0' && code != 'i' && code != previous) r += code;
            if (code != 'i') previous = code;
        }
    }
    // Short results are filled with zeros up to the length, so codes made with the same length can
    // be compared directly. An empty text gives only zeros, '0000' for length 4.
    if (static_cast<int>(r.size()) < length) r.append(static_cast<size_t>(length) - r.size(), '0');
    return r;
}

// The key is repeated along the text and the result is as long as src. Applying the same key twice
// gives the text back, which is what XorDecode relies on to undo XorEncode.
std::string XorText(const std::string& key, const std::string& src) {
    std::string r = src;
    // Besides leaving the text as it is, this return keeps the modulo below from dividing by zero.
    if (key.empty()) return r;
    for (size_t i = 0; i < r.size(); ++i) r[i] = static_cast<char>(r[i] ^ key[i % key.size()]);
    return r;
}

} // namespace

// Each routine reads its arguments from the VM by index from 0 and hands back its value with
// SetResult. A routine that changes an argument does so through WriteBackArg and names that index
// in SetByRefArgs; the two must agree. Optional arguments are tested with Has before they are
// read. Several names share one body, so a change to a shared lambda or helper reaches all of
// them.
void InitStrUtilsLibrary(TatLibrary& lib) {
    Fn(lib, "LeftStr", 2, [](VM& vm) { vm.SetResult(Text(LeftStr(Str(vm, 0), I64(vm, 1)))); });
    Fn(lib, "RightStr", 2, [](VM& vm) { vm.SetResult(Text(RightStr(Str(vm, 0), I64(vm, 1)))); });
    Fn(lib, "MidStr", 3, [](VM& vm) { vm.SetResult(Text(MidStr(Str(vm, 0), I64(vm, 1), I64(vm, 2)))); });
    Fn(lib, "AnsiLeftStr", 2, [](VM& vm) { vm.SetResult(Text(LeftStr(Str(vm, 0), I64(vm, 1)))); });
    Fn(lib, "AnsiRightStr", 2, [](VM& vm) { vm.SetResult(Text(RightStr(Str(vm, 0), I64(vm, 1)))); });
    Fn(lib, "AnsiMidStr", 3, [](VM& vm) { vm.SetResult(Text(MidStr(Str(vm, 0), I64(vm, 1), I64(vm, 2)))); });
    Fn(lib, "LeftBStr", 2, [](VM& vm) { vm.SetResult(Text(LeftStr(Str(vm, 0), I64(vm, 1)))); });
    Fn(lib, "RightBStr", 2, [](VM& vm) { vm.SetResult(Text(RightStr(Str(vm, 0), I64(vm, 1)))); });
    Fn(lib, "MidBStr", 3, [](VM& vm) { vm.SetResult(Text(MidStr(Str(vm, 0), I64(vm, 1), I64(vm, 2)))); });
    Fn(lib, "DupeString", 2, [](VM& vm) {
        // The size is checked before anything is built: up to 2^28 bytes are allowed. 'ab'
        // repeated 2^27 times just fits, one more raises EOutOfMemory.
        if (I64(vm, 1) * static_cast<int64_t>(Str(vm, 0).size()) > (int64_t(1) << 28)) throw EOutOfMemory("Out of memory");
        vm.SetResult(Text(DupeString(Str(vm, 0), I64(vm, 1))));
    });
    auto reverse = [](VM& vm) {
        std::string s = Str(vm, 0), r;
        // Positions are 1-based characters, taken from last to first; each is appended whole, so
        // the bytes inside a multi-byte character keep their order.
        for (int64_t i = script::TextLength(s); i >= 1; --i) r += script::TextCharAt(s, i);
        vm.SetResult(Text(r));
    };
    Fn(lib, "ReverseString", 1, reverse);
    Fn(lib, "AnsiReverseString", 1, reverse);
    Fn(lib, "StartsStr", 2, [](VM& vm) { vm.SetResult(StartsStr(Str(vm, 0), Str(vm, 1))); });
    Fn(lib, "EndsStr", 2, [](VM& vm) { vm.SetResult(EndsStr(Str(vm, 0), Str(vm, 1))); });
    Fn(lib, "StartsText", 2, [](VM& vm) { vm.SetResult(StartsText(Str(vm, 0), Str(vm, 1))); });
    Fn(lib, "EndsText", 2, [](VM& vm) { vm.SetResult(EndsText(Str(vm, 0), Str(vm, 1))); });
    Fn(lib, "AnsiStartsStr", 2, [](VM& vm) { vm.SetResult(StartsStr(Str(vm, 0), Str(vm, 1))); });
    Fn(lib, "AnsiEndsStr", 2, [](VM& vm) { vm.SetResult(EndsStr(Str(vm, 0), Str(vm, 1))); });
    Fn(lib, "AnsiStartsText", 2, [](VM& vm) { vm.SetResult(StartsText(Str(vm, 0), Str(vm, 1))); });
    Fn(lib, "AnsiEndsText", 2, [](VM& vm) { vm.SetResult(EndsText(Str(vm, 0), Str(vm, 1))); });
    Fn(lib, "ContainsStr", 2, [](VM& vm) { vm.SetResult(ContainsStr(Str(vm, 0), Str(vm, 1))); });
    Fn(lib, "ContainsText", 2, [](VM& vm) { vm.SetResult(ContainsText(Str(vm, 0), Str(vm, 1))); });
    Fn(lib, "AnsiContainsStr", 2, [](VM& vm) { vm.SetResult(ContainsStr(Str(vm, 0), Str(vm, 1))); });
    Fn(lib, "AnsiContainsText", 2, [](VM& vm) { vm.SetResult(ContainsText(Str(vm, 0), Str(vm, 1))); });
    Fn(lib, "PosEx", 3, [](VM& vm) {
        // A start below 1 is raised to 1 before the cast, since a negative number would become a
        // huge size_t. Without the third argument the search starts at 1.
        vm.SetResult(static_cast<int64_t>(PosEx(Str(vm, 0), Str(vm, 1), Has(vm, 2) ? static_cast<size_t>(std::max<int64_t>(1, I64(vm, 2))) : 1)));
    }, 2);
    // Without rfReplaceAll, StringReplace would stop after the first match. The Text variants
    // below differ only in ignoring letter case.
    auto replaceAll = [](VM& vm) { vm.SetResult(Text(StringReplace(Str(vm, 0), Str(vm, 1), Str(vm, 2), TReplaceFlags{rfReplaceAll}))); };
    auto replaceText = [](VM& vm) {
        vm.SetResult(Text(StringReplace(Str(vm, 0), Str(vm, 1), Str(vm, 2), TReplaceFlags{rfReplaceAll, rfIgnoreCase})));
    };
    Fn(lib, "AnsiReplaceStr", 3, replaceAll);
    Fn(lib, "ReplaceStr", 3, replaceAll);
    Fn(lib, "AnsiReplaceText", 3, replaceText);
    Fn(lib, "ReplaceText", 3, replaceText);
    Fn(lib, "IfThen", 3, IfThen, 2);
    // The runtime splits at the whole delimiter text, not at each of its characters.
    Fn(lib, "SplitString", 2, [](VM& vm) {
        std::string s = Str(vm, 0), separator = Str(vm, 1);
        std::vector<Variant> parts;
        size_t start = 0;
        // An empty separator must not enter the loop: find would match at start again and again
        // without moving on. It gives the whole text as the only element instead.
        for (size_t p; !separator.empty() && (p = s.find(separator, start)) != std::string::npos; start = p + separator.size())
            parts.emplace_back(s.substr(start, p - start));
        // The rest after the last separator is always added, even when empty, so the array has at
        // least one element. 'a,,b' split at ',' gives 'a', '' and 'b'; an empty text gives one
        // empty element.
        parts.emplace_back(s.substr(start));
        vm.SetResult(VarArrayOf(parts));
    });
    Fn(lib, "IndexStr", 2, [](VM& vm) { vm.SetResult(IndexIn(vm, false)); });
    Fn(lib, "IndexText", 2, [](VM& vm) { vm.SetResult(IndexIn(vm, true)); });
    Fn(lib, "AnsiIndexStr", 2, [](VM& vm) { vm.SetResult(IndexIn(vm, false)); });
    Fn(lib, "AnsiIndexText", 2, [](VM& vm) { vm.SetResult(IndexIn(vm, true)); });
    // A match on the first element has index 0, hence the test for zero or more.
    Fn(lib, "MatchStr", 2, [](VM& vm) { vm.SetResult(IndexIn(vm, false) >= 0); });
    Fn(lib, "MatchText", 2, [](VM& vm) { vm.SetResult(IndexIn(vm, true) >= 0); });
    Fn(lib, "AnsiMatchStr", 2, [](VM& vm) { vm.SetResult(IndexIn(vm, false) >= 0); });
    Fn(lib, "AnsiMatchText", 2, [](VM& vm) { vm.SetResult(IndexIn(vm, true) >= 0); });
    // The second argument is the wanted total width in bytes. A text that is already that long
    // comes back whole; it is never cut.
    Fn(lib, "PadLeft", 2, [](VM& vm) { std::string s = Str(vm, 0); vm.SetResult(Text(StringOf(' ', I64(vm, 1) - static_cast<int64_t>(s.size())) + s)); });
    Fn(lib, "PadRight", 2, [](VM& vm) { std::string s = Str(vm, 0); vm.SetResult(Text(s + StringOf(' ', I64(vm, 1) - static_cast<int64_t>(s.size())))); });
    Fn(lib, "PadCenter", 2, [](VM& vm) {
        std::string s = Str(vm, 0);
        int64_t len = I64(vm, 1), n = static_cast<int64_t>(s.size());
        if (n < len) {
            // The left side gets len / 2 - n / 2 blanks, both halves rounded down, and the right
            // side whatever is then missing. 'abc' in 6 gets 2 on the left and 1 on the right;
            // 'ab' in 5 gets 1 and 2. The size read on the next line already includes the left
            // blanks.
            s = StringOf(' ', len / 2 - n / 2) + s;
            s += StringOf(' ', len - static_cast<int64_t>(s.size()));
        }
        vm.SetResult(Text(s));
    });
    // Only the first byte of the first argument is used for filling, and an empty one means a
    // blank. AddChar fills on the left, AddCharR on the right, up to the total width in the third
    // argument.
    Fn(lib, "AddChar", 3, [](VM& vm) { std::string c = Str(vm, 0), s = Str(vm, 1); vm.SetResult(Text(StringOf(c.empty() ? ' ' : c[0], I64(vm, 2) - static_cast<int64_t>(s.size())) + s)); });
    Fn(lib, "AddCharR", 3, [](VM& vm) { std::string c = Str(vm, 0), s = Str(vm, 1); vm.SetResult(Text(s + StringOf(c.empty() ? ' ' : c[0], I64(vm, 2) - static_cast<int64_t>(s.size())))); });
    Fn(lib, "StuffString", 4, [](VM& vm) {
        std::string text = Str(vm, 0), sub = Str(vm, 3);
        // The casts turn a negative start or length into a very large number, which the limits
        // below then bring back: such a start lands just after the text, such a length covers all
        // that remains.
        uint64_t n = text.size(), start = static_cast<uint32_t>(I64(vm, 1)), length = static_cast<uint32_t>(I64(vm, 2));
        if (start > n) start = n + 1;
        if (start == 0) start = 1;
        // Start now lies in 1 to n + 1, so this cannot go below zero and both substr calls stay in
        // range. 'abcdef' with start 2, length 3 and 'X' gives 'aXef'; a start past the end
        // appends.
        length = std::min<uint64_t>(length, n + 1 - start);
        vm.SetResult(Text(text.substr(0, start - 1) + sub + text.substr(start - 1 + length)));
    });
    Fn(lib, "DelSpace", 1, [](VM& vm) { std::string s = Str(vm, 0); std::erase(s, ' '); vm.SetResult(Text(s)); });
    // Only the first byte of the second argument is removed, wherever it occurs; an empty second
    // argument removes nothing.
    Fn(lib, "DelChars", 2, [](VM& vm) { std::string s = Str(vm, 0), c = Str(vm, 1); if (!c.empty()) std::erase(s, c[0]); vm.SetResult(Text(s)); });
    Fn(lib, "DelSpace1", 1, [](VM& vm) {
        std::string s = Str(vm, 0), r;
        // A blank is dropped when the byte before it in the source is a blank too, so each run
        // shrinks to one. Leading and trailing runs also keep one blank.
        for (size_t i = 0; i < s.size(); ++i)
            if (!(s[i] == ' ' && i > 0 && s[i - 1] == ' ')) r += s[i];
        vm.SetResult(Text(r));
    });
    Fn(lib, "Tab2Space", 2, [](VM& vm) {
        std::string s = Str(vm, 0), r;
        // The width is taken as a byte, so 256 becomes 0, and anything below 1 is then raised to
        // 1. Every tab becomes that same number of blanks, whatever column it stands in.
        int64_t n = I64(vm, 1) & 0xff;
        for (char c : s) r += c == '\t' ? StringOf(' ', std::max<int64_t>(n, 1)) : std::string(1, c);
        vm.SetResult(Text(r));
    });
    // When there is no blank, find gives npos and substr returns the whole text; Copy2Symb relies
    // on the same.
    Fn(lib, "Copy2Space", 1, [](VM& vm) { std::string s = Str(vm, 0); vm.SetResult(Text(s.substr(0, s.find(' ')))); });
    Fn(lib, "Copy2Symb", 2, [](VM& vm) {
        std::string s = Str(vm, 0), c = Str(vm, 1);
        vm.SetResult(Text(s.substr(0, c.empty() ? s.size() : s.find(c[0]))));
    });
    // Cuts at the first occurrence: the part before it is the result, the part after it goes back
    // into argument 0, and the symbol itself disappears. 'a b c' cut at a blank returns 'a' and
    // leaves 'b c'. Without the symbol the whole text is returned and the argument emptied, so a
    // script can loop until nothing is left.
    auto copyDel = [](VM& vm, char symb) {
        std::string s = Str(vm, 0);
        size_t p = s.find(symb);
        if (p == std::string::npos) {
            vm.WriteBackArg(0, Text(std::string()));
            vm.SetResult(Text(s));
        } else {
            vm.WriteBackArg(0, Text(s.substr(p + 1)));
            vm.SetResult(Text(s.substr(0, p)));
        }
    };
    // With an empty second argument the search is for a zero byte.
    Fn(lib, "Copy2SymbDel", 2, [copyDel](VM& vm) { std::string c = Str(vm, 1); copyDel(vm, c.empty() ? '\0' : c[0]); }).SetByRefArgs({0});
    Fn(lib, "Copy2SpaceDel", 1, [copyDel](VM& vm) { copyDel(vm, ' '); }).SetByRefArgs({0});
    Fn(lib, "WordCount", 2, [](VM& vm) {
        std::string s = Str(vm, 0);
        TCharSet d = CharSet(vm, 1);
        int64_t n = 0;
        size_t p = 0;
        // Neighbouring delimiters separate words only once, and those at either end add none:
        // ',a,,b,' has 2 words. With an empty set any text that is not empty is one word. This is
        // the same notion of a word as in WordPosition.
        while (p < s.size()) {
            while (p < s.size() && In(d, s[p])) ++p;
            if (p < s.size()) ++n;
            while (p < s.size() && !In(d, s[p])) ++p;
        }
        vm.SetResult(n);
    });
    Fn(lib, "WordPosition", 3, [](VM& vm) { vm.SetResult(WordPosition(I64(vm, 0), Str(vm, 1), CharSet(vm, 2))); });
    Fn(lib, "ExtractWord", 3, [](VM& vm) {
        std::string s = Str(vm, 1);
        TCharSet d = CharSet(vm, 2);
        vm.SetResult(Text(ExtractWordAt(WordPosition(I64(vm, 0), s, d), s, d)));
    });
    Fn(lib, "ExtractWordPos", 4, [](VM& vm) {
        std::string s = Str(vm, 1);
        TCharSet d = CharSet(vm, 2);
        int64_t pos = WordPosition(I64(vm, 0), s, d);
        // The position is written back even when there is no such word; it is then 0 and the
        // result is empty.
        vm.WriteBackArg(3, Variant(pos));
        vm.SetResult(Text(ExtractWordAt(pos, s, d)));
    }).SetByRefArgs({3});
    Fn(lib, "ExtractDelimited", 3, [](VM& vm) {
        int64_t n = I64(vm, 0);
        std::string s = Str(vm, 1), r;
        TCharSet d = CharSet(vm, 2);
        // Counts fields, not words: every delimiter starts a new field, so neighbouring ones
        // enclose an empty field. For 'a,,b' field 2 is empty and field 3 is 'b', whereas
        // ExtractWord finds 'b' as word 2.
        int64_t w = 1;
        for (char c : s) {
            if (In(d, c)) ++w;
            else if (w == n) r += c;
        }
        vm.SetResult(Text(r));
    });
    Fn(lib, "IsWordPresent", 3, [](VM& vm) {
        std::string w = Str(vm, 0), s = Str(vm, 1);
        TCharSet d = CharSet(vm, 2);
        bool found = false;
        // Every turn searches again from the start of the text, so the cost grows with the number
        // of words times the length. WordPosition's 0 ends the loop. The comparison respects
        // letter case, and an empty w is never found because a word has at least one byte.
        for (int64_t i = 1;; ++i) {
            int64_t p = WordPosition(i, s, d);
            if (p == 0) break;
            if (ExtractWordAt(p, s, d) == w) { found = true; break; }
        }
        vm.SetResult(found);
    });
    Fn(lib, "IsEmptyStr", 2, [](VM& vm) {
        std::string s = Str(vm, 0);
        TCharSet d = CharSet(vm, 1);
        // An empty text counts as empty whatever the set holds, since all_of is true for no
        // elements.
        vm.SetResult(std::all_of(s.begin(), s.end(), [&](char c) { return In(d, c); }));
    });
    auto trimSet = [](VM& vm, bool left, bool right) {
        std::string s = Str(vm, 0);
        TCharSet d = CharSet(vm, 1);
        size_t b = 0, e = s.size();
        // The left side goes first and both loops stop where b meets e, so a text made up only of
        // characters from the set ends as the empty text.
        if (left) while (b < e && In(d, s[b])) ++b;
        if (right) while (e > b && In(d, s[e - 1])) --e;
        return s.substr(b, e - b);
    };
    Fn(lib, "TrimSet", 2, [trimSet](VM& vm) { vm.SetResult(Text(trimSet(vm, true, true))); });
    Fn(lib, "TrimLeftSet", 2, [trimSet](VM& vm) { vm.SetResult(Text(trimSet(vm, true, false))); });
    Fn(lib, "TrimRightSet", 2, [trimSet](VM& vm) { vm.SetResult(Text(trimSet(vm, false, true))); });
    // The Remove procedures trim in the same way as the functions above, but write the text back
    // into their first argument instead of returning it.
    Proc(lib, "RemovePadChars", 2, [trimSet](VM& vm) { vm.WriteBackArg(0, Text(trimSet(vm, true, true))); }).SetByRefArgs({0});
    Proc(lib, "RemoveLeadingChars", 2, [trimSet](VM& vm) { vm.WriteBackArg(0, Text(trimSet(vm, true, false))); }).SetByRefArgs({0});
    Proc(lib, "RemoveTrailingChars", 2, [trimSet](VM& vm) { vm.WriteBackArg(0, Text(trimSet(vm, false, true))); }).SetByRefArgs({0});
    Fn(lib, "NPos", 3, [](VM& vm) {
        std::string c = Str(vm, 0), s = Str(vm, 1);
        int64_t n = I64(vm, 2), found = 0;
        size_t from = 0;
        for (int64_t i = 0; i < n && !c.empty(); ++i) {
            size_t p = s.find(c, from);
            if (p == std::string::npos) { found = 0; break; }
            found = static_cast<int64_t>(p) + 1;
            // The search moves on by one byte, not by the length of c, so overlapping matches
            // count: the third 'aa' in 'aaaa' is at 3. If there are fewer than n matches, found
            // has been reset to 0.
            from = p + 1;
        }
        vm.SetResult(n < 1 || c.empty() ? int64_t(0) : found);
    });
    Fn(lib, "RPos", 2, [](VM& vm) {
        std::string sub = Str(vm, 0), s = Str(vm, 1);
        // An empty text is ruled out here because rfind would report it at the end of s.
        size_t p = sub.empty() ? std::string::npos : s.rfind(sub);
        vm.SetResult(static_cast<int64_t>(p == std::string::npos ? 0 : p + 1));
    });
    Fn(lib, "RPosEx", 3, [](VM& vm) {
        std::string sub = Str(vm, 0), s = Str(vm, 1);
        int64_t offs = I64(vm, 2);
        // Cutting the text to offs bytes means that a match must end at or before offs, not merely
        // start there. For 'an' in 'banana' with 4, 'bana' is searched and the result is 2. An
        // offset below 1 leaves nothing to search.
        if (offs < static_cast<int64_t>(s.size())) s.resize(static_cast<size_t>(std::max<int64_t>(offs, 0)));
        size_t p = sub.empty() ? std::string::npos : s.rfind(sub);
        vm.SetResult(static_cast<int64_t>(p == std::string::npos ? 0 : p + 1));
    });
    // PosSet and PosSetEx take the characters as a set or as a text.
    auto posSet = [](VM& vm, int64_t from) {
        std::string s = Str(vm, 1);
        TCharSet d;
        if (VarIsArray(vm.ArgValue(0))) d = CharSet(vm, 0);
        else for (char c : Str(vm, 0)) d.set(static_cast<unsigned char>(c));
        if (s.empty() || from > static_cast<int64_t>(s.size())) return int64_t(0);
        // A start below 1 counts as 1. The result is a position in the whole text, not one
        // relative to the start, and 0 when no character fits.
        size_t i = static_cast<size_t>(std::max<int64_t>(from, 1) - 1);
        while (i < s.size() && !In(d, s[i])) ++i;
        return static_cast<int64_t>(i < s.size() ? i + 1 : 0);
    };
    Fn(lib, "PosSet", 2, [posSet](VM& vm) { vm.SetResult(posSet(vm, 1)); });
    Fn(lib, "PosSetEx", 3, [posSet](VM& vm) { vm.SetResult(posSet(vm, I64(vm, 2))); });
    Fn(lib, "Numb2USA", 1, [](VM& vm) {
        std::string s = Str(vm, 0), r = s;
        int64_t inserted = 0;
        for (int64_t i = static_cast<int64_t>(s.size()); i > 0; --i) {
            // The sum is the place of byte i counted from the right in the source; subtracting
            // inserted cancels the growth of r. '1234567' gets a comma at i = 5 and at i = 2,
            // giving '1,234,567'. Leaving out i = 1 keeps '123' from starting with a comma. Commas
            // go in only to the right of the bytes still to come, so i stays valid for r.
            if ((static_cast<int64_t>(r.size()) - i + 1 - inserted) % 3 == 0 && i != 1) {
                r.insert(static_cast<size_t>(i - 1), 1, ',');
                ++inserted;
            }
        }
        vm.SetResult(Text(r));
    });
    Fn(lib, "AnsiProperCase", 2, [](VM& vm) {
        std::string s = AnsiLowerCase(Str(vm, 0));
        TCharSet d = CharSet(vm, 1);
        size_t p = 0;
        while (p < s.size()) {
            while (p < s.size() && In(d, s[p])) ++p;
            // Only the first byte after the delimiters is raised, and only when it is an ASCII
            // letter; everything else keeps the lower case given above. 'hELLO wORLD' with a blank
            // as delimiter becomes 'Hello World'.
            if (p < s.size() && s[p] >= 'a' && s[p] <= 'z') s[p] = static_cast<char>(s[p] - 32);
            while (p < s.size() && !In(d, s[p])) ++p;
        }
        vm.SetResult(Text(s));
    });
    // StrToInt reads a text as hexadecimal when it starts with '$', so the sign is put in front
    // when the text has none: 'FF' is read as '$FF' and gives 255.
    Fn(lib, "Hex2Dec", 1, [](VM& vm) { std::string s = Str(vm, 0); vm.SetResult(StrToInt(s.find('$') == std::string::npos ? "$" + s : s)); });
    Fn(lib, "Hex2Dec64", 1, [](VM& vm) { std::string s = Str(vm, 0); vm.SetResult(StrToInt64(s.find('$') == std::string::npos ? "$" + s : s)); });
    Fn(lib, "Dec2Numb", 3, [](VM& vm) {
        // The value is cut to 32 bits, and the width and base to a byte each.
        int64_t n = static_cast<int32_t>(I64(vm, 0)), len = I64(vm, 1) & 0xff, base = I64(vm, 2) & 0xff;
        std::string r;
        if (n == 0) r = "0";
        while (n > 0 && base > 1) {
            int64_t c = n % base;
            // Digits come out lowest first and are therefore inserted at the front. 10 + 55 is the
            // code of 'A', 0 + 48 that of '0'; 255 in base 16 gives 'FF', and with width 4 '00FF'.
            r.insert(r.begin(), static_cast<char>(c > 9 ? c + 55 : c + 48));
            n /= base;
        }
        // A negative value or a base below 2 leaves r empty, and an empty result is not padded.
        if (!r.empty() && static_cast<int64_t>(r.size()) < len) r = StringOf('0', len - static_cast<int64_t>(r.size())) + r;
        vm.SetResult(Text(r));
    });
    Fn(lib, "Numb2Dec", 2, [](VM& vm) {
        std::string s = UpperCase(Str(vm, 0));
        int64_t base = I64(vm, 1) & 0xff;
        int32_t r = 0, p = 1;
        for (size_t i = s.size(); i-- > 0;) {
            // The inverse of the mapping in Dec2Numb, read from the last digit with p as its place
            // value: '1F' in base 16 gives 15 * 1 + 1 * 16 = 31. Upper-casing beforehand makes 'f'
            // and 'F' equal.
            int32_t digit = s[i] > '@' ? s[i] - 55 : s[i] - 48;
            // The sums are done unsigned so that a number too large for 32 bits wraps around
            // instead of being a signed overflow.
            r = static_cast<int32_t>(static_cast<uint32_t>(r) + static_cast<uint32_t>(digit) * static_cast<uint32_t>(p));
            p = static_cast<int32_t>(static_cast<uint32_t>(p) * static_cast<uint32_t>(base));
        }
        vm.SetResult(r);
    });
    Fn(lib, "IntToBin", 3, [](VM& vm) {
        uint64_t v = static_cast<uint64_t>(I64(vm, 0));
        int64_t digits = I64(vm, 1);
        int64_t spaces = Has(vm, 2) ? I64(vm, 2) : 0;
        // Only an Int64 value without the third argument keeps 64 bits. For others the high half
        // is cleared, as a negative Integer would otherwise show ones in more than 32 places.
        if (Has(vm, 2) || vm.ArgValue(0).VType() != varInt64) v &= 0xffffffffu;
        std::string r;
        if (spaces == 0) {
            if (digits <= 0) { vm.SetResult(Text(r)); return; }
            r.assign(static_cast<size_t>(digits), '0');
            // Fills from the right into a text of zeros, so the width is exact: 5 in 8 digits is
            // '00000101', while in 2 digits the higher bits are lost and '01' remains.
            for (int64_t i = digits - 1; i >= 0 && v > 0; --i, v >>= 1) r[static_cast<size_t>(i)] = static_cast<char>('0' + (v & 1));
        } else {
            digits = std::min<int64_t>(digits, 32);
            int64_t k = spaces;
            for (int64_t i = 0; i < digits; ++i) {
                // The blank is inserted only when another digit follows, so the result never
                // starts with one. 5 with 8 digits in groups of 4 gives '0000 0101'; the blanks do
                // not count as digits.
                if (k == 0) { r.insert(r.begin(), ' '); k = spaces; }
                r.insert(r.begin(), static_cast<char>('0' + (v & 1)));
                v >>= 1;
                --k;
            }
        }
        vm.SetResult(Text(r));
    }, 2);
    Fn(lib, "IntToRoman", 1, [](VM& vm) {
        // The two tables run in parallel and must stay in descending order, with the subtractive
        // pairs in their places, because the loop always takes the largest value that fits. 1994
        // becomes M, CM, XC, IV. Zero and negative values give an empty text, and 4000 gives
        // 'MMMM'.
        static const int arabics[] = {1000, 900, 500, 400, 100, 90, 50, 40, 10, 9, 5, 4, 1};
        static const char* const romans[] = {"M", "CM", "D", "CD", "C", "XC", "L", "XL", "X", "IX", "V", "IV", "I"};
        int64_t v = static_cast<int32_t>(I64(vm, 0));
        std::string r;
        for (int i = 0; i < 13; ++i)
            while (v >= arabics[i]) { v -= arabics[i]; r += romans[i]; }
        vm.SetResult(Text(r));
    });
    Fn(lib, "TryRomanToInt", 3, [](VM& vm) {
        int32_t n = 0;
        bool ok = TryRomanToInt(Str(vm, 0), n);
        TryResult(vm, ok, 1, Variant(n));
    }, 2).SetByRefArgs({1});
    Fn(lib, "RomanToInt", 2, [](VM& vm) {
        int32_t n = 0;
        std::string s = Str(vm, 0);
        // The message shows the text as the script gave it; trimming and upper-casing happen on
        // the parser's own copy.
        if (!TryRomanToInt(s, n)) throw EConvertError(s + " is not a valid Roman numeral");
        vm.SetResult(n);
    }, 1);
    Fn(lib, "RomanToIntDef", 3, [](VM& vm) {
        int32_t n = 0;
        vm.SetResult(TryRomanToInt(Str(vm, 0), n) ? n : static_cast<int32_t>(I64(vm, 1)));
    }, 2);
    Fn(lib, "Soundex", 2, [](VM& vm) { vm.SetResult(Text(Soundex(Str(vm, 0), Has(vm, 1) ? static_cast<int>(I64(vm, 1)) : 4))); }, 1);
    Fn(lib, "SoundexSimilar", 3, [](VM& vm) {
        int n = Has(vm, 2) ? static_cast<int>(I64(vm, 2)) : 4;
        // Both codes must be made with the same length, or their zero padding would make equal
        // sounds differ.
        vm.SetResult(Soundex(Str(vm, 0), n) == Soundex(Str(vm, 1), n));
    }, 2);
    Fn(lib, "SoundexCompare", 3, [](VM& vm) {
        int n = Has(vm, 2) ? static_cast<int>(I64(vm, 2)) : 4;
        vm.SetResult(static_cast<int32_t>(AnsiCompareStr(Soundex(Str(vm, 0), n), Soundex(Str(vm, 1), n))));
    }, 2);
    auto resembles = [](VM& vm) { vm.SetResult(Soundex(Str(vm, 0), 4) == Soundex(Str(vm, 1), 4)); };
    Fn(lib, "SoundexProc", 2, resembles);
    Fn(lib, "ResemblesText", 2, resembles);
    Fn(lib, "AnsiResemblesText", 2, resembles);
    Fn(lib, "XorString", 2, [](VM& vm) { vm.SetResult(Text(XorText(Str(vm, 0), Str(vm, 1)))); });
    Fn(lib, "XorEncode", 2, [](VM& vm) {
        std::string x = XorText(Str(vm, 0), Str(vm, 1)), r;
        // The cast to unsigned char keeps bytes from 128 up from becoming negative, so each byte
        // gives two digits, as XorDecode expects. 'A' with a blank as key is $41 xor $20, written
        // '61'.
        for (char c : x) r += LowerCase(IntToHex(static_cast<unsigned char>(c), 2));
        vm.SetResult(Text(r));
    });
    Fn(lib, "XorDecode", 2, [](VM& vm) {
        std::string s = Str(vm, 1), bytes;
        // Reads two digits per byte and ignores a single one left at the end. A pair that is not
        // hexadecimal counts as a zero byte, so decoding does not raise for it.
        for (size_t i = 0; i + 1 < s.size(); i += 2) bytes += static_cast<char>(StrToIntDef(std::string{'$', s[i], s[i + 1]}, 0));
        vm.SetResult(Text(XorText(Str(vm, 0), bytes)));
    });
}

} // namespace zf
