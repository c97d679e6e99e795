// キーの使い方 in the window: the model's list of keys in a dialog, at the lesson's scale. Escape
// or 閉じる closes it, and the focus goes back where it was.
#pragma once

#include <QDialog>

namespace velmora {

class KeyGuideDialog : public QDialog {
  public:
    // Its text `scale` times the design's size.
    KeyGuideDialog(qreal scale, QWidget* parent);
};

}  // namespace velmora
