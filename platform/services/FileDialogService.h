#pragma once

#include <memory>

#include <QString>

class QWidget;

// File choosers of the program; tests put a scripted one in place. An empty result
// means the user cancelled.
class FileDialogService {
public:
    virtual ~FileDialogService() = default;

    virtual QString saveFileName(QWidget* parent, const QString& title, const QString& proposedName,
                                 const QString& filter) = 0;
    virtual QString openFileName(QWidget* parent, const QString& title, const QString& folder,
                                 const QString& filter) = 0;

    static FileDialogService& current();
    static std::unique_ptr<FileDialogService> replace(std::unique_ptr<FileDialogService> service);
};
