// The data-access layer against the same work done with the SQLite C API, on a collection of 100,000
// coins: opening the main dynaset and moving to its ends, a find with `like`, streaming the grouped
// report's snapshot. Prints each pair's ratio and the memory the dynaset holds.

#include "bench_collection.h"
#include "platform/dao/dao.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <malloc.h>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

const char* const mainQuery = "Select * from Coin order by Descr";
// The data-access layer's wildcard is "*", where SQLite's LIKE in rawFind uses "%".
const char* const findCondition = "descr like \"*zyzx*\"";
const char* const groupedQuery = "Select descr, CatNum, Quantity, face, year, coudesc from Coin left join country on "
                                 "Coin.couID = country.couID where not wantlist and not sold  order by coudesc, descr";
// What the raw side runs for the same results: SQLite's own case-insensitive collation and LIKE.
const char* const rawKeys = "SELECT rowid FROM Coin ORDER BY descr COLLATE NOCASE";
// Fetches one row by key, so the raw side can work like a dynaset: the ordered keys first, then
// just the rows visited.
const char* const rawRow = "SELECT * FROM Coin WHERE rowid = ?1";
const char* const rawFind = "SELECT rowid FROM Coin WHERE descr LIKE '%zyzx%'";
const char* const rawGrouped =
    "SELECT descr, CatNum, Quantity, face, year, coudesc FROM Coin LEFT JOIN country ON Coin.couID = country.couID "
    "WHERE NOT wantlist AND NOT sold ORDER BY coudesc COLLATE NOCASE, descr COLLATE NOCASE";

// Empty until main fills it; dbPath dereferences it, so nothing may ask for the path before then.
std::unique_ptr<BenchCollection> collection;

QString dbPath() {
    return collection->dbFile();
}

// Serves both opening and stepping, hence the three accepted codes; anything else ends the process
// with SQLite's message.
void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

// The caller owns the connection and closes it.
sqlite3* openRaw() {
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(QFile::encodeName(dbPath()).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), db);
    return db;
}

// ---- open the main dynaset, move to its last and first rows ----

void BM_DynasetOpenLastFirst_dao(benchmark::State& state) {
    // Opened outside the loop, so connecting is not part of the measured time.
    Database db = DBEngine::OpenDatabase(dbPath(), true);
    for (auto _ : state) {
        // Constructed and destroyed inside the loop, so each pass pays for a new set and its
        // release.
        Recordset rs = db.OpenRecordset(QString::fromUtf8(mainQuery));
        rs.MoveLast();
        // DoNotOptimize keeps the compiler from dropping a read whose result is otherwise unused.
        benchmark::DoNotOptimize(rs["descr"].value());
        rs.MoveFirst();
        benchmark::DoNotOptimize(rs["descr"].value());
    }
    db.Close();
}

// The reset comes first because a statement that has been stepped rejects new bindings; this lets
// one prepared statement serve many keys. Every column is read, so the cost is that of a whole
// row.
void readRow(sqlite3* db, sqlite3_stmt* row, sqlite3_int64 key) {
    sqlite3_reset(row);
    sqlite3_bind_int64(row, 1, key);
    check(sqlite3_step(row), db);
    for (int c = 0; c < sqlite3_column_count(row); ++c)
        benchmark::DoNotOptimize(sqlite3_column_text(row, c));
}

// Preparing, collecting the 100,000 keys and reading two rows all fall inside the loop, matching
// the open and the two moves of the other side.
void BM_DynasetOpenLastFirst_raw(benchmark::State& state) {
    sqlite3* db = openRaw();
    for (auto _ : state) {
        sqlite3_stmt* keys = nullptr;
        sqlite3_stmt* row = nullptr;
        sqlite3_prepare_v2(db, rawKeys, -1, &keys, nullptr);
        sqlite3_prepare_v2(db, rawRow, -1, &row, nullptr);
        std::vector<sqlite3_int64> keyset;
        while (sqlite3_step(keys) == SQLITE_ROW)
            keyset.push_back(sqlite3_column_int64(keys, 0));
        // back() and front() need a non-empty key list, which the filled collection provides.
        readRow(db, row, keyset.back());
        readRow(db, row, keyset.front());
        sqlite3_finalize(keys);
        sqlite3_finalize(row);
    }
    sqlite3_close(db);
}

// ---- FindFirst with like, matching near the end ----

void BM_FindFirstLike_dao(benchmark::State& state) {
    Database db = DBEngine::OpenDatabase(dbPath(), true);
    // The set is opened before the loop, so the search and the read of its result are what is
    // timed.
    Recordset rs = db.OpenRecordset(QString::fromUtf8(mainQuery));
    for (auto _ : state) {
        rs.FindFirst(QString::fromUtf8(findCondition));
        if (rs.NoMatch())
            state.SkipWithError("no match");
        benchmark::DoNotOptimize(rs["descr"].value());
    }
    rs.Close();
    db.Close();
}

// Finds the first match in browse order, not the one with the lowest key. The ordered keys are
// loaded before timing starts; each pass then collects the matching rowids and walks the ordered
// keys until one of them is among the matches. As "Zzyzx" sorts late, the walk passes over most of
// the keys.
void BM_FindFirstLike_raw(benchmark::State& state) {
    sqlite3* db = openRaw();
    std::vector<sqlite3_int64> keyset;
    {
        sqlite3_stmt* keys = nullptr;
        sqlite3_prepare_v2(db, rawKeys, -1, &keys, nullptr);
        while (sqlite3_step(keys) == SQLITE_ROW)
            keyset.push_back(sqlite3_column_int64(keys, 0));
        sqlite3_finalize(keys);
    }
    sqlite3_stmt* row = nullptr;
    sqlite3_prepare_v2(db, rawRow, -1, &row, nullptr);
    for (auto _ : state) {
        sqlite3_stmt* find = nullptr;
        sqlite3_prepare_v2(db, rawFind, -1, &find, nullptr);
        std::vector<sqlite3_int64> found;
        while (sqlite3_step(find) == SQLITE_ROW)
            found.push_back(sqlite3_column_int64(find, 0));
        sqlite3_finalize(find);
        // binary_search needs ascending input, and the query has no ORDER BY.
        std::sort(found.begin(), found.end());
        for (sqlite3_int64 key : keyset)
            if (std::binary_search(found.begin(), found.end(), key)) {
                readRow(db, row, key);
                // Stops at the first match, as FindFirst does.
                break;
            }
    }
    sqlite3_finalize(row);
    sqlite3_close(db);
}

// ---- the grouped report's snapshot, streamed to its end ----

void BM_GroupedReportSnapshot_dao(benchmark::State& state) {
    Database db = DBEngine::OpenDatabase(dbPath(), true);
    // The same six columns, in the same order, that the raw side reads by index.
    const QStringList columns = {"descr", "CatNum", "Quantity", "face", "year", "coudesc"};
    for (auto _ : state) {
        // Opening lies inside the loop, so the time covers the join and the sort as well as the
        // reading.
        Recordset rs = db.OpenRecordset(QString::fromUtf8(groupedQuery), dbOpenSnapshot);
        long rows = 0;
        for (; !rs.EOF(); rs.MoveNext(), ++rows)
            for (const QString& c : columns)
                benchmark::DoNotOptimize(rs[c].value());
        // Both sides report their row count, so a pair that reads different amounts of data shows
        // up in the output.
        state.counters["rows"] = double(rows);
    }
    db.Close();
}

void BM_GroupedReportSnapshot_raw(benchmark::State& state) {
    sqlite3* db = openRaw();
    for (auto _ : state) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, rawGrouped, -1, &s, nullptr);
        long rows = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            ++rows;
            benchmark::DoNotOptimize(sqlite3_column_text(s, 0));
            benchmark::DoNotOptimize(sqlite3_column_text(s, 1));
            benchmark::DoNotOptimize(sqlite3_column_int(s, 2));
            benchmark::DoNotOptimize(sqlite3_column_double(s, 3));
            benchmark::DoNotOptimize(sqlite3_column_int(s, 4));
            benchmark::DoNotOptimize(sqlite3_column_text(s, 5));
        }
        sqlite3_finalize(s);
        state.counters["rows"] = double(rows);
    }
    sqlite3_close(db);
}

// RatioReporter pairs benchmarks by name, so both halves must differ only in "_dao" and "_raw",
// and must share a time unit for the ratio to mean anything.
BENCHMARK(BM_DynasetOpenLastFirst_dao)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DynasetOpenLastFirst_raw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindFirstLike_dao)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindFirstLike_raw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupedReportSnapshot_dao)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupedReportSnapshot_raw)->Unit(benchmark::kMillisecond);

// Collects the times of each pair and prints the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // The base class still prints the usual table. A later run with the same name replaces the
    // earlier time, while aggregates such as the median arrive under names of their own.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            times[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    void printRatios() const {
        std::printf("\nratio (data-access layer / raw SQLite), target at most 1.5:\n");
        for (const auto& [name, t] : times) {
            const auto cut = name.rfind("_dao");
            if (cut == std::string::npos)
                continue;
            // The 4 is the length of "_dao". "BM_FindFirstLike_dao_median" leaves "_median", so
            // its partner is "BM_FindFirstLike_raw_median".
            const std::string suffix = name.substr(cut + 4);
            // Other aggregates, such as the mean or the standard deviation, are left out.
            if (!suffix.empty() && suffix != "_median")
                continue;
            const auto raw = times.find(name.substr(0, cut) + "_raw" + suffix);
            // A partner can be absent when a filter selects one half; the zero test avoids a
            // division by zero. 120 ms against 100 ms prints 1.20.
            if (raw != times.end() && raw->second > 0)
                std::printf("  %-40s %.2f\n", name.substr(0, cut).c_str(), t / raw->second);
        }
    }
    std::map<std::string, double> times;
};

// The memory a dynaset of the whole collection holds: the heap it takes beyond what SQLite itself
// allocates (SQLite's page cache belongs to the connection, not to the set).
void printDynasetMemory() {
    Database db = DBEngine::OpenDatabase(dbPath(), true);
    { Recordset warm = db.OpenRecordset(QString::fromUtf8(mainQuery)); }
    malloc_trim(0);
    const auto heapBefore = mallinfo2().uordblks;
    const auto sqliteBefore = sqlite3_memory_used();
    Recordset rs = db.OpenRecordset(QString::fromUtf8(mainQuery));
    rs.MoveLast();
    // Read while rs is still open, so the memory it holds is counted; uordblks is the number of
    // bytes in use.
    const auto heapAfter = mallinfo2().uordblks;
    const auto sqliteAfter = sqlite3_memory_used();
    // Converted to double before subtracting, since the unsigned heap counts would wrap if the
    // heap had shrunk. Heap growth of 3.0 MB with SQLite growth of 1.2 MB leaves 1.8 MB for the
    // set.
    const double own = double(heapAfter) - double(heapBefore) - double(sqliteAfter - sqliteBefore);
    std::printf("\ndynaset of %ld rows: %.0f bytes (%.2f MB) held by the set, target at most 2 MB; SQLite's own "
                "memory grew by %lld bytes\n",
                rs.RecordCount(), own, own / (1024.0 * 1024.0), static_cast<long long>(sqliteAfter - sqliteBefore));
    rs.Close();
    db.Close();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Takes the library's own flags first, so a call that just asks for help ends before the
    // collection is built.
    benchmark::Initialize(&argc, argv);
    collection = std::make_unique<BenchCollection>();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    printDynasetMemory();
    // Removes the temporary folder now; the benchmarks and the memory report have closed their
    // connections by this point.
    collection.reset();
    benchmark::Shutdown();
    return 0;
}
