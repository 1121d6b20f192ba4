// Actions tell their links of every change: each property's own operation with the new value (while the
// old one is still the action's), then the change notification; a freed action leaves its links empty.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/lcl/actions.h"

namespace zf {
namespace {

// Writes each notification it receives into Log as text, so a test can compare both the order and
// the values. The overrides don't call the inherited versions.
class TRecordingLink : public TActionLink {
public:
    using TActionLink::TActionLink;
    std::vector<std::string> Log;
    void SetCaption(const std::string& Value) override {
        // The action is asked for its caption during the call, which proves it still holds the old
        // one: the first change logs nothing after "over ".
        Log.push_back("caption " + Value + " over " + static_cast<TCustomAction*>(Action())->Caption());
    }
    void SetEnabled(bool Value) override { Log.push_back(Value ? "enabled" : "disabled"); }
    void SetHelpType(THelpType Value) override { Log.push_back(Value == htKeyword ? "keyword" : "context"); }
    void SetOnExecute(const TNotifyEvent& Value) override { Log.push_back(Value ? "handler" : "no handler"); }
};

TEST(ActionTest, ChangesReachEveryLinkWithTheNewValue) {
    auto action = MakeOwned<TAction>();
    auto first = MakeOwned<TRecordingLink>();
    auto second = MakeOwned<TRecordingLink>();
    int changes = 0;
    // Only the first link gets this handler, so the count below is 4, one for each real change,
    // and not 8 for two links. The repeated caption adds none.
    first->SetOnChange([&](TObject* Sender) {
        EXPECT_EQ(Sender, action.get());
        ++changes;
    });
    first->SetAction(action.get());
    second->SetAction(action.get());

    action->SetCaption("Open");
    action->SetCaption("Open"); // unchanged: nothing
    action->SetEnabled(false);
    action->SetHelpType(htKeyword);
    action->SetOnExecute([](TObject*) {});
    const std::vector<std::string> expected = {"caption Open over ", "disabled", "keyword", "handler"};
    EXPECT_EQ(first->Log, expected);
    EXPECT_EQ(second->Log, expected);
    EXPECT_EQ(changes, 4);

    // A detached link must hear nothing more, while the one still attached logs the next change.
    second->SetAction(nullptr);
    action->SetEnabled(true);
    EXPECT_EQ(second->Log.size(), expected.size());
    EXPECT_EQ(first->Log.back(), "enabled");
}

TEST(ActionTest, ExecuteUpdateAndHintsGoThroughTheAction) {
    auto action = MakeOwned<TAction>();
    auto link = MakeOwned<TActionLink>();
    // Execute reports whether a handler ran: false here without an action, and false again below
    // with an action that has no OnExecute.
    EXPECT_FALSE(link->Execute());
    link->SetAction(action.get());
    EXPECT_TRUE(link->IsCaptionLinked());
    int executed = 0, updated = 0;
    EXPECT_FALSE(link->Execute());
    action->SetOnExecute([&](TObject*) { ++executed; });
    action->SetOnUpdate([&](TObject*) { ++updated; });
    EXPECT_TRUE(link->Execute());
    EXPECT_TRUE(link->Update());
    EXPECT_EQ(executed, 1);
    EXPECT_EQ(updated, 1);

    std::string hint = "Opens";
    EXPECT_TRUE(link->DoShowHint(hint));
    // Both arguments are references: the edited text reaches the caller even though CanShow makes
    // DoShowHint return false.
    action->SetOnHint([](std::string& HintStr, bool& CanShow) {
        HintStr += " a file";
        CanShow = false;
    });
    EXPECT_FALSE(link->DoShowHint(hint));
    EXPECT_EQ(hint, "Opens a file");
}

TEST(ActionTest, AFreedActionLeavesItsLinksEmpty) {
    // Created without an owning wrapper because the test frees the action itself while the link
    // lives on.
    auto* action = Create<TAction>();
    auto link = MakeOwned<TActionLink>();
    link->SetAction(action);
    action->Free();
    EXPECT_EQ(link->Action(), nullptr);
    EXPECT_FALSE(link->IsCaptionLinked());
    EXPECT_FALSE(link->Execute());

    // A link freed first leaves the action's list.
    auto kept = MakeOwned<TAction>();
    auto* gone = Create<TRecordingLink>();
    gone->SetAction(kept.get());
    gone->Free();
    // No expectation follows; the point is that this change must not reach the link freed above.
    kept->SetCaption("still fine");
}

} // namespace
} // namespace zf
