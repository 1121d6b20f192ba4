/*
 * Gives every statement text its own slot number from one process-wide counter starting at 0.
 */
#include "catalog/store/fixed_sql.h"

#include <atomic>

namespace zf {

namespace {

size_t NextSlot() {
    static std::atomic<size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

TFixedSql::TFixedSql(const char* text) : FText(text), FSlot(NextSlot()) {}

} // namespace zf
