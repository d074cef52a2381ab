/*
 * Looks for a program by walking the numbered folders of /proc and comparing each process's
 * executable with the wanted name, stopping at the first match.
 */
#include "ProcessList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// An empty name matches nothing, so a process that yields no path is not taken for an empty
// `program`.
bool sameName(const QString& a, const QString& b) {
    return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

bool ProcessList::isRunning(const QString& program) {
    const QDir proc(QStringLiteral("/proc"));
    const QStringList entries = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool numeric = false;
        entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        QString path = QFileInfo(proc.filePath(entry + QStringLiteral("/exe"))).symLinkTarget();
        if (path.isEmpty()) {
            // Another user's process hides its link; the first command-line word names it.
            QFile cmdline(proc.filePath(entry + QStringLiteral("/cmdline")));
            if (cmdline.open(QIODevice::ReadOnly))
                path = QString::fromLocal8Bit(cmdline.readAll().split('\0').value(0));
        }
        // With /usr/bin/foo running, both "/usr/bin/foo" and "FOO" match.
        if (sameName(path, program) || sameName(QFileInfo(path).fileName(), program))
            return true;
    }
    return false;
}
