/*
 * Checks how an element tree is written as XML and read back. Several tests build a small tree,
 * turn it into text through the string or the stream form, and load that text into a fresh element
 * to compare names, values and Variant types. The type of a value travels in the _CVtype
 * attribute, so both its spelling in the text and the type the reader makes of it are tested.
 * Others feed the reader empty, damaged or foreign documents and look at the exception class and
 * at what is left in the element. The last one also runs the external xmllint program on saved
 * files.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "framework/element_tree.h"
#include "framework/stream_classes.h"
#include "framework/tests/element_test_helpers.h"
#include "rtl/file_stream.h"
#include "rtl/currency.h"
#include "rtl/string_stream.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

using elementtest::Bytes;
using elementtest::NewElement;
using elementtest::SetBytes;

// The settings tree the file format is known by.
Owned<TcvElement> SettingsXmlTree() {
    // The four children give one value each of Integer, OleStr, Boolean and Binary. A change here
    // needs the same change in SettingsXML.
    auto top = NewElement("Settings");
    top->SetAttr("version", 2);
    top->AddProp("Width", 640);
    top->AddProp("Title", Variant::FromText("Hi & bye", varOleStr));
    top->AddProp("Flag", true);
    SetBytes(top->AddProp("Bin", Unassigned()), "abc");
    return top;
}

// Compared byte for byte, so the CR LF line ends, the two-space indent and the absence of a line
// end after the root all count.
const char* const SettingsXML =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\r\n"
    "<Settings version=\"2\">\r\n"
    "  <Width _CVtype=\"Integer\">640</Width>\r\n"
    "  <Title _CVtype=\"OleStr\">Hi &amp; bye</Title>\r\n"
    "  <Flag _CVtype=\"Boolean\">1</Flag>\r\n"
    "  <Bin _CVtype=\"Binary\">YWJj</Bin>\r\n"
    "</Settings>";

std::string StreamText(TcvElement* e) {
    auto stream = MakeOwned<TStringStream>("");
    e->SaveAsXMLStream(stream.get());
    return stream->DataString();
}

// Gives the string form, which starts with the XML declaration unless SetSaveWithHeader(false) was
// called on the element.
std::string Xml(TcvElement* e) {
    std::string text;
    e->SaveAsXML(text);
    return text;
}

// Returns the status of std::system: 0 means that xmllint ran and accepted the file. A shell that
// cannot find xmllint gives a non-zero status too, so the tool must be installed for the checks
// that expect 0.
int RunXmllint(const std::string& path) {
    return std::system(("xmllint --noout '" + path + "' 2>/dev/null").c_str());
}

} // namespace

TEST(ElementXML, SettingsTreeGivesTheKnownTextAndReadsBack) {
    auto top = SettingsXmlTree();
    EXPECT_EQ(Xml(top.get()), SettingsXML);
    // The stream form has no declaration and begins with the line break of the root.
    EXPECT_EQ(StreamText(top.get()), "\r\n" + std::string(SettingsXML).substr(56));

    auto back = NewElement();
    back->LoadFromXML(SettingsXML);
    EXPECT_EQ(back->Name(), "Settings");
    EXPECT_EQ(back->GetAttr("version"), Variant("2"));
    // Attributes carry no type in the text, so the integer 2 comes back as a string.
    EXPECT_EQ(VarType(back->GetAttr("version")), varOleStr);
    EXPECT_EQ(back->Count(), 4);
    EXPECT_EQ(VarType(back->GetProp("Width")), varInteger);
    EXPECT_EQ(back->GetProp("Width"), Variant(640));
    EXPECT_EQ(VarType(back->GetProp("Title")), varOleStr);
    EXPECT_EQ(back->GetProp("Title"), Variant("Hi & bye"));
    EXPECT_EQ(VarType(back->GetProp("Flag")), varBoolean);
    EXPECT_EQ(back->GetProp("Flag"), Variant(true));
    EXPECT_EQ(Bytes(back->Elem("Bin")), "abc");
    // The bytes do not show up as a Variant value: GetProp gives empty for Bin, and only the
    // element itself hands them out.
    EXPECT_TRUE(VarIsEmpty(back->GetProp("Bin")));
    EXPECT_EQ(back->Elem("Width")->AttrCount(), -1); // the type attribute is not an attribute
    EXPECT_EQ(Xml(back.get()), SettingsXML);
}

// The writer names more types than the reader gives back. Smallint widens to Integer, Single and
// Currency become Double, Null becomes Empty, and a Byte stays the text "200".
TEST(ElementXML, TypesKeptThroughTextAndOthersComeBackAsText) {
    auto top = NewElement("t");
    top->AddProp("small", int16_t(-7));
    top->AddProp("big", int64_t(-1234567890123));
    top->AddProp("real", 0.125);
    top->AddProp("single", 1.5f);
    top->AddProp("cur", Variant(2.75).AsCurrency());
    // Day 45000 at noon plus 123 milliseconds, as a day holds 86400000 of them.
    top->AddProp("when", VarFromDateTime(45000.5 + 1.0 / 86400000 * 123));
    top->AddProp("no", false);
    top->AddProp("byte", uint8_t(200));
    top->AddProp("ansi", "plain");
    top->AddProp("empty", Unassigned());
    top->AddProp("null", Null());
    const std::string text = Xml(top.get());
    EXPECT_NE(text.find("<small _CVtype=\"Smallint\">-7</small>"), std::string::npos);
    EXPECT_NE(text.find("<real _CVtype=\"Double\">+0.125</real>"), std::string::npos);
    EXPECT_NE(text.find("<byte _CVtype=\"Byte\">200</byte>"), std::string::npos);
    EXPECT_NE(text.find("<ansi _CVtype=\"String\">plain</ansi>"), std::string::npos);
    EXPECT_NE(text.find("<empty _CVtype=\"Empty\"/>"), std::string::npos);
    EXPECT_NE(text.find("<null _CVtype=\"Null\"/>"), std::string::npos);

    auto back = NewElement();
    back->LoadFromXML(text);
    struct Case {
        const char* name;
        TVarType type;
        Variant value;
    };
    const Case cases[] = {
        {"small", varInteger, -7},
        {"big", varInt64, int64_t(-1234567890123)},
        {"real", varDouble, 0.125},
        {"single", varDouble, 1.5},
        {"cur", varDouble, 2.75},
        {"no", varBoolean, false},
        {"byte", varOleStr, "200"},
        {"ansi", varOleStr, "plain"},
        {"empty", varEmpty, Unassigned()},
        {"null", varEmpty, Unassigned()},
    };
    for (const Case& c : cases) {
        Variant v = back->GetProp(c.name);
        EXPECT_EQ(VarType(v), c.type) << c.name;
        if (!VarIsEmpty(c.value)) {
            EXPECT_EQ(v, c.value) << c.name;
        }
    }
    Variant when = back->GetProp("when");
    EXPECT_EQ(VarType(when), varDate);
    // 1e-9 of a day is about 0.09 milliseconds, so losing the 123 milliseconds fails here while
    // rounding in the last digits passes.
    EXPECT_NEAR(when.AsDouble(), 45000.5 + 1.0 / 86400000 * 123, 1e-9);
}

TEST(ElementXML, UntypedTreesReadBackAsText) {
    auto top = SettingsXmlTree();
    top->SetTypedXML(false);
    top->SetSaveWithHeader(false);
    const std::string text = Xml(top.get());
    EXPECT_EQ(text.find("_CVtype"), std::string::npos);
    EXPECT_EQ(text.substr(0, 9), "<Settings");
    auto back = NewElement();
    back->SetTypedXML(false);
    back->LoadFromXML(text);
    EXPECT_EQ(VarType(back->GetProp("Width")), varOleStr);
    EXPECT_EQ(back->GetProp("Width"), Variant("640"));
    // Without a type nothing marks the text as base64, so it stays undecoded.
    EXPECT_EQ(back->GetProp("Bin"), Variant("YWJj"));
    // A typed reader of an untyped text takes text too; an untyped reader ignores the types.
    auto typedText = NewElement();
    typedText->LoadFromXML(text);
    EXPECT_EQ(VarType(typedText->GetProp("Flag")), varOleStr);
    auto untyped = NewElement();
    untyped->SetTypedXML(false);
    untyped->LoadFromXML(SettingsXML);
    EXPECT_EQ(VarType(untyped->GetProp("Width")), varOleStr);
    EXPECT_FALSE(untyped->Elem("Bin")->IsBinary());
}

// Each case starts from an element named e and compares the stream form exactly. The root carries
// no _CVtype in these texts, whatever its value, while the children do.
TEST(ElementXML, LayoutOfNamesValuesAndNesting) {
    struct Case {
        const char* what;
        std::function<void(TcvElement*)> build;
        std::string stream;
    };
    const Case cases[] = {
        {"unnamed top and child", [](TcvElement* e) { e->SetName(""); e->AddProp("", 1); },
         "\r\n<unnamed>\r\n  <unnamed _CVtype=\"Integer\">1</unnamed>\r\n</unnamed>"},
        {"empty top", [](TcvElement*) {}, "\r\n<e/>"},
        {"null top with attribute",
         [](TcvElement* e) {
             e->SetValue(Null());
             // Tab, CR and LF become character references in an attribute, since an XML parser
             // turns the raw characters into spaces there. In element text the quotes and the tab
             // stay as they are, as the "text escapes" case shows.
             e->SetAttr("q", "a\"b\t<\r\n");
         },
         "\r\n<e q=\"a&quot;b&#x9;&lt;&#xD;&#xA;\"/>"},
        {"value and children: all on one line",
         [](TcvElement* e) { e->SetValue(5); e->AddProp("c", "x>y"); },
         "\r\n<e>5<c _CVtype=\"String\">x&gt;y</c></e>"},
        {"subtree of a child on its line",
         [](TcvElement* e) {
             // Only direct children of the root get lines of their own; d stays on the line of c.
             TcvElement* c = e->AddProp("c", Unassigned());
             c->AddProp("d", 1)->SetAttr("k", "v");
             e->AddProp("f", 2.5);
         },
         "\r\n<e>\r\n  <c _CVtype=\"Empty\"><d _CVtype=\"Integer\" k=\"v\">1</d></c>\r\n"
         "  <f _CVtype=\"Double\">+2.5</f>\r\n</e>"},
        {"text escapes", [](TcvElement* e) { e->SetValue("a&<>\"'\tz"); }, "\r\n<e>a&amp;&lt;&gt;\"'\tz</e>"},
        {"binary top", [](TcvElement* e) { SetBytes(e, "hello"); }, "\r\n<e>aGVsbG8=</e>"},
    };
    for (const Case& c : cases) {
        auto e = NewElement("e");
        c.build(e.get());
        EXPECT_EQ(StreamText(e.get()), c.stream) << c.what;
    }
    auto unnamed = NewElement();
    // Called for its effect on the element, not for the text: saving stores the name "unnamed" in
    // an element that has none.
    StreamText(unnamed.get());
    EXPECT_EQ(unnamed->Name(), "unnamed");
    // SaveAsXML drops every xmlns="".
    auto ns = NewElement("n");
    ns->SetSaveWithHeader(false);
    ns->SetAttr("xmlns", "");
    ns->AddProp("c", 1)->SetAttr("xmlns", "");
    // Only the attribute text goes; the space before it stays, hence "<n >".
    EXPECT_EQ(Xml(ns.get()), "<n >\r\n  <c _CVtype=\"Integer\" >1</c>\r\n</n>");
}

TEST(ElementXML, UserTypeAttributeTakesThePlaceOfTheType) {
    auto top = NewElement("t");
    // The value is an integer, yet the attribute set by the caller decides the written type and
    // appears once. The reader then uses it up as the type, so no attribute is left and AttrCount
    // gives -1.
    top->AddProp("c", 5)->SetAttr("_CVtype", "OleStr");
    EXPECT_EQ(StreamText(top.get()), "\r\n<t>\r\n  <c _CVtype=\"OleStr\">5</c>\r\n</t>");
    auto back = NewElement();
    back->LoadFromXML(StreamText(top.get()));
    EXPECT_EQ(VarType(back->GetProp("c")), varOleStr);
    EXPECT_EQ(back->Elem("c")->AttrCount(), -1);
}

TEST(ElementXML, BinaryContentRoundTrips) {
    std::string bytes;
    // The bytes run from 255 down to 0, so the full size includes a zero byte. Sizes 1 to 4 cover
    // the base64 endings: 1 needs two padding signs, 2 needs one, 3 none, and 4 starts a second
    // group.
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(255 - i);
    for (size_t size : {size_t(1), size_t(2), size_t(3), size_t(4), size_t(256)}) {
        auto top = NewElement("t");
        SetBytes(top->AddProp("b", Unassigned()), bytes.substr(0, size));
        auto back = NewElement();
        back->LoadFromXML(Xml(top.get()));
        EXPECT_EQ(Bytes(back->Elem("b")), bytes.substr(0, size)) << size;
    }
    // Line breaks and other characters outside the alphabet are skipped when decoding.
    auto wrapped = NewElement();
    // The reference reaches the decoder as a line feed; without it and the space the text is YWJj.
    wrapped->LoadFromXML("<t><b _CVtype=\"Binary\">YW&#xA;J j</b></t>");
    EXPECT_EQ(Bytes(wrapped->Elem("b")), "abc");
}

TEST(ElementXML, InvalidNamesWriteNothing) {
    for (const char* name : {"1st", "a b", "<x>", "a&b"}) {
        auto e = NewElement("ok");
        // This valid child comes before the bad name, yet not even its part of the text may reach
        // the stream.
        e->AddProp("fine", 1);
        e->AddProp(name, 2);
        auto stream = MakeOwned<TStringStream>("");
        EXPECT_THROW(e->SaveAsXMLStream(stream.get()), EXMLWriteError) << name;
        EXPECT_EQ(stream->Size(), 0) << name;
        auto attr = NewElement("ok");
        attr->SetAttr(name, 1);
        EXPECT_THROW(attr->SaveAsXMLStream(stream.get()), EXMLWriteError) << name;
    }
}

TEST(ElementXML, ReadingMapsTheDocument) {
    // Loading replaces and does not merge: the old name and the old child must both be gone.
    auto e = NewElement("old");
    e->AddProp("stale", 1);
    e->LoadFromXML(
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
        "<r _CVtype=\"Integer\" a=\"1\">\n"
        "  <!-- a comment -->\n"
        "  <v _CVtype=\"Integer\" _cvTYPE=\"x\" at=\"q\">12</v>\n"
        "  <c>text<i>3</i>more</c>\n"
        "  <empty/>\n"
        "  <cd><![CDATA[<raw> & \xe9]]></cd>\n"
        "  <ns:x xmlns:ns=\"urn:n\" ns:y=\"z\">w</ns:x>\n"
        "  <f _CVtype=\"Double extra words\">1/4</f>\n"
        "</r>");
    EXPECT_EQ(e->Name(), "r");
    // The _CVtype of the root is neither counted nor applied: the value below is text although it
    // says Integer.
    EXPECT_EQ(e->AttrCount(), 1);
    EXPECT_EQ(e->GetAttr("a"), Variant("1"));
    EXPECT_EQ(e->Value(), Variant(" a comment ")); // comments count as text of the element they are in
    EXPECT_EQ(e->FindProp("stale"), nullptr);
    EXPECT_EQ(e->GetProp("v"), Variant(12));
    EXPECT_EQ(e->Elem("v")->GetAttr("at"), Variant("q"));
    // The type attribute is matched by exact case, so this one is ordinary.
    EXPECT_EQ(e->Elem("v")->GetAttr("_cvTYPE"), Variant("x"));
    EXPECT_EQ(e->GetProp("c"), Variant("more")); // a later text overwrites an earlier one
    EXPECT_EQ(e->GetProp("c.i"), Variant("3"));
    EXPECT_EQ(e->Elem("empty")->Count(), 0);
    EXPECT_TRUE(VarIsEmpty(e->GetProp("empty")));
    // The Latin-1 byte E9 comes out as the two UTF-8 bytes C3 A9.
    EXPECT_EQ(e->GetProp("cd"), Variant("<raw> & \xc3\xa9"));
    // Prefixes stay part of the name, and the namespace declaration stays an ordinary attribute.
    EXPECT_EQ(e->GetProp("ns:x"), Variant("w"));
    EXPECT_EQ(e->Elem("ns:x")->GetAttr("xmlns:ns"), Variant("urn:n"));
    EXPECT_EQ(e->Elem("ns:x")->GetAttr("ns:y"), Variant("z"));
    // The words after Double do not matter, and 1/4 is read as a fraction.
    EXPECT_EQ(e->GetProp("f"), Variant(0.25));
}

TEST(ElementXML, EmptyInputClearsAndIsNoError) {
    auto e = SettingsXmlTree();
    e->LoadFromXML("");
    EXPECT_EQ(e->Name(), "");
    EXPECT_EQ(e->Count(), 0);
    auto stream = MakeOwned<TStringStream>("");
    auto f = SettingsXmlTree();
    f->LoadFromXMLStream(stream.get());
    EXPECT_EQ(f->Count(), 0);
    EXPECT_EQ(f->Name(), "");
}

TEST(ElementXML, MalformedTextRaisesTheReadingError) {
    // Well formed, but 5000 levels deep: the reader must refuse it with its own error.
    std::string deep;
    for (int i = 0; i < 5000; ++i) deep += "<a>";
    for (int i = 0; i < 5000; ++i) deep += "</a>";
    const std::string cases[] = {
        "not xml at all",
        "<a>",
        "<a></b>",
        "<a><b></a></b>",
        "<?xml version=\"1.0\"?>",
        "<a x=\"1\" x=\"2\"/>",
        "<a>&undefined;</a>",
        "<a/><b/>",
        "\xff\xfe<\0a\0/\0>\0",
        "<r><n _CVtype=\"Integer\">12x</n></r>",
        "<r><n _CVtype=\"Int64\">99999999999999999999999</n></r>",
        "<r><n _CVtype=\"Double\">abc</n></r>",
        "<r><n _CVtype=\"Integer\">1.5</n></r>",
        deep,
        "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
        "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\"><!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">"
        "<!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\"><!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\">]>"
        "<r><v>&h;&h;&h;&h;&h;&h;&h;&h;&h;&h;</v></r>",
    };
    for (const std::string& text : cases) {
        auto e = NewElement("before");
        try {
            e->LoadFromXML(text);
            // Entity expansion is not done, so the last case reads without error: it must stay small.
            EXPECT_LT(VarToStr(e->GetProp("v")).size(), 1000u) << text.substr(0, 40);
            // Only the text with the DOCTYPE may load without an exception. Its entity a has 10
            // characters and each level repeats the one before ten times, so full expansion would
            // give v 10^9 characters.
            EXPECT_NE(text.find("<!DOCTYPE"), std::string::npos) << text.substr(0, 40);
        } catch (const EXMLReadError& error) {
            // Syntax errors and values that do not fit their type, such as 12x for Integer, share
            // one class and message.
            EXPECT_EQ(error.Message(), "Error during XML reading");
            // A failed read does not leave the element as it was, so a caller that still needs the
            // old content must keep it elsewhere.
            EXPECT_NE(e->Name(), "before") << text.substr(0, 40);
        }
    }
}

TEST(ElementXML, RandomDamageNeverCrashes) {
    // The fixed seed damages the text in the same way on each run, so a failure can be repeated.
    std::mt19937 random(20261213);
    const std::string original = SettingsXML;
    for (int round = 0; round < 2000; ++round) {
        // The length 10 is given because the alphabet ends in a zero byte, which a plain C string
        // would cut off.
        std::string text = elementtest::Damaged(original, random, 8, std::string_view("<>&\"/=_ab\0", 10));
        auto e = NewElement();
        try {
            e->LoadFromXML(text);
        } catch (const EXMLReadError&) {
        }
    }
}

TEST(ElementXML, FilesAndXmllint) {
    testkit::TempDir dir;
    const std::string plain = (dir.Path() / "plain.xml").string();
    const std::string formatted = (dir.Path() / "formatted.xml").string();
    auto top = SettingsXmlTree();
    top->AddProp("Unicode", Variant::FromText("\xc3\xa9\xe2\x82\xac", varOleStr));
    TcvElement* nested = top->AddProp("Nested", Unassigned());
    // Both kinds of quote and the markup characters must be escaped for the file to pass xmllint
    // and for the value to come back whole.
    nested->AddProp("Inner", 1)->SetAttr("q", "\"'<&>");
    ASSERT_TRUE(top->SaveAsXMLFile(plain));
    ASSERT_TRUE(top->SaveAsFormattedXMLFile(formatted));
    EXPECT_EQ(RunXmllint(plain), 0);
    EXPECT_EQ(RunXmllint(formatted), 0);

    std::string text;
    top->SaveAsXML(text);
    EXPECT_EQ(testkit::ReadFileBytes(formatted), text + "\r\n");
    EXPECT_EQ(testkit::ReadFileBytes(plain), StreamText(top.get()));

    auto back = NewElement();
    back->LoadFromXMLFile(formatted);
    EXPECT_EQ(back->GetProp("Unicode"), Variant("\xc3\xa9\xe2\x82\xac"));
    EXPECT_EQ(back->Elem("Nested.Inner")->GetAttr("q"), Variant("\"'<&>"));
    EXPECT_EQ(Bytes(back->Elem("Bin")), "abc");

    // xmllint itself rejects what our reader rejects.
    const std::string broken = (dir.Path() / "broken.xml").string();
    testkit::WriteFileBytes(broken, "<a><b></a>");
    EXPECT_NE(RunXmllint(broken), 0);
    EXPECT_THROW(back->LoadFromXMLFile(broken), EXMLReadError);
    // A file that cannot be opened or created raises the stream's own error, not an XML one.
    EXPECT_THROW(back->LoadFromXMLFile((dir.Path() / "missing.xml").string()), EFOpenError);
    EXPECT_THROW(top->SaveAsXMLFile((dir.Path() / "no" / "such" / "x.xml").string()), EFCreateError);
}

} // namespace zf
