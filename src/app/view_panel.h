// The 表示 panel: a small window below its button with a row for each of the display's settings,
// the colour profiles first, and below them its commands. A setting's row is a choice among named
// values, made by pointer or by the arrows, or a switch, on or off by pointer or by Space; a
// command's is a button, which closes the panel and runs it once the panel has gone. Escape closes
// the panel, and the focus goes back to the button.
#pragma once

#include <QFrame>
#include <QStringList>
#include <functional>
#include <vector>

class QButtonGroup;
class QPushButton;
class QVBoxLayout;

namespace velmora {

struct PanelRow {
    QString title;
    QStringList choices;              // none for a switch, which the title names
    std::function<int()> chosen;      // the index chosen now; a switch's 1 for on, 0 for off
    std::function<void(int)> choose;  // a choice of the user's
    QStringList languages;            // the language of each choice, where it is in one of its own
};

class ViewPanel : public QFrame {
  public:
    // A window of its own, gone with `owner`.
    explicit ViewPanel(QWidget* owner);

    void addRow(PanelRow row);
    // A command's row, below the settings: its button.
    QPushButton* addCommand(const QString& title, std::function<void()> run);
    // The panel's name, and row `row`'s title and choices, in another language.
    void setTexts(const QString& name, int row, const QString& title, const QStringList& choices);
    // Shows the panel below `button`, its right edge at the button's, the focus on row `row`'s
    // choice.
    void openBelow(QWidget* button, int row = 0);
    // The rows' choices as the settings have them now.
    void sync();
    QButtonGroup* group(int row) const { return groups_.at(static_cast<size_t>(row)); }

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void addSwitch(PanelRow row);

    QVBoxLayout* layout_;
    QVBoxLayout* commands_;
    std::vector<PanelRow> rows_;
    std::vector<QButtonGroup*> groups_;
};

}  // namespace velmora
