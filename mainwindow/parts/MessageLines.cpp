#include "MessageLines.h"

#include <QChar>
#include <QString>

#include "ElidedLabel.h"
#include "MainWidgets.h"
#include "StatusLine.h"
#include "StatusSounds.h"
#include "TradeLinkSupervisor.h"
#include "UiThread.h"

QString MessageLines::EntrustHintText() const {
    return widgets_.status->pnlEntrustHint()->text();
}

void MessageLines::WriteLog(int kind, const QString& text) {
    links_.WriteLog(kind, text);
}

void MessageLines::ShowEntrustHint(int kind, const QString& text) {
    // Kind 1 only goes to the entrust log.
    if (kind == 1) {
        if (!text.isEmpty())
            WriteLog(1, text);
        return;
    }
    widgets_.status->ShowEntrustHint(kind, text);
}

void MessageLines::ShowStandingHint(const QString& text) {
    widgets_.status->ShowStandingHint(text);
}

void MessageLines::ShowReturnMessage(int kind, const QString& text) {
    // The kit's thread reports here too: the line is changed on the UI thread.
    const MainWidgets& widgets = widgets_;
    UiThread::runOrPost(&uiContext_,
                        [&widgets, kind, text] { widgets.status->ShowReturnMessage(kind, text); });
}

void MessageLines::ShowLinkMessage(int kind, const QString& text) {
    // The kit's thread reports a drop: the line is changed on the UI thread.
    const MainWidgets& widgets = widgets_;
    UiThread::runOrPost(&uiContext_,
                        [&widgets, kind, text] { widgets.status->ShowLinkMessage(kind, text); });
}

void MessageLines::AppendSystemMessage(const QString& entry) {
    widgets_.status->QueueSystemMessage(entry);
}

void MessageLines::PlaySlot(int slot) {
    // The sound manager lives on the UI thread; the kit's thread only queues the sound.
    UiThread::runOrPost(&uiContext_, [this, slot] {
        if (sounds_)
            sounds_->PlaySlot(slot);
    });
}

void MessageLines::PlayEventSound(char status) {
    widgets_.sounds->PlayEventSound(QLatin1Char(status));
}
