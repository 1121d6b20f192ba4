/*
 * Builds the preview window and its template menu in code and turns clicks into calls to the job's
 * event handlers. Page, template and option clicks share one order: change the state, call
 * UpdateDisplay for the buttons and the label, then DoRenderPage. The handler is expected to hand
 * the finished page back through SetPicture, whose copy imgControl scales to fit when it paints.
 * CurrentPage, FPageCount and Settings are the state these steps share.
 */
#include "collection/commands/print_preview.h"

#include <cairo.h>

#include <algorithm>

#include "collection/commands/print_images.h"
#include "collection/commands/printer_setup.h"
#include "framework/element_tree.h"
#include "framework/translation.h"
#include "helpers/settings_access.h"
#include "helpers/ui/text_drawing.h"
#include "layout/bitmap/layout_bitmap.h"
#include "platform/lcl/menus.h"
#include "platform/lcl/stdctrls.h"
#include "rtl/format.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TfraPrintPreview)

namespace {

constexpr int ButtonHeight = 32;
constexpr int ButtonWidth = 80;

// The form is passed as owner and as parent, and the destructor deletes no button itself. Callers
// pass the English caption, which is translated here; click may be null for a button that works
// through its modal result alone.
TButton* MakeButton(TfraPrintPreview* form, const std::string& caption, TNotifyEvent click) {
    auto* button = new TButton(form);
    button->AfterConstruction();
    button->SetParent(form);
    button->SetCaption(TranslateText(caption));
    button->OnClick = std::move(click);
    return button;
}

} // namespace

TfraPrintPreview::TfraPrintPreview(TComponent* AOwner)
    : TForm(AOwner), FTemplates(Create<TStringList>()), FPicture(Create<TcvBitmap32>()) {
    SetCaption(TranslateText("Print Preview"));
    SetPosition(poScreenCenter);
    SetClientWidth(547);
    SetClientHeight(421);
    tbPrintTemplate = MakeButton(this, "Design", [this](TObject* s) { tbPrintTemplateClick(s); });
    tbPrev = MakeButton(this, "Previous", [this](TObject* s) { tbPrevClick(s); });
    tbNext = MakeButton(this, "Next", [this](TObject* s) { tbNextClick(s); });
    tbPrinterSetup = MakeButton(this, "Printer", [this](TObject* s) { tbPrinterSetupClick(s); });
    btnOK = MakeButton(this, "OK", nullptr);
    btnOK->SetModalResult(mrOk);
    btnCancel = MakeButton(this, "Cancel", nullptr);
    btnCancel->SetModalResult(mrCancel);
    lblPage = new TCustomControl(this);
    lblPage->AfterConstruction();
    lblPage->SetParent(this);
    // The text ends 4 pixels short of the right edge and is centred in height. In the 174-pixel
    // label a text 80 pixels wide starts at 174 - 80 - 4 = 90; one too wide for the label starts
    // at 0, so its beginning stays visible.
    lblPage->OnPaint = [this](TObject*, cairo_t* cr, const lcl::TRect&) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        TFontSpec font;
        TCairoTextCanvas canvas(cr, font);
        const lcl::TPoint extent = canvas.TextExtent(FPageText);
        canvas.TextOut(std::max(0, lblPage->Width() - extent.X - 4), (lblPage->Height() - extent.Y) / 2,
                       FPageText, nullptr);
    };
    imgControl = new TCustomControl(this);
    imgControl->AfterConstruction();
    imgControl->SetParent(this);
    imgControl->OnPaint = [this](TObject*, cairo_t* cr, const lcl::TRect&) {
        cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
        cairo_paint(cr);
        const int w = FPicture->Width(), h = FPicture->Height();
        // With no page set yet only the grey background shows; the test also keeps the divisions
        // below from a zero size.
        if (w <= 0 || h <= 0) return;
        // The smaller ratio shows the whole page undistorted. An 800 x 600 picture in a 547 x 345
        // control gets min(0.684, 0.575) = 0.575, so it is drawn 460 x 345 with 43.5 pixels of
        // grey on either side.
        const double scale = std::min(double(imgControl->Width()) / w, double(imgControl->Height()) / h);
        // The surface reads FPicture's pixels in place, in rows of w * 4 bytes without padding.
        // RGB24 makes cairo ignore the fourth byte of a pixel, so alpha has no effect here.
        cairo_surface_t* surface = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(FPicture->Bits()), CAIRO_FORMAT_RGB24, w, h, w * 4);
        // The centring offset is in control pixels, so it has to be applied before the scaling.
        cairo_translate(cr, (imgControl->Width() - w * scale) / 2, (imgControl->Height() - h * scale) / 2);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, surface, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_surface_destroy(surface);
    };
    pmTemplates = new TPopupMenu(this);
    pmTemplates->AfterConstruction();
    pmTemplates->OnPopup = [this](TObject* s) { pmTemplatesPopup(s); };
    // Set only now because Layout uses the buttons and both custom controls; a resize raised by
    // the size calls above would meet null pointers.
    OnResize = [this](TObject*) { Layout(); };
    Layout();
}

TfraPrintPreview::~TfraPrintPreview() {
    FreeAndNil(FTemplates);
    FreeAndNil(FPicture);
}

// The three left buttons take 252 pixels, the label follows, and the printer button starts at 430.
// In a client area of 547 x 421 the picture runs from 36 to 381 and the bottom buttons start at
// 385. The max calls keep the picture at least 1 pixel high and the bottom buttons from starting
// left of the window.
void TfraPrintPreview::Layout() {
    const int w = ClientWidth(), h = ClientHeight();
    int x = 0;
    for (TButton* button : {tbPrintTemplate, tbPrev, tbNext}) {
        button->SetBounds(x, 0, ButtonWidth, ButtonHeight);
        x += ButtonWidth + 4;
    }
    lblPage->SetBounds(x, 0, 174, ButtonHeight);
    tbPrinterSetup->SetBounds(x + 178, 0, ButtonWidth, ButtonHeight);
    imgControl->SetBounds(0, ButtonHeight + 4, w, std::max(1, h - 2 * ButtonHeight - 12));
    btnCancel->SetBounds(std::max(0, w - ButtonWidth - 4), h - ButtonHeight - 4, ButtonWidth, ButtonHeight);
    btnOK->SetBounds(std::max(0, w - 2 * ButtonWidth - 8), h - ButtonHeight - 4, ButtonWidth, ButtonHeight);
}

// Changes the numbers only; the label and buttons keep their old state until UpdateDisplay runs.
// Going from 5 pages to 3 while on page 5 moves to page 3, and a larger count leaves the page
// alone.
void TfraPrintPreview::SetPageCount(int N) {
    if (N == FPageCount) return;
    FPageCount = N;
    if (CurrentPage > N) CurrentPage = N;
}

void TfraPrintPreview::UpdateDisplay() {
    tbPrinterSetup->SetVisible(PrinterDialog != nullptr);
    // These two states hold CurrentPage within 1 to FPageCount, since the click handlers step it
    // without a check of their own.
    tbPrev->SetEnabled(CurrentPage > 1);
    tbNext->SetEnabled(CurrentPage < FPageCount);
    FPageText = Format(TranslateText("Page %d of %d"), {CurrentPage, FPageCount});
    lblPage->Invalidate();
    if (PrinterDialog)
        SetCaption(TranslateText("Print Preview") + " - " + PrinterDialog->Title());
    else
        SetCaption(TranslateText("Print Preview"));
}

void TfraPrintPreview::SetPicture(TcvBitmap32* Bitmap) {
    FPicture->Assign(Bitmap);
    imgControl->Invalidate();
}

void TfraPrintPreview::DoRenderPage() {
    if (OnRenderPage) OnRenderPage(this);
}

// The handler gets FTemplates itself and fills it in place; pmTemplatesPopup reads it straight
// afterwards.
void TfraPrintPreview::DoGetTemplates() {
    if (OnGetTemplates) OnGetTemplates(this, FTemplates);
}

void TfraPrintPreview::DoSelectTemplate(const std::string& Value) {
    if (OnSelectTemplate) OnSelectTemplate(this, Value);
}

void TfraPrintPreview::DoPrinterChanged() {
    if (OnPrinterChanged) OnPrinterChanged(this);
}

void TfraPrintPreview::tbPrevClick(TObject*) {
    --CurrentPage;
    UpdateDisplay();
    DoRenderPage();
}

void TfraPrintPreview::tbNextClick(TObject*) {
    ++CurrentPage;
    UpdateDisplay();
    DoRenderPage();
}

void TfraPrintPreview::tbPrinterSetupClick(TObject*) {
    if (!PrinterDialog || !PrinterDialog->Execute()) return;
    // The job hears of the new printer before the page is drawn, so that the drawing can follow
    // the new settings.
    DoPrinterChanged();
    DoRenderPage();
}

void TfraPrintPreview::tbPrintTemplateClick(TObject*) {
    const lcl::TPoint p = tbPrintTemplate->ClientToScreen({tbPrintTemplate->Height(), 0});
    pmTemplates->Popup(p.X, p.Y);
}

TMenuItem* TfraPrintPreview::AddItem(TMenuItem* Parent, const std::string& Caption) {
    auto* item = new TMenuItem(this);
    item->AfterConstruction();
    item->SetCaption(Caption);
    Parent->Add(item);
    return item;
}

// The menu is rebuilt each time it opens, so its entries and ticks follow the current templates,
// the stored last template and the options.
void TfraPrintPreview::pmTemplatesPopup(TObject*) {
    const std::string current =
        VarToStr(ReadFromRegistry("", "LastPrintTemplate", PrintTemplatesFolder + "5x3.75in (4).cvprintcol"));
    TMenuItem* root = pmTemplates->Items();
    root->Clear();
    DoGetTemplates();
    for (int i = 0; i < FTemplates->Count(); ++i) {
        if (FTemplates->Strings(i) == "-") {
            AddItem(root, "-");
            continue;
        }
        TMenuItem* item = AddItem(root, FTemplates->Names(i));
        // The entry's value travels in the hint: the tick below compares it, ignoring case, with
        // the last template, and TemplateItemClick passes it on to the job.
        item->SetHint(FTemplates->ValueFromIndex(i));
        item->SetChecked(AnsiSameText(item->Hint(), current));
        item->OnClick = [this](TObject* s) { TemplateItemClick(s); };
    }
    if (!Settings) return;
    AddItem(root, "-");
    TMenuItem* more = AddItem(root, TranslateText("More settings..."));
    // A property that is empty or null counts as off, so AsBoolean is asked only of a real value.
    auto option = [&](const std::string& caption, const std::string& key, TNotifyEvent click) {
        TMenuItem* item = AddItem(more, TranslateText(caption));
        const Variant value = Settings->GetProp(key);
        item->SetChecked(!VarIsEmpty(value) && !VarIsNull(value) && value.AsBoolean());
        item->OnClick = std::move(click);
    };
    option("Print Borderless Images", "SlotsAreBorderless", [this](TObject* s) { BorderlessClick(s); });
    option("With Areas", "WithAreas", [this](TObject* s) { WithAreasClick(s); });
    option("With Filenames", "WithFileNames", [this](TObject* s) { WithFileNamesClick(s); });
}

void TfraPrintPreview::TemplateItemClick(TObject* Sender) {
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    if (!item) return;
    // Selecting comes first because the handler may change the page count; the label and the
    // rendering then use the adjusted page.
    DoSelectTemplate(item->Hint());
    UpdateDisplay();
    DoRenderPage();
}

// Flips the tick and writes the same value to Settings under Key before rendering, so the redrawn
// page already follows the option. Key must match the name pmTemplatesPopup reads for that entry.
void TfraPrintPreview::OptionClick(TObject* Sender, const std::string& Key) {
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    if (!item || !Settings) return;
    item->SetChecked(!item->Checked());
    Settings->SetProp(Key, item->Checked());
    UpdateDisplay();
    DoRenderPage();
}

void TfraPrintPreview::BorderlessClick(TObject* Sender) {
    OptionClick(Sender, "SlotsAreBorderless");
}

void TfraPrintPreview::WithAreasClick(TObject* Sender) {
    OptionClick(Sender, "WithAreas");
}

void TfraPrintPreview::WithFileNamesClick(TObject* Sender) {
    OptionClick(Sender, "WithFileNames");
}

} // namespace zf
