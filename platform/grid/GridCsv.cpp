/*
 * Turns a grid into comma-ended text lines and writes them to disk in GBK. The saving step builds
 * all lines first and replaces the target only when every write has succeeded.
 */
#include "GridCsv.h"

#include <QSaveFile>

#include "GbkText.h"
#include "StringGrid.h"

namespace {

bool NeedsQuotes(const QString& text) {
    return text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) ||
           text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

} // namespace

QStringList GridCsv::lines(const StringGrid& grid, Quoting quoting) {
    QStringList lines;
    for (int row = 0; row < grid.rowCount(); ++row) {
        QString line;
        for (int column = 0; column < grid.columnCount(); ++column) {
            // A skipped column leaves no empty field, so the header row and the data rows keep the
            // same fields.
            if (grid.columnWidthOf(column) == 0 || grid.headerText(column).isEmpty())
                continue;
            QString text = grid.cell(column, row);
            // The inner quotes are doubled before the outer pair is added: a"b becomes "a""b".
            if (quoting == Quoting::Quoted && NeedsQuotes(text))
                text = QLatin1Char('"') + text.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                       QLatin1Char('"');
            line += text;
            line += QLatin1Char(',');
        }
        lines << line;
    }
    return lines;
}

bool GridCsv::save(const StringGrid& grid, const QString& path, Quoting quoting) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const QString& line : lines(grid, quoting)) {
        QByteArray bytes = GbkText::fromQString(line);
        bytes += "\r\n";
        // Returning before commit() discards the temporary file and leaves an existing target as
        // it was.
        if (file.write(bytes) != bytes.size())
            return false;
    }
    return file.commit();
}
