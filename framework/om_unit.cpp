/*
 * Creates and frees the object model's globals and publishes the properties of the settings, user
 * and debug line classes. A static object calls OMInitialization at program start and
 * OMFinalization at its end, while a flag lets another unit trigger the set-up earlier without it
 * running twice. The service, the trash bin and the debug lists are created without an owner, so
 * OMFinalization has to free them. The rest fills in the small models: default settings, field
 * copying and the text of a debug line.
 */
#include "framework/om_unit.h"

#include "framework/om_service.h"
#include "framework/wide_file.h"

namespace zf {

// Each entry ties a published name to a getter and a setter, so access by name goes through the
// same methods as C++ code.
ZF_PUBLISHED(TOMSettings) {
    c.Property("Path", &TOMSettings::Path, &TOMSettings::SetPath);
    c.Property("Version", &TOMSettings::Version, &TOMSettings::SetVersion);
    c.Property("Stage", &TOMSettings::Stage, &TOMSettings::SetStage);
}

ZF_PUBLISHED(TUser) {
    c.Property("UserName", &TUser::UserName, &TUser::SetUserName).Kind(tkWString);
    c.Property("UserPassword", &TUser::UserPassword, &TUser::SetUserPassword).Kind(tkWString);
}

ZF_IMPLEMENT_CLASS(TUsers)

ZF_PUBLISHED(TDebugLine) {
    // The names are the published interface, including the spellings ClssName and MethdName;
    // renaming one breaks access by the old name.
    c.Property("Tick", &TDebugLine::Tick, &TDebugLine::SetTick);
    c.Property("Nesting", &TDebugLine::Nesting, &TDebugLine::SetNesting);
    c.Property("UnitName", &TDebugLine::UnitName, &TDebugLine::SetUnitName);
    c.Property("ClssName", &TDebugLine::ClssName, &TDebugLine::SetClssName);
    c.Property("MethdName", &TDebugLine::MethdName, &TDebugLine::SetMethdName);
    c.Property("Comment", &TDebugLine::Comment, &TDebugLine::SetComment);
    c.Property("IsError", &TDebugLine::IsError, &TDebugLine::SetIsError);
}

ZF_IMPLEMENT_CLASS(TDebugLines)
ZF_IMPLEMENT_CLASS(TDebugStack)

// --- globals ------------------------------------------------------------------------------------

TOMService* OMService = nullptr;
TOMClass* TrashBin = nullptr;
// Constant-initialised under g++; clang 14 cannot make the library's string a constant, and there they are
// still built before gUnitLifetime below, which fills them.
#if !defined(__clang__)
#define ZF_OM_CONSTINIT constinit
#else
#define ZF_OM_CONSTINIT
#endif
// Constant initialisation has these strings ready before any constructor runs, so text set by an
// early OMInitialization is not wiped by a later construction.
ZF_OM_CONSTINIT std::string ExcludeUnits;
ZF_OM_CONSTINIT std::string ExcludeMethods;
TOMSettings* OMSettings = nullptr;

namespace {

TDebugLines* gDebugLines = nullptr;
TDebugStack* gDebugStack = nullptr;
bool gDebugBlocked = false;
// Makes repeated set-up and tear-down harmless; it holds its value before any constructor runs, so
// early calls can rely on it.
bool gInitialized = false;

// Sets the globals up when the program starts and frees them when it ends.
struct TUnitLifetime {
    // Does nothing if another unit has already called OMInitialization.
    TUnitLifetime() { OMInitialization(); }
    // Runs before the strings above are destroyed, because this object is built after them;
    // OMFinalization still clears those strings.
    ~TUnitLifetime() { OMFinalization(); }
} gUnitLifetime;

} // namespace

void OMInitialization() {
    if (gInitialized) return;
    // Set before anything is created, so a call arriving during the set-up returns at once.
    gInitialized = true;
    // Settings have to be handed over after initialisation, as this drops a pointer set earlier.
    OMSettings = nullptr;
    OMService = Create<TOMService>();
    ExcludeUnits = "OM, OMCom, OMMessage, OMCompression, OMFTP, OMVideo, MUMouse";
    ExcludeMethods = "Create, Add, GetBlock, AddBlock, RSendBlock, QSendBlock, QFTPSendUploadBlock, "
                     "RFTPSendUploadBlock, OnClientRead, RecieveText";
    gDebugStack = Create<TDebugStack>(nullptr, "Debug stack");
    gDebugLines = Create<TDebugLines>(nullptr, "Debug Info");
    OMDebugHook("OM", "-", "Create static classes/object and relations", "OMInitialization");
    TrashBin = Create<TOMClass>(TOMObject::StaticClass(), nullptr, "Trashbin");
}

void OMFinalization() {
    if (!gInitialized) return;
    // Clearing the flag lets a later OMInitialization build everything anew.
    gInitialized = false;
    FreeAndNil(OMService);
    FreeAndNil(TrashBin);
    FreeAndNil(gDebugStack);
    FreeAndNil(gDebugLines);
    ExcludeUnits.clear();
    ExcludeMethods.clear();
}

// With all stamps at 0.0, FilterBeforeTime called with 0.0 removes objects stamped only from here,
// since 0.0 is not after 0.0.
TDateTime OMGetLocalTime() { return 0.0; }

TDebugLines* GetDebugLines() { return gDebugLines; }
TDebugStack* GetDebugStack() { return gDebugStack; }
// A plain flag, not a counter: one UnBlockDebug ends any number of BlockDebug calls.
void BlockDebug() { gDebugBlocked = true; }
void UnBlockDebug() { gDebugBlocked = false; }
bool DebugBlocked() { return gDebugBlocked; }

void OMDebugHook(const std::string& unitName, const std::string& className, const std::string& methodName,
                 const std::string& comment, int flags) {
    (void)unitName;
    (void)className;
    (void)methodName;
    (void)comment;
    (void)flags;
}

// --- TOMSettings --------------------------------------------------------------------------------

TOMSettings::TOMSettings(const std::string& description) : TOMModel(nullptr) {
    SetDescription(description);
    // The trailing delimiter lets a file name be appended directly to Path.
    FPath = WideIncludeTrailingPathDelimiter(WideGetCurrentDir());
}

// --- TUser --------------------------------------------------------------------------------------

void TUser::Assign(TOMObject* source) {
    TOMObject::Assign(source);
    // The cast gives none for an object of another class, and the user fields then keep their
    // values.
    if (auto* user = dynamic_cast<TUser*>(source)) {
        FUserName = user->FUserName;
        FUserPassword = user->FUserPassword;
    }
}

// --- TDebugLine ---------------------------------------------------------------------------------

std::string TDebugLine::GetText() const {
    // Empty parts keep their dots, so a line with default values gives "0....". Tick and IsError
    // are left out.
    return std::to_string(FNesting) + "." + FUnitName + "." + FClssName + "." + FMethdName + "." + FComment;
}

void TDebugLine::Assign(TOMObject* source) {
    TOMObject::Assign(source);
    // Objects of derived classes pass the cast too, but only the fields declared in TDebugLine are
    // copied here.
    if (auto* line = dynamic_cast<TDebugLine*>(source)) {
        FTick = line->FTick;
        FNesting = line->FNesting;
        FUnitName = line->FUnitName;
        FClssName = line->FClssName;
        FMethdName = line->FMethdName;
        FComment = line->FComment;
        FIsError = line->FIsError;
    }
}

} // namespace zf
