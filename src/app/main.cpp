// Velmora: a teaching aid for similar figures and ratios.
#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>

#include <strings.h>
#include <xcb/xcb.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/fonts.h"
#include "app/main_window.h"
#include "figure/design.h"

namespace {

// One size is enough: the window manager scales the one it is given, and desktops take larger ones
// from the menu entry's icon theme. Named as PNG rather than guessed, it goes straight to Qt's own
// decoder; guessing loaded and asked every image plugin first.
QIcon windowIcon() {
    QImageReader reader(QStringLiteral(":/icons/org.velmora.Velmora-48.png"), "png");
    reader.setAutoDetectImageFormat(false);
    return QIcon(QPixmap::fromImage(reader.read()));
}

// The value of a Qt option, given as "-name value" or "--name value" as Qt takes it; or null.
const char* qtOption(int argc, char* argv[], const char* name) {
    for (int i = 1; i + 1 < argc; ++i) {
        const char* arg = argv[i];
        if (arg[0] == '-' && arg[1] == '-') ++arg;
        if (std::strcmp(arg, name) == 0) return argv[i + 1];
    }
    return nullptr;
}

// Whether Qt will open an X display and try nothing else. A platform chosen by -platform or
// QT_QPA_PLATFORM (offscreen for the tests) may need no display; in a Wayland session Qt tries
// Wayland first, and what happens then is Qt's to tell. Qt matches plugin names in any case.
bool qtUsesXcbOnly(int argc, char* argv[]) {
    const char* platform = qtOption(argc, argv, "-platform");
    if (platform == nullptr) platform = std::getenv("QT_QPA_PLATFORM");
    if (platform == nullptr || *platform == '\0') {
        const char* session = std::getenv("XDG_SESSION_TYPE");
        return std::getenv("WAYLAND_DISPLAY") == nullptr &&
               (session == nullptr || std::strcmp(session, "wayland") != 0);
    }
    return strcasecmp(platform, "xcb") == 0 || strncasecmp(platform, "xcb:", 4) == 0;
}

// Qt aborts when it cannot open the X display, advising a reinstall. Open it first (the one of
// -display, as Qt does, or of DISPLAY), and if that fails say which one in a single line.
bool xDisplayOpens(int argc, char* argv[]) {
    const char* name = qtOption(argc, argv, "-display");
    xcb_connection_t* connection = xcb_connect(name, nullptr);
    const bool opened = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    if (opened) return true;
    if (name == nullptr) name = std::getenv("DISPLAY");
    if (name == nullptr) {
        std::fputs(
            "velmora: X ディスプレイを開けません（DISPLAY が設定されていません）/ "
            "cannot open an X display: DISPLAY is not set\n",
            stderr);
        return false;
    }
    std::string shown(name);
    for (char& c : shown) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';  // keep it one line
    }
    std::fprintf(stderr,
                 "velmora: X ディスプレイ「%s」を開けません / cannot open X display \"%s\"\n",
                 shown.c_str(), shown.c_str());
    return false;
}

// Qt's widgets cannot draw at a global scale factor below 1: they are laid out at that scale but
// painted at 1, so the right of the window stays black and repaints land beside their place. The
// window scales the lesson to any size it is given, so such a factor is taken as 1.
void keepScaleFactorAtLeastOne() {
    const char* text = std::getenv("QT_SCALE_FACTOR");
    if (text == nullptr) return;
    double factor = 0;
    const char* end = text + std::strlen(text);
    const auto [stop, error] = std::from_chars(text, end, factor);
    if (error != std::errc() || stop != end || !(factor > 0 && factor < 1)) return;
    std::fprintf(stderr,
                 "velmora: QT_SCALE_FACTOR %s は 1 未満なので 1 として表示します（ウィンドウは"
                 "小さくできます）/ QT_SCALE_FACTOR %s is below 1 and is taken as 1 (the window "
                 "can be made smaller instead)\n",
                 text, text);
    qputenv("QT_SCALE_FACTOR", "1");
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qtUsesXcbOnly(argc, argv) && !xDisplayOpens(argc, argv)) return 1;
    keepScaleFactorAtLeastOne();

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
