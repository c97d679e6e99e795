// The list of keys laid out as the model gives it: a heading for each part, then its keys beside
// what they do.
#include "app/key_guide_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/qt_design.h"
#include "interaction/key_guide.h"

namespace velmora {

KeyGuideDialog::KeyGuideDialog(qreal scale, Language language, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromUtf8(text(Text::KeyGuide, language)));
    // In the desktop's own face at the lesson's scale: the embedded face holds only the glyphs of
    // the window's captions, and a glyph added to it moves the metrics that the figure's captions
    // are laid out by.
    const auto font = [this, scale](const FontSpec& f) {
        QFont q = this->font();
        q.setPixelSize(std::max(1, qRound(f.pixelSize * scale)));
        q.setBold(f.bold);
        return q;
    };
    setFont(font(design::kF12));
    auto* layout = new QVBoxLayout(this);
    for (const KeyGuideSection& section : KeyGuide(language)) {
        auto* title = new QLabel(QString::fromStdString(section.title), this);
        title->setFont(font(design::kF12B));
        layout->addWidget(title);
        auto* lines = new QGridLayout;
        lines->setColumnStretch(1, 1);
        int row = 0;
        for (const KeyGuideLine& line : section.lines) {
            auto* keys = new QLabel(QString::fromStdString(KeysText(line, language)), this);
            auto* does = new QLabel(QString::fromStdString(line.does), this);
            keys->setBuddy(does);
            lines->addWidget(keys, row, 0);
            lines->addWidget(does, row, 1);
            ++row;
        }
        layout->addLayout(lines);
    }
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(QString::fromUtf8(text(Text::KeyGuideClose, language)),
                                            QDialogButtonBox::RejectRole);
    close->setDefault(true);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

}  // namespace velmora
