// The bound on attributes per start tag: the linear count every XML reader of outside input makes first,
// and the element tree's reader at and beyond the bound.
#include <gtest/gtest.h>

#include <string>

#include "framework/element_tree.h"
#include "framework/tests/element_test_helpers.h"
#include "framework/xml_attribute_bound.h"

namespace zf {
namespace {

// ASCII text in UTF-16 with its byte order mark.
std::string Utf16(const std::string& ascii, bool bigEndian = false) {
    std::string out = bigEndian ? "\xfe\xff" : "\xff\xfe";
    for (char c : ascii) out += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    return out;
}

TEST(XMLAttributeBound, CountsTheAttributesOfTheFullestTag) {
    struct Case {
        std::string text;
        size_t most;
    };
    const Case cases[] = {
        {"", 0},
        {"<a/>", 0},
        {"<a x=\"1\" y='2'><b z=\"3\"/></a>", 2},
        {"<a x=\"1 = 2 > 3\" y='a\"=b'/>", 2},
        {"<a>x = y = z</a>", 0},
        {"<!-- <a x=1 y=2 z=3> --><a/>", 0},
        {"<a><![CDATA[<b x=\"1\" y=\"2\">]]></a>", 0},
        {"<?pi a=\"1\" b=\"2\"?><a/>", 0},
        {"<!DOCTYPE a [<!ATTLIST a x CDATA \"1\">]><a q=\"1\"/>", 1},
        {"</a x=\"1\"><b/>", 0},
        {"<a x=\"1\" y=\"2", 2},
        {Utf16("<a x=\"1\" y=\"2\" z=\"3\"/>"), 3},
        {Utf16("<a x=\"1\"/>", true), 1},
        // A quote byte inside a UTF-16 character (U+4E22) is no quote.
        {Utf16("<a x=") + std::string("\"\0\x22\x4e\"\0", 6) + Utf16(" y=\"1\"/>").substr(2), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MostXMLAttributesInATag(c.text), c.most);
    }
}

std::string TagOf(size_t count, const std::string& extra = "") {
    std::string tag = "<r";
    for (size_t i = 0; i < count; ++i) tag += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    return tag + extra + "/>";
}

TEST(XMLAttributeBound, ElementTreeReadsUpToTheBoundAndRefusesBeyond) {
    auto e = elementtest::NewElement("before");
    // Names match without case in the tree: of "B" and "b" the last stays, as one attribute.
    e->LoadFromXML(TagOf(MaxXMLAttributesPerElement - 2, " B=\"first\" b=\"last\""));
    EXPECT_EQ(e->AttrCount(), int(MaxXMLAttributesPerElement - 1));
    EXPECT_EQ(e->GetAttr("a0"), Variant("0"));
    EXPECT_EQ(e->GetAttr("a4093"), Variant("4093"));
    EXPECT_EQ(e->GetAttr("b"), Variant("last"));
    EXPECT_EQ(e->FindAttr("b")->Name(), "B");
    e->LoadFromXML("<r><c x=\"1\" X=\"2\" y=\"3\"/></r>");
    EXPECT_EQ(e->Elem("c")->AttrCount(), 2);
    EXPECT_EQ(e->Elem("c")->GetAttr("x"), Variant("2"));

    auto refused = elementtest::NewElement("before");
    try {
        refused->LoadFromXML(TagOf(MaxXMLAttributesPerElement + 1));
        ADD_FAILURE() << "no exception";
    } catch (const EXMLReadError& error) {
        EXPECT_EQ(error.Message(), "Error during XML reading: an element has more than 4096 attributes");
    }
}

} // namespace
} // namespace zf
