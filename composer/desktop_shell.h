#pragma once
// What the window takes from the desktop through GTK directly: the menu bar built from a tree of menu
// items, the desktop's own file choosers (GtkFileChooserNative), the freedesktop recent-files list and the
// work area of the monitor.

#include <functional>
#include <string>
#include <utility>
#include <vector>

typedef struct _GtkWidget GtkWidget;

namespace zf {

class TMenuItem;

// A GtkMenuBar over the sub-items of Root (which stays the caller's), empty until the first Rebuild (so that
// shortcut texts and OnOpen are set before the menus are first built). Each top menu is built anew from its
// items when it opens, after OnOpen(top item) has set their states; "&" marks the mnemonic, "&&" is a
// plain "&"; a shortcut text set with SetShortcutText shows beside an item.
class TMainMenuBar {
public:
    explicit TMainMenuBar(TMenuItem* Root);
    ~TMainMenuBar();
    TMainMenuBar(const TMainMenuBar&) = delete;
    TMainMenuBar& operator=(const TMainMenuBar&) = delete;

    GtkWidget* Widget() const { return FBar; }
    // Builds the top items again (after the tree changed).
    void Rebuild();
    void SetShortcutText(TMenuItem* Item, unsigned Key, unsigned Mods);
    std::function<void(TMenuItem* Top)> OnOpen;

    // Internal: fills a top menu when it opens.
    void FillMenu(TMenuItem* Top, GtkWidget* Menu);

private:
    void AddItems(TMenuItem* Parent, GtkWidget* Menu);
    TMenuItem* FRoot;
    GtkWidget* FBar = nullptr;
    std::vector<std::pair<TMenuItem*, std::pair<unsigned, unsigned>>> FAccels;
};

// "&Open..." becomes "_Open...", "a&&b" becomes "a&b".
std::string MnemonicText(const std::string& Caption);

struct TFileFilter {
    std::string Name;
    std::vector<std::string> Patterns; // "*.jpg"
};
// "Name|*.a;*.b|Name|*.c" into filters.
std::vector<TFileFilter> ParseFileFilter(const std::string& Filter);

// The desktop's open dialog; "" when cancelled.
std::string ChooseOpenFile(GtkWidget* Parent, const std::string& Title, const std::string& Filter,
                           const std::string& Folder);
// The desktop's save dialog, asking before it overwrites; "" when cancelled. Name proposes the file name.
std::string ChooseSaveFile(GtkWidget* Parent, const std::string& Title, const std::string& Filter,
                           const std::string& Folder, const std::string& Name);

// The work area of the monitor under Widget (or the primary one) in pixels; false without a display.
bool WorkAreaSize(GtkWidget* Widget, int& Width, int& Height);

} // namespace zf
