/*
 * Hands the window's posting, tag, union-access and message-line requests on to the parts that do
 * the work, keeping no state of its own.
 */
#include <cstddef>
#include <cstring>

#include <QDateTime>
#include <QFile>

#include "AccountSession.h"
#include "BizPacket.h"
#include "CodecSettings.h"
#include "EntrustPlugins.h"
#include "FixedText.h"
#include "GbkText.h"
#include "IniFile.h"
#include "LoginSiteList.h"
#include "MainQuotePages.h"
#include "MessageLines.h"
#include "OperatorRecord.h"
#include "OutsideLibraryHost.h"
#include "PluginHost.h"
#include "StatusLine.h"
#include "TFuturesZ4Comm.h"
#include "TProcessRecvData.h"
#include "TRCThreadManager.h"
#include "TSiteAnswer.h"
#include "TToolKit.h"
#include "TfrmMain.h"
#include "TradeLinkSupervisor.h"
#include "TradeQueryPages.h"
#include "UiThread.h"
#include "WindowMessages.h"

void TfrmMain::PostWindowMessage(std::int64_t window, unsigned message, std::intptr_t first,
                                 std::intptr_t second) {
    // The target comes in as a plain 64-bit number and becomes a window handle only here;
    // PostToMainWindow passes the window object itself instead.
    WindowMessages::post(static_cast<WindowHandle>(window), message, first, second);
}

void TfrmMain::PostToMainWindow(unsigned message, std::intptr_t first, std::intptr_t second) {
    WindowMessages::post(this, message, first, second);
}

std::intptr_t TfrmMain::MessageTag() const {
    // Read afresh at each call, so no copy here can go stale.
    return CodecSettings::messageTag();
}

void TfrmMain::StartUnionAccess(const QStringList& types) {
    // A false result ends the program; after true there is nothing more to do here.
    if (!plugins_->StartUnionAccess(types, this))
        EndProgram();
}

void TfrmMain::ShowReturnMessage(int kind, const QString& text) {
    lines_->ShowReturnMessage(kind, text);
}
