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

// A nil list gives false without calling the member, so a script cannot tell it from a call in
// which the member itself returned false.
bool EnumMarkedToList(TImageItems* self, TList* list, bool onlyPresent) {
    return list && self->EnumMarkedToList(list, onlyPresent);
}

// Anything but a packet is passed over, as the detail's own members do.
TXMP* PacketOrNone(const Variant& v) {
    // The value is fetched without naming a class, and dynamic_cast then does the sorting: nil and
    // objects of another type both come out as a null pointer. Callers must test the result before
    // using it.
    return dynamic_cast<TXMP*>(ValueAsObject(v, static_cast<TClass>(nullptr), true));
}

void BindItemList(TatLibrary& lib) {
    using L = TImageItems;
    TatClass* c = lib.BindClass("TImageItems", LibraryClass(lib, "tcvaclass"), L::StaticClass());
    Method<&L::CountLoaded>(c, "CountLoaded");
    Method<&L::GetNames>(c, "GetNames");
    Method<&L::InvalidateAll>(c, "InvalidateAll");
    Method<&L::ClearThumbnails>(c, "ClearThumbnails");
    Method<&L::CheckAll>(c, "CheckAll");
    Method<&L::UncheckAll>(c, "UncheckAll");
    Method<&L::CountChecked>(c, "CountChecked");
    Method(c, "EnumChecked", NotNil<&L::EnumChecked>());
    Method(c, "EnumFileNames", NotNil<&L::EnumFileNames>());
    Method<&L::FindFile>(c, "FindFile");
    Method<&L::FindFileName>(c, "FindFileName");
    Method<&L::FindFileNameUnfiltered>(c, "FindFileNameUnfiltered");
    Method<&L::GuidList>(c, "GuidList");
    Method<&L::FindGroupGUID>(c, "FindGroupGUID");
    Method<&L::FindGroupContainer>(c, "FindGroupContainer");
    Method<&L::FindItemWithMainVersionGUID>(c, "FindItemWithMainVersionGUID");
    Method<&L::HasUntagged>(c, "HasUntagged");
    Method(c, "EnumMarked", NotNil<&L::EnumMarked>());
    // Bound through the wrapper above, which answers a nil list with false by itself, so it does
    // not need the NotNil used for the neighbouring Enum members.
    Method(c, "EnumMarkedToList", &EnumMarkedToList);
    BindItems<L, TImageItem>(c);
    // An indexed property with one index, which is converted to an integer and passed on as given.
    // The null in place of a setter leaves scripts with reading only.
    c->BindIndexedProperty(
        "UnfilteredItems", 1,
        [](TObject* o, const Variant* index) { return VarFromObject(static_cast<L*>(o)->UnfilteredItems(ValueAsInteger(index[0]))); },
        nullptr);
    // The list hands out the collection pointer itself, not a copy. Writing converts the value to
    // a TImageCollection pointer and leaves the rest to SetCollection.
    PropOf<L>(c, "Collection", [](L* o) { return VarFromObject(o->Collection()); },
              [](L* o, const Variant& v) { o->SetCollection(FromScript<TImageCollection*>(v)); });
    Property<&L::Expanded, &L::SetExpanded>(c, "Expanded");
    Property<&L::Tag, &L::SetTag>(c, "Tag");
}

void BindDetails(TatLibrary& lib) {
    using D = TImageDetail;
    TatClass* c = lib.BindClass("TImageDetail", LibraryClass(lib, "tcvaobject"), D::StaticClass());
    Method<&D::Reset>(c, "Reset");
    // Takes the raw argument through PacketOrNone, so a value that is no packet turns the call
    // into a no-op. The false says that the method has no result; handlers that call SetResult are
    // bound with true.
    c->BindMethod("LoadFromXMP", 2, false, [](VM& vm) {
        if (TXMP* xmp = PacketOrNone(vm.ArgValue(0))) Self<D>(vm)->LoadFromXMP(xmp, BoolArg(vm, 1));
    });
    // The last four arguments are not used.
    c->BindMethod("SaveToXMP", 6, false, [](VM& vm) {
        // The image item is fetched only after the packet has been accepted. A call without a
        // packet therefore ends before its second argument is looked at.
        if (TXMP* xmp = PacketOrNone(vm.ArgValue(0))) Self<D>(vm)->SaveToXMP(xmp, ObjectArg<TImageItem>(vm, 1));
    });
    Method(c, "LoadFromStream", NotNil<&D::LoadFromStream>());
    Method(c, "SaveToStream", NotNil<&D::SaveToStream>());
    Method(c, "LoadFromStreamXML", NotNil<&D::LoadFromStreamXML>());
    Method(c, "SaveToStreamXML", NotNil<&D::SaveToStreamXML>());
    // The stream form of LoadFromStream and SaveToStream is the binary one.
    Method(c, "LoadFromStreamBinary", NotNil<&D::LoadFromStream>());
    Method(c, "SaveToStreamBinary", NotNil<&D::SaveToStream>());
    Method<&D::LoadFromFile>(c, "LoadFromFile");
    Method<&D::SaveToFile>(c, "SaveToFile");
    BindAssign<D>(c);
    // The detail owns its stream: writing copies the given stream's content.
    PropOf<D>(c, "XMPStream", [](D* o) { return VarFromObject(o->XMPStream()); },
              [](D* o, const Variant& v) { CopyIntoOwnedStream(o->XMPStream(), v); });

    TatClass* details = lib.BindClass("TImageDetails", LibraryClass(lib, "tcvaclass"), TImageDetails::StaticClass());
    Method<&TImageDetails::FindByName>(details, "FindByName");
    BindItems<TImageDetails, D>(details);
}

// Models are components: with an owner they are the owner's, else the script's.
void ModelConstructor(TatClass* cls) {
    // One constructor body serves each class it is bound to, because the class to create is taken
    // from the machine at run time and not fixed here.
    TScriptMethodInfo& m = cls->DefineConstructor("Create", 1, [](VM& vm) {
        // The owner may be left out, so the argument count is checked before position 0 is read.
        // Create() and Create(nil) both end with a null owner.
        TComponent* owner = vm.InputArgCount() > 0 ? ObjectArg<TComponent>(vm, 0) : nullptr;
        vm.SetResult(VarFromObject(CreateInstance(vm.MachineClass()->RtlClass(), owner)));
    });
    // The constructor is declared with one argument; setting the minimum to 0 is what makes that
    // argument optional. It goes together with the count check inside the handler.
    m.MinArgCount = 0;
}

} // namespace

// Relies on the base classes being bound already, since the parents are found by name. The two
// model classes are bound with no parent and get their Create from ModelConstructor, which needs
// the class object that BindClass returns.
void BindImageLists(TatLibrary& lib) {
    BindItemList(lib);
    BindDetails(lib);
    ModelConstructor(lib.BindClass("TImageDetailModel", nullptr, TImageDetailModel::StaticClass()));
    lib.BindClass("TCollectionFilterObject", LibraryClass(lib, "tcvaobject"), TCollectionFilterObject::StaticClass());
    ModelConstructor(lib.BindClass("TCollectionFilterObjectModel", nullptr, TCollectionFilterObjectModel::StaticClass()));
}

} // namespace zf::wall_sched
