#pragma once
// Kit bitmaps and the pictures of the GTK platform: GdkPixbuf (straight-alpha RGB or RGBA bytes) both ways,
// and the desktop's icon for a type of file. GTK's headers stay in bitmap_gtk.cpp.

#include <string>

typedef struct _GdkPixbuf GdkPixbuf;

namespace zf {

class TvxBitmap;

// The bitmap takes the picture's size and pixels (premultiplied here). 8 bits per sample only; without
// UseAlpha, or for a picture without alpha, every pixel is opaque. Then Changed. Nothing for nullptr.
void vxBitmapFromPixbuf(TvxBitmap* ABitmap, GdkPixbuf* APixbuf, bool UseAlpha = true);
// A new RGBA picture of the bitmap with straight colours (nullptr for an empty bitmap); the caller unrefs it.
GdkPixbuf* vxPixbufFromBitmap(TvxBitmap* ABitmap);
// The icon theme's icon for the type of AFileName (guessed from its name; the file need not exist), ASize
// pixels (32 when ASize <= 0), into ABitmap. False when the theme has none.
bool vxLoadIconForFile(const std::string& AFileName, int ASize, TvxBitmap* ABitmap);

} // namespace zf
