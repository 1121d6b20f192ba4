/*
 * Builds the updater's dialog, carries out its decisions and holds the elevated half of the
 * install. FormCreate comes first: it has the widgets created, loads the hand-over, blocks in
 * WaitForProgramExit and then enables the buttons that CreateWnd left insensitive. After that the
 * Run and Cancel clicks decide the outcome, which is left in the static ExitCode. Where the parent
 * folder is not writable, pbRunClick starts this same binary through pkexec with the arguments
 * that RunElevatedInstall takes, and judges the install by the exit code that comes back.
 */
#include "updater/updrift_window.h"

#include <gtk/gtk.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "framework/translation.h"
#include "helpers/processes.h"
#include "helpers/ui/message_dialogs.h"
#include "platform/lcl/application.h"
#include "rtl/string_utils.h"

namespace zf {

namespace fs = std::filesystem;

// Both statics are inputs to be set beforehand: FormCreate reads Arguments, and pbRunClick reads
// ProgramFolder.
std::vector<std::string> TfrmUpdrift::Arguments;
std::string TfrmUpdrift::ProgramFolder;
// Starts as cancelled, so a window closed without either button ends with that code.
int TfrmUpdrift::ExitCode = uecCancelled;

namespace {

// Replaces the first %s and nothing else; a pattern without one comes back unchanged. The value is
// inserted as plain text and never used as a format, so a percent sign in a name does no harm. "%s
// is still running." with App gives "App is still running."
std::string Formatted(const std::string& pattern, const std::string& value) {
    std::string text = pattern;
    if (const size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, value);
    return text;
}

// The program to wait for and to start: a file name only, whatever folder the hand-over file gave.
std::string ProgramName(const std::string& process) {
    // Both /opt/app/zapp and ../zapp give zapp.
    return fs::path(process).filename().string();
}

// Reports a failure to the user itself, so the caller has only to set the exit code and close.
bool Verified(const std::string& package, const std::string& digest) {
    std::string error;
    if (VerifyPackage(package, digest, error)) return true;
    ShowMessageDlgSub(Variant(TranslateText("The update package could not be verified. Nothing was installed.")),
                      error, {mbOK}, mtError);
    return false;
}

} // namespace

ZF_IMPLEMENT_CLASS(TfrmUpdrift)

TfrmUpdrift::TfrmUpdrift(TComponent* AOwner) : TForm(AOwner) {
    // Shown until FormCreate puts the name of the application in its place.
    SetCaption("Updater...");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetStayOnTop(true);
    // The same 509 by 257 as the size requested for the grid in CreateWnd; change them together.
    SetClientWidth(509);
    SetClientHeight(257);
}

void TfrmUpdrift::CreateWnd() {
    // The base class goes first: ContainerWidget and Handle, used below, belong to the window it
    // creates.
    TForm::CreateWnd();
    GtkWidget* client = ContainerWidget();
    GtkWidget* grid = gtk_grid_new();
    gtk_widget_set_size_request(grid, 509, 257);
    gtk_container_set_border_width(GTK_CONTAINER(grid), 24);
    gtk_grid_set_row_spacing(GTK_GRID(grid), 16);
    gtk_grid_set_column_spacing(GTK_GRID(grid), 16);
    GtkWidget* image = gtk_image_new_from_icon_name("system-software-update", GTK_ICON_SIZE_DIALOG);
    gtk_image_set_pixel_size(GTK_IMAGE(image), 128);
    FLabel = gtk_label_new("");
    gtk_label_set_line_wrap(GTK_LABEL(FLabel), TRUE);
    gtk_label_set_justify(GTK_LABEL(FLabel), GTK_JUSTIFY_CENTER);
    gtk_widget_set_hexpand(FLabel, TRUE);
    gtk_widget_set_vexpand(FLabel, TRUE);
    // The label's face as the window was designed with; fontconfig stands in the nearest face installed.
    PangoAttrList* attributes = pango_attr_list_new();
    pango_attr_list_insert(attributes, pango_attr_family_new("Tahoma"));
    // An absolute size is given in Pango units, so 19 * PANGO_SCALE means 19 pixels and not
    // points.
    pango_attr_list_insert(attributes, pango_attr_size_new_absolute(19 * PANGO_SCALE));
    gtk_label_set_attributes(GTK_LABEL(FLabel), attributes);
    // The label holds its own reference to the list, and the list owns the attributes inserted
    // into it, so only this reference is left to drop.
    pango_attr_list_unref(attributes);
    FRun = gtk_button_new_with_label(TranslateText("Run the update now...").c_str());
    FCancel = gtk_button_new_with_label(TranslateText("Cancel").c_str());
    // Neither button may act before the hand-over is valid and the old program has ended;
    // FormCreate enables both at that point.
    gtk_widget_set_sensitive(FRun, FALSE);
    gtk_widget_set_sensitive(FCancel, FALSE);
    // GTK accepts a widget as the default of its window only with this flag, which the calls
    // further down rely on.
    gtk_widget_set_can_default(FRun, TRUE);
    GtkWidget* buttons = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
    gtk_box_pack_start(GTK_BOX(buttons), FRun, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(buttons), FCancel, FALSE, FALSE, 0);
    gtk_grid_attach(GTK_GRID(grid), image, 0, 0, 1, 1);
    gtk_grid_attach(GTK_GRID(grid), FLabel, 1, 0, 1, 1);
    gtk_grid_attach(GTK_GRID(grid), buttons, 0, 1, 2, 1);
    gtk_layout_put(GTK_LAYOUT(client), grid, 0, 0);
    gtk_widget_show_all(grid);
    gtk_window_set_default(GTK_WINDOW(Handle()), FRun);
    // The swapped form passes this as the first argument, so the handler can take the form
    // directly. The plus turns the lambda into the plain function pointer that G_CALLBACK needs.
    g_signal_connect_swapped(FRun, "clicked", G_CALLBACK(+[](TfrmUpdrift* self) { self->pbRunClick(); }), this);
    g_signal_connect_swapped(FCancel, "clicked", G_CALLBACK(+[](TfrmUpdrift* self) { self->pbCancelClick(); }),
                             this);
}

bool TfrmUpdrift::FormCreate() {
    // Has the widgets created now, as the label and the buttons are used below.
    HandleNeeded();
    FHandOverFileName = HandOverFileArgument(Arguments);
    std::string error;
    // Kept apart from Valid() because the messages tell an unreadable file from one that was read
    // but names nothing usable.
    const bool loaded = FHandOver.Load(FHandOverFileName, error);
    if (!loaded || !FHandOver.Valid()) {
        // Each case names what it has: an empty name would read "file  was not found".
        const std::string text =
            FHandOverFileName.empty() ? TranslateText("No update hand-over file was given (updrift -c FILE).")
            : !loaded ? Formatted(TranslateText("The update hand-over file %s could not be read."),
                                  FHandOverFileName)
            : FHandOver.UpdateFile().empty()
                ? TranslateText("The update hand-over file names no update file.")
                : Formatted(
                      TranslateText("Invalid Web Update configuration or update file %s was not found."),
                      FHandOver.UpdateFile());
        ShowMessageDlgSub(Variant(text), TranslateText("Please try to run the update again."), {mbOK},
                          mtInformation);
        ExitCode = uecInvalidConfiguration;
        return false;
    }
    gtk_label_set_text(GTK_LABEL(FLabel), "");
    // Blocks with its own dialogs until the program is gone or the user gives up.
    if (!WaitForProgramExit()) {
        ExitCode = uecCancelled;
        return false;
    }
    gtk_widget_set_sensitive(FRun, TRUE);
    gtk_widget_set_sensitive(FCancel, TRUE);
    gtk_widget_grab_default(FRun);
    SetCaption(FHandOver.AppName() + " - Updater");
    gtk_label_set_text(GTK_LABEL(FLabel), (FHandOver.AppName() + "\n" + FHandOver.AppVersion()).c_str());
    return true;
}

bool TfrmUpdrift::WaitForProgramExit() {
    // The messages speak of the application by its display name, while the lookup needs the bare
    // file name of its process.
    const std::string name = FHandOver.AppName();
    const std::string process = ProgramName(FHandOver.Process());
    while (ProcessExists(process)) {
        const std::string text =
            Formatted(TranslateText("You're now ready to perform the %s update."), name) + "\r\n\r\n" +
            Formatted(TranslateText("%s is still running."), name) + "\r\n" +
            TranslateText("Keep this dialog open and close the application now to continue with the update...") +
            "\r\n\r\n" +
            Formatted(TranslateText("NOTE; If you already closed the application then also check for running "
                                    "processes named %s and end them there."),
                      process);
        // Giving up takes two answers, Cancel and then Yes. The second question is asked only
        // after a Cancel, and any other combination goes on to check the process again.
        if (AskMessageDlg(Variant(text), {mbOK, mbCancel}, mtWarning) == mrCancel &&
            AskMessageDlg(Variant(TranslateText("You should keep this dialog open and close the application "
                                                "before continuing.") +
                                  "\r\n\r\n" +
                                  TranslateText("Are you sure you want to cancel now? That will require you to "
                                                "download the update again.")),
                          {mbYes, mbNo}, mtConfirmation) == mrYes)
            return false;
        // Gives a program that is just closing 100 ms to vanish before the next check would bring
        // the question up again.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

void TfrmUpdrift::pbRunClick() {
    const std::string package = FHandOver.UpdateFile();
    const std::string digest = FHandOver.Digest();
    const std::string program = ProgramName(FHandOver.Process());
    // Dots are resolved in the text alone, without looking at the disk: /opt/x/../app becomes
    // /opt/app. ProgramFolder has to come without a trailing slash, or parent_path below yields
    // the folder itself.
    const std::string folder = fs::path(ProgramFolder).lexically_normal().string();
    // Prevents a second click while the install is under way. The buttons stay off because each
    // path from here ends in Close.
    gtk_widget_set_sensitive(FRun, FALSE);
    gtk_widget_set_sensitive(FCancel, FALSE);
    if (!Verified(package, digest)) {
        ExitCode = uecVerificationFailed;
        Close();
        return;
    }
    std::string error;
    bool installed = false;
    const std::string parent = fs::path(folder).parent_path().string();
    // The parent is tested and not the folder, since replacing a folder as a whole changes entries
    // in its parent.
    if (access(parent.c_str(), W_OK) == 0) {
        installed = InstallPackage(package, digest, folder, program, error);
    } else {
        // The program folder belongs to the system: the install runs elevated, verifying the package again.
        std::error_code ec;
        // The link leads to the running binary however it was started. With the error code a
        // failure gives an empty path instead of an exception.
        const std::string self = fs::read_symlink("/proc/self/exe", ec).string();
        // The order must match the indices in RunElevatedInstall: self is argument 0 and the
        // package argument 2, six in all. The limit is one hour in milliseconds, and the time
        // spent at the password prompt counts towards it.
        const int code =
            RunAndWait("/usr/bin/pkexec", {self, "--install", package, digest, folder, program}, 3600 * 1000);
        // Any code but uecDone counts as a failed install, so a verification refused in the
        // elevated run also ends as uecInstallFailed here.
        installed = code == uecDone;
        if (!installed) error = "pkexec: exit code " + std::to_string(code);
    }
    if (!installed) {
        ShowMessageDlgSub(Variant(TranslateText("The update could not be installed. The old version stays in place.")),
                          error, {mbOK}, mtError);
        ExitCode = uecInstallFailed;
        Close();
        return;
    }
    // Set before the new version is started: the outcome is that of the install, whatever becomes
    // of the start.
    ExitCode = uecDone;
    StartDetached(folder + "/" + program, {});
    Close();
}

void TfrmUpdrift::pbCancelClick() {
    // Closing the question in any way other than Yes leaves the window and the update as they
    // were.
    if (AskMessageDlg(Variant(TranslateText("Are you sure that you want to cancel this update?")), {mbYes, mbNo},
                      mtConfirmation) != mrYes)
        return;
    ExitCode = uecCancelled;
    Close();
}

int RunElevatedInstall(const std::vector<std::string>& arguments) {
    // updrift --install PACKAGE DIGEST FOLDER PROGRAM
    if (arguments.size() != 6) return uecInvalidConfiguration;
    std::string error;
    // Starts as false, so a failure that comes before the package is verified is answered as a
    // verification failure.
    bool verified = false;
    // The program is cut down to its file name here too, because this argument arrives on a
    // command line and may carry a path.
    if (!InstallPackage(arguments[2], arguments[3], arguments[4], ProgramName(arguments[5]), error, &verified)) {
        // No window exists in this mode, so the reason goes to stderr and the caller gets the exit
        // code.
        std::fprintf(stderr, "updrift: %s\n", error.c_str());
        return verified ? uecInstallFailed : uecVerificationFailed;
    }
    return uecDone;
}

} // namespace zf
