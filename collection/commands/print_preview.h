#pragma once
// The print preview: a modal dialog that pages through the pages of a print job, offers the templates, the
// printer set-up and three print options. It lays out nothing itself: it raises events, and the print job
// answers them (renders the current page into it, fills the template list, loads the chosen template).

#include <functional>
#include <string>

#include "platform/lcl/forms.h"

namespace zf {

class TButton;
class TCustomControl;
class TMenuItem;
class TPopupMenu;
class TPrinterSetup;
class TStringList;
class TcvBitmap32;
class TcvElement;

class TfraPrintPreview : public TForm {
    ZF_CLASS(TfraPrintPreview, TForm)
public:
    explicit TfraPrintPreview(TComponent* AOwner = nullptr);
    ~TfraPrintPreview() override;

    // From 1.
    int CurrentPage = 1;
    int PageCount() const { return FPageCount; }
    // Not owned; none hides the "Printer" button.
    TPrinterSetup* PrinterDialog = nullptr;
    // The job's print options; not owned.
    TcvElement* Settings = nullptr;
    // name=value entries or "-"; owned.
    TStringList* Templates() const { return FTemplates; }

    std::function<void(TObject* Sender)> OnRenderPage;
    std::function<void(TObject* Sender)> OnPrinterChanged;
    std::function<void(TObject* Sender, TStringList* List)> OnGetTemplates;
    std::function<void(TObject* Sender, const std::string& Value)> OnSelectTemplate;

    // A new count; the current page moves back to it when it was beyond.
    void SetPageCount(int N);
    // Buttons, page label and caption from the state.
    void UpdateDisplay();
    // The page shown (copied).
    void SetPicture(TcvBitmap32* Bitmap);
    const TcvBitmap32* Picture() const { return FPicture; }

    virtual void DoRenderPage();
    virtual void DoGetTemplates();
    virtual void DoSelectTemplate(const std::string& Value);
    virtual void DoPrinterChanged();

    // The controls, for the handlers and for tests that press them.
    TButton* tbPrintTemplate = nullptr;
    TButton* tbPrev = nullptr;
    TButton* tbNext = nullptr;
    TButton* tbPrinterSetup = nullptr;
    TButton* btnOK = nullptr;
    TButton* btnCancel = nullptr;
    TCustomControl* lblPage = nullptr;
    TCustomControl* imgControl = nullptr;
    TPopupMenu* pmTemplates = nullptr;
    // The label's text.
    const std::string& PageText() const { return FPageText; }

    void tbPrevClick(TObject* Sender);
    void tbNextClick(TObject* Sender);
    void tbPrinterSetupClick(TObject* Sender);
    void tbPrintTemplateClick(TObject* Sender);
    void pmTemplatesPopup(TObject* Sender);
    void TemplateItemClick(TObject* Sender);
    void BorderlessClick(TObject* Sender);
    void WithAreasClick(TObject* Sender);
    void WithFileNamesClick(TObject* Sender);

private:
    void Layout();
    void OptionClick(TObject* Sender, const std::string& Key);
    TMenuItem* AddItem(TMenuItem* Parent, const std::string& Caption);

    int FPageCount = 1;
    TStringList* FTemplates;
    TcvBitmap32* FPicture;
    std::string FPageText;
};

} // namespace zf
