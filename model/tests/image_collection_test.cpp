// Collections on temporary folder trees: explorer reads with the up entry, gallery reads into nested or flat
// collections, the image limit, unsupported files, link loops; look-ups and counts through the tree;
// searching by title over one day; thumbnails rebuilt while a medium is unplugged.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "framework/translation.h"
#include "model/image_collection.h"
#include "model/period.h"
#include "model/tests/fake_volumes.h"
#include "model/tests/model_fixture.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "testkit/run_tool.h"

namespace zf {
namespace {

namespace fs = std::filesystem;

// Makes the parent folders too. The single byte "x" is no picture, so a folder read that takes
// such a file goes by its name and not by its content.
void Touch(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
}

// Quotes a path for the command line of a tool, so that a space in it does not split the argument.
std::string Q(const std::string& path) { return "'" + path + "'"; }

class ImageCollection : public TModelTest {
protected:
    // top/x.jpg, top/notes.txt, top/sub/a.jpg, top/sub/deeper/b.JPG, top/empty/
    void SetUp() override {
        TModelTest::SetUp();
        Touch(Top / "x.jpg");
        Touch(Top / "notes.txt");
        Touch(Top / "sub" / "a.jpg");
        Touch(Top / "sub" / "deeper" / "b.JPG");
        fs::create_directories(Top / "empty");
    }
    // A set drops the order and merges equal names from different folders; tests that care about
    // order build a vector instead.
    std::set<std::string> Names(TImageItems* items) {
        std::set<std::string> names;
        for (int i = 0; i < items->Count(); ++i) names.insert(fs::path(items->Items(i)->FileName()).filename());
        return names;
    }
    // Tree must stay declared before Top, because members are initialised in order of declaration
    // and Top is built from Tree's path.
    testkit::TempDir Tree;
    fs::path Top = Tree.Path() / "top";
};

TEST_F(ImageCollection, ExplorerReadGivesUpEntryAndUnreadSubCollections) {
    auto collection = MakeOwned<TImageCollection>();
    collection->SetFromExplorer(true);
    collection->ReadFolder(Top.string() + "/", true);
    EXPECT_EQ(collection->CollectionName(), "top");
    // The slash at the end of the folder passed to ReadFolder is gone from the source.
    EXPECT_EQ(collection->CollectionSource(), Top.string());
    EXPECT_EQ(Names(collection->Items()), (std::set<std::string>{"x.jpg"}));

    TImageCollections* subs = collection->SubFolders();
    // The up entry, sub and empty. An explorer read keeps the empty folder, and CountRelevant
    // leaves out the up entry, which gives 2.
    ASSERT_EQ(subs->Count(), 3);
    EXPECT_TRUE(subs->HasUpFolder());
    EXPECT_EQ(subs->CountRelevant(), 2);
    EXPECT_EQ(collection->SubCollections(), 2);
    TImageCollection* up = subs->Items(0);
    EXPECT_TRUE(up->UpToParentEntry());
    EXPECT_EQ(up->CollectionName(), TranslateText("Up (..)"));
    EXPECT_EQ(up->CollectionSource(), Tree.Path().string());
    EXPECT_EQ(up->_UpToParentEntry(), "A");
    // The up entry sits among the sub-folders yet also serves as the parent, so code that walks
    // the tree can come back to where it began.
    EXPECT_EQ(collection->ParentCollection(), up);
    EXPECT_EQ(collection->TopCollection(), up); // the up entry leads back: the walk ends

    // The source is compared without regard to case: SUB finds sub.
    TImageCollection* sub = collection->FindCollectionSource((Top / "SUB").string());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->CollectionName(), "sub");
    EXPECT_TRUE(sub->FromExplorer());
    EXPECT_EQ(sub->Images(), 0); // not read
    EXPECT_EQ(sub->SubFolders()->Count(), 0);
    EXPECT_EQ(up->FindCollection(up->GUID()), nullptr);

    // The root has no up entry.
    auto root = MakeOwned<TImageCollection>();
    root->SetFromExplorer(true);
    root->ReadFromFolder("/", false, false, 0, -1, 1, true, true);
    EXPECT_FALSE(root->SubFolders()->HasUpFolder());
}

// One folder read and its result. TopItems are the names directly in the collection read,
// TotalImages counts through the whole tree, and SubCollections counts the direct sub-collections
// alone.
struct TReadCase {
    const char* Name;
    bool Recursive, Flat;
    int MaxImages;
    bool SupportedOnly;
    std::set<std::string> TopItems;
    int TotalImages;
    int SubCollections;
};

TEST_F(ImageCollection, GalleryReads) {
    // A limit of -1 reads everything. Nested, x.jpg stays on top, a.jpg goes to sub and b.JPG to
    // deeper: 3 pictures in all but one direct sub-collection, since empty is dropped. Flat, all
    // three land in the top collection and no sub-collection is left.
    const TReadCase cases[] = {
        {"nested, empty folders freed", true, false, -1, true, {"x.jpg"}, 3, 1},
        {"one folder", false, false, -1, true, {"x.jpg"}, 1, 0},
        {"flat", true, true, -1, true, {"x.jpg", "a.jpg", "b.JPG"}, 3, 0},
        {"unsupported files too", false, false, -1, false, {"x.jpg", "notes.txt"}, 2, 0},
        {"the first picture only", true, true, 1, true, {"x.jpg"}, 1, 0},
    };
    for (const TReadCase& c : cases) {
        // Adds the row's name to each failure message inside the loop.
        SCOPED_TRACE(c.Name);
        auto collection = MakeOwned<TImageCollection>();
        collection->ReadFromFolder(Top.string(), c.Recursive, c.Flat, c.MaxImages, -1, 1, false, c.SupportedOnly);
        EXPECT_EQ(Names(collection->Items()), c.TopItems);
        EXPECT_EQ(collection->TotalImages(), c.TotalImages);
        EXPECT_EQ(collection->SubFolders()->Count(), c.SubCollections);
    }
    // Nested: top/sub holds a.jpg and the collection of deeper.
    auto nested = MakeOwned<TImageCollection>();
    nested->ReadFromFolder(Top.string(), true, false, -1, -1, 1, false, true);
    TImageCollection* sub = nested->SubFolders()->FindNamed("SUB");
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(Names(sub->Items()), (std::set<std::string>{"a.jpg"}));
    ASSERT_EQ(sub->SubFolders()->Count(), 1);
    EXPECT_EQ(sub->SubFolders()->Items(0)->CollectionName(), "deeper");
    // Just one level is counted: sub is filled, and deeper below it adds nothing. The argument is
    // the GUID of a collection to leave out, so passing that of sub gives 0.
    EXPECT_EQ(nested->SubFolders()->CountFilled(""), 1);
    EXPECT_EQ(nested->SubFolders()->CountFilled(sub->GUID()), 0);

    // The image limit is reached in a sub-folder as well.
    fs::remove(Top / "x.jpg");
    auto limited = MakeOwned<TImageCollection>();
    limited->ReadFromFolder(Top.string(), true, true, 1, -1, 1, false, true);
    EXPECT_EQ(limited->TotalImages(), 1);
}

TEST_F(ImageCollection, LinksBackIntoTheTreeAreNotFollowed) {
    // The first link closes a circle from sub back to top, the second gives sub another path.
    // Followed blindly, they would lead to endless reading or to pictures counted twice; the total
    // stays 3.
    fs::create_directory_symlink(Top, Top / "sub" / "loop");
    fs::create_directory_symlink(Top / "sub", Top / "again");
    auto collection = MakeOwned<TImageCollection>();
    collection->ReadFromFolder(Top.string(), true, true, -1, -1, 1, false, true);
    EXPECT_EQ(collection->TotalImages(), 3);
    EXPECT_EQ(Names(collection->Items()), (std::set<std::string>{"x.jpg", "a.jpg", "b.JPG"}));
}

// The items come in the order the file system lists the folder (find lists it the same way); hidden files
// count as any other, links count as what they lead to, a link that leads nowhere as a file.
TEST_F(ImageCollection, ItemsFollowTheFolderListingWithLinksAndHiddenFiles) {
    const fs::path folder = Tree.Path() / "listing";
    for (int i = 0; i < 40; ++i) Touch(folder / ("p" + std::to_string(i) + ".jpg"));
    Touch(folder / ".hidden.jpg");
    Touch(folder / "..dots.jpg");
    Touch(folder / "notes.txt");
    // A folder whose name ends in .jpg: it must be treated as a folder, not taken as a picture for
    // its extension.
    Touch(folder / "dir.jpg" / "inner.jpg");
    Touch(Tree.Path() / "elsewhere" / "far.jpg");
    fs::create_symlink(folder / "p3.jpg", folder / "link.jpg");
    // The target p-file is absent on purpose, so this link leads nowhere.
    fs::create_symlink(folder / "missing.jpg", folder / "gone.jpg");
    fs::create_directory_symlink(Tree.Path() / "elsewhere", folder / "linked.jpg");
    // Lists the direct entries of one folder by name. The -H option makes find follow the starting
    // path when that is itself a link, as linked.jpg is; without it, its contents would not be
    // listed.
    auto list = [&](const fs::path& where, const char* test) {
        std::vector<std::string> names;
        std::istringstream lines(testkit::MustRunTool("find -H " + Q(where.string()) + " -mindepth 1 -maxdepth 1 " +
                                                      test + " -printf '%f\\n'"));
        for (std::string line; std::getline(lines, line);) names.push_back(line);
        return names;
    };
    // Keeps the order of the items, unlike Names, because the comparison with the listing depends
    // on it.
    auto itemNames = [](TImageItems* items) {
        std::vector<std::string> names;
        for (int i = 0; i < items->Count(); ++i) names.push_back(fs::path(items->Items(i)->FileName()).filename());
        return names;
    };

    // -xtype looks at what a link leads to, so linked.jpg counts as a folder and is left out,
    // while the broken link gone.jpg is no folder and stays in.
    std::vector<std::string> expected = list(folder, "! -xtype d -name '*.jpg'");
    // 40 numbered pictures, the two whose names start with a dot, link.jpg and gone.jpg. The
    // folder dir.jpg and the link linked.jpg do not count.
    ASSERT_EQ(expected.size(), 44u);
    auto one = MakeOwned<TImageCollection>();
    one->ReadFromFolder(folder.string(), false, false, -1, -1, 1, false, true);
    EXPECT_EQ(itemNames(one->Items()), expected);

    // Flat and recursive: each folder's pictures follow, in the order the folders are listed.
    for (const std::string& sub : list(folder, "-xtype d"))
        for (const std::string& name : list(folder / sub, "-name '*.jpg'")) expected.push_back(name);
    // The 44 from before, then inner.jpg from dir.jpg and far.jpg through linked.jpg.
    ASSERT_EQ(expected.size(), 46u);
    auto flat = MakeOwned<TImageCollection>();
    flat->ReadFromFolder(folder.string(), true, true, -1, -1, 1, false, true);
    EXPECT_EQ(itemNames(flat->Items()), expected);
    // rfind from position 0 can match just at the start, so this checks a prefix: the name begins
    // with the folder that was read.
    EXPECT_EQ(flat->Items()->Items(0)->FileName().rfind(folder.string() + "/", 0), 0u);
}

TEST_F(ImageCollection, UnreadableFolderIsPassedOver) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads every folder";
    fs::permissions(Top / "sub", fs::perms::none);
    auto collection = MakeOwned<TImageCollection>();
    collection->ReadFromFolder(Top.string(), true, true, -1, -1, 1, false, true);
    // Restored before the check, so that the temporary tree can be removed again whatever the
    // check says.
    fs::permissions(Top / "sub", fs::perms::owner_all);
    EXPECT_EQ(Names(collection->Items()), (std::set<std::string>{"x.jpg"}));
}

TEST_F(ImageCollection, LookUpsAndCountsThroughTheTree) {
    auto collection = MakeOwned<TImageCollection>();
    collection->ReadFromFolder(Top.string(), true, false, -1, -1, 1, false, true);
    TImageCollection* sub = collection->SubFolders()->FindNamed("sub");
    ASSERT_NE(sub, nullptr);
    TImageItem* a = sub->FindFile((Top / "sub" / "a.jpg").string());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(collection->FindFile((Top / "sub" / "a.jpg").string()), nullptr); // this collection only
    // The sixth argument extends the search to the sub-collections: with true it reaches a.jpg
    // inside sub, with false the same look-up ends in null.
    EXPECT_EQ(collection->FindFileName(a->FileName(), a->MediumType(), a->MediumName(), a->MediumSerial(), true,
                                       true, false),
              a);
    EXPECT_EQ(collection->FindFileName(a->FileName(), a->MediumType(), a->MediumName(), a->MediumSerial(), true,
                                       false, false),
              nullptr);
    // Look-ups by GUID go down the tree without being asked to; the item lies in sub.
    EXPECT_EQ(collection->FindItem(a->GUID()), a);
    EXPECT_TRUE(collection->ContainsGUID(a->GUID()));
    EXPECT_EQ(collection->FindCollection(sub->GUID()), sub);
    EXPECT_EQ(sub->ParentCollection(), collection.get());
    EXPECT_EQ(sub->TopCollection(), collection.get());
    EXPECT_EQ(sub->FindImage(a), a);

    // A copy of a.jpg in the top collection: the name part counts twice, the full path once.
    auto* copy = static_cast<TImageItem*>(collection->Items()->Add());
    copy->_FileName((Top / "A.JPG").string());
    // The medium is part of the look-up, so the copy takes over type, name and serial from a; path
    // and letter case are then the only differences.
    copy->SetMediumType(a->MediumType());
    copy->SetMediumName(a->MediumName());
    copy->SetMediumSerial(a->MediumSerial());
    EXPECT_EQ(collection->CountFileName(a->FileName(), a->MediumType(), a->MediumName(), a->MediumSerial(), false,
                                        true),
              2);
    EXPECT_EQ(collection->CountFileName(a->FileName(), a->MediumType(), a->MediumName(), a->MediumSerial(), true,
                                        true),
              1);
    // Without the sub-collections just the copy is counted, as a lies in sub.
    EXPECT_EQ(collection->CountFileName(a->FileName(), a->MediumType(), a->MediumName(), a->MediumSerial(), false,
                                        false),
              1);

    // Duplicates mark the item that is there.
    auto lines = MakeOwned<TStringList>();
    lines->Add(copy->FileName());
    const int before = collection->Images();
    // The second argument allows duplicates: with false the count stays and the existing item is
    // marked, with true the same line adds one more item.
    collection->AddImages(lines.get(), false, false, true);
    EXPECT_EQ(collection->Images(), before);
    EXPECT_TRUE(copy->Marked());
    collection->AddImages(lines.get(), true, false, true);
    EXPECT_EQ(collection->Images(), before + 1);

    // An item can be deleted only through the collection that holds it; here the call changes
    // nothing.
    collection->DeleteImage(a, false); // not an item of this collection
    EXPECT_EQ(sub->Images(), 1);
    // The item leaves the collection but its file stays on disk. The pointer a is not used after
    // this.
    sub->DeleteImage(a, false);
    EXPECT_EQ(sub->Images(), 0);
    EXPECT_TRUE(fs::exists(Top / "sub" / "a.jpg"));

    collection->SetLocked(true);
    // The lock was set on the parent alone; a sub-collection answers with the state of the
    // collections above it.
    EXPECT_TRUE(sub->Locked());
    collection->Clear();
    EXPECT_EQ(collection->TotalImages(), 0);
}

TEST_F(ImageCollection, SearchTitleOverOneDay) {
    auto collection = MakeOwned<TImageCollection>();
    // The pictures stand at the edges of one day: 0:00:00 and 23:59:59 belong to it, midnight of
    // the next day does not. Forest lies inside the day but has the wrong title.
    const TDateTime day = EncodeDate(2024, 5, 17);
    struct {
        const char* Name;
        TDateTime Taken;
    } pictures[] = {{"Beach early", day + EncodeTime(0, 0, 0, 0)},
                    {"beach late", day + EncodeTime(23, 59, 59, 0)},
                    {"Beach next day", day + 1.0},
                    {"Forest", day + EncodeTime(12, 0, 0, 0)}};
    for (const auto& p : pictures) {
        auto* item = static_cast<TImageItem*>(collection->Items()->Add());
        item->_FileName(std::string("/p/") + p.Name + ".jpg");
        item->SetImageName(p.Name);
        item->Set_ExifPhotoDate(p.Taken);
    }
    // This item gets no image name, so its match comes from the file name; it also shows that the
    // search goes into sub-collections.
    auto* inSub = static_cast<TImageItem*>(collection->SubFolders()->AddCollection()->Items()->Add());
    inSub->_FileName("/p/sub/BEACH noon.jpg");
    inSub->Set_ExifPhotoDate(day + 0.5);

    auto found = MakeOwned<TStringList>();
    // From and to are the same day, which covers all of it: ToMoment is the start of the next day,
    // and a picture taken at that very moment is outside.
    TPeriod period(day, day);
    EXPECT_TRUE(collection->SearchTitle("BEACH", found.get(), &period, true));
    // The comma text puts quotes around each name because the names contain spaces.
    EXPECT_EQ(found->CommaText(), "\"/p/Beach early.jpg\",\"/p/beach late.jpg\",\"/p/sub/BEACH noon.jpg\"");
    // Each line found carries its item as the object, so a caller can get from the name to the
    // picture.
    EXPECT_EQ(found->Objects(0), collection->Items()->Items(0));
    EXPECT_DOUBLE_EQ(period.ToMoment(), day + 1.0);

    found->Clear();
    // The last argument turns the period on. With false it is ignored although one is passed, so
    // "Beach next day" joins the other three.
    EXPECT_TRUE(collection->SearchTitle("beach", found.get(), &period, false));
    EXPECT_EQ(found->Count(), 4);
    found->Clear();
    EXPECT_FALSE(collection->SearchTitle("lake", found.get(), nullptr, false));
    // There are matches for "beach", but without a list to put them in the answer is false.
    EXPECT_FALSE(collection->SearchTitle("beach", nullptr, nullptr, false));
}

TEST_F(ImageCollection, ReSortFollowsTheLastSort) {
    auto collection = MakeOwned<TImageCollection>();
    for (const char* name : {"/p/b.jpg", "/q/c.png", "/r/a.tif"})
        static_cast<TImageItem*>(collection->Items()->Add())->_FileName(name);
    // Writes the order as the first letters of the file names, so b.jpg, c.png, a.tif reads "bca".
    auto order = [&] {
        std::string text;
        for (int i = 0; i < collection->Images(); ++i) text += collection->Items()->Items(i)->FileNameOnly()[0];
        return text;
    };
    collection->SetLastSort(csRandom);
    collection->ReSort();
    // Re-sorting after a random sort leaves the items as they are and does not shuffle them again.
    EXPECT_EQ(order(), "bca");
    collection->SetLastSort(csFileName);
    collection->ReSort();
    EXPECT_EQ(order(), "abc");
    collection->SetLastSortOrder(stDescending);
    collection->ReSort();
    EXPECT_EQ(order(), "cba");
    collection->SetLastSort(csFileExtension);
    // The order is kept apart from the sort field, so the descending order set above would
    // otherwise still apply.
    collection->SetLastSortOrder(stAscending);
    collection->ReSort();
    EXPECT_EQ(order(), "bca"); // .jpg .png .tif
}

TEST_F(ImageCollection, RebuildThumbsKeepsItemsOfAnUnpluggedMedium) {
    // Replaces the system's volume reader until the end of the test, so whether a medium is loaded
    // depends on the two mounts below and not on the machine.
    TFakeVolumes volumes;
    volumes.Mount({"/", "ext4", "/dev/sda1", 8, 1}, Volume("SYSTEM", 0x11112222, "ext4", mtFixed));
    // A different volume is mounted where the card used to be. The item below expects the name
    // CARD and another serial, so its medium counts as not loaded.
    volumes.Mount({"/media/card", "vfat", "/dev/sdb1", 8, 17}, Volume("OTHER", 0x55556666, "vfat", mtSwapable));
    const std::string picture = (Top / "real.jpg").string();
    testkit::MustRunTool("convert -size 640x480 xc:orange " + Q(picture));

    auto collection = MakeOwned<TImageCollection>();
    TImageItem* real = collection->AddImage(picture, false);
    ASSERT_EQ(real->FileName(), picture);
    auto* onCard = static_cast<TImageItem*>(collection->Items()->Add());
    onCard->_FileName("/media/card/DCIM/gone.jpg");
    onCard->SetMediumType(mtSwapable);
    onCard->SetMediumName("CARD");
    onCard->SetMediumSerial(0x1A2B3C4D);
    auto* missing = static_cast<TImageItem*>(collection->Items()->Add());
    missing->_FileName((Top / "missing.jpg").string());
    // Copied now, because RebuildThumbs removes the item and its pointer must not be used after
    // that.
    const std::string missingGUID = missing->GUID();
    ASSERT_FALSE(onCard->MediumLoaded());
    // This path lies on the loaded system volume, so the absent file is really gone. That is why
    // this item may be dropped, while the card's item has to wait for its medium.
    ASSERT_TRUE(missing->MediumLoaded());

    std::vector<TImageItem*> reported;
    collection->RebuildThumbs(true, [&](TImageItem* item) { reported.push_back(item); });
    // The callback is called for the picture that was rebuilt, and neither for the item removed
    // nor for the one kept.
    EXPECT_EQ(reported, std::vector<TImageItem*>{real});
    EXPECT_EQ(collection->Images(), 2);
    EXPECT_EQ(collection->FindItem(missingGUID), nullptr);
    EXPECT_EQ(collection->Items()->Items(1), onCard);

    ASSERT_GT(real->ThumbStream()->Size(), 0);
    const std::string thumb = Tree.File("thumb.jpg");
    real->ThumbStream()->SaveToFile(thumb);
    // 640x480 is scaled by 120/640 with its proportions kept: 480 * 120 / 640 is 90.
    EXPECT_EQ(testkit::MustRunTool("identify -format '%m %wx%h %Q' " + Q(thumb)), "JPEG 120x90 85");

    // Forced clearing reaches the card's item but not those of sub-collections.
    onCard->ThumbStream()->Write("t", 1);
    auto* subItem = static_cast<TImageItem*>(collection->SubFolders()->AddCollection()->Items()->Add());
    subItem->_FileName("/media/card/DCIM/other.jpg");
    subItem->SetMediumType(mtSwapable);
    subItem->SetMediumName("CARD");
    subItem->ThumbStream()->Write("t", 1);
    // Without force the unplugged card's thumbnail stays, since it could not be made again from a
    // file out of reach.
    collection->ClearThumbs(false);
    EXPECT_EQ(onCard->ThumbStream()->Size(), 1);
    collection->ClearThumbs(true);
    EXPECT_EQ(onCard->ThumbStream()->Size(), 0);
    EXPECT_EQ(real->ThumbStream()->Size(), 0);
    EXPECT_EQ(subItem->ThumbStream()->Size(), 1);
}

TEST_F(ImageCollection, ReadFromFileListTakesTheLinesAndTheirPictures) {
    const std::string a = (Top / "x.jpg").string();
    const std::string b = (Top / "sub" / "a.jpg").string();
    // Declared before the collections, so it is destroyed after them; the search collection
    // further down points at it.
    auto lender = MakeOwned<TImageItem>();
    lender->_FileName("/elsewhere/lender.jpg");
    lender->SetImageName("Lent name");
    lender->SetRemark("lent remark");
    auto lines = MakeOwned<TStringList>();
    // The object of a line is the picture whose properties the new item takes over; the null on
    // the second line means the file alone.
    lines->AddObject(a, lender.get());
    lines->AddObject(b, nullptr);

    auto collection = MakeOwned<TImageCollection>();
    collection->ReadFromFileList(lines.get());
    ASSERT_EQ(collection->Images(), 2);
    TImageItem* first = collection->Items()->Items(0);
    // The picture's properties, but its own file, GUID and size.
    EXPECT_EQ(first->FileName(), a);
    EXPECT_EQ(first->GetImageName(), "Lent name");
    EXPECT_EQ(first->Remark(), "lent remark");
    EXPECT_NE(first->GUID(), lender->GUID());
    // An item with copied properties stands for itself, unlike one in a search collection, whose
    // Original is the picture lent.
    EXPECT_EQ(first->Original(), first);
    EXPECT_EQ(collection->Items()->Items(1)->FileName(), b);

    // A search collection points at the pictures instead.
    auto search = MakeOwned<TImageCollection>();
    search->SetSearchCollection(true);
    search->ReadFromFileList(lines.get());
    ASSERT_EQ(search->Images(), 2);
    EXPECT_EQ(search->Items()->Items(0)->Original(), lender.get());
    // The remark is not copied here; it has to be read through Original.
    EXPECT_EQ(search->Items()->Items(0)->Remark(), "");
}

TEST_F(ImageCollection, AddFolderAndKinds) {
    auto parent = MakeOwned<TImageCollection>();
    parent->SetCollectionName("Holiday");
    parent->SetCollectionDescription("sea");
    parent->SetIsStatic(true);
    // In a plain collection the new one takes over the parent's name and description and keeps the
    // closing slash in its source; under an explorer collection it is named after the folder.
    TImageCollection* sub = parent->AddFolder((Top / "sub").string() + "/");
    EXPECT_EQ(sub->CollectionName(), "Holiday");
    EXPECT_EQ(sub->CollectionDescription(), "sea");
    EXPECT_NE(sub->GUID(), parent->GUID());
    EXPECT_EQ(sub->CollectionSource(), (Top / "sub").string() + "/");
    EXPECT_TRUE(sub->IsStatic());

    auto explorer = MakeOwned<TImageCollection>();
    explorer->SetCollectionName("Disk");
    explorer->SetFromExplorer(true);
    EXPECT_EQ(explorer->AddFolder((Top / "sub").string())->CollectionName(), "sub");

    // The three origins exclude each other: setting one clears the one set before, so the order of
    // these calls decides which remains.
    explorer->SetFromCatalog(true);
    EXPECT_FALSE(explorer->FromExplorer());
    explorer->SetFromExplorer(true);
    EXPECT_FALSE(explorer->FromCatalog());
    explorer->SetFromGallery(true);
    EXPECT_FALSE(explorer->FromExplorer());

    const std::string before = parent->GUID();
    const std::string subBefore = sub->GUID();
    // The whole tree gets new GUIDs, so one remembered from before the call no longer matches its
    // collection.
    parent->BuildNewGUIDs();
    EXPECT_NE(parent->GUID(), before);
    EXPECT_NE(sub->GUID(), subBefore);
}

} // namespace
} // namespace zf
