// A program that asks to be started again when it ends, then runs once more: each run
// appends a line to the log named by its first argument.
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>

#include "ProcessRestart.h"

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    FILE* log = std::fopen(argv[1], "a");
    if (!log)
        return 2;
    if (argc > 3 && std::strcmp(argv[2], "again") == 0) {
        // The descriptor the first run left open must not have come along.
        const int leaked = std::atoi(argv[3]);
        std::fprintf(log, "again %d %s\n", static_cast<int>(getpid()),
                     fcntl(leaked, F_GETFD) < 0 ? "closed" : "open");
        std::fclose(log);
        return 0;
    }
    const int leaked = open(argv[0], O_RDONLY);
    std::fprintf(log, "first %d\n", static_cast<int>(getpid()));
    std::fclose(log);
    ProcessRestart::atExit(argv[0], {argv[0], argv[1], "again", QByteArray::number(leaked)});
    ProcessRestart::atExit(argv[0], {argv[0], argv[1], "twice"});
    return ProcessRestart::pending() ? 7 : 3;
}
