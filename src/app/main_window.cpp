// The window's controls at their design positions; each click runs one handler of the model.
#include "app/main_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include "app/fonts.h"
#include "app/gamen_view.h"
#include "app/layout.h"

namespace velmora {
namespace {

const QColor kWindowColor(192, 255, 192);

struct CommandPlace {
    CommandButton Form1::*button;
    void (Form1::*click)();
    QRect place;
};

// Command1 to Command8, in the order of their numbers.
const CommandPlace kCommands[8] = {
    {&Form1::Command1, &Form1::Command1_Click, layout::kCommand1},
    {&Form1::Command2, &Form1::Command2_Click, layout::kCommand2},
    {&Form1::Command3, &Form1::Command3_Click, layout::kCommand3},
    {&Form1::Command4, &Form1::Command4_Click, layout::kCommand4},
    {&Form1::Command5, &Form1::Command5_Click, layout::kCommand5},
    {&Form1::Command6, &Form1::Command6_Click, layout::kCommand6},
    {&Form1::Command7, &Form1::Command7_Click, layout::kCommand7},
    {&Form1::Command8, &Form1::Command8_Click, layout::kCommand8},
};

QColor toQColor(Color c) {
    return QColor(c.r, c.g, c.b);
}

// An auto-sized label with an opaque box.
QLabel* makeLabel(const LabelElement& model, QPoint at, QWidget* parent) {
    auto* label = new QLabel(QString::fromStdString(model.Caption), parent);
    label->setFont(toQFont(model.Font));
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, toQColor(model.BackColor));
    pal.setColor(QPalette::WindowText, toQColor(model.ForeColor));
    label->setPalette(pal);
    label->setAutoFillBackground(true);
    label->setContentsMargins(0, 0, 0, 0);
    label->move(at);
    label->adjustSize();
    return label;
}

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QWidget(parent) {
    form_.End = [] { QCoreApplication::exit(0); };
    form_.Form_Load();

    setWindowTitle(QString::fromStdString(form_.Caption));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kWindowColor);
    setPalette(pal);
    setAutoFillBackground(true);
    resize(layout::kClientArea);

    buildControls();
    setTabOrder();
    syncControls();
}

void MainWindow::buildControls() {
    label1_ = makeLabel(form_.Label1, layout::kLabel1.topLeft(), this);
    label6_[0] = makeLabel(form_.Label6[0], layout::kLabel6Bold, this);
    label6_[1] = makeLabel(form_.Label6[1], layout::kLabel6Thin, this);

    gamen_ = new GamenView(
        form_, [this] { handled(); }, this);
    gamen_->move(layout::kGamen.topLeft());

    for (size_t i = 0; i < commands_.size(); ++i) {
        const CommandPlace& c = kCommands[i];
        const CommandButton& model = form_.*c.button;
        auto* b = new QPushButton(QString::fromStdString(model.Caption), this);
        b->setFont(toQFont(model.Font));
        b->setGeometry(c.place);
        connect(b, &QPushButton::clicked, this,
                [this, click = c.click] { clicked([this, click] { (form_.*click)(); }); });
        commands_[i] = b;
    }

    const auto makeCheck = [this](CheckBox& model, const QRect& place) {
        auto* box = new QCheckBox(QString::fromStdString(model.Caption), this);
        box->setFont(toQFont(model.Font));
        box->setGeometry(place);
        connect(box, &QCheckBox::clicked, this,
                [this, &model] { clicked([&model] { model.Click(); }); });
        return box;
    };
    check1_ = makeCheck(form_.Check1, layout::kCheck1);
    check2_ = makeCheck(form_.Check2, layout::kCheck2);

    auto* group = new QButtonGroup(this);
    for (size_t i = 0; i < options_.size(); ++i) {
        auto* option = new QRadioButton(QString::fromStdString(form_.Option1[i].Caption), this);
        option->setGeometry(layout::kOption1[i]);
        group->addButton(option, static_cast<int>(i));
        options_[i] = option;
    }
    connect(group, &QButtonGroup::idClicked, this, [this](int id) {
        clicked([this, id] { form_.Option1.Click(static_cast<int16_t>(id)); });
    });
}

void MainWindow::setTabOrder() {
    QWidget* order[] = {gamen_,       commands_[0], commands_[1], commands_[2], commands_[3],
                        commands_[4], options_[0],  options_[1],  options_[2],  options_[3],
                        options_[4],  options_[5],  options_[6],  options_[7],  commands_[5],
                        commands_[7], check1_,      check2_,      commands_[6]};
    for (size_t i = 0; i + 1 < std::size(order); ++i) QWidget::setTabOrder(order[i], order[i + 1]);
}

void MainWindow::clicked(const std::function<void()>& handler) {
    if (!gamen_->holdsPointer()) handler();
    handled();  // a refused click still puts its control back as the model has it
}

void MainWindow::handled() {
    syncControls();
    gamen_->syncFromModel();
}

void MainWindow::syncControls() {
    for (size_t i = 0; i < commands_.size(); ++i)
        commands_[i]->setEnabled((form_.*kCommands[i].button).Enabled);
    check1_->setEnabled(form_.Check1.Enabled);
    check1_->setChecked(form_.Check1.Value() == 1);
    check2_->setEnabled(form_.Check2.Enabled);
    check2_->setChecked(form_.Check2.Value() == 1);
    for (size_t i = 0; i < options_.size(); ++i) {
        options_[i]->setEnabled(form_.Option1[i].Enabled);
        if (form_.Option1[i].Value) options_[i]->setChecked(true);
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
