// Packet text into the tree: the RDF forms, prefixes, value conversion, real tools' packets and hostile input.

#include <gtest/gtest.h>

#include <filesystem>

#include "rtl/date_format.h"
#include "rtl/date_time.h"
#include "rtl/utf8.h"
#include "framework/xml_attribute_bound.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "xmp/packet/tests/xmp_packet_fixture.h"

using namespace zf;
using namespace zf::xmptest;

namespace {

// Feeds packet texts to the reader and checks the resulting tree: which groups appear, what type a
// property gets and how its text becomes a value. Most tests go through Parsed, which installs the
// catalogue, splits the text into lines and loads them into a new packet; others call the
// converter, the file reader or the XML document directly. The inputs are handwritten packets, the
// output of two independent tools, and texts built to exceed the limits of the parser. A refused
// text shows as a packet without a tree and without a document root.
std::string TopIds(TXMP* x) {
    std::string out;
    for (int i = 0; i < x->XMPDesign()->Params()->Count(); ++i)
        out += (out.empty() ? "" : ",") + x->XMPDesign()->Params()->Items(i)->Id();
    return out;
}

} // namespace

TEST(XMPReading, EdgeCases) {
    struct Case {
        const char* what;
        std::string body;
        const char* groups; // top-level ids after reading
        const char* ns;
        const char* name;
        const char* value; // QuickGetProperty's text; "~" for Null
    };
    const Case cases[] = {
        {"namespaces only on rdf:RDF give an empty tree",
         "<rdf:Description rdf:about=\"\" dc:format=\"image/jpeg\"/>", "", DcUri, "dc:format", "~"},
        {"xmp:Rating is held as xap:Rating",
         "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmp:Rating=\"3\"/>", "xap",
         XapUri, "xap:Rating", "3"},
        {"two descriptions of one prefix fill one group",
         "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" dc:format=\"a\"/>"
         "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:source>b</dc:source>"
         "</rdf:Description>",
         "dc", DcUri, "dc:source", "b"},
        {"shorter declaration first: dc before xap",
         "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" "
         "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmp:Rating=\"2\" dc:format=\"x\"/>",
         "dc,xap", XapUri, "xap:Rating", "2"},
        {"element text and an entity",
         "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
         "<dc:format>a &amp; b</dc:format></rdf:Description>",
         "dc", DcUri, "dc:format", "a & b"},
    };
    // The cases share one loop; the trace adds the description of the case to a failure message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto x = Parsed(Packet(c.body));
        // The list of groups is compared in order, so it also proves which schema comes first and
        // that no second group of the same id was made.
        EXPECT_EQ(TopIds(x.get()), c.groups);
        Variant v = x->QuickGetProperty(c.ns, c.name);
        // Null is shown as "~" so that a missing property cannot be confused with an empty one.
        EXPECT_EQ(VarIsNull(v) ? std::string("~") : VarToStr(v), c.value);
    }
}

TEST(XMPReading, ArraysAndLanguages) {
    auto x = Parsed(Packet("<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
                           "<dc:title><rdf:Alt><rdf:li>Sunset</rdf:li><rdf:li xml:lang=\"de\">Abend</rdf:li>"
                           "</rdf:Alt></dc:title>"
                           "<dc:subject><rdf:Bag><rdf:li>sea</rdf:li><rdf:li>sky</rdf:li></rdf:Bag></dc:subject>"
                           "</rdf:Description>"));
    TMacroParam* title = x->FindDesignProperty(DcUri, "dc:title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->ParamType(), ptAlternative);
    ASSERT_EQ(title->ArrayContent()->Count(), 2);
    // The first element was written without a language, and the reader supplies x-default for it.
    // The second keeps the "de" from the text.
    TMacroParam* lang0 = title->ArrayContent()->Items(0)->Qualifiers()->FindCommand("xml:lang", false);
    TMacroParam* lang1 = title->ArrayContent()->Items(1)->Qualifiers()->FindCommand("xml:lang", false);
    // A failed ASSERT ends the test here, before the null pointers would be used below.
    ASSERT_TRUE(lang0 && lang1);
    EXPECT_EQ(VarToStr(lang0->Content()), "x-default");
    EXPECT_EQ(VarToStr(lang1->Content()), "de");
    TMacroParam* subject = x->FindDesignProperty(DcUri, "dc:subject");
    ASSERT_NE(subject, nullptr);
    EXPECT_EQ(subject->ParamType(), ptBag);
    EXPECT_EQ(ArrayText(subject), "sea|sky");
    // Any prefix for a known namespace finds the property.
    EXPECT_EQ(x->FindDesignProperty(DcUri, "other:title"), title);
}

TEST(XMPReading, StructuresOfBothForms) {
    auto x = Parsed(Packet(
        "<rdf:Description rdf:about=\"\" xmlns:xmpMM=\"http://ns.adobe.com/xap/1.0/mm/\" "
        "xmlns:stRef=\"http://ns.adobe.com/xap/1.0/sType/ResourceRef#\">"
        "<xmpMM:DerivedFrom rdf:parseType=\"Resource\"><stRef:documentID>d1</stRef:documentID>"
        "<stRef:instanceID>i1</stRef:instanceID></xmpMM:DerivedFrom></rdf:Description>"));
    // The text uses the prefix xmpMM while the lookup uses xapMM: the namespace address ties the
    // two together.
    TMacroParam* derived = x->FindDesignProperty("http://ns.adobe.com/xap/1.0/mm/", "xapMM:DerivedFrom");
    ASSERT_NE(derived, nullptr);
    EXPECT_EQ(derived->ParamType(), ptStructure);
    // The fields of a structure are found among its custom parameters by their prefixed name.
    TMacroParam* doc = derived->CustomParams()->FindCommand("stRef:documentID", false);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(VarToStr(doc->Content()), "d1");
}

TEST(XMPReading, ValueConversion) {
    Catalogue();
    auto x = MakeOwned<TXMP>();
    auto p = MakeOwned<TMacroParam>();
    p->SetDataType(MDT::dtFloat);
    // A fraction is divided out: 1/250 gives 0.004.
    EXPECT_DOUBLE_EQ(x->ContentFromXMLValue(p.get(), "1/250").AsDouble(), 0.004);
    EXPECT_DOUBLE_EQ(x->ContentFromXMLValue(p.get(), "+0.5").AsDouble(), 0.5);
    EXPECT_DOUBLE_EQ(x->ContentFromXMLValue(p.get(), "1/0x").AsDouble(), 0.0) << "a bad number is 0";
    p->SetDataType(MDT::dtDateTime);
    // The date form with colons, as EXIF writes it, is accepted besides the ISO form used further
    // down.
    TDateTime d = x->ContentFromXMLValue(p.get(), "2012:05:01 10:20:30").AsDateTime();
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss", d), "2012-05-01 10:20:30");
    // A lone "0" is an empty date and gives the number 0, not an error.
    EXPECT_EQ(x->ContentFromXMLValue(p.get(), "0").AsDouble(), 0.0);
    d = x->ContentFromXMLValue(p.get(), "2012-05-01T10:20:30.25+02:00").AsDateTime();
    // The clock time stays as written and is not moved to UTC: 10:20:30.25+02:00 gives
    // 10:20:30.250, and the offset is kept apart as 2.0 hours.
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", d), "2012-05-01 10:20:30.250");
    EXPECT_DOUBLE_EQ(p->DateTimeZone(), 2.0) << "the zone read is kept with the parameter";
    // Without a parameter a value is kept as it stands, macro-like texts included.
    EXPECT_EQ(VarToStr(x->ContentFromXMLValue(nullptr, "%FileName #system:x")), "%FileName #system:x");

    // A signed decimal read for a property the catalogue does not know becomes a float.
    auto y = Parsed(Packet("<rdf:Description rdf:about=\"\" xmlns:my=\"urn:my\" my:Gain=\"+0.50\" my:Id=\"7\"/>"));
    TMacroParam* gain = y->FindDesignProperty("urn:my", "my:Gain");
    ASSERT_NE(gain, nullptr);
    // "+0.50" has a sign and a decimal point and is turned into the float 0.5, whereas the plain
    // "7" of my:Id stays a string.
    EXPECT_EQ(gain->DataType(), MDT::dtFloat);
    EXPECT_DOUBLE_EQ(gain->Content().AsDouble(), 0.5);
    EXPECT_EQ(y->FindDesignProperty("urn:my", "my:Id")->DataType(), MDT::dtString);
}

TEST(XMPReading, PacketWrapperAndDeclarations) {
    // The begin attribute holds the three bytes of a UTF-8 byte order mark inside the text, so the
    // reader has to cope with them after the start of the packet too.
    std::string text = "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>" + std::string(RdfOpen) +
                       "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
                       "dc:format=\"image/jpeg\"/>" +
                       RdfClose + "<?xpacket end=\"w\"?>\n";
    auto x = Parsed(text);
    EXPECT_EQ(VarToStr(x->QuickGetProperty(DcUri, "dc:format")), "image/jpeg");
    auto y = Parsed("<?xml version=\"1.0\"?>\n" + Packet("<rdf:Description rdf:about=\"\" "
                                                           "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
                                                           "dc:format=\"a\"/>"));
    EXPECT_EQ(VarToStr(y->QuickGetProperty(DcUri, "dc:format")), "a");
    // Text that is no packet leaves the tree as it was.
    auto lines = Lines("<html><body/></html>");
    // Well-formed markup with a different root is loaded into a packet that already has content,
    // to show that the old format value survives.
    y->LoadFromStrings(lines.get());
    EXPECT_EQ(VarToStr(y->QuickGetProperty(DcUri, "dc:format")), "a");
}

TEST(XMPReading, NamespaceFilter) {
    Catalogue();
    auto x = MakeOwned<TXMP>();
    auto lines = Lines(Packet(
        "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" dc:format=\"a\"/>"
        "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmp:Rating=\"4\"/>"));
    // The second argument limits the reading to one namespace. The dc description is skipped
    // although it comes first and is valid.
    x->ParseStrings(lines.get(), XapUri);
    EXPECT_EQ(TopIds(x.get()), "xap");
}

// The same data written by two independent tools reads the same.
TEST(XMPReading, PacketsOfRealTools) {
    testkit::TempDir dir;
    std::string a = dir.File("a.xmp");
    testkit::MustRunTool("exiftool -q -o '" + a +
                         "' '-XMP-dc:Title=Sunset & sea' -XMP-dc:Subject=sea -XMP-dc:Subject=sky "
                         "'-XMP-exif:GPSLatitude=48.8584' 2>&1");
    // The second tool reads the file of the first and writes the packet anew, so the same data
    // arrives in another serialisation.
    std::string exempi = testkit::MustRunTool("exempi -X -x '" + a + "' 2>&1");
    // If there were no line break, find would give npos, and adding 1 wraps to 0, which keeps the
    // whole text.
    exempi = exempi.substr(exempi.find('\n') + 1); // its "dump_xmp for file" line
    // Makes sure the text really carries the mark of the second tool, since otherwise the loop
    // might compare less than it claims.
    ASSERT_NE(exempi.find("Exempi"), std::string::npos);
    for (const std::string& text : {testkit::ReadFileBytes(a), exempi}) {
        SCOPED_TRACE(text);
        auto x = Parsed(text);
        EXPECT_EQ(VarToStr(x->QuickGetProperty(DcUri, "dc:title")), "Sunset & sea");
        EXPECT_EQ(ArrayText(x->FindDesignProperty(DcUri, "dc:subject")), "sea|sky");
        // The latitude 48.8584 is stored as degrees and minutes: 0.8584 times 60 is 51.504, and N
        // stands for the positive sign.
        EXPECT_EQ(VarToStr(x->QuickGetProperty(ExifUri, "exif:GPSLatitude")), "48,51.504N");
    }
}

TEST(XMPReading, HostileInputIsRefused) {
    const std::string description =
        "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
        "<dc:format>&lol9;</dc:format><dc:source>&xxe;</dc:source></rdf:Description>";
    std::string laughs = "<!DOCTYPE x:xmpmeta [<!ENTITY lol \"lol\">";
    // Each entity repeats the one before it ten times. Nine levels make 10 to the power of 9
    // copies of "lol", about 3 GB, from a text of well under a kilobyte per level.
    for (int i = 1; i <= 9; ++i) {
        std::string prev = i == 1 ? "&lol;" : "&lol" + std::to_string(i - 1) + ";";
        laughs += "<!ENTITY lol" + std::to_string(i) + " \"" + prev + prev + prev + prev + prev + prev + prev +
                  prev + prev + prev + "\">";
    }
    // The external entity names a local file; its content must not find its way into dc:source.
    laughs += "<!ENTITY xxe SYSTEM \"file:///etc/passwd\">]>\n";
    std::string deep = std::string(RdfOpen) +
                       "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">";
    // Tags are opened and closed in equal number, so the text is well formed and the depth of
    // 10000 is the one thing to refuse.
    for (int i = 0; i < 10000; ++i) deep += "<dc:a>";
    for (int i = 0; i < 10000; ++i) deep += "</dc:a>";
    deep += std::string("</rdf:Description>") + RdfClose;
    // 20u << 20 is 20971520, so a single attribute value of 20 MiB makes the packet too large.
    std::string huge = Packet("<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
                              "dc:format=\"" +
                              std::string(20u << 20, 'a') + "\"/>");
    // The declaration is inserted at position 0 because a DOCTYPE has to stand before the root
    // element.
    for (const std::string& text : {std::string(RdfOpen).insert(0, laughs) + description + RdfClose, deep, huge}) {
        auto x = Parsed(text);
        // Refusal is complete: neither a partly filled tree nor a document root remains.
        EXPECT_FALSE(x->HasXMP());
        EXPECT_EQ(x->XMLDocument().Root(), nullptr);
    }
    // The depth limit is no obstacle to a real packet: 60 levels read.
    std::string fine = std::string(RdfOpen) +
                       "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">";
    // Together with xmpmeta, RDF and Description these make 58 nested elements, which the limit
    // still has to let through.
    for (int i = 0; i < 55; ++i) fine += "<dc:a>";
    fine += "x";
    for (int i = 0; i < 55; ++i) fine += "</dc:a>";
    fine += std::string("</rdf:Description>") + RdfClose;
    EXPECT_TRUE(Parsed(fine)->HasXMP());
}

TEST(XMPReading, SidecarFilesInAnyEncoding) {
    testkit::TempDir dir;
    std::string text = Packet("<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
                              "dc:format=\"caf\xC3\xA9\"/>");
    // The é shows the byte order: its unit 00E9 becomes E9 00 in the little-endian file and 00 E9
    // in the big-endian one.
    std::u16string units = Utf8ToUtf16(text);
    // Both strings start with their byte order mark, from which a reader can tell the two orders
    // apart.
    std::string le = "\xFF\xFE", be = "\xFE\xFF";
    for (char16_t u : units) {
        le += static_cast<char>(u & 0xFF);
        le += static_cast<char>(u >> 8);
        be += static_cast<char>(u >> 8);
        be += static_cast<char>(u & 0xFF);
    }
    // ParseFile is called on a packet made here and not through Parsed, so the catalogue has to be
    // installed by hand.
    Catalogue();
    for (const auto& [name, bytes] : std::vector<std::pair<std::string, std::string>>{
             {"plain", text}, {"bom8", "\xEF\xBB\xBF" + text}, {"le", le}, {"be", be}}) {
        SCOPED_TRACE(name);
        std::string file = dir.File(name + ".xmp");
        testkit::WriteFileBytes(file, bytes);
        // Replaces the permissions with read for the owner alone, after the bytes are written,
        // because the file could not be written afterwards.
        std::filesystem::permissions(file, std::filesystem::perms::owner_read, std::filesystem::perm_options::replace);
        auto x = MakeOwned<TXMP>();
        x->ParseFile(file);
        EXPECT_EQ(VarToStr(x->QuickGetProperty(DcUri, "dc:format")), "caf\xC3\xA9");
        // Reading leaves a read-only sidecar read-only.
        EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::owner_write,
                  std::filesystem::perms::none);
    }
}

// A start tag's attributes cost the parser time by the square of their number: beyond the bound a packet is
// refused before it is parsed, with the reason; at the bound it reads whole.
TEST(XMPReading, AttributesPerElementAreBounded) {
    // Builds one element with exactly count attributes. The loop starts at 2 because rdf:about and
    // xmlns:my already count: for 4096 it adds my:p2 to my:p4095, which are 4094 more.
    auto packet = [](size_t count) {
        std::string tag = "<rdf:Description rdf:about=\"\" xmlns:my=\"urn:my\"";
        for (size_t i = 2; i < count; ++i) tag += " my:p" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
        return Packet(tag + "/>");
    };
    TXMPXmlDocument document;
    std::string error;
    ASSERT_TRUE(document.Parse(packet(MaxXMLAttributesPerElement), error)) << error;
    // The path leads from xmpmeta through RDF to the Description element.
    const TXMPXmlNode* description = document.Root()->FirstChild()->FirstChild();
    ASSERT_EQ(description->Attributes().size(), MaxXMLAttributesPerElement);
    // Kept in name order: shorter names first.
    EXPECT_EQ(description->Attributes().front().first, "my:p2");
    // The 4094 numbered attributes fill the places 0 to 4093, so index 4096 - 3 holds the last of
    // them, my:p4095. After it come xmlns:my and, being the longest name, rdf:about.
    EXPECT_EQ(description->Attributes()[MaxXMLAttributesPerElement - 3].first,
              "my:p" + std::to_string(MaxXMLAttributesPerElement - 1));
    EXPECT_EQ(description->Attributes().back().first, "rdf:about");
    EXPECT_EQ(VarToStr(Parsed(packet(MaxXMLAttributesPerElement))->QuickGetProperty("urn:my", "my:p100")), "100");

    // The document that has just parsed successfully is used again, so the null root below shows
    // that a refused text also clears the earlier result.
    EXPECT_FALSE(document.Parse(packet(MaxXMLAttributesPerElement + 1), error));
    EXPECT_EQ(document.Root(), nullptr);
    EXPECT_EQ(error, "XMP packet not read: an element has more than 4096 attributes");
    // The same text goes through the whole packet reader as well, which must end up empty and not
    // just report the error.
    auto x = Parsed(packet(MaxXMLAttributesPerElement + 1));
    EXPECT_FALSE(x->HasXMP());
    EXPECT_EQ(x->XMLDocument().Root(), nullptr);
}
