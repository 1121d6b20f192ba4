#include "framework/hashed_string_list.h"

#include <algorithm>

#include "rtl/string_utils.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TBaseHashedStringList)
ZF_IMPLEMENT_CLASS(TMyHashedStringList)

// --- TBaseHashedStringList ----------------------------------------------------------------------

namespace {

// Holds the list lock for a scope.
class TListGuard {
public:
    explicit TListGuard(const TBaseHashedStringList* list) : FList(list) { FList->Lock(); }
    ~TListGuard() { FList->Unlock(); }

private:
    const TBaseHashedStringList* FList;
};

} // namespace

TBaseHashedStringList::TBaseHashedStringList(int hashSize, uint8_t flags, bool locked)
    : FFlags(flags), FHashSize(std::max(hashSize, 32)), FLocked(locked) {
    SetHashed(true);
}

TBaseHashedStringList::~TBaseHashedStringList() {
    delete FTextIndex;
    delete FNameIndex;
}

void TBaseHashedStringList::Lock() const {
    if (FLocked) FListLock.Enter();
}

void TBaseHashedStringList::Unlock() const {
    if (FLocked) FListLock.Leave();
}

bool TBaseHashedStringList::NamePart(std::string_view s, std::string_view& name) {
    size_t eq = s.find('=');
    if (eq == std::string::npos) return false;
    name = s.substr(0, eq);
    return true;
}

bool TBaseHashedStringList::IndexCurrent() const {
    return FHashed && FOrder.Count() == Count() && FKeysCaseSensitive == CaseSensitive();
}

void TBaseHashedStringList::Sync() {
    if (FHashed && !IndexCurrent()) Rebuild();
}

int TBaseHashedStringList::Entered(int index, const std::string& s, TObject* obj) {
    const int id = FOrder.InsertAt(index);
    if (static_cast<size_t>(FOrder.Capacity()) > FEntries.size()) FEntries.resize(static_cast<size_t>(FOrder.Capacity()));
    FEntries[static_cast<size_t>(id)].Object = obj;
    IndexEntry(id, s);
    return id;
}

void TBaseHashedStringList::IndexKey(THashTable* table, TRingOf ring, std::string_view key, int id) {
    if (!table) return;
    TKeyRing& mine = FEntries[static_cast<size_t>(id)].*ring;
    mine = {id, id};
    int last;
    if (table->Lookup(key, last)) {
        TKeyRing& before = FEntries[static_cast<size_t>(last - 1)].*ring;
        mine = {before.Next, last - 1};
        (FEntries[static_cast<size_t>(before.Next)].*ring).Prev = id;
        before.Next = id;
    }
    table->Add(key, id + 1); // an entry entered later takes the key
}

// When the key names this entry it passes to the one that stands last of the others sharing it.
void TBaseHashedStringList::UnindexKey(THashTable* table, TRingOf ring, std::string_view key, int id) {
    if (!table) return;
    TKeyRing& mine = FEntries[static_cast<size_t>(id)].*ring;
    int named;
    if (table->Lookup(key, named) && named == id + 1) {
        int heir = -1, heirPosition = -1;
        for (int other = mine.Next; other != id; other = (FEntries[static_cast<size_t>(other)].*ring).Next) {
            const int position = FOrder.PositionOf(other);
            if (position > heirPosition) {
                heirPosition = position;
                heir = other;
            }
        }
        if (heir < 0)
            table->Remove(key);
        else
            table->Add(key, heir + 1);
    }
    (FEntries[static_cast<size_t>(mine.Prev)].*ring).Next = mine.Next;
    (FEntries[static_cast<size_t>(mine.Next)].*ring).Prev = mine.Prev;
    mine = {id, id};
}

void TBaseHashedStringList::IndexEntry(int id, const std::string& s) {
    if (FTextIndex) WithKey(s, [&](std::string_view key) { IndexKey(FTextIndex, &TEntry::Text, key, id); });
    std::string_view name;
    if (FNameIndex && NamePart(s, name))
        WithKey(name, [&](std::string_view key) { IndexKey(FNameIndex, &TEntry::Name, key, id); });
}

void TBaseHashedStringList::UnindexEntry(int id, const std::string& s) {
    if (FTextIndex) WithKey(s, [&](std::string_view key) { UnindexKey(FTextIndex, &TEntry::Text, key, id); });
    std::string_view name;
    if (FNameIndex && NamePart(s, name))
        WithKey(name, [&](std::string_view key) { UnindexKey(FNameIndex, &TEntry::Name, key, id); });
}

void TBaseHashedStringList::Rebuild() {
    if (FTextIndex) FTextIndex->Clear();
    if (FNameIndex) FNameIndex->Clear();
    FOrder.Clear();
    FEntries.clear();
    FKeysCaseSensitive = CaseSensitive();
    if (!FHashed) return;
    FOrder.Reset(Count());
    FEntries.resize(static_cast<size_t>(Count()));
    for (int i = 0; i < Count(); ++i) { // ids follow the positions after a reset
        FEntries[static_cast<size_t>(i)].Object = Objects(i);
        IndexEntry(i, Strings(i));
    }
}

void TBaseHashedStringList::SetHashed(bool value) {
    TListGuard guard(this);
    FHashed = value;
    if (value) {
        if ((FFlags & hfTextIndex) && !FTextIndex) FTextIndex = new THashTable(FHashSize);
        if ((FFlags & hfNameIndex) && !FNameIndex) FNameIndex = new THashTable(FHashSize);
    }
    Rebuild();
}

int TBaseHashedStringList::Add(const std::string& s) { return AddObject(s, nullptr); }

int TBaseHashedStringList::AddObject(const std::string& s, TObject* obj) {
    TListGuard guard(this);
    Sync();
    const int count = Count();
    const int index = TStringList::AddObject(s, obj); // a sorted list puts it in its place
    if (FHashed && Count() > count) Entered(index, s, obj);
    return index;
}

void TBaseHashedStringList::Insert(int index, const std::string& s) {
    if (index < 0) return;
    TListGuard guard(this);
    if (index >= Count()) {
        AddObject(s, nullptr);
        return;
    }
    Sync();
    TStringList::Insert(index, s);
    if (FHashed) Entered(index, s, nullptr);
}

void TBaseHashedStringList::InsertObject(int index, const std::string& s, TObject* obj) {
    if (index < 0) return;
    TListGuard guard(this);
    Insert(index, s);
    SetObjects(std::min(index, Count() - 1), obj);
}

void TBaseHashedStringList::SetStrings(int index, const std::string& s) {
    TListGuard guard(this);
    Sync();
    const std::string old = index >= 0 && index < Count() ? Strings(index) : std::string();
    TStringList::SetStrings(index, s); // raises on a bad index and on a sorted list
    if (!FHashed) return;
    const int id = FOrder.At(index);
    UnindexEntry(id, old);
    IndexEntry(id, s);
}

void TBaseHashedStringList::SetObjects(int index, TObject* obj) {
    TListGuard guard(this);
    Sync();
    TStringList::SetObjects(index, obj); // raises on a bad index
    if (FHashed) FEntries[static_cast<size_t>(FOrder.At(index))].Object = obj;
}

void TBaseHashedStringList::Delete(int index) {
    TListGuard guard(this);
    Sync();
    if (FHashed && index >= 0 && index < Count()) {
        const int id = FOrder.At(index);
        UnindexEntry(id, Strings(index));
        FOrder.Erase(id);
    }
    TStringList::Delete(index);
}

void TBaseHashedStringList::Clear() {
    TListGuard guard(this);
    if (FTextIndex) FTextIndex->Clear();
    if (FNameIndex) FNameIndex->Clear();
    FOrder.Clear();
    FEntries.clear();
    TStringList::Clear();
}

void TBaseHashedStringList::Exchange(int index1, int index2) {
    TListGuard guard(this);
    Sync();
    TStringList::Exchange(index1, index2); // raises on a bad index
    if (!FHashed || index1 == index2) return;
    // The ids stay in their places; the texts trade them.
    const std::string s1 = Strings(index2), s2 = Strings(index1);
    const int id1 = FOrder.At(index1), id2 = FOrder.At(index2);
    UnindexEntry(id1, s1);
    UnindexEntry(id2, s2);
    IndexEntry(id1, s2);
    IndexEntry(id2, s1);
    std::swap(FEntries[static_cast<size_t>(id1)].Object, FEntries[static_cast<size_t>(id2)].Object);
}

void TBaseHashedStringList::Sort() {
    TListGuard guard(this);
    TStringList::Sort();
    Rebuild();
}

void TBaseHashedStringList::CustomSort(const TStringListSortCompare& compare) {
    TListGuard guard(this);
    TStringList::CustomSort(compare);
    Rebuild();
}

int TBaseHashedStringList::PositionOf(const THashTable* table, std::string_view key) const {
    const int id = table->ValueOf(key) - 1;
    return id < 0 ? -1 : FOrder.PositionOf(id);
}

// A look-up may rebuild the indexes first (the lists are never made const, only handed out so).
int TBaseHashedStringList::IndexOf(const std::string& s) const {
    TListGuard guard(this);
    if (!FHashed || !FTextIndex) return TStringList::IndexOf(s);
    const_cast<TBaseHashedStringList*>(this)->Sync();
    return WithKey(s, [&](std::string_view key) { return PositionOf(FTextIndex, key); });
}

int TBaseHashedStringList::IndexOfName(const std::string& name) const {
    TListGuard guard(this);
    if (!FHashed || !FNameIndex) return TStringList::IndexOfName(name);
    const_cast<TBaseHashedStringList*>(this)->Sync();
    return WithKey(name, [&](std::string_view key) { return PositionOf(FNameIndex, key); });
}

bool TBaseHashedStringList::FindObject(const std::string& s, TObject*& obj) const {
    TListGuard guard(this);
    obj = nullptr;
    if (!FHashed || !FTextIndex) {
        const int index = IndexOf(s);
        if (index >= 0) obj = Objects(index);
        return index >= 0;
    }
    const_cast<TBaseHashedStringList*>(this)->Sync();
    const int id = WithKey(s, [&](std::string_view key) { return FTextIndex->ValueOf(key); }) - 1;
    if (id >= 0) obj = FEntries[static_cast<size_t>(id)].Object;
    return id >= 0;
}

void TBaseHashedStringList::SetValues(const std::string& name, const std::string& value) {
    TListGuard guard(this);
    if (!FNameIndex) {
        FNameIndex = new THashTable(FHashSize);
        Rebuild();
    }
    TStringList::SetValues(name, value); // through the indexed look-up and changes above
}

std::string TBaseHashedStringList::QuotedText() const {
    std::string text;
    for (int i = 0; i < Count(); ++i) {
        if (i > 0) text += ",";
        text += "\"" + Strings(i) + "\"";
    }
    return text;
}

} // namespace zf
