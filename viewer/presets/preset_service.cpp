/*
 * Renders preset previews on worker threads and hands the results back to their cells. Execute
 * reads a recipe and a picture from the work element's streams, applies the one to the other and
 * writes the picture back into its stream; ElementDone then loads that stream into the cell the
 * element's handle leads to, if the tickets still match. One service, held in gService, is made on
 * demand and lasts until DoneImagePresets.
 */
#include "viewer/presets/preset_service.h"

#include <algorithm>
#include <thread>

#include "effects/batch/recipe_apply.h"
#include "effects/recipes/recipe.h"
#include "framework/element_tree.h"
#include "framework/thread_data_object.h"
#include "imaging/bitmap32.h"
#include "rtl/exceptions.h"
#include "rtl/memory_stream.h"
#include "framework/stream_classes.h"
#include "viewer/presets/image_presets.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxImagePresetHandler)
ZF_IMPLEMENT_CLASS(TvxImagePresetService)

namespace {

TvxImagePresetService* gService = nullptr;

// Null data and a missing child both give nullptr, so callers test only the result.
TStream* StreamProp(TcvElement* data, const char* name) {
    TcvElement* holder = data ? data->Elements()->FindNamed(name) : nullptr;
    return holder ? static_cast<TStream*>(holder->BinaryValue()) : nullptr;
}

} // namespace

TvxImagePresetHandler::TvxImagePresetHandler() {
    FWorkRecipe = Create<TRecipe>();
    FWorkBitmap = Create<TvxBitmap32>();
}

TvxImagePresetHandler::~TvxImagePresetHandler() {
    FreeAndNil(FWorkRecipe);
    FreeAndNil(FWorkBitmap);
}

void TvxImagePresetHandler::Execute(TxomThreadDataObject* element) {
    if (!element || element->Cancelled()) return;
    TcvElement* data = element->DataElement();
    TStream* recipeStream = StreamProp(data, "Recipe");
    TStream* previewStream = StreamProp(data, "Preview");
    if (!recipeStream || !previewStream) return;
    recipeStream->SetPosition(0);
    FWorkRecipe->LoadFromStream(recipeStream);
    // The work bitmap and the element's stream keep their blocks from one preview to the next: a load that
    // fails raises before the recipe runs, and the result overwrites the stream in place.
    previewStream->SetPosition(0);
    FWorkBitmap->LoadFromStream(previewStream);
    if (element->Cancelled()) return;
    ApplyToBitmap(FWorkRecipe, FWorkBitmap);
    previewStream->SetPosition(0);
    FWorkBitmap->SaveToStream(previewStream);
    // Cuts off what is left of a longer input: 900 bytes written over 1000 must end at 900.
    previewStream->SetSize(previewStream->Position());
}

void TvxImagePresetService::ElementDone(TxomThreadDataObject* element) {
    TxomSynchronizedThreadService::ElementDone(element);
    TcvElement* data = element ? element->DataElement() : nullptr;
    TvxImagePreset* cell = nullptr;
    if (data && !element->Cancelled()) {
        try {
            // A stale handle: the cell was freed while its preview was rendered.
            cell = dynamic_cast<TvxImagePreset*>(ObjectFromHandle(data->GetProp("Cell").AsInt64()));
        } catch (const EInvalidCast&) {
            cell = nullptr;
        }
    }
    TStream* preview = StreamProp(data, "Preview");
    // The order matters: a cell is found only when data is set, so data is not null where the
    // ticket is read. A result with ticket 4 for a cell now at 5 is dropped.
    if (!cell || !preview || cell->RenderTicket() != data->GetProp("Ticket").AsInt64()) {
        ++FDropped;
        return;
    }
    preview->SetPosition(0);
    cell->Preview()->LoadFromStream(preview);
    ++FDelivered;
    cell->SetRendered(true);
}

TvxImagePresetService* ImagePresetService() {
    if (!gService) {
        gService = Create<TvxImagePresetService>(nullptr);
        // hardware_concurrency may return 0 when the count is unknown; max keeps one worker.
        gService->SetMaxThreads(int(std::max(1u, std::thread::hardware_concurrency())));
    }
    return gService;
}

void DoneImagePresets() { FreeAndNil(gService); }

} // namespace zf
