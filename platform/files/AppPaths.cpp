/*
 * Gives the executable's folder unless an override is set; a mutex guards the override, so threads
 * may read while one sets it.
 */
#include "AppPaths.h"

#include <mutex>

#include <QCoreApplication>
#include <QDir>

namespace {
std::mutex programFolderLock;
QString programFolderOverride;
} // namespace

QString AppPaths::programFolder() {
    {
        std::lock_guard guard(programFolderLock);
        if (!programFolderOverride.isEmpty())
            return programFolderOverride;
    }
    return QCoreApplication::applicationDirPath();
}

void AppPaths::setProgramFolder(const QString& folder) {
    std::lock_guard guard(programFolderLock);
    // An empty folder stays empty when cleaned and so removes the override.
    programFolderOverride = QDir::cleanPath(folder);
}

QString AppPaths::inProgramFolder(const QString& name) {
    return QDir(programFolder()).filePath(name);
}
