#pragma once

#include <cstdint>
#include <mutex>

#include <QObject>
#include <QString>
#include <QStringList>

#include "ElidedLabel.h"
#include "ExchangeClocks.h"
#include "IStatusLineHost.h"

class QLabel;
class QWidget;
class TMoveLabel;
class TQnFuMsgHint;

// The texts at the bottom of the main window: the status bar `pnlBottom` with the
// return-message line, the site panel, the exchange clocks, the moving hint and the
// message icon, and the information bar `pnlEntrustBackInfo` with the entrust hint line.
// Each line keeps its last text also in its hint.
class StatusLine : public QObject {
    Q_OBJECT
public:
    static constexpr int BarHeight = 24;
    static constexpr int HintLifeTicks = 50; // 10 s of the 200 ms system timer
    static constexpr int ClockCycleTicks = 20;
    static constexpr int MessagesPerTick = 51;
    // A refusal, or news of the links, stands against successes as long as a hint stays,
    // unless the user acts.
    static constexpr int ErrorStandsMs = HintLifeTicks * 200;
    // The standing texts the hint line keeps at most; the order log has them all.
    static constexpr int StandingHintsKept = 10;

    StatusLine(QWidget* window, IStatusLineHost& host);
    ~StatusLine() override;

    QWidget* pnlBottom() const { return pnlBottom_; }
    QWidget* pnlEntrustBackInfo() const { return pnlEntrustBackInfo_; }
    ElidedLabel* pnlReturnMsg() const { return pnlReturnMsg_; }
    ElidedLabel* pnlEntrustHint() const { return pnlEntrustHint_; }
    QLabel* pnlExchTime() const { return pnlExchTime_; }
    QLabel* pnlChangeSite() const { return pnlChangeSite_; }
    QWidget* pnlMoveHint() const { return pnlMoveHint_; }
    QLabel* imgSysMsg() const { return imgSysMsg_; }
    TMoveLabel* MoveLabel() const { return moveLabel_; }
    ExchangeClocks& Clocks() { return clocks_; }
    // The system message popup; it flashes `imgSysMsg` until the message window opens.
    TQnFuMsgHint& MessagePopup() const { return *messagePopup_; }
    // The link icons and other panels of the status bar go at its right end.
    void AddStatusWidget(QWidget* widget);

    // Kind 0 error, 1 success. A success does not replace a refusal the user has had no
    // time to read: the answers of the program's own queries come within a second of it.
    void ShowReturnMessage(int kind, const QString& text);
    // What is said of the links (a drop, a server switch, a link back), kind 0 a fault,
    // 1 a link back: each stands against successes as a refusal does, and the news that
    // a link is back replaces what was said of a link's fault, which is over.
    void ShowLinkMessage(int kind, const QString& text);
    // Kind -1 error, 0 notice. While texts stand on the line (below), it shows after them.
    void ShowEntrustHint(int kind, const QString& text);
    // What the user must look into before trading on (an order of unknown fate, a
    // follow-up given up): it stays on the line, beside the others of its kind, until the
    // user presses a key or a mouse button in the program; then it lives as any hint.
    void ShowStandingHint(const QString& text);
    void SetSiteName(const QString& name);
    // After login: the marquee with `MoveHint`, when it has any text.
    void StartMoveHint(const QString& moveHint);

    // A system message push: a level character and the content. Any thread.
    void QueueSystemMessage(const QString& entry);

    // System-timer steps.
    void ExchangeClockTick();
    void MessagePopupTick();
    void EntrustHintTick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool ErrorStands();
    void SetErrorStands(bool stands);
    void ShowStandingHints();
    void UserActed();
    // The user's input is watched while a refusal or a hint stands.
    void WatchUserInput();

    IStatusLineHost& host_;
    ExchangeClocks clocks_;
    int clockTicks_ = 0;
    QWidget* pnlBottom_ = nullptr;
    QWidget* pnlEntrustBackInfo_ = nullptr;
    ElidedLabel* pnlReturnMsg_ = nullptr;
    ElidedLabel* pnlEntrustHint_ = nullptr;
    QLabel* pnlExchTime_ = nullptr;
    QLabel* pnlChangeSite_ = nullptr;
    QWidget* pnlMoveHint_ = nullptr;
    QLabel* imgSysMsg_ = nullptr;
    TMoveLabel* moveLabel_ = nullptr;
    TQnFuMsgHint* messagePopup_ = nullptr;
    // Sees the user's keys and clicks anywhere in the program while a refusal stands.
    QObject* userInputWatch_ = nullptr;
    bool inputWatched_ = false;
    bool errorStands_ = false;
    bool linkNewsShown_ = false; // the return-message line holds what was said of the links
    // The entrust hint line's standing texts, oldest first, and the latest other text
    // shown after them.
    QStringList standingHints_;
    QString hintAfterStanding_;
    std::uint64_t errorShownAtMs_ = 0;
    std::mutex systemMessagesLock_; // guards systemMessages_
    QStringList systemMessages_;
};
