// The teacher's board in the window: undo and redo of the ink by their controls and keys, each
// compared by pixels with the same strokes drawn anew; and the board as a picture, saved and
// copied, compared with what gamen shows.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <vector>

#include "app/board_announcer.h"
#include "app/view_panel.h"
#include "app_test_support.h"
#include "interaction/board.h"
#include "interaction/key_guide.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

struct Stroke {
    const char* pen;  // the pen's accessible name
    std::vector<QPoint> way;
};
// Of every pen, crossing each other, the erasers across the colours.
const std::vector<Stroke> kStrokes = {
    {"細字 赤色", {{100, 100}, {300, 140}, {420, 260}}},
    {"太字 青色", {{120, 200}, {260, 90}, {280, 95}}},
    {"太字 消しゴム", {{90, 120}, {320, 150}}},
    {"細字 黄色", {{200, 60}, {210, 300}}},
    {"太字 赤色", {{150, 250}, {400, 240}}},
    {"細字 青色", {{500, 100}, {520, 400}}},
    {"太字 黄色", {{480, 300}, {600, 320}}},
    {"細字 消しゴム", {{250, 95}, {250, 260}, {520, 250}}},
};

QAbstractButton* pen(MainWindow& w, const char* name) {
    for (QAbstractButton* b : w.findChildren<QAbstractButton*>())
        if (b->accessibleName() == QString::fromUtf8(name)) return b;
    return nullptr;
}

void draw(MainWindow& w, const Stroke& s) {
    QTest::mouseClick(pen(w, s.pen), Qt::LeftButton);
    GamenView* g = w.gamen();
    const auto at = [g](QPoint p) { return g->fromSurface(QPointF(p)).toPoint(); };
    QTest::mousePress(g, Qt::LeftButton, {}, at(s.way[0]));
    for (size_t i = 1; i < s.way.size(); ++i) {
        QMouseEvent move(QEvent::MouseMove, QPointF(at(s.way[i])), g->mapToGlobal(at(s.way[i])),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(g, &move);
    }
    QTest::mouseRelease(g, Qt::LeftButton, {}, at(s.way.back()));
}

// gamen as the screen shows it, once every repaint is done.
QImage screen(MainWindow& w) {
    QCoreApplication::processEvents();
    return w.gamen()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A fresh window with the memo on and these strokes drawn.
struct Anew {
    explicit Anew(const std::vector<int>& strokes) {
        shown(w);
        click(w, "メモ");
        for (int i : strokes) draw(w, kStrokes[size_t(i)]);
    }
    MainWindow w;
};

}  // namespace

class BoardTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        window_ = std::make_unique<MainWindow>();
        QVERIFY(shownActive(*window_));
    }
    void cleanup() { window_.reset(); }

    // Steps by keys and by the controls: 'z' Ctrl+Z, 'Z' Ctrl+Shift+Z, 'y' Ctrl+Y, 'u' and 'r'
    // the controls, '0' to '7' a stroke, 'c' 初期画面 and the memo on again.
    void stepsGiveTheStrokesDrawnAnew_data() {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<std::vector<int>>("left");
        QTest::newRow("undo by key") << "012z" << std::vector<int>{0, 1};
        QTest::newRow("undo the eraser, redo") << "0123zzZ" << std::vector<int>{0, 1, 2};
        QTest::newRow("redo by Ctrl+Y") << "01234567zzzyy" << std::vector<int>{0, 1, 2, 3, 4, 5, 6};
        QTest::newRow("by the controls") << "0123uuur" << std::vector<int>{0, 1};
        QTest::newRow("a new stroke drops the redo") << "0123uu4ZZr" << std::vector<int>{0, 1, 4};
        QTest::newRow("all back and again")
            << "01234567zzzzzzzzZZZZZZZZ" << std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7};
        QTest::newRow("初期画面 clears the history") << "012czZ4" << std::vector<int>{4};
    }
    void stepsGiveTheStrokesDrawnAnew() {
        QFETCH(QString, steps);
        QFETCH(std::vector<int>, left);
        MainWindow& w = *window_;
        click(w, "メモ");
        QPushButton* undo = w.boardButton(BoardCommand::Undo);
        QPushButton* redo = w.boardButton(BoardCommand::Redo);
        for (const QChar c : steps) {
            const char k = c.toLatin1();
            if (k == 'z') QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
            if (k == 'Z') QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            if (k == 'y') QTest::keyClick(&w, Qt::Key_Y, Qt::ControlModifier);
            if (k == 'u') QTest::mouseClick(undo, Qt::LeftButton);
            if (k == 'r') QTest::mouseClick(redo, Qt::LeftButton);
            if (k == 'c') {
                click(w, "初期画面");
                click(w, "メモ");
            }
            if (k >= '0' && k <= '7') draw(w, kStrokes[size_t(k - '0')]);
        }
        Anew anew(left);
        QCOMPARE(screen(w), screen(anew.w));
        QCOMPARE(w.gamen()->picture(2), anew.w.gamen()->picture(2));
        QCOMPARE(undo->isEnabled(), !left.empty());
    }

    // Shown only with the memo pen on, enabled while there is a step to take.
    void theControlsFollowThePen() {
        MainWindow& w = *window_;
        QPushButton* undo = w.boardButton(BoardCommand::Undo);
        QPushButton* redo = w.boardButton(BoardCommand::Redo);
        QVERIFY(!undo->isVisible() && !redo->isVisible());
        QVERIFY(w.boardButton(BoardCommand::SavePicture)->isVisible());
        click(w, "メモ");
        QVERIFY(undo->isVisible() && !undo->isEnabled() && !redo->isEnabled());
        draw(w, kStrokes[0]);
        QVERIFY(undo->isEnabled());
        QTest::mouseClick(undo, Qt::LeftButton);
        QVERIFY(!undo->isEnabled() && redo->isEnabled());
        // Clear of everything the design places.
        for (QAbstractButton* b : w.findChildren<QAbstractButton*>())
            if (b != undo && b->isVisible())
                QVERIFY2(!b->geometry().intersects(undo->geometry()), qPrintable(b->text()));
        QVERIFY(!w.gamen()->geometry().intersects(
            w.boardButton(BoardCommand::CopyPicture)->geometry()));
    }

    // The step's text is what the control is then described as, for a screen reader, and what the
    // window's notification says, wherever the focus is.
    void aStepIsTold() {
        MainWindow& w = *window_;
        click(w, "メモ");
        draw(w, kStrokes[0]);
        draw(w, kStrokes[1]);
        const auto told = [&w](BoardCommand c) {
            return QAccessible::queryAccessibleInterface(w.boardButton(c))
                ->text(QAccessible::Description);
        };
        QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(told(BoardCommand::Undo), QString("元に戻しました。あと1回戻せます"));
        QTest::keyClick(&w, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(told(BoardCommand::Redo), QString("やり直しました。これ以上はやり直せません"));
        QCOMPARE(w.announcer()->said(), told(BoardCommand::Redo));
        QAccessibleInterface* notification = QAccessible::queryAccessibleInterface(w.announcer());
        QCOMPARE(notification->role(), QAccessible::Notification);
        QCOMPARE(notification->text(QAccessible::Name), told(BoardCommand::Redo));
    }

    // What gamen shows at ratio 2, the drawing area alone, with ink of every pen; at any other
    // ratio the same picture all the same.
    void thePictureIsGamenAtRatioTwo() {
        MainWindow& w = *window_;
        click(w, "ＤＥ");
        click(w, "長さ２");
        click(w, "ＤＦ");
        click(w, "Hint2");
        click(w, "メモ");
        for (const Stroke& s : kStrokes) draw(w, s);
        const QImage picture = w.gamen()->picture(2);
        QCOMPARE(picture.size(), QSize(1578, 1274));
        // The run at ratio 2 compares the picture with the screen.
        if (qgetenv("QT_SCALE_FACTOR") == "2")
            QVERIFY(w.devicePixelRatioF() == 2 && w.scale() == 1);
        if (w.devicePixelRatioF() == 2 && w.scale() == 1) {
            const QImage shown = screen(w);
            QImage area = shown.copy(4, 4, 1578, 1274);
            area.setDevicePixelRatio(1);
            QCOMPARE(area, picture);
        }
        Anew anew({0, 1, 2, 3, 4, 5, 6, 7});
        QVERIFY(anew.w.gamen()->picture(2) != picture);  // the figure is in it
    }

    void copyPutsThePictureOnTheClipboard() {
        MainWindow& w = *window_;
        click(w, "メモ");
        draw(w, kStrokes[1]);  // the press gives gamen the focus
        QApplication::clipboard()->clear();
        QVERIFY(w.gamen()->hasFocus());
        QTest::keyClick(w.gamen(), Qt::Key_C, Qt::ControlModifier);
        const QImage picture = w.gamen()->picture(2);
        QCOMPARE(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), picture);
        QApplication::clipboard()->clear();
        // Ctrl+C elsewhere copies nothing; the control does.
        w.boardButton(BoardCommand::Undo)->setFocus();
        QTest::keyClick(w.boardButton(BoardCommand::Undo), Qt::Key_C, Qt::ControlModifier);
        QVERIFY(QApplication::clipboard()->image().isNull());
        QTest::mouseClick(w.boardButton(BoardCommand::CopyPicture), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), picture);
    }

    // Asked where, from the pictures folder under the lesson's name and the minute; the file is
    // the picture of the board as it was at the click.
    void saveAsksWhereAndWritesThePicture() {
        MainWindow& w = *window_;
        click(w, "メモ");
        draw(w, kStrokes[0]);
        const QImage picture = w.gamen()->picture(2);
        QTest::mouseClick(w.boardButton(BoardCommand::SavePicture), Qt::LeftButton);
        QFileDialog* dialog = w.findChild<QFileDialog*>();
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        if (!QDir(folder).exists()) folder = QDir::homePath();
        QCOMPARE(dialog->directory().absolutePath(), QDir(folder).absolutePath());
        const QStringList chosen = dialog->selectedFiles();
        QCOMPARE(chosen.size(), 1);
        QVERIFY2(QFileInfo(chosen[0]).fileName().contains(
                     QRegularExpression("^相似と比-20\\d\\d-\\d\\d-\\d\\d-\\d{4}\\.png$")),
                 qPrintable(chosen[0]));
        draw(w, kStrokes[1]);  // after the click: not in the picture
        QTemporaryDir dir;
        const QString path = dir.filePath("board.png");
        dialog->selectFile(path);
        QMetaObject::invokeMethod(dialog, "accept");
        QTRY_VERIFY(QFileInfo::exists(path));
        QCOMPARE(QImage(path).convertToFormat(QImage::Format_RGB32), picture);
    }

    // ? and F1 open the list of keys, the model's lines as they are; Escape closes it and the focus
    // is where it was.
    void theKeysListOpensAndClosesByKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("F1") << int(Qt::Key_F1) << int(Qt::NoModifier);
        QTest::newRow("?") << int(Qt::Key_Question) << int(Qt::ShiftModifier);
    }
    void theKeysListOpensAndClosesByKeys() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        MainWindow& w = *window_;
        click(w, "メモ");
        w.boardButton(BoardCommand::SavePicture)->setFocus(Qt::TabFocusReason);
        QWidget* before = QApplication::focusWidget();
        QStringList shown;
        bool modal = false;
        QTimer::singleShot(0, &w, [&] {
            QDialog* list = w.keyGuide();
            if (!list) return;
            modal = list->isModal() && list->isVisible();
            for (const QLabel* label : list->findChildren<QLabel*>()) shown << label->text();
            QTest::keyClick(list, Qt::Key_Escape);
        });
        QTest::keyClick(&w, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(modal);
        QStringList expected;
        for (const KeyGuideSection& s : KeyGuide()) {
            expected << QString::fromStdString(s.title);
            for (const KeyGuideLine& l : s.lines)
                expected << QString::fromStdString(KeysText(l)) << QString::fromStdString(l.does);
        }
        QCOMPARE(shown, expected);
        QVERIFY(!w.keyGuide());
        QTRY_COMPARE(QApplication::focusWidget(), before);
    }

    // キーの使い方 in the 表示 panel, by keys and by pointer: the panel closes, the list opens, and
    // Escape or 閉じる closes it with the focus back on 表示.
    void thePanelsRowOpensTheKeysList_data() {
        QTest::addColumn<bool>("byKeys");
        QTest::newRow("by keys, closed by Escape") << true;
        QTest::newRow("by pointer, closed by 閉じる") << false;
    }
    void thePanelsRowOpensTheKeysList() {
        QFETCH(bool, byKeys);
        MainWindow& w = *window_;
        QPushButton* view = w.viewButton();
        if (byKeys) {
            view->setFocus(Qt::TabFocusReason);
            QTest::keyClick(view, Qt::Key_Space);
        } else {
            QTest::mouseClick(view, Qt::LeftButton);
        }
        QTRY_VERIFY(w.viewPanel()->isVisible());
        QPushButton* row = nullptr;
        for (QPushButton* b : w.viewPanel()->findChildren<QPushButton*>())
            if (b->text() == QString("キーの使い方")) row = b;
        QVERIFY(row);
        bool listed = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, &w, [&] {
            QDialog* list = w.keyGuide();
            if (!list || !list->isVisible() || listed) return;
            listed = list->isModal() && !w.viewPanel()->isVisible() &&
                     list->windowTitle() == QString("キーの使い方");
            if (byKeys) {
                QTest::keyClick(list, Qt::Key_Escape);
            } else {
                for (QPushButton* b : list->findChildren<QPushButton*>())
                    if (b->text() == QString("閉じる")) QTest::mouseClick(b, Qt::LeftButton);
            }
        });
        watch.start(10);
        if (byKeys) {
            // Past the language's row and ふりがな, the settings below the colours.
            for (int i = 0; i < 3; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), row);
            QTest::keyClick(row, Qt::Key_Space);
        } else {
            QTest::mouseClick(row, Qt::LeftButton);
        }
        QTRY_VERIFY(listed);
        QTRY_VERIFY(!w.keyGuide());
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(view));
        QVERIFY(!w.viewPanel()->isVisible());
    }

  private:
    std::unique_ptr<MainWindow> window_;
};

QTEST_MAIN(BoardTest)
#include "board_test.moc"
