/*
 * Runs one row of the catalog tree: it keeps the row's kind, GUID, cut mark and edit state, and
 * builds the parts the row shows as locked child objects. SetItemType and SetThumbnail swap these
 * parts and then call Realign, which ends in DoResize; there LeftPart's choice and the tree's
 * options decide what is visible and where it sits. The counter is made in AfterConstruction, and
 * Assign relies on it being there. Parts and child catalog items share one child list, so code
 * that walks the children tells them apart by class.
 */
#include "catalog/views/catalog_item.h"

#include <algorithm>

#include "catalog/views/catalog_tree.h"
#include "rtl/lists.h"
#include "vector/core/bitmap.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/path_data.h"
#include "controls/unit_services.h"

namespace zf {

ZF_PUBLISHED(TvxCatalogItemOptions) {
    using C = TvxCatalogItemOptions;
    // The defaults have to agree with the field initialisers in the class, so that a fresh object
    // and a declared default mean the same.
    c.Property("ShowCounters", &C::ShowCounters, &C::SetShowCounters).Default(true);
    c.Property("ShowThumbs", &C::ShowThumbs, &C::SetShowThumbs).Default(true);
    c.Property("ShowGlyphs", &C::ShowGlyphs, &C::SetShowGlyphs).Default(true);
}

ZF_PUBLISHED(TvxCatalogItem) {
    using C = TvxCatalogItem;
    // Reading ItemType goes through SetItemType, so a loaded row gets its glyph at once; the glyph
    // itself is marked as not stored.
    c.Property("ItemType", &C::ItemType, &C::SetItemType).Default(citProp);
    c.Property("GUID", &C::GUID, &C::SetGUID);
    c.Property("MarkForCut", &C::MarkForCut, &C::SetMarkForCut).Default(false);
}

void TvxCatalogItemOptions::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TvxCatalogItemOptions*>(Source);
    if (!s) {
        TvxObject::Assign(Source);
        return;
    }
    FShowCounters = s->FShowCounters;
    FShowThumbs = s->FShowThumbs;
    FShowGlyphs = s->FShowGlyphs;
}

TvxCatalogItem::TvxCatalogItem(TComponent* AOwner) : TvxTreeViewItem(AOwner) {
    SetHeight(24);
}

void TvxCatalogItem::AfterConstruction() {
    TvxTreeViewItem::AfterConstruction();
    // DoResize returns early while there is no counter, so a layout asked for before this point
    // does nothing. The counter starts hidden because a count of 0 shows no bubble.
    FCounter = Create<TvxCounterItem>(this);
    FCounter->SetLocked(true);
    FCounter->SetStored(false);
    FCounter->SetVisible(false);
    AddObject(FCounter);
}

void TvxCatalogItem::BeforeDestruction() {
    // An open edit is dropped while the row is still whole: EndEdit sets the text and repaints,
    // which has to come before the base class winds down.
    if (FEditing) EndEdit(false);
    TvxTreeViewItem::BeforeDestruction();
}

// Returns the part in Slot, making it on first use. The part becomes a locked child that is not
// stored, since SetItemType and SetThumbnail make it again when needed.
template <class T>
T* TvxCatalogItem::MakePart(T*& Slot) {
    if (!Slot) {
        Slot = Create<T>(this);
        Slot->SetLocked(true);
        Slot->SetStored(false);
        AddObject(Slot);
    }
    return Slot;
}

// Drops whichever glyph there is; the thumbnail and the counter stay. Each slot is nulled after
// the free because LeftPart and MakePart take a filled slot for a living part. A new glyph needs
// its slot here, in LeftPart and in DoResize.
void TvxCatalogItem::FreeGlyph() {
    auto drop = [this](auto*& slot) {
        if (!slot) return;
        RemoveObject(slot);
        slot->Free();
        slot = nullptr;
    };
    drop(FMetaItem);
    drop(FFileTypeItem);
    drop(FColorLabelItem);
    drop(FRatingItem);
    drop(FStateItem);
    drop(FPlaceHolderItem);
    drop(FRelationItem);
    drop(FFavoritesItem);
    drop(FFilePathItem);
    drop(FPeriodItem);
    drop(FPortfolioItem);
    drop(FCollectionItem);
}

void TvxCatalogItem::SetItemType(TvxCatalogItemType Value) {
    // The enum is a byte wide, so a cast can carry a number past the last kind, citSeperator at
    // 18; such a value is ignored and the row keeps its kind.
    if (Value > citSeperator) return;
    // Setting the same kind again keeps the present glyph and its state. A row with neither glyph
    // nor thumbnail goes on, and for a kind without a glyph that amounts to a realign.
    if (Value == FItemType && LeftPart()) return;
    FreeGlyph();
    FItemType = Value;
    switch (Value) {
    case citColorLabel: MakePart(FColorLabelItem); break;
    case citRating: MakePart(FRatingItem); break;
    case citMeta:
    case citMetaOcc: MakePart(FMetaItem); break;
    case citFileType: MakePart(FFileTypeItem); break;
    case citState: MakePart(FStateItem); break;
    case citPlaceHolder: MakePart(FPlaceHolderItem); break;
    case citRelationship: MakePart(FRelationItem); break;
    case citPeriod: MakePart(FPeriodItem); break;
    case citFilePath: MakePart(FFilePathItem); break;
    case citPortfolio: MakePart(FPortfolioItem); break;
    case citCollection: MakePart(FCollectionItem); break;
    case citFavorites: MakePart(FFavoritesItem); break;
    // citProp, citCategory, citGroup, citText, citRoundText and citSeperator have no glyph, so
    // their text margin is 0 unless a thumbnail is shown.
    default: break;
    }
    Realign();
}

void TvxCatalogItem::SetGUID(const std::string& Value) {
    if (Value == FGUID) return;
    FGUID = Value;
}

void TvxCatalogItem::SetThumbnail(TvxBitmap* Value) {
    // Null and an empty bitmap both remove the thumbnail. The kind's glyph was only hidden behind
    // it, so the realign below can show it again.
    if (!Value || Value->IsEmpty()) {
        if (FThumbItem) {
            RemoveObject(FThumbItem);
            FThumbItem->Free();
            FThumbItem = nullptr;
        }
    } else {
        MakePart(FThumbItem)->SetBitmap(Value);
    }
    Realign();
}

TvxBitmap* TvxCatalogItem::Thumb() const { return FThumbItem ? FThumbItem->Bitmap() : nullptr; }

TvxCatalogTree* TvxCatalogItem::CatalogTree() const { return dynamic_cast<TvxCatalogTree*>(TreeView()); }

void TvxCatalogItem::SetMarkForCut(bool Value) {
    if (Value == FMarkForCut) return;
    FMarkForCut = Value;
    Repaint();
}

// The thumbnail wins over a glyph. SetItemType frees the old glyph before it makes the next, so
// the order among the glyph slots does not matter.
TvxVisualObject* TvxCatalogItem::LeftPart() const {
    if (FThumbItem) return FThumbItem;
    for (TvxVisualObject* glyph :
         std::initializer_list<TvxVisualObject*>{FMetaItem, FFileTypeItem, FColorLabelItem, FRatingItem, FStateItem,
                                                 FPlaceHolderItem, FRelationItem, FFavoritesItem, FFilePathItem,
                                                 FPeriodItem, FPortfolioItem, FCollectionItem})
        if (glyph) return glyph;
    return nullptr;
}

void TvxCatalogItem::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TvxCatalogItem*>(Source);
    if (!s) {
        TvxTreeViewItem::Assign(Source);
        return;
    }
    if (s == this) return;
    // With the base-assign flag on, the children stay, so a source among them lives on and needs
    // no copy.
    if (!FBaseAssign && Contains(s)) {
        // A source below this item would go with the old children: copy it out first.
        Owned<TvxCatalogItem> copy(Create<TvxCatalogItem>());
        copy->Assign(s);
        Assign(copy.get());
        return;
    }
    SetText(s->Text());
    // The kind is set early because it makes the glyph that the calls further down copy state
    // into.
    SetItemType(s->FItemType);
    SetGUID(s->FGUID);
    FMarkForCut = s->FMarkForCut;
    // SetCount can change the bubble's width; SetThumbnail realigns the row afterwards, so the
    // bubble is placed by its new width.
    FCounter->SetCount(s->FCounter->Count());
    // Thumb is null when the source has no thumbnail, and that removes this row's own.
    SetThumbnail(s->Thumb());
    auto glyph = [](auto* target, auto* source) {
        if (target && source) target->Assign(source);
    };
    glyph(FMetaItem, s->FMetaItem);
    glyph(FFileTypeItem, s->FFileTypeItem);
    glyph(FColorLabelItem, s->FColorLabelItem);
    glyph(FStateItem, s->FStateItem);
    glyph(FPlaceHolderItem, s->FPlaceHolderItem);
    glyph(FRelationItem, s->FRelationItem);
    glyph(FFilePathItem, s->FFilePathItem);
    glyph(FPeriodItem, s->FPeriodItem);
    glyph(FPortfolioItem, s->FPortfolioItem);
    glyph(FCollectionItem, s->FCollectionItem);
    if (FRatingItem && s->FRatingItem) FRatingItem->SetRating(s->FRatingItem->Rating());
    if (FBaseAssign) return;
    // The old children go first; then each child catalog item of the source is copied, its own
    // children included through the nested Assign. A copy gets this row's owner and is added only
    // once it is filled.
    DeleteChildren();
    for (int i = 0; i < s->ChildrenCount(); ++i)
        if (auto* child = dynamic_cast<TvxCatalogItem*>(s->Children(i))) {
            auto* copy = Create<TvxCatalogItem>(Owner());
            copy->Assign(child);
            AddObject(copy);
        }
}

void TvxCatalogItem::BaseAssign(TvxCatalogItem* Source) {
    // The flag is cleared on both ways out; left set, it would make later calls of Assign skip the
    // children.
    FBaseAssign = true;
    try {
        Assign(Source);
    } catch (...) {
        FBaseAssign = false;
        throw;
    }
    FBaseAssign = false;
}

void TvxCatalogItem::AddObject(TvxObject* AObject) {
    TvxTreeViewItem::AddObject(AObject);
    // Glyphs, counter and thumbnail come through here too, but only catalog items are counted.
    if (dynamic_cast<TvxCatalogItem*>(AObject)) ++FItemCount;
}

void TvxCatalogItem::RemoveObject(TvxObject* AObject) {
    // The parent is read before the base call takes the object out. An object that is not a child
    // of this row leaves the count alone.
    const bool counted = dynamic_cast<TvxCatalogItem*>(AObject) && AObject->Parent() == this;
    TvxTreeViewItem::RemoveObject(AObject);
    if (counted) --FItemCount;
}

void TvxCatalogItem::DeleteChildren() {
    // The item's own glyphs, counter and thumbnail go only with the item.
    if (IsDestroying()) TvxTreeViewItem::DeleteChildren();
    else DeleteChildrenOfClass(TvxCatalogItem::StaticClass());
}

void TvxCatalogItem::EnumParentItems(TList* List) {
    if (!List) return;
    // Passes over ancestors that are not catalog items instead of stopping at them, and appends to
    // what the list already holds.
    for (TvxObject* p = Parent(); p; p = p->Parent())
        if (auto* item = dynamic_cast<TvxCatalogItem*>(p)) List->Add(item);
}

void TvxCatalogItem::EnumChildItems(TList* List, bool Recursive) {
    if (!List) return;
    for (int i = 0; i < ChildrenCount(); ++i)
        if (auto* child = dynamic_cast<TvxCatalogItem*>(Children(i))) {
            // Depth first: with children A and B, where A holds A1, a recursive call adds A, A1,
            // B.
            List->Add(child);
            if (Recursive) child->EnumChildItems(List, true);
        }
}

TvxCatalogItem* TvxCatalogItem::ItemByGUID(const std::string& AGUID) {
    for (int i = 0; i < ChildrenCount(); ++i)
        if (auto* child = dynamic_cast<TvxCatalogItem*>(Children(i)); child && child->FGUID == AGUID) return child;
    return nullptr;
}

void TvxCatalogItem::DoEdit() {
    // A second call during an edit would overwrite FTextBeforeEdit with half-edited text, and
    // EndEdit(false) could no longer restore the old one.
    if (FEditing || !Enabled()) return;
    FEditing = true;
    FTextBeforeEdit = Text();
    Repaint();
}

void TvxCatalogItem::EndEdit(bool Keep) {
    if (!FEditing) return;
    FEditing = false;
    if (!Keep) SetText(FTextBeforeEdit);
    Repaint();
}

void TvxCatalogItem::DblClick() {
    TvxTreeViewItem::DblClick();
    // Outside a catalog tree a double click does not start an edit.
    if (CatalogTree()) DoEdit();
}

void TvxCatalogItem::Realign() {
    TvxTreeViewItem::Realign();
    DoResize();
}

void TvxCatalogItem::DoResize() {
    if (!FCounter) return;
    TvxCatalogTree* tree = CatalogTree();
    const TvxCatalogItemOptions* options = tree ? tree->ItemOptions() : nullptr;
    const float h = Height(), side = std::max(0.0f, h - 4);
    // The glyph or thumbnail at the left sits after the expander, the text after it.
    float textLeft = 0;
    TvxVisualObject* left = LeftPart();
    // All the slots are visited, not just the left one, so that a glyph displaced by a thumbnail
    // gets hidden. Without a tree there are no options and the left part is shown. Turning
    // thumbnails off hides the thumbnail but does not bring the glyph back, since LeftPart still
    // answers the thumbnail.
    for (TvxVisualObject* shown : std::initializer_list<TvxVisualObject*>{
             FThumbItem, FMetaItem, FFileTypeItem, FColorLabelItem, FRatingItem, FStateItem, FPlaceHolderItem,
             FRelationItem, FFavoritesItem, FFilePathItem, FPeriodItem, FPortfolioItem, FCollectionItem}) {
        if (!shown) continue;
        const bool show = shown == left && (shown == FThumbItem ? !options || options->ShowThumbs()
                                                              : !options || options->ShowGlyphs());
        shown->SetVisible(show);
        if (!show) continue;
        // At the constructor's height of 24 the side is 20: a glyph covers 16 to 36 across and 2
        // to 22 down, and the text margin becomes 24. A rating is MaxRating sides wide.
        const float w = shown == FRatingItem ? side * TvxRating::MaxRating : side;
        shown->SetBounds(16, 2, w, side);
        textLeft = w + 4;
    }
    if (auto* text = dynamic_cast<TvxVisualObject*>(FindResource("text"))) text->Margins()->SetLeft(textLeft);
    FCounter->SetVisible(FCounter->Count() > 0 && (!options || options->ShowCounters()));
    // Ends 4 short of the right edge and is centred in height: a bubble 16 high in a row of 24
    // starts at 4.
    FCounter->SetBounds(Width() - FCounter->Width() - 4, (h - FCounter->Height()) / 2, FCounter->Width(),
                        FCounter->Height());
}

void TvxCatalogItem::Paint() {
    // The base paints first so that the cut shade and the edit frame lie on top.
    TvxTreeViewItem::Paint();
    TvxCanvas* canvas = Canvas();
    if (!canvas || (!FMarkForCut && !FEditing)) return;
    // Cut items are greyed over; the edited one is framed.
    if (FMarkForCut) {
        canvas->Fill()->SetStyle(vxBrushSolid);
        canvas->Fill()->SetColor("#80000000");
        canvas->FillRect(LocalRect(), 0, 0, AllCorners, AbsoluteOpacity(), vxCornerRound);
    }
    if (FEditing) {
        canvas->Stroke()->SetStyle(vxBrushSolid);
        canvas->Stroke()->SetColor(cvaOrange);
        canvas->SetStrokeThickness(1);
        canvas->DrawRect(LocalRect(), 0, 0, AllCorners, AbsoluteOpacity(), vxCornerRound);
    }
}

} // namespace zf
