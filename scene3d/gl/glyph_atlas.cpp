/*
 * Builds the texture and the per-character coordinates for one font by drawing its characters with
 * Pango on a Cairo image. dxBuildGlyphAtlas works in passes: it measures the characters marked
 * InAtlas, finds a texture size by trial packing, then draws them in the same order and records
 * each cell in AFont.Chars. The last pass turns the grey picture into white pixels whose alpha is
 * the glyph's coverage. Fonts whose trial size passes the atlas limits fail before anything is
 * drawn.
 */
#include "scene3d/gl/glyph_atlas.h"

#include <pango/pangocairo.h>

#include <cmath>

#include "rtl/utf8.h"

namespace zf {
namespace {

struct TGlyphMetrics {
    char32_t Code = 0;
    float A = 0, B = 0, C = 0;
    int ExtentWidth = 0, ExtentHeight = 0;
};

// The caller owns the result and must free it. Size is rounded and held to at least one pixel, so
// 12.6 gives 13 and 0.3 gives 1, both then scaled to Pango units.
PangoFontDescription* Describe(const TdxInternalFont& AFont) {
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, AFont.Family.empty() ? "sans-serif" : AFont.Family.c_str());
    // The size is the character height in pixels.
    pango_font_description_set_absolute_size(desc, std::max(1.0f, std::round(AFont.Size)) * PANGO_SCALE);
    const bool bold = AFont.Style == dxFontBold || AFont.Style == dxFontBoldItalic;
    const bool italic = AFont.Style == dxFontItalic || AFont.Style == dxFontBoldItalic;
    pango_font_description_set_weight(desc, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(desc, italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return desc;
}

// Cairo and Pango objects freed on every path.
struct TRaster {
    cairo_surface_t* Surface = nullptr;
    cairo_t* Cr = nullptr;
    PangoLayout* Layout = nullptr;
    ~TRaster() {
        if (Layout) g_object_unref(Layout);
        if (Cr) cairo_destroy(Cr);
        if (Surface) cairo_surface_destroy(Surface);
    }
    // Call once per object, as a second call would overwrite pointers the destructor has to
    // release. Grey antialiasing keeps red, green and blue equal, which lets the atlas read its
    // coverage from a single channel.
    bool Make(int W, int H, PangoFontDescription* ADesc) {
        Surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
        if (cairo_surface_status(Surface) != CAIRO_STATUS_SUCCESS) return false;
        Cr = cairo_create(Surface);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        Layout = pango_cairo_create_layout(Cr);
        pango_cairo_context_set_font_options(pango_layout_get_context(Layout), options);
        cairo_font_options_destroy(options);
        pango_layout_set_font_description(Layout, ADesc);
        return true;
    }
    void SetChar(char32_t c) {
        const std::string text = Utf8Encode(c);
        pango_layout_set_text(Layout, text.c_str(), int(text.size()));
    }
};

} // namespace

bool dxBuildGlyphAtlas(TdxInternalFont& AFont) {
    PangoFontDescription* desc = Describe(AFont);
    TRaster measure;
    // One pixel is enough here, because this raster only measures and is never drawn on.
    bool ok = measure.Make(1, 1, desc);
    std::vector<TGlyphMetrics> glyphs;
    int cellHeight = 0;
    if (ok) {
        PangoFontMetrics* metrics = pango_context_get_metrics(pango_layout_get_context(measure.Layout), desc, nullptr);
        cellHeight = int(std::ceil(double(pango_font_metrics_get_ascent(metrics) + pango_font_metrics_get_descent(metrics)) /
                                   PANGO_SCALE));
        pango_font_metrics_unref(metrics);
        for (const auto& [code, cell] : AFont.Chars) {
            if (!cell.InAtlas) continue;
            TGlyphMetrics g;
            g.Code = code;
            measure.SetChar(g.Code);
            PangoRectangle ink, logical;
            pango_layout_get_extents(measure.Layout, &ink, &logical);
            // A is the space before the ink, B the ink width and C the space after it, which
            // together make the advance. With ink.x 1024, ink.width 7168 and logical.width 9216
            // they are 1, 7 and 1 pixels. A and C go negative where ink overhangs the logical box.
            g.A = float(ink.x) / PANGO_SCALE;
            g.B = float(ink.width) / PANGO_SCALE;
            g.C = float(logical.width - ink.x - ink.width) / PANGO_SCALE;
            g.ExtentWidth = int(std::ceil(double(logical.width) / PANGO_SCALE)) + 2;
            g.ExtentHeight = std::max(cellHeight, int(std::ceil(double(logical.height) / PANGO_SCALE))) + 2;
            glyphs.push_back(g);
        }
    }
    // Trial packing: 64 x 64, then the width and the height double by turns.
    int W = 64, H = 64;
    // A glyph that overruns the height grows the texture and restarts packing from the first
    // glyph: 64 x 64, 128 x 64, 128 x 128, 256 x 128. The limit check after each round also ends
    // the loop.
    for (bool fits = false; ok && !fits;) {
        fits = true;
        int x = 0, y = 0;
        for (const TGlyphMetrics& g : glyphs) {
            if (x + g.ExtentWidth + 1 > W) {
                x = 0;
                y += g.ExtentHeight + 2;
            }
            x += g.ExtentWidth + 2;
            if (y + g.ExtentHeight + 1 > H) {
                if (W != H) H *= 2;
                else W *= 2;
                fits = false;
                break;
            }
        }
        if (W > dxAtlasMaxWidth || H > dxAtlasMaxHeight) ok = false;
    }
    TRaster raster;
    ok = ok && raster.Make(W, H, desc);
    if (ok) {
        cairo_set_source_rgb(raster.Cr, 0, 0, 0);
        cairo_paint(raster.Cr);
        cairo_set_source_rgb(raster.Cr, 1, 1, 1);
        int x = 1, y = 1;
        for (const TGlyphMetrics& g : glyphs) {
            // The cell is two pixels wider than the whole part of the ink, and the two offsets
            // each give one back. For A, B, C of 1, 7, 1 the cell is 9 wide with offsets 0 and 0,
            // so the sum is still the advance of 9.
            const int cw = int(std::trunc(g.B)) + 2, ch = cellHeight;
            if (x + cw + 1 > W) {
                x = 1;
                y += ch + 1;
            }
            TCharCoord& cc = AFont.Chars[g.Code];
            cc.U1 = float(x) / float(W);
            cc.V1 = float(y) / float(H);
            cc.U2 = float(x + cw) / float(W);
            cc.V2 = float(y + ch) / float(H);
            cc.LeadOffset = int(std::trunc(g.A)) - 1;
            cc.TrailOffset = int(std::trunc(g.C)) - 1;
            raster.SetChar(g.Code);
            // Moving the origin back by LeadOffset puts the ink about one pixel inside the cell's
            // left edge, whatever the glyph's own bearing.
            cairo_move_to(raster.Cr, x - cc.LeadOffset, y);
            pango_cairo_show_layout(raster.Cr, raster.Layout);
            x += cw + 1;
        }
        cairo_surface_flush(raster.Surface);
        AFont.Texture = std::make_unique<TdxBitmap>(W, H);
        uint32_t* bits = nullptr;
        if (AFont.Texture->LockBitmapBits(bits, true)) {
            const unsigned char* data = cairo_image_surface_get_data(raster.Surface);
            const int stride = cairo_image_surface_get_stride(raster.Surface);
            for (int row = 0; row < H; ++row) {
                const uint32_t* src = reinterpret_cast<const uint32_t*>(data + size_t(row) * size_t(stride));
                for (int col = 0; col < W; ++col) {
                    // White on black leaves the coverage in every colour channel, so the low byte
                    // will do. Half coverage, 0x80, becomes 0x80FFFFFF; empty pixels stay white
                    // with zero alpha, so blending neighbouring texels changes only alpha.
                    const uint32_t coverage = src[col] & 0xFF;
                    bits[size_t(row) * size_t(W) + size_t(col)] = coverage ? (coverage << 24) | 0x00FFFFFF : 0x00FFFFFF;
                }
            }
            AFont.Texture->UnlockBitmapBits();
        }
    }
    // The layouts hold their own copies of the description, so it can go before the two rasters
    // are destroyed.
    pango_font_description_free(desc);
    return ok;
}

} // namespace zf
