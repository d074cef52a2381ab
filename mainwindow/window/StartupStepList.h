#pragma once

#include <QStringList>

// The start-up steps after login, one per start-up message: each message takes and
// runs the first entry; a step never waits for an answer.
class StartupStepList {
public:
    // The program's own steps; every other entry is the server function whose request
    // that step sends.
    static constexpr int UnifiedAuthCheck = 105;
    static constexpr int VersionCheck = 104;
    static constexpr int AccountSetUp = 100; // account folder and the after-login set-up
    static constexpr int ShowWindow = 103;

    static const QStringList& InitialSteps();

    StartupStepList() : steps_(InitialSteps()) {}

    // The next step's number, removed from the list; 0 for an entry that is not a
    // number, and nothing (-1) once the list is empty.
    int TakeNext();
    bool IsEmpty() const { return steps_.isEmpty(); }
    const QStringList& Remaining() const { return steps_; }

private:
    QStringList steps_;
};
