// The window's controls at their design places, times the lesson's scale; each click goes to the
// controller.
#include "app/main_window.h"

#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QWindow>
#include <algorithm>
#include <optional>

#include "app/board_announcer.h"
#include "app/fonts.h"
#include "app/gamen_view.h"
#include "app/key_guide_dialog.h"
#include "app/palette.h"
#include "app/qt_design.h"
#include "app/scale_factors.h"
#include "app/view_panel.h"
#include "interaction/board.h"

namespace velmora {
namespace {

const QSizeF kDesign(toQSize(design::kClientArea));

// The application's style with the indicators of check boxes and options grown with the lesson,
// and shrunk where the caption would not fit beside them otherwise: a style of larger indicators
// would cut it short.
class ScaledStyle : public QProxyStyle {
  public:
    explicit ScaledStyle(QObject* owner) { setParent(owner); }
    qreal scale = 1;

    QRect subElementRect(SubElement element, const QStyleOption* option,
                         const QWidget* widget) const override {
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        const std::optional<bool> radio = indicated(element);
        if (radio && button && !fits(*button, *radio, widget)) {
            const Parts parts = partsOf(*button, *radio, widget);
            const bool indicator =
                element == SE_RadioButtonIndicator || element == SE_CheckBoxIndicator;
            return indicator ? parts.indicator : parts.caption;
        }
        return QProxyStyle::subElementRect(element, option, widget);
    }

    // The base style draws a check box or option with its own parts' places; where those cut the
    // caption short, the parts are drawn here in the places that fit it.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        const bool radio = element == CE_RadioButton;
        if (!(radio || element == CE_CheckBox) || !button || fits(*button, radio, widget)) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        const Parts parts = partsOf(*button, radio, widget);
        QStyleOptionButton part = *button;
        part.rect = parts.indicator;
        drawPrimitive(radio ? PE_IndicatorRadioButton : PE_IndicatorCheckBox, &part, painter,
                      widget);
        part.rect = parts.caption;
        drawControl(radio ? CE_RadioButtonLabel : CE_CheckBoxLabel, &part, painter, widget);
    }

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        const int base = QProxyStyle::pixelMetric(metric, option, widget);
        switch (metric) {
            case PM_IndicatorWidth:
            case PM_IndicatorHeight:
            case PM_ExclusiveIndicatorWidth:
            case PM_ExclusiveIndicatorHeight:
            case PM_CheckBoxLabelSpacing:
            case PM_RadioButtonLabelSpacing:
                return std::max(1, qRound(base * scale));
            default:
                return base;
        }
    }

  private:
    struct Parts {
        QRect indicator, caption;
    };

    // Whether the element is a part of an option (true) or of a check box (false).
    static std::optional<bool> indicated(SubElement element) {
        switch (element) {
            case SE_RadioButtonIndicator:
            case SE_RadioButtonContents:
                return true;
            case SE_CheckBoxIndicator:
            case SE_CheckBoxContents:
                return false;
            default:
                return std::nullopt;
        }
    }

    static int captionWidth(const QStyleOptionButton& button) {
        return button.fontMetrics.horizontalAdvance(button.text) + 1;
    }

    bool fits(const QStyleOptionButton& button, bool radio, const QWidget* widget) const {
        return QProxyStyle::subElementRect(radio ? SE_RadioButtonContents : SE_CheckBoxContents,
                                           &button, widget)
                   .width() >= captionWidth(button);
    }

    // The caption at its full width at the right, the indicator as large as the rest allows.
    Parts partsOf(const QStyleOptionButton& button, bool radio, const QWidget* widget) const {
        const QRect& r = button.rect;
        const int spacing = pixelMetric(
            radio ? PM_RadioButtonLabelSpacing : PM_CheckBoxLabelSpacing, &button, widget);
        const int wanted =
            pixelMetric(radio ? PM_ExclusiveIndicatorWidth : PM_IndicatorWidth, &button, widget);
        const int size =
            std::clamp(r.width() - spacing - captionWidth(button), 1, std::min(wanted, r.height()));
        const QRect indicator(r.left(), r.top() + (r.height() - size) / 2, size, size);
        return {visualRect(button.direction, r, indicator),
                visualRect(button.direction, r, r.adjusted(size + spacing, 0, 0, 0))};
    }
};

// An auto-sized label with an opaque box.
QLabel* makeLabel(const ControlDesign& d, QWidget* parent) {
    auto* label = new QLabel(QString::fromUtf8(design::caption(d.id)), parent);
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, toQColor(d.back));
    pal.setColor(QPalette::WindowText, toQColor(d.fore));
    label->setPalette(pal);
    label->setAutoFillBackground(true);
    label->setContentsMargins(0, 0, 0, 0);
    return label;
}

// Room for a window's frame and the desktop's panels on Wayland, which tells of neither: its
// available area is the whole output, and the compositor's title bar is not Qt's. (An X window
// manager tells of its panels; without one there is no frame either.) A top bar and a title bar of
// about 40 pixels each, with borders, on a desktop that has them.
const QSizeF kUntoldFrame(16, 100);

struct FirstPlace {
    QSize size;
    bool maximised;
};

// Whether Qt draws the screen's windows in whole pixels of the compositor's. With a scale factor
// of Qt's own, Qt 6.4 rounds a maximised size that the compositor gives it, and the compositor
// ends a window that then differs from that size by a pixel.
bool inWholePixels(const QScreen& screen) {
    return qtScaleFactor(qgetenv("QT_SCALE_FACTOR"), qgetenv("QT_SCREEN_SCALE_FACTORS"),
                         screen.name(), int(QGuiApplication::screens().indexOf(&screen))) == 1;
}

// The first window fits the screen it opens on, frame included, at the design's size when there
// is room for it: smaller only on a screen smaller than the design. Where Wayland tells nothing of
// the panels and the design does not fit with them and a frame, the window starts maximised too
// (the compositor knows the room that is left) where Qt draws it in whole pixels; elsewhere it
// keeps the size that fits, and takes whatever state the compositor gives it.
FirstPlace firstPlace(const QWidget& window) {
    const QScreen* screen = window.screen();
    if (!screen) return {kDesign.toSize(), false};
    const QRect available = screen->availableGeometry();
    const bool told = available != screen->geometry() ||
                      !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    const int title = window.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const QSizeF frame = told ? QSizeF(8, title + 8) : kUntoldFrame;
    const QSizeF room = QSizeF(available.size()) - frame;
    const qreal scale =
        std::min({1.0, room.width() / kDesign.width(), room.height() / kDesign.height()});
    return {(kDesign * std::max(scale, 0.25)).toSize(),
            !told && scale < 1 && inWholePixels(*screen)};
}

// One reading of ふりがな: its kana over its control's caption, in the control's colour for its
// state, taking no pointer: a press goes to the control below.
class ReadingView : public QWidget {
  public:
    ReadingView(QWidget* window, QWidget* control, QString text, QFont font,
                QPalette::ColorRole role)
        : QWidget(window), control_(control), text_(std::move(text)), role_(role) {
        setFont(font);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }
    const QString& text() const { return text_; }
    QWidget* control() const { return control_; }
    // Drawn again where its control has been enabled or disabled since.
    void follow() {
        if (control_->isEnabled() != drawnEnabled_) update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QPalette& pal = control_->palette();
        drawnEnabled_ = control_->isEnabled();
        p.setPen(pal.color(drawnEnabled_ ? QPalette::Normal : QPalette::Disabled, role_));
        p.drawText(rect(), Qt::AlignCenter, text_);
    }

  private:
    QWidget* control_;
    bool drawnEnabled_ = true;
    QString text_;
    QPalette::ColorRole role_;
};

// Where a control's caption lies as its style draws it, a line of `metrics` high, in the control's
// pixels: a label's and a check box's or an option's from the left of its text's room, a push
// button's centred.
QRect captionLine(QWidget* control, const QFontMetrics& metrics) {
    QRect room = control->rect();
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    QString text;
    if (auto* label = qobject_cast<QLabel*>(control)) {
        room = label->contentsRect();
        text = label->text();
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        text = button->text();
        if (qobject_cast<QPushButton*>(button)) {
            align = Qt::AlignCenter;
        } else {
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = text;
            const bool radio = qobject_cast<QRadioButton*>(button) != nullptr;
            room = button->style()->subElementRect(
                radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option,
                button);
        }
    }
    return QStyle::alignedRect(control->layoutDirection(), align,
                               QSize(metrics.horizontalAdvance(text), metrics.height()), room);
}

// Each language named in itself, in every language, but the tests' own, the last.
QStringList languageNames() {
    QStringList names;
    for (size_t l = 0; l + 1 < kLanguageCount; ++l)
        names << QString::fromUtf8(text(Text::LanguageName, static_cast<Language>(l)));
    return names;
}

}  // namespace

MainWindow::MainWindow(QWidget* parent, const StopTable& stops)
    : QWidget(parent), controller_(form_, stops) {
    form_.End = [] { QCoreApplication::exit(0); };
    form_.Form_Load();

    setWindowTitle(QString::fromStdString(form_.Caption));
    setPalette(designPalette());
    setAutoFillBackground(true);
    setMinimumSize((kDesign / 4).toSize());

    buildControls();
    buildView();
    setTabOrder();
    syncControls();
    fitCaptions();
    const FirstPlace first = firstPlace(*this);
    resize(first.size);
    if (first.maximised) setWindowState(Qt::WindowMaximized);
    layOut();
    // The focus starts plainly seen, on the first control of the design's order that takes it.
    gamen_->syncStops();
    for (QWidget* w : tabOrder_)
        if (w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            break;
        }
    focusFollower_ = connect(qApp, &QApplication::focusChanged, this, [this] { placeFocusRing(); });

    // Ctrl stands for ⌘ on a Mac's keyboard, as Qt maps it there.
    const auto shortcut = [this](QKeySequence keys, QWidget* on, BoardCommand command) {
        auto* s = new QShortcut(keys, on);
        if (on != this) s->setContext(Qt::WidgetShortcut);
        connect(s, &QShortcut::activated, this, [this, command] { runBoard(command); });
    };
    for (const BoardKey& k : design::kBoardKeys)
        shortcut(QKeySequence(QString::fromLatin1(k.keys), QKeySequence::PortableText),
                 k.command == BoardCommand::CopyPicture ? static_cast<QWidget*>(gamen_) : this,
                 k.command);
    // The list of keys on F1; on ? in keyPressEvent, with whatever Shift a layout needs for it.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, &MainWindow::showKeyGuide);

    auto* fullScreen = new QShortcut(QKeySequence(Qt::Key_F11), this);
    connect(fullScreen, &QShortcut::activated, this,
            [this] { setWindowState(windowState() ^ Qt::WindowFullScreen); });
}

// The controls give up the focus as they go: no ring follows them then.
MainWindow::~MainWindow() {
    disconnect(focusFollower_);
}

void MainWindow::buildControls() {
    auto* group = new QButtonGroup(this);
    style_ = new ScaledStyle(this);
    // A style that paints a button's face in the palette's colour, under which the design's text
    // stands: many paint their own, a dark one under black text.
    buttonStyle_ = QStyleFactory::create(QStringLiteral("Fusion"));
    buttonStyle_->setParent(this);
    for (const ControlDesign& d : design::kControls) {
        QWidget* widget = nullptr;
        QAbstractButton* button = nullptr;
        switch (d.kind) {
            case ControlKind::Label:
                widget = makeLabel(d, this);
                break;
            case ControlKind::Surface:
                gamen_ = new GamenView(
                    controller_, [this] { handled(); }, this);
                widget = gamen_;
                break;
            case ControlKind::Button:
                button = new QPushButton(QString::fromUtf8(design::caption(d.id)), this);
                button->setStyle(buttonStyle_);
                break;
            case ControlKind::CheckBox:
                button = new QCheckBox(QString::fromUtf8(design::caption(d.id)), this);
                button->setStyle(style_);
                break;
            case ControlKind::Option:
                button = new QRadioButton(QString::fromUtf8(design::caption(d.id)), this);
                button->setStyle(style_);
                // One group, each under its index: selecting one deselects the others.
                group->addButton(button,
                                 static_cast<int>(d.id) - static_cast<int>(Control::ThinRed));
                break;
        }
        if (button) {
            button->installEventFilter(this);
            button->setAccessibleName(QString::fromUtf8(design::accessibleName(d.id)));
            connect(button, &QAbstractButton::clicked, this, [this, id = d.id] {
                // A release on gamen may have gone astray.
                gamen_->buttonsHeld();
                controller_.Click(id);
                handled();  // a refused click still puts its control back as the model has it
            });
            widget = button;
        }
        widgets_[static_cast<size_t>(d.id)] = widget;
    }
    announcer_ = new BoardAnnouncer(this);
    announcer_->setTitle(QString::fromUtf8(text(Text::KeysBoard)));
    for (const BoardCommandDesign& d : design::kBoardCommands) {
        auto* button = new QPushButton(QString::fromUtf8(text(d.caption)), this);
        button->setStyle(buttonStyle_);
        button->installEventFilter(this);
        connect(button, &QAbstractButton::clicked, this, [this, id = d.id] { runBoard(id); });
        board_[static_cast<size_t>(d.id)] = button;
    }
}

void MainWindow::setLanguage(Language language) {
    form_.language = language;
    for (const ControlDesign& d : design::kControls) {
        QWidget* widget = widgets_[static_cast<size_t>(d.id)];
        const QString caption = QString::fromUtf8(design::caption(d.id, language));
        if (auto* label = qobject_cast<QLabel*>(widget)) label->setText(caption);
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            button->setText(caption);
            button->setAccessibleName(QString::fromUtf8(design::accessibleName(d.id, language)));
        }
    }
    for (const BoardCommandDesign& d : design::kBoardCommands)
        boardButton(d.id)->setText(QString::fromUtf8(text(d.caption, language)));
    announcer_->setTitle(QString::fromUtf8(text(Text::KeysBoard, language)));
    keysRow_->setText(QString::fromUtf8(text(Text::KeyGuide, language)));
    keysRow_->setAccessibleName(keysRow_->text());
    gamen_->syncStops();  // tells a screen reader gamen's name and description anew
    viewTexts();
    setProfile(this->profile());
    fitCaptions();
    panel_->sync();
    layOut();
}

void MainWindow::setFurigana(bool on) {
    furigana_ = on;
    panel_->sync();
    layOut();
}

void MainWindow::placeReadings() {
    for (QWidget* r : readings_) delete r;
    readings_.clear();
    if (!furigana_) return;
    for (const ControlDesign& d : design::kControls) {
        const Ruby ruby = design::ruby(d.id, form_.language);
        if (ruby.count == 0) continue;
        QWidget* control = widgets_[static_cast<size_t>(d.id)];
        const QFontMetrics metrics(control->font());
        const QRect line = captionPlace(d.id);
        const auto pixels = static_cast<int16_t>(
            std::max(1, qRound(design::rubyPixels(d.font.pixelSize) * design_.scale)));
        const QFont font = toQFont(FontSpec{pixels, d.font.bold});
        const QFontMetrics kana(font);
        const QPalette::ColorRole role =
            d.kind == ControlKind::Button ? QPalette::ButtonText : QPalette::WindowText;
        int x = line.left();
        for (size_t i = 0; i < ruby.count; ++i) {
            const QString base = QString::fromUtf8(ruby.runs[i].base);
            const int width = metrics.horizontalAdvance(base);
            if (*ruby.runs[i].reading) {
                const QString reading = QString::fromUtf8(ruby.runs[i].reading);
                const int w = kana.horizontalAdvance(reading) + 2;
                auto* view = new ReadingView(this, control, reading, font, role);
                view->setGeometry(x + (width - w) / 2, line.top() - kana.height(), w,
                                  kana.height());
                view->show();
                readings_.push_back(view);
            }
            x += width;
        }
    }
}

QRect MainWindow::captionPlace(Control id) const {
    QWidget* control = widgets_[static_cast<size_t>(id)];
    return captionLine(control, QFontMetrics(control->font())).translated(control->pos());
}

std::vector<MainWindow::Reading> MainWindow::readings() const {
    std::vector<Reading> shown;
    for (QWidget* r : readings_) {
        auto* view = static_cast<ReadingView*>(r);
        const auto at = std::find(widgets_.begin(), widgets_.end(), view->control());
        shown.push_back(
            {static_cast<Control>(at - widgets_.begin()), view->text(), view->geometry()});
    }
    return shown;
}

// Modal, so that the keys go to it until it is closed; then the focus goes back where it was.
void MainWindow::showKeyGuide() {
    if (keyGuide_) return;
    gamen_->buttonsHeld();
    if (controller_.HoldsPointer()) return;
    const QPointer<QWidget> back = QApplication::focusWidget();
    KeyGuideDialog dialog(design_.scale, form_.language, this);
    keyGuide_ = &dialog;
    dialog.exec();
    keyGuide_ = nullptr;
    activateWindow();
    if (back) back->setFocus(Qt::OtherFocusReason);
}

// ? as the keyboard's layout gives it, Shift or not; no control of the window takes it.
void MainWindow::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers others = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (event->key() == Qt::Key_Question && !(event->modifiers() & others)) {
        showKeyGuide();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MainWindow::runBoard(BoardCommand command) {
    gamen_->buttonsHeld();  // a release on gamen may have gone astray
    if (!controller_.Run(command)) return;
    if (command == BoardCommand::SavePicture || command == BoardCommand::CopyPicture) {
        const QImage picture = gamen_->picture(design::kPictureScale);
        if (command == BoardCommand::SavePicture) {
            savePicture(picture);
            return;
        }
        QGuiApplication::clipboard()->setImage(picture);
    }
    handled();
    tell(command);
}

// Asked where, from the pictures folder, with the name of the lesson and the minute of the taking.
void MainWindow::savePicture(const QImage& picture) {
    const QString title = QString::fromUtf8(
        text(design::boardCommand(BoardCommand::SavePicture).caption, form_.language));
    QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
    const QDateTime now = QDateTime::currentDateTime();
    const QString name = QString::fromStdString(
        PictureFileName(now.date().year(), now.date().month(), now.date().day(), now.time().hour(),
                        now.time().minute()));
    auto* dialog = new QFileDialog(this, title, QDir(folder).filePath(name));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setNameFilter(QStringLiteral("PNG (*.png)"));
    dialog->setDefaultSuffix(QStringLiteral("png"));
    connect(dialog, &QFileDialog::fileSelected, this, [this, picture, title](const QString& path) {
        if (picture.save(path, "PNG")) {
            tell(BoardCommand::SavePicture);
        } else {
            QMessageBox::warning(
                this, title,
                QString::fromUtf8(text(Text::PictureNotSaved, form_.language)) + '\n' + path);
        }
    });
    dialog->open();
}

// Told as it happened, wherever the focus is; the control is described by it too, for a screen
// reader that reads it later.
void MainWindow::tell(BoardCommand command) {
    const QString said = QString::fromStdString(BoardCommandText(form_, command));
    boardButton(command)->setAccessibleDescription(said);
    announcer_->announce(said);
}

// 表示, where the design has nothing, and its panel, whose first row chooses the colour profile.
void MainWindow::buildView() {
    view_ = new QPushButton(this);
    view_->installEventFilter(this);
    panel_ = new ViewPanel(this);  // a window of its own, none of this window's children
    // The rows' titles and the profiles' names are the language's, set by viewTexts.
    panel_->addRow({QString(),
                    QStringList(design::kProfiles.size(), QString()),
                    [this] { return static_cast<int>(profile().id); },
                    [this](int index) {
                        const ProfileDesign& chosen = design::kProfiles[static_cast<size_t>(index)];
                        setProfile(chosen);
                        if (profileChosen) profileChosen(chosen);
                    },
                    {}});
    // The languages, each named in itself, and their tags.
    QStringList tags;
    for (size_t l = 0; l + 1 < kLanguageCount; ++l) tags << QString::fromUtf8(kCatalogues[l].tag);
    panel_->addRow({QString(), languageNames(), [this] { return static_cast<int>(language()); },
                    [this](int index) {
                        const auto chosen = static_cast<Language>(index);
                        setLanguage(chosen);
                        if (languageChosen) languageChosen(chosen);
                    },
                    tags});
    panel_->addRow({QString(),
                    {},
                    [this] { return furigana_ ? 1 : 0; },
                    [this](int on) {
                        setFurigana(on == 1);
                        if (furiganaChosen) furiganaChosen(furigana_);
                    },
                    {}});
    // The list of keys from 表示, where the focus comes back when it closes.
    keysRow_ = panel_->addCommand(QString::fromUtf8(text(Text::KeyGuide)), [this] {
        view_->setFocus(Qt::OtherFocusReason);
        showKeyGuide();
    });
    connect(view_, &QPushButton::clicked, this, [this] { panel_->openBelow(view_); });
    viewTexts();
    setProfile(design::profile(Profile::Standard));
}

// 表示 and its panel in the lesson's language.
void MainWindow::viewTexts() {
    const QString caption = QString::fromUtf8(text(design::kViewCaption, form_.language));
    view_->setText(caption);
    view_->setAccessibleName(caption);
    QStringList names;
    for (const ProfileDesign& p : design::kProfiles)
        names << QString::fromUtf8(text(p.name, form_.language));
    panel_->setTexts(caption, 0, QString::fromUtf8(text(design::kColoursRow, form_.language)),
                     names);
    panel_->setTexts(caption, 1, QString::fromUtf8(text(design::kLanguageRow, form_.language)),
                     languageNames());
    panel_->setTexts(caption, 2, QString::fromUtf8(text(design::kFuriganaRow, form_.language)), {});
}

void MainWindow::setProfile(const ProfileDesign& profile) {
    gamen_->setProfile(profile);
    // A screen reader hears the profile with the control's name.
    const Language l = form_.language;
    view_->setAccessibleDescription(QString::fromUtf8(text(design::kColoursRow, l)) +
                                    QString::fromUtf8(text(Text::ChoiceSeparator, l)) +
                                    QString::fromUtf8(text(profile.name, l)));
    panel_->sync();
    placeFocusRing();
}

const ProfileDesign& MainWindow::profile() const {
    return gamen_->profile();
}

void MainWindow::setTabOrder() {
    std::array<const ControlDesign*, kControlCount> order{};
    size_t n = 0;
    for (const ControlDesign& d : design::kControls)
        if (d.tab >= 0) order[n++] = &d;
    std::sort(order.begin(), order.begin() + n,
              [](const ControlDesign* a, const ControlDesign* b) { return a->tab < b->tab; });
    for (size_t i = 0; i < n; ++i) tabOrder_.push_back(widgets_[static_cast<size_t>(order[i]->id)]);
    n += board_.size();
    for (QPushButton* button : board_) tabOrder_.push_back(button);
    tabOrder_.push_back(view_);  // last: the design's order stays as it was
    ++n;
    for (size_t i = 0; i + 1 < n; ++i) QWidget::setTabOrder(tabOrder_[i], tabOrder_[i + 1]);
}

// Each caption's width in the embedded face at the design's size, and the places that the model's
// rule gives the controls for them.
void MainWindow::fitCaptions() {
    std::array<float, kFitCount> widths{};
    for (size_t i = 0; i < kFitCount; ++i) {
        const FitDesign d = fitDesign(i);
        if (!d.captioned) continue;
        QWidget* widget = i < kControlCount ? widgets_[i]
                          : i < kFitView    ? board_[i - kFitBoardFirst]
                                            : static_cast<QWidget*>(view_);
        QString caption;
        if (auto* label = qobject_cast<QLabel*>(widget)) caption = label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) caption = button->text();
        widths[i] = static_cast<float>(QFontMetricsF(toQFont(d.font)).horizontalAdvance(caption));
    }
    fit_ = FitCaptions(widths);
}

// A font of the design, its type as the caption's fit has it, at `scale`.
static QFont fittedFont(const FontSpec& font, float type, qreal scale) {
    return toQFont(FontSpec{
        static_cast<int16_t>(std::max(1, qRound(font.pixelSize * type * scale))), font.bold});
}

QRect MainWindow::placeOf(const Rect& r) const {
    return design_.place(QRectF(r.left, r.top, r.width, r.height));
}

// The whole lesson at the largest scale that fits, centred; the margins show the window's colour.
void MainWindow::layOut() {
    const qreal scale = std::min(width() / kDesign.width(), height() / kDesign.height());
    design_ = Mapping{
        QPointF(width() - kDesign.width() * scale, height() - kDesign.height() * scale) / 2, scale};
    static_cast<ScaledStyle*>(style_)->scale = scale;
    for (const ControlDesign& d : design::kControls) {
        QWidget* widget = widgets_[static_cast<size_t>(d.id)];
        const FittedControl& fitted = fit_.controls[static_cast<size_t>(d.id)];
        // ふりがな, in Japanese alone, whose boxes are the design's, has places of its own.
        const bool ruby = furigana_ && design::ruby(d.id, form_.language).count > 0;
        const QRect place = placeOf(ruby ? design::place(d.id, true) : fitted.place);
        if (d.kind == ControlKind::Surface) {
            gamen_->setScale(scale);
            gamen_->setGeometry(place);
            continue;
        }
        widget->setFont(fittedFont(d.font, fitted.type, scale));
        if (d.kind == ControlKind::Label) {
            // The box grows above the caption to hold its readings.
            static_cast<QLabel*>(widget)->setContentsMargins(
                0, ruby ? qRound(design::rubyPixels(d.font.pixelSize) * scale) : 0, 0, 0);
            widget->move(place.topLeft());
            widget->adjustSize();
        } else {
            widget->setGeometry(place);
        }
    }
    for (const BoardCommandDesign& d : design::kBoardCommands) {
        QPushButton* button = boardButton(d.id);
        const FittedControl& fitted = fit_.controls[kFitBoardFirst + static_cast<size_t>(d.id)];
        button->setFont(fittedFont(d.font, fitted.type, scale));
        button->setGeometry(placeOf(fitted.place));
    }
    view_->setFont(fittedFont(design::kViewFont, fit_.controls[kFitView].type, scale));
    view_->setGeometry(placeOf(fit_.controls[kFitView].place));
    placeReadings();
    placeFocusRing();
    update();  // all of it: Qt would otherwise copy moved controls to places a pixel off
}

void MainWindow::placeFocusRing() {
    QWidget* focused = focusWidget();
    const int width =
        std::max<int>(design::kFocusRingWidth, qRound(design::kFocusRingWidth * design_.scale));
    if (focused == gamen_) {
        // A stop dragged out of sight leaves the ring around all of gamen.
        const QRect stop = gamen_->stopRect();
        // Around a stop, on the board, in the profile's colour for it.
        if (gamen_->ringShown())
            ring_.surround((stop.isEmpty() ? gamen_->rect() : stop).translated(gamen_->pos()),
                           width,
                           toQColor(stop.isEmpty() ? design::kFocusRing : profile().stopRing));
        else
            ring_.hide();
    } else if (focused && focused->isVisible() && focused->parentWidget() == this) {
        ring_.surround(focused->geometry(), width, toQColor(design::kFocusRing));
    } else {
        ring_.hide();
    }
}

QRect MainWindow::focusRing() const {
    return ring_.outer();
}

QColor MainWindow::focusRingColour() const {
    return ring_.colour();
}

void MainWindow::resizeEvent(QResizeEvent*) {
    layOut();
}

void MainWindow::handled() {
    syncControls();
    gamen_->syncFromModel();
    gamen_->syncStops();
    placeFocusRing();
}

void MainWindow::syncControls() {
    for (const ControlDesign& d : design::kControls) {
        if (d.kind == ControlKind::Label || d.kind == ControlKind::Surface) continue;
        auto* button = static_cast<QAbstractButton*>(widgets_[static_cast<size_t>(d.id)]);
        const ControlState state = controller_.State(d.id);
        button->setEnabled(state.enabled);
        // An option is only ever selected: the group deselects the others.
        if (d.kind == ControlKind::CheckBox || state.checked) button->setChecked(state.checked);
    }
    for (const BoardCommandDesign& d : design::kBoardCommands) {
        QPushButton* button = boardButton(d.id);
        button->setVisible(controller_.Shown(d.id));
        button->setEnabled(controller_.Enabled(d.id));
    }
    for (QWidget* r : readings_) static_cast<ReadingView*>(r)->follow();
}

void MainWindow::pointerLost() {
    if (controller_.PointerLost()) handled();
}

// A window that is hidden, minimised or no longer active gets no release of a button held on it.
void MainWindow::changeEvent(QEvent* event) {
    if ((event->type() == QEvent::ActivationChange && !isActiveWindow()) ||
        (event->type() == QEvent::WindowStateChange && isMinimized()))
        pointerLost();
    QWidget::changeEvent(event);
}

void MainWindow::hideEvent(QHideEvent* event) {
    pointerLost();
    QWidget::hideEvent(event);
}

void MainWindow::showEvent(QShowEvent* event) {
    if (QWindow* window = windowHandle()) {
        window->installEventFilter(this);
        connect(window, &QWindow::screenChanged, this, &MainWindow::watchScreen,
                Qt::UniqueConnection);
        watchScreen(window->screen());
    }
    QWidget::showEvent(event);
}

// A move onto another screen, a screen removed under the window, a screen's scale changed: Qt
// gives the window its new pixel ratio, but not always a resize to its new size in widget pixels,
// and keeps what was on the screen. Asked once Qt has taken in the change.
void MainWindow::watchScreen(QScreen* screen) {
    if (screen != watched_) {
        if (watched_) disconnect(watched_, nullptr, this, nullptr);
        watched_ = screen;
        if (screen) {
            for (const auto changed :
                 {&QScreen::geometryChanged, &QScreen::availableGeometryChanged})
                connect(screen, changed, this, &MainWindow::screenChanged, Qt::QueuedConnection);
            for (const auto changed :
                 {&QScreen::logicalDotsPerInchChanged, &QScreen::physicalDotsPerInchChanged})
                connect(screen, changed, this, &MainWindow::screenChanged, Qt::QueuedConnection);
        }
    }
    QMetaObject::invokeMethod(this, &MainWindow::screenChanged, Qt::QueuedConnection);
}

void MainWindow::screenChanged() {
    const QWindow* window = windowHandle();
    if (!window) return;
    const QSize now = window->geometry().size();
    if (now != size()) {
        resize(now);  // the same window, in the widget pixels of its new ratio
    } else {
        layOut();
    }
    gamen_->update();  // laid out at the new ratio before it paints
}

// Unmapped by the window system (by another client, or minimised without telling Qt so): Qt
// reports it as an expose of nothing.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (button && buttonKey(button, static_cast<QKeyEvent*>(event))) return true;
    }
    if (watched == windowHandle() && event->type() == QEvent::Expose &&
        !windowHandle()->isExposed())
        pointerLost();
    return QWidget::eventFilter(watched, event);
}

// Ctrl+Space switches the input method on and off, and Shift, Alt or Meta with Space are no
// press of a button either: a pupil's ink would go with a pressed 初期画面. A Space already down
// is let up, whatever is held by then.
bool MainWindow::buttonKey(QAbstractButton* button, QKeyEvent* event) {
    const Qt::KeyboardModifiers held = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
        case Qt::Key_Space:
            return held != Qt::NoModifier &&
                   !(event->type() == QEvent::KeyRelease && button->isDown());
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            if (!qobject_cast<QPushButton*>(button) || held != Qt::NoModifier) return false;
            // On X a held key repeats as a release and a press of the same time, which Qt marks
            // as a repeat only when it has read both: a busy program may get them one by one.
            const quint64 at = event->timestamp();
            if (event->type() == QEvent::KeyRelease) {
                enterReleasedAt_ = at;
            } else if (!event->isAutoRepeat() && !(at != 0 && at == enterReleasedAt_)) {
                button->click();
            }
            return true;
        }
        default:
            return false;
    }
}

// The dotted separator between the controls for DE and those below it.
void MainWindow::paintEvent(QPaintEvent*) {
    const design::SeparatorDesign& s = design::kSeparator;
    QPainter p(this);
    p.translate(design_.origin);
    p.scale(design_.scale, design_.scale);
    QPen pen(toQColor(s.color), s.width);
    pen.setDashPattern({qreal(s.dash) / s.width, qreal(s.gap) / s.width});  // in the pen's widths
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    const qreal y = s.y + s.width / 2.0;
    p.drawLine(QPointF(s.x1, y), QPointF(s.x2, y));
}

}  // namespace velmora
