#pragma once
// TSHChangeNotify: turns the desktop's change notifications (volumes mounted and unmounted, media inserted
// and removed, network shares, and file changes where a source reports them) into one event each, with the
// affected items as paths. The notifications come from a TShellEventSource: the desktop's volume monitor
// (GIO) in the program, a source of the test's own in tests. Everything runs on the main thread.
//
// The same notification (code and paths) repeated within two seconds of the one handed on is dropped.
// A source that cannot be started leaves the component unregistered: the failure is logged and the program
// goes on without the notifications.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/desktop/change_events.h"
#include "rtl/component.h"
#include "rtl/enum_info.h"

namespace zf {

// The event codes, numbered as the shell numbers them.
inline constexpr uint32_t SHCNE_RENAMEITEM = 0x1;
inline constexpr uint32_t SHCNE_CREATE = 0x2;
inline constexpr uint32_t SHCNE_DELETE = 0x4;
inline constexpr uint32_t SHCNE_MKDIR = 0x8;
inline constexpr uint32_t SHCNE_RMDIR = 0x10;
inline constexpr uint32_t SHCNE_MEDIAINSERTED = 0x20;
inline constexpr uint32_t SHCNE_MEDIAREMOVED = 0x40;
inline constexpr uint32_t SHCNE_DRIVEREMOVED = 0x80;
inline constexpr uint32_t SHCNE_DRIVEADD = 0x100;
inline constexpr uint32_t SHCNE_NETSHARE = 0x200;
inline constexpr uint32_t SHCNE_NETUNSHARE = 0x400;
inline constexpr uint32_t SHCNE_ATTRIBUTES = 0x800;
inline constexpr uint32_t SHCNE_UPDATEDIR = 0x1000;
inline constexpr uint32_t SHCNE_UPDATEITEM = 0x2000;
inline constexpr uint32_t SHCNE_SERVERDISCONNECT = 0x4000;
inline constexpr uint32_t SHCNE_UPDATEIMAGE = 0x8000;
inline constexpr uint32_t SHCNE_DRIVEADDGUI = 0x10000;
inline constexpr uint32_t SHCNE_RENAMEFOLDER = 0x20000;
inline constexpr uint32_t SHCNE_ASSOCCHANGED = 0x8000000;

// Where notifications come from. Start hands each notification of the codes in mask to deliver, on the
// main thread, until Stop.
class TShellEventSource {
public:
    using TDeliver = std::function<void(uint32_t code, const std::string& path1, const std::string& path2)>;
    virtual ~TShellEventSource() = default;
    // False when the source cannot be started (it then delivers nothing).
    virtual bool Start(uint32_t mask, bool watchSubtree, TDeliver deliver) = 0;
    virtual void Stop() = 0;
};
using TShellEventSourceFactory = std::function<std::unique_ptr<TShellEventSource>()>;
// The source of the components registered from now on; nullptr puts the desktop's volume monitor back.
void SetShellEventSourceFactory(TShellEventSourceFactory factory);
std::unique_ptr<TShellEventSource> CreateShellEventSource();
// The desktop's volume monitor as a source.
std::unique_ptr<TShellEventSource> CreateVolumeMonitorSource();

enum TTextCase { tcAsIs, tcUppercase, tcLowercase };
ZF_ENUM_NAMES(TTextCase, "tcAsIs", "tcUppercase", "tcLowercase")

using TEndSessionQueryEvent = std::function<void(TObject* Sender, bool& CanEndSession)>;
// Milliseconds of a steady clock.
using TTickClock = std::function<uint64_t()>;

class TSHChangeNotify : public TComponent {
    ZF_CLASS(TSHChangeNotify, TComponent)
public:
    static constexpr uint32_t MinMessageNo = 1024;
    // Within this many milliseconds of the one handed on, the same notification is dropped.
    static constexpr uint64_t DuplicateWindowMs = 2000;

    explicit TSHChangeNotify(TComponent* owner = nullptr);
    ~TSHChangeNotify() override;
    // Raises OnDestroy and deregisters.
    void BeforeDestruction() override;

    // Kept for the callers that set it; values below 1024 raise Exception and keep the old value.
    uint32_t MessageNo() const { return FMessageNo; }
    void SetMessageNo(uint32_t value);
    TTextCase TextCase() const { return FTextCase; }
    void SetTextCase(TTextCase value) { FTextCase = value; }
    bool HardDriveOnly() const { return FHardDriveOnly; }
    void SetHardDriveOnly(bool value) { FHardDriveOnly = value; }
    bool WatchSubtree() const { return FWatchSubtree; }
    void SetWatchSubtree(bool value) { FWatchSubtree = value; }

    // Ends any registration, then registers for the events whose handlers are assigned now; nothing when
    // none is. False when the source could not be started (logged; the component stays unregistered).
    bool Register();
    void Deregister();
    bool Registered() const { return static_cast<bool>(FSource); }
    // The mask of the events whose handlers are assigned.
    uint32_t AssignedMask() const;

    // The session is ending: OnEndSessionQuery may refuse; accepted, the registration ends. Returns the answer.
    bool QueryEndSession();
    // One notification as a source hands it over: duplicates dropped, the case rule applied, the handler of
    // that exact code raised. A code of several bits, or one without handler, changes nothing.
    void Notify(uint32_t code, const std::string& path1, const std::string& path2);

    // The clock of the duplicate test; GetTickCount64 unless set.
    void SetClock(TTickClock clock) { FClock = std::move(clock); }

    const TNotifyEvent& OnDestroy() const { return FOnDestroy; }
    void SetOnDestroy(TNotifyEvent value) { FOnDestroy = std::move(value); }
    const TEndSessionQueryEvent& OnEndSessionQuery() const { return FOnEndSessionQuery; }
    void SetOnEndSessionQuery(TEndSessionQueryEvent value) { FOnEndSessionQuery = std::move(value); }

#define ZF_SHELL_ONE_EVENT(Name)                                                                                \
    const TOneParmEvent& Name() const { return F##Name; }                                                     \
    void Set##Name(TOneParmEvent value) { F##Name = std::move(value); }
#define ZF_SHELL_TWO_EVENT(Name)                                                                                \
    const TTwoParmEvent& Name() const { return F##Name; }                                                     \
    void Set##Name(TTwoParmEvent value) { F##Name = std::move(value); }
    ZF_SHELL_TWO_EVENT(OnAssocChanged)
    ZF_SHELL_ONE_EVENT(OnAttributes)
    ZF_SHELL_ONE_EVENT(OnCreate)
    ZF_SHELL_ONE_EVENT(OnDelete)
    ZF_SHELL_ONE_EVENT(OnDriveAdd)
    ZF_SHELL_ONE_EVENT(OnDriveAddGUI)
    ZF_SHELL_ONE_EVENT(OnDriveRemoved)
    ZF_SHELL_ONE_EVENT(OnMediaInserted)
    ZF_SHELL_ONE_EVENT(OnMediaRemoved)
    ZF_SHELL_ONE_EVENT(OnMkDir)
    ZF_SHELL_ONE_EVENT(OnNetShare)
    ZF_SHELL_ONE_EVENT(OnNetUnshare)
    ZF_SHELL_TWO_EVENT(OnRenameFolder)
    ZF_SHELL_TWO_EVENT(OnRenameItem)
    ZF_SHELL_ONE_EVENT(OnRmDir)
    ZF_SHELL_ONE_EVENT(OnServerDisconnect)
    ZF_SHELL_ONE_EVENT(OnUpdateDir)
    ZF_SHELL_ONE_EVENT(OnUpdateImage)
    ZF_SHELL_ONE_EVENT(OnUpdateItem)
#undef ZF_SHELL_ONE_EVENT
#undef ZF_SHELL_TWO_EVENT

private:
    uint64_t Now() const;

    uint32_t FMessageNo = MinMessageNo;
    TTextCase FTextCase = tcAsIs;
    bool FHardDriveOnly = false;
    bool FWatchSubtree = true;
    std::unique_ptr<TShellEventSource> FSource;
    TTickClock FClock;
    // The duplicate memory: the last notification seen and when the last one was handed on.
    uint32_t FLastEvent = 0;
    std::string FLastPath1, FLastPath2;
    uint64_t FLastDelivery = 0;
    bool FDelivered = false;
    TNotifyEvent FOnDestroy;
    TEndSessionQueryEvent FOnEndSessionQuery;
    TTwoParmEvent FOnAssocChanged, FOnRenameFolder, FOnRenameItem;
    TOneParmEvent FOnAttributes, FOnCreate, FOnDelete, FOnDriveAdd, FOnDriveAddGUI, FOnDriveRemoved, FOnMediaInserted,
        FOnMediaRemoved, FOnMkDir, FOnNetShare, FOnNetUnshare, FOnRmDir, FOnServerDisconnect, FOnUpdateDir,
        FOnUpdateImage, FOnUpdateItem;
};

} // namespace zf
