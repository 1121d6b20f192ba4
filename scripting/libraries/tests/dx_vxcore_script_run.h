#pragma once
// Running scripts over the vector kit's library in tests: the kit started with its real canvas, and the
// program's libraries registered.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "scripting/libraries/tests/model_script_run.h"
#include "vector/scene/tests/paint_test_shapes.h"

namespace zf::testing_scripts {

inline void StartKitForScripts() {
    testing::StartPaintKit();
    RegisterProgramLibraries();
}

// Whether the two bitmaps hold the same pixels.
inline bool SamePixels(TvxBitmap* a, TvxBitmap* b) {
    return a->Width() == b->Width() && a->Height() == b->Height() &&
           std::equal(a->Bits(), a->Bits() + int64_t(a->Width()) * a->Height(), b->Bits());
}

// Pixels that are not transparent inside the rectangle.
inline int PaintedPixels(TvxBitmap* b, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (b->Pixels(x, y) >> 24) ++n;
    return n;
}

} // namespace zf::testing_scripts
