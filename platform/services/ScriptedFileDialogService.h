#pragma once

#include <deque>
#include <vector>

#include "FileDialogService.h"

// Test stand-in: answers file choosers from a script (empty = cancelled once it is used
// up) and records what was proposed.
class ScriptedFileDialogService : public FileDialogService {
public:
    struct Asked {
        QString title;
        QString proposed; // the proposed name or folder
        QString filter;
    };

    QString saveFileName(QWidget* parent, const QString& title, const QString& proposedName,
                         const QString& filter) override;
    QString openFileName(QWidget* parent, const QString& title, const QString& folder,
                         const QString& filter) override;

    void queueAnswer(const QString& fileName) { answers_.push_back(fileName); }
    const std::vector<Asked>& asked() const { return asked_; }

private:
    QString next(const QString& title, const QString& proposed, const QString& filter);

    std::deque<QString> answers_;
    std::vector<Asked> asked_;
};
