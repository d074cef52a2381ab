#pragma once

#include <QString>
#include <QStringList>

// Text files of GBK lines ended by CR LF, such as the own quote lists and the
// combination-contract files of the account folder.
class GbkLineFile {
public:
    // The lines without their ends; lines that are empty after trimming are left out.
    // A missing or unreadable file gives none.
    static QStringList read(const QString& path);
    // Replaces the file whole; a failed write leaves the old file as it was.
    static bool write(const QString& path, const QStringList& lines);
};
