// Velmora: a teaching aid for similar figures and ratios.
#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QSettings>

#include <strings.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "app/fonts.h"
#include "app/language_choice.h"
#include "app/main_window.h"
#include "app/scale_factors.h"
#include "figure/design.h"
#include "figure/profiles.h"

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

// `text` with its control characters as '?', to keep a message on one line.
std::string printable(std::string text) {
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    }
    return text;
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

// The language of the program's messages, as of its captions: see language_choice.h.
velmora::Language language = velmora::Language::ja;

// One line on the terminal: `text` with each "{}" filled by the next of `values`, in the program's
// language, then in English for whoever reads the log.
void say(velmora::Text text, std::initializer_list<std::string> values = {}) {
    const auto filled = [&](velmora::Language in) {
        std::string line = velmora::text(text, in);
        size_t at = 0;
        for (const std::string& value : values) {
            at = line.find("{}", at);
            if (at == std::string::npos) break;
            line.replace(at, 2, value);
            at += value.size();
        }
        return line;
    };
    std::string line = "velmora: " + filled(language);
    if (language != velmora::Language::en) line += " / " + filled(velmora::Language::en);
    std::fputs((line + "\n").c_str(), stderr);
}

// Qt aborts when it cannot open the X display or its screen, advising a reinstall. Open it first
// (the one of -display, as Qt does, or of DISPLAY), and if that fails say which one in a single
// line.
bool xDisplayOpens(int argc, char* argv[]) {
    const char* name = qtOption(argc, argv, "-display");
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(name, &screen);
    const bool opened = xcb_connection_has_error(connection) == 0 &&
                        screen < xcb_setup_roots_length(xcb_get_setup(connection));
    xcb_disconnect(connection);
    if (opened) return true;
    if (name == nullptr) name = std::getenv("DISPLAY");
    if (name == nullptr)
        say(velmora::Text::NoDisplaySet);
    else
        say(velmora::Text::DisplayNotOpened, {printable(name)});
    return false;
}

// Whether the Wayland compositor still takes connections on its socket, as a client finds it.
bool waylandCompositorThere() {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    std::string path = name && *name ? name : "wayland-0";
    if (path[0] != '/') {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (!runtime) return false;
        path = std::string(runtime) + '/' + path;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path)) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool there =
        connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return there;
}

// The display going away under the program: Qt says so in English and ends the program (on
// Wayland by a fatal message, that is an abort). Said in Japanese too, and ended with status 1.
// A compositor that is still there ended the connection itself, as it does for a request that it
// refuses, which Wayland's library has told above.
QtMessageHandler qtHandler = nullptr;

void onQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("The X11 connection broke"))) {
        say(velmora::Text::X11Lost);
    } else if (message.startsWith(QLatin1String("The Wayland connection"))) {
        say(waylandCompositorThere() ? velmora::Text::WaylandEnded : velmora::Text::WaylandLost);
    } else {
        if (qtHandler) qtHandler(type, context, message);
        return;
    }
    std::_Exit(1);
}

// A scale factor below 1 is taken as 1 (see scale_factors.h), and the user is told so.
void keepScaleFactorsAtLeastOne() {
    for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"}) {
        const QByteArray given = qgetenv(name);
        const QByteArray raised = velmora::scaleFactorsAtLeastOne(given);
        if (raised.isNull()) continue;
        say(velmora::Text::ScaleBelowOne, {name, printable(given.toStdString())});
        qputenv(name, raised);
    }
}

// The colour profile: the one that --colors names (--colors=projector, or --colors projector), else
// the one last chosen in the panel on this device, else the design's own. A name that is none of
// them is said, and left aside.
const velmora::ProfileDesign& startingProfile(const QStringList& args, const QSettings& kept) {
    const QString option = QStringLiteral("--colors");
    for (int i = 1; i < args.size(); ++i) {
        QString given;
        if (args[i].startsWith(option + QLatin1Char('='))) {
            given = args[i].mid(option.size() + 1);
        } else if (args[i] == option && i + 1 < args.size()) {
            given = args[i + 1];
        } else {
            continue;
        }
        if (const auto* p = velmora::ProfileByKey(given.toUtf8().constData())) return *p;
        const std::string shown = printable(given.toStdString());
        std::fprintf(stderr,
                     "velmora: --colors %s という配色はありません（standard、colour-vision、"
                     "projector）/ no colour profile \"%s\" (standard, colour-vision, projector)\n",
                     shown.c_str(), shown.c_str());
    }
    const QByteArray keptKey = kept.value(QStringLiteral("colors")).toString().toUtf8();
    if (const auto* p = velmora::ProfileByKey(keptKey.constData())) return *p;
    return velmora::design::profile(velmora::Profile::Standard);
}

}  // namespace

int main(int argc, char* argv[]) {
    // The choices of this program kept for the next start, in the user's settings folder. The
    // language comes first: the messages below are in it.
    QSettings kept(QStringLiteral("Velmora"), QStringLiteral("Velmora"));
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const velmora::LanguageChoice choice = velmora::chooseLanguage(arguments, kept);
    language = choice.language;
    if (!choice.unknown.isEmpty())
        say(velmora::Text::UnknownLanguage,
            {printable(choice.unknown.toStdString()), velmora::languageTags().toStdString()});

    if (qtUsesXcbOnly(argc, argv) && !xDisplayOpens(argc, argv)) return 1;
    keepScaleFactorsAtLeastOne();
    qtHandler = qInstallMessageHandler(onQtMessage);

    QApplication app(argc, argv);
    // Every pointer move is one handler call: a memo stroke follows the hand, not a merged path.
    // Qt's X11 platform turns the merging on as it starts, so it is turned off once it has.
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.velmora.Velmora"));
    QApplication::setWindowIcon(windowIcon());
    velmora::installDesignFonts();

    velmora::MainWindow window;
    window.setLanguage(language);
    // The profile chosen in the panel is kept on this device for the next start.
    window.setProfile(startingProfile(QCoreApplication::arguments(), kept));
    window.profileChosen = [&kept](const velmora::ProfileDesign& p) {
        kept.setValue(QStringLiteral("colors"), QString::fromUtf8(p.key));
        kept.sync();
    };
    // So are the language and ふりがな.
    window.setFurigana(velmora::chooseFurigana(arguments, kept));
    window.languageChosen = [&kept](velmora::Language l) {
        language = l;
        velmora::keepLanguage(l, kept);
        kept.sync();
    };
    window.furiganaChosen = [&kept](bool on) {
        velmora::keepFurigana(on, kept);
        kept.sync();
    };
    window.show();
    return app.exec();
}
