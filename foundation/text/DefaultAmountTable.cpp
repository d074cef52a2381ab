/*
 * Reads, searches and rewrites a small comma-separated table held in memory as one QString per
 * line. Load and Save convert between the GBK file and those rows, Find and FindExact return row
 * indexes, and BuildRow and Field put a row together and take it apart.
 */
#include "DefaultAmountTable.h"

#include <QFile>
#include <QSaveFile>

#include "GbkText.h"
#include "TBusinessToolKit.h"

namespace {

// Compares the whole first field, so the key "m" does not match a row of "ma"; with duplicate keys
// the first row wins.
int FindKey(const QStringList& rows, const QString& key) {
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].section(QLatin1Char(','), 0, 0) == key)
            return i;
    return -1;
}

// Commas and line ends are the only structure the file has, so they may not occur inside a field.
QString CleanField(QString text) {
    text.remove(QLatin1Char(','));
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text;
}

} // namespace

bool DefaultAmountTable::Load(const QString& fileName, QStringList& rows) {
    rows.clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString text = GbkText::toQString(file.readAll().toStdString());
    // Empty lines between rows stay as rows, so an index still matches the line's place in the
    // file.
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        rows.append(line);
    }
    // The line end of the last row leaves one empty piece behind.
    if (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
    return true;
}

bool DefaultAmountTable::Save(const QString& fileName, const QStringList& rows) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray bytes;
    for (const QString& row : rows) {
        bytes += GbkText::fromQString(row);
        bytes += "\r\n";
    }
    // Returning before commit() makes QSaveFile discard its temporary file.
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

int DefaultAmountTable::Find(const QStringList& rows, const QString& code) {
    const QString contract = code.trimmed();
    const int own = FindKey(rows, contract);
    // For "m2501" without a row of its own the lookup goes on with "m".
    return own >= 0 ? own : FindKey(rows, Variety(contract));
}

int DefaultAmountTable::FindExact(const QStringList& rows, const QString& code) {
    return FindKey(rows, code.trimmed());
}

QString DefaultAmountTable::Variety(const QString& code) {
    return QString::fromStdString(TBusinessToolKit::GetProductCode(code.toStdString()));
}

QString DefaultAmountTable::BuildRow(const QString& key, const QString& buyLots,
                                     const QString& sellLots, const QString& offset,
                                     const QString& points, const QString& step) {
    QString row;
    // Six fields give six commas, the last one at the end of the row, such as "m,1,2,0,5,1,".
    for (const QString& field : {key, buyLots, sellLots, offset, points, step})
        row += CleanField(field) + QLatin1Char(',');
    return row;
}

QString DefaultAmountTable::Field(const QString& row, int n) {
    return row.section(QLatin1Char(','), n, n);
}
