#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>

class QWidget;
class TBizPacker;
struct PluginUserInfo;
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
    // A control of the main window by its name: "止损/盈" on the entrust page
    // (`btnStopHold`) and on the position panel (`btnStopHold_F`), the libraries' panels.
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
};
