// The key/value store: its exact stream bytes, values that keep their own fields whatever the tag, reading
// into a store that already holds items, the text-form files, and streams it cannot read.
#include <gtest/gtest.h>

#include <string>

#include "framework/filer.h"
#include "rtl/exceptions.h"
#include "rtl/memory_stream.h"
#include "testkit/temp_dir.h"
#include "vector/core/storage.h"

namespace zf {
namespace {

// The size is passed explicitly because the stream holds zero bytes, at which a plain C string
// would end.
std::string Saved(TvxStorage* storage) {
    auto stream = MakeOwned<TMemoryStream>();
    storage->SaveToStream(stream.get());
    return std::string(static_cast<const char*>(stream->Memory()), static_cast<size_t>(stream->Size()));
}

// Writing leaves the position at the end, so the stream has to be rewound before the storage can
// read from it.
void Load(TvxStorage* storage, const std::string& bytes) {
    auto stream = MakeOwned<TMemoryStream>();
    stream->WriteBuffer(bytes.data(), bytes.size());
    stream->SetPosition(0);
    storage->LoadFromStream(stream.get());
}

TEST(VxStorage, SavesTheStreamOfARootObject) {
    auto storage = MakeOwned<TvxStorage>();
    storage->Values("A")->SetAsInteger(5);
    const std::string bytes = Saved(storage.get());
    // The bytes are the signature, the length 4 with "Root", an empty component name, the name "A"
    // with its length, tag 2 with the one-byte value 5, and two zeros that end the property and
    // child lists. That makes 4 + 5 + 1 + 2 + 2 + 2 = 16. The literal is split before "A" because
    // that letter is also a hex digit and would be taken into the escape.
    EXPECT_EQ(bytes, std::string("TPF0\x04Root\x00\x01" "A\x02\x05\x00\x00", 16));

    auto loaded = MakeOwned<TvxStorage>();
    Load(loaded.get(), bytes);
    ASSERT_EQ(loaded->Count(), 1);
    EXPECT_EQ(loaded->Values("A")->ValueType(), 2);
    EXPECT_EQ(loaded->Values("A")->AsInteger(), 5);
}

TEST(VxStorage, EveryKindOfValueComesBackWithItsTag) {
    auto storage = MakeOwned<TvxStorage>();
    storage->Values("big")->SetAsInteger(-100000);
    storage->Values("short")->SetAsInteger(300);
    storage->Values("f")->SetAsFloat(1.5f);
    storage->Values("yes")->SetAsBool(true);
    storage->Values("no")->SetAsBool(false);
    storage->Values("text")->SetAsString("Grüße, 世界");
    // Writing into the item's own stream is what gives it a binary value. The length is explicit
    // because the first byte is zero.
    storage->Values("bytes")->AsStream()->WriteBuffer("\x00\x01\xFF", 3);
    // Asking for a name creates its item, here one with type 0 and no value.
    storage->Values("never set");

    // The integer tag follows the size needed: 300 takes two bytes and gets 3, -100000 takes four
    // and gets 4. A boolean has no data after its tag; 9 and 8 themselves stand for true and
    // false.
    struct Case {
        const char* name;
        int type;
    } cases[] = {{"big", 4}, {"short", 3}, {"f", 5}, {"yes", 9}, {"no", 8}, {"text", 18}, {"bytes", 10}};

    testkit::TempDir dir;
    const std::string file = dir.File("values.txt");
    storage->SaveToFile(file);
    EXPECT_EQ(testkit::ReadFileBytes(file).rfind("object Root", 0), 0u);

    // The same checks run on both forms, so the text file has to preserve the tags as well as the
    // values.
    for (bool fromFile : {false, true}) {
        SCOPED_TRACE(fromFile ? "file" : "stream");
        auto loaded = MakeOwned<TvxStorage>();
        if (fromFile)
            loaded->LoadFromFile(file);
        else
            Load(loaded.get(), Saved(storage.get()));
        // The count has to be read before the lookups below, since Values would add an item for
        // any name that failed to load.
        EXPECT_EQ(loaded->Count(), 7); // the item never set has no value to save
        for (const Case& c : cases) EXPECT_EQ(loaded->Values(c.name)->ValueType(), c.type) << c.name;
        EXPECT_EQ(loaded->Values("big")->AsInteger(), -100000);
        EXPECT_EQ(loaded->Values("short")->AsInteger(), 300);
        EXPECT_EQ(loaded->Values("f")->AsFloat(), 1.5f);
        EXPECT_TRUE(loaded->Values("yes")->AsBool());
        EXPECT_FALSE(loaded->Values("no")->AsBool());
        EXPECT_EQ(loaded->Values("text")->AsString(), "Grüße, 世界");
        TMemoryStream* bytes = loaded->Values("bytes")->AsStream();
        EXPECT_EQ(std::string(static_cast<const char*>(bytes->Memory()), bytes->Size()), std::string("\x00\x01\xFF", 3));
    }
}

TEST(VxStorage, ReadingNeverConverts) {
    auto storage = MakeOwned<TvxStorage>();
    TvxStorageItem* item = storage->Values("n");
    EXPECT_EQ(storage->Count(), 1); // reading a name adds it
    EXPECT_EQ(item->ValueType(), 0);
    EXPECT_EQ(item->AsInteger(), 0);
    item->SetAsInteger(7);
    // Each getter reads a field of its own, so the integer 7 does not count as true.
    EXPECT_FALSE(item->AsBool());
    item->SetAsBool(true);
    EXPECT_EQ(item->AsInteger(), 7); // the old integer field
    EXPECT_EQ(item->ValueType(), 9);
    EXPECT_EQ(storage->Values("n"), item);
}

TEST(VxStorage, LoadingKeepsOtherItemsAndOneItemPerName) {
    auto source = MakeOwned<TvxStorage>();
    source->Values("A")->SetAsInteger(1);
    source->Values("B")->SetAsString("b");
    const std::string bytes = Saved(source.get());

    auto storage = MakeOwned<TvxStorage>();
    storage->Values("A")->SetAsInteger(99);
    storage->Values("Z")->SetAsBool(true);
    Load(storage.get(), bytes);
    // The second load finds all its names present and only overwrites them. A goes from 99 to 1
    // and keeps its first place, B is added once and Z is left alone, which gives three items.
    Load(storage.get(), bytes);
    ASSERT_EQ(storage->Count(), 3);
    EXPECT_EQ(storage->Names(0), "A");
    EXPECT_EQ(storage->Values("A")->AsInteger(), 1);
    EXPECT_TRUE(storage->Values("Z")->AsBool());
    EXPECT_EQ(storage->Values("B")->AsString(), "b");
}

// A name is stored behind a single length byte, which can hold no more than 255. The value after
// the cut name must still be read correctly, so the length byte and the bytes written have to
// agree.
TEST(VxStorage, LongNamesAreCutTo255Bytes) {
    auto storage = MakeOwned<TvxStorage>();
    const std::string name(300, 'n');
    storage->Values(name)->SetAsBool(false);
    auto loaded = MakeOwned<TvxStorage>();
    Load(loaded.get(), Saved(storage.get()));
    ASSERT_EQ(loaded->Count(), 1);
    EXPECT_EQ(loaded->Names(0), std::string(255, 'n'));
}

TEST(VxStorage, UnreadableStreamsRaiseAndKeepWhatWasRead) {
    // The common start of each stream: signature, class name and empty component name, 4 + 5 + 1 =
    // 10 bytes. Each body then begins with a good item, A = 5, before the part that cannot be
    // read.
    const std::string head("TPF0\x04Root\x00", 10);
    // In the binary case the length bytes FF FF FF 7F, lowest first, announce 2147483647 bytes
    // while a single one follows. In the last case the name claims nine bytes and only two are
    // there.
    struct Case {
        const char* what;
        std::string body;
        const char* message; // empty: any read error
    } cases[] = {
        {"identifier value", std::string("\x01" "A\x02\x05\x01" "B\x07\x03" "abc\x00\x00", 13),
         "TvxStorageItem.ReadItem unsupported type 7"},
        {"set value", std::string("\x01" "A\x02\x05\x01" "B\x0B\x00\x00\x00", 10),
         "TvxStorageItem.ReadItem unsupported type 11"},
        {"binary longer than the stream", std::string("\x01" "A\x02\x05\x01" "B\x0A\xFF\xFF\xFF\x7F\x01", 12), ""},
        {"stream ends inside a name", std::string("\x01" "A\x02\x05\x09" "BC", 8), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto storage = MakeOwned<TvxStorage>();
        try {
            Load(storage.get(), head + c.body);
            // Reached only when loading did not raise. An exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << "no error";
        } catch (const EReadError& e) {
            if (*c.message) {
                EXPECT_EQ(e.Message(), c.message);
            }
        }
        // Had the item been lost, this lookup would create a new one with the value 0, so the 5
        // proves that it was kept.
        EXPECT_EQ(storage->Values("A")->AsInteger(), 5);
    }

    auto storage = MakeOwned<TvxStorage>();
    testkit::TempDir dir;
    EXPECT_THROW(storage->LoadFromFile(dir.File("missing.txt")), EFOpenError);
}

} // namespace
} // namespace zf
