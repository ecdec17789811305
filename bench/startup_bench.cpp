// The start-up of the record window on a large collection: from the load to the first coin on screen.

#include "bench_collection.h"
#include "common/program_state.h"
#include "records/frmMain.h"

#include <QDir>
#include <QLineEdit>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Times Form_Load and the reading of the first description; resetting the state, constructing the
// window and destroying it happen while the clock is paused.
void BM_StartupToFirstCoin(benchmark::State& state) {
    const BenchCollection collection;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(collection.dir());

    for (auto _ : state) {
        state.PauseTiming();
        resetProgramState();
        auto window = std::make_unique<frmMain>();
        state.ResumeTiming();

        window->Form_Load();
        benchmark::DoNotOptimize(window->txtDescr->text());

        state.PauseTiming();
        // firstDescription sorts before the others, so seeing it shows that the load reached the
        // first coin in order.
        if (window->txtDescr->text() != QLatin1String(BenchCollection::firstDescription)) {
            state.SkipWithError("the first coin was not shown");
            break;
        }
        // The window is destroyed before the program state is reset for the next pass.
        window.reset();
        resetProgramState();
        state.ResumeTiming();
    }
    QDir::setCurrent(previous);
}
// A fixed count keeps the library from choosing its own number of loads.
BENCHMARK(BM_StartupToFirstCoin)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    return runWindowBenchmarks(argc, argv);
}
