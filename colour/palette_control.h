#pragma once
// TvxMacPalette: colour cards (TvxMacPaletteItem) fanned out like a hand of cards, each turned about a pivot
// near its bottom. Clicking a card selects it: it stands upright with a thicker outline while the others
// close up to either side; a click on the background opens the fan again.

#include <string>

#include "rtl/object_link.h"
#include "vector/scene/background.h"
#include "vector/scene/shapes.h"

namespace zf {

class TPopupMenu;
class TvxLabel;

class TvxMacPaletteItem : public TvxRectangle {
    ZF_CLASS(TvxMacPaletteItem, TvxRectangle)
public:
    explicit TvxMacPaletteItem(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void DoResized() override;
    void MouseEnter() override;
    void MouseLeave() override;

    std::string ColorName() const;
    void SetColorName(const std::string& Value);
    // "RRGGBB" of the swatch (upper case), empty without one.
    std::string ColorValue() const;
    // Takes "#RRGGBB", "RRGGBB" or "AARRGGBB"; shown as written, stored opaque; fires OnChange when the
    // swatch text changes (compared as text, so letter case counts).
    void SetColorValue(const std::string& Value);
    // Always opaque.
    TvxColor Color() const;
    void SetColor(TvxColor Value);
    bool ShowColorItem() const;
    void SetShowColorItem(bool Value);
    bool ShowColorName() const;
    void SetShowColorName(bool Value);
    bool ShowColorValue() const;
    void SetShowColorValue(bool Value);
    bool ShowNail() const;
    void SetShowNail(bool Value);
    bool AutoCorners() const { return FAutoCorners; }
    void SetAutoCorners(bool Value) { FAutoCorners = Value; }
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
    // An object the card's user links with it; not owned, not stored: once freed it reads nil.
    TObject* LinkedObject() const { return FLinkedObject.Get(); }
    void SetLinkedObject(TObject* Value) { FLinkedObject = Value; }

    // The angle the palette's layout gave the card.
    float RestAngle() const { return FRestAngle; }
    void SetRestAngle(float Value) { FRestAngle = Value; }

    TvxRectangle* Swatch() const { return FSwatch; }
    TvxLabel* ValueLabel() const { return FValueLabel; }
    TvxLabel* NameLabel() const { return FNameLabel; }
    TvxCircle* Nail() const { return FNail; }

    virtual void DoChange();
    virtual void UpdateHint();
    virtual void LayoutParts();

private:
    TvxRectangle* FSwatch = nullptr;
    TvxLabel* FValueLabel = nullptr;
    TvxLabel* FNameLabel = nullptr;
    TvxCircle* FNail = nullptr;
    bool FAutoCorners = true;
    TNotifyEvent FOnChange;
    float FRestAngle = 0;
    TObjectLink<TObject> FLinkedObject;
};

class TvxMacPalette : public TvxLayout {
    ZF_CLASS(TvxMacPalette, TvxLayout)
public:
    explicit TvxMacPalette(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void DoResized() override;
    void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void RemoveObject(TvxObject* AObject) override;
    std::string ItemClass() override;
    TvxObject* ItemClassCreate(const std::string& AClassName, TComponent* AOwner, bool& AFlag) override;

    // A locked, not stored card; the caller lays the cards out with RefreshContent.
    TvxMacPaletteItem* AddItem(const std::string& AColorName, const std::string& AColorValue, TObject* AData);
    int CountItems() const;
    // The Index-th card among the children; nullptr outside the range.
    TvxMacPaletteItem* Items(int Index) const;
    // Lays the cards out in the fan.
    void RefreshContent();

    bool AllowSelection() const { return FAllowSelection; }
    void SetAllowSelection(bool Value) { FAllowSelection = Value; }
    bool AnimateSelected() const { return FAnimateSelected; }
    void SetAnimateSelected(bool Value) { FAnimateSelected = Value; }
    TPopupMenu* ItemPopupMenu() const { return FItemPopupMenu; }
    void SetItemPopupMenu(TPopupMenu* Value);
    TvxMacPaletteItem* Selected() const { return FSelected; }
    // Only with AllowSelection.
    void SetSelected(TvxMacPaletteItem* Value);
    float WaiverAngleExpanded() const { return FWaiverAngleExpanded; }
    void SetWaiverAngleExpanded(float Value);
    const TNotifyEvent& OnSelectionChanged() const { return FOnSelectionChanged; }
    void SetOnSelectionChanged(TNotifyEvent Value) { FOnSelectionChanged = std::move(Value); }
    const TNotifyEvent& OnItemClick() const { return FOnItemClick; }
    void SetOnItemClick(TNotifyEvent Value) { FOnItemClick = std::move(Value); }

    virtual void DoItemClick(TvxMacPaletteItem* Item);
    virtual void DoSelectionChanged();
    virtual void SelectItem(TvxMacPaletteItem* Item);
    virtual void DeselectItem(TvxMacPaletteItem* Item);
    virtual void CloseUpAround();
    // Frees every card, last to first, without a selection event.
    virtual void Clear();
    virtual void RestoreAngles();

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void ItemClicked(TvxMacPaletteItem* Item);
    // Turns a card, animated when asked.
    void TurnTo(TvxMacPaletteItem* Item, float Angle, bool Animate);

    bool FAllowSelection = false;
    bool FAnimateSelected = true;
    TPopupMenu* FItemPopupMenu = nullptr;
    TNotifyEvent FOnSelectionChanged;
    TvxMacPaletteItem* FSelected = nullptr;
    TvxMacPaletteItem* FExpanded = nullptr;
    TNotifyEvent FOnItemClick;
    float FWaiverAngleExpanded = 120;
};

} // namespace zf
