// One picture of a batch run: the work copy, the steps in order, the result file and the steps that work on
// the written file (properties, EXIF thumbnail, EXIF removal, dates).

#include <vector>

#include "effects/batch/batch_processor.h"
#include "effects/effect_object.h"
#include "effects/processor/effect_apply.h"
#include "effects/processor/effect_catalog.h"
#include "effects/processor/effect_processor.h"
#include "effects/redate_settings.h"
#include "effects/save_settings.h"
#include "framework/element_tree.h"
#include "framework/queued_broadcast.h"
#include "framework/script_objects/custom_scripting.h"
#include "framework/wide_file.h"
#include "imaging/bitmap_graphic.h"
#include "imaging/formats/icc_settings.h"
#include "model/image_details.h"
#include "model/image_item.h"
#include "rtl/exceptions.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"

namespace zf {

namespace {

bool HasKind(TEffectObjects* steps, TEffect kind) { return steps->FindEffect(kind) != nullptr; }

// The decoded picture moves to the work copy for the run and back afterwards, so that one set of pixels
// serves both (the source keeps what the steps made of it until it is unloaded). Whether the pixels were
// turned upright goes with them: it decides the orientation the result is saved with.
void MovePicture(TImageItem* from, TImageItem* to) {
    if (from->Graphic()->HasBitmap()) to->Graphic()->SetBitmap(from->Graphic()->ReleaseBitmap());
    to->SetPixelsUpright(from->PixelsUpright());
}

} // namespace

bool TBatchEffectProcessor::MayWriteResult(const std::string& target, const std::string& sourceName) {
    if (target == sourceName || !WideFileExists(target) || target == FAgreedReplace) return true;
    if (IsRunResult(target, nullptr) || FSaveSettings->AllowOverwrite()) return true;
    switch (AskOverwrite(target)) {
    case boYes: return true;
    case boCancel: FCanceled = true; return false;
    default: return false;
    }
}

void TBatchEffectProcessor::RunPicture(TImageItem* source, const std::string& subFolder) {
    TracePicture(source, "Start handling");
    FAgreedReplace.clear();
    struct TEndTrace {
        TBatchEffectProcessor* Batch;
        TImageItem* Source;
        ~TEndTrace() { Batch->TracePicture(Source, "End handling"); }
    } endTrace{this, source};
    auto redate = MakeOwned<TRedateSettings>();
    std::vector<TEffectObject*> details; // the properties steps, written once the result file exists
    // The catalog's record of the picture (added when results become its versions); with a placeholder, the
    // version filed under it is what the run works on.
    TEffectCatalog* catalog = CatalogSteps();
    std::string recordGUID;
    if (catalog) {
        recordGUID = catalog->BatchPictureRecord(source, FStoreResultsAsVersion);
        if (!recordGUID.empty() && !FSourcePlaceHolder.empty())
            catalog->LoadPlaceHolderVersion(recordGUID, FSourcePlaceHolder, source);
    }
    bool catalogChanged = false;
    auto addVersion = [&](const std::string& file, const std::string& sourceFile) {
        if (FStoreResultsAsVersion && catalog && !file.empty() && file != sourceFile)
            catalog->AddPictureVersion(source, file, FResultPlaceHolder);
    };
    bool doSave = FSave && source->MediumLoaded();
    const std::string sourceName = source->FileName();
    source->SetHintText(sourceName);
    if (FOnBeforeImage) FOnBeforeImage(source);
    bool propertiesPending = false, removeExifPending = false, exifThumbPending = false, redatePending = false;
    bool resetOrientation = true;
    const bool needsPicture = FEffects->NeedsLoading(source);
    bool loadedHere = false;
    if (source->Graphic()->IsEmpty() && needsPicture &&
        !(FEffects->Count() > 0 && FEffects->Items(0)->Effect() == efLoad)) {
        std::string errorText;
        source->_Load(false, true, true, -1, !FOutputFolder.empty() && !HasKind(FEffects, efFlattenRecipe), errorText);
        if (!source->PictureLoaded()) {
            // A picture that cannot be read is a failure of the run, not a success with nothing written.
            LogFailure(source, errorText.empty() ? "The picture could not be read." : errorText);
            source->Unload();
            return;
        }
        loadedHere = true;
    } else if (needsPicture && !source->PlaceholderText().empty()) {
        // Loaded before as the crossed stand-in of a picture that does not decode: nothing to work on.
        LogFailure(source, source->PlaceholderText());
        return;
    }
    auto work = MakeOwned<TImageItem>();
    // With a rename step the work copy stands at the source's place in the source's list for the steps, so
    // that counters in rename masks number it as the source.
    bool inList = false;
    auto leaveList = [&] {
        if (inList) work->SetCollection(nullptr);
        inList = false;
    };
    auto giveBack = [&] {
        leaveList();
        MovePicture(work.get(), source);
        if (loadedHere) source->Unload();
    };
    bool inPlace = false;
    try {
        bool pictureChanged = false;
        work->Assign(source);
        MovePicture(source, work.get());
        const std::string outputName = OutputName(source, subFolder);
        inPlace = InPlace(sourceName, outputName);
        work->_FileName(outputName);
        if (outputName != sourceName) {
            work->SetMediumType(mtFixed);
            work->UpdateFileInfoBase();
        }
        if (HasKind(FEffects, efRename) && source->Collection()) {
            const int index = source->Index();
            work->SetCollection(source->Collection());
            inList = true;
            work->SetIndex(index);
        }
        bool renamed = false;
        // Turns of the file itself (lossless, quick) wait for the copy in the output folder and turn it: the
        // source stays as it is.
        const bool turnCopy = !needsPicture && outputName != sourceName && !inPlace;
        std::vector<TEffectObject*> turnsPending;
        const int count = FEffects->Count();
        for (int i = 0; i < count && !FCanceled; ++i) {
            TEffectObject* step = FEffects->Items(i);
            if (!step->Enabled()) continue;
            step->SaveSettings()->SetSourceFileName(sourceName);
            if (FOnBeforeEffect) FOnBeforeEffect(this, source, step);
            const TEffect kind = step->Effect();
            switch (kind) {
            case efRename:
                if (!RenameStep(step, work.get(), source, sourceName, doSave)) i = count;
                renamed = true;
                break;
            case efRedate:
                redate->Assign(step->RedateSettings());
                redatePending = true;
                break;
            case efIPTC:
                details.push_back(step);
                propertiesPending = true;
                break;
            case efRemoveExif:
                FSaveSettings->SetJPGKeepExif(false);
                FSaveSettings->SetJPGKeepIPTC(false);
                break;
            case efRotateRight:
            case efRotateLeft:
            case efQuickRotateLeft:
            case efQuickRotateRight:
                if (turnCopy) {
                    turnsPending.push_back(step);
                    break;
                }
                [[fallthrough]];
            default: {
                const std::string saved = work->FileName();
                work->SetOriginItem(source);
                const bool asSource = kind != efConvertFile && kind != efSave && kind != efLoad;
                if (asSource) {
                    // Macros of the step see the source's name, and the output name as "ParserFileName".
                    work->_FileName(sourceName);
                    work->UpdateFileInfoBase();
                    if (sourceName != saved) work->DataElement()->SetProp("ParserFileName", Variant("FileName=" + saved));
                }
                auto restoreName = [&] {
                    if (work->FileName() == sourceName && saved != sourceName) {
                        work->_FileName(saved);
                        work->UpdateFileInfoBase();
                    }
                };
                try {
                    ApplyEffect(step, work.get(), FEffectProcessor, FRunValues, FScriptObjects);
                } catch (...) {
                    restoreName();
                    throw;
                }
                if (asSource) work->DataElement()->SetProp("ParserFileName", Variant(std::string()));
                // A step that gave the copy another identity (a catalog record) gives it to the picture.
                source->SetGUID(work->GUID());
                source->_InSync(work->__InSync());
                restoreName();
            }
            }
            if (i >= count) break; // cancelled by the rename question
            pictureChanged = pictureChanged || kind != efLoad;
            switch (kind) {
            case efICSColors:
                FSaveSettings->ICMSettings()->Assign(step->ICSSettings());
                FSaveSettings->SetUseICM(true);
                break;
            case efRemoveExif: removeExifPending = true; break;
            case efUpdateExifThumb: exifThumbPending = true; break;
            case efConvertFile: FSaveSettings->Assign(step->SaveSettings()); break;
            case efSave:
                if (!work->Remark().empty()) {
                    FFiles->AddObject(work->Remark(), source);
                    addVersion(work->Remark(), sourceName);
                }
                if (i == count - 1) doSave = false;
                break;
            case efLoad: resetOrientation = (int64_t(step->EffectValue2()) % 256) != 0; break;
            default: break;
            }
            if (FOnAfterEffect) FOnAfterEffect(this, source, step);
        }
        (void)renamed;
        auto followRename = [&](const std::string& newName) {
            if (!inPlace || newName == sourceName) return;
            if (AnsiSameText(source->GetImageName(), WideExtractFileName(sourceName)))
                source->SetImageName(WideExtractFileName(newName));
            source->SetFileName(newName);
        };
        if (doSave && !FCanceled) {
            // Pictures of the same name from different folders each keep their result.
            const std::string target = FreeResultName(work->FileName().empty() ? outputName : work->FileName(), source);
            if (needsPicture) {
                if (pictureChanged && !work->Graphic()->IsEmpty() && MayWriteResult(target, sourceName)) {
                    work->_FileName(target);
                    const bool useICM = FSaveSettings->UseICM();
                    if (!work->SaveBase(sourceName, useICM ? FSaveSettings->ICMSettings()->TargetICSFile() : std::string(),
                                        FSaveSettings->JPGSaveQuality(),
                                        FSaveSettings->JPGFileSized() ? int(FSaveSettings->JPGMaxFileSize()) : 0,
                                        FSaveSettings->JPGKeepExif(), FSaveSettings->JPGKeepIPTC(), true,
                                        int(FSaveSettings->TifCompression()),
                                        !FOutputFolder.empty() && !HasKind(FEffects, efFlattenRecipe),
                                        FImportOutputFiles))
                        throw Exception("The result could not be written to " + target);
                    work->SetMediumType(mtFixed);
                    work->UpdateFileInfoBase();
                    // Unturned pixels keep the orientation that shows them upright.
                    if (resetOrientation && work->PixelsUpright())
                        work->UpdateExifRotationOrientation(false, false, 0, nullptr);
                    addVersion(target, sourceName);
                    FFiles->AddObject(target, source);
                    followRename(target);
                }
            } else if (inPlace) {
                work->_FileName(target);
                if (target != sourceName) {
                    if (RenameResult(source, target)) {
                        // The record follows while the picture still carries the old name.
                        if (catalog) catalog->PictureRenamed(source, target);
                        followRename(target);
                    } else {
                        work->_FileName(sourceName);
                    }
                }
                FFiles->AddObject(work->FileName(), source);
            } else if (MayWriteResult(target, sourceName)) {
                work->_FileName(target);
                if (!CopyResult(source, target))
                    throw Exception("The picture could not be copied to " + target);
                for (TEffectObject* step : turnsPending)
                    ApplyEffect(step, work.get(), FEffectProcessor, FRunValues, FScriptObjects);
                addVersion(target, sourceName);
                FFiles->AddObject(target, source);
            }
            if (propertiesPending)
                for (TEffectObject* step : details)
                    FEffectProcessor->CommandProperties(work.get(), step->ProvideProperties(), nullptr, false, false,
                                                        nullptr, true, FPropertyStrings, FScriptObjects, std::string(), false);
            if (exifThumbPending) FEffectProcessor->CommandUpdateExifThumb(work.get());
            if (removeExifPending) FEffectProcessor->CommandRemoveExif(work.get());
            leaveList();
            if (redatePending) {
                FEffectProcessor->CommandRedate(work.get(), redate.get(), FRedateState);
                source->SetPhotoDate(work->GetPhotoDate());
                source->_InSync(work->__InSync());
                // Only a redate of the record's own file changes the record; a copy elsewhere leaves it.
                catalogChanged = catalog && !recordGUID.empty() && work->FileName() == source->FileName();
            }
        } else if (propertiesPending && !FCanceled) {
            for (TEffectObject* step : details)
                FEffectProcessor->CommandProperties(work.get(), step->ProvideProperties(), nullptr, false, false,
                                                    nullptr, true, FPropertyStrings, FScriptObjects, std::string(), false);
        }
        leaveList();
    } catch (...) {
        // Whatever went wrong (also out of memory) ends this picture only; RunList logs it.
        giveBack();
        work.reset();
        throw;
    }
    giveBack();
    if (FOnAfterImage) FOnAfterImage(source);
    if (catalogChanged) catalog->StoreRedatedRecord(recordGUID, work.get());
    work.reset();
    if (FBroadcastChanges) {
        auto data = MakeOwned<TcvElement>();
        data->SetProp("GUID", Variant(source->GUID()));
        data->SetProp("FileName", Variant(source->FileName()));
        data->SetProp("MediumName", Variant(source->MediumName()));
        data->SetProp("MediumType", Variant(int32_t(source->MediumType())));
        data->SetProp("MediumSerial", Variant(source->MediumSerial()));
        const bool turned = HasKind(FEffects, efRotateRight) || HasKind(FEffects, efRotateLeft) ||
                            HasKind(FEffects, efQuickRotateLeft) || HasKind(FEffects, efQuickRotateRight);
        if ((needsPicture && inPlace) || turned) PublicBroadcastAsync(this, "BuildThumbnail", data.get(), 0);
        PublicBroadcastAsync(this, "RefreshItems", data.get(), 0);
    }
}

} // namespace zf
