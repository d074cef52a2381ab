#pragma once

#include <functional>

#include <QAction>
#include <QMenu>

#include "ClosingWindow.h"
#include "ControlTag.h"
#include "MessageBoxService.h"
#include "ScopedService.h"
#include "ScriptedMessageBoxService.h"
#include "uTranslation.h"

// The user's switch to English as the program takes it: confirmed, the main window closed
// (which runs `closing`, as the host unloads its plug-ins then), the language stored, and
// the program started again in this process with its language read before any window.
// Gives how many restarts were asked for.
inline int switchToEnglishAndRestart(const std::function<void()>& closing) {
    ScopedService<MessageBoxService, ScriptedMessageBoxService> boxes;
    boxes->setDefaultAnswer(MessageResult::Yes);
    int restarts = 0;
    SetLanguageSwitchServices({[&] {
        ++restarts;
        LoadLanguageLibrary();
    }});
    ClosingWindow mainWindow(closing);
    mainWindow.show();
    QMenu languages;
    QAction* english = languages.addAction(QStringLiteral("English"));
    ControlTag::setHint(english, QString::number(LanguageId::English));
    SwitchLanguage(&mainWindow, english);
    SetLanguageSwitchServices({});
    return restarts;
}
