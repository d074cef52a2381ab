#pragma once

#include <memory>

#include <QString>

class QWidget;

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MessageIcon { None, Error, Question, Warning, Information };
// The system's answer numbers, which callers compare against.
enum class MessageResult { Ok = 1, Cancel = 2, Retry = 4, Yes = 6, No = 7 };

// Every message box of the program goes through this service; tests put a scripted
// one in place. Texts are shown as plain text, never as rich text.
class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;

    virtual MessageResult show(QWidget* parent, const QString& text, const QString& title,
                               MessageButtons buttons, MessageIcon icon) = 0;

    static MessageBoxService& current();
    // The previously installed service comes back; an empty argument restores the built-in one.
    static std::unique_ptr<MessageBoxService> replace(std::unique_ptr<MessageBoxService> service);

    // Shorthands through current().
    static void inform(QWidget* parent, const QString& text, const QString& title,
                       MessageIcon icon = MessageIcon::Information);
    static bool confirm(QWidget* parent, const QString& text, const QString& title);
};
