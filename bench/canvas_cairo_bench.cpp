// One frame of 2,000 closed cubic Bézier shapes on 1920 x 1080, each filled with a two-colour linear gradient
// and stroked 2 pixels wide: through the kit's canvas onto a kit bitmap, beside the same drawing with plain
// Cairo calls onto an image surface of the same size.

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "bench/peer_ratio.h"
#include "vector/core/bitmap.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/canvas_gdiplus.h"
#include "vector/core/gradient.h"
#include "vector/core/kit_start.h"
#include "vector/core/path_data.h"
#include "vector/core/positions.h"

namespace {

using namespace zf;

// One fixed list of shapes feeds two drawing loops, so both draw the same geometry and colours.
// ShapeList() builds the list on first use; TKitScene turns it into kit paths once, while the
// Cairo loop issues its path calls anew for each frame. Both loops start from a white frame and
// draw the shapes in list order, fill before stroke, which matters because later shapes cover
// earlier ones.
constexpr int Width = 1920;
constexpr int Height = 1080;
constexpr int Shapes = 2000;

struct TShape {
    TvxPoint Start;
    TvxPoint Curves[3][3]; // control 1, control 2, end
    // Colours are packed as 0xAARRGGBB, the layout that SetSource() and AddStop() take apart.
    TvxColor From, To, Line;
};

// Fixed pseudo-random shapes, each within about 160 pixels of its start.
const std::vector<TShape>& ShapeList() {
    static const std::vector<TShape> shapes = [] {
        uint32_t state = 12345;
        // A linear congruential generator whose unsigned overflow wraps by definition, so the
        // sequence is the same everywhere. The low 8 bits are dropped, leaving 24, just enough for
        // the largest range asked for, 0x1000000. From the seed 12345 the first state is 87628868;
        // shifted it is 342300, and modulo 1920 that gives 540 as the first shape's x.
        auto next = [&state](int range) {
            state = state * 1664525u + 1013904223u;
            return int((state >> 8) % uint32_t(range));
        };
        std::vector<TShape> list(Shapes);
        for (TShape& s : list) {
            const float x = float(next(Width)), y = float(next(Height));
            s.Start = {x, y};
            for (auto& curve : s.Curves)
                for (TvxPoint& p : curve) p = {x + float(next(320) - 160), y + float(next(320) - 160)};
            // The last end point is replaced by the start, so the outline is already closed and
            // closing the path adds no visible edge.
            s.Curves[2][2] = s.Start;
            s.From = 0xFF000000u | uint32_t(next(0x1000000));
            // The gradient's second colour has alpha 0x80, about half opaque, so the fills need
            // real blending with what lies below.
            s.To = 0x80000000u | uint32_t(next(0x1000000));
            s.Line = 0xFF000000u | uint32_t(next(0x1000000));
        }
        return list;
    }();
    return shapes;
}

// --- the kit ---

struct TKitScene {
    Owned<TvxBitmap> Bitmap;
    std::vector<Owned<TvxPathData>> Paths;
    std::vector<TvxRect> Bounds;

    TKitScene() {
        VxKitInit();
        VxKitInitGdiPlus();
        Bitmap = MakeOwned<TvxBitmap>(Width, Height);
        for (const TShape& s : ShapeList()) {
            auto path = MakeOwned<TvxPathData>();
            path->MoveTo(s.Start);
            for (const auto& c : s.Curves) path->CurveTo(c[0], c[1], c[2]);
            path->ClosePath();
            // The bounds are taken before the path is moved into the list, as the pointer is empty
            // afterwards. Bounds and Paths share the index of the shape list.
            Bounds.push_back(path->GetBounds());
            Paths.push_back(std::move(path));
        }
        TvxCanvas* canvas = Bitmap->Canvas();
        // The styles and the thickness are set once here; the timed loop changes only colours.
        canvas->Fill()->SetStyle(vxBrushGradient);
        canvas->Stroke()->SetStyle(vxBrushSolid);
        canvas->SetStrokeThickness(2);
    }
};

void BM_KitCanvas(benchmark::State& state) {
    // Being static, the scene is built on the first call and reused when the library calls the
    // function again to settle the iteration count.
    static TKitScene scene;
    TvxCanvas* canvas = scene.Bitmap->Canvas();
    TvxGradientPoints* points = canvas->Fill()->Gradient()->Points();
    const std::vector<TShape>& shapes = ShapeList();
    for (auto _ : state) {
        scene.Bitmap->Clear(0xFFFFFFFF);
        canvas->BeginScene();
        for (size_t k = 0; k < shapes.size(); ++k) {
            // The two points of the canvas's one gradient are recoloured in place for each shape,
            // so no gradient object is created per shape on this side.
            points->Points(0)->SetIntColor(shapes[k].From);
            points->Points(1)->SetIntColor(shapes[k].To);
            canvas->Stroke()->SetSolidColor(shapes[k].Line);
            canvas->FillPath(scene.Paths[k].get(), scene.Bounds[k], 1.0f);
            canvas->DrawPath(scene.Paths[k].get(), scene.Bounds[k], 1.0f);
        }
        canvas->EndScene();
        benchmark::ClobberMemory();
    }
    // Counts shapes rather than frames, so the reported rate is shapes per second.
    state.SetItemsProcessed(state.iterations() * Shapes);
}

// --- plain Cairo ---

void SetSource(cairo_t* cr, TvxColor c) {
    // Cairo wants channels from 0 to 1 and alpha not premultiplied: 0x80FF0000 becomes red 1.0,
    // green and blue 0, alpha 128 / 255, about 0.5.
    cairo_set_source_rgba(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
                          (c >> 24) / 255.0);
}

void AddStop(cairo_pattern_t* p, double offset, TvxColor c) {
    cairo_pattern_add_color_stop_rgba(p, offset, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                                      (c & 0xFF) / 255.0, (c >> 24) / 255.0);
}

void BM_RawCairo(benchmark::State& state) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, Width, Height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_line_width(cr, 2);
    const std::vector<TShape>& shapes = ShapeList();
    std::vector<TvxRect> bounds;
    for (const TShape& s : shapes) {
        // The box starts as the single point Start and grows over control and end points alike. A
        // Bézier curve stays within the hull of its points, so the box holds the whole curve but
        // can be larger than it. This is done before the timed loop.
        TvxRect r{s.Start.X, s.Start.Y, s.Start.X, s.Start.Y};
        for (const auto& c : s.Curves)
            for (const TvxPoint& p : c)
                r = {std::min(r.Left, p.X), std::min(r.Top, p.Y), std::max(r.Right, p.X), std::max(r.Bottom, p.Y)};
        bounds.push_back(r);
    }
    for (auto _ : state) {
        // The source is opaque, so painting it replaces the previous frame completely.
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        for (size_t k = 0; k < shapes.size(); ++k) {
            const TShape& s = shapes[k];
            cairo_new_path(cr);
            cairo_move_to(cr, s.Start.X, s.Start.Y);
            for (const auto& c : s.Curves) cairo_curve_to(cr, c[0].X, c[0].Y, c[1].X, c[1].Y, c[2].X, c[2].Y);
            cairo_close_path(cr);
            // The kit's default gradient runs from the left of the shape's box to its right.
            cairo_pattern_t* gradient = cairo_pattern_create_linear(bounds[k].Left, bounds[k].Top,
                                                                    bounds[k].Left + bounds[k].Right, bounds[k].Top);
            AddStop(gradient, 0, s.From);
            AddStop(gradient, 1, s.To);
            cairo_pattern_set_extend(gradient, CAIRO_EXTEND_PAD);
            cairo_set_source(cr, gradient);
            // Keeps the path for the stroke below; a plain cairo_fill would clear it and the
            // stroke would draw nothing.
            cairo_fill_preserve(cr);
            // The context holds its own reference to the pattern, so this gives up only the local
            // one. Leaving it out would leak a gradient per shape.
            cairo_pattern_destroy(gradient);
            SetSource(cr, s.Line);
            cairo_stroke(cr);
        }
        // Finishes any drawing still pending on the surface, so its cost falls inside the
        // iteration.
        cairo_surface_flush(surface);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * Shapes);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

// Both sides are measured by wall clock, which keeps their times comparable.
BENCHMARK(BM_KitCanvas)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawCairo)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // The pair is matched by name, so these strings have to follow the names of the registered
    // functions.
    return zf::bench::RunWithPeers(
        argc, argv, {{"BM_KitCanvas", "BM_RawCairo", "2,000 gradient-filled, stroked Bezier shapes, 1920x1080"}});
}
