// The editors of one part of a rename rule: text operations on macro parts (switches and parameter
// dialogs with a live preview), other date formats for date parts, the text of text parts, the script of
// code parts with its compile check, and the settings of sequence numbers.
#include <cmath>

#include "controls/mac_list_box.h"
#include "framework/element_tree.h"
#include "framework/translation.h"
#include "helpers/number_texts.h"
#include "helpers/string_routines.h"
#include "helpers/ui/message_dialogs.h"
#include "macros/macro_builder.h"
#include "macros/ui/image_number_frame.h"
#include "macros/ui/macro_popup.h"
#include "macros/ui/rename_frame.h"
#include "macros/ui/text_frame.h"
#include "platform/lcl/controls.h"
#include "platform/lcl/menus.h"
#include "platform/script/scripter.h"
#include "rtl/exceptions.h"
#include "rtl/float_text.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "vector/controls/check_boxes.h"
#include "vector/controls/memo.h"
#include "vector/controls/number_box.h"
#include "vector/controls/picture_buttons.h"
#include "vector/controls/text_box.h"
#include "vector/controls/text_control.h"
#include "vector/scene/background.h"
#include "vector/scene/shapes.h"

namespace zf {

namespace {

// Shared by the sequence number preview, the text operation preview and the first preview a
// parameter dialog makes before it opens, so they mark the part alike.
constexpr const char* PartHighlight = "#CCFF9000";

// The kind decides which control ShowParamDialog creates, how OperationValues reads a stored piece
// and how ApplyOperation writes it back, so a new kind needs a case in those three places.
enum class TOperationField { Number, Text, Check };
struct TOperationFieldDef {
    const char* Label;
    TOperationField Kind;
};
// Name is the key of the part's parameter line and also the hint of the menu item. Default is the
// comma-separated value the dialog starts from when the part has no such line yet. Fields
// describes the pieces of that value in order, so reordering it changes the meaning of stored
// values.
struct TTextOperation {
    const char* Caption;
    const char* Name;
    const char* Default;
    std::vector<TOperationFieldDef> Fields;
};

// The order here is the order of the menu. For padding, "10,x,left" pairs off as Make Length 10,
// Pad with Character x and Left Padded checked.
const std::vector<TTextOperation>& TextOperations() {
    static const std::vector<TTextOperation> table = {
        {"Upper Case", "uppercase", "", {}},
        {"Lower Case", "lowercase", "", {}},
        {"Proper Case", "initcaps", "", {}},
        {"Reverse", "reverse", "", {}},
        {"Trim Spaces", "trim", "", {}},
        {"Padding Text", "padd", "10,x,left",
         {{"Make Length", TOperationField::Number}, {"Pad with Character", TOperationField::Text}, {"Left Padded", TOperationField::Check}}},
        {"Left Text Part", "left", "10", {{"Length", TOperationField::Number}}},
        {"Right Text Part", "right", "10", {{"Length", TOperationField::Number}}},
        {"Mid Text Part", "mid", "2,4", {{"Offset", TOperationField::Number}, {"Length", TOperationField::Number}}},
        {"Extract Word", "word", "1", {{"Word Number", TOperationField::Number}}},
        {"Delete Text Part", "delete", "2,4", {{"Offset", TOperationField::Number}, {"Length", TOperationField::Number}}},
        {"Replace Text Part", "replace", "xxx,yyy",
         {{"Original Text Part", TOperationField::Text}, {"Replace with Text", TOperationField::Text}}},
    };
    return table;
}

// The match is case-sensitive. The returned pointer refers into the static table, so it stays
// valid after the call; null means the name is not in the table, which also happens for the hint
// of a separator line.
const TTextOperation* FindOperation(const std::string& name) {
    for (const TTextOperation& op : TextOperations())
        if (name == op.Name) return &op;
    return nullptr;
}

// An operation without fields has nothing to ask: it is stored as "y" and toggled by a click,
// while the others open a parameter dialog.
bool IsSwitchOperation(const TTextOperation& op) { return op.Fields.empty(); }

// The position of a row is its category number, and ShowDatePartMenu switches on it: 0 day, 1
// month, 2 year, 3 week, 4 hour, 5 minute, 6 second. New rows belong at the end, or that switch
// must change too.
const std::vector<std::vector<std::string>>& DateCategories() {
    static const std::vector<std::vector<std::string>> table = {
        {"d", "dd", "ddd", "dddd", "dw"}, {"m", "mm", "mmm", "mmmm"}, {"yy", "yyyy"}, {"w", "ww"},
        {"h", "hh", "h12", "hh12"},       {"n", "nn"},                {"s", "ss"},   {"q"},
        {"zzz", "am"}};
    return table;
}

// The category of a date part (its index in DateCategories), -1 when the macro is none.
int DateCategory(const std::string& macro, std::string& prefix) {
    // "#system:mm" fails the "%" test, then matches the second prefix, leaves the token "mm" and
    // gives category 1. The token must match completely and in the same case, so a macro that
    // merely starts like a date part is not taken for one.
    for (const char* p : {"%", "#system:"}) {
        const std::string pre = p;
        if (macro.compare(0, pre.size(), pre) != 0) continue;
        const std::string token = macro.substr(pre.size());
        const auto& categories = DateCategories();
        for (size_t c = 0; c < categories.size(); ++c)
            for (const std::string& t : categories[c])
                if (t == token) {
                    // Written on a match only; when the result is -1 the caller's prefix keeps its
                    // old content.
                    prefix = pre;
                    return static_cast<int>(c);
                }
    }
    return -1;
}

// The position of a piece matters to the caller, which pairs piece i with field i of the
// operation.
std::vector<std::string> OperationPieces(const std::string& value) {
    auto list = MakeOwned<TStringList>();
    Tokenize(value, ",", list.get());
    std::vector<std::string> out;
    for (int i = 0; i < list->Count(); ++i) out.push_back(list->Strings(i));
    return out;
}

// Restores a part's parameter lines when a preview ends, also when it fails.
struct TKeepParameters {
    // May be null, in which case nothing is saved or restored. Otherwise the part has to outlive
    // this object, because the destructor writes the saved lines back into it.
    TMacroBuilderItem* Part;
    std::string Saved;
    explicit TKeepParameters(TMacroBuilderItem* part) : Part(part), Saved(part ? part->Parameters()->Text() : "") {}
    ~TKeepParameters() {
        if (Part) Part->Parameters()->SetText(Saved);
    }
};

} // namespace

// Text that is not a valid number gives 0 instead of an error. A fraction is cut off, not rounded,
// so 12.9 becomes 12.
int TfraRename::ParamNumber(const std::string& Text) {
    double value = 0;
    if (!IsValidNumberString(Trim(Text), false) || !TryStrToFloat(Trim(Text), value)) return 0;
    return static_cast<int>(std::trunc(value));
}

bool TfraRename::IsDatePart(const std::string& Macro) {
    std::string prefix;
    return DateCategory(Macro, prefix) >= 0;
}

// Looks the part up from FEditRow on each call, so menu handlers that run later need no pointer of
// their own. Text and code parts, blocks and if/then parts give null, and the text operations then
// do nothing.
TMacroBuilderItem* TfraRename::EditPart() const {
    auto* part = FEditRow ? dynamic_cast<TMacroBuilderItem*>(FEditRow->TagObject()) : nullptr;
    if (!part || !part->IsMacro() || part->IsBlock() || part->IsIfThen()) return nullptr;
    return part;
}

// True means the part was changed by the time the call returns, and the row and sample are already
// refreshed. Parts edited through a menu return false even if the user then picks something,
// because the text operation handlers refresh the row themselves.
bool TfraRename::EditItem(TvxMacListBoxItem* Row) {
    auto* part = Row ? dynamic_cast<TMacroBuilderItem*>(Row->TagObject()) : nullptr;
    if (!part) return false;
    bool changed = false;
    switch (part->Kind()) {
    case mbkText: changed = EditTextItem(part); break;
    case mbkCode: changed = EditScriptItem(part); break;
    default: changed = EditMacroItem(part, Row); break;
    }
    if (changed) {
        FillRow(Row, part);
        UpdateSample();
    }
    return changed;
}

// The sequence number is tested first, ignoring case, then the date parts; what remains gets the
// text operations. Only the sequence number has a modal dialog here and can report a change.
bool TfraRename::EditMacroItem(TMacroBuilderItem* Part, TvxMacListBoxItem* Row) {
    if (SameText(Part->Macro(), "%ImageNumber")) return EditSequenceNumber(Part, Row);
    if (IsDatePart(Part->Macro())) {
        ShowDatePartMenu(Row);
        return false;
    }
    ShowTextOperations(Row);
    return false;
}

// A text part keeps its literal text in Macro. The dialog works on a copy, so refusing it leaves
// the part as it was.
bool TfraRename::EditTextItem(TMacroBuilderItem* Part) {
    std::string text = Part->Macro();
    if (!AskName(TranslateText("Edit Text"), TranslateText("Text"), text, false)) return false;
    Part->SetMacro(text);
    return true;
}

// When set, this function replaces CompileWithRuntime in CompileScript. It has to report a failed
// compile by throwing an Exception, since returning normally counts as success.
TRenameScriptCheck RenameScriptCheck = nullptr;

namespace {

// Compiles without running the script. There is no result value: errors leave as exceptions, which
// CompileScript turns into a message.
void CompileWithRuntime(const std::string& Source) {
    TatPascalScripter scripter;
    for (const char* library : {"System", "SysUtils", "StrUtils", "DateUtils", "Math"}) scripter.AddLibrary(library);
    // The names the expansion gives every code block.
    std::string input;
    // Registered so that a script mentioning Input also compiles here; the value is just a local
    // string, as nothing is executed.
    scripter.AddVariable(
        "Input", [&input] { return Variant(input); }, [&input](const Variant& v) { input = VarToStr(v); });
    scripter.SetSourceCode(Source);
    scripter.Compile();
}

} // namespace

// Shows a message in either case and returns whether the compile succeeded. The compile button
// ignores the result, so this is a check on request and not a condition for accepting the script.
bool TfraRename::CompileScript(const std::string& Source) {
    try {
        (RenameScriptCheck ? RenameScriptCheck : CompileWithRuntime)(Source);
    } catch (const Exception& e) {
        ShowMessageDlg(e.Message(), {mbOK}, mtInformation);
        return false;
    }
    ShowMessageDlg(TranslateText("Your script compiled without errors"), {mbOK}, mtInformation);
    return true;
}

bool TfraRename::EditScriptItem(TMacroBuilderItem* Part) {
    auto frame = MakeOwned<TfraText>();
    frame->SetCaption(Part->DisplayName());
    frame->SetBounds(frame->Left(), frame->Top(), 720, 480);
    auto popup = MakeOwned<TMacroValuesPopup>();
    // Links the macro menu to the memo, so a chosen macro is inserted into the script text.
    popup->SetComponent(frame->mmText);
    frame->mmText->SetPopupMenu(popup.get());
    frame->SetText(VarToStr(Part->Value()));
    frame->PrepareModal({mbOK, mbCancel});
    // The button bar is available after PrepareModal, so the compile button is added here and not
    // earlier. Without a bar the dialog still works, just without that button.
    if (TvxObject* bar = frame->ModalPanel()) {
        auto* compile = Create<TvxPathButton>(bar);
        compile->SetStored(false);
        compile->SetBounds(10, 10, 120, 28);
        compile->SetText(TranslateText("compile script"));
        compile->SetTagObject(frame->mmText);
        TvxMemo* memo = frame->mmText;
        // The memo is captured rather than its text, so a click compiles what is in the editor at
        // that moment, including edits not yet accepted.
        compile->SetOnClick([this, memo](TObject*) { CompileScript(memo->Text()); });
        bar->AddObject(compile);
    }
    if (frame->ShowModal() != mrOk) return false;
    Part->SetValue(Variant(frame->GetText()));
    return true;
}

bool TfraRename::EditSequenceNumber(TMacroBuilderItem* Part, TvxMacListBoxItem* Row) {
    auto frame = MakeOwned<TfraImageNumber>();
    // PreviewSequenceNumber finds the part again through this tag, so it must be set before a
    // change can be reported.
    frame->SetTagObject(Part);
    frame->SetTagObject2(Row);
    // The dialog edits its own copy of the parameter lines; the part receives them back only after
    // OK.
    frame->Params()->Assign(Part->Parameters());
    TfraImageNumber* f = frame.get();
    frame->OnChange = [this, f, Row](TObject*) { PreviewSequenceNumber(f, Row); };
    frame->PrepareModal({mbOK, mbCancel});
    const bool ok = frame->ShowModal() == mrOk;
    if (ok) Part->Parameters()->Assign(frame->Params());
    // Runs after Cancel as well, because previews made while the dialog was open used parameters
    // that may not have been kept.
    UpdateSample();
    return ok;
}

// Lends the dialog's current settings to the part for the length of one preview. Afterwards both
// the part and the frame have their former lines again, so previewing commits nothing.
void TfraRename::PreviewSequenceNumber(TfraImageNumber* Frame, TvxMacListBoxItem* Row) {
    auto* part = dynamic_cast<TMacroBuilderItem*>(Frame->TagObject());
    if (!part || !part->IsMacro() || part->IsBlock()) return;
    TKeepParameters keep(part);
    const std::string frameLines = Frame->Params()->Text();
    try {
        Frame->SaveControls();
        part->Parameters()->Assign(Frame->Params());
        // Has to run while the part still carries the trial parameters; keep puts the old ones
        // back when the function ends.
        HighlightPreview(Row, PartHighlight);
    } catch (...) {
        // The part is restored by keep even when an exception passes through, but the frame's own
        // lines have no such guard and are put back by hand before rethrowing.
        Frame->Params()->SetText(frameLines);
        throw;
    }
    Frame->Params()->SetText(frameLines);
}

void TfraRename::ShowTextOperations(TvxMacListBoxItem* Row) {
    pmEditText->Items()->Clear();
    // Must be set before the menu opens: the check marks and the click handlers find their part
    // through this row.
    FEditRow = Row;
    BuildTextOperations();
    const lcl::TPoint at = GetCursorPos();
    pmEditText->Popup(at.X, at.Y);
}

void TfraRename::BuildTextOperations() {
    for (const TTextOperation& op : TextOperations()) {
        auto* item = new TMenuItem(this);
        item->SetCaption(TranslateText(op.Caption));
        // The hint carries the untranslated operation name, which pmEditTextPopup uses to find the
        // table entry whatever language the caption is in.
        item->SetHint(op.Name);
        const std::string name = op.Name, caption = TranslateText(op.Caption);
        if (IsSwitchOperation(op))
            item->OnClick = [this, name](TObject*) { ClickSwitch(name); };
        else
            item->OnClick = [this, name, caption](TObject*) { RunOperation(caption, name); };
        pmEditText->Items()->Add(item);
        // Separators follow the entry just added, which splits the menu into letter case, the
        // operations from Reverse to Extract Word, and the ones that delete or replace text.
        if (name == "initcaps" || name == "word") {
            auto* line = new TMenuItem(this);
            line->SetCaption("-");
            pmEditText->Items()->Add(line);
        }
    }
}

// Sets the check marks from the part's current parameters. A switch is ticked for "y" in either
// case, other operations for a value that is not empty: "left=10" ticks Left Text Part, while
// "trim=n" leaves Trim Spaces unticked.
void TfraRename::pmEditTextPopup() {
    TMacroBuilderItem* part = EditPart();
    TMenuItem* items = pmEditText->Items();
    for (int i = 0; i < items->Count(); ++i) {
        TMenuItem* item = items->Items(i);
        const TTextOperation* op = FindOperation(item->Hint());
        if (!op || !part) {
            item->SetChecked(false);
            continue;
        }
        const std::string value = part->GetParameter(op->Name, "");
        item->SetChecked(IsSwitchOperation(*op) ? SameText(value, "y") : !value.empty());
    }
}

// Keeps one "Name=Value" line per operation: an existing line is overwritten in place, a new one
// goes to the end, and removing an absent one does nothing. It also stores values such as
// "10,x,left". The row is deliberately left alone here, since previews call this for changes that
// are undone again.
void TfraRename::SetSwitch(const std::string& Name, const std::string& Value, bool Remove) {
    TMacroBuilderItem* part = EditPart();
    if (!part) return;
    TStringList* lines = part->Parameters();
    const int at = lines->IndexOfName(Name);
    if (Remove) {
        if (at >= 0) lines->Delete(at);
    } else if (at >= 0) {
        lines->SetStrings(at, Name + "=" + Value);
    } else {
        lines->Add(Name + "=" + Value);
    }
}

void TfraRename::ClickSwitch(const std::string& Name) {
    TMacroBuilderItem* part = EditPart();
    if (!part) return;
    if (SameText(part->GetParameter(Name, ""), "y")) {
        SetSwitch(Name, "", true);
    } else {
        // The three letter case switches exclude each other: turning on lowercase removes
        // uppercase and initcaps first. Reverse and trim combine freely with the rest.
        if (Name == "uppercase" || Name == "lowercase" || Name == "initcaps")
            for (const char* other : {"uppercase", "lowercase", "initcaps"})
                if (Name != other) SetSwitch(other, "", true);
        SetSwitch(Name, "y", false);
    }
    FillRow(FEditRow, part);
    UpdateSample();
}

// Turns a stored value into properties named by translated label, the same names ShowParamDialog
// and ApplyOperation look up. A number or text field without a piece gets no property, and so no
// row in the dialog: the padding value "8" yields Make Length 8 and Left Padded false, but no pad
// character. An unknown operation gives an empty element, not null.
Owned<TcvElement> TfraRename::OperationValues(const std::string& Name, const std::string& Value) {
    auto values = MakeOwned<TcvElement>();
    const TTextOperation* op = FindOperation(Name);
    if (!op) return values;
    const std::vector<std::string> pieces = OperationPieces(Value);
    for (size_t i = 0; i < op->Fields.size(); ++i) {
        const std::string label = TranslateText(op->Fields[i].Label);
        const bool present = i < pieces.size();
        switch (op->Fields[i].Kind) {
        case TOperationField::Number:
            if (present) values->AddProp(label, Variant(ParamNumber(pieces[i])));
            break;
        case TOperationField::Text:
            if (present) values->AddProp(label, Variant(pieces[i]));
            break;
        case TOperationField::Check:
            // The side of the padding is always asked; a missing piece means right.
            values->AddProp(label, Variant(present && SameText(Trim(pieces[i]), "left")));
            break;
        }
    }
    return values;
}

// The reverse of OperationValues: joins the fields in table order, so Offset 2 and Length 4 become
// "2,4". A missing number is written as 0, a missing text as nothing and a missing check as
// "right", which keeps the later pieces in their positions. With Remove, Values is not looked at.
void TfraRename::ApplyOperation(const std::string& Name, TcvElement* Values, bool Remove) {
    if (Remove) {
        SetSwitch(Name, "", true);
        return;
    }
    const TTextOperation* op = FindOperation(Name);
    if (!op) return;
    std::string value;
    for (size_t i = 0; i < op->Fields.size(); ++i) {
        const Variant v = Values->GetProp(TranslateText(op->Fields[i].Label));
        std::string piece;
        switch (op->Fields[i].Kind) {
        case TOperationField::Number: piece = std::to_string(Nvl(v, Variant(0)).AsInteger()); break;
        case TOperationField::Text: piece = VarToStr(v); break;
        case TOperationField::Check: piece = Nvl(v, Variant(false)).AsBoolean() ? "left" : "right"; break;
        }
        value += (i > 0 ? "," : "") + piece;
    }
    SetSwitch(Name, value, false);
}

void TfraRename::PreviewOperation(const std::string& Name, TcvElement* Values) {
    TMacroBuilderItem* part = EditPart();
    if (!part) return;
    // Created before the trial value is applied, so it holds the real parameters and restores them
    // after the highlight is drawn.
    TKeepParameters keep(part);
    ApplyOperation(Name, Values, false);
    HighlightPreview(FEditRow, PartHighlight);
}

void TfraRename::RunOperation(const std::string& Caption, const std::string& Name) {
    TMacroBuilderItem* part = EditPart();
    const TTextOperation* op = FindOperation(Name);
    if (!part || !op) return;
    // An operation already set on the part opens with its stored values; otherwise the table's
    // default is offered, such as 10 for Left Text Part.
    Owned<TcvElement> values = OperationValues(Name, part->GetParameter(Name, op->Default));
    bool remove = false;
    if (ShowParamDialog(Caption, Name, remove, values.get())) {
        ApplyOperation(Name, values.get(), remove);
        FillRow(FEditRow, part);
    }
    UpdateSample();
}

// Returns true for both OK and Remove, with the Remove argument telling them apart. Values is
// edited in place and previews write to it too, so after Cancel it may hold trial values and
// should be discarded, as RunOperation does.
bool TfraRename::ShowParamDialog(const std::string& Caption, const std::string& Name, bool& Remove,
                                 TcvElement* Values) {
    Remove = false;
    const TTextOperation* op = FindOperation(Name);
    if (!op) return false;
    auto frame = MakeOwned<TvxSceneForm>();
    frame->SetCaption(Caption);
    frame->SetBorderStyle(bsDialog);
    frame->SetPosition(poScreenCenter);
    int shown = 0;
    std::vector<std::function<void()>> readers;
    for (const TOperationFieldDef& field : op->Fields)
        if (Values->FindProp(TranslateText(field.Label))) ++shown;
    // Each visible field takes a 30 high row, plus 20 for the margins: the three padding fields
    // give 110.
    frame->SetBounds(frame->Left(), frame->Top(), 360, 30 * shown + 20);
    float y = 10;
    for (const TOperationFieldDef& field : op->Fields) {
        const std::string label = TranslateText(field.Label);
        TcvElement* value = Values->FindProp(label);
        if (!value) continue;
        auto* text = Create<TvxLabel>();
        text->SetStored(false);
        text->SetBounds(10, y, 150, 22);
        text->SetTextAlign(vxTextAlignNear);
        text->SetText(label);
        frame->Root()->AddObject(text);
        // Reads every control before previewing, because the stored value joins all fields and a
        // change to one of them needs the others. The readers are captured by reference, so rows
        // added later are included; the list lives until the modal dialog has closed.
        auto preview = [this, Name, Values, &readers] {
            for (auto& read : readers) read();
            PreviewOperation(Name, Values);
        };
        switch (field.Kind) {
        case TOperationField::Check: {
            auto* box = Create<TvxCheckBox>();
            box->SetStored(false);
            box->SetBounds(170, y, 170, 22);
            // The starting value is set before the change handler is attached, here and for the
            // other controls, so filling the dialog does not start a preview while rows are still
            // being added.
            box->SetIsChecked(value->Value().AsBoolean());
            box->SetOnChange([preview](TObject*) { preview(); });
            readers.push_back([box, value] { value->SetValue(Variant(box->IsChecked())); });
            frame->Root()->AddObject(box);
            break;
        }
        case TOperationField::Number: {
            auto* box = Create<TvxNumberBox>();
            box->SetStored(false);
            box->SetBounds(170, y, 100, 22);
            box->SetValueType(vxValueInteger);
            box->SetMin(0);
            box->SetMax(999999);
            box->SetValue(static_cast<float>(value->Value().AsInteger()));
            box->SetOnChange([preview](TObject*) { preview(); });
            readers.push_back([box, value] { value->SetValue(Variant(static_cast<int>(box->Value()))); });
            frame->Root()->AddObject(box);
            break;
        }
        case TOperationField::Text: {
            auto* box = Create<TvxTextBox>();
            box->SetStored(false);
            box->SetBounds(170, y, 170, 22);
            box->SetText(VarToStr(value->Value()));
            box->SetOnChangeTracking([preview](TObject*) { preview(); });
            readers.push_back([box, value] { value->SetValue(Variant(box->Text())); });
            frame->Root()->AddObject(box);
            break;
        }
        }
        y += 30;
    }
    // The "yes to all" button serves as Remove. It exists once PrepareModal has run, so its
    // caption is replaced afterwards, and its result is translated into the Remove flag below.
    frame->PrepareModal({mbOK, mbCancel, mbYesToAll});
    if (TvxObject* bar = frame->ModalPanel())
        for (int i = 0; i < bar->ChildrenCount(); ++i)
            if (auto* b = dynamic_cast<TvxPathButton*>(bar->Children(i)); b && b->Tag() == mbYesToAll)
                b->SetText(TranslateText("Remove"));
    {
        // Shows the starting values before the user touches anything. The enclosing block ends the
        // guard here, so the part has its real parameters back before the dialog opens.
        TMacroBuilderItem* part = EditPart();
        TKeepParameters keep(part);
        for (auto& read : readers) read();
        ApplyOperation(Name, Values, false);
        HighlightPreview(FEditRow, PartHighlight);
    }
    const TModalResult result = frame->ShowModal();
    // A last read makes Values match the controls at the moment of closing. Remove needs none, as
    // the values are ignored then.
    if (result == mrOk)
        for (auto& read : readers) read();
    Remove = result == mrYesToAll;
    return result == mrOk || result == mrYesToAll;
}

void TfraRename::ShowDatePartMenu(TvxMacListBoxItem* Row) {
    auto* part = Row ? dynamic_cast<TMacroBuilderItem*>(Row->TagObject()) : nullptr;
    if (!part) return;
    std::string prefix;
    const int category = DateCategory(part->Macro(), prefix);
    // Guards the switch below, whose default branch stands for seconds and would otherwise also
    // catch other category numbers.
    if (category < 0 || category > 6) return;
    // The builders called below append without clearing, so entries from the previous row must go
    // first. They receive the part's own prefix, so for "%mm" the month formats offered start with
    // "%" as well.
    pmEditDate->Items()->Clear();
    TMenuItem* menu = pmEditDate->Items();
    switch (category) {
    case 0: FMacroPopup->AddDayParts(menu, prefix); break;
    case 1: FMacroPopup->AddMonthParts(menu, prefix); break;
    case 2: FMacroPopup->AddYearParts(menu, prefix); break;
    case 3: FMacroPopup->AddWeekParts(menu, prefix); break;
    case 4: FMacroPopup->AddHourParts(menu, prefix); break;
    case 5: FMacroPopup->AddMinuteParts(menu, prefix); break;
    default: FMacroPopup->AddSecondParts(menu, prefix); break;
    }
    // Recorded before the menu opens, so the row is known by the time an entry is chosen.
    FTargetRow = Row;
    const lcl::TPoint at = GetCursorPos();
    pmEditDate->Popup(at.X, at.Y);
}

} // namespace zf
