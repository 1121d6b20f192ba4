/*
 * Connects one component to a source of change notifications and passes each notification to the
 * handler assigned for its code. Register builds a mask from the handlers set at that moment, gets
 * a source from the factory and starts it with a callback into Notify, which drops repeats,
 * applies the text case and calls the handler. Handlers therefore have to be assigned before
 * Register; one added later is not in the mask. Deregister stops the source and is also reached
 * from destruction and from an accepted end of session. Only the process-wide factory is guarded
 * by a lock.
 */
#include "platform/desktop/shell_change_notify.h"

#include <mutex>

#include "framework/log.h"
#include "framework/trace.h"
#include "rtl/exceptions.h"
#include "rtl/string_utils.h"
#include "rtl/tick.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TSHChangeNotify)

namespace {

std::mutex gFactoryLock;
TShellEventSourceFactory gFactory;

} // namespace

void SetShellEventSourceFactory(TShellEventSourceFactory factory) {
    std::lock_guard lock(gFactoryLock);
    gFactory = std::move(factory);
}

std::unique_ptr<TShellEventSource> CreateShellEventSource() {
    TShellEventSourceFactory factory;
    {
        // The lock covers only the copy. The factory runs after it is released, so a factory that
        // itself calls SetShellEventSourceFactory does not block on this non-recursive mutex.
        std::lock_guard lock(gFactoryLock);
        factory = gFactory;
    }
    return factory ? factory() : CreateVolumeMonitorSource();
}

TSHChangeNotify::TSHChangeNotify(TComponent* owner) : TComponent(owner) {}

TSHChangeNotify::~TSHChangeNotify() = default;

void TSHChangeNotify::BeforeDestruction() {
    if (!ComponentState().Contains(csDesigning)) {
        // The handler runs before Deregister, so it still finds the component registered and its
        // settings intact.
        if (FOnDestroy) FOnDestroy(this);
        Deregister();
    }
    TComponent::BeforeDestruction();
}

void TSHChangeNotify::SetMessageNo(uint32_t value) {
    if (value < MinMessageNo)
        throw Exception("MessageNo must be greater than or equal to " + std::to_string(MinMessageNo));
    FMessageNo = value;
}

// Each row pairs a handler with its bit, so a new event needs a row here as well as a case in
// Notify. With only OnCreate and OnDelete assigned the mask is 0x2 | 0x4 = 0x6.
uint32_t TSHChangeNotify::AssignedMask() const {
    const struct {
        bool Assigned;
        uint32_t Code;
    } events[] = {{static_cast<bool>(FOnAssocChanged), SHCNE_ASSOCCHANGED},
                  {static_cast<bool>(FOnAttributes), SHCNE_ATTRIBUTES},
                  {static_cast<bool>(FOnCreate), SHCNE_CREATE},
                  {static_cast<bool>(FOnDelete), SHCNE_DELETE},
                  {static_cast<bool>(FOnDriveAdd), SHCNE_DRIVEADD},
                  {static_cast<bool>(FOnDriveAddGUI), SHCNE_DRIVEADDGUI},
                  {static_cast<bool>(FOnDriveRemoved), SHCNE_DRIVEREMOVED},
                  {static_cast<bool>(FOnMediaInserted), SHCNE_MEDIAINSERTED},
                  {static_cast<bool>(FOnMediaRemoved), SHCNE_MEDIAREMOVED},
                  {static_cast<bool>(FOnMkDir), SHCNE_MKDIR},
                  {static_cast<bool>(FOnNetShare), SHCNE_NETSHARE},
                  {static_cast<bool>(FOnNetUnshare), SHCNE_NETUNSHARE},
                  {static_cast<bool>(FOnRenameFolder), SHCNE_RENAMEFOLDER},
                  {static_cast<bool>(FOnRenameItem), SHCNE_RENAMEITEM},
                  {static_cast<bool>(FOnRmDir), SHCNE_RMDIR},
                  {static_cast<bool>(FOnServerDisconnect), SHCNE_SERVERDISCONNECT},
                  {static_cast<bool>(FOnUpdateDir), SHCNE_UPDATEDIR},
                  {static_cast<bool>(FOnUpdateImage), SHCNE_UPDATEIMAGE},
                  {static_cast<bool>(FOnUpdateItem), SHCNE_UPDATEITEM}};
    uint32_t mask = 0;
    for (const auto& e : events)
        if (e.Assigned) mask |= e.Code;
    return mask;
}

bool TSHChangeNotify::Register() {
    if (ComponentState().Contains(csDesigning)) return true;
    Deregister();
    const uint32_t mask = AssignedMask();
    // Having no handlers counts as success, yet Registered() is then false, because the earlier
    // source is already gone and no new one is made.
    if (mask == 0) return true;
    std::unique_ptr<TShellEventSource> source;
    bool started = false;
    try {
        source = CreateShellEventSource();
        // The callback holds a bare pointer to this component, so the source has to be stopped
        // before the component goes; BeforeDestruction sees to that.
        started = source && source->Start(mask, FWatchSubtree, [this](uint32_t code, const std::string& p1, const std::string& p2) {
            Notify(code, p1, p2);
        });
    } catch (const std::exception& e) {
        DebugLog("xomMedia", std::string("Starting the change notifications failed: ") + e.what(), 0);
    }
    // Three failures meet here: a factory that returned null, a Start that answered false, and an
    // exception from either. FSource is still empty in each case.
    if (!started) {
        // Without the notifications the program still works; it only learns of changes later.
        PublicLog()->LogText("Change notification", "Could not register for file system and volume notifications; "
                                                    "the program goes on without them.");
        return false;
    }
    FSource = std::move(source);
    return true;
}

void TSHChangeNotify::Deregister() {
    if (ComponentState().Contains(csDesigning) || !FSource) return;
    // FSource is emptied before Stop runs, so a nested Deregister returns at the test above and
    // Registered() already answers false.
    std::unique_ptr<TShellEventSource> source = std::move(FSource);
    source->Stop();
}

bool TSHChangeNotify::QueryEndSession() {
    // Without a handler the answer stays true, and the session may end.
    bool canEnd = true;
    if (FOnEndSessionQuery) FOnEndSessionQuery(this, canEnd);
    if (canEnd) Deregister();
    return canEnd;
}

uint64_t TSHChangeNotify::Now() const { return FClock ? FClock() : GetTickCount64(); }

void TSHChangeNotify::Notify(uint32_t code, const std::string& path1, const std::string& path2) {
    const TOneParmEvent* one = nullptr;
    const TTwoParmEvent* two = nullptr;
    // The code is matched whole, not bit by bit: 0x6 (create and delete together) reaches the
    // default and returns.
    switch (code) {
    case SHCNE_ASSOCCHANGED: two = &FOnAssocChanged; break;
    case SHCNE_RENAMEFOLDER: two = &FOnRenameFolder; break;
    case SHCNE_RENAMEITEM: two = &FOnRenameItem; break;
    case SHCNE_ATTRIBUTES: one = &FOnAttributes; break;
    case SHCNE_CREATE: one = &FOnCreate; break;
    case SHCNE_DELETE: one = &FOnDelete; break;
    case SHCNE_DRIVEADD: one = &FOnDriveAdd; break;
    case SHCNE_DRIVEADDGUI: one = &FOnDriveAddGUI; break;
    case SHCNE_DRIVEREMOVED: one = &FOnDriveRemoved; break;
    case SHCNE_MEDIAINSERTED: one = &FOnMediaInserted; break;
    case SHCNE_MEDIAREMOVED: one = &FOnMediaRemoved; break;
    case SHCNE_MKDIR: one = &FOnMkDir; break;
    case SHCNE_NETSHARE: one = &FOnNetShare; break;
    case SHCNE_NETUNSHARE: one = &FOnNetUnshare; break;
    case SHCNE_RMDIR: one = &FOnRmDir; break;
    case SHCNE_SERVERDISCONNECT: one = &FOnServerDisconnect; break;
    case SHCNE_UPDATEDIR: one = &FOnUpdateDir; break;
    case SHCNE_UPDATEIMAGE: one = &FOnUpdateImage; break;
    case SHCNE_UPDATEITEM: one = &FOnUpdateItem; break;
    default: return;
    }
    // Returning before the duplicate memory is written means an event nobody handles does not
    // separate two equal ones.
    if ((one && !*one) || (two && !*two)) return;
    // File names are case-sensitive here: paths that differ in case name different items.
    const uint64_t now = Now();
    // The comparison is with the last notification seen, so A, B, A in quick succession are all
    // handed on. With A delivered at 5000, a repeat at 6999 is dropped and one at 7000 passes.
    const bool duplicate = FDelivered && code == FLastEvent && path1 == FLastPath1 && path2 == FLastPath2 &&
                           now < FLastDelivery + DuplicateWindowMs;
    FLastEvent = code;
    FLastPath1 = path1;
    FLastPath2 = path2;
    // A dropped repeat leaves FLastDelivery alone, so a steady stream of repeats still gets
    // through once per window instead of being silenced for good.
    if (duplicate) return;
    FLastDelivery = now;
    FDelivered = true;
    // The case rule touches only what the handler receives. The duplicate test above used the
    // paths as they came, so two names differing in case stay two events even when both arrive in
    // uppercase.
    auto cased = [this](const std::string& path) {
        return FTextCase == tcUppercase ? AnsiUpperCase(path) : FTextCase == tcLowercase ? AnsiLowerCase(path) : path;
    };
    if (two)
        (*two)(this, code, cased(path1), cased(path2));
    else
        (*one)(this, code, cased(path1));
}

} // namespace zf
