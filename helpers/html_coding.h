#pragma once
// Texts made safe for HTML, URLs and 8-bit storage, and back: HTML entities, stripping tags, URL percent
// coding, the helper library's two percent-escape codings, and a syntax test of e-mail addresses.
// Texts are UTF-8; the coded forms are bytes.

#include <string>
#include <string_view>

namespace zf {

// LF as "<br/>", CR dropped, '"' "&" "'" "<" ">" as &quot; &amp; &rsquo; &lt; &gt;.
std::string HTMLEncode(std::string_view s);
// &amp; &rsquo; &quot; &gt; &lt; &nbsp; replaced one after the other, each ignoring case (so "&amp;lt;"
// gives "<").
std::string HTMLDecode(std::string_view s);
// "<br>" and "<hr>" (any case) become CR LF, then every tag from a "<" to the next ">" is removed; a "<"
// without a ">" after it is kept with what follows.
std::string HTMLStrip(std::string_view s);

// Every byte but ASCII letters, digits and ! $ ' ( ) * , - . as %XX (upper-case hexadecimal).
std::string URLEncode(std::string_view s);
// %XX back to bytes; "%" with a line break after it is a soft line break and vanishes; a "%" with fewer
// than two bytes after it ends the text; any other "%" stays.
std::string URLDecode(std::string_view s);

// Bytes below 32, "%" and bytes from 128 as %XX.
std::string Escape(std::string_view s);
// Every byte as %XX.
std::string EscapeString(std::string_view s);
// Undoes Escape and EscapeString: "%" and the two characters after it become one byte (a pair that is no
// hexadecimal number gives the byte of its valid digits, 0 for none).
std::string UnEscape(std::string_view s);

// Local part of atoms or quoted strings joined by dots, "@", and a domain of at least two labels of
// letters and digits (inner hyphens allowed).
bool IsValidEmailAddress(std::string_view s);

} // namespace zf
