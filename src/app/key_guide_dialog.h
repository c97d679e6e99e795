// キーの使い方 in the window: the model's list of keys in a dialog, at the lesson's scale. Escape
// or 閉じる closes it, and the focus goes back where it was.
#pragma once

#include <QDialog>

#include "figure/catalogue.h"

namespace velmora {

class KeyGuideDialog : public QDialog {
  public:
    // Its text `scale` times the design's size, in `language`.
    KeyGuideDialog(qreal scale, Language language, QWidget* parent);
};

}  // namespace velmora
