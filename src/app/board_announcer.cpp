/*
 * Turns a stored string into a widget's accessible name: a factory gives each announcer an
 * interface that holds no text itself but reads it back from the widget whenever asked.
 */
#include "app/board_announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "app/gamen_accessible.h"

namespace velmora {
namespace {

// A notification whose name is the last text announced.
class AnnouncerAccessible : public QAccessibleWidget {
  public:
    explicit AnnouncerAccessible(BoardAnnouncer* announcer)
        : QAccessibleWidget(announcer, QAccessible::Notification) {}

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name) return QString();
        const auto* announcer = static_cast<const BoardAnnouncer*>(widget());
        return announcer->said().isEmpty() ? announcer->title() : announcer->said();
    }
};

QAccessibleInterface* announcerInterface(const QString&, QObject* object) {
    // Qt passes in objects of other classes too; null leaves those to the other factories.
    auto* announcer = dynamic_cast<BoardAnnouncer*>(object);
    return announcer ? new AnnouncerAccessible(announcer) : nullptr;
}

}  // namespace

BoardAnnouncer::BoardAnnouncer(QWidget* window) : QWidget(window) {
    // The comma gives the void call a value, so the static installs the factory just once, however
    // many announcers are made.
    static const bool installed = (QAccessible::installFactory(announcerInterface), true);
    (void)installed;
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
}

void BoardAnnouncer::announce(const QString& text) {
    // Stored before the telling, since the interface reads the name from here.
    said_ = text;
    if (QAccessible::isActive()) tellShown(QAccessible::queryAccessibleInterface(this));
}

}  // namespace velmora
