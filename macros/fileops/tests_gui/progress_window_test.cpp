// A file operation that is not silent shows its progress in a window of its own, whose Cancel button stops
// it; a silent one shows nothing. Files go into the desktop's recent documents.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "macros/fileops/file_operation.h"
#include "testkit/temp_dir.h"
#include "testkit/test_child.h"

namespace zf {
namespace {

namespace fs = std::filesystem;

// The shown window of that title, else nullptr.
GtkWidget* WindowTitled(const std::string& title) {
    GtkWidget* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w; w = w->next) {
        const char* text = gtk_window_get_title(GTK_WINDOW(w->data));
        if (text && title == text && gtk_widget_get_visible(GTK_WIDGET(w->data))) found = GTK_WIDGET(w->data);
    }
    g_list_free(windows);
    return found;
}

GtkWidget* ButtonIn(GtkWidget* widget) {
    if (GTK_IS_BUTTON(widget)) return widget;
    if (!GTK_IS_CONTAINER(widget)) return nullptr;
    GtkWidget* found = nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    for (GList* c = children; c && !found; c = c->next) found = ButtonIn(GTK_WIDGET(c->data));
    g_list_free(children);
    return found;
}

class FileOperationProgress : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(gtk_init_check(nullptr, nullptr)); }
    void SetUp() override {
        FBig = FDir.File("big.bin");
        // Large enough that the copy reports its progress many times.
        fs::resize_file((WriteEmpty(FBig), FBig), 256u << 20);
        FileOperationProgressDelayMs = 0;
    }
    void TearDown() override { FileOperationProgressDelayMs = 500; }
    static void WriteEmpty(const std::string& name) { testkit::WriteFileBytes(name, ""); }

    testkit::TempDir FDir;
    std::string FBig;
};

struct TWatch {
    bool Seen = false;
    bool Cancel = false;
};

gboolean LookForProgress(gpointer data) {
    auto* watch = static_cast<TWatch*>(data);
    GtkWidget* window = WindowTitled("Copying...");
    if (!window) return G_SOURCE_CONTINUE;
    watch->Seen = true;
    if (watch->Cancel) gtk_button_clicked(GTK_BUTTON(ButtonIn(window)));
    return G_SOURCE_REMOVE;
}

TEST_F(FileOperationProgress, CancelStopsTheCopy) {
    TWatch watch{false, true};
    const guint source = g_timeout_add(1, LookForProgress, &watch);
    EXPECT_FALSE(cvCopyFile(FBig, FDir.File("copy.bin"), false));
    if (!watch.Seen) g_source_remove(source);
    EXPECT_TRUE(watch.Seen);
    // No cut copy is left under the target's name.
    EXPECT_FALSE(fs::exists(FDir.File("copy.bin")));
    EXPECT_EQ(WindowTitled("Copying..."), nullptr);
}

TEST_F(FileOperationProgress, ShownWhileNotSilentOnly) {
    TWatch watch;
    guint source = g_timeout_add(1, LookForProgress, &watch);
    EXPECT_TRUE(cvCopyFile(FBig, FDir.File("silent.bin"), true));
    EXPECT_FALSE(watch.Seen);
    EXPECT_TRUE(cvCopyFile(FBig, FDir.File("shown.bin"), false));
    if (!watch.Seen) g_source_remove(source);
    EXPECT_TRUE(watch.Seen);
    EXPECT_EQ(fs::file_size(FDir.File("shown.bin")), fs::file_size(FBig));
    EXPECT_EQ(WindowTitled("Copying..."), nullptr);
}

// GTK keeps the recent list in XDG_DATA_HOME, read once per process: the child adds, the parent reads.
TEST(FileOperationRecent, AddsToTheDesktopsRecentDocuments) {
    if (testkit::InTestChild()) {
        ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
        const std::string list = std::string(std::getenv("XDG_DATA_HOME")) + "/recently-used.xbel";
        cvAddToDocMenu(std::getenv("ZF_PICTURE"));
        const gint64 end = g_get_monotonic_time() + 20 * G_USEC_PER_SEC;
        while (g_get_monotonic_time() < end && !fs::exists(list)) g_main_context_iteration(nullptr, FALSE);
        EXPECT_TRUE(fs::exists(list));
        return;
    }
    testkit::TempDir dir;
    const std::string picture = dir.File("holiday photo.jpg");
    testkit::WriteFileBytes(picture, "picture");
    fs::create_directories(dir.Path() / "data");
    ASSERT_EQ(testkit::RunCurrentTestInChild({{"XDG_DATA_HOME", dir.File("data")}, {"ZF_PICTURE", picture}}), 0);
    const std::string list = testkit::ReadFileBytes(dir.File("data/recently-used.xbel"));
    char* uri = g_filename_to_uri(picture.c_str(), nullptr, nullptr);
    EXPECT_NE(list.find(std::string("href=\"") + uri + "\""), std::string::npos) << list;
    g_free(uri);
}

} // namespace
} // namespace zf
