/*
 * Asks and informs the user through a service that can be replaced. inform and confirm reduce
 * their call to show on the service that current returns; the Qt one builds a modal QMessageBox,
 * turning the button and icon enums into Qt's on the way in and the pressed button into a
 * MessageResult on the way out.
 */
#include "MessageBoxService.h"

#include <QMessageBox>

#include "ServiceSlot.h"

namespace {

class QtMessageBoxService : public MessageBoxService {
public:
    MessageResult show(QWidget* parent, const QString& text, const QString& title,
                       MessageButtons buttons, MessageIcon icon) override {
        QMessageBox box(parent);
        // Left to itself, QMessageBox guesses the format, and a text with tags in it would be
        // drawn as rich text.
        box.setTextFormat(Qt::PlainText);
        box.setWindowTitle(title);
        box.setText(text);
        box.setIcon(qtIcon(icon));
        box.setStandardButtons(qtButtons(buttons));
        // exec blocks until the box closes. Esc answers with Qt's escape button: Ok in a box with
        // Ok alone, No in a Yes/No box, Cancel where there is one.
        switch (box.exec()) {
        case QMessageBox::Ok:
            return MessageResult::Ok;
        case QMessageBox::Retry:
            return MessageResult::Retry;
        case QMessageBox::Yes:
            return MessageResult::Yes;
        case QMessageBox::No:
            return MessageResult::No;
        default:
            return MessageResult::Cancel;
        }
    }

private:
    static QMessageBox::Icon qtIcon(MessageIcon icon) {
        switch (icon) {
        case MessageIcon::Error:
            return QMessageBox::Critical;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::Warning:
            return QMessageBox::Warning;
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::None:
            break;
        }
        // Reached for None and for a value outside the enum.
        return QMessageBox::NoIcon;
    }

    static QMessageBox::StandardButtons qtButtons(MessageButtons buttons) {
        switch (buttons) {
        case MessageButtons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case MessageButtons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case MessageButtons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case MessageButtons::RetryCancel:
            return QMessageBox::Retry | QMessageBox::Cancel;
        case MessageButtons::Ok:
            break;
        }
        // Also the fallback for an unknown value, so the box has a button to close it.
        return QMessageBox::Ok;
    }
};

ServiceSlot<MessageBoxService>& messageSlot() {
    return ServiceSlot<MessageBoxService>::instance<QtMessageBoxService>();
}

} // namespace

MessageBoxService& MessageBoxService::current() {
    return messageSlot().get();
}

std::unique_ptr<MessageBoxService>
MessageBoxService::replace(std::unique_ptr<MessageBoxService> service) {
    return messageSlot().replace(std::move(service));
}

void MessageBoxService::inform(QWidget* parent, const QString& text, const QString& title,
                               MessageIcon icon) {
    // The result is dropped, as Ok is the one button offered.
    current().show(parent, text, title, MessageButtons::Ok, icon);
}

bool MessageBoxService::confirm(QWidget* parent, const QString& text, const QString& title) {
    // Only a Yes confirms; another result, Cancel included, gives false.
    return current().show(parent, text, title, MessageButtons::YesNo, MessageIcon::Question) ==
           MessageResult::Yes;
}
