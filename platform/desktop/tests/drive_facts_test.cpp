/*
 * Builds a small copy of the kernel's sysfs layout in a temporary folder and checks what
 * ReadDriveFacts finds there for a device number. AddDisk creates a disk, its first partition and
 * the number links for both; the test then looks up each number in a table of expected facts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/desktop/drive_facts.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

namespace fs = std::filesystem;

// A sysfs tree with one disk and its first partition at the place given, as the kernel lays them out.
void AddDisk(const fs::path& root, const std::string& place, const std::string& disk, unsigned major, unsigned minor,
             bool removable) {
    const fs::path folder = root / "devices" / place / "block" / disk;
    // The partition's folder lies inside the disk's, so a reader that follows a partition's link
    // can step up to the disk, where "removable" is kept.
    fs::create_directories(folder / (disk + "1"));
    testkit::WriteFileBytes((folder / "removable").string(), removable ? "1\n" : "0\n");
    testkit::WriteFileBytes((folder / (disk + "1") / "partition").string(), "1\n");
    fs::create_directories(root / "dev/block");
    // The links are named major:minor, and the partition takes the next minor number: sdb is 8:16
    // and sdb1 is 8:17.
    fs::create_directory_symlink(folder, root / "dev/block" / (std::to_string(major) + ":" + std::to_string(minor)));
    fs::create_directory_symlink(folder / (disk + "1"),
                                 root / "dev/block" / (std::to_string(major) + ":" + std::to_string(minor + 1)));
}

TEST(DriveFacts, ReadFromSysfs) {
    testkit::TempDir sys;
    // No file in this tree states the bus, so the "usb" expected below can only come from the
    // folder names on the path.
    AddDisk(sys.Path(), "pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host6/target6:0:0/6:0:0:0", "sdb", 8, 16, true);
    AddDisk(sys.Path(), "pci0000:00/0000:00:17.0/ata1/host0/target0:0:0/0:0:0:0", "sda", 8, 0, false);
    AddDisk(sys.Path(), "virtual", "loop0", 7, 0, false);
    AddDisk(sys.Path(), "pci0000:00/0000:00:1f.0/ata2/host1/target1:0:0/1:0:0:0", "sr0", 11, 0, true);
    const struct {
        unsigned Major, Minor;
        bool Known, Removable, Optical, Loop;
        const char* Bus;
    } cases[] = {{8, 17, true, true, false, false, "usb"},  // a partition of a USB stick: its disk's facts
                 {8, 16, true, true, false, false, "usb"},
                 {8, 1, true, false, false, false, ""},    // an internal disk
                 {7, 0, true, false, false, true, ""},     // a disk image
                 {11, 0, true, true, true, false, ""},     // an optical drive
                 {8, 99, false, false, false, false, ""}}; // no such device
    for (const auto& c : cases) {
        // For 8:99 no link exists, so the facts must come back unknown, with every flag false and
        // no bus.
        const TDriveFacts facts = ReadDriveFacts(c.Major, c.Minor, sys.Path().string(), false);
        const std::string which = std::to_string(c.Major) + ":" + std::to_string(c.Minor);
        EXPECT_EQ(facts.Known, c.Known) << which;
        EXPECT_EQ(facts.Removable, c.Removable) << which;
        EXPECT_EQ(facts.Optical, c.Optical) << which;
        EXPECT_EQ(facts.Loop, c.Loop) << which;
        EXPECT_EQ(facts.Bus, c.Bus) << which;
    }
}

} // namespace
} // namespace zf
