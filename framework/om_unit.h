#pragma once
// The object model's unit services: its globals (the service, the trash bin, the debug lists), their set-up
// and tear-down, the model's time source, and the small models that scripts use (settings, users, debug lines).

#include <cstdint>
#include <string>

#include "framework/om_class.h"
#include "framework/om_model.h"
#include "rtl/enum_info.h"

namespace zf {

class TOMService;
class TOMSettings;
class TDebugLines;
class TDebugStack;

// --- globals: none or empty before OMInitialization and after OMFinalization ---
extern TOMService* OMService;
// Moving an object into the trash bin frees it, so it stays empty.
extern TOMClass* TrashBin;
extern std::string ExcludeUnits;
extern std::string ExcludeMethods;
// The settings that TOMService.SetSettings hands over; not owned.
extern TOMSettings* OMSettings;

// Create and free the globals. The unit runs them at program start and end; a second initialisation
// without finalisation in between does nothing, so a unit that needs the globals early may call it first.
void OMInitialization();
void OMFinalization();

// The time source of every stamp of the object model: always 0.0.
TDateTime OMGetLocalTime();

TDebugLines* GetDebugLines();
TDebugStack* GetDebugStack();
void BlockDebug();
void UnBlockDebug();
bool DebugBlocked();
// Receives the reports of TOMService and of the unit's initialisation; it does nothing.
void OMDebugHook(const std::string& unitName, const std::string& className, const std::string& methodName,
                 const std::string& comment, int flags = 0);

// --- settings model ---
enum TVersion { vFree, vBasic, vAdvanced, vProfessional };
ZF_ENUM_NAMES(TVersion, "vFree", "vBasic", "vAdvanced", "vProfessional")
enum TStage { sDevelop, sTest, sDeploy };
ZF_ENUM_NAMES(TStage, "sDevelop", "sTest", "sDeploy")

class TOMSettings : public TOMModel {
    ZF_CLASS(TOMSettings, TOMModel)
public:
    // A model without owner; Path is the current folder with a trailing delimiter.
    explicit TOMSettings(const std::string& description = "");

    const std::string& Path() const { return FPath; }
    void SetPath(const std::string& value) { FPath = value; }
    TVersion Version() const { return FVersion; }
    void SetVersion(TVersion value) { FVersion = value; }
    TStage Stage() const { return FStage; }
    void SetStage(TStage value) { FStage = value; }

private:
    std::string FPath;
    TVersion FVersion = vBasic;
    TStage FStage = sDevelop;
};

// --- users ---
class TUser : public TOMObject {
    ZF_CLASS(TUser, TOMObject)
public:
    using TOMObject::TOMObject;

    const std::string& UserName() const { return FUserName; }
    void SetUserName(const std::string& value) { FUserName = value; }
    const std::string& UserPassword() const { return FUserPassword; }
    void SetUserPassword(const std::string& value) { FUserPassword = value; }

    std::string GetText() const override { return FUserName; }
    using TOMObject::Assign;
    void Assign(TOMObject* source) override;

private:
    std::string FUserName;
    std::string FUserPassword;
};

class TUsers : public TOMClass {
    ZF_CLASS(TUsers, TOMClass)
public:
    explicit TUsers(TPersistent* owner = nullptr, const std::string& name = "")
        : TOMClass(TUser::StaticClass(), owner, name) {}

    TUser* Items(int index) const override { return static_cast<TUser*>(TOMClass::Items(index)); }
    TUser* Add() override { return static_cast<TUser*>(TOMClass::Add()); }
};

// --- debug lines ---
class TDebugLine : public TOMObject {
    ZF_CLASS(TDebugLine, TOMObject)
public:
    using TOMObject::TOMObject;

    uint64_t Tick() const { return FTick; }
    void SetTick(uint64_t value) { FTick = value; }
    int32_t Nesting() const { return FNesting; }
    void SetNesting(int32_t value) { FNesting = value; }
    const std::string& UnitName() const { return FUnitName; }
    void SetUnitName(const std::string& value) { FUnitName = value; }
    const std::string& ClssName() const { return FClssName; }
    void SetClssName(const std::string& value) { FClssName = value; }
    const std::string& MethdName() const { return FMethdName; }
    void SetMethdName(const std::string& value) { FMethdName = value; }
    const std::string& Comment() const { return FComment; }
    void SetComment(const std::string& value) { FComment = value; }
    bool IsError() const { return FIsError; }
    void SetIsError(bool value) { FIsError = value; }

    // Nesting, UnitName, ClssName, MethdName and Comment joined by ".".
    std::string GetText() const override;
    using TOMObject::Assign;
    void Assign(TOMObject* source) override;

private:
    uint64_t FTick = 0;
    int32_t FNesting = 0;
    std::string FUnitName;
    std::string FClssName;
    std::string FMethdName;
    std::string FComment;
    bool FIsError = false;
};

class TDebugLines : public TOMClass {
    ZF_CLASS(TDebugLines, TOMClass)
public:
    explicit TDebugLines(TPersistent* owner = nullptr, const std::string& name = "")
        : TOMClass(TDebugLine::StaticClass(), owner, name) {}

    TDebugLine* Items(int index) const override { return static_cast<TDebugLine*>(TOMClass::Items(index)); }
};

class TDebugStack : public TOMClass {
    ZF_CLASS(TDebugStack, TOMClass)
public:
    explicit TDebugStack(TPersistent* owner = nullptr, const std::string& name = "")
        : TOMClass(TDebugLine::StaticClass(), owner, name) {}
};

} // namespace zf
