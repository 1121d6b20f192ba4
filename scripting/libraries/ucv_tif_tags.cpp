// ucvTif: JPEG marker segments, Photoshop resources, tags and directories. Data blocks an object owns are
// never replaced from a script: writing one copies the script's stream into the object's own block.
// Integer arguments that are file offsets stay 64-bit.

#include "framework/stream_classes.h"
#include "metadata/iptc_resources.h"
#include "metadata/jpg_markers.h"
#include "metadata/tif.h"
#include "metadata/tif_ifd.h"
#include "metadata/tif_tags.h"
#include "platform/script/library.h"
#include "scripting/libraries/binding_args.h"
#include "scripting/libraries/ucv_tif_parts.h"

namespace zf::ucv_tif {

using namespace model_binding;

TStream* StreamArg(TStream* stream) {
    return Needed(stream, "A stream");
}

void CopyInto(TStream* own, TStream* source) {
    if (source == own) return;
    own->SetSize(0);
    if (source) own->CopyFrom(source, 0);
    own->SetPosition(0);
}

namespace {

TatClass* XomClass(const char* name) {
    return bindlib::ClassOfLibrary("XOM", name);
}

template <class L, class I>
TatClass* ListClass(TatLibrary& lib, const char* name) {
    return BindList<L, I>(lib, name, XomClass("TXOMClass"));
}

// Stream properties: reading gives the object's own block, writing copies into it.
template <class T, TDataMemoryStream* (T::*Block)() const>
void BlockProperty(TatClass* c, const char* name) {
    PropOf<T>(c, name, [](T* o) { return VarFromObject((o->*Block)()); },
              [](T* o, const Variant& v) {
                  CopyInto((o->*Block)(), static_cast<TStream*>(ValueAsObject(v, TStream::StaticClass(), true)));
              });
}

void BindMarkers(TatLibrary& lib) {
    using M = TJpgMarker;
    TatClass* marker = lib.BindClass("TJpgMarker", XomClass("TXOMObject"), M::StaticClass());
    BlockProperty<M, &M::Data>(marker, "Data");
    TatClass* markers = ListClass<TJpgMarkers, M>(lib, "TJpgMarkers");
    Method(markers, "ParseFromStream", [](TJpgMarkers* o, TStream* s) { return o->ParseFromStream(StreamArg(s)); });
    Method(markers, "SaveToStream", [](TJpgMarkers* o, TStream* s) { o->SaveToStream(StreamArg(s)); });
    Method<&TJpgMarkers::FindMarker>(markers, "FindMarker");
    // Frees every segment of the kind; the result is always nil.
    Method(markers, "DeleteMarker", [](TJpgMarkers* o, TJpgAppKind kind) -> M* {
        o->DeleteMarker(kind);
        return nullptr;
    });
    Method<&TJpgMarkers::FindMarkerApp>(markers, "FindMarkerApp");
    Method<&TJpgMarkers::XDim>(markers, "XDim");
    Method<&TJpgMarkers::YDim>(markers, "YDim");
    Method<&TJpgMarkers::ReadDimensions>(markers, "ReadDimensions");
}

void BindResources(TatLibrary& lib) {
    using R = TIPTCResource;
    TatClass* resource = lib.BindClass("TIPTCResource", XomClass("TXOMObject"), R::StaticClass());
    Method(resource, "ParseToIFD", NotNil<&R::ParseToIFD>());
    Method(resource, "ParseFromIFD", NotNil<&R::ParseFromIFD>());
    // The flag has no counterpart: a block is written the one way.
    Method(resource, "SaveToStream", [](R* o, TStream* s, TTifByteOrder order, bool) { o->SaveToStream(StreamArg(s), order); });
    Method(resource, "AddRawString", [](R* o, int32_t dataset, TStream* text, TTifByteOrder order) {
        o->AddRawString(static_cast<uint8_t>(dataset), StreamArg(text), order);
    });
    Property<&R::Data>(resource, "Data");
    TatClass* resources = ListClass<TIPTCResources, R>(lib, "TIPTCResources");
    Method(resources, "ParseFromStream",
           [](TIPTCResources* o, TStream* s, TTifByteOrder order) { return o->ParseFromStream(StreamArg(s), order); });
    Method(resources, "SaveToStream",
           [](TIPTCResources* o, TStream* s, TTifByteOrder order) { o->SaveToStream(StreamArg(s), order); });
    Method<&TIPTCResources::FindResource>(resources, "FindResource");
}

void BindTags(TatLibrary& lib) {
    using G = TTifTag;
    TatClass* tag = lib.BindClass("TTifTag", XomClass("TXOMObject"), G::StaticClass());
    Method(tag, "ParseFromStream",
           [](G* o, const std::string& fileName, TStream* s, TTifByteOrder order, int64_t baseOffset, TStream* data,
              bool fullDng, int32_t dataSizeLimit, bool referenced, TTifTags* readSpecific) {
               o->ParseFromStream(fileName, StreamArg(s), order, baseOffset, data, fullDng, dataSizeLimit, referenced,
                                  readSpecific);
           });
    Method(tag, "SaveToStream", [](G* o, TStream* s, TTifByteOrder order) { o->SaveToStream(StreamArg(s), order); });
    BindOrdinals(tag, {"DataFormat"});
    Method<&G::IsExif>(tag, "IsExif");
    Method<&G::IsExifInter>(tag, "IsExifInter");
    Method<&G::IsExifMarkerNotes>(tag, "IsExifMarkerNotes");
    Method<&G::IsIPTC>(tag, "IsIPTC");
    Method<&G::IsIPTCMultiTag>(tag, "IsIPTCMultiTag");
    Property<&G::Value, &G::SetValue>(tag, "Value");
    PropOf<G>(tag, "Data", [](G* o) { return VarFromObject(o->Data()); },
              [](G* o, const Variant& v) { CopyInto(o->Data(), static_cast<TStream*>(ValueAsObject(v, TStream::StaticClass(), true))); });
    Property<&G::ValueOffset>(tag, "DataOffset");
    Property<&G::EntryOffset>(tag, "Offset");
    Property<&G::SourceFileName>(tag, "DataSource");
    Property<&G::TagNumberHex>(tag, "TagNumberHex");
    // The block written as the tag's value: the tag keeps its own copy of the script's stream.
    PropOf<G>(tag, "PointerStream", [](G* o) { return VarFromObject(o->AttachedStream()); },
              [](G* o, const Variant& v) {
                  auto* source = static_cast<TStream*>(ValueAsObject(v, TStream::StaticClass(), true));
                  if (source == o->AttachedStream()) return;
                  if (!source) return o->SetAttachedStream(nullptr);
                  // Held until the copy is whole: a stream that cannot be read fails the script, not the copy.
                  Owned<TDataMemoryStream> own = MakeOwned<TDataMemoryStream>();
                  CopyInto(own.get(), source);
                  o->SetAttachedStream(own.release());
              });

    TatClass* tags = ListClass<TTifTags, G>(lib, "TTifTags");
    Method<&TTifTags::FindTag>(tags, "FindTag");
    Method(tags, "SaveToStream", [](TTifTags* o, TStream* s, TTifByteOrder order) { o->SaveToStream(StreamArg(s), order); });
    // The first offset has no counterpart here: the blocks go to the stream's end.
    Method(tags, "SaveDataToStream", [](TTifTags* o, TStream* s, TTif* tif, TTifByteOrder order, int64_t,
                                        TTifIFD* makerNotes, int64_t offsetDelta) {
        o->SaveDataToStream(tif, StreamArg(s), order, makerNotes, offsetDelta);
    });
    Property<&TTifTags::SourceFileName, &TTifTags::SetSourceFileName>(tags, "DataSource");
}

void BindDirectories(TatLibrary& lib) {
    using D = TTifIFD;
    TatClass* ifd = lib.BindClass("TTifIFD", XomClass("TXOMObject"), D::StaticClass());
    // The first offset has no counterpart here; the start and link positions come back to the script.
    Method(ifd, "SaveToStream", [](D* o, TStream* s, TTif* tif, int64_t& ifdStart, int64_t& nextLinkPos,
                                   TTifByteOrder order, int64_t, D* makerNotes, int64_t offsetDelta, bool withStrips) {
        o->SaveToStream(tif, StreamArg(s), ifdStart, nextLinkPos, order, makerNotes, offsetDelta, withStrips);
    });
    Method(ifd, "ParseFromStream",
           [](D* o, const std::string& fileName, TStream* s, TTifByteOrder order, bool withSubIFDs, int64_t baseOffset,
              bool noThumbnail, TStream* data, bool fullDng, int32_t dataSizeLimit, bool referenced, TTifTags* readSpecific) {
               return static_cast<int64_t>(o->ParseFromStream(fileName, StreamArg(s), order, withSubIFDs, baseOffset,
                                                              noThumbnail, data, fullDng, dataSizeLimit, referenced,
                                                              readSpecific));
           });
    BindOrdinals(ifd, {"IFDByteOrder", "ImageDataType"});
    Method<&D::PrepareTifStrips>(ifd, "PrepareTifStrips");
    Method<&D::UnPrepareTifStrips>(ifd, "UnPrepareTifStrips");
    Method<&D::FindTag>(ifd, "FindTag");
    Method<&D::FindValue>(ifd, "FindValue");
    Method<&D::TagValue>(ifd, "TagValue");
    Method<&D::TotalTagDataSize>(ifd, "TotalTagDataSize");
    Property<&D::ThumbDataStream>(ifd, "ThumbStream");
    PropOf<D>(ifd, "TifStripData", [](D* o) { return VarFromObject(o->StripList()); },
              [](D* o, const Variant& v) {
                  auto* source = static_cast<TTifTags*>(ValueAsObject(v, TTifTags::StaticClass(), true));
                  // The strip list is made when the strips are prepared; before that there is none to copy into.
                  if (!o->StripList()) RaiseScriptError("The directory has no strip data yet");
                  if (source != o->StripList()) o->StripList()->Assign(source);
              });
    TatClass* ifds = ListClass<TTifIFDs, D>(lib, "TTifIFDs");
    Method<&TTifIFDs::FindTag>(ifds, "FindTag");
}

} // namespace

void BindTagClasses(TatLibrary& lib) {
    BindMarkers(lib);
    BindResources(lib);
    BindTags(lib);
    BindDirectories(lib);
}

} // namespace zf::ucv_tif
