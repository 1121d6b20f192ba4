#pragma once
// Sidecar patterns: how the companion files of a picture (raw-converter settings, previews, sound notes,
// XMP sidecars) are named, so that file operations find, copy, move, rename and delete them with the
// picture. The global list SidecarExtensions holds the fixed patterns and those of other programs.
// A pattern's path is relative to the picture's folder: "." is the folder itself, "./sub/folder" (or
// ".\sub\folder" from stored data) a folder below it.

#include <string>

#include "model/model_base.h"

namespace zf {

class TStringList;
class TList;
class TxomCriticalSection;

class TCustomPhantomExtension : public TCVAObject {
    ZF_CLASS(TCustomPhantomExtension, TCVAObject)
public:
    using TCVAObject::TCVAObject;
    void AfterConstruction() override;
    void BeforeDestruction() override;

    // The extension of the pictures it applies to, with its dot, or "*" for every file.
    const std::string& FileExtension() const { return FFileExtension; }
    void SetFileExtension(const std::string& value) { FFileExtension = value; }
    // The sidecar's extension or a name template with "%FileName" and "%FileExtension".
    const std::string& PhantomExtension() const { return FPhantomExtension; }
    void SetPhantomExtension(const std::string& value) { FPhantomExtension = value; }
    const std::string& PhantomPath() const { return FPhantomPath; }
    // Delimiters become "/", doubled ones single; empty becomes ".".
    void SetPhantomPath(const std::string& value);
    bool Fixed() const { return FFixed; }
    void SetFixed(bool value) { FFixed = value; }
    bool IsPartOfIdentity() const { return FIsPartOfIdentity; }
    void SetIsPartOfIdentity(bool value) { FIsPartOfIdentity = value; }
    bool OperateDelete() const { return FOperateDelete; }
    void SetOperateDelete(bool value) { FOperateDelete = value; }
    bool OperateRename() const { return FOperateRename; }
    void SetOperateRename(bool value) { FOperateRename = value; }
    bool OperateMove() const { return FOperateMove; }
    void SetOperateMove(bool value) { FOperateMove = value; }
    bool OperateCopy() const { return FOperateCopy; }
    void SetOperateCopy(bool value) { FOperateCopy = value; }
    // Picture extensions (with dot) the pattern does not apply to.
    TStringList* IgnoreExtensions() const { return FIgnoreExtensions; }
    void SetIgnoreExtensions(TStringList* value);

    bool IsValidFor(const std::string& fileName) const;
    // The sidecar's full name for a picture.
    std::string FileNameFor(const std::string& fileName, TObject* context = nullptr) const;
    // The sidecar's folder (with a trailing delimiter) for a picture folder.
    std::string FilePathFor(const std::string& folder) const;
    void Lock() const;
    void Unlock() const;

private:
    std::string FFileExtension;
    std::string FPhantomExtension;
    std::string FPhantomPath = ".";
    bool FFixed = false;
    bool FIsPartOfIdentity = true;
    bool FOperateDelete = true;
    bool FOperateRename = true;
    bool FOperateMove = true;
    bool FOperateCopy = true;
    TStringList* FIgnoreExtensions = nullptr;
    TxomCriticalSection* FLock = nullptr;
};

class TCustomPhantomExtensions : public TCVAClass {
    ZF_CLASS(TCustomPhantomExtensions, TCVAClass)
public:
    explicit TCustomPhantomExtensions(TPersistent* owner = nullptr, const std::string& name = "");
    TCustomPhantomExtension* Items(int index) const override;

    TCustomPhantomExtension* AddPhantom(const std::string& fileExtension, const std::string& phantomExtension,
                                        const std::string& phantomPath, bool isPartOfIdentity);
    TCustomPhantomExtension* AddFixedPhantom(const std::string& fileExtension, const std::string& phantomExtension,
                                             const std::string& phantomPath);
    // Replaces the fixed patterns.
    void InitializeFixed();
    // The fixed patterns, then those of other programs for the registered picture formats.
    void Initialize();
    // Adds to list every pattern valid for files with that extension.
    void EnumPhantoms(const std::string& extension, TList* list);
};

} // namespace zf
