/*
 * Publishes the settings of captions for streaming and implements the caption list and its file
 * form. A caption owns its text and font, which exist only between AfterConstruction and
 * BeforeDestruction, so the setters and Description need a fully constructed object. To save or
 * load a single caption, a temporary model is made and the caption is copied into or out of its
 * list. InitCollage has to run before the folder of caption files is used, and DoneCollage empties
 * the path again.
 */
#include "layout/collage/image_caption.h"

#include "helpers/app_identity.h"
#include "helpers/ui/font.h"
#include "helpers/ui/window_helpers.h"
#include "rtl/numbers.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"

namespace zf {

// The defaults repeat the field initialisers in the header, so a changed starting value has to be
// changed in both places. The text and the font are objects and declare none.
ZF_PUBLISHED(TImageCaption) {
    using T = TImageCaption;
    c.Property("CaptionText", &T::CaptionText, &T::SetCaptionText);
    c.Property("CaptionsFont", &T::CaptionsFont, &T::SetCaptionsFont);
    c.Property("WithBackground", &T::WithBackground, &T::SetWithBackground).Default(false);
    c.Property("CaptionsColor", &T::CaptionsColor, &T::SetCaptionsColor).Default(TColor(0x0080FF));
    c.Property("CaptionsBorder", &T::CaptionsBorder, &T::SetCaptionsBorder).Default(caption::bsRectangle);
    c.Property("CaptionsBorderWidth", &T::CaptionsBorderWidth, &T::SetCaptionsBorderWidth).Default(1);
    c.Property("CaptionsBorderColor", &T::CaptionsBorderColor, &T::SetCaptionsBorderColor)
        .Default(TColor(0xFFFFFF));
    c.Property("CaptionSpacing", &T::CaptionSpacing, &T::SetCaptionSpacing).Default(0);
    c.Property("BorderRectLeft", &T::BorderRectLeft, &T::SetBorderRectLeft).Default(0);
    c.Property("BorderRectTop", &T::BorderRectTop, &T::SetBorderRectTop).Default(0);
    c.Property("BorderRectRight", &T::BorderRectRight, &T::SetBorderRectRight).Default(0);
    c.Property("BorderRectBottom", &T::BorderRectBottom, &T::SetBorderRectBottom).Default(0);
    c.Property("Outlined", &T::Outlined, &T::SetOutlined).Default(false);
    c.Property("OutlineColor", &T::OutlineColor, &T::SetOutlineColor).Default(TColor(0));
    c.Property("OutlineWidth", &T::OutlineWidth, &T::SetOutlineWidth).Default(1);
    c.Property("TransparentFont", &T::TransparentFont, &T::SetTransparentFont).Default(false);
    c.Property("WordWrap", &T::WordWrap, &T::SetWordWrap).Default(true);
    c.Property("TextAlignment", &T::TextAlignment, &T::SetTextAlignment).Default(taCenter);
    c.Property("FontShadow", &T::FontShadow, &T::SetFontShadow).Default(false);
    c.Property("FontShadowX", &T::FontShadowX, &T::SetFontShadowX).Default(5);
    c.Property("FontShadowY", &T::FontShadowY, &T::SetFontShadowY).Default(5);
    c.Property("FontShadowBlur", &T::FontShadowBlur, &T::SetFontShadowBlur).Default(1);
    c.Property("FontShadowColor", &T::FontShadowColor, &T::SetFontShadowColor).Default(TColor(0x303030));
    c.Property("WatermarkedFont", &T::WatermarkedFont, &T::SetWatermarkedFont).Default(false);
    c.Property("BlendModeFont", &T::BlendModeFont, &T::SetBlendModeFont).Default(vxBlendNormal);
    c.Property("OpacityFont", &T::OpacityFont, &T::SetOpacityFont).Default(220);
}

std::string CaptionsFolder;

TImageCaption::TImageCaption(TCollection* collection) : TPositionedObject(collection) {
    // Captions start more opaque than the 128 that TPositionedObject gives.
    SetOpacity(220);
}

void TImageCaption::AfterConstruction() {
    TPositionedObject::AfterConstruction();
    FCaptionText = Create<TStringList>();
    FCaptionsFont = NewFont("Arial", TFont::DefaultSize);
    FCaptionsFont->SetColor(0xFFFFFF);
}

void TImageCaption::BeforeDestruction() {
    FreeAndNil(FCaptionText);
    FreeAndNil(FCaptionsFont);
    TPositionedObject::BeforeDestruction();
}

// Null is ignored, so it does not clear the text, and the caption's own list may be passed back
// without harm. The list object stays the same, so pointers from CaptionText() keep working.
void TImageCaption::SetCaptionText(TStringList* value) {
    if (value && value != FCaptionText) FCaptionText->Assign(value);
}

void TImageCaption::SetCaptionsFont(TFont* value) {
    if (value && value != FCaptionsFont) FCaptionsFont->Assign(value);
}

// No space stands before the bracket: "Holiday" in Arial 12 gives "Holiday(Arial 12pt)".
std::string TImageCaption::Description() const {
    return ShortStringStyle(Trim(FCaptionText->Text()), 40, true, "...") + "(" + FCaptionsFont->Name() + " " +
           std::to_string(FCaptionsFont->Size()) + "pt)";
}

// The model's list makes its own caption and takes a copy of this one, so freeing the model at the
// end leaves this object alone.
void TImageCaption::SaveToFile(const std::string& fileName) {
    auto model = MakeOwned<TImageCaptionModel>();
    model->Captions()->Add()->Assign(this);
    model->Save(fileName, false);
}

void TImageCaption::LoadFromFile(const std::string& fileName) {
    auto model = MakeOwned<TImageCaptionModel>();
    model->Load(fileName, false);
    // The copy has to be made here, while the temporary model still owns the loaded caption.
    // Captions after the first are dropped.
    if (model->Captions()->CountAll() > 0) Assign(model->Captions()->Items(0));
}

// The constructor below hands TImageCaption's class to the base list; the static casts in Items()
// and Add() rely on the items being of that class.
ZF_IMPLEMENT_CLASS(TImageCaptions)

TImageCaptions::TImageCaptions(TPersistent* owner, const std::string& name)
    : TDBXOMClass(TImageCaption::StaticClass(), owner, name) {}

void TImageCaptions::EnableAll() {
    for (int i = 0; i < Count(); ++i)
        Items(i)->SetEnabled(true);
}

void TImageCaptions::DisableAll() {
    for (int i = 0; i < Count(); ++i)
        Items(i)->SetEnabled(false);
}

// Flips each caption by itself, so on, off, on becomes off, on, off.
void TImageCaptions::ToggleEnableStateAll() {
    for (int i = 0; i < Count(); ++i)
        Items(i)->SetEnabled(!Items(i)->Enabled());
}

// Looks at the raw text, before parseEvent expands it, so a caption whose macro expands to nothing
// still counts.
bool TImageCaptions::HasRelevantCaptions() const {
    for (int i = 0; i < CountAll(); ++i) {
        TImageCaption* caption = Items(i);
        if (caption->Enabled() && !Trim(caption->CaptionText()->Text()).empty()) return true;
    }
    return false;
}

void TImageCaptions::DrawAll(TvxBitmap32* Target, const TCaptionProgressEvent& progressEvent,
                             const TCaptionParseEvent& parseEvent) {
    // The count is read once, so the event handlers must not remove captions while the list is
    // drawn.
    const int count = Count();
    if (progressEvent) progressEvent(this, 0);
    for (int i = 0; i < count; ++i) {
        // Four captions report 0, 25, 50 and 75 here, after the opening 0. An empty list never
        // reaches the division and reports just 0 and 100.
        if (progressEvent) progressEvent(this, float(MulDiv(i, 100, count)));
        Items(i)->Draw(Target, parseEvent);
    }
    if (progressEvent) progressEvent(this, 100);
}

// The three fonts are published beside the list, so they belong to a caption file too, though
// TImageCaption::LoadFromFile takes only a caption from it.
ZF_PUBLISHED(TImageCaptionModel) {
    using T = TImageCaptionModel;
    c.Property("Captions", &T::Captions, &T::SetCaptions);
    c.Property("Font1", &T::Font1, &T::SetFont1);
    c.Property("Font2", &T::Font2, &T::SetFont2);
    c.Property("Font3", &T::Font3, &T::SetFont3);
}

// The list is not registered with the model: it is the model's content, streamed as its property.
TImageCaptionModel::TImageCaptionModel(TComponent* owner)
    : TXOMModel(owner), FCaptions(Create<TImageCaptions>()),
      FFont1(NewFont("Tahoma", 28, TFontStyles{fsBold})), FFont2(NewFont("Tahoma", 22)),
      FFont3(NewFont("Tahoma", 18)) {}

// The model holds the list and fonts by plain pointers and frees them itself, so nobody may keep
// Captions() or its items beyond the model's life.
TImageCaptionModel::~TImageCaptionModel() {
    FreeAndNil(FCaptions);
    FreeAndNil(FFont1);
    FreeAndNil(FFont2);
    FreeAndNil(FFont3);
}

// Copies into the owned list; null and the own list are ignored, as in the font setters below.
void TImageCaptionModel::SetCaptions(TImageCaptions* value) {
    if (value && value != FCaptions) FCaptions->Assign(value);
}

void TImageCaptionModel::SetFont1(TFont* value) {
    if (value && value != FFont1) FFont1->Assign(value);
}

void TImageCaptionModel::SetFont2(TFont* value) {
    if (value && value != FFont2) FFont2->Assign(value);
}

void TImageCaptionModel::SetFont3(TFont* value) {
    if (value && value != FFont3) FFont3->Assign(value);
}

// Only the caption list is emptied at this level; the three fonts are not reset here.
void TImageCaptionModel::Clear() {
    TXOMModel::Clear();
    FCaptions->Clear();
}

// No separator is added, so AppDataDir must already be set and end with one: "data/" gives
// "data/Captions/". The folder itself is not created here.
void InitCollage() {
    CaptionsFolder = AppDataDir + "Captions/";
}

void DoneCollage() {
    CaptionsFolder.clear();
}

} // namespace zf
