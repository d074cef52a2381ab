/*
 * Converts between string lists and GBK files, keeping blank lines and telling an unreadable file
 * from an empty one.
 */
#include "GbkTextFile.h"

#include <QFile>
#include <QSaveFile>

#include "GbkText.h"

bool GbkTextFile::writeLines(const QString& path, const QStringList& lines) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const QString& line : lines) {
        // The results need no check here: QSaveFile remembers a failed write, and commit then
        // returns false.
        file.write(GbkText::fromQString(line));
        file.write("\r\n", 2);
    }
    return file.commit();
}

std::optional<QStringList> GbkTextFile::readLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    QStringList lines;
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        lines << GbkText::toQString(std::string_view(line.constData(), line.size()));
    }
    // The line end of the last line makes no line of its own.
    if (!lines.isEmpty() && lines.back().isEmpty() && bytes.endsWith('\n'))
        lines.removeLast();
    // Splitting no bytes still gives one empty line, and there is no LF to have it removed above.
    if (bytes.isEmpty())
        lines.clear();
    return lines;
}
