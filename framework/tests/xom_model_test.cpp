/*
 * Runs a small library model with two lists through registration, copying, streaming, file access,
 * notification and locking. FilledModel builds known content, ModelBytes turns a model into bytes
 * to compare by, and ExpectFilled checks that a copied or loaded model carries that content. The
 * lists log what the model calls on them and can be told to throw, which makes the order of calls
 * and the handling of failures visible. One hook, TBook::OnPagesSet, is shared by the whole
 * process, so a test that sets it has to take it off again.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <functional>
#include <future>
#include <filesystem>
#include <thread>

#include "component_stream_fixtures.h"
#include "framework/compressor.h"
#include "framework/trace.h"
#include "framework/xom_model.h"
#include "rtl/memory_stream.h"
#include "rtl/string_stream.h"
#include "safe_file_fixture.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

namespace zf {

namespace {

using testkit::PrivateTempFolder;
using testkit::ReadFileBytes;
using testkit::WriteFileBytes;

// The item type of Books. Its setter runs in the middle of reading a list, which gives a test a
// point from which to look at the list while it is being filled.
class TBook : public TXOMObject {
    ZF_CLASS(TBook, TXOMObject)
public:
    using TXOMObject::TXOMObject;
    int32_t Pages() const { return FPages; }
    // The value is stored before the hook runs, so the hook already sees the new page count. It
    // runs on the calling thread, under whatever locks the caller holds.
    void SetPages(int32_t value) {
        FPages = value;
        if (OnPagesSet) OnPagesSet(this);
    }
    // Static because reading a stream creates the books itself, so a test has no instance to
    // attach a hook to beforehand. An empty hook is skipped.
    static inline std::function<void(TBook*)> OnPagesSet;

private:
    int32_t FPages = 0;
};

// A list that writes down what the model tells it; it may be set to fail.
class TWatchList : public TXOMClass {
    ZF_CLASS(TWatchList, TXOMClass)
public:
    using TXOMClass::TXOMClass;
    // Not owned. It has to outlive the list, because the model still notifies its lists while it
    // is being destroyed. With null nothing is recorded, but Fails still takes effect.
    std::vector<std::string>* Log = nullptr;
    bool Fails = false;
    // Counts calls that arrive through the override, which tells a list emptied by its own Clear
    // from one whose items went some other way.
    int Clears = 0;

    void Clear() override {
        ++Clears;
        TXOMClass::Clear();
    }

    // Gives a line such as "notify Books 3 false self model". The word "self" appears only if the
    // list argument is this very list, and "model" only if the sender is a TXOMModel, so comparing
    // the text checks the arguments as well.
    void NotifyPropEvent(TOMProp*, TObject* sender, bool flag, int kind, TObject*, TXOMClass* list) override {
        Record("notify " + Name() + " " + std::to_string(kind) + (flag ? " true" : " false") +
               (list == this ? " self" : "") + (dynamic_cast<TXOMModel*>(sender) ? " model" : ""));
    }
    void HandleModelEvent(const TXOMModelEvent& event) override {
        Record("event " + Name() + " " + std::to_string(event.Code));
    }
    void HandleModelEvent2(const TXOMModelEvent& event) override {
        Record("event2 " + Name() + " " + std::to_string(event.Code));
    }

private:
    // Logs first and throws second, so that a failing list still leaves proof that it was reached.
    void Record(const std::string& text) {
        if (Log) Log->push_back(text);
        if (Fails) throw Exception("failed in " + Name());
    }
};

// Lists made in the constructor; the initial content, one default book, made in the set-up.
class TLibraryModel : public TXOMModel {
    ZF_CLASS(TLibraryModel, TXOMModel)
public:
    // The order matters: the registry holds the lists in the order they are made, and the tests
    // expect Books before Images in entries and notifications.
    explicit TLibraryModel(TComponent* owner = nullptr) : TXOMModel(owner) {
        FBooks = Create<TWatchList>(TBook::StaticClass(), this, "Books");
        FImages = Create<TWatchList>(TXOMObject::StaticClass(), this, "Images");
    }
    // This body runs before the base destructor, so the base part of the model still exists while
    // the lists go. The notice of kind 11 must have reached the lists before this point.
    ~TLibraryModel() override {
        FreeAndNil(FImages);
        FreeAndNil(FBooks);
    }
    // A fresh model therefore has one book and not none, and the expected name lists start with
    // "Default".
    void AfterConstruction() override {
        TXOMModel::AfterConstruction();
        FBooks->Add()->SetName("Default");
    }

    TWatchList* Books() const { return FBooks; }
    // Copies the content into the list the model already has. The pointer stays the same, so the
    // registry entry remains valid, and the argument still belongs to the caller.
    void SetBooks(TWatchList* value) { FBooks->Assign(value); }
    TWatchList* Images() const { return FImages; }
    void SetImages(TWatchList* value) { FImages->Assign(value); }

    void AddBook(const std::string& name, int pages) {
        // The cast holds because the constructor gave Books TBook as its item class.
        auto* book = static_cast<TBook*>(FBooks->Add());
        book->SetName(name);
        book->SetPages(pages);
    }

private:
    TWatchList* FBooks = nullptr;
    TWatchList* FImages = nullptr;
};

// A model that cannot be made on its own: it needs a shelf number.
class TShelfModel : public TLibraryModel {
    ZF_CLASS(TShelfModel, TLibraryModel)
public:
    // Without a default constructor the class cannot be made by CreateInstance, which raises
    // EInvalidOperation for it.
    explicit TShelfModel(int shelf) : Shelf(shelf) {}
    int Shelf;
};

// Uses a fresh stream for each call, so that nothing stands in front of the model. That counts in
// the compressed form, which takes in the whole stream.
std::string ModelBytes(TXOMModel* model, bool compressed) {
    auto stream = MakeOwned<TMemoryStream>();
    model->ToStream(stream.get(), compressed);
    return StreamBytes(stream.get());
}

// Inflates with zlib itself, independently of the framework's compressor.
std::string Inflate(const std::string& data) {
    std::string out(1 << 20, '\0');
    // Goes into uncompress as the room available, 1048576 bytes, and comes out as the length
    // written. Data that needs more room makes the call return something other than Z_OK.
    uLongf size = static_cast<uLongf>(out.size());
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                         reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size())),
              Z_OK);
    // Without the cut, comparisons would also see the unused zero bytes at the end of the buffer.
    out.resize(size);
    return out;
}

std::vector<std::string> BookNames(TLibraryModel* model) {
    std::vector<std::string> names;
    for (int i = 0; i < model->Books()->Count(); ++i)
        names.push_back(model->Books()->Items(i)->Name());
    return names;
}

// Holds three books, since the default one from the set-up precedes Emma and Ulysses. A change
// here needs the same change in ExpectFilled.
Owned<TLibraryModel> FilledModel() {
    auto model = MakeOwned<TLibraryModel>();
    model->SetDescription("Town library");
    model->SetResultCode(5);
    model->SetResultText("checked");
    model->AddBook("Emma", 474);
    model->AddBook("Ulysses", 730);
    model->Images()->Add()->SetName("cover");
    return model;
}

// The model under test had a default book of its own before it was filled. Finding "Default" just
// once shows that the old content was replaced and not added to.
void ExpectFilled(TLibraryModel* model) {
    EXPECT_EQ(model->Description(), "Town library");
    EXPECT_EQ(model->ResultCode(), 5);
    EXPECT_EQ(model->ResultText(), "checked");
    EXPECT_EQ(BookNames(model), (std::vector<std::string>{"Default", "Emma", "Ulysses"}));
    // EXPECT_EQ lets the function go on after a mismatch, so the count is checked again before
    // item 2 is touched.
    if (model->Books()->Count() == 3) {
        EXPECT_EQ(static_cast<TBook*>(model->Books()->Items(2))->Pages(), 730);
    }
    // Guards the access to item 0. An ASSERT in a helper leaves only the helper; the calling test
    // continues.
    ASSERT_EQ(model->Images()->Count(), 1);
    EXPECT_EQ(model->Images()->Items(0)->Name(), "cover");
}

class XOMModel : public ::testing::Test {
protected:
    testkit::TempDir FWork;
    // The save tests expect this folder to be empty afterwards, so a working file left behind
    // would show.
    PrivateTempFolder FTemp;
};

} // namespace

ZF_PUBLISHED(TBook) {
    // A book with 0 pages has no Pages in the stream, and reading it does not call SetPages. That
    // is why the lock test counts two calls for three books.
    c.Property("Pages", &TBook::Pages, &TBook::SetPages).Default(0);
}
ZF_IMPLEMENT_CLASS(TWatchList)
ZF_IMPLEMENT_CLASS(TShelfModel)
ZF_PUBLISHED(TLibraryModel) {
    // The order of these two lines is the order in which GetPropList reports them, after the
    // inherited properties.
    c.Property("Books", &TLibraryModel::Books, &TLibraryModel::SetBooks);
    c.Property("Images", &TLibraryModel::Images, &TLibraryModel::SetImages);
}

TEST_F(XOMModel, PublishesResultsAndAlwaysWritesResultCode) {
    std::vector<std::string> names;
    for (PPropInfo p : GetPropList(TLibraryModel::StaticClass()))
        names.push_back(p->Name);
    EXPECT_EQ(names, (std::vector<std::string>{"Name", "Tag", "Description", "ResultCode", "ResultText",
                                               "Books", "Images"}));
    auto model = MakeOwned<TLibraryModel>();
    EXPECT_EQ(model->StateIndex(), -1);
    EXPECT_FALSE(model->Destroying());
    const std::string bytes = ModelBytes(model.get(), false);
    // The text is a length byte of 10, the ten letters of the name, a type byte and the value 0,
    // so 1 + 10 + 1 + 1 = 13 bytes. The length is given explicitly because the text contains a
    // zero byte, where a plain C string would end.
    EXPECT_NE(bytes.find(std::string("\x0AResultCode\x02\x00", 13)), std::string::npos);
    EXPECT_EQ(bytes.find("ResultText"), std::string::npos); // empty texts are not written
}

TEST_F(XOMModel, ListsRegisterWithTheirModel) {
    auto model = MakeOwned<TLibraryModel>();
    TModelClasses* registry = model->RegisteredClasses();
    EXPECT_EQ(registry->Name(), "modelclasses");
    EXPECT_EQ(registry->ItemClass(), TModelClass::StaticClass());
    ASSERT_EQ(registry->Count(), 2);
    EXPECT_EQ(registry->Items(0)->RegisteredList(), model->Books());
    EXPECT_EQ(registry->Items(1)->RegisteredList(), model->Images());
    // The link goes both ways: the entry knows its list, and the list knows its entry.
    EXPECT_EQ(model->Books()->ModelEntry(), registry->Items(0));
    EXPECT_EQ(registry->FindClass(model->Images()), registry->Items(1));

    EXPECT_EQ(model->FindRegisteredClass("images"), model->Images());
    EXPECT_EQ(model->FindRegisteredClass("BOOKS"), model->Books());
    EXPECT_EQ(model->FindRegisteredClass("Maps"), nullptr);

    // A list made later registers; a list freed while the model lives leaves the registry.
    auto* maps = Create<TXOMClass>(TXOMObject::StaticClass(), model.get(), "Maps");
    ASSERT_EQ(registry->Count(), 3);
    EXPECT_EQ(model->FindRegisteredClass("maps"), maps);
    // After this line maps points to a freed object, so the test goes on with the registry and the
    // name only.
    maps->Free();
    EXPECT_EQ(registry->Count(), 2);
    EXPECT_EQ(model->FindRegisteredClass("maps"), nullptr);
    // A list without a model registers nowhere.
    auto loose = MakeOwned<TXOMClass>(TXOMObject::StaticClass(), nullptr, "Loose");
    EXPECT_EQ(registry->Count(), 2);
    EXPECT_EQ(registry->FindClass(loose.get()), nullptr);
}

TEST_F(XOMModel, PropertyDefinitionsOfTheModelClass) {
    auto model = MakeOwned<TLibraryModel>();
    TOMProp* extra = model->AddPropDefinition("Extra", dtString);
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->PropName(), "Extra");
    // Names are compared without regard to case, so this finds the definition just made and does
    // not add a second one.
    EXPECT_EQ(model->AddPropDefinition("extra", dtString), extra);
    TOMProp* books = model->AddPropDefinition("Books", dtUnknown); // a published one is found, not made
    ASSERT_NE(books, nullptr);
    EXPECT_EQ(books->Info(), GetPropInfo(TLibraryModel::StaticClass(), "Books"));
}

TEST_F(XOMModel, ClearResetAndAssign) {
    auto model = FilledModel();
    // Clear removes the default book too, whereas Reset further down brings it back.
    model->Clear();
    EXPECT_EQ(model->Books()->Count(), 0);
    EXPECT_EQ(model->Images()->Count(), 0);

    model = FilledModel();
    ASSERT_TRUE(model->Modified());
    model->Reset();
    EXPECT_EQ(BookNames(model.get()), std::vector<std::string>{"Default"});
    EXPECT_EQ(model->Images()->Count(), 0);
    EXPECT_EQ(model->RegisteredClasses()->Count(), 2);

    // The registry's own operations reach the lists, not the registry.
    TModelClasses* registry = model->RegisteredClasses();
    registry->SetDestroying(true);
    EXPECT_TRUE(model->Books()->Destroying());
    EXPECT_TRUE(model->Images()->Destroying());
    EXPECT_FALSE(registry->Destroying());
    registry->SetDestroying(false);
    // Books holds "Default" and "Emma" now. ResetAll empties the list completely and, unlike the
    // model's Reset, does not bring the default book back.
    model->AddBook("Emma", 474);
    registry->ResetAll(true);
    EXPECT_EQ(model->Books()->Count(), 0);
    EXPECT_EQ(registry->Count(), 2);

    auto source = FilledModel();
    auto copy = MakeOwned<TLibraryModel>();
    copy->Assign(source.get());
    ExpectFilled(copy.get());
    // Goes further than ExpectFilled, since it covers everything that is streamed and not just the
    // values named there.
    EXPECT_EQ(ModelBytes(copy.get(), false), ModelBytes(source.get(), false));
    // Anything that is no framework model changes nothing.
    auto relational = MakeOwned<TOMModel>();
    relational->SetDescription("other");
    copy->Assign(relational.get());
    copy->Assign(nullptr);
    ExpectFilled(copy.get());
}

TEST_F(XOMModel, CompressedStreamIsTheZlibFormOfTheComponentStream) {
    auto model = FilledModel();
    const std::string plain = ModelBytes(model.get(), false);
    ASSERT_EQ(plain.substr(0, 4), "TPF0");
    const std::string zipped = ModelBytes(model.get(), true);
    ASSERT_GE(zipped.size(), 2u);
    // A zlib stream starts with 0x78 for deflate with a 32 KiB window, and its first two bytes,
    // read as one big-endian number, are a multiple of 31. For example, 0x789C is 30876, which is
    // 31 * 996.
    EXPECT_EQ(static_cast<uint8_t>(zipped[0]), 0x78);
    EXPECT_EQ(((static_cast<uint8_t>(zipped[0]) << 8) | static_cast<uint8_t>(zipped[1])) % 31, 0);
    EXPECT_EQ(Inflate(zipped), plain);

    // Compressed, the whole stream is replaced: bytes before the model are compressed with it.
    auto stream = MakeOwned<TStringStream>("head");
    // Writing starts at the current position, so the model lands behind the four bytes of "head"
    // instead of over them.
    stream->Seek(0, soEnd);
    model->ToStream(stream.get(), true);
    EXPECT_EQ(Inflate(stream->DataString()), "head" + plain);

    auto loaded = MakeOwned<TLibraryModel>();
    auto input = MakeOwned<TStringStream>(zipped);
    // The position is at the end and the load still succeeds, so a compressed read has to take the
    // stream from its start.
    input->Seek(0, soEnd);
    loaded->FromStream(input.get(), true);
    ExpectFilled(loaded.get());
}

TEST_F(XOMModel, TheXMLFormCarriesTheWholeModel) {
    auto model = FilledModel();
    auto xml = MakeOwned<TStringStream>("");
    model->SaveToXMLStream(xml.get());
    const std::string text = xml->DataString();
    // Well-formed for a tool that is not ours, and naming the model and its lists.
    const std::string file = FWork.File("library.xml");
    testkit::WriteFileBytes(file, text);
    // With --noout xmllint prints nothing for well-formed input. The redirection brings its error
    // messages into the result, where the comparison shows them. The tool has to be installed for
    // this test.
    EXPECT_EQ(testkit::RunTool("xmllint --noout '" + file + "' 2>&1"), "");
    EXPECT_NE(text.find("<TLibraryModel"), std::string::npos);
    EXPECT_NE(text.find("Ulysses"), std::string::npos);

    auto loaded = MakeOwned<TLibraryModel>();
    auto input = MakeOwned<TStringStream>(text);
    loaded->LoadFromXMLStream(input.get());
    ExpectFilled(loaded.get());
    EXPECT_EQ(ModelBytes(loaded.get(), false), ModelBytes(model.get(), false));
    auto fromText = MakeOwned<TLibraryModel>();
    fromText->LoadFromXML(text);
    ExpectFilled(fromText.get());

    // XML that does not convert leaves the model as it was.
    for (const std::string& bad : {std::string("<TLibraryModel type=\"object\">"), text.substr(0, text.size() / 2)}) {
        // The first text opens an element that is never closed; the second is the real document
        // cut in half, so good content comes before the break. The same object serves both rounds,
        // since a failed load must leave it filled.
        EXPECT_ANY_THROW(fromText->LoadFromXML(bad));
        ExpectFilled(fromText.get());
    }
}

TEST_F(XOMModel, SaveAndLoadWithEitherCompressionSetting) {
    const std::string file = FWork.File("library.dat");
    auto model = FilledModel();
    // Two of the four pairs do not match. The flag given to Load says which form to try first, and
    // a file in the other form must load all the same.
    for (bool savedCompressed : {false, true}) {
        for (bool loadCompressed : {false, true}) {
            SCOPED_TRACE(std::string("saved ") + (savedCompressed ? "compressed" : "plain") + ", loaded as " +
                         (loadCompressed ? "compressed" : "plain"));
            // The Save of the round before has cleared the flag. Without setting it again, the
            // check after Save would prove nothing.
            model->SetModified(true);
            model->Save(file, savedCompressed);
            EXPECT_FALSE(model->Modified());
            EXPECT_EQ(ReadFileBytes(file), ModelBytes(model.get(), savedCompressed));
            EXPECT_EQ(FTemp.Files(), std::vector<std::string>{});

            auto loaded = MakeOwned<TLibraryModel>();
            // A new model counts as modified, so the false after Load is the work of Load.
            ASSERT_TRUE(loaded->Modified());
            loaded->Load(file, loadCompressed);
            ExpectFilled(loaded.get());
            EXPECT_FALSE(loaded->Modified());
        }
    }
    // The plain forms of TOMModel save and load through the same safe, locked path.
    TOMModel* relational = model.get();
    // Called through the base type, Save takes no compression flag and writes the plain form.
    relational->Save(file);
    EXPECT_EQ(ReadFileBytes(file), ModelBytes(model.get(), false));
    auto loaded = MakeOwned<TLibraryModel>();
    static_cast<TOMModel*>(loaded.get())->Load(file);
    ExpectFilled(loaded.get());
}

TEST_F(XOMModel, UnreadableFileRaisesTheFirstError) {
    const std::string file = FWork.File("junk.dat");
    WriteFileBytes(file, "this is neither a component stream nor a zlib stream");
    auto model = MakeOwned<TLibraryModel>();
    // Neither form fits this text, so both attempts fail. The error that comes out belongs to the
    // form asked for, and the second attempt must not replace it.
    EXPECT_THROW(model->Load(file, false), EReadError);
    EXPECT_THROW(model->Load(file, true), EDecompressionError);
    EXPECT_TRUE(model->Modified());
}

TEST_F(XOMModel, FailedLoadLeavesModelAndFileAsTheyWere) {
    // The temporary model lives until the end of this statement, which is long enough for
    // ModelBytes to use the bare pointer.
    const std::string good = ModelBytes(FilledModel().get(), false);
    // Cut near the end, so that both reading attempts fail after most of the model was read.
    const std::string cutBytes = good.substr(0, good.size() * 3 / 4);
    const std::string file = FWork.File("cut.dat");
    WriteFileBytes(file, cutBytes);

    // The loop rests on this: if the class could be made on its own, the rounds with TShelfModel
    // would no longer cover reading in place.
    ASSERT_THROW(CreateInstance(TShelfModel::StaticClass()), EInvalidOperation);
    for (bool compressed : {false, true}) for (bool alone : {true, false}) {
        SCOPED_TRACE(std::string(compressed ? "compressed" : "plain") + (alone ? "" : ", read in place"));
        // A class that cannot be made on its own is read in place; a failure leaves it as it was all the same.
        Owned<TLibraryModel> model(alone ? Create<TLibraryModel>() : Create<TShelfModel>(3));
        model->SetDescription("Own work");
        model->AddBook("Moby", 635);
        model->SetModified(true);
        // Taken after the changes and before the load, so that the comparison also catches changes
        // in parts the single checks below do not name.
        const std::string before = ModelBytes(model.get(), false);
        EXPECT_THROW(model->Load(file, compressed), Exception);
        EXPECT_EQ(ModelBytes(model.get(), false), before);
        EXPECT_EQ(model->Description(), "Own work");
        EXPECT_EQ(BookNames(model.get()), (std::vector<std::string>{"Default", "Moby"}));
        EXPECT_TRUE(model->Modified());
        EXPECT_EQ(ReadFileBytes(file), cutBytes);
    }
}

TEST_F(XOMModel, ReadingFillsEachListThroughItsOwnCallsUnderItsLock) {
    auto stream = MakeOwned<TMemoryStream>();
    FilledModel()->ToStream(stream.get(), false);
    auto model = MakeOwned<TLibraryModel>();
    TWatchList* books = model->Books();
    std::vector<bool> othersLockedOut;
    TBook::OnPagesSet = [&](TBook*) {
        // Another thread walking the list under its lock must wait until the list is read.
        auto other = std::async(std::launch::async, [books] {
            // TryLockList gives up at once instead of waiting. A waiting lock would hang the test,
            // because the reader waits for this thread while the thread waits for the reader's
            // lock.
            bool got = books->TryLockList();
            if (got) books->UnLockList();
            return got;
        });
        // get waits for the other thread, so its attempt falls within the reading of the list.
        othersLockedOut.push_back(!other.get());
    };
    model->FromStream(stream.get(), false);
    // The hook refers to local variables of this test and must not outlive them.
    TBook::OnPagesSet = nullptr;
    // The list is emptied once, through its own Clear, which removes the default book before the
    // streamed ones come in.
    EXPECT_EQ(books->Clears, 1);
    EXPECT_EQ(othersLockedOut, (std::vector<bool>{true, true})); // the two books with pages
    EXPECT_EQ(BookNames(model.get()), (std::vector<std::string>{"Default", "Emma", "Ulysses"}));
    EXPECT_TRUE(books->TryLockList());
    books->UnLockList();
}

// A finished load would clear Modified, so the flag still being set shows that none took place.
TEST_F(XOMModel, LoadOfAMissingFileDoesNothing) {
    auto model = FilledModel();
    ASSERT_TRUE(model->Modified());
    EXPECT_NO_THROW(model->Load(FWork.File("missing.dat"), false));
    EXPECT_NO_THROW(model->Load(FWork.File("missing.dat"), true));
    EXPECT_NO_THROW(model->Load(FWork.Path().string(), false)); // a folder is no file
    ExpectFilled(model.get());
    EXPECT_TRUE(model->Modified());
}

TEST_F(XOMModel, TinyStreamChangesNothingOnDisk) {
    auto bare = MakeOwned<TXOMModel>();
    // The rest of the test depends on this size: a stream this small is not written to disk.
    ASSERT_LE(ModelBytes(bare.get(), false).size(), 32u);
    const std::string file = FWork.File("old.dat");
    WriteFileBytes(file, "previous content");
    bare->SetModified(true);
    // Save counts as done and clears Modified, although the file keeps its old content. Where
    // there was no file, none is made.
    bare->Save(file, false);
    EXPECT_EQ(ReadFileBytes(file), "previous content");
    EXPECT_FALSE(bare->Modified());
    bare->Save(FWork.File("new.dat"), false);
    EXPECT_FALSE(std::filesystem::exists(FWork.File("new.dat")));
    EXPECT_EQ(FTemp.Files(), std::vector<std::string>{});
}

TEST_F(XOMModel, FailedSaveRaisesAndKeepsFileAndModified) {
    const std::filesystem::path target = FWork.Path() / "library.dat";
    std::filesystem::create_directory(target); // a folder with content cannot be replaced by a file
    WriteFileBytes((target / "keep").string(), "kept");
    auto model = FilledModel();
    for (bool compressed : {false, true}) {
        EXPECT_THROW(model->Save(target.string(), compressed), EFCreateError);
        // The flag is not set again between the rounds, so the second one also relies on the
        // failed save having kept it.
        EXPECT_TRUE(model->Modified());
        EXPECT_EQ(ReadFileBytes((target / "keep").string()), "kept");
        EXPECT_EQ(FTemp.Files(), std::vector<std::string>{});
        // A working file made next to the target would appear in this listing.
        EXPECT_EQ(PrivateTempFolder::FilesIn(FWork.Path()), std::vector<std::string>{"library.dat"});
    }
}

TEST_F(XOMModel, NotificationsAndBroadcasts) {
    // Declared outside the block because the lists still write to it when the model is destroyed
    // at the closing brace.
    std::vector<std::string> log;
    {
        auto model = MakeOwned<TLibraryModel>();
        model->Books()->Log = &log;
        model->Images()->Log = &log;
        // Books comes first, so an entry from Images proves that the model went on after the
        // failure.
        model->Books()->Fails = true;

        model->NotifyClasses(3, false);
        EXPECT_EQ(log, (std::vector<std::string>{"notify Books 3 false self model",
                                                 "notify Images 3 false self model"}));
        log.clear();
        model->BroadcastModelEvent2({7, nullptr});
        EXPECT_EQ(log, (std::vector<std::string>{"event2 Books 7", "event2 Images 7"}));
        log.clear();
        // Unlike the two calls before, this one lets the exception out and stops there, so Images
        // hears nothing.
        EXPECT_THROW(model->BroadcastModelEvent({8, nullptr}), Exception);
        EXPECT_EQ(log, std::vector<std::string>{"event Books 8"});
        model->Books()->Fails = false;
        log.clear();
        model->BroadcastModelEvent({9, model.get()});
        EXPECT_EQ(log, (std::vector<std::string>{"event Books 9", "event Images 9"}));
        log.clear();
    }
    // Destruction tells every list, a failing one included, that the model goes (kind 11).
    ASSERT_GE(log.size(), 2u);
    // Only the first two entries are fixed; more may follow during destruction.
    EXPECT_EQ(log[0], "notify Books 11 true self model");
    EXPECT_EQ(log[1], "notify Images 11 true self model");
}

TEST_F(XOMModel, ModelLockIsNamedReentrantAndExclusive) {
    auto model = MakeOwned<TLibraryModel>();
    auto traced = MakeOwned<TStringStream>();
    auto* sink = Create<TTraceSink>();
    sink->SetStream(traced.get());
    SetTraceSink(sink);
    model->LockModel();
    // The same thread locks a second time and must not block. Each LockModel needs its own
    // UnLockModel.
    model->LockModel();
    // Taken off before the text is read and before the second thread starts, so nothing writes to
    // the stream meanwhile.
    SetTraceSink(nullptr);
    EXPECT_NE(traced->DataString().find("TLibraryModel.Lock"), std::string::npos) << traced->DataString();

    std::atomic<bool> entered{false};
    std::thread other([&] {
        model->LockModel();
        entered = true;
        model->UnLockModel();
    });
    // Gives the other thread time to reach LockModel. However slow it is, entered stays false
    // while the lock is held.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(entered); // held twice, released once: still held
    model->UnLockModel();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(entered);
    // The last release has to come before join, which would otherwise wait for a thread that can
    // never get the lock.
    model->UnLockModel();
    other.join();
    EXPECT_TRUE(entered);
}

} // namespace zf
