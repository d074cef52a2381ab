#pragma once

#include <cmath>

#include <QString>

// A number shown as text (a grid cell, an answer field): its value when the whole
// trimmed text is a finite number.
inline bool ReadNumberText(const QString& text, double& value) {
    bool ok = false;
    value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value);
}

inline double NumberTextOr(const QString& text, double otherwise) {
    double value = 0;
    return ReadNumberText(text, value) ? value : otherwise;
}
