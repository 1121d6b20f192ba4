// The kit's registries: class list, scene hosts with the language broadcast, and the resource registry.
#include <gtest/gtest.h>

#include "rtl/string_list.h"
#include "testkit/temp_dir.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/object.h"
#include "vector/scene/tests/test_scene.h"

namespace zf {
namespace {

using testing::TTestScene;

class KitRegistryTest : public ::testing::Test {
protected:
    // The language table and the collection outlive a test, so both are dropped here. Registered
    // classes stay, which is why the class test asks only for a minimum count.
    void TearDown() override {
        ResetLang();
        CollectLangFinish();
    }
};

TEST_F(KitRegistryTest, ClassListIsSortedByCategory) {
    RegisterVXObject("Zeta", TvxVisualObject::StaticClass());
    RegisterVXObject("Alpha", TvxObject::StaticClass());
    const auto& list = VXObjectClasses();
    ASSERT_GE(list.size(), 2u);
    // "Zeta" went in before "Alpha", so insertion order alone could not pass this check.
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first < b.first; }));
    RegisterVXObjects("Kit", {TvxVisualObject::StaticClass()});
    // The class is found although its name is given in lower case.
    EXPECT_EQ(GetClass("tvxvisualobject"), TvxVisualObject::StaticClass());
}

TEST_F(KitRegistryTest, ScenesAreBroadcastLanguageChangesOnce) {
    TTestScene first;
    TTestScene second;
    RegisterScene(&first);
    // A second registration must not add a second entry, or this scene would get every broadcast
    // twice and the counts below would be off.
    RegisterScene(&first);
    RegisterScene(&second);
    EXPECT_EQ(std::count(SceneList().begin(), SceneList().end(), &first), 1);

    ResetLang(); // no table: no broadcast
    EXPECT_EQ(first.ResourceUpdates, 0);
    // A null list installs no table and so tells no scene.
    LoadLangFromStrings(nullptr);
    EXPECT_EQ(first.ResourceUpdates, 0);
    EXPECT_EQ(LangStrings(), nullptr);

    TStringList lines;
    // Added out of alphabetical order on purpose, so that finding "apple" at index 0 shows the
    // table sorts its lines.
    lines.Add("zebra=Zebra");
    lines.Add("apple=Apfel");
    LoadLangFromStrings(&lines);
    EXPECT_EQ(first.ResourceUpdates, 1);
    EXPECT_EQ(second.ResourceUpdates, 1);
    ASSERT_NE(LangStrings(), nullptr);
    EXPECT_EQ(LangStrings()->Strings(0), "apple=Apfel"); // kept sorted

    // Replacing the table resets it first: one broadcast for the reset, one for the new table.
    LoadLangFromStrings(&lines);
    // 1 from the first load, plus 2 for the replacement, makes 3; the reset below brings it to 4.
    EXPECT_EQ(first.ResourceUpdates, 3);
    ResetLang();
    EXPECT_EQ(first.ResourceUpdates, 4);
    EXPECT_EQ(LangStrings(), nullptr);

    // The scenes live on this function's stack, so they must leave the list before it returns. One
    // call is enough for the scene that was registered twice.
    UnregisterScene(&first);
    UnregisterScene(&second);
    EXPECT_TRUE(std::find(SceneList().begin(), SceneList().end(), &first) == SceneList().end());
}

TEST_F(KitRegistryTest, LanguageFilesAndCollection) {
    testkit::TempDir dir;
    std::string path = dir.File("lang.txt");
    testkit::WriteFileBytes(path, "b=2\na=1\n");
    // A missing file is passed over without an exception, and no table appears.
    LoadLangFromFile(dir.File("missing.txt"));
    EXPECT_EQ(LangStrings(), nullptr);
    LoadLangFromFile(path);
    ASSERT_NE(LangStrings(), nullptr);
    EXPECT_EQ(LangStrings()->Count(), 2);
    LoadLangFromFile(dir.File("missing.txt")); // the current table stays
    EXPECT_EQ(LangStrings()->Count(), 2);

    EXPECT_EQ(CollectLangStrings(), nullptr);
    CollectLangStart();
    // Starting a collection also drops the loaded table, so the two lists are not in use together
    // here.
    EXPECT_EQ(LangStrings(), nullptr);
    ASSERT_NE(CollectLangStrings(), nullptr);
    CollectLangFinish();
    EXPECT_EQ(CollectLangStrings(), nullptr);
}

TEST_F(KitRegistryTest, TheResourceRegistryFindsNothing) {
    auto obj = MakeOwned<TvxObject>();
    obj->SetResourceName("brush1");
    AddResource(obj.get());
    // Adding is accepted but has no effect on lookup: even a resource that was just added is not
    // found by its name.
    EXPECT_EQ(FindResource("brush1"), nullptr);
    RemoveResource(obj.get());
}

} // namespace
} // namespace zf
