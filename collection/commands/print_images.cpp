/*
 * Lays pictures out on collage pages, previews them and sends them to a printer or a PDF through a
 * GTK print operation. PrintImages takes the designer's first page as the template, settles
 * printer and orientation, may run the modal preview, and then starts the operation, whose
 * draw-page signal builds one page at a time. Preview and printing share BuildPage and RenderPage
 * and steer them through the assistant's Orientation, PageWidth, PageHeight, Resolution and Scale,
 * so these must be set before a page is built. Templates come from files or from comma-separated
 * specs.
 */
#include "collection/commands/print_images.h"

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "collection/commands/collage_effects.h"
#include "collection/commands/print_preview.h"
#include "collection/commands/printer_setup.h"
#include "effects/recipes/recipe.h"
#include "framework/element_tree.h"
#include "framework/translation.h"
#include "framework/visual_feedback.h"
#include "framework/wide_file.h"
#include "helpers/app_identity.h"
#include "helpers/html_coding.h"
#include "helpers/settings_access.h"
#include "helpers/string_routines.h"
#include "imaging/adjust/colour.h"
#include "imaging/bitmap32.h"
#include "imaging/bitmap_formats.h"
#include "imaging/bitmap_graphic.h"
#include "imaging/formats/icc_settings.h"
#include "layout/bitmap/kit_copy.h"
#include "layout/bitmap/layout_bitmap.h"
#include "layout/bitmap/layout_graphic.h"
#include "layout/collage/collage_designer.h"
#include "layout/collage/collage_slot.h"
#include "layout/collage/page_rendering.h"
#include "macros/item_xmp_params.h"
#include "model/image_item.h"
#include "model/model_unit.h"
#include "model/options.h"
#include "platform/lcl/application.h"
#include "platform/lcl/cursors.h"
#include "platform/lcl/forms.h"
#include "platform/lcl/screen.h"
#include "rtl/date_format.h"
#include "rtl/date_time.h"
#include "rtl/float_text.h"
#include "rtl/format.h"
#include "rtl/int_text.h"
#include "rtl/lists.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "vector/core/bitmap.h"

namespace zf {

// Empty before InitPrintTemplates and after DonePrintTemplates; FillTemplateList then lists the
// built-in templates only.
std::string PrintTemplatesFolder;

// ResourceDir is read here once and must already be set, with its closing slash, as none is added
// between the two parts.
void InitPrintTemplates() {
    PrintTemplatesFolder = ResourceDir + "PrintTemplates/";
    // The templates' watermarks and slot recipes.
    InitSlotEffects();
}

void DonePrintTemplates() {
    PrintTemplatesFolder.clear();
}

// While this is empty, PrintImages looks for a printer and asks through the preview. Once set, its
// answer is taken instead: false cancels the job, and the answer's fields may fix the orientation,
// leave out the preview or name a file to export to.
std::function<bool(TPrintAnswer& Answer)>& PrintDialogAnswer() {
    static std::function<bool(TPrintAnswer & Answer)> answer;
    return answer;
}

namespace {

// The numbers become fields 1, 2 and 5 of the spec, counted from 0; FitMode ends up cast to
// TCollageFitMode.
struct TBuiltInTemplate {
    const char* Caption;
    int Columns, Rows, FitMode;
};
// The order matters: FillTemplateList puts a separator before entry 2, so the full-page layouts
// have to stay the first two. Fewer rows than BuiltInTemplateCount would leave entries with a null
// Caption.
const TBuiltInTemplate BuiltInTemplates[BuiltInTemplateCount] = {
    {"Full Page", 1, 1, 1},
    {"Full Page Borderless", 1, 1, 2},
    {"Index Sheet; 1 Column and 2 Rows", 1, 2, 1},
    {"Index Sheet; 2 Columns and 3 Rows", 2, 3, 1},
    {"Index Sheet; 3 Columns and 4 Rows", 3, 4, 1},
    {"Index Sheet; 4 Columns and 5 Rows", 4, 5, 1},
    {"Index Sheet; 5 Columns and 6 Rows", 5, 6, 1},
};

// The key LoadPrintSettings and StorePrintSettings share; LastPrintTemplate is written under an
// empty key instead.
const char* const DefaultsKey = "Defaults";

// The page through the options' printer colour settings; the page is opaque, so the trip through the kit's
// premultiplied pixels changes no colour by itself.
void ConvertToPrinterColours(TcvBitmap32* Page) {
    if (Page->Width() <= 0 || Page->Height() <= 0) return;
    auto transform = MakeOwned<TvxICSTransform>();
    transform->Settings()->Assign(PublicOptions->ICSPrinterSettings());
    auto pixels = MakeOwned<TvxBitmap>(Page->Width(), Page->Height());
    // The transform works on the kit's bitmap type, so the page is copied out, converted in place
    // and copied back over itself.
    CopyToVxBitmap(Page, pixels.get());
    transform->Apply(pixels.get());
    CopyFromVxBitmap(pixels.get(), Page, false);
}

// A property that is missing or null counts as off; AsBoolean is asked only of a real value.
bool SettingOn(TcvElement* settings, const std::string& name) {
    const Variant value = settings->GetProp(name);
    return !VarIsEmpty(value) && !VarIsNull(value) && value.AsBoolean();
}

// Pictures of the page are laid out in inches; the page's markup is not printed.
void PageParseText(TObject*, std::string& text) {
    text = WideReplaceAll(HTMLStrip(text), "%CollectionName", "");
}

} // namespace

// The fields are caption, columns, rows, the share of its cell a slot takes in width and in
// height, fit mode and orientation; ApplyTemplateSpec reads them by position, so both must change
// together. Index 3 gives its caption, then 2, 3, 1, 1, 1, 0. An index outside the table is moved
// to the nearest entry.
std::string BuiltInTemplateSpec(int index) {
    const TBuiltInTemplate& t = BuiltInTemplates[std::clamp(index, 0, BuiltInTemplateCount - 1)];
    auto list = MakeOwned<TStringList>();
    for (const std::string& field :
         {TranslateText(t.Caption), std::to_string(t.Columns), std::to_string(t.Rows), std::string("1"),
          std::string("1"), std::to_string(t.FitMode), std::string("0")})
        list->Add(field);
    return list->CommaText();
}

ZF_IMPLEMENT_CLASS(TPrintAssistant)

TPrintAssistant::TPrintAssistant()
    : FTemplate(Create<TCollagePage>()), FSettings(Create<TcvElement>()), FPrinter(Create<TPrinterSetup>()) {}

// Frees what the constructor made. Images stays with whoever set it.
TPrintAssistant::~TPrintAssistant() {
    FreeAndNil(FTemplate);
    FreeAndNil(FSettings);
    FreeAndNil(FPrinter);
}

// Rounds up, so a last page that is only partly filled counts: 7 pictures in 3 slots give (7 + 2)
// / 3 = 3 pages. A template without slots counts one page for each picture, which is what it
// prints once EnsureSlot has given it its single slot.
int TPrintAssistant::PageCount() {
    const int slots = FTemplate->Slots()->Count();
    const int pictures = Images ? Images->Count() : 0;
    if (slots == 0) return pictures;
    return (pictures + slots - 1) / slots;
}

// Changes FTemplate itself, but only when it has no slot at all. PageCount gives the same number
// before and after.
void TPrintAssistant::EnsureSlot() {
    if (FTemplate->Slots()->Count() > 0) return;
    TCollageSlot* slot = FTemplate->AddSlot();
    slot->SetHeight(4);
    slot->SetWidth(6);
    slot->SetFitMode(cfmBestFit);
    slot->SetLeft(0.5f);
    slot->SetTop(0.5f);
}

namespace {

// A scratch copy of Item loaded in full: upright by its orientation, with the picture's edits and, once,
// Item's recipe. A picture that does not read stops the job: a page with a hole in it is no print.
Owned<TImageItem> LoadUpright(TImageItem* Item) {
    // The caller's item is left as it is: loading and the recipe touch only the copy.
    auto scratch = MakeOwned<TImageItem>();
    scratch->Assign(Item);
    std::string error;
    scratch->_Load(false, false, true, -1, false, error);
    if (!scratch->PictureLoaded())
        throw Exception(error.empty() ? "Cannot read " + Item->FileName() : error);
    // The recipe is read from Item, not from the copy; without one the picture stays as loaded.
    auto recipe = MakeOwned<TRecipe>();
    if (Item->LoadRecipe(recipe.get())) scratch->ApplyRecipe(recipe.get(), false);
    return scratch;
}

} // namespace

// Uses the first page of the designer without checking that there is one, so callers must rule out
// an empty page list first. Orientation is the template's unless the single-picture case below
// replaces it, and the first picture then decides for the whole job.
void TPrintAssistant::TakeTemplate(TCollageDesigner* Designer) {
    TCollagePage* page = Designer->PageTemplates()->Items(0);
    FTemplate->Assign(page);
    // Four printer orientations fold into two: 1 for both landscape ones, 0 for the rest.
    const TPrinterOrientation o = Designer->Orientation();
    Orientation = o == poLandscape || o == poReverseLandscape ? 1 : 0;
    // One picture on the page in a slot that turns to the picture's orientation: the page turns with the
    // picture instead, which keeps it upright and as large as the page allows.
    if (page->Slots()->PictureSlotCount() != 1 || !Images || Images->Count() == 0) return;
    // Slots with a fixed bitmap take no part in this. A picture slot that does not turn by itself
    // was laid out for one orientation, so the template's choice stands.
    for (int i = 0; i < page->Slots()->Count(); ++i)
        if (TCollageSlot* slot = page->Slots()->Items(i);
            slot->FixedBitmap()->IsEmpty() && !slot->AutoRotateOrientation())
            return;
    // The list holds bare pointers, so its entries must have been stored as TObject pointers for
    // this cast to hold. An entry of another class, or a null one, gives null here.
    auto* item = dynamic_cast<TImageItem*>(static_cast<TObject*>(Images->Items(0)));
    if (!item) return;
    // A picture that does not read keeps the template's orientation: the job itself stops on it and says so.
    try {
        // Measured after loading, because the orientation and the edits can swap the sides. An
        // upright picture of 3000 by 2000 gives 1, one of 2000 by 3000 gives 0, and a square one
        // keeps the template's orientation.
        Owned<TImageItem> scratch = LoadUpright(item);
        const int w = scratch->Graphic()->Width(), h = scratch->Graphic()->Height();
        if (w != h) Orientation = w > h ? 1 : 0;
    } catch (const std::exception&) {
    }
}

// Pages count from 1. With 4 slots, page 3 starts at picture index 8. Without pictures, or past
// the last of them, Target is left untouched, and an empty bitmap stays empty.
void TPrintAssistant::BuildPage(int pageNumber, TcvBitmap32* Target) {
    if (!Images || Images->Count() == 0) return;
    EnsureSlot();
    const int slots = FTemplate->Slots()->Count();
    const int first = (pageNumber - 1) * slots;
    if (first >= Images->Count()) return;
    // The page is a copy in a collage of its own: fit modes, handlers and bitmaps set below do not
    // reach FTemplate, and RenderPage does nothing for a page that has no collage.
    auto collage = MakeOwned<TCollage>();
    TCollagePage* page = collage->AddPage(-1);
    page->Assign(FTemplate);
    page->OnParseText = PageParseText;
    // Owns the loaded bitmaps until the page is rendered; the slots are handed bare pointers.
    std::vector<Owned<TcvBitmap32>> pictures;
    for (int j = 0; j < page->Slots()->Count(); ++j) {
        TCollageSlot* slot = page->Slots()->Items(j);
        // Cleared before the check for a picture, so that a slot left over on the last page shows
        // none. With 7 pictures and 4 slots, the last slot of page 2 asks for index 7 and gets
        // nothing.
        slot->SetBitmap(nullptr);
        const int index = first + j;
        auto* item = index < Images->Count()
                         ? dynamic_cast<TImageItem*>(static_cast<TObject*>(Images->Items(index)))
                         : nullptr;
        if (!item) continue;
        // Overrides the template's fit mode on this copy only, so the template's own mode is back
        // as soon as the setting is off and the page is built again.
        if (SettingOn(FSettings, "SlotsAreBorderless")) slot->SetFitMode(cfmCrop);
        // Macros are expanded against the original item, since the loaded copy is gone by the time
        // the page is rendered. Stripping comes last, so markup brought in by a macro's value goes
        // too.
        slot->OnParseText = [item](TObject*, std::string& text) {
            std::string expanded;
            ParseMacros(item, text, nullptr, expanded);
            text = HTMLStrip(expanded);
        };
        slot->SetShowSubText(SettingOn(FSettings, "WithFileNames"));
        // Pictures are loaded one at a time, and the full item is freed at the end of each round;
        // only its converted bitmap waits for the rendering.
        Owned<TImageItem> scratch = LoadUpright(item);
        auto bitmap = MakeOwned<TcvBitmap32>();
        CopyFromVxBitmap(scratch->Graphic()->Bitmap(), bitmap.get());
        // Printed pictures are made smaller smoothly.
        bitmap->SetResamplerKind(2);
        slot->SetBitmap(bitmap.get());
        pictures.push_back(std::move(bitmap));
    }
    try {
        RenderPage(page, Target);
    } catch (...) {
        // The slots let go of the bitmaps before the exception leaves and destroys them.
        for (int j = 0; j < page->Slots()->Count(); ++j)
            page->Slots()->Items(j)->SetBitmap(nullptr);
        throw;
    }
    // Locals are destroyed in reverse order, the bitmaps before the collage, so the slots must not
    // refer to them any longer.
    for (int j = 0; j < page->Slots()->Count(); ++j)
        page->Slots()->Items(j)->SetBitmap(nullptr);
}

// Picks the pixels per inch to render at and how far the printer stretches them. If MaxPrintDpi is
// 300 and the printer has 1200 dots per inch, a layout resolution up to 300 gives Resolution 1200
// and Scale 1, and a higher one gives Resolution 300 and Scale 4. An unknown printer resolution, 0
// or less, counts as MaxPrintDpi.
void TPrintAssistant::ChoosePrintResolution(int LayoutResolution, double PrinterDpi) {
    const double dpi = PrinterDpi > 0 ? PrinterDpi : MaxPrintDpi;
    if (LayoutResolution <= MaxPrintDpi) {
        Resolution = std::max(1, int(std::lround(dpi)));
        Scale = 1;
    } else {
        Resolution = MaxPrintDpi;
        Scale = float(dpi / MaxPrintDpi);
    }
}

void TPrintAssistant::RenderPage(TCollagePage* Page, TcvBitmap32* Target) {
    if (!Page->GetCollage()) return;
    // Guards the divisions below against a Scale of zero or less.
    const float scale = Scale > 0 ? Scale : 1;
    const int width = int(PageWidth / scale), height = int(PageHeight / scale);
    Target->SetSize(width, height);
    Target->Clear(ColorWithAlpha(Page->PageColor(), 255));
    // The rendered pixels are Resolution per inch of the real page, whatever Scale: with Scale 1 this is the
    // page's own resolution, and above MaxPrintDpi the page keeps its size in inches and the printer stretches
    // the fewer pixels over it.
    const float ppi = float(std::max(1, Resolution));
    // The size goes in as inches, found from the pixels just allotted. A page 9600 dots wide at
    // Scale 4 gets 2400 pixels, and at 300 per inch that is still 8 inches.
    RenderCollagePage(Page, Target, ppi, width / ppi, height / ppi);
    // The page is drawn in the layout's orientation and turned a quarter afterwards when the
    // printer's is the other one. Printer values other than 0 and 1 turn nothing.
    const int printer = FPrinter->Orientation();
    if ((printer == 0 && Orientation == 1) || (printer == 1 && Orientation == 0)) Target->Rotate90();
    // Comes last so that the whole page is converted, its background and texts as well as the
    // pictures.
    if (PublicOptions && PublicOptions->UsePrinterICS()) ConvertToPrinterColours(Target);
}

// Each entry is a caption, an equals sign and the value that LoadTemplate understands, a spec or a
// file path; a lone dash is a separator.
void TPrintAssistant::FillTemplateList(TStringList* List) {
    List->Clear();
    for (int i = 0; i < BuiltInTemplateCount; ++i) {
        if (i == 2) List->Add("-");
        List->Add(TranslateText(BuiltInTemplates[i].Caption) + "=" + BuiltInTemplateSpec(i));
    }
    List->Add("-");
    std::vector<std::string> files;
    std::error_code error;
    // With the error code passed in, a folder that cannot be opened yields no entries instead of
    // an exception.
    if (!PrintTemplatesFolder.empty())
        for (const auto& entry : std::filesystem::directory_iterator(PrintTemplatesFolder, error))
            if (entry.is_regular_file() && entry.path().extension() == ".cvprintcol")
                files.push_back(entry.path().string());
    // A directory is listed in no particular order; sorting keeps the list the same from one time
    // to the next.
    std::sort(files.begin(), files.end());
    // A single ampersand in a menu caption marks the shortcut letter, so it is doubled there. The
    // path after the equals sign keeps its own.
    for (const std::string& file : files)
        List->Add(WideReplaceAll(std::filesystem::path(file).stem().string(), "&", "&&") + "=" + file);
}

// Value goes in as a file path or a spec and comes out as the name to show: the path stays as it
// is, while a spec shrinks to its first field, the caption. Text that names no existing file is
// read as a spec, so an empty Value gives one slot over the whole page.
void TPrintAssistant::LoadTemplate(std::string& Value, TCollageDesigner* Designer) {
    if (!Value.empty() && WideFileExists(Value)) {
        Designer->Load(Value, false);
    } else {
        ApplyTemplateSpec(Value, Designer);
        auto fields = MakeOwned<TStringList>();
        fields->SetCommaText(Value);
        Value = fields->Count() > 0 ? fields->Strings(0) : "";
    }
    Designer->SetTemplateFileName(Value);
}

void TPrintAssistant::ApplyTemplateSpec(const std::string& Spec, TCollageDesigner* Designer) {
    auto fields = MakeOwned<TStringList>();
    fields->SetCommaText(Spec);
    // A missing field reads as empty text, which the conversions below turn into their defaults.
    auto field = [&](int i) { return i < fields->Count() ? fields->Strings(i) : std::string(); };
    // Counts are bounded: the text is outside input when it comes from the settings.
    const int columns = std::clamp(StrToIntDef(field(1), 1), 1, 100);
    const int rows = std::clamp(StrToIntDef(field(2), 1), 1, 100);
    const double wf = StrToFloatDef(field(3), 1.0), hf = StrToFloatDef(field(4), 1.0);
    // The bounds keep the later casts to the fit mode and orientation types within 0 to 3.
    const int fit = std::clamp(StrToIntDef(field(5), 1), 0, 3);
    const int orientation = std::clamp(StrToIntDef(field(6), 0), 0, 3);
    Designer->SetOrientation(TPrinterOrientation(orientation));
    // Whatever pages the designer held are replaced by the one built here.
    Designer->PageTemplates()->Clear();
    TCollagePage* page = Designer->PageTemplates()->Add();
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= columns; ++c) {
            TCollageSlot* slot = page->AddSlot();
            slot->SetRelativeSizes(true);
            // Positions are fractions of the page. Half of what the slot leaves free in its cell
            // goes before it, which centres it: with 2 columns and a width share of 0.9 the slots
            // start at 0.025 and 0.525 and are 0.45 wide. The row loop is the outer one, so slots
            // run left to right and then down, the order in which BuildPage fills them.
            slot->SetLeft(float((1 - wf) / columns / 2 + double(c - 1) / columns));
            slot->SetTop(float((1 - hf) / rows / 2 + double(r - 1) / rows));
            slot->SetWidth(float(wf / columns));
            slot->SetHeight(float(hf / rows));
            slot->SetFitMode(TCollageFitMode(fit));
        }
}

// Folder and extension are dropped from the name: 12 pictures with Sheets/Wide.cvprintcol give "12
// images - Wide". The number is that of the pictures, not of the pages.
void TPrintAssistant::SetDialogTitle(const std::string& TemplateName) {
    std::string title = Format(TranslateText("%d images"), {Images ? Images->Count() : 0});
    if (!TemplateName.empty()) title += " - " + std::filesystem::path(TemplateName).stem().string();
    FPrinter->SetTitle(title);
}

// Sizes the preview to the first monitor, portrait by its height and landscape by its width, with
// the other side following from the paper's proportions. Resolution then relates those pixels to
// the paper: 1500 pixels over 10 inches give 150. It must run again whenever the printer or paper
// changes.
void TPrintAssistant::CalcPreviewSize() {
    const double pw = FPrinter->PageWidthInches(), ph = FPrinter->PageHeightInches();
    int screenW = 1280, screenH = 1024;
    if (DisplayMonitorCount() > 0) {
        const lcl::TRect bounds = DisplayMonitorBounds(0);
        screenW = bounds.Width(), screenH = bounds.Height();
    }
    // A printer that reports no page size leaves the earlier sizes in place and would otherwise
    // cause a division by zero.
    if (pw <= 0 || ph <= 0) return;
    if (Orientation == 0) {
        PageHeight = screenH;
        PageWidth = int(pw / ph * PageHeight);
    } else {
        PageWidth = screenW;
        PageHeight = int(ph / pw * PageWidth);
    }
    if (FPrinter->Orientation() != Orientation) std::swap(PageWidth, PageHeight);
    // The preview's pixels per inch of the printer's page (its width in dots at 600 dots per inch).
    Resolution = std::max(1, int(PageWidth / (pw * 600) * 600));
    Scale = 1;
}

// Builds the page the preview has open and hands it over. Reading full pictures takes time, hence
// the hourglass, which is taken back on failure too before the exception goes on.
void TPrintAssistant::PreviewRenderPage(TObject* Sender) {
    auto* preview = dynamic_cast<TfraPrintPreview*>(Sender);
    if (!preview) return;
    const TCursor saved = ScreenCursor();
    SetScreenCursor(lcl::crHourGlass);
    try {
        auto bitmap = MakeOwned<TcvBitmap32>();
        BuildPage(preview->CurrentPage, bitmap.get());
        preview->SetPicture(bitmap.get());
    } catch (...) {
        SetScreenCursor(saved);
        throw;
    }
    SetScreenCursor(saved);
}

// Renders nothing; it only prepares the sizes for the next page.
void TPrintAssistant::PreviewPrinterChanged(TObject*) {
    CalcPreviewSize();
}

void TPrintAssistant::PreviewGetTemplates(TObject*, TStringList* List) {
    if (List) FillTemplateList(List);
}

void TPrintAssistant::PreviewSelectTemplate(TObject* Sender, const std::string& Value) {
    // Stored before the template is loaded, so a choice that turns out to hold no page is
    // remembered as well.
    WriteToRegistry("", "LastPrintTemplate", Value);
    auto designer = MakeOwned<TCollageDesigner>();
    // LoadTemplate rewrites its argument, so it gets a copy.
    std::string value = Value;
    LoadTemplate(value, designer.get());
    if (designer->PageTemplates()->Count() == 0) return;
    TakeTemplate(designer.get());
    // Another template can have another number of slots, which changes how many pages the same
    // pictures need.
    if (auto* preview = dynamic_cast<TfraPrintPreview*>(Sender)) preview->SetPageCount(PageCount());
    SetDialogTitle(designer->TemplateFileName());
}

// The values in force serve as defaults, so a first run changes nothing. The two blocks are
// separate so that a settings text that does not parse cannot keep the printer from being
// restored. Faults are dropped: what was set until then is used for the job.
void TPrintAssistant::LoadPrintSettings() {
    try {
        const std::string text =
            VarToStr(ReadFromRegistry(DefaultsKey, "PrintSettings", FSettings->AsString()));
        if (!text.empty()) FSettings->FromString(text);
    } catch (...) {
    }
    try {
        FPrinter->SetPrinterName(
            VarToStr(ReadFromRegistry(DefaultsKey, "LastPrintPrinterName", FPrinter->PrinterName())));
        FPrinter->SetOrientation(
            ReadFromRegistry(DefaultsKey, "LastPrintOrientation", Orientation).AsInteger());
        FPrinter->SetPaperBin(
            VarToStr(ReadFromRegistry(DefaultsKey, "LastPrintPaperBin", FPrinter->PaperBin())));
        FPrinter->SetPaperName(
            VarToStr(ReadFromRegistry(DefaultsKey, "LastPrintPaperName", FPrinter->PaperName())));
    } catch (...) {
    }
}

// Runs after a finished job, so a failed write must not turn it into an error. Values are written
// one by one, and those before the fault stay stored.
void TPrintAssistant::StorePrintSettings() {
    try {
        WriteToRegistry(DefaultsKey, "PrintSettings", FSettings->AsString());
        WriteToRegistry(DefaultsKey, "LastPrintPrinterName", FPrinter->PrinterName());
        WriteToRegistry(DefaultsKey, "LastPrintOrientation", FPrinter->Orientation());
        WriteToRegistry(DefaultsKey, "LastPrintPaperBin", FPrinter->PaperBin());
        WriteToRegistry(DefaultsKey, "LastPrintPaperName", FPrinter->PaperName());
    } catch (...) {
    }
}

// The bitmap's own pixels are lent to cairo, which requires rows of exactly width times 4 bytes.
// An empty or reversed rectangle leaves out the picture but not the caption.
void DrawBitmapOnCanvas(cairo_t* Canvas, TcvBitmap32* Bitmap, double Left, double Top, double Right, double Bottom,
                        const std::string& Caption) {
    if (!Canvas || !Bitmap) return;
    const int width = Bitmap->Width(), height = Bitmap->Height();
    if (width > 0 && height > 0 && Right > Left && Bottom > Top) {
        // The page is opaque: its straight colours are what the surface expects.
        cairo_surface_t* surface = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(Bitmap->Bits()), CAIRO_FORMAT_RGB24, width, height, width * 4);
        cairo_save(Canvas);
        // Moving before scaling keeps Left and Top in the canvas's units; from here on one unit is
        // one bitmap pixel, which is why the rectangle below is width by height.
        cairo_translate(Canvas, Left, Top);
        cairo_scale(Canvas, (Right - Left) / width, (Bottom - Top) / height);
        cairo_set_source_surface(Canvas, surface, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(Canvas), CAIRO_FILTER_GOOD);
        cairo_rectangle(Canvas, 0, 0, width, height);
        cairo_fill(Canvas);
        cairo_restore(Canvas);
        // A print surface may keep the picture until the page is done: it gets a copy of the pixels.
        cairo_surface_finish(surface);
        cairo_surface_destroy(surface);
    }
    if (Caption.empty()) return;
    // The canvas's own font and colour come back whatever happens while the caption is set.
    cairo_save(Canvas);
    PangoLayout* layout = pango_cairo_create_layout(Canvas);
    PangoFontDescription* font = pango_font_description_from_string("Tahoma 8");
    // An absolute size replaces the 8 points of the description, so the caption does not change
    // with the font resolution.
    pango_font_description_set_absolute_size(font, 8 * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, Caption.c_str(), int(Caption.size()));
    cairo_set_source_rgb(Canvas, 0, 0, 0);
    cairo_move_to(Canvas, Left + 5, Top + 5);
    pango_cairo_show_layout(Canvas, layout);
    pango_font_description_free(font);
    g_object_unref(layout);
    cairo_restore(Canvas);
}

namespace {

// Lives on the stack of PrintImages and reaches the signal handlers as their data pointer. That
// holds because the operation runs to its end inside that function.
struct TPrintJob {
    TPrintAssistant* Assistant = nullptr;
    int Pages = 0;
    // The layout's resolution before printing: 300, or the preview's.
    int LayoutResolution = 300;
    // Makes DrawPage render at MaxPrintDpi, whatever resolution the output reports.
    bool Export = false;
    // Set when a page threw. DrawPage has shown the fault by then, so PrintImages adds no message,
    // stores no settings and discards the exported file.
    bool Failed = false;
};

void BeginPrint(GtkPrintOperation* operation, GtkPrintContext*, gpointer data) {
    // GTK needs a positive page count before it draws anything.
    gtk_print_operation_set_n_pages(operation, std::max(1, static_cast<TPrintJob*>(data)->Pages));
}

// The page bitmap scaled into the printable area, in proportion and centred.
void PrintPageBitmap(GtkPrintContext* context, TcvBitmap32* bitmap) {
    const int width = bitmap->Width(), height = bitmap->Height();
    if (width <= 0 || height <= 0) return;
    const double pageWidth = gtk_print_context_get_width(context);
    const double pageHeight = gtk_print_context_get_height(context);
    const double scale = std::min(pageWidth / width, pageHeight / height);
    const double left = (pageWidth - width * scale) / 2, top = (pageHeight - height * scale) / 2;
    DrawBitmapOnCanvas(gtk_print_context_get_cairo_context(context), bitmap, left, top, left + width * scale,
                       top + height * scale, "");
}

// GTK counts pages from 0 and BuildPage from 1. The sizes are worked out anew for each page, from
// the paper of the context given.
void DrawPage(GtkPrintOperation* operation, GtkPrintContext* context, int page, gpointer data) {
    auto* job = static_cast<TPrintJob*>(data);
    TPrintAssistant* assistant = job->Assistant;
    // A program that is quitting does not wait for the rest of the job.
    if (Application && Application->Terminated()) {
        gtk_print_operation_cancel(operation);
        return;
    }
    try {
        // The page in the printer's dots (300 per inch where the output has no resolution of its own).
        const double widthInches = gtk_print_context_get_width(context) / 72.0;
        const double heightInches = gtk_print_context_get_height(context) / 72.0;
        const double dpi = gtk_print_context_get_dpi_x(context);
        const double printerDpi = job->Export || dpi <= 72 ? MaxPrintDpi : dpi;
        assistant->ChoosePrintResolution(job->LayoutResolution, printerDpi);
        const int dotsW = int(widthInches * printerDpi), dotsH = int(heightInches * printerDpi);
        // The shape follows the layout's orientation, not that of the paper: 8 by 10 inches at 300
        // dots give 2400 by 3000 for orientation 0 and 3000 by 2400 for 1. RenderPage turns the
        // result where the printer needs it.
        assistant->PageWidth = assistant->Orientation == 0 ? std::min(dotsW, dotsH) : std::max(dotsW, dotsH);
        assistant->PageHeight = assistant->Orientation == 0 ? std::max(dotsW, dotsH) : std::min(dotsW, dotsH);
        auto bitmap = MakeOwned<TcvBitmap32>();
        assistant->BuildPage(page + 1, bitmap.get());
        PrintPageBitmap(context, bitmap.get());
    } catch (...) {
        // The handler is called from GTK's C code, which an exception must not pass through, so
        // the fault is noted, the operation cancelled and the message shown here.
        job->Failed = true;
        gtk_print_operation_cancel(operation);
        if (Application) Application->HandleException(nullptr);
    }
}

// GTK lists "Print to File" among the printers: a desktop without any printer at all is rare.
gboolean CountPrinter(GtkPrinter*, gpointer data) {
    ++*static_cast<int*>(data);
    // FALSE goes on to the next printer; TRUE would end the listing.
    return FALSE;
}

bool AnyPrinter() {
    int printers = 0;
    // The last argument makes the call wait until the listing is complete; otherwise the count
    // would be read too early.
    gtk_enumerate_printers(CountPrinter, &printers, nullptr, TRUE);
    return printers > 0;
}

bool ShowPrintPreview(TPrintAssistant* assistant, int pageCount) {
    // The sizes must be known before the first page is rendered further down.
    assistant->CalcPreviewSize();
    auto preview = MakeOwned<TfraPrintPreview>(Application ? Application->MainForm() : nullptr);
    int width = 700, height = 550;
    if (DisplayMonitorCount() > 0) {
        const lcl::TRect bounds = DisplayMonitorBounds(0);
        width = int(bounds.Width() * 0.65), height = int(bounds.Height() * 0.65);
    }
    preview->SetClientWidth(width);
    preview->SetClientHeight(height);
    preview->PrinterDialog = assistant->Printer();
    preview->SetPageCount(pageCount);
    preview->Settings = assistant->Settings();
    // The handlers keep a bare pointer to the assistant, which outlives the preview: that is
    // destroyed when this function returns.
    preview->OnRenderPage = [assistant](TObject* sender) { assistant->PreviewRenderPage(sender); };
    preview->OnPrinterChanged = [assistant](TObject* sender) { assistant->PreviewPrinterChanged(sender); };
    preview->OnGetTemplates = [assistant](TObject* sender, TStringList* list) {
        assistant->PreviewGetTemplates(sender, list);
    };
    preview->OnSelectTemplate = [assistant](TObject* sender, const std::string& value) {
        assistant->PreviewSelectTemplate(sender, value);
    };
    assistant->PreviewRenderPage(preview.get());
    preview->UpdateDisplay();
    return preview->ShowModal() == mrOk;
}

} // namespace

void PrintImages(TList* Images, TCollageDesigner* Designer, const std::string& Title, bool ShowPreview) {
    if (!Images || Images->Count() == 0) return;
    // When the answer is supplied, no printer is required, so an export also works on a machine
    // without one.
    if (!PrintDialogAnswer() && !AnyPrinter()) {
        ShowVisualFeedback(TranslateText("No printer found"), 3000, true);
        return;
    }
    if (!Designer || Designer->PageTemplates()->Count() == 0) {
        ShowVisualFeedback(TranslateText("No valid page print template"), 3000, true);
        return;
    }
    auto assistant = MakeOwned<TPrintAssistant>();
    assistant->Images = Images;
    assistant->TakeTemplate(Designer);
    assistant->SetDialogTitle(Designer->TemplateFileName());
    if (Designer->PrinterSetup()->Size() > 0) {
        std::string text(size_t(Designer->PrinterSetup()->Size()), '\0');
        // The stream may stand anywhere, so it is read from its start.
        Designer->PrinterSetup()->SetPosition(0);
        Designer->PrinterSetup()->Read(text.data(), int64_t(text.size()));
        assistant->Printer()->FromText(text);
    }
    assistant->Printer()->SetOrientation(assistant->Orientation);
    assistant->LoadPrintSettings();
    // Loading has just brought back the orientation of an earlier job; the one TakeTemplate found
    // for these pictures goes over it again.
    assistant->Printer()->SetOrientation(assistant->Orientation);

    const auto cancelled = [] { ShowVisualFeedback(TranslateText("Printing cancelled"), 3000, true); };
    TPrintAnswer answer;
    if (PrintDialogAnswer()) {
        if (!PrintDialogAnswer()(answer)) return cancelled();
        // Any other value leaves the orientation as the template set it.
        if (answer.Orientation == 0 || answer.Orientation == 1)
            assistant->Printer()->SetOrientation(answer.Orientation);
        if (answer.WithPreview && ShowPreview && !ShowPrintPreview(assistant.get(), assistant->PageCount()))
            return cancelled();
    } else if (ShowPreview) {
        if (!ShowPrintPreview(assistant.get(), assistant->PageCount())) return cancelled();
    }
    if (!Title.empty()) ShowVisualFeedback(Title, 3000, true);

    TPrintJob job;
    job.Assistant = assistant.get();
    // A copy, because ChoosePrintResolution overwrites the assistant's Resolution on the first
    // page. Reading that back for the second page could pick the other branch and change the
    // rendering within one job.
    job.LayoutResolution = assistant->Resolution;
    // Counted after the preview, where choosing a template may have changed the number of slots.
    job.Pages = assistant->PageCount();
    GtkPrintOperation* operation = gtk_print_operation_new();
    const std::string jobName = (Title.empty() ? WideReplaceAll(xomProductName, " ", "") : Title) + " " +
                                FormatDateTime("yyyymmdd hhnnss", Now());
    gtk_print_operation_set_job_name(operation, jobName.c_str());
    gtk_print_operation_set_print_settings(operation,
                                           static_cast<GtkPrintSettings*>(assistant->Printer()->Settings()));
    gtk_print_operation_set_default_page_setup(operation,
                                               static_cast<GtkPageSetup*>(assistant->Printer()->PageSetup()));
    // DrawPage divides the context's size by 72 and so relies on points.
    gtk_print_operation_set_unit(operation, GTK_UNIT_POINTS);
    g_signal_connect(operation, "begin-print", G_CALLBACK(BeginPrint), &job);
    g_signal_connect(operation, "draw-page", G_CALLBACK(DrawPage), &job);

    // Every print asks in the desktop's print dialog, the remembered printer and settings preselected: printing
    // straight to a remembered printer waits for ever when the printer is gone, and the file printer would
    // write nowhere anyone asked.
    GtkPrintOperationAction action = GTK_PRINT_OPERATION_ACTION_PRINT_DIALOG;
    // The PDF is written beside its target and put in place when whole; a PDF has no unprintable margin.
    std::string partFile;
    if (!answer.ExportFile.empty()) {
        partFile = answer.ExportFile + ".part";
        gtk_print_operation_set_export_filename(operation, partFile.c_str());
        gtk_print_operation_set_use_full_page(operation, TRUE);
        job.Export = true;
        action = GTK_PRINT_OPERATION_ACTION_EXPORT;
    }
    // The main form's handle is used only if it exists already; without one the dialog has no
    // parent.
    GtkWindow* parent = nullptr;
    if (Application && Application->MainForm() && Application->MainForm()->HandleAllocated())
        parent = GTK_WINDOW(Application->MainForm()->Handle());
    const TCursor saved = ScreenCursor();
    SetScreenCursor(lcl::crHourGlass);
    GError* error = nullptr;
    // Returns when the dialog is closed and the pages are drawn; the handlers run within this
    // call.
    const GtkPrintOperationResult result = gtk_print_operation_run(operation, action, parent, &error);
    SetScreenCursor(saved);
    if (result == GTK_PRINT_OPERATION_RESULT_APPLY && !job.Failed) {
        // The settings belong to the operation, so they are taken over before it is released.
        assistant->Printer()->Adopt(gtk_print_operation_get_print_settings(operation), nullptr);
        assistant->StorePrintSettings();
    }
    g_object_unref(operation);
    if (error) {
        // The text is copied before the error that holds it is freed.
        const std::string message = error->message;
        g_error_free(error);
        if (!partFile.empty()) std::remove(partFile.c_str());
        throw Exception(message);
    }
    const bool printed = result == GTK_PRINT_OPERATION_RESULT_APPLY && !job.Failed;
    if (!partFile.empty()) {
        // After a cancelled or failed job, or a rename that did not work, the part file is
        // removed, so no half-written PDF stays beside the target.
        if (!printed || !WideRenameFile(partFile, answer.ExportFile)) std::remove(partFile.c_str());
    }
    // A failed page has told its fault already.
    if (!printed && !job.Failed) cancelled();
}

} // namespace zf
