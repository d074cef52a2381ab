/*
 * Puts the trade queries behind one tab widget that answers to the grid, answer, refresh and
 * interaction interfaces at once. Queries go out through the Services callbacks, and rows of an
 * answer come in through FillTradeGrid. The refresh side's std::string and argument-free queries
 * forward to the QString versions, so both routes end in the same code. The contract list and the
 * two option flags are merely stored by their setters and read back through the interfaces.
 */
#pragma once

#include <QStringList>
#include <QTabWidget>
#include <functional>
#include <memory>

#include "IQueryAnswerHost.h"
#include "IRefreshHost.h"
#include "ITradeGridHost.h"
#include "StatusColors.h"
#include "TRCCommnGrid.h"
#include "TradeGridInteraction.h"
#include "TradeQueryGuard.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
// Only references to it appear here, so the incomplete type is enough; code that creates a record
// needs the full definition.
struct QueryInput;

// The trade query pages of the main window (`pgcTrade`): the order, entrust, deal,
// fund, position and money-flow pages with their grids, filters and refresh. The main
// window owns one and forwards what the pages need of it through Services.
class TradeQueryPages : public QTabWidget,
                        public ITradeGridHost,
                        public IQueryAnswerHost,
                        public IRefreshHost,
                        public TradeGridInteraction::Host {
    Q_OBJECT
public:
    struct Services {
        std::function<bool()> tradeLinkUp;
        // Clears the record and fills its head (account, password, station).
        std::function<void(QueryInput&)> initQueryInput;
        // Hands the record to the sender of the function number.
        std::function<void(int function, const QueryInput&)> send;
        std::function<void(const QString&)> appLog;
        std::function<void()> withdrawSelected;
    };

    // ActiveTradePage() returns the plain tab index, which can be compared with these values only
    // while the tabs stand in this order.
    enum Page {
        PageEntrust = 0,
        PageQueryEntrust = 1,
        PageQueryBusiness = 2,
        PageQueryFund = 3,
        PageQueryHold = 4,
        PagePreEntrust = 5,
        PageQueryCurrent = 6,
    };

    explicit TradeQueryPages(Services services, QWidget* parent = nullptr);
    ~TradeQueryPages() override;

    // These three hand out references to members, not copies: a caller changes the state the pages
    // work with and must not keep the reference beyond the widget's life.
    TRCCommnGrid& CommGrid() { return commGrid_; }
    TradeQueryGuard& Guard() { return guard_; }
    StatusColors& Colors() { return statusColors_; }
    void SetAccountFolder(const QString& folder);
    void SetContractList(const QStringList& lines) { contracts_ = lines; }
    // Stores the option alone: no query or repaint follows here, so the new value counts from the
    // next read of FundHoldOption().
    void SetFundHoldOption(bool on) { fundHold_ = on; }
    void SetInvertedRiskRatio(bool on) { invertedRiskRatio_ = on; }

    // The refresh dispatcher and the refresh command (a sender: the F5 guard).
    void RefreshCurrentPage();
    void mnuFlashClick(bool fromShortcut);

    // Queries, each from the main window's head.
    void QueryEntrusts(const QString& position) override;
    void QueryHolds(const QString& position) override;
    void QueryTrades(const QString& position) override;
    void QueryFundFlow(const QString& position) override;
    void QueryFund() override;

    // ITradeGridHost
    QStringList ContractList() const override { return contracts_; }
    bool InvertedRiskRatio() const override { return invertedRiskRatio_; }
    StringGrid* TradeGrid(const QString& name) const override;
    QLabel* TradeLabel(const QString& name) const override;
    void SortGrid(StringGrid* grid, const QString& stateOf) override;
    void QueryBankTransfers() override {}
    void AppLog(const QString& line) override;

    // IQueryAnswerHost
    PageState TradePageState() const override;
    void FillTradeGrid(const std::string& gridName, TBizUnpacker& reader, int layout) override;
    void EntrustAnswerArrived(TBizUnpacker&) override {}
    void FundAnswerArrived(TBizUnpacker&) override {}
    void CheckFundAlarms(TBizUnpacker&) override {}
    void AppendBillText(const std::string&) override {}
    void QuerySettlementBill(const std::string&) override {}
    QString AccountFolder() const override { return commGrid_.AccountFolder; }
    void QueryArbitContracts(int) override {}
    void ShowEntrustHint(int, const QString&) override {}

    // IRefreshHost
    int ActiveTradePage() const override { return currentIndex(); }
    bool ShowHoldsTicked() const override;
    bool FundHoldOption() const override { return fundHold_; }
    bool ProfitPluginLoaded() const override { return false; }
    bool TradeLinkUp() const override;
    // Decodes the position as UTF-8 and passes it to the QString overload. Callers need a real
    // std::string or QString, since a bare literal could convert to either.
    void QueryEntrusts(const std::string& start) override {
        QueryEntrusts(QString::fromStdString(start));
    }
    void QueryTrades(const std::string& start) override {
        QueryTrades(QString::fromStdString(start));
    }
    // Passes a null QString, for which isEmpty() is true, so the holds are asked for without a
    // start position.
    void QueryHolds() override { QueryHolds(QString()); }

    // TradeGridInteraction::Host
    void WithdrawSelected() override;
    bool SubtotalsShown() const override;
    void SetSubtotalsShown(bool shown) override;

    void chkShowTotalHoldsClick();

private:
    StringGrid* AddGrid(QWidget* page, int layout);
    // The record is taken by non-const reference, while Services::send receives it const: last
    // changes to it belong before that hand-over.
    void Send(int function, QueryInput& input);

    Services services_;
    TRCCommnGrid commGrid_;
    TradeQueryGuard guard_;
    // Members are built in the order declared and destroyed in reverse, so commGrid_ and guard_
    // exist before this one and outlive it.
    TradeGridInteraction interaction_;
    StatusColors statusColors_;
    QStringList contracts_;
    bool fundHold_ = false;
    bool invertedRiskRatio_ = false;

    QCheckBox* chkShowHold_ = nullptr;
    QCheckBox* chkShowCanWithdraw_ = nullptr;
    QCheckBox* CheckBoxHideWitdrw_ = nullptr;
    QCheckBox* CheckBoxHideBusin_ = nullptr;
    QCheckBox* chkQryHoldByAction_ = nullptr;
    QCheckBox* chkShowTotalHolds_ = nullptr;
    QLineEdit* edtQueryEntrustCode_ = nullptr;
    QLineEdit* edtQueryBusiCode_ = nullptr;
    std::vector<QRadioButton*> businessModes_;
};
