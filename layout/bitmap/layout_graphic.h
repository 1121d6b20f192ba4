#pragma once
// TcvBitmap32Gr: the graphic that carries one layout bitmap, for pictures, the clipboard and the layout
// viewer's drop code. It reads and writes through its bitmap's class (the format registry picks the class
// by the file's extension).

#include <string>

#include "layout/bitmap/layout_bitmap.h"
#include "rtl/persistent.h"

typedef struct _cairo cairo_t;

namespace zf {

class TStream;

class TcvBitmap32Gr : public TPersistent {
    ZF_CLASS(TcvBitmap32Gr, TPersistent)
public:
    TcvBitmap32Gr();
    ~TcvBitmap32Gr() override;
    // A wrapper whose bitmaps are of BitmapClass.
    static TcvBitmap32Gr* CreateWithClass(TClass BitmapClass);

    // Made with NewImage on first use.
    TcvBitmap32* Bitmap();
    // Takes ownership; the bitmap held before is freed.
    void SetBitmap(TcvBitmap32* Value);
    bool HasBitmap() const { return FBitmap != nullptr; }
    // Gives up the bitmap without freeing it (for a wrapper that only borrowed it).
    TcvBitmap32* DetachBitmap() {
        TcvBitmap32* b = FBitmap;
        FBitmap = nullptr;
        return b;
    }
    TClass BitmapClass() const { return FBitmapClass; }
    void SetBitmapClass(TClass Value) { FBitmapClass = Value; }
    // A new instance of BitmapClass; the caller owns it.
    virtual TcvBitmap32* NewImage();

    int Width() const { return FBitmap ? FBitmap->Width() : 0; }
    int Height() const { return FBitmap ? FBitmap->Height() : 0; }
    // Raise "Dimensions must be changed with the SetSize method".
    void SetWidth(int Value);
    void SetHeight(int Value);
    virtual void SetSize(int W, int H);
    virtual bool IsEmpty() const { return GetEmpty(); }
    bool GetEmpty() const { return !FBitmap || FBitmap->Empty(); }
    virtual void Clear() { FreeBitmap(); }
    virtual void FreeBitmap();

    void Assign(TPersistent* Source) override;
    // Draws the bitmap into Rect of a Cairo context, stretched when the sizes differ.
    void Draw(cairo_t* Canvas, const TRect& Rect);

    void LoadFromStream(TStream* Stream);
    void SaveToStream(TStream* Stream);
    void LoadFromFile(const std::string& FileName) { LoadFromFileW(FileName); }
    // The class registered for the extension reads the file; a bitmap of that class is reused.
    virtual void LoadFromFileW(const std::string& FileName);
    virtual void SaveToFileW(const std::string& FileName);
    // The picture as BMP under "image/bmp"; needs a ".bmp" layout format.
    virtual void CopyToClipboard();
    // A PNG or BMP picture from the clipboard; a wrapper without a bitmap needs a ".png" layout format.
    virtual void PasteFromClipboard();

protected:
    void AssignTo(TPersistent* Dest) override;

private:
    TcvBitmap32* FBitmap = nullptr;
    TClass FBitmapClass;
};

} // namespace zf
