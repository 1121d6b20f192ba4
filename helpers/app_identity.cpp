/*
 * Holds the program's identity as global strings and keeps the company and application code in
 * step with the settings store. SetDefaultAppIdentity fills the gaps before the store exists;
 * SetProductIdentity later overwrites the product values and derives the folders from them. While
 * a store exists the getters read from it, otherwise they return the variables.
 */
#include "helpers/app_identity.h"

#include <filesystem>
#include <system_error>

#include "helpers/app_folders.h"
#include "helpers/guids.h"
#include "helpers/settings_access.h"
#include "rtl/string_utils.h"

namespace zf {

std::string CompanyName;
std::string ApplicationCode;
// References, not copies: a write through either name changes the same string.
std::string& xomCompany = CompanyName;
std::string& xomApplicationCode = ApplicationCode;
std::string xomProductBaseName;
std::string xomProductName;
std::string xomProductVersion;
std::string xomPlatform;
std::string xomComputerGUID;

std::string ComputerGUID;
std::string AppDataDir;
std::string CatalogDir;
std::string ResourceDir;
std::string PublicShortcutsFile;
std::string DefaultDBName;

namespace {

void FillWhenEmpty(std::string& variable, const std::string& value) {
    if (variable.empty()) variable = value;
}

std::string ProgramVersionText() {
    TFileVersion version;
    std::error_code error;
    GetFileVersion(std::filesystem::read_symlink("/proc/self/exe", error).string(), version);
    return FileVersionText(version);
}

} // namespace

std::string FileVersionText(const TFileVersion& version) {
    std::string text = std::to_string(version.Major) + "." + std::to_string(version.Minor) + "." +
                       std::to_string(version.Release);
    if (version.Build != 0) text += "." + std::to_string(version.Build);
    return text;
}

void SetDefaultAppIdentity() {
    FillWhenEmpty(CompanyName, "Corvanta Systems, Inc.");
    FillWhenEmpty(ApplicationCode, "CVA");
    FillWhenEmpty(xomProductBaseName, "Corvanta");
    FillWhenEmpty(xomProductName, "Corvanta Application");
    // Tested here instead of through FillWhenEmpty, whose argument would read the program file
    // even when the version is already set.
    if (xomProductVersion.empty()) xomProductVersion = ProgramVersionText();
    xomComputerGUID = TxomSystemInfo().MachineID();
    if (xomComputerGUID.empty()) xomComputerGUID = FallbackMachineID;
    xomPlatform = "windows";
}

void SetProductIdentity() {
    DefaultDBName = "corvanta.cat.db";
    xomProductBaseName = "Zuffalo";
    xomProductName = "Zuffalo";
    xomProductVersion = ZuffaloVersion;
    // Must come before PublicShortcutsFile is built, which takes its ending from
    // GetApplicationCode. Without a settings store this call changes nothing and the ending
    // follows the code already in the variable.
    SetApplicationCode("CVZFL");
    ComputerGUID = UniqueSystemID();
    if (ComputerGUID.empty()) ComputerGUID = NewGUID(true);
    AppDataDir = DefaultAppDataDir();
    // A folder that cannot be made is reported by the first file operation in it.
    std::error_code ignored;
    std::filesystem::create_directories(AppDataDir, ignored);
    ResourceDir = DefaultResourceDir();
    CatalogDir = AppDataDir + "Catalog/";
    PublicShortcutsFile = AppDataDir + "AppShortcuts." + AnsiLowerCase(GetApplicationCode());
}

// Leaves AppDataDirCache alone, so a later SetProductIdentity gets the same data folder again
// unless the cache is cleared too.
void ClearProductIdentity() {
    for (std::string* text :
         {&DefaultDBName, &ComputerGUID, &AppDataDir, &ResourceDir, &CatalogDir, &PublicShortcutsFile})
        text->clear();
}

void SetApplicationCode(const std::string& code) {
    if (!SettingsStoreCreated || !XOMReg) return;
    ApplicationCode = code;
    XOMReg->SetApplicationCode(ApplicationCode);
}

std::string GetApplicationCode() {
    return SettingsStoreCreated && XOMReg ? XOMReg->ApplicationCode() : ApplicationCode;
}

void SetCompany(const std::string& name) {
    if (!SettingsStoreCreated || !XOMReg) return;
    // Trimming only serves the test for a blank name; a name that is kept goes in with its blanks.
    CompanyName = Trim(name).empty() ? CompanyName : name;
    XOMReg->SetCompany(CompanyName);
}

std::string GetCompany() {
    return SettingsStoreCreated && XOMReg ? XOMReg->Company() : CompanyName;
}

void RenameCompany(const std::string& oldName, const std::string& newName) {
    if (!SettingsStoreCreated || !XOMReg) return;
    // The store renames from its current company, so it is pointed at oldName first.
    XOMReg->SetCompany(oldName);
    XOMReg->RenameCompany(newName);
    CompanyName = newName;
}

std::string VersionCode() {
    return xomProductVersion;
}

} // namespace zf
