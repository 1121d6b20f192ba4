#pragma once
// Component streams as XML text and back. An object is an element named by its class with the attributes
// name, type ("object", "inherited", "inline") and order (its child position); its properties are elements
// named by the property with a type attribute naming the value's kind ("shortint", "string", "set", "list",
// "collection" ...), followed by its child objects.
//
// The text is UTF-8 and says so. 8-bit strings carry each byte as the character of that number; wide and
// UTF-8 strings carry their characters; a string that holds a byte or a character XML cannot carry (control
// characters but tab, line feed and carriage return, an unpaired surrogate, broken UTF-8) is written as
// hexadecimal with encoding="hex". Floats, singles and currencies are written with "." and as many digits
// as bring back the same value; dates as ISO 8601 text (the locale's date and time text is still read).
// 64-bit integers ("int64"), UTF-8 strings ("utf8string"), Unicode strings ("unicodestring") and unsigned
// 64-bit integers ("qword") are carried too, and collection items with an order number keep it. So every
// stream comes back byte for byte. XML that is not well-formed, and values that are not what their type
// says, raise EParserError.

#include <cstdint>

#include "framework/filer.h"

namespace zf {

class TStream;

// The component-stream writer with its prefix record (flags and child position) open to the converter.
class TWriterCracker : public TWriter {
    ZF_CLASS(TWriterCracker, TWriter)
public:
    using TWriter::TWriter;
    // flags: bits of TFilerFlag; the child position is written when ffChildPos is among them.
    void WritePrefix(int flags, int64_t childPos);
};

// One binary component stream (with its signature) from input's position to XML text at output's position.
void ObjectBinaryToXML(TStream* input, TStream* output);
// XML text from input's position to its end to one binary component stream at output's position.
void ObjectXMLToBinary(TStream* input, TStream* output);

} // namespace zf
