#pragma once
// The file-access list: every file and folder the program was given, most recently used last. File-handling
// code asks it before touching a file; on this system every question is answered yes and the list lives in
// memory only, but entries, their order and the load and save events behave as on systems that need grants.

#include <functional>
#include <string>

#include "framework/xom_class.h"
#include "framework/xom_object.h"
#include "rtl/set.h"

namespace zf {

class TMemoryStream;
class TStrings;

enum TSBObjectType { sotFile, sotDir };
ZF_ENUM_NAMES(TSBObjectType, "sotFile", "sotDir")
using TSBObjectTypes = Set<TSBObjectType>;

class TSBAccessObject : public TXOMObject {
    ZF_CLASS(TSBAccessObject, TXOMObject)
public:
    explicit TSBAccessObject(TCollection* collection = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;

    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& value) { FFileName = value; }
    TSBObjectType ObjectType() const { return FObjectType; }
    void SetObjectType(TSBObjectType value) { FObjectType = value; }
    double LastUsed() const { return FLastUsed; }
    void SetLastUsed(double value) { FLastUsed = value; }
    bool Active() const { return FActive; }
    // Raw bytes streamed as "BookmarkStream"; stays empty here.
    TMemoryStream* BookmarkData() const { return FBookmarkData; }

    // Empties BookmarkData; false: no bookmark is made on this system.
    virtual bool CreateBookmark();
    // Restarts when active; LastUsed becomes now.
    virtual void StartAccess();
    virtual void StopAccess();

    using TXOMObject::Assign;
    void Assign(TOMObject* source) override;

protected:
    void DefineProperties(TFiler* filer) override;

private:
    std::string FFileName;
    TSBObjectType FObjectType = sotFile;
    double FLastUsed = 0;
    bool FActive = false;
    TMemoryStream* FBookmarkData = nullptr;
};

class TSBAccessClass : public TXOMClass {
    ZF_CLASS(TSBAccessClass, TXOMClass)
public:
    explicit TSBAccessClass(TPersistent* owner = nullptr);

    TSBAccessObject* Items(int index) const override;
    using TXOMClass::SetItems;

    bool AutoSave() const { return FAutoSave; }
    void SetAutoSave(bool value) { FAutoSave = value; }
    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& value) { FFileName = value; }

    TNotifyEvent OnBeforeLoad, OnAfterLoad, OnBeforeSave, OnAfterSave;
    // Sender: the entry.
    TNotifyEvent OnAdded, OnRemoved;

    // Saves when AutoSave is set.
    virtual void Changed();
    virtual void DoBeforeLoad();
    virtual void DoAfterLoad();
    virtual void DoBeforeSave();
    virtual void DoAfterSave();
    virtual void DoAdded(TSBAccessObject* entry);
    virtual void DoRemoved(TSBAccessObject* entry);

    // Always true here.
    virtual bool HasAccess(const std::string& fileName, bool moveToEnd);
    // TouchBookmark; whether the entry is active (false when none results).
    virtual bool GrantAccess(const std::string& name);
    // Always true here.
    virtual bool FolderGranted(const std::string& folder);
    // GrantAccess of the folder with a trailing delimiter.
    virtual bool GrantFolderAccess(const std::string& folder);
    // From the last entry to the first; one entry's error does not stop the others.
    virtual void StartAccessOfKinds(TSBObjectTypes kinds);
    void StartAllAccess();
    void StartFolderAccess();
    void StartFileAccess();
    // Names compare ignoring case.
    virtual TSBAccessObject* FindBookmark(const std::string& name);
    // Finds the entry and moves it to the end, or adds one (a file when it exists, else a folder); starts
    // its access. None when the entry could not be made active.
    virtual TSBAccessObject* TouchBookmark(const std::string& name);
    virtual bool RemoveBookmark(const std::string& name);
    // Makes the folder of FileName and raises the save events; entries are not written anywhere.
    virtual void Save();
    // Raises the load events when FileName exists; nothing is read.
    virtual void Load();
    // From the last entry to the first: (FileName, entry) of each listed kind matching mask, at most maxCount.
    virtual void ListBookmarks(TStrings* list, const std::string& mask, int maxCount, TSBObjectTypes kinds);
    void ListFileBookmarks(TStrings* list, const std::string& mask, int maxCount);
    // Keeps the last keep entries of the listed kinds; the older ones are stopped and freed.
    virtual void TrimBookmarks(TSBObjectTypes kinds, int keep);
    void TrimFileBookmarks(int keep);

private:
    bool FAutoSave = false;
    std::string FFileName;
};

// The program-wide list (AutoSave set), made on first use; DoneSandboxAccess frees it.
TSBAccessClass* SandboxAccess();
void DoneSandboxAccess();

} // namespace zf
