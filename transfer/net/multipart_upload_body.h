#pragma once
// A multipart/form-data body for uploads whose file parts stay in their streams: the text (boundaries, part
// headers, form fields) is built as TMsMultiPartFormDataStream builds it, and each file's bytes are read
// from its stream while the body is sent, never copied into memory first. The bytes are the same as that
// body's. A file part's size is taken when it is added: a stream that then gives fewer or more bytes makes
// reading the body fail (EStreamError), so a changed file is never sent as a short or long body.

#include <string>
#include <vector>

#include "transfer/net/multipart_form_data.h"

namespace zf {

class TMultipartUploadBody : public TStream {
    ZF_CLASS(TMultipartUploadBody, TStream)
public:
    void AddFormField(const std::string& fieldName, const std::string& fieldValue);
    // The stream is borrowed: it must outlive every read of the body.
    void AddFilePart(const std::string& fieldName, const std::string& fileName, const std::string& contentType,
                     TStream* data);
    // The closing boundary; the position goes back to 0.
    void PrepareStreamForDispatch();
    std::string RequestContentType() const { return FText.RequestContentType(); }
    const std::string& Boundary() const { return FText.Boundary(); }

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() override;

private:
    // A file part's data, sent where the text reaches At.
    struct TLink {
        int64_t At;
        TStream* Data;
        int64_t Size;
        // Where the data's stream stands after the last read of it (-1: unknown), so that reading on
        // needs no seek.
        int64_t Next;
    };
    void ReadLink(TLink& link, int64_t offset, char* buffer, int64_t count);

    TMsMultiPartFormDataStream FText;
    std::vector<TLink> FLinks;
    int64_t FPosition = 0;
};

} // namespace zf
