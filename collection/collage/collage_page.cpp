/*
 * Holds the content of a collage: a TCollage with pages, each page with slots, and the header,
 * footer, subtext, caption and font settings that go with them. Settings flow downwards by
 * copying: AddPage fills a new page from the collage, and AddSlot fills a new slot from its page,
 * so later changes higher up do not reach what already exists. Each level owns its lists and
 * fonts, and setters copy into them instead of taking over the caller's object. GetContentRect
 * works out the room left for slots, measuring the header and footer text after the page's
 * OnParseText handler has expanded it.
 */
#include "collection/collage/collage_page.h"

#include <algorithm>
#include <cairo.h>

#include "collection/collage/image_caption.h"
#include "collection/layoutbitmap/layout_graphic.h"
#include "framework/filer.h"
#include "framework/translation.h"
#include "helpers/ui/font.h"
#include "helpers/ui/text_drawing.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"

namespace zf {

namespace {

TStringList* MakeLines(std::initializer_list<std::string> lines) {
    TStringList* list = Create<TStringList>();
    for (const std::string& line : lines) list->Add(line);
    return list;
}

// The size is in points; TextBlockHeight turns it into pixels through the 72 points of a unit.
TFont* MakeFont(int size, bool bold = false) {
    TFont* font = Create<TFont>();
    font->SetName("Arial");
    font->SetSize(size);
    if (bold) font->SetStyle(TFontStyles{fsBold});
    return font;
}

template <class T>
void CopyInto(T* target, T* value) {
    // The target object stays the same and only its content changes, so pointers got from the
    // getters remain valid and the caller keeps ownership of the value. Null is ignored rather
    // than clearing the target, and assigning an object to itself does nothing.
    if (value && value != target) target->Assign(value);
}

} // namespace

// Templates store every property, defaults included: no property declares a default.
ZF_PUBLISHED(TCollagePage) {
    using T = TCollagePage;
    c.Property("Slots", &T::Slots, &T::SetSlots);
    c.Property("PageColor", &T::PageColor, &T::SetPageColor);
    // Margins are percentages of the collage's page width or height, not lengths; GetContentRect
    // converts them.
    c.Property("MarginLeft", &T::MarginLeft, &T::SetMarginLeft);
    c.Property("MarginTop", &T::MarginTop, &T::SetMarginTop);
    c.Property("MarginRight", &T::MarginRight, &T::SetMarginRight);
    c.Property("MarginBottom", &T::MarginBottom, &T::SetMarginBottom);
    c.Property("ShowHeader", &T::ShowHeader, &T::SetShowHeader);
    c.Property("Header", &T::Header, &T::SetHeader);
    c.Property("HeaderFont", &T::HeaderFont, &T::SetHeaderFont);
    c.Property("ShowFooter", &T::ShowFooter, &T::SetShowFooter);
    c.Property("Footer", &T::Footer, &T::SetFooter);
    c.Property("FooterFont", &T::FooterFont, &T::SetFooterFont);
    c.Property("ShowSubText", &T::ShowSubText, &T::SetShowSubText);
    c.Property("SubText", &T::SubText, &T::SetSubText);
    c.Property("SubTextFont", &T::SubTextFont, &T::SetSubTextFont);
    c.Property("ShowCaptions", &T::ShowCaptions, &T::SetShowCaptions);
    c.Property("Captions", &T::Captions, &T::SetCaptions);
    c.Property("TexturePosition", &T::TexturePosition, &T::SetTexturePosition);
    c.Property("TextureScaled", &T::TextureScaled, &T::SetTextureScaled);
    c.Property("FitMode", &T::FitMode, &T::SetFitMode);
}

void TCollagePage::AfterConstruction() {
    TXOMObject::AfterConstruction();
    // The slots are made with new because they take this page as an argument, so AfterConstruction
    // has to be called by hand.
    FSlots = new TCollageSlots(this);
    FSlots->AfterConstruction();
    FHeader = Create<TStringList>();
    // These fonts hold for a page made on its own; AddPage overwrites them with the collage's,
    // where the header has size 16 instead of 10.
    FHeaderFont = MakeFont(10, true);
    FFooter = Create<TStringList>();
    FFooterFont = MakeFont(6);
    FSubText = MakeLines({DefaultCollageSubText});
    FSubTextFont = MakeFont(8);
    FCaptions = Create<TImageCaptions>();
    FTexture = Create<TcvBitmap32Gr>();
}

// The members are released before the base class does its own teardown, the reverse of
// AfterConstruction.
void TCollagePage::BeforeDestruction() {
    FreeAndNil(FSlots);
    FreeAndNil(FHeader);
    FreeAndNil(FHeaderFont);
    FreeAndNil(FFooter);
    FreeAndNil(FFooterFont);
    FreeAndNil(FSubText);
    FreeAndNil(FSubTextFont);
    FreeAndNil(FCaptions);
    FreeAndNil(FTexture);
    TXOMObject::BeforeDestruction();
}

void TCollagePage::SetSlots(TCollageSlots* value) { CopyInto(FSlots, value); }
void TCollagePage::SetHeader(TStringList* value) { CopyInto(FHeader, value); }
void TCollagePage::SetHeaderFont(TFont* value) { CopyInto(FHeaderFont, value); }
void TCollagePage::SetFooter(TStringList* value) { CopyInto(FFooter, value); }
void TCollagePage::SetFooterFont(TFont* value) { CopyInto(FFooterFont, value); }
void TCollagePage::SetSubText(TStringList* value) { CopyInto(FSubText, value); }
void TCollagePage::SetSubTextFont(TFont* value) { CopyInto(FSubTextFont, value); }
void TCollagePage::SetCaptions(TImageCaptions* value) { CopyInto(FCaptions, value); }

// The slot gets the page's values as they are now. OnParseText is copied too, so a handler set on
// the page afterwards is not seen by slots added earlier.
TCollageSlot* TCollagePage::AddSlot() {
    TCollageSlot* slot = FSlots->Add();
    slot->SetFitMode(FFitMode);
    slot->SetShowSubText(FShowSubText);
    slot->SetShowCaptions(FShowCaptions);
    slot->OnParseText = OnParseText;
    slot->SubText()->Assign(FSubText);
    slot->SubTextFont()->Assign(FSubTextFont);
    slot->Captions()->Assign(FCaptions);
    return slot;
}

void TCollagePage::ParseText(const std::string& text, std::string& expanded) {
    // The handler edits this copy in place; without a handler the text comes back unchanged.
    expanded = text;
    if (OnParseText) OnParseText(this, expanded);
}

void TCollagePage::DoAfterNewSlotLayer(TObject* layer) {
    if (OnAfterNewSlotLayer) OnAfterNewSlotLayer(layer);
}

// Gives nullptr when the page is in no collection or in one that is not a TCollagePages, so
// callers have to check.
TCollage* TCollagePage::GetCollage() const {
    auto* pages = dynamic_cast<TCollagePages*>(Collection());
    return pages ? pages->Collage() : nullptr;
}

void TCollagePage::Assign(TOMObject* source) {
    TXOMObject::Assign(source);
    auto* page = dynamic_cast<TCollagePage*>(source);
    // Leaving here on self-assignment matters, because the Clear below would wipe the very texture
    // that is to be copied.
    if (!page || page == this) return;
    // Clearing first means that an empty source texture leaves this one empty instead of keeping
    // the old picture.
    FTexture->Clear();
    if (!page->FTexture->IsEmpty()) FTexture->Assign(page->FTexture);
}

void TCollagePage::DefineProperties(TFiler* filer) {
    TXOMObject::DefineProperties(filer);
    // The texture is not a published property, so its bitmap is streamed here as a binary block.
    filer->DefineBinaryProperty(
        "TextureData", [this](TStream* stream) { ReadCollageBitmap(FTexture, stream); },
        [this](TStream* stream) { WriteCollageBitmap(FTexture, stream); }, true);
}

ZF_IMPLEMENT_CLASS(TCollagePages)

TCollagePages::TCollagePages(TCollage* collage) : TXOMClass(TCollagePage::StaticClass()), FCollage(collage) {}

ZF_PUBLISHED(TCollage) {
    using T = TCollage;
    c.Property("Pages", &T::Pages, &T::SetPages);
    c.Property("PageWidth", &T::PageWidth, &T::SetPageWidth);
    c.Property("PageHeight", &T::PageHeight, &T::SetPageHeight);
    c.Property("DesignScale", &T::DesignScale, &T::SetDesignScale);
    c.Property("MarginLeft", &T::MarginLeft, &T::SetMarginLeft);
    c.Property("MarginTop", &T::MarginTop, &T::SetMarginTop);
    c.Property("MarginRight", &T::MarginRight, &T::SetMarginRight);
    c.Property("MarginBottom", &T::MarginBottom, &T::SetMarginBottom);
    c.Property("SpacingX", &T::SpacingX, &T::SetSpacingX);
    c.Property("SpacingY", &T::SpacingY, &T::SetSpacingY);
    c.Property("FitMode", &T::FitMode, &T::SetFitMode);
    c.Property("ShowHeader", &T::ShowHeader, &T::SetShowHeader);
    c.Property("Header", &T::Header, &T::SetHeader);
    c.Property("HeaderFont", &T::HeaderFont, &T::SetHeaderFont);
    c.Property("ShowFooter", &T::ShowFooter, &T::SetShowFooter);
    c.Property("Footer", &T::Footer, &T::SetFooter);
    c.Property("FooterFont", &T::FooterFont, &T::SetFooterFont);
    c.Property("ShowSubText", &T::ShowSubText, &T::SetShowSubText);
    c.Property("SubText", &T::SubText, &T::SetSubText);
    c.Property("SubTextFont", &T::SubTextFont, &T::SetSubTextFont);
    c.Property("ShowCaptions", &T::ShowCaptions, &T::SetShowCaptions);
    c.Property("Captions", &T::Captions, &T::SetCaptions);
}

// The lists are the model's content, streamed as its properties, not registered lists.
TCollage::TCollage(TComponent* owner) : TXOMModel(owner) {
    // The pages get a pointer to this collage, which is how TCollagePage::GetCollage finds its way
    // back.
    FPages = new TCollagePages(this);
    FPages->AfterConstruction();
    FHeader = MakeLines({"<p align=\"center\">My Title</p>"});
    FHeaderFont = MakeFont(16);
    // The paragraph opens in the first line and closes in the last, so the lines belong together.
    // The words are translated once, here, while the % names stay in the text until ParseText
    // hands it to a handler.
    FFooter = MakeLines({"<p align=\"center\">", TranslateText("Page") + " %PageNumber",
                         TranslateText("copyright") + " %PersonalName", "%PersonalEmail",
                         TranslateText("Printed") + " %PrintDate" + " " + TranslateText("at") + " " + "%PrintTime",
                         "%ProgramName - %ProgramVersion", "</p>"});
    FFooterFont = MakeFont(6);
    FSubText = MakeLines({DefaultCollageSubText});
    FSubTextFont = MakeFont(8);
    FCaptions = Create<TImageCaptions>();
}

TCollage::~TCollage() {
    FreeAndNil(FPages);
    FreeAndNil(FHeader);
    FreeAndNil(FHeaderFont);
    FreeAndNil(FFooter);
    FreeAndNil(FFooterFont);
    FreeAndNil(FSubText);
    FreeAndNil(FSubTextFont);
    FreeAndNil(FCaptions);
}

void TCollage::SetPages(TCollagePages* value) { CopyInto(FPages, value); }
void TCollage::SetHeader(TStringList* value) { CopyInto(FHeader, value); }
void TCollage::SetHeaderFont(TFont* value) { CopyInto(FHeaderFont, value); }
void TCollage::SetFooter(TStringList* value) { CopyInto(FFooter, value); }
void TCollage::SetFooterFont(TFont* value) { CopyInto(FFooterFont, value); }
void TCollage::SetSubText(TStringList* value) { CopyInto(FSubText, value); }
void TCollage::SetSubTextFont(TFont* value) { CopyInto(FSubTextFont, value); }
void TCollage::SetCaptions(TImageCaptions* value) { CopyInto(FCaptions, value); }

// PageColor, TexturePosition, TextureScaled and the texture are not passed on; the new page keeps
// its own. Set OnParseText on the collage before adding pages, since each page keeps its own copy.
TCollagePage* TCollage::AddPage(int index) {
    TCollagePage* page = FPages->Add();
    page->SetMarginLeft(FMarginLeft);
    page->SetMarginTop(FMarginTop);
    page->SetMarginRight(FMarginRight);
    page->SetMarginBottom(FMarginBottom);
    page->SetFitMode(FFitMode);
    page->SetShowHeader(FShowHeader);
    page->SetShowFooter(FShowFooter);
    page->SetShowSubText(FShowSubText);
    page->SetShowCaptions(FShowCaptions);
    page->Header()->Assign(FHeader);
    page->Footer()->Assign(FFooter);
    page->SubText()->Assign(FSubText);
    page->HeaderFont()->Assign(FHeaderFont);
    page->FooterFont()->Assign(FFooterFont);
    page->SubTextFont()->Assign(FSubTextFont);
    page->Captions()->Assign(FCaptions);
    page->OnParseText = OnParseText;
    // Count already includes the new page: with three pages before the call it is 4, so 0 to 3 are
    // accepted. Any other index, such as -1, leaves the page where Add put it.
    if (index >= 0 && index <= FPages->Count() - 1) page->SetIndex(index);
    return page;
}

namespace {

// The height in page units of a header or footer: its expanded, trimmed text in its font at scale pixels per
// unit (points are 1/72 of the unit).
float TextBlockHeight(TCollagePage* page, TStringList* text, TFont* font, float scale) {
    // Also protects the division by scale at the end.
    if (scale <= 0) return 0;
    std::string expanded;
    page->ParseText(text->Text(), expanded);
    // Blank space around the text adds no height, and exactly one line end follows it. An empty
    // text is still measured, as a lone line end.
    expanded = Trim(expanded) + "\n";
    TFontSpec spec = font->Spec();
    // A negative height gives the character size in pixels. Size 16 at scale 100 gives 100 * 16 /
    // 72 = 22.2, cut to 22 and stored as -22. The lower limit of 1 keeps a tiny scale from
    // producing 0.
    spec.Height = -std::max(1, int(scale * font->Size() / 72.0f));
    // One pixel is enough, as the surface only serves to measure text and nothing is drawn on it.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* context = cairo_create(surface);
    float height = 0;
    {
        // The inner block ends the canvas before the cairo context it works on is destroyed.
        TCairoTextCanvas canvas(context, spec);
        height = float(canvas.TextExtent(expanded).Y);
    }
    cairo_destroy(context);
    cairo_surface_destroy(surface);
    // Converts pixels back to page units: 44 pixels at scale 100 are 0.44.
    return height / scale;
}

} // namespace

void TCollage::GetContentRect(TCollagePage* page, TvxRect& rect, float scale) const {
    // With a page width of 200 and margins of 5 on both sides, Left is 10 and Right is 190.
    rect.Left = FPageWidth / 100 * page->MarginLeft();
    rect.Right = FPageWidth - FPageWidth / 100 * page->MarginRight();
    rect.Top = FPageHeight / 100 * page->MarginTop();
    rect.Bottom = FPageHeight - FPageHeight / 100 * page->MarginBottom();
    // A shown header pushes the top down and a shown footer pulls the bottom up, each by its
    // measured height. With a scale of 0 or less both heights are 0, and the rectangle follows
    // from the margins alone.
    if (page->ShowHeader()) rect.Top += TextBlockHeight(page, page->Header(), page->HeaderFont(), scale);
    if (page->ShowFooter()) rect.Bottom -= TextBlockHeight(page, page->Footer(), page->FooterFont(), scale);
}

} // namespace zf
