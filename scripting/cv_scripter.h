#pragma once
// TcvScripter: the program's full scripter, as the import profiles and the macro expansion use it: the host
// scripter with a progress item ("Progress") and, when made on the main thread, a save and an open dialog
// ("SaveDialog", "OpenDialog"; nil on other threads), and the image, imaging and vector libraries in scope.
// The three are made when first asked for, by a script or by the caller: most scripts never use them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scripting/xom_scripter.h"

namespace zf {

class TOpenDialog;
class TSaveDialog;
class TxomProgress;

// The libraries the program's full scripter has in scope, by registered name, in their order.
const std::vector<std::string>& CvScripterLibraryNames();

class TcvScripter : public TxomScripter {
    ZF_CLASS(TcvScripter, TxomScripter)
public:
    explicit TcvScripter(TComponent* owner = nullptr);
    ~TcvScripter() override;
    void AfterConstruction() override;
    void BeforeDestruction() override;

    // Clears the progress item's cancel flag and binds the three objects, unless they still are.
    void BeforeCompile() override;

    // Made on first use; nil once the item was freed elsewhere.
    TxomProgress* Progress();
    // Made on first use; nil for a scripter made on another thread than the main one.
    TSaveDialog* SaveDialog();
    TOpenDialog* OpenDialog();

protected:
    TLibrarySet& LibrariesInScope() override;

private:
    bool FWithDialogs = false;
    std::optional<uint64_t> FBoundAt; // BindingChanges() once the three were bound
    bool FProgressMade = false;
    TxomProgress* FProgress = nullptr;
    TSaveDialog* FSaveDialog = nullptr;
    TOpenDialog* FOpenDialog = nullptr;
};

} // namespace zf
