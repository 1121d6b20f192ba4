// The older raster formats against files made by ImageMagick and netpbm: decoded within a small tolerance
// of ImageMagick's own reading, and cut files refused with the bitmap left as it was.

#include <cstring>
#include <functional>

#include <gtest/gtest.h>

#include "format_fixtures.h"
#include "imaging/bitmap_formats.h"
#include "imaging/formats/format_init.h"
#include "imaging/formats/gex_bitmap.h"
#include "imaging/formats/psd_bitmap.h"
#include "rtl/string_stream.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

using namespace testkit;

struct FormatCase {
    const char* Name;
    const char* Make; // writes the file from src.png (opaque) or alpha.png; C is ImageMagick
    const char* File;
    std::function<Owned<TvxBitmap32>()> NewBitmap;
    int Tolerance;
    // The picture to compare with: empty for ImageMagick's reading of the file itself.
    const char* Reference = "";
};

template <class T>
std::function<Owned<TvxBitmap32>()> Of() {
    return [] { return Owned<TvxBitmap32>(MakeOwned<T>().release()); };
}

class OldFormats : public ::testing::Test {
protected:
    void SetUp() override {
        MustRun("cd '" + Folder() + "' && " + Convert + " -size 23x17 xc: -sparse-color Bilinear "
                "'0,0 red 22,0 lime 0,16 blue 22,16 white' -depth 8 src.png && " + Convert +
                " src.png \\( -size 23x17 gradient:white-'rgba(0,0,0,0.25)' \\) -alpha off -compose CopyOpacity "
                "-composite alpha.png");
    }
    std::string Folder() const { return FDir.Path().string(); }
    std::string Make(const FormatCase& c) {
        // In a subshell, so the tools' messages on standard error stay out of the files they write.
        MustRun("cd '" + Folder() + "' && C=" + Convert + " && (" + c.Make + ")");
        return FDir.File(c.File);
    }
    TempDir FDir;
};

const FormatCase kCases[] = {
    {"psd rgb packbits", "$C src.png -alpha off in.psd", "in.psd", Of<TvxPSDBitmap>(), 1},
    {"psd rgb raw", "$C src.png -alpha off -compress none in.psd", "in.psd", Of<TvxPSDBitmap>(), 1},
    // ImageMagick reads its own RGBA documents as if their colours were laid over white: the source is the
    // reference.
    {"psd rgba", "$C alpha.png in.psd", "in.psd", Of<TvxPSDBitmap>(), 2, "alpha.png"},
    {"psd cmyk", "$C src.png -alpha off -colorspace CMYK in.psd", "in.psd", Of<TvxPSDBitmap>(), 2},
    // ImageMagick cannot read the indexed documents it writes: the reduced picture is the reference.
    {"psd indexed", "$C src.png -alpha off -colors 12 -type Palette pal.png && $C pal.png -type Palette in.psd",
     "in.psd", Of<TvxPSDBitmap>(), 0, "pal.png"},
    {"psd grey", "$C src.png -alpha off -colorspace Gray in.psd", "in.psd", Of<TvxPSDBitmap>(), 1},
    {"psd 16-bit", "$C src.png -alpha off -depth 16 in.psd", "in.psd", Of<TvxPSDBitmap>(), 1},
    {"sgi netpbm rle", "$C src.png ppm:- | /usr/bin/pnmtosgi -rle > in.sgi", "in.sgi", Of<TvxSGIGraphic>(), 0},
    {"sgi netpbm raw", "$C src.png ppm:- | /usr/bin/pnmtosgi -verbatim > in.sgi", "in.sgi", Of<TvxSGIGraphic>(), 0},
    {"sgi netpbm grey", "$C src.png -colorspace Gray pgm:- | /usr/bin/pnmtosgi > in.bw", "in.bw", Of<TvxSGIGraphic>(), 0},
    {"sgi rgba", "$C alpha.png sgi:in.sgi", "in.sgi", Of<TvxSGIGraphic>(), 2},
    {"sgi 16-bit", "$C src.png -alpha off -depth 16 sgi:in.sgi", "in.sgi", Of<TvxSGIGraphic>(), 1},
    // ImageMagick leaves Truevision rows in file order (it notes the orientation instead), so the Truevision
    // files are compared with the pictures they were made from.
    {"targa netpbm rle", "$C src.png ppm:- | /usr/bin/pamtotga > in.tga", "in.tga", Of<TvxTargaGraphic>(), 0, "src.png"},
    {"targa netpbm raw", "$C src.png ppm:- | /usr/bin/pamtotga -norle > in.tga", "in.tga", Of<TvxTargaGraphic>(), 0,
     "src.png"},
    {"targa netpbm colour map", "$C src.png -colors 12 pal.png && $C pal.png ppm:- | /usr/bin/pamtotga -cmap > in.tga",
     "in.tga", Of<TvxTargaGraphic>(), 0, "pal.png"},
    {"targa netpbm grey", "$C src.png -colorspace Gray grey.png && $C grey.png pgm:- | /usr/bin/pamtotga -mono > in.tga",
     "in.tga", Of<TvxTargaGraphic>(), 0, "grey.png"},
    {"targa rgba rle", "$C alpha.png -compress RLE -flip tga:in.tga", "in.tga", Of<TvxTargaGraphic>(), 2, "alpha.png"},
    {"targa rgb", "$C src.png -alpha off -compress none -flip tga:in.tga", "in.tga", Of<TvxTargaGraphic>(), 0, "src.png"},
};

TEST_F(OldFormats, DecodeLikeImageMagick) {
    for (const FormatCase& c : kCases) {
        SCOPED_TRACE(c.Name);
        std::string file = Make(c);
        Owned<TvxBitmap32> bitmap = c.NewBitmap();
        try {
            bitmap->LoadFromFile(file);
        } catch (const Exception& e) {
            ADD_FAILURE() << e.Message();
            continue;
        }
        PixelDifference d = Compare(bitmap.get(), DecodeWithTool(*c.Reference ? FDir.File(c.Reference) : file));
        ASSERT_FALSE(d.SizeDiffers) << bitmap->Width() << " x " << bitmap->Height();
        EXPECT_LE(d.Max, c.Tolerance);
    }
}

TEST_F(OldFormats, CutFilesRaiseAndLeaveTheBitmap) {
    for (const FormatCase& c : kCases) {
        SCOPED_TRACE(c.Name);
        const std::string original = ReadFileBytes(Make(c));
        for (int k = 0; k < 16; ++k) {
            TStringStream stream(original.substr(0, original.size() * size_t(k) / 16));
            Owned<TvxBitmap32> bitmap = c.NewBitmap();
            FillSentinel(bitmap.get());
            EXPECT_THROW(bitmap->LoadFromStream(&stream), Exception) << k << "/16";
            EXPECT_TRUE(HasSentinel(bitmap.get())) << k << "/16";
        }
    }
}

TEST_F(OldFormats, ThroughTheRegistry) {
    InitBitmapFormats();
    InitImageFormats();
    struct Case {
        const char* make;
        const char* file;
    } cases[] = {{"$C src.png -alpha off in.psd", "in.psd"},
                 {"$C src.png ppm:- | /usr/bin/pnmtosgi > in.rgb", "in.rgb"},
                 {"$C src.png ppm:- | /usr/bin/pamtotga > in.icb", "in.icb"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        MustRun("cd '" + Folder() + "' && C=" + Convert + " && (" + c.make + ")");
        Owned<TvxBitmap32> bitmap(NewVxBitmap(FDir.File(c.file)));
        bitmap->LoadFromFile(FDir.File(c.file));
        EXPECT_EQ(bitmap->Width(), 23);
        EXPECT_EQ(bitmap->Pixels(0, 0) & 0xFFF0F0F0u, 0xFFF00000u) << std::hex << bitmap->Pixels(0, 0);
    }
    // A fresh registered object has no reader until a file chose one.
    MustRun("cd '" + Folder() + "' && " + Convert + " src.png ppm:- | /usr/bin/pnmtosgi > in.sgi");
    Owned<TvxGEXBitmap> fresh = MakeOwned<TvxGEXBitmap>();
    TStringStream stream(ReadFileBytes(FDir.File("in.sgi")));
    fresh->LoadFromStream(&stream);
    EXPECT_TRUE(fresh->Empty());
}

TEST_F(OldFormats, PSDResolutionAndHeaders) {
    MustRun("cd '" + Folder() + "' && " + Convert + " src.png -alpha off -density 300 -units PixelsPerInch dpi.psd");
    Owned<TvxPSDBitmap> psd = LoadBitmapFile<TvxPSDBitmap>(FDir.File("dpi.psd"));
    EXPECT_NEAR(psd->XDotsPerInch(), 300, 0.01);
    // No resolution resource: the bitmap keeps its 96 dpi.
    MustRun("cd '" + Folder() + "' && " + Convert + " src.png -alpha off -strip plain.psd");
    Owned<TvxPSDBitmap> plain = MakeOwned<TvxPSDBitmap>();
    std::string bytes = ReadFileBytes(FDir.File("plain.psd"));
    // Empty the image-resource section by hand (after the header and the colour-mode section).
    size_t modeLength = size_t(uint8_t(bytes[26]) << 24 | uint8_t(bytes[27]) << 16 | uint8_t(bytes[28]) << 8 | uint8_t(bytes[29]));
    size_t at = 30 + modeLength;
    size_t resources = size_t(uint8_t(bytes[at]) << 24 | uint8_t(bytes[at + 1]) << 16 | uint8_t(bytes[at + 2]) << 8 | uint8_t(bytes[at + 3]));
    bytes.replace(at, 4 + resources, std::string(4, '\0'));
    TStringStream stream(bytes);
    ASSERT_TRUE(plain->CanLoadStream(&stream));
    plain->LoadFromStream(&stream);
    EXPECT_EQ(plain->Width(), 23);
    EXPECT_EQ(plain->XDotsPerInch(), 96);

    TStringStream other(std::string("GIF89a") + std::string(40, '\0'));
    Owned<TvxPSDBitmap> notPsd = MakeOwned<TvxPSDBitmap>();
    EXPECT_FALSE(notPsd->CanLoadStream(&other));
    try {
        notPsd->LoadFromStream(&other);
        FAIL() << "no error";
    } catch (const EInvalidGraphic& e) {
        EXPECT_STREQ(e.Message().c_str(), "Cannot load image. Invalid or unexpected PSD or PDD image format.");
    }
}

// Large documents are never parsed: they show the picture of a file without a decoder (here the camera-style
// companion thumbnail, else the small picture naming the type), even when the bytes are an ordinary PSD.
TEST_F(OldFormats, LargeDocumentsShowTheNonImagePicture) {
    InitBitmapFormats();
    InitImageFormats();
    MustRun("cd '" + Folder() + "' && " + Convert + " src.png -alpha off in.psb && " + Convert +
            " src.png -alpha off renamed.psd && cp renamed.psd renamed.psb && " + Convert +
            " -size 40x30 xc:blue jpg:in.THM");
    ASSERT_EQ(ReadFileBytes(FDir.File("in.psb")).substr(0, 6), std::string("8BPS\0\2", 6));
    Owned<TvxBitmap32> psb(NewVxBitmap(FDir.File("in.psb")));
    ASSERT_TRUE(Is<TvxPSDBitmap>(psb.get()));
    FillSentinel(psb.get());
    psb->LoadFromFile(FDir.File("in.psb"));
    EXPECT_EQ(psb->Width(), 40);
    EXPECT_EQ(psb->Height(), 30);
    EXPECT_EQ(psb->Pixels(5, 5) & 0xFFF0F0F0u, 0xFF0000F0u) << std::hex << psb->Pixels(5, 5);

    Owned<TvxPSDBitmap> renamed = MakeOwned<TvxPSDBitmap>();
    renamed->LoadFromFile(FDir.File("renamed.psb"));
    EXPECT_EQ(renamed->Width(), 32);
    EXPECT_EQ(renamed->Height(), 32);
    renamed->LoadFromFile(FDir.File("renamed.psd"));
    EXPECT_EQ(renamed->Width(), 23) << "the same bytes as .psd are read";
    // A missing file leaves the picture as it was.
    renamed->LoadFromFile(FDir.File("missing.psb"));
    EXPECT_EQ(renamed->Width(), 23);
}

// Hand-made files for the layout rules the tools do not show.
TEST_F(OldFormats, SGIPlanesAndTargaRowOrder) {
    // 4 x 2 raw RGB: red plane at 512, green at 520, blue at 528; the first file row is the bottom one.
    std::string sgi(512 + 24, '\0');
    const uint8_t head[] = {0x01, 0xDA, 0, 1, 0, 3, 0, 4, 0, 2, 0, 3};
    std::copy(head, head + sizeof head, sgi.begin());
    for (int i = 0; i < 8; ++i) {
        sgi[512 + size_t(i)] = char(10 + i);
        sgi[520 + size_t(i)] = char(20 + i);
        sgi[528 + size_t(i)] = char(30 + i);
    }
    TStringStream s1(sgi);
    Owned<TvxSGIGraphic> g = MakeOwned<TvxSGIGraphic>();
    g->LoadFromStream(&s1);
    EXPECT_EQ(g->Pixels(0, 1), 0xFF0A141Eu);
    EXPECT_EQ(g->Pixels(3, 0), 0xFF111B25u);

    // A 1 x 2 grey Targa with descriptor bit 5 is top-down; without it bottom-up.
    for (bool topDown : {true, false}) {
        std::string tga(18, '\0');
        tga[2] = 3;
        tga[12] = 1;
        tga[14] = 2;
        tga[16] = 8;
        tga[17] = char(topDown ? 0x20 : 0);
        tga += std::string("\x10\x80", 2);
        TStringStream s2(tga);
        Owned<TvxTargaGraphic> t = MakeOwned<TvxTargaGraphic>();
        t->LoadFromStream(&s2);
        EXPECT_EQ(t->Pixels(0, 0), topDown ? 0xFF101010u : 0xFF808080u);
    }
}

// Headers the fuzzer found: a palette entry declared 20 bits wide is read as its three whole bytes, and a
// picture without columns loads as an empty picture (its rows have no buffer to copy into).
TEST_F(OldFormats, TargaOddPaletteEntriesAndEmptyRows) {
    std::string mapped(18, '\0');
    mapped[1] = 1;   // a colour map
    mapped[2] = 1;   // colour-mapped picture
    mapped[5] = 1;   // one map entry
    mapped[7] = 20;  // of 20 bits
    mapped[12] = 1;  // 1 x 1
    mapped[14] = 1;
    mapped[16] = 8;
    mapped += std::string("\x30\x20\x10\x00", 4); // blue, green, red; then the pixel: entry 0
    TStringStream s1(mapped);
    Owned<TvxTargaGraphic> t = MakeOwned<TvxTargaGraphic>();
    t->LoadFromStream(&s1);
    EXPECT_EQ(t->Pixels(0, 0), 0xFF102030u);

    std::string empty(18, '\0');
    empty[2] = 2;    // true colour
    empty[14] = 2;   // 0 x 2
    empty[16] = 24;
    TStringStream s2(empty);
    Owned<TvxTargaGraphic> e = MakeOwned<TvxTargaGraphic>();
    e->LoadFromStream(&s2);
    EXPECT_EQ(e->Width(), 0);
}

TEST_F(OldFormats, AutodeskAndHalo) {
    // An Autodesk cel: palette values 0..63 times 4, rows top first.
    std::string cel(32, '\0');
    cel[0] = char(0x19);
    cel[1] = char(0x91);
    cel[2] = 2;
    cel[4] = 1;
    cel[10] = 8;
    std::string palette(768, '\0');
    palette[3] = 63;
    palette[4] = 32;
    palette[5] = 1;
    cel += palette + std::string("\x01\x00", 2);
    TStringStream s(cel);
    Owned<TvxAutodeskGraphic> a = MakeOwned<TvxAutodeskGraphic>();
    ASSERT_TRUE(a->CanLoadStream(&s));
    a->LoadFromStream(&s);
    EXPECT_EQ(a->Pixels(0, 0), 0xFFFC8004u);
    EXPECT_EQ(a->Pixels(1, 0), 0xFF000000u);

    // A Dr. Halo picture 3 x 1: a run of two 7s and one literal 9; grey indices without a palette file.
    std::string cut("\x03\x00\x01\x00\x00\x00", 6);
    cut += std::string("\x05\x00\x82\x07\x01\x09\x00", 7);
    TStringStream c(cut);
    Owned<TvxCUTGraphic> h = MakeOwned<TvxCUTGraphic>();
    h->LoadFromStream(&c);
    EXPECT_EQ(h->Pixels(0, 0), 0xFF070707u);
    EXPECT_EQ(h->Pixels(2, 0), 0xFF090909u);
}

// Hand-made Wavefront files (no tool here writes them): 2 x 2 RGB, bottom-up, literal runs per channel.
std::string RLAFile(int bits, const char* gamma, const std::vector<std::vector<uint8_t>>& rows) {
    std::string f(740, '\0');
    auto be16 = [&](size_t at, int v) { f[at] = char(v >> 8), f[at + 1] = char(v & 255); };
    be16(10, 1); // active window: left 0, right 1, bottom 0, top 1
    be16(14, 1);
    be16(20, 3);
    be16(26, 0xFFFE);
    std::memcpy(&f[28], gamma, std::strlen(gamma));
    std::memcpy(&f[580], "rgb", 3);
    be16(658, bits);
    const size_t table = f.size();
    f.resize(table + 4 * rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const uint32_t at = uint32_t(f.size());
        for (int k = 0; k < 4; ++k) f[table + 4 * i + size_t(k)] = char(at >> (24 - 8 * k));
        // rows[i] holds the channels one after another; each channel is one literal run.
        const size_t channelBytes = rows[i].size() / 3;
        for (int c = 0; c < 3; ++c) {
            f += char(0), f += char(channelBytes + 1);
            f += char(-int(channelBytes));
            f.append(reinterpret_cast<const char*>(&rows[i][size_t(c) * channelBytes]), channelBytes);
        }
    }
    return f;
}

TEST_F(OldFormats, WavefrontDepthsAndGamma) {
    auto load = [](const std::string& bytes) {
        TStringStream s(bytes);
        Owned<TvxRLAGraphic> b = MakeOwned<TvxRLAGraphic>();
        b->LoadFromStream(&s);
        return b;
    };
    // File row 0 is the bottom row.
    Owned<TvxRLAGraphic> plain = load(RLAFile(8, "", {{10, 11, 20, 21, 30, 31}, {128, 129, 130, 131, 132, 133}}));
    EXPECT_EQ(plain->Pixels(0, 1), 0xFF0A141Eu);
    EXPECT_EQ(plain->Pixels(1, 0), 0xFF818385u);
    EXPECT_EQ(plain->Pixels(0, 0), 0xFF808284u);
    // 16-bit samples: the high byte of each.
    Owned<TvxRLAGraphic> deep =
        load(RLAFile(16, "", {{10, 99, 11, 99, 20, 99, 21, 99, 30, 99, 31, 99}, {1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0}}));
    EXPECT_EQ(deep->Pixels(1, 1), 0xFF0B151Fu);
    EXPECT_EQ(deep->Pixels(0, 0), 0xFF010305u);
    // A file gamma of 2.2 matches the display; 4.4 squares the levels; text that is no number is 1.0.
    for (auto [gamma, expected] : {std::pair{"2.2", 128u}, std::pair{"4.4", 64u}, std::pair{"x", 128u}}) {
        Owned<TvxRLAGraphic> g = load(RLAFile(8, gamma, {{128, 128, 128, 128, 128, 128}, {0, 0, 0, 0, 0, 0}}));
        EXPECT_EQ(g->Pixels(0, 1) & 255, expected) << gamma;
    }
    EXPECT_TRUE(load(RLAFile(8, "4.4", {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}}))->ImageProperties().Options.Contains(ioUseGamma));
}

} // namespace
} // namespace zf
