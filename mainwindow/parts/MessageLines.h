#pragma once

#include "IMessageLines.h"

class QObject;
class QString;
class TradeLinkSupervisor;
struct MainWidgets;

// What the main window tells the user and the log: the entrust hint line and the
// return-message line of its status line, the system messages' popup, the order-event
// sounds, and the application and entrust logs the links' workers write.
class MessageLines final : public IMessageLines {
public:
    // Texts from other threads reach the lines through `uiContext`'s thread.
    MessageLines(QObject& uiContext, const MainWidgets& widgets, TradeLinkSupervisor& links)
        : uiContext_(uiContext), widgets_(widgets), links_(links) {}

    // The text the entrust hint line shows.
    QString EntrustHintText() const;

    // IMessageLines
    void WriteLog(int kind, const QString& text) override;
    void ShowEntrustHint(int kind, const QString& text) override;
    void ShowStandingHint(const QString& text) override;
    void ShowReturnMessage(int kind, const QString& text) override;
    void AppendSystemMessage(const QString& entry) override;
    void PlayEventSound(char status) override;

private:
    QObject& uiContext_;
    const MainWidgets& widgets_;
    TradeLinkSupervisor& links_;
};
