#include "effects/processor/effect_processor.h"

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <mutex>

#include "effects/processor/effect_apply.h"
#include "effects/processor/step_file_remover.h"
#include "framework/safe_file.h"
#include "framework/thread_vars.h"
#include "framework/wide_file.h"
#include "framework/wide_file_stream.h"
#include "helpers/guids.h"
#include "imaging/bitmap32.h"
#include "imaging/bitmap_graphic.h"
#include "imaging/formats/jpeg_bitmap.h"
#include "metadata/gps/gpx.h"
#include "model/image_collection.h"
#include "model/image_item.h"
#include "model/image_items.h"
#include "model/model_unit.h"
#include "model/options.h"
#include "model/portfolio.h"
#include "rtl/exceptions.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "rtl/thread.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TEffectProcessor)

namespace {

// Runs write on a parked thread of the process's pool while work runs on this thread, and hands back what
// each raised. Neither may change what the other reads; what write changes is the worker's alone until it
// is done. With no thread to be had, write runs here after work.
void RunBeside(const std::function<void()>& write, const std::function<void()>& work, std::exception_ptr& writeError,
               std::exception_ptr& workError) {
    auto guarded = [&] {
        try {
            write();
        } catch (...) {
            writeError = std::current_exception();
        }
    };
    std::mutex lock;
    std::condition_variable doneChanged;
    bool done = false, pooled = true;
    try {
        RunPooled([&] {
            guarded();
            // Told under the lock: the waiter cannot return and free these before the worker lets go.
            std::lock_guard<std::mutex> hold(lock);
            done = true;
            doneChanged.notify_one();
        });
    } catch (...) {
        pooled = false;
    }
    try {
        work();
    } catch (...) {
        workError = std::current_exception();
    }
    if (!pooled) return guarded();
    std::unique_lock<std::mutex> hold(lock);
    doneChanged.wait(hold, [&] { return done; });
}

std::string StepPartName(const std::string& fileName) { return fileName + ".part"; }

std::string& UndoFolderName() {
    static std::string name;
    return name;
}

void RemoveUndoFolder() {
    // Files still queued for deletion go first, so the worker finds them and the folder can go.
    TStepFileRemover::Instance().Finish();
    std::error_code error;
    if (!UndoFolderName().empty()) std::filesystem::remove_all(UndoFolderName(), error);
}

} // namespace

std::string UndoStepFolder() {
    static std::once_flag once;
    std::call_once(once, [] {
        UndoFolderName() = MakePrivateTempFolder("zf-undo-");
        std::atexit(RemoveUndoFolder);
    });
    return UndoFolderName();
}

TEffectProcessor::TEffectProcessor(TObject* model, bool useUndo)
    : FInstanceGUID(NewGUID(false)), FModel(dynamic_cast<TImageModel*>(model)), FUseUndo(useUndo) {}

TImageModel* TEffectProcessor::Model() const {
    return FModel.Get();
}

void TEffectProcessor::SetModel(TImageModel* value) {
    FModel = value;
}

void TEffectProcessor::AfterConstruction() {
    TObject::AfterConstruction();
    InitEffectOverlays();
    FGPXTracks = Create<TGPXs>();
    FLocalOptions = Create<TOptions>();
    FUndoCollection = Create<TImageCollection>();
    FOnAfterSave = nullptr;
    FOnAfterEffect = nullptr;
    FUndoLevel = -1;
    FCreateUndoThumbs = false;
}

void TEffectProcessor::BeforeDestruction() {
    ClearUndoFrom(0);
    if (FRemovalTicket) TStepFileRemover::Instance().WaitFor(FRemovalTicket);
    FreeAndNil(FUndoCollection);
    FreeAndNil(FLocalOptions);
    FreeAndNil(FGPXTracks);
    TObject::BeforeDestruction();
}

TOptions* TEffectProcessor::Options() const { return PublicOptions ? PublicOptions : FLocalOptions; }

TObject* TEffectProcessor::Catalog() const { return GetThreadCatalog(); }

std::string TEffectProcessor::UndoFileName(int level) const {
    if (FTempFolder.empty()) FTempFolder = UndoStepFolder();
    return FTempFolder + FInstanceGUID + std::to_string(level) + UndoFileExtension;
}

bool TEffectProcessor::CanRedo() const { return FUndoLevel < FUndoCollection->Items()->Count() - 1; }

std::string TEffectProcessor::UndoHint() const {
    return CanUndo() ? FUndoCollection->Items()->Items(FUndoLevel)->GetImageName() : std::string();
}

std::string TEffectProcessor::RedoHint() const {
    return CanRedo() ? FUndoCollection->Items()->Items(FUndoLevel + 1)->GetImageName() : std::string();
}

void TEffectProcessor::EnumUndoSteps(TStrings* list) const {
    if (!list) return;
    for (int i = FUndoLevel; i >= 0; --i) list->Add(FUndoCollection->Items()->Items(i)->GetImageName());
}

void TEffectProcessor::EnumRedoSteps(TStrings* list) const {
    if (!list) return;
    for (int i = FUndoCollection->Items()->Count() - 1; i > FUndoLevel; --i)
        list->Add(FUndoCollection->Items()->Items(i)->GetImageName());
}

void TEffectProcessor::Reset() {
    ClearUndoFrom(0);
    FUndoLevel = -1;
}

void TEffectProcessor::ClearUndoFrom(int index) {
    if (!FUndoCollection) return;
    TImageItems* steps = FUndoCollection->Items();
    for (int i = steps->Count() - 1; i >= index && i >= 0; --i) {
        const std::string file = steps->Items(i)->FileName();
        try {
            if (!file.empty() && WideFileExists(file)) WideDeleteFile(file);
        } catch (const Exception&) {
            // A step file that cannot go stays behind in the private folder, which goes at exit.
        }
        steps->Delete(i);
    }
    FUndoLevel = index - 1;
}

void TEffectProcessor::AddUndoGraphic(TvxBitmap32Gr* graphic, const std::string& hint) {
    ClearUndoFrom(FUndoLevel + 1);
    StoreUndoStep(graphic, hint);
}

void TEffectProcessor::WriteStep(TvxBitmap32* bitmap, const std::string& fileName) {
    WriteStepPart(bitmap, fileName);
    PlaceStep(fileName);
}

void TEffectProcessor::WriteStepPart(TvxBitmap32* bitmap, const std::string& fileName) {
    const std::string part = StepPartName(fileName);
    try {
        bitmap->SavePixelsToFile(part);
    } catch (...) {
        std::remove(part.c_str());
        throw;
    }
}

void TEffectProcessor::PlaceStep(const std::string& fileName) {
    const std::string part = StepPartName(fileName);
    // The step replaced is moved aside and deleted by the remover: freeing a picture-sized file takes tens
    // of milliseconds. Its name is new each time, so a deletion still queued is never renamed over.
    const std::string aside = fileName + ".replaced" + std::to_string(FReplacedCount + 1);
    const bool replaced = std::rename(fileName.c_str(), aside.c_str()) == 0;
    if (replaced) ++FReplacedCount;
    if (std::rename(part.c_str(), fileName.c_str()) != 0) {
        if (replaced) std::rename(aside.c_str(), fileName.c_str());
        std::remove(part.c_str());
        throw EFCreateError("Unable to create file \"" + fileName + "\"");
    }
    if (replaced) FRemovalTicket = TStepFileRemover::Instance().Remove(aside);
}

TImageItem* TEffectProcessor::StoreUndoStep(TvxBitmap32Gr* graphic, const std::string& hint,
                                            const std::function<void()>& meanwhile) {
    if (!FUseUndo || !graphic || graphic->IsEmpty()) {
        if (meanwhile) meanwhile();
        return nullptr;
    }
    const int level = FUndoLevel + 1;
    const std::string file = UndoFileName(level);
    // The file first: a step whose file could not be written is never listed.
    std::exception_ptr workError;
    if (meanwhile) {
        std::exception_ptr writeError;
        RunBeside([&] { WriteStep(graphic->Bitmap(), file); }, meanwhile, writeError, workError);
        if (writeError) std::rethrow_exception(writeError);
    } else {
        WriteStep(graphic->Bitmap(), file);
    }
    TImageItems* steps = FUndoCollection->Items();
    TImageItem* step =
        level < steps->Count() ? steps->Items(level) : static_cast<TImageItem*>(steps->Add());
    FUndoLevel = level;
    step->SetFileName(file);
    step->SetImageName(hint);
    step->SetCatalogMarker(1);
    if (FCreateUndoThumbs) {
        try {
            auto thumb = MakeOwned<TvxJPGBitmap>();
            thumb->Assign(graphic->Bitmap());
            if (std::max(thumb->Width(), thumb->Height()) > 160) thumb->ResizeLongest(160, false);
            thumb->SetQuality(85);
            step->LockThumbnail();
            step->ThumbStream()->Clear();
            thumb->SaveToStream(step->ThumbStream());
            step->ThumbStream()->SetPosition(0);
            step->UnlockThumbnail();
        } catch (const Exception&) {
            // A step without a thumbnail still undoes.
        }
    }
    if (workError) std::rethrow_exception(workError);
    return step;
}

void TEffectProcessor::SwapWithStep(TImageItem* image, int readIndex, int writeIndex) {
    TImageItems* steps = FUndoCollection->Items();
    TvxBitmap32Gr* graphic = image->Graphic();
    const std::string target = UndoFileName(writeIndex);
    // The stored picture is read while the picture as it is now is written beside it. Its file is opened
    // first: the two may have one name, and the open file keeps what it held once the new one takes it.
    auto file = MakeOwned<TTntFileStream>(steps->Items(readIndex)->FileName(), fmOpenRead | fmShareDenyWrite);
    auto stored = MakeOwned<TvxBitmap32>();
    std::exception_ptr writeError, readError;
    RunBeside([&] { WriteStepPart(graphic->Bitmap(), target); }, [&] { stored->LoadPixelsFromStream(file.get()); },
              writeError, readError);
    file.reset();
    if (readError) {
        if (!writeError) std::remove(StepPartName(target).c_str());
        std::rethrow_exception(readError);
    }
    if (writeError) std::rethrow_exception(writeError);
    // The picture as it is now takes the step's place; only then is the stored one shown.
    PlaceStep(target);
    TImageItem* step = steps->Items(writeIndex);
    step->SetFileName(UndoFileName(writeIndex));
    step->SetImageName(steps->Items(readIndex)->GetImageName());
    step->SetCatalogMarker(1);
    const float xDpi = graphic->XDotsPerInch(), yDpi = graphic->YDotsPerInch();
    graphic->Bitmap()->AssignTaking(stored.get());
    graphic->SetXDotsPerInch(xDpi);
    graphic->SetYDotsPerInch(yDpi);
}

void TEffectProcessor::EffectUndo(TImageItem* image, int level) {
    if (!image) return;
    if (CanUndo()) {
        if (level == -1) level = FUndoLevel;
        if (level < 0 || level >= FUndoCollection->Items()->Count())
            throw EListError("Undo step " + std::to_string(level) + " does not exist");
        SwapWithStep(image, level, FUndoLevel);
        --FUndoLevel;
    }
    AfterEffect(image);
}

void TEffectProcessor::EffectRedo(TImageItem* image) {
    if (!image) return;
    if (CanRedo()) {
        SwapWithStep(image, FUndoLevel + 1, FUndoLevel + 1);
        ++FUndoLevel;
    }
    AfterEffect(image);
}

void TEffectProcessor::AfterEffect(TImageItem* image) {
    if (FOnAfterEffect) FOnAfterEffect(image);
}

} // namespace zf
