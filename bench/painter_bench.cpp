// The painter of gamen on the offscreen platform: a full repaint, the repaint after one DE move,
// the handling of a move with it, and memo strokes. The device pixel ratio is the screen's: run
// again with QT_SCALE_FACTOR=2.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QRandomGenerator>
#include <QRegion>
#include <QResizeEvent>
#include <string>

#include "app/fonts.h"
#include "app/gamen_view.h"
#include "app/ink_image.h"
#include "app/main_window.h"
#include "scene.h"

namespace {

using velmora::Form1;
using velmora::GamenView;
using velmora::kLeftButton;

using namespace velmora::bench;

// A window with DE, both hints, both length sets, DF, the copy and some ink, DE held by the
// pointer.
struct Scene {
    velmora::MainWindow window;
    GamenView* gamen = window.gamen();
    Form1& f = window.form();
    QImage target;
    int64_t move = 0;

    Scene() {
        // The design's size, whatever the offscreen screen's; the window is never shown, so its
        // layout waits for a resize event that Qt would send at the show.
        window.resize(1014, 700);
        QResizeEvent resized(window.size(), QSize());
        QCoreApplication::sendEvent(&window, &resized);
        showEverything(f);
        f.Command5_Click();
        f.gamen_MouseDown(kLeftButton, 60, 60);
        f.gamen_MouseMove(kLeftButton, 740, 600);
        f.gamen_MouseUp(kLeftButton, 740, 600);
        f.Command5_Click();
        f.gamen_MouseDown(kLeftButton, kDEGrabX, kDEStartY);
        gamen->syncFromModel();

        const qreal dpr = gamen->devicePixelRatioF();
        target = QImage(gamen->size() * dpr, QImage::Format_RGB32);
        target.setDevicePixelRatio(dpr);
        target.fill(Qt::black);
    }

    // One handled pointer move of the drag, as the window runs it, without the repaint.
    void moveDE() {
        f.gamen_MouseMove(kLeftButton, kDEGrabX, zigZag(++move));
        gamen->syncFromModel();
    }
    void render(const QRegion& region) {
        gamen->render(&target, region.boundingRect().topLeft(), region, QWidget::RenderFlags());
    }
};

Scene* scene = nullptr;

// Everything painted afresh into a new picture: the still layer's and the first picture's cost.
void FullRepaint(benchmark::State& st) {
    for (auto _ : st) benchmark::DoNotOptimize(scene->gamen->paintedAfresh());
}

// All that follows the model's step of one DE move: finding what changed, redrawing it over the
// still layer, and the paint that copies it to the screen's image.
void DEMoveRepaint(benchmark::State& st) {
    double pixels = 0;
    for (auto _ : st) {
        st.PauseTiming();
        scene->f.gamen_MouseMove(kLeftButton, kDEGrabX, zigZag(++scene->move));
        st.ResumeTiming();
        scene->gamen->syncFromModel();
        const QRegion& dirty = scene->gamen->lastDirty();
        scene->render(dirty);
        benchmark::ClobberMemory();
        for (const QRect& r : dirty) pixels += static_cast<double>(r.width()) * r.height();
    }
    st.counters["dirty_px"] = benchmark::Counter(pixels, benchmark::Counter::kAvgIterations);
}

// The handling of one move without its repaint: the model's step and the search for what changed.
void DEMoveSync(benchmark::State& st) {
    for (auto _ : st) scene->moveDE();
}

// Segments of a fast hand, 12 pixels long, wandering over the surface.
void MemoStroke(benchmark::State& st, const velmora::Pen& pen) {
    velmora::InkImage ink;
    const qreal dpr = scene->gamen->devicePixelRatioF();
    ink.setScale(dpr, QSize(789, 637) * dpr);
    QRandomGenerator random(7);
    float x = 400, y = 300;
    for (auto _ : st) {
        const float nx = qBound(20.0f, x + static_cast<float>(random.bounded(24) - 12), 760.0f);
        const float ny = qBound(20.0f, y + static_cast<float>(random.bounded(24) - 12), 610.0f);
        ink.Stroke(x, y, nx, ny, velmora::QBColor(pen.color), pen.width, pen.kind);
        benchmark::DoNotOptimize(ink.takeDirty());
        x = nx;
        y = ny;
    }
}

// A long lesson's writing: segments in runs of each pen, wandering over the surface.
void writeLesson(velmora::InkImage& ink, int64_t segments) {
    QRandomGenerator random(7);
    float x = 400, y = 300;
    for (int64_t i = 0; i < segments; ++i) {
        const velmora::Pen& pen = velmora::kPens[static_cast<size_t>(i / 500) % 8];
        const float nx = qBound(20.0f, x + static_cast<float>(random.bounded(7) - 3), 760.0f);
        const float ny = qBound(20.0f, y + static_cast<float>(random.bounded(7) - 3), 610.0f);
        ink.Stroke(x, y, nx, ny, velmora::QBColor(pen.color), pen.width, pen.kind);
        x = nx;
        y = ny;
    }
}

// The ink at a new scale, as a resize, full screen or another screen asks for: what the window
// waits for (a long lesson's ink stands in scaled, and is drawn again a slice at a time), or, with
// `whole`, until all of it is drawn again.
void InkRescale(benchmark::State& st, bool whole) {
    velmora::InkImage ink;
    writeLesson(ink, st.range(0));
    const qreal dpr = scene->gamen->devicePixelRatioF();
    bool larger = false;
    for (auto _ : st) {
        larger = !larger;
        const qreal scale = dpr * (larger ? 1.25 : 1);
        ink.setScale(scale, (QSizeF(789, 637) * scale).toSize());
        while (whole && ink.redrawSlice(1000)) {
        }
        benchmark::DoNotOptimize(ink.image().constBits());
    }
}

// The memory of a long lesson's ink, and what is left of it after a reset.
void InkMemory(benchmark::State& st) {
    for (auto _ : st) {
        velmora::InkImage ink;
        writeLesson(ink, st.range(0));
        st.counters["ink_bytes"] = static_cast<double>(ink.bytes());
        ink.Clear(velmora::design::kSurfaceColor);
        st.counters["after_reset_bytes"] = static_cast<double>(ink.bytes());
    }
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    QApplication app(argc, argv);
    QApplication::setFont(velmora::toQFont(velmora::design::kDefaultFont));
    Scene s;
    scene = &s;

    const std::string dpr = "/dpr:" + std::to_string(qRound(s.gamen->devicePixelRatioF()));
    benchmark::RegisterBenchmark(("FullRepaint" + dpr).c_str(), FullRepaint);
    benchmark::RegisterBenchmark(("DEMoveRepaint" + dpr).c_str(), DEMoveRepaint);
    benchmark::RegisterBenchmark(("DEMoveSync" + dpr).c_str(), DEMoveSync);
    benchmark::RegisterBenchmark(("MemoStrokeEraser20" + dpr).c_str(), MemoStroke,
                                 velmora::kPens[7]);
    benchmark::RegisterBenchmark(("MemoStrokeRed6" + dpr).c_str(), MemoStroke, velmora::kPens[4]);
    benchmark::RegisterBenchmark(("InkRescale" + dpr).c_str(), InkRescale, false)
        ->Arg(20000)
        ->Arg(100000)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("InkRedrawn" + dpr).c_str(), InkRescale, true)
        ->Arg(20000)
        ->Arg(100000)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("InkMemory" + dpr).c_str(), InkMemory)
        ->Arg(100000)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    scene = nullptr;
    return 0;
}
