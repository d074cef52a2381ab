#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "AgentAnswerReports.h"
#include "AgentCommnGrid.h"
#include "AgentHostRecords.h"
#include "AgentModel.h"
#include "AgentRequestSource.h"
#include "AgentTradeSettings.h"
#include "AgentWindowControls.h"
#include "ContractCheckOwners.h"
#include "IAgentNotices.h"
#include "IAgentOptions.h"
#include "IAgentOrders.h"
#include "IAgentPageMoves.h"
#include "IAgentPanels.h"
#include "IAgentQuoteTarget.h"
#include "IAgentRequests.h"
#include "IAgentReturnTarget.h"
#include "IAgentTexts.h"
#include "IAgentWindow.h"
#include "ILevelPriceFrameHost.h"
#include "OrderInput.h"
#include "StatusColors.h"

class AgentBillPage;
class AgentEntrustMonitor;
class AgentGroupPage;
class AgentPositionOps;
struct AgentEntryFill;
struct PendingReplaceOrder;
class AgentOrderEntry;
class AgentParkedPage;
class AgentQueryPage;
struct CombineOrder;
class AgentVerifyPage;
class HiddenShortcutDispatcher;
class IAgentHost;
class IniFile;
class QAction;
class QCheckBox;
class QComboBox;
class QDialog;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QMenu;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimer;
class StringGrid;
class TBizPacker;
class TFrameLevelPrice;
class TRCThreadManager;
struct PluginUserInfo;
struct TDLLInitParam;

// The set-up of the agent window failed; the text is the folder it could not create.
class AgentSetupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The agent entrust window "代理委托": the plug-in's one window, created by LoadDLLModule
// inside the host's panel. It owns the workers, the agent model and the window's pages;
// the answer handlers, the quote and return hand-overs and the host commands end here.
class TfrmCombinEntrust : public QWidget,
                          public AgentWindowControls,
                          public AgentAnswerReports,
                          public IAgentRequests,
                          public IAgentOrders,
                          public IAgentNotices,
                          public IAgentOptions,
                          public IAgentTexts,
                          public IAgentPageMoves,
                          public IAgentPanels,
                          public IAgentQuoteTarget,
                          public IAgentReturnTarget,
                          public ILevelPriceFrameHost,
                          public IAgentWindow {
    Q_OBJECT
public:
    // The create handler: the window's controls, the English layout, the link flag clear.
    // The host outlives the window.
    explicit TfrmCombinEntrust(IAgentHost& host, QWidget* owner = nullptr);
    ~TfrmCombinEntrust() override;

    void SetHostRecords(const PluginUserInfo* user, TDLLInitParam* settings);
    // Lists, workers, folders, frame and timers. Raises AgentSetupError with the path of
    // a folder it cannot create.
    void InitPlugin();
    // Push subscriptions restored, workers stopped, model freed. Once.
    void FreePlugin() override;
    // A borderless child of the host's panel at (0, 0) with the panel's size.
    void SetParentPanel(QWidget* parent);
    void FitToParent();

    // The host's commands that act on the window (UI thread).
    void HostCommand(const void* data, std::intptr_t length, int code, std::intptr_t flag) override;

    // Null before InitPlugin and after FreePlugin.
    TRCThreadManager* Threads() const override { return threads_.get(); }
    // Any thread: the host reports the trade link down (true) or up.
    void SetTradeLinkDown(bool down) override { tradeLinkDown_.store(down); }
    bool TradeLinkDown() const override { return tradeLinkDown_.load(); }

    // The account folder: the program folder and the trimmed fund account.
    QString AccountFolder() const override;
    const AgentModel& Model() const { return model_; }
    AgentModel& Model() { return model_; }
    // What every request takes from the host's records, the library and the model.
    AgentRequestSource RequestSource() const override;
    // Packs a request and hands it to the host under its function number; flag 1
    // asynchronous, 0 synchronous. A value the packer refuses raises before anything
    // is sent. `account` is the client account a query asks about.
    void SendRequest(int functionNo, int flag,
                     const std::function<void(TBizPacker&, const AgentRequestSource&)>& pack,
                     const std::string& account = {}) override;
    // The contract check (function 1002, synchronous) for the part that asks; its answer
    // goes back to that part alone.
    void CheckContract(ContractCheckOwners::Owner owner, const std::string& code,
                       const std::string& account, const std::string& password) override;
    // The host hands the plug-in the answers of its own queries of the agent's account too,
    // and they name no account: of the query functions the host also asks, only as many
    // answers as the window asked for are its own. An own answer comes with the account it
    // was asked for (empty when the query named none), in the order they were asked.
    std::optional<std::string> TakeOwnAnswer(int functionNo);

    // Messages: the identity page's log box, the host's order log and message line.
    void AddLogLine(const QString& text) override;
    void HostLog(const std::string& text, int flag) override;
    void ShowHostMessage(int level, const std::string& text) override;
    // Host service -2008 for every verified account: the host renews its return pushes.
    void RestorePushSubscriptions();

    // The group information request (function 1017) and its time-out.
    void QueryGroupInfo();
    // The agent model's part of the window (TfrmCombinEntrustAgent.cpp).
    void OnGroupInfo(TBizUnpacker& reader, int returnCode) override;
    void OnClientCheck(TBizUnpacker& reader, int returnCode) override;
    // Every client verified or skipped: the trade pages are shown.
    void VerificationFinished() override;
    // A group was added, changed or deleted on the server.
    void GroupsChanged() override;
    void OnGroupAdd(TBizUnpacker& reader, int returnCode) override;
    void OnGroupModify(TBizUnpacker& reader, int returnCode) override;
    void OnGroupDelete(TBizUnpacker& reader, int returnCode) override;
    void OnMemberAdd(TBizUnpacker& reader, int returnCode) override;
    void OnMemberModify(TBizUnpacker& reader, int returnCode) override;
    void OnMemberDelete(TBizUnpacker& reader, int returnCode) override;
    AgentVerifyPage* VerifyPage() const { return verifyPage_; }
    AgentGroupPage* GroupPage() const { return groupPage_; }
    AgentParkedPage* ParkedPage() const { return parkedPage_; }
    // "预埋": the entry validated as for an order, then parked instead of sent.
    void btnPreEntrustClick();
    AgentQueryPage* QueryPage() const { return queryPage_; }
    AgentBillPage* BillPage() const { return billPage_; }
    // The bill page's memo emptied (a new query client was chosen).
    void ClearBillMemo() override;
    std::int32_t MonthBillQueryType() const { return records_.MonthBillQueryType(); }
    bool ReverseButtonsEnabled() const { return records_.ReverseButtonsEnabled(); }
    // The trimmed fund account of the host's login record.
    std::string LoginFundAccount() const { return records_.FundAccount(); }
    // The entrust page's selection, cancels and the window's follow-up list.
    AgentEntrustMonitor* Monitor() const { return monitor_; }
    // The lock dialog and the operations on a position row.
    AgentPositionOps* PositionOps() const { return positionOps_; }
    // The host option: after a cancel of one order its data go back into the entry.
    bool FillEntrust() const override;
    // [Param] WithdrawOnlyPrice: a replacement keeps its lots.
    bool WithdrawOnlyPrice() const override;
    // [CombineParam] ModiShowDetail of the account's MyTrade.ini, when the file exists.
    void SaveModiShowDetail(bool shown) override;
    // Puts an order into the entry, the price link off meanwhile.
    void FillOrderEntry(const AgentEntryFill& fill) override;
    // A single-account order (1004, asynchronous) with its host log line.
    void SendSingleOrder(const OrderInput& order) override;
    // The opening order of a reverse operation whose close has filled.
    void SendReverseOpenOrder(const PendingReplaceOrder& record) override;
    // A self-sizing box that stays open beside the window; kind 0 shows the error mark.
    void ShowFloatingMessage(const QString& text, const QString& caption, int kind) override;
    // The agent order (1026, asynchronous) of a group or of one client, with its line in
    // the host's order log.
    // `parked`: sent from the parked-order page, told so when its fate is unknown.
    void SendGroupOrder(const CombineOrder& order, bool parked = false) override;
    // The order panel (AgentOrderEntry.cpp) and the answers it takes.
    AgentOrderEntry* Entry() const { return entry_; }
    const AgentHostRecords& HostRecords() const { return records_; }
    void OnCheckCode(TBizUnpacker& reader, int returnCode) override;
    void OnCheckPrice(TBizUnpacker& reader, int returnCode) override;
    void OnGroupOrder(TBizUnpacker& reader, int returnCode) override;
    // One account's order (lock, quick close, reverse): logged, the active page reloaded.
    void OnOrder(TBizUnpacker& reader, int returnCode) override;
    // The active page reloads; the entrust page asks for the agent's list from the start.
    void RefreshActivePage() override;
    // A host service with a text in the GBK code page (flag 0).
    void SendHostText(int code, const std::string& text) const override { SendText(code, text, 0); }
    // The exchange type of a contract as the host gives it ("F1" to "F4"; empty if unknown).
    QString ExchangeOf(const QString& contract) const override;
    // A switch of the account's MyTrade.ini [Param] (0/1, default off).
    bool TradeOption(const char* key) const override;
    bool OpenDropTodayAndHis() const { return TradeOption("OpenDropTodayAndHis"); }

    // IAgentQuoteTarget
    void FollowQuotePrice(const void* data, std::size_t length) override;
    bool LevelPriceShown() const override;
    void ShowQuote(const THqData& quote) override;
    void ShowCombinationQuote(const TArbitHqData& quote) override;

    // IAgentReturnTarget
    void OnPendingStatusPush(const TEntrustBackData& record) override;
    void OnPendingFillPush(const TTradeBackData& record) override;
    Page ActivePage() const override;
    bool EntrustDetailShown() const override;
    int QuerySubPage() const override;
    void UpdateEntrustRow(Grid grid, std::int32_t entrustNo, const std::string& filledLots,
                          char status, std::int32_t fundAccount) override;
    void RequestQueryRefresh() override;
    void PlayStatusSound(char status) override;
    std::string FormatPriceByStep(const std::string& contractCode, double step,
                                  double value) const override;

    // ILevelPriceFrameHost
    void LevelPriceCellClicked(TFrameLevelPrice& frame, int row) override;
    void LevelPriceCellDblClicked(TFrameLevelPrice& frame, int row) override;

    // Settings from the account's MyTrade.ini (created from Default.ini when missing).
    // ReloadSettings runs at set-up and at host command -2003.
    void ReloadSettings();
    void LoadTradeSettings();
    void CreateTradeSettings();
    void LoadStatusColours(const IniFile& ini);
    // The colour of the order status name (translated), black for any other text.
    QColor StatusColour(const QString& statusName) const override;
    const AgentTradeSettings& TradeSettings() const override { return settings_; }
    QString TradeSettingsFile() const override;

    // Pages and the popup menu's page commands.
    void pgczxChange();
    void mniNEntrustClick();
    void mniNQueryClick();
    void pnl5Enter();
    // The widget the popup menu last opened over; null when it never did.
    QWidget* PopupComponent() const override { return popupComponent_; }
    void mniNGridStyleClick();
    void mniNExportDataClick();
    void OpenGridStyle(const QString& gridName);
    void SaveAllGridStyles();
    void AdvGridEntrustAfterColumnMoved(StringGrid& grid, int from, int to);
    // The account folder's "style/link/" folder, with its trailing separator.
    QString StyleFolder() const;
    TRCCommnGrid& CommnGrid() { return commnGrid_; }
    // Agent entrust batches from the position on (function 1511).
    void QueryAgentEntrusts(const std::string& position) override;

    // Answers that fill the grids.
    void OnMoneyFlow(TBizUnpacker& reader, int returnCode) override;
    void OnPositions(TBizUnpacker& reader, int returnCode) override;
    void OnEntrusts(TBizUnpacker& reader, int returnCode) override;
    void OnDeals(TBizUnpacker& reader, int returnCode) override;
    void OnFunds(TBizUnpacker& reader, int returnCode) override;
    void OnAgentEntrusts(TBizUnpacker& reader, int returnCode) override;
    void OnEntrustDetails(TBizUnpacker& reader, int returnCode) override;
    void OnGroupEntrusts(TBizUnpacker& reader, int returnCode) override;
    void OnGroupDeals(TBizUnpacker& reader, int returnCode) override;
    void OnBill(TBizUnpacker& reader, int returnCode) override;
    void OnBillConfirm(TBizUnpacker& reader, int returnCode) override;
    void OnCancel(TBizUnpacker& reader, int returnCode) override;
    void OnBatchCancel(TBizUnpacker& reader, int returnCode) override;
    void OnReplaceOrder(TBizUnpacker& reader, int returnCode, int marker) override;
    void OnBatchReplace(TBizUnpacker& reader, int returnCode) override;

    // The order panel in its own place (not docked into the host's mini window).
    bool EntryPanelInOwnPlace() const override;
    // The order panel's width: the designed one, or what its translated captions, boxes
    // and side and open/close items need to show whole.
    int EntryPanelWidth() const { return entryPanelWidth_; }

    // The window's width of the right-hand panel, narrow and with the level frame.
    static constexpr int CombinePanelWidth = 190;
    static constexpr int CombinePanelWideWidth = 353;
    static constexpr int GroupInfoTimeoutMs = 5000;

protected:
    void showEvent(QShowEvent* event) override;

    // The grid style dialog: edits the grid's style file in the folder; true on OK.
    using GridStyleDialog = std::function<bool(StringGrid& grid, const QString& folder)>;
    void SetGridStyleDialog(GridStyleDialog dialog) { gridStyleDialog_ = std::move(dialog); }

public:
    // The plug-in's own style dialog for a grid; true on OK. Tests run it with a runner.
    bool ShowGridStyleDialog(StringGrid& grid);
    std::function<int(QDialog&)> styleDialogRunner_;

private:
    // A refused contract check: the entry's or a dialog's, or none of ours.
    void OnCheckRefused(TBizUnpacker& reader, int returnCode);
    void BuildControls();
    void BuildPages();
    void BuildPopupMenu();
    void SetUpGrids();
    // The grids the window keeps styles for, in the order they are loaded.
    std::vector<StringGrid*> StyledGrids() const;
    void tmrSysTimer();
    void btnGetInfoByManualClick();
    // Sizes the right-hand panel for the level frame's box; `tell` the host of the box.
    void chkShowLevelPriceClick(bool tell = true);
    void FitEntryPanel();
    void DockEntryPanel(QWidget* const* miniWindow, std::intptr_t flag);
    // An empty text to the host's message line, which takes away a refusal standing there.
    void EmptyMessageLine();
    void LoadLevelPriceRow(const void* gridVariable, std::intptr_t row);
    void MakeFolder(const QString& path) const;
    // The host's callback with a text in the GBK code page.
    void SendText(int code, const std::string& text, std::intptr_t flag) const;

    IAgentHost& host_;
    AgentHostRecords records_;
    AgentModel model_;
    AgentVerifyPage* verifyPage_ = nullptr;
    AgentGroupPage* groupPage_ = nullptr;
    AgentParkedPage* parkedPage_ = nullptr;
    AgentQueryPage* queryPage_ = nullptr;
    AgentBillPage* billPage_ = nullptr;
    AgentEntrustMonitor* monitor_ = nullptr;
    AgentPositionOps* positionOps_ = nullptr;
    AgentOrderEntry* entry_ = nullptr;
    TRCCommnGrid commnGrid_{records_, model_};
    AgentTradeSettings settings_;
    StatusColors statusColours_;
    QPointer<QWidget> popupComponent_;
    HiddenShortcutDispatcher* shortcuts_ = nullptr;
    GridStyleDialog gridStyleDialog_;
    bool stylesLoaded_ = false;
    // The detail panel's width as read or as the user's drag of the splitter left it.
    int detailWidth_ = TRCCommnGrid::DefaultDetailWidth;
    std::unique_ptr<TRCThreadManager> threads_;
    std::atomic<bool> tradeLinkDown_{false};
    std::map<int, std::deque<std::string>> awaitedAnswers_; // UI thread
    ContractCheckOwners contractChecks_;                    // UI thread
    // Single-account orders sent and not answered yet, in their order; UI thread.
    std::deque<OrderInput> unansweredOrders_;
    bool shownOnce_ = false;
    bool freed_ = false;
    int entryPanelWidth_ = CombinePanelWidth - 8;
};
