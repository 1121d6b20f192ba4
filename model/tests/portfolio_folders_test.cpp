// Portfolios through folder trees: the "Gall"/"Coll" layout of an export, importing it back over the
// pictures' own files (only through a whole copy), unique names, and following renamed and deleted files.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "model/portfolio.h"
#include "model/tests/fake_volumes.h"
#include "model/tests/model_fixture.h"
#include "testkit/run_tool.h"

namespace zf {
namespace {

namespace fs = std::filesystem;

// Wraps a path for the shell so that spaces and other special characters keep their plain meaning.
// The path itself must hold no single quote, which would end the quoting early.
std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// The name is set first because UpdateFileInfoBase then fills in the file's details, such as its
// size, from disk. A missing file is allowed too: the picture is added all the same, which several
// tests rely on.
TImageItem* AddFile(TImageCollection* collection, const std::string& fileName) {
    auto* item = static_cast<TImageItem*>(collection->Items()->Add());
    item->_FileName(fileName);
    item->UpdateFileInfoBase();
    return item;
}

class PortfolioFolders : public TModelTest {
protected:
    void SetUp() override {
        TModelTest::SetUp();
        // One fake fixed volume at the root covers every path of the tests, so what the pictures
        // record about their volume does not depend on the machine.
        FVolumes.Mount({"/", "ext4", "/dev/sda1", 8, 1}, Volume("SYSTEM", 0x11112222, "ext4", mtFixed));
        fs::create_directories(Pictures);
        fs::create_directories(Export);
        // Each file's content is its own name, so "a.jpg" is 5 bytes long and a copy can be
        // recognised by reading it.
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) testkit::WriteFileBytes(Picture(name), name);
    }
    std::string Picture(const std::string& name) const { return (Pictures / name).string(); }
    // Gallery 0: "Sea" (a.jpg; sub-collection "Boats" with b.jpg), "Hills" (c.jpg); gallery 1: "Town" (a.jpg).
    Owned<TImageModel> Sample() {
        auto model = MakeOwned<TImageModel>();
        model->SetModelName("Trips");
        // A new model already has its main gallery, so the sample fills that one and adds just the
        // second.
        TImageGallery* first = model->Galleries()->Items(0);
        TImageCollection* sea = first->Collections()->AddCollection();
        sea->SetCollectionName("Sea");
        AddFile(sea, Picture("a.jpg"));
        TImageCollection* boats = sea->SubFolders()->AddCollection();
        boats->SetCollectionName("Boats");
        AddFile(boats, Picture("b.jpg"));
        TImageCollection* hills = first->Collections()->AddCollection();
        hills->SetCollectionName("Hills");
        AddFile(hills, Picture("c.jpg"));
        TImageGallery* second = model->Galleries()->AddGallery();
        second->SetGalleryName("Second");
        TImageCollection* town = second->Collections()->AddCollection();
        town->SetCollectionName("Town");
        // The same file as in "Sea": a change to a.jpg has to reach pictures in both galleries.
        AddFile(town, Picture("a.jpg"));
        return model;
    }
    TFakeVolumes FVolumes;
    // Must stay declared above the two paths, whose initialisers call Tree.Path(); members are
    // initialised in the order of their declaration.
    testkit::TempDir Tree;
    fs::path Pictures = Tree.Path() / "pictures";
    fs::path Export = Tree.Path() / "export";
};

// Folders are numbered by position, not named after the gallery or collection: the first gallery
// is Gall0, its second collection Coll1, and a sub-collection starts again at Coll0 inside its
// parent's folder. The target model receives the same tree with the same GUIDs, but its pictures
// point at the exported copies.
TEST_F(PortfolioFolders, ExportWritesTheTree) {
    auto model = Sample();
    auto target = MakeOwned<TImageModel>();
    // Without this the target would keep its own main gallery beside the two exported ones.
    target->Galleries()->Clear();
    model->ExportToFolder(Export.string(), target.get());
    // Sorting by bytes puts capitals before small letters whatever the machine's language, so
    // "Coll0" comes before "a.jpg" as the expected text has it.
    const std::string listing =
        testkit::MustRunTool("cd " + Quoted(Export.string()) + " && find . -mindepth 1 | LC_ALL=C sort");
    EXPECT_EQ(listing,
              "./Gall0\n./Gall0/Coll0\n./Gall0/Coll0/Coll0\n./Gall0/Coll0/Coll0/b.jpg\n./Gall0/Coll0/a.jpg\n"
              "./Gall0/Coll1\n./Gall0/Coll1/c.jpg\n./Gall1\n./Gall1/Coll0\n./Gall1/Coll0/a.jpg\n");
    testkit::MustRunTool("cmp " + Quoted(Picture("b.jpg")) + " " + Quoted((Export / "Gall0/Coll0/Coll0/b.jpg").string()));

    EXPECT_EQ(target->GUID(), model->GUID());
    EXPECT_EQ(target->ModelName(), "Trips");
    ASSERT_EQ(target->Galleries()->Count(), 2);
    TImageCollection* sea = target->Galleries()->Items(0)->Collections()->Items(0);
    EXPECT_EQ(sea->CollectionName(), "Sea");
    EXPECT_EQ(sea->GUID(), model->Galleries()->Items(0)->Collections()->Items(0)->GUID()); // found again on import
    ASSERT_EQ(sea->Images(), 1);
    TImageItem* a = sea->Items()->Items(0);
    EXPECT_EQ(a->FileName(), (Export / "Gall0/Coll0/a.jpg").string());
    EXPECT_EQ(a->GUID(), model->Galleries()->Items(0)->Collections()->Items(0)->Items()->Items(0)->GUID());
    // The length of the content "a.jpg": the exported picture carries the details of its file.
    EXPECT_EQ(a->FileSize(), 5);
    EXPECT_EQ(sea->SubFolders()->Items(0)->Items()->Items(0)->FileName(), (Export / "Gall0/Coll0/Coll0/b.jpg").string());

    // Pictures already in the export folder are not copied, and their copies stay.
    auto inPlace = MakeOwned<TImageCollection>();
    AddFile(inPlace.get(), Picture("a.jpg"));
    auto copyTarget = MakeOwned<TImageCollection>();
    // Source and destination are the same folder here, so a copy would be made onto the file
    // itself. The target still gets its picture, with the path unchanged.
    inPlace->ExportToFolder(Pictures.string(), copyTarget.get());
    ASSERT_EQ(copyTarget->Images(), 1);
    EXPECT_EQ(copyTarget->Items()->Items(0)->FileName(), Picture("a.jpg"));

    // A file that cannot be copied leaves no copy; two files of one name both arrive.
    auto mixed = MakeOwned<TImageCollection>();
    AddFile(mixed.get(), Picture("missing.jpg"));
    fs::create_directories(Pictures / "other");
    testkit::WriteFileBytes(Picture("other/a.jpg"), "other a");
    AddFile(mixed.get(), Picture("a.jpg"));
    AddFile(mixed.get(), Picture("other/a.jpg"));
    // Made beforehand because an export into a folder that does not exist does nothing, as the end
    // of this test shows.
    fs::create_directories(Export / "mixed");
    auto mixedTarget = MakeOwned<TImageCollection>();
    mixed->ExportToFolder((Export / "mixed").string(), mixedTarget.get());
    // Three pictures went in and the missing one is dropped. The two a.jpg files come from
    // different folders, so one must get another name; the test leaves that name open and checks
    // the contents instead.
    ASSERT_EQ(mixedTarget->Images(), 2);
    EXPECT_EQ(testkit::ReadFileBytes(mixedTarget->Items()->Items(0)->FileName()), "a.jpg");
    EXPECT_EQ(testkit::ReadFileBytes(mixedTarget->Items()->Items(1)->FileName()), "other a");

    // No folder, no export.
    auto none = MakeOwned<TImageModel>();
    model->ExportToFolder((Tree.Path() / "absent").string(), none.get());
    // The target is untouched and still has the one main gallery it was made with.
    EXPECT_EQ(none->Galleries()->Count(), 1);
}

// The import finds its pictures by the GUIDs that the exchange file kept. An edited file in the
// export folder replaces the picture's own file once a complete copy exists, and one that cannot
// be copied or replaced leaves the old file as it was. The test changes one file that succeeds and
// prepares two that must not.
TEST_F(PortfolioFolders, ImportWritesBackOnlyThroughAWholeCopy) {
    auto model = Sample();
    auto exchange = MakeOwned<TImageModel>();
    exchange->Galleries()->Clear();
    model->ExportToFolder(Export.string(), exchange.get());
    const std::string exchangeFile = Tree.File("exchange.portfolio");
    // The exchange file lies beside the export folder and not in it, so it is not part of the
    // exported tree.
    exchange->Save(exchangeFile, false);

    // The exported b.jpg edited; a.jpg of the exchange made unreadable (a copy of it fails); c.jpg read-only.
    testkit::WriteFileBytes((Export / "Gall0/Coll0/Coll0/b.jpg").string(), "edited b");
    fs::remove(Export / "Gall0/Coll0/a.jpg");
    // This link can be opened, but reading its start fails, so the copy breaks off while it runs
    // instead of being refused at the beginning. That is the case where an import writing straight
    // into a.jpg would have destroyed it.
    fs::create_symlink("/proc/self/mem", Export / "Gall0/Coll0/a.jpg");
    testkit::WriteFileBytes((Export / "Gall0/Coll1/c.jpg").string(), "edited c");
    fs::permissions(Picture("c.jpg"), fs::perms::owner_read);
    const std::string pristine = Tree.File("pristine");
    // Taken after the change of mode and before the import, so it holds the exact state that a.jpg
    // and c.jpg must still have afterwards.
    testkit::MustRunTool("cp -a " + Quoted(Pictures.string()) + " " + Quoted(pristine));
    // The -A also lists names that begin with a dot, so a hidden temporary file left behind would
    // show in the comparison.
    const std::string before = testkit::MustRunTool("ls -A " + Quoted(Pictures.string()));

    auto source = MakeOwned<TImageModel>();
    source->Load(exchangeFile, false);
    model->ImportFromFolder(Export.string(), source.get());

    EXPECT_EQ(testkit::ReadFileBytes(Picture("b.jpg")), "edited b");
    // The copy that failed and the read-only file left their originals byte for byte.
    for (const char* name : {"a.jpg", "c.jpg"}) {
        // The -1 makes the check fail if the tool sets no status. The plain RunTool reports a
        // difference as a status, so the message can name the picture.
        int status = -1;
        testkit::RunTool("cmp " + Quoted(Picture(name)) + " " + Quoted(pristine + "/" + name), &status);
        EXPECT_EQ(status, 0) << name;
    }
    EXPECT_EQ(testkit::MustRunTool("ls -A " + Quoted(Pictures.string())), before) << "no temporary copy is left";
    // The pictures kept their own files, and no collection or gallery was added.
    TImageCollection* sea = model->Galleries()->Items(0)->Collections()->Items(0);
    // The picture keeps its own path and does not switch to the exported copy, unlike in the
    // import into an empty portfolio below.
    EXPECT_EQ(sea->Items()->Items(0)->FileName(), Picture("a.jpg"));
    EXPECT_EQ(model->Galleries()->Count(), 2);
    EXPECT_EQ(model->Galleries()->Items(0)->Collections()->Count(), 2);
    EXPECT_EQ(sea->SubFolders()->Count(), 1);
    // The new content "edited b" has 8 characters; the size was 5 before, so the details were read
    // again after the import.
    EXPECT_EQ(sea->SubFolders()->Items(0)->Items()->Items(0)->FileSize(), 8);
    fs::permissions(Picture("c.jpg"), fs::perms::owner_read | fs::perms::owner_write);

    // Another portfolio's export adds galleries, collections and pictures of the exported files, copying
    // nothing.
    auto other = MakeOwned<TImageModel>();
    auto again = MakeOwned<TImageModel>();
    again->Load(exchangeFile, false);
    // Lists regular files, so the link in the export folder appears in neither listing.
    const std::string listing = testkit::MustRunTool("find " + Quoted(Tree.Path().string()) + " -type f | sort");
    // This portfolio knows none of the GUIDs, so there is nothing to write back to. It takes over
    // the whole tree with pictures that refer to the files in the export folder.
    other->ImportFromFolder(Export.string(), again.get());
    EXPECT_EQ(testkit::MustRunTool("find " + Quoted(Tree.Path().string()) + " -type f | sort"), listing);
    ASSERT_EQ(other->Galleries()->Count(), 3); // its main gallery, then the two imported
    TImageCollection* imported = other->Galleries()->Items(1)->Collections()->Items(0);
    EXPECT_EQ(imported->CollectionName(), "Sea");
    EXPECT_EQ(imported->SubFolders()->Items(0)->Items()->Items(0)->FileName(),
              (Export / "Gall0/Coll0/Coll0/b.jpg").string());
    // The imported collection gets a GUID of its own instead of the exported one, so the two
    // portfolios do not share it.
    EXPECT_FALSE(model->ContainsGUID(imported->GUID()));
}

// The last part of a stored path is what counts, joined to the import folder. A last part of ".."
// would point outside it, and an empty one at the folder itself, so those two are dropped. Of
// "/elsewhere/ok.jpg" there remains ok.jpg in the export folder, which is accepted even though no
// such file exists.
TEST_F(PortfolioFolders, ExchangeNamesStayInsideTheFolder) {
    auto source = MakeOwned<TImageCollection>();
    for (const char* name : {"/elsewhere/..", "/elsewhere/", "/elsewhere/ok.jpg"}) {
        auto* item = static_cast<TImageItem*>(source->Items()->Add());
        item->_FileName(name);
    }
    auto collection = MakeOwned<TImageCollection>();
    collection->ImportFromFolder(Export.string(), source.get());
    ASSERT_EQ(collection->Images(), 1);
    EXPECT_EQ(collection->Items()->Items(0)->FileName(), (Export / "ok.jpg").string());
}

// Names are compared without regard to case, and a later duplicate gets a number while keeping its
// own spelling: "summer" after "Summer" becomes "summer2". The number counts duplicates and is not
// the position, which would be 3 there. An empty name falls back to "Gall" or "Coll", and the
// first holder of a name gets no number.
TEST_F(PortfolioFolders, UniqueNames) {
    auto model = MakeOwned<TImageModel>();
    TImageGalleries* galleries = model->Galleries();
    galleries->Items(0)->SetGalleryName("");
    galleries->AddGallery()->SetGalleryName("Summer");
    galleries->AddGallery()->SetGalleryName("");
    galleries->AddGallery()->SetGalleryName("summer");
    EXPECT_EQ(model->UniqueGalleryName(galleries->Items(0)), "Gall");
    EXPECT_EQ(model->UniqueGalleryName(galleries->Items(1)), "Summer");
    EXPECT_EQ(model->UniqueGalleryName(galleries->Items(2)), "Gall2");
    EXPECT_EQ(model->UniqueGalleryName(galleries->Items(3)), "summer2");
    EXPECT_EQ(model->UniqueGalleryName(nullptr), "");

    TImageGallery* gallery = galleries->Items(0);
    TImageCollection* dotted = gallery->Collections()->AddCollection();
    dotted->SetCollectionName("a.b");
    TImageCollection* unnamed = gallery->Collections()->AddCollection();
    TImageCollection* second = gallery->Collections()->AddCollection();
    second->SetCollectionName("A.B");
    // A dot becomes an underscore before names are compared, so "A.B" clashes with "a.b" and ends
    // as "A_B2".
    EXPECT_EQ(gallery->UniqueCollectionName(dotted), "a_b");
    EXPECT_EQ(gallery->UniqueCollectionName(unnamed), "Coll");
    EXPECT_EQ(gallery->UniqueCollectionName(second), "A_B2");
}

// The steps build on each other: the picture renamed first is the one that moves with its folder,
// and deleting b.jpg empties "Boats" for the tidying further down. Just the portfolio's records
// change; no file is renamed or removed on disk.
TEST_F(PortfolioFolders, RenamedAndDeletedFilesAndTidying) {
    auto model = Sample();
    TImageCollection* sea = model->Galleries()->Items(0)->Collections()->Items(0);
    TImageItem* a = sea->Items()->Items(0);
    auto known = MakeOwned<TImageItem>();
    // A separate copy carries the old name, because the call changes the name in a itself and in
    // each other picture of that file.
    known->Assign(a);
    model->UpdateFileName(known.get(), Picture("renamed.jpg"));
    EXPECT_EQ(a->FileName(), Picture("renamed.jpg"));
    EXPECT_EQ(model->Galleries()->Items(1)->Collections()->Items(0)->Items()->Items(0)->FileName(),
              Picture("renamed.jpg"));

    // A new folder inside the old one: a picture already there stays, others move along.
    const std::string old = Pictures.string();
    const std::string moved = (Pictures / "sorted").string();
    AddFile(sea, moved + "/d.jpg");
    // The new folder begins with the old one's path, so d.jpg matches the old folder too;
    // replacing its start blindly would give sorted/sorted/d.jpg. The old folder is passed with a
    // closing slash and the new one without, and both forms work.
    model->UpdateFolderName(old + "/", moved);
    EXPECT_EQ(a->FileName(), moved + "/renamed.jpg");
    EXPECT_EQ(sea->Items()->Items(1)->FileName(), moved + "/d.jpg");
    // Only an explorer collection takes its sub-collections along.
    EXPECT_EQ(sea->SubFolders()->Items(0)->Items()->Items(0)->FileName(), Picture("b.jpg"));

    // The different case still finds b.jpg, so file names are matched without regard to case, and
    // the look-up goes down into sub-collections.
    model->DeleteFileName(Picture("B.JPG"));
    EXPECT_EQ(sea->SubFolders()->Items(0)->Images(), 0);

    // An empty sub-collection whose only sub-collection is empty goes.
    TImageCollection* empty = sea->SubFolders()->AddCollection();
    empty->SubFolders()->AddCollection();
    TImageCollection* up = sea->SubFolders()->AddCollection();
    up->SetUpToParentEntry(true);
    AddFile(up, Picture("x.jpg"));
    // Entries that lead up to the parent go even when they hold a picture, as this one does. Of
    // the three sub-collections "Boats" and the nested empty one remain, and both go in the next
    // step.
    sea->CleanUpParentEntries();
    EXPECT_EQ(sea->SubFolders()->Count(), 2);
    sea->CleanUpEmptyFolders();
    EXPECT_EQ(sea->SubFolders()->Count(), 0);

    TImageCollection* nested = sea->SubFolders()->AddCollection();
    AddFile(nested, Picture("n1.jpg"));
    AddFile(nested->SubFolders()->AddCollection(), Picture("n2.jpg"));
    // The pictures of all levels below move up: the renamed one and d.jpg were here, n1.jpg and
    // n2.jpg join them, which makes 4. The emptied sub-collections disappear.
    sea->Flatten(nullptr);
    EXPECT_EQ(sea->SubFolders()->Count(), 0);
    EXPECT_EQ(sea->Images(), 4);
    EXPECT_NE(sea->FindFile(Picture("n2.jpg")), nullptr);
}

} // namespace
} // namespace zf

namespace zf {
namespace {

// A picture holds its place through the chain of collection, parent collection and gallery up to
// the model, so the look-up must work at each depth. Where the chain ends without a model, as for
// a collection on its own or a lone picture, the answer is null.
TEST_F(PortfolioFolders, EveryItemFindsItsPortfolioThroughGalleriesAndSubCollections) {
    auto model = Sample();
    TImageCollection* sea = model->Galleries()->Items(0)->Collections()->Items(0);
    TImageCollection* boats = sea->SubFolders()->Items(0);
    TImageCollection* town = model->Galleries()->Items(1)->Collections()->Items(0);
    for (TImageCollection* c : {sea, boats, town}) EXPECT_EQ(c->Items()->Items(0)->ImageModel(), model.get());
    auto loose = MakeOwned<TImageCollection>();
    TImageItem* outside = AddFile(loose.get(), Picture("c.jpg"));
    EXPECT_EQ(outside->ImageModel(), nullptr);
    EXPECT_EQ(MakeOwned<TImageItem>()->ImageModel(), nullptr);
}

} // namespace
} // namespace zf
