// The lesson's language in the window: chosen by --lang and kept for the next start, never taken
// from the system; once chosen, every caption, name and spoken text is its catalogue's.
#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QTemporaryDir>

#include "app/language_choice.h"
#include "app_test_support.h"
#include "interaction/accessible_text.h"

using namespace velmora;
using namespace velmora::testing;

class LanguageTest : public QObject {
    Q_OBJECT

  private slots:
    void theOptionChoosesAndTheChoiceIsKept_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("kept");  // before the start
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("keptAfter");
        QTest::addColumn<QString>("unknown");
        const auto row = [](const char* name, QStringList args, const char* kept, Language l,
                            const char* after, const char* unknown) {
            QTest::newRow(name) << (QStringList{"velmora"} + args) << QString(kept)
                                << static_cast<int>(l) << QString(after) << QString(unknown);
        };
        row("nothing chosen", {}, "", Language::ja, "", "");
        row("by the option", {"--lang", "en"}, "", Language::en, "en", "");
        row("with =, in any case", {"--lang=PT-br"}, "ko", Language::pt_BR, "pt-BR", "");
        row("kept from before", {"-platform", "offscreen"}, "ko", Language::ko, "ko", "");
        row("an unknown tag keeps the kept one", {"--lang", "xx"}, "es", Language::es, "es", "xx");
        row("an empty tag", {"--lang="}, "", Language::ja, "", "\"\"");
        row("the option without a value", {"--lang"}, "vi", Language::vi, "vi", "");
        row("a kept tag that is no more", {}, "tlh", Language::ja, "tlh", "");
        row("the first known of two", {"--lang", "xx", "--lang", "zh-hans"}, "", Language::zh_CN,
            "zh-Hans", "");
    }
    void theOptionChoosesAndTheChoiceIsKept() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, kept);
        QFETCH(int, language);
        QFETCH(QString, keptAfter);
        QFETCH(QString, unknown);
        QTemporaryDir folder;
        QSettings settings(folder.filePath("velmora.conf"), QSettings::IniFormat);
        if (!kept.isEmpty()) settings.setValue("language", kept);
        // The system's language is never the lesson's.
        qputenv("LANG", "en_US.UTF-8");
        qputenv("LANGUAGE", "en");
        const LanguageChoice choice = chooseLanguage(arguments, settings);
        QCOMPARE(static_cast<int>(choice.language), language);
        QCOMPARE(choice.unknown, unknown);
        QCOMPARE(settings.value("language").toString(), keptAfter);
    }

    // Each language in turn, and back to Japanese: the captions and names are the catalogue's,
    // and gamen's texts are the model's in that language.
    void everyTextFollowsTheLanguage() {
        MainWindow w;
        QVERIFY(shown(w));
        for (const char* c : {"ＤＥ", "長さ１", "長さ２"}) click(w, QString::fromUtf8(c));
        for (size_t l = 0; l <= kLanguageCount; ++l) {
            const Language language = static_cast<Language>(l % kLanguageCount);
            w.setLanguage(language);
            const QString tag = kCatalogues[l % kLanguageCount].tag;
            QStringList labels;
            for (const QLabel* label : w.findChildren<QLabel*>()) labels << label->text();
            for (const ControlDesign& d : design::kControls) {
                if (d.kind == ControlKind::Surface) continue;
                const QString caption = QString::fromUtf8(design::caption(d.id, language));
                const QString japanese = QString::fromUtf8(design::caption(d.id));
                if (d.kind == ControlKind::Label) {
                    QVERIFY2(labels.contains(caption), qPrintable(tag + " " + d.name));
                    QVERIFY(caption == japanese || !labels.contains(japanese));
                    continue;
                }
                const int nth = d.id >= Control::BoldRed && d.id <= Control::BoldEraser ? 1 : 0;
                QAbstractButton* button = control(w, caption, nth);
                QVERIFY2(button, qPrintable(tag + " " + d.name + ": no " + caption));
                QVERIFY(caption == japanese || !control(w, japanese));
                QCOMPARE(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name),
                         QString::fromUtf8(design::accessibleName(d.id, language)));
            }
            QAccessibleInterface* gamen = QAccessible::queryAccessibleInterface(w.gamen());
            QCOMPARE(gamen->text(QAccessible::Name),
                     QString::fromUtf8(design::accessibleName(Control::gamen, language)));
            QCOMPARE(gamen->text(QAccessible::Description),
                     QString::fromStdString(FigureDescription(w.form())));
            QVERIFY2(gamen->text(QAccessible::Description)
                         .startsWith(QString::fromUtf8(text(Text::Triangle, language))),
                     qPrintable(tag));
            QAccessibleInterface* de = gamen->child(0);
            QVERIFY(de);
            QCOMPARE(de->text(QAccessible::Name),
                     QString::fromUtf8(StopName(KeyStop::DE, language)));
            QCOMPARE(de->text(QAccessible::Value),
                     QString::fromStdString(StopValueText(w.form(), KeyStop::DE)));
            QVERIFY(de->text(QAccessible::Value).contains(QString::fromUtf8("ＡＤ＝6")));
        }
        QCOMPARE(control(w, QString::fromUtf8("コピーを消去"))->text(),
                 QString::fromUtf8("コピーを消去"));
    }
};

QTEST_MAIN(LanguageTest)
#include "language_test.moc"
