/*
 * Records each box and returns at once with the oldest queued answer, or the default when none is
 * left. Recording and answering happen under one lock, so with several threads the nth box
 * recorded also takes the nth answer queued beforehand.
 */
#include "ScriptedMessageBoxService.h"

MessageResult ScriptedMessageBoxService::show(QWidget*, const QString& text, const QString& title,
                                              MessageButtons buttons, MessageIcon icon) {
    std::lock_guard guard(scriptLock_);
    shown_.push_back({text, title, buttons, icon});
    if (answers_.empty())
        return defaultAnswer_;
    MessageResult answer = answers_.front();
    answers_.pop_front();
    return answer;
}

void ScriptedMessageBoxService::queueAnswer(MessageResult answer) {
    std::lock_guard guard(scriptLock_);
    answers_.push_back(answer);
}

void ScriptedMessageBoxService::setDefaultAnswer(MessageResult answer) {
    std::lock_guard guard(scriptLock_);
    defaultAnswer_ = answer;
}

std::vector<ScriptedMessageBoxService::Shown> ScriptedMessageBoxService::shown() const {
    std::lock_guard guard(scriptLock_);
    return shown_;
}
