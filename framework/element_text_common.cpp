#include "framework/element_text_common.h"

#include "framework/element_tree.h"
#include "framework/stream_classes.h"
#include "helpers/base64.h"

namespace zf {

std::string BinaryToBase64(TcvElement* element) {
    return Base64EncodeStream(element->BinaryValue());
}

void BinaryFromBase64(TcvElement* element, std::string_view text) {
    element->SetIsBinary(true);
    TDataMemoryStream* stream = element->BinaryValue();
    stream->Clear();
    Base64DecodeStream(text, stream, false);
}

TcvElement* NewChild(TcvElement* parent, const std::string& name) {
    TcvElement* child = parent->Elements()->Add();
    child->SetName(name);
    child->SetTypedXML(parent->TypedXML());
    child->SetAllowDuplicates(parent->AllowDuplicates());
    return child;
}

} // namespace zf
