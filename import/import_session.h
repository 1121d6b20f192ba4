#pragma once
// TImportSession: the download session that records a run's pictures in the catalog, with its ten steps and
// its finalize step, and TImportBaseHandler, the common part of every import step.

#include <string>

#include "import/download_session.h"
#include "import/session.h"
#include "import/session_item_handler.h"
#include "rtl/object.h"

namespace zf {

class TCatalog;
class TCatalogItemProp;
class TCatalogItemProps;
class TCatalogItems;
class TDownloadProfile;
class TStringList;

class TImportSession : public TDownloadSession {
    ZF_CLASS(TImportSession, TDownloadSession)
public:
    explicit TImportSession(TCollection* collection = nullptr);
    // Adds the steps and remembers the catalog file of the creating thread, which the steps open on their
    // own worker threads.
    void AfterConstruction() override;
    void BeforeDestruction() override;

    // The run's result: the imported records, the folder of the first one and the session's identifier text.
    bool HasResult() override;
    std::string ResultFolder() override;
    std::string ResultIdentifier() override { return FSessionGUID; }

    const std::string& SessionGUID() const { return FSessionGUID; }
    void SetSessionGUID(const std::string& value) { FSessionGUID = value; }
    TStringList* SyncBlockGUIDs() const { return FSyncBlockGUIDs; }
    TCatalogItems* CatalogItems() const { return FCatalogItems; }
    // The catalog the steps work on: the file of the catalog registered for the thread that made the
    // session; empty when that thread had none.
    const std::string& CatalogFile() const { return FCatalogFile; }
    void SetCatalogFile(const std::string& value) { FCatalogFile = value; }

private:
    std::string FSessionGUID;
    std::string FCatalogFile;
    TStringList* FSyncBlockGUIDs = nullptr;
    TCatalogItems* FCatalogItems = nullptr;
};

class TImportBaseHandler : public TxomSessionItemHandler {
    ZF_CLASS(TImportBaseHandler, TxomSessionItemHandler)
public:
    using TxomSessionItemHandler::TxomSessionItemHandler;
    // Sets ImportSession and Profile.
    void DoExecute() override;

    TImportSession* ImportSession() const { return FImportSession; }
    TDownloadProfile* Profile() const { return FProfile; }

protected:
    // Whether the service running the step is being stopped: a step leaves its loop at once.
    bool Stopping() const;
    // Progress of a step walking over pictures: the step's start plus fraction of its share, no text.
    void StepProgress(double fraction);
    // "Start step" / "End step" on the trace channel of the import steps.
    void TraceStep(const char* what, const std::string& suffix = "") const;
    // Whether the session holds catalog records; steps 4 on do nothing without them.
    bool HasCatalogItems() const;

private:
    TImportSession* FImportSession = nullptr;
    TDownloadProfile* FProfile = nullptr;
};

// The calling thread's catalog for the time of one step: the one registered for the thread, or else the
// session's catalog file opened for it and registered until the step ends. Catalog() is none when neither
// exists; the steps then leave the catalog alone.
class TImportStepCatalog {
public:
    explicit TImportStepCatalog(TImportSession* session);
    ~TImportStepCatalog();
    TImportStepCatalog(const TImportStepCatalog&) = delete;
    TImportStepCatalog& operator=(const TImportStepCatalog&) = delete;
    TCatalog* Catalog() const { return FCatalog; }

private:
    TCatalog* FCatalog = nullptr;
    TCatalog* FOwned = nullptr;
};

// text with every "%EventName", in any letter case, made eventName, trimmed.
std::string ExpandEventName(const std::string& text, const std::string& eventName);
// Whether a label's name asks for the event name.
bool IsEventLabelName(const std::string& name);
// The label becomes a new label named by its name with the event name filled in (the translated "no name"
// when that leaves nothing), stored under the parent of the label it was.
void StoreEventLabel(TCatalog* catalog, TCatalogItemProp* label, const std::string& eventName);

// A copy of the label in list: the label of the same GUID there takes its fields, else a copy is appended.
TCatalogItemProp* CopyLabelInto(TCatalogItemProps* list, TCatalogItemProp* label);

// Registers TImportSession by name, so that the profile service follows a copy with an import; and the
// reverse at the end.
void InitImportSessionUnit();
void DoneImportSessionUnit();

// The trace channel of the copy and import steps.
inline constexpr const char* cImportTraceChannel = "uDownloadProfile";

} // namespace zf
