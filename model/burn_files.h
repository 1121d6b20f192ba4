#pragma once
// The burn list: which files went to which removable disc, so that a later catalog run can tell whether a
// file's disc is in its drive.

#include <cstdint>
#include <string>

#include "model/model_base.h"

namespace zf {

class TBurnFile : public TCVAObject {
    ZF_CLASS(TBurnFile, TCVAObject)
public:
    using TCVAObject::TCVAObject;

    const std::string& FileName() const { return FFileName; }
    // Also keeps the name's file-name part.
    void SetFileName(const std::string& value);
    const std::string& TargetFolder() const { return FTargetFolder; }
    void SetTargetFolder(const std::string& value) { FTargetFolder = value; }
    const std::string& ReferenceID() const { return FReferenceID; }
    void SetReferenceID(const std::string& value) { FReferenceID = value; }
    int64_t FileSize() const { return FFileSize; }
    void SetFileSize(int64_t value) { FFileSize = value; }
    // A blank: no drive.
    char DriveLetter() const { return FDriveLetter; }
    void SetDriveLetter(char value) { FDriveLetter = value; }
    // 0: not burned yet.
    int32_t DiscNumber() const { return FDiscNumber; }
    void SetDiscNumber(int32_t value) { FDiscNumber = value; }
    const std::string& DiscVolumeName() const { return FDiscVolumeName; }
    void SetDiscVolumeName(const std::string& value) { FDiscVolumeName = value; }
    // The serial number of the disc's volume; 0 when unknown.
    uint32_t DiscSerial() const { return FDiscSerial; }
    void SetDiscSerial(uint32_t value) { FDiscSerial = value; }

    // Where the file lies on the disc: "E:/" when there is a drive letter, the target folder with a
    // delimiter, the file-name part.
    std::string TargetFileName();
    // The name the file takes in its target folder (its own name unless set otherwise).
    const std::string& ShortName() const { return FShortName; }
    void SetShortName(const std::string& value) { FShortName = value; }
    bool IsBurned() const { return FDiscNumber != 0; }

private:
    std::string FFileName;
    std::string FShortName;
    std::string FTargetFolder;
    std::string FReferenceID;
    int64_t FFileSize = 0;
    char FDriveLetter = ' ';
    int32_t FDiscNumber = 0;
    std::string FDiscVolumeName;
    uint32_t FDiscSerial = 0;
};

class TBurnFiles : public TCVAClass {
    ZF_CLASS(TBurnFiles, TCVAClass)
public:
    explicit TBurnFiles(TPersistent* owner = nullptr);

    TBurnFile* Items(int index) const override;
    using TCVAClass::SetItems;

    // Adds the file and, after it, its sidecar files; none when it is (or would make) a duplicate.
    TBurnFile* AddFile(const std::string& targetFolder, const std::string& fileName, const std::string& referenceID,
                       bool allowDuplicates);
    // Ignoring case.
    TBurnFile* FindFileName(const std::string& targetFolder, const std::string& fileName) const;
    TBurnFile* FindReferenceID(const std::string& referenceID) const;

    bool HasBurnedFiles() const;
    bool HasUnburnedFiles() const;
    // Another entry with the same target folder and file name, ignoring case.
    bool IsDuplicate(TBurnFile* burnFile) const;
    // Every entry unburned, without volume name and drive letter.
    void Reset();
    // Reads the serial numbers of the discs of the entries burned as discNumber (fresh, past the media cache).
    void UpdateDiscSerial(int32_t discNumber);
};

} // namespace zf
