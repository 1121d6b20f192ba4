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
    // Holder is either the collection or the list of collections, and both offer this method to
    // scripts through this one function. The target is read once into a local, so the object that
    // is filled and the one written back are the same.
    auto* target = ObjectArg<C>(vm, 1);
    // A script passes the period first and the target second, the order the model's method takes
    // too.
    Self<Holder>(vm)->EnumImagesForPeriod(ObjectArg<TPeriod>(vm, 0), target);
    // The index 1 must agree with SetByRefArgs({1}) at both places that register this function;
    // change the argument order in one and the others must follow.
    vm.WriteBackArg(1, VarFromObject(target));
}

// Scripts name a target collection, while the model's method wants the list inside it. A nil
// target becomes a null list here instead of being asked for its Items.
void Flatten(C* self, C* target) {
    self->Flatten(target ? target->Items() : nullptr);
}
// Scripts pass usePeriod before period and the model takes them the other way round, so the last
// two arguments change places. Binding the member directly would give scripts the model's order.
bool SearchTitle(C* self, const std::string& text, TStrings* list, bool usePeriod, TPeriod* period) {
    return self->SearchTitle(text, list, period, usePeriod);
}
// The same exchange of the last two arguments as in SearchTitle; keep the two alike, since scripts
// call them with one argument order.
bool SearchDescription(C* self, const std::string& text, TStrings* list, bool usePeriod, TPeriod* period) {
    return self->SearchDescription(text, list, period, usePeriod);
}
// The third argument has no counterpart here.
void ImportFromFolder(C* self, const std::string& folder, C* source, const std::string& unused) {
    (void)unused;
    // Only the folder and the source go on to the model. The wrapper still declares three
    // arguments so that a script call with three fits it.
    self->ImportFromFolder(folder, source);
}
void BaseAssign(C* self, TOMObject* source, bool withObjects) {
    self->BaseAssign(source, withObjects);
}

// Refuses just one case: a real gallery given to a collection that stands in no list. A collection
// made with Create and no owner has a null Collection(), so assigning a gallery raises an error,
// while assigning nil goes through. A collection that is in a list may be given either.
void SetGallery(C* self, const Variant& v) {
    auto* gallery = FromScript<TImageGallery*>(v);
    if (gallery && !self->Collection())
        RaiseScriptError("A collection made by the script cannot be moved into a gallery");
    // Reached only after the test above, so a refused assignment leaves the collection's gallery
    // as it was.
    self->SetGallery(gallery);
}

// Three forms are used here. Method with a member in angle brackets offers that member with its
// own parameters, NotNil puts an adapter in front of it, and a plain function such as BaseAssign
// takes the collection as its first parameter, which the script does not pass. A changed signature
// in the model therefore changes what scripts must pass, unless a wrapper keeps the old form.
void BindLookups(TatClass* c) {
    Method(c, "BaseAssign", &BaseAssign);
    Method<&C::BuildNewGUIDs>(c, "BuildNewGUIDs");
    Method<&C::ResetHints>(c, "ResetHints");
    Method(c, "FillFromDataSet", NotNil<&C::FillFromDataSet>());
    Method<&C::ClearThumbs>(c, "ClearThumbs");
    Method<&C::EnumerateAll>(c, "EnumerateAll");
    Method<&C::InvalidateGUID>(c, "InvalidateGUID");
    Method<&C::TopCollection>(c, "TopCollection");
    Method<&C::HasImages>(c, "HasImages");
    Method<&C::DeleteImage>(c, "DeleteImage");
    Method<&C::AddImage>(c, "AddImage");
    Method(c, "AddImages", NotNil<&C::AddImages>());
    Method<&C::AddFolder>(c, "AddFolder");
    Method(c, "DefineImage", NotNil<&C::DefineImage>());
    Method<&C::FindFileName>(c, "FindFileName");
    Method(c, "FindImage", NotNil<&C::FindImage>());
    Method<&C::CountFileName>(c, "CountFileName");
    Method<&C::FindItem>(c, "FindItem");
    Method<&C::FindCollection>(c, "FindCollection");
    Method<&C::FindCollectionSource>(c, "FindCollectionSource");
    Method<&C::ContainsGUID>(c, "ContainsGUID");
    Method<&C::FindFile>(c, "FindFile");
    Method<&C::Clear>(c, "Clear");
    Method<&C::ReSort>(c, "ReSort");
}

void BindFolders(TatClass* c) {
    // Two arguments and no result; the filled collection travels back through argument 1, which
    // must be marked by reference for the write-back to reach the script's variable.
    c->BindMethod("EnumImagesForPeriod", 2, false, &EnumImagesForPeriod<C>).SetByRefArgs({1});
    Method<&C::EnumAllImages>(c, "EnumAllImages");
    Method(c, "Flatten", &Flatten);
    Method(c, "ReadFromFileList", NotNil<&C::ReadFromFileList>());
    Method<&C::ReadFromFolder>(c, "ReadFromFolder");
    Method<&C::ReadFolder>(c, "ReadFolder");
    Method<&C::AutoRotateOnExif>(c, "AutoRotateOnExif");
    Method(c, "SearchDescription", &SearchDescription);
    Method(c, "SearchTitle", &SearchTitle);
    Method<&C::ParentCollection>(c, "ParentCollection");
    Method<&C::CleanUpParentEntries>(c, "CleanUpParentEntries");
    Method<&C::CleanUpEmptyFolders>(c, "CleanUpEmptyFolders");
    Method(c, "UpdateFileName", NotNil<&C::UpdateFileName>());
    Method<&C::DeleteFileName>(c, "DeleteFileName");
    Method<&C::UpdateFolderName>(c, "UpdateFolderName");
    Method<&C::ExportToFolder>(c, "ExportToFolder");
    Method(c, "ImportFromFolder", &ImportFromFolder);
}

// The source size crosses whole, all 64 bits.
void BindCollectionProperties(TatClass* c) {
    Property<&C::CollectionSourceSize, &C::SetCollectionSourceSize>(c, "CollectionSourceSize");
    // Both names write through one setter and differ only in the getter they read.
    Property<&C::_CollectionSourceSize, &C::SetCollectionSourceSize>(c, "_CollectionSourceSize");
    // Writing goes through the SetGallery function above, not straight to the member, so that its
    // refusal applies to scripts.
    PropOf<C>(c, "Gallery", [](C* o) { return VarFromObject(o->Gallery()); }, &SetGallery);
    Property<&C::SearchCollection, &C::SetSearchCollection>(c, "SearchCollection");
    Property<&C::VirtualCollection, &C::SetVirtualCollection>(c, "VirtualCollection");
    Property<&C::FastCollection, &C::SetFastCollection>(c, "FastCollection");
    Property<&C::TempCollection, &C::SetTempCollection>(c, "TempCollection");
    PropOf<C>(c, "Data", [](C* o) { return VarFromObject(o->Data()); },
              [](C* o, const Variant& v) { o->SetData(FromScript<TObject*>(v)); });
    Property<&C::LastActive, &C::SetLastActive>(c, "LastActive");
    // No setter is given, so scripts can read the image but not replace it.
    Property<&C::Image>(c, "Image");
    Property<&C::PhotoCount, &C::SetPhotoCount>(c, "PhotoCount");
    Property<&C::Tag, &C::SetTag>(c, "Tag");
}

void BindCollectionList(TatLibrary& lib) {
    using L = TImageCollections;
    // The parent is looked up by name, so BindBaseClasses must already have registered TCVAClass
    // in this library.
    TatClass* c = lib.BindClass("TImageCollections", LibraryClass(lib, "tcvaclass"), L::StaticClass());
    Method(c, "Add", NotNil<&L::Add>());
    Method<&L::BuildNewGUIDs>(c, "BuildNewGUIDs");
    Method<&L::CountFilled>(c, "CountFilled");
    Method<&L::CountRelevant>(c, "CountRelevant");
    Method<&L::FindSource>(c, "FindSource");
    Method<&L::FindNamed>(c, "FindNamed");
    Method<&L::FindCollection>(c, "FindCollection");
    Method<&L::HasUpFolder>(c, "HasUpFolder");
    c->BindMethod("EnumImagesForPeriod", 2, false, &EnumImagesForPeriod<L>).SetByRefArgs({1});
    Method<&L::UniqueCollectionName>(c, "UniqueCollectionName");
    BindItems<L, C>(c);
    Property<&L::Tag, &L::SetTag>(c, "Tag");
    // Unlike the property of a single collection, this setter passes the gallery on without asking
    // about ownership.
    PropOf<L>(c, "Gallery", [](L* o) { return VarFromObject(o->Gallery()); },
              [](L* o, const Variant& v) { o->SetGallery(FromScript<TImageGallery*>(v)); });
    PropOf<L>(c, "ParentCollection", [](L* o) { return VarFromObject(o->ParentCollection()); },
              [](L* o, const Variant& v) { o->SetParentCollection(FromScript<C*>(v)); });
}

} // namespace

// Registers the class first and then lets three helpers add to the same class object; the list
// comes last, when its element class is already known to the library. TCVAObject must be
// registered before this runs.
void BindImageCollections(TatLibrary& lib) {
    TatClass* c = lib.BindClass("TImageCollection", LibraryClass(lib, "tcvaobject"), C::StaticClass());
    BindLookups(c);
    BindFolders(c);
    BindCollectionProperties(c);
    BindCollectionList(lib);
}

} // namespace zf::wall_sched
