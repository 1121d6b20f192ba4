// Renders every style of the built-in style (or of a style text file given as the second argument) into one
// PNG for review: a row per style, in stream order, with a tile per state the style reacts to.
//
//   zf_style_gallery <output.png> [style.txt]
#include <iostream>
#include <string>

#include "rtl/file_stream.h"
#include "rtl/string_list.h"
#include "vector/core/bitmap.h"
#include "vector/core/canvas_gdiplus.h"
#include "vector/core/kit_start.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/resource_objects.h"
#include "vector/scene/style_resources.h"
#include "vector/scene/styles/style_gallery.h"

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
    if (argc > 2) sheet->Resource()->LoadFromFile(argv[2]);
    Owned<TvxBitmap> gallery = PaintStyleGallery(argc > 2 ? sheet.get() : nullptr);
    if (!gallery) {
        std::cerr << "no style to show\n";
        return 1;
    }
    TFileStream out(argv[1], fmCreate);
    gallery->SaveBmpToStream(&out);
    return 0;
}
