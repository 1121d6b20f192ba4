// Choosing a folder in the desktop's folder chooser, answered the way a user would.
#include <gmock/gmock.h>

#include <filesystem>

#include "framework/sandbox_access.h"
#include "helpers/ui/select_folder.h"
#include "platform/lcl/tests_gui/lcl_gui_fixture.h"
#include "testkit/temp_dir.h"

namespace zf::testing_lcl {
namespace {

// Once the chooser is up: notes its title and folder, then answers with response after moving to folder
// (when given).
struct TChooserAnswer {
    int Response;
    std::string Folder;
    std::string SeenTitle;
    std::string SeenFolder;
    int Ticks = 0;
};

gboolean AnswerChooser(gpointer data) {
    auto* answer = static_cast<TChooserAnswer*>(data);
    GList* windows = gtk_window_list_toplevels();
    GtkWidget* dialog = nullptr;
    for (GList* w = windows; w; w = w->next)
        if (GTK_IS_FILE_CHOOSER_DIALOG(w->data) && gtk_widget_get_visible(GTK_WIDGET(w->data)))
            dialog = GTK_WIDGET(w->data);
    g_list_free(windows);
    if (!dialog) return G_SOURCE_CONTINUE;
    // The chooser loads folders in the background: look and move a few ticks in, answer a few ticks later.
    int tick = answer->Ticks++;
    if (tick >= 6) {
        gtk_button_clicked(GTK_BUTTON(gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), answer->Response)));
        return G_SOURCE_REMOVE;
    }
    if (tick != 3) return G_SOURCE_CONTINUE;
    answer->SeenTitle = gtk_window_get_title(GTK_WINDOW(dialog));
    if (gchar* current = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(dialog))) {
        answer->SeenFolder = current;
        g_free(current);
    }
    if (!answer->Folder.empty()) gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dialog), answer->Folder.c_str());
    return G_SOURCE_CONTINUE;
}

class SelectFolderTest : public LclGui {};

TEST_F(SelectFolderTest, ChoosingAFolderAndCancelling) {
    testkit::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "start");
    std::filesystem::create_directories(dir.Path() / "Bilder 2024");
    std::string start = (dir.Path() / "start").string(), target = (dir.Path() / "Bilder 2024").string();

    auto dialog = MakeOwned<TxomSelectDirectoryDialog>();
    EXPECT_EQ(dialog->Title(), "Select Folder");
    dialog->SetTitle("Where to?");
    dialog->SetInitialDir(start);
    TChooserAnswer accept{GTK_RESPONSE_ACCEPT, target, "", "", 0};
    g_timeout_add(150, AnswerChooser, &accept);
    ASSERT_TRUE(dialog->Execute());
    EXPECT_EQ(accept.SeenTitle, "Where to?");
    EXPECT_EQ(accept.SeenFolder, start);
    EXPECT_EQ(dialog->Directory(), target);
    // The chosen folder is now the newest entry of the file-access list, as a folder.
    TSBAccessClass* access = SandboxAccess();
    ASSERT_GT(access->Count(), 0);
    TSBAccessObject* newest = access->Items(access->Count() - 1);
    EXPECT_EQ(newest->FileName(), target + "/");
    EXPECT_EQ(newest->ObjectType(), sotDir);
    EXPECT_TRUE(newest->Active());
    const int entries = access->Count();

    TChooserAnswer cancel{GTK_RESPONSE_CANCEL, "", "", "", 0};
    g_timeout_add(150, AnswerChooser, &cancel);
    EXPECT_FALSE(dialog->Execute());
    EXPECT_EQ(dialog->Directory(), target);
    std::string folder = "left over";
    cancel.Ticks = 0;
    g_timeout_add(150, AnswerChooser, &cancel);
    EXPECT_FALSE(SelectFolder("t", start, folder));
    EXPECT_EQ(folder, "");
    // Nothing chosen, nothing granted.
    EXPECT_EQ(access->Count(), entries);
}

} // namespace
} // namespace zf::testing_lcl
