/*
 * Implements string lists in two layers, with UTF-8 text and an object pointer in each entry. The
 * base class builds text conversion, name=value access, copying, searching and storage from a few
 * primitives such as Get, Insert and Delete, and the list class supplies those over a vector,
 * adding sorted order, duplicate rules and change events. Loaded bytes are first turned into UTF-8
 * and then split by SetTextStr, while saving starts from GetTextStr. A counter of nested updates
 * silences the list's events until the outermost update ends. Objects are plain pointers that the
 * lists never free.
 */
#include "vector/controls/wide_strings.h"

#include <algorithm>
#include <memory>

#include "framework/filer.h"
#include "rtl/file_stream.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "rtl/utf8.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxWideStrings)
ZF_IMPLEMENT_CLASS(TvxWideStringList)

namespace {

// 8-bit text of the system code page: UTF-8 here; bytes that are no UTF-8 are taken as Latin-1.
std::string AnsiToUtf8(const std::string& bytes) { return IsValidUtf8(bytes) ? bytes : Latin1ToUtf8(bytes); }

// The bytes that end a line and how many there are; 0 for none.
size_t BreakAt(const std::string& s, size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    // Covers line feed, vertical tab, form feed and carriage return. A CR LF pair counts as two
    // breaks here, and SetTextStr joins them.
    if (c >= 10 && c <= 13) return 1;
    // The UTF-8 bytes of U+2028 and U+2029, the line and paragraph separators. The size test keeps
    // a sequence cut off at the end of the text from being read past it.
    if (c == 0xE2 && i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0x80 &&
        (static_cast<unsigned char>(s[i + 2]) == 0xA8 || static_cast<unsigned char>(s[i + 2]) == 0xA9))
        return 3;
    return 0;
}

// The part before the first "=", and whether there is one.
bool SplitName(const std::string& s, std::string& name, std::string& value) {
    // Later "=" signs stay in the value: "a=b=c" gives "a" and "b=c". Without any "=" both outputs
    // keep their old contents, so callers must test the result first.
    const size_t eq = s.find('=');
    if (eq == std::string::npos) return false;
    name = s.substr(0, eq);
    value = s.substr(eq + 1);
    return true;
}

} // namespace

// --- TvxWideStrings ---------------------------------------------------------------------------------------

int TvxWideStrings::CompareStrings(const std::string& S1, const std::string& S2) const {
    // The single place where case sensitivity is decided. Searches, name lookups and the sorted
    // order all go through it, so they cannot disagree.
    return FCaseSensitive ? AnsiCompareStr(S1, S2) : AnsiCompareText(S1, S2);
}

// Each line gets a CR LF, the last one too. That keeps an empty list ("") distinct from a list
// with one empty string ("\r\n"), and SetTextStr reads both back correctly.
std::string TvxWideStrings::GetTextStr() const {
    std::string r;
    for (int i = 0; i < GetCount(); ++i) r += Get(i) + "\r\n";
    return r;
}

// Replaces a string by removing and inserting it, for descendants that do not store in place. The
// object is fetched first because Delete drops it along with the string.
void TvxWideStrings::Put(int Index, const std::string& S) {
    TObject* obj = GetObject(Index);
    Delete(Index);
    InsertObject(Index, S, obj);
}

void TvxWideStrings::SetTextStr(const std::string& Value) {
    TvxWideStringsUpdate scope(this);
    Clear();
    // Text ends at the first NUL character. With none present, find returns npos and substr takes
    // everything.
    const std::string text = Value.substr(0, Value.find('\0'));
    size_t i = 0;
    // Each pass adds one line and then skips its break. "a\r\n\nb" gives "a", "" and "b", while a
    // break at the very end adds no empty line after it.
    while (i < text.size()) {
        const size_t start = i;
        size_t brk = 0;
        while (i < text.size() && (brk = BreakAt(text, i)) == 0) ++i;
        Add(text.substr(start, i - start));
        if (i < text.size()) {
            const bool cr = text[i] == '\r';
            i += brk;
            if (cr && i < text.size() && text[i] == '\n') ++i;
        }
    }
}

int TvxWideStrings::Add(const std::string& S) {
    const int index = GetCount();
    Insert(index, S);
    return index;
}

int TvxWideStrings::AddObject(const std::string& S, TObject* AObject) {
    // The object goes to the index Add returned, not to the end, because a sorted list may have
    // placed the string anywhere.
    const int index = Add(S);
    PutObject(index, AObject);
    return index;
}

void TvxWideStrings::InsertObject(int Index, const std::string& S, TObject* AObject) {
    Insert(Index, S);
    PutObject(Index, AObject);
}

void TvxWideStrings::AddStrings(TStrings* Strings) {
    TvxWideStringsUpdate scope(this);
    for (int i = 0; i < Strings->Count(); ++i) AddObject(AnsiToUtf8(Strings->Strings(i)), Strings->Objects(i));
}

void TvxWideStrings::AddStrings(TvxWideStrings* Strings) {
    TvxWideStringsUpdate scope(this);
    for (int i = 0; i < Strings->GetCount(); ++i) AddObject(Strings->Get(i), Strings->GetObject(i));
}

void TvxWideStrings::Assign(TPersistent* Source) {
    if (auto* wide = dynamic_cast<TvxWideStrings*>(Source)) {
        // Clearing the target would also empty the source if both are the same list.
        if (wide == this) return;
        TvxWideStringsUpdate scope(this);
        Clear();
        // Copies strings and objects only. The target keeps its own sorting, duplicate and case
        // settings, so a sorted target may end up in another order than the source.
        AddStrings(wide);
    } else if (auto* plain = dynamic_cast<TStrings*>(Source)) {
        TvxWideStringsUpdate scope(this);
        Clear();
        AddStrings(plain);
    } else {
        TPersistent::Assign(Source);
    }
}

void TvxWideStrings::AssignTo(TPersistent* Dest) {
    if (auto* plain = dynamic_cast<TStrings*>(Dest)) {
        plain->BeginUpdate();
        plain->Clear();
        for (int i = 0; i < GetCount(); ++i) plain->AddObject(Get(i), GetObject(i));
        plain->EndUpdate();
    } else if (auto* wide = dynamic_cast<TvxWideStrings*>(Dest)) {
        wide->Assign(this);
    } else {
        TPersistent::AssignTo(Dest);
    }
}

// Compares the exact bytes in order. The case setting is not consulted and attached objects are
// ignored.
bool TvxWideStrings::Equals(const TvxWideStrings* Other) const {
    if (!Other || Other->GetCount() != GetCount()) return false;
    for (int i = 0; i < GetCount(); ++i)
        if (Get(i) != Other->Get(i)) return false;
    return true;
}

void TvxWideStrings::BeginUpdate() {
    // The notification has to come before the increment: the list's Changing stays silent once the
    // count is above 0. EndUpdate mirrors this by decrementing first.
    if (FUpdateCount == 0) SetUpdateState(true);
    ++FUpdateCount;
}

void TvxWideStrings::EndUpdate() {
    // A surplus EndUpdate is ignored, so the count cannot go negative.
    if (FUpdateCount <= 0) return;
    if (--FUpdateCount == 0) SetUpdateState(false);
}

void TvxWideStrings::Exchange(int Index1, int Index2) {
    TvxWideStringsUpdate scope(this);
    // All four values are read before the first write, since each Put overwrites one of them.
    const std::string s1 = Get(Index1), s2 = Get(Index2);
    TObject* o1 = GetObject(Index1);
    TObject* o2 = GetObject(Index2);
    Put(Index1, s2);
    PutObject(Index1, o2);
    Put(Index2, s1);
    PutObject(Index2, o1);
}

void TvxWideStrings::Move(int CurIndex, int NewIndex) {
    if (CurIndex == NewIndex) return;
    TvxWideStringsUpdate scope(this);
    const std::string s = Get(CurIndex);
    TObject* o = GetObject(CurIndex);
    Delete(CurIndex);
    // NewIndex is the position after the removal: moving index 0 to 2 in a, b, c, d gives b, c, a,
    // d. It must therefore lie between 0 and GetCount() - 1, counted before the move.
    InsertObject(NewIndex, s, o);
}

int TvxWideStrings::IndexOf(const std::string& S) const {
    for (int i = 0; i < GetCount(); ++i)
        if (CompareStrings(Get(i), S) == 0) return i;
    return -1;
}

int TvxWideStrings::IndexOfObject(TObject* AObject) const {
    for (int i = 0; i < GetCount(); ++i)
        if (GetObject(i) == AObject) return i;
    return -1;
}

// Lines without "=" are skipped, so a line that merely equals Name does not match. The first match
// wins.
int TvxWideStrings::IndexOfName(const std::string& Name) const {
    std::string n, v;
    for (int i = 0; i < GetCount(); ++i)
        if (SplitName(Get(i), n, v) && CompareStrings(n, Name) == 0) return i;
    return -1;
}

int TvxWideStrings::IndexOfValue(const std::string& Value) const {
    std::string n, v;
    for (int i = 0; i < GetCount(); ++i)
        if (SplitName(Get(i), n, v) && CompareStrings(v, Value) == 0) return i;
    return -1;
}

std::string TvxWideStrings::Names(int Index) const {
    std::string n, v;
    return SplitName(Get(Index), n, v) ? n : std::string();
}

// Returns an empty string both for an unknown name and for a line such as "a=". Use IndexOfName to
// tell them apart.
std::string TvxWideStrings::Values(const std::string& Name) const {
    const int i = IndexOfName(Name);
    if (i < 0) return {};
    std::string n, v;
    SplitName(Get(i), n, v);
    return v;
}

// An empty value removes the line. Otherwise the whole line is rewritten with Name as given, so
// without case sensitivity setting "KEY" to "2" turns "key=1" into "KEY=2".
void TvxWideStrings::SetValues(const std::string& Name, const std::string& Value) {
    int i = IndexOfName(Name);
    if (!Value.empty()) {
        if (i < 0) i = Add("");
        Put(i, Name + "=" + Value);
    } else if (i >= 0) {
        Delete(i);
    }
}

void TvxWideStrings::LoadFromStream(TStream* Stream) {
    TvxWideStringsUpdate scope(this);
    const int64_t start = Stream->Position();
    // Reads from the current position to the end, not from the start of the stream. A position
    // beyond the end gives a negative size, which is treated as no data.
    const int64_t size = Stream->Size() - start;
    std::string bytes(static_cast<size_t>(std::max<int64_t>(size, 0)), '\0');
    if (!bytes.empty()) Stream->ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    const auto b = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    // The byte order mark picks the encoding: FF FE for little-endian UTF-16, FE FF for
    // big-endian. Neither byte can occur in valid UTF-8, so such text is not mistaken for UTF-16.
    if (bytes.size() >= 2 && ((b(0) == 0xFF && b(1) == 0xFE) || (b(0) == 0xFE && b(1) == 0xFF))) {
        const bool little = b(0) == 0xFF;
        std::u16string units;
        units.reserve((bytes.size() - 2) / 2);
        // Starts after the mark and takes two bytes at a time. In little-endian order 41 00
        // becomes 0x0041, "A". An odd last byte is dropped.
        for (size_t i = 2; i + 1 < bytes.size(); i += 2)
            units.push_back(static_cast<char16_t>(little ? b(i) | (b(i + 1) << 8) : (b(i) << 8) | b(i + 1)));
        SetTextStr(Utf16ToUtf8(units));
    } else {
        SetTextStr(AnsiToUtf8(bytes));
    }
}

void TvxWideStrings::SaveToStream(TStream* Stream) {
    const std::u16string units = Utf8ToUtf16(GetTextStr());
    // The mark is written even for an empty list, and LoadFromStream needs it to recognise UTF-16.
    // A list holding just "A" is saved as FF FE 41 00 0D 00 0A 00.
    std::string bytes = "\xFF\xFE";
    bytes.reserve(2 + units.size() * 2);
    for (char16_t u : units) {
        bytes.push_back(static_cast<char>(u & 0xFF));
        bytes.push_back(static_cast<char>(u >> 8));
    }
    Stream->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

void TvxWideStrings::LoadFromFile(const std::string& FileName) {
    TFileStream stream(FileName, fmOpenRead | fmShareDenyNone);
    LoadFromStream(&stream);
}

void TvxWideStrings::SaveToFile(const std::string& FileName) {
    TFileStream stream(FileName, fmCreate);
    SaveToStream(&stream);
}

void TvxWideStrings::SaveToAnsiFile(const std::string& FileName) {
    TFileStream stream(FileName, fmCreate);
    // Writes the UTF-8 bytes unchanged and without a mark. LoadFromStream takes them back through
    // its 8-bit branch.
    const std::string text = GetTextStr();
    if (!text.empty()) stream.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
}

void TvxWideStrings::DefineProperties(TFiler* Filer) {
    Filer->DefineProperty(
        "strings",
        [this](TReader* reader) {
            TvxWideStringsUpdate scope(this);
            Clear();
            reader->ReadListBegin();
            while (!reader->EndOfList()) Add(reader->ReadString());
            reader->ReadListEnd();
        },
        [this](TWriter* writer) {
            writer->WriteListBegin();
            // Only the strings are stored, so entries read back have no objects attached.
            for (int i = 0; i < GetCount(); ++i) writer->WriteWideString(Get(i));
            writer->WriteListEnd();
        },
        GetCount() > 0);
}

// --- TvxWideStringList ------------------------------------------------------------------------------------

TvxWideStringList::~TvxWideStringList() {
    // Dropping the handlers first means nothing later in destruction can call out with a partly
    // destroyed list.
    FOnChange = nullptr;
    FOnChanging = nullptr;
}

void TvxWideStringList::Changed() {
    if (FUpdateCount == 0 && FOnChange) FOnChange(this);
}

void TvxWideStringList::Changing() {
    if (FUpdateCount == 0 && FOnChanging) FOnChanging(this);
}

void TvxWideStringList::SetUpdateState(bool Updating) {
    // A batch raises one OnChanging at its start and one OnChange at its end, even if nothing was
    // changed in between.
    if (Updating) Changing();
    else Changed();
}

std::string TvxWideStringList::Get(int Index) const {
    // A bad index gives an empty string instead of an error, so it looks the same as a stored
    // empty string.
    if (Index < 0 || Index >= GetCount()) return {};
    return FItems[static_cast<size_t>(Index)].S;
}

TObject* TvxWideStringList::GetObject(int Index) const {
    if (Index < 0 || Index >= GetCount()) return nullptr;
    return FItems[static_cast<size_t>(Index)].Object;
}

void TvxWideStringList::Put(int Index, const std::string& S) {
    if (Index < 0 || Index >= GetCount()) return;
    Changing();
    FItems[static_cast<size_t>(Index)].S = S;
    Changed();
}

void TvxWideStringList::PutObject(int Index, TObject* AObject) {
    if (Index < 0 || Index >= GetCount()) return;
    Changing();
    FItems[static_cast<size_t>(Index)].Object = AObject;
    Changed();
}

void TvxWideStringList::SetCapacity(int NewCapacity) {
    // A capacity below the current count is ignored, so this never cuts off items.
    if (NewCapacity < GetCount()) return;
    FCapacity = NewCapacity;
    FItems.reserve(static_cast<size_t>(NewCapacity));
}

void TvxWideStringList::Grow() {
    // Grows by 4 up to a capacity of 8, then by 16 up to 64, then by a quarter: 0, 4, 8, 12, 28,
    // 44, 60, 76, 95.
    const int delta = FCapacity > 64 ? FCapacity / 4 : FCapacity > 8 ? 16 : 4;
    SetCapacity(FCapacity + delta);
}

// Does not check Index. Insert does so beforehand, and Add passes either the count or a position
// from Find, both within range.
void TvxWideStringList::InsertItem(int Index, const std::string& S) {
    Changing();
    if (GetCount() == FCapacity) Grow();
    FItems.insert(FItems.begin() + Index, TItem{S, nullptr});
    Changed();
}

void TvxWideStringList::Insert(int Index, const std::string& S) {
    if (Index < 0 || Index > GetCount()) return;
    InsertItem(Index, S);
}

int TvxWideStringList::Add(const std::string& S) {
    int index = GetCount();
    if (FSorted) {
        // Find sets index even when it finds nothing: for "b" in a, c it gives 1, the place that
        // keeps the order. Duplicates are checked only in a sorted list, and an ignored one
        // returns the existing index without any event.
        if (Find(S, index)) {
            if (FDuplicates == dupIgnore) return index;
            if (FDuplicates == dupError) throw EStringListError("Duplicate string");
        }
    }
    InsertItem(index, S);
    return index;
}

void TvxWideStringList::Delete(int Index) {
    if (Index < 0 || Index >= GetCount()) return;
    Changing();
    FItems.erase(FItems.begin() + Index);
    Changed();
}

void TvxWideStringList::Clear() {
    if (FItems.empty()) return;
    Changing();
    FItems.clear();
    FItems.shrink_to_fit();
    // The memory is given back above, so the recorded capacity has to restart at 0 for Grow to
    // reserve again.
    FCapacity = 0;
    Changed();
}

void TvxWideStringList::Exchange(int Index1, int Index2) {
    if (Index1 < 0 || Index1 >= GetCount() || Index2 < 0 || Index2 >= GetCount()) return;
    Changing();
    std::swap(FItems[static_cast<size_t>(Index1)], FItems[static_cast<size_t>(Index2)]);
    Changed();
}

// Binary search that is valid only while the items are ordered by CompareStrings.
bool TvxWideStringList::Find(const std::string& S, int& Index) const {
    int low = 0, high = GetCount() - 1;
    bool found = false;
    while (low <= high) {
        const int mid = (low + high) / 2;
        const int c = CompareStrings(FItems[static_cast<size_t>(mid)].S, S);
        if (c < 0) {
            low = mid + 1;
        } else {
            high = mid - 1;
            if (c == 0) {
                found = true;
                // Setting low to mid ends the loop at this match. With dupAccept the search goes
                // on to the left instead, so in a, b, b, c the result for "b" is 1, the first of
                // the equal entries.
                if (FDuplicates != dupAccept) low = mid;
            }
        }
    }
    Index = low;
    return found;
}

int TvxWideStringList::IndexOf(const std::string& S) const {
    if (!FSorted) return TvxWideStrings::IndexOf(S);
    int index = -1;
    return Find(S, index) ? index : -1;
}

// Sorts the inclusive range L to R, recursing into the left part and looping on the right. Equal
// strings may change their relative order.
void TvxWideStringList::QuickSort(int L, int R) {
    while (L < R) {
        int i = L, j = R;
        // The pivot is a copy because the swaps below may move the item it came from.
        const std::string pivot = FItems[static_cast<size_t>((L + R) / 2)].S;
        do {
            while (CompareStrings(FItems[static_cast<size_t>(i)].S, pivot) < 0) ++i;
            while (CompareStrings(FItems[static_cast<size_t>(j)].S, pivot) > 0) --j;
            if (i <= j) {
                std::swap(FItems[static_cast<size_t>(i)], FItems[static_cast<size_t>(j)]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (L < j) QuickSort(L, j);
        L = i;
    }
}

void TvxWideStringList::Sort() {
    // A list marked as sorted is taken to be in order already, so callers that need a real sort
    // must call this while FSorted is false.
    if (FSorted || GetCount() < 2) return;
    Changing();
    QuickSort(0, GetCount() - 1);
    Changed();
}

void TvxWideStringList::SetSorted(bool Value) {
    if (FSorted == Value) return;
    // Sorting has to come before the flag is set, or Sort would return at once.
    if (Value) Sort();
    FSorted = Value;
}

void TvxWideStringList::SetCaseSensitive(bool Value) {
    if (FCaseSensitive == Value) return;
    FCaseSensitive = Value;
    if (FSorted) {
        // The case setting changes the order itself, and Find would miss entries in the old order.
        // The flag is lowered for the moment so that Sort does its work.
        FSorted = false;
        Sort();
        FSorted = true;
    }
}

} // namespace zf
