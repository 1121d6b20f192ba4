// XMP packets written, then read by our own reader: a packet the writer makes is never one the reader
// refuses. The input is read as a packet (and, when it reads, written and read again, twice), and its bytes
// are also the values and names of a packet of our own.
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/xmp_model_support.h"
#include "rtl/string_list.h"
#include "xmp/packet/xmp.h"
#include "xmp/packet/xmp_xml.h"

using namespace zf;

namespace {

Owned<TXMP> ReadBack(const std::string& text) {
    auto lines = MakeOwned<TStringList>();
    lines->SetText(text);
    auto x = MakeOwned<TXMP>();
    fuzz::MustRead("written packet", [&] { x->ParseStrings(lines.get(), ""); });
    return x;
}

// The input's bytes as values: a title, keywords, a property of a schema of its own and an attribute.
void ValuesRoundTrip(const std::string& bytes) {
    auto x = MakeOwned<TXMP>();
    x->QuickSetProperty("http://purl.org/dc/elements/1.1/", "dc:title", bytes);
    x->QuickSetProperty("http://purl.org/dc/elements/1.1/", "dc:subject", "first," + bytes + ",last");
    x->QuickSetProperty("urn:fuzz", "fz:Note", bytes);
    x->QuickSetProperty("http://ns.adobe.com/xap/1.0/", "xap:Rating", 4);
    auto back = ReadBack(x->DocumentText());
    if (VarToStr(back->QuickGetProperty("http://ns.adobe.com/xap/1.0/", "xap:Rating")) != "4")
        fuzz::Fail("the rating did not come back");
    const std::string keywords = VarToStr(back->QuickGetProperty("http://purl.org/dc/elements/1.1/", "dc:subject"));
    if (keywords != "first") fuzz::Fail("the keywords did not come back: " + keywords);
}

// The input's bytes as names, coded, and as values of the bare document.
void DocumentRoundTrip(const std::string& bytes) {
    const std::string name = EncodeXMLName(bytes);
    if (!IsXMLNCName(name)) fuzz::Fail("a coded name is no XML name");
    if (DecodeXMLName(name) != bytes) fuzz::Fail("a coded name does not decode to its text");
    TXMPXmlDocument document;
    TXMPXmlNode* root = document.SetRoot("x:" + name);
    root->SetAttr("xmlns:x", "urn:" + bytes);
    root->SetAttr("x:" + name + "a", bytes);
    root->AddElement("x:value")->SetText(bytes);
    std::string error;
    const std::string text = document.Write();
    if (!TXMPXmlDocument().Parse(text, error)) fuzz::Fail("written document: " + error + "\n" + text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::UseXMPModel();
    const std::string bytes = fuzz::Bytes(data, size);
    if (bytes.size() > 4096) return 0; // names and values; the packet readers have targets of their own
    fuzz::Refusable([&] {
        auto lines = MakeOwned<TStringList>();
        lines->SetText(bytes);
        auto x = MakeOwned<TXMP>();
        x->ParseStrings(lines.get(), "");
        if (!x->HasXMP()) return;
        ReadBack(ReadBack(x->DocumentText())->DocumentText());
    });
    ValuesRoundTrip(bytes);
    DocumentRoundTrip(bytes);
    return 0;
}
