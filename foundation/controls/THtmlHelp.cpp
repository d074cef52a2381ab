/*
 * Hands a help request to a replaceable viewer and opens the file through the shell when that
 * viewer returns false.
 */
#include "THtmlHelp.h"

#include "ShellService.h"

namespace {

bool noViewer(const QString&, const QString&) {
    return false;
}

THtmlHelp::Viewer& viewerRoute() {
    static THtmlHelp::Viewer viewer = &noViewer;
    return viewer;
}

} // namespace

void THtmlHelp::ShowHelp(const QString& file, const QString& topic) {
    if (viewerRoute()(file, topic))
        return;
    ShellService::current().open(file);
}

void THtmlHelp::setViewer(Viewer viewer) {
    // An empty viewer is swapped for noViewer, so ShowHelp can call the stored function without a
    // check.
    viewerRoute() = viewer ? std::move(viewer) : &noViewer;
}
