#pragma once

#include <QString>
#include <QtGlobal>

class QObject;

// The per-control integer Tag and text Hint that the windows use to carry data,
// kept as properties of the control. A control that never got one reads 0 / empty.
class ControlTag {
public:
    static qint64 tag(const QObject* control);
    static void setTag(QObject* control, qint64 tag);
    static QString hint(const QObject* control);
    static void setHint(QObject* control, const QString& hint);
};
