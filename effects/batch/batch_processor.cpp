#include "effects/batch/batch_processor.h"

#include <cmath>
#include <filesystem>
#include <new>
#include <vector>

#include "effects/effect_object.h"
#include "effects/processor/effect_apply.h"
#include "effects/processor/effect_catalog.h"
#include "effects/processor/effect_processor.h"
#include "effects/processor/mask_values.h"
#include "effects/redate_settings.h"
#include "effects/rename_settings.h"
#include "effects/save_settings.h"
#include "framework/log.h"
#include "framework/progress.h"
#include "framework/safe_file.h"
#include "framework/script_objects/custom_scripting.h"
#include "framework/trace.h"
#include "framework/translation.h"
#include "framework/wide_file.h"
#include "helpers/files/file_names.h"
#include "helpers/guids.h"
#include "helpers/ui/message_dialogs.h"
#include "macros/fileops/file_operation.h"
#include "imaging/bitmap_graphic.h"
#include "macros/item_parse_mask.h"
#include "macros/picture_macro_parser.h"
#include "macros/rename_stack.h"
#include "model/image_collection.h"
#include "model/image_details.h"
#include "model/image_items.h"
#include "platform/lcl/cursors.h"
#include "platform/lcl/screen.h"
#include "rtl/main_queue.h"
#include "model/image_item.h"
#include "model/model_unit.h"
#include "model/options.h"
#include "model/saved_files.h"
#include "model/users.h"
#include "rtl/exceptions.h"
#include "rtl/format.h"
#include "rtl/lists.h"
#include "rtl/main_queue.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "xmp/params/macro_values.h"

namespace zf {

ZF_PUBLISHED(TBatchEffectProcessor) {
    using T = TBatchEffectProcessor;
    c.Property("Effects", &T::Effects, &T::SetEffects);
    c.Property("Collection", &T::Collection, &T::SetCollection);
    c.Property("OutputFolder", &T::OutputFolder, &T::SetOutputFolder).Kind(tkWString);
    c.Property("StoreResultsAsVersion", &T::StoreResultsAsVersion, &T::SetStoreResultsAsVersion);
    c.Property("SaveImages", &T::SaveImages, &T::SetSaveImages);
    c.Property("PlaceHolderGUID", &T::PlaceHolderGUID, &T::SetPlaceHolderGUID);
    c.Property("TargetPlaceHolderGUID", &T::TargetPlaceHolderGUID, &T::SetTargetPlaceHolderGUID);
    c.Property("UsePlaceHolder", &T::UsePlaceHolder, &T::SetUsePlaceHolder);
    c.Property("ImportOutputFiles", &T::ImportOutputFiles, &T::SetImportOutputFiles);
}

namespace {

std::string WithDelimiter(const std::string& folder) {
    return folder.empty() || folder.back() == '/' ? folder : folder + '/';
}

std::string FolderOf(const std::string& fileName) { return WithDelimiter(WideExtractFilePath(fileName)); }

// Whether path is folder or lies below it, name by name and with their letter case (Linux names differ by
// case; "out" is not "outtakes").
bool LiesIn(const std::string& path, const std::string& folder) {
    namespace fs = std::filesystem;
    const fs::path inner = fs::path(path).lexically_normal(), outer = fs::path(folder).lexically_normal();
    auto at = inner.begin();
    for (const fs::path& name : outer) {
        if (name.empty()) continue; // the trailing delimiter
        if (at == inner.end() || *at != name) return false;
        ++at;
    }
    return true;
}

// What went wrong with one picture, whatever was raised.
std::string CurrentFailureText() {
    try {
        throw;
    } catch (const Exception& e) {
        return e.Message();
    } catch (const std::bad_alloc&) {
        return TranslateText("Out of memory");
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return TranslateText("Unknown error");
    }
}

// "Batch: " + caption on one line.
std::string LogCaption(const std::string& caption) {
    std::string text;
    for (char ch : caption)
        if (ch != '\r') text += ch == '\n' ? ' ' : ch;
    return "Batch: " + text;
}

bool UserMayWrite() {
    TcvUser* user = CurrentUser();
    if (!user) return true; // no catalog user signed in: nothing restricts the run
    TUserAuthorization* rights = user->Authorization();
    return rights && rights->Catalog()->Write() && rights->Image()->Write();
}

// The pictures of a collection's items, in order.
void CollectItems(TImageCollection* collection, TList* target) {
    TImageItems* items = collection->Items();
    for (int i = 0; i < items->Count(); ++i) target->Add(items->Items(i));
}

} // namespace

TBatchEffectProcessor::TBatchEffectProcessor(TComponent* owner) : TXOMModel(owner) {
    FEffectProcessor = Create<TEffectProcessor>(nullptr, false);
    FEffects = Create<TEffectObjects>(nullptr, "Effects");
    FCollection = Create<TImageCollection>(nullptr);
    FCollection->SetFromGallery(true);
    FCollection->SetTempCollection(true);
    FCollection->SetData(this);
    FImageStash = Create<TImageCollection>(nullptr);
    FImageStash->SetTempCollection(true);
    FLog = Create<TxomLogItems>(nullptr, "Batch");
    FLog->SetLogType(ltMemory);
}

TBatchEffectProcessor::~TBatchEffectProcessor() {
    FreeAndNil(FEffectProcessor);
    FreeAndNil(FEffects);
    FreeAndNil(FCollection);
    FreeAndNil(FLog);
    FreeAndNil(FImageStash);
}

TList* TBatchEffectProcessor::ItemsList() const {
    return FItemsList.Get();
}

void TBatchEffectProcessor::SetItemsList(TList* value) {
    FItemsList = value;
}

TxomProgress* TBatchEffectProcessor::ProgressItem() const {
    return FProgressItem.Get();
}

void TBatchEffectProcessor::SetProgressItem(TxomProgress* value) {
    FProgressItem = value;
}

void TBatchEffectProcessor::AfterConstruction() {
    TXOMModel::AfterConstruction();
    FInstanceGUID = NewGUID(false);
    FFileName.clear();
    FCaptionText.clear();
    FIgnoreRights = false;
    if (!FSaveSettings) FSaveSettings = Create<TSaveSettings>(nullptr);
    if (!FFiles) FFiles = Create<TStringList>();
    if (!FPropertyStrings) FPropertyStrings = Create<TStringList>();
    if (!FScriptObjects) FScriptObjects = Create<TCustomScriptObjects>(nullptr, "ScriptObjects");
    if (!FScriptMethods) FScriptMethods = Create<TCustomScriptMethods>(nullptr, "ScriptMethods");
}

void TBatchEffectProcessor::BeforeDestruction() {
    TXOMModel::BeforeDestruction();
    FreeAndNil(FPropertyStrings);
    FreeAndNil(FScriptObjects);
    FreeAndNil(FScriptMethods);
    FreeAndNil(FFiles);
    FreeAndNil(FSaveSettings);
}

void TBatchEffectProcessor::Assign(TPersistent* source) {
    TXOMModel::Assign(source);
    if (auto* other = dynamic_cast<TBatchEffectProcessor*>(source)) FBroadcastChanges = other->FBroadcastChanges;
}

void TBatchEffectProcessor::Clear() {
    TXOMModel::Clear();
    FEffects->Clear();
    FCollection->Clear();
    FOutputFolder.clear();
    FPlaceHolderGUID.clear();
    FTargetPlaceHolderGUID.clear();
    FFileName.clear();
    FStoreResultsAsVersion = false;
    FSaveImages = false;
    FUsePlaceHolder = false;
    FImportOutputFiles = false;
}

namespace {

// Moves every picture and sub-collection of from into to.
void MoveContent(TImageCollection* from, TImageCollection* to) {
    while (from->Items()->Count() > 0) from->Items()->Items(0)->SetCollection(to->Items());
    while (from->SubFolders()->Count() > 0) from->SubFolders()->Items(0)->SetCollection(to->SubFolders());
}

} // namespace

void TBatchEffectProcessor::Reset() {
    FImageStash->Clear();
    MoveContent(FCollection, FImageStash);
    Clear();
    SetModified(false);
}

void TBatchEffectProcessor::Save(const std::string& fileName, bool compressed) {
    if (!FSaveImages) MoveContent(FCollection, FImageStash);
    try {
        FFileName = fileName;
        WideForceDirectories(WideExtractFilePath(fileName));
        TXOMModel::Save(fileName, compressed);
    } catch (...) {
        if (!FSaveImages) MoveContent(FImageStash, FCollection);
        FImageStash->Clear();
        throw;
    }
    if (!FSaveImages) MoveContent(FImageStash, FCollection);
    FImageStash->Clear();
}

void TBatchEffectProcessor::Load(const std::string& fileName, bool compressed) {
    auto restore = [&] {
        if (!FSaveImages) MoveContent(FImageStash, FCollection);
        FImageStash->Clear();
    };
    try {
        TXOMModel::Load(fileName, compressed);
        FFileName = fileName;
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

void TBatchEffectProcessor::SetEffects(TEffectObjects* value) {
    if (value && value != FEffects) FEffects->Assign(value);
}

void TBatchEffectProcessor::SetCollection(TImageCollection* value) {
    if (value && value != FCollection) FCollection->Assign(value);
}

TImageModel* TBatchEffectProcessor::Model() const { return FEffectProcessor->Model(); }
void TBatchEffectProcessor::SetModel(TImageModel* value) { FEffectProcessor->SetModel(value); }
TOptions* TBatchEffectProcessor::Options() const { return FEffectProcessor->Options(); }

void TBatchEffectProcessor::SetOptions(TOptions* value) {
    if (value) FEffectProcessor->Options()->Assign(value);
}

void TBatchEffectProcessor::SetOnProgress(TvxProgressEvent value) { FEffectProcessor->SetOnProgress(std::move(value)); }

void TBatchEffectProcessor::SaveToRecipe(TRecipe* recipe) {
    (void)recipe;
    ShowMessageDlg(Variant(TranslateText("Not yet implemented")), {mbOK}, mtInformation);
}

void TBatchEffectProcessor::Caption(std::string& result) const {
    result = FCaptionText;
    if (result.empty() && !FFileName.empty()) result = WideChangeFileExt(WideExtractFileName(FFileName), "");
    if (result.empty()) {
        const std::string name = Trim(Name());
        if (!name.empty() && name[0] != '_') result = name;
    }
    if (result.empty())
        for (int i = 0; i < FEffects->Count(); ++i)
            result += (i ? "," : "") + EffectCaptions[FEffects->Items(i)->Effect()];
    if (result.empty()) result = TranslateText("untitled");
}

std::string TBatchEffectProcessor::Caption() const {
    std::string result;
    Caption(result);
    return result;
}

// --- running ---------------------------------------------------------------------------------------------------

void TBatchEffectProcessor::Apply(TStrings* outputFiles, bool save) {
    if (!FIgnoreRights && !UserMayWrite()) {
        ShowMessageDlg(Variant(TranslateText("You have no permissions for this operation.")), {mbOK}, mtInformation);
        return;
    }
    if (FProgressItem) FProgressItem->SetCaption(Caption());
    FCanceled = false;
    // The user's Cancel of the run's progress stops a script step as it runs.
    if (TxomProgress* item = FProgressItem.Get())
        FEffectProcessor->SetCancelQuery([item] { return item->Cancel(); });
    else
        FEffectProcessor->SetCancelQuery(nullptr);
    FSave = save;
    FLog->Clear();
    // The results of the whole run, every sub-collection's included.
    FFiles->Clear();
    auto values = MakeOwned<TStringList>();
    FRunValues = values.get();
    if (FOnBeforeApply) FOnBeforeApply(this);
    const bool wasModified = Modified();
    // The user sees the run as busy; only the main thread touches the screen cursor.
    const bool onMainThread = IsMainThread();
    const TCursor cursor = onMainThread ? ScreenCursor() : lcl::crDefault;
    if (onMainThread) SetScreenCursor(lcl::crHourGlass);
    // Rename counters start afresh and are kept for the next run, also after a failure.
    const bool renames = FEffects->ContainsEffect(efRename);
    if (renames && _RenameStack) {
        _RenameStack->Lock();
        _RenameStack->Reset();
        _RenameStack->Unlock();
    }
    // The placeholders of the run, when the catalog has them.
    TEffectCatalog* catalog = CatalogSteps();
    FSourcePlaceHolder = FUsePlaceHolder && catalog && catalog->HasPlaceHolder(FPlaceHolderGUID) ? FPlaceHolderGUID
                                                                                                  : std::string();
    FResultPlaceHolder = FStoreResultsAsVersion && catalog && catalog->HasPlaceHolder(FTargetPlaceHolderGUID)
                             ? FTargetPlaceHolderGUID
                             : std::string();
    auto finish = [&] {
        // The query reads the run's progress item, which need not outlive the run.
        FEffectProcessor->SetCancelQuery(nullptr);
        FSourcePlaceHolder.clear();
        FResultPlaceHolder.clear();
        SetModified(wasModified);
        if (onMainThread) SetScreenCursor(cursor);
        FRunValues = nullptr;
        if (FOnAfterApply) FOnAfterApply(this);
        if (renames && _RenameStack) {
            _RenameStack->Lock();
            try {
                _RenameStack->Save();
            } catch (...) {
                _RenameStack->Unlock();
                throw;
            }
            _RenameStack->Unlock();
        }
    };
    try {
        if (FItemsList)
            RunList(FItemsList.Get(), "");
        else
            RunCollection(FCollection, "");
    } catch (...) {
        finish();
        throw;
    }
    finish();
    if (outputFiles) outputFiles->AddStrings(FFiles);
}

void TBatchEffectProcessor::ApplyToImage(TImageItem* item, TStrings* outputFiles, bool save) {
    auto list = MakeOwned<TList>();
    list->Add(item);
    FItemsList = list.get();
    try {
        Apply(outputFiles, save);
    } catch (...) {
        FItemsList = nullptr;
        throw;
    }
    FItemsList = nullptr;
}

void TBatchEffectProcessor::ApplyToFile(const std::string& fileName, TStrings* outputFiles, bool save) {
    auto item = MakeOwned<TImageItem>();
    item->SetFileName(fileName);
    item->UpdateFileInfoBase();
    ApplyToImage(item.get(), outputFiles, save);
}

void TBatchEffectProcessor::ApplyToFiles(TStrings* files, TStrings* outputFiles, bool save) {
    if (!files || files->Count() == 0) return;
    // The items live in a collection of their own, so that rename counters number them by their place.
    auto collection = MakeOwned<TImageCollection>();
    auto list = MakeOwned<TList>();
    for (int i = 0; i < files->Count(); ++i) {
        auto* item = static_cast<TImageItem*>(collection->Items()->Add());
        item->SetFileName(files->Strings(i));
        item->UpdateFileInfoBase();
        list->Add(item);
    }
    FItemsList = list.get();
    try {
        Apply(outputFiles, save);
    } catch (...) {
        FItemsList = nullptr;
        throw;
    }
    FItemsList = nullptr;
}

void TBatchEffectProcessor::RunCollection(TImageCollection* collection, const std::string& subFolder) {
    auto items = MakeOwned<TList>();
    CollectItems(collection, items.get());
    RunList(items.get(), subFolder);
    TImageCollections* subs = collection->SubFolders();
    for (int i = 0; i < subs->Count() && !FCanceled; ++i) {
        TImageCollection* sub = subs->Items(i);
        std::string name = sub->CollectionName();
        if (Trim(name).empty()) name = "SubFolder" + std::to_string(i + 1);
        if (!IsValidFileName(name)) name = BuildValidFileName(name);
        // A collection's name is one folder below the current one, never a way out of it.
        if (name == "." || name == "..") name = BuildValidFileName("_" + name);
        RunCollection(sub, (subFolder.empty() ? std::string() : WithDelimiter(subFolder)) + name + "/");
    }
}

TEffectCatalog* TBatchEffectProcessor::CatalogSteps() const { return FEffectProcessor->CatalogSteps(); }

void TBatchEffectProcessor::FillScriptObjects() {
    FScriptObjects->Clear();
    FScriptMethods->Clear();
    if (!ExecuteCustomScriptObjects(FScriptObjects, FScriptMethods)) {
        FScriptObjects->AddCustomObject("Options", Options());
        if (TObject* catalog = FEffectProcessor->Catalog()) FScriptObjects->AddCustomObject("Catalog", catalog);
    }
    FScriptObjects->AddCustomObject("Batcher", this);
}

void TBatchEffectProcessor::ImportResults(int first) {
    TEffectCatalog* catalog = CatalogSteps();
    if (FCanceled || !FImportOutputFiles || !catalog) return;
    const int count = FFiles->Count() - first;
    if (count <= 0) return;
    if (FProgressItem) {
        FProgressItem->SetMax(count);
        FProgressItem->SetPos(0);
    }
    for (int j = 0; j < count; ++j) {
        const std::string file = FFiles->Strings(first + j);
        FProgressPosition = int(std::lround((j + 1) * 100.0 / count));
        if (FProgressItem) {
            FProgressItem->SetPos(j + 1);
            FProgressItem->SetProgressText(TranslateText("Importing new output files: ") + WideExtractFileName(file));
            FCanceled = FProgressItem->Cancel();
            if (FCanceled) return;
        }
        if (!WideFileExists(file)) continue;
        auto picture = MakeOwned<TImageItem>();
        picture->SetFileName(file);
        picture->UpdateFileInfo(false);
        // Results are catalogued only when they become versions of their sources.
        if (FStoreResultsAsVersion) catalog->ImportOutputFile(picture.get());
    }
}

void TBatchEffectProcessor::RunList(TList* items, const std::string& subFolder) {
    const int firstResult = FFiles->Count();
    FillScriptObjects();
    // The hints of an earlier run's property steps are not this run's.
    for (int i = 0; i < FEffects->Count(); ++i)
        if (TImageDetail* properties = FEffects->Items(i)->Properties()) properties->SetHintText("");
    FPropertyStrings->Clear();
    FProgressPosition = 0;
    for (double& shift : FRedateState) shift = 0;
    const int count = items->Count();
    if (FProgressItem) {
        FProgressItem->SetMax(count);
        FProgressItem->SetPos(0);
    }
    for (int i = 0; i < count && !FCanceled; ++i) {
        auto* item = static_cast<TImageItem*>(items->Items(i));
        if (FProgressItem) {
            FProgressItem->SetPos(i + 1);
            FProgressItem->SetProgressText(Format("%s  (%d/%d)", {WideExtractFileName(item->FileName()), i + 1, count}));
            FCanceled = FProgressItem->Cancel();
            if (FCanceled) break;
        }
        FProgressPosition = int(std::lround((i + 1) * 100.0 / count));
        // One picture's failure, whatever it is, is that picture's entry in the log; the run goes on.
        try {
            RunPicture(item, subFolder);
        } catch (...) {
            LogFailure(item, CurrentFailureText());
        }
    }
    ImportResults(firstResult);
}

std::string TBatchEffectProcessor::OutputName(TImageItem* item, const std::string& subFolder) {
    std::string result = item->FileName();
    if (FOutputFolder.empty()) return result;
    std::string folder = FOutputFolder;
    if (MustParseString(folder)) {
        std::string expanded;
        ParseMask(item, folder, Options(), expanded, KeepValueInFolder, nullptr, nullptr, FRunValues);
        CheckMaskedName(folder, expanded);
        folder = expanded;
    }
    result = WithDelimiter(folder) + (subFolder.empty() ? std::string() : WithDelimiter(subFolder)) +
             WideExtractFileName(item->FileName());
    const std::string target = WideExtractFilePath(result);
    if (!WideForceDirectories(target)) throw Exception("Can not create output folder " + target);
    return result;
}

bool TBatchEffectProcessor::InPlace(const std::string& sourceName, const std::string& outputName) {
    namespace fs = std::filesystem;
    return fs::path(sourceName).lexically_normal().parent_path() == fs::path(outputName).lexically_normal().parent_path();
}

std::string TBatchEffectProcessor::UniqueName(const std::string& fileName) {
    const TUniqueFileNameSettings& u = UniqueFileNameSettings;
    return UniqueFileName(fileName, u.NumberLength, u.PreSeparator, u.PostSeparator,
                          u.MultiDotted ? mdetAllParts : mdetLastPart);
}

bool TBatchEffectProcessor::IsRunResult(const std::string& fileName, TImageItem* source) const {
    for (int i = 0; i < FFiles->Count(); ++i)
        if (FFiles->Strings(i) == fileName && (!source || FFiles->Objects(i) == source)) return true;
    return false;
}

std::string TBatchEffectProcessor::FreeResultName(const std::string& target, TImageItem* source) const {
    return IsRunResult(target, nullptr) && !IsRunResult(target, source) ? UniqueName(target) : target;
}

bool TBatchEffectProcessor::CopyResult(TImageItem* source, const std::string& target) {
    if (!WideFileExists(target)) return source->CopyFile(target, true, false, true, false);
    return ReplaceWithCopy(source->FileName(), target);
}

bool TBatchEffectProcessor::RenameResult(TImageItem* source, const std::string& target) {
    if (target != FAgreedReplace || !WideFileExists(target)) return source->RenameFile(target, true);
    // The file the user agreed to replace steps aside under a hidden name until the rename has succeeded,
    // and comes back when it fails.
    const std::string aside = SaveTemporaryName(target);
    if (!WideRenameFile(target, aside)) {
        WideDeleteFile(aside);
        return false;
    }
    if (source->RenameFile(target, true)) {
        WideDeleteFile(aside);
        return true;
    }
    WideRenameFile(aside, target);
    return false;
}

TBatchOverwrite TBatchEffectProcessor::AskOverwrite(const std::string& fileName) {
    if (FOverwritePolicy != boAsk) return FOverwritePolicy;
    if (FOnOverwriteQuestion) return FOnOverwriteQuestion(fileName);
    if (!IsMainThread()) return boNo;
    const int answer = AskMessageDlg(
        Variant(StringReplace(TranslateText("The specified file name %s already exists. Overwrite?"), "%s", fileName, {})),
        {mbYes, mbNo, mbCancel});
    return answer == mrYes ? boYes : answer == mrNo ? boNo : boCancel;
}

void TBatchEffectProcessor::TracePicture(TImageItem* source, const char* text) {
    if (IsDebugging()) DebugLog(LogCaption(Caption()), source->FileName() + ": " + text, 0);
}

void TBatchEffectProcessor::LogFailure(TImageItem* source, const std::string& message) {
    if (IsDebugging()) DebugLog("uEffectProcessor", "Batch " + Caption() + ": " + source->FileName() + ": " + message, 0);
    FLog->LogText(LogCaption(Caption()), source->FileName() + ": " + message, 0);
}

bool TBatchEffectProcessor::RenameStep(TEffectObject* step, TImageItem* work, TImageItem* source,
                                       const std::string& sourceName, bool& doSave) {
    const std::string previous = work->FileName();
    work->_FileName(sourceName);
    if (source->MediumLoaded()) {
        work->SetMediumType(mtFixed);
        work->UpdateFileInfoBase();
    }
    TRenameSettings* rule = step->RenameSettings();
    std::string name;
    ParseMask(work, rule->Mask(), Options(), name, KeepValueInFolder, nullptr, nullptr, FRunValues, rule);
    name = CleanFileNameText(name);
    if (rule->ReplaceInvalids()) {
        std::string clean;
        rule->HandleInvalidCharacters(name, clean);
        name = clean;
    }
    // Only the user's own mask may name another folder, and only from its start; values from the picture had
    // their "/" and ".." taken. A name from a relative mask stays below the folder the result was going to.
    const std::string base = FolderOf(previous);
    if (MaskIsAbsolute(rule->Mask(), name)) {
        work->_FileName(name);
    } else {
        const std::string target = std::filesystem::path(base + name).lexically_normal().string();
        if (!LiesIn(target, base) || WithDelimiter(target) == WithDelimiter(base))
            throw Exception("The rename mask " + rule->Mask() + " makes " + target + ", which is not inside " +
                            base + ": nothing is written");
        work->_FileName(target);
    }
    if (rule->Unique() && WideFileExists(work->FileName()) && work->FileName() != sourceName)
        work->_FileName(UniqueName(work->FileName()));
    work->SetMediumType(mtFixed);
    work->UpdateFileInfoBase();
    if (doSave && WideFileExists(work->FileName()) && work->FileName() != sourceName) {
        switch (AskOverwrite(work->FileName())) {
        case boCancel: FCanceled = true; return false;
        case boNo:
            work->_FileName(sourceName);
            if (source->MediumLoaded()) work->UpdateFileInfoBase();
            doSave = false;
            return true;
        default:
            // The old file stays until the result replaces it in one step.
            FAgreedReplace = work->FileName();
            if (TEffectCatalog* catalog = CatalogSteps()) catalog->RemoveFileRecord(work->FileName());
        }
    }
    if (doSave) WideForceDirectories(WideExtractFilePath(work->FileName()));
    return true;
}

} // namespace zf
