#pragma once

#include <QStringList>

class QString;

// The texts a column of the main window's grids is made to show whole: the widest of
// the values it commonly holds (codes, prices, lots, amounts, the vocabulary of the
// interface language). A column of free text (messages, remarks) has none: its header
// alone sets its first width.
QStringList ColumnSamples(const QString& gridName, const QString& columnName);
