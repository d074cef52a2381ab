/*
 * Both choosers end in one helper that records the question and then takes the oldest queued
 * answer, so answers must be queued before the dialog is asked for. Nothing here is locked.
 */
#include "ScriptedFileDialogService.h"

QString ScriptedFileDialogService::saveFileName(QWidget*, const QString& title,
                                                const QString& proposedName,
                                                const QString& filter) {
    return next(title, proposedName, filter);
}

QString ScriptedFileDialogService::openFileName(QWidget*, const QString& title,
                                                const QString& folder, const QString& filter) {
    return next(title, folder, filter);
}

QString ScriptedFileDialogService::next(const QString& title, const QString& proposed,
                                        const QString& filter) {
    // Recorded before the script is looked at, so unanswered questions appear too.
    asked_.push_back({title, proposed, filter});
    if (answers_.empty())
        return {};
    QString answer = answers_.front();
    answers_.pop_front();
    return answer;
}
