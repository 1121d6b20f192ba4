// Editor schemas: the default schema, look-ups, the computed items after a load, schema files that do not
// read, binding the items to a packet and the catalogue, and parameters handed in from outside.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/element_tree.h"
#include "framework/notifier_receiver.h"
#include "framework/notifier_public.h"
#include "testkit/temp_dir.h"
#include "xmp/editor/meta_schema.h"
#include "xmp/packet/xmp.h"
#include "xmp/params/macro_params.h"
#include "xmp/schema/xmp_catalogue.h"

using namespace zf;

namespace meta_schema_test {

// The catalogue is built once, on the first call, and shared by later callers. The global XMPModel
// is set again on each call, since binding a schema is not handed a catalogue and finds it there.
TMacroParamModel* Catalogue() {
    static Owned<TMacroParamModel> model = [] {
        auto m = MakeOwned<TMacroParamModel>();
        InitializeXMPModel(m.get(), false);
        return m;
    }();
    XMPModel = model.get();
    return model.get();
}

Owned<TMetaSchemaModel> DefaultSchema() {
    auto schema = MakeOwned<TMetaSchemaModel>();
    schema->ResetAll();
    return schema;
}

int ItemCount(TMetaSchemaModel* schema) {
    int n = 0;
    for (int g = 0; g < schema->Groups()->Count(); ++g) n += schema->Groups()->Items(g)->Items()->Count();
    return n;
}

// Read in binary mode, so the comparison sees the exact bytes on disk.
std::string ReadAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The entry is taken as a TObject first, because a dynamic_cast has to start from a class type. An
// entry of another class gives null instead of a wrongly typed item.
TMetaSchemaItem* MacroItem(TMetaSchemaModel* model, int index) {
    return dynamic_cast<TMetaSchemaItem*>(static_cast<TObject*>(model->MacroItems()->Items(index)));
}

} // namespace meta_schema_test

using namespace meta_schema_test;

// Pins the shape of the built-in schema, so adding or removing a default item means changing the
// counts here.
TEST(MetaSchema, DefaultSchemaAndLookUps) {
    auto schema = DefaultSchema();
    ASSERT_EQ(schema->Groups()->Count(), 8);
    EXPECT_EQ(ItemCount(schema.get()), 73);
    // The first group alone starts expanded.
    for (int g = 0; g < 8; ++g) EXPECT_EQ(schema->Groups()->Items(g)->DefaultExpanded(), g == 0) << g;
    EXPECT_TRUE(schema->MacroItems()->Count() == 0);

    // Look-ups ignore case, while the item found keeps its own spelling.
    TMetaSchemaItem* subject = schema->FindMetaProperty("DC:SUBJECT");
    ASSERT_NE(subject, nullptr);
    EXPECT_EQ(subject->MetaProperty(), "dc:subject");
    EXPECT_EQ(subject->Caption(), "Keywords");
    EXPECT_EQ(subject->Height(), 65);
    EXPECT_FALSE(subject->InCatalogTree());
    EXPECT_EQ(schema->Groups()->FindGroup("image content")->Items()->Count(), 8);
    EXPECT_EQ(schema->Groups()->FindGroupOfMetaProperty("exif:flash")->GroupName(), "Technical");
    EXPECT_EQ(schema->Groups()->FindGroup("none"), nullptr);
    EXPECT_EQ(schema->FindMetaProperty("dc:nothing"), nullptr);
    // The two flags are independent: the headline is in the tree and editable, the latitude is in
    // the tree and read-only, the credit is neither.
    struct Flags {
        const char* property;
        bool inTree, readOnly;
    } flags[] = {{"photoshop:Headline", true, false},      {"photoshop:Credit", false, false},
                 {"photoshop:TransmissionReference", false, false}, {"Iptc4xmpCore:IntellectualGenre", true, false},
                 {"exif:GPSLatitude", true, true},         {"exif:DateTimeOriginal", false, false},
                 {"tiff:Orientation", true, false},        {"exif:Flash", true, true},
                 {"plus:Licensor", false, false}};
    for (const Flags& f : flags) {
        TMetaSchemaItem* item = schema->FindMetaProperty(f.property);
        ASSERT_NE(item, nullptr) << f.property;
        EXPECT_EQ(item->InCatalogTree(), f.inTree) << f.property;
        EXPECT_EQ(item->IsReadOnly(), f.readOnly) << f.property;
    }
    TMetaSchemaItem* age = schema->FindMetaProperty("Iptc4xmpExt:ModelAge");
    EXPECT_EQ(age->RangeTo(), 150);

    // The width is held between 0 and 1000: 2000 is stored as 1000, -5 as 0, and 500 is kept.
    for (const auto& [written, stored] : {std::pair{2000, 1000}, {-5, 0}, {500, 500}}) {
        schema->SetLabelsWidth(written);
        EXPECT_EQ(schema->LabelsWidth(), stored) << written;
    }
}

TEST(MetaSchema, FilesAndComputedItems) {
    testkit::TempDir dir;
    auto schema = DefaultSchema();
    // One item of the second group is turned into a computed one, because the default schema has
    // none to find after loading.
    TMetaSchemaItem* third = schema->Groups()->Items(1)->Items()->Items(2);
    third->SetItemType(mitMacro);
    third->SetMacroDefinition("%FileName");
    // A width other than the default's, so reading 222 back shows that the values came from the
    // file and not from the fallback.
    schema->SetLabelsWidth(222);
    const std::string file = dir.File("mine.cvxmpes");
    schema->Save(file, false);

    // The notifier globals are set up before the receiver is created and before the load that
    // broadcasts.
    InitXomNotifierGlobals();
    int heard = 0;
    auto loaded = MakeOwned<TMetaSchemaModel>();
    Owned<TxomNotifyReceiver> receiver(Create<TxomNotifyReceiver>());
    receiver->SetOnNotification([&](TObject* sender, const std::string& command, TcvElement* data) {
        // Only this model's own message counts: the command, the sender and the object carried in
        // the data must all match.
        if (command == "EditSchemaChanged" && sender == loaded.get() && data->Data() == loaded.get()) ++heard;
    });
    loaded->SetFileName(file);
    // Initialize loads the file named just before and then gathers the computed items into
    // MacroItems.
    loaded->Initialize();
    EXPECT_EQ(ItemCount(loaded.get()), 73);
    EXPECT_EQ(loaded->LabelsWidth(), 222);
    ASSERT_EQ(loaded->MacroItems()->Count(), 1);
    EXPECT_EQ(MacroItem(loaded.get(), 0)->MetaProperty(), third->MetaProperty());
    EXPECT_EQ(MacroItem(loaded.get(), 0)->MacroDefinition(), "%FileName");
    EXPECT_GE(heard, 1);
    // Quiet loads tell no one.
    const int before = heard;
    loaded->SetExecuteBroadcastAfterLoad(false);
    loaded->Initialize();
    EXPECT_EQ(heard, before);
    // Still one after a second load: the list of computed items is rebuilt, not added to.
    EXPECT_EQ(loaded->MacroItems()->Count(), 1);

    // A damaged file gives the default schema and stays as it is.
    const std::string damaged = dir.File("damaged.cvxmpes");
    { std::ofstream(damaged, std::ios::binary) << "not a schema at all"; }
    auto fallback = MakeOwned<TMetaSchemaModel>();
    fallback->SetFileName(damaged);
    fallback->Initialize();
    // The full default count shows that the failed read left no half-filled schema behind.
    EXPECT_EQ(ItemCount(fallback.get()), 73);
    EXPECT_TRUE(fallback->MacroItems()->Count() == 0);
    EXPECT_EQ(ReadAll(damaged), "not a schema at all");
    // A missing one too.
    fallback->SetFileName(dir.File("missing.cvxmpes"));
    // The same model is used again, so this also covers going from one unreadable file to another.
    fallback->Initialize();
    EXPECT_EQ(ItemCount(fallback.get()), 73);
    EXPECT_FALSE(std::filesystem::exists(dir.File("missing.cvxmpes")));
}

TEST(MetaSchema, MappedToCatalogueAndPacket) {
    // Must come before the binding, which looks in the global this call sets.
    TMacroParamModel* catalogue = Catalogue();
    auto schema = DefaultSchema();
    // Without a packet and a group, the items are only bound to their catalogue entries and take
    // no values.
    schema->MapEditsToDesign(nullptr, nullptr);
    TMetaSchemaItem* subject = schema->FindMetaProperty("dc:subject");
    ASSERT_NE(subject->MappedParam(), nullptr);
    // The same object is expected, not an equal copy: the mapped parameter belongs to the
    // catalogue, while Param() is the item's.
    EXPECT_EQ(subject->MappedParam(), catalogue->FindIdCommand("dc", "dc:subject", true));
    EXPECT_EQ(subject->Param()->ParamCommand(), "dc:subject");
    EXPECT_EQ(subject->Param()->ParamName(), "Keywords") << "the item's caption";
    TMetaSchemaItem* headline = schema->FindMetaProperty("photoshop:Headline");
    EXPECT_EQ(headline->Param()->ParamName(), headline->MappedParam()->ParamName()) << "the catalogue's label";

    // With a packet and a group only that group's items take the packet's values.
    auto xmp = MakeOwned<TXMP>();
    // Both properties have a value in the packet, but only the creator lies in the group passed
    // below.
    xmp->QuickSetProperty("http://purl.org/dc/elements/1.1/", "dc:creator", "Ann");
    xmp->QuickSetProperty("http://purl.org/dc/elements/1.1/", "dc:rights", "(c) Ann");
    TMetaSchemaGroup* creator = schema->Groups()->FindGroup("Creator");
    schema->MapEditsToDesign(xmp.get(), creator);
    TMetaSchemaItem* creatorItem = schema->FindMetaProperty("dc:creator");
    // A single text set on the creator arrives as an array with one element.
    ASSERT_EQ(creatorItem->Param()->ArrayContent()->Count(), 1);
    EXPECT_EQ(VarToStr(creatorItem->Param()->ArrayContent()->Items(0)->Content()), "Ann");
    // The packet does have rights, so an empty parameter shows that the other groups were left
    // out.
    EXPECT_TRUE(schema->FindMetaProperty("dc:rights")->Param()->IsEmpty());

    // Content read from a packet counts as edited only when edited, or for a structure.
    EXPECT_TRUE(creator->HasXMPContent(xmp.get(), false));
    EXPECT_FALSE(creator->HasXMPContent(xmp.get(), true));
    xmp->FindDesignProperty("http://purl.org/dc/elements/1.1/", "dc:creator")->SetEditState(esReplace);
    EXPECT_TRUE(creator->HasXMPContent(xmp.get(), true));
    EXPECT_FALSE(creator->HasXMPContent(nullptr, false));

    // Unbinding resets the item's parameter.
    creatorItem->SetParam(nullptr);
    EXPECT_TRUE(creatorItem->Param()->IsEmpty());
    schema->ResetMappedParams();
    // Only the link to the catalogue goes; the item's own parameter remains and is still found by
    // its command.
    EXPECT_EQ(subject->MappedParam(), nullptr);
    EXPECT_EQ(schema->FindParamCommand("dc:subject"), subject->Param());
}

TEST(MetaSchema, OverrideParam) {
    auto item = MakeOwned<TMetaSchemaItem>();
    TMacroParam* own = item->Param();
    // Handing an item its own parameter must change nothing: treated as an outside one, it would
    // lose its owner or be freed while in use.
    item->SetOverrideParam(own);
    EXPECT_TRUE(item->OwnsParam());
    EXPECT_EQ(item->Param(), own);
    auto outside = MakeOwned<TMacroParam>();
    item->SetOverrideParam(outside.get());
    EXPECT_FALSE(item->OwnsParam());
    EXPECT_EQ(item->Param(), outside.get());
    auto other = MakeOwned<TMacroParam>();
    // Replacing one outside parameter by another must not free the first.
    item->SetOverrideParam(other.get());
    // The item goes first, while both outside parameters are still alive, so the writes below
    // would touch freed memory if it had freed either.
    item.reset();
    // Neither outside parameter was freed with the item (ASan would report it).
    outside->SetParamName("still here");
    other->SetParamName("still here");
    EXPECT_EQ(outside->ParamName(), other->ParamName());
}
