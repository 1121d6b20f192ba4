// The style controls of the property panel: font, stroke, fill (solid or gradient, with the gradient
// presets), shadow, glow and the clip-art colour shifts. They are loaded from a layer without writing back
// and applied to every selected layer through ApplyLayerSettings.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "colour/combo_gradient_box.h"
#include "colour/gradient_presets.h"
#include "layers/balloon_layer.h"
#include "layers/effects_layer_fx.h"
#include "layers/effects_settings.h"
#include "layers/layered_image.h"
#include "layers/text_layer.h"
#include "composer/main_window.h"
#include "controls/color_picker.h"
#include "controls/font_box.h"
#include "controls/number_combo_box.h"
#include "framework/translation.h"
#include "helpers/app_folders.h"
#include "helpers/ui/message_dialogs.h"
#include "layers/vector_layer.h"
#include "platform/lcl/keys.h"
#include "platform/lcl/lcl_types.h"
#include "platform/lcl/screen.h"
#include "vector/controls/buttons.h"
#include "vector/controls/combo_box.h"
#include "vector/controls/dials.h"
#include "vector/controls/memo.h"
#include "rtl/float_text.h"
#include "rtl/format.h"
#include "rtl/main_queue.h"
#include "vector/controls/check_boxes.h"
#include "vector/controls/scroll_box.h"
#include "vector/controls/tracks.h"
#include "vector/controls/wide_strings.h"
#include "vector/core/brush.h"
#include "vector/core/font.h"
#include "vector/core/geometry.h"
#include "vector/core/positions.h"
#include "vector/core/gradient.h"
#include "vector/core/vx_numbers.h"
#include "vector/scene/shapes.h"
#include "vector/scene/text_object.h"
#include "composer/scene_parts.h"

namespace zf {

namespace {

// Vertical step from one control row to the next; the builders advance their running y by it. Most
// controls are 20 to 24 high, so a row keeps a small gap.
constexpr float kRow = 26;
// Labels start at x = 10, so 10 + 70 ends exactly at kControlLeft. A wider label would run under
// the controls.
constexpr float kLabelWidth = 70;
constexpr float kControlLeft = 80;
constexpr float kControlWidth = 160;
// The sections in their order: position, graphic, font, stroke, fill, shadow, glow.
constexpr size_t kGraphicSection = 0;
// These indexes point into FStyle.Sections, which BuildStylePanels fills in the order of its
// heading calls: Graphic 0, Font 1, Stroke 2, Fill 3, Shadow 4, Glow 5. Moving a heading means
// changing them too.
constexpr size_t kFontSection = 1;
// From this index on, a section pairs with an entry of the switches array in ArrangeStyleSections,
// so Stroke, Fill, Shadow and Glow must stay together and in that order.
constexpr size_t kStrokeSection = 2;

TvxText* StyleLabel(TComponent* Owner, TvxVisualObject* Parent, const std::string& Text, float Y) {
    return AddLabel(Owner, Parent, TranslateText(Text), 10, Y, kLabelWidth, 20);
}

// The preset files' names, newest spelling first.
const char* const kGradientFiles[] = {"Gradients.cvgradients", "gradients.cvgradients"};

// Returns the full path of the first listed name that is a regular file in Folder, or an empty
// string when Folder is empty or holds none. The error_code overload makes a path that cannot be
// queried count as absent instead of throwing.
std::string FirstExisting(const std::string& Folder) {
    if (Folder.empty()) return {};
    std::error_code ec;
    for (const char* name : kGradientFiles) {
        const std::string path = (std::filesystem::path(Folder) / name).string();
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    return {};
}

// The style as a set, for text layers: bold, italic and underline combine freely.
TvxMacFontStyle StyleBits(bool Bold, bool Italic, bool Underline) {
    TvxMacFontStyle s;
    if (Bold) s.Include(mfsBold);
    if (Italic) s.Include(mfsItalic);
    if (Underline) s.Include(mfsUnderline);
    return s;
}

// The style as one value, for balloon fonts. Underline is reached only when neither bold nor
// italic is on: bold with underline gives vxFontBold. LoadStylePanels turns the value back into
// button states.
TvxFontStyle KitFontStyle(bool Bold, bool Italic, bool Underline) {
    if (Bold && Italic) return vxFontBoldItalic;
    if (Bold) return vxFontBold;
    if (Italic) return vxFontItalic;
    if (Underline) return vxFontUnderline;
    return vxFontRegular;
}

} // namespace

// Creates the scroll box and the layout inside it that holds the sections. It has to run before
// BuildStylePanels, which adds its sections to FStyle.Content.
void TfrmZuffalo::BuildStyleBox(TvxVisualObject* Parent) {
    TStyleControls& s = FStyle;
    auto* box = Create<TvxVertScrollBox>(this);
    Parent->AddObject(box);
    box->SetBounds(0, 0, Parent->Width(), std::max(120.0f, Parent->Height()));
    box->SetAlign(vaClient);
    box->ApplyResource();
    s.Box = box;
    auto* root = Create<TvxLayout>(this);
    box->AddObject(root);
    // As wide as the box's viewport, however the window is sized; its height is the sections' (set by
    // ArrangeStyleSections).
    root->SetAlign(vaTop);
    s.Content = root;
}

// Builds the sections with a few lambdas that share content (the section being filled) and y (the
// next free row in it). heading closes the previous section, opens a new one and resets y; track
// and color place a row and move y down. The order of the calls is therefore the layout.
void TfrmZuffalo::BuildStylePanels() {
    TStyleControls& s = FStyle;
    TvxVisualObject* root = s.Content;
    TvxVisualObject* content = root;
    float y = 4;
    // No sender is handed on: ApplyStylePanels writes an alignment or a gradient only when that
    // very control is the sender, so a change made here leaves both alone.
    auto apply = [this](TObject*) { ApplyLayerSettings(nullptr); };
    // The range is set before the value, and the handler last, so that giving a track its starting
    // value does not apply anything to a layer.
    auto track = [&](const std::string& Caption, float Min, float Max, float Value, float Reset = NAN) {
        StyleLabel(this, content, Caption, y);
        auto* t = PutObject<TvxTrackBar>(this, content, kControlLeft, y, kControlWidth, 20);
        t->SetMin(Min);
        t->SetMax(Max);
        t->SetValue(Value);
        t->SetOnChange(apply);
        // NaN stands for "no reset value", since 0 is a real one: the four graphic tracks go back
        // to 0 on a double click. The lambda copies t and Reset because it outlives this call.
        if (!std::isnan(Reset)) t->SetOnDblClick([t, Reset](TObject*) { t->SetValue(Reset); });
        y += kRow;
        return t;
    };
    auto color = [&](const std::string& Caption, const std::string& Value) {
        StyleLabel(this, content, Caption, y);
        auto* b = PutObject<TvxColorButton>(this, content, kControlLeft, y, 50, 20);
        b->SetColor(Value);
        b->SetOnChange(apply);
        // Handled is set so that the button leaves the choice of colour to PickColor.
        b->SetOnOpenColorDialog([this, b](TObject*, bool& Handled) {
            Handled = true;
            PickColor(b);
        });
        y += kRow;
        return b;
    };
    // Each heading starts a section of its own; the sections are stacked by ArrangeStyleSections.
    auto close = [&] {
        // Before the first heading content is still the root, which is no section and has no
        // height to record.
        if (content == root) return;
        content->SetHeight(y + 4);
        // Sections grows when a heading opens and SectionHeights when it closes, so the two match
        // index by index only after the last close. Graphic, for example, is one heading and four
        // tracks: 5 * 26 + 4 = 134.
        s.SectionHeights.push_back(y + 4);
    };
    auto heading = [&](const std::string& Caption, const std::string& Name) {
        close();
        content = Create<TvxLayout>(this);
        content->SetName(Name);
        root->AddObject(content);
        // The height stays 0 until close knows how many rows the section got.
        content->SetBounds(0, 0, kSectionWidth, 0);
        // Stacked by the parent from the top, so that a section changing height moves the ones below.
        content->SetAlign(vaTop);
        // A folded section is only made lower, its controls stay where they are; clipping hides
        // those below the new edge.
        content->SetClipChildren(true);
        WatchFold(content);
        s.Sections.push_back(content);
        y = 0;
        auto* t = StyleLabel(this, content, Caption, y);
        t->SetWidth(200);
        t->Font()->SetStyle(vxFontBold);
        y += kRow;
    };
    // Does not move y, so that several buttons can share a row; the caller steps down once after
    // the last. Sticky buttons keep their pressed state, which ApplyStylePanels reads later.
    auto toggle = [&](const std::string& Name, const std::string& Caption, float X, bool Sticky) {
        auto* b = PutObject<TvxButton>(this, content, X, y, 34, 24);
        b->SetName(Name);
        b->SetText(Caption);
        b->SetStaysPressed(Sticky);
        return b;
    };


    // Clip-art colour shifts.
    heading("Graphic", "rectGraphic");
    s.Skew = track("Skew", -90, 90, 0, 0);
    s.Hue = track("Hue", -180, 180, 0, 0);
    s.Luminance = track("Luminance", -100, 100, 0, 0);
    s.Saturation = track("Saturation", -100, 100, 0, 0);

    // Font.
    heading("Font", "rectFont");
    StyleLabel(this, content, "Font", y);
    s.Font = PutObject<TvxFontBox>(this, content, kControlLeft, y, kControlWidth, 22);
    s.Font->SetName("cmbFont");
    // Listed now, so that a layer's family is found when a layer is loaded.
    {
        TvxWideStringsUpdate filling(s.Font->Items());
        for (const std::string& family : InstalledFontFamilies()) s.Font->Items()->Add(family);
    }
    // Set before the handler is attached, so that the default family is not applied while the
    // panel is being built.
    s.Font->SetText("Anime Ace 2.0 BB");
    s.Font->SetOnChange([this](TObject*) {
        ApplyLayerSettings(nullptr);
        // The balloon memo writes in the chosen family.
        if (!FStyle.Font->Text().empty()) memBalloon->Font()->SetFamily(FStyle.Font->Text());
    });
    y += kRow;
    StyleLabel(this, content, "Size", y);
    s.FontSize = PutObject<TvxNumberComboBox>(this, content, kControlLeft, y, 70, 22);
    s.FontSize->SetName("cmbFontSize");
    {
        TvxWideStringsUpdate filling(s.FontSize->Items());
        for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
            s.FontSize->Items()->Add(std::to_string(size));
    }
    s.FontSize->SetMin(5);
    s.FontSize->SetMax(300);
    s.FontSize->SetValue(16);
    // The size has a handler of its own because ApplyStylePanels writes it to balloons only;
    // FontSizeChanged does the text layer.
    s.FontSize->SetOnChange([this](TObject*) { FontSizeChanged(); });
    y += kRow;
    s.Bold = toggle("btnFontBold", "B", 10, true);
    s.Italic = toggle("btnFontItalic", "I", 46, true);
    s.Underline = toggle("btnFontUnderline", "U", 82, true);
    for (TvxButton* b : {s.Bold, s.Italic, s.Underline}) b->SetOnClick(apply);
    s.AlignLeft = toggle("btnFontAlignLeft", "<", 136, false);
    s.AlignCenter = toggle("btnFontAlignCenter", "=", 172, false);
    s.AlignRight = toggle("btnFontAlignRight", ">", 208, false);
    // These buttons do not stay pressed, so the click itself is the only sign of what was chosen.
    // The sender must be passed on for ApplyStylePanels to recognise it.
    for (TvxButton* b : {s.AlignLeft, s.AlignCenter, s.AlignRight})
        b->SetOnClick([this](TObject* Sender) { ApplyLayerSettings(Sender); });
    y += kRow + 4;
    s.FontColor = color("Color", "#FF000000");

    // Stroke (the switch and the size are the panel's own).
    heading("Stroke", "rectStroke");
    s.StrokeColor = color("Color", "#FF000000");
    s.StrokeOpacity = track("Opacity", 0, 100, 100);

    // Fill.
    heading("Fill", "rectFill");
    StyleLabel(this, content, "Style", y);
    s.FillStyle = PutObject<TvxStringComboBox>(this, content, kControlLeft, y, kControlWidth, 22);
    s.FillStyle->SetName("cmbFillStyle");
    {
        TvxWideStringsUpdate filling(s.FillStyle->Items());
        s.FillStyle->Items()->Add(TranslateText("Solid"));
        s.FillStyle->Items()->Add(TranslateText("Gradient"));
    }
    s.FillStyle->SetItemIndex(0);
    s.FillStyle->ApplyResource();
    s.FillStyle->SetOnChange([this](TObject*) {
        ShowFillStyle();
        ApplyLayerSettings(nullptr);
    });
    y += kRow;
    s.FillColor = color("Color", "#FFFFFFFF");
    // Steps back onto the row that color has just used: the colour button and the gradient box
    // share one place, and ShowFillStyle shows one of them at a time.
    y -= kRow;
    s.FillGradient = PutObject<TvxComboGradientBox>(this, content, kControlLeft, y, kControlWidth, 22);
    s.FillGradient->SetName("cmbFillGradient");
    // Passes itself as the sender, the only case in which ApplyStylePanels copies the gradient to
    // the layers.
    s.FillGradient->SetOnChange([this](TObject* Sender) { ApplyLayerSettings(Sender); });
    y += kRow;
    s.FillOpacity = track("Opacity", 0, 100, 100);
    ShowFillStyle();

    // Shadow.
    heading("Shadow", "rectShadow");
    s.ShadowColor = color("Color", "#FF000000");
    s.ShadowOpacity = track("Opacity", 0, 100, 60);
    s.ShadowSize = track("Size", 1, 50, 10);
    StyleLabel(this, content, "Position", y);
    s.ShadowPosition = PutObject<TvxAngleButton>(this, content, kControlLeft, y, 30, 30);
    s.ShadowPosition->SetName("btnShadowPosition");
    s.ShadowPositionText = StyleLabel(this, content, "", y + 5);
    // Moved from the label column to the right of the dial: the dial ends at kControlLeft + 30,
    // which leaves a gap of 10. The offset of 5 centres a text 20 high on a dial 30 high.
    s.ShadowPositionText->SetBounds(kControlLeft + 40, y + 5, 60, 20);
    s.ShadowPosition->SetValue(-45);
    s.ShadowPositionText->SetText(s.ShadowPosition->ValueText());
    s.ShadowPosition->SetOnChange([this](TObject*) {
        FStyle.ShadowPositionText->SetText(FStyle.ShadowPosition->ValueText());
        ApplyLayerSettings(nullptr);
    });
    // The dial is 30 high, so a normal step of 26 would let the next row overlap it.
    y += 36;
    s.ShadowDistance = track("Distance", 1, 50, 3);

    // Glow.
    heading("Glow", "rectOuterGlow");
    s.GlowColor = color("Color", "#FFFFFFBE");
    s.GlowOpacity = track("Opacity", 0, 100, 100);
    s.GlowSize = track("Size", 1, 100, 20);

    // No heading follows Glow to close it. Without this call SectionHeights would be one entry
    // short and ArrangeStyleSections would read past its end.
    close();
    // With no layer yet, the graphic and font sections are folded away and the others follow their
    // switches.
    ArrangeStyleSections(nullptr);
    LoadGradientPresets();
}

// Works out the height each section should end up with, hands it to FoldSection and sizes the
// content to the sum. It adds up target heights, not current ones, so the total is right even
// while folds are still running.
void TfrmZuffalo::ArrangeStyleSections(TvxLayer* Layer, bool Animate) {
    // Layer may be null: dynamic_cast then gives null as well, so both flags are false and both
    // optional sections are hidden.
    const bool vector = dynamic_cast<TvxVectorLayer*>(Layer) != nullptr;
    const bool font = dynamic_cast<TvxBalloonLayer*>(Layer) || dynamic_cast<TvxTextLayer*>(Layer);
    // The switches of the sections from stroke on; a section whose switch is off shows its heading only.
    TvxCheckBox* const switches[] = {chkStroke, chkFill, chkShadow, chkGlow};
    constexpr float kFolded = 30;
    // Below the sections of the layer itself (rotation, its kind, the switches), whose folds are under way.
    float y = 4;
    // Counts the children that come before the first style section and stops there, or at the
    // first child that is not a visual object.
    for (int i = 0; i < FStyle.Content->ChildrenCount(); ++i) {
        auto* section = dynamic_cast<TvxVisualObject*>(FStyle.Content->Children(i));
        if (!section || (!FStyle.Sections.empty() && section == FStyle.Sections.front())) break;
        // A section being folded has a height in between, so its recorded target is used;
        // otherwise its present height counts, or 0 when it is hidden.
        auto target = FFoldTargets.find(section);
        y += target != FFoldTargets.end() ? target->second : section->Visible() ? section->Height() : 0;
    }
    for (size_t i = 0; i < FStyle.Sections.size(); ++i) {
        TvxVisualObject* section = FStyle.Sections[i];
        float height = FStyle.SectionHeights[i];
        if (i == kGraphicSection || i == kFontSection) {
            // The graphic and font sections fold away entirely for a layer that does not use them.
            const bool shown = i == kGraphicSection ? vector : font;
            FoldSection(section, height, shown, Animate);
            if (shown) y += height;
            continue;
        }
        // Indexes 0 and 1 have already left the loop body through continue, so the unsigned
        // subtraction cannot wrap: Stroke gives 0 and Glow gives 3.
        if (i - kStrokeSection < std::size(switches)) {
            TvxCheckBox* sw = switches[i - kStrokeSection];
            // A switch that does not exist counts as on, and the section keeps its full height.
            if (sw && !sw->IsChecked()) height = kFolded;
        }
        FoldSection(section, height, true, Animate);
        y += height;
    }
    // With no layer, no sections above and all four switches off, this is 4 + 4 * 30 + 8 = 132.
    FStyle.Content->SetHeight(y + 8);
}

// Which is 0 for X, 1 for Y, 2 for width, and anything else for height. The same absolute value
// goes to every selected layer, so setting X lines up their left edges. Does nothing without a
// visible image.
void TfrmZuffalo::ApplyPosition(int Which, float Value) {
    if (!img1 || !img1->Visible()) return;
    for (TvxLayer* layer : SelectedLayers()) {
        // Through the bounds, which report the move or size as one change.
        TvxRect r = layer->BoundsRect();
        // Moving keeps the size: a layer from 10 to 60 given X = 100 ends up at 100 to 150. Sizing
        // keeps the left or top edge, and a width or height below 1 becomes 1.
        const float w = vxRectWidth(r), h = vxRectHeight(r);
        switch (Which) {
        case 0: r = {Value, r.Top, Value + w, r.Bottom}; break;
        case 1: r = {r.Left, Value, r.Right, Value + h}; break;
        case 2: r.Right = r.Left + std::max(1.0f, Value); break;
        default: r.Bottom = r.Top + std::max(1.0f, Value); break;
        }
        layer->SetBoundsRect(r);
        layer->Refresh();
        TrackLayer(layer);
    }
    RefreshCanvas();
}

// Builds four columns 62 wide, starting at x = 10, 72, 134 and 196. Each holds a text that shows
// the number and, in the same place, a hidden number box that EditPosition brings up on a double
// click. The index i is the Which of ApplyPosition, PositionBox and FPosLabels, so all four arrays
// must keep the order X, Y, W, H.
void TfrmZuffalo::BuildPositionRow(TvxVisualObject* Parent, float Top) {
    const char* captions[] = {"X:", "Y:", "W:", "H:"};
    const char* labels[] = {"lblPosX", "lblPosY", "lblPosW", "lblPosH"};
    const char* boxes[] = {"valPosX", "valPosY", "valPosW", "valPosH"};
    TvxNumberBox** pos[] = {&FStyle.PosX, &FStyle.PosY, &FStyle.PosW, &FStyle.PosH};
    for (int i = 0; i < 4; ++i) {
        const float x = 10 + 62 * float(i);
        // The caption as narrow as "W:", the number in the rest of the column: "1234.56" fits between them.
        AddLabel(this, Parent, captions[i], x, Top, 16, 20)->SetWordWrap(false);
        TvxText* label = AddLabel(this, Parent, "", x + 16, Top, 46, 20, 11);
        // One line however many digits: wrapped, "1234.56" would break into two and show neither whole.
        label->SetWordWrap(false);
        label->SetName(labels[i]);
        label->SetHitTest(true);
        label->SetOnDblClick([this, i](TObject*) { EditPosition(i); });
        FPosLabels[i] = label;

        // One unit higher and two taller than the text, so that the box sits centred over it.
        auto* n = PutObject<TvxNumberBox>(this, Parent, x + 16, Top - 1, 46, 22);
        n->SetName(boxes[i]);
        n->SetValueType(vxValueFloat);
        n->SetMin(-100000);
        n->SetMax(100000);
        n->SetVisible(false);
        // Dragging the number with the mouse writes continuously; a typed number waits for Enter.
        n->SetOnChange([this, i, n](TObject*) {
            if (!FPanelLoading && PointerButtonDown(lcl::mbLeft)) ApplyPosition(i, n->Value());
        });
        // Enter writes, Escape puts back the number the editing began with; both end it in the memo.
        n->SetOnKeyDown([this, i, n](TObject*, uint16_t& Key, char32_t&, TShiftState) {
            if (Key == VK_RETURN) {
                ApplyPosition(i, n->Value());
            } else if (Key == VK_ESCAPE) {
                // FPanelLoading marks the change as the program's own, so that the change handler
                // does not write it to the layers. It is a counter, so such stretches can nest.
                FPanelLoading++;
                n->SetValue(FPosRemembered[i]);
                FPanelLoading--;
            } else {
                return;
            }
            // Enter and Escape are used up here; other keys have returned above with Key
            // untouched, so the box still gets them.
            Key = 0;
            LeavePositionBox(i);
        });
        n->SetOnKillFocus([this, i](TObject*) { EndPositionEdit(i); });
        *pos[i] = n;
    }
}

// Maps an index to its box in the order used by BuildPositionRow. There is no range check: Which
// must be 0 to 3.
TvxNumberBox* TfrmZuffalo::PositionBox(int Which) const {
    TvxNumberBox* const boxes[] = {FStyle.PosX, FStyle.PosY, FStyle.PosW, FStyle.PosH};
    return boxes[Which];
}

// Swaps the text for the number box and gives it the focus. The starting value is read from the
// text shown, so nothing happens when that is not a number or when the text is hidden because
// editing is already under way.
void TfrmZuffalo::EditPosition(int Which) {
    TvxText* label = FPosLabels[Which];
    TvxNumberBox* box = PositionBox(Which);
    double value = 0;
    if (!label->Visible() || !TryStrToFloat(label->Text(), value)) return;
    FPanelLoading++;
    box->SetValue(float(value));
    FPanelLoading--;
    // Kept for Escape, which puts this number back into the box.
    FPosRemembered[Which] = float(value);
    // Made transparent before it is shown, so that it fades in from nothing.
    box->SetOpacity(0);
    label->SetVisible(false);
    box->SetVisible(true);
    box->AnimateFloat("Opacity", 1, 0.2f);
    box->SetFocus();
}

// Ends an edit by giving the focus to the first visible memo: the number box loses it, and its
// OnKillFocus handler calls EndPositionEdit.
void TfrmZuffalo::LeavePositionBox(int Which) {
    for (TvxMemo* memo : {memBalloon, memText})
        if (memo && memo->CheckParentVisible()) {
            memo->SetFocus();
            break;
        }
    // No memo to take the focus (a clip-art layer): the editing ends all the same.
    if (PositionBox(Which)->Visible()) EndPositionEdit(Which);
}

// Puts the box's number into the text, to two decimals, and swaps the two back. It writes nothing
// to a layer; that is ApplyPosition's part. It can be reached both by the loss of focus and from
// LeavePositionBox, so it returns at once when the box is already hidden.
void TfrmZuffalo::EndPositionEdit(int Which) {
    TvxNumberBox* box = PositionBox(Which);
    if (!box->Visible()) return;
    FPosLabels[Which]->SetText(vxFloatToStr(box->Value(), 2));
    box->AnimateFloatWait("Opacity", 0, 0.2f);
    box->SetVisible(false);
    FPosLabels[Which]->SetVisible(true);
}

// Fills the four number boxes from the layer, with FPanelLoading raised so that their handlers do
// not take this for an edit.
void TfrmZuffalo::LoadPosition(TvxLayer* Layer) {
    FPanelLoading++;
    FStyle.PosX->SetValue(Layer->Position()->X());
    FStyle.PosY->SetValue(Layer->Position()->Y());
    FStyle.PosW->SetValue(Layer->Width());
    FStyle.PosH->SetValue(Layer->Height());
    FPanelLoading--;
}

// Tries three sources in turn: the user's own file, the file shipped in the resource folder, and
// four gradients made here. FStyle.FillGradient must exist already, so BuildStylePanels calls this
// last.
void TfrmZuffalo::LoadGradientPresets() {
    TvxGradientItems* presets = FStyle.FillGradient->Presets();
    const std::string appData = DefaultAppDataDir();
    if (const std::string own = FirstExisting(appData); !own.empty()) {
        try {
            presets->LoadFromFile(own);
            return;
        } catch (const std::exception& e) {
            // A damaged file of the user's must not keep the window from opening: the presets the program
            // brings serve, and the user hears of it once the window is up.
            const std::string text =
                Format(TranslateText("The gradient presets in %s could not be read (%s); the built-in presets are used."),
                       {own, std::string(e.what())});
            // The message runs after this method has returned, so the lambda holds its own copy of
            // the text.
            ForceQueue([text] { ShowMessageDlg(text, {mbOK}, mtWarning); });
            // Drops whatever the failed load may have left behind before the next source is tried.
            presets->Clear();
        }
    }
    if (const std::string shipped = FirstExisting(DefaultResourceDir()); !shipped.empty()) {
        // Loaded under its own name first; the file name set afterwards uses the first spelling,
        // the one FirstExisting looks for first on the next start.
        presets->LoadFromFile(shipped);
        // Edits are saved to the user's own copy, not into the program's folder.
        if (!appData.empty()) presets->SetFileName((std::filesystem::path(appData) / kGradientFiles[0]).string());
        return;
    }
    presets->Clear();
    const float angles[] = {0, 45, 135, 180};
    for (int i = 0; i < 4; ++i) {
        TvxGradient* g = presets->AddGradient();
        // The second preset is radial; the others are linear at 0, 135 and 180 degrees.
        g->SetStyle(i == 1 ? vxRadialGradient : vxLinearGradient);
        vxSetGradientAngle(g, angles[i]);
    }
    presets->Changed();
}

// Shows the picker modally, starting from the button's colour. Only mrOk changes the button;
// applying the colour to the layers is left to the button's own change handler.
void TfrmZuffalo::PickColor(TvxColorButton* Button) {
    auto* picker = Create<TfraColorPicker>();
    try {
        picker->SetColor(Button->Color());
        if (picker->ShowModal() == mrOk) Button->SetColor(picker->Color());
    } catch (...) {
        // The picker is freed by hand, so an exception needs this second way out; otherwise it
        // would leak.
        picker->Free();
        throw;
    }
    picker->Free();
}

// Index 1 is "Gradient", the second item added in BuildStylePanels; any other index, even none
// chosen, shows the plain colour button.
void TfrmZuffalo::ShowFillStyle() {
    const bool gradient = FStyle.FillStyle->ItemIndex() == 1;
    FStyle.FillColor->SetVisible(!gradient);
    FStyle.FillGradient->SetVisible(gradient);
}

// The general apply gives balloons their size; a text layer gets its size below, and only if it is
// the first selected. While a layer is being loaded into the panel, that second part is skipped.
void TfrmZuffalo::FontSizeChanged() {
    ApplyLayerSettings(nullptr);
    if (FPanelLoading || !img1 || !img1->Visible()) return;
    // The text layer takes its size only when it leads the selection.
    if (auto* t = dynamic_cast<TvxTextLayer*>(FirstSelected())) {
        t->BeginUpdate();
        t->Font()->SetSize(FStyle.FontSize->Value());
        t->EndUpdate();
        t->Refresh();
        RefreshCanvas();
    }
}

// Copies the layer's settings into the controls, the reverse of ApplyStylePanels. Layer must not
// be null. Opacities are 0 to 1 in a layer and 0 to 100 on the tracks, so 0.6 shows as 60.
// Controls that the layer's kind does not use keep their earlier values.
void TfrmZuffalo::LoadStylePanels(TvxLayer* Layer) {
    TStyleControls& s = FStyle;
    TvxLayerFX* fx = Layer->LayerFX();
    // Any brush style other than gradient shows as "Solid", vxBrushNone included.
    auto fillFrom = [&](TvxBrush* Brush) {
        s.FillStyle->SetItemIndex(Brush->Style() == vxBrushGradient ? 1 : 0);
        s.FillColor->SetColor(Brush->Color());
        s.FillGradient->SetGradient(Brush->Gradient());
    };
    if (auto* b = dynamic_cast<TvxBalloonLayer*>(Layer)) {
        s.Font->SetText(b->Font()->Family());
        memBalloon->Font()->SetFamily(b->Font()->Family());
        s.FontSize->SetValue(b->Font()->Size());
        const TvxFontStyle st = b->Font()->Style();
        // Undoes KitFontStyle: the one value vxFontBoldItalic presses both buttons.
        s.Bold->SetIsPressed(st == vxFontBold || st == vxFontBoldItalic);
        s.Italic->SetIsPressed(st == vxFontItalic || st == vxFontBoldItalic);
        s.Underline->SetIsPressed(st == vxFontUnderline);
        s.FontColor->SetColor(b->FontFill()->Color());
        s.StrokeColor->SetColor(b->Stroke()->Color());
        s.StrokeOpacity->SetValue(b->StrokeOpacity() * 100);
        fillFrom(b->Fill());
        s.FillOpacity->SetValue(b->FillOpacity() * 100);
    } else if (auto* t = dynamic_cast<TvxTextLayer*>(Layer)) {
        s.Font->SetText(t->Font()->Family());
        s.FontSize->SetValue(t->Font()->Size());
        s.Bold->SetIsPressed(t->FontStyle().Contains(mfsBold));
        s.Italic->SetIsPressed(t->FontStyle().Contains(mfsItalic));
        s.Underline->SetIsPressed(t->FontStyle().Contains(mfsUnderline));
        // A text layer's own fill is the colour of its letters, so it goes to the font colour; the
        // fill section shows the effect overlay instead.
        s.FontColor->SetColor(t->Fill()->Color());
        s.StrokeColor->SetColor(t->Stroke()->Color());
        s.StrokeOpacity->SetValue(t->StrokeOpacity() * 100);
    } else if (dynamic_cast<TvxVectorLayer*>(Layer) && fx) {
        s.Skew->SetValue(Layer->Skew()->X());
        s.Hue->SetValue(fx->Hue());
        s.Saturation->SetValue(fx->Saturation() * 100);
        s.Luminance->SetValue(fx->Luminance() * 100);
        s.StrokeColor->SetColor(fx->StrokeSettings()->Color());
        s.StrokeOpacity->SetValue(fx->StrokeSettings()->Opacity() * 100);
    }
    // A balloon has a fill brush of its own, loaded above. Every other layer with effects uses the
    // overlay for the fill section.
    if (!dynamic_cast<TvxBalloonLayer*>(Layer) && fx) {
        fillFrom(fx->OverlaySettings());
        s.FillOpacity->SetValue(fx->OverlaySettings()->Opacity() * 100);
    }
    if (fx) {
        TvxShadowSettings* shadow = fx->ShadowSettings();
        s.ShadowColor->SetColor(shadow->Color());
        s.ShadowOpacity->SetValue(shadow->Opacity() * 100);
        s.ShadowSize->SetValue(shadow->Size());
        s.ShadowPosition->SetValue(shadow->Angle());
        s.ShadowPositionText->SetText(s.ShadowPosition->ValueText());
        s.ShadowDistance->SetValue(shadow->Distance());
        TvxGlowSettings* glow = fx->GlowSettings();
        s.GlowColor->SetColor(glow->Color());
        s.GlowOpacity->SetValue(glow->Opacity() * 100);
        s.GlowSize->SetValue(glow->Size());
    }
    ShowFillStyle();
    LoadPosition(Layer);
    // Comes last, folding the sections to suit this layer's kind and the switches.
    ArrangeStyleSections(Layer, true);
}

// Writes the controls to one layer. Nearly everything is written whichever control changed; only
// alignment and gradient depend on Sender. A setting added here needs its counterpart in
// LoadStylePanels, or the next change would write a stale control value to the layer.
void TfrmZuffalo::ApplyStylePanels(TvxLayer* Layer, TObject* Sender) {
    TStyleControls& s = FStyle;
    const bool gradient = s.FillStyle->ItemIndex() == 1;
    const bool bold = s.Bold->IsPressed(), italic = s.Italic->IsPressed(), underline = s.Underline->IsPressed();
    const std::string family = s.Font->Text();
    if (TvxLayerFX* fx = Layer->LayerFX()) {
        TvxShadowSettings* shadow = fx->ShadowSettings();
        shadow->SetColor(s.ShadowColor->Color());
        shadow->SetAngle(s.ShadowPosition->Value());
        shadow->SetDistance(s.ShadowDistance->Value());
        shadow->SetSize(s.ShadowSize->Value());
        shadow->SetOpacity(s.ShadowOpacity->Value() / 100);
        TvxGlowSettings* glow = fx->GlowSettings();
        glow->SetColor(s.GlowColor->Color());
        glow->SetSize(s.GlowSize->Value());
        glow->SetOpacity(s.GlowOpacity->Value() / 100);
        if (!dynamic_cast<TvxBalloonLayer*>(Layer)) {
            TvxOverlaySettings* overlay = fx->OverlaySettings();
            overlay->SetStyle(gradient ? vxBrushGradient : vxBrushSolid);
            overlay->SetOpacity(s.FillOpacity->Value() / 100);
            // A gradient brush takes a colour into its gradient: only a solid fill gets it.
            if (!gradient) overlay->SetColor(s.FillColor->Color());
            // Copied only when the gradient box itself changed, so that moving, say, the shadow
            // track does not give all selected layers the same gradient.
            if (Sender == s.FillGradient) overlay->SetGradient(s.FillGradient->Gradient());
        }
    }
    if (auto* b = dynamic_cast<TvxBalloonLayer*>(Layer)) {
        b->Stroke()->SetColor(s.StrokeColor->Color());
        b->SetStrokeOpacity(s.StrokeOpacity->Value() / 100);
        // A balloon without a fill stays without one, whatever the style box says.
        if (b->Fill()->Style() != vxBrushNone) b->Fill()->SetStyle(gradient ? vxBrushGradient : vxBrushSolid);
        b->SetFillOpacity(s.FillOpacity->Value() / 100);
        // Asks the brush and not the style box, so that a balloon without a fill gets no colour
        // either.
        if (b->Fill()->Style() == vxBrushSolid) b->Fill()->SetColor(s.FillColor->Color());
        if (Sender == s.FillGradient) b->Fill()->SetGradient(s.FillGradient->Gradient());
        // An empty family box leaves the layer its present font.
        if (!family.empty()) b->Font()->SetFamily(family);
        b->Font()->SetSize(s.FontSize->Value());
        b->Font()->SetStyle(KitFontStyle(bold, italic, underline));
        b->FontFill()->SetColor(s.FontColor->Color());
        if (Sender == s.AlignLeft) b->SetFontAlign(vxTextAlignNear);
        if (Sender == s.AlignCenter) b->SetFontAlign(vxTextAlignCenter);
        if (Sender == s.AlignRight) b->SetFontAlign(vxTextAlignFar);
    } else if (auto* t = dynamic_cast<TvxTextLayer*>(Layer)) {
        t->Stroke()->SetColor(s.StrokeColor->Color());
        t->SetStrokeOpacity(s.StrokeOpacity->Value() / 100);
        // The size is left out on purpose for text layers; FontSizeChanged writes it.
        if (!family.empty()) t->Font()->SetFamily(family);
        t->SetFontStyle(StyleBits(bold, italic, underline));
        t->Fill()->SetColor(s.FontColor->Color());
        // A balloon aligns the text inside it, while a text layer is itself moved across the
        // image. With an image 800 wide and a layer 200 wide, centre gives X = 300 and right gives
        // X = 600.
        const float room = vxRectWidth(img1->BitmapRect());
        if (Sender == s.AlignLeft) t->Position()->SetX(0);
        if (Sender == s.AlignCenter) t->Position()->SetX((room - t->Width()) / 2);
        if (Sender == s.AlignRight) t->Position()->SetX(room - t->Width());
    } else if (auto* v = dynamic_cast<TvxVectorLayer*>(Layer)) {
        // Written only when it differs: the write names the layer's change as a skew for the undo step.
        if (v->Skew()->X() != s.Skew->Value() || v->Skew()->Y() != 0) {
            // The panel has a horizontal skew only, so the vertical part is written as 0.
            TvxPosition skew(TvxPoint{s.Skew->Value(), 0});
            v->SetSkew(&skew);
        }
        if (TvxLayerFX* fx = v->LayerFX()) {
            fx->SetHue(s.Hue->Value());
            // Saturation and luminance run from -100 to 100 on the tracks and from -1 to 1 in the
            // effects; hue is passed on unscaled.
            fx->SetSaturation(s.Saturation->Value() / 100);
            fx->SetLuminance(s.Luminance->Value() / 100);
            fx->StrokeSettings()->SetColor(s.StrokeColor->Color());
            fx->StrokeSettings()->SetOpacity(s.StrokeOpacity->Value() / 100);
        }
    }
}

} // namespace zf
