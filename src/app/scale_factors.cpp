/*
 * Reads and rewrites lists of scale factors through one shared parser, which gives 0 for text that
 * is no positive number, so that callers can tell "none" from a real factor. One function raises
 * the entries below 1 and joins the list again; the other multiplies the general factor by a
 * screen's own.
 */
#include "app/scale_factors.h"

#include <QList>
#include <QString>

namespace velmora {

namespace {

// A factor as Qt reads it, in any locale; 0 where it is none.
double factorOf(const QByteArray& text) {
    bool ok = false;
    const double factor = QString::fromLocal8Bit(text).toDouble(&ok);
    return ok && factor > 0 ? factor : 0;
}

}  // namespace

QByteArray scaleFactorsAtLeastOne(const QByteArray& value) {
    QList<QByteArray> entries = value.split(';');
    bool raised = false;
    for (QByteArray& entry : entries) {
        // Without '=' this is -1, so mid(0) is the whole entry and left(0) is empty: "0.75"
        // becomes "1", and "A=0.75" becomes "A=1".
        const qsizetype equals = entry.lastIndexOf('=');
        const double factor = factorOf(entry.mid(equals + 1));
        // An unreadable entry gives 0 and stays as it was written.
        if (!(factor > 0 && factor < 1)) continue;
        entry = entry.left(equals + 1) + '1';
        raised = true;
    }
    return raised ? entries.join(';') : QByteArray();
}

double qtScaleFactor(const QByteArray& scale, const QByteArray& screens, const QString& screenName,
                     int screenIndex) {
    double factor = scale.isEmpty() ? 1 : factorOf(scale);
    if (factor == 0) factor = 1;  // Qt leaves out what it cannot read
    const QList<QByteArray> entries = screens.split(';');
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QByteArray& entry = entries[i];
        const qsizetype equals = entry.indexOf('=');
        const bool mine = equals < 0 ? i == screenIndex
                                     : QString::fromLocal8Bit(entry.left(equals)) == screenName;
        const double own = mine ? factorOf(entry.mid(equals + 1)) : 0;
        // A matching entry that cannot be read does not end the search. With 1.5 for all and
        // "A=2", screen A gets 3.
        if (own > 0) return factor * own;
    }
    return factor;
}

}  // namespace velmora
