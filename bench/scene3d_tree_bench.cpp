// The 3D kit's object tree: 10 000 objects (100 groups of 99), absolute matrices recomputed after the root
// moves, and picks (a ray through the whole tree, each object tested in its own space against its box);
// beside the same matrix products and ray-box tests written directly with GLM.
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <vector>

#include "peer_ratio.h"
#include "scene3d/core/camera.h"
#include "scene3d/core/canvas.h"
#include "scene3d/core/scene_interface.h"

namespace zf {
namespace {

// Builds one tree of boxes in the 3D kit, copies its matrices into plain structures, and times
// moves of the root and picks on each. TKitTree is the source: TGlmTree reads its local matrices,
// parents and sizes, and the TPlainNode tree is built in turn from TGlmTree. Both copies rely on a
// parent standing before its children in the list. Trees are built outside the timed loops, so
// only the moves, reads and picks count.
constexpr int kGroups = 100, kPerGroup = 99;

// A canvas that only keeps state: picking needs its projection, nothing is drawn.
class TBenchCanvas : public TdxCanvas {
public:
    void InitRenderState(TdxRenderState) override {}
    void ApplyRenderState(TdxRenderState) override {}
    void FreeBitmapTexture(TdxBitmap*, void*) override {}
    void Clear(uint32_t) override {}
    void CopyBufferToBits(uint32_t, uint32_t, void*) override {}
    void CopyToBits(void*) override {}
    void DrawLine(const TdxVector&, const TdxVector&, float) override {}
    void DrawRect(const TdxVector&, const TdxVector&, float) override {}
    void DrawCube(const TdxVector&, const TdxVector&, float) override {}
    void FillCube(const TdxVector&, const TdxVector&, float) override {}
    void FillMesh(const TdxVector&, const TdxVector&, TdxMeshData*, float) override {}
    void FillTriangles(const std::vector<TdxColorTexVertexNormal>&, const std::vector<uint16_t>&, float) override {}
    void FillPolygon(const TdxVector&, const TdxVector&, const TvxRect&, const TvxPolygon&, float, bool, bool,
                     bool) override {}
    void FillText(const std::string&, float, float, float) override {}
    TdxPoint MeasureText(const std::string&) override { return {}; }
};

// A scene without a window: the tree's host for picking.
class TBenchScene : public TComponent, public IdxScene {
public:
    TBenchScene() { ModeChanged(); }
    // Borrowed: TKitTree creates the canvas, sets it here before adding the root, and frees it.
    TdxCanvas* CanvasObject = nullptr;
    // The root learns its scene here, before TKitTree hangs the first group under it.
    void AddRoot(TdxObject* AObject) override { AObject->SetScene(this); }
    void RemoveRoot(TdxObject*) override {}
    bool IsDesigning() const override { return false; }
    bool RealTime() const override { return true; }
    bool InvisibleAtRuntime() const override { return false; }
    void RequestRepaint() override {}
    TdxCanvas* Canvas() const override { return CanvasObject; }
    TdxPhysics* Physics() const override { return nullptr; }
    void CreatePhysics() override {}
    TdxVisualObject* FocusedObject() const override { return nullptr; }
    void SetFocusedObject(TdxVisualObject*) override {}
    TdxVisualObject* Captured() const override { return nullptr; }
    void SetCaptured(TdxVisualObject*) override {}
    TdxVisualObject* ActiveControl() const override { return nullptr; }
    TvxPoint MousePoint() const override { return {}; }
    bool BeginDragObject(TdxVisualObject*) override { return false; }
    TdxCamera* DesignCamera() const override { return nullptr; }
    void SetDesignCamera(TdxCamera*) override {}
    TvxPoint SceneToScreen(const TvxPoint& APoint) const override { return APoint; }
    TvxPoint ScreenToScene(const TvxPoint& APoint) const override { return APoint; }
    TvxPoint ViewSize() const override { return {1920, 1080}; }
    bool AllowWindowDrag() const override { return false; }
    bool BeginWindowDrag() override { return false; }
    bool BeginWindowResize() override { return false; }
};

// A box that takes hits on its faces.
class TBenchBox : public TdxVisualObject {
public:
    bool RayCastIntersect(const TdxVector& RayPos, const TdxVector& RayDir, TdxVector& Intersection) override {
        return dxDesignBoxIntersect(this, RayPos, RayDir, Intersection);
    }
};

// Spreads indexes around zero, from -n/2 up to n/2 - 1, and repeats after n. Spread(13, 10) is 3 -
// 5 = -2.
float Spread(int i, int n) {
    return float(i % n) - float(n) / 2;
}

struct TKitTree {
    TBenchScene Scene;
    TBenchCanvas* Canvas;
    TdxVisualObject* Root;
    // Each group is followed by its 99 boxes, so group g is at index 100 * g. The root is not in
    // the list, which leaves exactly 10 000 entries.
    std::vector<TdxVisualObject*> All;

    TKitTree() {
        Canvas = Create<TBenchCanvas>();
        // No window is behind the canvas; 800 x 600 is the area in which the pick coordinates
        // below are meant.
        Canvas->CreateFromWindow(nullptr, 800, 600, false, dxLowQuality);
        Canvas->ResetScene();
        Scene.CanvasObject = Canvas;
        Root = Create<TdxVisualObject>();
        Scene.AddRoot(Root);
        for (int g = 0; g < kGroups; ++g) {
            auto* group = Create<TBenchBox>();
            // A 10 x 10 grid of groups 3 units apart. Group 57 gets x = (7 - 5) * 3 = 6 and y = (5
            // - 5) * 3 = 0, and its own turn of 57 makes its matrix differ from its neighbours'.
            group->Position()->SetPoint({Spread(g, 10) * 3, Spread(g / 10, 10) * 3, -40});
            group->RotateAngle()->SetZ(float(g));
            group->SetParent(Root);
            All.push_back(group);
            for (int i = 0; i < kPerGroup; ++i) {
                auto* box = Create<TBenchBox>();
                // 9 columns by 11 rows give each of the 99 boxes its own cell. Box 98 gets x = (8
                // - 4.5) * 0.3 = 1.05 and y = (10 - 5.5) * 0.3 = 1.35.
                box->Position()->SetPoint({Spread(i, 9) * 0.3f, Spread(i / 9, 11) * 0.3f, 0.5f});
                box->Scale()->SetPoint({0.2f, 0.2f, 0.2f});
                box->SetParent(group);
                All.push_back(box);
            }
        }
    }
    ~TKitTree() {
        // The root goes first, while the canvas and the scene still exist; the scene is a member
        // and is destroyed after this body.
        Root->Free();
        Canvas->Free();
    }
};

// The same tree as plain GLM: local matrices (column vectors: absolute = parent * local) and parent indices.
struct TGlmTree {
    std::vector<glm::mat4> Local, Absolute;
    std::vector<int> Parent;
    std::vector<glm::vec3> Half;
    glm::mat4 Root{1};

    explicit TGlmTree(TKitTree& kit) {
        for (TdxVisualObject* o : kit.All) {
            glm::mat4 m;
            const TdxMatrix& l = o->LocalMatrix();
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j) m[i][j] = l(i, j);
            Local.push_back(m);
            // Children of the root get -1, others the position of their group: the box at index
            // 205 gets 200. The linear search is paid only while building.
            Parent.push_back(o->Parent() == kit.Root ? -1 : int(std::find(kit.All.begin(), kit.All.end(), o->Parent()) - kit.All.begin()));
            Half.push_back(glm::vec3(o->Width(), o->Height(), o->Depth()) * 0.5f);
        }
        Absolute.resize(Local.size());
    }
    // A single forward pass is enough because the parent's absolute matrix was already renewed
    // earlier in the same pass. A list with a child before its parent would use a stale one.
    void Recompute() {
        for (size_t i = 0; i < Local.size(); ++i)
            Absolute[i] = (Parent[i] < 0 ? Root : Absolute[size_t(Parent[i])]) * Local[i];
    }
    // The nearest box the ray hits, each tested in its own space (slabs).
    int Pick(const glm::vec3& origin, const glm::vec3& dir) const {
        // The same starting distance as the kit's pick, so a hit at 65535 or beyond does not
        // count.
        float best = 65535;
        int found = -1;
        for (size_t i = 0; i < Absolute.size(); ++i) {
            const glm::mat4 inv = glm::inverse(Absolute[i]);
            const glm::vec3 o = glm::vec3(inv * glm::vec4(origin, 1));
            // With w = 0 the translation does not apply to the direction. Normalising makes the
            // distances along the ray count in the object's own units.
            const glm::vec3 d = glm::normalize(glm::vec3(inv * glm::vec4(dir, 0)));
            // Distances to the two planes of each axis. With half size 0.5, origin z 5 and
            // direction z -1 they are 5.5 and 4.5, so the ray enters at 4.5 and leaves at 5.5. A
            // zero direction component gives infinities, which the minimum and maximum still
            // order.
            const glm::vec3 t1 = (-Half[i] - o) / d, t2 = (Half[i] - o) / d;
            const glm::vec3 lo = glm::min(t1, t2), hi = glm::max(t1, t2);
            const float enter = glm::max(glm::max(lo.x, lo.y), lo.z), leave = glm::min(glm::min(hi.x, hi.y), hi.z);
            // The ray misses when it enters one slab after leaving another. A non-positive entry
            // drops boxes behind the origin and those the ray starts inside.
            if (enter > leave || enter <= 0) continue;
            // The hit goes back to world space before it is measured: groups and boxes have
            // different scales, so their own distances cannot be compared. At equal distances the
            // earlier object stays.
            const glm::vec3 hit = glm::vec3(Absolute[i] * glm::vec4(o + d * enter, 1));
            const float distance = glm::length(hit - origin);
            if (distance < best) {
                best = distance;
                found = int(i);
            }
        }
        return found;
    }
};

// The kit's prescribed road written plainly over GLM: each object read through a virtual call that returns its
// matrix by value; a matrix is made on the read when its object or an ancestor moved since it was made (one
// stamp clock), and each one made asks the scene, through an interface, whether it wants a repaint.
class TPlainScene {
public:
    virtual ~TPlainScene() = default;
    virtual bool IsDesigning() const = 0;
    virtual bool RealTime() const = 0;
    virtual void RequestRepaint() = 0;
};

// Behind a first base, as a component scene is: the interface's calls adjust their object.
struct TPlainSceneState {
    virtual ~TPlainSceneState() = default;
    // With these defaults the repaint condition in TPlainNode::Update is false, so both questions
    // are asked through the interface for each matrix made but Requests stays 0.
    bool Designing = false, Running = true;
    int Requests = 0;
};

class TPlainRunningScene : public TPlainSceneState, public TPlainScene {
public:
    bool IsDesigning() const override { return Designing; }
    bool RealTime() const override { return Running; }
    void RequestRepaint() override { ++Requests; }
};

// One clock for all nodes, advanced by each Move. It starts above the zero in Made and Checked, so
// a new node makes its matrix on the first read.
uint64_t PlainClock = 1;

class TPlainNode {
public:
    TPlainNode(TPlainNode* AParent, const glm::mat4& ALocal, TPlainScene* AScene)
        : Parent(AParent), Scene(AScene), Local(ALocal) {}
    virtual ~TPlainNode() = default;
    virtual glm::mat4 AbsoluteMatrix() {
        if (Checked != PlainClock) Update();
        return Absolute;
    }
    // Stamps only the moved node. Its descendants are not visited; they find out on their next
    // read, by comparing stamps in Update.
    void Move(const glm::mat4& ALocal) {
        Local = ALocal;
        Placed = ++PlainClock;
    }

private:
    // Brings the parent up to date first, then decides whether its own matrix still holds. Say all
    // were made at 1 and the root moves at 2: the root is remade with Made 2, a group sees 2 above
    // its own 1 and is remade, then its box likewise. The next box of that group finds the group
    // checked at 2 and makes only its own product.
    void Update() {
        if (Parent && Parent->Checked != PlainClock) Parent->Update();
        // Still valid when made no earlier than its own last placing and its parent's last making.
        // Only Checked advances then, so a move elsewhere in the tree costs this node one
        // comparison and no product.
        if (Made >= Placed && (!Parent || Parent->Made <= Made)) {
            Checked = PlainClock;
            return;
        }
        Absolute = Parent ? Parent->Absolute * Local : Local;
        Made = Checked = PlainClock;
        if (Visible && Scene && (Scene->IsDesigning() || !Scene->RealTime())) Scene->RequestRepaint();
    }

protected:
    TPlainNode* Parent;
    TPlainScene* Scene;
    // Placed is the time of the last own move, Made that of the last product, Checked that of the
    // last look at the ancestors. Placed above Made marks the matrix as not yet made.
    uint64_t Placed = 1, Made = 0, Checked = 0;
    bool Visible = true;
    glm::mat4 Local, Absolute{1};
};

// A second node kind (the groups), so that the reads cannot be bound at compile time either.
class TPlainGroup : public TPlainNode {
public:
    using TPlainNode::TPlainNode;
    glm::mat4 AbsoluteMatrix() override { return TPlainNode::AbsoluteMatrix(); }
};

void BM_plainRecomputeAfterRootMove(benchmark::State& state) {
    TKitTree kit;
    TGlmTree tree(kit);
    TPlainRunningScene running;
    // Known to the nodes only as the interface, as the kit's scene is.
    TPlainScene* scene = &running;
    // Hides from the compiler what the pointer refers to, so the calls through the interface stay
    // virtual.
    benchmark::DoNotOptimize(scene);
    TPlainNode root(nullptr, glm::mat4(1), scene);
    std::vector<std::unique_ptr<TPlainNode>> nodes;
    for (size_t i = 0; i < tree.Local.size(); ++i) {
        // The parent is already in the vector because TGlmTree lists it first. The nodes are held
        // by pointer, so the addresses kept by children survive the vector's growth.
        TPlainNode* parent = tree.Parent[i] < 0 ? &root : nodes[size_t(tree.Parent[i])].get();
        if (tree.Parent[i] < 0)
            nodes.push_back(std::make_unique<TPlainGroup>(parent, tree.Local[i], scene));
        else
            nodes.push_back(std::make_unique<TPlainNode>(parent, tree.Local[i], scene));
    }
    float x = 0;
    for (auto _ : state) {
        // The offset grows with each iteration, so the root really moves and no matrix from the
        // round before can be reused.
        root.Move(glm::translate(glm::mat4(1), glm::vec3(x += 0.001f, 0, 0)));
        for (auto& node : nodes) benchmark::DoNotOptimize(node->AbsoluteMatrix());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(nodes.size()));
}

void BM_dxRecomputeAfterRootMove(benchmark::State& state) {
    TKitTree kit;
    float x = 0;
    for (auto _ : state) {
        // The move and the reads are timed together, so the cost counts whether the kit does the
        // work in the setter or on the read.
        kit.Root->Position()->SetX(x += 0.001f);
        for (TdxVisualObject* o : kit.All) benchmark::DoNotOptimize(o->GetAbsoluteMatrix());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kit.All.size()));
}

void BM_glmRecomputeAfterRootMove(benchmark::State& state) {
    TKitTree kit;
    TGlmTree tree(kit);
    float x = 0;
    for (auto _ : state) {
        tree.Root = glm::translate(glm::mat4(1), glm::vec3(x += 0.001f, 0, 0));
        tree.Recompute();
        benchmark::DoNotOptimize(tree.Absolute.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(tree.Local.size()));
}

void BM_dxPickThroughTree(benchmark::State& state) {
    TKitTree kit;
    int n = 0;
    for (auto _ : state) {
        float distance = 65535;
        // The x coordinate runs from 380 to 419 and starts over, around the middle of the 800-wide
        // canvas, so successive rays differ.
        benchmark::DoNotOptimize(kit.Root->ObjectByPoint(dxProjectionCamera, distance, 380 + float(n++ % 40), 300));
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kit.All.size()));
}

void BM_glmPickThroughTree(benchmark::State& state) {
    TKitTree kit;
    TGlmTree tree(kit);
    // Needed once before the loop, as Pick reads Absolute and nothing moves afterwards.
    tree.Recompute();
    int n = 0;
    for (auto _ : state) {
        TdxVector pos, dir;
        // Takes the ray from the kit's own canvas at the same screen points as the kit's
        // benchmark, so both trees are searched along the same rays; making the ray is counted
        // here.
        kit.Canvas->Pick(380 + float(n++ % 40), 300, 0, pos, dir);
        benchmark::DoNotOptimize(tree.Pick({pos.X, pos.Y, pos.Z}, {dir.X, dir.Y, dir.Z}));
    }
    state.SetItemsProcessed(state.iterations() * int64_t(tree.Local.size()));
}

BENCHMARK(BM_dxRecomputeAfterRootMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_glmRecomputeAfterRootMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_plainRecomputeAfterRootMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_dxPickThroughTree)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_glmPickThroughTree)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace zf

int main(int argc, char** argv) {
    // The kit's recompute is listed against two peers: the bare GLM products, and the plain tree
    // that also pays for stamps, virtual reads and the scene's questions.
    return zf::bench::RunWithPeers(
        argc, argv,
        {{"BM_dxRecomputeAfterRootMove", "BM_glmRecomputeAfterRootMove", "10 000 absolute matrices after a root move"},
         {"BM_dxRecomputeAfterRootMove", "BM_plainRecomputeAfterRootMove",
          "the same beside the prescribed road written plainly"},
         {"BM_dxPickThroughTree", "BM_glmPickThroughTree", "one pick through 10 000 objects"}});
}
