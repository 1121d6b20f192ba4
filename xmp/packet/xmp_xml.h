#pragma once
// The small XML document a packet lives in: elements with their attributes kept in name order (shorter
// names first, equal lengths by UTF-16 code units) and text nodes, read by a hardened libxml2 reader
// (no DTD, no entities, no network, bounded size and depth) and written in the packet's own text form.

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zf {

// Whether the text is an XML name without a colon.
bool IsXMLNCName(const std::string& name);
// Any text as an XML name without a colon, and back: a text that is such a name already stays as it is,
// other characters become "_xHHHH_" (their code point; a byte that is no UTF-8 U+DC00 plus the byte), as does
// a "_" before an "x" in a name that needs coding, or that would read as the start of a code in one that does
// not. The empty text is "_x_".
std::string EncodeXMLName(const std::string& text);
std::string DecodeXMLName(const std::string& name);

class TXMPXmlNode {
public:
    explicit TXMPXmlNode(std::string name, bool isText = false) : FName(std::move(name)), FIsText(isText) {}

    const std::string& Name() const { return FName; }
    bool IsText() const { return FIsText; }
    // A text node's own text.
    const std::string& Value() const { return FValue; }
    void SetValue(std::string value) { FValue = std::move(value); }

    using TAttributes = std::vector<std::pair<std::string, std::string>>;
    const TAttributes& Attributes() const { return FAttributes; }
    bool HasAttributes() const { return !FAttributes.empty(); }
    // Exact name; none when absent.
    const std::string* Attr(const std::string& name) const;
    // Kept in name order; an existing attribute of that name is replaced. An empty name sets nothing.
    void SetAttr(const std::string& name, const std::string& value);
    // Replaces all attributes by these, put in name order (the last of equal names stays).
    void SetAttributes(TAttributes attributes);

    const std::vector<std::unique_ptr<TXMPXmlNode>>& Children() const { return FChildren; }
    TXMPXmlNode* FirstChild() const { return FChildren.empty() ? nullptr : FChildren.front().get(); }
    TXMPXmlNode* AddElement(const std::string& name);
    TXMPXmlNode* AddText(const std::string& text);
    // Replaces the children by one text node (none for an empty text).
    void SetText(const std::string& text);
    // All text below, concatenated.
    std::string TextContent() const;

private:
    std::string FName;
    bool FIsText;
    std::string FValue;
    TAttributes FAttributes;
    std::vector<std::unique_ptr<TXMPXmlNode>> FChildren;
};

class TXMPXmlDocument {
public:
    // Larger texts and deeper trees are refused.
    static constexpr size_t MaxTextBytes = 16u * 1024u * 1024u;
    static constexpr int MaxDepth = 64;

    TXMPXmlNode* Root() const { return FRoot.get(); }
    TXMPXmlNode* SetRoot(const std::string& name);
    void Clear() { FRoot.reset(); }

    // UTF-8 text. False (and an empty document, error set) for malformed XML, a DOCTYPE, more than
    // MaxTextBytes or MaxDepth, a start tag of more than MaxXMLAttributesPerElement attributes.
    bool Parse(const std::string& text, std::string& error);
    // The declaration line, then the elements: CR LF line ends, two spaces per level. Only what the reader
    // reads back is written: characters XML cannot hold are left out (controls but tab, CR and LF; U+FFFE,
    // U+FFFF), bytes that are no UTF-8 become U+FFFD, and a name that is no XML name raises Exception.
    std::string Write() const;

private:
    std::unique_ptr<TXMPXmlNode> FRoot;
};

} // namespace zf
