#pragma once
// TvxLangDesigner: the editor of a TvxLang's translation tables: one row per source text with a text box
// for its translation in the selected language; texts are collected from the scenes, added and removed,
// languages added, translations imported from a text file of name=value lines, a template written, and
// the component's own language file loaded and saved.

#include <string>

#include "platform/lcl/forms.h"

namespace zf {

class TOpenDialog;
class TSaveDialog;
class TvxBackground;
class TvxHudListBox;
class TvxHudPopupBox;
class TvxHudTextBox;
class TvxHudWindow;
class TvxLang;
class TvxLayout;
class TvxListBoxItem;
class TvxScene;
class TvxTextBox;
class TvxButton;

class TvxLangDesigner : public TForm {
    ZF_CLASS(TvxLangDesigner, TForm)
public:
    explicit TvxLangDesigner(TComponent* AOwner = nullptr);
    ~TvxLangDesigner() override;
    void AfterConstruction() override;

    TvxLang* Lang() const { return FLang; }
    // The edited component (not owned); fills the language list and shows the right bar.
    void SetLang(TvxLang* Value);
    // The selected language's name; empty when none.
    std::string SelectedLang() const;
    // Rebuilds one row per source text (collecting the scenes' texts first when there are none yet).
    void RebuildRows();

    // Handlers.
    void btnAddNewLangClick(TObject* Sender);
    void btnCancalAddClick(TObject* Sender);
    void btnAddLangClick(TObject* Sender);
    void langListChange(TObject* Sender);
    void btnAddItemClick(TObject* Sender);
    void btnCancelAddTextClick(TObject* Sender);
    void btnAddTextClick(TObject* Sender);
    void btnRemoveItemClick(TObject* Sender);
    void btnCollectClick(TObject* Sender);
    void btnCreateTemplateClick(TObject* Sender);
    void btnLoadTxtClick(TObject* Sender);
    void btnLoadLngClick(TObject* Sender);
    void btnSaveLngClick(TObject* Sender);
    void btnAddClick(TObject* Sender);

    // The parts.
    TvxHudPopupBox* langList() const { return FLangList; }
    TvxHudTextBox* inputLang() const { return FInputLang; }
    TvxHudTextBox* inputAddText() const { return FInputAddText; }
    TvxLayout* layoutSelect() const { return FLayoutSelect; }
    TvxLayout* layoutAdd() const { return FLayoutAdd; }
    TvxLayout* layoutAddText() const { return FLayoutAddText; }
    TvxButton* btnCancalAdd() const { return FBtnCancalAdd; }
    TvxHudListBox* OriginalList() const { return FOriginalList; }
    // The translation box of a row; nullptr for an index outside the rows.
    TvxTextBox* TranslateBox(int Row) const;
    TSaveDialog* SaveDialog1() const { return FSaveDialog1; }
    TOpenDialog* OpenDialog1() const { return FOpenDialog1; }
    TOpenDialog* OpenDialog2() const { return FOpenDialog2; }
    TSaveDialog* SaveDialog2() const { return FSaveDialog2; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void BuildScene();
    void FillLangList(const std::string& Select);
    void ShowSelectOrAdd();
    void TranslationChanged(TvxListBoxItem* Row, TvxTextBox* Box);

    TvxLang* FLang = nullptr;
    int FBuilding = 0;
    TvxScene* FScene = nullptr;
    TvxBackground* FRoot = nullptr;
    TvxHudWindow* FHud = nullptr;
    TvxLayout* FLayoutSelect = nullptr;
    TvxLayout* FLayoutAdd = nullptr;
    TvxLayout* FLayoutAddText = nullptr;
    TvxHudPopupBox* FLangList = nullptr;
    TvxHudTextBox* FInputLang = nullptr;
    TvxHudTextBox* FInputAddText = nullptr;
    TvxButton* FBtnCancalAdd = nullptr;
    TvxHudListBox* FOriginalList = nullptr;
    TSaveDialog* FSaveDialog1 = nullptr;
    TOpenDialog* FOpenDialog1 = nullptr;
    TOpenDialog* FOpenDialog2 = nullptr;
    TSaveDialog* FSaveDialog2 = nullptr;
};

// The open designer; nullptr while none is open.
extern TvxLangDesigner* vxLangDesigner;

// Runs the designer on Lang; on closing, the selected language becomes Lang's current one.
void ShowDsgnLang(TvxLang* Lang);

} // namespace zf
