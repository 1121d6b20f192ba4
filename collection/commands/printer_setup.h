#pragma once
// The printer of a print job: the desktop's print settings and page set-up (printer, orientation, paper,
// paper source), their set-up dialog, and their text form (key-file text) for templates and settings.

#include <string>

#include "rtl/object.h"

namespace zf {

class TPrinterSetup : public TObject {
    ZF_CLASS(TPrinterSetup, TObject)
public:
    TPrinterSetup();
    ~TPrinterSetup() override;

    // The dialog's title; names the job.
    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& value) { FTitle = value; }
    // The printer set-up dialog (printer, paper, orientation); false when cancelled.
    bool Execute();

    // 0 portrait, 1 landscape (the reversed ones count as theirs).
    int Orientation() const;
    void SetOrientation(int value);
    std::string PrinterName() const;
    void SetPrinterName(const std::string& value);
    std::string PaperName() const;
    void SetPaperName(const std::string& value);
    std::string PaperBin() const;
    void SetPaperBin(const std::string& value);
    // The printable page in inches, in the current orientation.
    double PageWidthInches() const;
    double PageHeightInches() const;

    // Both settings as key-file text; a part that does not read is left as it was.
    std::string AsText() const;
    void FromText(const std::string& text);

    // GtkPrintSettings* and GtkPageSetup*, owned.
    void* Settings() const { return FSettings; }
    void* PageSetup() const { return FPageSetup; }
    // Takes copies of what a print operation ended with.
    void Adopt(void* settings, void* pageSetup);

private:
    std::string FTitle;
    void* FSettings;
    void* FPageSetup;
};

} // namespace zf
