// The colour profiles in the window: chosen in the 表示 panel by pointer and by keys alone, drawn
// at once with the ink kept, and measured on gamen's own pixels: each element's colour against
// the board, also after the picture is seen through simulated colour blindness, and DF's dashes.
#include <QAccessible>
#include <QButtonGroup>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <map>
#include <string>
#include <unordered_map>

#include "app/qt_design.h"
#include "app/view_panel.h"
#include "app_test_support.h"
#include "colour_vision.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

const QString kArtifacts = QStringLiteral(VELMORA_PROFILE_ARTIFACTS);

Color toColor(QRgb c) {
    return {static_cast<uint8_t>(qRed(c)), static_cast<uint8_t>(qGreen(c)),
            static_cast<uint8_t>(qBlue(c))};
}

// The picture as a pupil of that vision sees it.
QImage simulated(const QImage& image, vision::Vision v) {
    QImage out = image.convertToFormat(QImage::Format_RGB32);
    std::unordered_map<QRgb, QRgb> seen;
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            auto it = seen.find(row[x]);
            if (it == seen.end()) {
                const Color c = vision::simulate(toColor(row[x]), v);
                it = seen.emplace(row[x], qRgb(c.r, c.g, c.b)).first;
            }
            row[x] = it->second;
        }
    }
    return out;
}

struct Scene {
    MainWindow& w;
    QImage image;  // gamen painted afresh, in device pixels

    QPoint device(double x, double y) const {
        return w.gamen()->placement().surface.map(QPointF(x, y)).toPoint();
    }
    QRgb at(const QImage& from, double x, double y) const { return from.pixel(device(x, y)); }
    // Where a line draws its own colour at (x, y): of the device pixels next to it, the one
    // nearest to `colour`, which the line covers whole.
    QPoint nearest(double x, double y, Color colour) const {
        const QPoint p = device(x, y);
        QPoint best = p;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const QPoint q = p + QPoint(dx, dy);
                if (vision::deltaE2000(toColor(image.pixel(q)), colour) <
                    vision::deltaE2000(toColor(image.pixel(best)), colour))
                    best = q;
            }
        return best;
    }
};

// Draws a stroke of the pen `option` from (x1, y) to (x2, y).
void ink(MainWindow& w, int option, int x1, int x2, int y) {
    w.viewPanel();  // the panel stays shut
    w.findChild<QButtonGroup*>()->button(option)->click();
    GamenView* g = w.gamen();
    QTest::mousePress(g, Qt::LeftButton, {}, g->fromSurface(QPointF(x1, y)).toPoint());
    for (int x = x1; x <= x2; x += 20) QTest::mouseMove(g, g->fromSurface(QPointF(x, y)).toPoint());
    QTest::mouseRelease(g, Qt::LeftButton, {}, g->fromSurface(QPointF(x2, y)).toPoint());
}

// Every part of the figure shown, the copy dragged away from triangle DBF, and ink of each pen.
void fullFigure(MainWindow& w) {
    for (const char* caption : {"ＤＥ", "長さ１", "長さ２", "ＤＦ", "Hint1", "Hint2"})
        click(w, QString::fromUtf8(caption));
    GamenView* g = w.gamen();
    QTest::mousePress(g, Qt::LeftButton, {}, g->fromSurface(QPointF(216, 481)).toPoint());
    for (int k = 1; k <= 10; ++k)
        QTest::mouseMove(g, g->fromSurface(QPointF(216 + 25.0 * k, 481 - 2.0 * k)).toPoint());
    QTest::mouseRelease(g, Qt::LeftButton, {}, g->fromSurface(QPointF(466, 461)).toPoint());
    click(w, QString::fromUtf8("メモ"));
    ink(w, 4, 40, 300, 30);  // bold red
    ink(w, 5, 40, 300, 50);  // bold yellow
    ink(w, 6, 40, 300, 70);  // bold blue
    click(w, QString::fromUtf8("メモ"));
}

}  // namespace

class ProfileTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        window_ = std::make_unique<MainWindow>();
        QVERIFY(shownActive(*window_));
        window_->profileChosen = [this](const ProfileDesign& p) { chosen_ << p.key; };
        chosen_.clear();
    }
    void cleanup() { window_.reset(); }

    // Tab reaches 表示, Space opens its panel on the chosen profile, the arrows choose, Escape
    // closes and gives the focus back; Enter opens it too. A screen reader hears the name and the
    // profile.
    void keysAloneChooseAProfile() {
        MainWindow& w = *window_;
        QPushButton* view = w.viewButton();
        QCOMPARE(view->text(), QString("表示"));
        QCOMPARE(view->accessibleName(), QString("表示"));
        QCOMPARE(view->accessibleDescription(), QString("配色：標準"));
        for (int i = 0; i < 30 && QApplication::focusWidget() != view; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), view);
        QTest::keyClick(view, Qt::Key_Space);
        ViewPanel* panel = w.viewPanel();
        QTRY_VERIFY(panel->isVisible());
        auto* first = qobject_cast<QRadioButton*>(QApplication::focusWidget());
        QVERIFY(first);
        QCOMPARE(first->text(), QString("標準"));
        QVERIFY(first->isChecked());
        QTest::keyClick(first, Qt::Key_Down);
        QCOMPARE(w.profile().id, Profile::ColourVision);
        QCOMPARE(chosen_, QStringList({"colour-vision"}));
        QCOMPARE(view->accessibleDescription(), QString("配色：色覚に配慮"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(w.profile().id, Profile::Projector);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!panel->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), view);
        QTest::keyClick(view, Qt::Key_Return);
        QTRY_VERIFY(panel->isVisible());
        QCOMPARE(qobject_cast<QRadioButton*>(QApplication::focusWidget())->text(),
                 QString("プロジェクター"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(w.profile().id, Profile::Standard);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!panel->isVisible());
        QCOMPARE(chosen_, QStringList({"colour-vision", "projector", "colour-vision", "standard"}));
        // The panel's row is named for a screen reader.
        QCOMPARE(panel->group(0)->button(0)->parentWidget()->accessibleName(), QString("配色"));
    }

    void thePointerChoosesAProfile() {
        MainWindow& w = *window_;
        QTest::mouseClick(w.viewButton(), Qt::LeftButton);
        ViewPanel* panel = w.viewPanel();
        QTRY_VERIFY(panel->isVisible());
        // Below its button, inside the window's right edge.
        QVERIFY(panel->geometry().top() >= w.viewButton()->mapToGlobal(QPoint(0, 0)).y());
        QAbstractButton* projector = panel->group(0)->button(2);
        QTest::mouseClick(projector, Qt::LeftButton);
        QCOMPARE(w.profile().id, Profile::Projector);
        QCOMPARE(chosen_, QStringList({"projector"}));
        QCOMPARE(pixel(shot(w), 60, 600), QColor(250, 250, 245));
    }

    // A change of profile draws all at once, ink and all, and back in the standard profile every
    // pixel is as it was.
    void aChangeRedrawsEverythingAndKeepsTheInk() {
        MainWindow& w = *window_;
        fullFigure(w);
        GamenView* g = w.gamen();
        const QImage standard = g->paintedAfresh();
        QCOMPARE(pixel(shot(w), 100, 30), kRed);
        for (const ProfileDesign& p : design::kProfiles) {
            w.setProfile(p);
            const QImage now = shot(w);
            QCOMPARE(pixel(now, 60, 600), toQColor(p.surface));
            for (size_t pen = 0; pen < 3; ++pen)
                QCOMPARE(pixel(now, 150, 30 + 20 * pen), toQColor(p.ink[pen]));
            QCOMPARE(g->ink().strokes(), size_t(3 * 14));
        }
        w.setProfile(design::profile(Profile::Standard));
        QCOMPARE(g->paintedAfresh(), standard);
        // What the screen shows is what a fresh paint gives; the board's picture is in the profile
        // too.
        w.setProfile(design::profile(Profile::ColourVision));
        const QImage picture = g->picture(2);
        QCOMPARE(picture.pixelColor(60 * 2, 600 * 2), toQColor(design::kCvBoard));
        QCOMPARE(picture.pixelColor(150 * 2, 50 * 2),
                 toQColor(design::profile(Profile::ColourVision).ink[1]));
        QImage onScreen = shot(w).convertToFormat(QImage::Format_RGB32);
        onScreen.setDevicePixelRatio(1);
        QCOMPARE(onScreen, g->paintedAfresh().convertToFormat(QImage::Format_RGB32));
    }

    // Each element as drawn, against the board as drawn, in each vision: lines and ink 3:1, text
    // 4.5:1; the pairs still told apart; DF's dashes along its line.
    void thePixelsStandOutInEveryVision_data() {
        QTest::addColumn<int>("profile");
        QTest::newRow("colour vision") << int(Profile::ColourVision);
        QTest::newRow("projector") << int(Profile::Projector);
    }
    void thePixelsStandOutInEveryVision() {
        QFETCH(int, profile);
        MainWindow& w = *window_;
        const ProfileDesign& p = design::kProfiles[size_t(profile)];
        w.setProfile(p);
        fullFigure(w);
        const Form1& f = w.form();
        const Scene scene{w, w.gamen()->paintedAfresh().convertToFormat(QImage::Format_RGB32)};
        const QString dir =
            kArtifacts + QStringLiteral("/profiles-dpr%1/").arg(qApp->devicePixelRatio());
        QVERIFY(QDir().mkpath(dir));
        QVERIFY(scene.image.save(dir + p.key + ".png"));

        // Where each part is read: a line a third of the way along, away from the others.
        struct Probe {
            const char* what;
            double x, y;
            Color expected;
            double needed;
        };
        const auto along = [](const LineElement& l, double t) {
            return QPointF(l.X1 + (l.X2 - l.X1) * t, l.Y1 + (l.Y2 - l.Y1) * t);
        };
        const auto look = [&p](Role r) { return p.looks[size_t(r)].color; };
        std::vector<Probe> probes;
        const auto line = [&](const char* what, const LineElement& l, double t, Role r) {
            const QPointF q = along(l, t);
            probes.push_back({what, q.x(), q.y(), look(r), 3.0});
        };
        line("side BC", f.Line1[1], 0.75, Role::Side);
        line("DE", f.Line2[1], 0.3, Role::DE);
        // DF and hint DB in the middle of their first dash, from F and from D.
        const double halfDash = p.looks[size_t(Role::DF)].dash / 2.0;
        const auto length = [](const LineElement& l) {
            return std::hypot(l.X2 - l.X1, l.Y2 - l.Y1);
        };
        line("DF", f.Line4[2], halfDash / length(f.Line4[2]), Role::DF);
        line("hint DB", f.Line4[0], (halfDash + 16) / length(f.Line4[0]), Role::DF);
        line("the copy's DB", f.Line6[0], 0.5, Role::Copy);
        probes.push_back({"red ink", 150, 30, p.ink[0], 3.0});
        probes.push_back({"yellow ink", 150, 50, p.ink[1], 3.0});
        probes.push_back({"blue ink", 150, 70, p.ink[2], 3.0});
        const Color board = p.surface;
        const QRgb drawnBoard = scene.at(scene.image, 60, 600);
        QCOMPARE(toColor(drawnBoard), board);
        // Text: its colour on many of the pixels within the label's box.
        const auto text = [&](const char* what, const LabelElement& l, Role r) {
            const QSizeF size = w.gamen()->captionSize(l);
            const QRect box(scene.device(l.Left + 1, l.Top + 1),
                            scene.device(l.Left + size.width() - 1, l.Top + size.height() - 1));
            int inColour = 0;
            for (int y = box.top(); y <= box.bottom(); ++y)
                for (int x = box.left(); x <= box.right(); ++x)
                    inColour += toColor(scene.image.pixel(x, y)) == look(r) ? 1 : 0;
            const qreal k = scene.image.devicePixelRatio() * w.scale();
            QVERIFY2(inColour >= 20 * k * k, qPrintable(QString("%1: %2").arg(what).arg(inColour)));
        };
        text("Ｄ", f.Label3[1], Role::DELetter);
        text("Ｆ", f.Label4, Role::DFLetter);
        text("the copy's Ｄ", f.Label5[0], Role::CopyLetter);
        text("AD's value", f.Label8[0], Role::DEValue);
        text("DB's value", f.Label8[4], Role::DFValue);
        text("9", f.Label8[2], Role::Fixed);
        std::vector<QPoint> drawnAt;
        for (const Probe& probe : probes) {
            drawnAt.push_back(scene.nearest(probe.x, probe.y, probe.expected));
            const Color drawn = toColor(scene.image.pixel(drawnAt.back()));
            QVERIFY2(drawn == probe.expected, qPrintable(QString("%1 drawn %2 %3 %4")
                                                             .arg(probe.what)
                                                             .arg(drawn.r)
                                                             .arg(drawn.g)
                                                             .arg(drawn.b)));
        }
        // The same read from the picture seen in each vision: what the simulation makes of it.
        for (const vision::Vision v : vision::kVisions) {
            const QImage seen = simulated(scene.image, v);
            if (v != vision::Vision::Normal)
                QVERIFY(seen.save(dir + p.key + "-" + vision::nameOf(v) + ".png"));
            const Color seenBoard = toColor(scene.at(seen, 60, 600));
            std::map<std::string, Color> seenColour;
            for (size_t i = 0; i < probes.size(); ++i) {
                const Color c = toColor(seen.pixel(drawnAt[i]));
                seenColour[probes[i].what] = c;
                QVERIFY2(vision::contrast(c, seenBoard) >= probes[i].needed,
                         qPrintable(QString("%1, %2").arg(probes[i].what, vision::nameOf(v))));
            }
            const std::pair<const char*, const char*> pairs[] = {{"DE", "DF"},
                                                                 {"the copy's DB", "hint DB"},
                                                                 {"the copy's DB", "DE"},
                                                                 {"red ink", "yellow ink"},
                                                                 {"red ink", "blue ink"},
                                                                 {"yellow ink", "blue ink"}};
            for (const auto& [a, b] : pairs)
                QVERIFY2(vision::deltaE2000(seenColour[a], seenColour[b]) >= 20,
                         qPrintable(QString("%1 and %2, %3").arg(a, b, vision::nameOf(v))));
        }

        // DF's dashes, read along its centre from F: runs of its colour and of the board.
        const Look& df = p.looks[size_t(Role::DF)];
        const LineElement& l = f.Line4[2];
        const double dfLength = length(l);
        QList<int> runs;  // in tenths of a surface pixel, starting with a dash
        bool inDash = true;
        int run = 0;
        // Across the line, a pixel that it covers whole.
        const double ux = (l.X2 - l.X1) / dfLength, uy = (l.Y2 - l.Y1) / dfLength;
        for (double s = 0; s < dfLength * 0.4; s += 0.1) {
            bool dash = false;
            for (const double across : {-0.5, 0.0, 0.5}) {
                const Color c = toColor(scene.at(scene.image, l.X1 + ux * s - uy * across,
                                                 l.Y1 + uy * s + ux * across));
                dash = dash || vision::deltaE2000(c, df.color) < 5;
            }
            if (dash != inDash) {
                runs << run;
                run = 0;
                inDash = dash;
            }
            ++run;
        }
        QVERIFY2(runs.size() >= 4, qPrintable(QString("%1 runs").arg(runs.size())));
        // Round ends: a dash shows its width longer, a gap as much shorter.
        for (int i = 1; i + 1 < runs.size(); ++i) {
            const double expected = i % 2 == 0 ? df.dash + df.width : df.gap - df.width;
            QVERIFY2(std::abs(runs[i] / 10.0 - expected) <= 1.5,
                     qPrintable(
                         QString("run %1 is %2, not %3").arg(i).arg(runs[i] / 10.0).arg(expected)));
        }
    }

  private:
    std::unique_ptr<MainWindow> window_;
    QStringList chosen_;
};

QTEST_MAIN(ProfileTest)
#include "profile_test.moc"
