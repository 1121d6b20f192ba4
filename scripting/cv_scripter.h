#pragma once
// TcvScripter: the program's full scripter, as the import profiles and the macro expansion use it: the host
// scripter with a progress item ("Progress") and, when made on the main thread, a save and an open dialog
// ("SaveDialog", "OpenDialog"; nil on other threads), and the image, imaging and vector libraries in scope.

#include "scripting/xom_scripter.h"

namespace zf {

class TOpenDialog;
class TSaveDialog;
class TxomProgress;

class TcvScripter : public TxomScripter {
    ZF_CLASS(TcvScripter, TxomScripter)
public:
    explicit TcvScripter(TComponent* owner = nullptr);
    ~TcvScripter() override;
    void AfterConstruction() override;
    void BeforeDestruction() override;

    // Clears the progress item's cancel flag and binds the three objects anew.
    void BeforeCompile() override;
    void RegisterBuiltIns() override;

    TxomProgress* Progress() const { return FProgress; }
    TSaveDialog* SaveDialog() const { return FSaveDialog; }
    TOpenDialog* OpenDialog() const { return FOpenDialog; }

private:
    TxomProgress* FProgress = nullptr;
    TSaveDialog* FSaveDialog = nullptr;
    TOpenDialog* FOpenDialog = nullptr;
};

} // namespace zf
