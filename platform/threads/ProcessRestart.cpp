/*
 * Keeps one program and its argument list and, from an atexit handler, replaces the running
 * process with it through execv. Descriptors from 3 up are marked close-on-exec beforehand, and if
 * execv returns, the same program is spawned as a child instead.
 */
#include "ProcessRestart.h"

#include <cstdlib>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

extern char** environ;

namespace {

QByteArray restartProgram;
QList<QByteArray> restartArguments;

// Descriptors this process leaves open must not leak into the restarted program.
void closeOnExec() {
    if (close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0)
        return;
    DIR* folder = opendir("/proc/self/fd");
    if (!folder)
        return;
    const int own = dirfd(folder);
    while (const dirent* entry = readdir(folder)) {
        // The entries "." and ".." become 0 here and are skipped along with the standard streams.
        const int fd = std::atoi(entry->d_name);
        if (fd < 3 || fd == own)
            continue;
        const int flags = fcntl(fd, F_GETFD);
        if (flags >= 0)
            fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
    }
    closedir(folder);
}

void restartNow() {
    if (restartProgram.isEmpty())
        return;
    std::vector<char*> argv;
    // The pointers lead into restartArguments itself, so the list must stay unchanged until execv
    // or posix_spawn has read them.
    for (QByteArray& argument : restartArguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    closeOnExec();
    execv(restartProgram.constData(), argv.data());
    // Not replaceable: a program of its own is better than none.
    pid_t pid = 0;
    posix_spawn(&pid, restartProgram.constData(), nullptr, nullptr, argv.data(), environ);
}

} // namespace

void ProcessRestart::atExit(const QByteArray& program, const QList<QByteArray>& arguments) {
    if (!restartProgram.isEmpty() || program.isEmpty())
        return;
    restartProgram = program;
    // Without arguments the program still gets its own path as argv[0].
    restartArguments = arguments.isEmpty() ? QList<QByteArray>{program} : arguments;
    std::atexit(restartNow);
}

bool ProcessRestart::pending() {
    return !restartProgram.isEmpty();
}
