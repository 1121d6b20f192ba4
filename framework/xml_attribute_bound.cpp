/*
 * Counts attributes without parsing the document: one forward scan jumps over comments, CDATA
 * sections, processing instructions, declarations and end tags, and counts the "=" signs in each
 * start tag. The scan works on code units, so the same code serves single-byte and 16-bit text.
 */
#include "framework/xml_attribute_bound.h"

#include <algorithm>

namespace zf {

namespace {

// The document's code units: bytes, or 16-bit units in either byte order.
struct TUnits {
    std::string_view Text;
    size_t Width = 1;
    bool BigEndian = false;

    // An odd last byte of 16-bit text is left out, so At never reads past the end.
    size_t Count() const { return Text.size() / Width; }
    unsigned At(size_t i) const {
        if (Width == 1) return static_cast<unsigned char>(Text[i]);
        unsigned a = static_cast<unsigned char>(Text[2 * i]), b = static_cast<unsigned char>(Text[2 * i + 1]);
        return BigEndian ? (a << 8 | b) : (b << 8 | a);
    }
};

TUnits UnitsOf(std::string_view text) {
    TUnits units{text};
    if (text.size() >= 2) {
        unsigned a = static_cast<unsigned char>(text[0]), b = static_cast<unsigned char>(text[1]);
        // The byte order mark is not removed; in either byte order it reads as 0xFEFF, which the
        // scan passes over as ordinary text.
        if ((a == 0xFF && b == 0xFE) || (a == '<' && b == 0)) units = {text, 2, false};
        else if ((a == 0xFE && b == 0xFF) || (a == 0 && b == '<')) units = {text, 2, true};
    }
    return units;
}

// The index just past the first occurrence of the ASCII text at or after i; the end when there is none.
size_t PastText(const TUnits& u, size_t i, std::string_view end) {
    const size_t n = u.Count();
    for (; i + end.size() <= n; ++i) {
        size_t k = 0;
        while (k < end.size() && u.At(i + k) == static_cast<unsigned char>(end[k])) ++k;
        if (k == end.size()) return i + k;
    }
    // An unclosed section takes up the rest of the text and so ends the scan.
    return n;
}

bool StartsWith(const TUnits& u, size_t i, std::string_view text) {
    if (i + text.size() > u.Count()) return false;
    for (size_t k = 0; k < text.size(); ++k)
        if (u.At(i + k) != static_cast<unsigned char>(text[k])) return false;
    return true;
}

} // namespace

size_t MostXMLAttributesInATag(std::string_view text) {
    const TUnits u = UnitsOf(text);
    const size_t n = u.Count();
    size_t most = 0;
    size_t i = 0;
    while (i < n) {
        if (u.At(i) != '<') {
            ++i;
            continue;
        }
        if (StartsWith(u, i, "<!--")) {
            // The search starts behind the opening four characters, so their own dashes cannot
            // serve as the closing ones. Comments and CDATA must be tested before the general
            // "<!", which would stop at the first ">" inside them.
            i = PastText(u, i + 4, "-->");
        } else if (StartsWith(u, i, "<![CDATA[")) {
            i = PastText(u, i + 9, "]]>");
        } else if (StartsWith(u, i, "<?")) {
            i = PastText(u, i + 2, "?>");
        } else if (StartsWith(u, i, "<!") || StartsWith(u, i, "</")) {
            i = PastText(u, i + 2, ">");
        } else {
            // A start tag: the "=" outside quoted values up to its ">".
            size_t count = 0;
            // Holds the open quote character, or 0 outside a value. In <a b="x>y" c='='> the
            // quoted ">" and "=" are passed over and the count is 2.
            unsigned quote = 0;
            for (++i; i < n; ++i) {
                unsigned c = u.At(i);
                if (quote) {
                    if (c == quote) quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '=') {
                    ++count;
                } else if (c == '>') {
                    ++i;
                    break;
                }
            }
            most = std::max(most, count);
        }
    }
    return most;
}

std::string XMLAttributeBoundMessage() {
    return "an element has more than " + std::to_string(MaxXMLAttributesPerElement) + " attributes";
}

} // namespace zf
