// Private font collections: fonts added from memory, kept in a fontconfig configuration and a Pango font
// map of the collection's own, so that their families are found only through the collection.

#include "platform/gdiplus/gdiplus_objects.h"

#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <glib.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace zf {

GpStatus GdipNewPrivateFontCollection(GpFontCollection** fontCollection) {
    if (!fontCollection) return InvalidParameter;
    auto* collection = new GpFontCollection;
    collection->FPrivate = true;
    collection->FConfig = FcConfigCreate(); // no directories and no rules: only what is added here
    collection->FFontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(collection->FFontMap), collection->FConfig);
    *fontCollection = collection;
    return Ok;
}

GpStatus GdipDeletePrivateFontCollection(GpFontCollection** fontCollection) {
    if (!fontCollection || !*fontCollection) return InvalidParameter;
    GpFontCollection* collection = *fontCollection;
    if (collection->FFontMap) {
        // The font map keeps its configuration (and the faces in it) past its own end unless taken back.
        pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(collection->FFontMap), nullptr);
        g_object_unref(collection->FFontMap);
    }
    if (collection->FConfig) FcConfigDestroy(collection->FConfig);
    for (const std::string& file : collection->FFiles)
        std::remove(file.c_str());
    delete collection;
    *fontCollection = nullptr;
    return Ok;
}

// Writes the bytes to a new file only this user can read, in the temporary folder; "" on failure.
static std::string WritePrivateFile(const void* memory, INT length) {
    gchar* path = g_build_filename(g_get_tmp_dir(), "zf-font-XXXXXX", nullptr);
    std::string result;
    const int fd = g_mkstemp_full(path, O_RDWR, 0600);
    if (fd >= 0) {
        const auto* bytes = static_cast<const char*>(memory);
        INT written = 0;
        while (written < length) {
            const ssize_t n = write(fd, bytes + written, size_t(length - written));
            if (n <= 0) break;
            written += INT(n);
        }
        close(fd);
        if (written == length)
            result = path;
        else
            std::remove(path);
    }
    g_free(path);
    return result;
}

GpStatus GdipPrivateAddMemoryFont(GpFontCollection* fontCollection, const void* memory, INT length) {
    if (!fontCollection || !fontCollection->FPrivate || !memory || length <= 0) return InvalidParameter;
    const std::string file = WritePrivateFile(memory, length);
    if (file.empty()) return Win32Error;
    FcConfig* config = fontCollection->FConfig;
    FcFontSet* before = FcConfigGetFonts(config, FcSetApplication);
    const int known = before ? before->nfont : 0;
    if (!FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file.c_str()))) {
        // Not a font fontconfig can read: GDI+ reports such data as a file it cannot find.
        std::remove(file.c_str());
        return FileNotFound;
    }
    fontCollection->FFiles.push_back(file);
    FcFontSet* fonts = FcConfigGetFonts(config, FcSetApplication);
    for (int i = known; fonts && i < fonts->nfont; ++i) {
        FcChar8* family = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch) continue;
        const std::string name = reinterpret_cast<const char*>(family);
        auto& families = fontCollection->FFamilies;
        if (std::find(families.begin(), families.end(), name) == families.end()) families.push_back(name);
    }
    // The font map caches the faces of its configuration: handing the configuration over anew clears that.
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontCollection->FFontMap), nullptr);
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontCollection->FFontMap), config);
    return Ok;
}

} // namespace zf
