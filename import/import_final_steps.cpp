/*
 * Ends an import by running the profile's batch over the imported files, synchronising the records
 * and requesting thumbnails. The batch step passes file names to a batch processor and turns its
 * percentages into step progress. The finalising step synchronises first and then broadcasts the
 * thumbnail requests, which go out even when no catalog could be had.
 */
#include "import/import_final_steps.h"

#include "catalog/catalog.h"
#include "catalog/catalog_items.h"
#include "catalog/catalog_pictures.h"
#include "catalog/catalog_records.h"
#include "catalog/catalog_sync.h"
#include "effects/batch/batch_processor.h"
#include "effects/processor/effect_processor.h"
#include "framework/element_tree.h"
#include "framework/queued_broadcast.h"
#include "framework/wide_file.h"
#include "import/download_profile.h"
#include "model/model_unit.h"
#include "model/options.h"
#include "rtl/string_list.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TImportBatchHandler)
ZF_IMPLEMENT_CLASS(TImportFinalizeHandler)

// --- the batch ---

void TImportBatchHandler::BatchProgress(float percent) {
    // The processor counts to 100 and the step to 1, so 50 becomes 0.5. Reports that arrive after
    // a stop are dropped.
    if (!Stopping()) StepProgress(percent / 100.0);
}

void TImportBatchHandler::DoExecute() {
    TImportBaseHandler::DoExecute();
    TDownloadProfile* profile = Profile();
    if (!HasCatalogItems() || !profile->RunBatch() || !WideFileExists(profile->BatchFile())) return;
    TraceStep("Start");
    TImportStepCatalog step(ImportSession());
    auto batch = MakeOwned<TBatchEffectProcessor>(nullptr);
    auto files = MakeOwned<TStringList>();
    // The callback holds this handler by plain pointer. That works because the batch is local to
    // this method and ends before the handler does.
    batch->EffectProcessor()->SetOnProgress([this](TObject*, float percent) { BatchProgress(percent); });
    batch->Load(profile->BatchFile(), false);
    if (!profile->PlaceholderGUID().empty()) {
        // Set after Load, so that the profile's placeholder decides and not a value the loaded
        // batch may bring. It is switched on only once the catalog has confirmed the GUID. A
        // profile without a placeholder leaves the batch as loaded.
        batch->SetUsePlaceHolder(false);
        auto placeHolder = MakeOwned<TCatalogPlaceHolder>(nullptr);
        if (step.Catalog() && QueryPlaceHolderCounts(step.Catalog(), profile->PlaceholderGUID(), placeHolder.get(), false)) {
            batch->SetUsePlaceHolder(true);
            batch->SetPlaceHolderGUID(profile->PlaceholderGUID());
        }
    }
    TCatalogItems* records = ImportSession()->CatalogItems();
    for (int i = 0; i < records->Count(); ++i) files->Add(records->Items(i)->FileName());
    batch->ApplyToFiles(files.get(), nullptr, true);
    TraceStep("End");
}

// --- finalisation ---

void RequestThumbnails(TObject* sender, TCatalogItems* records) {
    auto request = MakeOwned<TcvElement>();
    TcvElement* bag = nullptr;
    // Begins a new request with an empty bag. The bag belongs to the request, so replacing the
    // request ends the old bag, and the pointer has to be renewed with it.
    auto start = [&] {
        request = MakeOwned<TcvElement>();
        request->SetProp("Batch", true);
        bag = request->Elements()->Add();
        bag->SetName("Bag");
    };
    start();
    for (int i = 0; i < records->Count(); ++i) {
        TCatalogItem* record = records->Items(i);
        TcvElement* entry = bag->Elements()->Add();
        entry->SetName("Item");
        entry->SetProp("GUID", record->GUID());
        entry->SetProp("FileName", record->FileName());
        entry->SetProp("MediumName", record->MediumName());
        entry->SetProp("MediumType", static_cast<int32_t>(record->MediumType()));
        entry->SetProp("MediumSerial", record->MediumSerial());
        entry->SetProp("NoneCV", true);
        // 1200 records go out as 500, 500 and 200. With exactly 1000 the second request leaves a
        // new, empty bag behind, and the check after the loop keeps it from being sent.
        if (bag->Count() == cThumbnailBatchSize) {
            PublicBroadcastAsync(sender, "BuildThumbnail", request.get(), -1);
            start();
        }
    }
    if (bag->Count() > 0) PublicBroadcastAsync(sender, "BuildThumbnail", request.get(), -1);
}

void TImportFinalizeHandler::DoExecute() {
    TImportBaseHandler::DoExecute();
    if (!HasCatalogItems()) return;
    TDownloadProfile* profile = Profile();
    TImportStepCatalog step(ImportSession());
    TCatalogItems* records = ImportSession()->CatalogItems();

    TraceStep("Start", " - DoSync");
    if (TCatalog* catalog = step.Catalog()) {
        // Pictures the import wrote into are read back, not taken from the catalog's cached copy.
        const bool wroteBack = profile->ApplyDetail() || profile->GEOReverseLookup() ||
                               profile->GEOGPXFiles()->Count() > 0;
        // One of the three settings is enough to turn the cached copy off: a profile that lists a
        // single GPX file makes wroteBack true, and the flag passed here is false.
        SynchronizeItems(catalog, records, PublicOptions ? PublicOptions->XMPSyncReadSettings() : nullptr,
                         PublicOptions ? PublicOptions->XMPSyncWriteSettings() : nullptr, !wroteBack, true, true,
                         scForcedReadMerged);
    }
    TraceStep("End", " - DoSync");

    TraceStep("Start", " - DoBuildThumbs");
    RequestThumbnails(ImportSession(), records);
    TraceStep("End", " - DoBuildThumbs");
}

} // namespace zf
