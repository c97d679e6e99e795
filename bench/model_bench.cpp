// The model's hot paths: one move of a DE drag with everything shown, the lengths, the captions.
#include <benchmark/benchmark.h>

#include <vector>

#include "figure/form1.h"
#include "figure/number_text.h"
#include "scene.h"

namespace {

using velmora::Form1;
using velmora::kLeftButton;

using namespace velmora::bench;

void DEStep(benchmark::State& st) {
    Form1 f;
    f.Form_Load();
    showEverything(f);
    f.gamen_MouseDown(kLeftButton, kDEGrabX, kDEStartY);
    int64_t i = 0;
    for (auto _ : st) {
        f.gamen_MouseMove(kLeftButton, kDEGrabX, zigZag(++i));
        benchmark::DoNotOptimize(f.Line2[1].Y1);
    }
    if (f.state.dragMode != DragMode::DE) st.SkipWithError("DE was not dragged");
}
BENCHMARK(DEStep);

void ShowLength2(benchmark::State& st) {
    Form1 f;
    f.Form_Load();
    showEverything(f);
    for (auto _ : st) {
        f.ShowLength2();
        benchmark::DoNotOptimize(f.Label8[4].Caption.get().data());
    }
}
BENCHMARK(ShowLength2);

// Every value that a caption can show while DE stays near the figure, in tenths.
void NumberToText(benchmark::State& st) {
    std::vector<double> values;
    for (int tenths = -40; tenths <= 200; ++tenths) values.push_back(tenths / 10.0);
    size_t i = 0;
    for (auto _ : st) {
        std::string text = velmora::NumberToText(values[i]);
        benchmark::DoNotOptimize(text.data());
        if (++i == values.size()) i = 0;
    }
}
BENCHMARK(NumberToText);

}  // namespace

BENCHMARK_MAIN();
