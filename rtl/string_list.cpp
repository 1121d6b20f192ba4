/*
 * Keeps ordered lists of texts with attached objects, and converts them to and from name=value
 * items, delimited text, lines of text and files. The abstract class works through virtual calls
 * such as Count, Strings, Insert and Delete; the stored class implements these over block storage
 * and adds sorting, duplicate rules and object ownership. Loading runs from raw bytes through
 * decoding and line splitting to Add, which on a sorted list finds the place by binary search.
 * That search relies on the items standing in the order CompareStrings gives. Bulk changes run
 * inside an update scope, which folds their notifications into one pair.
 */
#include "rtl/string_list.h"

#include <algorithm>
#include <numeric>

#include "rtl/file_stream.h"
#include "rtl/string_utils.h"
#include "rtl/utf8.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TStrings)
ZF_IMPLEMENT_CLASS(TStringList)

namespace {

// Holds notifications back for the life of the scope, however it ends.
class TUpdateScope {
public:
    explicit TUpdateScope(TStrings* strings) : FStrings(strings) { FStrings->BeginUpdate(); }
    ~TUpdateScope() { FStrings->EndUpdate(); }
    // A copy would call EndUpdate a second time for a single BeginUpdate and upset the nesting
    // count.
    TUpdateScope(const TUpdateScope&) = delete;
    TUpdateScope& operator=(const TUpdateScope&) = delete;

private:
    TStrings* FStrings;
};

bool IsBlankOrControl(char c) {
    // The cast matters where char is signed: bytes of 0x80 and up, as in UTF-8 letters, would be
    // negative there and pass for control characters.
    return static_cast<unsigned char>(c) <= ' ';
}

std::string Quoted(const std::string& s, char quote) {
    std::string r(1, quote);
    for (char c : s) {
        r += c;
        // Doubling the quote lets the reader tell it from the closing one: a"b becomes "a""b".
        if (c == quote) r += c;
    }
    r += quote;
    return r;
}

std::string UnDoubled(const std::string& s, char quote) {
    std::string r;
    r.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        r += s[i];
        // Skips the second quote of a pair, so a""b gives a"b; a quote standing alone is kept.
        if (s[i] == quote && i + 1 < s.size() && s[i + 1] == quote) ++i;
    }
    return r;
}

std::string Utf16BytesToUtf8(const std::string& bytes, size_t start, bool bigEndian) {
    std::u16string units;
    // start must not exceed the size, or the unsigned subtraction wraps round. DecodeText passes 2
    // only after matching a two-byte mark.
    units.reserve((bytes.size() - start) / 2);
    for (size_t i = start; i + 1 < bytes.size(); i += 2) {
        auto b0 = static_cast<unsigned char>(bytes[i]), b1 = static_cast<unsigned char>(bytes[i + 1]);
        // The bytes 41 00 make 0x0041 in little-endian order, and 00 41 make the same unit in
        // big-endian order.
        units += static_cast<char16_t>(bigEndian ? (b0 << 8 | b1) : (b1 << 8 | b0));
    }
    return Utf16ToUtf8(units);
}

// The text of a file's bytes: a UTF-8 or UTF-16 byte order mark decides the encoding, else it is UTF-8.
// An odd last byte of UTF-16 text is dropped.
std::string DecodeText(const std::string& bytes) {
    // The mark is cut off here, as it would otherwise become part of the first item's text.
    if (bytes.starts_with("\xEF\xBB\xBF")) return bytes.substr(3);
    if (bytes.starts_with("\xFF\xFE")) return Utf16BytesToUtf8(bytes, 2, false);
    if (bytes.starts_with("\xFE\xFF")) return Utf16BytesToUtf8(bytes, 2, true);
    return bytes;
}

} // namespace

// --- TStrings: the list ---------------------------------------------------------------------------

TStrings::TStrings() : FLineBreak(LineEnding) {}

void TStrings::SetStrings(int index, const std::string& s) {
    // Fetched before the Delete, after which this index belongs to the next item or to none.
    TObject* obj = Objects(index);
    Delete(index);
    InsertObject(index, s, obj);
}

TObject* TStrings::Objects(int) const {
    return nullptr;
}

void TStrings::SetObjects(int, TObject*) {}

int TStrings::Add(const std::string& s) {
    int index = Count();
    Insert(index, s);
    return index;
}

int TStrings::AddObject(const std::string& s, TObject* obj) {
    int index = Add(s);
    // Add may put the text somewhere other than the end in a descendant, so the object goes to the
    // index it returned.
    SetObjects(index, obj);
    return index;
}

TStrings* TStrings::AddPair(const std::string& name, const std::string& value, TObject* obj) {
    AddObject(name + FNameValueSeparator + value, obj);
    return this;
}

void TStrings::InsertObject(int index, const std::string& s, TObject* obj) {
    Insert(index, s);
    SetObjects(index, obj);
}

void TStrings::Exchange(int index1, int index2) {
    TUpdateScope update(this);
    // The first item's object and text are saved because the next two calls overwrite them with
    // those of the second.
    TObject* obj = Objects(index1);
    std::string s = Strings(index1);
    SetObjects(index1, Objects(index2));
    SetStrings(index1, Strings(index2));
    SetObjects(index2, obj);
    SetStrings(index2, s);
}

void TStrings::Move(int curIndex, int newIndex) {
    TUpdateScope update(this);
    TObject* obj = Objects(curIndex);
    std::string s = Strings(curIndex);
    SetObjects(curIndex, nullptr); // an owning list must not free it on Delete
    Delete(curIndex);
    // newIndex counts in the list without the item: moving 0 to 2 in a, b, c leaves b, c, and
    // inserting at 2 gives b, c, a.
    InsertObject(newIndex, s, obj);
}

void TStrings::AddStrings(const TStrings* strings, bool clearFirst) {
    TUpdateScope update(this);
    if (clearFirst) Clear();
    int n = strings->Count(); // taken first: adding a list to itself doubles it
    // Raises the capacity once for the whole batch instead of growing in steps while adding. A
    // class that keeps the base Capacity and SetCapacity is unaffected, as the latter does
    // nothing.
    if (Count() + n > Capacity()) SetCapacity(Count() + n);
    for (int i = 0; i < n; ++i)
        AddObject(strings->Strings(i), strings->Objects(i));
}

void TStrings::AddStrings(const std::vector<std::string>& strings, bool clearFirst) {
    TUpdateScope update(this);
    if (clearFirst) Clear();
    int n = static_cast<int>(strings.size());
    if (Count() + n > Capacity()) SetCapacity(Count() + n);
    for (const std::string& s : strings)
        Add(s);
}

void TStrings::Assign(TPersistent* source) {
    auto* strings = dynamic_cast<TStrings*>(source);
    // Also taken for a null source, since the cast then yields null as well.
    if (!strings) {
        TPersistent::Assign(source);
        return;
    }
    // Without this the Clear below would empty the source before it is copied.
    if (strings == this) return;
    TUpdateScope update(this);
    Clear();
    // The settings go first because FUseLocale affects comparison: a sorted list already needs the
    // new rule when AddStrings places the items.
    FNameValueSeparator = strings->FNameValueSeparator;
    FDelimiter = strings->FDelimiter;
    FQuoteChar = strings->FQuoteChar;
    FStrictDelimiter = strings->FStrictDelimiter;
    FTrailingLineBreak = strings->FTrailingLineBreak;
    FWriteBOM = strings->FWriteBOM;
    FUseLocale = strings->FUseLocale;
    FLineBreak = strings->FLineBreak;
    AddStrings(strings);
}

bool TStrings::Equals(const TStrings* strings) const {
    int n = Count();
    if (n != strings->Count()) return false;
    for (int i = 0; i < n; ++i)
        if (Strings(i) != strings->Strings(i)) return false;
    return true;
}

std::vector<std::string> TStrings::ToStringArray() const {
    std::vector<std::string> r;
    r.reserve(static_cast<size_t>(Count()));
    for (int i = 0; i < Count(); ++i)
        r.push_back(Strings(i));
    return r;
}

// --- TStrings: searching --------------------------------------------------------------------------

int TStrings::CompareStrings(const std::string& s1, const std::string& s2) const {
    return FUseLocale ? AnsiCompareText(s1, s2) : CompareText(s1, s2);
}

int TStrings::IndexOf(const std::string& s) const {
    for (int i = 0; i < Count(); ++i)
        if (CompareStrings(Strings(i), s) == 0) return i;
    return -1;
}

int TStrings::IndexOfName(const std::string& name) const {
    for (int i = 0; i < Count(); ++i) {
        std::string s = Strings(i);
        size_t sep = s.find(FNameValueSeparator);
        // The npos test keeps an item without separator from matching: substr(0, npos) would
        // compare its whole text as if it were a name. The comparison is virtual, so a
        // case-sensitive TStringList matches names by case too.
        if (sep != std::string::npos && CompareStrings(name, s.substr(0, sep)) == 0) return i;
    }
    return -1;
}

int TStrings::IndexOfObject(const TObject* obj) const {
    for (int i = 0; i < Count(); ++i)
        if (Objects(i) == obj) return i;
    return -1;
}

// --- TStrings: name=value items ------------------------------------------------------------------

void TStrings::GetNameValue(int index, std::string& name, std::string& value) const {
    // Starts from the whole text, which stays the value when there is no separator. Only the first
    // separator splits, so a=b=c gives the name a and the value b=c.
    value = Strings(index);
    size_t sep = value.find(FNameValueSeparator);
    if (sep == std::string::npos) {
        name.clear();
        return;
    }
    name = value.substr(0, sep);
    value.erase(0, sep + 1);
}

std::string TStrings::ExtractName(const std::string& s) const {
    size_t sep = s.find(FNameValueSeparator);
    return sep == std::string::npos ? std::string() : s.substr(0, sep);
}

std::string TStrings::Names(int index) const {
    std::string name, value;
    GetNameValue(index, name, value);
    return name;
}

std::string TStrings::ValueFromIndex(int index) const {
    std::string name, value;
    GetNameValue(index, name, value);
    return value;
}

std::string TStrings::Values(const std::string& name) const {
    int index = IndexOfName(name);
    return index < 0 ? std::string() : ValueFromIndex(index);
}

void TStrings::SetValues(const std::string& name, const std::string& value) {
    int index = IndexOfName(name);
    // An empty value for a name that is not in the list changes nothing; no item "name=" is added.
    if (value.empty()) {
        if (index >= 0) Delete(index);
    } else if (index < 0) {
        Add(name + FNameValueSeparator + value);
    } else {
        SetStrings(index, name + FNameValueSeparator + value);
    }
}

void TStrings::SetValueFromIndex(int index, const std::string& value) {
    if (value.empty()) {
        Delete(index);
        return;
    }
    // The placeholder has no name, so Names gives "" for it and the value x ends up as the item
    // "=x".
    if (index < 0) index = Add("");
    SetStrings(index, Names(index) + FNameValueSeparator + value);
}

// --- TStrings: delimited text --------------------------------------------------------------------

std::string TStrings::DoGetDelimitedText(char quote, char delimiter, bool strict) const {
    auto breaks = [&](char c) {
        return c == '\0' || c == quote || c == delimiter || (!strict && IsBlankOrControl(c));
    };
    std::string r;
    int n = Count();
    for (int i = 0; i < n; ++i) {
        std::string s = Strings(i);
        // With ',' and '"', the items a b and c give "a b",c when not strict, since a reader would
        // split at the space, and a b,c when strict.
        bool quoted = FAlwaysQuote || std::any_of(s.begin(), s.end(), breaks);
        r += quoted && quote != '\0' ? Quoted(s, quote) : s;
        if (i < n - 1) r += delimiter;
    }
    // One empty item would otherwise give an empty text, which reads back as no items at all. The
    // pair of quotes reads back as one empty item.
    if (r.empty() && n == 1 && quote != '\0') r = std::string(2, quote);
    return r;
}

void TStrings::DoSetDelimitedText(const std::string& text, bool clear, bool strict, char quote,
                                  char delimiter) {
    TUpdateScope update(this);
    if (clear) Clear();
    size_t len = text.size(), i = 0;
    auto skipBlanks = [&] {
        if (!strict)
            while (i < len && IsBlankOrControl(text[i]))
                ++i;
    };
    bool first = true;
    while (i < len) {
        // The delimiter is consumed here, before the following item, and not ahead of the first.
        // So ",a" gives an empty item and a, and "a,,b" gives a, an empty item and b. It also
        // ensures progress after an empty item, which itself consumes no characters.
        if (!first && text[i] == delimiter) ++i;
        skipBlanks();
        if (i >= len) {
            // A delimiter at the very end stands before one more, empty, item.
            if (!first) Add("");
        } else if (quote != '\0' && text[i] == quote) {
            // Up to the closing quote; a doubled quote inside stands for one. An unclosed quote runs to the
            // end.
            size_t j = i + 1;
            // A doubled quote is stepped over as a pair, so its second half is not taken for the
            // closing quote. In "a""b",c the scan goes from 1 to 2, 4 and 5, stops at the quote
            // before the comma, and the item is a"b.
            while (j < len && (text[j] != quote || (j + 1 < len && text[j + 1] == quote)))
                j += text[j] == quote ? 2 : 1;
            Add(UnDoubled(text.substr(i + 1, std::min(j, len) - i - 1), quote));
            i = j + 1;
        } else {
            size_t j = i;
            // A quote character inside an item that does not begin with one is ordinary text here,
            // so a"b stays a single item.
            while (j < len && (strict || !IsBlankOrControl(text[j])) && text[j] != delimiter)
                ++j;
            Add(text.substr(i, j - i));
            i = j;
        }
        // Blanks after an item go before the loop test, so "a " ends with one item, and in "a , b"
        // the next round starts right at the delimiter.
        skipBlanks();
        first = false;
    }
}

std::string TStrings::DelimitedText() const {
    return DoGetDelimitedText(FQuoteChar, FDelimiter, FStrictDelimiter);
}

void TStrings::SetDelimitedText(const std::string& text) {
    DoSetDelimitedText(text, true, FStrictDelimiter, FQuoteChar, FDelimiter);
}

void TStrings::AddDelimitedText(const std::string& text) {
    DoSetDelimitedText(text, false, FStrictDelimiter, FQuoteChar, FDelimiter);
}

std::string TStrings::CommaText() const {
    // Passing false for strict quotes items holding blanks whatever the list's own setting, so
    // they survive a reader that splits at blanks.
    return DoGetDelimitedText('"', ',', false);
}

// Reading keeps the list's StrictDelimiter, writing does not: the runtime's asymmetry.
void TStrings::SetCommaText(const std::string& text) {
    DoSetDelimitedText(text, true, FStrictDelimiter, '"', ',');
}

void TStrings::AddCommaText(const std::string& text) {
    DoSetDelimitedText(text, false, FStrictDelimiter, '"', ',');
}

// --- TStrings: text --------------------------------------------------------------------------------

std::string TStrings::Text() const {
    std::string r;
    int n = Count();
    for (int i = 0; i < n; ++i) {
        r += Strings(i);
        // The items a and b give a, break, b, break; with FTrailingLineBreak off the last break is
        // left out.
        if (i < n - 1 || FTrailingLineBreak) r += FLineBreak;
    }
    return r;
}

void TStrings::DoSetText(const std::string& text, bool clear) {
    TUpdateScope update(this);
    if (clear) Clear();
    size_t len = text.size(), i = 0;
    if (FLineBreak == LineEnding) {
        while (i < len) {
            // A plain scan: find_first_of tests each character against the set with a call of its own.
            size_t j = i;
            while (j < len && text[j] != '\r' && text[j] != '\n') ++j;
            Add(text.substr(i, j - i));
            // Testing CR before LF takes the pair CR LF as one break. LF followed by CR counts as
            // two, with an empty item between them.
            if (j < len && text[j] == '\r') ++j;
            if (j < len && text[j] == '\n') ++j;
            i = j;
        }
    } else {
        while (i < len) {
            // An empty line break makes the whole text one item. Searching for it would match at i
            // each time, and i would not advance.
            size_t j = FLineBreak.empty() ? std::string::npos : text.find(FLineBreak, i);
            if (j == std::string::npos) {
                Add(text.substr(i));
                break;
            }
            Add(text.substr(i, j - i));
            i = j + FLineBreak.size();
        }
    }
}

void TStrings::SetText(const std::string& text) {
    DoSetText(text, true);
}

void TStrings::AddText(const std::string& text) {
    DoSetText(text, false);
}

// --- TStrings: files --------------------------------------------------------------------------------

void TStrings::LoadFromStream(TStream* stream) {
    // Read to the end rather than trusting Size: pipes have none.
    std::string bytes;
    char buffer[65536];
    for (;;) {
        int64_t n = stream->Read(buffer, sizeof buffer);
        if (n <= 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    // Decoded only once all bytes are there, as a read may end in the middle of a byte order mark
    // or of a two-byte UTF-16 unit.
    SetText(DecodeText(bytes));
}

void TStrings::LoadFromFile(const std::string& fileName) {
    TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&file);
}

void TStrings::SaveToStream(TStream* stream) const {
    // DecodeText removes these three bytes again on loading.
    if (FWriteBOM) stream->WriteBuffer("\xEF\xBB\xBF", 3);
    std::string text = Text();
    stream->WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
}

void TStrings::SaveToFile(const std::string& fileName) const {
    TFileStream file(fileName, fmCreate);
    SaveToStream(&file);
}

// --- TStrings: updates and errors ------------------------------------------------------------------

void TStrings::BeginUpdate() {
    // Called before the count goes up, because TStringList::Changing stays silent while the count
    // is not 0.
    if (FUpdateCount == 0) SetUpdateState(true);
    ++FUpdateCount;
}

void TStrings::EndUpdate() {
    // Lowered first for the same reason as in BeginUpdate: Changed fires only once the count is
    // back at 0.
    if (FUpdateCount > 0) --FUpdateCount;
    if (FUpdateCount == 0) SetUpdateState(false);
}

void TStrings::Error(const std::string& message) const {
    throw EStringListError(message);
}

void TStrings::IndexError(int index) const {
    Error("List index (" + std::to_string(index) + ") out of bounds");
}

// --- TStringList -----------------------------------------------------------------------------------

TStringList::~TStringList() {
    // Frees owned objects as Clear does, but without calling the change handlers on a list that is
    // being destroyed.
    Truncate(0);
}

void TStringList::CheckIndex(int index) const {
    if (index < 0 || index >= Count()) IndexError(index);
}

std::string TStringList::Strings(int index) const {
    CheckIndex(index);
    return FList[static_cast<size_t>(index)].FString;
}

void TStringList::SetStrings(int index, const std::string& s) {
    // A new text in the old place could break the order that Find depends on.
    if (FSorted) Error("Operation not allowed on sorted list");
    CheckIndex(index);
    Changing();
    FList[static_cast<size_t>(index)].FString = s;
    Changed();
}

TObject* TStringList::Objects(int index) const {
    CheckIndex(index);
    return FList[static_cast<size_t>(index)].FObject;
}

void TStringList::SetObjects(int index, TObject* obj) {
    CheckIndex(index);
    Changing();
    FList[static_cast<size_t>(index)].FObject = obj;
    Changed();
}

void TStringList::SetCapacity(int capacity) {
    if (capacity < 0) Error("List capacity (" + std::to_string(capacity) + ") exceeded.");
    // Keeps Count from exceeding FCapacity. InsertItem relies on that, as it grows the list only
    // when the two are equal.
    if (capacity < Count()) Truncate(capacity);
    FCapacity = capacity;
    if (FCapacity == 0) FList.clear();
}

void TStringList::Grow() {
    int c = FCapacity;
    // Small lists grow fourfold and larger ones by a quarter: from 0 the steps are 4, 16, 64, 256,
    // 320, 400.
    SetCapacity(c >= 256 ? c + c / 4 : c == 0 ? 4 : c * 4);
}

void TStringList::Truncate(int from) {
    std::vector<TObject*> owned;
    if (FOwnsObjects)
        for (size_t i = static_cast<size_t>(from); i < FList.size(); ++i)
            if (FList[i].FObject) owned.push_back(FList[i].FObject);
    FList.truncate(static_cast<size_t>(from));
    // Freed once out of the list, so their destructors never meet half-removed items.
    for (TObject* obj : owned)
        obj->Free();
}

void TStringList::InsertItem(int index, const std::string& s, TObject* obj) {
    Changing();
    if (Count() == FCapacity) Grow();
    FList.insert(static_cast<size_t>(index), TStringItem{s, obj});
    Changed();
}

int TStringList::Add(const std::string& s) {
    return AddObject(s, nullptr);
}

int TStringList::AddObject(const std::string& s, TObject* obj) {
    int index = Count();
    // Find sets index even when it finds nothing: adding b to a sorted a, c gives index 1, the
    // place to insert. An unsorted list keeps the index at Count and appends, without looking for
    // duplicates.
    if (FSorted && Find(s, index)) {
        // Returns before InsertItem, so no notification fires and obj is not stored in the list.
        if (FDuplicates == dupIgnore) return index;
        if (FDuplicates == dupError) Error("String list does not allow duplicates");
    }
    InsertItem(index, s, obj);
    return index;
}

void TStringList::Insert(int index, const std::string& s) {
    if (FSorted) Error("Operation not allowed on sorted list");
    if (index < 0 || index > Count()) IndexError(index);
    InsertItem(index, s, nullptr);
}

void TStringList::Delete(int index) {
    CheckIndex(index);
    Changing();
    // Held in a local because the item is erased before its object is freed; the object's
    // destructor then no longer finds it in the list.
    TObject* obj = FList[static_cast<size_t>(index)].FObject;
    FList.erase(static_cast<size_t>(index));
    if (FOwnsObjects && obj) obj->Free();
    Changed();
}

void TStringList::Clear() {
    // Clearing an empty list fires no notification.
    if (FList.empty()) return;
    Changing();
    Truncate(0);
    SetCapacity(0);
    Changed();
}

void TStringList::Exchange(int index1, int index2) {
    CheckIndex(index1);
    CheckIndex(index2);
    Changing();
    // Swaps whole items, so each object travels with its text and neither is freed.
    std::swap(FList[static_cast<size_t>(index1)], FList[static_cast<size_t>(index2)]);
    Changed();
}

void TStringList::Move(int curIndex, int newIndex) {
    // Checked first: the generic Move would delete the item before the insert fails.
    if (FSorted) Error("Operation not allowed on sorted list");
    CheckIndex(curIndex);
    // The position past the last item is refused, although Insert allows it: the list is one
    // shorter when the item goes back in, so with 3 items the last valid target is 2.
    CheckIndex(newIndex);
    TStrings::Move(curIndex, newIndex);
}

bool TStringList::Find(const std::string& s, int& index) const {
    if (!FSorted) throw EListError("Cannot use find on unsorted list");
    bool found = false;
    int lo = 0, hi = Count() - 1;
    while (lo <= hi) {
        // Written this way since lo + hi could overflow int on a very long list.
        int mid = lo + (hi - lo) / 2;
        int c = CompareStrings(s, FList[static_cast<size_t>(mid)].FString);
        if (c > 0) {
            lo = mid + 1;
        } else {
            // An equal item also moves hi down, so with dupAccept the search goes on to the left.
            // For b in a, b, b, b, c it meets index 2, then 0, then 1, and ends with lo at 1, the
            // first match.
            hi = mid - 1;
            if (c == 0) {
                found = true;
                // hi is already mid - 1, so this ends the loop and leaves index at the match.
                if (FDuplicates != dupAccept) lo = mid; // any match will do: stop here
            }
        }
    }
    index = lo;
    return found;
}

int TStringList::IndexOf(const std::string& s) const {
    if (!FSorted) return TStrings::IndexOf(s);
    int index;
    return Find(s, index) ? index : -1;
}

int TStringList::CompareStrings(const std::string& s1, const std::string& s2) const {
    if (FCaseSensitive) return UseLocale() ? AnsiCompareStr(s1, s2) : CompareStr(s1, s2);
    return UseLocale() ? AnsiCompareText(s1, s2) : CompareText(s1, s2);
}

namespace {

// A stable merge sort of positions 0..n-1; before(b, a) tells that b sorts before a. The items stay where
// they are while it runs, and an order that is not consistent cannot make it misbehave.
template <class Before> std::vector<int> MergeOrder(size_t n, Before before) {
    std::vector<int> order(n), merged(n);
    std::iota(order.begin(), order.end(), 0);
    // Merges neighbouring runs of doubling width: 5 positions take passes of width 1, 2 and 4. A
    // last run without a partner has mid equal to hi and is simply copied, which is needed because
    // the two arrays are swapped after each pass.
    for (size_t width = 1; width < n; width *= 2) {
        for (size_t lo = 0; lo < n; lo += 2 * width) {
            size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
            size_t a = lo, b = mid, out = lo;
            // The right run wins only when its item sorts strictly before the left one. On a tie
            // the left goes first, which makes the sort stable.
            while (a < mid && b < hi)
                merged[out++] = before(order[b], order[a]) ? order[b++] : order[a++];
            while (a < mid)
                merged[out++] = order[a++];
            while (b < hi)
                merged[out++] = order[b++];
        }
        order.swap(merged);
    }
    return order;
}

} // namespace

void TStringList::SortWith(const TStringListSortCompare& compare) {
    const size_t n = FList.size();
    std::vector<int> order;
    // target gives null unless the function object holds exactly this pointer type, so a lambda or
    // other callable takes the general path below.
    const auto* plain = compare.target<int (*)(TStringList*, int, int)>();
    if (plain && *plain == &CompareItems) {
        // The list's own order compares the texts straight: finding an item by index in the blocks on
        // every comparison cost more than comparing it.
        std::vector<const std::string*> texts;
        texts.reserve(n);
        FList.ForEach([&texts](const TStringItem& item) { texts.push_back(&item.FString); });
        order = MergeOrder(n, [&](int b, int a) {
            return CompareStrings(*texts[static_cast<size_t>(b)], *texts[static_cast<size_t>(a)]) < 0;
        });
    } else {
        // The caller's function receives indexes into the unsorted list. They stay valid
        // throughout, since the items are moved only after the order is complete.
        order = MergeOrder(n, [&](int b, int a) { return compare(this, b, a) < 0; });
    }
    std::vector<TStringItem> all = FList.TakeAll();
    std::vector<TStringItem> sorted;
    sorted.reserve(n);
    // Each entry names the old position of the item that comes next: for b, c, a the order is 2,
    // 0, 1. Every position occurs once, so no item is moved from twice.
    for (int i : order)
        sorted.push_back(std::move(all[static_cast<size_t>(i)]));
    FList.Assign(std::move(sorted));
}

void TStringList::CustomSort(const TStringListSortCompare& compare) {
    // A sorted list is left alone because a caller's own order would make Find miss items.
    if (Count() < 2 || FSorted) return;
    Changing();
    SortWith(compare);
    Changed();
}

int TStringList::CompareItems(TStringList* list, int index1, int index2) {
    return list->CompareStrings(list->FList[static_cast<size_t>(index1)].FString,
                                list->FList[static_cast<size_t>(index2)].FString);
}

void TStringList::Sort() {
    CustomSort(CompareItems);
}

void TStringList::SetSorted(bool v) {
    if (v == FSorted) return;
    // Must come before FSorted is set, as CustomSort does nothing on a list already marked sorted.
    if (v) Sort();
    FSorted = v;
}

void TStringList::SetCaseSensitive(bool v) {
    if (v == FCaseSensitive) return;
    // Set before sorting so that CompareItems uses the new rule. SortWith is called directly
    // because CustomSort would skip a sorted list.
    FCaseSensitive = v;
    if (FSorted && Count() > 1) {
        Changing();
        SortWith(CompareItems);
        Changed();
    }
}

void TStringList::Changing() {
    // Inside an update the single calls stay silent; SetUpdateState makes the one call for the
    // whole batch.
    if (UpdateCount() == 0 && FOnChanging) FOnChanging(this);
}

void TStringList::Changed() {
    if (UpdateCount() == 0 && FOnChange) FOnChange(this);
}

void TStringList::SetUpdateState(bool updating) {
    // Runs at the outer ends of an update with the count at 0, so both handlers are called even if
    // nothing changed in between.
    if (updating)
        Changing();
    else
        Changed();
}

} // namespace zf
