// A scene in design mode driven through its own mouse and key handlers, as its window drives it: a press
// selects (Ctrl adds to the multi-selection), a drag moves with grid and guide snapping, Alt places into
// another object, the grips size and turn, Delete frees, the right button opens the design menu whose entries
// add, delete, hide, order, copy and paste objects and switch the snap modes; the design settings travel with
// the scene, and objects the designer reports as selected get their dashed frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "framework/component_text.h"
#include "framework/filer.h"
#include "platform/lcl/controls.h"
#include "platform/lcl/dialogs.h"
#include "platform/lcl/keys.h"
#include "platform/lcl/menus.h"
#include "rtl/file_stream.h"
#include "rtl/main_queue.h"
#include "rtl/memory_stream.h"
#include "testkit/temp_dir.h"
#include "vector/core/brush.h"
#include "vector/scene/background.h"
#include "vector/scene/designer.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/selection.h"
#include "vector/scene/shapes.h"
#include "vector/scene/tests/paint_test_shapes.h"
#include "vector/scene/tests/scene_host_test_support.h"

namespace zf {
namespace {

using testing::Recorder;

// Counts what the scene tells the designer and names components from their base name.
class TCountingDesigner : public TvxDesigner {
public:
    using TvxDesigner::TvxDesigner;
    void SelectDesignObject(TObject* AObject) override { Reported.push_back(AObject); }
    void Modified(TObject*) override { ++Modifications; }
    // One counter serves all base names: the first name asked for ends in 1 whatever its base.
    // Tests can thus tell from a name whether another was asked for before.
    std::string UniqueName(TObject*, const std::string& BaseName) override {
        return BaseName + std::to_string(++Names);
    }
    // Looks only at the second object and compares it with Marked, so a test marks one object at a
    // time.
    bool IsSelected(TObject*, TObject* AOther) override { return AOther == Marked; }
    std::vector<TObject*> Reported;
    TObject* Marked = nullptr;
    int Modifications = 0, Names = 0;
};

// A scene of 400 x 300 in design mode: a background root holding A (50, 50, 100 x 40), B (250, 60, 60 x 60)
// and the container C (50, 150, 200 x 120).
class SceneDesignMode : public ::testing::Test {
protected:
    // The root fills the scene from (0, 0), so the bounds of A, B and C are scene coordinates too.
    // The kit's start may be repeated, so it can run for each test.
    void SetUp() override {
        testing::StartPaintKit();
        scene = testing::MakeRecordedScene(400, 300);
        scene->SetDesignTime(true);
        scene->SetOnSelectionChange([this](TObject*) { ++selectionChanges; });
        root = Create<TvxBackground>(nullptr);
        scene->AddObject(root);
        scene->RealignRoot();
        a = Add(root, 50, 50, 100, 40);
        b = Add(root, 250, 60, 60, 60);
        c = Add(root, 50, 150, 200, 120);
    }
    // The menu answer and the designer are global, so they are reset even when a test stopped
    // early at an ASSERT. After the scene is freed, the loop runs whatever is still queued for the
    // main thread, so that nothing reaches into the next test.
    void TearDown() override {
        PopupMenuAnswer() = nullptr;
        SetVxDesigner(nullptr);
        scene->Free();
        while (CheckSynchronize(0)) {
        }
    }
    // Objects are made without an owner, so their parent is what keeps them. The order of adding
    // is also their order among the children: A, B, C are 0, 1, 2.
    static TvxRectangle* Add(TvxObject* parent, float x, float y, float w, float h) {
        auto* r = Create<TvxRectangle>(nullptr);
        r->SetBounds(x, y, w, h);
        parent->AddObject(r);
        return r;
    }
    // Coordinates are cut to whole pixels, as a window delivers them: 51.4 becomes 51.
    void Press(float x, float y, lcl::TShiftState shift = {}, lcl::TMouseButton button = lcl::mbLeft) {
        scene->MouseDown(button, shift, int(x), int(y));
    }
    void Drag(float x, float y, lcl::TShiftState shift = {}) {
        // Added to the function's own copy of the set. Without the left button a move drags
        // nothing and only updates the hot grip.
        shift.Include(lcl::ssLeft);
        scene->MouseMove(shift, int(x), int(y));
    }
    void Release(float x, float y, lcl::TMouseButton button = lcl::mbLeft) {
        scene->MouseUp(button, {}, int(x), int(y));
    }
    void Click(float x, float y, lcl::TShiftState shift = {}) {
        Press(x, y, shift);
        Release(x, y);
    }
    static TvxRect Bounds(TvxVisualObject* v) { return v->AbsoluteRect(); }
    // The menu a right click at (x, y) opens; nullptr when none was shown.
    TPopupMenu* RightClick(float x, float y) {
        TPopupMenu* shown = nullptr;
        // Stands in for showing the menu on the screen: it notes which menu would have opened.
        // When the scene opens none, the handler is not called and shown stays nullptr.
        PopupMenuAnswer() = [&](TPopupMenu& m, int, int) { shown = &m; };
        Press(x, y, {}, lcl::mbRight);
        Release(x, y, lcl::mbRight);
        // The handler refers to the local variable above, so it must not outlive this call.
        PopupMenuAnswer() = nullptr;
        return shown;
    }
    // Searches the direct entries only and returns the first match. The parent is not checked, so
    // nested calls rely on the inner entry being there.
    static TMenuItem* Entry(TMenuItem* parent, const std::string& caption) {
        for (int i = 0; i < parent->Count(); ++i)
            if (parent->Items(i)->Caption() == caption) return parent->Items(i);
        return nullptr;
    }
    static std::vector<std::string> Captions(TMenuItem* parent) {
        std::vector<std::string> out;
        for (int i = 0; i < parent->Count(); ++i)
            out.push_back(parent->Items(i)->Caption());
        return out;
    }
    // Clicks the entry at the path of captions in the menu a right click at (x, y) opens.
    void Choose(float x, float y, std::initializer_list<std::string> path) {
        TPopupMenu* menu = RightClick(x, y);
        // A failed ASSERT leaves only this helper; the test that called it goes on, and its own
        // checks then fail too.
        ASSERT_NE(menu, nullptr);
        TMenuItem* item = menu->Items();
        for (const std::string& caption : path) {
            item = Entry(item, caption);
            ASSERT_NE(item, nullptr) << caption;
        }
        item->Click();
    }

    TvxCustomScene* scene = nullptr;
    TvxBackground* root = nullptr;
    TvxRectangle *a = nullptr, *b = nullptr, *c = nullptr;
    int selectionChanges = 0;
};

TEST_F(SceneDesignMode, APressSelectsCtrlAddsToTheMultiSelectionAPlainClickEmptiesIt) {
    auto* designer = Create<TCountingDesigner>(nullptr);
    SetVxDesigner(designer);
    // (60, 60) lies in A, which spans 50..150 by 50..90.
    Click(60, 60);
    EXPECT_EQ(scene->Selected(), a);
    EXPECT_EQ(selectionChanges, 1);
    EXPECT_EQ(designer->Reported, (std::vector<TObject*>{a}));

    Click(260, 70, {lcl::ssCtrl});
    Click(60, 160, {lcl::ssCtrl});
    // Ctrl adds B and C to the list beside the selection and leaves the selection itself on A.
    EXPECT_EQ(scene->Selected(), a);
    EXPECT_EQ(scene->DesignMultiSelection(), (std::vector<TvxObject*>{b, c}));
    // Ctrl+click on a listed object puts the selection in its place.
    Click(260, 70, {lcl::ssCtrl});
    // A takes B's place at the front of the list, so the order of the others is kept.
    EXPECT_EQ(scene->DesignMultiSelection(), (std::vector<TvxObject*>{a, c}));

    Click(260, 70);
    EXPECT_EQ(scene->Selected(), b);
    EXPECT_TRUE(scene->DesignMultiSelection().empty());
    // The second change is the step from A to B; the clicks that only added to the list raised no
    // event.
    EXPECT_EQ(selectionChanges, 2);
    // Taken out of the global before it is freed, so that the scene cannot call a designer that is
    // gone.
    SetVxDesigner(nullptr);
    designer->Free();
}

TEST_F(SceneDesignMode, ADragMovesTheSelectionAndTheReleaseEndsTheMove) {
    Press(60, 60);
    EXPECT_TRUE(scene->DesignMoving());
    Drag(75, 70);
    Drag(90, 80);
    // The two steps of (15, 10) add up to (30, 20), taking A from (50, 50) to (80, 70) with its
    // size unchanged.
    EXPECT_EQ(Bounds(a), (TvxRect{80, 70, 180, 110}));
    Release(90, 80);
    EXPECT_FALSE(scene->DesignMoving());
    EXPECT_EQ(scene->ObjectByPoint(175, 105), a);
    // The place A has left belongs to the root again, so hit testing follows the move.
    EXPECT_EQ(scene->ObjectByPoint(55, 55), root);
    // Moves without the left button only follow the grips.
    scene->MouseMove({}, 120, 120);
    EXPECT_EQ(Bounds(a), (TvxRect{80, 70, 180, 110}));
}

TEST_F(SceneDesignMode, TheGripsSizeTheSelection) {
    Click(60, 60);
    // The bottom-right grip to the object's local point (120, 80).
    Press(150, 90);
    // (150, 90) is A's bottom-right corner. Grips are looked at before the body, so this press
    // starts no move.
    EXPECT_TRUE(scene->GripDragged()[vxGripBottomRight]);
    EXPECT_FALSE(scene->DesignMoving());
    Drag(170, 130);
    Release(170, 130);
    // Dragged to (170, 130), the corner lies at 170 - 50 = 120 and 130 - 50 = 80 from the object's
    // origin, which is its new size.
    EXPECT_EQ(a->BoundsRect(), (TvxRect{0, 0, 120, 80}));
    EXPECT_FALSE(scene->GripDragged()[vxGripBottomRight]);
    // The top-left grip moves only the top and left edges.
    Press(50, 50);
    Drag(60, 55);
    Release(60, 55);
    // Left and top follow the pointer to (60, 55) while the right and bottom edges stay at 170 and
    // 130, so position and size both change.
    EXPECT_EQ(Bounds(a), (TvxRect{60, 55, 170, 130}));
}

TEST_F(SceneDesignMode, WhichGripAPressAboveTheTopEdgeTakes) {
    struct Case {
        float above;
        int grip; // -1: none, the press selects the object there
    };
    // All presses are at x = 100, the middle of A's top edge, at y 38, 48 and 45. The last one
    // falls between the reach of the two grips and lands on the root.
    const Case cases[] = {{12, vxGripRotate}, {2, vxGripTopMiddle}, {5, -1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.above);
        // Selects A afresh in each round, since its grips exist only while it is selected.
        Click(60, 60);
        Press(100, 50 - k.above);
        // Every grip is compared, so a press that takes two at once fails as well.
        for (int g = 0; g < vxGripCount; ++g)
            EXPECT_EQ(scene->GripDragged()[size_t(g)], g == k.grip) << g;
        if (k.grip < 0) EXPECT_EQ(scene->Selected(), root);
        Release(100, 50 - k.above);
    }
}

TEST_F(SceneDesignMode, TheRotationGripTurnsTheSelectionAroundItsCentre) {
    Click(260, 70);
    // From the grip 10 pixels above B's top edge, a quarter turn clockwise around its centre (280, 90), in
    // steps.
    Press(280, 50);
    ASSERT_TRUE(scene->GripDragged()[vxGripRotate]);
    // Six points on a circle of radius 40, the distance from the press to the centre. Y grows
    // downwards, so the minus before the cosine starts at the top and the turn runs clockwise to
    // (320, 90).
    for (float deg = 15; deg <= 90; deg += 15) {
        const float r = float(deg * M_PI / 180);
        Drag(280 + 40 * std::sin(r), 90 - 40 * std::cos(r));
    }
    Release(320, 90);
    // The tolerance allows for the pointer being cut to whole pixels on its way.
    EXPECT_NEAR(b->RotateAngle(), 90, 3);
}

TEST_F(SceneDesignMode, AMovedPositionSnapsToTheGridOrToTheSiblingsLines) {
    scene->SetDesignSnapToLines(false);
    scene->SetDesignSnapToGrid(true);
    scene->SetDesignSnapGridSize(10);
    Press(60, 60);
    Drag(83, 77);
    Release(83, 77);
    // The drag of (23, 17) would put A at (73, 67). The grid cuts down to the multiple of 10
    // below, so 67 becomes 60 and not 70.
    EXPECT_EQ(a->Position()->Point(), (TvxPoint{70, 60}));

    // To lines: A's right edge one pixel before B's left edge snaps onto it; B guides the move, and so does
    // C, whose right edge A's now meets.
    scene->SetDesignSnapToGrid(false);
    scene->SetDesignSnapToLines(true);
    // Puts A back to its start so that the numbers below count from (50, 50).
    a->Position()->SetPoint({50, 50});
    Press(60, 60);
    // 99 pixels to the right put A's right edge at 249. B's left edge is at 50 + 200 = 250, so the
    // snap adds the missing pixel.
    Drag(159, 60);
    EXPECT_EQ(a->Position()->Point(), (TvxPoint{150, 50}));
    EXPECT_EQ(scene->DesignSnapGuides(), (std::vector<TvxVisualObject*>{b, c}));
    Release(159, 60);
    // The guides belong to the drag in progress and go with its release.
    EXPECT_TRUE(scene->DesignSnapGuides().empty());
}

TEST_F(SceneDesignMode, AltPlacesTheSelectionIntoTheObjectUnderThePointerWithoutMovingIt) {
    // Snapping to lines would shift the positions that are compared exactly below.
    scene->SetDesignSnapToLines(false);
    Press(60, 60);
    // The pointer is now inside C, which spans 50..250 by 150..270, and A stands at (100, 190).
    Drag(110, 200);
    // Without Alt the object under the pointer is only the target.
    EXPECT_EQ(scene->DesignPlaceTarget(), c);
    EXPECT_EQ(a->Parent(), root);
    Drag(112, 202, {lcl::ssAlt});
    EXPECT_EQ(a->Parent(), c);
    // The drag has brought A to (102, 192) in the scene. Less C's origin of (50, 150) this is (52,
    // 42), so A changes parent without jumping on the screen.
    EXPECT_EQ(a->Position()->Point(), (TvxPoint{52, 42}));
    EXPECT_EQ(Bounds(a), (TvxRect{102, 192, 202, 232}));
    Release(112, 202);
    EXPECT_EQ(scene->DesignPlaceTarget(), nullptr);
    // As a child of C, A is found before C itself at this point.
    EXPECT_EQ(scene->ObjectByPoint(150, 210), a);
}

TEST_F(SceneDesignMode, DeleteFreesTheSelection) {
    Click(60, 60);
    uint16_t key = VK_DELETE;
    scene->KeyDown(key, {});
    // Set again because a key handler may change the key it is given.
    key = VK_DELETE;
    scene->KeyUp(key, {});
    // The scene must not keep a pointer to the freed object. The fixture's own pointer to A is not
    // cleared, so it must not be used after this.
    EXPECT_EQ(scene->Selected(), nullptr);
    EXPECT_EQ(root->ChildrenCount(), 2);
    EXPECT_EQ(scene->ObjectByPoint(60, 60), root);
}

TEST_F(SceneDesignMode, APressOnAnEmptySceneMakesTheRootOfTheWindowsSize) {
    auto* designer = Create<TCountingDesigner>(nullptr);
    SetVxDesigner(designer);
    // A second scene is needed because the one of the fixture already has its root.
    auto* empty = testing::MakeRecordedScene(320, 200);
    empty->SetDesignTime(true);
    empty->MouseDown(lcl::mbLeft, {}, 10, 10);
    ASSERT_EQ(empty->Count(), 1);
    auto* made = dynamic_cast<TvxBackground*>(empty->Root());
    ASSERT_NE(made, nullptr);
    // The name comes from the designer, which got Root as the base and added its first number.
    EXPECT_EQ(made->Name(), "Root1");
    EXPECT_EQ(made->BoundsRect(), (TvxRect{0, 0, 320, 200}));
    EXPECT_EQ(empty->Selected(), made);
    // TearDown frees only the fixture's scene.
    empty->Free();
    SetVxDesigner(nullptr);
    designer->Free();
}

TEST_F(SceneDesignMode, TheGripUnderThePointerIsHot) {
    Click(60, 60);
    // One pixel inside A's corner at (150, 90); a grip takes in some pixels around its point.
    scene->MouseMove({}, 149, 89);
    EXPECT_TRUE(scene->GripHot()[vxGripBottomRight]);
    EXPECT_EQ(std::count(scene->GripHot().begin(), scene->GripHot().end(), true), 1);
    scene->MouseMove({}, 100, 70);
    // Moving on to the middle of A has to clear the earlier mark as well as set none.
    EXPECT_EQ(std::count(scene->GripHot().begin(), scene->GripHot().end(), true), 0);
}

TEST_F(SceneDesignMode, TheDesignMenuOffersTheEntriesOfTheSelection) {
    EXPECT_EQ(Captions(RightClick(60, 60)->Items()),
              (std::vector<std::string>{"Add object", "Delete object", "Load From File...",
                                        "Hide in Design-time", "Order", "Edit", "Grid"}));
    // The right press selects before the menu opens, so the entries act on the object under the
    // pointer.
    EXPECT_EQ(scene->Selected(), a);
    TMenuItem* add = Entry(scene->DesignPopupMenu()->Items(), "Add object");
    // The categories of the registry; each class without "Tvx" under its category.
    for (const char* category : {"Design", "Layout", "Shapes", "Windows"})
        EXPECT_NE(Entry(add, category), nullptr);
    // Entry looks at the categories themselves, so this says that no category has this name; the
    // selection classes stand under Design.
    EXPECT_EQ(Entry(add, "Selection"), nullptr);
    EXPECT_NE(Entry(Entry(add, "Windows"), "Background"), nullptr);
    EXPECT_NE(Entry(Entry(add, "Design"), "SelectionPoint"), nullptr);
    EXPECT_EQ(Captions(Entry(scene->DesignPopupMenu()->Items(), "Grid")),
              (std::vector<std::string>{"Show snap grid", "Snap to grid", "Snap to lines", "Snap disabled"}));

    scene->SetDesignPopupEnabled(false);
    // With the popup switched off the answer handler is not called at all, so the helper returns
    // nullptr.
    EXPECT_EQ(RightClick(60, 60), nullptr);
}

TEST_F(SceneDesignMode, AddObjectInsertsIntoTheSelectionAtTheMenuPoint) {
    auto* designer = Create<TCountingDesigner>(nullptr);
    SetVxDesigner(designer);
    // New objects take the menu's place only in a scene on a window control.
    auto* owner = Create<TWinControl>(nullptr);
    owner->InsertComponent(scene);
    // The right click falls into C, which becomes the selection and so the parent of the new
    // object.
    TPopupMenu* menu = RightClick(60, 160);
    ASSERT_NE(menu, nullptr);
    // As if the pointer had stood at (100, 200) of the scene (without a window screen and scene points
    // agree).
    scene->SetDesignPopupPoint({100, 200});
    Entry(Entry(Entry(menu->Items(), "Add object"), "Shapes"), "Ellipse")->Click();
    ASSERT_EQ(c->ChildrenCount(), 1);
    auto* made = dynamic_cast<TvxEllipse*>(c->Children(0));
    ASSERT_NE(made, nullptr);
    // The base name given to the designer is the full class name, though the menu shows it without
    // its prefix.
    EXPECT_EQ(made->Name(), "TvxEllipse1");
    EXPECT_EQ(scene->Selected(), made);
    // The menu point (100, 200) less C's origin of (50, 150).
    EXPECT_EQ(made->Position()->Point(), (TvxPoint{50, 50}));
    // The point is used up by the insertion; (-1, -1) means that none is set.
    EXPECT_EQ(scene->DesignPopupPoint(), (TvxPoint{-1, -1}));
    // An owner frees the components it still holds. The scene has to leave it first, because
    // TearDown frees the scene.
    owner->RemoveComponent(scene);
    owner->Free();
    SetVxDesigner(nullptr);
    designer->Free();
}

TEST_F(SceneDesignMode, DeleteHideAndOrderEntries) {
    Choose(60, 60, {"Order", "Bring to front"});
    // Higher indexes lie in front, so the last of three children, index 2, is the front one.
    EXPECT_EQ(a->Index(), 2);
    Choose(60, 60, {"Order", "Send to back"});
    EXPECT_EQ(a->Index(), 0);

    Choose(60, 60, {"Hide in Design-time"});
    EXPECT_TRUE(a->DesignHide());
    // A hidden object cannot stay selected, so the selection passes to its parent.
    EXPECT_EQ(scene->Selected(), root);

    // At (10, 10) in C the new child covers 60..90 by 160..190 of the scene, so the click at (65,
    // 165) finds it and not C.
    Add(c, 10, 10, 30, 30);
    Choose(65, 165, {"Delete object"});
    EXPECT_EQ(c->ChildrenCount(), 0);
    // After a deletion too, the selection goes up to the parent instead of becoming empty.
    EXPECT_EQ(scene->Selected(), c);
    // The first root stays.
    scene->SetSelected(root);
    scene->DeleteSelection();
    EXPECT_EQ(scene->Root(), root);
}

TEST_F(SceneDesignMode, CopyAndPasteGoThroughTheKitsDesignClipboard) {
    auto* designer = Create<TCountingDesigner>(nullptr);
    SetVxDesigner(designer);
    // The clipboard is shared by the whole process, so it is emptied to make the first paste one
    // without contents.
    DesignClipboard().clear();
    Choose(260, 70, {"Edit", "Paste from clipboard"});
    EXPECT_EQ(b->ChildrenCount(), 0);
    // A name of its own makes B easy to find in the copied text.
    b->SetName("Box");
    Choose(260, 70, {"Edit", "Copy to clipboard"});
    EXPECT_NE(DesignClipboard().find("Box"), std::string::npos);
    Choose(60, 160, {"Edit", "Paste from clipboard"});
    ASSERT_EQ(c->ChildrenCount(), 1);
    auto* pasted = dynamic_cast<TvxRectangle*>(c->Children(0));
    ASSERT_NE(pasted, nullptr);
    // The copy does not keep the name Box. The number 1 also shows that the empty paste before it
    // asked for no name.
    EXPECT_EQ(pasted->Name(), "TvxRectangle1");
    EXPECT_EQ(pasted->BoundsRect(), (TvxRect{0, 0, 60, 60}));
    // The container stays selected, so a second paste would go into it again and not into the
    // pasted object.
    EXPECT_EQ(scene->Selected(), c);
    DesignClipboard().clear();
    SetVxDesigner(nullptr);
    designer->Free();
}

TEST_F(SceneDesignMode, LoadFromFileReadsAStoredObjectIntoTheSelection) {
    testkit::TempDir dir;
    const std::string file = dir.File("box.vx");
    {
        // The block closes the file before the dialog's choice is read.
        auto text = MakeOwned<TFileStream>(file, fmCreate);
        b->SaveToStream(text.get());
    }
    const std::string garbage = dir.File("garbage.vx");
    testkit::WriteFileBytes(garbage, "not an object");
    // The unreadable file comes first: it must add nothing and must not prevent the load that
    // follows, so C ends up with one child.
    for (const std::string& picked : {garbage, file}) {
        // Answers the open dialog without showing it: it puts in the file name, and true stands
        // for the confirmed dialog. The name is captured by value, so the handler does not depend
        // on the loop variable.
        CommonDialogAnswer() = [picked](TCommonDialog& d) {
            static_cast<TOpenDialog&>(d).SetFiles({picked});
            return true;
        };
        Choose(60, 160, {"Load From File..."});
    }
    // The answer is global and would otherwise reach the dialogs of later tests.
    CommonDialogAnswer() = nullptr;
    ASSERT_EQ(c->ChildrenCount(), 1);
    EXPECT_NE(dynamic_cast<TvxRectangle*>(c->Children(0)), nullptr);
    EXPECT_EQ(c->Children(0)->Visual()->BoundsRect(), (TvxRect{0, 0, 60, 60}));
}

TEST_F(SceneDesignMode, TheGridEntriesSwitchTheSnapModes) {
    Choose(60, 60, {"Grid", "Snap to grid"});
    EXPECT_TRUE(scene->DesignSnapToGrid());
    // The two snap modes exclude each other: choosing one switches the other off.
    EXPECT_FALSE(scene->DesignSnapToLines());
    // The menu is opened again because the check marks are read from a menu shown after the
    // choice.
    EXPECT_TRUE(Entry(Entry(RightClick(60, 60)->Items(), "Grid"), "Snap to grid")->Checked());
    Choose(60, 60, {"Grid", "Snap to lines"});
    EXPECT_FALSE(scene->DesignSnapToGrid());
    EXPECT_TRUE(scene->DesignSnapToLines());
    Choose(60, 60, {"Grid", "Snap disabled"});
    EXPECT_FALSE(scene->DesignSnapToGrid() || scene->DesignSnapToLines());
    EXPECT_TRUE(Entry(Entry(RightClick(60, 60)->Items(), "Grid"), "Snap disabled")->Checked());
    Choose(60, 60, {"Grid", "Show snap grid"});
    EXPECT_TRUE(scene->DesignSnapGridShow());
    // The same entry works as a toggle, so the second choice hides the grid again.
    Choose(60, 60, {"Grid", "Show snap grid"});
    EXPECT_FALSE(scene->DesignSnapGridShow());
}

TEST_F(SceneDesignMode, TheDesignSettingsTravelWithTheSceneAndTheGridShowsOnlyInDesignMode) {
    scene->SetDesignSnapToLines(false);
    scene->SetDesignSnapToGrid(true);
    scene->SetDesignSnapGridShow(true);
    auto binary = MakeOwned<TMemoryStream>();
    WriteComponent(binary.get(), scene);
    // Writing leaves the position at the end, so the stream is set back before the conversion
    // reads it.
    binary->SetPosition(0);
    auto text = MakeOwned<TMemoryStream>();
    ComponentBinaryToText(binary.get(), text.get());
    // Built with the length, as the stream's memory is not known to end in a zero.
    const std::string written(static_cast<const char*>(text->Memory()), size_t(text->Size()));
    for (const char* line :
         {"DesignSnapGridShow = True", "DesignSnapToGrid = True", "DesignSnapToLines = False"})
        EXPECT_NE(written.find(line), std::string::npos) << line << "\n" << written;

    // The same stream is read into a running scene and a designed one. Both take over the snap
    // modes, but the grid counts as shown only where the scene is in design mode.
    for (bool design : {false, true}) {
        auto* again = testing::MakeRecordedScene(400, 300);
        again->SetDesignTime(design);
        binary->SetPosition(0);
        ReadComponent(binary.get(), again);
        EXPECT_EQ(again->DesignSnapGridShow(), design);
        EXPECT_TRUE(again->DesignSnapToGrid());
        EXPECT_FALSE(again->DesignSnapToLines());
        again->Free();
    }
}

TEST_F(SceneDesignMode, TheGridSettersRepaint) {
    testing::TFakeWindow window;
    scene->SetWindow(&window);
    scene->SetDesignSnapGridShow(true);
    ASSERT_FALSE(window.Invalid.empty());
    const TvxRect all = window.Invalid.back();
    // The whole scene must be repainted, since the grid covers all of it; a larger rectangle is
    // accepted too.
    EXPECT_TRUE(all.Left <= 0 && all.Top <= 0 && all.Right >= 400 && all.Bottom >= 300);
    window.Invalid.clear();
    scene->SetDesignSnapGridSize(0.001f);
    // 0.001 is raised to the smallest allowed step of 0.01, which keeps the grid size above zero.
    EXPECT_FLOAT_EQ(scene->DesignSnapGridSize(), 0.01f);
    EXPECT_FALSE(window.Invalid.empty());
    // The window is a local variable and goes before TearDown frees the scene, so the scene must
    // let go of it here.
    scene->SetWindow(nullptr);
}

// The canvas records the stroke of every outline.
class TStrokeRecorder : public testing::TPaintRecorder {
public:
    using TPaintRecorder::TPaintRecorder;
    struct Outline {
        TvxRect Rect;
        TvxColor Color;
        TvxStrokeDash Dash;
    };
    std::vector<Outline> Outlines;
    // Notes the stroke as it is at the moment of the call, because the canvas may change it for
    // the next outline, then lets the base class record as usual.
    void DrawRect(const TvxRect& r, float x, float y, TvxCorners k, float o, TvxCornerType t) override {
        Outlines.push_back({r, Stroke()->SolidColor(), StrokeDash()});
        TPaintRecorder::DrawRect(r, x, y, k, o, t);
    }
};

TEST_F(SceneDesignMode, ObjectsTheDesignerReportsAsSelectedGetADashedFrame) {
    auto* designer = Create<TCountingDesigner>(nullptr);
    SetVxDesigner(designer);
    auto* recorder = Create<TStrokeRecorder>(400, 300);
    scene->SetCanvas(recorder);
    // The frame is drawn for objects of a parent that has an owner (a designed form's objects).
    auto* form = Create<TComponent>(nullptr);
    form->InsertComponent(root);
    designer->Marked = b;
    testing::TFakeWindow window;
    scene->SetWindow(&window);
    // Repaints the scene and counts the frames that fit B: its 60 x 60 area drawn in by one pixel
    // on each side, in the frame's colour and dashes. The list is emptied first, so each call
    // counts one paint.
    const auto framed = [&] {
        recorder->Outlines.clear();
        scene->WMPaint(1, {{0, 0, 400, 300}});
        return std::count_if(recorder->Outlines.begin(), recorder->Outlines.end(), [](const auto& o) {
            return o.Rect == TvxRect{1, 1, 59, 59} && o.Color == 0xB200CC5A && o.Dash == vxDashDash;
        });
    };
    EXPECT_EQ(framed(), 1);
    // The scene's own selection has its own frame.
    scene->SetSelected(b);
    // B is still marked by the designer here, so it is the scene's own selection that keeps the
    // dashed frame away.
    EXPECT_EQ(framed(), 0);
    scene->SetWindow(nullptr);
    // Taken out before the form is freed, because the form would free the root that the scene
    // still holds.
    form->RemoveComponent(root);
    form->Free();
    SetVxDesigner(nullptr);
    designer->Free();
}

TEST_F(SceneDesignMode, ASelectedSelectionPointGetsNoFrameFromTheStart) {
    auto* point = Create<TvxSelectionPoint>(nullptr);
    point->Position()->SetPoint({200, 100});
    root->AddObject(point);
    scene->SetSelected(point);
    testing::TFakeWindow window;
    scene->SetWindow(&window);
    // Drops what was recorded during the preparations, so that only the paint below is looked at.
    Recorder(scene)->Calls.clear();
    scene->WMPaint(1, {{0, 0, 400, 300}});
    // Its own round grip only: no dashed frame, no rotation grip.
    EXPECT_TRUE(Recorder(scene)->CallsNamed("DrawLine").empty());
    scene->SetWindow(nullptr);
}

// Runs without the fixture and therefore starts the kit itself; the classes are registered by that
// start.
TEST(SceneDesignRegistry, TheKitsClassesStandUnderTheirCategories) {
    testing::StartPaintKit();
    const auto& classes = VXObjectClasses();
    // Returns the category of the first class with this name, or an empty string when the list
    // does not hold it.
    const auto category = [&](const char* name) {
        for (const auto& [cat, cls] : classes)
            if (cls->ClassName == std::string(name)) return cat;
        return std::string();
    };
    EXPECT_EQ(category("TvxSelection"), "Design");
    EXPECT_EQ(category("TvxSelectionPoint"), "Design");
    EXPECT_EQ(category("TvxDesignFrame"), "Design");
    EXPECT_EQ(category("TvxBackground"), "Windows");
    EXPECT_EQ(category("TvxLayout"), "Layout");
    EXPECT_EQ(category("TvxFrame"), "Layout");
    // TvxContent is left out of the designer's list, yet the lookup by class name below still
    // finds it: being known to the kit and being offered in the menu are two separate things.
    EXPECT_EQ(category("TvxContent"), "");
    EXPECT_NE(GetClass("TvxContent"), nullptr);
}

} // namespace
} // namespace zf
