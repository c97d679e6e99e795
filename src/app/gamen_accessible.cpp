// gamen's accessible interface: the texts come from the view, which builds them beside the model.
#include "app/gamen_accessible.h"

#include <QAccessibleWidget>

#include "app/gamen_view.h"

namespace velmora {
namespace {

class GamenAccessible : public QAccessibleWidget {
  public:
    explicit GamenAccessible(GamenView* view) : QAccessibleWidget(view, QAccessible::Slider) {}

    QString text(QAccessible::Text t) const override {
        const auto* view = static_cast<const GamenView*>(widget());
        switch (t) {
            case QAccessible::Name:
                return view->accessibleName();
            case QAccessible::Description:
                return view->accessibleDescription();
            case QAccessible::Value:
                return view->accessibleValue();
            default:
                return QAccessibleWidget::text(t);
        }
    }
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
