#pragma once
// TThumbnailer: the thumbnail database of one thread, a SQLite file of its own keyed by picture GUID and a
// one-letter type ("T" thumbnail, "M" medium-size image).

#include <cstdint>
#include <string>

#include "data/sqlite/dbxom_connection.h"
#include "rtl/object.h"

namespace zf {

class TStream;

class TThumbnailer : public TObject {
    ZF_CLASS(TThumbnailer, TObject)
public:
    TThumbnailer() = default;
    ~TThumbnailer() override;

    void Open(const std::string& fileName);
    bool ImageTypeExists(const std::string& guid, const std::string& type);
    void DeleteImageType(const std::string& guid, const std::string& type);
    // Bytes; 0 when absent.
    int64_t SizeOfImageType(const std::string& guid, const std::string& type);
    // Appends the bytes to stream; false when absent.
    bool LoadImageType(const std::string& guid, const std::string& type, TStream* stream);
    // The whole stream; false when it is empty, or when the type exists and overwrite is off.
    bool StoreImageType(const std::string& guid, const std::string& type, bool overwrite, TStream* stream);
    // The thumbnails of oldGUID take newGUID (replacing any it had).
    void UpdateImageGUID(const std::string& oldGUID, const std::string& newGUID);
    void SwapGUIDs(const std::string& guid1, const std::string& guid2);

private:
    TcvSqlite3Connection FConnection;
};

} // namespace zf
