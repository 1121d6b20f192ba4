/*
 * Tests how paths are matched to mounts and what is reported about the drives behind them. The
 * mount table tests parse literal mountinfo text, and the drive type test adds a small sysfs tree
 * in a temporary folder, so their results do not depend on the machine's own disks. The remaining
 * tests ask the running system: they check bounds and relations rather than exact sizes, and the
 * last compares free space with the output of a Pascal program.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "helpers/files/drives.h"
#include "testkit/pascal_reference.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

namespace fs = std::filesystem;

TEST(MountTable, ParsesMountInfoLines) {
    // Five lines go in and three entries come out: the garbage line and the one with nothing after
    // its "-" are skipped without stopping the parse. Octal escapes are decoded, \040 to a space
    // and \134 to a backslash.
    const std::vector<TMountEntry> mounts =
        ParseMountInfo("28 1 254:0 / / rw,relatime - ext4 /dev/vda rw,discard\n"
                       "40 28 8:17 / /media/me/My\\040Card rw,nosuid shared:7 master:1 - vfat /dev/sdb1 rw\n"
                       "garbage line\n"
                       "41 28 0:52 /sub /mnt/back\\134slash rw - fuse.sshfs me@host:/home rw\n"
                       "42 28 0:53 / /mnt/short rw -\n");
    // An ASSERT, because the lines below index the vector and must not run when entries are
    // missing.
    ASSERT_EQ(mounts.size(), 3u);
    EXPECT_EQ(mounts[0].MountPoint, "/");
    EXPECT_EQ(mounts[0].FileSystemType, "ext4");
    EXPECT_EQ(mounts[0].Source, "/dev/vda");
    EXPECT_EQ(mounts[0].Major, 254u);
    EXPECT_EQ(mounts[0].Id, 28u);
    EXPECT_EQ(mounts[1].Id, 40u);
    // The number of optional fields varies, so the type and source have to be found from the lone
    // "-" and not by a fixed column.
    EXPECT_EQ(mounts[1].MountPoint, "/media/me/My Card"); // after two optional fields
    EXPECT_EQ(mounts[1].FileSystemType, "vfat");
    EXPECT_EQ(mounts[1].Major, 8u);
    EXPECT_EQ(mounts[1].Minor, 17u);
    EXPECT_EQ(mounts[2].MountPoint, "/mnt/back\\slash");
    EXPECT_EQ(mounts[2].FileSystemType, "fuse.sshfs");
    EXPECT_EQ(mounts[2].Source, "me@host:/home");
}

// Matching goes by whole path components: "/mnt/usb" is a text prefix of "/mnt/usb2/a.jpg" and
// "/mnt/usbx", yet holds neither. The first goes to its own mount and the second falls back to the
// root. Of two mounts on the same point the later line wins, as it covers the earlier one.
TEST(MountTable, TheLongestMountPointHoldsAPath) {
    const std::vector<TMountEntry> mounts = ParseMountInfo(
        "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
        "2 1 8:17 / /mnt/usb rw - vfat /dev/sdb1 rw\n"
        "3 1 8:33 / /mnt/usb2 rw - vfat /dev/sdc1 rw\n"
        "4 1 8:49 / /mnt/usb rw - exfat /dev/sdd1 rw\n"); // mounted on top of the first /mnt/usb
    struct Case {
        const char* Path;
        const char* Source;
    } cases[] = {
        {"/", "/dev/sda1"},
        {"/home/me", "/dev/sda1"},
        {"/mnt/usb", "/dev/sdd1"},
        {"/mnt/usb/a.jpg", "/dev/sdd1"},
        {"/mnt/usb2/a.jpg", "/dev/sdc1"},
        {"/mnt/usbx", "/dev/sda1"},
    };
    for (const Case& c : cases) {
        const TMountEntry* mount = MountOfPath(mounts, c.Path);
        ASSERT_NE(mount, nullptr) << c.Path;
        EXPECT_EQ(mount->Source, c.Source) << c.Path;
    }
    // Without any mounts there is not even a root to fall back on, so the answer is null.
    EXPECT_EQ(MountOfPath({}, "/x"), nullptr);
}

// Sources of different spelling come out in one form, with forward slashes and a closing slash:
// "nas:/export/pics" becomes "//nas/export/pics/". Local disks and sshfs mounts give an empty
// text.
TEST(MountTable, UNCRootsOfNetworkMounts) {
    const std::vector<TMountEntry> mounts =
        ParseMountInfo("1 0 0:40 / /mnt/a rw - cifs //server/share rw\n"
                       "2 0 0:41 / /mnt/b rw - nfs4 nas:/export/pics rw\n"
                       "3 0 0:42 / /mnt/c rw - smb3 \\134\\134host\\134music rw\n"
                       "4 0 8:1 / /mnt/d rw - ext4 /dev/sda1 rw\n"
                       "5 0 0:43 / /mnt/e rw - fuse.sshfs me@host:/home rw\n");
    ASSERT_EQ(mounts.size(), 5u);
    EXPECT_EQ(MountUNCRoot(mounts[0]), "//server/share/");
    EXPECT_EQ(MountUNCRoot(mounts[1]), "//nas/export/pics/");
    EXPECT_EQ(MountUNCRoot(mounts[2]), "//host/music/"); // written with backslashes
    EXPECT_EQ(MountUNCRoot(mounts[3]), "");
    EXPECT_EQ(MountUNCRoot(mounts[4]), ""); // no share of its own
}

// A sysfs tree of two disks: sda removable with its partition sda1, sdb fixed.
class FakeSysfs : public ::testing::Test {
protected:
    // Follows the layout of the real sysfs, where dev/block/major:minor links to the device's
    // folder. Only whole disks have a "removable" file; sda1 has "partition" instead, so its
    // answer must come from the folder above.
    void SetUp() override {
        const fs::path root = FTemp.Path();
        fs::create_directories(root / "devices/sda/sda1");
        fs::create_directories(root / "devices/sdb");
        fs::create_directories(root / "dev/block");
        testkit::WriteFileBytes((root / "devices/sda/removable").string(), "1\n");
        testkit::WriteFileBytes((root / "devices/sda/sda1/partition").string(), "1\n");
        testkit::WriteFileBytes((root / "devices/sdb/removable").string(), "0\n");
        // Relative targets resolve from dev/block, so two steps up lead to the root of the tree.
        fs::create_directory_symlink("../../devices/sda", root / "dev/block/8:0");
        fs::create_directory_symlink("../../devices/sda/sda1", root / "dev/block/8:1");
        fs::create_directory_symlink("../../devices/sdb", root / "dev/block/8:16");
    }
    // Its path is handed to MountDriveType as the sysfs root.
    testkit::TempDir FTemp;
};

TEST_F(FakeSysfs, DriveTypesOfMounts) {
    // 8:99 has no link in the tree and counts as fixed. The CD and the network mounts have none
    // either, so their types must come from the mount line itself. tmpfs, with neither disk nor
    // server, is expected as fixed.
    struct Case {
        const char* Line;
        int Expected;
    } cases[] = {
        {"1 0 8:0 / /mnt/a rw - vfat /dev/sda rw", DRIVE_REMOVABLE},
        {"1 0 8:1 / /mnt/a rw - vfat /dev/sda1 rw", DRIVE_REMOVABLE}, // the flag of its disk
        {"1 0 8:16 / /mnt/a rw - ext4 /dev/sdb rw", DRIVE_FIXED},
        {"1 0 8:99 / /mnt/a rw - ext4 /dev/gone rw", DRIVE_FIXED},
        {"1 0 11:0 / /mnt/cd rw - iso9660 /dev/sr0 ro", DRIVE_CDROM},
        {"1 0 0:40 / /mnt/n rw - nfs4 nas:/pics rw", DRIVE_REMOTE},
        {"1 0 0:41 / /mnt/s rw - fuse.sshfs me@host:/ rw", DRIVE_REMOTE},
        {"1 0 0:42 / /mnt/w rw - cifs //server/share rw", DRIVE_REMOTE},
        {"1 0 0:24 / /dev/shm rw - tmpfs tmpfs rw", DRIVE_FIXED},
    };
    for (const Case& c : cases) {
        const std::vector<TMountEntry> mounts = ParseMountInfo(c.Line);
        // The case lines have no line break at the end, so this also checks that an unterminated
        // last line is parsed.
        ASSERT_EQ(mounts.size(), 1u) << c.Line;
        EXPECT_EQ(MountDriveType(mounts[0], FTemp.Path().string()), c.Expected) << c.Line;
    }
}

TEST(Drives, SwappableDrives) {
    // Both spellings of a network path count as swappable.
    EXPECT_TRUE(IsSwappableDrive("//server/share/photo.jpg"));
    EXPECT_TRUE(IsSwappableDrive("\\\\server\\share\\photo.jpg"));
    EXPECT_EQ(DriveTypeOfPath("//server/share"), DRIVE_REMOTE);
    // The root holds the system and never goes away (here or on any machine that runs these tests).
    EXPECT_FALSE(IsSwappableDrive("/"));
    // The file does not exist, so the answer has to come from the mount that would hold it.
    EXPECT_FALSE(IsSwappableDrive("/usr/does/not/exist.jpg"));
    EXPECT_FALSE(IsSwappableDrive("/proc/self")); // no block device
}

TEST(Drives, SizesOfTheTempFolder) {
    testkit::TempDir temp;
    const std::string folder = temp.Path().string();
    const int64_t total = DriveTotalSizeFSO(folder);
    const int64_t free = DriveFreeSpaceFSO(folder);
    // Ruling out zero matters for the equality checks below, which would otherwise pass if each
    // call failed with 0.
    EXPECT_GT(total, 0);
    EXPECT_GT(free, 0);
    // The two values come from separate calls, so only their order is checked, not a difference.
    EXPECT_LE(free, total);
    // A file that is not there yet lies on the same drive, and "\" delimits as well.
    EXPECT_EQ(DriveTotalSizeFSO(folder + "/not/yet/there.jpg"), total);
    EXPECT_EQ(DriveTotalSizeFSO(folder + "\\sub\\..\\x.jpg"), total);
    // Free space moves as others write; it stays within the drive.
    const int64_t again = FreeSpaceOfDrive(folder);
    EXPECT_GT(again, 0);
    EXPECT_LE(again, total);
}

// An empty path and a network path in either spelling give 0, unlike DiskFreeSpace, which answers
// -1 for a drive it does not have.
TEST(Drives, SizesOfNoDrive) {
    EXPECT_EQ(DriveTotalSizeFSO(""), 0);
    EXPECT_EQ(DriveFreeSpaceFSO(""), 0);
    EXPECT_EQ(DriveTotalSizeFSO("//server/share/x"), 0);
    EXPECT_EQ(DriveFreeSpaceFSO("\\\\server\\share"), 0);
}

// DiskFree of the Free Pascal runtime on Linux numbers its drives 0 (current folder), 1 and 2 (/fd0, /fd1)
// and 3 (the root). The free space itself moves while other programs write, so the numbers are compared
// within a margin.
TEST(Drives, DiskFreeSpaceAsTheRuntime) {
    // The program prints one line per drive number from 0 to 6, in the order the loop below reads
    // them.
    const std::string reference = testkit::RunPascal(
        testkit::PascalProgram("for i := 0 to 6 do WriteLn(DiskFree(i));", "var i: Integer;"));
    std::istringstream lines(reference);
    for (int drive = 0; drive <= 6; ++drive) {
        std::string line;
        // Stops at a missing line, since stoll throws on an empty text.
        ASSERT_TRUE(std::getline(lines, line)) << drive;
        const int64_t theirs = std::stoll(line);
        const int64_t ours = DiskFreeSpace(drive);
        // "No such drive" must match exactly. Under the margin below, a wrong 0 would pass for -1.
        if (theirs == -1) {
            EXPECT_EQ(ours, -1) << drive;
        } else {
            // 2 GiB, 2147483648 bytes. The LL is needed because the value is one more than a
            // 32-bit int can hold.
            const int64_t margin = 2LL << 30;
            EXPECT_NEAR(static_cast<double>(ours), static_cast<double>(theirs), static_cast<double>(margin))
                << drive;
        }
    }
    // Numbers on either side of the compared range; the Pascal loop does not cover them, so the
    // expected -1 is written out.
    EXPECT_EQ(DiskFreeSpace(-1), -1);
    EXPECT_EQ(DiskFreeSpace(27), -1);
}

} // namespace
} // namespace zf
