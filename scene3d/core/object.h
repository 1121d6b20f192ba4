#pragma once
// TdxObject: the base of everything in a 3D scene. It keeps an ordered list of owned children, knows its
// parent and the scene hosting its tree, drives the per-frame tick through the tree, and streams itself with
// its stored subtree (children are written as nested records after the parent's properties).
//
// One class, several files: object.cpp (the tree, ticks), object_streaming.cpp (streams and clones),
// animation.cpp (starting and stopping child animations).

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "rtl/component.h"

namespace zf {

class IdxScene;
class TStream;
class TdxVisualObject;

// The placement clock, one for every tree and thread. A change that moves objects (a local matrix, a parent)
// takes a new stamp; a cached absolute matrix stamped with the clock when it was made is good while nothing it
// rests on carries a newer stamp, so marking a subtree stale costs one stamp whatever its size.
extern std::atomic<uint64_t> dxPlacementClockValue;
inline uint64_t dxPlacementClock() {
    return dxPlacementClockValue.load(std::memory_order_relaxed);
}
inline uint64_t dxNextPlacementStamp() {
    return dxPlacementClockValue.fetch_add(1, std::memory_order_relaxed) + 1;
}

using TdxProcessTickEvent = std::function<void(TObject* Sender, float time, float deltaTime)>;

class TdxObject : public TComponent {
    ZF_CLASS(TdxObject, TComponent)
public:
    explicit TdxObject(TComponent* AOwner = nullptr);
    ~TdxObject() override;
    // Trees are made of thousands: objects of one class come from small blocks and lie side by side, where
    // from the heap each lies beyond the sub-objects it makes, kilobytes from the next.
    static void* operator new(std::size_t Size);
    static void operator delete(void* Memory, std::size_t Size);
    // Where the fields a read of an absolute matrix takes begin, from the start of the object.
    static std::size_t HotFieldsOffset();
    void BeforeDestruction() override;

    // --- tree ---
    TdxObject* Parent() const { return FParent; }
    // Leaves the current parent (or the scene's root list), then joins Value's children.
    virtual void SetParent(TdxObject* Value);
    // Appends AObject and gives it this object as parent and this object's scene. AObject does not leave a
    // previous parent here: SetParent does that.
    virtual void AddObject(TdxObject* AObject);
    // Takes AObject off the list; its Parent and Scene stay for the caller to set.
    virtual void RemoveObject(TdxObject* AObject);
    // Frees every child.
    virtual void DeleteChildren();
    // Itself, then every child's subtree (pre-order).
    virtual void AddObjectsToList(std::vector<TdxObject*>& AList);
    int ChildrenCount() const { return static_cast<int>(FChildren.size()); }
    // nullptr when Index is not below the count; a negative index raises the list error.
    TdxObject* Children(int Index) const;
    // Moves the object to the end (painted last) or the front of its parent's list.
    void BringToFront();
    void SendToBack();

    // --- scene ---
    IdxScene* Scene() const { return FScene; }
    void SetScene(IdxScene* Value) { FScene = Value; }
    // The parent's scene for this object and, recursively, its subtree.
    void UpdateScene();

    bool Stored() const { return FStored; }
    void SetStored(bool Value) { FStored = Value; }
    const std::string& ResourceName() const { return FResourceName; }
    virtual void SetResourceName(const std::string& Value);

    // --- frames ---
    // Children from the last to the first, then OnTick.
    virtual void ProcessTick(float Time, float DeltaTime);
    const TdxProcessTickEvent& OnTick() const { return FOnTick; }
    void SetOnTick(TdxProcessTickEvent Value) { FOnTick = std::move(Value); }

    // --- animations (animation.cpp) ---
    // Direct child animations whose name or ResourceName equals AName, in any letter case.
    virtual void StartAnimation(const std::string& AName);
    virtual void StopAnimation(const std::string& AName);
    // Stops the trigger animations, then starts every child animation whose trigger holds for AInstance,
    // descending into locked children that take no hits (the parts of a composite).
    virtual void StartTriggerAnimation(TdxObject* AInstance, const std::string& ATrigger);
    virtual void StopTriggerAnimations(TdxObject* AInstance);

    // --- streams (object_streaming.cpp) ---
    // The component text of the object and its stored subtree, written without the object's name.
    void SaveToStream(TStream* Stream);
    // Reads a binary component stream into this object: every component read gets an empty name. A stream
    // that cannot be read whole raises EReadError and leaves no child read from it.
    void LoadCloneFromBinStream(TStream* Stream);

    // --- component streaming ---
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
    TComponent* GetParentComponent() const override;
    bool HasParent() const override { return true; }
    // Called by the reader with the component whose record encloses this one.
    virtual void SetParentComponent(TComponent* Value);

protected:
    // Whether the object is being freed.
    bool IsDestroying() const { return ComponentState().Contains(csDestroying); }
    bool IsLoading() const { return ComponentState().Contains(csLoading); }
    // Takes the object out of its parent's list or the scene's root list.
    void LeaveParent();
    // Every change of FParent goes through here: the object's placement changes with it.
    void LinkParent(TdxObject* Value) {
        FParent = Value;
        FPlacementStamp = dxNextPlacementStamp();
    }

    std::vector<TdxObject*> FChildren;

private:
    bool FStored = true;
    std::string FResourceName;
    TdxProcessTickEvent FOnTick;

protected:
    // Last, so that they share cache lines with the first fields of a visual object: a read of an absolute
    // matrix takes all of them.
    TdxObject* FParent = nullptr;
    // When the object's placement last changed: its parent, or (visual objects) its local matrix.
    uint64_t FPlacementStamp = 1;
    IdxScene* FScene = nullptr;
    // This object as a visual object while it is one (set by TdxVisualObject); see dxAsVisual.
    TdxVisualObject* FAsVisual = nullptr;

    friend TdxVisualObject* dxAsVisual(const TdxObject* AObject);
};

// AObject as a visual object, or nullptr: what dynamic_cast answers, without its cost in the walks of the tree
// that ask it of every object.
inline TdxVisualObject* dxAsVisual(const TdxObject* AObject) {
    return AObject ? AObject->FAsVisual : nullptr;
}

} // namespace zf
