// Saving one changed coin with Update in a collection of 100,000 coins: the column writes, the durable
// update, finding the coin again by its key and showing it.

#include "bench_collection.h"
#include "common/program_state.h"
#include "platform/ui/dialogs.h"
#include "records/frmMain.h"

#include <QDir>
#include <QLineEdit>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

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

void BM_UpdateOneChangedCoin(benchmark::State& state) {
    const BenchCollection collection;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(collection.dir());
    std::unique_ptr<Dialogs> previousDialogs = Dialogs::install(std::make_unique<NoDialogs>());

    resetProgramState();
    auto frm = std::make_unique<frmMain>();
    frm->Form_Load();
    // A coin half-way through the browse order, as a user would pick one.
    for (int i = 0; i < BenchCollection::coinCount / 2; ++i)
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
    return runWindowBenchmarks(argc, argv);
}
