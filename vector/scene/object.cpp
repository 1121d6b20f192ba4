// TvxObject: the child tree, the scene binding, resources, bindings, free notification and lifetime.
#include "vector/scene/object.h"

#include <algorithm>

#include "rtl/free_later.h"
#include "rtl/main_queue.h"
#include "rtl/string_utils.h"
#include "vector/core/brush_links.h"
#include "vector/core/geometry.h"
#include "vector/core/matrix.h"
#include "vector/core/scene_interface.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/kit_timers.h"

namespace zf {

// Keeps an ordered tree in which a parent owns its children, and carries a change of the tree on
// to the scene reference, the cached indexes and the visual state of both sides. SetParent leaves
// the old place through RemoveObject and enters the new one through AddObject, which hands the
// scene down the subtree by SetNewScene. BeforeDestruction tells the interested parties first,
// then leaves the parent and frees the children. Searches for resources and bindings recurse
// through the same child lists. Visual work goes through FVisual, which is null for an object that
// occupies no space.
ZF_PUBLISHED(TvxObject) {
    // The position and the parent follow from the order and nesting of the stream's records.
    c.Property("Index", &TvxObject::Index, &TvxObject::SetIndex).Stored(false);
    // Typed as a component: a class's own type is not complete while its class information is built.
    c.Property("Parent", [](const TvxObject& o) -> TComponent* { return o.Parent(); },
               [](TvxObject& o, TComponent* v) { o.SetParent(As<TvxObject>(v)); })
        .Stored(false);
    c.Property("BindingName", &TvxObject::BindingName, &TvxObject::SetBindingName);
    c.Property("ResourceName", &TvxObject::ResourceName, &TvxObject::SetResourceName);
}

bool GlobalDisableFocusEffect = false;

namespace {
// Not owned; BeforeDestruction clears it when the object it points to goes away.
TvxVisualObject* gCurrentDropTarget = nullptr;

// TComponent::Notification is protected; a free-notify client that is a component is told through this.
struct TNotificationAccess : TComponent {
    // Naming the member through the derived class satisfies the protected access rule, yet yields
    // a pointer to a TComponent member, so it can be applied to any component. The call stays
    // virtual and reaches the client's override.
    static void Notify(TComponent* client, TComponent* sender) {
        (client->*(&TNotificationAccess::Notification))(sender, opRemove);
    }
};
} // namespace

TvxVisualObject* CurrentDropTarget() { return gCurrentDropTarget; }
void SetCurrentDropTarget(TvxVisualObject* Value) { gCurrentDropTarget = Value; }

TvxObject::TvxObject(TComponent* AOwner) : TComponent(AOwner) {}

TvxObject::~TvxObject() = default;

void TvxObject::AfterConstruction() {
    TComponent::AfterConstruction();
    // Paired with RemoveResource in BeforeDestruction.
    AddResource(this);
}

// The order matters: the handler, the scene and the clients are told while the object still has
// its parent and children; only then does it leave the tree and free its subtree.
void TvxObject::BeforeDestruction() {
    TComponent::BeforeDestruction();
    if (FOnDestroyNotify) FOnDestroyNotify(this);
    if (FScene) FScene->Notification(this, opRemove);
    // From the last client to the first; a client's failure must not stop the destruction.
    auto clients = std::move(FFreeNotifies);
    // The pass runs over a local list, so a client that calls RemoveFreeNotify from its callback
    // changes the emptied member and not the list being walked.
    FFreeNotifies.clear();
    for (auto it = clients.rbegin(); it != clients.rend(); ++it) {
        try {
            if (it->Notify)
                it->Notify(this);
            else if (auto* notify = dynamic_cast<IvxFreeNotify*>(it->Client))
                notify->FreeNotify(this);
            else if (auto* component = dynamic_cast<TComponent*>(it->Client))
                TNotificationAccess::Notify(component, this);
        } catch (...) {
        }
    }
    RemoveResource(this);
    // The second test keeps a non-visual object, whose FVisual is null, out of the comparison.
    if (gCurrentDropTarget == FVisual && FVisual) gCurrentDropTarget = nullptr;
    // A root object has no parent and is held by the scene itself, so it has to leave through the
    // scene instead.
    if (FParent)
        FParent->RemoveObject(this);
    else if (FScene)
        FScene->RemoveObject(this);
    // Cleared directly and not through StoreScene, since the scene was told of the removal above.
    FScene = nullptr;
    DeleteChildren();
}

// --- tree ---------------------------------------------------------------------------------------------

void TvxObject::AddObject(TvxObject* AObject) {
    if (!AObject || AObject == this) return;
    // Kept because detaching clears FParent, while ChangeParent below still has to receive the
    // former parent.
    TvxObject* oldParent = AObject->FParent;
    // Detaching also applies when the parent is this object, so adding a present child moves it to
    // the end: with a, b, c, adding a gives b, c, a. ChangeParent runs once for the detachment and
    // again for the new parent.
    if (oldParent) AObject->SetParent(nullptr);
    // Detaching calls the child's overridable ChangeParent, which may have put it back; a second
    // entry would make the child be freed twice.
    if (std::find(FChildren.begin(), FChildren.end(), AObject) != FChildren.end()) return;
    if (FChildren.capacity() == 0) FChildren.reserve(10);
    FChildren.push_back(AObject);
    // The position is known here, so the cache is filled without a search.
    AObject->FIndex = static_cast<int32_t>(FChildren.size()) - 1;
    AObject->FParent = this;
    // Parent and scene are both in place before ChangeParent, so an override sees the final state.
    AObject->SetNewScene(FScene);
    AObject->ChangeParent(oldParent);

    TvxVisualObject* self = FVisual;
    TvxVisualObject* child = AObject->FVisual;
    if (self && child && child->Align() != vaNone) self->SetNeedAlign(true);
    if (self && TvxVisualObject::IsEnabledEffect(AObject)) {
        self->FHasEffects = true;
        self->UpdateEffects();
        // The effect's picture widens the area this object and every visual ancestor repaint.
        for (TvxObject* o = self; o && o->IsVisual(); o = o->Parent())
            o->Visual()->FRecalcUpdateRect = true;
    }
    if (self && child) {
        if (self->FTempCanvas) child->SetTempCanvas(self->FTempCanvas);
        // The child takes on the parent's open update and align locks: under two open BeginUpdate
        // calls its counter rises by 2. RemoveObject subtracts the parent's counters again, which
        // keeps later EndUpdate calls balanced.
        child->AddCounters(self->FUpdating, self->FDisableAlign);
        // Opacity, absolute matrix and update rectangle depend on the ancestors, so values cached
        // under another parent no longer hold.
        child->RecalcOpacity();
        child->RecalcAbsolute();
        child->RecalcUpdateRect();
        if (self->FHasEffects) {
            self->UpdateEffects();
            self->Repaint();
        }
        if (!self->IsUpdating() && !IsLoading()) {
            if (child->Align() != vaNone)
                self->Realign();
            else
                self->Repaint();
        }
        self->FTabList.push_back(child);
    }
}

// A null or foreign object is not found in the list and changes nothing.
void TvxObject::RemoveObject(TvxObject* AObject) {
    auto it = std::find(FChildren.begin(), FChildren.end(), AObject);
    if (it == FChildren.end()) return;
    TvxVisualObject* self = FVisual;
    TvxVisualObject* child = AObject->FVisual;
    if (self && child) {
        // Takes back what AddObject added, before the link to the parent is cut.
        child->AddCounters(-self->FUpdating, -self->FDisableAlign);
        std::erase(self->FTabList, child);
    }
    TvxObject* oldParent = AObject->FParent;
    // Cleared before the notifications, so a SetParent(nullptr) made from one of them returns at
    // once.
    AObject->FParent = nullptr;
    AObject->SetNewScene(nullptr);
    AObject->ChangeParent(oldParent);
    // The child's own notifications may have changed the list.
    it = std::find(FChildren.begin(), FChildren.end(), AObject);
    if (it == FChildren.end()) return;
    int position = static_cast<int>(it - FChildren.begin());
    FChildren.erase(it);
    AObject->FIndex = -1;
    // Only the children behind the gap have moved: removing b from a, b, c, d resets c and d,
    // while a keeps its cached 0.
    ResetChildIndexes(position);
    if (self) {
        self->RecheckEffects();
        if (child) {
            self->RecalcNeedAlign();
            if (child->FTempCanvas) child->SetTempCanvas(nullptr);
        }
    }
}

void TvxObject::SetParent(TvxObject* Value) {
    if (Value == FParent) return;
    if (FParent)
        FParent->RemoveObject(this);
    else if (FScene)
        FScene->RemoveObject(this);
    if (Value)
        Value->AddObject(this);
    else
        FParent = nullptr;
}

TvxObject* TvxObject::Children(int Index) const {
    if (Index < 0 || Index >= ChildrenCount()) return nullptr;
    return FChildren[static_cast<size_t>(Index)];
}

int TvxObject::Index() const {
    if (!FParent) return -1;
    // A negative cache means unknown. The search fills it, and changes to the list reset or
    // correct it.
    if (FIndex < 0) {
        const auto& siblings = FParent->FChildren;
        auto it = std::find(siblings.begin(), siblings.end(), this);
        FIndex = it == siblings.end() ? -1 : static_cast<int32_t>(it - siblings.begin());
    }
    return FIndex;
}

void TvxObject::ResetChildIndexes(int First) {
    for (size_t i = static_cast<size_t>(std::max(First, 0)); i < FChildren.size(); ++i) FChildren[i]->FIndex = -1;
}

void TvxObject::SetIndex(int NewIndex) {
    if (!FParent) return;
    auto& siblings = FParent->FChildren;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it == siblings.end()) return;
    siblings.erase(it);
    // Clamped after the object was taken out, so the upper limit is the last place: with three
    // children, SetIndex(9) finds two left and inserts at 2.
    NewIndex = std::clamp(NewIndex, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + NewIndex, this);
    FParent->ResetChildIndexes();
    if (FVisual && !IsLoading() && FParent->FVisual) FParent->FVisual->Realign();
}

void TvxObject::Exchange(TvxObject* Obj1, TvxObject* Obj2) {
    auto i1 = std::find(FChildren.begin(), FChildren.end(), Obj1);
    auto i2 = std::find(FChildren.begin(), FChildren.end(), Obj2);
    if (i1 == FChildren.end() || i2 == FChildren.end()) return;
    std::iter_swap(i1, i2);
    // Swapping the caches holds even when one is unknown: with 0 and -1, the second object gets
    // the 0 it now occupies and the first looks its place up later.
    std::swap(Obj1->FIndex, Obj2->FIndex);
    if (FVisual && !IsLoading()) FVisual->Realign();
}

void TvxObject::BringToFront() {
    if (!FParent) return;
    auto& siblings = FParent->FChildren;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it == siblings.end()) return;
    // Moves this object to the end and shifts the later ones down by one: a, b, c with a chosen
    // becomes b, c, a.
    std::rotate(it, it + 1, siblings.end());
    FParent->ResetChildIndexes();
    if (FVisual) FVisual->Repaint();
}

void TvxObject::SendToBack() {
    if (!FParent) return;
    auto& siblings = FParent->FChildren;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it == siblings.end()) return;
    // The mirror case: a, b, c with c chosen becomes c, a, b.
    std::rotate(siblings.begin(), it, it + 1);
    FParent->ResetChildIndexes();
    if (FParent->FVisual) FParent->FVisual->Realign();
}

void TvxObject::SortChildren(const std::function<int(TvxObject*, TvxObject*)>& Compare) {
    // A merge sort of its own: the comparison may be a script's, which can contradict itself, and the
    // library's sorts may then run outside the list. Here every step stays inside; equal children keep
    // their order.
    const std::vector<TvxObject*> before = FChildren;
    std::vector<TvxObject*> from = before, to(from.size());
    const size_t n = from.size();
    // Merges neighbouring runs of doubling width; five children take three passes, with widths 1,
    // 2 and 4.
    for (size_t width = 1; width < n; width *= 2) {
        for (size_t lo = 0; lo < n; lo += 2 * width) {
            // Both limits are cut to n, so a last run without a partner has an empty right half
            // and is just copied: with n = 5 and width 1, lo = 4 gives mid = hi = 5.
            const size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
            // The right element goes first only when it compares strictly less; a tie takes the
            // left one, which keeps equal children in order.
            size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi) to[k++] = Compare(from[j], from[i]) < 0 ? from[j++] : from[i++];
            while (i < mid) to[k++] = from[i++];
            while (j < hi) to[k++] = from[j++];
        }
        from.swap(to);
    }
    // A comparison that added or removed children leaves the list as it made it.
    if (FChildren != before) return;
    FChildren = std::move(from);
    // No realign or repaint follows here, unlike in SetIndex.
    ResetChildIndexes();
}

void TvxObject::DeleteChildren() {
    // Taken one at a time from the end: freeing a child may touch the list.
    while (!FChildren.empty()) {
        TvxObject* child = FChildren.back();
        FChildren.pop_back();
        // With the parent link cut, the child's BeforeDestruction does not call back into
        // RemoveObject on this list.
        child->FParent = nullptr;
        child->SetNewScene(nullptr);
        child->Free();
    }
    FChildren = {};
}

void TvxObject::DeleteChildrenOfClass(TClass AClass) {
    for (int i = ChildrenCount() - 1; i >= 0; --i) {
        // Freeing one child may have removed others, so the index is checked again against the
        // current count.
        if (i >= ChildrenCount()) continue;
        TvxObject* child = FChildren[static_cast<size_t>(i)];
        if (!child->InheritsFrom(AClass)) continue;
        RemoveObject(child);
        child->Free();
    }
    if (FChildren.empty()) FChildren = {};
}

TvxObject* TvxObject::TopObject() {
    TvxObject* top = this;
    while (top->FParent) top = top->FParent;
    return top;
}

bool TvxObject::IsChildOf(TvxObject* AObject, bool Recursive) {
    if (!AObject) return false;
    // Without Recursive the loop ends after the direct parent.
    for (TvxObject* p = FParent; p; p = Recursive ? p->FParent : nullptr)
        if (p == AObject) return true;
    return false;
}

void TvxObject::AddObjectsToList(std::vector<TvxObject*>& List) {
    List.push_back(this);
    for (TvxObject* child : FChildren) child->AddObjectsToList(List);
}

void TvxObject::AddControlsToList(std::vector<TvxObject*>& List) {
    // While no control class is registered, nothing is added.
    TClass control = VxKitClasses().Control;
    if (control && InheritsFrom(control)) List.push_back(this);
    for (TvxObject* child : FChildren) child->AddControlsToList(List);
}

TvxRect TvxObject::ChildrenBounds() {
    if (!FVisual) return {};
    TvxRect result{};
    bool first = true;
    for (TvxObject* c : FChildren) {
        TvxVisualObject* child = c->FVisual;
        // An invisible child is left out together with its whole subtree.
        if (!child || !child->Visible()) continue;
        auto toLocal = [&](const TvxRect& r) {
            return FVisual->AbsoluteRectToLocal(child->LocalRectToAbsolute(r));
        };
        TvxRect own = toLocal(child->LocalRect());
        // The first rectangle replaces the zero start value instead of being united with it.
        result = first ? own : vxUnionRect(result, own);
        first = false;
        result = vxUnionRect(result, toLocal(child->ChildrenBounds()));
    }
    if (FVisual->ClipChildren()) vxIntersectRect(result, result, FVisual->LocalRect());
    return result;
}

// Looks through the components of the root's owner and returns the first match, tested by the
// registered scene class or, when none is registered, by the IvxScene interface.
TComponent* TvxObject::VxScene() {
    if (!FScene) return nullptr;
    auto* root = FScene->GetRoot();
    if (!root || !root->Owner()) return nullptr;
    TClass sceneClass = VxKitClasses().Scene;
    for (int i = 0; i < root->Owner()->ComponentCount(); ++i) {
        TComponent* c = root->Owner()->Components(i);
        if (sceneClass ? c->InheritsFrom(sceneClass) : dynamic_cast<IvxScene*>(c) != nullptr) return c;
    }
    return nullptr;
}

// --- scene --------------------------------------------------------------------------------------------

void TvxObject::StoreScene(IvxScene* AScene) {
    if (AScene == FScene) return;
    // The old scene hears of the removal while FScene still refers to it.
    if (FScene) FScene->Notification(this, opRemove);
    FScene = AScene;
}

void TvxObject::SetNewScene(IvxScene* AScene) {
    // A focused object that leaves its scene loses the focus first.
    if (!AScene && FScene && FVisual && FVisual->IsFocused()) FVisual->KillFocus();
    StoreScene(AScene);
    for (TvxObject* child : FChildren) child->SetNewScene(FScene);
}

void TvxObject::ChangeParent(TvxObject*) {}

// --- resources and binding ------------------------------------------------------------------------------

TvxObject* TvxObject::FindResource(const std::string& AName) {
    if (AName.empty()) return nullptr;
    TClass control = VxKitClasses().Control;
    for (TvxObject* child : FChildren) {
        if (SameText(child->FResourceName, AName)) return child;
        // A control's own resource name can match, but its inside is not searched, so names within
        // one control's style do not answer for another.
        if (control && child->InheritsFrom(control)) continue;
        if (TvxObject* found = child->FindResource(AName)) return found;
    }
    return nullptr;
}

void TvxObject::UpdateResource() {
    // During loading the tree is incomplete and during destruction it is being taken apart, so
    // nothing is passed down.
    if (IsLoading() || IsDestroying()) return;
    for (TvxObject* child : FChildren) child->UpdateResource();
}

TvxObject* TvxObject::FindBinding(const std::string& AName) {
    if (SameText(FBindingName, AName)) return this;
    for (TvxObject* child : FChildren) {
        if (SameText(child->FBindingName, AName)) return child;
        if (TvxObject* found = child->FindBinding(AName)) return found;
    }
    return nullptr;
}

Variant TvxObject::GetBinding(const std::string& AName) {
    TvxObject* target = FindBinding(AName);
    return target ? target->GetData() : Null();
}

void TvxObject::SetBinding(const std::string& AName, const Variant& Value) {
    TvxObject* target = FindBinding(AName);
    if (!target) return;
    // Only errors of the Exception family are absorbed; others reach the caller.
    try {
        target->SetData(Value);
    } catch (const Exception&) {
        // A value the target cannot take leaves it as it was.
    }
}

Variant TvxObject::GetData() { return Variant(Name()); }

// Writing a binding to an object that does not override this has no effect and raises no error.
void TvxObject::SetData(const Variant&) {}

// --- items ----------------------------------------------------------------------------------------------

std::string TvxObject::ItemClass() { return {}; }

TvxObject* TvxObject::ItemClassCreate(const std::string& AClassName, TComponent* AOwner, bool& AFlag) {
    // Set before the checks, so it is true even when nullptr is returned.
    AFlag = true;
    if (AClassName.empty()) return nullptr;
    TClass cls = GetClass(AClassName);
    // The class must descend from TvxObject, which is what makes the static_cast below valid.
    if (!cls || !cls->InheritsFrom(TvxObject::StaticClass())) return nullptr;
    return static_cast<TvxObject*>(CreateInstance(cls, AOwner));
}

// --- lifetime -------------------------------------------------------------------------------------------

void TvxObject::Release(float Delay) {
    // The timer frees the object and then itself; a handle survives the object's earlier death.
    int64_t handle = ObjectHandle(this);
    // Seconds become milliseconds rounded to the nearest, and a negative delay counts as 0: 0.1
    // gives 100, while 0.0004 gives 0.9, cut to 0.
    const auto interval = static_cast<uint32_t>(std::max(0.0f, Delay) * 1000.0f + 0.5f);
    // A timer of no interval never fires: the next turn of the main loop frees it.
    if (interval == 0) return FreeOnMainLoop(this);
    // Created without an owner, so the handler has to free the timer itself.
    auto* timer = Create<TvxTimer>(nullptr);
    timer->SetInterval(interval);
    timer->SetOnTimer([timer, handle](TObject*) {
        // Stopped first, so no further tick can start while the object is being freed.
        timer->SetEnabled(false);
        TObject* target = nullptr;
        try {
            // A handle whose object is already gone leaves target null, and only the timer is
            // freed.
            target = ObjectFromHandle(handle);
        } catch (const EInvalidCast&) {
        }
        if (target) target->Free();
        timer->Free();
    });
    timer->SetEnabled(true);
}

void TvxObject::AddFreeNotify(TObject* Client, std::function<void(TvxObject*)> Notify) {
    if (!Client) return;
    for (auto& entry : FFreeNotifies)
        if (entry.Client == Client) {
            // A client has one entry at most. Registering again replaces its callback and keeps
            // its place in the order; without a callback, it goes back to being told through its
            // interface or component notification.
            entry.Notify = std::move(Notify);
            return;
        }
    FFreeNotifies.push_back({Client, std::move(Notify)});
}

void TvxObject::RemoveFreeNotify(TObject* Client) {
    std::erase_if(FFreeNotifies, [Client](const TFreeNotifyClient& e) { return e.Client == Client; });
}

void TvxObject::DoAnimationStart(TvxObject*) {}

void TvxObject::DoAnimationFinish(TvxObject* Animation) {
    if (FOnAnimationFinish) FOnAnimationFinish(Animation);
}

void TvxObject::SetStored(bool Value) {
    if (FStored == Value) return;
    FStored = Value;
    // The recursion stops at an object that already holds Value, and the objects below it are not
    // visited.
    for (TvxObject* child : FChildren) child->SetStored(Value);
}

} // namespace zf
