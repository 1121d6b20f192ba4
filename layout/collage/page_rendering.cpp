#include "layout/collage/page_rendering.h"

#include "layout/collage/collage_page.h"
#include "layout/view/layout_viewer.h"

namespace zf {

void RenderCollagePage(TCollagePage* page, TcvBitmap32* Target, float scale, float pageWidth,
                       float pageHeight) {
    if (!page || !Target || Target->Empty()) return;
    // The same layers the page is edited with, merged at one picture pixel per output pixel.
    auto viewer = MakeOwned<TcvImageViewer>();
    viewer->Picture()->Assign(Target);
    page->CreateLayers(viewer.get(), scale, pageWidth, pageHeight);
    auto merged = Owned<TcvBitmap32>(viewer->GetMergedBitmap());
    merged->DrawTo(Target, 0, 0, merged->BoundsRect());
}

} // namespace zf
