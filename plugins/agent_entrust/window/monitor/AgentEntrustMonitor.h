#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "AgentPageRoles.h"
#include "AgentPendingOrders.h"

class AgentParkedPage;
class AgentQueryPage;
class QCheckBox;
class QDialog;
class TfrmModiPrice;
class TfrmNormalModiPrice;
class QLabel;
class StringGrid;
class TBizUnpacker;
struct GridCellStyle;

// What the order entry takes from a cancelled order or a batch row.
struct AgentEntryFill {
    bool singleAccount = true;
    QString groupText; // the group box selects its first item containing it
    QString contractCode;
    QString lots;
    bool buy = true;
    QString openClose; // "1", "2", "4"; empty leaves the box as it is
};

// The entrust page of the agent window: the batch and detail grids' own selection, the
// page refresh, the cancels of batches and single entrusts, and the follow-up list of
// the window. UI thread only; the follow-up list has its own lock.
class AgentEntrustMonitor : public QObject, public IAgentPendingHost {
public:
    AgentEntrustMonitor(const AgentPageRoles& roles, AgentParkedPage& parkedPage,
                        AgentQueryPage& queryPage);

    void RefreshActivePage();
    void RequestEntrustDetails(const std::string& batch, const std::string& position,
                               const std::string& statusFilter);
    void RefreshEntrustDetails();
    void SendBatchCancel(const QString& batch);
    void SendEntrustCancel(const QString& entrustNo, const QString& account);
    // Drops the keys that no data row of the grid carries any more.
    static void PruneSelection(const StringGrid& grid, QStringList& keys);
    static QString RowKey(const StringGrid& grid, int row);
    bool ConfirmCancelSelection(const QStringList& keys);
    void FillEntryFromBatchRow(int row);
    void RegisterFillAfterCancel(const StringGrid& grid, const QString& entrustNo);

    // Grid events.
    void AdvGridEntrustClickCell(int row, bool ctrl);
    void AdvGridEntrustDetailClickCell(int row, bool ctrl);
    void AdvGridEntrustRightClickCell(int row);
    void AdvGridEntrustDetailRightClickCell(int row);
    void RowChanging(StringGrid& grid, int newRow);
    void AdvGridEntrustDblClickCell(int row);
    void AdvGridEntrustDetailDblClickCell(StringGrid& grid, int row);
    void GridFocusChanged(StringGrid& grid, bool in);
    // F3: the keys go to the batch grid, on its first row, whose batch Delete, "=" and the
    // menu key then act on.
    void FocusBatchGrid();
    bool AdvGridEntrustDetailKeyDown(StringGrid& grid, int key);
    void mniNWithDrawClick();
    void pmLinkEntrustPopup();
    void chkShowEntrustDetailClick();
    // "撤单改价" on the grid the popup menu last opened over.
    void mniNCancelModiClick();
    // Order-status text to its code character; 0 for any other text.
    static char StatusCodeOfText(const QString& status);
    // A successful contract check while a replace dialog shows.
    bool OnContractAnswer(TBizUnpacker& reader);
    bool ReplaceDialogOpen() const;
    // Runs a dialog modally; tests put in a runner that works the dialog's controls.
    std::function<int(QDialog&)> ExecDialog;

    // Answers.
    void OnAgentEntrusts(TBizUnpacker& reader, int returnCode);
    void OnEntrustDetails(TBizUnpacker& reader, int returnCode);
    // An entrust list (1504, 1524, 1540) with return code 0, before its grid is filled; a
    // list asked for one client's account belongs to it where its rows name none.
    void MatchEntrustList(TBizUnpacker& reader, const std::string& askedAccount = {});
    void OnCancel(TBizUnpacker& reader, int returnCode);
    void OnBatchCancel(TBizUnpacker& reader, int returnCode);
    void OnReplaceOrder(TBizUnpacker& reader, int returnCode, int marker);
    void OnBatchReplace(TBizUnpacker& reader, int returnCode);
    void tmrSystemTimer();

    AgentPendingOrders& Pending() { return pending_; }
    // The clock of the follow-ups' start and time-out, in milliseconds.
    static std::uint32_t TickNow();
    const QStringList& SelectedBatches() const { return selectedBatches_; }
    const QStringList& SelectedDetails() const { return selectedDetails_; }
    // The orders chosen on the order query page, which that page keeps and paints.
    QStringList& SelectedQueryEntrusts();
    bool DetailGridActive() const { return detailGridActive_; }

    // IAgentPendingHost
    void SendReplaceOrder(const OrderInput& order, int batchNo, int oldEntrustNo) override;
    void RequestEntrustDetails(int batchNo) override;
    // Asked only for the query page's client, whose list that page shows, and not while it
    // shows its entrust sub-page, which every return reloads by itself.
    void RequestClientEntrusts(const std::string& fundAccount) override;
    void SendReverseOpenOrder(const PendingReplaceOrder& record) override;
    void FillEntryAfterCancel(const CancelledOrderFill& fill) override;
    void HostLog(const std::string& text, int flag) override;
    void ShowReplaceFailure(const std::string& text) override;
    void ShowBatchSummary(const std::string& text) override;
    std::string ClientName(const std::string& fundAccount) const override;

    QCheckBox* chkHideWithDrw = nullptr;
    QCheckBox* chkHideBusin = nullptr;
    QLabel* lblBatchNo = nullptr;

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void Attach();
    void SelectClick(StringGrid& grid, QStringList& keys, int row, bool ctrl);
    void PaintSelection(const StringGrid& grid, const QStringList& keys, int column, int row,
                        GridCellStyle& style) const;
    bool LinkDown() const;
    static bool Cancellable(const QString& status);
    bool BatchFinished(int row) const;
    void CancelBatchesOf(const QStringList& keys);
    void CancelEntrustsOf(StringGrid& grid, QStringList& keys);
    void ShowDetailOf(int row);
    void ReplaceBatch(int row);
    void ReplaceEntrust(int row);
    void CheckContract(const std::string& code, const std::string& account,
                       const std::string& password);
    int Exec(QDialog& dialog);
    // The row under a grid's cursor is chosen, as a click chooses it, when the keys came to
    // the grid with nothing of it chosen; an empty grid chooses its first row once filled.
    void MarkBatchUnderCursor();
    void ChooseRowUnderCursor(StringGrid& grid, int row);

    QWidget& window_;
    AgentWindowControls& controls_;
    const IAgentHost& host_;
    AgentModel& model_;
    TRCCommnGrid& grids_;
    AgentAnswerReports& reports_;
    IAgentRequests& requests_;
    IAgentOrders& orders_;
    IAgentNotices& notices_;
    IAgentOptions& options_;
    IAgentTexts& texts_;
    IAgentPageMoves& moves_;
    IAgentPanels& panels_;
    AgentParkedPage& parkedPage_;
    AgentQueryPage& queryPage_;
    AgentPendingOrders pending_{*this};
    QStringList selectedBatches_;
    QStringList selectedDetails_;
    bool detailGridActive_ = false;
    QPointer<StringGrid> cursorWaits_;
    QPointer<TfrmModiPrice> batchDialog_;
    QPointer<TfrmNormalModiPrice> singleDialog_;
};
