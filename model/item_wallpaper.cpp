// A picture as the desktop background: rendered for the screen into the user's data folder and named in the
// desktop's background settings.
#include <gio/gio.h>

#include <algorithm>

#include "framework/wide_file.h"
#include "helpers/app_folders.h"
#include "imaging/adjust/colour.h"
#include "imaging/bitmap_graphic.h"
#include "imaging/formats/icc_settings.h"
#include "model/image_item.h"
#include "model/options.h"
#include "model/resize_settings.h"
#include "rtl/exceptions.h"

namespace zf {

namespace {

constexpr char BackgroundSchema[] = "org.gnome.desktop.background";

// Names fileName as the desktop background (light and dark); false when the desktop has no such settings.
bool SetDesktopBackground(const std::string& fileName) {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (!source) return false;
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, BackgroundSchema, TRUE);
    if (!schema) return false;
    gchar* uri = g_filename_to_uri(fileName.c_str(), nullptr, nullptr);
    bool result = false;
    if (uri && g_settings_schema_has_key(schema, "picture-uri")) {
        GSettings* settings = g_settings_new_full(schema, nullptr, nullptr);
        result = g_settings_set_string(settings, "picture-uri", uri);
        if (result && g_settings_schema_has_key(schema, "picture-uri-dark"))
            result = g_settings_set_string(settings, "picture-uri-dark", uri);
        // Neither tiled nor stretched: the picture is already made for the screen.
        if (result && g_settings_schema_has_key(schema, "picture-options"))
            g_settings_set_string(settings, "picture-options", "centered");
        g_settings_sync();
        g_object_unref(settings);
    }
    g_free(uri);
    g_settings_schema_unref(schema);
    return result;
}

// The centred part of bitmap with the aspect ratio ratioWidth : ratioHeight.
void CropToRatio(TvxBitmap32* bitmap, int ratioWidth, int ratioHeight) {
    const int w = bitmap->Width(), h = bitmap->Height();
    int cw = w, ch = static_cast<int>(int64_t(w) * ratioHeight / ratioWidth);
    if (ch > h) {
        ch = h;
        cw = static_cast<int>(int64_t(h) * ratioWidth / ratioHeight);
    }
    if (cw == w && ch == h) return;
    const float left = float((w - cw) / 2), top = float((h - ch) / 2);
    auto part = MakeOwned<TvxBitmap32>();
    part->SetSize(cw, ch);
    part->DrawBitmap(bitmap, TvxRect{left, top, left + cw, top + ch}, part->BoundsRect(), 1.0f, true);
    bitmap->Assign(part.get());
}

// Whether the desktop keeps its background picture where SetDesktopBackground names it.
bool DesktopHasBackgroundSetting() {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    GSettingsSchema* schema = source ? g_settings_schema_source_lookup(source, BackgroundSchema, TRUE) : nullptr;
    const bool result = schema && g_settings_schema_has_key(schema, "picture-uri");
    if (schema) g_settings_schema_unref(schema);
    return result;
}

} // namespace

std::string WallpaperFileName() { return DefaultAppDataDir() + "corvanta_wallpaper.bmp"; }

bool TImageItem::SetAsWallpaper(int32_t width, int32_t height, bool keepRatio, bool fillScreen) {
    if (!DesktopHasBackgroundSetting())
        throw EInvalidOperation(std::string("This desktop keeps no background picture setting (") + BackgroundSchema + ")");
    if (!MediumLoaded()) return false;
    int screenWidth = 0, screenHeight = 0;
    if (!PrimaryScreenSize(screenWidth, screenHeight)) return false;
    auto work = MakeOwned<TImageItem>();
    work->_FileName(FFileName);
    work->FMediumName = FMediumName;
    work->FMediumSerial = FMediumSerial;
    work->FMediumType = FMediumType;
    work->Load(false, true, true);
    TvxBitmap32Gr* picture = work->Graphic();
    if (!work->PictureLoaded()) return false;
    // Filling the screen crops first, so the size below comes from the part that is shown.
    if (fillScreen) CropToRatio(picture->Bitmap(), screenWidth, screenHeight);
    // Colours as the screen shows them, when the user manages the monitor's colours.
    if (PublicOptions && PublicOptions->UseMonitorICS() && PublicOptions->ICSMonitor2Settings()) {
        Owned<TvxICSTransform> colours(Create<TvxICSTransform>());
        TICSSettings* settings = colours->Settings();
        settings->Assign(PublicOptions->ICSMonitor2Settings());
        settings->SetAutoInputProfile(true);
        // The picture's own profile (embedded, or its EXIF colour space) is where its colours come from.
        std::string input = settings->SourceICSFile();
        settings->InputProfileFor(work->ExifFileName(), false, input);
        settings->SetSourceICSFile(input);
        colours->Apply(picture->Bitmap());
    }
    const int W = picture->Width(), H = picture->Height();
    if (width == -1) {
        width = fillScreen ? screenWidth : std::min(screenWidth, W);
        if (W >= H) height = static_cast<int32_t>(int64_t(width) * H / W);
    }
    if (height == -1) {
        height = fillScreen ? screenHeight : std::min(screenHeight, H);
        if (W < H) width = static_cast<int32_t>(int64_t(height) * W / H);
    }
    auto settings = MakeOwned<TResizeSettings>(nullptr);
    settings->SetWidth(width);
    settings->SetHeight(height);
    settings->SetMaintainRatio(keepRatio);
    settings->SetInterpolated(true);
    settings->SetFilter(ifLanczos3);
    settings->SetProportional(false);
    ResizePicture(work.get(), settings.get());
    const std::string fileName = WallpaperFileName();
    if (!WideForceDirectories(WideExtractFilePath(fileName))) return false;
    work->_FileName(fileName);
    const bool saved = work->Save(90, 0, "", false, false, false, 7);
    work->Unload();
    return saved && SetDesktopBackground(fileName);
}

} // namespace zf
