// The window Form1: the controls around gamen at their design places, every user event passed to
// the controller, and the model's states put back on the controls.
#pragma once

#include <QWidget>
#include <array>

#include "figure/form1.h"
#include "interaction/controller.h"

class QAbstractButton;

namespace velmora {

class GamenView;

class MainWindow : public QWidget {
  public:
    explicit MainWindow(QWidget* parent = nullptr);

    Form1& form() { return form_; }
    Controller& controller() { return controller_; }
    GamenView* gamen() const { return gamen_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // After every handler: the model's states onto the controls, then a repaint of what changed.
    void handled();
    void syncControls();
    void buildControls();
    void setTabOrder();

    Form1 form_;
    Controller controller_{form_};
    GamenView* gamen_ = nullptr;
    std::array<QWidget*, kControlCount> widgets_{};  // by Control
};

}  // namespace velmora
