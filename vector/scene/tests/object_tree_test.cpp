// The scene object tree: children and parents, index caches, the scene binding, resources, bindings, free
// notification and destruction.
#include <gtest/gtest.h>

#include <algorithm>

#include "vector/core/brush_links.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/object.h"
#include "vector/scene/tests/test_scene.h"

namespace zf {
namespace {

using testing::TTestScene;

// Records the old parent of every parent change.
class TTrackedObject : public TvxObject {
public:
    using TvxObject::TvxObject;
    // Holds one entry for each call of ChangeParent, in call order, so a test can check how often
    // and with which old parent the tree reported a move.
    std::vector<TvxObject*> OldParents;
    void ChangeParent(TvxObject* OldParent) override { OldParents.push_back(OldParent); }
};

// A styled control as far as the tree can tell.
class TFakeControl : public TvxVisualObject {
    ZF_CLASS(TFakeControl, TvxVisualObject)
public:
    using TvxVisualObject::TvxVisualObject;
    Variant Value;
    Variant GetData() override { return Value; }
    void SetData(const Variant& v) override {
        // Throws before the assignment, so a refused value leaves the old one in place. The
        // binding test relies on this.
        if (VarToStr(v) == "bad") throw EConvertError("bad value");
        Value = v;
    }
};
ZF_IMPLEMENT_CLASS(TFakeControl)

class ObjectTreeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        VxSceneKitInit();
        // Tells the tree which class counts as a control; the resource search and the list of
        // controls depend on it. The setting is shared by the whole process, so the teardown below
        // clears it for the suites that follow.
        VxKitClasses().Control = TFakeControl::StaticClass();
    }
    static void TearDownTestSuite() { VxKitClasses().Control = nullptr; }

    // Each test gets a fresh fixture and so an empty root. Children are made without an owner, and
    // the tests free by hand the ones they have taken out of the tree for good.
    Owned<TvxObject> root = MakeOwned<TvxObject>();
    // Returns the child so that it can be made and added in one expression. The type returned is
    // the base type, so a test that needs more has to cast.
    TvxObject* Add(TvxObject* parent, TvxObject* child) {
        parent->AddObject(child);
        return child;
    }
};

TEST_F(ObjectTreeTest, AddingMovesAChildToTheEndAndFromItsOldParent) {
    TvxObject* a = Add(root.get(), Create<TvxObject>());
    TvxObject* b = Add(root.get(), Create<TvxObject>());
    EXPECT_EQ(root->ChildrenCount(), 2);
    EXPECT_EQ(a->Parent(), root.get());
    root->AddObject(a); // already a child: it goes to the end
    EXPECT_EQ(root->Children(0), b);
    EXPECT_EQ(root->Children(1), a);
    EXPECT_EQ(a->Index(), 1);
    // Adding an object to itself or adding null changes nothing, as the unchanged count shows; an
    // index outside the list gives null.
    root->AddObject(root.get());
    root->AddObject(nullptr);
    EXPECT_EQ(root->ChildrenCount(), 2);
    EXPECT_EQ(root->Children(2), nullptr);
    EXPECT_EQ(root->Children(-1), nullptr);

    auto* tracked = Create<TTrackedObject>();
    // The first placement is reported once, with null as the old parent. The move to b below is
    // reported twice, each time with a.
    a->AddObject(tracked);
    b->AddObject(tracked);
    EXPECT_EQ(a->ChildrenCount(), 0);
    EXPECT_EQ(tracked->Parent(), b);
    // nil when it came from nowhere; the old parent when it was moved, both on leaving and on arriving.
    EXPECT_EQ(tracked->OldParents, (std::vector<TvxObject*>{nullptr, a, a}));
    // With true the whole chain of parents is searched, so root, the parent of b, is found. With
    // false only the direct parent counts.
    EXPECT_TRUE(tracked->IsChildOf(root.get(), true));
    EXPECT_FALSE(tracked->IsChildOf(root.get(), false));
    EXPECT_EQ(tracked->TopObject(), root.get());
}

TEST_F(ObjectTreeTest, IndexCachesAfterRemovalAndReordering) {
    std::vector<TvxObject*> kids;
    for (int i = 0; i < 4; ++i) kids.push_back(Add(root.get(), Create<TvxObject>()));
    // Besides checking the order, this asks every child for its index once, so that any cached
    // index is filled before the list changes and a stale one would show below.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(kids[static_cast<size_t>(i)]->Index(), i);
    root->RemoveObject(kids[1]);
    EXPECT_EQ(kids[1]->Parent(), nullptr);
    EXPECT_EQ(kids[1]->Index(), -1);
    EXPECT_EQ(kids[2]->Index(), 1);
    EXPECT_EQ(kids[3]->Index(), 2);
    // A removed child no longer has a parent to free it, so it is freed here.
    kids[1]->Free();

    // The remaining children stand as 0, 2, 3 and become 3, 0, 2. Bringing 3 to the front gives 0,
    // 2, 3 again, because the front is the end of the list, and sending it to the back gives 3, 0,
    // 2.
    kids[3]->SetIndex(0);
    EXPECT_EQ(root->Children(0), kids[3]);
    EXPECT_EQ(kids[0]->Index(), 1);
    kids[3]->BringToFront();
    EXPECT_EQ(kids[3]->Index(), 2);
    kids[3]->SendToBack();
    EXPECT_EQ(kids[3]->Index(), 0);
    // Swaps the two places and leaves the child between them alone: 3, 0, 2 becomes 2, 0, 3.
    root->Exchange(kids[3], kids[2]);
    EXPECT_EQ(kids[2]->Index(), 0);
    EXPECT_EQ(kids[3]->Index(), 2);
    // The comparison answers with a sign: kids[0] is smaller than any other child and the rest are
    // equal, so only kids[0] has to move.
    root->SortChildren([&](TvxObject* x, TvxObject* y) { return x == kids[0] ? -1 : y == kids[0] ? 1 : 0; });
    EXPECT_EQ(root->Children(0), kids[0]);
    EXPECT_EQ(kids[0]->Index(), 0);
}

TEST_F(ObjectTreeTest, SortingKeepsEqualsInOrderAndSurvivesAContradictingComparison) {
    std::vector<TvxObject*> kids;
    for (int i = 0; i < 40; ++i) kids.push_back(Add(root.get(), Create<TvxObject>()));
    // The rank is a child's place at creation. It is looked up in kids, not in the tree, so it
    // stays the same while the children are being reordered.
    auto rank = [&](TvxObject* o) { return static_cast<int>(std::find(kids.begin(), kids.end(), o) - kids.begin()); };
    // By rank modulo 3: within one class the children keep their order.
    root->SortChildren([&](TvxObject* x, TvxObject* y) { return rank(x) % 3 - rank(y) % 3; });
    std::vector<int> order;
    for (int i = 0; i < root->ChildrenCount(); ++i) order.push_back(rank(root->Children(i)));
    // The expected order is 0, 3, up to 39, then 1, 4, up to 37, then 2, 5, up to 38: groups of
    // 14, 13 and 13 that make up the 40 children.
    std::vector<int> expected;
    for (int m = 0; m < 3; ++m)
        for (int i = m; i < 40; i += 3) expected.push_back(i);
    EXPECT_EQ(order, expected);
    // "Always smaller" is no order at all: the list stays a list of the same children, each indexed.
    for (auto answer : {-1, 1}) {
        // std::sort has undefined behaviour with a comparison like this one, so SortChildren must
        // not hand such answers on to it unguarded.
        root->SortChildren([&](TvxObject*, TvxObject*) { return answer; });
        ASSERT_EQ(root->ChildrenCount(), 40);
        std::vector<TvxObject*> now;
        for (int i = 0; i < 40; ++i) {
            now.push_back(root->Children(i));
            EXPECT_EQ(root->Children(i)->Index(), i);
        }
        // Which order results is left open, so both lists are sorted by address and compared as
        // sets: no child may be lost or appear twice.
        std::sort(now.begin(), now.end());
        std::vector<TvxObject*> all = kids;
        std::sort(all.begin(), all.end());
        EXPECT_EQ(now, all);
    }
    // A comparison that removes a child leaves the list as it made it.
    TvxObject* gone = kids[5];
    // The comparison changes the list while it is being sorted. The test of the parent makes the
    // removal happen only once, and writing back an order computed earlier would bring the removed
    // child in again.
    root->SortChildren([&](TvxObject*, TvxObject*) {
        if (gone->Parent()) root->RemoveObject(gone);
        return 0;
    });
    EXPECT_EQ(root->ChildrenCount(), 39);
    EXPECT_EQ(gone->Parent(), nullptr);
    gone->Free();
}

TEST_F(ObjectTreeTest, DeletingChildrenOfAClass) {
    Add(root.get(), Create<TvxObject>());
    Add(root.get(), Create<TvxVisualObject>());
    Add(root.get(), Create<TFakeControl>());
    // Descendants of the class match too: the fake control goes along with the visual object, and
    // of the three children only the plain one remains.
    root->DeleteChildrenOfClass(TvxVisualObject::StaticClass());
    ASSERT_EQ(root->ChildrenCount(), 1);
    EXPECT_FALSE(root->Children(0)->IsVisual());
    root->DeleteChildren();
    EXPECT_EQ(root->ChildrenCount(), 0);
}

TEST_F(ObjectTreeTest, TheWholeTreeSharesTheRootsScene) {
    TTestScene scene;
    auto top = MakeOwned<TvxVisualObject>();
    // The branch is put together before it joins the scene, so adding the top object has to pass
    // the scene down two levels.
    auto* child = Create<TvxVisualObject>();
    auto* grandchild = Create<TvxVisualObject>();
    child->AddObject(grandchild);
    top->AddObject(child);
    scene.AddObject(top.get());
    EXPECT_EQ(grandchild->Scene(), &scene);
    EXPECT_EQ(scene.GetRoot(), top.get());
    EXPECT_EQ(top->GetParentComponent(), &scene);
    EXPECT_EQ(child->GetParentComponent(), top.get());

    // Leaving the tree leaves the scene, and the scene is told.
    child->SetParent(nullptr);
    EXPECT_EQ(grandchild->Scene(), nullptr);
    // Only child was detached, yet the scene must hear of the grandchild as well, since it may
    // hold references to objects deep in the tree.
    EXPECT_NE(std::find(scene.Removed.begin(), scene.Removed.end(), grandchild), scene.Removed.end());
    top->AddObject(child);
    EXPECT_EQ(grandchild->Scene(), &scene);

    // A root given a parent leaves the scene's root list.
    auto other = MakeOwned<TvxVisualObject>();
    scene.AddObject(other.get());
    // The object stays in the same scene but is no longer one of its roots; left in both places it
    // would be reached twice.
    other->SetParent(top.get());
    EXPECT_EQ(scene.Roots, (std::vector<TvxObject*>{top.get()}));
    EXPECT_EQ(other->Scene(), &scene);
    other->SetParent(nullptr);
    other.reset();

    // A captured object that is freed is dropped by the scene.
    scene.Captured = grandchild;
    // Freeing must clear the scene's raw pointer and also take the object out of its parent's
    // list, or both would be left dangling.
    grandchild->Free();
    EXPECT_EQ(scene.Captured, nullptr);
    EXPECT_EQ(child->ChildrenCount(), 0);
    top.reset();
    EXPECT_TRUE(scene.Roots.empty());
}

TEST_F(ObjectTreeTest, ResourcesAreNotSearchedInsideControls) {
    auto* container = Add(root.get(), Create<TvxVisualObject>());
    auto* inContainer = Add(container, Create<TvxObject>());
    inContainer->SetResourceName("Glyph");
    auto* control = Add(root.get(), Create<TFakeControl>());
    auto* inControl = Add(control, Create<TvxObject>());
    inControl->SetResourceName("Hidden");
    // The name is matched without regard to case, and the search goes down through ordinary visual
    // objects.
    EXPECT_EQ(root->FindResource("glyph"), inContainer);
    EXPECT_EQ(root->FindResource("Hidden"), nullptr);
    // Only controls met on the way down are closed to the search. A search that starts at the
    // control itself does look at its children.
    EXPECT_EQ(control->FindResource("Hidden"), inControl);
    EXPECT_EQ(root->FindResource(""), nullptr);
    std::vector<TvxObject*> controls;
    root->AddControlsToList(controls);
    EXPECT_EQ(controls, (std::vector<TvxObject*>{control}));
    std::vector<TvxObject*> all;
    root->AddObjectsToList(all);
    // Parents come before their children, in child order, and the starting object is included.
    // Unlike the resource search, this walk does enter controls.
    EXPECT_EQ(all, (std::vector<TvxObject*>{root.get(), container, inContainer, control, inControl}));
}

TEST_F(ObjectTreeTest, BindingsReadAndWriteTheDataOfTheObjectFound) {
    auto* edit = static_cast<TFakeControl*>(Add(root.get(), Create<TFakeControl>()));
    edit->SetBindingName("Title");
    edit->Value = "first";
    auto* named = Add(root.get(), Create<TvxObject>());
    named->SetName("Named");
    named->SetBindingName("plain");

    // Binding names are matched without regard to case too, and the value comes from the GetData
    // of the object found.
    EXPECT_EQ(VarToStr(root->GetBinding("title")), "first");
    EXPECT_EQ(VarToStr(root->GetBinding("plain")), "Named"); // the base object's data is its name
    EXPECT_TRUE(VarIsNull(root->GetBinding("missing")));
    root->SetBinding("Title", "second");
    EXPECT_EQ(VarToStr(edit->Value), "second");
    root->SetBinding("Title", "bad"); // the target's error is swallowed
    EXPECT_EQ(VarToStr(edit->Value), "second");
    // Writing to a binding nobody has does nothing and raises no error, just as reading one gives
    // Null.
    root->SetBinding("missing", "x");
}

TEST_F(ObjectTreeTest, StoredAppliesToTheWholeSubtree) {
    auto* a = Add(root.get(), Create<TvxObject>());
    auto* b = Add(a, Create<TvxObject>());
    // The flags are cleared from the bottom up, one by one, so the true seen on a and b at the end
    // can only come from the single call on root.
    b->SetStored(false);
    a->SetStored(false);
    root->SetStored(false);
    EXPECT_FALSE(b->Stored());
    root->SetStored(true);
    EXPECT_TRUE(a->Stored());
    EXPECT_TRUE(b->Stored());
}

TEST_F(ObjectTreeTest, FreeNotifyClientsLearnOfTheDestruction) {
    auto* pattern = Add(root.get(), Create<TvxVisualObject>());
    auto visual = MakeOwned<TvxVisual>();
    // The visual keeps a pointer to the pattern object. It registers for the notification so that
    // it can drop that pointer when the pattern is freed, which the check below confirms.
    visual->SetVisualObject(pattern);
    pattern->AddFreeNotify(visual.get());
    auto listener = MakeOwned<TvxObject>();
    auto* other = Add(root.get(), Create<TvxObject>());
    other->AddFreeNotify(listener.get());
    int told = 0;
    // This form takes a callback along with the client; the sender passed to it is the object
    // being destroyed, not the client.
    other->AddFreeNotify(root.get(), [&](TvxObject* sender) {
        EXPECT_EQ(sender, other);
        ++told;
        throw EConvertError("a failing client"); // swallowed: destruction goes on
    });
    bool destroyNotified = false;
    // A separate event from the client notifications: it must fire even though one of the clients
    // throws.
    other->SetOnDestroyNotify([&](TObject* sender) { destroyNotified = sender == other; });

    pattern->Free();
    EXPECT_EQ(visual->VisualObject(), nullptr);
    other->Free();
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(destroyNotified);
    EXPECT_EQ(root->ChildrenCount(), 0);
}

TEST_F(ObjectTreeTest, ItemsAreCreatedByRegisteredClassName) {
    // Creation by name looks the class up in the registry, so it has to be registered first; an
    // unknown name gives null.
    RegisterClass(TFakeControl::StaticClass());
    // Starts as false, so the true checked below must have been set by the call through its last
    // argument.
    bool flag = false;
    Owned<TvxObject> item(root->ItemClassCreate("TFakeControl", nullptr, flag));
    EXPECT_TRUE(flag);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->ClassType(), TFakeControl::StaticClass());
    EXPECT_TRUE(item->IsVisual());
    EXPECT_EQ(root->ItemClassCreate("", nullptr, flag), nullptr);
    EXPECT_EQ(root->ItemClassCreate("TNoSuchClass", nullptr, flag), nullptr);
    EXPECT_EQ(root->ItemClass(), "");
}

TEST_F(ObjectTreeTest, AnimationFinishHookFiresTheEvent) {
    TObject* finished = nullptr;
    root->SetOnAnimationFinish([&](TObject* sender) { finished = sender; });
    auto animation = MakeOwned<TvxObject>();
    // The hook is called on root, but the event's sender is the animation that finished, so one
    // handler can tell several animations apart.
    root->DoAnimationFinish(animation.get());
    EXPECT_EQ(finished, animation.get());
}

} // namespace
} // namespace zf
