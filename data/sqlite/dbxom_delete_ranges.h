#pragma once
// Rows of a database-backed list whose objects left the list while the row itself stayed in its row
// dataset. The ranges hold row positions (counted from 0 over the list's row datasets taken one after
// another), so that the list can skip those rows when it maps an object position to its row.

#include <cstdint>

#include "framework/xom_class.h"

namespace zf {

class TDBXOMDeleteRange : public TXOMObject {
    ZF_CLASS(TDBXOMDeleteRange, TXOMObject)
public:
    explicit TDBXOMDeleteRange(TCollection* collection = nullptr) : TXOMObject(collection) {}

    // Inclusive; both -1 for a new range.
    int32_t FromRec() const { return FFromRec; }
    void SetFromRec(int32_t value) { FFromRec = value; }
    int32_t ToRec() const { return FToRec; }
    void SetToRec(int32_t value) { FToRec = value; }

    bool Contains(int32_t n) const { return FFromRec <= n && n <= FToRec; }
    // Contains n, or n lies right before or right after the range.
    bool CanContain(int32_t n) const { return Contains(n) || n + 1 == FFromRec || n == FToRec + 1; }

private:
    int32_t FFromRec = -1;
    int32_t FToRec = -1;
};

// The ranges, sorted by FromRec.
class TDBXOMDeleteRanges : public TXOMClass {
    ZF_CLASS(TDBXOMDeleteRanges, TXOMClass)
public:
    explicit TDBXOMDeleteRanges(TPersistent* owner = nullptr)
        : TXOMClass(TDBXOMDeleteRange::StaticClass(), owner) {}

    TDBXOMDeleteRange* Items(int index) const override;

    // Records row n: widens the first range that can take it (trimming a neighbour that then overlaps)
    // or adds a range [n, n]. None for n below 0.
    TDBXOMDeleteRange* AddIndex(int32_t n);
    // The first range that contains n; none.
    TDBXOMDeleteRange* FindIndex(int32_t n) const;
    // How many recorded rows a list position skips: the row of object position n is n + OffsetFor(n).
    int32_t OffsetFor(int32_t n) const;
    // How many recorded rows lie before row n (the inverse of OffsetFor: position = row - this).
    int32_t CountBefore(int32_t row) const;
    // Rows from..from+count-1 left their datasets: those recorded go, later ones move down by count.
    void RowsRemoved(int32_t from, int32_t count);
};

} // namespace zf
