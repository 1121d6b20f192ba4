#include "vector/controls/designers/lang_designer.h"

#include <filesystem>

#include "framework/safe_file.h"
#include "platform/lcl/application.h"
#include "platform/lcl/dialogs.h"
#include "rtl/exceptions.h"
#include "rtl/file_stream.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "rtl/utf8.h"
#include "vector/controls/buttons.h"
#include "vector/controls/designers/design_parts.h"
#include "vector/controls/list_box.h"
#include "vector/controls/panels.h"
#include "vector/controls/popup_box.h"
#include "vector/controls/text_box.h"
#include "vector/controls/text_control.h"
#include "vector/controls/wide_strings.h"
#include "vector/controls/windows.h"
#include "vector/scene/background.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/lang.h"
#include "vector/scene/scene_host.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxLangDesigner)

TvxLangDesigner* vxLangDesigner = nullptr;

namespace {

// Text files read here are outside input: anything larger is refused before it is read.
constexpr std::uintmax_t MaxTextFileSize = 16u << 20;


void ReportError(TObject* sender) {
    if (Application) Application->HandleException(sender);
}

// Writes the file through a private temporary copy, so that it takes the name only once complete.
void SafeSave(const std::string& fileName, const std::function<void(const std::string&)>& save) {
    const std::string folder = MakePrivateTempFolder("zf-lang-");
    const std::string temp = folder + "file";
    struct Cleanup {
        std::string Folder;
        ~Cleanup() {
            std::error_code ec;
            std::filesystem::remove_all(Folder, ec);
        }
    } cleanup{folder};
    save(temp);
    SafeReplaceFile(
        fileName,
        [&](TStream* out) {
            TFileStream in(temp, fmOpenRead);
            if (in.Size() > 0) out->CopyFrom(&in, in.Size());
        },
        false);
}

void CheckTextFile(const std::string& fileName) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(fileName, ec);
    if (ec) throw Exception("Cannot open \"" + fileName + "\".");
    if (size > MaxTextFileSize) throw Exception("The file \"" + fileName + "\" is too large.");
}

} // namespace

TvxLangDesigner::TvxLangDesigner(TComponent* AOwner) : TForm(AOwner) {}

TvxLangDesigner::~TvxLangDesigner() {
    if (vxLangDesigner == this) vxLangDesigner = nullptr;
}

void TvxLangDesigner::AfterConstruction() {
    TForm::AfterConstruction();
    SetCaption("Vecturo Lang Designer");
    SetBorderStyle(bsNone);
    SetBounds(0, 0, 586, 488);
    SetPosition(poScreenCenter);
    BuildScene();
}

void TvxLangDesigner::BuildScene() {
    FRoot = MakeDesignScene(this, FScene, true);
    FHud = DesignPart<TvxHudWindow>(this, FRoot, vaClient, 586, 488);
    FHud->SetText("Language Designer");
    FHud->Margins()->SetRect({13, 35, 13, 13});

    auto* bar = DesignPart<TvxToolBar>(this, FHud, vaTop, 560, 34);
    bar->Margins()->SetRect({4, 4, 4, 4});
    auto button = [this](TvxObject* parent, TvxAlign align, float w, const std::string& text, TNotifyEvent click) {
        auto* b = DesignPart<TvxHudButton>(this, parent, align, w, 22);
        b->SetText(text);
        b->SetAutoTranslate(false);
        b->Margins()->SetRect({3, 3, 3, 3});
        b->SetOnClick(std::move(click));
        return b;
    };
    auto label = [this](TvxObject* parent, float w, const std::string& text) {
        auto* l = DesignPart<TvxHudLabel>(this, parent, vaLeft, w, 22);
        l->SetText(text);
        l->SetAutoTranslate(false);
        return l;
    };
    FLayoutSelect = DesignPart<TvxLayout>(this, bar, vaClient, 550, 26);
    label(FLayoutSelect, 110, "Select Language:");
    FLangList = DesignPart<TvxHudPopupBox>(this, FLayoutSelect, vaLeft, 120, 22);
    FLangList->SetOnChange([this](TObject* s) { langListChange(s); });
    button(FLayoutSelect, vaLeft, 120, "Add Language...", [this](TObject* s) { btnAddNewLangClick(s); });

    FLayoutAdd = DesignPart<TvxLayout>(this, bar, vaClient, 550, 26);
    label(FLayoutAdd, 150, "Two letter of language:");
    FInputLang = DesignPart<TvxHudTextBox>(this, FLayoutAdd, vaLeft, 80, 22);
    button(FLayoutAdd, vaLeft, 50, "Add", [this](TObject* s) { btnAddLangClick(s); });
    button(FLayoutAdd, vaLeft, 110, "From txt-file...", [this](TObject* s) { btnLoadTxtClick(s); });
    FBtnCancalAdd = button(FLayoutAdd, vaLeft, 24, "x", [this](TObject* s) { btnCancalAddClick(s); });
    FBtnCancalAdd->SetVisible(false);

    FLayoutAddText = DesignPart<TvxLayout>(this, bar, vaClient, 550, 26);
    label(FLayoutAddText, 120, "New original text:");
    FInputAddText = DesignPart<TvxHudTextBox>(this, FLayoutAddText, vaLeft, 200, 22);
    button(FLayoutAddText, vaLeft, 50, "Add", [this](TObject* s) { btnAddTextClick(s); });
    button(FLayoutAddText, vaLeft, 24, "x", [this](TObject* s) { btnCancelAddTextClick(s); });
    FLayoutAddText->SetVisible(false);

    auto* bottom = DesignPart<TvxLayout>(this, FHud, vaBottom, 560, 28);
    button(bottom, vaLeft, 110, "Scan for strings", [this](TObject* s) { btnCollectClick(s); });
    button(bottom, vaLeft, 160, "Create txt-file template....", [this](TObject* s) { btnCreateTemplateClick(s); });
    button(bottom, vaRight, 110, "Save lng-file...", [this](TObject* s) { btnSaveLngClick(s); });
    button(bottom, vaRight, 110, "Load lng-file...", [this](TObject* s) { btnLoadLngClick(s); });
    auto* side = DesignPart<TvxLayout>(this, FHud, vaRight, 30, 300);
    button(side, vaTop, 26, "+", [this](TObject* s) { btnAddItemClick(s); });
    button(side, vaTop, 26, "-", [this](TObject* s) { btnRemoveItemClick(s); });

    FOriginalList = DesignPart<TvxHudListBox>(this, FHud, vaClient, 500, 300);
    FOriginalList->Padding()->SetRect({5, 5, 5, 5});

    FSaveDialog1 = Create<TSaveDialog>(this);
    FSaveDialog1->SetDefaultExt("txt");
    FSaveDialog1->SetFilter("Text files|*.txt");
    FOpenDialog1 = Create<TOpenDialog>(this);
    FOpenDialog1->SetFilter("Text Files|*.txt");
    FOpenDialog2 = Create<TOpenDialog>(this);
    FOpenDialog2->SetFilter("Lang file|*.lng");
    FSaveDialog2 = Create<TSaveDialog>(this);
    FSaveDialog2->SetDefaultExt("lng");
    FSaveDialog2->SetFilter("Lang file|*.lng");
    // The designer's own texts are never translated, nor collected by a scan.
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* control = dynamic_cast<TvxControl*>(Components(i))) control->SetAutoTranslate(false);
}

void TvxLangDesigner::Notification(TComponent* AComponent, TOperation Operation) {
    TForm::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FLang) {
        FLang = nullptr;
        FOriginalList->Clear();
    }
}

void TvxLangDesigner::SetLang(TvxLang* Value) {
    if (FLang) FLang->RemoveFreeNotification(this);
    FLang = Value;
    if (FLang) FLang->FreeNotification(this);
    FillLangList(FLang ? FLang->Lang() : std::string());
    ShowSelectOrAdd();
}

std::string TvxLangDesigner::SelectedLang() const {
    const int i = FLangList->ItemIndex();
    return i >= 0 && i < FLangList->Items()->Count() ? FLangList->Items()->Strings(i) : std::string();
}

void TvxLangDesigner::FillLangList(const std::string& Select) {
    ++FBuilding;
    FLangList->Items()->Clear();
    if (FLang)
        for (int i = 0; i < FLang->Resources()->Count(); ++i) FLangList->Items()->Add(FLang->Resources()->Strings(i));
    FLangList->SetItemIndex(FLangList->Items()->IndexOf(Select));
    --FBuilding;
}

void TvxLangDesigner::ShowSelectOrAdd() {
    const bool any = FLang && FLang->Resources()->Count() > 0;
    FLayoutAdd->SetVisible(!any);
    FLayoutSelect->SetVisible(any);
}

TvxTextBox* TvxLangDesigner::TranslateBox(int Row) const {
    TvxListBoxItem* item = FOriginalList->ItemByIndex(Row);
    return item ? dynamic_cast<TvxTextBox*>(item->TagObject()) : nullptr;
}

void TvxLangDesigner::RebuildRows() {
    ++FBuilding;
    FOriginalList->Clear();
    if (!FLang) {
        --FBuilding;
        return;
    }
    if (FLang->Original()->Count() == 0) {
        CollectLangStart();
        UpdateLang();
        if (TStringList* found = CollectLangStrings()) FLang->Original()->Assign(found);
        CollectLangFinish();
    }
    const std::string language = SelectedLang();
    TStringList* table = language.empty() ? nullptr : FLang->LangIndex(language);
    for (int i = 0; i < FLang->Original()->Count(); ++i) {
        const std::string text = FLang->Original()->Strings(i);
        auto* row = Create<TvxListBoxItem>(this);
        FOriginalList->AddObject(row);
        row->SetAutoTranslate(false);
        row->SetHeight(34);
        row->SetText("");
        row->SetTagString(text);
        auto* source = DesignPart<TvxLabel>(this, row, vaLeft, 204, 28);
        source->SetAutoTranslate(false);
        source->SetText(text);
        source->SetHitTest(false);
        source->Margins()->SetRect({3, 3, 3, 3});
        auto* box = DesignPart<TvxTextBox>(this, row, vaClient, 200, 28);
        box->SetResource("langtextbox");
        box->Margins()->SetRect({3, 3, 3, 3});
        row->SetTagObject(box);
        if (language.empty() || FLang->Resources()->Count() == 0) {
            box->SetVisible(false);
        } else if (table) {
            box->SetText(table->Values(text));
            box->SetOnChange([this, row, box](TObject*) { TranslationChanged(row, box); });
        }
    }
    --FBuilding;
}

void TvxLangDesigner::TranslationChanged(TvxListBoxItem* Row, TvxTextBox* Box) {
    if (FBuilding || !FLang) return;
    const std::string language = SelectedLang();
    TStringList* table = language.empty() ? nullptr : FLang->LangIndex(language);
    if (!table) return;
    // The edited box's own row names the text, whichever row happens to be selected.
    const std::string text = Row->TagString();
    const int at = table->IndexOfName(text);
    if (at >= 0) table->SetValueFromIndex(at, Box->Text());
    else table->Add(text + "=" + Box->Text());
}

void TvxLangDesigner::btnAddNewLangClick(TObject*) {
    FLayoutAdd->SetVisible(true);
    FLayoutSelect->SetVisible(false);
    FBtnCancalAdd->SetVisible(FLang && FLang->Resources()->Count() > 0);
    FInputLang->SetText("");
    FInputLang->SetFocus();
}

void TvxLangDesigner::btnCancalAddClick(TObject*) {
    if (FLang && FLang->Resources()->Count() > 0) {
        FLayoutAdd->SetVisible(false);
        FLayoutSelect->SetVisible(true);
    }
}

void TvxLangDesigner::btnAddLangClick(TObject*) {
    if (!FLang || FInputLang->Text().empty()) return;
    // Two characters, counted as characters and not bytes.
    const std::u32string wide = Utf8ToUtf32(FInputLang->Text());
    const std::string code = Utf32ToUtf8(wide.substr(0, 2));
    FLang->AddLang(code);
    FillLangList(code);
    if (FLangList->ItemIndex() < 0)
        for (int i = 0; i < FLangList->Items()->Count(); ++i)
            if (AnsiSameText(FLangList->Items()->Strings(i), code)) FLangList->SetItemIndex(i);
    RebuildRows();
    ShowSelectOrAdd();
}

void TvxLangDesigner::langListChange(TObject*) {
    if (!FBuilding) RebuildRows();
}

void TvxLangDesigner::btnAddItemClick(TObject*) {
    FLayoutAdd->SetVisible(false);
    FLayoutSelect->SetVisible(false);
    FLayoutAddText->SetVisible(true);
    FInputAddText->SetText("");
    FInputAddText->SetFocus();
    RebuildRows();
}

void TvxLangDesigner::btnCancelAddTextClick(TObject*) {
    ShowSelectOrAdd();
    FLayoutAddText->SetVisible(false);
}

void TvxLangDesigner::btnAddTextClick(TObject* Sender) {
    btnCancelAddTextClick(Sender);
    if (!FLang) return;
    FLang->Original()->Add(FInputAddText->Text());
    RebuildRows();
    if (FOriginalList->Count() > 0) FOriginalList->SetItemIndex(FOriginalList->Count() - 1);
}

void TvxLangDesigner::btnRemoveItemClick(TObject*) {
    TvxListBoxItem* row = FOriginalList->Selected();
    if (!FLang || !row) return;
    const int at = FLang->Original()->IndexOf(row->TagString());
    if (at >= 0) FLang->Original()->Delete(at);
    RebuildRows();
}

void TvxLangDesigner::btnCollectClick(TObject*) {
    if (!FLang) return;
    CollectLangStart();
    UpdateLang();
    if (TStringList* found = CollectLangStrings())
        for (int i = 0; i < found->Count(); ++i)
            if (FLang->Original()->IndexOf(found->Strings(i)) < 0) FLang->Original()->Add(found->Strings(i));
    CollectLangFinish();
    RebuildRows();
}

void TvxLangDesigner::btnCreateTemplateClick(TObject*) {
    if (!FLang || !FSaveDialog1->Execute()) return;
    TvxWideStringList lines;
    for (int i = 0; i < FLang->Original()->Count(); ++i) lines.Add(FLang->Original()->Strings(i) + "=");
    try {
        SafeSave(FSaveDialog1->FileName(), [&](const std::string& temp) { lines.SaveToFile(temp); });
    } catch (const Exception&) {
        ReportError(this);
    }
}

void TvxLangDesigner::btnLoadTxtClick(TObject*) {
    if (!FLang || !FOpenDialog1->Execute()) return;
    const std::string name = FInputLang->Text();
    FLang->AddLang(name);
    FillLangList(name);
    RebuildRows();
    FLayoutAdd->SetVisible(false);
    FLayoutSelect->SetVisible(true);
    TvxWideStringList lines;
    try {
        CheckTextFile(FOpenDialog1->FileName());
        lines.LoadFromFile(FOpenDialog1->FileName());
    } catch (const Exception&) {
        ReportError(this);
        return;
    }
    TStringList* table = FLang->LangIndex(SelectedLang());
    if (!table) return;
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string line = lines.Strings(i);
        const std::string key = lines.Names(i);
        const int at = key.empty() ? -1 : table->IndexOfName(key);
        if (at < 0) table->Add(line);
        else table->SetValueFromIndex(at, line.substr(key.size() + 1));
    }
    RebuildRows();
}

void TvxLangDesigner::btnLoadLngClick(TObject*) {
    if (!FLang || !FOpenDialog2->Execute()) return;
    try {
        CheckTextFile(FOpenDialog2->FileName());
        FLang->LoadFromFile(FOpenDialog2->FileName());
    } catch (const Exception&) {
        ReportError(this);
    }
    FillLangList(SelectedLang());
    RebuildRows();
}

void TvxLangDesigner::btnSaveLngClick(TObject*) {
    if (!FLang || !FSaveDialog2->Execute()) return;
    try {
        SafeSave(FSaveDialog2->FileName(), [&](const std::string& temp) { FLang->SaveToFile(temp); });
    } catch (const Exception&) {
        ReportError(this);
    }
}

void TvxLangDesigner::btnAddClick(TObject*) {
    Create<TvxListBox>(this);
}

void ShowDsgnLang(TvxLang* Lang) {
    if (!Lang) return;
    Owned<TvxLangDesigner> form(Create<TvxLangDesigner>(Application));
    vxLangDesigner = form.get();
    form->SetLang(Lang);
    form->RebuildRows();
    form->ShowModal();
    // The form has no OK button: the language chosen when it closes is the one in effect.
    if (form->Lang() && !form->SelectedLang().empty()) form->Lang()->SetLang(form->SelectedLang());
}

} // namespace zf
