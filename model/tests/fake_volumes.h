#pragma once
// A mount table and volume readings of the test's own, in place of the system's while it lives.

#include <map>
#include <string>
#include <vector>

#include "model/volumes.h"

namespace zf {

// A reading of a volume.
inline TVolumeInfo Volume(const std::string& name, int32_t serial, const std::string& fileSystem, TMediumType kind,
                          int64_t total = -1, int64_t free = -1) {
    TVolumeInfo info;
    info.VolumeName = name;
    info.Serial = serial;
    info.FileSystem = fileSystem;
    info.Kind = kind;
    info.TotalSize = total;
    info.FreeSpace = free;
    return info;
}

class TFakeVolumes : public TVolumeReader {
public:
    TFakeVolumes() { SetVolumeReader(this); }
    ~TFakeVolumes() override { SetVolumeReader(nullptr); }
    TFakeVolumes(const TFakeVolumes&) = delete;
    TFakeVolumes& operator=(const TFakeVolumes&) = delete;

    // Mounts (or replaces) the file system at its mount point; the media cache forgets what it held.
    void Mount(const TMountEntry& mount, const TVolumeInfo& info = {}) {
        for (TMountEntry& m : FMounts)
            if (m.MountPoint == mount.MountPoint) m = mount;
        bool known = false;
        for (const TMountEntry& m : FMounts) known = known || m.MountPoint == mount.MountPoint;
        if (!known) FMounts.push_back(mount);
        FInfos[mount.MountPoint] = info;
        ClearMediaCache();
    }
    TMountTable Mounts() override { return std::make_shared<const std::vector<TMountEntry>>(FMounts); }
    bool ReadVolume(const TMountEntry& mount, TVolumeInfo& info, bool needSizes) override {
        ++Readings;
        auto it = FInfos.find(mount.MountPoint);
        if (it == FInfos.end() || Unreadable) return false;
        info = it->second;
        if (!needSizes) info.TotalSize = info.FreeSpace = -1;
        return true;
    }
    int Readings = 0;
    bool Unreadable = false;

private:
    std::vector<TMountEntry> FMounts;
    std::map<std::string, TVolumeInfo> FInfos;
};

} // namespace zf
