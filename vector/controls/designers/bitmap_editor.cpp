/*
 * Lets the user load, view, crop, resize, clear and save one working picture, FBitmap, in a modal
 * form. AfterConstruction builds the parts and then creates the bitmap, which the handlers rely on
 * from there until BeforeDestruction frees it. The slider holds the view scale and its change
 * handler resizes the preview, while BitmapSizeChanged must follow each change to the bitmap
 * itself. The crop frame is a child of the preview and lives in scaled units, so AssignToBitmap
 * divides by the scale to find the pixels. OK and Cancel only set the modal result; the caller
 * fetches the picture through AssignToBitmap.
 */
#include "vector/controls/designers/bitmap_editor.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "framework/safe_file.h"
#include "platform/lcl/application.h"
#include "platform/lcl/clipboard.h"
#include "platform/lcl/dialogs.h"
#include "rtl/exceptions.h"
#include "rtl/memory_stream.h"
#include "vector/controls/buttons.h"
#include "vector/controls/designers/design_parts.h"
#include "vector/controls/designers/picture_file.h"
#include "vector/controls/number_box.h"
#include "vector/controls/panels.h"
#include "vector/controls/scroll_box.h"
#include "vector/controls/text_control.h"
#include "vector/controls/tracks.h"
#include "vector/controls/window_parts.h"
#include "vector/core/canvas.h"
#include "vector/core/filter_gdiplus.h"
#include "vector/core/geometry.h"
#include "vector/core/picture_filter.h"
#include "vector/scene/background.h"
#include "vector/scene/bitmap_effects.h"
#include "vector/scene/path_object.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/selection.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxBitmapEditor)

TvxBitmapEditor* vxBitmapEditor = nullptr;

namespace {

// The form owns the button, while parent decides where it shows. Buttons are stacked from the top,
// with the bottom margin of 6 as the gap between them.
TvxButton* Button(TComponent* owner, TvxObject* parent, const std::string& text, TNotifyEvent click) {
    auto* b = DesignPart<TvxButton>(owner, parent, vaTop, 100, 22);
    b->SetText(text);
    b->Margins()->SetRect({0, 0, 0, 6});
    b->SetOnClick(std::move(click));
    return b;
}

} // namespace

TvxBitmapEditor::TvxBitmapEditor(TComponent* AOwner) : TForm(AOwner) {}

TvxBitmapEditor::~TvxBitmapEditor() {
    // Another editor may be the one the global names, so it is cleared only when it points to this
    // form.
    if (vxBitmapEditor == this) vxBitmapEditor = nullptr;
}

void TvxBitmapEditor::AfterConstruction() {
    TForm::AfterConstruction();
    SetCaption("Bitmap Editor");
    SetBounds(0, 0, 600, 508);
    SetPosition(poScreenCenter);
    // The order matters: FormCreate hides and reorders parts that BuildScene has to create first.
    BuildScene();
    FormCreate(this);
}

void TvxBitmapEditor::BeforeDestruction() {
    FormDestroy(this);
    TForm::BeforeDestruction();
}

void TvxBitmapEditor::BuildScene() {
    FRoot = MakeDesignScene(this, FScene, false);

    FRight = DesignPart<TvxLayout>(this, FRoot, vaRight, 116, 400);
    FRight->Margins()->SetRect({9, 9, 9, 9});
    FBtnOk = Button(this, FRight, "OK", [this](TObject* s) { btnOkClick(s); });
    // OK stays disabled until there is a result to hand back: a loaded picture, an assigned one
    // wider than one pixel, or a deliberate Clear.
    FBtnOk->SetEnabled(false);
    FButton2 = Button(this, FRight, "Cancel", [this](TObject* s) { Button2Click(s); });
    FButton1 = Button(this, FRight, "Load...", [this](TObject* s) { Button1Click(s); });
    FBtnSave = Button(this, FRight, "Save...", [this](TObject* s) { btnSaveClick(s); });
    FBtnPaste = Button(this, FRight, "Paste", [this](TObject* s) { btnPasteClick(s); });
    FBtnPaste->SetVisible(false);
    // The editing controls share this parent, so enabling or disabling it switches them together.
    FEditControl = DesignPart<TvxLayout>(this, FRight, vaTop, 100, 220);
    FEditControl->SetEnabled(false);
    FButton3 = Button(this, FEditControl, "Clear", [this](TObject* s) { Button3Click(s); });
    FBtnResize = Button(this, FEditControl, "Resize...", [this](TObject* s) { btnResizeClick(s); });
    FCropButton = Button(this, FEditControl, "Crop", [this](TObject* s) { cropButtonClick(s); });
    FLabelScale = DesignPart<TvxLabel>(this, FEditControl, vaTop, 100, 18);
    FLabelScale->SetText("Scale: 100%");
    FTrackScale = DesignPart<TvxTrack>(this, FEditControl, vaTop, 100, 20);
    FTrackScale->SetResource("trackbarstyle");
    FTrackScale->SetMin(0.1f);
    FTrackScale->SetMax(4);
    FTrackScale->SetViewportSize(1);
    FTrackScale->SetValue(1);
    FTrackScale->SetTracking(true);
    // Attached only after the range and start value are set: trackScaleChange uses FBitmap,
    // FPreview and FScrollBox, which do not exist yet at this point.
    FTrackScale->SetOnChange([this](TObject* s) { trackScaleChange(s); });
    FTrackScale->SetOnMouseDown(
        [this](TObject* s, TMouseButton b, TShiftState sh, float x, float y) { trackScaleMouseDown(s, b, sh, x, y); });
    FBtnFit = Button(this, FEditControl, "Fit", [this](TObject* s) { btnFitClick(s); });
    FBtnOriginal = Button(this, FEditControl, "1:1", [this](TObject* s) { btnOriginalClick(s); });

    FRectangle1 = DesignPart<TvxPanel>(this, FRoot, vaClient, 400, 400);
    FScrollBox = DesignPart<TvxScrollBox>(this, FRectangle1, vaClient, 400, 400);
    FPreview = Create<TvxPaintBox>(this);
    FScrollBox->AddObject(FPreview);
    FPreview->SetBounds(0, 0, 1, 1);
    FPreview->SetOnPaint([this](TObject* s, TvxCanvas* c, const TvxRect& r) { PreviewPaint(s, c, r); });

    FResizeLayout = Create<TvxBackground>(this);
    FRoot->AddObject(FResizeLayout);
    FResizeLayout->SetBounds(0, 0, 319, 176);
    auto* shadow = Create<TvxShadowEffect>(this);
    FResizeLayout->AddObject(shadow);
    shadow->SetDistance(3);
    shadow->SetDirection(45);
    shadow->SetSoftness(1);
    shadow->SetOpacity(0.6f);
    shadow->SetShadowColor("#FF000000");
    auto* group = DesignPart<TvxGroupBox>(this, FResizeLayout, vaNone, 300, 120);
    group->SetBounds(9, 9, 300, 120);
    group->SetText("Resize Bitmap:");
    auto label = [&](const std::string& text, float y) {
        auto* l = DesignPart<TvxLabel>(this, group, vaNone, 60, 20);
        l->SetBounds(14, y, 60, 20);
        l->SetText(text);
    };
    label("Width:", 30);
    label("Height:", 64);
    auto box = [&](float y, TNotifyEvent change) {
        auto* b = DesignPart<TvxNumberBox>(this, group, vaNone, 100, 22);
        b->SetBounds(80, y, 100, 22);
        b->SetMin(1);
        b->SetMax(4000);
        b->SetValueType(vxValueInteger);
        // Attached last for the same reason as on the slider: the handlers read FBitmap, which is
        // still null while the limits are being set.
        b->SetOnChange(std::move(change));
        return b;
    };
    FNewWidth = box(30, [this](TObject* s) { newWidthChange(s); });
    FNewHeight = box(64, [this](TObject* s) { newHeightChange(s); });
    auto* ok = DesignPart<TvxButton>(this, FResizeLayout, vaNone, 80, 22);
    ok->SetBounds(140, 140, 80, 22);
    ok->SetText("OK");
    ok->SetOnClick([this](TObject* s) { Button4Click(s); });
    auto* cancel = DesignPart<TvxButton>(this, FResizeLayout, vaNone, 80, 22);
    cancel->SetBounds(228, 140, 80, 22);
    cancel->SetText("Cancel");
    cancel->SetOnClick([this](TObject* s) { Button5Click(s); });

    FSaveDialog = Create<TSaveDialog>(this);
    FSaveDialog->SetDefaultExt("png");
    FSaveDialog->SetFilter("PNG Image|*.png|JPEG Image|*.jpeg|BMP Image|*.bmp");
}

void TvxBitmapEditor::FormCreate(TObject*) {
    FResizeLayout->SetVisible(false);
    // A 1 by 1 bitmap stands for "no picture", so the handlers can use FBitmap without testing for
    // null.
    FBitmap = Create<TvxBitmap>(1, 1);
    FBitmapRect = {0, 0, 1, 1};
    FPrevScale = 1;
    // The index is a button's place among its parent's children, giving OK, Cancel, Load, Save.
    // Counting starts at 0 again for Clear, Resize and Crop because their parent is FEditControl.
    FBtnOk->SetIndex(0);
    FButton2->SetIndex(1);
    FButton1->SetIndex(2);
    FBtnSave->SetIndex(3);
    FButton3->SetIndex(0);
    FBtnResize->SetIndex(1);
    FCropButton->SetIndex(2);
}

void TvxBitmapEditor::FormDestroy(TObject*) {
    FreeAndNil(FBitmap);
}

float TvxBitmapEditor::Scale() const {
    return FTrackScale->Value();
}

float TvxBitmapEditor::BitmapScale() const {
    return Scale() * 100;
}

void TvxBitmapEditor::SetScale(float Value) {
    FTrackScale->SetValue(Value);
}

// Brings everything that depends on the bitmap's size up to date. An 800 by 600 picture at scale
// 0.5 gives a source rectangle of 800 by 600 and a preview of 400 by 300. The crop frame is left
// alone.
void TvxBitmapEditor::BitmapSizeChanged() {
    FBitmapRect = {0, 0, float(FBitmap->Width()), float(FBitmap->Height())};
    FPreview->SetBounds(0, 0, FBitmap->Width() * Scale(), FBitmap->Height() * Scale());
    FScrollBox->Realign();
    FPreview->Repaint();
}

void TvxBitmapEditor::AssignFromBitmap(TvxBitmap* Source) {
    if (!Source) return;
    // The picture no longer comes from a file, so the old name is dropped; Button4Click, which
    // also ends up here, puts it back.
    FFileName.clear();
    FBitmap->Assign(Source);
    BitmapSizeChanged();
    if (Source->Width() > 1) {
        FEditControl->SetEnabled(true);
        FBtnOk->SetEnabled(true);
    }
}

void TvxBitmapEditor::AssignToBitmap(TvxBitmap* Dest) {
    if (!Dest) return;
    if (FSelection && FSelection->Width() > 0 && FSelection->Height() > 0) {
        // Converts the frame from preview units to pixels. At scale 0.5 a frame at 40, 30 sized
        // 320 by 240 covers pixels 80, 60 to 720, 540, so Dest becomes 640 by 480.
        const float s = Scale();
        const float x = FSelection->Position()->X(), y = FSelection->Position()->Y();
        TvxRect r{x / s, y / s, (x + FSelection->Width()) / s, (y + FSelection->Height()) / s};
        // A frame moved or sized past the picture's edge copies only the part that lies on the picture.
        const int left = int(std::trunc(r.Left)), top = int(std::trunc(r.Top));
        // The far edges are counted from the unclipped corner, so a frame hanging over the left
        // side loses width instead of shifting. With left at -40 and a width of 640 in an 800
        // pixel picture, l is 0, ri is 600 and w is 600. A frame wholly outside gives a width or
        // height of 0, and no row is copied.
        const int l = std::max(0, left), t = std::max(0, top);
        const int ri = std::min(FBitmap->Width(), left + int(std::trunc(r.Right - r.Left)));
        const int bo = std::min(FBitmap->Height(), top + int(std::trunc(r.Bottom - r.Top)));
        const int w = std::max(0, ri - l), h = w > 0 ? std::max(0, bo - t) : 0;
        Dest->SetSize(w, h);
        for (int row = 0; row < h; ++row)
            std::copy_n(FBitmap->Scanline(t + row) + l, w, Dest->Scanline(row));
        // The rows were written straight into Dest's memory, so it has to be told that its pixels
        // changed.
        Dest->BitmapChanged();
        return;
    }
    Dest->Assign(FBitmap);
}

void TvxBitmapEditor::LoadPicture(const std::string& FileName) {
    // Reading comes first because it raises on failure, which leaves the file name, preview and
    // buttons as they were.
    ReadDesignerPicture(FileName, *FBitmap);
    FFileName = FileName;
    BitmapSizeChanged();
    FEditControl->SetEnabled(true);
    FBtnOk->SetEnabled(true);
}

void TvxBitmapEditor::btnOkClick(TObject*) {
    SetModalResult(mrOk);
}

void TvxBitmapEditor::Button2Click(TObject*) {
    SetModalResult(mrCancel);
}

void TvxBitmapEditor::Button1Click(TObject*) {
    Owned<TOpenDialog> dialog(Create<TOpenDialog>(Application));
    dialog->SetFilter("Images|" + PictureFileTypes());
    if (!dialog->Execute()) return;
    try {
        LoadPicture(dialog->FileName());
    } catch (const Exception&) {
        if (Application) Application->HandleException(this);
    }
}

void TvxBitmapEditor::btnSaveClick(TObject*) {
    FSaveDialog->SetFileName(FFileName);
    if (!FSaveDialog->Execute()) return;
    const std::string name = FSaveDialog->FileName();
    try {
        const std::string mime = vxMimeTypeOfFileName(name);
        // The extension chooses the format, "photo.jpeg" giving "jpeg". Unknown types must be
        // turned away before that, since substr(1) throws on an empty extension. The whole picture
        // is saved, whatever the crop frame covers.
        if (mime.empty() || !DefaultFilterClass) throw Exception("Cannot save a picture as \"" + name + "\".");
        std::string format = std::filesystem::path(name).extension().string().substr(1);
        // The new file takes the name only once it is complete.
        SafeReplaceFile(name, [&](TStream* stream) {
            Owned<TvxFilter> filter(dynamic_cast<TvxFilter*>(CreateInstance(DefaultFilterClass, nullptr)));
            filter->SaveToStream(stream, *FBitmap, format, "");
        });
    } catch (const Exception&) {
        if (Application) Application->HandleException(this);
    }
}

void TvxBitmapEditor::btnPasteClick(TObject*) {
    TMemoryStream data;
    if (!Clipboard()->GetFormat(CF_PNG, data)) return;
    data.SetPosition(0);
    TvxBitmap read;
    read.LoadBmpFromStream(&data);
    if (read.IsEmpty()) return;
    FBitmap->Assign(&read);
    BitmapSizeChanged();
}

void TvxBitmapEditor::Button3Click(TObject*) {
    FEditControl->SetEnabled(false);
    FBtnOk->SetEnabled(true);
    // Removes the frame while the old picture is still there; otherwise AssignToBitmap would cut
    // the 1 by 1 picture with it. OK stays enabled so that the cleared picture can be handed back.
    if (FSelection) cropButtonClick(FCropButton);
    SetScale(1);
    FBitmap->SetSize(1, 1);
    BitmapSizeChanged();
}

void TvxBitmapEditor::btnFitClick(TObject*) {
    // Works on a copy so that FBitmapRect keeps the picture's true size. The scale is the inverse
    // of the ratio returned, so 4 gives 0.25, and the test below keeps a zero ratio out of the
    // division.
    TvxRect r = FBitmapRect;
    const float x = vxFitRect(r, FScrollBox->LocalRect());
    if (x > 0) SetScale(1 / x);
}

void TvxBitmapEditor::btnOriginalClick(TObject*) {
    SetScale(1);
}

void TvxBitmapEditor::trackScaleMouseDown(TObject*, TMouseButton, TShiftState Shift, float, float) {
    if (Shift.Contains(ssDouble)) SetScale(1);
}

void TvxBitmapEditor::trackScaleChange(TObject*) {
    const float s = Scale();
    FPreview->SetBounds(0, 0, FBitmap->Width() * s, FBitmap->Height() * s);
    FScrollBox->Realign();
    if (FSelection) {
        // Keeps the frame over the same pixels. Going from scale 0.5 to 1 makes k 2, so a frame at
        // 40, 30 sized 320 by 240 moves to 80, 60 and becomes 640 by 480. FPrevScale may be
        // updated only after this.
        const float k = s / FPrevScale;
        FSelection->SetBounds(FSelection->Position()->X() * k, FSelection->Position()->Y() * k,
                              FSelection->Width() * k, FSelection->Height() * k);
    }
    FPrevScale = s;
    FLabelScale->SetText("Scale: " + std::to_string(static_cast<int>(std::nearbyint(s * 100))) + "%");
}

void TvxBitmapEditor::PreviewPaint(TObject*, TvxCanvas* Canvas, const TvxRect&) {
    if (!Canvas || FBitmap->IsEmpty()) return;
    const float s = Scale();
    Canvas->DrawBitmap(FBitmap, FBitmapRect, {0, 0, FBitmap->Width() * s, FBitmap->Height() * s}, 1, false, 0);
}

void TvxBitmapEditor::cropButtonClick(TObject*) {
    if (FSelection) {
        FreeAndNil(FSelection);
        FPreview->Repaint();
        FCropButton->SetText("Crop");
        return;
    }
    // Fitting comes first because it can change the scale that the frame's bounds are computed
    // from. The frame starts 10% in from the left and top and covers 80% of each side: for 800 by
    // 600 at scale 0.5 that is 40, 30 and 320 by 240.
    btnFitClick(FBtnFit);
    const float s = Scale();
    const float w = float(FBitmap->Width()), h = float(FBitmap->Height());
    FSelection = Create<TvxSelection>(this);
    FPreview->AddObject(FSelection);
    FCropButton->SetText("Full");
    FSelection->SetBounds(std::trunc(w * 0.1f * s), std::trunc(h * 0.1f * s), w * 0.8f * s, std::trunc(h * 0.8f * s));
}

void TvxBitmapEditor::btnResizeClick(TObject*) {
    {
        const bool was = FInSizeLink;
        // With the link flag set, each box receives the bitmap's own number and neither handler
        // recomputes the other.
        FInSizeLink = true;
        FNewWidth->SetValue(float(FBitmap->Width()));
        FNewHeight->SetValue(float(FBitmap->Height()));
        FInSizeLink = was;
    }
    FResizeLayout->SetVisible(true);
    FResizeLayout->Position()->SetY(-FResizeLayout->Height());
    FResizeLayout->AnimateFloat("Position.Y", 0, 0.3f);
}

void TvxBitmapEditor::newWidthChange(TObject*) {
    if (FInSizeLink || FBitmap->Width() <= 0) return;
    // Keeps the two boxes from answering each other, as rounding would then alter what was typed.
    // For a 1000 by 10 picture, typing width 333 gives height 3, and the answer from
    // newHeightChange would turn the width into 300.
    FInSizeLink = true;
    FNewHeight->SetValue(std::nearbyint(float(FBitmap->Height()) / FBitmap->Width() * FNewWidth->Value()));
    FInSizeLink = false;
}

void TvxBitmapEditor::newHeightChange(TObject*) {
    if (FInSizeLink || FBitmap->Height() <= 0) return;
    FInSizeLink = true;
    FNewWidth->SetValue(std::nearbyint(float(FBitmap->Width()) / FBitmap->Height() * FNewHeight->Value()));
    FInSizeLink = false;
}

void TvxBitmapEditor::SlideResizeAway() {
    // Waits for the slide to finish, since hiding the panel at once would cut the movement off.
    FResizeLayout->AnimateFloatWait("Position.Y", -FResizeLayout->Height(), 0.3f);
    FResizeLayout->SetVisible(false);
}

void TvxBitmapEditor::Button4Click(TObject*) {
    // AssignFromBitmap clears the file name, but a resized picture still belongs to its file, so
    // the name is kept here and restored afterwards.
    const std::string name = FFileName;
    const int w = std::max(1, int(std::trunc(FNewWidth->Value())));
    const int h = std::max(1, int(std::trunc(FNewHeight->Value())));
    Owned<TvxBitmap> sized = MakeOwned<TvxBitmap>(w, h);
    if (TvxCanvas* c = sized->Canvas(); c && c->BeginScene()) {
        c->DrawBitmap(FBitmap, FBitmapRect, {0, 0, float(w), float(h)}, 1, false, 0);
        c->EndScene();
    }
    AssignFromBitmap(sized.get());
    FFileName = name;
    SlideResizeAway();
}

void TvxBitmapEditor::Button5Click(TObject*) {
    SlideResizeAway();
}

} // namespace zf
