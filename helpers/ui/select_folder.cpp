#include "helpers/ui/select_folder.h"

#include <gtk/gtk.h>

#include "framework/sandbox_access.h"
#include "framework/translation.h"
#include "helpers/ui/window_helpers.h"

namespace zf {

ZF_PUBLISHED(TxomSelectDirectoryDialog) {
    c.Property("Directory", &TxomSelectDirectoryDialog::Directory, &TxomSelectDirectoryDialog::SetDirectory)
        .Kind(tkWString);
    c.Property("InitialDir", &TxomSelectDirectoryDialog::InitialDir, &TxomSelectDirectoryDialog::SetInitialDir)
        .Kind(tkWString);
    c.Property("Title", &TxomSelectDirectoryDialog::Title, &TxomSelectDirectoryDialog::SetTitle).Kind(tkWString);
}

bool SelectFolder(const std::string& Title, const std::string& InitialDir, std::string& Folder) {
    Folder.clear();
    GtkWidget* owner = HVZGetWndOwner();
    GtkFileChooserNative* chooser = gtk_file_chooser_native_new(
        Title.c_str(), owner ? GTK_WINDOW(owner) : nullptr, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, nullptr, nullptr);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), TRUE);
    if (!InitialDir.empty()) gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser), InitialDir.c_str());
    bool chosen = false;
    if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(chooser)) == GTK_RESPONSE_ACCEPT) {
        if (gchar* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(chooser))) {
            Folder = name;
            chosen = !Folder.empty();
            g_free(name);
        }
    }
    g_object_unref(chooser);
    // Later file access under the chosen folder is allowed through the program's file-access list.
    if (chosen) SandboxAccess()->GrantFolderAccess(Folder);
    return chosen;
}

TxomSelectDirectoryDialog::TxomSelectDirectoryDialog(TComponent* AOwner)
    : TComponent(AOwner), FTitle(TranslateText("Select Folder")) {}

bool TxomSelectDirectoryDialog::Execute() {
    std::string folder;
    if (!SelectFolder(FTitle, FInitialDir, folder)) return false;
    FDirectory = folder;
    return true;
}

} // namespace zf
