// The window's scene (toolbar, canvas, panel, call-outs), inserting layers and clip-art, the balloon
// presets, the property panel and the layer commands.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "composer/main_window.h"
#include "composer/scene_parts.h"
#include "controls/number_combo_box.h"
#include "controls/visual_feedback_layout.h"
#include "framework/translation.h"
#include "helpers/app_folders.h"
#include "imaging/bitmap32.h"
#include "imaging/bitmap_formats.h"
#include "layers/balloon_layer.h"
#include "layers/balloon_library.h"
#include "layers/balloon_presets.h"
#include "layers/balloon_shapes.h"
#include "layers/effects_layer_fx.h"
#include "layers/effects_settings.h"
#include "layers/layer_lists.h"
#include "layers/layered_image.h"
#include "layers/svg_reader.h"
#include "layers/text_layer.h"
#include "layers/vector_layer.h"
#include "platform/lcl/application.h"
#include "platform/lcl/menus.h"
#include "platform/lcl/screen.h"
#include "platform/lcl/timers.h"
#include "rtl/format.h"
#include "rtl/main_queue.h"
#include "rtl/string_utils.h"
#include "vector/controls/buttons.h"
#include "vector/controls/check_boxes.h"
#include "vector/controls/combo_box.h"
#include "vector/controls/memo.h"
#include "vector/controls/tracks.h"
#include "vector/controls/wide_strings.h"
#include "vector/core/bitmap.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/font.h"
#include "vector/core/geometry.h"
#include "vector/core/vx_numbers.h"
#include "vector/scene/background.h"
#include "vector/scene/image_object.h"
#include "vector/core/path_data.h"
#include "vector/scene/markup_text.h"
#include "vector/scene/path_object.h"
#include "vector/scene/property_animations.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/shapes.h"
#include "vector/scene/text_object.h"

namespace zf {

namespace {

// Builds the window's controls and keeps them and the selected layers in step, in both directions.
// Selecting a layer unfolds the sections of its kind and loads its values into the panels; a
// changed control writes the panel's values back to the selected layers through
// ApplyLayerSettings. FPanelLoading, a counter, is raised while values are loaded, so that setting
// a control does not write back. FFoldTargets remembers the height each section is heading for.
// BuildScene has to run first, and within it the toolbar comes before the clip-art call-outs,
// which look up its buttons.
constexpr float kToolbarHeight = 50;
// The panels' stack starts below the position row.
constexpr float kStackTop = 36;
// Room for the three rows of this section: they start at 0, 26 and 52, and the last is 22 high, so
// it ends at 74.
constexpr float kRotateHeight = 84;

// Stops a running height animation of Section where it is.
void HoldHeight(TvxVisualObject* Section) {
    // Counted down, so that a child leaving the list when it is stopped does not shift those still
    // to be visited.
    for (int i = Section->ChildrenCount() - 1; i >= 0; --i)
        if (auto* a = dynamic_cast<TvxFloatAnimation*>(Section->Children(i)))
            if (a->Running() && SameText(a->PropertyName(), "Height")) a->StopAtCurrent();
}

// A filled rectangle without an outline. It has no size yet; the caller aligns it or sets its
// bounds.
TvxRectangle* AddBox(TComponent* Owner, TvxVisualObject* Parent, const std::string& Fill) {
    auto* r = Create<TvxRectangle>(Owner);
    Parent->AddObject(r);
    r->Fill()->SetColor(Fill);
    r->Stroke()->SetStyle(vxBrushNone);
    return r;
}

// Room the image of a tool button takes left of its caption.
constexpr float kToolImageRoom = 18;

// The button's image, when it has one.
bool AddToolImage(TvxButton* Button, const std::string& Name) {
    // Also false when the picture file is missing, so that BuildScene reserves no room for an
    // image that is not there.
    static const std::pair<const char*, const char*> images[] = {
        {"tbText", "mytext"}, {"tbBalloon", "myballoon"}, {"tbGraphic", "mygraphic"}, {"tbFaceZuff", "myface"}};
    for (const auto& [button, image] : images)
        if (Name == button) return PutToolImage(Button, image) != nullptr;
    return false;
}

} // namespace

// The caller owns the bitmap. A missing file gives null, and the button then shows its caption
// alone.
TvxBitmap* LoadToolPicture(const std::string& Image) {
    const std::string file = DefaultResourceDir() + "tools/" + Image + ".png";
    if (!std::filesystem::exists(file)) return nullptr;
    Owned<TvxBitmap32> png(NewVxBitmap(file));
    png->LoadFromFile(file);
    return png.release();
}

// Puts a 16 x 16 picture at the button's left edge and returns it, or null without a file.
TvxImage* PutToolImage(TvxButton* Button, const std::string& Image) {
    Owned<TvxBitmap> png(LoadToolPicture(Image));
    if (!png) return nullptr;
    auto* picture = Create<TvxImage>(Button);
    Button->AddObject(picture);
    picture->SetBounds(2, 9, 16, 16);
    // Clicks and the pointer have to reach the button underneath, which also handles the
    // brightening below.
    picture->SetHitTest(false);
    picture->SetBitmap(png.get());
    picture->SetOpacity(0.8f);
    // The caption keeps clear of the image: centred in what is right of it.
    Button->ApplyResource();
    // The caption is a part of the button's style and so is found only after the style has been
    // applied; a style without one is allowed for.
    if (TvxText* caption = Button->TextComponent()) caption->Padding()->SetLeft(kToolImageRoom);
    Button->SetOnMouseEnter([picture](TObject*) { picture->SetOpacity(1); });
    Button->SetOnMouseLeave([picture](TObject*) { picture->SetOpacity(0.8f); });
    return picture;
}

// --- the scene ---

void TfrmZuffalo::BuildScene() {
    // Creates the scene from the outside in: toolbar at the top, panel at the right, and then the
    // client area, which takes what these two leave.
    vxScene1 = Create<TvxScene>(this);
    vxScene1->SetParent(this);
    vxScene1->SetBounds(0, 0, ClientWidth(), ClientHeight());
    bckMain = Create<TvxBackground>(this);
    bckMain->SetAlign(vaClient);
    vxScene1->AddObject(bckMain);
    SetBackground(FBackground);

    // Toolbar.
    auto* bar = AddBox(this, bckMain, "#FF383838");
    bar->SetAlign(vaTop);
    bar->SetHeight(kToolbarHeight);
    tbMain = bar;
    // One toolbar button. Gap is extra room in front of it, which sets the groups of buttons
    // apart.
    struct TTool {
        const char* Name;
        const char* Caption;
        const char* Hint;
        std::function<void()> Click;
        float Gap;
    };
    // The order is the order on screen. The names are keys as well: AddToolImage and the clip-art
    // call-outs find their buttons by them, so a renamed button loses its image or its call-out.
    const std::vector<TTool> tools = {
        {"tbOpen", "Open", "open new image...", [this] { OpenCommand(); }, 0},
        {"tbSave", "Save", "save or share merged image...", [this] { ShowSaveCallout(); }, 0},
        {"btnPrint", "Print", "print image...", [this] { PrintImage(); }, 12},
        {"tbCompare", "Compare", "compare result with original", [this] { SetCompare(!FCompare); }, 0},
        {"tbReset", "Reset", "reset all", [this] { ResetAll(); }, 0},
        {"btnRotateRight", "Right", "rotate image clockwise", [this] { RotateImage(90); }, 12},
        {"btnRotateLeft", "Left", "rotate image counter clockwise", [this] { RotateImage(-90); }, 0},
        {"tbText", "Add Text", "add new text item", [this] { NewText(); }, 12},
        {"tbBalloon", "Add Balloon", "add new balloon", [this] { NewBalloon(); }, 0},
        {"tbGraphic", "Add Graphic", "add new graphic", [this] { ClipArtButtonClick(false); }, 0},
        {"tbFaceZuff", "Face Zuff", "add new face zuff item", [this] { ClipArtButtonClick(true); }, 0},
    };
    float x = 8;
    for (const TTool& t : tools) {
        x += t.Gap;
        auto* b = PutObject<TvxButton>(this, bar, x, 8, 86, 34);
        b->SetName(t.Name);
        b->SetText(TranslateText(t.Caption));
        b->SetHint(TranslateText(t.Hint));
        // The action is copied into the handler, because the table it comes from is gone when this
        // method returns.
        b->SetOnClick([click = t.Click](TObject*) { click(); });
        FToolButtons.push_back({t.Name, b});
        const bool image = AddToolImage(b, t.Name);
        // As wide as the caption needs beside its image (translations run longer than the English).
        b->ApplyResource();
        const float caption = vxTextWidth(b->Text(), b->Font(), vxNormal) + 16 + (image ? kToolImageRoom : 0);
        // A caption 50 wide needs 50 + 16 + 18 = 84 with an image and 66 without; one only 30 wide
        // and without an image would need 46 and gets the minimum of 62. The next button starts 3
        // further on.
        b->SetWidth(std::max(62.0f, std::ceil(caption)));
        x += b->Width() + 3;
    }

    // Right panel.
    auto* panel = AddBox(this, bckMain, "#FF2C2C2C");
    panel->SetAlign(vaRight);
    panel->SetWidth(kPanelWidth);
    pnlRight = panel;
    BuildPanels(panel);

    // Client area: the canvas, the drop area over it until a picture is open, the call-outs and feedback.
    auto* client = Create<TvxLayout>(this);
    bckMain->AddObject(client);
    client->SetAlign(vaClient);
    img1 = Create<TvxLayeredImage>(this);
    client->AddObject(img1);
    img1->SetAlign(vaClient);
    // Shown by LoadImage once there is a picture; until then the drop area fills the same space.
    img1->SetVisible(false);
    img1->SetAutoSelect(true);
    img1->SetShowLayers(true);
    img1->SetAllowUndo(false);
    img1->Tools()->Brush()->Fill()->SetColor("#FFFF0000");
    // The canvas reports back in three ways: a layer picked loads the panels, a changed selection
    // enables or folds them, and a layer dragged updates its numbers.
    img1->SetOnSelectLayer([this](TObject* Sender) { SelectLayer(dynamic_cast<TvxLayer*>(Sender)); });
    img1->SetOnSelectionChange([this](TObject*) {
        RefreshCanvas();
        UpdatePanels();
    });
    img1->SetOnTrackLayer([this](TObject* Sender, float, float, float, float) {
        TrackLayer(dynamic_cast<TvxLayer*>(Sender));
    });

    auto* drop = Create<TvxLayout>(this);
    client->AddObject(drop);
    drop->SetAlign(vaClient);
    loDropImg = drop;
    lblDrop = AddLabel(this, drop, TranslateText("drop an image here"), 0, 0, 400, 40, 22);
    auto* open = PutObject<TvxButton>(this, drop, 0, 0, 140, 34);
    open->SetName("btnOpen");
    open->SetText(TranslateText("Open Image"));
    open->SetOnClick([this](TObject*) { OpenCommand(); });
    loDropImg->SetHitTest(false);

    // Save call-out.
    auto* save = AddBox(this, client, "#E6303030");
    save->SetCorners({});
    coSave = save;
    save->SetVisible(false);
    const char* saveNames[] = {"btnOriginal", "btnLarge", "btnNormal", "btnSmall", "btnFacebook"};
    // The longest side for each size button. 0 stands for the original size, which
    // RenderMergedBitmap takes from the picture itself.
    const int sides[] = {0, 1920, 1200, 640};
    for (int i = 0; i < 5; ++i) {
        auto* b = PutObject<TvxButton>(this, save, 8, 8 + 40 * float(i), 234, 34);
        b->SetName(saveNames[i]);
        if (i < 4) {
            const int side = sides[i];
            b->SetOnClick([this, side](TObject*) { SaveImage(side); });
        } else {
            b->SetOnClick([this](TObject*) { ShareOnFacebook(); });
        }
        FSaveButtons.push_back(b);
    }

    // Kept before the call-outs are built, since PlaceCallouts measures their place against it.
    loClient = client;

    // The mark of the original picture while comparing.
    auto* original = AddBox(this, client, "#B3000000");
    original->SetxRadius(4);
    original->SetyRadius(4);
    original->SetHitTest(false);
    original->SetVisible(false);
    auto* originalText = AddLabel(this, original, TranslateText("ORIGINAL"), 4, 0, 96, 24, 14);
    originalText->Fill()->SetColor("#CCFFFFFF");
    lblOriginal = original;

    // Feedback box.
    auto* feedback = AddBox(this, client, "#C0000000");
    feedback->SetxRadius(16);
    feedback->SetyRadius(16);
    boxFeedback = feedback;
    feedback->SetHitTest(false);
    feedback->SetBounds(0, 0, 300, 56);
    txtFeedback = AddLabel(this, feedback, "", 0, 0, 300, 56, 20);
    txtFeedback->SetAlign(vaClient);
    txtFeedback->Fill()->SetColor("#CCFFFFFF");
    feedback->SetVisible(false);
    vfbMain = Create<TvxVisualFeedbackLayout>(this);
    client->AddObject(vfbMain);
    BuildClipArtCallouts(client);
    BuildPickerParts(panel);
    // Runs last, when the parts it centres exist.
    LayoutScene();
}

// Centres the feedback box and the drop area's label and button in their parents, for the sizes
// they have now.
void TfrmZuffalo::LayoutScene() {
    // The layout may be asked for before the scene has been built; there is nothing to place then.
    if (!boxFeedback || !img1) return;
    UpdateInfoPanel();
    auto* parent = dynamic_cast<TvxVisualObject*>(boxFeedback->Parent());
    if (!parent) return;
    boxFeedback->SetPosition(nullptr);
    boxFeedback->SetBounds((parent->Width() - boxFeedback->Width()) / 2, (parent->Height() - 56) / 2,
                           boxFeedback->Width(), 56);
    if (lblDrop) lblDrop->SetBounds((loDropImg->Width() - 400) / 2, loDropImg->Height() / 2 - 20, 400, 40);
    // No field keeps the Open button, so it is found as a child of the drop area. Any further
    // button put there would land on the same spot.
    if (loDropImg)
        for (int i = 0; i < loDropImg->ChildrenCount(); ++i)
            if (auto* b = dynamic_cast<TvxButton*>(loDropImg->Children(i)))
                b->SetBounds((loDropImg->Width() - 140) / 2, loDropImg->Height() / 2 + 36, 140, 34);
}

// Fills the right panel: the position row, then a stack holding the general controls, one section
// per kind of layer, the effect switches and the style panels.
void TfrmZuffalo::BuildPanels(TvxVisualObject* Parent) {
    BuildPositionRow(Parent, 10);
    // Everything below the position row scrolls as one, so that a low screen reaches every control; the
    // sections are stacked from the top, so that a section changing height moves the ones below it.
    auto* stack = Create<TvxLayout>(this);
    Parent->AddObject(stack);
    // At least 200 high, as the panel may not have its final height while the scene is being
    // built.
    stack->SetBounds(0, kStackTop, kPanelWidth, std::max(200.0f, Parent->Height() - kStackTop));
    loStack = stack;
    BuildStyleBox(stack);
    // BuildStyleBox sets this, so it has to run before the first section is made.
    TvxVisualObject* root = FStyle.Content;
    // Sections are aligned to the top and so stack in the order they are made. A hidden one starts
    // at height 0, from where FoldSection unfolds it, and clipping keeps its controls from showing
    // beyond that height.
    auto section = [&](const std::string& Name, float H, bool Shown) {
        auto* s = Create<TvxLayout>(this);
        root->AddObject(s);
        if (!Name.empty()) s->SetName(Name);
        s->SetBounds(0, 0, kSectionWidth, Shown ? H : 0);
        s->SetAlign(vaTop);
        s->SetClipChildren(true);
        s->SetVisible(Shown);
        WatchFold(s);
        return s;
    };
    TvxLayout* rotate = section("rectRotate", kRotateHeight, true);
    rectRotate = rotate;
    float y = 0;
    // Adds a labelled track bar and moves y on by a row of 26. The handler is attached after the
    // value is set, so building the panel applies nothing to a layer.
    auto track = [&](const std::string& Caption, float Min, float Max, float Value) {
        AddLabel(this, rotate, TranslateText(Caption), 10, y, 70, 20);
        auto* t = PutObject<TvxTrackBar>(this, rotate, 80, y, 160, 20);
        t->SetMin(Min);
        t->SetMax(Max);
        t->SetValue(Value);
        t->SetOnChange([this](TObject* Sender) { ApplyLayerSettings(Sender); });
        y += 26;
        return t;
    };
    trkRotate = track("Rotate", -180, 180, 0);
    trkOpacity = track("Opacity", 0, 100, 100);
    AddLabel(this, rotate, TranslateText("Blend"), 10, y, 70, 20);
    cmbBlend = PutObject<TvxStringComboBox>(this, rotate, 80, y, 160, 22);
    {
        // The scope ends the update before a row is chosen, so the choice finds the complete list.
        TvxWideStringsUpdate filling(cmbBlend->Items());
        // A "-" row is passed through untranslated because it is no caption.
        for (const std::string& item : BlendItems())
            cmbBlend->Items()->Add(item == "-" ? item : TranslateText(item));
    }
    cmbBlend->SetItemIndex(0);
    cmbBlend->ApplyResource();
    cmbBlend->SetOnChange([this](TObject* Sender) { ApplyLayerSettings(Sender); });

    // The kinds' own sections; the one a selected layer uses unfolds.
    auto kind = [&](const std::string& Name, float H) {
        TvxLayout* s = section(Name, H, false);
        // The position in FSections counts: SelectLayer takes 0 for balloons, 1 for texts and 2
        // for clip-art, so the kinds must be made in this order.
        FSections.push_back({s, H, false});
        return s;
    };
    TvxLayout* balloon = kind("rectBalloon", 190);
    AddLabel(this, balloon, TranslateText("Balloon text"), 10, 0, 200, 20);
    memBalloon = PutObject<TvxMemo>(this, balloon, 10, 22, 236, 80);
    memBalloon->SetName("memBalloon");
    memBalloon->SetOnChangeTracking([this](TObject*) {
        // LoadPanels sets this text for one layer. Without the check, merely selecting a balloon
        // would copy its text into the other selected ones.
        if (FPanelLoading) return;
        // Typing goes to every selected balloon at once; layers of other kinds are passed over.
        for (TvxLayer* layer : SelectedLayers())
            if (auto* b = dynamic_cast<TvxBalloonLayer*>(layer)) {
                b->BeginUpdate();
                b->SetText(memBalloon->Text());
                b->EndUpdate();
            }
        RefreshCanvas();
    });
    // Captions and names count from 1, the preset index from 0. A button without a matching preset
    // does nothing, as ApplyPreset checks the range.
    for (int i = 0; i < 6; ++i) {
        auto* b = PutObject<TvxButton>(this, balloon, 10 + 39 * float(i), 110, 36, 30);
        b->SetName("tbPreset" + std::to_string(i + 1));
        b->SetText(std::to_string(i + 1));
        b->SetHint(TranslateText("balloon style") + " " + std::to_string(i + 1));
        b->SetOnClick([this, i](TObject*) { ApplyPreset(i); });
        FPresetButtons.push_back(b);
    }
    auto* flipH = PutObject<TvxButton>(this, balloon, 10, 148, 114, 30);
    flipH->SetName("btnFlipHorizontal");
    flipH->SetText(TranslateText("Horizontal"));
    flipH->SetOnClick([this](TObject*) { FlipLayers(true); });
    auto* flipV = PutObject<TvxButton>(this, balloon, 132, 148, 114, 30);
    flipV->SetName("btnFlipVertical");
    flipV->SetText(TranslateText("Vertical"));
    flipV->SetOnClick([this](TObject*) { FlipLayers(false); });
    // The flip buttons' captions light up under the pointer.
    for (TvxButton* flip : {flipH, flipV}) {
        flip->FontFill()->SetColor("#CCCCCCCC");
        flip->SetOnMouseEnter([flip](TObject*) { flip->FontFill()->SetColor("#FFFFFFFF"); });
        flip->SetOnMouseLeave([flip](TObject*) { flip->FontFill()->SetColor("#CCCCCCCC"); });
    }

    TvxLayout* text = kind("rectText", 110);
    AddLabel(this, text, TranslateText("Text"), 10, 0, 200, 20);
    memText = PutObject<TvxMemo>(this, text, 10, 22, 236, 80);
    memText->SetName("memText");
    // Works as the balloon memo does, for the selected text layers.
    memText->SetOnChangeTracking([this](TObject*) {
        if (FPanelLoading) return;
        for (TvxLayer* layer : SelectedLayers())
            if (auto* t = dynamic_cast<TvxTextLayer*>(layer)) {
                t->BeginUpdate();
                t->SetText(memText->Text());
                t->EndUpdate();
            }
        RefreshCanvas();
    });

    // Clip-art: flipping here, the mask below it (main_window_shapes.cpp).
    TvxLayout* graphic = kind("", 40);
    auto* flipG = PutObject<TvxButton>(this, graphic, 10, 4, 120, 30);
    flipG->SetText(TranslateText("Flip"));
    flipG->SetOnClick([this](TObject*) { FlipLayers(true); });

    // The effect switches, then the style sections in their scroll box.
    TvxLayout* switches = section("", 6 + 4 * 28, true);
    y = 6;
    auto check = [&](const std::string& Caption) {
        auto* c = PutObject<TvxCheckBox>(this, switches, 10, y, 120, 22);
        c->SetText(TranslateText(Caption));
        // Made from the untranslated caption, so that the name is the same in every language.
        c->SetName("chk" + Caption);
        // While LoadPanels sets a switch the first two steps still run, so shading and sections
        // follow the layer; only ApplyLayerSettings holds back then.
        c->SetOnChange([this](TObject* Sender) {
            ShadeSwitch(Sender);
            ArrangeStyleSections(FirstSelected(), true);
            ApplyLayerSettings(Sender);
        });
        y += 28;
        return c;
    };
    chkStroke = check("Stroke");
    // Steps back to the row of the Stroke switch, from 34 to 6, to set its width beside it; y goes
    // on to 34 again for Fill.
    y -= 28;
    trkStrokeSize = PutObject<TvxTrackBar>(this, switches, 130, y, 110, 20);
    trkStrokeSize->SetMin(1);
    trkStrokeSize->SetMax(10);
    trkStrokeSize->SetValue(2);
    trkStrokeSize->SetOnChange([this](TObject* Sender) { ApplyLayerSettings(Sender); });
    y += 28;
    chkFill = check("Fill");
    chkShadow = check("Shadow");
    chkGlow = check("Glow");
    // Set after the controls above exist. UpdatePanels takes it as the sign that it may touch
    // them.
    loCustomize = Parent;
    BuildStylePanels();
}

void TfrmZuffalo::WatchFold(TvxVisualObject* Section) {
    // A section folded away is hidden once the fold has run, so that none of its controls takes a click.
    Section->SetOnAnimationFinish([this, Section](TObject*) {
        // The target is looked up when the animation ends and not when it starts. A section that
        // was turned back to unfolding in the meantime has a target above 0 and stays visible.
        auto it = FFoldTargets.find(Section);
        if (it != FFoldTargets.end() && it->second <= 0) Section->SetVisible(false);
    });
}

// Brings a section to its full height or to 0, moving or at once, and may be called again at any
// time. A balloon section on its way to 190 and told to fold at 95 is stopped there, gets the
// target 0 and runs from 95 down.
void TfrmZuffalo::FoldSection(TvxVisualObject* Section, float Height, bool Shown, bool Animate) {
    const float target = Shown ? Height : 0;
    auto last = FFoldTargets.find(Section);
    // Comparing exactly is enough: the target is either 0 or the section's own fixed height, never
    // a computed value.
    const bool sameTarget = last != FFoldTargets.end() && last->second == target;
    // A section turning back goes on from where it is (a replaced animation would first jump to its end);
    // stopped while the old target still counts, so that its end hides nothing.
    if (!sameTarget) HoldHeight(Section);
    FFoldTargets[Section] = target;
    // At once, without a running animation's end to wait for, so the visibility is set here as
    // well.
    if (!Animate) {
        Section->SetHeight(target);
        Section->SetVisible(Shown);
        return;
    }
    if (Shown && !Section->Visible()) {
        // A section coming out of hiding starts from nothing, whatever height it had when it was
        // hidden.
        Section->SetHeight(0);
        Section->SetVisible(true);
    } else if (sameTarget && Section->Height() != target) {
        // Already on its way.
        return;
    }
    // Reached by a section that is to fold but is hidden already.
    if (!Section->Visible()) return;
    // Already at its target, so no animation would run and none would end; the hiding that
    // WatchFold does at the end has to be done here.
    if (Section->Height() == target) {
        if (!Shown) Section->SetVisible(false);
        return;
    }
    // Folding keeps the section visible while it shrinks; WatchFold hides it when the animation
    // has finished.
    Section->AnimateFloat("Height", target, 0.2f);
}

// --- inserting ---

TvxBalloonLayer* TfrmZuffalo::NewBalloon() {
    if (!HasPicture()) return nullptr;
    // Positions and sizes are meant for a picture 800 wide. On one of 1600 s is 2, so a balloon is
    // 600 x 300 with a font size of 40.
    const float s = float(img1->Bitmap()->Width()) / 800;
    // Staggers the new layers by the number already there: with two layers and s = 2 the balloon
    // starts at 20 + 20 x 2 x 2 = 100, both ways.
    const int n = img1->Layers()->Count();
    img1->Layers()->SelectNone();
    auto* b = Create<TvxBalloonLayer>(img1);
    b->BeginUpdate();
    b->SetOnDblClick([this](TObject*) { memBalloon->SetFocus(); });
    b->SetOnScaleChange([this](TObject* Sender) { ShowScaledFontSize(Sender); });
    b->Path()->SetData(kBuiltInBalloonPath);
    b->Fill()->SetSolidColor(0xFFFFFFFF);
    b->Stroke()->SetStyle(vxBrushSolid);
    b->Stroke()->SetSolidColor(0xFF000000);
    b->SetStrokeThickness(2);
    b->SetOpacity(1);
    b->SetRotateAngle(0);
    b->SetCanRotate(true);
    // The tag remembers which balloon shape this is; the text padding below is looked up by the
    // same number.
    b->SetTag(kBuiltInBalloonIndex);
    const float at = std::round(20 + 20 * float(n) * s);
    b->SetBounds(at, at, std::round(300 * s), std::round(150 * s));
    TvxBounds padding(ShapeTextPadding(kBuiltInBalloonIndex));
    b->SetTextPadding(&padding);
    b->Font()->SetFamily(BalloonFontFamily());
    b->Font()->SetSize(std::round(20 * s));
    b->SetPopupMenu(popLayer);
    img1->Layers()->Add(b);
    b->EndUpdate();
    b->SetShowSizeGrip(true);
    // Sets which sections are to show, which UpdatePanels then relies on, so the two stay in this
    // order.
    SelectLayer(b);
    RefreshCanvas();
    UpdatePanels();
    // The new balloon's text can be typed right away.
    memBalloon->SetFocus();
    return b;
}

// Adds a text layer with a translated sample text, staggered and scaled as a new balloon is. Here
// the layer list creates the layer itself, so it is in the picture before it is set up. Returns
// null without a picture.
TvxTextLayer* TfrmZuffalo::NewText() {
    if (!HasPicture()) return nullptr;
    const float s = float(img1->Bitmap()->Width()) / 800;
    const int n = img1->Layers()->Count();
    img1->Layers()->SelectNone();
    TvxTextLayer* t = img1->Layers()->AddTextLayer(TranslateText("New Text"));
    t->BeginUpdate();
    t->SetOnDblClick([this](TObject*) { memText->SetFocus(); });
    t->Fill()->SetSolidColor(0xFFFFFFFF);
    t->Stroke()->SetStyle(vxBrushSolid);
    t->Stroke()->SetSolidColor(0xFF000000);
    t->SetStrokeOpacity(0.25f);
    t->SetOpacity(1);
    t->SetRotateAngle(0);
    t->SetCanRotate(true);
    // The layer fits itself to its text, so the bounds set below mainly give its place.
    t->SetAutoSize(true);
    t->Font()->SetFamily(TextFontFamily());
    t->Font()->SetSize(std::round(20 * s));
    const float at = 20 + 20 * float(n) * s;
    t->SetBounds(at, at, 300 * s, 100 * s);
    t->SetPopupMenu(popLayer);
    t->EndUpdate();
    t->SetShowSizeGrip(true);
    SelectLayer(t);
    RefreshCanvas();
    UpdatePanels();
    memText->SetFocus();
    return t;
}

// Gives the selected balloons one of the preset styles. An index outside the presets is ignored.
void TfrmZuffalo::ApplyPreset(int Index) {
    if (Index < 0 || Index >= FPresets->Count()) return;
    TvxBalloonPreset* preset = FPresets->Items(Index);
    TvxBalloonLayer* last = nullptr;
    for (TvxLayer* layer : SelectedLayers())
        if (auto* b = dynamic_cast<TvxBalloonLayer*>(layer)) {
            // Loading a preset brings its font along. Writing the balloon's own family and size
            // into the preset first lets each balloon keep them; the preset object itself is
            // changed by this.
            preset->Font()->SetFamily(b->Font()->Family());
            preset->Font()->SetSize(b->Font()->Size());
            b->LoadFromPreset(preset);
            last = b;
        }
    // The panels can show one layer only: with several balloons it is the last one styled.
    if (last) LoadPanels(last);
    RefreshCanvas();
}

// --- panels ---

void TfrmZuffalo::SelectLayer(TvxLayer* Layer) {
    // Null is no request to empty the panels; UpdatePanels does that when the selection is gone.
    if (!Layer) return;
    const bool balloon = dynamic_cast<TvxBalloonLayer*>(Layer) != nullptr;
    const bool text = dynamic_cast<TvxTextLayer*>(Layer) != nullptr;
    const bool vector = dynamic_cast<TvxVectorLayer*>(Layer) != nullptr;
    // Which sections show: the one of the layer's kind unfolds, the others fold away.
    FSections[0].Shown = balloon;
    FSections[1].Shown = text;
    FSections[2].Shown = vector;
    // The kinds exclude one another here, so one section unfolds while the others fold, or all
    // fold for a layer of another kind.
    for (const TKindSection& k : FSections) FoldSection(k.Section, k.Height, k.Shown, true);
    // Picking a layer ends mask brushing, except when an undo is what selected it.
    if (!img1->IsUndoing()) SetMaskBrushing(false);
    LoadPanels(Layer);
    TrackLayer(Layer);
}

// Shows the place, size and angle of a layer while it is moved. Called for each step of a drag, so
// it leaves the other panels alone.
void TfrmZuffalo::TrackLayer(TvxLayer* Layer) {
    if (!Layer || !FPosLabels[0]) return;
    const float values[4] = {Layer->Position()->X(), Layer->Position()->Y(), Layer->Width(), Layer->Height()};
    for (int i = 0; i < 4; ++i) FPosLabels[i]->SetText(vxFloatToStr(values[i], 2));
    // The track bar's change handler is ApplyLayerSettings, which itself calls this method; the
    // counter breaks that circle.
    FPanelLoading++;
    trkRotate->SetValue(TrackAngle(Layer->RotateAngle()));
    FPanelLoading--;
    LoadPosition(Layer);
}

// Copies a layer's values into the controls. What a switch stands for depends on the kind of
// layer, and ApplyLayerSettings has to follow the same division when it writes them back.
void TfrmZuffalo::LoadPanels(TvxLayer* Layer) {
    if (!Layer) return;
    // A counter and not a flag, so that a nested load ending first does not release the outer one.
    FPanelLoading++;
    try {
        cmbBlend->SetItemIndex(BlendItemForMode(Layer->BlendMode()));
        trkRotate->SetValue(TrackAngle(Layer->RotateAngle()));
        // The track bar counts in percent: an opacity of 0.5 shows as 50, and ApplyLayerSettings
        // divides by 100 again.
        trkOpacity->SetValue(Layer->Opacity() * 100);
        TvxLayerFX* fx = Layer->LayerFX();
        // A layer may have no effects object; the switch is then off.
        chkShadow->SetIsChecked(fx && fx->ShowShadow());
        chkGlow->SetIsChecked(fx && fx->ShowGlow());
        // A balloon has its outline and fill in its own brushes. A text has its outline there too,
        // but its Fill switch stands for the overlay effect; for other layers both come from the
        // effects.
        if (auto* b = dynamic_cast<TvxBalloonLayer*>(Layer)) {
            memBalloon->SetText(b->Text());
            chkStroke->SetIsChecked(b->Stroke()->Style() != vxBrushNone);
            trkStrokeSize->SetValue(b->StrokeThickness());
            chkFill->SetIsChecked(b->Fill()->Style() != vxBrushNone);
        } else if (auto* t = dynamic_cast<TvxTextLayer*>(Layer)) {
            memText->SetText(t->Text());
            chkStroke->SetIsChecked(t->Stroke()->Style() != vxBrushNone);
            trkStrokeSize->SetValue(t->StrokeThickness());
            chkFill->SetIsChecked(fx && fx->ShowOverlay());
        } else if (fx) {
            chkStroke->SetIsChecked(fx->ShowStroke());
            trkStrokeSize->SetValue(fx->StrokeSettings()->Thickness());
            chkFill->SetIsChecked(fx->ShowOverlay());
        }
        LoadPickerPanels(Layer);
        LoadStylePanels(Layer);
    } catch (...) {
        // A counter left raised would make the panels ignore the user from then on.
        FPanelLoading--;
        throw;
    }
    FPanelLoading--;
    // A clip-art layer brings back the group it came from (its list follows).
    if (dynamic_cast<TvxVectorLayer*>(Layer) && cmbGraphicsGroup) {
        // The tag is held within the rows there are: 5 with four groups becomes 3, and with no
        // groups it is -1.
        const int group = std::clamp(int(Layer->Tag()), -1, cmbGraphicsGroup->Items()->Count() - 1);
        // Done after the counter is lowered, as the chooser's handler has to run to refill the
        // list. An unchanged group is left alone, which spares a refill at each selection.
        if (group != cmbGraphicsGroup->ItemIndex()) cmbGraphicsGroup->SetItemIndex(group);
    }
    Layer->SetShowSizeGrip(true);
}

// Follows a balloon whose font grows or shrinks as it is scaled. Balloons that are not selected
// are ignored, as the panel does not show them.
void TfrmZuffalo::ShowScaledFontSize(TObject* Sender) {
    auto* balloon = dynamic_cast<TvxBalloonLayer*>(Sender);
    if (!balloon || !balloon->IsSelected() || !FStyle.FontSize) return;
    // Shown only: the balloon has its size already.
    FPanelLoading++;
    try {
        FStyle.FontSize->SetValue(balloon->Font()->Size());
    } catch (...) {
        FPanelLoading--;
        throw;
    }
    FPanelLoading--;
}

// Writes the panel's values to every selected layer. Sender is the control that changed and is
// handed on to ApplyStylePanels; AddClipArt passes null, as no control was touched.
void TfrmZuffalo::ApplyLayerSettings(TObject* Sender) {
    // Stops the echo while controls are being loaded, and also calls that come before the canvas
    // is shown.
    if (FPanelLoading || !img1 || !img1->Visible()) return;
    for (TvxLayer* layer : SelectedLayers()) {
        // A text layer takes the values at its size and fits itself to them once, at the end.
        auto* text = dynamic_cast<TvxTextLayer*>(layer);
        const bool autoSize = text && text->AutoSize();
        if (autoSize) text->SetAutoSize(false);
        layer->BeginUpdate();
        layer->SetBlendMode(BlendModeForItem(cmbBlend->ItemIndex()));
        layer->SetOpacity(trkOpacity->Value() / 100);
        layer->SetRotateAngle(trkRotate->Value());
        if (TvxLayerFX* fx = layer->LayerFX()) {
            fx->SetShowShadow(chkShadow->IsChecked());
            fx->SetShowGlow(chkGlow->IsChecked());
        }
        if (auto* b = dynamic_cast<TvxPathLayer*>(layer)) {
            b->Stroke()->SetStyle(chkStroke->IsChecked() ? vxBrushSolid : vxBrushNone);
            b->SetStrokeThickness(trkStrokeSize->Value());
            // Switching on replaces only a missing fill: a brush of another style, once set, is
            // not turned into a solid one by some other change in the panel.
            if (!chkFill->IsChecked())
                b->Fill()->SetStyle(vxBrushNone);
            else if (b->Fill()->Style() == vxBrushNone)
                b->Fill()->SetStyle(vxBrushSolid);
        } else if (auto* t = dynamic_cast<TvxTextLayer*>(layer)) {
            t->Stroke()->SetStyle(chkStroke->IsChecked() ? vxBrushSolid : vxBrushNone);
            t->SetStrokeThickness(trkStrokeSize->Value());
            // The Fill switch means the overlay effect here, just as LoadPanels reads it.
            if (TvxLayerFX* fx = layer->LayerFX()) fx->SetShowOverlay(chkFill->IsChecked());
        } else if (TvxLayerFX* fx = layer->LayerFX()) {
            fx->SetShowStroke(chkStroke->IsChecked());
            fx->StrokeSettings()->SetThickness(trkStrokeSize->Value());
            fx->SetShowOverlay(chkFill->IsChecked());
        }
        ApplyPickerSettings(layer);
        ApplyStylePanels(layer, Sender);
        layer->EndUpdate();
        // Put back after the layer's update has ended, so the fitting sees the final values; a
        // layer that did not size itself is left that way.
        if (autoSize) text->SetAutoSize(true);
        if (auto* v = dynamic_cast<TvxVectorLayer*>(layer)) v->Refresh();
        // The new values may have changed size or angle. With several layers selected the labels
        // end up showing the last one.
        TrackLayer(layer);
    }
    RefreshCanvas();
}

void TfrmZuffalo::ShadeSwitch(TObject* Switch) {
    // An unchecked switch's caption is dimmed.
    if (auto* c = dynamic_cast<TvxCheckBox*>(Switch)) c->FontFill()->SetColor(c->IsChecked() ? "#FFCCCCCC" : "#6FCCCCCC");
}

// Brings the panels in line with the selection: enabled or dimmed, folded or open. It loads no
// values; LoadPanels does that.
void TfrmZuffalo::UpdatePanels() {
    if (!loCustomize) return;
    // Again here: a style applied after a change brings its own caption colour.
    for (TvxCheckBox* c : {chkStroke, chkFill, chkShadow, chkGlow}) ShadeSwitch(c);
    // While the original is shown for comparison the layers are not to be changed, so the panels
    // are off even with a layer selected.
    const bool enabled = FirstSelected() != nullptr && !FCompare;
    loCustomize->SetEnabled(enabled);
    for (int i = 0; i < loCustomize->ChildrenCount(); ++i)
        if (auto* v = dynamic_cast<TvxVisualObject*>(loCustomize->Children(i))) v->SetOpacity(enabled ? 1.0f : 0.4f);
    const bool selected = FirstSelected() != nullptr;
    FoldSection(rectRotate, kRotateHeight, true, true);
    // Shown is what the last SelectLayer decided. It is kept when nothing is selected, and the
    // sections fold all the same.
    for (const TKindSection& k : FSections) FoldSection(k.Section, k.Height, selected && k.Shown, true);
    ArrangeStyleSections(FirstSelected(), true);
    if (!enabled)
        for (TvxText* label : FPosLabels)
            if (label) label->SetText("");
    if (!FirstSelected()) HideShapeList();
    UpdateInfoPanel();
}

// --- layer commands ---

void TfrmZuffalo::FlipLayers(bool Horizontal) {
    // Balloons and vector layers can be flipped; other selected layers are passed over without a
    // word.
    for (TvxLayer* layer : SelectedLayers()) {
        if (auto* b = dynamic_cast<TvxBalloonLayer*>(layer)) {
            Horizontal ? b->FlipHorizontal() : b->FlipVertical();
        } else if (auto* v = dynamic_cast<TvxVectorLayer*>(layer)) {
            Horizontal ? v->FlipHorizontal() : v->FlipVertical();
        }
    }
    // The shape view shows the first balloon's outline: flipped with it.
    if (auto* b = dynamic_cast<TvxBalloonLayer*>(FirstSelected()); b && pthShape) {
        static_cast<TvxPath*>(pthShape)->Data()->SetData(b->Path()->Data());
        pthShape->Repaint();
    }
    RefreshCanvas();
}

// Turns each selected layer from its own angle, so layers with different angles stay different.
// The labels then follow the first of them.
void TfrmZuffalo::RotateLayers(bool Left) {
    for (TvxLayer* layer : SelectedLayers())
        layer->SetRotateAngle(Left ? LayerAngleLeft(layer->RotateAngle()) : LayerAngleRight(layer->RotateAngle()));
    if (TvxLayer* first = FirstSelected()) TrackLayer(first);
    RefreshCanvas();
}

// Moves the selected layers in the stack: 0 is one step forward, 1 to the front, 2 one step back
// and any other value to the back. They are moved one after another, so with 1 the last one
// handled ends up in front.
void TfrmZuffalo::OrderLayers(int How) {
    for (TvxLayer* layer : SelectedLayers()) {
        switch (How) {
        case 0: layer->BringForward(); break;
        case 1: layer->BringToFront(); break;
        case 2: layer->SendBackward(); break;
        default: layer->SendToBack(); break;
        }
    }
    RefreshCanvas();
}

} // namespace zf
