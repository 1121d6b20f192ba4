#pragma once
// Request bodies built in memory: a multipart/form-data body (form fields, file parts, raw text and the
// closing boundary) or, in url-encoded mode, name=value pairs joined by "&". The HTTP client takes its
// content type from the body; the web clients build their uploads and form posts with it.

#include <string>

#include "rtl/memory_stream.h"

namespace zf {

class TMsMultiPartFormDataStream : public TMemoryStream {
    ZF_CLASS(TMsMultiPartFormDataStream, TMemoryStream)
public:
    TMsMultiPartFormDataStream();

    // A new size of 0 starts a new body: multipart mode and a fresh boundary.
    void SetSize(int64_t newSize) override;

    // Multipart mode: one part with the form-field header; url-encoded mode: name=value with the value
    // percent-encoded and "&" before every pair but the first. In a part's header the name, file name and
    // content type have '"', CR and LF percent-encoded: they add no header line and end no quotes.
    void AddFormField(const std::string& fieldName, const std::string& fieldValue);
    // One file part, in multipart framing whatever the mode. An empty name or file name drops its
    // attribute from the header.
    void AddFilePart(const std::string& fieldName, const std::string& fileName, const std::string& contentType,
                     TStream* data);
    // One part with the given header lines; the data is copied from its start.
    void AddStreamPart(const std::string& partHeader, TStream* data);
    // The text's bytes at the current position, nothing added.
    void AddRawText(const std::string& text);
    // The boundary line and the header lines that open a part, up to its data; the line end that closes
    // one. AddStreamPart writes the one, the data and the other.
    std::string PartHead(const std::string& partHeader) const;
    void AddPartEnd();
    // The header lines of a file part as AddFilePart writes them.
    static std::string FilePartHeader(const std::string& fieldName, const std::string& fileName,
                                      const std::string& contentType);
    // Multipart mode: the closing boundary; in both modes the position goes back to 0.
    void PrepareStreamForDispatch();
    std::string RequestContentType() const;

    const std::string& Boundary() const { return FBoundary; }
    void SetBoundary(const std::string& value) { FBoundary = value; }
    const std::string& MultiContentType() const { return FMultiContentType; }
    void SetMultiContentType(const std::string& value) { FMultiContentType = value; }

    // "_cva_" and 32 upper-case hexadecimal digits of a new GUID.
    static std::string NewBoundary();

protected:
    bool UrlEncodedMode() const;

private:
    void InitBody();

    bool FFirstField = true;
    std::string FBoundary;
    std::string FMultiContentType;
};

// The same body, starting in url-encoded mode.
class TMsFormURLEncodedDataStream : public TMsMultiPartFormDataStream {
    ZF_CLASS(TMsFormURLEncodedDataStream, TMsMultiPartFormDataStream)
public:
    TMsFormURLEncodedDataStream();
};

} // namespace zf
