#include "collection/commands/print_images.h"

#include <gtest/gtest.h>

#include <cairo.h>
#include <glib.h>
#include <gtk/gtk.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "collection/commands/print_preview.h"
#include "collection/commands/printer_setup.h"
#include "collection/commands/tests_gui/print_dialog_driver.h"
#include "imaging/bitmap32.h"
#include "imaging/bitmap_formats.h"
#include "imaging/bitmap_graphic.h"
#include "layout/bitmap/layout_bitmap.h"
#include "imaging/formats/format_init.h"
#include "layout/collage/collage_designer.h"
#include "metadata/tif_unit.h"
#include "model/image_item.h"
#include "model/model_unit.h"
#include "model/options.h"
#include "model/raw_edits.h"
#include "imaging/formats/icc_settings.h"
#include "framework/element_tree.h"
#include "framework/notifier_receiver.h"
#include "framework/queued_broadcast.h"
#include "framework/visual_feedback.h"
#include "helpers/tests/settings_test_store.h"
#include "platform/lcl/application.h"
#include "platform/lcl/screen.h"
#include "platform/lcl/stdctrls.h"
#include "rtl/lists.h"
#include "rtl/main_queue.h"
#include "rtl/string_list.h"
#include "rtl/tests/bounded_wait.h"
#include "testkit/run_tool.h"
#include "testkit/test_child.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

using testing_print::TDialogDriver;

struct TRgb {
    int R = 0, G = 0, B = 0;
};

class PrintImagesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitApplication(); }
    void SetUp() override {
        InitBitmapFormats();
        InitImageFormats();
    }
    void TearDown() override {
        PrintDialogAnswer() = nullptr;
        for (int i = 0; i < Items->Count(); ++i)
            static_cast<TImageItem*>(Items->Items(i))->Free();
        DoneBitmapFormats();
    }
    void Picture(const std::string& name, const std::string& convertArgs) {
        const std::string file = Dir.File(name);
        testkit::MustRunTool("convert " + convertArgs + " '" + file + "'");
        auto* item = Create<TImageItem>();
        item->_FileName(file);
        Items->Add(item);
    }
    // Prints to a PDF file in place of the dialogs; orientation: the printer's as the dialog leaves it.
    void PrintToPdf(const std::string& pdf, TCollageDesigner* designer, int orientation = -1) {
        PrintDialogAnswer() = [pdf, orientation](TPrintAnswer& answer) {
            answer.ExportFile = pdf;
            answer.Orientation = orientation;
            return true;
        };
        PrintImages(Items.get(), designer, "", true);
    }
    void Spec(TCollageDesigner& designer, const std::string& spec) {
        std::string value = spec;
        TPrintAssistant::LoadTemplate(value, &designer);
    }
    // The colour of one pixel of a page rendered at 300 dots per inch.
    TRgb Pixel(const std::string& pdf, int page, int x, int y) {
        const std::string png = Dir.File("pixel");
        testkit::MustRunTool("pdftoppm -r 300 -f " + std::to_string(page) + " -l " + std::to_string(page) +
                             " -x " + std::to_string(x) + " -y " + std::to_string(y) +
                             " -W 1 -H 1 -singlefile -png '" + pdf + "' '" + png + "'");
        std::istringstream in(
            testkit::MustRunTool("convert '" + png +
                                 ".png' -format '%[fx:int(255*p{0,0}.r)] %[fx:int(255*p{0,0}.g)] "
                                 "%[fx:int(255*p{0,0}.b)]' info:"));
        TRgb rgb;
        in >> rgb.R >> rgb.G >> rgb.B;
        return rgb;
    }
    static bool Near(const TRgb& c, int r, int g, int b) {
        return std::abs(c.R - r) < 40 && std::abs(c.G - g) < 40 && std::abs(c.B - b) < 40;
    }
    int Pages(const std::string& pdf) {
        const std::string info = testkit::MustRunTool("pdfinfo '" + pdf + "'");
        const size_t at = info.find("Pages:");
        return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
    }
    // The page's size in pixels at 300 dots per inch.
    void PageSize(const std::string& pdf, int& width, int& height) {
        const std::string info = testkit::MustRunTool("pdfinfo '" + pdf + "'");
        const size_t at = info.find("Page size:");
        double w = 0, h = 0;
        std::string x;
        std::istringstream(info.substr(at + 10)) >> w >> x >> h;
        width = int(w / 72 * 300), height = int(h / 72 * 300);
    }

    // The first page of Items on a letter page at 300 dots per inch.
    void BuildLetterPage(TPrintAssistant& assistant, TcvBitmap32& page) {
        assistant.Images = Items.get();
        assistant.PageWidth = 2550;
        assistant.PageHeight = 3300;
        assistant.ChoosePrintResolution(300, 300);
        assistant.BuildPage(1, &page);
    }
    testkit::TempDir Dir;
    Owned<TList> Items = MakeOwned<TList>();
};

// The short on-screen notices shown while it lives, as "text milliseconds".
class TNotices {
public:
    TNotices() {
        InitAsyncBroadcastQueues();
        FReceiver.reset(VisualFeedbackNotifier()->CreateReceiver());
        FReceiver->SetOnNotification([this](TObject*, const std::string&, TcvElement* data) {
            Shown.push_back(data->GetProp("Text").AsString() + " " +
                            std::to_string(data->GetProp("DisplayMs").AsInteger()));
        });
    }
    ~TNotices() {
        FReceiver.reset();
        DoneVisualFeedbackNotifier();
        DoneAsyncBroadcastQueues();
    }
    bool Heard(size_t count) {
        return threadtest::WaitUntil([&] { return Shown.size() >= count; }, [] { CheckSynchronize(10); });
    }
    std::vector<std::string> Shown;

private:
    Owned<TxomNotifyReceiver> FReceiver;
};

TEST_F(PrintImagesTest, SevenPicturesOnAnIndexSheetOfSixSlots) {
    for (int i = 0; i < 7; ++i)
        Picture("p" + std::to_string(i) + ".jpg", "-size 300x200 xc:blue -quality 95");
    TCollageDesigner designer;
    Spec(designer, BuiltInTemplateSpec(3));
    ASSERT_EQ(designer.PageTemplates()->Items(0)->Slots()->Count(), 6);
    const std::string pdf = Dir.File("index.pdf");
    PrintToPdf(pdf, &designer);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_FALSE(std::filesystem::exists(pdf + ".part"));
    EXPECT_EQ(Pages(pdf), 2);
    int w = 0, h = 0;
    PageSize(pdf, w, h);
    // Page 2: the seventh picture in the first slot, the five others empty.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c) {
            const TRgb centre = Pixel(pdf, 2, int((c + 0.5) * w / 2), int((r + 0.5) * h / 3));
            if (r == 0 && c == 0)
                EXPECT_TRUE(Near(centre, 0, 0, 255)) << centre.R << "," << centre.G << "," << centre.B;
            else
                EXPECT_TRUE(Near(centre, 255, 255, 255)) << r << "," << c;
        }
    EXPECT_TRUE(Near(Pixel(pdf, 1, int(1.5 * w / 2), int(2.5 * h / 3)), 0, 0, 255)) << "page 1 is full";
}

TEST_F(PrintImagesTest, TemplateWithoutSlotsPrintsSixByFourInchesAtHalfAnInch) {
    Picture("a.jpg", "-size 300x200 xc:red -quality 95");
    Picture("b.jpg", "-size 300x200 xc:red -quality 95");
    TCollageDesigner designer;
    designer.PageTemplates()->Add();
    designer.SetOrientation(poPortrait);
    const std::string pdf = Dir.File("slot.pdf");
    PrintToPdf(pdf, &designer);
    EXPECT_EQ(Pages(pdf), 2);
    // The slot spans (150, 150) to (1950, 1350) at 300 dots per inch; a 3:2 picture fills it.
    for (int page : {1, 2}) {
        EXPECT_TRUE(Near(Pixel(pdf, page, 152, 152), 255, 0, 0));
        EXPECT_TRUE(Near(Pixel(pdf, page, 147, 147), 255, 255, 255));
        EXPECT_TRUE(Near(Pixel(pdf, page, 1947, 1347), 255, 0, 0));
        EXPECT_TRUE(Near(Pixel(pdf, page, 1952, 1352), 255, 255, 255));
    }
}

TEST_F(PrintImagesTest, LandscapeTemplateOnAPortraitPageIsTurned) {
    // Red on the left, blue on the right.
    Picture("wide.jpg", "-size 300x200 xc:red -fill blue -draw 'rectangle 150,0 299,199' -quality 95");
    TCollageDesigner designer;
    Spec(designer, "Landscape,1,1,1,1,1,1");
    EXPECT_EQ(designer.Orientation(), poLandscape);
    const std::string pdf = Dir.File("turned.pdf");
    PrintToPdf(pdf, &designer, 0);
    int w = 0, h = 0;
    PageSize(pdf, w, h);
    ASSERT_GT(h, w) << "a portrait page";
    // Turned clockwise: the picture's left (red) is at the top, its right (blue) at the bottom.
    EXPECT_TRUE(Near(Pixel(pdf, 1, w / 2, h / 4), 255, 0, 0));
    EXPECT_TRUE(Near(Pixel(pdf, 1, w / 2, h * 3 / 4), 0, 0, 255));
}

// With the options' printer colour management on, the pages go through the printer profile: a profile that
// swaps red and green prints a red picture green; with it off the picture stays red.
TEST_F(PrintImagesTest, PrinterColourManagementConvertsThePage) {
    const std::string swapped = "/usr/share/color/icc/colord/SwappedRedAndGreen.icc";
    const std::string srgb = "/usr/share/color/icc/colord/sRGB.icc";
    ASSERT_TRUE(std::filesystem::exists(swapped) && std::filesystem::exists(srgb)) << "colord-data";
    Picture("red.jpg", "-size 300x200 xc:'#E01010' -quality 95");
    TCollageDesigner designer;
    designer.PageTemplates()->Add();
    auto options = MakeOwned<TOptions>();
    PublicOptions = options.get();
    options->ICSPrinterSettings()->SetSourceICSFile(srgb);
    options->ICSPrinterSettings()->SetTargetICSFile(swapped);
    struct TCase {
        bool Managed;
        int R, G, B;
    };
    for (const TCase& c : {TCase{false, 224, 16, 16}, TCase{true, 16, 224, 16}}) {
        SCOPED_TRACE(c.Managed);
        options->SetUsePrinterICS(c.Managed);
        const std::string pdf = Dir.File(c.Managed ? "managed.pdf" : "plain.pdf");
        PrintToPdf(pdf, &designer);
        const TRgb inSlot = Pixel(pdf, 1, 1000, 700);
        EXPECT_TRUE(Near(inSlot, c.R, c.G, c.B)) << inSlot.R << "," << inSlot.G << "," << inSlot.B;
        // White paper stays white either way.
        EXPECT_TRUE(Near(Pixel(pdf, 1, 1000, 2000), 255, 255, 255));
    }
    PublicOptions = nullptr;
}

// A printer finer than MaxPrintDpi after a preview that laid the page out finer still: the page is rendered at
// MaxPrintDpi in fewer pixels, with every slot where it lies in inches, as at Scale 1.
TEST_F(PrintImagesTest, ResolutionsAboveTheLimitKeepThePageInInches) {
    struct TChoice {
        int Layout;
        double Printer;
        int Resolution;
        float Scale;
    };
    for (const TChoice& c : {TChoice{300, 600, 600, 1}, TChoice{92, 300, 300, 1}, TChoice{360, 600, 300, 2},
                             TChoice{360, 300, 300, 1}, TChoice{400, 1200, 300, 4}}) {
        TPrintAssistant assistant;
        assistant.ChoosePrintResolution(c.Layout, c.Printer);
        EXPECT_EQ(assistant.Resolution, c.Resolution) << c.Layout << " " << c.Printer;
        EXPECT_FLOAT_EQ(assistant.Scale, c.Scale) << c.Layout << " " << c.Printer;
    }

    Picture("red.jpg", "-size 300x200 xc:red -quality 95");
    auto at = [](TcvBitmap32& page, int x, int y) {
        return page.Bits()[size_t(y) * size_t(page.Width()) + size_t(x)];
    };
    auto red = [](uint32_t c) { return ((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) < 60 && (c & 0xFF) < 60; };
    // A letter page of 600 dots per inch: 5100 by 6600 dots; the slot lies at 0.5 inch, 6 by 4 inches.
    for (int layout : {300, 360}) {
        SCOPED_TRACE(layout);
        TPrintAssistant assistant;
        assistant.Images = Items.get();
        assistant.PageWidth = 5100;
        assistant.PageHeight = 6600;
        assistant.ChoosePrintResolution(layout, 600);
        TcvBitmap32 page;
        assistant.BuildPage(1, &page);
        const int perInch = int(600 / assistant.Scale);
        EXPECT_EQ(page.Width(), int(8.5 * perInch));
        EXPECT_EQ(page.Height(), 11 * perInch);
        const int left = perInch / 2, right = int(6.5 * perInch), top = perInch / 2, bottom = int(4.5 * perInch);
        EXPECT_TRUE(red(at(page, left + 2, top + 2))) << std::hex << at(page, left + 2, top + 2);
        EXPECT_FALSE(red(at(page, left - 3, top - 3))) << std::hex << at(page, left - 3, top - 3);
        EXPECT_TRUE(red(at(page, right - 3, bottom - 3))) << std::hex << at(page, right - 3, bottom - 3);
        EXPECT_FALSE(red(at(page, right + 3, bottom + 3))) << std::hex << at(page, right + 3, bottom + 3);
    }
}

TEST_F(PrintImagesTest, APicturePrintsUprightByItsOrientation) {
    // Stored red above blue; its orientation says it shows upside down: blue above red.
    Picture("turned.jpg", "-size 300x200 xc:blue -fill red -draw 'rectangle 0,0 299,99' -quality 95");
    testkit::MustRunTool("exiftool -q -overwrite_original -IFD0:Orientation#=3 '" + Dir.File("turned.jpg") + "'");
    // The program's options turn pictures by their orientation (on by default), read by the metadata unit.
    auto options = MakeOwned<TOptions>();
    TOptions* saved = PublicOptions;
    PublicOptions = options.get();
    InitTifUnit();
    struct TRestore {
        TOptions* Saved;
        ~TRestore() {
            DoneTifUnit();
            PublicOptions = Saved;
        }
    } restore{saved};
    ASSERT_TRUE(options->AutoRotate());
    TPrintAssistant assistant;
    TcvBitmap32 page;
    BuildLetterPage(assistant, page);
    const int perInch = int(300 / assistant.Scale);
    auto at = [&](double xInches, double yInches) {
        return page.Bits()[size_t(yInches * perInch) * size_t(page.Width()) + size_t(xInches * perInch)];
    };
    auto red = [](uint32_t c) { return ((c >> 16) & 0xFF) > 180 && (c & 0xFF) < 80; };
    auto blue = [](uint32_t c) { return (c & 0xFF) > 180 && ((c >> 16) & 0xFF) < 80; };
    // The 6 x 4 inch slot at half an inch: blue in its upper half, red in its lower.
    EXPECT_TRUE(blue(at(3.5, 1.5))) << std::hex << at(3.5, 1.5);
    EXPECT_TRUE(red(at(3.5, 3.5))) << std::hex << at(3.5, 3.5);
}

// A picture that keeps a recipe of its own.
class TRecipePicture : public TImageItem {
public:
    bool LoadRecipe(TObject*) override { return true; }
};

TEST_F(PrintImagesTest, APicturesRecipeIsPrintedOnce) {
    testkit::MustRunTool("convert -size 300x200 xc:'rgb(200,40,40)' '" + Dir.File("plain.png") + "'");
    auto* item = Create<TRecipePicture>();
    item->_FileName(Dir.File("plain.png"));
    Items->Add(item);
    // The recipe layer's stand-in inverts the picture each time: twice would print it as it is.
    int applied = 0;
    SetItemRecipeHooks({[] { return new TObject(); }, nullptr, [&applied](TImageItem* picture, TObject*, bool) {
                            ++applied;
                            TvxBitmap32* b = picture->Graphic()->Bitmap();
                            for (int y = 0; y < b->Height(); ++y)
                                for (int x = 0; x < b->Width(); ++x) b->SetPixels(x, y, b->Pixels(x, y) ^ 0x00FFFFFFu);
                        }});
    struct TRestore {
        ~TRestore() { SetItemRecipeHooks({}); }
    } restore;
    TPrintAssistant assistant;
    TcvBitmap32 page;
    BuildLetterPage(assistant, page);
    EXPECT_EQ(applied, 1);
    const int perInch = int(300 / assistant.Scale);
    const uint32_t c = page.Bits()[size_t(2.5 * perInch) * size_t(page.Width()) + size_t(3.5 * perInch)];
    const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    EXPECT_TRUE(std::abs(r - 55) < 12 && std::abs(g - 215) < 12 && std::abs(b - 215) < 12) << std::hex << c;
}

// The preview shows the laid-out page before the PDF is written, and its layout resolution (the screen's)
// leaves the slot where the template puts it; Cancel in the preview writes nothing. A screen taller than
// 3300 pixels lays a letter page out above 300 pixels per inch: the job then prints at 300 all the same.
TEST_F(PrintImagesTest, ThePreviewComesBeforeThePdfAndKeepsThePage) {
    if (!testkit::InTestChild()) {
        // Again on a private display of 2600 x 3600 pixels (the preview: 3600 / 11 = 327 per inch).
        const std::string numberFile = Dir.File("display");
        const std::string pid = testkit::MustRunTool("Xvfb -displayfd 3 -screen 0 2600x3600x24 -nolisten tcp >/dev/null 3>'" +
                                                     numberFile + "' 2>/dev/null & echo $!");
        std::string number;
        for (int i = 0; i < 200 && number.empty(); ++i) {
            number = testkit::RunTool("cat '" + numberFile + "' 2>/dev/null | tr -d '\\n'");
            if (number.empty()) testkit::RunTool("sleep 0.05");
        }
        ASSERT_FALSE(number.empty()) << "no Xvfb";
        EXPECT_EQ(testkit::RunCurrentTestInChild({{"DISPLAY", ":" + number}}), 0);
        testkit::RunTool("kill " + pid);
    }
    Picture("a.jpg", "-size 300x200 xc:red -quality 95");
    TCollageDesigner designer;
    designer.PageTemplates()->Add();
    designer.SetOrientation(poPortrait);
    for (const TModalResult answer : {mrCancel, mrOk}) {
        SCOPED_TRACE(answer == mrOk ? "OK" : "Cancel");
        const std::string pdf = Dir.File(answer == mrOk ? "previewed.pdf" : "cancelled.pdf");
        PrintDialogAnswer() = [pdf](TPrintAnswer& a) {
            a.ExportFile = pdf;
            a.WithPreview = true;
            return true;
        };
        struct TSeen {
            int Pages = -1, Width = 0;
            TModalResult Answer;
        } seen{-1, 0, answer};
        // Answers the preview once it shows modally, noting what it shows.
        g_timeout_add_full(
            G_PRIORITY_DEFAULT, 5,
            [](gpointer data) -> gboolean {
                auto* s = static_cast<TSeen*>(data);
                for (TCustomForm* f : ScreenForms())
                    if (auto* p = dynamic_cast<TfraPrintPreview*>(f); p && f->Modal() && f->Showing()) {
                        s->Pages = p->PageCount();
                        s->Width = p->Picture() ? p->Picture()->Width() : 0;
                        p->SetModalResult(s->Answer);
                        return G_SOURCE_REMOVE;
                    }
                return G_SOURCE_CONTINUE;
            },
            &seen, nullptr);
        PrintImages(Items.get(), &designer, "", true);
        EXPECT_EQ(seen.Pages, 1);
        EXPECT_GT(seen.Width, 0) << "the page was laid out for the preview";
        if (testkit::InTestChild()) {
            EXPECT_GT(seen.Width, int(8.5 * MaxPrintDpi)) << "laid out above 300 per inch";
        }
        if (answer == mrCancel) {
            EXPECT_FALSE(std::filesystem::exists(pdf));
            continue;
        }
        ASSERT_EQ(Pages(pdf), 1);
        // The slot spans (150, 150) to (1950, 1350) at 300 dots per inch, as without the preview.
        EXPECT_TRUE(Near(Pixel(pdf, 1, 152, 152), 255, 0, 0));
        EXPECT_TRUE(Near(Pixel(pdf, 1, 147, 147), 255, 255, 255));
        EXPECT_TRUE(Near(Pixel(pdf, 1, 1947, 1347), 255, 0, 0));
        EXPECT_TRUE(Near(Pixel(pdf, 1, 1952, 1352), 255, 255, 255));
    }
}

// The bitmap stretched into its rectangle; a caption written from 5, 5 inside it in the small face, and the
// canvas's own source colour back afterwards; no caption, no text.
TEST(DrawBitmapOnCanvasTest, StretchesAndWritesTheCaption) {
    TcvBitmap32 bitmap;
    bitmap.SetSize(20, 10);
    bitmap.Clear(0xFFFFFFFF);
    for (const std::string caption : {"", "Hello"}) {
        SCOPED_TRACE(caption);
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 300, 200);
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, 0, 0, 1);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 1, 0, 0);
        DrawBitmapOnCanvas(cr, &bitmap, 10, 10, 210, 110, caption);
        double r = 0, g = 0, b = 0, a = 0;
        cairo_pattern_get_rgba(cairo_get_source(cr), &r, &g, &b, &a);
        EXPECT_EQ(r, 1);
        EXPECT_EQ(g, 0);
        cairo_surface_flush(surface);
        const auto* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        auto pixel = [&](int x, int y) {
            return *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4) & 0xFFFFFF;
        };
        EXPECT_EQ(pixel(9, 9), 0x0000FFu) << "outside stays";
        EXPECT_EQ(pixel(200, 100), 0xFFFFFFu);
        EXPECT_EQ(pixel(250, 150), 0x0000FFu);
        // Dark text pixels only where the caption is: right of and below (15, 15), within a line of 8 units.
        int inCaption = 0, elsewhere = 0;
        for (int y = 10; y < 110; ++y)
            for (int x = 10; x < 210; ++x) {
                const uint32_t p = pixel(x, y);
                if ((p & 0xFF) > 0x80) continue;
                (x >= 15 && x < 80 && y >= 15 && y < 28 ? inCaption : elsewhere)++;
            }
        EXPECT_EQ(elsewhere, 0);
        if (caption.empty())
            EXPECT_EQ(inCaption, 0);
        else
            EXPECT_GT(inCaption, 10);
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
}

TEST_F(PrintImagesTest, CancelNoTemplateOrAnUnreadablePicturePrintNothing) {
    Picture("one.png", "-size 30x40 xc:green");
    TCollageDesigner designer;
    Spec(designer, BuiltInTemplateSpec(0));
    PrintDialogAnswer() = [](TPrintAnswer&) { return false; };
    PrintImages(Items.get(), &designer, "", true); // cancelled: nothing happens

    TCollageDesigner empty;
    PrintToPdf(Dir.File("none.pdf"), &empty);
    EXPECT_FALSE(std::filesystem::exists(Dir.File("none.pdf")));

    testkit::MustRunTool("printf 'not a jpeg' > '" + Dir.File("bad.jpg") + "'");
    auto* item = Create<TImageItem>();
    item->_FileName(Dir.File("bad.jpg"));
    Items->Add(item);
    Items->Move(Items->Count() - 1, 0); // the bad one first
    std::string heard;
    Application->OnException = [&](TObject*, const std::exception& e) { heard = e.what(); };
    PrintToPdf(Dir.File("bad.pdf"), &designer);
    Application->OnException = nullptr;
    EXPECT_FALSE(heard.empty());
    EXPECT_FALSE(std::filesystem::exists(Dir.File("bad.pdf")));
    EXPECT_FALSE(std::filesystem::exists(Dir.File("bad.pdf.part")));
}

// Without any printer, and without a page template, the user is told in a short notice and nothing prints.
TEST_F(PrintImagesTest, NoPrinterOrNoTemplateIsToldInANotice) {
    Picture("one.png", "-size 30x40 xc:green");
    TNotices notices;
    std::vector<std::string>& shown = notices.Shown;
    auto heard = [&](size_t count) { return notices.Heard(count); };
    TCollageDesigner designer;
    Spec(designer, BuiltInTemplateSpec(0));
    TCollageDesigner empty;

    // GTK lists a file printer on every desktop; with no print back end at all it lists none.
    GtkSettings* settings = gtk_settings_get_default();
    gchar* backends = nullptr;
    g_object_get(settings, "gtk-print-backends", &backends, nullptr);
    g_object_set(settings, "gtk-print-backends", "none", nullptr);
    PrintImages(Items.get(), &designer, "", true);
    g_object_set(settings, "gtk-print-backends", backends, nullptr);
    g_free(backends);
    ASSERT_TRUE(heard(1));
    EXPECT_EQ(shown[0], "No printer found 3000");

    // With a printer, a designer without page templates.
    PrintImages(Items.get(), &empty, "", true);
    ASSERT_TRUE(heard(2));
    EXPECT_EQ(shown[1], "No valid page print template 3000");
}

// After a print through the desktop's print dialog the printer is remembered; the next print asks in the
// dialog again with that printer preselected, and each writes its PDF. A cancelled dialog says so.
TEST_F(PrintImagesTest, EveryPrintGoesThroughTheDialogWithThePrinterRemembered) {
    Picture("red.jpg", "-size 300x200 xc:red -quality 95");
    TCollageDesigner designer;
    Spec(designer, BuiltInTemplateSpec(0));
    // The template's printer settings name the file the file printer writes.
    auto writeTo = [&](const std::string& pdf) {
        const std::string text = "[Print Settings]\noutput-file-format=pdf\noutput-uri=file://" + pdf +
                                 "\noutput-dir=file://" + Dir.Path().string() + "\noutput-basename=" +
                                 std::filesystem::path(pdf).stem().string() + "\n";
        designer.PrinterSetup()->Clear();
        designer.PrinterSetup()->Write(text.data(), int64_t(text.size()));
    };
    // The remembered printer lives in the settings.
    settings_test::TTestSettings stored;
    ReleaseSettingsStore();
    SetSettingsStoreFactory([&stored] { return new settings_test::TTestSettingsStore(stored); });
    struct TForgetSettings {
        ~TForgetSettings() {
            ReleaseSettingsStore();
            SetSettingsStoreFactory(nullptr);
        }
    } forget;
    TNotices notices;
    struct TCase {
        const char* Name;
        TDialogDriver::TMode Mode;
    };
    for (const TCase& c : {TCase{"first", TDialogDriver::Pick}, TCase{"second", TDialogDriver::Preselected},
                           TCase{"third", TDialogDriver::Preselected}}) {
        SCOPED_TRACE(c.Name);
        const std::string pdf = Dir.File(std::string(c.Name) + ".pdf");
        writeTo(pdf);
        TDialogDriver driver;
        driver.Mode = c.Mode;
        driver.Run([&] { PrintImages(Items.get(), &designer, "", true); });
        EXPECT_TRUE(driver.DialogShown);
        EXPECT_EQ(driver.Selected, TDialogDriver::FilePrinter());
        ASSERT_TRUE(std::filesystem::exists(pdf));
        EXPECT_EQ(Pages(pdf), 1);
        EXPECT_TRUE(Near(Pixel(pdf, 1, 1200, 1000), 255, 0, 0));
        EXPECT_EQ(ReadFromRegistry("Defaults", "LastPrintPrinterName", "").AsString(),
                  TDialogDriver::FilePrinter());
    }
    EXPECT_TRUE(notices.Shown.empty()) << notices.Shown.front();

    const std::string pdf = Dir.File("cancelled.pdf");
    writeTo(pdf);
    TDialogDriver driver;
    driver.Mode = TDialogDriver::Cancel;
    driver.Run([&] { PrintImages(Items.get(), &designer, "", true); });
    EXPECT_TRUE(driver.DialogShown);
    EXPECT_FALSE(std::filesystem::exists(pdf));
    ASSERT_TRUE(notices.Heard(1));
    EXPECT_EQ(notices.Shown[0], "Printing cancelled 3000");
}

TEST(PrintTemplatesTest, BuiltInSpecsAndTheTemplateList) {
    TCollageDesigner designer;
    std::string value = BuiltInTemplateSpec(4);
    TPrintAssistant::LoadTemplate(value, &designer);
    EXPECT_EQ(value, "Index Sheet; 3 Columns and 4 Rows");
    EXPECT_EQ(designer.TemplateFileName(), value);
    TCollagePage* page = designer.PageTemplates()->Items(0);
    ASSERT_EQ(page->Slots()->Count(), 12);
    for (int i = 0; i < 12; ++i) {
        TCollageSlot* slot = page->Slots()->Items(i);
        EXPECT_TRUE(slot->RelativeSizes());
        EXPECT_FLOAT_EQ(slot->Width(), 1.0f / 3);
        EXPECT_FLOAT_EQ(slot->Height(), 0.25f);
        EXPECT_NEAR(slot->Left(), (i % 3) / 3.0, 1e-6);
        EXPECT_NEAR(slot->Top(), (i / 3) / 4.0, 1e-6);
        EXPECT_EQ(slot->FitMode(), cfmBestFit);
    }
    // Missing fields keep their defaults.
    TPrintAssistant::ApplyTemplateSpec("Short,2,1,0.5", &designer);
    page = designer.PageTemplates()->Items(0);
    ASSERT_EQ(page->Slots()->Count(), 2);
    EXPECT_EQ(page->Slots()->Items(0)->FitMode(), cfmBestFit);
    EXPECT_EQ(designer.Orientation(), poPortrait);
    EXPECT_NEAR(page->Slots()->Items(0)->Left(), 0.125, 1e-6);
    EXPECT_NEAR(page->Slots()->Items(1)->Left(), 0.625, 1e-6);

    testkit::TempDir dir;
    const std::string saved = PrintTemplatesFolder;
    PrintTemplatesFolder = dir.Path().string() + "/";
    designer.Save(dir.File("Portraits & More.cvprintcol"), false);
    TPrintAssistant assistant;
    auto list = MakeOwned<TStringList>();
    assistant.FillTemplateList(list.get());
    PrintTemplatesFolder = saved;
    ASSERT_EQ(list->Count(), 7 + 2 + 1);
    EXPECT_EQ(list->Names(0), "Full Page");
    EXPECT_EQ(list->Strings(2), "-");
    EXPECT_EQ(list->Strings(8), "-");
    EXPECT_EQ(list->Names(9), "Portraits && More");
    // A file in the list loads as the designer it is.
    std::string file = list->ValueFromIndex(9);
    TCollageDesigner loaded;
    TPrintAssistant::LoadTemplate(file, &loaded);
    EXPECT_EQ(loaded.PageTemplates()->Items(0)->Slots()->Count(), 2);
    EXPECT_EQ(loaded.TemplateFileName(), file);
}

TEST(PrintTemplatesTest, TheMainWindowTemplateLoads) {
    TCollageDesigner designer;
    designer.Load(ZF_FULL_PAGE_TEMPLATE, false);
    ASSERT_EQ(designer.PageTemplates()->Count(), 1);
    TCollagePage* page = designer.PageTemplates()->Items(0);
    ASSERT_EQ(page->Slots()->Count(), 1);
    EXPECT_TRUE(page->Slots()->Items(0)->RelativeSizes());
    EXPECT_EQ(page->Slots()->Items(0)->Width(), 1);
    EXPECT_EQ(page->Slots()->Items(0)->FitMode(), cfmBestFit);
}

class PrintPreviewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitApplication(); }
};

TEST_F(PrintPreviewTest, OnePageDisablesPagingAndNoDialogHidesPrinter) {
    auto owned = MakeOwned<TfraPrintPreview>();
    TfraPrintPreview& preview = *owned;
    preview.SetPageCount(1);
    preview.UpdateDisplay();
    EXPECT_FALSE(preview.tbPrev->Enabled());
    EXPECT_FALSE(preview.tbNext->Enabled());
    EXPECT_EQ(preview.PageText(), "Page 1 of 1");
    EXPECT_FALSE(preview.tbPrinterSetup->Visible());
    EXPECT_EQ(preview.Caption(), "Print Preview");

    TPrinterSetup printer;
    printer.SetTitle("3 images");
    preview.PrinterDialog = &printer;
    preview.SetPageCount(3);
    int renders = 0;
    preview.OnRenderPage = [&](TObject*) { ++renders; };
    preview.UpdateDisplay();
    EXPECT_TRUE(preview.tbPrinterSetup->Visible());
    EXPECT_EQ(preview.Caption(), "Print Preview - 3 images");
    EXPECT_TRUE(preview.tbNext->Enabled());
    preview.tbNext->Click();
    preview.tbNext->Click();
    EXPECT_EQ(preview.CurrentPage, 3);
    EXPECT_FALSE(preview.tbNext->Enabled());
    EXPECT_TRUE(preview.tbPrev->Enabled());
    EXPECT_EQ(preview.PageText(), "Page 3 of 3");
    EXPECT_EQ(renders, 2);
}

TEST_F(PrintPreviewTest, ATemplateWithFewerPagesMovesToItsLastPage) {
    InitBitmapFormats();
    InitImageFormats();
    testkit::TempDir dir;
    auto items = MakeOwned<TList>();
    for (int i = 0; i < 7; ++i) {
        const std::string file = dir.File("p" + std::to_string(i) + ".png");
        testkit::MustRunTool("convert -size 30x20 xc:green '" + file + "'");
        auto* item = Create<TImageItem>();
        item->_FileName(file);
        items->Add(item);
    }
    TPrintAssistant assistant;
    assistant.Images = items.get();
    TCollageDesigner designer;
    std::string value = BuiltInTemplateSpec(2); // one column, two rows: 4 pages
    TPrintAssistant::LoadTemplate(value, &designer);
    assistant.Template()->Assign(designer.PageTemplates()->Items(0));
    auto owned = MakeOwned<TfraPrintPreview>();
    TfraPrintPreview& preview = *owned;
    preview.SetPageCount(assistant.PageCount());
    EXPECT_EQ(preview.PageCount(), 4);
    preview.CurrentPage = 4;
    preview.OnRenderPage = [&](TObject* sender) { assistant.PreviewRenderPage(sender); };
    preview.DoRenderPage();
    EXPECT_GT(preview.Picture()->Width(), 0);
    assistant.PreviewSelectTemplate(&preview, BuiltInTemplateSpec(3)); // six slots: 2 pages
    EXPECT_EQ(preview.PageCount(), 2);
    EXPECT_EQ(preview.CurrentPage, 2);
    preview.UpdateDisplay();
    EXPECT_FALSE(preview.tbNext->Enabled());
    EXPECT_EQ(preview.PageText(), "Page 2 of 2");
    for (int i = 0; i < items->Count(); ++i)
        static_cast<TImageItem*>(items->Items(i))->Free();
    DoneBitmapFormats();
}

// Quitting as a job starts ends the job before its first page: the call returns, nothing is written, and
// the application's loop is free to end. In a child process, as quitting cannot be taken back.
TEST_F(PrintImagesTest, QuittingDuringAPrintEndsTheJob) {
    if (!testkit::InTestChild()) {
        EXPECT_EQ(testkit::RunCurrentTestInChild({}), 0);
        return;
    }
    for (int i = 0; i < 7; ++i)
        Picture("p" + std::to_string(i) + ".jpg", "-size 300x200 xc:blue -quality 95");
    TCollageDesigner designer;
    Spec(designer, BuiltInTemplateSpec(0));
    const std::string pdf = Dir.File("quit.pdf");
    const std::string text = "[Print Settings]\nprinter=Print to File\noutput-file-format=pdf\n"
                             "output-uri=file://" + pdf + "\noutput-dir=file://" + Dir.Path().string() +
                             "\noutput-basename=quit\n";
    designer.PrinterSetup()->Write(text.data(), int64_t(text.size()));
    TDialogDriver driver;
    driver.Mode = TDialogDriver::QuitWhilePrinting;
    driver.Run([&] { PrintImages(Items.get(), &designer, "", true); });
    EXPECT_TRUE(driver.DialogShown);
    EXPECT_EQ(driver.Selected, TDialogDriver::FilePrinter());
    EXPECT_TRUE(Application->Terminated());
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

} // namespace
} // namespace zf
