// The window Form1: the controls around gamen at their design places, scaled as one to the largest
// size that fits the window, every user event passed to the controller, and the model's states
// put back on the controls.
#pragma once

#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

#include "app/focus_ring.h"
#include "app/placement.h"
#include "figure/caption_fit.h"
#include "figure/form1.h"
#include "figure/profiles.h"
#include "interaction/controller.h"

class QAbstractButton;
class QDialog;
class QPushButton;
class QStyle;

namespace velmora {

class BoardAnnouncer;
class GamenView;
class ViewPanel;

class MainWindow : public QWidget {
  public:
    // The stops follow the design's table; a test may give another.
    explicit MainWindow(QWidget* parent = nullptr, const StopTable& stops = design::kStops);
    ~MainWindow() override;

    Form1& form() { return form_; }
    Controller& controller() { return controller_; }
    GamenView* gamen() const { return gamen_; }

    // Window pixels to a design pixel.
    qreal scale() const { return design_.scale; }
    // A design rectangle in window pixels, its corners rounded to whole pixels.
    QRect placeOf(const Rect& design) const;

    // Every caption, name and spoken text in `language`; the figure stays as it is.
    void setLanguage(Language language);
    // Where each control stands for its caption now, in the design's pixels (kFitCount's numbers).
    const CaptionFit& captionFit() const { return fit_; }
    Language language() const { return form_.language; }
    // What is told when the user chooses a language in the panel.
    std::function<void(Language)> languageChosen;

    // ふりがな: the readings of the captions' kanji drawn above them, in the controls' colours,
    // where the language is Japanese; what is told when the user switches it in the panel.
    void setFurigana(bool on);
    bool furigana() const { return furigana_; }
    std::function<void(bool)> furiganaChosen;
    // Each reading shown now, in window pixels, by its control.
    struct Reading {
        Control control;
        QString text;
        QRect place;
    };
    std::vector<Reading> readings() const;
    // Where control `id`'s caption lies, a line of its font, in window pixels.
    QRect captionPlace(Control id) const;

    // The pointer is lost to the window: no release will come for a button held on gamen.
    void pointerLost();

    // Where the focus ring stands, in window pixels; empty while none is shown.
    QRect focusRing() const;
    QColor focusRingColour() const;

    // The colour profile that gamen is drawn in, and what is told when the user chooses one.
    void setProfile(const ProfileDesign& profile);
    const ProfileDesign& profile() const;
    std::function<void(const ProfileDesign&)> profileChosen;
    // The 表示 control and its panel.
    QPushButton* viewButton() const { return view_; }
    ViewPanel* viewPanel() const { return panel_; }

    // The board's commands, as their controls and keys run them: the picture saved by way of a
    // question where to, or copied; undo and redo told to a screen reader.
    void runBoard(BoardCommand command);
    QPushButton* boardButton(BoardCommand command) const {
        return board_[static_cast<size_t>(command)];
    }
    // キーの使い方: the list of keys, until it is closed; the open one, or null.
    void showKeyGuide();
    QDialog* keyGuide() const { return keyGuide_; }
    // What a screen reader was last told of the board's commands.
    BoardAnnouncer* announcer() const { return announcer_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // After every handler: the model's states onto the controls, then a repaint of what changed.
    void handled();
    void syncControls();
    void buildControls();
    void buildView();
    void viewTexts();
    void setTabOrder();
    void fitCaptions();
    void layOut();
    // The ring around the focused control, or around gamen's stop when the keys brought it there.
    void placeFocusRing();
    // The readings' places over the captions as they are laid out now.
    void placeReadings();
    // Enter presses a focused push button as Space does; Space with a modifier presses nothing.
    bool buttonKey(QAbstractButton* button, QKeyEvent* event);
    // The window's screen, or its pixel ratio, changed: all of it is laid out and drawn again.
    void watchScreen(QScreen* screen);
    void screenChanged();
    void savePicture(const QImage& picture);
    void tell(BoardCommand command);

    Form1 form_;
    Controller controller_;
    GamenView* gamen_ = nullptr;
    QPushButton* view_ = nullptr;
    ViewPanel* panel_ = nullptr;
    QPushButton* keysRow_ = nullptr;  // キーの使い方 in the panel
    FocusRing ring_{this};
    QMetaObject::Connection focusFollower_;
    std::array<QWidget*, kControlCount> widgets_{};  // by Control
    std::array<QPushButton*, kBoardCommandCount> board_{};
    QDialog* keyGuide_ = nullptr;
    BoardAnnouncer* announcer_ = nullptr;
    bool furigana_ = false;
    std::vector<QWidget*> readings_;  // each reading's, drawn over its control
    std::vector<QWidget*> tabOrder_;  // the controls that take the focus, in order
    QStyle* style_ = nullptr;         // check boxes' and options', scaled
    QStyle* buttonStyle_ = nullptr;   // push buttons', of the palette's face
    Mapping design_;                  // the design's pixels to the window's
    CaptionFit fit_{};                // every control's place and type for its caption
    QPointer<QScreen> watched_;       // whose changes are followed
    quint64 enterReleasedAt_ = 0;     // the time of Enter's last release
};

}  // namespace velmora
