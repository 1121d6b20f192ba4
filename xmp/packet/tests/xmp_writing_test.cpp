// The tree back into packet text: the exact text form, the tree's forms, and what real tools read from it.

#include <gtest/gtest.h>

#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "xmp/packet/tests/xmp_packet_fixture.h"
#include "xmp/schema/xmp_settings.h"

using namespace zf;
using namespace zf::xmptest;

namespace {

// Checks the packet text a TXMP tree produces: against a stored file, by reading it back into a
// second tree, through xmllint and exiftool, and by searching for single forms. Sample builds the
// tree that the first three tests share, with quotes, a comma list, a number, a coordinate, a line
// break and characters that look like macros. The later tests build or parse their own trees for
// attribute and element forms, structures and the one-time group. The last two leave the tree
// aside and check how names are coded and refused.
Owned<TXMP> Sample() {
    Catalogue();
    auto x = MakeOwned<TXMP>();
    x->QuickSetProperty(DcUri, "dc:title", "Sunset & \"sea\"");
    x->QuickSetProperty(DcUri, "dc:subject", "sea,sky");
    x->QuickSetProperty(XapUri, "xap:Rating", 3);
    x->QuickSetProperty(ExifUri, "exif:GPSLatitude", "48,51.504N");
    x->QuickSetProperty("urn:my", "my:Note", "line one\nline two");
    x->QuickSetProperty("urn:my", "my:Macro", "%FileName #system:x");
    return x;
}

} // namespace

TEST(XMPWriting, GoldenText) {
    auto x = Sample();
    std::string text = x->DocumentText();
    // The comparison is byte for byte, so indentation, CRLF line ends and the order of attributes
    // belong to the tested form. A deliberate change of layout needs a new stored file.
    std::string golden = testkit::ReadFileBytes(std::string(ZF_TEST_DATA) + "/sample_packet.xml");
    EXPECT_EQ(text, golden);
    testkit::TempDir dir;
    testkit::WriteFileBytes(dir.File("p.xml"), text);
    // Equality with the stored file says nothing about the XML being well formed, so a separate
    // parser has to accept the text too.
    testkit::MustRunTool("xmllint --noout '" + dir.File("p.xml") + "' 2>&1");
}

TEST(XMPWriting, ReadsBackEqual) {
    auto x = Sample();
    auto lines = MakeOwned<TStringList>();
    // A null list is answered with false before a document is built.
    EXPECT_FALSE(x->SaveToStrings(nullptr));
    ASSERT_TRUE(x->SaveToStrings(lines.get()));
    auto y = MakeOwned<TXMP>();
    // The stale name is there to be cleared: lines handed over in memory belong to no file, and
    // LoadFromStrings empties FileName before it parses.
    y->FileName = "old.xmp";
    EXPECT_TRUE(y->LoadFromStrings(lines.get()));
    EXPECT_EQ(y->FileName, "");
    EXPECT_EQ(VarToStr(y->QuickGetProperty(DcUri, "dc:title")), "Sunset & \"sea\"");
    EXPECT_EQ(VarToStr(y->QuickGetProperty("urn:my", "my:Note")), "line one\nline two");
    EXPECT_EQ(VarToStr(y->QuickGetProperty("urn:my", "my:Macro")), "%FileName #system:x");
    EXPECT_EQ(VarToStr(y->QuickGetProperty(XapUri, "xap:Rating")), "3");
    // The sample set this list as the one text "sea,sky". It was split at the comma on setting, so
    // two rdf:li items were written and two come back.
    EXPECT_EQ(y->FindDesignProperty(DcUri, "dc:subject")->ArrayContent()->Count(), 2);
    // Writing what was read must give the same text again, which also covers differences in order
    // or type that the single lookups above would miss.
    EXPECT_EQ(y->DocumentText(), x->DocumentText());
}

TEST(XMPWriting, ExiftoolReadsWhatIsWritten) {
    auto x = Sample();
    testkit::TempDir dir;
    testkit::WriteFileBytes(dir.File("p.xmp"), x->DocumentText());
    std::string out = testkit::MustRunTool("exiftool -s -s -XMP:all -G1 '" + dir.File("p.xmp") + "' 2>&1");
    EXPECT_NE(out.find("[XMP-dc] Title: Sunset & \"sea\""), std::string::npos) << out;
    EXPECT_NE(out.find("[XMP-dc] Subject: sea, sky"), std::string::npos) << out;
    // The tree says xap while exiftool reports its own name xmp. Readers go by the namespace URI,
    // so the prefix in the text is free.
    EXPECT_NE(out.find("[XMP-xmp] Rating: 3"), std::string::npos) << out;
    // The stored form is degrees and decimal minutes: 0.504 minutes times 60 is 30.24 seconds.
    EXPECT_NE(out.find("[XMP-exif] GPSLatitude: 48 deg 51' 30.24\" N"), std::string::npos) << out;
    EXPECT_NE(out.find("[XMP-my] Macro: %FileName #system:x"), std::string::npos) << out;
}

TEST(XMPWriting, Forms) {
    Catalogue();
    auto x = MakeOwned<TXMP>();
    // An empty tree still gives a complete packet, with a self-closed rdf:RDF and no
    // rdf:Description.
    EXPECT_EQ(x->DocumentText(),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
              "<x:xmpmeta x:xmptk=\"Toolkit=Corvanta;Version=3.0.0.8;\" xmlns:x=\"adobe:ns:meta/\">\r\n"
              "  <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"/>\r\n"
              "</x:xmpmeta>\r\n");
    TMacroParam* rating = x->QuickSetProperty(XapUri, "xap:Rating", 2);
    ASSERT_NE(rating, nullptr);
    // This puts a label without a value into the tree, which BuildDocument then marks as excluded.
    x->AddPropertyToDesign("xap:Label");
    // Added straight to the group's list, past the model, because the node only has to exist for
    // the writer to skip it.
    x->XMPDesign()->FindID("xap")->SubParams()->AddParam("#c", "#comment", "x", ptVariable, "xap", MDT::dtString,
                                                         etDefault);
    // A name the model does not know gives null, unlike QuickSetProperty, which makes a custom
    // property for it.
    EXPECT_EQ(x->AddPropertyToDesign("dc:noSuchThing"), nullptr);
    TMacroParam* title = x->AddPropertyToDesign("dc:title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->ParamType(), ptAlternative);
    TMacroParam* subject = x->QuickSetProperty(DcUri, "dc:subject", "a");
    std::string text = x->DocumentText();
    EXPECT_NE(text.find("xap:Rating=\"2\""), std::string::npos) << text;
    EXPECT_EQ(text.find("xap:Label"), std::string::npos) << "an empty label is never written";
    EXPECT_EQ(text.find("comment"), std::string::npos) << "a command beginning with # is never written";
    EXPECT_EQ(text.find("dc:title"), std::string::npos) << "an alternative with only an empty element";
    // Every element of a language alternative carries a language.
    ASSERT_EQ(title->ArrayContent()->Count(), 1);
    EXPECT_EQ(VarToStr(title->ArrayContent()->Items(0)->Qualifiers()->FindCommand("xml:lang", false)->Content()),
              "x-default");
    // Once one element has text, the alternative is no longer empty as a whole. Its empty
    // x-default element is then written as well, as the self-closed rdf:li expected below.
    title->AddArrayElement("Abend")->AddQualifier("Language", "xml:lang", "de", ptConstant, MDT::dtString, etDefault);
    subject->AddArrayElement("b");
    text = x->DocumentText();
    EXPECT_NE(text.find("      <dc:title>\r\n        <rdf:Alt>\r\n          <rdf:li xml:lang=\"x-default\"/>\r\n"
                        "          <rdf:li xml:lang=\"de\">Abend</rdf:li>\r\n        </rdf:Alt>\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("<rdf:Bag>\r\n          <rdf:li>a</rdf:li>\r\n          <rdf:li>b</rdf:li>"), std::string::npos)
        << text;
    // The setting is shared by the whole process, so it is put back right after the one call that
    // needs it off.
    bool saved = AttributeXMPWriting;
    AttributeXMPWriting = false;
    text = x->DocumentText();
    AttributeXMPWriting = saved;
    EXPECT_NE(text.find("<xap:Rating>2</xap:Rating>"), std::string::npos) << text;

    // Floats are signed, dates carry their time; unmapped other types become their text.
    auto y = MakeOwned<TXMP>();
    TMacroParam* f = y->QuickSetProperty("urn:my", "my:F", 0.5);
    f->SetDataType(MDT::dtFloat);
    TMacroParam* d = y->QuickSetProperty("urn:my", "my:D", VarFromDateTime(EncodeDate(2012, 5, 1)));
    d->SetDataType(MDT::dtDate);
    // A zone of 0 is written as Z, and a value of type dtDate still gets a full time, here
    // midnight.
    d->SetDateTimeZone(0);
    TMacroParam* s = y->QuickSetProperty("urn:my", "my:S", 1.25);
    text = y->DocumentText();
    EXPECT_NE(text.find("my:F=\"+0.5\""), std::string::npos) << text;
    EXPECT_NE(text.find("my:D=\"2012-05-01T00:00:00Z\""), std::string::npos) << text;
    // The check reads the tree, not the text: writing replaced the number 1.25 of this
    // string-typed property by its signed text.
    EXPECT_EQ(VarToStr(s->Content()), "+1.25");
}

TEST(XMPWriting, StructuresAndTheOneTimeGroup) {
    auto x = Parsed(Packet(
        "<rdf:Description rdf:about=\"\" xmlns:xmpMM=\"http://ns.adobe.com/xap/1.0/mm/\" "
        "xmlns:stRef=\"http://ns.adobe.com/xap/1.0/sType/ResourceRef#\">"
        "<xmpMM:DerivedFrom rdf:parseType=\"Resource\"><stRef:documentID>d1</stRef:documentID>"
        "</xmpMM:DerivedFrom></rdf:Description>"
        "<rdf:Description rdf:about=\"\" xmlns:MicrosoftPhoto_1_=\"http://ns.microsoft.com/photo/1.0/\" "
        "MicrosoftPhoto_1_:Rating=\"50\"/>"));
    std::string first = x->DocumentText();
    EXPECT_NE(first.find("MicrosoftPhoto_1_:Rating=\"50\""), std::string::npos) << first;
    // The packet's xmpMM comes out as xapMM because the reader normalises prefixes, while the URI
    // stays the same. The inner rdf:Description has to declare stRef, the prefix of the fields, or
    // the field elements would have no namespace.
    EXPECT_NE(first.find("<xapMM:DerivedFrom>\r\n        <rdf:Description rdf:about=\"\" "
                         "xmlns:stRef=\"http://ns.adobe.com/xap/1.0/sType/ResourceRef#\">"),
              std::string::npos)
        << first;
    EXPECT_NE(first.find("<stRef:documentID>d1</stRef:documentID>"), std::string::npos) << first;
    std::string second = x->DocumentText();
    // BuildDocument frees this group after writing it, so a second text from the same tree no
    // longer has it.
    EXPECT_EQ(second.find("MicrosoftPhoto_1_"), std::string::npos) << second;
    // The original packet used parseType="Resource" but the text written from it uses a nested
    // rdf:Description, so this covers the reader's other path to the same structure.
    auto y = Parsed(first);
    TMacroParam* derived = y->FindDesignProperty("http://ns.adobe.com/xap/1.0/mm/", "xapMM:DerivedFrom");
    ASSERT_NE(derived, nullptr);
    EXPECT_EQ(VarToStr(derived->CustomParams()->FindCommand("stRef:documentID", false)->Content()), "d1");
}

// Names from outside (recipe step names) become element names through this coding: XML names stay as they
// are, anything else reads back as it was.
TEST(XMPWriting, NamesCodedIntoXMLNames) {
    struct Case {
        std::string text, name;
    };
    // A code is _x, hexadecimal digits and _. A leading digit is coded because a name cannot begin
    // with one: "3" is 0x33, giving _x0033_D. An underscore is coded only where it would start
    // something that looks like a code, so "Tone_Curve.2" stays as it is. A byte that is not UTF-8
    // goes to 0xDC00 plus its value, so 0xFF becomes DCFF and can be turned back into one byte.
    // The last case passes its length, since a plain C string would end at the NUL.
    const Case cases[] = {
        {"Luminance", "Luminance"},
        {"\xc3\x89t\xc3\xa9", "\xc3\x89t\xc3\xa9"},
        {"Tone_Curve.2", "Tone_Curve.2"},
        {"3D", "_x0033_D"},
        {"Local Contrast", "Local_x0020_Contrast"},
        {"a<b>&c:d", "a_x003C_b_x003E__x0026_c_x003A_d"},
        {"", "_x_"},
        {"_x_", "_x005F_x_"},
        {"a_x0041_", "a_x005F_x0041_"},
        {"bad\xff", "bad_xDCFF_"},
        {"\xf0\x9f\x93\xb7", "_x1F4F7_"},
        {"tab\tand\x01", "tab_x0009_and_x0001_"},
        {std::string("nul\0", 4), "nul_x0000_"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(EncodeXMLName(c.text), c.name);
        EXPECT_TRUE(IsXMLNCName(c.name));
        EXPECT_EQ(DecodeXMLName(c.name), c.text);
    }
}

// Whatever the tree holds, the writer never hands out text its reader refuses: a name that is no XML name
// raises before any text exists.
TEST(XMPWriting, NoXMLNameIsRefused) {
    // The names fail for different reasons: a space, a leading digit, a second colon, nothing at
    // all, and a prefix with no local part.
    for (const char* name : {"a b", "3D", "x:y:z", "", "dc:"}) {
        SCOPED_TRACE(name);
        TXMPXmlDocument element;
        element.SetRoot("x:xmpmeta")->AddElement(name);
        EXPECT_THROW(element.Write(), Exception);
        TXMPXmlDocument attribute;
        attribute.SetRoot("x:xmpmeta")->AddElement("rdf:Description")->SetAttr(name, "v");
        if (*name) {
            EXPECT_THROW(attribute.Write(), Exception);
        }
    }
    // The counterpart to the refusals: ordinary prefixed names and a namespace declaration must
    // pass, and the reader must accept the result.
    TXMPXmlDocument fine;
    fine.SetRoot("x:xmpmeta")->AddElement("rdf:Description")->SetAttr("xmlns:my", "urn:my");
    std::string error;
    EXPECT_TRUE(TXMPXmlDocument().Parse(fine.Write(), error)) << error;
}
