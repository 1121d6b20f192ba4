/*
 * Looks up rows of the tag dictionary by number or by name. The rows are constant arrays; a
 * registry built on first use holds hash maps from tag number and text to row index, plus a lock
 * for callers. Lookups go through Slot and Registry, which build it when needed, and hand out a
 * copy of the row. DoneTagTables drops the registry, and a later lookup builds it anew.
 */
#include "metadata/tag_tables.h"

#include <atomic>
#include <memory>
#include <mutex>

#include "framework/named_lock.h"
#include "metadata/hash_maps.h"
#include "rtl/string_list.h"

namespace zf {

std::string DexifDataSep = ",";
std::string DexifDelim = " = ";
std::string DexifDecodeSep = ",";

namespace {

struct TTableSlot {
    TIntegerHashMap Numbers;
    TAnsiStringHashMap Names;
    const TTagEntry* Rows = nullptr;
    int Count = 0;
};

struct TTagRegistry {
    TxomCriticalSection Lock{"uIPTCTable.IPTCCritical"};
    TTableSlot Slots[RegisteredTagTables];
};

// Read without the mutex on each lookup; the mutex only keeps building and freeing apart.
std::atomic<TTagRegistry*> gRegistry{nullptr};
std::mutex gBuildMutex;

void Register(TTableSlot& slot, const TTagTableRows& table) {
    slot.Rows = table.Rows;
    slot.Count = table.Count;
    for (int i = 0; i < table.Count; ++i) {
        const TTagEntry& row = table.Rows[i];
        slot.Numbers.Insert(row.Tag, i);
        slot.Names.Insert(row.Name, i);
        // Descriptions share the map with names, so a lookup by name also accepts a description;
        // empty ones are left out.
        if (*row.Desc) slot.Names.Insert(row.Desc, i);
    }
}

const TTagRegistry& Registry() {
    TTagRegistry* registry = gRegistry.load(std::memory_order_acquire);
    if (!registry) {
        BuildTagTables();
        // Loaded again because another thread may have built the registry first, in which case
        // BuildTagTables did nothing.
        registry = gRegistry.load(std::memory_order_acquire);
    }
    return *registry;
}

const TTableSlot* Slot(int tableNumber) {
    // Sub-tables from 27 up have no index, so lookups by number or name find nothing in them.
    if (tableNumber < 0 || tableNumber >= RegisteredTagTables) return nullptr;
    return &Registry().Slots[tableNumber];
}

} // namespace

TIFDTypes IFDTypesFromFlags(int flags) {
    // Bits above the six kinds are dropped: 65 & 63 leaves 1, which is itBase alone.
    return TIFDTypes::FromBits(static_cast<uint64_t>(flags) & AllIFDKindFlags);
}

void BuildTagTables() {
    std::lock_guard guard(gBuildMutex);
    if (gRegistry.load(std::memory_order_acquire)) return;
    auto registry = std::make_unique<TTagRegistry>();
    for (int n = 0; n < RegisteredTagTables; ++n) Register(registry->Slots[n], tagrows::AllTables[n]);
    // Published only when complete; the release order lets a thread that sees the pointer see the
    // filled maps too.
    gRegistry.store(registry.release(), std::memory_order_release);
}

// No thread may still be inside a lookup or hold the pointer from IPTCCritical, since both refer
// to the registry deleted here. Rows already copied remain usable, as their texts are not part of
// it.
void DoneTagTables() {
    std::lock_guard guard(gBuildMutex);
    delete gRegistry.exchange(nullptr, std::memory_order_acq_rel);
}

TxomCriticalSection* IPTCCritical() {
    return const_cast<TxomCriticalSection*>(&Registry().Lock);
}

bool FindTableEntry(int tableNumber, int tag, TTagEntry& entry) {
    // Emptied first, so a failed lookup does not leave the row of an earlier one.
    entry = TTagEntry();
    const TTableSlot* slot = Slot(tableNumber);
    int32_t index;
    if (!slot || !slot->Numbers.Find(tag, index)) return false;
    entry = slot->Rows[index];
    return true;
}

bool FindTableEntryByName(int tableNumber, const std::string& name, TTagEntry& entry) {
    entry = TTagEntry();
    const TTableSlot* slot = Slot(tableNumber);
    int32_t index;
    if (!slot || !slot->Names.Find(name, index)) return false;
    entry = slot->Rows[index];
    return true;
}

// Tables are tried in a fixed order whatever the set holds: with itBase and itGps both given, a
// number known to table 0 never reaches table 1.
bool FindTagEntry(int tag, TIFDTypes kinds, TTagEntry& entry) {
    if (kinds.Contains(itBase) || kinds.Contains(itExif) || kinds.Contains(itInterExif))
        if (FindTableEntry(0, tag, entry)) return true;
    if (kinds.Contains(itGps) && FindTableEntry(1, tag, entry)) return true;
    if (kinds.Contains(itIPTC) && FindTableEntry(2, tag, entry)) return true;
    if (kinds.Contains(itMakerNotes))
        for (int n = 3; n <= 14; ++n)
            if (FindTableEntry(n, tag, entry)) return true;
    // Needed when kinds is empty, as no lookup has then cleared the entry.
    entry = TTagEntry();
    return false;
}

bool FindExifTagEntry(int tag, TTagEntry& entry) { return FindTableEntry(0, tag, entry); }
bool FindIptcTagEntry(int dataset, TTagEntry& entry) { return FindTableEntry(2, dataset, entry); }
bool FindExifTag(const std::string& name, TTagEntry& entry) { return FindTableEntryByName(0, name, entry); }
bool FindIptcTag(const std::string& name, TTagEntry& entry) { return FindTableEntryByName(2, name, entry); }

namespace {

std::string DescOf(int tableNumber, const std::string& name) {
    TTagEntry entry;
    if (FindTableEntryByName(tableNumber, name, entry) && *entry.Desc) return entry.Desc;
    return name;
}

} // namespace

std::string FindExifDesc(const std::string& name) { return DescOf(0, name); }
std::string FindIPTCDesc(const std::string& name) { return DescOf(2, name); }

const TTagEntry* TagTableRows(int tableNumber, int& count) {
    count = 0;
    // The limit here is ttTableCount, so the sub-tables can be listed although they are not
    // indexed.
    if (tableNumber < 0 || tableNumber >= ttTableCount) return nullptr;
    count = tagrows::AllTables[tableNumber].Count;
    return tagrows::AllTables[tableNumber].Rows;
}

void EnumTagTable(int tableNumber, TStrings* list) {
    // Makes sure the registry exists even when list is nullptr; the rows themselves do not depend
    // on it.
    Registry();
    if (!list) return;
    int count;
    const TTagEntry* rows = TagTableRows(tableNumber, count);
    for (int i = 0; i < count; ++i) list->Add(rows[i].Name);
}

void EnumExifTagTable(TStrings* list) { EnumTagTable(0, list); }
void EnumGpsTagTable(TStrings* list) { EnumTagTable(1, list); }
void EnumIptcTagTable(TStrings* list) { EnumTagTable(2, list); }

} // namespace zf
