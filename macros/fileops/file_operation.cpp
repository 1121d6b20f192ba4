/*
 * Carries out deletes, copies, moves and renames of files and folders, mostly through GIO, with
 * the questions, error messages and progress window that go with them. The public functions pack
 * their arguments into a TFileOperation, and RunOperation gives it to a TOperationRun that lives
 * for that one call. Run resolves wildcards and asks first, then takes the sources one by one
 * through DeleteOne or TransferOne and stops at the first that fails; what was done before stays
 * done. One cancellable links the window's Cancel button to the GIO calls. Exceptions from a run
 * come back as false.
 */
#include "macros/fileops/file_operation.h"

#include <gio/gio.h>
#include <gtk/gtk.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>
#include <fnmatch.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "framework/safe_file.h"
#include "framework/translation.h"
#include "framework/wide_file.h"
#include "helpers/ui/message_dialogs.h"
#include "helpers/ui/window_helpers.h"
#include "rtl/format.h"
#include "rtl/main_queue.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"

namespace zf {

// Counted from the start of the run, so time spent on a question counts too.
int FileOperationProgressDelayMs = 500;

namespace {

// foRename is stricter than foMove: it takes names literally, makes no folders, does not go inside
// an existing folder and refuses a name that another entry has.
enum TFileOpKind { foMove, foCopy, foDelete, foRename };

// The callers' flag words keep the values of the desktop operation record they were written for.
constexpr unsigned fofSilent = 0x0004;          // no progress window
constexpr unsigned fofNoConfirmation = 0x0010;  // every question answers yes
constexpr unsigned fofAllowUndo = 0x0040;       // deletes go to the Trash
constexpr unsigned fofFilesOnly = 0x0080;       // a wildcard name matches files, never folders
constexpr unsigned fofNoConfirmMkDir = 0x0200;  // missing target folders are made without asking
constexpr unsigned fofNoErrorUI = 0x0400;       // failures are not shown
constexpr unsigned fofQuiet = fofSilent | fofNoConfirmation | fofNoErrorUI;
constexpr unsigned fofQuietFolders = fofQuiet | fofNoConfirmMkDir;

// The full description of one request. TOperationRun keeps a reference to it, so it must outlive
// the run.
struct TFileOperation {
    TFileOpKind Kind = foCopy;
    std::vector<std::string> Sources;
    std::string Target;    // a name, or the folder that receives a list
    // When set, each source goes into Target under its own name, even if Target has yet to be
    // made.
    bool IntoFolder = false;
    unsigned Flags = 0;
    bool Owned = true;     // a child of the program's main window
};

// Gives back the one reference that the g_file_new and g_file_get_child calls return.
struct TGFree {
    void operator()(void* p) const { g_object_unref(p); }
};
using TGFile = std::unique_ptr<GFile, TGFree>;

TGFile FileOf(const std::string& name) { return TGFile(g_file_new_for_path(name.c_str())); }

bool CanShowWindows() { return gdk_display_get_default() != nullptr; }

// Compares the entries themselves: lstat does not follow a link, so a link differs from its
// target, while two hard links to one file count as the same. A missing name equals nothing.
bool SameInode(const std::string& a, const std::string& b) {
    struct stat sa {};
    struct stat sb {};
    return ::lstat(a.c_str(), &sa) == 0 && ::lstat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// Follows links, so a link to a folder counts as a folder.
bool IsFolder(const std::string& name) {
    struct stat s {};
    return ::stat(name.c_str(), &s) == 0 && S_ISDIR(s.st_mode);
}

// Does not follow links, so a link whose target is gone still exists and its name is taken.
bool Exists(const std::string& name) {
    struct stat s {};
    return ::lstat(name.c_str(), &s) == 0;
}

// A file whose mode lets nobody write it is the user's "keep this": it is never replaced.
bool ReadOnlyFile(const std::string& name) {
    // All three write bits must be clear: mode 0444 is read-only, 0464 is not. A link is judged by
    // the file it leads to.
    struct stat s {};
    return ::stat(name.c_str(), &s) == 0 && !S_ISDIR(s.st_mode) && (s.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

std::string ChildPath(const std::string& folder, const std::string& name) {
    return WideIncludeTrailingPathDelimiter(folder) + name;
}

// Looks at the last part only, so a "?" in a folder's name does not make a pattern.
bool HasWildcard(const std::string& name) {
    return WideExtractFileName(name).find_first_of("*?") != std::string::npos;
}

// The entries of the folder of pattern whose names match its last part ("*" and "?"), in name order; with
// filesOnly no folders. The name of an existing entry is itself, "*" and "?" and all.
std::vector<std::string> Matches(const std::string& pattern, bool filesOnly) {
    if (!HasWildcard(pattern) || Exists(pattern)) return {pattern};
    const std::string folder = WideExtractFileDir(pattern), mask = WideExtractFileName(pattern);
    std::vector<std::string> found;
    if (folder.find_first_of("*?") != std::string::npos) return found; // only the last part may be a mask
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return found;
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // Without flags fnmatch lets "*" match names with a leading dot, so hidden files are found
        // and the two folder entries "." and ".." have to be dropped by hand.
        if (name == "." || name == ".." || ::fnmatch(mask.c_str(), name.c_str(), 0) != 0) continue;
        const std::string path = ChildPath(folder.empty() ? "." : folder, name);
        // IsFolder follows links, so links to folders are left out as well.
        if (filesOnly && IsFolder(path)) continue;
        found.push_back(path);
    }
    ::closedir(dir);
    // readdir promises no order; sorting makes the order of work the same from run to run.
    std::sort(found.begin(), found.end());
    return found;
}

// A file that replaces an existing one the standard way: source is a file (followFrom: or a link to one)
// and dest a file or a link to one, which stays a link.
bool ReplacesPlainFile(const std::string& source, const std::string& dest, bool followFrom) {
    // Only the source depends on followFrom. The stat on dest follows links, so a link to a
    // regular file passes and one whose target is gone does not.
    struct stat from {}, to {};
    const int got = followFrom ? ::stat(source.c_str(), &from) : ::lstat(source.c_str(), &from);
    return got == 0 && S_ISREG(from.st_mode) && ::stat(dest.c_str(), &to) == 0 && S_ISREG(to.st_mode);
}

// Copies source over dest whole or not at all (ReplaceWithCopy); false, dest as it was, when it cannot.
bool CopiedOver(const std::string& source, const std::string& dest) {
    try {
        return ReplaceWithCopy(source, dest);
    } catch (...) {
        return false;
    }
}

// Moves source over dest: one rename on the same file system (the moved file takes dest's mode, owner and
// group, CommitTemporary), else a whole copy and then the source deleted.
bool ReplaceWithMove(const std::string& source, const std::string& dest) {
    std::error_code error;
    // Resolves links in dest first, so that the file at the end is replaced and the link to it
    // remains. A dest that cannot be resolved ends in false.
    const std::string real = std::filesystem::canonical(dest, error).string();
    struct stat from {}, to {};
    if (error || ::stat(source.c_str(), &from) != 0 || ::stat(real.c_str(), &to) != 0) return false;
    // A rename cannot cross file systems. The source is removed only after the copy has been
    // flushed to disk, so a failure at any step leaves the source in place.
    if (from.st_dev != to.st_dev) return CopiedOver(source, real) && FlushToDisk(real) && ::unlink(source.c_str()) == 0;
    // When the commit fails, the owner is put back before the mode, because chown can clear the
    // set-user and set-group bits that chmod then restores.
    try {
        CommitTemporary(source, real);
    } catch (const Exception&) {
        // The file stays where and as it was (its own owner may always be given back).
        if (::chown(source.c_str(), from.st_uid, from.st_gid) == 0) ::chmod(source.c_str(), from.st_mode & 07777);
        return false;
    }
    return true;
}

// One run of an operation: the questions, the progress window and the GIO calls.
class TOperationRun {
public:
    explicit TOperationRun(const TFileOperation& op) : FOp(op), FCancel(g_cancellable_new()) {
        FStart = std::chrono::steady_clock::now();
        // Decided once for the run: GTK may be used only from the main thread and with a display.
        // Elsewhere the run works without a window.
        FProgress = !(op.Flags & fofSilent) && IsMainThread() && CanShowWindows();
    }
    // The window goes first, as its signal handlers hold FCancel as a bare pointer.
    ~TOperationRun() {
        if (FWindow) gtk_widget_destroy(FWindow);
        g_object_unref(FCancel);
    }
    TOperationRun(const TOperationRun&) = delete;
    TOperationRun& operator=(const TOperationRun&) = delete;

    bool Run();
    // The names the copies and moves wrote.
    const std::vector<std::string>& Written() const { return FWritten; }

private:
    bool Confirms() const { return !(FOp.Flags & fofNoConfirmation); }
    bool Ask(const std::string& text);
    bool Fail(const std::string& name, GError* error);
    bool Fail(const std::string& text);
    std::string Destination(const std::string& source) const;
    bool MayReplace(const std::string& dest);
    bool MakeFolder(const std::string& folder);
    bool TransferOne(const std::string& source);
    bool CopyTree(GFile* source, GFile* dest, bool top);
    bool DeleteTree(GFile* file);
    bool DeleteOne(const std::string& source);
    std::string Title() const;
    void ShowProgress(const std::string& name, double fraction);
    static void OnProgress(goffset current, goffset total, gpointer data);

    const TFileOperation& FOp;
    // The sources with their wildcards resolved; FIntoFolder: they go into the target folder.
    std::vector<std::string> FSources;
    // Starts as the request's IntoFolder and is also set when a wildcard was resolved for a copy
    // or move.
    bool FIntoFolder = false;
    // Stays cancelled once set, so the next GIO call that takes it fails and the run ends there.
    GCancellable* FCancel;
    // One name for each finished source: a copied folder is listed once, without its contents.
    // After a failure it holds the sources done until then.
    std::vector<std::string> FWritten;
    std::chrono::steady_clock::time_point FStart;
    bool FProgress;
    // The name for the progress label; OnProgress gets only byte counts from GIO and reads the
    // name here.
    std::string FCurrent;
    // Null until the first ShowProgress call after the delay; FLabel and FBar are set together
    // with it.
    GtkWidget* FWindow = nullptr;
    GtkWidget* FLabel = nullptr;
    GtkWidget* FBar = nullptr;
};

// Does not look at the flags: a caller that must respect fofNoConfirmation tests it before asking.
bool TOperationRun::Ask(const std::string& text) {
    // Without a display nobody can answer: the answer is no.
    if (!CanShowWindows()) return false;
    // The progress window is modal, so it is put away while the question is open and brought back
    // afterwards.
    if (FWindow) gtk_widget_hide(FWindow);
    // Anything but Yes, such as closing the dialog, counts as no.
    const bool yes = AskMessageDlg(text, {mbYes, mbNo}, mtConfirmation) == mrYes;
    if (FWindow) gtk_widget_show_all(FWindow);
    return yes;
}

// Returns false in every case, so callers can write "return Fail(...)". After a cancel nothing is
// shown, since the user ended the run.
bool TOperationRun::Fail(const std::string& text) {
    if (!(FOp.Flags & fofNoErrorUI) && !g_cancellable_is_cancelled(FCancel) && CanShowWindows())
        ShowMessageDlg(text, {mbOK}, mtError);
    return false;
}

// Takes over error and frees it, so the caller must not touch it afterwards. The message and the
// cancel test are taken before the free.
bool TOperationRun::Fail(const std::string& name, GError* error) {
    const bool cancelled = error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
    const std::string why = error ? error->message : "";
    if (error) g_error_free(error);
    if (cancelled) return false;
    return Fail(Format(TranslateText("The operation on %s failed: %s"), {name, why}));
}

std::string TOperationRun::Title() const {
    switch (FOp.Kind) {
    case foMove: return TranslateText("Moving...");
    case foCopy: return TranslateText("Copying...");
    case foDelete: return TranslateText("Deleting...");
    case foRename: return TranslateText("Renaming...");
    }
    return {};
}

// Creates the window late and only when called: there is no timer, so with a delay of 500 a copy
// that ends after 300 ms shows no window.
void TOperationRun::ShowProgress(const std::string& name, double fraction) {
    if (!FProgress) return;
    if (!FWindow) {
        const auto waited = std::chrono::steady_clock::now() - FStart;
        if (waited < std::chrono::milliseconds(FileOperationProgressDelayMs)) return;
        FWindow = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_title(GTK_WINDOW(FWindow), Title().c_str());
        gtk_window_set_modal(GTK_WINDOW(FWindow), TRUE);
        gtk_window_set_default_size(GTK_WINDOW(FWindow), 420, -1);
        gtk_window_set_position(GTK_WINDOW(FWindow), GTK_WIN_POS_CENTER_ON_PARENT);
        if (GtkWidget* owner = FOp.Owned ? HVZGetWndOwner() : nullptr)
            gtk_window_set_transient_for(GTK_WINDOW(FWindow), GTK_WINDOW(owner));
        GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 8);
        gtk_container_set_border_width(GTK_CONTAINER(box), 12);
        FLabel = gtk_label_new("");
        gtk_label_set_ellipsize(GTK_LABEL(FLabel), PANGO_ELLIPSIZE_MIDDLE);
        gtk_label_set_xalign(GTK_LABEL(FLabel), 0);
        FBar = gtk_progress_bar_new();
        GtkWidget* cancel = gtk_button_new_with_label(TranslateText("Cancel").c_str());
        gtk_widget_set_halign(cancel, GTK_ALIGN_END);
        // The swapped form passes FCancel as the first argument, which lets g_cancellable_cancel
        // serve as the handler directly.
        g_signal_connect_swapped(cancel, "clicked", G_CALLBACK(g_cancellable_cancel), FCancel);
        // Closing the window cancels too.
        g_signal_connect(FWindow, "delete-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer cancellable) {
                             g_cancellable_cancel(G_CANCELLABLE(cancellable));
                             // TRUE keeps GTK from destroying the window, so FWindow, FLabel and
                             // FBar stay valid until the destructor.
                             return gboolean(TRUE);
                         }),
                         FCancel);
        gtk_box_pack_start(GTK_BOX(box), FLabel, FALSE, FALSE, 0);
        gtk_box_pack_start(GTK_BOX(box), FBar, FALSE, FALSE, 0);
        gtk_box_pack_start(GTK_BOX(box), cancel, FALSE, FALSE, 0);
        gtk_container_add(GTK_CONTAINER(FWindow), box);
        gtk_widget_show_all(FWindow);
    }
    gtk_label_set_text(GTK_LABEL(FLabel), name.c_str());
    // The run holds the main thread, so pending events are handled here; otherwise the window
    // would neither be drawn nor take a click on Cancel. Other handlers of the program can run
    // inside this loop too.
    gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(FBar), fraction);
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

void TOperationRun::OnProgress(goffset current, goffset total, gpointer data) {
    auto* run = static_cast<TOperationRun*>(data);
    // An empty file has total 0 and must not be divided by; it shows as 0.
    run->ShowProgress(run->FCurrent, total > 0 ? double(current) / double(total) : 0.0);
}

// Copying "/a/x.jpg" to "/b" gives "/b/x.jpg" if "/b" is an existing folder, else the new name
// "/b". The SameInode test keeps a folder that is its own target from being placed inside itself.
std::string TOperationRun::Destination(const std::string& source) const {
    // A trailing separator would leave no last part, so "a/b/" is cut to "a/b" first, which gives
    // "b".
    const std::string name = WideExtractFileName(WideExcludeTrailingPathDelimiter(source));
    if (FIntoFolder) return ChildPath(FOp.Target, name);
    // A single source given an existing folder goes inside it.
    if (FOp.Kind != foRename && IsFolder(FOp.Target) && !SameInode(source, FOp.Target))
        return ChildPath(FOp.Target, name);
    return FOp.Target;
}

bool TOperationRun::MakeFolder(const std::string& folder) {
    // A bare file name has an empty folder part, which needs no folder made.
    if (folder.empty() || IsFolder(folder)) return true;
    if (!(FOp.Flags & (fofNoConfirmMkDir | fofNoConfirmation)) &&
        !Ask(Format(TranslateText("The folder %s does not exist. Would you like to create it?"), {folder})))
        return false;
    // Makes missing parents as well and succeeds if the folder has appeared meanwhile; the process
    // umask narrows the mode 0777.
    if (g_mkdir_with_parents(folder.c_str(), 0777) == 0) return true;
    return Fail(Format(TranslateText("The folder %s cannot be created."), {folder}));
}

bool TOperationRun::MayReplace(const std::string& dest) {
    // Tested before Confirms, so a read-only file is refused in a silent run too.
    if (ReadOnlyFile(dest)) return Fail(Format(TranslateText("%s is read-only."), {dest}));
    if (!Confirms()) return true;
    return Ask(Format(TranslateText("The file %s already exists. Would you like to replace it?"), {dest}));
}

// Copies one entry and, for a folder, calls itself for each child. The first failure ends the
// whole copy, and the parts already written stay. top is true only for the entry the caller named.
bool TOperationRun::CopyTree(GFile* source, GFile* dest, bool top) {
    char* path = g_file_get_path(dest);
    const std::string destName = path ? path : "";
    g_free(path);
    GError* error = nullptr;
    // Below the named source a link is copied as the link: followed, it leads out of the tree or round in a
    // loop.
    const GFileQueryInfoFlags follow = top ? G_FILE_QUERY_INFO_NONE : G_FILE_QUERY_INFO_NOFOLLOW_SYMLINKS;
    const GFileType type = g_file_query_file_type(source, follow, FCancel);
    // A source that cannot be read or has vanished has an unknown type and lands here as well,
    // where the copy reports the error.
    if (type != G_FILE_TYPE_DIRECTORY) {
        GFileCopyFlags flags = top ? G_FILE_COPY_NONE : G_FILE_COPY_NOFOLLOW_SYMLINKS;
        struct stat before {};
        // lstat also finds a link without a target, which g_file_copy would otherwise refuse as an
        // existing name.
        const bool replaces = ::lstat(destName.c_str(), &before) == 0;
        if (replaces) {
            // A file does not take the place of a folder, whatever the answer to a question would
            // be.
            if (IsFolder(destName)) return Fail(Format(TranslateText("%s is a folder."), {destName}));
            if (!MayReplace(destName)) return false;
            flags = GFileCopyFlags(flags | G_FILE_COPY_OVERWRITE);
        }
        FCurrent = destName;
        ShowProgress(FCurrent, 0);
        // A regular file over a regular file goes through CopiedOver, so a failure leaves the old
        // content intact. That call takes no cancellable; a cancel meanwhile acts at the next GIO
        // call. Links and special files go on to g_file_copy.
        if (replaces) {
            char* from = g_file_get_path(source);
            const std::string sourceName = from ? from : "";
            g_free(from);
            if (!sourceName.empty() && ReplacesPlainFile(sourceName, destName, top))
                return CopiedOver(sourceName, destName) ||
                       Fail(Format(TranslateText("%s cannot be replaced."), {destName}));
        }
        if (!g_file_copy(source, dest, flags, FCancel, OnProgress, this, &error)) return Fail(destName, error);
        // The file replaced keeps the mode its owner gave it.
        struct stat after {};
        // Both sides must be regular files: chmod follows links, so on a copied link it would
        // change the file behind it. The mask 07777 keeps the permission bits and drops the file
        // type.
        if (replaces && S_ISREG(before.st_mode) && ::lstat(destName.c_str(), &after) == 0 && S_ISREG(after.st_mode))
            ::chmod(destName.c_str(), before.st_mode & 07777);
        return true;
    }
    if (Exists(destName) && !IsFolder(destName)) return Fail(Format(TranslateText("%s is a file."), {destName}));
    // An existing folder is kept and filled, so copying onto it merges the two; files already
    // there come to MayReplace one at a time.
    if (!IsFolder(destName) && !g_file_make_directory(dest, FCancel, &error)) return Fail(destName, error);
    GFileEnumerator* children = g_file_enumerate_children(source, G_FILE_ATTRIBUTE_STANDARD_NAME,
                                                          G_FILE_QUERY_INFO_NOFOLLOW_SYMLINKS, FCancel, &error);
    if (!children) return Fail(destName, error);
    bool ok = true;
    while (ok) {
        GFileInfo* info = g_file_enumerator_next_file(children, FCancel, &error);
        // Null means either the end or a failure; only error tells them apart.
        if (!info) {
            if (error) ok = Fail(destName, error);
            break;
        }
        // The name belongs to info, so both child files are built before info is released.
        TGFile from(g_file_get_child(source, g_file_info_get_name(info)));
        TGFile to(g_file_get_child(dest, g_file_info_get_name(info)));
        g_object_unref(info);
        ok = CopyTree(from.get(), to.get(), false);
    }
    g_object_unref(children);
    return ok;
}

// Removes the contents before the folder, because g_file_delete takes only empty folders. Links
// are not followed: a link to a folder is removed as a link and the folder behind it stays.
bool TOperationRun::DeleteTree(GFile* file) {
    GError* error = nullptr;
    char* path = g_file_get_path(file);
    const std::string name = path ? path : "";
    g_free(path);
    if (g_file_query_file_type(file, G_FILE_QUERY_INFO_NOFOLLOW_SYMLINKS, FCancel) == G_FILE_TYPE_DIRECTORY) {
        GFileEnumerator* children = g_file_enumerate_children(file, G_FILE_ATTRIBUTE_STANDARD_NAME,
                                                              G_FILE_QUERY_INFO_NOFOLLOW_SYMLINKS, FCancel, &error);
        if (!children) return Fail(name, error);
        bool ok = true;
        while (ok) {
            GFileInfo* info = g_file_enumerator_next_file(children, FCancel, &error);
            if (!info) {
                if (error) ok = Fail(name, error);
                break;
            }
            TGFile child(g_file_get_child(file, g_file_info_get_name(info)));
            g_object_unref(info);
            ok = DeleteTree(child.get());
        }
        g_object_unref(children);
        // With a child left the folder is not empty, and the child's failure has already been
        // reported.
        if (!ok) return false;
    }
    FCurrent = name;
    ShowProgress(FCurrent, 0);
    if (!g_file_delete(file, FCancel, &error)) return Fail(name, error);
    return true;
}

bool TOperationRun::DeleteOne(const std::string& source) {
    if (!Exists(source)) return Fail(Format(TranslateText("%s does not exist."), {source}));
    TGFile file = FileOf(source);
    FCurrent = source;
    ShowProgress(FCurrent, 0);
    if (FOp.Flags & fofAllowUndo) {
        GError* error = nullptr;
        if (g_file_trash(file.get(), FCancel, &error)) return true;
        // A cancel during the move to the Trash ends here, so it cannot turn into the question
        // about deleting for good.
        if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) return Fail(source, error);
        // The question that follows is put whatever the flags say, as the file could not be
        // brought back. Without a display the answer is no and the delete fails.
        const std::string why = error->message;
        g_error_free(error);
        // The file stays unless the user agrees to lose it for good.
        if (!Ask(Format(TranslateText("%s cannot be moved to the Trash (%s). Would you like to delete it for good?"),
                        {source, why})))
            return false;
    }
    return DeleteTree(file.get());
}

bool TOperationRun::TransferOne(const std::string& source) {
    // Tested before any folder is made, so a missing source leaves no empty target folder behind.
    if (!Exists(source)) return Fail(Format(TranslateText("%s does not exist."), {source}));
    const std::string dest = Destination(source);
    if (FOp.Kind != foRename && !MakeFolder(WideExtractFileDir(dest))) return false;
    // Must come before the replace steps, which would otherwise treat the source as a file in its
    // own way.
    if (SameInode(source, dest)) {
        if (FOp.Kind == foCopy) return Fail(Format(TranslateText("%s cannot be copied onto itself."), {source}));
        // Another spelling of the same entry (a file system that ignores case): a plain rename.
        if (source != dest && std::rename(source.c_str(), dest.c_str()) != 0)
            return Fail(Format(TranslateText("%s cannot be renamed."), {source}));
        FWritten.push_back(dest);
        return true;
    }
    TGFile from = FileOf(source), to = FileOf(dest);
    GError* error = nullptr;
    bool ok;
    if (FOp.Kind == foCopy) {
        ok = CopyTree(from.get(), to.get(), true);
    } else {
        // A move takes a link as the link, also at the top, whereas a copy of a named link takes
        // what it leads to.
        GFileCopyFlags flags = G_FILE_COPY_NOFOLLOW_SYMLINKS;
        if (Exists(dest)) {
            if (FOp.Kind == foRename)
                return Fail(Format(TranslateText("A file named %s already exists."), {dest}));
            // Unlike a copy, a move does not merge folders: if either side is a folder, an
            // existing dest ends it.
            if (IsFolder(dest) || IsFolder(source))
                return Fail(Format(TranslateText("%s cannot replace %s."), {source, dest}));
            if (!MayReplace(dest)) return false;
            flags = GFileCopyFlags(flags | G_FILE_COPY_OVERWRITE);
        }
        FCurrent = dest;
        ShowProgress(FCurrent, 0);
        // Regular files go through ReplaceWithMove, so that dest is exchanged whole and keeps its
        // mode and owner on the same file system.
        if ((flags & G_FILE_COPY_OVERWRITE) && ReplacesPlainFile(source, dest, false)) {
            if (!ReplaceWithMove(source, dest)) return Fail(Format(TranslateText("%s cannot be replaced."), {dest}));
            FWritten.push_back(dest);
            return true;
        }
        ok = g_file_move(from.get(), to.get(), flags, FCancel, OnProgress, this, &error);
        // GIO moves a single file across file systems by itself but gives this error for a folder.
        if (!ok && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_WOULD_RECURSE)) {
            // A folder onto another file system: copied, then removed.
            g_clear_error(&error);
            // The source is deleted only when the entire tree was copied; a failed copy leaves the
            // source complete and a partial copy at dest.
            ok = CopyTree(from.get(), to.get(), true) && DeleteTree(from.get());
        } else if (!ok) {
            return Fail(source, error);
        }
    }
    // CopyTree and DeleteTree have reported their own failures, so a false ok needs no message
    // here.
    if (ok) FWritten.push_back(dest);
    return ok;
}

bool TOperationRun::Run() {
    if (FOp.Sources.empty()) return false;
    // A name whose last part holds a wildcard stands for what it matches; the matches of one name go into
    // the target as into a folder. A rename takes its name as it is.
    FIntoFolder = FOp.IntoFolder;
    for (const std::string& source : FOp.Sources) {
        // An existing file really named "a?.jpg" is taken as itself, not as a pattern.
        if (FOp.Kind == foRename || !HasWildcard(source) || Exists(source)) {
            FSources.push_back(source);
            continue;
        }
        const std::vector<std::string> found = Matches(source, FOp.Flags & fofFilesOnly);
        // A pattern without a match ends the run before anything has been changed.
        if (found.empty()) return Fail(Format(TranslateText("%s does not exist."), {source}));
        FSources.insert(FSources.end(), found.begin(), found.end());
        // Even a single match goes into the target as a folder, so the result does not depend on
        // how many files matched.
        if (FOp.Kind != foDelete) FIntoFolder = true;
    }
    // One question covers all items, with the count taken after the wildcards are resolved. Its
    // wording follows fofAllowUndo, as the Trash can be undone and a delete cannot.
    if (FOp.Kind == foDelete && Confirms()) {
        const bool trash = FOp.Flags & fofAllowUndo;
        const std::string text =
            FSources.size() == 1
                ? Format(TranslateText(trash ? "Are you sure you want to move %s to the Trash?"
                                             : "Are you sure you want to delete %s for good?"),
                         {FSources[0]})
                : Format(TranslateText(trash ? "Are you sure you want to move these %d items to the Trash?"
                                             : "Are you sure you want to delete these %d items for good?"),
                         {int(FSources.size())});
        if (!Ask(text)) return false;
    }
    // Done once before the loop, so the question about a missing folder comes once and a no leaves
    // all sources alone.
    if (FIntoFolder && !MakeFolder(FOp.Target)) return false;
    for (const std::string& source : FSources) {
        const bool ok = FOp.Kind == foDelete ? DeleteOne(source) : TransferOne(source);
        if (!ok) return false;
    }
    return true;
}

// If an exception ends the run, written is left as the caller passed it; after an ordinary failure
// it holds the names finished so far.
bool RunOperation(const TFileOperation& op, std::vector<std::string>* written = nullptr) {
    try {
        TOperationRun run(op);
        const bool ok = run.Run();
        if (written) *written = run.Written();
        return ok;
    } catch (...) {
        return false;
    }
}

TFileOperation Single(TFileOpKind kind, const std::string& source, const std::string& target, unsigned flags) {
    TFileOperation op;
    op.Kind = kind;
    op.Sources.push_back(source);
    op.Target = target;
    op.Flags = flags;
    return op;
}

// A null or empty list gives no sources, which Run answers with false.
TFileOperation List(TFileOpKind kind, TStrings* files, const std::string& targetFolder, unsigned flags) {
    TFileOperation op;
    op.Kind = kind;
    if (files)
        for (int i = 0; i < files->Count(); ++i) op.Sources.push_back(files->Strings(i));
    op.Target = WideExcludeTrailingPathDelimiter(targetFolder);
    // A delete has no target; for the other kinds the files keep their names inside targetFolder.
    op.IntoFolder = kind != foDelete;
    op.Flags = flags;
    return op;
}

// Trailing separators are cut so that the last part of the path is the folder's name. The progress
// window of a folder operation gets no parent window.
TFileOperation Folder(TFileOpKind kind, const std::string& source, const std::string& target, unsigned flags) {
    TFileOperation op = Single(kind, WideExcludeTrailingPathDelimiter(source),
                               target.empty() ? target : WideExcludeTrailingPathDelimiter(target), flags);
    op.Owned = false;
    return op;
}

// Interactive means no quiet flags at all: questions, progress and errors appear. The choice of
// the Trash is independent of that.
unsigned DeleteFlags(bool interactive, bool toRecycleBin) {
    return (interactive ? 0 : fofQuiet) | (toRecycleBin ? fofAllowUndo : 0);
}

unsigned TransferFlags(bool silent) { return silent ? fofQuietFolders : 0; }

// A copy can take over the source's read-only mode, and MayReplace would then refuse to replace it
// later. Folders are skipped, and the files inside them are not visited.
void ClearReadOnly(const std::vector<std::string>& written) {
    for (const std::string& name : written)
        if (!IsFolder(name)) WideFileSetReadOnly(name, false);
}

// The device and inode of name, else of the nearest folder above it that exists.
dev_t DeviceOf(std::string name) {
    struct stat s {};
    // Climbs until something exists: for "/a/new/sub" with only "/a" present it gives the device
    // of "/a", where the new folders would be made.
    while (!name.empty()) {
        if (::stat(name.c_str(), &s) == 0) return s.st_dev;
        const std::string up = WideExtractFileDir(WideExcludeTrailingPathDelimiter(name));
        // The root is its own parent, so an unchanged name ends the climb.
        if (up == name) break;
        name = up;
    }
    return 0;
}

} // namespace

// FileName may end in a wildcard, in which case all matches are deleted.
bool cvDeleteFile(const std::string& FileName, bool Interactive, bool ToRecycleBin) {
    return RunOperation(Single(foDelete, FileName, "", DeleteFlags(Interactive, ToRecycleBin)));
}

bool cvDeleteFiles(TStrings* Files, bool Interactive, bool ToRecycleBin) {
    return RunOperation(List(foDelete, Files, "", DeleteFlags(Interactive, ToRecycleBin)));
}

bool cvMoveFile(const std::string& Source, const std::string& Target, bool Silent) {
    // SameText ignores case, so names that differ only in case are refused here; cvRenameFile
    // handles such a change with its final rename.
    if (SameText(Source, Target)) return false;
    return RunOperation(Single(foMove, Source, Target, TransferFlags(Silent)));
}

bool cvMoveFiles(TStrings* Files, const std::string& TargetFolder, bool Silent) {
    return RunOperation(List(foMove, Files, TargetFolder, TransferFlags(Silent)));
}

bool cvCopyFile(const std::string& Source, const std::string& Target, bool Silent) {
    std::vector<std::string> written;
    if (!RunOperation(Single(foCopy, Source, Target, TransferFlags(Silent)), &written)) return false;
    // Reached only when the whole copy succeeded.
    ClearReadOnly(written);
    return true;
}

bool cvCopyFiles(TStrings* Files, const std::string& TargetFolder, bool Silent) {
    std::vector<std::string> written;
    if (!RunOperation(List(foCopy, Files, TargetFolder, TransferFlags(Silent)), &written)) return false;
    ClearReadOnly(written);
    return true;
}

// Tries the ways in order: a name taken by another file goes to foRename, which refuses and
// reports it; a new folder means copy and delete, or a move; the rest is a plain rename. Equal
// names succeed without looking at the disk.
bool cvRenameFile(const std::string& OldName, const std::string& NewName, bool Silent) {
    if (OldName == NewName) return true;
    if (!WideFileExists(OldName)) return false;
    const std::string oldFolder = WideExtractFileDir(OldName), newFolder = WideExtractFileDir(NewName);
    // A rename never replaces another file, also not in another folder, where a silent move would.
    if (Exists(NewName) && !SameInode(OldName, NewName))
        return RunOperation(Single(foRename, OldName, NewName, Silent ? fofQuiet : 0));
    if (oldFolder != newFolder) {
        // Onto another file system the old file goes for good, never into the Trash.
        if (DeviceOf(oldFolder) != DeviceOf(newFolder)) {
            if (cvCopyFile(OldName, NewName, Silent)) return cvDeleteFile(OldName, false, false);
        }
        // If the move fails as well, the rename at the end is the last try and gives the result.
        if (cvMoveFile(OldName, NewName, Silent)) return true;
    }
    return RunOperation(Single(foRename, OldName, NewName, Silent ? fofQuiet : 0));
}

// Runs with no flags, so errors are shown. An existing NewFolder that is another entry is refused,
// not merged.
bool cvRenameFolder(const std::string& OldFolder, const std::string& NewFolder) {
    const std::string oldName = WideExcludeTrailingPathDelimiter(OldFolder);
    const std::string newName = WideExcludeTrailingPathDelimiter(NewFolder);
    if (oldName == newName) return true;
    if (!WideDirectoryExists(oldName)) return false;
    return RunOperation(Single(foRename, oldName, newName, 0));
}

// If TargetFolder exists, the source lands inside it under its own name. fofFilesOnly has an
// effect only when the source's last part is a wildcard.
bool cvCopyFolder(const std::string& SourceFolder, const std::string& TargetFolder) {
    return RunOperation(Folder(foCopy, SourceFolder, TargetFolder, fofFilesOnly));
}

bool cvMoveFolder(const std::string& SourceFolder, const std::string& TargetFolder) {
    return RunOperation(Folder(foMove, SourceFolder, TargetFolder, fofFilesOnly));
}

// Asks nothing up front, so a caller that wants a confirmation must get it first. Silent hides
// only the progress window; errors are still shown.
bool cvDeleteFolder(const std::string& Folder, bool ToRecycleBin, bool Silent) {
    const unsigned flags = fofNoConfirmation | (Silent ? fofSilent : 0) | (ToRecycleBin ? fofAllowUndo : 0);
    // The parameter Folder hides the function of that name, hence the qualifier.
    return RunOperation(zf::Folder(foDelete, Folder, "", flags));
}

void cvAddToDocMenu(const std::string& FileName) {
    // Gives null for a path that is not absolute; such a file is not added to the recent files.
    char* uri = g_filename_to_uri(FileName.c_str(), nullptr, nullptr);
    if (!uri) return;
    // Copied into a string that the queued call captures, as the GLib text is freed before that
    // call runs.
    std::string text = uri;
    g_free(uri);
    // GTK lives on the main thread.
    Queue([text] { gtk_recent_manager_add_item(gtk_recent_manager_get_default(), text.c_str()); });
}

// Both notifications accept a name and do nothing with it.
void cvNotifyCreateFile(const std::string&) {}
void cvNotifyUpdateFile(const std::string&) {}

} // namespace zf
