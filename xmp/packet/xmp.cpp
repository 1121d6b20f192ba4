// TXMP: set-up, reading packet text into the tree, writing the tree back, and property access.

#include "xmp/packet/xmp.h"

#include <charconv>
#include <fstream>
#include <iterator>

#include "framework/trace.h"
#include "helpers/iso_dates.h"
#include "helpers/number_texts.h"
#include "helpers/string_routines.h"
#include "metadata/exif_dates.h"
#include "rtl/class_builder.h"
#include "rtl/date_time.h"
#include "rtl/exceptions.h"
#include "rtl/int_text.h"
#include "rtl/streams.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "rtl/text_key.h"
#include "rtl/utf8.h"
#include "xmp/schema/meta_mappings.h"
#include "xmp/schema/xmp_settings.h"

namespace zf {

namespace {

// Turns XMP packet text into a tree of TMacroParam nodes and back. Lines, files and streams are
// parsed into FXMLDocument, from which ParseDocument and ReadNode fill FXMPDesign with one group
// per namespace; writing rebuilds FXMLDocument from that tree and serialises it. XMPModel is the
// shared catalogue that supplies names and types, while FXMPDesign holds this object's values, so
// setting a property first copies its entry from the model. Reading lines or a file reports errors
// through FParseFailed, whereas ParseStream throws.
constexpr const char* RdfNamespace = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
constexpr const char* ToolkitMark = "Toolkit=Corvanta;Version=3.0.0.8;";

// The tree uses the xap spellings, so packets with either spelling fill the same groups: "xmpMM"
// becomes "xapMM". Other prefixes pass through with their case unchanged.
std::string NormalisePrefix(const std::string& prefix) {
    if (SameText(prefix, "xmp")) return "xap";
    if (SameText(prefix, "xmpMM")) return "xapMM";
    if (SameText(prefix, "xmpRights")) return "xapRights";
    return prefix;
}

// An empty result means the name has no colon, which callers take as having no namespace.
std::string PrefixOf(const std::string& name) {
    size_t colon = name.find(':');
    return colon == std::string::npos ? std::string() : name.substr(0, colon);
}

// Splits at the first colon only, so "x:y:z" gives "y:z", and a name without a colon is returned
// whole.
std::string LocalOf(const std::string& name) {
    size_t colon = name.find(':');
    return colon == std::string::npos ? name : name.substr(colon + 1);
}

// Null means an unknown prefix, which UriOf cannot tell from a prefix with an empty URI. The
// pointer goes into the list and is valid only until the list grows.
const std::string* FindNs(const std::vector<std::pair<std::string, std::string>>& list, const std::string& prefix) {
    for (const auto& line : list)
        if (SameText(line.first, prefix)) return &line.second;
    return nullptr;
}

std::string UriOf(const std::vector<std::pair<std::string, std::string>>& list, const std::string& prefix) {
    const std::string* uri = FindNs(list, prefix);
    return uri ? *uri : std::string();
}

// Keeps at most one line per prefix, so a later declaration of the same prefix replaces the
// earlier URI for everything read after it.
void SetNs(std::vector<std::pair<std::string, std::string>>& list, const std::string& prefix,
           const std::string& uri) {
    for (auto& line : list)
        if (SameText(line.first, prefix)) {
            line.second = uri;
            return;
        }
    list.emplace_back(prefix, uri);
}

// With this attribute the fields of a structure are direct children of the element, without an
// rdf:Description in between.
bool HasParseTypeResource(const TXMPXmlNode* e) {
    const std::string* v = e->Attr("rdf:parseType");
    return v && SameText(*v, "Resource");
}

// The prefix of the first attribute that is a property (not a declaration, language or RDF attribute).
bool PropertyAttributePrefix(const TXMPXmlNode* e, std::string& prefix) {
    for (const auto& [name, value] : e->Attributes()) {
        std::string p = PrefixOf(name);
        // Without this filter an xml:lang or rdf:parseType attribute would make a plain text
        // property look like a structure.
        if (p.empty() || SameText(p, "xmlns") || SameText(p, "xml") || SameText(p, "rdf")) continue;
        prefix = NormalisePrefix(p);
        return true;
    }
    return false;
}

bool IsDateVariant(const Variant& v) {
    return VarType(v) == varDate;
}

bool IsFloatVariant(const Variant& v) {
    return VarIsFloat(v);
}

// Writes a date-time the one way the packet knows.
std::string ISOText(TDateTime value, double zone) {
    return DateTimeToISODateString(value, zone, isoDateTime);
}

} // namespace

// --- set-up ---

ZF_PUBLISHED(TXMP) {
    using T = TXMP;
    c.Property("Text", &T::Text, &T::Text).Kind(tkWString);
    c.Property("ReadUnknownSchemas", &T::ReadUnknownSchemas, &T::ReadUnknownSchemas);
    // Goes through the setter because switching Mapped off also switches ReadUnknownSchemas on.
    c.Property("Mapped", &T::Mapped, &T::SetMapped);
    c.Property("KeepHistory", &T::KeepHistory, &T::KeepHistory);
    c.Property("StorePreservedFileName", &T::StorePreservedFileName, &T::StorePreservedFileName);
}

void TXMP::AfterConstruction() {
    if (IsDebugging()) DebugLog("uXMP", "TXMP.Create Start", 0);
    FMapped = false;
    CleanRead = false;
    _MapFromIPTCOnlyWhenNoTechnical = false;
    AdditiveArrayMode = false;
    if (IsDebugging()) DebugLog("uXMP", "TXMP.Create End", 0);
    Text.clear();
    AutoCheckIPTC = false;
    UpdateMetadataDate = true;
    Changed = false;
    FXMPDesign.reset(Create<TMacroParamModel>(nullptr));
    StoredHashKey.clear();
    StorePreservedFileName = true;
    FXMLDocument.Clear();
    ReadUnknownSchemas = true;
    KeepHistory = false;
    // The mapping table is shared by all TXMP objects, so it is filled only while it is still
    // empty, and it is not saved here.
    if (MetaMappingModel && MetaMappingModel->Mappings()->Count() == 0) BuildMappingCache(false);
}

void TXMP::BeforeDestruction() {
    FXMLDocument.Clear();
    FXMPDesign.reset();
}

// Works in one direction only: turning mapping on leaves ReadUnknownSchemas as it was.
void TXMP::SetMapped(bool value) {
    FMapped = value;
    if (!value) ReadUnknownSchemas = true;
}

// Walks the whole model depth first and adds a mapping from each node's tag number to its command.
// A Tag of 0 means that the node has no counterpart, but its children are still visited.
void TXMP::BuildMappingCache(bool save) {
    if (!MetaMappingModel || !XMPModel) return;
    std::function<void(TMacroParam*)> visit = [&](TMacroParam* p) {
        if (p->Tag() != 0) MetaMappingModel->Mappings()->AddMapping(std::to_string(p->Tag()), "", p->ParamCommand());
        if (p->HasSubParams())
            for (int i = 0; i < p->SubParams()->Count(); ++i) visit(p->SubParams()->Items(i));
    };
    for (int i = 0; i < XMPModel->Params()->Count(); ++i) visit(XMPModel->Params()->Items(i));
    if (save && !MetaMappingModelFile.empty()) MetaMappingModel->Save(MetaMappingModelFile);
}

// With a prefix the search is limited to that schema, so "dc:title" is looked for under dc;
// without one the whole model is searched. Null means the model has no such entry.
TMacroParam* TXMP::AddPropertyToDesign(const std::string& name) {
    if (!XMPModel) return nullptr;
    size_t colon = name.find(':');
    TMacroParam* entry = colon == std::string::npos ? XMPModel->FindCommand(name, true)
                                                    : XMPModel->FindIdCommand(name.substr(0, colon), name, true);
    if (!entry) return nullptr;
    // This resets the entry in the shared model itself, before it is copied, so that the copy does
    // not start with a value left there earlier.
    entry->Reset();
    return AddParamToDesign(entry, true);
}

// --- reading ---

bool TXMP::IsValidXMP(TStrings* lines) {
    if (!lines || lines->Count() == 0) return false;
    // Deletes the XML declaration from the caller's list when the packet starts on the second
    // line, so the test below sees the packet's own first line. ParseStrings goes on with the
    // shortened list.
    if (lines->Count() >= 2 && ContainsText(lines->Strings(0), "<?xml") &&
        ContainsText(Utf8Copy(lines->Strings(1), 0, 50), "<x:xmp"))
        lines->Delete(0);
    // Only the first 50 characters count, so the marker must stand near the start of the first
    // line and not somewhere inside other text.
    std::string head = Utf8Copy(lines->Strings(0), 0, 50);
    return ContainsText(head, "<?xpac") || ContainsText(head, "<x:xmp");
}

// Lines that do not look like XMP are passed over: the tree stays as it was and FParseFailed stays
// false. Errors after that point are caught here and show only in FParseFailed.
void TXMP::ParseStrings(TStrings* strings, const std::string& namespaceFilter) {
    FParseFailed = false;
    if (!IsValidXMP(strings)) return;
    std::string text;
    try {
        // Refused before any copy is made.
        size_t total = 0;
        // Adds two bytes a line for the CRLF that joins them later, and stops counting as soon as
        // the limit is passed.
        for (int i = 0; i < strings->Count() && total <= TXMPXmlDocument::MaxTextBytes; ++i)
            total += strings->Strings(i).size() + 2;
        if (total > TXMPXmlDocument::MaxTextBytes) throw Exception("XMP packet too large");
        text = strings->Text();
        // The marker has to go before parsing, because two opening angle brackets in a row are not
        // well-formed XML.
        if (ContainsText(text, "<<plus-id>>"))
            text = StringReplace(text, "<<plus-id>>", "", {rfReplaceAll, rfIgnoreCase});
        // XML allows a declaration only at the very start of a document, so one that follows the
        // xpacket line would make the parser refuse the text.
        if (ContainsText(text, "<?xml "))
            text = StringReplace(text, "<?xml version=\"1.0\"?>", "", {rfReplaceAll, rfIgnoreCase});
        Owned<TStringList> lines(Create<TStringList>());
        lines->SetText(text);
        // The attributes of the xpacket header are dropped, but whatever follows it on the same
        // line is kept: a line with the header and <x:xmpmeta> becomes <?xpacket?><x:xmpmeta>.
        // Without a closing ?> the whole line is replaced.
        if (lines->Count() > 0 && StartsText("<?xpacket", lines->Strings(0))) {
            std::string first = lines->Strings(0);
            size_t end = first.find("?>");
            lines->SetStrings(0, end == std::string::npos ? "<?xpacket?>" : "<?xpacket?>" + first.substr(end + 2));
        }
        std::string joined;
        for (int i = 0; i < lines->Count(); ++i) {
            joined += lines->Strings(i);
            joined += "\r\n";
        }
        std::string error;
        if (!FXMLDocument.Parse(joined, error)) throw Exception(error);
        ParseDocument(namespaceFilter);
    } catch (const std::exception& e) {
        // A text the XML parser refuses fails before ParseDocument clears the tree, so the former
        // properties are still there. An error during ParseDocument leaves what had been read up
        // to then.
        FParseFailed = true;
        if (IsDebugging()) {
            std::string message = "XMP Load Error: ";
            if (!FileName.empty()) message += FileName + ": ";
            message += e.what();
            message += "\r\n\r\n" + text;
            DebugLog("uXMP", message, 0);
        }
    }
}

void TXMP::ParseFile(const std::string& fileName) {
    // Reading never changes the file's attributes: a read-only sidecar stays read-only.
    FParseFailed = true; // until its text was parsed
    try {
        // Binary mode keeps line ends untranslated, so the size found by seeking matches the
        // number of bytes read.
        std::ifstream in(fileName, std::ios::binary);
        if (!in) return;
        in.seekg(0, std::ios::end);
        std::streamoff size = in.tellg();
        // UTF-16 needs two bytes where UTF-8 may need one, hence twice the limit with a little
        // room for the byte order mark. ParseStrings checks the converted text against the real
        // limit.
        if (size < 0 || static_cast<uint64_t>(size) > 2 * TXMPXmlDocument::MaxTextBytes + 4) return;
        in.seekg(0);
        std::string bytes(static_cast<size_t>(size), '\0');
        if (!in.read(bytes.data(), size)) return;
        std::string text;
        // Joins bytes in pairs from the given offset; a single byte left at the end is ignored.
        auto utf16 = [&](size_t from, bool little) {
            std::u16string units;
            units.reserve((bytes.size() - from) / 2);
            for (size_t i = from; i + 1 < bytes.size(); i += 2) {
                // The conversion to unsigned char matters: a signed char above 0x7F would be
                // extended with one bits and spoil the other half of the unit.
                auto lo = static_cast<unsigned char>(bytes[i]), hi = static_cast<unsigned char>(bytes[i + 1]);
                // The bytes 3C 00 in little-endian order give 0x003C, which is "<"; in big-endian
                // order the same unit is stored as 00 3C.
                units.push_back(static_cast<char16_t>(little ? lo | (hi << 8) : hi | (lo << 8)));
            }
            return Utf16ToUtf8(units);
        };
        // The byte order mark decides the encoding and is not passed on. A file without one is
        // taken as UTF-8 unchanged.
        if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') text = utf16(2, true);
        else if (bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF') text = utf16(2, false);
        else if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) text = bytes.substr(3);
        else text = std::move(bytes);
        Owned<TStringList> lines(Create<TStringList>());
        lines->SetText(text);
        // FileName is empty after this call, and ParseStrings now decides FParseFailed. An
        // exception before this point leaves it true.
        LoadFromStrings(lines.get(), "");
    } catch (const std::exception&) {
    }
}

// Reads from the current position to the end of the stream. There is no header check or repair of
// the text as in ParseStrings, and FParseFailed is not touched: too much data or bad XML is thrown
// to the caller.
void TXMP::ParseStream(TStream* stream, const std::string& namespaceFilter) {
    int64_t size = stream->Size() - stream->Position();
    // Checked before the buffer is made, so an oversized stream costs no memory.
    if (size < 0 || static_cast<uint64_t>(size) > TXMPXmlDocument::MaxTextBytes)
        throw Exception("XMP packet too large");
    std::string text(static_cast<size_t>(size), '\0');
    if (size > 0) stream->ReadBuffer(text.data(), size);
    std::string error;
    if (!FXMLDocument.Parse(text, error)) throw Exception(error);
    ParseDocument(namespaceFilter);
}

void TXMP::ParseDocument(const std::string& namespaceFilter) {
    Owned<TStringList> filter(Create<TStringList>());
    if (!namespaceFilter.empty()) {
        // The filter is a comma-separated list of namespace URIs; quotes allow a URI that contains
        // a comma itself.
        filter->SetDelimiter(',');
        filter->SetQuoteChar('"');
        filter->SetDelimitedText(namespaceFilter);
    }
    // A packet replaces the tree, it is not merged into it. This also happens when the document
    // has no rdf:RDF, which leaves the tree empty.
    FXMPDesign->Clear();
    TXMPXmlNode* root = FXMLDocument.Root();
    if (!root) return;
    // Looks at the direct children before going deeper, so the outermost rdf:RDF of a branch is
    // found first. The root is taken as the wrapper and is not tested itself.
    std::function<TXMPXmlNode*(TXMPXmlNode*)> findRdf = [&](TXMPXmlNode* node) -> TXMPXmlNode* {
        for (const auto& c : node->Children())
            if (!c->IsText() && SameText(c->Name(), "rdf:RDF")) return c.get();
        for (const auto& c : node->Children())
            if (TXMPXmlNode* found = findRdf(c.get())) return found;
        return nullptr;
    };
    TXMPXmlNode* rdf = findRdf(root);
    // The look-up maps of the lists read into live for this one reading.
    struct TIndexScope {
        // The destructor empties the maps on each way out, also when ReadNode throws. They are
        // keyed by list addresses, which mean nothing once those lists have been freed.
        std::unordered_map<const TMacroParams*, TReadIndex>& Indexes;
        ~TIndexScope() { Indexes.clear(); }
    } scope{FReadIndexes};
    FReadIndexes.clear();
    if (rdf) {
        // One namespace list serves all descriptions, so a prefix declared in an earlier
        // rdf:Description is still known in a later one.
        TNamespaces n;
        for (const auto& c : rdf->Children()) {
            if (c->IsText() || !SameText(c->Name(), "rdf:Description")) continue;
            if (filter->Count() == 0) {
                ReadNode(nullptr, nullptr, n, c.get());
                continue;
            }
            // With a filter, an rdf:Description is judged by the namespaces it declares itself.
            // One match is enough, and the block is then read whole, other namespaces included.
            TNamespaces own;
            CollectNamespaces(c.get(), own);
            bool wanted = false;
            for (const auto& line : own)
                for (int i = 0; i < filter->Count() && !wanted; ++i)
                    wanted = SameText(line.second, filter->Strings(i));
            if (wanted) ReadNode(nullptr, nullptr, n, c.get());
        }
    }
    TMacroParams* top = FXMPDesign->Params();
    // Groups that received no property are removed again. Counting down keeps the remaining
    // indexes right when Free takes a group out of the list.
    for (int i = top->Count() - 1; i >= 0; --i) {
        TMacroParam* g = top->Items(i);
        if (!g->HasSubParams() || g->SubParams()->Count() == 0) g->Free();
    }
}

// Only prefixed declarations count, and "xmlns:" is the six characters cut off. Prefixes are
// stored in normalised form because ReadNode looks them up that way, and rdf is left out since RDF
// elements are recognised by name.
void TXMP::CollectNamespaces(TXMPXmlNode* e, TNamespaces& list) {
    for (const auto& [name, value] : e->Attributes()) {
        if (!StartsText("xmlns:", name)) continue;
        std::string prefix = name.substr(6);
        if (SameText(prefix, "rdf")) continue;
        SetNs(list, NormalisePrefix(prefix), value);
    }
}

// Reads the attributes and children of one element. p is the property being filled and l the list
// its fields go into, both null at the top level; n gathers the namespaces met so far, and d holds
// those this element is worked through for. There is one pass for each line of d, because a single
// rdf:Description often carries several schemas. A child with children of its own leads back into
// this method.
void TXMP::ReadNode(TMacroParam* p, TMacroParams* l, TNamespaces& n, TXMPXmlNode* e) {
    if (!e || e->IsText()) return;
    TNamespaces d;
    if (e->HasAttributes()) {
        CollectNamespaces(e, n);
        CollectNamespaces(e, d);
    }
    // A description that declares nothing relies on what is already known: inside a property on
    // the namespace of that property's prefix, otherwise on all those collected so far.
    if (d.empty() && SameText(e->Name(), "rdf:Description")) {
        const std::string* own = p ? FindNs(n, p->Id()) : nullptr;
        if (own && !own->empty()) d.emplace_back(p->Id(), *own);
        else d = n;
    }
    // The placeholder gives exactly one pass when no namespace is at hand, so the children are
    // still read. That pass makes no group and reads no attributes.
    const bool noDeclaration = d.empty();
    if (noDeclaration) d.emplace_back("***", "");
    TMacroParam* const p0 = p;
    TMacroParams* const l0 = l;
    for (const auto& line : d) {
        // The pass before may have moved p and l to its own group, so each namespace starts again
        // from what the caller handed in.
        p = p0;
        l = l0;
        std::string prefix, uri;
        if (!(noDeclaration && line.first == "***")) {
            prefix = NormalisePrefix(line.first);
            uri = line.second;
            bool skipCustom = false;
            // At the top level each namespace gets one group, found again by prefix when a later
            // description uses it. The group's Content is the namespace URI, and its
            // sub-parameters are the properties.
            if (!uri.empty() && !p) {
                p = FXMPDesign->FindID(prefix, false);
                if (!p)
                    p = FXMPDesign->Params()->AddParam(prefix, prefix, uri, ptGroup, prefix, MDT::dtString, etDefault);
                l = p->SubParams();
            }
            // In a structure, Content holds the namespace URI of the fields and not a value, so
            // one without a URI yet takes the one in hand.
            if (p && p->ParamType() == ptStructure && VarToStr(p->Content()).empty()) {
                p->SetContent(uri);
                skipCustom = true;
            }
            if (!skipCustom && !p) {
                TMacroParams* list = l ? l : FXMPDesign->Params();
                p = list->FindContent(uri, false);
                if (!p) {
                    p = list->AddParam(uri, prefix, uri, ptGroup, prefix, MDT::dtUnknown, etDefault);
                    if (const std::string* about = e->Attr("about")) p->SetDescription(*about);
                }
            }
            ReadAttributes(uri, l, n, e);
        }
        if (p && prefix.empty()) prefix = p->Id();
        for (const auto& child : e->Children()) {
            TXMPXmlNode* c = child.get();
            if (c->IsText() || SameText(c->Name(), "#text")) continue;
            std::string cprefix = NormalisePrefix(PrefixOf(c->Name()));
            // At the top level a child waits for the pass of its own prefix: with dc and xap
            // declared, dc:title is read in the dc pass and skipped in the xap pass. Inside a
            // property children of any prefix are taken, since fields often have another namespace
            // than the property.
            if (!SameText(cprefix, "rdf") && !SameText(cprefix, "xml") && !SameText(cprefix, prefix) && !p0)
                continue;
            std::string clocal = LocalOf(c->Name());
            std::string curi = UriOf(n, cprefix);
            // A namespace may also be declared on the property element itself, so its own
            // declarations are consulted before falling back to the namespace of the current node.
            if (curi.empty() && c->HasAttributes()) {
                CollectNamespaces(c, n);
                curi = UriOf(n, cprefix);
            }
            if (curi.empty() && p) curi = UriOf(n, p->Id());
            if (!curi.empty() && l && l->Parent() && l->Parent()->ParamType() == ptStructure &&
                l->Parent()->Id() == cprefix && !SameText(VarToStr(l->Parent()->Content()), curi))
                l->Parent()->SetContent(curi);
            TMacroParam* q = nullptr;
            TMacroParams* m = nullptr;
            if (SameText(cprefix, "rdf")) {
                std::string aprefix;
                // A list item comes in four forms: parseType="Resource", fields written as
                // attributes, a nested rdf:Description, or plain text. The first three make the
                // element a structure.
                if (SameText(clocal, "li")) {
                    if (!p) continue;
                    if (HasParseTypeResource(c)) {
                        p->SetArrayElementParamType(ptStructure);
                        q = p->AddArrayElement(Variant(""));
                        if (!q) continue;
                        q->SetParamType(ptStructure);
                        q->SetContent(UriOf(n, p->Id()));
                        m = q->CustomParams();
                    } else if (PropertyAttributePrefix(c, aprefix)) {
                        p->SetArrayElementParamType(ptStructure);
                        // ReadAttributeStructure reads the child elements as well, so the item
                        // must not reach the ReadNode call at the end of the loop.
                        if ((q = p->AddArrayElement(Variant("")))) ReadAttributeStructure(q, aprefix, "", n, c);
                        continue;
                    } else if (c->FirstChild() && SameText(c->FirstChild()->Name(), "rdf:Description")) {
                        p->SetArrayElementParamType(ptStructure);
                        q = p->AddArrayElement(Variant(""));
                        if (!q) continue;
                        q->SetParamType(ptStructure);
                        q->SetContent(UriOf(n, p->Id()));
                        // Goes straight to the inner rdf:Description, so that its children become
                        // fields of the new element.
                        ReadNode(q, q->CustomParams(), n, c->FirstChild());
                        continue;
                    } else {
                        // The item's text is converted by the data type of the array property, so
                        // the items of a date list become dates.
                        Variant v = ContentFromXMLValue(p, c->TextContent());
                        q = p->AddArrayElement(v);
                        if (q && p->ParamType() == ptAlternative) {
                            const std::string* langAttr = c->Attr("xml:lang");
                            // An item of an alternative without xml:lang counts as the default
                            // language, so each item has a language to be found by.
                            std::string lang = langAttr ? *langAttr : "x-default";
                            if (!q->Qualifiers()->FindContent(lang, false))
                                q->AddQualifier("Language", "xml:lang", lang, ptConstant, MDT::dtString, etDefault);
                        }
                        continue;
                    }
                } else if (p && (SameText(clocal, "Alt") || SameText(clocal, "Bag") || SameText(clocal, "Seq"))) {
                    // The container in the packet decides the kind of array, whatever kind the
                    // property had from the model or from its creation as a plain variable.
                    if (SameText(clocal, "Alt")) {
                        p->SetParamType(ptAlternative);
                        p->SetArrayElementParamType(ptVariable);
                    } else {
                        p->SetParamType(SameText(clocal, "Bag") ? ptBag : ptSequence);
                    }
                    // The same container can be visited more than once, for instance when the
                    // property element declares two namespaces and so gets two passes. Starting
                    // empty keeps the items from doubling; if a property occurs twice, the later
                    // list wins.
                    p->ArrayContent()->Clear();
                    // The container gets no node of its own: the recursion below reads its rdf:li
                    // items into the same property.
                    q = p;
                    m = p->SubParams();
                } else if (p && SameText(clocal, "Description")) {
                    TMacroParams* holder = p->Collection() ? dynamic_cast<TMacroParams*>(p->Collection()) : nullptr;
                    // For a list element it is the owning array that is told its elements are
                    // structures; a property outside an array becomes a structure itself.
                    if (p->IsArrayElement() && holder && holder->Container()) {
                        if (auto* owner = dynamic_cast<TMacroParam*>(holder->Container()))
                            owner->SetArrayElementParamType(ptStructure);
                    } else {
                        p->SetParamType(ptStructure);
                        p->SetContent(curi);
                    }
                    q = p;
                    m = p->CustomParams();
                } else {
                    continue;
                }
            } else if (p) {
                // No declaration was found so far, so the current node is made a structure and the
                // child becomes its field.
                if (curi.empty()) {
                    CollectNamespaces(c, n);
                    curi = UriOf(n, cprefix);
                    p->SetParamType(ptStructure);
                    p->SetContent(curi);
                    p->SetId(cprefix);
                    l = p->CustomParams();
                } else if (p->ParamType() == ptStructure) {
                    // From here on the structure's Id is the prefix of its fields, not of its
                    // schema: xapMM:DerivedFrom gets stRef. AddParamToDesign allows for this when
                    // it looks for the schema.
                    p->SetId(cprefix);
                    // The fields' namespace, also when the structure has one field only (the check above
                    // only catches it from the second field on, and the packet would be rewritten wrong).
                    if (!SameText(VarToStr(p->Content()), curi)) p->SetContent(curi);
                }
                std::string aprefix;
                // The short form of a structure, as in <xapMM:DerivedFrom stRef:documentID="d1"/>,
                // where the attributes are the fields.
                if (PropertyAttributePrefix(c, aprefix)) {
                    if ((q = AddReadProperty(l, curi, cprefix, clocal, Variant(""))))
                        ReadAttributeStructure(q, aprefix, "", n, c);
                    continue;
                }
                if (HasParseTypeResource(c)) {
                    q = AddReadProperty(l, curi, cprefix, clocal, Variant(""));
                    if (!q) continue;
                    q->SetParamType(ptStructure);
                    // Provisional: this is the namespace of the property, and the first field with
                    // another one corrects it. For DerivedFrom the URI of xapMM goes in here and
                    // the stRef field changes it to its own during ReadNode.
                    q->SetContent(curi);
                    ReadAttributes(curi, q->CustomParams(), n, c);
                    ReadNode(q, q->CustomParams(), n, c);
                    continue;
                }
                TXMPXmlNode* first = c->FirstChild();
                // The text content of an array element would be its items run together with the
                // white space between them, so the property starts empty and the recursion fills
                // it.
                if (first && (SameText(first->Name(), "rdf:Alt") || SameText(first->Name(), "rdf:Bag") ||
                              SameText(first->Name(), "rdf:Seq")))
                    q = AddReadProperty(l, curi, cprefix, clocal, Variant(""));
                else
                    q = AddReadProperty(l, curi, cprefix, clocal, c->TextContent());
                if (!q) continue;
                m = q->SubParams();
                // Without children the value is already complete and there is nothing to descend
                // into.
                if (c->Children().empty()) continue;
            } else {
                // Reached only in the placeholder pass at the top level, for a description with no
                // namespace to go by. With no list given, AddReadProperty returns null unless a
                // group for this URI exists or the object is mapped.
                q = AddReadProperty(l, curi, cprefix, clocal, Variant(""));
                if (!q) continue;
                if (curi.empty()) {
                    CollectNamespaces(c, n);
                    curi = UriOf(n, cprefix);
                    // No current node here: the new property itself takes the structure.
                    q->SetParamType(ptStructure);
                    q->SetContent(curi);
                    m = q->CustomParams();
                } else if (c->HasAttributes() && ReadAttributes(curi, q->CustomParams(), n, c)) {
                    // Attributes in the property's own namespace show that it is a structure,
                    // whose fields then go into CustomParams.
                    q->SetParamType(ptStructure);
                    q->SetContent(curi);
                    m = q->CustomParams();
                } else {
                    m = q->SubParams();
                }
                std::string aprefix;
                if (HasParseTypeResource(c)) {
                    q->SetParamType(ptStructure);
                    q->SetContent(curi);
                    m = q->CustomParams();
                } else if (PropertyAttributePrefix(c, aprefix)) {
                    ReadAttributeStructure(q, aprefix, curi, n, c);
                    continue;
                }
            }
            // Containers, structures and nested elements are worked through here; the branches
            // that have read their children already left with continue.
            if (q && m) ReadNode(q, m, n, c);
        }
    }
}

// Makes q a structure named after the prefix of its first field attribute. That prefix's URI
// becomes the content, or the fallback if it is undeclared. Fields written as attributes are read
// first, then those written as child elements.
void TXMP::ReadAttributeStructure(TMacroParam* q, const std::string& aprefix, const std::string& fallbackUri,
                                  TNamespaces& n, TXMPXmlNode* c) {
    q->SetParamType(ptStructure);
    q->SetId(aprefix);
    std::string uri = UriOf(n, aprefix);
    q->SetContent(uri.empty() ? fallbackUri : uri);
    // Takes just the attributes whose namespace equals the content set above, so that content has
    // to be in place before this call.
    ReadAttributes(VarToStr(q->Content()), q->CustomParams(), n, c);
    ReadNode(q, q->CustomParams(), n, c);
}

// Reads the attributes of one namespace into l and tells whether there were any. Attributes are
// matched by URI and not by prefix, so the result does not depend on how a packet names its
// prefixes.
bool TXMP::ReadAttributes(const std::string& uri, TMacroParams* l, TNamespaces& n, TXMPXmlNode* e) {
    bool read = false;
    const auto& attributes = e->Attributes();
    // The list's names looked up in one map, not one walk of the list per attribute, and the map kept for the
    // next element read into the same list: thousands of attributes cost their number, not its square.
    TCommandIndex* index = nullptr;
    if (l) {
        TReadIndex& r = FReadIndexes[l];
        // Params are only added while reading; should any have gone, the map is made anew.
        if (l->Count() < r.Seen || (r.Seen > 0 && l->Items(r.Seen - 1) != r.Last)) r = TReadIndex();
        // Starts where the last reading of this list ended: with 38 items seen and 40 present, two
        // are added. An existing key is kept by emplace, so of two equal names the first item
        // stays in the map.
        for (int i = r.Seen; i < l->Count(); ++i) r.Keys.emplace(AnsiTextKey(l->Items(i)->ParamCommand()), l->Items(i));
        // References to values of an unordered_map survive a rehash, so the pointer stays good
        // through the loop.
        index = &r.Keys;
    }
    // Goes from the last attribute to the first, so new properties enter the list in reverse
    // order. If two attributes end up with one name, such as xmp:Rating and xap:Rating, the one
    // written first is applied last and wins.
    for (auto it = attributes.rbegin(); it != attributes.rend(); ++it) {
        const std::string& name = it->first;
        if (StartsText("rdf:", name) || StartsText("xmlns:", name)) continue;
        std::string prefix = PrefixOf(name);
        if (prefix.empty()) continue;
        prefix = NormalisePrefix(prefix);
        if (!SameText(UriOf(n, prefix), uri)) continue;
        TMacroParam* q = AddReadProperty(l, uri, prefix, LocalOf(name), it->second, index);
        if (q) {
            read = true;
            if (q->DataType() == MDT::dtUnknown) q->SetDataType(MDT::dtString);
        }
    }
    if (l) {
        TReadIndex& r = FReadIndexes[l];
        // Properties added by the loop are in the map already, through AddReadProperty, so the
        // mark moves to the end of the list.
        r.Seen = l->Count();
        r.Last = r.Seen > 0 ? l->Items(r.Seen - 1) : nullptr;
    }
    return read;
}

// Overwrites a property of that name in the list or adds a new one, typed after the model entry
// where there is one. In mapped mode a property without a list goes through QuickSetProperty
// instead. Null tells the caller to skip the property.
TMacroParam* TXMP::AddReadProperty(TMacroParams* l, const std::string& uri, const std::string& prefix,
                                   const std::string& local, const Variant& value, TCommandIndex* index) {
    std::string name = prefix + ":" + local;
    if (!FMapped || l) {
        if (l) {
            TMacroParam* found = nullptr;
            if (index) {
                // The key must be made with the same function as in ReadAttributes, or names
                // already present would be missed.
                auto at = index->find(AnsiTextKey(name));
                found = at == index->end() ? nullptr : at->second;
            } else {
                found = l->FindCommand(name, false);
            }
            if (found) {
                // A repeated name does not add a second node: the later value replaces the earlier
                // one, converted by the type the node already has.
                found->SetContent(ContentFromXMLValue(found, value));
                return found;
            }
        }
    } else {
        return QuickSetProperty(uri, name, ContentFromXMLValue(nullptr, value));
    }
    TMacroParam* entry = FindModelProperty(uri, name);
    TMacroParams* target = l;
    if (!target) {
        // Without a list the group has to exist already, as the URI alone gives no prefix to
        // create one with.
        TMacroParam* group = FXMPDesign->FindContent(uri, false);
        if (!group) return nullptr;
        target = group->SubParams();
    }
    // The type has to come from the model before the value is set, because the conversion below
    // goes by it. An unknown property becomes a plain string variable.
    TMacroParam* q = entry ? target->AddParam(entry->ParamName(), name, Null(), entry->ParamType(), prefix,
                                              entry->DataType(), entry->EditType())
                           : target->AddParam(name, name, Null(), ptVariable, prefix, MDT::dtString, etDefault);
    // Keeps the map in step with the list, so that a second attribute of this name finds the node
    // instead of adding another.
    if (index && target == l) index->emplace(AnsiTextKey(name), q);
    if (!VarIsNull(value)) {
        std::string text = VarToStr(value);
        // The writer puts a sign on floats, so "+0.5" is recognised as a float even for a property
        // the model does not know. "0.5" and "+5" stay as they are, lacking the sign or the point.
        if (!text.empty() && (text[0] == '+' || text[0] == '-') && text.find('.') != std::string::npos &&
            IsValidNumberString(std::string_view(text).substr(1), false, "."))
            q->SetDataType(MDT::dtFloat);
        q->SetContent(ContentFromXMLValue(q, value));
    }
    return q;
}

// Converts packet text into a value of the node's data type. Text that cannot be read as a float
// or date becomes 0 instead of an error, so one bad property does not stop the packet. Other
// types, and calls without a node, return the value unchanged.
Variant TXMP::ContentFromXMLValue(TMacroParam* param, const Variant& value) {
    if (!param) return value;
    switch (param->DataType()) {
    case MDT::dtFloat:
        try {
            if (VarIsStr(value)) {
                std::string text = VarToStr(value);
                // A colon points to a date kept in a numeric property. The zone is only a local
                // copy here, so the node's own zone stays as it was.
                if (text.find(':') != std::string::npos) {
                    double zone = param->DateTimeZone();
                    return ISOFloatStringToFloat(FloatToISOFloatString(XMLDateToDateTime(value, zone)));
                }
                // Rationals are divided out: "1/250" gives 0.004, while a zero denominator or a
                // part that is no integer gives 0.
                if (size_t slash = text.find('/'); slash != std::string::npos) {
                    int64_t num = 0, den = 0;
                    if (!TryStrToInt64(Trim(text.substr(0, slash)), num) || !TryStrToInt64(Trim(text.substr(slash + 1)), den) ||
                        den == 0)
                        return 0.0;
                    return static_cast<double>(num) / static_cast<double>(den);
                }
                return ISOFloatStringToFloat(text);
            }
            return ISOFloatStringToFloat(VarToStr(value));
        } catch (const std::exception&) {
            return 0.0;
        }
    case MDT::dtDate:
    case MDT::dtDateTime:
    case MDT::dtTime:
        try {
            double zone = param->DateTimeZone();
            TDateTime result = XMLDateToDateTime(value, zone);
            // The conversion can change the zone to the one given in the text. It is stored with
            // the value because writing formats the date with the node's zone.
            param->SetDateTimeZone(zone);
            return VarFromDateTime(result);
        } catch (const std::exception&) {
            // The node's zone is left alone here, since the exception came before it could be
            // stored.
            return VarFromDateTime(0);
        }
    default: return value;
    }
}

// Takes numbers, date values, Exif text and ISO text. An empty variant and the text "0" give 0,
// and zone goes in as the default and may come back changed.
TDateTime TXMP::XMLDateToDateTime(const Variant& value, double& zone) {
    if (VarIsEmpty(value)) return 0;
    // Values that are already dates go through ISO text as well, so the same parser settles
    // precision and zone for them.
    if (VarIsNumeric(value) || IsDateVariant(value))
        return ISODateStringToDateTime(ISOText(value.AsDateTime(), zone), zone);
    std::string text = VarIsNull(value) ? std::string() : VarToStr(value);
    if (text == "0") return 0;
    // A colon at the fifth character marks the Exif form, as in 2012:05:01 10:20:30; ISO text has
    // a hyphen there.
    if (text.size() >= 5 && text[4] == ':')
        return ISODateStringToDateTime(ISOText(ExifDateToDateTime(text), zone), zone);
    return ISODateStringToDateTime(text, zone);
}

// --- writing ---

void TXMP::BuildDocument() {
    // Building the document also changes the tree: an empty label is marked, alternatives get
    // missing elements and languages, and one group is freed at the end. Calling it is therefore
    // more than a read.
    FXMLDocument.Clear();
    TXMPXmlNode* meta = FXMLDocument.SetRoot("x:xmpmeta");
    meta->SetAttr("xmlns:x", "adobe:ns:meta/");
    meta->SetAttr("x:xmptk", ToolkitMark);
    if (TMacroParam* label = FXMPDesign->FindCommand("xap:Label", false))
        if (VarIsNull(label->Content()) || VarToStr(label->Content()).empty()) label->SetExcludeFromWrite(true);
    std::function<void(TMacroParam*)> defaults = [&](TMacroParam* p) {
        if (p->ParamType() == ptAlternative) {
            // An alternative without elements gets an empty one, and an element without qualifiers
            // gets x-default, so each rdf:li of the alternative can carry a language.
            if (p->ArrayContent()->Count() == 0) p->AddArrayElement(Variant(""));
            for (int i = 0; i < p->ArrayContent()->Count(); ++i) {
                TMacroParam* a = p->ArrayContent()->Items(i);
                if (!a->HasQualifiers() || a->Qualifiers()->Count() == 0)
                    a->AddQualifier("Default", "xml:lang", "x-default", ptConstant, MDT::dtString, etDefault);
            }
            // The elements of an alternative are not searched for further alternatives.
            return;
        }
        // For the other kinds the walk goes into all four child lists, so an alternative inside a
        // structure or a list element is reached too.
        for (bool (TMacroParam::*has)() const :
             {&TMacroParam::HasCustomParams, &TMacroParam::HasArrayContent, &TMacroParam::HasQualifiers,
              &TMacroParam::HasSubParams}) {
            if (!(p->*has)()) continue;
            TMacroParams* list = has == &TMacroParam::HasCustomParams  ? p->CustomParams()
                                 : has == &TMacroParam::HasArrayContent ? p->ArrayContent()
                                 : has == &TMacroParam::HasQualifiers   ? p->Qualifiers()
                                                                        : p->SubParams();
            for (int i = 0; i < list->Count(); ++i) defaults(list->Items(i));
        }
    };
    for (int i = 0; i < FXMPDesign->Params()->Count(); ++i) defaults(FXMPDesign->Params()->Items(i));
    TXMPXmlNode* rdf = meta->AddElement("rdf:RDF");
    rdf->SetAttr("xmlns:rdf", RdfNamespace);
    // Must come after the defaults were filled in, because the writer copies only what the tree
    // holds.
    WriteDescriptions(rdf);
    // Freed after the writing, not before, so the group appears in this text and in no later one
    // unless it is added again.
    if (TMacroParam* photo = FXMPDesign->FindID("MicrosoftPhoto_1_")) photo->Free();
}

void TXMP::WriteDescriptions(TXMPXmlNode* rdf) {
    // Each group gets its own rdf:Description that declares one namespace, even if none of its
    // properties turns out to be written.
    for (int i = 0; i < FXMPDesign->Params()->Count(); ++i) {
        TMacroParam* g = FXMPDesign->Params()->Items(i);
        TXMPXmlNode* description = rdf->AddElement("rdf:Description");
        description->SetAttr("xmlns:" + g->Id(), VarToStr(g->Content()));
        description->SetAttr("rdf:about", "");
        if (!g->HasSubParams()) continue;
        for (int j = 0; j < g->SubParams()->Count(); ++j) {
            TMacroParam* p = g->SubParams()->Items(j);
            if (p->ExcludeFromWrite() || StartsStr("#", p->ParamCommand()) || p->IsEmpty()) continue;
            // The attribute form, as in xap:Rating="2", has room for a value only. Arrays,
            // structures and properties with qualifiers such as xml:lang need an element.
            if (AttributeXMPWriting && p->ParamType() == ptVariable &&
                (!p->HasQualifiers() || p->Qualifiers()->Count() == 0))
                description->SetAttr(p->ParamCommand(), XMLValueFromContent(p));
            else
                WriteElement(p, description);
        }
    }
}

// Writes the fields of a structure that is an array element or has no namespace of its own.
// Without a URI the fields go directly into the element under parseType="Resource"; with one they
// go into an inner rdf:Description that declares it.
void TXMP::WriteStructure(TMacroParam* p, TXMPXmlNode* e, const std::string& prefix) {
    TXMPXmlNode* target = e;
    // Content that is not text cannot be a namespace URI and is treated as none.
    std::string content = VarIsStr(p->Content()) ? VarToStr(p->Content()) : std::string();
    if (content.empty()) {
        e->SetAttr("rdf:parseType", "Resource");
    } else {
        target = e->AddElement("rdf:Description");
        target->SetAttr("xmlns:" + prefix, content);
        target->SetAttr("rdf:about", "");
    }
    if (!p->HasCustomParams()) return;
    for (int i = 0; i < p->CustomParams()->Count(); ++i) {
        TMacroParam* f = p->CustomParams()->Items(i);
        if (!f->IsEmpty()) WriteElement(f, target);
    }
}

// Writes a node as an element and calls itself for fields and sub-parameters. Text and qualifiers
// come first, then the fields or items, and the sub-parameters last.
void TXMP::WriteElement(TMacroParam* p, TXMPXmlNode* parent) {
    if (SameText(p->ParamCommand(), "#comment")) return;
    TXMPXmlNode* e = parent->AddElement(p->ParamCommand());
    if (!TMacroParam::IsArrayKind(p->ParamType())) {
        // The content of a structure is its namespace URI, which must not appear as text of the
        // element.
        if (p->ParamType() != ptStructure) e->SetText(XMLValueFromContent(p));
        if (p->HasQualifiers())
            for (int i = 0; i < p->Qualifiers()->Count(); ++i) {
                TMacroParam* q = p->Qualifiers()->Items(i);
                e->SetAttr(q->ParamCommand(), XMLValueFromContent(q));
            }
        if (p->ParamType() == ptStructure) {
            if (!VarIsStr(p->Content())) p->SetContent(std::string());
            std::string content = VarToStr(p->Content());
            if (content.empty()) {
                WriteStructure(p, e, p->Id());
            } else {
                // The declared prefix has to be the one the field elements use, so it is taken
                // from the first field: stRef for stRef:documentID. A structure without fields
                // uses its own Id.
                std::string prefix = p->HasCustomParams() && p->CustomParams()->Count() > 0
                                         ? p->CustomParams()->Items(0)->Id()
                                         : p->Id();
                std::string uri = content;
                // If the content is only white space, the URI is taken from the model's schema of
                // the same Id. If that fails too, no namespace is declared.
                if (Trim(uri).empty()) {
                    TMacroParam* schema = XMPModel ? XMPModel->FindID(p->Id()) : nullptr;
                    uri = schema ? VarToStr(schema->Content()) : std::string();
                }
                TXMPXmlNode* d = e->AddElement("rdf:Description");
                if (!uri.empty()) d->SetAttr("xmlns:" + prefix, uri);
                d->SetAttr("rdf:about", "");
                if (p->HasCustomParams())
                    for (int i = 0; i < p->CustomParams()->Count(); ++i) {
                        TMacroParam* f = p->CustomParams()->Items(i);
                        if (!f->IsEmpty()) WriteElement(f, d);
                    }
            }
        }
    } else {
        const char* kind = p->ParamType() == ptSequence ? "rdf:Seq" : p->ParamType() == ptBag ? "rdf:Bag" : "rdf:Alt";
        TXMPXmlNode* c = e->AddElement(kind);
        if (p->HasArrayContent())
            for (int i = 0; i < p->ArrayContent()->Count(); ++i) {
                TMacroParam* a = p->ArrayContent()->Items(i);
                TXMPXmlNode* li = c->AddElement("rdf:li");
                if (a->ParamType() != ptStructure) {
                    // An item whose value cannot be converted stays as an empty rdf:li, so the
                    // other items keep their positions and the packet is still written.
                    try {
                        li->SetText(XMLValueFromContent(a));
                    } catch (const std::exception&) {
                    }
                }
                if (a->HasQualifiers())
                    for (int j = 0; j < a->Qualifiers()->Count(); ++j) {
                        TMacroParam* q = a->Qualifiers()->Items(j);
                        li->SetAttr(q->ParamCommand(), XMLValueFromContent(q));
                    }
                if (a->ParamType() == ptStructure) WriteStructure(a, li, a->Id());
            }
    }
    if (p->HasSubParams())
        for (int i = 0; i < p->SubParams()->Count(); ++i) {
            TMacroParam* s = p->SubParams()->Items(i);
            if (s->ExcludeFromWrite() || StartsStr("#", s->ParamCommand()) || s->IsEmpty()) continue;
            WriteElement(s, e);
        }
}

// The way back from ContentFromXMLValue: floats get their sign and dates become ISO text in the
// node's zone. It can change the node, as the default case stores the text it made.
std::string TXMP::XMLValueFromContent(TMacroParam* param) {
    const Variant& content = param->Content();
    switch (param->DataType()) {
    case MDT::dtFloat:
        if (VarIsFloat(content)) return FloatToISOFloatString(content.AsDouble());
        return VarIsNull(content) ? std::string("+0") : VarToStr(content);
    case MDT::dtDate:
    case MDT::dtDateTime:
    case MDT::dtTime: {
        double zone = param->DateTimeZone();
        if (IsDateVariant(content) || VarIsFloat(content)) return ISOText(content.AsDateTime(), zone);
        try {
            // Content of other kinds is tried as a number. If that throws, the stored text is
            // written as it stands, so a date that was never understood is not lost.
            return ISOText(VarIsNull(content) ? 0.0 : content.AsDouble(), zone);
        } catch (const std::exception&) {
            if (!VarIsNull(content)) return VarToStr(content);
            return ISOText(0, zone);
        }
    }
    default:
        if (!FMapped) {
            // Outside mapped mode a date or float in a node of another type is replaced in the
            // tree by its text: 1.25 becomes "+1.25", and later reads return that string.
            if (IsDateVariant(content)) param->SetContent(ISOText(content.AsDateTime(), param->DateTimeZone()));
            else if (IsFloatVariant(content)) param->SetContent(FloatToISOFloatString(content.AsDouble()));
        }
        // Fetched anew, because the content may just have been replaced.
        return VarToStr(param->Content());
    }
}

// Builds the document afresh on each call, so the text reflects the tree at that moment, along
// with the changes BuildDocument makes to it.
std::string TXMP::DocumentText() {
    BuildDocument();
    return FXMLDocument.Write();
}

// Writes the bare packet bytes at the stream's current position, with no length in front and no
// terminator behind.
bool TXMP::WriteStream(TStream* stream) {
    std::string text = DocumentText();
    stream->WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
    return true;
}

// --- property access ---

TMacroParam* TXMP::FindProperty(TMacroParamModel* model, const std::string& ns, const std::string& name) {
    if (!model) return nullptr;
    size_t colon = name.find(':');
    if (colon == std::string::npos) return nullptr;
    std::string prefix = name.substr(0, colon);
    // The schema is found by its URI, so the caller's prefix need not match the one used in the
    // tree.
    TMacroParam* schema = model->FindContent(ns, false);
    if (!schema) return nullptr;
    std::string qualified = name;
    // Exchanges the caller's prefix for the schema's own: "xmp:Rating" is searched as "xap:Rating"
    // when the group's Id is xap.
    if (prefix != schema->Id()) qualified = StringReplace(name, prefix + ":", schema->Id() + ":", {rfReplaceAll});
    return schema->SubParams()->FindCommand(qualified, true);
}

TMacroParam* TXMP::FindModelProperty(const std::string& ns, const std::string& name) {
    return FindProperty(XMPModel, ns, name);
}

TMacroParam* TXMP::FindDesignProperty(const std::string& ns, const std::string& name) {
    return FindProperty(FXMPDesign.get(), ns, name);
}

// For arrays this is the first element only, whatever its language. Null stands for a missing
// property as well as for an empty array.
Variant TXMP::QuickGetProperty(const std::string& ns, const std::string& name) {
    TMacroParam* node = FindDesignProperty(ns, name);
    if (!node) return Null();
    if (!TMacroParam::IsArrayKind(node->ParamType())) return node->Content();
    if (!node->HasArrayContent() || node->ArrayContent()->Count() == 0) return Null();
    return node->ArrayContent()->Items(0)->Content();
}

// Looks for the property in the tree, then in the model, and otherwise creates a custom one.
// Without a namespace the model alone is searched by name. The way the value is stored then
// depends on the kind of the node, and null means that no node could be found or made.
TMacroParam* TXMP::QuickSetProperty(const std::string& ns, const std::string& name, const Variant& value) {
    TMacroParam* node = nullptr;
    Owned<TMacroParam> custom;
    if (!Trim(ns).empty()) {
        node = FindDesignProperty(ns, name);
        if (!node) node = FindModelProperty(ns, name);
        if (!node) {
            std::string prefix = PrefixOf(name);
            if (prefix.empty()) return nullptr;
            // An unknown namespace gets a group of its own, named after the prefix in the name.
            // The property is a plain string until the caller sets another data type.
            TMacroParam* schema = FXMPDesign->FindContent(ns, false);
            if (!schema)
                schema = FXMPDesign->Params()->AddParam("Custom Schema", prefix, ns, ptGroup, prefix, MDT::dtString,
                                                        etDefault);
            node = schema->SubParams()->FindCommand(name, false);
            if (!node) node = schema->SubParams()->AddParam(name, name, Null(), ptVariable, prefix, MDT::dtString, etDefault);
        }
    } else {
        node = XMPModel ? XMPModel->FindCommand(name, true) : nullptr;
    }
    if (!node) return nullptr;
    // A model entry must not receive the value itself, since the model is shared. This step
    // returns the node in the tree, copying the entry there if needed.
    node = AddParamToDesign(node, true);
    if (!node) return nullptr;
    switch (node->ParamType()) {
    case ptSequence:
    case ptBag:
        // Setting replaces the list, unless AdditiveArrayMode asks for the new elements to be
        // appended.
        if (!AdditiveArrayMode) node->ArrayContent()->Clear();
        // Text is split at commas, so "sea,sky" gives two elements. An element that contains a
        // comma has to be added with AddArrayElement.
        if (VarIsStr(value)) {
            Owned<TStringList> parts(Create<TStringList>());
            Tokenize(VarToStr(value), ",", parts.get());
            for (int i = 0; i < parts->Count(); ++i) node->AddArrayElement(parts->Strings(i));
        } else if (node->ArrayElementParamType() == ptStructure) {
            // The value is not used for lists of structures: an empty element is added, and its
            // fields are left for the caller to fill.
            node->AddArrayElement(Null());
        } else {
            node->AddArrayElement(value);
        }
        break;
    case ptAlternative:
        // In additive mode the default-language element is overwritten if there is one, and
        // otherwise an element is added. In normal mode the first element takes the value and
        // other languages stay.
        if (AdditiveArrayMode || node->ArrayContent()->Count() == 0) {
            if (TMacroParam* def = node->ArrayContent()->FindQualifiedContent("x-default", false))
                def->SetContent(value);
            else
                node->AddArrayElement(value);
        } else {
            node->ArrayContent()->Items(0)->SetContent(value);
        }
        break;
    default: node->SetContent(value);
    }
    return node;
}

bool TXMP::QuickRemoveProperty(const std::string& ns, const std::string& name) {
    TMacroParam* node = FindDesignProperty(ns, name);
    if (!node) return false;
    // The node is destroyed, so pointers to it from earlier calls must not be used afterwards.
    node->Free();
    return true;
}

// Returns the node of the tree that corresponds to param, bringing it in with its ancestors if it
// is missing. With whole set, the new node is modelled on param itself; otherwise on the model's
// entry for the same command, if there is one, with the content then taken from param. Null means
// that there is no schema to put it under.
TMacroParam* TXMP::AddParamToDesign(TMacroParam* param, bool whole) {
    if (!param) return nullptr;
    TMacroParam* schema = FXMPDesign->FindID(param->Id(), false);
    if (schema && schema->HasSubParams())
        if (TMacroParam* found = schema->SubParams()->FindCommand(param->ParamCommand(), true)) {
            // An existing node is reused, not doubled. If the caller passed that very node, there
            // is nothing to assign.
            if (found != param) found->NoValueAssignParam(param);
            return found;
        }
    // The ancestors to copy, nearest first; a group is passed over, and the level above a copied one is not.
    std::vector<TMacroParam*> ancestors;
    for (TMacroParam* up = param->ParentParam(); up;) {
        if (up->ParamType() == ptGroup) {
            up = up->ParentParam();
            continue;
        }
        ancestors.push_back(up);
        TMacroParam* above = up->ParentParam();
        up = above ? above->ParentParam() : nullptr;
    }
    // A temporary list with the outermost ancestor first and the node itself last. It owns its
    // items, so those not moved into the tree go away with it on each return.
    Owned<TMacroParams> chain(Create<TMacroParams>());
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) chain->Add()->CleanAssignParam(*it);
    TMacroParam* leaf = chain->Add();
    if (whole) {
        leaf->CleanAssignParam(param);
    } else if (TMacroParam* entry = XMPModel ? XMPModel->FindIdCommand(param->Id(), param->ParamCommand(), true)
                                             : nullptr) {
        leaf->CleanAssignParam(entry);
        leaf->AssignContent(param, false, false);
    } else {
        leaf->CleanAssignParam(param);
    }
    TMacroParam* top = chain->Items(0);
    // A structure carries its fields' prefix as Id (stEvt for xapMM:History); its schema is then the one
    // its command names.
    std::string schemaId = top->Id();
    if (!FXMPDesign->FindID(schemaId, false) && !(XMPModel && XMPModel->FindID(schemaId, false)))
        schemaId = PrefixOf(top->ParamCommand());
    TMacroParam* current = FXMPDesign->FindID(schemaId, false);
    if (!current) {
        // The group is created from the model's schema entry, whose content is the namespace URI.
        // If neither the tree nor the model knows the schema, nothing is added.
        TMacroParam* entry = XMPModel ? XMPModel->FindID(schemaId, false) : nullptr;
        if (!entry) return nullptr;
        current = FXMPDesign->Params()->AddParam(entry->ParamName(), entry->ParamCommand(), entry->Content(),
                                                 entry->ParamType(), entry->Id(), entry->DataType(), etDefault);
    }
    // Each turn takes the first item and goes one level down. The item is moved in if that level
    // lacks it and dropped if it is there already, so existing ancestors keep their values. When
    // the chain is used up, current is the node asked for.
    while (chain->Count() > 0) {
        TMacroParam* item = chain->Items(0);
        TMacroParam* existing = current->SubParams()->FindCommand(item->ParamCommand(), false);
        if (!existing) {
            item->MoveTo(current->SubParams(), true);
            existing = item;
            // A move that left the item behind would loop; take it out of the chain by hand then.
            if (chain->Count() > 0 && chain->Items(0) == item) chain->Delete(0);
        } else {
            item->Free();
        }
        current = existing;
    }
    // Gives a newly added alternative its first element, so that QuickSetProperty can set the
    // value on it.
    if (current->ParamType() == ptAlternative && current->ArrayContent()->Count() == 0) current->AddArrayElement(Null());
    return current;
}

// Counts groups, not values: a group whose properties are all empty is enough.
bool TXMP::HasXMP() const {
    return FXMPDesign->Params()->Count() > 0;
}

// One of two properties serves as the sign of camera data: the Exif version or the camera make.
bool TXMP::HasTechnical() const {
    return FXMPDesign->FindIdCommand("exif", "exif:ExifVersion", false) ||
           FXMPDesign->FindIdCommand("tiff", "tiff:Make", false);
}

void TXMP::ChangeEditStateForFilled(TMacroParamEditState state) {
    for (int i = 0; i < FXMPDesign->Params()->Count(); ++i) FXMPDesign->Params()->Items(i)->ChangeEditStateForFilled(state);
}

// Replaces the content of the list with the new packet text. The unnamed second parameter has no
// effect.
bool TXMP::SaveToStrings(TStrings* lines, bool) {
    if (!lines) return false;
    lines->SetText(DocumentText());
    return true;
}

// The result is true whether or not the text could be parsed; a parse error shows in FParseFailed.
bool TXMP::LoadFromStrings(TStrings* lines, const std::string& filter) {
    FileName.clear();
    ParseStrings(lines, filter);
    return true;
}

// Sets values back without removing the properties. Plain variables take the model's content, or
// null if the model does not know them, arrays are emptied, and structures are reset field by
// field.
void TXMP::Reset() {
    std::function<void(TMacroParam*)> reset = [&](TMacroParam* p) {
        if (p->ParamType() == ptVariable) {
            TMacroParam* entry = XMPModel ? XMPModel->FindIdCommand(p->Id(), p->ParamCommand(), true) : nullptr;
            p->SetContent(entry ? entry->Content() : Null());
        } else if (p->ParamType() == ptStructure) {
            if (p->HasCustomParams())
                for (int i = 0; i < p->CustomParams()->Count(); ++i) reset(p->CustomParams()->Items(i));
        } else if (TMacroParam::IsArrayKind(p->ParamType())) {
            p->ArrayContent()->Clear();
        }
        // Groups are none of the kinds handled above, so it is this step that takes the walk from
        // a group to its properties.
        if (p->HasSubParams())
            for (int i = 0; i < p->SubParams()->Count(); ++i) reset(p->SubParams()->Items(i));
        p->ClearEditStates();
    };
    for (int i = 0; i < FXMPDesign->Params()->Count(); ++i) reset(FXMPDesign->Params()->Items(i));
}

} // namespace zf
