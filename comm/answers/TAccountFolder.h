#pragma once

#include <optional>

#include <QString>

// The account folder is the program folder plus the trimmed fund account, a value
// the server sends: it must name one folder inside the program folder.
class TAccountFolder {
public:
    // True for a name without separators, without "..", and not empty.
    static bool IsSafeName(const QString& name);
    // The folder for the account, or nothing when the account text is not safe.
    static std::optional<QString> PathFor(const QString& programFolder, const QString& fundAccount);
};
