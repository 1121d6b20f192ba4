// uWallSched: the picture item's life cycle, files, pictures, thumbnails, media and sound notes. Results
// the C++ members hand back through a reference parameter reach scripts as the member's result; lists of
// handled files are the script's own string lists.

#include "data/sqlite/dbxom_dataset.h"
#include "framework/file_system.h"
#include "imaging/bitmap_graphic.h"
#include "imaging/formats/icc_settings.h"
#include "model/image_collection.h"
#include "model/image_item.h"
#include "model/resize_settings.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "scripting/libraries/model_binding_kit.h"
#include "scripting/libraries/u_wall_sched_parts.h"

namespace zf::wall_sched {

using namespace model_binding;
using T = TImageItem;

namespace {

std::string LoadItem(T* self, bool scaled, bool fast, bool autoRotate, int maxSize, bool applyRecipe) {
    std::string errorText;
    self->_Load(scaled, fast, autoRotate, maxSize, applyRecipe, errorText);
    return errorText;
}

bool LoadGraphicInto(T* self, TvxBitmap32Gr* graphic, const std::string& fileName, std::string& errorText, int retries) {
    return self->LoadGraphic(graphic, fileName, retries, errorText);
}

std::string ReaderDefineImage(T* self, const std::string& fileName, bool define, int thumbSize, int smallSize,
                              bool scaled, bool fast, bool autoRotate, bool reserved, bool keepLoaded,
                              TStream* smallTarget, TStream* smallRecipeTarget, bool useColorManagement) {
    std::string errorText;
    self->__ReaderDefineImage(fileName, define, thumbSize, smallSize, scaled, fast, autoRotate, reserved, keepLoaded,
                              smallTarget, smallRecipeTarget, useColorManagement, errorText);
    return errorText;
}

bool DeleteWithList(T* self, bool confirm, bool toRecycleBin, TStrings* doneList, bool withSidecars) {
    return self->_DeleteFile(confirm, toRecycleBin, withSidecars, doneList);
}

// The options (nil: the program's) and whether the EXIF thumbnail serves; the two middle arguments have no
// counterpart here.
void UpdateThumbFor(T* self, TOptions* options, TObject* unused1, TObject* unused2, bool useExifThumb) {
    (void)unused1;
    (void)unused2;
    self->UpdateThumb(options, useExifThumb);
}

void AssignFrom(T* self, TOMObject* source) {
    self->Assign(source);
}
void BaseAssignFrom(T* self, TOMObject* source, bool withObjects) {
    self->BaseAssign(source, withObjects);
}

// The search record crosses as a record wrapper with the fields of TXOMSearchRec.
TXOMSearchRec SearchRecOf(const Variant& value) {
    TatRecordWrapper& w = TatRecordWrapper::Of(value);
    TXOMSearchRec rec;
    auto field = [&](const char* name) { return w.Field(name) ? *w.Field(name) : Variant(); };
    rec.Time = ValueAsInteger(field("Time"));
    rec.Size = Int64Value(field("Size"));
    rec.Attr = ValueAsInteger(field("Attr"));
    rec.Name = VarToStr(field("Name"));
    rec.ExcludeAttr = ValueAsInteger(field("ExcludeAttr"));
    rec.CreationTime = Int64Value(field("CreationTime"));
    rec.LastAccessTime = Int64Value(field("LastAccessTime"));
    rec.LastWriteTime = Int64Value(field("LastWriteTime"));
    return rec;
}

Variant SearchRecValue(const TXOMSearchRec& rec) {
    return TatRecordWrapper::Make({{"Time", rec.Time},
                                   {"Size", rec.Size},
                                   {"Attr", rec.Attr},
                                   {"Name", rec.Name},
                                   {"ExcludeAttr", rec.ExcludeAttr},
                                   {"CreationTime", static_cast<int64_t>(rec.CreationTime)},
                                   {"LastAccessTime", static_cast<int64_t>(rec.LastAccessTime)},
                                   {"LastWriteTime", static_cast<int64_t>(rec.LastWriteTime)}});
}

void FileInfoFileStamp(VM& vm) {
    TXOMSearchRec rec = SearchRecOf(vm.ArgValue(1));
    vm.SetResult(VarFromDateTime(Self<T>(vm)->FileInfoFileStamp(BoolArg(vm, 0), &rec)));
    vm.WriteBackArg(1, SearchRecValue(rec));
}

void BindLifeCycle(TatClass* c) {
    Member<&T::ThumbGUID>(c, "ThumbGUID");
    Member<&T::LockThumbnail>(c, "LockThumbnail");
    Member<&T::UnlockThumbnail>(c, "UnlockThumbnail");
    Member<&T::PreFillFromDataSet>(c, "PreFillFromDataSet");
    Member<&T::FillFromDataSet>(c, "FillFromDataSet");
    Member<&T::SaveMTPFile>(c, "SaveMTPFile");
    Extra<&LoadItem>(c, "_Load");
    Member<&T::Load>(c, "Load");
    Member<&T::Unload>(c, "Unload");
    MemberNil<&T::LoadRecipe>(c, "LoadRecipe");
    MemberNil<&T::ApplyRecipeFrom>(c, "ApplyRecipeFrom");
    Member<&T::CleanExifCache>(c, "CleanExifCache");
    Member<&T::NewGraphic>(c, "NewGraphic");
    Member<&T::EnumSidecarFiles>(c, "EnumSidecarFiles");
    Member<&T::EnumPhantomFiles>(c, "EnumPhantomFiles");
}

void BindFileOperations(TatClass* c) {
    Member<&T::MoveFile>(c, "MoveFile");
    Member<&T::_MoveFile>(c, "_MoveFile");
    Member<&T::CopyFile>(c, "CopyFile");
    Member<&T::_CopyFile>(c, "_CopyFile");
    Member<&T::RenameFile>(c, "RenameFile");
    Member<&T::_RenameFile>(c, "_RenameFile");
    Member<&T::DeleteFile>(c, "DeleteFile");
    Extra<&DeleteWithList>(c, "_DeleteFile");
    Member<&T::FileReadOnly>(c, "FileReadOnly");
    Member<&T::IsReadOnly>(c, "IsReadOnly");
    Member<&T::DeleteFromDisk>(c, "DeleteFromDisk");
    Member<&T::SetAsWallpaper>(c, "SetAsWallpaper");
}

void BindPictures(TatClass* c) {
    c->BindMethod("SaveGraphic", 14, true, [](VM& vm) {
        auto* graphic = ObjectArg<TvxBitmap32Gr>(vm, 0, true);
        vm.SetResult(Self<T>(vm)->SaveGraphic(graphic, TextArg(vm, 1), TextArg(vm, 2), BoolArg(vm, 3), BoolArg(vm, 4),
                                              IntArg(vm, 5), IntArg(vm, 6), IntArg(vm, 7), BoolArg(vm, 8),
                                              static_cast<uint8_t>(IntArg(vm, 9)), BoolArg(vm, 10),
                                              ObjectArg<TStrings>(vm, 11), BoolArg(vm, 12), BoolArg(vm, 13)));
    });
    Extra<&LoadGraphicInto>(c, "LoadGraphic");
    Member<&T::ApplyRAWEdits>(c, "ApplyRAWEdits");
    Member<&T::ApplyCRS>(c, "ApplyCRS");
    Member<&T::ApplyDOP>(c, "ApplyDOP");
    Member<&T::ApplyCOS>(c, "ApplyCOS");
    Member<&T::SaveBase>(c, "SaveBase");
    Member<&T::Save>(c, "Save");
    Member<&T::ConvertTo>(c, "ConvertTo");
    Extra<&AssignFrom, true>(c, "Assign");
    Extra<&BaseAssignFrom, true>(c, "BaseAssign");
}

void BindStoredImage(TatClass* c) {
    MemberNil<&T::DefineImage>(c, "DefineImage");
    MemberNil<&T::DefineThumb>(c, "DefineThumb");
    Extra<&ReaderDefineImage, true>(c, "__ReaderDefineImage");
    Member<&T::StoreImage>(c, "StoreImage");
    Member<&T::AdjustColorSpaceFlag>(c, "AdjustColorSpaceFlag");
    Member<&T::ClearThumb>(c, "ClearThumb");
    Member<&T::HasThumb>(c, "HasThumb");
    Extra<&OutResult<&T::_BuildThumbFileName>::Call>(c, "_BuildThumbFileName");
    Extra<&OutResult<&T::_BuildImageFileName>::Call>(c, "_BuildImageFileName");
    Extra<&UpdateThumbFor, true>(c, "UpdateThumb");
    c->BindMethod("CreateThumb", 9, true, [](VM& vm) {
        vm.SetResult(Self<T>(vm)->CreateThumb(ObjectArg<TResizeSettings>(vm, 0), ObjectArg<TResizeSettings>(vm, 1),
                                              ObjectArg<TStream>(vm, 2), IntArg(vm, 3), IntArg(vm, 4), BoolArg(vm, 5),
                                              BoolArg(vm, 6), BoolArg(vm, 7), BoolArg(vm, 8)));
    });
    c->BindMethod("CreateSmall", 8, true, [](VM& vm) {
        vm.SetResult(Self<T>(vm)->CreateSmall(ObjectArg<TStream>(vm, 0, true), ObjectArg<TResizeSettings>(vm, 1, true),
                                              IntArg(vm, 2), BoolArg(vm, 3), BoolArg(vm, 4), BoolArg(vm, 5),
                                              BoolArg(vm, 6), ObjectArg<TICSSettings>(vm, 7)));
    });
    Member<&T::MustUpdateThumb>(c, "MustUpdateThumb");
}

void BindFileInformation(TatClass* c) {
    Member<&T::UpdateMediumInfo>(c, "UpdateMediumInfo");
    Member<&T::UpdateFileInfoBase>(c, "UpdateFileInfoBase");
    Member<&T::_UpdateFileInfo>(c, "_UpdateFileInfo");
    Member<&T::UpdateFileInfo>(c, "UpdateFileInfo");
    c->BindMethod("FileInfoFileStamp", 2, true, &FileInfoFileStamp).SetByRefArgs({1});
    Member<&T::IsSameFileAs>(c, "IsSameFileAs");
    Member<&T::IsSameItemAs>(c, "IsSameItemAs");
    Extra<&OutResult<&T::ParseMacros>::Call, true>(c, "ParseMacros");
    Member<&T::MediumLoaded>(c, "MediumLoaded");
    Member<&T::MediumReadOnly>(c, "MediumReadOnly");
    Member<&T::MediumAvailable>(c, "MediumAvailable");
    Member<&T::RetrieveResolution>(c, "RetrieveResolution");
    Member<&T::ExtractWav>(c, "ExtractWav");
    Member<&T::RemoveWav>(c, "RemoveWav");
    Member<&T::AddWavToFile>(c, "AddWavToFile");
    Member<&T::StoreWavToFile>(c, "StoreWavToFile");
    Member<&T::PlayEmbeddedWav>(c, "PlayEmbeddedWav");
    Member<&T::HasWave>(c, "HasWave");
    Member<&T::Invalidate>(c, "Invalidate");
    Member<&T::CheckExpired>(c, "CheckExpired");
}

} // namespace

TatClass* BindImageItem(TatLibrary& lib) {
    TatClass* c = lib.BindClass("TImageItem", LibraryClass(lib, "tcvaobject"), T::StaticClass());
    BindLifeCycle(c);
    BindFileOperations(c);
    BindPictures(c);
    BindStoredImage(c);
    BindFileInformation(c);
    return c;
}

} // namespace zf::wall_sched
