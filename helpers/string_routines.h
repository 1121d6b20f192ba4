#pragma once
// Text routines of the helper library: replace, split, pad, pick, capitalise, look up and quote texts.
// Searches, splits and replacements ignore letter case (TextFind) unless a routine says otherwise.
// Lengths and positions count code points. The list routines only add to the lists they are given.

#include <string>
#include <string_view>

namespace zf {

class TStrings;

// text with every occurrence of find replaced (case-insensitive, left to right, replacements never searched
// again); an empty find gives text unchanged.
std::string WideReplaceAll(std::string_view text, std::string_view find, std::string_view replacement);

// Splits text at every (case-insensitive) occurrence of separator and adds the items to list; line breaks
// (LF CR, CR LF, LF, CR) always separate items as well. Consecutive separators give empty items, a leading
// one an empty first item and a trailing one (matched exactly) an empty last item.
// Returns the number of items added; an empty text adds nothing.
int Tokenize(std::string_view text, std::string_view separator, TStrings* list);
// Tokenize for byte texts; with UTF-8 held in std::string both are one routine.
int SplitToStrings(std::string_view text, std::string_view separator, TStrings* list);

// text repeated count times; empty for count < 1.
std::string StringRepeat(std::string_view text, int count);
std::string AnsiStringRepeat(std::string_view text, int count);

// text padded to `length` characters with the first character of padChar (a space when empty), before it or,
// with atEnd, after it. Never cuts.
std::string AddLeadingChars(std::string_view text, std::string_view padChar, int length, bool atEnd);
// text without its leading run of the first character of ch (a space when empty); compared exactly.
std::string RemoveLeadingChars(std::string_view text, std::string_view ch);

// The n-th item of text split at separator (Tokenize, after CR LF and LF CR pairs became spaces): 1 is the
// first, -1 the last; empty for n = 0 or when there are fewer than |n| items.
std::string ExtractWord(std::string_view text, int n, std::string_view separator);

// The text lower-cased with every word start upper-cased; words are separated by any of " -_.:/\".
// A separator right after another separator counts as a word start itself.
std::string InitCaps(std::string_view text);

// The index of the first item of list equal to text (with partial: starting with it); -1 when none or when
// list is nullptr. Without caseSensitive only ASCII letters are compared without regard to case.
int IndexInStrings(std::string_view text, const TStrings* list, bool partial, bool caseSensitive);

// text with every name of `names` that occurs in the original text replaced (case-insensitive) by the value
// of the same index (empty when `values` has no such item). nullptr lists give text unchanged.
std::string ParseVars(std::string_view text, const TStrings* names, const TStrings* values);

// A delimited line made into fully quoted fields: value is read as one delimited text enclosed in quoteChar;
// each item gets its quoteChar doubled, each delimiter inside it turned into quoteChar delimiter quoteChar,
// and is enclosed in quoteChar; the items are joined with delimiter. FormatToProperCSV("a,b,c", ',', '"')
// gives "a","b","c".
std::string FormatToProperCSV(std::string_view value, char delimiter, char quoteChar);

} // namespace zf
