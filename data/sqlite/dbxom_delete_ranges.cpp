/*
 * Keeps the rows a list skips as inclusive ranges and converts between list positions and rows
 * with them. AddIndex grows the set row by row and keeps it sorted and free of overlap; OffsetFor
 * relies on that order, and the sums in OffsetFor and CountBefore would count a shared row twice.
 * RowsRemoved renumbers the ranges when rows leave the datasets themselves.
 */
#include "data/sqlite/dbxom_delete_ranges.h"

#include <algorithm>

namespace zf {

ZF_PUBLISHED(TDBXOMDeleteRange) {
    c.Property("FromRec", &TDBXOMDeleteRange::FromRec, &TDBXOMDeleteRange::SetFromRec).Default(-1);
    c.Property("ToRec", &TDBXOMDeleteRange::ToRec, &TDBXOMDeleteRange::SetToRec).Default(-1);
}

ZF_IMPLEMENT_CLASS(TDBXOMDeleteRanges)

TDBXOMDeleteRange* TDBXOMDeleteRanges::Items(int index) const {
    return static_cast<TDBXOMDeleteRange*>(TXOMClass::Items(index));
}

// Touching ranges are not merged: with [3, 4] and [6, 7], adding 5 gives [3, 5] and [6, 7]. Adding
// 6 then meets [3, 5] first and widens it to [3, 6], and the trim cuts the neighbour to [7, 7].
TDBXOMDeleteRange* TDBXOMDeleteRanges::AddIndex(int32_t n) {
    if (n < 0) return nullptr;
    TXOMListLock lock(this);
    for (int i = 0; i < Count(); ++i) {
        TDBXOMDeleteRange* range = Items(i);
        if (!range->CanContain(n)) continue;
        if (n < range->FromRec())
            range->SetFromRec(n);
        else if (range->ToRec() < n)
            range->SetToRec(n);
        // A neighbour that now shares an end with the widened range gives that row up.
        if (i + 1 < Count()) {
            TDBXOMDeleteRange* next = Items(i + 1);
            if (next->FromRec() == range->ToRec()) {
                next->SetFromRec(next->FromRec() + 1);
                if (next->ToRec() < next->FromRec()) next->Free();
            }
        }
        if (i > 0) {
            TDBXOMDeleteRange* previous = Items(i - 1);
            if (previous->ToRec() == range->FromRec()) {
                previous->SetToRec(previous->ToRec() - 1);
                if (previous->ToRec() < previous->FromRec()) previous->Free();
            }
        }
        return range;
    }
    auto* range = static_cast<TDBXOMDeleteRange*>(Add());
    range->SetFromRec(n);
    range->SetToRec(n);
    // Add appends, so a range for an earlier row would stand out of order, and the neighbour
    // checks above and OffsetFor need ascending FromRec.
    if (Count() > 1)
        TCollection::Sort([](TCollectionItem* a, TCollectionItem* b) {
            int32_t x = static_cast<TDBXOMDeleteRange*>(a)->FromRec();
            int32_t y = static_cast<TDBXOMDeleteRange*>(b)->FromRec();
            return x < y ? -1 : x > y ? 1 : 0;
        });
    return range;
}

TDBXOMDeleteRange* TDBXOMDeleteRanges::FindIndex(int32_t n) const {
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Contains(n)) return Items(i);
    return nullptr;
}

// Each counted range moves the candidate row past its own rows only, so that several ranges add up to
// exactly the rows they hold.
int32_t TDBXOMDeleteRanges::OffsetFor(int32_t n) const {
    // With [2, 3] and [5, 5], position 3 lies in the first range: total 2, candidate 5. That lies
    // in the second: total 3, so the row is 6.
    int32_t total = 0;
    int32_t position = n;
    for (int i = 0; i < Count(); ++i) {
        TDBXOMDeleteRange* range = Items(i);
        if (range->Contains(position) || range->ToRec() <= position) {
            total += range->ToRec() - range->FromRec() + 1;
            position = n + total;
        }
    }
    return total;
}

int32_t TDBXOMDeleteRanges::CountBefore(int32_t row) const {
    int32_t total = 0;
    for (int i = 0; i < Count(); ++i) {
        TDBXOMDeleteRange* range = Items(i);
        // Stops at the row before the one asked for: with [2, 3] and [5, 5], row 6 counts 2 + 1 =
        // 3 and so has position 3.
        int32_t last = std::min(range->ToRec(), row - 1);
        if (last >= range->FromRec()) total += last - range->FromRec() + 1;
    }
    return total;
}

void TDBXOMDeleteRanges::RowsRemoved(int32_t from, int32_t count) {
    if (count <= 0) return;
    TXOMListLock lock(this);
    int32_t end = from + count; // first row after the removed ones
    // Backwards, so that freeing a range does not shift the indexes still to visit.
    for (int i = Count() - 1; i >= 0; --i) {
        TDBXOMDeleteRange* range = Items(i);
        if (range->ToRec() < from) continue;
        // What stays of the range before and after the removed rows, joined and moved down.
        int32_t before = std::max(0, std::min(range->ToRec(), from - 1) - range->FromRec() + 1);
        int32_t after = std::max(0, range->ToRec() - std::max(range->FromRec(), end) + 1);
        if (before + after == 0) {
            range->Free();
            continue;
        }
        // Removing rows 4 to 6 leaves [2, 8] with 2 rows before and 2 after, so [2, 5]. [5, 8]
        // begins inside the gap and becomes [4, 5]; [9, 10] moves down to [6, 7].
        int32_t first = range->FromRec() < from ? range->FromRec() : range->FromRec() - count;
        if (range->FromRec() >= from && range->FromRec() < end) first = from;
        range->SetFromRec(first);
        range->SetToRec(first + before + after - 1);
    }
}

} // namespace zf
