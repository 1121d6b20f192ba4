#pragma once
// The album dialogs of the web clients: a tree with the signed-in account and its albums, a field with a
// button to create a new album, and OK and Cancel. TdlgSelectFacebookAlbum fetches the albums through the
// Facebook client; TdlgSelectPicasaAlbum shows those the Picasa client read at sign-in and creates albums
// with a description and a visibility. InstallAlbumDialogs makes the clients' SelectAlbum show them.

#include <string>

#include "controls/frame_form.h"

namespace zf {

class TcvElement;
class TFacebook;
class TPicasaWebAPI;
class TvxButton;
class TvxLabel;
class TvxMemo;
class TvxRadioButton;
class TvxRectangle;
class TvxTextBox;
class TvxTreeView;
class TvxTreeViewItem;
class TvxVisualObject;

// Posted to a dialog when its album list could not be fetched: the dialog closes with Cancel.
inline constexpr uint32_t WM_CONNECTION_FAILED = 1024 + 4000;

// What both dialogs share: the tree whose root stands for the client, the new-album field with its button
// (the default button while the field has the focus), OK only with an album or a new name.
class TdlgSelectAlbum : public TvxSceneForm {
    ZF_CLASS(TdlgSelectAlbum, TvxSceneForm)
public:
    explicit TdlgSelectAlbum(TComponent* AOwner = nullptr);
    void AfterConstruction() override;

    TModalResult ShowModal() override;
    bool CanClose(TModalResult AResult) override;
    bool IsDialogKey(uint16_t Key, lcl::TShiftState Shift) override;

    // Fills the tree: the root for the client, its albums once it is expanded.
    virtual void LoadTree() = 0;
    virtual void UpdateControls();
    // Creates the album named in the field (nothing when it is empty); raises the client's errors.
    void CreateAlbumClick();
    // CreateAlbumClick with its error handed to the application; False when it failed.
    bool CreateReportingErrors();
    // The album of the selected node; nullptr for the root or no selection.
    TcvElement* SelectedAlbum();
    std::string NewAlbumName() const;
    TvxTreeViewItem* RootNode() const;

    TvxTreeView* Tree() const { return FTree; }
    TvxTextBox* NewAlbumField() const { return FNewAlbum; }
    TvxButton* CreateButton() const { return FCreate; }
    // The bar's OK button.
    TvxVisualObject* OKButton() const;
    bool CreateIsDefault() const { return FCreateIsDefault; }

protected:
    // Builds the controls into a form whose client area is Width x Height with a create panel of PanelHeight.
    void BuildControls(int Width, int Height, int PanelHeight);
    TvxTreeViewItem* AddRoot(TObject* Client, const std::string& Caption);
    TvxTreeViewItem* AddNode(TvxTreeViewItem* Parent);
    // Fills the root's album nodes from Albums.
    void FillAlbums(TvxTreeViewItem* Root, TcvElement* Albums);
    virtual void SetAlbumNode(TvxTreeViewItem* Node, TcvElement* Album) = 0;
    virtual TcvElement* CreateNewAlbum(const std::string& Name) = 0;
    virtual TObject* Client() const = 0;
    virtual TcvElement* ClientAlbums() const = 0;

    TvxRectangle* FPanel = nullptr;
    TvxTreeView* FTree = nullptr;
    TvxLabel* FLabel = nullptr;
    TvxTextBox* FNewAlbum = nullptr;
    TvxButton* FCreate = nullptr;
    bool FCreateIsDefault = false;
    bool FReturnTaken = false;
};

class TdlgSelectFacebookAlbum : public TdlgSelectAlbum {
    ZF_CLASS(TdlgSelectFacebookAlbum, TdlgSelectAlbum)
public:
    explicit TdlgSelectFacebookAlbum(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void LoadTree() override;

    TFacebook* Facebook = nullptr; // not owned
    bool ConnectionFailed = false;

protected:
    void Dispatch(uint32_t Msg, uintptr_t WParam, intptr_t LParam) override;
    void SetAlbumNode(TvxTreeViewItem* Node, TcvElement* Album) override;
    TcvElement* CreateNewAlbum(const std::string& Name) override;
    TObject* Client() const override;
    TcvElement* ClientAlbums() const override;
};

class TdlgSelectPicasaAlbum : public TdlgSelectAlbum {
    ZF_CLASS(TdlgSelectPicasaAlbum, TdlgSelectAlbum)
public:
    explicit TdlgSelectPicasaAlbum(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void LoadTree() override;
    void UpdateControls() override;
    bool CanClose(TModalResult AResult) override;

    // The checked visibility (0 public, 1 unlisted, 2 sign-in required); -1 when none is checked.
    int Visibility() const;
    void SetVisibility(int Index);
    TvxMemo* Summary() const { return FSummary; }
    TvxRadioButton* VisibilityButton(int Index) const { return FVisibility[Index]; }

    TPicasaWebAPI* Picasa = nullptr; // not owned

protected:
    void SetAlbumNode(TvxTreeViewItem* Node, TcvElement* Album) override;
    TcvElement* CreateNewAlbum(const std::string& Name) override;
    TObject* Client() const override;
    TcvElement* ClientAlbums() const override;

    TvxMemo* FSummary = nullptr;
    TvxRadioButton* FVisibility[3] = {};
};

// Installs the dialogs as the clients' album choosers, the Picasa service's e-mail question and the
// account step of the services that sign in with a password (nothing removes them but UninstallAlbumDialogs).
void InstallAlbumDialogs();
void UninstallAlbumDialogs();

} // namespace zf
