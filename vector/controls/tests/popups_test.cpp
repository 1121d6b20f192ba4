// Popups shown inside their scene: the placement table, opening and closing (twice, Escape, the catcher,
// CloseOpenPopups), and the message popup's centring.
#include <gtest/gtest.h>

#include "vector/controls/popups.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/core/bounds.h"
#include "vector/core/positions.h"
#include "rtl/memory_stream.h"
#include "vector/scene/object_streaming.h"

namespace zf {
namespace {

using testing::ControlsTest;

// The first test checks the placement arithmetic alone, with no scene; the others open real popups
// inside the fixture's scene. An open popup is moved from its parent into a click catcher and goes
// back when it closes, so the tests watch Parent, ClickCatcher and the list behind HasOpenPopups
// together. Calling Popup or PopupModal on an open popup closes it. Later tests cover freeing the
// scene with popups open, and an item that owns a popup, streams it and opens it on hover.
TEST(PopupPlacement, Table) {
    // W, H = 40, 20; target 100 x 30; HO, VO = 3, 5; R = (10, 20, 60, 80).
    const TvxRect r{10, 20, 60, 80};
    // Empty is the point when no rectangle is given and the target's own 100 x 30 counts; Set is
    // the point when r is used. Bottom gives (0 + 3, 30 + 5) = (3, 35) and (10 + 3, 80 + 5) = (13,
    // 85). Center gives x = (100 - 40) / 2 + 3 = 33 without r, and 10 + (50 - 40) / 2 + 3 = 18
    // with it.
    struct Case {
        TvxPlacement P;
        TvxPoint Empty, Set;
    } cases[] = {
        {vxPlacementBottom, {3, 35}, {13, 85}},
        {vxPlacementTop, {3, -25}, {13, -5}},
        {vxPlacementLeft, {-43, 5}, {-33, 25}},
        {vxPlacementRight, {103, 5}, {63, 25}},
        {vxPlacementCenter, {33, 10}, {18, 45}},
        {vxPlacementBottomCenter, {33, 35}, {18, 85}},
        {vxPlacementTopCenter, {33, -25}, {18, -5}},
        {vxPlacementLeftCenter, {-43, 10}, {-33, 25}},
        {vxPlacementRightCenter, {103, 10}, {63, 25}},
        {vxPlacementBottomRight, {63, 35}, {23, 85}},
    };
    for (const Case& c : cases) {
        // The offsets push away from the target, so they are subtracted above it and to its left:
        // Top gives y = 0 - 20 - 5 = -25.
        const TvxPoint e = vxPlacementPoint(c.P, false, r, 40, 20, 100, 30, 3, 5);
        const TvxPoint s = vxPlacementPoint(c.P, true, r, 40, 20, 100, 30, 3, 5);
        EXPECT_FLOAT_EQ(e.X, c.Empty.X) << c.P;
        EXPECT_FLOAT_EQ(e.Y, c.Empty.Y) << c.P;
        EXPECT_FLOAT_EQ(s.X, c.Set.X) << c.P;
        EXPECT_FLOAT_EQ(s.Y, c.Set.Y) << c.P;
    }
}

class PopupTest : public ControlsTest {
protected:
    TvxLayout* target = nullptr;
    TvxPopup* NewPopup(bool staysOpen = false) {
        // The target is made once and shared by all popups of a test, unless the test has put its
        // own in place first.
        if (!target) {
            target = Add<TvxLayout>(100, 100, 80, 30);
        }
        auto* p = Create<TvxPopup>(root);
        root->AddObject(p);
        // Mode 1 opens the popup inside the scene, so the tests need no window.
        p->SetPopupMode(1);
        p->SetWidth(40);
        p->SetHeight(20);
        p->SetPlacementTarget(target);
        p->SetStaysOpen(staysOpen);
        return p;
    }
};

TEST_F(PopupTest, OpensBesideItsTargetAndASecondPopupCallCloses) {
    TvxPopup* p = NewPopup();
    p->SetPlacement(vxPlacementTop);
    p->SetVerticalOffset(4);
    int closed = 0;
    p->SetOnClosePopup([&](TObject*) { ++closed; });
    p->Popup();
    EXPECT_TRUE(p->IsOpen());
    EXPECT_TRUE(p->Visible());
    ASSERT_NE(p->ClickCatcher(), nullptr);
    // While open, the popup is a child of the catcher, no longer of root.
    EXPECT_EQ(p->Parent(), p->ClickCatcher());
    const TvxPoint at = p->LocalToAbsolute({0, 0});
    EXPECT_FLOAT_EQ(at.X, 100);
    EXPECT_FLOAT_EQ(at.Y, 100 - 20 - 4) << "H + VerticalOffset above the target";
    EXPECT_TRUE(HasOpenPopups());
    p->Popup();
    EXPECT_FALSE(p->IsOpen());
    EXPECT_EQ(p->Parent(), root) << "back with its old parent";
    EXPECT_EQ(p->ClickCatcher(), nullptr);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(HasOpenPopups());
}

TEST_F(PopupTest, EscapeClosesOnlyAPopupThatDoesNotStayOpen) {
    for (bool stays : {false, true}) {
        TvxPopup* p = NewPopup(stays);
        p->Popup();
        // The key is passed by reference: the popup that uses it sets it to 0, and one that stays
        // open leaves it at 27.
        uint16_t key = 27;
        p->DialogKeyChildren(key, {});
        EXPECT_EQ(p->IsOpen(), stays) << stays;
        EXPECT_EQ(key == 0, !stays) << "the key is consumed only when it closed the popup";
        // Only the staying popup is still open here; it is closed so that the next pass starts
        // with none open.
        if (p->IsOpen()) p->ClosePopup();
        p->Free();
    }
}

TEST_F(PopupTest, CloseOpenPopupsLeavesTheOneThatStaysOpen) {
    TvxPopup* a = NewPopup(false);
    TvxPopup* b = NewPopup(true);
    a->Popup();
    b->Popup();
    CloseOpenPopups();
    EXPECT_FALSE(a->IsOpen());
    EXPECT_TRUE(b->IsOpen());
    // The popup that stays open still counts, so this turns false only after its own ClosePopup.
    EXPECT_TRUE(HasOpenPopups());
    b->ClosePopup();
    EXPECT_FALSE(HasOpenPopups());
}

TEST_F(PopupTest, ClickOnTheCatcherClosesUnlessItStaysOpen) {
    TvxPopup* p = NewPopup();
    p->Popup();
    Click(p->ClickCatcher());
    EXPECT_FALSE(p->IsOpen());
    TvxPopup* s = NewPopup(true);
    s->Popup();
    // The catcher is there for a staying popup as well; it just does not take the mouse.
    EXPECT_FALSE(s->ClickCatcher()->HitTest()) << "a staying popup lets clicks through";
    s->ClosePopup();
}

TEST_F(PopupTest, WithoutAnApplicationAWindowPopupOpensInItsScene) {
    TvxPopup* p = NewPopup();
    // Mode 0 asks for a window of its own. Without an application the popup falls back to the
    // scene, so PopupForm stays null and a catcher appears.
    p->SetPopupMode(0);
    p->Popup();
    EXPECT_TRUE(p->IsOpen());
    EXPECT_EQ(p->PopupForm(), nullptr);
    EXPECT_NE(p->ClickCatcher(), nullptr);
    EXPECT_EQ(p->PopupModal(), 0) << "a second call on an open popup closes it";
    EXPECT_FALSE(p->IsOpen());
}

TEST_F(PopupTest, FreeingTheRootWhileAPopupIsOpenFreesEachObjectOnce) {
    // Owned by the root itself, and owned by a control inside it (as a combo box owns its list).
    NewPopup()->Popup();
    auto* owner = Add<TvxLayout>(0, 0, 50, 20);
    // Opening moves this popup out of its owner's children and into a catcher, yet the owner still
    // owns it. Freeing root can thus reach it by two ways, as owned component and as child.
    auto* p = Create<TvxPopup>(owner);
    owner->AddObject(p);
    p->SetPopupMode(1);
    p->SetPlacementTarget(owner);
    p->SetStaysOpen(true);
    p->Popup();
    ASSERT_TRUE(p->IsOpen());
    // TearDown frees the root with both open: the sanitizers catch a second free.
}

TEST_F(PopupTest, MessagePopupCentresOnItsTarget) {
    target = Add<TvxLayout>(0, 0, 600, 30);
    auto* m = Create<TvxMessagePopup>(root);
    root->AddObject(m);
    m->SetPopupMode(1);
    m->SetWidth(334);
    m->SetHeight(131);
    m->SetPlacementTarget(target);
    EXPECT_TRUE(m->StaysOpen());
    // Placement is applied without opening the popup: (600 - 334) / 2 = 133.
    m->ApplyPlacement();
    EXPECT_FLOAT_EQ(m->HorizontalOffset(), 133);
}

TEST_F(PopupTest, PopupItemStreamsItsPopupContentAndSize) {
    auto* item = Add<TvxPopupItem>(10, 10, 60, 20);
    item->ItemPopup()->SetWidth(77);
    item->ItemPopup()->SetHeight(33);
    auto* inside = Create<TvxLayout>(item);
    item->AddObject(inside);
    inside->SetWidth(12);
    TMemoryStream stream;
    item->SaveToBinStream(&stream);
    // Writing leaves the position at the end, so it is set back before reading.
    stream.SetPosition(0);
    Owned<TvxObject> copy(CreateObjectFromBinStream(nullptr, &stream));
    auto* read = dynamic_cast<TvxPopupItem*>(copy.get());
    ASSERT_NE(read, nullptr);
    EXPECT_FLOAT_EQ(read->ItemPopup()->Width(), 77);
    EXPECT_FLOAT_EQ(read->ItemPopup()->Height(), 33);
    // A count of exactly 1 also shows that the content was neither lost nor written twice.
    ASSERT_EQ(read->ItemPopup()->ChildrenCount(), 1) << "the content comes back inside the popup";
    EXPECT_FLOAT_EQ(static_cast<TvxLayout*>(read->ItemPopup()->Children(0))->Width(), 12);
}

TEST_F(PopupTest, PopupItemOpensOnHover) {
    auto* item = Add<TvxPopupItem>(10, 10, 60, 20);
    item->ItemPopup()->SetPopupMode(1);
    item->ItemPopup()->SetWidth(50);
    item->ItemPopup()->SetHeight(50);
    auto* inside = Create<TvxLayout>(item);
    item->AddObject(inside);
    EXPECT_EQ(inside->Parent(), item->ItemPopup()) << "objects added to the item go into its popup";
    // The item covers x 10 to 70 and y 10 to 30, so (20, 20) is over it; (390, 290) below is far
    // from both the item and a popup of 50 x 50 beside it.
    scene.MouseMoveTo(20, 20);
    EXPECT_TRUE(item->ItemPopup()->IsOpen());
    scene.MouseMoveTo(390, 290);
    EXPECT_FALSE(item->ItemPopup()->IsOpen());
}

} // namespace
} // namespace zf
