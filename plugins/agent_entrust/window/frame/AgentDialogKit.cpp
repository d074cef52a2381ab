/*
 * Builds the buttons, warnings and key moves that small dialogs share. Nothing is kept between
 * calls: MoveByKey works on whichever child has the focus when the key arrives.
 */
#include "AgentDialogKit.h"

#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>

#include "MessageBoxService.h"
#include "TToolKit.h"
#include "uTranslation.h"

namespace AgentDialogKit {

QPushButton* Button(QDialog& dialog, const char* name, const char* caption) {
    auto* button = new QPushButton(QString::fromUtf8(caption), &dialog);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

void Warn(QWidget* parent, const char* message, QWidget* focus) {
    MessageBoxService::current().show(parent, TransText(QString::fromUtf8(message), '0'),
                                      TransText(QStringLiteral("操作提示"), '0'),
                                      MessageButtons::Ok, MessageIcon::Warning);
    if (focus)
        focus->setFocus();
}

bool MoveByKey(QDialog& dialog, QKeyEvent* event) {
    QWidget* focused = dialog.focusWidget();
    if (!focused)
        return false;
    // The keypad's Enter becomes Key_Return, so the test below and VertNavKey see one code for
    // both.
    int key = event->key() == Qt::Key_Enter ? Qt::Key_Return : event->key();
    if (key != Qt::Key_Return && key != Qt::Key_Down && key != Qt::Key_Up)
        return false;
    TToolKit::VertNavKey(focused, key, event->modifiers());
    // The key went in non-zero, so a zero here was left by VertNavKey and counts as handled even
    // if the focus stayed put.
    return key == 0 || dialog.focusWidget() != focused;
}

} // namespace AgentDialogKit
