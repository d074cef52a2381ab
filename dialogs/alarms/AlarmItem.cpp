/*
 * Converts alarm kinds and comparisons between numbers and texts, and tests a value against a
 * threshold. Two fixed tables supply the texts, and an alarm's stored number is a position in
 * them, so their order must not change. Kind texts are also translated for windows; the way back
 * is found by translating each kind and comparing.
 */
#include "AlarmItem.h"

#include <array>
#include <cmath>

#include "uTranslation.h"

namespace {

constexpr double kTolerance = 0.00001;
const std::array<const char*, 4> kKinds = {"当前权益", "可用资金", "持仓浮动盈亏", "持仓盯市盈亏"};
const std::array<const char*, 5> kComparisons = {"<", "<=", "=", ">=", ">"};

template <std::size_t N> QString textAt(const std::array<const char*, N>& table, int index) {
    return index >= 0 && index < int(N) ? QString::fromUtf8(table[std::size_t(index)]) : QString();
}

template <std::size_t N> int indexOf(const std::array<const char*, N>& table, const QString& text) {
    for (std::size_t i = 0; i < N; ++i)
        if (text == QString::fromUtf8(table[i]))
            return int(i);
    // Also the answer for a match on the first entry, so a caller cannot tell the two apart.
    return 0;
}

} // namespace

QString AlarmItem::KindText(int kind) {
    return textAt(kKinds, kind);
}

QString AlarmItem::ComparisonText(int comparison) {
    return textAt(kComparisons, comparison);
}

QString AlarmItem::ShownKindText(int kind) {
    const QString kept = KindText(kind);
    // An index outside the table gives an empty text, which skips translation.
    return kept.isEmpty() ? kept : TransText(kept, '2');
}

QString AlarmItem::ShownKind(const QString& keptText) {
    for (int kind = 0; kind < int(kKinds.size()); ++kind)
        if (keptText == KindText(kind))
            return ShownKindText(kind);
    return keptText;
}

QString AlarmItem::KeptKind(const QString& shownText) {
    for (int kind = 0; kind < int(kKinds.size()); ++kind)
        if (shownText == ShownKindText(kind))
            return KindText(kind);
    return shownText;
}

int AlarmItem::KindOf(const QString& text) {
    for (int kind = 0; kind < int(kKinds.size()); ++kind)
        if (text == ShownKindText(kind))
            return kind;
    return indexOf(kKinds, text);
}

int AlarmItem::ComparisonOf(const QString& text) {
    return indexOf(kComparisons, text);
}

// With threshold 100 and value 100.000005, d is 0.000005: comparisons 1, 2 and 3 hold, 0 and 4 do
// not, as these need a distance beyond the tolerance.
bool AlarmItem::Holds(int comparison, double value, double threshold) {
    const double d = value - threshold;
    switch (comparison) {
    case 0:
        return d < -kTolerance;
    case 1:
        return d <= kTolerance;
    case 2:
        return std::fabs(d) <= kTolerance;
    case 3:
        return d >= -kTolerance;
    case 4:
        return d > kTolerance;
    default:
        return false;
    }
}

QString AlarmItem::NumberText(double value) {
    return QString::number(value, 'g', 15);
}
