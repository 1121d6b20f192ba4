// ucvTif: the metadata container of one file, its list and its model. Saving goes through the container's
// own write (a temporary file renamed over the picture), so a script cannot leave a picture half written.

#include "framework/stream_classes.h"
#include "imaging/bitmap_graphic.h"
#include "imaging/formats/picture_metadata.h"
#include "metadata/iptc_resources.h"
#include "metadata/tif.h"
#include "metadata/tif_ifd.h"
#include "metadata/tif_unit.h"
#include "platform/script/library.h"
#include "rtl/string_list.h"
#include "scripting/libraries/binding_args.h"
#include "scripting/libraries/ucv_tif_parts.h"

namespace zf::ucv_tif {

using namespace model_binding;
using T = TTif;

namespace {

// Directory sets: bits 0 to 5 choose itBase to itMakerNotes; higher bits mean nothing.
int Kinds(int32_t mask) {
    // Masking instead of rejecting keeps odd input harmless to a lookup: 65 (bits 0 and 6) becomes
    // 1, the base directory alone, and -1 becomes all six kinds. A mask with none of the six bits
    // gives 0, an empty set.
    return mask & AllIFDKindFlags;
}

// The filter is the caller's: one the script has freed since is dropped before it is read.
TTifTags* LiveFilter(T* tif) {
    // The nil test comes first, so the freed check runs on a filter that is set. The pointer is
    // cleared in the container itself and not just left out of the result, so the container's own
    // later reads find nil too.
    if (tif->ReadSpecificTags() && ScriptFreedObject(tif->ReadSpecificTags())) tif->SetReadSpecificTags(nullptr);
    return tif->ReadSpecificTags();
}

// Members whose parameters can go through as they are get bound by pointer. A lambda stands where
// an argument must be checked, converted or reordered, or where a result must be turned into a
// script error.
void BindLoadSave(TatClass* c) {
    Method<&T::IsJpeg>(c, "IsJpeg");
    Method<&T::IsTif>(c, "IsTif");
    Method<&T::IsRaw>(c, "IsRaw");
    Method<&T::IsPsp>(c, "IsPsp");
    Method<&T::IsDng>(c, "IsDng");
    Method(c, "Load", [](T* o, bool ignoreErrors, bool quickLoad) {
        // Called for its side effect, the result is dropped: Load takes no filter argument and
        // works from the one the container holds, so a freed one has to be cleared before Load
        // starts.
        LiveFilter(o);
        o->Load(ignoreErrors, quickLoad);
    });
    // Writing switched off in the settings is no failure; a file the tags could not go into is.
    Method(c, "Save", [](T* o) {
        // With writing switched off the first test ends the condition, so UpdateTags is not even
        // called and the script goes on without an error. With it on, a false result stops the
        // script with the file's name in the message.
        if (TifSettings().AllowTIFWriting && !o->UpdateTags())
            RaiseScriptError("The metadata were not written into " + o->FileName());
    });
    Method(c, "SaveTifToStream", [](T* o, TStream* s, TTifByteOrder order, bool withXmpIptc, int64_t base) {
        // StreamArg fails the script on nil before the container is entered. The base is a
        // position in a file and stays 64-bit, so one past 2 GB, such as 3000000000, arrives
        // whole.
        o->SaveTifToStream(StreamArg(s), order, withXmpIptc, base);
    });
    Method(c, "SaveTifHeaderToStream", [](T* o, TStream* s, TTifByteOrder order) { o->SaveTifHeaderToStream(StreamArg(s), order); });
    Method(c, "SaveTagsToStream", [](T* o, TStream* s, TTifByteOrder order, bool withXmpIptc, int64_t base, bool withStrips) {
        o->SaveTagsToStream(StreamArg(s), order, withXmpIptc, base, withStrips);
    });
    // The result is dropped here, and the writing setting that Save looks at is not consulted at
    // this level. A script that needs an error when the tags could not be written calls Save.
    Method(c, "UpdateTags", [](T* o) { o->UpdateTags(); });
    Method<&T::IsMultiLayerTif>(c, "IsMultiLayerTif");
    Method<&T::SaveToFile>(c, "SaveToFile");
    Method<&T::LoadFromFile>(c, "LoadFromFile");
    Method<&T::WriteToFile>(c, "WriteToFile");
    Method(c, "WriteGraphicFile", [](T* o, TvxBitmap32Gr* graphic, const std::string& fileName, bool updateDimensions,
                                     int32_t maxSize, int32_t resolution) {
        // Scripts give updateDimensions before the size and the resolution, while the program's
        // routine takes it last. Keep the reordering when either signature changes: an integer and
        // a bool convert into each other silently, so the compiler would accept a mix-up.
        return WriteGraphicFile(o, Needed(graphic, "A picture"), fileName, static_cast<uint32_t>(maxSize), resolution, updateDimensions);
    });
    Method<&T::Reset>(c, "Reset");
}

void BindTagsAndBlocks(TatClass* c) {
    // Bound by lambda just for the mask: a plain member binding would hand the script's integer on
    // with its higher bits. RemoveTag, TagValue, TagValueRaw and TagValueByName do the same, so
    // one set selects the same directories in each of them.
    Method(c, "FindTag", [](T* o, int32_t tag, int32_t kinds) { return o->FindTag(tag, Kinds(kinds)); });
    Method<&T::FindValue>(c, "FindValue");
    Method<&T::FindExifValue>(c, "FindExifValue");
    Method<&T::FindIPTCValue>(c, "FindIPTCValue");
    Method<&T::FindGPSValue>(c, "FindGPSValue");
    Method<&T::HasMetaData>(c, "HasMetaData");
    Method<&T::HasExif>(c, "HasExif");
    Method<&T::HasExifThumb>(c, "HasExifThumb");
    Method<&T::HasIPTC>(c, "HasIPTC");
    Method<&T::HasGPS>(c, "HasGPS");
    Method<&T::HasXMP>(c, "HasXMP");
    Method<&T::HasJPGComment>(c, "HasJPGComment");
    Method<&T::_CacheID>(c, "_CacheID");
    Method<&T::RemoveFromCache>(c, "RemoveFromCache");
    Method<&T::CreateExif>(c, "CreateExif");
    Method(c, "RemoveTag", [](T* o, int32_t tag, int32_t kinds) { return o->RemoveTag(tag, Kinds(kinds)); });
    Method<&T::RemoveExif>(c, "RemoveExif");
    Method<&T::RemoveIptc>(c, "RemoveIptc");
    Method<&T::RemoveXMP>(c, "RemoveXMP");
    Method<&T::RemoveGps>(c, "RemoveGps");
    Method<&T::RemoveThumbnail>(c, "RemoveThumbnail");
    Method<&T::RemoveICM>(c, "RemoveICM");
    Method<&T::RemoveMakerNotes>(c, "RemoveMakerNotes");
}

// Puts the value into a date variant, so that a script can print or compare it as a date and does
// not receive a bare floating-point number. The three PhotoExifDate members go through here.
Variant DateOf(TDateTime value) {
    return VarFromDateTime(value);
}

void BindDisplayValues(TatClass* c) {
    Method<&T::CameraMake>(c, "CameraMake");
    Method<&T::CameraModel>(c, "CameraModel");
    Method(c, "PhotoDate", OutResult<&T::PhotoDate>());
    Method(c, "PhotoDateOriginal", OutResult<&T::PhotoDateOriginal>());
    Method(c, "PhotoDateDigitized", OutResult<&T::PhotoDateDigitized>());
    Method(c, "PhotoExifDate", [](T* o) { return DateOf(o->PhotoExifDate()); });
    Method(c, "PhotoExifDateOriginal", [](T* o) { return DateOf(o->PhotoExifDateOriginal()); });
    Method(c, "PhotoExifDateDigitized", [](T* o) { return DateOf(o->PhotoExifDateDigitized()); });
    Method<&T::Dimensions>(c, "Dimensions");
    Method<&T::WhiteBalanceTemp>(c, "WhiteBalanceTemp");
    Method<&T::ColorSpace>(c, "ColorSpace");
    Method<&T::CameraSerialNumber>(c, "CameraSerialNumber");
    // Width and height are reference parameters: what the container stores in them goes back into
    // the script's own variables, and the call itself has no result.
    Method(c, "JpegDynamicDimensionsFromStream", [](T* o, TStream* s, int32_t& width, int32_t& height) {
        o->JpegDynamicDimensionsFromStream(StreamArg(s), width, height);
    });
    Method<&T::JpegDynamicDimensions>(c, "JpegDynamicDimensions");
    Method(c, "RawDynamicDimensions", OutResult<&T::RawDynamicDimensions>());
    Method<&T::ISOValue>(c, "ISOValue");
    Method<&T::LensInformation>(c, "LensInformation");
    Method<&T::ExposureTime>(c, "ExposureTime");
    Method<&T::ExposureProgram>(c, "ExposureProgram");
    Method(c, "TagValue", [](T* o, int32_t tag, int32_t kinds) { return o->TagValue(tag, Kinds(kinds)); });
    Method(c, "TagValueRaw", [](T* o, int32_t tag, int32_t kinds) { return o->TagValueRaw(tag, Kinds(kinds)); });
    Method(c, "TagValueByName", [](T* o, const std::string& name, int32_t kinds, bool tagOnly) {
        return o->TagValueByName(name, Kinds(kinds), tagOnly);
    });
    Method<&T::TotalTagDataSize>(c, "TotalTagDataSize");
    Method(c, "ShortExifString", OutResult<&T::ShortExifString>());
    Method(c, "LongExifStrings", NotNil<&T::LongExifStrings>());
    // The container delivers the text through an out parameter. The local string collects it and
    // becomes the function result a script sees, and it starts empty, so a call that adds nothing
    // returns an empty text.
    Method(c, "LongExifString", [](T* o, TStrings* names) {
        std::string text;
        o->LongExifString(names, text);
        return text;
    });
    Method(c, "DumpExif", [](T* o, TStrings* lines, int32_t sections, bool showUnknown) {
        // The list receives the dump, so nil fails the script before anything is read. Sections
        // are the same directory bits as elsewhere: 3 asks for itBase and itExif.
        o->DumpExif(Needed(lines, "A string list"), Kinds(sections), showUnknown);
    });
    Method(c, "SyncToTif", NotNil<&T::SyncToTif>());
}

void BindProfileAndProperties(TatClass* c) {
    Method<&T::FindEmbeddedColorProfileTag>(c, "FindEmbeddedColorProfileTag");
    Method<&T::EmbeddedColorProfileName>(c, "EmbeddedColorProfileName");
    Method<&T::HasEmbeddedColorProfile>(c, "HasEmbeddedColorProfile");
    Method(c, "UpdateEmbeddedColorProfile", [](T* o, TStream* s) { o->UpdateEmbeddedColorProfile(StreamArg(s)); });
    Method(c, "ExtractEmbeddedColorProfile", [](T* o, TStream* s) { o->ExtractEmbeddedColorProfile(StreamArg(s)); });
    Method<&T::RemoveEmbeddedColorProfile>(c, "RemoveEmbeddedColorProfile");
    Method<&T::RemoveOversizedTags>(c, "RemoveOversizedTags");
    // Given a getter alone, as are LargestThumbStream, Exif, IPTC, MakerNotes and GPS below: a
    // script can work on the object it gets but cannot put another in its place.
    Property<&T::ThumbStream>(c, "ThumbStream");
    Property<&T::LargestThumbStream>(c, "LargestThumbStream");
    Property<&T::DataSizeLimit, &T::SetDataSizeLimit>(c, "DataSizeLimit");
    Property<&T::Referenced, &T::SetReferenced>(c, "Referenced");
    // Reading goes through LiveFilter as well, so a filter the script has freed comes back as nil
    // and not as a dangling object.
    PropOf<T>(c, "ReadSpecificTags", [](T* o) { return VarFromObject(LiveFilter(o)); },
              [](T* o, const Variant& v) {
                  // The pointer itself is handed over and no copy is made, so the script has to
                  // keep the list alive until Load has run. Assigning nil removes the filter. The
                  // cast relies on ValueAsObject having been given the class to check against.
                  o->SetReadSpecificTags(static_cast<TTifTags*>(ValueAsObject(v, TTifTags::StaticClass(), true)));
              });
    PropOf<T>(c, "JpgComment", [](T* o) { return VarFromObject(o->JpgComment()); },
              [](T* o, const Variant& v) {
                  // The container's block stays the same object and only its content changes.
                  // CopyInto empties it, copies the whole source and rewinds it. Assigning the
                  // property to itself is left alone there, since emptying the target first would
                  // wipe the source.
                  CopyInto(o->JpgComment(), static_cast<TStream*>(ValueAsObject(v, TStream::StaticClass(), true)));
              });
    Property<&T::JPGCommentString, &T::SetJPGCommentString>(c, "JPGCommentString");
    // Two modes: whatever else a script sets, only they are kept and read back.
    PropOf<T>(c, "UseCache", [](T* o) { return static_cast<int32_t>(o->UseCache().ToBits() & 3u); },
              [](T* o, const Variant& v) { o->SetUseCache(TTifCacheModes::FromBits(static_cast<uint32_t>(ValueAsInteger(v)) & 3u)); });
    Property<&T::LoadX3FPreview, &T::SetLoadX3FPreview>(c, "LoadX3FPreview");
    Property<&T::Exif>(c, "Exif");
    Property<&T::IPTC>(c, "IPTC");
    Property<&T::MakerNotes>(c, "MakerNotes");
    Property<&T::GPS>(c, "GPS");
}

} // namespace

// The parents are looked up in the script library XOM, so scripts can use these objects wherever
// its classes are expected. TTif is bound before the list that holds it, and the list before the
// model that gives it out.
void BindContainerClasses(TatLibrary& lib) {
    TatClass* tif = lib.BindClass("TTif", bindlib::ClassOfLibrary("XOM", "TXOMObject"), T::StaticClass());
    BindOrdinals(tif, {"ByteOrder"});
    BindLoadSave(tif);
    BindTagsAndBlocks(tif);
    BindDisplayValues(tif);
    BindProfileAndProperties(tif);
    TatClass* tifs = BindList<TTifs, T>(lib, "TTifs", bindlib::ClassOfLibrary("XOM", "TXOMClass"));
    Method<&TTifs::FindFileName>(tifs, "FindFileName");
    TatClass* model = lib.BindClass("TTifModel", bindlib::ClassOfLibrary("XOM", "TXOMModel"), TTifModel::StaticClass());
    Property<&TTifModel::Tifs, &TTifModel::SetTifs>(model, "Tifs");
}

} // namespace zf::ucv_tif
