/*
 * Ties the update component to the user: settings go in, dialogs come out, and a finished package
 * is passed to a separate program. Construction creates the component, attaches its event
 * handlers, loads the settings and then builds the check address, which needs all of these.
 * CheckForUpdates copies the proxy values to the component and starts it; the answers return
 * through the handlers. Silent belongs to the current check and mutes the messages for no update,
 * no connection and no internet, while the offer of an update and download messages still appear.
 * HandOver is the last step of a successful download.
 */
#include "framework/forms/updrift.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "framework/element_tree.h"
#include "framework/translation.h"
#include "helpers/app_folders.h"
#include "helpers/app_identity.h"
#include "helpers/files/public_functions.h"
#include "helpers/guids.h"
#include "helpers/html_coding.h"
#include "helpers/processes.h"
#include "helpers/settings_access.h"
#include "helpers/system_info.h"
#include "helpers/ui/message_dialogs.h"
#include "rtl/main_queue.h"
#include "rtl/string_utils.h"

namespace zf {

namespace {

// Replaces the first "%s" only, and a pattern without one comes back unchanged. "A new update %s
// is available!" with "2.1" gives "A new update 2.1 is available!".
std::string Formatted(const std::string& pattern, const std::string& value) {
    std::string text = pattern;
    if (const size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, value);
    return text;
}

// The file name of the running program.
std::string ProgramFileName() {
    // The error code overload keeps an unreadable link from throwing; the name is then empty.
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.filename().string();
}

} // namespace

ZF_IMPLEMENT_CLASS(TUpdrift)

TUpdrift::TUpdrift() = default;

TUpdrift::~TUpdrift() = default;

void TUpdrift::AfterConstruction() {
    TObject::AfterConstruction();
    ProductName = xomProductBaseName;
    ProductNameFull = xomProductName;
    ProductVersion = xomProductVersion;
    Platform = "linux";
    FUpdater = Create<TxomUpdrift>();
    FUpdater->ProductVersion = ProductVersion;
    // Without a product name the package is called "update_webUpdate.pkg".
    FUpdater->PackageName = (xomProductBaseName.empty() ? std::string("update") : xomProductBaseName) +
                            "_webUpdate.pkg";
    UpdriftProgram = ApplicationDir() + "updrift";

    // Silent is read when the event fires, so one handler serves automatic and requested checks
    // alike.
    FUpdater->OnNoNewUpdate = [this](TObject*) {
        if (!Silent) Message(TranslateText("There are no new updates available."), "", "", {mbOK}, mtInformation);
    };
    FUpdater->OnConnectFailed = [this](TObject*) {
        if (!Silent)
            Message(TranslateText("The update service could not be reached. Please try again later."), "",
                    FUpdater->ConnectError(), {mbOK}, mtInformation);
    };
    FUpdater->OnNewUpdate = [this](TObject*, bool& cancel) {
        const int answer = Message(
            Formatted(TranslateText("A new update %s is available!"), FUpdater->GetNewVersion()),
            "html:" + TranslateText("Would you like to download the update now?") + "<br/><br/>" +
                FUpdater->GetShortInfoText(),
            "html:" + FUpdater->GetFullInfoText(), {mbYes, mbNo}, mtConfirmation);
        // Anything but Yes, including a dismissed dialog, stops the component before it downloads.
        if (answer != mrYes) cancel = true;
    };
    FUpdater->OnTryLater = [this](TObject*) {
        Message(TranslateText("An unspecified error occurred while trying to download the new update. Please try "
                              "again later."),
                "", "", {mbOK}, mtInformation);
    };
    // Runs after the download has checked the package and written it to its final path.
    FUpdater->OnDownloadFinished = [this](TObject*, const std::string& file) { HandOver(file); };
    FUpdater->OnDownloadCancelled = [this](TObject*, const std::string&) {
        Message(TranslateText("The download of the new update was cancelled."), "", "", {mbOK}, mtInformation);
    };
    FUpdater->OnDownloadError = [this](TObject*, const std::string& text) {
        Message(text, "", "", {mbOK}, mtInformation);
    };
    FUpdater->OnNoInternet = [this](TObject*) {
        if (!Silent)
            Message(TranslateText("You are currently not connected to the internet. Please try again after "
                                  "establishing or restoring your internet connection."),
                    "", "", {mbOK}, mtInformation);
    };

    LoadSettings();
    Silent = false;
    // The product name is appended directly, so a BaseURL setting must end with a slash, as the
    // default does.
    UpdateURL = ReadFromRegistry(WebUpdateKey, "BaseURL", DefaultUpdateBaseURL).AsString() +
                URLEncode(xomProductBaseName);
    RebuildURL();
}

// The queued question captures this object, so it is removed before anything is torn down. Freeing
// the component then waits for a running check, whose events would call back into this object.
void TUpdrift::BeforeDestruction() {
    RemoveQueuedEvents(this);
    if (FUpdater) FUpdater->Free();
    FUpdater = nullptr;
    TObject::BeforeDestruction();
}

// "Allow" has three states: "y" turns automatic checks on, "?" means never answered, and any other
// value leaves them off without asking.
void TUpdrift::LoadSettings() {
    const std::string allow = ReadFromRegistry(WebUpdateKey, "Allow", "?").AsString();
    UseProxy = ReadFromRegistry(WebUpdateKey, "UseProxy", false).AsBoolean();
    ProxyPort = ReadFromRegistry(WebUpdateKey, "ProxyPort", 0).AsInteger();
    ProxyHost = ReadFromRegistry(WebUpdateKey, "ProxyHost", "").AsString();
    ProxyUserName = ReadFromRegistry(WebUpdateKey, "ProxyUserName", "").AsString();
    // Shifts back by the amount SaveSettings shifted forward; both must use the same constant, or
    // stored passwords become unreadable.
    ProxyPassword =
        ShiftString(ReadFromRegistry(WebUpdateKey, "ProxyPassword", "").AsString(), -ProxyPasswordShift);
    AllowWebUpdate = allow == "y";
    // Asked from the main loop, so that the question does not stand in front of a window not yet shown;
    // and only where the answer can be kept, else it would come at every start.
    if (allow == "?" && XOMReg) ForceQueue([this] { AskAllowWebUpdate(); }, this);
}

void TUpdrift::AskAllowWebUpdate() {
    const std::string name = ProductNameFull.empty() ? ProductName : ProductNameFull;
    const int answer = Message(Formatted(TranslateText("%s can automatically check if updates are available. "
                                                       "Would you like to activate this service?"),
                                         name),
                               TranslateText("(Yes is recommended)"), "", {mbYes, mbNo}, mtConfirmation);
    // When LoadSettings queued this question, AllowWebUpdate is still false, so a No is saved as
    // "n" and the question does not return at the next start.
    if (answer == mrYes) {
        AllowWebUpdate = true;
        UseWindowsProxySettings();
    }
    SaveSettings();
}

void TUpdrift::SaveSettings() {
    // The values are written one by one, so a failure part way keeps those already stored. The
    // exception stops here and the caller goes on with the values in memory.
    try {
        WriteToRegistry(WebUpdateKey, "Allow", AllowWebUpdate ? "y" : "n");
        WriteToRegistry(WebUpdateKey, "UseProxy", UseProxy);
        WriteToRegistry(WebUpdateKey, "ProxyPort", ProxyPort);
        WriteToRegistry(WebUpdateKey, "ProxyHost", ProxyHost);
        WriteToRegistry(WebUpdateKey, "ProxyUserName", ProxyUserName);
        WriteToRegistry(WebUpdateKey, "ProxyPassword", ShiftString(ProxyPassword, ProxyPasswordShift));
    } catch (const std::exception&) {
        // The settings are not essential: the question comes again next time.
    }
}

void TUpdrift::UseWindowsProxySettings() {
    // The five fields are passed for the helper to fill; nothing is stored until SaveSettings
    // runs.
    ReadProxySettingsFromWindows(UseProxy, ProxyHost, ProxyPort, ProxyUserName, ProxyPassword);
}

void TUpdrift::CancelDownload() {
    FUpdater->CancelDownload();
}

// Changes the name inside the query address only; UpdateURL keeps the product short name it got at
// construction.
void TUpdrift::SetProductName(const std::string& value) {
    ProductName = value;
    RebuildURL();
}

// The component compares this version with the offered one, so its copy must change together with
// the one in the address.
void TUpdrift::SetVersion(const std::string& value) {
    ProductVersion = value;
    FUpdater->ProductVersion = value;
    RebuildURL();
}

void TUpdrift::SetPlatform(const std::string& value) {
    Platform = value;
    RebuildURL();
}

// RebuildURL calls this, so the identifier is normally made during construction. If it cannot be
// stored, the next call makes a different one.
std::string TUpdrift::InstallationID() {
    std::string id = ReadFromRegistry(WebUpdateKey, "InstallationID", "").AsString();
    if (id.empty()) {
        id = NewGUID(true);
        try {
            WriteToRegistry(WebUpdateKey, "InstallationID", id);
        } catch (const std::exception&) {
            // Sent this once; another is made next time.
        }
    }
    return id;
}

void TUpdrift::RebuildURL() {
    if (!FUpdater) return;
    // The major number is the text before the first dot: "3.2.1" gives "3", and "12" without a dot
    // stays "12". An empty result becomes "1", so the page name always has a number in that place.
    std::string major = ProductVersion.substr(0, ProductVersion.find('.'));
    if (major.empty()) major = "1";
    // For version "3.2.1" on linux the page name ends in "_3_linux.asp", while the query carries
    // the full version.
    FUpdater->UpdateURL = UpdateURL + "/UpdateInfo" + "_" + URLEncode(ProductName) + "_" + major + "_" + Platform +
                          ".asp" + "?" + "prod=" + URLEncode(ProductName) + "&" + "vers=" + ProductVersion + "&" +
                          "appcode=" + xomApplicationCode + "&" + "sid=" + UniqueSystemID() + "&" + "id=" +
                          InstallationID();
}

void TUpdrift::CheckForUpdates(bool silent) {
    // Leaves before touching Silent or the proxy values, so a second call cannot alter a check
    // under way.
    if (FUpdater->IsBusy()) return;
    Silent = silent;
    FUpdater->UseProxy = UseProxy;
    if (UseProxy) {
        FUpdater->SetProxyHost(ProxyHost);
        FUpdater->SetProxyPort(ProxyPort);
        FUpdater->SetProxyUserID(ProxyUserName);
        FUpdater->SetProxyPassword(ProxyPassword);
    }
    // Consent is needed for automatic checks only; one the user asks for runs regardless.
    if (silent && !AllowWebUpdate) return;
    FUpdater->StartCheck(silent);
}

void TUpdrift::HandOver(const std::string& packageFile) {
    const std::string folder = std::filesystem::path(packageFile).parent_path().string();
    const std::string xmlFile = folder + "/updrift.xml";
    // Freed once after the try block, which is reached on failure too because the exceptions are
    // caught.
    TcvElement* handOver = Create<TcvElement>();
    bool saved = false;
    try {
        handOver->AddProp("Process", Variant(ProgramFileName()));
        handOver->AddProp("UpdateFile", Variant(packageFile));
        handOver->AddProp("AppName", Variant(ProductNameFull));
        handOver->AddProp("AppVersion", Variant(FUpdater->GetNewVersion()));
        handOver->AddProp("Language", Variant(UILanguage()));
        // The digest the download was checked against travels with the package path.
        handOver->AddProp("SHA256", Variant(FUpdater->GetPackageDigest()));
        // The reply is copied below its own entry, and the name is set again afterwards so that it
        // holds whatever Assign brought along.
        TcvElement* reply = handOver->AddProp("WebUpdate", Variant());
        reply->Assign(FUpdater->Reply());
        reply->SetName("WebUpdate");
        // The folder is this user's alone; a file of that name was not put there by this program.
        if (IsPrivateFolder(folder) && !std::filesystem::exists(std::filesystem::symlink_status(xmlFile)))
            saved = handOver->SaveAsXMLFile(xmlFile);
    } catch (const std::exception&) {
        saved = false;
    }
    handOver->Free();
    // A refused folder, an existing file, a failed save and an exception all end here with the
    // same advice to install by hand.
    if (!saved || !std::filesystem::is_regular_file(xmlFile)) {
        Message(TranslateText("Can not find the web update module file. Please install the update manually by "
                              "downloading it from the website"),
                "", "", {mbOK}, mtInformation);
        return;
    }
    // Tested before the start so that a missing program gets its own message, apart from one that
    // exists but fails to launch.
    if (!std::filesystem::is_regular_file(UpdriftProgram)) {
        Message(TranslateText("Can not find the Updrift module:") + " " + UpdriftProgram, "", "", {mbOK},
                mtInformation);
        return;
    }
    if (!StartProgram(UpdriftProgram, {"-c", xmlFile, "-l", UILanguage()}))
        Message(TranslateText("Can not start the Updrift module:") + " " + UpdriftProgram, "", "", {mbOK},
                mtInformation);
}

int TUpdrift::Message(const std::string& text, const std::string& subText, const std::string& details,
                      TMsgDlgButtons buttons, int dialogType) {
    return AskMessageDlgEx(Variant(text), subText, details, buttons, dialogType);
}

bool TUpdrift::StartProgram(const std::string& program, const std::vector<std::string>& arguments) {
    // SpawnProgram takes a single list with the program as its first item, and a result above zero
    // means that it started.
    std::vector<std::string> line{program};
    line.insert(line.end(), arguments.begin(), arguments.end());
    // A group of its own: the program outlives this one, which it waits for.
    return SpawnProgram(line) > 0;
}

} // namespace zf
