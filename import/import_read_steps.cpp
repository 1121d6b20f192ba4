/*
 * Turns the selected files into catalog records and applies the profile's folder state, labels and
 * details to them. The reading step fills the session's record list, and the later steps work from
 * that list or leave at once when it is empty. It also fills the file list from which the session
 * reports its result. The remaining steps each open the catalog for themselves and share no data
 * but the session and its profile.
 */
#include "import/import_read_steps.h"

#include <map>
#include <mutex>
#include <set>

#include "catalog/catalog.h"
#include "catalog/catalog_facade.h"
#include "catalog/catalog_forwarders.h"
#include "catalog/catalog_items.h"
#include "catalog/catalog_labels.h"
#include "catalog/catalog_props.h"
#include "catalog/catalog_records.h"
#include "effects/processor/effect_processor.h"
#include "effects/rename_settings.h"
#include "framework/notifier_public.h"
#include "framework/script_objects/custom_scripting.h"
#include "framework/wide_file.h"
#include "import/download_images.h"
#include "import/download_profile.h"
#include "macros/picture_macro_parser.h"
#include "model/image_item.h"
#include "model/image_items.h"
#include "model/model_unit.h"
#include "model/options.h"
#include "rtl/file_name_parts.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TImportFillTempListHandler)
ZF_IMPLEMENT_CLASS(TImportReadItemsHandler)
ZF_IMPLEMENT_CLASS(TImportStoreItemsHandler)
ZF_IMPLEMENT_CLASS(TImportUpdatePathStateHandler)
ZF_IMPLEMENT_CLASS(TImportAssignLabelsHandler)
ZF_IMPLEMENT_CLASS(TImportApplyDetailsHandler)

void TImportFillTempListHandler::DoExecute() {
    TImportBaseHandler::DoExecute();
    TraceStep("Start");
    TraceStep("End");
}

// ReadRecord already adds new files to the catalog while reading, so there is nothing left to
// store here.
void TImportStoreItemsHandler::DoExecute() {
    TImportBaseHandler::DoExecute();
    TraceStep("Start");
    TraceStep("End");
}

// --- reading ---

namespace {

// The catalog record of the image's file, found or added; false for a file the catalog cannot take.
bool ReadRecord(TCatalog* catalog, TDownloadImage* image, TCatalogItem* record) {
    if (!WideFileExists(image->FileName())) return false;
    auto picture = MakeOwned<TImageItem>(nullptr);
    picture->SetFileName(image->FileName());
    picture->SetMediumType(image->MediumType());
    picture->SetMediumName(image->MediumName());
    picture->SetMediumSerial(image->MediumSerial());
    // A file that is a version of a catalogued picture has its version record; that one is used.
    AddFile(catalog, picture.get(), record, false);
    // The GUID tells how AddFile went: an empty one means that the file was not taken. The record
    // passed in must therefore be a fresh one, without a GUID from an earlier file.
    return !record->GUID().empty();
}

} // namespace

void TImportReadItemsHandler::DoExecute() {
    TImportBaseHandler::DoExecute();
    TImportSession* session = ImportSession();
    if (!session) return;
    TraceStep("Start");
    TImportStepCatalog step(session);
    TCatalogItems* records = session->CatalogItems();
    // Both lists belong to the session and may hold entries of an earlier pass, so they are
    // emptied before reading.
    records->Clear();
    session->SyncBlockGUIDs()->Clear();

    // The run's pictures become the import's records; a file that is gone or that the catalog refuses is
    // left out, and an import without any is cancelled.
    TDownloadImages* selected = session->Selected();
    // Holds the GUIDs already taken. Two files that lead to the same record, such as a picture and
    // its version, give one entry in the record list.
    std::set<std::string> listed;
    if (TCatalog* catalog = step.Catalog()) {
        for (int i = 0; i < selected->Count(); ++i) {
            if (Stopping()) return;
            TDownloadImage* image = selected->Items(i);
            if (!image->Marked()) continue;
            // The record is read into a temporary one first, so that a refused or repeated file
            // leaves no empty entry in the list.
            auto record = MakeOwned<TCatalogItem>(nullptr);
            if (!ReadRecord(catalog, image, record.get()) || !listed.insert(record->GUID()).second) continue;
            static_cast<TCatalogItem*>(records->Add())->AssignFields(*record);
        }
    }
    // Without a catalog the loop above does not run, so that case ends here as well. Cancelling
    // the session tells the rest of the import that there is nothing to work on.
    if (records->Count() == 0) {
        session->SetCancelled(true);
        return;
    }

    // The files are matched exactly: two names that differ in letter case are two files here.
    std::map<std::string, TDownloadImage*> byName;
    // If a file was selected twice, the first image is kept and is the one copied to the file
    // list.
    for (int i = 0; i < selected->Count(); ++i) byName.emplace(selected->Items(i)->FileName(), selected->Items(i));
    const bool blockSync = PublicOptions && PublicOptions->AutoQuickSync();
    for (int i = 0; i < records->Count(); ++i) {
        TCatalogItem* record = records->Items(i);
        auto found = byName.find(record->FileName());
        // A record can carry the name of a file that was not selected; it stays in the record list
        // but adds nothing to the file list.
        if (found != byName.end()) found->second->CopyTo(session->FileList(), false);
        if (blockSync && session->SyncBlockGUIDs()->IndexOf(record->GUID()) < 0)
            session->SyncBlockGUIDs()->Add(record->GUID());
    }
    // The broadcast tells listeners which records automatic synchronisation should leave alone for
    // now. It is skipped when the option is off, as the list is then empty.
    if (session->SyncBlockGUIDs()->Count() > 0)
        PublicBroadcastObjectText(this, "ItemsAutoSyncBlockStart", session, session->SyncBlockGUIDs(), nullptr, "");
    TraceStep("End");
}

// --- folder state ---

void TImportUpdatePathStateHandler::DoExecute() {
    TImportBaseHandler::DoExecute();
    // The normal state needs no marking, so the catalog is not even opened for it.
    if (!HasCatalogItems() || Profile()->ImportFolderState() == fpsNormal) return;
    TraceStep("Start");
    TImportStepCatalog step(ImportSession());
    TCatalog* catalog = step.Catalog();
    if (!catalog) return;
    TCatalogItems* records = ImportSession()->CatalogItems();
    std::set<std::string> done;
    for (int i = 0; i < records->Count(); ++i) {
        if (Stopping()) return;
        const std::string folder = IncludeTrailingPathDelimiter(ExtractFilePath(records->Items(i)->FileName()));
        // Each folder is looked up once, by its first picture: 200 pictures in two folders make
        // two look-ups.
        if (!done.insert(folder).second) continue;
        auto path = MakeOwned<TCatalogFilePath>(nullptr);
        // Writes only when the folder is known to the catalog and its state differs, which spares
        // a store for folders already marked.
        if (FindFolderForPath(catalog, folder, path.get(), false) &&
            path->PathState() != Profile()->ImportFolderState()) {
            path->SetPathState(Profile()->ImportFolderState());
            StoreFolderState(catalog, path.get());
        }
        StepProgress(double(i + 1) / records->Count());
    }
    TraceStep("End");
}

// --- labels ---

void TImportAssignLabelsHandler::Ensure(TCatalog* catalog, TCatalogItemProps* source, TCatalogItemProps* made) {
    for (int i = 0; i < source->Count(); ++i) {
        auto* label = static_cast<TCatalogItemProp*>(source->Items(i));
        if (made->FindItem(label->GUID())) continue;
        auto* copy = static_cast<TCatalogItemProp*>(made->Add());
        copy->AssignFields(*label);
        if (IsEventLabelName(copy->PropName())) StoreEventLabel(catalog, copy, Profile()->EventName());
        // A label without a name cannot be resolved as a path. It is kept only if the catalog
        // knows its GUID; known merely receives the answer and is dropped.
        if (Trim(copy->PropName()).empty()) {
            auto known = MakeOwned<TCatalogItemProp>(nullptr);
            if (!LoadProp(catalog, copy->GUID(), known.get(), true)) copy->Free();
            continue;
        }
        // The name is split at "::", so "Places::Rome" is taken as Rome below Places.
        if (!LoadProp(catalog, copy->GUID(), copy, true)) ResolvePropPath(catalog, copy->PropName(), copy, true, "::");
    }
}

void TImportAssignLabelsHandler::DoExecute() {
    TImportBaseHandler::DoExecute();
    if (!HasCatalogItems() || !Profile()->AssignCatalogLabels()) return;
    TraceStep("Start");
    TImportStepCatalog step(ImportSession());
    if (TCatalog* catalog = step.Catalog()) {
        // One list serves both calls, so a label that is an event label and a catalog label as
        // well is handled once, as the event label. The list itself is dropped afterwards; what
        // counts is what the calls did in the catalog.
        auto made = MakeOwned<TCatalogItemProps>();
        Ensure(catalog, Profile()->EventLabels(), made.get());
        Ensure(catalog, Profile()->CatalogLabels(), made.get());
    }
    TraceStep("End");
}

// --- details ---

void TImportApplyDetailsHandler::DoExecute() {
    TImportBaseHandler::DoExecute();
    if (!HasCatalogItems() || !Profile()->ApplyDetail()) return;
    TraceStep("Start");
    TImportStepCatalog step(ImportSession());
    TCatalogItems* records = ImportSession()->CatalogItems();
    // The processor works on pictures and not on records, so each record's identity, file name and
    // medium are carried over first.
    auto pictures = MakeOwned<TImageItems>();
    for (int i = 0; i < records->Count(); ++i) {
        TCatalogItem* record = records->Items(i);
        auto* picture = static_cast<TImageItem*>(pictures->Add());
        picture->SetGUID(record->GUID());
        picture->_FileName(record->FileName());
        picture->SetMediumType(record->MediumType());
        picture->SetMediumName(record->MediumName());
        picture->SetMediumSerial(record->MediumSerial());
    }
    auto scriptObjects = MakeOwned<TCustomScriptObjects>();
    ExecuteCustomScriptObjects(scriptObjects.get(), nullptr);
    scriptObjects->AddCustomObject("Profile", Profile());
    auto processor = MakeOwned<TEffectProcessor>(nullptr, false);
    TStrings* values = Profile()->TargetNamingRule()->ValueCache();

    TImportSession* session = ImportSession();
    // "%EventName" is registered in CustomValues under a fixed name, so two runs at once would
    // replace or delete each other's handler. The lock is declared before the removal object:
    // locals are destroyed in reverse order, so the macro is gone before the lock opens.
    std::lock_guard<TxomCriticalSection> guard(FDetailLock);
    CustomValues->AddMacro(
        "%EventName",
        [session](TMacroValue* sender, const Variant& value, const std::string& name, const std::string& parameters,
                  std::string& text) { session->EventNameMacro(sender, value, name, parameters, text); },
        "", -1);
    // Takes the macro out on every exit, a stop or an exception included. The handler holds a
    // plain pointer to the session and must not stay registered after this run.
    struct TMacroRemoval {
        ~TMacroRemoval() { CustomValues->DeleteMacro("%EventName"); }
    } removal;
    for (int i = 0; i < pictures->Count(); ++i) {
        if (Stopping()) return;
        TImageItem* picture = pictures->Items(i);
        // Set again for each picture, so that scripts and macros see the one being processed.
        scriptObjects->AddCustomObject("ImageItem", picture);
        processor->CommandProperties(picture, Profile()->DetailsXMP(), nullptr, true, true, nullptr, false, values,
                                     scriptObjects.get(), picture->FileName(), false);
        StepProgress(double(i + 1) / pictures->Count());
    }
    TraceStep("End");
}

} // namespace zf
