// What a screen reader hears after one of the board's commands, wherever the focus is: an undo
// taken by Ctrl+Z while a pen has the focus is told as well as one by its control. Qt 6.4's bridge
// carries no announcement, so the text is a notification's, shown anew for each, which Orca
// speaks as it hears of it.
#pragma once

#include <QString>
#include <QWidget>

namespace velmora {

class BoardAnnouncer : public QWidget {
  public:
    // Within `window`, taking no room, no input and no focus.
    explicit BoardAnnouncer(QWidget* window);

    void announce(const QString& text);
    // The last text announced.
    const QString& said() const { return said_; }
    // What a screen reader calls it until something is said.
    void setTitle(const QString& title) { title_ = title; }
    const QString& title() const { return title_; }

  private:
    QString said_, title_;
};

}  // namespace velmora
