// Saving one changed coin with Update in a collection of 100,000 coins: the column writes, the durable
// update, finding the coin again by its key and showing it.

#include "common/program_state.h"
#include "common/schema.h"
#include "platform/ui/dialogs.h"
#include "records/frmMain.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sqlite3.h>
#include <vector>

namespace {

constexpr int collectionSize = 100000;

// Any dialog during the benchmark means the save went wrong; a real message box would wait for ever.
class NoDialogs : public Dialogs {
public:
    MsgResult messageBox(const QString& text, MsgButtons, MsgIcon, const QString&) override { fail(text); }
    QString inputBox(const QString& prompt, const QString&, const QString&) override { fail(prompt); }
    QString openFile(FileDialogRequest&) override { fail(QStringLiteral("file dialog")); }
    QString saveFile(FileDialogRequest&) override { fail(QStringLiteral("file dialog")); }
    void beep() override {}

private:
    [[noreturn]] static void fail(const QString& text) {
        std::fprintf(stderr, "save_bench: unexpected dialog: %s\n", qPrintable(text));
        std::abort();
    }
};

void run(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "save_bench: %s\n", error ? error : "sqlite error");
        std::abort();
    }
}

// Coins filled the way the window saves them, with codes, amounts and dates.
void addCoins(const QString& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        std::abort();
    run(db, "BEGIN");
    run(db, "INSERT INTO country (coudesc) VALUES ('United States')");
    run(db, "INSERT INTO condition (ConDesc) VALUES ('Fine')");
    sqlite3_stmt* coin = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO Coin (descr, catnum, catsort, face, Year, quantity, conid, couid, SerNum, "
                       "Metal, Errors, issuedate, pricepaid, totalpaid, catvalue, totalval, notes, misc1, misc2) "
                       "VALUES (?1, ?2, ?3, 0.1, ?4, 3, 1, 1, '', '90% silver', '', 3000.0, 2.5, 7.5, 4, 12, "
                       "'A note', '', '')",
                       -1, &coin, nullptr);
    for (int i = 0; i < collectionSize; ++i) {
        // Descriptions out of key order, so the browse order differs from the keys.
        const int spread = int((std::uint64_t(i) * 7919u) % collectionSize);
        const QByteArray descr = QStringLiteral("Dime %1").arg(spread, 6, 10, QLatin1Char('0')).toUtf8();
        const QByteArray catnum = QStringLiteral("KM %1").arg(i).toUtf8();
        const QByteArray catsort = QStringLiteral("%1").arg(i, 20).toUtf8();
        sqlite3_bind_text(coin, 1, descr.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(coin, 2, catnum.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(coin, 3, catsort.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(coin, 4, 1800 + i % 200);
        if (sqlite3_step(coin) != SQLITE_DONE)
            std::abort();
        sqlite3_reset(coin);
    }
    sqlite3_finalize(coin);
    run(db, "COMMIT");
    sqlite3_close(db);
}

void BM_UpdateOneChangedCoin(benchmark::State& state) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("numora.mdb"));
    createCollectionDatabase(file);
    addCoins(file);
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    std::unique_ptr<Dialogs> previousDialogs = Dialogs::install(std::make_unique<NoDialogs>());

    resetProgramState();
    auto frm = std::make_unique<frmMain>();
    frm->Form_Load();
    // A coin half-way through the browse order, as a user would pick one.
    for (int i = 0; i < collectionSize / 2; ++i)
        rsCoin.MoveNext();
    frm->ShowRecord();
    const QString shown = frm->txtDescr->text();

    // Each save on its own, for the median: one slow save (a checkpoint, say) should not hide behind
    // the mean, nor many slow ones behind one fast run.
    std::vector<double> saves;
    int round = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        frm->txtDescr->setText(shown + QStringLiteral(" %1").arg(++round % 2));
        frm->cmdUpdate_Click();
        saves.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (frm->isChanging()) {
            state.SkipWithError("the coin was not saved");
            break;
        }
    }
    if (!saves.empty()) {
        std::sort(saves.begin(), saves.end());
        state.counters["median_ms"] = saves[saves.size() / 2];
        state.counters["max_ms"] = saves.back();
    }
    if (!frm->txtDescr->text().startsWith(shown))
        state.SkipWithError("another coin was shown after the save");

    frm.reset();
    resetProgramState();
    Dialogs::install(std::move(previousDialogs));
    QDir::setCurrent(previous);
}
BENCHMARK(BM_UpdateOneChangedCoin)->Unit(benchmark::kMillisecond)->Iterations(300);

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
