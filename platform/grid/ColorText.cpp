/*
 * Converts between QColor and integers with red in the low byte, and between those and text. Both
 * text directions share the name table, so a colour that has a name is written by name and reads
 * back the same.
 */
#include "ColorText.h"

namespace {

struct NamedColor {
    const char* name;
    int bgr;
};

const NamedColor kNames[] = {
    {"clBlack", 0x000000}, {"clMaroon", 0x000080},     {"clGreen", 0x008000},
    {"clOlive", 0x008080}, {"clNavy", 0x800000},       {"clPurple", 0x800080},
    {"clTeal", 0x808000},  {"clGray", 0x808080},       {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},   {"clLime", 0x00FF00},       {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},  {"clFuchsia", 0xFF00FF},    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF}, {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF}, {"clMedGray", 0xA4A0A0},
};

} // namespace

// Bits above the low 24 are ignored: 0x000080 gives red 128, green 0, blue 0.
QColor ColorText::FromBgr(int value) {
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

int ColorText::ToBgr(const QColor& color) {
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

std::optional<QColor> ColorText::FromText(const QString& text) {
    const QString trimmed = text.trimmed();
    for (const NamedColor& named : kNames) {
        if (trimmed.compare(QLatin1String(named.name), Qt::CaseInsensitive) == 0) {
            return FromBgr(named.bgr);
        }
    }
    bool ok = false;
    qlonglong value = 0;
    if (trimmed.startsWith(QLatin1Char('$'))) {
        const QString digits = trimmed.mid(1);
        // Eight digits fill 32 bits; a bare "$" or a longer number is no colour.
        if (digits.isEmpty() || digits.size() > 8) {
            return std::nullopt;
        }
        value = digits.toLongLong(&ok, 16);
    } else {
        value = trimmed.toLongLong(&ok, 10);
    }
    // Both the signed and the unsigned reading of a 32-bit value are accepted, so negative
    // decimals pass.
    if (!ok || value < INT32_MIN || value > 0xFFFFFFFFLL) {
        return std::nullopt;
    }
    // The mask drops the top byte and makes the cast fit an int: -1 becomes 0xFFFFFF, white.
    return FromBgr(static_cast<int>(value & 0xFFFFFF));
}

QString ColorText::ToText(const QColor& color) {
    const int bgr = ToBgr(color);
    for (const NamedColor& named : kNames) {
        if (named.bgr == bgr) {
            return QString::fromLatin1(named.name);
        }
    }
    // Red 1, green 2, blue 255 is 0xFF0201 and gives "$00FF0201".
    return QStringLiteral("$%1").arg(bgr, 8, 16, QLatin1Char('0')).toUpper();
}
