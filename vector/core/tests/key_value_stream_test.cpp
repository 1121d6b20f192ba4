/*
 * Checks how key/value lists are stored, byte for byte and by reading them back. A text is one
 * length byte followed by its bytes, and a null value type closes the list.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/filer.h"
#include "rtl/exceptions.h"
#include "rtl/memory_stream.h"
#include "vector/core/key_value_stream.h"

namespace zf {

namespace {

// The size is passed along because the data contains zero bytes.
std::string Bytes(TMemoryStream* stream) {
    return std::string(static_cast<const char*>(stream->Memory()), static_cast<size_t>(stream->Size()));
}

} // namespace

// The head of a stored key/value list: signature, root class and name, then one named value.
TEST(VxKeyValueStream, ByteLayout) {
    auto stream = MakeOwned<TMemoryStream>();
    {
        // The inner block destroys the writer, which buffers its output, before the stream is
        // examined.
        auto writer = MakeOwned<TWriter>(stream.get());
        writer->WriteSignature();
        vxWriteShortStr(writer.get(), "Root");
        vxWriteShortStr(writer.get(), "");
        vxWriteShortStr(writer.get(), "Visible");
        vxWriteValueType(writer.get(), vaFalse);
        vxWriteValueType(writer.get(), vaNull);
    }
    // The length 20 is needed, or the literal would end at its first zero byte: 4 + 5 + 1 + 8 + 1
    // + 1.
    EXPECT_EQ(Bytes(stream.get()), std::string("TPF0\x04Root\x00\x07Visible\x08\x00", 20));

    stream->SetPosition(0);
    auto reader = MakeOwned<TReader>(stream.get());
    reader->ReadSignature();
    EXPECT_EQ(vxReadShortStr(reader.get()), "Root");
    EXPECT_EQ(vxReadShortStr(reader.get()), "");
    EXPECT_EQ(vxReadShortStr(reader.get()), "Visible");
    EXPECT_EQ(reader->ReadValue(), vaFalse);
    EXPECT_TRUE(reader->EndOfList());
}

// The limit counts bytes, not characters: 300 bytes are stored as 255 after a length byte of 255.
TEST(VxKeyValueStream, LongTextsAreCutAt255Bytes) {
    const std::string cases[] = {std::string(255, 'a'), std::string(300, 'b'), "\xC3\xA9t\xC3\xA9", "x"};
    for (const std::string& text : cases) {
        auto stream = MakeOwned<TMemoryStream>();
        {
            auto writer = MakeOwned<TWriter>(stream.get());
            vxWriteShortStr(writer.get(), text);
        }
        std::string expected = text.substr(0, 255);
        std::string bytes = Bytes(stream.get());
        ASSERT_EQ(bytes.size(), expected.size() + 1);
        // A signed char would turn the length 255 into -1.
        EXPECT_EQ(static_cast<uint8_t>(bytes[0]), expected.size());
        stream->SetPosition(0);
        auto reader = MakeOwned<TReader>(stream.get());
        EXPECT_EQ(vxReadShortStr(reader.get()), expected);
    }
}

TEST(VxKeyValueStream, ShortReadRaises) {
    auto stream = MakeOwned<TMemoryStream>();
    // The length byte promises 5 bytes but only 2 follow. The literal is split because a and b are
    // hex digits and would join the escape.
    stream->WriteBuffer("\x05"
                        "ab",
                        3);
    stream->SetPosition(0);
    auto reader = MakeOwned<TReader>(stream.get());
    EXPECT_THROW(vxReadShortStr(reader.get()), EReadError);
}

} // namespace zf
