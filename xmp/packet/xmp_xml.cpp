// The packet's XML document: a hardened reader over libxml2's text reader and the packet text writer.

#include "xmp/packet/xmp_xml.h"

#include <libxml/xmlreader.h>

#include <algorithm>

#include "rtl/utf8.h"

namespace zf {

namespace {

// Shorter names first; equal lengths by UTF-16 code units.
bool IsAscii(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool NameBefore(const std::string& a, const std::string& b) {
    // Plain ASCII names (nearly all) need no conversion: bytes are code units.
    if (IsAscii(a) && IsAscii(b)) return a.size() != b.size() ? a.size() < b.size() : a < b;
    std::u16string ua = Utf8ToUtf16(a), ub = Utf8ToUtf16(b);
    if (ua.size() != ub.size()) return ua.size() < ub.size();
    return ua < ub;
}

bool IsBlank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

std::string Str(const xmlChar* s) {
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
}

void EscapeInto(std::string& out, const std::string& s, bool attribute) {
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"':
            out += attribute ? "&quot;" : "\"";
            break;
        case '\t':
            out += attribute ? "&#x9;" : "\t";
            break;
        case '\n':
            out += attribute ? "&#xA;" : "\r\n";
            break;
        case '\r':
            if (attribute) {
                out += "&#xD;";
            } else {
                out += "\r\n";
                if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
            }
            break;
        default: out += c;
        }
    }
}

void WriteNode(std::string& out, const TXMPXmlNode* node, int level) {
    out.append(static_cast<size_t>(level) * 2, ' ');
    out += '<';
    out += node->Name();
    for (const auto& [name, value] : node->Attributes()) {
        out += ' ';
        out += name;
        out += "=\"";
        EscapeInto(out, value, true);
        out += '"';
    }
    const auto& children = node->Children();
    if (children.empty()) {
        out += "/>\r\n";
        return;
    }
    out += '>';
    if (children.front()->IsText()) {
        for (const auto& c : children)
            if (c->IsText()) EscapeInto(out, c->Value(), false);
    } else {
        out += "\r\n";
        for (const auto& c : children)
            if (!c->IsText()) WriteNode(out, c.get(), level + 1);
        out.append(static_cast<size_t>(level) * 2, ' ');
    }
    out += "</";
    out += node->Name();
    out += ">\r\n";
}

void CollectText(const TXMPXmlNode* node, std::string& out) {
    if (node->IsText()) {
        out += node->Value();
        return;
    }
    for (const auto& c : node->Children()) CollectText(c.get(), out);
}

struct ReaderDeleter {
    void operator()(xmlTextReaderPtr r) const { xmlFreeTextReader(r); }
};

} // namespace

const std::string* TXMPXmlNode::Attr(const std::string& name) const {
    for (const auto& a : FAttributes)
        if (a.first == name) return &a.second;
    return nullptr;
}

void TXMPXmlNode::SetAttr(const std::string& name, const std::string& value) {
    if (name.empty()) return;
    // Kept sorted: the place is found by halving, an equal name is replaced.
    auto at = std::lower_bound(FAttributes.begin(), FAttributes.end(), name,
                               [](const auto& a, const std::string& n) { return NameBefore(a.first, n); });
    if (at != FAttributes.end() && at->first == name) {
        at->second = value;
        return;
    }
    FAttributes.insert(at, {name, value});
}

TXMPXmlNode* TXMPXmlNode::AddElement(const std::string& name) {
    FChildren.push_back(std::make_unique<TXMPXmlNode>(name));
    return FChildren.back().get();
}

TXMPXmlNode* TXMPXmlNode::AddText(const std::string& text) {
    FChildren.push_back(std::make_unique<TXMPXmlNode>("#text", true));
    FChildren.back()->SetValue(text);
    return FChildren.back().get();
}

void TXMPXmlNode::SetText(const std::string& text) {
    FChildren.clear();
    if (!text.empty()) AddText(text);
}

std::string TXMPXmlNode::TextContent() const {
    std::string out;
    CollectText(this, out);
    return out;
}

TXMPXmlNode* TXMPXmlDocument::SetRoot(const std::string& name) {
    FRoot = std::make_unique<TXMPXmlNode>(name);
    return FRoot.get();
}

bool TXMPXmlDocument::Parse(const std::string& text, std::string& error) {
    FRoot.reset();
    if (text.size() > MaxTextBytes) {
        error = "XMP packet too large";
        return false;
    }
    // No entity substitution, no DTD loading or default attributes, no network: a DOCTYPE is refused below.
    std::unique_ptr<xmlTextReader, ReaderDeleter> reader(
        xmlReaderForMemory(text.data(), static_cast<int>(text.size()), nullptr, "UTF-8",
                           XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA));
    if (!reader) {
        error = "XMP packet not read";
        return false;
    }
    std::unique_ptr<TXMPXmlNode> root;
    std::vector<TXMPXmlNode*> stack;
    int rc;
    auto fail = [&](const char* message) {
        FRoot.reset();
        error = message;
        return false;
    };
    while ((rc = xmlTextReaderRead(reader.get())) == 1) {
        int type = xmlTextReaderNodeType(reader.get());
        switch (type) {
        case XML_READER_TYPE_DOCUMENT_TYPE:
        case XML_READER_TYPE_ENTITY_REFERENCE:
        case XML_READER_TYPE_ENTITY:
            return fail("XMP packet with a document type not read");
        case XML_READER_TYPE_ELEMENT: {
            if (static_cast<int>(stack.size()) >= MaxDepth) return fail("XMP packet too deep");
            std::string name = Str(xmlTextReaderConstName(reader.get()));
            TXMPXmlNode* node;
            if (stack.empty()) {
                if (root) return fail("XMP packet with two roots");
                root = std::make_unique<TXMPXmlNode>(name);
                node = root.get();
            } else {
                node = stack.back()->AddElement(name);
            }
            bool empty = xmlTextReaderIsEmptyElement(reader.get()) == 1;
            if (xmlTextReaderHasAttributes(reader.get()) == 1) {
                while (xmlTextReaderMoveToNextAttribute(reader.get()) == 1) {
                    // Attribute values never hold entity references here: any DOCTYPE was refused.
                    node->SetAttr(Str(xmlTextReaderConstName(reader.get())),
                                  Str(xmlTextReaderConstValue(reader.get())));
                }
                xmlTextReaderMoveToElement(reader.get());
            }
            if (!empty) stack.push_back(node);
            break;
        }
        case XML_READER_TYPE_END_ELEMENT:
            if (!stack.empty()) stack.pop_back();
            break;
        case XML_READER_TYPE_TEXT:
        case XML_READER_TYPE_CDATA: {
            std::string value = Str(xmlTextReaderConstValue(reader.get()));
            if (!stack.empty() && !IsBlank(value)) stack.back()->AddText(value);
            break;
        }
        default: break; // whitespace, comments, processing instructions
        }
    }
    if (rc != 0 || !root) return fail("XMP packet is no well-formed XML");
    FRoot = std::move(root);
    return true;
}

std::string TXMPXmlDocument::Write() const {
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";
    if (FRoot) WriteNode(out, FRoot.get(), 0);
    return out;
}

} // namespace zf
