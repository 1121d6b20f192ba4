#pragma once
// The names a scripter binds, kept sorted by their lower-case spelling (the order compiled scripts refer to
// them in), with their records in blocks the table owns: a record keeps its address while its name is
// bound, and a scripter's first names cost no allocation of their own, where a node and a record each did.

#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/script/bindings.h"

namespace zf::script {

class TBindingTable {
public:
    TBindingTable() = default;
    ~TBindingTable();
    TBindingTable(const TBindingTable&) = delete;
    TBindingTable& operator=(const TBindingTable&) = delete;

    // The record bound to a lower-case name; nullptr for none.
    TBinding* Find(std::string_view lower) const;
    // The record of a lower-case name, an empty one (made true) when the name was not bound.
    TBinding& Add(std::string lower, bool& made);
    // Empties the name's record for reuse; false when the name was not bound.
    bool Remove(std::string_view lower);
    size_t Size() const { return FEntries.size(); }

    struct TEntry {
        std::string Lower;
        TBinding* Binding;
    };
    // In the order of their lower-case names. Adding a name moves the entries (not the records).
    const std::vector<TEntry>& Entries() const { return FEntries; }

private:
    static constexpr size_t kBlock = 16;
    // Room for records, each made when first handed out.
    struct TBlock {
        alignas(TBinding) std::byte Bytes[kBlock * sizeof(TBinding)];
        size_t Made = 0;
        TBinding* At(size_t i) { return std::launder(reinterpret_cast<TBinding*>(Bytes)) + i; }
    };
    std::vector<TEntry> FEntries;
    TBlock FFirst; // most scripters bind fewer names than this holds
    std::vector<std::unique_ptr<TBlock>> FMore;
    std::vector<TBinding*> FFree; // emptied records, handed out again first

    std::vector<TEntry>::const_iterator LowerBound(std::string_view lower) const;
};

} // namespace zf::script
