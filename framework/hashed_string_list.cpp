#include "framework/hashed_string_list.h"

#include <algorithm>

#include "rtl/string_utils.h"

namespace zf {

ZF_IMPLEMENT_CLASS(THashTable)
ZF_IMPLEMENT_CLASS(TBaseHashedStringList)
ZF_IMPLEMENT_CLASS(TMyHashedStringList)

// --- THashTable ---------------------------------------------------------------------------------

THashTable::THashTable(int size) : FBuckets(static_cast<size_t>(std::max(size, 1)), nullptr) {}

THashTable::~THashTable() { Clear(); }

uint32_t THashTable::Hash(const std::string& key) {
    uint32_t h = 0;
    for (unsigned char b : key) h = h * 65599u + b;
    return h;
}

THashTable::Node* THashTable::Find(const std::string& key) const {
    for (Node* n = FBuckets[Hash(key) % FBuckets.size()]; n; n = n->Next)
        if (n->Key == key) return n;
    return nullptr;
}

void THashTable::Add(const std::string& key, int value) {
    if (Node* n = Find(key)) {
        n->Value = value;
        return;
    }
    Node*& head = FBuckets[Hash(key) % FBuckets.size()];
    head = new Node{key, value, head};
    ++FCount;
}

bool THashTable::Lookup(const std::string& key, int& value) const {
    Node* n = Find(key);
    value = n ? n->Value : 0;
    return n != nullptr;
}

int THashTable::ValueOf(const std::string& key) const {
    int value;
    Lookup(key, value);
    return value;
}

bool THashTable::Remove(const std::string& key) {
    for (Node** link = &FBuckets[Hash(key) % FBuckets.size()]; *link; link = &(*link)->Next) {
        if ((*link)->Key != key) continue;
        Node* dead = *link;
        *link = dead->Next;
        delete dead;
        --FCount;
        return true;
    }
    return false;
}

void THashTable::Clear() {
    for (Node*& head : FBuckets) {
        while (head) {
            Node* next = head->Next;
            delete head;
            head = next;
        }
    }
    FCount = 0;
}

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

std::string TBaseHashedStringList::Key(const std::string& s) const {
    return CaseSensitive() ? s : AnsiUpperCase(s);
}

bool TBaseHashedStringList::NamePart(const std::string& s, std::string& name) {
    size_t eq = s.find('=');
    if (eq == std::string::npos) return false;
    name = s.substr(0, eq);
    return true;
}

void TBaseHashedStringList::IndexKey(THashTable* table, const std::string& key, int index) {
    if (table) table->Add(key, index + 1);
}

void TBaseHashedStringList::IndexEntry(int index) {
    if (!FHashed) return;
    const std::string s = Strings(index);
    IndexKey(FTextIndex, Key(s), index);
    std::string name;
    if (FNameIndex && NamePart(s, name)) IndexKey(FNameIndex, Key(name), index);
}

// Removes the key when it points at index; when another entry carries the same key, it takes it over.
void TBaseHashedStringList::UnindexKey(THashTable* table, const std::string& key, int index, bool names) {
    int value;
    if (!table || !table->Lookup(key, value) || value != index + 1) return;
    table->Remove(key);
    for (int i = Count() - 1; i >= 0; --i) {
        if (i == index) continue;
        std::string other = Strings(i);
        if (names && !NamePart(other, other)) continue;
        if (Key(other) == key) {
            table->Add(key, i + 1);
            break;
        }
    }
}

void TBaseHashedStringList::UnindexEntry(int index) {
    if (!FHashed) return;
    const std::string s = Strings(index);
    UnindexKey(FTextIndex, Key(s), index, false);
    std::string name;
    if (FNameIndex && NamePart(s, name)) UnindexKey(FNameIndex, Key(name), index, true);
}

void TBaseHashedStringList::Rebuild() {
    if (FTextIndex) FTextIndex->Clear();
    if (FNameIndex) FNameIndex->Clear();
    if (!FHashed) return;
    for (int i = 0; i < Count(); ++i) IndexEntry(i);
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
    int count = Count();
    int index = TStringList::AddObject(s, obj);
    if (Sorted())
        Rebuild(); // a sorted insert shifts the entries after it
    else if (Count() > count)
        IndexEntry(index);
    return index;
}

void TBaseHashedStringList::Insert(int index, const std::string& s) {
    if (index < 0) return;
    TListGuard guard(this);
    if (index >= Count()) {
        TStringList::AddObject(s, nullptr);
        IndexEntry(Count() - 1);
        return;
    }
    TStringList::Insert(index, s);
    Rebuild();
}

void TBaseHashedStringList::InsertObject(int index, const std::string& s, TObject* obj) {
    if (index < 0) return;
    TListGuard guard(this);
    Insert(index, s);
    SetObjects(std::min(index, Count() - 1), obj);
}

void TBaseHashedStringList::SetStrings(int index, const std::string& s) {
    TListGuard guard(this);
    if (index >= 0 && index < Count()) UnindexEntry(index);
    TStringList::SetStrings(index, s);
    IndexEntry(index);
}

void TBaseHashedStringList::Delete(int index) {
    TListGuard guard(this);
    if (index >= 0 && index < Count() && FHashed) {
        UnindexEntry(index);
        auto shift = [index](int& value) {
            if (value > index + 1) --value;
        };
        if (FTextIndex) FTextIndex->ForEachValue(shift);
        if (FNameIndex) FNameIndex->ForEachValue(shift);
    }
    TStringList::Delete(index);
}

void TBaseHashedStringList::Clear() {
    TListGuard guard(this);
    if (FTextIndex) FTextIndex->Clear();
    if (FNameIndex) FNameIndex->Clear();
    TStringList::Clear();
}

void TBaseHashedStringList::Exchange(int index1, int index2) {
    TListGuard guard(this);
    TStringList::Exchange(index1, index2);
    IndexEntry(index1);
    IndexEntry(index2);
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

int TBaseHashedStringList::IndexOf(const std::string& s) const {
    TListGuard guard(this);
    if (FHashed && FTextIndex) return FTextIndex->ValueOf(Key(s)) - 1;
    return TStringList::IndexOf(s);
}

int TBaseHashedStringList::IndexOfName(const std::string& name) const {
    TListGuard guard(this);
    if (FHashed && FNameIndex) return FNameIndex->ValueOf(Key(name)) - 1;
    return TStringList::IndexOfName(name);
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
