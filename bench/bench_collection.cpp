/*
 * Builds a throwaway coin database and provides the shared entry point of the window benchmarks.
 * The constructor creates the schema, then fills the code tables and the coins over a plain SQLite
 * connection inside one transaction. Codes come first, and the coins then draw code numbers from 1
 * to 40 to match the 40 rows per table. Values come from a generator with a fixed seed, and a
 * failed insert prints a message and exits with status 1.
 */
#include "bench_collection.h"

#include "common/schema.h"

#include <QApplication>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>
#include <string>

namespace {

// Prints SQLite's message for the latest failure on the connection, so call it before anything
// else uses that connection.
[[noreturn]] void die(sqlite3* db) {
    std::fprintf(stderr, "bench collection: %s\n", db ? sqlite3_errmsg(db) : "cannot open");
    std::exit(1);
}

void run(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        die(db);
}

} // namespace

BenchCollection::BenchCollection() {
    if (!m_dir.isValid()) {
        std::fprintf(stderr, "bench collection: no temporary folder\n");
        std::exit(1);
    }
    // Must come before the open below, which lacks SQLITE_OPEN_CREATE and fails if the file does
    // not exist.
    createCollectionDatabase(dbFile());
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(dbFile()).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        die(db);
    // Without this transaction each of the 100,000 inserts would be committed on its own, which is
    // far slower.
    run(db, "BEGIN");

    const char* const tables[][2] = {{"country", "coudesc"},   {"category", "catdesc"}, {"condition", "ConDesc"},
                                     {"mint", "mindesc"},      {"type", "typdesc"},     {"format", "fordesc"},
                                     {"boughtfrom", "boudesc"}};
    for (const auto& t : tables) {
        sqlite3_stmt* code = nullptr;
        // SQL parameters cannot stand for table or column names, so these are joined in from the
        // fixed list above.
        const std::string sql = std::string("INSERT INTO ") + t[0] + " (" + t[1] + ") VALUES (?1)";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &code, nullptr) != SQLITE_OK)
            die(db);
        // 17 and 40 share no factor, so i * 17 % 40 yields each number from 0 to 39 once: 0, 17,
        // 34, 11 and so on.
        for (int i = 0; i < 40; ++i) {
            // Out of key order, some beginning with a letter beyond ASCII.
            const std::string text =
                std::string(t[0]) + " " + std::to_string((i * 17) % 40) + (i % 3 == 0 ? " Éclat" : " entry");
            sqlite3_bind_text(code, 1, text.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(code) != SQLITE_DONE)
                die(db);
            // A stepped statement must be reset before it accepts new bindings.
            sqlite3_reset(code);
        }
        sqlite3_finalize(code);
    }

    static const char* const words[] = {"Lincoln", "buffalo", "Mercury", "walking", "Liberty", "Morgan", "peace",
                                        "Kennedy", "Eagle",   "maple",   "Beaver",  "Crown",   "Florin", "Écu"};
    constexpr int wordCount = int(std::size(words));
    sqlite3_stmt* insert = nullptr;
    // ?6 and ?17 are bound once and used several times: a price of 12.5 and a quantity of 3 store
    // a total of 37.5.
    if (sqlite3_prepare_v2(db,
                           "INSERT INTO Coin (descr, catnum, catsort, face, Year, quantity, wantlist, forsale, sold, "
                           "conid, couid, minid, catid, typid, forid, bouid, SerNum, Metal, Errors, issuedate, "
                           "pricepaid, totalpaid, PurchaseDate, catvalue, totalval, notes, misc1, misc2) VALUES (?1, "
                           "?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, '', '90% silver', '', "
                           "12000.0, ?17, ?17 * ?6, ?18, ?17, ?17 * ?6, 'Bought at the spring fair.', '', '')",
                           -1, &insert, nullptr) != SQLITE_OK)
        die(db);
    unsigned seed = 12345;
    // Unsigned arithmetic wraps by definition. The low 8 bits, which repeat soonest in such a
    // generator, are dropped, leaving 0 to 16777215.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFFFF; };
    for (int i = 0; i < coinCount; ++i) {
        std::string descr = std::string(words[next() % wordCount]) + " " + words[next() % wordCount] + " " +
                            std::to_string(1800 + next() % 220) + " #" + std::to_string(i);
        // The placed descriptions replace the text after its numbers are drawn, so they do not
        // shift the values of later coins.
        if (i == coinCount / 3)
            descr = firstDescription;
        if (i == coinCount - 3)
            descr = lateDescription;
        const std::string catnum = std::to_string(next() % 5000) + "-" + std::to_string(i % 7);
        std::string catsort = catnum.substr(0, catnum.find('-'));
        // At most four digits stand before the dash, so the subtraction cannot wrap; "417-3"
        // becomes 17 blanks and "417".
        catsort = std::string(20 - catsort.size(), ' ') + catsort;
        sqlite3_bind_text(insert, 1, descr.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, catnum.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, catsort.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(insert, 4, double(next() % 100) / 4);
        sqlite3_bind_int(insert, 5, int(1800 + next() % 220));
        sqlite3_bind_int(insert, 6, int(1 + next() % 3));
        // One draw for three flags, so a coin has at most one of them; 3 to 9 leave it with none.
        const int state = int(next() % 10);
        sqlite3_bind_int(insert, 7, state == 0);
        sqlite3_bind_int(insert, 8, state == 1);
        sqlite3_bind_int(insert, 9, state == 2);
        // Parameters 10 to 16 are the seven code columns, conid to bouid.
        for (int c = 10; c <= 16; ++c)
            sqlite3_bind_int(insert, c, int(1 + next() % 40));
        sqlite3_bind_double(insert, 17, double(next() % 10000) / 100);
        sqlite3_bind_double(insert, 18, 30000 + double(next() % 9000));
        if (sqlite3_step(insert) != SQLITE_DONE)
            die(db);
        sqlite3_reset(insert);
    }
    // sqlite3_close refuses to close a connection that still has unfinalized statements.
    sqlite3_finalize(insert);
    run(db, "COMMIT");
    sqlite3_close(db);
}

int runWindowBenchmarks(int argc, char** argv) {
    // Qt reads the platform when QApplication is constructed, so it is set before that; a value
    // already in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
