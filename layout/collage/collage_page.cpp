/*
 * Implements the collage, its pages, and the step that turns a page into viewer layers. Defaults
 * travel downwards at creation time: AddPage hands the collage's margins, fit mode, texts and
 * parse handler to a new page, and AddSlot hands the page's settings on to a new slot.
 * CreateLayers then places a slot layer for each slot above one page layer, and RenderPreview runs
 * the same path on a temporary copy of the page. Header and footer texts pass through ParseText
 * before GetContentRect measures them, so their height depends on the handler's expansion.
 */
#include "layout/collage/collage_page.h"

#include <algorithm>
#include <cairo.h>

#include <vector>

#include "framework/filer.h"
#include "layout/collage/collage_layers.h"
#include "layout/collage/image_caption.h"
#include "layout/bitmap/layout_graphic.h"
#include "framework/translation.h"
#include "helpers/ui/font.h"
#include "helpers/ui/text_drawing.h"
#include "layout/view/layout_viewer.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"

namespace zf {

namespace {

// Property setters copy contents and leave the owned target object in place, so the caller keeps
// ownership of value. Null and self-assignment change nothing.
template <class T> void CopyInto(T* target, T* value) {
    if (value && value != target) target->Assign(value);
}

} // namespace

// Templates store every property, defaults included: no property declares a default.
ZF_PUBLISHED(TCollagePage) {
    using T = TCollagePage;
    c.Property("Slots", &T::Slots, &T::SetSlots);
    c.Property("PageColor", &T::PageColor, &T::SetPageColor);
    c.Property("MarginLeft", &T::MarginLeft, &T::SetMarginLeft);
    c.Property("MarginTop", &T::MarginTop, &T::SetMarginTop);
    c.Property("MarginRight", &T::MarginRight, &T::SetMarginRight);
    c.Property("MarginBottom", &T::MarginBottom, &T::SetMarginBottom);
    PublishCollageTexts(c);
    c.Property("TexturePosition", &T::TexturePosition, &T::SetTexturePosition);
    c.Property("TextureScaled", &T::TextureScaled, &T::SetTextureScaled);
    c.Property("FitMode", &T::FitMode, &T::SetFitMode);
}

void TCollagePage::AfterConstruction() {
    TXOMObject::AfterConstruction();
    // The slots, texts and texture do not exist until this method has run. An object made with
    // plain new needs its AfterConstruction called by hand, as here.
    FSlots = new TCollageSlots(this);
    FSlots->AfterConstruction();
    FTexts.Make(10, true, 6);
    FTexture = Create<TcvBitmap32Gr>();
}

void TCollagePage::BeforeDestruction() {
    FreeAndNil(FSlots);
    FTexts.Free();
    FreeAndNil(FTexture);
    TXOMObject::BeforeDestruction();
}

void TCollagePage::SetSlots(TCollageSlots* value) {
    CopyInto(FSlots, value);
}

// The slot receives the values the page holds now; a later SetFitMode on the page changes only the
// page's field, not the slots already added.
TCollageSlot* TCollagePage::AddSlot() {
    TCollageSlot* slot = FSlots->Add();
    slot->SetFitMode(FFitMode);
    slot->SetShowSubText(FTexts.ShowSubText);
    slot->SetShowCaptions(FTexts.ShowCaptions);
    slot->SetShowWatermarks(FTexts.ShowWatermarks);
    slot->OnParseText = OnParseText;
    slot->SubText()->Assign(FTexts.SubText);
    slot->SubTextFont()->Assign(FTexts.SubTextFont);
    slot->Captions()->Assign(FTexts.Captions);
    slot->SetWatermarks(FTexts.Watermarks);
    return slot;
}

// The handler edits expanded in place. Without a handler the text comes back unchanged,
// placeholders included.
void TCollagePage::ParseText(const std::string& text, std::string& expanded) {
    expanded = text;
    if (OnParseText) OnParseText(this, expanded);
}

void TCollagePage::DoAfterNewSlotLayer(TObject* layer) {
    if (OnAfterNewSlotLayer) OnAfterNewSlotLayer(layer);
}

void TCollagePage::CreateLayers(TcvImageViewer* Viewer, float Scale, float PageWidth, float PageHeight) {
    // Counting down keeps the remaining indexes valid when a freed layer drops out of the list.
    for (int i = Viewer->LayerCount() - 1; i >= 0; --i) {
        TViewLayer* l = Viewer->Layers(i);
        if (dynamic_cast<TcvCollageSlotLayer*>(l) || dynamic_cast<TcvCollagePageLayer*>(l)) l->Free();
    }
    std::vector<TcvCollageSlotLayer*> slotLayers;
    auto* pageLayer = Create<TcvCollagePageLayer>(Viewer);
    // Layers stay hidden until all of them are set up, so none can show with its location, angle
    // or slot still missing.
    pageLayer->SetLayerOptions(pageLayer->LayerOptions() & ~LOB_VISIBLE);
    pageLayer->SetPage(this);
    pageLayer->SetScale(Scale);
    for (int i = 0; i < FSlots->Count(); ++i) {
        TCollageSlot* slot = FSlots->Items(i);
        auto* layer = Create<TcvCollageSlotLayer>(Viewer);
        layer->SetLayerOptions(layer->LayerOptions() & ~LOB_VISIBLE);
        layer->SetScale(Scale);
        TvxRect r;
        slot->GetSlotRect(r, Scale, PageWidth, PageHeight);
        layer->SetLocation({r.Left, r.Top, r.Right, r.Bottom});
        layer->SetAngle(slot->RotateAngle()); // before Slot: the handle only, the slot keeps its angle
        layer->SetSlot(slot);
        // The handler sees a layer with its scale, location, angle and slot set, but still hidden.
        DoAfterNewSlotLayer(layer);
        slotLayers.push_back(layer);
    }
    for (TcvCollageSlotLayer* layer : slotLayers) layer->SetVisible(true);
    pageLayer->SetVisible(true);
    // Layers that were already in the viewer may lie below the new page layer; index 0 puts it at
    // the bottom, so its texture cannot cover the slots.
    Viewer->MoveLayer(pageLayer, 0);
    Viewer->Picture()->Changed();
}

TcvBitmap32* TCollagePage::RenderPreview(int Width, int Height) {
    // Work on a copy: the loop below replaces each slot's bitmap and fit mode, which must not
    // reach the real page.
    auto copy = MakeOwned<TCollagePage>();
    copy->Assign(this);
    auto viewer = MakeOwned<TcvImageViewer>();
    // Owns the blocks while the slots hold bare pointers to them, so it has to last until the
    // merged bitmap is made.
    std::vector<Owned<TcvBitmap32>> blocks;
    for (int i = 0; i < copy->Slots()->Count(); ++i) {
        auto block = MakeOwned<TcvBitmap32>();
        block->SetSize(5, 5);
        block->Clear(0xFF000000);
        copy->Slots()->Items(i)->SetBitmap(block.get());
        copy->Slots()->Items(i)->SetFitMode(cfmStretch);
        blocks.push_back(std::move(block));
    }
    viewer->Picture()->SetSize(Width, Height);
    viewer->Picture()->Clear(ColorWithAlpha(PageColor(), 255));
    copy->CreateLayers(viewer.get(), 40, 1, 1);
    TcvBitmap32* result = viewer->GetMergedBitmap();
    // Locals are destroyed in reverse order, blocks before copy; without this the copy's slots
    // would be left pointing at freed bitmaps.
    for (int i = 0; i < copy->Slots()->Count(); ++i) copy->Slots()->Items(i)->SetBitmap(nullptr);
    return result;
}

// Null for a page outside a TCollagePages, and for template pages whose list was made without a
// collage.
TCollage* TCollagePage::GetCollage() const {
    auto* pages = dynamic_cast<TCollagePages*>(Collection());
    return pages ? pages->Collage() : nullptr;
}

void TCollagePage::Assign(TOMObject* source) {
    TXOMObject::Assign(source);
    auto* page = dynamic_cast<TCollagePage*>(source);
    if (!page || page == this) return;
    // The texture is not a published property, so it is copied by hand. Clearing first makes an
    // empty source texture empty this one too; the self check above keeps that from wiping the
    // page's own texture.
    FTexture->Clear();
    if (!page->FTexture->IsEmpty()) FTexture->Assign(page->FTexture);
}

void TCollagePage::DefineProperties(TFiler* filer) {
    TXOMObject::DefineProperties(filer);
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
    PublishCollageTexts(c);
}

// The lists are the model's content, streamed as its properties, not registered lists.
TCollage::TCollage(TComponent* owner) : TXOMModel(owner) {
    FPages = new TCollagePages(this);
    FPages->AfterConstruction();
    FTexts.Make(16, false, 6);
    FTexts.Header->Add("<p align=\"center\">My Title</p>");
    // The % placeholders stay outside TranslateText, so a translation cannot alter them. The words
    // are translated once, when the collage is constructed.
    FTexts.Footer->AddStrings(std::vector<std::string>{
        "<p align=\"center\">", TranslateText("Page") + " %PageNumber",
        TranslateText("copyright") + " %PersonalName", "%PersonalEmail",
        TranslateText("Printed") + " %PrintDate" + " " + TranslateText("at") + " " + "%PrintTime",
        "%ProgramName - %ProgramVersion", "</p>"});
}

TCollage::~TCollage() {
    FreeAndNil(FPages);
    FTexts.Free();
}

void TCollage::SetPages(TCollagePages* value) {
    CopyInto(FPages, value);
}

TCollagePage* TCollage::AddPage(int index) {
    TCollagePage* page = FPages->Add();
    page->SetMarginLeft(FMarginLeft);
    page->SetMarginTop(FMarginTop);
    page->SetMarginRight(FMarginRight);
    page->SetMarginBottom(FMarginBottom);
    page->SetFitMode(FFitMode);
    page->FTexts.CopyFrom(FTexts);
    page->OnParseText = OnParseText;
    // Count already includes the new page: with three pages before the call, indexes 0 to 3 are
    // valid, while -1 or 4 leaves the page last.
    if (index >= 0 && index <= FPages->Count() - 1) page->SetIndex(index);
    return page;
}

namespace {

// The height in page units of a header or footer: its expanded, trimmed text in its font at scale pixels per
// unit (points are 1/72 of the unit).
float TextBlockHeight(TCollagePage* page, TStringList* text, TFont* font, float scale) {
    // Also guards the division by scale at the end.
    if (scale <= 0) return 0;
    std::string expanded;
    page->ParseText(text->Text(), expanded);
    // Outer blank lines do not add height; exactly one line break ends the text.
    expanded = Trim(expanded) + "\n";
    TFontSpec spec = font->Spec();
    // A 12 point font at scale 96 gives int(96 * 12 / 72) = 16, so Height is -16. The minimum of 1
    // keeps tiny scales from producing a zero height.
    spec.Height = -std::max(1, int(scale * font->Size() / 72.0f));
    // Cairo needs a context to measure text; nothing is drawn, so one pixel is enough.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* context = cairo_create(surface);
    float height = 0;
    {
        // The inner block ends the canvas's life before the context it uses is destroyed.
        TCairoTextCanvas canvas(context, spec);
        height = float(canvas.TextExtent(expanded).Y);
    }
    cairo_destroy(context);
    cairo_surface_destroy(surface);
    return height / scale;
}

} // namespace

// Margins are percentages, the result is in page units: a page 8 wide with left and right margins
// of 5 gives Left 0.4 and Right 7.6. A shown header or footer then takes its measured height off
// the top or bottom; with a scale of 0 or less that height is 0 and only the margins count.
void TCollage::GetContentRect(TCollagePage* page, TvxRect& rect, float scale) const {
    rect.Left = FPageWidth / 100 * page->MarginLeft();
    rect.Right = FPageWidth - FPageWidth / 100 * page->MarginRight();
    rect.Top = FPageHeight / 100 * page->MarginTop();
    rect.Bottom = FPageHeight - FPageHeight / 100 * page->MarginBottom();
    if (page->ShowHeader()) rect.Top += TextBlockHeight(page, page->Header(), page->HeaderFont(), scale);
    if (page->ShowFooter()) rect.Bottom -= TextBlockHeight(page, page->Footer(), page->FooterFont(), scale);
}

} // namespace zf
