#pragma once

#include <optional>

#include <QString>
#include <QStringList>

// Text files of the system: GBK on disk, CR LF line ends.
class GbkTextFile {
public:
    // Writes through a temporary file, so a failed write leaves the old file whole.
    static bool writeLines(const QString& path, const QStringList& lines);
    // Nothing when the file cannot be read; line ends of either kind.
    static std::optional<QStringList> readLines(const QString& path);
};
