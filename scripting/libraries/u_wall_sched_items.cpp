// uWallSched: the picture item's life cycle, files, pictures, thumbnails, media and sound notes. Results
// the C++ members hand back through a reference parameter reach scripts as the member's result; lists of
// handled files are the script's own string lists.

#include "data/sqlite/dbxom_dataset.h"
#include "framework/file_system.h"
#include "imaging/bitmap_graphic.h"
#include "effects/rename_settings.h"
#include "imaging/formats/icc_settings.h"
#include "macros/item_parse_mask.h"
#include "macros/item_xmp_params.h"
#include "model/image_collection.h"
#include "model/image_item.h"
#include "model/options.h"
#include "model/portfolio.h"
#include "model/resize_settings.h"
#include "xmp/packet/xmp.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "scripting/libraries/model_binding_kit.h"
#include "scripting/libraries/u_wall_sched_parts.h"

namespace zf::wall_sched {

using namespace model_binding;
using T = TImageItem;

namespace {

// _Load reports trouble through its last, by-reference parameter. This wrapper gives it a fresh
// string on each call and returns that string, so the script reads the error text as the
// function's result. The text stays empty when _Load writes nothing into it.
std::string LoadItem(T* self, bool scaled, bool fast, bool autoRotate, int maxSize, bool applyRecipe) {
    std::string errorText;
    self->_Load(scaled, fast, autoRotate, maxSize, applyRecipe, errorText);
    return errorText;
}

// The script gives the error text before the retry count, while the member takes the retry count
// first, so the two are swapped here. errorText is handed on by reference, which lets the member
// write straight into the caller's string.
bool LoadGraphicInto(T* self, TvxBitmap32Gr* graphic, const std::string& fileName, std::string& errorText, int retries) {
    return self->LoadGraphic(graphic, fileName, retries, errorText);
}

// Passes the arguments on in their own order and appends a local string for the error text, which
// becomes the result as in LoadItem. The two stream pointers go through as they came, nil
// included. Several of the flags stand side by side, so a changed order would still compile and
// silently alter the meaning of a call.
std::string ReaderDefineImage(T* self, const std::string& fileName, bool define, int thumbSize, int smallSize,
                              bool scaled, bool fast, bool autoRotate, bool reserved, bool keepLoaded,
                              TStream* smallTarget, TStream* smallRecipeTarget, bool useColorManagement) {
    std::string errorText;
    self->__ReaderDefineImage(fileName, define, thumbSize, smallSize, scaled, fast, autoRotate, reserved, keepLoaded,
                              smallTarget, smallRecipeTarget, useColorManagement, errorText);
    return errorText;
}

// The script names the list third and the sidecar flag last, whereas the member wants the flag
// third and the list last. For example, (true, false, list, true) arrives at the member as (true,
// false, true, list).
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

// frameDesigns comes third from the script but goes last to the member; the other arguments keep
// their relative order. dimensions is a non-const reference, so the member can change the caller's
// text as well as return its own. The background colour arrives as a plain 32-bit integer and is
// cast to TvxColor.
std::string StoreThumb(T* self, const std::string& folder, int32_t quality, TObject* frameDesigns,
                       std::string& dimensions, TResizeSettings* settings, TvxBitmap32* decoration, bool squareCrop,
                       bool unique, bool autoRotate, int32_t backgroundColor, TvxBitmap32* cornerPicture) {
    return self->StoreThumb(folder, quality, dimensions, settings, decoration, squareCrop, unique, autoRotate,
                            static_cast<TvxColor>(backgroundColor), cornerPicture, frameDesigns);
}

// The script's 24 arguments in the member's order; the extension mode the script cannot give is 0 (".jpg").
// A picture receiver given as a bitmap takes a copy of the finished picture.
void StoreSmallImage(VM& vm) {
    // The member takes the dimensions by reference and may rewrite them, so it needs a local
    // string rather than the temporary that TextArg returns. The value is copied back to the
    // script once the call is over.
    std::string dimensions = TextArg(vm, 2);
    // May be nil. The call below then passes an empty mask and false for the unique flag instead
    // of reading them from the settings.
    auto* renameSettings = ObjectArg<TRenameSettings>(vm, 19);
    auto* receiver = ObjectArg<TvxBitmap32>(vm, 21);
    std::function<void(TvxBitmap32*)> toReceiver;
    // Without a bitmap the std::function stays empty, which tells the member that there is no
    // receiver. With one, the lambda holds only the raw pointer, so it must not be called after
    // the script's bitmap has gone.
    if (receiver)
        toReceiver = [receiver](TvxBitmap32* finished) { receiver->Assign(finished); };
    // The numbers are positions in the script's argument list, and they stop rising after the
    // literal 0: positions 1 and 13 to 16 follow it, and position 19 supplies the last two values.
    // Positions 9 and 12 are accepted but not read. Position 8 is narrowed to one byte, so 256
    // would arrive as 0. Check each index against the member's parameter order when either list
    // changes.
    std::string written = Self<T>(vm)->StoreSmallImage(
        TextArg(vm, 0), dimensions, ObjectArg<TResizeSettings>(vm, 3), ObjectArg<TvxBitmap32>(vm, 4), BoolArg(vm, 5),
        IntArg(vm, 6), IntArg(vm, 7), static_cast<uint8_t>(IntArg(vm, 8)), BoolArg(vm, 10), BoolArg(vm, 11),
        ObjectArg<TOptions>(vm, 17), BoolArg(vm, 18), ObjectArg<TStrings>(vm, 20), toReceiver, BoolArg(vm, 22),
        BoolArg(vm, 23), 0, ObjectArg<TObject>(vm, 1), ObjectArg<TObject>(vm, 13), ObjectArg<TICSSettings>(vm, 14),
        ObjectArg<TObject>(vm, 15), ObjectArg<TObject>(vm, 16), renameSettings ? renameSettings->Mask() : std::string(),
        renameSettings && renameSettings->Unique());
    vm.SetResult(written);
    // Hands the possibly changed text back to the script's third argument. The index has to agree
    // with the SetByRefArgs({2}) given where the method is bound.
    vm.WriteBackArg(2, dimensions);
}

// Options (nil: the program's), an element the expansion does not read, the custom script objects, the
// remembered answers and the rename settings; no value filter and no parse hook.
std::string ParseMaskFor(T* self, const std::string& mask, TObject* options, TObject* values,
                         TObject* customScriptObjects, TStrings* cache, TRenameSettings* renameSets) {
    (void)values;
    std::string result;
    // The expansion is written into result by reference, in the middle of the argument list, and
    // the wrapper turns it into a return value. The cache list belongs to the script, so answers
    // remembered in it can serve later calls that pass the same list.
    ParseMask(self, mask, options, result, nullptr, nullptr, customScriptObjects, cache, renameSets);
    return result;
}
// Works as ParseMaskFor does: a local string takes the text from the by-reference parameter and
// becomes the script's result. The packet takes the place of the mask, and there are no rename
// settings.
std::string ParseXMPParamsFor(T* self, TXMP* xmp, TObject* options, TObject* customScriptObjects, TStrings* cache) {
    std::string result;
    ParseXMPParams(self, xmp, options, result, customScriptObjects, cache);
    return result;
}

void AssignFrom(T* self, TOMObject* source) {
    self->Assign(source);
}
void BaseAssignFrom(T* self, TOMObject* source, bool withObjects) {
    self->BaseAssign(source, withObjects);
}

// The search record crosses as a record wrapper with the fields of TXOMSearchRec.
// An unassigned variable (or nil) stands for an empty record.
TXOMSearchRec SearchRecOf(const Variant& value) {
    TXOMSearchRec rec;
    // This test comes before the value is treated as a record wrapper, so an empty value leaves
    // with rec just as it was constructed. No particular class is asked for here.
    if (!ValueAsObject(value, static_cast<TClass>(nullptr), true)) return rec;
    TatRecordWrapper& w = TatRecordWrapper::Of(value);
    // Field returns a pointer that is null for a name the wrapper does not have. Such a field is
    // read as an empty Variant, so a missing name does not lead to a null dereference.
    auto field = [&](const char* name) { return w.Field(name) ? *w.Field(name) : Variant(); };
    rec.Time = ValueAsInteger(field("Time"));
    // The size and the three file times are read as 64-bit numbers. A file of 5,000,000,000 bytes,
    // for instance, does not fit in 32 bits.
    rec.Size = FromScript<int64_t>(field("Size"));
    rec.Attr = ValueAsInteger(field("Attr"));
    rec.Name = VarToStr(field("Name"));
    rec.ExcludeAttr = ValueAsInteger(field("ExcludeAttr"));
    rec.CreationTime = FromScript<int64_t>(field("CreationTime"));
    rec.LastAccessTime = FromScript<int64_t>(field("LastAccessTime"));
    rec.LastWriteTime = FromScript<int64_t>(field("LastWriteTime"));
    return rec;
}

// The counterpart of SearchRecOf: the eight field names must be spelled the same in both, or a
// value is lost on the way in or out. It builds a new wrapper rather than updating the script's
// one, so extra fields a script had added are not carried over.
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

// The record makes a round trip: the script's wrapper becomes a local TXOMSearchRec, the member
// works on that through a pointer, and a new wrapper made from it replaces the script's argument.
// The member therefore gets a valid pointer even when the script passed nil.
void FileInfoFileStamp(VM& vm) {
    TXOMSearchRec rec = SearchRecOf(vm.ArgValue(1));
    vm.SetResult(VarFromDateTime(Self<T>(vm)->FileInfoFileStamp(BoolArg(vm, 0), &rec)));
    // Has to follow the member call, since it copies out whatever the member left in rec. Index 1
    // matches the SetByRefArgs({1}) at the binding.
    vm.WriteBackArg(1, SearchRecValue(rec));
}

void BindLifeCycle(TatClass* c) {
    // The string is the name scripts call, and it is independent of the C++ name beside it.
    // Renaming a C++ member needs only the pointer changed; changing the string breaks the scripts
    // that use it.
    Method<&T::ThumbGUID>(c, "ThumbGUID");
    Method<&T::LockThumbnail>(c, "LockThumbnail");
    Method<&T::UnlockThumbnail>(c, "UnlockThumbnail");
    Method(c, "PreFillFromDataSet", NotNil<&T::PreFillFromDataSet>());
    Method(c, "FillFromDataSet", NotNil<&T::FillFromDataSet>());
    Method<&T::SaveMTPFile>(c, "SaveMTPFile");
    // Bound through LoadItem because of the error text, while Load further down is bound to the
    // member itself.
    Method(c, "_Load", NotNil<&LoadItem>());
    Method<&T::Load>(c, "Load");
    Method<&T::Unload>(c, "Unload");
    Method<&T::LoadRecipe>(c, "LoadRecipe");
    Method(c, "ApplyRecipe", NotNil<&T::ApplyRecipe>());
    Method<&T::ApplyRecipeFrom>(c, "ApplyRecipeFrom");
    Method<&T::CleanExifCache>(c, "CleanExifCache");
    Method<&T::NewGraphic>(c, "NewGraphic");
    Method(c, "EnumSidecarFiles", NotNil<&T::EnumSidecarFiles>());
    Method(c, "EnumPhantomFiles", NotNil<&T::EnumPhantomFiles>());
}

void BindFileOperations(TatClass* c) {
    Method<&T::MoveFile>(c, "MoveFile");
    Method(c, "_MoveFile", NotNil<&T::_MoveFile>());
    Method<&T::CopyFile>(c, "CopyFile");
    Method(c, "_CopyFile", NotNil<&T::_CopyFile>());
    Method<&T::RenameFile>(c, "RenameFile");
    Method(c, "_RenameFile", NotNil<&T::_RenameFile>());
    Method<&T::DeleteFile>(c, "DeleteFile");
    Method(c, "_DeleteFile", NotNil<&DeleteWithList>());
    Method<&T::FileReadOnly>(c, "FileReadOnly");
    Method<&T::IsReadOnly>(c, "IsReadOnly");
    Method<&T::DeleteFromDisk>(c, "DeleteFromDisk");
    Method<&T::SetAsWallpaper>(c, "SetAsWallpaper");
}

void BindPictures(TatClass* c) {
    // Bound by hand with all 14 arguments. Positions 0 to 13 are in the member's own order, so
    // nothing is rearranged here, but position 9 is narrowed to one byte as in StoreSmallImage.
    c->BindMethod("SaveGraphic", 14, true, [](VM& vm) {
        auto* graphic = ObjectArg<TvxBitmap32Gr>(vm, 0, true);
        vm.SetResult(Self<T>(vm)->SaveGraphic(graphic, TextArg(vm, 1), TextArg(vm, 2), BoolArg(vm, 3), BoolArg(vm, 4),
                                              IntArg(vm, 5), IntArg(vm, 6), IntArg(vm, 7), BoolArg(vm, 8),
                                              static_cast<uint8_t>(IntArg(vm, 9)), BoolArg(vm, 10),
                                              ObjectArg<TStrings>(vm, 11), BoolArg(vm, 12), BoolArg(vm, 13)));
    });
    Method(c, "LoadGraphic", NotNil<&LoadGraphicInto>());
    Method<&T::ApplyRAWEdits>(c, "ApplyRAWEdits");
    Method<&T::ApplyCRS>(c, "ApplyCRS");
    Method<&T::ApplyDOP>(c, "ApplyDOP");
    Method<&T::ApplyCOS>(c, "ApplyCOS");
    Method<&T::SaveBase>(c, "SaveBase");
    Method<&T::Save>(c, "Save");
    Method<&T::ConvertTo>(c, "ConvertTo");
    Method(c, "Assign", &AssignFrom);
    Method(c, "BaseAssign", &BaseAssignFrom);
}

void BindStoredImage(TatClass* c) {
    Method<&T::DefineImage>(c, "DefineImage");
    Method<&T::DefineThumb>(c, "DefineThumb");
    Method(c, "__ReaderDefineImage", &ReaderDefineImage);
    Method<&T::StoreImage>(c, "StoreImage");
    Method<&T::AdjustColorSpaceFlag>(c, "AdjustColorSpaceFlag");
    Method<&T::ClearThumb>(c, "ClearThumb");
    Method<&T::HasThumb>(c, "HasThumb");
    Method(c, "EnumThumbnail", NotNil<&T::EnumThumbnail>());
    Method(c, "_BuildThumbFileName", OutResult<&T::_BuildThumbFileName>());
    Method(c, "_BuildImageFileName", OutResult<&T::_BuildImageFileName>());
    Method(c, "UpdateThumb", &UpdateThumbFor);
    Method<&T::CreateThumb>(c, "CreateThumb");
    Method<&T::CreateSmall>(c, "CreateSmall");
    Method(c, "StoreThumb", &StoreThumb);
    // The count of 24 covers positions 0 to 23, which the handler reads by number. Position 2 is
    // marked by reference so that the handler's WriteBackArg has a script variable to write to.
    c->BindMethod("StoreSmallImage", 24, true, &StoreSmallImage).SetByRefArgs({2});
    Method<&T::MustUpdateThumb>(c, "MustUpdateThumb");
}

void BindFileInformation(TatClass* c) {
    Method<&T::UpdateMediumInfo>(c, "UpdateMediumInfo");
    Method<&T::UpdateFileInfoBase>(c, "UpdateFileInfoBase");
    Method<&T::_UpdateFileInfo>(c, "_UpdateFileInfo");
    Method<&T::UpdateFileInfo>(c, "UpdateFileInfo");
    c->BindMethod("FileInfoFileStamp", 2, true, &FileInfoFileStamp).SetByRefArgs({1});
    Method(c, "IsSameFileAs", NotNil<&T::IsSameFileAs>());
    Method<&T::IsSameItemAs>(c, "IsSameItemAs");
    Method(c, "ParseMask", &ParseMaskFor);
    Method(c, "ParseMacros", OutResult<&T::ParseMacros>());
    Method(c, "ParseXMPParams", &ParseXMPParamsFor);
    Method<&T::MediumLoaded>(c, "MediumLoaded");
    Method<&T::MediumReadOnly>(c, "MediumReadOnly");
    Method<&T::MediumAvailable>(c, "MediumAvailable");
    Method<&T::RetrieveResolution>(c, "RetrieveResolution");
    Method(c, "ExtractWav", NotNil<&T::ExtractWav>());
    Method<&T::RemoveWav>(c, "RemoveWav");
    Method(c, "AddWavToFile", NotNil<&T::AddWavToFile>());
    Method<&T::StoreWavToFile>(c, "StoreWavToFile");
    Method<&T::PlayEmbeddedWav>(c, "PlayEmbeddedWav");
    Method<&T::HasWave>(c, "HasWave");
    Method<&T::ImageModel>(c, "ImageModel");
    Method<&T::Invalidate>(c, "Invalidate");
    Method<&T::CheckExpired>(c, "CheckExpired");
}

} // namespace

// The parent class is looked up by name at this moment, so it must already be bound; the library's
// init runs BindBaseClasses first. The five groups all add to the same class object, which is
// returned because the init passes it on to BindImageItemMetadata for the rest of the members.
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
