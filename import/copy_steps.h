#pragma once
// The steps of the copy session. TCopyBaseStepHandler reads the item's file and medium from the session
// data, runs the step (DoStep) and writes back the file the later steps work on ("OutputFileName"). The
// copy itself is TCopyCopyHandler (copy_copy_step.h); the others work on the copy or on the original.

#include <string>

#include "import/session_item_handler.h"
#include "model/model_base.h"

namespace zf {

class TCopySession;
class TDownloadProfile;
class TImageItem;

class TCopyBaseStepHandler : public TxomSessionItemHandler {
    ZF_CLASS(TCopyBaseStepHandler, TxomSessionItemHandler)
public:
    void DoExecute() override;
    virtual void DoStep() {}

    TCopySession* CopySession() const { return FCopySession; }
    TDownloadProfile* Profile() const { return FProfile; }
    const std::string& SourceLink() const { return FSourceLink; }
    const std::string& FileName() const { return FFileName; }
    TMediumType MediumType() const { return FMediumType; }
    const std::string& MediumName() const { return FMediumName; }
    int32_t MediumSerial() const { return FMediumSerial; }
    const std::string& MediumRef() const { return FMediumRef; }
    const std::string& OutputFileName() const { return FOutputFileName; }
    void SetOutputFileName(const std::string& value) { FOutputFileName = value; }
    // The identity of the copy ("CopyIdentity") once it compared equal with its original; empty before.
    const std::string& CopyIdentity() const { return FCopyIdentity; }
    void SetCopyIdentity(const std::string& value) { FCopyIdentity = value; }
    // The device and inode of the file under name; empty when there is none.
    static std::string FileIdentity(const std::string& name);

protected:
    // A picture object for fileName on the item's medium.
    Owned<TImageItem> PictureFor(const std::string& fileName) const;
    // The mask expanded for a picture of source: the profile and the session's macro cache (when
    // withCache) are offered to the expansion, every value is made safe for a path and "%EventName" becomes
    // the profile's event name, made safe the same way.
    std::string ExpandMask(const std::string& mask, const std::string& source, bool withCache) const;

private:
    TCopySession* FCopySession = nullptr;
    TDownloadProfile* FProfile = nullptr;
    std::string FSourceLink;
    std::string FFileName;
    TMediumType FMediumType = mtFixed;
    std::string FMediumName;
    int32_t FMediumSerial = 0;
    std::string FMediumRef;
    std::string FOutputFileName;
    std::string FCopyIdentity;
};

// Rotates the copy by its EXIF orientation (AutoRotate).
class TCopyRotateHandler : public TCopyBaseStepHandler {
    ZF_CLASS(TCopyRotateHandler, TCopyBaseStepHandler)
public:
    void DoStep() override;
};

// Copies the original or the copy into the mirror folder (MirrorFile). A mirror copy never replaces a file
// it did not write: an old file equal to the source is kept as the mirror, any other one keeps its name and
// the copy takes the next unique name, which the session's log tells.
class TCopyMirrorHandler : public TCopyBaseStepHandler {
    ZF_CLASS(TCopyMirrorHandler, TCopyBaseStepHandler)
public:
    void DoStep() override;
    // The mirror's name for source; empty without a mirror folder.
    std::string BuildMirrorFileName(const std::string& source);

private:
    // The failure text; empty when source is mirrored.
    std::string CopyToMirror(const std::string& source, const std::string& mirror);
};

// Gives the copy the photo date as its file time (ExifDateTime).
class TCopyExifDateTimeHandler : public TCopyBaseStepHandler {
    ZF_CLASS(TCopyExifDateTimeHandler, TCopyBaseStepHandler)
public:
    void DoStep() override;
};

// Marks the copy and its sidecars read-only (MarkReadOnly).
class TCopyMarkReadOnlyHandler : public TCopyBaseStepHandler {
    ZF_CLASS(TCopyMarkReadOnlyHandler, TCopyBaseStepHandler)
public:
    void DoStep() override;
};

// Deletes the original with its sidecars (DeleteFromSource), only when its own copy compared equal with it
// and is still the same file (by identity), is listed in FileList, and nothing failed for it.
class TCopyDeleteOriginalHandler : public TCopyBaseStepHandler {
    ZF_CLASS(TCopyDeleteOriginalHandler, TCopyBaseStepHandler)
public:
    void DoStep() override;
};

// Clears the original's archive mark; the file systems here keep none, so there is nothing to clear.
class TCopyMarkArchiveOriginalHandler : public TCopyBaseStepHandler {
    ZF_CLASS(TCopyMarkArchiveOriginalHandler, TCopyBaseStepHandler)
public:
    void DoStep() override;
};

} // namespace zf
