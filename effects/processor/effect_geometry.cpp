// The processor's geometric effects: turns (also lossless in the JPEG file), flips, crops, resizes and
// canvas sizes.
#include <turbojpeg.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>

#include "effects/processor/effect_processor.h"
#include "effects/processor/run_transform.h"
#include "effects/resize_settings.h"
#include "effects/save_settings.h"
#include "helpers/ui/message_dialogs.h"
#include "framework/safe_file.h"
#include "framework/wide_file.h"
#include "metadata/tif.h"
#include "model/model_unit.h"
#include "model/saved_files.h"
#include "model/options.h"
#include "imaging/geometry/geometry_transforms.h"
#include "platform/gdiplus/picture_size_limit.h"
#include "rtl/exceptions.h"
#include "vector/core/color.h"

namespace zf {

namespace {

// The integer nearest to x, halves to the even one.
// Saturated: a stored factor of 1e6 gives a side the bitmap then refuses, not an undefined conversion.
int Nearest(double x) {
    // Clamping does not catch NaN, and converting NaN to int is undefined. For ordinary values the
    // default rounding mode applies: 2.5 gives 2 and 3.5 gives 4.
    if (std::isnan(x)) return 0;
    return int(std::clamp(std::nearbyint(x), double(INT_MIN), double(INT_MAX)));
}

// Owns the TurboJPEG handle so that each throw in TurnJpegFile releases it. It must not be copied,
// as both copies would destroy the same handle.
struct TTurboHandle {
    tjhandle Handle = tjInitTransform();
    ~TTurboHandle() {
        if (Handle) tjDestroy(Handle);
    }
};

// Turns the JPEG file by a right angle without decoding it. False (file untouched) when the picture has
// partial blocks at an edge that would be lost; a read-only file and errors of reading or writing raise.
bool TurnJpegFile(const std::string& fileName, int angle) {
    // A link stays a link: the file it names is turned.
    const std::string target = SaveTargetOf(fileName);
    if (WideFileIsReadOnly(target)) throw EFCreateError("The file is read only: \"" + fileName + "\"");
    // Opened at the end so that tellg gives the size for the buffer; the read then starts from the
    // front.
    std::ifstream in(target, std::ios::binary | std::ios::ate);
    if (!in) throw EFOpenError("Cannot open file \"" + fileName + "\"");
    std::string data(size_t(in.tellg()), '\0');
    in.seekg(0);
    if (!in.read(data.data(), std::streamsize(data.size()))) throw EReadError("Cannot read file \"" + fileName + "\"");
    // Closed before the file is replaced further down, as an open handle can block the replacement
    // on some systems.
    in.close();
    TTurboHandle turbo;
    if (!turbo.Handle) throw EOutOfMemory("Out of memory");
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    // Only the header is read here. It rejects files that are not JPEG and sizes over the limit
    // before the whole picture is transformed in memory.
    if (tjDecompressHeader3(turbo.Handle, reinterpret_cast<const unsigned char*>(data.data()),
                            static_cast<unsigned long>(data.size()), &width, &height, &subsampling,
                            &colorspace) != 0)
        throw EInvalidGraphic("Not a readable JPEG file: \"" + fileName + "\"");
    if (!PictureSizeAllowed(width, height)) throw EInvalidGraphic("The picture is too large: \"" + fileName + "\"");
    tjtransform transform{};
    // Any value other than 90 and 180 is taken as 270, so callers must pass one of the three right
    // angles.
    transform.op = angle == 90 ? TJXOP_ROT90 : angle == 180 ? TJXOP_ROT180 : TJXOP_ROT270;
    // With this option TurboJPEG fails rather than leave untransformed blocks at an edge. A
    // picture 1000 pixels wide with 16-pixel blocks has 62 whole ones and 8 pixels over, so a turn
    // by 180 is refused and the caller falls back to turning pixels.
    transform.options = TJXOPT_PERFECT;
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    const bool turned = tjTransform(turbo.Handle, reinterpret_cast<const unsigned char*>(data.data()),
                                    static_cast<unsigned long>(data.size()), 1, &out, &outSize, &transform, 0) == 0;
    // TurboJPEG allocates the output itself, and it has to go back through tjFree. The guard is
    // set up before the early return and the writing, which may throw.
    struct TTurnedBytes {
        unsigned char* Bytes;
        ~TTurnedBytes() {
            if (Bytes) tjFree(Bytes);
        }
    } owned{out};
    if (!turned) return false;
    // Into a new file beside the picture, which takes its place whole, with its mode, once on the disk.
    std::string part;
    try {
        {
            // The inner block closes the stream before CommitTemporary moves the file into place.
            Owned<TFileStream> file = CreateTemporaryBeside(target, part);
            file->WriteBuffer(out, int64_t(outSize));
        }
        CommitTemporary(part, target);
    } catch (...) {
        // The name is still empty if creating the file failed early; otherwise the unfinished copy
        // is removed and the picture's own file keeps its old contents.
        if (!part.empty() && WideFileExists(part)) WideDeleteFile(part);
        throw;
    }
    return true;
}

// After the file was turned its EXIF thumbnail shows the old picture: a small copy of the turned picture on
// a black 160 x 120 (or 120 x 160) canvas takes its place. A file without one gets none. The copy is of the
// pixels as stored, so the file's orientation still applies to both and the turn stays visible.
void RebuildExifThumb(TImageItem* image) {
    // The metadata is opened only to ask whether a thumbnail exists, and released on both ways out
    // before the file is opened again below.
    TTif* tif = nullptr;
    bool hasThumb = false;
    try {
        image->InitExif(tif, -1, 1, false);
        hasThumb = tif && tif->HasExifThumb();
    } catch (...) {
        TImageItem::DeInitExif(tif);
        throw;
    }
    TImageItem::DeInitExif(tif);
    if (!hasThumb) return;
    // Written as it is, not into a cached packet, so that the file and its thumbnail agree.
    const bool cached = PublicOptions && PublicOptions->CachedXMP();
    if (cached) PublicOptions->SetCachedXMP(false);
    try {
        auto small = MakeOwned<TImageItem>();
        small->SetFileName(image->FileName());
        small->SetOriginItem(image);  // with the picture's recipe
        std::string error;
        // A reduced load with automatic rotation off. The size asked for is 160, but the result
        // can be larger, hence the check that follows.
        small->_Load(true, true, false, 160, true, error);
        if (small->PictureLoaded()) {
            TvxBitmap32* bitmap = small->Graphic()->Bitmap();
            if (std::max(bitmap->Width(), bitmap->Height()) > 160) bitmap->ResizeLongest(160, false);
            const bool wide = bitmap->Width() > bitmap->Height();
            auto quiet = MakeOwned<TEffectProcessor>(nullptr, false);
            // Colour 0 and anchor 0 put the copy in the middle of a black canvas: 160 x 107 goes
            // on 160 x 120 at y = 6, the even neighbour of 6.5. A square copy counts as upright
            // and is fitted to 120 x 160.
            quiet->EffectCanvasSize(small.get(), wide ? 160 : 120, wide ? 120 : 160, 0, 0, false, false, false);
            small->UpdateExifThumbFromGraphic(small->Graphic());
        }
    } catch (...) {
        if (cached) PublicOptions->SetCachedXMP(true);
        throw;
    }
    if (cached) PublicOptions->SetCachedXMP(true);
}

// Brings exact negative right angles to the values the callers compare with: -90 becomes 270, and
// a full turn either way becomes 0. Everything else, such as -45 or 450, passes unchanged and is
// handled as a free angle.
double NormalizeRightAngle(double angle) {
    if (angle == -180) return 180;
    if (angle == -90) return 270;
    if (angle == -270) return 90;
    if (angle == -360 || angle == 360) return 0;
    return angle;
}

} // namespace

// Returns false only while the file is untouched, so the caller can still turn the pixels. On
// success the file information is refreshed first, then the thumbnail is rebuilt, and only then
// does FOnAfterSave run, on a finished file.
bool TEffectProcessor::RotateFileLossless(TImageItem* image, int angle) {
    if (!TurnJpegFile(image->FileName(), angle)) return false;
    image->UpdateFileInfo(false);
    RebuildExifThumb(image);
    if (FOnAfterSave) FOnAfterSave(image);
    image->Unload();
    return true;
}

void TEffectProcessor::EffectRotate(TImageItem* image, bool lossless, double angle, uint32_t color, bool crop) {
    if (!image || image->IsNonImage() || (lossless && !image->IsSaveable())) return;
    angle = NormalizeRightAngle(angle);
    // The lossless way needs a picture without loaded pixels: it rewrites the file on disk and
    // ends with Unload, which would throw away changes held in memory.
    lossless = lossless && (angle == 90 || angle == 180 || angle == 270) && image->IsJpeg() &&
               image->Graphic()->IsEmpty();
    if (lossless && RotateFileLossless(image, int(angle))) {
        AfterEffect(image);
        return;
    }
    // The pixel path, also for a JPEG whose edge blocks a lossless turn would drop.
    if (angle != 0 && std::abs(angle) != 360) {
        const bool loadedHere = image->LoadToChange();
        TvxBitmap32* bitmap = image->Graphic()->Bitmap();
        // The size before the turn, needed by the crop below; afterwards the bitmap has the size
        // of the turned picture.
        const int w0 = bitmap->Width(), h0 = bitmap->Height();
        AddUndoGraphic(image->Graphic(), zf::EffectCaptions[efRotateFree]);
        if (angle == 90 || angle == -270)
            bitmap->Rotate90();
        else if (angle == 180 || angle == -180)
            bitmap->Rotate180();
        else if (angle == 270 || angle == -90)
            bitmap->Rotate270();
        else {
            // Free angles enlarge the bitmap to hold the slanted picture, and the corners around
            // it take the given colour.
            auto rotate = MakeOwned<TvxRotateTransform>();
            rotate->SetAngle(float(angle));
            rotate->SetBackgroundColor(vxColorFromVCL(color));
            rotate->Apply(bitmap);
        }
        if (crop) {
            // Finds a centred area without background corners. It has the proportions of the
            // turned bounding box, scaled by 1 - 2q = s / (s + 2lCS), which is where its corners
            // touch the long edges. For a 100 x 100 picture at 45 degrees, r is 141.4 and q is
            // 0.25, so each side becomes 70.7.
            const double s = std::min(w0, h0), l = std::max(w0, h0);
            const float t = float(angle * std::numbers::pi / 180);
            // Brings the angle within half a turn and then folds it to at most 90 degrees, as sine
            // and cosine must not be negative here. For 200 degrees k is 1, u is 160 degrees and
            // phi is 20 degrees.
            const double k = std::floor((t + std::numbers::pi) / (2 * std::numbers::pi));
            const double u = std::abs(t - 2 * k * std::numbers::pi);
            const double phi = u <= std::numbers::pi / 2 ? u : std::numbers::pi - u;
            const double S = std::sin(phi), C = std::cos(phi);
            const double r = s * S + l * C;
            const double q = l * C * S / (s + 2 * l * C * S);
            const double w1 = r - 2 * q * r;
            const double hp = s * C + l * S;
            const double h1 = hp - 2 * q * hp;
            // r was built as the box width of a landscape picture and hp as its height, so the two
            // change places for an upright one.
            const double cw = h0 < w0 ? w1 : h1, ch = h0 < w0 ? h1 : w1;
            const double bw = bitmap->Width(), bh = bitmap->Height();
            // EffectCrop takes fractions of the current bitmap, not pixels, so the area is divided
            // by the size after the turn.
            const TvxRect area{float((bw - cw) / 2 / bw), float((bh - ch) / 2 / bh), float((bw + cw) / 2 / bw),
                               float((bh + ch) / 2 / bh)};
            EffectCrop(image, area, 0);
        }
        if (loadedHere) image->Unload();
    }
    AfterEffect(image);
}

bool TEffectProcessor::EffectQuickRotate(TImageItem* image, bool lossless, double angle) {
    if (!image) return false;
    // The file itself is rewritten only when the medium is present, the format can be saved, the
    // file is not read only and the QuickRotate option is off. In the other cases only the
    // orientation is changed, and items that are not images count as done.
    if (image->MediumLoaded() && image->IsSaveable() && !WideFileIsReadOnly(image->FileName()) &&
        !Options()->QuickRotate())
        return RotateFile(image, lossless, angle);
    if (image->IsNonImage()) return true;
    return RotateByOrientation(image, lossless, angle);
}

bool TEffectProcessor::RotateFile(TImageItem* image, bool lossless, double angle) {
    // Becomes true only after a lossless turn. The pixel path and an error shown to the user both
    // return false.
    bool result = false;
    try {
        angle = NormalizeRightAngle(angle);
        lossless = lossless && (angle == 90 || angle == 180 || angle == 270) && image->IsJpeg();
        if (lossless && image->Graphic()->IsEmpty() && image->IsSaveable() &&
            RotateFileLossless(image, int(angle))) {
            AfterEffect(image);
            result = true;
        } else {
            const bool loadedHere = image->LoadToChange();
            auto settings = MakeOwned<TSaveSettings>(nullptr);
            // Both names are the picture's own, so EffectSave sees equal extensions and does not
            // convert the format on that account.
            settings->SetFileName(image->FileName());
            settings->SetSourceFileName(image->FileName());
            // Lossless is off because that way was ruled out or refused above. White fills the
            // corners when the angle is not a right one.
            EffectRotate(image, false, angle, 0xFFFFFF, false);
            EffectSave(image, settings.get(), false);
            if (loadedHere) image->Unload();
        }
    } catch (const Exception& error) {
        // Errors end here in a message instead of reaching the caller, so a caller cannot rely on
        // an exception to learn that the file was not turned.
        ShowMessageDlg(Variant(error.Message()), {mbOK}, mtInformation);
    }
    return result;
}

void TEffectProcessor::EffectFlip(TImageItem* image, bool horizontal, bool vertical) {
    // One undo step covers both flips, named after the horizontal one when both are asked for. The
    // image must not be null, as there is no check.
    AddUndoGraphic(image->Graphic(), zf::EffectCaptions[horizontal ? efFlipHorizontal : efFlipVertical]);
    TvxBitmap32* bitmap = image->Graphic()->Bitmap();
    if (horizontal) bitmap->FlipHorizontal();
    if (vertical) bitmap->FlipVertical();
    AfterEffect(image);
}

void TEffectProcessor::EffectCrop(TImageItem* image, const TvxRect& area, float angle) {
    // The shared work is left to RunTransform; the callback only fills in the area, as fractions
    // of the picture, and the angle.
    RunTransform<TvxCropTransform>(image, efCrop, [&](auto* t) {
        t->SetArea(area);
        t->SetCropAngle(angle);
    });
}

TRect TEffectProcessor::RatioRect(TvxBitmap32Gr* graphic, bool orient, double widthPart, double heightPart) {
    const int w = graphic ? graphic->Width() : 0, h = graphic ? graphic->Height() : 0;
    double p = widthPart, q = heightPart;
    // With orient set, the ratio follows the picture: 3:2 is used as 2:3 on an upright one.
    if (orient && w < h) std::swap(p, q);
    int cw, ch;
    // The longer side of the ratio is tried at full length first, and the other side takes over if
    // that does not fit. 4000 x 2000 at 4:3 would need a height of 3000, so the height stays 2000
    // and the width becomes 2667.
    if (p > q) {
        cw = w;
        ch = Nearest(w / p * q);
        if (ch > h) {
            cw = Nearest(h / q * p);
            ch = h;
        }
    } else {
        cw = Nearest(h / q * p);
        ch = h;
        if (cw > w) {
            cw = w;
            ch = Nearest(w / p * q);
        }
    }
    if (widthPart == 1 && heightPart == 1 && cw != ch) cw = ch = std::min(cw, ch);
    TRect r;
    r.Left = Nearest((w - cw) / 2.0);
    r.Top = Nearest((h - ch) / 2.0);
    // Right and bottom mirror the rounded margins, so the area stays centred but can differ by a
    // pixel from the computed side: 2667 of 3000 gives a left margin of 166 and a right edge at
    // 2834, which is 2668 wide.
    r.Right = w - r.Left;
    r.Bottom = h - r.Top;
    return r;
}

void TEffectProcessor::EffectCropToRatio(TImageItem* image, bool orient, double widthPart, double heightPart) {
    // Pixels are turned into the fractions EffectCrop expects: a top edge at 375 of 3000 is passed
    // as 0.125. The graphic must have pixels, since its size is the divisor.
    const TRect r = RatioRect(image->Graphic(), orient, widthPart, heightPart);
    const float w = float(image->Graphic()->Width()), h = float(image->Graphic()->Height());
    EffectCrop(image, TvxRect{r.Left / w, r.Top / h, r.Right / w, r.Bottom / h}, 0);
    AfterEffect(image);
}

void TEffectProcessor::EffectResize(TImageItem* image, TResizeSettings* settings) {
    if (!image || !settings || !settings->Enabled() || image->Graphic()->IsEmpty() ||
        (settings->Width() == 0 && settings->Height() == 0))
        return;
    const int pw = image->Graphic()->Width(), ph = image->Graphic()->Height();
    // Changes the caller's settings according to this picture's size. Whoever reuses them for
    // several pictures should pass a copy, as EffectResizeRelative does.
    settings->ResolveForPicture(pw, ph);
    // Steps above the current level belong to a state that was undone, and a new change makes them
    // invalid.
    ClearUndoFrom(FUndoLevel + 1);
    auto resize = MakeOwned<TvxResizeTransform>();
    TvxBitmap32* bitmap = image->Graphic()->Bitmap();
    bool resizes = false;
    Owned<TvxBitmap> resized;
    // A resampled resize only reads the picture, so the undo step is written beside it; the new pixels
    // replace the picture once the step is stored.
    StoreUndoStep(image->Graphic(), zf::EffectCaptions[efResize], [&] {
        resize->SetOnProgress(FOnProgress);
        int tw = 0, th = 0;
        settings->SizesFor(image, tw, th);
        resize->SetWidth(tw);
        resize->SetHeight(th);
        // Without permission to enlarge, the resize goes ahead only if at least one side shrinks:
        // 800 x 600 aimed at 1024 x 768 is left alone.
        resizes = settings->EnlargeSmallImages() || tw < pw || th < ph;
        resize->SetInterpolated(settings->Interpolated());
        if (settings->Interpolated()) resize->SetFilter(settings->Filter());
        if (resizes && resize->Resamples()) resized = resize->Resized(bitmap);
    });
    if (!resizes) return;
    // Pixels already computed beside the picture are handed over; a transform that does not
    // resample works on the bitmap in place, which is possible only now that the undo step is
    // stored.
    if (resized) bitmap->AssignTaking(resized.get());
    else resize->Apply(bitmap);
    if (settings->AdjustResolution()) {
        // The fraction is cut off, not rounded: 299.9 is stored as 299.
        image->Graphic()->SetXDotsPerInch(float(std::trunc(settings->Resolution())));
        image->Graphic()->SetYDotsPerInch(float(std::trunc(settings->Resolution())));
    }
    resize.reset();
    AfterEffect(image);
}

void TEffectProcessor::EffectResizeRelative(TImageItem* image, TResizeSettings* settings, double widthFactor,
                                            double heightFactor) {
    // Works on a copy so that the caller's settings are not overwritten with the size computed for
    // one picture.
    auto copy = MakeOwned<TResizeSettings>(nullptr);
    copy->Assign(settings);
    // The stored size serves only as a switch: a side above zero becomes the picture's side times
    // the factor, so 4000 with 0.5 gives 2000. A side of zero stays zero.
    if (copy->Width() > 0) copy->SetWidth(Nearest(image->Graphic()->Width() * widthFactor));
    if (copy->Height() > 0) copy->SetHeight(Nearest(image->Graphic()->Height() * heightFactor));
    EffectResize(image, copy.get());
}

TRect TEffectProcessor::EffectCanvasSize(TImageItem* image, int width, int height, uint32_t color, uint8_t anchor,
                                         bool proportional, bool forceResize, bool landscape) {
    // Before the fitting resize: a canvas the bitmap would refuse, or one without pixels (a side below one,
    // which left an empty picture that a later save wrote as the old one), leaves the picture as it is.
    if (width < 1 || height < 1)
        throw Exception("The canvas size " + std::to_string(width) + " x " + std::to_string(height) +
                        " holds no picture");
    // Comes before AddUndoGraphic, so a refused size leaves no undo step behind.
    CheckBitmapSize(width, height);
    TRect r;
    AddUndoGraphic(image->Graphic(), zf::EffectCaptions[efCanvasSize]);
    // The fitting resize runs on a second processor, so its own undo step does not add to the one
    // just stored here.
    auto quiet = MakeOwned<TEffectProcessor>(nullptr, false);
    auto settings = MakeOwned<TResizeSettings>(nullptr);
    // The sides are exchanged only when the canvas is upright; one that is already wide is left as
    // given.
    if (landscape && width < height) std::swap(width, height);
    bool resized = false;
    if (forceResize || image->Graphic()->Width() > width || image->Graphic()->Height() > height) {
        if (proportional) {
            const double l = std::max(width, height), s = std::min(width, height);
            const int w = Nearest(l / s * l);
            settings->SetWidth(w);
            settings->SetHeight(Nearest(double(image->Graphic()->Height()) / image->Graphic()->Width() * w));
        } else {
            settings->SetWidth(width);
            settings->SetHeight(height);
        }
        settings->SetProportional(false);
        settings->SetMaintainRatio(true);
        quiet->EffectResize(image, settings.get());
        resized = true;
    }
    // Read again, because the fitting resize may have changed the picture's size.
    const int pw = image->Graphic()->Width(), ph = image->Graphic()->Height();
    int x = 0, y = 0;
    // Negative when the picture is larger than the canvas; the overhang then falls outside on both
    // sides.
    const int cx = Nearest(width / 2.0 - pw / 2.0), cy = Nearest(height / 2.0 - ph / 2.0);
    // 0 is the centre, 1 to 4 are the middles of the top, right, bottom and left edges, 5 to 7 the
    // corners from top right clockwise, and any other value is top left. For 800 x 600 on 1000 x
    // 1000, anchor 0 gives 100, 200 and anchor 5 gives 200, 0.
    switch (anchor) {
    case 0: x = cx; y = cy; break;
    case 1: x = cx; y = 0; break;
    case 2: x = width - pw; y = cy; break;
    case 3: x = cx; y = height - ph; break;
    case 4: x = 0; y = cy; break;
    case 5: x = width - pw; y = 0; break;
    case 6: x = width - pw; y = height - ph; break;
    case 7: x = 0; y = height - ph; break;
    default: x = 0; y = 0; break;
    }
    r = TRect{x, y, x + pw, y + ph};
    // A proportional call that needed no resize leaves the pixels as they are and only reports
    // where the picture would lie.
    if (!(proportional && !resized)) {
        TvxBitmap32* bitmap = image->Graphic()->Bitmap();
        auto canvas = MakeOwned<TvxBitmap32>();
        canvas->SetSize(width, height);
        canvas->Clear(vxColorFromVCL(color));
        bitmap->PutBitmapOffset(canvas.get(), false, float(x), float(y), 1.0f);
        // The resolution is carried over to the new canvas first, as Assign then replaces the
        // picture's bitmap with it.
        canvas->SetXDotsPerInch(bitmap->XDotsPerInch());
        canvas->SetYDotsPerInch(bitmap->YDotsPerInch());
        bitmap->Assign(canvas.get());
    }
    AfterEffect(image);
    return r;
}

TRect TEffectProcessor::EffectCanvasSizeRelative(TImageItem* image, uint32_t color, double widthFactor,
                                                 double heightFactor, uint8_t anchor, bool proportional,
                                                 bool forceResize, bool landscape) {
    // The factors refer to the picture's present size, so 1.2 on 1000 gives 1200. A side that
    // rounds to zero, such as 1 pixel times 0.5, raises the exception in EffectCanvasSize.
    return EffectCanvasSize(image, Nearest(image->Graphic()->Width() * widthFactor),
                            Nearest(image->Graphic()->Height() * heightFactor), color, anchor, proportional,
                            forceResize, landscape);
}

} // namespace zf
