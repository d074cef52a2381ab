#pragma once

#include <memory>

#include <QPointer>
#include <QStringList>

#include "IHistoryGrids.h"

class IAccountQueryHost;
class IHistoryQueryHost;
class IHostWindow;
class QWidget;
class StringGrid;
class TfrmLogView;
class TfrmQueryBail;
class TfrmQueryHisdata;
class TfrmSelfPriceSelect;
class TfrmWaitting2;

// The query windows and the small windows as the main window opens and reaches them:
// one entry point per window, and what the answer handlers need while a window shows.
// The windows created once live as long as this object. Each window takes the role it
// uses: the history window the history queries, the margin and own-list windows the
// account's queries, the small windows the main window itself.
class QueryWindows : public IHistoryGrids {
public:
    QueryWindows(IHostWindow& window, IHistoryQueryHost& history, IAccountQueryHost& account,
                 QWidget* mainWindow);
    ~QueryWindows() override;
    QueryWindows(const QueryWindows&) = delete;
    QueryWindows& operator=(const QueryWindows&) = delete;

    // "历史查询": modal; the trading date as YYYYMMDD, 0 when unknown.
    void openHistoryQuery(int tradingDate);
    // "合约保证金信息": created once, shown without waiting.
    void showMarginRates(const QString& bailFile);
    // "自选普通行情" (kind 0), "自选组合行情" (1), "自选交易所行情" (11 to 14): modal;
    // the folder ends with a separator. The result is 1 when the lists were written.
    int openOwnListDialog(int kind, const QStringList& contracts, const QString& accountFolder);
    // "委托日志": created once, shown without waiting; the folder without a trailing
    // separator.
    void showOrderLog(const QString& accountFolder);
    // "个性化链接": modal, and only when the file exists.
    void openPersonalLinks(const QString& linkFile);
    // "关于": modal.
    void openAbout();

    // The start-up progress window: created once, shown without waiting; stages come as
    // MsgLoginStep to startupProgress(); closing hides it.
    TfrmWaitting2* showStartupProgress();
    TfrmWaitting2* startupProgress() const;
    void closeStartupProgress();

    // For the answer handlers.
    bool historyShowing() const override;
    // A grid of the history window while it shows, else nullptr.
    StringGrid* historyGrid(const QString& name) const override;
    bool marginRatesShowing() const;
    void fillMarginRates();
    bool ownListDialogShowing() const;
    void reloadArbitCodes();

    TfrmQueryHisdata* historyWindow() const;
    TfrmQueryBail* marginRatesWindow() const;
    TfrmSelfPriceSelect* ownListDialog() const;
    TfrmLogView* orderLogWindow() const;

private:
    IHostWindow& window_;
    IHistoryQueryHost& historyHost_;
    IAccountQueryHost& accountHost_;
    QPointer<QWidget> mainWindow_;
    QPointer<TfrmQueryHisdata> history_;
    QPointer<TfrmQueryBail> bail_;
    QPointer<TfrmSelfPriceSelect> ownList_;
    std::unique_ptr<TfrmLogView> logView_;
    std::unique_ptr<TfrmWaitting2> progress_;
};
