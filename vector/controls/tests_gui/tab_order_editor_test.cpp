// The tab order editor of the design menu: it lists the selection's siblings in tab order, Up and Down
// move the chosen one and keep it chosen, and the editor shows modally for a selection with a parent.
#include <gtest/gtest.h>

#include "platform/lcl/menus.h"
#include "vector/controls/buttons.h"
#include "vector/controls/designers/tab_order_editor.h"
#include "vector/controls/list_box.h"
#include "vector/controls/tests_gui/designers_fixture.h"
#include "vector/controls/windows.h"
#include "vector/scene/background.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/style_resources.h"

namespace zf {
namespace {

using namespace designertest;

class VxTabOrderEditor : public DesignersFixture {
protected:
    void SetUp() override {
        parent = Create<TvxLayout>(nullptr);
        for (const char* name : {"First", "Second", ""}) {
            auto* b = Create<TvxButton>(parent);
            b->SetName(name);
            parent->AddObject(b);
            buttons.push_back(b);
        }
    }
    void TearDown() override {
        parent->Free();
        DesignersFixture::TearDown();
    }
    static std::vector<std::string> Listed(TvxTabOrderEditor* AEditor) {
        std::vector<std::string> names;
        for (int i = 0; i < AEditor->List()->Count(); ++i) names.push_back(AEditor->List()->ItemByIndex(i)->Text());
        return names;
    }

    TvxLayout* parent = nullptr;
    std::vector<TvxButton*> buttons;
};

TEST_F(VxTabOrderEditor, UpAndDownMoveTheChosenObjectInTheTabOrder) {
    Owned<TvxTabOrderEditor> editor(Create<TvxTabOrderEditor>(nullptr));
    EXPECT_EQ(editor->Width(), 400);
    EXPECT_EQ(editor->Height(), 300);
    EXPECT_EQ(editor->Hud()->Text(), "TabOrder Editor");
    EXPECT_EQ(editor->List()->ItemHeight(), 20);
    editor->SetObjects(parent, buttons[1]);
    EXPECT_EQ(Listed(editor.get()), (std::vector<std::string>{"First", "Second", "TvxButton"}));
    EXPECT_EQ(editor->List()->ItemIndex(), 1);

    editor->UpButton()->OnClick()(editor->UpButton());
    EXPECT_EQ(Listed(editor.get()), (std::vector<std::string>{"Second", "First", "TvxButton"}));
    EXPECT_EQ(editor->List()->ItemIndex(), 0);
    EXPECT_EQ(buttons[1]->TabOrder(), 0);
    // At the top it stays.
    editor->MoveChosen(-1);
    EXPECT_EQ(editor->List()->ItemIndex(), 0);
    editor->DownButton()->OnClick()(editor->DownButton());
    editor->DownButton()->OnClick()(editor->DownButton());
    EXPECT_EQ(Listed(editor.get()), (std::vector<std::string>{"First", "TvxButton", "Second"}));
    EXPECT_EQ(editor->List()->ItemIndex(), 2);
    EXPECT_EQ(editor->ListedObject(2), buttons[1]);
}

TEST_F(VxTabOrderEditor, ShowsModallyForTheSelectionsParent) {
    std::vector<std::string> shown;
    WhenModalForm<TvxTabOrderEditor>([&](TvxTabOrderEditor* f) {
        shown = Listed(f);
        f->DownButton()->OnClick()(f->DownButton());
        f->SetModalResult(mrOk);
    });
    vxShowTabOrderEditor(buttons[0]);
    EXPECT_EQ(shown, (std::vector<std::string>{"First", "Second", "TvxButton"}));
    EXPECT_EQ(buttons[0]->TabOrder(), 1);
    // An object without a parent has no siblings to order: nothing shows.
    vxShowTabOrderEditor(nullptr);
}

// A design-mode scene's menu (a right click through the scene's own mouse handlers) reaches the editor for a
// focusable control, and copies a button's style into the scene's own container under its default name.
TEST_F(VxTabOrderEditor, TheScenesDesignMenuOpensItAndCopiesStyles) {
    Owned<TvxScene> scene(Create<TvxScene>(nullptr));
    scene->SetBounds(0, 0, 300, 200);
    scene->SetDesignTime(true);
    auto* root = Create<TvxBackground>(nullptr);
    scene->AddObject(root);
    scene->RealignRoot();
    parent->SetBounds(0, 0, 300, 200);
    root->AddObject(parent);
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->SetBounds(10, 10 + 40 * float(i), 80, 24);
    const auto choose = [&](const std::string& caption) {
        PopupMenuAnswer() = [caption](TPopupMenu& menu, int, int) {
            for (int i = 0; i < menu.Items()->Count(); ++i)
                if (menu.Items()->Items(i)->Caption() == caption) menu.Items()->Items(i)->Click();
        };
        scene->MouseDown(lcl::mbRight, {}, 20, 20);
        scene->MouseUp(lcl::mbRight, {}, 20, 20);
        PopupMenuAnswer() = nullptr;
    };
    std::vector<std::string> shown;
    WhenModalForm<TvxTabOrderEditor>([&](TvxTabOrderEditor* f) {
        shown = Listed(f);
        f->SetModalResult(mrOk);
    });
    choose("Tab Order...");
    EXPECT_EQ(scene->Selected(), buttons[0]);
    EXPECT_EQ(shown, (std::vector<std::string>{"First", "Second", "TvxButton"}));

    choose("Edit Default Style...");
    ASSERT_NE(scene->Style(), nullptr);
    ASSERT_NE(scene->Style()->Root(), nullptr);
    EXPECT_NE(scene->Style()->Root()->FindResource("ButtonStyle"), nullptr);
    EXPECT_EQ(buttons[0]->Resource(), "");
    root->RemoveObject(parent);
    scene->Style()->Free();
}

} // namespace
} // namespace zf
