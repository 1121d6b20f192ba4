// The edit lock of a web-album template: the password is typed into a masked prompt, a right one is kept
// for the run (no second prompt), a wrong or cancelled one keeps the template locked. And resources pasted
// from the clipboard.
#include <glib.h>
#include <gtest/gtest.h>

#include <functional>

#include "collection/templates/html_template.h"
#include "controls/unit_services.h"
#include "helpers/ui/input_query_frame.h"
#include "model/html_resources.h"
#include "model/tests/model_fixture.h"
#include "platform/lcl/clipboard.h"
#include "platform/lcl/screen.h"
#include "vector/controls/controls_start.h"
#include "vector/controls/text_box.h"
#include "testkit/run_tool.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf {
namespace {

using namespace testing_scene;

// Looks through the open forms for a prompt that is both on screen and modal, and gives null when
// there is none. Asking for modal too keeps Answer from closing a prompt that has not begun to
// wait.
TfraInputQuery* ShowingQuery() {
    for (TCustomForm* form : ScreenForms())
        if (auto* frame = dynamic_cast<TfraInputQuery*>(form); frame && frame->Showing() && frame->Modal())
            return frame;
    return nullptr;
}

// ValidatePassword() does not return until its prompt is closed, so a test arms the reply first
// with Answer(), and a GLib timer delivers it while the prompt is waiting. FPrompts counts the
// prompts answered, and FMasked tells whether the last one hid its text.
class TemplateLock : public TModelTest {
protected:
    static void SetUpTestSuite() {
        StartSceneGui();
        VxControlsKitInit();
        ControlSetInit();
    }
    void TearDown() override {
        // A timer that never found its prompt still points at this fixture, so it has to go before
        // the fixture does.
        if (FPoll) g_source_remove(FPoll);
        Pump(20);
        TModelTest::TearDown();
    }
    // Answers the next prompt with typed (OK) or cancels it.
    void Answer(const std::string& typed, bool ok = true) {
        // The step keeps copies of typed and ok, as it runs after Answer has returned; false means
        // no prompt yet, try again.
        FStep = [this, typed, ok] {
            auto* query = ShowingQuery();
            if (!query) return false;
            ++FPrompts;
            FMasked = query->ValueBox()->Password();
            query->ValueBox()->SetText(typed);
            query->Finalize(ok ? mrOk : mrCancel);
            return true;
        };
        FPoll = g_timeout_add(
            10,
            [](gpointer self) -> gboolean {
                auto* test = static_cast<TemplateLock*>(self);
                if (!test->FStep()) return G_SOURCE_CONTINUE;
                // Returning G_SOURCE_REMOVE ends the timer, so its id is forgotten here; TearDown
                // would otherwise remove a source that is gone.
                test->FPoll = 0;
                return G_SOURCE_REMOVE;
            },
            this);
    }
    std::function<bool()> FStep;
    guint FPoll = 0;
    int FPrompts = 0;
    bool FMasked = false;
};

TEST_F(TemplateLock, RightPasswordIsKeptWrongOrCancelledStaysLocked) {
    auto t = MakeOwned<THTMLTemplate>();
    t->GetNewGUID();
    t->SetEditPassword(THTMLTemplate::PasswordDigest("Open sesame"));

    Answer("open sesame");
    EXPECT_FALSE(t->ValidatePassword()) << "letter case counts";
    EXPECT_EQ(FPrompts, 1);
    EXPECT_TRUE(FMasked) << "the entry is not shown";

    Answer("", false);
    EXPECT_FALSE(t->ValidatePassword());
    EXPECT_EQ(FPrompts, 2);

    Answer("Open sesame");
    EXPECT_TRUE(t->ValidatePassword());
    EXPECT_EQ(FPrompts, 3);
    // No answer is armed here, so a prompt would be left waiting.
    EXPECT_TRUE(t->ValidatePassword()) << "kept for the run: no prompt";
    EXPECT_EQ(FPrompts, 3);

    // The second template has the same digest but its own GUID, so a password accepted for one
    // does not unlock the other.
    auto other = MakeOwned<THTMLTemplate>();
    other->GetNewGUID();
    other->SetEditPassword(t->EditPassword());
    Answer("wrong");
    EXPECT_FALSE(other->ValidatePassword()) << "another template asks for itself";
    EXPECT_EQ(FPrompts, 4);
}

// A picture on the clipboard becomes a JPEG resource; an empty clipboard changes nothing.
TEST_F(TemplateLock, PastedPictureBecomesAJpegResource) {
    const std::string png = FDir.File("clip.png");
    testkit::MustRunTool("convert -size 30x20 xc:orange '" + png + "'");
    auto r = MakeOwned<THTMLResource>();
    Clipboard()->SetAsText("no picture");
    Pump(20);
    EXPECT_FALSE(r->Paste());
    EXPECT_EQ(r->StreamSize(), 0);
    Clipboard()->SetFormat(CF_PNG, testkit::ReadFileBytes(png));
    Pump(20);
    ASSERT_TRUE(r->Paste());
    EXPECT_EQ(r->Extension(), ".jpg");
    const std::string jpg = FDir.File("pasted.jpg");
    ASSERT_TRUE(r->Save(jpg));
    // identify reads the file's contents, so this shows that the picture was re-encoded, not just
    // given a new extension, and kept its size.
    EXPECT_EQ(testkit::MustRunTool("identify -format '%m %wx%h' '" + jpg + "'"), "JPEG 30x20");
}

} // namespace
} // namespace zf
