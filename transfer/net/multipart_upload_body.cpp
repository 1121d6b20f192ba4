/*
 * Presents a multipart body as one readable stream while the file data stays in its own streams.
 * FText holds all the text without gaps, and each link records the text offset where a file's
 * bytes belong. Links are added in rising offset order, which Read relies on when it maps
 * FPosition to a piece of text or a file. All parts must be added and PrepareStreamForDispatch
 * called before Size or Read gives the finished body.
 */
#include "transfer/net/multipart_upload_body.h"

#include <algorithm>
#include <cstring>

#include "rtl/exceptions.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TMultipartUploadBody)

void TMultipartUploadBody::AddFormField(const std::string& fieldName, const std::string& fieldValue) {
    FText.AddFormField(fieldName, fieldValue);
}

void TMultipartUploadBody::AddFilePart(const std::string& fieldName, const std::string& fileName,
                                       const std::string& contentType, TStream* data) {
    const int64_t size = data->Size();
    if (size < 0) throw EStreamError("The upload's file part has no size");
    FText.AddRawText(FText.PartHead(TMsMultiPartFormDataStream::FilePartHeader(fieldName, fileName, contentType)));
    // If the text is 100 bytes long here, the link gets At 100: the file's bytes follow text byte
    // 99, and the line end added next is sent after them.
    FLinks.push_back({FText.Position(), data, size, -1});
    FText.AddPartEnd();
}

void TMultipartUploadBody::PrepareStreamForDispatch() {
    FText.PrepareStreamForDispatch();
    FPosition = 0;
}

int64_t TMultipartUploadBody::Size() {
    int64_t size = FText.Size();
    for (const TLink& link : FLinks) size += link.Size;
    return size;
}

int64_t TMultipartUploadBody::Seek(int64_t offset, TSeekOrigin origin) {
    // A position past the end is accepted, and Read then returns 0; a negative one returns -1 and
    // leaves FPosition as it was.
    const int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? FPosition : Size();
    if (base + offset < 0) return -1;
    FPosition = base + offset;
    return FPosition;
}

void TMultipartUploadBody::ReadLink(TLink& link, int64_t offset, char* buffer, int64_t count) {
    // The size is checked where the data starts and where it ends, so that a file that changed between the
    // part's header and its data fails the body instead of sending other bytes than announced.
    if ((offset == 0 || offset + count >= link.Size) && link.Data->Size() != link.Size)
        throw EStreamError("The file changed size while it was sent");
    if (link.Next != offset) link.Data->SetPosition(offset);
    // Unknown until the read is complete: if it throws halfway, the next attempt seeks instead of
    // trusting an old position.
    link.Next = -1;
    int64_t done = 0;
    while (done < count) {
        const int64_t got = link.Data->Read(buffer + done, count - done);
        if (got <= 0) throw EStreamError("The file changed size while it was sent");
        done += got;
    }
    link.Next = offset + count;
}

int64_t TMultipartUploadBody::Read(void* buffer, int64_t count) {
    char* out = static_cast<char*>(buffer);
    const char* text = static_cast<const char*>(FText.Memory());
    int64_t done = 0;
    while (done < count) {
        // The body is the text with each link's data at its point: find the piece that holds the position.
        int64_t pieceStart = 0, textAt = 0, textEnd = FText.Size();
        // Example: 10 text bytes and a 3-byte file at 4. Position 5 is file byte 1; position 8 has
        // pieceStart 7 and textAt 4, so it is text byte 5.
        TLink* in = nullptr;
        for (TLink& link : FLinks) {
            if (FPosition < pieceStart + link.At - textAt) {
                textEnd = link.At;
                break;
            }
            pieceStart += link.At - textAt;
            textAt = link.At;
            // A file of size 0 never holds the position and is stepped over.
            if (FPosition < pieceStart + link.Size) {
                in = &link;
                break;
            }
            pieceStart += link.Size;
        }
        const int64_t within = FPosition - pieceStart;
        int64_t take;
        if (in) {
            take = std::min(count - done, in->Size - within);
            ReadLink(*in, within, out + done, take);
        } else {
            take = std::min(count - done, textEnd - textAt - within);
            // Only the last text piece can have nothing left, so this is the end of the body.
            if (take <= 0) break;
            std::memcpy(out + done, text + textAt + within, size_t(take));
        }
        done += take;
        FPosition += take;
    }
    return done;
}

} // namespace zf
