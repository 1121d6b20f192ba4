/*
 * Works out what is known of a block device in two layers, sysfs first and then udisks2. Both fill
 * the same TDriveFacts, so the order matters: the second layer overwrites the removable flag, can
 * only add to the optical flag, and replaces the bus only when it names one. When udisks2 gives no
 * drive, the sysfs facts stand.
 */
#include "platform/desktop/drive_facts.h"

#include <udisks/udisks.h>

#include <filesystem>
#include <fstream>

namespace zf {

namespace {

constexpr unsigned LoopMajor = 7;
constexpr unsigned OpticalMajor = 11; // SCSI CD-ROM (sr)

// A missing or unreadable file gives an empty string, which the caller's comparison with "1" takes
// as no.
std::string FirstLine(const std::string& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// From sysfs: the removable flag of the disk, and the bus read off the path of its device in the tree.
TDriveFacts SysfsFacts(unsigned major, unsigned minor, const std::string& sysfsRoot) {
    TDriveFacts facts;
    namespace fs = std::filesystem;
    const fs::path device = fs::path(sysfsRoot) / "dev/block" / (std::to_string(major) + ":" + std::to_string(minor));
    std::error_code error;
    if (!fs::exists(device, error)) return facts;
    facts.Known = true;
    facts.Loop = major == LoopMajor;
    facts.Optical = major == OpticalMajor;
    const bool partition = fs::exists(device / "partition", error);
    // The dev/block entry is a symbolic link, and the system follows it before applying "..": 8:1
    // leads to .../sda/sda1 and from there to .../sda. Folding the ".." as text would lose the
    // disk.
    const fs::path disk = partition ? device / ".." : device;
    facts.Removable = FirstLine((disk / "removable").string()) == "1";
    const fs::path real = fs::canonical(disk, error);
    // On failure the empty path matches none of the searches below, so Bus stays empty.
    const std::string path = error ? std::string() : real.string();
    if (path.find("/usb") != std::string::npos)
        facts.Bus = "usb";
    else if (path.find("/fw") != std::string::npos || path.find("firewire") != std::string::npos)
        facts.Bus = "ieee1394";
    else if (path.find("/mmc_host/") != std::string::npos)
        facts.Bus = "sdio";
    return facts;
}

// From udisks2, when its service answers: the drive of the block device and that drive's properties.
bool UDisksFacts(const std::string& blockName, TDriveFacts& facts) {
    const std::string blockPath = "/org/freedesktop/UDisks2/block_devices/" + blockName;
    GError* error = nullptr;
    UDisksBlock* block = udisks_block_proxy_new_for_bus_sync(G_BUS_TYPE_SYSTEM, G_DBUS_PROXY_FLAGS_DO_NOT_AUTO_START,
                                                             "org.freedesktop.UDisks2", blockPath.c_str(), nullptr, &error);
    if (error) g_error_free(error);
    if (!block) return false;
    // A proxy can be made even when the service is not running; only a name owner shows that
    // somebody answers.
    char* owner = g_dbus_proxy_get_name_owner(G_DBUS_PROXY(block));
    // The getter lends its string, so it is copied before block is released.
    const std::string drivePath = owner && udisks_block_get_drive(block) ? udisks_block_get_drive(block) : "";
    g_free(owner);
    g_object_unref(block);
    // udisks2 answers "/" for a block device without a drive.
    if (drivePath.empty() || drivePath == "/") return false;
    error = nullptr;
    UDisksDrive* drive = udisks_drive_proxy_new_for_bus_sync(G_BUS_TYPE_SYSTEM, G_DBUS_PROXY_FLAGS_DO_NOT_AUTO_START,
                                                             "org.freedesktop.UDisks2", drivePath.c_str(), nullptr, &error);
    if (error) g_error_free(error);
    if (!drive) return false;
    facts.Known = true;
    facts.Removable = udisks_drive_get_removable(drive) || udisks_drive_get_media_removable(drive);
    facts.Optical = facts.Optical || udisks_drive_get_optical(drive);
    if (const char* bus = udisks_drive_get_connection_bus(drive); bus && *bus) facts.Bus = bus;
    g_object_unref(drive);
    return true;
}

} // namespace

TDriveFacts ReadDriveFacts(unsigned major, unsigned minor, const std::string& sysfsRoot, bool useUDisks) {
    TDriveFacts facts = SysfsFacts(major, minor, sysfsRoot);
    if (!useUDisks || !facts.Known || facts.Loop) return facts;
    std::error_code error;
    const std::filesystem::path device = std::filesystem::canonical(
        std::filesystem::path(sysfsRoot) / "dev/block" / (std::to_string(major) + ":" + std::to_string(minor)), error);
    // The resolved path ends in the kernel's device name, such as sda1. The result can be ignored
    // because facts is written only once the drive proxy exists.
    if (!error) UDisksFacts(device.filename().string(), facts);
    return facts;
}

} // namespace zf
