/*
 * Keeps a caption's text, font, fill, alignment and mouse handlers in the control and copies them
 * into the style part that draws the text. ApplyStyle hands over this state when a style is
 * applied; a typical setter stores its value first, then updates the part directly or runs
 * ApplyStyle again. The part is looked up on each use, so replacing the style leaves no stale
 * pointer here. The label classes build on this: with auto size on they measure the text and take
 * its size, so a changed text makes them run ApplyStyle again.
 */
#include "vector/controls/text_control.h"

#include <cmath>

#include "rtl/date_format.h"
#include "rtl/string_list.h"
#include "vector/controls/published.h"
#include "vector/core/brush.h"
#include "vector/core/color_text.h"
#include "vector/core/font.h"
#include "vector/scene/hotspots.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/resource_objects.h"
#include "vector/scene/text_object.h"

namespace zf {

// In the default floating-point rounding mode, halves go to the even neighbour: 2.5 gives 2 and
// 3.5 gives 4.
float RoundEven(float Value) { return std::nearbyint(Value); }

ZF_PUBLISHED(TvxTextControl) {
    using T = TvxTextControl;
    c.Property("HotEmptyText", &T::HotEmptyText, &T::SetHotEmptyText).Kind(tkWString);
    c.Property("OnHotspotClick", &T::OnHotspotClick, &T::SetOnHotspotClick);
    c.Property("OnTextDragDrop", &T::OnTextDragDrop, &T::SetOnTextDragDrop);
    c.Property("OnTextDragEnd", &T::OnTextDragEnd, &T::SetOnTextDragEnd);
    c.Property("OnTextDragEnter", &T::OnTextDragEnter, &T::SetOnTextDragEnter);
    c.Property("OnTextDragLeave", &T::OnTextDragLeave, &T::SetOnTextDragLeave);
    c.Property("OnTextDragOver", &T::OnTextDragOver, &T::SetOnTextDragOver);
    c.Property("OnTextMouseDown", &T::OnTextMouseDown, &T::SetOnTextMouseDown);
    c.Property("OnTextMouseEnter", &T::OnTextMouseEnter, &T::SetOnTextMouseEnter);
    c.Property("OnTextMouseLeave", &T::OnTextMouseLeave, &T::SetOnTextMouseLeave);
    c.Property("OnTextMouseMove", &T::OnTextMouseMove, &T::SetOnTextMouseMove);
    c.Property("OnTextMouseUp", &T::OnTextMouseUp, &T::SetOnTextMouseUp);
}

// The defaults given here match what the constructor and the field initialisers set; change both
// together.
ZF_PUBLISHED(TvxLabel) {
    using T = TvxLabel;
    c.Property("AutoSize", &T::AutoSize, &T::SetAutoSize).Default(false);
    c.Property("AutoTranslate", &T::AutoTranslate, &T::SetAutoTranslate).Default(true);
    PublishBindingSource(c);
    c.Property("Font", &T::Font, &T::SetFont);
    c.Property("FontFill", &T::FontFill, &T::SetFontFill);
    c.Property("TextAlign", &T::TextAlign, &T::SetTextAlign).Default(vxTextAlignCenter);
    c.Property("VertTextAlign", &T::VertTextAlign, &T::SetVertTextAlign).Default(vxTextAlignCenter);
    c.Property("ShowShadow", &T::ShowShadow, &T::SetShowShadow).Default(false);
    c.Property("PaintType", &T::PaintType, &T::SetPaintType).Default(vxNormal);
    c.Property("Text", &T::Text, &T::SetText).Kind(tkWString);
    c.Property("HitTest", &T::HitTest, &T::SetHitTest).Default(false);
    // Publishes the label's own flag instead of the base FWordWrap, because TvxLabel::ApplyStyle
    // writes FLabelWordWrap to the part after the base has written FWordWrap.
    c.Property("WordWrap", &T::LabelWordWrap, &T::SetLabelWordWrap).Default(true);
}

ZF_PUBLISHED(TvxValueLabel) {
    using T = TvxValueLabel;
    c.Property("AutoTranslate", &T::AutoTranslate, &T::SetAutoTranslate).Default(false);
    c.Property("WordWrap", &T::LabelWordWrap, &T::SetLabelWordWrap).Default(false);
}
ZF_IMPLEMENT_CLASS(TvxHudLabel)

// --- TvxTextControl ---------------------------------------------------------------------------------------

TvxTextControl::TvxTextControl(TComponent* AOwner) : TvxControl(AOwner) {
    FFont = Create<TvxFont>();
    // The callback goes through the virtual FontChanged, so a derived control can react to a font
    // edit by overriding it.
    FFont->SetOnChanged([this](TObject*) { FontChanged(); });
    FFontFill = Create<TvxBrush>(vxBrushSolid, 0xFFE0E0E0);
    FFontFill->SetOnChanged([this](TObject*) { FontFillChanged(); });
}

TvxTextControl::~TvxTextControl() {
    FreeAndNil(FFontFill);
    FreeAndNil(FFont);
}

// Gives null when the style has no such part or it is of another type, so callers test the result.
TvxText* TvxTextControl::TextComponent() { return dynamic_cast<TvxText*>(FindResource("text")); }

// Copies the stored handlers as they are, so an empty one also replaces whatever the part held
// before.
void TvxTextControl::HandTextEvents(TvxText* T) {
    T->SetOnMouseEnter(FOnTextMouseEnter);
    T->SetOnMouseLeave(FOnTextMouseLeave);
    T->SetOnMouseDown(FOnTextMouseDown);
    T->SetOnMouseMove(FOnTextMouseMove);
    T->SetOnMouseUp(FOnTextMouseUp);
    T->SetOnDragOver(FOnTextDragOver);
    T->SetOnDragDrop(FOnTextDragDrop);
    T->SetOnDragEnter(FOnTextDragEnter);
    T->SetOnDragLeave(FOnTextDragLeave);
    T->SetOnDragEnd(FOnTextDragEnd);
}

void TvxTextControl::ApplyStyle() {
    TvxControl::ApplyStyle();
    // While the language designer collects, every text a scene would translate is recorded as a source.
    if (TStringList* collected = CollectLangStrings(); collected && AutoTranslate() && !FText.empty() &&
                                                       collected->IndexOf(FText) < 0)
        collected->Add(FText);
    // The style's foreground brush overwrites the control's own fill. This has to come before the
    // fill is assigned to the text part below, or the part would get the old colour.
    if (auto* fg = dynamic_cast<TvxBrushObject*>(FindResource("foreground"))) FFontFill->Assign(fg->Brush());
    if (TvxText* t = TextComponent()) {
        t->SetText(FText + FTextSuffix);
        t->SetHorzTextAlign(FTextAlign);
        t->SetVertTextAlign(FVertTextAlign);
        t->SetWordWrap(FWordWrap);
        t->Font()->Assign(FFont);
        t->SetShowShadow(FShowShadow);
        t->SetShadowColor(FShadowColor);
        t->SetPaintType(FPaintType);
        t->Fill()->Assign(FFontFill);
        // Goes through this control rather than handing over FOnHotspotClick, so a handler set
        // later works without touching the part.
        t->SetOnHotspotClick([this](TObject* Sender) { TextHotspotClick(Sender); });
        HandTextEvents(t);
    }
}

void TvxTextControl::TextHotspotClick(TObject* Sender) {
    if (dynamic_cast<TvxHotspot*>(Sender)) DoHotspotClick(Sender);
}

void TvxTextControl::DoHotspotClick(TObject* AHotspot) {
    if (FOnHotspotClick) FOnHotspotClick(AHotspot);
}

// Uses the virtual GetText, so a derived control that overrides it also changes the data it
// reports.
Variant TvxTextControl::GetData() { return Variant(GetText()); }

// Null is tested first because it has no text to convert. The mask strips the array and
// by-reference flags, leaving the plain type to compare with varDate.
void TvxTextControl::SetData(const Variant& Value) {
    if (VarIsNull(Value)) SetText("");
    else if ((Value.VType() & varTypeMask) == varDate) SetText(FormatDateTime("c", Value.AsDateTime()));
    else SetText(Value.AsString());
}

// Runs after a change to FFont. Without a text part nothing is lost, since ApplyStyle assigns the
// font when a style arrives.
void TvxTextControl::FontChanged() {
    if (TvxText* t = TextComponent()) t->Font()->Assign(FFont);
}

void TvxTextControl::FontFillChanged() {
    if (TvxText* t = TextComponent()) t->Fill()->Assign(FFontFill);
    Repaint();
}

// Assigns into the owned font instead of swapping the pointer, so the change callback set in the
// constructor stays attached and the caller keeps its own object. SetFontFill works the same way.
void TvxTextControl::SetFont(TvxFont* Value) { FFont->Assign(Value); }
void TvxTextControl::SetFontFill(TvxBrush* Value) { FFontFill->Assign(Value); }

void TvxTextControl::SetTextAlign(TvxTextAlign Value) {
    FTextAlign = Value;
    if (TvxText* t = TextComponent()) t->SetHorzTextAlign(Value);
    else Repaint();
}

void TvxTextControl::SetVertTextAlign(TvxTextAlign Value) {
    FVertTextAlign = Value;
    if (TvxText* t = TextComponent()) t->SetVertTextAlign(Value);
    else Repaint();
}

void TvxTextControl::SetWordWrap(bool Value) {
    FWordWrap = Value;
    if (TvxText* t = TextComponent()) t->SetWordWrap(Value);
}

// Runs the whole ApplyStyle, which is virtual, so a label with auto size also measures itself
// again. The early return spares that work when nothing changes.
void TvxTextControl::SetPaintType(TvxTextPaintType Value) {
    if (FPaintType == Value) return;
    FPaintType = Value;
    ApplyStyle();
}

void TvxTextControl::SetShowShadow(bool Value) {
    if (FShowShadow == Value) return;
    FShowShadow = Value;
    ApplyStyle();
}

void TvxTextControl::SetHotEmptyText(const std::string& Value) {
    if (FHotEmptyText == Value) return;
    FHotEmptyText = Value;
    // Passes the current text back in. With a text such as "abc" SetText returns at once; with an
    // empty text and a new hint "Name" it goes on and shows the hint.
    SetText(FText);
}

void TvxTextControl::SetText(const std::string& Value) {
    // An unchanged text is normally skipped. The exception is an empty text with a hint set: it
    // has to run again so that the hint can be shown.
    if (Value == FText && (FHotEmptyText.empty() || !FText.empty())) return;
    FText = Value;
    std::string shown = FText;
    TvxFontStyle style = FFont->Style();
    std::string color = vxColorToStr(FFontFill->SolidColor());
    // The hint's look goes to the text part and never into FFont or FFontFill. Style and colour
    // are read from those two on each call, so the next real text gets its normal look back.
    if (FHotDisplay && FText.empty()) {
        shown = FHotEmptyText;
        style = vxFontItalic;
        color = "#99999999";
    }
    TvxText* t = TextComponent();
    // Covers a style whose root object is itself the text, with no part named "text" to find.
    if (!t) t = dynamic_cast<TvxText*>(FStyleObject);
    if (t) {
        t->SetText(shown);
        t->Font()->SetStyle(style);
        t->Fill()->SetColor(color);
        t->UpdateEffects();
    } else if (!IsUpdating()) {
        Repaint();
    }
    UpdateEffects();
}

// With a part, the part's current text is stripped, which after ApplyStyle includes the suffix.
// Without one, a temporary text object does the work on FText and is released on return.
std::string TvxTextControl::StrippedText() {
    if (TvxText* t = TextComponent()) return t->StrippedText();
    auto t = MakeOwned<TvxText>();
    t->SetText(FText);
    return t->StrippedText();
}

// Generates setters that store the handler and pass it to the part if there is one. The part gets
// the field, because Value has been moved from by then.
#define ZF_TEXT_EVENT_SETTER(Name, Type, PartSetter)                                                         \
    void TvxTextControl::Set##Name(Type Value) {                                                              \
        F##Name = std::move(Value);                                                                          \
        if (TvxText* t = TextComponent()) t->PartSetter(F##Name);                                            \
    }
ZF_TEXT_EVENT_SETTER(OnTextDragDrop, TvxDragDropEvent, SetOnDragDrop)
ZF_TEXT_EVENT_SETTER(OnTextDragEnd, TNotifyEvent, SetOnDragEnd)
ZF_TEXT_EVENT_SETTER(OnTextDragEnter, TvxDragEnterEvent, SetOnDragEnter)
ZF_TEXT_EVENT_SETTER(OnTextDragLeave, TNotifyEvent, SetOnDragLeave)
ZF_TEXT_EVENT_SETTER(OnTextDragOver, TvxDragOverEvent, SetOnDragOver)
ZF_TEXT_EVENT_SETTER(OnTextMouseDown, TvxMouseEvent, SetOnMouseDown)
ZF_TEXT_EVENT_SETTER(OnTextMouseEnter, TNotifyEvent, SetOnMouseEnter)
ZF_TEXT_EVENT_SETTER(OnTextMouseLeave, TNotifyEvent, SetOnMouseLeave)
ZF_TEXT_EVENT_SETTER(OnTextMouseMove, TvxMouseMoveEvent, SetOnMouseMove)
ZF_TEXT_EVENT_SETTER(OnTextMouseUp, TvxMouseEvent, SetOnMouseUp)
#undef ZF_TEXT_EVENT_SETTER

// --- TvxLabel ---------------------------------------------------------------------------------------------

TvxLabel::TvxLabel(TComponent* AOwner) : TvxTextControl(AOwner) {
    SetCanFocused(false);
    FAutoTranslate = true;
    SetWidth(120);
    SetHeight(15);
    FHitTest = false;
}

// The base runs first and fills the part from the shared fields; the label then overrides word
// wrap and, with auto size on, alignment. If the style has no text part, a temporary one is added
// as a child just for measuring.
void TvxLabel::ApplyStyle() {
    TvxTextControl::ApplyStyle();
    TvxText* t = TextComponent();
    Owned<TvxText> temp;
    if (!t && FAutoSize) {
        temp.reset(Create<TvxText>());
        temp->SetText(FText);
        temp->SetWidth(Width());
        temp->SetHeight(Height());
        AddObject(temp.get());
        t = temp.get();
    }
    if (t) {
        t->SetCanFocused(false);
        t->SetAllowSeparator(false);
        t->SetWordWrap(FLabelWordWrap);
        // Repeats the base's work for a real part, but the temporary text has not received the
        // fill and font yet, and the font decides the measured size.
        t->Fill()->Assign(FFontFill);
        t->Font()->Assign(FFont);
        if (FAutoSize) {
            t->SetVertTextAlign(vxTextAlignNear);
            t->SetHorzTextAlign(vxTextAlignNear);
            const TvxAlign saved = t->Align();
            // Alignment is switched off so the layout cannot stretch the text back to the label's
            // size while it is measured. A text measuring 84 by 16 turns a 120 by 15 label into 84
            // by 16. Auto size goes off again before the old alignment returns.
            t->SetAlign(vaNone);
            t->SetAutoSize(true);
            SetWidth(t->Width());
            SetHeight(t->Height());
            t->SetAutoSize(false);
            t->SetAlign(saved);
        }
    }
    // The temporary text leaves the child list while it is still alive; its owner destroys it when
    // the method returns.
    if (temp) RemoveObject(temp.get());
}

void TvxLabel::SetLabelWordWrap(bool Value) {
    if (FLabelWordWrap == Value) return;
    FLabelWordWrap = Value;
    if (TvxText* t = TextComponent()) t->SetWordWrap(Value);
}

void TvxLabel::SetAutoSize(bool Value) {
    if (FAutoSize == Value) return;
    FAutoSize = Value;
    // Switching auto size off keeps the last measured size.
    if (FAutoSize) ApplyStyle();
}

void TvxLabel::SetText(const std::string& Value) {
    // Compared before the base call, which stores Value in FText and would make the two equal.
    const bool changed = Value != FText;
    TvxTextControl::SetText(Value);
    if (changed && FAutoSize) ApplyStyle();
}

TvxValueLabel::TvxValueLabel(TComponent* AOwner) : TvxLabel(AOwner) {
    // Runs after the TvxLabel constructor and so overrides the true it set; the published defaults
    // of this class say false as well.
    FAutoTranslate = false;
    FLabelWordWrap = false;
}

} // namespace zf
