#pragma once
// What the XML and JSON text forms share: the Base64 text of binary content, and new children of a reader.

#include <string>
#include <string_view>

namespace zf {

class TcvElement;

// The whole binary content, from its start, as Base64 (standard alphabet, padded, no line breaks).
std::string BinaryToBase64(TcvElement* element);
// Makes element binary with the bytes decoded from text; characters outside the alphabet are skipped.
void BinaryFromBase64(TcvElement* element, std::string_view text);

// A new last child of parent with that name, inheriting TypedXML and AllowDuplicates as AddProp's do.
TcvElement* NewChild(TcvElement* parent, const std::string& name);

} // namespace zf
