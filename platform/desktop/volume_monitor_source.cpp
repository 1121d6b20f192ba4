// The desktop's volume monitor (GIO) as a source of change notifications: mounts that come and go are
// drives added and removed, media inserted and removed (a drive whose media can be taken out: card
// readers, optical drives), or network shares (a mount without a local volume).

#include <gio/gio.h>

#include "platform/desktop/shell_change_notify.h"

namespace zf {

namespace {

// Gives the local path, or the URI when the root has none, with a trailing "/" added if missing; a
// mount without a root gives an empty string. GIO hands out the root and both strings as the
// caller's own, hence the unref and the frees.
std::string MountPath(GMount* mount) {
    std::string path;
    GFile* root = g_mount_get_root(mount);
    if (!root) return path;
    if (char* local = g_file_get_path(root)) {
        path = local;
        g_free(local);
    } else if (char* uri = g_file_get_uri(root)) {
        path = uri;
        g_free(uri);
    }
    g_object_unref(root);
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

enum TMountKind { mkDrive, mkMedium, mkShare };

TMountKind KindOfMount(GMount* mount) {
    GVolume* volume = g_mount_get_volume(mount);
    GFile* root = g_mount_get_root(mount);
    const bool native = root && g_file_is_native(root);
    if (root) g_object_unref(root);
    // Without a volume only the root can tell a local mount from a share.
    if (!volume) return native ? mkDrive : mkShare;
    g_object_unref(volume);
    TMountKind kind = mkDrive;
    if (GDrive* drive = g_mount_get_drive(mount)) {
        // A volume without a drive, or with a drive whose media stays in, remains mkDrive.
        if (g_drive_is_media_removable(drive)) kind = mkMedium;
        g_object_unref(drive);
    }
    return kind;
}

class TVolumeMonitorSource : public TShellEventSource {
public:
    // The signal handlers hold a bare pointer to this object, so they must be disconnected before
    // it goes.
    ~TVolumeMonitorSource() override { Stop(); }

    bool Start(uint32_t mask, bool, TDeliver deliver) override {
        // A second Start must not leave the earlier handlers connected, or each mount would be
        // told twice.
        Stop();
        FMask = mask;
        FDeliver = std::move(deliver);
        FMonitor = g_volume_monitor_get();
        if (!FMonitor) return false;
        FAdded = g_signal_connect(FMonitor, "mount-added", G_CALLBACK(&TVolumeMonitorSource::MountAdded), this);
        FRemoved = g_signal_connect(FMonitor, "mount-removed", G_CALLBACK(&TVolumeMonitorSource::MountRemoved), this);
        // GLib returns 0 for a handler that was not connected. After such a failure the monitor is
        // still held until Stop or the destructor releases it.
        return FAdded != 0 && FRemoved != 0;
    }

    void Stop() override {
        if (!FMonitor) return;
        if (FAdded) g_signal_handler_disconnect(FMonitor, FAdded);
        if (FRemoved) g_signal_handler_disconnect(FMonitor, FRemoved);
        // Zero marks a handler as not connected, so a later Stop does not disconnect an old id.
        FAdded = FRemoved = 0;
        g_object_unref(FMonitor);
        FMonitor = nullptr;
    }

private:
    void Deliver(uint32_t code, GMount* mount) {
        // The mask is tested first, so no path is looked up for a code nobody asked for.
        if ((FMask & code) && FDeliver) FDeliver(code, MountPath(mount), {});
    }
    static void MountAdded(GVolumeMonitor*, GMount* mount, gpointer self) {
        const TMountKind kind = KindOfMount(mount);
        static_cast<TVolumeMonitorSource*>(self)->Deliver(
            kind == mkShare ? SHCNE_NETSHARE : kind == mkMedium ? SHCNE_MEDIAINSERTED : SHCNE_DRIVEADD, mount);
    }
    static void MountRemoved(GVolumeMonitor*, GMount* mount, gpointer self) {
        const TMountKind kind = KindOfMount(mount);
        static_cast<TVolumeMonitorSource*>(self)->Deliver(
            kind == mkShare ? SHCNE_NETUNSHARE : kind == mkMedium ? SHCNE_MEDIAREMOVED : SHCNE_DRIVEREMOVED, mount);
    }

    GVolumeMonitor* FMonitor = nullptr;
    gulong FAdded = 0, FRemoved = 0;
    uint32_t FMask = 0;
    TDeliver FDeliver;
};

} // namespace

std::unique_ptr<TShellEventSource> CreateVolumeMonitorSource() { return std::make_unique<TVolumeMonitorSource>(); }

} // namespace zf
