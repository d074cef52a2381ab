#pragma once

#include <QString>

// One fund alarm: warn when the value of its kind compares so with the threshold.
struct AlarmItem {
    QString name;        // unique within the list, at most 127 characters
    int kind = -1;       // 0 current rights, 1 available funds, 2 floating, 3 marked P&L
    int comparison = -1; // 0 "<", 1 "<=", 2 "=", 3 ">=", 4 ">"
    double threshold = 0;
    int triggered = 0; // 1 after it fired, while its condition stays true

    static QString KindText(int kind);
    static QString ComparisonText(int comparison);
    // The index of a text of either table; a text that is none of them gives 0.
    static int KindOf(const QString& text);
    static int ComparisonOf(const QString& text);
    // The comparison with a tolerance of 0.00001; an unknown comparison never holds.
    static bool Holds(int comparison, double value, double threshold);
    // The standard number formatter: general format, at most 15 significant digits.
    static QString NumberText(double value);
};
