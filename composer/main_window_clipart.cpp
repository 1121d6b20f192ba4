// The clip-art call-outs: the drawings of the resource folder's "Graphics" and "Face Zuff" groups, each
// group shown as a list of thumbnails in a call-out under its tool button; a click adds the drawing as a
// vector layer.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "layers/balloon_library.h"
#include "layers/layer_lists.h"
#include "layers/layered_image.h"
#include "layers/svg_reader.h"
#include "composer/main_window.h"
#include "composer/scene_parts.h"
#include "controls/callout_panel.h"
#include "controls/mac_list_box.h"
#include "framework/translation.h"
#include "helpers/app_folders.h"
#include "layers/vector_layer.h"
#include "platform/lcl/application.h"
#include "platform/lcl/cursors.h"
#include "platform/lcl/menus.h"
#include "platform/lcl/screen.h"
#include "platform/lcl/timers.h"
#include "rtl/format.h"
#include "rtl/main_queue.h"
#include "vector/controls/buttons.h"
#include "vector/controls/combo_box.h"
#include "vector/controls/wide_strings.h"
#include "vector/core/bitmap.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/geometry.h"
#include "vector/core/path_data.h"

namespace zf {

namespace {

// Scans two drawing libraries on disk, offers each in its own call-out and turns a clicked
// thumbnail into a vector layer. LoadClipArt keeps an entry for a drawing it finds and fills the
// group chooser; FillClipArtList then builds list items that point at those entries' drawings.
// Reading is put off: outside the default group a drawing is parsed when its item is first painted
// or when it is added. The drawing carries its thumbnail in TagObject, so rebuilding a list keeps
// the pictures made so far. The call-outs must be built before a library is loaded, and
// FreeClipArt has to release the thumbnails by hand.
constexpr float kClipItem = 120;
// The list lies under the group chooser's bar.
constexpr float kListTop = 44;
// The group whose drawings LoadClipArt parses at once; the others are only listed there, which
// keeps loading short.
constexpr const char* kDefaultGroup = "(default)";

// The name is appended without a separator, so the resource folder has to end in one.
std::string LibraryFolder(bool Faces) {
    return DefaultResourceDir() + (Faces ? "Face Zuff" : "Graphics");
}

// The cached picture of a drawing, or null when the drawing is null or has not been painted yet.
// The cast also yields null if TagObject holds something other than a bitmap.
TvxBitmap* Thumbnail(TvxSvg* Svg) {
    return Svg ? dynamic_cast<TvxBitmap*>(Svg->TagObject()) : nullptr;
}

// Every path of the drawing, fitted with its aspect into the size less 8 x 4 pixels, at 0.8 of that, centred.
TvxBitmap* MakeThumbnail(TvxSvg* Svg, int Width, int Height) {
    // The caller owns the bitmap. It comes back even when nothing could be drawn, so the result is
    // never null.
    auto* bitmap = new TvxBitmap(Width, Height);
    const TvxRect all = Svg->UnionRect();
    const float w = vxRectWidth(all), h = vxRectHeight(all);
    // An empty drawing would divide by zero in the scale below; it gives a blank thumbnail
    // instead.
    if (w <= 0 || h <= 0) return bitmap;
    // For a 200 x 100 drawing in 118 x 116 pixels the width decides: 110 / 200 = 0.55 against 112
    // / 100 = 1.12. Times 0.8 that is 0.44, so the drawing covers 88 x 44 pixels.
    const float scale = 0.8f * std::min((float(Width) - 8) / w, (float(Height) - 4) / h);
    // Half the spare room, less the scaled left edge of the drawing, so that a drawing not
    // starting at 0 is still centred. In the example above with Left = 50 this is 15 - 22 = -7,
    // and the leftmost path lands at -7 + 22 = 15.
    const float dx = (float(Width) - w * scale) / 2 - all.Left * scale;
    const float dy = (float(Height) - h * scale) / 2 - all.Top * scale;
    TvxCanvas* canvas = bitmap->Canvas();
    if (!canvas->BeginScene()) return bitmap;
    for (int i = 0; i < Svg->Paths()->Count(); ++i) {
        TvxSvgPath* path = Svg->Paths()->Items(i);
        if (!path) continue;
        // A path's own rectangle goes through the same scale and shift as the whole, which keeps
        // the paths in place relative to one another.
        const TvxRect& r = path->Rect();
        const TvxRect box{dx + r.Left * scale, dy + r.Top * scale, dx + r.Right * scale, dy + r.Bottom * scale};
        PaintSvgPath(canvas, path, box, scale, path->Opacity());
    }
    canvas->EndScene();
    return bitmap;
}

} // namespace

// Builds both call-outs hidden and empty. The toolbar has to exist already, because the buttons
// are looked up by name in FToolButtons; LoadClipArt and FillClipArtList later rely on the
// choosers and lists stored here.
void TfrmZuffalo::BuildClipArtCallouts(TvxVisualObject* Client) {
    for (const bool faces : {false, true}) {
        auto* co = Create<TvxMacCallOut>(this);
        Client->AddObject(co);
        co->SetName(faces ? "coFaceZuff" : "coGraphics");
        co->SetVisible(false);
        // Only its button and a click on an item close it, so that Shift can keep it open.
        co->SetStaysOpen(true);
        co->SetBounds(0, 0, 245, 200);
        // Stays null if no tool button has the name; the handler below and PlaceCallouts both
        // allow for that.
        TvxButton* button = nullptr;
        for (const auto& [name, b] : FToolButtons)
            if (name == (faces ? "tbFaceZuff" : "tbGraphic")) button = b;
        // The button shows whether its call-out is open.
        if (button) button->SetStaysPressed(true);
        // Tied to the visibility and not to the click, so the button also comes up when
        // HideClipArtCallouts or a picked item closes the call-out.
        co->SetOnVisibilityChanged([co, button](TObject*) {
            if (button) button->SetIsPressed(co->Visible());
        });
        // Starts below the call-out's pointer, whose length CalloutLength gives.
        auto* group = PutObject<TvxStringComboBox>(this, co, 10, co->CalloutLength() + 6, 225, 24);
        group->SetName(faces ? "cmbFaceZuffGroup" : "cmbGraphicsGroup");
        group->SetOnChange([this, faces, group](TObject*) {
            // Later: the change may come from a click on one of the list's items, which the filling frees.
            if (!FPanelLoading && group->ItemIndex() >= 0) ForceQueue([this, faces] { FillClipArtList(faces); }, this);
        });
        auto* list = Create<TvxMacListBox>(this);
        co->AddObject(list);
        list->SetName(faces ? "listFaceZuff" : "listGraphics");
        list->SetStored(false);
        list->SetLocked(true);
        list->SetItemWidth(kClipItem);
        list->SetItemHeight(kClipItem);
        list->Fill()->SetStyle(vxBrushNone);
        list->Stroke()->SetStyle(vxBrushNone);
        list->SetShowSelection(false);
        // A starting size only: 200 - 44 - 2 = 154 high. PlaceCallouts fits the list to the
        // call-out afterwards.
        list->SetBounds(10, kListTop, 225, 200 - kListTop - 2);
        (faces ? coFaceZuff : coGraphics) = co;
        (faces ? cmbFaceZuffGroup : cmbGraphicsGroup) = group;
        (faces ? listFaceZuff : listGraphics) = list;
    }
}

// Lists one library: each subfolder is a group, each .svg file directly in it an entry. Entries
// are appended to the vector and nothing here empties it, so this is to be called once per
// library.
void TfrmZuffalo::LoadClipArt(bool Faces) {
    namespace fs = std::filesystem;
    const std::string folder = LibraryFolder(Faces);
    std::vector<TClipArtItem>& items = Faces ? FFaces : FGraphics;
    TvxStringComboBox* chooser = Faces ? cmbFaceZuffGroup : cmbGraphicsGroup;
    std::error_code ec;
    // Without the chooser, or without the library folder, the call-out simply stays empty.
    if (!chooser || !fs::is_directory(folder, ec)) return;
    std::vector<std::string> groups;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_directory(ec)) groups.push_back(entry.path().string());
    // A directory is read in no particular order. The sorted position matters beyond looks: it is
    // the chooser's row and also the group number kept in the entries and in the layers made from
    // them.
    std::sort(groups.begin(), groups.end());
    // Keeps the chooser's change handler from queueing a fill while the rows are still being
    // added; the list is filled once, directly, at the end.
    FPanelLoading++;
    chooser->BeginUpdate();
    {
        // One rebuild of the drop-down for the whole list.
        TvxWideStringsUpdate filling(chooser->Items());
        chooser->Items()->Clear();
        for (size_t i = 0; i < groups.size(); ++i) {
            const std::string name = fs::path(groups[i]).stem().string();
            chooser->Items()->Add(name);
            std::vector<std::string> files;
            // The extension is compared as it is written, so a file ending in .SVG is not listed.
            for (const auto& entry : fs::directory_iterator(groups[i], ec))
                if (entry.is_regular_file(ec) && entry.path().extension() == ".svg")
                    files.push_back(entry.path().string());
            std::sort(files.begin(), files.end());
            for (const std::string& file : files) {
                // The drawing object is made even when its file is not read yet: it holds the path
                // in TagString, from which PaintClipArtItem loads it later.
                auto* svg = Create<TvxSvg>(this);
                svg->SetStored(false);
                svg->SetLocked(true);
                svg->SetTag(int(i));
                svg->SetTagString(file);
                if (name == kDefaultGroup) svg->LoadFromFile(file);
                items.push_back({file, int(i), svg});
            }
        }
    }
    std::sort(items.begin(), items.end(),
              [](const TClipArtItem& a, const TClipArtItem& b) { return a.FileName < b.FileName; });
    // With no groups the index is -1, which makes FillClipArtList return at once.
    chooser->SetItemIndex(groups.empty() ? -1 : 0);
    chooser->ApplyResource();
    chooser->EndUpdate();
    // Lowered before the direct fill, so that changes of group made by the user count again from
    // here on.
    FPanelLoading--;
    FillClipArtList(Faces);
}

// Frees the thumbnails of both libraries. TagObject is a bare pointer that does not free its
// object, so this has to run while the drawings still exist.
void TfrmZuffalo::FreeClipArt() {
    for (std::vector<TClipArtItem>* items : {&FGraphics, &FFaces})
        for (TClipArtItem& item : *items) {
            if (!item.Svg) continue;
            if (TvxBitmap* thumbnail = Thumbnail(item.Svg)) thumbnail->Free();
            // Without this a later paint would take the freed bitmap for a valid cache; with null
            // it makes a new one.
            item.Svg->SetTagObject(nullptr);
        }
}

// Rebuilds the list of one library for the group chosen, then sizes the call-out to it. The items
// are new each time, but the drawings they point at belong to FGraphics and FFaces and outlive
// them.
void TfrmZuffalo::FillClipArtList(bool Faces) {
    TvxMacListBox* list = Faces ? listFaceZuff : listGraphics;
    TvxStringComboBox* chooser = Faces ? cmbFaceZuffGroup : cmbGraphicsGroup;
    TvxMacCallOut* co = Faces ? coFaceZuff : coGraphics;
    // A negative index means that no group is chosen, and then there is no name to read below.
    if (!list || !chooser || chooser->ItemIndex() < 0) return;
    const std::string name = chooser->Items()->Get(chooser->ItemIndex());
    const std::string folder = LibraryFolder(Faces) + "/" + name;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return;
    if (!chooser->IsUpdating())
        ShowFeedback(Format(TranslateText("Loading %s graphics, please wait"), {name}));
    list->BeginUpdate();
    // The items go, their drawings and cached thumbnails stay, so coming back to a group does not
    // draw it again at the same size.
    list->Clear();
    int n = 0;
    // The closing slash keeps groups with a common beginning apart: "Cats/" does not match a file
    // in "Cats2/".
    const std::string prefix = folder + "/";
    for (const TClipArtItem& entry : Faces ? FFaces : FGraphics) {
        if (entry.FileName.find(prefix) == std::string::npos) continue;
        auto* item = Create<TvxMacListBoxItem>(list);
        item->SetStored(false);
        item->SetLocked(true);
        list->AddObject(item);
        item->SetHitTest(true);
        item->SetCursor(lcl::crHandPoint);
        item->SetHint(TranslateText("Click to add"));
        item->Margins()->SetRect({2, 2, 0, 2});
        item->SetTagString(entry.FileName);
        // This pointer is what painting and clicking work from: PaintClipArtItem draws it, and
        // ClipArtItemClick finds the library entry by it.
        item->SetTagObject(entry.Svg);
        item->SetTag(entry.Group);
        item->SetOnPaint([this](TObject* Sender, TvxCanvas* Canvas, const TvxRect& ARect) {
            PaintClipArtItem(static_cast<TvxMacListBoxItem*>(Sender), Canvas, ARect);
        });
        item->SetOnClick([this](TObject* Sender) { ClipArtItemClick(static_cast<TvxMacListBoxItem*>(Sender)); });
        // The frame under the pointer is drawn by PaintClipArtItem, so entering and leaving both
        // need a repaint.
        item->SetOnMouseEnter([item](TObject*) { item->Repaint(); });
        item->SetOnMouseLeave([item](TObject*) { item->Repaint(); });
        ++n;
    }
    // At least one column, as the row count below divides by it even for an empty group.
    const int columns = std::max(ColumnsFor(n, 7), 1);
    list->SetColumns(columns);
    // Three columns need 3 x 120 + 25 = 385; a single one would need 145 and is widened to 245,
    // where the chooser still fits.
    const float width = std::max(245.0f, float(columns) * kClipItem + 25);
    // Rounded up: 10 items in 3 columns give (10 + 2) / 3 = 4 rows, and so a height of 4 x 126 +
    // 46 = 550.
    const int rows = (n + columns - 1) / columns;
    co->SetWidth(width);
    co->SetHeight(float(rows) * (kClipItem + 6) + kListTop + 2);
    // Called after the new size is set: it centres the call-out under its button again, limits the
    // height and gives the list its final bounds.
    PlaceCallouts();
    list->EndUpdate();
    if (TvxMacListBoxItem* selected = list->Selected()) list->ScrollIntoView(selected);
    // The new thumbnails show at once; not at set-up, before the window runs.
    if (co->Visible()) Application->ProcessMessages();
}

// Centres each call-out under its tool button and keeps it inside the client area. It runs after a
// fill and before a call-out opens, as the button's place or the room may have changed in between.
void TfrmZuffalo::PlaceCallouts() {
    if (!loClient) return;
    const float clientLeft = loClient->LocalToAbsolute({0, 0}).X;
    // Never below 200, because the clamp further down needs its upper bound to be no less than its
    // lower one.
    const float highest = std::max(200.0f, loClient->Height() - 10);
    for (const bool faces : {false, true}) {
        TvxMacCallOut* co = faces ? coFaceZuff : coGraphics;
        TvxMacListBox* list = faces ? listFaceZuff : listGraphics;
        if (!co) continue;
        TvxButton* button = nullptr;
        for (const auto& [name, b] : FToolButtons)
            if (name == (faces ? "tbFaceZuff" : "tbGraphic")) button = b;
        if (!button) continue;
        // Taken in absolute coordinates and made relative to the client area, since the button
        // sits in the toolbar and not in the call-out's parent.
        const float centre = button->LocalToAbsolute({button->Width() / 2, 0}).X - clientLeft;
        const float wanted = centre - co->Width() / 2;
        // For a button centred at 100 and a width of 245 the wanted left is -22.5; it becomes 3,
        // and the pointer's offset is -25.5. Where there is room the offset is 0.
        const float left = std::max(3.0f, wanted);
        // Moved right to stay on screen: the pointer moves back left under the button.
        co->SetMacCalloutOffset(wanted - left);
        // A long group does not grow past the client area; the list gets what is left below the
        // chooser and scrolls.
        const float height = std::clamp(co->Height(), 200.0f, highest);
        co->SetBounds(left, 0, co->Width(), height);
        if (list) list->SetBounds(10, kListTop, co->Width() - 20, height - kListTop - 2);
    }
}

// Toggles one call-out. Opening returns while the fade still runs; closing waits for the fade
// before it hides.
void TfrmZuffalo::ClipArtButtonClick(bool Faces) {
    TvxMacCallOut* co = Faces ? coFaceZuff : coGraphics;
    if (!co) return;
    if (co->Visible()) {
        co->AnimateFloatWait("Opacity", 0, 0.2f);
        co->SetVisible(false);
        return;
    }
    PlaceCallouts();
    // Made transparent before it is made visible, otherwise it would flash at full strength before
    // fading in.
    co->SetOpacity(0);
    co->SetVisible(true);
    co->BringToFront();
    co->AnimateFloat("Opacity", 1, 0.2f);
}

void TfrmZuffalo::HideClipArtCallouts() {
    for (TvxMacCallOut* co : {coGraphics, coFaceZuff}) {
        // Skipping a hidden call-out also spares its 0.2 second wait, which matters as LoadImage
        // calls this for each picture it shows.
        if (!co || !co->Visible()) continue;
        co->AnimateFloatWait("Opacity", 0, 0.2f);
        co->SetVisible(false);
    }
}

// Paints one list item and, on the way, reads the drawing and makes its thumbnail when needed.
// Only items that really come to be painted cost any loading time.
void TfrmZuffalo::PaintClipArtItem(TvxMacListBoxItem* Item, TvxCanvas* Canvas, const TvxRect& ARect) {
    if (Item->IsUpdating()) return;
    if (Item->IsMouseOver()) {
        Canvas->Fill()->SetStyle(vxBrushSolid);
        Canvas->Fill()->SetColor("#FF606060");
        Canvas->Stroke()->SetStyle(vxBrushSolid);
        Canvas->Stroke()->SetColor("#FF000000");
        Canvas->SetStrokeThickness(1);
        // Pulled in by half a pixel, so that the one-pixel outline lies wholly inside the item.
        const TvxRect r = vxInflatedRect(ARect, -0.5f, -0.5f);
        Canvas->FillRect(r, 6, 6, AllCorners, Item->AbsoluteOpacity(), vxCornerRound);
        Canvas->DrawRect(r, 6, 6, AllCorners, Item->AbsoluteOpacity(), vxCornerRound);
    }
    auto* svg = dynamic_cast<TvxSvg*>(Item->TagObject());
    if (!svg) return;
    // Thumbnails are whole pixels in size. The rounded size also tells whether the cached one
    // still fits.
    const int w = int(std::lround(vxRectWidth(ARect))), h = int(std::lround(vxRectHeight(ARect)));
    if (w <= 0 || h <= 0) return;
    TvxBitmap* thumbnail = Thumbnail(svg);
    // Made on the first paint and again when the item's size has changed; otherwise the cached
    // bitmap is drawn as it is.
    if (!thumbnail || thumbnail->Width() != w || thumbnail->Height() != h) {
        const TCursor cursor = ScreenCursor();
        SetScreenCursor(lcl::crHourGlass);
        std::error_code ec;
        if (svg->Paths()->Count() == 0 && std::filesystem::exists(svg->TagString(), ec))
            svg->LoadFromFile(svg->TagString());
        if (svg->Paths()->Count() > 0) {
            // The old bitmap has to be freed before its pointer is replaced, as nobody else holds
            // it.
            if (thumbnail) thumbnail->Free();
            thumbnail = MakeThumbnail(svg, w, h);
            svg->SetTagObject(thumbnail);
        }
        SetScreenCursor(cursor);
    }
    // A drawing that has no paths, or whose file is gone, got no thumbnail above; the item then
    // shows just its frame under the pointer.
    if (!thumbnail || thumbnail->Width() != w || thumbnail->Height() != h) return;
    Canvas->DrawBitmap(thumbnail, {0, 0, float(w), float(h)}, {ARect.Left, ARect.Top, ARect.Left + float(w), ARect.Top + float(h)},
                       Item->AbsoluteOpacity(), false, 1);
    // The "Loading ..." text goes shortly after the last thumbnail is drawn.
    if (boxFeedback && boxFeedback->Visible() && timVisualFeedback) {
        // Switching the timer off and on starts its interval afresh, so each painted item pushes
        // the end of the message back.
        timVisualFeedback->SetEnabled(false);
        timVisualFeedback->SetEnabled(true);
    }
}

// Adds the clicked drawing. The handler serves both lists, so the entry is searched by its drawing
// pointer in both libraries.
void TfrmZuffalo::ClipArtItemClick(TvxMacListBoxItem* Item) {
    auto* svg = Item ? dynamic_cast<TvxSvg*>(Item->TagObject()) : nullptr;
    if (!svg || !HasPicture()) return;
    // Held Shift keeps the call-outs open for more items.
    const bool keep = KeyboardShiftState().Contains(lcl::ssShift);
    for (const std::vector<TClipArtItem>* items : {&FGraphics, &FFaces})
        for (const TClipArtItem& entry : *items)
            if (entry.Svg == svg) {
                // Added first, so the new layer is on the canvas while the call-out fades out.
                AddClipArt(entry);
                if (!keep) HideClipArtCallouts();
                return;
            }
}

// Makes a vector layer from an entry and selects it. Returns null when no picture is open or the
// entry has no drawing.
TvxVectorLayer* TfrmZuffalo::AddClipArt(const TClipArtItem& Item) {
    if (!HasPicture() || !Item.Svg) return nullptr;
    TvxSvg* svg = Item.Svg;
    std::error_code ec;
    // Items of the other groups are read when first drawn; an item added unseen is read now.
    if (svg->Paths()->Count() == 0 && svg->SVG()->Count() == 0 && std::filesystem::exists(Item.FileName, ec))
        svg->LoadFromFile(Item.FileName);
    // ApplyLayerSettings below writes to the selected layers, so the earlier selection has to go
    // first.
    img1->Layers()->SelectNone();
    // Sizes are laid out for a picture 800 pixels wide and grow with it, so a new layer looks
    // equally large on any picture.
    const float s = float(img1->Bitmap()->Width()) / 800;
    // Counted before the layer is added: the first one gets no shift, and later ones are staggered
    // by their number.
    const int n = img1->Layers()->Count();
    TvxVectorLayer* v = img1->Layers()->AddVectorLayer(svg->SVG()->Text());
    v->BeginUpdate();
    const TvxRect r = svg->UnionRect();
    // The longer side becomes 200 x s and the other follows the drawing's aspect. A drawing
    // without extent keeps s both ways and so becomes a square.
    float sx = s, sy = s;
    if (vxRectWidth(r) > 0 && vxRectHeight(r) > 0) {
        if (vxRectWidth(r) > vxRectHeight(r))
            sy = s * vxRectHeight(r) / vxRectWidth(r);
        else
            sx = s * vxRectWidth(r) / vxRectHeight(r);
    }
    // On a picture 1600 wide s is 2. A 300 x 150 drawing then has sx = 2 and sy = 1, so it
    // measures 400 x 200; as the second layer it starts at 20 x 2 + 50 = 90 across and 70 down.
    v->SetBounds(20 * float(n) * sx + 50, 20 * float(n) * sy + 50, 200 * sx, 200 * sy);
    v->SetOpacity(1);
    v->SetRotateAngle(0);
    v->SetCanRotate(true);
    v->SetPopupMenu(popLayer);
    // The graphics chooser's group, also for face items.
    v->SetTag(cmbGraphicsGroup ? cmbGraphicsGroup->ItemIndex() : 0);
    v->EndUpdate();
    v->Refresh();
    v->SetShowSizeGrip(true);
    // This loads the panels from the new layer, and so has to come before ApplyLayerSettings,
    // which would otherwise write the previous layer's values into it.
    SelectLayer(v);
    ApplyLayerSettings(nullptr);
    RefreshCanvas();
    return v;
}

} // namespace zf
