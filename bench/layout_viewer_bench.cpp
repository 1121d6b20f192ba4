// The layout viewer repainting a 24-megapixel picture in a 1920 x 1080 client area after a zoom step and after
// a scroll step, beside pixman scaling the same visible area (bilinear) into a buffer of the same size.

#include <pixman.h>

#include <vector>

#include "bench/peer_ratio.h"
#include "layout/view/layout_viewer.h"

namespace {

using namespace zf;

constexpr int kPicW = 6000, kPicH = 4000, kClientW = 1920, kClientH = 1080;

// Built on the first call and then shared by every benchmark here, so filling the 24 million
// pixels is never timed. Zoom, scroll position and resize quality carry over from one benchmark to
// the next, which is why Repaint sets all three before its loop.
TcvImageViewer* Viewer() {
    static Owned<TcvImageViewer> v = [] {
        auto viewer = MakeOwned<TcvImageViewer>();
        viewer->SetBounds(0, 0, kClientW, kClientH);
        viewer->Picture()->SetSize(kPicW, kPicH);
        for (int y = 0; y < kPicH; ++y) {
            TColor32* row = viewer->Picture()->ScanLine(y);
            // The third component is masked to stay within 0 to 255: at x = 300, y = 5 the XOR is
            // 297, which leaves 41.
            for (int x = 0; x < kPicW; ++x) row[x] = Color32(x * 7, y * 3, (x ^ y) & 0xFF);
        }
        return viewer;
    }();
    return v.get();
}

// Times one zoom or scroll step together with the Render that follows it. The steps go forth and
// back in turn, so the view stays in the same range however many iterations run.
void Repaint(benchmark::State& state, TZoomResizeQuality Quality, bool Zoom) {
    TcvImageViewer* v = Viewer();
    v->SetResizeQuality(Quality);
    v->SetZoomPercent(30);
    v->SetScrollPositions(0, 0);
    TBitmap32 out;
    bool in = true;
    for (auto _ : state) {
        if (Zoom) {
            // 30 % and 40 % in turn, about the centre.
            if (in) v->ZoomInAt({kClientW / 2, kClientH / 2});
            else v->ZoomOutAt({kClientW / 2, kClientH / 2});
            in = !in;
        } else {
            // The opposite step follows in the next iteration, so the position does not drift
            // towards the end of the picture.
            v->Scroll(in ? 40 : -40, in ? 20 : -20);
            in = !in;
        }
        v->Render(&out);
        // Reading a pixel of the result keeps the compiler from treating the rendering as unused
        // work.
        benchmark::DoNotOptimize(out.Bits()[12345]);
    }
}

void BM_RepaintAfterZoomNearest(benchmark::State& state) { Repaint(state, rqSpeed, true); }
void BM_RepaintAfterScrollNearest(benchmark::State& state) { Repaint(state, rqSpeed, false); }
void BM_RepaintAfterZoomLinear(benchmark::State& state) { Repaint(state, rqHigh, true); }

// pixman scales the part of the picture the viewport shows at 40 % into a viewport-sized buffer.
void BM_PixmanBilinear(benchmark::State& state) {
    TcvImageViewer* v = Viewer();
    // The strips of the two scroll bars are taken off, so pixman fills the picture area only.
    const int vw = kClientW - TcvImageViewer::ScrollBarSize, vh = kClientH - TcvImageViewer::ScrollBarSize;
    std::vector<uint32_t> dst(size_t(vw) * vh);
    // pixman wraps the viewer's pixels without copying them. The last argument is the row length
    // in bytes, 24,000 here, so the rows must follow each other without gaps.
    pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, kPicW, kPicH, v->Picture()->Bits(), kPicW * 4);
    pixman_image_t* out = pixman_image_create_bits(PIXMAN_a8r8g8b8, vw, vh, dst.data(), vw * 4);
    pixman_transform_t t;
    // The transform maps destination to source, so a 40 % view takes the inverse: 1 / 0.4 = 2.5
    // picture pixels per output pixel.
    pixman_transform_init_scale(&t, pixman_double_to_fixed(1 / 0.4), pixman_double_to_fixed(1 / 0.4));
    pixman_image_set_transform(src, &t);
    pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    for (auto _ : state) {
        // The source offset is added before the transform, so output pixel (0, 0) reads around
        // picture pixel (500, 250). The far edge stays below 5300 x 2950, inside the picture.
        pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, out, 200, 100, 0, 0, 0, 0, vw, vh);
        benchmark::DoNotOptimize(dst[12345]);
    }
    // This releases pixman's image objects only; the pixels still belong to the viewer and to dst.
    pixman_image_unref(src);
    pixman_image_unref(out);
}

BENCHMARK(BM_RepaintAfterZoomNearest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintAfterScrollNearest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintAfterZoomLinear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PixmanBilinear)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Benchmarks are paired by registered name, which BENCHMARK takes from the function, so
    // renaming a function means changing its string here too.
    return zf::bench::RunWithPeers(argc, argv,
                                   {{"BM_RepaintAfterZoomNearest", "BM_PixmanBilinear", "repaint after a zoom step"},
                                    {"BM_RepaintAfterScrollNearest", "BM_PixmanBilinear", "repaint after a scroll step"},
                                    {"BM_RepaintAfterZoomLinear", "BM_PixmanBilinear", "linear repaint after a zoom"}});
}
