#pragma once
// Printing pictures through a page template: the first template page of a collage designer says where the
// picture slots of a page lie; the pictures fill the slots in order, page after page. A preview pages
// through the result and switches templates, printer and options; the pages are drawn at the printer's
// resolution (300 dots per inch for a PDF file) through the desktop's print operation.

#include <functional>
#include <string>

#include "rtl/object.h"

typedef struct _cairo cairo_t;

namespace zf {

class TCollageDesigner;
class TCollagePage;
class TList;
class TStringList;
class TcvBitmap32;
class TcvElement;
class TPrinterSetup;

// What a caller that must not block on a person answers in place of the preview and the print dialogs:
// false cancels; ExportFile set writes a PDF file there; Orientation 0 or 1 is the orientation the dialog
// leaves the printer in (-1: the template's). WithPreview keeps the preview (when the print asks for one):
// it shows before the file is written, and the job keeps the preview's layout resolution.
struct TPrintAnswer {
    std::string ExportFile;
    int Orientation = -1;
    bool WithPreview = false;
};
std::function<bool(TPrintAnswer& Answer)>& PrintDialogAnswer();

// The folder of the print templates ("PrintTemplates/" in the resource folder); empty outside Init/Done.
extern std::string PrintTemplatesFolder;
// Also installs the templates' watermarks and slot recipes (InitSlotEffects).
void InitPrintTemplates();
void DonePrintTemplates();

// The state of one print job: the page layout, the print options, the pictures and the page size.
class TPrintAssistant : public TObject {
    ZF_CLASS(TPrintAssistant, TObject)
public:
    TPrintAssistant();
    ~TPrintAssistant() override;

    // The page layout every page copies; owned.
    TCollagePage* Template() const { return FTemplate; }
    // Dots per inch of the layout.
    int Resolution = 300;
    // Page pixels per layout pixel.
    float Scale = 1;
    // The print flow's choice for a printer of PrinterDpi dots per inch, from the Resolution the layout had
    // before (300, or the preview's): up to MaxPrintDpi the page is drawn in the printer's dots (Scale 1);
    // above it, at MaxPrintDpi with Scale the printer's dots per rendered pixel.
    void ChoosePrintResolution(int LayoutResolution, double PrinterDpi);
    // "SlotsAreBorderless", "WithFileNames", "WithAreas"; owned.
    TcvElement* Settings() const { return FSettings; }
    // TImageItem objects; not owned.
    TList* Images = nullptr;
    // The printer and its set-up dialog; owned.
    TPrinterSetup* Printer() const { return FPrinter; }
    int PageWidth = 800;
    int PageHeight = 600;
    // 0 portrait, 1 landscape.
    int Orientation = 0;

    // Pictures over slots, rounded up.
    int PageCount();
    // Takes the template and the orientation of Designer's first page: a template of one picture in a slot
    // that turns with it turns the page to the first picture's own orientation instead (a square picture
    // keeps the template's).
    void TakeTemplate(TCollageDesigner* Designer);
    // Lays out and renders page (from 1) into Target, which takes the page's size.
    void BuildPage(int pageNumber, TcvBitmap32* Target);
    // The built-in templates and every template file, as caption=value entries and "-" separators.
    void FillTemplateList(TStringList* List);
    // A template file, or the comma text of a grid ("name,columns,rows,width,height,fit,orientation");
    // the designer's TemplateFileName becomes the value (a grid's name).
    static void LoadTemplate(std::string& Value, TCollageDesigner* Designer);
    static void ApplyTemplateSpec(const std::string& Spec, TCollageDesigner* Designer);
    // "%d images", then " - " and the template's file name.
    void SetDialogTitle(const std::string& TemplateName);
    // The page at the preview's size (the screen's) in the printer's proportions.
    void CalcPreviewSize();

    // The preview's events.
    void PreviewRenderPage(TObject* Sender);
    void PreviewPrinterChanged(TObject* Sender);
    void PreviewGetTemplates(TObject* Sender, TStringList* List);
    void PreviewSelectTemplate(TObject* Sender, const std::string& Value);

    void LoadPrintSettings();
    void StorePrintSettings();

    // The page at PageWidth / Scale by PageHeight / Scale pixels, laid out at Resolution pixels per inch,
    // turned to the printer's orientation and, when the options ask for it, converted to the printer's
    // colours.
    void RenderPage(TCollagePage* Page, TcvBitmap32* Target);

private:
    void EnsureSlot();

    TCollagePage* FTemplate;
    TcvElement* FSettings;
    TPrinterSetup* FPrinter;
};

// Images: TImageItem objects with their pictures on file. Nothing without pictures; a short message and
// nothing printed for a designer without page templates.
void PrintImages(TList* Images, TCollageDesigner* Designer, const std::string& Title, bool ShowPreview);

// The whole bitmap stretched into DestRect (in Canvas's units); a Caption not empty is written in 8-point
// Tahoma (or the face fontconfig puts in its place) at DestRect's left + 5, top + 5.
void DrawBitmapOnCanvas(cairo_t* Canvas, TcvBitmap32* Bitmap, double Left, double Top, double Right, double Bottom,
                        const std::string& Caption);

// The names of the built-in templates, in list order.
std::string BuiltInTemplateSpec(int index);
inline constexpr int BuiltInTemplateCount = 7;

} // namespace zf
