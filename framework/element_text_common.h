#pragma once
// What the XML and JSON text forms share: the Base64 text of binary content, and new children of a reader.

#include <string>
#include <string_view>

#include "rtl/variant.h"

namespace zf {

class TcvElement;

// The whole binary content, from its start, as Base64 (standard alphabet, padded, no line breaks).
std::string BinaryToBase64(TcvElement* element);
// Makes element binary with the bytes decoded from text; characters outside the alphabet are skipped.
void BinaryFromBase64(TcvElement* element, std::string_view text);

// A new last child of parent with that name, inheriting TypedXML and AllowDuplicates as AddProp's do.
TcvElement* NewChild(TcvElement* parent, const std::string& name);

// The value of an XML element's text under its type attribute's name (the first word counts; unknown
// types give the text as a wide string). Raises the conversion errors of the runtime (element_xml.cpp).
Variant XMLTypedValue(const std::string& typeName, const std::string& text);

} // namespace zf
