// The catalog against plain SQLite: 100 000 pictures added through the catalog facade (each with its folder
// row, one of 100 labels and a search row of its title) in one transaction, then the items of one label
// (1 000 hits) and a full-text search; beside them the same rows written and read through raw sqlite3
// calls with prepared statements in one transaction, on a connection set up as the catalog's. Compare each
// Catalog row with its Raw peer. Last, the cost of the catalog's power-cut-safe journal settings on
// single-row commits.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "bench/peer_ratio.h"
#include "catalog/catalog.h"
#include "catalog/catalog_facade.h"
#include "catalog/catalog_items.h"
#include "catalog/catalog_labels.h"
#include "catalog/catalog_props.h"
#include "catalog/catalog_records.h"
#include "catalog/store/catalog_schema.h"
#include "catalog/store/catalog_store.h"
#include "data/sqlite/dbxom_buf_dataset.h"
#include "helpers/guids.h"
#include "rtl/date_time.h"

namespace zf {
namespace {

// ZF_BENCH_ROWS overrides the item count (for smaller runs); ZF_BENCH_KEEP keeps the files (named on stderr).
const int ItemCount = [] {
    const char* text = std::getenv("ZF_BENCH_ROWS");
    return text && std::atoi(text) > 0 ? std::atoi(text) : 100000;
}();
constexpr int LabelCount = 100;

std::string Folder() {
    static const std::string folder = [] {
        const auto path = std::filesystem::temp_directory_path() / ("zf-catalog-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        return path.string();
    }();
    return folder;
}

std::string FileOf(int i) { return "/pictures/set" + std::to_string(i % 50) + "/IMG_" + std::to_string(i) + ".JPG"; }
// A label's name, as the facade's "Keywords.w<n>" makes it.
std::string LabelOf(int l) {
    std::string name = "w";
    return name += std::to_string(l);
}
std::string TitleOf(int i) { return "Holiday w" + std::to_string(i % LabelCount) + " picture " + std::to_string(i); }

// A catalog filled through the facade; kept for the queries.
struct TFilledCatalog {
    Owned<TCatalog> Catalog;
    std::vector<std::string> Labels;
};

// Also the first use of the data layer by whichever benchmark the interleaved runs start with.
void FillThroughFacade(TFilledCatalog& filled, const std::string& file) {
    InitDBXOMDataLayer();
    std::filesystem::remove(file);
    filled.Catalog = MakeOwned<TCatalog>();
    filled.Catalog->Open(file);
    TCatalog* catalog = filled.Catalog.get();
    TStoreTransaction transaction(catalog->Store());
    std::vector<Owned<TCatalogItemProp>> labels;
    for (int l = 0; l < LabelCount; ++l) {
        labels.push_back(MakeOwned<TCatalogItemProp>(nullptr));
        ResolvePropPath(catalog, "Keywords.w" + std::to_string(l), labels.back().get(), true, ".");
    }
    auto item = MakeOwned<TCatalogItem>(nullptr);
    for (int i = 0; i < ItemCount; ++i) {
        item->GetNewGUID();
        item->SetFileName(FileOf(i));
        item->SetImageName(TitleOf(i));
        item->SetFileSize(1000 + i);
        StoreItemToDataBase(catalog, item.get(), false);
        AssignLabel(catalog, item.get(), labels[i % LabelCount].get());
        AddSearchDataRow(catalog->Store(), item->GUID(), "CATITEM", "", item->ImageName());
    }
    transaction.Commit();
    filled.Labels.clear();
    for (const auto& label : labels) filled.Labels.push_back(label->GUID());
}

// The same rows through raw sqlite3 calls: the catalog's schema, and every row as the facade writes it (a
// dump of the two files differs only in the GUIDs, the times and the pages of the full-text index, whose
// terms are the same). The keys are random GUIDs in the catalog's form: an index takes them at random
// places, where short numbered keys would come nearly in order.
void Prepare(sqlite3* db, sqlite3_stmt** statement, const char* sql) { sqlite3_prepare_v2(db, sql, -1, statement, nullptr); }
void BindText(sqlite3_stmt* s, int i, const std::string& t) { sqlite3_bind_text(s, i, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT); }

sqlite3* FillRaw(const std::string& file) {
    std::filesystem::remove(file);
    {
        TcvSqlite3Connection connection;
        connection.SetDatabaseName(file);
        connection.Open();
        ApplyCatalogSchema(connection);
    }
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    // The catalog connection's settings: a larger page cache holds more of the indexes that random keys
    // reach all over.
    sqlite3_exec(db,
                 "pragma journal_mode = wal; pragma synchronous = normal; pragma cache_size = 4000; "
                 "pragma temp_store = memory; pragma foreign_keys = on; begin",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt *folder, *item, *label, *assign, *search;
    Prepare(db, &folder,
            "insert or ignore into cvFilePath (GUID, FilePath, MediumType, MediumName, MediumSerial, "
            "RootName) values (?1, ?2, 0, '', 0, ?3)");
    Prepare(db, &item,
            "insert into cvCatalogItem values (?1, '', ?7, ?7, ?2, ?3, 'JPG', ?4, 0.0, 0, '', '', ?5, 0.0, "
            "?6, '', '', '', '', '', '', 0, 0, '', 0, '', '', 90.0, 90.0, 0.0, 0, 0)");
    Prepare(db, &label,
            "insert into cvProp values (?1, ?2, ?2, ?3, '', '', '', 0, ?4, ?4, 0, 0, 0, '', 0, 0, 90.0, "
            "90.0, 0.0, 0.0, 0, 0, null, null, null)");
    Prepare(db, &assign,
            "insert into cvPropAssignment (ImageGUID, PropGUID, cvAssigned) values (?1, ?2, ?3)");
    Prepare(db, &search,
            "insert into cvSearchData (GUID, RelatedGUID, ContentType, ContentGroup, ContentValue) values "
            "(?, ?, ?, ?, ?)");
    const double now = Now();
    sqlite3_bind_double(item, 7, now);
    sqlite3_bind_double(label, 4, now);
    sqlite3_bind_double(assign, 3, now);
    const std::string category = NewGUID(false);
    const std::string categoryRow = "insert into cvPropCategory values ('" + category +
                                    "', 'Keywords', 0, 0, -2147483643, -2147483640, -1, null)";
    sqlite3_exec(db, categoryRow.c_str(), nullptr, nullptr, nullptr);
    std::vector<std::string> labels;
    for (int l = 0; l < LabelCount; ++l) {
        labels.push_back(NewGUID(false));
        BindText(label, 1, labels.back());
        BindText(label, 2, category);
        BindText(label, 3, LabelOf(l));
        sqlite3_step(label);
        sqlite3_reset(label);
        BindText(search, 1, NewGUID(false));
        BindText(search, 2, labels.back());
        BindText(search, 3, "PROP");
        BindText(search, 4, category);
        BindText(search, 5, LabelOf(l));
        sqlite3_step(search);
        sqlite3_reset(search);
    }
    for (int i = 0; i < ItemCount; ++i) {
        const std::string guid = NewGUID(false);
        const std::string file = FileOf(i);
        const std::string path = file.substr(0, file.rfind('/'));
        const std::string name = file.substr(file.rfind('/') + 1);
        const std::string pathGUID = FolderGUID(mtFixed, "", 0, path);
        BindText(folder, 1, pathGUID);
        BindText(folder, 2, path);
        BindText(folder, 3, path.substr(0, path.find('/', 1)));
        sqlite3_step(folder);
        sqlite3_reset(folder);
        BindText(item, 1, guid);
        BindText(item, 2, pathGUID);
        BindText(item, 3, name);
        sqlite3_bind_int64(item, 4, static_cast<int64_t>(name.size()));
        sqlite3_bind_int64(item, 5, 1000 + i);
        BindText(item, 6, TitleOf(i));
        sqlite3_step(item);
        sqlite3_reset(item);
        BindText(assign, 1, guid);
        BindText(assign, 2, labels[static_cast<size_t>(i % LabelCount)]);
        sqlite3_step(assign);
        sqlite3_reset(assign);
        BindText(search, 1, NewGUID(false));
        BindText(search, 2, guid);
        BindText(search, 3, "CATITEM");
        BindText(search, 4, "");
        BindText(search, 5, TitleOf(i));
        sqlite3_step(search);
        sqlite3_reset(search);
    }
    for (sqlite3_stmt* s : {folder, item, label, assign, search}) sqlite3_finalize(s);
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    return db;
}

TFilledCatalog& Filled() {
    static TFilledCatalog filled = [] {
        TFilledCatalog f;
        FillThroughFacade(f, Folder() + "/query.db");
        return f;
    }();
    return filled;
}

sqlite3* RawFilled() {
    static sqlite3* db = FillRaw(Folder() + "/raw-query.db");
    return db;
}

void CatalogAdd(benchmark::State& state) {
    for (auto _ : state) {
        TFilledCatalog filled;
        FillThroughFacade(filled, Folder() + "/add.db");
    }
}
BENCHMARK(CatalogAdd)->Unit(benchmark::kMillisecond)->Iterations(1);

void RawAdd(benchmark::State& state) {
    for (auto _ : state) sqlite3_close(FillRaw(Folder() + "/raw-add.db"));
}
BENCHMARK(RawAdd)->Unit(benchmark::kMillisecond)->Iterations(1);

void CatalogLabelQuery(benchmark::State& state) {
    TFilledCatalog& filled = Filled();
    for (auto _ : state) {
        auto items = MakeOwned<TCatalogItems>();
        const int count = LoadItemsOfProp(filled.Catalog->Store(), filled.Labels[17], items.get());
        int64_t sum = 0;
        for (int i = 0; i < count; ++i) sum += items->Items(i)->FileSize();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(CatalogLabelQuery)->Unit(benchmark::kMillisecond);

// The same view rows, every column read.
void RawLabelQuery(benchmark::State& state) {
    sqlite3* db = RawFilled();
    sqlite3_stmt* statement;
    std::string label;
    Prepare(db, &statement, "select GUID from cvProp where PropName = 'w17'");
    if (sqlite3_step(statement) == SQLITE_ROW)
        label = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    Prepare(db, &statement, "select * from v_CatalogItem where GUID in (select ImageGUID from cvPropAssignment where PropGUID = ?)");
    for (auto _ : state) {
        BindText(statement, 1, label);
        int64_t sum = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(statement); ++c) benchmark::DoNotOptimize(sqlite3_column_text(statement, c));
            sum += sqlite3_column_int64(statement, 12);
        }
        sqlite3_reset(statement);
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_finalize(statement);
}
BENCHMARK(RawLabelQuery)->Unit(benchmark::kMillisecond);

void CatalogSearch(benchmark::State& state) {
    TFilledCatalog& filled = Filled();
    for (auto _ : state) {
        auto results = MakeOwned<TCatalogSearchResultItems>();
        const int count = SearchFullText(filled.Catalog.get(), "w17", results.get(), 0);
        size_t length = 0;
        for (int i = 0; i < count; ++i) length += results->Items(i)->ContentValue().size();
        benchmark::DoNotOptimize(length);
    }
}
BENCHMARK(CatalogSearch)->Unit(benchmark::kMillisecond);

void RawSearch(benchmark::State& state) {
    sqlite3* db = RawFilled();
    sqlite3_stmt* statement;
    Prepare(db, &statement, "select GUID, RelatedGUID, ContentType, ContentGroup, ContentValue from cvSearchData "
                            "where cvSearchData match ? order by rank");
    for (auto _ : state) {
        BindText(statement, 1, "\"w17\"");
        size_t length = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int c = 0; c < 4; ++c) benchmark::DoNotOptimize(sqlite3_column_text(statement, c));
            length += static_cast<size_t>(sqlite3_column_bytes(statement, 4));
        }
        sqlite3_reset(statement);
        benchmark::DoNotOptimize(length);
    }
    sqlite3_finalize(statement);
}
BENCHMARK(RawSearch)->Unit(benchmark::kMillisecond);

// The price of a catalog that survives a power cut: single-row commits, as edits of one picture at a time
// make them, in the journal mode and synchronous setting the catalog's connection now sets (a write-ahead log
// with NORMAL) against the former rollback journal with synchronous OFF.
constexpr int CommitCount = 2000;

void SingleRowCommits(benchmark::State& state, const char* pragmas) {
    for (auto _ : state) {
        const std::string file = Folder() + "/commits.db";
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(file + suffix);
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        sqlite3_exec(db, pragmas, nullptr, nullptr, nullptr);
        sqlite3_exec(db, "create table cvCatalogItem (GUID text primary key, FileName text, FileSize integer)", nullptr,
                     nullptr, nullptr);
        sqlite3_stmt* item;
        Prepare(db, &item, "insert into cvCatalogItem (GUID, FileName, FileSize) values (?, ?, ?)");
        for (int i = 0; i < CommitCount; ++i) {
            BindText(item, 1, std::to_string(i).insert(0, 1, 'G'));
            BindText(item, 2, FileOf(i));
            sqlite3_bind_int64(item, 3, 1000 + i);
            sqlite3_step(item);
            sqlite3_reset(item);
        }
        sqlite3_finalize(item);
        sqlite3_close(db);
    }
}

void CommitsWalNormal(benchmark::State& state) {
    SingleRowCommits(state, "pragma journal_mode = wal; pragma synchronous = normal");
}
BENCHMARK(CommitsWalNormal)->Unit(benchmark::kMillisecond)->Iterations(1);

void CommitsSynchronousOff(benchmark::State& state) {
    SingleRowCommits(state, "pragma journal_mode = delete; pragma synchronous = off");
}
BENCHMARK(CommitsSynchronousOff)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace zf

int main(int argc, char** argv) {
    const int result = zf::bench::RunWithPeers(
        argc, argv,
        {{"CatalogAdd", "RawAdd", "100 000 items with folder, label and search rows, one transaction"},
         {"CatalogLabelQuery", "RawLabelQuery", "the items of one label (1 000 of 100 000)"},
         {"CatalogSearch", "RawSearch", "full-text search, 1 000 hits"},
         {"CommitsWalNormal", "CommitsSynchronousOff",
          "2 000 single-row commits: write-ahead log with NORMAL against the former synchronous OFF"}});
    if (std::getenv("ZF_BENCH_KEEP")) std::fprintf(stderr, "files kept in %s\n", zf::Folder().c_str());
    else std::filesystem::remove_all(zf::Folder());
    return result;
}
