// The window Form1: builds the controls around gamen and routes every user event into the model.
#pragma once

#include <QWidget>
#include <array>
#include <functional>

#include "figure/form1.h"

class QAbstractButton;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace velmora {

class GamenView;

class MainWindow : public QWidget {
  public:
    explicit MainWindow(QWidget* parent = nullptr);

    Form1& form() { return form_; }
    GamenView* gamen() const { return gamen_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // Runs a control's handler, unless the surface holds the pointer: from a press on gamen to its
    // release no control is clicked, not even from the keyboard.
    void clicked(const std::function<void()>& handler);
    // After every handler: the model's states onto the controls, then a repaint of what changed.
    void handled();
    void syncControls();
    void buildControls();
    void setTabOrder();

    Form1 form_;
    GamenView* gamen_ = nullptr;
    QLabel* label1_ = nullptr;
    std::array<QLabel*, 2> label6_{};
    std::array<QPushButton*, 8> commands_{};  // Command1 to Command8
    QCheckBox* check1_ = nullptr;
    QCheckBox* check2_ = nullptr;
    std::array<QRadioButton*, 8> options_{};
};

}  // namespace velmora
