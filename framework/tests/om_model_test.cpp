/*
 * Checks a small club model, made of a list of persons and a list of groups, through its whole
 * life: property listing, change tracking, and saving and loading as file, stream and text. The
 * model makes its two lists once it is constructed and frees them before it is destroyed, and it
 * counts calls to Changed. Adding, updating, moving in, freeing and clearing items in those lists
 * sets the model's Modified flag, and a save or a successful load clears it. The loading tests
 * build one model, carry its contents across, and compare what a second model holds.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/om_class.h"
#include "framework/om_model.h"
#include "framework/om_unit.h"
#include "rtl/exceptions.h"
#include "rtl/file_stream.h"
#include "rtl/memory_stream.h"
#include "testkit/temp_dir.h"

namespace zf {

namespace {

class TPerson : public TOMObject {
    ZF_CLASS(TPerson, TOMObject)
public:
    using TOMObject::TOMObject;
    int32_t Age() const { return FAge; }
    void SetAge(int32_t value) { FAge = value; }

private:
    int32_t FAge = 0;
};

// A model with two lists, made and freed by the model as models do.
class TClubModel : public TOMModel {
    ZF_CLASS(TClubModel, TOMModel)
public:
    using TOMModel::TOMModel;
    int ChangedCalls = 0;

    // The base runs first, so the lists are made on a model whose own setup is done. Passing this
    // as owner is what lets a list find its model.
    void AfterConstruction() override {
        TOMModel::AfterConstruction();
        FPeople = Create<TOMClass>(TPerson::StaticClass(), this, "People");
        FGroups = Create<TOMClass>(TOMObject::StaticClass(), this, "Groups");
    }
    // The reverse of AfterConstruction: the lists go, last made first, while the base part of the
    // model is still whole.
    void BeforeDestruction() override {
        FreeAndNil(FGroups);
        FreeAndNil(FPeople);
        TOMModel::BeforeDestruction();
    }
    // Only counts and does not call the base. The tests use the count to tell one completed load
    // (1) from none (0).
    void Changed() override { ++ChangedCalls; }

    TOMClass* People() const { return FPeople; }
    // The value goes to Assign on the existing list, so FPeople keeps pointing at the list this
    // model made and will free.
    void SetPeople(TOMClass* value) { FPeople->Assign(value); }
    TOMClass* Groups() const { return FGroups; }
    void SetGroups(TOMClass* value) { FGroups->Assign(value); }

private:
    TOMClass* FPeople = nullptr;
    TOMClass* FGroups = nullptr;
};

// The cast holds because People was made with TPerson as its item class. The list owns the new
// person, so callers must not use the pointer after the model is gone.
TPerson* AddPerson(TClubModel* model, const std::string& name, int age) {
    auto* p = static_cast<TPerson*>(model->People()->Add());
    p->SetName(name);
    p->SetAge(age);
    return p;
}

} // namespace

ZF_PUBLISHED(TPerson) { c.Property("Age", &TPerson::Age, &TPerson::SetAge).Default(0); }
// The order of these calls is the order in which GetPropList reports the two properties, after the
// inherited ones.
ZF_PUBLISHED(TClubModel) {
    c.Property("People", &TClubModel::People, &TClubModel::SetPeople);
    c.Property("Groups", &TClubModel::Groups, &TClubModel::SetGroups);
}

TEST(OMModel, PublishesComponentPropertiesThenDescription) {
    std::vector<std::string> names;
    for (PPropInfo p : GetPropList(TClubModel::StaticClass())) names.push_back(p->Name);
    EXPECT_EQ(names, (std::vector<std::string>{"Name", "Tag", "Description", "People", "Groups"}));
    auto model = MakeOwned<TClubModel>();
    EXPECT_EQ(model->Description(), "");
    EXPECT_FALSE(model->Modified());
    EXPECT_EQ(model->People()->OMModel(), model.get());
    // A list finds its model through its owner alone; it need not be one of the model's published
    // lists. It is declared after the model and so is destroyed before it.
    auto loose = MakeOwned<TOMClass>(TOMObject::StaticClass(), model.get(), "");
    EXPECT_EQ(loose->OMModel(), model.get());
    auto unowned = MakeOwned<TOMClass>(TOMObject::StaticClass(), nullptr, "");
    EXPECT_EQ(unowned->OMModel(), nullptr);
}

TEST(OMModel, ChangesMarkTheModelModified) {
    auto model = MakeOwned<TClubModel>();
    TPerson* ann = AddPerson(model.get(), "Ann", 30);
    TOMObject* group = model->Groups()->Add();

    // The steps share one model and run in order. The destruction step frees group, so it can run
    // only once and no later step may touch group.
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"addition", [&] { model->People()->Add(); }},
        {"update", [&] { ann->Update(nullptr, 0); }},
        {"destruction", [&] { group->Free(); }},
        {"move in", [&] {
             // This list has no owner, so filling it cannot mark the model; only the arrival in
             // People can. The moved object belongs to People by the time the outside list is
             // destroyed.
             auto outside = MakeOwned<TOMClass>(TPerson::StaticClass(), nullptr, "");
             outside->Add()->MoveTo(model->People());
         }},
        {"clear", [&] {
             // The destruction step has left Groups empty, so an item is added first to give Clear
             // something to remove. That addition marks the model itself, hence the reset before
             // Clear.
             model->Groups()->Add();
             model->SetModified(false);
             model->Groups()->Clear();
         }},
    };
    for (const Step& s : steps) {
        // Without this reset the mark of the step before would let a silent step pass.
        model->SetModified(false);
        s.change();
        EXPECT_TRUE(model->Modified()) << s.what;
    }
    // Renaming an object is not a change the lists hear of.
    model->SetModified(false);
    ann->SetName("Anne");
    EXPECT_FALSE(model->Modified());
}

TEST(OMModel, SaveAndLoadKeepTheModelAndClearModified) {
    testkit::TempDir dir;
    const std::string file = dir.File("club.dat");
    std::string annGUID;
    {
        auto model = MakeOwned<TClubModel>();
        model->SetDescription("Chess club");
        // The GUID is kept as text because Ann is destroyed with the first model at the end of
        // this block.
        annGUID = AddPerson(model.get(), "Ann", 30)->GUID();
        AddPerson(model.get(), "Bob", 0);
        model->Groups()->Add()->SetName("Board");
        ASSERT_TRUE(model->Modified());
        model->Save(file);
        EXPECT_FALSE(model->Modified());
        // The name changes between the two saves, so finding Bobby after the load proves that the
        // second save took effect.
        model->People()->Items(1)->SetName("Bobby");
        model->Save(file); // replaces the file
    }
    auto loaded = MakeOwned<TClubModel>();
    // Load must replace what the list holds: the count expected below is 2, not 3.
    AddPerson(loaded.get(), "Old", 1);
    loaded->Load(file);
    EXPECT_FALSE(loaded->Modified());
    EXPECT_EQ(loaded->ChangedCalls, 1);
    EXPECT_EQ(loaded->Description(), "Chess club");
    ASSERT_EQ(loaded->People()->Count(), 2);
    auto* ann = static_cast<TPerson*>(loaded->People()->Items(0));
    EXPECT_EQ(ann->GUID(), annGUID);
    EXPECT_EQ(ann->Name(), "Ann");
    EXPECT_EQ(ann->Age(), 30);
    EXPECT_EQ(loaded->People()->Items(1)->Name(), "Bobby");
    ASSERT_EQ(loaded->Groups()->Count(), 1);
    EXPECT_EQ(loaded->Groups()->Items(0)->Name(), "Board");
}

TEST(OMModel, SaveReplacesTheFileInsteadOfRewritingIt) {
    testkit::TempDir dir;
    const std::string file = dir.File("club.dat");
    const std::string other = dir.File("other-name.dat");
    testkit::WriteFileBytes(file, "old");
    // Both names now lead to the same file data, so a save that wrote into the old file would show
    // under the other name too.
    std::filesystem::create_hard_link(file, other);
    auto model = MakeOwned<TClubModel>();
    model->Save(file);
    EXPECT_EQ(testkit::ReadFileBytes(other), "old"); // the old file lives on under its other name
    EXPECT_EQ(testkit::ReadFileBytes(file).substr(0, 4), "TPF0");
}

TEST(OMModel, LoadOfAMissingFileChangesNothing) {
    testkit::TempDir dir;
    auto model = MakeOwned<TClubModel>();
    AddPerson(model.get(), "Ann", 30);
    ASSERT_TRUE(model->Modified());
    // A missing file is no error. Modified stays true and Changed is not called, so the load
    // leaves without touching the model's state.
    EXPECT_NO_THROW(model->Load(dir.File("missing.dat")));
    EXPECT_TRUE(model->Modified());
    EXPECT_EQ(model->People()->Count(), 1);
    EXPECT_EQ(model->ChangedCalls, 0);
}

TEST(OMModel, SaveErrorsReachTheCaller) {
    testkit::TempDir dir;
    auto model = MakeOwned<TClubModel>();
    // The temporary directory is fresh and has no such folders, so the file cannot be created and
    // the exception passes through Save.
    EXPECT_THROW(model->Save(dir.File("no/such/folder/club.dat")), EFCreateError);
}

TEST(OMModel, FromStreamReadsFromTheStartWhateverThePosition) {
    auto source = MakeOwned<TClubModel>();
    source->SetDescription("whole");
    AddPerson(source.get(), "Ann", 30);
    // AsStream hands over a new stream that the caller must free, which Owned does here.
    Owned<TMemoryStream> stream(source->AsStream());
    EXPECT_EQ(stream->Position(), 0);
    ASSERT_GT(stream->Size(), 4);
    // Read from this position, the stream would have nothing left to give; FromStream has to go
    // back to the start by itself.
    stream->Seek(0, soEnd);

    auto target = MakeOwned<TClubModel>();
    target->FromStream(stream.get());
    EXPECT_EQ(target->Description(), "whole");
    ASSERT_EQ(target->People()->Count(), 1);
    EXPECT_EQ(target->People()->Items(0)->Name(), "Ann");
    EXPECT_EQ(target->ChangedCalls, 1);

    // ToStream writes at the stream's position.
    auto out = MakeOwned<TMemoryStream>();
    // One byte is written first, so a ToStream that rewound would overwrite it and the size would
    // not come out one larger.
    out->WriteByte(0xAB);
    source->ToStream(out.get());
    EXPECT_EQ(out->Size(), stream->Size() + 1);
}

TEST(OMModel, TextFormRoundTripAndTolerance) {
    auto source = MakeOwned<TClubModel>();
    source->SetDescription("Chess club");
    source->SetTag(7);
    const std::string guid = AddPerson(source.get(), "Ann", 30)->GUID();
    const std::string text = source->AsString();
    // Searching backwards from position 0 can match only at the very start of the text.
    EXPECT_EQ(text.rfind("object ", 0), 0u) << text;
    EXPECT_NE(text.find("TClubModel"), std::string::npos) << text;
    EXPECT_NE(text.find("Description = 'Chess club'"), std::string::npos) << text;
    EXPECT_NE(text.find("GUID = '" + guid + "'"), std::string::npos) << text;

    auto copy = MakeOwned<TClubModel>();
    copy->FromString(text);
    // Comparing the whole text again also covers the person's GUID and age without naming them.
    EXPECT_EQ(copy->AsString(), text);
    EXPECT_EQ(copy->Tag(), 7);
    EXPECT_EQ(copy->ChangedCalls, 1);

    // Properties the classes do not know are passed over.
    auto older = MakeOwned<TClubModel>();
    // Each unknown property stands before known content: Colour before People, Shoe before Age.
    // The values read after them show that reading goes on in the right place.
    older->FromString("object TClubModel\r\n"
                      "  Description = 'kept'\r\n"
                      "  Colour = 3\r\n"
                      "  People = <\r\n"
                      "    item\r\n"
                      "      Name = 'Bob'\r\n"
                      "      Shoe = 44\r\n"
                      "      Age = 9\r\n"
                      "    end>\r\n"
                      "end\r\n");
    EXPECT_EQ(older->Description(), "kept");
    ASSERT_EQ(older->People()->Count(), 1);
    EXPECT_EQ(older->People()->Items(0)->Name(), "Bob");
    EXPECT_EQ(static_cast<TPerson*>(older->People()->Items(0))->Age(), 9);
}

} // namespace zf
