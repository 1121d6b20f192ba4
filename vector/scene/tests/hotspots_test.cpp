// Hotspots over markup links: their defaults, assignment and the checked list.
#include <gtest/gtest.h>

#include "vector/scene/hotspots.h"

namespace zf {
namespace {

TEST(HotspotTest, NewHotspotIsHittableWithTheHandCursor) {
    auto hotspot = MakeOwned<TvxHotspot>();
    EXPECT_TRUE(hotspot->HitTest());
    EXPECT_EQ(hotspot->Cursor(), crHandPoint);
    EXPECT_EQ(hotspot->ID(), "");
    EXPECT_EQ(hotspot->Href(), "");
    EXPECT_EQ(hotspot->LinkKind(), 0);
}

// The second source is a plain visual object with a hint of its own. Even that shared property is
// not copied, so a source of another class changes nothing and raises no error.
TEST(HotspotTest, AssignCopiesOnlyFromAnotherHotspot) {
    auto source = MakeOwned<TvxHotspot>();
    source->SetID("a1");
    source->SetHref("https://example.invalid/");
    source->SetHint("Open");
    source->SetShowHint(true);
    auto target = MakeOwned<TvxHotspot>();
    target->Assign(source.get());
    EXPECT_EQ(target->ID(), "a1");
    EXPECT_EQ(target->Href(), "https://example.invalid/");
    EXPECT_EQ(target->GetHint(), "Open");
    EXPECT_TRUE(target->ShowHint());

    auto layout = MakeOwned<TvxVisualObject>();
    layout->SetHint("other");
    target->Assign(layout.get());
    EXPECT_EQ(target->ID(), "a1");
    EXPECT_EQ(target->Href(), "https://example.invalid/");
    EXPECT_EQ(target->GetHint(), "Open");
}

TEST(HotspotTest, ListHoldsWithoutOwningAndChecksItsItems) {
    auto first = MakeOwned<TvxHotspot>();
    auto layout = MakeOwned<TvxVisualObject>();
    {
        TvxHotspots list;
        list.Add(first.get());
        list.Add(layout.get());
        EXPECT_EQ(list.Items(0), first.get());
        // The class is checked on reading and not on adding: the plain object went into the list
        // without complaint, and asking for it as a hotspot throws.
        EXPECT_THROW(list.Items(1), EInvalidCast);
        auto second = MakeOwned<TvxHotspot>();
        list.SetItems(1, second.get());
        EXPECT_EQ(list.Items(1), second.get());
        // The second hotspot was declared after the list and is destroyed before it, so the list
        // is emptied while its pointers are still valid.
        list.Clear();
    }
    EXPECT_EQ(first->ID(), ""); // still alive: the list owned nothing
}

TEST(HotspotTest, VisualObjectKeepsItsHotspotChildren) {
    auto text = MakeOwned<TvxVisualObject>();
    auto* hotspot = Create<TvxHotspot>();
    hotspot->SetParent(text.get());
    // A child that is not a hotspot stays out of the hotspot list, which is why the size is 1 with
    // two children.
    Create<TvxVisualObject>()->SetParent(text.get());
    ASSERT_EQ(text->Hotspots().size(), 1u);
    EXPECT_EQ(text->Hotspots()[0], hotspot);
    // Freeing a hotspot also removes it from its parent's list, so no dangling pointer remains
    // there.
    hotspot->Free();
    EXPECT_TRUE(text->Hotspots().empty());
}

} // namespace
} // namespace zf
