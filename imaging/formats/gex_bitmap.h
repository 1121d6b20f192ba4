#pragma once
// The older raster formats: SGI images, Autodesk Animator cels and pictures, Dr. Halo CUT pictures, Wavefront
// RLA and RPF pictures and Truevision pictures (WIN, VDA, ICB). TvxGEXBitmap, the registered class, picks the
// reader by the file's extension in LoadFromFile; a stream alone is read only after a file chose the reader.
// Read only: saving writes the raw pixel stream of TvxBitmap32.

#include "imaging/formats/graphicex_base.h"

namespace zf {

class TvxSGIGraphic : public TvxGraphicExGraphic {
    ZF_CLASS(TvxSGIGraphic, TvxGraphicExGraphic)
public:
    bool CanLoadStream(TStream* Stream) override;
    bool ReadImageProperties(TStream* Stream, int ImageIndex) override;
    // 1 to 4 channels of 8 or 16 bits, raw or run-length; rows stored bottom first. Raises
    // "... sgi, bw or rgb(a) image format." for another header.
    void LoadFromStream(TStream* Stream) override;
};

class TvxAutodeskGraphic : public TvxGraphicExGraphic {
    ZF_CLASS(TvxAutodeskGraphic, TvxGraphicExGraphic)
public:
    bool CanLoadStream(TStream* Stream) override;
    bool ReadImageProperties(TStream* Stream, int ImageIndex) override;
    void LoadFromStream(TStream* Stream) override;
};

class TvxCUTGraphic : public TvxGraphicExGraphic {
    ZF_CLASS(TvxCUTGraphic, TvxGraphicExGraphic)
public:
    // Never: the format has no signature, so it is chosen by extension only.
    bool CanLoadStream(TStream*) override { return false; }
    bool ReadImageProperties(TStream* Stream, int ImageIndex) override;
    // Remembers the ".pal" file beside the picture for the palette.
    void LoadFromFile(const std::string& FileName) override;
    // Indices through the ".pal" palette given by LoadFromFile, else a grey ramp.
    void LoadFromStream(TStream* Stream) override;
    const std::string& PaletteFile() const { return FPaletteFile; }

private:
    std::string FPaletteFile;
};

class TvxRLAGraphic : public TvxGraphicExGraphic {
    ZF_CLASS(TvxRLAGraphic, TvxGraphicExGraphic)
public:
    bool CanLoadStream(TStream* Stream) override;
    bool ReadImageProperties(TStream* Stream, int ImageIndex) override;
    // 8-bit red, green, blue and an optional matte; an unreadable header leaves the bitmap empty.
    void LoadFromStream(TStream* Stream) override;
};

class TvxTargaGraphic : public TvxGraphicExGraphic {
    ZF_CLASS(TvxTargaGraphic, TvxGraphicExGraphic)
public:
    bool CanLoadStream(TStream* Stream) override;
    bool ReadImageProperties(TStream* Stream, int ImageIndex) override;
    // Colour-mapped, true-colour and grey pictures, raw or run-length, of 8, 15, 16, 24 or 32 bits. 32-bit
    // pixels keep their alpha when the descriptor declares alpha bits, else they are opaque.
    void LoadFromStream(TStream* Stream) override;
};

class TvxGEXBitmap : public TvxGraphicExGraphic {
    ZF_CLASS(TvxGEXBitmap, TvxGraphicExGraphic)
public:
    // Chooses the reader by extension (none for others), then loads as TvxBitmap32 does.
    void LoadFromFile(const std::string& FileName) override;
    // Through the chosen reader; nothing when none was chosen.
    void LoadFromStream(TStream* Stream) override;
    TClass ReaderClass() const { return FReaderClass; }

private:
    TClass FReaderClass = nullptr;
};

class TvxGEXBitmapGr : public TvxBitmap32Gr {
    ZF_CLASS(TvxGEXBitmapGr, TvxBitmap32Gr)
public:
    TvxGEXBitmapGr() { SetBitmapClass(TvxGEXBitmap::StaticClass()); }
};

// Registers .sgi .rgba .rgb .bw .cel .pic .cut .rla .rpf .win .vda .icb.
void RegisterGEXFormats();

} // namespace zf
