#pragma once
// TvxTextControl owns a text with its font, fill, alignment and text events and hands them to the "text"
// part of its applied style; it is the base of every captioned control. TvxLabel can size itself to its
// text; TvxValueLabel shows values (not translated, no word wrap); TvxHudLabel takes the dark look.

#include <string>

#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/font.h"
#include "vector/scene/markup_text.h"
#include "vector/scene/control.h"

namespace zf {

class TvxBrush;
class TvxFont;
class TvxText;

class TvxTextControl : public TvxControl {
    ZF_CLASS(TvxTextControl, TvxControl)
public:
    explicit TvxTextControl(TComponent* AOwner = nullptr);
    ~TvxTextControl() override;
    void ApplyStyle() override;
    Variant GetData() override;
    // Null empties the text; a date shows as short date and long time; anything else as its text.
    void SetData(const Variant& Value) override;

    virtual std::string GetText() const { return FText; }
    virtual void SetText(const std::string& Value);
    const std::string& Text() const { return FText; }
    virtual void SetTextAlign(TvxTextAlign Value);
    TvxTextAlign TextAlign() const { return FTextAlign; }
    virtual void SetVertTextAlign(TvxTextAlign Value);
    TvxTextAlign VertTextAlign() const { return FVertTextAlign; }
    virtual void SetWordWrap(bool Value);
    bool WordWrap() const { return FWordWrap; }
    virtual void FontChanged();
    virtual void FontFillChanged();
    virtual void DoHotspotClick(TObject* AHotspot);

    TvxFont* Font() const { return FFont; }
    void SetFont(TvxFont* Value);
    TvxBrush* FontFill() const { return FFontFill; }
    void SetFontFill(TvxBrush* Value);
    TvxTextPaintType PaintType() const { return FPaintType; }
    void SetPaintType(TvxTextPaintType Value);
    bool ShowShadow() const { return FShowShadow; }
    void SetShowShadow(bool Value);
    const std::string& HotEmptyText() const { return FHotEmptyText; }
    void SetHotEmptyText(const std::string& Value);
    // Shown after Text by ApplyStyle only; for derived controls.
    const std::string& TextSuffix() const { return FTextSuffix; }
    void SetTextSuffix(const std::string& Value) { FTextSuffix = Value; }
    // Text a caller keeps with the control; nothing lays it out or paints it.
    const std::string& AddText() const { return FAddText; }
    void SetAddText(const std::string& Value) { FAddText = Value; }
    // The applied style's "text" part when it is a TvxText, looked up on every call.
    TvxText* TextComponent();
    std::string StrippedText();

    const TNotifyEvent& OnHotspotClick() const { return FOnHotspotClick; }
    void SetOnHotspotClick(TNotifyEvent Value) { FOnHotspotClick = std::move(Value); }
    // Handed to the text part's events of the same kind; their Sender is the text part.
    const TvxDragDropEvent& OnTextDragDrop() const { return FOnTextDragDrop; }
    void SetOnTextDragDrop(TvxDragDropEvent Value);
    const TNotifyEvent& OnTextDragEnd() const { return FOnTextDragEnd; }
    void SetOnTextDragEnd(TNotifyEvent Value);
    const TvxDragEnterEvent& OnTextDragEnter() const { return FOnTextDragEnter; }
    void SetOnTextDragEnter(TvxDragEnterEvent Value);
    const TNotifyEvent& OnTextDragLeave() const { return FOnTextDragLeave; }
    void SetOnTextDragLeave(TNotifyEvent Value);
    const TvxDragOverEvent& OnTextDragOver() const { return FOnTextDragOver; }
    void SetOnTextDragOver(TvxDragOverEvent Value);
    const TvxMouseEvent& OnTextMouseDown() const { return FOnTextMouseDown; }
    void SetOnTextMouseDown(TvxMouseEvent Value);
    const TNotifyEvent& OnTextMouseEnter() const { return FOnTextMouseEnter; }
    void SetOnTextMouseEnter(TNotifyEvent Value);
    const TNotifyEvent& OnTextMouseLeave() const { return FOnTextMouseLeave; }
    void SetOnTextMouseLeave(TNotifyEvent Value);
    const TvxMouseMoveEvent& OnTextMouseMove() const { return FOnTextMouseMove; }
    void SetOnTextMouseMove(TvxMouseMoveEvent Value);
    const TvxMouseEvent& OnTextMouseUp() const { return FOnTextMouseUp; }
    void SetOnTextMouseUp(TvxMouseEvent Value);

protected:
    // The hot spot handler given to the text part: only hot spots reach DoHotspotClick.
    void TextHotspotClick(TObject* Sender);
    void HandTextEvents(TvxText* T);

    TvxFont* FFont = nullptr;      // owned
    TvxBrush* FFontFill = nullptr; // owned
    std::string FHotEmptyText;
    TNotifyEvent FOnHotspotClick;
    TvxDragDropEvent FOnTextDragDrop;
    TNotifyEvent FOnTextDragEnd;
    TvxDragEnterEvent FOnTextDragEnter;
    TNotifyEvent FOnTextDragLeave;
    TvxDragOverEvent FOnTextDragOver;
    TvxMouseEvent FOnTextMouseDown;
    TNotifyEvent FOnTextMouseEnter;
    TNotifyEvent FOnTextMouseLeave;
    TvxMouseMoveEvent FOnTextMouseMove;
    TvxMouseEvent FOnTextMouseUp;
    TvxTextPaintType FPaintType = vxNormal;
    TvxTextAlign FTextAlign = vxTextAlignCenter;
    TvxTextAlign FVertTextAlign = vxTextAlignCenter;
    bool FWordWrap = false;
    bool FShowShadow = false;
    std::string FShadowColor = "#FF202020";
    std::string FText;
    std::string FTextSuffix;
    std::string FAddText;
};

class TvxLabel : public TvxTextControl {
    ZF_CLASS(TvxLabel, TvxTextControl)
public:
    explicit TvxLabel(TComponent* AOwner = nullptr);
    void ApplyStyle() override;
    void SetText(const std::string& Value) override;
    // The label's own word wrap, the one it publishes.
    bool LabelWordWrap() const { return FLabelWordWrap; }
    void SetLabelWordWrap(bool Value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);

protected:
    bool FLabelWordWrap = true;
    bool FAutoSize = false;
};

class TvxValueLabel : public TvxLabel {
    ZF_CLASS(TvxValueLabel, TvxLabel)
public:
    explicit TvxValueLabel(TComponent* AOwner = nullptr);
};

class TvxHudLabel : public TvxLabel {
    ZF_CLASS(TvxHudLabel, TvxLabel)
public:
    using TvxLabel::TvxLabel;
};

} // namespace zf
