// Batches over a temporary tree: the collection tree mirrored below the output folder, a broken picture
// logged while the run goes on, rename questions answered by the caller's policy, the final save left to an
// explicit save step, names from metadata kept inside the output folder, and the batch file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "effects/batch/batch_processor.h"
#include "effects/effect_object.h"
#include "effects/processor/tests/processor_fixture.h"
#include "effects/rename_settings.h"
#include "effects/save_settings.h"
#include "framework/log.h"
#include "model/image_collection.h"
#include "model/image_items.h"
#include "rtl/string_list.h"
#include "testkit/run_tool.h"

namespace zf {
namespace {

namespace fs = std::filesystem;

class BatchTest : public TProcessorTest {
protected:
    std::string Folder(const std::string& name) {
        fs::create_directories(FDir.Path() / name);
        return FDir.File(name) + "/";
    }
    // An 8x4 JPEG whose top-left quarter is red and the rest blue, so that a mirror either way shows.
    std::string Jpeg(const std::string& name, const std::string& exiftoolArgs = "") {
        const std::string file = Folder("pics") + name;
        testkit::MustRunTool("convert -size 8x4 xc:blue -fill red -draw 'rectangle 0,0 3,1' -quality 100 " + Quoted(file));
        if (!exiftoolArgs.empty())
            testkit::MustRunTool("exiftool -q -overwrite_original " + exiftoolArgs + " " + Quoted(file));
        return file;
    }
    static TImageItem* AddPicture(TImageCollection* collection, const std::string& file) {
        auto* item = static_cast<TImageItem*>(collection->Items()->Add());
        item->SetFileName(file);
        item->UpdateFileInfoBase();
        return item;
    }
    // Whether djpeg decodes the file whole, and the colour of its top-left pixel as ImageMagick reads it.
    static bool Decodes(const std::string& file) {
        return testkit::RunTool("djpeg -outfile /dev/null " + Quoted(file) + " 2>&1").empty() && fs::exists(file);
    }
    static std::string LeftColour(const std::string& file) {
        return testkit::MustRunTool("convert " + Quoted(file) + " -format '%[fx:u.p{0,0}.r>0.5?1:0]%[fx:u.p{0,0}.b>0.5?1:0]' info:");
    }
    static std::string Text(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    Owned<TBatchEffectProcessor> Batch = MakeOwned<TBatchEffectProcessor>();
};

TEST_F(BatchTest, MirrorsTheCollectionTreeBelowTheOutputFolderAndLogsABrokenPicture) {
    const std::string out = FDir.File("out");
    AddPicture(Batch->Collection(), Jpeg("a.jpg"));
    const std::string broken = Folder("pics") + "broken.jpg";
    testkit::WriteFileBytes(broken, std::string("\xFF\xD8\xFF\xE0 not a picture at all", 25));
    AddPicture(Batch->Collection(), broken);
    AddPicture(Batch->Collection(), Jpeg("after.jpg"));
    TImageCollection* trips = Batch->Collection()->SubFolders()->AddCollection();
    trips->SetCollectionName("Trips");
    AddPicture(trips, Jpeg("b.jpg"));
    TImageCollection* unnamed = Batch->Collection()->SubFolders()->AddCollection();
    unnamed->SetCollectionName("  ");
    AddPicture(unnamed, Jpeg("c.jpg"));
    TImageCollection* sneaky = Batch->Collection()->SubFolders()->AddCollection();
    sneaky->SetCollectionName("..");
    AddPicture(sneaky, Jpeg("d.jpg"));

    Batch->Effects()->AddEffect(efFlipHorizontal);
    Batch->SetOutputFolder(out);
    auto outputs = MakeOwned<TStringList>();
    Batch->Apply(outputs.get(), true);

    for (const char* file : {"a.jpg", "after.jpg", "Trips/b.jpg", "SubFolder2/c.jpg"}) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(Decodes(out + "/" + file));
        EXPECT_EQ(LeftColour(out + "/" + file), "01"); // mirrored: blue in the corner
    }
    EXPECT_EQ(LeftColour(FDir.File("pics/a.jpg")), "10") << "the source stays as it was";
    EXPECT_FALSE(fs::exists(out + "/broken.jpg"));
    // ".." is a folder below the output folder, not a way out of it.
    EXPECT_FALSE(fs::exists(FDir.File("d.jpg")));
    int below = 0;
    for (const auto& entry : fs::recursive_directory_iterator(out))
        if (entry.path().filename() == "d.jpg") ++below;
    EXPECT_EQ(below, 1);

    ASSERT_EQ(Batch->Log()->Count(), 1);
    EXPECT_NE(Batch->Log()->Items(0)->LogText().find(broken + ": "), std::string::npos);
    EXPECT_EQ(Batch->Log()->Items(0)->LogCaption().rfind("Batch: ", 0), 0u);
    // Every result of the run, sub-collections included, is listed once.
    EXPECT_EQ(outputs->Count(), 5);
    EXPECT_EQ(Batch->Files()->Count(), 5);
}

TEST_F(BatchTest, WithoutStepsCopiesEveryPictureAndListsIt) {
    const std::string out = FDir.File("copies");
    const std::string a = Jpeg("a.jpg"), b = Jpeg("b.jpg");
    auto files = MakeOwned<TStringList>();
    files->Add(a);
    files->Add(b);
    Batch->SetOutputFolder(out);
    Batch->SetBroadcastChanges(true); // announced to whoever listens; nothing here, and nothing breaks
    auto outputs = MakeOwned<TStringList>();
    Batch->ApplyToFiles(files.get(), outputs.get(), true);
    ASSERT_EQ(outputs->Count(), 2);
    EXPECT_EQ(outputs->Strings(0), out + "/a.jpg");
    EXPECT_EQ(Text(out + "/a.jpg"), Text(a));
    EXPECT_EQ(Text(out + "/b.jpg"), Text(b));
    EXPECT_EQ(Batch->ItemsList(), nullptr);
}

struct OverwriteCase {
    TBatchOverwrite Answer;
    bool Replaced; // taken.jpg holds a result afterwards
};

TEST_F(BatchTest, ARenameOntoAnExistingFileFollowsThePolicy) {
    for (const OverwriteCase& c : {OverwriteCase{boNo, false}, OverwriteCase{boCancel, false},
                                   OverwriteCase{boYes, true}}) {
        SCOPED_TRACE(int(c.Answer));
        fs::remove_all(FDir.File("out"));
        const std::string out = Folder("out");
        testkit::WriteFileBytes(out + "taken.jpg", "the user's own file");
        auto batch = MakeOwned<TBatchEffectProcessor>();
        batch->Effects()->AddEffect(efFlipHorizontal);
        TEffectObject* rename = batch->Effects()->AddEffect(efRename);
        rename->RenameSettings()->SetUnique(false);
        rename->RenameSettings()->SetMask("taken.jpg");
        batch->SetOutputFolder(out);
        int asked = 0;
        batch->SetOverwritePolicy(boAsk);
        batch->SetOnOverwriteQuestion([&](const std::string& fileName) {
            EXPECT_EQ(fileName, out + "taken.jpg");
            ++asked;
            return c.Answer;
        });
        auto files = MakeOwned<TStringList>();
        files->Add(Jpeg("a.jpg"));
        files->Add(Jpeg("b.jpg"));
        batch->ApplyToFiles(files.get(), nullptr, true);
        if (c.Replaced) {
            EXPECT_TRUE(Decodes(out + "taken.jpg"));
        } else {
            EXPECT_EQ(Text(out + "taken.jpg"), "the user's own file");
            EXPECT_FALSE(fs::exists(out + "a.jpg")) << "No writes nothing for that picture";
        }
        EXPECT_EQ(asked, c.Answer == boCancel ? 1 : 2); // once per picture
        EXPECT_EQ(batch->Canceled(), c.Answer == boCancel);
        EXPECT_EQ(fs::exists(out + "b.jpg"), false);
        EXPECT_EQ(batch->Log()->Count(), 0);
    }
}

TEST_F(BatchTest, WithoutAPolicyARenameNeverOverwrites) {
    const std::string out = Folder("out");
    testkit::WriteFileBytes(out + "taken.jpg", "keep me");
    Batch->Effects()->AddEffect(efFlipHorizontal);
    TEffectObject* rename = Batch->Effects()->AddEffect(efRename);
    rename->RenameSettings()->SetUnique(false);
    rename->RenameSettings()->SetMask("taken.jpg");
    Batch->SetOutputFolder(out);
    Batch->ApplyToFile(Jpeg("a.jpg"), nullptr, true);
    EXPECT_EQ(Text(out + "taken.jpg"), "keep me");
    // An earlier result in the output folder is not replaced unasked either.
    auto again = MakeOwned<TBatchEffectProcessor>();
    again->Effects()->AddEffect(efFlipHorizontal);
    again->SetOutputFolder(out);
    testkit::WriteFileBytes(out + "a.jpg", "an older result");
    again->ApplyToFile(FDir.File("pics/a.jpg"), nullptr, true);
    EXPECT_EQ(Text(out + "a.jpg"), "an older result");
    again->SaveSettings()->SetAllowOverwrite(true);
    again->ApplyToFile(FDir.File("pics/a.jpg"), nullptr, true);
    EXPECT_TRUE(Decodes(out + "a.jpg"));
}

TEST_F(BatchTest, ANameFromMetadataStaysInsideTheOutputFolder) {
    const std::string out = Folder("deep/out");
    Batch->Effects()->AddEffect(efFlipHorizontal);
    TEffectObject* rename = Batch->Effects()->AddEffect(efRename);
    rename->RenameSettings()->SetMask("%exif:Model.jpg");
    Batch->SetOutputFolder(out);
    Batch->ApplyToFile(Jpeg("a.jpg", "'-Model=../../x'"), nullptr, true);
    EXPECT_TRUE(Decodes(out + "x.jpg"));
    EXPECT_FALSE(fs::exists(FDir.File("x.jpg")));
    EXPECT_FALSE(fs::exists(FDir.File("deep/x.jpg")));
    EXPECT_EQ(Batch->Log()->Count(), 0);
}

TEST_F(BatchTest, ASaveStepAtTheEndReplacesTheFinalSave) {
    for (bool saveLast : {true, false}) {
        SCOPED_TRACE(saveLast);
        fs::remove_all(FDir.File("out"));
        const std::string out = Folder("out");
        auto batch = MakeOwned<TBatchEffectProcessor>();
        auto addSave = [&] {
            TEffectObject* save = batch->Effects()->AddEffect(efSave);
            save->SaveSettings()->SetFileName("saved.jpg");
        };
        if (!saveLast) addSave();
        batch->Effects()->AddEffect(efFlipHorizontal);
        if (saveLast) addSave();
        batch->SetOutputFolder(out);
        batch->ApplyToFile(Jpeg("a.jpg"), nullptr, true);
        EXPECT_EQ(batch->Log()->Count(), 0);
        EXPECT_TRUE(Decodes(out + "saved.jpg"));
        EXPECT_EQ(fs::exists(out + "a.jpg"), !saveLast);
        ASSERT_GE(batch->Files()->Count(), 1);
        EXPECT_EQ(batch->Files()->Strings(0), out + "saved.jpg");
    }
}

TEST_F(BatchTest, SaveFalseWritesNothingAndADisabledStepIsSkipped) {
    const std::string out = Folder("out");
    Batch->Effects()->AddEffect(efFlipHorizontal)->SetEnabled(false);
    Batch->Effects()->AddEffect(efNegative);
    Batch->SetOutputFolder(out);
    const std::string a = Jpeg("a.jpg");
    auto item = MakeOwned<TImageItem>();
    item->SetFileName(a);
    item->Load(false, false, false);
    Batch->ApplyToImage(item.get(), nullptr, false);
    EXPECT_FALSE(fs::exists(out + "a.jpg"));
    // The item's own pixels took the steps: negated, not mirrored (the red corner becomes cyan).
    const uint32_t left = item->Graphic()->Bitmap()->Pixels(0, 0);
    EXPECT_LT((left >> 16) & 255, 64u);
    EXPECT_GT(left & 255, 192u);
}

TEST_F(BatchTest, CaptionAndTheBatchFile) {
    Batch->SetName("_temp");
    EXPECT_EQ(Batch->Caption(), "untitled");
    Batch->Effects()->AddEffect(efFlipHorizontal);
    Batch->Effects()->AddEffect(efNegative);
    EXPECT_EQ(Batch->Caption(), EffectCaptions[efFlipHorizontal] + "," + EffectCaptions[efNegative]);
    Batch->SetOutputFolder("/somewhere/out");
    AddPicture(Batch->Collection(), Jpeg("a.jpg"));
    const std::string file = FDir.File("batches/flip.cvbatch");
    Batch->Save(file, false);
    EXPECT_EQ(Batch->Caption(), "flip");
    EXPECT_EQ(Batch->Collection()->Items()->Count(), 1) << "the pictures come back after the save";

    auto loaded = MakeOwned<TBatchEffectProcessor>();
    loaded->Load(file, false);
    ASSERT_EQ(loaded->Effects()->Count(), 2);
    EXPECT_EQ(loaded->Effects()->Items(1)->Effect(), efNegative);
    EXPECT_EQ(loaded->OutputFolder(), "/somewhere/out");
    EXPECT_EQ(loaded->Collection()->Items()->Count(), 0) << "without SaveImages the file holds no pictures";
}

TEST_F(BatchTest, RenameCountersNumberEachPictureByItsPlace) {
    const std::string out = Folder("numbered");
    // Files, a collection, and a collection with a picture that cannot be read in the middle.
    auto files = MakeOwned<TStringList>();
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) files->Add(Jpeg(name));
    auto byFiles = MakeOwned<TBatchEffectProcessor>();
    byFiles->Effects()->AddEffect(efFlipHorizontal);
    byFiles->Effects()->AddEffect(efRename)->RenameSettings()->SetMask("file%ImageIndex.jpg");
    byFiles->SetOutputFolder(out);
    byFiles->ApplyToFiles(files.get(), nullptr, true);
    for (const char* name : {"file1.jpg", "file2.jpg", "file3.jpg"}) EXPECT_TRUE(Decodes(out + name)) << name;
    EXPECT_FALSE(fs::exists(out + "file0.jpg"));

    const std::string broken = Folder("pics") + "broken.jpg";
    testkit::WriteFileBytes(broken, std::string("\xFF\xD8\xFF\xE0 not a picture at all", 25));
    TImageItem* first = AddPicture(Batch->Collection(), FDir.File("pics/a.jpg"));
    AddPicture(Batch->Collection(), broken);
    TImageItem* third = AddPicture(Batch->Collection(), FDir.File("pics/b.jpg"));
    Batch->Effects()->AddEffect(efFlipHorizontal);
    Batch->Effects()->AddEffect(efRename)->RenameSettings()->SetMask("item%ImageIndex.jpg");
    Batch->SetOutputFolder(out);
    int seenCount = 0;
    Batch->SetOnBeforeEffect([&](TObject*, TImageItem* item, TEffectObject*) {
        seenCount = item->Collection()->Count();
    });
    Batch->Apply(nullptr, true);
    EXPECT_TRUE(Decodes(out + "item1.jpg"));
    EXPECT_TRUE(Decodes(out + "item3.jpg"));
    EXPECT_EQ(Batch->Log()->Count(), 1);
    EXPECT_EQ(seenCount, 4) << "the work copy stands beside its source during the steps";
    // The copies left the list again, also after the failed picture.
    TImageItems* items = Batch->Collection()->Items();
    ASSERT_EQ(items->Count(), 3);
    EXPECT_EQ(items->Items(0), first);
    EXPECT_EQ(items->Items(2), third);
    EXPECT_EQ(first->FileName(), FDir.File("pics/a.jpg"));

    // Without a rename step the list is left alone.
    auto plain = MakeOwned<TBatchEffectProcessor>();
    AddPicture(plain->Collection(), FDir.File("pics/c.jpg"));
    plain->Effects()->AddEffect(efFlipHorizontal);
    plain->SetOutputFolder(Folder("plain"));
    plain->SetOnBeforeEffect([&](TObject*, TImageItem* item, TEffectObject*) {
        seenCount = item->Collection()->Count();
    });
    plain->Apply(nullptr, true);
    EXPECT_EQ(seenCount, 1);
}

} // namespace
} // namespace zf
