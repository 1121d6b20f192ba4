#pragma once
// TvxMacPageNavigator: numbered page markers between "Prev" and "Next". One page is current; the buttons
// step it and a click on a marker picks its page. At most WindowSize markers show at once; with more
// pages the strip of markers scrolls so that the current one stays in view. Page 1 is the leftmost marker.

#include <vector>

#include "vector/scene/background.h"

namespace zf {

class TvxBrush;
class TvxFont;
class TvxMacTextBox;

class TvxMacPageNavigator : public TvxLayout {
    ZF_CLASS(TvxMacPageNavigator, TvxLayout)
public:
    using TvxLayout::TvxLayout;
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void Realign() override;

    virtual void DoChange();
    // Sizes the markers, the strip and the navigator.
    virtual void UpdateSize();
    // Scrolls the strip so that the current marker shows.
    virtual void ScrollToCurrent();
    // One more marker (for the page below the lowest made so far); Pages and ItemIndex stay.
    void AddPage();
    // Frees the marker of the highest page.
    void RemovePage();

    TvxBrush* ActiveItem() const { return FActiveItem; }
    void SetActiveItem(TvxBrush* Value);
    TvxFont* Font() const { return FFont; }
    void SetFont(TvxFont* Value);
    TvxBrush* FontFill() const { return FFontFill; }
    void SetFontFill(TvxBrush* Value);
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int Value);
    int Pages() const { return FPages; }
    void SetPages(int Value);
    float Radius() const { return FRadius; }
    void SetRadius(float Value);
    float Spacing() const { return FSpacing; }
    void SetSpacing(float Value);
    bool ShowShadow() const { return FShowShadow; }
    void SetShowShadow(bool Value);
    int WindowSize() const { return FWindowSize; }
    void SetWindowSize(int Value);
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

    const std::vector<TvxMacTextBox*>& Markers() const { return FMarkers; }
    TvxMacTextBox* PrevButton() const { return FPrev; }
    TvxMacTextBox* NextButton() const { return FNext; }
    TvxLayout* ClipLayout() const { return FClip; }
    TvxLayout* Strip() const { return FStrip; }

private:
    TvxMacTextBox* MakeBox(TvxLayout* Parent);
    void FontChanged();
    void HoverEnter(TObject* Sender);
    void HoverLeave(TObject* Sender);
    bool IsCurrent(TObject* Sender) const;
    // Page order on screen: page 1 at the left, each marker after the one of the page before.
    void OrderMarkers();

    TvxBrush* FActiveItem = nullptr; // owned
    TvxFont* FFont = nullptr;        // owned
    TvxBrush* FFontFill = nullptr;   // owned
    int FItemIndex = 0;
    int FPages = 0;
    float FRadius = 3;
    float FSpacing = 2;
    bool FShowShadow = false;
    int FWindowSize = 10;
    TNotifyEvent FOnChange;
    std::vector<TvxMacTextBox*> FMarkers; // owned; index i is page i + 1
    TvxMacTextBox* FPrev = nullptr;       // owned
    TvxMacTextBox* FNext = nullptr;       // owned
    TvxLayout* FClip = nullptr;           // owned
    TvxLayout* FStrip = nullptr;          // owned
};

} // namespace zf
