#pragma once
// Media events: the desktop's change notifications turned into named commands on MediaNotifier. Volumes
// mounted and unmounted, media inserted and removed and network shares come from the shell notifier (the
// desktop's volume monitor); file updates on every drive that holds the user's files come from a directory
// watch. Volume commands empty the media cache and go on to the public notifier, where the rest of the
// program hears them.
//
// Commands, each with an element: "OSFileCreated", "OSFileDeleted", "OSFileUpdated" ("FileName"),
// "OSFileRenamed", "OSFolderRenamed" ("OldName", "NewName"), "OSFolderCreated", "OSFolderDeleted",
// "OSFolderUpdated" ("DirName"), "OSVolumeMounted", "OSVolumeDismounted" (the element form of the
// volume's reading, model/volumes.h). They are queued as broadcasts without sender.

#include <string>

#include "rtl/component.h"

namespace zf {

class TcvElement;
class TDirectoryWatch;
class TSHChangeNotify;
class TxomNotifier;
class TxomNotifyReceiver;

// Trace channel of the handler.
inline constexpr const char* MediaTraceChannel = "xomMedia";

// One operation per notification of the shell notifier and the directory watch; each traces and sends.
class TxomSHNotifierHandler : public TObject {
    ZF_CLASS(TxomSHNotifierHandler, TObject)
public:
    virtual void HandleDestroy(TObject* Sender);
    virtual void HandleAssocChanged(TObject* Sender, uint32_t Flags, const std::string& Path1, const std::string& Path2);
    virtual void HandleAttributes(TObject* Sender, uint32_t Flags, const std::string& Path1);
    virtual void HandleCreate(TObject* Sender, uint32_t Flags, const std::string& Path1);
    virtual void HandleDelete(TObject* Sender, uint32_t Flags, const std::string& Path1);
    virtual void HandleDriveAdd(TObject* Sender, uint32_t Flags, const std::string& Path1);
    virtual void HandleDriveAddGUI(TObject* Sender, uint32_t Flags, const std::string& Path1);
    virtual void HandleDriveRemoved(TObject* Sender, uint32_t Flags, const std::string& Path1);
    virtual void HandleMediaInserted(TObject* Sender, uint32_t Flags, const std::string& Path1);
    virtual void HandleMediaRemoved(TObject* Sender, uint32_t Flags, const std::string& Path1);
    virtual void HandleMkDir(TObject* Sender, uint32_t Flags, const std::string& Path1);
    virtual void HandleNetShare(TObject* Sender, uint32_t Flags, const std::string& Path1);
    virtual void HandleNetUnshare(TObject* Sender, uint32_t Flags, const std::string& Path1);
    virtual void HandleRenameFolder(TObject* Sender, uint32_t Flags, const std::string& Path1, const std::string& Path2);
    virtual void HandleRenameItem(TObject* Sender, uint32_t Flags, const std::string& Path1, const std::string& Path2);
    virtual void HandleRmDir(TObject* Sender, uint32_t Flags, const std::string& Path1);
    virtual void HandleServerDisconnect(TObject* Sender, uint32_t Flags, const std::string& Path1);
    virtual void HandleUpdateDir(TObject* Sender, uint32_t Flags, const std::string& Path1);
    virtual void HandleUpdateImage(TObject* Sender, uint32_t Flags, const std::string& Path1);
    // The directory watch's update event.
    virtual void HandleUpdateItem(TObject* Sender, uint32_t Flags, const std::string& Path1);

private:
    void VolumeCommand(const std::string& command, const std::string& path);
};

// Hears MediaNotifier: a volume command empties the media cache and goes on to the public notifier.
class TMediaNotificationClient : public TObject {
    ZF_CLASS(TMediaNotificationClient, TObject)
public:
    TMediaNotificationClient();
    ~TMediaNotificationClient() override;
    virtual void HandleNotification(TObject* Sender, const std::string& Command, TcvElement* DataObject);

private:
    TxomNotifyReceiver* FReceiver;
};

// The notifier of the media commands; nullptr before InitMediaEvents and after DoneMediaEvents.
TxomNotifier* MediaNotifier();
// Makes MediaNotifier and the notification client.
void InitMediaEvents();
// Stops listening, then frees the notification client and MediaNotifier.
void DoneMediaEvents();

// Counts a registration; the first starts listening, with owner owning the shell notifier and the directory
// watch (the owner must live until the last UnregisterMediaEvents). other takes no part.
void RegisterMediaEvents(TComponent* owner, TObject* other = nullptr);
// Counts a registration off (never below 0); below 1 listening stops.
void UnregisterMediaEvents();
int MediaEventsRegistrations();
// The listening components; nullptr while not listening.
TSHChangeNotify* MediaShellNotifier();
TDirectoryWatch* MediaDirectoryWatch();

} // namespace zf
