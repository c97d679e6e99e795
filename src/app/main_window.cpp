// The window's controls at their design places; each click goes to the controller.
#include "app/main_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "app/fonts.h"
#include "app/gamen_view.h"
#include "app/qt_design.h"

namespace velmora {
namespace {

// An auto-sized label with an opaque box.
QLabel* makeLabel(const ControlDesign& d, QWidget* parent) {
    auto* label = new QLabel(QString::fromUtf8(d.caption), parent);
    label->setFont(toQFont(d.font));
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, toQColor(d.back));
    pal.setColor(QPalette::WindowText, toQColor(d.fore));
    label->setPalette(pal);
    label->setAutoFillBackground(true);
    label->setContentsMargins(0, 0, 0, 0);
    label->move(d.place.left, d.place.top);
    label->adjustSize();
    return label;
}

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QWidget(parent) {
    form_.End = [] { QCoreApplication::exit(0); };
    form_.Form_Load();

    setWindowTitle(QString::fromStdString(form_.Caption));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, toQColor(design::kWindowColor));
    setPalette(pal);
    setAutoFillBackground(true);
    resize(toQSize(design::kClientArea));

    buildControls();
    setTabOrder();
    syncControls();
}

void MainWindow::buildControls() {
    auto* group = new QButtonGroup(this);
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
                gamen_->move(d.place.left, d.place.top);
                widget = gamen_;
                break;
            case ControlKind::Button:
                button = new QPushButton(QString::fromUtf8(d.caption), this);
                break;
            case ControlKind::CheckBox:
                button = new QCheckBox(QString::fromUtf8(d.caption), this);
                break;
            case ControlKind::Option:
                button = new QRadioButton(QString::fromUtf8(d.caption), this);
                // One group, each under its index: selecting one deselects the others.
                group->addButton(button,
                                 static_cast<int>(d.id) - static_cast<int>(Control::Option1_0));
                break;
        }
        if (button) {
            button->setFont(toQFont(d.font));
            button->setGeometry(toQRect(d.place));
            connect(button, &QAbstractButton::clicked, this, [this, id = d.id] {
                controller_.Click(id);
                handled();  // a refused click still puts its control back as the model has it
            });
            widget = button;
        }
        widgets_[static_cast<size_t>(d.id)] = widget;
    }
}

void MainWindow::setTabOrder() {
    std::array<const ControlDesign*, kControlCount> order{};
    size_t n = 0;
    for (const ControlDesign& d : design::kControls)
        if (d.tab >= 0) order[n++] = &d;
    std::sort(order.begin(), order.begin() + n,
              [](const ControlDesign* a, const ControlDesign* b) { return a->tab < b->tab; });
    for (size_t i = 0; i + 1 < n; ++i)
        QWidget::setTabOrder(widgets_[static_cast<size_t>(order[i]->id)],
                             widgets_[static_cast<size_t>(order[i + 1]->id)]);
}

void MainWindow::handled() {
    syncControls();
    gamen_->syncFromModel();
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
}

// The dotted separator between the controls for DE and those below it.
void MainWindow::paintEvent(QPaintEvent*) {
    const LineElement& l = form_.Line8;
    QPainter p(this);
    QPen pen(toQColor(l.BorderColor), l.BorderWidth);
    pen.setDashPattern({1, 1});
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    p.drawLine(QPointF(l.X1, l.Y1 + 0.5), QPointF(l.X2, l.Y2 + 0.5));
}

}  // namespace velmora
