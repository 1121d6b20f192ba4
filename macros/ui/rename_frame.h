#pragma once
// TfraRename: the dialog in which the user builds a rename rule, the macro text that makes a new file name
// for every picture. The rule is listed as rows of parts (text, macro, script code) that can be added,
// edited, moved and removed; a preview shows the name the rule gives a sample picture; rules are kept as
// ".filerename" files (one line of UTF-16 LE text with its byte order mark and CR LF).

#include <string>

#include "controls/frame_form.h"
#include "rtl/object.h"

namespace zf {

class TImageItem;
class TMacroBuilderGroup;
class TMacroBuilderItem;
class TMacroValuesPopup;
class TMenuItem;
class TPopupMenu;
class TStringList;
class TcvElement;
class TfraImageNumber;
class TvxLabel;
class TvxMacListBox;
class TvxMacListBoxItem;
class TvxPathButton;

// How the "compile script" button compiles a code part: the program installs its own scripter at start-up
// (with the names every code block has); none installed, the run-time libraries alone. Raises the error.
using TRenameScriptCheck = void (*)(const std::string& source);
extern TRenameScriptCheck RenameScriptCheck;

// Where rules live: those that come with the program (never written) and the user's own.
std::string ResourceRulesFolder();
std::string UserRulesFolder();

// Rule files: the text as one line, UTF-16 LE behind FF FE, ended by CR LF; written through a safe
// replacement. Reading accepts UTF-16 (either order) and UTF-8 and drops trailing characters up to code 32;
// a file over 1 MiB is refused.
void SaveRuleFile(const std::string& FileName, const std::string& Text);
std::string LoadRuleFile(const std::string& FileName);

class TfraRename : public TvxSceneForm {
    ZF_CLASS(TfraRename, TvxSceneForm)
public:
    explicit TfraRename(TComponent* AOwner = nullptr);
    ~TfraRename() override;
    void AfterConstruction() override;
    void BeforeDestruction() override;
    TModalResult ShowModal() override;
    // OK with a rule whose preview is no valid file name asks whether to keep the rule all the same.
    bool CanClose(TModalResult AResult) override;

    // A trailing ".%FileExtension" (any case) is kept aside as HasExtension; the rest becomes the parts.
    void SetMacroText(const std::string& Text);
    std::string GetMacroText() const;
    void RefreshList();
    void UpdateSample();
    // The preview: the sample's file name in small grey type, then the name the rule gives it (markup).
    std::string BuildSample();
    // The name the rule gives the sample (plain text).
    std::string PreviewName();
    virtual TvxMacListBoxItem* AddListItem(TMacroBuilderItem* Part);
    void FillRow(TvxMacListBoxItem* Row, TMacroBuilderItem* Part);
    void UpdateCaption();
    void HighlightPreview(TvxMacListBoxItem* Row, const std::string& Colour);

    // Adding parts.
    void AddMacroPart(const std::string& Macro);
    // Text and code parts open their editor first; false when the user cancels.
    bool AddTextPart();
    void AddSequenceNumber();
    bool AddScriptCodePart();
    // Row tools.
    void DeletePart(TvxMacListBoxItem* Row);
    void MovePart(TvxMacListBoxItem* Row, int Delta);
    // Which tools a row shows: up unless first, down unless last, delete while the rule has several parts.
    void RowTools(TvxMacListBoxItem* Row, bool& Up, bool& Down, bool& Delete) const;
    TvxMacListBoxItem* RowOf(TMacroBuilderItem* Part) const;
    // Shows on every row only the tools that can act there.
    void UpdateRowTools();

    // Rule commands.
    void LoadRule(const std::string& FileName);
    void SaveRule(const std::string& FileName);
    void EditAsText();
    void FillRulesMenu();

    // --- part editors ---
    // Opens the editor of the row's part by its kind; true when the part changed.
    bool EditItem(TvxMacListBoxItem* Row);
    bool EditMacroItem(TMacroBuilderItem* Part, TvxMacListBoxItem* Row);
    bool EditTextItem(TMacroBuilderItem* Part);
    bool EditScriptItem(TMacroBuilderItem* Part);
    bool EditSequenceNumber(TMacroBuilderItem* Part, TvxMacListBoxItem* Row);
    void PreviewSequenceNumber(TfraImageNumber* Frame, TvxMacListBoxItem* Row);
    // Compiles the script and says how it went; true when it compiled.
    bool CompileScript(const std::string& Source);
    // The text operations of a macro part, as a menu remembering the row.
    void ShowTextOperations(TvxMacListBoxItem* Row);
    void BuildTextOperations();
    void pmEditTextPopup();
    // Case switches exclude each other; the other switches toggle alone.
    void ClickSwitch(const std::string& Name);
    // The dialog operations: the current value's fields, the dialog, then the change or the removal.
    void RunOperation(const std::string& Caption, const std::string& Name);
    // The fields of operation Name for its value (missing pieces give no field).
    Owned<TcvElement> OperationValues(const std::string& Name, const std::string& Value);
    virtual bool ShowParamDialog(const std::string& Caption, const std::string& Name, bool& Remove,
                                 TcvElement* Values);
    virtual void SetSwitch(const std::string& Name, const std::string& Value, bool Remove);
    virtual void ApplyOperation(const std::string& Name, TcvElement* Values, bool Remove);
    void PreviewOperation(const std::string& Name, TcvElement* Values);
    static int ParamNumber(const std::string& Text);
    static bool IsDatePart(const std::string& Macro);
    void ShowDatePartMenu(TvxMacListBoxItem* Row);
    // The part of the row pmEditText was opened for, when text operations apply to it.
    TMacroBuilderItem* EditPart() const;

    TPopupMenu* pmEditText = nullptr;
    TPopupMenu* pmEditDate = nullptr;

    const std::string& BaseCaption() const { return FBaseCaption; }
    const std::string& RuleFileName() const { return FRuleFileName; }
    bool HasExtension() const { return FHasExtension; }
    TImageItem* SampleItem() const { return FSampleItem; }
    TMacroBuilderGroup* RuleGroup() const { return FRuleGroup; }
    TMacroValuesPopup* MacroPopup() const { return FMacroPopup; }
    TStringList* PreviewCache() const { return FPreviewCache; }
    bool Refreshing() const { return FRefreshing; }
    // The row being dragged to another place, nil when none.
    TvxMacListBoxItem* DragRow() const { return FDragRow; }

    TvxLabel* lblSample = nullptr;
    TvxLabel* lblSampleBack = nullptr;
    TvxPathButton* pthMenu = nullptr;
    TvxMacListBox* listRenameItems = nullptr;
    TvxPathButton* pthAdd = nullptr;
    TPopupMenu* pmMenu = nullptr;
    TPopupMenu* pmAdd = nullptr;
    TMenuItem* miAddFile = nullptr;
    TMenuItem* miAddDate = nullptr;
    TMenuItem* miAddMetadata = nullptr;

private:
    TMacroBuilderItem* NewPart(const std::string& Macro, bool IsMacro);
    void ShowNewRow(TMacroBuilderItem* Part);
    void LoadRuleNamed(const std::string& FileName);
    // Dragging a row: a press marks it, a move past the drag distance starts the drag, a release or the
    // drag's end clears both and gives the screen its cursor back.
    void RowPressed(float X, float Y);
    void RowMoved(float X, float Y);
    void EndRowDrag();

    std::string FBaseCaption;
    std::string FRuleFileName;
    bool FRefreshing = false;
    bool FHasExtension = false;
    TImageItem* FSampleItem = nullptr;         // owned
    TMacroBuilderGroup* FRuleGroup = nullptr;  // owned
    TMacroValuesPopup* FMacroPopup = nullptr;  // owned as a component
    TStringList* FPreviewCache = nullptr;      // owned
    TvxMacListBoxItem* FEditRow = nullptr;     // the row of the text-operation menu
    TvxMacListBoxItem* FTargetRow = nullptr;   // the row whose date part a chosen macro replaces
    TvxMacListBoxItem* FPressRow = nullptr;    // pressed, not dragged yet
    TvxPoint FPressPoint;
    TvxMacListBoxItem* FDragRow = nullptr;
};

} // namespace zf
