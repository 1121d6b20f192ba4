// The XML text form of element trees. Writing is our own, so that the layout is exactly the one the
// program's files have always had; reading builds the tree straight from libxml2's reader.

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlreader.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>
#include <mutex>
#include <unordered_map>

#include "framework/element_text_common.h"
#include "framework/element_tree.h"
#include "framework/wide_file_stream.h"
#include "framework/wide_file.h"
#include "framework/xml_attribute_bound.h"
#include "helpers/iso_dates.h"
#include "helpers/number_texts.h"
#include "rtl/int_text.h"
#include "rtl/string_list.h"
#include "rtl/string_stream.h"
#include "rtl/string_utils.h"
#include "rtl/text_key.h"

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

Variant WideText(std::string text) { return Variant::FromText(std::move(text), varOleStr); }

} // namespace

Variant XMLTypedValue(const std::string& typeName, const std::string& text) {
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

namespace {

const char* Text(const xmlChar* text) { return text ? reinterpret_cast<const char*>(text) : ""; }

struct TReaderFree {
    void operator()(xmlTextReader* reader) const { xmlFreeTextReader(reader); }
};

// Builds the tree straight from libxml2's reader, node by node, without a document in between, giving the
// tree a walk of the parsed document gives: an element whose only child is one text is a value (converted
// by its type attribute when typed); any other element is an inner element whose texts and comments set
// its value (the last one wins) and whose elements are its children. Attributes are the namespace
// declarations and then the attributes, without the type attribute.
//
// An element is known to be a value only at the node after its text, so it waits as the pending element
// until then. Blanks (white space between tags) are dropped as the parser drops them for a document: kept
// when they are all an element holds, or when the element's first or last child so far is text; the
// reader cannot be asked to drop them itself, since it frees nodes the parser's rule looks at.
class TXMLTreeReader {
public:
    TXMLTreeReader(xmlTextReader* reader, TcvElement* top, bool typed)
        : FReader(reader), FTop(top), FTyped(typed) {}

    // False when the parser found an error.
    bool Run() {
        int status;
        while ((status = xmlTextReaderRead(FReader)) == 1) {
            if (FDone) continue; // what follows the top element (comments, instructions)
            const int type = xmlTextReaderNodeType(FReader);
            if (FHasBlank) {
                FHasBlank = false;
                const TChildren& holder = FPending != psNone ? FPendingChildren : FOpen.back().Children;
                const bool keep = (type == XML_READER_TYPE_END_ELEMENT && !holder.Any) || holder.LastIsText ||
                                  holder.FirstIsText;
                if (keep) Node(XML_READER_TYPE_TEXT, std::move(FBlank));
            }
            if ((type == XML_READER_TYPE_WHITESPACE || type == XML_READER_TYPE_SIGNIFICANT_WHITESPACE) &&
                FStarted && !(FPending != psNone ? FPendingPreserve : FOpen.back().Preserve)) {
                FBlank = Value();
                FHasBlank = true;
                continue;
            }
            Node(type, IsText(type) || type == XML_READER_TYPE_COMMENT ? Value() : std::string());
        }
        return status == 0 && FStarted;
    }

private:
    enum TPendingState { psNone, psStarted, psText };
    // What the children of an element read so far are, for the rule on blanks.
    struct TChildren {
        bool Any = false;
        bool FirstIsText = false;
        bool LastIsText = false;

        void Add(int type) {
            // CDATA sections are no text nodes here.
            const bool text = type == XML_READER_TYPE_TEXT || type == XML_READER_TYPE_WHITESPACE ||
                              type == XML_READER_TYPE_SIGNIFICANT_WHITESPACE;
            if (!Any) FirstIsText = text;
            LastIsText = text;
            Any = true;
        }
    };
    struct TOpen {
        TcvElement* Element;
        TChildren Children;
        bool Preserve; // under xml:space="preserve": blanks stay
    };

    static bool IsText(int type) {
        return type == XML_READER_TYPE_TEXT || type == XML_READER_TYPE_CDATA ||
               type == XML_READER_TYPE_WHITESPACE || type == XML_READER_TYPE_SIGNIFICANT_WHITESPACE;
    }

    std::string Value() { return Text(xmlTextReaderConstValue(FReader)); }

    void Node(int type, std::string value) {
        if (!FStarted) {
            if (type != XML_READER_TYPE_ELEMENT) return;
            FStarted = true;
            FTop->SetName(Text(xmlTextReaderConstName(FReader)));
            ReadAttributes(false);
            ApplyAttributes(FTop);
            if (xmlTextReaderIsEmptyElement(FReader))
                FDone = true;
            else
                FOpen.push_back({FTop, {}, FPendingPreserve});
            return;
        }
        if (FPending == psStarted) {
            if (IsText(type)) {
                FPendingText = std::move(value);
                FPendingChildren.Add(type);
                FPending = psText;
                return;
            }
            FPending = psNone;
            TcvElement* inner = MakeChild();
            if (type == XML_READER_TYPE_END_ELEMENT) return; // no children at all
            FOpen.push_back({inner, FPendingChildren, FPendingPreserve});
        } else if (FPending == psText) {
            FPending = psNone;
            if (type == XML_READER_TYPE_END_ELEMENT) {
                MakeValue();
                return;
            }
            TcvElement* inner = MakeChild();
            inner->SetValue(WideText(std::move(FPendingText)));
            FOpen.push_back({inner, FPendingChildren, FPendingPreserve});
        }
        TOpen& parent = FOpen.back();
        if (type != XML_READER_TYPE_END_ELEMENT) parent.Children.Add(type);
        switch (type) {
        case XML_READER_TYPE_ELEMENT:
            FPendingName = Text(xmlTextReaderConstName(FReader));
            ReadAttributes(parent.Preserve);
            FPendingChildren = {};
            if (xmlTextReaderIsEmptyElement(FReader))
                MakeChild();
            else
                FPending = psStarted;
            break;
        case XML_READER_TYPE_END_ELEMENT:
            FOpen.pop_back();
            FDone = FOpen.empty();
            break;
        case XML_READER_TYPE_COMMENT: parent.Element->SetValue(WideText(std::move(value))); break;
        default:
            if (IsText(type)) parent.Element->SetValue(WideText(std::move(value)));
            break;
        }
    }

    // The attributes of the element the reader is on, its type attribute and whether blanks stay in it
    // (xml:space, else as in its parent).
    void ReadAttributes(bool parentPreserve) {
        FAttributes.clear();
        FType = "Variant";
        FPendingPreserve = parentPreserve;
        if (xmlTextReaderMoveToFirstAttribute(FReader) != 1) return;
        do {
            std::string name = Text(xmlTextReaderConstName(FReader));
            std::string value = Value();
            if (name == "xml:space") {
                if (value == "preserve") FPendingPreserve = true;
                if (value == "default") FPendingPreserve = false;
            }
            if (name == TypeAttribute && !xmlTextReaderIsNamespaceDecl(FReader)) {
                if (FTyped) FType = std::move(value);
                continue;
            }
            FAttributes.emplace_back(std::move(name), std::move(value));
        } while (xmlTextReaderMoveToNextAttribute(FReader) == 1);
        xmlTextReaderMoveToElement(FReader);
    }

    void ApplyAttributes(TcvElement* element) {
        if (FAttributes.empty()) return;
        if (element->AttrCount() > 0) {
            for (auto& [name, value] : FAttributes) element->SetAttr(name, WideText(std::move(value)));
            return;
        }
        // One look-up each, not a walk of the list so far: names match without case here, so two names of one
        // tag may still fall together, and the last one's value wins as with SetAttr.
        TcvElements* list = element->Attributes();
        std::unordered_map<std::u32string, TcvElement*> made;
        made.reserve(FAttributes.size());
        for (auto& [name, value] : FAttributes) {
            TcvElement*& a = made[AnsiTextKey(name)];
            if (!a) {
                a = list->Add();
                a->SetName(name);
            }
            a->SetValue(WideText(std::move(value)));
        }
    }

    TcvElement* MakeChild() {
        TcvElement* child = NewChild(FOpen.back().Element, FPendingName);
        ApplyAttributes(child);
        return child;
    }

    void MakeValue() {
        TcvElement* value = NewChild(FOpen.back().Element, FPendingName);
        if (AnsiSameText(FType.substr(0, FType.find(' ')), "Binary"))
            BinaryFromBase64(value, FPendingText);
        else
            value->SetValue(XMLTypedValue(FType, FPendingText));
        ApplyAttributes(value);
    }

    xmlTextReader* FReader;
    TcvElement* FTop;
    bool FTyped;
    bool FStarted = false;
    bool FDone = false;
    std::vector<TOpen> FOpen; // the inner elements open at the reader's position, innermost last
    TPendingState FPending = psNone;
    std::string FPendingName;
    std::string FPendingText;
    TChildren FPendingChildren;
    bool FPendingPreserve = false;
    std::string FType;
    std::vector<std::pair<std::string, std::string>> FAttributes;
    // A blank waits for the next node, which decides whether it stays.
    bool FHasBlank = false;
    std::string FBlank;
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
    if (!XMLAttributesWithinBound(bytes))
        throw EXMLReadError(std::string(ReadErrorMessage) + ": " + XMLAttributeBoundMessage());
    InitLibXml();
    std::unique_ptr<xmlTextReader, TReaderFree> reader(
        xmlReaderForMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                           XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!reader) throw EXMLReadError(ReadErrorMessage);
    bool parsed = false;
    try {
        parsed = TXMLTreeReader(reader.get(), this, FTypedXML).Run();
    } catch (...) {
        throw EXMLReadError(ReadErrorMessage);
    }
    if (!parsed) {
        // A document that does not parse gives nothing, not the part read before the error.
        Reset();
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
