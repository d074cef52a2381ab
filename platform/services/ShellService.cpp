/*
 * Opens targets through the desktop or starts them as detached processes, and looks up running
 * programs through ProcessList. The static functions reach the service in use through one shared
 * slot, whose built-in entry is the desktop service.
 */
#include "ShellService.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QUrl>

#include "ProcessList.h"
#include "ServiceSlot.h"

namespace {

class DesktopShellService : public ShellService {
public:
    bool open(const QString& target, const QString& parameter,
              const QString& workingFolder) override {
        if (target.isEmpty())
            return false;
        const QFileInfo file(target);
        if (file.isFile() && file.isExecutable()) {
            // The parameter stays one argument even with spaces in it: "a b" arrives as a single
            // word.
            const QStringList arguments =
                parameter.isEmpty() ? QStringList{} : QStringList{parameter};
            return QProcess::startDetached(file.absoluteFilePath(), arguments, workingFolder);
        }
        if (file.exists())
            return QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
        const QUrl url(target, QUrl::StrictMode);
        // A missing file such as "readme.txt" ends here: it has no scheme, so it is not handed on
        // as an address.
        if (!url.isValid() || url.scheme().isEmpty())
            return false;
        return QDesktopServices::openUrl(url);
    }
};

ServiceSlot<ShellService>& shellSlot() {
    return ServiceSlot<ShellService>::instance<DesktopShellService>();
}

} // namespace

bool ShellService::isRunning(const QString& programName) const {
    return ProcessList::isRunning(programName);
}

ShellService& ShellService::current() {
    return shellSlot().get();
}

std::unique_ptr<ShellService> ShellService::replace(std::unique_ptr<ShellService> service) {
    return shellSlot().replace(std::move(service));
}
