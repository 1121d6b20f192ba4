// The file commands in a temporary tree: names for another format, saving under masks (values from the
// picture's metadata cannot leave its folder), loading another file's pixels, renaming by a rule.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "effects/processor/tests/processor_fixture.h"
#include "effects/rename_settings.h"
#include "effects/save_settings.h"
#include "testkit/write_contract.h"

namespace zf {
namespace {

namespace fs = std::filesystem;

class CommandsTest : public TProcessorTest {
protected:
    Owned<TEffectProcessor> Processor = MakeOwned<TEffectProcessor>(nullptr, true);
    // The pictures live one level below the temporary directory, so a name that climbs out of
    // their folder would land where a test can look for it. Creating the folder again does no
    // harm, so this can be called at any time; the closing slash lets names be appended directly.
    std::string Folder() {
        fs::create_directories(FDir.Path() / "pics");
        return FDir.File("pics") + "/";
    }
    // The item only gets its file name; a test that needs pixels has to call Load. The exiftool
    // arguments go to the shell as they are, so the caller does the quoting.
    Owned<TImageItem> Jpeg(const std::string& name, const std::string& exiftoolArgs = "") {
        const std::string file = Folder() + name;
        testkit::MustRunTool("convert -size 32x24 xc:'#4080C0' " + Quoted(file));
        if (!exiftoolArgs.empty())
            testkit::MustRunTool("exiftool -q -overwrite_original " + exiftoolArgs + " " + Quoted(file));
        auto item = MakeOwned<TImageItem>();
        item->SetFileName(file);
        return item;
    }
    std::string Size(const std::string& file) { return testkit::MustRunTool("identify -format '%wx%h' " + Quoted(file)); }
};

TEST_F(CommandsTest, ConvertKeepsTheLetterCaseOfTheExtension) {
    auto settings = MakeOwned<TSaveSettings>(nullptr);
    settings->SetOutputFormat(".tif");
    struct Case {
        const char* name;
        const char* expected;
    };
    // An extension all in capitals gives .TIF, and a mixed one such as .Jpg gives .tif. One
    // without letters, .123, also gets the capitals. Only the name on the item changes, so none of
    // these files has to exist.
    for (const Case& c : {Case{"/p/IMG_1.JPG", "/p/IMG_1.TIF"}, Case{"/p/img_1.jpg", "/p/img_1.tif"},
                          Case{"/p/img_1.Jpg", "/p/img_1.tif"}, Case{"/p/img_1.123", "/p/img_1.TIF"}}) {
        auto item = MakeOwned<TImageItem>();
        item->SetFileName(c.name);
        Processor->CommandConvert(item.get(), settings.get());
        EXPECT_EQ(item->FileName(), c.expected) << c.name;
    }
}

TEST_F(CommandsTest, SaveWritesBelowThePicturesFolder) {
    // The camera model holds a path that climbs two levels, to be used as a file name further
    // down.
    auto item = Jpeg("p.jpg", "'-Model=../../x'");
    item->Load(false, false, false);
    Processor->EffectNegative(item.get());
    ASSERT_TRUE(Processor->CanUndo());
    auto settings = MakeOwned<TSaveSettings>(nullptr);
    // A relative mask counts from the picture's own folder. The sub folder does not exist yet, so
    // the save has to create it.
    settings->SetFileName("sub/%FileName.jpg");
    settings->SetOutputFormat(".jpg");
    settings->SetSourceFileName(item->FileName());
    Processor->CommandSave(item.get(), settings.get());
    EXPECT_EQ(Size(Folder() + "sub/p.jpg"), "32x24");
    // The remark reports the file written, while the item keeps the name it was loaded from.
    EXPECT_EQ(item->Remark(), Folder() + "sub/p.jpg");
    EXPECT_EQ(item->FileName(), Folder() + "p.jpg");
    EXPECT_FALSE(Processor->CanUndo()); // a save ends the undo list

    // A value from the picture cannot climb out of the folder.
    settings->SetFileName("%exif:Model.jpg");
    // The model would give ../../x.jpg, two levels above the picture's folder. Only the last part
    // may survive, so the file becomes x.jpg beside the picture, and both levels above are checked
    // for strays.
    Processor->CommandSave(item.get(), settings.get());
    EXPECT_TRUE(fs::exists(Folder() + "x.jpg"));
    EXPECT_FALSE(fs::exists(FDir.Path().parent_path() / "x.jpg"));
    EXPECT_FALSE(fs::exists(FDir.Path() / "x.jpg"));

    // The name taken already: a counter makes a new one.
    Processor->CommandSave(item.get(), settings.get());
    // The settings are the same as for the save before, so x.jpg is in the way and the counter
    // starts at 001.
    EXPECT_TRUE(fs::exists(Folder() + "x(001).jpg"));

    // The picture's own file is not overwritten unless allowed.
    settings->SetFileName(Folder() + "p.jpg");
    const std::string before = testkit::ReadFileBytes(Folder() + "p.jpg");
    // The refusal is silent: nothing is thrown, and the comparison of the bytes is what shows that
    // the file was left alone.
    Processor->CommandSave(item.get(), settings.get());
    EXPECT_EQ(testkit::ReadFileBytes(Folder() + "p.jpg"), before);
}

TEST_F(CommandsTest, ASaveThatFailsIsAFailureAndNamesNoFile) {
    // No file can be made in /proc: the save fails, and the step says so rather than recording the name
    // (a batch listed it among the files written).
    auto item = Jpeg("p.jpg");
    // The negative gives the undo list a step, so the last check can tell a kept list from one
    // that was empty all along.
    item->Load(false, false, false);
    Processor->EffectNegative(item.get());
    auto settings = MakeOwned<TSaveSettings>(nullptr);
    settings->SetFileName("/proc/zf-never-written.jpg");
    settings->SetOutputFormat(".jpg");
    settings->SetSourceFileName(item->FileName());
    EXPECT_THROW(Processor->CommandSave(item.get(), settings.get()), Exception);
    // An empty remark is how a caller sees that no file was written, so it must not be set before
    // the save has succeeded.
    EXPECT_EQ(item->Remark(), "");
    EXPECT_EQ(item->FileName(), Folder() + "p.jpg");
    EXPECT_FALSE(fs::exists("/proc/zf-never-written.jpg"));
    EXPECT_TRUE(Processor->CanUndo()) << "nothing was saved, so the undo list stays";
}

TEST_F(CommandsTest, TheProcessorsSaveKeepsTheWriteContract) {
    testkit::TWriterUnderTest writer;
    writer.Name = "TEffectProcessor::EffectSave";
    writer.TargetName = "picture.jpg";
    // The old file carries a size and an artist that the read-back below asks for again, so the
    // three places have to change together. The artist shows whether the metadata survives the
    // save as well as the pixels.
    writer.MakeOld = [](const std::string& path) {
        testkit::MustRunTool("convert -size 200x150 plasma:fractal -seed 6 " + Quoted(path) +
                             " && exiftool -q -overwrite_original -Artist=Ann " + Quoted(path));
    };
    TEffectProcessor* processor = Processor.get();
    // Source and target are the same file, so this exercises replacing a picture in place. Each
    // call makes a new item, and nothing is carried over from an earlier attempt.
    writer.Write = [processor](const std::string& target) {
        auto item = MakeOwned<TImageItem>();
        item->SetFileName(target);
        item->Load(false, false, false);
        processor->EffectNegative(item.get());
        auto settings = MakeOwned<TSaveSettings>(nullptr);
        settings->SetFileName(target);
        settings->SetSourceFileName(target);
        return processor->EffectSave(item.get(), settings.get(), false);
    };
    writer.ReadBack = [](const std::string& file) { return JpegReadBack(file, "200x150", "Ann"); };
    testkit::ExpectWriteContract(writer);
}

TEST_F(CommandsTest, LoadTakesAnotherFilesPixels) {
    auto item = Jpeg("p.jpg");
    const std::string other = Folder() + "other.png";
    testkit::MustRunTool("convert -size 5x4 xc:red " + Quoted(other));
    // Only the pixels are exchanged. The item keeps its own name, so a later save would not be
    // aimed at other.png.
    Processor->CommandLoad(item.get(), other, false, false);
    EXPECT_EQ(item->FileName(), Folder() + "p.jpg");
    EXPECT_EQ(item->Graphic()->Width(), 5);
    // A file that is not there is no error here; the pixels loaded before, 5 wide, stay.
    Processor->CommandLoad(item.get(), Folder() + "missing.png", false, false);
    EXPECT_EQ(item->Graphic()->Width(), 5);
}

TEST_F(CommandsTest, RenameFollowsTheRuleWithinTheFolder) {
    auto item = Jpeg("p.jpg");
    auto rule = MakeOwned<TRenameSettings>(nullptr);
    // The folder part of the mask is dropped and the mask has no extension, so p.jpg becomes
    // p_new.jpg in the folder it was in.
    rule->SetMask("../elsewhere/%FileName_new");
    rule->SetUnique(false);
    Processor->CommandRename(item.get(), rule.get(), nullptr, nullptr);
    EXPECT_EQ(item->FileName(), Folder() + "p_new.jpg");
    EXPECT_TRUE(fs::exists(Folder() + "p_new.jpg"));
    EXPECT_FALSE(fs::exists(Folder() + "p.jpg"));

    // Only the letter case changes: no question, the file follows.
    rule->SetMask("%FileName");
    // The capitals apply to the name and not to the extension, so p_new.jpg becomes P_NEW.jpg.
    rule->SetCaseSetting(csUpperCase);
    Processor->CommandRename(item.get(), rule.get(), nullptr, nullptr);
    EXPECT_EQ(item->FileName(), Folder() + "P_NEW.jpg");

    // A taken name: never replaced unless the caller says so.
    auto other = Jpeg("taken.jpg");
    rule->SetMask("taken");
    rule->SetCaseSetting(csAsIs);
    Processor->SetOverwritePolicy(opNever);
    Processor->CommandRename(item.get(), rule.get(), nullptr, nullptr);
    EXPECT_EQ(item->FileName(), Folder() + "P_NEW.jpg");
    // Off the main thread a question would count as No.
    Processor->SetOverwritePolicy(opAsk);
    // The join makes sure that the rename has come to its end before the name is read. The item is
    // unchanged because nobody could be asked.
    std::thread([&] { Processor->CommandRename(item.get(), rule.get(), nullptr, nullptr); }).join();
    EXPECT_EQ(item->FileName(), Folder() + "P_NEW.jpg");
    EXPECT_TRUE(fs::exists(Folder() + "taken.jpg"));
    // Now the file in the way is replaced: taken.jpg is the renamed picture and the old name is
    // gone.
    Processor->SetOverwritePolicy(opAlways);
    Processor->CommandRename(item.get(), rule.get(), nullptr, nullptr);
    EXPECT_EQ(item->FileName(), Folder() + "taken.jpg");
    EXPECT_FALSE(fs::exists(Folder() + "P_NEW.jpg"));

    // With Unique the taken name gets a counter.
    auto third = Jpeg("third.jpg");
    rule->SetUnique(true);
    // The policy still allows replacing, yet the counter comes first: taken.jpg stays and the
    // third picture becomes taken(001).jpg.
    Processor->CommandRename(third.get(), rule.get(), nullptr, nullptr);
    EXPECT_EQ(third->FileName(), Folder() + "taken(001).jpg");
}

} // namespace
} // namespace zf
