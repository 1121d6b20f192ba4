/*
 * Stores objects, lists and models in TcvElement trees and restores them into other instances.
 * Storing turns each stored property into a child, next to cv__StreamClass, which holds the class
 * name; the items of a list sit under ClassData. Restoring refuses a target of another class
 * before it changes anything. The tests fill an object, store it, restore into a target with
 * different content and compare.
 */
#include <gtest/gtest.h>

#include "framework/element_tree.h"
#include "framework/filer.h"
#include "framework/stream_classes.h"
#include "rtl/exceptions.h"
#include "rtl/string_list.h"

namespace zf {
namespace {

// Covers the kinds a snapshot has to deal with: plain values, a property without a setter, a
// nested string list, and binary data that is not published but supplied through DefineProperties.
class TSnapItem : public TXOMObject {
    ZF_CLASS(TSnapItem, TXOMObject)
public:
    using TXOMObject::TXOMObject;
    ~TSnapItem() override { FLines->Free(); }
    int Width() const { return FWidth; }
    void SetWidth(int value) { FWidth = value; }
    int Count() const { return 42; }
    const std::string& Note() const { return FNote; }
    void SetNote(const std::string& value) { FNote = value; }
    TStringList* Lines() const { return FLines; }
    // Assigns into the object's own list instead of taking over the pointer, so FLines stays the
    // list that the destructor frees.
    void SetLines(TStringList* value) { FLines->Assign(value); }
    std::string Blob;

protected:
    void DefineProperties(TFiler* filer) override {
        TXOMObject::DefineProperties(filer);
        // The first function reads, the second writes, and the last argument says whether there is
        // data. It is worked out when DefineProperties runs, so an empty Blob leaves no child in
        // the snapshot.
        filer->DefineBinaryProperty(
            "Blob",
            [this](TStream* stream) {
                // The string must have its full size before the read, which writes straight into
                // its storage.
                Blob.resize(static_cast<size_t>(stream->Size()));
                stream->ReadBuffer(Blob.data(), stream->Size());
            },
            [this](TStream* stream) { stream->WriteBuffer(Blob.data(), static_cast<int64_t>(Blob.size())); },
            !Blob.empty());
    }

private:
    int FWidth = 0;
    std::string FNote;
    TStringList* FLines = Create<TStringList>();
};

ZF_PUBLISHED(TSnapItem) {
    c.Property("Width", &TSnapItem::Width, &TSnapItem::SetWidth);
    c.Property("Count", &TSnapItem::Count);
    c.Property("Note", &TSnapItem::Note, &TSnapItem::SetNote).Kind(tkWString);
    c.Property("Lines", &TSnapItem::Lines, &TSnapItem::SetLines);
}

// Has a Width like TSnapItem, so a mix-up of the two has to be caught by the class name and not by
// the lack of a matching property.
class TOtherItem : public TXOMObject {
    ZF_CLASS(TOtherItem, TXOMObject)
public:
    using TXOMObject::TXOMObject;
    int Width() const { return FWidth; }
    void SetWidth(int value) { FWidth = value; }

private:
    int FWidth = 0;
};

ZF_PUBLISHED(TOtherItem) {
    c.Property("Width", &TOtherItem::Width, &TOtherItem::SetWidth);
}

class TSnapList : public TXOMClass {
    ZF_CLASS(TSnapList, TXOMClass)
public:
    // Passing the item class makes Add create TSnapItem objects, which the cast in Fill relies on.
    explicit TSnapList(TPersistent* owner = nullptr) : TXOMClass(TSnapItem::StaticClass(), owner, "Snaps") {}
    TSnapItem* Item(int index) const { return dynamic_cast<TSnapItem*>(Items(index)); }
    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& value) { FTitle = value; }

private:
    std::string FTitle;
};

ZF_PUBLISHED(TSnapList) {
    c.Property("Title", &TSnapList::Title, &TSnapList::SetTitle);
}

class TSnapModel : public TXOMModel {
    ZF_CLASS(TSnapModel, TXOMModel)
public:
    // The list gets the model as its owner, and the model's destructor frees it.
    explicit TSnapModel(TComponent* owner = nullptr) : TXOMModel(owner), FSnaps(Create<TSnapList>(this)) {}
    ~TSnapModel() override { FSnaps->Free(); }
    TSnapList* Snaps() const { return FSnaps; }
    void SetSnaps(TSnapList* value) { FSnaps->Assign(value); }

private:
    TSnapList* FSnaps;
};

ZF_PUBLISHED(TSnapModel) {
    c.Property("Snaps", &TSnapModel::Snaps, &TSnapModel::SetSnaps);
}

// Item i gets width 10 + i and the note "note i", so a lost or swapped item shows in the
// comparison.
void Fill(TSnapList* list, int count) {
    for (int i = 0; i < count; ++i) {
        auto* item = dynamic_cast<TSnapItem*>(list->Add());
        item->SetWidth(10 + i);
        item->SetNote("note " + std::to_string(i));
    }
}

TEST(ElementSnapshot, StoresWritableStoredPropertiesOnly) {
    auto item = MakeOwned<TSnapItem>();
    item->SetWidth(5);
    auto e = MakeOwned<TcvElement>();
    e->StoreXOMObject(item.get());
    EXPECT_EQ(VarToStr(e->GetProp("cv__StreamClass")), "TSnapItem");
    ASSERT_NE(e->FindProp("Width"), nullptr);
    EXPECT_EQ(e->FindProp("Width")->Value().AsInteger(), 5);
    // Count has no setter, so it could not be restored and is not stored.
    EXPECT_EQ(e->FindProp("Count"), nullptr);
    EXPECT_EQ(e->FindProp("Blob"), nullptr) << "an empty binary property says it has no data";
    // storing again reuses the children
    item->SetWidth(6);
    const int children = e->Count();
    e->StoreXOMObject(item.get());
    EXPECT_EQ(e->Count(), children);
    EXPECT_EQ(e->FindProp("Width")->Value().AsInteger(), 6);
}

TEST(ElementSnapshot, StringListsAndBinaryPropertiesTravel) {
    auto item = MakeOwned<TSnapItem>();
    item->Lines()->Add("first line");
    item->Lines()->Add("second line");
    // i * 7 cut to a byte runs through all 256 values, since 7 and 256 share no factor. Zero and
    // most control bytes cannot stand in XML text as they are, so the data has to be encoded on
    // the way.
    for (int i = 0; i < 1000; ++i)
        item->Blob += static_cast<char>(i * 7);
    item->SetNote("caf\xC3\xA9");
    auto e = MakeOwned<TcvElement>();
    e->StoreXOMObject(item.get());
    EXPECT_EQ(VarToStr(e->FindProp("Lines")->Value()), item->Lines()->Text());
    TcvElement* blob = e->FindProp("Blob");
    ASSERT_NE(blob, nullptr);
    ASSERT_TRUE(blob->IsBinary());
    EXPECT_EQ(blob->BinaryValue()->Size(), 1000);

    // through the XML text and back into a fresh object
    std::string xml;
    e->SaveAsXML(xml);
    auto read = MakeOwned<TcvElement>();
    read->LoadFromXML(xml);
    auto copy = MakeOwned<TSnapItem>();
    read->RestoreXOMObject(copy.get());
    ASSERT_EQ(copy->Lines()->Count(), 2);
    EXPECT_EQ(copy->Lines()->Strings(1), "second line");
    EXPECT_EQ(copy->Blob, item->Blob);
    EXPECT_EQ(copy->Note(), "caf\xC3\xA9");
}

TEST(ElementSnapshot, ListRestoredIntoALongerListLeavesItsOwnItems) {
    auto three = MakeOwned<TSnapList>();
    three->SetTitle("three");
    Fill(three.get(), 3);
    auto e = MakeOwned<TcvElement>();
    e->StoreXOMClass(three.get());
    TcvElement* data = e->FindProp("ClassData");
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(data->Elements()->Items(i)->Name(), "Item" + std::to_string(i));

    auto five = MakeOwned<TSnapList>();
    Fill(five.get(), 5);
    // The target ends up with exactly the snapshot's three items; its surplus two are gone.
    e->RestoreXOMClass(five.get());
    ASSERT_EQ(five->Count(), 3);
    EXPECT_EQ(five->Title(), "three");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(five->Item(i)->Width(), 10 + i);
        EXPECT_EQ(five->Item(i)->Note(), "note " + std::to_string(i));
    }
    // storing a shorter list again drops the old items of the snapshot
    auto one = MakeOwned<TSnapList>();
    Fill(one.get(), 1);
    e->StoreXOMClass(one.get());
    EXPECT_EQ(e->FindProp("ClassData")->Count(), 1);
}

TEST(ElementSnapshot, ModelsCarryTheirLists) {
    auto model = MakeOwned<TSnapModel>();
    Fill(model->Snaps(), 2);
    auto e = MakeOwned<TcvElement>();
    e->StoreXOMModel(model.get());
    EXPECT_EQ(VarToStr(e->GetProp("cv__StreamClass")), "TSnapModel");
    TcvElement* snaps = e->FindProp("Snaps");
    ASSERT_NE(snaps, nullptr);
    EXPECT_EQ(VarToStr(snaps->GetProp("cv__StreamClass")), "TSnapList");
    auto copy = MakeOwned<TSnapModel>();
    // Four items against the stored two, so the nested list has to shrink as well.
    Fill(copy->Snaps(), 4);
    e->RestoreXOMModel(copy.get());
    ASSERT_EQ(copy->Snaps()->Count(), 2);
    EXPECT_EQ(copy->Snaps()->Item(1)->Width(), 11);
}

TEST(ElementSnapshot, WrongClassIsRefusedBeforeAnythingChanges) {
    auto other = MakeOwned<TOtherItem>();
    other->SetWidth(99);
    auto e = MakeOwned<TcvElement>();
    e->StoreXOMObject(other.get());
    auto item = MakeOwned<TSnapItem>();
    // The 7 differs from the stored 99, so a restore that set properties before checking the class
    // would show in the width.
    item->SetWidth(7);
    try {
        e->RestoreXOMObject(item.get());
        // Reached only if the restore did not raise.
        ADD_FAILURE();
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), "TcvElement.RestoreXOMObject received wrong object as input");
    }
    EXPECT_EQ(item->Width(), 7);

    // The snapshot still describes a TOtherItem, which is neither a list nor a model.
    auto list = MakeOwned<TSnapList>();
    Fill(list.get(), 2);
    try {
        e->RestoreXOMClass(list.get());
        ADD_FAILURE();
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), "TcvElement.RestoreXOMClass received wrong object as input");
    }
    EXPECT_EQ(list->Count(), 2);
    auto model = MakeOwned<TSnapModel>();
    EXPECT_THROW(e->RestoreXOMModel(model.get()), Exception);
    auto empty = MakeOwned<TcvElement>();
    EXPECT_THROW(empty->RestoreXOMObject(item.get()), Exception) << "no class name at all";
}

TEST(ElementSnapshot, NothingGivenDoesNothing) {
    auto e = MakeOwned<TcvElement>();
    // All six calls accept null, and the store calls leave not even a class name behind, so the
    // element stays without children.
    e->StoreXOMObject(nullptr);
    e->StoreXOMClass(nullptr);
    e->StoreXOMModel(nullptr);
    e->RestoreXOMObject(nullptr);
    e->RestoreXOMClass(nullptr);
    e->RestoreXOMModel(nullptr);
    EXPECT_EQ(e->Count(), 0);
}

} // namespace
} // namespace zf
