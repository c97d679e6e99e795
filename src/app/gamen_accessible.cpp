// gamen's accessible interface: the texts come from the view, which builds them beside the model.
#include "app/gamen_accessible.h"

#include <QAccessibleWidget>

#include "app/gamen_view.h"

namespace velmora {
namespace {

// The value is also the slider's text, read-only: Qt's bridge to AT-SPI carries no text of a
// value, and a screen reader reads the text of what has the focus.
class GamenAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit GamenAccessible(GamenView* view) : QAccessibleWidget(view, QAccessible::Slider) {}

    QString text(QAccessible::Text t) const override {
        switch (t) {
            case QAccessible::Name:
                return view()->accessibleName();
            case QAccessible::Description:
                return view()->accessibleDescription();
            case QAccessible::Value:
                return view()->accessibleValue();
            default:
                return QAccessibleWidget::text(t);
        }
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(int start, int end) const override { return value().mid(start, end - start); }
    int characterCount() const override { return int(value().size()); }
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return QString();
    }

  private:
    const GamenView* view() const { return static_cast<const GamenView*>(widget()); }
    QString value() const { return view()->accessibleValue(); }
};

QAccessibleInterface* gamenInterface(const QString&, QObject* object) {
    auto* view = dynamic_cast<GamenView*>(object);
    return view ? new GamenAccessible(view) : nullptr;
}

}  // namespace

void installGamenAccessible() {
    static const bool installed = (QAccessible::installFactory(gamenInterface), true);
    (void)installed;
}

}  // namespace velmora
