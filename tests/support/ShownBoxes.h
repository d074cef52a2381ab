#pragma once

#include <QStringList>

#include "ScriptedMessageBoxService.h"

// The texts of the message boxes shown so far, in their order.
inline QStringList shownTexts(const ScriptedMessageBoxService& boxes) {
    QStringList texts;
    for (const auto& box : boxes.shown())
        texts << box.text;
    return texts;
}
