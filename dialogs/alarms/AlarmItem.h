#pragma once

#include <QString>

// One fund alarm: warn when the value of its kind compares so with the threshold.
struct AlarmItem {
    QString name;        // unique within the list, at most 127 characters
    int kind = -1;       // 0 current rights, 1 available funds, 2 floating, 3 marked P&L
    int comparison = -1; // 0 "<", 1 "<=", 2 "=", 3 ">=", 4 ">"
    double threshold = 0;
    int triggered = 0; // 1 after it fired, while its condition stays true

    // The kind's text as records and files keep it.
    static QString KindText(int kind);
    // The kind's text as windows show it, in the interface language.
    static QString ShownKindText(int kind);
    // A record's kind text turned from its kept form into the shown one and back; a text
    // that names no kind stays as it is.
    static QString ShownKind(const QString& keptText);
    static QString KeptKind(const QString& shownText);
    static QString ComparisonText(int comparison);
    // The index of a text of either table, kept or shown; a text that is none of them
    // gives 0.
    static int KindOf(const QString& text);
    static int ComparisonOf(const QString& text);
    // The comparison with a tolerance of 0.00001; an unknown comparison never holds.
    static bool Holds(int comparison, double value, double threshold);
    // The standard number formatter: general format, at most 15 significant digits.
    static QString NumberText(double value);
};
