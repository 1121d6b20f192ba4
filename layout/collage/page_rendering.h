#pragma once
// A collage page drawn off screen, as it is printed: page colour and texture, the header and footer inside
// the margins, and every slot's composed drawing centred on its frame, with its sub-text, cut at the
// margins. Slots without a picture draw nothing.

namespace zf {

class TCollagePage;
class TcvBitmap32;

// Target: the page bitmap, pageWidth x pageHeight inches at scale pixels per inch (its size is kept).
void RenderCollagePage(TCollagePage* page, TcvBitmap32* Target, float scale, float pageWidth,
                       float pageHeight);

} // namespace zf
