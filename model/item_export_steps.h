#pragma once
// What exported copies of a picture are decorated with: frame designs on a thumbnail file, a frame and
// captions on a processed copy. The designs, captions and the effect processor that paints them lie above
// the picture model, so the processor's layer installs the painters here at start-up.

#include <functional>

namespace zf {

class TImageItem;
class TObject;
class TOptions;
class TvxBitmap32Gr;

struct TItemExportPainters {
    // Every design of designs (a list of frame designs) applied in turn to canvas, through a temporary item
    // copied from source; canvas takes the result.
    std::function<void(TImageItem* source, TvxBitmap32Gr* canvas, TObject* designs, TOptions* options)>
        FrameDesigns;
    // The frame design framer painted around image's picture.
    std::function<void(TImageItem* image, TObject* framer, TOptions* options)> Framer;
    // The captions (a caption list) painted onto image's picture, their masks expanded for it.
    std::function<void(TImageItem* image, TObject* captions, TOptions* options)> Captions;
};

void SetItemExportPainters(TItemExportPainters painters);
const TItemExportPainters& ItemExportPainters();

} // namespace zf
