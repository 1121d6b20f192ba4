// uWallSched: the picture item's EXIF, IPTC, XMP and GPS values, its type tests and metadata file names, and
// the properties the library adds. Objects the item owns (its picture, thumbnail stream and stack) are never
// replaced from a script: writing them copies the given object's content into the item's own.

#include <vector>

#include "framework/element_tree.h"
#include "imaging/bitmap_graphic.h"
#include "metadata/tif.h"
#include "metadata/tif_tags.h"
#include "model/image_collection.h"
#include "model/image_item.h"
#include "model/image_items.h"
#include "model/iptc_tags.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "scripting/libraries/model_binding_kit.h"
#include "scripting/libraries/u_wall_sched_parts.h"
#include "xmp/packet/xmp.h"

namespace zf::wall_sched {

using namespace model_binding;
using T = TImageItem;

namespace {

// A reader of the item's metadata file; it belongs to the script, which gives it back with DeInitExif.
// With a tag list only those tags are read (an empty list leaves the EXIF directory alone); the set's low
// byte is the reader's mode.
void InitExif(VM& vm) {
    // Starts as null and is filled by the item's InitExif through a reference; until it is adopted
    // below, only this local holds the reader.
    TTif* tif = nullptr;
    std::vector<int> tags;
    // The filter is optional. Its tag numbers are copied out, so the script's list is not needed
    // once the loop has ended.
    if (auto* filter = ObjectArg<TTifTags>(vm, 2)) {
        for (int i = 0; i < filter->Count(); ++i) tags.push_back(filter->Items(i)->TagNumber());
        // Keeps an empty filter apart from a missing one. Both would otherwise reach InitExif as
        // an empty vector, and a script that asked for no tags would be treated like one that gave
        // no list.
        if (tags.empty()) tags.push_back(34665);
    }
    // Script arguments by index: 1 a number, 2 the filter, 3 a flag and 4 the set. The mask keeps
    // the set's low byte, so 259 arrives as 3. The vector is moved because nothing here reads it
    // afterwards.
    Self<T>(vm)->InitExif(tif, IntArg(vm, 1), static_cast<uint8_t>(IntArg(vm, 4) & 0xFF), BoolArg(vm, 3), std::move(tags));
    // The reader is given to the script before its variable is written, so it has an owner by the
    // time the script sees it.
    AdoptScriptObject(tif);
    vm.WriteBackArg(0, VarFromObject(tif));
}

// The script's order is date, which, offset, flag; the model's is which, flag, date, offset. All
// four are numeric types that C++ converts into one another, so a mistake in the order would
// compile without an error.
bool WriteExifDateTime(T* self, TDateTime date, uint8_t which, double offset, bool flag, TXMP* xmp) {
    return self->WriteExifDateTime(which, flag, date, offset, xmp);
}
// The script gives the angle first and as a double; the model wants it third and as a float. The
// two flags keep their order relative to each other.
int32_t UpdateExifRotationOrientation(T* self, double angle, bool relative, bool updateThumbs, TXMP* xmp) {
    return self->UpdateExifRotationOrientation(relative, updateThumbs, static_cast<float>(angle), xmp);
}
void RemoveIPTCValue(T* self, const std::string& name) {
    self->RemoveIPTCValue(name);
}

// The two texts are not read; they and the thumbnail come back to the script's variables as they are.
bool EnumExifTif(T* self, TTif* tif, TStrings* lines, TStrings* values, std::string& unused1, std::string& unused2,
                 TvxBitmap32Gr*& thumbnail, TStrings* names, bool flag) {
    (void)unused1;
    (void)unused2;
    // The flag comes last in the script's call but third in the model's, and the values move to
    // the end.
    return self->EnumExifTif(tif, lines, flag, names, thumbnail, values);
}
// The form without a reader or a flag; its remaining arguments already stand in the model's order.
bool EnumExif(T* self, TStrings* lines, TStrings* values, std::string& unused1, std::string& unused2,
              TvxBitmap32Gr*& thumbnail, TStrings* names) {
    (void)unused1;
    (void)unused2;
    return self->EnumExif(lines, values, thumbnail, names);
}

void BindExif(TatClass* c) {
    // Argument 0 is by reference because the new reader comes back through it; the index must
    // match the WriteBackArg in InitExif.
    c->BindMethod("InitExif", 5, false, &InitExif).SetByRefArgs({0});
    // DeInitExif is a static member, so the item it is called on is ignored. The reader is taken
    // by reference, which lets a change to the pointer reach the script's variable.
    Method(c, "DeInitExif", [](T*, TTif*& tif) { T::DeInitExif(tif); });
    Method(c, "EnumExifThumb", NotNil<&T::EnumExifThumb>());
    Method(c, "EnumExifTif", &EnumExifTif);
    Method(c, "EnumExif", &EnumExif);
    Method<&T::UpdateExifThumb>(c, "UpdateExifThumb");
    Method(c, "UpdateExifThumbFromGraphic", NotNil<&T::UpdateExifThumbFromGraphic>());
    Method<&T::HasExif>(c, "HasExif");
    Method<&T::HasExifThumb>(c, "HasExifThumb");
    Method(c, "ExifValueTyped", OutResult<&T::ExifValueTyped>());
    Method(c, "ExifValue", OutResult<&T::ExifValue>());
    Method<&T::WriteExifComment>(c, "WriteExifComment");
    // The wrapper is bound and not the member, so that scripts keep their own argument order; the
    // same holds for UpdateExifRotationOrientation below.
    Method(c, "WriteExifDateTime", &WriteExifDateTime);
    Method<&T::RemoveExifAndIPTC>(c, "RemoveExifAndIPTC");
    Method<&T::CreateExif>(c, "CreateExif");
    Method(c, "ShortExif", OutResult<&T::ShortExif>());
    Method<&T::GetHintText>(c, "GetHintText");
    Method(c, "AutoRotateOnTifExif", NotNil<&T::AutoRotateOnTifExif>());
    Method<&T::AutoRotateOnExif>(c, "AutoRotateOnExif");
    Method(c, "UpdateExifRotationOrientation", &UpdateExifRotationOrientation);
}

void BindIPTCXMPGPS(TatClass* c) {
    Method<&T::HasIPTC>(c, "HasIPTC");
    Method<&T::HasXMP>(c, "HasXMP");
    // Names with a leading underscore are separate members of the item, bound beside the plain
    // ones; they are not aliases and must not be merged.
    Method<&T::_HasXMP>(c, "_HasXMP");
    Method(c, "_LoadRawXMP", NotNil<&T::_LoadRawXMP>());
    Method<&T::HasGPS>(c, "HasGPS");
    Method<&T::IsGEOTagged>(c, "IsGEOTagged");
    Method(c, "IPTCValue", OutResult<&T::IPTCValue>());
    Method(c, "GPSValue", OutResult<&T::GPSValue>());
    Method(c, "XMPValue", OutResult<&T::XMPValue>());
    Method(c, "XMPValueRaw", OutResult<&T::XMPValueRaw>());
    Method<&T::WriteIPTC>(c, "WriteIPTC");
    Method<&T::WriteXMP>(c, "WriteXMP");
    Method(c, "MapToIPTC", NotNil<&T::MapToIPTC>());
    Method(c, "MapToXMP", NotNil<&T::MapToXMP>());
    Method(c, "MapFromIPTC", NotNil<&T::MapFromIPTC>());
    Method(c, "MapFromXMP", NotNil<&T::MapFromXMP>());
    Method<&T::MapFromXMPValue>(c, "MapFromXMPValue");
    Method<&T::ReadFromIPTC>(c, "ReadFromIPTC");
    Method<&T::ReadFromXMP>(c, "ReadFromXMP");
    Method<&T::AddIPTCValue>(c, "AddIPTCValue");
    Method(c, "RemoveIPTCValue", NotNil<&RemoveIPTCValue>());
}

// These members are bound without wrappers, so scripts see exactly the model's parameters and
// results.
void BindTypeTests(TatClass* c) {
    Method<&T::IsJpeg>(c, "IsJpeg");
    Method<&T::IsPng>(c, "IsPng");
    Method<&T::IsTif>(c, "IsTif");
    Method<&T::IsPlugIn>(c, "IsPlugIn");
    Method<&T::IsCrw>(c, "IsCrw");
    Method<&T::IsNef>(c, "IsNef");
    Method<&T::IsRaw>(c, "IsRaw");
    Method<&T::IsVideo>(c, "IsVideo");
    Method<&T::IsDng>(c, "IsDng");
    Method<&T::IsSaveable>(c, "IsSaveable");
    Method<&T::IsNonImage>(c, "IsNonImage");
    Method<&T::CanUpdateExif>(c, "CanUpdateExif");
    Method<&T::_CanUpdateExif>(c, "_CanUpdateExif");
    Method<&T::IsLandscape>(c, "IsLandscape");
    Method<&T::ExifFileName>(c, "ExifFileName");
    Method<&T::XMPFileName>(c, "XMPFileName");
    Method<&T::XMPFileNameSave>(c, "XMPFileNameSave");
    Method<&T::XMPSyncFileName>(c, "XMPSyncFileName");
    Method<&T::FileNameOnScreen>(c, "FileNameOnScreen");
    Method<&T::_IsMainVersion>(c, "_IsMainVersion");
    Method<&T::_IsPropped>(c, "_IsPropped");
}

// Turns a script value into an object of class V. The class is handed to ValueAsObject, and that
// is what the unchecked static_cast relies on; the two must name the same class.
template <class V>
V* Needed(const Variant& v) {
    return static_cast<V*>(ValueAsObject(v, V::StaticClass()));
}

void BindItemProperties(TatClass* c) {
    Property<&T::ThumbWidth>(c, "ThumbWidth");
    // Copies the picture into the graphic the item already has, so pointers to that graphic held
    // elsewhere stay valid and the script still owns what it passed.
    PropOf<T>(c, "Graphic", [](T* o) { return VarFromObject(o->Graphic()); },
              [](T* o, const Variant& v) { o->Graphic()->Assign(Needed<TvxBitmap32Gr>(v)); });
    PropOf<T>(c, "ThumbStream", [](T* o) { return VarFromObject(o->ThumbStream()); },
              [](T* o, const Variant& v) {
                  // The value is converted before the stream is touched, so a value that is
                  // refused leaves the thumbnail as it was.
                  TStream* source = Needed<TStream>(v);
                  // Assigning the item's own stream to itself has to stop here, since the Clear
                  // below would empty the source before it is copied.
                  if (source == o->ThumbStream()) return;
                  // Without this, a shorter thumbnail would leave the tail of the old one behind
                  // it.
                  o->ThumbStream()->Clear();
                  // A count of 0 copies the whole source from its beginning, as in the Delphi RTL,
                  // wherever the script left its position.
                  o->ThumbStream()->CopyFrom(source, 0);
              });
    Property<&T::ImageFileSize>(c, "ImageFileSize");
    Property<&T::ImageDimensions>(c, "ImageDimensions");
    Property<&T::ImageCollection>(c, "ImageCollection");
    // The getter is also bound as a method, GetHintText; the setter is reached only through this
    // property.
    Property<&T::GetHintText, &T::SetHintText>(c, "HintText");
    Property<&T::StatusBarHintText>(c, "StatusBarHintText");
    Property<&T::DataElement>(c, "DataElement");
    // The reader has two underscores and the writer one, and the script's name is the writer's.
    // _Label and _InSync follow the same pattern.
    Property<&T::__Rating, &T::_Rating>(c, "_Rating");
    Property<&T::__Label, &T::_Label>(c, "_Label");
    Property<&T::_VersionCount, &T::Set_VersionCount>(c, "_VersionCount");
    Property<&T::_PropCount, &T::Set_PropCount>(c, "_PropCount");
    Property<&T::_IsVersion, &T::Set_IsVersion>(c, "_IsVersion");
    Property<&T::_MainVersionGUID, &T::Set_MainVersionGUID>(c, "_MainVersionGUID");
    Property<&T::__InSync, &T::_InSync>(c, "_InSync");
    Property<&T::_Bookmark, &T::Set_Bookmark>(c, "_Bookmark");
    // Reads through the plain FileName but writes through _FileName, so a script's assignment does
    // not run the setter of the plain name.
    Property<&T::FileName, &T::_FileName>(c, "_FileName");
    // Converted explicitly in both directions, so that the value crosses as a date.
    PropOf<T>(c, "_ExifPhotoDate", [](T* o) { return VarFromDateTime(o->_ExifPhotoDate()); },
              [](T* o, const Variant& v) { o->Set_ExifPhotoDate(v.AsDateTime()); });
    Property<&T::Tag, &T::SetTag>(c, "Tag");
    Property<&T::MediumSerialHex>(c, "MediumSerialHex");
    PropOf<T>(c, "StackGroup", [](T* o) { return VarFromObject(o->StackGroup()); },
              [](T* o, const Variant& v) {
                  TImageItems* source = Needed<TImageItems>(v);
                  // The item's own stack is left alone, because a list copied onto itself could be
                  // emptied before it is read. For another list, NeedStackGroup supplies the
                  // item's list to copy into, and the item does not keep the script's list.
                  if (source != o->StackGroup()) o->NeedStackGroup()->Assign(source);
              });
}

} // namespace

// Adds all four groups to a class that the caller has already registered. The groups do not depend
// on one another, but they share one set of script names, so a name added to one must not repeat a
// name in another.
void BindImageItemMetadata(TatClass* item) {
    BindExif(item);
    BindIPTCXMPGPS(item);
    BindTypeTests(item);
    BindItemProperties(item);
}

} // namespace zf::wall_sched
