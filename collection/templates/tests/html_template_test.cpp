/*
 * Checks a web-album template from its defaults to its stored form. The first tests use a template
 * made on its own: preset texts and sizes, the pattern bitmap whose pixels mark the cells that
 * hold pictures, the older image-size fields and the lookup of resources by name. The later ones
 * fill a template inside a TTemplateModel, save it and load it into a second model, so the values
 * compared can have come only from the file.
 */
#include <gtest/gtest.h>

#include "collection/templates/html_template.h"
#include "layout/bitmap/layout_graphic.h"
#include "effects/effect_object.h"
#include "effects/overlays/frame_design.h"
#include "effects/overlays/frame_layer.h"
#include "effects/overlays/watermark.h"
#include "effects/resize_settings.h"
#include "layout/collage/image_caption.h"
#include "model/html_resources.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

TEST(HtmlTemplateTest, NewTemplateAndItsPattern) {
    auto t = MakeOwned<THTMLTemplate>();
    EXPECT_EQ(t->TemplateBackColor(), 0x3FA7FFu);
    EXPECT_EQ(t->AlbumHeader()->Strings(2), "<title>Album - %AlbumName</title>");
    EXPECT_EQ(t->TemplateBody()->Count(), 7);
    EXPECT_EQ(t->ResizeSettings()->Width(), 480);
    EXPECT_EQ(t->ResizeSettings()->Filter(), ifLinear);
    EXPECT_EQ(t->HTMLExtension(), ".htm");
    EXPECT_EQ(t->ColorScheme(4), 0xFFu);
    // The pattern starts as 5 columns by 4 rows with all 20 cells marked; cell (4, 3) is the last
    // corner, as both indexes count from 0.
    EXPECT_EQ(t->PatternCount(), 20);
    EXPECT_TRUE(t->XYValue(4, 3));
    EXPECT_EQ(t->FrameDesign()->FrameName(), "Image Frame");
    EXPECT_EQ(t->FrameDesign()->FramingStyle(), frAdditive);
    EXPECT_EQ(t->ThumbFrameDesign()->FrameName(), "Thumb Frame");
    EXPECT_EQ(t->ThumbFrameDesign()->FramingStyle(), frFit);
    EXPECT_EQ(t->FrameDesign()->Framers()->Count(), 0);

    // A cell not in the pattern colour holds no picture.
    t->Pattern()->Bitmap()->SetPixel(1, 2, 0xFFFFFFFF);
    EXPECT_FALSE(t->XYValue(1, 2));
    EXPECT_EQ(t->PatternCount(), 19);
    // Going from 5 to 3 columns leaves the 4 rows alone, so the grid now has 3 x 4 = 12 cells.
    t->SetTemplateCols(3);
    EXPECT_EQ(t->Pattern()->Width(), 3);
    EXPECT_EQ(t->Pattern()->Height(), 4);

    // Without a pattern the whole grid counts: all 12 cells hold pictures, even (1, 2) that was
    // cleared above, and the bitmap is emptied.
    t->SetUsePattern(false);
    EXPECT_EQ(t->PatternCount(), 12);
    EXPECT_TRUE(t->XYValue(1, 2));
    EXPECT_TRUE(t->Pattern()->IsEmpty());

    t->Clear();
    EXPECT_EQ(t->AlbumHeader()->Count(), 0);
    EXPECT_EQ(t->ImageFooter()->Count(), 0);
}

TEST(HtmlTemplateTest, OlderImageSizeIsCarriedIntoTheResizeSettingsOnce) {
    auto t = MakeOwned<THTMLTemplate>();
    // The one older size stands for both sides, so 640 becomes width and height. ImageSize reads 0
    // afterwards, so nothing is left that could overwrite the 800 set below.
    t->SetImageSize(640);
    t->SetFilter(ifLanczos3);
    t->SetInterpolated(true);
    TResizeSettings* r = t->ResizeSettings();
    EXPECT_EQ(r->Width(), 640);
    EXPECT_EQ(r->Height(), 640);
    EXPECT_EQ(r->Filter(), ifLanczos3);
    EXPECT_TRUE(r->Interpolated());
    EXPECT_EQ(t->ImageSize(), 0);
    r->SetWidth(800);
    EXPECT_EQ(t->ResizeSettings()->Width(), 800) << "a second read changes nothing";
}

TEST(HtmlTemplateTest, NamedResourcesAndTheEditLock) {
    auto t = MakeOwned<THTMLTemplate>();
    THTMLResource* logo = t->Resources()->Add();
    logo->SetResourceName("Logo");
    EXPECT_EQ(t->InprintResource(), nullptr);
    // The name was stored as "Logo": lookup ignores letter case, and a name that matches no
    // resource gives null.
    t->SetInprint("LOGO");
    EXPECT_EQ(t->InprintResource(), logo);
    t->SetFolderRes("missing");
    EXPECT_EQ(t->FolderResource(), nullptr);
    EXPECT_TRUE(t->ValidatePassword()) << "no password: nothing is asked";
    // Equal passwords must give equal digests, as the template is given the digest and not the
    // password; a change of letter case gives another one.
    EXPECT_EQ(THTMLTemplate::PasswordDigest("secret"), THTMLTemplate::PasswordDigest("secret"));
    EXPECT_NE(THTMLTemplate::PasswordDigest("secret"), THTMLTemplate::PasswordDigest("Secret"));
}

TEST(HtmlTemplateTest, ModelRoundTripsByteForByte) {
    testkit::TempDir dir;
    TTemplateModel model;
    THTMLTemplate* t = model.Template();
    t->SetTemplateName("Holiday");
    t->AlbumBody()->Add("line with \"quotes\", and a comma");
    t->CSS()->Add("body { color: red }");
    // Two of the four rows go, leaving 5 x 2 = 10 marked cells; clearing (0, 0) makes the 9
    // expected after loading.
    t->SetTemplateRows(2);
    t->Pattern()->Bitmap()->SetPixel(0, 0, 0xFF000000);
    t->SetEditPassword(THTMLTemplate::PasswordDigest("pw"));
    t->ImageCaption()->CaptionText()->SetText("Caption %ImageName");
    THTMLResource* r = t->Resources()->Add();
    r->SetResourceName("back");
    r->SetExtension(".png");
    r->Stream()->Write("\x89PNG data", 9);
    t->PreScript()->Add("begin end.");
    t->FrameDesign()->Watermarks()->Add()->SetWidthPerc(40);
    t->ThumbFrameDesign()->SetFrameName("Thin");
    const std::string first = dir.File("first.cvtemplate");
    model.Save(first, false);

    TTemplateModel loaded;
    loaded.Load(first, false);
    THTMLTemplate* l = loaded.Template();
    EXPECT_EQ(l->TemplateName(), "Holiday");
    EXPECT_EQ(l->AlbumBody()->Strings(l->AlbumBody()->Count() - 1), "line with \"quotes\", and a comma");
    EXPECT_EQ(l->CSS()->Text(), "body { color: red }\n");
    EXPECT_EQ(l->Pattern()->Height(), 2);
    EXPECT_EQ(l->PatternCount(), 9) << "the kept cells keep their marks";
    EXPECT_FALSE(l->XYValue(0, 0));
    EXPECT_EQ(l->EditPassword(), t->EditPassword());
    ASSERT_EQ(l->Resources()->Count(), 1);
    EXPECT_EQ(l->Resources()->Items(0)->StreamSize(), 9);
    EXPECT_EQ(l->ImageCaption()->CaptionText()->Strings(0), "Caption %ImageName");
    EXPECT_EQ(l->BatchEffects()->Count(), 0);
    ASSERT_EQ(l->FrameDesign()->Watermarks()->Count(), 1);
    EXPECT_EQ(l->FrameDesign()->Watermarks()->Items(0)->WidthPerc(), 40);
    EXPECT_EQ(l->FrameDesign()->FramingStyle(), frAdditive);
    EXPECT_EQ(l->ThumbFrameDesign()->FrameName(), "Thin");
    const std::string second = dir.File("second.cvtemplate");
    loaded.Save(second, false);
    // Equal bytes also cover what is not read back above, such as the script and the resource's
    // extension: a value saved at first but lost on loading would make the second file differ.
    EXPECT_EQ(testkit::ReadFileBytes(second), testkit::ReadFileBytes(first));

    // Cut files are refused, whatever the cut; nothing escapes but the reader's error.
    const std::string whole = testkit::ReadFileBytes(first);
    // The cuts run from 3 bytes to a file short of its last byte. A new model is used for each, so
    // one failed load cannot affect the next.
    for (size_t cut : {size_t(3), size_t(40), whole.size() / 2, whole.size() - 30, whole.size() - 1}) {
        const std::string part = dir.File("cut.cvtemplate");
        testkit::WriteFileBytes(part, whole.substr(0, cut));
        TTemplateModel bad;
        EXPECT_ANY_THROW(bad.Load(part, false)) << cut;
    }
}

TEST(HtmlTemplateTest, FrameDesignLayersAreStored) {
    testkit::TempDir dir;
    TTemplateModel model;
    // The sizes differ, 7 and 3, so a mix-up of the two designs would show.
    model.Template()->FrameDesign()->AddFramer()->SetFrameSize(7);
    model.Template()->ThumbFrameDesign()->AddFramer()->SetFrameSize(3);
    model.Save(dir.File("framed.cvtemplate"), false);
    TTemplateModel loaded;
    loaded.Load(dir.File("framed.cvtemplate"), false);
    ASSERT_EQ(loaded.Template()->FrameDesign()->Framers()->Count(), 1);
    EXPECT_EQ(loaded.Template()->FrameDesign()->Framers()->Items(0)->FrameSize(), 7);
    ASSERT_EQ(loaded.Template()->ThumbFrameDesign()->Framers()->Count(), 1);
    EXPECT_EQ(loaded.Template()->ThumbFrameDesign()->Framers()->Items(0)->FrameSize(), 3);
}

} // namespace
} // namespace zf
