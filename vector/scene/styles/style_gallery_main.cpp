// Renders every style of the built-in style (or of a style text file given as the second argument) into one
// PNG for review: a tile per style, in stream order, with its name under it.
//
//   zf_style_gallery <output.png> [style.txt]
#include <iostream>
#include <string>

#include "rtl/file_stream.h"
#include "rtl/string_list.h"
#include "vector/core/bitmap.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/canvas_gdiplus.h"
#include "vector/core/kit_start.h"
#include "vector/scene/control.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/resource_objects.h"
#include "vector/scene/style_resources.h"

int main(int argc, char** argv) {
    using namespace zf;
    if (argc < 2) {
        std::cerr << "usage: zf_style_gallery <output.png> [style.txt]\n";
        return 2;
    }
    VxKitInit();
    VxKitInitGdiPlus();
    VxSceneKitInit();
    VxScenePaintInit();
    auto sheet = MakeOwned<TvxResources>();
    TvxObject* root = nullptr;
    if (argc > 2) {
        sheet->Resource()->LoadFromFile(argv[2]);
        root = sheet->Root();
    } else {
        root = LoadBuiltinStyle();
    }
    if (!root) {
        std::cerr << "no style to show\n";
        return 1;
    }
    constexpr int Columns = 8, TileW = 180, TileH = 90, Pad = 20;
    const int rows = (root->ChildrenCount() + Columns - 1) / Columns;
    auto gallery = MakeOwned<TvxBitmap>(Columns * TileW, rows * TileH);
    gallery->Clear(0xFF2B2B2B);
    TvxCanvas* canvas = gallery->Canvas();
    canvas->Font()->SetFamily("DejaVu Sans");
    canvas->Font()->SetSize(9);
    for (int i = 0; i < root->ChildrenCount(); ++i) {
        TvxObject* style = root->Children(i);
        const float x = float(i % Columns * TileW), y = float(i / Columns * TileH);
        const TvxRect tile{x + Pad, y + 8, x + TileW - Pad, y + TileH - 26};
        if (style->IsVisual()) {
            Owned<TvxObject> copy(style->Clone(nullptr));
            TvxVisualObject* v = copy->Visual();
            v->SetDesignHideAll(false);
            v->SetAlign(vaNone);
            v->SetBounds(0, 0, tile.Right - tile.Left, tile.Bottom - tile.Top);
            canvas->BeginScene();
            v->PaintTo(canvas, tile);
            canvas->EndScene();
        }
        canvas->BeginScene();
        canvas->Fill()->SetStyle(vxBrushSolid);
        canvas->Fill()->SetSolidColor(0xFFE0E0E0);
        const TvxRect label{x + 4, y + TileH - 22, x + TileW - 4, y + TileH - 4};
        canvas->FillText(label, label, style->ResourceName() + " (" + style->ClassName() + ")", false, 1,
                         vxTextAlignCenter, vxTextAlignCenter);
        canvas->EndScene();
    }
    TFileStream out(argv[1], fmCreate);
    gallery->SaveBmpToStream(&out);
    return 0;
}
