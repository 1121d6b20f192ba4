#pragma once
// What the system knows of the drive behind a block device: whether its medium can be taken out, whether it
// is an optical drive, the bus it hangs on and whether it is a file mounted as a disk. Asked of udisks2 when
// its service runs, else read from sysfs.

#include <string>

namespace zf {

struct TDriveFacts {
    bool Known = false;     // the device was found
    bool Removable = false; // the drive or its medium can be taken out
    bool Optical = false;
    bool Loop = false;      // a disk image mounted through a loop device
    std::string Bus;        // "usb", "ieee1394", "sdio", ... ; empty when not told
};

// The facts of the block device major:minor (for a partition, those of its disk). sysfsRoot stands for
// /sys; useUDisks false reads sysfs alone.
TDriveFacts ReadDriveFacts(unsigned major, unsigned minor, const std::string& sysfsRoot = "/sys", bool useUDisks = true);

} // namespace zf
