// gamen's accessible interfaces: the texts come from the view, which builds them beside the model.
#include "app/gamen_accessible.h"

#include <QAccessibleWidget>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QWidget>
#include <array>
#include <iterator>

#include "app/gamen_view.h"
#include "interaction/accessible_text.h"

namespace velmora {
namespace {

// Presents gamen to screen readers as a figure with one slider child per stop, and sends them
// events directly over D-Bus. The factory, installed once, answers Qt's query for a GamenView with
// the figure's interface, which registers the sliders on construction and deletes them when it
// goes. No text, value or state is kept here: each query reads the view afresh. A stop's enum
// value doubles as its child index, so the stops listed here must have the values from 0 up
// without a gap.
constexpr KeyStop kKeyStops[] = {KeyStop::DE, KeyStop::Copy};

// A stop as a slider: the focus goes from one to the other as Tab goes from stop to stop, so that
// a screen reader announces each. Its description is the lengths, as Qt 6.4's bridge carries no
// text of a value, and a screen reader speaks a slider's description as it gets the focus; they
// are its read-only text too, to be read by the word or the line.
class StopAccessible : public QAccessibleInterface,
                       public QAccessibleValueInterface,
                       public QAccessibleTextInterface {
  public:
    StopAccessible(GamenView* view, KeyStop stop) : view_(view), stop_(stop) {}

    bool isValid() const override { return true; }
    // A stop is no QObject, so Qt cannot find this interface through one; it is reached by the id
    // under which GamenAccessible registers it.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_->window()->windowHandle(); }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(view_);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    // The value reads the same as the description. While the stop is not shown the view gives an
    // empty text for both, but the name stays.
    QString text(QAccessible::Text t) const override {
        switch (t) {
            case QAccessible::Name:
                return view_->stopName(stop_);
            case QAccessible::Description:
            case QAccessible::Value:
                return view_->stopValueText(stop_);
            default:
                return QString();
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    // The view gives the rectangle in its own coordinates; only the corner is mapped, the size
    // stays. With the view's corner at (100, 200) on the screen, a stop at (10, 20) of 30 by 40 is
    // reported at (110, 220), still 30 by 40.
    QRect rect() const override {
        const QRect r = view_->stopRect(stop_);
        return QRect(view_->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::Slider; }
    QAccessible::State state() const override {
        QAccessible::State s;
        const bool shown = view_->stopShown(stop_);
        // A shown stop in a hidden view is invisible yet still focusable.
        s.invisible = !shown || !view_->isVisible();
        s.focusable = shown;
        // The view's answer is an optional, empty when the view lacks the focus or its current
        // stop is not shown; an empty one equals no stop, so neither slider is then focused.
        s.focused = view_->focusedStop() == stop_;
        return s;
    }
    // The result is an untyped pointer, so the cast to the exact base must happen here: with
    // several bases each lies at its own address within the object, and returning plain this would
    // give callers the wrong one.
    void* interface_cast(QAccessible::InterfaceType t) override {
        switch (t) {
            case QAccessible::ValueInterface:
                return static_cast<QAccessibleValueInterface*>(this);
            case QAccessible::TextInterface:
                return static_cast<QAccessibleTextInterface*>(this);
            default:
                return nullptr;
        }
    }

    QVariant currentValue() const override { return view_->stopSlider(stop_).now; }
    void setCurrentValue(const QVariant&) override {}  // the keys move it, by the lesson's rules
    QVariant maximumValue() const override { return view_->stopSlider(stop_).max; }
    QVariant minimumValue() const override { return view_->stopSlider(stop_).min; }
    QVariant minimumStepSize() const override { return view_->stopSlider(stop_).step; }

    // The end is exclusive, while mid takes a length: from 3 to 7 gives the four characters at 3,
    // 4, 5 and 6.
    QString text(int start, int end) const override { return value().mid(start, end - start); }
    int characterCount() const override { return int(value().size()); }
    // Both offsets are written although nothing can be selected, so that the caller never reads
    // unset numbers.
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
    // The whole text is one run without attributes, whatever offset is asked for.
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return QString();
    }

  private:
    QString value() const { return view_->stopValueText(stop_); }

    GamenView* view_;
    KeyStop stop_;
};

// The figure, holding the stops. It never shows as focused itself while a stop has the focus, so
// that a screen reader follows the stop.
class GamenAccessible : public QAccessibleWidget {
  public:
    // Registering hands each slider to Qt's cache, and only its id is kept, in the slot of the
    // stop's enum value. child, focusChild and stopAccessible rely on that slot.
    explicit GamenAccessible(GamenView* view) : QAccessibleWidget(view, QAccessible::Graphic) {
        for (const KeyStop stop : kKeyStops)
            stops_[static_cast<size_t>(stop)] =
                QAccessible::registerAccessibleInterface(new StopAccessible(view, stop));
    }
    // Deleting by id both drops the cache's entry and destroys the slider, which holds a plain
    // pointer to the view and so must not outlive the figure.
    ~GamenAccessible() override {
        for (const QAccessible::Id id : stops_) QAccessible::deleteAccessibleInterface(id);
    }

    QString text(QAccessible::Text t) const override {
        switch (t) {
            case QAccessible::Name:
                return view()->figureName();
            case QAccessible::Description:
                return view()->accessibleDescription();
            default:
                return QAccessibleWidget::text(t);
        }
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        // The widget's own state says focused whenever gamen has the keyboard focus; it stands
        // only when no stop takes the focus over.
        if (view()->focusedStop()) s.focused = false;
        return s;
    }
    int childCount() const override { return int(stops_.size()); }
    QAccessibleInterface* child(int index) const override {
        return index >= 0 && index < childCount() ? QAccessible::accessibleInterface(stops_[index])
                                                  : nullptr;
    }
    // Found by comparing pointers, which works as the cache returns the same object for an id each
    // time.
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (size_t i = 0; i < stops_.size(); ++i)
            if (QAccessible::accessibleInterface(stops_[i]) == child) return int(i);
        return -1;
    }
    // Takes screen coordinates, as rect gives them. Where two shown stops overlap, the one with
    // the lower index wins; a point on neither gives null.
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < childCount(); ++i) {
            QAccessibleInterface* stop = child(i);
            if (!stop->state().invisible && stop->rect().contains(x, y)) return stop;
        }
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        const auto stop = view()->focusedStop();
        return stop ? child(static_cast<int>(*stop)) : nullptr;
    }

  private:
    const GamenView* view() const { return static_cast<const GamenView*>(widget()); }
    std::array<QAccessible::Id, std::size(kKeyStops)> stops_{};
};

// Qt offers its factories objects of other classes too; null for those lets it go on to the next
// factory. The new interface belongs to Qt's cache.
QAccessibleInterface* gamenInterface(const QString&, QObject* object) {
    auto* view = dynamic_cast<GamenView*>(object);
    return view ? new GamenAccessible(view) : nullptr;
}

// An object as AT-SPI names it in an event: the application's bus name and the object's path.
struct AtSpiReference {
    QString service;
    QDBusObjectPath path;
};

// Marshals the reference as a structure of a string and an object path, (so) in D-Bus terms. The
// reading operator must take the fields in the same order.
QDBusArgument& operator<<(QDBusArgument& out, const AtSpiReference& r) {
    out.beginStructure();
    out << r.service << r.path;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, AtSpiReference& r) {
    in.beginStructure();
    in >> r.service >> r.path;
    in.endStructure();
    return in;
}

}  // namespace
}  // namespace velmora

// The macro specialises a Qt template, so it has to stand outside the namespace, and ahead of the
// first QVariant made from the type.
Q_DECLARE_METATYPE(velmora::AtSpiReference)

namespace velmora {

void installGamenAccessible() {
    // Each GamenView's constructor calls this, but a static is initialised once only, so a second
    // view does not install the factory again.
    static const bool installed = (QAccessible::installFactory(gamenInterface), true);
    (void)installed;
}

QAccessibleInterface* stopAccessible(GamenView* view, KeyStop stop) {
    if (!QAccessible::isActive()) return nullptr;
    QAccessibleInterface* gamen = QAccessible::queryAccessibleInterface(view);
    return gamen ? gamen->child(static_cast<int>(stop)) : nullptr;
}

namespace {

// Sends an event of AT-SPI's Object interface of `object`, on the connection that Qt's bridge
// opened to the accessibility bus, under its name there.
void send(QAccessibleInterface* object, const QString& member, const QString& kind, int detail,
          const QVariant& data) {
    // Opens nothing: it looks up a connection by name. If there is none under that name, it counts
    // as not connected and the event is dropped, as it is for a null object.
    QDBusConnection bus(QStringLiteral("a11y"));
    if (!object || !bus.isConnected()) return;
    // D-Bus can marshal the reference only once its operators are registered, so this comes before
    // the message is filled; the static makes it happen once.
    static const QMetaType registered = qDBusRegisterMetaType<AtSpiReference>();
    (void)registered;
    const QString path = QStringLiteral("/org/a11y/atspi/accessible/") +
                         QString::number(QAccessible::uniqueId(object));
    QDBusMessage event =
        QDBusMessage::createSignal(path, QStringLiteral("org.a11y.atspi.Event.Object"), member);
    // The order and types of the arguments are the event's signature, siiv(so): kind, two numbers,
    // the data, the application's root. The data is wrapped in QDBusVariant to travel as a
    // variant; bare, a string would go as s and break the signature. For tellShown they are
    // "showing", 1, 0, a variant of 0 and the root.
    event << kind << detail << 0 << QVariant::fromValue(QDBusVariant(data))
          << QVariant::fromValue(AtSpiReference{
                 bus.baseService(),
                 QDBusObjectPath(QStringLiteral("/org/a11y/atspi/accessible/root"))});
    bus.send(event);
}

}  // namespace

void tellDescription(QAccessibleInterface* object, const QString& description) {
    send(object, QStringLiteral("PropertyChange"), QStringLiteral("accessible-description"), 0,
         description);
}

void tellShown(QAccessibleInterface* object) {
    // The 1 says that the state has been gained, where 0 would say lost. The object's actual state
    // is not looked at, so the caller decides when this is true.
    send(object, QStringLiteral("StateChanged"), QStringLiteral("showing"), 1, 0);
}

}  // namespace velmora
