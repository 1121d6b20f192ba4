#pragma once
// The preset service: previews of image presets rendered on worker threads. A work item carries copies of the
// recipe and of the preview (as streams) and the cell's object handle, never the live bitmap or a raw address;
// the rendered preview is taken back into the cell on the main thread, and dropped when the cell is gone.

#include "framework/service_worker.h"
#include "framework/thread_service.h"

namespace zf {

class TRecipe;
class TvxBitmap32;

class TvxImagePresetHandler : public TxomThreadItemHandler {
    ZF_CLASS(TvxImagePresetHandler, TxomThreadItemHandler)
public:
    TvxImagePresetHandler();
    ~TvxImagePresetHandler() override;
    // Loads the recipe and the preview from the element's streams, applies the recipe and writes the result
    // back into the preview stream. A cancelled element is left as it is.
    void Execute(TxomThreadDataObject* element) override;

private:
    TRecipe* FWorkRecipe = nullptr;     // owned
    TvxBitmap32* FWorkBitmap = nullptr; // owned
};

class TvxImagePresetService : public TxomSynchronizedThreadService {
    ZF_CLASS(TvxImagePresetService, TxomSynchronizedThreadService)
public:
    using TxomSynchronizedThreadService::TxomSynchronizedThreadService;
    // On the main thread: the preview goes into its cell, when the cell still lives and the element was not
    // cancelled.
    void ElementDone(TxomThreadDataObject* element) override;
    // Elements handed back to living cells, and those dropped (cancelled, or their cell freed).
    int Delivered() const { return FDelivered; }
    int Dropped() const { return FDropped; }

private:
    int FDelivered = 0;
    int FDropped = 0;
};

// The queue name of preset work items.
inline constexpr char ImagePresetQueue[] = "ImagePreset";

// The program's preset service, made on first use with one worker per processor.
TvxImagePresetService* ImagePresetService();
// Frees the service (waiting for its workers); the next use makes a new one.
void DoneImagePresets();

} // namespace zf
