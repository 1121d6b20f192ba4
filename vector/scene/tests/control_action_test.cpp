// Styled controls linked to actions: the action's values copied in (only into defaults when asked), its
// later changes, text controls taking the caption, the idle update through the scene host, an action that
// is freed, and the published tab order and help context in streams.
#include <gtest/gtest.h>

#include <string>

#include "platform/lcl/actions.h"
#include "rtl/string_stream.h"
#include "vector/scene/background.h"
#include "vector/scene/control.h"
#include "vector/scene/control_action_link.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/resource_objects.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/tests/scene_host_test_support.h"
#include "vector/scene/tests/test_scene.h"

namespace zf {

// A control with a published Text, known to the kit as the text control class for these tests.
class TTestTextControl : public TvxControl {
    // The macro names the class and its base; the registration below and the kit's text class
    // setting both refer to the class through StaticClass().
    ZF_CLASS(TTestTextControl, TvxControl)
public:
    using TvxControl::TvxControl;
    const std::string& Text() const { return FText; }
    void SetText(const std::string& Value) { FText = Value; }

private:
    std::string FText;
};
// Publishing makes Text reachable by name, and its kind is stated as tkWString although the
// accessors use std::string.
ZF_PUBLISHED(TTestTextControl) {
    c.Property("Text", &TTestTextControl::Text, &TTestTextControl::SetText).Kind(tkWString);
}

namespace {

using testing::TTestScene;

class ControlActionTest : public ::testing::Test {
protected:
    // Registering the class lets a stream turn its written class name back into an object, which
    // the tab order test needs when it loads three of these controls.
    static void SetUpTestSuite() {
        VxSceneKitInit();
        VxScenePaintInit();
        RegisterClasses({TTestTextControl::StaticClass()});
    }
    // The text control class is one setting for the whole kit, so it is set before each test and
    // cleared after it; left in place, it would reach other tests in the same program.
    void SetUp() override { VxKitClasses().TextControl = TTestTextControl::StaticClass(); }
    void TearDown() override { VxKitClasses().TextControl = nullptr; }

    // Builds an action that is disabled and has a caption, a hint and a handler. The handler does
    // nothing but is not empty, so a control that took it has an OnClick that tests true. The
    // caller owns the action and must keep it alive while a control uses it.
    static Owned<TAction> MakeAction() {
        auto action = MakeOwned<TAction>();
        action->SetCaption("Open");
        action->SetHint("Opens a picture");
        action->SetEnabled(false);
        action->SetOnExecute([](TObject*) {});
        return action;
    }
};

TEST_F(ControlActionTest, LinkingCopiesTheActionAndFollowsItsChanges) {
    auto action = MakeAction();
    auto control = MakeOwned<TTestTextControl>();
    control->SetAction(action.get());
    EXPECT_EQ(control->GetAction(), action.get());
    EXPECT_EQ(control->Text(), "Open");
    EXPECT_EQ(control->GetHint(), "Opens a picture");
    EXPECT_FALSE(control->Enabled());
    EXPECT_TRUE(control->OnClick());

    // No call is made on the control between these setters and the checks: each change travels
    // from the action through the link by itself.
    action->SetEnabled(true);
    action->SetCaption("Open...");
    action->SetVisible(false);
    EXPECT_TRUE(control->Enabled());
    EXPECT_EQ(control->Text(), "Open...");
    EXPECT_FALSE(control->Visible());

    // A plain control has no text to take.
    auto plain = MakeOwned<TvxControl>();
    plain->SetAction(action.get());
    EXPECT_EQ(plain->GetHint(), "Opens a picture");
    EXPECT_FALSE(plain->ActionLink()->IsCaptionLinked());

    // Letting the action go drops the link object but leaves the copied values. The hint stays at
    // "Opens a picture" although the action's hint changes afterwards.
    control->SetAction(nullptr);
    EXPECT_EQ(control->ActionLink(), nullptr);
    action->SetHint("changed");
    EXPECT_EQ(control->GetHint(), "Opens a picture");
}

// Calls ActionChange directly with its second argument true, without linking first, so the copying
// is checked apart from the link. Each case gives the control's state before the call and the
// state wanted after it.
TEST_F(ControlActionTest, CheckingDefaultsKeepsWhatTheControlSetItself) {
    auto action = MakeAction();
    struct Case {
        const char* what;
        std::string text, hint;
        bool enabled, clickSet;
        std::string wantText, wantHint;
        bool wantEnabled, wantOwnClick;
    } cases[] = {
        {"all at their defaults", "", "", true, false, "Open", "Opens a picture", false, false},
        {"own values stay", "Mine", "my hint", true, true, "Mine", "my hint", false, true},
        {"a text equal to the name counts as default", "Button1", "", false, false, "Open", "Opens a picture", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto control = MakeOwned<TTestTextControl>();
        // The name is set in each case, but it matters in the third: the text "Button1" equals the
        // name, so it is treated as unset and becomes "Open".
        control->SetName("Button1");
        control->SetText(c.text);
        control->SetHint(c.hint);
        // Enabled is judged on its own. In the second case the control keeps its text, hint and
        // click handler, yet true is the default for Enabled, so the action's false still replaces
        // it.
        control->SetEnabled(c.enabled);
        int ownClicks = 0;
        if (c.clickSet) control->SetOnClick([&](TObject*) { ++ownClicks; });
        control->ActionChange(action.get(), true);
        EXPECT_EQ(control->Text(), c.wantText);
        EXPECT_EQ(control->GetHint(), c.wantHint);
        EXPECT_EQ(control->Enabled(), c.wantEnabled);
        // A handler is present in each case, either the control's own or the one copied from the
        // action. The counter tells which one ran: 1 for the control's own, 0 for the action's.
        control->OnClick()(control.get());
        EXPECT_EQ(ownClicks, c.wantOwnClick ? 1 : 0);
    }

    // Only custom actions are read.
    auto basic = MakeOwned<TBasicAction>();
    auto control = MakeOwned<TTestTextControl>();
    // The basic action is passed without the check for defaults, so a control left unchanged shows
    // that the kind of action decides, not the control's values.
    control->ActionChange(basic.get(), false);
    EXPECT_TRUE(control->Enabled());
}

TEST_F(ControlActionTest, TheSceneLetsActionsUpdateWhenIdleAndFreedActionsAreForgotten) {
    TvxCustomScene* scene = testing::MakeRecordedScene();
    auto* root = Create<TvxBackground>();
    scene->AddObject(root);
    auto* control = Create<TvxControl>();
    control->SetParent(root);
    auto* action = Create<TAction>();
    int updates = 0;
    action->SetOnUpdate([&](TObject*) { ++updates; });
    control->SetAction(action);
    // The idle pass goes from the scene to the linked action, whose update handler runs once.
    scene->InitiateAction();
    EXPECT_EQ(updates, 1);

    // The action is freed while the control is still linked to it. The control must drop its
    // pointer at that moment, or the next idle pass would call into freed memory.
    action->Free();
    EXPECT_EQ(control->GetAction(), nullptr);
    scene->InitiateAction();
    scene->Free();
}

TEST_F(ControlActionTest, TabOrderAndHelpContextInStreams) {
    auto* root = Create<TvxBackground>();
    TTestScene scene;
    scene.AddObject(root);
    TvxControl* controls[3];
    for (int i = 0; i < 3; ++i) {
        controls[i] = Create<TTestTextControl>();
        controls[i]->SetName("C" + std::to_string(i));
        controls[i]->SetParent(root);
    }
    // The controls start at 0, 1 and 2 in the order they were added. Moving C2 to 0 pushes C0 to 1
    // and C1 to 2, while the order of the children stays C0, C1, C2; hence the expected 1, 2, 0 in
    // the copy.
    controls[2]->SetTabOrder(0);
    ASSERT_EQ(controls[0]->TabOrder(), 1);
    TStringStream text;
    root->SaveToStream(&text);
    EXPECT_NE(text.DataString().find("TabOrder = 0"), std::string::npos);
    auto* copy = Create<TvxBackground>();
    TTestScene other;
    other.AddObject(copy);
    // Saving left the position at the end of the text, so it goes back to the start before
    // loading.
    text.SetPosition(0);
    copy->LoadFromStream(&text);
    ASSERT_EQ(copy->ChildrenCount(), 3);
    const int expected[] = {1, 2, 0};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(copy->Children(i)->Visual()->TabOrder(), expected[i]) << copy->Children(i)->Name();

    // A help context the action supplies is not stored with the control.
    auto action = MakeOwned<TAction>();
    action->SetHelpContext(42);
    controls[1]->SetHelpContext(42);
    controls[1]->SetAction(action.get());
    TStringStream linked;
    controls[1]->SaveToStream(&linked);
    EXPECT_EQ(linked.DataString().find("HelpContext"), std::string::npos);
    // The control is still linked, but 7 no longer equals the action's 42, so the value is now the
    // control's own and has to be written.
    controls[1]->SetHelpContext(7);
    TStringStream own;
    controls[1]->SaveToStream(&own);
    EXPECT_NE(own.DataString().find("HelpContext = 7"), std::string::npos);

    // Both scenes are locals that outlive the roots freed here, so each root is taken out first
    // and no scene is left holding a freed object.
    other.RemoveObject(copy);
    copy->Free();
    scene.RemoveObject(root);
    root->Free();
}

} // namespace
} // namespace zf
