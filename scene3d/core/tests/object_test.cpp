// The object tree: parents and children, the scene of a subtree, ticks, ownership on both sides, and the
// component text of a tree read back as a clone.
#include <gtest/gtest.h>

#include "rtl/memory_stream.h"
#include "scene3d/core/object.h"
#include "stream_host.h"
#include "test_scene.h"

namespace zf {
namespace {

// Builds root with children a and b and a grandchild below a, then checks that moves, detaching
// and freeing keep parent links, child lists and the scene's root list in step.
TEST(DxObjectTree, ParentsChildrenAndScenes) {
    TdxTestScene scene;
    auto* root = Create<TdxObject>();
    scene.AddRoot(root);
    EXPECT_EQ(root->ChildrenCount(), 0);
    // Index 0 of an empty list answers nullptr instead of throwing, while a negative index throws.
    EXPECT_EQ(root->Children(0), nullptr);
    EXPECT_THROW(root->Children(-1), EListError);

    auto* a = Create<TdxObject>();
    auto* b = Create<TdxObject>();
    auto* grandchild = Create<TdxObject>();
    // The grandchild joins a while a is still outside any scene, so the check below shows that
    // parenting a under root hands the scene down the whole subtree.
    grandchild->SetParent(a);
    a->SetParent(root);
    b->SetParent(root);
    EXPECT_EQ(grandchild->Scene(), &scene);
    EXPECT_EQ(root->Children(1), b);
    EXPECT_EQ(a->GetParentComponent(), root);
    // A root has no parent object, so its parent component is the scene that AddRoot gave it.
    EXPECT_EQ(root->GetParentComponent(), &scene);

    // The list order is the drawing order from back to front: [a, b] becomes [b, a] here, and
    // SendToBack restores [a, b].
    a->BringToFront();
    EXPECT_EQ(root->Children(1), a);
    a->SendToBack();
    EXPECT_EQ(root->Children(0), a);

    std::vector<TdxObject*> all;
    root->AddObjectsToList(all);
    // The walk is depth first with each object ahead of its children. The expected order relies on
    // a being back at index 0.
    EXPECT_EQ(all, (std::vector<TdxObject*>{root, a, grandchild, b}));

    // Re-parenting moves the subtree; detaching keeps its scene.
    grandchild->SetParent(b);
    EXPECT_EQ(a->ChildrenCount(), 0);
    EXPECT_EQ(b->Children(0), grandchild);
    b->SetParent(nullptr);
    EXPECT_EQ(root->ChildrenCount(), 1);
    // Once detached, b is on no parent's list, so freeing root would not reach it and the test
    // must free it itself.
    b->Free(); // frees grandchild too (ASan sees a leak or a double free)

    // Freeing a child takes it off its parent's list; freeing a root off the scene's.
    a->Free();
    EXPECT_EQ(root->ChildrenCount(), 0);
    root->Free();
    EXPECT_TRUE(scene.Roots.empty());
}

// Each object here can be freed from two sides, by its component owner and by its parent, so
// whichever goes first must take it off the other's list.
TEST(DxObjectTree, ComponentOwnerAndParentFreeInEitherOrder) {
    auto owner = MakeOwned<TComponent>();
    auto* parent = Create<TdxObject>(owner.get());
    auto* child = Create<TdxObject>(owner.get());
    child->SetParent(parent);
    parent->Free(); // frees the child, which leaves its owner
    // A child still listed here would be freed a second time by owner.reset() below.
    EXPECT_EQ(owner->ComponentCount(), 0);

    auto* parent2 = Create<TdxObject>(owner.get());
    auto* child2 = Create<TdxObject>(owner.get());
    child2->SetParent(parent2);
    // No expectation follows: the test passes when this destruction frees each object once and
    // touches no freed memory.
    owner.reset(); // the owner frees them in its own order
}

TEST(DxObjectTree, TicksReachTheLastChildFirstAndTheParentLast) {
    std::vector<std::string> order;
    auto root = MakeOwned<TdxObject>();
    root->SetName("root");
    // Times are cut to whole numbers, so a tick of 5 with delta 2 on root logs "root@5/2".
    const auto record = [&](TObject* sender, float time, float delta) {
        order.push_back(As<TdxObject>(sender)->Name() + "@" + std::to_string(int(time)) + "/" + std::to_string(int(delta)));
    };
    root->SetOnTick(record);
    for (const char* name : {"first", "second"}) {
        auto* child = Create<TdxObject>();
        child->SetName(name);
        child->SetOnTick(record);
        child->SetParent(root.get());
    }
    root->ProcessTick(5, 2);
    // The children were added as first, then second, so the walk runs from the end of the list to
    // its start before root's own handler.
    EXPECT_EQ(order, (std::vector<std::string>{"second@5/2", "first@5/2", "root@5/2"}));
}

TEST(DxObjectStreams, TextWithoutNameAndStoredChildrenOnly) {
    // Reading creates child objects from the class name in the stream, so the class has to be
    // registered before the clone is loaded.
    RegisterClass(TdxObject::StaticClass());
    auto root = MakeOwned<TdxObject>();
    root->SetName("Root");
    root->SetResourceName("main");
    auto* kept = Create<TdxObject>();
    kept->SetResourceName("kept");
    kept->SetParent(root.get());
    auto* skipped = Create<TdxObject>();
    // Not storing an object drops everything below it too: skippedChild is itself storable, yet
    // its text must not appear.
    skipped->SetStored(false);
    skipped->SetParent(root.get());
    auto* skippedChild = Create<TdxObject>();
    skippedChild->SetResourceName("under-skipped");
    skippedChild->SetParent(skipped);
    auto* nested = Create<TdxObject>();
    nested->SetResourceName("nested");
    nested->SetParent(kept);

    auto text = MakeOwned<TMemoryStream>();
    root->SaveToStream(text.get());
    const std::string s(static_cast<const char*>(text->Memory()), static_cast<size_t>(text->Size()));
    // The name is left out of the text only; the object still has it after saving.
    EXPECT_EQ(root->Name(), "Root");
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // first line, which gives the class and no name.
    EXPECT_EQ(s.rfind("object TdxObject\r\n", 0), 0u) << s;
    EXPECT_NE(s.find("ResourceName = 'kept'"), std::string::npos);
    EXPECT_NE(s.find("ResourceName = 'nested'"), std::string::npos);
    EXPECT_EQ(s.find("under-skipped"), std::string::npos);

    // The text back as a clone: the same tree shape.
    const std::string binary = BinaryOfText(s);
    auto stream = MakeOwned<TMemoryStream>();
    stream->WriteBuffer(binary.data(), static_cast<int64_t>(binary.size()));
    // Writing leaves the position at the end, so without this the loader would find nothing to
    // read.
    stream->SetPosition(0);
    auto clone = MakeOwned<TdxObject>();
    clone->LoadCloneFromBinStream(stream.get());
    EXPECT_EQ(clone->ResourceName(), "main");
    // Two children were attached to root, but only kept was stored.
    ASSERT_EQ(clone->ChildrenCount(), 1);
    EXPECT_EQ(clone->Children(0)->ResourceName(), "kept");
    ASSERT_EQ(clone->Children(0)->ChildrenCount(), 1);
    EXPECT_EQ(clone->Children(0)->Children(0)->ResourceName(), "nested");
    // The parent link must be restored along with the child lists, not just the downward
    // direction.
    EXPECT_EQ(clone->Children(0)->Children(0)->Parent(), clone->Children(0));
}

TEST(DxObjectStreams, ACloneThatCannotBeReadWholeFailsWhole) {
    RegisterClass(TdxObject::StaticClass());
    // Turns component text into a binary stream that stands at its start, ready to load.
    const auto streamOf = [](const std::string& text) {
        const std::string binary = BinaryOfText(text);
        auto stream = MakeOwned<TMemoryStream>();
        stream->WriteBuffer(binary.data(), static_cast<int64_t>(binary.size()));
        stream->SetPosition(0);
        return stream;
    };
    auto good = streamOf("object X: TdxObject\r\n  ResourceName = 'read'\r\n  object Y: TdxObject\r\n  end\r\nend\r\n");
    auto clone = MakeOwned<TdxObject>();
    clone->LoadCloneFromBinStream(good.get());
    EXPECT_EQ(clone->ResourceName(), "read");
    // The text names the objects X and Y, but a clone takes neither name, for itself or for its
    // child.
    EXPECT_EQ(clone->Name(), "");
    ASSERT_EQ(clone->ChildrenCount(), 1);
    EXPECT_EQ(clone->Children(0)->Name(), "");

    // A property no class knows, below a child already read: the failure is reported and no child stays.
    auto bad = streamOf("object X: TdxObject\r\n  object Y: TdxObject\r\n  end\r\n  object Z: TdxObject\r\n"
                        "    Unknown = 5\r\n  end\r\nend\r\n");
    auto other = MakeOwned<TdxObject>();
    EXPECT_THROW(other->LoadCloneFromBinStream(bad.get()), EReadError);
    // Y was read without error before Z failed, so a count of 0 shows that the finished child was
    // removed again.
    EXPECT_EQ(other->ChildrenCount(), 0);

    // Four bytes that do not begin a component stream. The same object is used again, so a failed
    // load must leave it able to report the next failure.
    auto junk = MakeOwned<TMemoryStream>();
    junk->WriteBuffer("nope", 4);
    junk->SetPosition(0);
    EXPECT_THROW(other->LoadCloneFromBinStream(junk.get()), EReadError);
    EXPECT_EQ(other->ChildrenCount(), 0);
}

} // namespace
} // namespace zf
