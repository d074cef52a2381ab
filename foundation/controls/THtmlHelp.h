#pragma once

#include <functional>

#include <QString>

// Opens a topic of the compiled help file; when no help viewer can show it,
// the file goes to the shell's open verb instead.
class THtmlHelp {
public:
    // Shows `topic` of `file`; true when it was shown.
    using Viewer = std::function<bool(const QString& file, const QString& topic)>;

    static void ShowHelp(const QString& file, const QString& topic);

    // No compiled-help viewer is known on this platform; one can be put in
    // place (tests do). An empty viewer puts back the default.
    static void setViewer(Viewer viewer);
};
