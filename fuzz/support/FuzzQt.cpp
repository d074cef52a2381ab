/*
 * Builds one Qt application and one scratch folder per process, each on first call and kept until
 * exit.
 */
#include "FuzzQt.h"

#include <cstdlib>

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>

void StartFuzzQt(int* argc, char*** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // QApplication keeps a reference to argc, so the caller's variable must outlive it.
    static QApplication application(*argc, *argv);
}

QTemporaryDir& FuzzFolder() {
    static QTemporaryDir folder(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                    ? QStringLiteral("/dev/shm/velontra-fuzz-XXXXXX")
                                    : QString());
    if (!folder.isValid())
        std::abort();
    return folder;
}
