/*
 * Splits the list at ';', rewrites the entries that need it in place, and joins them again only if
 * one changed.
 */
#include "app/scale_factors.h"

#include <QList>
#include <QString>

namespace velmora {

QByteArray scaleFactorsAtLeastOne(const QByteArray& value) {
    QList<QByteArray> entries = value.split(';');
    bool raised = false;
    for (QByteArray& entry : entries) {
        // Without '=' this is -1, so the whole entry is the number; "A=0.5" becomes "A=1".
        const qsizetype equals = entry.lastIndexOf('=');
        bool ok = false;
        // QString's reading, as Qt's own: the same in every locale.
        const double factor = QString::fromLocal8Bit(entry.mid(equals + 1)).toDouble(&ok);
        if (!ok || !(factor > 0 && factor < 1)) continue;
        entry = entry.left(equals + 1) + '1';
        raised = true;
    }
    return raised ? entries.join(';') : QByteArray();
}

}  // namespace velmora
