// The objects and methods offered to scripts: look-ups by name in any case, merging, and the offer itself
// with its lock.
#include "framework/script_objects/custom_scripting.h"

#include <gtest/gtest.h>

#include <thread>

#include "rtl/exceptions.h"

namespace zf {
namespace {

TEST(CustomScripting, NamesDifferingInCaseKeepOneObjectWithTheLastReference) {
    auto objects = MakeOwned<TCustomScriptObjects>();
    auto first = MakeOwned<TObject>();
    auto second = MakeOwned<TObject>();
    TCustomScriptObject* a = objects->AddCustomObject("Picture", first.get());
    TCustomScriptObject* b = objects->AddCustomObject("PICTURE", second.get());
    EXPECT_EQ(a, b);
    EXPECT_EQ(objects->Count(), 1);
    EXPECT_EQ(objects->FindObject("picture")->ObjectRef(), second.get());
    // The spelling of the first call stays, although the second call used another one and the
    // lookup a third.
    EXPECT_EQ(objects->FindObject("picture")->ObjectName(), "Picture");
    EXPECT_EQ(objects->FindObject("other"), nullptr);
}

TEST(CustomScripting, MergingCopiesIntoAnEmptyListAndUpdatesByNameOtherwise) {
    auto one = MakeOwned<TObject>();
    auto two = MakeOwned<TObject>();
    auto three = MakeOwned<TObject>();
    auto source = MakeOwned<TCustomScriptObjects>();
    source->AddCustomObject("Options", one.get());
    source->AddCustomObject("Cache", two.get());

    // An empty target takes the copying branch: order and references carry over, and the entries
    // are new ones.
    auto empty = MakeOwned<TCustomScriptObjects>();
    empty->Merge(source.get());
    ASSERT_EQ(empty->Count(), 2);
    EXPECT_EQ(empty->Items(0)->ObjectName(), "Options");
    EXPECT_EQ(empty->Items(1)->ObjectRef(), two.get());
    EXPECT_NE(empty->Items(0), source->Items(0)) << "copies, not the same objects";

    // A filled target goes by name: cache is matched by Cache and changes from three to two,
    // Options is added and Mine is untouched, which makes 2 + 1 = 3 entries.
    auto filled = MakeOwned<TCustomScriptObjects>();
    filled->AddCustomObject("cache", three.get());
    filled->AddCustomObject("Mine", three.get());
    filled->Merge(source.get());
    ASSERT_EQ(filled->Count(), 3);
    EXPECT_EQ(filled->FindObject("CACHE")->ObjectRef(), two.get());
    EXPECT_EQ(filled->FindObject("Options")->ObjectRef(), one.get());
    EXPECT_EQ(filled->FindObject("Mine")->ObjectRef(), three.get());

    auto methods = MakeOwned<TCustomScriptMethods>();
    auto* m = static_cast<TCustomScriptMethod*>(methods->Add());
    m->SetMethodName("Resize");
    m->SetParameterCount(2);
    m->SetResultDataKind(ctkInteger);
    m->MethodHandler = [](const std::vector<Variant>&) { return Variant(7); };
    auto merged = MakeOwned<TCustomScriptMethods>();
    merged->Merge(methods.get());
    // The second merge meets the name added by the first and still adds, unlike a merge of
    // objects: 1 + 1 = 2.
    merged->Merge(methods.get());
    ASSERT_EQ(merged->Count(), 2) << "methods are always added";
    TCustomScriptMethod* found = merged->FindMethod("resize");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->ParameterCount(), 2);
    EXPECT_EQ(found->ResultDataKind(), ctkInteger);
    EXPECT_FALSE(found->MethodHandler) << "the handler is not a stored property";
}

TEST(CustomScripting, TheOfferNeedsAHandlerAndFreesTheLockWhenItRaises) {
    auto objects = MakeOwned<TCustomScriptObjects>();
    objects->AddCustomObject("Item", nullptr);
    // The handler is a global shared by the whole test program, so the starting state is set here
    // rather than assumed.
    CustomScriptHandler = nullptr;
    EXPECT_FALSE(ExecuteCustomScriptObjects(objects.get(), nullptr));
    EXPECT_EQ(objects->Count(), 1);

    int calls = 0;
    // The handler gets the caller's own list, not a copy, so the entry it adds is seen after the
    // call: 1 + 1 = 2.
    CustomScriptHandler = [&](TCustomScriptObjects* o, TCustomScriptMethods* m) {
        ++calls;
        EXPECT_EQ(o, objects.get());
        EXPECT_EQ(m, nullptr);
        o->AddCustomObject("Added", nullptr);
    };
    EXPECT_TRUE(ExecuteCustomScriptObjects(objects.get(), nullptr));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(objects->Count(), 2);

    CustomScriptHandler = [](TCustomScriptObjects*, TCustomScriptMethods*) { throw Exception("script failed"); };
    EXPECT_THROW(ExecuteCustomScriptObjects(objects.get(), nullptr), Exception);
    // Another thread gets the lock: the raising handler let it go.
    bool locked = false;
    // Asked on a second thread, since a lock that its holder may enter again would not show a
    // missing release on this one.
    std::thread other([&] {
        LockCustomScripting();
        locked = true;
        UnlockCustomScripting();
    });
    // The join comes before locked is read, so the flag needs no atomic. A lock still held would
    // hang the test here rather than fail it.
    other.join();
    EXPECT_TRUE(locked);
    // Leaves no raising handler behind for tests that run later in the same process.
    CustomScriptHandler = nullptr;
}

} // namespace
} // namespace zf
