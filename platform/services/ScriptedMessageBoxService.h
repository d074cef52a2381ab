#pragma once

#include <deque>
#include <mutex>
#include <vector>

#include "MessageBoxService.h"

// Test stand-in: records every box and answers from a script (the default answer when
// the script is used up).
class ScriptedMessageBoxService : public MessageBoxService {
public:
    struct Shown {
        QString text;
        QString title;
        MessageButtons buttons;
        MessageIcon icon;
    };

    MessageResult show(QWidget* parent, const QString& text, const QString& title,
                       MessageButtons buttons, MessageIcon icon) override;

    void queueAnswer(MessageResult answer);
    void setDefaultAnswer(MessageResult answer);
    std::vector<Shown> shown() const;

private:
    mutable std::mutex scriptLock_; // guards answers_, defaultAnswer_ and shown_
    std::deque<MessageResult> answers_;
    MessageResult defaultAnswer_ = MessageResult::Ok;
    std::vector<Shown> shown_;
};
