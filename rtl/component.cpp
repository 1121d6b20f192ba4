/*
 * Maintains the tree of owned components and the free notifications between components that do not
 * own each other. Insert and Remove only change the list and the owner pointer, while
 * InsertComponent and RemoveComponent add the name checks, the design state and the Notification
 * that travels down the tree. A component being destroyed marks its whole subtree, tells its
 * notification partners, frees what it owns and finally leaves its owner.
 */
#include "rtl/component.h"

#include <algorithm>
#include <strings.h>
#include <utility>

namespace zf {

ZF_PUBLISHED(TComponent) {
    // The name is written by the stream itself, ahead of the properties.
    c.Property("Name", &TComponent::Name, &TComponent::SetName).Stored(false);
    c.Property("Tag", &TComponent::Tag, &TComponent::SetTag).Default(0);
}

bool IsValidIdent(std::string_view ident) {
    if (ident.empty()) return false;
    // Plain ASCII ranges, so the result does not depend on the locale: "_x1" is valid, "2x" is
    // not.
    auto letter = [](char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || ch == '_'; };
    if (!letter(ident[0])) return false;
    return std::all_of(ident.begin() + 1, ident.end(), [&](char ch) { return letter(ch) || (ch >= '0' && ch <= '9'); });
}

void TComponent::AfterConstruction() {
    TPersistent::AfterConstruction();
    // Until now FOwner only held the owner wanted at construction. It is cleared first and set
    // again by Insert, so a component refused by InsertComponent is left without an owner.
    if (TComponent* owner = std::exchange(FOwner, nullptr)) owner->InsertComponent(this);
}

TComponent::~TComponent() {
    // Does nothing if BeforeDestruction has already set the state.
    Destroying();
    // Taken from the end, one at a time: a notified component may change the list.
    while (!FFreeNotifies.empty()) {
        TComponent* other = FFreeNotifies.back();
        // Removed before the call, so the loop moves on whatever the other component does. Its
        // Notification in turn drops its own entry for this one.
        FFreeNotifies.pop_back();
        other->Notification(this, opRemove);
    }
    DestroyComponents();
    // A constructor that failed leaves an owner that never took the component in.
    if (FOwner && ComponentIndex() >= 0) FOwner->RemoveComponent(this);
}

void TComponent::BeforeDestruction() { Destroying(); }

void TComponent::Destroying() {
    if (FComponentState.Contains(csDestroying)) return;
    // Set before the children are visited, so a repeated call stops at the check above.
    FComponentState.Include(csDestroying);
    for (TComponent* c : FComponents) c->Destroying();
}

void TComponent::DestroyComponents() {
    while (!FComponents.empty()) {
        TComponent* c = FComponents.back();
        // Detached before it is freed: with no owner left, the child's destructor does not call
        // RemoveComponent on this component while it is being emptied.
        Remove(c);
        c->Free();
    }
}

void TComponent::SetName(const std::string& newName) {
    // The comparison is exact, so a change of case alone still counts as a new name.
    if (FName == newName) return;
    if (!newName.empty() && !IsValidIdent(newName))
        throw EComponentError("\"" + newName + "\" is not a valid component name");
    // The owner is asked because it knows the siblings among which the name must be unique.
    if (FOwner)
        FOwner->ValidateRename(this, FName, newName);
    else
        ValidateRename(nullptr, FName, newName);
    ChangeName(newName);
}

void TComponent::ValidateRename(TComponent* component, const std::string& curName, const std::string& newName) {
    // Names are compared without case, so renaming "button1" to "Button1" skips the search, which
    // would otherwise find the component itself.
    if (component && strcasecmp(curName.c_str(), newName.c_str()) != 0 && component->FOwner == this &&
        FindComponent(newName))
        throw EComponentError("Duplicate name: A component named \"" + newName + "\" already exists");
    // At design time the question goes on up the owner chain. The duplicate test above can fail
    // only at the component's direct owner.
    if (FComponentState.Contains(csDesigning) && FOwner) FOwner->ValidateRename(component, curName, newName);
}

// Hands the question back to the container, so that either side can refuse by throwing.
void TComponent::ValidateContainer(TComponent* component) { component->ValidateInsert(this); }

void TComponent::SetSubComponent(bool isSubComponent) {
    if (isSubComponent)
        FComponentStyle.Include(csSubComponent);
    else
        FComponentStyle.Exclude(csSubComponent);
}

TComponent* TComponent::Components(int index) const {
    if (index < 0 || index >= ComponentCount())
        throw EListError("List index (" + std::to_string(index) + ") out of bounds");
    return FComponents[static_cast<size_t>(index)];
}

// A linear search. The result is -1 without an owner, and also while the owner has not yet taken
// the component in.
int TComponent::ComponentIndex() const {
    if (!FOwner) return -1;
    auto& list = FOwner->FComponents;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

TComponent* TComponent::FindComponent(std::string_view name) const {
    // Unnamed components have an empty name, so an empty search text would match the first of
    // them.
    if (name.empty()) return nullptr;
    // Searches direct children only. Lengths are compared first because a string_view need not end
    // in a zero byte and strncasecmp must be given a limit.
    for (TComponent* c : FComponents)
        if (c->FName.size() == name.size() && strncasecmp(c->FName.data(), name.data(), name.size()) == 0)
            return c;
    return nullptr;
}

void TComponent::Insert(TComponent* component) {
    FComponents.push_back(component);
    component->FOwner = this;
}

void TComponent::Remove(TComponent* component) {
    component->FOwner = nullptr;
    std::erase(FComponents, component);
}

void TComponent::InsertComponent(TComponent* component) {
    // Both checks run before Insert, so a refusal by exception leaves the list unchanged.
    component->ValidateContainer(this);
    ValidateRename(component, "", component->FName);
    Insert(component);
    if (FComponentState.Contains(csDesigning)) component->SetDesigning(true);
    // Sent last, so that handlers find the component already owned and in its design state.
    Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
    // Sent while the component is still in the list, so it hears of its own removal too.
    Notification(component, opRemove);
    Remove(component);
    component->SetDesigning(false);
    ValidateRename(component, component->FName, "");
}

void TComponent::Notification(TComponent* component, TOperation operation) {
    // The link between the two is cut before the children are told.
    if (operation == opRemove) RemoveFreeNotification(component);
    // From the end, re-checking the count: a notified component may free others.
    for (int i = ComponentCount() - 1; i >= 0; --i) {
        // If a handler at i = 4 of five children frees three, two remain: i drops to 3, is out of
        // range and becomes 1. If none remain it becomes -1 and the loop ends.
        if (i >= ComponentCount()) i = ComponentCount() - 1;
        if (i < 0) break;
        FComponents[static_cast<size_t>(i)]->Notification(component, operation);
    }
}

void TComponent::FreeNotification(TComponent* component) {
    // The owner needs no entry, since RemoveComponent notifies it anyway.
    if (FOwner && component == FOwner) return;
    // Also ends the mutual call below: the second component registers this one, calls back, and is
    // found here.
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), component) != FFreeNotifies.end()) return;
    FFreeNotifies.push_back(component);
    FComponentState.Include(csFreeNotification);
    // The link is made in both directions, so whichever is destroyed first can clear the other's
    // entry.
    component->FreeNotification(this);
}

void TComponent::RemoveNotification(TComponent* component) {
    std::erase(FFreeNotifies, component);
    if (FFreeNotifies.empty()) FComponentState.Exclude(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
    // Both ends go together; an entry left on one side would later point to a freed component.
    // Erasing an absent entry does nothing.
    RemoveNotification(component);
    component->RemoveNotification(this);
}

std::string TComponent::GetNamePath() const { return FName; }

void TComponent::GetChildren(const TGetChildProc& proc, TComponent* root) {
    (void)proc;
    (void)root;
}

void TComponent::SetLoading(bool loading) {
    if (loading)
        FComponentState.Include(csLoading);
    else
        FComponentState.Exclude(csLoading);
}

void TComponent::Loaded() { FComponentState.Exclude(csLoading); }

void TComponent::SetDesigning(bool designing, bool setChildren) {
    if (designing)
        FComponentState.Include(csDesigning);
    else
        FComponentState.Exclude(csDesigning);
    // Passes the state down the whole subtree, not just to direct children.
    if (setChildren)
        for (TComponent* c : FComponents) c->SetDesigning(designing, true);
}

} // namespace zf
