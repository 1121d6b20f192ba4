/*
 * Connects the desktop's change notifications to the program's notifiers. The directory watch
 * doesn't call the handler itself: its events are fed into the shell notifier, whose callbacks run
 * the handler, and the handler queues a command on the media notifier. There the client picks out
 * the volume commands and passes them on. The state is a set of unit globals, with the guard
 * standing between them and the two components, which belong to an outside owner. InitMediaEvents
 * comes before registration, since events are dropped while there is no media notifier.
 */
#include "model/media_events.h"

#include "framework/element_tree.h"
#include "framework/notifier_public.h"
#include "framework/notifier_receiver.h"
#include "framework/queued_broadcast.h"
#include "framework/trace.h"
#include "framework/wide_file.h"
#include "model/volumes.h"
#include "platform/desktop/directory_watch.h"
#include "platform/desktop/shell_change_notify.h"
#include "rtl/string_utils.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TxomSHNotifierHandler)
ZF_IMPLEMENT_CLASS(TMediaNotificationClient)

namespace {

// Clears the unit's references when the owner given to RegisterMediaEvents frees the components first.
class TMediaEventsGuard : public TComponent {
    ZF_CLASS(TMediaEventsGuard, TComponent)
public:
    using TComponent::TComponent;
    // Neither pointer owns its component; a null one means that the component is gone or not yet
    // made.
    TSHChangeNotify* Shell = nullptr;
    TDirectoryWatch* Watch = nullptr;

protected:
    void Notification(TComponent* component, TOperation operation) override {
        TComponent::Notification(component, operation);
        // Arrives for components that were given this guard through FreeNotification, while they
        // are being destroyed.
        if (operation != opRemove) return;
        if (component == Shell) Shell = nullptr;
        if (component == Watch) Watch = nullptr;
    }
};
ZF_IMPLEMENT_CLASS(TMediaEventsGuard)

TxomNotifier* gMediaNotifier = nullptr;
TMediaNotificationClient* gClient = nullptr;
TxomSHNotifierHandler* gHandler = nullptr;
// Exists from StartListening to StopListening, even when the owner has already freed both
// components.
TMediaEventsGuard* gGuard = nullptr;
// Registrations not yet counted off; listening starts at the step from 0 to 1 and stops at 0.
int gRegistrations = 0;

// With two set, path2 is printed after gap even when it is empty; otherwise it is ignored.
void Trace(const std::string& text, const std::string& path1, const std::string& path2 = {}, bool two = false,
           const char* gap = "   ") {
    if (!IsDebugging()) return;
    DebugLog(MediaTraceChannel, text + path1 + (two ? gap + path2 : std::string()), 0);
}

// Queues command on MediaNotifier with one property per pair; the queue keeps its own copy.
void Send(const std::string& command, std::initializer_list<std::pair<const char*, std::string>> values) {
    // Before InitMediaEvents and after DoneMediaEvents events are dropped without a word.
    if (!gMediaNotifier) return;
    Owned<TcvElement> element(Create<TcvElement>());
    for (const auto& [name, value] : values) element->SetProp(name, Variant(value));
    QueueAsyncBroadcast(gMediaNotifier, nullptr, command, element.get(), -1, false);
}

// Looks for the folder names anywhere in the path, so "/media/usb/.Trash-1000/files/a.jpg" counts
// as trash. Only the first name is compared in any letter case. The last one needs its closing
// slash, so the Trash folder itself doesn't match.
bool InTrash(const std::string& path) {
    return AnsiUpperCase(path).find("$RECYCLE.BIN") != std::string::npos || path.find("/.Trash-") != std::string::npos ||
           path.find("/.local/share/Trash/") != std::string::npos;
}

void StopListening() {
    if (!gGuard) return;
    TSHChangeNotify* shell = gGuard->Shell;
    TDirectoryWatch* watch = gGuard->Watch;
    // Cleared before the components are freed, so a watch event arriving during the teardown finds
    // no shell notifier and is dropped.
    gGuard->Shell = nullptr;
    gGuard->Watch = nullptr;
    // The watch goes first because it feeds the shell notifier. The handler goes last because the
    // shell notifier's callbacks hold a plain pointer to it.
    if (watch) watch->Free();
    if (shell) shell->Free();
    FreeAndNil(gGuard);
    FreeAndNil(gHandler);
}

// Makes only the parts that are absent.
void StartListening(TComponent* owner) {
    if (!gHandler) gHandler = Create<TxomSHNotifierHandler>();
    if (!gGuard) gGuard = Create<TMediaEventsGuard>(nullptr);
    TxomSHNotifierHandler* h = gHandler;
    if (!gGuard->Shell) {
        auto* shell = Create<TSHChangeNotify>(owner);
        gGuard->Shell = shell;
        // Without this the guard would keep a dangling pointer once the owner frees the component,
        // and StopListening would free it a second time.
        shell->FreeNotification(gGuard);
        shell->SetMessageNo(24678);
        shell->SetHardDriveOnly(false);
        shell->SetWatchSubtree(true);
        using std::placeholders::_1, std::placeholders::_2, std::placeholders::_3, std::placeholders::_4;
        shell->SetOnDestroy([h](TObject* s) { h->HandleDestroy(s); });
        shell->SetOnCreate(std::bind(&TxomSHNotifierHandler::HandleCreate, h, _1, _2, _3));
        shell->SetOnDelete(std::bind(&TxomSHNotifierHandler::HandleDelete, h, _1, _2, _3));
        shell->SetOnDriveAdd(std::bind(&TxomSHNotifierHandler::HandleDriveAdd, h, _1, _2, _3));
        shell->SetOnDriveRemoved(std::bind(&TxomSHNotifierHandler::HandleDriveRemoved, h, _1, _2, _3));
        shell->SetOnMediaInserted(std::bind(&TxomSHNotifierHandler::HandleMediaInserted, h, _1, _2, _3));
        shell->SetOnMediaRemoved(std::bind(&TxomSHNotifierHandler::HandleMediaRemoved, h, _1, _2, _3));
        shell->SetOnMkDir(std::bind(&TxomSHNotifierHandler::HandleMkDir, h, _1, _2, _3));
        shell->SetOnNetShare(std::bind(&TxomSHNotifierHandler::HandleNetShare, h, _1, _2, _3));
        shell->SetOnNetUnshare(std::bind(&TxomSHNotifierHandler::HandleNetUnshare, h, _1, _2, _3));
        shell->SetOnRenameFolder(std::bind(&TxomSHNotifierHandler::HandleRenameFolder, h, _1, _2, _3, _4));
        shell->SetOnRenameItem(std::bind(&TxomSHNotifierHandler::HandleRenameItem, h, _1, _2, _3, _4));
        shell->SetOnRmDir(std::bind(&TxomSHNotifierHandler::HandleRmDir, h, _1, _2, _3));
        shell->SetOnUpdateDir(std::bind(&TxomSHNotifierHandler::HandleUpdateDir, h, _1, _2, _3));
        shell->SetOnUpdateImage(std::bind(&TxomSHNotifierHandler::HandleUpdateImage, h, _1, _2, _3));
        shell->SetOnUpdateItem(std::bind(&TxomSHNotifierHandler::HandleUpdateItem, h, _1, _2, _3));
        // A notifier that cannot register is logged by it; the program goes on without its events.
        if (shell->Register()) {
            shell->Deregister();
            shell->Register();
        }
    }
    if (!gGuard->Watch) {
        auto* watch = Create<TDirectoryWatch>(owner);
        gGuard->Watch = watch;
        watch->FreeNotification(gGuard);
        watch->AddAllDrives(LocalWatchedDriveTypes);
        // The file and folder changes the watch sees reach the shell notifier, as those of a source would.
        watch->SetNotifyFilters(TNotifyFilters{nfFilename, nfDirname, nfLastWrite});
        // Makes a callback that reports one path under the given shell event code. It looks the
        // shell notifier up when the event comes instead of capturing it, so an event after the
        // notifier's end does nothing.
        const auto one = [](uint32_t code) {
            return [code](TObject*, uint32_t, const std::string& path) {
                if (gGuard && gGuard->Shell) gGuard->Shell->Notify(code, path, "");
            };
        };
        // The same for renames, which carry the old path and then the new one.
        const auto two = [](uint32_t code) {
            return [code](TObject*, uint32_t, const std::string& path1, const std::string& path2) {
                if (gGuard && gGuard->Shell) gGuard->Shell->Notify(code, path1, path2);
            };
        };
        // A new file thus travels from the watch through Notify with SHCNE_CREATE to HandleCreate,
        // which queues "OSFileCreated".
        watch->SetOnCreate(one(SHCNE_CREATE));
        watch->SetOnDelete(one(SHCNE_DELETE));
        watch->SetOnMkDir(one(SHCNE_MKDIR));
        watch->SetOnRmDir(one(SHCNE_RMDIR));
        watch->SetOnUpdateItem(one(SHCNE_UPDATEITEM));
        watch->SetOnRenameItem(two(SHCNE_RENAMEITEM));
        watch->SetOnRenameFolder(two(SHCNE_RENAMEFOLDER));
        // Switched on last, when drives, filters and callbacks are all in place.
        watch->SetActive(true);
    }
}

} // namespace

// --- the handler ---------------------------------------------------------------------------------

void TxomSHNotifierHandler::HandleDestroy(TObject* Sender) {
    // Only the current shell notifier is forgotten; a destroy event from another sender changes
    // nothing.
    if (gGuard && gGuard->Shell == Sender) gGuard->Shell = nullptr;
}

void TxomSHNotifierHandler::HandleAssocChanged(TObject*, uint32_t, const std::string& Path1, const std::string& Path2) {
    Trace("AssocChanged: ", Path1, Path2, true, "  ");
}

void TxomSHNotifierHandler::HandleAttributes(TObject*, uint32_t, const std::string& Path1) { Trace("Attributes: ", Path1); }

void TxomSHNotifierHandler::HandleCreate(TObject*, uint32_t, const std::string& Path1) {
    Trace("Create: ", Path1);
    // A file moved to the trash appears there as a new one and must not be announced as such.
    // Folders are left to HandleMkDir.
    if (!InTrash(Path1) && !xomDirectoryExists(Path1)) Send("OSFileCreated", {{"FileName", Path1}});
}

void TxomSHNotifierHandler::HandleDelete(TObject*, uint32_t, const std::string& Path1) {
    Trace("Delete: ", Path1);
    // No command when a folder stands under this name. Unlike creation, deletion inside the trash
    // is announced.
    if (!xomDirectoryExists(Path1)) Send("OSFileDeleted", {{"FileName", Path1}});
}

void TxomSHNotifierHandler::HandleDriveAdd(TObject*, uint32_t, const std::string& Path1) {
    Trace("DriveAdd: ", Path1);
    VolumeCommand("OSVolumeMounted", Path1);
    // A drive that arrives while listening joins the watch here, as AddAllDrives ran only at the
    // start. An empty path still sends the volume command but adds nothing to watch.
    if (gGuard && gGuard->Watch && !Path1.empty()) gGuard->Watch->AddDrive(Path1, LocalWatchedDriveTypes);
}

void TxomSHNotifierHandler::HandleDriveAddGUI(TObject*, uint32_t, const std::string& Path1) {
    Trace("DriveAddGUI: ", Path1);
}

void TxomSHNotifierHandler::HandleDriveRemoved(TObject*, uint32_t, const std::string& Path1) {
    Trace("DriveRemoved: ", Path1);
    VolumeCommand("OSVolumeDismounted", Path1);
    // Takes back what HandleDriveAdd or HandleMediaInserted added for the same path.
    if (gGuard && gGuard->Watch && !Path1.empty()) gGuard->Watch->RemoveDrive(Path1);
}

void TxomSHNotifierHandler::HandleMediaInserted(TObject*, uint32_t, const std::string& Path1) {
    Trace("MediaInserted: ", Path1);
    VolumeCommand("OSVolumeMounted", Path1);
    if (gGuard && gGuard->Watch && !Path1.empty()) gGuard->Watch->AddDrive(Path1, LocalWatchedDriveTypes);
}

void TxomSHNotifierHandler::HandleMediaRemoved(TObject*, uint32_t, const std::string& Path1) {
    Trace("MediaRemoved: ", Path1);
    VolumeCommand("OSVolumeDismounted", Path1);
    if (gGuard && gGuard->Watch && !Path1.empty()) gGuard->Watch->RemoveDrive(Path1);
}

void TxomSHNotifierHandler::HandleMkDir(TObject*, uint32_t, const std::string& Path1) {
    Trace("MkDir: ", Path1);
    Send("OSFolderCreated", {{"DirName", Path1}});
}

void TxomSHNotifierHandler::HandleNetShare(TObject*, uint32_t, const std::string& Path1) {
    Trace("NetShare: ", Path1);
    // Shares are announced like volumes, but the set of watched drives stays as it is.
    VolumeCommand("OSVolumeMounted", Path1);
}

void TxomSHNotifierHandler::HandleNetUnshare(TObject*, uint32_t, const std::string& Path1) {
    Trace("NetUnshare: ", Path1);
    VolumeCommand("OSVolumeDismounted", Path1);
}

void TxomSHNotifierHandler::HandleRenameFolder(TObject*, uint32_t, const std::string& Path1, const std::string& Path2) {
    Trace("RenameFolder: ", Path1, Path2, true);
    Send("OSFolderRenamed", {{"OldName", Path1}, {"NewName", Path2}});
}

void TxomSHNotifierHandler::HandleRenameItem(TObject*, uint32_t, const std::string& Path1, const std::string& Path2) {
    Trace("RenameItem: ", Path1, Path2, true);
    Send("OSFileRenamed", {{"OldName", Path1}, {"NewName", Path2}});
}

void TxomSHNotifierHandler::HandleRmDir(TObject*, uint32_t, const std::string& Path1) {
    Trace("RmDir: ", Path1);
    Send("OSFolderDeleted", {{"DirName", Path1}});
}

void TxomSHNotifierHandler::HandleServerDisconnect(TObject*, uint32_t, const std::string& Path1) {
    Trace("ServerDisconnect: ", Path1);
}

void TxomSHNotifierHandler::HandleUpdateDir(TObject*, uint32_t, const std::string& Path1) {
    Trace("UpdateDir: ", Path1);
    if (!Path1.empty()) Send("OSFolderUpdated", {{"DirName", Path1}});
}

void TxomSHNotifierHandler::HandleUpdateImage(TObject*, uint32_t, const std::string& Path1) {
    Trace("UpdateImage: ", Path1);
}

void TxomSHNotifierHandler::HandleUpdateItem(TObject*, uint32_t, const std::string& Path1) {
    Trace("UpdateItem: ", Path1);
    if (Path1.empty()) return;
    // One event serves files and folders, so the disk is asked which it is. A path that has
    // vanished by now counts as a file.
    if (WideDirectoryExists(Path1))
        Send("OSFolderUpdated", {{"DirName", Path1}});
    else
        Send("OSFileUpdated", {{"FileName", Path1}});
}

void TxomSHNotifierHandler::VolumeCommand(const std::string& command, const std::string& path) {
    if (!gMediaNotifier) return;
    // Sent whatever the volume answers: a volume that went away is told by the kind of its drive alone.
    TVolumeInfo info;
    // The reading is asked for through a file name, so one is put together from the volume's path.
    GetVolumeInfo(WideIncludeTrailingBackslash(path) + "test.txt", info, false);
    Owned<TcvElement> element(Create<TcvElement>());
    xomVolInfoToElem(info, element.get());
    QueueAsyncBroadcast(gMediaNotifier, nullptr, command, element.get(), -1, false);
}

// --- the notification client ---------------------------------------------------------------------

TMediaNotificationClient::TMediaNotificationClient()
    : FReceiver(Create<TxomNotifyReceiver>(nullptr, gMediaNotifier)) {
    // The callback captures this; the destructor frees the receiver, so it can't be called for a
    // client that is gone.
    FReceiver->SetOnNotification([this](TObject* sender, const std::string& command, TcvElement* data) {
        HandleNotification(sender, command, data);
    });
}

TMediaNotificationClient::~TMediaNotificationClient() { FReceiver->Free(); }

void TMediaNotificationClient::HandleNotification(TObject*, const std::string& Command, TcvElement* DataObject) {
    if (!SameText(Command, "OSVolumeMounted") && !SameText(Command, "OSVolumeDismounted")) return;
    // Emptied before the command is passed on, so listeners of the public notifier don't meet
    // entries from before the change. This happens even when there is no public notifier.
    ClearMediaCache();
    if (TxomNotifier* notifier = PublicNotifier()) QueueAsyncBroadcast(notifier, nullptr, Command, DataObject, -1, false);
}

// --- the unit ------------------------------------------------------------------------------------

TxomNotifier* MediaNotifier() { return gMediaNotifier; }

void InitMediaEvents() {
    // A second call changes nothing.
    if (gMediaNotifier) return;
    gMediaNotifier = Create<TxomNotifier>(nullptr);
    // Needs the media notifier made above, because its constructor attaches a receiver to it.
    gClient = Create<TMediaNotificationClient>();
}

void DoneMediaEvents() {
    // With the count at 0, a late UnregisterMediaEvents finds nothing to stop and does no harm.
    gRegistrations = 0;
    StopListening();
    FreeAndNil(gClient);
    // Listening has ended by now, so the handler queues nothing new; broadcasts still waiting are
    // cancelled before the notifier they point to is freed.
    if (gMediaNotifier) CancelAsyncBroadcastsFor(gMediaNotifier);
    FreeAndNil(gMediaNotifier);
}

void RegisterMediaEvents(TComponent* owner, TObject*) {
    // Only the first caller's owner is used. After two registrations, one UnregisterMediaEvents
    // leaves the count at 1 and listening goes on; the second ends it.
    if (++gRegistrations == 1) StartListening(owner);
}

void UnregisterMediaEvents() {
    if (gRegistrations > 0) --gRegistrations;
    // A surplus call at 0 comes here too, and StopListening returns at once without a guard.
    if (gRegistrations < 1) StopListening();
}

int MediaEventsRegistrations() { return gRegistrations; }

TSHChangeNotify* MediaShellNotifier() { return gGuard ? gGuard->Shell : nullptr; }
TDirectoryWatch* MediaDirectoryWatch() { return gGuard ? gGuard->Watch : nullptr; }

} // namespace zf
