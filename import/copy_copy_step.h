#pragma once
// TCopyCopyHandler: the first step of the copy session. It builds the target name from the profile's
// target folder and naming rule, runs the profile's handler scripts (which may copy the file themselves,
// rename the target, skip the file or cancel it), copies the picture with its sidecars, compares the copy
// with the original when asked, and lists the copies in the session's FileList.
//
// The copy workers claim their target names through the session (TCopySession::ClaimTarget), so that no two
// copies end under one name. An existing target under ddOverwrite is set aside first and put back when the
// copy fails, so that a failed copy never costs the old file. A copy that compares equal with its original
// is recorded by identity: only then may a later step delete the original.

#include <string>

#include "import/copy_steps.h"

namespace zf {

class THandlerScript;
class TImageItem;
class TStringList;

class TCopyCopyHandler : public TCopyBaseStepHandler {
    ZF_CLASS(TCopyCopyHandler, TCopyBaseStepHandler)
public:
    TCopyCopyHandler();
    ~TCopyCopyHandler() override;

    void DoStep() override;
    // The target folder and naming rule expanded for the file; empty, with the failure recorded, when the
    // target folder is empty or not absolute or cannot be made.
    virtual std::string BuildTargetFileName();
    // The copy with its failures recorded; false when the file was not copied.
    virtual bool DoCopy();
    virtual bool Copy(const std::string& target);
    virtual void RunHandlerScript();

    TImageItem* ImageItem() const { return FImageItem; }
    const std::string& TargetFile() const { return FTargetFile; }
    int HandlerResult() const { return FHandlerResult; }
    TStringList* CopiedFiles() const { return FCopiedFiles; }

private:
    // The picture copied to target (sidecars along); the failure text in error when it was not.
    bool CopyPicture(const std::string& target, std::string& error);
    void RecordFailure(const Exception& e);

    TImageItem* FImageItem = nullptr;
    std::string FTargetFile;
    int FHandlerResult = 1;
    THandlerScript* FCurrentScript = nullptr;
    TStringList* FCopiedFiles = nullptr;
};

} // namespace zf
