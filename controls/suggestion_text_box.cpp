#include "controls/suggestion_text_box.h"

#include <algorithm>
#include <vector>

#include "controls/delayed_click.h"
#include "controls/mac_string_list_box.h"
#include "controls/popup_menu.h"
#include "framework/hashed_string_list.h"
#include "framework/translation.h"
#include "framework/safe_file.h"
#include "framework/wide_file.h"
#include "platform/lcl/keys.h"
#include "platform/lcl/menus.h"
#include "rtl/file_stream.h"
#include "rtl/string_utils.h"
#include "rtl/utf8.h"
#include "vector/controls/list_box.h"
#include "vector/scene/kit_timers.h"
#include "vector/scene/shapes.h"

namespace zf {

ZF_PUBLISHED(TvxMacSuggestionTextBox) {
    using C = TvxMacSuggestionTextBox;
    c.Property("FileName", &C::FileName, &C::SetFileName);
    c.Property("AutoSave", &C::AutoSave, &C::SetAutoSave).Default(true);
    c.Property("SuggestionText", &C::SuggestionText, &C::SetSuggestionText);
    c.Property("DelayInterval", &C::DelayInterval, &C::SetDelayInterval).Default(350);
    c.Property("MaxSuggestions", &C::MaxSuggestions, &C::SetMaxSuggestions).Default(40u);
}

ZF_PUBLISHED(TvxMacSuggestionRoundTextBox) {}

std::string VocabularyBytes(const TMyHashedStringList& Entries) {
    std::string bytes = "\xFF\xFE";
    for (int i = 0; i < Entries.Count(); ++i) {
        std::u16string line = Utf8ToUtf16(Entries.Strings(i)) + u"\r\n";
        for (char16_t c : line) {
            bytes += char(c & 0xFF);
            bytes += char(c >> 8);
        }
    }
    return bytes;
}

TvxMacSuggestionTextBox::TvxMacSuggestionTextBox(TComponent* AOwner) : TvxTextBox(AOwner) {}

void TvxMacSuggestionTextBox::AfterConstruction() {
    TvxTextBox::AfterConstruction();
    FSuggestions = Create<TMyHashedStringList>(1024, hfTextIndex | hfNameIndex, true);
    FAutoSave = true;
    FDelayInterval = 350;
    FMaxSuggestions = 40;
    FContextMenu = Create<TPopupMenu>(nullptr);
    auto* remove = Create<TTagMenuItem>(FContextMenu);
    remove->SetCaption(TranslateText("Delete"));
    remove->OnClick = [this](TObject*) {
        DeleteSuggestion(dynamic_cast<TvxListBoxItem*>(FContextMenu->PopupComponent()));
    };
    FContextMenu->Items()->Add(remove);
}

void TvxMacSuggestionTextBox::BeforeDestruction() {
    // The drop-down is a child: it goes before the children are freed by the base step.
    if (FDropDown) FDropDown->ClosePopup();
    FreeAndNil(FDropDown);
    FreeAndNil(FTimer);
    TvxTextBox::BeforeDestruction();
    FreeAndNil(FSuggestions);
    FreeAndNil(FContextMenu);
}

std::string TvxMacSuggestionTextBox::SuggestionText() const {
    std::string text;
    for (int i = 0; i < FSuggestions->Count(); ++i) text += FSuggestions->Strings(i) + "\r\n";
    return text;
}

void TvxMacSuggestionTextBox::SetSuggestionText(const std::string& Value) { FSuggestions->SetText(Value); }

void TvxMacSuggestionTextBox::SetFileName(const std::string& Value) {
    if (Value == FFileName) return;
    FFileName = Value;
    if (FAutoSave) LoadSuggestions();
}

void TvxMacSuggestionTextBox::SetDelayInterval(int Value) {
    if (Value == FDelayInterval) return;
    FDelayInterval = Value;
    if (FTimer) FTimer->SetInterval(uint32_t(std::max(Value, 0)));
}

void TvxMacSuggestionTextBox::LoadSuggestions() {
    if (!WideFileExists(FFileName)) return;
    try {
        FSuggestions->LoadFromFile(FFileName);
    } catch (...) {
        // an unreadable vocabulary only costs the suggestions
    }
}

void TvxMacSuggestionTextBox::SaveSuggestions() {
    if (FFileName.empty()) return;
    if (!WideForceDirectories(WideExtractFilePath(FFileName))) return;
    const std::string bytes = VocabularyBytes(*FSuggestions);
    // Through a temporary file: a save cut short leaves the old vocabulary, never half a file.
    SafeReplaceFile(FFileName, [&](TStream* stream) { stream->WriteBuffer(bytes.data(), int64_t(bytes.size())); },
                    false);
}

void TvxMacSuggestionTextBox::DoSuggestionClicked(TvxListBoxItem* AItem, std::string& AText) {
    if (FOnSuggestionClicked) FOnSuggestionClicked(this, AItem, AText);
}

void TvxMacSuggestionTextBox::DoSuggestedTextChanged(TvxListBoxItem* AItem) {
    if (FOnSuggestedTextChanged) FOnSuggestedTextChanged(this, AItem);
}

bool TvxMacSuggestionTextBox::DropDownOpen() const { return FDropDown && FDropDown->IsOpen(); }

void TvxMacSuggestionTextBox::HideSuggestions() {
    if (DropDownOpen()) FDropDown->ClosePopup();
}

void TvxMacSuggestionTextBox::SetText(const std::string& Value) {
    const std::string old = Text();
    TvxTextBox::SetText(Value);
    if (IsUpdating() || Text() == old) return;
    if (FTimer) FTimer->SetEnabled(false);
    if (!FFileName.empty() && Utf8Length(Text()) >= 2) {
        if (!FTimer) {
            FTimer = Create<TvxTimer>(nullptr);
            FTimer->SetInterval(uint32_t(std::max(FDelayInterval, 0)));
            FTimer->SetOnTimer([this](TObject* Sender) { DelayElapsed(Sender); });
        }
        FTimer->SetEnabled(true);
    } else {
        if (FTimer) FTimer->SetEnabled(false);
        HideSuggestions();
    }
}

void TvxMacSuggestionTextBox::DelayElapsed(TObject*) {
    FTimer->SetEnabled(false);
    ShowSuggestions(false);
}

void TvxMacSuggestionTextBox::ShowSuggestions(bool All) {
    if (FTimer) FTimer->SetEnabled(false);
    std::vector<std::string> found;
    const std::string typed = AnsiUpperCase(Text());
    const int64_t n = int64_t(Utf8Length(Text()));
    for (int i = 0; i < FSuggestions->Count(); ++i) {
        const std::string entry = FSuggestions->Strings(i);
        if (All || (int64_t(Utf8Length(entry)) >= n && AnsiUpperCase(Copy(entry, 1, n)) == typed))
            found.push_back(entry);
    }
    if (found.empty()) {
        HideSuggestions();
        return;
    }
    if (FDropDown) FDropDown->Clear();
    std::stable_sort(found.begin(), found.end(),
                     [](const std::string& a, const std::string& b) { return AnsiCompareText(a, b) < 0; });
    for (const std::string& entry : found) {
        if (!FDropDown) {
            FDropDown = Create<TvxMacStringPopup>(this);
            FDropDown->SetParent(this);
            FDropDown->SetOpacity(0.8f);
            FDropDown->SetStaysOpen(true);
        }
        TvxMacStringListBoxItem* item = FDropDown->Add(entry);
        item->SetOnClick([this](TObject* Sender) { ItemClick(Sender); });
        item->SetPopupMenu(FContextMenu);
    }
    if (FDropDown->IsOpen()) {
        FDropDown->RecalcSize();
        return;
    }
    // Opening moves the focus to the drop-down for a moment; that is no leaving of the box.
    FOpening = true;
    try {
        FDropDown->Popup();
    } catch (...) {
        FOpening = false;
        throw;
    }
    FOpening = false;
    SetFocus();
}

void TvxMacSuggestionTextBox::ApplySuggestion(TvxListBoxItem* AItem, const std::string& AText) {
    BeginUpdate();
    try {
        SetText(AText);
        SetSelStart(CaretPosition());
        SetSelLength(int(Utf8Length(Text())) - SelStart());
        DoSuggestedTextChanged(AItem);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TvxMacSuggestionTextBox::ItemClick(TObject* Sender) {
    auto* item = dynamic_cast<TvxMacStringListBoxItem*>(Sender);
    if (!item || !FDropDown || item->ListBox() != FDropDown->Menu()) return;
    std::string text = item->Text();
    if (AnsiUpperCase(Copy(text, 1, 5)) == "HTML:") text = Copy(text, 6);
    DoSuggestionClicked(item, text);
    ApplySuggestion(item, text);
    if (FOnTyping) FOnTyping(this);
    HideSuggestions();
}

void TvxMacSuggestionTextBox::DeleteSuggestion(TvxListBoxItem* AItem) {
    if (!AItem || !FDropDown || AItem->ListBox() != FDropDown->Menu()) return;
    const int index = FSuggestions->IndexOf(AItem->Text());
    if (index < 0) return;
    FSuggestions->Delete(index);
    AItem->Free();
    if (FContextMenu->PopupComponent() == AItem) FContextMenu->SetPopupComponent(nullptr);
    if (FAutoSave) SaveSuggestions();
}

void TvxMacSuggestionTextBox::KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) {
    if (Key != VK_RETURN || !DropDownOpen()) {
        TvxTextBox::KeyDown(Key, KeyChar, Shift);
        return;
    }
    TvxMacStringListBox* list = FDropDown->Menu();
    TvxListBoxItem* chosen = list->Selected();
    if (!chosen && list->Count() > 0) chosen = list->ItemByIndex(0);
    if (chosen) {
        ApplySuggestion(chosen, chosen->Text());
        if (FOnTyping) FOnTyping(this);
    } else {
        TvxTextBox::KeyDown(Key, KeyChar, Shift);
    }
    HideSuggestions();
}

void TvxMacSuggestionTextBox::KeyUp(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) {
    if (Shift.Empty() && DropDownOpen()) {
        TvxMacStringListBox* list = FDropDown->Menu();
        if (Key == VK_ESCAPE) {
            HideSuggestions();
            Key = 0;
            KeyChar = 0;
        } else if ((Key == VK_DOWN || Key == VK_UP) && list->Count() > 0) {
            BeginUpdate();
            if (TvxListBoxItem* old = list->Selected()) old->MouseLeave();
            list->SetHideSelection(false);
            int index = list->ItemIndex();
            if (Key == VK_DOWN) {
                if (index == list->Count() - 1) list->SetItemIndex(-1);
                list->SetItemIndex(list->ItemIndex() + 1);
            } else {
                if (index <= 0) list->SetItemIndex(list->Count());
                list->SetItemIndex(std::min(list->ItemIndex(), list->Count()) - 1);
            }
            if (TvxListBoxItem* now = list->Selected()) now->MouseEnter();
            Key = 0;
            KeyChar = 0;
            EndUpdate();
        }
    }
    TvxTextBox::KeyUp(Key, KeyChar, Shift);
}

void TvxMacSuggestionTextBox::Learn() {
    const std::string word = Trim(Text());
    if (Utf8Length(word) >= 2 && FSuggestions->IndexOf(Text()) < 0 && FSuggestions->IndexOf(word) < 0) {
        FSuggestions->Add(word);
        // A full list drops its oldest entries, so that the box keeps learning.
        while (FSuggestions->Count() > int64_t(FMaxSuggestions) && FSuggestions->Count() > 0)
            FSuggestions->Delete(0);
    }
    try {
        SaveSuggestions();
    } catch (...) {
        // leaving the box must not fail because the vocabulary could not be written
    }
}

void TvxMacSuggestionTextBox::KillFocus() {
    TvxTextBox::KillFocus();
    if (IsDestroying() || IsUpdating() || FOpening) return;
    if (FTimer) FTimer->SetEnabled(false);
    if (DropDownOpen()) {
        FDropDown->ClosePopup();
        FreeAndNil(FDropDown);
    }
    if (FAutoSave) Learn();
}

void TvxMacSuggestionRoundTextBox::ApplyStyle() {
    TvxMacSuggestionTextBox::ApplyStyle();
    if (auto* back = dynamic_cast<TvxRectangle*>(FBackgroundPart)) {
        const float radius = std::min(Width(), Height()) / 2;
        back->SetxRadius(radius);
        back->SetyRadius(radius);
    }
}

void TvxMacSuggestionRoundTextBox::ApplyTextPadding(TvxRect& R) {
    TvxMacSuggestionTextBox::ApplyTextPadding(R);
    if (!FBackgroundPart) ApplyStyle();
    if (auto* back = dynamic_cast<TvxRectangle*>(FBackgroundPart)) {
        R.Left += back->xRadius() / 2;
        R.Right -= back->xRadius() / 2;
    }
}

} // namespace zf
