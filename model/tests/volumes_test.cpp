#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/element_tree.h"
#include "helpers/files/drives.h"
#include "imaging/bitmap32.h"
#include "model/tests/fake_volumes.h"
#include "model/volume_pictures.h"
#include "model/volumes.h"
#include "rtl/tests/bounded_wait.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

class MediaCache : public ::testing::Test {
protected:
    void SetUp() override { ClearMediaCache(); }
    void TearDown() override { ClearMediaCache(); }
};

TEST_F(MediaCache, EntriesByDriveNewestFirst) {
    const TVolumeInfo card = Volume("CARD", 0x1A2B3C4D, "vfat", mtSwapable);
    const TVolumeInfo disk = Volume("DATA", 0x55, "ext4", mtFixed);
    EXPECT_EQ(AddDriveToMediaCache("/media/card", card, true), 0);
    EXPECT_EQ(AddDriveToMediaCache("/data", disk, true), 0);
    // Stored again: the one entry, where it stands now, with the new reading.
    TVolumeInfo renamed = card;
    renamed.VolumeName = "CARD2";
    EXPECT_EQ(AddDriveToMediaCache("/media/card", renamed, true), 1);
    EXPECT_EQ(MediaCacheCount(), 2);
    TVolumeInfo info;
    bool loaded = false;
    ASSERT_TRUE(FindDriveInMediaCache("/media/card", info, loaded));
    EXPECT_EQ(info.VolumeName, "CARD2");
    EXPECT_TRUE(loaded);
    std::string drive;
    ASSERT_TRUE(FindSerialInMediaCache(0x1A2B3C4D, drive, info));
    EXPECT_EQ(drive, "/media/card");
    drive = "untouched";
    EXPECT_FALSE(FindSerialInMediaCache(0x99, drive, info));
    EXPECT_EQ(drive, "untouched");
}

TEST_F(MediaCache, RefusedAndInvalidEntries) {
    TVolumeInfo info;
    bool loaded = false;
    // Not in the cache: a miss that counts as loaded.
    EXPECT_FALSE(FindDriveInMediaCache("/media/none", info, loaded));
    EXPECT_TRUE(loaded);
    // A loaded medium without drive name or serial number is refused.
    EXPECT_EQ(AddDriveToMediaCache("  ", Volume("X", 5, "vfat", mtSwapable), true), -1);
    EXPECT_EQ(AddDriveToMediaCache("/media/x", Volume("X", 0, "vfat", mtSwapable), true), -1);
    EXPECT_EQ(MediaCacheCount(), 0);
    // An absent medium is stored, but without serial number it is not answered from.
    EXPECT_EQ(AddDriveToMediaCache("/media/x", Volume("", 0, "", mtSwapable), false), 0);
    EXPECT_EQ(MediaCacheCount(), 1);
    EXPECT_FALSE(FindDriveInMediaCache("/media/x", info, loaded));
    std::string drive;
    EXPECT_FALSE(FindSerialInMediaCache(0, drive, info));
}

TEST(VolumeElement, EveryFieldGoesThereAndBack) {
    TVolumeInfo info = Volume("Card \xC3\xA9t\xC3\xA9", static_cast<int32_t>(0xF00DCAFE), "vfat", mtSwapable, 1 << 30, 12345);
    info.MaximumComponentLength = 1530;
    info.FileSystemFlags = 0x401;
    info.VolumeType = volUSB;
    info.ReadOnly = true;
    info.Ejectable = true;
    info.Path = "/media/card";
    Owned<TcvElement> element(Create<TcvElement>());
    element->SetProp("VolumeName", Variant(std::string("overwritten")));
    xomVolInfoToElem(info, element.get());
    EXPECT_EQ(element->GetProp("VolumeSerialNumber").AsInt64(), 0xF00DCAFE);
    EXPECT_EQ(element->GetProp("VolumeType").AsInt64(), 5);
    EXPECT_EQ(element->GetProp("MediumType").AsInt64(), 1);
    TVolumeInfo back;
    xomElemToVolInfo(element.get(), back);
    EXPECT_EQ(back.VolumeName, info.VolumeName);
    EXPECT_EQ(back.Serial, info.Serial);
    EXPECT_EQ(back.MaximumComponentLength, 1530u);
    EXPECT_EQ(back.FileSystemFlags, 0x401u);
    EXPECT_EQ(back.FileSystem, "vfat");
    EXPECT_EQ(back.VolumeType, volUSB);
    EXPECT_EQ(back.Kind, mtSwapable);
    EXPECT_EQ(back.TotalSize, 1 << 30);
    EXPECT_EQ(back.FreeSpace, 12345);
    EXPECT_TRUE(back.ReadOnly);
    EXPECT_TRUE(back.Ejectable);
    EXPECT_EQ(back.Path, "/media/card");
    // Missing properties give empty values.
    Owned<TcvElement> empty(Create<TcvElement>());
    xomElemToVolInfo(empty.get(), back);
    EXPECT_EQ(back.VolumeName, "");
    EXPECT_EQ(back.Serial, 0);
    EXPECT_EQ(back.TotalSize, 0);
    EXPECT_EQ(back.VolumeType, volUnknown);
    EXPECT_FALSE(back.ReadOnly);
}

TEST(Volumes, AVolumeThatDoesNotAnswer) {
    TFakeVolumes volumes;
    volumes.Mount({"/", "ext4", "/dev/sdy1", 0, 0}, Volume("SYSTEM", 0x11112222, "ext4", mtFixed));
    volumes.Mount({"/media/card", "nfs4", "server:/export", 0, 0}, Volume("SHARE", 9, "nfs4", mtSwapable));
    TVolumeInfo info;
    ASSERT_TRUE(GetVolumeInfo("/media/card/x.jpg", info, false));
    EXPECT_EQ(info.VolumeName, "SHARE");
    EXPECT_TRUE(xomMediumLoaded("/media/card/x.jpg"));
    volumes.Unreadable = true;
    EXPECT_FALSE(GetVolumeInfo("/media/card/x.jpg", info, true));
    EXPECT_FALSE(xomMediumLoaded("/media/card/x.jpg"));
    EXPECT_FALSE(xomDirectoryExists("/"));
    // The reading of a volume that does not answer still tells the kind of its drive.
    EXPECT_EQ(info.VolumeName, "");
    EXPECT_EQ(info.Serial, 0);
    EXPECT_EQ(info.VolumeType, volDiskImage);
    EXPECT_EQ(info.Kind, mtSwapable);
    EXPECT_EQ(info.TotalSize, -1);
    volumes.Unreadable = false;
    EXPECT_TRUE(xomDirectoryExists("/"));
    EXPECT_FALSE(xomDirectoryExists("/surely/not/there"));
}

// A file's drive follows the folder its name leads to now: a link to the folder re-pointed, removed or
// replaced by the folder itself between two questions about the same name.
TEST(Volumes, TheDriveFollowsAFolderLinkChangedBetweenQuestions) {
    namespace fs = std::filesystem;
    testkit::TempDir dir;
    const std::string root = fs::canonical(dir.Path()).string();
    fs::create_directories(root + "/fixed/one");
    fs::create_directories(root + "/card/two");
    TFakeVolumes volumes;
    volumes.Mount({"/", "ext4", "/dev/sdy1", 0, 0}, Volume("SYSTEM", 0x11112222, "ext4", mtFixed));
    volumes.Mount({root + "/card", "vfat", "/dev/sdz1", 0, 0}, Volume("CARD", 7, "vfat", mtSwapable));
    const std::string link = root + "/pictures", file = link + "/x.jpg";
    struct TStep {
        const char* Target; // empty: no link, the name is a folder of its own
        std::string Drive;
    };
    const TStep steps[] = {{"fixed/one", "/"}, {"card/two", root + "/card"}, {"fixed/one", "/"},
                           {"card", root + "/card"}, {"", "/"}};
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.Target);
        fs::remove_all(link);
        if (*step.Target)
            fs::create_directory_symlink(root + "/" + step.Target, link);
        else
            fs::create_directory(link);
        for (int i = 0; i < 2; ++i) EXPECT_EQ(VolumeDrive(file), step.Drive);
    }
    fs::remove_all(link);
    fs::create_directory_symlink(root + "/card/gone", link); // dangling: taken as written
    EXPECT_EQ(VolumeDrive(file), "/");
}

// A network share whose readings hang until the test lets them go, as one whose server went away.
class THangingShare : public TFakeVolumes {
public:
    bool ReadVolume(const TMountEntry& mount, TVolumeInfo& info, bool needSizes) override {
        if (mount.MountPoint != "/media/share") return TFakeVolumes::ReadVolume(mount, info, needSizes);
        std::unique_lock lock(FLock);
        ++Hung;
        FGone.wait(lock, [this] { return FReleased; });
        ++Left;
        return false;
    }
    void Release() {
        std::lock_guard lock(FLock);
        FReleased = true;
        FGone.notify_all();
    }
    std::atomic<int> Hung = 0, Left = 0;

private:
    std::mutex FLock;
    std::condition_variable FGone;
    bool FReleased = false;
};

TEST(Volumes, AShareThatHangsKeepsNobodyWaiting) {
    THangingShare volumes;
    volumes.Mount({"/", "ext4", "/dev/sdy1", 0, 0}, Volume("SYSTEM", 0x11112222, "ext4", mtFixed));
    volumes.Mount({"/media/share", "nfs4", "server:/export", 0, 0}, Volume("SHARE", 9, "nfs4", mtSwapable));
    std::atomic<bool> stuckAnswered = false, localAnswered = false;
    bool stuckAnswer = true, localAnswer = false;
    std::thread stuck([&] {
        TVolumeInfo info;
        stuckAnswer = GetVolumeInfo("/media/share/a.jpg", info, false);
        stuckAnswered = true;
    });
    ASSERT_TRUE(threadtest::SleepUntil([&] { return volumes.Hung.load() == 1; }));
    // Another medium test answers while the share hangs, and so does the one asking the share.
    std::thread local([&] {
        localAnswer = xomMediumLoaded(testing::TempDir());
        localAnswered = true;
    });
    EXPECT_TRUE(threadtest::SleepUntil([&] { return localAnswered.load(); }));
    EXPECT_TRUE(threadtest::SleepUntil([&] { return stuckAnswered.load(); }));
    // Given up on, the share answers at once, without a second reading that would hang as well.
    TVolumeInfo info;
    EXPECT_FALSE(GetVolumeInfo("/media/share/b.jpg", info, true));
    EXPECT_FALSE(xomMediumLoaded("/media/share/c.jpg"));
    EXPECT_EQ(info.Kind, mtSwapable);
    EXPECT_EQ(volumes.Hung.load(), 1);
    volumes.Release();
    local.join();
    stuck.join();
    EXPECT_TRUE(localAnswer);
    EXPECT_FALSE(stuckAnswer);
    // The reading given up on ends before the fake goes.
    ASSERT_TRUE(threadtest::SleepUntil([&] { return volumes.Left.load() == 1; }));
}

TEST(Volumes, EachVolumeTypeHasAPictureOfItsOwn) {
    const struct {
        TVolumeType Type;
        const char* Name;
    } pictures[] = {{volDiskImage, "volDiskImage"}, {volHardDisk, "volHD"},   {volFireWire, "volFireWire"},
                    {volRemovable, "volRemovable"}, {volUSB, "volUSB"},       {volOptical, "volOptical"},
                    {volUnknown, "volUnknown"}};
    std::vector<std::string> drawn;
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.Name);
        const TvxBitmap32* picture = VolumePicture(p.Name);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(VolumeIconOf(p.Type), picture);
        EXPECT_EQ(picture->Width(), 32);
        EXPECT_EQ(picture->Height(), 32);
        std::string pixels;
        for (int y = 0; y < picture->Height(); ++y)
            for (int x = 0; x < picture->Width(); ++x) pixels += std::to_string(picture->Pixels(x, y)) + ",";
        for (const std::string& other : drawn) EXPECT_NE(pixels, other) << "two types look alike";
        drawn.push_back(pixels);
    }
    EXPECT_EQ(VolumePicture("volHardDisk"), nullptr);
    // A reading points at the picture of its type, also when the volume does not answer.
    TFakeVolumes volumes;
    volumes.Mount({"/", "ext4", "/dev/sdy1", 0, 0}, Volume("SYSTEM", 0x11112222, "ext4", mtFixed));
    TVolumeInfo info;
    ASSERT_TRUE(GetVolumeInfo("/x.jpg", info, false));
    EXPECT_EQ(info.VolumeIcon, VolumeIconOf(info.VolumeType));
    volumes.Unreadable = true;
    EXPECT_FALSE(GetVolumeInfo("/x.jpg", info, false));
    EXPECT_EQ(info.VolumeIcon, VolumeIconOf(info.VolumeType));
}

TEST(Volumes, TheSystemsOwnVolumeInFull) {
    TVolumeInfo info;
    ASSERT_TRUE(GetVolumeInfo(testing::TempDir(), info, false));
    EXPECT_GT(info.MaximumComponentLength, 0u);
    EXPECT_NE(info.VolumeType, volUnknown);
    EXPECT_EQ(IsSwapableMedium(testing::TempDir()), info.Kind == mtSwapable);
}

// Real mounts: the drive of a file that is there is the mount the kernel reaches it through, as its name
// resolved in the mount table gives it, through links and bind mounts alike; a mount hidden under a later
// one on its parent's point holds nothing one can reach, and after an unmount the name decides again.
TEST(Volumes, TheDriveOfAFileOnRealMounts) {
    namespace fs = std::filesystem;
    if (geteuid() != 0) GTEST_SKIP() << "mounting needs root";
    testkit::TempDir dir;
    const std::string root = fs::canonical(dir.Path()).string(), card = root + "/card", bind = root + "/bind",
                      stack = root + "/stack";
    for (const std::string& folder : {card, bind, stack}) fs::create_directory(folder);
    const std::string mounted = testkit::RunTool("mount -t tmpfs zfcard '" + card + "' 2>&1 && echo MOUNTED");
    if (mounted.find("MOUNTED") == std::string::npos) GTEST_SKIP() << "cannot mount a tmpfs here: " << mounted;
    struct TUnmount {
        std::vector<std::string> Points;
        ~TUnmount() {
            for (auto it = Points.rbegin(); it != Points.rend(); ++it) testkit::RunTool("umount '" + *it + "'");
        }
    } unmount{{card}};
    fs::create_directories(card + "/sub");
    testkit::MustRunTool("mount --bind '" + card + "/sub' '" + bind + "'");
    unmount.Points.push_back(bind);
    // stack/inner is a mount of its own until a second mount on stack hides it.
    testkit::MustRunTool("mount -t tmpfs zfunder '" + stack + "'");
    unmount.Points.push_back(stack);
    fs::create_directory(stack + "/inner");
    testkit::MustRunTool("mount -t tmpfs zfinner '" + stack + "/inner'");
    unmount.Points.push_back(stack + "/inner");
    testkit::MustRunTool("mount -t tmpfs zfover '" + stack + "'");
    unmount.Points.push_back(stack);
    fs::create_directory(stack + "/inner");
    for (const std::string& file : {root + "/x.jpg", card + "/x.jpg", card + "/sub/y.jpg", stack + "/inner/z.jpg"})
        testkit::WriteFileBytes(file, "x");
    fs::create_symlink(card + "/x.jpg", root + "/link.jpg");
    fs::create_directory_symlink(card, root + "/folder");
    fs::create_symlink(card + "/gone.jpg", root + "/dangling.jpg");
    const std::string tmp = MountOfPath(ReadMountTable(), root)->MountPoint;
    struct TCase {
        std::string Path, Drive;
    };
    const TCase cases[] = {
        {root + "/x.jpg", tmp},
        {card + "/x.jpg", card},
        {card, card},
        {card + "/", card},
        {card + "/sub/y.jpg", card},
        {bind + "/y.jpg", bind},
        {root + "/link.jpg", card},
        {root + "/folder/x.jpg", card},
        {root + "/folder/../x.jpg", tmp},
        {card + "/missing.jpg", card},
        {root + "/dangling.jpg", tmp},
        {stack + "/inner/z.jpg", stack},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Path);
        for (int i = 0; i < 2; ++i) EXPECT_EQ(VolumeDrive(c.Path), c.Drive);
        TVolumeInfo info;
        ASSERT_TRUE(GetVolumeInfo(c.Path, info, false));
        EXPECT_EQ(info.Path, c.Drive);
    }
    testkit::MustRunTool("umount '" + bind + "'");
    testkit::MustRunTool("umount '" + card + "'");
    unmount.Points.erase(unmount.Points.begin(), unmount.Points.begin() + 2);
    EXPECT_EQ(VolumeDrive(card + "/x.jpg"), tmp);
    EXPECT_EQ(VolumeDrive(bind + "/y.jpg"), tmp);
}

// A hold answers the medium tests of a file from its first look, nested holds included; a mount made while
// it is held shows once it ends, and one made between two holds shows in the second at once.
TEST(Volumes, AHeldLookLastsAsLongAsTheHold) {
    namespace fs = std::filesystem;
    if (geteuid() != 0) GTEST_SKIP() << "mounting needs root";
    testkit::TempDir dir;
    const std::string root = fs::canonical(dir.Path()).string(), card = root + "/card", file = card + "/x.jpg";
    fs::create_directory(card);
    testkit::WriteFileBytes(file, "x");
    const std::string tmp = MountOfPath(ReadMountTable(), root)->MountPoint;
    const auto drive = [](const std::string& path) {
        TVolumeInfo info;
        return VolumeInformation(path, info, false) ? info.Path : std::string("(not read)");
    };
    struct TUnmount {
        std::string Point;
        bool Mounted = false;
        ~TUnmount() {
            if (Mounted) testkit::RunTool("umount '" + Point + "'");
        }
    } unmount{card};
    const auto mount = [&] {
        testkit::MustRunTool("mount -t tmpfs zfheld '" + card + "'");
        unmount.Mounted = true;
        testkit::WriteFileBytes(file, "y");
    };
    {
        TMountsHold hold;
        EXPECT_EQ(drive(file), tmp);
        const std::string mounted = testkit::RunTool("mount -t tmpfs zfheld '" + card + "' 2>&1 && echo MOUNTED");
        if (mounted.find("MOUNTED") == std::string::npos) GTEST_SKIP() << "cannot mount a tmpfs here: " << mounted;
        unmount.Mounted = true;
        testkit::WriteFileBytes(file, "y");
        { TMountsHold inner; }
        EXPECT_EQ(drive(file), tmp);
        EXPECT_EQ(VolumeDrive(file), tmp);
        // Another file is looked at anew, in the table the hold keeps.
        EXPECT_EQ(drive(root), tmp);
    }
    EXPECT_EQ(drive(file), card);
    testkit::MustRunTool("umount '" + card + "'");
    unmount.Mounted = false;
    {
        TMountsHold hold;
        EXPECT_EQ(drive(file), tmp);
    }
    mount();
    {
        TMountsHold hold;
        for (int i = 0; i < 2; ++i) EXPECT_EQ(drive(file), card);
    }
}

// A FAT card image mounted through a loop device: its label, serial number and kind as the tools made them.
TEST(Volumes, ALoopMountedCard) {
    if (geteuid() != 0) GTEST_SKIP() << "mounting a FAT image needs root";
    testkit::TempDir dir;
    const std::string image = dir.File("card.img"), mountPoint = dir.File("card");
    std::filesystem::create_directory(mountPoint);
    testkit::MustRunTool("truncate -s 16M '" + image + "' && mkfs.vfat -n ZFCARD -i 1A2B3C4D '" + image + "' >/dev/null");
    const std::string mounted = testkit::RunTool("mount -o loop '" + image + "' '" + mountPoint + "' 2>&1 && echo MOUNTED");
    if (mounted.find("MOUNTED") == std::string::npos) GTEST_SKIP() << "cannot loop-mount a FAT image here: " << mounted;
    TVolumeInfo info;
    const bool read = GetVolumeInfo(mountPoint + "/DCIM/x.jpg", info, true);
    testkit::RunTool("umount '" + mountPoint + "'");
    ASSERT_TRUE(read);
    EXPECT_EQ(info.VolumeName, "ZFCARD");
    EXPECT_EQ(static_cast<uint32_t>(info.Serial), 0x1A2B3C4Du);
    EXPECT_EQ(info.FileSystem, "vfat");
    EXPECT_EQ(info.VolumeType, volDiskImage);
    EXPECT_EQ(info.Path, mountPoint);
    EXPECT_GT(info.TotalSize, 15 * 1000 * 1000);
}

} // namespace
} // namespace zf
