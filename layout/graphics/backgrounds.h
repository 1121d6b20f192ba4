#pragma once
// Graphic properties that dress a rectangle: a wallpaper picture (centred, tiled or stretched), a border of
// up to nine small pictures, a bevel frame, and a background that layers colour or wallpaper, a gradient
// (optionally through a texture) and a mask, optionally kept in a buffer.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "layout/bitmap/raster.h"
#include "layout/graphics/frame_drawing.h"
#include "layout/graphics/graphic_property.h"
#include "layout/graphics/pattern_gradient.h"

namespace zf {

enum TWallpaperStyle { wlpsCenter, wlpsTile, wlpsStretch };
ZF_ENUM_NAMES(TWallpaperStyle, "wlpsCenter", "wlpsTile", "wlpsStretch")

class TGRWallpaper : public TCustomGraphicProperty {
    ZF_CLASS(TGRWallpaper, TCustomGraphicProperty)
public:
    using TCreateArg = TPersistent*;
    explicit TGRWallpaper(TPersistent* AOwner = nullptr) : TCustomGraphicProperty(AOwner) {}

    uint8_t Alpha() const { return FAlpha; }
    void SetAlpha(uint8_t Value);
    // Loads the picture; an empty name, the same name or a file that does not load change nothing.
    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& Value);
    // The picture as loaded, with its alpha; Enabled follows whether it holds pixels.
    const TBitmap32& Picture() const { return FPicture; }
    void AssignPicture(const TBitmap32* Value);
    TWallpaperStyle Style() const { return FStyle; }
    void SetStyle(TWallpaperStyle Value);
    // False draws the picture opaque.
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    bool IsEmpty() const { return FPicture.Empty(); }

    void AssignProperties(TPersistent* Source) override;
    void Render(TBitmap32* Src, TBitmap32* Dst, const TRect& R, int X, int Y) override;

private:
    void PictureChanged();

    uint8_t FAlpha = 250;
    std::string FFileName;
    TBitmap32 FPicture;
    TWallpaperStyle FStyle = wlpsCenter;
    bool FTransparent = false;
};

enum TBorderPiece { bpTop, bpLeft, bpRight, bpBottom, bpLeftTop, bpRightTop, bpLeftBottom, bpRightBottom, bpMask };

class TGRImageBorder : public TCustomGraphicProperty {
    ZF_CLASS(TGRImageBorder, TCustomGraphicProperty)
public:
    using TCreateArg = TPersistent*;
    explicit TGRImageBorder(TPersistent* AOwner = nullptr);
    ~TGRImageBorder() override;

    const std::string& FileName(TBorderPiece Piece) const { return FFileNames[Piece]; }
    // Loads the piece (with its alpha); a file that does not load changes nothing; "" empties the piece.
    void SetFileName(TBorderPiece Piece, const std::string& Value);
    const TBitmap32& PieceBitmap(TBorderPiece Piece) const { return FPieces[Piece]; }
    // Puts a picture into a piece directly.
    void AssignPiece(TBorderPiece Piece, const TBitmap32* Value);
    TFrameSides FrameSides() const { return FFrameSides; }
    void SetFrameSides(TFrameSides Value);
    TRectProperty* Width() const { return FWidth; }
    uint8_t Alpha() const { return FAlpha; }
    void SetAlphaDirect(uint8_t Value) { FAlpha = Value; }
    void SetFrameSidesDirect(TFrameSides Value) { FFrameSides = Value; }

    void AssignProperties(TPersistent* Source) override;
    void Render(TBitmap32* Src, TBitmap32* Dst, const TRect& R, int X, int Y) override;

private:
    void PieceChanged();
    void UpdateWidths();

    std::array<std::string, 9> FFileNames;
    std::array<TBitmap32, 9> FPieces;
    TFrameSides FFrameSides = AllFrameSides;
    TRectProperty* FWidth;
    uint8_t FAlpha = 255;
};

class TGRFrame : public TCustomGraphicProperty {
    ZF_CLASS(TGRFrame, TCustomGraphicProperty)
public:
    using TCreateArg = TPersistent*;
    explicit TGRFrame(TPersistent* AOwner = nullptr);
    ~TGRFrame() override;

    int32_t Color() const { return FColor; }
    void SetColor(int32_t Value);
    TFrameSides FrameSides() const { return FFrameSides; }
    void SetFrameSides(TFrameSides Value);
    TFrameStyle FrameStyle() const { return FFrameStyle; }
    void SetFrameStyle(TFrameStyle Value);
    TGRImageBorder* ImageFrame() const { return FImageFrame; }
    int32_t Width() const { return FWidth; }
    void SetWidth(int32_t Value);
    uint8_t Alpha() const { return FAlpha; }
    void SetAlphaDirect(uint8_t Value) { FAlpha = Value; }

    void AssignProperties(TPersistent* Source) override;
    void Render(TBitmap32* Src, TBitmap32* Dst, const TRect& R, int X, int Y) override;

private:
    int32_t FColor;
    TFrameSides FFrameSides = AllFrameSides;
    TFrameStyle FFrameStyle = fsFlat;
    TGRImageBorder* FImageFrame;
    int32_t FWidth = 1;
    uint8_t FAlpha = 255;
};

class TGRBackground : public TCustomGraphicProperty {
    ZF_CLASS(TGRBackground, TCustomGraphicProperty)
public:
    using TCreateArg = TPersistent*;
    explicit TGRBackground(TPersistent* AOwner = nullptr);
    ~TGRBackground() override;

    bool Buffered() const { return FBuffer != nullptr; }
    void SetBuffered(bool Value);
    // clNone: no fill colour.
    int32_t Color() const { return FColor; }
    void SetColor(int32_t Value);
    TGRGradient* Gradient() const { return FGradient; }
    void SetGradient(TGRGradient* Value);
    TGRWallpaper* Texture() const { return FTexture; }
    void SetTexture(TGRWallpaper* Value);
    TGRWallpaper* Wallpaper() const { return FWallpaper; }
    void SetWallpaper(TGRWallpaper* Value);
    // Black pixels of the mask (stretched to the rectangle) make the destination transparent.
    TBitmap32* Mask() { return &FMask; }
    bool Dirty() const { return FDirty; }
    bool IsEmpty() const;

    void AssignProperties(TPersistent* Source) override;
    void Render(TBitmap32* Src, TBitmap32* Dst, const TRect& R, int X, int Y) override;
    virtual void DrawBackground(TBitmap32* Dst, const TRect& R);

private:
    void SubChanged();

    std::unique_ptr<TBitmap32> FBuffer;
    int32_t FColor;
    TGRGradient* FGradient;
    TGRWallpaper* FTexture;
    TGRWallpaper* FWallpaper;
    TBitmap32 FMask;
    bool FDirty = true;
};

} // namespace zf
