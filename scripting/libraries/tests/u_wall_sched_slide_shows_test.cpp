// uWallSched's slide shows: a script builds a show of two pictures and a sound file, walks its time line
// by item-type masks and plays it through its states; a burn list keeps each file once; a self-running
// show without its player writes nothing and says so.
#include <gtest/gtest.h>

#include <filesystem>

#include "collection/presentation/slide_show_model.h"
#include "model/burn_files.h"
#include "model/tests/model_fixture.h"
#include "scripting/cv_scripter.h"
#include "scripting/libraries/tests/model_script_run.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

namespace fs = std::filesystem;
using testing_scripts::BoundClass;
using testing_scripts::ScriptError;

class UWallSchedSlideShows : public TModelTest {
protected:
    // The command must take its output path as its last argument, because the quoted path is
    // appended to it. The quotes let the path hold blanks, but a single quote in the name would
    // end the argument early.
    std::string Made(const std::string& name, const std::string& command) {
        const std::string file = FDir.File(name);
        testkit::MustRunTool(command + " '" + file + "'");
        return file;
    }
};

TEST_F(UWallSchedSlideShows, AScriptBuildsAShowWalksItsTimeLineAndPlaysItThroughItsStates) {
    const std::string a = Made("a.jpg", "convert -size 32x24 xc:red");
    const std::string b = Made("b.jpg", "convert -size 32x24 xc:blue");
    const std::string tone = FDir.File("tone.wav");
    // Made does not fit here: sox wants the output file before its synth effect, so the path
    // stands in the middle of the command.
    testkit::MustRunTool("sox -n -r 8000 -c 1 -b 16 '" + tone + "' synth 0.25 sine 440");
    auto show = MakeOwned<TSlideShowModel>();
    auto burn = MakeOwned<TBurnFiles>();
    std::vector<std::string> lines;
    // ScriptError gives back the text "no error" when the script runs to its end, and the script's
    // WriteLn output goes to lines. The raw string is closed and reopened around each path, so the
    // paths become Pascal string literals inside the source.
    EXPECT_EQ(ScriptError(R"(uses Classes, uWallSched;
var Coll: TImageCollection; T: TTimeLine; Names: TStringList; Missing: TImageItem;
begin
  Coll := TImageCollection.Create(nil);
  WriteLn(Show.AddSlideShowItem(Coll.AddImage(')" + a + R"(', False), nil, True) <> nil);
  WriteLn(Show.AddSlideShowItem(Coll.AddImage(')" + b + R"(', False), nil, True) <> nil);
  Missing := TImageItem.Create(nil);
  Missing.FileName := ')" + FDir.File("gone.jpg") + R"(';
  WriteLn(Show.AddSlideShowItem(Missing, nil, True) = nil);
  Show.AddSoundItemFromFile(')" + tone + R"(');
  T := Show.TimeLine;
  WriteLn(T.CountTypes(ttSlide + 1));
  WriteLn(T.CountTypes(2));
  WriteLn(T.CountTypes(0));
  WriteLn(T.HasTypes(0));
  WriteLn(T.CountTypes(15));
  WriteLn(T.CountTypes(256 + 2));
  WriteLn(T.FindFirstItem(2).SoundItem.SoundStream.Size);
  T.SortTimeLine;
  WriteLn(T.FindLastItem(1).SlideItem.FileName);
  Names := TStringList.Create;
  Show.ENumSoundFileNames(Names);
  WriteLn(Names.Strings[0]);
  T.Stop(False);
  WriteLn(T.State);
  T.Pause;
  WriteLn(T.State);
  T.Start(0);
  WriteLn(T.State);
  Show.Stop;
  WriteLn(T.State);
  WriteLn(Burn.AddFile('Photos', ')" + a + R"(', 'r1', False) <> nil);
  WriteLn(Burn.AddFile('Photos', ')" + a + R"(', 'r2', False) = nil);
  WriteLn(Burn.AddFile('Photos', ')" + a + R"(', 'r3', True) <> nil);
  WriteLn(Burn.FindFileName('Photos', ')" + a + R"(').TargetFileName);
  Burn.Items[0]._TargetFileName := 'renamed.jpg';
  Names.Free; Missing.Free; Coll.Free;
end.)",
                          &lines,
                          [&](TatPascalScripter& s) {
                              // BoundClass is asked for the class by its name in lower case. The
                              // test keeps owning show and burn, and the script frees only what it
                              // made itself.
                              s.AddObject("Show", show.get(), BoundClass("uWallSched", "tslideshowmodel"));
                              s.AddObject("Burn", burn.get(), BoundClass("uWallSched", "tburnfiles"));
                          }),
              "no error");
    // The size is taken from the disk because the sound stream holds the whole file, header
    // included. The samples alone would be 0.25 s x 8000 x 2 bytes = 4000 bytes.
    const std::string wavSize = std::to_string(fs::file_size(tone));
    // The third TRUE is the missing picture, refused with nil. Mask 2 counts the one sound, mask 0
    // matches nothing, 15 finds all three items, and 256 + 2 counts the same as 2. State goes 1
    // after Stop, 3 after Pause because the stopped bit stays set, 4 after Start and 1 again after
    // Show.Stop. The FALSE near the end shows that a third AddFile with True still returns nil for
    // a file already listed.
    EXPECT_EQ(lines, (std::vector<std::string>{"TRUE", "TRUE", "TRUE", "2", "1", "0", "FALSE", "3", "1", wavSize, b,
                                               tone, "1", "3", "4", "1", "TRUE", "TRUE", "FALSE", "Photos/a.jpg"}));
    TTimeLine* line = show->TimeLine();
    // Two slides and one sound are still there although the script has freed the collection its
    // pictures came from.
    EXPECT_EQ(line->Count(), 3);
    EXPECT_EQ(line->CountTypes({ttSlide}), 2);
    // State is a set, so its bits are compared. The script printed the same set as the number 1.
    EXPECT_EQ(line->State().ToBits(), TTimeLineStates{tsStopped}.ToBits());
    EXPECT_EQ(burn->Count(), 1) << "the same file for the same folder is never listed twice";
    // The script wrote only the bare name to _TargetFileName, and TargetFileName puts the folder
    // in front of it.
    EXPECT_EQ(burn->Items(0)->TargetFileName(), "Photos/renamed.jpg");
}

// The show's events take a script's routines in the program's scripter, and the time line raises them
// as it plays: a start part way into a slide starts the slide, a stop stops it and moves back to 0.
TEST_F(UWallSchedSlideShows, AScriptHearsTheShowsEventsAsItsTimeLinePlays) {
    const std::string a = Made("a.jpg", "convert -size 32x24 xc:red");
    auto show = MakeOwned<TSlideShowModel>();
    Owned<TcvScripter> s = MakeOwned<TcvScripter>();
    std::vector<std::string> lines;
    // Event routines write through this hook as well, so lines records them in the order in which
    // they were raised.
    s->OnWriteLn = [&](const std::string& line) { lines.push_back(line); };
    s->BindGlobalObject("Show", show.get());
    // The events are given the names of the routines as strings. The slide lasts 5000 and the
    // start is at 100, so the position lies inside the first item and that item has to be started
    // too.
    s->SetSourceCode(R"(uses uWallSched;
procedure Started(Sender: TObject); begin WriteLn('start ' + Sender.ClassName); end;
procedure Stopped(Sender: TObject); begin WriteLn('stop ' + Sender.ClassName); end;
procedure ItemStarted(Sender: TObject); begin WriteLn('start item ' + Sender.ClassName); end;
procedure ItemStopped(Sender: TObject); begin WriteLn('stop item ' + Sender.ClassName); end;
procedure Moved(Sender: TObject); begin WriteLn('position ' + Sender.ClassName); end;
var Coll: TImageCollection;
begin
  Show.OnStart := 'Started';
  Show.OnStop := 'Stopped';
  Show.OnStartItem := 'ItemStarted';
  Show.OnStopItem := 'ItemStopped';
  Show.OnNewPosition := 'Moved';
  Coll := TImageCollection.Create(nil);
  Show.AddSlideShowItem(Coll.AddImage(')" + a + R"(', False), nil, True);
  Coll.Free;
  Show.TimeLine.Items[0].Duration := 5000;
  Show.TimeLine.Start(100);
  Show.TimeLine.Stop(True);
end.)");
    s->Execute();
    // The item starts before the time line reports its own start, and on the way down the item
    // stops first, then the position moves, then the stop is reported. The sender is the time line
    // or its item, not the show.
    EXPECT_EQ(lines, (std::vector<std::string>{"start item TTimeLineItem", "start TTimeLine", "stop item TTimeLineItem",
                                               "position TTimeLine", "stop TTimeLine"}));

    // The routines stay attached when the scripter gets a new source, so an event is cleared only
    // by assigning nil to it.
    s->SetSourceCode("uses uWallSched; begin Show.OnStart := nil; Show.OnNewPosition := nil; end.");
    s->Execute();
    EXPECT_FALSE(show->OnStart());
    EXPECT_FALSE(show->OnNewPosition());
    EXPECT_TRUE(show->OnStop()) << "the others keep their routines";
}

TEST_F(UWallSchedSlideShows, ASelfRunningShowWithoutItsPlayerLeavesTheTargetAndSaysSo) {
    // The test holds only where no player is installed. With one present the show could be written
    // and the checks below would mean nothing, so it ends here.
    ASSERT_FALSE(fs::exists(TSlideShowModel::PlayerFileName()));
    const std::string target = FDir.File("show.exe");
    // Known bytes in the target tell a file that was left alone from one that was emptied,
    // replaced or deleted before the player was looked for.
    testkit::WriteFileBytes(target, "before");
    auto show = MakeOwned<TSlideShowModel>();
    // The script prints nothing, so no list is passed for its output.
    const std::string error = ScriptError("uses uWallSched; begin Show.SaveAsSelfRunningExe('" + target + "', True); end.",
                                          nullptr, [&](TatPascalScripter& s) {
                                              s.AddObject("Show", show.get(), BoundClass("uWallSched", "tslideshowmodel"));
                                          });
    // The message names both files: the player that was looked for and the target that was not
    // written.
    EXPECT_EQ(error, "The slide show player " + TSlideShowModel::PlayerFileName() + " is missing: " + target +
                         " was not written");
    EXPECT_EQ(testkit::ReadFileBytes(target), "before");
}

} // namespace
} // namespace zf
