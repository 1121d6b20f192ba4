// The tab order editor of the design menu: it lists the selection's siblings in tab order, Up and Down
// move the chosen one and keep it chosen, and the editor shows modally for a selection with a parent.
#include <gtest/gtest.h>

#include "vector/controls/designers/tab_order_editor.h"
#include "vector/controls/buttons.h"
#include "vector/controls/list_box.h"
#include "vector/controls/tests_gui/designers_fixture.h"
#include "vector/controls/windows.h"
#include "vector/scene/background.h"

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

} // namespace
} // namespace zf
