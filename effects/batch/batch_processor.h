#pragma once
// TBatchEffectProcessor: one ordered list of editing steps run over many pictures (a collection with its
// sub-collections, a list of items, one item, one file or a list of files). Each picture is worked on as a
// copy; the result goes below an output folder (the collection tree mirrored as sub-folders) or stays in
// place. A failed picture leaves one entry in Log and the run goes on. A batch is a model, so its steps and
// settings go to and come from a batch file.

#include <functional>
#include <string>

#include "framework/xom_model.h"
#include "imaging/adjust/transform.h" // TvxProgressEvent
#include "rtl/object_link.h"

namespace zf {

class TCustomScriptMethods;
class TCustomScriptObjects;
class TEffectCatalog;
class TEffectObject;
class TEffectObjects;
class TEffectProcessor;
class TImageCollection;
class TImageItem;
class TImageModel;
class TList;
class TOptions;
class TRecipe;
class TRedateSettings;
class TSaveSettings;
class TStrings;
class TStringList;
class TxomLogItems;
class TxomProgress;

// The answer to "overwrite an existing file?" for a rename step of a run: a fixed answer for every picture,
// or ask (through OnOverwriteQuestion, else a dialog on the main thread; on another thread asking is No).
enum TBatchOverwrite { boNo, boYes, boCancel, boAsk };
using TBatchOverwriteQuestion = std::function<TBatchOverwrite(const std::string& fileName)>;

using TBatchImageEvent = std::function<void(TImageItem* item)>;
using TBatchEffectEvent = std::function<void(TObject* sender, TImageItem* item, TEffectObject* effect)>;

class TBatchEffectProcessor : public TXOMModel {
    ZF_CLASS(TBatchEffectProcessor, TXOMModel)
public:
    explicit TBatchEffectProcessor(TComponent* owner = nullptr);
    ~TBatchEffectProcessor() override;
    void AfterConstruction() override;
    void BeforeDestruction() override;
    // The model copy; from another batch also BroadcastChanges.
    void Assign(TPersistent* source) override;
    // Empties the steps and the collection, the output folder, the placeholders and the file name.
    void Clear() override;
    // The collection's pictures wait in ImageStash, then Clear.
    void Reset() override;
    // Without SaveImages the file carries only the steps and settings.
    void Save(const std::string& fileName, bool compressed) override;
    // Without SaveImages the pictures stashed by Reset come back into the collection.
    void Load(const std::string& fileName, bool compressed) override;
    using TXOMModel::Load;
    using TXOMModel::Save;

    // --- running ---
    // Runs over ItemsList when set, else over Collection. save false writes, copies and renames no result
    // file. outputFiles (may be nullptr) receives Files at the end.
    void Apply(TStrings* outputFiles, bool save);
    void ApplyToImage(TImageItem* item, TStrings* outputFiles, bool save);
    void ApplyToFile(const std::string& fileName, TStrings* outputFiles, bool save);
    void ApplyToFiles(TStrings* files, TStrings* outputFiles, bool save);

    // Appends the steps a recipe's named items stand for; the batch then runs without the rights test.
    void LoadFromRecipe(TRecipe* recipe);
    // Shows "Not yet implemented".
    void SaveToRecipe(TRecipe* recipe);
    // CaptionText, the file's title, the component name, the steps' captions, else "untitled".
    void Caption(std::string& result) const;
    std::string Caption() const;

    // --- published ---
    TEffectObjects* Effects() const { return FEffects; }
    void SetEffects(TEffectObjects* value);
    TImageCollection* Collection() const { return FCollection; }
    void SetCollection(TImageCollection* value);
    const std::string& OutputFolder() const { return FOutputFolder; }
    void SetOutputFolder(const std::string& value) { FOutputFolder = value; }
    bool StoreResultsAsVersion() const { return FStoreResultsAsVersion; }
    void SetStoreResultsAsVersion(bool value) { FStoreResultsAsVersion = value; }
    bool SaveImages() const { return FSaveImages; }
    void SetSaveImages(bool value) { FSaveImages = value; }
    TImageModel* Model() const;
    void SetModel(TImageModel* value);
    const std::string& PlaceHolderGUID() const { return FPlaceHolderGUID; }
    void SetPlaceHolderGUID(const std::string& value) { FPlaceHolderGUID = value; }
    const std::string& TargetPlaceHolderGUID() const { return FTargetPlaceHolderGUID; }
    void SetTargetPlaceHolderGUID(const std::string& value) { FTargetPlaceHolderGUID = value; }
    bool UsePlaceHolder() const { return FUsePlaceHolder; }
    void SetUsePlaceHolder(bool value) { FUsePlaceHolder = value; }
    bool ImportOutputFiles() const { return FImportOutputFiles; }
    void SetImportOutputFiles(bool value) { FImportOutputFiles = value; }

    // --- run state and settings ---
    TEffectProcessor* EffectProcessor() const { return FEffectProcessor; }
    TOptions* Options() const;
    // Copies value's settings into the processor's options; the reference is not kept.
    void SetOptions(TOptions* value);
    TxomLogItems* Log() const { return FLog; }
    TImageCollection* ImageStash() const { return FImageStash; }
    TStringList* Files() const { return FFiles; }
    TSaveSettings* SaveSettings() const { return FSaveSettings; }
    TStringList* PropertyStrings() const { return FPropertyStrings; }
    // What script steps of a run may reach: "Options", "Catalog" (with a catalog) and "Batcher", unless the
    // script host took the lists; with the methods handed over beside them.
    TCustomScriptObjects* ScriptObjects() const { return FScriptObjects; }
    TCustomScriptMethods* ScriptMethods() const { return FScriptMethods; }
    bool Canceled() const { return FCanceled; }
    void SetCanceled(bool value) { FCanceled = value; }
    // Pictures to process (not owned); nullptr runs the collection.
    // Both watched: nil once whoever gave them frees them.
    TList* ItemsList() const;
    void SetItemsList(TList* value);
    int ProgressPosition() const { return FProgressPosition; }
    TxomProgress* ProgressItem() const;
    void SetProgressItem(TxomProgress* value);
    void SetOnProgress(TvxProgressEvent value);
    const std::string& CaptionText() const { return FCaptionText; }
    void SetCaptionText(const std::string& value) { FCaptionText = value; }
    const std::string& FileName() const { return FFileName; }
    const std::string& InstanceGUID() const { return FInstanceGUID; }
    bool IgnoreRights() const { return FIgnoreRights; }
    void SetIgnoreRights(bool value) { FIgnoreRights = value; }
    bool BroadcastChanges() const { return FBroadcastChanges; }
    void SetBroadcastChanges(bool value) { FBroadcastChanges = value; }
    const double (&RedateState() const)[3] { return FRedateState; }

    // Overwriting by rename steps; boNo unless the caller chooses.
    TBatchOverwrite OverwritePolicy() const { return FOverwritePolicy; }
    void SetOverwritePolicy(TBatchOverwrite value) { FOverwritePolicy = value; }
    const TBatchOverwriteQuestion& OnOverwriteQuestion() const { return FOnOverwriteQuestion; }
    void SetOnOverwriteQuestion(TBatchOverwriteQuestion value) { FOnOverwriteQuestion = std::move(value); }

    // --- events ---
    void SetOnBeforeApply(TNotifyEvent value) { FOnBeforeApply = std::move(value); }
    void SetOnAfterApply(TNotifyEvent value) { FOnAfterApply = std::move(value); }
    void SetOnBeforeImage(TBatchImageEvent value) { FOnBeforeImage = std::move(value); }
    void SetOnAfterImage(TBatchImageEvent value) { FOnAfterImage = std::move(value); }
    void SetOnBeforeEffect(TBatchEffectEvent value) { FOnBeforeEffect = std::move(value); }
    void SetOnAfterEffect(TBatchEffectEvent value) { FOnAfterEffect = std::move(value); }

    // Where a picture's result goes before any rename step; makes its folder ("Can not create output folder
    // ..." when it cannot). Names made from the picture's metadata cannot leave the output folder.
    std::string OutputName(TImageItem* item, const std::string& subFolder);
    // Whether a picture's result, first named outputName (OutputName), stays in the picture's own folder: the
    // same folder name by name with its letter case, not one above or below it (a flat run over a sub-folder
    // of the output folder copies the picture out of it, never moves it).
    static bool InPlace(const std::string& sourceName, const std::string& outputName);

private:
    // The catalog's side of the run; nullptr without a catalog.
    TEffectCatalog* CatalogSteps() const;
    void FillScriptObjects();
    // The results from index first on: catalogued (when they become versions) with their XMP.
    void ImportResults(int first);
    void RunCollection(TImageCollection* collection, const std::string& subFolder);
    void RunList(TList* items, const std::string& subFolder);
    void RunPicture(TImageItem* source, const std::string& subFolder);
    // The rename step on work; false when the picture's step loop must end (Cancel).
    bool RenameStep(TEffectObject* step, TImageItem* work, TImageItem* source, const std::string& sourceName,
                    bool& doSave);
    TBatchOverwrite AskOverwrite(const std::string& fileName);
    void LogFailure(TImageItem* source, const std::string& message);
    // A trace line on the batch's channel while tracing is on.
    void TracePicture(TImageItem* source, const char* text);
    // Whether target may be written: a new file, this picture's own result of this run, or an answer of Yes
    // (Cancel stops the run).
    bool MayWriteResult(const std::string& target, const std::string& sourceName);
    // A free name made from fileName by the user's numbering of unique names.
    static std::string UniqueName(const std::string& fileName);
    // Whether the run has written fileName already (for source, unless source is nullptr); names compare exactly.
    bool IsRunResult(const std::string& fileName, TImageItem* source) const;
    // target, or a free name beside it when another picture of the run wrote its result there.
    std::string FreeResultName(const std::string& target, TImageItem* source) const;
    // The picture's file copied to target; an existing target is replaced in one step.
    bool CopyResult(TImageItem* source, const std::string& target);
    // The picture's file renamed to target, over the file the user agreed to replace (kept on failure).
    bool RenameResult(TImageItem* source, const std::string& target);

    std::string FCaptionText;
    TEffectProcessor* FEffectProcessor = nullptr;
    TEffectObjects* FEffects = nullptr;
    std::string FInstanceGUID;
    bool FIgnoreRights = false;
    bool FBroadcastChanges = false;
    std::string FOutputFolder;
    TBatchImageEvent FOnBeforeImage;
    TBatchImageEvent FOnAfterImage;
    TBatchEffectEvent FOnBeforeEffect;
    TBatchEffectEvent FOnAfterEffect;
    TImageCollection* FCollection = nullptr;
    TxomLogItems* FLog = nullptr;
    bool FSaveImages = false;
    TStringList* FPropertyStrings = nullptr;
    double FRedateState[3] = {0, 0, 0};
    TImageCollection* FImageStash = nullptr;
    TNotifyEvent FOnAfterApply;
    TNotifyEvent FOnBeforeApply;
    bool FCanceled = false;
    bool FStoreResultsAsVersion = false;
    TObjectLink<TxomProgress> FProgressItem; // not owned
    std::string FPlaceHolderGUID;
    bool FUsePlaceHolder = false;
    std::string FTargetPlaceHolderGUID;
    TObjectLink<TList> FItemsList; // not owned
    bool FImportOutputFiles = false;
    TStringList* FFiles = nullptr;
    TSaveSettings* FSaveSettings = nullptr;
    int FProgressPosition = 0;
    std::string FFileName;
    TStringList* FRunValues = nullptr; // the run's working string list
    bool FSave = true; // the save argument of the run
    TBatchOverwrite FOverwritePolicy = boNo;
    // The existing file the user agreed to replace for the current picture (empty: none).
    std::string FAgreedReplace;
    TBatchOverwriteQuestion FOnOverwriteQuestion;
    TCustomScriptObjects* FScriptObjects = nullptr;
    TCustomScriptMethods* FScriptMethods = nullptr;
    // The placeholders of the current run that the catalog has (empty: none).
    std::string FSourcePlaceHolder, FResultPlaceHolder;
};

} // namespace zf
