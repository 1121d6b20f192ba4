// Database-backed lists against plain SQLite: a table of 1 000 000 rows and six columns (integer, text,
// double, text, integer, blob) read once through raw sqlite3 calls and once into database-backed objects
// (query, row dataset, one object per row filled on read), every field of every row read in both. The
// stage benchmarks split the list's time into the query's buffer, the copy into the row dataset and the
// filling of the objects (what remains is the making of the empty objects); the copy once more in memory
// shows what the swap file adds. Compare DBXOMList with RawSqliteObjects (the rows kept as plain structs) for
// the cost of the layer; RawSqlite reads the fields and keeps nothing.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/peer_ratio.h"
#include "data/sqlite/dbxom_class.h"
#include "data/sqlite/dbxom_connection.h"
#include "data/sqlite/dbxom_query.h"
#include "rtl/memory_stream.h"

namespace zf {

// A row's fields: those of the list's objects, and the plain structs the raw peer keeps.
struct TRowFields {
    int64_t Id = 0;
    std::string Name;
    double Value = 0;
    std::string Note;
    int64_t Count = 0;
    std::string Data;
};

class TBenchRow : public TDBXOMObject {
    ZF_CLASS(TBenchRow, TDBXOMObject)
public:
    using TDBXOMObject::TDBXOMObject;

    // Each field is read in its own type, straight from the row: no variant, no stream between.
    void FillFromDataSet(TDBXOMDataSet* dataSet) override {
        Fields.Id = dataSet->FindField("id")->AsLargeInt();
        Fields.Name = dataSet->FindField("name")->AsString();
        Fields.Value = dataSet->FindField("value")->AsFloat();
        Fields.Note = dataSet->FindField("note")->AsString();
        Fields.Count = dataSet->FindField("count")->AsLargeInt();
        // Blobs live in the row dataset's blob store; one written since is read through a blob stream.
        TField* data = dataSet->FindField("data");
        std::string_view bytes;
        if (dataSet->DataSet()->BlobBytes(data, bytes)) {
            Fields.Data.assign(bytes);
            return;
        }
        static thread_local Owned<TMemoryStream> blob = MakeOwned<TMemoryStream>();
        blob->SetSize(0);
        dataSet->ReadBlobFieldToStream(data, blob.get());
        Fields.Data.assign(static_cast<const char*>(blob->Memory()), static_cast<size_t>(blob->Size()));
    }

    TRowFields Fields;
};

ZF_IMPLEMENT_CLASS(TBenchRow)

namespace {

// ZF_BENCH_ROWS overrides the row count (for profiling at smaller sizes).
const int RowCount = [] {
    const char* text = std::getenv("ZF_BENCH_ROWS");
    return text && std::atoi(text) > 0 ? std::atoi(text) : 1000000;
}();
const char* const SelectAll = "select id, name, value, note, count, data from t";

// The table, made once per run in a private folder.
const std::string& DatabaseFile() {
    static const std::string file = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "zf-dbxom-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
        std::string name = pattern + "/rows.sqlite";
        sqlite3* db = nullptr;
        sqlite3_open(name.c_str(), &db);
        sqlite3_exec(db,
                     ("create table t (id integer primary key, name text, value double, note text, count integer, "
                      "data blob);"
                      "with recursive n(x) as (select 1 union all select x + 1 from n where x < " +
                      std::to_string(RowCount) +
                      ") insert into t select x, 'name ' || x, x * 0.25, 'a somewhat longer note for row ' || x, "
                      "x % 1000, randomblob(16) from n;")
                         .c_str(),
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
        // The exit handler runs after the file name's destructor: it keeps the folder's name of its own.
        static const std::string* folder = new std::string(pattern);
        std::atexit([] { std::filesystem::remove_all(*folder); });
        return name;
    }();
    return file;
}

struct TBenchData {
    TBenchData() {
        InitDBXOMDataLayer();
        Conn.SetDatabaseName(DatabaseFile());
        Conn.Open();
    }
    Owned<TDBXOMClientDataSet> Query() {
        auto query = MakeOwned<TDBXOMClientDataSet>(nullptr);
        query->SetDatabase(&Conn);
        query->SetCommandText(SelectAll);
        query->OpenSet();
        return query;
    }
    TcvSqlite3Connection Conn;
};

void RawSqlite(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open(DatabaseFile().c_str(), &db);
    for (auto _ : state) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, SelectAll, -1, &statement, nullptr);
        int64_t sum = 0;
        size_t bytes = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            sum += sqlite3_column_int64(statement, 0);
            std::string name(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)),
                             static_cast<size_t>(sqlite3_column_bytes(statement, 1)));
            double value = sqlite3_column_double(statement, 2);
            std::string note(reinterpret_cast<const char*>(sqlite3_column_text(statement, 3)),
                             static_cast<size_t>(sqlite3_column_bytes(statement, 3)));
            sum += sqlite3_column_int64(statement, 4);
            std::string data(static_cast<const char*>(sqlite3_column_blob(statement, 5)),
                             static_cast<size_t>(sqlite3_column_bytes(statement, 5)));
            bytes += name.size() + note.size() + data.size() + static_cast<size_t>(value);
        }
        sqlite3_finalize(statement);
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(bytes);
    }
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * RowCount);
}
BENCHMARK(RawSqlite)->Unit(benchmark::kMillisecond)->Iterations(2);

// Raw sqlite3 into objects: each row into a plain struct kept in a vector, then every field read from the
// structs, as the list's objects are read below; freed untimed, as the list is.

void RawSqliteObjects(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open(DatabaseFile().c_str(), &db);
    for (auto _ : state) {
        std::vector<TRowFields> rows;
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, SelectAll, -1, &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            TRowFields& row = rows.emplace_back();
            row.Id = sqlite3_column_int64(statement, 0);
            row.Name.assign(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)),
                            static_cast<size_t>(sqlite3_column_bytes(statement, 1)));
            row.Value = sqlite3_column_double(statement, 2);
            row.Note.assign(reinterpret_cast<const char*>(sqlite3_column_text(statement, 3)),
                            static_cast<size_t>(sqlite3_column_bytes(statement, 3)));
            row.Count = sqlite3_column_int64(statement, 4);
            row.Data.assign(static_cast<const char*>(sqlite3_column_blob(statement, 5)),
                            static_cast<size_t>(sqlite3_column_bytes(statement, 5)));
        }
        sqlite3_finalize(statement);
        int64_t sum = 0;
        size_t bytes = 0;
        for (const TRowFields& row : rows) {
            sum += row.Id + row.Count;
            bytes += row.Name.size() + row.Note.size() + row.Data.size() + static_cast<size_t>(row.Value);
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(bytes);
        state.PauseTiming();
        rows = {};
        state.ResumeTiming();
    }
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * RowCount);
}
BENCHMARK(RawSqliteObjects)->Unit(benchmark::kMillisecond)->Iterations(2);

// The whole road: query, row dataset, objects made and every field read.
void DBXOMList(benchmark::State& state) {
    TBenchData data;
    for (auto _ : state) {
        auto list = MakeOwned<TDBXOMClass>(TBenchRow::StaticClass());
        {
            auto query = data.Query();
            list->AddDataSet(query.get());
        }
        int64_t sum = 0;
        size_t bytes = 0;
        for (int i = 0; i < list->Count(); ++i) {
            auto* row = static_cast<TBenchRow*>(list->Items(i));
            sum += row->Fields.Id + row->Fields.Count;
            bytes += row->Fields.Name.size() + row->Fields.Note.size() + row->Fields.Data.size() +
                     static_cast<size_t>(row->Fields.Value);
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(bytes);
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * RowCount);
}
BENCHMARK(DBXOMList)->Unit(benchmark::kMillisecond)->Iterations(2);

// Stage 1: the query's own buffer.
void StageQueryOpen(benchmark::State& state) {
    TBenchData data;
    for (auto _ : state) {
        auto query = data.Query();
        benchmark::DoNotOptimize(query->RecordCount());
        state.PauseTiming();
        query.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(StageQueryOpen)->Unit(benchmark::kMillisecond)->Iterations(2);

// Stage 2: the copy of an open query into a row dataset in the given transfer mode (0: as the row count
// chooses, through the swap file at this size; 1: in memory).
void CopyStage(benchmark::State& state, uint8_t mode) {
    TBenchData data;
    auto query = data.Query();
    const uint8_t was = TDBXOMDataSet::DataBufferType();
    TDBXOMDataSet::SetDataBufferType(mode);
    for (auto _ : state) {
        auto rows = MakeOwned<TDBXOMDataSet>(nullptr);
        rows->CopyFrom(query.get());
        benchmark::DoNotOptimize(rows->RecordCount());
        state.PauseTiming();
        rows.reset();
        state.ResumeTiming();
    }
    TDBXOMDataSet::SetDataBufferType(was);
}
void StageCopy(benchmark::State& state) { CopyStage(state, 0); }
BENCHMARK(StageCopy)->Unit(benchmark::kMillisecond)->Iterations(2);

// The same copy in memory: the difference to StageCopy is the swap file's own cost.
void StageCopyInMemory(benchmark::State& state) { CopyStage(state, 1); }
BENCHMARK(StageCopyInMemory)->Unit(benchmark::kMillisecond)->Iterations(2);

// Stage 3: every object filled from its row, the rows and the empty objects already in the list.
void StageFill(benchmark::State& state) {
    TBenchData data;
    auto query = data.Query();
    for (auto _ : state) {
        state.PauseTiming();
        auto list = MakeOwned<TDBXOMClass>(TBenchRow::StaticClass());
        list->AddDataSet(query.get());
        state.ResumeTiming();
        int64_t sum = 0;
        for (int i = 0; i < list->Count(); ++i)
            sum += static_cast<TBenchRow*>(list->Items(i))->Fields.Id;
        benchmark::DoNotOptimize(sum);
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(StageFill)->Unit(benchmark::kMillisecond)->Iterations(2);

// A digest of every field of every row, in order: the same whether the values come from the objects or
// straight from sqlite3, and the same before and after a change to the layer.
struct TRowDigest {
    uint64_t Hash = 1469598103934665603ull;
    void Add(const void* bytes, size_t count) {
        const auto* at = static_cast<const unsigned char*>(bytes);
        for (size_t i = 0; i < count; ++i) Hash = (Hash ^ at[i]) * 1099511628211ull;
    }
    void Add(const std::string& text) {
        const uint64_t size = text.size();
        Add(&size, sizeof size);
        Add(text.data(), text.size());
    }
    template <class T>
    void AddValue(T value) { Add(&value, sizeof value); }
};

// ZF_BENCH_CHECK=1: the objects' fields against the table's, printed before the runs.
void CheckFields() {
    TRowDigest objects, raw;
    {
        TBenchData data;
        auto list = MakeOwned<TDBXOMClass>(TBenchRow::StaticClass());
        {
            auto query = data.Query();
            list->AddDataSet(query.get());
        }
        for (int i = 0; i < list->Count(); ++i) {
            auto* row = static_cast<TBenchRow*>(list->Items(i));
            objects.AddValue(row->Fields.Id);
            objects.Add(row->Fields.Name);
            objects.AddValue(row->Fields.Value);
            objects.Add(row->Fields.Note);
            objects.AddValue(row->Fields.Count);
            objects.Add(row->Fields.Data);
        }
    }
    sqlite3* db = nullptr;
    sqlite3_open(DatabaseFile().c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, SelectAll, -1, &statement, nullptr);
    auto text = [&](int column) {
        const void* bytes = column == 5 ? sqlite3_column_blob(statement, column)
                                        : static_cast<const void*>(sqlite3_column_text(statement, column));
        return std::string(static_cast<const char*>(bytes), static_cast<size_t>(sqlite3_column_bytes(statement, column)));
    };
    while (sqlite3_step(statement) == SQLITE_ROW) {
        raw.AddValue(static_cast<int64_t>(sqlite3_column_int64(statement, 0)));
        raw.Add(text(1));
        raw.AddValue(sqlite3_column_double(statement, 2));
        raw.Add(text(3));
        raw.AddValue(static_cast<int64_t>(sqlite3_column_int64(statement, 4)));
        raw.Add(text(5));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    std::printf("fields of %d rows: objects %016llx, sqlite3 %016llx: %s\n", RowCount,
                static_cast<unsigned long long>(objects.Hash), static_cast<unsigned long long>(raw.Hash),
                objects.Hash == raw.Hash ? "identical" : "DIFFERENT");
    if (objects.Hash != raw.Hash) std::exit(1);
}

} // namespace
} // namespace zf

int main(int argc, char** argv) {
    if (const char* check = std::getenv("ZF_BENCH_CHECK"); check && *check == '1') zf::CheckFields();
    return zf::bench::RunWithPeers(
        argc, argv,
        {{"DBXOMList", "RawSqliteObjects", "rows (6 columns, 16-byte blob) into objects, every field read"},
         {"DBXOMList", "RawSqlite", "the same, beside sqlite3 reading the fields without keeping them"}});
}
