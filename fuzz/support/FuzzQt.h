#pragma once

#include <QTemporaryDir>

// The application object the program's windows need, started once for a fuzz
// run, headless.
void StartFuzzQt(int* argc, char*** argv);

// A folder for the files a fuzzed window writes, in memory where the machine has
// it: the settings files are rewritten and synced on every change.
QTemporaryDir& FuzzFolder();
