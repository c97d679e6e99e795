// Scale factors below 1, which Qt's widgets cannot draw at, are taken as 1 in every form that Qt
// itself reads.
#include <QtTest>

#include "app/scale_factors.h"

using namespace velmora;

// Checks two functions on plain byte arrays: one that raises scale factors lying between 0 and 1,
// and one that works out the factor for a single screen. Each slot ending in _data fills a table,
// and QtTest then runs the slot of the same name once per row, where QFETCH reads the columns by
// name. The slots share no state, so rows can be added or reordered freely.
class ScaleFactorsTest : public QObject {
    Q_OBJECT

  private slots:
    void factorsBelowOneBecomeOne_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("raised");  // null: left as it is
        QTest::newRow("below one") << QByteArray("0.75") << QByteArray("1");
        QTest::newRow("with a plus") << QByteArray("+0.5") << QByteArray("1");
        QTest::newRow("spaces around") << QByteArray(" 0.5 ") << QByteArray("1");
        QTest::newRow("exponent") << QByteArray("5e-1") << QByteArray("1");
        QTest::newRow("one") << QByteArray("1") << QByteArray();
        QTest::newRow("above one") << QByteArray("1.25") << QByteArray();
        // Zero and negative values are below 1 too, yet they give null: only factors between 0 and
        // 1 are raised.
        QTest::newRow("zero") << QByteArray("0") << QByteArray();
        QTest::newRow("negative") << QByteArray("-0.5") << QByteArray();
        QTest::newRow("not a number") << QByteArray("abc") << QByteArray();
        QTest::newRow("a decimal comma") << QByteArray("0,5") << QByteArray();
        QTest::newRow("empty") << QByteArray("") << QByteArray();
        // One low entry is enough to get the whole list back, with the other entries and their
        // order kept.
        QTest::newRow("screens in order") << QByteArray("2;0.5;1.5") << QByteArray("2;1;1.5");
        QTest::newRow("screens by name")
            << QByteArray("HDMI-1=0.5;eDP-1=1.5") << QByteArray("HDMI-1=1;eDP-1=1.5");
        QTest::newRow("screens all fine") << QByteArray("DP-2=2;1") << QByteArray();
    }
    void factorsBelowOneBecomeOne() {
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, raised);
        const QByteArray got = scaleFactorsAtLeastOne(value);
        // QByteArray's == takes null and empty as equal, so the comparison below cannot tell "left
        // as it is" from an empty result.
        QCOMPARE(got.isNull(), raised.isNull());
        QCOMPARE(got, raised);
    }

    // Qt's own factor for a screen: QT_SCALE_FACTOR times the screen's, found by name or place.
    void qtsFactorForAScreen_data() {
        QTest::addColumn<QByteArray>("scale");
        QTest::addColumn<QByteArray>("screens");
        QTest::addColumn<double>("factor");  // for screen 1, "eDP-1"
        QTest::newRow("none") << QByteArray() << QByteArray() << 1.0;
        QTest::newRow("scale") << QByteArray("1.5") << QByteArray() << 1.5;
        QTest::newRow("scale unreadable") << QByteArray("abc") << QByteArray() << 1.0;
        // Places count from 0, so screen 1 takes the second entry, 1.25.
        QTest::newRow("by place") << QByteArray() << QByteArray("2;1.25") << 1.25;
        // 2 times eDP-1's own 1.5 gives 3.
        QTest::newRow("by name") << QByteArray("2") << QByteArray("HDMI-1=3;eDP-1=1.5") << 3.0;
        QTest::newRow("another's") << QByteArray("2") << QByteArray("HDMI-1=3") << 2.0;
        // The only entry is for place 0; screen 1 has none and counts as 1.
        QTest::newRow("not in the list") << QByteArray() << QByteArray("2") << 1.0;
    }
    void qtsFactorForAScreen() {
        QFETCH(QByteArray, scale);
        QFETCH(QByteArray, screens);
        QFETCH(double, factor);
        QCOMPARE(qtScaleFactor(scale, screens, QStringLiteral("eDP-1"), 1), factor);
    }
};

// No application object is created, as neither function is given anything that needs one.
QTEST_APPLESS_MAIN(ScaleFactorsTest)
#include "scale_factors_test.moc"
