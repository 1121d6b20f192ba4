// xomFileSystem and uFileOperation by script on real folders: searches through the file-system service,
// copies and deletes into the freedesktop Trash (checked with gio), identity variables shared with the
// program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "helpers/app_identity.h"
#include "framework/element_tree.h"
#include "framework/notifier_public.h"
#include "framework/queued_broadcast.h"
#include "model/media_events.h"
#include "model/tests/fake_volumes.h"
#include "model/volumes.h"
#include "platform/desktop/shell_change_notify.h"
#include "rtl/main_queue.h"
#include "rtl/tests/bounded_wait.h"
#include "library_script.h"
#include "platform/script/lexer.h"
#include "platform/script/library.h"
#include "scripting/libraries/program_libraries.h"
#include "scripting/cv_scripter.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "testkit/test_child.h"

namespace zf {
namespace {

namespace fs = std::filesystem;
using testing::Item;
using testing::LibraryScriptError;
using testing::RunLibraryScript;

TEST(FileSystemLibrary, FindFirstNextCloseListAFolder) {
    testkit::TempDir dir;
    // Each file holds its own name, so its size is known: a.jpg is 5 bytes. c.txt is there to be
    // left out by the mask.
    for (const char* name : {"a.jpg", "b.jpg", "c.txt"}) testkit::WriteFileBytes(dir.File(name), name);
    // The list is sorted because a folder gives its entries in no fixed order. Each round
    // overwrites rec.Name with 'x' before asking for the next match. After WideFindClose the
    // record's Reference is read to see that the search is closed, and the same record then serves
    // a search that matches nothing.
    Variant r = RunLibraryScript(
        "uses xomFileSystem;\n"
        "var fs: TxomBaseFileSystem; rec: Variant; names: TStringList; found, ref: Integer;\n"
        "begin names := TStringList.Create; names.Sorted := True; fs := ActiveFileSystem;\n"
        "  found := fs.WideFindFirst('" + dir.Path().string() + "/*.jpg', $3F, rec);\n"
        "  while found = 0 do begin names.Add(rec.Name + ':' + IntToStr(rec.Size)); rec.Name := 'x';\n"
        "    found := fs.WideFindNext(rec); end;\n"
        "  fs.WideFindClose(rec); ref := rec.Reference;\n"
        "  Result := [names.CommaText, ref, fs = xomFileSystem.ActiveFileSystem, fs.Protocol, fs.Name,\n"
        "    fs.WideFindFirst('" + dir.Path().string() + "/*.none', $3F, rec), rec.Reference,\n"
        "    fs.WideExtractFileNameOnly('/a/b.c.d'), fs.WideMatchesMask('x.JPG', '*.jpg')];\n"
        "  names.Free; end.");
    EXPECT_EQ(Item(r, 0), "a.jpg:5,b.jpg:5") << "changing Name between calls does not change the search";
    EXPECT_EQ(Item(r, 1), "-1") << "closed";
    EXPECT_EQ(Item(r, 2), "True");
    EXPECT_EQ(Item(r, 3), "local");
    EXPECT_EQ(Item(r, 4), "DiskFS") << "the registry's name of the disk service";
    // Zero means found, as the script's loop reads it; a search with no match answers some other
    // code and leaves Reference at -1, the same value as after a close.
    EXPECT_NE(Item(r, 5), "0");
    EXPECT_EQ(Item(r, 6), "-1");
    EXPECT_EQ(Item(r, 7), "b.c");
}

TEST(FileSystemLibrary, MisuseFailsTheScriptAndFreesNothingOfTheProgram) {
    struct Case {
        const char* Statements;
        const char* Error;
    };
    // Error is a fragment that the message must contain. Empty text is found in any message, so
    // for those rows the check against "no error" is the one that counts.
    const Case cases[] = {
        {"r := 5; ActiveFileSystem.WideFindNext(r);", ""},
        {"ActiveFileSystem.WideFindNext(r);", ""},
        {"ActiveFileSystem.Destroy;", "Free"},
        {"ActiveFileSystem.Free;", "Cannot free TxomDiskFileSystem: the program owns it"},
        {"TxomBaseFileSystem.Create(nil);", "abstract"},
        {"ActiveFileSystem.WideFindFirst('/tmp/*', 0, Null);", "variable reference"},
    };
    for (const Case& c : cases) {
        std::string error = LibraryScriptError(std::string("uses xomFileSystem; var r: Variant; begin ") + c.Statements + " end.");
        EXPECT_NE(error, "no error") << c.Statements;
        EXPECT_NE(error.find(c.Error), std::string::npos) << c.Statements << ": " << error;
    }
    // A disk service the script makes works and is the script's to free.
    testkit::TempDir dir;
    // The result is an array of the folder call's answer and the class name; GetElement({1}) picks
    // the name. The folder y is made together with its missing parent x.
    EXPECT_EQ(VarToStr(RunLibraryScript("uses xomFileSystem; var d: TxomBaseFileSystem; begin d := TxomDiskFileSystem.Create(nil);"
                                        "Result := [d.WideForceDirectories('" + dir.File("x/y") + "'), d.ClassName]; d.Free; end.")
                           .GetElement({1})),
              "TxomDiskFileSystem");
    EXPECT_TRUE(fs::is_directory(dir.File("x/y")));
}

// The copy and the delete run in a child whose GLib takes XDG_DATA_HOME from the test: the Trash is the
// test's own.
TEST(FileOperationLibrary, CopyLandsInTheFolderAndDeleteInTheTrash) {
    // The test runs twice: the parent process prepares the folders and starts the same test again
    // as a child; the child takes this branch, runs the script and leaves the files for the parent
    // to judge.
    if (testkit::InTestChild()) {
        const std::string pics = std::getenv("ZF_PICS");
        // Order matters: a.jpg has to be copied before it is deleted, so the array's items must be
        // worked out from left to right. The third call names a file that does not exist.
        Variant r = RunLibraryScript(
            "uses uFileOperation;\n"
            "var l: TStringList;\n"
            "begin l := TStringList.Create; l.Add('" + pics + "/a.jpg'); l.Add('" + pics + "/b.jpg');\n"
            "  Result := [cvCopyFiles(l, '" + pics + "/copies', True), cvDeleteFile('" + pics + "/a.jpg', False, True),\n"
            "    cvCopyFile('" + pics + "/missing.jpg', '" + pics + "/m.jpg', True)];\n"
            "  l.Free; end.");
        EXPECT_EQ(Item(r, 0), "True");
        EXPECT_EQ(Item(r, 1), "True");
        EXPECT_EQ(Item(r, 2), "False") << "a failed operation answers False and raises nothing";
        return;
    }
    testkit::TempDir dir;
    const fs::path pics = dir.Path() / "pics", data = dir.Path() / "data";
    fs::create_directories(pics);
    fs::create_directories(data);
    testkit::WriteFileBytes((pics / "a.jpg").string(), "picture a");
    testkit::WriteFileBytes((pics / "b.jpg").string(), "picture b");
    // Both folders go to the child by environment; GLib keeps the home Trash under XDG_DATA_HOME.
    // Any result but 0 means that the child did not pass, and the file checks below would say
    // nothing.
    ASSERT_EQ(testkit::RunCurrentTestInChild({{"XDG_DATA_HOME", data.string()}, {"ZF_PICS", pics.string()}}), 0);
    EXPECT_EQ(testkit::ReadFileBytes((pics / "copies" / "a.jpg").string()), "picture a");
    EXPECT_EQ(testkit::ReadFileBytes((pics / "copies" / "b.jpg").string()), "picture b");
    EXPECT_FALSE(fs::exists(pics / "a.jpg"));
    // The Trash as the freedesktop layout keeps it (gio lists it only through a desktop daemon).
    EXPECT_EQ(testkit::ReadFileBytes((data / "Trash" / "files" / "a.jpg").string()), "picture a");
    // The trashinfo file records where the file came from. The standard has that path
    // percent-encoded, so this plain comparison needs a temporary path without characters to
    // encode.
    const std::string info = testkit::ReadFileBytes((data / "Trash" / "info" / "a.jpg.trashinfo").string());
    EXPECT_NE(info.find("Path=" + (pics / "a.jpg").string()), std::string::npos) << info;
}

TEST(IdentityLibrary, VariablesAreTheProgramsOwn) {
    // Both are globals of the program, saved here and put back at the end, so that later tests in
    // the process see them unchanged.
    std::string saved = xomProductVersion, platform = xomPlatform;
    xomPlatform = "windows";
    Variant r = RunLibraryScript("uses xomSettings; begin xomProductVersion := 12; Result := [xomPlatform, xomProductVersion]; end.");
    EXPECT_EQ(Item(r, 0), "windows");
    EXPECT_EQ(Item(r, 1), "12");
    EXPECT_EQ(xomProductVersion, "12") << "the rest of the program sees the assignment";
    EXPECT_EQ(VarToStr(RunLibraryScript("uses xomSettings; begin Result := xomSettings.xomProductVersion; end.")), "12");
    xomProductVersion = saved;
    xomPlatform = platform;
}

// One volume with a label and a serial, mounted at /media/card.
class TCardReader : public TVolumeReader {
public:
    TMountTable Mounts() override {
        return std::make_shared<const std::vector<TMountEntry>>(
            std::vector<TMountEntry>{{"/", "ext4", "/dev/sda1"}, {"/media/card", "vfat", "/dev/sdb1"}});
    }
    // The card alone gets the label HOLIDAY and its serial; any other mount reads as a fixed
    // volume named root. True tells the caller that the reading succeeded.
    bool ReadVolume(const TMountEntry& mount, TVolumeInfo& info, bool) override {
        info.FileSystem = mount.FileSystemType;
        info.VolumeName = mount.MountPoint == "/media/card" ? "HOLIDAY" : "root";
        info.Serial = mount.MountPoint == "/media/card" ? 0x1A2B3C4D : 1;
        info.Kind = mount.MountPoint == "/media/card" ? mtSwapable : mtFixed;
        return true;
    }
};

// The program reads a volume through the media cache; the script finds the reading there.
TEST(MediaLibrary, VolumeRecordsCarryNameSerialAndFileSystem) {
    // The switch belongs to the whole program, so it is kept here and restored after the scripts.
    // Clearing the cache makes sure that what is found later comes from this test's readings.
    const bool used = UseMediaCache();
    SetUseMediaCache(true);
    ClearMediaCache();
    TVolumeInfo shm;
    // Reading a path fills the cache with its volume; the script then finds the entry under the
    // key VolumeDrive gives for the same path.
    ASSERT_TRUE(VolumeInformation("/dev/shm/x.jpg", shm, false));
    Variant tmpfs = RunLibraryScript("uses xomMedia; var v: Variant; ok, found: Boolean; begin\n"
                                     "found := FindDriveInMediaCache('" + VolumeDrive("/dev/shm/x.jpg") + "', v, ok);\n"
                                     "Result := [found, ok, v.FileSystemName, xomMediumLoaded('/dev/shm'), xomDirectoryExists('/dev/shm'),\n"
                                     "  xomDirectoryExists('/dev/shm/no-such-folder')]; end.");
    EXPECT_EQ(Item(tmpfs, 0), "True");
    EXPECT_EQ(Item(tmpfs, 1), "True");
    EXPECT_EQ(Item(tmpfs, 2), testkit::MustRunTool("stat -f -c %T /dev/shm").substr(0, 5)) << "tmpfs";
    EXPECT_EQ(Item(tmpfs, 3), "True");
    EXPECT_EQ(Item(tmpfs, 4), "True");
    EXPECT_EQ(Item(tmpfs, 5), "False");

    TCardReader reader;
    // The reader is a local object registered by address, so it has to be taken out again before
    // the test returns. From here volume readings come from its two mounts.
    SetVolumeReader(&reader);
    TVolumeInfo card;
    ASSERT_TRUE(VolumeInformation("/media/card/DCIM/a.jpg", card, false));
    auto element = MakeOwned<TcvElement>();
    TatPascalScripter s;
    testing::AddRuntimeScope(s);
    s.AddVariable("Elem", [&] { return VarFromObject(element.get()); }, nullptr);
    // v is a copy of the cached reading, so the edited VolumeName has to be stored with
    // AddDriveToMediaCache. The array relies on its items being worked out in order:
    // FindDriveInMediaCache fills w before w.VolumeName is read, and FindSerialInMediaCache fills
    // drive and bySerial before they are. Going from v to e to back shows that name, serial and
    // file system survive the element.
    s.SetSourceCode(
        "uses xomMedia;\n"
        "var v, w, back, e, drive, bySerial: Variant; ok, found: Boolean;\n"
        "begin found := FindDriveInMediaCache('/media/card', v, ok);\n"
        "  v.VolumeName := 'EDITED'; AddDriveToMediaCache('/media/card', v, True);\n"
        "  e := Elem; xomVolInfoToElem(v, e); xomElemToVolInfo(e, back);\n"
        "  Result := [found, v.VolumeSerialNumber, v.MediumType = mtSwapable, FindDriveInMediaCache('/media/card', w, ok),\n"
        "    w.VolumeName, ok, e = Elem, back.VolumeName, back.VolumeSerialNumber, back.FileSystemName,\n"
        "    FindSerialInMediaCache($1A2B3C4D, drive, bySerial), drive, bySerial.VolumeName, FindSerialInMediaCache(7, drive, w),\n"
        "    v.ClassName, back.ClassName, AddDriveToMediaCache('/media/card', v, True), AddDriveToMediaCache('', v, True),\n"
        "    back.VolumeType, back.MaximumComponentLength];\n"
        "  ClearMediaCache; end.");
    Variant r = s.Execute();
    SetVolumeReader(nullptr);
    SetUseMediaCache(used);
    EXPECT_EQ(Item(r, 0), "True");
    EXPECT_EQ(Item(r, 1), std::to_string(0x1A2B3C4D));
    EXPECT_EQ(Item(r, 2), "True");
    EXPECT_EQ(Item(r, 3), "True");
    EXPECT_EQ(Item(r, 4), "EDITED") << "a changed record reaches the cache only when stored";
    EXPECT_EQ(Item(r, 5), "True");
    EXPECT_EQ(Item(r, 6), "True") << "the script's element, written into";
    // Read from the C++ element, not from the script's answer, so it proves that the script wrote
    // into the program's own object.
    EXPECT_EQ(element->GetProp("VolumeSerialNumber").AsInteger(), 0x1A2B3C4D);
    EXPECT_EQ(VarToStr(element->GetProp("FileSystemName")), "vfat");
    EXPECT_EQ(Item(r, 7), "EDITED");
    EXPECT_EQ(Item(r, 8), std::to_string(0x1A2B3C4D));
    EXPECT_EQ(Item(r, 9), "vfat");
    EXPECT_EQ(Item(r, 10), "True");
    EXPECT_EQ(Item(r, 11), "/media/card");
    EXPECT_EQ(Item(r, 12), "EDITED");
    EXPECT_EQ(Item(r, 13), "False");
    EXPECT_EQ(Item(r, 14), "TVolumeInformationWrapper");
    EXPECT_EQ(Item(r, 15), "TVolumeInformationWrapper");
    EXPECT_EQ(Item(r, 16), "0") << "the entry's index";
    EXPECT_EQ(Item(r, 17), "-1") << "a loaded medium without a drive is not stored";
    EXPECT_EQ(Item(r, 18), std::to_string(card.VolumeType)) << "the reading's own fields cross whole";
    EXPECT_EQ(Item(r, 19), std::to_string(card.MaximumComponentLength));
    // Null is a value, not a variable, so the second argument, number 1 when counted from 0, has
    // nowhere to put the reading.
    EXPECT_EQ(LibraryScriptError("uses xomMedia; var ok: Boolean; begin FindDriveInMediaCache('/', Null, ok); end."),
              "Method expects argument 1 as variable reference");
    // Records of another kind are no volume readings.
    EXPECT_NE(LibraryScriptError("uses xomMedia; var ok: Boolean; s: TStringList; begin s := TStringList.Create;\n"
                                 "AddDriveToMediaCache('/', s, True); end."),
              "no error");
}

TEST(MediaLibrary, TheMediaCacheAndItsEntriesAreTheProgramsOwn) {
    ClearMediaCache();
    TVolumeInfo card, stick;
    card.Serial = 0x1A2B3C4D;
    card.VolumeName = "CARD";
    stick.Serial = 77;
    stick.VolumeName = "STICK";
    ASSERT_EQ(AddDriveToMediaCache("/media/card", card, true), 0);
    ASSERT_EQ(AddDriveToMediaCache("/media/stick", stick, true), 0);  // new drives go to the front
    Owned<TcvScripter> s = MakeOwned<TcvScripter>();
    std::vector<std::string> lines;
    s->OnWriteLn = [&](const std::string& line) { lines.push_back(line); };
    // Runs body with a fixed set of variables and answers the exception's message or "no error". A
    // failed script does not end the test, and the same scripter is used again with new source.
    auto run = [&](const std::string& body) {
        s->SetSourceCode("var c: TMediaCache; e: TMediaCacheItem; drive: string; v: Variant;\nbegin\n" + body + "\nend.");
        try {
            s->Execute();
        } catch (const Exception& e) {
            return e.Message();
        }
        return std::string("no error");
    };
    // Item 0 is the stick and item 1 the card. Writing back the same cache is accepted, while nil
    // is refused below. Copying item 0 over item 1 replaces the card's entry and removes the older
    // stick entry, so serial 77 is still found under /media/stick and the card's serial is gone.
    EXPECT_EQ(run("  c := MediaCache; e := c.Items[1]; WriteLn(ClassNameOf(e)); WriteLn(c[0] <> e);\n"
                  "  MediaCache := c;\n"
                  "  c.Items[1] := c.Items[0];\n"
                  "  WriteLn(FindSerialInMediaCache(77, drive, v)); WriteLn(drive);\n"
                  "  WriteLn(FindSerialInMediaCache($1A2B3C4D, drive, v));"),
              "no error");
    EXPECT_EQ(lines, (std::vector<std::string>{"TMediaCacheItem", "TRUE", "TRUE", "/media/stick", "FALSE"}));
    // The copy took the card's place, and the stick's old entry gave way: one entry a drive.
    ASSERT_EQ(MediaCacheCount(), 1);
    EXPECT_EQ(MediaCache()->Items(0)->Drive, "/media/stick");
    EXPECT_EQ(MediaCache()->Items(0)->Info.VolumeName, "STICK");
    TVolumeInfo found;
    bool loaded = false;
    EXPECT_TRUE(FindDriveInMediaCache("/media/stick", found, loaded));
    EXPECT_FALSE(FindDriveInMediaCache("/media/card", found, loaded));

    // One entry is left by now, so index 1 is already outside the list. Each row pairs a statement
    // with a fragment its message must contain.
    const std::pair<const char*, const char*> refused[] = {
        {"e := MediaCache.Items[1];", "List index out of bounds (1)"},
        {"MediaCache.Items[-1] := MediaCache.Items[0];", "List index out of bounds (-1)"},
        {"MediaCache.Items[0] := nil;", "expected but nil found"},
        {"MediaCache := nil;", "MediaCache is the program's own and cannot be replaced"},
        {"MediaCache.Items[0].Free;", "Cannot free TMediaCacheItem: the program owns it"},
        {"MediaCache.Free;", "Cannot free TMediaCache: the program owns it"},
    };
    // The second run of the statement serves the failure text alone; a passing check does not
    // evaluate it.
    for (const auto& [statement, error] : refused)
        EXPECT_NE(run(statement).find(error), std::string::npos) << statement << ": " << run(statement);
    ASSERT_EQ(MediaCacheCount(), 1);
    ClearMediaCache();
    EXPECT_EQ(run("  WriteLn(MediaCache <> nil);"), "no error") << "the cache outlives its entries";
}

// The library's registrations, as its table lists them, in order.
TEST(MediaLibrary, EveryListedNameIsRegistered) {
    RegisterProgramLibraries();
    const TatLibrary* lib = LoadScripterLibrary("xomMedia");
    ASSERT_NE(lib, nullptr);
    for (const char* name : {"TMediaCacheItem", "TMediaCache", "FindDriveInMediaCache", "FindSerialInMediaCache",
                             "AddDriveToMediaCache", "ClearMediaCache", "RegisterMediaEvents", "UnregisterMediaEvents",
                             "xomVolInfoToElem", "xomElemToVolInfo", "xomMediumLoaded", "xomDirectoryExists", "MediaCache",
                             "MediaNotifier", "UseMediaCache", "mtFixed", "mtSwapable", "volUnknown", "volDiskImage",
                             "volHardDisk", "volFireWire", "volRemovable", "volUSB", "volOptical"})
        EXPECT_NE(lib->Find(script::LowerName(name)), nullptr) << name;
    // Being registered under its name is not enough for the class: it must also be found as one,
    // with its items property bound.
    const TatClass* cache = lib->FindClass("tmediacache");
    ASSERT_NE(cache, nullptr);
    EXPECT_NE(cache->FindProperty("items"), nullptr);
}

// The desktop's volume monitor, played by the test.
class TScriptedMonitor : public TShellEventSource {
public:
    // FDeliver refers to a variable of the test, so that variable must outlive the monitor. Start
    // puts the callback there and Stop empties it, which lets the test both report events and see
    // whether the program is listening.
    explicit TScriptedMonitor(TDeliver& deliver) : FDeliver(deliver) {}
    bool Start(uint32_t, bool, TDeliver deliver) override {
        FDeliver = std::move(deliver);
        return true;
    }
    void Stop() override { FDeliver = nullptr; }

private:
    TDeliver& FDeliver;
};

// A script registers for media events and listens on MediaNotifier; a mount the monitor reports reaches its
// handler with the volume's mount path and name. Unregistered, the script hears nothing more.
TEST(MediaLibrary, AMountReachesTheScriptsHandler) {
    // This thread is named the main one because it later runs the queued work. The broadcast
    // queues come up before the media events and go down after them at the end.
    SetMainThreadId();
    InitXomNotifierGlobals();
    InitAsyncBroadcastQueues();
    InitMediaEvents();
    TShellEventSource::TDeliver deliver;
    // Must be set before the script registers, since the monitor that fills deliver is made by
    // this factory. The lambda holds deliver by reference, so the factory is removed again at the
    // end of the test.
    SetShellEventSourceFactory([&deliver] { return std::make_unique<TScriptedMonitor>(deliver); });
    TFakeVolumes volumes;
    volumes.Mount({"/", "ext4", "/dev/sdy1", 0, 0}, Volume("SYSTEM", 0x11112222, "ext4", mtFixed));
    volumes.Mount({"/media/card", "vfat", "/dev/sdz1", 0, 0}, Volume("CARD", 0x1A2B3C4D, "vfat", mtSwapable));

    TatPascalScripter s;
    testing::AddRuntimeScope(s);
    // The main block is empty; the routines are called one by one from C++. Heard and R are
    // globals and keep their values between ExecuteSubroutine calls, which lets Got read what
    // OnMedia gathered and Release free the receiver made in Start.
    s.SetSourceCode(
        "uses xomMedia, uXOMNotifier, ucvElements;\n"
        "var R: TxomNotifyReceiver; Heard: string;\n"
        "procedure OnMedia(Sender: TObject; ACommand: string; AData: TcvElement);\n"
        "begin Heard := Heard + ACommand + ' ' + VarToStr(AData.Prop['Path']) + ' ' + VarToStr(AData.Prop['VolumeName'])\n"
        "  + ' ' + IntToStr(AData.Prop['VolumeSerialNumber']) + ';'; end;\n"
        "procedure Start; begin R := TxomNotifyReceiver.CreateForNotifier(nil, MediaNotifier); R.OnNotification := @OnMedia;\n"
        "  RegisterMediaEvents(nil, nil); end;\n"
        "function Got: string; begin Result := Heard; end;\n"
        "procedure Stop; begin UnregisterMediaEvents; end;\n"
        "procedure Release; begin R.Free; end;\n"
        "begin end.");
    s.ExecuteSubroutine("Start");
    ASSERT_EQ(MediaEventsRegistrations(), 1);
    ASSERT_TRUE(deliver) << "listening";
    // The event gives the path with a closing slash; the handler is expected to see /media/card
    // without it.
    deliver(SHCNE_DRIVEADD, "/media/card/", "");
    const std::string expected = "OSVolumeMounted /media/card CARD " + std::to_string(0x1A2B3C4D) + ";";
    // The handler need not have run when deliver returns, so the test waits, calling
    // CheckSynchronize between looks to let work queued for the main thread run on this one.
    EXPECT_TRUE(threadtest::WaitUntil([&] { return VarToStr(s.ExecuteSubroutine("Got")) == expected; },
                                      [] { CheckSynchronize(5); }))
        << VarToStr(s.ExecuteSubroutine("Got"));
    // Unregistering drops the count to 0 and stops the monitor with it, as the emptied deliver
    // shows.
    s.ExecuteSubroutine("Stop");
    EXPECT_EQ(MediaEventsRegistrations(), 0);
    EXPECT_FALSE(deliver) << "no longer listening";
    EXPECT_NE(LibraryScriptError("uses xomMedia; begin MediaNotifier := nil; end.").find("cannot be replaced"), std::string::npos)
        << "the program's notifier is never replaced";
    s.ExecuteSubroutine("Release");
    DoneMediaEvents();
    DoneAsyncBroadcastQueues();
    SetShellEventSourceFactory(nullptr);
}

} // namespace
} // namespace zf
