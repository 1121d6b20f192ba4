// uWallSched: lists of picture items, image details and the collection filter. The Find results and the
// items of lists belong to their lists; a script never frees them.

#include "model/image_collection.h"
#include "model/image_details.h"
#include "model/image_items.h"
#include "model/small_settings.h"
#include "rtl/lists.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "scripting/libraries/model_binding_kit.h"
#include "scripting/libraries/u_wall_sched_parts.h"
#include "xmp/packet/xmp.h"

namespace zf::wall_sched {

using namespace model_binding;

namespace {

bool EnumMarkedToList(TImageItems* self, TList* list, bool onlyPresent) {
    return list && self->EnumMarkedToList(list, onlyPresent);
}

// Anything but a packet is passed over, as the detail's own members do.
TXMP* PacketOrNone(const Variant& v) {
    return dynamic_cast<TXMP*>(ValueAsObject(v, static_cast<TClass>(nullptr), true));
}

void BindItemList(TatLibrary& lib) {
    using L = TImageItems;
    TatClass* c = lib.BindClass("TImageItems", LibraryClass(lib, "tcvaclass"), L::StaticClass());
    Member<&L::CountLoaded>(c, "CountLoaded");
    Member<&L::GetNames>(c, "GetNames");
    Member<&L::InvalidateAll>(c, "InvalidateAll");
    Member<&L::ClearThumbnails>(c, "ClearThumbnails");
    Member<&L::CheckAll>(c, "CheckAll");
    Member<&L::UncheckAll>(c, "UncheckAll");
    Member<&L::CountChecked>(c, "CountChecked");
    Member<&L::EnumChecked>(c, "EnumChecked");
    Member<&L::EnumFileNames>(c, "EnumFileNames");
    Member<&L::FindFile>(c, "FindFile");
    Member<&L::FindFileName>(c, "FindFileName");
    Member<&L::FindFileNameUnfiltered>(c, "FindFileNameUnfiltered");
    Member<&L::GuidList>(c, "GuidList");
    Member<&L::FindGroupGUID>(c, "FindGroupGUID");
    Member<&L::FindGroupContainer>(c, "FindGroupContainer");
    Member<&L::FindItemWithMainVersionGUID>(c, "FindItemWithMainVersionGUID");
    Member<&L::HasUntagged>(c, "HasUntagged");
    Member<&L::EnumMarked>(c, "EnumMarked");
    Extra<&EnumMarkedToList, true>(c, "EnumMarkedToList");
    BindItems<L, TImageItem>(c);
    c->BindIndexedProperty(
        "UnfilteredItems", 1,
        [](TObject* o, const Variant* index) { return ObjectValue(static_cast<L*>(o)->UnfilteredItems(ValueAsInteger(index[0]))); },
        nullptr);
    PropOf<L>(c, "Collection", [](L* o) { return ObjectValue(o->Collection()); },
              [](L* o, const Variant& v) { o->SetCollection(FromValue<TImageCollection*>(v)); });
    Prop<&L::Expanded, &L::SetExpanded>(c, "Expanded");
    Prop<&L::Tag, &L::SetTag>(c, "Tag");
}

void BindDetails(TatLibrary& lib) {
    using D = TImageDetail;
    TatClass* c = lib.BindClass("TImageDetail", LibraryClass(lib, "tcvaobject"), D::StaticClass());
    Member<&D::Reset>(c, "Reset");
    c->BindMethod("LoadFromXMP", 2, false, [](VM& vm) {
        if (TXMP* xmp = PacketOrNone(vm.ArgValue(0))) Self<D>(vm)->LoadFromXMP(xmp, BoolArg(vm, 1));
    });
    // The last four arguments are not used.
    c->BindMethod("SaveToXMP", 6, false, [](VM& vm) {
        if (TXMP* xmp = PacketOrNone(vm.ArgValue(0))) Self<D>(vm)->SaveToXMP(xmp, ObjectArg<TImageItem>(vm, 1));
    });
    Member<&D::LoadFromStream>(c, "LoadFromStream");
    Member<&D::SaveToStream>(c, "SaveToStream");
    Member<&D::LoadFromStreamXML>(c, "LoadFromStreamXML");
    Member<&D::SaveToStreamXML>(c, "SaveToStreamXML");
    // The stream form of LoadFromStream and SaveToStream is the binary one.
    Member<&D::LoadFromStream>(c, "LoadFromStreamBinary");
    Member<&D::SaveToStream>(c, "SaveToStreamBinary");
    Member<&D::LoadFromFile>(c, "LoadFromFile");
    Member<&D::SaveToFile>(c, "SaveToFile");
    c->BindMethod("Assign", 1, false, [](VM& vm) { Self<D>(vm)->Assign(ObjectArg<TOMObject>(vm, 0, true)); });
    // The detail owns its stream: writing copies the given stream's content.
    PropOf<D>(c, "XMPStream", [](D* o) { return ObjectValue(o->XMPStream()); },
              [](D* o, const Variant& v) {
                  auto* source = static_cast<TStream*>(ValueAsObject(v, TStream::StaticClass()));
                  if (source == o->XMPStream()) return;
                  o->XMPStream()->Clear();
                  o->XMPStream()->CopyFrom(source, 0);
              });

    TatClass* details = lib.BindClass("TImageDetails", LibraryClass(lib, "tcvaclass"), TImageDetails::StaticClass());
    Member<&TImageDetails::FindByName>(details, "FindByName");
    BindItems<TImageDetails, D>(details);
}

// Models are components: with an owner they are the owner's, else the script's.
void ModelConstructor(TatClass* cls) {
    TScriptMethodInfo& m = cls->DefineConstructor("Create", 1, [](VM& vm) {
        TComponent* owner = vm.InputArgCount() > 0 ? ObjectArg<TComponent>(vm, 0) : nullptr;
        vm.SetResult(VarFromObject(CreateInstance(vm.MachineClass()->RtlClass(), owner)));
    });
    m.MinArgCount = 0;
}

} // namespace

void BindImageLists(TatLibrary& lib) {
    BindItemList(lib);
    BindDetails(lib);
    ModelConstructor(lib.BindClass("TImageDetailModel", nullptr, TImageDetailModel::StaticClass()));
    lib.BindClass("TCollectionFilterObject", LibraryClass(lib, "tcvaobject"), TCollectionFilterObject::StaticClass());
    ModelConstructor(lib.BindClass("TCollectionFilterObjectModel", nullptr, TCollectionFilterObjectModel::StaticClass()));
}

} // namespace zf::wall_sched
