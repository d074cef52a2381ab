#pragma once

#include <optional>

#include <QColor>
#include <QString>

// The text form of a colour in the style files: "$" and eight hexadecimal digits
// in the order 00, blue, green, red, or a standard colour name ("clBlack"); a
// decimal integer reads too. Integers are blue-green-red values.
class ColorText {
public:
    static std::optional<QColor> FromText(const QString& text);
    // The standard name when the colour has one, else "$00BBGGRR".
    static QString ToText(const QColor& color);
    static QColor FromBgr(int value);
    static int ToBgr(const QColor& color);
};
