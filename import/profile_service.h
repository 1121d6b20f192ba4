#pragma once
// TDownloadProfileService: runs an import profile over a selection of files. It asks for the event name
// when the profile wants one, creates the copy session (or the import session), runs the pre-processing
// script, feeds the session its items on a worker of its own, runs a portable-device profile in place,
// announces the start and end of a run ("IngestProfileStart", "IngestProfileFinish"), asks whether an import
// follows a copy ("IngestCopyFinished", "IngestImportFinished") and runs the post-processing script.
//
// The import session is a class of its own (ImportSessionClass, or the class registered by the name
// "TImportSession"); without one a profile runs its copy alone.

#include <functional>
#include <string>

#include "framework/service_worker.h"
#include "import/session_service.h"

namespace zf {

class TCopySession;
class TDownloadImages;
class TDownloadProfile;
class TDownloadSession;
class TXOMClass;
class TxomSessionStepItem;

// The class of import sessions, derived from TDownloadSession; set by the import steps at start-up.
extern TClass ImportSessionClass;
// ImportSessionClass, else the class registered as "TImportSession"; none without either.
TClass FindImportSessionClass();

// (Sender, Profile, var Cancel, var EventName).
using TAskEventNameEvent =
    std::function<void(TObject* Sender, TDownloadProfile* Profile, bool& Cancel, std::string& EventName)>;

class TDownloadProfileService : public TxomSessionService {
    ZF_CLASS(TDownloadProfileService, TxomSessionService)
public:
    explicit TDownloadProfileService(TComponent* owner = nullptr);
    // 2 x N - N div 2 workers for N processors.
    void AfterConstruction() override;

    void SessionStart(TxomSession* session) override;
    void SessionFinish(TxomSession* session) override;
    // False when the run is abandoned.
    virtual bool AskEventName(TDownloadProfile* profile);
    // False cancels the session before it starts.
    virtual bool ExecutePreprocessingScript(TDownloadSession* session);
    virtual bool ExecutePostprocessingScript(TDownloadSession* session);
    virtual TCopySession* CreateCopySession(TDownloadImages* selected, TDownloadProfile* profile);
    // None when no import session class is registered.
    virtual TDownloadSession* CreateImportSession(TDownloadImages* selected, TDownloadProfile* profile);
    virtual void RunSession(TDownloadSession* session);
    // A copy of source (any list of download images) run with profile; none without a profile.
    virtual TDownloadSession* RunProfileFor(TXOMClass* source, TDownloadProfile* profile);
    // The session owns selected from now on; the caller keeps profile (the session works on a copy). None
    // without a profile, when the event question is declined or when the profile is of no kind.
    virtual TDownloadSession* RunProfile(TDownloadImages* selected, TDownloadProfile* profile);

    TAskEventNameEvent OnAskEventName;

private:
    // A portable-device run, in the calling thread.
    void RunDeviceSession(TDownloadSession* session);
    // Runs every step of the item in this thread, one after another.
    void RunItemInPlace(TDownloadSession* session, TxomSessionStepItem* item);
};

// The handler of the service's own queue: feeds the session in its element.
class TDownloadProfileHandler : public TxomThreadItemHandler {
    ZF_CLASS(TDownloadProfileHandler, TxomThreadItemHandler)
public:
    void Execute(TxomThreadDataObject* element) override;
    // One item per marked selected image.
    virtual void RunCopySession();
    virtual void RunImportSession();
    TDownloadSession* Session() const { return FSession; }

private:
    TDownloadSession* FSession = nullptr;
};

} // namespace zf
