/*
 * Builds a request body in a memory stream, either as multipart parts or as url-encoded pairs. The
 * content type string alone decides the mode, so it has to be set before the first field goes in.
 * Each add call writes at the stream's current position, and file parts and multipart fields both
 * go through AddStreamPart. After the last one, PrepareStreamForDispatch closes the body and
 * rewinds it for sending. RequestContentType names the boundary that the parts were written with,
 * so the boundary must not change once a part is in.
 */
#include "transfer/net/multipart_form_data.h"

#include <cctype>

#include "helpers/guids.h"
#include "helpers/html_coding.h"
#include "rtl/string_stream.h"
#include "rtl/string_utils.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TMsMultiPartFormDataStream)
ZF_IMPLEMENT_CLASS(TMsFormURLEncodedDataStream)

namespace {

constexpr const char* kUrlEncodedType = "application/x-www-form-urlencoded";
constexpr const char* kCrLf = "\r\n";

void ReplaceAll(std::string& s, const std::string& what, const std::string& with) {
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text cannot loop forever.
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
        s.replace(at, what.size(), with);
}

// Text in a part's header as browsers send it: '"', CR and LF, which would end the quotes or start header
// lines of their own, are percent-encoded.
std::string HeaderText(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '"') out += "%22";
        else if (c == '\r') out += "%0D";
        else if (c == '\n') out += "%0A";
        else out += c;
    }
    return out;
}

} // namespace

TMsMultiPartFormDataStream::TMsMultiPartFormDataStream() { InitBody(); }

// The base constructor has already run InitBody, which chose multipart, so the type is set after
// it.
TMsFormURLEncodedDataStream::TMsFormURLEncodedDataStream() { SetMultiContentType(kUrlEncodedType); }

void TMsMultiPartFormDataStream::InitBody() {
    FFirstField = true;
    FMultiContentType = "multipart/form-data";
    FBoundary = NewBoundary();
}

std::string TMsMultiPartFormDataStream::NewBoundary() {
    std::string guid = NewGUID(true);
    for (char& c : guid) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return "_cva_" + guid;
}

void TMsMultiPartFormDataStream::SetSize(int64_t newSize) {
    TMemoryStream::SetSize(newSize);
    // Only size 0 resets the body; InitBody also ends url-encoded mode, so a reused url-encoded
    // body needs its content type set again.
    if (newSize == 0) InitBody();
}

bool TMsMultiPartFormDataStream::UrlEncodedMode() const {
    return SameText(FMultiContentType, kUrlEncodedType);
}

void TMsMultiPartFormDataStream::AddRawText(const std::string& text) {
    if (!text.empty()) WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
}

std::string TMsMultiPartFormDataStream::PartHead(const std::string& partHeader) const {
    // Trailing line ends of the header would add empty lines before the data.
    size_t end = partHeader.size();
    while (end > 0 && static_cast<unsigned char>(partHeader[end - 1]) <= ' ') --end;
    // With boundary B and header "X: 1\r\n" this gives "--B\r\nX: 1\r\n\r\n": the empty line tells
    // the receiver that the data starts.
    return "--" + FBoundary + kCrLf + partHeader.substr(0, end) + kCrLf + kCrLf;
}

void TMsMultiPartFormDataStream::AddStreamPart(const std::string& partHeader, TStream* data) {
    const std::string head = PartHead(partHeader);
    // Room for the whole part at once: a large file is read straight into the body, without growing it
    // block by block.
    const int64_t dataSize = data->Size();
    // The 2 is the line end after the data. The 64 spare bytes also take the closing line, which
    // is 41 bytes with a boundary from NewBoundary.
    if (dataSize > 0 && Position() + static_cast<int64_t>(head.size()) + dataSize + 2 > Capacity())
        SetCapacity(Position() + static_cast<int64_t>(head.size()) + dataSize + 2 + 64);
    AddRawText(head);
    data->SetPosition(0);
    char block[65536];
    for (;;) {
        int64_t got = data->Read(block, sizeof block);
        if (got <= 0) break;
        WriteBuffer(block, got);
    }
    AddPartEnd();
}

void TMsMultiPartFormDataStream::AddPartEnd() { AddRawText(kCrLf); }

void TMsMultiPartFormDataStream::AddFormField(const std::string& fieldName, const std::string& fieldValue) {
    if (!UrlEncodedMode()) {
        TStringStream value(fieldValue);
        AddStreamPart("Content-Disposition: form-data; name=\"" + HeaderText(fieldName) + "\"", &value);
        return;
    }
    if (!FFirstField) AddRawText("&");
    AddRawText(fieldName + "=" + URLEncode(fieldValue));
    FFirstField = false;
}

std::string TMsMultiPartFormDataStream::FilePartHeader(const std::string& fieldName, const std::string& fileName,
                                                       const std::string& contentType) {
    std::string header = "Content-Disposition: form-data; name=\"" + HeaderText(fieldName) + "\"; filename=\"" +
                         HeaderText(fileName) + "\"" + kCrLf + "Content-Type: " + HeaderText(contentType);
    // HeaderText leaves no bare quote in the names, so these patterns match only the empty
    // attributes. An empty filename="" is followed by CR LF, not by "; ", and so survives the
    // first replacement.
    if (fieldName.empty()) ReplaceAll(header, "name=\"\"; ", "");
    if (fileName.empty()) ReplaceAll(header, "; filename=\"\"", "");
    return header;
}

void TMsMultiPartFormDataStream::AddFilePart(const std::string& fieldName, const std::string& fileName,
                                             const std::string& contentType, TStream* data) {
    AddStreamPart(FilePartHeader(fieldName, fileName, contentType), data);
}

void TMsMultiPartFormDataStream::PrepareStreamForDispatch() {
    // Call this once, after the last part: a second call would start at position 0 and write the
    // closing line over the first part.
    if (!UrlEncodedMode()) AddRawText("--" + FBoundary + "--");
    SetPosition(0);
}

std::string TMsMultiPartFormDataStream::RequestContentType() const {
    if (UrlEncodedMode()) return FMultiContentType;
    return FMultiContentType + "; boundary=" + FBoundary;
}

} // namespace zf
