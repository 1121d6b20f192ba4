/*
 * Works out the output size of a picture from a resize rule and resamples the picture to it.
 * ResizePicture first turns placeholder sizes into real ones, then asks SizesFor for the target
 * and resizes the bitmap; that order matters, since SizesFor takes Width and Height as they stand.
 * InitializeFromImage fills the resolution and the measured size, which the unit conversions for
 * display rely on.
 */
#include "model/resize_settings.h"

#include <cmath>

#include "framework/translation.h"
#include "helpers/number_texts.h"
#include "imaging/bitmap_graphic.h"
#include "metadata/tif.h"
#include "metadata/tif_tags.h"
#include "model/image_item.h"
#include "rtl/format.h"
#include "rtl/numbers.h"
#include "rtl/variant.h"
#include "rtl/float_text.h"
#include "framework/wide_file.h"

namespace zf {

// The measured size is not published, so it does not stream with these properties.
ZF_PUBLISHED(TResizeSettings) {
    using T = TResizeSettings;
    c.Property("Enabled", &T::Enabled, &T::SetEnabled);
    c.Property("KeepOriginalSize", &T::KeepOriginalSize, &T::SetKeepOriginalSize);
    c.Property("Proportional", &T::Proportional, &T::SetProportional);
    c.Property("PixelUnit", &T::PixelUnit, &T::SetPixelUnit);
    c.Property("Mega", &T::Mega, &T::SetMega);
    c.Property("ProportionalSetting", &T::ProportionalSetting, &T::SetProportionalSetting);
    c.Property("Width", &T::Width, &T::SetWidth);
    c.Property("Height", &T::Height, &T::SetHeight);
    c.Property("MaintainRatio", &T::MaintainRatio, &T::SetMaintainRatio);
    c.Property("EnlargeSmallImages", &T::EnlargeSmallImages, &T::SetEnlargeSmallImages);
    c.Property("Interpolated", &T::Interpolated, &T::SetInterpolated);
    c.Property("Filter", &T::Filter, &T::SetFilter);
    c.Property("AdjustResolution", &T::AdjustResolution, &T::SetAdjustResolution);
    c.Property("Resolution", &T::Resolution, &T::SetResolution);
    c.Property("ResolutionDisplayUnit", &T::ResolutionDisplayUnit, &T::SetResolutionDisplayUnit);
    c.Property("WidthDisplayUnit", &T::WidthDisplayUnit, &T::SetWidthDisplayUnit);
    c.Property("HeightDisplayUnit", &T::HeightDisplayUnit, &T::SetHeightDisplayUnit);
}

void TResizeSettings::AfterConstruction() {
    TCVAObject::AfterConstruction();
    // Reset repeats the member initialisers of the class, so a changed default has to be changed
    // in both places.
    Reset();
}

void TResizeSettings::Reset() {
    FEnabled = true;
    FKeepOriginalSize = false;
    FProportional = true;
    FPixelUnit = puPixel;
    FMega = 2.0f;
    FProportionalSetting = rsAuto;
    FWidth = 640;
    FHeight = 480;
    FMaintainRatio = false;
    FEnlargeSmallImages = true;
    FInterpolated = false;
    FFilter = ifLanczos3;
    FAdjustResolution = false;
    FResolution = 300.0;
    FResolutionDisplayUnit = suInch;
    FWidthDisplayUnit = suPixel;
    FHeightDisplayUnit = suPixel;
    FMeasuredWidth = 640;
    FMeasuredHeight = 480;
}

// --- units ---------------------------------------------------------------------------------------------------

double TResizeSettings::Convert(TSizeUnit fromUnit, TSizeUnit toUnit, double value) const {
    // Pixels per inch; it must not be zero when pixels are turned into inches or centimetres.
    const double r = FResolution;
    // Inches and centimetres go to percent, and percent to them, as if the value were pixels.
    if (fromUnit == suPercentage && (toUnit == suInch || toUnit == suCm)) fromUnit = suPixel;
    // Goes through pixels first: 2 inches at 300 become 600, which the pixel case then turns into
    // a percentage. The inner call targets pixels, so it does not recurse again.
    if (toUnit == suPercentage && (fromUnit == suInch || fromUnit == suCm)) {
        value = Convert(fromUnit, suPixel, value);
        fromUnit = suPixel;
    }
    switch (fromUnit) {
    case suInch:
        if (toUnit == suCm) return value * 2.54;
        if (toUnit == suPixel) return value * r;
        break;
    case suCm:
        if (toUnit == suInch) return value / 2.54;
        if (toUnit == suPixel) return value / 2.54 * r;
        break;
    case suPixel:
        if (toUnit == suInch) return value / r;
        if (toUnit == suCm) return value / (r / 2.54);
        if (toUnit == suPercentage) {
            // The side is not passed in: a value equal to FWidth is measured against the width,
            // any other against the height. With FWidth 320 and a measured 640 x 480, 320 gives 50
            // and 240 gives 50 too. A measured side of 0 returns the value unchanged.
            const int32_t base = value == FWidth ? FMeasuredWidth : FMeasuredHeight;
            return base != 0 ? value * 100 / base : value;
        }
        break;
    case suPercentage: break;
    }
    return value;
}

double TResizeSettings::WidthDisplayValue() const {
    // For example, 640 pixels at 300 per inch show as 2.133 inches.
    return RoundTo(Convert(suPixel, FWidthDisplayUnit, FWidth), -3);
}

double TResizeSettings::HeightDisplayValue() const {
    return RoundTo(Convert(suPixel, FHeightDisplayUnit, FHeight), -3);
}

double TResizeSettings::ResolutionDisplayValue() const {
    // The units look reversed because this is a count per unit, not a length: 300 per inch is 300
    // / 2.54, about 118.11, per centimetre.
    return Convert(FResolutionDisplayUnit, suInch, FResolution);
}

std::string TResizeSettings::Caption() const {
    // The text is translated before the numbers go in, so a translation must keep the same
    // placeholders in the same order.
    if (!FEnabled) return TranslateText("no sizing");
    if (FProportional) {
        if (FPixelUnit == puPixel) return Format(TranslateText("%d at the longest side"), {FWidth});
        if (FPixelUnit == puMegaPixel) return Format(TranslateText("%f mega pixels"), {static_cast<double>(FMega)});
        return TranslateText("unknown resize method");
    }
    return Format(TranslateText(FMaintainRatio ? "keep within a frame of %dx%d" : "stretched to %dx%d"),
                  {FWidth, FHeight});
}

// --- sizes ---------------------------------------------------------------------------------------------------

namespace {

// Halves to even, as the size arithmetic rounds.
int RoundEven(double value) {
    // nearbyint follows the current rounding mode, by default half to even: 426.5 becomes 426 and
    // 427.5 becomes 428, where std::round would give 427 and 428.
    return static_cast<int>(std::nearbyint(value));
}

// The picture's own size; the picture is loaded for it (when its medium and file are there) and unloaded
// again. False when it has no picture.
bool OwnSize(TImageItem* item, int& width, int& height) {
    TvxBitmap32Gr* graphic = item->Graphic();
    // Remembers who loaded the picture, so that one already open stays open afterwards.
    const bool loadedHere = graphic->GetEmpty();
    if (loadedHere) {
        if (!item->MediumLoaded() || !WideFileExists(item->FileName())) return false;
        std::string error;
        // The error text is not passed on; PictureLoaded below decides whether there is a size.
        item->_Load(false, false, false, 0, false, error);
    }
    const bool have = item->PictureLoaded();
    if (have) {
        width = graphic->Width();
        height = graphic->Height();
    }
    // Must come after the size has been read from the graphic.
    if (loadedHere) item->Unload();
    return have;
}

} // namespace

// The rules are tried in order: original size, proportional, frame, stretched. A rule that finds
// no size leaves 0 x 0, which the limits at the end turn into 1 x 1.
int TResizeSettings::SizesFor(TImageItem* item, int& width, int& height) {
    width = 0;
    height = 0;
    if (FKeepOriginalSize) {
        if (item) OwnSize(item, width, height);
    } else if (FProportional) {
        double ratio = 1.0;
        // The ratio is width over height. Without an item it stays 1.0 and counts as portrait, so
        // rsAuto gives a square with the side Height.
        bool landscape = item ? item->IsLandscape(ratio) : false;
        TResizeSide side = FProportionalSetting;
        int w = FWidth, h = FHeight;
        bool sized = true;
        if (FPixelUnit == puMegaPixel) {
            int pw = 0, ph = 0;
            // The checks on the sides and on FMega also keep the divisions below from dividing by
            // zero.
            sized = item && OwnSize(item, pw, ph) && pw > 0 && ph > 0 && FMega > 0;
            if (sized) {
                ratio = static_cast<double>(pw) / ph;
                // The factor compares areas, so a side shrinks by its square root. For 6000 x 4000
                // and 2 megapixels f is 12, the long side 6000 / 3.464 = 1732, and the height 1732
                // / 1.5 = 1155.
                const double f = static_cast<double>(pw) * ph / 1000000.0 / FMega;
                landscape = pw >= ph;
                w = h = static_cast<int>(std::trunc((landscape ? pw : ph) / std::sqrt(f)));
                // Overrides the chosen side, because w and h now hold the longer side. The frame
                // limit below cannot take effect then, as the other side is never larger.
                side = landscape ? rsWidth : rsHeight;
            }
        }
        if (sized) {
            switch (side) {
            case rsWidth:
                width = w;
                height = RoundEven(w / ratio);
                // When the height leaves the frame, it leads instead: 640 x 480 with ratio 1.25
                // gives 640 x 512 first, then 600 x 480.
                if (FMaintainRatio && height > h) {
                    height = h;
                    width = RoundEven(height * ratio);
                }
                break;
            case rsHeight:
                height = h;
                width = RoundEven(h * ratio);
                // The mirrored case: 640 x 480 with ratio 1.5 gives 720 x 480 first, then 640 x
                // 427.
                if (FMaintainRatio && width > w) {
                    width = w;
                    height = RoundEven(width / ratio);
                }
                break;
            // Width applies to landscape and Height to portrait pictures, without the frame limit:
            // 640 x 480 gives 640 x 427 at ratio 3:2 and 320 x 480 at 2:3.
            case rsAuto:
                if (landscape) {
                    width = w;
                    height = RoundEven(w / ratio);
                } else {
                    width = RoundEven(h * ratio);
                    height = h;
                }
                break;
            }
        }
    } else if (FMaintainRatio) {
        double ratio = 1.0;
        const bool landscape = item ? item->IsLandscape(ratio) : false;
        // Fitting into a frame is the proportional rule with its limit, so a copy is switched to
        // that rule and these settings stay unchanged. The setters must follow Assign, which would
        // overwrite them. The copy is proportional, so the recursion ends there.
        auto copy = MakeOwned<TResizeSettings>(nullptr);
        copy->Assign(this);
        copy->SetProportional(true);
        copy->SetProportionalSetting(landscape ? rsWidth : rsHeight);
        return copy->SizesFor(item, width, height);
    } else {
        width = FWidth;
        height = FHeight;
    }
    // Also catches very flat pictures: 5000 x 2 at width 640 rounds to a height of 0.
    if (width < 1) width = 1;
    if (height < 1) height = 1;
    return std::max(width, height);
}

int TResizeSettings::MaxSizeFor(TImageItem* item) {
    // Only the larger side is wanted, but the picture may still be loaded for it, as in SizesFor.
    int width = 0, height = 0;
    return SizesFor(item, width, height);
}

// --- from a picture ------------------------------------------------------------------------------------------

void TResizeSettings::InitializeFromImage(TImageItem* item) {
    if (!item) return;
    TTif* tif = nullptr;
    try {
        item->InitExif(tif, -1, 1, false, {271, 272, 282, 296, 274, 256, 257, 40962, 40963});
        TvxBitmap32Gr* graphic = item->Graphic();
        const double dpi = graphic->XDotsPerInch();
        // Used when the file's own resolution is not a number.
        const double fallback = graphic->GetEmpty() ? 200.0 : dpi;
        if (dpi == 1 || dpi == 96) {
            // No resolution of its own: the one the file states.
            bool stated = false;
            if (TTifTag* tag = tif->FindTag(282)) {
                const std::string text = VarToStr(tag->Value());
                // Remembers whether the number came from the file, since the fallback must not be
                // scaled by 2.54 below. A stated 118.11 per centimetre becomes about 300.
                stated = IsValidNumberString(text, false);
                FResolution = stated ? StrToFloatDef(text, fallback) : fallback;
            }
            if (TTifTag* tag = tif->FindTag(296)) {
                FResolutionDisplayUnit = VarToStr(tag->Value()) == "3" ? suCm : suInch;
                // The file counts per centimetre; Resolution always counts per inch.
                if (stated && FResolutionDisplayUnit == suCm) FResolution *= 2.54;
            }
        } else {
            FResolution = fallback;
            FResolutionDisplayUnit = suInch;
        }
        if (item->ImageSize().empty()) item->SetImageSize(tif->Dimensions());
    } catch (...) {
        // The EXIF data is released on both paths, and the error still reaches the caller.
        TImageItem::DeInitExif(tif);
        throw;
    }
    TImageItem::DeInitExif(tif);
    TvxBitmap32Gr* graphic = item->Graphic();
    // Without an open picture the sizes keep their earlier values.
    if (!graphic->GetEmpty()) {
        FMeasuredWidth = graphic->Width();
        FMeasuredHeight = graphic->Height();
        if (FProportional) {
            // Both sides get the longer one, so the longest-side rule keeps the picture's size in
            // either orientation: 3000 x 2000 sets both to 3000.
            FWidth = FHeight = std::max(FMeasuredWidth, FMeasuredHeight);
        } else {
            FWidth = FMeasuredWidth;
            FHeight = FMeasuredHeight;
        }
    }
}

// --- resizing a picture ------------------------------------------------------------------------------------

void TResizeSettings::ResolveForPicture(int pictureWidth, int pictureHeight) {
    int width = FWidth, height = FHeight;
    if (width == -1) width = 480;
    if (FKeepOriginalSize || width == -2 || width == -3) {
        width = pictureWidth;
        // Replaces a height placeholder as well, so the width wins: -2 and -2 for a 3000 x 2000
        // picture give 3000 and 3000. With KeepOriginalSize each side takes its own value.
        if (!FKeepOriginalSize && FProportional) height = width;
    }
    if (height == -1) height = 480;
    if (FKeepOriginalSize || height == -2 || height == -3) {
        height = pictureHeight;
        if (!FKeepOriginalSize && FProportional) width = height;
    }
    // The placeholders are overwritten here; settings reused for another picture carry these
    // numbers on.
    SetWidth(width);
    SetHeight(height);
}

void ResizePicture(TImageItem* image, TResizeSettings* settings) {
    if (!image || !settings || !settings->Enabled() || image->Graphic()->IsEmpty() ||
        (settings->Width() == 0 && settings->Height() == 0))
        return;
    TvxBitmap32Gr* graphic = image->Graphic();
    const int pw = graphic->Width(), ph = graphic->Height();
    // Has to precede SizesFor, which would turn a width of -1 into 1.
    settings->ResolveForPicture(pw, ph);
    int tw = 0, th = 0;
    settings->SizesFor(image, tw, th);
    // Skips only when neither side would shrink: a stretch of 640 x 480 to 800 x 300 still goes
    // ahead.
    if (!settings->EnlargeSmallImages() && tw >= pw && th >= ph) return;
    if (tw == pw && th == ph) return;
    // Filter counts only with Interpolated set.
    graphic->Bitmap()->Resize(tw, th, settings->Interpolated() ? settings->Filter() : ifHighQuality);
    if (settings->AdjustResolution()) {
        // Fractions are cut, so 299.9 is written as 299. A picture that already had the target
        // size returned earlier and keeps its resolution.
        graphic->SetXDotsPerInch(float(std::trunc(settings->Resolution())));
        graphic->SetYDotsPerInch(float(std::trunc(settings->Resolution())));
    }
}

} // namespace zf
