// The tree reader builds element trees straight from libxml2's reader. These tests hold it to the trees
// that a walk of libxml2's parsed document gives (the way trees were read before), on the texts the other
// tests use and on texts with repeated names, types, namespaces, comments, mixed content and blanks.

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/element_text_common.h"
#include "framework/element_tree.h"
#include "framework/stream_classes.h"
#include "framework/tests/element_test_helpers.h"
#include "helpers/base64.h"
#include "rtl/string_utils.h"

namespace zf {
namespace {

using elementtest::NewElement;

// --- the document walk ---------------------------------------------------------------------------

std::string QualifiedName(const xmlNs* ns, const xmlChar* name) {
    std::string text;
    if (ns && ns->prefix) text = std::string(reinterpret_cast<const char*>(ns->prefix)) + ":";
    return text + reinterpret_cast<const char*>(name);
}

std::string Content(const xmlNode* node) {
    xmlChar* content = xmlNodeGetContent(node);
    std::string text = content ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    return text;
}

Variant Wide(const std::string& text) { return Variant::FromText(text, varOleStr); }

bool IsText(const xmlNode* node) { return node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE; }

void WalkAttributes(const xmlNode* node, TcvElement* element) {
    for (const xmlNs* ns = node->nsDef; ns; ns = ns->next) {
        std::string name = "xmlns";
        if (ns->prefix) name += std::string(":") + reinterpret_cast<const char*>(ns->prefix);
        element->SetAttr(name, Wide(ns->href ? reinterpret_cast<const char*>(ns->href) : ""));
    }
    for (const xmlAttr* attr = node->properties; attr; attr = attr->next) {
        std::string name = QualifiedName(attr->ns, attr->name);
        if (name != "_CVtype") element->SetAttr(name, Wide(Content(reinterpret_cast<const xmlNode*>(attr))));
    }
}

void WalkChildren(const xmlNode* node, TcvElement* element, bool typed) {
    for (const xmlNode* child = node->children; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE) {
            const xmlNode* only = child->children;
            TcvElement* made = NewChild(element, QualifiedName(child->ns, child->name));
            if (only && !only->next && IsText(only)) {
                std::string type = "Variant";
                if (xmlChar* value = typed ? xmlGetNoNsProp(child, BAD_CAST "_CVtype") : nullptr) {
                    type = reinterpret_cast<const char*>(value);
                    xmlFree(value);
                }
                const std::string text = Content(only);
                if (AnsiSameText(type.substr(0, type.find(' ')), "Binary"))
                    BinaryFromBase64(made, text);
                else
                    made->SetValue(XMLTypedValue(type, text));
                WalkAttributes(child, made);
            } else {
                WalkAttributes(child, made);
                WalkChildren(child, made, typed);
            }
        } else if (IsText(child) || child->type == XML_COMMENT_NODE) {
            element->SetValue(Wide(Content(child)));
        }
    }
}

// The tree of text as the document walk makes it; false when libxml2 does not parse the text.
bool WalkDocument(const std::string& text, TcvElement* top) {
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
        xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                      XML_PARSE_NOBLANKS | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
        &xmlFreeDoc);
    const xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (!root) return false;
    top->SetName(QualifiedName(root->ns, root->name));
    WalkAttributes(root, top);
    WalkChildren(root, top, top->TypedXML());
    return true;
}

// --- comparing trees -----------------------------------------------------------------------------

std::string Dump(TcvElement* e, int level = 0) {
    std::string out(static_cast<size_t>(level) * 2, ' ');
    out += e->Name() + " [" + VarTypeAsText(VarType(e->Value())) + "] " + VarToStr(e->Value());
    if (e->IsBinary()) out += " binary:" + Base64EncodeStream(e->BinaryValue());
    for (int i = 0; i < e->AttrCount(); ++i) {
        TcvElement* a = e->Attributes()->Items(i);
        out += " @" + a->Name() + "=" + VarTypeAsText(VarType(a->Value())) + ":" + VarToStr(a->Value());
    }
    out += "\n";
    for (int i = 0; i < e->Count(); ++i) out += Dump(e->Elements()->Items(i), level + 1);
    return out;
}

// Mixed content with blanks between elements, long enough that the reader frees nodes while the parser
// still decides which blanks to keep.
std::string MixedText() {
    std::string text = "<r>";
    for (int i = 0; i < 2000; ++i) text += "<m>text " + std::to_string(i) + "<b/> <c>1</c>\n <d/></m>\n ";
    return text + "</r>";
}

std::string CatalogText() {
    auto top = NewElement("Catalog");
    top->SetAllowDuplicates(true);
    for (int i = 0; i < 40; ++i) {
        TcvElement* item = top->AddProp("Item", Unassigned());
        item->SetAllowDuplicates(true);
        item->SetAttr("id", i);
        item->AddProp("Name", Variant::FromText("Item " + std::to_string(i) + " <&>", varOleStr));
        item->AddProp("Size", i * 37);
        item->AddProp("Price", i * 0.25);
        item->AddProp("Big", int64_t(i) << 40);
        item->AddProp("InStock", i % 3 == 0);
        item->AddProp("Added", VarFromDateTime(45000.0 + i / 1000.0));
        item->AddProp("Nothing", Null());
        TcvElement* tags = item->AddProp("Tags", Unassigned());
        for (const char* tag : {"red", "green", "red"}) tags->AddProp("Tag", tag);
        if (i % 7 == 0) {
            TcvElement* bin = item->AddProp("Thumb", Unassigned());
            bin->SetIsBinary(true);
            bin->BinaryValue()->WriteBuffer("\x01\x02\x00\xff", 4);
        }
    }
    std::string text;
    top->SaveAsXML(text);
    return text;
}

TEST(ElementXMLReader, GivesTheTreesOfTheDocumentWalk) {
    const std::string texts[] = {
        CatalogText(),
        MixedText(),
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\r\n<Settings version=\"2\">\r\n"
        "  <Width _CVtype=\"Integer\">640</Width>\r\n  <Title _CVtype=\"OleStr\">Hi &amp; bye</Title>\r\n"
        "  <Flag _CVtype=\"Boolean\">1</Flag>\r\n  <Bin _CVtype=\"Binary\">YWJj</Bin>\r\n</Settings>",
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<r _CVtype=\"Integer\" a=\"1\">\n"
        "  <!-- a comment -->\n  <v _CVtype=\"Integer\" _cvTYPE=\"x\" at=\"q\">12</v>\n"
        "  <c>text<i>3</i>more</c>\n  <empty/>\n  <cd><![CDATA[<raw> & \xe9]]></cd>\n"
        "  <ns:x xmlns:ns=\"urn:n\" ns:y=\"z\">w</ns:x>\n  <f _CVtype=\"Double extra words\">1/4</f>\n</r>",
        // repeated names at every level, and values of every type
        "<a><k>1</k><k _CVtype=\"Integer\">2</k><k><k>3</k></k><k _CVtype=\"Int64\">-9000000000</k>"
        "<k _CVtype=\"Date\">2023-03-04T05:06:07.008</k><k _CVtype=\"Smallint\">-3</k>"
        "<k _CVtype=\"Single\">+1.5</k><k _CVtype=\"Boolean\">0</k><k _CVtype=\"Null\"/></a>",
        // empty and whitespace-only elements, and blanks between elements
        "<a>\n  <b></b>\n  <c/>\n  <d> </d>\n  <e>\n  </e>\n\t<f>x</f>\n</a>",
        "<a xml:space=\"preserve\">\n  <b> </b>\n  <c>t</c>\n</a>",
        // texts and comments in any order: the last one is the value
        "<a>one<b>2</b>two<!--three--></a>",
        "<a><b>x<!--c--></b><c><!--only--></c><d><?pi data?>text</d><e>t<![CDATA[u]]></e></a>",
        // namespaces: default, prefixed, undeclared prefixes, declarations as attributes
        "<r xmlns=\"urn:d\" xmlns:p=\"urn:p\"><p:a p:b=\"1\" c=\"2\">v</p:a><q:z>w</q:z><a q:at=\"3\"/></r>",
        // character references and the predefined entities, in texts and attributes
        "<r a=\"&lt;&amp;&#65;&#x42;\"><t>&lt;x&gt; &amp;&#233;</t><u>&#10;</u></r>",
        // a root with only text, a root with attributes only
        "<r>just text</r>",
        "<r a=\"1\" b=\"\"/>",
        // the type attribute on inner elements and with a namespace is no type
        "<r><i _CVtype=\"Integer\"><j>1</j></i><n xmlns:p=\"urn:p\" p:_CVtype=\"Integer\">7</n></r>",
        // a document type with an entity that stays a reference
        "<!DOCTYPE r [<!ENTITY e \"eee\">]><r><v>&e;</v><w>a&e;b</w></r>",
        // comments and instructions around the root
        "<!--before--><?pi x?><r><a>1</a></r><!--after-->",
    };
    for (const std::string& text : texts) {
        for (bool typed : {true, false}) {
            auto walked = NewElement();
            walked->SetTypedXML(typed);
            ASSERT_TRUE(WalkDocument(text, walked.get())) << text;
            auto read = NewElement();
            read->SetTypedXML(typed);
            read->LoadFromXML(text);
            EXPECT_EQ(Dump(read.get()), Dump(walked.get())) << text;
        }
    }
}

// Texts that libxml2 does not parse leave nothing of what was read before the error.
TEST(ElementXMLReader, AFailedReadLeavesAnEmptyTree) {
    for (const char* text : {"<r><a>1</a><b>2</b>", "<r><a>1</a></r><s/>", "<r><a>1</a><b></r>"}) {
        auto e = NewElement("before");
        e->AddProp("old", 1);
        EXPECT_THROW(e->LoadFromXML(text), EXMLReadError) << text;
        EXPECT_EQ(e->Name(), "") << text;
        EXPECT_EQ(e->Count(), 0) << text;
        EXPECT_LE(e->AttrCount(), 0) << text;
    }
}

} // namespace
} // namespace zf
