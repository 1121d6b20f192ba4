/*
 * Checks the shortcut registry through its public calls: how a key becomes a value and its text,
 * which module's action runs, and what switching off, replacing, pausing and freeing do to that.
 * The fixture gives each of its tests a registry of its own; handlers made by Runs append names to
 * a list, which shows what ran and in which order. The last test goes through the program-wide
 * registry instead and frees it at the end.
 */
#include "framework/forms/shortcuts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/trace.h"
#include "platform/lcl/keys.h"
#include "rtl/memory_stream.h"

namespace zf {
namespace {

using lcl::ssAlt;
using lcl::ssCtrl;
using lcl::ssMeta;
using lcl::ssShift;
using lcl::ssSuper;

// The value is the key code plus the modifier bits: 'S' is 0x53, and with Ctrl's 0x4000 it gives
// 0x4053. The text names the modifiers in the fixed order Shift, Ctrl, Alt, Win, and ssMeta and
// ssSuper share one bit. The codes 256 and 0xFFFF don't fit the low byte, so the whole value is 0,
// Ctrl included.
TEST(ShortcutEncoding, KeyAndShiftStateMakeOneValueAndItsText) {
    struct TRow {
        uint16_t Key;
        lcl::TShiftState Shift;
        TShortCut Value;
        const char* Text;
    };
    const TRow rows[] = {
        {'S', {ssCtrl}, 0x4053, "Ctrl+S"},
        {'Z', {ssCtrl, ssShift}, 0x605A, "Shift+Ctrl+Z"},
        {VK_F1 + 3, {ssAlt}, 0x8073, "Alt+F4"},
        {VK_DELETE, {}, 0x002E, "Del"},
        {VK_ADD, {ssCtrl}, 0x406B, "Ctrl+Num +"},
        {'1', {ssShift}, 0x2031, "Shift+1"},
        {'E', {ssMeta}, 0x1045, "Win+E"},
        {'E', {ssSuper}, 0x1045, "Win+E"},
        {VK_OEM_PLUS, {ssCtrl}, 0x40BB, "Ctrl++"},
        {VK_OEM_MINUS, {ssCtrl}, 0x40BD, "Ctrl+-"},
        {'A', {ssShift, ssCtrl, ssAlt, ssMeta}, 0xF041, "Shift+Ctrl+Alt+Win+A"},
        {256, {ssCtrl}, 0, ""},
        {0xFFFF, {}, 0, ""},
    };
    for (const TRow& r : rows) {
        const TShortCut value = ShortCut(r.Key, r.Shift);
        EXPECT_EQ(value, r.Value) << r.Text;
        auto action = MakeOwned<TxomShortcutAction>();
        action->SetCaption("Do");
        action->SetShortcut(value);
        // For the rows with value 0 the key text is empty, and the parentheses are still expected:
        // "Do ()".
        EXPECT_EQ(action->DisplayText(), std::string("Do (") + r.Text + ")") << r.Text;
    }
}

class Shortcuts : public ::testing::Test {
protected:
    Owned<TxomShortcutModules> Modules = MakeOwned<TxomShortcutModules>();
    std::vector<std::string> Ran;
    // The returned handler captures this, so it must not run after the fixture is gone. It also
    // checks that Sender is the action itself and not the module or the registry.
    TNotifyEvent Runs(const std::string& name) {
        return [this, name](TObject* sender) {
            EXPECT_TRUE(dynamic_cast<TxomShortcutAction*>(sender));
            Ran.push_back(name);
        };
    }
    const TShortCut CtrlS = ShortCut('S', {ssCtrl});
};

TEST_F(Shortcuts, TheDefaultModuleComesFirstThenTheModulesInOrder) {
    TxomShortcutModule* first = Modules->AddModule("Editor");
    TxomShortcutModule* second = Modules->AddModule("Viewer");
    // Viewer gets its action before Editor does, so the result below can only come from the order
    // of the modules, not from the order of the bindings.
    second->AddAction(CtrlS, "Save view", Runs("viewer"));
    first->AddAction(CtrlS, "Save", Runs("editor"));
    EXPECT_TRUE(Modules->HandleShortcut(CtrlS));
    EXPECT_EQ(Ran, (std::vector<std::string>{"editor"}));
    Modules->DefaultModule()->AddAction(CtrlS, "Save all", Runs("default"));
    EXPECT_TRUE(Modules->HandleShortcut(CtrlS));
    EXPECT_EQ(Ran.back(), "default");
    EXPECT_FALSE(Modules->HandleShortcut(ShortCut('Q', {ssCtrl})));
    EXPECT_EQ(Ran.size(), 2u);
}

TEST_F(Shortcuts, ARefusedActionDoesNotRunAndTheNextModuleIsTried) {
    TxomShortcutModule* first = Modules->AddModule("Editor");
    TxomShortcutModule* second = Modules->AddModule("Viewer");
    first->AddAction(CtrlS, "Save", Runs("editor"));
    second->AddAction(CtrlS, "Save view", Runs("viewer"));
    TxomShortcutAction* asked = nullptr;
    first->SetOnAcceptAction([&](TObject* sender, TxomShortcutAction* action, bool& accept) {
        EXPECT_EQ(sender, first);
        asked = action;
        accept = false;
    });
    EXPECT_TRUE(Modules->HandleShortcut(CtrlS));
    EXPECT_EQ(asked, first->FindAction(CtrlS));
    EXPECT_EQ(Ran, (std::vector<std::string>{"viewer"}));
    second->SetOnAcceptAction([](TObject*, TxomShortcutAction*, bool& accept) { accept = false; });
    EXPECT_FALSE(Modules->HandleShortcut(CtrlS)) << "nobody accepted: the key goes on to the control";
}

TEST_F(Shortcuts, ADisabledActionNeverHandlesItsKey) {
    TxomShortcutModule* module = Modules->AddModule("Editor");
    module->AddAction(CtrlS, "Save", Runs("editor"))->SetEnabled(false);
    Modules->AddModule("Viewer")->AddAction(CtrlS, "Save view", Runs("viewer"));
    EXPECT_TRUE(Modules->HandleShortcut(CtrlS));
    EXPECT_EQ(Ran, (std::vector<std::string>{"viewer"}));
    EXPECT_FALSE(module->FindAction(CtrlS)->Execute());
}

TEST_F(Shortcuts, AddingTheSameShortcutReplacesTheActionAndTakesTheListsState) {
    TxomShortcutModule* module = Modules->AddModule("Editor");
    module->AddAction(CtrlS, "Save", Runs("old"));
    module->AddAction(ShortCut('O', {ssCtrl}), "Open", Runs("open"));
    module->SetEnabled(false);
    // Switching the module off also reached the list's Enabled, which the new action takes over.
    // The list held Ctrl+S and Ctrl+O, so replacing one still leaves two.
    TxomShortcutAction* replaced = module->AddAction(CtrlS, "Save as", Runs("new"));
    EXPECT_EQ(module->Actions()->Count(), 2);
    EXPECT_FALSE(replaced->Enabled()) << "a disabled module's new action starts disabled";
    EXPECT_EQ(module->FindActionByCaption("SAVE AS"), replaced);
    EXPECT_EQ(module->FindActionByCaption("Save"), nullptr);
    module->SetEnabled(true);
    EXPECT_TRUE(Modules->HandleShortcut(CtrlS));
    EXPECT_EQ(Ran, (std::vector<std::string>{"new"}));
    EXPECT_EQ(Modules->FindModule("editor"), module);
}

TEST_F(Shortcuts, PauseAndResumeRestoreExactlyTheModulesThatWereEnabled) {
    TxomShortcutModule* a = Modules->AddModule("A");
    TxomShortcutModule* b = Modules->AddModule("B");
    TxomShortcutModule* c = Modules->AddModule("C");
    for (TxomShortcutModule* m : {a, b, c}) m->AddAction(CtrlS, m->ModuleName(), Runs(m->ModuleName()));
    b->SetEnabled(false);
    Modules->PauseModules();
    for (TxomShortcutModule* m : {Modules->DefaultModule(), a, b, c}) EXPECT_FALSE(m->Enabled()) << m->ModuleName();
    EXPECT_FALSE(Modules->HandleShortcut(CtrlS));
    Modules->ResumeModules();
    EXPECT_TRUE(Modules->DefaultModule()->Enabled());
    EXPECT_TRUE(a->Enabled());
    EXPECT_FALSE(b->Enabled()) << "disabled before the pause";
    EXPECT_TRUE(c->Enabled());
    // A module freed while paused is left out of the resume.
    Modules->PauseModules();
    c->Free();
    Modules->ResumeModules();
    EXPECT_TRUE(a->Enabled());
}

TEST_F(Shortcuts, TracesGoToTheShortcutChannelOnlyWhileSomeoneListens) {
    TxomShortcutModule* module = Modules->AddModule("Editor");
    module->AddAction(CtrlS, "Save", Runs("editor"));
    EXPECT_TRUE(Modules->HandleShortcut(CtrlS)); // no sink: nothing to see, and nothing breaks
    auto stream = MakeOwned<TMemoryStream>();
    auto* sink = Create<TTraceSink>();
    sink->SetStream(stream.get());
    SetTraceSink(sink);
    module->SetEnabled(false);
    module->SetEnabled(true);
    EXPECT_TRUE(Modules->HandleShortcut(CtrlS));
    module->SetOnAcceptAction([](TObject*, TxomShortcutAction*, bool& accept) { accept = false; });
    EXPECT_FALSE(Modules->HandleShortcut(CtrlS));
    Modules->PauseModules();
    Modules->ResumeModules();
    // The sink writes into a stream that belongs to this test, so it is detached before the stream
    // is read and goes away.
    SetTraceSink(nullptr);
    const std::string text(static_cast<const char*>(stream->Memory()), static_cast<size_t>(stream->Size()));
    // Each search starts one character past the previous hit, so the lines must come in this
    // order, and the repeated "Before Shortcut Execute: Ctrl+S" must be there twice: once for the
    // press that ran and once for the refused one.
    size_t at = 0;
    for (const char* expected :
         {"Shortcut Module Editor Disabled", "Shortcut Module Editor Enabled", "Before Shortcut Execute: Ctrl+S",
          "After Shortcut Execute: Ctrl+S", "Before Shortcut Execute: Ctrl+S", "Shortcut not accepted: Ctrl+S",
          "ShortcutModules Paused", "ShortcutModules Resumed"}) {
        const size_t found = text.find(expected, at);
        ASSERT_NE(found, std::string::npos) << expected << " in\n" << text;
        // The channel name must open the same line: the nearest "xomShortcuts" before the hit has
        // to stand right after the nearest line break. On the first line rfind gives npos, and
        // npos + 1 wraps to 0, the start of the text.
        EXPECT_EQ(text.rfind("xomShortcuts", found), text.rfind('\n', found) + 1) << expected;
        at = found + 1;
    }
}

TEST(ShortcutHandler, TheApplicationsKeyIsHandledByTheProgramRegistry) {
    int saves = 0;
    TxomShortcutModule* module = ShortcutModules()->AddModule("Program");
    module->AddAction(ShortCut('S', {ssCtrl}), "Save", [&](TObject*) { ++saves; });
    bool handled = false;
    AppEventHandler()->AppShortCut('S', {ssCtrl}, handled);
    EXPECT_TRUE(handled);
    // handled is still true from the first press, so the false below shows that AppShortCut writes
    // the result in both cases.
    AppEventHandler()->AppShortCut('S', {ssCtrl, ssShift}, handled);
    EXPECT_FALSE(handled);
    EXPECT_EQ(saves, 1);
    // The action's handler holds a reference to saves, so the registry, which would outlive this
    // function, is freed before saves goes away.
    DoneShortcuts();
}

} // namespace
} // namespace zf
