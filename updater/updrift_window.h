#pragma once
// The update hand-over program's window: reads the hand-over file named after -c, refuses an invalid one,
// waits until the program being updated has ended (asking the user to close it), then offers to run the
// update. Run verifies the package again, installs it into the program folder (through pkexec where the
// folder's parent is not writable) and starts the new version.

#include <string>
#include <vector>

#include "platform/lcl/forms.h"
#include "updater/handover.h"
#include "updater/install.h"

typedef struct _GtkWidget GtkWidget;

namespace zf {

class TfrmUpdrift : public TForm {
    ZF_CLASS(TfrmUpdrift, TForm)
public:
    explicit TfrmUpdrift(TComponent* AOwner = nullptr);

    // The command line (arguments[0]: this program) and the program folder to update.
    static std::vector<std::string> Arguments;
    static std::string ProgramFolder;
    // What the program ends with.
    static int ExitCode;

    // Reads and validates the hand-over, waits for the program to end. False when the program is to end.
    bool FormCreate();
    bool WaitForProgramExit();
    void pbRunClick();
    void pbCancelClick();

    const TUpdriftHandOver& HandOver() const { return FHandOver; }

protected:
    void CreateWnd() override;

private:
    TUpdriftHandOver FHandOver;
    std::string FHandOverFileName;
    GtkWidget* FLabel = nullptr;
    GtkWidget* FRun = nullptr;
    GtkWidget* FCancel = nullptr;
};

// Runs the elevated install: updrift --install PACKAGE DIGEST FOLDER PROGRAM; an exit code.
int RunElevatedInstall(const std::vector<std::string>& arguments);

} // namespace zf
