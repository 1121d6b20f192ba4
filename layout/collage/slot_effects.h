#pragma once
// What collage drawings take from the editing layers above this folder: the watermark lists that collages,
// pages and slots keep, and the slot's recipe. The program installs them at start (InitSlotEffects of the
// collection commands, run by InitPrintTemplates); without them a collage keeps no watermark lists and a
// slot's recipe stays stored but unapplied.

namespace zf {

class TMemoryStream;
class TXOMClass;
class TvxBitmap32;

class TSlotEffects {
public:
    virtual ~TSlotEffects() = default;
    // A new, empty watermark list, owned by the caller.
    virtual TXOMClass* NewWatermarks() = 0;
    // Draws every watermark of the list onto bitmap, later ones over earlier ones.
    virtual void ApplyWatermarks(TXOMClass* watermarks, TvxBitmap32* bitmap) = 0;
    // Reads the recipe stored in data and drops its "Resize" and "Crop" steps for good (data is rewritten
    // only then). True when the recipe is enabled and has steps left; false also for data that does not read.
    virtual bool PrepareRecipe(TMemoryStream* data) = 0;
    // Runs the recipe stored in data on bitmap in place; a step may change its size. Raises what a step raises.
    virtual void ApplyRecipe(TMemoryStream* data, TvxBitmap32* bitmap) = 0;
};

// The installed effects (not owned), or nullptr.
TSlotEffects* SlotEffects();
void SetSlotEffects(TSlotEffects* effects);

} // namespace zf
