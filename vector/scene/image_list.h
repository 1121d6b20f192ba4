#pragma once
// TvxImageList: 32-bit kit bitmaps of one size for buttons and menus. Added pictures are scaled down to fit
// (aspect kept, centred; smaller ones keep their size); a form streams the list as the binary property
// "Images": a 32-bit count, then per image a 32-bit size and that many bytes of PNG.

#include <vector>

#include "rtl/component.h"

namespace zf {

class TStream;
class TvxBitmap;

class TvxImageList : public TComponent {
    ZF_CLASS(TvxImageList, TComponent)
public:
    explicit TvxImageList(TComponent* AOwner = nullptr);
    ~TvxImageList() override;

    // A new Width x Height image holding ABitmap fitted and centred; answers its index. ABitmap is not kept.
    int Add(TvxBitmap* ABitmap);
    int Count() const { return static_cast<int>(FImages.size()); }
    // nullptr out of range.
    TvxBitmap* Images(int Index) const;
    void Clear();

    int Width() const { return FWidth; }
    void SetWidth(int Value) { FWidth = Value; }
    int Height() const { return FHeight; }
    void SetHeight(int Value) { FHeight = Value; }

protected:
    void DefineProperties(TFiler* filer) override;

private:
    void ReadImages(TStream* AStream);
    void WriteImages(TStream* AStream);

    int FWidth = 32;
    int FHeight = 32;
    std::vector<TvxBitmap*> FImages; // owned
};

} // namespace zf
