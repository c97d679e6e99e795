// The embedded face: it holds every caption, it draws as IPAPGothic does, and the window looks
// the same on a machine whose only fonts are DejaVu.
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>
#include <QProcess>
#include <QRawFont>
#include <cstdio>
#include <set>
#include <utility>
#include <vector>

#include "app/fonts.h"
#include "app_test_support.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

struct Caption {
    QString text;
    FontSpec font;
};

// Every caption that the window shows, each in its font: the controls of the design, the figure's
// letters and values as the lesson first shows them, and every character that a value can hold.
std::vector<Caption> everyCaption() {
    Form1 f;
    f.Form_Load();
    std::vector<Caption> captions;
    const auto add = [&captions](const std::string& text, const FontSpec& font) {
        captions.push_back({QString::fromStdString(text), font});
    };
    for (const ControlDesign& c : design::kControls)
        if (c.kind != ControlKind::Surface) add(design::caption(c.id), c.font);
    f.Command6_Click();
    f.Check1.Click();
    f.Check2.Click();
    for (const ElementDesign& e : design::kElements)
        if (e.kind == ElementKind::Label) add(f.label(e.id).Caption, f.label(e.id).Font);
    add(design::kValueCharacters, f.Label8[0].Font);
    return captions;
}

// The captions as rows of a table, each text in each of its fonts once.
void captionRows() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    std::set<std::pair<QString, int>> seen;
    for (const Caption& c : everyCaption()) {
        const int key = c.font.pixelSize * 2 + (c.font.bold ? 1 : 0);
        if (!seen.insert({c.text, key}).second) continue;
        const QString name = QStringLiteral("%1 %2%3")
                                 .arg(c.text)
                                 .arg(c.font.pixelSize)
                                 .arg(c.font.bold ? QStringLiteral(" bold") : QString());
        QTest::newRow(qPrintable(name)) << c.text << int(c.font.pixelSize) << c.font.bold;
    }
}

QRawFont embeddedFace(int pixelSize) {
    QFile file(QString::fromLatin1(kDesignFontResource));
    if (!file.open(QIODevice::ReadOnly)) return QRawFont();
    return QRawFont(file.readAll(), pixelSize);
}

// A caption drawn in black on white, as the window draws text, on a device of `ratio` device
// pixels to a pixel.
QImage drawn(const QString& text, const QFont& font, int ratio = 1) {
    const QFontMetrics metrics(font);
    QImage img(QSize(metrics.horizontalAdvance(text) + 8, metrics.height() + 8) * ratio,
               QImage::Format_RGB32);
    img.setDevicePixelRatio(ratio);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QPoint(4, 4 + metrics.ascent()), text);
    return img;
}

// How far a pixel of the build's bold may be from Qt's own of the original, of 255.
constexpr int kBoldGreyLevels = 16;

// How much black the text put down, in whole device pixels' worth.
double ink(const QImage& img) {
    double sum = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) sum += 255 - qGray(img.pixel(x, y));
    return sum / 255;
}

// The window in the states whose pictures are compared: as it starts, and with the whole figure,
// its values and the controls that the figure enables.
const char* const kScenes[] = {"start", "figure"};

QImage scene(const QString& name) {
    MainWindow w;
    if (!shown(w)) return QImage();
    if (name == QLatin1String("figure"))
        for (const char* caption : {"ＤＥ", "長さ１", "長さ２", "ＤＦ", "Hint1", "Hint2"})
            click(w, QString::fromUtf8(caption));
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A machine with DejaVu alone: the fontconfig configuration that the build wrote.
const QString kDejaVuOnly = QStringLiteral(VELMORA_DEJAVU_ONLY_FONTCONFIG);
const QString kArtifacts = QStringLiteral(VELMORA_FONT_ARTIFACTS);

// Run as `font_test --scenes DIR`: writes every scene as DIR/NAME.png; exits 3 when a Japanese
// face other than the embedded one is installed, as the picture would then prove nothing.
int writeScenes(const QString& dir) {
    for (const QString& family : QFontDatabase::families(QFontDatabase::Japanese)) {
        if (family == QString::fromUtf8(kDesignFamily)) continue;
        std::fprintf(stderr, "a Japanese face is installed: %s\n", qPrintable(family));
        return 3;
    }
    for (const char* name : kScenes) {
        const QImage img = scene(QString::fromLatin1(name));
        if (img.isNull() || !img.save(dir + QLatin1Char('/') + name + QStringLiteral(".png")))
            return 1;
    }
    return 0;
}

}  // namespace

class FontTest : public QObject {
    Q_OBJECT

  private slots:
    void embeddedFaceIsAddedUnderTheDesignFamily() {
        QVERIFY(addDesignFont());
        QVERIFY(QFontDatabase::families().contains(QString::fromUtf8(kDesignFamily)));
        const QRawFont face = embeddedFace(16);
        QVERIFY(face.isValid());
        QCOMPARE(face.familyName(), QString::fromUtf8(kDesignFamily));
    }

    void embeddedFaceHoldsEveryCaption_data() { captionRows(); }
    void embeddedFaceHoldsEveryCaption() {
        QFETCH(QString, text);
        QFETCH(int, pixelSize);
        const QRawFont face = embeddedFace(pixelSize);
        QVERIFY(face.isValid());
        for (const uint c : text.toUcs4())
            QVERIFY2(
                face.supportsCharacter(c),
                qPrintable(QStringLiteral("U+%1 of %2").arg(c, 4, 16, QLatin1Char('0')).arg(text)));
    }

    void everyCaptionIsInTheEmbeddedFaceAtItsDesignSize_data() { captionRows(); }
    void everyCaptionIsInTheEmbeddedFaceAtItsDesignSize() {
        QFETCH(QString, text);
        QFETCH(int, pixelSize);
        QFETCH(bool, bold);
        const QFont font = toQFont(FontSpec{static_cast<int16_t>(pixelSize), bold});
        const QFontInfo info(font);
        QCOMPARE(info.family(), QString::fromUtf8(kDesignFamily));
        QCOMPARE(info.pixelSize(), pixelSize);
        QCOMPARE(info.bold(), bold);
        const QFontMetrics metrics(font);
        for (const QChar c : text) QVERIFY2(metrics.inFont(c), qPrintable(text));
    }

    // A bold caption keeps its weight at every scale: its ink grows with its area, and it stays
    // half as heavy again as the regular. Qt's own bold of a face without one was dropped from 64
    // device pixels on: the value "9" at scale 2 had 0.73 of its ink.
    void boldCaptionsKeepTheirWeightAtEveryScale_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<int>("scale");
        const struct {
            const char* text;
            FontSpec font;
        } captions[] = {{"9", design::element(ElementId::Label8_2).font},
                        {"相似と比", design::kF24B},
                        {"Ａ", design::kLetterFont},
                        {"コピーを消去", design::kF12B}};
        for (const auto& c : captions)
            for (const int scale : {1, 2, 3, 5})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2 at %3")
                                             .arg(QString::fromUtf8(c.text))
                                             .arg(c.font.pixelSize)
                                             .arg(scale)))
                    << QString::fromUtf8(c.text) << int(c.font.pixelSize) << scale;
    }
    void boldCaptionsKeepTheirWeightAtEveryScale() {
        QFETCH(QString, text);
        QFETCH(int, pixelSize);
        QFETCH(int, scale);
        const auto font = [&](int pixels, bool bold) {
            return toQFont(FontSpec{static_cast<int16_t>(pixels), bold});
        };
        const double atOne = ink(drawn(text, font(pixelSize, true)));
        // As the controls draw on a screen of that ratio, and as gamen draws its labels: in a
        // font of that many times the pixels.
        const QImage bolds[] = {drawn(text, font(pixelSize, true), scale),
                                drawn(text, font(pixelSize * scale, true))};
        const QImage regulars[] = {drawn(text, font(pixelSize, false), scale),
                                   drawn(text, font(pixelSize * scale, false))};
        for (int way = 0; way < 2; ++way) {
            const double bold = ink(bolds[way]), regular = ink(regulars[way]);
            const double ratio = bold / (atOne * scale * scale);
            QVERIFY2(qAbs(ratio - 1) < 0.03,
                     qPrintable(QStringLiteral("%1 of the ink at scale 1, by area").arg(ratio)));
            QVERIFY2(bold > regular * 1.4,
                     qPrintable(QStringLiteral("bold %1, regular %2").arg(bold).arg(regular)));
        }
    }

    // The subset keeps IPAPGothic's outlines, metrics and hinting: every regular caption comes out
    // pixel for pixel as in the installed original, unhinted as the program draws it and hinted by
    // the face's own instructions. The bold, emboldened by the build where Qt emboldens the
    // original as it draws, comes out within a few levels of grey of it, with the same ink.
    void captionsLookAsInIPAPGothic_data() { captionRows(); }
    void captionsLookAsInIPAPGothic() {
        const QString original = QStringLiteral("IPAPGothic");
        if (!QFontDatabase::hasFamily(original)) QSKIP("IPAPGothic is not installed");
        QFETCH(QString, text);
        QFETCH(int, pixelSize);
        QFETCH(bool, bold);
        QFont embedded = toQFont(FontSpec{static_cast<int16_t>(pixelSize), bold});
        QFont installed = embedded;
        installed.setFamily(original);
        QCOMPARE(QFontInfo(installed).family(), original);
        if (bold) {
            const QImage ours = drawn(text, embedded), theirs = drawn(text, installed);
            QCOMPARE(ours.size(), theirs.size());
            int worst = 0;
            for (int y = 0; y < ours.height(); ++y)
                for (int x = 0; x < ours.width(); ++x)
                    worst =
                        std::max(worst, qAbs(qGray(ours.pixel(x, y)) - qGray(theirs.pixel(x, y))));
            const double ratio = ink(ours) / ink(theirs);
            QVERIFY2(
                worst <= kBoldGreyLevels && qAbs(ratio - 1) < 0.01,
                qPrintable(QStringLiteral("%1 levels apart, %2 of the ink").arg(worst).arg(ratio)));
            return;
        }
        for (const auto hinting : {embedded.hintingPreference(), QFont::PreferFullHinting}) {
            embedded.setHintingPreference(hinting);
            installed.setHintingPreference(hinting);
            QCOMPARE(drawn(text, embedded), drawn(text, installed));
        }
    }

    // The program run where DejaVu is the only installed font draws the same pixels as here, where
    // IPAPGothic is installed too. The pictures stay in the artifacts for a look.
    void windowLooksTheSameWithDejaVuAlone() {
        const QString dir =
            kArtifacts + QStringLiteral("/fonts-dpr%1").arg(qApp->devicePixelRatio());
        const QString alone = dir + QStringLiteral("/dejavu-only");
        const QString installed = dir + QStringLiteral("/installed");
        QVERIFY(QDir().mkpath(alone));
        QVERIFY(QDir().mkpath(installed));
        for (const char* name : kScenes) {
            QFile::remove(alone + QLatin1Char('/') + name + ".png");
            QFile::remove(dir + QStringLiteral("/difference-") + name + ".png");
        }

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("FONTCONFIG_FILE"), kDejaVuOnly);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--scenes"), alone});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);

        for (const char* name : kScenes) {
            const QString file = QLatin1Char('/') + QString::fromLatin1(name) + ".png";
            const QImage there = QImage(alone + file).convertToFormat(QImage::Format_RGB32);
            QVERIFY2(!there.isNull(), name);
            const QImage here = scene(QString::fromLatin1(name));
            QVERIFY(here.save(installed + file));
            QCOMPARE(there.size(), here.size());
            int differ = 0;
            QImage diff(here.size(), QImage::Format_RGB32);
            for (int y = 0; y < here.height(); ++y) {
                for (int x = 0; x < here.width(); ++x) {
                    const bool same = here.pixel(x, y) == there.pixel(x, y);
                    differ += same ? 0 : 1;
                    diff.setPixel(x, y, same ? qRgb(255, 255, 255) : qRgb(255, 0, 0));
                }
            }
            if (differ > 0) diff.save(dir + QStringLiteral("/difference-") + name + ".png");
            QVERIFY2(differ == 0, qPrintable(QStringLiteral("%1: %2 pixels differ, see %3")
                                                 .arg(QString::fromLatin1(name))
                                                 .arg(differ)
                                                 .arg(dir)));
        }
    }
};

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    installDesignFonts();  // as the program does
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 3 && args[1] == QLatin1String("--scenes")) return writeScenes(args[2]);
    FontTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "font_test.moc"
