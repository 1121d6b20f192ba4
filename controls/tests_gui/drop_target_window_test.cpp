// The file drop target in a real window: it binds to the window control that shows its scene and leaves it when it
// leaves the scene; drag points from the window drop target arrive in the parent's local coordinates, inside
// the parent only, not over hit-testable children when those are excluded, and only while the parent can
// take them; and a real drag of files from another window, moved by the X server's pointer.
#include <gtest/gtest.h>

#include <filesystem>

#include "controls/drop_target.h"
#include "controls/unit_services.h"
#include "platform/lcl/dragdrop.h"
#include "platform/lcl/tests_gui/foreign_drag_source.h"
#include "platform/lcl/tests_gui/lcl_gui_fixture.h"
#include "rtl/string_list.h"
#include "vector/controls/controls_start.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/shapes.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

using namespace testing_scene;

// The window tests' pointer: a drag moved by the X server, as a user's hand would.
struct TPointer : testing_lcl::LclGui {
    using LclGui::DragFromScreenTo;
};

class DropTargetWindowTest : public ::testing::Test {
protected:
    TForm* form = nullptr;
    TvxScene* scene = nullptr;
    TvxLayout* area = nullptr;
    TvxRectangle* child = nullptr;
    TvxMacDropTarget* drop = nullptr;

    void SetUp() override {
        StartSceneGui();
        VxControlsKitInit();
        ControlSetInit();
        form = MakeForm(60, 60, 300, 200);
        scene = Create<TvxScene>(form);
        scene->SetBounds(0, 0, 300, 200);
        scene->SetParent(form);
        auto* root = Create<TvxBackground>(form);
        root->SetAlign(vaClient);
        scene->AddObject(root);
        area = Create<TvxLayout>(form);
        root->AddObject(area);
        area->SetBounds(50, 40, 200, 100);
        area->SetHitTest(true);
        child = Create<TvxRectangle>(form);
        area->AddObject(child);
        child->SetBounds(10, 10, 30, 30);
        drop = Create<TvxMacDropTarget>(form);
        area->AddObject(drop);
        Pump(200);
    }
    void TearDown() override {
        form->Free();
        Pump(20);
    }
    // A point of the scene as the window drop target hands it over: in screen pixels.
    lcl::TPoint Screen(float X, float Y) {
        const TvxPoint p = scene->LocalToScreen({X, Y});
        return {int(p.X), int(p.Y)};
    }
    TxomDropEffect Over(float X, float Y) {
        TxomDropEffect effect = deMove;
        drop->HandleDragOver(drop->DropFileTarget(), {}, Screen(X, Y), effect);
        return effect;
    }
};

TEST_F(DropTargetWindowTest, BindsToTheSceneControlAndLeavesItWithTheScene) {
    // The scene shows itself in a window of its own on the form: that window takes the drops.
    ASSERT_NE(scene->WindowControl(), nullptr);
    EXPECT_EQ(scene->WindowControl()->Parent(), form);
    EXPECT_EQ(drop->DropFileTarget()->Target(), scene->WindowControl());
    area->RemoveObject(drop);
    EXPECT_EQ(drop->DropFileTarget()->Target(), nullptr) << "out of the scene, nothing arrives";
    area->AddObject(drop);
    EXPECT_EQ(drop->DropFileTarget()->Target(), scene->WindowControl());
}

TEST_F(DropTargetWindowTest, DragsAndDropsArriveInTheParentsCoordinates) {
    std::vector<TvxPoint> overs;
    drop->SetOnDragOver([&](TObject* Sender, TvxPoint P, TxomDropEffect& Effect) {
        EXPECT_EQ(Sender, area);
        overs.push_back(P);
        if (P.X > 150) Effect = deNone;
    });
    EXPECT_EQ(Over(100, 90), deCopy);
    ASSERT_EQ(overs.size(), 1u);
    EXPECT_NEAR(overs[0].X, 50, 1);
    EXPECT_NEAR(overs[0].Y, 50, 1);
    EXPECT_EQ(drop->TargetObject(), area);
    EXPECT_EQ(Over(220, 90), deNone) << "the handler refused";
    EXPECT_EQ(Over(20, 20), deNone) << "outside the parent";
    EXPECT_EQ(overs.size(), 2u);

    // Over a hit-testable child: part of the area unless children are excluded.
    EXPECT_EQ(Over(70, 60), deCopy);
    drop->SetAcceptDropOnChildren(false);
    EXPECT_EQ(Over(70, 60), deNone);
    EXPECT_EQ(Over(100, 90), deCopy);
    child->SetHitTest(false);
    EXPECT_EQ(Over(70, 60), deCopy) << "a child that takes no hits is part of the area";

    // A parent that cannot take drops gives nothing.
    area->SetEnabled(false);
    EXPECT_EQ(Over(100, 90), deNone);
    area->SetEnabled(true);

    // The drop hands over the window target's file names, the point and the effect as given.
    std::vector<std::string> dropped;
    TvxPoint at;
    TxomDropEffect given = deNone;
    drop->SetOnDragDrop([&](TObject* Sender, const std::vector<std::string>& Files, TvxPoint P, TxomDropEffect E) {
        EXPECT_EQ(Sender, area);
        dropped = Files;
        at = P;
        given = E;
    });
    const std::string longName = "/tmp/" + std::string(300, 'x') + " ü.jpg";
    drop->DropFileTarget()->Files()->Add(longName);
    TxomDropEffect effect = deLink;
    drop->HandleDrop(drop->DropFileTarget(), {}, Screen(60, 50), effect);
    EXPECT_EQ(dropped, std::vector<std::string>{longName});
    EXPECT_NEAR(at.X, 10, 1);
    EXPECT_NEAR(at.Y, 10, 1);
    EXPECT_EQ(given, deLink);
    EXPECT_EQ(effect, deLink) << "the drop does not change the effect";
    dropped.clear();
    drop->HandleDrop(drop->DropFileTarget(), {}, Screen(5, 5), effect);
    EXPECT_TRUE(dropped.empty()) << "outside the parent";
}

TEST_F(DropTargetWindowTest, ARealDragFromAnotherWindowDropsOnTheParent) {
    testkit::TempDir dir;
    const std::string first = (dir.Path() / "Urlaub am Meer \u00fc.jpg").string();
    // A path of 400 characters, through folders: one name may have at most 255.
    std::filesystem::path deep = dir.Path() / std::string(200, 'd');
    deep /= std::string(400 - deep.string().size() - 7, 'e'); // "/" + name + "/x.png"
    std::filesystem::create_directories(deep);
    const std::string second = (deep / "x.png").string();
    ASSERT_EQ(second.size(), 400u);
    testkit::WriteFileBytes(first, "a");
    testkit::WriteFileBytes(second, "b");

    std::vector<std::string> dropped;
    TObject* sender = nullptr;
    TvxPoint at;
    drop->SetOnDragDrop([&](TObject* Sender, const std::vector<std::string>& Files, TvxPoint P, TxomDropEffect) {
        sender = Sender;
        dropped = Files;
        at = P;
    });
    {
        testing_lcl::TForeignSource source(600, 100, MakeUriList({first, second}), "");
        Pump(200);
        TPointer::DragFromScreenTo(650, 150, form, 150, 90);
        ASSERT_TRUE(PumpUntil([&] { return source.Ended; }));
        EXPECT_TRUE(source.Succeeded);
    }
    EXPECT_EQ(sender, area);
    EXPECT_EQ(dropped, (std::vector<std::string>{first, second}));
    EXPECT_NEAR(at.X, 100, 1);
    EXPECT_NEAR(at.Y, 50, 1);

    // Only files are taken: a web address is refused.
    dropped.clear();
    {
        testing_lcl::TForeignSource source(600, 100, "http://example.com/a.jpg\r\n", "");
        Pump(200);
        TPointer::DragFromScreenTo(650, 150, form, 150, 90);
        ASSERT_TRUE(PumpUntil([&] { return source.Ended; }));
    }
    // (The scene's own objects may still take it as a text.)
    EXPECT_TRUE(dropped.empty());
}

} // namespace
} // namespace zf
