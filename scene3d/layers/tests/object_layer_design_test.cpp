// The designer of a vector-scene layer made in design state, driven with the layer's mouse and key entry
// points in buffer pixels: grid snapping, selecting and moving, snapping to a sibling's centre, sizing with a
// corner grip, turning with the rotation grip, ALT re-parenting, inserting, deleting, the clipboard, loading
// from a file and the grid entries of the menu; the designer hook hears each of those changes.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/lcl/menus.h"
#include "rtl/string_stream.h"
#include "vector/core/brush.h"
#include "scene3d/layers/object_layer.h"
#include "test_scene.h"
#include "testkit/temp_dir.h"
#include "vector/core/canvas_gdiplus.h"
#include "vector/core/kit_start.h"
#include "vector/scene/background.h"
#include "vector/scene/designer.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/scene_input.h"
#include "vector/scene/shapes.h"
#include "vector/scene/style_resources.h"
#include "rtl/string_list.h"
#include "vector/scene/text_object.h"

namespace zf {

// A 2D class whose name marks it as an entry of a list.
class TvxTestListItem : public TvxVisualObject {
    ZF_CLASS(TvxTestListItem, TvxVisualObject)
public:
    using TvxVisualObject::TvxVisualObject;
};
ZF_IMPLEMENT_CLASS(TvxTestListItem)

namespace {

// Records what the layer tells the designer.
class TRecordingDesigner : public TvxDesigner {
public:
    // Keeps each call in order, repeats and null included, so a test can compare the whole history
    // or check that its length has not grown.
    void SelectDesignObject(TObject* AObject) override { Selected.push_back(AObject); }
    void Modified(TObject*) override { ++Modifications; }
    // One counter serves all base names, so the number tells how many names were asked for so far,
    // not how many share the base: a first "TvxResources" gets 1, and a different base asked for
    // third gets 3.
    std::string UniqueName(TObject*, const std::string& BaseName) override {
        return BaseName + std::to_string(++Names);
    }
    std::vector<TObject*> Selected;
    int Modifications = 0, Names = 0;
};

// The object's streamed text, used both to compare two objects property by property and as the
// content of a file to load.
std::string ComponentText(TvxObject* AObject) {
    auto text = MakeOwned<TStringStream>();
    AObject->SaveToStream(text.get());
    return text->DataString();
}

class DxObjectLayerDesign : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        VxKitInit();
        VxKitInitGdiPlus();
        VxSceneKitInit();
        VxScenePaintInit();
        // InsertObject is given a class name as a string, so the test's own class has to be
        // registered before it can be found.
        RegisterClasses({TvxTestListItem::StaticClass()});
    }
    void SetUp() override {
        designer = new TRecordingDesigner();
        SetVxDesigner(designer);
        // Design state is set on the form before the layer is created with it as owner; the tests
        // rely on presses selecting objects instead of clicking them.
        form.SetDesigning(true);
        layer = Create<TdxObjectLayer>(&form);
        scene.AddRoot(layer);
        // A 480 x 480 buffer with a layout root over it.
        root = Create<TvxLayout>(nullptr);
        layer->AddObject(root);
    }
    // The hook is cleared before the designer is deleted. The scene and the form are destroyed
    // only after this, so whatever their destruction triggers must not find a dangling designer.
    void TearDown() override {
        SetVxDesigner(nullptr);
        delete designer;
    }
    // The bounds are relative to the parent. The tests pass the root, which starts at the buffer's
    // corner, so the numbers are also buffer pixels.
    TvxRectangle* Add(TvxObject* AParent, float X, float Y, float W, float H) {
        auto* r = Create<TvxRectangle>(nullptr);
        r->SetBounds(X, Y, W, H);
        AParent->AddObject(r);
        return r;
    }
    void Press(float X, float Y, TShiftState Shift = {}) { layer->LayerMouseDown(mbLeft, Shift, X, Y); }
    void Drag(float X, float Y, TShiftState Shift = {}) {
        // The held button has to be in the shift state for the move to count as a drag; the hover
        // test calls LayerMouseMove directly to leave it out.
        Shift.Include(ssLeft);
        layer->LayerMouseMove(Shift, X, Y);
    }
    void Release(float X, float Y) { layer->LayerMouseUp(mbLeft, {}, X, Y); }
    // Clicks the object's centre, converted to buffer pixels: a 60 x 40 rectangle at (100, 100) is
    // clicked at (130, 120). The centre must not be covered by another object or a grip, and the
    // release ends the move that the press began.
    void Select(TvxVisualObject* AObject) {
        const TvxPoint p = AObject->LocalToAbsolute({AObject->Width() / 2, AObject->Height() / 2});
        Press(p.X, p.Y);
        Release(p.X, p.Y);
    }
    // Looks only at the direct entries of the given item, so nested ones take two calls; null
    // means that no caption matches exactly.
    TMenuItem* Entry(TMenuItem* AParent, const std::string& ACaption) {
        for (int i = 0; i < AParent->Count(); ++i)
            if (AParent->Items(i)->Caption() == ACaption) return AParent->Items(i);
        return nullptr;
    }

    // Members are destroyed in reverse order, so the form goes, with what it owns, while the scene
    // still exists.
    TdxTestScene scene;
    TComponent form;
    TRecordingDesigner* designer = nullptr;
    TdxObjectLayer* layer = nullptr;
    TvxLayout* root = nullptr;
};

TEST_F(DxObjectLayerDesign, AGridOfTenSnapsThePressPoint) {
    layer->SetDesignSnapToLines(false);
    layer->SetDesignSnapToGrid(true);
    layer->SetDesignSnapGridSize(10);
    Press(37.9f, -4.2f);
    // Snapping cuts toward zero instead of rounding: 37.9 becomes 30, not 40, and -4.2 becomes 0,
    // where rounding down would give -10. The raw mouse position stays available beside it.
    EXPECT_EQ(layer->SnappedMousePos(), (TvxPoint{30, 0}));
    EXPECT_EQ(layer->MousePos(), (TvxPoint{37.9f, -4.2f}));
}

TEST_F(DxObjectLayerDesign, APressSelectsAndADragMovesTheSelection) {
    layer->SetDesignSnapToLines(false);
    TvxRectangle* r = Add(root, 20, 40, 100, 50);
    int presses = 0;
    r->SetOnMouseDown([&](TObject*, TMouseButton, TShiftState, float, float) { ++presses; });
    int changes = 0;
    layer->OnSelectionChanged = [&](TObject*) { ++changes; };
    // The point lies inside the rectangle, 10 pixels from its left and top edges. One press both
    // selects it and starts the move.
    Press(30, 50);
    EXPECT_EQ(layer->Selected(), r);
    EXPECT_TRUE(layer->MovingSelection());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(designer->Selected, std::vector<TObject*>{r});
    Drag(55, 57);
    Drag(65, 60);
    // The two drags add up to the full way from the press: 65 - 30 = 35 across and 60 - 50 = 10
    // down, so (20, 40) becomes (55, 50).
    EXPECT_EQ(r->Position()->Point(), (TvxPoint{55, 50}));
    Release(65, 60);
    EXPECT_FALSE(layer->MovingSelection());
    // A whole drag counts as one modification, however many mouse moves it took.
    EXPECT_EQ(designer->Modifications, 1);
    // The press of a design-time layer never reaches the object's own handlers.
    EXPECT_EQ(presses, 0);

    // Ctrl adds another object to the selection list without changing the selection.
    TvxRectangle* other = Add(root, 300, 300, 40, 40);
    Press(310, 310, TShiftState{ssCtrl});
    EXPECT_EQ(layer->Selected(), r);
    // The list holds only the object added with Ctrl; the main selection is kept apart and is not
    // repeated in it.
    EXPECT_EQ(layer->SelectionList(), std::vector<TvxObject*>{other});
}

TEST_F(DxObjectLayerDesign, ADraggedObjectSnapsOntoASiblingsCentreWithinTwoPixels) {
    TvxRectangle* sibling = Add(root, 200, 100, 40, 40); // centre Y 120
    struct {
        // The dragged object is 20 high, so its centre is at Y + 10. From 109 the centre is 119,
        // one pixel off the sibling's 120, and snaps; from 108 it is 118, and a distance of
        // exactly two no longer does.
        float Y;
        bool Snaps;
    } cases[] = {{109, true}, {108, false}};
    for (const auto& c : cases) {
        TvxRectangle* s = Add(root, 20, c.Y, 50, 20);
        Press(30, c.Y + 5);
        // The mouse moves only sideways, so a change of Y can come only from the snapping.
        Drag(31, c.Y + 5);
        if (c.Snaps) {
            // Centre 120 less half the height of 20 gives 110.
            EXPECT_EQ(s->Position()->Y(), 110) << c.Y;
            EXPECT_EQ(layer->SnapLines(), std::vector<TvxVisualObject*>{sibling}) << c.Y;
        } else {
            EXPECT_EQ(s->Position()->Y(), c.Y);
            EXPECT_TRUE(layer->SnapLines().empty()) << c.Y;
        }
        // The axes snap separately: the centres are far apart horizontally, so X just follows the
        // mouse by one pixel.
        EXPECT_EQ(s->Position()->X(), 21);
        Release(31, c.Y + 5);
        EXPECT_TRUE(layer->SnapLines().empty());
        // Freed so that the next case has only the one sibling to snap to.
        s->Free();
    }
}

TEST_F(DxObjectLayerDesign, TheTopRightGripMovesOnlyTheTopAndRightEdgesAndTheReleaseReports) {
    layer->SetDesignSnapToLines(false);
    TvxRectangle* r = Add(root, 100, 100, 60, 40);
    // Grips belong to the selected object, so it must be selected before a press can land on one.
    Select(r);
    // Counted after the selecting click, so that only the resize is measured.
    const int modified = designer->Modifications;
    Press(160, 100); // on the grip at the top right corner
    EXPECT_TRUE(layer->GripPressed()[vxGripTopRight]);
    EXPECT_FALSE(layer->MovingSelection());
    Drag(180, 90);
    const TvxRect b = r->AbsoluteRect();
    // The corner moved from (160, 100) to (180, 90): the right edge gains 20 and the top rises 10,
    // while left 100 and bottom 140 stay.
    EXPECT_EQ(b, (TvxRect{100, 90, 180, 140}));
    Release(180, 90);
    EXPECT_EQ(designer->Modifications, modified + 1);
    EXPECT_FALSE(layer->GripPressed()[vxGripTopRight]);
}

TEST_F(DxObjectLayerDesign, TheRotationGripTurnsWithTheMouse) {
    TvxRectangle* r = Add(root, 100, 100, 60, 40); // centre (130, 120)
    Select(r);
    Press(130, 90); // the rotation grip, 10 pixels above the top edge
    ASSERT_TRUE(layer->GripPressed()[vxGripRotate]);
    // A quarter circle round the centre, from above it to its right.
    for (int step = 1; step <= 18; ++step) {
        // Steps of 5 degrees up to 90, on a radius of 30: half the height of 20 plus the grip's 10
        // pixels. With Y pointing down the path runs from (130, 90) to (160, 120).
        const double t = step * 5 * 3.14159265358979 / 180;
        Drag(float(130 + 30 * std::sin(t)), float(120 - 30 * std::cos(t)));
    }
    Release(160, 120);
    // The sign is left open here; the direction of the turn is settled by the point checked below.
    EXPECT_NEAR(std::fabs(r->RotateAngle()), 90, 2);
    // The grip followed the mouse: the object's top now faces right.
    const TvxPoint top = r->LocalToAbsolute({30, -10});
    EXPECT_NEAR(top.X, 160, 2);
    EXPECT_NEAR(top.Y, 120, 2);
}

TEST_F(DxObjectLayerDesign, TheOverlayDrawsTheGripsRedWhileHovered) {
    TvxRectangle* r = Add(root, 100, 100, 60, 40);
    r->Fill()->SetSolidColor(0xFF00FF00);
    // Paints afresh before each reading, so the pixel shows the current selection and hover state.
    auto pixel = [&](int x, int y) {
        layer->BeforePaint();
        layer->Render();
        return layer->Buffer()->Bits()[y * layer->Buffer()->Width() + x];
    };
    // The top byte is the alpha. The point lies 10 pixels above the rectangle, so its green fill
    // cannot reach it.
    EXPECT_EQ(pixel(130, 90) >> 24, 0u); // nothing selected: no grip above the object
    Select(r);
    EXPECT_EQ(pixel(130, 90), 0xFFFFFFFFu);
    layer->LayerMouseMove({}, 130, 90);
    EXPECT_TRUE(layer->GripHover()[vxGripRotate]);
    EXPECT_EQ(pixel(130, 90), 0xFFFF0000u);
    layer->LayerMouseMove({}, 300, 300);
    EXPECT_FALSE(layer->GripHover()[vxGripRotate]);
    EXPECT_EQ(pixel(130, 90), 0xFFFFFFFFu);
}

TEST_F(DxObjectLayerDesign, AltDragPlacesTheSelectionIntoTheTargetWithoutAJump) {
    layer->SetDesignSnapToLines(false);
    TvxRectangle* target = Add(root, 200, 200, 150, 150);
    TvxRectangle* s = Add(root, 20, 20, 30, 30);
    Press(30, 30);
    Drag(240, 240);
    // The object under the mouse is already remembered as the target during a plain drag; only a
    // move with ALT acts on it.
    EXPECT_EQ(layer->DesignPlaceTarget(), target);
    EXPECT_EQ(layer->GetDesignPlaceTarget(), target);
    const TvxPoint before = s->LocalToAbsolute({0, 0});
    Drag(241, 241, TShiftState{ssAlt});
    EXPECT_EQ(s->Parent(), target);
    const TvxPoint after = s->LocalToAbsolute({0, 0});
    // The object keeps its place in the buffer and only follows the mouse by one pixel. Its
    // position therefore has to be recalculated for the new parent: 231 in the buffer is 31 inside
    // a target at 200.
    EXPECT_NEAR(after.X, before.X + 1, 1e-3);
    EXPECT_NEAR(after.Y, before.Y + 1, 1e-3);
    Release(241, 241);
    EXPECT_EQ(layer->DesignPlaceTarget(), nullptr);
}

TEST_F(DxObjectLayerDesign, InsertedObjectsTakeTheMenuPointUnlessTheyAreListItems) {
    Select(root);
    ASSERT_EQ(layer->Selected(), root);
    layer->SetDesignPopupPoint({50.7f, 60.2f});
    layer->InsertObject("TvxText");
    auto* text = dynamic_cast<TvxText*>(layer->Selected());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Parent(), root);
    // The menu point loses its fractions: (50.7, 60.2) gives (50, 60).
    EXPECT_EQ(text->Position()->Point(), (TvxPoint{50, 60}));
    EXPECT_EQ(text->Text(), "Text");
    EXPECT_EQ(text->Name(), "TvxText1");
    // The point serves one insertion and is then reset to (-1, -1), so it has to be set again for
    // the next.
    EXPECT_EQ(layer->DesignPopupPoint(), (TvxPoint{-1, -1}));

    // Inserting selects the new object, so the root must be selected again to become the next
    // parent.
    Select(root);
    layer->SetDesignPopupPoint({50, 60});
    layer->InsertObject("TvxTestListItem");
    TvxVisualObject* item = layer->Selected();
    ASSERT_NE(dynamic_cast<TvxTestListItem*>(item), nullptr);
    EXPECT_EQ(item->Position()->Point(), (TvxPoint{0, 0}));

    // Unknown classes and classes outside the 2D tree insert nothing.
    const int children = root->ChildrenCount();
    Select(root);
    layer->InsertObject("TNoSuchClass");
    layer->InsertObject("TdxObjectLayer");
    EXPECT_EQ(root->ChildrenCount(), children);
}

TEST_F(DxObjectLayerDesign, DeleteFreesTheSelectionWithoutTellingTheDesigner) {
    TvxRectangle* r = Add(root, 20, 20, 30, 30);
    Select(r);
    const int modified = designer->Modifications;
    const size_t selected = designer->Selected.size();
    // The Delete key's virtual code. Key and character are passed by reference, hence the
    // variables.
    uint16_t key = 0x2E;
    char32_t ch = 0;
    layer->KeyUp(key, ch, {});
    EXPECT_EQ(layer->Selected(), nullptr);
    // The rectangle itself is gone, not just deselected, so r must not be used from here on.
    EXPECT_EQ(root->ChildrenCount(), 0);
    EXPECT_EQ(designer->Modifications, modified);
    EXPECT_EQ(designer->Selected.size(), selected);
}

TEST_F(DxObjectLayerDesign, CopyPasteAndLoadingMakeEqualObjects) {
    TvxRectangle* r = Add(root, 20, 20, 30, 30);
    // A value other than the default, so the comparison also shows that the rotation survives the
    // copy.
    r->SetRotateAngle(30);
    Select(r);
    layer->CopySelection();
    // Without this the rectangle would still be selected, and the copy is expected beside it in
    // the root, not inside it.
    Select(root);
    ASSERT_TRUE(layer->PasteClipboard());
    ASSERT_EQ(root->ChildrenCount(), 2);
    TvxObject* pasted = root->Children(1);
    // The name is part of the streamed text and the original has none, so it is cleared before
    // comparing.
    pasted->SetName("");
    EXPECT_EQ(ComponentText(pasted), ComponentText(r));

    testkit::TempDir dir;
    testkit::WriteFileBytes(dir.File("one.vx2d"), ComponentText(r));
    testkit::WriteFileBytes(dir.File("bad.vx2d"), "object X: TNoSuchClass\nend\n");
    EXPECT_TRUE(layer->LoadObjectFromFile(dir.File("one.vx2d")));
    EXPECT_EQ(root->ChildrenCount(), 3);
    EXPECT_FALSE(layer->LoadObjectFromFile(dir.File("bad.vx2d")));
    EXPECT_FALSE(layer->LoadObjectFromFile(dir.File("missing.vx2d")));
    // Neither the unknown class nor the missing file leaves a partly made object behind.
    EXPECT_EQ(root->ChildrenCount(), 3);
}

TEST_F(DxObjectLayerDesign, TheMenuOffersTheKitsClassesAndSwitchesTheSnapping) {
    layer->BuildDesignPopup();
    TMenuItem* items = layer->DesignPopup()->Items();
    EXPECT_NE(Entry(items, "Add object"), nullptr);
    EXPECT_GT(Entry(items, "Add object")->Count(), 0);
    // Nothing is selected yet, so there is nothing to hide and the entry is absent.
    EXPECT_EQ(Entry(items, "Hide in Design-time"), nullptr);
    TMenuItem* grid = Entry(items, "Grid");
    ASSERT_NE(grid, nullptr);
    // The handler is called directly with the entry itself as sender, as a real click would do.
    // The three entries exclude one another: choosing grid or lines turns the other off, and the
    // third turns off both.
    Entry(grid, "Snap to grid")->OnClick(Entry(grid, "Snap to grid"));
    EXPECT_TRUE(layer->DesignSnapToGrid());
    EXPECT_FALSE(layer->DesignSnapToLines());
    Entry(grid, "Snap to lines")->OnClick(Entry(grid, "Snap to lines"));
    EXPECT_FALSE(layer->DesignSnapToGrid());
    EXPECT_TRUE(layer->DesignSnapToLines());
    Entry(grid, "Snap disabled")->OnClick(Entry(grid, "Snap disabled"));
    EXPECT_FALSE(layer->DesignSnapToGrid());
    EXPECT_FALSE(layer->DesignSnapToLines());

    // With a selection the menu can hide it; hidden, its parent becomes the selection.
    TvxRectangle* r = Add(root, 20, 20, 30, 30);
    Select(r);
    // The entries depend on the selection at the time of building, so the menu is built again
    // after selecting.
    layer->BuildDesignPopup();
    TMenuItem* hide = Entry(layer->DesignPopup()->Items(), "Hide in Design-time");
    ASSERT_NE(hide, nullptr);
    hide->OnClick(hide);
    EXPECT_TRUE(r->DesignHide());
    EXPECT_EQ(layer->Selected(), root);
}

TEST_F(DxObjectLayerDesign, EditingAControlsStyleCopiesItIntoANewContainer) {
    auto* control = Create<TvxBackground>(nullptr);
    control->SetBounds(20, 20, 100, 40);
    control->SetName("Panel");
    root->AddObject(control);
    Select(control);
    ASSERT_EQ(layer->Selected(), control);
    EXPECT_EQ(layer->Style(), nullptr);
    // Returns the name of the style being edited, here the one the control uses by default; the
    // container is created by this first call.
    EXPECT_EQ(layer->EditSelectionStyle(false), "BackgroundStyle");
    ASSERT_NE(layer->Style(), nullptr);
    EXPECT_EQ(layer->Style()->Name(), "TvxResources1");
    TvxObject* styles = layer->Style()->Root();
    ASSERT_NE(styles, nullptr);
    EXPECT_NE(styles->FindResource("BackgroundStyle"), nullptr);
    // The copy is also written to the container's text, not only to its object tree.
    EXPECT_NE(layer->Style()->Resource()->Text().find("BackgroundStyle"), std::string::npos);
    // The custom variant names the control's own style first (the designer numbers its names: the container
    // and its background root took 1 and 2).
    EXPECT_EQ(layer->EditSelectionStyle(true), "PanelStyle3");
    // The control is switched to its own copy, so later edits of that style concern this control
    // alone.
    EXPECT_EQ(control->Resource(), "PanelStyle3");
    EXPECT_NE(styles->FindResource("PanelStyle3"), nullptr);
    // The copies live on when the control goes.
    control->Free();
    EXPECT_NE(styles->FindResource("BackgroundStyle"), nullptr);
    // No control selected: nothing to edit.
    Select(root);
    EXPECT_EQ(layer->EditSelectionStyle(false), "");
}

TEST_F(DxObjectLayerDesign, APressIntoAnEmptyLayerMakesARoot) {
    auto* empty = Create<TdxObjectLayer>(&form);
    scene.AddRoot(empty);
    empty->LayerMouseDown(mbLeft, {}, 10, 10);
    ASSERT_EQ(empty->RootObjectCount(), 1);
    EXPECT_NE(dynamic_cast<TvxLayout*>(empty->Root()), nullptr);
    // Each test has a fresh designer and nothing before this asked for a name, so the number is 1.
    EXPECT_EQ(empty->Root()->Name(), "Root1");
}

} // namespace
} // namespace zf
