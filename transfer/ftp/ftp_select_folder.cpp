#include "transfer/ftp/ftp_select_folder.h"

#include <sstream>

#include "framework/translation.h"
#include "rtl/string_list.h"
#include "rtl/exceptions.h"
#include "rtl/string_utils.h"
#include "transfer/net/ftp_client.h"
#include "transfer/ui/frame_parts.h"
#include "vector/controls/picture_buttons.h"
#include "vector/controls/text_control.h"
#include "vector/controls/tree_view.h"
#include "vector/core/brush.h"
#include "vector/scene/background.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TdlgFTPSelectFolder)

namespace {

// Marks a folder node whose own folders are not read yet, so that it shows as expandable.
constexpr const char* Placeholder = "\x01";

std::vector<std::string> Fields(const std::string& line, size_t count, std::string& rest) {
    std::vector<std::string> fields;
    size_t i = 0;
    while (fields.size() < count) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        fields.push_back(line.substr(start, i - start));
    }
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    rest = line.substr(std::min(i, line.size()));
    return fields;
}

} // namespace

std::vector<std::string> FTPListingFolders(const std::vector<std::string>& lines) {
    std::vector<std::string> folders;
    for (std::string line : lines) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
        std::string rest, name;
        // Unix: "drwxr-xr-x 2 owner group 4096 Dec 14 12:00 name"
        std::vector<std::string> unix = Fields(line, 8, rest);
        if (unix.size() == 8 && unix[0].size() == 10 && (unix[0][0] == 'd' || unix[0][0] == 'D')) name = rest;
        // MS-DOS: "12-14-26  12:00PM  <DIR>  name"
        std::vector<std::string> dos = Fields(line, 3, rest);
        if (name.empty() && dos.size() == 3 && SameText(dos[2], "<DIR>")) name = rest;
        name = Trim(name);
        if (name.empty() || name == "." || name == "..") continue;
        folders.push_back(name);
    }
    return folders;
}

TdlgFTPSelectFolder::TdlgFTPSelectFolder(TComponent* AOwner)
    : TvxSceneForm(AOwner), FClient(std::make_unique<TcvFTPSend>()) {}

TdlgFTPSelectFolder::~TdlgFTPSelectFolder() = default;

void TdlgFTPSelectFolder::AfterConstruction() {
    TvxSceneForm::AfterConstruction();
    SetUpFrameForm(this, "dlgFTPSelectFolder", TranslateText("Select FTP Folder"), 405, 360);
    TvxBackground* root = Root();

    Panel1 = Create<TvxLayout>();
    Panel1->SetStored(false);
    Panel1->SetAlign(vaBottom);
    Panel1->SetHeight(40);
    root->AddObject(Panel1);
    auto button = [this](const std::string& text) {
        auto* b = Create<TvxPathButton>();
        b->SetStored(false);
        b->SetBounds(0, 8, 80, 24);
        b->SetText(text);
        Panel1->AddObject(b);
        return b;
    };
    OKBtn = button(TranslateText("OK"));
    OKBtn->SetOnClick([this](TObject*) { Finalize(mrOk); });
    CancelBtn = button(TranslateText("Cancel"));
    CancelBtn->SetOnClick([this](TObject*) { Finalize(mrCancel); });
    lblInfo = Create<TvxLabel>();
    lblInfo->SetStored(false);
    lblInfo->SetTextAlign(vxTextAlignNear);
    Panel1->AddObject(lblInfo);

    tvFTPFolders = Create<TvxTreeView>();
    tvFTPFolders->SetStored(false);
    tvFTPFolders->SetAlign(vaClient);
    tvFTPFolders->SetOnChange([this](TObject*) { tvFTPFoldersChange(); });
    root->AddObject(tvFTPFolders);
    Panel1Resize();
}

void TdlgFTPSelectFolder::Panel1Resize() {
    const float width = ClientWidth();
    CancelBtn->Position()->SetX(width - 5 - CancelBtn->Width());
    OKBtn->Position()->SetX(CancelBtn->Position()->X() - 5 - OKBtn->Width());
    lblInfo->SetBounds(5, 8, std::max(0.0f, OKBtn->Position()->X() - 10), 24);
}

TModalResult TdlgFTPSelectFolder::ShowModal() {
    FormShow();
    return TvxSceneForm::ShowModal();
}

void TdlgFTPSelectFolder::FormShow() {
    if (!FClient->Connected() && FClient->Connect()) FRootFolder = FClient->RetrieveCurrentDir();
    if (!FClient->Connected())
        throw Exception(TranslateText("The FTP component is not connected or connection failed."));
    tvFTPFolders->Clear();
    TvxTreeViewItem* top = AddNode(tvFTPFolders, FRootFolder, FRootFolder);
    ReadFolder(top, FRootFolder);
}

TvxTreeViewItem* TdlgFTPSelectFolder::AddNode(TvxObject* Parent, const std::string& Text, const std::string& Path) {
    auto* node = Create<TvxTreeViewItem>();
    node->SetStored(false);
    node->SetText(Text);
    node->SetTagString(Path);
    node->SetOnCanExpand([this](TObject* Sender, bool&) { tvFTPFoldersExpanding(static_cast<TvxTreeViewItem*>(Sender)); });
    node->SetOnExpandedChanged([this](TObject* Sender) { lblInfo->SetText(NodePath(static_cast<TvxTreeViewItem*>(Sender))); });
    Parent->AddObject(node);
    return node;
}

bool TdlgFTPSelectFolder::IsExpandable(TvxTreeViewItem* Node) { return Node->Count() > 0; }

std::vector<TvxTreeViewItem*> TdlgFTPSelectFolder::FolderNodes(TvxTreeViewItem* Node) {
    std::vector<TvxTreeViewItem*> nodes;
    for (int i = 0; i < Node->Count(); ++i)
        if (Node->ItemByIndex(i)->Text() != Placeholder) nodes.push_back(Node->ItemByIndex(i));
    return nodes;
}

void TdlgFTPSelectFolder::ReadFolder(TvxTreeViewItem* Node, const std::string& Path) {
    lblInfo->SetText(TranslateText("reading folder structure from FTP server..."));
    lblInfo->Repaint();
    FReading = true;
    try {
        tvFTPFolders->BeginUpdate();
        while (Node->Count() > 0) Node->ItemByIndex(Node->Count() - 1)->Free();
        LoadListing(Node, Path);
        tvFTPFolders->EndUpdate();
    } catch (...) {
        tvFTPFolders->EndUpdate();
        FReading = false;
        lblInfo->SetText("");
        throw;
    }
    FReading = false;
    lblInfo->SetText("");
}

void TdlgFTPSelectFolder::LoadListing(TvxTreeViewItem* Node, std::string Path) {
    if (!Path.empty()) {
        FClient->ChangeDir(Path);
        Path = FClient->RetrieveCurrentDir() + "/";
        if (EndsStr("//", Path)) Path.pop_back();
    }
    FClient->SetTransferType(ftASCII);
    TStringList lines;
    FClient->ListDir(&lines, Path, true);
    std::vector<std::string> texts;
    for (int i = 0; i < lines.Count(); ++i) texts.push_back(lines.Strings(i));
    for (const std::string& name : FTPListingFolders(texts)) {
        TvxTreeViewItem* child = AddNode(Node, name + "/", Path + name + "/");
        // Shown as expandable until its own listing says otherwise.
        auto* mark = Create<TvxTreeViewItem>();
        mark->SetStored(false);
        mark->SetText(Placeholder);
        mark->SetVisible(false);
        child->AddObject(mark);
    }
}

void TdlgFTPSelectFolder::tvFTPFoldersExpanding(TvxTreeViewItem* Node) {
    if (FReading || Node->IsExpanded()) return;
    if (FClient->Connected())
        ReadFolder(Node, NodePath(Node));
    else
        lblInfo->SetText(TranslateText("No longer connected. Timeout expired?"));
}

void TdlgFTPSelectFolder::tvFTPFoldersChange() {
    TvxTreeViewItem* node = tvFTPFolders->Selected();
    lblInfo->SetText(node ? NodePath(node) : "");
}

std::string TdlgFTPSelectFolder::NodePath(TvxTreeViewItem* Node) {
    if (!Node->TagString().empty()) return Node->TagString();
    std::string path;
    for (TvxTreeViewItem* n = Node; n; n = n->ParentItem()) path = n->Text() + path;
    return path;
}

std::string TdlgFTPSelectFolder::SelectedFolder() {
    if (TvxTreeViewItem* node = tvFTPFolders->Selected()) return NodePath(node);
    if (tvFTPFolders->Count() > 0) return NodePath(tvFTPFolders->ItemByIndex(0));
    return FRootFolder;
}

} // namespace zf
