// The XML text form of element trees. Writing is our own, so that the layout is exactly the one the
// program's files have always had; reading goes through libxml2's parser into a document that is then
// mapped onto the tree.

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>
#include <mutex>

#include "framework/element_text_common.h"
#include "framework/element_tree.h"
#include "framework/wide_file_stream.h"
#include "framework/wide_file.h"
#include "helpers/iso_dates.h"
#include "helpers/number_texts.h"
#include "rtl/int_text.h"
#include "rtl/string_list.h"
#include "rtl/string_stream.h"
#include "rtl/string_utils.h"

namespace zf {

namespace {

constexpr const char* TypeAttribute = "_CVtype";
constexpr const char* XMLDeclaration = R"(<?xml version="1.0" encoding="UTF-8" standalone="no"?>)";
constexpr const char* ReadErrorMessage = "Error during XML reading";

// --- value texts -----------------------------------------------------------------------------------

std::string XMLValueText(TcvElement* element) {
    if (element->IsBinary()) return BinaryToBase64(element);
    const Variant& value = element->Value();
    switch (VarType(value)) {
    case varNull:
    case varEmpty: return "";
    case varBoolean: return value.AsBoolean() ? "1" : "0";
    case varDate: return DateTimeToISODateString(value.AsDateTime(), DefaultTimeZone, isoDateTime);
    case varInteger: return IntToWideStr(value.AsInteger());
    case varInt64: return Int64ToWideStr(value.AsInt64());
    case varSingle:
    case varDouble:
    case varCurrency: return FloatToISOFloatString(value.AsDouble());
    default: return VarToStr(value);
    }
}

std::string XMLTypeName(TcvElement* element) {
    return element->IsBinary() ? std::string("Binary") : VarTypeAsText(VarType(element->Value()));
}

// --- writing -----------------------------------------------------------------------------------------

bool IsValidName(const std::string& name) {
    return xmlValidateName(reinterpret_cast<const xmlChar*>(name.c_str()), 0) == 0;
}

void CheckName(const std::string& name) {
    if (!IsValidName(name)) throw EXMLWriteError("Invalid XML name \"" + name + "\"");
}

void AppendEscaped(std::string& out, std::string_view text, bool attribute) {
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += attribute ? "&quot;" : "\""; break;
        case '\t': out += attribute ? "&#x9;" : "\t"; break;
        case '\n': out += attribute ? "&#xA;" : "\n"; break;
        case '\r': out += attribute ? "&#xD;" : "\r"; break;
        default: out += c;
        }
    }
}

void AppendAttribute(std::string& out, const std::string& name, const std::string& value) {
    CheckName(name);
    out += ' ';
    out += name;
    out += "=\"";
    AppendEscaped(out, value, true);
    out += '"';
}

// The attributes of element after the given ones; a user attribute of the same name (the type attribute)
// takes that attribute's place, as setting an attribute of a DOM element does.
using TAttributeTexts = std::vector<std::pair<std::string, std::string>>;

void AppendAttributes(std::string& out, TcvElement* element, TAttributeTexts attributes) {
    for (int i = 0; i < element->AttrCount(); ++i) {
        TcvElement* a = element->Attributes()->Items(i);
        std::string value = VarToStr(a->Value());
        auto same = std::find_if(attributes.begin(), attributes.end(),
                                 [&](const auto& p) { return p.first == a->Name(); });
        if (same != attributes.end())
            same->second = std::move(value);
        else
            attributes.emplace_back(a->Name(), std::move(value));
    }
    for (const auto& [name, value] : attributes) AppendAttribute(out, name, value);
}

void NewLine(std::string& out, int level) {
    out += "\r\n";
    out.append(static_cast<size_t>(level) * 2, ' ');
}

// One element and its subtree. The text node comes first; an element whose first child is text is written
// without line breaks inside, as is everything below it.
void WriteElement(std::string& out, TcvElement* element, int level, bool formatted, bool typed, bool top) {
    if (element->Name().empty() && top) element->SetName("unnamed");
    const std::string name = element->Name().empty() ? std::string("unnamed") : element->Name();
    CheckName(name);
    if (formatted) NewLine(out, level);
    out += '<';
    out += name;
    std::string text;
    bool hasText = false;
    TAttributeTexts attributes;
    if (top) {
        if (!VarIsNull(element->Value()) || element->IsBinary()) text = XMLValueText(element);
        hasText = !text.empty();
    } else {
        if (typed) attributes.emplace_back(TypeAttribute, XMLTypeName(element));
        text = XMLValueText(element);
        hasText = true; // also when empty: it keeps the subtree on one line
    }
    AppendAttributes(out, element, std::move(attributes));
    const int count = element->Count();
    if (text.empty() && count == 0) {
        out += "/>";
        return;
    }
    out += '>';
    AppendEscaped(out, text, false);
    const bool inner = formatted && !hasText;
    for (int i = 0; i < count; ++i)
        WriteElement(out, element->Elements()->Items(i), level + 1, inner, typed, false);
    if (inner && count > 0) NewLine(out, level);
    out += "</";
    out += name;
    out += '>';
}

// --- reading -----------------------------------------------------------------------------------------

std::string NodeName(const xmlNode* node) {
    std::string name;
    if (node->ns && node->ns->prefix) {
        name = reinterpret_cast<const char*>(node->ns->prefix);
        name += ':';
    }
    name += reinterpret_cast<const char*>(node->name);
    return name;
}

std::string AttrName(const xmlAttr* attr) {
    std::string name;
    if (attr->ns && attr->ns->prefix) {
        name = reinterpret_cast<const char*>(attr->ns->prefix);
        name += ':';
    }
    name += reinterpret_cast<const char*>(attr->name);
    return name;
}

std::string Content(const xmlNode* node) {
    xmlChar* content = xmlNodeGetContent(node);
    std::string text = content ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    return text;
}

Variant WideText(std::string text) { return Variant::FromText(std::move(text), varOleStr); }

bool IsTextNode(const xmlNode* node) {
    return node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE;
}

// The attributes of node, namespace declarations included, except the type attribute.
void CopyAttributes(const xmlNode* node, TcvElement* element) {
    for (const xmlNs* ns = node->nsDef; ns; ns = ns->next) {
        std::string name = "xmlns";
        if (ns->prefix) name += std::string(":") + reinterpret_cast<const char*>(ns->prefix);
        element->SetAttr(name, WideText(ns->href ? reinterpret_cast<const char*>(ns->href) : ""));
    }
    for (const xmlAttr* attr = node->properties; attr; attr = attr->next) {
        std::string name = AttrName(attr);
        if (name == TypeAttribute) continue;
        element->SetAttr(name, WideText(Content(reinterpret_cast<const xmlNode*>(attr))));
    }
}

std::string TypeAttr(const xmlNode* node) {
    xmlChar* value = xmlGetNoNsProp(node, reinterpret_cast<const xmlChar*>(TypeAttribute));
    if (!value) return "Variant";
    std::string text = reinterpret_cast<const char*>(value);
    xmlFree(value);
    return text;
}

Variant ConvertValue(const std::string& typeName, const std::string& text) {
    std::string type = typeName.substr(0, typeName.find(' '));
    if (AnsiSameText(type, "Smallint") || AnsiSameText(type, "Integer") || AnsiSameText(type, "ShortInt"))
        return Variant(StrToInt(text));
    if (AnsiSameText(type, "Single") || AnsiSameText(type, "Double") || AnsiSameText(type, "Currency") ||
        AnsiSameText(type, "Decimal"))
        return Variant(ISOFloatStringToFloat(text));
    if (AnsiSameText(type, "Date")) {
        double zone;
        return VarFromDateTime(ISODateStringToDateTime(text, zone));
    }
    if (AnsiSameText(type, "Boolean")) return Variant(text == "1");
    if (AnsiSameText(type, "Int64")) return Variant(StrToInt64(text));
    return WideText(text);
}

void ReadChildren(const xmlNode* node, TcvElement* element, bool typed) {
    for (const xmlNode* child = node->children; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE) {
            const xmlNode* only = child->children;
            if (only && !only->next && IsTextNode(only)) {
                std::string type = typed ? TypeAttr(child) : "Variant";
                std::string text = Content(only);
                TcvElement* value = NewChild(element, NodeName(child));
                if (AnsiSameText(type.substr(0, type.find(' ')), "Binary"))
                    BinaryFromBase64(value, text);
                else
                    value->SetValue(ConvertValue(type, text));
                CopyAttributes(child, value);
            } else {
                TcvElement* inner = NewChild(element, NodeName(child));
                CopyAttributes(child, inner);
                ReadChildren(child, inner, typed);
            }
        } else if (IsTextNode(child) || child->type == XML_COMMENT_NODE) {
            element->SetValue(WideText(Content(child)));
        }
    }
}

struct TDocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

void InitLibXml() {
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
}

} // namespace

// --- TcvElement: XML -------------------------------------------------------------------------------

void TcvElement::SaveAsXMLStream(TStream* stream) {
    std::string out;
    WriteElement(out, this, 0, true, FTypedXML, true);
    stream->WriteBuffer(out.data(), static_cast<int64_t>(out.size()));
}

void TcvElement::SaveAsXML(std::string& text) {
    std::string out;
    WriteElement(out, this, 0, true, FTypedXML, true);
    text = FSaveWithHeader ? std::string(XMLDeclaration) + "\r\n" + Trim(out) : Trim(out);
    text = StringReplace(text, "xmlns=\"\"", "", {rfReplaceAll});
}

bool TcvElement::SaveAsXMLFile(const std::string& fileName) {
    {
        auto file = MakeOwned<TTntFileStream>(fileName, fmCreate | fmShareDenyWrite);
        SaveAsXMLStream(file.get());
    }
    return WideFileExists(fileName);
}

bool TcvElement::SaveAsFormattedXMLFile(const std::string& fileName) {
    {
        auto file = MakeOwned<TTntFileStream>(fileName, fmCreate | fmShareDenyWrite);
        std::string text;
        SaveAsXML(text);
        auto lines = MakeOwned<TStringList>();
        lines->SetText(text);
        lines->SetLineBreak("\r\n");
        lines->SaveToStream(file.get());
    }
    return WideFileExists(fileName);
}

void TcvElement::LoadFromXMLStream(TStream* stream) {
    Reset();
    int64_t size = stream->Size() - stream->Position();
    if (size <= 0) return;
    if (size > INT32_MAX) throw EXMLReadError(ReadErrorMessage);
    std::string bytes(static_cast<size_t>(size), '\0');
    stream->ReadBuffer(bytes.data(), size);
    InitLibXml();
    std::unique_ptr<xmlDoc, TDocFree> doc(
        xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                      XML_PARSE_NOBLANKS | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    const xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (!root) throw EXMLReadError(ReadErrorMessage);
    try {
        SetName(NodeName(root));
        CopyAttributes(root, this);
        ReadChildren(root, this, FTypedXML);
    } catch (...) {
        throw EXMLReadError(ReadErrorMessage);
    }
}

void TcvElement::LoadFromXML(const std::string& text) {
    if (text.empty()) {
        Clear();
        return;
    }
    auto stream = MakeOwned<TStringStream>(text);
    LoadFromXMLStream(stream.get());
}

void TcvElement::LoadFromXMLFile(const std::string& fileName) {
    auto file = MakeOwned<TTntFileStream>(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromXMLStream(file.get());
}

} // namespace zf
