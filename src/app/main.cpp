// Velmora: a teaching aid for similar figures and ratios.
#include <QApplication>
#include <QIcon>

#include "app/fonts.h"
#include "app/main_window.h"

int main(int argc, char* argv[]) {
    // Every pointer move is one handler call: a memo stroke follows the hand, not a merged path.
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.velmora.Velmora"));
    QApplication::setFont(velmora::toQFont(velmora::FontSpec{9, 12, false}));
    QIcon icon;
    for (const char* size : {"48", "256"})
        icon.addFile(QStringLiteral(":/icons/org.velmora.Velmora-%1.png").arg(QLatin1String(size)));
    QApplication::setWindowIcon(icon);

    velmora::MainWindow window;
    window.show();
    return app.exec();
}
