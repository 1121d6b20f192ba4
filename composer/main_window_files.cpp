// Opening, saving, copying, pasting, sharing and printing.
#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "composer/desktop_shell.h"
#include "layers/layer_lists.h"
#include "composer/main_window.h"
#include "framework/safe_file.h"
#include "framework/translation.h"
#include "helpers/files/windows_folders.h"
#include "helpers/ui/message_dialogs.h"
#include "imaging/bitmap32.h"
#include "imaging/bitmap_formats.h"
#include "imaging/bitmap_graphic.h"
#include "layers/layered_image.h"
#include "model/image_item.h"
#include "model/model_unit.h"
#include "platform/lcl/application.h"
#include "platform/lcl/clipboard.h"
#include "platform/lcl/cursors.h"
#include "platform/lcl/screen.h"
#include "platform/lcl/timers.h"
#include "rtl/format.h"
#include "rtl/streams.h"
#include "vector/controls/buttons.h"
#include "vector/core/bitmap.h"
#include "vector/core/geometry.h"
#include "vector/scene/shapes.h"

namespace zf {

namespace {

// Moves pictures between the window and files or the clipboard. LoadImage is the one way in:
// opening, dropping and pasting all end there, and an empty file name stands for the clipboard. On
// the way out, saving and merged copying go through RenderMergedBitmap, which draws the canvas
// with its layers at the size asked for by lending it the full-size pixels. FFullSize holds the
// picture as loaded, while the canvas normally shows the smaller FWorking copy. Errors are passed
// on after the cursor, the painting and the messages have been put back.
std::string ExtensionOf(const std::string& Name) {
    return std::filesystem::path(Name).extension().string();
}

// Empty for a bare name without a folder.
std::string FolderOf(const std::string& Name) {
    return std::filesystem::path(Name).parent_path().string();
}

} // namespace

// A cancelled dialog gives an empty name, which has to stop here because LoadImage would take it
// as a request for the clipboard's picture.
void TfrmZuffalo::OpenCommand() {
    const std::string name =
        ChooseOpenFile(Handle(), TranslateText("Open Image"), BitmapFilterString(), WindowsMyPicturesDir());
    if (!name.empty()) LoadImage(name);
}

// Of several files dropped together the last one is opened. A name that is not an existing file is
// ignored without a message; an unsupported type is reported.
void TfrmZuffalo::DropFiles(const std::vector<std::string>& Files) {
    if (Files.empty()) return;
    const std::string& name = Files.back();
    if (!IsExistingFile(name)) return;
    if (!IsSupportedImageFile(name)) {
        ShowMessageDlg(Format(TranslateText("%s is not a supported image format."), {ExtensionOf(name)}));
        return;
    }
    LoadImage(name);
}

// Replaces the picture from a file, or from the clipboard when the name is empty. The new picture
// is fully decoded before anything in the window changes, so an exception while reading leaves the
// old one in place.
void TfrmZuffalo::LoadImage(const std::string& FileName) {
    // Asked now, before the picture is replaced: only then does it tell whether there was an
    // earlier one whose state has to be reset.
    const bool shownBefore = HasPicture();
    const bool exists = IsExistingFile(FileName);
    if (exists || FileName.empty()) {
        // The decoded picture becomes the full-size picture itself: a 24-megapixel picture is not copied.
        Owned<TvxBitmap> picture;
        if (!FileName.empty()) {
            // Read through the picture item, as every reader of pictures does (previews kept beside a raw
            // file stand in for it). An unreadable file leaves the window as it was.
            Owned<TImageItem> item = MakeOwned<TImageItem>();
            item->SetFileName(FileName);
            item->UpdateFileInfoBase();
            std::string errorText;
            item->_Load(true, true, true, -1, false, errorText);
            // A failed read shows in three ways: a placeholder text, an error text, or no bitmap
            // at all. Each one throws while the old picture is still untouched.
            if (!item->PlaceholderText().empty()) throw Exception(item->PlaceholderText());
            if (!errorText.empty()) throw Exception(errorText);
            if (!item->Graphic()->HasBitmap() || item->Graphic()->Bitmap()->IsEmpty())
                throw Exception(Format(TranslateText("%s is not a supported image format."), {ExtensionOf(FileName)}));
            // The item is about to be destroyed, so its bitmap is released into this owner and not
            // merely pointed at.
            picture.reset(item->Graphic()->ReleaseBitmap());
        } else if (Clipboard()->HasFormat(CF_PNG) || Clipboard()->HasFormat(CF_BMP)) {
            // With both formats on the clipboard PNG wins.
            const bool png = Clipboard()->HasFormat(CF_PNG);
            auto stream = MakeOwned<TMemoryStream>();
            Clipboard()->GetFormat(png ? CF_PNG : CF_BMP, *stream);
            // Filling the stream leaves its position at the end, and the loader reads from the
            // current position.
            stream->SetPosition(0);
            // No such file is read; the pattern merely tells which format's reader to make.
            Owned<TvxBitmap32> loaded(NewVxBitmap(png ? "*.png" : "*.bmp"));
            loaded->LoadFromStream(stream.get());
            picture.reset(loaded.release());
        } else {
            // No picture on the clipboard: the picture stays as it was.
            picture = MakeOwned<TvxBitmap>();
            if (FFullSize) picture->Assign(FFullSize);
        }
        // From here on the window changes over to the new picture. The name stays empty for a
        // clipboard picture, and SaveImage then proposes a name and folder of its own.
        FCurrentFile = FileName;
        tbMain->SetVisible(true);
        loDropImg->SetVisible(false);
        HideClipArtCallouts();
        UpdateCaption();
        img1->SetVisible(true);
        img1->Clear();
        ShowFeedback(TranslateText("Loading Image..."));
        // The old picture may go only now: the branch without a clipboard picture still copied
        // from it. The new one passes from its owner to the bare pointer.
        delete FFullSize;
        FFullSize = picture.release();
        if (shownBefore) ResetAll();
        // The working copy for the canvas as it is now; a later resize of the window derives it again.
        ZoomTo(img1->LocalRect());
    } else {
        ShowMessageDlg(Format(TranslateText("%s does not exist."), {FileName}));
    }
    // A picture from the clipboard has no file to remember, and a missing one is not worth
    // remembering.
    if (exists) AddRecentFile(FileName);
    HideFeedback();
    FUpdating = false;
    UpdatePanels();
}

// --- saving ---

std::vector<std::string> TfrmZuffalo::SaveButtonCaptions() const {
    // A hidden button gives an empty string and is not left out, so an index here is also an index
    // into FSaveButtons.
    std::vector<std::string> out;
    for (TvxButton* b : FSaveButtons) out.push_back(b->Visible() ? b->Text() : std::string());
    return out;
}

// Names the save buttons with the sizes this picture would get, hides those that do not apply and
// stacks the rest. The order in FSaveButtons is fixed: original, the three smaller sizes, then
// sharing.
void TfrmZuffalo::ShowSaveCallout() {
    if (!FFullSize || FFullSize->IsEmpty()) return;
    const int W = FFullSize->Width(), H = FFullSize->Height();
    FSaveButtons[0]->SetText(Format(TranslateText("Original Size (%dx%d)"), {W, H}));
    const char* captions[] = {"Large Size (%dx%d)", "Normal Size (%dx%d)", "Small Size (%dx%d)"};
    // These have to match the sides BuildScene gave the buttons' click handlers, or a caption
    // would promise another size than the one saved.
    const int sides[] = {1920, 1200, 640};
    for (int i = 0; i < 3; ++i) {
        const TPixelSize s = FitLongestSide(W, H, sides[i]);
        FSaveButtons[size_t(i + 1)]->SetText(Format(TranslateText(captions[i]), {s.Width, s.Height}));
        // A width of 0 is how FitLongestSide says that a size is not to be offered. The visibility
        // is set both ways, as the call-out is reused for the next picture.
        FSaveButtons[size_t(i + 1)]->SetVisible(s.Width > 0);
    }
    FSaveButtons[4]->SetText(TranslateText("Share on Facebook"));
    // Hidden buttons take no room. With all five shown y ends at 208 and the call-out is 212 high;
    // with one hidden it is 172.
    float y = 8;
    for (TvxButton* b : FSaveButtons)
        if (b->Visible()) {
            b->SetBounds(8, y, 234, 34);
            y += 40;
        }
    coSave->SetBounds(90, 4, 250, y + 4);
    coSave->SetVisible(true);
    coSave->BringToFront();
}

// Draws the picture with its layers into Bitmap, with L pixels on the longest side; 0 or less
// means the full size. Without a picture Bitmap is left as it came, which SaveMergedTo notices by
// its being empty.
void TfrmZuffalo::RenderMergedBitmap(TvxBitmap* Bitmap, int L) {
    if (!Bitmap || !FWorking || FWorking->IsEmpty() || !FFullSize) return;
    const int W = FFullSize->Width(), H = FFullSize->Height();
    if (L <= 0) L = std::max(W, H);
    // The same size the save buttons name (one rounding for both).
    const TPixelSize size = ScaledToLongest(W, H, L);
    Bitmap->SetSize(size.Width, size.Height);
    const TvxRect drawn = img1->BitmapRect();
    const float drawnLongest = std::max(vxRectWidth(drawn), vxRectHeight(drawn));
    if (drawnLongest <= 0) return;
    // The layers are placed in canvas units, so the factor comes from the picture as drawn and not
    // from its full size. A 3000 x 2000 picture drawn at 600 x 400 and wanted at L = 1200 gives a
    // 1200 x 800 bitmap and a scale of 2.
    const float scale = float(L) / drawnLongest;
    const TCursor old = ScreenCursor();
    SetScreenCursor(lcl::crHourGlass);
    // While the pixels are lent the canvas holds another bitmap than the one it normally shows, so
    // it must not repaint.
    img1->SetDisablePaint(true);
    // The full-size pixels are lent to the image for the render and taken back after it, not copied (painting
    // is off meanwhile, and nothing else reads them).
    auto giveBack = [this] {
        // Taken back only if they were really handed over: when the lending itself failed,
        // FFullSize may still have its pixels. The canvas then gets its working copy again.
        if (FFullSize->IsEmpty()) FFullSize->AssignTaking(img1->Bitmap());
        img1->Bitmap()->Assign(FWorking);
    };
    try {
        img1->Bitmap()->AssignTaking(FFullSize);
        img1->SaveToBitmap(Bitmap, scale);
    } catch (...) {
        // The same three steps as after a good render. Without them an error would leave the
        // window without its full-size picture, no longer painting and showing the hourglass.
        giveBack();
        img1->SetDisablePaint(false);
        SetScreenCursor(old);
        throw;
    }
    giveBack();
    img1->SetDisablePaint(false);
    SetScreenCursor(old);
}

// Renders and writes one file. False means that the name's type cannot be written, that there was
// nothing to render, or that the file could not be replaced.
bool TfrmZuffalo::SaveMergedTo(const std::string& FileName, int L) {
    if (!IsSaveableImageFile(FileName)) return false;
    // The file name decides the format that is written.
    Owned<TvxBitmap32> target(NewVxBitmap(FileName));
    auto merged = MakeOwned<TvxBitmap>();
    RenderMergedBitmap(merged.get(), L);
    if (merged->IsEmpty()) return false;
    target->Assign(merged.get());
    // Written beside, then renamed over: a killed save leaves the old file or the whole new one.
    return SafeReplaceFile(FileName, [&](TStream* stream) { target->SaveToStream(stream); });
}

// Asks for a name and saves the merged picture with L as its longest side, 0 for the original
// size. The save call-out closes afterwards, also when the dialog was cancelled.
void TfrmZuffalo::SaveImage(int L) {
    if (!HasPicture()) return;
    // The picture's own type is proposed when it can be written, PNG otherwise. A file "photo" of
    // a type that can only be read is thus proposed as "photo.PNG".
    std::string ext = IsSaveableImageFile(FCurrentFile) ? ExtensionOf(FCurrentFile) : ".PNG";
    std::string proposed = FCurrentFile.empty() ? "Zuffalo" + ext
                                                : std::filesystem::path(FCurrentFile).stem().string() + ext;
    ShowFeedback(TranslateText("Saving image to file, please be patient..."));
    const std::string name = ChooseSaveFile(Handle(), TranslateText("Save Image"), BitmapFilterString(),
                                            FCurrentFile.empty() ? WindowsMyPicturesDir() : FolderOf(FCurrentFile),
                                            proposed);
    try {
        if (!name.empty()) {
            if (IsSaveableImageFile(name)) {
                SaveMergedTo(name, L);
            } else if (AskMessageDlgSub(
                           TranslateText("Image is in a non savable format, would you like to save it in another "
                                         "format?"),
                           TranslateText("You will be asked to select the location and format"),
                           {mbYes, mbNo}, mtConfirmation) == mrYes) {
                // Only the extension changes, to the one proposed before: with .PNG a typed
                // "trip.xyz" is saved as "trip.PNG" in the same folder.
                const std::string other = std::filesystem::path(name).replace_extension(ext).string();
                SaveMergedTo(other, L);
            }
        }
    } catch (...) {
        // The message and the call-out must not stay on screen when saving fails; the error itself
        // is passed on to be shown.
        HideFeedback();
        coSave->SetVisible(false);
        img1->Repaint();
        throw;
    }
    img1->Repaint();
    HideFeedback();
    coSave->SetVisible(false);
}

// --- clipboard ---

void TfrmZuffalo::CopyToClipboard(bool ShiftHeld) {
    // With a layer selected the canvas copies its selection; without one, or with Shift held, the
    // whole merged picture is copied.
    if (!HasPicture()) return;
    if (!FirstSelected() || ShiftHeld) {
        img1->SetShowFeedback(true);
        img1->Feedback(TranslateText("Copy Merged to Clipboard"));
        auto merged = MakeOwned<TvxBitmap>();
        // A negative side asks for the full size, so the copy has the resolution of the loaded
        // picture and not that of the canvas.
        RenderMergedBitmap(merged.get(), -1);
        auto graphic = MakeOwned<TvxBitmap32Gr>();
        graphic->Bitmap()->Assign(merged.get());
        graphic->CopyToClipboard();
        HideFeedback();
    } else {
        img1->CopyToClipboard();
    }
}

void TfrmZuffalo::PasteFromClipboard() {
    // Checked before the plain pictures: copied layers are added to the picture, whereas a plain
    // picture replaces it.
    if (Clipboard()->HasFormat(kLayeredImageClipboardFormat)) {
        img1->PasteFromClipboard();
        return;
    }
    if (Clipboard()->HasFormat(CF_PNG) || Clipboard()->HasFormat(CF_BMP)) {
        // Confirmed first, since the call below with an empty name makes LoadImage put the
        // clipboard's picture in place of the open one.
        if (AskItOnce("Paste", TranslateText("Are you sure you want to paste from the clipboard?"),
                      TranslateText("NOTE: this will overwrite the existing image."), "", {mbOK, mbCancel},
                      mrOk) == mrOk)
            LoadImage("");
    }
}

} // namespace zf
