#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "component_stream_fixtures.h"
#include "framework/component_text.h"
#include "framework/filer.h"

namespace zf {

namespace {

std::string TextOf(const std::string& binary) {
    Owned<TMemoryStream> in = StreamOf(binary);
    Owned<TMemoryStream> out = MakeOwned<TMemoryStream>();
    ComponentBinaryToText(in.get(), out.get());
    return StreamBytes(out.get());
}

std::string BinaryOf(const std::string& text) {
    Owned<TMemoryStream> in = StreamOf(text);
    Owned<TMemoryStream> out = MakeOwned<TMemoryStream>();
    ComponentTextToBinary(in.get(), out.get());
    return StreamBytes(out.get());
}

} // namespace

TEST(ComponentText, FloatTexts) {
    struct Case {
        long double Value;
        const char* Text;
    } cases[] = {
        {1.5L, " 1.5000000000000000E+0000"},      {0.0L, " 0.0000000000000000E+0000"},
        {-2.5e-10L, "-2.5000000000000000E-0010"}, {1.0L / 3.0L, " 3.3333333333333333E-0001"},
        {1e300L, " 1.0000000000000000E+0300"},    {1e-4000L, " 1.0000000000000000E-4000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComponentFloatText(c.Value), c.Text);

    // Infinities and NaN have texts of their own, read back as floats.
    EXPECT_EQ(ComponentFloatText(-std::numeric_limits<long double>::infinity()), "-Inf");
    std::string binary = BinaryOf("object X\r\n  P = -Inf\r\n  Q = +Inf\r\n  R = Nan\r\nend\r\n");
    EXPECT_EQ(TextOf(binary), "object X\r\n  P = -Inf\r\n  Q = +Inf\r\n  R = Nan\r\nend\r\n");
    Owned<TMemoryStream> s = StreamOf(binary.substr(binary.find("\x01P") + 2));
    TReader reader(s.get());
    EXPECT_EQ(reader.ReadFloat(), -std::numeric_limits<long double>::infinity());
}

TEST(ComponentText, ObjectLayout) {
    auto root = MakeOwned<TStreamTestRoot>();
    root->SetName("Root");
    root->Count = -7;
    root->Ratio = 1.5;
    root->Caption = "ab'c";
    root->Title = "a\r\nb";
    root->Style = {ssBold, ssUnderline};
    root->Sub()->Width = 3;
    root->AddItem("one", 1);
    root->AddItem("", 2);
    EXPECT_EQ(TextOf(SaveBinary(root.get())), "object Root: TStreamTestRoot\r\n"
                                              "  Count = -7\r\n"
                                              "  Ratio =  1.5000000000000000E+0000\r\n"
                                              "  Style = [ssBold, ssUnderline]\r\n"
                                              "  Caption = 'ab''c'\r\n"
                                              "  Title = 'a'#13#10'b'\r\n"
                                              "  Sub.Width = 3\r\n"
                                              "  Items = <  \r\n"
                                              "    item\r\n"
                                              "      Caption = 'one'\r\n"
                                              "      Value = 1\r\n"
                                              "    end  \r\n"
                                              "    item\r\n"
                                              "      Value = 2\r\n"
                                              "    end>\r\n"
                                              "end\r\n");

    auto unnamed = MakeOwned<TStreamTestRoot>();
    unnamed->Ratio = 0;
    EXPECT_EQ(TextOf(SaveBinary(unnamed.get())), "object TStreamTestRoot\r\n"
                                                 "  Ratio =  0.0000000000000000E+0000\r\n"
                                                 "  Items = <>\r\n"
                                                 "end\r\n");
}

TEST(ComponentText, QuotedTexts) {
    struct Case {
        std::string Value;
        bool Wide;
        const char* Text;
    } cases[] = {
        {"ab'c", false, "'ab''c'"},
        {"a\r\nb", false, "'a'#13#10'b'"},
        {"", false, "''"},
        {"\t", false, "#9"},
        {"caf\xC3\xA9", false, "'caf'#195#169"}, // ansi texts: their bytes
        {"caf\xC3\xA9", true, "'caf'#233"},      // wide texts: UTF-16 code units
        {"\xE2\x82\xAC!", true, "#8364'!'"},
        {"\xF0\x9F\x98\x80", true, "#55357#56832"},
        {"~ ", false, "'~ '"},
        {"\x7F", false, "#127"},
    };
    for (const Case& c : cases) {
        std::string binary = std::string("TPF0\x01X\x00\x01P", 9);
        Owned<TMemoryStream> s = StreamOf(binary);
        s->SetPosition(s->Size());
        {
            TWriter w(s.get());
            if (c.Wide)
                w.WriteWideString(c.Value);
            else
                w.WriteString(c.Value);
            w.WriteListEnd();
            w.WriteListEnd();
        }
        std::string text = TextOf(StreamBytes(s.get()));
        EXPECT_EQ(text, std::string("object X\r\n  P = ") + c.Text + "\r\nend\r\n") << c.Text;
        // And back, byte for byte.
        EXPECT_EQ(Hex(BinaryOf(text)), Hex(StreamBytes(s.get()))) << c.Text;
    }
    // A wide text whose codes all fit a byte and form UTF-8 comes back as an ansi text.
    EXPECT_EQ(Hex(BinaryOf("object X\r\n  P = 'ab'\r\nend\r\n")), Hex(std::string("TPF0\x01X\x00\x01P\x06\x02"
                                                                                  "ab\x00\x00",
                                                                                  15)));
}

TEST(ComponentText, ListsBinaryAndOtherValues) {
    Owned<TMemoryStream> s = StreamOf(std::string("TPF0\x01X\x00", 7));
    s->SetPosition(s->Size());
    {
        TWriter w(s.get());
        w.WriteStr("L");
        w.WriteListBegin();
        w.WriteInteger(1);
        w.WriteListBegin();
        w.WriteListEnd();
        w.WriteListBegin();
        w.WriteIdent("x");
        w.WriteListEnd();
        w.WriteListEnd();
        w.WriteStr("B");
        std::string bytes(40, '\0');
        for (int i = 0; i < 40; ++i)
            bytes[i] = static_cast<char>(i * 7);
        w.WriteBinary(bytes.data(), 40);
        w.WriteStr("E");
        w.WriteBinary(nullptr, 0);
        w.WriteStr("T");
        w.WriteBoolean(true);
        w.WriteStr("F");
        w.WriteBoolean(false);
        w.WriteStr("N");
        w.WriteIdent("nil");
        w.WriteStr("S");
        w.WriteValue(vaSet);
        w.WriteStr("");
        w.WriteStr("I");
        w.WriteInteger(int64_t(1) << 40);
        w.WriteStr("U");
        w.WriteUTF8String("\xE2\x82\xAC");
        w.WriteStr("Q");
        w.WriteUnicodeString("q");
        w.WriteListEnd();
        w.WriteStr("TChild");
        w.WriteStr("C");
        w.WriteListEnd();
        w.WriteListEnd();
        w.WriteListEnd();
    }
    std::string binary = StreamBytes(s.get());
    std::string text = TextOf(binary);
    EXPECT_EQ(text, "object X\r\n"
                    "  L = (\r\n"
                    "    1\r\n"
                    "    (    )\r\n"
                    "    (\r\n"
                    "      x\r\n"
                    "    )\r\n"
                    "  )\r\n"
                    "  B = {\r\n"
                    "    00070E151C232A31383F464D545B626970777E858C939AA1A8AFB6BDC4CBD2D9\r\n"
                    "    E0E7EEF5FC030A11\r\n"
                    "  }\r\n"
                    "  E = {\r\n"
                    "  }\r\n"
                    "  T = True\r\n"
                    "  F = False\r\n"
                    "  N = nil\r\n"
                    "  S = []\r\n"
                    "  I = 1099511627776\r\n"
                    "  U = #8364\r\n"
                    "  Q = 'q'\r\n"
                    "  object C: TChild\r\n"
                    "  end\r\n"
                    "end\r\n");
    // Back to binary: the same, except the UTF-8 and unicode texts, which come back as wide and ansi texts.
    std::string back = BinaryOf(text);
    std::string expected = binary;
    size_t u = expected.find("\x01U\x14");
    expected.replace(u, 3 + 4 + 3, std::string("\x01U\x12\x01\x00\x00\x00\xAC\x20", 9));
    size_t q = expected.find("\x01Q\x15");
    expected.replace(q, 3 + 4 + 2, std::string("\x01Q\x06\x01q", 5));
    EXPECT_EQ(Hex(back), Hex(expected));
}

TEST(ComponentText, ValuesWithoutTextFormAreRefused) {
    for (TValueType tag : {vaSingle, vaCurrency, vaDate, vaQWord}) {
        std::string binary = std::string("TPF0\x01X\x00\x01P", 9) + static_cast<char>(tag) +
                             std::string(8, '\0') + std::string(2, '\0');
        try {
            TextOf(binary);
            ADD_FAILURE() << tag;
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), "Invalid property type from streamed property: " + std::to_string(tag));
        }
    }
}

TEST(ComponentText, BinaryTextBinaryRoundTripsByteForByte) {
    auto root = MakeOwned<TStreamTestRoot>();
    root->SetName("Root");
    root->Count = 42;
    root->Big = -5000000000LL;
    root->Ratio = 0.1; // 17 digits pin down a double, not an extended
    root->Scale = 0.3f;
    root->Precise = 0.25L;
    root->Align = saCenter;
    root->Style = {ssItalic, ssStrike};
    root->Enabled = false;
    root->Letter = '\'';
    root->Caption = std::string(300, 'c') + "\xC3\xA9";
    root->Title = "wide \xE2\x82\xAC text";
    root->Data = int64_t(-3); // (a variant text is a wide text: ASCII ones come back as ansi texts)
    root->Sub()->Width = -1;
    root->Sub()->Ratio = 1e-300;
    root->AddItem("one", 1);
    root->AddItem("two \xE2\x82\xAC", 100000);
    std::string binary = SaveBinary(root.get());
    std::string text = TextOf(binary);
    EXPECT_EQ(Hex(BinaryOf(text)), Hex(binary)) << text;
}

TEST(ComponentText, TextReaderIsTolerantOfLayout) {
    std::string text = "OBJECT  Root :TStreamTestRoot Count=5 Caption='a'+\r\n   'b'#33 +\n#34\n"
                       "  Items=<item Value=$10 end item end> Ratio=-1.5E3 Style=[ ssBold ,ssItalic ] END";
    auto root = MakeOwned<TStreamTestRoot>();
    Owned<TMemoryStream> s = StreamOf(BinaryOf(text));
    ReadComponent(s.get(), root.get());
    EXPECT_EQ(root->Name(), "Root");
    EXPECT_EQ(root->Count, 5);
    EXPECT_EQ(root->Caption, "ab!\"");
    ASSERT_EQ(root->Items()->Count(), 2);
    EXPECT_EQ(static_cast<TStreamTestItem*>(root->Items()->Items(0))->Value, 16);
    EXPECT_EQ(root->Ratio, -1500);
    EXPECT_TRUE(root->Style == (TStreamStyles{ssBold, ssItalic}));
}

TEST(ComponentText, MalformedTextIsAParserError) {
    struct Case {
        std::string Text;
        std::string Message;
    } cases[] = {
        {"", "\"object\" expected"},
        {"thing X: T end", "\"object\" expected"},
        {"object X: T\n  Count = ;\nend", "Invalid property value"},
        {"object X: T\n  Count = ", "Invalid property value"},
        {"object X: T\n  Count 5\nend", "\"=\" expected"},
        {"object X: T\n  Caption = 'abc\nend", "Unterminated string"},
        {"object X: T\n  Caption = 'a' + 5\nend", "String expected"},
        {"object X: T\n  Caption = #\nend", "Invalid property value"},
        {"object X: T\n  Caption = #1114112\nend", "Invalid property value"},
        {"object X: T\n  B = {0G}\nend", "Invalid binary value"},
        {"object X: T\n  B = {012}\nend", "Invalid binary value"},
        {"object X: T\n  B = {01", "Unterminated byte value"},
        {"object X: T\n  S = [a b]\nend", "\",\" expected"},
        {"object X: T\n  S = [a, 1]\nend", "Identifier expected"},
        {"object X: T\n  L = (1 2", "\")\" expected"},
        {"object X: T\n  C = <thing end>\nend", "\"item\" expected"},
        {"object X: T\n  C = <item Value = 1>\nend", "\"end\" expected"},
        {"object X: T\n  Count = 99999999999999999999\nend", "Invalid integer number: 99999999999999999999"},
        {"object X: T\n  Count = 1\n", "\"end\" expected"},
        {"object X: T\n  L = " + std::string(100000, '(') + "\nend", "Nesting too deep"},
        {"object X: T\n" + std::string(2000, 'o') + " = 1\nend", "Identifier too long"},
    };
    for (const Case& c : cases) {
        try {
            BinaryOf(c.Text);
            ADD_FAILURE() << c.Text.substr(0, 60);
        } catch (const EParserError& e) {
            EXPECT_THAT(e.Message(), ::testing::StartsWith(c.Message)) << c.Text.substr(0, 60);
            EXPECT_THAT(e.Message(), ::testing::HasSubstr("stream offset"));
        }
    }
}

} // namespace zf
