#pragma once
// TUpdrift: the program's update checker. It owns the web-update component (web_update.h), keeps the
// user's update settings in the settings section "WebUpdate", asks once whether automatic checks are
// wanted, builds the check address from the program's identity and answers the component's events with
// messages. A verified package is handed to the updrift program through a hand-over file beside it.
//
// The service's base address is the setting "WebUpdate", "BaseURL" (DefaultUpdateBaseURL when unset); it
// must be an https address, else no check reaches it.

#include <string>
#include <vector>

#include "framework/forms/web_update.h"
#include "platform/lcl/lcl_types.h"
#include "rtl/object.h"

namespace zf {

inline constexpr const char* WebUpdateKey = "WebUpdate";
inline constexpr const char* DefaultUpdateBaseURL = "https://www.corvanta.com/webupdate/";

class TUpdrift : public TObject {
    ZF_CLASS(TUpdrift, TObject)
public:
    TUpdrift();
    ~TUpdrift() override;
    void AfterConstruction() override;
    void BeforeDestruction() override;

    bool AllowWebUpdate = false;
    std::string ProductName;
    std::string ProductNameFull;
    std::string ProductVersion;
    std::string Platform = "linux";
    bool UseProxy = false;
    std::string ProxyHost;
    int ProxyPort = 0;
    std::string ProxyUserName;
    std::string ProxyPassword;
    // The base address followed by the URL-encoded product short name.
    std::string UpdateURL;
    // The running check is an automatic one.
    bool Silent = false;
    // The hand-over program; "updrift" in the program's folder unless set.
    std::string UpdriftProgram;

    TxomUpdrift* Updater() const { return FUpdater; }
    // Whether automatic checks are wanted.
    bool Allow() const { return AllowWebUpdate; }

    // Reads the six settings. When "Allow" was never answered and there is a settings store to keep the
    // answer, the question follows once the caller has gone back to the main loop (so that it comes after
    // the main window is up) and the answer is saved.
    virtual void LoadSettings();
    virtual void SaveSettings();
    virtual void UseWindowsProxySettings();
    virtual void CancelDownload();
    virtual void SetProductName(const std::string& value);
    virtual void SetVersion(const std::string& value);
    virtual void SetPlatform(const std::string& value);
    virtual void CheckForUpdates(bool silent);

    // Asks whether automatic checks are wanted, stores the answer.
    void AskAllowWebUpdate();
    // Writes updrift.xml beside the package and starts the hand-over program on it; messages say why not.
    void HandOver(const std::string& packageFile);
    // The identifier of this installation sent with every check, made once and kept in the settings.
    std::string InstallationID();

protected:
    // Every message and question of the checker goes through here: its modal result.
    virtual int Message(const std::string& text, const std::string& subText, const std::string& details,
                        TMsgDlgButtons buttons, int dialogType);
    // Starts the hand-over program with its arguments, without waiting; false when it could not start.
    virtual bool StartProgram(const std::string& program, const std::vector<std::string>& arguments);

private:
    void RebuildURL();
    TxomUpdrift* FUpdater = nullptr;
};

// The proxy password's scrambling in the settings.
inline constexpr int ProxyPasswordShift = 7;

} // namespace zf
