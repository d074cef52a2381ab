/*
 * Puts a refusal through the translation and the message box service; a null field leaves the
 * focus wherever the box leaves it.
 */
#include "InputRefusal.h"

#include <QWidget>

#include "MessageBoxService.h"
#include "MessageTitles.h"
#include "uTranslation.h"

bool RefuseInput(QWidget* dialog, QWidget* field, const char* text, bool error) {
    MessageBoxService::current().show(
        dialog, TransText(text, '0'), TransText(MessageTitles::operationHint(), '0'),
        MessageButtons::Ok, error ? MessageIcon::Error : MessageIcon::Warning);
    if (field)
        field->setFocus();
    return false;
}
