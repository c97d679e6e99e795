#include "app/view_panel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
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
    whole->addLayout(layout_);
    whole->addLayout(commands_);
}

void ViewPanel::addRow(PanelRow row) {
    auto* box = new QGroupBox(row.title, this);
    box->setAccessibleName(row.title);
    auto* rows = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    for (int i = 0; i < row.choices.size(); ++i) {
        auto* choice = new QRadioButton(row.choices[i], box);
        group->addButton(choice, i);
        rows->addWidget(choice);
    }
    // A choice by pointer, and by the arrows, which check the next choice as they move to it.
    connect(group, &QButtonGroup::idToggled, this, [this, n = rows_.size()](int id, bool on) {
        if (on && id != rows_[n].chosen()) rows_[n].choose(id);
    });
    layout_->addWidget(box);
    rows_.push_back(std::move(row));
    groups_.push_back(group);
    sync();
}

QPushButton* ViewPanel::addCommand(const QString& title, std::function<void()> run) {
    auto* button = new QPushButton(title, this);
    button->setAccessibleName(title);
    connect(button, &QPushButton::clicked, this, [this, run = std::move(run)] {
        close();
        QMetaObject::invokeMethod(this, run, Qt::QueuedConnection);
    });
    commands_->addWidget(button);
    return button;
}

void ViewPanel::setTexts(const QString& name, int row, const QString& title,
                         const QStringList& choices) {
    setAccessibleName(name);
    QButtonGroup* group = groups_.at(static_cast<size_t>(row));
    auto* box = static_cast<QGroupBox*>(group->parent());
    box->setTitle(title);
    box->setAccessibleName(title);
    rows_[static_cast<size_t>(row)].title = title;
    rows_[static_cast<size_t>(row)].choices = choices;
    for (int i = 0; i < choices.size(); ++i) group->button(i)->setText(choices[i]);
}

void ViewPanel::sync() {
    for (size_t i = 0; i < rows_.size(); ++i) {
        QAbstractButton* chosen = groups_[i]->button(rows_[i].chosen());
        if (chosen && !chosen->isChecked()) chosen->setChecked(true);
    }
}

void ViewPanel::openBelow(QWidget* button) {
    sync();
    // The system's face at the button's size: the design's face holds the design's texts alone.
    QFont font = QApplication::font();
    font.setPixelSize(button->font().pixelSize());
    setFont(font);
    adjustSize();
    const QPoint corner = button->mapToGlobal(QPoint(button->width() - width(), button->height()));
    move(corner);
    show();
    if (!groups_.empty() && groups_[0]->checkedButton())
        groups_[0]->checkedButton()->setFocus(Qt::PopupFocusReason);
}

void ViewPanel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QFrame::keyPressEvent(event);
}

}  // namespace velmora
