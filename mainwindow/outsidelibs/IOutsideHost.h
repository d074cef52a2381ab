#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <QString>
#include <QStringList>

#include "RealPLProfit.h"

class QWidget;
class TBizPacker;
struct PluginUserInfo;
struct TDLLInitParam;
struct TROperator;

// What the managers of the outside libraries need of the main window. Every operation
// has a harmless default, so a test host overrides only what it watches. Called on the
// UI thread unless said otherwise.
class IOutsideHost {
public:
    // The answer of a forwarded synchronous request.
    struct Answer {
        int functionNo = 0;
        int returnCode = 0;
        std::string body;    // item 8
        std::string message; // the whole received message
    };

    virtual ~IOutsideHost() = default;

    // Records and lists the libraries read in place while they are bound.
    virtual TROperator* OperatorRecord() { return nullptr; }
    virtual PluginUserInfo* UserInfo() { return nullptr; }
    virtual const void* ContractListVariable() { return nullptr; }
    virtual const void* TradingCodeListVariable() { return nullptr; }
    virtual const void* ShortcutListVariable() { return nullptr; }
    virtual const void* QuickModeListVariable() { return nullptr; }
    // `op_entrust_way`.
    virtual QString EntrustWay() const { return {}; }
    // The settings block every LoadDLLModule receives; the 17 entrust-status colours
    // (int32 BGR); the variable holding the hedge box `chkHedge`.
    virtual TDLLInitParam* InitParam() { return nullptr; }
    virtual const void* StatusColoursAddress() { return nullptr; }
    virtual const void* HedgeBoxVariable() { return nullptr; }

    // The panel a module library shows its window in: "pnlBatchOrder" (page "批量下单"),
    // "pnlautocode" (under the contract box), "pnlRealPL" (with "pnlPL" around it),
    // "pnlTradeCard" (quote page "交易卡"); created on first use.
    virtual QWidget* LibraryPanel(const QString& name) {
        (void)name;
        return nullptr;
    }
    virtual void SetQuotePageVisible(const QString& page, bool visible) {
        (void)page;
        (void)visible;
    }

    // The panel `panel` inside the trade page `page` (created on first use), where a
    // library shows its form.
    virtual QWidget* TradePagePanel(const QString& page, const QString& panel) {
        (void)page;
        (void)panel;
        return nullptr;
    }
    virtual void SetTradePageVisible(const QString& page, bool visible) {
        (void)page;
        (void)visible;
    }
    // Makes the page current; the page-change handler runs.
    virtual void ShowTradePage(const QString& page) { (void)page; }
    virtual QString CurrentTradePage() const { return {}; }
    // A control of the main window by its name: "止损/盈" beside the position page's grid
    // (`btnStopHold`) and the order page's (`btnStopHold_F`), the libraries' panels.
    virtual void SetControlVisible(const QString& name, bool visible) {
        (void)name;
        (void)visible;
    }
    // The built-in order panel folds away for the client condition form.
    virtual void FoldOrderPanel() {}

    // Kind 0 application, 1 entrust, 2 message log. Any thread.
    virtual void WriteLog(int kind, const QString& text) {
        (void)kind;
        (void)text;
    }
    // Kind 1 success colour, 0 error colour. Any thread.
    virtual void ShowReturnMessage(int kind, const QString& text) {
        (void)kind;
        (void)text;
    }
    // Kind 0 notice, -1 error.
    virtual void ShowEntrustHint(int kind, const QString& text) {
        (void)kind;
        (void)text;
    }

    virtual void SelectQuoteRow(const QString& code) { (void)code; }
    // One contract's quotes, while the push link is up.
    virtual void SubscribeContract(const QString& code) { (void)code; }

    // The mark of "总在最前" and its click handler, which turns stay-on-top on exactly
    // when the mark was clear.
    virtual bool StayOnTopMarked() const { return false; }
    virtual void SetStayOnTopMark(bool marked) { (void)marked; }
    virtual void StayOnTopClick() {}

    // Link 0 trade, 1 push. Any thread.
    virtual bool IsLinkUp(int link) const {
        (void)link;
        return false;
    }
    // The packer's buffer as function `functionNo`, asynchronous, with the condition
    // marker.
    virtual void SendPackedRequest(const TBizPacker& packer, int functionNo) {
        (void)packer;
        (void)functionNo;
    }
    // The packer's buffer, synchronous, no marker; the answer when one came.
    virtual std::optional<Answer> SendPackedRequestWait(const TBizPacker& packer, int functionNo) {
        (void)packer;
        (void)functionNo;
        return std::nullopt;
    }
    // A packed request of the server condition library, synchronous (3000 ms), with the
    // condition marker; the answer when one came and was not refused (-1, 1).
    virtual std::optional<Answer> ForwardConditionRequest(const void* data, int length,
                                                          int functionNo) {
        (void)data;
        (void)length;
        (void)functionNo;
        return std::nullopt;
    }
    // The funds asked for again (the real-time profit-and-loss library keeps them).
    virtual void QueryFund() {}

    // Host services the module libraries share with the entrust plug-ins: -2011 show a
    // contract, -2006 a message (flag -1 error, 0 entrust log, 1 notice), -2002 refresh
    // the trade page.
    virtual void ShowContract(const QString& code) { (void)code; }
    virtual void PluginMessage(int flag, const QString& text) {
        (void)flag;
        (void)text;
    }
    virtual void RefreshTradePage() {}
    // Single contracts' quotes, while the push link is up.
    virtual void SubscribeContracts(const QStringList& codes) { (void)codes; }
    // A request a module library packed, sent with its routing marker: flag 1
    // asynchronous (the answer comes back by the marker), 0 synchronous, giving the
    // answer unless none came or it was refused (-1, 1).
    virtual std::optional<Answer> ForwardPluginRequest(const void* data, int length, int functionNo,
                                                       int flag, int marker) {
        (void)data;
        (void)length;
        (void)functionNo;
        (void)flag;
        (void)marker;
        return std::nullopt;
    }

    // The automatic-code library: a code into the contract box (its change handler runs
    // with `change`), the panel hidden and the quick fill from the quote row.
    virtual void SetEntrustCode(const QString& code, bool change) {
        (void)code;
        (void)change;
    }
    virtual void HideAutoCodePanel() {}
    virtual void QuickFillFromQuoteRow() {}

    // The real-time profit-and-loss library: the position profits into the position grid
    // that shows, the fund line into the fund grid (and the fund alarms).
    virtual void ShowHoldProfits(const RealPLProfitList& profits) { (void)profits; }
    virtual void ShowFundLine(const QString& line) { (void)line; }

    // The trade card's actions: 0 fill the order entry, 1 send the card, 2 close its
    // position.
    virtual void CardAction(int action, const QString& card) {
        (void)action;
        (void)card;
    }
};
