// The lesson's language in the window: chosen by --lang and kept for the next start, never taken
// from the system; once chosen, every caption, name and spoken text is its catalogue's.
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>
#include <map>

#include "app/board_announcer.h"
#include "app/language_choice.h"
#include "app/view_panel.h"
#include "app_test_support.h"
#include "interaction/accessible_text.h"
#include "interaction/key_guide.h"

using namespace velmora;
using namespace velmora::testing;

const QString kArtifacts = QStringLiteral(VELMORA_LANGUAGE_ARTIFACTS);

// The 言語 row names each language in itself, whatever the window's language.
const QStringList kLanguageNames = {QString::fromUtf8("日本語"),
                                    QString::fromUtf8("English"),
                                    QString::fromUtf8("Português (Brasil)"),
                                    QString::fromUtf8("简体中文"),
                                    QString::fromUtf8("Filipino"),
                                    QString::fromUtf8("Tiếng Việt"),
                                    QString::fromUtf8("Español"),
                                    QString::fromUtf8("한국어")};

// The languages whose every caption's characters the embedded face holds today: Hangul and some
// of the Chinese and Vietnamese letters wait for a face of their own.
bool faceHoldsCaptions(Language l) {
    return l != Language::ko && l != Language::zh_CN && l != Language::vi;
}

// Every control of the window with a caption, gamen and the board's commands and 表示 too.
QList<QWidget*> controlsOf(MainWindow& w) {
    QList<QWidget*> all;
    for (QWidget* c : w.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (qobject_cast<QLabel*>(c) || qobject_cast<QAbstractButton*>(c) || c == w.gamen())
            all << c;
    return all;
}

QString captionOf(const QWidget* c) {
    if (auto* label = qobject_cast<const QLabel*>(c)) return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(c)) return button->text();
    return {};
}

// The glyphs that the window's fonts set `caption` with, in `font`, fallbacks included: a glyph
// of index 0 is the face's empty box.
bool everyGlyphFound(const QString& caption, const QFont& font) {
    QTextLayout layout(caption, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    for (const QGlyphRun& run : layout.glyphRuns())
        for (const quint32 glyph : run.glyphIndexes())
            if (glyph == 0) return false;
    return true;
}

// Where a check box's or an option's style puts its indicator and its caption.
struct Parts {
    QRect box, words;
};
Parts partsOf(QWidget* c) {
    auto* button = qobject_cast<QAbstractButton*>(c);
    if (!button || qobject_cast<QPushButton*>(c)) return {};
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const bool radio = qobject_cast<QRadioButton*>(c);
    const QStyle* style = c->style();
    return {style->subElementRect(
                radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, c),
            style->subElementRect(
                radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, c)};
}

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

    // ふりがな by --furigana for that start alone, else as last switched in the panel, else off.
    void furiganaByTheOptionOrAsKept_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<bool>("on");
        QTest::newRow("nothing chosen") << QStringList{} << "" << false;
        QTest::newRow("by the option") << QStringList{"--furigana=on"} << "" << true;
        QTest::newRow("the option apart") << QStringList{"--furigana", "on"} << "off" << true;
        QTest::newRow("the option wins") << QStringList{"--furigana=off"} << "on" << false;
        QTest::newRow("kept") << QStringList{"-platform", "offscreen"} << "on" << true;
        QTest::newRow("a value of neither") << QStringList{"--furigana=yes"} << "off" << false;
        QTest::newRow("a value of neither, kept on") << QStringList{"--furigana"} << "on" << true;
    }
    void furiganaByTheOptionOrAsKept() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, kept);
        QFETCH(bool, on);
        QTemporaryDir folder;
        QSettings settings(folder.filePath("velmora.conf"), QSettings::IniFormat);
        if (!kept.isEmpty()) settings.setValue("furigana", kept);
        QCOMPARE(chooseFurigana(QStringList{"velmora"} + arguments, settings), on);
        QCOMPARE(settings.value("furigana").toString(), kept);  // the option is not kept
        keepFurigana(!on, settings);
        QCOMPARE(chooseFurigana({"velmora"}, settings), !on);
    }

    // Each language in turn, and back to Japanese: the captions and names are the catalogue's,
    // gamen's texts are the model's in that language, and so are the board's controls, what a
    // screen reader is told of an undo and a redo, and the list of keys.
    void everyTextFollowsTheLanguage() {
        MainWindow w;
        QVERIFY(shownActive(w));
        for (const char* c : {"ＤＥ", "長さ１", "長さ２"}) click(w, QString::fromUtf8(c));
        GamenView* g = w.gamen();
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
            // 表示, its panel's row and its profiles, and what a screen reader hears of it.
            const auto words = [language](Text t) { return QString::fromUtf8(text(t, language)); };
            QAbstractButton* view = control(w, words(Text::View));
            QVERIFY2(view, qPrintable(tag + ": no " + words(Text::View)));
            QCOMPARE(view->accessibleName(), words(Text::View));
            QCOMPARE(
                view->accessibleDescription(),
                words(Text::Colours) + words(Text::ChoiceSeparator) + words(Text::ProfileStandard));
            QStringList panel;
            for (const QAbstractButton* b : w.viewPanel()->findChildren<QAbstractButton*>())
                panel << b->text();
            for (const ProfileDesign& p : design::kProfiles)
                QVERIFY2(panel.contains(words(p.name)), qPrintable(tag + ": " + words(p.name)));
            // The rows' names are the language's; the languages keep their own names.
            QStringList rows;
            for (const QGroupBox* b : w.viewPanel()->findChildren<QGroupBox*>()) rows << b->title();
            QCOMPARE(rows, (QStringList{words(Text::Colours), words(Text::LanguageRow)}));
            QCOMPARE(w.viewPanel()->group(2)->button(0)->text(), words(Text::FuriganaRow));
            QCOMPARE(w.viewPanel()->group(2)->button(0)->accessibleName(),
                     words(Text::FuriganaRow));
            QStringList names;
            for (QAbstractButton* b : w.viewPanel()->group(1)->buttons()) names << b->text();
            QCOMPARE(names, kLanguageNames);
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

            for (const BoardCommandDesign& d : design::kBoardCommands)
                QCOMPARE(w.boardButton(d.id)->text(), QString::fromUtf8(text(d.caption, language)));
            // A stroke, undone and done again: the last undone stroke is gone at the next.
            const QString memo = QString::fromUtf8(design::caption(Control::Memo, language));
            click(w, memo);
            const QPoint from = g->fromSurface(QPointF(100, 100)).toPoint(),
                         to = g->fromSurface(QPointF(300, 140)).toPoint();
            QTest::mousePress(g, Qt::LeftButton, {}, from);
            QMouseEvent move(QEvent::MouseMove, QPointF(to), g->mapToGlobal(to), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(g, &move);
            QTest::mouseRelease(g, Qt::LeftButton, {}, to);
            QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(w.announcer()->said(), QString::fromUtf8(text(Text::UndoneAll, language)));
            QTest::keyClick(&w, Qt::Key_Y, Qt::ControlModifier);
            QCOMPARE(w.announcer()->said(), QString::fromUtf8(text(Text::RedoneAll, language)));
            QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
            click(w, memo);
            QCOMPARE(keyGuideShown(w), keyGuideOf(language));
        }
        QCOMPARE(control(w, QString::fromUtf8("コピーを消去"))->text(),
                 QString::fromUtf8("コピーを消去"));
    }

    // In every language and the pseudo-language, at the window's own size and at twice it: each
    // control inside the window, no two over each other (but the design's own pixel between two
    // pens), every caption whole in its control at no less than four fifths of the design's type,
    // and its glyphs in the face. Japanese keeps the design's places.
    void everyCaptionFitsItsControl_data() {
        QTest::addColumn<int>("language");
        for (size_t l = 0; l < kLanguageCount; ++l)
            QTest::newRow(kCatalogues[l].tag) << static_cast<int>(l);
    }
    void everyCaptionFitsItsControl() {
        QFETCH(int, language);
        const Language l = static_cast<Language>(language);
        MainWindow w;
        QVERIFY(shown(w));
        w.setLanguage(l);
        const CaptionFit fit = w.captionFit();
        QVERIFY(fit.fits);
        for (size_t i = 0; i < kFitCount; ++i) {
            QVERIFY(fit.controls[i].type >= design::kLeastType);
            if (l != Language::ja) continue;
            const Rect& d = fitDesign(i).place;
            const Rect& f = fit.controls[i].place;
            QCOMPARE(QRect(f.left, f.top, f.width, f.height),
                     QRect(d.left, d.top, d.width, d.height));
            QCOMPARE(fit.controls[i].type, 1.0f);
        }
        for (const QSize size : {QSize(1014, 700), QSize(2028, 1400)}) {
            w.resize(size);
            QCoreApplication::processEvents();
            const QString at = QStringLiteral(" at %1: ").arg(w.scale());
            const QList<QWidget*> all = controlsOf(w);
            QVERIFY(all.size() >= int(kFitCount));
            for (QWidget* c : all) {
                const QString what = kCatalogues[size_t(language)].tag + at + captionOf(c);
                QVERIFY2(w.rect().contains(c->geometry()), qPrintable(what));
                const QString caption = captionOf(c);
                if (caption.isEmpty()) continue;
                const qreal advance = QFontMetricsF(c->font()).horizontalAdvance(caption);
                if (qobject_cast<QLabel*>(c)) {
                    QVERIFY2(c->width() >= advance, qPrintable(what));
                } else if (qobject_cast<QPushButton*>(c)) {
                    QVERIFY2(c->width() - 2 * w.scale() >= advance, qPrintable(what));
                } else {
                    // The style draws a check box or option with the caption whole beside its
                    // indicator, which keeps at least what the design's room leaves it beside
                    // the style's spacing and a pixel.
                    const Parts parts = partsOf(c);
                    QVERIFY2(parts.words.width() >= advance && c->rect().contains(parts.words),
                             qPrintable(what));
                    const int spacing = c->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
                    QVERIFY2(parts.box.width() >= qFloor(design::kIndicatorRoom * w.scale()) -
                                                      spacing - qCeil(w.scale()),
                             qPrintable(what + QString(" %1").arg(parts.box.width())));
                }
                if (faceHoldsCaptions(l))
                    QVERIFY2(everyGlyphFound(caption, c->font()), qPrintable(what));
            }
            for (int i = 0; i < all.size(); ++i)
                for (int j = i + 1; j < all.size(); ++j) {
                    const QRect both = all[i]->geometry().intersected(all[j]->geometry());
                    const QString what = kCatalogues[size_t(language)].tag + at +
                                         captionOf(all[i]) + " and " + captionOf(all[j]);
                    // Two pens may share a pixel's row or column, as in the design.
                    QVERIFY2(
                        both.isEmpty() || std::min(both.width(), both.height()) <= qCeil(w.scale()),
                        qPrintable(what));
                    QVERIFY2(both.isEmpty() || (qobject_cast<QRadioButton*>(all[i]) &&
                                                qobject_cast<QRadioButton*>(all[j])),
                             qPrintable(what));
                }
        }
        w.resize(1014, 700);
        QCoreApplication::processEvents();
        const QString dir =
            kArtifacts + QStringLiteral("/languages-dpr%1/").arg(qApp->devicePixelRatio());
        QVERIFY(QDir().mkpath(dir));
        QVERIFY(w.grab().save(dir + kCatalogues[size_t(language)].tag + ".png"));
    }

    // ふりがな on: every caption with kanji has its readings, each a band of kana ink in the
    // control's colour above its run of kanji; the caption's own pixels are those that it has with
    // ふりがな off, wherever its control now stands, and no reading reaches another's caption or
    // gamen. Off again, the window has every pixel that it had.
    void furiganaDrawsEachReadingAboveItsKanji() {
        MainWindow w;
        QVERIFY(shown(w));
        click(w, QString::fromUtf8("ＤＥ"));  // some captions greyed, some not
        const QImage off = w.grab().toImage();
        std::map<Control, QRect> offLines;
        for (const ControlDesign& d : design::kControls)
            if (design::ruby(d.id).count) offLines[d.id] = w.captionPlace(d.id);
        QCOMPARE(offLines.size(), size_t(16));

        w.setFurigana(true);
        QCoreApplication::processEvents();
        const QImage on = w.grab().toImage();
        const qreal dpr = on.devicePixelRatio();
        const auto device = [dpr](const QRect& r) {
            return QRect(QPoint(qRound(r.left() * dpr), qRound(r.top() * dpr)),
                         QSize(qRound(r.width() * dpr), qRound(r.height() * dpr)));
        };
        const QRect gamen = device(w.gamen()->geometry());
        std::map<Control, int> readingsOf;
        for (const MainWindow::Reading& r : w.readings()) {
            ++readingsOf[r.control];
            const QRect line = w.captionPlace(r.control);
            const QString what = QString::fromUtf8(design::control(r.control).name) + " " + r.text;
            QVERIFY2(r.place.bottom() < line.top(), qPrintable(what + ": not above its caption"));
            // The band's middle stands over its caption.
            QVERIFY2(r.place.center().x() > line.left() && r.place.center().x() < line.right(),
                     qPrintable(what));
            // Kana ink in the caption's colour fills part of the band, and none of it is over gamen
            // or another control's caption.
            const QRect band = device(r.place);
            QVERIFY2(!band.intersects(gamen), qPrintable(what + ": over gamen"));
            for (const auto& [other, otherLine] : offLines)
                if (other != r.control)
                    QVERIFY2(!band.intersects(device(w.captionPlace(other))),
                             qPrintable(what + ": over another caption"));
            QWidget* widget = control(w, QString::fromUtf8(design::caption(r.control)));
            if (!widget)
                for (QLabel* label : w.findChildren<QLabel*>())
                    if (label->text() == QString::fromUtf8(design::caption(r.control)))
                        widget = label;
            QVERIFY2(widget, qPrintable(what));
            const QPalette::ColorRole role = design::control(r.control).kind == ControlKind::Button
                                                 ? QPalette::ButtonText
                                                 : QPalette::WindowText;
            const QColor ink = widget->palette().color(
                widget->isEnabled() ? QPalette::Normal : QPalette::Disabled, role);
            // Ink: nearer the caption's colour than the band's ground, its commonest colour.
            std::map<QRgb, int> colours;
            for (int y = band.top(); y <= band.bottom(); ++y)
                for (int x = band.left(); x <= band.right(); ++x) ++colours[on.pixel(x, y)];
            const QColor ground(
                std::max_element(colours.begin(), colours.end(), [](auto& a, auto& b) {
                    return a.second < b.second;
                })->first);
            const auto distance = [](const QColor& a, const QColor& b) {
                return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                       std::abs(a.blue() - b.blue());
            };
            int inked = 0;
            for (int y = band.top(); y <= band.bottom(); ++y)
                for (int x = band.left(); x <= band.right(); ++x) {
                    const QColor c = on.pixelColor(x, y);
                    inked += distance(c, ink) < distance(c, ground) ? 1 : 0;
                }
            // (け, at 6 pixels a reading, has two.)
            QVERIFY2(inked >= qRound(2 * dpr * dpr), qPrintable(what + ": no kana ink"));
        }
        for (const auto& [id, offLine] : offLines) {
            const Ruby ruby = design::ruby(id);
            int runs = 0;
            for (size_t i = 0; i < ruby.count; ++i) runs += *ruby.runs[i].reading ? 1 : 0;
            const QString name = QString::fromUtf8(design::control(id).name);
            QCOMPARE(readingsOf[id], runs);
            // The caption's own pixels, untouched, where its control now stands.
            const QRect was = device(offLine), now = device(w.captionPlace(id));
            QCOMPARE(now.size(), was.size());
            QVERIFY2(on.copy(now) == off.copy(was), qPrintable(name + ": its caption is covered"));
        }

        w.setFurigana(false);
        QCoreApplication::processEvents();
        QVERIFY(w.readings().empty());
        QVERIFY2(w.grab().toImage() == off, "ふりがな off is the window as it was");
    }

    // The panel's rows: each language named in itself, chosen by pointer; ふりがな a switch. Each
    // choice is told, to be kept.
    void thePanelChoosesTheLanguageAndFurigana() {
        MainWindow w;
        QVERIFY(shown(w));
        std::vector<Language> told;
        std::vector<bool> switched;
        w.languageChosen = [&](Language l) { told.push_back(l); };
        w.furiganaChosen = [&](bool on) { switched.push_back(on); };
        QButtonGroup* languages = w.viewPanel()->group(1);
        QCOMPARE(languages->buttons().size(), int(kLanguageCount) - 1);
        for (size_t l = 0; l + 1 < kLanguageCount; ++l)
            QCOMPARE(languages->button(int(l))->text(),
                     QString::fromUtf8(text(Text::LanguageName, static_cast<Language>(l))));
        QCOMPARE(languages->checkedId(), 0);
        QTest::mouseClick(languages->button(int(Language::vi)), Qt::LeftButton);
        QCOMPARE(w.language(), Language::vi);
        QCOMPARE(told, std::vector<Language>{Language::vi});
        QVERIFY(
            control(w, QString::fromUtf8(design::caption(Control::InitialScreen, Language::vi))));
        QAbstractButton* furigana = w.viewPanel()->group(2)->button(0);
        QCOMPARE(furigana->text(), QString::fromUtf8(text(Text::FuriganaRow, Language::vi)));
        QTest::mouseClick(furigana, Qt::LeftButton);
        QVERIFY(w.furigana());
        QVERIFY(w.readings().empty());  // none in Vietnamese
        QTest::mouseClick(languages->button(int(Language::ja)), Qt::LeftButton);
        QCOMPARE(w.readings().size(), size_t(18));
        QTest::mouseClick(furigana, Qt::LeftButton);
        QVERIFY(!w.furigana() && w.readings().empty());
        QCOMPARE(switched, (std::vector<bool>{true, false}));
        QCOMPARE(told, (std::vector<Language>{Language::vi, Language::ja}));
    }

    // In another language the captions have no readings, and the controls their design places.
    void furiganaLeavesOtherLanguagesAsTheyAre() {
        MainWindow w;
        QVERIFY(shown(w));
        w.setLanguage(Language::en);
        const QImage off = w.grab().toImage();
        w.setFurigana(true);
        QCoreApplication::processEvents();
        QVERIFY(w.readings().empty());
        QVERIFY(w.grab().toImage() == off);
        w.setLanguage(Language::ja);
        QCOMPARE(w.readings().size(), size_t(18));
    }

  private:
    // The list of keys that F1 opens: its title, then every text in it, top to bottom.
    static QStringList keyGuideShown(MainWindow& w) {
        QStringList shown;
        QTimer::singleShot(0, &w, [&] {
            QDialog* list = w.keyGuide();
            if (!list) return;
            shown << list->windowTitle();
            for (const QLabel* label : list->findChildren<QLabel*>()) shown << label->text();
            for (const QAbstractButton* b : list->findChildren<QAbstractButton*>())
                shown << b->text();
            QTest::keyClick(list, Qt::Key_Escape);
        });
        QTest::keyClick(&w, Qt::Key_F1);
        if (!QTest::qWaitForWindowActive(&w)) return {"the window not active again"};
        return shown;
    }

    // The same from the catalogue of `language`: the stops' parts start with their names.
    static QStringList keyGuideOf(Language language) {
        QStringList texts{QString::fromUtf8(text(Text::KeyGuide, language))};
        const std::vector<KeyGuideSection> guide = KeyGuide(language);
        for (const KeyStop stop : {KeyStop::DE, KeyStop::Copy}) {
            const std::string& title = guide[static_cast<size_t>(stop)].title;
            if (title.rfind(StopName(stop, language), 0) != 0) return {"no stop's name"};
        }
        for (const KeyGuideSection& s : guide) {
            texts << QString::fromStdString(s.title);
            for (const KeyGuideLine& l : s.lines)
                texts << QString::fromStdString(KeysText(l, language))
                      << QString::fromStdString(l.does);
        }
        return texts << QString::fromUtf8(text(Text::KeyGuideClose, language));
    }
};

QTEST_MAIN(LanguageTest)
#include "language_test.moc"
