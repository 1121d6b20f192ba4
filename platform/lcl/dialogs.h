#pragma once
// The common dialogs: the colour dialog (GtkColorChooserDialog) and the open dialog (GtkFileChooserDialog).
// Execute runs the dialog modally over the active form and answers whether the user confirmed; the values
// the user chose are then in the dialog's properties.
//
// Programs that must not block on a person (tests, scripted runs) install an answer: while
// CommonDialogAnswer() is set, Execute calls it instead of showing anything; it plays the user, setting the
// dialog's values and answering OK (true) or Cancel (false).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "rtl/component.h"

typedef struct _GtkWidget GtkWidget;

namespace zf {

class TCommonDialog : public TComponent {
    ZF_CLASS(TCommonDialog, TComponent)
public:
    using TComponent::TComponent;

    // Shows the dialog and waits for the user; true when confirmed.
    virtual bool Execute();

    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& Value) { FTitle = Value; }
    // Fired when the dialog is on the screen (the GTK dialog is handed over), and when it closes.
    std::function<void(TCommonDialog* Sender, GtkWidget* Dialog)> OnShow;
    TNotifyEvent OnClose;

protected:
    // Makes the GTK dialog with the current values.
    virtual GtkWidget* CreateDialog() = 0;
    // Takes the values from the confirmed dialog.
    virtual void TakeValues(GtkWidget* Dialog) = 0;
    // The title when none was set.
    virtual std::string DefaultTitle() const = 0;
    std::string DialogTitle() const { return FTitle.empty() ? DefaultTitle() : FTitle; }

private:
    std::string FTitle;
};

// Plays the user of Execute while set (see above).
std::function<bool(TCommonDialog& Dialog)>& CommonDialogAnswer();

class TColorDialog : public TCommonDialog {
    ZF_CLASS(TColorDialog, TCommonDialog)
public:
    using TCommonDialog::TCommonDialog;

    // The colour as the component library keeps it: 0x00BBGGRR.
    uint32_t Color() const { return FColor; }
    void SetColor(uint32_t Value) { FColor = Value & 0xFFFFFFu; }

protected:
    GtkWidget* CreateDialog() override;
    void TakeValues(GtkWidget* Dialog) override;
    std::string DefaultTitle() const override { return "Select color"; }

private:
    uint32_t FColor = 0;
};

// The font dialog (GtkFontChooserDialog): a family, a size in points and the style bits of the component
// library's font (1 bold, 2 italic, 4 underline, 8 strike-out; the dialog chooses the first two and keeps
// the others as they were).
class TFontDialog : public TCommonDialog {
    ZF_CLASS(TFontDialog, TCommonDialog)
public:
    using TCommonDialog::TCommonDialog;

    const std::string& FontName() const { return FFontName; }
    void SetFontName(const std::string& Value) { FFontName = Value; }
    float FontSize() const { return FFontSize; }
    void SetFontSize(float Value) { FFontSize = Value; }
    uint8_t FontStyle() const { return FFontStyle; }
    void SetFontStyle(uint8_t Value) { FFontStyle = Value; }

protected:
    GtkWidget* CreateDialog() override;
    void TakeValues(GtkWidget* Dialog) override;
    std::string DefaultTitle() const override { return "Font"; }

private:
    std::string FFontName = "Sans";
    float FFontSize = 10;
    uint8_t FFontStyle = 0;
};

enum TOpenOption { ofAllowMultiSelect, ofFileMustExist, ofPathMustExist };
ZF_ENUM_NAMES(TOpenOption, "ofAllowMultiSelect", "ofFileMustExist", "ofPathMustExist")
using TOpenOptions = Set<TOpenOption>;

class TOpenDialog : public TCommonDialog {
    ZF_CLASS(TOpenDialog, TCommonDialog)
public:
    using TCommonDialog::TCommonDialog;

    // The chosen file (the first of them with ofAllowMultiSelect); starts the dialog in its folder.
    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& Value) { FFileName = Value; }
    // Every chosen file.
    const std::vector<std::string>& Files() const { return FFiles; }
    // "Name|pattern;pattern|Name|pattern"; a text without "|" is one filter named by its patterns.
    const std::string& Filter() const { return FFilter; }
    void SetFilter(const std::string& Value) { FFilter = Value; }
    // 1-based: the filter chosen at the start, and the one in use when the dialog was confirmed.
    int FilterIndex() const { return FFilterIndex; }
    void SetFilterIndex(int Value) { FFilterIndex = Value; }
    const std::string& InitialDir() const { return FInitialDir; }
    void SetInitialDir(const std::string& Value) { FInitialDir = Value; }
    TOpenOptions Options() const { return FOptions; }
    void SetOptions(TOpenOptions Value) { FOptions = Value; }

    // The filter text as (name, patterns) pairs; an odd last name without patterns is dropped.
    static std::vector<std::pair<std::string, std::vector<std::string>>> ParseFilter(const std::string& Filter);

    // For an answer that plays the user: the chosen files (FileName becomes the first).
    void SetFiles(const std::vector<std::string>& Value);

protected:
    GtkWidget* CreateDialog() override;
    void TakeValues(GtkWidget* Dialog) override;
    std::string DefaultTitle() const override { return "Open existing file"; }

private:
    std::string FFileName;
    std::vector<std::string> FFiles;
    std::string FFilter;
    int FFilterIndex = 1;
    std::string FInitialDir;
    TOpenOptions FOptions = {ofFileMustExist};
};

// The open dialog's filters and folder with the save action and its overwrite question. A name confirmed
// without an extension gets DefaultExt ("png" or ".png"; none when empty).
class TSaveDialog : public TOpenDialog {
    ZF_CLASS(TSaveDialog, TOpenDialog)
public:
    explicit TSaveDialog(TComponent* AOwner = nullptr);

    const std::string& DefaultExt() const { return FDefaultExt; }
    void SetDefaultExt(const std::string& Value) { FDefaultExt = Value; }
    bool Execute() override;
    // The name with DefaultExt added when it has no extension of its own.
    std::string WithDefaultExt(const std::string& Name) const;

protected:
    GtkWidget* CreateDialog() override;
    std::string DefaultTitle() const override { return "Save file as"; }

private:
    std::string FDefaultExt;
};

} // namespace zf
