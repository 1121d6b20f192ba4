/*
 * Builds and runs the picture editor's main window: menus, shortcuts, timers, drag and drop,
 * settings and the zoomed view of the picture. Menu items are found by name, and shortcuts go
 * through Command, which refreshes the enabled states before it clicks the item. The picture
 * exists as FFullSize and as FWorking, a resized copy shown by img1; zooming rebuilds the copy
 * from the full size, and rotating turns both. AfterConstruction sets everything up in an order
 * its steps depend on, and BeforeDestruction saves the settings before it releases the objects.
 */
#include "composer/main_window.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "colour/combo_gradient_box.h"
#include "composer/desktop_shell.h"
#include "layers/balloon_layer.h"
#include "layers/balloon_library.h"
#include "layers/balloon_presets.h"
#include "layers/layer_lists.h"
#include "layers/layered_image.h"
#include "layers/text_layer.h"
#include "framework/forms/shortcuts.h"
#include "framework/forms/updrift.h"
#include "framework/translation.h"
#include "helpers/app_folders.h"
#include "layers/vector_layer.h"
#include "vector/core/brush_bitmap.h"
#include "imaging/bitmap_formats.h"
#include "imaging/bitmap32.h"
#include "helpers/app_identity.h"
#include "helpers/processes.h"
#include "helpers/settings_access.h"
#include "helpers/ui/message_dialogs.h"
#include "macros/fileops/file_operation.h"
#include "platform/lcl/application.h"
#include "platform/lcl/clipboard.h"
#include "platform/lcl/dragdrop.h"
#include "platform/lcl/keys.h"
#include "platform/lcl/menus.h"
#include "platform/lcl/screen.h"
#include "platform/lcl/timers.h"
#include "rtl/format.h"
#include "rtl/main_queue.h"
#include "rtl/variant.h"
#include "vector/controls/buttons.h"
#include "vector/controls/check_boxes.h"
#include "vector/controls/combo_box.h"
#include "vector/controls/memo.h"
#include "vector/controls/tracks.h"
#include "vector/controls/wide_strings.h"
#include "vector/core/bitmap.h"
#include "vector/core/brush.h"
#include "vector/core/font.h"
#include "vector/core/geometry.h"
#include "vector/scene/background.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/shapes.h"
#include "vector/scene/text_object.h"

namespace zf {

namespace {

// The "Canvas" background: the tile drawn by Resources/make_canvas_tile.py, repeated; loaded into the brush
// once. False when the program's resources lack it.
bool LoadCanvasTile(TvxBrush* fill) {
    TvxBitmap* tile = fill->Bitmap()->Bitmap();
    // The bitmap stays in the brush after the first success, so later calls return here without
    // touching the file.
    if (tile && !tile->IsEmpty()) return true;
    const std::string file = DefaultResourceDir() + "canvas_tile.png";
    std::error_code ec;
    // The error_code overload reports an unreadable path as false instead of throwing.
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    try {
        // Owned releases the bitmap on the way out, also when loading throws. A failed load is
        // answered with false, and SetBackground then paints a plain colour.
        Owned<TvxBitmap32> png(NewVxBitmap(file));
        png->LoadFromFile(file);
        fill->Bitmap()->SetWrapMode(vxWrapTile);
        fill->Bitmap()->Bitmap()->Assign(png.get());
    } catch (const Exception&) {
        return false;
    }
    return !fill->Bitmap()->Bitmap()->IsEmpty();
}

constexpr unsigned kCtrl = GDK_CONTROL_MASK;
constexpr unsigned kShift = GDK_SHIFT_MASK;
constexpr unsigned kAlt = GDK_MOD1_MASK;

// The settings of the window live at the root of the program's settings.
constexpr const char* kRoot = "";
constexpr const char* kMRUKey = "MRUList";

// The order matches the names Light, Medium, Dark and Black in BuildMenus and UpdateMenus.
// UpdateMenus compares these strings with FBackground as text, so the same colour spelled
// differently would tick no item.
const char* const kBackgroundColors[] = {"#FFBEBEBE", "#FF707070", "#FF202020", "#FF000000"};

} // namespace

ZF_IMPLEMENT_CLASS(TfrmZuffalo)

TfrmZuffalo::TfrmZuffalo(TComponent* AOwner) : TxomSandboxMainForm(AOwner) {}

// The objects held by plain pointers are released in BeforeDestruction, not here.
TfrmZuffalo::~TfrmZuffalo() = default;

// Searches depth first through the main menu, then the layer popup, then the canvas popup; the
// first match wins, so names have to be unique across all three. Many callers use the result
// without a null test: renaming an item in BuildMenus means renaming it at each lookup too.
TMenuItem* TfrmZuffalo::MenuItem(const std::string& Name) const {
    std::function<TMenuItem*(TMenuItem*)> find = [&](TMenuItem* m) -> TMenuItem* {
        if (m->Name() == Name) return m;
        for (int i = 0; i < m->Count(); ++i)
            if (TMenuItem* f = find(m->Items(i))) return f;
        return nullptr;
    };
    TMenuItem* found = FMenuRoot ? find(FMenuRoot) : nullptr;
    if (!found && popLayer) found = find(popLayer->Items());
    if (!found && popImage) found = find(popImage->Items());
    return found;
}

void TfrmZuffalo::Command(const std::string& Name) {
    if (TMenuItem* item = MenuItem(Name)) {
        // A shortcut can arrive without its menu having been opened, so the enabled state may be
        // stale. Ctrl+S with no picture open finds the save item disabled after this call and does
        // nothing.
        UpdateMenus(item->Parent());
        if (item->Enabled()) item->Click();
    }
}

// Creates the main menu, both popups and the shortcuts. The shortcuts come last because they look
// up items by name, and FShortcutModule must exist before the call.
void TfrmZuffalo::BuildMenus() {
    FMenuRoot = Create<TMenuItem>(nullptr);
    auto add = [](TMenuItem* parent, const std::string& name, const std::string& caption,
                  std::function<void()> click = nullptr) {
        auto* item = Create<TMenuItem>(nullptr);
        item->SetName(name);
        // A lone dash is the separator's caption and must not pass through the translation.
        item->SetCaption(caption == "-" ? "-" : TranslateText(caption));
        // Items that only head a submenu pass no click and get no handler.
        if (click) item->OnClick = [click](TObject*) { click(); };
        parent->Add(item);
        return item;
    };
    TMenuItem* file = add(FMenuRoot, "mnuFile", "&File");
    add(file, "mnuFileOpen", "&Open...", [this] { OpenCommand(); });
    add(file, "mnuFileRecent", "Open Recent");
    add(file, "", "-");
    add(file, "mnuFileSave", "&Save...", [this] { ShowSaveCallout(); });
    add(file, "mnuFileShare", "Share on Facebook...", [this] { ShareOnFacebook(); });
    add(file, "", "-");
    add(file, "mnuFilePrint", "Print...", [this] { PrintImage(); });
    add(file, "", "-");
    add(file, "mnuFileQuit", "&Quit", [this] { Close(); });

    TMenuItem* edit = add(FMenuRoot, "mnuEdit", "&Edit");
    add(edit, "mnuEditUndo", "Undo", [this] {
        if (img1->CanUndo()) img1->Undo();
    });
    add(edit, "mnuEditRedo", "Redo", [this] {
        if (img1->CanRedo()) img1->Redo();
    });
    add(edit, "mnuEditUndoSep", "-");
    // The picture records no layer changes (only whole-picture rotations, undone by their own keys): the
    // items would only ever show disabled. Opening the menu keeps them in step with the picture.
    for (const char* name : {"mnuEditUndo", "mnuEditRedo", "mnuEditUndoSep"}) MenuItem(name)->SetVisible(false);
    add(edit, "mnuEditCut", "Cut", [this] {
        if (FirstSelected()) img1->CutToClipboard();
    });
    add(edit, "mnuEditCopy", "Copy", [this] {
        // Shift is read at the moment of the click and changes what CopyToClipboard does; the
        // popup menus pass false whatever keys are held.
        const bool shiftHeld = KeyboardShiftState().Contains(lcl::ssShift);
        CopyToClipboard(shiftHeld);
    });
    add(edit, "mnuEditPaste", "Paste", [this] { PasteFromClipboard(); });
    add(edit, "", "-");
    add(edit, "mnuEditMask", "&Mask", [this] {
        // The check box holds the mask state, so the menu toggles the box instead of keeping a
        // second flag.
        if (chkMask) chkMask->SetIsChecked(!chkMask->IsChecked());
    });
    add(edit, "mnuEditReset", "Reset", [this] { ResetAll(); });
    add(edit, "", "-");
    add(edit, "mnuEditRotateLeft", "Rotate &Left", [this] { RotateImage(-90); });
    add(edit, "mnuEditRotateRight", "Rotate &Right", [this] { RotateImage(90); });

    TMenuItem* insert = add(FMenuRoot, "mnuInsert", "&Insert");
    add(insert, "mnuInsertBalloon", "&Balloon", [this] { NewBalloon(); });
    add(insert, "mnuInsertText", "&Text", [this] { NewText(); });
    add(insert, "", "-");
    add(insert, "mnuInsertGraphic", "&Graphic...", [this] { ClipArtButtonClick(false); });
    add(insert, "mnuInsertFace", "&Face Zuff...", [this] { ClipArtButtonClick(true); });

    TMenuItem* view = add(FMenuRoot, "mnuView", "&View");
    add(view, "mnuViewZoomIn", "Zoom In", [this] { ZoomIn(); });
    add(view, "mnuViewZoomOut", "Zoom Out", [this] { ZoomOut(); });
    add(view, "mnuViewFit", "Fit on Screen", [this] { ZoomFit(); });
    add(view, "mnuViewActual", "Actual Size", [this] { ZoomActual(); });
    add(view, "", "-");
    TMenuItem* background = add(view, "mnuViewBackground", "Background");
    const char* names[] = {"Light", "Medium", "Dark", "Black"};
    for (int i = 0; i < 4; ++i) {
        // A copy made for each turn of the loop, because the handler runs long after the loop has
        // ended.
        const std::string colour = kBackgroundColors[i];
        add(background, std::string("mnuBackground") + names[i], names[i], [this, colour] { SetBackground(colour); });
    }
    add(background, "", "-");
    add(background, "mnuBackgroundCanvas", "Canvas", [this] { SetBackground(""); });
    add(view, "", "-");
    add(view, "mnuViewCompare", "Compare", [this] { SetCompare(!FCompare); });

    TMenuItem* help = add(FMenuRoot, "mnuHelp", "&Help");
    add(help, "mnuHelpOpen", "Help", [this] { OpenManual(); });
    add(help, "", "-");
    add(help, "miCheckForUpdate", "Check for Update...", [this] { FUpdrift->CheckForUpdates(false); });
    add(help, "mnuHelpAbout", TranslateText("About") + " " + xomProductName, [this] { ShowAbout(); });

    // The layer popup menu.
    popLayer = Create<TPopupMenu>(this);
    TMenuItem* p = popLayer->Items();
    // Goes through Command, so the Edit menu's condition applies here as well: a picture is open
    // and a layer is selected.
    add(p, "itmCut", "Cut", [this] { Command("mnuEditCut"); });
    add(p, "itmCopy", "Copy", [this] { CopyToClipboard(false); });
    add(p, "itmPaste", "Paste", [this] { PasteFromClipboard(); });
    add(p, "", "-");
    TMenuItem* flip = add(p, "itmFlip", "Flip");
    add(flip, "itmFlipHorizontal", "Horizontal", [this] { FlipLayers(true); });
    add(flip, "itmFlipVertical", "Vertical", [this] { FlipLayers(false); });
    TMenuItem* order = add(p, "itmOrder", "Order");
    add(order, "itmBringForward", "Bring Forward", [this] { OrderLayers(0); });
    add(order, "itmBringToFront", "Bring To Front", [this] { OrderLayers(1); });
    add(order, "", "-");
    add(order, "itmSendBackward", "Send Backward", [this] { OrderLayers(2); });
    add(order, "itmSendToBack", "Send To Back", [this] { OrderLayers(3); });
    add(p, "", "-");
    add(p, "itmLayerRotateLeft", "Rotate Left", [this] { RotateLayers(true); });
    add(p, "itmLayerRotateRight", "Rotate Right", [this] { RotateLayers(false); });
    // UpdateMenus serves only the main menu, so each popup sets the state of its own items when it
    // opens.
    popLayer->OnPopup = [this](TObject*) {
        const std::vector<TvxLayer*> selected = SelectedLayers();
        TMenuItem* flipItem = MenuItem("itmFlip");
        flipItem->SetVisible(selected.size() == 1 && (dynamic_cast<TvxVectorLayer*>(selected[0]) ||
                                                      dynamic_cast<TvxPathLayer*>(selected[0])));
        // Changing the order needs a selected layer and at least one other to move past.
        MenuItem("itmOrder")->SetEnabled(!selected.empty() && img1->Layers()->Count() >= 2);
        MenuItem("itmPaste")->SetEnabled(Clipboard()->HasFormat(kLayeredImageClipboardFormat));
    };

    // The canvas's popup menu.
    popImage = Create<TPopupMenu>(this);
    TMenuItem* img = popImage->Items();
    add(img, "itmImageZoomIn", "Zoom In", [this] { ZoomIn(); });
    add(img, "itmImageZoomOut", "Zoom Out", [this] { ZoomOut(); });
    add(img, "", "-");
    add(img, "itmImageCopy", "Copy To Clipboard", [this] { CopyToClipboard(false); });
    add(img, "itmImagePaste", "Paste From Clipboard", [this] { PasteFromClipboard(); });
    add(img, "", "-");
    add(img, "itmImageRotateLeft", "Rotate Left", [this] { RotateImage(-90); });
    add(img, "itmImageRotateRight", "Rotate Right", [this] { RotateImage(90); });
    popImage->OnPopup = [this](TObject*) {
        MenuItem("itmImageCopy")->SetEnabled(HasPicture());
        // The canvas accepts pictures as well as copied layers, under the same test as the Edit
        // menu's Paste. The layer popup enables Paste for copied layers only.
        MenuItem("itmImagePaste")->SetEnabled(Clipboard()->HasFormat(CF_PNG) || Clipboard()->HasFormat(CF_BMP) ||
                                              Clipboard()->HasFormat(kLayeredImageClipboardFormat));
    };

    // Shortcuts: actions of the window's module; the menu shows their keys. An empty caption takes the menu
    // item's.
    static const struct {
        const char* Item;
        const char* Caption;
        unsigned Key, Mods;
    } shortcuts[] = {
        {"mnuFileOpen", "open new image...", GDK_KEY_o, kCtrl},
        {"mnuFileSave", "save or share merged image...", GDK_KEY_s, kCtrl},
        {"mnuFilePrint", "print image...", GDK_KEY_p, kCtrl},
        {"mnuFileQuit", "", GDK_KEY_q, kCtrl},
        {"mnuEditUndo", "", GDK_KEY_z, kCtrl},
        {"mnuEditRedo", "", GDK_KEY_z, kCtrl | kShift},
        {"mnuEditCut", "", GDK_KEY_x, kCtrl},
        {"mnuEditCopy", "", GDK_KEY_c, kCtrl},
        {"mnuEditPaste", "", GDK_KEY_v, kCtrl},
        {"mnuEditMask", "start/stop mask brushing", GDK_KEY_m, kCtrl},
        {"mnuEditRotateLeft", "rotate image counter clockwise", GDK_KEY_l, kCtrl},
        {"mnuEditRotateRight", "rotate image clockwise", GDK_KEY_r, kCtrl},
        {"mnuInsertBalloon", "add new balloon", GDK_KEY_b, kCtrl},
        {"mnuInsertText", "add new text item", GDK_KEY_t, kCtrl},
        {"mnuInsertGraphic", "add new graphic", GDK_KEY_g, kCtrl},
        {"mnuViewZoomIn", "zoom in", GDK_KEY_KP_Add, kCtrl},
        {"mnuViewZoomOut", "zoom out", GDK_KEY_KP_Subtract, kCtrl},
        {"mnuViewFit", "fit on screen", GDK_KEY_0, kCtrl},
        {"mnuViewActual", "actual image size", GDK_KEY_1, kCtrl},
        {"mnuViewCompare", "compare result with original", GDK_KEY_c, kCtrl | kAlt},
    };
    for (const auto& s : shortcuts) BindShortcut(s.Item, s.Caption, s.Key, s.Mods);
}

// Registers one key in two places: FShortcuts, from which the menu bar shows the key, and the
// shortcut module, whose action runs Command. A shortcut therefore passes the same enabled test as
// a click.
void TfrmZuffalo::BindShortcut(const std::string& Item, const std::string& Caption, unsigned Key, unsigned Mods) {
    FShortcuts.push_back({Item, Key, Mods});
    // The registry's key code: letters upper case, digits as they are, the keypad's plus and minus.
    uint16_t vk = 0;
    // GDK's letters and the VK letters both run in alphabetical order, so the distance from the
    // first one carries over: GDK_KEY_c is 2 past GDK_KEY_a and becomes VK_A + 2. A key outside
    // the ranges handled here leaves vk at 0, so a new kind of key needs its own branch.
    if (Key >= GDK_KEY_a && Key <= GDK_KEY_z)
        vk = uint16_t(VK_A + (Key - GDK_KEY_a));
    else if (Key >= GDK_KEY_0 && Key <= GDK_KEY_9)
        vk = uint16_t(VK_0 + (Key - GDK_KEY_0));
    else if (Key == GDK_KEY_KP_Add)
        vk = VK_ADD;
    else if (Key == GDK_KEY_KP_Subtract)
        vk = VK_SUBTRACT;
    lcl::TShiftState shift;
    if (Mods & kCtrl) shift.Include(lcl::ssCtrl);
    if (Mods & kShift) shift.Include(lcl::ssShift);
    if (Mods & kAlt) shift.Include(lcl::ssAlt);
    TMenuItem* item = MenuItem(Item);
    // The item's own caption is translated already. If no such item exists, its plain name serves
    // as the caption.
    const std::string caption = !Caption.empty() ? TranslateText(Caption) : item ? item->Caption() : Item;
    TxomShortcutAction* action =
        FShortcutModule->AddAction(ShortCut(vk, shift), caption, [this, Item](TObject*) { Command(Item); });
    // Kept for AfterConstruction, which uses these texts as the hints of the tool buttons.
    FActionTexts[Item] = action->DisplayText();
}

// Runs when a top menu opens and before each Command, and refreshes only the items of the menu
// named by Top. Other parents, such as the Background submenu, match no branch and change nothing.
void TfrmZuffalo::UpdateMenus(TMenuItem* Top) {
    if (!Top || !img1) return;
    const bool open = HasPicture();
    const std::string& name = Top->Name();
    if (name == "mnuFile") {
        for (const char* n : {"mnuFileSave", "mnuFileShare", "mnuFilePrint"}) MenuItem(n)->SetEnabled(open);
        // Rebuilt at each opening, so that files deleted or restored in the meantime show the
        // right state.
        RefreshRecentMenu();
    } else if (name == "mnuInsert") {
        for (const char* n : {"mnuInsertBalloon", "mnuInsertText", "mnuInsertGraphic", "mnuInsertFace"})
            MenuItem(n)->SetEnabled(open);
    } else if (name == "mnuEdit") {
        TMenuItem* undo = MenuItem("mnuEditUndo");
        TMenuItem* redo = MenuItem("mnuEditRedo");
        // Visibility follows AllowUndo at every opening, which overrides the hiding done in
        // BuildMenus.
        for (TMenuItem* item : {undo, redo, MenuItem("mnuEditUndoSep")}) item->SetVisible(img1->AllowUndo());
        undo->SetCaption(Format(TranslateText("Undo %s"), {img1->UndoAction()}));
        undo->SetEnabled(open && img1->CanUndo());
        redo->SetCaption(Format(TranslateText("Redo %s"), {img1->RedoAction()}));
        redo->SetEnabled(open && img1->CanRedo());
        MenuItem("mnuEditCut")->SetEnabled(open && FirstSelected());
        for (const char* n : {"mnuEditCopy", "mnuEditReset", "mnuEditMask", "mnuEditRotateLeft", "mnuEditRotateRight"})
            MenuItem(n)->SetEnabled(open);
        // Does not depend on an open picture: pasting is possible into an empty window.
        MenuItem("mnuEditPaste")->SetEnabled(Clipboard()->HasFormat(CF_PNG) || Clipboard()->HasFormat(CF_BMP) ||
                                             Clipboard()->HasFormat(kLayeredImageClipboardFormat));
    } else if (name == "mnuView") {
        TMenuItem* compare = MenuItem("mnuViewCompare");
        compare->SetEnabled(open);
        compare->SetChecked(FCompare);
        // An empty FBackground stands for the canvas. A colour that is not in kBackgroundColors
        // ticks none of the items.
        MenuItem("mnuBackgroundCanvas")->SetChecked(FBackground.empty());
        const char* names[] = {"Light", "Medium", "Dark", "Black"};
        for (int i = 0; i < 4; ++i)
            MenuItem(std::string("mnuBackground") + names[i])->SetChecked(FBackground == kBackgroundColors[i]);
    }
}

// Throws the old items away and builds new ones from FRecent. A file that is gone stays listed but
// disabled.
void TfrmZuffalo::RefreshRecentMenu() {
    TMenuItem* recent = MenuItem("mnuFileRecent");
    if (!recent) return;
    recent->Clear();
    for (int i = 0; i < FRecent.Count(); ++i) {
        auto* item = Create<TMenuItem>(nullptr);
        // The handler captures the path rather than the index, since positions in the list can
        // change before the click is handled.
        const std::string path = FRecent.Items()[size_t(i)];
        item->SetCaption(FRecent.Caption(i));
        item->SetEnabled(IsExistingFile(path));
        item->OnClick = [this, path](TObject*) {
            // The item is rebuilt by the open: run after this click has finished.
            ForceQueue([this, path] { LoadImage(path); }, this);
        };
        recent->Add(item);
    }
    recent->SetEnabled(FRecent.Count() > 0);
}

// Updates the list in memory and the submenu at once; the settings receive the list only in
// WriteSettings.
void TfrmZuffalo::AddRecentFile(const std::string& Name) {
    FRecent.Add(Name);
    cvAddToDocMenu(Name);
    RefreshRecentMenu();
}

void TfrmZuffalo::CreateWnd() {
    TxomSandboxMainForm::CreateWnd();
    // The menu bar goes above the client area, which the scene fills.
    GtkWidget* window = Handle();
    GtkWidget* client = gtk_bin_get_child(GTK_BIN(window));
    // The menu bar has to exist before the window's handle is made; otherwise the client area
    // stays the window's direct child and no bar is added.
    if (!client || !FMenuBar) return;
    // Removing the client drops the container's reference, which could be the last one and destroy
    // the widget. The extra reference keeps it alive until the box holds its own.
    g_object_ref(client);
    gtk_container_remove(GTK_CONTAINER(window), client);
    // A GtkWindow takes a single child, so a vertical box goes in between. The bar keeps its
    // natural height and the client area gets all the remaining space.
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_box_pack_start(GTK_BOX(box), FMenuBar->Widget(), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), client, TRUE, TRUE, 0);
    g_object_unref(client);
    gtk_container_add(GTK_CONTAINER(window), box);
    // New GTK widgets start hidden, so the box and its contents have to be shown explicitly.
    gtk_widget_show_all(box);
}

// The order matters: the shortcut module comes before BuildMenus, the menus before the menu bar,
// the scene before the code that uses img1 and bckMain, and the settings after the scene, because
// SetBackground can only paint once bckMain exists.
void TfrmZuffalo::AfterConstruction() {
    TxomSandboxMainForm::AfterConstruction();
    SetName("frmZuffalo");
    FUpdrift = Create<TUpdrift>();
    FUpdrift->SetProductName(xomProductBaseName);
    FUpdrift->SetVersion(xomProductVersion);
    FShortcutModule = ShortcutModules()->AddModule("CVZuff");
    // The gradient box's presets are renamed through the program's input query.
    GradientPresetNameQuery() = [](const std::string& Caption, const std::string& Prompt, std::string& Value) {
        return InputQueryDlg(Caption, Prompt, "", Value);
    };
    // Exceptions from the message loop end in a dialog, except the one with this exact text, which
    // is passed over silently.
    Application->OnException = [](TObject*, const std::exception& E) {
        const std::string text = E.what();
        if (text != "Control-C hit") ShowMessageDlg(text);
    };
    BuildMenus();
    FMenuBar = new TMainMenuBar(FMenuRoot);
    FMenuBar->OnOpen = [this](TMenuItem* Top) { UpdateMenus(Top); };
    // FShortcuts was filled by BuildMenus. The key texts are set before Rebuild, so the bar is
    // built with them.
    for (const TShortcut& s : FShortcuts)
        if (TMenuItem* item = MenuItem(s.Item)) FMenuBar->SetShortcutText(item, s.Key, s.Mods);
    FMenuBar->Rebuild();

    SetBorderStyle(bsSizeable);
    SetPosition(poScreenCenter);
    int w = 0, h = 0;
    // Size used when the work area cannot be determined.
    TPixelSize size{1291, 853};
    if (WorkAreaSize(nullptr, w, h)) size = WindowSizeForWorkArea(w, h);
    SetBounds(Left(), Top(), size.Width, size.Height);

    FPresets = new TvxBalloonPresets();
    CreateBalloonPresets(FPresets);
    BuildScene();
    img1->SetPopupMenu(popImage);
    // Until a picture is open only the drop area and the menus serve.
    tbMain->SetVisible(false);
    // A tool button's hint names its shortcut, as the action's text does ("add new balloon (Ctrl+B)").
    static const std::pair<const char*, const char*> hints[] = {
        {"tbOpen", "mnuFileOpen"},          {"tbSave", "mnuFileSave"},         {"btnPrint", "mnuFilePrint"},
        {"btnRotateLeft", "mnuEditRotateLeft"}, {"btnRotateRight", "mnuEditRotateRight"},
        {"tbBalloon", "mnuInsertBalloon"},  {"tbText", "mnuInsertText"},       {"tbGraphic", "mnuInsertGraphic"},
        {"tbCompare", "mnuViewCompare"}};
    // Sets a hint only where BindShortcut left a text; a button without one keeps the hint it has.
    for (const auto& [button, item] : hints)
        for (auto& [name, b] : FToolButtons)
            if (name == button && FActionTexts.count(item)) b->SetHint(FActionTexts[item]);

    // Works as a one-shot: the handler switches the timer off first, and Resize starts it again.
    // It fits the picture to the new size of img1 once resizing has paused for 100 ms.
    timResized = Create<TTimer>(this);
    timResized->SetEnabled(false);
    timResized->SetInterval(100);
    timResized->SetOnTimer([this](TObject*) {
        timResized->SetEnabled(false);
        if (FFullSize && img1) ZoomTo(img1->LocalRect());
    });
    timVisualFeedback = Create<TTimer>(this);
    timVisualFeedback->SetEnabled(false);
    timVisualFeedback->SetInterval(200);
    // Also a one-shot, so the feedback box is hidden once per start of the timer.
    timVisualFeedback->SetOnTimer([this](TObject*) {
        timVisualFeedback->SetEnabled(false);
        HideFeedback();
    });

    LoadClipArt(false);
    LoadClipArt(true);
    ReadSettings();
    UpdateCaption();
    SetDropTarget(true);
    OnDragOver = [](TObject*, TObject* Source, int, int, TDragState, bool& Accept) {
        auto* data = dynamic_cast<TExternalDragData*>(Source);
        // Refused unless at least one dragged file exists; a mixed selection is accepted as a
        // whole.
        Accept = false;
        if (data)
            for (const std::string& f : data->Files) Accept = Accept || IsExistingFile(f);
    };
    OnDragDrop = [this](TObject*, TObject* Source, int, int) {
        if (auto* data = dynamic_cast<TExternalDragData*>(Source)) DropFiles(data->Files);
    };
    // Drops on the scene: the drop area, the canvas and the rest of the window alike.
    for (TvxVisualObject* target : {static_cast<TvxVisualObject*>(bckMain), loDropImg,
                                    static_cast<TvxVisualObject*>(img1)}) {
        target->SetOnDragOver([](TObject*, const TvxDragObject& Data, const TvxPoint&, bool& Accept) {
            Accept = std::any_of(Data.Files.begin(), Data.Files.end(), IsExistingFile);
        });
        target->SetOnDragDrop([this](TObject*, const TvxDragObject& Data, const TvxPoint&) {
            // The queued call runs after this handler has returned, so it needs its own copy of
            // the list instead of a reference into Data.
            const std::vector<std::string> files = Data.Files;
            // Opened after the drop has finished: the open shows a message or changes the scene.
            ForceQueue([this, files] { DropFiles(files); }, this);
        });
    }
    OnCloseQuery = [](TObject*, bool& CanClose) { CanClose = true; };
    OnShow = [this](TObject*) {
        // The automatic check passes true and the Help menu's command false; Allow guards only the
        // automatic one.
        if (FUpdrift->Allow()) FUpdrift->CheckForUpdates(true);
    };
    UpdatePanels();
}

// Settings are written first, while the fields they come from still hold their values. The raw
// pointers are set to null after release, which matters because other methods test them.
void TfrmZuffalo::BeforeDestruction() {
    WriteSettings();
    FreeClipArt();
    TxomSandboxMainForm::BeforeDestruction();
    // The module's actions call this window: they go with it.
    if (FShortcutModule) FShortcutModule->Free();
    FShortcutModule = nullptr;
    if (FUpdrift) FUpdrift->Free();
    FUpdrift = nullptr;
    // The bar was built on FMenuRoot and goes before the items it refers to.
    delete FMenuBar;
    FMenuBar = nullptr;
    if (FMenuRoot) FMenuRoot->Free();
    FMenuRoot = nullptr;
    if (FPresets) {
        // The presets are deleted one by one before the list that holds them.
        for (int i = 0; i < FPresets->Count(); ++i) delete FPresets->Items(i);
        delete FPresets;
        FPresets = nullptr;
    }
    delete FFullSize;
    FFullSize = nullptr;
    for (TvxBitmap*& picture : FMaskPictures) {
        delete picture;
        picture = nullptr;
    }
    delete FWorking;
    FWorking = nullptr;
}

// Must run after the scene has been built, as the background is applied to bckMain.
void TfrmZuffalo::ReadSettings() {
    const std::string colour = ReadFromRegistry(kRoot, "BackgroundColor", "").AsString();
    // With nothing stored, or with an empty colour stored for the canvas, the background stays as
    // the scene set it up.
    if (!colour.empty()) SetBackground(colour);
    FCompareFull = ReadFromRegistry(kRoot, "CompareFull", false).AsBoolean();
    FShowInfo = ReadFromRegistry(kRoot, "ShowInfoAtStartup", true).AsBoolean();
    FRecent.Load(kMRUKey, FCurrentFile);
    RefreshRecentMenu();
}

// Background and compare mode are written in every case; the remaining values only when a file is
// current.
void TfrmZuffalo::WriteSettings() {
    WriteToRegistry(kRoot, "BackgroundColor", FBackground);
    WriteToRegistry(kRoot, "CompareFull", FCompareFull);
    // Only after a picture file was worked on: a clipboard picture leaves the list as it was.
    if (FCurrentFile.empty()) return;
    WriteToRegistry(kRoot, "ShapePresets", std::string(kCalloutLibrary));
    FRecent.Store(kMRUKey);
    WriteToRegistry(kRoot, "ShowInfoAtStartup", FShowInfo);
}

// Has to be called again whenever FCurrentFile changes, since the title is not updated by itself.
void TfrmZuffalo::UpdateCaption() {
    SetCaption(MainCaption(xomProductName, FCurrentFile));
}

// The common condition for commands that need a picture. It can be asked before the scene exists
// and is false then.
bool TfrmZuffalo::HasPicture() const {
    return img1 && img1->Bitmap() && !img1->Bitmap()->IsEmpty();
}

TvxLayer* TfrmZuffalo::FirstSelected() const {
    const std::vector<TvxLayer*> s = SelectedLayers();
    return s.empty() ? nullptr : s.front();
}

// Returns the layers in list order, so FirstSelected gives the one with the lowest index, not the
// one selected first. The result is a snapshot of plain pointers and must not be kept across a
// deletion.
std::vector<TvxLayer*> TfrmZuffalo::SelectedLayers() const {
    std::vector<TvxLayer*> out;
    if (!img1) return out;
    TvxLayers* layers = img1->Layers();
    for (int i = 0; i < layers->Count(); ++i)
        if (layers->Items(i)->IsSelected()) out.push_back(layers->Items(i));
    return out;
}

// Can run before the scene and the timers exist, hence the null tests.
void TfrmZuffalo::Resize() {
    TxomSandboxMainForm::Resize();
    if (vxScene1) vxScene1->SetBounds(0, 0, ClientWidth(), ClientHeight());
    LayoutScene();
    if (!img1) return;
    if (img1->Layers()) img1->Layers()->SelectNone();
    if (timResized) {
        // Switching off and on restarts the interval: resizes at 0, 40 and 90 ms lead to one refit
        // at about 190 ms, instead of resampling the full picture three times.
        timResized->SetEnabled(false);
        timResized->SetEnabled(true);
    }
}

void TfrmZuffalo::SetBackground(const std::string& Color) {
    // Stored before the test below, so the choice is remembered even when there is no background
    // object to paint yet.
    FBackground = Color;
    if (!bckMain) return;
    TvxBrush* fill = bckMain->Fill();
    // The tile is loaded only when the canvas is asked for. If that fails, the solid branch takes
    // over while FBackground stays empty, so the menu still ticks Canvas.
    if (Color.empty() && LoadCanvasTile(fill)) {
        fill->SetStyle(vxBrushBitmap);
    } else {
        // Without its tile the canvas is a plain dark grey.
        fill->SetStyle(vxBrushSolid);
        fill->SetColor(Color.empty() ? "#FF3A3A3A" : Color);
    }
    bckMain->Repaint();
}

// --- view ---

void TfrmZuffalo::ZoomTo(const TvxRect& R) {
    if (!FFullSize || FFullSize->IsEmpty()) return;
    delete FWorking;
    FWorking = nullptr;
    // The selection is dropped before the bitmap under the layers changes size.
    img1->Layers()->SelectNone();
    img1->SetShowLayers(false);
    // Painting stays off until img1 has the new bitmap, so no half-changed state is drawn.
    img1->SetDisablePaint(true);
    // Capped at the full size, so the picture is not enlarged beyond its own pixels: a 400 x 300
    // picture in an area of 800 x 600 gives w = 400 and h = 300.
    const int w = int(std::min<float>(float(FFullSize->Width()), vxRectWidth(R)));
    const int h = int(std::min<float>(float(FFullSize->Height()), vxRectHeight(R)));
    FWorking = new TvxBitmap();
    // Resampled from FFullSize each time, so repeated zooming does not add up losses. The inner
    // max picks the longest side, and the outer one keeps it at 1 or more for an empty rectangle.
    FWorking->AssignResizedLongest(FFullSize, std::max(1, std::max(w, h)), false);
    img1->SetBitmap(FWorking);
    img1->SetDisablePaint(false);
    img1->SetShowLayers(true);
    img1->Repaint();
}

// Enlarges by a fifth until the picture is as wide as img1. In a view 900 wide, a large landscape
// picture shown at 500 goes to 600, 720, 864 and 1036, and then the test stops it. ZoomTo's cap at
// the full size still applies.
void TfrmZuffalo::ZoomIn() {
    if (!FFullSize || FFullSize->IsEmpty()) return;
    TvxRect r = img1->BitmapRect();
    if (vxRectWidth(r) < img1->Width()) {
        vxScaleRect(r, 1.2);
        ZoomTo(r);
    }
}

void TfrmZuffalo::ZoomOut() {
    if (!FFullSize || FFullSize->IsEmpty()) return;
    TvxRect r = img1->BitmapRect();
    // Stops at a width of 2 so the picture cannot vanish. Each step keeps four fifths: 500 becomes
    // 400, then 320.
    if (vxRectWidth(r) > 2) {
        vxScaleRect(r, 0.8);
        ZoomTo(r);
    }
}

// Uses the same target as the resize timer, so the result equals what a window resize leaves
// behind.
void TfrmZuffalo::ZoomFit() {
    if (FFullSize) ZoomTo(img1->LocalRect());
}

// Asks for the full size itself, which makes the working copy as large as the original.
void TfrmZuffalo::ZoomActual() {
    if (FFullSize) ZoomTo({0, 0, float(FFullSize->Width()), float(FFullSize->Height())});
}

// The menus pass -90 for left and 90 for right. FFullSize, FWorking and img1 have to turn by the
// same angle, or screen and output would differ.
void TfrmZuffalo::RotateImage(float Angle) {
    if (!HasPicture() || !FFullSize) return;
    FFullSize->Rotate(Angle, 0);
    // The working copy turns too: every output restores img1 from it and renders from the full size.
    if (FWorking) FWorking->Rotate(Angle, 0);
    img1->Rotate(Angle);
    // The layers moved with the picture: the position row shows where they are now.
    if (TvxLayer* layer = FirstSelected()) TrackLayer(layer);
}

void TfrmZuffalo::SetCompare(bool Value) {
    // Without a picture a request to compare is turned into off, so FCompare cannot be true for an
    // empty window.
    if (!HasPicture()) Value = false;
    FCompare = Value;
    // Layers are hidden while comparing, so the canvas must not react to the mouse either.
    img1->SetHitTest(!FCompare);
    // Comparing shows the picture as it was loaded, without layers, marked at its top right corner.
    img1->SetShowLayers(!FCompare);
    if (FCompare) HideFeedback();
    if (lblOriginal) {
        const TvxRect r = img1->BitmapRect();
        // BitmapRect is relative to img1, so its position is added. With img1 at x = 50 and
        // r.Right = 640, the label starts at 590 and, being 100 wide, ends at 690, the picture's
        // right edge.
        lblOriginal->SetBounds(img1->Position()->X() + r.Right - 100, img1->Position()->Y() + r.Top, 100, 24);
        lblOriginal->SetVisible(FCompare);
        lblOriginal->BringToFront();
    }
    img1->Repaint();
    UpdatePanels();
}

void TfrmZuffalo::ResetAll() {
    // While the flag is set RefreshCanvas does nothing, so unchecking several boxes does not
    // repaint the canvas for each one.
    FUpdating = true;
    try {
        for (TvxCheckBox* c : {chkStroke, chkFill, chkShadow, chkGlow})
            if (c) c->SetIsChecked(false);
        img1->Clear();
    } catch (...) {
        // The flag has to be cleared on failure too, or RefreshCanvas would stay without effect
        // from then on.
        FUpdating = false;
        throw;
    }
    FUpdating = false;
    // Comes after the flag is cleared, since it would be ignored otherwise; this is the one
    // repaint for the whole reset.
    RefreshCanvas();
    UpdatePanels();
}

void TfrmZuffalo::RefreshCanvas() {
    if (!FUpdating && img1) img1->Repaint();
}

void TfrmZuffalo::ShowFeedback(const std::string& Text) {
    if (FCompare || !boxFeedback) return;
    txtFeedback->SetText(Text);
    // A rough estimate instead of a measurement: 14 units per byte plus 72, and at least 200. Nine
    // bytes give 198 and are raised to 200, ten give 212. Letters that take several bytes make the
    // box wider than needed.
    const float width = std::max(200.0f, 14.0f * float(Text.size()) + 72);
    boxFeedback->SetWidth(width);
    boxFeedback->SetOpacity(1);
    boxFeedback->SetVisible(true);
    boxFeedback->BringToFront();
    // The box has just changed its width, so the scene is laid out again before it is drawn.
    LayoutScene();
    boxFeedback->Repaint();
    // Lets the box appear before the caller goes on. Other waiting events are handled here as
    // well, so a caller must expect that handlers have run when this returns.
    Application->ProcessMessages();
}

void TfrmZuffalo::HideFeedback() {
    if (!boxFeedback) return;
    boxFeedback->SetVisible(false);
    if (img1) img1->Repaint();
}

void TfrmZuffalo::ShowAbout() {
    ShowAboutBox(this);
}

// A value in the settings takes precedence over the default page, so the manual can be moved
// without changing the program.
std::string TfrmZuffalo::ManualAddress() {
    return ReadFromRegistry(kRoot, "ManualAddress", MakerHomePage + "zuffalo/manual/").AsString();
}

void TfrmZuffalo::OpenManual() {
    OpenHTTPAddress(0, ManualAddress());
}

} // namespace zf
