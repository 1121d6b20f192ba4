#pragma once
// What exported copies of a picture are decorated with: frame designs on a thumbnail file, a frame,
// captions and editing steps on a processed copy. The designs, captions and the effect processor that paints them lie above
// the picture model, so the processor's layer installs the painters here at start-up.

#include <functional>
#include <string>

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

// The editing steps of effects (a step list) run over image's picture by a batch whose output folder is
// folder, context (a portfolio, or nullptr) being the model the steps work for; effects stays as it is.
// The batch lies above the processor's painters, so its own start-up installs this part, apart from them.
using TItemExportEffects =
    std::function<void(TImageItem* image, TObject* effects, TObject* context, const std::string& folder)>;
void SetItemExportEffects(TItemExportEffects effects);
const TItemExportEffects& ItemExportEffects();

} // namespace zf
