// The parameter editor frame: borderless and without a parameter when new, watching the one it is given,
// shown by a refresh when hidden, and created by its class name once registered.

#include <gtest/gtest.h>

#include "platform/lcl/tests_gui/lcl_gui_fixture.h"
#include "xmp/editor/param_editor_frame.h"
#include "xmp/params/macro_param.h"

namespace zf::testing_lcl {
namespace {

using ParamEditorFrame = LclGui;

TEST_F(ParamEditorFrame, NewRefreshedAndByName) {
    Owned<TMacroParamEditorFrame> frame(Create<TMacroParamEditorFrame>(nullptr));
    EXPECT_EQ(frame->BorderStyle(), bsNone);
    EXPECT_EQ(frame->Param(), nullptr);
    auto param = MakeOwned<TMacroParam>();
    frame->SetParam(param.get());
    EXPECT_EQ(frame->Param(), param.get());

    ASSERT_FALSE(frame->Showing());
    // Sized before it shows: a size set just after the first show can be undone by the show's own late
    // configure event.
    frame->SetBounds(10, 10, 120, 80);
    frame->RefreshContent();
    ASSERT_TRUE(PumpUntil([&] { return frame->Showing() && frame->Width() == 120; }));
    frame->RefreshContent();
    Pump(50);
    EXPECT_TRUE(frame->Showing());
    EXPECT_EQ(frame->Width(), 120) << "a visible frame is left as it is";
    // The window manager sees no decorations asked for.
    EXPECT_FALSE(gtk_window_get_decorated(GTK_WINDOW(frame->Handle())));
    frame->Hide();

    // The parameter is its owner's: freed, the frame has none.
    param.reset();
    EXPECT_EQ(frame->Param(), nullptr);

    RegisterParamEditorFrame();
    EXPECT_EQ(GetClass("tmacroparameditorframe"), TMacroParamEditorFrame::StaticClass());
}

} // namespace
} // namespace zf::testing_lcl
