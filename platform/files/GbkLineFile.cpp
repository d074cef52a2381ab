/*
 * Reads and writes lists of GBK lines, dropping blank lines on reading; a write fills a temporary
 * file that commit renames over the old one.
 */
#include "GbkLineFile.h"

#include <string_view>

#include <QFile>
#include <QSaveFile>

#include "GbkText.h"

QStringList GbkLineFile::read(const QString& path) {
    QStringList lines;
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return lines;
    // Splitting before decoding is sound, as a GBK trail byte is never LF.
    for (QByteArray line : file.readAll().split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.trimmed().isEmpty())
            lines << GbkText::toQString(
                std::string_view(line.constData(), static_cast<std::size_t>(line.size())));
    }
    return lines;
}

bool GbkLineFile::write(const QString& path, const QStringList& lines) {
    if (path.isEmpty())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const QString& line : lines) {
        const QByteArray bytes = GbkText::fromQString(line) + "\r\n";
        // Returning without commit discards the temporary file.
        if (file.write(bytes) != bytes.size())
            return false;
    }
    return file.commit();
}
