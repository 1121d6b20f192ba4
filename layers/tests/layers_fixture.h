#pragma once
// Shared set-up of the layer tests: the kit's canvas, and small pictures and layers to work on.

#include <gtest/gtest.h>

#include <cstdint>

#include "layers/layer_base.h"
#include "layers/layer_lists.h"
#include "layers/undo_stack.h"
#include "rtl/object.h"
#include "vector/core/bitmap.h"
#include "vector/core/canvas_gdiplus.h"
#include "vector/core/kit_start.h"

namespace zf::testkit {

class LayersTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        VxKitInit();
        VxKitInitGdiPlus();
    }
};

// A plain layer whose picture is a W x H block of one opaque colour lying at (x, y).
inline Owned<TvxLayer> BlockLayer(int W, int H, TvxColor color = 0xFF2040C0, float x = 0, float y = 0) {
    Owned<TvxLayer> layer = MakeOwned<TvxLayer>();
    layer->SetBounds(x, y, float(W), float(H));
    layer->Bitmap()->SetSize(W, H);
    layer->Bitmap()->Clear(color);
    layer->SetBitmapRect({x, y, x + W, y + H});
    return layer;
}

inline int AlphaOf(TvxColor c) {
    return int(c >> 24);
}

// The number of pixels with any alpha.
inline int CoveredPixels(TvxBitmap* b) {
    int n = 0;
    for (int y = 0; y < b->Height(); ++y)
        for (int x = 0; x < b->Width(); ++x) n += AlphaOf(b->Pixels(x, y)) > 0;
    return n;
}

// A layer list with its history, on a clock the test moves past the merge window between changes.
struct History {
    TvxLayers layers;
    TvxLayerHistory history{&layers};
    double now = 1000;
    History() {
        history.Stack()->SetClock([this] { return now; });
        history.Stack()->SetButtonDown([] { return false; });
    }
    void Later() { now += 1000; }
    TvxLayeredImageStack* Stack() { return history.Stack(); }
};

} // namespace zf::testkit
