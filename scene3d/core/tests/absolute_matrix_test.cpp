// Cached absolute matrices through changes of the tree: moves, re-parenting, removal, freeing and objects made
// anew, each between a move and the next read; the repaint requests a recompute sends; trees on two threads.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "scene3d/core/visual_object.h"
#include "test_scene.h"

namespace zf {
namespace {

// Local x the parent's absolute, made afresh the way the kit composes it.
TdxMatrix Composed(TdxVisualObject* AObject) {
    auto* parent = dxAsVisual(AObject->Parent());
    return parent ? dxMatrixMultiply(AObject->LocalMatrix(), Composed(parent)) : AObject->LocalMatrix();
}

TdxMatrix Inverted(TdxMatrix M) {
    dxInvertMatrix(M);
    return M;
}

// Two roots; under the first a group with two children, one of which has a child; a plain object with a
// visual child under the second root.
struct TTree {
    TdxTestScene Scene;
    // A second scene that subtrees move to and come from.
    TdxTestScene Second;
    TdxVisualObject *Root, *Other, *Group, *Left, *Right, *Leaf, *BelowPlain;
    TdxObject* Plain;
    // Objects taken out of the tree to stand alone: the test frees them.
    std::vector<TdxObject*> Loose;

    TdxVisualObject* Make(TdxObject* parent, TdxPoint position, float turn = 0) {
        auto* o = Create<TdxVisualObject>();
        o->Position()->SetPoint(position);
        if (turn != 0) o->RotateAngle()->SetZ(turn);
        o->Scale()->SetPoint({1.5f, 0.5f, 2});
        if (parent)
            o->SetParent(parent);
        else
            Scene.AddRoot(o);
        return o;
    }
    TTree() {
        Root = Make(nullptr, {1, 2, 3}, 30);
        Other = Make(nullptr, {-4, 0, 1}, 70);
        Group = Make(Root, {0.5f, -1, 0}, 15);
        Left = Make(Group, {2, 0, 0}, 45);
        Right = Make(Group, {0, 3, 0});
        Leaf = Make(Left, {0, 0, 1}, 10);
        Plain = Create<TdxObject>();
        Plain->SetParent(Other);
        BelowPlain = Make(Plain, {1, 1, 1}, 5);
    }
    ~TTree() {
        for (TdxObject* o : Loose) o->Free();
    }
    std::vector<TdxVisualObject*> Visuals() {
        std::vector<TdxObject*> all;
        for (TdxObject* root : Scene.Roots) root->AddObjectsToList(all);
        for (TdxObject* root : Second.Roots) root->AddObjectsToList(all);
        for (TdxObject* o : Loose) o->AddObjectsToList(all);
        std::vector<TdxVisualObject*> visuals;
        for (TdxObject* o : all)
            if (auto* v = dxAsVisual(o)) visuals.push_back(v);
        return visuals;
    }
    void ReadAll() {
        for (TdxVisualObject* o : Visuals()) (void)o->InvertAbsoluteMatrix();
    }
};

TEST(DxAbsoluteMatrix, EveryObjectMatchesItsChainAfterTheTreeChangesBetweenAMoveAndARead) {
    struct TCase {
        std::string Name;
        std::function<void(TTree&)> Change;
    };
    const std::vector<TCase> cases = {
        {"the root moves", [](TTree& t) { t.Root->Position()->SetX(9); }},
        {"the root turns", [](TTree& t) { t.Root->RotateAngle()->SetY(40); }},
        {"a middle object scales", [](TTree& t) { t.Group->Scale()->SetPoint({3, 3, 3}); }},
        {"a subtree moves to the other root",
         [](TTree& t) {
             t.Root->Position()->SetY(-2);
             t.Left->SetParent(t.Other);
         }},
        {"a subtree leaves its parent for none",
         [](TTree& t) {
             t.Left->SetParent(nullptr);
             t.Loose.push_back(t.Left);
             t.Group->Position()->SetZ(5);
         }},
        {"a subtree goes below the plain object", [](TTree& t) { t.Left->SetParent(t.Plain); }},
        {"the plain object's child comes up to a visual parent", [](TTree& t) { t.BelowPlain->SetParent(t.Right); }},
        {"the plain object moves under the first root", [](TTree& t) { t.Plain->SetParent(t.Leaf); }},
        {"the parent of a subtree is freed and a new one takes it",
         [](TTree& t) {
             t.Left->SetParent(t.Other);
             t.Group->Free();
             t.Group = t.Make(t.Root, {7, 7, 7}, 80);
             t.Left->SetParent(t.Group);
         }},
        {"a sibling is freed and the order changes",
         [](TTree& t) {
             t.Right->Free();
             t.Right = nullptr;
             t.Left->SendToBack();
             t.Root->Position()->SetX(-1);
         }},
        {"a new object joins a moved parent",
         [](TTree& t) {
             t.Group->Position()->SetX(4);
             t.Make(t.Leaf, {0, 2, 0}, 25);
         }},
        {"moved, then re-parented twice, then moved again",
         [](TTree& t) {
             t.Group->RotateAngle()->SetX(20);
             t.Group->SetParent(t.Other);
             t.Group->SetParent(t.Root);
             t.Root->Scale()->SetX(0.25f);
         }},
        {"a whole tree is put under another", [](TTree& t) { t.Other->SetParent(t.Leaf); }},
        {"a subtree becomes a root of another scene",
         [](TTree& t) {
             t.Root->Position()->SetX(5);
             t.Left->SetParent(nullptr);
             t.Second.AddRoot(t.Left);
             t.Group->RotateAngle()->SetZ(60);
         }},
        {"a subtree of another scene comes under a moved object",
         [](TTree& t) {
             TdxVisualObject* top = t.Make(nullptr, {3, 3, 3}, 35);
             t.Scene.RemoveRoot(top);
             t.Second.AddRoot(top);
             t.Make(top, {0, 1, 0}, 15);
             t.ReadAll();
             t.Leaf->Position()->SetY(4);
             top->SetParent(t.Leaf);
         }},
        {"an object mid-tree is freed with its subtree and new ones take its place",
         [](TTree& t) {
             t.ReadAll();
             t.Left->Free();
             t.Left = t.Leaf = nullptr;
             TdxVisualObject* fresh = t.Make(t.Group, {4, 0, 0}, 20);
             t.Make(fresh, {0, 0, 2}, 5);
             t.Root->Position()->SetZ(1);
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TTree tree;
        tree.ReadAll();
        c.Change(tree);
        for (TdxVisualObject* o : tree.Visuals()) {
            SCOPED_TRACE(o->Parent() ? "a child" : "a root");
            const TdxMatrix expected = Composed(o);
            EXPECT_EQ(o->GetAbsoluteMatrix(), expected);
            EXPECT_EQ(o->InvertAbsoluteMatrix(), Inverted(expected));
        }
        // Read in the reverse order too: the children first.
        tree.Root->Position()->SetZ(-3);
        const std::vector<TdxVisualObject*> visuals = tree.Visuals();
        for (size_t i = visuals.size(); i-- > 0;) EXPECT_EQ(visuals[i]->GetAbsoluteMatrix(), Composed(visuals[i]));
    }
}

TEST(DxAbsoluteMatrix, ARecomputeRequestsARepaintOnceWhereTheSceneWantsThem) {
    TTree tree;
    tree.Scene.SetDesigning(true);
    tree.ReadAll();
    int before = tree.Scene.Repaints;
    tree.ReadAll();
    EXPECT_EQ(tree.Scene.Repaints, before) << "nothing moved";

    tree.Group->Position()->SetX(6);
    before = tree.Scene.Repaints;
    // The group and the leaf's parent are made again on the way to the leaf, then the leaf.
    (void)tree.Leaf->GetAbsoluteMatrix();
    EXPECT_EQ(tree.Scene.Repaints, before + 3);
    (void)tree.Leaf->GetAbsoluteMatrix();
    (void)tree.Root->GetAbsoluteMatrix();
    EXPECT_EQ(tree.Scene.Repaints, before + 3) << "the leaf and the root were current";
    (void)tree.Right->GetAbsoluteMatrix();
    EXPECT_EQ(tree.Scene.Repaints, before + 4);

    // A real-time scene outside design repaints anyway: no requests.
    tree.Scene.SetDesigning(false);
    tree.Scene.SetRealTimeMode(true);
    tree.Root->Position()->SetX(2);
    before = tree.Scene.Repaints;
    tree.ReadAll();
    EXPECT_EQ(tree.Scene.Repaints, before);
}

// Each thread moves and reads a tree of its own; the placement clock they share must not let one thread's
// changes hide another's.
TEST(DxAbsoluteMatrix, TreesOnTwoThreadsStayRight) {
    TTree first, second;
    first.Scene.SetRealTimeMode(true);
    second.Scene.SetRealTimeMode(true);
    std::vector<std::string> faults[2];
    const auto work = [](TTree* tree, std::vector<std::string>* fault) {
        for (int i = 0; i < 2000 && fault->empty(); ++i) {
            tree->Root->Position()->SetX(float(i % 17));
            if (i % 5 == 0) tree->Left->SetParent(i % 10 == 0 ? tree->Other : tree->Group);
            for (TdxVisualObject* o : tree->Visuals())
                if (o->GetAbsoluteMatrix() != Composed(o)) fault->push_back("step " + std::to_string(i));
        }
    };
    std::thread a(work, &first, &faults[0]);
    std::thread b(work, &second, &faults[1]);
    a.join();
    b.join();
    EXPECT_TRUE(faults[0].empty()) << faults[0].front();
    EXPECT_TRUE(faults[1].empty()) << faults[1].front();
}

} // namespace
} // namespace zf
