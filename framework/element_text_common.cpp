#include "framework/element_text_common.h"

#include "framework/element_tree.h"
#include "framework/stream_classes.h"

namespace zf {

// The helper library has no Base64 routines yet; these two are the only coders of the element tree.
namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int DigitValue(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

} // namespace

std::string BinaryToBase64(TcvElement* element) {
    TDataMemoryStream* stream = element->BinaryValue();
    if (!stream || stream->Size() == 0) return {};
    const auto* bytes = static_cast<const unsigned char*>(stream->Memory());
    const size_t size = static_cast<size_t>(stream->Size());
    std::string text;
    text.reserve((size + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < size; i += 3) {
        uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        text += Alphabet[v >> 18];
        text += Alphabet[(v >> 12) & 63];
        text += Alphabet[(v >> 6) & 63];
        text += Alphabet[v & 63];
    }
    if (i < size) {
        uint32_t v = bytes[i] << 16;
        if (i + 1 < size) v |= bytes[i + 1] << 8;
        text += Alphabet[v >> 18];
        text += Alphabet[(v >> 12) & 63];
        text += i + 1 < size ? Alphabet[(v >> 6) & 63] : '=';
        text += '=';
    }
    return text;
}

void BinaryFromBase64(TcvElement* element, std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        if (c == '=') break;
        int v = DigitValue(c);
        if (v < 0) continue;
        bits = (bits << 6) | static_cast<uint32_t>(v);
        if (++count == 4) {
            bytes += static_cast<char>(bits >> 16);
            bytes += static_cast<char>((bits >> 8) & 0xFF);
            bytes += static_cast<char>(bits & 0xFF);
            bits = 0;
            count = 0;
        }
    }
    if (count == 2) bytes += static_cast<char>(bits >> 4);
    if (count == 3) {
        bytes += static_cast<char>(bits >> 10);
        bytes += static_cast<char>((bits >> 2) & 0xFF);
    }
    element->SetIsBinary(true);
    TDataMemoryStream* stream = element->BinaryValue();
    stream->Clear();
    if (!bytes.empty()) stream->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    stream->SetPosition(0);
}

TcvElement* NewChild(TcvElement* parent, const std::string& name) {
    TcvElement* child = parent->Elements()->Add();
    child->SetName(name);
    child->SetTypedXML(parent->TypedXML());
    child->SetAllowDuplicates(parent->AllowDuplicates());
    return child;
}

} // namespace zf
