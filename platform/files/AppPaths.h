#pragma once

#include <QString>

// The program folder holds the deliverables, the stand-in libraries, res/ and
// locales/ and the program-wide INI files. Tests point it at a scratch folder.
class AppPaths {
public:
    static QString programFolder();
    static void setProgramFolder(const QString& folder);
    // `name` joined to the program folder.
    static QString inProgramFolder(const QString& name);
};
