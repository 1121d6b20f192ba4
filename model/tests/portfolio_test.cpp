// Portfolios: the model file with its galleries, collections and pictures, the older single-list form,
// damaged files, the look-ups through the tree, and the password kept only as a salted hash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "framework/notifier_public.h"
#include "framework/notifier_receiver.h"
#include "framework/translation.h"
#include "model/model_unit.h"
#include "model/period.h"
#include "model/portfolio.h"
#include "model/unit_routines.h"
#include "model/tests/model_fixture.h"
#include "rtl/string_list.h"
#include "testkit/run_tool.h"
#include "testkit/write_contract.h"

namespace zf {

// A component class any part of the program might register: a portfolio file must never make one.
class TPlantedPortfolioPart : public TComponent {
    ZF_CLASS(TPlantedPortfolioPart, TComponent)
public:
    // Counting in the constructor catches an instance that is made and freed again before the
    // failing load returns.
    explicit TPlantedPortfolioPart(TComponent* owner = nullptr) : TComponent(owner) { ++Made; }
    static inline int Made = 0;
};
// Makes the class known to the class system; the test that plants it also registers it by name.
ZF_IMPLEMENT_CLASS(TPlantedPortfolioPart)

// An older portfolio file: its albums in one list and its password in the clear.
class TOldPortfolio : public TXOMModel {
    ZF_CLASS(TOldPortfolio, TXOMModel)
public:
    // Needs the same property names as the real portfolio, so a file saved from this class is read
    // as an older portfolio.
    explicit TOldPortfolio(TComponent* owner = nullptr)
        : TXOMModel(owner), FCollections(Create<TImageCollections>(this, "Colls")) {}
    // Frees the list the constructor made and clears the pointer.
    ~TOldPortfolio() override { FreeAndNil(FCollections); }
    TImageCollections* Collections() const { return FCollections; }
    // Copies the contents into the list made by the constructor; the pointer stays the same, so
    // the caller keeps its own list.
    void SetCollections(TImageCollections* value) { FCollections->Assign(value); }
    // The password is held as plain text here, which is what gives the loading model something to
    // convert.
    std::string GUID, ModelName, Password;

private:
    TImageCollections* FCollections;
};
ZF_PUBLISHED(TOldPortfolio) {
    using T = TOldPortfolio;
    // These names are written into the file and looked up again by the loading portfolio, so
    // changing one would make the old-file test lose that value without an error here.
    c.Property("Collections", &T::Collections, &T::SetCollections);
    c.Property(
        "GUID", [](const T& m) { return m.GUID; }, [](T& m, const std::string& v) { m.GUID = v; });
    c.Property(
        "ModelName", [](const T& m) { return m.ModelName; }, [](T& m, const std::string& v) { m.ModelName = v; });
    c.Property(
        "Password", [](const T& m) { return m.Password; }, [](T& m, const std::string& v) { m.Password = v; });
}

namespace {

namespace fs = std::filesystem;

// Sets the name alone and reads nothing from disk, so the paths under /p need not exist.
TImageItem* AddPicture(TImageCollection* collection, const std::string& fileName) {
    auto* item = static_cast<TImageItem*>(collection->Items()->Add());
    item->_FileName(fileName);
    return item;
}

class Portfolio : public TModelTest {
protected:
    void SetUp() override {
        TModelTest::SetUp();
        // The notifier's globals must exist before a receiver is made, and TearDown goes the other
        // way round: it frees the receiver first and then the globals.
        InitXomNotifierGlobals();
        FReceiver = Create<TxomNotifyReceiver>();
        // Keeps just the commands that begin with "ImageModel", in the order heard, so a test can
        // compare the whole list without other notifications getting in.
        FReceiver->SetOnNotification([this](TObject*, const std::string& command, TcvElement*) {
            if (command.starts_with("ImageModel")) FHeard.push_back(command);
        });
    }
    void TearDown() override {
        FReceiver->Free();
        DoneXomNotifierGlobals();
        TModelTest::TearDown();
    }
    // Two galleries; the first with "Beach" (a.jpg, and "Day 2" with b.jpg) and an empty "Rain".
    Owned<TImageModel> Sample() {
        auto model = MakeOwned<TImageModel>();
        model->SetModelName("Holidays");
        TImageGallery* first = model->Galleries()->Items(0);
        TImageCollection* beach = first->Collections()->AddCollection();
        beach->SetCollectionName("Beach");
        AddPicture(beach, "/p/a.jpg");
        TImageCollection* day2 = beach->SubFolders()->AddCollection();
        day2->SetCollectionName("Day 2");
        AddPicture(day2, "/p/b.jpg");
        first->Collections()->AddCollection()->SetCollectionName("Rain");
        TImageGallery* second = model->Galleries()->AddGallery();
        second->SetGalleryName("Second");
        // Differs from the first picture in case alone, which lets the look-ups show that they
        // treat both as one file.
        AddPicture(second->Collections()->AddCollection(), "/p/A.JPG");
        return model;
    }
    // A plain pointer that SetUp creates and TearDown frees.
    TxomNotifyReceiver* FReceiver = nullptr;
    std::vector<std::string> FHeard;
};

// The main gallery, the GUID and the creation time are set by the model itself, and none of that
// may count as a change to be saved.
TEST_F(Portfolio, NewPortfolioHasItsMainGallery) {
    auto model = MakeOwned<TImageModel>();
    ASSERT_EQ(model->Galleries()->Count(), 1);
    EXPECT_EQ(model->Galleries()->Items(0)->GalleryName(), TranslateText("Main Gallery"));
    EXPECT_FALSE(model->Modified());
    EXPECT_FALSE(model->GUID().empty());
    EXPECT_GT(model->CreatedAt(), 0.0);
    EXPECT_EQ(model->Galleries()->AddGallery()->GalleryName(), TranslateText("(new gallery)"));
}

// Saves, loads into a second model and compares, then uses the loaded tree for the look-ups, so
// these also prove that the links between parents and children were rebuilt.
TEST_F(Portfolio, FileKeepsTheTree) {
    auto model = Sample();
    const std::string file = FDir.File("holidays.portfolio");
    model->Save(file, true);
    auto loaded = MakeOwned<TImageModel>();
    // The second argument says whether the file is compressed and matches the one given to Save.
    loaded->Load(file, true);
    EXPECT_EQ(loaded->GUID(), model->GUID());
    EXPECT_EQ(loaded->ModelName(), "Holidays");
    EXPECT_EQ(loaded->FileName(), file);
    ASSERT_EQ(loaded->Galleries()->Count(), 2);
    TImageGallery* first = loaded->Galleries()->Items(0);
    ASSERT_EQ(first->Collections()->Count(), 2);
    // Asked for in small letters although the collection is called "Beach", so the name is matched
    // without regard to case.
    TImageCollection* beach = first->FindCollectionNamed("beach");
    ASSERT_NE(beach, nullptr);
    EXPECT_EQ(beach->Gallery(), first);
    ASSERT_EQ(beach->Images(), 1);
    EXPECT_EQ(beach->Items()->Items(0)->FileName(), "/p/a.jpg");
    ASSERT_EQ(beach->SubFolders()->Count(), 1);
    EXPECT_EQ(beach->SubFolders()->Items(0)->CollectionName(), "Day 2");
    EXPECT_EQ(beach->SubFolders()->Items(0)->Items()->Items(0)->FileName(), "/p/b.jpg");
    EXPECT_EQ(beach->SubFolders()->Items(0)->ParentCollection(), beach);
    EXPECT_EQ(loaded->Galleries()->Items(1)->GalleryName(), "Second");

    // Look-ups through the tree.
    TImageItem* b = beach->SubFolders()->Items(0)->Items()->Items(0);
    EXPECT_EQ(loaded->FindFileName("/p/b.jpg", mtFixed, "", 0), b);
    // An empty gallery or collection GUID means no restriction. With "Beach" given, the picture is
    // still found in its sub-collection "Day 2", but in the wrong gallery it is not found. An
    // empty picture GUID finds nothing instead of the first picture.
    EXPECT_EQ(loaded->FindItem("", "", b->GUID()), b);
    EXPECT_EQ(loaded->FindItem(first->GUID(), beach->GUID(), b->GUID()), b);
    EXPECT_EQ(loaded->FindItem(loaded->Galleries()->Items(1)->GUID(), "", b->GUID()), nullptr);
    EXPECT_EQ(loaded->FindItem("", "", ""), nullptr);
    EXPECT_EQ(loaded->FindCollection(beach->SubFolders()->Items(0)->GUID()), beach->SubFolders()->Items(0));
    EXPECT_EQ(loaded->FindGallery(first->GUID()), first);
    EXPECT_TRUE(loaded->ContainsGUID(b->GUID()));
    // "Rain" has no pictures and is not counted, while both galleries have a filled collection.
    EXPECT_EQ(first->FilledCollections(), 1);
    EXPECT_EQ(loaded->FilledGalleries(), 2);

    auto found = MakeOwned<TImageCollections>();
    loaded->EnumCollectionsForImage(b, found.get());
    // Adds to the list from the call before: one collection holds b.jpg, and two hold a.jpg once
    // case is ignored, which makes 3.
    loaded->EnumCollectionsForImage(beach->Items()->Items(0), found.get()); // a.jpg and A.JPG
    ASSERT_EQ(found->Count(), 3);
    EXPECT_EQ(found->Items(0)->CollectionName(), "Day 2");
    EXPECT_EQ(found->Items(1)->CollectionName(), "Beach");
    // The list receives collections with GUIDs of their own, not the ones in the tree, so a GUID
    // taken from it does not lead back to "Beach".
    EXPECT_NE(found->Items(1)->GUID(), beach->GUID());

    auto all = MakeOwned<TImageCollection>();
    loaded->EnumAllImages(all.get());
    // Each picture counts here, so a.jpg and A.JPG both appear beside b.jpg.
    EXPECT_EQ(all->Images(), 3);
}

// The kit is given three functions for each writer: one makes an older file, one writes the new
// one, and one reads the result back and returns an empty text when it is right. Old and new
// differ in name, so a reader that still finds the old content says so.
TEST_F(Portfolio, SavingPortfoliosAndCollectionsKeepsTheWriteContract) {
    // A portfolio with enough pictures that a write cut short leaves most of it unwritten.
    auto make = [this](const std::string& name) {
        auto model = Sample();
        model->SetModelName(name);
        TImageCollection* many = model->Galleries()->Items(1)->Collections()->AddCollection();
        many->SetCollectionName("Many");
        // The 60 pictures also serve as the check that the file is whole, as ReadBack asks for
        // exactly that number.
        for (int i = 0; i < 60; ++i) AddPicture(many, "/p/many/" + std::to_string(i) + ".jpg");
        return model;
    };
    testkit::TWriterUnderTest portfolio;
    portfolio.Name = "TImageModel::Save";
    portfolio.TargetName = "holidays.portfolio";
    portfolio.MakeOld = [make](const std::string& path) { make("Old")->Save(path, true); };
    // Builds a fresh model on each call, so no state from a failed attempt is carried into the
    // next.
    portfolio.Write = [make](const std::string& target) {
        make("Holidays")->Save(target, true);
        return true; // a save that fails raises
    };
    portfolio.ReadBack = [](const std::string& file) -> std::string {
        auto loaded = MakeOwned<TImageModel>();
        loaded->Load(file, true);
        TImageCollection* many =
            loaded->Galleries()->Count() == 2 ? loaded->Galleries()->Items(1)->FindCollectionNamed("Many") : nullptr;
        if (loaded->ModelName() != "Holidays" || !many || many->Images() != 60)
            return "our reader reads the portfolio " + loaded->ModelName();
        return "";
    };

    // A collection saved on its own.
    auto collection = [](const std::string& name) {
        auto result = MakeOwned<TImageCollection>();
        result->SetCollectionName(name);
        for (int i = 0; i < 60; ++i) AddPicture(result.get(), "/p/c/" + std::to_string(i) + ".jpg");
        return result;
    };
    testkit::TWriterUnderTest single;
    single.Name = "TImageCollection::SaveToFile";
    single.TargetName = "beach.collection";
    single.MakeOld = [collection](const std::string& path) { collection("Old")->SaveToFile(path); };
    single.Write = [collection](const std::string& target) {
        collection("Beach")->SaveToFile(target);
        return true;
    };
    single.ReadBack = [](const std::string& file) -> std::string {
        auto loaded = MakeOwned<TImageCollection>();
        loaded->LoadFromFile(file);
        if (loaded->CollectionName() != "Beach" || loaded->Images() != 60)
            return "our reader reads the collection " + loaded->CollectionName();
        return "";
    };
    // Both writers go through the same checks; the functions they hold refer to this fixture and
    // are used just while the test runs.
    for (const testkit::TWriterUnderTest* writer : {&portfolio, &single}) testkit::ExpectWriteContract(*writer);
}

// Loading moves the single list into one gallery and leaves the old list empty, so the albums do
// not exist twice. It also fills in what the old file lacks and replaces the clear password by its
// hash.
TEST_F(Portfolio, OlderFileMovesItsAlbumsIntoTheGallery) {
    const std::string file = FDir.File("old.portfolio");
    {
        auto old = MakeOwned<TOldPortfolio>();
        AddPicture(old->Collections()->AddCollection(), "/p/x.jpg");
        old->Collections()->AddCollection()->SetCollectionName("Second");
        // The capitals matter: the hash must be made from the exact text, so the small-letter form
        // is refused below.
        old->Password = "Open Sesame";
        old->Save(file, false);
    }
    auto loaded = MakeOwned<TImageModel>();
    loaded->Load(file, false);
    EXPECT_EQ(loaded->Collections()->Count(), 0);
    ASSERT_EQ(loaded->Galleries()->Count(), 1);
    TImageGallery* gallery = loaded->Galleries()->Items(0);
    EXPECT_EQ(gallery->GalleryName(), ""); // a list's own name is not in the stored form
    ASSERT_EQ(gallery->Collections()->Count(), 2);
    EXPECT_EQ(gallery->Collections()->Items(0)->Items()->Items(0)->FileName(), "/p/x.jpg");
    // Name and GUID repaired; the clear password became its hash and the file is to be saved again.
    EXPECT_EQ(loaded->ModelName(), "old");
    EXPECT_FALSE(loaded->GUID().empty());
    // What loading changed exists just in memory until the next save, so the portfolio has to
    // report itself as changed.
    EXPECT_TRUE(loaded->Modified());
    EXPECT_TRUE(portfolio_password::IsHash(loaded->Password()));
    EXPECT_TRUE(loaded->IsLocked());
    EXPECT_TRUE(loaded->CheckPassword("Open Sesame"));
    EXPECT_FALSE(loaded->CheckPassword("open sesame"));
    // The portfolio is locked at this point, and a span from 0 to a million days still yields no
    // picture.
    auto period = MakeOwned<TPeriod>(0.0, 1e6);
    auto target = MakeOwned<TImageCollection>();
    loaded->EnumImagesForPeriod(period.get(), target.get());
    EXPECT_EQ(target->Images(), 0);

    loaded->Save(file, false);
    // The file was saved uncompressed, so the clear text would be visible to grep. A count of 0
    // comes with exit status 1, hence RunTool, which does not insist on success.
    EXPECT_EQ(testkit::RunTool("grep -c -a 'Open Sesame' '" + file + "'"), "0\n");
}

// The cuts fall at a third, at half and three bytes before the end, so the error must be noticed
// early and late alike.
TEST_F(Portfolio, DamagedFileGivesAnErrorAndAnEmptyPortfolio) {
    auto model = Sample();
    const std::string file = FDir.File("good.portfolio");
    model->Save(file, false);
    const std::string bytes = testkit::ReadFileBytes(file);
    for (size_t cut : {bytes.size() / 3, bytes.size() / 2, bytes.size() - 3}) {
        SCOPED_TRACE(cut);
        const std::string damaged = FDir.File("damaged.portfolio");
        testkit::WriteFileBytes(damaged, bytes.substr(0, cut));
        // Starts from a full and protected portfolio: a failed load must leave neither the old
        // pictures nor the old password nor a half-read tree, but one empty gallery without a
        // lock.
        auto loaded = Sample();
        loaded->SetProtection("x");
        EXPECT_THROW(loaded->Load(damaged, false), Exception);
        ASSERT_EQ(loaded->Galleries()->Count(), 1);
        EXPECT_EQ(loaded->Galleries()->Items(0)->Collections()->Count(), 0);
        EXPECT_FALSE(loaded->IsLocked());
    }
}

// The class is registered so that its name could be resolved; otherwise the refusal might come
// merely from an unknown class, and the test would prove little.
TEST_F(Portfolio, AFileCannotMakeComponentsOfItsChoosing) {
    RegisterClass(TPlantedPortfolioPart::StaticClass());
    auto model = Sample();
    const std::string good = FDir.File("good.portfolio");
    model->Save(good, false);
    std::string bytes = testkit::ReadFileBytes(good);
    // A child component record (class, name, no properties, no children) planted before the end of the
    // root's child list: the reader would make it by the class name the file gives.
    ASSERT_EQ(bytes.substr(bytes.size() - 2), std::string(2, '\0'));
    // Each name is preceded by its length: hex 15 is 21, the letters of the class name, and 7
    // those of "Planted". The two zero bytes say that the record has no properties and no
    // children. It goes in before the last byte, so the list is still closed properly after it.
    bytes.insert(bytes.size() - 1, std::string("\x15TPlantedPortfolioPart\x07Planted") + std::string(2, '\0'));
    const std::string planted = FDir.File("planted.portfolio");
    testkit::WriteFileBytes(planted, bytes);
    // The counter is shared by all instances, so it starts from zero for this check.
    TPlantedPortfolioPart::Made = 0;
    // The same uncompressed file is read with either setting; both must raise and leave the
    // portfolio with its empty main gallery.
    for (bool compressed : {false, true}) {
        SCOPED_TRACE(compressed);
        auto loaded = MakeOwned<TImageModel>();
        EXPECT_THROW(loaded->Load(planted, compressed), Exception);
        EXPECT_EQ(loaded->ComponentCount(), 0);
        EXPECT_EQ(loaded->Galleries()->Items(0)->Collections()->Count(), 0);
    }
    EXPECT_EQ(TPlantedPortfolioPart::Made, 0);
    // The same file without the planted record reads whole, compressed too.
    model->Save(good, true);
    auto loaded = MakeOwned<TImageModel>();
    loaded->Load(good, true);
    EXPECT_EQ(loaded->Galleries()->Count(), 2);
}

// The password window's keep box decides whether a right password unlocks the portfolio for the session
// or only for this once; every answer is broadcast.
TEST_F(Portfolio, ValidatePasswordKeepsARightPasswordOnlyWhenAskedTo) {
    // The order of the rows matters, because they share one model: the last row unlocks it, so a
    // row after it would no longer start from a locked portfolio.
    auto model = Sample();
    model->SetProtection("Secret");
    // Setting a password leaves the portfolio open for the session, so it has to be locked before
    // a password is asked for.
    model->LockPortfolio();
    struct Case {
        bool Ok;
        const char* Typed;
        bool Keep;
        bool Valid;
        bool LockedAfter;
    } cases[] = {{false, "Secret", true, false, true}, // (a wrong one is told in a window: not here, headless)
                 {true, "Secret", false, true, true},
                 {true, "Secret", true, true, false}};
    std::string caption;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Typed) + (c.Ok ? " ok" : " cancel") + (c.Keep ? " kept" : ""));
        // Stands in for the window: it fills in the typed text and the keep box and returns
        // whether the user confirmed. The first row types the right password but cancels, and that
        // must count as a refusal.
        SetPasswordPrompt([&](const std::string& text, const std::string&, std::string& typed, bool& keep) {
            caption = text;
            typed = c.Typed;
            keep = c.Keep;
            return c.Ok;
        });
        FHeard.clear();
        EXPECT_EQ(model->ValidatePassword(), c.Valid);
        EXPECT_EQ(model->IsLocked(), c.LockedAfter);
        // Exactly one notification for each answer, with the same command even when the user
        // cancelled; listeners must ask the model whether it is locked.
        EXPECT_EQ(FHeard, std::vector<std::string>{"ImageModelUnlocked"});
        EXPECT_NE(caption.find(model->ModelName()), std::string::npos);
    }
    // The keyed request remembers the typed password the same way.
    SetPasswordPrompt([](const std::string&, const std::string&, std::string& typed, bool& keep) {
        typed = "PIN";
        keep = true;
        return true;
    });
    EXPECT_TRUE(RequestPassword("upload-key", "pin", "", ""));
    EXPECT_EQ(PasswordList->Values("upload-key"), "PIN");
    // With no prompt set there is nobody to ask, so the next request can succeed only from the
    // remembered value.
    SetPasswordPrompt(nullptr);
    EXPECT_TRUE(RequestPassword("upload-key", "pin", "", "")) << "kept: nobody is asked";
    // PasswordList outlives this test, so the entry is emptied to keep it from answering a later
    // request.
    PasswordList->SetValues("upload-key", "");
}

// The lock rests on two things: the model holds the hash, and PasswordList holds a copy of it
// under the model's GUID while the portfolio is open. Locking removes that entry, and the
// portfolio then counts as locked until a password is given.
TEST_F(Portfolio, PasswordLock) {
    auto model = Sample();
    EXPECT_FALSE(model->IsLocked());
    // Without a password the answer is true at once, with no prompt and no notification.
    EXPECT_TRUE(model->ValidatePassword());
    model->LockPortfolio(); // nothing to lock
    EXPECT_TRUE(FHeard.empty());

    // Whoever sets the password need not type it again: the portfolio is open for the session and
    // says so with the unlock command.
    model->SetProtection("Secret");
    EXPECT_EQ(FHeard, std::vector<std::string>{"ImageModelUnlocked"});
    EXPECT_FALSE(model->IsLocked());
    EXPECT_TRUE(model->ValidatePassword());
    EXPECT_TRUE(portfolio_password::IsHash(model->Password()));
    EXPECT_EQ(model->Password().find("Secret"), std::string::npos);
    EXPECT_EQ(PasswordList->Values(model->GUID()), model->Password()); // the hash, never the password
    EXPECT_EQ(PasswordList->Text().find("Secret"), std::string::npos);

    model->LockPortfolio();
    EXPECT_EQ(FHeard, (std::vector<std::string>{"ImageModelUnlocked", "ImageModelLocked"}));
    EXPECT_TRUE(model->IsLocked());
    // The entry itself is gone, not just its value. Locking again finds nothing to remove and
    // therefore sends no second notification.
    EXPECT_EQ(PasswordList->IndexOfName(model->GUID()), -1);
    model->LockPortfolio(); // already locked
    EXPECT_EQ(FHeard.size(), 2u);

    // Starts as true, so the false must come from the call. Away from the main thread
    // ValidatePassword refuses without asking or notifying, and the count of 2 confirms that. The
    // join comes before the answer is read, so the two threads do not touch it at once.
    bool answer = true;
    std::thread worker([&] { answer = model->ValidatePassword(); });
    worker.join();
    EXPECT_FALSE(answer);
    EXPECT_EQ(FHeard.size(), 2u);

    // Checking alone does not unlock; the comparison respects case, and an empty text does not
    // pass for a protected portfolio.
    EXPECT_TRUE(model->CheckPassword("Secret"));
    EXPECT_FALSE(model->CheckPassword("secret"));
    EXPECT_FALSE(model->CheckPassword("SECRET"));
    EXPECT_FALSE(model->CheckPassword(""));

    // Another hash of the same password differs (its own salt), and each checks.
    const std::string again = portfolio_password::MakeHash("Secret");
    EXPECT_NE(again, model->Password());
    EXPECT_TRUE(portfolio_password::Matches(again, "Secret"));
    // Malformed stored values never match.
    for (const std::string& bad : {std::string("$pbkdf2-sha256$1$AAAA$AAAA"), std::string("$pbkdf2-sha256$x$$"),
                                   std::string("$pbkdf2-sha256$99999999999$AAAA$") + std::string(44, 'A'),
                                   std::string("Secret")})
        EXPECT_FALSE(portfolio_password::Matches(bad, "Secret")) << bad;

    // The file holds the hash only.
    const std::string file = FDir.File("locked.portfolio");
    model->Save(file, false);
    // Searched without regard to case in an uncompressed file, so any spelling of the password
    // would be found.
    EXPECT_EQ(testkit::RunTool("grep -c -a -i 'secret' '" + file + "'"), "0\n");
    auto loaded = MakeOwned<TImageModel>();
    loaded->Load(file, false);
    EXPECT_EQ(loaded->Password(), model->Password());
    // The loaded portfolio has the same GUID, but locking removed the entry from PasswordList, so
    // it starts locked. Unlike the older file, nothing had to be converted, so it is not marked as
    // changed.
    EXPECT_TRUE(loaded->IsLocked());
    EXPECT_FALSE(loaded->Modified());

    // An empty password removes the protection.
    model->SetProtection("");
    EXPECT_TRUE(model->Password().empty());
    EXPECT_FALSE(model->IsLocked());
    EXPECT_EQ(PasswordList->IndexOfName(model->GUID()), -1);
}

// The hint about the empty password is added just when there is a password to remove; the first
// part, with the portfolio's name, is the same both times.
TEST_F(Portfolio, ProtectCaptionTellsHowToRemoveAPassword) {
    auto model = Sample();
    EXPECT_EQ(model->ProtectCaption(),
              "You can protect your portfolio <br><b>Holidays</b> <br>with a password now.");
    model->SetProtection("p");
    EXPECT_EQ(model->ProtectCaption(),
              "You can protect your portfolio <br><b>Holidays</b> <br>with a password now.<br><br><font "
              "size=\"7\"><i>Enter an empty password to remove an existing password.</i></font>");
}

} // namespace
} // namespace zf
