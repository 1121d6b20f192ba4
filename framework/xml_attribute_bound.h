#pragma once
// The bound on attributes per start tag for every XML reader of outside input. libxml2 checks each
// attribute of a tag against all before it, so a tag of n attributes costs n² before any of our code sees
// it: a document is measured by one linear pass first, and refused when a tag carries more.

#include <cstddef>
#include <string>
#include <string_view>

namespace zf {

// Far more than any packet, track log or stored tree holds in one element (a camera's whole settings in
// attribute form are a few hundred).
constexpr size_t MaxXMLAttributesPerElement = 4096;

// The most attributes one start tag of the document carries (UTF-8, or UTF-16 with its byte order mark or
// leading "<"). Comments, CDATA sections, processing instructions and declarations count none; in a
// well-formed tag each attribute has the one "=" outside quotes that is counted.
size_t MostXMLAttributesInATag(std::string_view text);

// Whether no start tag carries more than MaxXMLAttributesPerElement attributes.
inline bool XMLAttributesWithinBound(std::string_view text) {
    return MostXMLAttributesInATag(text) <= MaxXMLAttributesPerElement;
}

// The reason a reader gives for a document beyond the bound.
std::string XMLAttributeBoundMessage();

} // namespace zf
