/*
 * Checks the conversion of component streams from binary to XML and back. ToXML and ToBinary wrap
 * the two conversions so that a test can chain them on plain strings, and equality after a round
 * trip is the main proof that no value lost its kind or width. The input is a stream written by a
 * Free Pascal program at run time, one built with TWriterCracker, or bytes and XML put together by
 * hand. The Pascal writer and xmllint serve as judges that do not depend on the converter itself.
 */
#include "framework/component_xml.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/component_text.h"
#include "rtl/memory_stream.h"
#include "rtl/string_stream.h"
#include "testkit/pascal_reference.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

// Takes two digits per byte, so "0610" gives the bytes 0x06 and 0x10. The condition i + 1 < size
// yields no bytes for empty text and drops a lone last digit; written as i < size - 1 it would
// wrap around for an empty string.
std::string FromHex(const std::string& hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

std::string ToXML(const std::string& binary) {
    TStringStream in(binary), out("");
    ObjectBinaryToXML(&in, &out);
    return out.DataString();
}

std::string ToBinary(const std::string& xml) {
    TStringStream in(xml), out("");
    ObjectXMLToBinary(&in, &out);
    return out.DataString();
}

// A stream with every kind from 0 to 18, written value by value by Free Pascal's own binary writer.
const std::string& PascalStream() {
    // The first argument holds the statements, the second the declarations they use. As a static
    // local the text is produced for the first caller and kept, so the Pascal program runs once
    // per test process. It prints hexadecimal because raw zeros and line ends might not survive
    // the way through standard output. A value changed here must also be changed in the XML that
    // ValuesAreWrittenAsTheyRead expects.
    static const std::string hex = testkit::RunPascal(testkit::PascalProgram(R"(
  S := TMemoryStream.Create;
  W := TBinaryObjectWriter.Create(S, 4096);
  Root := TComponent.Create(nil); Root.Name := 'Root';
  Child := TComponent.Create(Root); Child.Name := 'Child';
  for i := 0 to 39 do B[i] := i * 7;
  W.WriteSignature;
  W.BeginComponent(Root, [], 0);
  W.BeginProperty('Nothing'); W.WriteIdent('Null'); W.EndProperty;
  W.BeginProperty('Lines'); W.BeginList; W.WriteString('one'); W.WriteInteger(2);
    W.BeginList; W.WriteString('deep'); W.EndList; W.EndList; W.EndProperty;
  W.BeginProperty('Small'); W.WriteInteger(-5); W.EndProperty;
  W.BeginProperty('Medium'); W.WriteInteger(-1000); W.EndProperty;
  W.BeginProperty('Large'); W.WriteInteger(100000); W.EndProperty;
  W.BeginProperty('Ratio'); W.WriteFloat(0.1); W.EndProperty;
  W.BeginProperty('Third'); W.WriteFloat(1/3); W.EndProperty;
  W.BeginProperty('Caption'); W.WriteString('<&''''>"'#9'caf'#233#127#128); W.EndProperty;
  W.BeginProperty('Control'); W.WriteString('a'#1'b'#0); W.EndProperty;
  W.BeginProperty('Align'); W.WriteIdent('alClient'); W.EndProperty;
  W.BeginProperty('Off'); W.WriteBoolean(False); W.EndProperty;
  W.BeginProperty('On'); W.WriteBoolean(True); W.EndProperty;
  W.BeginProperty('Data'); W.WriteBinary(B, 40); W.EndProperty;
  W.BeginProperty('Short'); W.WriteBinary(B, 31); W.EndProperty;
  W.BeginProperty('Style'); W.WriteSet(LongInt([rsBold, rsStrike]), TypeInfo(TRefStyle)); W.EndProperty;
  W.BeginProperty('NoStyle'); W.WriteSet(0, TypeInfo(TRefStyle)); W.EndProperty;
  W.BeginProperty('Long'); W.WriteString(StringOfChar('x', 300)); W.EndProperty;
  W.BeginProperty('Ref'); W.WriteIdent('nil'); W.EndProperty;
  W.BeginProperty('Items'); W.BeginCollection;
    W.BeginList; W.BeginProperty('Text'); W.WriteString('first'); W.EndProperty; W.EndList;
    W.BeginList; W.BeginProperty('Value'); W.WriteInteger(7); W.EndProperty; W.EndList;
    W.EndList; W.EndProperty;
  W.BeginProperty('Thin'); W.WriteSingle(0.1); W.EndProperty;
  W.BeginProperty('Price'); W.WriteCurrency(-12.3456); W.EndProperty;
  W.BeginProperty('When'); W.WriteDate(EncodeDate(2024, 3, 5) + EncodeTime(13, 45, 30, 250)); W.EndProperty;
  W.BeginProperty('Old'); W.WriteDate(EncodeDate(1850, 1, 2) + EncodeTime(6, 0, 0, 0)); W.EndProperty;
  W.BeginProperty('Wide'); W.WriteWideString(WideString('Gr'#$00FC#$00DF'e '#$4E2D#$6587)); W.EndProperty;
  W.BeginProperty('EmptyWide'); W.WriteWideString(''); W.EndProperty;
  W.EndList;
  W.BeginComponent(Child, [ffInherited, ffChildPos], 3);
  W.BeginProperty('Tag'); W.WriteInteger(1); W.EndProperty;
  W.EndList;
  W.EndList;
  W.EndList;
  W.Free;
  SetLength(Hex, S.Size * 2);
  BinToHex(PChar(S.Memory), PChar(Hex), S.Size);
  Write(Hex);
)",
                                                                             R"(
type
  TRefStyle = (rsBold, rsItalic, rsUnderline, rsStrike);
var
  S: TMemoryStream; W: TBinaryObjectWriter; Root, Child: TComponent; B: array[0..39] of Byte; i: Integer;
  Hex: string;
)"));
    // Decoded once too, so the returned reference stays valid until the program ends.
    static const std::string bytes = FromHex(hex);
    return bytes;
}

TEST(ComponentXML, FreePascalsStreamComesBackByteForByte) {
    const std::string binary = PascalStream();
    // Guards against a missing or cut-off reference stream: the Long string takes 300 bytes and
    // the two binary values 71 more. ASSERT stops the test here, before two empty strings could
    // compare as equal.
    ASSERT_GT(binary.size(), 400u);
    const std::string xml = ToXML(binary);
    // Well-formed, and said to be UTF-8.
    testkit::TempDir dir;
    testkit::WriteFileBytes(dir.File("stream.xml"), xml);
    // With --noout xmllint prints nothing for a well-formed file, and 2>&1 adds its error output
    // to the text, so an empty result means no complaint.
    EXPECT_EQ(testkit::MustRunTool("xmllint --noout '" + dir.File("stream.xml") + "' 2>&1"), "");
    // rfind with start position 0 can match only at the very beginning, which makes this a
    // starts-with test.
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<TComponent name=\"Root\" type=\"object\">\r\n", 0),
              0u);
    // Byte equality also pins the width of each number: -5 has to return as the one-byte kind and
    // -1000 as the two-byte kind, which is why the XML says shortint and smallint.
    EXPECT_EQ(ToBinary(xml), binary);
    // Through text and back once more: the same XML.
    EXPECT_EQ(ToXML(ToBinary(xml)), xml);
}

TEST(ComponentXML, ValuesAreWrittenAsTheyRead) {
    // Old is day -18259 plus 0.25, which is -18258.75. Split at the decimal point that is day
    // -18258, one day later, with the time 0.75, hence 18:00.
    const std::string xml = ToXML(PascalStream());
    // Control goes out as hexadecimal because XML 1.0 cannot hold the characters 0 and 1, not even
    // as references. In Caption the bytes 233 and 128 become C3 A9 and C2 80, the UTF-8 of the
    // code points with the same numbers. The 31 bytes of Short stay on one line of 62 digits,
    // while the 40 bytes of Data are broken after 32 bytes, or 64 digits. Thin is written with the
    // precision of a single: 0.1, not the 0.10000000149 it would be as a double.
    const char* expected[] = {
        "  <Nothing type=\"null\">Null</Nothing>\r\n",
        "  <Lines type=\"list\">\r\n    <Lines.item type=\"string\">one</Lines.item>\r\n"
        "    <Lines.item type=\"shortint\">2</Lines.item>\r\n    <Lines.item type=\"list\">\r\n"
        "      <Lines.item.item type=\"string\">deep</Lines.item.item>\r\n    </Lines.item>\r\n  </Lines>\r\n",
        "  <Small type=\"shortint\">-5</Small>\r\n",
        "  <Medium type=\"smallint\">-1000</Medium>\r\n",
        "  <Large type=\"longint\">100000</Large>\r\n",
        "  <Caption type=\"string\">&lt;&amp;&apos;&apos;&gt;&quot;&#9;caf\xC3\xA9\x7F\xC2\x80</Caption>\r\n",
        "  <Control type=\"string\" encoding=\"hex\">61016200</Control>\r\n",
        "  <Align type=\"identifier\">alClient</Align>\r\n",
        "  <Off type=\"boolean\">False</Off>\r\n",
        "  <On type=\"boolean\">True</On>\r\n",
        "  <Short type=\"binary\">00070E151C232A31383F464D545B626970777E858C939AA1A8AFB6BDC4CBD2</Short>\r\n",
        "  <Data type=\"binary\">\r\n00070E151C232A31383F464D545B626970777E858C939AA1A8AFB6BDC4CBD2D9\r\n"
        "E0E7EEF5FC030A11\r\n</Data>\r\n",
        "  <Style type=\"set\">[rsBold, rsStrike]</Style>\r\n",
        "  <NoStyle type=\"set\">[]</NoStyle>\r\n",
        "  <Ref type=\"nil\">nil</Ref>\r\n",
        "  <Items type=\"collection\">\r\n<Items.item>\r\n      <Text type=\"string\">first</Text>\r\n</Items.item>\r\n",
        "  <Ratio type=\"float\">0.1</Ratio>\r\n",
        "  <Thin type=\"single\">0.1</Thin>\r\n",
        "  <Price type=\"currency\">-12.3456</Price>\r\n",
        "  <When type=\"date\">2024-03-05T13:45:30.250</When>\r\n",
        // Free Pascal's sum of a date before 1899-12-30 and a time: the day after at the time before midnight.
        "  <Old type=\"date\">1850-01-03T18:00:00</Old>\r\n",
        "  <Wide type=\"widestring\">Gr\xC3\xBC\xC3\x9F" "e \xE4\xB8\xAD\xE6\x96\x87</Wide>\r\n",
        "  <EmptyWide type=\"widestring\"></EmptyWide>\r\n",
        "  <TComponent name=\"Child\" type=\"inherited\" order=\"3\">\r\n    <Tag type=\"shortint\">1</Tag>\r\n"
        "  </TComponent>\r\n</TComponent>\r\n",
    };
    // Each piece is searched from the start of the XML, so the order of the table need not follow
    // the stream.
    for (const char* piece : expected)
        EXPECT_NE(xml.find(piece), std::string::npos) << piece << "\n---\n" << xml;
}

TEST(ComponentXML, WiderKindsAndOrderedItemsAreCarriedToo) {
    TMemoryStream stream;
    TWriterCracker w(&stream);
    w.WriteSignature();
    // The flags are a set stored as a bit mask, so ffInline is passed as the bit at its position.
    // It comes out as type="inline".
    w.WritePrefix(1 << ffInline, 0);
    w.WriteStr("TThing");
    // An empty instance name leaves the name attribute out, as the tag checked below shows.
    w.WriteStr("");
    w.WriteStr("Huge");
    // 2 to the power of 40 does not fit 32 bits, so the 64-bit kind has to be used.
    w.WriteInteger(int64_t{1} << 40); // kind 19
    w.WriteStr("Text");
    w.WriteUTF8String("Gr\xC3\xBC\xC3\x9F" "e");
    w.WriteStr("Uni");
    w.WriteUnicodeString("\xE4\xB8\xAD");
    w.WriteStr("Big");
    // 18446744073709551615 is beyond a signed 64-bit number. Its XML text is not looked at; like
    // Uni it is covered by the byte comparison at the end.
    w.WriteUInt64(~uint64_t{0});
    w.WriteStr("Items");
    w.WriteValue(vaCollection);
    // An integer ahead of an item's list is the order of that item.
    w.WriteInteger(4);
    w.WriteListBegin();
    w.WriteStr("A");
    w.WriteInteger(1);
    // The four ends close, in turn, the item, the collection, the component's properties and its
    // empty list of children.
    w.WriteListEnd();
    w.WriteListEnd();
    w.WriteListEnd();
    w.WriteListEnd();
    // The size is passed because the stream contains zero bytes, at which a plain C string would
    // end.
    const std::string binary(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
    const std::string xml = ToXML(binary);
    EXPECT_NE(xml.find("<TThing type=\"inline\">"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<Huge type=\"int64\">1099511627776</Huge>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<Text type=\"utf8string\">Gr\xC3\xBC\xC3\x9F" "e</Text>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<Items.item order=\"4\">"), std::string::npos) << xml;
    EXPECT_EQ(ToBinary(xml), binary);
}

// A date value of a stream from outside need not be a date: no number, an infinity, days past the year 9999
// or before the year 1 are written as their number after the "#" and read back.
TEST(ComponentXML, ADateThatIsNoDateIsWrittenAsItsNumber) {
    // The last two cases lie one day outside either end of the range, so a limit that is off by
    // one shows up.
    const struct {
        const char* Bytes; // the value's eight bytes, little-endian
        const char* Text;
    } cases[] = {
        {"FFFFFFFFFFFFFFFF", "#NaN"},
        {"000000000000F07F", "#INF"},
        {"000000000000F0FF", "#-INF"},
        {"0000000000003043", "#4503599627370496"},
        {"0000000041924641", "#2958466"},  // 10000-01-01
        {"00000000B42A25C1", "#-693594"}, // the day before 0001-01-01
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        // A whole stream by hand: signature, class name with its length 6, empty instance name,
        // property name with its length 4, kind 0x11 (17, the date), the eight bytes of the value,
        // then two zeros that end the properties and the children. FromHex supplies the zeros
        // because a C literal would stop at them.
        const std::string binary = "TPF0" + FromHex("06") + "TThing" + FromHex("00") + FromHex("04") + "When" +
                                   FromHex("11") + FromHex(c.Bytes) + FromHex("0000");
        const std::string xml = ToXML(binary);
        testkit::TempDir dir;
        testkit::WriteFileBytes(dir.File("date.xml"), xml);
        EXPECT_EQ(testkit::MustRunTool("xmllint --xpath 'string(/TThing/When)' '" + dir.File("date.xml") + "' 2>&1"),
                  c.Text + std::string("\n"));
        // Back to the same value (any no-number is the one no-number).
        EXPECT_EQ(ToXML(ToBinary(xml)), xml);
        // The XML carries only the word NaN, not the sign and payload bits of this particular
        // pattern, so byte equality is asked of the other cases alone.
        if (std::string(c.Text) != "#NaN") EXPECT_EQ(ToBinary(xml), binary);
    }
}

TEST(ComponentXML, TheReadingSideTakesHandWrittenTextAndRefusesBrokenText) {
    // Properties after child objects, blanks and comments between them, the locale's date text.
    const std::string xml = "<?xml version=\"1.0\"?>\n<TThing name=\"A\" type=\"object\">\n"
                            "  <TChild type=\"object\"><Tag type=\"longint\">1</Tag></TChild>\n  <!-- note -->\n"
                            "  <Caption type=\"string\">x</Caption>\n  <Untyped>ignored</Untyped>\n"
                            "  <Flag type=\"Boolean\">true</Flag>\n</TThing>\n";
    // The binary form stores a component's properties before its children, so Caption and Flag,
    // which follow TChild in the XML, have to move ahead of it. The expected text also shows that
    // an element without a type is dropped, and that "Boolean" and "true" are accepted in this
    // letter case.
    const std::string binary = ToBinary(xml);
    TStringStream in(binary), text("");
    ComponentBinaryToText(&in, &text);
    EXPECT_EQ(text.DataString(), "object A: TThing\r\n  Caption = 'x'\r\n  Flag = True\r\n"
                                 "  object TChild\r\n    Tag = 1\r\n  end\r\nend\r\n");
    // The 66 digits stand for 33 bytes, one more than the 32 that the writing side puts on a line.
    // "12a" begins with a valid number, so it checks that trailing characters are not ignored.
    const struct {
        const char* Name;
        std::string Xml;
    } broken[] = {
        {"not well-formed", "<TThing type=\"object\"><Caption type=\"string\">x</TThing>"},
        {"empty", ""},
        {"no number", "<T type=\"object\"><N type=\"longint\">12a</N></T>"},
        {"number without text", "<T type=\"object\"><N type=\"longint\"/></T>"},
        {"no date", "<T type=\"object\"><D type=\"date\">soon</D></T>"},
        {"identifier without text", "<T type=\"object\"><I type=\"identifier\"></I></T>"},
        {"hexadecimal line too long",
         "<T type=\"object\"><B type=\"binary\">" + std::string(66, 'A') + "</B></T>"},
        {"not hexadecimal", "<T type=\"object\"><B type=\"binary\">0G</B></T>"},
        {"entity", "<!DOCTYPE T [<!ENTITY e \"x\">]><T type=\"object\"><S type=\"string\">&e;&e;</S></T>"},
    };
    for (const auto& c : broken) {
        // This entry has to convert, so it leaves the loop before the check for an exception.
        if (std::string(c.Name) == "entity") {
            // Internal entities are the document's own: expanded once, nothing is fetched.
            EXPECT_NO_THROW(ToBinary(c.Xml)) << c.Name;
            continue;
        }
        EXPECT_THROW(ToBinary(c.Xml), EParserError) << c.Name;
    }
}

} // namespace
} // namespace zf
