#pragma once

#include <QByteArray>
#include <QList>

// Starts a program again when this process ends, in place: the new program takes over
// this process (its id, its parent, its terminal), so whoever started the program, a
// script, a desktop launcher or a terminal, keeps waiting for the restarted one.
class ProcessRestart {
public:
    // Asks for the restart at the exit of this process, after every window and library
    // is gone; a second call before the exit changes nothing. The first argument is the
    // program's name as it sees it.
    static void atExit(const QByteArray& program, const QList<QByteArray>& arguments);
    static bool pending();
};
