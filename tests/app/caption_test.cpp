// Every caption's box and glyphs at the pixel ratios of a classroom's screens, against the table
// that the page is checked against too (tests/support/caption_boxes.json): the font at its size
// times the ratio, rounded; the box exactly the caption in that font, its baseline the face's
// ascent below its top; and where the glyphs lie in it, all in device pixels.
//
//   caption_test --table FILE   writes the table as the window measures it now
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainterPath>
#include <cstdio>
#include <cstring>

#include "app/fonts.h"
#include "app_test_support.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

const QString kTable = QStringLiteral(VELMORA_CAPTION_TABLE);
constexpr qreal kRatios[] = {1, 1.25, 1.5, 2};

// The captions of the figure's labels in their fonts: each label's as the lesson first shows it,
// and every character that a value can hold.
std::vector<LabelElement> everyCaption() {
    Form1 f;
    f.Form_Load();
    f.Command6_Click();
    f.Check1.Click();
    f.Check2.Click();
    std::vector<LabelElement> labels;
    const auto add = [&labels](const std::string& text, const FontSpec& font) {
        for (const LabelElement& l : labels)
            if (l.Caption.get() == text && l.Font.get() == font) return;
        LabelElement l;
        l.Caption = text;
        l.Font = font;
        labels.push_back(l);
    };
    for (const ElementDesign& e : design::kElements)
        if (e.kind == ElementKind::Label) add(f.label(e.id).Caption, f.label(e.id).Font);
    for (const char* value : {design::kValueCharacters, "3.2", "-1.1", "10.6"})
        add(value, f.Label8[0].Font);
    return labels;
}

// gamen at `ratio` device pixels to a pixel of the design, whatever the screen's own ratio.
void atRatio(MainWindow& w, qreal ratio) {
    w.gamen()->setScale(ratio / w.gamen()->devicePixelRatioF());
    w.gamen()->syncFromModel();
}

QJsonArray rect(const QRectF& r) {
    return {r.left(), r.top(), r.right(), r.bottom()};
}

// The extent of the caption's outlines, as the window draws them in its font, from the box's
// corner.
QRectF glyphs(const LabelElement& l, const GamenView::Caption& c) {
    QPainterPath outlines;
    outlines.addText(QPointF(0, c.ascent),
                     toQFont(FontSpec{int16_t(c.fontPixels), l.Font.get().bold}),
                     QString::fromStdString(l.Caption));
    return outlines.boundingRect();
}

QJsonObject row(qreal ratio, const LabelElement& l, const GamenView::Caption& c) {
    return {{"ratio", ratio},
            {"caption", QString::fromStdString(l.Caption)},
            {"pixels", l.Font.get().pixelSize},
            {"bold", l.Font.get().bold},
            {"font", c.fontPixels},
            {"box", QJsonArray{c.size.width(), c.size.height()}},
            {"ascent", c.ascent},
            {"glyphs", rect(glyphs(l, c))}};
}

int writeTable(const char* path) {
    MainWindow w;
    if (!shown(w)) return 1;
    QJsonArray rows;
    for (const qreal ratio : kRatios) {
        atRatio(w, ratio);
        for (const LabelElement& l : everyCaption())
            rows.append(row(ratio, l, w.gamen()->caption(l)));
    }
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::WriteOnly)) return 1;
    file.write(QJsonDocument(QJsonObject{{"rows", rows}}).toJson(QJsonDocument::Indented));
    return 0;
}

}  // namespace

class CaptionTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QFile file(kTable);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(kTable));
        rows_ = QJsonDocument::fromJson(file.readAll())["rows"].toArray();
        QVERIFY(!rows_.isEmpty());
    }

    // Each row of the table, drawn by the window at its ratio.
    void everyCaptionsBoxAndGlyphsAreTheTables_data() {
        QTest::addColumn<QJsonObject>("wanted");
        for (const QJsonValue& r : rows_) {
            const QJsonObject o = r.toObject();
            QTest::newRow(qPrintable(QStringLiteral("%1 at %2 %3px")
                                         .arg(o["caption"].toString())
                                         .arg(o["ratio"].toDouble())
                                         .arg(o["pixels"].toInt())))
                << o;
        }
    }
    void everyCaptionsBoxAndGlyphsAreTheTables() {
        QFETCH(QJsonObject, wanted);
        MainWindow w;
        QVERIFY(shown(w));
        const qreal ratio = wanted["ratio"].toDouble();
        atRatio(w, ratio);
        LabelElement l;
        l.Caption = wanted["caption"].toString().toStdString();
        l.Font = FontSpec{int16_t(wanted["pixels"].toInt()), wanted["bold"].toBool()};
        const GamenView::Caption& c = w.gamen()->caption(l);
        QCOMPARE(c.fontPixels, qRound(wanted["pixels"].toInt() * ratio));
        QCOMPARE(row(ratio, l, c), wanted);
        // And in surface pixels, as the model's places are.
        QCOMPARE(w.gamen()->captionSize(l) * ratio, c.size);
    }

    // Every caption of the figure at every ratio is in the table.
    void theTableHoldsEveryCaptionAtEveryRatio() {
        for (const qreal ratio : kRatios) {
            for (const LabelElement& l : everyCaption()) {
                bool found = false;
                for (const QJsonValue& r : rows_) {
                    const QJsonObject o = r.toObject();
                    found |= o["ratio"].toDouble() == ratio &&
                             o["caption"].toString().toStdString() == l.Caption.get() &&
                             o["pixels"].toInt() == l.Font.get().pixelSize;
                }
                QVERIFY2(found, qPrintable(QString::fromStdString(l.Caption)));
            }
        }
    }

  private:
    QJsonArray rows_;
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    installDesignFonts();
    if (argc == 3 && std::strcmp(argv[1], "--table") == 0) return writeTable(argv[2]);
    CaptionTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "caption_test.moc"
