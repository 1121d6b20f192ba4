/*
 * Registers a rename rule's values for storage and turns proposed names into permitted paths,
 * changing letter case or cleaning them part by part. A rule owns a string list that exists from
 * AfterConstruction until BeforeDestruction, so copying a rule needs both sides to be between
 * those two calls. A group finds its rules by name, and the model owns one group, into which its
 * Settings property copies instead of swapping the pointer.
 */
#include "effects/rename_settings.h"

#include "helpers/string_routines.h"
#include "model/volumes.h"
#include "framework/wide_file.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"

namespace zf {

ZF_PUBLISHED(TRenameSettings) {
    using T = TRenameSettings;
    c.Property("Unique", &T::Unique, &T::SetUnique);
    c.Property("NumberLength", &T::NumberLength, &T::SetNumberLength);
    c.Property("NumberOffset", &T::NumberOffset, &T::SetNumberOffset);
    c.Property("Mask", &T::Mask, &T::SetMask).Kind(tkWString);
    c.Property("CaseSetting", &T::CaseSetting, &T::SetCaseSetting);
    c.Property("RenameVersions", &T::RenameVersions, &T::SetRenameVersions);
    c.Property("InvalidCharReplacement", &T::InvalidCharReplacement, &T::SetInvalidCharReplacement)
        .Kind(tkWString);
    c.Property("ReplaceInvalids", &T::ReplaceInvalids, &T::SetReplaceInvalids);
    c.Property("SampleLength", &T::SampleLength, &T::SetSampleLength);
    c.Property("SampleIndex", &T::SampleIndex, &T::SetSampleIndex);
}

ZF_PUBLISHED(TRenameSettingsModel) {
    c.Property("Settings", &TRenameSettingsModel::Settings, &TRenameSettingsModel::SetSettings);
}
ZF_IMPLEMENT_CLASS(TRenameSettingsGroup)

void TRenameSettings::AfterConstruction() {
    TCVAObject::AfterConstruction();
    FValueCache = Create<TStringList>();
}

void TRenameSettings::BeforeDestruction() {
    TCVAObject::BeforeDestruction();
    FreeAndNil(FValueCache);
}

// The value cache and its number are not published, so they are copied by hand after the base
// class has done its part. A null source, one of another class or the rule itself leaves the cache
// as it was.
void TRenameSettings::Assign(TOMObject* source) {
    TCVAObject::Assign(source);
    auto* other = dynamic_cast<TRenameSettings*>(source);
    if (!other || other == this) return;
    FValueCache->Assign(other->FValueCache);
    FCacheNumber = other->FCacheNumber;
}

void TRenameSettings::HandleCase(const std::string& name, std::string& result) const {
    switch (FCaseSetting) {
    case csUpperCase: result = AnsiUpperCase(name); break;
    case csLowerCase: result = AnsiLowerCase(name); break;
    case csInitCap: result = InitCaps(name); break;
    default: result = name; break;
    }
}

void TRenameSettings::HandleInvalidCharacters(const std::string& name, std::string& result) const {
    result.clear();
    std::string path = name;
    for (char& ch : path)
        if (ch == '\\') ch = '/';
    // The root or share in front plays the part of a drive: it is kept as it stands.
    std::string drive(WideExtractFileDrive(path));
    // Without this, the absolute "/a/b" would come back as the relative "a/b", since its empty
    // first part is dropped below.
    if (drive.empty() && !path.empty() && path[0] == '/') drive = "/";
    std::string rest = path.substr(drive.size());
    std::string joined;
    size_t start = 0;
    // The last part sets start to rest.size() + 1, which ends the loop. An empty rest makes one
    // pass with an empty part and adds nothing.
    while (start <= rest.size()) {
        size_t end = rest.find('/', start);
        if (end == std::string::npos) end = rest.size();
        std::string part = Trim(std::string_view(rest).substr(start, end - start));
        if (!part.empty()) {
            std::string clean;
            for (char ch : part) {
                if (std::string_view("*|\\/:\"<>?").find(ch) != std::string_view::npos)
                    clean += FInvalidCharReplacement;
                else
                    clean += ch;
            }
            if (!joined.empty()) joined += '/';
            joined += clean;
        }
        start = end + 1;
    }
    // The root "/" already ends in a slash, while a share needs one: "//server/share" and "x" give
    // "//server/share/x".
    if (drive.empty())
        result = joined;
    else
        result = (drive.back() == '/' ? drive : drive + "/") + joined;
}

bool TRenameSettings::LoadMaskFromFile(const std::string& fileName) {
    if (fileName.empty()) return false;
    if (!xomDirectoryExists(WideExtractFileDir(fileName))) return false;
    if (!WideFileExists(fileName)) return false;
    auto list = MakeOwned<TStringList>();
    list->LoadFromFile(fileName);
    // Assigned last, so a load that throws leaves the old mask in place.
    FMask = list->Text();
    return true;
}

TRenameSettingsGroup::TRenameSettingsGroup(TPersistent* owner, const std::string& name)
    : TCVAClass(TRenameSettings::StaticClass(), owner, name) {}

TRenameSettings* TRenameSettingsGroup::Items(int index) const {
    // The cast holds because the constructor names TRenameSettings as the item class.
    return static_cast<TRenameSettings*>(TCVAClass::Items(index));
}

TRenameSettings* TRenameSettingsGroup::FindRule(const std::string& name) const {
    for (int i = 0; i < Count(); ++i)
        if (AnsiSameText(Items(i)->Name(), name)) return Items(i);
    return nullptr;
}

TRenameSettingsModel::TRenameSettingsModel(TComponent* owner)
    : TXOMModel(owner), FSettings(Create<TRenameSettingsGroup>(this, "Settings")) {}

TRenameSettingsModel::~TRenameSettingsModel() { FreeAndNil(FSettings); }

} // namespace zf
