// The triangle and square tools' drawing passes, and a corner drag through to a composited
// frame, at 1080p and 4K.
#include "SquarView.h"
#include "TriView.h"
#include "ToolBenchSupport.h"

#include <benchmark/benchmark.h>

namespace {

template<class Tool>
void BM_DrawPass(benchmark::State& state)
{
    auto tool = bench::makeTool<Tool>(bench::argumentSize(state));
    bench::drawPasses(state, *tool);
}
BENCHMARK(BM_DrawPass<TriView>)->Apply(bench::screensAtEveryScale)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawPass<SquarView>)->Apply(bench::screensAtEveryScale)->Unit(benchmark::kMillisecond);

// Touch event, drawing pass with its label texts, compositing into the frame.
template<class Tool>
void BM_TouchMoveToComposite(benchmark::State& state)
{
    bench::touchMovesToComposite(state, bench::makeTool<Tool>(bench::argumentSize(state)));
}
BENCHMARK(BM_TouchMoveToComposite<TriView>)->Apply(bench::screensAtEveryScale)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TouchMoveToComposite<SquarView>)->Apply(bench::screensAtEveryScale)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
