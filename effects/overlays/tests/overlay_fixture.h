#pragma once
// What the overlay tests share: the kit's canvas (text and pictures are drawn through it), the model and
// macro units (captions expand masks), plain pictures, logos made by ImageMagick and pixel counting.

#include <gtest/gtest.h>

#include <string>

#include "imaging/bitmap32.h"
#include "rtl/point_rect.h"
#include "macros/tests/macro_fixture.h"
#include "testkit/run_tool.h"
#include "vector/core/canvas_gdiplus.h"
#include "vector/core/color.h"
#include "vector/core/kit_start.h"

namespace zf {

class TOverlayTest : public TMacroTest {
protected:
    static void SetUpTestSuite() {
        VxKitInit();
        VxKitInitGdiPlus();
    }
    static Owned<TvxBitmap32> Plain(int w, int h, TvxColor color) {
        auto bitmap = MakeOwned<TvxBitmap32>();
        bitmap->SetSize(w, h);
        bitmap->Clear(color);
        return bitmap;
    }
    // A PNG that ImageMagick draws from its arguments, e.g. "-size 200x100 xc:red".
    std::string Drawn(const std::string& name, const std::string& drawing) {
        const std::string file = FFiles.File(name);
        testkit::MustRunTool("convert " + drawing + " '" + file + "'");
        return file;
    }
    // Pixels that differ from background, and their bounds (right and bottom exclusive).
    static int Changed(TvxBitmap32* bitmap, TvxColor background, TRect* bounds = nullptr) {
        int count = 0;
        TRect r{bitmap->Width(), bitmap->Height(), -1, -1};
        for (int y = 0; y < bitmap->Height(); ++y)
            for (int x = 0; x < bitmap->Width(); ++x)
                if (bitmap->Pixels(x, y) != background) {
                    ++count;
                    r.Left = std::min(r.Left, x), r.Top = std::min(r.Top, y);
                    r.Right = std::max(r.Right, x + 1), r.Bottom = std::max(r.Bottom, y + 1);
                }
        if (bounds) *bounds = r;
        return count;
    }
};

} // namespace zf
