// Menu item trees built in code, and the screen's list of the program's own cursor pictures.
#include <gtest/gtest.h>

#include "platform/lcl/actions.h"
#include "platform/lcl/cursors.h"
#include "platform/lcl/menus.h"

namespace zf {
namespace {

TEST(MenuItems, ClickRunsTheActionOrOnClickOnlyWhileEnabled) {
    Owned<TPopupMenu> menu(Create<TPopupMenu>());
    auto* item = Create<TMenuItem>();
    menu->Items()->Add(item);
    ASSERT_EQ(menu->Items()->Count(), 1);
    EXPECT_EQ(item->Parent(), menu->Items());
    int clicks = 0, executed = 0;
    item->OnClick = [&](TObject*) { ++clicks; };
    item->Click();
    EXPECT_EQ(clicks, 1);
    item->SetEnabled(false);
    item->Click();
    EXPECT_EQ(clicks, 1);
    item->SetEnabled(true);

    // An action with a handler replaces OnClick; a freed action is forgotten.
    auto* action = Create<TBasicAction>();
    action->SetOnExecute([&](TObject*) { ++executed; });
    item->SetAction(action);
    item->Click();
    EXPECT_EQ(executed, 1);
    EXPECT_EQ(clicks, 1);
    action->Free();
    EXPECT_EQ(item->Action(), nullptr);
    item->Click();
    EXPECT_EQ(clicks, 2);

    // Moving an item to another parent takes it out of the first; freeing it takes it out of its parent.
    auto* sub = Create<TMenuItem>();
    menu->Items()->Add(sub);
    item->Add(sub);
    EXPECT_EQ(menu->Items()->Count(), 1);
    EXPECT_EQ(item->Count(), 1);
    sub->Free();
    EXPECT_EQ(item->Count(), 0);
    item->SetCaption("-");
    EXPECT_TRUE(item->IsLine());
}

TEST(CursorImages, RegisterReplaceAndRemove) {
    const TCursor id = 31001;
    EXPECT_FALSE(lcl::CursorImageRegistered(id));
    lcl::SetCursorImage(id, "first", 1, 2);
    lcl::TCursorImage image;
    ASSERT_TRUE(lcl::FindCursorImage(id, image));
    EXPECT_EQ(image.Png, "first");
    EXPECT_EQ(image.HotY, 2);
    const unsigned generation = image.Generation;
    lcl::SetCursorImage(id, "second", 3, 4);
    ASSERT_TRUE(lcl::FindCursorImage(id, image));
    EXPECT_EQ(image.Png, "second");
    EXPECT_NE(image.Generation, generation);
    lcl::RemoveCursorImage(id);
    EXPECT_FALSE(lcl::FindCursorImage(id, image));
}

} // namespace
} // namespace zf
