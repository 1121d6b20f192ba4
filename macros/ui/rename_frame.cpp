/*
 * Shows a dialog that edits a rename rule, a macro text, as a list of parts with a preview of the
 * name it gives. FRuleGroup holds the rule: SetMacroText parses text into its parts and
 * GetMacroText joins them again, while the list rows are just views whose TagObject points at a
 * part. Menu choices, row buttons and drops change the parts first, and then the list and the
 * sample are brought up to date from them, with RefreshList doing the full rebuild. Work that can
 * free the row it was started from is queued and runs after the event. Rule files are read and
 * written by two free functions that know nothing of the dialog.
 */
#include "macros/ui/rename_frame.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "controls/mac_list_box.h"
#include "effects/rename_settings.h"
#include "framework/element_tree.h"
#include "framework/safe_file.h"
#include "framework/script_objects/custom_scripting.h"
#include "framework/translation.h"
#include "framework/wide_file.h"
#include "helpers/app_folders.h"
#include "helpers/files/file_names.h"
#include "helpers/ui/message_dialogs.h"
#include "macros/item_parse_mask.h"
#include "macros/macro_builder.h"
#include "macros/picture_macro_parser.h"
#include "macros/rename_stack.h"
#include "macros/ui/macro_popup.h"
#include "macros/ui/text_frame.h"
#include "model/image_item.h"
#include "model/model_unit.h"
#include "model/options.h"
#include "platform/lcl/controls.h"
#include "platform/lcl/cursors.h"
#include "platform/lcl/dialogs.h"
#include "platform/lcl/dragdrop.h"
#include "platform/lcl/menus.h"
#include "platform/lcl/screen.h"
#include "rtl/exceptions.h"
#include "rtl/format.h"
#include "rtl/main_queue.h"
#include "rtl/streams.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "rtl/utf8.h"
#include "vector/controls/memo.h"
#include "vector/controls/picture_buttons.h"
#include "vector/controls/text_control.h"
#include "vector/core/bitmap.h"
#include "vector/core/brush.h"
#include "vector/scene/background.h"
#include "vector/scene/scene_host.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TfraRename)

namespace {

// A tool shows fully while the mouse is over it and dimmed otherwise.
void HoverOpacity(TvxVisualObject* tool, float over, float away) {
    // The starting state is set by hand, since no mouse event has come yet when the tool is made.
    tool->SetOpacity(away);
    tool->SetOnMouseEnter([tool, over](TObject*) { tool->SetOpacity(over); });
    tool->SetOnMouseLeave([tool, away](TObject*) { tool->SetOpacity(away); });
}

// Used both to name saved rules and to pick out rule files when the menu is filled.
constexpr const char* RuleExtension = ".filerename";
// This tail is 15 characters long, and SetMacroText relies on that number when it cuts the tail
// off, so the two must change together.
constexpr const char* Extension = ".%FileExtension";
// 1,048,576 bytes; a file of exactly this size is still read.
constexpr int64_t MaxRuleFileSize = 1 << 20;
// Marks the menu entries that FillRulesMenu deletes and builds anew, so that the fixed commands
// above them stay.
constexpr int64_t MenuTagRule = 1;

// Strips blanks as well as control characters from the end, among them the line break that
// SaveRuleFile adds. The cast matters: where char is signed, the bytes of a UTF-8 letter such as
// "é" are negative and would count as controls without it.
std::string WithoutTrailingControls(std::string text) {
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.pop_back();
    return text;
}

// The label's plain text: the markup's tags left out and its line break kept.
std::string PlainPreview(const std::string& markup) {
    // For example, "<font>a.jpg</font><br/>b" gives "a.jpg", a line break and "b".
    std::string out;
    for (size_t i = 0; i < markup.size(); ++i) {
        if (markup[i] != '<') {
            out += markup[i];
            continue;
        }
        const size_t close = markup.find('>', i);
        // A "<" that is never closed is no tag, so the rest of the text is kept as it stands and
        // the scan ends.
        if (close == std::string::npos) {
            out += markup.substr(i);
            break;
        }
        if (SameText(markup.substr(i, close - i + 1), "<br/>")) out += "\n";
        // The loop's own increment then steps past the ">".
        i = close;
    }
    return out;
}

} // namespace

// Both folder names end in a slash because callers append a file name directly.
std::string ResourceRulesFolder() { return DefaultResourceDir() + "RenameRules/"; }
std::string UserRulesFolder() { return DefaultAppDataDir() + "RenameRules/"; }

// Writes UTF-16 with the low byte first, after the byte order mark FF FE that tells a reader so.
// The text "A" becomes FF FE 41 00 0D 00 0A 00, the last four bytes being the line break. The
// bytes are built in full before the file is touched.
void SaveRuleFile(const std::string& FileName, const std::string& Text) {
    std::u16string units = Utf8ToUtf16(Text + "\r\n");
    std::string bytes = "\xFF\xFE";
    for (char16_t u : units) {
        bytes += static_cast<char>(u & 0xFF);
        bytes += static_cast<char>(u >> 8);
    }
    SafeReplaceFile(
        FileName, [&bytes](TStream* stream) { stream->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size())); },
        false);
}

// Checks the size before reading, so an oversized file is refused without being loaded. A file
// whose size cannot be read is reported as one that cannot be opened. The trailing line break is
// taken off, which lets a saved rule come back without it.
std::string LoadRuleFile(const std::string& FileName) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(FileName, ec);
    if (ec) throw EFOpenError("Cannot open file \"" + FileName + "\"");
    if (static_cast<int64_t>(size) > MaxRuleFileSize) throw Exception("The rule file \"" + FileName + "\" is too large.");
    auto lines = MakeOwned<TStringList>();
    lines->LoadFromFile(FileName);
    return WithoutTrailingControls(lines->Text());
}

TfraRename::TfraRename(TComponent* AOwner) : TvxSceneForm(AOwner) {}

TfraRename::~TfraRename() = default;

void TfraRename::AfterConstruction() {
    TvxSceneForm::AfterConstruction();
    SetName("fraRename");
    SetCaption(TranslateText("Rename"));
    SetBorderStyle(bsSizeable);
    SetPosition(poScreenCenter);
    SetBounds(Left(), Top(), 600, 475);
    TvxBackground* root = Root();
    root->Fill()->SetStyle(vxBrushSolid);
    root->Fill()->SetColor("#FF404040");

    auto* toolbar = Create<TvxLayout>();
    toolbar->SetStored(false);
    toolbar->SetAlign(vaTop);
    toolbar->SetHeight(50);
    root->AddObject(toolbar);
    // Both labels fill the toolbar's client area, so this nearly transparent one lies in the same
    // place as the sample.
    lblSampleBack = Create<TvxLabel>();
    lblSampleBack->SetStored(false);
    lblSampleBack->SetAlign(vaClient);
    lblSampleBack->SetTextAlign(vxTextAlignCenter);
    lblSampleBack->SetOpacity(0.02f);
    lblSampleBack->SetText("SAMPLE");
    toolbar->AddObject(lblSampleBack);
    lblSample = Create<TvxLabel>();
    lblSample->SetStored(false);
    lblSample->SetAlign(vaClient);
    lblSample->SetTextAlign(vxTextAlignCenter);
    lblSample->SetText("sample");
    toolbar->AddObject(lblSample);
    pthMenu = Create<TvxPathButton>();
    pthMenu->SetStored(false);
    pthMenu->SetAlign(vaRight);
    pthMenu->SetWidth(40);
    pthMenu->SetText("...");
    HoverOpacity(pthMenu, 1, 0.8f);
    // The menu is created further down; the handler reads the field when clicked, so this order
    // does no harm.
    pthMenu->SetOnClick([this](TObject*) { const lcl::TPoint at = GetCursorPos();
        pmMenu->Popup(at.X, at.Y); });
    toolbar->AddObject(pthMenu);

    auto* addBar = Create<TvxLayout>();
    addBar->SetStored(false);
    addBar->SetAlign(vaBottom);
    addBar->SetHeight(50);
    root->AddObject(addBar);
    pthAdd = Create<TvxPathButton>();
    pthAdd->SetStored(false);
    pthAdd->SetAlign(vaCenter);
    pthAdd->SetWidth(40);
    pthAdd->SetHeight(30);
    pthAdd->SetText("+");
    HoverOpacity(pthAdd, 1, 0.3f);
    pthAdd->SetHint(TranslateText("add a new rename item..."));
    pthAdd->SetOnClick([this](TObject*) { const lcl::TPoint at = GetCursorPos();
        pmAdd->Popup(at.X, at.Y); });
    addBar->AddObject(pthAdd);

    listRenameItems = Create<TvxMacListBox>();
    listRenameItems->SetStored(false);
    listRenameItems->SetAlign(vaClient);
    listRenameItems->SetAllowDrag(true);
    // A drag begins in three steps: the press notes the row, a move beyond the threshold starts
    // the drag, and the release or the end of the drag clears the state.
    listRenameItems->SetOnMouseDown([this](TObject*, TMouseButton Button, TShiftState, float X, float Y) {
        if (Button == mbLeft) RowPressed(X, Y);
    });
    listRenameItems->SetOnMouseMove(
        [this](TObject*, TShiftState, float X, float Y, float, float) { RowMoved(X, Y); });
    listRenameItems->SetOnMouseUp([this](TObject*, TMouseButton, TShiftState, float, float) { EndRowDrag(); });
    // Only rows of the rule are taken; near the list's top and bottom edges the list scrolls on.
    listRenameItems->SetOnDragOver([this](TObject*, const TvxDragObject& Data, const TvxPoint&, bool& Accept) {
        auto* row = dynamic_cast<TvxMacListBoxItem*>(Data.Source);
        Accept = row && dynamic_cast<TMacroBuilderItem*>(row->TagObject()) != nullptr;
        if (Accept) listRenameItems->CheckScrollMouseZone();
    });
    // A row dropped on another: its part takes the target part's place; the list swaps the two rows after
    // this, so it is rebuilt from the rule once the drop is over.
    listRenameItems->SetOnDragChange([this](TvxMacListBoxItem* source, TvxMacListBoxItem* dest, bool) {
        auto* part = source ? dynamic_cast<TMacroBuilderItem*>(source->TagObject()) : nullptr;
        auto* target = dest ? dynamic_cast<TMacroBuilderItem*>(dest->TagObject()) : nullptr;
        if (!part || !target || part == target) return;
        // The part is moved and those between shift by one: with A, B, C, D, dropping A on C sets
        // its index from 0 to 2 and gives B, C, A, D. A swap of the two rows would show C, B, A,
        // D, which is why the list has to be rebuilt.
        part->SetIndex(target->Index());
        EndRowDrag();
        ForceQueue([this] { RefreshList(); }, this);
    });
    root->AddObject(listRenameItems);

    // Taken before a rule name is added, so that UpdateCaption can start afresh for another rule
    // instead of appending name after name.
    FBaseCaption = Caption();
    FRuleFileName.clear();
    FRefreshing = false;
    FHasExtension = false;

    pmMenu = Create<TPopupMenu>(this);
    // Entries are owned by the form. Without a click function the entry gets no handler, as for
    // separators and for parents of submenus.
    auto add = [this](TMenuItem* parent, const std::string& caption, std::function<void()> click) {
        auto* item = new TMenuItem(this);
        item->SetCaption(caption);
        if (click) item->OnClick = [click](TObject*) { click(); };
        parent->Add(item);
        return item;
    };
    add(pmMenu->Items(), TranslateText("Edit as Text..."), [this] { EditAsText(); });
    add(pmMenu->Items(), "-", nullptr);
    add(pmMenu->Items(), TranslateText("Load from File..."), [this] {
        WideForceDirectories(UserRulesFolder());
        auto dialog = MakeOwned<TOpenDialog>();
        dialog->SetTitle(TranslateText("Open existing Rename Rule"));
        dialog->SetFilter(TranslateText("All Rename Rules|*.filerename|All Files|*.*"));
        dialog->SetInitialDir(UserRulesFolder());
        dialog->SetFileName(FRuleFileName);
        if (dialog->Execute()) LoadRule(dialog->FileName());
    });
    add(pmMenu->Items(), TranslateText("Save to File..."), [this] {
        WideForceDirectories(UserRulesFolder());
        // Offers the current rule's name without folder and extension. Just the last extension
        // goes, so "a.b.filerename" offers "a.b", and saving that gives the same file name again.
        std::string name = FRuleFileName.empty() ? std::string() : std::filesystem::path(FRuleFileName).stem().string();
        if (!AskName(TranslateText("Save Rename Rule"), TranslateText("Rule name"), name, true)) return;
        // A name is a name, never a path into other folders.
        name = std::filesystem::path(Trim(name)).filename().string();
        if (name.empty() || name == "." || name == "..") return;
        const std::string file = UserRulesFolder() + name + RuleExtension;
        if (std::filesystem::exists(file) &&
            AskMessageDlg(TranslateText("The rule already exists. Replace it?"), {mbYes, mbNo}) != mrYes)
            return;
        SaveRule(file);
    });
    // The rule files are looked up each time the menu opens, so a rule saved meanwhile is listed.
    pmMenu->OnPopup = [this](TObject*) { FillRulesMenu(); };

    FMacroPopup = Create<TMacroValuesPopup>(this);
    // One popup serves two purposes, told apart by FTargetRow: with a target row the chosen macro
    // replaces that row's macro, without one it becomes a new part at the end. The choice is dealt
    // with here in full, so cancel is set in both cases.
    FMacroPopup->OnSelecting = [this](TObject*, const std::string& text, bool& cancel) {
        cancel = true;
        auto* target = FTargetRow ? dynamic_cast<TMacroBuilderItem*>(FTargetRow->TagObject()) : nullptr;
        if (!target) {
            AddMacroPart(text);
            return;
        }
        target->SetMacro(text);
        FillRow(FTargetRow, target);
        UpdateSample();
    };
    pmAdd = Create<TPopupMenu>(this);
    // Clears the target so that a choice from the add menu appends a part instead of changing an
    // existing row.
    pmAdd->OnPopup = [this](TObject*) { FTargetRow = nullptr; };
    pmEditText = Create<TPopupMenu>(this);
    pmEditText->OnPopup = [this](TObject*) { pmEditTextPopup(); };
    pmEditDate = Create<TPopupMenu>(this);
    miAddFile = add(pmAdd->Items(), TranslateText("Add File Part"), nullptr);
    // FMacroPopup has to exist by now, because it fills this and the other submenus.
    FMacroPopup->BuildImageMenu(miAddFile);
    miAddDate = add(pmAdd->Items(), TranslateText("Add Date Part"), nullptr);
    FMacroPopup->BuildDatePartMenu(miAddDate, "%");
    add(pmAdd->Items(), TranslateText("Add Text Part"), [this] { AddTextPart(); });
    add(pmAdd->Items(), TranslateText("Add Sequence Number"), [this] { AddSequenceNumber(); });
    miAddMetadata = add(pmAdd->Items(), TranslateText("Add Metadata Item"), nullptr);
    FMacroPopup->BuildAdvancedMenu(miAddMetadata, false);
    add(pmAdd->Items(), "-", nullptr);
    add(pmAdd->Items(), TranslateText("Add Script-Code Part"), [this] { AddScriptCodePart(); });

    FRuleGroup = Create<TMacroBuilderGroup>();
    FSampleItem = Create<TImageItem>();
    FPreviewCache = Create<TStringList>();
}

void TfraRename::BeforeDestruction() {
    // Queued calls hold a pointer to this form, so they are dropped before anything they would use
    // is torn down.
    RemoveQueuedEvents(this);
    TvxSceneForm::BeforeDestruction();
    // The add menu's entries belong to the macro popup; the menu goes first so none is freed twice.
    if (pmAdd) pmAdd->Items()->Clear();
    if (pmEditDate) pmEditDate->Items()->Clear();
    FreeAndNil(FPreviewCache);
    FreeAndNil(FSampleItem);
    FreeAndNil(FRuleGroup);
}

// SetMacroText leaves the list alone, so the rows are built here from whatever rule was set before
// showing.
TModalResult TfraRename::ShowModal() {
    RefreshList();
    return TvxSceneForm::ShowModal();
}

// Splits off a closing ".%FileExtension", in any letter case, and keeps it as a flag so that it
// does not appear as a part: "%FileName.%FileExtension" is parsed as "%FileName" with
// FHasExtension set. The rows still refer to the former parts until RefreshList runs, so a caller
// with a filled list must call it next, as LoadRule and EditAsText do.
void TfraRename::SetMacroText(const std::string& Text) {
    std::string text = Text;
    FHasExtension = text.size() >= 15 && SameText(text.substr(text.size() - 15), Extension);
    if (FHasExtension) text.resize(text.size() - 15);
    FRuleGroup->Clear();
    FRuleGroup->Parse(text);
}

// Puts the extension back, so callers get the whole rule although the list does not show that
// tail.
std::string TfraRename::GetMacroText() const { return FRuleGroup->GetText() + (FHasExtension ? Extension : ""); }

// Nothing is dragged yet, so a plain click stays a click. Where no row lies under the point,
// FPressRow is null and RowMoved does nothing.
void TfraRename::RowPressed(float X, float Y) {
    FPressRow = listRenameItems->ItemByPoint(X, Y);
    FPressPoint = {X, Y};
}

void TfraRename::RowMoved(float X, float Y) {
    if (!FPressRow || FDragRow) return;
    const float reach = static_cast<float>(DragThreshold());
    // One axis beyond the threshold is enough. With a threshold of 5 and a press at (10, 10), a
    // move to (15, 13) is ignored and one to (16, 10) starts the drag.
    if (std::fabs(X - FPressPoint.X) <= reach && std::fabs(Y - FPressPoint.Y) <= reach) return;
    TvxMacListBoxItem* row = FPressRow;
    // Forgetting the press means one press can start at most one drag.
    FPressRow = nullptr;
    TvxCustomScene* scene = Scene();
    if (!scene) return;
    FDragRow = row;
    // The list refuses a drop on its current row: the dragged row becomes it.
    listRenameItems->SetItemIndex(row->Index());
    Owned<TvxBitmap> shot(row->MakeScreenshot());
    scene->BeginDragWithBitmap(row, shot.get());
    // The scene's own end of the drag runs first, then the row's drag state is cleared.
    if (auto* window = scene->WindowControl()) {
        auto ended = window->OnEndDrag;
        window->OnEndDrag = [this, ended](TObject* Sender, TObject* Target, int EX, int EY) {
            if (ended) ended(Sender, Target, EX, EY);
            EndRowDrag();
        };
    }
    SetScreenCursor(lcl::crDrag);
}

// May be called more than once for the same drag, since the drop, the end of the drag and a list
// refresh all come here. The cursor is reset only if a row was being dragged, so releasing an
// ordinary click leaves it alone.
void TfraRename::EndRowDrag() {
    const bool dragging = FDragRow != nullptr;
    FPressRow = FDragRow = nullptr;
    listRenameItems->EndScrollTimer();
    if (dragging) SetScreenCursor(lcl::crDefault);
}

// Rebuilds the rows from the rule. The pointers to rows are dropped first because Clear does away
// with the rows they refer to, and a running drag is ended through EndRowDrag so that the cursor
// is restored too. Code that calls this must not go on using a row it held before.
void TfraRename::RefreshList() {
    FRefreshing = true;
    FEditRow = FTargetRow = nullptr;
    FPressRow = nullptr;
    if (FDragRow) EndRowDrag();
    listRenameItems->BeginUpdate();
    try {
        listRenameItems->Clear();
        TMacroBuilderItems* parts = FRuleGroup->Macros();
        for (int i = 0; i < parts->Count(); ++i) AddListItem(parts->Items(i));
        UpdateRowTools();
        UpdateSample();
    } catch (...) {
        listRenameItems->EndUpdate();
        FRefreshing = false;
        throw;
    }
    listRenameItems->EndUpdate();
    FRefreshing = false;
}

void TfraRename::UpdateSample() {
    if (lblSample->Visible()) lblSample->SetText(PlainPreview(BuildSample()));
}

std::string TfraRename::PreviewName() {
    if (_RenameStack) _RenameStack->Reset();
    // The preview expands as the real rename does: with the script host's custom objects, told that it is a
    // preview.
    auto objects = MakeOwned<TCustomScriptObjects>();
    ExecuteCustomScriptObjects(objects.get(), nullptr);
    auto extra = MakeOwned<TcvElement>();
    extra->AddProp("PreviewParsing", Variant(true));
    FSampleItem->SetName("preview");
    std::string result;
    ParseMask(FSampleItem, GetMacroText(), PublicOptions, result, nullptr, nullptr, objects.get(),
              FPreviewCache, nullptr, extra.get());
    // Passing the text through a string list makes its line breaks uniform but adds one at the
    // end, which Trim removes: "abc" becomes "abc" plus a break, then "abc" again.
    auto lines = MakeOwned<TStringList>();
    lines->SetText(result);
    return Trim(lines->Text());
}

std::string TfraRename::BuildSample() {
    // Must come first: PreviewName gives the sample item its name, which the next line reads.
    const std::string result = PreviewName();
    return "<font size=\"6\" color=\"#80CCCCCC\">" + FSampleItem->FileNameOnly() + "</font><br/>" + result;
}

// The check applies to OK alone; Cancel and other results close at once. The name is compared with
// its cleaned form, and a difference means it holds something not allowed. An empty name passes,
// and for an invalid one the dialog closes only if the user answers Yes.
bool TfraRename::CanClose(TModalResult AResult) {
    if (!TvxSceneForm::CanClose(AResult)) return false;
    if (AResult != mrOk) return true;
    std::string name;
    try {
        // Taken from PreviewName and not from BuildSample, whose markup would itself look like
        // invalid characters.
        name = PreviewName();
    } catch (const Exception&) {
        return true; // a rule the sample cannot expand is no reason to keep the dialog open
    }
    // Only what no file system takes counts (not blanks or punctuation a strict clean-up would replace).
    if (name.empty() || name == BuildValidFileName(name, false)) return true;
    return AskMessageDlg(Format(TranslateText("The rule gives the name \"%s\", which is not a valid file name. "
                                              "Keep the rule all the same?"),
                                {name}),
                         {mbYes, mbNo}, mtWarning) == mrYes;
}

// Ties a row to its part: TagObject holds the part, and Tag holds the label's address as a number
// so that FillRow can find it again. It does not set which tools show; UpdateRowTools must follow
// once the rows are in place.
TvxMacListBoxItem* TfraRename::AddListItem(TMacroBuilderItem* Part) {
    TvxMacListBoxItem* row = listRenameItems->AddItem(Part->DisplayName());
    row->SetItemStyle(lisRoundBox);
    row->SetLocked(true);
    row->SetStored(false);
    row->SetHeight(40);
    row->SetTagObject(Part);
    auto* label = Create<TvxLabel>();
    label->SetStored(false);
    label->SetAlign(vaBottom);
    label->SetHeight(16);
    label->SetTextAlign(vxTextAlignNear);
    row->AddObject(label);
    row->SetTag(reinterpret_cast<intptr_t>(label));
    // The row's tools: edit, move up, move down, delete (each shown only where it can act).
    auto* tools = Create<TvxLayout>();
    tools->SetStored(false);
    tools->SetAlign(vaRight);
    // Room for four buttons of 24 with a gap of 2, placed at 0, 26, 52 and 78. Another button
    // needs a larger factor here.
    tools->SetWidth(4 * 26);
    tools->SetName("loOptions");
    row->AddObject(tools);
    const struct {
        const char* Name;
        const char* Text;
        std::function<void(TvxMacListBoxItem*)> Click;
    } buttons[] = {{"pthItemMenu", "...", [this](TvxMacListBoxItem* r) { EditItem(r); }},
                   {"pthMoveUp", "^", [this](TvxMacListBoxItem* r) { MovePart(r, -1); }},
                   {"pthMoveDwn", "v", [this](TvxMacListBoxItem* r) { MovePart(r, 1); }},
                   {"pthDel", "x", [this](TvxMacListBoxItem* r) { DeletePart(r); }}};
    float x = 0;
    for (const auto& b : buttons) {
        auto* button = Create<TvxPathButton>();
        button->SetStored(false);
        button->SetName(b.Name);
        button->SetBounds(x, 8, 24, 24);
        button->SetText(b.Text);
        HoverOpacity(button, 1, 0.4f);
        // The click may rebuild the list and free this row: it runs from the loop, after the click.
        auto click = b.Click;
        button->SetOnClick([this, row, click](TObject*) {
            TMacroBuilderItem* part = dynamic_cast<TMacroBuilderItem*>(row->TagObject());
            ForceQueue(
                [this, part, click] {
                    // The row is looked up again by its part, because the list may have been
                    // rebuilt since the click. RowOf merely compares the pointer and does not
                    // follow it, so a part deleted in the meantime gives no row and the click is
                    // dropped.
                    if (TvxMacListBoxItem* r = RowOf(part)) click(r);
                },
                this);
        });
        tools->AddObject(button);
        x += 26;
    }
    FillRow(row, Part);
    return row;
}

// Must run whenever the number or order of parts changes, since a neighbour's tools can change as
// well. The layout and its buttons are found by the names AddListItem gave them; the edit button
// is not among those tested and stays visible.
void TfraRename::UpdateRowTools() {
    for (int i = 0; i < listRenameItems->Count(); ++i) {
        auto* row = dynamic_cast<TvxMacListBoxItem*>(listRenameItems->Items(i));
        if (!row) continue;
        bool up = false, down = false, del = false;
        RowTools(row, up, down, del);
        for (int c = 0; c < row->ChildrenCount(); ++c) {
            auto* tools = dynamic_cast<TvxLayout*>(row->Children(c));
            if (!tools || tools->Name() != "loOptions") continue;
            for (int k = 0; k < tools->ChildrenCount(); ++k) {
                auto* b = dynamic_cast<TvxPathButton*>(tools->Children(k));
                if (!b) continue;
                if (b->Name() == "pthMoveUp") b->SetVisible(up);
                else if (b->Name() == "pthMoveDwn") b->SetVisible(down);
                else if (b->Name() == "pthDel") b->SetVisible(del);
            }
        }
    }
}

void TfraRename::FillRow(TvxMacListBoxItem* Row, TMacroBuilderItem* Part) {
    Row->SetText(Part->DisplayName());
    if (auto* label = reinterpret_cast<TvxLabel*>(Row->Tag())) label->SetText(Part->ParametersText());
}

TvxMacListBoxItem* TfraRename::RowOf(TMacroBuilderItem* Part) const {
    for (int i = 0; i < listRenameItems->Count(); ++i)
        if (auto* row = dynamic_cast<TvxMacListBoxItem*>(listRenameItems->Items(i)); row && row->TagObject() == Part)
            return row;
    return nullptr;
}

void TfraRename::UpdateCaption() {
    SetCaption(FBaseCaption + " - " + std::filesystem::path(FRuleFileName).stem().string());
}

// Wraps the part in font tags for a single update of the sample and takes them off again, also
// when that update throws, so they never stay on the part. Without a row, or with a row that has
// no part, the sample is just refreshed.
void TfraRename::HighlightPreview(TvxMacListBoxItem* Row, const std::string& Colour) {
    auto* part = Row ? dynamic_cast<TMacroBuilderItem*>(Row->TagObject()) : nullptr;
    if (!part) {
        UpdateSample();
        return;
    }
    part->SetPreText("<font color=\"" + Colour + "\">");
    part->SetPostText("</font>");
    try {
        UpdateSample();
    } catch (...) {
        part->SetPreText("");
        part->SetPostText("");
        throw;
    }
    part->SetPreText("");
    part->SetPostText("");
}

// The part joins the end of the rule at once, before it has a row. A caller that gives up must
// therefore free it, as the text and script parts do when their editor is cancelled.
TMacroBuilderItem* TfraRename::NewPart(const std::string& Macro, bool IsMacro) {
    auto* part = static_cast<TMacroBuilderItem*>(FRuleGroup->Macros()->Add());
    part->SetMacro(Macro);
    part->SetIsMacro(IsMacro);
    return part;
}

// Adding one row at the bottom is enough because NewPart appends too, so list and rule keep the
// same order. The tools are updated for all rows, as the former last row can now move down.
void TfraRename::ShowNewRow(TMacroBuilderItem* Part) {
    AddListItem(Part);
    UpdateRowTools();
    UpdateSample();
}

void TfraRename::AddMacroPart(const std::string& Macro) { ShowNewRow(NewPart(Macro, true)); }

// The row is made after the editor is confirmed, so on cancel only the part has to go. Returns
// whether a part was added.
bool TfraRename::AddTextPart() {
    TMacroBuilderItem* part = NewPart("", false);
    if (!EditTextItem(part)) {
        part->Free();
        return false;
    }
    ShowNewRow(part);
    return true;
}

void TfraRename::AddSequenceNumber() {
    TMacroBuilderItem* part = NewPart("%ImageNumber", true);
    // No editor opens for this part, so it starts with a full set of parameters.
    part->SetParametersText("offset=1;length=3;increment=1;reset=never");
    ShowNewRow(part);
}

bool TfraRename::AddScriptCodePart() {
    TMacroBuilderItem* part = NewPart("%code", true);
    // Gives the editor a small working script to start from; cancelling discards it with the part.
    part->SetValue(Variant(std::string("result := 'hello world';")));
    if (!EditScriptItem(part)) {
        part->Free();
        return false;
    }
    ShowNewRow(part);
    return true;
}

// Decides by the part's place in the rule, not the row's place in the list. With three parts the
// first gets down and delete, the middle one all three, the last up and delete. A sole part gets
// none, which keeps the buttons from emptying the rule.
void TfraRename::RowTools(TvxMacListBoxItem* Row, bool& Up, bool& Down, bool& Delete) const {
    auto* part = Row ? dynamic_cast<TMacroBuilderItem*>(Row->TagObject()) : nullptr;
    const int count = FRuleGroup->Macros()->Count();
    Up = part && part->Index() > 0;
    Down = part && part->Index() < count - 1;
    Delete = part && count > 1;
}

void TfraRename::DeletePart(TvxMacListBoxItem* Row) {
    auto* part = Row ? dynamic_cast<TMacroBuilderItem*>(Row->TagObject()) : nullptr;
    if (!part) return;
    if (FEditRow == Row) FEditRow = nullptr;
    if (FTargetRow == Row) FTargetRow = nullptr;
    // The part goes before the refresh, which builds the rows from what is left in the rule.
    part->Free();
    RefreshList();
}

void TfraRename::MovePart(TvxMacListBoxItem* Row, int Delta) {
    auto* part = Row ? dynamic_cast<TMacroBuilderItem*>(Row->TagObject()) : nullptr;
    if (!part) return;
    const int to = part->Index() + Delta;
    // A step past either end is ignored: the first of three parts with Delta -1 would go to -1,
    // the last with Delta 1 to 3.
    if (to < 0 || to >= FRuleGroup->Macros()->Count()) return;
    part->SetIndex(to);
    RefreshList();
}

// The file is read before anything is changed, so if that throws, the current rule, its file name
// and the caption stay as they were.
void TfraRename::LoadRule(const std::string& FileName) {
    const std::string text = LoadRuleFile(FileName);
    FRuleFileName = FileName;
    SetMacroText(text);
    UpdateCaption();
    RefreshList();
}

void TfraRename::SaveRule(const std::string& FileName) {
    SaveRuleFile(FileName, GetMacroText());
    // Set after the write, so a failed save does not leave the dialog naming a file that was not
    // written.
    FRuleFileName = FileName;
    UpdateCaption();
}

void TfraRename::EditAsText() {
    auto frame = MakeOwned<TfraText>();
    frame->SetCaption(TranslateText("Macro Text"));
    frame->SetBounds(frame->Left(), frame->Top(), 720, 480);
    auto popup = MakeOwned<TMacroValuesPopup>();
    popup->SetComponent(frame->mmText);
    frame->mmText->SetPopupMenu(popup.get());
    frame->SetText(GetMacroText());
    frame->PrepareModal({mbOK, mbCancel});
    if (frame->ShowModal() != mrOk) return;
    // A rule is a single line, so breaks typed in the editor are removed and not turned into
    // blanks: "a", a break and "b" become "ab". Cancelling has already returned above, leaving the
    // rule untouched.
    std::string text = StringReplace(frame->GetText(), "\n", "", {rfReplaceAll});
    text = StringReplace(text, "\r", "", {rfReplaceAll});
    SetMacroText(text);
    RefreshList();
}

void TfraRename::FillRulesMenu() {
    TMenuItem* items = pmMenu->Items();
    // Runs backwards because deleting an entry shifts the ones after it.
    for (int i = items->Count() - 1; i >= 0; --i)
        if (items->Items(i)->Tag() == MenuTagRule) delete items->Items(i);
    for (const std::string& folder : {ResourceRulesFolder(), UserRulesFolder()}) {
        std::vector<std::string> files;
        std::error_code ec;
        // With the error code given, a folder that is missing or unreadable yields no entries
        // instead of an exception, and its section is left out.
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
            if (entry.is_regular_file(ec) && SameText(entry.path().extension().string(), RuleExtension))
                files.push_back(entry.path().string());
        // Directory order is not defined, so the files are sorted for a steady menu. The
        // comparison goes by bytes, which puts "Zoo" before "abc".
        std::sort(files.begin(), files.end());
        if (files.empty()) continue;
        auto* line = new TMenuItem(this);
        line->SetCaption("-");
        line->SetTag(MenuTagRule);
        items->Add(line);
        for (const std::string& file : files) {
            auto* item = new TMenuItem(this);
            item->SetCaption(std::filesystem::path(file).stem().string());
            item->SetHint(file);
            item->SetTag(MenuTagRule);
            // The path is captured by value, since the list of files is gone by the time the entry
            // is clicked.
            item->OnClick = [this, file](TObject*) { LoadRule(file); };
            items->Add(item);
        }
    }
}

} // namespace zf
