#pragma once
// TvxBitmap32Gr: the graphic through which picture, drawing and clipboard code holds a TvxBitmap32. The
// wrapper owns its bitmap and makes it on first use, of the class BitmapClass.
//
// A format's own graphic class only chooses its bitmap class in its constructor:
//
//   class TvxJPEGGraphic : public TvxBitmap32Gr {
//       ZF_CLASS(TvxJPEGGraphic, TvxBitmap32Gr)
//   public:
//       TvxJPEGGraphic() { SetBitmapClass(TvxJPEGBitmap::StaticClass()); }
//   };
//
// The component library's graphic base is not part of the tree yet, so the wrapper derives from TPersistent
// and carries the graphic interface (size, emptiness, transparency, streams, files) itself. The clipboard is
// reached through TvxBitmapClipboardHooks, which the component library sets at its start.

#include <string>

#include "imaging/bitmap32.h"

#include "platform/lcl/lcl_types.h"

typedef struct _cairo cairo_t;

namespace zf {

// The component library's graphic errors: an unusable picture (no handler for a format) and an operation a
// graphic refuses.
ZF_DECLARE_EXCEPTION(EInvalidGraphic, Exception)
ZF_DECLARE_EXCEPTION(EInvalidGraphicOperation, Exception)

class TvxBitmap32Gr : public TPersistent {
    ZF_CLASS(TvxBitmap32Gr, TPersistent)
public:
    // BitmapClass TvxBitmap32, no bitmap yet.
    TvxBitmap32Gr();
    ~TvxBitmap32Gr() override;
    void BeforeDestruction() override;
    // A wrapper whose bitmaps are of AClass.
    static TvxBitmap32Gr* CreateForClass(TvxBitmap32Class AClass);

    // Never nullptr: an empty bitmap of BitmapClass is made first when none is held.
    TvxBitmap32* Bitmap();
    // Takes ownership of value; the bitmap held before is freed when it is another object.
    void SetBitmap(TvxBitmap32* value);
    // Hands the bitmap held (nullptr when none) to the caller, who frees it; the graphic holds none after.
    TvxBitmap32* ReleaseBitmap();
    // Whether a bitmap is held, without making one.
    bool HasBitmap() const { return FBitmap != nullptr; }
    TvxBitmap32Class BitmapClass() const { return FBitmapClass; }
    void SetBitmapClass(TvxBitmap32Class value) { FBitmapClass = value; }

    // The bitmap's resolution; without a bitmap 96 (X) and 72 (Y), and the setters do nothing.
    float XDotsPerInch() const;
    void SetXDotsPerInch(float value);
    float YDotsPerInch() const;
    void SetYDotsPerInch(float value);

    // 0 without a bitmap.
    virtual int Width() const;
    virtual int Height() const;
    // Raise EInvalidGraphicOperation "Dimensions must be changed with the SetSize method".
    virtual void SetWidth(int value);
    virtual void SetHeight(int value);
    // Always true; the setter is ignored.
    virtual bool Transparent() const { return true; }
    virtual void SetTransparent(bool value) { (void)value; }
    // True without a bitmap or with an empty one.
    virtual bool GetEmpty() const;
    virtual bool IsEmpty() const { return GetEmpty(); }
    virtual void SetSize(int AWidth, int AHeight);
    // SetSize, then opaque black.
    void NewImage(int AWidth, int AHeight);
    // Free the bitmap; the wrapper holds none afterwards.
    virtual void Empty() { Delete(); }
    virtual void Clear() { Delete(); }
    virtual void Delete();

    void Assign(TPersistent* Source) override;

    // The bitmap class registered for the file's extension reads it (the held bitmap is reused when it has
    // exactly that class). Raises "No handler for image format .EXT" and keeps the bitmap for an
    // unregistered extension. BitmapClass is not changed.
    virtual void LoadFromFile(const std::string& FileName);
    // In the held bitmap's format, whatever the extension.
    virtual void SaveToFile(const std::string& FileName);
    virtual void LoadFromStream(TStream* Stream);
    virtual void SaveToStream(TStream* Stream);

    // The picture as a Windows bitmap under "image/bmp" and, when PNG is registered, as PNG under
    // "image/png"; nothing when empty.
    virtual void CopyToClipboard();
    // Nothing unless the clipboard offers "image/png" or "image/bmp" (PNG preferred: it keeps alpha); a
    // wrapper without a bitmap makes a PNG-class one, a held bitmap keeps its class.
    virtual void PasteFromClipboard();

    // Draws the whole picture into ARect of a cairo context at opacity 1.
    virtual void Draw(cairo_t* ACanvas, const lcl::TRect& ARect);

protected:
    void AssignTo(TPersistent* Dest) override;
    // A new empty bitmap of BitmapClass.
    virtual TvxBitmap32* CreateBitmap();

private:
    TvxBitmap32* FBitmap = nullptr;
    TvxBitmap32Class FBitmapClass = nullptr;
};

// A class reference to TvxBitmap32Gr or a descendant.
using TvxBitmap32GrClass = TClass;


} // namespace zf
