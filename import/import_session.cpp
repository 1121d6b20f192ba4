#include "import/import_session.h"

#include "catalog/catalog.h"
#include "catalog/catalog_forwarders.h"
#include "catalog/catalog_items.h"
#include "catalog/catalog_labels.h"
#include "catalog/catalog_props.h"
#include "framework/service_worker.h"
#include "framework/thread_vars.h"
#include "framework/trace.h"
#include "framework/translation.h"
#include "helpers/guids.h"
#include "import/import_addition_step.h"
#include "import/import_album_steps.h"
#include "import/import_final_steps.h"
#include "import/import_read_steps.h"
#include "rtl/file_name_parts.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TImportSession)
ZF_IMPLEMENT_CLASS(TImportBaseHandler)

TImportSession::TImportSession(TCollection* collection) : TDownloadSession(collection) {}

void TImportSession::AfterConstruction() {
    TDownloadSession::AfterConstruction();
    FSyncBlockGUIDs = Create<TStringList>();
    FSyncBlockGUIDs->SetSorted(true);
    FSyncBlockGUIDs->SetDuplicates(dupIgnore);
    FCatalogItems = Create<TCatalogItems>();
    FCatalogItems->SetGUID(GUID());
    if (TCatalog* catalog = ThreadCatalog()) FCatalogFile = catalog->Store().Connection().DatabaseName();

    struct TStep {
        TClass Handler;
        const char* Name;
    };
    static const TStep steps[] = {
        {TImportFillTempListHandler::StaticClass(), "Preparing Import"},
        {TImportReadItemsHandler::StaticClass(), "Reading Items"},
        {TImportStoreItemsHandler::StaticClass(), "Storing Items"},
        {TImportUpdatePathStateHandler::StaticClass(), "Updating Folder State"},
        {TImportAssignLabelsHandler::StaticClass(), "Assigning Labels"},
        {TImportApplyDetailsHandler::StaticClass(), "Applying details"},
        {TImportAssignAlbumHandler::StaticClass(), "Assigning Portfolio"},
        {TImportVersioningHandler::StaticClass(), "Versioning"},
        {TImportAdditionHandler::StaticClass(), "Applying Additions"},
        {TImportBatchHandler::StaticClass(), "Applying Batch"},
    };
    for (const TStep& step : steps) AddStep(step.Handler, TranslateText(step.Name), Threads());
    AddFinalizeStep(TImportFinalizeHandler::StaticClass(), TranslateText("Finalizing Session"), Threads());
}

void TImportSession::BeforeDestruction() {
    TDownloadSession::BeforeDestruction();
    FreeAndNil(FCatalogItems);
    FreeAndNil(FSyncBlockGUIDs);
}

bool TImportSession::HasResult() { return FCatalogItems && FCatalogItems->Count() > 0; }

std::string TImportSession::ResultFolder() {
    return HasResult() ? ExtractFilePath(FCatalogItems->Items(0)->FileName()) : std::string();
}

void InitImportSessionUnit() { RegisterClass(TImportSession::StaticClass()); }

void DoneImportSessionUnit() { UnRegisterClass(TImportSession::StaticClass()); }

// --- the common step ---

void TImportBaseHandler::DoExecute() {
    FImportSession = dynamic_cast<TImportSession*>(Session());
    FProfile = FImportSession ? FImportSession->Profile() : nullptr;
}

bool TImportBaseHandler::Stopping() const { return Thread() && Thread()->Terminated(); }

void TImportBaseHandler::StepProgress(double fraction) {
    SetProgress("", static_cast<float>(StartProgress() + fraction * StepShare()));
}

void TImportBaseHandler::TraceStep(const char* what, const std::string& suffix) const {
    if (IsDebugging()) DebugLog(cImportTraceChannel, std::string(what) + " step " + ClassName() + suffix, 0);
}

bool TImportBaseHandler::HasCatalogItems() const {
    return FImportSession && FImportSession->CatalogItems()->Count() > 0;
}

// --- event labels ---

std::string ExpandEventName(const std::string& text, const std::string& eventName) {
    return Trim(StringReplace(text, "%EventName", eventName, {rfReplaceAll, rfIgnoreCase}));
}

bool IsEventLabelName(const std::string& name) { return LowerCase(name).find("%eventname") != std::string::npos; }

void StoreEventLabel(TCatalog* catalog, TCatalogItemProp* label, const std::string& eventName) {
    std::string parentGUID;
    GetPropParentGUID(catalog, label, parentGUID);
    label->SetGUID(NewGUID(false));
    const std::string name = ExpandEventName(label->PropName(), eventName);
    label->SetPropName(name.empty() ? TranslateText("no name") : name);
    StorePropTree(catalog, label, parentGUID, false);
}

TCatalogItemProp* CopyLabelInto(TCatalogItemProps* list, TCatalogItemProp* label) {
    auto* copy = static_cast<TCatalogItemProp*>(list->FindItem(label->GUID()));
    if (!copy) copy = static_cast<TCatalogItemProp*>(list->Add());
    copy->AssignFields(*label);
    return copy;
}

// --- the step's catalog ---

TImportStepCatalog::TImportStepCatalog(TImportSession* session) {
    FCatalog = ThreadCatalog();
    if (FCatalog || !session || session->CatalogFile().empty()) return;
    auto catalog = MakeOwned<TCatalog>();
    catalog->Open(session->CatalogFile());
    FOwned = catalog.release();
    FCatalog = FOwned;
    SetThreadCatalog(FOwned);
}

TImportStepCatalog::~TImportStepCatalog() {
    if (!FOwned) return;
    // Removes only this thread's entry: the object was registered for no other thread.
    ThreadVars()->RemoveObject(FOwned);
    FOwned->Free();
}

} // namespace zf
