#pragma once
// The picture marks as controls of their own: TvxBookmarkControl, a bookmark that a click switches on and
// off, and TvxColorLabelControl, the chip of a picture's colour label that opens the label chooser on a
// click (in ColorPickerParent when one is given, else in the control's parent).

#include "catalog/views/bookmark.h"
#include "catalog/views/slide_rect.h"
#include "vector/scene/control.h"

namespace zf {

class TvxBookmarkControl : public TvxControl {
    ZF_CLASS(TvxBookmarkControl, TvxControl)
public:
    using TvxControl::TvxControl;
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void Realign() override;

    bool IsBookmarked() const { return FBookmark && FBookmark->IsBookmarked(); }
    void SetIsBookmarked(bool Value);
    TvxBookmark* Bookmark() const { return FBookmark; }
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

private:
    TvxBookmark* FBookmark = nullptr; // owned child
    TNotifyEvent FOnChange;
};

class TvxColorLabelControl : public TvxControl {
    ZF_CLASS(TvxColorLabelControl, TvxControl)
public:
    using TvxControl::TvxControl;
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void Realign() override;
    void Click() override;

    TvxColorLabelColor ColorLabel() const { return FChip ? FChip->ColorLabel() : clcNone; }
    void SetColorLabel(TvxColorLabelColor Value);
    TvxVisualObject* ColorPickerParent() const { return FColorPickerParent; }
    // Moves an open chooser there.
    void SetColorPickerParent(TvxVisualObject* Value);
    // The chooser, made on the first click; nil before.
    TvxSlideColorLabel* Picker() const { return FPicker; }
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void PlacePicker();
    void PickerChanged();

    TvxColorLabelItem* FChip = nullptr;          // owned child
    TvxSlideColorLabel* FPicker = nullptr;       // owned; a child of the picker parent, which frees it with itself
    TvxVisualObject* FColorPickerParent = nullptr;
    TNotifyEvent FOnChange;
};

} // namespace zf
