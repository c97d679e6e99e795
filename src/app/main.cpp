// Velmora: a teaching aid for similar figures and ratios.
#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>

#include "app/fonts.h"
#include "app/main_window.h"

namespace {

// One size is enough: the window manager scales the one it is given, and desktops take larger ones
// from the menu entry's icon theme. Named as PNG rather than guessed, it goes straight to Qt's own
// decoder; guessing loaded and asked every image plugin first.
QIcon windowIcon() {
    QImageReader reader(QStringLiteral(":/icons/org.velmora.Velmora-48.png"), "png");
    reader.setAutoDetectImageFormat(false);
    return QIcon(QPixmap::fromImage(reader.read()));
}

}  // namespace

int main(int argc, char* argv[]) {
    // Every pointer move is one handler call: a memo stroke follows the hand, not a merged path.
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.velmora.Velmora"));
    QApplication::setWindowIcon(windowIcon());
    velmora::installDesignFonts();

    velmora::MainWindow window;
    window.show();
    return app.exec();
}
