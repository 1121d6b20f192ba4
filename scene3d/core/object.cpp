#include "scene3d/core/object.h"

#include <algorithm>
#include <cstddef>

#include "rtl/exceptions.h"
#include "rtl/small_blocks.h"
#include "scene3d/core/scene_interface.h"

namespace zf {

ZF_PUBLISHED(TdxObject) {
    c.Property("ResourceName", &TdxObject::ResourceName, &TdxObject::SetResourceName);
}

// Starts at the stamp new objects carry, so a matrix never made is older than the object's placement.
std::atomic<uint64_t> dxPlacementClockValue{1};

TdxObject::TdxObject(TComponent* AOwner) : TComponent(AOwner) {}

namespace {

constexpr std::size_t kLine = TSmallBlocks::kLine;

// Where in its block an object starts: so far in that the tree's fields, and the matrix fields of a visual
// object right behind them, begin a cache line. A read of an absolute matrix then takes the line of the
// object's class and three more, where a start anywhere else takes four or five.
std::size_t LeadOfObjects() {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    return (kLine - TdxObject::HotFieldsOffset() % kLine) % kLine;
#pragma GCC diagnostic pop
}

std::size_t BlockOfObject(std::size_t Size) {
    return (Size + LeadOfObjects() + kLine - 1) / kLine * kLine;
}

} // namespace

std::size_t TdxObject::HotFieldsOffset() {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    return offsetof(TdxObject, FParent);
#pragma GCC diagnostic pop
}

void* TdxObject::operator new(std::size_t Size) {
    return static_cast<char*>(AllocateSmallBlock(BlockOfObject(Size))) + LeadOfObjects();
}

void TdxObject::operator delete(void* Memory, std::size_t Size) {
    FreeSmallBlock(static_cast<char*>(Memory) - LeadOfObjects(), BlockOfObject(Size));
}

TdxObject::~TdxObject() = default;

void TdxObject::BeforeDestruction() {
    TComponent::BeforeDestruction();
    LeaveParent();
    LinkParent(nullptr);
    FScene = nullptr;
    DeleteChildren();
    FScene = nullptr;
}

void TdxObject::LeaveParent() {
    if (FParent)
        FParent->RemoveObject(this);
    else if (FScene)
        FScene->RemoveRoot(this);
}

void TdxObject::SetParent(TdxObject* Value) {
    LeaveParent();
    LinkParent(Value);
    if (Value) {
        Value->AddObject(this);
        UpdateScene();
    }
}

void TdxObject::AddObject(TdxObject* AObject) {
    if (!AObject) return;
    FChildren.push_back(AObject);
    AObject->LinkParent(this);
    AObject->FScene = FScene;
    UpdateScene();
}

void TdxObject::RemoveObject(TdxObject* AObject) {
    auto it = std::find(FChildren.begin(), FChildren.end(), AObject);
    if (it != FChildren.end()) FChildren.erase(it);
}

void TdxObject::DeleteChildren() {
    while (!FChildren.empty()) {
        TdxObject* child = FChildren.front();
        FChildren.erase(FChildren.begin());
        child->LinkParent(nullptr);
        child->Free();
    }
    FChildren.shrink_to_fit();
}

void TdxObject::AddObjectsToList(std::vector<TdxObject*>& AList) {
    AList.push_back(this);
    for (TdxObject* child : FChildren) child->AddObjectsToList(AList);
}

TdxObject* TdxObject::Children(int Index) const {
    if (Index < 0) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return Index < ChildrenCount() ? FChildren[static_cast<size_t>(Index)] : nullptr;
}

void TdxObject::BringToFront() {
    if (!FParent) return;
    auto& list = FParent->FChildren;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    list.push_back(this);
    if (FScene) FScene->RequestRepaint();
}

void TdxObject::SendToBack() {
    if (!FParent) return;
    auto& list = FParent->FChildren;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    list.insert(list.begin(), this);
    if (FScene) FScene->RequestRepaint();
}

void TdxObject::UpdateScene() {
    if (FParent) FScene = FParent->FScene;
    for (TdxObject* child : FChildren) child->UpdateScene();
}

void TdxObject::SetResourceName(const std::string& Value) {
    FResourceName = Value;
}

void TdxObject::ProcessTick(float Time, float DeltaTime) {
    // A child may leave the list in its tick: walk by index.
    for (size_t i = FChildren.size(); i-- > 0;)
        if (i < FChildren.size()) FChildren[i]->ProcessTick(Time, DeltaTime);
    if (FOnTick) FOnTick(this, Time, DeltaTime);
}

void TdxObject::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    (void)Root;
    for (TdxObject* child : FChildren)
        if (child->FStored) Proc(child);
}

TComponent* TdxObject::GetParentComponent() const {
    if (FParent) return FParent;
    return dynamic_cast<TComponent*>(FScene);
}

void TdxObject::SetParentComponent(TComponent* Value) {
    LeaveParent();
    LinkParent(nullptr);
    if (auto* parent = dynamic_cast<TdxObject*>(Value))
        parent->AddObject(this);
    else if (auto* scene = dynamic_cast<IdxScene*>(Value))
        scene->AddRoot(this);
}

} // namespace zf
