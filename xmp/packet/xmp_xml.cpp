// The packet's XML document: a hardened reader over libxml2's text reader and the packet text writer.

#include "xmp/packet/xmp_xml.h"

#include <libxml/tree.h>
#include <libxml/xmlreader.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>

#include "framework/xml_attribute_bound.h"
#include "rtl/exceptions.h"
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

// The code point at s[i] and the bytes it takes; -1 for a sequence that is no UTF-8 (overlong, a surrogate,
// beyond U+10FFFF, cut short).
struct TCharAt {
    size_t Length;
    int32_t Code;
};

TCharAt CharAt(const std::string& s, size_t i) {
    const TUtf8Char c = Utf8Decode(s, i);
    const bool invalid = c.CodePoint == ReplacementChar && s.compare(i, c.Size, "\xEF\xBF\xBD") != 0;
    return {c.Size, invalid ? -1 : int32_t(c.CodePoint)};
}

// Characters XML 1.0 can hold at all (escaped or not).
bool IsXmlChar(int32_t code) {
    if (code < 0x20) return code == '\t' || code == '\n' || code == '\r';
    return code != 0xFFFE && code != 0xFFFF;
}

// Markup characters escaped; what XML 1.0 cannot hold is left out (control characters, U+FFFE, U+FFFF), and
// bytes that are no UTF-8 become U+FFFD: a packet the reader refuses would lose every value in it.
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
        default:
            if (static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x80) {
                out += c;
                break;
            }
            const TCharAt ch = CharAt(s, i);
            if (ch.Code < 0) Utf8Append(out, ReplacementChar);
            else if (IsXmlChar(ch.Code)) out.append(s, i, ch.Length);
            i += ch.Length - 1;
        }
    }
}

// A name the reader takes: a qualified name (at most one colon, both sides names without one).
bool IsQualifiedName(const std::string& name) {
    const size_t colon = name.find(':');
    if (colon == std::string::npos) return IsXMLNCName(name);
    return IsXMLNCName(name.substr(0, colon)) && IsXMLNCName(name.substr(colon + 1));
}

void CheckName(const std::string& name) {
    if (!IsQualifiedName(name)) throw Exception("XMP packet not written: \"" + name + "\" is no XML name");
}

void WriteNode(std::string& out, const TXMPXmlNode* node, int level) {
    out.append(static_cast<size_t>(level) * 2, ' ');
    CheckName(node->Name());
    out += '<';
    out += node->Name();
    for (const auto& [name, value] : node->Attributes()) {
        CheckName(name);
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

// "_x" with 4 to 6 hexadecimal digits and "_" at i: the code point, or -1.
int32_t EscapedCodeAt(const std::string& s, size_t i) {
    if (i + 2 >= s.size() || s[i] != '_' || s[i + 1] != 'x') return -1;
    int32_t code = 0;
    size_t k = i + 2;
    for (; k < s.size() && k < i + 8 && std::isxdigit(static_cast<unsigned char>(s[k])); ++k)
        code = code * 16 + (std::isdigit(static_cast<unsigned char>(s[k])) ? s[k] - '0' : (s[k] | 0x20) - 'a' + 10);
    if (k - i - 2 < 4 || k >= s.size() || s[k] != '_' || code > 0x10FFFF) return -1;
    return code;
}

size_t EscapedLengthAt(const std::string& s, size_t i) {
    return s.find('_', i + 2) - i + 1;
}

constexpr const char* EmptyName = "_x_";

} // namespace

bool IsXMLNCName(const std::string& name) {
    // libxml2 takes a byte that is no UTF-8 for a Latin-1 letter and ends the name at a NUL: its reader would
    // refuse either.
    for (size_t i = 0; i < name.size(); i += CharAt(name, i).Length)
        if (CharAt(name, i).Code <= 0) return false;
    return !name.empty() && xmlValidateNCName(reinterpret_cast<const xmlChar*>(name.c_str()), 0) == 0;
}

std::string EncodeXMLName(const std::string& text) {
    if (text.empty()) return EmptyName;
    bool plain = IsXMLNCName(text) && text != EmptyName;
    for (size_t i = 0; plain && i < text.size(); ++i) plain = EscapedCodeAt(text, i) < 0;
    if (plain) return text;
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const TCharAt ch = CharAt(text, i);
        const std::string piece = text.substr(i, ch.Length);
        // Each character must be valid where it stands (the first as a name's start), and "_x" only ever
        // starts a code, so that no kept text runs into one.
        const bool keep = ch.Code >= 0 && IsXMLNCName(out.empty() ? piece : "a" + piece) &&
                          !(piece == "_" && i + 1 < text.size() && text[i + 1] == 'x');
        char hex[16];
        if (keep) {
            out += piece;
        } else if (ch.Code >= 0) {
            std::snprintf(hex, sizeof hex, "_x%04X_", unsigned(ch.Code));
            out += hex;
        } else {
            // Bytes that are no UTF-8 travel one by one as lone low surrogates, which no text holds.
            for (char c : piece) {
                std::snprintf(hex, sizeof hex, "_x%04X_", 0xDC00u + static_cast<unsigned char>(c));
                out += hex;
            }
        }
        i += ch.Length;
    }
    return out;
}

std::string DecodeXMLName(const std::string& name) {
    if (name == EmptyName) return std::string();
    std::string out;
    for (size_t i = 0; i < name.size();) {
        const int32_t code = EscapedCodeAt(name, i);
        if (code < 0) {
            out += name[i++];
            continue;
        }
        if (code >= 0xDC80 && code <= 0xDCFF) out += static_cast<char>(code - 0xDC00);
        else Utf8Append(out, char32_t(code));
        i += EscapedLengthAt(name, i);
    }
    return out;
}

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

void TXMPXmlNode::SetAttributes(TAttributes attributes) {
    // One sort, not an insertion each: a start tag's attributes cost n log n, never n².
    attributes.erase(std::remove_if(attributes.begin(), attributes.end(), [](const auto& a) { return a.first.empty(); }),
                     attributes.end());
    std::stable_sort(attributes.begin(), attributes.end(),
                     [](const auto& a, const auto& b) { return NameBefore(a.first, b.first); });
    // Of equal names the last one given stays, as with SetAttr one by one.
    TAttributes kept;
    kept.reserve(attributes.size());
    for (auto& a : attributes) {
        if (!kept.empty() && kept.back().first == a.first) kept.back().second = std::move(a.second);
        else kept.push_back(std::move(a));
    }
    FAttributes = std::move(kept);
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
    if (!XMLAttributesWithinBound(text)) {
        error = "XMP packet not read: " + XMLAttributeBoundMessage();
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
                TXMPXmlNode::TAttributes attributes;
                while (xmlTextReaderMoveToNextAttribute(reader.get()) == 1) {
                    // Attribute values never hold entity references here: any DOCTYPE was refused.
                    attributes.emplace_back(Str(xmlTextReaderConstName(reader.get())),
                                            Str(xmlTextReaderConstValue(reader.get())));
                }
                node->SetAttributes(std::move(attributes));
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
