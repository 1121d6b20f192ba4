// The path designer in a real window: the preview follows the memo (and stops while hidden), "Paste" puts
// the clipboard's text in place of the memo's, and OK or Cancel end the modal run.
#include <gtest/gtest.h>

#include "platform/lcl/application.h"
#include "platform/lcl/clipboard.h"
#include "vector/controls/designers/path_data_designer.h"
#include "vector/controls/memo.h"
#include "vector/controls/tests_gui/designers_fixture.h"
#include "vector/core/path_data.h"
#include "vector/scene/background.h"
#include "vector/scene/path_object.h"

namespace zf {
namespace {

using namespace designertest;
using testing_scene::Pump;

class PathDataDesignerTest : public DesignersFixture {};

TEST_F(PathDataDesignerTest, ThePreviewFollowsTheMemo) {
    Owned<TvxPathDataDesigner> form(Create<TvxPathDataDesigner>(Application));
    form->Show();
    Pump(50);
    form->PathData()->SetText("M 0 0 L 10 0 L 10 20 Z");
    EXPECT_EQ(form->previewPath()->Data()->Count(), 4);
    const TvxRect bounds = form->previewPath()->Data()->GetBounds();
    EXPECT_FLOAT_EQ(bounds.Right, 10);
    EXPECT_FLOAT_EQ(bounds.Bottom, 20);

    // A text the reader cannot use: the memo keeps it, the preview shows what the reader made of it.
    form->PathData()->SetText("M 5 5 L oops");
    EXPECT_EQ(form->PathData()->Text(), "M 5 5 L oops");
    TvxPathData read;
    read.SetData("M 5 5 L oops");
    EXPECT_EQ(form->previewPath()->Data()->Count(), read.Count());

    form->previewLayout()->SetVisible(false);
    form->PathData()->SetText("M 0 0 L 1 1 L 2 2 L 3 3 Z");
    EXPECT_EQ(form->previewPath()->Data()->Count(), read.Count()) << "a hidden preview stays as it was";
}

TEST_F(PathDataDesignerTest, PasteReplacesTheTextAndOkEndsTheRun) {
    Owned<TvxPathDataDesigner> form(Create<TvxPathDataDesigner>(Application));
    form->PathData()->SetText("M 1 1 L 2 2");
    Clipboard()->SetAsText("M 0 0 L 30 0 L 30 30 Z");
    WhenModal([&] { return form->Modal() && form->Showing(); },
              [&] {
                  form->Button1Click(nullptr);
                  form->Button2Click(nullptr);
              });
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_EQ(form->PathData()->Text(), "M 0 0 L 30 0 L 30 30 Z");
    EXPECT_FLOAT_EQ(form->previewPath()->Data()->GetBounds().Right, 30);

    form->Hide();
    WhenModal([&] { return form->Modal() && form->Showing(); }, [&] { form->Button3Click(nullptr); });
    EXPECT_EQ(form->ShowModal(), mrCancel);
}

} // namespace
} // namespace zf
