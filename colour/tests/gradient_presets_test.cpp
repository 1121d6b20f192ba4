/*
 * Fills a list with two presets, saves it to a temporary directory and reads it back into a second
 * list, so that what is compared has been through the file. Loading with an empty name goes
 * through the open dialog, which a replaceable global function answers in place of a user. The
 * tests also pin down when OnChange fires: on loading and removing, but not on adding, nor when a
 * load comes to nothing.
 */
#include "colour/gradient_presets.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/lcl/dialogs.h"
#include "testkit/temp_dir.h"
#include "vector/core/gradient.h"

namespace zf {
namespace {

class GradientPresets : public ::testing::Test {
protected:
    // The answer function is global and refers to a test's locals, so it must not outlive the
    // test.
    void TearDown() override { CommonDialogAnswer() = nullptr; }

    // Two presets unlike the defaults: a named three-stop linear one at 45 degrees and a radial one.
    void Fill(TvxGradientItems* list) {
        TvxGradient* linear = list->AddGradient();
        // Removes the stops a new gradient may bring along, so that exactly the three below are
        // saved and counted.
        linear->Points()->Clear();
        linear->AddPoint("#FFFF0000", 0);
        linear->AddPoint("#8000FF00", 0.25f);
        linear->AddPoint("#FF0000FF", 1);
        linear->SetAngle(45);
        list->Items(0)->SetCaption("Sunset über Wasser");
        TvxGradient* radial = list->AddGradient();
        radial->SetStyle(vxRadialGradient);
        radial->SetRadius(0.3f);
    }

    testkit::TempDir Dir;
    Owned<TvxGradientItems> List = MakeOwned<TvxGradientItems>();
    int Changes = 0;
};

TEST_F(GradientPresets, APresetsFileReadsBackEveryPresetExactly) {
    List->OnChange = [&](TObject* sender) {
        EXPECT_EQ(sender, List.get());
        ++Changes;
    };
    Fill(List.get());
    EXPECT_EQ(Changes, 0) << "AddGradient leaves the change to the caller";
    EXPECT_EQ(List->Items(1)->Caption(), "");
    const std::string file = Dir.File("mine.cvgradients");
    // Saving also makes the file the list's current one.
    List->SaveToFile(file);
    EXPECT_EQ(List->FileName(), file);
    EXPECT_EQ(testkit::ReadFileBytes(file).substr(0, 4), "TPF0") << "the binary component stream";

    auto read = MakeOwned<TvxGradientItems>();
    int readChanges = 0;
    read->OnChange = [&](TObject*) { ++readChanges; };
    // One load fires OnChange once, not once for each of the two presets, and takes over the
    // file's name.
    read->LoadFromFile(file);
    EXPECT_EQ(readChanges, 1);
    EXPECT_EQ(read->FileName(), file);
    ASSERT_EQ(read->Count(), 2);
    EXPECT_EQ(read->Items(0)->Caption(), "Sunset über Wasser");
    TvxGradient* linear = read->Items(0)->Gradient();
    ASSERT_EQ(linear->Points()->Count(), 3);
    EXPECT_EQ(linear->Points()->Points(1)->Color(), "#8000FF00");
    EXPECT_FLOAT_EQ(linear->Points()->Points(1)->Offset(), 0.25f);
    EXPECT_NEAR(linear->Angle(), 45, 0.01);
    EXPECT_EQ(read->Items(1)->Gradient()->Style(), vxRadialGradient);
    EXPECT_FLOAT_EQ(read->Items(1)->Gradient()->Radius(), 0.3f);
}

TEST_F(GradientPresets, RemovingAPresetTakesItOutOfTheFileToo) {
    Fill(List.get());
    List->OnChange = [&](TObject*) { ++Changes; };
    // Unlike adding, removing fires OnChange itself. The linear preset goes and the radial one
    // moves up to index 0.
    List->RemoveGradient(List->Items(0));
    EXPECT_EQ(Changes, 1);
    ASSERT_EQ(List->Count(), 1);
    List->SaveToFile(Dir.File("left.cvgradients"));
    auto read = MakeOwned<TvxGradientItems>();
    read->LoadFromFile(Dir.File("left.cvgradients"));
    ASSERT_EQ(read->Count(), 1);
    EXPECT_EQ(read->Items(0)->Gradient()->Style(), vxRadialGradient);
    // Another list's preset is not this list's to remove.
    List->RemoveGradient(read->Items(0));
    EXPECT_EQ(read->Count(), 1);
    EXPECT_EQ(List->Count(), 1);
}

TEST_F(GradientPresets, AMissingFileOrACancelledDialogChangesNothing) {
    Fill(List.get());
    List->SetFileName(Dir.File("start.cvgradients"));
    List->OnChange = [&](TObject*) { ++Changes; };
    // A file that does not exist leaves the presets and the current name as they were and fires
    // nothing.
    List->LoadFromFile(Dir.File("missing.cvgradients"));
    std::string askedIn;
    // Returning false stands for Cancel. The dialog opens in the directory of the current file
    // name, even though start.cvgradients itself was never written.
    CommonDialogAnswer() = [&](TCommonDialog& dialog) {
        auto& open = dynamic_cast<TOpenDialog&>(dialog);
        askedIn = open.InitialDir();
        EXPECT_EQ(open.Filter(), "Gradient Presets|*.cvgradients|All|*.*");
        return false;
    };
    List->LoadFromFile("");
    EXPECT_EQ(askedIn, Dir.Path().string() + "/");
    EXPECT_EQ(Changes, 0);
    EXPECT_EQ(List->Count(), 2);
    EXPECT_EQ(List->FileName(), Dir.File("start.cvgradients"));
}

TEST_F(GradientPresets, AnEmptyNameLoadsTheFileChosenInTheDialog) {
    Fill(List.get());
    List->SaveToFile(Dir.File("chosen.cvgradients"));
    auto other = MakeOwned<TvxGradientItems>();
    CommonDialogAnswer() = [&](TCommonDialog& dialog) {
        // Setting the name and returning true stands for choosing a file and confirming. The
        // chosen name then becomes the list's own.
        dynamic_cast<TOpenDialog&>(dialog).SetFileName(Dir.File("chosen.cvgradients"));
        return true;
    };
    other->LoadFromFile("");
    EXPECT_EQ(other->Count(), 2);
    EXPECT_EQ(other->FileName(), Dir.File("chosen.cvgradients"));
}

} // namespace
} // namespace zf
