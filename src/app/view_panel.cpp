/*
 * Builds a popup of setting rows and command buttons that holds no setting's value itself: each
 * row asks its `chosen` for the present state and hands a user's change to its `choose`. Rows and
 * button groups stand in two parallel vectors, so one row number finds both. sync() brings the
 * buttons into line with the settings, and openBelow() calls it before showing the panel. Checking
 * a button from code sends the same signal as a click, so the handlers compare with `chosen`
 * before they call `choose`.
 */
#include "app/view_panel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace velmora {

ViewPanel::ViewPanel(QWidget* owner) : QFrame(nullptr, Qt::Popup) {
    // Gone with its owner, though no child of it.
    connect(owner, &QObject::destroyed, this, [this] { delete this; });
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* whole = new QVBoxLayout(this);
    layout_ = new QVBoxLayout;
    commands_ = new QVBoxLayout;
    // Two layouts, one above the other, keep the commands below the settings in whatever order
    // rows and commands are added.
    whole->addLayout(layout_);
    whole->addLayout(commands_);
}

void ViewPanel::addRow(PanelRow row) {
    if (row.choices.isEmpty()) {
        addSwitch(std::move(row));
        return;
    }
    auto* box = new QGroupBox(row.title, this);
    box->setAccessibleName(row.title);
    auto* rows = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    for (int i = 0; i < row.choices.size(); ++i) {
        auto* choice = new QRadioButton(row.choices[i], box);
        if (i < row.languages.size()) choice->setLocale(QLocale(row.languages[i]));
        // The id is the choice's index, which is also what `chosen` returns and what setTexts()
        // looks buttons up by.
        group->addButton(choice, i);
        rows->addWidget(choice);
    }
    // A choice by pointer, and by the arrows, which check the next choice as they move to it.
    connect(group, &QButtonGroup::idToggled, this, [this, n = rows_.size()](int id, bool on) {
        // A change sends two signals, off for the old choice and on for the new; only the second
        // counts. When sync() checks a button, `chosen` already gives its id and nothing is
        // called.
        if (on && id != rows_[n].chosen()) rows_[n].choose(id);
    });
    layout_->addWidget(box);
    // The handler above took rows_.size() before this push, so its n is this row's index. It keeps
    // the index and not a reference, since the vector moves its rows as it grows.
    rows_.push_back(std::move(row));
    groups_.push_back(group);
    // Only after both pushes: sync() reads groups_[i] for each row in rows_.
    sync();
}

QPushButton* ViewPanel::addCommand(const QString& title, std::function<void()> run) {
    auto* button = new QPushButton(title, this);
    button->setAccessibleName(title);
    connect(button, &QPushButton::clicked, this, [this, run = std::move(run)] {
        close();
        // Queued, so the command runs from the event loop after this click has been handled; it is
        // dropped if the panel is destroyed first.
        QMetaObject::invokeMethod(this, run, Qt::QueuedConnection);
    });
    commands_->addWidget(button);
    return button;
}

void ViewPanel::setTexts(const QString& name, int row, const QString& title,
                         const QStringList& choices) {
    setAccessibleName(name);
    QButtonGroup* group = groups_.at(static_cast<size_t>(row));
    // A choice's row is a box of its choices; a switch is its check box, which the title names.
    auto* named = static_cast<QWidget*>(group->parent());
    if (auto* box = qobject_cast<QGroupBox*>(named))
        box->setTitle(title);
    else
        static_cast<QAbstractButton*>(named)->setText(title);
    named->setAccessibleName(title);
    rows_[static_cast<size_t>(row)].title = title;
    rows_[static_cast<size_t>(row)].choices = choices;
    // There may be no more choices than the row has buttons, since button(i) is null beyond them.
    // A switch takes an empty list, which also keeps sync() treating it as a switch.
    for (int i = 0; i < choices.size(); ++i) group->button(i)->setText(choices[i]);
}

// A check box named by the row, alone in a group of its own that is not exclusive.
void ViewPanel::addSwitch(PanelRow row) {
    auto* box = new QCheckBox(row.title, this);
    box->setAccessibleName(row.title);
    auto* group = new QButtonGroup(box);
    // An exclusive group would not let the user uncheck its only button.
    group->setExclusive(false);
    group->addButton(box, 0);
    connect(box, &QCheckBox::toggled, this, [this, n = rows_.size()](bool on) {
        if (int(on) != rows_[n].chosen()) rows_[n].choose(int(on));
    });
    layout_->addWidget(box);
    rows_.push_back(std::move(row));
    groups_.push_back(group);
    sync();
}

void ViewPanel::sync() {
    for (size_t i = 0; i < rows_.size(); ++i) {
        const int chosen = rows_[i].chosen();
        if (rows_[i].choices.isEmpty()) {
            QAbstractButton* box = groups_[i]->button(0);
            if (box->isChecked() != (chosen == 1)) box->setChecked(chosen == 1);
            continue;
        }
        // Null when `chosen` gives an index that no button has; the row then stays as it was.
        QAbstractButton* button = groups_[i]->button(chosen);
        if (button && !button->isChecked()) button->setChecked(true);
    }
}

void ViewPanel::openBelow(QWidget* button, int row) {
    sync();
    // The system's face at the button's size: the design's face holds the design's texts alone.
    QFont font = QApplication::font();
    font.setPixelSize(button->font().pixelSize());
    setFont(font);
    adjustSize();
    // Needs the width that adjustSize() has just set: below a button 80 wide, a panel 200 wide
    // starts at x = -120 from the button's left, so the right edges meet.
    const QPoint corner = button->mapToGlobal(QPoint(button->width() - width(), button->height()));
    move(corner);
    show();
    // A row number out of range, such as -1, shows the panel without placing the focus.
    if (row < 0 || static_cast<size_t>(row) >= groups_.size()) return;
    QButtonGroup* group = groups_[static_cast<size_t>(row)];
    QAbstractButton* focused = rows_[static_cast<size_t>(row)].choices.isEmpty()
                                   ? group->button(0)
                                   : group->checkedButton();
    if (focused) focused->setFocus(Qt::PopupFocusReason);
}

void ViewPanel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QFrame::keyPressEvent(event);
}

}  // namespace velmora
