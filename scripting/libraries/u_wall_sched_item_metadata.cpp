// uWallSched: the picture item's EXIF, IPTC, XMP and GPS values, its type tests and metadata file names, and
// the properties the library adds. Objects the item owns (its picture, thumbnail stream and stack) are never
// replaced from a script: writing them copies the given object's content into the item's own.

#include "framework/element_tree.h"
#include "imaging/bitmap_graphic.h"
#include "metadata/tif.h"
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
void InitExif(VM& vm) {
    TTif* tif = nullptr;
    Self<T>(vm)->InitExif(tif, IntArg(vm, 1), 0, BoolArg(vm, 3));
    AdoptScriptObject(tif);
    vm.WriteBackArg(0, VarFromObject(tif));
}

bool WriteExifDateTime(T* self, TDateTime date, uint8_t which, double offset, bool flag, TXMP* xmp) {
    return self->WriteExifDateTime(which, flag, date, offset, xmp);
}
int32_t UpdateExifRotationOrientation(T* self, double angle, bool relative, bool updateThumbs, TXMP* xmp) {
    return self->UpdateExifRotationOrientation(relative, updateThumbs, static_cast<float>(angle), xmp);
}
void RemoveIPTCValue(T* self, const std::string& name) {
    self->RemoveIPTCValue(name);
}

void BindExif(TatClass* c) {
    c->BindMethod("InitExif", 5, false, &InitExif).SetByRefArgs({0});
    Member<&T::DeInitExif>(c, "DeInitExif");
    Member<&T::EnumExifThumb>(c, "EnumExifThumb");
    Member<&T::UpdateExifThumb>(c, "UpdateExifThumb");
    Member<&T::UpdateExifThumbFromGraphic>(c, "UpdateExifThumbFromGraphic");
    Member<&T::HasExif>(c, "HasExif");
    Member<&T::HasExifThumb>(c, "HasExifThumb");
    Extra<&OutResult<&T::ExifValueTyped>::Call>(c, "ExifValueTyped");
    Extra<&OutResult<&T::ExifValue>::Call>(c, "ExifValue");
    Member<&T::WriteExifComment>(c, "WriteExifComment");
    Extra<&WriteExifDateTime, true>(c, "WriteExifDateTime");
    Member<&T::RemoveExifAndIPTC>(c, "RemoveExifAndIPTC");
    Member<&T::CreateExif>(c, "CreateExif");
    Extra<&OutResult<&T::ShortExif>::Call>(c, "ShortExif");
    Member<&T::GetHintText>(c, "GetHintText");
    Member<&T::AutoRotateOnTifExif>(c, "AutoRotateOnTifExif");
    Member<&T::AutoRotateOnExif>(c, "AutoRotateOnExif");
    Extra<&UpdateExifRotationOrientation, true>(c, "UpdateExifRotationOrientation");
}

void BindIPTCXMPGPS(TatClass* c) {
    Member<&T::HasIPTC>(c, "HasIPTC");
    Member<&T::HasXMP>(c, "HasXMP");
    Member<&T::_HasXMP>(c, "_HasXMP");
    Member<&T::_LoadRawXMP>(c, "_LoadRawXMP");
    Member<&T::HasGPS>(c, "HasGPS");
    Member<&T::IsGEOTagged>(c, "IsGEOTagged");
    Extra<&OutResult<&T::IPTCValue>::Call>(c, "IPTCValue");
    Extra<&OutResult<&T::GPSValue>::Call>(c, "GPSValue");
    Extra<&OutResult<&T::XMPValue>::Call>(c, "XMPValue");
    Extra<&OutResult<&T::XMPValueRaw>::Call>(c, "XMPValueRaw");
    Member<&T::WriteIPTC>(c, "WriteIPTC");
    Member<&T::WriteXMP>(c, "WriteXMP");
    Member<&T::MapToIPTC>(c, "MapToIPTC");
    Member<&T::MapToXMP>(c, "MapToXMP");
    Member<&T::MapFromIPTC>(c, "MapFromIPTC");
    Member<&T::MapFromXMP>(c, "MapFromXMP");
    Member<&T::MapFromXMPValue>(c, "MapFromXMPValue");
    Member<&T::ReadFromIPTC>(c, "ReadFromIPTC");
    Member<&T::ReadFromXMP>(c, "ReadFromXMP");
    Member<&T::AddIPTCValue>(c, "AddIPTCValue");
    Extra<&RemoveIPTCValue>(c, "RemoveIPTCValue");
}

void BindTypeTests(TatClass* c) {
    Member<&T::IsJpeg>(c, "IsJpeg");
    Member<&T::IsPng>(c, "IsPng");
    Member<&T::IsTif>(c, "IsTif");
    Member<&T::IsPlugIn>(c, "IsPlugIn");
    Member<&T::IsCrw>(c, "IsCrw");
    Member<&T::IsNef>(c, "IsNef");
    Member<&T::IsRaw>(c, "IsRaw");
    Member<&T::IsVideo>(c, "IsVideo");
    Member<&T::IsDng>(c, "IsDng");
    Member<&T::IsSaveable>(c, "IsSaveable");
    Member<&T::IsNonImage>(c, "IsNonImage");
    Member<&T::CanUpdateExif>(c, "CanUpdateExif");
    Member<&T::_CanUpdateExif>(c, "_CanUpdateExif");
    Member<&T::IsLandscape>(c, "IsLandscape");
    Member<&T::ExifFileName>(c, "ExifFileName");
    Member<&T::XMPFileName>(c, "XMPFileName");
    Member<&T::XMPFileNameSave>(c, "XMPFileNameSave");
    Member<&T::XMPSyncFileName>(c, "XMPSyncFileName");
    Member<&T::FileNameOnScreen>(c, "FileNameOnScreen");
    Member<&T::_IsMainVersion>(c, "_IsMainVersion");
    Member<&T::_IsPropped>(c, "_IsPropped");
}

template <class V>
V* Needed(const Variant& v) {
    return static_cast<V*>(ValueAsObject(v, V::StaticClass()));
}

void BindItemProperties(TatClass* c) {
    Prop<&T::ThumbWidth>(c, "ThumbWidth");
    PropOf<T>(c, "Graphic", [](T* o) { return ObjectValue(o->Graphic()); },
              [](T* o, const Variant& v) { o->Graphic()->Assign(Needed<TvxBitmap32Gr>(v)); });
    PropOf<T>(c, "ThumbStream", [](T* o) { return ObjectValue(o->ThumbStream()); },
              [](T* o, const Variant& v) {
                  TStream* source = Needed<TStream>(v);
                  if (source == o->ThumbStream()) return;
                  o->ThumbStream()->Clear();
                  o->ThumbStream()->CopyFrom(source, 0);
              });
    Prop<&T::ImageFileSize>(c, "ImageFileSize");
    Prop<&T::ImageDimensions>(c, "ImageDimensions");
    Prop<&T::ImageCollection>(c, "ImageCollection");
    Prop<&T::GetHintText, &T::SetHintText>(c, "HintText");
    Prop<&T::StatusBarHintText>(c, "StatusBarHintText");
    Prop<&T::DataElement>(c, "DataElement");
    Prop<&T::__Rating, &T::_Rating>(c, "_Rating");
    Prop<&T::__Label, &T::_Label>(c, "_Label");
    Prop<&T::_VersionCount, &T::Set_VersionCount>(c, "_VersionCount");
    Prop<&T::_PropCount, &T::Set_PropCount>(c, "_PropCount");
    Prop<&T::_IsVersion, &T::Set_IsVersion>(c, "_IsVersion");
    Prop<&T::_MainVersionGUID, &T::Set_MainVersionGUID>(c, "_MainVersionGUID");
    Prop<&T::__InSync, &T::_InSync>(c, "_InSync");
    Prop<&T::_Bookmark, &T::Set_Bookmark>(c, "_Bookmark");
    Prop<&T::FileName, &T::_FileName>(c, "_FileName");
    PropOf<T>(c, "_ExifPhotoDate", [](T* o) { return VarFromDateTime(o->_ExifPhotoDate()); },
              [](T* o, const Variant& v) { o->Set_ExifPhotoDate(v.AsDateTime()); });
    Prop<&T::Tag, &T::SetTag>(c, "Tag");
    Prop<&T::MediumSerialHex>(c, "MediumSerialHex");
    PropOf<T>(c, "StackGroup", [](T* o) { return ObjectValue(o->StackGroup()); },
              [](T* o, const Variant& v) {
                  TImageItems* source = Needed<TImageItems>(v);
                  if (source != o->StackGroup()) o->NeedStackGroup()->Assign(source);
              });
}

} // namespace

void BindImageItemMetadata(TatClass* item) {
    BindExif(item);
    BindIPTCXMPGPS(item);
    BindTypeTests(item);
    BindItemProperties(item);
}

} // namespace zf::wall_sched
