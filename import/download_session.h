#pragma once
// TDownloadSession: the common base of the copy session and the import session. It carries a private copy
// of the run's profile, the images the run is given (Selected), the files it produced (FileList) and a
// cache that macro expansions of file names share from one file to the next.

#include <mutex>
#include <string>

#include "import/session.h"

namespace zf {

class TDownloadImages;
class TDownloadProfile;
class TMacroValue;
class TStringList;

class TDownloadSession : public TxomSession {
    ZF_CLASS(TDownloadSession, TxomSession)
public:
    using TxomSession::TxomSession;
    void AfterConstruction() override;
    void BeforeDestruction() override;

    // The session takes list over (and frees the one it had); none changes nothing.
    void SetSelected(TDownloadImages* list);
    // The handler of the macro "%EventName": the profile's event name, whatever it is asked.
    void EventNameMacro(TMacroValue* sender, const Variant& value, const std::string& macroName,
                        const std::string& parameters, std::string& text);

    TDownloadProfile* Profile() const { return FProfile; }
    TDownloadImages* Selected() const { return FSelected; }
    TDownloadImages* FileList() const { return FFileList; }
    // Replaces FileList by a new empty list and hands the old one to the caller.
    TDownloadImages* TakeFileList();
    TStringList* MacroCache() const { return FMacroCache; }

    // What a finished run reports: whether it produced anything, the folder of its first result, and the
    // identifier of its result (empty here; an import session names its batch).
    virtual bool HasResult();
    virtual std::string ResultFolder();
    virtual std::string ResultIdentifier() { return ""; }
    // Held around every expansion that uses MacroCache: the copy workers expand names side by side.
    std::mutex& MacroLock() { return FMacroLock; }

private:
    TDownloadProfile* FProfile = nullptr;
    TDownloadImages* FSelected = nullptr;
    TDownloadImages* FFileList = nullptr;
    TStringList* FMacroCache = nullptr;
    std::mutex FMacroLock;
};

} // namespace zf
