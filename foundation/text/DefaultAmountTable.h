#pragma once

#include <QString>
#include <QStringList>

// DefaultAmount.csv of the account folder: the price-link defaults, one row per
// contract or variety: key, buy lots, sell lots, price offset, points, price step,
// each followed by a comma. GBK, CR LF, no header, no quoting. Every order entry
// looks its row up through Find; only the price-link dialog writes the file.
class DefaultAmountTable {
public:
    static constexpr const char* kFileName = "DefaultAmount.csv";

    // The rows of the file; false (and no rows) when it does not exist or cannot be read.
    static bool Load(const QString& fileName, QStringList& rows);
    // Rewrites the whole file through a temporary file and a rename, so a failed write
    // leaves the old file whole. An empty list writes an empty file.
    static bool Save(const QString& fileName, const QStringList& rows);

    // The index of the code's row: the code trimmed, the first row whose key equals it
    // (case-sensitive), else the first row whose key equals its variety; -1 for none.
    static int Find(const QStringList& rows, const QString& code);
    // The exact code only, for the readers that take no variety row.
    static int FindExact(const QStringList& rows, const QString& code);
    // The code's leading characters before its first digit.
    static QString Variety(const QString& code);

    // A row from its six fields. A field can hold no comma or line break: those
    // characters are dropped, so no typed text can split a row.
    static QString BuildRow(const QString& key, const QString& buyLots, const QString& sellLots,
                            const QString& offset, const QString& points, const QString& step);
    // Field n (from 0) of a row.
    static QString Field(const QString& row, int n);
};
