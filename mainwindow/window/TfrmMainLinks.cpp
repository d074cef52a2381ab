/*
 * Answers small requests to the main window: its caption, the waiting window, closing, restarting
 * at another site and the two link icons. EndProgram and ChangeSite both lower exitConfirmation_
 * before they close the window. Double-clicks on the link icons arrive through eventFilter, which
 * asks links_ to show the state of that link.
 */
#include <chrono>
#include <cstddef>
#include <thread>

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

#include "AccountSession.h"
#include "ControlTag.h"
#include "FixedText.h"
#include "GbkText.h"
#include "IniFile.h"
#include "LoginSiteList.h"
#include "MainLoginHost.h"
#include "MainWindowTimers.h"
#include "MessageBoxService.h"
#include "OperatorRecord.h"
#include "ProxySettings.h"
#include "ReconnectTimerWork.h"
#include "ShellService.h"
#include "StatusLine.h"
#include "StringGrid.h"
#include "TFuturesZ4Comm.h"
#include "TRCThreadManager.h"
#include "TSiteAnswer.h"
#include "TToolKit.h"
#include "TfrmCommConfig.h"
#include "TfrmMain.h"
#include "TfrmTestSpeed.h"
#include "TfrmWaitting.h"
#include "TradeLinkSupervisor.h"
#include "TradeQueryPages.h"
#include "UiThread.h"
#include "uTranslation.h"

void TfrmMain::SetCaptionText(const QString& caption) {
    session_->Operator().setText(offsetof(TROperator, Caption), caption);
}

void TfrmMain::ShowWaitingWindow() {
    // Made at the first request and then kept: CloseWaitingWindow only hides it, and the main
    // window owns it as its parent.
    if (!waiting_)
        waiting_ = new TfrmWaitting(this);
    waiting_->show();
}

void TfrmMain::CloseWaitingWindow() {
    if (waiting_)
        waiting_->hide();
}

void TfrmMain::EndProgram() {
    exitConfirmation_ = false;
    // Queued, so the close runs from the event loop after the calling code has returned; the flag
    // is already lowered by then.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void TfrmMain::LetMessagesRun() {
    // Other handlers run inside this call, so a caller must expect the window's state to have
    // changed when it returns.
    QCoreApplication::processEvents();
}

void TfrmMain::ChangeSite() {
    if (MessageBoxService::current().show(this, QStringLiteral("是否要切换服务器地址？"),
                                          QStringLiteral("操作提示"), MessageButtons::YesNo,
                                          MessageIcon::Question) != MessageResult::Yes)
        return;
    exitConfirmation_ = false;
    close();
    // The new instance shows the login dialog, where another site can be chosen.
    const QString program = QCoreApplication::applicationFilePath();
    ShellService::current().open(program, program, QString());
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    // Returning true keeps the double-click from the icon itself; other events go on to the base
    // class.
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == widgets_.tradeLinkIcon) {
            links_->ShowLinkState(TradeLinkSupervisor::TradeLink);
            return true;
        }
        if (watched == widgets_.pushLinkIcon) {
            links_->ShowLinkState(TradeLinkSupervisor::PushLink);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
