#pragma once

#include <cstdint>
#include <string>

#include <QDate>
#include <QString>

#include "OperatorField.h"
#include "OrderMatchKey.h"
#include "PluginUserInfo.h"
#include "TradingCodeEntry.h"

class IBankAnswerHost;
class IOrderAnswerTarget;
class IReceiveHost;
class TBizUnpacker;
class IQueryAnswerHost;
class TFuturesZ4Comm;

// What the links, the packing routines and the answer handlers need of the main
// window. The main window implements it; tests implement it with a recording fake.
// Texts of the packet layer are UTF-8; texts for the window are QString.
class ICommHost {
public:
    virtual ~ICommHost() = default;

    // Values set at login and read by the packing routines.
    virtual std::string OrderChannelCode() const = 0;
    virtual std::string CheckValue() const = 0;
    virtual void SetCheckValue(const std::string& value) = 0;
    virtual std::string LoginType() const = 0; // "1" fund account, "6" client number
    virtual std::string UnionAuthId() const = 0;

    // The operator record.
    virtual std::string OperatorText(OperatorField field) const = 0;
    virtual void SetOperatorText(OperatorField field, const std::string& value) = 0;
    virtual bool OperatorFlagSet(OperatorFlag flag) const = 0;
    virtual void SetOperatorFlag(OperatorFlag flag, bool value) = 0;
    virtual std::uint16_t TradePort() const = 0;
    virtual std::uint16_t PushPort() const = 0;

    // The main window's own login record.
    virtual PluginUserInfo& UserInfo() = 0;

    // Window messages, delivered in order on the UI thread.
    virtual void PostWindowMessage(std::int64_t window, unsigned message, std::intptr_t first,
                                   std::intptr_t second) = 0;
    virtual void PostToMainWindow(unsigned message, std::intptr_t first, std::intptr_t second) = 0;
    virtual std::intptr_t MessageTag() const = 0;

    // Message lines (kind 0 error, 1 success); texts are shown as plain text.
    virtual void ShowReturnMessage(int kind, const QString& text) = 0;
    virtual bool IsLinkUp(int link) const = 0; // 0 trade, 1 push

    // Login.
    virtual void SetLoggedIn(bool loggedIn) = 0;
    virtual void SetLoginErrorText(const QString& text) = 0;

    // Start-up answers.
    virtual void AppendTradingCode(const TradingCodeEntry& entry) = 0;
    virtual void AppendMarginLine(const std::string& line) = 0;
    // Next margin page for a position text; "e" ends the paging and writes the file.
    virtual void QueryMarginSettings(const std::string& position) = 0;
    virtual void SetExchangeClockOffset(int exchange, std::int64_t offsetMs) = 0; // exchange 1..4
    virtual int LocalMillisecondsOfDay() const = 0;
    virtual void OpenCfmmcBill(bool automatic) = 0;
    virtual void ShowSystemMessages() = 0;
    virtual void AutoQueryBill() = 0;
    virtual void SetBillCalendarDate(const QDate& date) = 0;
    virtual void ShowUnionAuthError(const QString& text, bool fatal) = 0;
    virtual void HandleUnionAuthAnswer(TBizUnpacker& reader) = 0;
    virtual void OnPasswordChanged(bool success, const QString& text) = 0;
    virtual void ShowFundPassCheck(bool show) = 0;
    virtual void btnRefreshClick() = 0;
    // The agent client list, when it is open, runs its group query again.
    virtual void ReloadProxyGroup() {}
    virtual std::string PendingIdentityText() const = 0; // left by the identity dialog

    // Answers of asynchronous requests go to the answer worker, which dispatches
    // them on the UI thread.
    virtual void EnqueueAnswer(const std::string& body, int functionNo, int returnCode) = 0;
    virtual void LinkStateChanged(bool tradeLink, bool up) = 0;
    // The main window's two link objects; null while not created.
    virtual TFuturesZ4Comm* TradeLinkObject() = 0;
    virtual TFuturesZ4Comm* PushLinkObject() = 0;
    // The query answers' part of the main window; null where none is attached.
    virtual IQueryAnswerHost* QueryAnswerHost() { return nullptr; }
    // The bank and booking answers' part of the main window.
    virtual IBankAnswerHost* BankAnswerHost() { return nullptr; }
    // The receiver of the order answers; null while there is none.
    virtual IOrderAnswerTarget* OrderAnswerTarget() { return nullptr; }
    // The receiving side of the main window (modes, plug-ins, workers); null until it
    // exists, and then answers go to EnqueueAnswer and pushes are dropped.
    virtual IReceiveHost* ReceiveHost() { return nullptr; }

    // Orders whose fate is unknown until their answer comes. The trade link took
    // an order request under `handle` (sending thread); `order` names it for the user,
    // `key` for its status push.
    virtual void OrderSent(int handle, const std::string& order, const OrderMatchKey& key) {
        (void)handle;
        (void)order;
        (void)key;
    }
    // An answer to the request under `handle` arrived on the trade link (kit's thread).
    virtual void TradeAnswerArrived(int handle) { (void)handle; }
};
