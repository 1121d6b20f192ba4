#pragma once
// Printing pictures: every picture is best-fitted (kept in proportion, centred) on a page of its own inside
// the page's printable area, through the desktop's print dialog (which also prints to a PDF file).

#include <functional>
#include <string>

namespace zf {

class TList;

// What a caller that must not block on a person answers in place of the print dialog: false cancels;
// ExportFile set writes a PDF file there.
struct TPrintAnswer {
    std::string ExportFile;
};
std::function<bool(TPrintAnswer& Answer)>& PrintDialogAnswer();

// items: TImageItem objects with their pictures on file. The status text titles the job. With preview the
// print dialog is shown (it has the preview); without it the job goes to the default printer. False when
// nothing was printed (cancelled, no pictures, or "No printer found").
bool PrintImages(TList* items, const std::string& statusText, bool preview);

} // namespace zf
