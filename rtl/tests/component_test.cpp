/*
 * Checks component ownership, notifications, naming rules and published properties. TLinker writes
 * its own destruction and the notifications it receives to one shared log, so that a test can
 * compare the order of events, while TGadget is a second class that logs nothing. The log outlives
 * a single test, so a test that reads it has to empty it first. The last test takes its expected
 * text from a Pascal program run through the testkit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rtl/component.h"
#include "testkit/pascal_reference.h"

namespace zf {

namespace {

std::vector<std::string> gLog;

// Holds a reference to another component and drops it when that component goes.
class TLinker : public TComponent {
    ZF_CLASS(TLinker, TComponent)
public:
    using TComponent::TComponent;
    // Name() still works here because the TComponent part is destroyed only after this body has
    // run.
    ~TLinker() override { gLog.push_back("destroy " + Name()); }
    TComponent* Target() const { return FTarget; }
    // Signs off from the old target before signing on with the new one, so at most one target
    // knows this linker. Null only signs off, and setting the same target again ends with the
    // registration in place.
    void SetTarget(TComponent* value) {
        if (FTarget) FTarget->RemoveFreeNotification(this);
        FTarget = value;
        if (FTarget) FTarget->FreeNotification(this);
    }

protected:
    // Logs a line such as "Owner +TGadget", then forgets the target if that is the component being
    // removed. The identity check matters because notifications about owned components arrive here
    // too.
    void Notification(TComponent* component, TOperation operation) override {
        TComponent::Notification(component, operation);
        gLog.push_back(Name() + (operation == opInsert ? " +" : " -") + component->ClassName());
        if (operation == opRemove && component == FTarget) FTarget = nullptr;
    }

private:
    // Not owned. It stays valid only because Notification clears it when the target goes.
    TComponent* FTarget = nullptr;
};

class TGadget : public TComponent {
    ZF_CLASS(TGadget, TComponent)
public:
    using TComponent::TComponent;
};

} // namespace

ZF_IMPLEMENT_CLASS(TLinker)
ZF_IMPLEMENT_CLASS(TGadget)

TEST(Component, OwnerFreesWhatItOwnsAndLosesWhatIsFreed) {
    gLog.clear();
    auto owner = MakeOwned<TLinker>();
    owner->SetName("Owner");
    // Raw pointers are enough for the children, since the owner frees them.
    auto* a = Create<TLinker>(owner.get());
    a->SetName("A");
    auto* b = Create<TLinker>(owner.get());
    b->SetName("B");
    EXPECT_EQ(owner->ComponentCount(), 2);
    EXPECT_EQ(b->ComponentIndex(), 1);
    // The lookup ignores case: "b" finds the component named "B".
    EXPECT_EQ(owner->FindComponent("b"), b);
    EXPECT_EQ(owner->FindComponent(""), nullptr);
    // Freeing a child directly takes it out of the owner's list, so b moves from index 1 to 0.
    a->Free();
    EXPECT_EQ(owner->ComponentCount(), 1);
    EXPECT_EQ(b->ComponentIndex(), 0);
    owner.reset();
    // The owner's own destructor runs first, then it frees what it owns.
    auto ownerGone = std::find(gLog.begin(), gLog.end(), "destroy Owner");
    auto bGone = std::find(gLog.begin(), gLog.end(), "destroy B");
    // Without this check a missing "destroy B" would leave bGone at end(), and the order test
    // below would pass for nothing.
    ASSERT_NE(bGone, gLog.end());
    EXPECT_LT(ownerGone, bGone);
}

TEST(Component, InsertNotificationSeesTheMostDerivedClass) {
    gLog.clear();
    auto owner = MakeOwned<TLinker>();
    owner->SetName("Owner");
    Create<TGadget>(owner.get());
    // Has to be read while the owner is alive, as its destruction logs more. The name can only be
    // TGadget if the notification is sent after construction, because inside a base constructor
    // the object does not yet have its final type.
    EXPECT_EQ(gLog.back(), "Owner +TGadget");
}

TEST(Component, FreeNotificationClearsReferences) {
    auto target = MakeOwned<TGadget>();
    auto linker = MakeOwned<TLinker>();
    linker->SetTarget(target.get());
    EXPECT_TRUE(target->ComponentState().Contains(csFreeNotification));
    target.reset();
    EXPECT_EQ(linker->Target(), nullptr);

    // And the other way round: the holder going first leaves the target with no dangling notifier.
    auto target2 = MakeOwned<TGadget>();
    // Has no owner, so it must be freed by hand.
    auto* holder = Create<TLinker>();
    holder->SetTarget(target2.get());
    // The target is not reset first, so the flag can only be cleared by the holder's own
    // destruction.
    holder->Free();
    EXPECT_FALSE(target2->ComponentState().Contains(csFreeNotification));
}

TEST(Component, NamesAreValidatedLikeTheRuntime) {
    auto owner = MakeOwned<TGadget>();
    auto* a = Create<TGadget>(owner.get());
    auto* b = Create<TGadget>(owner.get());
    a->SetName("Button1");
    struct Case { const char* name; const char* error; };
    const Case cases[] = {
        {"1abc", "\"1abc\" is not a valid component name"},
        {"has space", "\"has space\" is not a valid component name"},
        {"BUTTON1", "Duplicate name: A component named \"BUTTON1\" already exists"},
    };
    for (const Case& c : cases) {
        try {
            b->SetName(c.name);
            // Records the failure without leaving the test, so the remaining names are still
            // tried.
            ADD_FAILURE() << c.name;
        } catch (const EComponentError& e) {
            EXPECT_EQ(e.Message(), c.error);
        }
    }
    a->SetName("BUTTON1"); // renaming itself in another case is fine
    EXPECT_EQ(a->Name(), "BUTTON1");
    b->SetName("_ok2");
    auto* other = Create<TGadget>();
    other->SetName("Button1"); // no owner, no clash
    other->Free();
}

TEST(Component, DestroyingReachesChildrenBeforeTheyGo) {
    auto owner = MakeOwned<TGadget>();
    auto* child = Create<TGadget>(owner.get());
    // Only announces the destruction; the child is still alive and its state can be read.
    owner->Destroying();
    EXPECT_TRUE(child->ComponentState().Contains(csDestroying));
}

TEST(Component, PublishedNameIsNotStoredAndTagDefaultsToZero) {
    PPropInfo name = GetPropInfo(TComponent::StaticClass(), "Name");
    PPropInfo tag = GetPropInfo(TComponent::StaticClass(), "Tag");
    auto c = MakeOwned<TGadget>();
    // Stops the test here if a lookup failed, since tag is dereferenced below.
    ASSERT_TRUE(name && tag);
    EXPECT_FALSE(IsStoredProp(c.get(), name));
    EXPECT_EQ(tag->Default, 0);
    SetStrProp(c.get(), "Name", "Named");
    EXPECT_EQ(c->Name(), "Named");
}

TEST(Persistent, AssignErrorsMatchTheRuntime) {
    std::string expected = testkit::RunPascal(testkit::PascalProgram(R"(
  try TComponent.Create(nil).Assign(TGadget.Create(nil)); except on E: Exception do writeln(E.ClassName, ': ', E.Message); end;
  try TComponent.Create(nil).Assign(nil); except on E: Exception do writeln(E.ClassName, ': ', E.Message); end;
)", "type TGadget = class(TComponent) end;"));
    std::string ours;
    auto a = MakeOwned<TComponent>();
    auto gadget = MakeOwned<TGadget>();
    // The casts give both list elements one type: first a source of another class, then null.
    for (TPersistent* source : {static_cast<TPersistent*>(gadget.get()), static_cast<TPersistent*>(nullptr)}) {
        try {
            a->Assign(source);
        } catch (const Exception& e) {
            // Builds the same "Class: message" line that the Pascal program writes. If Assign did
            // not throw, the line would be missing and the comparison would fail.
            ours += std::string(e.ClassName()) + ": " + e.Message() + "\n";
        }
    }
    EXPECT_EQ(ours, expected);
}

} // namespace zf
