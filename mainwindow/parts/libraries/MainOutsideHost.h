#pragma once

#include <array>
#include <cstdint>
#include <map>

#include <QPointer>
#include <QString>

#include "ILibraryPages.h"
#include "IOutsideLink.h"
#include "IOutsideMessages.h"
#include "IOutsideRecords.h"
#include "IOutsideWindowControls.h"
#include "IProfitHost.h"

class AccountSession;
class IMessageLines;
class IShortcutListHost;
class MainQuotePages;
class EntrustPlugins;
class IAlarmManager;
class QWidget;
class TradeLinkSupervisor;
struct MainWidgets;

// The main window as the outside libraries' managers see it: its records, pages,
// controls, lines, links and profit grids.
class MainOutsideHost final : public IOutsideRecords,
                              public ILibraryPages,
                              public IOutsideWindowControls,
                              public IOutsideMessages,
                              public IOutsideLink,
                              public IProfitHost {
public:
    // `window` is the parent of the panels made for the libraries; `plugins` holds the
    // settings block they read.
    MainOutsideHost(QWidget& window, const MainWidgets& widgets, IMessageLines& lines,
                    AccountSession& session, TradeLinkSupervisor& links,
                    IShortcutListHost& shortcuts, EntrustPlugins& plugins)
        : window_(window), widgets_(widgets), lines_(lines), session_(session), links_(links),
          shortcuts_(shortcuts), plugins_(plugins) {}

    // IOutsideRecords

    TROperator* OperatorRecord() override;
    PluginUserInfo* UserInfo() override;
    const void* ContractListVariable() override;
    const void* TradingCodeListVariable() override;
    const void* ShortcutListVariable() override;
    const void* QuickModeListVariable() override;
    QString EntrustWay() const override;
    TDLLInitParam* InitParam() override;
    const void* StatusColoursAddress() override;
    const void* HedgeBoxVariable() override;

    // ILibraryPages
    QWidget* LibraryPanel(const QString& name) override;
    void SetQuotePageVisible(const QString& page, bool visible) override;
    QWidget* TradePagePanel(const QString& page, const QString& panel) override;
    void SetTradePageVisible(const QString& page, bool visible) override;
    void ShowTradePage(const QString& page) override;
    void RefreshTradePage() override;

    // IOutsideWindowControls
    void SetControlVisible(const QString& name, bool visible) override;
    void FoldOrderPanel() override;
    void SetStayOnTopMark(bool marked) override;
    void StayOnTopClick() override;
    void SelectQuoteRow(const QString& code) override;

    // IOutsideMessages
    void WriteLog(int kind, const QString& text) override;
    void ShowReturnMessage(int kind, const QString& text) override;
    void ShowEntrustHint(int kind, const QString& text) override;
    void PluginMessage(int flag, const QString& text) override;

    // IOutsideLink
    bool IsLinkUp(int link) const override;
    void SendPackedRequest(const TBizPacker& packer, int functionNo) override;
    std::optional<Answer> SendPackedRequestWait(const TBizPacker& packer, int functionNo) override;
    std::optional<Answer> ForwardConditionRequest(const void* data, int length,
                                                  int functionNo) override;
    std::optional<Answer> ForwardPluginRequest(const void* data, int length, int functionNo,
                                               int flag, int marker) override;
    void SubscribeContract(const QString& code) override;
    void SubscribeContracts(const QStringList& codes) override;

    // IProfitHost
    void QueryFund() override;
    void ShowHoldProfits(const RealPLProfitList& profits) override;
    void ShowFundLine(const QString& line) override;

    // The quote pages, built after the libraries: the libraries' subscriptions and rows.
    void AttachQuotes(MainQuotePages& quotes) { quotes_ = &quotes; }
    // The fund alarms, made after the libraries' managers: the profit lines are checked
    // by them; null once they are freed.
    void AttachAlarms(IAlarmManager* alarms) { alarms_ = alarms; }
    // A panel made for the libraries by its name; null before it is made or once gone.
    QWidget* MadePanel(const QString& name) const;

private:
    QWidget& window_;
    const MainWidgets& widgets_;
    IMessageLines& lines_;
    AccountSession& session_;
    TradeLinkSupervisor& links_;
    IShortcutListHost& shortcuts_;
    EntrustPlugins& plugins_;
    MainQuotePages* quotes_ = nullptr;
    IAlarmManager* alarms_ = nullptr;
    // The entrust-status colours in the order the batch library reads them.
    std::array<std::int32_t, 17> statusColours_{};
    std::map<QString, QPointer<QWidget>> panels_;
};
