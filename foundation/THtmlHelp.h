#pragma once

#include <QString>
#include <functional>

// Opens a topic of the compiled help file; when no help viewer can show it,
// the file goes to the desktop's default program instead.
class THtmlHelp {
public:
    // Shows `topic` of `file`; true when it was shown.
    using Viewer = std::function<bool(const QString& file, const QString& topic)>;
    // Opens `file` with the desktop's default program; true on success.
    using ShellOpener = std::function<bool(const QString& file)>;

    static void ShowHelp(const QString& file, const QString& topic);

    // Tests and the platform replace the two routes.
    static void setViewer(Viewer viewer);
    static void setShellOpener(ShellOpener opener);
    static void restoreDefaults();
};
