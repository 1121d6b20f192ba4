#include "model/burn_files.h"

#include <algorithm>

#include "framework/wide_file.h"
#include "helpers/files/file_contents.h"
#include "model/model_unit.h"
#include "model/sidecars.h"
#include "model/volumes.h"
#include "rtl/string_utils.h"

namespace zf {

ZF_PUBLISHED(TBurnFile) {
    using T = TBurnFile;
    c.Property("FileName", &T::FileName, &T::SetFileName).Kind(tkWString);
    c.Property("TargetFolder", &T::TargetFolder, &T::SetTargetFolder).Kind(tkWString);
    c.Property("ReferenceID", &T::ReferenceID, &T::SetReferenceID);
    c.Property("FileSize", &T::FileSize, &T::SetFileSize);
    c.Property("DriveLetter", &T::DriveLetter, &T::SetDriveLetter);
    c.Property("DiscNumber", &T::DiscNumber, &T::SetDiscNumber);
    c.Property("DiscVolumeName", &T::DiscVolumeName, &T::SetDiscVolumeName);
}

void TBurnFile::SetFileName(const std::string& value) {
    FFileName = value;
    FShortName = WideExtractFileName(value);
}

std::string TBurnFile::TargetFileName() {
    if (FShortName.empty()) FShortName = WideExtractFileName(FFileName);
    std::string result;
    if (FDriveLetter != ' ') result = std::string(1, FDriveLetter) + ":/";
    return result + WideIncludeTrailingPathDelimiter(FTargetFolder) + FShortName;
}

ZF_IMPLEMENT_CLASS(TBurnFiles)

TBurnFiles::TBurnFiles(TPersistent* owner) : TCVAClass(TBurnFile::StaticClass(), owner) {}

TBurnFile* TBurnFiles::Items(int index) const { return static_cast<TBurnFile*>(TCVAClass::Items(index)); }

TBurnFile* TBurnFiles::AddFile(const std::string& targetFolder, const std::string& fileName,
                               const std::string& referenceID, bool allowDuplicates) {
    std::string folder = targetFolder;
    if (!folder.empty() && (folder[0] == '\\' || folder[0] == '/')) folder.erase(0, 1);
    if (!allowDuplicates && FindFileName(folder, fileName)) return nullptr;
    auto* entry = static_cast<TBurnFile*>(Add());
    entry->SetFileName(fileName);
    while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    entry->SetTargetFolder(folder);
    entry->SetReferenceID(referenceID);
    entry->SetFileSize(std::max<int64_t>(SizeOfFile(fileName), 0));
    if (IsDuplicate(entry)) {
        entry->Free();
        return nullptr;
    }
    if (SidecarExtensions) {
        for (int i = 0; i < SidecarExtensions->Count(); ++i) {
            TCustomPhantomExtension* pattern = SidecarExtensions->Items(i);
            if (!pattern->IsValidFor(fileName)) continue;
            entry->SetReferenceID(fileName);
            const std::string sidecar = pattern->FileNameFor(fileName);
            // A pattern that names the file itself would add it again and again.
            if (sidecar.empty() || sidecar == fileName || !WideFileExists(sidecar)) continue;
            AddFile(pattern->FilePathFor(entry->TargetFolder()), sidecar, referenceID, allowDuplicates);
        }
    }
    return entry;
}

TBurnFile* TBurnFiles::FindFileName(const std::string& targetFolder, const std::string& fileName) const {
    for (int i = 0; i < Count(); ++i) {
        TBurnFile* entry = Items(i);
        if (AnsiSameText(entry->TargetFolder(), targetFolder) && AnsiSameText(entry->FileName(), fileName))
            return entry;
    }
    return nullptr;
}

TBurnFile* TBurnFiles::FindReferenceID(const std::string& referenceID) const {
    for (int i = 0; i < Count(); ++i)
        if (AnsiSameText(Items(i)->ReferenceID(), referenceID)) return Items(i);
    return nullptr;
}

bool TBurnFiles::HasBurnedFiles() const {
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->IsBurned()) return true;
    return false;
}

bool TBurnFiles::HasUnburnedFiles() const {
    for (int i = 0; i < Count(); ++i)
        if (!Items(i)->IsBurned()) return true;
    return false;
}

bool TBurnFiles::IsDuplicate(TBurnFile* burnFile) const {
    for (int i = 0; i < Count(); ++i) {
        TBurnFile* entry = Items(i);
        if (entry != burnFile && AnsiSameText(entry->TargetFolder(), burnFile->TargetFolder()) &&
            AnsiSameText(entry->FileName(), burnFile->FileName()))
            return true;
    }
    return false;
}

void TBurnFiles::Reset() {
    for (int i = 0; i < Count(); ++i) {
        Items(i)->SetDiscNumber(0);
        Items(i)->SetDiscVolumeName("");
        Items(i)->SetDriveLetter(' ');
    }
}

void TBurnFiles::UpdateDiscSerial(int32_t discNumber) {
    ClearMediaCache();
    for (int i = 0; i < Count(); ++i) {
        TBurnFile* entry = Items(i);
        if (entry->DiscNumber() != discNumber) continue;
        TVolumeInfo info;
        const std::string root = std::string(1, entry->DriveLetter()) + ":/";
        // Such a root is no absolute path here: it is read only where it exists, never as the current folder's.
        const bool read =
            entry->DriveLetter() != ' ' && xomDirectoryExists(root) && VolumeInformation(root, info, false);
        entry->SetDiscSerial(read ? static_cast<uint32_t>(info.Serial) : 0);
    }
}

} // namespace zf
