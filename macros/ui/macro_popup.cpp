#include "macros/ui/macro_popup.h"

#include <algorithm>
#include <set>
#include <vector>

#include "framework/translation.h"
#include "helpers/number_texts.h"
#include "helpers/ui/message_dialogs.h"
#include "metadata/tag_tables.h"
#include "platform/lcl/application.h"
#include "platform/lcl/controls.h"
#include "rtl/string_utils.h"
#include "rtl/utf8.h"
#include "vector/controls/combo_text_box.h"
#include "vector/controls/memo.h"
#include "vector/controls/text_box.h"
#include "vector/scene/control.h"
#include "xmp/editor/meta_schema.h"
#include "xmp/params/macro_param.h"
#include "xmp/params/macro_param_model.h"
#include "xmp/params/macro_params.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TLinkedPopupMenu)
ZF_IMPLEMENT_CLASS(TMacroValuesPopup)
ZF_IMPLEMENT_CLASS(TvxMacroValuesPopup)

namespace {

struct TEntry {
    const char* Caption;
    const char* Value;
};

// Characters as code points, so carets (which count characters) cut the text right.
std::u32string Wide(const std::string& s) { return Utf8ToUtf32(s); }
std::string Narrow(const std::u32string& s) { return Utf32ToUtf8(s); }

std::u32string Spliced(const std::u32string& text, int at, const std::u32string& piece) {
    const size_t cut = std::min(static_cast<size_t>(std::max(at, 0)), text.size());
    return text.substr(0, cut) + piece + text.substr(cut);
}

// Captions of the schema with "&" shown literally in a menu.
std::string DoubledAmpersands(const std::string& s) {
    std::string out;
    for (char c : s) {
        out += c;
        if (c == '&') out += '&';
    }
    return out;
}

std::string TrimmedAskText(const std::string& text) {
    size_t end = text.size();
    while (end > 0 && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
    return text.substr(0, end);
}

} // namespace

bool IsUserVariableName(const std::string& Name) {
    if (Name.empty()) return false;
    return std::all_of(Name.begin(), Name.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '*'; });
}

bool IsExifTagNumberText(const std::string& Text) { return Text.size() == 4 && IsValidNumberString(Text, true); }

// --- TLinkedPopupMenu ---------------------------------------------------------------------------------------

TLinkedPopupMenu::TLinkedPopupMenu(TComponent* AOwner) : TPopupMenu(AOwner) {}

void TLinkedPopupMenu::AfterConstruction() {
    TPopupMenu::AfterConstruction();
    FComponent = nullptr;
    FAutoComponentDetection = false;
    FClearOnSelect = false;
    FSeparator.clear();
    OnSelecting = nullptr;
    OnSelected = nullptr;
}

void TLinkedPopupMenu::BeforeDestruction() {
    SetComponent(nullptr);
    TPopupMenu::BeforeDestruction();
}

void TLinkedPopupMenu::SetComponent(TComponent* Value) {
    if (FComponent == Value) return;
    if (FComponent) FComponent->RemoveFreeNotification(this);
    FComponent = Value;
    // The menu outlives controls now and then; it must not write into a freed one.
    if (FComponent) FComponent->FreeNotification(this);
}

void TLinkedPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
    TPopupMenu::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FComponent) FComponent = nullptr;
}

void TLinkedPopupMenu::Popup(int X, int Y) {
    if (FAutoComponentDetection) {
        TComponent* on = PopupComponent();
        const bool windowed = dynamic_cast<TWinControl*>(on) || dynamic_cast<TvxControl*>(on);
        SetComponent(windowed ? on : nullptr);
    }
    TPopupMenu::Popup(X, Y);
}

TMenuItem* TLinkedPopupMenu::AddMenuItem(TMenuItem* Parent, const std::string& Caption, const std::string& Value) {
    auto* item = new TMenuItem(this);
    item->SetName("MacroItem" + std::to_string(++FItemCounter));
    item->SetCaption(Caption);
    item->SetHint(Value);
    if (!Value.empty()) item->OnClick = [this](TObject* sender) { ItemClick(sender); };
    Parent->Add(item);
    return item;
}

TMenuItem* TLinkedPopupMenu::AddSeparator(TMenuItem* Parent) { return AddMenuItem(Parent, "-", ""); }

void TLinkedPopupMenu::ItemClick(TObject* Sender) {
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    if (!item) return;
    std::string text = item->Hint();
    if (text.find("%ask:") != std::string::npos) text = TrimmedAskText(text);
    SelectText(text);
}

void TLinkedPopupMenu::SelectText(const std::string& Text) {
    if (OnSelecting) {
        bool cancel = false;
        OnSelecting(this, Text, cancel);
        if (cancel) return;
    }
    FSelectedText = Text;
    InsertText(FComponent, Text);
    if (Application) Application->ProcessMessages();
    if (OnSelected) OnSelected(this);
}

std::string TLinkedPopupMenu::WithSeparator(const std::string& Text, bool ControlHasText) const {
    if (!FClearOnSelect && !FSeparator.empty() && ControlHasText) return FSeparator + Text;
    return Text;
}

void TLinkedPopupMenu::InsertText(TComponent* Control, const std::string& Text) {
    if (!Control) return;
    if (auto* memo = dynamic_cast<TvxMemo*>(Control)) {
        if (FClearOnSelect) memo->SetText("");
        const std::u32string piece = Wide(WithSeparator(Text, !memo->WideText().empty()));
        if (memo->WideText().empty()) {
            memo->SetText(Narrow(piece));
            return;
        }
        // The caret's line gets the text at the caret's column; the other lines stay as they are.
        const int at = memo->PosToTextPos(memo->CaretPosition());
        memo->SetText(Narrow(Spliced(memo->WideText(), at, piece)));
        memo->SetCaretPosition(memo->TextPosToPos(at + static_cast<int>(piece.size())));
        return;
    }
    if (auto* combo = dynamic_cast<TvxComboTextBox*>(Control)) {
        if (FClearOnSelect) combo->SetText("");
        const std::u32string text = Wide(combo->Text());
        const std::u32string piece = Wide(WithSeparator(Text, !text.empty()));
        const int at = combo->SelStart();
        combo->SetSelLength(0);
        combo->SetText(Narrow(Spliced(text, at, piece)));
        combo->SetSelStart(at + static_cast<int>(piece.size()));
        combo->SetSelLength(0);
        combo->Change();
        return;
    }
    if (auto* box = dynamic_cast<TvxCustomTextBox*>(Control)) {
        if (FClearOnSelect) box->SetText("");
        const std::u32string text = Wide(box->Text());
        const std::u32string piece = Wide(WithSeparator(Text, !text.empty()));
        const int at = box->SelStart();
        box->SetSelLength(0);
        box->SetText(Narrow(Spliced(text, at, piece)));
        box->SetCaretPosition(at + static_cast<int>(piece.size()));
        return;
    }
    // Any other windowed control is typed into, character by character.
    auto* win = dynamic_cast<TWinControl*>(Control);
    if (!win || !win->HandleAllocated()) return;
    std::string text = Text;
    if (!FClearOnSelect && !FSeparator.empty()) text = FSeparator + text;
    const std::u32string chars = Wide(text);
    for (size_t i = 0; i < chars.size(); ++i) {
        std::string key = Narrow(chars.substr(i, 1));
        win->UTF8KeyPress(key);
        if ((i + 1) % 7 == 0 && Application) Application->ProcessMessages();
    }
}

// --- TMacroValuesPopup ---------------------------------------------------------------------------------------

TMacroValuesPopup::TMacroValuesPopup(TComponent* AOwner) : TLinkedPopupMenu(AOwner) {}

void TMacroValuesPopup::AfterConstruction() {
    TLinkedPopupMenu::AfterConstruction();
    FAllowUserVariables = false;
    BuildMenu();
}

void TMacroValuesPopup::BeforeDestruction() { TLinkedPopupMenu::BeforeDestruction(); }

void TMacroValuesPopup::SetAllowUserVariables(bool Value) {
    if (FAllowUserVariables == Value) return;
    FAllowUserVariables = Value;
    BuildMenu();
}

TMenuItem* TMacroValuesPopup::AddSubMenu(TMenuItem* Parent, const std::string& Caption) {
    return AddMenuItem(Parent, Caption, "");
}

TMenuItem* TMacroValuesPopup::AddActionItem(TMenuItem* Parent, const std::string& Caption,
                                            std::function<void()> Action) {
    TMenuItem* item = AddMenuItem(Parent, Caption, "");
    item->OnClick = [Action](TObject*) { Action(); };
    return item;
}

namespace {

void AddEntries(TMacroValuesPopup* popup, TMenuItem* parent, const std::vector<TEntry>& entries,
                const std::string& prefix = "") {
    for (const TEntry& e : entries) {
        if (std::string(e.Caption) == "-")
            popup->AddSeparator(parent);
        else
            popup->AddMenuItem(parent, TranslateText(e.Caption), prefix + e.Value);
    }
}

// The names of the tag tables, sorted without regard to case, each once.
std::vector<std::string> SortedTagNames(std::initializer_list<int> tables) {
    std::vector<std::string> names;
    for (int table : tables) {
        int count = 0;
        const TTagEntry* rows = TagTableRows(table, count);
        for (int i = 0; i < count; ++i)
            if (rows[i].Name && *rows[i].Name) names.emplace_back(rows[i].Name);
    }
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
    names.erase(std::unique(names.begin(), names.end(),
                            [](const std::string& a, const std::string& b) { return SameText(a, b); }),
                names.end());
    return names;
}

} // namespace

void TMacroValuesPopup::BuildMenu() {
    Items()->Clear();
    BuildImageMenu(AddSubMenu(Items(), TranslateText("&Image")));
    BuildDateTimeMenu(AddSubMenu(Items(), TranslateText("&Date/Time")));
    AddSeparator(Items());
    if (MetaSchemaModel) {
        TMetaSchemaGroups* groups = MetaSchemaModel->Groups();
        for (int g = 0; g < groups->Count(); ++g) {
            TMetaSchemaGroup* group = groups->Items(g);
            TMenuItem* sub = AddSubMenu(Items(), TranslateText(group->GroupName()));
            for (int i = 0; i < group->Items()->Count(); ++i) {
                TMetaSchemaItem* item = group->Items()->Items(i);
                if (item->Caption().empty() && XMPModel) {
                    item->SetParam(XMPModel->FindCommand(item->MetaProperty(), true));
                    if (item->Param()) item->SetCaption(item->Param()->ParamName());
                }
                AddMenuItem(sub, DoubledAmpersands(TranslateText(item->Caption())), "%xmp:" + item->MetaProperty());
            }
        }
    }
    AddSeparator(Items());
    AddMenuItem(Items(), TranslateText("&Sequence Number"), "%ImageNumber");
    BuildAdvancedMenu(AddSubMenu(Items(), TranslateText("&Advanced")), true);
}

void TMacroValuesPopup::BuildImageMenu(TMenuItem* Parent) {
    Parent->Clear();
    AddEntries(this, Parent,
               {{"&File Name (Original filename)", "%FileName"},
                {"&File Number (Numeric part of filename)", "%FileNumber"},
                {"&File Extension (Original file extension)", "%FileExtension"},
                {"&File Size", "%ImageFileSize"},
                {"&File Size (in KB)", "%ImageFileSizeKB"},
                {"&File Size (Short)", "%ImageFileSizeShort"},
                {"&File Date Stamp", "%ImageFileStamp"},
                {"&File Path", "%FilePath"},
                {"&File Drive", "%FileDrive"},
                {"&File Directory Name", "%FileDirectoryName"},
                {"&File Folder Name", "%FileFolderName"},
                {"-", ""},
                {"&Image Medium Type", "%ImageMediumType"},
                {"&Image Medium Serial Number", "%ImageMediumSerial"},
                {"&Image Medium Name", "%ImageMediumName"},
                {"-", ""},
                {"&Image Dimensions (width x height)", "%ImageDimension"},
                {"&Image Width", "%ImageWidth"},
                {"&Image Height", "%ImageHeight"},
                {"&Image Aspect Ratio", "%ImageAspectRatio"},
                {"-", ""},
                {"&Image Has GPS", "%ImageHasGPS"},
                {"&Image GPS Latitude", "%ImageGPSLatitude"},
                {"&Image GPS Longitude", "%ImageGPSLongitude"},
                {"&Image GPS Altitude", "%ImageGPSAltitude"},
                {"-", ""},
                {"&Image Import Date", "%ImageImportDate"},
                {"&Image Last Update", "%ImageLastUpdate"}});
}

void TMacroValuesPopup::BuildDateTimeMenu(TMenuItem* Parent) {
    Parent->Clear();
    const TEntry sources[] = {{"&Photo Date/Time", "%"},
                              {"&Import Date/Time", "%importdate:"},
                              {"&Last Update Date/Time", "%lastupdate:"},
                              {"&System Date/Time", "#system:"}};
    for (const TEntry& s : sources) BuildDatePartMenu(AddSubMenu(Parent, TranslateText(s.Caption)), s.Value);
}

void TMacroValuesPopup::AddDayParts(TMenuItem* Parent, const std::string& Prefix) {
    AddEntries(this, Parent,
               {{"&Day Number", "d"},
                {"&Day Number; 2 positions", "dd"},
                {"&Abbreviated Day Name", "ddd"},
                {"&Full Day Name", "dddd"},
                {"&Day of the Week", "dw"}},
               Prefix);
}

void TMacroValuesPopup::AddMonthParts(TMenuItem* Parent, const std::string& Prefix) {
    AddEntries(this, Parent,
               {{"&Month Number", "m"},
                {"&Month Number; 2 positions", "mm"},
                {"&Abbreviated Month Name", "mmm"},
                {"&Full Month Name", "mmmm"}},
               Prefix);
}

void TMacroValuesPopup::AddYearParts(TMenuItem* Parent, const std::string& Prefix) {
    AddEntries(this, Parent, {{"&Year Number; 2 positions", "yy"}, {"&Year Number; 4 positions", "yyyy"}}, Prefix);
}

void TMacroValuesPopup::AddQuarterParts(TMenuItem* Parent, const std::string& Prefix) {
    AddEntries(this, Parent, {{"&Quarter in Year", "q"}}, Prefix);
}

void TMacroValuesPopup::AddWeekParts(TMenuItem* Parent, const std::string& Prefix) {
    AddEntries(this, Parent, {{"&Week in Year", "w"}, {"&Week in Year; 2 positions", "ww"}}, Prefix);
}

void TMacroValuesPopup::AddHourParts(TMenuItem* Parent, const std::string& Prefix) {
    AddEntries(this, Parent,
               {{"&Hours (24hr clock)", "h"},
                {"&Hours (24hr clock); 2 positions", "hh"},
                {"&Hours (12hr clock)", "h12"},
                {"&Hours (12hr clock); 2 positions", "hh12"}},
               Prefix);
}

void TMacroValuesPopup::AddMinuteParts(TMenuItem* Parent, const std::string& Prefix) {
    AddEntries(this, Parent, {{"&Minutes", "n"}, {"&Minutes; 2 positions", "nn"}}, Prefix);
}

void TMacroValuesPopup::AddSecondParts(TMenuItem* Parent, const std::string& Prefix) {
    AddEntries(this, Parent, {{"&Seconds", "s"}, {"&Seconds; 2 positions", "ss"}}, Prefix);
}

void TMacroValuesPopup::AddFractionParts(TMenuItem* Parent, const std::string& Prefix) {
    AddEntries(this, Parent, {{"&Milliseconds", "zzz"}, {"&AM/PM indicator", "am"}}, Prefix);
}

void TMacroValuesPopup::BuildDatePartMenu(TMenuItem* Parent, const std::string& Prefix) {
    AddDayParts(Parent, Prefix);
    AddSeparator(Parent);
    AddMonthParts(Parent, Prefix);
    AddSeparator(Parent);
    AddYearParts(Parent, Prefix);
    AddQuarterParts(Parent, Prefix);
    AddWeekParts(Parent, Prefix);
    AddSeparator(Parent);
    AddHourParts(Parent, Prefix);
    AddSeparator(Parent);
    AddMinuteParts(Parent, Prefix);
    AddSeparator(Parent);
    AddSecondParts(Parent, Prefix);
    AddSeparator(Parent);
    AddFractionParts(Parent, Prefix);
}

void TMacroValuesPopup::BuildCatalogMenu(TMenuItem* Parent) {
    Parent->Clear();
    AddEntries(this, Parent,
               {{"&Item Rating", "%ImageRating"},
                {"&Item Color Label", "%ImageLabel"},
                {"&Item Bookmarked", "%ImageBookmarked"},
                {"&Number of Catalog Label", "%Assignments"},
                {"&Item Has Labels", "%ImageHasCatLabels"},
                {"&Item Has Recipe", "%ImageHasRecipe"},
                {"&Item In-Sync", "%ImageInSync"},
                {"-", ""},
                {"&Catalog Label List", "%CatalogLabelList"},
                {"&Portfolio List", "%CatalogPortfolioList"},
                {"&Version Placeholder List", "%CatalogPlaceholderList"}});
}

void TMacroValuesPopup::BuildAdvancedMenu(TMenuItem* Parent, bool WithConditions) {
    Parent->Clear();
    BuildExifMenu(AddSubMenu(Parent, TranslateText("&Exif (If available)")), WithConditions);
    BuildIPTCMenu(AddSubMenu(Parent, TranslateText("&Iptc (If available)")), WithConditions);
    BuildGPSMenu(AddSubMenu(Parent, TranslateText("&Gps (If available)")), WithConditions);
    BuildXMPMenu(AddSubMenu(Parent, TranslateText("&XMP (If available)")), WithConditions);
    if (FAllowUserVariables) {
        AddSeparator(Parent);
        AddActionItem(Parent, TranslateText("&User Input Variable"), [this] { AskUserVariable(); });
    }
}

void TMacroValuesPopup::BuildExifMenu(TMenuItem* Parent, bool WithConditions) {
    Parent->Clear();
    if (WithConditions)
        AddEntries(this, Parent,
                   {{"&If Metadata Exists", "%MetaExists"},
                    {"&End If Metadata Exists", "%/MetaExists"},
                    {"&If Not Metadata Exists", "%NotMetaExists"},
                    {"&End If Not Metadata Exists", "%/NotMetaExists"},
                    {"-", ""},
                    {"&If Exif Exists", "%EXIFExists"},
                    {"&End If Exif Exists", "%/EXIFExists"},
                    {"&If Not Exif Exists", "%NotEXIFExists"},
                    {"&End If Not Exif Exists", "%/NotEXIFExists"},
                    {"-", ""},
                    {"&Exif String", "%ImageEXIF"},
                    {"&Short Exif String", "%ShortImageExif"},
                    {"-", ""}});
    AddEntries(this, Parent,
               {{"&Camera Make", "%exif:Make"},
                {"&Camera Model", "%exif:Model"},
                {"&ISO Value", "%exif:ISOSpeedRatings"},
                {"&Exposure", "%exif:ExposureTime"},
                {"&Focal Length", "%exif:FocalLength"},
                {"&F-Number", "%exif:FNumber"},
                {"&Flash Used?", "%exif:Flash"},
                {"&Lens Information", "%exif:LensInfo"}});
    if (WithConditions) {
        AddSeparator(Parent);
        AddActionItem(Parent, TranslateText("&Custom Exif tag by number"), [this] { AskExifTagNumber(); });
        AddActionItem(Parent, TranslateText("&Custom Exif Maker Note"), [this] { AskMakerNoteName(); });
    }
    AddSeparator(Parent);
    const struct {
        const char* Caption;
        std::initializer_list<int> Tables;
        const char* Prefix;
    } lists[] = {{"&Exif Information", {0}, "%exif:"},
                 {"&Canon Maker Notes", {5, 6, 7, 8, 9, 10, 11, 12, 14, 13}, "%exifmakernote:"},
                 {"&Nikon Maker Notes", {4}, "%exifmakernote:"},
                 {"&Panasonic Maker Notes", {19}, "%exifmakernote:"}};
    for (const auto& l : lists) {
        TMenuItem* sub = AddSubMenu(Parent, TranslateText(l.Caption));
        for (const std::string& name : SortedTagNames(l.Tables)) AddMenuItem(sub, name, l.Prefix + name);
    }
}

namespace {

// The condition pair entries and the tag list of the IPTC and GPS menus.
void BuildTagFamilyMenu(TMacroValuesPopup* popup, TMenuItem* parent, bool withConditions, const std::string& family,
                        const std::string& listCaption, int table, const std::string& prefix) {
    parent->Clear();
    TMenuItem* list = parent;
    if (withConditions) {
        popup->AddMenuItem(parent, TranslateText("&If " + family + " Exists"), "%" + family + "Exists");
        popup->AddMenuItem(parent, TranslateText("&End If " + family + " Exists"), "%/" + family + "Exists");
        popup->AddMenuItem(parent, TranslateText("&If Not " + family + " Exists"), "%Not" + family + "Exists");
        popup->AddMenuItem(parent, TranslateText("&End If Not " + family + " Exists"), "%/Not" + family + "Exists");
        popup->AddSeparator(parent);
        list = popup->AddMenuItem(parent, TranslateText(listCaption), "");
    }
    for (const std::string& name : SortedTagNames({table})) popup->AddMenuItem(list, name, prefix + name);
}

void AddParamEntries(TMacroValuesPopup* popup, TMenuItem* parent, TMacroParams* params) {
    if (!params) return;
    std::vector<TMacroParam*> sorted;
    for (int i = 0; i < params->Count(); ++i) sorted.push_back(params->Items(i));
    std::stable_sort(sorted.begin(), sorted.end(), [](TMacroParam* a, TMacroParam* b) {
        return AnsiCompareText(a->CaptionText(), b->CaptionText()) < 0;
    });
    for (TMacroParam* p : sorted) {
        const std::string value = p->ParamType() == ptGroup ? "" : "%xmp:" + p->ParamCommand();
        TMenuItem* item = popup->AddMenuItem(parent, p->ParamName(), value);
        if (p->HasSubParams()) AddParamEntries(popup, item, p->SubParams());
    }
}

} // namespace

void TMacroValuesPopup::BuildIPTCMenu(TMenuItem* Parent, bool WithConditions) {
    BuildTagFamilyMenu(this, Parent, WithConditions, "IPTC", "&IPTC Information", 2, "%iptc:");
}

void TMacroValuesPopup::BuildGPSMenu(TMenuItem* Parent, bool WithConditions) {
    BuildTagFamilyMenu(this, Parent, WithConditions, "GPS", "&GPS Information", 1, "%gps:");
}

void TMacroValuesPopup::BuildXMPMenu(TMenuItem* Parent, bool WithConditions) {
    Parent->Clear();
    TMenuItem* list = Parent;
    if (WithConditions) {
        AddEntries(this, Parent,
                   {{"&If XMP Exists", "%XMPExists"},
                    {"&End If XMP Exists", "%/XMPExists"},
                    {"&If Not XMP Exists", "%NotXMPExists"},
                    {"&End If Not XMP Exists", "%/NotXMPExists"},
                    {"-", ""}});
        list = AddSubMenu(Parent, TranslateText("&XMP Properties"));
    }
    if (XMPModel) AddParamEntries(this, list, XMPModel->Params());
}

void TMacroValuesPopup::BuildPersonalMenu(TMenuItem* Parent) {
    AddEntries(this, Parent,
               {{"Your &Name", "%PersonalName"},
                {"Your &Initials", "%PersonalInitials"},
                {"Your &E-Mail Address", "%PersonalEMail"},
                {"Your &Web Site", "%PersonalWebSite"},
                {"Your &Phone Number", "%PersonalPhone"},
                {"Your &Address", "%PersonalAddress"},
                {"Your &Company", "%PersonalCompany"},
                {"Your &Notes", "%PersonalNotes"}});
}

void TMacroValuesPopup::BuildFileNameMenu(TMenuItem* Parent) {
    AddEntries(this, Parent,
               {{"Original File Name", "%FileName.%FileExtension"},
                {"&Date and File Name", "%yy%mm%dd %FileName.%FileExtension"},
                {"&Date/Time and File Name", "%yy%mm%dd_%hh%nn%ss %FileName.%FileExtension"},
                {"-", ""},
                {"&System Date and File Name", "#system:yy#system:mm#system:dd %FileName.%FileExtension"},
                {"&System Date/Time and File Name",
                 "#system:yy#system:mm#system:dd_#system:hh#system:nn#system:ss %FileName.%FileExtension"},
                {"-", ""},
                {"&Sequenced File Name", "%FileName (%ImageNumber).%FileExtension"},
                {"&Numbered File Name", "%FileNumber.%FileExtension"},
                {"-", ""},
                {"&Exif and File Name",
                 "%FileName-ISO %exif:ISOSpeedRatings %exif:FNumber (%ImageNumber).%FileExtension"}});
}

void TMacroValuesPopup::BuildScriptMenu(TMenuItem* Parent) {
    AddEntries(this, Parent,
               {{"Make Upper Case", "%code Input := UpperCase (Input); %/code"},
                {"Make Lower Case", "%code Input := LowerCase (Input); %/code"},
                {"-", ""},
                {"Upper Case Text", "%code result := UpperCase ('%ask:EnterTextOrMacro'); %/code"},
                {"Lower Case Text", "%code result := LowerCase ('%ask:EnterTextOrMacro'); %/code"},
                {"-", ""},
                {"Extract Single Word",
                 "%code Input := ExtractWord (Input, StrToInt('%ask:ExtractWordNumber')); %/code"},
                {"Extract Single Word From",
                 "%code result := ExtractWord ('%ask:ExtractWordFromTextOrMacro', StrToInt('%ask:ExtractWordNumber')); "
                 "%/code"},
                {"-", ""},
                {"Replace Text in Text with New Text",
                 "%code result := StrTran (ImageItem.ParseMask('%ask:EnterSourceTextOrMacro', nil, nil, nil, nil, nil, "
                 "nil), '%ask:EnterReplaceText', '%ask:EnterNewText'); %/code"},
                {"Replace Text in existing rule with New Text",
                 "%code Input := StrTran (Input, '%ask:EnterReplaceText', '%ask:EnterNewText'); %/code"},
                {"Sequence Number Per Date", "%ImageNumber{Reset=DATE}"}});
}

// --- asking for a value ------------------------------------------------------------------------------------

void TMacroValuesPopup::AskKeepingSelection(const std::function<void()>& Ask) {
    auto* combo = dynamic_cast<TvxComboTextBox*>(Component());
    if (!combo) {
        Ask();
        return;
    }
    // The dialog takes the focus and with it the box's selection; the insertion needs the old caret.
    const int start = combo->SelStart();
    const int length = combo->SelLength();
    bool inserting = false;
    TNotifyTextEvent saved = OnSelecting;
    OnSelecting = [&, saved](TObject* sender, const std::string& text, bool& cancel) {
        inserting = true;
        combo->SetSelStart(start);
        combo->SetSelLength(0);
        if (saved) saved(sender, text, cancel);
    };
    try {
        Ask();
    } catch (...) {
        OnSelecting = saved;
        throw;
    }
    OnSelecting = saved;
    if (!inserting && Component() == combo) {
        combo->SetSelStart(start);
        combo->SetSelLength(length);
    }
}

void TMacroValuesPopup::AskUserVariable() {
    AskKeepingSelection([this] {
        std::string name;
        if (!InputQueryValue(TranslateText("User Variable"), TranslateText("Variable name"), "", name, true)) return;
        name = Trim(name);
        if (!IsUserVariableName(name)) {
            ShowMessageDlg(TranslateText("Only characters from a to z and A to Z are allowed in the name."));
            return;
        }
        SelectText("%user:" + name);
    });
}

void TMacroValuesPopup::AskExifTagNumber() {
    AskKeepingSelection([this] {
        std::string number;
        if (!InputQueryDlg(TranslateText("Custom Exif Tag Number"),
                           TranslateText("Enter a 4 digit hexadecimal tag number; e.g. 010F"), "", number))
            return;
        number = Trim(number);
        if (!IsExifTagNumberText(number)) {
            ShowMessageDlg(TranslateText("Invalid hexadecimal number entered."));
            return;
        }
        SelectText("%exiftag:" + number);
    });
}

void TMacroValuesPopup::AskMakerNoteName() {
    AskKeepingSelection([this] {
        std::string name;
        if (!InputQueryDlg(TranslateText("Custom Exif Maker Note"),
                           TranslateText("Enter the name of the maker note to display"), "", name))
            return;
        SelectText("%exifmakernote:" + Trim(name));
    });
}

} // namespace zf
