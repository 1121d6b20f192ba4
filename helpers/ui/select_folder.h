#pragma once
// Choosing a folder: SelectFolder shows the desktop's folder chooser (a native one where the desktop offers
// it), owned by the main form; TxomSelectDirectoryDialog wraps it with a title, a start folder and the result.

#include <string>

#include "rtl/component.h"

namespace zf {

// True when the user chose a folder; Folder is then its path (and granted in the file-access list), else empty.
bool SelectFolder(const std::string& Title, const std::string& InitialDir, std::string& Folder);

class TxomSelectDirectoryDialog : public TComponent {
    ZF_CLASS(TxomSelectDirectoryDialog, TComponent)
public:
    explicit TxomSelectDirectoryDialog(TComponent* AOwner = nullptr);
    const std::string& Directory() const { return FDirectory; }
    void SetDirectory(const std::string& Value) { FDirectory = Value; }
    const std::string& InitialDir() const { return FInitialDir; }
    void SetInitialDir(const std::string& Value) { FInitialDir = Value; }
    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& Value) { FTitle = Value; }
    // SelectFolder(Title, InitialDir); the chosen folder goes to Directory, which is left alone on Cancel.
    bool Execute();

private:
    std::string FDirectory;
    std::string FInitialDir;
    std::string FTitle;
};

} // namespace zf
