// The window after start-up: every control in its place, the right states, a Japanese face.
#include <QButtonGroup>
#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "app_test_support.h"

using namespace velmora;
using namespace velmora::testing;

// Checks the main window as a user first sees it: caption, size, control positions and states,
// fonts, painted pixels, and the two ways of closing. Qt Test runs each private slot as a test,
// except init and cleanup, which bracket every test and every data row, so no test sees a window
// that another has changed. Layout tests read widget properties, colour tests grab the window into
// an image, and the closing tests run the real event loop.
class WindowTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        window_ = std::make_unique<MainWindow>();
        // A failed check here makes Qt Test skip the test body, so the tests can count on a window
        // that is showing.
        QVERIFY(shown(*window_));
    }
    void cleanup() { window_.reset(); }

    void captionHasTheIdeographicSpace() {
        QCOMPARE(window_->windowTitle(), QString::fromUtf8("Velmora\u3000by r.Olmand"));
        QCOMPARE(window_->size(), QSize(1014, 700));
    }

    void controlsStandInTheirPlaces_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("option");  // the index in the group of pens, or -1
        QTest::addColumn<QRect>("place");
        QTest::addColumn<bool>("enabled");
        // The braces give left, top, width and height, so {176, 8, 81, 33} covers x from 176 to
        // 256.
        const auto row = [](const char* name, const char* caption, int option, QRect place,
                            bool on) {
            QTest::newRow(name) << QString::fromUtf8(caption) << option << place << on;
        };
        row("Command1", "初期画面", -1, {176, 8, 81, 33}, true);
        row("Command5", "メモ", -1, {408, 8, 65, 33}, true);
        // Options 4 to 7 form the upper row and 0 to 3 the lower, with the same four captions, so
        // a caption alone cannot identify a pen.
        row("Option1(4)", "赤色", 4, {520, 8, 49, 17}, false);
        row("Option1(5)", "黄色", 5, {576, 8, 49, 17}, false);
        row("Option1(6)", "青色", 6, {632, 8, 49, 17}, false);
        row("Option1(7)", "消しゴム", 7, {680, 8, 65, 17}, false);
        row("Option1(0)", "赤色", 0, {520, 24, 49, 17}, false);
        row("Option1(1)", "黄色", 1, {576, 24, 49, 17}, false);
        row("Option1(2)", "青色", 2, {632, 24, 49, 17}, false);
        row("Option1(3)", "消しゴム", 3, {680, 24, 65, 17}, false);
        row("Command6", "ＤＥ", -1, {840, 48, 81, 33}, true);
        row("Check1", "長さ１", -1, {848, 96, 73, 25}, false);
        row("Command8", "Hint1", -1, {840, 136, 81, 33}, false);
        row("Check2", "長さ２", -1, {848, 216, 73, 25}, false);
        row("Command3", "ＤＦ", -1, {840, 256, 81, 33}, false);
        row("Command7", "Hint2", -1, {840, 304, 81, 33}, false);
        row("Command4", "コピーを消去", -1, {840, 360, 137, 33}, false);
        row("Command2", "終了", -1, {912, 656, 89, 33}, true);
    }
    void controlsStandInTheirPlaces() {
        QFETCH(QString, caption);
        QFETCH(int, option);
        QFETCH(QRect, place);
        QFETCH(bool, enabled);
        QAbstractButton* b = option >= 0 ? pens()->button(option) : control(*window_, caption);
        // QVERIFY returns from the test on null, which keeps the lines below from dereferencing
        // it.
        QVERIFY(b);
        QCOMPARE(b->text(), caption);
        QCOMPARE(b->geometry(), place);
        QCOMPARE(b->isEnabled(), enabled);
    }

    void checkBoxesStartUncheckedAndOption0Selected() {
        for (auto* box : window_->findChildren<QCheckBox*>()) QVERIFY(!box->isChecked());
        QVERIFY(pens()->button(0)->isChecked());
        // Counting across the whole window also catches a second checked button outside the group
        // of pens.
        int checked = 0;
        for (auto* r : window_->findChildren<QRadioButton*>()) checked += r->isChecked() ? 1 : 0;
        QCOMPARE(checked, 1);
    }

    void headingAndSurfaceStandInTheirPlaces() {
        QCOMPARE(window_->gamen()->geometry(), QRect(8, 48, 793, 641));
        QLabel* heading = nullptr;
        for (auto* l : window_->findChildren<QLabel*>())
            if (l->text() == QString::fromUtf8("相似と比")) heading = l;
        QVERIFY(heading);
        QCOMPARE(heading->pos(), QPoint(24, 8));
        QCOMPARE(heading->palette().color(QPalette::WindowText), QColor(0, 255, 0));
    }

    // A Japanese caption must never fall back to a face without its glyphs.
    void captionsUseAFaceWithJapaneseGlyphs() {
        for (auto* w : window_->findChildren<QWidget*>()) {
            // Stays empty for a widget that is neither button nor label, so the loop over
            // characters then checks nothing.
            QString text;
            if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
            if (auto* l = qobject_cast<QLabel*>(w)) text = l->text();
            const QFontMetrics metrics(w->font());
            for (QChar c : text)
                QVERIFY2(metrics.inFont(c),
                         qPrintable(text + " in " + QFontInfo(w->font()).family()));
        }
    }

    void backgroundIsTheWindowGreen() {
        const QImage img = window_->grab().toImage();
        // The image is in device pixels: at a ratio of 2, the point (1000, 500) is read at (2000,
        // 1000). It lies clear of the controls listed above and of the drawing surface.
        QCOMPARE(
            img.pixelColor(int(1000 * img.devicePixelRatio()), int(500 * img.devicePixelRatio())),
            QColor(192, 255, 192));
    }

    // The separator as the design data has it: its dashes and gaps in turn from its first pixel
    // to its last, and nothing beyond.
    void separatorIsDrawnFromTheDesign() {
        const design::SeparatorDesign& s = design::kSeparator;
        const QImage img = window_->grab().toImage();
        const qreal dpr = img.devicePixelRatio();
        const auto at = [&](int x, int y) {
            // Adding a half samples the middle of a logical pixel, away from its blended edges: at
            // a ratio of 1.5, x = 3 reads column 5.
            return img.pixelColor(int((x + 0.5) * dpr), int((y + 0.5) * dpr));
        };
        const QColor line(s.color.r, s.color.g, s.color.b), window(192, 255, 192);
        for (int x = s.x1 - 2; x < s.x2 + 2; ++x) {
            // x1 is included and x2 is not. The range tests come first, so the remainder is never
            // taken of a negative offset. With a dash of 3 and a gap of 2, say, offsets 0 to 2 are
            // drawn, 3 and 4 are clear, and 5 starts the next dash.
            const bool drawn = x >= s.x1 && x < s.x2 && (x - s.x1) % (s.dash + s.gap) < s.dash;
            QCOMPARE(at(x, s.y), drawn ? line : window);
            QCOMPARE(at(x, s.y - 1), window);
            QCOMPARE(at(x, s.y + s.width), window);
        }
    }

    void quitButtonEndsTheEventLoopWithZero() {
        // The zero timer holds the click back until exec is running, since a quit requested before
        // then would have no effect.
        QTimer::singleShot(0, this, [this] { click(*window_, QString::fromUtf8("終了")); });
        QTimer::singleShot(5000, this, [] { QCoreApplication::exit(1); });  // it did not end
        QCOMPARE(QCoreApplication::exec(), 0);
    }

    void closingTheWindowEndsTheEventLoop() {
        QTimer::singleShot(0, this, [this] { window_->close(); });
        QTimer::singleShot(5000, this, [] { QCoreApplication::exit(1); });
        // Closing the window must be enough to end the loop with 0; if it is not, the timer's 1
        // fails the comparison instead of leaving the run hanging.
        QCOMPARE(QCoreApplication::exec(), 0);
    }

  private:
    // The eight pens, each under the index of its option.
    QButtonGroup* pens() { return window_->findChild<QButtonGroup*>(); }

    // Replaced for every test and row, so a widget pointer taken from it must not be kept beyond
    // one test.
    std::unique_ptr<MainWindow> window_;
};

QTEST_MAIN(WindowTest)
#include "window_test.moc"
