#pragma once
// Splits a per-row pixel loop over the machine's cores. Each row is computed by exactly one thread from the
// same inputs, so the result does not depend on how many threads ran.

#include <functional>

namespace zf {

// 0 (the default) uses every core; 1 keeps every adjustment on the calling thread.
void SetAdjustThreadCount(int count);
int AdjustThreadCount();

// Runs rows(first, last) over [0, height) in bands; after each band the calling thread gets done(lastRow)
// (for progress), so callbacks run on the caller's thread only. Small pictures stay on one thread.
void ForEachRowBand(int height, int64_t pixelsPerRow, const std::function<void(int first, int last)>& rows,
                    const std::function<void(int lastRow)>& done = {});

} // namespace zf
