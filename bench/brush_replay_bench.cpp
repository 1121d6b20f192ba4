// A 500-dab brush stroke recorded on a 600 x 400 preview and replayed onto a 24-megapixel mask (6000 x 4000,
// so every dab is drawn ten times as large, 400 pixels across): through the brush layer, beside the same
// stamp drawn at the same places by plain Cairo calls onto an image surface of the same size.

#include <cairo.h>

#include <cmath>
#include <cstring>

#include "bench/peer_ratio.h"
#include "vector/core/bitmap.h"
#include "vector/core/canvas_gdiplus.h"
#include "vector/core/kit_start.h"
#include "viewer/brush_layer.h"

namespace {

using namespace zf;

constexpr int Width = 6000;
constexpr int Height = 4000;
constexpr int Dabs = 500;

// The layer with its recorded stroke: a loop across the preview, one dab every few pixels.
struct TStroke {
    Owned<TvxBitmap> Preview;
    TvxMacBrushLayer* Layer = nullptr;

    TStroke() {
        VxKitInit();
        VxKitInitGdiPlus();
        Preview = MakeOwned<TvxBitmap>(600, 400);
        Layer = Create<TvxMacBrushLayer>();
        Layer->SetBitmap(Preview.get());
        Layer->BitmapBounds({0, 0, 600, 400});
        Layer->SetRadius(20);
        Layer->SetSoftness(0.5f);
        for (int i = 0; i < Dabs; ++i) {
            const double t = 2 * 3.14159265 * i / Dabs;
            Layer->BrushAt({float(300 + 240 * std::cos(t)), float(200 + 150 * std::sin(2 * t))}, vxBrushModeNormal);
        }
    }
};

TStroke& Stroke() {
    static TStroke stroke;
    return stroke;
}

void BM_BrushLayerReplay(benchmark::State& state) {
    TStroke& stroke = Stroke();
    TvxBitmap mask(Width, Height);
    for (auto _ : state) {
        mask.Clear(0);
        stroke.Layer->ApplyPathToBitmap(&mask);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * Dabs);
}

// The same dabs with plain Cairo: the stamp the layer builds at the replay's radius, painted scaled into
// each recorded rectangle with bilinear filtering.
void BM_RawCairoStamps(benchmark::State& state) {
    TStroke& stroke = Stroke();
    TcvMacPath* path = stroke.Layer->Path();
    // Let the layer build the stamp at the replayed size, then take its pixels.
    auto* one = Create<TcvMacPath>();
    TcvMacPathPoint* first = one->AddRect({0, 0, 0, 0}, {0, 0, 0, 0});
    first->SetRect(path->Items(0)->Rect());
    first->SetSoftness(path->Items(0)->Softness());
    const float radius = Width * first->Width() / 2;
    stroke.Layer->SetRadius(radius);
    TvxBitmap* stamp = stroke.Layer->BrushBitmap();
    cairo_surface_t* source = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, stamp->Width(), stamp->Height());
    cairo_surface_flush(source);
    for (int y = 0; y < stamp->Height(); ++y)
        std::memcpy(cairo_image_surface_get_data(source) + y * cairo_image_surface_get_stride(source),
                    stamp->Scanline(y), size_t(stamp->Width()) * 4);
    cairo_surface_mark_dirty(source);
    stroke.Layer->SetRadius(20);
    one->Free();

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, Width, Height);
    cairo_t* cr = cairo_create(surface);
    for (auto _ : state) {
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        for (int i = 0; i < path->Count(); ++i) {
            TcvMacPathPoint* p = path->Items(i);
            const double x = Width * p->X(), y = Height * p->Y();
            const double w = Width * p->Width(), h = Height * p->Height();
            cairo_save(cr);
            cairo_rectangle(cr, x, y, w, h);
            cairo_clip(cr);
            cairo_translate(cr, x, y);
            cairo_scale(cr, w / stamp->Width(), h / stamp->Height());
            cairo_set_source_surface(cr, source, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        cairo_surface_flush(surface);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * Dabs);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    cairo_surface_destroy(source);
}

BENCHMARK(BM_BrushLayerReplay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawCairoStamps)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return zf::bench::RunWithPeers(
        argc, argv, {{"BM_BrushLayerReplay", "BM_RawCairoStamps", "500 dabs replayed onto a 24-megapixel mask"}});
}
