// The model's hot paths: one move of a DE drag with everything shown, the lengths, the captions.
#include <benchmark/benchmark.h>

#include <vector>

#include "figure/form1.h"
#include "figure/number_text.h"

namespace {

using velmora::Form1;
using velmora::kLeftButton;

constexpr float kDEStartY = 412;
constexpr float kCopyCentreX = 216, kCopyCentreY = 481;  // inside triangle DBF with DE at rest
constexpr int kDragSteps = 100;                          // moves in one direction of the zig-zag
constexpr float kDragStep = 2;                           // pixels per move

// DE with both hints, both length sets, DF and a copy of triangle DBF on the surface.
void showEverything(Form1& f) {
    f.Form_Load();
    f.Command6_Click();
    f.Check1.Click();
    f.Check2.Click();
    f.Command8_Click();
    f.Command3_Click();
    f.Command7_Click();
    f.gamen_MouseDown(kLeftButton, 0, kCopyCentreX, kCopyCentreY);
    f.gamen_MouseUp(kLeftButton, 0, kCopyCentreX, kCopyCentreY);
}

// The pointer goes up and back down, so DE stays over the figure however long the run is.
float zigZag(int64_t i) {
    const int64_t phase = i % (2 * kDragSteps);
    const int64_t up = phase < kDragSteps ? phase : 2 * kDragSteps - phase;
    return kDEStartY - kDragStep * static_cast<float>(up);
}

void DEStep(benchmark::State& st) {
    Form1 f;
    showEverything(f);
    f.gamen_MouseDown(kLeftButton, 0, 400, kDEStartY);
    int64_t i = 0;
    for (auto _ : st) {
        f.gamen_MouseMove(kLeftButton, 0, 400, zigZag(++i));
        benchmark::DoNotOptimize(f.Line2[1].Y1);
    }
    if (f.state.dragMode != 1) st.SkipWithError("DE was not dragged");
}
BENCHMARK(DEStep);

void ShowLength2(benchmark::State& st) {
    Form1 f;
    showEverything(f);
    for (auto _ : st) {
        f.ShowLength2();
        benchmark::DoNotOptimize(f.Label8[4].Caption.data());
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
