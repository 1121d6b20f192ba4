// The style designer in a real window: a style sheet saved to a .vxstyle file and loaded back gives the same
// component text byte for byte, Cancel leaves the sheet and Apply or OK store into it, the filter lists
// top-level styles by their row text, a renamed style renames its row, "Clear All" ignores a second press
// while it works, the window's place and pane widths go to the settings file and come back, and the design
// root accepts whatever is dragged over it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "data/registry/registry_service.h"
#include "data/registry/xom_registry.h"
#include "helpers/settings_access.h"
#include "platform/lcl/application.h"
#include "platform/lcl/menus.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "testkit/sqlite3_tool.h"
#include "vector/controls/buttons.h"
#include "vector/controls/combo_track.h"
#include "vector/controls/designers/style_designer.h"
#include "vector/controls/property_grid.h"
#include "vector/controls/tests_gui/designers_fixture.h"
#include "vector/controls/tree_view.h"
#include "vector/scene/background.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/shapes.h"
#include "vector/scene/style_resources.h"
#include "vector/scene/text_object.h"

namespace zf {
namespace {

using namespace designertest;
using testing_scene::Pump;

// Each test works on the same two-style sheet. Run blocks in the modal designer while a lambda
// plays the user, so whatever a test wants to check afterwards has to be carried out through
// captured variables: the window is gone once Run returns.
class StyleDesignerTest : public DesignersFixture {
protected:
    void SetUp() override {
        // A style sheet of two styles.
        auto root = MakeOwned<TvxBackground>(nullptr);
        // The order matters to the tests, which address the styles by position: Children(0) is
        // buttonstyle and Children(1) is panelstyle.
        for (const char* name : {"buttonstyle", "panelstyle"}) {
            auto* style = Create<TvxRectangle>(root.get());
            root->AddObject(style);
            style->SetResourceName(name);
            style->SetBounds(0, 0, 80, 24);
            auto* text = Create<TvxText>(root.get());
            style->AddObject(text);
            text->SetResourceName("text");
        }
        // The sheet takes its content as lines of text, so the object tree is written to memory
        // and read back as a string list.
        TMemoryStream stream;
        root->SaveToStream(&stream);
        // The save leaves the position behind the written bytes; the load has to begin at the
        // first of them.
        stream.SetPosition(0);
        TStringList lines;
        lines.LoadFromStream(&stream);
        sheet = MakeOwned<TvxResources>(nullptr);
        sheet->SetResource(&lines);
        // Read back from the sheet and not taken from lines, so that the check after Cancel
        // compares two readings of the same property.
        original = sheet->Resource()->Text();
    }
    // The store is let go before its factory is emptied, and both before the base fixture is torn
    // down, in the order the settings test uses itself.
    void TearDown() override {
        ReleaseSettingsStore();
        SetSettingsStoreFactory({});
        DesignersFixture::TearDown();
    }
    // Runs the designer with act playing the user; answers DesignResources's result.
    bool Run(std::function<void(TvxStyleDesigner*)> act, const std::string& style = "panelstyle") {
        // Armed before DesignResources, because that call returns only when the window has closed.
        // The global is tested for null first, and act waits until the window is both modal and
        // showing.
        WhenModal([] { return vxStyleDesigner && vxStyleDesigner->Modal() && vxStyleDesigner->Showing(); },
                  [act] { act(vxStyleDesigner); });
        // True after a close with mrOk, false after a plain Close.
        const bool ok = DesignResources(sheet.get(), style);
        // A pointer left over here would let the condition of a second Run in the same test look
        // at a dead window.
        EXPECT_EQ(vxStyleDesigner, nullptr);
        return ok;
    }
    // The answer stays installed until the next call replaces it, so the file is chosen before the
    // click that opens the dialog. It serves loading and saving alike; the cast is unchecked, so a
    // dialog answered here must be a TOpenDialog or descend from it.
    void AnswerFile(const std::string& file) {
        CommonDialogAnswer() = [file](TCommonDialog& d) {
            static_cast<TOpenDialog&>(d).SetFiles({file});
            return true;
        };
    }
    // The styles under the design root (its own applied style is none of them).
    static int Styles(TvxStyleDesigner* f) {
        // An applied style is a child of the background like the others. With two styles and an
        // applied one, ChildrenCount is 3 and the answer 2.
        TvxObject* root = f->DesignRoot();
        auto* back = dynamic_cast<TvxBackground*>(root);
        int n = 0;
        for (int i = 0; i < root->ChildrenCount(); ++i)
            if (!back || root->Children(i) != back->StyleObject()) ++n;
        return n;
    }
    // Only top-level rows are read, so two styles with one part each give two entries.
    static std::vector<std::string> TopRows(TvxStyleDesigner* f) {
        std::vector<std::string> rows;
        for (int i = 0; i < f->ObjectsTree()->Count(); ++i) rows.push_back(f->ObjectsTree()->ItemByIndex(i)->Text());
        return rows;
    }
    Owned<TvxResources> sheet;
    std::string original;
};

TEST_F(StyleDesignerTest, TheDesignRootAcceptsEveryDrag) {
    EXPECT_FALSE(Run([&](TvxStyleDesigner* f) {
        // Starts false, so that a true afterwards can only come from the root's own handler.
        bool accept = false;
        f->DesignRoot()->Visual()->DragOver(TvxDragObject{}, TvxPoint{5, 5}, accept);
        EXPECT_TRUE(accept);
        f->Close();
    }));
}

// The design menu, played by the user: the entry at the path of captions is clicked.
void AnswerMenu(std::vector<std::string> path, bool& shown) {
    // The handler outlives this call and writes through the reference, so shown has to live until
    // the handler is replaced or cleared.
    PopupMenuAnswer() = [path, &shown](TPopupMenu& menu, int, int) {
        shown = true;
        // Each caption is looked up among the direct entries of the item found before it. If one
        // is missing, shown is already true but nothing is clicked, and the test fails on the
        // child count instead.
        TMenuItem* item = menu.Items();
        for (const std::string& caption : path) {
            TMenuItem* next = nullptr;
            for (int i = 0; i < item->Count() && !next; ++i)
                if (item->Items(i)->Caption() == caption) next = item->Items(i);
            if (!next) return;
            item = next;
        }
        item->Click();
    };
}

TEST_F(StyleDesignerTest, ARightClickAddsAnObjectToTheStyleShown) {
    EXPECT_FALSE(Run([&](TvxStyleDesigner* f) {
        TvxVisualObject* style = f->DesignRoot()->Children(1)->Visual();
        ASSERT_EQ(style->ResourceName(), "panelstyle");
        // Serves twice: as the old count and as the index where an appended child lands.
        const int before = style->ChildrenCount();
        // A right click on the style in the design scene, as its window delivers it.
        const TvxPoint at = style->LocalToAbsolute({70, 12});
        bool shown = false;
        AnswerMenu({"Add object", "Shapes", "Ellipse"}, shown);
        f->DesignScene()->MouseDown(lcl::mbRight, {}, int(at.X), int(at.Y));
        f->DesignScene()->MouseUp(lcl::mbRight, {}, int(at.X), int(at.Y));
        EXPECT_TRUE(shown);
        ASSERT_EQ(style->ChildrenCount(), before + 1);
        auto* made = dynamic_cast<TvxEllipse*>(style->Children(before));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(f->DesignScene()->Selected(), made);
        // The designer listed it in the tree.
        EXPECT_NE(made->TagObject(), nullptr);

        // A right-button release on the tree opens the same menu for the selection.
        auto* tree = f->ObjectsTree();
        auto* treeScene = dynamic_cast<TvxCustomScene*>(tree->Scene()->GetComponent());
        ASSERT_NE(treeScene, nullptr);
        const TvxPoint row = tree->LocalToAbsolute({40, 10});
        // The first menu left it true; without the reset the second check would prove nothing.
        shown = false;
        AnswerMenu({"Add object", "Shapes", "Rectangle"}, shown);
        treeScene->MouseDown(lcl::mbRight, {}, int(row.X), int(row.Y));
        treeScene->MouseUp(lcl::mbRight, {}, int(row.X), int(row.Y));
        EXPECT_TRUE(shown);
        // The ellipse was still the selection, so the rectangle becomes its child and not a child
        // of the style.
        EXPECT_EQ(made->ChildrenCount(), 1);
        // The handler refers to shown, a local of this lambda, and must be gone before the lambda
        // returns.
        PopupMenuAnswer() = nullptr;
        f->Close();
    }));
}

TEST_F(StyleDesignerTest, SavedAndLoadedStylesKeepTheirTextByteForByte) {
    // The second name has no extension on purpose: saving adds .vxstyle, which is the name read
    // back below.
    const std::string a = Dir.File("a.vxstyle"), b = Dir.File("b");
    EXPECT_FALSE(Run([&](TvxStyleDesigner* f) {
        EXPECT_EQ(Styles(f), 2);
        // Run asks for panelstyle, the second child, so a designer that simply selected the first
        // style would fail here.
        EXPECT_EQ(f->Inspector()->SelectedObject(), f->DesignRoot()->Children(1)) << "the named style first";
        // File a is written from the original styles. Calling the timer's handler directly empties
        // the root without waiting for the timer, a is loaded into the empty root, and b is
        // written from what was loaded.
        AnswerFile(a);
        f->Button2Click(nullptr);
        f->ClearTimerTimer(nullptr);
        EXPECT_EQ(Styles(f), 0);
        AnswerFile(a);
        f->Button1Click(nullptr);
        EXPECT_EQ(Styles(f), 2);
        AnswerFile(b);
        f->Button2Click(nullptr);
        f->Close();
    }));
    EXPECT_EQ(testkit::ReadFileBytes(a), testkit::ReadFileBytes(b + ".vxstyle"));
    // Two empty files would be equal as well, so the content is checked too.
    EXPECT_NE(testkit::ReadFileBytes(a).find("buttonstyle"), std::string::npos);
    EXPECT_EQ(sheet->Resource()->Text(), original) << "Cancel leaves the sheet";
}

TEST_F(StyleDesignerTest, ApplyAndOkStoreTheStyles) {
    EXPECT_TRUE(Run([](TvxStyleDesigner* f) {
        auto* style = f->DesignRoot()->Children(0);
        f->SelectObject(style);
        // The pointer is not to be used after this; the wait below counts the remaining styles
        // instead.
        f->DeleteObject(style, true);
        // The designer lets go of the deleted style from the loop, which a loaded machine reaches late.
        EXPECT_TRUE(testing_scene::PumpUntil([&] { return Styles(f) == 1; })) << Styles(f);
        // Applies while the designer is still open, which is why the result is read through the
        // designer here and from the sheet after OK.
        f->Button3Click(nullptr);
        EXPECT_EQ(f->Resources()->Resource()->Text().find("buttonstyle"), std::string::npos) << "applied at once";
        f->SetModalResult(mrOk);
    }));
    EXPECT_EQ(sheet->Root()->ChildrenCount(), 1);
    EXPECT_EQ(sheet->Root()->Children(0)->ResourceName(), "panelstyle");
}

TEST_F(StyleDesignerTest, FilterRenamingAndClearAll) {
    Run([](TvxStyleDesigner* f) {
        // A row reads as resource name, colon, class name, and this whole text is what the filter
        // is matched against.
        EXPECT_EQ(TopRows(f), (std::vector<std::string>{"buttonstyle: TvxRectangle", "panelstyle: TvxRectangle"}));
        f->textFilter()->SetText("panel");
        // Called by hand after each SetText, so the rows are up to date before the next check.
        f->textFilterChangeTracking(nullptr);
        // Must stop the lambda on failure, since the next line reads row 0.
        ASSERT_EQ(TopRows(f), (std::vector<std::string>{"panelstyle: TvxRectangle"}));
        EXPECT_EQ(f->ObjectsTree()->ItemByIndex(0)->Count(), 1) << "a matching style's parts are listed";
        f->textFilter()->SetText("text");
        f->textFilterChangeTracking(nullptr);
        EXPECT_TRUE(TopRows(f).empty()) << "parts do not match on their own";
        f->textFilter()->SetText("");
        f->textFilterChangeTracking(nullptr);

        TvxObject* style = f->DesignRoot()->Children(0);
        f->SelectObject(style);
        // The object gets its new name before the designer is told, and the row then has to show
        // that name.
        style->SetResourceName("knobstyle");
        f->InspectorChangeProperty(f->Inspector(), "ResourceName");
        EXPECT_EQ(f->RowOf(style)->Text(), "knobstyle: TvxRectangle");

        // The first press disables the button and leaves the clearing for later. The second press
        // arrives in between, and the button coming back on marks the end of the work.
        f->btnClearClick(nullptr);
        EXPECT_FALSE(f->btnClear()->Enabled());
        f->btnClearClick(nullptr);
        EXPECT_TRUE(testing_scene::PumpUntil([f] { return f->btnClear()->Enabled(); }));
        EXPECT_EQ(Styles(f), 0);
        EXPECT_TRUE(TopRows(f).empty());
        f->Close();
    });
}

TEST_F(StyleDesignerTest, TheGapsBetweenThePanesAreDraggedToResizeThem) {
    int left = 0, right = 0, before = 0, beforeRight = 0;
    Run([&](TvxStyleDesigner* f) {
        before = f->LeftWidth();
        beforeRight = f->RightWidth();
        const int y = f->ClientHeight() / 2;
        auto drag = [&](int fromX, int toX) {
            // Both ends are turned into screen points before the drag starts, as xdotool moves the
            // real pointer in screen coordinates.
            const lcl::TPoint from = f->ClientToScreen({fromX, y}), to = f->ClientToScreen({toX, y});
            auto xdo = [](const std::string& args) {
                testkit::MustRunTool("xdotool " + args);
                // Lets the window handle each event before the next one is sent.
                testing_scene::Pump(60);
            };
            xdo("mousemove --sync " + std::to_string(from.X) + " " + std::to_string(from.Y));
            xdo("mousedown 1");
            // Four steps, as a hand would move: from 100 to 160 the pointer goes to 115, 130, 145
            // and 160. Multiplying before dividing puts the last step exactly on the target.
            for (int i = 1; i <= 4; ++i)
                xdo("mousemove --sync " + std::to_string(from.X + (to.X - from.X) * i / 4) + " " + std::to_string(to.Y));
            xdo("mouseup 1");
        };
        // The left pane's gap 60 pixels to the right, the right pane's 40 to the left.
        drag(before + 1, before + 61);
        left = f->LeftWidth();
        // With a client width of 900 and a right pane of 200 this is 698; dragging it to 658 makes
        // the pane about 240 wide.
        const int rightGap = f->ClientWidth() - f->RightWidth() - 2;
        drag(rightGap, rightGap - 40);
        right = f->RightWidth();
        f->Close();
    });
    EXPECT_NEAR(left, before + 60, 3);
    EXPECT_NEAR(right, beforeRight + 40, 3);
}

TEST_F(StyleDesignerTest, WindowPlaceAndPaneWidthsGoToTheSettingsFile) {
    testkit::TempDir config;
    const std::string store = config.File("registry.sqlite");
    // The registry service is replaced by one that lives in a temporary directory, and its file is
    // set before the settings store is installed on top of it.
    DoneRegistryService();
    InitRegistryService({config.File("bin/zuffalo"), {}, config.Path().string() + "/"});
    RegistryService()->SetRegistryFile(store);
    InstallSettingsStore();
    Run([](TvxStyleDesigner* f) {
        // Run has checked that this window is gone before the second one opens, so 280 and 230 can
        // reach the second window only through what was saved.
        f->SetLeftWidth(280);
        f->SetRightWidth(230);
        f->Close();
    });
    int left = 0, right = 0;
    Run([&](TvxStyleDesigner* f) {
        left = f->LeftWidth();
        right = f->RightWidth();
        f->Close();
    });
    EXPECT_EQ(left, 280);
    EXPECT_EQ(right, 230);
    // Everything that holds the registry is closed before another program queries its file.
    ReleaseSettingsStore();
    SetSettingsStoreFactory({});
    DoneRegistryService();
    EXPECT_EQ(testkit::Sqlite3(store, "select v.name from regValue v join regKey k on v.keyId = k.id "
                                      "where k.name = 'vxstyledesigner' order by v.name;"),
              "left\nposition\nright");
}

} // namespace
} // namespace zf
