#pragma once
// TvxCatalogItem: one row of the catalog tree. Its kind decides the glyph it shows at its left (a colour
// chip, stars, a folder ...); a thumbnail, once given, takes the glyph's place; the counter bubble at its
// right shows the number of pictures. Child catalog items are counted in ItemCount. TvxCatalogItemOptions
// are the tree's display options for its items.

#include <cstdint>
#include <string>

#include "catalog/views/catalog_glyphs.h"
#include "catalog/views/catalog_item_marks.h"
#include "catalog/views/color_label_item.h"
#include "controls/star.h"
#include "vector/controls/tree_view.h"

namespace zf {

class TList;
class TvxCatalogTree;

enum TvxCatalogItemType : uint8_t {
    citProp, citCategory, citColorLabel, citRating, citMeta, citMetaOcc, citGroup, citFileType, citState,
    citPlaceHolder, citRelationship, citPeriod, citFilePath, citPortfolio, citCollection, citText, citFavorites,
    citRoundText, citSeperator
};
ZF_ENUM_NAMES(TvxCatalogItemType, "citProp", "citCategory", "citColorLabel", "citRating", "citMeta", "citMetaOcc",
              "citGroup", "citFileType", "citState", "citPlaceHolder", "citRelationship", "citPeriod", "citFilePath",
              "citPortfolio", "citCollection", "citText", "citFavorites", "citRoundText", "citSeperator")
// A set of item kinds: bit n for the kind of ordinal n.
using TvxCatalogItemTypes = uint32_t;
inline bool HasItemType(TvxCatalogItemTypes Types, TvxCatalogItemType Type) { return (Types >> Type) & 1u; }

class TvxCatalogItemOptions : public TvxObject {
    ZF_CLASS(TvxCatalogItemOptions, TvxObject)
public:
    using TvxObject::TvxObject;
    void Assign(TPersistent* Source) override;

    bool ShowCounters() const { return FShowCounters; }
    void SetShowCounters(bool Value) { FShowCounters = Value; }
    bool ShowThumbs() const { return FShowThumbs; }
    void SetShowThumbs(bool Value) { FShowThumbs = Value; }
    bool ShowGlyphs() const { return FShowGlyphs; }
    void SetShowGlyphs(bool Value) { FShowGlyphs = Value; }

private:
    bool FShowCounters = true;
    bool FShowThumbs = true;
    bool FShowGlyphs = true;
};

class TvxCatalogItem : public TvxTreeViewItem {
    ZF_CLASS(TvxCatalogItem, TvxTreeViewItem)
public:
    explicit TvxCatalogItem(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    // Copies another catalog item: kind, GUID, text, glyph state and thumbnail; its children too unless
    // the base-assign flag is on (BaseAssign).
    void Assign(TPersistent* Source) override;
    void BaseAssign(TvxCatalogItem* Source);
    void AddObject(TvxObject* AObject) override;
    void RemoveObject(TvxObject* AObject) override;
    void Paint() override;
    void Realign() override;
    void DblClick() override;
    virtual void DoResize();
    // Frees the child catalog items (every child when the item goes).
    void DeleteChildren() override;
    // Adds the ancestors that are catalog items, nearest first; a nil list is ignored.
    void EnumParentItems(TList* List);
    // Adds the child catalog items; with Recursive each is followed by its own.
    void EnumChildItems(TList* List, bool Recursive);
    // Starts editing the text in place; Enter keeps it, Escape drops it.
    virtual void DoEdit();
    void EndEdit(bool Keep);
    // The first direct child catalog item with the GUID.
    TvxCatalogItem* ItemByGUID(const std::string& AGUID);

    TvxCatalogItemType ItemType() const { return FItemType; }
    // Makes the glyph of the kind (the old one goes).
    void SetItemType(TvxCatalogItemType Value);
    const std::string& GUID() const { return FGUID; }
    void SetGUID(const std::string& Value);
    // The thumbnail's picture; a copy is kept (an empty picture drops the thumbnail).
    void SetThumbnail(TvxBitmap* Value);
    TvxBitmap* Thumb() const;
    TvxCatalogTree* CatalogTree() const;

    TvxCounterItem* Counter() const { return FCounter; }
    int ItemCount() const { return FItemCount; }
    bool Editing() const { return FEditing; }
    bool MarkForCut() const { return FMarkForCut; }
    void SetMarkForCut(bool Value);
    TvxThumbItem* ThumbItem() const { return FThumbItem; }
    TvxMetaDataItem* MetaItem() const { return FMetaItem; }
    TvxFileTypeItem* FileTypeItem() const { return FFileTypeItem; }
    TvxColorLabelItem* ColorLabelItem() const { return FColorLabelItem; }
    TvxRatingItem* RatingItem() const { return FRatingItem; }
    TvxStateItem* StateItem() const { return FStateItem; }
    TvxPlaceHolderItem* PlaceHolderItem() const { return FPlaceHolderItem; }
    TvxRelationItem* RelationItem() const { return FRelationItem; }
    TvxFavoritesItem* FavoritesItem() const { return FFavoritesItem; }
    TvxFilePathItem* FilePathItem() const { return FFilePathItem; }
    TvxPeriodItem* PeriodItem() const { return FPeriodItem; }
    TvxPortfolioItem* PortfolioItem() const { return FPortfolioItem; }
    TvxCatCollectionItem* CollectionItem() const { return FCollectionItem; }

private:
    // What shows at the left: the thumbnail where there is one, else the kind's glyph.
    TvxVisualObject* LeftPart() const;
    void FreeGlyph();
    template <class T> T* MakePart(T*& Slot);

    TvxCatalogItemType FItemType = citProp;
    std::string FGUID;
    bool FBaseAssign = false;
    TvxCounterItem* FCounter = nullptr;
    int FItemCount = 0;
    bool FEditing = false;
    std::string FTextBeforeEdit;
    bool FMarkForCut = false;
    // Owned children; at most one glyph is made, by the kind.
    TvxThumbItem* FThumbItem = nullptr;
    TvxMetaDataItem* FMetaItem = nullptr;
    TvxFileTypeItem* FFileTypeItem = nullptr;
    TvxColorLabelItem* FColorLabelItem = nullptr;
    TvxRatingItem* FRatingItem = nullptr;
    TvxStateItem* FStateItem = nullptr;
    TvxPlaceHolderItem* FPlaceHolderItem = nullptr;
    TvxRelationItem* FRelationItem = nullptr;
    TvxFavoritesItem* FFavoritesItem = nullptr;
    TvxFilePathItem* FFilePathItem = nullptr;
    TvxPeriodItem* FPeriodItem = nullptr;
    TvxPortfolioItem* FPortfolioItem = nullptr;
    TvxCatCollectionItem* FCollectionItem = nullptr;
};

} // namespace zf
