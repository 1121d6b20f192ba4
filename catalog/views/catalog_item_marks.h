#pragma once
// The marks of a catalog tree item besides its glyphs: the counter bubble with the number of pictures (a
// click switches it on and off where active states are allowed; its colour shows how it combines with the
// other active counters), the list of counters, the thumbnail, the placeholder picture and the rating.

#include <string>

#include "catalog/views/rating.h"
#include "rtl/lists.h"
#include "rtl/object_link.h"
#include "vector/scene/list_watch.h"
#include "vector/controls/image_control.h"
#include "vector/scene/shapes.h"

namespace zf {

class TvxFont;

// How an active counter combines with the others.
enum TvxCounterOperation : uint8_t { opAND, opOR, opXOR, opNOT };
ZF_ENUM_NAMES(TvxCounterOperation, "opAND", "opOR", "opXOR", "opNOT")

class TvxCounterItem : public TvxRoundRect {
    ZF_CLASS(TvxCounterItem, TvxRoundRect)
public:
    explicit TvxCounterItem(TComponent* AOwner = nullptr);
    ~TvxCounterItem() override;
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void Paint() override;
    void Click() override;

    bool AllowActiveStates() const { return FAllowActiveStates; }
    void SetAllowActiveStates(bool Value) { FAllowActiveStates = Value; }
    bool Active() const { return FActive; }
    void SetActive(bool Value);
    bool SemiActive() const { return FSemiActive; }
    void SetSemiActive(bool Value);
    bool CanGlow() const { return FCanGlow; }
    void SetCanGlow(bool Value) { FCanGlow = Value; }
    int Count() const { return FCount; }
    // Resizes the bubble to the number's width.
    void SetCount(int Value);
    TvxCounterOperation Operation() const { return FOperation; }
    void SetOperation(TvxCounterOperation Value);
    bool Hierarchical() const { return FHierarchical; }
    void SetHierarchical(bool Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    // Times the bubble was redrawn or resized by its setters, for those who watch it.
    int Updates() const { return FUpdates; }
    const TNotifyEvent& OnActiveChanged() const { return FOnActiveChanged; }
    void SetOnActiveChanged(TNotifyEvent Value) { FOnActiveChanged = std::move(Value); }

private:
    void UpdateLook();

    TvxFont* FFont = nullptr; // owned
    bool FAllowActiveStates = false;
    bool FActive = false;
    bool FSemiActive = false;
    bool FCanGlow = false;
    int FCount = 0;
    TvxCounterOperation FOperation = opAND;
    bool FHierarchical = false;
    bool FTransparent = false;
    int FUpdates = 0;
    TNotifyEvent FOnActiveChanged;
};

// Counters, not owned but watched: one freed elsewhere leaves nil in its place.
class TvxCounterItems : public TList, public IListItemCheck {
    ZF_CLASS(TvxCounterItems, TList)
public:
    // Raises the list's index error out of range and EInvalidCast for an entry of another class.
    TvxCounterItem* Items(int Index) const;
    void SetItems(int Index, TvxCounterItem* Value) { TList::SetItems(Index, Value); }

protected:
    void Notify(void* Item, TListNotification Action) override { FWatch.Notify(Item, Action); }
    // Only kit objects, which the list can watch.
    void CheckNewItem(TObject* Item) const override { TvxListWatch::CheckNewItem(Item); }

private:
    TvxListWatch FWatch{this, [this](TvxObject* Gone) { ClearEntriesOf(this, Gone); }};
};

// The thumbnail: the picture fitted into the control, never enlarged, without a frame of its own.
class TvxThumbItem : public TvxImageControl {
    ZF_CLASS(TvxThumbItem, TvxImageControl)
public:
    using TvxImageControl::TvxImageControl;
    void AfterConstruction() override;
    void Paint() override;
};

// The picture of a version placeholder, drawn fitted with a frame; the bitmap is the item's own.
class TvxPlaceHolderItem : public TvxControl {
    ZF_CLASS(TvxPlaceHolderItem, TvxControl)
public:
    explicit TvxPlaceHolderItem(TComponent* AOwner = nullptr);
    ~TvxPlaceHolderItem() override;
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void Assign(TPersistent* Source) override;
    void Paint() override;

    const std::string& GUID() const { return FGUID; }
    void SetGUID(const std::string& Value) { FGUID = Value; }
    TObject* PlaceHolder() const { return FPlaceHolder.Get(); }
    void SetPlaceHolder(TObject* Value) { FPlaceHolder = Value; }
    TvxBitmap* Bitmap() const { return FBitmap; }

private:
    std::string FGUID;
    TObjectLink<TObject> FPlaceHolder; // not owned: watched, nil once whoever gave it frees it
    TvxBitmap* FBitmap = nullptr;    // owned
};

// The rating of a catalog item: small silver stars that follow the item's row.
class TvxRatingItem : public TvxRating {
    ZF_CLASS(TvxRatingItem, TvxRating)
public:
    using TvxRating::TvxRating;
    void AfterConstruction() override;
};

} // namespace zf
