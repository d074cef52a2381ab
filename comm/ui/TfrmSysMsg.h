#pragma once

#include <QDialog>
#include <QString>

#include "WindowMessages.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

// "消息通知": the system notice with the account's reserved identity text, last
// login and risk notice (page 0), and the day's personal messages (page 1). Shown
// without blocking; closing lets the main window's start-up go on.
class TfrmSysMsg : public QDialog {
    Q_OBJECT
public:
    // What page 0 shows, as the main window keeps it.
    struct SystemPage {
        QString notice; // '^' stands for a line break
        QString identityText;
        QString lastLoginDate; // YYYYMMDD
        QString lastLoginTime; // HHMMSS and three more digits
        QString lastLoginAddress;
        QString riskInfo;
        QString riskNoticeS;
        QString riskNoticeT;
    };

    explicit TfrmSysMsg(QWidget* parent = nullptr);

    void setSystemPage(const SystemPage& page);
    // The day's message log: account folder, "Log/MyMsg", YYYYMMDD, ".log".
    void setMessageLogFile(const QString& path) { messageLog_ = path; }
    // Where closing posts the start-up step message 0x720.
    void setMainWindow(WindowHandle window) { mainWindow_ = window; }
    // 0 system messages, 1 personal messages; switching refills the window.
    void showPage(int page);
    int currentPage() const;

    // "YYYY-MM-DD HH:MM:SS", or "未知" when a part is missing or not a valid time.
    static QString lastLoginText(const QString& date, const QString& time);
    // The notice for "T" when the upper-cased risk info holds one, else for "S".
    static QString riskNotice(const QString& riskInfo, const QString& noticeS,
                              const QString& noticeT);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void fillSystemPage();
    void fillPersonalPage();
    void postStartupStep();

    QTabWidget* pgcMsg_ = nullptr;
    QPlainTextEdit* mmoNotice_ = nullptr;
    QLineEdit* edtIdentity_ = nullptr;
    QLabel* lblLastLoginTime_ = nullptr;
    QLabel* lblLastLoginAddress_ = nullptr;
    QPlainTextEdit* mmoRiskNotice_ = nullptr;
    QPlainTextEdit* mmoPersonal_ = nullptr;
    SystemPage page_;
    QString messageLog_;
    WindowHandle mainWindow_ = 0;
};
