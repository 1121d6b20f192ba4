#pragma once
// File streams by name. TTntFileStream reaches its file through the active file system (opening,
// reading, writing, seeking, sizing and closing all pass the wide file routines); TTntLocalFileStream
// opens its file directly on the local disk, for the file system's own copies to and from local files.

#include <cstdint>
#include <string>

#include "framework/local_file.h"
#include "rtl/file_stream.h"

namespace zf {

class TTntFileStream : public THandleStream {
    ZF_CLASS(TTntFileStream, THandleStream)
public:
    // mode as TFileStream's (any fmCreate bit creates or empties the file). Raises EFCreateError
    // ('Unable to create file "x"') or EFOpenError ('Unable to open file "x"'), with the system's reason
    // when the local disk gave one.
    TTntFileStream(const std::string& fileName, uint16_t mode, uint32_t rights = 0666);
    ~TTntFileStream() override;

    const std::string& FileName() const { return FFileName; }

    // A failing read or write counts as 0 bytes moved; a failing seek gives -1.
    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    // Raises EInOutError ("Error setting stream size") when the file cannot be resized.
    void SetSize(int64_t newSize) override;

private:
    std::string FFileName;
};

class TTntLocalFileStream : public TFileStream {
    ZF_CLASS(TTntLocalFileStream, TFileStream)
public:
    // A "\" in fileName is taken as "/".
    TTntLocalFileStream(const std::string& fileName, uint16_t mode, uint32_t rights = 0666);
};

} // namespace zf
