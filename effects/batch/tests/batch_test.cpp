// Batches over a temporary tree: the collection tree mirrored below the output folder, a broken picture
// logged while the run goes on, rename questions answered by the caller's policy, the final save left to an
// explicit save step, names from metadata kept inside the output folder, results of pictures with the same
// name kept apart, replaced files kept until their successor is whole, and the batch file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <new>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "effects/batch/batch_processor.h"
#include "effects/effect_object.h"
#include "effects/processor/tests/processor_fixture.h"
#include "effects/rename_settings.h"
#include "effects/save_settings.h"
#include "framework/log.h"
#include "framework/progress.h"
#include "framework/script_objects/custom_scripting.h"
#include "model/image_collection.h"
#include "model/image_details.h"
#include "model/image_items.h"
#include "model/resize_settings.h"
#include "platform/lcl/cursors.h"
#include "platform/lcl/screen.h"
#include "rtl/string_list.h"
#include "testkit/run_tool.h"
#include "testkit/write_contract.h"

namespace zf {
namespace {

namespace fs = std::filesystem;

// Drives batches over small JPEGs made in a temporary folder and judges them by the files on disk,
// the Log and the Files list. A test makes pictures, adds steps, sets an output folder where one
// is wanted and starts a run through Apply, ApplyToFiles, ApplyToFile or ApplyToImage. A picture's
// failure is expected as a log entry and not as an exception, so the Log's count is checked before
// its first entry is read. The fixture's Batch is new for each test; tests that loop over cases
// make a local one per round, because steps would otherwise pile up. Callbacks set on the batch
// inject failures and watch the run from inside.
class BatchTest : public TProcessorTest {
protected:
    // Creates missing parents too and does nothing for a folder that exists. The result ends in a
    // slash, so callers append a bare file name; pass FDir.File instead where no trailing slash is
    // wanted.
    std::string Folder(const std::string& name) {
        fs::create_directories(FDir.Path() / name);
        return FDir.File(name) + "/";
    }
    // An 8x4 JPEG whose top-left quarter is red and the rest blue, so that a mirror either way shows.
    std::string Jpeg(const std::string& name, const std::string& exiftoolArgs = "") {
        // Pictures land in "pics", and a second call with the same name writes the file anew.
        const std::string file = Folder("pics") + name;
        // The rectangle's corners are inclusive: 0,0 to 3,1 covers 4x2 of the 8x4 pixels. After a
        // horizontal mirror the top-left corner is therefore blue.
        testkit::MustRunTool("convert -size 8x4 xc:blue -fill red -draw 'rectangle 0,0 3,1' -quality 100 " + Quoted(file));
        // With -overwrite_original exiftool leaves no backup copy beside the picture.
        if (!exiftoolArgs.empty())
            testkit::MustRunTool("exiftool -q -overwrite_original " + exiftoolArgs + " " + Quoted(file));
        return file;
    }
    // The collection's list makes the item, so the returned pointer is borrowed and callers do not
    // free it. The file name is set before the file information is updated.
    static TImageItem* AddPicture(TImageCollection* collection, const std::string& file) {
        auto* item = static_cast<TImageItem*>(collection->Items()->Add());
        item->SetFileName(file);
        item->UpdateFileInfoBase();
        return item;
    }
    // Whether djpeg decodes the file whole, and the colour of its top-left pixel as ImageMagick reads it.
    static bool Decodes(const std::string& file) {
        // djpeg is silent on success and its messages are caught through 2>&1, so even a mere
        // warning about damaged data counts as not decoded.
        return testkit::RunTool("djpeg -outfile /dev/null " + Quoted(file) + " 2>&1").empty() && fs::exists(file);
    }
    static std::string LeftColour(const std::string& file) {
        // Gives two digits, red above one half and then blue above one half: "10" is the red
        // corner of an untouched picture, "01" the blue one of a mirrored picture.
        return testkit::MustRunTool("convert " + Quoted(file) + " -format '%[fx:u.p{0,0}.r>0.5?1:0]%[fx:u.p{0,0}.b>0.5?1:0]' info:");
    }
    static std::string Text(const std::string& file) {
        // Binary mode keeps the bytes as they are. A missing file reads as an empty string, so
        // comparing two absent files would succeed; expected texts should not be empty.
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    Owned<TBatchEffectProcessor> Batch = MakeOwned<TBatchEffectProcessor>();
};

// Six pictures go in, three in the root collection and one in each of three sub-collections. One
// is broken, which leaves five results.
TEST_F(BatchTest, MirrorsTheCollectionTreeBelowTheOutputFolderAndLogsABrokenPicture) {
    const std::string out = FDir.File("out");
    AddPicture(Batch->Collection(), Jpeg("a.jpg"));
    const std::string broken = Folder("pics") + "broken.jpg";
    // The length is given explicitly and covers the whole text. The name promises a JPEG while the
    // content is mostly plain words, so the picture fails on being read.
    testkit::WriteFileBytes(broken, std::string("\xFF\xD8\xFF\xE0 not a picture at all", 25));
    AddPicture(Batch->Collection(), broken);
    // Stands behind the broken picture, so its result proves that the run went on.
    AddPicture(Batch->Collection(), Jpeg("after.jpg"));
    TImageCollection* trips = Batch->Collection()->SubFolders()->AddCollection();
    trips->SetCollectionName("Trips");
    AddPicture(trips, Jpeg("b.jpg"));
    TImageCollection* unnamed = Batch->Collection()->SubFolders()->AddCollection();
    // A name of blanks counts as no name. The folder is then called after its place among the
    // sub-folders, counted from one: "Trips" is the first, this one the second, hence SubFolder2
    // below.
    unnamed->SetCollectionName("  ");
    AddPicture(unnamed, Jpeg("c.jpg"));
    TImageCollection* sneaky = Batch->Collection()->SubFolders()->AddCollection();
    sneaky->SetCollectionName("..");
    AddPicture(sneaky, Jpeg("d.jpg"));

    Batch->Effects()->AddEffect(efFlipHorizontal);
    Batch->SetOutputFolder(out);
    // A result of an earlier run under the broken picture's name.
    Folder("out");
    testkit::WriteFileBytes(out + "/broken.jpg", "an earlier result");
    auto outputs = MakeOwned<TStringList>();
    Batch->Apply(outputs.get(), true);

    for (const char* file : {"a.jpg", "after.jpg", "Trips/b.jpg", "SubFolder2/c.jpg"}) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(Decodes(out + "/" + file));
        EXPECT_EQ(LeftColour(out + "/" + file), "01"); // mirrored: blue in the corner
    }
    EXPECT_EQ(LeftColour(FDir.File("pics/a.jpg")), "10") << "the source stays as it was";
    EXPECT_EQ(Text(out + "/broken.jpg"), "an earlier result") << "the crossed stand-in is not the picture";
    // ".." is a folder below the output folder, not a way out of it.
    EXPECT_FALSE(fs::exists(FDir.File("d.jpg")));
    int below = 0;
    // The whole tree is searched because the test does not fix which name replaces ".."; it asks
    // for exactly one d.jpg somewhere below the output folder.
    for (const auto& entry : fs::recursive_directory_iterator(out))
        if (entry.path().filename() == "d.jpg") ++below;
    EXPECT_EQ(below, 1);

    ASSERT_EQ(Batch->Log()->Count(), 1);
    // An entry reads as file, colon, message and a number in brackets, which may be negative.
    EXPECT_TRUE(std::regex_match(Batch->Log()->Items(0)->LogText(), std::regex(".*: .+ \\(-?[0-9]+\\)")))
        << Batch->Log()->Items(0)->LogText();
    EXPECT_NE(Batch->Log()->Items(0)->LogText().find(broken + ": "), std::string::npos);
    // Searching backwards from position 0 can match at the very start only, so this tests the
    // prefix.
    EXPECT_EQ(Batch->Log()->Items(0)->LogCaption().rfind("Batch: ", 0), 0u);
    // Every result of the run, sub-collections included, is listed once.
    EXPECT_EQ(outputs->Count(), 5);
    EXPECT_EQ(Batch->Files()->Count(), 5);

    // Shown before the run (a viewer leaves its crossed stand-in loaded): a failure all the same.
    TImageItem* shown = Batch->Collection()->Items()->Items(1);
    std::string error;
    shown->_Load(true, true, true, 160, false, error);
    // Needed for the search further down: an empty text would be found in any log entry and prove
    // nothing.
    ASSERT_FALSE(shown->PlaceholderText().empty());
    const std::string again = FDir.File("again");
    Batch->SetOutputFolder(again);
    Batch->Apply(nullptr, true);
    // One entry again, not two: the log of the first run does not carry over into the second.
    ASSERT_EQ(Batch->Log()->Count(), 1);
    EXPECT_NE(Batch->Log()->Items(0)->LogText().find(shown->PlaceholderText()), std::string::npos)
        << Batch->Log()->Items(0)->LogText();
    EXPECT_FALSE(fs::exists(again + "/broken.jpg"));
    EXPECT_TRUE(Decodes(again + "/a.jpg"));
}

// With no steps there is no reason to decode a picture, so the results must equal the sources byte
// for byte. A re-encoded JPEG would look alike and still fail here.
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

// Pairs the answer given to an overwrite question with what must become of the file asked about.
struct OverwriteCase {
    TBatchOverwrite Answer;
    bool Replaced; // taken.jpg holds a result afterwards
};

TEST_F(BatchTest, ARenameOntoAnExistingFileFollowsThePolicy) {
    for (const OverwriteCase& c : {OverwriteCase{boNo, false}, OverwriteCase{boCancel, false},
                                   OverwriteCase{boYes, true}}) {
        SCOPED_TRACE(int(c.Answer));
        // Clears the last round's results, so that the checks for missing files speak about this
        // round.
        fs::remove_all(FDir.File("out"));
        const std::string out = Folder("out");
        testkit::WriteFileBytes(out + "taken.jpg", "the user's own file");
        auto batch = MakeOwned<TBatchEffectProcessor>();
        batch->Effects()->AddEffect(efFlipHorizontal);
        TEffectObject* rename = batch->Effects()->AddEffect(efRename);
        // With Unique off both pictures get exactly taken.jpg, so the name clash is certain and
        // the question has to be asked.
        rename->RenameSettings()->SetUnique(false);
        rename->RenameSettings()->SetMask("taken.jpg");
        batch->SetOutputFolder(out);
        int asked = 0;
        batch->SetOverwritePolicy(boAsk);
        // The callback checks the full path it is asked about, counts the questions and gives the
        // same answer to both pictures.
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
        // No declines the first picture and the run goes on to the second, which asks again: 2.
        // Cancel ends the run at the first: 1. With Yes, b.jpg meets the result a.jpg has just
        // left under the same name, so that is 2 as well.
        EXPECT_EQ(asked, c.Answer == boCancel ? 1 : 2); // once per picture
        EXPECT_EQ(batch->Canceled(), c.Answer == boCancel);
        // Holds for the three answers: the rename gives the second picture the mask's name, so
        // nothing may appear under its old one.
        EXPECT_EQ(fs::exists(out + "b.jpg"), false);
        // An answer is the user's decision and not a failure, so even No and Cancel leave the log
        // empty.
        EXPECT_EQ(batch->Log()->Count(), 0);
    }
}

// No policy and no question callback are set here, so this pins down the default: existing files
// stay, both for a name made by a rename step and for the picture's own name.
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
    // The same batch runs again over the same picture with just this switch changed, so the
    // replacement below is the switch's doing.
    again->SaveSettings()->SetAllowOverwrite(true);
    again->ApplyToFile(FDir.File("pics/a.jpg"), nullptr, true);
    EXPECT_TRUE(Decodes(out + "a.jpg"));
}

// The output folder lies two levels deep on purpose. The model value "../../x" would climb from
// deep/out to the temporary folder itself, where a stray x.jpg can still be found and is removed
// with the rest.
TEST_F(BatchTest, ANameFromMetadataStaysInsideTheOutputFolder) {
    const std::string out = Folder("deep/out");
    Batch->Effects()->AddEffect(efFlipHorizontal);
    TEffectObject* rename = Batch->Effects()->AddEffect(efRename);
    rename->RenameSettings()->SetMask("%exif:Model.jpg");
    Batch->SetOutputFolder(out);
    Batch->ApplyToFile(Jpeg("a.jpg", "'-Model=../../x'"), nullptr, true);
    EXPECT_TRUE(Decodes(out + "x.jpg"));
    EXPECT_FALSE(fs::exists(FDir.File("x.jpg")));
    // One level up, in case a single ".." got through; x.jpg directly in the output folder is the
    // one accepted place.
    EXPECT_FALSE(fs::exists(FDir.File("deep/x.jpg")));
    EXPECT_EQ(Batch->Log()->Count(), 0);
}

TEST_F(BatchTest, AMaskWhoseFirstValueIsEmptyNeverLeavesTheOutputFolder) {
    // A scan has no camera model; "/" and ".." lose their slashes and dots on the way into the name.
    for (const char* model : {"", "'-Model=/'", "'-Model=..'"}) {
        SCOPED_TRACE(model);
        fs::remove_all(FDir.File("deep"));
        const std::string out = Folder("deep/out");
        auto batch = MakeOwned<TBatchEffectProcessor>();
        batch->Effects()->AddEffect(efFlipHorizontal);
        // With an empty model the mask begins with "/", which taken literally is a path from the
        // root: "/scan-1.jpg" for a picture called scan-1.
        batch->Effects()->AddEffect(efRename)->RenameSettings()->SetMask("%exif:Model/%FileName.jpg");
        batch->SetOutputFolder(out);
        // A name of this test's own, so that a result written into "/" is found (and taken away) for sure.
        const std::string name = "scan-" + FDir.Path().filename().string();
        batch->ApplyToFile(Jpeg(name + ".jpg", model), nullptr, true);
        EXPECT_FALSE(fs::remove("/" + name + ".jpg")) << "written into /";
        EXPECT_EQ(batch->Log()->Count(), 0);
        ASSERT_EQ(batch->Files()->Count(), 1);
        const std::string result = batch->Files()->Strings(0);
        // The empty first part drops out together with its slash, so the file lands directly in
        // the output folder and not in a nameless sub-folder.
        EXPECT_EQ(result, out + name + ".jpg");
        EXPECT_TRUE(Decodes(result));
    }
    // A relative mask of the output folder never turns into a folder from the root either.
    auto folderMask = MakeOwned<TBatchEffectProcessor>();
    folderMask->Effects()->AddEffect(efFlipHorizontal);
    // The model is empty here, so what is left of the mask is the full path of "elsewhere". A
    // rename mask falls back to the output folder, but an output folder has nothing to fall back
    // to, so this is logged as a failure.
    folderMask->SetOutputFolder("%exif:Model" + FDir.File("elsewhere"));
    folderMask->ApplyToFile(Jpeg("scan.jpg"), nullptr, true);
    ASSERT_EQ(folderMask->Log()->Count(), 1);
    EXPECT_NE(folderMask->Log()->Items(0)->LogText().find("a value at its start is empty"), std::string::npos)
        << folderMask->Log()->Items(0)->LogText();
    EXPECT_FALSE(fs::exists(FDir.File("elsewhere")));
    // A relative mask that climbs out is refused with the reason in the log; nothing is written anywhere.
    for (const char* mask : {"../%FileName.jpg", "sub/../../%FileName.jpg"}) {
        SCOPED_TRACE(mask);
        fs::remove_all(FDir.File("deep"));
        const std::string out = Folder("deep/out");
        auto batch = MakeOwned<TBatchEffectProcessor>();
        batch->Effects()->AddEffect(efFlipHorizontal);
        // Both masks end one level above the output folder. The first gives deep/out/../scan.jpg;
        // the second enters "sub" and climbs two levels. Both come to deep/scan.jpg, so looking
        // for ".." at the mask's start would not be enough.
        batch->Effects()->AddEffect(efRename)->RenameSettings()->SetMask(mask);
        batch->SetOutputFolder(out);
        batch->ApplyToFile(Jpeg("scan.jpg"), nullptr, true);
        ASSERT_EQ(batch->Log()->Count(), 1);
        EXPECT_NE(batch->Log()->Items(0)->LogText().find("nothing is written"), std::string::npos)
            << batch->Log()->Items(0)->LogText();
        EXPECT_EQ(batch->Files()->Count(), 0);
        // The iterator counts folders as well as files, so a "sub" folder created before the
        // refusal would also show up here.
        EXPECT_EQ(std::distance(fs::recursive_directory_iterator(FDir.File("deep")), {}), 1) << "only out itself";
    }
}

TEST_F(BatchTest, EveryMaskThatNamesAFileRefusesAnEmptyFirstValue) {
    // A scan has no camera model: "%exif:Model/..." would name a file in "/". A name of this test's own, so
    // that a file written there is found (and taken away) for sure.
    const std::string name = "scan-" + FDir.Path().filename().string();
    // Kind decides where the mask is stored, Extension completes the name the file would have in
    // "/". The backslash row demands that both kinds of slash are treated as separators.
    const struct {
        const char* Step;
        TEffect Kind;
        const char* Mask;
        const char* Extension;
    } steps[] = {
        {"save", efSave, "%exif:Model/%FileName.JPG", ".JPG"},
        {"save, with backslashes", efSave, "%exif:Model\\%FileName.JPG", ".JPG"},
        {"export XMP", efExportXMP, "%exif:Model/%FileName.xmp", ".xmp"},
    };
    for (const auto& c : steps) {
        SCOPED_TRACE(c.Step);
        // No output folder is set, so the mask is the only path these steps are given. Unlike the
        // rename masks above, an empty first value must end in a logged refusal and not in a
        // shortened name.
        auto batch = MakeOwned<TBatchEffectProcessor>();
        batch->Effects()->AddEffect(efFlipHorizontal);
        TEffectObject* step = batch->Effects()->AddEffect(c.Kind);
        // A save step takes its mask from the save settings, the XMP export from the rename
        // settings.
        if (c.Kind == efSave)
            step->SaveSettings()->SetFileName(c.Mask);
        else
            step->RenameSettings()->SetMask(c.Mask);
        const std::string picture = Jpeg(name + ".jpg");
        batch->ApplyToFile(picture, nullptr, true);
        EXPECT_FALSE(fs::remove("/" + name + c.Extension)) << "written into /";
        ASSERT_EQ(batch->Log()->Count(), 1);
        EXPECT_NE(batch->Log()->Items(0)->LogText().find("a value at its start is empty"), std::string::npos)
            << batch->Log()->Items(0)->LogText();
    }
}

// The canvas step is followed by a save step, so this also checks that a failed step stops the
// ones after it from leaving a file.
TEST_F(BatchTest, ACanvasWithoutPixelsFailsAndNothingIsSaved) {
    // One side negative, the other side negative, and one side zero: in each pair the width or the
    // height leaves no pixels, whatever the other value is.
    for (const auto& [width, height] : {std::pair{-10, 20}, std::pair{20, -1}, std::pair{0, 20}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        fs::remove_all(FDir.File("out"));
        const std::string picture = Jpeg("c.jpg");
        // Kept because the only path given is the save step's: a picture saved back over its
        // source would show as changed bytes.
        const std::string before = Text(picture);
        auto batch = MakeOwned<TBatchEffectProcessor>();
        TEffectObject* canvas = batch->Effects()->AddEffect(efCanvasSize);
        canvas->ResizeSettings()->SetWidth(width);
        canvas->ResizeSettings()->SetHeight(height);
        batch->Effects()->AddEffect(efSave)->SaveSettings()->SetFileName(FDir.File("out/saved.jpg"));
        batch->ApplyToFile(picture, nullptr, true);
        ASSERT_EQ(batch->Log()->Count(), 1);
        EXPECT_NE(batch->Log()->Items(0)->LogText().find("holds no picture"), std::string::npos)
            << batch->Log()->Items(0)->LogText();
        EXPECT_EQ(batch->Files()->Count(), 0);
        EXPECT_FALSE(fs::exists(FDir.File("out/saved.jpg")));
        EXPECT_EQ(Text(picture), before);
    }
}

TEST_F(BatchTest, InPlaceComparesWholeFolderNamesWithTheirCase) {
    struct Case {
        const char* File;
        const char* Output; // the result's first name
        bool InPlace;
    };
    // The folder decides, compared name by name. "/p/outtakes" begins with the letters of "/p/out"
    // and is another folder, as is "/p/Out". In the last case "./" adds nothing to the path, so
    // both lie in /p/out, and the differing file names do not matter.
    for (const Case& c : {Case{"/p/outtakes/a.jpg", "/p/out/a.jpg", false}, Case{"/p/out/a.jpg", "/p/out/a.jpg", true},
                          Case{"/p/out/sub/a.jpg", "/p/out/sub/a.jpg", true},
                          Case{"/p/out/sub/a.jpg", "/p/out/a.jpg", false}, // a flat run over a sub-folder
                          Case{"/p/Out/a.jpg", "/p/out/a.jpg", false}, Case{"/p/out2/a.jpg", "/p/out/a.jpg", false},
                          Case{"/p/a.jpg", "/p/out/a.jpg", false}, Case{"/p/out/./a.jpg", "/p/out/b.jpg", true}}) {
        SCOPED_TRACE(std::string(c.File) + " to " + c.Output);
        EXPECT_EQ(TBatchEffectProcessor::InPlace(c.File, c.Output), c.InPlace);
    }
    // A flat run whose output folder holds the picture's folder: the original stays in its sub-folder.
    const std::string nested = Folder("out/sub") + "a.jpg";
    testkit::MustRunTool("convert -size 8x4 xc:green " + Quoted(nested));
    const std::string nestedBefore = Text(nested);
    auto flat = MakeOwned<TBatchEffectProcessor>();
    // A rename alone changes no pixels, so the result can be compared with the original byte for
    // byte.
    flat->Effects()->AddEffect(efRename)->RenameSettings()->SetMask("renamed.jpg");
    flat->SetOutputFolder(FDir.File("out"));
    flat->ApplyToFile(nested, nullptr, true);
    EXPECT_EQ(flat->Log()->Count(), 0);
    EXPECT_EQ(Text(nested), nestedBefore);
    EXPECT_EQ(Text(FDir.File("out/renamed.jpg")), nestedBefore);
    // A file here would mean that the run took itself for one in place and renamed the original in
    // its own folder.
    EXPECT_FALSE(fs::exists(FDir.File("out/sub/renamed.jpg")));
    // Removes the first half's renamed.jpg, which the second half could otherwise mistake for its
    // own result.
    fs::remove_all(FDir.File("out"));
    // A picture in "outtakes" is copied under its new name into "out"; the original stays where it was.
    const std::string original = Folder("outtakes") + "a.jpg";
    testkit::MustRunTool("convert -size 8x4 xc:green " + Quoted(original));
    const std::string before = Text(original);
    auto batch = MakeOwned<TBatchEffectProcessor>();
    batch->Effects()->AddEffect(efRename)->RenameSettings()->SetMask("renamed.jpg");
    batch->SetOutputFolder(FDir.File("out"));
    batch->ApplyToFile(original, nullptr, true);
    EXPECT_EQ(Text(original), before);
    EXPECT_EQ(Text(FDir.File("out/renamed.jpg")), before);
    EXPECT_FALSE(fs::exists(FDir.File("outtakes/renamed.jpg")));
}

TEST_F(BatchTest, PicturesOfTheSameNameFromTwoFoldersKeepTheirResults) {
    // An edited picture is saved and an unedited one is copied, which are two ways of writing;
    // both have to avoid the name already used in this run.
    for (bool withStep : {true, false}) {
        SCOPED_TRACE(withStep ? "edited" : "copied");
        fs::remove_all(FDir.File("out"));
        const std::string first = Folder("one") + "p.jpg", second = Folder("two") + "p.jpg";
        testkit::MustRunTool("convert -size 8x4 xc:red " + Quoted(first));
        // The width differs from the first picture's 8, so a result can be traced to its source by
        // size alone.
        testkit::MustRunTool("convert -size 6x4 xc:blue " + Quoted(second));
        auto files = MakeOwned<TStringList>();
        files->Add(first);
        files->Add(second);
        auto batch = MakeOwned<TBatchEffectProcessor>();
        if (withStep) batch->Effects()->AddEffect(efFlipHorizontal);
        batch->SetOutputFolder(FDir.File("out"));
        batch->ApplyToFiles(files.get(), nullptr, true);
        EXPECT_EQ(batch->Log()->Count(), 0);
        ASSERT_EQ(batch->Files()->Count(), 2);
        EXPECT_EQ(batch->Files()->Strings(0), FDir.File("out/p.jpg"));
        // The first picture keeps the plain name. How the second name is formed is left open; it
        // just has to differ.
        EXPECT_NE(batch->Files()->Strings(1), batch->Files()->Strings(0));
        // A set, since order does not matter here: if one result had replaced or repeated the
        // other, a single size would be left.
        std::set<std::string> sizes;
        for (int i = 0; i < 2; ++i)
            sizes.insert(testkit::MustRunTool("identify -format %wx%h " + Quoted(batch->Files()->Strings(i))));
        EXPECT_EQ(sizes, (std::set<std::string>{"8x4", "6x4"}));
    }
}

TEST_F(BatchTest, AReplacedFileStaysUntilItsSuccessorIsWhole) {
    // Yes to the rename question, then the picture fails before its result is written: the old file stays.
    const std::string out = Folder("out");
    testkit::WriteFileBytes(out + "taken.jpg", "the user's own file");
    Batch->Effects()->AddEffect(efFlipHorizontal);
    TEffectObject* rename = Batch->Effects()->AddEffect(efRename);
    rename->RenameSettings()->SetUnique(false);
    rename->RenameSettings()->SetMask("taken.jpg");
    Batch->SetOutputFolder(out);
    Batch->SetOverwritePolicy(boYes);
    // Runs after each step and raises after the rename step alone, recognised by its pointer. By
    // then the new name is settled and the old file may be replaced, but the result is not yet
    // written.
    Batch->SetOnAfterEffect([&](TObject*, TImageItem*, TEffectObject* step) {
        if (step == rename) throw Exception("the disk is gone");
    });
    Batch->ApplyToFile(Jpeg("a.jpg"), nullptr, true);
    ASSERT_EQ(Batch->Log()->Count(), 1);
    // Agreeing to a replacement must not remove the old file early, since nothing would bring it
    // back after a failure.
    EXPECT_EQ(Text(out + "taken.jpg"), "the user's own file");
    // Without the failure the result takes the old file's place, asked once.
    Batch->SetOnAfterEffect(nullptr);
    // The second run uses the same batch, now with a real question in place of the fixed Yes, so
    // that the questions can be counted.
    int asked = 0;
    Batch->SetOverwritePolicy(boAsk);
    Batch->SetOnOverwriteQuestion([&](const std::string&) {
        ++asked;
        return boYes;
    });
    Batch->ApplyToFile(FDir.File("pics/a.jpg"), nullptr, true);
    EXPECT_EQ(Batch->Log()->Count(), 0);
    EXPECT_TRUE(Decodes(out + "taken.jpg"));
    // The name is settled at the rename step and used again at the final save; the user must not
    // be asked at both.
    EXPECT_EQ(asked, 1);

    // The same for a copy (no picture steps) and for a rename in place; nothing is left beside the results.
    const std::string copied = Folder("copies") + "a.jpg";
    testkit::WriteFileBytes(copied, "an older copy");
    // This batch has no steps at all, so the file is replaced by a plain copy.
    auto copy = MakeOwned<TBatchEffectProcessor>();
    copy->SetOutputFolder(FDir.File("copies"));
    copy->SetOverwritePolicy(boYes);
    copy->ApplyToFile(FDir.File("pics/a.jpg"), nullptr, true);
    EXPECT_EQ(Text(copied), Text(FDir.File("pics/a.jpg")));
    const std::string moving = Folder("here") + "b.jpg";
    testkit::MustRunTool("convert -size 8x4 xc:green " + Quoted(moving));
    const std::string picture = Text(moving);
    testkit::WriteFileBytes(FDir.File("here/c.jpg"), "replace me");
    // Without an output folder the rename works on the picture's own file: b.jpg becomes c.jpg,
    // where another file already stands.
    auto inPlace = MakeOwned<TBatchEffectProcessor>();
    TEffectObject* renameHere = inPlace->Effects()->AddEffect(efRename);
    renameHere->RenameSettings()->SetUnique(false);
    renameHere->RenameSettings()->SetMask("c.jpg");
    inPlace->SetOverwritePolicy(boYes);
    inPlace->ApplyToFile(moving, nullptr, true);
    EXPECT_EQ(inPlace->Log()->Count(), 0);
    EXPECT_EQ(Text(FDir.File("here/c.jpg")), picture);
    std::set<std::string> left;
    for (const char* folder : {"copies", "here"})
        for (const auto& entry : fs::directory_iterator(FDir.File(folder))) left.insert(entry.path().filename());
    // a.jpg is the copy and c.jpg the renamed picture. b.jpg must be gone because it was moved,
    // and a temporary or set-aside file in either folder would add a name to the set.
    EXPECT_EQ(left, (std::set<std::string>{"a.jpg", "c.jpg"}));
}

TEST_F(BatchTest, AResultOverAnAgreedFileKeepsTheWriteContract) {
    // A run with an output folder, told by a rename step to write its one result over an existing file the
    // user agreed to replace: a turned picture (the picture item's save) and a plain copy (no picture steps).
    const std::string source = Folder("pics") + "source.jpg";
    testkit::MustRunTool("convert -size 256x192 plasma:fractal -seed 7 -quality 95 " + Quoted(source));
    // Builds the write function for the shared contract check. The inner lambda holds its own
    // copies of source and turn, because it is called after writer has returned and its parameter
    // is gone.
    auto writer = [source](bool turn) {
        return [source, turn](const std::string& target) {
            auto batch = MakeOwned<TBatchEffectProcessor>();
            if (turn) batch->Effects()->AddEffect(efFlipHorizontal);
            TEffectObject* rename = batch->Effects()->AddEffect(efRename);
            rename->RenameSettings()->SetUnique(false);
            // The contract check chooses the target, so it is split: the file name becomes the
            // rename mask and its parent the output folder.
            rename->RenameSettings()->SetMask(fs::path(target).filename().string());
            batch->SetOutputFolder(fs::path(target).parent_path().string());
            batch->SetOverwritePolicy(boYes);
            auto written = MakeOwned<TStringList>();
            batch->ApplyToFile(source, written.get(), true);
            // A failed picture does not raise, so success has to be read from two places: an empty
            // log and the target among the listed results.
            return batch->Log()->Count() == 0 && written->IndexOf(target) >= 0;
        };
    };
    // Returns an empty text for a good file and otherwise the reason, as the writer's ReadBack is
    // used for both variants.
    auto readBack = [source](bool turn) {
        return [source, turn](const std::string& file) -> std::string {
            if (!Decodes(file)) return "djpeg refuses it";
            // The metric counts differing pixels and is printed on the error stream, hence 2>&1.
            // For the turned result ImageMagick mirrors the source itself, as an independent
            // reference.
            const std::string same = testkit::RunTool("compare -metric AE " + Quoted(file) + " " +
                                                      (turn ? "\\( " + Quoted(source) + " -flop \\)" : Quoted(source)) +
                                                      " null: 2>&1");
            // The limit is 256 * 192 / 20 = 2457 pixels, about one in twenty. Saving a JPEG again
            // changes some pixels, so an exact match cannot be asked of the turned result.
            return std::atof(same.c_str()) < 256 * 192 / 20 ? "" : "differs from the source in " + same + " pixels";
        };
    };
    testkit::TWriterUnderTest turned;
    turned.Name = "TBatchEffectProcessor::ApplyToFile, a turned result";
    turned.TargetName = "result.jpg";
    // The old file has another size and another seed than the source, so a leftover is not
    // mistaken for the new result.
    turned.MakeOld = [](const std::string& path) {
        testkit::MustRunTool("convert -size 200x150 plasma:fractal -seed 8 " + Quoted(path));
    };
    turned.Write = writer(true);
    turned.ReadBack = readBack(true);
    // Starts as a copy of the first description and keeps its target name and old file; the title,
    // the writer and the check are replaced below.
    testkit::TWriterUnderTest copied = turned;
    copied.Name = "TBatchEffectProcessor::ApplyToFile, a copy";
    copied.Write = writer(false);
    copied.ReadBack = readBack(false);
    for (const testkit::TWriterUnderTest* w : {&turned, &copied}) testkit::ExpectWriteContract(*w);
}

TEST_F(BatchTest, OnePicturesFailureOfAnyKindEndsOnlyThatPicture) {
    const std::string out = Folder("out");
    auto files = MakeOwned<TStringList>();
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) files->Add(Jpeg(name));
    Batch->Effects()->AddEffect(efFlipHorizontal);
    Batch->SetOutputFolder(out);
    // Out of memory before the picture's steps, and a library's error inside them.
    Batch->SetOnBeforeImage([&](TImageItem* item) {
        // Raised before the picture's first step, and not as the framework's own Exception: the
        // batch has to contain standard errors too.
        if (item->FileName() == files->Strings(0)) throw std::bad_alloc();
    });
    Batch->SetOnBeforeEffect([&](TObject*, TImageItem* item, TEffectObject*) {
        if (item->FileName() == files->Strings(1)) throw std::runtime_error("vector too long");
    });
    // Both errors must stop at the batch; one that got out would also cost the third picture its
    // turn.
    EXPECT_NO_THROW(Batch->ApplyToFiles(files.get(), nullptr, true));
    ASSERT_EQ(Batch->Log()->Count(), 2);
    // The memory error is logged with a readable text of its own, while the library error below
    // keeps its message.
    EXPECT_NE(Batch->Log()->Items(0)->LogText().find(files->Strings(0) + ": Out of memory"), std::string::npos)
        << Batch->Log()->Items(0)->LogText();
    EXPECT_NE(Batch->Log()->Items(1)->LogText().find(files->Strings(1) + ": vector too long"), std::string::npos)
        << Batch->Log()->Items(1)->LogText();
    EXPECT_FALSE(fs::exists(out + "a.jpg"));
    EXPECT_FALSE(fs::exists(out + "b.jpg"));
    EXPECT_TRUE(Decodes(out + "c.jpg"));
    // The third picture follows two failures. Its blue corner shows that it was really mirrored
    // and not merely copied.
    EXPECT_EQ(LeftColour(out + "c.jpg"), "01");
}

// A script step hands the script host its file and a marked copy of each picture as "Selected"; a script
// that fails ends its picture only, with the script's message in the log.
TEST_F(BatchTest, AScriptStepRunsItsFileForEachPictureAndAFailureEndsOnlyThatPicture) {
    const std::string out = Folder("out");
    const std::string script = FDir.File("step.pas");
    auto files = MakeOwned<TStringList>();
    for (const char* name : {"a.jpg", "b.jpg"})
        files->Add(Jpeg(name));
    // A script step keeps the path of its script in the file name of its save settings.
    Batch->Effects()->AddEffect(efScript)->SaveSettings()->SetFileName(script);
    Batch->SetOutputFolder(out);
    std::vector<std::string> seen;
    // ScriptFileRunner is a global hook, and this lambda refers to locals of the test, so it must
    // be taken out again before they go.
    ScriptFileRunner = [&](const std::string& file, TCustomScriptObjects* objects, TCustomScriptMethods* methods,
                           const std::function<bool()>&) {
        EXPECT_EQ(file, script);
        EXPECT_NE(methods, nullptr);
        const TCustomScriptObject* entry = objects->FindObject("Selected");
        auto* selected = entry ? dynamic_cast<TImageItems*>(entry->ObjectRef()) : nullptr;
        // Inside the lambda a failed ASSERT leaves the lambda and not the test. It still guards
        // the next line, which needs exactly one picture.
        ASSERT_TRUE(selected && selected->Count() == 1);
        TImageItem* picture = selected->Items(0);
        const std::string name = fs::path(picture->FileName()).filename().string();
        // Recorded before the failure is raised, so that b.jpg appears in the list as well.
        seen.push_back(name + (picture->Marked() ? " marked" : ""));
        if (name == "b.jpg") throw Exception("the script stopped");
    };
    // Resets the hook in a destructor, so it is also cleared when an ASSERT ends the test early.
    // Declared after the locals the lambda uses, it is destroyed before them.
    struct TNoHost {
        ~TNoHost() { ScriptFileRunner = nullptr; }
    } noHost;
    EXPECT_NO_THROW(Batch->ApplyToFiles(files.get(), nullptr, true));
    EXPECT_EQ(seen, (std::vector<std::string>{"a.jpg marked", "b.jpg marked"}));
    ASSERT_EQ(Batch->Log()->Count(), 1);
    EXPECT_NE(Batch->Log()->Items(0)->LogText().find(files->Strings(1) + ": the script stopped"),
              std::string::npos)
        << Batch->Log()->Items(0)->LogText();
    EXPECT_TRUE(Decodes(out + "a.jpg"));
    EXPECT_FALSE(fs::exists(out + "b.jpg"));
}

// The script host gets a function to ask whether the run was cancelled. The first half checks that
// its answer follows the progress item, the second that no such function is handed over once the
// item is detached.
TEST_F(BatchTest, AScriptStepHearsTheCancelOfTheRunsProgress) {
    const std::string script = FDir.File("step.pas");
    auto files = MakeOwned<TStringList>();
    files->Add(Jpeg("a.jpg"));
    Batch->Effects()->AddEffect(efScript)->SaveSettings()->SetFileName(script);
    Batch->SetOutputFolder(Folder("out"));
    Owned<TxomProgress> progress = MakeOwned<TxomProgress>();
    Batch->SetProgressItem(progress.get());
    std::vector<bool> heard;
    ScriptFileRunner = [&](const std::string&, TCustomScriptObjects*, TCustomScriptMethods*,
                           const std::function<bool()>& cancelled) {
        ASSERT_TRUE(cancelled);
        // Asked before and after the cancel within one script: false, then true. An answer fixed
        // when the step started would give false twice.
        heard.push_back(cancelled());
        progress->SetCancel(true); // the user closes the run's item while the script runs
        heard.push_back(cancelled());
    };
    struct TNoHost {
        ~TNoHost() { ScriptFileRunner = nullptr; }
    } noHost;
    Batch->ApplyToFiles(files.get(), nullptr, true);
    // The batch refers to a progress item the test owns, so it is detached before the item is
    // destroyed below.
    Batch->SetProgressItem(nullptr);
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));

    // The run's item goes with the run: a later script step of the same processor asks it nothing.
    progress.reset();
    // Starts as true, so the false expected at the end has to come from the runner. What is
    // recorded is whether there is a function to call, not what it answers.
    bool asked = true;
    ScriptFileRunner = [&](const std::string&, TCustomScriptObjects*, TCustomScriptMethods*,
                           const std::function<bool()>& cancelled) { asked = static_cast<bool>(cancelled); };
    Owned<TImageItems> later = MakeOwned<TImageItems>(nullptr, "later");
    auto* image = static_cast<TImageItem*>(later->Add());
    image->SetFileName(files->Strings(0));
    // Goes straight to the inner processor, outside a run of the batch, to show that nothing of
    // the last run is still in use.
    Batch->EffectProcessor()->CommandScript(image, script, "");
    EXPECT_FALSE(asked);
}

TEST_F(BatchTest, ASaveStepAtTheEndReplacesTheFinalSave) {
    for (bool saveLast : {true, false}) {
        SCOPED_TRACE(saveLast);
        fs::remove_all(FDir.File("out"));
        const std::string out = Folder("out");
        auto batch = MakeOwned<TBatchEffectProcessor>();
        // Lets the same save step be added before or after the flip, so the two rounds differ in
        // order alone.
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
        // With the save step last the result is already on disk and a.jpg would be a second copy.
        // With the flip after it, saved.jpg lacks the flip, so the final save still has to write
        // a.jpg.
        EXPECT_EQ(fs::exists(out + "a.jpg"), !saveLast);
        // At least one and not exactly one, since the round with the final save has a further
        // result; saved.jpg comes first in both orders.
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
    // Loaded beforehand because nothing is saved here: the result is looked for in this item's own
    // bitmap.
    item->Load(false, false, false);
    Batch->ApplyToImage(item.get(), nullptr, false);
    EXPECT_FALSE(fs::exists(out + "a.jpg"));
    // The item's own pixels took the steps: negated, not mirrored (the red corner becomes cyan).
    const uint32_t left = item->Graphic()->Bitmap()->Pixels(0, 0);
    // Red sits in bits 16 to 23 and blue in the lowest eight. The red corner (255, 0, 0) negated
    // is (0, 255, 255), so red is low and blue high. Had the disabled mirror run too, the corner
    // would be negated blue, (255, 255, 0), and both checks would fail.
    EXPECT_LT((left >> 16) & 255, 64u);
    EXPECT_GT(left & 255, 192u);
}

TEST_F(BatchTest, ARunShowsTheBusyCursorStartsWithoutOldHintsAndPassesOnTheCopysIdentity) {
    // A cursor that is neither the default nor the hourglass, so that both the change during the
    // run and the return to the old one can be seen.
    SetScreenCursor(lcl::crCross);
    TEffectObject* flip = Batch->Effects()->AddEffect(efFlipHorizontal);
    flip->ProvideProperties()->SetHintText("from the last run");
    std::vector<TCursor> during;
    // Samples the cursor from inside the run; after the run it is already back.
    Batch->SetOnBeforeImage([&](TImageItem*) { during.push_back(ScreenCursor()); });
    // A step that gives the work copy another identity (as a catalog version step does).
    Batch->EffectProcessor()->SetOnAfterEffect([](TObject* image) {
        static_cast<TImageItem*>(image)->SetGUID("{0D2C6C4B-5D43-4A8B-9E4A-3B1A2C7D9E10}");
    });
    auto item = MakeOwned<TImageItem>();
    item->SetFileName(Jpeg("a.jpg"));
    item->UpdateFileInfoBase();
    // Taken before the run to show that the identity expected below was not there from the start.
    const std::string before = item->GUID();
    Batch->SetOutputFolder(Folder("out"));
    Batch->ApplyToImage(item.get(), nullptr, true);
    EXPECT_EQ(Batch->Log()->Count(), 0);
    EXPECT_EQ(during, std::vector<TCursor>{lcl::crHourGlass});
    EXPECT_EQ(ScreenCursor(), lcl::crCross);
    // The hint was set before the run and no step here writes a new one, so an empty text means
    // that the run cleared it.
    EXPECT_EQ(flip->Properties()->HintText(), "");
    EXPECT_NE(before, "{0D2C6C4B-5D43-4A8B-9E4A-3B1A2C7D9E10}");
    EXPECT_EQ(item->GUID(), "{0D2C6C4B-5D43-4A8B-9E4A-3B1A2C7D9E10}");

    // Off the main thread the screen cursor is left alone.
    during.clear();
    // Joined at once, so the batch, the item and the sample list are used by one thread at a time.
    std::thread worker([&] { Batch->ApplyToImage(item.get(), nullptr, true); });
    worker.join();
    EXPECT_EQ(during, std::vector<TCursor>{lcl::crCross});
    // The cursor is shared by the whole program, so it is put back for the tests that follow.
    SetScreenCursor(lcl::crDefault);
}

TEST_F(BatchTest, CaptionAndTheBatchFile) {
    // This name is not shown as a caption; with no steps to describe the batch either, "untitled"
    // is left.
    Batch->SetName("_temp");
    EXPECT_EQ(Batch->Caption(), "untitled");
    Batch->Effects()->AddEffect(efFlipHorizontal);
    Batch->Effects()->AddEffect(efNegative);
    // Once there are steps, their captions stand in for the missing name, joined by a comma
    // without a space.
    EXPECT_EQ(Batch->Caption(), EffectCaptions[efFlipHorizontal] + "," + EffectCaptions[efNegative]);
    Batch->SetOutputFolder("/somewhere/out");
    AddPicture(Batch->Collection(), Jpeg("a.jpg"));
    // Nothing in this test creates the "batches" folder, so saving has to.
    const std::string file = FDir.File("batches/flip.cvbatch");
    Batch->Save(file, false);
    // From now on the caption is the file's name without folder and extension, ahead of the list
    // of steps.
    EXPECT_EQ(Batch->Caption(), "flip");
    EXPECT_EQ(Batch->Collection()->Items()->Count(), 1) << "the pictures come back after the save";

    // A new object, so that what is read below can come from the file alone.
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
    // ImageIndex counts from one, so three files give file1 to file3; the check for file0.jpg
    // catches a count that starts at zero or a picture that has no place.
    byFiles->Effects()->AddEffect(efRename)->RenameSettings()->SetMask("file%ImageIndex.jpg");
    byFiles->SetOutputFolder(out);
    byFiles->ApplyToFiles(files.get(), nullptr, true);
    for (const char* name : {"file1.jpg", "file2.jpg", "file3.jpg"}) EXPECT_TRUE(Decodes(out + name)) << name;
    EXPECT_FALSE(fs::exists(out + "file0.jpg"));

    const std::string broken = Folder("pics") + "broken.jpg";
    testkit::WriteFileBytes(broken, std::string("\xFF\xD8\xFF\xE0 not a picture at all", 25));
    TImageItem* first = AddPicture(Batch->Collection(), FDir.File("pics/a.jpg"));
    // The broken picture is second and uses up its number although it gives no result: the next
    // one is item3, not item2.
    AddPicture(Batch->Collection(), broken);
    TImageItem* third = AddPicture(Batch->Collection(), FDir.File("pics/b.jpg"));
    Batch->Effects()->AddEffect(efFlipHorizontal);
    Batch->Effects()->AddEffect(efRename)->RenameSettings()->SetMask("item%ImageIndex.jpg");
    Batch->SetOutputFolder(out);
    int seenCount = 0;
    Batch->SetOnBeforeEffect([&](TObject*, TImageItem* item, TEffectObject*) {
        // Looks at the list the picture belongs to while a step is about to run, which cannot be
        // seen from outside after the run.
        seenCount = item->Collection()->Count();
    });
    Batch->Apply(nullptr, true);
    EXPECT_TRUE(Decodes(out + "item1.jpg"));
    EXPECT_TRUE(Decodes(out + "item3.jpg"));
    EXPECT_EQ(Batch->Log()->Count(), 1);
    // Three sources and one work copy. The copies do not add up from picture to picture, or the
    // last count seen would be higher.
    EXPECT_EQ(seenCount, 4) << "the work copy stands beside its source during the steps";
    // The copies left the list again, also after the failed picture.
    TImageItems* items = Batch->Collection()->Items();
    ASSERT_EQ(items->Count(), 3);
    // Pointers are compared: the sources themselves must still stand in their old places, not
    // copies that took them over.
    EXPECT_EQ(items->Items(0), first);
    EXPECT_EQ(items->Items(2), third);
    // The rename applies to the work copy, so the source item keeps its own file name.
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
    // The variable still held 4 from the run above, so 1 also proves that the callback ran: the
    // list holds the one picture, with no work copy beside it.
    EXPECT_EQ(seenCount, 1);
}

} // namespace
} // namespace zf
