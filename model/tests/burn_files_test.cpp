/*
 * Exercises the list of files meant for a disc: how an entry composes its path on that disc, how
 * its burned state follows from the disc number, how AddFile refuses a repeat of folder and file,
 * and how look-ups ignore case. Entries come by two routes. List->Add() gives a blank one that the
 * test fills through setters, while AddFile takes folder, file, reference and a duplicates flag,
 * and may return null or append further entries.
 */
#include "model/burn_files.h"

#include <gtest/gtest.h>

#include "model/tests/model_fixture.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

class BurnFiles : public TModelTest {
protected:
    // gtest builds the fixture anew for each test, so every test starts with an empty list; the
    // tests hold its entries as plain pointers and free none of them.
    Owned<TBurnFiles> List = MakeOwned<TBurnFiles>();
};

TEST_F(BurnFiles, TargetFileNameJoinsDriveFolderAndTheFileNamePart) {
    auto* entry = static_cast<TBurnFile*>(List->Add());
    entry->SetFileName("C:\\pics\\a.jpg");
    entry->SetTargetFolder("Photos");
    // While the drive letter is still a blank the path starts at the folder, with no colon or
    // slash before it.
    EXPECT_EQ(entry->TargetFileName(), "Photos/a.jpg");
    entry->SetDriveLetter('E');
    EXPECT_EQ(entry->TargetFileName(), "E:/Photos/a.jpg");
    entry->SetTargetFolder("Photos/2024/");
    entry->SetFileName("/home/anna/b.NEF");
    // The folder already ends in a slash, so no second one goes between it and the name.
    EXPECT_EQ(entry->TargetFileName(), "E:/Photos/2024/b.NEF");
    // A name of its own in the target folder replaces the file's.
    entry->SetShortName("renamed.NEF");
    EXPECT_EQ(entry->TargetFileName(), "E:/Photos/2024/renamed.NEF");
    entry->SetFileName("/home/anna/c.NEF");
    // A new file name overwrites the short name, so a name of its own has to be set after
    // SetFileName.
    EXPECT_EQ(entry->ShortName(), "c.NEF");
}

TEST_F(BurnFiles, ANewEntryIsUnburnedAndResetForgetsTheDisc) {
    auto* a = static_cast<TBurnFile*>(List->Add());
    auto* b = static_cast<TBurnFile*>(List->Add());
    EXPECT_EQ(a->DriveLetter(), ' ');
    EXPECT_FALSE(a->IsBurned());
    EXPECT_FALSE(List->HasBurnedFiles());
    EXPECT_TRUE(List->HasUnburnedFiles());
    a->SetDiscNumber(3);
    a->SetDiscVolumeName("HOLIDAY");
    a->SetDriveLetter('E');
    EXPECT_TRUE(List->HasBurnedFiles());
    EXPECT_TRUE(List->HasUnburnedFiles());
    // The disc number alone makes b count as burned; it gets no volume name or drive letter.
    b->SetDiscNumber(3);
    EXPECT_FALSE(List->HasUnburnedFiles());
    List->Reset();
    for (TBurnFile* e : {a, b}) {
        EXPECT_EQ(e->DiscNumber(), 0);
        EXPECT_EQ(e->DiscVolumeName(), "");
        EXPECT_EQ(e->DriveLetter(), ' ');
    }
}

TEST_F(BurnFiles, ADuplicateIsAnotherEntryOfTheSameFolderAndFileIgnoringCase) {
    testkit::TempDir dir;
    const std::string file = dir.File("a.png");
    testkit::WriteFileBytes(file, "12345");
    TBurnFile* first = List->AddFile("\\Photos\\", file, "k1", false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->TargetFolder(), "Photos") << "leading and trailing delimiters go";
    EXPECT_EQ(first->FileSize(), 5);
    EXPECT_FALSE(List->IsDuplicate(first)) << "an entry is no duplicate of itself";
    EXPECT_EQ(List->AddFile("PHOTOS", file, "k2", false), nullptr);
    EXPECT_EQ(List->FindFileName("photos", file), first);
    // Allowed duplicates are still refused once the entry exists: the list never holds one file twice.
    EXPECT_EQ(List->AddFile("Photos", file, "k3", true), nullptr);
    EXPECT_NE(List->AddFile("Other", file, "k4", false), nullptr);
    EXPECT_EQ(List->Count(), 2);
    // A file that is not there still gets an entry, with size 0; the result is used without a null
    // check.
    EXPECT_EQ(List->AddFile("Photos", dir.File("missing.png"), "k5", false)->FileSize(), 0);
}

TEST_F(BurnFiles, APictureBringsItsSidecarsAlong) {
    testkit::TempDir dir;
    testkit::WriteFileBytes(dir.File("a.jpg"), "jpeg");
    testkit::WriteFileBytes(dir.File("a.XMP"), "xmp");
    TBurnFile* entry = List->AddFile("Photos", dir.File("a.jpg"), "ref", false);
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(List->Count(), 2);
    EXPECT_EQ(List->Items(1)->FileName(), dir.File("a.XMP"));
    EXPECT_EQ(List->Items(1)->TargetFolder(), "Photos");
    EXPECT_EQ(List->FindFileName("photos", dir.File("a.XMP")), List->Items(1));
    EXPECT_EQ(List->AddFile("Photos", dir.File("a.jpg"), "ref", false), nullptr) << "nor its sidecars again";
    EXPECT_EQ(List->Count(), 2);
    EXPECT_EQ(entry->ReferenceID(), dir.File("a.jpg")) << "the picture is keyed by its name for its sidecars";
}

TEST_F(BurnFiles, FindReferenceIDIgnoresCase) {
    auto* a = static_cast<TBurnFile*>(List->Add());
    auto* b = static_cast<TBurnFile*>(List->Add());
    a->SetReferenceID("first");
    b->SetReferenceID("Second");
    EXPECT_EQ(List->FindReferenceID("SECOND"), b);
    EXPECT_EQ(List->FindReferenceID("third"), nullptr);
}

TEST_F(BurnFiles, UpdateDiscSerialTouchesOnlyThatDiscAndForgetsAnUnreadableOne) {
    auto* a = static_cast<TBurnFile*>(List->Add());
    auto* b = static_cast<TBurnFile*>(List->Add());
    a->SetDiscNumber(1);
    a->SetDiscSerial(77);
    a->SetDriveLetter('Q');
    b->SetDiscNumber(2);
    b->SetDiscSerial(88);
    List->UpdateDiscSerial(1);
    // The serial 77 drops to 0 because no disc can be read in drive Q, while b is on disc 2 and
    // keeps 88.
    EXPECT_EQ(a->DiscSerial(), 0u);
    EXPECT_EQ(b->DiscSerial(), 88u);
}

} // namespace
} // namespace zf
