/*
 * Forwards the file choosers to Qt's static dialogs, which return when the user is done, and
 * reaches the service in use through one ServiceSlot.
 */
#include "FileDialogService.h"

#include <QFileDialog>

#include "ServiceSlot.h"

namespace {

class QtFileDialogService : public FileDialogService {
public:
    QString saveFileName(QWidget* parent, const QString& title, const QString& proposedName,
                         const QString& filter) override {
        // The proposed name is passed as Qt's starting path: a bare name only fills the name
        // field, while a path also sets the folder shown.
        return QFileDialog::getSaveFileName(parent, title, proposedName, filter);
    }
    QString openFileName(QWidget* parent, const QString& title, const QString& folder,
                         const QString& filter) override {
        return QFileDialog::getOpenFileName(parent, title, folder, filter);
    }
};

ServiceSlot<FileDialogService>& fileSlot() {
    return ServiceSlot<FileDialogService>::instance<QtFileDialogService>();
}

} // namespace

FileDialogService& FileDialogService::current() {
    return fileSlot().get();
}

std::unique_ptr<FileDialogService>
FileDialogService::replace(std::unique_ptr<FileDialogService> service) {
    return fileSlot().replace(std::move(service));
}
