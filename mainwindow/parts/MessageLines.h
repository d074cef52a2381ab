#pragma once

#include <memory>

#include "IMessageLines.h"
#include "ISoundManager.h"

class QObject;
class QString;
class TradeLinkSupervisor;
struct MainWidgets;

// What the main window tells the user and the log: the entrust hint line and the
// return-message line of its status line, the system messages' popup, the order-event
// sounds and the sound manager's slots, and the application and entrust logs the links'
// workers write.
class MessageLines final : public IMessageLines {
public:
    // Texts from other threads reach the lines through `uiContext`'s thread.
    MessageLines(QObject& uiContext, const MainWidgets& widgets, TradeLinkSupervisor& links)
        : uiContext_(uiContext), widgets_(widgets), links_(links) {}

    // The text the entrust hint line shows.
    QString EntrustHintText() const;

    // The sound manager of the sound slots and the service dialogs; none leaves them
    // silent.
    void SetSoundManager(std::unique_ptr<ISoundManager> sounds) { sounds_ = std::move(sounds); }
    ISoundManager* SoundManager() const { return sounds_.get(); }
    // A slot's sound (ISoundManager::Slot). Any thread.
    void PlaySlot(int slot);

    // IMessageLines
    void WriteLog(int kind, const QString& text) override;
    void ShowEntrustHint(int kind, const QString& text) override;
    void ShowStandingHint(const QString& text) override;
    void ShowReturnMessage(int kind, const QString& text) override;
    void ShowLinkMessage(int kind, const QString& text) override;
    void AppendSystemMessage(const QString& entry) override;
    void PlayEventSound(char status) override;

private:
    QObject& uiContext_;
    const MainWidgets& widgets_;
    TradeLinkSupervisor& links_;
    std::unique_ptr<ISoundManager> sounds_;
};
