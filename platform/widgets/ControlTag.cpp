/*
 * Stores an integer and a string on a QObject as dynamic properties; a null control reads as 0 or
 * empty and ignores writes.
 */
#include "ControlTag.h"

#include <QObject>
#include <QVariant>

namespace {
// These names must differ from the controls' declared properties, or setProperty() would write to
// those.
constexpr char tagProperty[] = "velontraTag";
constexpr char hintProperty[] = "velontraHint";
} // namespace

qint64 ControlTag::tag(const QObject* control) {
    return control == nullptr ? 0 : control->property(tagProperty).toLongLong();
}

void ControlTag::setTag(QObject* control, qint64 tag) {
    if (control != nullptr)
        control->setProperty(tagProperty, tag);
}

QString ControlTag::hint(const QObject* control) {
    return control == nullptr ? QString() : control->property(hintProperty).toString();
}

void ControlTag::setHint(QObject* control, const QString& hint) {
    if (control != nullptr)
        control->setProperty(hintProperty, hint);
}
