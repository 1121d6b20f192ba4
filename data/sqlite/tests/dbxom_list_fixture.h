#pragma once
// A real SQLite file in a private folder, reached through the program's connection and client datasets,
// and a small database-backed object that reads two columns (and a blob when the rows have one).

#include <string>

#include "data/sqlite/dbxom_buf_dataset.h"
#include "data/sqlite/dbxom_class.h"
#include "data/sqlite/dbxom_connection.h"
#include "data/sqlite/dbxom_query.h"
#include "rtl/memory_stream.h"
#include "testkit/temp_dir.h"

namespace zf::testkit {

class TPhotoRow : public TDBXOMObject {
    ZF_CLASS(TPhotoRow, TDBXOMObject)
public:
    using TDBXOMObject::TDBXOMObject;

    int Id() const { return FId; }
    const std::string& Title() const { return FTitle; }
    // Writes through to the row, as the program's data classes do.
    void SetTitle(const std::string& value) {
        FTitle = value;
        StoreDataValue("title", value);
    }
    const std::string& Blob() const { return FBlob; }
    int Fills() const { return FFills; }

    void FillFromDataSet(TDBXOMDataSet* dataSet) override {
        ++FFills;
        FId = dataSet->FieldValues("id").AsInteger();
        SetTitle(VarToStr(dataSet->FieldValues("title")));
        FBlob.clear();
        if (dataSet->FieldExists("data")) {
            auto stream = MakeOwned<TMemoryStream>();
            dataSet->ReadBlobFieldToStream(dataSet->FindField("data"), stream.get());
            FBlob.assign(static_cast<const char*>(stream->Memory()), static_cast<size_t>(stream->Size()));
        }
    }

private:
    int FId = 0;
    std::string FTitle;
    std::string FBlob;
    int FFills = 0;
};

class TDBXOMFixture {
public:
    // A table photo(id, title, score, data) with `rows` rows: title "t<id>", score id / 2, data the bytes
    // "b<id>".
    explicit TDBXOMFixture(int rows = 8) {
        InitDBXOMDataLayer();
        FConn.SetDatabaseName(FDir.File("photos.sqlite"));
        FConn.Open();
        FConn.ExecSQL("create table photo (id integer primary key, title text, score double, data blob)");
        FConn.ExecSQL("with recursive n(x) as (select 1 union all select x + 1 from n where x < " +
                      std::to_string(rows) +
                      ") insert into photo select x, 't' || x, x / 2.0, cast('b' || x as blob) from n");
    }

    Owned<TDBXOMClientDataSet> Query(const std::string& sql, bool open = true) {
        auto query = MakeOwned<TDBXOMClientDataSet>(nullptr);
        query->SetDatabase(&FConn);
        query->SetCommandText(sql);
        if (open) query->OpenSet();
        return query;
    }

    static std::string BlobOf(int id) { return "b" + std::to_string(id); }

    TempDir FDir;
    TcvSqlite3Connection FConn;
};

} // namespace zf::testkit
