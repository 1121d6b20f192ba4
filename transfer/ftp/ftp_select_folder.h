#pragma once
// TdlgFTPSelectFolder: a dialog with a tree of the folders on an FTP server, read over a live connection
// as the user opens the nodes. TFTPProfile::SelectFolder fills its client from the profile and takes the
// chosen folder.

#include <memory>
#include <string>
#include <vector>

#include "controls/frame_form.h"

namespace zf {

class TcvFTPSend;
class TvxLabel;
class TvxLayout;
class TvxPathButton;
class TvxTreeView;
class TvxTreeViewItem;

// The folder names in a full (LIST) listing, Unix or MS-DOS form; "." and ".." and other entries skipped.
std::vector<std::string> FTPListingFolders(const std::vector<std::string>& lines);

class TdlgFTPSelectFolder : public TvxSceneForm {
    ZF_CLASS(TdlgFTPSelectFolder, TvxSceneForm)
public:
    explicit TdlgFTPSelectFolder(TComponent* AOwner = nullptr);
    ~TdlgFTPSelectFolder() override;
    void AfterConstruction() override;
    // Connects and lists the start folder before the dialog shows; raises when the server cannot be reached.
    TModalResult ShowModal() override;

    void FormShow();
    void tvFTPFoldersExpanding(TvxTreeViewItem* Node);
    void tvFTPFoldersChange();
    void Panel1Resize();
    // The selected node's path, else the top node's, else RootFolder.
    std::string SelectedFolder();
    // The node's folder path: its data object's name, else the node texts from the top down.
    std::string NodePath(TvxTreeViewItem* Node);
    // Whether the node has folders below it (read or still to be read).
    static bool IsExpandable(TvxTreeViewItem* Node);
    // The folder nodes below the node (those read so far).
    static std::vector<TvxTreeViewItem*> FolderNodes(TvxTreeViewItem* Node);

    TcvFTPSend* Client() const { return FClient.get(); }
    const std::string& RootFolder() const { return FRootFolder; }

    TvxTreeView* tvFTPFolders = nullptr;
    TvxLayout* Panel1 = nullptr;
    TvxPathButton* OKBtn = nullptr;
    TvxPathButton* CancelBtn = nullptr;
    TvxLabel* lblInfo = nullptr;

private:
    void ReadFolder(TvxTreeViewItem* Node, const std::string& Path);
    void LoadListing(TvxTreeViewItem* Node, std::string Path);
    TvxTreeViewItem* AddNode(TvxObject* Parent, const std::string& Text, const std::string& Path);

    std::unique_ptr<TcvFTPSend> FClient;
    std::string FRootFolder = "/";
    bool FReading = false;
};

} // namespace zf
