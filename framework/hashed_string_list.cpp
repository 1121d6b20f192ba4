#include "framework/hashed_string_list.h"

#include <algorithm>
#include <bit>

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
    return FHashed && FOrder.size() == static_cast<size_t>(Count()) && FKeysCaseSensitive == CaseSensitive();
}

void TBaseHashedStringList::Sync() {
    if (FHashed && !IndexCurrent()) Rebuild();
}

namespace {

constexpr int FirstChunkBits = 4;

// The chunk holding an id and the id's place in it: chunk k holds 16 << k entries.
inline void ChunkOf(int id, size_t& chunk, size_t& place) {
    const auto n = static_cast<uint32_t>(id) + (1u << FirstChunkBits);
    const int top = std::bit_width(n) - 1;
    chunk = static_cast<size_t>(top - FirstChunkBits);
    place = n - (1u << top);
}

} // namespace

TBaseHashedStringList::TEntry& TBaseHashedStringList::Entry(int id) const {
    size_t chunk, place;
    ChunkOf(id, chunk, place);
    return FChunks[chunk][place];
}

void TBaseHashedStringList::ClearEntries() {
    FFound.store(NoneFound, std::memory_order_relaxed);
    FOrder.clear();
    FChunks.clear();
    FIds = 0;
    FFreeIds.clear();
}

int TBaseHashedStringList::NewId() {
    if (!FFreeIds.empty()) {
        const int id = FFreeIds.back();
        FFreeIds.pop_back();
        return id;
    }
    size_t chunk, place;
    ChunkOf(FIds, chunk, place);
    if (chunk >= FChunks.size()) FChunks.push_back(std::make_unique<TEntry[]>(size_t{1} << (FirstChunkBits + chunk)));
    Entry(FIds).Id = FIds;
    return FIds++;
}

int TBaseHashedStringList::Entered(int index, const std::string& s, TObject* obj) {
    const int id = NewId();
    TEntry& entry = Entry(id);
    entry.Object = obj;
    FFound.store(NoneFound, std::memory_order_relaxed);
    FOrder.insert(static_cast<size_t>(index), &entry);
    IndexEntry(id, s);
    return id;
}

int TBaseHashedStringList::PositionOfEntry(int id) const {
    TEntry& entry = Entry(id);
    const auto position = static_cast<int>(FOrder.Position(entry.Block, &entry));
    if (position >= 0)
        FFound.store(static_cast<uint64_t>(position) << 32 | static_cast<uint32_t>(id), std::memory_order_relaxed);
    return position;
}

TBaseHashedStringList::TEntry& TBaseHashedStringList::EntryAt(int index) const {
    const uint64_t found = FFound.load(std::memory_order_relaxed);
    if (found != NoneFound && static_cast<int>(found >> 32) == index) return Entry(static_cast<int>(found & UINT32_MAX));
    return *FOrder[static_cast<size_t>(index)];
}

void TBaseHashedStringList::IndexKey(THashTable* table, TRingOf ring, std::string_view key, int id) {
    if (!table) return;
    TKeyRing& mine = Entry(id).*ring;
    mine = {id, id};
    int last;
    if (table->Lookup(key, last)) {
        TKeyRing& before = Entry(last - 1).*ring;
        mine = {before.Next, last - 1};
        (Entry(before.Next).*ring).Prev = id;
        before.Next = id;
    }
    table->Add(key, id + 1); // an entry entered later takes the key
}

// When the key names this entry it passes to the one that stands last of the others sharing it.
void TBaseHashedStringList::UnindexKey(THashTable* table, TRingOf ring, std::string_view key, int id) {
    if (!table) return;
    TKeyRing& mine = Entry(id).*ring;
    int named;
    if (table->Lookup(key, named) && named == id + 1) {
        int heir = -1, heirPosition = -1;
        for (int other = mine.Next; other != id; other = (Entry(other).*ring).Next) {
            const int position = PositionOfEntry(other);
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
    (Entry(mine.Prev).*ring).Next = mine.Next;
    (Entry(mine.Next).*ring).Prev = mine.Prev;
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
    ClearEntries();
    FKeysCaseSensitive = CaseSensitive();
    if (!FHashed) return;
    for (int i = 0; i < Count(); ++i) Entered(i, Strings(i), Objects(i));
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
    const int id = EntryAt(index).Id;
    UnindexEntry(id, old);
    IndexEntry(id, s);
}

void TBaseHashedStringList::SetObjects(int index, TObject* obj) {
    TListGuard guard(this);
    Sync();
    TStringList::SetObjects(index, obj); // raises on a bad index
    if (FHashed) EntryAt(index).Object = obj;
}

void TBaseHashedStringList::Delete(int index) {
    TListGuard guard(this);
    Sync();
    if (FHashed && index >= 0 && index < Count()) {
        const int id = EntryAt(index).Id;
        UnindexEntry(id, Strings(index));
        FFound.store(NoneFound, std::memory_order_relaxed);
        FOrder.erase(static_cast<size_t>(index));
        FFreeIds.push_back(id);
    }
    TStringList::Delete(index);
}

void TBaseHashedStringList::Clear() {
    TListGuard guard(this);
    if (FTextIndex) FTextIndex->Clear();
    if (FNameIndex) FNameIndex->Clear();
    ClearEntries();
    TStringList::Clear();
}

void TBaseHashedStringList::Exchange(int index1, int index2) {
    TListGuard guard(this);
    Sync();
    TStringList::Exchange(index1, index2); // raises on a bad index
    if (!FHashed || index1 == index2) return;
    // The ids stay in their places; the texts trade them.
    const std::string s1 = Strings(index2), s2 = Strings(index1);
    const int id1 = FOrder[static_cast<size_t>(index1)]->Id, id2 = FOrder[static_cast<size_t>(index2)]->Id;
    UnindexEntry(id1, s1);
    UnindexEntry(id2, s2);
    IndexEntry(id1, s2);
    IndexEntry(id2, s1);
    std::swap(Entry(id1).Object, Entry(id2).Object);
}

void TBaseHashedStringList::Sort() {
    TListGuard guard(this);
    TStringList::Sort(); // rebuilds through CustomSort
}

void TBaseHashedStringList::CustomSort(const TStringListSortCompare& compare) {
    TListGuard guard(this);
    TStringList::CustomSort(compare);
    Rebuild();
}

int TBaseHashedStringList::PositionOf(const THashTable* table, std::string_view key) const {
    const int id = table->ValueOf(key) - 1;
    return id < 0 ? -1 : PositionOfEntry(id);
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
    if (id >= 0) obj = Entry(id).Object;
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
        text += '"';
        text += Strings(i);
        text += '"';
    }
    return text;
}

} // namespace zf
