#pragma once
// A statement text that stays the same for the program's life. Each one gets a slot when it is made, and
// every store keeps its prepared statement in that slot: the writers called once an item neither build nor
// hash the text to find it.

#include <cstddef>

namespace zf {

class TFixedSql {
public:
    // text must outlive the program's stores (a literal).
    explicit TFixedSql(const char* text);
    TFixedSql(const TFixedSql&) = delete;
    TFixedSql& operator=(const TFixedSql&) = delete;

    const char* Text() const { return FText; }
    size_t Slot() const { return FSlot; }

private:
    const char* FText;
    size_t FSlot;
};

} // namespace zf
