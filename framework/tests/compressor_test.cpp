#include <gtest/gtest.h>
#include <zlib.h>

#include "component_stream_fixtures.h"
#include "framework/compressor.h"
#include "framework/float_records.h"
#include "framework/stream_classes.h"
#include "rtl/string_stream.h"

namespace zf {

namespace {

// Inflates with zlib's one-shot call, independently of TCompressor.
std::string Uncompress(const std::string& data, size_t size) {
    std::string out(size, '\0');
    uLongf outSize = static_cast<uLongf>(size);
    int err = uncompress(reinterpret_cast<Bytef*>(out.data()), &outSize,
                         reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()));
    EXPECT_EQ(err, Z_OK);
    out.resize(outSize);
    return out;
}

std::string ComponentBytes() {
    auto root = MakeOwned<TStreamTestRoot>();
    for (int i = 0; i < 500; ++i)
        root->AddItem("item " + std::to_string(i), i);
    return SaveBinary(root.get());
}

} // namespace

TEST(Compressor, CompressStreamInPlaceAndBack) {
    std::string original = ComponentBytes();
    Owned<TMemoryStream> s = StreamOf(original);
    s->SetPosition(17);
    CompressStream(s.get(), s.get(), 9);
    EXPECT_EQ(s->Position(), 0);
    std::string zipped = StreamBytes(s.get());
    ASSERT_GE(zipped.size(), 6u);
    EXPECT_LT(zipped.size(), original.size());
    EXPECT_EQ(static_cast<uint8_t>(zipped[0]), 0x78); // zlib header, deflate with a 32 KiB window
    EXPECT_EQ(((static_cast<uint8_t>(zipped[0]) << 8) | static_cast<uint8_t>(zipped[1])) % 31, 0);
    std::string inflated = Uncompress(zipped, original.size());
    EXPECT_EQ(inflated.substr(0, 4), "TPF0");
    EXPECT_EQ(inflated, original);

    s->SetPosition(5);
    DecompressStream(s.get(), s.get());
    EXPECT_EQ(s->Position(), 0);
    EXPECT_EQ(StreamBytes(s.get()), original);
}

TEST(Compressor, SeparateStreamsAndDataAfterTheZlibStream) {
    std::string original(100000, 'x');
    for (size_t i = 0; i < original.size(); i += 7)
        original[i] = static_cast<char>(i);
    Owned<TMemoryStream> source = StreamOf(original);
    Owned<TMemoryStream> dest = StreamOf("old content that goes");
    CompressStream(source.get(), dest.get());
    EXPECT_EQ(dest->Position(), 0);
    std::string zipped = StreamBytes(dest.get());
    EXPECT_EQ(Uncompress(zipped, original.size()), original);

    // Decompress takes one zlib stream and leaves the source just after it.
    Owned<TMemoryStream> both = StreamOf("ab" + zipped + "tail");
    both->SetPosition(2);
    Owned<TMemoryStream> out = MakeOwned<TMemoryStream>();
    EXPECT_TRUE(TCompressor().Decompress(both.get(), out.get()));
    EXPECT_EQ(StreamBytes(out.get()), original);
    EXPECT_EQ(both->Position(), static_cast<int64_t>(2 + zipped.size()));

    // Empty data compresses to a valid zlib stream of nothing.
    Owned<TMemoryStream> empty = MakeOwned<TMemoryStream>();
    CompressStream(empty.get(), empty.get());
    EXPECT_GT(empty->Size(), 0);
    DecompressStream(empty.get(), empty.get());
    EXPECT_EQ(empty->Size(), 0);
}

TEST(Compressor, InvalidDataIsADecompressionError) {
    std::string zipped;
    {
        Owned<TMemoryStream> s = StreamOf(ComponentBytes());
        CompressStream(s.get(), s.get());
        zipped = StreamBytes(s.get());
    }
    std::string corrupt = zipped;
    corrupt[zipped.size() / 2] ^= 0x55;
    corrupt[zipped.size() / 2 + 1] ^= 0x55;
    struct Case {
        const char* What;
        std::string Bytes;
    } cases[] = {
        {"no zlib header", ComponentBytes()},
        {"empty", ""},
        {"truncated", zipped.substr(0, zipped.size() / 2)},
        {"header only", zipped.substr(0, 2)},
        {"corrupt", corrupt},
        {"wrong checksum", zipped.substr(0, zipped.size() - 1) + static_cast<char>(zipped.back() ^ 1)},
    };
    for (const Case& c : cases) {
        Owned<TMemoryStream> s = StreamOf(c.Bytes);
        try {
            DecompressStream(s.get(), s.get());
            ADD_FAILURE() << c.What;
        } catch (const EDecompressionError& e) {
            EXPECT_FALSE(e.Message().empty()) << c.What;
        }
    }
    Owned<TMemoryStream> s = StreamOf("TPF0 not compressed");
    try {
        DecompressStream(s.get(), s.get());
        FAIL();
    } catch (const EDecompressionError& e) {
        EXPECT_EQ(e.Message(), "incorrect header check");
    }
}

TEST(Compressor, OutputIsBoundedByTheInputSize) {
    // About 1 KB of zlib data that would inflate to 8 MB of zeros.
    std::string zeros(8 << 20, '\0');
    uLongf size = compressBound(static_cast<uLong>(zeros.size()));
    std::string bomb(size, '\0');
    ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(bomb.data()), &size, reinterpret_cast<const Bytef*>(zeros.data()),
                        static_cast<uLong>(zeros.size()), 9),
              Z_OK);
    bomb.resize(size);
    ASSERT_LT(bomb.size(), 10000u);
    const int64_t limit = TCompressor::DecompressLimit(static_cast<int64_t>(bomb.size()));
    EXPECT_LT(limit, static_cast<int64_t>(zeros.size()));

    Owned<TMemoryStream> s = StreamOf(bomb);
    try {
        DecompressStream(s.get(), s.get());
        FAIL();
    } catch (const EDecompressionError& e) {
        EXPECT_EQ(e.Message(), "Decompressed data exceeds the limit of " + std::to_string(limit) + " bytes");
    }
    EXPECT_EQ(StreamBytes(s.get()), bomb); // the content is replaced only by a whole result

    // The same data inflates whole under a limit that allows it, and the ceiling holds for huge inputs.
    Owned<TMemoryStream> source = StreamOf(bomb);
    Owned<TMemoryStream> out = MakeOwned<TMemoryStream>();
    EXPECT_TRUE(TCompressor().Decompress(source.get(), out.get(), static_cast<int64_t>(zeros.size())));
    EXPECT_EQ(out->Size(), static_cast<int64_t>(zeros.size()));
    EXPECT_EQ(TCompressor::DecompressLimit(int64_t(1) << 40), TCompressor::MaxOutput);
    EXPECT_EQ(TCompressor::DecompressLimit(0), 65536);
}

TEST(StreamClasses, CopyFromZeroCopiesTheWholeSource) {
    Owned<TStringStream> source = MakeOwned<TStringStream>("0123456789");
    source->SetPosition(4);
    auto dest = MakeOwned<TDataMemoryStream>();
    dest->WriteBuffer("ab", 2);
    EXPECT_EQ(dest->CopyFrom(source.get(), 0), 10);
    EXPECT_EQ(StreamBytes(dest.get()), "ab0123456789");
    EXPECT_EQ(source->Position(), 10);

    source->SetPosition(6);
    EXPECT_EQ(dest->CopyFrom(source.get(), 3), 3);
    EXPECT_EQ(StreamBytes(dest.get()), "ab0123456789678");

    source->SetPosition(8);
    EXPECT_THROW(dest->CopyFrom(source.get(), 5), EReadError);

    // Larger than the buffer: several rounds through the one buffer.
    std::string big(TDataMemoryStream::MaxBufferSize + 12345, '\0');
    for (size_t i = 0; i < big.size(); i += 4096)
        big[i] = static_cast<char>(i / 4096);
    Owned<TMemoryStream> bigSource = StreamOf(big);
    auto bigDest = MakeOwned<TDataMemoryStream>();
    EXPECT_EQ(bigDest->CopyFrom(bigSource.get(), 0), static_cast<int64_t>(big.size()));
    EXPECT_TRUE(StreamBytes(bigDest.get()) == big);

    auto model = MakeOwned<TModelStream>();
    auto audio = MakeOwned<TAudioStream>();
    EXPECT_TRUE(model->InheritsFrom(TMemoryStream::StaticClass()));
    EXPECT_TRUE(audio->InheritsFrom(TMemoryStream::StaticClass()));
}

TEST(FloatRecords, Makers) {
    TRectSingle r = RectSingleRect(TRect{1, -2, 3, 4});
    EXPECT_EQ(r.Left, 1.0f);
    EXPECT_EQ(r.Top, -2.0f);
    EXPECT_EQ(r.Right, 3.0f);
    EXPECT_EQ(r.Bottom, 4.0f);
    TRectSingle s = RectSingle(0.5f, 1.5f, 2.5f, 3.5f);
    EXPECT_EQ(s.Bottom, 3.5f);
    EXPECT_EQ(PointDouble(0.1, 0.2).Y, 0.2);
    EXPECT_EQ(PointSingle(0.1f, 0.2f).X, 0.1f);
}

} // namespace zf
