// Velmora: a teaching aid for similar figures and ratios.
#include <QApplication>

#include "app/fonts.h"
#include "app/main_window.h"

int main(int argc, char* argv[]) {
    // Every pointer move is one handler call: a memo stroke follows the hand, not a merged path.
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.velmora.Velmora"));
    QApplication::setFont(velmora::toQFont(velmora::FontSpec{9, 12, false}));

    velmora::MainWindow window;
    window.show();
    return app.exec();
}
