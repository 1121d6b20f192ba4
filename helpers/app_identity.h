#pragma once
// The program's identity: the company and the application code under which the settings store keeps
// its settings, the product names and version, the platform and the machine identifiers, and the
// folders derived from them. Scripts may read and write each variable.
//
// Start-up order: SetDefaultAppIdentity (the maker's defaults), then the settings store is created with
// them (EnsureSettingsStore), then SetProductIdentity (Zuffalo's own values; its application code reaches
// the store through SetApplicationCode).

#include <cstdint>
#include <string>

#include "helpers/system_info.h"

namespace zf {

// The company part of the settings path and the name of the user-data folder.
extern std::string CompanyName;
// The application part of the settings path; "CVA" by default, "CVZFL" for Zuffalo.
extern std::string ApplicationCode;
// The same variables under the names the identity unit gives them.
extern std::string& xomCompany;
extern std::string& xomApplicationCode;
extern std::string xomProductBaseName; // short name, folder name of the logs
extern std::string xomProductName;     // full title shown to the user
extern std::string xomProductVersion;  // four numbers separated by dots
extern std::string xomPlatform;
extern std::string xomComputerGUID; // the machine identifier, or FallbackMachineID

// Set by SetProductIdentity, cleared by ClearProductIdentity.
extern std::string ComputerGUID;        // the machine identifier, or a new GUID text; never empty
extern std::string AppDataDir;          // DefaultAppDataDir, created on disk
extern std::string CatalogDir;          // AppDataDir + "Catalog/"
extern std::string ResourceDir;         // DefaultResourceDir
extern std::string PublicShortcutsFile; // AppDataDir + "AppShortcuts." + lower-case application code
extern std::string DefaultDBName;       // "corvanta.cat.db"

// The identity's constants: two blues of the program's look (colour values 00BBGGRR) and the extension
// of the thumbnail companions other programs keep beside pictures.
inline constexpr int32_t clHighBlue = 0x00F25B00;
inline constexpr int32_t clLowBlue = 0x00FF973F;
inline constexpr char ThumbExtension[] = ".thm";

// Stands for the machine identifier when none can be computed.
inline constexpr const char* FallbackMachineID = "7C3A91E04B5D4F26A8E1D09F3B6C2E75";

// The version Zuffalo reports (xomProductVersion once SetProductIdentity has run, and --version).
inline constexpr char ZuffaloVersion[] = "1.2.2.99";

// The program's version text (xomProductVersion).
std::string VersionCode();
// This program is never the server edition.
inline bool IsServerEdition() {
    return false;
}

// Fills each identity variable that is still empty with the maker's defaults: "Corvanta Systems, Inc.",
// "CVA", "Corvanta", "Corvanta Application" and the version of the running program's file; then always
// sets xomComputerGUID and xomPlatform ("windows", the platform name the update service knows).
void SetDefaultAppIdentity();
// Zuffalo's identity: "Zuffalo", "Zuffalo", "1.2.2.99", the application code "CVZFL", and the
// machine identifier and folders above.
void SetProductIdentity();
void ClearProductIdentity();

// "major.minor.release", followed by "." and the build number when it is not 0.
std::string FileVersionText(const TFileVersion& version);

// With a settings store the application code and company are the store's (its settings service's);
// setting them sets both the variable and the store. Without a store the setters change nothing and the
// getters give the variables.
void SetApplicationCode(const std::string& code);
std::string GetApplicationCode();
// A blank name keeps the current company.
void SetCompany(const std::string& name);
std::string GetCompany();
// Moves all settings of the application from oldName's key to newName's. A blank newName moves nothing
// and leaves the store's company at oldName; CompanyName becomes newName either way.
void RenameCompany(const std::string& oldName, const std::string& newName);

} // namespace zf
