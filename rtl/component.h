#pragma once
// TComponent: named objects in an ownership tree. An owner frees the components it owns; components that
// hold references to others ask for free notifications so the references are cleared when the other goes.

#include <functional>
#include <string>
#include <vector>

#include "rtl/persistent.h"
#include "rtl/set.h"

namespace zf {

enum TOperation { opInsert, opRemove };
ZF_ENUM_NAMES(TOperation, "opInsert", "opRemove")

enum TComponentStateItem {
    csLoading, csReading, csWriting, csDestroying, csDesigning, csAncestor, csUpdating, csFixups,
    csFreeNotification, csInline, csDesignInstance
};
ZF_ENUM_NAMES(TComponentStateItem, "csLoading", "csReading", "csWriting", "csDestroying", "csDesigning",
              "csAncestor", "csUpdating", "csFixups", "csFreeNotification", "csInline", "csDesignInstance")
using TComponentState = Set<TComponentStateItem>;

enum TComponentStyleItem { csInheritable, csCheckPropAvail, csSubComponent, csTransient };
ZF_ENUM_NAMES(TComponentStyleItem, "csInheritable", "csCheckPropAvail", "csSubComponent", "csTransient")
using TComponentStyle = Set<TComponentStyleItem>;

class TComponent;
using TGetChildProc = std::function<void(TComponent* child)>;

// Letters, digits and "_", not starting with a digit.
bool IsValidIdent(std::string_view ident);

class TComponent : public TPersistent {
    ZF_CLASS(TComponent, TPersistent)
public:
    using TCreateArg = TComponent*;

    // The owner takes the component in AfterConstruction, once the most derived class is complete, so its
    // notifications see the real class. Until then Owner() already answers.
    explicit TComponent(TComponent* owner = nullptr) : FOwner(owner) {}
    ~TComponent() override;
    void AfterConstruction() override;
    void BeforeDestruction() override;

    TComponent* Owner() const { return FOwner; }
    const std::string& Name() const { return FName; }
    // Raises EComponentError for an invalid identifier or a name another component of the owner has.
    virtual void SetName(const std::string& newName);
    int64_t Tag() const { return FTag; }
    void SetTag(int64_t value) { FTag = value; }
    TComponentState ComponentState() const { return FComponentState; }
    TComponentStyle ComponentStyle() const { return FComponentStyle; }
    void SetSubComponent(bool isSubComponent);

    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int index) const;
    int ComponentIndex() const;
    // The owned component of that name, compared ignoring case; nullptr for none or an empty name.
    TComponent* FindComponent(std::string_view name) const;
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);
    void DestroyComponents();
    void Destroying();

    // Asks to be told (Notification with opRemove) when component is freed; both sides learn of each other.
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);

    std::string GetNamePath() const override;
    virtual TComponent* GetParentComponent() const { return nullptr; }
    virtual bool HasParent() const { return false; }
    // The components a stream writes below this one; none by default (forms and modules list theirs).
    virtual void GetChildren(const TGetChildProc& proc, TComponent* root);

    // Loading from a stream sets csLoading; Loaded runs when all of it has been read.
    void SetLoading(bool loading);
    virtual void Loaded();
    void SetDesigning(bool designing, bool setChildren = true);

protected:
    virtual void Notification(TComponent* component, TOperation operation);
    virtual void ValidateRename(TComponent* component, const std::string& curName, const std::string& newName);
    virtual void ValidateInsert(TComponent* component) { (void)component; }
    virtual void ValidateContainer(TComponent* component);
    virtual void ChangeName(const std::string& newName) { FName = newName; }
    TPersistent* GetOwner() const override { return FOwner; }

private:
    void Insert(TComponent* component);
    void Remove(TComponent* component);
    void RemoveNotification(TComponent* component);

    TComponent* FOwner = nullptr;
    std::string FName;
    int64_t FTag = 0;
    std::vector<TComponent*> FComponents;
    std::vector<TComponent*> FFreeNotifies;
    TComponentState FComponentState;
    TComponentStyle FComponentStyle{csInheritable};
};

} // namespace zf
