// cvDXscene: the catalog tree, its items and their list, and the glyphs an item shows for its kind. The
// catalog objects behind the glyphs are only referred to; a list a script makes is the script's.

#include "catalog/views/catalog_tree.h"
#include "rtl/utf8.h"
#include "scripting/libraries/cv_dx_scene_kit.h"

namespace zf::cv_dx_scene {

namespace {

// Assign(Source): another object of a kind the class copies, else the class's own assignment error.
template <class T>
void AssignMethod(TatClass* cls) {
    // The lambda accepts a plain TObject, so whatever a script passes goes through As<TPersistent>
    // first and T's own Assign then decides what to copy.
    SceneMethod(cls, "Assign", [](T* self, TObject* source) { self->Assign(As<TPersistent>(source)); });
}

// A glyph: its set-up (and tear-down where it has one), Assign and its GUID.
template <class T>
void Glyph(TatClass* cls, bool beforeDestruction = false) {
    // LifeCycle binds the two names as methods that only raise a script error, so a script can see
    // them but cannot run the set-up a second time on a living glyph.
    LifeCycle(cls, true, beforeDestruction);
    // With beforeDestruction true, Assign is left out here and the caller has to bind it:
    // TvxFilePathItem and TvxPortfolioItem do so after Realign, TvxCatCollectionItem before it. A
    // new caller that passes true must add its own AssignMethod line, or the class gets none from
    // this unit.
    if (!beforeDestruction) AssignMethod<T>(cls);
}

// Works for a T with both GUID and SetGUID; the member pointers are template arguments, so a class
// lacking either one fails to compile rather than at run time.
template <class T>
void GUIDProperty(TatClass* cls) {
    SceneProperty<&T::GUID, &T::SetGUID>(cls, "GUID");
}

// Each block binds the class first and then hangs its members on the returned TatClass. The short
// aliases serve only to keep the member pointers readable.
void BindGlyphs(TatLibrary& lib) {
    // The thumbnail item gets the blocked AfterConstruction and nothing else: no Assign and no
    // properties of its own are bound here.
    LifeCycle(SceneBindClass(lib, "TvxThumbItem", TvxThumbItem::StaticClass()), true, false);

    TatClass* bookmark = SceneBindClass(lib, "TvxBookmarkItem", TvxBookmarkItem::StaticClass());
    LifeCycle(bookmark, true, false);
    SceneProperty<&TvxBookmarkItem::IsOn, &TvxBookmarkItem::SetIsOn>(bookmark, "IsOn");

    TatClass* label = SceneBindClass(lib, "TvxColorLabelItem", TvxColorLabelItem::StaticClass());
    // With LifeCycle's default arguments both AfterConstruction and BeforeDestruction are blocked,
    // which Glyph does only when its second argument is true. Assign then follows as a separate
    // line.
    LifeCycle(label);
    AssignMethod<TvxColorLabelItem>(label);

    using M = TvxMetaDataItem;
    TatClass* meta = SceneBindClass(lib, "TvxMetaDataItem", M::StaticClass());
    Glyph<M>(meta);
    SceneProperty<&M::Group, &M::SetGroup>(meta, "Group");
    SceneProperty<&M::Item, &M::SetItem>(meta, "Item");
    GUIDProperty<M>(meta);
    SceneProperty<&M::MetaProperty, &M::SetMetaProperty>(meta, "MetaProperty");

    TatClass* fileType = SceneBindClass(lib, "TvxFileTypeItem", TvxFileTypeItem::StaticClass());
    Glyph<TvxFileTypeItem>(fileType);
    SceneProperty<&TvxFileTypeItem::FileType, &TvxFileTypeItem::SetFileType>(fileType, "FileType");
    GUIDProperty<TvxFileTypeItem>(fileType);

    TatClass* state = SceneBindClass(lib, "TvxStateItem", TvxStateItem::StaticClass());
    Glyph<TvxStateItem>(state);
    SceneProperty<&TvxStateItem::State, &TvxStateItem::SetState>(state, "State");
    GUIDProperty<TvxStateItem>(state);

    using P = TvxPlaceHolderItem;
    TatClass* placeHolder = SceneBindClass(lib, "TvxPlaceHolderItem", P::StaticClass());
    LifeCycle(placeHolder);
    AssignMethod<P>(placeHolder);
    SceneMethod<&P::Paint>(placeHolder, "Paint");
    GUIDProperty<P>(placeHolder);
    SceneProperty<&P::PlaceHolder, &P::SetPlaceHolder>(placeHolder, "PlaceHolder");
    // No setter is given, so Bitmap is read-only to scripts; they can choose the PlaceHolder but
    // not replace the bitmap.
    SceneProperty<&P::Bitmap>(placeHolder, "Bitmap");

    using R = TvxRelationItem;
    TatClass* relation = SceneBindClass(lib, "TvxRelationItem", R::StaticClass());
    Glyph<R>(relation);
    GUIDProperty<R>(relation);
    SceneProperty<&R::RelatedGUID, &R::SetRelatedGUID>(relation, "RelatedGUID");
    SceneProperty<&R::Rule, &R::SetRule>(relation, "Rule");

    using D = TvxPeriodItem;
    TatClass* period = SceneBindClass(lib, "TvxPeriodItem", D::StaticClass());
    Glyph<D>(period);
    GUIDProperty<D>(period);
    SceneProperty<&D::Period, &D::SetPeriod>(period, "Period");
    SceneProperty<&D::PeriodLevel, &D::SetPeriodLevel>(period, "PeriodLevel");

    using F = TvxFilePathItem;
    TatClass* folder = SceneBindClass(lib, "TvxFilePathItem", F::StaticClass());
    // The true adds the blocked BeforeDestruction and also switches off Glyph's own Assign, which
    // is why AssignMethod appears again two lines down. Dropping that later line would lose Assign
    // for this class.
    Glyph<F>(folder, true);
    SceneMethod<&F::Realign>(folder, "Realign");
    AssignMethod<F>(folder);
    GUIDProperty<F>(folder);
    SceneProperty<&F::FilePath, &F::SetFilePath>(folder, "FilePath");
    SceneProperty<&F::PathName, &F::SetPathName>(folder, "PathName");
    SceneProperty<&F::PathState, &F::SetPathState>(folder, "PathState");
    SceneProperty<&F::IsRootItem, &F::SetIsRootItem>(folder, "IsRootItem");
    SceneProperty<&F::OnlineState, &F::SetOnlineState>(folder, "OnlineState");

    using O = TvxPortfolioItem;
    TatClass* portfolio = SceneBindClass(lib, "TvxPortfolioItem", O::StaticClass());
    Glyph<O>(portfolio, true);
    SceneMethod<&O::Realign>(portfolio, "Realign");
    AssignMethod<O>(portfolio);
    GUIDProperty<O>(portfolio);
    SceneProperty<&O::Portfolio, &O::SetPortfolio>(portfolio, "Portfolio");
    SceneProperty<&O::IsProtected, &O::SetIsProtected>(portfolio, "IsProtected");
    SceneProperty<&O::IsLocked, &O::SetIsLocked>(portfolio, "IsLocked");

    using K = TvxCatCollectionItem;
    TatClass* collection = SceneBindClass(lib, "TvxCatCollectionItem", K::StaticClass());
    Glyph<K>(collection, true);
    // Bound by hand for the same reason as in the two blocks above, since Glyph was called with
    // true.
    AssignMethod<K>(collection);
    SceneMethod<&K::Realign>(collection, "Realign");
    GUIDProperty<K>(collection);
    SceneProperty<&K::Collection, &K::SetCollection>(collection, "Collection");
    SceneProperty<&K::IsLocked, &K::SetIsLocked>(collection, "IsLocked");

    TatClass* options = SceneBindClass(lib, "TvxCatalogItemOptions", TvxCatalogItemOptions::StaticClass());
    LifeCycle(options);
    AssignMethod<TvxCatalogItemOptions>(options);
}

// Binds the item itself. Members whose arguments need no conversion are bound straight from their
// pointers; the others go through a lambda or the NotNil wrapper.
void BindItem(TatLibrary& lib) {
    using I = TvxCatalogItem;
    TatClass* item = SceneBindClass(lib, "TvxCatalogItem", I::StaticClass());
    LifeCycle(item);
    // BaseAssign wants another TvxCatalogItem, so the source is narrowed to I, not just to
    // TPersistent as Assign does.
    SceneMethod(item, "BaseAssign", [](I* self, TObject* source) { self->BaseAssign(As<I>(source)); });
    SceneMethod(item, "AddObject", NotNil<&I::AddObject>());
    SceneMethod(item, "RemoveObject", NotNil<&I::RemoveObject>());
    AssignMethod<I>(item);
    SceneMethod<&I::Paint>(item, "Paint");
    SceneMethod<&I::DoResize>(item, "DoResize");
    SceneMethod<&I::DeleteChildren>(item, "DeleteChildren");
    SceneMethod<&I::EnumParentItems>(item, "EnumParentItems");
    SceneMethod<&I::EnumChildItems>(item, "EnumChildItems");
    SceneMethod<&I::DoEdit>(item, "DoEdit");
    SceneMethod<&I::ItemByGUID>(item, "ItemByGUID");

    SceneProperty<&I::Counter>(item, "Counter");
    SceneProperty<&I::ItemCount>(item, "ItemCount");
    SceneProperty<&I::Editing>(item, "Editing");
    // The one property of the item with a setter here; the others, counters and glyphs alike, can
    // only be read.
    SceneProperty<&I::MarkForCut, &I::SetMarkForCut>(item, "MarkForCut");
    // From here on the item hands out its parts as objects. A script can change a glyph through
    // that glyph's own properties, for instance StateItem.State, but it cannot put another glyph
    // in its place.
    SceneProperty<&I::Thumb>(item, "Thumb");
    SceneProperty<&I::ThumbItem>(item, "ThumbItem");
    SceneProperty<&I::MetaItem>(item, "MetaItem");
    SceneProperty<&I::FileTypeItem>(item, "FileTypeItem");
    SceneProperty<&I::ColorLabelItem>(item, "ColorLabelItem");
    SceneProperty<&I::RatingItem>(item, "RatingItem");
    SceneProperty<&I::StateItem>(item, "StateItem");
    SceneProperty<&I::PlaceHolderItem>(item, "PlaceHolderItem");
    SceneProperty<&I::RelationItem>(item, "RelationItem");
    SceneProperty<&I::FavoritesItem>(item, "FavoritesItem");
    SceneProperty<&I::FilePathItem>(item, "FilePathItem");
    SceneProperty<&I::PeriodItem>(item, "PeriodItem");
    SceneProperty<&I::PortfolioItem>(item, "PortfolioItem");
    SceneProperty<&I::CollectionItem>(item, "CollectionItem");
    SceneProperty<&I::CatalogTree>(item, "CatalogTree");
}

void BindItemList(TatLibrary& lib) {
    using L = TvxCatalogItems;
    TatClass* list = SceneBindClass(lib, "TvxCatalogItems", L::StaticClass());
    // The one argument is what the list is made for, not an owner: the script frees the list.
    OwnerConstructor<L, TObject>(list);
    // AsString and FromString are bound directly, as are the three type filters below; the thread
    // check comes from SceneMethod's wrapper.
    SceneMethod<&L::AsString>(list, "AsString");
    SceneMethod<&L::FromString>(list, "FromString");
    SceneMethod<&L::GUIDList>(list, "GUIDList");
    SceneMethod<&L::CountTypes>(list, "CountTypes");
    SceneMethod<&L::DeleteTypes>(list, "DeleteTypes");
    SceneMethod<&L::KeepTypes>(list, "KeepTypes");
    SceneItems<L>(
        list, "Items", [](L* l, int i) { return VarFromObject(l->Items(i)); },
        [](L* l, int i, const Variant& v) {
            // ValueAsObject checks the value against TvxCatalogItem, which is what makes the
            // static_cast valid; its last argument lets nil through. The object itself goes to
            // SetItems, whereas OwnedItems in the other lists copies into the element already
            // there.
            l->SetItems(i, static_cast<TvxCatalogItem*>(ValueAsObject(v, TvxCatalogItem::StaticClass(), true)));
        });
}

// KeyDown and KeyUp: the key code's low 16 bits and the first UTF-16 unit of the text (0 for an empty
// one) go by reference; only the key code comes back.
template <void (TvxCatalogTree::*Key)(uint16_t&, char32_t&, TShiftState)>
void TreeKey(VM& vm) {
    // TreeKey is bound with BindMethod directly, without SceneMethod's main-thread wrapper, so it
    // has to make this check itself before it touches the tree.
    script_gui::CheckThread();
    auto* tree = SelfAs<TvxCatalogTree>(vm);
    // Only the low 16 bits survive the cast: 65 stays 65, 65601 (65536 + 65) also becomes 65, and
    // -1 becomes 65535.
    auto key = static_cast<uint16_t>(ValueAsInteger(vm.ArgValue(0)));
    const std::string text = vm.ArgValue(1).AsString();
    char32_t ch = 0;
    // An empty text has nothing to decode, so ch stays 0 and the handler sees a key without a
    // character.
    if (!text.empty()) {
        // Decoding starts at byte 0 and takes one code point; the rest of a longer text is
        // ignored.
        ch = Utf8Decode(text, 0).CodePoint;
        // A code point above 0xFFFF needs two UTF-16 units, and only the high surrogate is passed
        // on. For U+1F600, 0x1F600 - 0x10000 is 0xF600, shifted right by 10 that is 0x3D, and ch
        // becomes 0xD83D. SceneKeyMethod passes the whole code point instead.
        if (ch > 0xFFFF) ch = 0xD800 + ((ch - 0x10000) >> 10);
    }
    // The shift argument is read as an integer bit mask, and all 32 bits reach FromBits.
    const auto shift = TShiftState::FromBits(static_cast<uint32_t>(ValueAsInteger(vm.ArgValue(2))));
    (tree->*Key)(key, ch, shift);
    // Must come after the call, because the handler receives key by reference and may change it,
    // for instance to 0. Widening to int32_t keeps the result between 0 and 65535, never negative.
    // A change to ch is dropped.
    vm.WriteBackArg(0, Variant(static_cast<int32_t>(key)));
}

void BindTree(TatLibrary& lib) {
    using T = TvxCatalogTree;
    TatClass* tree = SceneBindClass(lib, "TvxCatalogTree", T::StaticClass());
    OwnerConstructor<T, TComponent>(tree);
    LifeCycle(tree);
    AssignMethod<T>(tree);
    // Three arguments, no result. Arguments 0 and 1 are both declared by reference although
    // TreeKey writes back only the first, so the script's character variable keeps its value.
    tree->BindMethod("KeyUp", 3, false, &TreeKey<&T::KeyUp>).SetByRefArgs({0, 1});
    tree->BindMethod("KeyDown", 3, false, &TreeKey<&T::KeyDown>).SetByRefArgs({0, 1});
    SceneMethod(tree, "BaseAssign", [](T* self, TObject* source) { self->BaseAssign(As<T>(source)); });
    SceneMethod<&T::Clear>(tree, "Clear");
    SceneMethod<&T::BeginAutoDrag>(tree, "BeginAutoDrag");
    SceneMethod(tree, "AddObject", NotNil<&T::AddObject>());
    SceneMethod(tree, "RemoveObject", NotNil<&T::RemoveObject>());
    SceneMethod<&T::EnumSelectedItems>(tree, "EnumSelectedItems");
    SceneMethod<&T::EnumItemsWithGUID>(tree, "EnumItemsWithGUID");
    SceneMethod<&T::FindItem>(tree, "FindItem");
    // The second argument is never read.
    SceneMethod(tree, "ItemByGUID", [](T* self, std::string guid, Variant) { return self->ItemByGUID(guid, nullptr); });
    SceneMethod<&T::ItemByName>(tree, "ItemByName");
    SceneMethod<&T::ItemAtMousePos>(tree, "ItemAtMousePos");
    SceneMethod<&T::CanCut>(tree, "CanCut");
    SceneMethod<&T::CanCopy>(tree, "CanCopy");
    SceneMethod<&T::CanPaste>(tree, "CanPaste");
    SceneMethod<&T::SelectAll>(tree, "SelectAll");
    SceneMethod<&T::SelectNone>(tree, "SelectNone");
    SceneMethod<&T::CutToClipBoard>(tree, "CutToClipBoard");
    SceneMethod<&T::CopyToClipboard>(tree, "CopyToClipboard");
    SceneMethod<&T::PasteFromClipboard>(tree, "PasteFromClipboard");
    SceneMethod<&T::ExecuteSmartSearch>(tree, "ExecuteSmartSearch");
    SceneMethod<&T::StartSmartSearchTimerFor>(tree, "StartSmartSearchTimerFor");
    SceneMethod<&T::RefreshContent>(tree, "RefreshContent");
    // Read-only, as is IsDragging below; of the tree's properties bound here, only Selected can be
    // written.
    SceneProperty<&T::ActiveCounters>(tree, "ActiveCounters");
    SceneProp<T>(
        tree, "Selected", [](T* t) { return VarFromObject(dynamic_cast<TvxCatalogItem*>(t->Selected())); },
        [](T* t, const Variant& v) {
            // An item of another tree (or of none) would stay in this one's selection after it is freed.
            auto* item = static_cast<TvxCatalogItem*>(ValueAsObject(v, TvxCatalogItem::StaticClass(), true));
            // A nil value skips the test and goes on to SetSelected as a null pointer. For an item
            // of another tree the error is raised before the selection is touched, so the old one
            // stays.
            if (item && item->TreeView() != t) RaiseScriptError("The item is not in this tree view");
            // Reading is looser than writing: the getter uses dynamic_cast, so a selected object
            // that is no TvxCatalogItem reads as nil instead of raising an error.
            t->SetSelected(item);
        });
    SceneProperty<&T::IsDragging>(tree, "IsDragging");
}

} // namespace

// Binds the glyph classes, then the item that hands them out, then the list of items and last the
// tree that holds them.
void BindCatalogViews(TatLibrary& lib) {
    BindGlyphs(lib);
    BindItem(lib);
    BindItemList(lib);
    BindTree(lib);
}

} // namespace zf::cv_dx_scene
