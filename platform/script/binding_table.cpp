#include "platform/script/binding_table.h"

#include <algorithm>

namespace zf::script {

std::vector<TBindingTable::TEntry>::const_iterator TBindingTable::LowerBound(std::string_view lower) const {
    return std::lower_bound(FEntries.begin(), FEntries.end(), lower,
                            [](const TEntry& e, std::string_view name) { return std::string_view(e.Lower) < name; });
}

TBindingTable::~TBindingTable() {
    for (size_t i = 0; i < FFirst.Made; ++i) FFirst.At(i)->~TBinding();
    for (const auto& block : FMore)
        for (size_t i = 0; i < block->Made; ++i) block->At(i)->~TBinding();
}

TBinding* TBindingTable::Find(std::string_view lower) const {
    auto it = LowerBound(lower);
    return it != FEntries.end() && it->Lower == lower ? it->Binding : nullptr;
}

TBinding& TBindingTable::Add(std::string lower, bool& made) {
    auto it = LowerBound(lower);
    if (it != FEntries.end() && it->Lower == lower) {
        made = false;
        return *it->Binding;
    }
    TBinding* record;
    if (!FFree.empty()) {
        record = FFree.back();
        FFree.pop_back();
    } else {
        TBlock* block = FMore.empty() ? &FFirst : FMore.back().get();
        if (block->Made == kBlock) {
            FMore.push_back(std::unique_ptr<TBlock>(new TBlock)); // its bytes left as they are
            block = FMore.back().get();
        }
        record = new (block->At(block->Made)) TBinding();
        ++block->Made;
    }
    const auto at = it - FEntries.begin();
    if (FEntries.empty()) FEntries.reserve(kBlock);
    FEntries.insert(FEntries.begin() + at, TEntry{std::move(lower), record});
    made = true;
    return *record;
}

bool TBindingTable::Remove(std::string_view lower) {
    auto it = LowerBound(lower);
    if (it == FEntries.end() || it->Lower != lower) return false;
    TBinding* record = it->Binding;
    FEntries.erase(it);
    *record = TBinding();
    FFree.push_back(record);
    return true;
}

} // namespace zf::script
