// The Paint Shop Pro reader on files laid out by hand (no tool here writes the format): version 3 and the
// chunked later layout, raw, run-length and LZ77 channels, grey, indexed and RGB layers.

#include <zlib.h>

#include <cstring>

#include <gtest/gtest.h>

#include "format_fixtures.h"
#include "imaging/bitmap_formats.h"
#include "imaging/formats/format_init.h"
#include "imaging/formats/psp_bitmap.h"
#include "metadata/tif_unit.h"
#include "rtl/string_stream.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

// Appends integers to a byte string in little-endian order whatever the host's byte order:
// U32(0x12345678) adds 78 56 34 12. U8 keeps only the low byte, and the wider methods are built on
// it.
struct Writer {
    std::string s;
    void U8(int v) { s += char(v); }
    void U16(int v) { U8(v & 255), U8(v >> 8 & 255); }
    void U32(uint32_t v) { U16(int(v & 0xFFFF)), U16(int(v >> 16)); }
    void Bytes(const std::string& b) { s += b; }
};

struct Layer {
    int Type = 0;
    // By channel type (0 composite, 1 red, 2 green, 3 blue): the unpacked plane.
    std::vector<std::pair<int, std::string>> Channels;
};

// Describes a small file and serializes it with Bytes(). The defaults give a 3 x 2, 24-bit,
// uncompressed version 5 file, and a test changes only the fields it is about. Nothing checks that
// the fields agree, so a test can also build contradictory files.
struct PSPFile {
    int Version = 5, Width = 3, Height = 2, BitDepth = 24, Compression = 0;
    bool Grey = false;
    std::vector<uint32_t> Palette;
    std::vector<Layer> Layers;

    // Packs one channel: 0 leaves it raw, 1 makes literal runs and any other value gives a zlib
    // stream. In a literal run the count byte comes before the data, so a 6-byte plane becomes 7
    // bytes, 06 first. No repeat runs are produced.
    static std::string Pack(const std::string& plane, int compression) {
        if (compression == 0) return plane;
        if (compression == 1) { // literal runs of up to 128 bytes
            std::string out;
            for (size_t i = 0; i < plane.size(); i += 128) {
                const size_t n = std::min<size_t>(128, plane.size() - i);
                out += char(n);
                out += plane.substr(i, n);
            }
            return out;
        }
        // compressBound gives the worst case for the buffer. compress then overwrites size with
        // the length really used, and the resize cuts the unused tail.
        uLongf size = compressBound(uLong(plane.size()));
        std::string out(size, '\0');
        compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(plane.data()), uLong(plane.size()));
        out.resize(size);
        return out;
    }
    std::string Block(int id, const std::string& body) const {
        Writer w;
        // The explicit length keeps the closing NUL, which a plain literal would lose.
        w.Bytes(std::string("~BK\0", 4));
        w.U16(id);
        // Version 3 headers carry two lengths, 14 bytes in all against 10 later. Both get the full
        // body size here, and neither counts the header.
        if (Version == 3) w.U32(uint32_t(body.size()));
        w.U32(uint32_t(body.size()));
        return w.s + body;
    }
    // A chunk: its 32-bit size (itself included) first, from version 4 on.
    std::string Chunk(const std::string& body) const {
        if (Version == 3) return body;
        Writer w;
        w.U32(uint32_t(body.size() + 4));
        return w.s + body;
    }
    std::string Bytes() const {
        Writer w;
        // 27 signature bytes and 5 zeros make a 32-byte field, with the version right after it.
        w.Bytes(std::string("Paint Shop Pro Image File\n\x1a", 27) + std::string(5, '\0'));
        w.U16(Version);
        w.U16(0);
        Writer a;
        a.U32(uint32_t(Width));
        a.U32(uint32_t(Height));
        const double dpcm = 40;
        uint64_t bits;
        // Copies the bit pattern of the double so that it can be written as two 32-bit halves, low
        // half first.
        std::memcpy(&bits, &dpcm, 8);
        a.U32(uint32_t(bits));
        a.U32(uint32_t(bits >> 32));
        a.U8(2); // centimetres
        a.U16(Compression);
        a.U16(BitDepth);
        a.U16(1);
        a.U32(256);
        a.U8(Grey);
        a.Bytes(std::string(42 - 26, '\0'));
        w.Bytes(Block(0, Chunk(a.s)));
        // Only indexed files get this block. Colours are held as 0xRRGGBB but written blue, green,
        // red, zero. The chunk size covers the count alone; the entries follow outside it.
        if (!Palette.empty()) {
            Writer count, entries;
            count.U32(uint32_t(Palette.size()));
            for (uint32_t c : Palette)
                entries.U8(int(c & 255)), entries.U8(int(c >> 8 & 255)), entries.U8(int(c >> 16 & 255)), entries.U8(0);
            w.Bytes(Block(2, Chunk(count.s) + entries.s));
        }
        std::string bank;
        for (const Layer& l : Layers) {
            Writer info;
            // Version 3 has a fixed 256-byte field before the layer type. Later versions store a
            // 16-bit length and that many characters instead, so the type's offset depends on the
            // text.
            if (Version == 3) {
                info.Bytes(std::string(256, '\0'));
                info.U8(l.Type);
                info.Bytes(std::string(114, '\0'));
            } else {
                Writer body;
                body.U16(5);
                body.Bytes("Layer");
                body.U8(l.Type);
                body.Bytes(std::string(114, '\0'));
                info.Bytes(Chunk(body.s));
            }
            Writer counts;
            counts.U16(1);
            counts.U16(int(l.Channels.size()));
            std::string layer = info.s + Chunk(counts.s);
            for (const auto& [type, plane] : l.Channels) {
                const std::string packed = Pack(plane, Compression);
                Writer c;
                // Packed size first, then unpacked size. The chunk counts only these 12 bytes and
                // its own size field (16), while the block length also includes the packed data
                // behind it.
                c.U32(uint32_t(packed.size()));
                c.U32(uint32_t(plane.size()));
                c.U16(0);
                c.U16(type);
                layer += Block(5, Chunk(c.s) + packed);
            }
            bank += Block(4, layer);
        }
        // From version 4 on the bank opens with its information chunk (the layer count).
        Writer count;
        count.U16(int(Layers.size()));
        w.Bytes(Block(3, Version == 3 ? bank : Chunk(count.s) + bank));
        return w.s;
    }
};

// Loads from memory with the reader class itself, not the registered one. Exceptions pass through
// to the caller, which the refusal tests rely on.
Owned<TvxInternalPSPBitmap> Read(const std::string& bytes) {
    TStringStream s(bytes);
    Owned<TvxInternalPSPBitmap> b = MakeOwned<TvxInternalPSPBitmap>();
    b->LoadFromStream(&s);
    return b;
}

// The planes differ in the low digit (red 0, green 1, blue 2) and the pixels in the high one, so a
// swapped channel or a shifted pixel shows in the value: the first pixel is 101112, the last
// 606162.
PSPFile RGBFile(int version, int compression) {
    PSPFile f;
    f.Version = version;
    f.Compression = compression;
    // A vector layer first: the reader takes the next raster layer.
    f.Layers.push_back({2, {}});
    f.Layers.push_back({0, {{1, std::string("\x10\x20\x30\x40\x50\x60", 6)},
                            {2, std::string("\x11\x21\x31\x41\x51\x61", 6)},
                            {3, std::string("\x12\x22\x32\x42\x52\x62", 6)}}});
    return f;
}

TEST(PaintShopPro, RGBLayersOfEachVersionAndCompression) {
    for (int version : {3, 5})
        for (int compression : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << "version " << version << " compression " << compression);
            Owned<TvxInternalPSPBitmap> b = Read(RGBFile(version, compression).Bytes());
            ASSERT_EQ(b->Width(), 3);
            ASSERT_EQ(b->Height(), 2);
            EXPECT_EQ(b->Pixels(0, 0), 0xFF101112u);
            EXPECT_EQ(b->Pixels(2, 1), 0xFF606162u);
            EXPECT_NEAR(b->XDotsPerInch(), 101.6, 0.01); // 40 per centimetre
            EXPECT_EQ(b->ImageProperties().Version, uint32_t(version));
        }
}

TEST(PaintShopPro, GreyAndIndexedDepths) {
    PSPFile grey;
    grey.BitDepth = 8;
    grey.Grey = true;
    grey.Compression = 2;
    // The length argument is needed because the plane starts with a zero byte.
    grey.Layers.push_back({0, {{0, std::string("\x00\x80\xFF\x01\x02\x03", 6)}}});
    Owned<TvxInternalPSPBitmap> g = Read(grey.Bytes());
    EXPECT_EQ(g->Pixels(1, 0), 0xFF808080u);
    EXPECT_EQ(g->Pixels(2, 0), 0xFFFFFFFFu);

    PSPFile indexed;
    indexed.BitDepth = 4;
    indexed.Width = 3;
    indexed.Palette = {0xFF0000, 0x00FF00, 0x0000FF};
    // 4 bits: rows of 3 / 2 + 1 = 2 bytes, the high nibble first.
    indexed.Layers.push_back({0, {{0, std::string("\x01\x20\x21\x00", 4)}}});
    // Row 0 is 01 20: indices 0, 1, 2 and an unused nibble, so red, green, blue. Row 1 starts with
    // 21, so its first pixel is index 2, blue.
    Owned<TvxInternalPSPBitmap> p = Read(indexed.Bytes());
    EXPECT_EQ(p->Pixels(0, 0), 0xFFFF0000u);
    EXPECT_EQ(p->Pixels(1, 0), 0xFF00FF00u);
    EXPECT_EQ(p->Pixels(2, 0), 0xFF0000FFu);
    EXPECT_EQ(p->Pixels(0, 1), 0xFF0000FFu);

    PSPFile mono;
    mono.BitDepth = 1;
    mono.Grey = true;
    mono.Width = 10;
    mono.Height = 1;
    // One bit per pixel, high bit first: A0 is 1010 0000, so pixel 0 is white and pixel 1 black.
    // Pixel 9 is the second bit of 40 (0100 0000), white, which shows that the row continues into
    // its second byte.
    mono.Layers.push_back({0, {{0, std::string("\xA0\x40", 2)}}});
    Owned<TvxInternalPSPBitmap> m = Read(mono.Bytes());
    EXPECT_EQ(m->Pixels(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(m->Pixels(1, 0), 0xFF000000u);
    EXPECT_EQ(m->Pixels(9, 0), 0xFFFFFFFFu);
}

TEST(PaintShopPro, RefusedAndDamagedFiles) {
    PSPFile old = RGBFile(5, 0);
    // Version 2 takes the same branches as 5 when written, so only the version field differs from
    // a file that loads.
    old.Version = 2;
    TStringStream s(old.Bytes());
    Owned<TvxInternalPSPBitmap> b = MakeOwned<TvxInternalPSPBitmap>();
    EXPECT_FALSE(b->CanLoadStream(&s));
    // Caught by hand rather than with EXPECT_THROW so that the message text can be compared too.
    try {
        b->LoadFromStream(&s);
        ADD_FAILURE() << "no error";
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Message(), "Cannot load image. Invalid or unexpected PSP image format.");
    }
    PSPFile deep = RGBFile(5, 0);
    deep.BitDepth = 16;
    deep.Grey = true;
    try {
        Read(deep.Bytes());
        ADD_FAILURE() << "no error";
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Message(), "Invalid color format in PSP file.");
    }
    // A size its channel data cannot fill is refused before planes of that size are made.
    for (int compression : {0, 1, 2}) {
        PSPFile big = RGBFile(5, compression);
        // Changes only the stated size: the planes still hold 6 bytes each where 25,000,000 pixels
        // are claimed.
        big.Width = big.Height = 5000;
        EXPECT_THROW(Read(big.Bytes()), EInvalidGraphic) << compression;
    }
    for (int compression : {0, 1, 2}) {
        const std::string whole = RGBFile(5, compression).Bytes();
        // k stops at 15, so the whole file is never tried, and k = 0 gives an empty stream.
        // Uncompressed, the longest cut keeps 463 of 494 bytes and ends one byte into the blue
        // channel's block.
        for (int k = 0; k < 16; ++k) {
            TStringStream cut(whole.substr(0, whole.size() * size_t(k) / 16));
            Owned<TvxInternalPSPBitmap> bitmap = MakeOwned<TvxInternalPSPBitmap>();
            // The picture is filled beforehand to show that a failed load leaves the old content
            // in place.
            testkit::FillSentinel(bitmap.get());
            EXPECT_THROW(bitmap->LoadFromStream(&cut), Exception) << k << "/16";
            EXPECT_TRUE(testkit::HasSentinel(bitmap.get())) << k << "/16";
        }
    }
}

TEST(PaintShopPro, RegisteredClassFallsBackToTheNonImagePicture) {
    InitBitmapFormats();
    InitImageFormats();
    InitTifUnit();
    testkit::TempDir dir;
    testkit::WriteFileBytes(dir.File("good.pspimage"), RGBFile(5, 1).Bytes());
    // Has the readable part of the signature but not the two bytes after it, then only zeros.
    testkit::WriteFileBytes(dir.File("bad.psp"), std::string("Paint Shop Pro Image File") + std::string(40, '\0'));
    Owned<TvxBitmap32> good(NewVxBitmap(dir.File("good.pspimage")));
    good->LoadFromFile(dir.File("good.pspimage"));
    EXPECT_EQ(good->Pixels(0, 0), 0xFF101112u);
    EXPECT_TRUE(Is<TvxPSPBitmap>(good.get()));
    // Refused without a thumbnail: the small picture naming the type.
    Owned<TvxPSPBitmap> bad = MakeOwned<TvxPSPBitmap>();
    testkit::FillSentinel(bad.get());
    bad->LoadFromFile(dir.File("bad.psp"));
    EXPECT_EQ(bad->Width(), 32);
    EXPECT_EQ(bad->Height(), 32);
    // A version 2 file the reader refuses, carrying an EXIF block with a 40 x 30 thumbnail: that is shown.
    const std::string& convert = testkit::Convert;
    // The thumbnail is green and the main picture white, so colour and size both tell which one
    // was shown. Only the EXIF block is extracted for use below.
    testkit::MustRun("cd '" + dir.Path().string() + "' && " + convert + " -size 40x30 xc:green thumb.jpg && " + convert +
                     " -size 400x300 xc:white big.jpg && exiftool -q -overwrite_original '-ThumbnailImage<=thumb.jpg' big.jpg"
                     " && exiftool -b -Exif big.jpg > exif.bin");
    PSPFile old = RGBFile(5, 0);
    old.Version = 2;
    std::string withExif = old.Bytes() + std::string("Exif\0\0", 6) + testkit::ReadFileBytes(dir.File("exif.bin"));
    // Taking the larger of the two sizes means this can only pad, never cut the EXIF data.
    withExif.resize(std::max<size_t>(withExif.size(), 16384), '\0');
    testkit::WriteFileBytes(dir.File("old.psp"), withExif);
    bad->LoadFromFile(dir.File("old.psp"));
    EXPECT_EQ(bad->Width(), 40);
    EXPECT_EQ(bad->Height(), 30);
    // JPEG is lossy, so the low four bits of each colour are masked off: green may be 80 to 8F,
    // red and blue 00 to 0F.
    EXPECT_EQ(bad->Pixels(20, 15) & 0xFFF0F0F0u, 0xFF008000u & 0xFFF0F0F0u) << std::hex << bad->Pixels(20, 15);
    // Pairs with InitTifUnit above. The checks between them are EXPECT, not ASSERT, so a failed
    // one does not skip this call.
    DoneTifUnit();
    // Saving writes JPEG.
    TStringStream out;
    good->SaveToStream(&out);
    // FF D8 is the marker that opens every JPEG stream.
    EXPECT_EQ(out.DataString().substr(0, 2), "\xFF\xD8");
}

} // namespace
} // namespace zf
