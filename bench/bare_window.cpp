// A bare Qt window of the program's size and colour: what start-up costs without the program.
// With the argument "text" it also shows one line of Japanese text in the default font, which
// brings in the font system that the bare window never touches.
#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstring>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    QPalette pal = window.palette();
    pal.setColor(QPalette::Window, QColor(192, 255, 192));
    window.setPalette(pal);
    window.setAutoFillBackground(true);
    window.resize(1014, 700);
    if (argc > 1 && std::strcmp(argv[1], "text") == 0) {
        auto* label = new QLabel(QStringLiteral("相似と比"), &window);
        label->move(24, 8);
    }
    window.show();
    return app.exec();
}
