#pragma once

class QString;

// The lines the main window tells the user and the log through: the entrust hint line,
// the return-message line, the system messages' popup and the order-event sounds, and
// the logs behind them.
class IMessageLines {
public:
    virtual ~IMessageLines() = default;

    // Kind 0 the application log, 1 the entrust log. Any thread.
    virtual void WriteLog(int kind, const QString& text) = 0;
    // The entrust hint line: kind -1 error, 0 notice, 1 the entrust log only.
    virtual void ShowEntrustHint(int kind, const QString& text) = 0;
    // What the user must look into (an order of unknown fate, a follow-up given up): the
    // hint line keeps it until the user acts. UI thread.
    virtual void ShowStandingHint(const QString& text) = 0;
    // The return-message line: kind 0 error (red), 1 notice (black). Any thread.
    virtual void ShowReturnMessage(int kind, const QString& text) = 0;
    // What is said of the links on the return-message line: kind 0 a link's fault, 1 a
    // link back, which replaces it. Any thread.
    virtual void ShowLinkMessage(int kind, const QString& text) = 0;
    // A pushed system message: a level character and the content. Any thread.
    virtual void AppendSystemMessage(const QString& entry) = 0;
    // The sound of an order-status character, as the sound settings say.
    virtual void PlayEventSound(char status) = 0;
};
