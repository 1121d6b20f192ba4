#pragma once
// TvxText draws a text in its rectangle: plain (aligned, optionally wrapped), markup (whose links become
// clickable hotspot children), or turned into a path and stretched to fill the object. It can size itself
// to its text, draw a one-unit offset shadow, and stand for a separator line ("-").

#include <string>

#include "vector/scene/markup_text.h"
#include "vector/scene/shapes.h"

namespace zf {

class TvxBounds;
class TvxFont;
class TvxHotspot;

class TvxText : public TvxShape {
    ZF_CLASS(TvxText, TvxShape)
public:
    explicit TvxText(TComponent* AOwner = nullptr);
    ~TvxText() override;
    void Paint() override;
    void Realign() override;
    Variant GetData() override;
    void SetData(const Variant& Value) override;

    const std::string& Text() const { return FText; }
    virtual void SetText(const std::string& Value);
    TvxFont* Font() const { return FFont; }
    void SetFont(TvxFont* Value);
    virtual void FontChanged();
    using TvxShape::PaddingChanged;
    virtual void PaddingChanged() {}
    virtual void PaintHTML();
    virtual void PaintStretched();
    // AllowSeparator is on and the text is "-".
    virtual bool IsSeparator() const;
    // Fires OnHotspotClick with the hotspot as sender.
    virtual void DoHotspotClick(TvxHotspot* AHotspot, TMouseButton AButton);
    // The text without its markup tags.
    std::string StrippedText() const;
    void AdjustSize();

    bool AllowSeparator() const { return FAllowSeparator; }
    void SetAllowSeparator(bool Value) { FAllowSeparator = Value; }
    TvxTextPaintType PaintType() const { return FPaintType; }
    void SetPaintType(TvxTextPaintType Value);
    // Whether the markup is the program's own (it may then show local picture files and fetch web ones);
    // never streamed: a text read from outside is never trusted.
    bool TrustedMarkup() const { return FTrustedMarkup; }
    void SetTrustedMarkup(bool Value) { ChangeLook(FTrustedMarkup, Value, false); }
    bool ShowShadow() const { return FShowShadow; }
    void SetShowShadow(bool Value) { ChangeLook(FShowShadow, Value, false); }
    // Colour text of the shadow.
    const std::string& ShadowColor() const { return FShadowColor; }
    void SetShadowColor(const std::string& Value) { ChangeLook(FShadowColor, Value, false); }
    TvxBounds* TextPadding() const { return FTextPadding; }
    void SetTextPadding(TvxBounds* Value);
    TvxTextAlign VertTextAlign() const { return FVertTextAlign; }
    void SetVertTextAlign(TvxTextAlign Value) { ChangeLook(FVertTextAlign, Value); }
    TvxTextAlign HorzTextAlign() const { return FHorzTextAlign; }
    void SetHorzTextAlign(TvxTextAlign Value) { ChangeLook(FHorzTextAlign, Value); }
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value) { ChangeLook(FWordWrap, Value, false); }
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    const TNotifyEvent& OnHotspotClick() const { return FOnHotspotClick; }
    void SetOnHotspotClick(TNotifyEvent Value) { FOnHotspotClick = std::move(Value); }
    // The mouse button of the last hotspot click.
    TMouseButton LastHotspotButton() const { return FLastButton; }

private:
    void PaintPlain();
    void PaintSeparator();

    bool FAllowSeparator = true;
    TNotifyEvent FOnHotspotClick;
    TvxTextPaintType FPaintType = vxNormal;
    bool FTrustedMarkup = false;
    bool FShowShadow = false;
    std::string FText;
    TvxFont* FFont = nullptr;          // owned
    TvxBounds* FTextPadding = nullptr; // owned
    TvxTextAlign FVertTextAlign = vxTextAlignCenter;
    TvxTextAlign FHorzTextAlign = vxTextAlignCenter;
    bool FWordWrap = true;
    bool FAutoSize = false;
    std::string FShadowColor = "#FF202020";
    TMouseButton FLastButton = mbLeft;
};

} // namespace zf
