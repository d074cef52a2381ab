/*
 * Offers a help request to a replaceable viewer first and, when that returns false, hands the file
 * without its topic to a replaceable opener. Both routes are shared by the whole process and get
 * their defaults at first use.
 */
#include "THtmlHelp.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

// No compiled-help viewer is known on this platform: the shell takes the file.
bool noViewer(const QString&, const QString&) {
    return false;
}

bool desktopOpen(const QString& file) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

THtmlHelp::Viewer& viewerRoute() {
    static THtmlHelp::Viewer viewer = &noViewer;
    return viewer;
}

THtmlHelp::ShellOpener& shellRoute() {
    static THtmlHelp::ShellOpener opener = &desktopOpen;
    return opener;
}

} // namespace

void THtmlHelp::ShowHelp(const QString& file, const QString& topic) {
    if (viewerRoute()(file, topic))
        return;
    shellRoute()(file);
}

void THtmlHelp::setViewer(Viewer viewer) {
    // An empty function becomes the default, because ShowHelp calls the route unchecked and an
    // empty std::function throws.
    viewerRoute() = viewer ? std::move(viewer) : &noViewer;
}

void THtmlHelp::setShellOpener(ShellOpener opener) {
    shellRoute() = opener ? std::move(opener) : &desktopOpen;
}

void THtmlHelp::restoreDefaults() {
    viewerRoute() = &noViewer;
    shellRoute() = &desktopOpen;
}
