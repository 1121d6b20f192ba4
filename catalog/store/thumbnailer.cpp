#include "catalog/store/thumbnailer.h"

#include "rtl/streams.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TThumbnailer)

namespace {

std::vector<TSqlParam> Key(const std::string& guid, const std::string& type) {
    return {{"GUID", TSqlValue::Text(guid)}, {"Type", TSqlValue::Text(type)}};
}

} // namespace

TThumbnailer::~TThumbnailer() { FConnection.Close(); }

void TThumbnailer::Open(const std::string& fileName) {
    FConnection.SetDatabaseName(fileName);
    FConnection.Open();
    FConnection.ExecSQL("create table if not exists cvThumb (GUID text not null, ImageType text not null, "
                        "cvData blob not null, primary key (GUID, ImageType))");
}

bool TThumbnailer::ImageTypeExists(const std::string& guid, const std::string& type) {
    return SizeOfImageType(guid, type) > 0;
}

void TThumbnailer::DeleteImageType(const std::string& guid, const std::string& type) {
    FConnection.Execute("delete from cvThumb where GUID = :GUID and ImageType = :Type", Key(guid, type));
}

int64_t TThumbnailer::SizeOfImageType(const std::string& guid, const std::string& type) {
    TSQLite3Cursor cursor(FConnection, "select length(cvData) from cvThumb where GUID = :GUID and ImageType = :Type");
    cursor.BindAll(Key(guid, type));
    cursor.Execute();
    return cursor.Fetch() ? cursor.ColumnInt(0) : 0;
}

bool TThumbnailer::LoadImageType(const std::string& guid, const std::string& type, TStream* stream) {
    TSQLite3Cursor cursor(FConnection, "select cvData from cvThumb where GUID = :GUID and ImageType = :Type");
    cursor.BindAll(Key(guid, type));
    cursor.Execute();
    if (!cursor.Fetch() || !stream) return false;
    const std::string_view bytes = cursor.ColumnBlobView(0);
    stream->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    return true;
}

bool TThumbnailer::StoreImageType(const std::string& guid, const std::string& type, bool overwrite, TStream* stream) {
    if (!stream || stream->Size() == 0) return false;
    if (!overwrite && ImageTypeExists(guid, type)) return false;
    std::string bytes(static_cast<size_t>(stream->Size()), '\0');
    stream->SetPosition(0);
    stream->ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    auto params = Key(guid, type);
    params.push_back({"Data", TSqlValue::Blob(std::move(bytes))});
    FConnection.Execute("insert or replace into cvThumb (GUID, ImageType, cvData) values (:GUID, :Type, :Data)", params);
    return true;
}

void TThumbnailer::UpdateImageGUID(const std::string& oldGUID, const std::string& newGUID) {
    FConnection.Execute("update or replace cvThumb set GUID = :New where GUID = :Old",
                        {{"New", TSqlValue::Text(newGUID)}, {"Old", TSqlValue::Text(oldGUID)}});
}

void TThumbnailer::SwapGUIDs(const std::string& guid1, const std::string& guid2) {
    FConnection.BeginTransaction();
    try {
        // Through a third name: the key is checked row by row.
        const std::string parked = "~" + guid1;
        FConnection.Execute("update cvThumb set GUID = :To where GUID = :From",
                            {{"To", TSqlValue::Text(parked)}, {"From", TSqlValue::Text(guid1)}});
        FConnection.Execute("update cvThumb set GUID = :To where GUID = :From",
                            {{"To", TSqlValue::Text(guid1)}, {"From", TSqlValue::Text(guid2)}});
        FConnection.Execute("update cvThumb set GUID = :To where GUID = :From",
                            {{"To", TSqlValue::Text(guid2)}, {"From", TSqlValue::Text(parked)}});
        FConnection.CommitTransaction();
    } catch (...) {
        FConnection.RollbackTransaction();
        throw;
    }
}

} // namespace zf
