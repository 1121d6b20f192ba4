// Files derived from a picture item: the unchanged copy, the decorated thumbnail file and the processed copy
// for export, with their output names.
#include <algorithm>
#include <cmath>

#include "framework/wide_file.h"
#include "helpers/files/file_names.h"
#include "imaging/adjust/colour.h"
#include "imaging/adjust/convolution.h"
#include "imaging/bitmap_graphic.h"
#include "imaging/formats/icc_settings.h"
#include "imaging/formats/jpeg_bitmap.h"
#include "model/image_item.h"
#include "model/item_export_steps.h"
#include "model/item_macros.h"
#include "model/model_unit.h"
#include "model/options.h"
#include "model/resize_settings.h"
#include "model/unit_routines.h"
#include "rtl/collection.h"
#include "rtl/memory_stream.h"
#include "rtl/string_utils.h"

namespace zf {

namespace {

// The static is built on the first call, so an installer that runs during another unit's static
// initialisation still finds a constructed object. The store methods below read it at the moment
// they need a painter.
TItemExportPainters& Painters() {
    static TItemExportPainters painters;
    return painters;
}

// A decoration asked for that nothing can paint is an error: the copy would silently lack it.
[[noreturn]] void NoPainter(const char* what) {
    throw Exception(std::string("No painter for ") + what + " is installed");
}

// Kept outside the painters' struct because SetItemExportPainters replaces that struct whole and
// would wipe a batch installed earlier.
TItemExportEffects& Effects() {
    static TItemExportEffects effects;
    return effects;
}

} // namespace

// Replaces all three painters together: a set with only Captions filled in leaves FrameDesigns and
// Framer empty, and asking for those then throws.
void SetItemExportPainters(TItemExportPainters painters) { Painters() = std::move(painters); }
const TItemExportPainters& ItemExportPainters() { return Painters(); }
void SetItemExportEffects(TItemExportEffects effects) { Effects() = std::move(effects); }
const TItemExportEffects& ItemExportEffects() { return Effects(); }

namespace {

// The file name part of name made valid, in name's folder.
std::string WithValidName(const std::string& name) {
    return WideExtractFilePath(name) + BuildValidFileName(WideExtractFileName(name), false);
}

// A step list is a collection; any other object holds no steps.
int StepCount(TObject* effects) {
    // The cast yields null for nullptr as well as for other types, so both count as no steps and
    // need no installed batch.
    auto* list = dynamic_cast<TCollection*>(effects);
    return list ? list->Count() : 0;
}

// Letter case is ignored but the spelling counts: "a.JPG" passes, while "a.jpeg" does not and
// becomes "a.jpeg.jpg" in the name builders.
bool ExtensionIsJpg(const std::string& fileName) {
    return AnsiSameText(WideExtractFileExt(fileName), ".jpg");
}

// Unloads the item at the end when it was loaded for the operation.
struct TUnloadAfter {
    TImageItem* Item;
    bool Active;
    ~TUnloadAfter() {
        // Runs on each way out of the scope, early returns and exceptions included. An item that
        // was already loaded keeps its picture.
        if (Active) Item->Unload();
    }
};

// Round half to even of the centre offsets, as the placement arithmetic rounds.
int Nearest(double value) { return static_cast<int>(std::nearbyint(value)); }

} // namespace

// folder must end with a separator, as it is simply joined to the name. The source extension stays
// in front of the added one: "cat.png" becomes "cat.png.jpg", so it cannot collide with the copy
// of "cat.tif".
void TImageItem::_BuildImageFileName(const std::string& folder, std::string& result) {
    result = folder + WideExtractFileName(FFileName);
    if (!ExtensionIsJpg(FFileName)) result += ".jpg";
    result = WithValidName(result);
}

void TImageItem::_BuildThumbFileName(const std::string& folder, bool unique, std::string& result) {
    result = folder + WideExtractFileName(FFileName);
    if (!ExtensionIsJpg(FFileName)) result += ".jpg";
    if (unique)
        result = UniqueFileName(result, UniqueFileNameSettings.NumberLength, UniqueFileNameSettings.PreSeparator,
                                UniqueFileNameSettings.PostSeparator,
                                UniqueFileNameSettings.MultiDotted ? mdetAllParts : mdetLastPart);
    result = WithValidName(result);
}

// The copy brings its sidecars along and is verified, so a failed copy or a differing signature
// surfaces as an exception from _CopyFile.
void TImageItem::StoreImage(const std::string& folder) {
    if (folder.empty() || !WideFileExists(FFileName)) return;
    CopyFile(WideIncludeTrailingPathDelimiter(folder) + WideExtractFileName(FFileName), false, false, true, true);
}

// Renders the resized picture to JPEG in memory, decodes it again, composes it with background,
// decoration and corner picture, and saves the result. Where it gives up early it returns an empty
// name and leaves dimensions at "0x0".
std::string TImageItem::StoreThumb(const std::string& folder, int quality, std::string& dimensions,
                                   TResizeSettings* settings, TvxBitmap32* decoration, bool squareCrop,
                                   bool unique, bool autoRotate, TvxColor backgroundColor,
                                   TvxBitmap32* cornerPicture, TObject* frameDesigns) {
    dimensions = "0x0";
    if (folder.empty() || !settings) return {};
    if (!WideForceDirectories(WideIncludeTrailingPathDelimiter(folder))) return {};
    std::string name;
    // An old thumbnail stays until the new one takes its place whole (SaveGraphic).
    _BuildThumbFileName(WideIncludeTrailingPathDelimiter(folder), unique, name);
    // A private copy, because a missing width is filled in below and the caller's settings must
    // not change.
    auto sized = MakeOwned<TResizeSettings>(nullptr);
    sized->Assign(settings);
    if (sized->Width() < 1) sized->SetWidth(ThumbWidth());
    // Noted before loading, since afterwards the graphic no longer shows who loaded it.
    const bool loadedHere = FGraphic->IsEmpty();
    if (loadedHere) {
        std::string error;
        // The longer side is the size asked of the loader: settings of 160 x 120 pass 160.
        _Load(false, true, true, std::max(sized->Width(), sized->Height()), true, error);
    }
    TUnloadAfter unloadAfter{this, loadedHere};
    if (IsRaw()) autoRotate = false;
    auto rendered = MakeOwned<TMemoryStream>();
    StoreResizedJpeg(FGraphic, sized.get(), rendered.get(), quality, squareCrop, autoRotate);
    // Nothing was rendered, so it stops before SaveGraphic and an older thumbnail remains.
    if (rendered->Size() == 0) return {};
    auto thumb = MakeOwned<TvxJPGBitmap>();
    rendered->SetPosition(0);
    thumb->LoadFromStream(rendered.get());
    int canvasWidth = thumb->Width(), canvasHeight = thumb->Height();
    // Each axis takes the larger extent: a 160 x 120 thumbnail with a 140 x 150 decoration gives a
    // 160 x 150 canvas, and the thumbnail then sits at left 0, top 15.
    if (decoration && !decoration->Empty()) {
        canvasWidth = std::max(canvasWidth, decoration->Width());
        canvasHeight = std::max(canvasHeight, decoration->Height());
    }
    const float left = float(Nearest((canvasWidth - thumb->Width()) / 2.0));
    const float top = float(Nearest((canvasHeight - thumb->Height()) / 2.0));
    auto canvas = MakeOwned<TvxJPGBitmap>();
    canvas->SetSize(canvasWidth, canvasHeight);
    // The OR fills the top eight bits, so the background is opaque whatever the caller's colour
    // holds there.
    canvas->Clear(backgroundColor | 0xFF000000u);
    // Drawn before the thumbnail so that it lies beneath it, and stretched to the whole canvas
    // when the sizes differ.
    if (decoration && !decoration->Empty())
        canvas->DrawBitmap(decoration, decoration->BoundsRect(), canvas->BoundsRect(), 1.0f, false);
    canvas->DrawBitmap(thumb.get(), thumb->BoundsRect(),
                       TvxRect{left, top, left + thumb->Width(), top + thumb->Height()}, 1.0f, false);
    if (cornerPicture && !cornerPicture->Empty()) {
        // The corner picture ends 5 pixels from the canvas edges, not the thumbnail's. On a 160 x
        // 150 canvas a 32 x 32 picture covers 123,113 to 155,145.
        const float right = float(canvasWidth - 5), bottom = float(canvasHeight - 5);
        canvas->DrawBitmap(cornerPicture, cornerPicture->BoundsRect(),
                           TvxRect{right - cornerPicture->Width(), bottom - cornerPicture->Height(), right, bottom},
                           1.0f, false);
    }
    if (frameDesigns) {
        if (!Painters().FrameDesigns) NoPainter("frame designs");
        auto framed = MakeOwned<TvxBitmap32Gr>();
        // The graphic takes over the bitmap here and canvas is null until it is recreated below.
        // The painter may leave a bitmap of another size, so the result is copied into a new JPEG
        // bitmap and the dimensions are read again.
        framed->SetBitmap(canvas.release());
        Painters().FrameDesigns(this, framed.get(), frameDesigns, PublicOptions);
        canvas = MakeOwned<TvxJPGBitmap>();
        canvas->Assign(framed->Bitmap());
        canvasWidth = canvas->Width();
        canvasHeight = canvas->Height();
    }
    dimensions = std::to_string(canvasWidth) + "x" + std::to_string(canvasHeight);
    // For a JPEG item the caller's quality acts only on the rendering in memory above; the file
    // itself is written at 100.
    const int jpegQuality = IsJpeg() ? 100 : quality;
    canvas->SetQuality(jpegQuality);
    canvas->SetProgressive(false);
    auto graphic = MakeOwned<TvxBitmap32Gr>();
    graphic->SetBitmap(canvas.release());
    SaveGraphic(graphic.get(), FFileName, name, false, false, jpegQuality, 0, 3, false, 7, false, nullptr, true,
                false);
    return name;
}

// Works on a separate item in a fixed order: resize, editing steps, colour, sharpening, rotation,
// frame, overlay, captions, receiver, save. Later steps measure and paint on what earlier ones
// left, so moving one changes the output. Early exits return an empty name with dimensions "0x0".
std::string TImageItem::StoreSmallImage(const std::string& folder, std::string& dimensions,
                                        TResizeSettings* settings, TvxBitmap32* overlay, bool overlayAsWatermark,
                                        int overlayMarginX, int overlayMarginY, uint8_t overlayPosition,
                                        bool copyMetadata, bool autoRotate, TOptions* options, bool sharpen,
                                        TStrings* removeProperties,
                                        const std::function<void(TvxBitmap32*)>& pictureReceiver,
                                        bool useImageFileName, bool resetOrientation, uint8_t extensionMode,
                                        TObject* framer, TObject* captions, TICSSettings* colorSettings,
                                        TObject* effects, TObject* effectContext, const std::string& renameMask,
                                        bool uniqueName) {
    // PublicOptions may itself be null, which is why the save below tests options again.
    if (!options) options = PublicOptions;
    dimensions = "0x0";
    const std::string outputFolder = WideIncludeTrailingPathDelimiter(folder);
    if (folder.empty() || !WideForceDirectories(outputFolder)) return {};

    auto outputName = [&](TImageItem* item) {
        std::string result;
        if (useImageFileName) {
            item->_BuildImageFileName(outputFolder, result);
        } else {
            result = outputFolder + WideExtractFileName(item->FFileName);
            // Mode 0 turns "scan.png" into "scan.png.jpg". Mode 2 adds ".jpg" only to a type that
            // cannot be saved, and other modes keep the name.
            if ((extensionMode == 0 && !ExtensionIsJpg(item->FFileName)) ||
                (extensionMode == 2 && !IsSaveableImageFile(item->FFileName)))
                result += ".jpg";
        }
        if (uniqueName && WideFileExists(result)) result = UniqueFileName(result);
        return result;
    };
    std::string name = outputName(this);
    // A rename mask names the copy: expanded for this picture (with the custom script objects), its file
    // name part takes the place of the picture's own.
    if (!renameMask.empty() && !SameText(renameMask, "%Filename.%FileExtension") && ItemMacroExpander()) {
        // Only the file name part of the expansion is used, so a mask containing folders cannot
        // lead out of the output folder.
        const std::string expanded = WideExtractFileName(ItemMacroExpander()(this, renameMask, true));
        auto renamed = MakeOwned<TImageItem>();
        renamed->SetMediumType(MediumType());
        renamed->SetMediumName(MediumName());
        renamed->SetMediumSerial(MediumSerial());
        renamed->_FileName(WideExtractFilePath(FFileName) + expanded);
        // A mask that expands to nothing leaves the picture's own name.
        if (!expanded.empty()) name = outputName(renamed.get());
    }

    // The copy works on a picture of its own: the item's picture stays as it is.
    // A picture that did not decode (its crossed stand-in) makes no copy.
    if (!FGraphic->IsEmpty() && !PictureLoaded()) return {};
    auto work = MakeOwned<TImageItem>();
    work->Assign(this);
    work->SetOriginItem(this);  // a load below takes this picture's recipe
    if (!FGraphic->IsEmpty()) {
        // A new bitmap of the same class receives the pixels; sharing the item's bitmap would let
        // the steps below alter the item's own picture.
        work->Graphic()->SetBitmap(CreateBitmap32(FGraphic->Bitmap()->ClassType()));
        work->Graphic()->Bitmap()->Assign(FGraphic->Bitmap());
        // The flag describes the copied pixels and must travel with them, as the save uses it to
        // decide on the orientation reset.
        work->FPixelsUpright = FPixelsUpright;
    } else {
        std::string error;
        // At original size the loader gets a huge bound instead of the longer side, so the bound
        // does not call for a reduced picture.
        const bool own = !settings || settings->KeepOriginalSize();
        work->_Load(false, true, true, own ? 999999999 : std::max(settings->Width(), settings->Height()), true,
                    error);
    }
    TvxBitmap32Gr* picture = work->Graphic();
    if (!work->PictureLoaded()) return {};

    auto sized = MakeOwned<TResizeSettings>(nullptr);
    if (settings) sized->Assign(settings);
    else sized->SetEnabled(false);
    // A width of -1 selects a proportional 480 x 480 box.
    if (sized->Enabled() && sized->Width() == -1) {
        sized->SetWidth(480);
        sized->SetHeight(480);
        sized->SetProportional(true);
        sized->SetProportionalSetting(rsAuto);
    }
    // Taking over the picture's own size makes the comparison below find no difference, so no
    // resize happens.
    if (sized->KeepOriginalSize() || !sized->Enabled() || sized->Width() == -2) {
        sized->SetWidth(picture->Width());
        sized->SetHeight(picture->Height());
        sized->SetProportional(true);
        sized->SetProportionalSetting(rsAuto);
    }
    // One differing side is enough: a 480 x 360 picture with 480 x 480 settings still goes through
    // ResizePicture.
    if (sized->Enabled() && (picture->Width() != sized->Width() || picture->Height() != sized->Height()))
        ResizePicture(work.get(), sized.get());
    if (effects && StepCount(effects) > 0) {
        if (!Effects()) NoPainter("editing steps");
        Effects()(work.get(), effects, effectContext, outputFolder);
        // The steps may have given the item another graphic, so the pointer is fetched again
        // before anything else uses it.
        picture = work->Graphic();
        if (picture->IsEmpty()) return {};
    }
    if (colorSettings) {
        Owned<TvxICSTransform> colours(Create<TvxICSTransform>());
        colours->Settings()->Assign(colorSettings);
        colours->Apply(picture->Bitmap());
    }
    if (sharpen) {
        // Sharpening comes after the resize, so it acts on pixels at output size.
        Owned<TvxSharpenTransform> sharpening(Create<TvxSharpenTransform>());
        sharpening->SetFactor(40);
        sharpening->Apply(picture->Bitmap());
    }
    // Turned before the frame, overlay and captions are added, which would otherwise be turned
    // along with the picture.
    if (autoRotate) work->AutoRotateOnExif(false, -1, false, !IsRaw(), false);
    if (framer) {
        if (!Painters().Framer) NoPainter("frames");
        Painters().Framer(work.get(), framer, options);
    }

    if (overlay && !overlay->Empty()) {
        // Measured after rotation and framing, so positions refer to the framed picture. With 800
        // x 600, a 100 x 50 overlay and margins of 10, position 3 gives 690,540 and position 4
        // gives 350,275.
        const int W = picture->Width(), H = picture->Height(), w = overlay->Width(), h = overlay->Height();
        const int mx = overlayMarginX, my = overlayMarginY;
        // Top left is the starting point and stays for 0 and unlisted values. Each case changes
        // only the axis it moves; a centred axis ignores its margin.
        int x = mx, y = my;
        switch (overlayPosition) {
        case 1: y = H - my - h; break;
        case 2: x = W - mx - w; break;
        case 3: x = W - mx - w; y = H - my - h; break;
        case 4: x = Nearest(W / 2.0 - w / 2.0); y = Nearest(H / 2.0 - h / 2.0); break;
        case 5: x = Nearest(W / 2.0 - w / 2.0); break;
        case 6: x = Nearest(W / 2.0 - w / 2.0); y = H - my - h; break;
        default: break;
        }
        if (overlayAsWatermark)
            AddWatermark(picture->Bitmap(), overlay, x, y);
        else
            picture->Bitmap()->DrawBitmap(overlay, overlay->BoundsRect(),
                                          TvxRect{float(x), float(y), float(x + w), float(y + h)}, 1.0f, false);
    }
    // Captions come after the overlay and so lie on top of it.
    if (captions) {
        if (!Painters().Captions) NoPainter("captions");
        Painters().Captions(work.get(), captions, options);
    }
    // The receiver gets the live bitmap before saving, so changes it makes reach the file. The
    // bitmap belongs to the working item and must not be kept after this call.
    if (pictureReceiver) pictureReceiver(picture->Bitmap());

    // When the pixels are already upright the orientation is reset even if the caller did not ask,
    // because a viewer obeying the old tag would turn the picture a second time.
    SaveGraphic(picture, FFileName, name, copyMetadata, copyMetadata, options ? options->JPGPublishQuality() : -1,
                0, 3, false, 7, false, removeProperties, true, resetOrientation || work->FPixelsUpright);
    // Read last, so the reported size includes the rotation and any frame.
    dimensions = std::to_string(picture->Width()) + "x" + std::to_string(picture->Height());
    return name;
}

} // namespace zf
