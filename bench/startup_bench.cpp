// The start-up of the record window on a large collection: from the load to the first coin on screen.

#include "common/program_state.h"
#include "common/schema.h"
#include "records/frmMain.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <sqlite3.h>

namespace {

constexpr int coinCount = 100000;

void execOrDie(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::fprintf(stderr, "startup_bench: %s\n", message ? message : "sqlite error");
        std::abort();
    }
}

// A collection as a long-used one looks: every coin with codes, amounts, dates and a short note, the
// descriptions in no particular order.
void fillCollection(const QString& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        std::abort();
    execOrDie(db, "BEGIN");
    const char* tables[] = {"category", "condition", "country", "format", "mint", "type"};
    const char* columns[] = {"catdesc", "ConDesc", "coudesc", "fordesc", "mindesc", "typdesc"};
    for (std::size_t t = 0; t < std::size(tables); ++t) {
        for (int i = 1; i <= 40; ++i) {
            const QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) VALUES ('Code %3')")
                                       .arg(QLatin1String(tables[t]), QLatin1String(columns[t]))
                                       .arg(i)
                                       .toUtf8();
            execOrDie(db, sql.constData());
        }
    }
    for (int i = 1; i <= 40; ++i)
        execOrDie(db,
                  QStringLiteral("INSERT INTO boughtfrom (boudesc) VALUES ('Seller %1')").arg(i).toUtf8().constData());

    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO Coin (descr, catnum, catsort, face, Year, quantity, conid, couid, minid, catid, "
                       "typid, forid, bouid, issuedate, pricepaid, totalpaid, PurchaseDate, notes, misc1, misc2) "
                       "VALUES (?, ?, ?, 0.25, ?, 2, ?, ?, ?, ?, ?, ?, ?, 12000.0, 1.5, 3.0, 36000.0, "
                       "'Bought at the spring fair.', '', '')",
                       -1, &insert, nullptr);
    for (int i = 0; i < coinCount; ++i) {
        // A scrambled order, so the sort by description has work to do.
        const int scrambled = int((std::uint32_t(i) * 2654435761u) % std::uint32_t(coinCount));
        const QByteArray descr = QStringLiteral("Coin %1").arg(scrambled, 6, 10, QLatin1Char('0')).toUtf8();
        const QByteArray catnum = QStringLiteral("KM-%1").arg(i).toUtf8();
        sqlite3_bind_text(insert, 1, descr.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, catnum.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, "                    ", -1, SQLITE_STATIC);
        sqlite3_bind_int(insert, 4, 1800 + i % 220);
        for (int c = 5; c <= 11; ++c)
            sqlite3_bind_int(insert, c, 1 + (i + c) % 40);
        if (sqlite3_step(insert) != SQLITE_DONE)
            std::abort();
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    execOrDie(db, "COMMIT");
    sqlite3_close(db);
}

void BM_StartupToFirstCoin(benchmark::State& state) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("numora.mdb"));
    createCollectionDatabase(file);
    fillCollection(file);
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());

    for (auto _ : state) {
        state.PauseTiming();
        resetProgramState();
        auto window = std::make_unique<frmMain>();
        state.ResumeTiming();

        window->Form_Load();
        benchmark::DoNotOptimize(window->txtDescr->text());

        state.PauseTiming();
        if (window->txtDescr->text() != QStringLiteral("Coin 000000")) {
            state.SkipWithError("the first coin was not shown");
            break;
        }
        window.reset();
        resetProgramState();
        state.ResumeTiming();
    }
    QDir::setCurrent(previous);
}
BENCHMARK(BM_StartupToFirstCoin)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
