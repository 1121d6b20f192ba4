// uWallSched: picture collections and their lists. What Add, AddImage, AddFolder and DefineImage make
// belongs to the collection or list; a collection a script made itself stays the script's and is not
// moved into a gallery.

#include "data/sqlite/dbxom_dataset.h"
#include "model/image_collection.h"
#include "model/period.h"
#include "model/portfolio.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "scripting/libraries/model_binding_kit.h"
#include "scripting/libraries/u_wall_sched_parts.h"

namespace zf::wall_sched {

using namespace model_binding;
using C = TImageCollection;

namespace {

// Target (argument 1) is handed back unchanged into the script's variable.
template <class Holder>
void EnumImagesForPeriod(VM& vm) {
    auto* target = ObjectArg<C>(vm, 1);
    Self<Holder>(vm)->EnumImagesForPeriod(ObjectArg<TPeriod>(vm, 0), target);
    vm.WriteBackArg(1, ObjectValue(target));
}

void Flatten(C* self, C* target) {
    self->Flatten(target ? target->Items() : nullptr);
}
bool SearchTitle(C* self, const std::string& text, TStrings* list, bool usePeriod, TPeriod* period) {
    return self->SearchTitle(text, list, period, usePeriod);
}
bool SearchDescription(C* self, const std::string& text, TStrings* list, bool usePeriod, TPeriod* period) {
    return self->SearchDescription(text, list, period, usePeriod);
}
// The third argument has no counterpart here.
void ImportFromFolder(C* self, const std::string& folder, C* source, const std::string& unused) {
    (void)unused;
    self->ImportFromFolder(folder, source);
}
void BaseAssign(C* self, TOMObject* source, bool withObjects) {
    self->BaseAssign(source, withObjects);
}

void SetGallery(C* self, const Variant& v) {
    auto* gallery = FromValue<TImageGallery*>(v);
    if (gallery && !self->Collection())
        RaiseScriptError("A collection made by the script cannot be moved into a gallery");
    self->SetGallery(gallery);
}

void BindLookups(TatClass* c) {
    Extra<&BaseAssign, true>(c, "BaseAssign");
    Member<&C::BuildNewGUIDs>(c, "BuildNewGUIDs");
    Member<&C::ResetHints>(c, "ResetHints");
    Member<&C::FillFromDataSet>(c, "FillFromDataSet");
    Member<&C::ClearThumbs>(c, "ClearThumbs");
    Member<&C::EnumerateAll>(c, "EnumerateAll");
    Member<&C::InvalidateGUID>(c, "InvalidateGUID");
    Member<&C::TopCollection>(c, "TopCollection");
    Member<&C::HasImages>(c, "HasImages");
    MemberNil<&C::DeleteImage>(c, "DeleteImage");
    Member<&C::AddImage>(c, "AddImage");
    Member<&C::AddImages>(c, "AddImages");
    Member<&C::AddFolder>(c, "AddFolder");
    Member<&C::DefineImage>(c, "DefineImage");
    Member<&C::FindFileName>(c, "FindFileName");
    Member<&C::FindImage>(c, "FindImage");
    Member<&C::CountFileName>(c, "CountFileName");
    Member<&C::FindItem>(c, "FindItem");
    Member<&C::FindCollection>(c, "FindCollection");
    Member<&C::FindCollectionSource>(c, "FindCollectionSource");
    Member<&C::ContainsGUID>(c, "ContainsGUID");
    Member<&C::FindFile>(c, "FindFile");
    Member<&C::Clear>(c, "Clear");
    Member<&C::ReSort>(c, "ReSort");
}

void BindFolders(TatClass* c) {
    c->BindMethod("EnumImagesForPeriod", 2, false, &EnumImagesForPeriod<C>).SetByRefArgs({1});
    MemberNil<&C::EnumAllImages>(c, "EnumAllImages");
    Extra<&Flatten, true>(c, "Flatten");
    Member<&C::ReadFromFileList>(c, "ReadFromFileList");
    Member<&C::ReadFromFolder>(c, "ReadFromFolder");
    Member<&C::ReadFolder>(c, "ReadFolder");
    Extra<&SearchDescription, true>(c, "SearchDescription");
    Extra<&SearchTitle, true>(c, "SearchTitle");
    Member<&C::ParentCollection>(c, "ParentCollection");
    Member<&C::CleanUpParentEntries>(c, "CleanUpParentEntries");
    Member<&C::CleanUpEmptyFolders>(c, "CleanUpEmptyFolders");
    Member<&C::UpdateFileName>(c, "UpdateFileName");
    Member<&C::DeleteFileName>(c, "DeleteFileName");
    Member<&C::UpdateFolderName>(c, "UpdateFolderName");
    MemberNil<&C::ExportToFolder>(c, "ExportToFolder");
    Extra<&ImportFromFolder, true>(c, "ImportFromFolder");
}

// The source size crosses whole, all 64 bits.
void BindCollectionProperties(TatClass* c) {
    Prop<&C::CollectionSourceSize, &C::SetCollectionSourceSize>(c, "CollectionSourceSize");
    Prop<&C::_CollectionSourceSize, &C::SetCollectionSourceSize>(c, "_CollectionSourceSize");
    PropOf<C>(c, "Gallery", [](C* o) { return ObjectValue(o->Gallery()); }, &SetGallery);
    Prop<&C::SearchCollection, &C::SetSearchCollection>(c, "SearchCollection");
    Prop<&C::VirtualCollection, &C::SetVirtualCollection>(c, "VirtualCollection");
    Prop<&C::FastCollection, &C::SetFastCollection>(c, "FastCollection");
    Prop<&C::TempCollection, &C::SetTempCollection>(c, "TempCollection");
    PropOf<C>(c, "Data", [](C* o) { return VarFromObject(o->Data()); },
              [](C* o, const Variant& v) { o->SetData(FromValue<TObject*>(v)); });
    Prop<&C::LastActive, &C::SetLastActive>(c, "LastActive");
    Prop<&C::Image>(c, "Image");
    Prop<&C::PhotoCount, &C::SetPhotoCount>(c, "PhotoCount");
    Prop<&C::Tag, &C::SetTag>(c, "Tag");
}

void BindCollectionList(TatLibrary& lib) {
    using L = TImageCollections;
    TatClass* c = lib.BindClass("TImageCollections", LibraryClass(lib, "tcvaclass"), L::StaticClass());
    Member<&L::Add>(c, "Add");
    Member<&L::BuildNewGUIDs>(c, "BuildNewGUIDs");
    Member<&L::CountFilled>(c, "CountFilled");
    Member<&L::CountRelevant>(c, "CountRelevant");
    Member<&L::FindSource>(c, "FindSource");
    Member<&L::FindNamed>(c, "FindNamed");
    Member<&L::FindCollection>(c, "FindCollection");
    Member<&L::HasUpFolder>(c, "HasUpFolder");
    c->BindMethod("EnumImagesForPeriod", 2, false, &EnumImagesForPeriod<L>).SetByRefArgs({1});
    MemberNil<&L::UniqueCollectionName>(c, "UniqueCollectionName");
    BindItems<L, C>(c);
    Prop<&L::Tag, &L::SetTag>(c, "Tag");
    PropOf<L>(c, "Gallery", [](L* o) { return ObjectValue(o->Gallery()); },
              [](L* o, const Variant& v) { o->SetGallery(FromValue<TImageGallery*>(v)); });
    PropOf<L>(c, "ParentCollection", [](L* o) { return ObjectValue(o->ParentCollection()); },
              [](L* o, const Variant& v) { o->SetParentCollection(FromValue<C*>(v)); });
}

} // namespace

void BindImageCollections(TatLibrary& lib) {
    TatClass* c = lib.BindClass("TImageCollection", LibraryClass(lib, "tcvaobject"), C::StaticClass());
    BindLookups(c);
    BindFolders(c);
    BindCollectionProperties(c);
    BindCollectionList(lib);
}

} // namespace zf::wall_sched
